/*
 * Builds invite records in the friend's name; each call makes a fresh UUID, so two invites with
 * equal arguments still differ.
 */
#include "support/friend_peer.h"

#include "core/clock.h"

#include <QUuid>

FriendPeer::FriendPeer(GameServerPeer &server, const QString &friend_id_, const QString &friend_name_)
    : friend_id(friend_id_), friend_name(friend_name_), _server(server)
{
}

QJsonObject FriendPeer::make_invite(const QString &recipient, int gold, const QString &game_type) const
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // One id serves as both InviteId and LobbyId, so a caller that needs a particular lobby
    // overrides LobbyId before pushing the invite.
    return {{"InviteId", id},
            {"SenderTitlePlayerId", friend_id},
            {"SenderDisplayName", friend_name},
            {"RecipientTitlePlayerId", recipient},
            {"Message", ""},
            {"LobbyId", id},
            {"InviteTimestamp", Clock::now_ms()},
            {"GoldAmount", gold},
            {"GameType", game_type},
            {"SenderAvatarUrl", ""}};
}
