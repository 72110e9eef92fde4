/*
 * Drives the manager's handling of refused, expired and ageing session tokens, with the backend
 * and the game server both answering for real. Most tests script the next refusals or the
 * backend's answer first, then sign in, step the loop and count what arrived: authenticate frames,
 * connections and renewal requests. Those counts tell the outcomes apart, since a redial adds a
 * connection while a renewal adds a backend request and a frame on the same connection. Session
 * fields are changed right after sign_in(), before the socket has authenticated.
 */
#include "gm_fixture.h"

#include "support/log_capture.h"

#include <QSignalSpy>

using Answer = BackendPeer::Answer;

// Authentication of the socket: refusals, renewals, expiry and the periodic token check.
class TestGameManagerAuth : public QObject
{
    Q_OBJECT
    GmFixture f;

    // Meaningful after a registered sign-in only: a guest sign-in posts to /auth/guest itself and
    // would be counted as a renewal.
    int renewals() const { return f.backend->count("POST", "/auth/refresh") + f.backend->count("POST", "/auth/guest"); }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init() { QVERIFY(f.start()); }
    void cleanup() { f.stop(); }

    void try_again_redials_and_never_signs_in_afresh()
    {
        // Two refusals, then an acceptance: three frames, each on a connection of its own, with
        // the token left as it was.
        f.refuse_next(2, "TRY_AGAIN");
        QSignalSpy failed(f.gm.get(), &GameManager::network_auth_failed);
        f.sign_in();
        QVERIFY(f.until_authenticated(20.0));
        QCOMPARE(failed.count(), 2);
        QCOMPARE(f.server->connection_count(), 3);
        QCOMPARE(int(f.auth_frames().size()), 3);
        QCOMPARE(renewals(), 0);
        QVERIFY(f.gm->IsLoggedIn);
        // Every attempt carries the same token.
        const QString token = f.gm->Session->token;
        for (const auto &frame : f.auth_frames())
            QCOMPARE(frame.env.data.value("SessionToken").toString(), token);
    }

    void try_again_until_the_redials_are_spent_ends_failed()
    {
        // A hundred refusals are more than the client has redials, so it ends failed. The login
        // itself is kept, as this code says nothing against the token.
        f.refuse_next(100, "TRY_AGAIN");
        f.sign_in();
        QVERIFY(TestLoop::step_until([&] { return f.gm->Network->state() == NetworkClient::FAILED; }, 60.0));
        QCOMPARE(renewals(), 0);
        QVERIFY(f.gm->IsLoggedIn);
    }

    void a_refusal_renews_once_and_authenticates_again_data()
    {
        QTest::addColumn<bool>("guest");
        QTest::newRow("registered player refreshes") << false;
        QTest::newRow("guest signs in again as a guest") << true;
    }
    void a_refusal_renews_once_and_authenticates_again()
    {
        QFETCH(bool, guest);
        f.refuse_next(1, "SESSION_EXPIRED");
        f.sign_in(guest);
        // Read after sign_in(), so a guest's own first request is part of the baseline. The guest
        // row then expects one more guest request and no refresh; the registered row expects one
        // refresh and no guest request.
        const int guest_logins = f.backend->count("POST", "/auth/guest");
        QVERIFY(f.until_authenticated(20.0));
        QCOMPARE(f.backend->count("POST", "/auth/refresh"), guest ? 0 : 1);
        QCOMPARE(f.backend->count("POST", "/auth/guest"), guest_logins + (guest ? 1 : 0));
        const auto frames = f.auth_frames();
        QCOMPARE(int(frames.size()), 2);
        QCOMPARE(f.server->connection_count(), 1); // the same connection
        const QString second = frames.back().env.data.value("SessionToken").toString();
        QVERIFY(second != frames.front().env.data.value("SessionToken").toString());
        QCOMPARE(second, f.gm->Session->token);
        QCOMPARE(frames.back().env.data.value("IsGuest").toBool(), guest);
        QCOMPARE(frames.back().env.data.value("TitlePlayerId").toString(), f.gm->MyAccountId);

        // The flag was cleared by the success: a later refusal renews again.
        f.refuse_next(1, "SESSION_EXPIRED");
        f.gm->Network->retry_connection();
        // Frame three is the refused one on the new connection and frame four carries the renewed
        // token. Waiting for the fourth proves that both happened before the state is looked at.
        QVERIFY(TestLoop::step_until([&] { return int(f.auth_frames().size()) == 4; }, 20.0));
        QVERIFY(f.until_authenticated(20.0));
        QVERIFY(f.gm->IsLoggedIn);
    }

    void a_second_refusal_ends_the_login()
    {
        // The first refusal uses up the single renewal; the second comes for the renewed token and
        // ends the login instead of starting a loop of renewals.
        f.refuse_next(2, "INVALID_SESSION");
        QSignalSpy logged_out(f.gm.get(), &GameManager::logged_out);
        f.sign_in();
        QVERIFY(TestLoop::step_until([&] { return logged_out.count() == 1; }, 20.0));
        QCOMPARE(renewals(), 1);
        QCOMPARE(int(f.auth_frames().size()), 2);
        QVERIFY(!f.gm->IsLoggedIn);
        QCOMPARE(f.gm->Network->state(), int(NetworkClient::DISCONNECTED));
        QVERIFY(f.gm->Session->token.isEmpty());
        // Ten more seconds give a stray redial or a second logout time to show up.
        TestLoop::step(10.0);
        QCOMPARE(logged_out.count(), 1);
        QCOMPARE(f.server->connection_count(), 1);
    }

    void a_renewal_the_backend_refuses_ends_the_login_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("invalid token") << 401 << "invalid_token";
        QTest::newRow("banned") << 403 << "banned";
    }
    void a_renewal_the_backend_refuses_ends_the_login()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        f.refuse_next(1, "SESSION_EXPIRED");
        // A 401 or 403 is the backend's verdict on the session, so no second frame is sent and the
        // player is signed out. Compare the 503 case below, where the login is kept.
        f.backend->script("POST", "/auth/refresh", {Answer::error(status, error)});
        QSignalSpy logged_out(f.gm.get(), &GameManager::logged_out);
        f.sign_in();
        QVERIFY(TestLoop::step_until([&] { return logged_out.count() == 1; }, 20.0));
        QCOMPARE(int(f.auth_frames().size()), 1);
        QVERIFY(!f.gm->IsLoggedIn);
        QCOMPARE(f.gm->Network->state(), int(NetworkClient::DISCONNECTED));
    }

    void a_bearer_the_backend_never_issued_is_refused()
    {
        QSignalSpy logged_out(f.gm.get(), &GameManager::logged_out);
        f.sign_in();
        // Swapped after the login but before the socket authenticates. The game server refuses it,
        // the renewal sends the same token to the backend, and the backend's refusal ends the
        // login.
        f.gm->Session->token = QStringLiteral("tok-forged");
        QVERIFY(TestLoop::step_until([&] { return logged_out.count() == 1; }, 20.0));
        QCOMPARE(f.auth_frames().front().env.data.value("SessionToken").toString(), QStringLiteral("tok-forged"));
        QCOMPARE(f.backend->requests_to("POST", "/auth/refresh").front().json(), (QJsonObject{{"token", "tok-forged"}}));
        QVERIFY(!f.gm->IsLoggedIn);
    }

    void a_renewal_that_fails_without_a_refusal_redials()
    {
        f.refuse_next(1, "SESSION_EXPIRED");
        // A 503 says nothing about the token, so the client drops the connection and dials again
        // with the token it has.
        f.backend->script("POST", "/auth/refresh", {Answer::error(503, "unavailable")});
        QSignalSpy logged_out(f.gm.get(), &GameManager::logged_out);
        f.sign_in();
        QVERIFY(f.until_authenticated(20.0));
        QCOMPARE(logged_out.count(), 0);
        QCOMPARE(f.backend->count("POST", "/auth/refresh"), 1);
        QCOMPARE(f.server->connection_count(), 2);
        // The redial authenticated with the token it had.
        const auto frames = f.auth_frames();
        QCOMPARE(int(frames.size()), 2);
        // Connections are numbered from 0, so 1 is the second one.
        QCOMPARE(frames.back().connection, 1);
        QCOMPARE(frames.back().env.data.value("SessionToken"), frames.front().env.data.value("SessionToken"));
    }

    void an_expired_token_is_renewed_before_the_socket_authenticates()
    {
        const QString first_token = f.sign_in(true).value("token").toString();
        // The baseline includes the sign-in just made, so exactly one more request is the renewal.
        const int guest_logins = f.backend->count("POST", "/auth/guest");
        // Under 60 s left when the socket opens.
        f.gm->Session->expires_at = Clock::now_sec() + 30.0;
        QVERIFY(f.until_authenticated(20.0));
        QCOMPARE(f.backend->count("POST", "/auth/guest"), guest_logins + 1);
        const auto frames = f.auth_frames();
        // One frame in all: the old token was never sent, not even to be refused.
        QCOMPARE(int(frames.size()), 1);
        QCOMPARE(frames.front().env.data.value("SessionToken").toString(), f.gm->Session->token);
        // It carries the token of the second guest sign-in, so that came first.
        QVERIFY(frames.front().env.data.value("SessionToken").toString() != first_token);
        QVERIFY(f.backend->requests_to("POST", "/auth/guest").back().at <= frames.front().at);
    }

    void a_renewal_answered_after_sign_out_does_nothing()
    {
        f.refuse_next(1, "SESSION_EXPIRED");
        // The held answer keeps the renewal in flight while the player signs out.
        f.backend->script("POST", "/auth/refresh", {Answer::hold()});
        QSignalSpy logged_out(f.gm.get(), &GameManager::logged_out);
        f.sign_in();
        QVERIFY(TestLoop::step_until([&] { return f.backend->held_count() == 1; }, 20.0));
        f.gm->logout();
        const int connections = f.server->connection_count();
        const auto &acc = *f.account;
        // The late answer is a valid login. If it were still applied, the session would have a
        // token again and the client could connect, which the checks below rule out.
        QVERIFY(f.backend->release(f.backend->held_indices().front(), Answer::json(200, f.backend->login_response(acc, false))));
        TestLoop::step(10.0);
        // This one is from logout() itself.
        QCOMPARE(logged_out.count(), 1);
        QCOMPARE(f.server->connection_count(), connections);
        QCOMPARE(int(f.auth_frames().size()), 1);
        QCOMPARE(f.gm->Network->state(), int(NetworkClient::DISCONNECTED));
        QVERIFY(f.gm->Session->token.isEmpty());
    }

    void token_check_data()
    {
        QTest::addColumn<bool>("refresh_token");
        QTest::addColumn<double>("remaining");
        QTest::addColumn<bool>("refreshes");
        // The rows lie one second either side of the two limits: 120 s when the session has a
        // refresh token, 3600 s when it has just the bearer, which must be renewed while it still
        // works.
        QTest::newRow("refresh token, 119 s") << true << 119.0 << true;
        QTest::newRow("refresh token, 121 s") << true << 121.0 << false;
        QTest::newRow("bearer only, 3599 s") << false << 3599.0 << true;
        QTest::newRow("bearer only, 3601 s") << false << 3601.0 << false;
    }
    void token_check()
    {
        QFETCH(bool, refresh_token);
        QFETCH(double, remaining);
        QFETCH(bool, refreshes);
        // Two hours, so that a token from the sign-in or the renewal is not inside either limit by
        // itself.
        f.backend->token_lifetime_sec = 7200.0;
        const double signed_in_at = Clock::monotonic_sec();
        f.sign_in();
        QVERIFY(f.until_authenticated());
        if (refresh_token) {
            // The backend never issued this refresh token, so its answer is scripted.
            f.gm->Session->refresh_token = QStringLiteral("rt-held");
            f.backend->script("POST", "/auth/refresh", {Answer::json(200, f.backend->login_response(*f.account, false))});
        }
        // The check runs 60 s of frame time after the sign-in.
        const double check_at = signed_in_at + GameManager::SESSION_REFRESH_CHECK_INTERVAL_SEC;
        // Sets the expiry so that exactly `remaining` seconds are left when the check runs. If the
        // check is 58 s away and remaining is 119, the token expires 177 s from now and has 119 s
        // left at the check, just under 120.
        f.gm->Session->expires_at = Clock::now_sec() + (check_at - Clock::monotonic_sec()) + remaining;
        LogCapture log;
        TestLoop::step(check_at + 1.0 - Clock::monotonic_sec());
        // The result is ignored on purpose: in the rows without a refresh the condition never
        // comes true and the wait simply runs out.
        TestLoop::wait_for([&] { return f.backend->count("POST", "/auth/refresh") > 0 && f.auth_frames().size() > 1; }, 500);
        QCOMPARE(f.backend->count("POST", "/auth/refresh"), refreshes ? 1 : 0);
        if (!refreshes)
            return;
        QCOMPARE(f.backend->requests_to("POST", "/auth/refresh").front().json().contains("refreshToken"), refresh_token);
        QCOMPARE(log.matching("GameManager: bearer within ").size(), 1);
        const auto frames = f.auth_frames();
        QCOMPARE(int(frames.size()), 2);
        // The new token is sent to the server as a refresh, and the client stays authenticated
        // throughout.
        QVERIFY(frames.back().env.data.value("IsRefresh").toBool());
        QCOMPARE(frames.back().env.data.value("SessionToken").toString(), f.gm->Session->token);
        QCOMPARE(f.gm->Network->state(), int(NetworkClient::AUTHENTICATED));
    }

    void a_failed_background_refresh_waits_for_the_next_check()
    {
        const double signed_in_at = Clock::monotonic_sec();
        f.sign_in();
        QVERIFY(f.until_authenticated());
        f.backend->script("POST", "/auth/refresh", {Answer::error(503, "unavailable")});
        // Ten minutes is inside the 3600 s limit for a session with just a bearer, so the first
        // check already asks for a renewal.
        f.gm->Session->expires_at = Clock::now_sec() + 600.0;
        TestLoop::step(signed_in_at + 61.0 - Clock::monotonic_sec());
        QVERIFY(TestLoop::wait_for([&] { return f.backend->count("POST", "/auth/refresh") == 1; }));
        // Now about 91 s after the sign-in: the failure has not caused a quick repeat, as the next
        // check is due at 120 s.
        TestLoop::step(30.0);
        QCOMPARE(f.backend->count("POST", "/auth/refresh"), 1);
        QVERIFY(f.gm->IsLoggedIn);
        QCOMPARE(f.gm->Network->state(), int(NetworkClient::AUTHENTICATED));
        // About 122 s after the sign-in, so the second check has run. The scripted 503 is used up
        // and this renewal succeeds.
        TestLoop::step(31.0);
        QVERIFY(TestLoop::wait_for([&] { return f.backend->count("POST", "/auth/refresh") == 2; }));
        QVERIFY(TestLoop::wait_for([&] { return f.auth_frames().size() == 2; }));
        QVERIFY(f.auth_frames().back().env.data.value("IsRefresh").toBool());
    }
};

// No window is made here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestGameManagerAuth)
#include "test_game_manager_auth.moc"
