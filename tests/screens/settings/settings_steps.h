#pragma once

// What the settings tests do over and over: a signed-in player with a settings record of
// their own on the local service, the settings screen opened by its route and closed by
// its title bar.

#include "core/backend/backend_profile.h"
#include "screens/settings/settings_controller.h"
#include "shared/ui/navigation/scene_router.h"
#include "support/screen_fixture.h"

#include <QJsonDocument>
#include <QSignalSpy>

struct SettingsSteps
{
    explicit SettingsSteps(ScreenFixture &f) : fx(f) {}
    ScreenFixture &fx;
    QString account;
    int accounts = 0;

    // A fresh account each time, so no case sees another's record.
    void sign_in()
    {
        const QString email = QStringLiteral("settings%1@example.com").arg(++accounts);
        account = fx.add_account(email, QStringLiteral("settings-pass-1"));
        QVERIFY(!fx.sign_in(email, QStringLiteral("settings-pass-1")).isEmpty());
    }
    void store_record(const QByteArray &json)
    {
        QVERIFY(fx.store().set_data(account, BackendProfile::SETTINGS_KEY, QString::fromUtf8(json)));
    }
    QJsonObject stored_record()
    {
        return QJsonDocument::fromJson(fx.store().data(account).value(BackendProfile::SETTINGS_KEY).toUtf8()).object();
    }
    int writes() const { return fx.requests_to("PUT", "/me/data/UserSettings"); }

    SettingsController *screen() const { return fx.screen_as<SettingsController>(); }
    // Opens the screen and waits until the record is on its controls.
    SettingsController *open()
    {
        fx.open(routes::SETTINGS);
        // The veil stands until the change ends (home's way out is longer than a few
        // frames); touches before then land on it.
        if (!fx.until([] { return !SceneRouter::navigating(); }))
            return nullptr;
        SettingsController *s = screen();
        if (!s)
            return nullptr;
        if (s->loading() && !fx.until([&] { return screen() && !screen()->loading(); }))
            return nullptr;
        return screen();
    }
    QQuickItem *part(const char *name) const { return fx.item_in(screen(), QString::fromLatin1(name)); }
    // The title bar's close, and the way home it takes.
    bool close()
    {
        QQuickItem *bar = part("TitleBar");
        fx.click(fx.item_in(bar, QStringLiteral("CloseButton")));
        return fx.until([&] { return fx.screen_is("Home"); });
    }
};
