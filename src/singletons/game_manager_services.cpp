// The game manager's socket services: built in their subscription order at start-up
// and after every logout, disposed in the reverse dependency order, and the providers
// through which they reach the player state and the identity.
#include "singletons/game_manager.h"

#include "core/backend/league_service.h"
#include "core/dev_flags.h"
#include "core/network/network_client.h"
#include "core/services/backend_friends.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/dev_harness_service.h"
#include "core/services/game_context.h"
#include "core/services/game_restoration_net_service.h"
#include "core/services/lobby_net_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/match_session.h"
#include "core/services/match_toast.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/player_snapshot_net_service.h"
#include "core/services/player_state.h"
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

template <typename T>
void drop_service(T *&service)
{
    if (!service)
        return;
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
            if (overlay->metaObject()->indexOfMethod("toast(QString,int)") >= 0)
                QMetaObject::invokeMethod(overlay, "toast", Q_ARG(QString, message), Q_ARG(int, type));
            else
                QMetaObject::invokeMethod(overlay, "toast", Q_ARG(QVariant, message), Q_ARG(QVariant, type));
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

void GameManager::_initialize_network_services()
{
    Lobby = new LobbyNetService(Network, QString(), this);
    Matchmaking = new MatchmakingNetService(Network, this);
    Snapshot = new PlayerSnapshotNetService(Network, PlayerState, this);
    Backgammon = new BackgammonGameService(Network, this);
    Ludo = new LudoGameService(Network, this);
    Snl = new SnlGameService(Network, this);
    DevHarness = new DevHarnessService(Network, this);
    Restoration = new GameRestorationNetService(Network, this);
    QPointer<GameManager> self(this);
    Match = new MatchSession(Backgammon, [self] { return self ? self->MyAccountId : QString(); }, Network, this);
    // The friends module subscribes last, after every socket service.
    Friends->bind_network(Network);
}

void GameManager::_dispose_network_services()
{
    drop_service(Matchmaking);
    drop_service(Snapshot);
    drop_service(Match);
    drop_service(Lobby);
    drop_service(Backgammon);
    drop_service(Ludo);
    drop_service(Snl);
    drop_service(DevHarness);
    drop_service(Restoration);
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
