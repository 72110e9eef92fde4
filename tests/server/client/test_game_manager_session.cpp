#include "core/backend/backend_auth.h"
#include "core/backend/backend_session.h"
#include "core/dev_flags.h"
#include "core/network/network_client.h"
#include "core/services/achievement_net_service.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/player_state.h"
#include "server/support/server_rig.h"
#include "singletons/game_manager.h"
#include "support/task_runner.h"
#include "support/test_loop.h"

#include <QFile>
#include <QTest>

// The client's whole sign-in against the local service, as the app runs it: the game
// manager registers, loads, resolves the game server from the service's settings,
// authenticates, pushes its cosmetics, plays a practice match and reads its result.
class TestGameManagerSession : public QObject
{
    Q_OBJECT

    ServerRig rig;
    std::unique_ptr<GameManager> gm;

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        for (const char *name : {"TORVA_SERVER_ADDRESS", "TORVA_SERVER_PORT", "TORVA_ENV"})
            qunsetenv(name);
        DevFlags::reset_for_test({}, true);
        QFile::remove(BackendSession::path());
        QVERIFY(rig.start());
        qputenv("TORVA_BACKEND_URL", rig.http->base_url().toUtf8());
        gm = std::make_unique<GameManager>(nullptr);
    }

    void cleanup()
    {
        gm.reset();
        rig.stop();
        qunsetenv("TORVA_BACKEND_URL");
    }

    void sign_up_play_and_find_the_result()
    {
        const auto r = TaskRunner::run(gm->Auth->register_("neda@example.com", "neda-secret", "Neda", "neda"));
        QVERIFY(r && r->value("ok").toBool());
        gm->on_logged_in(r->value("login").toObject(), false);
        QVERIFY(TestLoop::step_until([&] { return gm->Network->state() == NetworkClient::AUTHENTICATED; }, 30.0));
        const QString me = gm->MyAccountId;
        QCOMPARE(me, rig.store->account_by_username("neda")->account_id);
        QVERIFY(TestLoop::step_until([&] { return gm->PlayerState->has_loaded; }, 30.0));
        QCOMPARE(gm->PlayerState->balance.value("Coins").toInt(), 5000);
        QCOMPARE(gm->Economy.value("gemActions").toObject().value("enabled").toBool(), true);
        // The cosmetics every authentication pushes are on the account.
        QVERIFY(TestLoop::step_until([&] { return rig.store->account(me)->cosmetics.contains("BeadSkin"); }, 10.0));

        QVERIFY(gm->Matchmaking->start_vs_bot("Ludo", "easy").value("ok").toBool());
        QVERIFY(TestLoop::step_until([&] { return !gm->PendingSessionStart.isEmpty(); }, 10.0));
        TestRoom *room = rig.last_room();
        QVERIFY(room);
        QCOMPARE(gm->PendingSessionStart.value("GameId").toString(), room->game_id());
        QCOMPARE(gm->PendingSessionStart.value("GameType").toString(), QStringLiteral("Ludo"));

        room->conclude(me, 300, 150, 12);
        QVERIFY(TestLoop::step_until([&] { return gm->PlayerState->balance.value("Coins").toInt() == 5300; }, 10.0));
        QCOMPARE(gm->PlayerState->stats_get("ludo")->Cups.CurrentCups, qint64(12));
        QCOMPARE(gm->PlayerState->stats_get("ludo")->Games.TotalWins, qint64(1));
        QVERIFY(TestLoop::step_until([&] { return gm->AchievementService->pending_count() == 3; }, 10.0));
    }
};

QTEST_MAIN(TestGameManagerSession)
#include "test_game_manager_session.moc"
