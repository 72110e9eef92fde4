/*
 * Checks the friends, leaderboard, version check and bug report services as a GameManager wires
 * them together, with peers playing the backend, the game server and a second player. The backend
 * side comes from SocialRoutes, matches from MatchServer, and the friend's socket from a
 * FriendPeer made inside the invite test. Most tests sign in first, and those that use the socket
 * also wait for the authentication. Two of them log out at the end, to show that the services are
 * emptied or rebuilt and that the socket handlers are still bound once.
 */
#include "gm_fixture.h"

#include "core/backend/backend_leaderboard.h"
#include "core/backend/backend_version_check.h"
#include "core/services/backend_friends.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/bug_report_service.h"
#include "core/services/lobby_net_service.h"
#include "core/services/player_state.h"
#include "support/friend_peer.h"
#include "support/log_capture.h"
#include "support/match_server.h"
#include "support/service_host_peer.h"
#include "support/social_routes.h"

#include <QSignalSpy>

// Friends, leaderboards, the version check and reports as the game manager runs them.
class TestGameManagerSocial : public QObject
{
    Q_OBJECT
    GmFixture f;
    // This and the match server are built on references to the fixture's backend and game server,
    // so they must not outlive them.
    std::unique_ptr<SocialRoutes> social;
    std::unique_ptr<MatchServer> match_server;
    // Account id of the friend, taken anew in init because each test starts its own backend.
    QString ali;

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init()
    {
        // Has to come first: the lines after it dereference the backend, the server and the
        // account that start provides.
        QVERIFY(f.start());
        social = std::make_unique<SocialRoutes>(*f.backend);
        match_server = std::make_unique<MatchServer>(*f.server);
        ali = f.backend->add_account("ali@example.com", "pw", "Ali", "ali").account_id;
        social->befriend(f.account->account_id, ali);
        // The only score set for this board, which is why the warm-up test can expect rank 1.
        social->set_score("backgammon_cups", f.account->account_id, 30);
    }
    void cleanup()
    {
        // Torn down before f.stop, in the reverse order of init, while the peers they refer to
        // still exist.
        match_server.reset();
        social.reset();
        f.stop();
    }

    void built_at_start()
    {
        QVERIFY(f.gm->Friends && f.gm->Leaderboard && f.gm->VersionCheck && f.gm->BugReports);
        // No session exists before sign-in. The warm-up test sees the same call turn true
        // afterwards.
        QVERIFY(!f.gm->BugReports->has_session());
        // The friends module listens on the socket from the start.
        QCOMPARE(f.gm->Network->handler_count(MessageType::FRIEND_INVITE), 1);
        QCOMPARE(f.gm->Network->handler_count(MessageType::FRIEND_INVITE_RESPONSE), 1);
    }

    void warm_up_then_logout_clears()
    {
        LogCapture log;
        f.sign_in();
        // The log line marks the end of the warm-up. The peeks below read what is cached and are
        // not awaited, so they need it finished.
        QVERIFY(TestLoop::step_until([&] { return log.count("GameManager: cache prefetch complete") == 1; }, 30.0));
        QCOMPARE(f.gm->Friends->peek_friends().value("data").toArray().size(), 1);
        const QJsonObject board = f.gm->Leaderboard->peek_leaderboard("backgammon_cups");
        QVERIFY(board.value("has").toBool());
        QCOMPARE(board.value("me").toObject().value("Rank").toInt(), 1);
        // The board warm-up starts only once the friends and the inventory are in.
        const double friends_at = f.backend->requests_to("GET", "/me/friends").front().at;
        const double inventory_at = f.backend->requests_to("GET", "/me/inventory").front().at;
        // Compares request times. The later of the two earlier requests counts, and an equal time
        // is allowed because requests can go out in the same step.
        QVERIFY(f.backend->requests_to("GET", "/leaderboard/backgammon_cups").front().at >= qMax(friends_at, inventory_at));
        QVERIFY(f.gm->BugReports->has_session());

        f.gm->logout();
        QCOMPARE(f.gm->Friends->peek_friends().value("has").toBool(), false);
        QCOMPARE(f.gm->Leaderboard->peek_leaderboard("backgammon_cups").value("has").toBool(), false);
        QCOMPARE(f.gm->Leaderboard->peek_leaderboard("backgammon_cups").value("me_known").toBool(), false);
        // Bound again to the rebuilt services, once.
        QCOMPARE(f.gm->Network->handler_count(MessageType::FRIEND_INVITE), 1);
    }

    void invites_through_the_lobby_service()
    {
        f.sign_in();
        QVERIFY(f.until_authenticated());
        // Joins the same game server under the friend's account id, so what the manager sends to
        // that id can be read back here.
        FriendPeer friend_peer(*f.server, ali, "Ali");

        // Sent: the invite's lobby, then the invite with the player's look.
        f.gm->PlayerState->avatar_url = QStringLiteral("look:crown=1");
        // The stake of 300 belongs to the sent invite. The received one below uses 100, so the two
        // cannot be confused.
        const auto sent = AwaitTask::result(f.gm->Friends->invite_friend(ali, "Ali", 300, "Backgammon"));
        QCOMPARE(*sent, (QJsonObject{{"ok", true}}));
        QVERIFY(TestLoop::wait_for([&] { return friend_peer.invites().size() == 1; }));
        const QJsonObject invite_sent = friend_peer.invites().front().env.data;
        QCOMPARE(invite_sent.value("SenderAvatarUrl").toString(), QStringLiteral("look:crown=1"));
        QCOMPARE(invite_sent.value("SenderDisplayName").toString(), QStringLiteral("Sara"));
        // The invite's id is the id of the lobby opened for it, which ties the invitation to the
        // lobby the player is now in.
        QCOMPARE(f.gm->Lobby->current_lobby.value("LobbyId").toString(), invite_sent.value("InviteId").toString());

        // Received and accepted: the answer, then the friend's lobby with the stake.
        QSignalSpy received(f.gm->Friends, &BackendFriends::invite_received);
        const QJsonObject invite = friend_peer.make_invite(f.account->account_id, 100, "Ludo");
        friend_peer.push_invite(invite);
        QVERIFY(TestLoop::step_until([&] { return received.count() == 1; }, 2.0));
        QCOMPARE(received[0][0].value<QJsonObject>(), invite);
        // Accepting has two effects, checked below: an answer with Status 0 goes to the friend,
        // and the lobby service enters the invite's lobby with its stake of 100 and the type
        // "friend_invite".
        f.gm->Friends->accept_invite(invite);
        QVERIFY(TestLoop::step_until([&] { return f.gm->Lobby->current_lobby.value("LobbyId") == invite.value("LobbyId"); }, 2.0));
        QCOMPARE(friend_peer.responses().front().env.data.value("Status").toInt(), 0);
        QCOMPARE(f.gm->Lobby->current_stake_amount, qint64(100));
        QCOMPARE(f.gm->Lobby->current_lobby_type, QStringLiteral("friend_invite"));

        // Addressed to someone else: dropped.
        friend_peer.push_invite(friend_peer.make_invite("acc-someone", 100, "Ludo"));
        // Half a second for a wrongly accepted invite to raise the signal. The count must stay at
        // the 1 from before.
        TestLoop::step(0.5);
        QCOMPARE(received.count(), 1);

        // Logout rebuilds the lobby service; the friends module follows it.
        f.gm->logout();
        QCOMPARE(f.gm->Network->handler_count(MessageType::FRIEND_INVITE), 1);
        // Signed out there is no connection, so the call has to finish with an error. That it
        // answers at all shows the friends module reaching the rebuilt lobby service.
        const auto after = AwaitTask::result(f.gm->Friends->invite_friend(ali, "Ali", 1, "Ludo"));
        QCOMPARE(after->value("error").toString(), QStringLiteral("not_connected"));
    }

    void report_seed_names_the_running_game()
    {
        f.sign_in();
        QVERIFY(f.until_authenticated());
        // Taken before a match starts, so that the id found later can only come from the running
        // game.
        QCOMPARE(BugReportService::make_seed_match("backgammon", "").value("GameId").toString(), QString());
        const QString id = match_server->start_game("Backgammon", f.account->account_id);
        QVERIFY(TestLoop::step_until([&] { return f.gm->Backgammon->current_game_id == id; }, 3.0));
        QCOMPARE(BugReportService::make_seed_match("backgammon", "").value("GameId").toString(), id);
        // The seed names a game only when the asked kind is the one running: backgammon gives its
        // id, ludo gives an empty string.
        QCOMPARE(BugReportService::make_seed_match("ludo", "").value("GameId").toString(), QString());
    }

    void version_check_reads_fresh_settings()
    {
        ServiceHostPeer versions;
        QVERIFY(versions.listen());
        // Far above a running version, so the check has a reason to prompt.
        versions.version_document = QJsonObject{{"version", "99.0"}};
        f.routes->app_settings.insert("versionCheckUrl", versions.version_url());
        // Set by hand because the check offers nothing off a phone, and the test itself runs on a
        // desktop.
        f.gm->VersionCheck->platform = QStringLiteral("Android");
        const auto r = AwaitTask::result(f.gm->VersionCheck->check());
        QVERIFY(r->value("ShouldPrompt").toBool());
        // This test never signs in, so the single settings request was made by the check itself.
        // The new URL was in the routes before that, and AppSettings ends up holding it.
        QCOMPARE(f.backend->count("GET", "/app/bootstrap"), 1);
        QCOMPARE(f.gm->AppSettings.value("versionCheckUrl").toString(), versions.version_url());
    }
};

QTEST_MAIN(TestGameManagerSocial)
#include "test_game_manager_social.moc"
