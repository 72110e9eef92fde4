#pragma once

#include "screens/account/auth_panel.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QUrl>

#include "shared/ui/ui_input.h"

// The login panel (the login screen's first panel): resumes a saved sign-in without
// showing itself, or signs in with an identifier and a password, as a guest or through
// the browser, and hands every new login to the game manager before going home. Debug
// builds add two test accounts; release builds compile them out.
class LoginController : public AuthPanel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LoginPanelBase)
    // Parts the scene hands over.
    Q_PROPERTY(UIInput *username_field READ username_field WRITE set_username_field NOTIFY parts_changed)
    Q_PROPERTY(UIInput *password_field READ password_field WRITE set_password_field NOTIFY parts_changed)
    Q_PROPERTY(QQuickItem *login_button READ login_button WRITE set_login_button NOTIFY parts_changed)
    // What the scene shows.
    Q_PROPERTY(bool busy READ busy NOTIFY state_changed)
    Q_PROPERTY(bool retry_mode READ retry_mode NOTIFY state_changed)
    Q_PROPERTY(QString login_button_text READ login_button_text NOTIFY state_changed)
    Q_PROPERTY(bool remember_shown READ remember_shown CONSTANT)
    Q_PROPERTY(bool remember_checked READ remember_checked WRITE set_remember_checked NOTIFY state_changed)
    // The test accounts' panel (debug builds); empty in release builds, where it does not exist.
    Q_PROPERTY(QUrl debug_panel READ debug_panel CONSTANT)

public:
    static inline const QString LOGIN_FILE = QStringLiteral("login.cfg");
    static inline const QString LOGIN_SECTION = QStringLiteral("login");
    static inline const QString LOGIN_KEY = QStringLiteral("username");

    explicit LoginController(QQuickItem *parent = nullptr);

    // login.cfg: the identifier of the last successful sign-in from the form; "" when
    // missing or unreadable. Saving replaces the whole file; false when it could not.
    static QString saved_identifier();
    static bool save_identifier(const QString &identifier);

    UIInput *username_field() const { return _username; }
    void set_username_field(UIInput *f) { if (assign_part(_username, f)) emit parts_changed(); }
    UIInput *password_field() const { return _password; }
    void set_password_field(UIInput *f) { if (assign_part(_password, f)) emit parts_changed(); }
    QQuickItem *login_button() const { return _login_button; }
    void set_login_button(QQuickItem *b) { if (assign_part(_login_button, b)) emit parts_changed(); }

    bool busy() const { return _busy; }
    bool retry_mode() const { return _retry_resume; }
    QString login_button_text() const;
    bool remember_shown() const;
    bool remember_checked() const { return _remember; }
    void set_remember_checked(bool on);
    QUrl debug_panel() const;
    QVariant texts() const override;

    // The buttons.
    Q_INVOKABLE void login_pressed();
    Q_INVOKABLE void guest_pressed();
    Q_INVOKABLE void google_pressed();
    Q_INVOKABLE void telegram_pressed();
    Q_INVOKABLE void register_pressed();
    Q_INVOKABLE void forgot_pressed();
    Q_INVOKABLE void close_pressed();

    // The flows behind them.
    QCoro::Task<> login_flow();
    QCoro::Task<> guest_flow();
    QCoro::Task<> social_flow(QString provider);
    QCoro::Task<> proceed_to_home(bool silent = false);

#ifdef TORVA_DEBUG_BUILD
    struct DebugUser
    {
        QString identifier;
        QString password;
    };
    // The two test accounts (build settings).
    static QList<DebugUser> debug_users();
    Q_INVOKABLE void debug_login_pressed(int index);
    QCoro::Task<> on_debug_login(QString username, QString password);
#endif

signals:
    void state_changed();

protected:
    void _start() override;

private:
    QCoro::Task<> silent_refresh();
    QCoro::Task<> silent_guest();
    // The new login to the game manager, then home.
    QCoro::Task<> hand_on(QJsonObject login, bool is_guest, bool silent);
    // A refresh went through: the saved sign-in to the game manager, then home (brief).
    QCoro::Task<> hand_on_refreshed();
    // The form's and a test account's sign-in with an identifier and a password.
    QCoro::Task<> sign_in_with(QString identifier, QString password, bool remember_identifier);
    void social_pressed(const QString &provider);
    void _on_login_failed(const QJsonObject &error, bool credentials);
    void _set_buttons_disabled(bool disabled);
    void show_panel();
    void on_password_edited();
    bool ask_remember() const { return remember_shown() && _remember; }
#ifdef TORVA_DEBUG_BUILD
    QCoro::Task<> debug_auto_login(DebugUser user);
#endif

    QPointer<UIInput> _username;
    QPointer<UIInput> _password;
    QPointer<QQuickItem> _login_button;
    bool _busy = false;
    bool _retry_resume = false;
    bool _remember = false;
};
