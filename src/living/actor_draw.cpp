// The actor's frame: its clip stepped, every sprite placed and coloured, and the scene
// graph fed from what the step left.

#include "living/actor.h"

#include "core/frame_ticker.h"
#include "game/snakes_and_ladders/snl_fx_material.h"
#include "living/look_material.h"
#include "living/looks.h"
#include "living/piece_gpu.h"
#include "shared/ui/tween.h"

#include <QQuickWindow>
#include <QSGTexture>
#include <QtMath>

namespace {

// Angles are radians. With y pointing down, a positive angle turns clockwise on screen: (1, 0)
// turned by pi / 2 gives (0, 1), a point below the origin.
QPointF turned(QPointF p, double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return QPointF(p.x() * c - p.y() * s, p.x() * s + p.y() * c);
}

// Stops exactly on the target, so comparisons with 0 or 1 in schedule() do come true: 0.9 toward 1
// with a step of 0.25 gives 1, not 1.15.
double toward(double v, double target, double step)
{
    return v < target ? std::min(target, v + step) : std::max(target, v - step);
}

// Blends alpha along with the colour. f is held to 0..1, so 0 gives a and 1 gives b.
QColor mix(const QColor &a, const QColor &b, double f)
{
    f = std::clamp(f, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f), float(a.greenF() + (b.greenF() - a.greenF()) * f),
                            float(a.blueF() + (b.blueF() - a.blueF()) * f), float(a.alphaF() + (b.alphaF() - a.alphaF()) * f));
}

QColor with_alpha(QColor c, double a)
{
    c.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
    return c;
}

// Mixes with a white of the same alpha, so only the colour moves and the transparency stays.
QColor lightened(const QColor &c, double f)
{
    return mix(c, QColor::fromRgbF(1, 1, 1, float(c.alphaF())), f);
}

// The actor's nodes, back to front: shadow, ring, star; the stand; the body; ice, shield,
// lantern glow, arrow.
class ActorNode : public QSGNode
{
public:
    // Slot numbers inside `back` and `front`, each counted from 0. Slots are filled by these
    // values, so the counts given to the two Root constructors (3 and 4) must grow with the lists.
    enum { SHADOW, RING, STAR };
    enum { ICE, SHIELD, GLOW, ARROW };

    explicit ActorNode(QQuickWindow *w) : window(w)
    {
        back = new SnlGpu::Root(3);
        stand = new PieceGpu::QuadNode(PieceGpu::Material::Stand);
        body = new PieceGpu::QuadNode(PieceGpu::Material::Seat);
        front = new SnlGpu::Root(4);
        // The scene graph paints children in the order they are appended, so these four calls
        // decide what covers what.
        appendChildNode(back);
        appendChildNode(stand);
        appendChildNode(body);
        appendChildNode(front);
    }
    ~ActorNode() override
    {
        // The body and mask textures are shared through SheetTextures, so they are handed back
        // here rather than deleted. The window is kept as a member because release() needs it.
        PieceGpu::SheetTextures::release(window, body_tex);
        PieceGpu::SheetTextures::release(window, mask_tex);
    }

    QQuickWindow *window;
    SnlGpu::Root *back, *front;
    PieceGpu::QuadNode *stand, *body;
    QSGTexture *body_tex = nullptr, *mask_tex = nullptr;
    QString body_key, mask_key;
    // Starts at a value that differs from the 1.0 used without a seat material, so in that case
    // the first paint goes through the mask branch even though both mask names are still empty.
    double mask_max = -1;
};

} // namespace

// Turns one picture, or one frame of it, into a finished quad in item coordinates. `src` is in
// picture pixels, while `at` is in the actor's unscaled units.
void Actor::set_sprite(Overlay o, const QString &tex, QSizeF tex_px, QRectF src, QPointF at, QPointF offset,
                       QPointF scale, double rot, const QColor &col, double alpha, bool additive)
{
    Sprite &s = _sprites[o];
    // A missing name or an empty picture leaves the sprite off, which also keeps the divisions
    // below away from zero. The other fields then keep their old values, so readers must test `on`
    // first.
    s.on = !tex.isEmpty() && tex_px.width() > 0 && tex_px.height() > 0;
    if (!s.on)
        return;
    s.tex = tex;
    s.src = QRectF(src.x() / tex_px.width(), src.y() / tex_px.height(), src.width() / tex_px.width(),
                   src.height() / tex_px.height());
    // Centred on `at` (plus `offset` in picture pixels), scaled, turned, then the actor's
    // own scale.
    const QPointF c[4] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    // Corners run top-left, top-right, bottom-right, bottom-left, the order the vertex builders
    // expect. A 64 px wide frame at scale 0.5 puts its left edge at -16 before _k. A negative x
    // scale mirrors the picture, since the corners swap sides while the texture coordinates do
    // not. The offset is scaled and turned too.
    for (int i = 0; i < 4; ++i) {
        const QPointF local(c[i].x() * src.width() + offset.x(), c[i].y() * src.height() + offset.y());
        s.quad[i] = (at + turned(QPointF(local.x() * scale.x(), local.y() * scale.y()), rot)) * _k;
    }
    s.r = col.redF();
    s.g = col.greenF();
    s.b = col.blueF();
    s.a = alpha;
    s.additive = additive;
}

void Actor::frame(double dt)
{
    // Leaving here also skips schedule(), so a hidden actor asks for no further frame by itself.
    if (!isVisible())
        return;
    // The order matters: step_clip() picks the frame that draw() cuts from the sheet, and
    // schedule() must judge the values after draw() has eased them.
    _t += dt;
    if (_sheet)
        step_clip(dt);
    draw(dt);
    update();
    if (_marks)
        _marks->update();
    schedule();
}

void Actor::draw(double dt)
{
    // Everything starts switched off and each block below turns on what it shows, so a mark whose
    // condition ended disappears without extra code.
    for (Sprite &s : _sprites)
        s.on = false;
    const bool aimed = _aim != 0;
    // A full change of _sel takes 0.2 s (5 per second), and a flash of 1 dies out in 0.4 s.
    _sel = toward(_sel, _selectable || aimed ? 1.0 : 0.0, 5 * dt);
    _flash = std::max(0.0, _flash - 2.5 * dt);
    const Clip *c = current();
    // A clip marked `flip` is mirrored once more, so the figure still looks the way _face says.
    const double dir = _face * (_sheet && c && c->flip ? -1.0 : 1.0);

    double breathing = 0;
    // Without a sheet there are no frames to play, so life comes from a slight breath and a turn
    // of the head now and then. The countdown runs on while busy, so an overdue turn happens on
    // the first free frame.
    if (!_sheet) {
        _look_t -= dt;
        if (_look_t <= 0 && !_busy) {
            _look_t = rnd(3.0, 9.0);
            _face = -_face;
        }
        breathing = 0.02 * std::sin(2.3 * _t + _phase);
    }
    const double sq = _squash * (_sheet ? 0.4 : 1.0);
    // The absolute sine makes the bob a series of hops that never goes below the ground.
    // Multiplying by _sel lets it grow from nothing when the actor becomes selectable.
    const double bob = _selectable && !aimed ? std::abs(std::sin(6 * _t)) * 5 * _sel : 0.0;
    // set_sprite() multiplies every point by _k, so dividing by it here keeps _ground the same
    // size on screen at any scale. The floor of 0.01 avoids a division by zero.
    const QPointF g(0, -_ground / std::max(_k, 0.01));
    const QPointF mid(0, -_h / 2);
    // The last two terms make the body spin about its middle instead of its foot. With _h = 100
    // and half a turn, mid is (0, -50) and its turned image (0, 50), so the foot moves up by 100,
    // to where the head was.
    const QPointF body_pos = QPointF(_push, -_lift - bob) + g + mid - turned(mid, _spin);
    const double pulse = 0.5 + 0.5 * std::sin(6 * _t);
    // 0 on the ground, 1 from a lift of 0.8 cut widths upward. With _cut_w = 100 a lift of 40
    // gives 0.5.
    const double air = std::clamp(_lift / (0.8 * _cut_w), 0.0, 1.0);
    const bool gold = _prize && _selectable && !aimed;

    // The head sinks while seated; marks follow it.
    _head = toward(_head, _base == QLatin1String("sit") && _clip != QLatin1String("idle") ? 0.8 : 1.0, dt);

    // Body.
    {
        const QSizeF sheet_px = _sheet ? QSizeF(_frame_px.width() * _cols, _frame_px.height() * _rows) : _frame_px;
        // Frames lie row by row: with 8 columns, frame 10 is column 2 of row 1. Without a sheet
        // the whole picture is the single frame.
        const QRectF src(_sheet ? (_frame % _cols) * _frame_px.width() : 0, _sheet ? (_frame / _cols) * _frame_px.height() : 0,
                         _frame_px.width(), _frame_px.height());
        // Drawn from its top-left corner at -foot / px, so the foot is the body's origin.
        const QPointF offset = QPointF(_frame_px.width() / 2, _frame_px.height() / 2) - _foot / _px;
        // Squash widens and shortens together: sq = 1 gives 1.14 times the width and 0.84 times
        // the height, and a negative value stretches the body. Breathing works the other way,
        // taller and a little narrower. The sign of dir mirrors the picture.
        const QPointF scale(dir * (1 + 0.14 * sq - 0.4 * breathing) * _px, (1 - 0.16 * sq + breathing) * _px);
        // Brightness may pass 1: a fresh flash gives 2.2 on all three channels. The gold pulse
        // lifts red and green and lowers blue.
        double r = 1 + 1.2 * _flash, gg = r, b = r;
        if (gold) {
            r *= 1.12 + (1.35 - 1.12) * pulse;
            gg *= 1.05 + (1.24 - 1.05) * pulse;
            b *= 0.86 + (0.92 - 0.86) * pulse;
        }
        set_sprite(O_BODY, _tex, sheet_px, src, body_pos, offset, scale, _spin, Qt::white, 1.0);
        // Written after set_sprite(), which takes its tint from a QColor and would overwrite these
        // with plain white.
        _sprites[O_BODY].r = r;
        _sprites[O_BODY].g = gg;
        _sprites[O_BODY].b = b;
    }

    // Frost.
    const double frost0 = _frost;
    // Frost comes and goes over a third of a second, and it keeps moving during a flight although
    // the ice block is not shown then.
    _frost = toward(_frost, _frozen ? 1.0 : 0.0, 3 * dt);
    if (_frost > 0)
        _ice_made = true;
    if (_ice_made && _frost > 0 && !_flying) {
        // The block grows in height only. The sine term runs it ahead of _frost midway, 0.675 at
        // 0.5, and vanishes at 1, so it settles at full height.
        const double grow = _frost * (1 + 0.35 * std::sin(M_PI * _frost));
        const double k = _cut_w * 0.82 / 200;
        set_sprite(O_ICE, ICE, picture_size(ICE), QRectF(QPointF(), picture_size(ICE)), g + QPointF(_push, 0), QPointF(0, -24),
                   QPointF(k, grow * k), 0, Qt::white, 1.0);
    }
    Q_UNUSED(frost0);

    // Shield.
    if (_shielded)
        _shield_made = true;
    if (_shield_made && _shielded && !_flying) {
        // Sized to the body with a margin: _h = 134 gives a scale of 1, which then swells and
        // shrinks by 2.5 %.
        const double s = (_h + 26) / 160 * (1 + 0.025 * std::sin(2.6 * _t + _phase));
        set_sprite(O_SHIELD, SHIELD, picture_size(SHIELD), QRectF(QPointF(), picture_size(SHIELD)), body_pos + QPointF(0, -_h / 2),
                   QPointF(), QPointF(s * 0.92, s), 0, Qt::white, 0.75 + 0.2 * std::sin(2.1 * _t + _phase));
    }

    // Lantern glow.
    {
        // The lantern's place is measured from the foot, mirrored with the body and turned by the
        // spin, so the light stays on the lantern whichever way the actor faces.
        const QPointF rel((_lantern.x() - _foot.x()) * dir, _lantern.y() - _foot.y());
        // Two sines of unrelated speed keep the flicker from looking regular. The sum stays
        // between 0.44 and 1.
        const double flicker = 0.72 + 0.16 * std::sin(11 * _t + _phase) + 0.12 * std::sin(23 * _t + 2 * _phase);
        set_sprite(O_GLOW, GLOW_TEX, picture_size(GLOW_TEX), QRectF(QPointF(), picture_size(GLOW_TEX)), body_pos + turned(rel, _spin),
                   QPointF(), QPointF(1, 1), 0, QColor::fromRgbF(1.0f, 0.72f, 0.38f), (_sheet ? 0.34 : 0.6) * flicker, true);
    }

    // Shadow.
    {
        // The shadow stays on the ground point and ignores the lift, getting smaller and paler as
        // the body rises. At air = 0.5 the size is 0.775 of the full one and the alpha 0.385.
        const double s = _cut_w * 0.66 / 64 * (1 - 0.45 * air);
        set_sprite(O_SHADOW, SHADOW_TEX, picture_size(SHADOW_TEX), QRectF(QPointF(), picture_size(SHADOW_TEX)), g + QPointF(_push, 0),
                   QPointF(), QPointF(s, 0.42 * s), 0, QColor::fromRgbF(0.04f, 0.03f, 0.02f), 0.55 * (1 - 0.6 * air));
    }

    // Ring.
    if (_ring_visible) {
        const double r = _cut_w * RING_K / 128 * (1 + _sel * (0.1 + 0.08 * pulse)) * (gold ? 1.22 : 1.0);
        // Only the seat colour fades in the air. The aimed or gold colour keeps its alpha, and
        // _sel blends from one to the other.
        const QColor seat = with_alpha(_col, 0.75 * (1 - air));
        const QColor target = aimed ? with_alpha(_aim_col, 1.0) : with_alpha(GOLD, 0.95);
        const QColor col = mix(seat, target, _sel);
        set_sprite(O_RING, RING_TEX, picture_size(RING_TEX), QRectF(QPointF(), picture_size(RING_TEX)), g, QPointF(),
                   QPointF(r, 0.56 * r), 0, col, col.alphaF());
    }

    // Badge: the picked tick, the prize cup, or a crown on the head.
    QString kind;
    // One badge at a time, in this order of rank. `gold` already excludes an aimed actor, so the
    // tick and the cup never compete. The crown waits until the actor is free and on the ground.
    if (_aim == 2)
        kind = QStringLiteral("tick");
    else if (gold)
        kind = QStringLiteral("cup");
    else if (_crowned && !_flying && !_busy && !aimed)
        kind = QStringLiteral("crown");
    _badge_kind = kind;
    if (!kind.isEmpty()) {
        // Dividing by the share makes up for a smaller figure: a _share_k of 0.5 doubles the
        // width, and lower values add nothing more.
        const double wb = _cut_w * (kind == u"cup" ? 0.62 : (kind == u"crown" ? 0.4 : 0.5)) / std::max(_share_k, 0.5);
        const QString tex = BADGES.value(kind);
        const QSizeF px = picture_size(tex);
        // An unknown size gives scale 0, and set_sprite() then leaves the badge off.
        const double s = px.width() > 0 ? wb / px.width() : 0;
        QPointF at;
        // The crown sits on the head and tilts with the spin, so it uses body_pos and _head. The
        // tick and the cup hover over the ground point and stay upright.
        if (kind == u"crown")
            at = body_pos + turned(QPointF(0, -_h * _head - 0.16 * wb), _spin);
        else
            at = g + QPointF(0, -_h - 0.55 * wb - (kind == u"cup" ? 7 * std::abs(std::sin(5 * _t)) : 0.0));
        set_sprite(O_BADGE, tex, px, QRectF(QPointF(), px), at, QPointF(), QPointF(s, s), kind == u"crown" ? _spin : 0.0,
                   Qt::white, 1.0);
    }

    // Arrow, unless the cup or the tick stands there.
    if (_sel > 0.02 && kind != u"cup" && kind != u"tick") {
        const double s = 0.55 / std::max(_share_k, 0.5);
        const QColor col = aimed ? lightened(_aim_col, 0.25) : QColor(Qt::white);
        set_sprite(O_ARROW, ARROW_TEX, picture_size(ARROW_TEX), QRectF(QPointF(), picture_size(ARROW_TEX)),
                   g + QPointF(0, -_h - 10 - 7 * std::abs(std::sin(5 * _t))), QPointF(), QPointF(s, s), 0, col, _sel);
    }

    // The prize star behind, turning.
    if (gold) {
        _star_made = true;
        // Advances only while the star shows, so it resumes at the angle where it stopped. A full
        // turn takes about 9 s.
        _star_rot += 0.7 * dt;
        const double s = _cut_w * (2.5 + 0.35 * pulse) / 64;
        set_sprite(O_STAR, STAR, picture_size(STAR), QRectF(QPointF(), picture_size(STAR)), g + QPointF(0, -_h / 2), QPointF(),
                   QPointF(s, s), _star_rot, QColor::fromRgbF(1.0f, 0.8f, 0.3f), 0.62 + 0.25 * pulse, true);
    }

    // The stand follows the body.
    if (!_stand_tex.isEmpty()) {
        const QSizeF px = picture_size(_stand_tex);
        // The stands lie side by side in one picture and _stand_kind picks the column. The scale
        // below makes a single frame, not the whole strip, STAND_K cut widths wide.
        const double fw = px.width() / Looks::STAND_FRAMES;
        if (fw > 0) {
            const double s = STAND_K * _cut_w / fw;
            set_sprite(O_STAND, _stand_tex, px, QRectF(_stand_kind * fw, 0, fw, px.height()), body_pos, QPointF(), QPointF(s, s),
                       _spin, Qt::white, 1.0);
        }
    }

    // Emote bubble.
    if (_bubble) {
        // The offset of -44 is multiplied by the bubble's scale, so while the bubble grows it
        // rises from its anchor.
        const QSizeF px = picture_size(EMOTES);
        const double fw = px.width() / EMOTE_FRAMES;
        set_sprite(O_BUBBLE, EMOTES, px, QRectF(_bubble->frame * fw, 0, fw, px.height()), _bubble->at, QPointF(0, -44),
                   QPointF(_bubble->scale, _bubble->scale), _bubble->rot, Qt::white, 1.0);
    }
}

// Decides when the next frame is due: at once while something moves, later when only a clip or
// timer is pending, not at all for a frozen actor in its rest clip.
void Actor::schedule()
{
    if (!window())
        return;
    FrameTicker *ticker = FrameTicker::Instance();
    // Every value that draw() changes with time has to appear here, or its motion would advance
    // only at the slower pace below. An actor without a sheet is always listed because it
    // breathes.
    const bool moving = _busy || _acting || _bubble || _flash > 0 || (_sel > 0 && _sel < 1) || _selectable || _aim != 0
                        || (_frost > 0 && _frost < 1) || (_shielded && !_flying) || !_sheet || _lift != 0 || _squash != 0
                        || _push != 0 || _spin != 0 || (_head > 0.8 && _head < 1) || _prize;
    if (moving) {
        ticker->wake();
        return;
    }
    // At rest only the clip's next frame (or a timer) needs a frame.
    const Clip *c = current();
    const QString rest_clip = _clips.contains(_base) ? _base : QStringLiteral("idle");
    // A fully frozen actor in its rest clip has nothing to step, so it asks for no wake-up.
    if (!c || (_frozen && _clip == rest_clip))
        return;
    // A quarter of a second is the longest wait. Clip and timers can only shorten it.
    double next = 0.25;
    // Only a clip running on its own clock has a next frame to wait for; one with _drive at 0 or
    // more is placed by a motion.
    if (_drive < 0) {
        const double f = _clip_t / c->secs;
        // Position in frames. With 8 frames in 0.8 s and _clip_t = 0.25, pos is 2.5, so half a
        // frame or 0.05 s remains.
        const double pos = (c->loop ? f - std::floor(f) : std::min(f, 1.0)) * c->n;
        next = std::min(next, (std::floor(pos) + 1 - pos) / c->n * c->secs);
    }
    if (_settle_t > 0)
        next = std::min(next, _settle_t);
    if (_act_t > 0)
        next = std::min(next, _act_t);
    // The lower limit keeps a frame edge that is almost reached from asking for a near-zero wait.
    ticker->wake_in(std::max(next, 1.0 / 120));
}

// Hands out the body as the last draw() placed it, so it is no newer than that frame. The source
// rectangle is turned back from fractions into pixels: 0.25 of a 1024 px wide picture is 256.
Actor::BodyPose Actor::body() const
{
    BodyPose b;
    const Sprite &s = _sprites[O_BODY];
    b.tex = s.tex;
    const QSizeF px = picture_size(_tex);
    b.src = QRectF(s.src.x() * px.width(), s.src.y() * px.height(), s.src.width() * px.width(), s.src.height() * px.height());
    b.quad = s.quad;
    b.mirrored = _face * (current() && current()->flip ? -1 : 1) < 0;
    return b;
}

namespace {

// Two triangles, corners 0-1-2 and 0-2-3. Colours are cut at 1, so brightness above white is lost
// on this path.
SnlGpu::Vertices quad_vertices(const std::array<QPointF, 4> &q, const QRectF &uv, double r, double g, double b, double a)
{
    const QColor c = QColor::fromRgbF(float(std::min(r, 1.0)), float(std::min(g, 1.0)), float(std::min(b, 1.0)),
                                      float(std::clamp(a, 0.0, 1.0)));
    const QPointF t[4] = {uv.topLeft(), uv.topRight(), uv.bottomRight(), uv.bottomLeft()};
    SnlGpu::Vertices v;
    v.reserve(6);
    for (int i : {0, 1, 2, 0, 2, 3})
        v << SnlGpu::vertex(q[i], t[i], c);
    return v;
}

// Same triangles as quad_vertices(), but the colours go through as plain floats. That is why the
// body uses it: a flash above 1 reaches the shader.
QList<PieceGpu::Vertex> piece_vertices(const std::array<QPointF, 4> &q, const QRectF &uv, double r, double g, double b,
                                       double a)
{
    const QPointF t[4] = {uv.topLeft(), uv.topRight(), uv.bottomRight(), uv.bottomLeft()};
    QList<PieceGpu::Vertex> v;
    v.reserve(6);
    for (int i : {0, 1, 2, 0, 2, 3})
        v << PieceGpu::Vertex{float(q[i].x()), float(q[i].y()), float(t[i].x()), float(t[i].y()),
                              float(r), float(g), float(b), float(a)};
    return v;
}

} // namespace

// Qt Quick calls this on the render thread while the GUI thread waits, so it can read the sprites
// draw() left without a lock. The node from the last call is reused, and one is built only when
// there is none.
QSGNode *Actor::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *n = static_cast<ActorNode *>(old);
    if (!n)
        n = new ActorNode(window());
    ++_redraws;
    QQuickWindow *w = window();
    // A sprite that is off gets no texture and no vertices, which empties its slot instead of
    // leaving the last picture there. _shade darkens the colour and leaves alpha alone.
    auto sprite_into = [&](SnlGpu::Root *root, int slot, Overlay o) {
        const Sprite &s = _sprites[o];
        QSGTexture *t = s.on ? root->texture(w, QUrl(s.tex)) : nullptr;
        root->set_batch(slot, t, s.on ? quad_vertices(s.quad, s.src, s.r * _shade, s.g * _shade, s.b * _shade, s.a) : SnlGpu::Vertices(),
                        s.additive ? SnlFxMaterial::Additive : SnlFxMaterial::Mix);
    };
    sprite_into(n->back, ActorNode::SHADOW, O_SHADOW);
    sprite_into(n->back, ActorNode::RING, O_RING);
    sprite_into(n->back, ActorNode::STAR, O_STAR);
    sprite_into(n->front, ActorNode::ICE, O_ICE);
    sprite_into(n->front, ActorNode::SHIELD, O_SHIELD);
    sprite_into(n->front, ActorNode::GLOW, O_GLOW);
    sprite_into(n->front, ActorNode::ARROW, O_ARROW);

    // The stand: a small shared picture, painted by the stand shader.
    {
        const Sprite &s = _sprites[O_STAND];
        QSGTexture *t = s.on ? n->back->texture(w, QUrl(s.tex)) : nullptr;
        PieceGpu::Material *m = n->stand->material();
        // The material is marked dirty only on a real change. When the texture is missing the old
        // one stays set, and the empty quad list below keeps the stand from being drawn.
        if (t && m->texture != t) {
            m->texture = t;
            n->stand->markDirty(QSGNode::DirtyMaterial);
        }
        PieceGpu::Paint p;
        if (_stand_mat) {
            const QColor team = _stand_mat->team();
            p.team = QVector4D(team.redF(), team.greenF(), team.blueF(), 1);
        }
        if (!(m->paint == p)) {
            m->paint = p;
            n->stand->markDirty(QSGNode::DirtyMaterial);
        }
        n->stand->set_quads(t ? piece_vertices(s.quad, s.src, _shade, _shade, _shade, 1) : QList<PieceGpu::Vertex>());
    }

    // The body: the sheet and its packed mask, shared by every piece of the window.
    {
        const Sprite &s = _sprites[O_BODY];
        // Acquire and release must stay paired, so the sheet is exchanged only when its name
        // changes. The destructor gives back the last one.
        if (n->body_key != _tex) {
            PieceGpu::SheetTextures::release(w, n->body_tex);
            n->body_tex = PieceGpu::SheetTextures::acquire(w, _tex);
            n->body_key = _tex;
        }
        const QString mask = _sheet && _seat_mat ? _seat_mat->mask_tex() : QString();
        const double mask_max = _seat_mat ? _seat_mat->mask_max() : 1.0;
        // The mask depends on its name and on mask_max, so a change in either fetches a new one.
        if (n->mask_key != mask || n->mask_max != mask_max) {
            PieceGpu::SheetTextures::release(w, n->mask_tex);
            n->mask_tex = PieceGpu::SheetTextures::acquire_mask(w, mask, mask_max);
            n->mask_key = mask;
            n->mask_max = mask_max;
        }
        PieceGpu::Material *m = n->body->material();
        if (m->texture != n->body_tex || m->mask != n->mask_tex) {
            m->texture = n->body_tex;
            m->mask = n->mask_tex;
            n->body->markDirty(QSGNode::DirtyMaterial);
        }
        PieceGpu::Paint p;
        p.frost = float(_frost);
        // Without a sheet or seat material the team fields keep their defaults, and only frost and
        // the sheet sizes are passed on.
        if (_seat_mat && _sheet) {
            const QColor team = _seat_mat->team();
            p.team = QVector4D(team.redF(), team.greenF(), team.blueF(), 1);
            p.team_keep = float(_seat_mat->team_keep());
            p.grey = float(_seat_mat->grey());
            p.lin = _seat_mat->lin();
            p.quad = _seat_mat->quad();
            p.masked = n->mask_tex != nullptr;
        }
        const QSizeF sheet = picture_size(_tex);
        p.sheet = sheet.toSize();
        p.mask_cols = PieceGpu::SheetTextures::mask_cols(p.sheet.width());
        if (!(m->paint == p)) {
            m->paint = p;
            n->body->markDirty(QSGNode::DirtyMaterial);
        }
        n->body->set_quads(s.on && n->body_tex ? piece_vertices(s.quad, s.src, s.r * _shade, s.g * _shade, s.b * _shade, s.a)
                                               : QList<PieceGpu::Vertex>());
    }
    return n;
}

// ---- the marks beside the actor

ActorMarks::ActorMarks(Actor *actor) : QQuickItem(nullptr), _actor(actor)
{
    // The QObject parent ties the marks' lifetime to the actor. The visual parent is a separate
    // thing, chosen in follow().
    setParent(actor);
    // Without this flag Qt Quick would never call updatePaintNode().
    setFlag(ItemHasContents, true);
    follow();
}

// Places the marks beside the actor, under the same parent, so that their z can lift them above
// neighbouring items too. An actor without a parent item carries them as its own child.
void ActorMarks::follow()
{
    Actor *a = _actor;
    if (!a)
        return;
    QQuickItem *host = a->parentItem() ? a->parentItem() : a;
    if (parentItem() != host)
        setParentItem(host);
    // The sprite quads are in the actor's coordinates, so a sibling must copy its position, and
    // its opacity as well. A child inherits both, hence zero and 1; copying the opacity there
    // would apply it twice.
    setPosition(host == a ? QPointF() : a->position());
    setZ(host == a ? 3 : a->z() + 3);
    setVisible(a->isVisible());
    setOpacity(host == a ? 1.0 : a->opacity());
}

QSGNode *ActorMarks::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = static_cast<SnlGpu::Root *>(old);
    if (!root)
        root = new SnlGpu::Root(2);
    // With no actor left to read, the node goes back unchanged.
    if (!_actor)
        return root;
    int slot = 0;
    // The badge takes slot 0 and the bubble slot 1, matching the two slots of the Root.
    for (Actor::Overlay o : {Actor::O_BADGE, Actor::O_BUBBLE}) {
        const Actor::Sprite &s = _actor->_sprites[o];
        QSGTexture *t = s.on ? root->texture(window(), QUrl(s.tex)) : nullptr;
        const double k = _actor->_shade;
        root->set_batch(slot++, t, s.on ? quad_vertices(s.quad, s.src, s.r * k, s.g * k, s.b * k, s.a) : SnlGpu::Vertices(),
                        SnlFxMaterial::Mix);
    }
    return root;
}
