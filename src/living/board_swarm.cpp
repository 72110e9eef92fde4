/*
 * Moves a set of dots by blending velocities and redraws them as sprites. step() makes the flies
 * on its first run, then for each one mixes a slow wander, a pull back into its home and any
 * attraction into a wanted velocity that the real one follows. Kicks and gusts are added on top,
 * so they act at once. scatter(), attract() and gust() only store their effect for the following
 * steps.
 */
#include "living/board_swarm.h"

#include "core/frame_ticker.h"

#include <cmath>

namespace {

double smoothstep(double a, double b, double x)
{
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double length(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

// v moved toward `to` by the factor f.
QPointF toward(QPointF v, QPointF to, double f)
{
    return v + (to - v) * f;
}

} // namespace

BoardSwarm::BoardSwarm(QQuickItem *parent) : SpriteItem(parent), _rng(QRandomGenerator::global()->generate())
{
    // The flies are made on the first frame in a window, after the settings were given.
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) {
        if (!window() || !isVisible())
            return;
        step(dt);
        if (!_flies.isEmpty())
            FrameTicker::Instance()->wake();
    });
    FrameTicker::Instance()->wake();
}

BoardSwarm::~BoardSwarm()
{
    if (_tick_id)
        FrameTicker::Instance()->remove(_tick_id);
}

void BoardSwarm::make()
{
    if (_made)
        return;
    // Homes, counts, speeds and radii are read just this once; changing them later leaves the
    // existing flies as they are.
    _made = true;
    for (const QRectF &h : std::as_const(homes))
        for (int i = 0; i < per_home; ++i) {
            Fly f;
            f.home = h;
            f.pos = QPointF(rnd(h.left(), h.right()), rnd(h.top(), h.bottom()));
            f.phase = rnd(0, 100);
            f.speed = rnd(speed.x(), speed.y());
            f.radius = rnd(radius_px.x(), radius_px.y());
            _flies << f;
        }
}

void BoardSwarm::scatter(QPointF from, double strength)
{
    for (Fly &f : _flies) {
        const QPointF d = f.pos - from;
        // The floor of 60 avoids a division by zero for a fly right at the point. At strength 170
        // a fly 300 px away gets 170 * 1.6 = 272, one 900 px away gets 170.
        const double l = std::max(length(d), 60.0);
        f.kick += d / l * strength * std::clamp(900 / l, 0.3, 1.6);
    }
}

void BoardSwarm::attract(QPointF p, double seconds)
{
    _attract = p;
    _attract_left = seconds;
}

void BoardSwarm::gust(QPointF dir, double seconds)
{
    _gust = dir;
    _gust_left = seconds;
}

void BoardSwarm::step(double dt)
{
    make();
    _t += dt;
    _gust_left = std::max(0.0, _gust_left - dt);
    _attract_left = std::max(0.0, _attract_left - dt);
    // Half a sine over the last four seconds: nothing with 4 s left, full strength at 2 s, nothing
    // again at 0.
    const QPointF g = _gust_left > 0 ? _gust * std::sin(M_PI * std::clamp(_gust_left / 4, 0.0, 1.0)) : QPointF();
    for (Fly &f : _flies) {
        const double a = 1.9 * std::sin(0.31 * _t + f.phase) + 2.6 * std::sin(0.17 * _t + 1.7 * f.phase);
        QPointF want = QPointF(std::cos(a), std::sin(a)) * f.speed + drift;
        const QPointF c = f.home.center();
        const double ox = f.home.width() > 0 ? (f.pos.x() - c.x()) / (f.home.width() / 2) : 0;
        const double oy = f.home.height() > 0 ? (f.pos.y() - c.y()) / (f.home.height() / 2) : 0;
        // The pull starts at 85 % of the half-width. At the edge it is 1.5 * 0.15 * 6 = 1.35 times
        // the fly's speed, more than the wander alone can oppose.
        if (std::abs(ox) > 0.85)
            want.rx() -= (ox > 0 ? 1 : -1) * f.speed * 1.5 * (std::abs(ox) - 0.85) * 6;
        if (std::abs(oy) > 0.85)
            want.ry() -= (oy > 0 ? 1 : -1) * f.speed * 1.5 * (std::abs(oy) - 0.85) * 6;
        if (_attract_left > 0) {
            QPointF to = _attract + QPointF(std::sin(3 * f.phase), std::cos(2 * f.phase)) * 46 - f.pos;
            const double reach = std::clamp(1 - length(to) / 520, 0.0, 1.0);
            const double most = 2.4 * f.speed;
            if (length(to) > most)
                to = to / length(to) * most;
            // Attraction fades with distance, to nothing at 520 px, and over its last second, so
            // the flies are let go gently.
            want = toward(want, to, reach * std::clamp(_attract_left, 0.0, 1.0));
        }
        f.vel = toward(f.vel, want, std::clamp(0.9 * dt, 0.0, 1.0));
        f.pos += (f.vel + f.kick + g * (0.6 + 0.4 * std::sin(f.phase))) * dt;
        f.kick = toward(f.kick, QPointF(), std::clamp(1.6 * dt, 0.0, 1.0));
        // Drifting flies leave their home for good, so past a 40 px margin they re-enter at a
        // random x, at the bottom when the drift is upward.
        if (!drift.isNull() && !f.home.adjusted(-40, -40, 40, 40).contains(f.pos))
            f.pos = QPointF(rnd(f.home.left(), f.home.right()), drift.y() < 0 ? f.home.bottom() : f.home.top());
    }
    draw();
}

void BoardSwarm::draw()
{
    QList<FxSprite> out;
    out.reserve(_flies.size());
    const double dot_w = std::max(StageDraw::picture_size(dot).width(), 1.0);
    for (const Fly &f : std::as_const(_flies)) {
        // With blink at 0.45 the brightness swings between 0.55 and 1.
        double b = 1 - blink + blink * (0.5 + 0.5 * std::sin(_t * (1.3 + (f.phase - std::floor(f.phase))) + f.phase));
        b *= 0.65 + 0.35 * smoothstep(0, 0.25, 0.5 + 0.5 * std::sin(0.09 * _t + f.phase));
        const double k = 2 * f.radius / dot_w;
        out << StageDraw::sprite(dot, f.pos, QPointF(k, k), 0, color, alpha * b, additive);
    }
    set_sprites(std::move(out));
}
