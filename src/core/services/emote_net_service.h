#pragma once

#include "core/services/network_service.h"

// Emotes of the current match: sent to a seat, the match's emote events and the
// server's acknowledgement with the balance after paying. Carried through unchanged.
class EmoteNetService : public NetworkService
{
    Q_OBJECT
public:
    explicit EmoteNetService(NetworkClient *net, QObject *parent = nullptr);

    bool send_emote(const QString &game_id, const QString &target_player_id, const QString &emote_id);

signals:
    void emote_received(const QJsonObject &msg);
    void emote_ack(const QJsonObject &msg);
};
