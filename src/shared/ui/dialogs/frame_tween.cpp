/*
 * Plays a list of steps on the frame ticker, writing interpolated values into object properties.
 * The builder calls only append to _steps; on_frame() then adds each tick's delta to _time, starts
 * and applies the tracks of the current step, and moves on when the step's length is used up.
 * Completion and kill() both go through end(), which acts once, leaves the ticker, schedules
 * deletion and resumes the waiting coroutines. The destructor covers the case where the owner dies
 * first.
 */
#include "shared/ui/dialogs/frame_tween.h"

#include "core/frame_ticker.h"

#include <QColor>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <memory>

double FrameTween::Step::length() const
{
    // The longest part decides: a track with delay 0.2 and 0.3 s of motion beside one of 0.4 s
    // gives 0.5. A step with only a callback has length 0.
    double len = interval;
    for (const Track &t : tracks)
        len = std::max(len, t.delay + t.seconds);
    return len;
}

FrameTween::FrameTween(QObject *owner) : QObject(owner)
{
    _ticker_id = FrameTicker::Instance()->add(this, [this](double delta) { on_frame(delta); });
    FrameTicker::Instance()->wake();
}

FrameTween::~FrameTween()
{
    FrameTicker::Instance()->remove(_ticker_id);
    // Whoever waits must not hang because the owner went first; resume them later,
    // outside this destructor.
    for (auto h : _waiters)
        QTimer::singleShot(0, QCoreApplication::instance(), [h] { h.resume(); });
    _waiters.clear();
}

FrameTween &FrameTween::prop(QObject *target, const char *name, const QVariant &to, double seconds,
                             QEasingCurve::Type ease)
{
    _steps.push_back(Step{});
    return with(target, name, to, seconds, ease);
}

FrameTween &FrameTween::with(QObject *target, const char *name, const QVariant &to, double seconds,
                             QEasingCurve::Type ease)
{
    // Joins whatever step came last, including one made by interval() or then(). In the latter
    // case the callback waits until this track is over.
    if (_steps.empty())
        _steps.push_back(Step{});
    Track t;
    t.target = target;
    t.name = name;
    t.to = to;
    t.seconds = std::max(0.0, seconds);
    t.ease = QEasingCurve(ease);
    _steps.back().tracks.push_back(std::move(t));
    return *this;
}

FrameTween &FrameTween::from(const QVariant &value)
{
    // After interval() or then() the last step has no track, so the call changes nothing; it has
    // to follow prop() or with() directly.
    if (!_steps.empty() && !_steps.back().tracks.empty()) {
        _steps.back().tracks.back().from = value;
        _steps.back().tracks.back().has_from = true;
    }
    return *this;
}

FrameTween &FrameTween::delay(double seconds)
{
    if (!_steps.empty() && !_steps.back().tracks.empty())
        _steps.back().tracks.back().delay = std::max(0.0, seconds);
    return *this;
}

FrameTween &FrameTween::interval(double seconds)
{
    Step s;
    s.interval = std::max(0.0, seconds);
    _steps.push_back(std::move(s));
    return *this;
}

FrameTween &FrameTween::then(std::function<void()> fn)
{
    Step s;
    s.fn = std::move(fn);
    _steps.push_back(std::move(s));
    return *this;
}

FrameTween &FrameTween::loops(int count)
{
    // Negative counts become 0 and therefore also repeat without end.
    _loops = std::max(0, count);
    return *this;
}

void FrameTween::kill()
{
    // Waiters are resumed but finished() is not emitted, so code that must run in both cases
    // should await wait().
    end(false);
}

void FrameTween::apply(Track &t, double progress)
{
    if (!t.target)
        return;
    // Only the progress is clamped, not the eased result, so curves that overshoot can go past the
    // end value on the way.
    const double k = t.ease.valueForProgress(std::clamp(progress, 0.0, 1.0));
    const QVariant &a = t.start;
    QVariant value;
    // One colour on either side is enough to blend all four channels. Anything else is treated as
    // a number: from 10 to 20 at a linear 0.5 writes 15.
    if (t.to.metaType().id() == QMetaType::QColor || a.metaType().id() == QMetaType::QColor) {
        const QColor ca = a.value<QColor>();
        const QColor cb = t.to.value<QColor>();
        value = QColor::fromRgbF(float(ca.redF() + (cb.redF() - ca.redF()) * k),
                                 float(ca.greenF() + (cb.greenF() - ca.greenF()) * k),
                                 float(ca.blueF() + (cb.blueF() - ca.blueF()) * k),
                                 float(ca.alphaF() + (cb.alphaF() - ca.alphaF()) * k));
    } else {
        const double va = a.toDouble();
        const double vb = t.to.toDouble();
        value = progress >= 1.0 ? vb : va + (vb - va) * k;
    }
    t.target->setProperty(t.name.constData(), value);
}

void FrameTween::on_frame(double delta)
{
    if (_ended)
        return;
    FrameTicker::Instance()->wake();
    _time += delta;
    while (_index < _steps.size()) {
        Step &step = _steps[_index];
        for (Track &t : step.tracks) {
            if (t.done)
                continue;
            if (!t.started && _time + 1e-9 >= t.delay) {
                t.started = true;
                // Without from(), the start value is read when the track's delay is over, so it
                // includes what earlier steps or other code wrote by then.
                t.start = t.has_from ? t.from : (t.target ? t.target->property(t.name.constData()) : QVariant());
            }
            if (!t.started)
                continue;
            // With delay 0.1 and seconds 0.2, a _time of 0.2 gives 0.5. A track of zero seconds
            // jumps straight to its end value.
            const double p = t.seconds > 0 ? (_time - t.delay) / t.seconds : 1.0;
            apply(t, p);
            if (p >= 1.0 - 1e-9)
                t.done = true;
        }
        const double len = step.length();
        // The tolerance absorbs rounding: ten deltas of 0.1 add up to slightly less than 1.0 and
        // would otherwise cost an extra frame.
        if (_time + 1e-9 < len)
            return;
        // The surplus goes to the next step: ending a 0.1 s step at 0.13 starts the next one at
        // 0.03, so long frames do not stretch the whole tween.
        _time -= len;
        if (_time < 0)
            _time = 0;
        // The callback may kill or delete this tween, so no member may be touched afterwards until
        // the guard has been checked.
        QPointer<FrameTween> guard(this);
        if (step.fn)
            step.fn();
        if (!guard || _ended)
            return;
        ++_index;
        if (_index >= _steps.size()) {
            ++_loop;
            if (_loops == 0 || _loop < _loops) {
                _index = 0;
                for (Step &s : _steps) {
                    for (Track &t : s.tracks) {
                        // Each pass reads its start values afresh. A track without from()
                        // therefore begins the next pass from where its property stands, usually
                        // the end value, and shows no motion unless something moved it back.
                        t.started = false;
                        t.done = false;
                    }
                }
                // An endless tween of zero length would spin here.
                double total = 0;
                for (const Step &s : _steps)
                    total += s.length();
                if (total <= 0) {
                    end(true);
                    return;
                }
                continue;
            }
            end(true);
            return;
        }
    }
    // Reached when no step was ever added: such a tween finishes on its first tick.
    end(true);
}

void FrameTween::end(bool completed)
{
    if (_ended)
        return;
    _ended = true;
    FrameTicker::Instance()->remove(_ticker_id);
    // Taken out of the member first, because a handler of finished() or a resumed coroutine may
    // delete the tween, and the destructor would then schedule the same handles again.
    auto waiters = std::move(_waiters);
    _waiters.clear();
    QPointer<FrameTween> guard(this);
    if (completed)
        emit finished();
    if (guard)
        deleteLater();
    for (auto h : waiters)
        h.resume();
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const
{
    // The id exists only once add() has returned, so the callback reads it through a shared
    // holder. Removing itself before resuming makes it fire for one tick only.
    auto id = std::make_shared<quint64>(0);
    *id = FrameTicker::Instance()->add(FrameTicker::Instance(), [id, h](double) {
        FrameTicker::Instance()->remove(*id);
        h.resume();
    });
    FrameTicker::Instance()->wake();
}
