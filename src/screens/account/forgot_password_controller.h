/*
 * Declares the QML type ForgotPanelBase. The scene hands in the e-mail field and the success box
 * through properties and reads back the two flags and the button text, which share state_changed
 * as their notifier.
 */
#pragma once

#include "screens/account/auth_panel.h"

#include <QPointer>

#include "shared/ui/ui_input.h"

// The password recovery page of the login screen: asks the backend to send a recovery
// link to an address and shows a success box; the rest happens outside the app.
class ForgotPasswordController : public AuthPanel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ForgotPanelBase)
    Q_PROPERTY(UIInput *email_field READ email_field WRITE set_email_field NOTIFY parts_changed)
    Q_PROPERTY(QQuickItem *success_box READ success_box WRITE set_success_box NOTIFY parts_changed)
    Q_PROPERTY(bool succeeded READ succeeded NOTIFY state_changed)
    Q_PROPERTY(bool sending READ sending NOTIFY state_changed)
    Q_PROPERTY(QString send_button_text READ send_button_text NOTIFY state_changed)

public:
    explicit ForgotPasswordController(QQuickItem *parent = nullptr);

    UIInput *email_field() const { return _email; }
    // Both parts share parts_changed, so replacing either one makes bindings on both read again;
    // an assignment that assign_part() turns down emits nothing.
    void set_email_field(UIInput *f) { if (assign_part(_email, f)) emit parts_changed(); }
    QQuickItem *success_box() const { return _success_box; }
    void set_success_box(QQuickItem *b) { if (assign_part(_success_box, b)) emit parts_changed(); }
    bool succeeded() const { return _succeeded; }
    bool sending() const { return _sending; }
    QString send_button_text() const;
    QVariant texts() const override;

    void on_shown() override;
    bool _on_back_pressed() override;

    Q_INVOKABLE void send_pressed();
    Q_INVOKABLE void back_pressed();
    QCoro::Task<> send_flow();

signals:
    void state_changed();

protected:
    void _start() override;

private:
    // Emits state_changed only when the value differs.
    void set_sending(bool on);

    // Pointers that do not own: each turns null when its item is destroyed, so test before use.
    QPointer<UIInput> _email;
    QPointer<QQuickItem> _success_box;
    // Stays true after a successful request until the page is shown again.
    bool _succeeded = false;
    bool _sending = false;
};
