#pragma once

#include "support/game_server_peer.h"

#include <QJsonObject>
#include <QString>

// Plays the invited friend on the game-server peer: pushes FRIEND_INVITE (42) as the
// friend would send it, and reads the FRIEND_INVITE_RESPONSE (43) frames the client
// answers with. It also serves the lobby flow of the scripted match server: a created
// lobby is announced with a LOBBY_STATE_UPDATE whose "LobbyId" is the request's
// "SourceId" (so an invite's lobby is named by its invite id), and a join is answered
// with the lobby holding both players.
class FriendPeer : public QObject
{
    Q_OBJECT
public:
    FriendPeer(GameServerPeer &server, const QString &friend_id, const QString &friend_name);

    // An invite from the friend to `recipient`; fields may be overridden afterwards.
    QJsonObject make_invite(const QString &recipient, int gold, const QString &game_type) const;
    void push_invite(const QJsonObject &invite) { _server.push(42, invite); }
    std::vector<GameServerPeer::Frame> responses() const { return _server.frames_of(43); }
    std::vector<GameServerPeer::Frame> invites() const { return _server.frames_of(42); }

    QString friend_id;
    QString friend_name;
    // Off: created and joined lobbies get no state update.
    bool serve_lobbies = true;

private:
    void on_frame(int type);

    GameServerPeer &_server;
    size_t _seen = 0;
};
