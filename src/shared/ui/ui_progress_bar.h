#pragma once

#include "shared/ui/ui_control.h"

// A bar from min_value to max_value; value is kept inside the range.
class UiProgressBar : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UiProgressBarBase)
    Q_PROPERTY(double min_value READ min_value WRITE set_min_value NOTIFY changed)
    Q_PROPERTY(double max_value READ max_value WRITE set_max_value NOTIFY changed)
    Q_PROPERTY(double value READ value WRITE set_value NOTIFY changed)
    Q_PROPERTY(double ratio READ ratio NOTIFY changed)

public:
    explicit UiProgressBar(QQuickItem *parent = nullptr) : UiControl(parent) { mark_scene_root(); }
    double min_value() const { return _min; }
    void set_min_value(double v);
    double max_value() const { return _max; }
    void set_max_value(double v);
    double value() const { return _value; }
    void set_value(double v);
    double ratio() const;

signals:
    void changed();

private:
    double _min = 0;
    double _max = 100;
    double _value = 0;
};
