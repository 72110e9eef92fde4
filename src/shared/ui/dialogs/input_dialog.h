/*
 * Declares an input dialog whose scene reads its settings through read-only properties. They
 * change together in configure(), and submit() delivers the entered text.
 */
#pragma once

#include "shared/ui/dialogs/dialog_root.h"

#include "shared/ui/dialogs/dialog_texts.h"

#include <QPointer>

class Callable;

// The single-field input dialog (scene routes::INPUT_DIALOG).
class InputDialog : public DialogRoot
{
    Q_OBJECT
    QML_NAMED_ELEMENT(InputDialogBase)
    Q_PROPERTY(QString title READ title NOTIFY configured)
    Q_PROPERTY(QString message READ message NOTIFY configured)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY configured)
    Q_PROPERTY(bool secret READ secret NOTIFY configured)
    Q_PROPERTY(QString confirm_text READ confirm_text NOTIFY configured)
    Q_PROPERTY(QString confirm_style READ confirm_style NOTIFY configured)
public:
    explicit InputDialog(QQuickItem *parent = nullptr);

    QString title() const { return _title; }
    QString message() const { return _message; }
    QString placeholder() const { return _placeholder; }
    bool secret() const { return _secret; }
    QString confirm_text() const { return _confirm_text; }
    QString confirm_style() const { return _confirm_style; }

    // Calling it again replaces every setting, so arguments left out return to these defaults
    // rather than keeping their earlier values.
    Q_INVOKABLE void configure(const QString &title, const QString &message, const QString &placeholder,
                               const QString &initial_text = QString(), const QString &confirm_text = QString(),
                               const QString &confirm_style = QStringLiteral("green"), bool secret = false,
                               const QVariant &on_confirm = QVariant());
    Q_INVOKABLE void submit();

signals:
    // The one notifier for all six properties: a single emission makes every binding read again,
    // so it must come after all members are set.
    void configured();

protected:
    void componentComplete() override;

private:
    // Becomes null by itself if the Callable is destroyed, which is why submit() tests it before
    // calling.
    QPointer<Callable> _on_confirm;
    QString _title, _message, _placeholder;
    bool _secret = false;
    // These starting values equal what configure() yields by default, so a scene shown before that
    // call already has a labelled button.
    QString _confirm_text = DialogTexts::CONFIRM;
    QString _confirm_style = QStringLiteral("green");
};
