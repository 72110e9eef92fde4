/*
 * Draws one checker as a textured quad cut from a sheet of views, with a halo node beneath it, and
 * animates it between board slots. The state is the slot plus a few offsets (z, flip, spin,
 * squash, _lift); pose_of turns them into geometry and _pose hands the result to the disc, halo,
 * glow and shadow. Movements change those fields on each tween step and redraw through _pose, and
 * the coroutines wait on the one shared _motion, settling the checker only if their tween ran to
 * its end. Alongside them on_frame eases the selection lift and keeps the marks pulsing.
 */
#include "living/backgammon/living_checker.h"

#include "core/frame_ticker.h"
#include "core/log.h"
#include "game/snakes_and_ladders/snl_fx_material.h"
#include "living/backgammon/sprite_motion.h"
#include "shared/ui/sg_uniforms.h"

#include <QHash>
#include <QLineF>
#include <QQuickWindow>
#include <QSGMaterialShader>
#include <QSGTexture>
#include <QUrl>
#include <QVector4D>

#include <cmath>
#include <cstring>

namespace {

constexpr double DEG = M_PI / 180.0;
const char *HALO_VERT = ":/qt/qml/Torva/Living/Backgammon/shaders/halo.vert.qsb";

double lerp(double a, double b, double t) { return a + (b - a) * t; }

double smoothstep(double a, double b, double f)
{
    const double u = std::clamp((f - a) / (b - a), 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

QPointF turned(QPointF v, double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {v.x() * c - v.y() * s, v.x() * s + v.y() * c};
}

int sign_of(double v) { return (v > 0) - (v < 0); }

// ---- the halo: the sheet's frame through the halo shader, under the disc

class HaloMaterial : public QSGMaterial
{
public:
    explicit HaloMaterial(const QString &frag) : frag(frag) { setFlag(Blending, true); }

    QSGMaterialType *type() const override
    {
        // One shader program per halo shader file.
        static QHash<QString, QSGMaterialType *> types;
        QSGMaterialType *&t = types[frag];
        if (!t)
            t = new QSGMaterialType;
        return t;
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    int compare(const QSGMaterial *other) const override
    {
        const auto *o = static_cast<const HaloMaterial *>(other);
        if (texture != o->texture)
            return texture < o->texture ? -1 : 1;
        if (tint != o->tint)
            return tint.x() < o->tint.x() ? -1 : 1;
        if (texel != o->texel)
            return texel.z() < o->texel.z() ? -1 : 1;
        return cell == o->cell ? 0 : (cell.x() < o->cell.x() ? -1 : 1);
    }

    QString frag;
    QSGTexture *texture = nullptr;
    QVector4D tint;
    QVector4D cell;
    QVector4D texel;
};

class HaloShader : public QSGMaterialShader
{
public:
    explicit HaloShader(const QString &frag)
    {
        setShaderFileName(VertexStage, QLatin1String(HALO_VERT));
        setShaderFileName(FragmentStage, frag);
    }

    bool updateUniformData(RenderState &state, QSGMaterial *now, QSGMaterial *) override
    {
        QByteArray *buf = state.uniformData();
        write_matrix_and_opacity(state, buf);
        const auto *m = static_cast<HaloMaterial *>(now);
        // std140: tint at 80, cell at 96, texel (with the halo's scale in z) at 112.
        std::memcpy(buf->data() + 80, &m->tint, 16);
        std::memcpy(buf->data() + 96, &m->cell, 16);
        std::memcpy(buf->data() + 112, &m->texel, 16);
        return true;
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *now,
                            QSGMaterial *) override
    {
        if (binding != 1)
            return;
        QSGTexture *t = static_cast<HaloMaterial *>(now)->texture;
        if (t)
            t->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = t;
    }
};

QSGMaterialShader *HaloMaterial::createShader(QSGRendererInterface::RenderMode) const { return new HaloShader(frag); }

} // namespace

// The halo item: a child of the checker drawn under its disc (z -1).
class CheckerHalo : public QQuickItem
{
public:
    explicit CheckerHalo(QQuickItem *parent) : QQuickItem(parent)
    {
        setFlag(ItemHasContents, true);
        setZ(-1);
    }

    // Stores what the next paint needs and asks for one. The nodes are left to updatePaintNode,
    // which Qt runs while the GUI thread is held, so these fields need no lock.
    void set(const QString &tex, const QString &frag, const std::array<QPointF, 4> &quad, const QRectF &cell,
             const QSizeF &sheet, const QColor &tint, double scale, bool shown)
    {
        _scale = scale;
        _tex = tex;
        _frag = frag;
        _quad = quad;
        _cell = cell;
        _sheet = sheet;
        _tint = tint;
        _shown = shown;
        update();
    }
    bool shown() const { return _shown; }

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override
    {
        // The root only lends the window's shared sheet texture (the disc's own).
        auto *root = static_cast<SnlGpu::Root *>(old);
        if (!root)
            root = new SnlGpu::Root(0);
        QSGTexture *tex = _shown && !_tex.isEmpty() ? root->texture(window(), QUrl(_tex)) : nullptr;
        auto *node = static_cast<QSGGeometryNode *>(root->firstChild());
        // A hidden halo or an unusable sheet drops the quad but keeps the root, so a later paint
        // can build the quad again.
        if (!tex || _sheet.isEmpty()) {
            if (node) {
                root->removeChildNode(node);
                delete node;
            }
            return root;
        }
        if (!node) {
            node = new QSGGeometryNode;
            auto *geo = new QSGGeometry(SnlGpu::attributes(), 6);
            geo->setDrawingMode(QSGGeometry::DrawTriangles);
            node->setGeometry(geo);
            node->setFlag(QSGNode::OwnsGeometry);
            node->setMaterial(new HaloMaterial(_frag));
            node->setFlag(QSGNode::OwnsMaterial);
            root->appendChildNode(node);
        }
        auto *m = static_cast<HaloMaterial *>(node->material());
        m->texture = tex;
        m->tint = QVector4D(_tint.redF(), _tint.greenF(), _tint.blueF(), _tint.alphaF());
        m->cell = QVector4D(_cell.left(), _cell.top(), _cell.right(), _cell.bottom());
        m->texel = QVector4D(1.0f / float(_sheet.width()), 1.0f / float(_sheet.height()), float(_scale), 0);
        const std::array<QPointF, 4> uv{_cell.topLeft(), _cell.topRight(), _cell.bottomRight(), _cell.bottomLeft()};
        auto *v = static_cast<SnlGpu::Vertex *>(node->geometry()->vertexData());
        int i = 0;
        // Two triangles, 0-1-2 and 0-2-3, share the diagonal between corners 0 and 2; _quad and uv
        // must list their corners in the same order.
        for (int c : {0, 1, 2, 0, 2, 3})
            v[i++] = SnlGpu::vertex(_quad[size_t(c)], uv[size_t(c)], Qt::white);
        node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
        return root;
    }

private:
    QString _tex, _frag;
    std::array<QPointF, 4> _quad;
    QRectF _cell;
    QSizeF _sheet;
    QColor _tint;
    double _scale = 1;
    bool _shown = false;
};

// ---- slot

CheckerSlot CheckerSlot::lerp(const CheckerSlot &a, const CheckerSlot &b, double t)
{
    if (t >= 1)
        return b;
    return {a.p + (b.p - a.p) * t,      ::lerp(a.d, b.d, t),   ::lerp(a.el, b.el, t),
            ::lerp(a.sh, b.sh, t),      ::lerp(a.up, b.up, t), ::lerp(a.stand, b.stand, t)};
}

// ---- pose

int LivingChecker::frame_of(double el, double stand, double flip)
{
    double a = std::fmod(el + 90 * stand + flip, 180.0);
    // A NaN or infinite input makes fmod give NaN, which lround cannot turn into a usable frame.
    if (!std::isfinite(a))
        return 0;
    if (a < 0)
        a += 180;
    // el 60 lying gives 60 / 5 = frame 12, and standing gives 150 / 5 = 30. An angle of 178 rounds
    // to 36, which the modulo brings back to 0.
    return int(std::lround(a / FRAME_DEG)) % FRAMES;
}

LivingChecker::Pose LivingChecker::pose_of(const CheckerSlot &s, double z, double flip, double spin, double squash,
                                           double lift, bool marked)
{
    Pose o;
    const double r = s.d / 2, k = r / R_PX;
    double a = std::fmod(s.el + 90 * s.stand + flip, 180.0);
    if (a < 0)
        a += 180;
    o.angle = std::isfinite(a) ? a : 0;
    o.frame = frame_of(s.el, s.stand, flip);
    // Height of the disc's centre over the plate point: with d 160, el 60, lying and at rest, 0.5
    // * 80 * 0.21 = 8.4 pixels. A full selection lift of 0.42 adds 33.6.
    o.h = std::cos(s.el * DEG) * r * lerp(THICK / 2, 0.92, s.stand) + s.up + z + lift * r;
    // A squash widens the disc by half the share it takes from its height: 0.16 gives 1.08 wide
    // and 0.84 high. The shear fades out as the disc stands up.
    o.ax = QPointF(k * (1 + squash / 2), 0);
    o.ay = QPointF(k * s.sh * (1 - s.stand), k * (1 - squash));
    o.origin = QPointF(0, -o.h);
    if (spin != 0) {
        o.ax = turned(o.ax, spin);
        o.ay = turned(o.ay, spin);
        o.origin = QPointF(0, -o.h - std::abs(spin) * r / 2);
    }
    o.halo_k = marked ? 1.13 : 1.09;
    o.glow_scale = QPointF(r, 0.9 * r) / 64 * 3.4;
    // Height gained from z and lift, as a share of four radii. With r 80, z 160 and no lift or up,
    // u is 0.5: the shadow slides out to (48.8, 28), shrinks by an eighth and fades to 0.434.
    const double u = r > 0 ? std::clamp((z + lift * r) / (4 * r), 0.0, 1.0) : 0.0;
    o.shadow_at = QPointF(r * (0.16 + 0.9 * u), r * (0.1 + 0.5 * u) - s.up);
    o.shadow_scale = QPointF(r / 64 * 2.75, r / 64 * (s.stand < 0.5 ? 2.15 : 1.1)) * (1 - 0.25 * u);
    o.shadow_alpha = 0.62 * (1 - 0.6 * u);
    return o;
}

// ---- the checker

LivingChecker::LivingChecker(QQuickItem *parent) : BoardSprite(parent)
{
    _glow = new StageSprite(this);
    _glow->setZ(-2);
    _glow->set_additive(true);
    _glow->setVisible(false);
    _halo = new CheckerHalo(this);
}

LivingChecker::~LivingChecker() = default;

void LivingChecker::setup(const QString &k, const QString &tex, const QString &dot, const QString &halo)
{
    kind = k;
    _tex = tex;
    _dot = dot;
    _halo_frag = halo.isEmpty() ? HALO_SHADER : halo;
    make_shadow(dot);
    _glow->set_source(dot);
    if (StageDraw::picture_size(tex).isEmpty())
        Log::warn(QStringLiteral("living checker: the %1 sheet %2 cannot be read; the disc is not drawn").arg(k, tex));
    // make_shadow gives a new shadow z -1, so the layers chosen before setup are applied again now
    // that the shadow exists.
    set_layer(_layer, _shadow_layer);
    _pose();
}

void LivingChecker::ghost(const QColor &tint)
{
    _is_ghost = true;
    _tint = tint;
    lie();
    _pose();
    FrameTicker::Instance()->wake();
}

void LivingChecker::put(const CheckerSlot &s)
{
    // A tween still running would write its own slot on its next step, so it ends first. The layer
    // and the selection lift stay as they are.
    end_motion();
    slot = s;
    z = flip = spin = squash = 0;
    _pose();
}

void LivingChecker::set_layer(int layer, int shadow)
{
    _layer = layer;
    _shadow_layer = shadow;
    setZ(depth_z(layer));
    if (_shadow)
        _shadow->setZ(shadow);
}

// A y of 350 adds 0.035, and the clamp keeps the addition at 0.9999 or less, short of the next
// layer. It depends on slot.p, so _pose sets the z again after the slot has changed.
double LivingChecker::depth_z(int layer) const
{
    // Within a layer the nearer checker (lower on the plate) draws over the farther one,
    // whatever order the board made them in.
    return layer + std::clamp(slot.p.y(), 0.0, 9999.0) * 1e-4;
}

void LivingChecker::rise(int more) { set_layer(air + more, 1); }

void LivingChecker::lie() { set_layer(_is_ghost ? 1 : 0, -1); }

QPointF LivingChecker::center() const { return position() + _pose_now.origin; }

QRectF LivingChecker::hit_rect() const
{
    const QPointF c = center();
    const double w = 1.1 * slot.d, h = 0.99 * slot.d;
    return {c.x() - w / 2, c.y() - h / 2, w, h};
}

void LivingChecker::on_frame(double dt)
{
    clock += dt;
    const double target = selected ? LIFT_SELECTED : 0.0;
    const double was = _lift;
    // Closes a share of the gap that grows with dt, about 0.23 at 60 frames a second; the cap at 1
    // keeps a long frame from overshooting.
    _lift += (target - _lift) * std::min(1.0, 14 * dt);
    const bool marks = selectable || selected || _is_ghost;
    // A mark just taken off is drawn away once.
    if (std::abs(_lift - was) > 0.0002 || marks || _marks_drawn) {
        // The marks pulse with the clock, so while they show, each frame has to redraw and ask for
        // another one.
        _pose();
        FrameTicker::Instance()->wake();
    } else if (_lift != was) {
        _lift = target;
        _pose();
    }
}

// A slot number that is not finite would spread into the item's position and z. The whole slot is
// replaced, not just the bad number, and its zero diameter leaves the disc with no size until a
// new slot comes.
void LivingChecker::_pose()
{
    if (!std::isfinite(slot.p.x()) || !std::isfinite(slot.p.y()) || !std::isfinite(slot.d) || !std::isfinite(slot.el) ||
        !std::isfinite(slot.sh) || !std::isfinite(slot.up) || !std::isfinite(slot.stand)) {
        Log::warn(QStringLiteral("living checker: a placement with a number that is not finite, the resting one taken"));
        slot = CheckerSlot{};
    }
    const bool marked = selectable || selected;
    _marks_drawn = marked || _is_ghost;
    _pose_now = pose_of(slot, z, flip, spin, squash, _lift, marked);
    const Pose &o = _pose_now;
    setPosition(slot.p);
    setZ(depth_z(_layer));

    const double pulse = 0.5 + 0.5 * std::sin(5 * clock);
    const bool halo_on = marked || _is_ghost;
    QColor colour = _is_ghost ? _tint : (selected ? HALO_SELECTED : HALO_SELECTABLE);
    _halo_tint = halo_on ? colour : QColor(0, 0, 0, 0);
    QColor glow = colour;
    glow.setAlphaF(float(std::clamp(0.4 + 0.25 * pulse, 0.0, 1.0)));
    _glow_tint = marked ? glow : QColor(0, 0, 0, 0);
    _disc_alpha = _is_ghost ? 0.42 + 0.22 * pulse : 1.0;

    const QSizeF sheet = StageDraw::picture_size(_tex);
    QList<FxSprite> out;
    std::array<QPointF, 4> quad{}, halo_quad{};
    QRectF cell;
    if (!sheet.isEmpty()) {
        const double cw = sheet.width() / SHEET_COLS, ch = sheet.height() / SHEET_COLS;
        const int col = o.frame % SHEET_COLS, row = o.frame / SHEET_COLS;
        cell = QRectF(double(col) / SHEET_COLS, double(row) / SHEET_COLS, 1.0 / SHEET_COLS, 1.0 / SHEET_COLS);
        // Corners run from top left through top right, the order of the uv list below. The halo
        // shows the same cell on a quad larger by halo_k, and passes that factor on to its shader.
        auto corners = [&](double k) {
            const QPointF x = o.ax * (cw / 2 * k), y = o.ay * (ch / 2 * k);
            return std::array<QPointF, 4>{o.origin - x - y, o.origin + x - y, o.origin + x + y, o.origin - x + y};
        };
        quad = corners(1.0);
        halo_quad = corners(o.halo_k);
        FxSprite disc;
        disc.tex = _tex;
        disc.quad = quad;
        disc.uv = {cell.topLeft(), cell.topRight(), cell.bottomRight(), cell.bottomLeft()};
        if (_is_ghost) {
            disc.r = _tint.redF();
            disc.g = _tint.greenF();
            disc.b = _tint.blueF();
        }
        disc.a = _disc_alpha;
        out << disc;
    }
    set_sprites(std::move(out));
    if (_halo)
        _halo->set(_tex, _halo_frag, halo_quad, cell, sheet, _halo_tint, o.halo_k, halo_on && !sheet.isEmpty());
    if (_glow) {
        _glow->setVisible(marked);
        _glow->setPosition(o.origin);
        _glow->set_stretch(o.glow_scale);
        _glow->set_color(glow);
    }
    // The shadow is a sibling, so it takes plate coordinates, while the glow and halo are children
    // and are placed from the item's own origin.
    place_shadow(slot.p + o.shadow_at, o.shadow_scale, o.shadow_alpha, !_is_ghost);
}

// ---- movements

void LivingChecker::end_motion() { _motion.end(); }

void LivingChecker::start_motion()
{
    _motion.end();
    // pose_of adds lift * r, and r is d / 2, so moving that product into z leaves the disc where
    // it is: lift 0.42 at d 160 becomes 33.6 pixels, which the movement then fades out.
    z += _lift * slot.d / 2;
    _lift = 0;
}

// Runs on _motion like a movement, so the next movement cuts it short. hop_to and stand_to start
// it and return without waiting for it.
void LivingChecker::land(double from)
{
    squash = from;
    _motion.run(0.16, [this, from](double f) {
        squash = from * (1 - f);
        _pose();
    });
}

// The start slot and height are read after start_motion, so a movement that cuts another short
// carries on from the present place. The arc peaks at h for f = 0.5; at f = 0.25 it is 0.75 h.
Tween *LivingChecker::move(const CheckerSlot &to, double h, double dur,
                          std::function<void(double, const CheckerSlot &)> extra)
{
    start_motion();
    const CheckerSlot from = slot;
    const double z0 = z;
    return _motion.run(dur, [this, from, to, z0, h, extra = std::move(extra)](double f) {
        slot = CheckerSlot::lerp(from, to, f);
        z = z0 * (1 - f) + 4 * h * f * (1 - f);
        // Comes after the blend and before the redraw, so a movement can replace a blended field,
        // as stand_to does with slot.stand.
        if (extra)
            extra(f, from);
        _pose();
    });
}

// The tilt swings to 16 degrees a quarter of the way, to -16 at three quarters, and is 0 at both
// ends. The target is taken by value because the coroutine reads it again after it has been
// suspended.
QCoro::Task<bool> LivingChecker::hop_to(CheckerSlot to, double h, double dur, bool on_top)
{
    Tween *t = move(to, h, dur, [this](double f, const CheckerSlot &) { flip = 16 * std::sin(2 * M_PI * f); });
    rise();
    // On false a newer movement or put may own the fields, or the checker may be gone, so no
    // member is touched on this way out.
    if (!co_await _motion.wait(t))
        co_return false;
    slot = to;
    z = 0;
    flip = 0;
    if (!on_top)
        lie();
    land(0.16);
    _pose();
    co_return true;
}

QCoro::Task<bool> LivingChecker::knocked_to(CheckerSlot to, double h, double dur, LivingChecker *by)
{
    const int s = sign_of(to.p.x() - slot.p.x());
    QPointer<LivingChecker> hitter(by);
    Tween *t = move(to, h, dur, [this, s, hitter](double f, const CheckerSlot &) {
        // Two full turns bring back the starting view, so resetting flip to 0 at the end makes no
        // jump.
        flip = 720 * f;
        spin = s * 0.9 * std::sin(M_PI * f);
        // center() reads the last pose, so this step's pose has to be made before the distance is
        // measured.
        _pose();
        // Out from under the hitter: over it from here on.
        if (_layer < air && hitter && QLineF(center(), hitter->center()).length() > 0.95 * slot.d) {
            rise();
            hitter->lie();
        }
    });
    // Starts one layer below air, which lets the _layer test above hold. Once the checkers are
    // 0.95 of a diameter apart, rise() lifts this one to air and the test fails from then on, so
    // the swap happens once.
    rise(-1);
    if (!co_await _motion.wait(t))
        co_return false;
    slot = to;
    z = 0;
    flip = 0;
    spin = 0;
    lie();
    // The two may never have been far enough apart for the swap, so the hitter is laid down here
    // as well.
    if (hitter)
        hitter->lie();
    _motion.run(0.5, [this](double f) {
        flip = 15 * (1 - f) * std::sin(26 * f);
        spin = 0.07 * (1 - f) * std::cos(26 * f);
        _pose();
    });
    _pose();
    co_return true;
}

QCoro::Task<bool> LivingChecker::stand_to(CheckerSlot to, double h, double dur)
{
    Tween *t = move(to, h, dur, [this, to](double f, const CheckerSlot &from) {
        // Keeps the starting stand for the first 35 percent, is half way at f = 0.65 and complete
        // from 0.95, in place of the linear blend.
        slot.stand = lerp(from.stand, to.stand, smoothstep(0.35, 0.95, f));
    });
    rise();
    if (!co_await _motion.wait(t))
        co_return false;
    slot = to;
    z = 0;
    lie();
    land(0.1);
    _pose();
    co_return true;
}

// Neither rises nor lies, so the layer stays as it was. Nothing waits for the tween: its step at f
// = 1 already sets the exact target and z 0.
void LivingChecker::slide_to(CheckerSlot to, double dur) { move(to, 0, dur); }
