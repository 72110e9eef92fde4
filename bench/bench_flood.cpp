#include "benches.h"

#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/network/wire.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/match_session.h"
#include "core/services/match_toast.h"
#include "core/services/snl_game_service.h"
#include "game/backgammon/backgammon_board.h"
#include "game/backgammon/backgammon_game_controller.h"
#include "game/backgammon/backgammon_match_controller.h"
#include "game/backgammon/mock_backgammon_scenes.h"
#include "game/ludo/ludo_game_controller.h"
#include "match/dice_throw/dice_throw.h"
#include "game/ludo/ludo_match_controller.h"
#include "game/snakes_and_ladders/snl_game_controller.h"
#include "game/snakes_and_ladders/snl_match_controller.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "singletons/game_manager.h"
#include "support/game_server_peer.h"
#include "support/ludo_records.h"
#include "support/match_records.h"
#include "support/snl_table.h"
#include "support/window_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <ctime>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <vector>

// A flood of state updates into each game's match scene: 1,000 states a second for 5 s
// from a game server on its own thread, as the client receives them on loopback with the
// real frame timer and clock. Measured: which state the game view shows when the flood
// ends, and how long after it the view shows the last one; beside it, decoding the same
// frames alone.
namespace {

constexpr int FLOOD_STATES = 5000;
constexpr double FLOOD_RATE = 1000.0;
const QString ME = QStringLiteral("acc-1");

// The game server: answers the authentication, pushes the session start once the client
// is in, answers a state request with the first state, then pushes the flood at its rate
// (what a tick leaves undelivered goes in the next, as a socket buffer would).
class FloodServer : public QThread
{
public:
    QString session;          // frame text pushed once authenticated
    int answer_type = 0;      // the type of frame the state request is answered with
    QJsonObject answer_data;
    std::vector<QString> flood;
    std::promise<int> ready;  // the port, or 0
    std::atomic<int> sent{0};
    std::atomic<bool> go{false};

protected:
    void run() override
    {
        GameServerPeer peer;
        if (!peer.listen()) {
            ready.set_value(0);
            return;
        }
        QObject::connect(&peer, &GameServerPeer::authenticated_connection, &peer,
                         [&](int, const QString &) { peer.push_text(session); });
        QObject::connect(&peer, &GameServerPeer::frame_received, &peer, [&](int type) {
            if (type == MessageType::GET_GAME_STATE && answer_type)
                peer.push(answer_type, answer_data);
        });
        QElapsedTimer clock;
        QTimer pump;
        pump.setInterval(1);
        QObject::connect(&pump, &QTimer::timeout, &peer, [&] {
            if (!go)
                return;
            if (!clock.isValid())
                clock.start();
            const int due = std::min<int>(int(flood.size()), int(clock.nsecsElapsed() * 1e-9 * FLOOD_RATE) + 1);
            while (sent < due)
                peer.push_text(flood[size_t(sent++)]);
        });
        pump.start();
        ready.set_value(peer.port());
        exec();
    }
};

std::size_t peak_callbacks = 0;

bool run_until(const std::function<bool()> &cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        peak_callbacks = std::max(peak_callbacks, FrameTicker::Instance()->entry_count());
    }
    return cond();
}

int seq_of(const QJsonObject &state) { return state.value(QStringLiteral("FloodSeq")).toInt(-1); }

QString frame(int type, const QJsonObject &data) { return Wire::encode(type, QStringLiteral("srv"), data); }

struct Result
{
    bool ok = false;
    int shown_at_end = -1;
    double catch_up_s = -1;
    double decode_s = 0;
    double cpu_s = 0;         // the client's main thread, from the flood's start to the catch-up
    double states_s = 0;      // of which handling the arriving states (the socket's step of each frame)
    double frames_s = 0;      // and the rest of each frame's steps (tweens, waits, effects)
    std::size_t peak_callbacks = 0;
    bool rested = false;
    double rest_s = -1;       // from the flood's end until pieces and dice are at rest
};

// Times the parts of each frame: a step registered before the game manager runs first,
// one registered right after it runs after the socket's own step (which hands every
// arrived state to the game), and the ticker's signal ends the frame.
struct FrameProbe
{
    QElapsedTimer clock;
    qint64 start = 0, after_socket = 0;
    double states_s = 0, frames_s = 0;
    QObject ctx;
    bool on = false;
    void first() { start = clock.nsecsElapsed(); }
    void second() { after_socket = clock.nsecsElapsed(); if (on) states_s += (after_socket - start) * 1e-9; }
    void end() { if (on) frames_s += (clock.nsecsElapsed() - after_socket) * 1e-9; }
};

double thread_cpu_s()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Runs one game's flood: `open` makes the scene and returns the reader of the shown state.
// What a game's scene offers the flood: the number of the state it shows, and whether its
// pieces and dice have come to rest.
struct Readers
{
    std::function<int()> shown;
    std::function<bool()> at_rest;
};

Result flood_one(FloodServer &server, const std::function<Readers(WindowFixture &)> &open,
                 const std::function<bool(GameManager &)> &in_game)
{
    Result r;
    QElapsedTimer decode;
    decode.start();
    for (const QString &text : server.flood)
        Wire::decode(text.toUtf8());
    r.decode_s = decode.nsecsElapsed() * 1e-9;

    std::future<int> port = server.ready.get_future();
    server.start();
    const int p = port.get();
    if (!p)
        return r;
    FrameProbe probe;
    probe.clock.start();
    FrameTicker *ticker = FrameTicker::Instance();
    ticker->add(&probe.ctx, [&probe](double) { probe.first(); });
    auto gm = std::make_unique<GameManager>(nullptr);
    ticker->add(&probe.ctx, [&probe](double) { probe.second(); });
    QObject::connect(ticker, &FrameTicker::ticked, &probe.ctx, [&probe] { probe.end(); });
    gm->MyAccountId = ME;
    auto w = std::make_unique<WindowFixture>(720, 1280);
    DialogManager::start(w->window.data());
    MatchToast::sink = [](const QString &, int) {};
    gm->Network->configure(QStringLiteral("127.0.0.1"), p);
    gm->Network->connect_to_server();
    if (run_until([&] { return gm->Network->state() == NetworkClient::CONNECTED; }, 5000)) {
        gm->Network->send_authentication(ME, QStringLiteral("سارا"), QStringLiteral("tok"));
        if (run_until([&] { return in_game(*gm); }, 5000)) {
            const Readers view = open(*w);
            const auto &shown = view.shown;
            if (shown && run_until([&] { return shown() >= 0; }, 5000)) {
                peak_callbacks = 0;
                const double cpu0 = thread_cpu_s();
                probe.on = true;
                server.go = true;
                run_until([&] { return server.sent >= FLOOD_STATES; }, 20000);
                r.shown_at_end = shown();
                QElapsedTimer after;
                after.start();
                r.ok = run_until([&] { return shown() == FLOOD_STATES; }, 60000);
                r.catch_up_s = after.nsecsElapsed() * 1e-9;
                r.cpu_s = thread_cpu_s() - cpu0;
                r.rested = run_until(view.at_rest, 60000);
                r.rest_s = after.nsecsElapsed() * 1e-9;
                probe.on = false;
                r.states_s = probe.states_s;
                r.frames_s = probe.frames_s;
                r.peak_callbacks = peak_callbacks;
            }
        }
    }
    w.reset();
    gm.reset();
    MatchToast::sink = nullptr;
    server.quit();
    server.wait();
    return r;
}

void print(const char *game, const Result &r)
{
    if (!r.shown_at_end && !r.ok) {
        std::printf("flood %-12s no scene\n", game);
        return;
    }
    std::printf("flood %-12s shows %4d of %d at the flood's end, the last %s %6.3f s later, at rest %s %6.3f s\n"
                "      main thread %6.3f s; handling the states %6.3f s (%5.1f us a state, ratio %5.1f to decoding them"
                " alone, %.3f s); the frames' other steps %6.3f s; at most %zu frame callbacks\n",
                game, r.shown_at_end, FLOOD_STATES, r.ok ? "after" : "NOT SHOWN within", r.catch_up_s,
                r.rested ? "after" : "NOT within", r.rest_s, r.cpu_s, r.states_s,
                r.states_s / FLOOD_STATES * 1e6, r.decode_s > 0 ? r.states_s / r.decode_s : 0.0, r.decode_s, r.frames_s,
                r.peak_callbacks);
}

// Ludo: the four seats take turns, each with its four pawns out, powers in hand and
// pickups on the board; each turn is three states: the roll wanted, the die shown with a
// move offered for every pawn, one pawn moved on and the turn passed.
void ludo_flood(FloodServer &s)
{
    LudoRecords::Desc d = LudoRecords::four_seats();
    for (auto it = d.seats.begin(); it != d.seats.end(); ++it) {
        const int start = 13 * (it.key() - 1);
        it->tracks = {start, (start + 4) % 52, (start + 9) % 52, (start + 15) % 52};
        it->powers = {1 + it.key() % 8, 1 + (it.key() + 3) % 8};
    }
    d.power_cells = {3, 17, 30, 44};
    const QString game = QStringLiteral("g1");
    auto with_seq = [](QJsonObject st, int seq) {
        st.insert(QStringLiteral("FloodSeq"), seq);
        return st;
    };
    const QJsonObject first = with_seq(LudoRecords::state(d), 0);
    s.session = frame(MessageType::LUDO_SESSION_START, LudoRecords::session_start(game, first));
    s.answer_type = MessageType::LUDO_STATE_RESPONSE;
    s.answer_data = LudoRecords::response(game, first);
    for (int k = 1; k <= FLOOD_STATES; ++k) {
        const int phase = (k - 1) % 3;
        const int turn = (k - 1) / 3;
        const int colour = 1 + turn % 4;
        const int value = 1 + turn % 6;
        const int pawn = (turn / 4) % 4;
        d.turn = colour;
        d.moves = QJsonObject();
        if (phase == 0) {
            d.needs_roll = 1;
            d.dice = 0;
            d.pending = {};
        } else if (phase == 1) {
            d.needs_roll = 0;
            d.dice = value;
            d.pending = {value};
            for (int t = 0; t < 4; ++t) {
                const int from = d.seats[colour].tracks[t];
                LudoRecords::offer(d, LudoRecords::move(1, colour, t, from, (from + value) % 52));
            }
        } else {
            int &t = d.seats[colour].tracks[pawn];
            t = (t + value) % 52;
            d.needs_roll = 1;
            d.dice = 0;
            d.pending = {};
            d.turn = 1 + (turn + 1) % 4;
        }
        s.flood.push_back(frame(MessageType::LUDO_STATE_UPDATE, LudoRecords::update(with_seq(LudoRecords::state(d), k))));
    }
}

// Snakes: four players take turns; each turn is three states: the roll wanted, the die
// awaiting the commit, the bead moved on and the turn passed.
void snl_flood(FloodServer &s)
{
    QJsonObject st = SnlTable::make_state({ME, QStringLiteral("p2"), QStringLiteral("AI_3"), QStringLiteral("AI_4")},
                                          {0, 1, 2, 3}, 0);
    QJsonObject bs = st.value("BoardState").toObject();
    bs.insert("Board", SnlTable::classic_board());
    st.insert("BoardState", bs);
    const QString game = QStringLiteral("snl-1");
    auto with_seq = [](QJsonObject state, int seq) {
        state.insert(QStringLiteral("FloodSeq"), seq);
        return state;
    };
    QJsonObject session{{"GameId", game}};
    for (int k = 1; k <= 4; ++k)
        session.insert(QStringLiteral("Player%1Id").arg(k), st.value(QStringLiteral("Player%1").arg(k)).toObject().value("PlayerId"));
    session.insert("State", with_seq(st, 0));
    s.session = frame(MessageType::SNL_SESSION_START, session);
    s.answer_type = MessageType::SNL_STATE_RESPONSE;
    s.answer_data = QJsonObject{{"GameId", game}, {"State", with_seq(st, 0)}};
    int pos[4] = {2, 2, 2, 2};
    for (int k = 1; k <= FLOOD_STATES; ++k) {
        const int phase = (k - 1) % 3;
        const int player = ((k - 1) / 3) % 4;
        const int value = 1 + ((k - 1) / 3) % 6;
        bs.insert("CurrentTurnIndex", player);
        QJsonArray players = bs.value("Players").toArray();
        if (phase == 0) {
            bs.insert("NeedsRoll", true);
            bs.insert("AwaitingCommit", false);
            bs.insert("PendingDiceValues", QJsonArray{});
        } else if (phase == 1) {
            bs.insert("NeedsRoll", false);
            bs.insert("AwaitingCommit", true);
            bs.insert("PendingDiceValues", QJsonArray{value});
        } else {
            const int from = pos[player];
            pos[player] = 2 + (pos[player] - 2 + value) % 90;
            QJsonObject e = players[player].toObject();
            e.insert("Position", pos[player]);
            players[player] = e;
            bs.insert("Players", players);
            bs.insert("LastMove", QJsonObject{{"PlayerId", e.value("PlayerId")}, {"FromPosition", from},
                                              {"LandedPosition", pos[player]}, {"FinalPosition", pos[player]}});
            bs.insert("NeedsRoll", true);
            bs.insert("AwaitingCommit", false);
            bs.insert("PendingDiceValues", QJsonArray{});
            bs.insert("CurrentTurnIndex", (player + 1) % 4);
        }
        st.insert("BoardState", bs);
        s.flood.push_back(frame(MessageType::SNL_STATE_UPDATE, QJsonObject{{"GameId", game}, {"State", with_seq(st, k)}}));
    }
}

// Backgammon: the local player and the bot take turns; each turn is three states: the
// dice thrown, one checker moved, the turn passed.
void backgammon_flood(FloodServer &s)
{
    using M = MockBackgammonScenes;
    MatchRecords::Seats seats;
    seats.p1 = ME;
    seats.p2 = QStringLiteral("AI_bot");
    auto retarget = [&](QJsonObject st, const QString &turn, int seq) {
        QJsonObject g = st.value("Game").toObject();
        g.insert("CurrentTurn", turn);
        st.insert("Game", g);
        st.insert("Player1", QJsonObject{{"PlayerId", ME}});
        st.insert("Player2", QJsonObject{{"PlayerId", seats.p2}});
        QJsonObject bs = st.value("BoardState").toObject();
        for (const char *key : {"Player1State", "Player2State"}) {
            QJsonObject seat = bs.value(QLatin1String(key)).toObject();
            if (seat.contains("PlayerId"))
                seat.insert("PlayerId", QLatin1String(key) == QLatin1String("Player1State") ? ME : seats.p2);
            bs.insert(QLatin1String(key), seat);
        }
        bs.insert("CurrentTurn", turn);
        st.insert("BoardState", bs);
        st.insert(QStringLiteral("FloodSeq"), seq);
        return st;
    };
    const QJsonObject start = M::with_dice(M::StartingPosition(), {});
    QJsonObject session = MatchRecords::backgammon_start(M::GameId, seats, ME);
    session.insert("InitialGameState", retarget(start, ME, 0));
    s.session = frame(MessageType::GAME_SESSION_START, session);
    s.answer_type = MessageType::GAME_STATE_RESPONSE;
    s.answer_data = QJsonObject{{"BackgammonState", retarget(start, ME, 0)}};
    // White moves a checker from 0 to 3 and back as the turns pass; Black from 23 to 20.
    auto position = [&](int w, int b) {
        QList<QPair<int, int>> white{{0, 1}, {w, 1}, {11, 5}, {16, 3}, {18, 5}};
        QList<QPair<int, int>> black{{23, 1}, {b, 1}, {12, 5}, {7, 3}, {5, 5}};
        return M::board(white, black);
    };
    int w = 0, b = 23;
    for (int k = 1; k <= FLOOD_STATES; ++k) {
        const int phase = (k - 1) % 3;
        const bool white = ((k - 1) / 3) % 2 == 0;
        const QString turn = white ? ME : seats.p2;
        QJsonObject st = M::with_board(M::base(), position(w == 0 ? 1 : w, b == 23 ? 22 : b));
        if (phase == 0) {
            st = M::with_dice(st, {3, 5});
        } else if (phase == 1) {
            if (white)
                w = w == 4 ? 1 : 4;
            else
                b = b == 19 ? 22 : 19;
            st = M::with_board(M::base(), position(w, b));
            st = M::with_dice(st, {5});
        } else {
            st = M::with_board(M::base(), position(w, b));
        }
        const QString next = phase == 2 ? (white ? seats.p2 : ME) : turn;
        s.flood.push_back(frame(MessageType::GAME_STATE_UPDATE, QJsonObject{{"GameId", M::GameId}, {"GameState", retarget(st, next, k)}}));
    }
}

} // namespace

void bench_flood()
{
    // TORVA_FLOOD_GAMES=ludo,snakes runs only those games.
    const QStringList only = qEnvironmentVariable("TORVA_FLOOD_GAMES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    auto wanted = [&](const char *game) { return only.isEmpty() || only.contains(QLatin1String(game)); };
    Clock::set_real();
    DevFlags::reset_for_test({}, false);
    FrameTicker::Instance()->start_timer();

    if (wanted("backgammon")) {
        FloodServer s;
        backgammon_flood(s);
        const Result r = flood_one(
            s,
            [](WindowFixture &w) -> Readers {
                QQuickItem *scene = w.create_url(BackgammonMatchController::SCENE_URL);
                auto *c = qobject_cast<BackgammonMatchController *>(scene);
                if (!c || !c->inner() || !c->inner()->board())
                    return {};
                QPointer<BackgammonBoard> board = c->inner()->board();
                QPointer<DiceThrowBase> dice = c->physical_dice();
                return {[board] { return board ? seq_of(board->previous_state()) : -1; },
                        [board, dice] { return board && !board->animating() && (!dice || !dice->is_busy()); }};
            },
            [](GameManager &gm) { return gm.Backgammon->is_in_game() && !gm.Match->current().isEmpty(); });
        print("backgammon", r);
    }
    if (wanted("ludo")) {
        FloodServer s;
        ludo_flood(s);
        const Result r = flood_one(
            s,
            [](WindowFixture &w) -> Readers {
                QQuickItem *holder = w.make("import QtQuick\nimport Torva.Game.Ludo\nItem { width: 720; height: 1280\nLudoMatch {} }", w.host);
                auto *game = holder ? holder->findChild<LudoGameController *>() : nullptr;
                auto *m = holder ? holder->findChild<LudoMatchController *>() : nullptr;
                if (!game || !m)
                    return {};
                QPointer<LudoGameController> g = game;
                QPointer<LudoMatchController> mc = m;
                return {[g] { return g && g->has_state() ? seq_of(g->state()) : -1; },
                        [mc] {
                            DiceThrowBase *d = mc ? mc->physical_dice() : nullptr;
                            return mc && mc->queued_roll_count() == 0 && (!d || !d->is_busy());
                        }};
            },
            [](GameManager &gm) { return gm.Ludo->is_in_game(); });
        print("ludo", r);
    }
    if (wanted("snakes")) {
        FloodServer s;
        snl_flood(s);
        const Result r = flood_one(
            s,
            [](WindowFixture &w) -> Readers {
                auto *m = qobject_cast<SnlMatchController *>(w.make("import QtQuick\nimport Torva.Game.Snakes\nSnlMatch {}", w.host));
                if (!m || !m->game())
                    return {};
                QPointer<SnlGameController> g = m->game();
                return {[g] { return g ? seq_of(g->last_state()) : -1; },
                        [g] { return g && g->pending_move_count() == 0 && !g->dice_busy(); }};
            },
            [](GameManager &gm) { return gm.Snl->is_in_game(); });
        print("snakes", r);
    }
    FrameTicker::Instance()->stop_timer();
}
