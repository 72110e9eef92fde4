// One classic match scene in a real window on the real frame timer and the real clock,
// for the memory and rest figures of torva_bench (bench_match.cpp); each reading is taken
// in a process of its own, so that it is this scene's alone.
//
//   torva_bench_match <backgammon|ludo|snakes> memory <seconds>
//     prints "before <kB>" once signed in on loopback with the window up, then opens the
//     match and plays it for <seconds> (backgammon: the local side rolls and takes the
//     first offered move, the table plays the bot) and prints "after <kB>" (VmRSS).
//   torva_bench_match <backgammon|ludo|snakes> rest <seconds>
//     opens the match, lets it come to rest (backgammon: after one roll, the dice down),
//     then prints "cpu <s> wall <s> frames <n> ticks <n>" over <seconds>.
#include "../bench_proc.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/frame_ticker.h"
#include "core/network/network_client.h"
#include "core/network/message_type.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/snl_game_service.h"
#include "core/services/match_toast.h"
#include "game/backgammon/backgammon_match_controller.h"
#include "game/ludo/ludo_match_controller.h"
#include "game/snakes_and_ladders/snl_match_controller.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "singletons/game_manager.h"
#include "support/backgammon_table.h"
#include "support/game_server_peer.h"
#include "support/ludo_table.h"
#include "support/match_server.h"
#include "support/snl_table.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

using bench_proc::cpu_seconds;
using bench_proc::resident_kb;
using bench_proc::run_until;

const QString ME = QStringLiteral("acc-1");
const QString BOT = QStringLiteral("AI_bot");

void run_for(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString game = args.value(1);
    const QString mode = args.value(2);
    const int seconds = qMax(1, args.value(3, QStringLiteral("5")).toInt());
    if (!QStringList{"backgammon", "ludo", "snakes"}.contains(game) || !QStringList{"memory", "rest"}.contains(mode)) {
        std::fprintf(stderr, "usage: torva_bench_match <backgammon|ludo|snakes> <memory|rest> [seconds]\n");
        return 2;
    }
    TestLoop::init_test_env();
    Clock::set_real();
    for (const char *name : {"TORVA_SERVER_ADDRESS", "TORVA_SERVER_PORT", "TORVA_ENV", "TORVA_BACKEND_URL"})
        qunsetenv(name);
    DevFlags::reset_for_test({}, true);
    MatchToast::sink = [](const QString &, int) {};
    FrameTicker *ticker = FrameTicker::Instance();
    ticker->start_timer();

    GameServerPeer peer;
    if (!peer.listen())
        return 1;
    MatchServer server(peer);
    auto gm = std::make_unique<GameManager>(nullptr);
    gm->MyAccountId = ME;
    WindowFixture w(720, 1280);
    DialogManager::start(w.window.data());
    gm->Network->configure(QStringLiteral("127.0.0.1"), peer.port());
    gm->Network->connect_to_server();
    if (!run_until([&] { return gm->Network->state() == NetworkClient::CONNECTED; }, 10000))
        return 1;
    gm->Network->send_authentication(ME, QStringLiteral("سارا"), QStringLiteral("tok"));
    if (!run_until([&] { return gm->Network->state() == NetworkClient::AUTHENTICATED; }, 10000))
        return 1;
    run_for(2000);
    if (mode == u"memory") {
        std::printf("before %.0f\n", resident_kb());
        std::fflush(stdout);
    }

    // The tables, the session start and the scene.
    std::unique_ptr<BackgammonTable> bg;
    std::unique_ptr<LudoTable> ludo;
    std::unique_ptr<SnlTable> snl;
    QPointer<QQuickItem> scene;
    std::function<void()> play; // one step of the local player, every so often
    if (game == u"backgammon") {
        bg = std::make_unique<BackgammonTable>(peer, QStringLiteral("bg-bench"), ME, BOT);
        server.backgammon_table = [&](const GameServerPeer::Frame &f) { return bg->answer(f); };
        BackgammonTable::Position p;
        for (int i : {0, 0, 11, 11, 11, 11, 11, 16, 16, 16, 18, 18, 18, 18, 18})
            ++p.points[i];
        for (int i : {23, 23, 12, 12, 12, 12, 12, 7, 7, 7, 5, 5, 5, 5, 5})
            --p.points[i];
        bg->set_position(p, ME);
        for (int i = 0; i < 200; ++i)
            bg->rolls << QList<int>{1 + i * 5 % 6, 1 + (i * 7 + 3) % 6};
        peer.push(MessageType::GAME_SESSION_START, bg->session_start(QStringLiteral("سارا"), QStringLiteral("ربات")));
        run_until([&] { return gm->Backgammon->is_in_game(); }, 10000);
        scene = w.create_url(BackgammonMatchController::SCENE_URL);
        play = [&] {
            if (bg->over() || bg->state().value("BoardState").toObject().value("CurrentTurn").toString() != ME)
                return;
            const QJsonObject offered = bg->offered();
            if (offered.isEmpty()) {
                gm->Backgammon->send_move(BackgammonGameService::ROLL_DICE);
                return;
            }
            const QJsonObject m = offered.begin().value().toArray().first().toObject();
            gm->Backgammon->send_move(m.value("MoveType").toInt(), m.value("FromPosition").toInt(),
                                      m.value("ToPosition").toInt(), m.value("DiceValue").toInt(),
                                      m.value("DiceSequence").toArray());
        };
    } else if (game == u"ludo") {
        ludo = std::make_unique<LudoTable>(peer);
        ludo->rolls = {3, 6, 5, 2, 4, 1};
        ludo->session_extra = QJsonObject{{"Player1Name", "Sara"}, {"Player2Name", "Nima"}};
        ludo->timing = QJsonObject{{"TurnDurationMs", 30000}, {"TurnStartTime", double(Clock::now_ms())}};
        ludo->start_session();
        run_until([&] { return gm->Ludo->is_in_game(); }, 10000);
        LudoMatchController::service_provider = [&] { return gm->Ludo; };
        scene = w.make("import QtQuick\nimport Torva.Game.Ludo\nLudoMatch {}", w.host);
    } else {
        snl = std::make_unique<SnlTable>(peer);
        snl->state = SnlTable::make_state({ME, BOT}, {0, 2}, 0);
        QJsonObject s = snl->state;
        s.insert("Timing", QJsonObject{{"TurnDurationMs", 20000}, {"TurnStartTime", double(Clock::now_ms())}});
        QJsonObject bs = s.value("BoardState").toObject();
        bs.insert("Board", SnlTable::classic_board());
        s.insert("BoardState", bs);
        snl->state = s;
        snl->start_session();
        run_until([&] { return gm->Snl->is_in_game(); }, 10000);
        SnlMatchController::service_provider = [&] { return gm->Snl; };
        scene = w.make("import QtQuick\nimport Torva.Game.Snakes\nSnlMatch {}", w.host);
    }
    if (!scene) {
        std::fprintf(stderr, "torva_bench_match: no %s scene\n", qPrintable(game));
        return 1;
    }

    if (mode == u"memory") {
        QTimer steps;
        if (play) {
            QObject::connect(&steps, &QTimer::timeout, &steps, play);
            steps.start(1200);
        }
        run_for(seconds * 1000);
        steps.stop();
        std::printf("after %.0f\n", resident_kb());
        std::fflush(stdout);
        return 0;
    }

    // At rest: backgammon after one roll has landed, the others as they open.
    if (play) {
        play();
        run_for(4000);
    }
    run_for(3000);
    int frames = 0, ticks = 0;
    QObject counter;
    QObject::connect(w.window.data(), &QQuickWindow::frameSwapped, &counter, [&frames] { ++frames; });
    QObject::connect(ticker, &FrameTicker::ticked, &counter, [&ticks] { ++ticks; });
    QElapsedTimer wall;
    const double cpu0 = cpu_seconds();
    wall.start();
    run_for(seconds * 1000);
    const double cpu = cpu_seconds() - cpu0;
    std::printf("cpu %.4f wall %.4f frames %d ticks %d\n", cpu, double(wall.nsecsElapsed()) / 1e9, frames, ticks);
    std::fflush(stdout);
    return 0;
}
