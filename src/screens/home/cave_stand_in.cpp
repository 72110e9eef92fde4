/*
 * Keeps a dive progress between 0 and 1 and moves it either at once or through a tween, then
 * reports the end with dive_finished or emerge_finished. dive and emerge both go through move_to,
 * which kills a running tween before it starts the next. The tween writes through
 * dive_progress_motion, whose writer leaves the tween running, while set_dive_progress stops it
 * first.
 */
#include "screens/home/cave_stand_in.h"

#include "shared/ui/tween.h"

#include <algorithm>

CaveStandIn::CaveStandIn(QQuickItem *parent) : UiControl(parent)
{
    setObjectName(QStringLiteral("CaveBackground"));
    mark_scene_root();
}

void CaveStandIn::set_mode(const QString &mode)
{
    if (_mode == mode)
        return;
    _mode = mode;
    emit mode_changed();
}

void CaveStandIn::write_progress(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    // qFuzzyCompare does not work against zero, so both sides are shifted by 1: 0.0 against 0.0 is
    // compared as 1.0 against 1.0.
    if (qFuzzyCompare(_progress + 1.0, value + 1.0))
        return;
    _progress = value;
    emit dive_progress_changed();
}

void CaveStandIn::set_dive_progress(double value)
{
    if (_motion)
        _motion->kill();
    write_progress(value);
}

void CaveStandIn::move_to(double target, double duration, bool diving)
{
    if (_motion)
        _motion->kill();
    QPointer<CaveStandIn> self(this);
    const auto done = [self, diving] {
        if (!self)
            return;
        if (diving)
            emit self->dive_finished();
        else
            emit self->emerge_finished();
    };
    // With no duration the end signal is emitted inside this call, before dive or emerge returns.
    if (duration <= 0.0) {
        write_progress(target);
        done();
        return;
    }
    _motion = Tween::create(this)
                  ->track(this, "dive_progress_motion", target, duration, diving ? QEasingCurve::InCubic : QEasingCurve::OutCubic)
                  ->on_finished(done);
}

void CaveStandIn::dive(double duration)
{
    move_to(1.0, duration, true);
}

void CaveStandIn::emerge(double duration)
{
    move_to(0.0, duration, false);
}

void CaveStandIn::reset_dive()
{
    set_dive_progress(0.0);
}

void CaveStandIn::set_host(const QString &avatar_config)
{
    if (_host == avatar_config)
        return;
    _host = avatar_config;
    emit host_changed();
}
