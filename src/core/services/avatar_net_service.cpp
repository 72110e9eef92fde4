/*
 * Sends an avatar purchase over the socket and passes the server's answer on, unread, through
 * avatar_ack; buy_avatar returns before that answer is known.
 */
#include "core/services/avatar_net_service.h"

#include "core/clock.h"
#include "core/network/message_type.h"

AvatarNetService::AvatarNetService(NetworkClient *net, QObject *parent) : NetworkService(net, parent)
{
    subscribe(MessageType::BUY_AVATAR_ACK, [this](QJsonObject &m) { emit avatar_ack(m); });
}

bool AvatarNetService::buy_avatar(const QString &character)
{
    return send(MessageType::BUY_AVATAR, QJsonObject{{"Character", character}, {"Timestamp", Clock::now_ms()}});
}
