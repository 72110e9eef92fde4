// The actor's motions: hops, flights, the strike, the cheer, the bump and the shove.

#include "living/actor.h"

#include "shared/ui/tween.h"

#include <QtMath>

namespace {

double smoothstep(double a, double b, double f)
{
    const double u = std::clamp((f - a) / (b - a), 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

// f is not limited, so a value outside 0..1 lands beyond the end points.
QPointF lerp(QPointF a, QPointF b, double f) { return a + (b - a) * f; }

} // namespace

// The squash jumps to s at once and then eases back to 0, which reads as the impact of a landing.
void Actor::land_squash(double s, double secs, int easing)
{
    set_squash(s);
    _tween()->track(this, "squash", 0.0, secs, QEasingCurve::Type(easing));
}

// Marks the start of a flight. _flying makes draw() hide ice, shield and crown, and _busy stops
// the idle turning. A _drive of -1 lets the "hit" clip run on its own clock.
void Actor::take_off()
{
    _busy = true;
    _flying = true;
    if (_sheet && _clips.contains(QStringLiteral("hit"))) {
        play(QStringLiteral("hit"));
        _drive = -1;
    }
}

// Shared tail of the flights: runs `step` with f from 0 to 1, then lands at p. The caller has
// already called take_off().
QCoro::Task<bool> Actor::fly(std::function<void(double)> step, double secs, int easing, QPointF p, double cw)
{
    Tween *t = _tween();
    t->track_from(new ActorDrive(t, std::move(step)), "f", 0.0, 1.0, secs, QEasingCurve::Type(easing));
    // A wait that fails skips the landing, so position, lift and the busy flags stay as the last
    // step left them.
    if (!co_await wait(t))
        co_return false;
    // Set before land_flight(), whose recompute_scale() should work with the new cell width.
    _cell_w = cw;
    land_flight(p);
    co_return true;
}

// Writes the exact end values instead of trusting the last step, then clears the flight flags
// before rest() picks the pose.
void Actor::land_flight(QPointF p)
{
    setPosition(p);
    _lift = 0;
    _spin = 0;
    _push = 0;
    _busy = false;
    _flying = false;
    recompute_scale();
    land_squash(0.8, 0.35, QEasingCurve::OutElastic);
    rest();
    wake();
}

QCoro::Task<bool> Actor::hop_to(QPointF p, double cw, double height_k, double dur)
{
    // A cheer also writes lift, drive and the busy flag, so it has to end before the hop takes
    // them over.
    end_cheer();
    const QPointF from = position();
    const double cw0 = _cell_w;
    const double dx = p.x() - from.x(), dy = p.y() - from.y();
    turn_toward(p.x(), 3);
    // The longer axis decides, and a tie counts as vertical. A move of (30, -40) goes up the
    // screen and plays "hop_back".
    const QString clip = std::abs(dx) > std::abs(dy) ? QStringLiteral("hop_side")
                                                     : (dy < 0 ? QStringLiteral("hop_back") : QStringLiteral("hop_front"));
    const bool sheet = _sheet;
    const bool driven = sheet && _clips.contains(clip);
    _busy = true;
    if (driven) {
        play(clip);
        // From 0 upward _drive ties the clip to the progress of the hop, so the frames and the arc
        // stay together at any duration.
        _drive = 0;
    }
    Tween *t = _tween();
    auto *d = new ActorDrive(t, [=, this](double f) {
        // With a sheet the foot stays put for the first and last 8 % of the time, while the clip
        // crouches and lands. A plain picture moves evenly.
        setPosition(lerp(from, p, sheet ? smoothstep(0.08, 0.92, f) : f));
        _cell_w = cw0 + (cw - cw0) * f;
        // The arc peaks halfway at height_k cut widths. The negative squash stretches the body
        // most at the same moment.
        _lift = std::sin(M_PI * f) * height_k * _cut_w;
        _squash = -0.35 * std::sin(M_PI * f);
        if (driven)
            _drive = f;
        recompute_scale();
    });
    t->track_from(d, "f", 0.0, 1.0, dur * (sheet ? 1.25 : 1.0));
    if (!co_await wait(t))
        co_return false;
    setPosition(p);
    _cell_w = cw;
    _lift = 0;
    _busy = false;
    recompute_scale();
    land_squash(0.55, 0.18, QEasingCurve::OutBack);
    if (driven) {
        // The landing frame holds a moment before the rest pose.
        _drive = 1;
        _settle_t = 0.09;
    }
    wake();
    co_return true;
}

QCoro::Task<bool> Actor::knocked_to(QPointF p, double cw)
{
    const QPointF from = position();
    const double cw0 = _cell_w;
    // Turns against the direction of travel: flying right gives -1, which is counterclockwise.
    const double e = p.x() > from.x() ? -1.0 : 1.0;
    // Whole turns only, so the body is upright when land_flight() sets the spin to 0.
    const double turns = _sheet ? 1.0 : 2.0;
    take_off();
    // draw() fades this in 0.4 s, well before the 0.9 s flight is over.
    _flash = 1.0;
    co_return co_await fly(
        [=, this](double f) {
            setPosition(lerp(from, p, f));
            _cell_w = cw0 + (cw - cw0) * f;
            _lift = std::sin(M_PI * f) * 2.8 * _cut_w;
            _spin = f * 2 * M_PI * turns * e;
            recompute_scale();
        },
        0.9, QEasingCurve::InOutSine, p, cw);
}

QCoro::Task<bool> Actor::whisk_to(QPointF p, double cw)
{
    const QPointF from = position();
    const double cw0 = _cell_w;
    take_off();
    co_return co_await fly(
        [=, this](double f) {
            // Rises on the spot until 30 % of the time, crosses over, and is above the goal from
            // 70 % on.
            const double e = smoothstep(0.3, 0.7, f);
            setPosition(lerp(from, p, e));
            _cell_w = cw0 + (cw - cw0) * e;
            _lift = std::sin(M_PI * std::min(f, 1.0)) * 1.9 * _cut_w;
            // A spin: facing right in the even sixteenths, left in the odd ones.
            _face = (int(std::floor(f * 16)) % 2) == 0 ? 1.0 : -1.0;
            // Four swings to each side, at most 16 wide, held to zero at both ends by the second
            // sine. At f = 1 the sixteenth count is 16, an even one, so the actor ends facing
            // right.
            _push = std::sin(8 * M_PI * f) * 16 * std::sin(M_PI * f);
            recompute_scale();
        },
        1.0, QEasingCurve::Linear, p, cw);
}

QCoro::Task<bool> Actor::swallowed_to(QPointF m, double dur)
{
    const QPointF from = position();
    const double d_x = m.x() > from.x() ? 1.0 : -1.0;
    take_off();
    Tween *t = _tween();
    auto *d = new ActorDrive(t, [=, this](double f) {
        setPosition(lerp(from, m, f));
        // Shrinks evenly with f to 0.22, the size spat_to() starts from; halfway it is 0.61.
        _shrink = 1.0 + (0.22 - 1.0) * f;
        _spin = f * 1.1 * d_x;
        recompute_scale();
    });
    t->track_from(d, "f", 0.0, 1.0, dur, QEasingCurve::InQuad);
    if (!co_await wait(t))
        co_return false;
    // Inside the snake: hidden, still busy, flying and shrunk until spat out.
    setPosition(m);
    // Cleared while out of sight, so the next appearance starts upright.
    _spin = 0;
    setVisible(false);
    co_return true;
}

QCoro::Task<bool> Actor::spat_to(QPointF from, QPointF p, double cw)
{
    // Place and size are set before the actor is shown, so it does not flash up where it vanished.
    setPosition(from);
    _cell_w = cw;
    _shrink = 0.22;
    setVisible(true);
    take_off();
    recompute_scale();
    const double d_x = p.x() < from.x() ? -1.0 : 1.0;
    co_return co_await fly(
        [=, this](double f) {
            setPosition(lerp(from, p, f));
            _lift = std::sin(M_PI * f) * 1.15 * _cut_w;
            // Full size again over the first 1 / 2.2 of the flight.
            _shrink = 0.22 + 0.78 * std::min(1.0, f * 2.2);
            // One full turn in the direction of travel, upright again at f = 1.
            _spin = f * 2 * M_PI * d_x;
            recompute_scale();
        },
        0.55, QEasingCurve::Linear, p, cw);
}

// Resumes the caller at the moment of the blow when there is a strike clip, and after the whole
// movement otherwise.
QCoro::Task<bool> Actor::strike(double toward_x)
{
    turn_toward(toward_x, 3);
    Tween *t = _tween();
    if (_sheet && _clips.contains(QStringLiteral("strike"))) {
        // The clip finishes by itself; the blow lands at 52 % of it.
        play(QStringLiteral("strike"));
        // Rewinds the clip, and step_clip(0) applies that position without letting time pass. The
        // tween is only a pause: for a clip of 1 s the wait ends after 0.52 s and the rest plays
        // on.
        _clip_t = 0;
        _drive = -1;
        step_clip(0);
        t->pause(_clips.value(QStringLiteral("strike")).secs * 0.52);
    } else {
        const double c = _cut_w;
        // Crouch, rise, stretch, drop, settle: five steps in a row, 0.51 s together.
        t->track(this, "squash", 0.6, 0.1)
            ->then()
            ->track(this, "lift", 0.35 * c, 0.1)
            ->then()
            ->track(this, "squash", -0.5, 0.08)
            ->then()
            ->track(this, "lift", 0.0, 0.08)
            ->then()
            ->track(this, "squash", 0.0, 0.15);
    }
    wake();
    co_return co_await wait(t);
}

QCoro::Task<bool> Actor::cheer(int times)
{
    end_cheer();
    // Each cheer has its own number, so a cut aimed at one cheer is not taken for another started
    // later.
    const quint64 id = ++_cheer_id;
    _cheer_running = true;
    _busy = true;
    // The actor may be deleted while the coroutine is suspended, so this pointer is tested after
    // the wait before any member is touched.
    QPointer<Actor> self(this);
    const bool driven = _sheet && _clips.contains(QStringLiteral("cheer"));
    for (int i = 0; i < times; ++i) {
        // Each jump gets a fresh tween, and _cheer_tween points at the one now running.
        Tween *t = _tween();
        _cheer_tween = t;
        if (driven) {
            play(QStringLiteral("cheer"));
            _clip_t = 0;
            _drive = 0;
            auto *d = new ActorDrive(t, [this](double f) {
                _lift = std::sin(M_PI * f) * 0.26 * _cut_w;
                _drive = f;
            });
            t->track_from(d, "f", 0.0, 1.0, _clips.value(QStringLiteral("cheer")).secs);
        } else {
            // Without the clip a jump is a plain rise and fall of 0.26 s.
            t->track(this, "lift", 0.32 * _cut_w, 0.13, QEasingCurve::OutSine)
                ->then()
                ->track(this, "lift", 0.0, 0.13, QEasingCurve::InSine);
        }
        wake();
        const bool ok = co_await wait(t);
        if (!self)
            co_return false;
        // A cut cheer completes at once, without its closing rest.
        if (_cheer_cut == id)
            co_return true;
        if (!ok)
            co_return false;
        // Sent once for each jump that ran to its end.
        emit _cheered(false);
    }
    _cheer_running = false;
    _cheer_tween = nullptr;
    _busy = false;
    _lift = 0;
    if (driven)
        rest();
    wake();
    co_return true;
}

// Leans back 12, lunges 34 toward the target, then springs back to 0, all in _push, so the item's
// own position never changes. It does not wait for the end.
void Actor::bump(double toward_x)
{
    const double d = toward_x > x() ? 1.0 : -1.0;
    set_face(d);
    _tween()
        ->track(this, "push", -12 * d, 0.14, QEasingCurve::OutQuad)
        ->then()
        ->track(this, "push", 34 * d, 0.09, QEasingCurve::InQuad)
        ->then()
        ->track(this, "push", 0.0, 0.3, QEasingCurve::OutBack);
    wake();
}

// Pushes the body away from from_x, and to the right when both are level. Tracks without then()
// between them run together, so slide and tilt (0.3 rad, about 17 degrees) start and return as
// one, while the squash settles sooner.
void Actor::shoved(double from_x)
{
    const double d = x() >= from_x ? 1.0 : -1.0;
    set_squash(0.5);
    _tween()
        ->track(this, "push", 26 * d, 0.08, QEasingCurve::OutQuad)
        ->track(this, "spin", 0.3 * d, 0.08, QEasingCurve::OutQuad)
        ->then()
        ->track(this, "push", 0.0, 0.5, QEasingCurve::OutElastic)
        ->track(this, "spin", 0.0, 0.5, QEasingCurve::OutElastic)
        ->track(this, "squash", 0.0, 0.3);
    wake();
}
