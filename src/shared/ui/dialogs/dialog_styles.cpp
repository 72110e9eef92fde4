/*
 * Turns a style word into a role, the role into a set of box names and colours, and writes those
 * onto a button. apply_button_style() runs the whole chain: role_for(), then look_for_role(), then
 * one write for each look property the button declares. Nothing is kept between calls, so a later
 * call with another word overwrites the earlier look.
 */
#include "shared/ui/dialogs/dialog_styles.h"

#include "shared/ui/design.h"

#include <QMetaProperty>
#include <QVariant>

// Shared by all four roles; the fractions are 138, 148 and 160 out of 255.
const QColor DialogStyles::DISABLED_FONT = QColor::fromRgbF(0.5412f, 0.5804f, 0.6275f);

// The comparison is exact and case-sensitive. Each role name maps to itself, so a role can be
// passed where a style is expected. An empty or unknown word, "Gold" included, falls through to
// SECONDARY.
QString DialogStyles::role_for(const QString &style)
{
    if (style == QLatin1String("gold") || style == QLatin1String("green") || style == QLatin1String("primary"))
        return PRIMARY;
    if (style == QLatin1String("red") || style == QLatin1String("danger"))
        return DANGER;
    if (style == QLatin1String("gray") || style == QLatin1String("grey") || style == QLatin1String("tertiary"))
        return TERTIARY;
    return SECONDARY;
}

DialogStyles::Look DialogStyles::look_for_role(const QString &role)
{
    if (role == PRIMARY)
        return {QStringLiteral("b_btn_primary"), QStringLiteral("b_btn_primary_pressed"),
                QStringLiteral("b_btn_primary_disabled"), QColor::fromRgbF(1, 1, 1),
                QColor::fromRgbF(0.03922f, 0.2353f, 0.3137f), 6};
    // There is no danger box for the disabled state here: a disabled danger button shares the
    // secondary one.
    if (role == DANGER)
        return {QStringLiteral("b_btn_danger"), QStringLiteral("b_btn_danger_pressed"),
                QStringLiteral("b_btn_secondary_disabled"), QColor::fromRgbF(1, 1, 1),
                QColor::fromRgbF(0.2275f, 0.0549f, 0.07843f), 6};
    if (role == TERTIARY)
        return {QStringLiteral("b_btn_tertiary"), QStringLiteral("b_btn_tertiary_pressed"),
                QStringLiteral("b_btn_tertiary_disabled"), QColor::fromRgbF(0.8824f, 0.9098f, 0.9412f),
                QColor::fromRgbF(0.07843f, 0.09412f, 0.1255f), 5};
    // Reached for SECONDARY and also for any string that is not a role, so a look is never empty.
    return {QStringLiteral("b_btn_secondary"), QStringLiteral("b_btn_secondary_pressed"),
            QStringLiteral("b_btn_secondary_disabled"), QColor::fromRgbF(1, 0.8392f, 0.549f),
            QColor::fromRgbF(0.07843f, 0.09412f, 0.1255f), 6};
}

// Styles a button it is handed (a dialog's or any scene's): the one writer into nodes here,
// and only of the look properties the button has.
void DialogStyles::apply_button_style(QObject *button, const QString &style)
{
    if (!button)
        return;
    const QString role = role_for(style);
    const Look look = look_for_role(role);
    // The property check matters because setProperty() with an undeclared name would quietly add a
    // dynamic property to the button.
    auto set = [button](const char *name, const QVariant &value) {
        if (button->metaObject()->indexOfProperty(name) >= 0)
            button->setProperty(name, value);  // the button handed in
    };
    // Box slots take the packaged style itself; a slot that holds a name gets the name.
    auto set_box = [button](const char *name, const QString &style_name) {
        const int index = button->metaObject()->indexOfProperty(name);
        if (index < 0)
            return;
        // The declared type of the slot decides what is written: for "green", a QString
        // normal_style receives "b_btn_primary", while a slot of another type receives the
        // stylebox that Design returns for that name.
        if (button->metaObject()->property(index).metaType().id() == QMetaType::QString)
            button->setProperty(name, style_name);  // the button handed in
        else
            button->setProperty(name, QVariant::fromValue(Design::stylebox(style_name)));  // the button handed in
    };
    set("role", role);
    set_box("normal_style", look.normal);
    // Hover and focus reuse the normal box, so only pressing or disabling changes the background.
    set_box("hover_style", look.normal);
    set_box("focus_style", look.normal);
    set_box("pressed_style", look.pressed);
    set_box("hover_pressed_style", look.pressed);
    set_box("disabled_style", look.disabled);
    for (const char *name : {"font_color", "font_hover_color", "font_focus_color", "font_pressed_color",
                             "font_hover_pressed_color"})
        set(name, look.font);
    set("font_disabled_color", DISABLED_FONT);
    set("outline_color", look.outline);
    set("outline_size", look.outline_size);
}
