#pragma once

#include <QObject>
#include <QPointer>
#include <coroutine>
#include <functional>
#include <map>

// The one source of time. Real by default; tests switch it to manual and step it,
// so nothing time-dependent has to sleep.
class Clock
{
public:
    // Wall clock, Unix milliseconds / seconds.
    static qint64 now_ms();
    static double now_sec();
    // Monotonic seconds since the clock started (never jumps with the wall clock).
    static double monotonic_sec();

    // Runs fn after `seconds` unless ctx is gone by then. Returns an id for cancel().
    static quint64 call_later(double seconds, QObject *ctx, std::function<void()> fn);
    static void cancel(quint64 id);

    // co_await Clock::sleep(0.4);
    struct SleepAwaiter
    {
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const
        {
            Clock::call_later(seconds, nullptr, [h] { h.resume(); });
        }
        void await_resume() const noexcept {}
    };
    static SleepAwaiter sleep(double seconds) { return SleepAwaiter{seconds}; }

    // Test control.
    static void set_manual(qint64 start_wall_ms = 1767139200000LL);
    static void set_real();
    static bool is_manual();
    // Moves manual time forward, firing due callbacks in time order.
    static void advance(double seconds);
    // Sets the manual wall clock without firing anything (a device clock change).
    static void set_wall_ms(qint64 wall_ms);
    static int pending_calls();
};
