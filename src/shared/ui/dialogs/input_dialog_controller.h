/*
 * Declares an input dialog that keeps only its callback; titles, text and styles are written
 * straight into the scene's parts.
 */
#pragma once

#include "shared/ui/dialogs/dialog_base.h"

#include <QPointer>

class Callable;

// The single-field input dialog (scene "scenes/shared/input_dialog").
class InputDialogController : public DialogBase
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit InputDialogController(QQuickItem *parent = nullptr);

    Q_INVOKABLE void configure(const QString &title, const QString &message, const QString &placeholder,
                               const QString &initial_text = QString(), const QString &confirm_text = QString(),
                               const QString &confirm_style = QStringLiteral("green"), bool secret = false,
                               const QVariant &on_confirm = QVariant());
    Q_INVOKABLE void submit();

protected:
    void componentComplete() override;

private:
    // Turns null when the Callable is destroyed, so it has to be tested before each use.
    QPointer<Callable> _on_confirm;
};
