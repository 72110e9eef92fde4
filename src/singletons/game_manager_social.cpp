/*
 * Gives the friends, version-check and bug-report modules callbacks into the game manager. Each
 * callback looks its value up when it is called, so a login, a logout or a new avatar needs no
 * fresh wiring.
 */
#include "singletons/game_manager.h"

#include "core/backend/backend_version_check.h"
#include "core/services/backend_friends.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/bug_report_service.h"
#include "core/services/lobby_net_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/player_state.h"
#include "core/services/snl_game_service.h"

// What the friends, version-check and report modules need of the game manager.
void GameManager::_wire_social_modules()
{
    // Captured in place of this: once the manager is gone, the callbacks answer with empty text, a
    // null lobby or empty settings.
    QPointer<GameManager> self(this);
    Friends->host.my_account_id = [self] { return self ? self->MyAccountId : QString(); };
    Friends->host.my_display_name = [self] { return self ? self->MyDisplayName : QString(); };
    Friends->host.avatar_url = [self] { return self && self->PlayerState ? self->PlayerState->avatar_url : QString(); };
    // The lobby service is rebuilt at every logout: looked up at every call.
    Friends->host.lobby = [self]() -> LobbyNetService * { return self ? self->Lobby : nullptr; };

    VersionCheck->fetch_app_settings = [self]() -> QCoro::Task<QJsonObject> {
        if (!self)
            co_return QJsonObject();
        co_return co_await self->fetch_app_settings();
    };

    // A static hook that captures nothing and finds the manager at each call. The type must match
    // exactly, case included: "ludo", an unknown type or a game service that is not there gives an
    // empty id.
    BugReportService::game_id_lookup = [](const QString &wire_game_type) {
        GameManager *gm = GameManager::Instance();
        if (!gm)
            return QString();
        if (wire_game_type == u"Backgammon" && gm->Backgammon)
            return gm->Backgammon->current_game_id;
        if (wire_game_type == u"Ludo" && gm->Ludo)
            return gm->Ludo->current_game_id;
        if (wire_game_type == u"SnakesAndLadders" && gm->Snl)
            return gm->Snl->current_game_id;
        return QString();
    };
}
