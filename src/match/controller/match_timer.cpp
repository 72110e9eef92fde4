/*
 * Runs a one-shot wait through Clock, where a nonzero _call marks a pending call and so doubles as
 * the running state.
 */
#include "match/controller/match_timer.h"

#include "core/clock.h"

#include <QPointer>
#include <algorithm>

void MatchTimer::set_interval(int ms)
{
    ms = std::max(0, ms);
    if (ms == _interval_ms)
        return;
    _interval_ms = ms;
    emit changed();
}

void MatchTimer::set_running(bool on)
{
    if (on)
        start();
    else
        stop();
}

void MatchTimer::start()
{
    start_for(_interval_ms / 1000.0);
}

void MatchTimer::start_for(double seconds)
{
    if (_call)
        Clock::cancel(_call);
    QPointer<MatchTimer> self(this);
    _call = Clock::call_later(std::max(0.0, seconds), this, [self] {
        if (!self)
            return;
        // Cleared before the signals, so a handler sees the timer as stopped and can start it
        // again without its new call being overwritten.
        self->_call = 0;
        emit self->changed();
        emit self->triggered();
    });
    emit changed();
}

void MatchTimer::stop()
{
    if (!_call)
        return;
    Clock::cancel(_call);
    _call = 0;
    emit changed();
}

MatchTimer::~MatchTimer()
{
    if (_call)
        Clock::cancel(_call);
}
