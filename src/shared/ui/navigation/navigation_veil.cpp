/*
 * Setters that signal only on a real change, so bindings are not re-evaluated for nothing.
 */
#include "shared/ui/navigation/navigation_veil.h"

void NavigationVeil::set_preparing(bool on)
{
    if (_preparing == on)
        return;
    _preparing = on;
    emit look_changed();
}

void NavigationVeil::set_alpha(double a)
{
    // qFuzzyCompare is unreliable near zero, so both sides are raised by 1: 0 against 0 compares 1
    // with 1.
    if (qFuzzyCompare(_alpha + 1.0, a + 1.0))
        return;
    _alpha = a;
    emit alpha_changed();
}

void NavigationVeil::set_status_text(const QString &t)
{
    if (_status_text == t)
        return;
    _status_text = t;
    emit look_changed();
}

void NavigationVeil::set_status_visible(bool on)
{
    if (_status_visible == on)
        return;
    _status_visible = on;
    emit look_changed();
}
