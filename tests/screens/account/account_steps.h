#pragma once

// What the account screens' tests do over and over: reach the login screen's panels and
// their parts, and see where the app is.

#include "core/backend/backend_session.h"
#include "screens/account/auth_panel.h"
#include "screens/account/auth_shell.h"
#include "screens/account/forgot_password_controller.h"
#include "screens/account/login_controller.h"
#include "screens/account/register_controller.h"
#include "shared/ui/ui_button.h"
#include "shared/ui/ui_input.h"
#include "support/screen_fixture.h"

struct AccountSteps
{
    explicit AccountSteps(ScreenFixture &f) : fx(f) {}
    ScreenFixture &fx;
    // The start pages a browser sign-in opened, once catch_browser() stands in for the
    // system browser (finish_browser_sign_in plays the person at them).
    QList<QUrl> browser_pages;

    ~AccountSteps() { AuthPanel::open_browser = nullptr; }
    void catch_browser()
    {
        AuthPanel::open_browser = [this](const QUrl &url) {
            browser_pages.append(url);
            return true;
        };
    }

    AuthShell *shell() const { return fx.screen_as<AuthShell>(); }
    LoginController *login() const { return shell() ? qobject_cast<LoginController *>(shell()->login_panel()) : nullptr; }
    RegisterController *registration() const
    {
        if (auto *own = fx.screen_as<RegisterController>())
            return own;
        return shell() ? qobject_cast<RegisterController *>(shell()->register_panel()) : nullptr;
    }
    ForgotPasswordController *forgot() const
    {
        return shell() ? qobject_cast<ForgotPasswordController *>(shell()->forgot_panel()) : nullptr;
    }

    QQuickItem *part(QQuickItem *panel, const char *name) const { return fx.item_in(panel, QString::fromLatin1(name)); }
    UIInput *input(QQuickItem *panel, const char *name) const { return qobject_cast<UIInput *>(part(panel, name)); }
    UiButton *button(QQuickItem *panel, const char *name) const { return qobject_cast<UiButton *>(part(panel, name)); }
    QString error_under(QQuickItem *panel, const char *field) const
    {
        UIInput *f = input(panel, field);
        return f && f->error_shown() ? f->error_text() : QString();
    }

    // Home is current and the router has finished with it.
    bool at_home() const
    {
        return fx.screen() && fx.screen()->objectName() == u"HomeScreen" && !SceneRouter::navigating();
    }
    bool wait_home(double seconds = 20.0) const { return fx.until([&] { return at_home(); }, seconds); }

    // A saved sign-in as a restarted app finds it: signed in through the sign-in module
    // only (the game manager knows nobody yet), then the login screen opened afresh.
    void restart_with_saved_sign_in(bool guest, const QString &email = {}, const QString &password = {})
    {
        const auto r = guest ? TaskRunner::run(fx.gm->Auth->login_as_guest(), 30.0, TaskRunner::FRAME)
                             : TaskRunner::run(fx.gm->Auth->login(email, password), 30.0, TaskRunner::FRAME);
        QVERIFY(r && r->value("ok").toBool());
        QVERIFY(fx.gm->Session->can_resume());
        fx.http().clear_requests();
    }
};
