// The game manager's socket services: built in their subscription order at start-up
// and after every logout, disposed in the reverse dependency order, and the providers
// through which they reach the player state and the identity.
#include "singletons/game_manager.h"

#include "core/backend/league_service.h"
#include "core/dev_flags.h"
#include "core/network/network_client.h"
#include "core/services/achievement_net_service.h"
#include "core/services/achievement_notification_service.h"
#include "core/services/avatar_net_service.h"
#include "core/services/backend_friends.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/chat_net_service.h"
#include "core/services/dev_harness_service.h"
#include "core/services/emote_net_service.h"
#include "core/services/game_context.h"
#include "core/services/game_restoration_net_service.h"
#include "core/services/lobby_net_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/match_session.h"
#include "core/services/match_toast.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/player_snapshot_net_service.h"
#include "core/services/player_state.h"
#include "core/services/presence_net_service.h"
#include "core/services/reward_net_service.h"
#include "core/services/snl_game_service.h"
#include "shared/ui/dialogs/dialog_manager.h"

#include <QDebug>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The item tree, not the object tree: a scene's items need not be object children.
QQuickItem *find_item(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = find_item(child, name))
            return found;
    }
    return nullptr;
}

// The current screen's match overlay, when it offers a toast; null otherwise.
QObject *match_overlay(QQuickWindow *window)
{
    if (!window || !window->contentItem())
        return nullptr;
    QObject *overlay = find_item(window->contentItem(), QStringLiteral("Overlays"));
    if (!overlay)
        return nullptr;
    const QMetaObject *mo = overlay->metaObject();
    if (mo->indexOfMethod("toast(QString,int)") >= 0 || mo->indexOfMethod("toast(QVariant,QVariant)") >= 0)
        return overlay;
    return nullptr;
}

// Its connections to the game manager go first, so a disposed service is never heard.
template <typename T>
void drop_service(T *&service, QObject *listener)
{
    if (!service)
        return;
    QObject::disconnect(service, nullptr, listener, nullptr);
    service->dispose();
    service->deleteLater();
    service = nullptr;
}

} // namespace

void GameManager::_install_service_context()
{
    QPointer<GameManager> self(this);
    GameContext::player_state = [self]() -> ::PlayerState * { return self ? self->PlayerState : nullptr; };
    GameContext::my_account_id = [self] { return self ? self->MyAccountId : QString(); };
    GameContext::league = [self]() -> LeagueService * { return self ? self->League : nullptr; };
    GameContext::my_display_name = [self] {
        return !self ? QString() : self->MyDisplayName.isEmpty() ? self->MyUsername : self->MyDisplayName;
    };
    // Until the match framework installs its own: the screen's match overlay, else an
    // ordinary toast.
    MatchToast::sink = [self](const QString &message, int type) {
        if (QObject *overlay = match_overlay(self ? self->window() : nullptr)) {
            // by-name: the singletons sit below the match layer, so its overlay's toast is called by name.
            if (overlay->metaObject()->indexOfMethod("toast(QString,int)") >= 0)
                QMetaObject::invokeMethod(overlay, "toast", Q_ARG(QString, message), Q_ARG(int, type)); // by-name: as above
            else
                QMetaObject::invokeMethod(overlay, "toast", Q_ARG(QVariant, message), Q_ARG(QVariant, type)); // by-name: as above
            return;
        }
        if (DialogManager *dialogs = DialogManager::Instance())
            dialogs->toast(message, type);
    };
}

void GameManager::_remove_service_context()
{
    if (Instance() != this)
        return;
    GameContext::reset();
    MatchToast::sink = nullptr;
}

// The order is the order in which the client hands a message to the services: the
// lobby sees a session start before any game service takes its game id.
void GameManager::_initialize_network_services()
{
    QPointer<GameManager> self(this);
    Lobby = new LobbyNetService(Network, QString(), this);
    Matchmaking = new MatchmakingNetService(Network, this);
    Snapshot = new PlayerSnapshotNetService(Network, PlayerState, this);
    Chat = new ChatNetService(Network, MyDisplayName.isEmpty() ? MyUsername : MyDisplayName, this);
    Emotes = new EmoteNetService(Network, this);
    Avatars = new AvatarNetService(Network, this);
    Presence = new PresenceNetService(Network, this);
    Backgammon = new BackgammonGameService(Network, this);
    Ludo = new LudoGameService(Network, this);
    Snl = new SnlGameService(Network, this);
    Rewards = new RewardNetService(Network, this);
    Rewards->is_logged_in_provider = [self] { return self && self->IsLoggedIn; };
    DevHarness = new DevHarnessService(Network, this);
    Restoration = new GameRestorationNetService(Network, this);
    AchievementNotifications = new AchievementNotificationService(Network, this);
    AchievementService = new AchievementNetService(Network, this);
    connect(AchievementService, &AchievementNetService::achievement_earned, this, &GameManager::_on_achievement_earned,
            Qt::UniqueConnection);
    connect(AchievementService, &AchievementNetService::claim_response_received, this,
            &GameManager::_on_achievement_claim_response, Qt::UniqueConnection);
    Match = new MatchSession(Backgammon, [self] { return self ? self->MyAccountId : QString(); }, Network, this);
    _wire_network_service_subscriptions();
    // The friends module subscribes last, after every socket service.
    Friends->bind_network(Network);
}

void GameManager::_wire_network_service_subscriptions()
{
    QPointer<GameManager> self(this);
    if (Matchmaking)
        Matchmaking->on_match_found = [self](const QJsonObject &ticket) {
            if (self)
                self->_on_match_found(ticket);
        };
    if (Lobby) {
        connect(Lobby, &LobbyNetService::game_session_started, this, &GameManager::_on_phase2_game_session_started,
                Qt::UniqueConnection);
        connect(Lobby, &LobbyNetService::lobby_state_updated, this, &GameManager::_on_lobby_state_updated,
                Qt::UniqueConnection);
    }
    if (Matchmaking)
        connect(Matchmaking, &MatchmakingNetService::status_changed, this, &GameManager::_on_matchmaking_status,
                Qt::UniqueConnection);
    // Every conclusion, whichever game it names: one for a game no service holds still
    // ends its pending start and its restore dialog.
    for (GameServiceBase *game : std::initializer_list<GameServiceBase *>{Backgammon, Ludo, Snl})
        if (game)
            connect(game, &GameServiceBase::conclusion_received, this, &GameManager::_on_any_game_concluded,
                    Qt::UniqueConnection);
    if (Restoration) {
        connect(Restoration, &GameRestorationNetService::restore_prompt_received, this, &GameManager::_on_restore_prompt,
                Qt::UniqueConnection);
        connect(Restoration, &GameRestorationNetService::restore_failed, this, &GameManager::_on_restore_failed,
                Qt::UniqueConnection);
        connect(Restoration, &GameRestorationNetService::resigned, this, &GameManager::_on_restore_resigned,
                Qt::UniqueConnection);
        connect(Restoration, &GameRestorationNetService::enter_match, this, &GameManager::_on_restore_enter_match,
                Qt::UniqueConnection);
    }
}

void GameManager::_unwire_network_service_subscriptions()
{
    if (Matchmaking)
        Matchmaking->on_match_found = nullptr;
}

void GameManager::_dispose_network_services()
{
    _unwire_network_service_subscriptions();
    drop_service(Matchmaking, this);
    drop_service(Snapshot, this);
    drop_service(Match, this);
    drop_service(Lobby, this);
    drop_service(Chat, this);
    drop_service(Emotes, this);
    drop_service(Avatars, this);
    drop_service(Presence, this);
    drop_service(Backgammon, this);
    drop_service(Ludo, this);
    drop_service(Snl, this);
    drop_service(Rewards, this);
    drop_service(DevHarness, this);
    drop_service(Restoration, this);
    drop_service(AchievementNotifications, this);
    drop_service(AchievementService, this);
    if (Friends)
        Friends->dispose_subscriptions();
}

void GameManager::_maybe_request_dev_quick_start()
{
    if (DevFlags::phase() != 2 || _phase2_handled || !DevHarness)
        return;
    _phase2_handled = true;
    qInfo().noquote() << QStringLiteral("GameManager: phase-2 dev quick-start for '%1'").arg(DevFlags::game_type());
    DevHarness->request_quick_start(DevFlags::game_type());
}

void GameManager::_set_chat_sender_name()
{
    if (Chat)
        Chat->set_sender_name(MyDisplayName.isEmpty() ? MyUsername : MyDisplayName);
}
