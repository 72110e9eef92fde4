#include "shared/ui/ui_input.h"

#include "shared/ui/design.h"
#include "shared/ui/ui_button.h"
#include "shared/ui/ui_icons.h"
#include "shared/ui/ui_motion.h"

namespace {
// TextInput.echoMode values.
constexpr int ECHO_NORMAL = 0;
constexpr int ECHO_PASSWORD = 2;
} // namespace

UIInput::UIInput(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void UIInput::set_placeholder(const QString &p)
{
    _placeholder = p;
    emit settings_changed();
    if (is_ready())
        apply_settings();
}

void UIInput::set_secret(bool s)
{
    _secret = s;
    emit settings_changed();
    if (is_ready())
        apply_settings();
}

void UIInput::set_leading_icon(const QUrl &u)
{
    _leading_icon = u;
    emit settings_changed();
    if (is_ready())
        apply_settings();
}

void UIInput::set_keyboard(int k)
{
    _keyboard = k;
    emit settings_changed();
    if (is_ready())
        apply_settings();
}

void UIInput::set_reveal_toggle(bool r)
{
    _reveal_toggle = r;
    emit settings_changed();
    if (is_ready())
        apply_settings();
}

int UIInput::input_hints_for(int keyboard)
{
    switch (keyboard) {
    case KEYBOARD_MULTILINE:
        return Qt::ImhMultiLine;
    case KEYBOARD_NUMBER:
        return Qt::ImhDigitsOnly;
    case KEYBOARD_NUMBER_DECIMAL:
        return Qt::ImhFormattedNumbersOnly;
    case KEYBOARD_PHONE:
        return Qt::ImhDialableCharactersOnly;
    case KEYBOARD_EMAIL_ADDRESS:
        return Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
    case KEYBOARD_PASSWORD:
        return Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    case KEYBOARD_URL:
        return Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase;
    default:
        return Qt::ImhNone;
    }
}

QQuickItem *UIInput::edit() const
{
    return part_item(QStringLiteral("Edit"));
}

void UIInput::_ready()
{
    QQuickItem *e = edit();
    if (e) {
        UiParts::connect_signal(e, "textEdited()", this, [this] { on_edited(); });
        UiParts::connect_signal(e, "accepted()", this, [this] { emit text_submitted(text()); });
        UiParts::connect_signal(e, "activeFocusChanged(bool)", this, [this] { apply_box(); });
    }
    if (auto *reveal = qobject_cast<UiButton *>(part(QStringLiteral("Reveal")))) {
        reveal->set_toggle_mode(true);
        connect(reveal, &UiButton::toggled, this, &UIInput::on_reveal_toggled);
    }
    apply_settings();
    show_error_line(false);
    apply_box();
}

void UIInput::apply_settings()
{
    if (QQuickItem *e = edit()) {
        e->setProperty("echoMode", _secret && !_revealed ? ECHO_PASSWORD : ECHO_NORMAL);
        e->setProperty("inputMethodHints", input_hints_for(effective_keyboard()));
    }
    if (QObject *ph = part(QStringLiteral("Placeholder")))
        ph->setProperty("text", _placeholder);
    if (QObject *icon = part(QStringLiteral("Icon"))) {
        icon->setProperty("source", _leading_icon);
        icon->setProperty("visible", !_leading_icon.isEmpty());
    }
    if (QObject *reveal = part(QStringLiteral("Reveal")))
        reveal->setProperty("visible", _reveal_toggle && _secret);
}

void UIInput::on_reveal_toggled(bool on)
{
    _revealed = on;
    if (auto *reveal = qobject_cast<UiButton *>(part(QStringLiteral("Reveal")))) {
        reveal->set_icon(UiIcons::icon(on ? QStringLiteral("eye_off") : QStringLiteral("eye")));
        reveal->set_tooltip_text(on ? HIDE_PASSWORD : SHOW_PASSWORD);
    }
    if (QQuickItem *e = edit())
        e->setProperty("echoMode", _secret && !on ? ECHO_PASSWORD : ECHO_NORMAL);
}

QString UIInput::field_style_name() const
{
    if (_invalid)
        return QStringLiteral("b_field_error");
    QQuickItem *e = edit();
    if (e && e->hasActiveFocus())
        return QStringLiteral("b_field_focus");
    return QStringLiteral("b_field");
}

void UIInput::apply_box()
{
    if (QObject *field = part(QStringLiteral("Field")))
        field->setProperty("box_style", QVariant::fromValue(Design::stylebox(field_style_name())));
}

void UIInput::on_edited()
{
    clear_error();
    emit text_changed(text());
}

void UIInput::focus_edit()
{
    if (QQuickItem *e = edit())
        e->forceActiveFocus();
}

QString UIInput::text() const
{
    QQuickItem *e = edit();
    return e ? e->property("text").toString() : QString();
}

void UIInput::set_text(const QString &t)
{
    if (QQuickItem *e = edit())
        e->setProperty("text", t);
}

void UIInput::show_error_line(bool shown)
{
    if (QObject *label = part(QStringLiteral("ErrorLabel")))
        label->setProperty("visible", shown);
}

void UIInput::set_error(const QString &msg)
{
    if (QObject *label = part(QStringLiteral("ErrorLabel")))
        label->setProperty("text", msg);
    show_error_line(true);
    UIMotion::shake(this, 10.0);
    set_invalid(true);
}

void UIInput::set_invalid(bool on)
{
    if (!on)
        show_error_line(false);
    const bool changed = _invalid != on;
    _invalid = on;
    if (is_ready())
        apply_box();
    if (changed)
        emit invalid_changed();
}

void UIInput::clear_error()
{
    set_invalid(false);
}
