/*
 * Runs timed property changes on the frame ticker. Builder calls fill a list of steps, and
 * advance() spends the frame's time on the current step, carrying what is left into the next one.
 * A tween ends by finishing, by kill() or with its owner; each way resumes the coroutines waiting
 * for it. The ticker may sleep, so the code wakes it when another frame is needed.
 */
#include "shared/ui/tween.h"

#include "core/frame_ticker.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVariant>
#include <memory>

// The longest track decides: delay 0.2 and duration 0.5 give 0.7, unless the pause is longer.
double Tween::Step::length() const
{
    double len = pause;
    for (const Track &t : tracks)
        len = qMax(len, t.delay + t.duration);
    return len;
}

Tween *Tween::create(QObject *owner)
{
    return new Tween(owner);
}

Tween::Tween(QObject *owner) : QObject(owner)
{
    // There is always a current step, so track() can use back() at once.
    _steps.emplace_back();
    FrameTicker *ticker = FrameTicker::Instance();
    _born = ticker->now();
    _tick_id = ticker->add(this, [this](double dt) { advance(dt); });
    ticker->wake();
}

Tween::~Tween()
{
    FrameTicker::Instance()->remove(_tick_id);
    // Whoever waits must not hang because the owner went first; resume them later,
    // outside this destructor.
    for (auto h : _waiters)
        QTimer::singleShot(0, QCoreApplication::instance(), [h] { h.resume(); });
    _waiters.clear();
}

void Tween::stop()
{
    _running = false;
    FrameTicker::Instance()->remove(_tick_id);
    // Resuming a waiter may run code that deletes this tween, so the loop walks a local list and
    // no member is used after it.
    auto waiters = std::move(_waiters);
    _waiters.clear();
    for (auto h : waiters)
        h.resume();
}

Tween *Tween::track(QObject *target, const char *property, double to, double duration,
                    QEasingCurve::Type easing, double delay)
{
    Track t;
    t.target = target;
    t.property = property;
    t.to = to;
    t.duration = qMax(0.0, duration);
    t.delay = qMax(0.0, delay);
    t.curve = QEasingCurve(easing);
    _steps.back().tracks.push_back(std::move(t));
    return this;
}

Tween *Tween::track_from(QObject *target, const char *property, double from, double to, double duration,
                         QEasingCurve::Type easing, double delay)
{
    track(target, property, to, duration, easing, delay);
    _steps.back().tracks.back().from = from;
    _steps.back().tracks.back().has_from = true;
    return this;
}

Tween *Tween::then()
{
    _steps.emplace_back();
    return this;
}

Tween *Tween::pause(double seconds)
{
    _steps.emplace_back();
    _steps.back().pause = qMax(0.0, seconds);
    // The new step keeps later tracks out of the pause.
    _steps.emplace_back();
    return this;
}

Tween *Tween::set_loops(int count)
{
    _loops = qMax(0, count);
    return this;
}

Tween *Tween::on_finished(std::function<void()> fn)
{
    if (fn)
        _on_finished.push_back(std::move(fn));
    return this;
}

void Tween::kill()
{
    if (!_running)
        return;
    // Scheduled before stop(), since a resumed waiter may already have deleted this object.
    deleteLater();
    stop();
}

int Tween::track_count() const
{
    int n = 0;
    for (const Step &s : _steps)
        n += int(s.tracks.size());
    return n;
}

double Tween::total_duration() const
{
    double total = 0;
    for (const Step &s : _steps)
        total += s.length();
    return total;
}

void Tween::advance(double delta)
{
    if (!_running)
        return;
    QPointer<Tween> self(this);
    FrameTicker *ticker = FrameTicker::Instance();
    // A frame after the ticker slept carries the time slept; this tween counts only
    // the time since it was made.
    if (_born >= 0.0) {
        // If the frame delta is 5 s but the tween is 0.01 s old, it advances by 0.01.
        const double since_made = qMax(0.0, ticker->frame_time() - _born);
        if (since_made < delta - 1e-6)
            delta = since_made;
        _born = -1.0;
    }
    double left = qMax(0.0, delta);
    // An endless tween of zero length would never leave this loop.
    if (_loops == 0 && total_duration() <= 0.0)
        left = 0;
    for (;;) {
        Step &step = _steps[_step];
        const double len = step.length();
        // Capped at the step's length: with two steps of 0.1 s and a frame of 0.15 s, the first
        // ends at 0.1 and 0.05 goes to the second.
        const double t = qMin(_time + left, len);
        left -= t - _time;
        _time = t;
        for (Track &tr : step.tracks) {
            if (!tr.target)
                continue;
            const double local = _time - tr.delay;
            if (local < 0)
                continue;
            if (!tr.started) {
                tr.started = true;
                // Read when the delay is over, so the track starts from what earlier tracks have
                // left there.
                tr.start_value = tr.has_from ? tr.from : tr.target->property(tr.property.constData()).toDouble();
            }
            const double p = tr.duration <= 0 ? 1.0 : qMin(1.0, local / tr.duration);
            const double v = tr.start_value + (tr.to - tr.start_value) * tr.curve.valueForProgress(p);
            // The engine animates a property named by its caller: writing it is its job.
            tr.target->setProperty(tr.property.constData(), v);
            // Writing a property can run handlers that kill or delete this tween.
            if (!self || !_running)
                return;
        }
        if (_time < len) {
            ticker->wake();
            return;
        }
        // Step done: on to the next, or the next loop, or the end.
        _time = 0;
        ++_step;
        if (_step >= _steps.size()) {
            _step = 0;
            ++_loop;
            if (_loops != 0 && _loop >= _loops) {
                _running = false;
                FrameTicker::Instance()->remove(_tick_id);
                emit finished();
                // The copy outlives a callback that deletes this tween.
                const auto callbacks = _on_finished;
                for (const auto &fn : callbacks)
                    fn();
                if (self) {
                    deleteLater();
                    stop();
                }
                return;
            }
        }
        // The next pass reads its start values afresh, unless a start value was given.
        for (Track &tr : _steps[_step].tracks)
            tr.started = false;
        // With no time left, a zero-length step still runs in this frame when the loop count is
        // finite; an endless tween waits for the next frame, so it cannot spin here.
        if (left <= 0 && (_steps[_step].length() > 0 || _loops == 0)) {
            ticker->wake();
            return;
        }
    }
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const
{
    FrameTicker::Instance()->once([h] { h.resume(); });
    // Without this a sleeping ticker might not tick, and the coroutine would stay suspended.
    FrameTicker::Instance()->wake();
}
