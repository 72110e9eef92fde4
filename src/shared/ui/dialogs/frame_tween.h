#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <coroutine>
#include <functional>
#include <vector>

// A property tween driven by the frame ticker, so that stepped time moves it in tests.
// Steps run one after another; tracks added with `with` run together with the step
// before. It starts on the next frame, takes each track's start value when its step
// begins, and deletes itself when it has finished or was killed.
class FrameTween : public QObject
{
    Q_OBJECT
public:
    // The tween ends with `owner` (and is parented to it).
    explicit FrameTween(QObject *owner);
    ~FrameTween() override;

    FrameTween &prop(QObject *target, const char *name, const QVariant &to, double seconds,
                     QEasingCurve::Type ease = QEasingCurve::Linear);
    // Same, run together with the previous step.
    FrameTween &with(QObject *target, const char *name, const QVariant &to, double seconds,
                     QEasingCurve::Type ease = QEasingCurve::Linear);
    // Start value for the last track (instead of the value when its step begins).
    FrameTween &from(const QVariant &value);
    // Delay of the last track within its step.
    FrameTween &delay(double seconds);
    FrameTween &interval(double seconds);
    FrameTween &then(std::function<void()> fn);
    // 0 repeats without end.
    FrameTween &loops(int count);

    void kill();
    bool is_running() const { return !_ended; }

    // co_await tween->wait(): resumes when the tween ends (finished, killed or gone).
    struct Awaiter
    {
        QPointer<FrameTween> tween;
        bool await_ready() const noexcept { return !tween || tween->_ended; }
        void await_suspend(std::coroutine_handle<> h) { tween->_waiters.push_back(h); }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{this}; }

signals:
    void finished();

private:
    struct Track
    {
        QPointer<QObject> target;
        QByteArray name;
        QVariant from;
        QVariant to;
        bool has_from = false;
        double delay = 0.0;
        double seconds = 0.0;
        QEasingCurve ease;
        QVariant start;
        bool started = false;
        bool done = false;
    };
    struct Step
    {
        std::vector<Track> tracks;
        double interval = 0.0;
        std::function<void()> fn;
        double length() const;
    };

    void on_frame(double delta);
    void end(bool completed);
    static void apply(Track &t, double progress);

    std::vector<Step> _steps;
    size_t _index = 0;
    double _time = 0.0;
    int _loops = 1;
    int _loop = 0;
    quint64 _ticker_id = 0;
    bool _ended = false;
    std::vector<std::coroutine_handle<>> _waiters;
};

// co_await next_frame(): resumes on the next frame tick.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
inline NextFrame next_frame() { return {}; }
