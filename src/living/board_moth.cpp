/*
 * Steers a moth along a looping path and draws it as one tinted sprite. The ticker callback runs
 * step() only while the item is visible in a window, and asks for the next frame from there.
 * step() either counts down a rest or pulls the velocity toward an aim, then draw() builds the
 * sprite. _glass_left is the time until it seeks the glass, and arriving there starts _rest.
 */
#include "living/board_moth.h"

#include "core/frame_ticker.h"

#include <cmath>

namespace {

double length(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

} // namespace

BoardMoth::BoardMoth(QQuickItem *parent) : SpriteItem(parent), _rng(QRandomGenerator::global()->generate())
{
    restart();
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) {
        if (!window() || !isVisible())
            return;
        step(dt);
        FrameTicker::Instance()->wake();
    });
    FrameTicker::Instance()->wake();
}

BoardMoth::~BoardMoth()
{
    if (_tick_id)
        FrameTicker::Instance()->remove(_tick_id);
}

void BoardMoth::restart()
{
    _pos = QPointF(80, -40);
    _vel = QPointF();
    _angle = rnd(0, 2 * M_PI);
    _ang_speed = 2.6;
    _rest = 0;
    _glass_left = rnd(5, 11);
    _pose = 0;
    _pose_left = 0;
}

void BoardMoth::set_seed(quint32 s)
{
    _rng.seed(s);
    restart();
}

void BoardMoth::startle()
{
    _rest = 0;
    _glass_left = rnd(7, 13);
    const double a = rnd(-2.6, -0.5);
    // y grows downward, so an angle between -2.6 and -0.5 radians points up, at 420 px per second.
    _vel = QPointF(std::cos(a), std::sin(a)) * 420;
    _ang_speed = std::copysign(5.5, _ang_speed);
    emit startled();
}

void BoardMoth::step(double dt)
{
    _glass_left -= dt;
    _pose_left -= dt;
    if (_rest > 0) {
        _rest -= dt;
        const double r = std::max(_rest, 0.0);
        // A short shiver every 1.7 s.
        _pose = std::fmod(r, 1.7) > 0.25 ? 1 : 1 + int(std::floor(20 * r)) % 2;
        if (_rest <= 0)
            _glass_left = rnd(6, 13);
    } else {
        _angle += _ang_speed * dt;
        if (_rng.generateDouble() < 0.4 * dt)
            _ang_speed = rnd(1.8, 4.2) * (_rng.generateDouble() < 0.65 ? 1 : -1);
        QPointF aim = QPointF(loop_radii.x() * std::cos(_angle), loop_radii.y() * std::sin(1.3 * _angle));
        aim += QPointF(rnd(-22, 22), rnd(-18, 18));
        const bool seeking = _glass_left <= 0;
        if (seeking)
            aim = rest_point();
        // The wanted velocity is four times the distance to the aim; the factor stops at 1, so a
        // long frame cannot overshoot it.
        _vel += ((aim - _pos) * 4 - _vel) * std::min(1.0, 5 * dt);
        _pos += _vel * dt;
        if (seeking && length(aim - _pos) < 14)
            _rest = rnd(2, 5);
        if (_pose_left <= 0) {
            // Adding 1 to 3 modulo 4 never repeats the pose: from 2 it goes to 3, 0 or 1.
            _pose = (_pose + 1 + int(_rng.bounded(3))) % 4;
            _pose_left = rnd(0.03, 0.06);
        }
    }
    draw();
}

QColor BoardMoth::colour_at(QPointF p) const
{
    if (std::abs(p.x()) < glass.width() && std::abs(p.y()) < glass.height())
        return QColor::fromRgbF(0.16f, 0.08f, 0.03f, 0.9f);
    // With the default radii the divisor is 171 px: full light up to about 43 px, then falling to
    // the floor of 0.15 near 188 px.
    const double lit = std::clamp(1.25 - length(p) / (1.9 * loop_radii.x()), 0.15, 1.0);
    return QColor::fromRgbF(1.0f, 0.86f, 0.6f, float(lit));
}

void BoardMoth::draw()
{
    const double rot = std::clamp(_vel.x() / 500, -0.5, 0.5);
    const double h = size / 2, cs = std::cos(rot), sn = std::sin(rot);
    auto at = [&](double x, double y) { return _pos + QPointF(x * cs - y * sn, x * sn + y * cs); };
    const QColor c = colour_at(_pos);
    FxSprite s;
    s.tex = sheet;
    s.quad = {at(-h, -h), at(h, -h), at(h, h), at(-h, h)};
    const double u0 = _pose * 0.25, u1 = u0 + 0.25;
    s.uv = {QPointF(u0, 0), QPointF(u1, 0), QPointF(u1, 1), QPointF(u0, 1)};
    s.r = c.redF();
    s.g = c.greenF();
    s.b = c.blueF();
    s.a = c.alphaF();
    set_sprites({s});
}
