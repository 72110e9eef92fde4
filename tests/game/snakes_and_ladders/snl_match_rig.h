#pragma once

// The classic snakes match on loopback: a game-server peer carrying the scripted snakes
// table (and the match server, for tests that need its answers), a game manager signed in
// over the socket, and a window to open the match scene in. Test classes take it as a
// second base and call start_rig / stop_rig from their set-up and clean-up.

#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/dev_flags.h"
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
