#pragma once

#include <QJsonObject>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class UIInput;

// The rules and messages of every screen that takes account input (sign-in, registration,
// recovery, the e-mail code and the profile): the input shapes, digits in and out, the
// validators that show their first failure at its field, and one Persian sentence for
// every backend error. Stateless but for the marks of plain fields, kept while each lives.
class AuthUi
{
public:
    static constexpr int MIN_PASSWORD = 8;
    static constexpr int USERNAME_MIN = 3;
    static constexpr int USERNAME_MAX = 20;
    static const QStringList CREDENTIAL_ERRORS;

    static bool valid_email(const QString &s);
    static bool valid_username(const QString &s);
    // Persian (U+06F0..) and Arabic-Indic (U+0660..) digits to ASCII; the rest unchanged.
    static QString normalize_digits(const QString &s);
    // The value as text with its ASCII digits written in Persian.
    static QString fa_digits(const QVariant &value);

    // Each trims, stops at the first failure, shows it at its field (which takes the
    // focus) and answers false; true when every rule holds. The password's length is
    // that of its trimmed text.
    static bool validate_credentials(UIInput *email_field, UIInput *password_field);
    static bool validate_identifier_credentials(UIInput *id_field, UIInput *password_field);
    static bool validate_username(UIInput *field);
    // The password rule alone: not empty and at least MIN_PASSWORD after trimming.
    static bool validate_password(UIInput *password_field);

    // The message at a field: under a UIInput (which shakes and turns red), else the
    // plain field is marked and the message goes to a warning toast.
    static void field_error(QQuickItem *field, const QString &msg, bool focus = true);
    // The UIInput a field is (or belongs to); null for a plain field.
    static UIInput *ui_input_of(QQuickItem *field);
    static void mark_invalid(QQuickItem *field, bool focus = true);
    static void clear_invalid(QQuickItem *field);
    static bool is_marked_invalid(const QQuickItem *field);

    // The reveal button of a password input, its eye icon and tooltip following it.
    static void use_eye_glyph(UIInput *field);
    static void enable_select_all_on_double_click(UIInput *field);

    static bool is_credential_error(const QJsonObject &error);
    static QString error_to_persian(const QJsonObject &error);

    // The browser sign-in's waiting dialog; on_cancel runs once, whichever way the dialog
    // closes (its button, close control, the back key, Escape, or being freed). Null
    // without the dialog service.
    static QQuickItem *show_social_waiting(const QString &provider, std::function<void()> on_cancel);
};
