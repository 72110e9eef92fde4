#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QString>
#include <coroutine>
#include <functional>
#include <vector>

// A property animation driven by the frame ticker, so tests step it with
// FrameTicker::tick instead of waiting. A tween is a sequence of steps; the tracks of
// one step run together, each from the value its property has when the track starts
// (unless a start value is given) to its end value. It is owned by a QObject (usually
// the animated control) and ends with it. A coroutine can wait for it: `co_await *tween`
// resumes once it has finished, was killed or its owner went.
class Tween : public QObject
{
    Q_OBJECT
public:
    // Starts on the next frame.
    static Tween *create(QObject *owner);

    // Adds a track to the current step.
    Tween *track(QObject *target, const char *property, double to, double duration,
                 QEasingCurve::Type easing = QEasingCurve::Linear, double delay = 0.0);
    Tween *track_from(QObject *target, const char *property, double from, double to, double duration,
                      QEasingCurve::Type easing = QEasingCurve::Linear, double delay = 0.0);
    // Starts a new step after the current one.
    Tween *then();
    // A step of `seconds` with nothing to write, then a new step.
    Tween *pause(double seconds);
    // Runs the steps `count` times; 0 repeats without end.
    Tween *set_loops(int count);
    // Called once when the last step of the last loop has ended (not when killed).
    Tween *on_finished(std::function<void()> fn);

    // Stops where it stands; nothing further is written and on_finished is not called.
    void kill();
    bool is_running() const { return _running; }
    int track_count() const;
    // Seconds one pass over all steps takes.
    double total_duration() const;

    struct Awaiter
    {
        QPointer<Tween> tween;
        bool await_ready() const noexcept { return !tween || !tween->_running; }
        void await_suspend(std::coroutine_handle<> h) { tween->_waiters.push_back(h); }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() { return Awaiter{this}; }

    ~Tween() override;

signals:
    void finished();

private:
    explicit Tween(QObject *owner);
    void advance(double delta);
    void stop();

    struct Track
    {
        QPointer<QObject> target;
        QByteArray property;
        double from = 0;
        double to = 0;
        bool has_from = false;
        double duration = 0;
        double delay = 0;
        QEasingCurve curve;
        bool started = false;
        double start_value = 0;
    };
    struct Step
    {
        std::vector<Track> tracks;
        double pause = 0;
        double length() const;
    };
    std::vector<Step> _steps;
    std::vector<std::function<void()>> _on_finished;
    size_t _step = 0;
    double _time = 0; // within the current step
    int _loops = 1;
    int _loop = 0;
    bool _running = true;
    quint64 _tick_id = 0;
    std::vector<std::coroutine_handle<>> _waiters;
    double _born = 0; // the ticker's now() when made, until the first frame

};

// co_await next_frame(): resumes on the next frame tick.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
inline NextFrame next_frame() { return {}; }
