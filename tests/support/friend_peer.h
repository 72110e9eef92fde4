#pragma once

#include "support/game_server_peer.h"

#include <QJsonObject>
#include <QString>
#include <vector>

// Plays the friend on the game-server peer: pushes FRIEND_INVITE (42) as the friend
// would send it, and reads the FRIEND_INVITE_RESPONSE (43) frames the client answers
// with. The lobbies themselves are the scripted match server's (MatchServer).
class FriendPeer
{
public:
    FriendPeer(GameServerPeer &server, const QString &friend_id, const QString &friend_name);

    // An invite from the friend to `recipient`; fields may be overridden afterwards.
    QJsonObject make_invite(const QString &recipient, int gold, const QString &game_type) const;
    void push_invite(const QJsonObject &invite) { _server.push(42, invite); }
    std::vector<GameServerPeer::Frame> responses() const { return _server.frames_of(43); }
    std::vector<GameServerPeer::Frame> invites() const { return _server.frames_of(42); }

    QString friend_id;
    QString friend_name;

private:
    GameServerPeer &_server;
};
