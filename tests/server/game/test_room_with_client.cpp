/*
 * Plays Backgammon, Ludo and SnakesAndLadders to the end between a Room and the client's network
 * services, joined by a local socket. What the client sends surfaces as the peer's frame_received
 * signal and goes to Room::handle; what the room answers passes through the sink and back down the
 * socket. The client must be authenticated before a room is opened, and listeners must be attached
 * before the room starts, or the first frames go unseen. The sink also logs the frames and counts
 * conclusions, which the checks at the end of a match read.
 */
#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/game_context.h"
#include "core/services/lobby_net_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/snl_game_service.h"
#include "game/game_room.h"
#include "support/first_offered.h"
#include "support/game_server_peer.h"
#include "support/test_loop.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace local_service;
using MT = MessageType;

// Whole matches between the client's own game services, on a real socket, and a bot of
// the room: the client plays the moves its records offer, the way its screens send them,
// and its record readers find nothing amiss in any state the room sends.
namespace {

const QString ME = QStringLiteral("acc-1");

// The room's frames for the person go down the client's socket; the rest are dropped.
struct SocketSink : RoomSink
{
    // Borrowed from the fixture. It must be set before a room starts, since send() uses it
    // unchecked for each frame addressed to ME.
    GameServerPeer *peer = nullptr;
    QList<QPair<int, QJsonObject>> sent;
    int concluded_count = 0;
    void send(const QString &player_id, int type, const QJsonObject &data) override
    {
        if (player_id != ME)
            return;
        // Kept as well as pushed, so that play_to_the_end() can look through the whole match for
        // an ERROR frame.
        sent << qMakePair(type, data);
        peer->push(type, data);
    }
    // Each spending is granted, so no intent can fail here for want of gems.
    bool spend_gems(const QString &, int) override { return true; }
    void concluded(const QString &, const QVector<SeatResult> &) override { ++concluded_count; }
};

RoomSeat seat(const QString &id, bool is_bot)
{
    RoomSeat s;
    s.player_id = id;
    s.display_name = is_bot ? QStringLiteral("ربات") : QStringLiteral("سارا");
    s.bot = is_bot;
    s.bot_difficulty = 1;
    return s;
}

} // namespace

class RoomWithClient : public QObject
{
    Q_OBJECT
    std::unique_ptr<GameServerPeer> peer;
    // The services are built on a raw pointer to this client, so it is declared before them and
    // destroyed after them.
    std::unique_ptr<NetworkClient> client;
    std::unique_ptr<LobbyNetService> lobby;
    std::unique_ptr<BackgammonGameService> backgammon;
    std::unique_ptr<LudoGameService> ludo;
    std::unique_ptr<SnlGameService> snl;
    SocketSink sink;
    std::unique_ptr<Room> room;

    // Starts a room of the client against a bot, with every frame the client sends
    // handed to the room as the connection layer would.
    void open(const QString &game)
    {
        // The person takes seat 0 and the bot seat 1. The room keeps a pointer to the sink, which
        // therefore has to outlive it.
        room = Room::create(game, QStringLiteral("g-%1").arg(game), {seat(ME, false), seat(QStringLiteral("AI_bot"), true)}, &sink, 42);
        QVERIFY(room);
        // The room is the connection's context object, so destroying it also drops the connection
        // and no later frame reaches a dead room.
        connect(peer.get(), &GameServerPeer::frame_received, room.get(), [this](int type) {
            // These two belong to the connection rather than to the match, so the room does not
            // see them.
            if (type == MT::HEARTBEAT || type == MT::PLAYER_AUTHENTICATE)
                return;
            // The signal carries only the type; sender and data come from the newest stored frame.
            // This relies on the peer storing a frame before it signals.
            const auto &f = peer->frames().back();
            room->handle(f.env.player_id, type, f.env.data);
        });
        // Started only once the handler is connected, so the client's first answer already has
        // somewhere to go.
        room->start();
    }

    // Steps time until the match ends; `act` makes the client's move for each new state.
    void play_to_the_end(GameServiceBase *service, const std::function<void()> &act)
    {
        // Created before time is stepped, so a conclusion reached on the very first step is still
        // counted.
        QSignalSpy concluded(service, &GameServiceBase::game_concluded);
        QVERIFY(TestLoop::step_until([&] {
            act();
            return concluded.count() > 0;
        }, 20000, 0.25));
        const QJsonObject end = concluded.first().first().toJsonObject();
        // Either side may win: the test is about both ends agreeing that the match ended properly,
        // not about who played better.
        QVERIFY(end["WinnerId"].toString() == ME || end["WinnerId"].toString() == u"AI_bot");
        QVERIFY(end["Reason"].toString() == u"all_checkers_borne_off" || end["Reason"].toString() == u"NaturalWin");
        QVERIFY(end["PlayerRewards"].toObject().contains(ME));
        QVERIFY(!service->is_in_game());
        QCOMPARE(sink.concluded_count, 1);
        // The client's intents were all taken: the room never answered with an error.
        for (const auto &f : sink.sent)
            QVERIFY2(f.first != MT::ERROR, qPrintable(f.second["Description"].toString()));
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        peer = std::make_unique<GameServerPeer>();
        QVERIFY(peer->listen());
        // A fresh sink clears the log and the count left by the previous row. It also sets the
        // peer back to null, so the peer is assigned afterwards.
        sink = SocketSink{};
        sink.peer = peer.get();
        GameContext::my_account_id = [] { return ME; };
        client = std::make_unique<NetworkClient>();
        lobby = std::make_unique<LobbyNetService>(client.get(), QStringLiteral("سارا"));
        backgammon = std::make_unique<BackgammonGameService>(client.get());
        ludo = std::make_unique<LudoGameService>(client.get());
        snl = std::make_unique<SnlGameService>(client.get());
        // The port is known only once the peer listens, hence listen() above comes first.
        client->configure(QStringLiteral("127.0.0.1"), peer->port());
        client->connect_to_server();
        QVERIFY(TestLoop::wait_for([&] { return client->state() == NetworkClient::CONNECTED; }));
        client->send_authentication(ME, QStringLiteral("سارا"), QStringLiteral("tok"));
        QVERIFY(TestLoop::wait_for([&] { return client->state() == NetworkClient::AUTHENTICATED; }));
    }

    void cleanup()
    {
        // Users go before what they use: the room before the peer it is connected to, the services
        // before their client, the client before the socket's other end.
        room.reset();
        snl.reset();
        ludo.reset();
        backgammon.reset();
        lobby.reset();
        client.reset();
        peer.reset();
        GameContext::reset();
    }

    void whole_games_data()
    {
        // The string selects the service, names the room's game and must come back as GameType in
        // the session start.
        QTest::addColumn<QString>("game");
        QTest::newRow("backgammon") << "Backgammon";
        QTest::newRow("ludo") << "Ludo";
        QTest::newRow("snakes and ladders") << "SnakesAndLadders";
    }
    void whole_games()
    {
        QFETCH(QString, game);
        QSignalSpy started(lobby.get(), &LobbyNetService::game_session_started);
        FirstOffered::Seen seen;
        GameServiceBase *service = nullptr;
        // The lambdas hold seen by reference, so act may run only while this function is still on
        // the stack.
        std::function<void()> act;
        if (game == u"Backgammon") {
            FirstOffered::follow(this, backgammon.get(), seen);
            service = backgammon.get();
            act = [&] { FirstOffered::play(*backgammon, seen, ME); };
        } else if (game == u"Ludo") {
            FirstOffered::follow(this, ludo.get(), seen);
            service = ludo.get();
            act = [&] { FirstOffered::play(*ludo, seen, ME); };
        } else {
            FirstOffered::follow(this, snl.get(), seen);
            service = snl.get();
            act = [&] { FirstOffered::play(*snl, seen, ME); };
        }
        open(game);
        QVERIFY(TestLoop::wait_for([&] { return started.count() == 1 && seen.count > 0; }));
        QCOMPARE(started.first().first().toJsonObject()["GameType"].toString(), game);
        QVERIFY(service->is_in_game());
        play_to_the_end(service, act);
        QVERIFY2(seen.problems.isEmpty(), qPrintable(seen.problems.join(u"; ")));
    }

    void a_state_request_and_a_return_reach_the_client()
    {
        open(QStringLiteral("Ludo"));
        QVERIFY(TestLoop::wait_for([&] { return ludo->is_in_game(); }));
        QSignalSpy restored(ludo.get(), &LudoGameService::state_restored);
        // The first restore answers this request; the second, after seat_back(), must arrive
        // without the client asking.
        ludo->request_game_state();
        QVERIFY(TestLoop::wait_for([&] { return restored.count() == 1; }));
        QVERIFY(LudoGameState::problems(restored.first().first().toJsonObject()).isEmpty());
        ludo->leave(); // as a client that lost its game and comes back
        room->seat_back(ME);
        QVERIFY(TestLoop::wait_for([&] { return restored.count() == 2; }));
        QCOMPARE(ludo->current_game_id, room->game_id());
    }
};

// A core application is enough: sockets and timers need an event loop but no display.
QTEST_GUILESS_MAIN(RoomWithClient)
#include "test_room_with_client.moc"
