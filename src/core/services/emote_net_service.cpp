/*
 * Sends emotes and passes the server's emote events and acknowledgements on as signals, keeping no
 * state between them.
 */
#include "core/services/emote_net_service.h"

#include "core/clock.h"
#include "core/network/message_type.h"

EmoteNetService::EmoteNetService(NetworkClient *net, QObject *parent) : NetworkService(net, parent)
{
    subscribe(MessageType::EMOTE_EVENT, [this](QJsonObject &m) { emit emote_received(m); });
    subscribe(MessageType::EMOTE_ACK, [this](QJsonObject &m) { emit emote_ack(m); });
}

// True says only that the message was sent. Whether the server took it comes later, through
// emote_ack.
bool EmoteNetService::send_emote(const QString &game_id, const QString &target_player_id, const QString &emote_id)
{
    return send(MessageType::SEND_EMOTE, QJsonObject{{"GameId", game_id},
                                                     {"TargetPlayerId", target_player_id},
                                                     {"EmoteId", emote_id},
                                                     {"Timestamp", Clock::now_ms()}});
}
