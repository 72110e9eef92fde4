/*
 * Builds a whole client side against a loopback server and takes it down again. start() creates
 * the peer, the match server on it, the client and then the services that share that client, and
 * connects last, so the services exist before the server can send anything. The helpers then wait
 * on the client's state or on the frames the peer has kept. stop() also clears the global
 * GameContext, which start() points at this rig, so call it before the rig goes away.
 */
#pragma once

#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/dev_harness_service.h"
#include "core/services/game_context.h"
#include "core/services/game_restoration_net_service.h"
#include "core/services/lobby_net_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/match_session.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/player_snapshot_net_service.h"
#include "core/services/player_state.h"
#include "core/services/snl_game_service.h"
#include "support/game_server_peer.h"
#include "support/match_server.h"
#include "support/test_loop.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

// The socket services in the game manager's order on one client authenticated to a
// loopback match server as "acc-1", with the providers a game manager would set.
// Header only: its users link the services.
struct ServiceRig
{
    static inline const QString ME = QStringLiteral("acc-1");

    std::unique_ptr<GameServerPeer> peer;
    std::unique_ptr<MatchServer> server;
    std::unique_ptr<NetworkClient> client;
    std::unique_ptr<PlayerState> player_state;
    std::unique_ptr<LobbyNetService> lobby;
    std::unique_ptr<MatchmakingNetService> matchmaking;
    std::unique_ptr<PlayerSnapshotNetService> snapshot;
    std::unique_ptr<BackgammonGameService> backgammon;
    std::unique_ptr<LudoGameService> ludo;
    std::unique_ptr<SnlGameService> snl;
    std::unique_ptr<DevHarnessService> dev;
    std::unique_ptr<GameRestorationNetService> restoration;
    std::unique_ptr<MatchSession> match;

    // Returns false when the peer can't listen or the login doesn't finish; after a failed listen
    // the later members are still null. With authenticate false everything is built but
    // unconnected, and the test calls connect_and_authenticate() itself.
    bool start(bool authenticate = true)
    {
        peer = std::make_unique<GameServerPeer>();
        if (!peer->listen())
            return false;
        server = std::make_unique<MatchServer>(*peer);
        client = std::make_unique<NetworkClient>();
        player_state = std::make_unique<PlayerState>(nullptr, nullptr, nullptr);
        // The provider captures this and looks up player_state at each call, so the rig must stay
        // in place while GameContext holds it.
        GameContext::player_state = [this] { return player_state.get(); };
        GameContext::my_account_id = [] { return ME; };
        lobby = std::make_unique<LobbyNetService>(client.get(), QStringLiteral("سارا"));
        matchmaking = std::make_unique<MatchmakingNetService>(client.get());
        snapshot = std::make_unique<PlayerSnapshotNetService>(client.get(), player_state.get());
        backgammon = std::make_unique<BackgammonGameService>(client.get());
        ludo = std::make_unique<LudoGameService>(client.get());
        snl = std::make_unique<SnlGameService>(client.get());
        dev = std::make_unique<DevHarnessService>(client.get());
        restoration = std::make_unique<GameRestorationNetService>(client.get());
        match = std::make_unique<MatchSession>(backgammon.get(), [] { return ME; }, client.get());
        if (!authenticate)
            return true;
        return connect_and_authenticate();
    }

    // Needs start() to have built the client and peer. The login is sent only once the socket is
    // CONNECTED, and success means the client has reached AUTHENTICATED.
    bool connect_and_authenticate()
    {
        client->configure(QStringLiteral("127.0.0.1"), peer->port());
        client->connect_to_server();
        if (!TestLoop::wait_for([&] { return client->state() == NetworkClient::CONNECTED; }))
            return false;
        client->send_authentication(ME, QStringLiteral("سارا"), QStringLiteral("tok"));
        return TestLoop::wait_for([&] { return client->state() == NetworkClient::AUTHENTICATED; });
    }

    // Waits until the peer has received n frames of a type.
    bool until_frames(int type, int n = 1)
    {
        // Counts all frames of the type the peer holds, not just new ones: to wait for a second
        // one, pass n = 2.
        return TestLoop::wait_for([&] { return int(peer->frames_of(type).size()) >= n; });
    }

    // Drops the socket from the server side and waits for the client to come back
    // authenticated on a new connection.
    bool drop_and_return()
    {
        // Taken before the close so that the last wait can tell the new connection from the old: a
        // count of 1 has to become 2.
        const int before = peer->connection_count();
        peer->close_connection(1001);
        // Seeing RECONNECTING first proves the client noticed the drop; otherwise its old
        // AUTHENTICATED state could be mistaken for the return.
        if (!TestLoop::step_until([&] { return client->state() == NetworkClient::RECONNECTING; }, 5.0))
            return false;
        return TestLoop::step_until([&] {
            return peer->connection_count() > before && client->state() == NetworkClient::AUTHENTICATED;
        }, 10.0);
    }

    // Users go before what they were given: match before backgammon, the services before the
    // client, the server before its peer, and player_state after the snapshot service that holds
    // its pointer. Resetting a null member does nothing, so this also works after a failed
    // start().
    void stop()
    {
        match.reset();
        restoration.reset();
        dev.reset();
        snl.reset();
        ludo.reset();
        backgammon.reset();
        snapshot.reset();
        matchmaking.reset();
        lobby.reset();
        client.reset();
        server.reset();
        peer.reset();
        player_state.reset();
        GameContext::reset();
        MatchCosmetics::reset();
    }
};
