#pragma once

#include "screens/screen_base.h"
#include "shared/ui/ui_input.h"

#include <QPointer>
#include <functional>

// A password asked for twice, on the dialog layer (routes::PASSWORD_PROMPT): hidden,
// sensitive input without prediction, the sign-up's password rule, and both entries
// alike before it confirms. The password is handed on as typed, never trimmed.
class PasswordPrompt : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PasswordPromptBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY configured)
    Q_PROPERTY(QString message READ message NOTIFY configured)
    Q_PROPERTY(UIInput *password_field READ password_field WRITE set_password_field NOTIFY parts_changed)
    Q_PROPERTY(UIInput *confirm_field READ confirm_field WRITE set_confirm_field NOTIFY parts_changed)

public:
    static inline const QString NODE_NAME = QStringLiteral("PasswordPrompt");
    using Confirmed = std::function<void(const QString &password)>;

    explicit PasswordPrompt(QQuickItem *parent = nullptr);

    static PasswordPrompt *open(QObject *tree, const QString &title, const QString &message, Confirmed on_confirm);

    QVariant texts() const;
    QString title() const { return _title; }
    QString message() const { return _message; }
    UIInput *password_field() const { return _password; }
    void set_password_field(UIInput *f) { if (assign_part(_password, f)) emit parts_changed(); }
    UIInput *confirm_field() const { return _confirm; }
    void set_confirm_field(UIInput *f) { if (assign_part(_confirm, f)) emit parts_changed(); }

    Q_INVOKABLE void submit();
    Q_INVOKABLE void close();
    bool handle_back() override;

signals:
    void configured();
    void parts_changed();

private:
    QString _title;
    QString _message;
    Confirmed _on_confirm;
    QPointer<UIInput> _password;
    QPointer<UIInput> _confirm;
};
