#include "gm_fixture.h"

#include "core/backend/backend_leaderboard.h"
#include "core/backend/backend_version_check.h"
#include "core/services/backend_friends.h"
#include "core/services/bug_report_service.h"
#include "support/friend_peer.h"
#include "support/log_capture.h"
#include "support/service_host_peer.h"
#include "support/social_routes.h"

#include <QSignalSpy>

// Friends, leaderboards, the version check and reports as the game manager runs them.
class TestGameManagerSocial : public QObject
{
    Q_OBJECT
    GmFixture f;
    std::unique_ptr<SocialRoutes> social;
    QString ali;

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init()
    {
        QVERIFY(f.start());
        social = std::make_unique<SocialRoutes>(*f.backend);
        ali = f.backend->add_account("ali@example.com", "pw", "Ali", "ali").account_id;
        social->befriend(f.account->account_id, ali);
        social->set_score("backgammon_cups", f.account->account_id, 30);
    }
    void cleanup()
    {
        social.reset();
        f.stop();
    }

    void built_at_start()
    {
        QVERIFY(f.gm->Friends && f.gm->Leaderboard && f.gm->VersionCheck && f.gm->BugReports);
        QVERIFY(!f.gm->BugReports->has_session());
        // The friends module listens on the socket from the start.
        QCOMPARE(f.gm->Network->handler_count(MessageType::FRIEND_INVITE), 1);
        QCOMPARE(f.gm->Network->handler_count(MessageType::FRIEND_INVITE_RESPONSE), 1);
    }

    void warm_up_then_logout_clears()
    {
        LogCapture log;
        f.sign_in();
        QVERIFY(TestLoop::step_until([&] { return log.count("GameManager: cache prefetch complete") == 1; }, 30.0));
        QCOMPARE(f.gm->Friends->peek_friends().value("data").toArray().size(), 1);
        const QJsonObject board = f.gm->Leaderboard->peek_leaderboard("backgammon_cups");
        QVERIFY(board.value("has").toBool());
        QCOMPARE(board.value("me").toObject().value("Rank").toInt(), 1);
        // The board warm-up starts only once the friends and the inventory are in.
        const double friends_at = f.backend->requests_to("GET", "/me/friends").front().at;
        const double inventory_at = f.backend->requests_to("GET", "/me/inventory").front().at;
        QVERIFY(f.backend->requests_to("GET", "/leaderboard/backgammon_cups").front().at >= qMax(friends_at, inventory_at));
        QVERIFY(f.gm->BugReports->has_session());

        f.gm->logout();
        QCOMPARE(f.gm->Friends->peek_friends().value("has").toBool(), false);
        QCOMPARE(f.gm->Leaderboard->peek_leaderboard("backgammon_cups").value("has").toBool(), false);
        QCOMPARE(f.gm->Leaderboard->peek_leaderboard("backgammon_cups").value("me_known").toBool(), false);
        // Bound again to the rebuilt services, once.
        QCOMPARE(f.gm->Network->handler_count(MessageType::FRIEND_INVITE), 1);
    }

    void invite_reaches_the_signed_in_player()
    {
        f.sign_in();
        QVERIFY(f.until_authenticated());
        FriendPeer friend_peer(*f.server, ali, "Ali");
        QSignalSpy received(f.gm->Friends, &BackendFriends::invite_received);
        const QJsonObject invite = friend_peer.make_invite(f.account->account_id, 100, "Ludo");
        friend_peer.push_invite(invite);
        QVERIFY(TestLoop::step_until([&] { return received.count() == 1; }, 2.0));
        QCOMPARE(received[0][0].value<QJsonObject>(), invite);
        // Addressed to someone else: dropped.
        friend_peer.push_invite(friend_peer.make_invite("acc-someone", 100, "Ludo"));
        TestLoop::step(0.5);
        QCOMPARE(received.count(), 1);
        // Without the lobby service an invite cannot be sent.
        const auto r = AwaitTask::result(f.gm->Friends->invite_friend(ali, "Ali", 100, "Ludo"));
        QCOMPARE(r->value("error").toString(), QStringLiteral("no_lobby_service"));
    }

    void version_check_reads_fresh_settings()
    {
        ServiceHostPeer versions;
        QVERIFY(versions.listen());
        versions.version_document = QJsonObject{{"version", "99.0"}};
        f.routes->app_settings.insert("versionCheckUrl", versions.version_url());
        f.gm->VersionCheck->platform = QStringLiteral("Android");
        const auto r = AwaitTask::result(f.gm->VersionCheck->check());
        QVERIFY(r->value("ShouldPrompt").toBool());
        QCOMPARE(f.backend->count("GET", "/app/bootstrap"), 1);
        QCOMPARE(f.gm->AppSettings.value("versionCheckUrl").toString(), versions.version_url());
    }
};

QTEST_MAIN(TestGameManagerSocial)
#include "test_game_manager_social.moc"
