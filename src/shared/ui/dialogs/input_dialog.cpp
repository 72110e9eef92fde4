/*
 * Asks for one line of text and hands it to a callback. configure() stores what the scene binds
 * to, announces it with one signal and fills the field; submit() reads the field back, calls the
 * callback and closes. The typed text lives in the field alone, never in a member.
 */
#include "shared/ui/dialogs/input_dialog.h"

#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_texts.h"

#include <QQmlEngine>

InputDialog::InputDialog(QQuickItem *parent) : DialogRoot(parent) {}

void InputDialog::componentComplete()
{
    DialogRoot::componentComplete();
    wire_clicked("CloseButton", [this] { close(); });
    wire_clicked("ConfirmButton", [this] { submit(); });
    // The field's own accepted() is wired in the scene (onAccepted).
    if (QQuickItem *field = part("InputField"))
        field->setFocus(true);
}

void InputDialog::configure(const QString &title, const QString &message, const QString &placeholder,
                                      const QString &initial_text, const QString &confirm_text,
                                      const QString &confirm_style, bool secret, const QVariant &on_confirm)
{
    _title = title;
    _message = message;
    _placeholder = placeholder;
    _secret = secret;
    // Only the text has a fallback here; an empty confirm_style is stored as it is.
    _confirm_text = confirm_text.isEmpty() ? DialogTexts::CONFIRM : confirm_text;
    _confirm_style = confirm_style;
    emit configured();
    // The field owns its text (typing writes it): the starting text is written there, with
    // the cursor after it, rather than bound.
    if (QQuickItem *field = part("InputField")) {
        field->setProperty("text", initial_text);
        if (!initial_text.isEmpty())
            field->setProperty("cursorPosition", initial_text.size());
    }
    _on_confirm = Callable::from_variant(on_confirm, this, qmlEngine(this));
}

void InputDialog::submit()
{
    // During the fade the button can still be clicked; this keeps the callback from running a
    // second time.
    if (closing())
        return;
    QQuickItem *field = part("InputField");
    const QString text = field ? field->property("text").toString().trimmed() : QString();
    // Blank input leaves the dialog open without calling back: "  " trims to nothing, while " abc
    // " is delivered as "abc". A missing field counts as blank too.
    if (text.isEmpty())
        return;
    if (_on_confirm && _on_confirm->valid())
        _on_confirm->call({text});
    close();
}
