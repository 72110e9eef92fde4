/*
 * Opens the password dialog and passes the password to its caller once both entries pass. The
 * callback is set after the overlay exists and is used at most once: submitting takes it out
 * before closing, and closing any other way drops it. A failed entry leaves the dialog open with
 * its callback in place.
 */
#include "screens/profile/password_prompt.h"

#include "screens/account/auth_ui.h"
#include "screens/account/register_texts.h"
#include "screens/profile/profile_texts.h"
#include "screens/screen_scenes.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/ui_tree.h"

PasswordPrompt::PasswordPrompt(QQuickItem *parent) : ScreenBase(parent) {}

QVariant PasswordPrompt::texts() const { return ProfileTexts::all(); }

PasswordPrompt *PasswordPrompt::open(QObject *, const QString &title, const QString &message, Confirmed on_confirm)
{
    auto *prompt = qobject_cast<PasswordPrompt *>(screen_scenes::open_overlay(routes::PASSWORD_PROMPT, NODE_NAME));
    // Without an overlay of this type the callback is dropped unused, and the caller gets nullptr.
    if (!prompt)
        return nullptr;
    prompt->_title = title;
    prompt->_message = message;
    prompt->_on_confirm = std::move(on_confirm);
    // The scene is already built when title and message arrive, so its bindings need this signal
    // to read them.
    emit prompt->configured();
    return prompt;
}

void PasswordPrompt::submit()
{
    if (!AuthUi::validate_password(_password))
        return;
    const QString password = _password->text();
    if (!_confirm || _confirm->text() != password) {
        AuthUi::field_error(_confirm, RegisterTexts::PASSWORD_MISMATCH);
        return;
    }
    // Taken out first because close() clears the member. The callback runs last, so it can open
    // another prompt after this one has been told to go.
    Confirmed next = std::move(_on_confirm);
    close();
    if (next)
        next(password);
}

void PasswordPrompt::close()
{
    _on_confirm = nullptr;
    if (!UiTree::is_removing(this))
        UiTree::remove_item(this);
}

bool PasswordPrompt::handle_back()
{
    close();
    return true;
}
