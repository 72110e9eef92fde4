#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/game_context.h"
#include "core/services/lobby_net_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/snl_game_service.h"
#include "game/backgammon/backgammon_records.h"
#include "game/game_room.h"
#include "game/ludo/ludo_game_state.h"
#include "game/snakes_and_ladders/snl_state.h"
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
    GameServerPeer *peer = nullptr;
    QList<QPair<int, QJsonObject>> sent;
    int concluded_count = 0;
    void send(const QString &player_id, int type, const QJsonObject &data) override
    {
        if (player_id != ME)
            return;
        sent << qMakePair(type, data);
        peer->push(type, data);
    }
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
        room = Room::create(game, QStringLiteral("g-%1").arg(game), {seat(ME, false), seat(QStringLiteral("AI_bot"), true)}, &sink, 42);
        QVERIFY(room);
        connect(peer.get(), &GameServerPeer::frame_received, room.get(), [this](int type) {
            if (type == MT::HEARTBEAT || type == MT::PLAYER_AUTHENTICATE)
                return;
            const auto &f = peer->frames().back();
            room->handle(f.env.player_id, type, f.env.data);
        });
        room->start();
    }

    // Keeps the latest record the service hands on, each one checked by the client's reader.
    template <class Service>
    void follow(Service *service, const QString &start_key, const QString &update_key,
                QStringList (*problems)(const QJsonObject &), QJsonObject &state, int &states)
    {
        const auto take = [problems, &state, &states](const QJsonObject &s) {
            const QStringList p = problems(s);
            QVERIFY2(p.isEmpty(), qPrintable(p.join(u"; ")));
            state = s;
            ++states;
        };
        connect(service, &Service::session_started, this, [take, start_key](const QJsonObject &m) { take(m[start_key].toObject()); });
        connect(service, &Service::state_updated, this, [take, update_key](const QJsonObject &m) { take(m[update_key].toObject()); });
    }

    // Steps time until the match ends; `act` makes the client's move for each new state.
    void play_to_the_end(GameServiceBase *service, const std::function<void()> &act)
    {
        QSignalSpy concluded(service, &GameServiceBase::game_concluded);
        QVERIFY(TestLoop::step_until([&] {
            act();
            return concluded.count() > 0;
        }, 20000, 0.25));
        const QJsonObject end = concluded.first().first().toJsonObject();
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
        sink = SocketSink{};
        sink.peer = peer.get();
        GameContext::my_account_id = [] { return ME; };
        client = std::make_unique<NetworkClient>();
        lobby = std::make_unique<LobbyNetService>(client.get(), QStringLiteral("سارا"));
        backgammon = std::make_unique<BackgammonGameService>(client.get());
        ludo = std::make_unique<LudoGameService>(client.get());
        snl = std::make_unique<SnlGameService>(client.get());
        client->configure(QStringLiteral("127.0.0.1"), peer->port());
        client->connect_to_server();
        QVERIFY(TestLoop::wait_for([&] { return client->state() == NetworkClient::CONNECTED; }));
        client->send_authentication(ME, QStringLiteral("سارا"), QStringLiteral("tok"));
        QVERIFY(TestLoop::wait_for([&] { return client->state() == NetworkClient::AUTHENTICATED; }));
    }

    void cleanup()
    {
        room.reset();
        snl.reset();
        ludo.reset();
        backgammon.reset();
        lobby.reset();
        client.reset();
        peer.reset();
        GameContext::reset();
    }

    void backgammon_to_the_end()
    {
        QSignalSpy started(lobby.get(), &LobbyNetService::game_session_started);
        QJsonObject state;
        int states = 0, acted = -1;
        follow(backgammon.get(), "InitialGameState", "GameState", &Backgammon::problems, state, states);
        open(QStringLiteral("Backgammon"));
        QVERIFY(TestLoop::wait_for([&] { return started.count() == 1; }));
        QCOMPARE(started.first().first().toJsonObject()["GameType"].toString(), QStringLiteral("Backgammon"));
        QVERIFY(backgammon->is_in_game());
        play_to_the_end(backgammon.get(), [&] {
            if (acted == states || !Backgammon::is_my_turn(state, ME))
                return;
            acted = states;
            if (Backgammon::must_roll(state, ME)) {
                backgammon->send_move(BackgammonGameService::ROLL_DICE);
                return;
            }
            const QJsonObject avail = Backgammon::available_moves(state);
            if (avail.isEmpty())
                return; // a roll nothing can use: the room passes it
            const QJsonObject m = avail.begin().value().toArray().first().toObject();
            backgammon->send_move(Backgammon::move_type(m), Backgammon::from_position(m), Backgammon::to_position(m, 0),
                                  Backgammon::dice_value(m), m["DiceSequence"].toArray());
        });
    }

    void ludo_to_the_end()
    {
        QJsonObject state;
        int states = 0, acted = -1;
        follow(ludo.get(), "InitialGameState", "GameState", &LudoGameState::problems, state, states);
        open(QStringLiteral("Ludo"));
        QVERIFY(TestLoop::wait_for([&] { return states > 0; }));
        const QJsonObject me = LudoGameState::player(LudoGameState::board_state(state), LudoGameState::Yellow);
        QCOMPARE(LudoGameState::player_id(me), ME);
        play_to_the_end(ludo.get(), [&] {
            const QJsonObject bs = LudoGameState::board_state(state);
            if (acted == states || LudoGameState::current_turn_color(bs) != LudoGameState::Yellow)
                return;
            acted = states;
            if (LudoGameState::needs_roll(bs, true)) {
                ludo->send_dice_roll(LudoGameState::Yellow);
                return;
            }
            for (int token = 0; token < 4; ++token)
                if (const QList<QJsonObject> moves = LudoGameState::moves_for_token(state, token); !moves.isEmpty()) {
                    ludo->send_token_move(moves.first());
                    return;
                }
        });
    }

    void snakes_and_ladders_to_the_end()
    {
        QJsonObject state;
        int states = 0, acted = -1;
        follow(snl.get(), "State", "State", &SnlState::problems, state, states);
        open(QStringLiteral("SnakesAndLadders"));
        QVERIFY(TestLoop::wait_for([&] { return states > 0; }));
        play_to_the_end(snl.get(), [&] {
            const QJsonObject bs = SnlState::board_state(state);
            const auto current = SnlState::current_player(bs);
            if (acted == states || !current || SnlState::player_id(*current) != ME || SnlState::is_game_over(bs))
                return;
            acted = states;
            if (SnlState::is_draft_pending(bs))
                snl->send_power_draft_choice(SnlState::pending_draft_choices(bs).first());
            else if (SnlState::awaiting_commit(bs))
                snl->send_commit_move();
            else if (SnlState::needs_roll(bs))
                snl->send_roll();
        });
    }

    void a_state_request_and_a_return_reach_the_client()
    {
        open(QStringLiteral("Ludo"));
        QVERIFY(TestLoop::wait_for([&] { return ludo->is_in_game(); }));
        QSignalSpy restored(ludo.get(), &LudoGameService::state_restored);
        ludo->request_game_state();
        QVERIFY(TestLoop::wait_for([&] { return restored.count() == 1; }));
        QVERIFY(LudoGameState::problems(restored.first().first().toJsonObject()).isEmpty());
        ludo->leave(); // as a client that lost its game and comes back
        room->seat_back(ME);
        QVERIFY(TestLoop::wait_for([&] { return restored.count() == 2; }));
        QCOMPARE(ludo->current_game_id, room->game_id());
    }
};

QTEST_GUILESS_MAIN(RoomWithClient)
#include "test_room_with_client.moc"
