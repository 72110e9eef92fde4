#pragma once

#include "core/services/network_service.h"

class PlayerState;

// Hands every server snapshot of the player to the player state.
class PlayerSnapshotNetService : public NetworkService
{
    Q_OBJECT
public:
    PlayerSnapshotNetService(NetworkClient *net, PlayerState *player_state, QObject *parent = nullptr);

private:
    void on_snapshot(QJsonObject &msg);
    QPointer<PlayerState> _player_state;
};
