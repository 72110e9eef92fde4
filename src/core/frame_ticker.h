#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

// Drives everything that runs "every frame". In the app a timer calls tick() with the
// real frame time; tests call tick(delta) by hand.
//
// The timer runs only while something needs frames and sleeps otherwise, so an idle
// client does not wake. A step is called on every frame that runs, but does not keep
// the ticker awake by itself: whoever needs frames says so with wake() (a new tween, a
// queued socket event, a step that is still busy calls it each frame), or asks for one
// frame later with wake_in(). A frame after a sleep carries the whole time slept, so
// time summed over frames stays real time.
class FrameTicker : public QObject
{
    Q_OBJECT
public:
    static FrameTicker *Instance();

    // Registers a per-frame callback owned by ctx (required); it stops once ctx is destroyed.
    // Returns an id for remove().
    quint64 add(QObject *ctx, std::function<void(double)> fn);
    void remove(quint64 id);
    // Runs fn once, on the next frame, after that frame's registered callbacks (what
    // `co_await next_frame()` waits on). Any number of waiters cost one step each.
    void once(std::function<void()> fn);

    // Runs one frame of `delta` seconds.
    void tick(double delta);

    // Starts the frame timer (about 60 frames a second while awake).
    void start_timer(int interval_ms = 16);
    void stop_timer();

    // Frames are wanted: a sleeping timer runs its next frame within one interval;
    // during a frame, the next frame runs too.
    void wake();
    // One frame is wanted `seconds` from now (the earliest request wins).
    void wake_in(double seconds);

    // Whether the frame timer is running frames now (false while it sleeps or is stopped).
    bool awake() const { return _timer.isActive(); }
    // How many per-frame callbacks are registered (a growing count is work left behind).
    std::size_t entry_count() const { return _entries.size(); }
    // Whether another frame has been asked for since the last one began (at once or by
    // wake_in): false after a frame means that, left alone, the ticker sleeps.
    bool frame_wanted() const { return _wanted || _alarm_at >= 0.0; }
    // Seconds of frame time so far (the sum of every delta), and the ticker's "now":
    // frame time plus the real time since the last frame while the timer drives it.
    double frame_time() const { return _frame_time; }
    double now() const;

signals:
    void ticked(double delta);

private:
    void timer_frame();
    void sleep_or_continue();

    struct Entry
    {
        quint64 id;
        QPointer<QObject> ctx;
        std::function<void(double)> fn;
    };
    std::vector<Entry> _entries;
    std::vector<std::function<void()>> _once;
    quint64 _next_id = 1;
    QTimer _timer;
    QTimer _alarm;
    QElapsedTimer _elapsed;
    bool _running = false;   // start_timer() was called and stop_timer() not since
    bool _in_tick = false;
    bool _wanted = false;    // a frame was asked for since the last one began
    double _frame_time = 0.0;
    double _alarm_at = -1.0; // now() at which a frame was asked for, or -1
};
