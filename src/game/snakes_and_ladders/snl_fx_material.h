#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGMaterial>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;
class QSGTexture;

// How a board effect's pictures meet what lies under them. The additive form
// (SnlFxAdditive.qml) lightens: overlapping sparks burn toward white.
class SnlFxMaterial : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Blend blend READ blend WRITE set_blend NOTIFY blend_changed)

public:
    enum Blend { Mix = 0, Additive = 1 };
    Q_ENUM(Blend)

    explicit SnlFxMaterial(QObject *parent = nullptr) : QObject(parent) {}
    Blend blend() const { return _blend; }
    void set_blend(Blend b)
    {
        if (b == _blend)
            return;
        _blend = b;
        emit blend_changed();
    }

signals:
    void blend_changed();

private:
    Blend _blend = Mix;
};

// The scene-graph side of the snakes, ladders and bursts: one textured triangle list per
// picture, its colour taken from the vertices (premultiplied).
namespace SnlGpu {

struct Vertex
{
    float x, y, u, v;
    uchar r, g, b, a;
};
using Vertices = QList<Vertex>;

const QSGGeometry::AttributeSet &attributes();
// A vertex of colour c times a tint whose channels may reach 2 (a glow brightens).
Vertex vertex(QPointF p, QPointF uv, const QColor &c, double tr = 1, double tg = 1, double tb = 1);

// The picture behind a url, read through the asset resolver and kept once decoded;
// a null image when it cannot be read (the piece then leaves that picture out).
QImage picture(const QUrl &url);
// Whether the picture can be read (decodes it once).
bool has_picture(const QUrl &url);

// A picture times the vertex colour, mixed over what lies under it or added to it.
class Material : public QSGMaterial
{
public:
    explicit Material(SnlFxMaterial::Blend blend);
    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    int compare(const QSGMaterial *other) const override;

    SnlFxMaterial::Blend blend() const { return _blend; }
    QSGTexture *texture() const { return _texture; }
    void set_texture(QSGTexture *t) { _texture = t; }

private:
    SnlFxMaterial::Blend _blend;
    QSGTexture *_texture = nullptr;
};

// The root of a piece's nodes: one triangle list per slot, in slot order. Its textures are
// the window's, shared by every piece that shows the same picture.
class Root : public QSGNode
{
public:
    explicit Root(int count);
    ~Root() override;

    // The texture of a picture (null when it cannot be read); made once per url.
    QSGTexture *texture(QQuickWindow *window, const QUrl &url, bool repeat = false);
    // A texture drawn in code, made once per key.
    QSGTexture *texture(QQuickWindow *window, const QString &key, const QImage &image);
    // Fills a slot with triangles; a null texture or no vertices empties it. `indices`
    // (optional) index the vertices.
    void set_batch(int slot, QSGTexture *texture, const Vertices &v, SnlFxMaterial::Blend blend,
                   const QList<quint16> *indices = nullptr);
    // The triangles a slot holds now (0 when it is empty).
    int triangles(int slot) const;

private:
    QList<QSGGeometryNode *> _slots;
};

} // namespace SnlGpu
