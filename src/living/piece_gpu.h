#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGMaterial>
#include <QSize>
#include <QString>
#include <QVector3D>
#include <QVector4D>

class QQuickWindow;
class QSGTexture;

// The scene-graph side of a character piece: the body drawn from its sheet with the seat
// shader (cloth painted in the shader, so every seat shares one sheet texture and one
// mask texture per window), and the stand with the stand shader.
namespace PieceGpu {

// A vertex with a float colour: a flash or a golden body brightens past white.
struct Vertex
{
    float x, y, u, v;
    float r, g, b, a;
};
const QSGGeometry::AttributeSet &attributes();

// Uniforms the seat and stand shaders share.
struct Paint
{
    QVector4D team{1, 1, 1, 1};
    float frost = 0;
    float team_keep = 0;
    float grey = 0.65f;
    QVector3D lin{1, 1, 1};
    QVector3D quad{0, 0, 0};
    bool masked = false;
    QSize sheet;     // the sheet's pixels, for the mask lookup
    int mask_cols = 0; // texels across the packed mask
    bool operator==(const Paint &) const = default;
};

class Material : public QSGMaterial
{
public:
    enum Kind { Seat, Stand };
    explicit Material(Kind kind);
    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    int compare(const QSGMaterial *other) const override;

    Kind kind() const { return _kind; }
    QSGTexture *texture = nullptr;
    QSGTexture *mask = nullptr;
    Paint paint;

private:
    Kind _kind;
};

// A geometry node of six vertices per quad with its material.
class QuadNode : public QSGGeometryNode
{
public:
    explicit QuadNode(Material::Kind kind);
    Material *material() const { return static_cast<Material *>(QSGGeometryNode::material()); }
    void set_quads(const QList<Vertex> &v);
};

// Window textures shared by every piece that shows the same picture, counted, and freed
// with the last piece that lets go (or with the window's scene graph). Sheets are
// mipmapped; masks are packed one bit a pixel, 24 pixels a texel.
namespace SheetTextures {
QSGTexture *acquire(QQuickWindow *window, const QString &path);
// The mask of `path` as bits: a pixel counts as cloth at half of mask_max and above.
QSGTexture *acquire_mask(QQuickWindow *window, const QString &path, double mask_max);
void release(QQuickWindow *window, QSGTexture *texture);
// Bytes the window's shared piece textures hold now (each texel four bytes, mip levels
// counted), and how many textures that is.
qint64 bytes(QQuickWindow *window);
int count(QQuickWindow *window);
// The packed mask's width in texels for a sheet width.
inline int mask_cols(int sheet_width) { return (sheet_width + 23) / 24; }
// Whether some window already made a texture of that picture (a sheet or its mask).
bool made(const QString &path);
} // namespace SheetTextures

// Pictures decoded ahead of drawing (on worker threads): the next texture made of one takes
// its pixels from here instead of reading the file on the render thread, and lets them go.
namespace SheetImages {
void put(const QString &path, const QImage &image);
bool has(const QString &path);
QImage take(const QString &path);
} // namespace SheetImages

} // namespace PieceGpu
