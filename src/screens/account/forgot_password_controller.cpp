/*
 * Runs the recovery request: send_pressed() starts send_flow(), which checks the address, raises
 * _sending, awaits recover() and ends in the success box or in an error at the field. The scene's
 * view rests on _sending and _succeeded, and state_changed makes it read both again. on_shown()
 * clears the pair, so a success from an earlier visit is not shown again.
 */
#include "screens/account/forgot_password_controller.h"

#include "core/backend/backend_auth.h"
#include "screens/account/auth_ui.h"
#include "screens/account/forgot_password_texts.h"
#include "shared/ui/design.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/ui_input.h"
#include "shared/ui/ui_motion.h"
#include "singletons/game_manager.h"

#include <QPointer>

ForgotPasswordController::ForgotPasswordController(QQuickItem *parent) : AuthPanel(parent) {}

QString ForgotPasswordController::send_button_text() const
{
    return _sending ? ForgotPasswordTexts::SENDING : ForgotPasswordTexts::SEND;
}

QVariant ForgotPasswordController::texts() const
{
    return ForgotPasswordTexts::all();
}

void ForgotPasswordController::_start()
{
    AuthUi::enable_select_all_on_double_click(_email);
}

void ForgotPasswordController::on_shown()
{
    _succeeded = false;
    _sending = false;
    emit state_changed();
}

bool ForgotPasswordController::_on_back_pressed()
{
    back_pressed();
    return true;
}

void ForgotPasswordController::back_pressed()
{
    emit navigate_requested(QStringLiteral("login"));
}

void ForgotPasswordController::set_sending(bool on)
{
    if (_sending == on)
        return;
    _sending = on;
    emit state_changed();
}

void ForgotPasswordController::send_pressed()
{
    if (_sending)
        return;
    // The second callback is the recovery: it drops the sending mark, which would otherwise make
    // later presses return at the test above.
    start_flow([this] { return send_flow(); }, [this] { set_sending(false); });
}

QCoro::Task<> ForgotPasswordController::send_flow()
{
    // A missing field counts as empty, and so does one holding only spaces.
    const QString email = _email ? _email->text().trimmed() : QString();
    if (email.isEmpty()) {
        AuthUi::field_error(_email, ForgotPasswordTexts::EMAIL_EMPTY);
        co_return;
    }
    if (!email.contains(u'@')) {
        AuthUi::field_error(_email, ForgotPasswordTexts::EMAIL_NO_AT);
        co_return;
    }
    set_sending(true);
    // The page can be destroyed while the request runs; the QPointer is then null, and no member
    // may be touched after the await.
    QPointer<ForgotPasswordController> self(this);
    const QJsonObject result = co_await GameManager::Instance()->Auth->recover(email);
    if (!self || !in_tree())
        co_return;
    if (result.value(QLatin1String("ok")).toBool()) {
        _succeeded = true;
        // Written directly, not through set_sending(), so one signal carries both changes.
        _sending = false;
        emit state_changed();
        if (ScreenFx *fx = ScreenFx::find(this))
            fx->flash(Design::GOLD, 0.22, 0.5);
        UIMotion::pop_in(_success_box);
        co_return;
    }
    show_failure_motion();
    const QJsonObject error = result.value(QLatin1String("error")).toObject();
    const QString name = error.value(QLatin1String("error")).toString();
    // Only these three names get their own translation; any other error shows the general
    // SEND_FAILED.
    const bool known = name == u"email_unavailable" || name == u"rate_limited" || name == u"LocalError";
    AuthUi::field_error(_email, known ? AuthUi::error_to_persian(error) : ForgotPasswordTexts::SEND_FAILED, false);
    set_sending(false);
}
