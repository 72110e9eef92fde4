/*
 * Serves time and delayed calls from one shared ClockState, in real or manual mode. In real mode
 * call_later() starts a single-shot QTimer and the event loop fires it; in manual mode it queues
 * the call, which runs only inside advance(). cancel() and pending_calls() look at both stores,
 * and Clock::sleep() resumes its coroutine through the same path.
 */
#include "core/clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>

namespace {

struct Pending
{
    quint64 id;
    QPointer<QObject> ctx;
    // Tells a call made without a context, which always runs, from one whose context has died: ctx
    // is null in both cases.
    bool had_ctx;
    std::function<void()> fn;
};

struct ClockState
{
    bool manual = false;
    qint64 manual_wall_ms = 0;
    double manual_mono = 0.0;
    QElapsedTimer mono;
    // Shared by both modes, so an id names one call whichever store holds it.
    quint64 next_id = 1;
    // manual mode: due time (monotonic seconds) -> calls, insertion order kept per time
    std::multimap<double, Pending> queue;
    // real mode: id -> timer
    std::map<quint64, QPointer<QTimer>> timers;
};

ClockState &state()
{
    static ClockState s;
    // Real monotonic time counts from the first use of the clock, not from process start.
    if (!s.mono.isValid())
        s.mono.start();
    return s;
}

} // namespace

qint64 Clock::now_ms()
{
    auto &s = state();
    return s.manual ? s.manual_wall_ms : QDateTime::currentMSecsSinceEpoch();
}

double Clock::now_sec()
{
    return double(now_ms()) / 1000.0;
}

double Clock::monotonic_sec()
{
    auto &s = state();
    return s.manual ? s.manual_mono : double(s.mono.nsecsElapsed()) / 1e9;
}

quint64 Clock::call_later(double seconds, QObject *ctx, std::function<void()> fn)
{
    auto &s = state();
    const quint64 id = s.next_id++;
    if (seconds < 0)
        seconds = 0;
    if (s.manual) {
        // Even a delay of 0 waits for advance(); nothing fires from within call_later().
        s.queue.emplace(s.manual_mono + seconds, Pending{id, ctx, ctx != nullptr, std::move(fn)});
        return id;
    }
    auto *timer = new QTimer();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QPointer<QObject> guard(ctx);
    const bool had_ctx = ctx != nullptr;
    QObject::connect(timer, &QTimer::timeout, [timer, id, guard, had_ctx, fn = std::move(fn)] {
        // Forgotten before fn runs, so fn sees this call as no longer pending and cancelling its
        // own id does nothing.
        state().timers.erase(id);
        // The timer is still emitting its signal here, so it must not be deleted at once.
        timer->deleteLater();
        if (had_ctx && !guard)
            return;
        fn();
    });
    s.timers[id] = timer;
    timer->start(int(std::llround(seconds * 1000.0)));
    return id;
}

void Clock::cancel(quint64 id)
{
    auto &s = state();
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (it->second.id == id) {
            s.queue.erase(it);
            return;
        }
    }
    auto t = s.timers.find(id);
    if (t != s.timers.end()) {
        if (t->second) {
            t->second->stop();
            t->second->deleteLater();
        }
        s.timers.erase(t);
    }
}

void Clock::set_manual(qint64 start_wall_ms)
{
    auto &s = state();
    s.manual = true;
    s.manual_wall_ms = start_wall_ms;
    s.manual_mono = 0.0;
    s.queue.clear();
}

void Clock::set_real()
{
    auto &s = state();
    s.manual = false;
    s.queue.clear();
}

bool Clock::is_manual()
{
    return state().manual;
}

// Time stops at each due call, so callbacks read their own due time. From 0 with wall 1000, a call
// at 0.4 that schedules another 0.4 later fires at 0.4 (wall 1400) and 0.8 (wall 1800) during
// advance(1.0), which then ends at wall 2000.
void Clock::advance(double seconds)
{
    auto &s = state();
    if (!s.manual)
        return;
    const double target = s.manual_mono + seconds;
    // Fire in due order; callbacks may schedule more calls, which fire too if due.
    while (!s.queue.empty() && s.queue.begin()->first <= target + 1e-9) {
        // Taken out of the queue before it runs, because the callback may add, cancel or clear
        // entries.
        auto node = s.queue.extract(s.queue.begin());
        const double due = node.key();
        const double step = due - s.manual_mono;
        if (step > 0) {
            s.manual_mono = due;
            // Added to rather than computed from manual_mono, so a shift made by set_wall_ms() is
            // kept.
            s.manual_wall_ms += qint64(std::llround(step * 1000.0));
        }
        Pending p = std::move(node.mapped());
        if (p.had_ctx && !p.ctx)
            continue;
        p.fn();
    }
    const double rest = target - s.manual_mono;
    // The 1e-9 tolerance can fire a call slightly past target; this test keeps time from stepping
    // back then.
    if (rest > 0) {
        s.manual_mono = target;
        s.manual_wall_ms += qint64(std::llround(rest * 1000.0));
    }
}

void Clock::set_wall_ms(qint64 wall_ms)
{
    state().manual_wall_ms = wall_ms;
}

int Clock::pending_calls()
{
    auto &s = state();
    return int(s.queue.size() + s.timers.size());
}
