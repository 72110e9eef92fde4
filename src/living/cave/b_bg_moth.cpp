/*
 * Moves one moth through four states: it circles in FLY, heads for a landing point in APPROACH,
 * sits in REST, and bolts in FLEE when a tap or a passing bat comes close. step() steers a
 * velocity, adds it to _offset, holds the result in box() and picks a wing pose; updatePaintNode()
 * then draws one quad tinted by drawn_colour(). _offset is measured from the item's own origin,
 * while taps, bats and the band are in the parent's coordinates, so each crossing between them has
 * to allow for position(). _left is the time remaining in the current state, and calm scales all
 * of its time.
 */
#include "living/cave/b_bg_moth.h"

#include "core/frame_ticker.h"
#include "core/log.h"
#include "living/cave/b_background.h"
#include "living/cave/b_bg_bats.h"
#include "living/cave/cave_gpu.h"
#include "living/cave/cave_values.h"

#include <QQuickWindow>
#include <QUrl>
#include <QtMath>

namespace {

const char *state_name(BBgMoth::State s)
{
    switch (s) {
    case BBgMoth::FLY:
        return "FLY";
    case BBgMoth::APPROACH:
        return "APPROACH";
    case BBgMoth::REST:
        return "REST";
    case BBgMoth::FLEE:
        return "FLEE";
    }
    return "FLY";
}

// A vector of almost no length has no direction, so the fallback is returned instead of dividing
// by zero.
QPointF unit(QPointF v, QPointF fallback = QPointF(1, 0))
{
    const double l = std::hypot(v.x(), v.y());
    return l > 1e-9 ? v / l : fallback;
}

double length(QPointF v) { return std::hypot(v.x(), v.y()); }

} // namespace

BBgMoth::BBgMoth(QQuickItem *parent) : QQuickItem(parent), _rng(QRandomGenerator::global()->generate())
{
    setFlag(ItemHasContents, true);
    _offset = _loop_center + QPointF(_loop_radii.x(), 0);
    _left = rnd(_fly_time.x(), _fly_time.y());
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

BBgMoth::~BBgMoth()
{
    FrameTicker::Instance()->remove(_tick_id);
}

void BBgMoth::componentComplete()
{
    QQuickItem::componentComplete();
    // The loop may have been given: start on it.
    _offset = _loop_center + QPointF(_loop_radii.x(), 0);
    _left = rnd(_fly_time.x(), _fly_time.y());
    FrameTicker::Instance()->wake();
}

void BBgMoth::set_sheet(const QString &s)
{
    if (s == _sheet)
        return;
    _sheet = s;
    emit settings_changed();
    update();
}

QVariantList BBgMoth::land_points_list() const
{
    return CaveValues::variants(_land);
}

void BBgMoth::set_land_points(const QVariantList &list)
{
    _land = CaveValues::points(list);
    emit settings_changed();
}

void BBgMoth::set_calm(double v)
{
    if (v == _calm || !std::isfinite(v))
        return;
    // A calm of 0 stops the moth's clock, since step() multiplies its time by this; negative
    // values count as 0.
    _calm = std::max(0.0, v);
    emit settings_changed();
}

void BBgMoth::find_host()
{
    // Set even when no backdrop turns up, so the search runs only once and screen() goes on using
    // the window's content item.
    _found = true;
    for (QQuickItem *p = parentItem(); p; p = p->parentItem())
        if (auto *b = qobject_cast<BBackground *>(p)) {
            _host = b;
            connect(b, &BBackground::tapped, this, &BBgMoth::on_tapped);
            break;
        }
}

void BBgMoth::on_tapped(QPointF source_point, bool water)
{
    if (water || length(source_point - moth_point()) >= _flee_radius)
        return;
    startle(source_point);
}

void BBgMoth::enter(State s, double left)
{
    _state = s;
    _left = left;
    if (_debug_log) {
        const QPointF p = moth_point();
        Log::info(QString::asprintf("moth %.2f %s at (%d, %d)", _t, state_name(s), int(std::lround(p.x())), int(std::lround(p.y()))));
    }
}

void BBgMoth::startle(QPointF from)
{
    // A moth already fleeing is left alone, so repeated taps neither extend the flight nor speed
    // it up again.
    if (_state == FLEE || !CaveValues::finite(from))
        return;
    // Subtracting position() brings the source into the moth's own coordinates. With the source 30
    // units to its left, the moth leaves to the right at 2.6 times its speed, with a lift of 40
    // upward.
    const QPointF away = unit(_offset - (from - position()));
    _vel = away * _speed * 2.6 + QPointF(0, -40);
    enter(FLEE, rnd(1.2, 2.0));
    FrameTicker::Instance()->wake();
}

// Sets a state directly, without the log line of enter(). APPROACH takes the first landing point
// rather than a random one, so the outcome can be repeated.
void BBgMoth::force(State s, double left, QPointF offset)
{
    _state = s;
    _left = left;
    _offset = offset;
    _vel = QPointF();
    if (s == APPROACH && !_land.isEmpty())
        _landing = _land.first();
}

QQuickItem *BBgMoth::screen() const
{
    if (_host)
        return _host;
    return window() ? window()->contentItem() : nullptr;
}

double BBgMoth::local_per_px() const
{
    QQuickItem *s = screen();
    if (!s)
        return 1.0;
    const double k = mapToItem(s, QPointF(1, 0)).x() - mapToItem(s, QPointF(0, 0)).x();
    return 1.0 / std::max(std::abs(k), 0.01);
}

// Cuts the band with the screen's gap on its side, working in the parent's coordinates. If less
// than 20 units would remain, the whole band is used instead. The result is shifted to be relative
// to the item: a band starting at 293 with the item at x 300 starts at -7.
QRectF BBgMoth::box() const
{
    QRectF r = _band;
    QQuickItem *s = screen();
    QQuickItem *parent = parentItem();
    if (s && parent) {
        const QRectF area(0, 0, s->width(), s->height());
        const double column_left = area.left() + (area.width() - _board_px) / 2;
        const double centre_x = parent->mapToItem(s, _band.center()).x();
        double g0, g1;
        if (centre_x < area.center().x()) {
            g0 = area.left() + _card_inner_x + _edge_margin;
            g1 = column_left - _edge_margin;
        } else {
            g0 = column_left + _board_px + _edge_margin;
            g1 = area.right() - _card_inner_x - _edge_margin;
        }
        double l0 = parent->mapFromItem(s, QPointF(g0, 0)).x(), l1 = parent->mapFromItem(s, QPointF(g1, 0)).x();
        if (l0 > l1)
            std::swap(l0, l1);
        const double lo = std::max(_band.left(), l0), hi = std::min(_band.right(), l1);
        if (hi - lo >= 20)
            r = QRectF(lo, _band.top(), hi - lo, _band.height());
    }
    return r.translated(-position());
}

void BBgMoth::frame(double dt)
{
    if (!isVisible() || !window())
        return;
    if (!_found)
        find_host();
    // A visible moth asks for its next frame after each step, so it keeps itself running; a hidden
    // one returns above without asking.
    step(dt);
    if (_pace > 0)
        FrameTicker::Instance()->wake_in(_pace);
    else
        FrameTicker::Instance()->wake();
}

void BBgMoth::step(double real_dt)
{
    const double dt = std::clamp(std::isfinite(real_dt) ? real_dt : 0.0, 0.0, MAX_STEP) * _calm;
    _t += dt;
    _left -= dt;
    const QRectF b = box();
    // Passing bats chase it off its loop (not off the lamp).
    if (_state != REST && parentItem()) {
        // Only flocks under the same parent are looked at. Bats must come closer than a tap,
        // within 0.7 of the flee radius, and the first one near enough ends the search.
        for (QQuickItem *sib : parentItem()->childItems()) {
            auto *flock = qobject_cast<BBgBats *>(sib);
            if (!flock || !flock->is_flying())
                continue;
            bool startled = false;
            for (const QPointF &p : flock->bat_points()) {
                const QPointF at = flock->mapToItem(parentItem(), p);
                if (length(at - moth_point()) < 0.7 * _flee_radius) {
                    startle(at);
                    startled = true;
                    break;
                }
            }
            if (startled)
                break;
        }
    }
    if (_state == FLY || _state == FLEE) {
        const bool fleeing = _state == FLEE;
        _angle += _ang_speed * dt;
        // Chances are multiplied by dt, so they mean events per second at any frame rate. When
        // this one hits, 30 % of the time the moth turns round at the same speed; otherwise it
        // keeps its direction and gets a new speed.
        if (_rng.generateDouble() < 0.35 * dt) {
            const double sign = _ang_speed < 0 ? -1 : 1;
            _ang_speed = _rng.generateDouble() < 0.3 ? -_ang_speed : sign * rnd(2, 5);
        }
        if (_t >= _next_jitter) {
            _jitter = QPointF(rnd(-10, 10), rnd(-8, 8));
            _next_jitter = _t + rnd(0.12, 0.3);
        }
        // The loop swells and shrinks between half and full size, and is 1.6 times wider while
        // fleeing.
        const QPointF r = QPointF(_loop_radii.x(), _loop_radii.y()) * (0.75 + 0.25 * std::sin(0.7 * _t)) * (fleeing ? 1.6 : 1.0);
        QPointF aim = _loop_center + QPointF(r.x() * std::cos(_angle), r.y() * std::sin(_angle)) + _jitter;
        // About once in two seconds, for a single step, the moth darts at a spot near its origin
        // instead of following the loop.
        if (!fleeing && _rng.generateDouble() < 0.5 * dt)
            aim = QPointF(rnd(-8, 8), rnd(-20, 10));
        // The velocity that would close the gap in 0.06 s, with the gap capped first so it never
        // exceeds _speed. At a speed of 100, a gap of 3 asks for 50 and a gap of 20 for 100.
        const QPointF want = CaveValues::limit(aim - _offset, _speed * 0.06) / 0.06;
        // Steering is weaker while fleeing, so the burst given by startle() fades slowly.
        _vel += (want - _vel) * std::clamp(fleeing ? dt * 2 : dt * 7, 0.0, 1.0);
        if (_t >= _next_kick) {
            const double a = rnd(0, 2 * M_PI);
            _vel += QPointF(std::cos(a), std::sin(a)) * rnd(35, 95);
            _next_kick = _t + rnd(0.15, 0.45);
        }
        _offset += _vel * dt;
        if (fleeing && _left <= 0) {
            enter(FLY, rnd(_fly_time.x(), _fly_time.y()));
        } else if (!fleeing && _left <= 0 && !_land.isEmpty()) {
            // With no landing points this branch is never taken, and the moth goes on circling
            // with _left below zero.
            _landing = _land.at(int(_rng.bounded(quint32(_land.size()))));
            enter(APPROACH, 4.0);
        }
    } else if (_state == APPROACH) {
        const QPointF to = _landing - _offset;
        const double d = length(to);
        // Slows down with distance: 5 units away it asks for at most 4 * 5 + 12 = 32. The constant
        // 12 keeps it from creeping at the end, and the random wobble shrinks to nothing at the
        // landing point.
        const QPointF want = unit(to, QPointF()) * std::min(_speed, 4 * d + 12) + QPointF(rnd(-1, 1), rnd(-1, 1)) * std::min(d, 30.0) * 3;
        _vel += (want - _vel) * std::clamp(6 * dt, 0.0, 1.0);
        _offset += _vel * dt;
        // Out of time and more than 3 units away, it gives up and circles for a few seconds.
        // Closer than that, or within 1.5 units at any time, it is put exactly on the point.
        if (_left <= 0 && d > 3) {
            enter(FLY, rnd(2, 5));
        } else if (d < 1.5 || _left <= 0) {
            _offset = _landing;
            _vel = QPointF();
            enter(REST, rnd(_rest_time.x(), _rest_time.y()));
        }
    } else if (_state == REST) {
        if (_rng.generateDouble() < 0.5 * dt)
            _shiver = rnd(0.2, 0.45);
        _shiver = std::max(0.0, _shiver - dt);
        if (_left <= 0) {
            _vel = QPointF(rnd(-30, 60), -70);
            enter(FLY, rnd(_fly_time.x(), _fly_time.y()));
        }
    }
    // Held inside its box: a wall it runs into sends it back, slower.
    const double half = _wingspan * local_per_px() / 2;
    // The upper bound is never below the lower, so a box narrower than the wings pins the moth at
    // one x.
    const double x0 = b.left() + half, x1 = std::max(b.left() + half, b.right() - half);
    const QPointF clamped(std::clamp(_offset.x(), x0, x1), std::clamp(_offset.y(), b.top(), std::max(b.top(), b.bottom())));
    const QPointF away = _offset - clamped;
    if (away != QPointF(0, 0)) {
        _offset = clamped;
        // Turned back only if it is still heading outward; otherwise the bounce would drive it
        // into the wall again. At the right wall a velocity of (50, 10) becomes (-30, 6).
        if (_vel.x() * away.x() + _vel.y() * away.y() > 0) {
            const QPointF n = unit(QPointF(away.x() > 0 ? 1 : (away.x() < 0 ? -1 : 0), away.y() > 0 ? 1 : (away.y() < 0 ? -1 : 0)));
            _vel = (_vel - 2 * (_vel.x() * n.x() + _vel.y() * n.y()) * n) * 0.6;
        }
        ++_pinned;
    }
    ++_frames_total;
    if (_state == REST) {
        _pose = _shiver > 0 ? (int(std::floor(18 * _t)) % 2 == 0 ? 2 : 1) : 1;
    } else if (_t >= _next_pose) {
        // Adding 1 to 3 modulo 4 always changes the pose: from 1 it goes to 2, 3 or 0.
        _pose = (_pose + 1 + int(_rng.bounded(3u))) % 4;
        _next_pose = _t + rnd(0.03, 0.06);
    }
    update();
}

QColor BBgMoth::drawn_colour() const
{
    const double d = length(_offset);
    // Full light within 12 units of the origin, then fading over _light_reach. Squaring makes it
    // drop faster, so halfway out a quarter is left.
    double lit = std::clamp(1 - (d - 12) / _light_reach, 0.0, 1.0);
    lit *= lit;
    double behind = 0;
    const QRectF g = _glass.adjusted(-1, -1, 1, 1);
    if (g.contains(_offset)) {
        // Measures how deep the moth is inside the glass, so the change to the dark colour is
        // gradual: 2 units in from the nearest edge gives 0.5.
        const double edge = std::min({_offset.x() - g.left(), g.right() - _offset.x(), _offset.y() - g.top(), g.bottom() - _offset.y()});
        behind = std::clamp(edge / 4, 0.0, 1.0);
    }
    const double flicker = _pose == 2 ? 1.0 : (_pose == 0 ? 0.62 : 0.8);
    const double a = std::clamp(lit * flicker * 1.15, 0.0, 1.0);
    auto mix = [behind](double x, double y) { return x + (y - x) * behind; };
    // Alpha is blended too, so fully behind the glass the moth has the dark colour's own alpha,
    // whatever the light.
    return QColor::fromRgbF(float(mix(_light_color.redF(), _dark_color.redF())), float(mix(_light_color.greenF(), _dark_color.greenF())),
                            float(mix(_light_color.blueF(), _dark_color.blueF())), float(mix(a, _dark_color.alphaF())));
}

QSGNode *BBgMoth::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = static_cast<SnlGpu::Root *>(old);
    if (!root)
        root = new SnlGpu::Root(1);
    QSGTexture *t = _sheet.isEmpty() ? nullptr : root->texture(window(), QUrl(_sheet));
    SnlGpu::Vertices v;
    const QColor c = drawn_colour();
    if (t && c.alphaF() > 0.01) {
        const double size = _wingspan * local_per_px() / 0.82;
        // Leans with sideways speed, 80 units per second giving 0.2, and sits upright at rest. The
        // sheet holds four poses side by side, each a quarter of its width.
        const double rot = _state == REST ? 0.0 : std::clamp(_vel.x() / 400, -0.5, 0.5);
        CaveGpu::quad(v, _offset, QSizeF(size, size), rot, QRectF(_pose * 0.25, 0, 0.25, 1), c);
    }
    root->set_batch(0, t, v, SnlFxMaterial::Mix);
    return root;
}
