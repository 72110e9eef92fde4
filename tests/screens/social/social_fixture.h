#pragma once

// What the social screens' tests share: accounts with friends, stats and presence in the
// local service, beside the one screen fixture.

#include "backend/backend_service.h"
#include "screens/clipboard.h"
#include "screens/screen_checks.h"
#include "server/support/ws_client.h"
#include "support/screen_fixture.h"
#include "core/network/network_client.h"
#include "core/services/backend_friends.h"
#include "core/services/player_state.h"
#include "core/services/presence_net_service.h"

using local_service::HttpServer;

#include <memory>
#include <vector>

struct SocialAccounts
{
    explicit SocialAccounts(ScreenFixture &f) : fx(f) {}

    // A registered account: its id.
    QString add(const QString &username, const QString &display_name = {})
    {
        return fx.add_account(username + QStringLiteral("@example.com"), QStringLiteral("password1"), username,
                              display_name.isEmpty() ? username : display_name);
    }
    // Signs the game manager in as `username` (added before).
    // Waits until the socket is up and what the sign-in fetched by itself has come.
    bool sign_in(const QString &username)
    {
        if (fx.sign_in(username + QStringLiteral("@example.com"), QStringLiteral("password1")).isEmpty())
            return false;
        const bool up = fx.until([&] { return fx.gm->Network->is_authenticated() && fx.gm->PlayerState->has_loaded; }, 30.0);
        fx.frames(30);
        return up;
    }
    // The account connects to the game server, so its friends see it online.
    bool go_online(const QString &account_id)
    {
        const auto account = fx.store().account(account_id);
        if (!account)
            return false;
        const QString token = fx.service->backend()->login_response(*account, false).value("token").toString();
        auto c = std::make_unique<WsClient>(fx.service->game_port());
        const bool ok = c->opened() && c->authenticate(account_id, token);
        online.push_back(std::move(c));
        return ok;
    }

    ScreenFixture &fx;
    std::vector<std::unique_ptr<WsClient>> online;
};
