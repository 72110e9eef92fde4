/*
 * Draws lists of textured quads as scene graph batches, for still pictures and for running
 * effects. The StageDraw helpers build the quads, set_sprites() stores them and asks for a redraw,
 * and updatePaintNode() groups them into runs and fills one batch slot per run. StageSprite
 * rebuilds its single quad when a property changes. FxLayer rebuilds its list on each ticker frame
 * while it wants frames, then draws once more without effects and stops waking the ticker.
 */
#include "living/sprite_item.h"

#include "core/asset_resolver.h"
#include "core/frame_ticker.h"
#include "game/snakes_and_ladders/snl_fx_material.h"

#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QQuickWindow>
#include <QUrl>

#include <cmath>

namespace StageDraw {

// Sizes are cached per resolved file for the life of the process, under a lock. A file that cannot
// be read is cached too, as an invalid size, so it is not tried again.
QSizeF picture_size(const QString &path)
{
    static QMutex lock;
    static QHash<QString, QSizeF> sizes;
    const QString file = AssetResolver::resolve(path);
    QMutexLocker l(&lock);
    auto it = sizes.constFind(file);
    if (it != sizes.constEnd())
        return *it;
    QImageReader r(file);
    const QSizeF s = r.canRead() ? QSizeF(r.size()) : QSizeF();
    sizes.insert(file, s);
    return s;
}

// The quad is centred on p and turned by rot in radians. A 100 by 40 picture at scale 0.5 has half
// sizes 25 and 10, so unrotated at (200, 100) it spans (175, 90) to (225, 110). Corners go round
// from the top left, the order updatePaintNode() relies on for its triangles.
FxSprite sprite(const QString &tex, QPointF p, QPointF scale, double rot, const QColor &c, double alpha, bool additive)
{
    const QSizeF px = picture_size(tex);
    const double hw = px.width() / 2 * scale.x(), hh = px.height() / 2 * scale.y();
    const double cs = std::cos(rot), sn = std::sin(rot);
    auto at = [&](double x, double y) { return p + QPointF(x * cs - y * sn, x * sn + y * cs); };
    FxSprite s;
    s.tex = tex;
    s.quad = {at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)};
    s.r = c.redF();
    s.g = c.greenF();
    s.b = c.blueF();
    s.a = std::clamp(alpha * c.alphaF(), 0.0, 1.0);
    s.additive = additive;
    return s;
}

FxSprite segment(const QString &tex, const std::array<QPointF, 4> &quad, double u0, double u1, const QColor &tint,
                 double alpha, bool repeat)
{
    FxSprite s;
    s.tex = tex;
    s.quad = quad;
    // The picture runs from u0 to u1 along the edge from corner 0 to corner 1. With repeat on, 0
    // to 3 shows it three times.
    s.uv = {QPointF(u0, 0), QPointF(u1, 0), QPointF(u1, 1), QPointF(u0, 1)};
    s.r = tint.redF();
    s.g = tint.greenF();
    s.b = tint.blueF();
    // Alpha is taken as given here: the tint's own alpha plays no part.
    s.a = alpha;
    s.repeat = repeat;
    return s;
}

FxSprite fill(const std::array<QPointF, 4> &q, const QColor &c, double alpha)
{
    // No picture is set, so updatePaintNode() puts the white texture under it and the colour shows
    // as it is.
    FxSprite s;
    s.quad = q;
    s.r = c.redF();
    s.g = c.greenF();
    s.b = c.blueF();
    s.a = std::clamp(alpha * c.alphaF(), 0.0, 1.0);
    return s;
}

void outline(QList<FxSprite> &out, const QList<QPointF> &poly, double width, const QColor &c, double alpha)
{
    const int n = int(poly.size());
    for (int i = 0; i < n; ++i) {
        const QPointF a = poly[i], b = poly[(i + 1) % n];
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        // Repeated points give an edge without length or direction, which would divide by zero
        // below. The modulo above joins the last corner to the first.
        if (len <= 0)
            continue;
        // Each edge runs half a width past its corners, so the corners close.
        const QPointF u = d / len * (width / 2), v(-u.y(), u.x());
        // For an edge from (0, 0) to (10, 0) at width 2, u is (1, 0) and v is (0, 1), so the quad
        // spans (-1, -1) to (11, 1).
        out << fill({a - u - v, b + u - v, b + u + v, a - u + v}, c, alpha);
    }
}

// Alpha is blended like the colours: from 1 to 0 at f 0.25 gives 0.75. An f outside 0 to 1 returns
// one of the two ends.
QColor mix(const QColor &a, const QColor &b, double f)
{
    f = std::clamp(f, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f), float(a.greenF() + (b.greenF() - a.greenF()) * f),
                            float(a.blueF() + (b.blueF() - a.blueF()) * f), float(a.alphaF() + (b.alphaF() - a.alphaF()) * f));
}

} // namespace StageDraw

// ---- sprite item

namespace {

const QString WHITE_KEY = QStringLiteral("living/white");

QImage white()
{
    QImage img(4, 4, QImage::Format_RGBA8888_Premultiplied);
    img.fill(Qt::white);
    return img;
}

// The sprite batches of an item: one triangle list per run of sprites that share a
// picture and a blend, remade larger when a frame needs more runs.
class SpriteRoot : public SnlGpu::Root
{
public:
    explicit SpriteRoot(int count) : SnlGpu::Root(count), size(count) {}
    // The number of batch slots is fixed at creation; updatePaintNode() compares it with the runs
    // it needs.
    int size;
};

} // namespace

SpriteItem::SpriteItem(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag Qt Quick does not call updatePaintNode().
    setFlag(ItemHasContents, true);
}

void SpriteItem::set_shade(double v)
{
    if (v == _shade)
        return;
    // Shade is applied while the vertices are built, so a redraw is enough and the sprites stay as
    // they are.
    _shade = v;
    emit shade_changed();
    update();
}

void SpriteItem::set_sprites(QList<FxSprite> sprites)
{
    // An idle item that is handed an empty list again costs no redraw.
    if (_sprites.isEmpty() && sprites.isEmpty())
        return;
    _sprites = std::move(sprites);
    update();
}

QSGNode *SpriteItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Runs of one picture and blend.
    struct Batch
    {
        QString tex;
        bool additive;
        bool repeat;
        SnlGpu::Vertices v;
    };
    QList<Batch> runs;
    for (const FxSprite &s : std::as_const(_sprites)) {
        if (s.a <= 0.002)
            continue;
        // Only neighbours are merged, because blending depends on draw order: pictures A, A, B, A
        // make three runs. Nearly invisible sprites are skipped above and do not split a run.
        if (runs.isEmpty() || runs.last().tex != s.tex || runs.last().additive != s.additive || runs.last().repeat != s.repeat)
            runs.append(Batch{s.tex, s.additive, s.repeat, {}});
        const auto &t = s.uv;
        const QColor c = QColor::fromRgbF(1, 1, 1, float(s.a));
        const double k = _shade;
        // Two triangles share the diagonal from corner 0 to corner 2. Colour may go up to 2, so a
        // shade above 1 can brighten: red 0.8 at shade 1.5 becomes 1.2.
        for (int i : {0, 1, 2, 0, 2, 3})
            runs.last().v << SnlGpu::vertex(s.quad[size_t(i)], t[size_t(i)], c, std::clamp(s.r * k, 0.0, 2.0), std::clamp(s.g * k, 0.0, 2.0),
                                            std::clamp(s.b * k, 0.0, 2.0));
    }
    auto *root = static_cast<SpriteRoot *>(old);
    // A root with too few slots is replaced by one with two to spare, and at least four. Five runs
    // make seven slots, so the root is next remade at eight runs.
    if (root && root->size < runs.size()) {
        delete root;
        root = nullptr;
    }
    if (!root)
        root = new SpriteRoot(std::max<int>(4, int(runs.size()) + 2));
    QQuickWindow *w = window();
    int slot = 0;
    for (const Batch &b : std::as_const(runs)) {
        QSGTexture *tex = b.tex.isEmpty() ? root->texture(w, WHITE_KEY, white()) : root->texture(w, QUrl(b.tex), b.repeat);
        root->set_batch(slot++, tex, b.v, b.additive ? SnlFxMaterial::Additive : SnlFxMaterial::Mix);
    }
    _batches = slot;
    // Slots beyond this frame's runs are emptied, or they would go on showing an earlier frame.
    for (; slot < root->size; ++slot)
        root->set_batch(slot, nullptr, {}, SnlFxMaterial::Mix);
    return root;
}

// ---- one picture

StageSprite::StageSprite(QQuickItem *parent) : SpriteItem(parent)
{
    // The picture is centred on the item's (0, 0), so with this origin scale and rotation work
    // around the picture's centre.
    setTransformOrigin(TopLeft);
}

void StageSprite::set_source(const QString &s)
{
    if (s == _source)
        return;
    _source = s;
    rebuild();
}

void StageSprite::set_color(const QColor &c)
{
    if (c == _color)
        return;
    _color = c;
    rebuild();
}

void StageSprite::set_additive(bool on)
{
    if (on == _additive)
        return;
    _additive = on;
    rebuild();
}

void StageSprite::set_stretch(QPointF k)
{
    if (k == _stretch)
        return;
    _stretch = k;
    rebuild();
}

void StageSprite::rebuild()
{
    // Handlers of this signal run before the new sprite is set. An empty source leaves an empty
    // list, which clears the picture.
    emit changed();
    QList<FxSprite> s;
    if (!_source.isEmpty())
        s << StageDraw::sprite(_source, QPointF(), _stretch, 0, _color, 1.0, _additive);
    set_sprites(std::move(s));
}

// ---- effects

FxLayer::FxLayer(QQuickItem *parent) : SpriteItem(parent)
{
    // Registered here: a layer made inside a shown stage hears no scene change of its own.
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

FxLayer::~FxLayer()
{
    if (_tick_id)
        FrameTicker::Instance()->remove(_tick_id);
}

void FxLayer::wake()
{
    FrameTicker::Instance()->wake();
}

void FxLayer::run(Step step)
{
    // An effect started by a running one joins after this frame's steps.
    (_in_frame ? _incoming : _runs).push_back(Run{0.0, std::move(step)});
    wake();
}

void FxLayer::clear_effects()
{
    _runs.clear();
    _incoming.clear();
    // The ticker may be at rest; waking it lets frame() do the redraw that removes the effects.
    wake();
}

void FxLayer::frame(double dt)
{
    // Without a window the effects do not age, and no further frame is asked for.
    if (!window())
        return;
    if (!wants_frames()) {
        // One last redraw clears what the effects left.
        if (!_drawn_empty) {
            QList<FxSprite> out;
            own_sprites(out);
            set_sprites(std::move(out));
            _drawn_empty = true;
        }
        return;
    }
    QList<FxSprite> out;
    // The layer's own sprites are added first, so the effects are drawn over them.
    own_sprites(out);
    _in_frame = true;
    std::vector<Run> kept;
    kept.reserve(_runs.size());
    for (Run &r : _runs) {
        // Time is added before the step, so with a dt of 0.016 the first step sees 0.016, not 0. A
        // step that returns false is dropped, but what it drew in this call still shows.
        r.t += dt;
        if (r.step(r.t, dt, out))
            kept.push_back(std::move(r));
    }
    _in_frame = false;
    _runs = std::move(kept);
    for (Run &r : _incoming)
        _runs.push_back(std::move(r));
    _incoming.clear();
    set_sprites(std::move(out));
    // Marks that something is on screen, so the next idle frame does its one clearing redraw.
    _drawn_empty = false;
    wake();
}
