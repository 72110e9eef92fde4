/*
 * Subscribes to the server's player snapshots and applies each one to the player state, then logs
 * its main amounts.
 */
#include "core/services/player_snapshot_net_service.h"

#include "core/network/message_type.h"
#include "core/network/wire.h"
#include "core/services/player_state.h"

#include <QDebug>

PlayerSnapshotNetService::PlayerSnapshotNetService(NetworkClient *net, PlayerState *player_state, QObject *parent)
    : NetworkService(net, parent), _player_state(player_state)
{
    subscribe(MessageType::PLAYER_SNAPSHOT, [this](QJsonObject &m) { on_snapshot(m); });
}

void PlayerSnapshotNetService::on_snapshot(QJsonObject &msg)
{
    // The player state is held by a guarded pointer and may be destroyed before this service; a
    // snapshot arriving after that is dropped.
    if (!_player_state)
        return;
    _player_state->apply_server_snapshot(msg);
    qInfo().noquote() << QStringLiteral("PlayerSnapshotNetService: applied snapshot Coins=%1 Gems=%2 Level=%3")
                             .arg(Wire::as_int(msg, "Coins"))
                             .arg(Wire::as_int(msg, "Gems"))
                             .arg(Wire::as_int(msg, "Level"));
}
