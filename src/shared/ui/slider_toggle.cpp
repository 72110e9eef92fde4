/*
 * Keeps an on/off value and moves a knob to match it. A press and both setters change _is_on and
 * then call show_state, which refreshes the pictures and either tweens the knob or places it at
 * once. Only a press emits toggled; the setters announce the change through is_on_changed alone.
 */
#include "shared/ui/slider_toggle.h"

#include "shared/ui/tween.h"
#include "shared/ui/ui_icons.h"
#include "shared/ui/ui_motion.h"

SliderToggle::SliderToggle(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void SliderToggle::set_animation_duration(double d)
{
    _duration = qMax(0.0, d);
    emit settings_changed();
}

void SliderToggle::set_off_position(double p)
{
    _off = p;
    emit settings_changed();
}

void SliderToggle::set_on_position(double p)
{
    _on = p;
    emit settings_changed();
}

void SliderToggle::set_knob_position(double f)
{
    // Adding 1.0 keeps the comparison usable near zero, where qFuzzyCompare's relative tolerance
    // shrinks to nothing.
    if (qFuzzyCompare(_knob + 1.0, f + 1.0))
        return;
    _knob = f;
    emit knob_position_changed();
}

bool SliderToggle::animating() const
{
    return _tween && _tween->is_running();
}

void SliderToggle::_ready()
{
    // The knob's own width, measured once: the scene places it by this.
    if (QQuickItem *handle = required_path(QStringLiteral("Handle")))
        _knob_width = qMax(1.0, handle->width());
    // Until the item is ready show_state does nothing, so a value set earlier is first shown here,
    // without animation.
    show_state(false);
    UiParts::connect_signal(required_path(QStringLiteral("TouchArea")), "pressed()", this, [this] { on_press(); });
}

void SliderToggle::on_press()
{
    _is_on = !_is_on;
    emit is_on_changed();
    show_state(true);
    emit toggled(_is_on);
}

void SliderToggle::set_value(bool value, bool animate)
{
    if (value == _is_on)
        return;
    _is_on = value;
    emit is_on_changed();
    show_state(animate);
}

void SliderToggle::set_value_no_signal(bool value)
{
    const bool changed = value != _is_on;
    _is_on = value;
    if (changed)
        emit is_on_changed();
    // Runs even when the value is unchanged, which stops a running slide and puts the knob at its
    // end position.
    show_state(false);
}

void SliderToggle::show_state(bool animate)
{
    if (!is_ready())
        return;
    _shown_on = _is_on;
    emit look_changed();
    const double target = _is_on ? _on : _off;
    // The previous tween is stopped first, otherwise two could drive knob_position towards
    // different targets after quick presses.
    if (_tween)
        _tween->kill();
    if (animate && !UIMotion::reduced_motion()) {
        _tween = Tween::create(this);
        _tween->track(this, "knob_position", target, _duration, QEasingCurve::OutCubic);
    } else {
        set_knob_position(target);
    }
}

QUrl SliderToggle::track_texture() const
{
    return UiIcons::texture(_shown_on ? QStringLiteral("b_toggle_track_on") : QStringLiteral("b_toggle_track"));
}

QUrl SliderToggle::knob_texture() const
{
    return UiIcons::texture(_shown_on ? QStringLiteral("b_knob") : QStringLiteral("b_knob_off"));
}
