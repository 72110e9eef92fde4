#include "singletons/game_manager.h"

#include "core/backend/backend_version_check.h"
#include "core/services/backend_friends.h"
#include "core/services/bug_report_service.h"

// What the friends, version-check and report modules need of the game manager.
void GameManager::_wire_social_modules()
{
    QPointer<GameManager> self(this);
    Friends->host.my_account_id = [self] { return self ? self->MyAccountId : QString(); };
    Friends->host.my_display_name = [self] { return self ? self->MyDisplayName : QString(); };
    // The player state's avatar look joins here with the player state.
    Friends->host.avatar_url = [] { return QString(); };
    Friends->host.lobby = [self]() -> FriendLobby * { return self ? self->_friend_lobby() : nullptr; };

    VersionCheck->fetch_app_settings = [self]() -> QCoro::Task<QJsonObject> {
        if (!self)
            co_return QJsonObject();
        co_return co_await self->fetch_app_settings();
    };

    // The game services name their running game here once they exist.
    BugReportService::game_id_lookup = [](const QString &) { return QString(); };
}

FriendLobby *GameManager::_friend_lobby()
{
    // The lobby service is built with the other socket services.
    return nullptr;
}
