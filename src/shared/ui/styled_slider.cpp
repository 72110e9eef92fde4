/*
 * Converts mouse positions into a value within a range. Press, move and release pass their x to
 * set_from_x, which turns it into a fraction of the width, and set_value then clamps, snaps and
 * signals. A drag ends by release or by loss of the mouse grab.
 */
#include "shared/ui/styled_slider.h"

#include <QMouseEvent>
#include <cmath>

StyledSlider::StyledSlider(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    setAcceptedMouseButtons(Qt::LeftButton);
}

void StyledSlider::set_hit_grow(const QVariant &v)
{
    set_hit_margins(ui_margins_from(v));
    emit hit_grow_changed();
}

void StyledSlider::set_min_value(double v)
{
    _min = v;
    // Raising the minimum past the maximum pulls the maximum up with it; qBound needs the two in
    // order.
    _max = qMax(_max, _min);
    emit range_changed();
    set_value(_value);
}

void StyledSlider::set_max_value(double v)
{
    _max = qMax(v, _min);
    emit range_changed();
    set_value(_value);
}

void StyledSlider::set_step(double s)
{
    _step = qMax(0.0, s);
    emit range_changed();
}

void StyledSlider::set_value(double v)
{
    double nv = qBound(_min, v, _max);
    // Snapping counts steps from the minimum and can overshoot, hence the second bound: with range
    // 0 to 10 and step 4, 10 rounds to three steps, 12, and is cut back to 10.
    if (_step > 0)
        nv = qBound(_min, _min + std::round((nv - _min) / _step) * _step, _max);
    if (qFuzzyCompare(nv + 1.0, _value + 1.0))
        return;
    _value = nv;
    emit value_changed(_value);
}

void StyledSlider::set_mirrored(bool m)
{
    if (_mirrored == m)
        return;
    _mirrored = m;
    emit mirrored_changed();
}

void StyledSlider::set_from_x(double x)
{
    // The low end is where reading starts: the left, or the right when mirrored.
    const double f = width() > 0 ? qBound(0.0, x / width(), 1.0) : 0.0;
    // With range 0 to 100 and width 200, x = 50 gives 25, or 75 when mirrored.
    set_value(_min + (_mirrored ? 1.0 - f : f) * (_max - _min));
}

void StyledSlider::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    _dragging = true;
    _drag_start_value = _value;
    emit dragging_changed();
    set_from_x(event->position().x());
}

void StyledSlider::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (_dragging)
        set_from_x(event->position().x());
}

void StyledSlider::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!_dragging)
        return;
    set_from_x(event->position().x());
    _dragging = false;
    emit dragging_changed();
    emit drag_ended(!qFuzzyCompare(_drag_start_value + 1.0, _value + 1.0));
}

void StyledSlider::mouseUngrabEvent()
{
    // Qt also ungrabs after an ordinary release; the flag is already clear by then, so drag_ended
    // is not sent twice.
    if (!_dragging)
        return;
    _dragging = false;
    emit dragging_changed();
    emit drag_ended(!qFuzzyCompare(_drag_start_value + 1.0, _value + 1.0));
}
