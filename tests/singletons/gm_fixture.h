/*
 * Builds a game manager with real loopback peers on both sides for the tests to drive. start()
 * brings up the peers, routes the backend's app settings to the server's port and creates the
 * manager last. sign_in() logs in over the backend and hands the answer to the manager, which then
 * connects by itself while the test loop steps. stop() takes it down again.
 */
#pragma once

#include "core/backend/backend_auth.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "singletons/game_manager.h"
#include "support/task_runner.h"
#include "support/backend_peer.h"
#include "support/backend_routes.h"
#include "support/game_server_peer.h"
#include "support/test_loop.h"

#include <QFile>
#include <QTest>
#include <memory>

// A game manager between a loopback backend and a loopback game server. The game
// server accepts only bearers the backend issued and still honours.
struct GmFixture
{
    std::unique_ptr<BackendPeer> backend;
    std::unique_ptr<BackendRoutes> routes;
    std::unique_ptr<GameServerPeer> server;
    std::unique_ptr<GameManager> gm;
    BackendPeer::Account *account = nullptr;
    // Neither start() nor stop() resets this count, so it runs on from one test to the next;
    // refuse_next() therefore counts from it.
    int auth_frames_seen = 0;
    int refuse_first = 0;

    bool start()
    {
        for (const char *name : {"TORVA_SERVER_ADDRESS", "TORVA_SERVER_PORT", "TORVA_ENV"})
            qunsetenv(name);
        DevFlags::reset_for_test({}, true);
        QFile::remove(BackendSession::path());
        backend = std::make_unique<BackendPeer>();
        server = std::make_unique<GameServerPeer>();
        if (!backend->listen() || !server->listen())
            return false;
        routes = std::make_unique<BackendRoutes>(*backend);
        routes->app_settings.insert("serverPort", server->port());
        BackendRoutes::check_tokens_of(*server, *backend);
        QObject::connect(server.get(), &GameServerPeer::frame_received, server.get(), [this](int type) {
            if (type != MessageType::PLAYER_AUTHENTICATE)
                return;
            ++auth_frames_seen;
            // Chosen afresh for each authenticate frame. After refuse_next(2) with 5 frames seen,
            // refuse_first is 7: frames 6 and 7 are refused, frame 8 is accepted.
            server->auth_mode = auth_frames_seen <= refuse_first ? GameServerPeer::AuthMode::Refuse
                                                                 : GameServerPeer::AuthMode::Accept;
        });
        account = &backend->add_account("sara@example.com", "secret1", "Sara", "sara");
        // The URL must be in the environment before the manager is built.
        qputenv("TORVA_BACKEND_URL", backend->base_url().toUtf8());
        gm = std::make_unique<GameManager>(nullptr);
        return true;
    }

    // The next n authentications are refused with this code.
    void refuse_next(int n, const QString &code)
    {
        refuse_first = auth_frames_seen + n;
        server->refuse_code = code;
    }

    QJsonObject sign_in(bool guest = false)
    {
        const auto r = TaskRunner::run(guest ? gm->Auth->login_as_guest() : gm->Auth->login("sara@example.com", "secret1"));
        const QJsonObject login = r.value_or(QJsonObject{}).value("login").toObject();
        // A failed login still reaches the manager, as an empty object. sign_in() does not wait
        // for the socket, so a test can alter the session before it authenticates.
        gm->on_logged_in(login, guest);
        return login;
    }

    bool until_authenticated(double max_seconds = 30.0)
    {
        return TestLoop::step_until([&] { return gm->Network->state() == NetworkClient::AUTHENTICATED; }, max_seconds);
    }

    std::vector<GameServerPeer::Frame> auth_frames() const { return server->frames_of(MessageType::PLAYER_AUTHENTICATE); }

    void stop()
    {
        // The manager goes before the peers it talks to, and the routes before the backend they
        // were built on.
        gm.reset();
        routes.reset();
        server.reset();
        backend.reset();
        qunsetenv("TORVA_BACKEND_URL");
    }
};
