#include "shared/ui/ui_progress_bar.h"

void UiProgressBar::set_min_value(double v)
{
    _min = v;
    _max = qMax(_max, _min);
    _value = qBound(_min, _value, _max);
    emit changed();
}

void UiProgressBar::set_max_value(double v)
{
    _max = qMax(v, _min);
    _value = qBound(_min, _value, _max);
    emit changed();
}

void UiProgressBar::set_value(double v)
{
    _value = qBound(_min, v, _max);
    emit changed();
}

double UiProgressBar::ratio() const
{
    return _max > _min ? (_value - _min) / (_max - _min) : 0.0;
}
