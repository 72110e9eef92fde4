#pragma once

#include "backend/backend_service.h"
#include "game_server/game_server.h"
#include "store/store.h"
#include "support/loopback_http_server.h"
#include "test_room.h"
#include "ws_client.h"

#include <QPointer>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// The local service's parts on loopback as the executable puts them together: a store,
// the backend routes on an HTTP port and the game server on another, with the small
// test room in place of the matches, or the real ones. Header only.
struct ServerRig
{
    bool real_rooms = false; // the service's own matches (Room::create), not the test room

    std::unique_ptr<local_service::Store> store;
    std::unique_ptr<LoopbackHttpServer> http;
    std::unique_ptr<local_service::BackendService> backend;
    std::unique_ptr<local_service::GameServer> game;
    std::vector<QPointer<TestRoom>> rooms; // every room made, in order
    std::vector<local_service::Mail> outbox;
    std::unique_ptr<QTemporaryDir> dir;
    QString store_path; // of start_in_file()

    struct Player
    {
        QString id;
        QString token;
    };

    bool start(const QString &store_path = QStringLiteral(":memory:"))
    {
        store = std::make_unique<local_service::Store>(store_path);
        if (!store->open())
            return false;
        game = std::make_unique<local_service::GameServer>(
            *store, [this](const QString &type, const QString &id, const QVector<local_service::RoomSeat> &seats,
                           local_service::RoomSink *sink, quint64 seed) -> std::unique_ptr<local_service::Room> {
                if (real_rooms)
                    return local_service::Room::create(type, id, seats, sink, seed);
                if (!local_service::GameServer::GAME_TYPES.contains(type))
                    return nullptr;
                auto room = std::make_unique<TestRoom>(type, id, seats, sink);
                rooms.emplace_back(room.get());
                return room;
            });
        if (!game->listen(QHostAddress::LocalHost, 0))
            return false;
        local_service::BackendConfig config = local_service::BackendConfig::defaults(game->port());
        config.password_rounds = 1000;
        config.outbox = [this](const local_service::Mail &m) { outbox.push_back(m); };
        game->achievements = config.achievements;
        game->daily_reward = config.daily_reward;
        backend = std::make_unique<local_service::BackendService>(*store, config);
        http = std::make_unique<LoopbackHttpServer>();
        http->max_body_bytes = local_service::HttpServer::SERVICE_MAX_BODY; // as the service listens
        backend->install(*http);
        return http->listen();
    }

    // The store in a file of a fresh folder (so a second connection can read it).
    bool start_in_file()
    {
        dir = std::make_unique<QTemporaryDir>();
        store_path = dir->filePath(QStringLiteral("store.sqlite3"));
        return start(store_path);
    }

    void stop()
    {
        rooms.clear();
        game.reset();
        http.reset();
        backend.reset();
        store.reset();
        dir.reset();
    }

    // Stops and starts again on the same store file (of start_in_file()), on new ports.
    bool restart()
    {
        std::unique_ptr<QTemporaryDir> kept = std::move(dir);
        const QString path = store_path;
        stop();
        dir = std::move(kept);
        return start(path);
    }

    // A registered account and a bearer of it.
    Player player(const QString &name, qint64 coins = 5000)
    {
        local_service::NewAccount n;
        n.email = name.toLower() + QStringLiteral("@example.com");
        n.username = name.toLower();
        n.display_name = name;
        n.password = QStringLiteral("secret-%1").arg(name);
        local_service::StartingState start = backend->config.starting;
        start.wallet.coin = coins;
        const auto a = store->create_account(n, start, 1000);
        if (!a)
            return {};
        return {a->account_id, backend->login_response(*a, false).value("token").toString()};
    }

    // A client connected and authenticated as the player.
    std::unique_ptr<WsClient> connect(const Player &p)
    {
        auto c = std::make_unique<WsClient>(game->port());
        if (!c->opened() || !c->authenticate(p.id, p.token))
            return nullptr;
        return c;
    }

    TestRoom *last_room() const { return rooms.empty() ? nullptr : rooms.back().data(); }
};
