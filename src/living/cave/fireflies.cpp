/*
 * Simulates a swarm of glowing dots that wander about their home rectangles and draws them as one
 * batch of quads. The frame ticker calls frame, which moves the flies in step and then asks for
 * the next frame; step asks for the repaint that updatePaintNode answers. Scatter, attract and
 * gust just leave a push, a target or a wind behind for later steps to use up. The flies are made
 * once, from the settings in force at that moment.
 */
#include "living/cave/fireflies.h"

#include "core/frame_ticker.h"
#include "living/cave/cave_gpu.h"
#include "living/cave/cave_values.h"

#include <QUrl>
#include <QtMath>

using CaveValues::finite;
using CaveValues::smoothstep;

namespace {

// However hard a fly is pushed, it stays this near its home.
constexpr double LEASH = 600;

} // namespace

Fireflies::Fireflies(QQuickItem *parent) : QQuickItem(parent), _rng(QRandomGenerator::global()->generate())
{
    setFlag(ItemHasContents, true);
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

// The ticker holds a callback that captures this, so it must be taken out before the object goes.
Fireflies::~Fireflies()
{
    FrameTicker::Instance()->remove(_tick_id);
}

// The flies wait until here because QML has set the item's initial properties by now, and make
// reads them just once.
void Fireflies::componentComplete()
{
    QQuickItem::componentComplete();
    make();
    FrameTicker::Instance()->wake();
}

void Fireflies::set_dot(const QString &s)
{
    if (s == _dot)
        return;
    _dot = s;
    emit settings_changed();
    update();
}

QVariantList Fireflies::homes_list() const
{
    return CaveValues::variants(_homes);
}

// Entries that are not rectangles are gone before the comparison, so a list differing only in
// those changes nothing.
void Fireflies::set_homes(const QVariantList &list)
{
    set_homes(CaveValues::rects(list));
}

void Fireflies::set_homes(const QList<QRectF> &list)
{
    if (list == _homes)
        return;
    _homes = list;
    emit settings_changed();
}

void Fireflies::set_per_home(int n)
{
    n = std::max(0, n);
    if (n == _per_home)
        return;
    _per_home = n;
    emit settings_changed();
}

void Fireflies::set_color(const QColor &c)
{
    if (c == _color)
        return;
    _color = c;
    emit settings_changed();
}

void Fireflies::set_radius_px(QPointF r)
{
    if (r == _radius)
        return;
    _radius = r;
    emit settings_changed();
}

void Fireflies::set_speed(QPointF s)
{
    if (s == _speed)
        return;
    _speed = s;
    emit settings_changed();
}

// A NaN let in here would spread through the velocity into the position of each fly and stay
// there.
void Fireflies::set_drift(QPointF d)
{
    if (d == _drift || !finite(d))
        return;
    _drift = d;
    emit settings_changed();
}

void Fireflies::set_blink(double v)
{
    if (v == _blink)
        return;
    _blink = std::clamp(v, 0.0, 1.0);
    emit settings_changed();
}

void Fireflies::set_alpha(double v)
{
    if (v == _alpha)
        return;
    _alpha = std::clamp(v, 0.0, 1.0);
    emit settings_changed();
}

void Fireflies::set_additive(bool on)
{
    if (on == _additive)
        return;
    _additive = on;
    emit settings_changed();
    update();
}

// Scales the time step: 0.5 runs the swarm at half speed and 0 freezes it. Below zero, time would
// run backwards.
void Fireflies::set_calm(double v)
{
    if (v == _calm || !std::isfinite(v))
        return;
    _calm = std::max(0.0, v);
    emit settings_changed();
}

void Fireflies::set_group(const QString &g)
{
    if (g == _group)
        return;
    _group = g;
    emit settings_changed();
}

// Safe to call repeatedly: the flag is set on the first call, even if there are no homes, and
// later calls return at once. Homes, count, speed and radius changed afterwards do not touch the
// flies already made.
void Fireflies::make()
{
    if (_made)
        return;
    _made = true;
    for (const QRectF &home : std::as_const(_homes))
        for (int i = 0; i < _per_home; ++i) {
            Fly f;
            f.home = home;
            f.pos = QPointF(rnd(home.left(), home.right()), rnd(home.top(), home.bottom()));
            f.phase = rnd(0, 100);
            f.speed = rnd(_speed.x(), _speed.y());
            f.radius = rnd(_radius.x(), _radius.y());
            _flies << f;
        }
    update();
}

// Pushes add up over repeated calls and fade in step.
void Fireflies::scatter(QPointF from, double strength)
{
    if (!finite(from) || !std::isfinite(strength))
        return;
    for (Fly &f : _flies) {
        const QPointF d = f.pos - from;
        // The floor of 60 avoids a division by zero and softens the push close to the source. At
        // distance 600 a strength of 100 gives 100 * 1.5 = 150; at 30 it gives 0.5 * 1.6 * 100 =
        // 80.
        const double l = std::max(std::hypot(d.x(), d.y()), 60.0);
        f.kick += d / l * strength * std::clamp(900.0 / l, 0.3, 1.6);
    }
    FrameTicker::Instance()->wake();
}

// A new call replaces the earlier target, and zero or negative seconds end the pull.
void Fireflies::attract(QPointF p, double seconds)
{
    if (!finite(p) || !std::isfinite(seconds))
        return;
    _attract = p;
    _attract_left = std::max(0.0, seconds);
    FrameTicker::Instance()->wake();
}

void Fireflies::gust(QPointF dir, double seconds)
{
    if (!finite(dir) || !std::isfinite(seconds))
        return;
    _gust = dir;
    _gust_left = std::max(0.0, seconds);
    FrameTicker::Instance()->wake();
}

// Follows half a sine over the last four seconds: nothing with 4 left, full strength with 2, about
// 0.71 with 1, and back to nothing at the end, so the wind dies away without a jerk.
QPointF Fireflies::gust_velocity() const
{
    if (_gust_left <= 0)
        return {};
    return _gust * std::sin(M_PI * std::clamp(_gust_left / 4.0, 0.0, 1.0));
}

// Hidden, without a window or without flies, it returns before asking for another frame, so an
// idle swarm does not keep the ticker running.
void Fireflies::frame(double dt)
{
    if (!isVisible() || !window())
        return;
    make();
    if (_flies.isEmpty())
        return;
    step(dt);
    if (_pace > 0)
        FrameTicker::Instance()->wake_in(_pace);
    else
        FrameTicker::Instance()->wake();
}

void Fireflies::step(double real_dt)
{
    make();
    // The cap keeps a long stall from throwing the flies far in one step. The gust and attract
    // timers run on this scaled time too.
    const double dt = std::clamp(std::isfinite(real_dt) ? real_dt : 0.0, 0.0, MAX_STEP) * _calm;
    _t += dt;
    _gust_left = std::max(0.0, _gust_left - dt);
    _attract_left = std::max(0.0, _attract_left - dt);
    const QPointF g = gust_velocity();
    const bool rising = _drift != QPointF(0, 0);
    for (Fly &f : _flies) {
        const double v0 = f.speed, ph = f.phase;
        // Two slow sines of different rates, shifted by the fly's phase, give a heading that turns
        // smoothly with no random number per step. It can swing 4.5 radians either way, enough to
        // reach any direction.
        const double a = 1.9 * std::sin(0.31 * _t + ph) + 2.6 * std::sin(0.17 * _t + 1.7 * ph);
        QPointF want = QPointF(std::cos(a), std::sin(a)) * v0 + _drift;
        // Pulled back as a fly nears the edge of its home.
        const QPointF centre = f.home.center();
        // The minimum keeps a home without width or height from causing a division by zero.
        const double hx = std::max(f.home.width() / 2, 1e-6), hy = std::max(f.home.height() / 2, 1e-6);
        // Offsets are in half-sizes of the home: 0 is the centre and 1 or -1 an edge. The pull
        // starts at 0.85 and reaches 1.35 times v0 at the edge, more than the wander itself, so
        // the fly turns back.
        const double ox = (f.pos.x() - centre.x()) / hx, oy = (f.pos.y() - centre.y()) / hy;
        if (std::abs(ox) > 0.85)
            want.rx() -= (ox > 0 ? 1 : -1) * v0 * 1.5 * (std::abs(ox) - 0.85) * 6;
        if (std::abs(oy) > 0.85)
            want.ry() -= (oy > 0 ? 1 : -1) * v0 * 1.5 * (std::abs(oy) - 0.85) * 6;
        if (_attract_left > 0) {
            // Each fly aims up to 46 to either side of the point on each axis, so they hover
            // around it and do not pile up on one spot.
            const QPointF to = _attract + QPointF(std::sin(3 * ph), std::cos(2 * ph)) * 46 - f.pos;
            // Fades to nothing at 520 away and over the last second: at distance 260 with half a
            // second left, the blend is 0.5 * 0.5 = 0.25.
            const double reach = std::clamp(1 - std::hypot(to.x(), to.y()) / 520, 0.0, 1.0);
            const QPointF target = CaveValues::limit(to, 2.4 * v0);
            want += (target - want) * (reach * std::clamp(_attract_left, 0.0, 1.0));
        }
        // Velocity eases towards the wanted one, 9% of the gap for a dt of 0.1. The clamp stops a
        // large step from overshooting.
        f.vel += (want - f.vel) * std::clamp(0.9 * dt, 0.0, 1.0);
        // Kick and gust are added to the position step and kept out of vel, so the steering does
        // not work against them. The wind takes hold of a fly at 0.2 to 1 of its strength,
        // depending on its phase.
        f.pos += (f.vel + f.kick + g * (0.6 + 0.4 * std::sin(ph))) * dt;
        f.kick -= f.kick * std::clamp(1.6 * dt, 0.0, 1.0);
        // Just a swarm with a drift restarts this way; the margin of 40 lets a fly pass well
        // beyond the edge before it jumps.
        if (rising && !f.home.adjusted(-40, -40, 40, 40).contains(f.pos)) {
            // A mote that rose out of its home starts again at the edge it rises from.
            const double x = rnd(f.home.left(), f.home.right());
            f.pos = QPointF(x, _drift.y() < 0 ? f.home.bottom() : f.home.top());
        }
        const QRectF leash = f.home.adjusted(-LEASH, -LEASH, LEASH, LEASH);
        f.pos = QPointF(std::clamp(f.pos.x(), leash.left(), leash.right()), std::clamp(f.pos.y(), leash.top(), leash.bottom()));
    }
    update();
}

// With _blink at 0.6 the first part swings between 0.4 and 1. The fraction of the phase sets the
// rate, from 1.3 to 2.3, so flies drift out of time with each other.
double Fireflies::brightness(const Fly &f) const
{
    const double ph = f.phase;
    double b = 1 - _blink + _blink * (0.5 + 0.5 * std::sin(_t * (1.3 + (ph - std::floor(ph))) + ph));
    // A slower dimming on top, down to 0.65; it stays at full for about two thirds of its cycle,
    // while its sine is above -0.5.
    b *= 0.65 + 0.35 * smoothstep(0, 0.25, 0.5 + 0.5 * std::sin(0.09 * _t + ph));
    return b;
}

QSGNode *Fireflies::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = static_cast<SnlGpu::Root *>(old);
    if (!root)
        root = new SnlGpu::Root(1);
    QSGTexture *t = _dot.isEmpty() ? nullptr : root->texture(window(), QUrl(_dot));
    SnlGpu::Vertices v;
    if (t) {
        // Six vertices per fly, for the two triangles of its quad.
        v.reserve(_flies.size() * 6);
        for (const Fly &f : std::as_const(_flies)) {
            QColor c = _color;
            // The alpha of _color itself is replaced here, so _alpha and the blinking alone decide
            // how opaque a fly is.
            c.setAlphaF(float(std::clamp(_alpha * brightness(f), 0.0, 1.0)));
            CaveGpu::quad(v, f.pos, QSizeF(2 * f.radius, 2 * f.radius), 0, QRectF(0, 0, 1, 1), c);
        }
    }
    root->set_batch(0, t, v, _additive ? SnlFxMaterial::Additive : SnlFxMaterial::Mix);
    return root;
}
