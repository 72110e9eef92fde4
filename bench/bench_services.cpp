/*
 * Measures what a server frame costs the client from its queue to its last listener, beside a bare
 * JSON parse of the same bytes. A loopback peer pushes ready-made frames to an authenticated
 * client, and one frame ticker step then handles a whole burst through the services. Backgammon
 * state updates go first, with a match session and a view attached, then player snapshots with ten
 * listeners. The services share the one client, and GameContext's hooks point at locals of the
 * bench until they are reset at the end.
 */
#include "benches.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/network/wire.h"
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
#include "support/match_records.h"
#include "support/test_loop.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <cstdio>

namespace {

// Draws nothing; takes what a board would read.
class BenchView : public QObject, public BackgammonView
{
    Q_OBJECT
public:
    long long seen = 0;
    // Reading the moves makes the view use the state it is given, and the sum shows afterwards
    // that updates got this far. A state without that key adds 0.
    void present(const BackgammonSnapshot &s) override { seen += s.State.value("AvailableMovesByColumn").toObject().size(); }
    QMetaObject::Connection on_intent(QObject *, std::function<void(const BackgammonIntent &)>) override { return {}; }
    QObject *view_object() override { return this; }
};

// Takes the client to the authenticated state, with the peer already listening. Each wait is a
// bounded poll that lets socket traffic through and then ticks, because the client moves on in the
// ticker's step; a tick of 0.0 adds no frame time. If the first wait runs out, the second still
// runs, and the state check at the end reports either failure as false.
bool connect_client(NetworkClient &client, GameServerPeer &peer)
{
    client.configure(QStringLiteral("127.0.0.1"), peer.port());
    client.connect_to_server();
    for (int i = 0; i < 400 && client.state() != NetworkClient::CONNECTED; ++i) {
        TestLoop::let_io_through(5);
        FrameTicker::Instance()->tick(0.0);
    }
    client.send_authentication(QStringLiteral("acc-1"), QStringLiteral("bench"), QStringLiteral("tok"));
    for (int i = 0; i < 400 && client.state() != NetworkClient::AUTHENTICATED; ++i) {
        TestLoop::let_io_through(5);
        FrameTicker::Instance()->tick(0.0);
    }
    return client.state() == NetworkClient::AUTHENTICATED;
}

// Queues `count` copies of a frame at the client and times the one tick that handles them.
double time_burst(GameServerPeer &peer, const QString &frame, int count, int bursts)
{
    double total = 0.0;
    for (int b = 0; b < bursts; ++b) {
        for (int i = 0; i < count; ++i)
            peer.push_text(frame);
        // Lets the frames reach the client's queue while nothing ticks, so socket delivery stays
        // out of the timing and the burst is handled by the single tick below.
        TestLoop::let_io_through(150);
        QElapsedTimer t;
        t.start();
        FrameTicker::Instance()->tick(0.016);
        total += double(t.nsecsElapsed());
    }
    // The mean is for a whole burst, not for a frame; callers divide by count where they want one
    // frame's cost.
    return total / bursts;
}

} // namespace

void bench_services()
{
    Clock::set_manual();
    GameServerPeer peer;
    if (!peer.listen()) {
        std::printf("bench_services: cannot listen on loopback\n");
        return;
    }
    // Declared before the services that are given its address, so it is destroyed after them.
    NetworkClient client;
    if (!connect_client(client, peer)) {
        std::printf("bench_services: no authenticated connection\n");
        return;
    }
    PlayerState state(nullptr, nullptr, nullptr);
    // The hook holds a reference to the local state, so it must not be called once this function
    // has returned; the reset at the end sees to that. The early returns above come before any
    // hook is set.
    GameContext::player_state = [&state] { return &state; };
    GameContext::my_account_id = [] { return QStringLiteral("acc-1"); };
    // Every socket service in the game manager's order, so each frame meets the whole chain.
    LobbyNetService lobby(&client);
    MatchmakingNetService matchmaking(&client);
    PlayerSnapshotNetService snapshot(&client, &state);
    BackgammonGameService backgammon(&client);
    LudoGameService ludo(&client);
    SnlGameService snl(&client);
    DevHarnessService dev(&client);
    GameRestorationNetService restoration(&client);
    MatchSession match(&backgammon, [] { return QStringLiteral("acc-1"); }, &client);
    BenchView view;
    match.attach(&view);

    MatchRecords::Seats seats;
    // The same account id as in the login, the GameContext hook and the session, which puts the
    // local player in the first seat.
    seats.p1 = QStringLiteral("acc-1");
    const QString game_id = QStringLiteral("g-bench");
    // The service is told the id that the update frames carry before the first of them is pushed.
    backgammon.adopt_restored_game(game_id);
    // About 40 KB: a whole state with a long move history.
    int padding = 0;
    // Grows the history 20 at a time until the encoded frame reaches 40960 bytes, so the result
    // passes the mark by less than one step. The size is taken in UTF-8 because a QString counts
    // UTF-16 units, not bytes.
    QString update_frame;
    do {
        padding += 20;
        update_frame = Wire::encode(MessageType::GAME_STATE_UPDATE, QStringLiteral("server"),
                                    MatchRecords::state_update(MatchRecords::backgammon_state(game_id, seats, seats.p1, padding)));
    } while (update_frame.toUtf8().size() < 40 * 1024);
    const QByteArray update_bytes = update_frame.toUtf8();
    std::printf("state update frame: %lld bytes\n", static_cast<long long>(update_bytes.size()));

    const double parse_update = bench_ns(300, [&] { (void)QJsonDocument::fromJson(update_bytes); });
    bench_print(QStringLiteral("QJsonDocument::fromJson, 40 KB update"), parse_update);
    const int per_burst = 20;
    const double update_tick = time_burst(peer, update_frame, per_burst, 10);
    // Ten bursts of 20 frames give the mean, and dividing by 20 sets one frame's cost against one
    // parse. The tick also decodes the frame, so the ratio holds the parse itself plus all that
    // follows it.
    bench_print(QStringLiteral("40 KB update: services, session, view"), update_tick / per_burst, parse_update);
    std::printf("  (view saw %lld columns, last_apply=%s)\n", view.seen, qPrintable(match.last_apply));

    // Snapshots with ten screens listening.
    long long listened = 0;
    // Ten separate connections stand for ten screens, and each reads the balance whenever the
    // state changes. If every snapshot raised the signal once, the 200 pushed below would give
    // 2000 listener runs.
    for (int i = 0; i < 10; ++i)
        QObject::connect(&state, &PlayerState::changed, &state, [&] { listened += state.balance.value("Coins").toInteger() > 0 ? 1 : 0; });
    const QString snapshot_frame = Wire::encode(
        MessageType::PLAYER_SNAPSHOT, QStringLiteral("server"),
        MatchRecords::snapshot(1200, 35, 7, 340, 1000,
                               QJsonObject{{"backgammon", QJsonObject{{"Cups", 120}, {"Wins", 12}, {"Losses", 9}}},
                                           {"ludo", QJsonObject{{"Cups", 40}, {"Wins", 3}, {"Losses", 2}}},
                                           {"snakeLadder", QJsonObject{{"Cups", 15}, {"Wins", 1}, {"Losses", 1}}}}));
    const QByteArray snapshot_bytes = snapshot_frame.toUtf8();
    // A snapshot is far smaller than the update, so more runs are averaged.
    const double parse_snapshot = bench_ns(2000, [&] { (void)QJsonDocument::fromJson(snapshot_bytes); });
    bench_print(QStringLiteral("QJsonDocument::fromJson, snapshot"), parse_snapshot);
    const double snapshot_tick = time_burst(peer, snapshot_frame, 20, 10);
    // The burst is set against 20 parses here and one frame against one parse on the next line, so
    // both lines print the same ratio.
    bench_print(QStringLiteral("20 snapshots, 10 listeners, one tick"), snapshot_tick, parse_snapshot * 20);
    bench_print(QStringLiteral("one snapshot through the chain"), snapshot_tick / 20, parse_snapshot);
    std::printf("  (listeners ran %lld times, snapshots applied %lld)\n", listened,
                static_cast<long long>(state.snapshots_applied));

    // The view is declared after the session and so is destroyed before it; disposing here ends
    // the session's work while both still exist.
    match.dispose();
    // Clears the hooks while state is still alive, so that a bench run later in this process does
    // not call into a dead local.
    GameContext::reset();
}

#include "bench_services.moc"
