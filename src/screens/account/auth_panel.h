#pragma once

#include "screens/screen_base.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <functional>

#include "core/backend/social_auth.h"

// A panel of the login screen (login, registration, recovery) and what the three share:
// the shell's contract (navigate_requested, on_shown, _on_back_pressed), the form's error
// line, the failure motion, button flows started through AsyncSafe, and the browser
// sign-in with its waiting dialog.
class AuthPanel : public ScreenBase
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString form_error READ form_error NOTIFY form_error_changed)
    Q_PROPERTY(bool form_error_shown READ form_error_shown NOTIFY form_error_changed)
    // The card that shakes on a failure (the scene's CenterContainer/Panel).
    Q_PROPERTY(QQuickItem *card READ card WRITE set_card NOTIFY parts_changed)
    // The panel's texts, by name (`root.texts.NAME`).
    Q_PROPERTY(QVariant texts READ texts CONSTANT)

public:
    using Opener = std::function<bool(const QUrl &)>;
    // How a browser sign-in opens its start page; empty: the system browser.
    static inline Opener open_browser;
    // How the app quits (the close button, the exit question); empty: the application's quit.
    static inline std::function<void()> quit_app;
    static void quit();

    explicit AuthPanel(QQuickItem *parent = nullptr);

    // Called by the shell just before a switch shows the panel.
    virtual void on_shown() {}
    // The back key while the panel is current (not the login panel); false: none.
    virtual bool _on_back_pressed() { return false; }

    // The panel's start, once, whether its own appearance or the shell asks first.
    void start();
    bool started() const { return _started; }

    QString form_error() const { return _form_error; }
    bool form_error_shown() const { return !_form_error.isEmpty(); }
    QQuickItem *card() const { return _card; }
    void set_card(QQuickItem *card) { if (assign_part(_card, card)) emit parts_changed(); }
    virtual QVariant texts() const { return {}; }

    // The running browser sign-in and its waiting dialog, or null.
    SocialAuth *social() const { return _social; }
    QQuickItem *social_dialog() const { return _social_dialog; }
    // The social cancel button: asks the running browser sign-in to stop.
    Q_INVOKABLE void social_cancel_pressed();

signals:
    void navigate_requested(const QString &target);
    void form_error_changed();
    void parts_changed();

protected:
    void _ready() override;
    virtual void _start() {}

    // form_error(line, msg): shows the message in the form's line; "" hides it.
    void set_form_error(const QString &msg);
    // A failed submission: the card shakes and the screen edge pulses in the danger
    // colour (neither under reduced motion).
    void show_failure_motion();
    // Starts a button's flow through AsyncSafe, with the recovery that puts the controls
    // back should the flow not start.
    void start_flow(std::function<QCoro::Task<>()> flow, std::function<void()> recover);

    // One browser sign-in with its waiting dialog: {"ok", "login"} or a failure (with
    // "cancelled"). The flow is dropped before the dialog is freed, so the dialog's own
    // cancel finds nothing to stop. Empty when the panel went away meanwhile.
    QCoro::Task<QJsonObject> run_social(QString provider);

private:
    bool _started = false;
    QPointer<QQuickItem> _card;
    QString _form_error;
    QPointer<SocialAuth> _social;
    QPointer<QQuickItem> _social_dialog;
};
