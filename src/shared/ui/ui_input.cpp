/*
 * Keeps a text field's settings and state and derives from them what the scene shows, such as echo
 * mode, icon and box style. The text itself lives in the scene's Edit part, whose signals _ready()
 * connects. The invalid flag and the error line are separate: set_error() raises both,
 * set_invalid(true) raises only the flag, and set_invalid(false) drops both.
 */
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
    emit look_changed();
}

void UIInput::set_secret(bool s)
{
    // Two signals are needed: input_hints and reveal_shown notify through settings_changed,
    // echo_mode through look_changed.
    _secret = s;
    emit settings_changed();
    emit look_changed();
}

void UIInput::set_leading_icon(const QUrl &u)
{
    _leading_icon = u;
    emit settings_changed();
    emit look_changed();
}

void UIInput::set_keyboard(int k)
{
    _keyboard = k;
    emit settings_changed();
    emit look_changed();
}

void UIInput::set_reveal_toggle(bool r)
{
    _reveal_toggle = r;
    emit settings_changed();
    emit look_changed();
}

void UIInput::set_editable(bool e)
{
    if (_editable == e)
        return;
    _editable = e;
    emit settings_changed();
}

void UIInput::set_select_all_on_double_click(bool on)
{
    if (_select_all == on)
        return;
    _select_all = on;
    emit settings_changed();
}

// A secret field arrives here as KEYBOARD_PASSWORD whatever its own kind, so a secret
// KEYBOARD_NUMBER field gets the password hints and not digits only. Unlisted values give no
// hints.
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
    if (QQuickItem *e = required_item(QStringLiteral("Edit"))) {
        UiParts::connect_signal(e, "textEdited()", this, [this] { on_edited(); });
        UiParts::connect_signal(e, "accepted()", this, [this] { emit text_submitted(text()); });
        // field_style_name() reads the focus from the edit itself, so a focus change must announce
        // a new look.
        UiParts::connect_signal(e, "activeFocusChanged(bool)", this, [this] { emit look_changed(); });
    }
    if (auto *reveal = qobject_cast<UiButton *>(required_part(QStringLiteral("Reveal")))) {
        reveal->set_toggle_mode(true);
        connect(reveal, &UiButton::toggled, this, &UIInput::on_reveal_toggled);
    }
    emit look_changed();
}

// _revealed changes only through the reveal button, so it keeps its value while secret is switched
// off and on again.
int UIInput::echo_mode() const
{
    return _secret && !_revealed ? ECHO_PASSWORD : ECHO_NORMAL;
}

QUrl UIInput::reveal_icon() const
{
    return UiIcons::icon(_revealed ? QStringLiteral("eye_off") : QStringLiteral("eye"));
}

void UIInput::on_reveal_toggled(bool on)
{
    _revealed = on;
    emit look_changed();
}

QString UIInput::field_style_name() const
{
    // Invalid outranks focus: a focused field with an error still shows the error box.
    if (_invalid)
        return QStringLiteral("b_field_error");
    QQuickItem *e = edit();
    if (e && e->hasActiveFocus())
        return QStringLiteral("b_field_focus");
    return QStringLiteral("b_field");
}

BoxStyle *UIInput::field_style() const
{
    return Design::stylebox(field_style_name());
}

void UIInput::on_edited()
{
    // Cleared before the signal goes out, so an error that a text_changed handler sets for the new
    // text stays.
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
    // The edit owns its text (typing writes it), so code writes it there rather than
    // through a binding that the first key would break.
    if (QQuickItem *e = required_item(QStringLiteral("Edit")))
        e->setProperty("text", t);
}

void UIInput::show_error_line(bool shown)
{
    if (_error_shown == shown)
        return;
    _error_shown = shown;
    emit look_changed();
}

void UIInput::set_error(const QString &msg)
{
    _error_text = msg;
    // Needed when the line is already shown: show_error_line() then returns early, and a changed
    // message would go unannounced.
    emit look_changed();
    show_error_line(true);
    UIMotion::shake(this, 10.0);
    set_invalid(true);
}

void UIInput::set_invalid(bool on)
{
    // Runs even if the flag is already off. Turning the flag on leaves the line as it was, so a
    // field can look invalid without a message.
    if (!on)
        show_error_line(false);
    const bool changed = _invalid != on;
    _invalid = on;
    if (changed) {
        emit look_changed();
        emit invalid_changed();
    }
}

void UIInput::clear_error()
{
    set_invalid(false);
}
