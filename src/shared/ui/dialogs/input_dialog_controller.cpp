/*
 * Asks for one line of text, writing directly into the named parts of the scene instead of
 * exposing properties. configure() pushes labels, field settings and button look into whichever
 * parts are found, and submit() reads the field, calls the callback and closes. No setting is kept
 * here except the callback.
 */
#include "shared/ui/dialogs/input_dialog_controller.h"

#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_styles.h"
#include "shared/ui/dialogs/dialog_texts.h"

#include <QQmlEngine>

InputDialogController::InputDialogController(QQuickItem *parent) : DialogBase(parent) {}

void InputDialogController::componentComplete()
{
    DialogBase::componentComplete();
    wire_clicked("CloseButton", SLOT(close()));
    wire_clicked("ConfirmButton", SLOT(submit()));
    if (QQuickItem *field = part("InputField")) {
        if (field->metaObject()->indexOfSignal("accepted()") >= 0)
            connect(field, SIGNAL(accepted()), this, SLOT(submit()));
        // Lets the user type at once, without clicking the field first.
        field->setFocus(true);
    }
}

void InputDialogController::configure(const QString &title, const QString &message, const QString &placeholder,
                                      const QString &initial_text, const QString &confirm_text,
                                      const QString &confirm_style, bool secret, const QVariant &on_confirm)
{
    if (QQuickItem *t = part("TitleLabel"))
        t->setProperty("text", title);
    if (QQuickItem *m = part("MessageLabel"))
        m->setProperty("text", message);
    if (QQuickItem *field = part("InputField")) {
        field->setProperty("placeholderText", placeholder);
        // Overwrites anything typed so far, so configure() belongs before the user starts typing.
        field->setProperty("text", initial_text);
        // TextInput.Password hides what is typed.
        field->setProperty("echoMode", secret ? 2 : 0);
        // Puts the cursor behind the starting text, so typing continues it.
        if (!initial_text.isEmpty())
            field->setProperty("cursorPosition", initial_text.size());
    }
    if (QQuickItem *b = part("ConfirmButton")) {
        b->setProperty("text", confirm_text.isEmpty() ? DialogTexts::CONFIRM : confirm_text);
        if (b->metaObject()->indexOfProperty("style") >= 0)
            b->setProperty("style", confirm_style);
        // Comes after the style property so that the role's look has the last word. The default
        // "green" resolves to the primary role and its b_btn_primary box.
        DialogStyles::apply_button_style(b, confirm_style);
    }
    _on_confirm = Callable::from_variant(on_confirm, this, qmlEngine(this));
}

void InputDialogController::submit()
{
    if (closing())
        return;
    QQuickItem *field = part("InputField");
    const QString text = field ? field->property("text").toString().trimmed() : QString();
    // Whitespace alone does not confirm: the dialog stays open and the callback is not called.
    if (text.isEmpty())
        return;
    if (_on_confirm && _on_confirm->valid())
        _on_confirm->call({text});
    // Runs even when no valid callback was given, so confirming text always dismisses the dialog.
    close();
}
