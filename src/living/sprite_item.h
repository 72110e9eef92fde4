#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>

// One textured quad as a stage prop or effect leaves it for a frame: a picture (a logical
// path; empty for a flat fill), its four corners in the item's units, the picture's points
// at those corners (0..1, or past 1 along u where the picture repeats), a colour whose
// channels may pass 1 (a glow brightens) and the blend: added light or mixed over what lies
// under it.
struct FxSprite
{
    QString tex;
    std::array<QPointF, 4> quad;
    std::array<QPointF, 4> uv{QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1)};
    double r = 1, g = 1, b = 1, a = 1;
    bool additive = false;
    bool repeat = false;
};

namespace StageDraw {

// The picture's pixels, read from its header once per file (an installed pack has files of
// its own); empty when it cannot be read.
QSizeF picture_size(const QString &path);

// A sprite of `tex` centred on p at its picture's size times scale, turned by rot (rad).
FxSprite sprite(const QString &tex, QPointF p, QPointF scale, double rot, const QColor &c, double alpha,
                bool additive = false);
// One segment of a textured strip: the picture's columns u0 to u1 over its whole height
// (top edge first in the quad), tinted.
FxSprite segment(const QString &tex, const std::array<QPointF, 4> &quad, double u0, double u1, const QColor &tint,
                 double alpha, bool repeat = false);
// A flat quad (corners in order).
FxSprite fill(const std::array<QPointF, 4> &q, const QColor &c, double alpha);
// A closed outline of `width` along the polygon, as one quad per edge.
void outline(QList<FxSprite> &out, const QList<QPointF> &poly, double width, const QColor &c, double alpha);

QColor mix(const QColor &a, const QColor &b, double f);
inline QColor lightened(const QColor &c, double f) { return mix(c, QColor::fromRgbF(1, 1, 1, c.alphaF()), f); }

} // namespace StageDraw

// An item that draws a list of sprites in order, batched by picture and blend through the
// effects material the snakes board and the pieces share. `shade` multiplies the colours
// (target mode greys what it does not light).
class SpriteItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the stage's props")
    Q_PROPERTY(double shade READ shade WRITE set_shade NOTIFY shade_changed)

public:
    explicit SpriteItem(QQuickItem *parent = nullptr);

    double shade() const { return _shade; }
    void set_shade(double v);
    void set_sprites(QList<FxSprite> sprites);
    const QList<FxSprite> &sprites() const { return _sprites; }
    // Draw calls the last frame needed (tests and the bench see the batching).
    int batches() const { return _batches; }

signals:
    void shade_changed();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

    QList<FxSprite> _sprites;

private:
    double _shade = 1.0;
    int _batches = 0;
};

// One picture centred on the item's origin (the scene's die and its glow, plates' props):
// `source` a logical path, `color` its tint, `additive` its blend.
class StageSprite : public SpriteItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE set_source NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY changed)
    Q_PROPERTY(bool additive READ additive WRITE set_additive NOTIFY changed)

public:
    explicit StageSprite(QQuickItem *parent = nullptr);

    QString source() const { return _source; }
    void set_source(const QString &s);
    QColor color() const { return _color; }
    void set_color(const QColor &c);
    bool additive() const { return _additive; }
    void set_additive(bool on);
    // A size factor per axis beside the item's scale (a squat pulse).
    QPointF stretch() const { return _stretch; }
    void set_stretch(QPointF k);

signals:
    void changed();

private:
    void rebuild();
    QString _source;
    QColor _color = Qt::white;
    bool _additive = false;
    QPointF _stretch{1, 1};
};

// A layer of short-lived effects: each effect is a step run every frame with its own
// clock that leaves its sprites for the frame and says whether it goes on. The layer
// asks for frames only while an effect runs and clears itself with one last redraw.
class FxLayer : public SpriteItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    // (seconds since the effect began, this frame's seconds, where its sprites go) ->
    // false once it is over.
    using Step = std::function<bool(double t, double dt, QList<FxSprite> &out)>;

    explicit FxLayer(QQuickItem *parent = nullptr);
    ~FxLayer() override;

    void run(Step step);
    int running() const { return int(_runs.size() + _incoming.size()); }
    // Ends every effect at once (the board leaves).
    void clear_effects();

protected:
    // The frame: every effect stepped; subclasses add their own sprites first.
    virtual void frame(double dt);
    virtual bool wants_frames() const { return running() > 0; }
    // Sprites of the layer itself, drawn under its effects (a subclass's own).
    virtual void own_sprites(QList<FxSprite> &) {}
    void wake();

private:
    struct Run
    {
        double t = 0;
        Step step;
    };
    std::vector<Run> _runs, _incoming;
    bool _in_frame = false;
    quint64 _tick_id = 0;
    bool _drawn_empty = true;
};
