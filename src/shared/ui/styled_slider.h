/*
 * Declares a slider that holds a range, a step and a value, and reports both value changes and the
 * start and end of a drag. The mouse handlers and the setters share set_value, so dragged and
 * assigned values obey the same limits.
 */
#pragma once

#include "shared/ui/ui_control.h"

// A horizontal slider whose touch area reaches beyond it by hit_grow. Mirrored, its low
// end is on the right, as a right-to-left layout reads it.
class StyledSlider : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(StyledSliderBase)
    Q_PROPERTY(QVariantList hit_grow READ hit_grow WRITE set_hit_grow NOTIFY hit_grow_changed)
    Q_PROPERTY(double min_value READ min_value WRITE set_min_value NOTIFY range_changed)
    Q_PROPERTY(double max_value READ max_value WRITE set_max_value NOTIFY range_changed)
    Q_PROPERTY(double step READ step WRITE set_step NOTIFY range_changed)
    Q_PROPERTY(double value READ value WRITE set_value NOTIFY value_changed)
    Q_PROPERTY(double ratio READ ratio NOTIFY value_changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY dragging_changed)
    Q_PROPERTY(bool mirrored READ mirrored WRITE set_mirrored NOTIFY mirrored_changed)

public:
    explicit StyledSlider(QQuickItem *parent = nullptr);

    QVariantList hit_grow() const { return ui_margins_to(hit_margins()); }
    void set_hit_grow(const QVariant &v);
    Q_INVOKABLE QRectF hit_rect() const { return grown_rect(); }

    double min_value() const { return _min; }
    void set_min_value(double v);
    double max_value() const { return _max; }
    void set_max_value(double v);
    double step() const { return _step; }
    void set_step(double s);
    double value() const { return _value; }
    void set_value(double v);
    // Gives the value's place in the range, so 45 between 20 and 120 is 0.25. An empty range gives
    // 0 instead of dividing by zero.
    double ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }
    bool dragging() const { return _dragging; }
    bool mirrored() const { return _mirrored; }
    void set_mirrored(bool m);

signals:
    void value_changed(double value);
    void range_changed();
    void hit_grow_changed();
    void dragging_changed();
    void mirrored_changed();
    // The argument compares only the values at the start and end, so dragging away and back
    // reports false.
    void drag_ended(bool value_changed);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void set_from_x(double x);
    double _min = 0;
    double _max = 100;
    // Zero turns snapping off.
    double _step = 1;
    double _value = 0;
    // Taken before the press moves the slider, so a single tap that changes the value counts as a
    // change.
    double _drag_start_value = 0;
    bool _dragging = false;
    // Only flips how x maps to a value; value and ratio still grow from the low end.
    bool _mirrored = false;
};
