#pragma once

// The classic snakes match on loopback: a game-server peer carrying the scripted snakes
// table (and the match server, for tests that need its answers), a game manager signed in
// over the socket, and a window to open the match scene in. Test classes take it as a
// second base and call start_rig / stop_rig from their set-up and clean-up.

#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/match_toast.h"
#include "game/snakes_and_ladders/snl_match_controller.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "singletons/game_manager.h"
#include "support/game_server_peer.h"
#include "support/match_server.h"
#include "support/snl_table.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Game_SnakesPlugin)

// The seats of the scripted matches: the local player, a person and two bots.
namespace SnlSeats {
inline const QString ME = QStringLiteral("acc-1");
inline const QString NIMA = QStringLiteral("nima");
inline const QString BOT_R = QStringLiteral("AI_red");
inline const QString BOT_G = QStringLiteral("AI_green");
} // namespace SnlSeats

// The scripted road the whole-match tests of the classic and the living scenes share.
namespace SnlRoad {
using namespace SnlSeats;
// Avatar looks (character|expression|tier) by seat.
inline const QString LOOKS[4] = {QStringLiteral("female_astronaut|happy|normal"), QStringLiteral("male_pilot|neutral|normal"),
                                 QStringLiteral("robot|neutral|normal"), QStringLiteral("robot|angry|normal")};

// Turn order yellow (Nima), blue (the local player), red and green (bots), as the game
// stood when the scene opened: the local player's turn, 7.5 s into it.
inline QJsonObject opening_state()
{
    QJsonObject s = SnlTable::make_state({NIMA, ME, BOT_R, BOT_G}, {1, 0, 2, 3}, 1);
    const QStringList ids{ME, NIMA, BOT_R, BOT_G};
    const QStringList names{QStringLiteral("سارا"), QStringLiteral("نیما"), QStringLiteral("ربات قرمز"),
                            QStringLiteral("ربات سبز")};
    for (int k = 1; k <= 4; ++k)
        s.insert(QStringLiteral("Player%1").arg(k),
                 QJsonObject{{"PlayerId", ids[k - 1]}, {"DisplayName", names[k - 1]},
                             {"AvatarUrl", LOOKS[k - 1]}, {"Level", 4 + k}});
    s.insert("Timing", QJsonObject{{"TurnDurationMs", 20000},
                                   {"TurnStartTime", double(Clock::now_ms() - 7500)},
                                   {"ReserveTimeRemaining", QJsonObject{{ME, 40}, {NIMA, 35}, {BOT_R, 30}, {BOT_G, 30}}}});
    QJsonObject bs = s.value("BoardState").toObject();
    bs.insert("Board", SnlTable::classic_board());
    bs.insert("PowerCells", QJsonArray{QJsonObject{{"Cell", 92}}});
    bs.insert("PowerPityTurns", 0);
    QJsonArray players = bs.value("Players").toArray();
    const int pos[4] = {97, 83, 5, 30};
    for (int i = 0; i < 4; ++i) {
        QJsonObject e = players[i].toObject();
        e.insert("Position", pos[i]);
        e.insert("GemPowerBuysUsed", 0);
        // Nima's shield takes the local Freeze, red's the bite of the snake at 34.
        e.insert("HasShield", i == 0 || i == 2);
        players[i] = e;
    }
    bs.insert("Players", players);
    s.insert("BoardState", bs);
    return s;
}

// The session start's fields beside the state: names, looks and levels.
inline QJsonObject session_extra()
{
    return QJsonObject{{"Player1Name", "سارا"}, {"Player2Name", "نیما"},
                       {"Player1AvatarConfig", LOOKS[0]}, {"Player2AvatarConfig", LOOKS[1]},
                       {"Player1Level", 5}, {"Player2Level", 6},
                       {"Player3Name", "ربات قرمز"}, {"Player4Name", "ربات سبز"}};
}

// The message types of the frames from `from` on, heartbeats left out.
inline QString kinds(const std::vector<GameServerPeer::Frame> &frames, size_t from)
{
    QStringList out;
    for (size_t i = from; i < frames.size(); ++i)
        if (frames[i].env.type != MessageType::HEARTBEAT)
            out << QString::number(frames[i].env.type);
    return out.join(' ');
}

// Everything the road's local player sends after the state request, in order: the rolls,
// commits, the draft choice, the activations and the purchase.
inline const QString ROAD_SENT = QStringLiteral("80 39 108 39 108 39 46 44 44 47 44 39 108");
} // namespace SnlRoad

struct SnlMatchRig
{
    std::unique_ptr<GameServerPeer> peer;
    std::unique_ptr<MatchServer> server;
    std::unique_ptr<SnlTable> table;
    std::unique_ptr<GameManager> gm;
    std::unique_ptr<WindowFixture> w;
    SnlMatchController *m = nullptr;

    // No address, tier or kept session from the machine running the tests.
    static void isolate_environment()
    {
        for (const char *name : {"TORVA_SERVER_ADDRESS", "TORVA_SERVER_PORT", "TORVA_ENV", "TORVA_BACKEND_URL"})
            qunsetenv(name);
        DevFlags::reset_for_test({}, true);
        QFile::remove(BackendSession::path());
    }

    // The match server, when wanted, is made before the table so that it answers a gem
    // purchase before the table sends its state. Fails the running test on a timeout.
    void start_rig(const QString &me, bool with_match_server = false)
    {
        Clock::set_manual();
        peer = std::make_unique<GameServerPeer>();
        QVERIFY(peer->listen());
        if (with_match_server)
            server = std::make_unique<MatchServer>(*peer);
        table = std::make_unique<SnlTable>(*peer);
        gm = std::make_unique<GameManager>(nullptr);
        gm->MyAccountId = me;
        w = std::make_unique<WindowFixture>(720, 1280);
        DialogManager::start(w->window.data());
        gm->Network->configure(QStringLiteral("127.0.0.1"), peer->port());
        gm->Network->connect_to_server();
        QVERIFY(TestLoop::wait_for([&] { return gm->Network->state() == NetworkClient::CONNECTED; }));
        gm->Network->send_authentication(me, QStringLiteral("سارا"), QStringLiteral("tok"));
        QVERIFY(TestLoop::wait_for([&] { return gm->Network->state() == NetworkClient::AUTHENTICATED; }));
    }

    void stop_rig()
    {
        delete m;
        m = nullptr;
        MatchToast::sink = nullptr;
        w.reset();
        gm.reset();
        table.reset();
        server.reset();
        peer.reset();
        Clock::set_real();
    }
};
