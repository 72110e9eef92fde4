#pragma once

#include "screens/account/auth_panel.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QStringList>
#include <functional>

#include "shared/ui/ui_input.h"

// The registration panel: in the login screen a two-step sign-up (e-mail and password,
// then user name and display name) with browser sign-in; as a screen of its own
// ("scenes/register/register", opened for a signed-in guest) the upgrade of the guest's
// account to a full one, on one page with three save buttons.
class RegisterController : public AuthPanel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RegisterPanelBase)
    // Parts the scene hands over.
    Q_PROPERTY(UIInput *email_field READ email_field WRITE set_email_field NOTIFY parts_changed)
    Q_PROPERTY(UIInput *password_field READ password_field WRITE set_password_field NOTIFY parts_changed)
    Q_PROPERTY(UIInput *password_confirm_field READ password_confirm_field WRITE set_password_confirm_field NOTIFY parts_changed)
    Q_PROPERTY(UIInput *username_field READ username_field WRITE set_username_field NOTIFY parts_changed)
    Q_PROPERTY(UIInput *display_name_field READ display_name_field WRITE set_display_name_field NOTIFY parts_changed)
    Q_PROPERTY(QQuickItem *body READ body WRITE set_body NOTIFY parts_changed)
    Q_PROPERTY(QQuickItem *register_button READ register_button WRITE set_register_button NOTIFY parts_changed)
    // What the scene shows.
    Q_PROPERTY(bool upgrade_mode READ upgrade_mode NOTIFY state_changed)
    Q_PROPERTY(int step READ step NOTIFY state_changed)
    Q_PROPERTY(bool standalone READ standalone NOTIFY state_changed)
    Q_PROPERTY(QString title READ title NOTIFY state_changed)
    Q_PROPERTY(bool busy READ busy NOTIFY state_changed)
    Q_PROPERTY(bool social_running READ social_running NOTIFY state_changed)
    Q_PROPERTY(QString register_button_text READ register_button_text NOTIFY state_changed)
    Q_PROPERTY(bool saving_display_name READ saving_display_name NOTIFY state_changed)
    Q_PROPERTY(bool saving_credentials READ saving_credentials NOTIFY state_changed)

public:
    static const QStringList SUGGEST_WORDS;
    static constexpr int SUGGEST_STEM_MAX = 14;
    static constexpr double STEP_FADE_SEC = 0.24;

    // Where the panel's random generator takes its seed; empty: a random one.
    static inline std::function<quint32()> seed_source;
    // A user name from the display name's ASCII letters and digits (else a word of the
    // list), cut to 14, and a number from 10 to 9998.
    static QString suggest_username(const QString &display_name, QRandomGenerator &rng);

    explicit RegisterController(QQuickItem *parent = nullptr);

    UIInput *email_field() const { return _email; }
    void set_email_field(UIInput *f) { if (assign_part(_email, f)) emit parts_changed(); }
    UIInput *password_field() const { return _password; }
    void set_password_field(UIInput *f) { if (assign_part(_password, f)) emit parts_changed(); }
    UIInput *password_confirm_field() const { return _password_confirm; }
    void set_password_confirm_field(UIInput *f) { if (assign_part(_password_confirm, f)) emit parts_changed(); }
    UIInput *username_field() const { return _username; }
    void set_username_field(UIInput *f) { if (assign_part(_username, f)) emit parts_changed(); }
    UIInput *display_name_field() const { return _display_name; }
    void set_display_name_field(UIInput *f) { if (assign_part(_display_name, f)) emit parts_changed(); }
    QQuickItem *body() const { return _body; }
    void set_body(QQuickItem *b) { if (assign_part(_body, b)) emit parts_changed(); }
    QQuickItem *register_button() const { return _register_button; }
    void set_register_button(QQuickItem *b) { if (assign_part(_register_button, b)) emit parts_changed(); }

    bool upgrade_mode() const { return _is_guest_upgrade; }
    int step() const { return _step; }
    bool standalone() const { return _standalone; }
    QString title() const;
    bool busy() const { return _busy; }
    bool social_running() const { return social() != nullptr; }
    QString register_button_text() const;
    bool saving_display_name() const { return _saving_name; }
    bool saving_credentials() const { return _saving_credentials; }
    QString last_checked_email() const { return _last_checked_email; }
    QVariant texts() const override;

    void on_shown() override;
    bool _on_back_pressed() override;
    // As a screen of its own the back key acts as the close button.
    bool handle_back() override;

    Q_INVOKABLE void next_pressed();
    Q_INVOKABLE void back_pressed();
    Q_INVOKABLE void login_link_pressed();
    Q_INVOKABLE void close_pressed();
    Q_INVOKABLE void suggest_pressed();
    Q_INVOKABLE void register_pressed();
    Q_INVOKABLE void google_pressed();
    Q_INVOKABLE void telegram_pressed();
    Q_INVOKABLE void save_display_name_pressed();
    Q_INVOKABLE void save_email_pressed();
    Q_INVOKABLE void save_credentials_pressed();

    QCoro::Task<> register_flow();
    QCoro::Task<> save_display_name();
    void save_email();
    QCoro::Task<> save_credentials();
    QCoro::Task<> check_email_available();

signals:
    void state_changed();

protected:
    void _start() override;

private:
    QCoro::Task<> social_flow(QString provider);
    void social_pressed(const QString &provider);
    void go_to_step(int step);
    void fade_body();
    void set_busy(bool busy);
    void set_social_changed() { emit state_changed(); }
    void fill_suggestions();
    void start_save(bool RegisterController::*running, QCoro::Task<> (RegisterController::*flow)());

    QPointer<UIInput> _email, _password, _password_confirm, _username, _display_name;
    QPointer<QQuickItem> _body, _register_button;
    bool _is_guest_upgrade = false;
    int _step = 1;
    bool _standalone = false;
    bool _busy = false;
    bool _saving_name = false;
    bool _saving_credentials = false;
    QString _last_checked_email;
    QRandomGenerator _rng;
};
