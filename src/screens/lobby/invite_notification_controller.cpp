/*
 * Listens for invites from BackendFriends and shows them one at a time in an InviteDialog on the
 * window's invite layer. start creates the instance, and try_subscribe repeats until the friends
 * service exists. on_invite filters the invite, builds the popup and gives it callbacks that lead
 * back to accept or decline. _invite holds the pending invite between these steps: accept and
 * decline do nothing once it is empty, and close_popup empties it.
 */
#include "screens/lobby/invite_notification_controller.h"

#include "core/network/wire.h"
#include "core/services/backend_friends.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/snl_game_service.h"
#include "screens/lobby/invite_dialog.h"
#include "shared/ui/design.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_layers.h"
#include "shared/ui/ui_tree.h"
#include "singletons/game_manager.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>
#include <cmath>

namespace {

// A stake the popup can show: absent, or a whole number of coins of 0 or more.
bool stake_readable(const QJsonValue &v)
{
    // An absent or null stake passes, as does 0; -1, 2.5 and a number written as a string do not.
    if (v.isUndefined() || v.isNull())
        return true;
    return v.isDouble() && v.toDouble() >= 0 && v.toDouble() == std::trunc(v.toDouble());
}

} // namespace

InviteNotificationController::InviteNotificationController(QQuickWindow *window) : QObject(window), _window(window)
{
    setObjectName(QStringLiteral("InviteNotificationController"));
    QQuickItem *layer = UiLayers::find(window, UiLayers::INVITE_LAYER);
    if (!layer) {
        qWarning("InviteNotificationController: the window has no %s", qPrintable(UiLayers::INVITE_LAYER));
        return;
    }
    auto *overlay = new QQuickItem();
    overlay->setObjectName(OVERLAY_NAME);
    overlay->setParent(this);
    overlay->setParentItem(layer);
    UiTree::fill_parent(overlay, layer);
    _overlay = overlay;
}

InviteNotificationController::~InviteNotificationController()
{
    disconnect(_connection);
    // The popup is a child of the overlay, so an open one is deleted along with it.
    delete _overlay;
}

InviteNotificationController *InviteNotificationController::start(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    // A second start for the same window returns the running instance, so invites are not handled
    // twice.
    if (InviteNotificationController *running = Instance(); running && running->_window == window)
        return running;
    auto *service = new InviteNotificationController(window);
    service->become_instance();
    QTimer::singleShot(0, service, [service] { service->try_subscribe(); });
    return service;
}

void InviteNotificationController::try_subscribe()
{
    if (_subscribed)
        return;
    GameManager *gm = GameManager::Instance();
    BackendFriends *friends = gm ? gm->Friends : nullptr;
    if (!friends) {
        // The friends service may not exist yet, so the attempt is repeated on a later pass of the
        // event loop. The timer is tied to this object and does not fire after its deletion.
        QTimer::singleShot(0, this, [this] { try_subscribe(); });
        return;
    }
    _friends = friends;
    _connection = connect(friends, &BackendFriends::invite_received, this, &InviteNotificationController::on_invite);
    _subscribed = true;
}

bool InviteNotificationController::match_running() const
{
    GameManager *gm = GameManager::Instance();
    // Both signs are needed: a current match type and a game service that reports being in a game.
    if (!gm || gm->CurrentMatchGameType.isEmpty())
        return false;
    return (gm->Backgammon && gm->Backgammon->is_in_game()) || (gm->Ludo && gm->Ludo->is_in_game())
           || (gm->Snl && gm->Snl->is_in_game());
}

void InviteNotificationController::resign_running_match()
{
    GameManager *gm = GameManager::Instance();
    if (!gm)
        return;
    // The casts give the three services one common type, which the braced list needs for the loop.
    for (GameServiceBase *service : {static_cast<GameServiceBase *>(gm->Backgammon), static_cast<GameServiceBase *>(gm->Ludo),
                                     static_cast<GameServiceBase *>(gm->Snl)})
        if (service && service->is_in_game()) {
            qInfo().noquote() << QStringLiteral("InviteNotificationController: resigning game %1 to take the invite")
                                     .arg(service->current_game_id);
            service->send_resignation();
        }
}

void InviteNotificationController::on_invite(const QJsonObject &invite)
{
    const QString id = Wire::as_str(invite, "InviteId");
    if (!stake_readable(invite.value(QLatin1String("GoldAmount")))) {
        qWarning().noquote() << QStringLiteral("InviteNotificationController: invite %1 dropped: the stake is not a count of coins").arg(id);
        return;
    }
    GameManager *gm = GameManager::Instance();
    if (gm && !gm->MyAccountId.isEmpty() && Wire::as_str(invite, "SenderTitlePlayerId") == gm->MyAccountId) {
        qWarning().noquote() << QStringLiteral("InviteNotificationController: invite %1 dropped: sent by this player").arg(id);
        return;
    }
    // The open popup keeps its place, and the newcomer is declined at once so that its sender gets
    // an answer.
    if (_popup) {
        if (_friends)
            _friends->decline_invite(invite);
        return;
    }
    if (!_overlay)
        return;
    // The engine is taken from the screen host, or from the invite layer when the host has none;
    // the popup has to be created in a running QML engine.
    QQmlEngine *engine = qmlEngine(_window ? UiTree::screen_host(_window) : nullptr);
    if (!engine)
        engine = qmlEngine(UiLayers::find(_window, UiLayers::INVITE_LAYER));
    const QUrl url = SceneRegistry::url(routes::INVITE_DIALOG);
    if (!engine || !SceneRegistry::url_exists(url)) {
        qWarning("InviteNotificationController: the invite popup scene is not available");
        return;
    }
    _invite = invite;
    if (ScreenFx *fx = ScreenFx::find(_overlay))
        fx->edge_pulse(Design::B_CRYSTAL);
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    QObject *made = component.create();
    auto *popup = qobject_cast<InviteDialog *>(made);
    if (!popup) {
        qWarning("InviteNotificationController: %s", qPrintable(component.errorString()));
        // Covers both a failed creation, where made is null and delete does nothing, and a scene
        // whose root is not an InviteDialog. _invite is emptied so that no invite stays pending
        // without a popup.
        delete made;
        _invite = QJsonObject();
        return;
    }
    // Keeps the QML garbage collector from deleting the popup; its lifetime is tied to the
    // overlay, its parent.
    QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);
    popup->setParent(_overlay);
    popup->setParentItem(_overlay);
    UiTree::fill_parent(popup, _overlay);
    _popup = popup;
    QPointer<InviteNotificationController> self(this);
    // The callbacks hold a guarded pointer, so an answer after the controller is gone does
    // nothing. match_running is asked when Accept is pressed, not now, because a match can start
    // or end while the popup is open.
    popup->configure_invite(
        invite, [self] { if (self) self->accept(); },
        [self] { if (self) self->decline(BackendFriends::DECLINED_BY_USER); },
        [self] { if (self) self->decline(BackendFriends::DECLINED_TIMED_OUT); },
        [self] { return self && self->match_running(); });
}

void InviteNotificationController::close_popup()
{
    if (_popup)
        UiTree::remove_item(_popup);
    _popup = nullptr;
    _invite = QJsonObject();
}

void InviteNotificationController::accept()
{
    if (_invite.isEmpty())
        return;
    const QJsonObject invite = _invite;
    // close_popup empties _invite, so the copy above has to be taken first; decline does the same.
    close_popup();
    // The player said to leave the running match (the popup asked): it is resigned first,
    // since the service lets nobody into a lobby while a game of theirs runs.
    if (match_running())
        resign_running_match();
    if (_friends) {
        // The room this opens shows the invite's lobby, not one this player invited to before.
        _friends->last_invite_id = Wire::as_str(invite, "LobbyId");
        _friends->accept_invite(invite);
    }
    if (_window && !SceneRouter::change_scene(_window, routes::WAITING_ROOM))
        qWarning("InviteNotificationController: the waiting room did not open");
}

void InviteNotificationController::decline(const QString &reason)
{
    if (_invite.isEmpty())
        return;
    const QJsonObject invite = _invite;
    close_popup();
    if (_friends)
        _friends->decline_invite(invite, reason);
}
