/*
 * Runs registered callbacks frame by frame and lets its timer sleep when no frame is wanted.
 * Requests are kept in _wanted, for the next frame, and _alarm_at, for a later one; tick() clears
 * what it serves before it runs the callbacks. Afterwards sleep_or_continue() uses what they asked
 * for to choose between the repeating timer, the single-shot alarm and neither.
 */
#include "core/frame_ticker.h"

#include <QPointer>
#include <cmath>

FrameTicker *FrameTicker::Instance()
{
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static FrameTicker *ticker = new FrameTicker();
    return ticker;
}

quint64 FrameTicker::add(QObject *ctx, std::function<void(double)> fn)
{
    const quint64 id = _next_id++;
    _entries.push_back(Entry{id, ctx, std::move(fn)});
    return id;
}

void FrameTicker::remove(quint64 id)
{
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->id == id) {
            _entries.erase(it);
            return;
        }
    }
}

void FrameTicker::once(std::function<void()> fn)
{
    _once.push_back(std::move(fn));
}

double FrameTicker::now() const
{
    if (_running && _elapsed.isValid())
        return _frame_time + double(_elapsed.nsecsElapsed()) / 1e9;
    return _frame_time;
}

void FrameTicker::tick(double delta)
{
    _wanted = false;
    _frame_time += delta;
    // The tolerance lets a frame that lands a rounding error before the alarm still serve it.
    if (_alarm_at >= 0.0 && _frame_time + 1e-6 >= _alarm_at)
        _alarm_at = -1.0;
    _in_tick = true;
    // Work on a copy: a callback may add or remove entries.
    const auto entries = _entries;
    // An entry removed by an earlier callback still runs in this frame, because the copy holds it.
    for (const auto &e : entries) {
        if (!e.ctx) {
            remove(e.id);
            continue;
        }
        e.fn(delta);
    }
    // Those asked for during this frame wait for the next.
    std::vector<std::function<void()>> once;
    once.swap(_once);
    for (const auto &fn : once)
        fn();
    emit ticked(delta);
    _in_tick = false;
}

void FrameTicker::timer_frame()
{
    // Nanoseconds: whole milliseconds would lose about half a millisecond every frame.
    const qint64 ns = _elapsed.isValid() ? _elapsed.nsecsElapsed() : 0;
    // Restarted before the callbacks run, so the time they take is part of the next delta.
    _elapsed.start();
    tick(double(ns) / 1e9);
    sleep_or_continue();
}

void FrameTicker::sleep_or_continue()
{
    if (!_running)
        return;
    if (_wanted) {
        // Starting an active timer again would restart its interval and delay the frame.
        if (!_timer.isActive())
            _timer.start();
        _alarm.stop();
        return;
    }
    _timer.stop();
    if (_alarm_at >= 0.0) {
        const double wait = qMax(0.0, _alarm_at - now());
        // Rounded up, so that 0.4 ms becomes 1 ms and the alarm does not fire before its time.
        _alarm.start(int(std::ceil(wait * 1000.0)));
    } else {
        _alarm.stop();
    }
}

void FrameTicker::start_timer(int interval_ms)
{
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setInterval(interval_ms);
    _alarm.setTimerType(Qt::PreciseTimer);
    _alarm.setSingleShot(true);
    // Without this, a second start_timer() would connect again and run two frames per timeout.
    QObject::disconnect(&_timer, nullptr, this, nullptr);
    QObject::disconnect(&_alarm, nullptr, this, nullptr);
    connect(&_timer, &QTimer::timeout, this, &FrameTicker::timer_frame);
    connect(&_alarm, &QTimer::timeout, this, &FrameTicker::timer_frame);
    _elapsed.start();
    _running = true;
    // The first frame runs at once, so everything that registered learns what it needs.
    _wanted = true;
    _timer.start();
}

void FrameTicker::stop_timer()
{
    _running = false;
    _timer.stop();
    _alarm.stop();
}

void FrameTicker::wake()
{
    _wanted = true;
    // During a frame the flag is enough, as sleep_or_continue() acts on it afterwards.
    if (_running && !_in_tick && !_timer.isActive()) {
        _alarm.stop();
        _timer.start();
    }
}

void FrameTicker::wake_in(double seconds)
{
    if (seconds <= 0.0) {
        wake();
        return;
    }
    const double at = now() + seconds;
    // With an alarm at 5.0, a request for 5.3 is already covered, while one for 4.8 replaces it.
    if (_alarm_at >= 0.0 && _alarm_at <= at)
        return;
    _alarm_at = at;
    if (_running && !_in_tick && !_timer.isActive())
        _alarm.start(int(std::ceil(seconds * 1000.0)));
}
