/*
 * Keeps an icon, a label and two optional box styles for a button, and copies the styles into the
 * base button's look slots. Styles set before the item is ready are stored and applied by
 * _ready(); later ones are applied at once.
 */
#include "shared/ui/stylish_button.h"

StylishButton::StylishButton(QQuickItem *parent) : UiButton(parent)
{
    mark_scene_root();
}

void StylishButton::set_IconTex(const QUrl &u)
{
    _icon_tex = u;
    emit exports_changed();
}

void StylishButton::set_LabelText(const QString &t)
{
    _label_text = t;
    emit exports_changed();
}

void StylishButton::set_NormalStyle(BoxStyle *s)
{
    _normal_style = s;
    emit exports_changed();
    if (is_ready())
        apply();
}

void StylishButton::set_PressedStyle(BoxStyle *s)
{
    _pressed_style = s;
    emit exports_changed();
    if (is_ready())
        apply();
}

void StylishButton::_ready()
{
    apply();
}

// A null style leaves its slots as they were.
void StylishButton::apply()
{
    if (_normal_style) {
        set_normal_style(_normal_style);
        set_hover_style(_normal_style);
        set_focus_style(_normal_style);
    }
    if (_pressed_style) {
        set_pressed_style(_pressed_style);
        set_hover_pressed_style(_pressed_style);
    }
}
