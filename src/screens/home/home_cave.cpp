/*
 * Forwards dive, emerge, progress, reset and host calls to the backdrop item given at
 * construction. The qobject_cast yields null for a null item or one of another type; exists() is
 * then false and the calls do nothing.
 */
#include "screens/home/home_cave.h"

#include "screens/home/cave_stand_in.h"

HomeCave::HomeCave(QQuickItem *item) : _cave(qobject_cast<CaveStandIn *>(item)) {}

bool HomeCave::exists() const
{
    return _cave != nullptr;
}

void HomeCave::dive(double seconds) const
{
    if (_cave)
        _cave->dive(seconds);
}

void HomeCave::emerge(double seconds) const
{
    if (_cave)
        _cave->emerge(seconds);
}

void HomeCave::set_dive_progress(double value) const
{
    if (_cave)
        _cave->set_dive_progress(value);
}

void HomeCave::reset_dive() const
{
    if (_cave)
        _cave->reset_dive();
}

void HomeCave::set_host(const QString &look) const
{
    if (_cave)
        _cave->set_host(look);
}
