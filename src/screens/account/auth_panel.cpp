/*
 * Gives the sign-in panels a start that runs once, an error line, failure motion, guarded button
 * flows and the browser sign-in. run_social() creates and removes the sign-in object and its
 * dialog for one attempt, while the dialog's cancel reaches that object through _social.
 */
#include "screens/account/auth_panel.h"

#include "core/backend/social_auth.h"
#include "screens/account/auth_ui.h"
#include "shared/ui/async_safe.h"
#include "shared/ui/callable.h"
#include "shared/ui/design.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/ui_motion.h"
#include "singletons/game_manager.h"

#include <QCoreApplication>

AuthPanel::AuthPanel(QQuickItem *parent) : ScreenBase(parent) {}

void AuthPanel::quit()
{
    if (quit_app)
        quit_app();
    else
        QCoreApplication::quit();
}

void AuthPanel::_ready()
{
    start();
}

void AuthPanel::start()
{
    if (_started)
        return;
    // Set before _start(), so a start() called from inside it returns at once.
    _started = true;
    _start();
}

void AuthPanel::set_form_error(const QString &msg)
{
    if (_form_error == msg)
        return;
    _form_error = msg;
    emit form_error_changed();
}

void AuthPanel::show_failure_motion()
{
    if (UIMotion::reduced_motion())
        return;
    if (_card)
        UIMotion::shake(_card);
    if (ScreenFx *fx = ScreenFx::find(this))
        fx->edge_pulse(Design::DANGER);
}

void AuthPanel::start_flow(std::function<QCoro::Task<>()> flow, std::function<void()> recover)
{
    // The wrapper returns an empty QVariant because the flow itself yields no value.
    QVariant work = Callable::of_async([flow = std::move(flow)](QVariantList) -> QCoro::Task<QVariant> {
        co_await flow();
        co_return QVariant();
    }, this);
    AsyncSafe::run(work, Callable::of(std::move(recover), this));
}

void AuthPanel::social_cancel_pressed()
{
    if (_social)
        _social->cancel();
}

QCoro::Task<QJsonObject> AuthPanel::run_social(QString provider)
{
    // The panel may be destroyed during the co_await, so self must be checked before any member is
    // touched again.
    QPointer<AuthPanel> self(this);
    GameManager *gm = GameManager::Instance();
    // Being a child of the panel, the object is deleted with it when the early return below skips
    // deleteLater().
    auto *social = new SocialAuth(gm ? gm->Auth : nullptr, this);
    if (open_browser)
        social->open_url = open_browser;
    _social = social;
    _social_dialog = AuthUi::show_social_waiting(provider, [self] {
        if (self)
            self->social_cancel_pressed();
    });
    const QJsonObject result = co_await social->run(provider);
    if (!self)
        co_return QJsonObject();
    _social = nullptr;
    social->deleteLater();
    if (_social_dialog)
        DialogManager::remove_dialog(_social_dialog);
    _social_dialog = nullptr;
    // A panel that is alive but out of the tree also gets an empty result, after the cleanup above
    // is done.
    if (!in_tree())
        co_return QJsonObject();
    co_return result;
}
