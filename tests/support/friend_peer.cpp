#include "support/friend_peer.h"

#include "core/clock.h"

#include <QJsonArray>
#include <QUuid>

FriendPeer::FriendPeer(GameServerPeer &server, const QString &friend_id_, const QString &friend_name_)
    : QObject(&server), friend_id(friend_id_), friend_name(friend_name_), _server(server)
{
    connect(&server, &GameServerPeer::frame_received, this, &FriendPeer::on_frame);
}

QJsonObject FriendPeer::make_invite(const QString &recipient, int gold, const QString &game_type) const
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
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

void FriendPeer::on_frame(int type)
{
    Q_UNUSED(type);
    const auto &frames = _server.frames();
    for (; _seen < frames.size(); ++_seen) {
        const GameServerPeer::Frame &f = frames[_seen];
        if (!serve_lobbies)
            continue;
        const QJsonObject d = f.env.data;
        QJsonObject me{{"TitlePlayerId", f.env.player_id}, {"DisplayName", d.value("CreatorDisplayName")},
                       {"IsHost", true}, {"IsReady", false}};
        if (f.env.type == 60) { // CREATE_LOBBY
            _server.push(63, QJsonObject{{"LobbyId", d.value("SourceId").toString()},
                                         {"Status", 0},
                                         {"Players", QJsonArray{me}},
                                         {"StakeAmount", d.value("WagerAmount")},
                                         {"UpdateTimestamp", Clock::now_ms()}},
                         f.connection);
        } else if (f.env.type == 61) { // JOIN_LOBBY
            QJsonObject host{{"TitlePlayerId", friend_id}, {"DisplayName", friend_name}, {"IsHost", true}, {"IsReady", false}};
            QJsonObject guest{{"TitlePlayerId", f.env.player_id}, {"DisplayName", d.value("PlayerDisplayName")},
                              {"IsHost", false}, {"IsReady", false}};
            _server.push(63, QJsonObject{{"LobbyId", d.value("LobbyId").toString()},
                                         {"Status", 0},
                                         {"Players", QJsonArray{host, guest}},
                                         {"UpdateTimestamp", Clock::now_ms()}},
                         f.connection);
        }
    }
}
