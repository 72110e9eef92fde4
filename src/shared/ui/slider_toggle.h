#pragma once

#include "shared/ui/ui_control.h"

#include <QPointer>

class Tween;

// An on/off switch: a track, a knob that slides along it and a touch area over both.
// Knob places run along the reading direction: 0 the start, 1 the end (the left and the
// right end, the other way round in a right-to-left layout, which the scene mirrors).
class SliderToggle : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SliderToggleBase)
    Q_PROPERTY(bool is_on READ is_on WRITE set_value_no_signal NOTIFY is_on_changed)
    Q_PROPERTY(double animation_duration READ animation_duration WRITE set_animation_duration NOTIFY settings_changed)
    Q_PROPERTY(double off_position READ off_position WRITE set_off_position NOTIFY settings_changed)
    Q_PROPERTY(double on_position READ on_position WRITE set_on_position NOTIFY settings_changed)
    Q_PROPERTY(double knob_position READ knob_position WRITE set_knob_position NOTIFY knob_position_changed)
    Q_PROPERTY(double knob_width READ knob_width NOTIFY look_changed)
    // The track and knob pictures of the state shown (the scene's "off" until it appears).
    Q_PROPERTY(QUrl track_texture READ track_texture NOTIFY look_changed)
    Q_PROPERTY(QUrl knob_texture READ knob_texture NOTIFY look_changed)

public:
    static constexpr double ASSUMED_KNOB_WIDTH = 56.0;

    explicit SliderToggle(QQuickItem *parent = nullptr);

    bool is_on() const { return _is_on; }
    double animation_duration() const { return _duration; }
    void set_animation_duration(double d);
    double off_position() const { return _off; }
    void set_off_position(double p);
    double on_position() const { return _on; }
    void set_on_position(double p);
    double knob_position() const { return _knob; }
    void set_knob_position(double f);
    double knob_width() const { return _knob_width; }
    QUrl track_texture() const;
    QUrl knob_texture() const;

    Q_INVOKABLE void set_value(bool value, bool animate = true);
    Q_INVOKABLE void set_value_no_signal(bool value);
    bool animating() const;

signals:
    void toggled(bool is_on);
    void is_on_changed();
    void settings_changed();
    void knob_position_changed();
    void look_changed();

protected:
    void _ready() override;

private:
    void on_press();
    void show_state(bool animate);

    bool _is_on = false;
    bool _shown_on = false;
    double _duration = 0.25;
    double _off = 0.0;
    double _on = 1.0;
    double _knob = 0.0;
    double _knob_width = ASSUMED_KNOB_WIDTH;
    QPointer<Tween> _tween;
};
