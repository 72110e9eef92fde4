/*
 * Turns mouse and hover events into button signals and picks the box style that fits the resulting
 * state. Setters skip unchanged values, and a change of state or style slot leads to
 * refresh_style(), which announces a new style if the choice differs from the last. A press runs
 * through button_down(), button_up() and, if released inside, toggled() in toggle mode and then
 * pressed().
 */
#include "shared/ui/ui_button.h"

#include "shared/ui/design.h"

#include <QMouseEvent>

UiButton::UiButton(QQuickItem *parent) : UiControl(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    _font_size = Design::SIZE_BUTTON;
}

void UiButton::set_text(const QString &t)
{
    if (_text == t)
        return;
    _text = t;
    emit look_changed();
}

void UiButton::set_icon(const QUrl &u)
{
    if (_icon == u)
        return;
    _icon = u;
    emit look_changed();
}

void UiButton::set_h_alignment(int a)
{
    if (_h_alignment == a)
        return;
    _h_alignment = a;
    emit look_changed();
}

void UiButton::set_font_color(const QColor &c)
{
    if (_font_color == c)
        return;
    _font_color = c;
    emit look_changed();
}

void UiButton::set_outline_color(const QColor &c)
{
    if (_outline_color == c)
        return;
    _outline_color = c;
    emit look_changed();
}

void UiButton::set_font_size(int s)
{
    if (_font_size == s)
        return;
    _font_size = s;
    emit look_changed();
}

void UiButton::set_tooltip_text(const QString &t)
{
    if (_tooltip == t)
        return;
    _tooltip = t;
    emit look_changed();
}

// Shared by the six style setters; slot is the member to replace.
void UiButton::set_style(QPointer<BoxStyle> &slot, BoxStyle *s)
{
    if (slot == s)
        return;
    slot = s;
    emit styles_changed();
    refresh_style();
}

void UiButton::set_normal_style(BoxStyle *s) { set_style(_normal, s); }
void UiButton::set_hover_style(BoxStyle *s) { set_style(_hover, s); }
void UiButton::set_pressed_style(BoxStyle *s) { set_style(_pressed, s); }
void UiButton::set_hover_pressed_style(BoxStyle *s) { set_style(_hover_pressed, s); }
void UiButton::set_disabled_style(BoxStyle *s) { set_style(_disabled_s, s); }
void UiButton::set_focus_style(BoxStyle *s) { set_style(_focus, s); }

// Disabled beats down, down beats hover and hover beats focus. A toggled-on button under the
// pointer without a hover-pressed style shows the pressed one, or the normal one if that is
// missing too.
BoxStyle *UiButton::current_style() const
{
    // A look without a style of its own falls back to the normal one.
    auto pick = [this](BoxStyle *s) { return s ? s : _normal.data(); };
    if (_disabled)
        return pick(_disabled_s);
    if (is_down())
        return (_hovered && _hover_pressed) ? _hover_pressed.data() : pick(_pressed);
    if (_hovered)
        return pick(_hover);
    if (hasActiveFocus() && _focus)
        return _focus;
    return _normal;
}

void UiButton::refresh_style()
{
    BoxStyle *now = current_style();
    if (now == _current)
        return;
    _current = now;
    emit current_style_changed();
}

void UiButton::set_disabled(bool d)
{
    if (_disabled == d)
        return;
    _disabled = d;
    // Ends a press in progress, so its release no longer counts as a click.
    if (d)
        set_held(false);
    emit state_changed();
    refresh_style();
}

void UiButton::set_toggle_mode(bool t)
{
    if (_toggle_mode == t)
        return;
    _toggle_mode = t;
    emit state_changed();
    refresh_style();
}

void UiButton::set_button_pressed(bool p)
{
    if (_button_pressed == p)
        return;
    // The state is set first, so a toggled() handler already reads the new value.
    set_pressed_no_signal(p);
    if (_toggle_mode)
        emit toggled(p);
}

void UiButton::set_pressed_no_signal(bool p)
{
    if (_button_pressed == p)
        return;
    _button_pressed = p;
    emit state_changed();
    refresh_style();
}

void UiButton::set_self_modulate(double m)
{
    if (qFuzzyCompare(_self_modulate, m))
        return;
    _self_modulate = m;
    emit self_modulate_changed();
}

void UiButton::set_takes_touches(bool on)
{
    if (takes_touches() == on)
        return;
    // takes_touches() reads this mask back, so there is no separate flag to keep in step.
    setAcceptedMouseButtons(on ? Qt::LeftButton : Qt::NoButton);
    setAcceptHoverEvents(on);
    if (!on)
        set_held(false);
    emit state_changed();
}

void UiButton::set_held(bool held)
{
    if (_held == held)
        return;
    _held = held;
    emit state_changed();
    refresh_style();
}

void UiButton::mousePressEvent(QMouseEvent *event)
{
    // Accepting makes this item the mouse grabber, so the move and release come here too; a
    // disabled button also swallows the press.
    event->accept();
    if (_disabled)
        return;
    _inside = true;
    set_held(true);
    emit button_down();
}

void UiButton::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    _inside = contains(event->position());
}

void UiButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The press was refused or has already been cancelled.
    if (!_held)
        return;
    const bool inside = contains(event->position());
    set_held(false);
    emit button_up();
    // Disabled is checked again because a button_up() handler may have set it.
    if (!inside || _disabled)
        return;
    if (_toggle_mode)
        set_button_pressed(!_button_pressed);
    emit pressed();
}

// Qt calls this when the grab is lost, for example to a list that starts to scroll. The press then
// ends without pressed(); after a normal release _held is already false and nothing happens.
void UiButton::mouseUngrabEvent()
{
    if (!_held)
        return;
    set_held(false);
    emit button_up();
}

void UiButton::hoverEnterEvent(QHoverEvent *event)
{
    event->accept();
    if (_hovered)
        return;
    _hovered = true;
    emit state_changed();
    refresh_style();
}

void UiButton::hoverLeaveEvent(QHoverEvent *event)
{
    event->accept();
    if (!_hovered)
        return;
    _hovered = false;
    emit state_changed();
    refresh_style();
}
