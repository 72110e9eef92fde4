/*
 * Checks account input, shows the first failure at its field and turns a backend error object into
 * one Persian sentence. The validators report through field_error, which asks ui_input_of whether
 * the field belongs to a UIInput. If it does, the input shows its own message; if not, the field
 * is marked in the table behind plain_marks, its frame is repainted and a toast carries the
 * message. An error object is read by text_of and count_of, so error_to_persian can work with
 * missing or oddly typed values.
 */
#include "screens/account/auth_ui.h"

#include "screens/account/auth_ui_texts.h"
#include "shared/ui/box_panel.h"
#include "shared/ui/callable.h"
#include "shared/ui/design.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/ui_input.h"
#include "shared/ui/ui_parts.h"

#include <QHash>
#include <QJsonValue>
#include <memory>

// Names are compared exactly, case included. They all lead to the same sentence in
// error_to_persian, so the player is not told whether the account or the password was wrong.
const QStringList AuthUi::CREDENTIAL_ERRORS = {
    QStringLiteral("invalid_credentials"), QStringLiteral("InvalidUsernameOrPassword"),
    QStringLiteral("AccountNotFound"),     QStringLiteral("InvalidPassword"),
    QStringLiteral("InvalidEmailOrPassword"),
};

namespace {

QString text_of(const QJsonValue &v)
{
    // A number or a bool is accepted too, so an error sent as 429 reads as "429". Null, a missing
    // key, an array or an object gives an empty string, which callers treat as no value.
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// A whole count the backend sent (attemptsLeft, retryAfterSeconds); 0 when none.
qint64 count_of(const QJsonObject &error, const char *key)
{
    const QJsonValue v = error.value(QLatin1String(key));
    // A fraction is cut toward zero, so 2.9 gives 2. Text that is not a whole number also ends as
    // 0, which callers testing for more than 0 take as not sent.
    if (v.isDouble())
        return qint64(v.toDouble());
    if (v.isString())
        return v.toString().toLongLong();
    return 0;
}

// The plain fields (outside a UIInput) hooked for their marks, each with whether it is
// marked invalid; a field leaves when it is freed.
QHash<const QObject *, bool> &plain_marks()
{
    // A key that is present means the field's signals are already connected, whatever its value.
    // An unmarked field therefore stays in the table as false.
    static QHash<const QObject *, bool> marks;
    return marks;
}

// A plain field's frame: the box it sits in, when it sits in one.
BoxPanel *frame_of(QQuickItem *field)
{
    return field ? qobject_cast<BoxPanel *>(field->parentItem()) : nullptr;
}

void paint_plain(QQuickItem *field)
{
    BoxPanel *frame = frame_of(field);
    if (!frame)
        return;
    // The error style wins over the focus style, so an invalid field stays red while the player is
    // in it.
    const char *style = AuthUi::is_marked_invalid(field) ? "b_field_error"
                        : field->hasActiveFocus()         ? "b_field_focus"
                                                          : "b_field";
    frame->set_box_style(Design::stylebox(QString::fromLatin1(style)));
}

// Focus repaints a marked plain field and any edit clears its mark; once per field.
void connect_plain(QQuickItem *field)
{
    // The pointer serves only as a key here, since the item part of the object is already gone
    // when destroyed is emitted. Without the removal, a new field allocated at the same address
    // would inherit the old mark and never be connected.
    QObject::connect(field, &QObject::destroyed, [field] { plain_marks().remove(field); });
    QObject::connect(field, &QQuickItem::activeFocusChanged, field, [field] { paint_plain(field); });
    // This runs on each edit, but clear_invalid returns early for a field that is not marked, so
    // ordinary typing repaints nothing.
    UiParts::connect_signal(field, "textChanged()", field, [field] { AuthUi::clear_invalid(field); });
}

} // namespace

bool AuthUi::valid_email(const QString &s)
{
    const QString t = s.trimmed();
    const qsizetype at = t.indexOf(u'@');
    // Covers both no @ (-1) and an @ with nothing before it (0).
    if (at <= 0)
        return false;
    const qsizetype dot = t.indexOf(u'.', at);
    if (dot < at + 2)
        return false;
    if (t.endsWith(u'.'))
        return false;
    for (const QChar c : t)
        if (c.isSpace())
            return false;
    return true;
}

bool AuthUi::valid_username(const QString &s)
{
    const QString t = s.trimmed();
    if (t.size() < USERNAME_MIN || t.size() > USERNAME_MAX)
        return false;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        // The ranges are spelled out because QChar's own letter and digit tests would also accept
        // Persian ones.
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

QString AuthUi::normalize_digits(const QString &s)
{
    // The copy is edited in place, one character for one, so the length never changes. U+06F5
    // minus U+06F0 is 5, which becomes '5'.
    QString out = s;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(char16_t(u'0' + (u - 0x06F0)));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(char16_t(u'0' + (u - 0x0660)));
    }
    return out;
}

QString AuthUi::fa_digits(const QVariant &value)
{
    // Taking a QVariant lets callers pass a count directly: 42 becomes "42" and then U+06F4
    // U+06F2.
    QString out = value.toString();
    for (QChar &c : out)
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(0x06F0 + (c.unicode() - u'0')));
    return out;
}

bool AuthUi::validate_password(UIInput *password_field)
{
    // A null field counts as empty: the answer is false, and field_error shows nothing for it.
    // Spaces at the ends do not count, so seven characters with a space on each side are still too
    // short.
    const QString password = password_field ? password_field->text().trimmed() : QString();
    if (password.isEmpty()) {
        field_error(password_field, AuthUiTexts::PASSWORD_EMPTY);
        return false;
    }
    if (password.size() < MIN_PASSWORD) {
        field_error(password_field, AuthUiTexts::PASSWORD_SHORT);
        return false;
    }
    return true;
}

bool AuthUi::validate_credentials(UIInput *email_field, UIInput *password_field)
{
    const QString email = email_field ? email_field->text().trimmed() : QString();
    if (email.isEmpty()) {
        field_error(email_field, AuthUiTexts::EMAIL_EMPTY);
        return false;
    }
    if (!valid_email(email)) {
        field_error(email_field, AuthUiTexts::EMAIL_INVALID);
        return false;
    }
    // Reached only with a good e-mail, so the player sees one message at a time and the focus goes
    // to one field.
    return validate_password(password_field);
}

bool AuthUi::validate_identifier_credentials(UIInput *id_field, UIInput *password_field)
{
    // Only emptiness is checked, because the text may be an e-mail or a username and no single
    // shape fits both.
    if ((id_field ? id_field->text().trimmed() : QString()).isEmpty()) {
        field_error(id_field, AuthUiTexts::IDENTIFIER_EMPTY);
        return false;
    }
    return validate_password(password_field);
}

bool AuthUi::validate_username(UIInput *field)
{
    if (valid_username(field ? field->text() : QString()))
        return true;
    field_error(field, AuthUiTexts::USERNAME_INVALID);
    return false;
}

UIInput *AuthUi::ui_input_of(QQuickItem *field)
{
    // The field itself, or the input whose scene holds it (the edit sits a few levels down).
    for (QQuickItem *it = field; it; it = it->parentItem()) {
        // Tested before the scene-root check, so an input that is itself the root of its scene is
        // still found.
        if (auto *input = qobject_cast<UIInput *>(it))
            return input;
        // Stops the walk at the edge of the scene that holds the field, so an unrelated UIInput
        // further out is not taken for its owner. The field itself is exempt, as it may be a scene
        // root of its own.
        if (it != field && UiParts::is_scene_root(it))
            return nullptr;
    }
    return nullptr;
}

void AuthUi::field_error(QQuickItem *field, const QString &msg, bool focus)
{
    if (!field)
        return;
    if (UIInput *input = ui_input_of(field)) {
        input->set_error(msg);
        if (focus)
            input->focus_edit();
        return;
    }
    // A plain field has no place for text, so the mark shows where and the toast says what.
    // Without a DialogManager only the mark remains.
    mark_invalid(field, focus);
    if (DialogManager *dm = DialogManager::Instance())
        dm->toast(msg, DialogManager::WARNING);
}

bool AuthUi::is_marked_invalid(const QQuickItem *field)
{
    return field && plain_marks().value(field, false);
}

void AuthUi::mark_invalid(QQuickItem *field, bool focus)
{
    if (!field)
        return;
    if (UIInput *input = ui_input_of(field)) {
        input->set_invalid(true);
        if (focus)
            input->focus_edit();
        return;
    }
    // Must come before the insert below, which makes contains() true; in the other order the
    // signals would never be connected.
    if (!plain_marks().contains(field))
        connect_plain(field);
    plain_marks().insert(field, true);
    if (focus)
        field->forceActiveFocus();
    // The focus change may already have painted the frame, but a field that had the focus, or was
    // not given it, sends no such signal.
    paint_plain(field);
}

void AuthUi::clear_invalid(QQuickItem *field)
{
    if (!field)
        return;
    if (UIInput *input = ui_input_of(field)) {
        input->clear_error();
        return;
    }
    if (!is_marked_invalid(field))
        return;
    // Set to false rather than removed: with the key gone, the next mark_invalid would connect the
    // signals a second time.
    plain_marks().insert(field, false);
    paint_plain(field);
}

void AuthUi::use_eye_glyph(UIInput *field)
{
    // The input's reveal button keeps its eye and tooltip in step with what it shows.
    if (field)
        field->set_reveal_toggle(true);
}

void AuthUi::enable_select_all_on_double_click(UIInput *field)
{
    if (field)
        field->set_select_all_on_double_click(true);
}

bool AuthUi::is_credential_error(const QJsonObject &error)
{
    return CREDENTIAL_ERRORS.contains(text_of(error.value(QLatin1String("error"))));
}

QString AuthUi::error_to_persian(const QJsonObject &error)
{
    QString name = text_of(error.value(QLatin1String("error")));
    const QString message = text_of(error.value(QLatin1String("errorMessage")));
    // A reply that has only the HTTP status still gets the rate-limit sentence. A name that was
    // sent takes precedence over the status.
    if (name.isEmpty() && qint64(error.value(QLatin1String("httpCode")).toDouble()) == 429)
        name = QStringLiteral("rate_limited");
    // Captures name by reference, so it also sees the value filled in above.
    const auto is = [&name](std::initializer_list<const char16_t *> names) {
        for (const char16_t *n : names)
            if (name == QStringView(n))
                return true;
        return false;
    };
    if (CREDENTIAL_ERRORS.contains(name))
        return AuthUiTexts::WRONG_CREDENTIALS;
    if (is({u"banned", u"AccountBanned"}))
        return AuthUiTexts::BANNED;
    if (is({u"AccountDeleted"}))
        return AuthUiTexts::DELETED;
    if (is({u"InvalidEmailAddress", u"invalid_email"}))
        return AuthUiTexts::EMAIL_INVALID;
    if (is({u"guest_must_upgrade"}))
        return AuthUiTexts::GUEST_MUST_UPGRADE;
    if (is({u"email_unavailable"}))
        return AuthUiTexts::EMAIL_UNAVAILABLE;
    if (is({u"email_send_failed"}))
        return AuthUiTexts::EMAIL_SEND_FAILED;
    if (is({u"code_expired"}))
        return AuthUiTexts::CODE_EXPIRED;
    if (is({u"invalid_code"})) {
        // With attemptsLeft at 2 the sentence names the count in Persian digits; at 0 or missing,
        // the plain wrong-code sentence is used.
        const qint64 left = count_of(error, "attemptsLeft");
        return left > 0 ? AuthUiTexts::CODE_WRONG_LEFT.arg(fa_digits(left)) : AuthUiTexts::CODE_WRONG;
    }
    if (is({u"too_many_attempts"}))
        return AuthUiTexts::TOO_MANY_ATTEMPTS;
    if (is({u"email_taken", u"EmailAddressNotAvailable"}))
        return AuthUiTexts::EMAIL_TAKEN;
    if (is({u"username_taken"}))
        return AuthUiTexts::USERNAME_TAKEN;
    if (is({u"not_upgradable"}))
        return AuthUiTexts::NOT_UPGRADABLE;
    if (is({u"bad_request", u"InvalidParams", u"InvalidRequest"})) {
        // These names are generic, so the backend's message decides which sentence fits; lower
        // case makes the search ignore capitals.
        const QString lower = message.toLower();
        const bool about_credentials = lower.contains(u"password") || lower.contains(u"username")
                                       || lower.contains(u"input parameters");
        return about_credentials ? AuthUiTexts::BAD_CREDENTIAL_INPUT : AuthUiTexts::BAD_INPUT;
    }
    if (is({u"ServiceUnavailable", u"InternalServerError"}))
        return AuthUiTexts::SERVER_ERROR;
    if (is({u"LocalError"}))
        return AuthUiTexts::NO_CONNECTION;
    if (is({u"rate_limited", u"APIClientRequestRateLimitExceeded", u"FailedLoginAttemptRateLimitExceeded"})) {
        const qint64 wait = count_of(error, "retryAfterSeconds");
        return wait > 0 ? AuthUiTexts::RATE_LIMITED_FOR.arg(fa_digits(wait)) : AuthUiTexts::RATE_LIMITED;
    }
    // An unknown name falls through to here, and the backend's own message is shown inside the
    // sentence when there is one.
    return message.isEmpty() ? AuthUiTexts::ERROR : AuthUiTexts::ERROR_WITH.arg(message);
}

QQuickItem *AuthUi::show_social_waiting(const QString &provider, std::function<void()> on_cancel)
{
    DialogManager *dm = DialogManager::Instance();
    if (!dm)
        return nullptr;
    // Once, whether the button runs it, the dialog goes, or both.
    auto pending = std::make_shared<std::function<void()>>(std::move(on_cancel));
    // Each copy of this lambda shares the same pending function, so whichever runs first uses it
    // up for the rest. An empty on_cancel is skipped by the same test.
    auto cancel_once = [pending] {
        if (!*pending)
            return;
        // Emptied before the call, because fn may itself close the dialog and come back here
        // through the signals below.
        const std::function<void()> fn = std::move(*pending);
        *pending = nullptr;
        fn();
    };
    const QString title = provider == u"google" ? AuthUiTexts::SOCIAL_TITLE_GOOGLE : AuthUiTexts::SOCIAL_TITLE_TELEGRAM;
    const QString message = AuthUiTexts::SOCIAL_WAITING + u'\n' + AuthUiTexts::SOCIAL_RETURN;
    QQuickItem *dialog = dm->show_dialog(title, message, {DialogManager::_button(AuthUiTexts::SOCIAL_CANCEL, QStringLiteral("gray"))},
                                         {Callable::of(cancel_once)});
    // A dialog that could not be shown counts as cancelled, so on_cancel has already run when null
    // is returned from here.
    if (!dialog) {
        cancel_once();
        return nullptr;
    }
    // This also fires when the caller removes the dialog after a finished sign-in, so on_cancel
    // must cope with being run then.
    QObject::connect(dialog, &QObject::destroyed, cancel_once);
    // Taken out of the tree counts as closed, before the deferred delete comes.
    QObject::connect(dialog, &QQuickItem::parentChanged, dialog, [cancel_once](QQuickItem *parent) {
        if (!parent)
            cancel_once();
    });
    return dialog;
}
