/*
 * Takes a GameManager from construction through sign-in to logout against the fixture's backend
 * and game server, and checks which requests and frames went out, in what order, and what state
 * stayed behind. A test calls sign_in, which returns the login answer, then until_authenticated,
 * which waits for the socket. Answers that should hold up or fail the sign-in loads are scripted
 * before sign_in, because those loads go out at once. What must survive on disk is read through a
 * second BackendSession, and the telemetry identity through the static fields of SeqLogger.
 */
#include "gm_fixture.h"

#include "core/backend/backend_user.h"
#include "core/backend/league_service.h"
#include "core/diagnostics/sentry_client.h"
#include "core/diagnostics/seq_logger.h"
#include "support/log_capture.h"

#include <QSignalSpy>
#include <algorithm>

// Sign-in, the loads around the dial, the authentication and logout.
class TestGameManagerSignIn : public QObject
{
    Q_OBJECT
    GmFixture f;

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    // Qt Test skips the test function when init fails, so a fixture that did not start is not used
    // by the test body.
    void init() { QVERIFY(f.start()); }
    void cleanup() { f.stop(); }

    void start_up_dials_nothing()
    {
        QCOMPARE(GameManager::Instance(), f.gm.get());
        QCOMPARE(f.gm->Network->objectName(), QStringLiteral("NetworkClient"));
        QCOMPARE(f.gm->Network->parent(), f.gm.get());
        // This is the address list before app settings have been fetched. After sign-in the log
        // names the peer's own port instead.
        QCOMPARE(f.gm->Network->addresses(), QStringList{"ws://127.0.0.1:5820/ws"});
        // The two seconds give a stray dial or request time to show up. Without them the zero
        // counts below would hold simply because nothing had run yet.
        TestLoop::step(2.0);
        QCOMPARE(f.gm->Network->state(), int(NetworkClient::DISCONNECTED));
        QCOMPARE(f.server->connection_count(), 0);
        QVERIFY(f.backend->requests().empty());
    }

    void loads_at_once_then_dials_and_authenticates()
    {
        LogCapture log;
        QSignalSpy logged_in(f.gm.get(), &GameManager::logged_in);
        std::vector<QString> loaded_before_dial;
        // Runs when the game server sees a connection and copies down which of the three loads the
        // backend already has by then, so the order of loads and dial is checked at the moment of
        // the dial.
        QObject::connect(f.server.get(), &GameServerPeer::client_connected, f.server.get(), [&] {
            // Once filled, the list is left alone. A second connection would otherwise append the
            // same three paths again and break the comparison.
            if (!loaded_before_dial.empty())
                return;
            for (const auto &r : f.backend->requests())
                if (r.path == u"/me/leagues" || r.path == u"/app/bootstrap" || r.path == u"/me/economy")
                    loaded_before_dial.push_back(r.path);
        });
        const QJsonObject login = f.sign_in();
        QCOMPARE(logged_in.count(), 1);
        QVERIFY(f.gm->IsLoggedIn);
        QCOMPARE(f.gm->MyAccountId, f.account->account_id);
        QCOMPARE(f.gm->MyDisplayName, QStringLiteral("Sara"));
        QCOMPARE(f.gm->MyUsername, QStringLiteral("sara"));
        QCOMPARE(f.gm->MyEmail, QStringLiteral("sara@example.com"));
        QVERIFY(!f.gm->MyEmailVerified);
        QCOMPARE(SeqLogger::UserId, f.account->account_id);
        QCOMPARE(SeqLogger::Username, QStringLiteral("sara"));
        QCOMPARE(SeqLogger::UserDisplayName, QStringLiteral("Sara"));

        QVERIFY(f.until_authenticated());
        // Asked at once: all three were out before the settings' answer led to the dial.
        std::sort(loaded_before_dial.begin(), loaded_before_dial.end());
        // Sorted first because the test fixes only that the three loads precede the dial, not
        // their order among themselves.
        QCOMPARE(loaded_before_dial, (std::vector<QString>{"/app/bootstrap", "/me/economy", "/me/leagues"}));
        // The app settings are asked for without the login's token, even though the request goes
        // out after sign-in.
        QVERIFY(!f.backend->requests_to("GET", "/app/bootstrap").front().has_header("authorization"));
        QVERIFY(f.gm->League->is_loaded());
        QCOMPARE(f.gm->AppSettings.value("telegramUrl").toString(), QStringLiteral("https://t.me/torva_example"));
        QCOMPARE(f.gm->Economy, f.routes->economy);

        const auto frames = f.auth_frames();
        QCOMPARE(int(frames.size()), 1);
        QCOMPARE(frames.front().env.player_id, f.account->account_id);
        // The comparison covers the whole object, so an extra or missing key fails too.
        // SessionToken has to be the token from this very login answer.
        QCOMPARE(frames.front().env.data, (QJsonObject{{"TitlePlayerId", f.account->account_id},
                                                       {"DisplayName", "Sara"},
                                                       {"SessionToken", login.value("token").toString()},
                                                       {"IsGuest", false},
                                                       {"IsRefresh", false}}));
        QCOMPARE(log.count(QStringLiteral("GameManager: resolved game server = ws://127.0.0.1:%1 (fallbacks=[])").arg(f.server->port())), 1);
        QCOMPARE(log.count("GameManager: network authenticated"), 1);
        // A count of exactly one for these transitions shows that a single dial led to the
        // authentication, with no drop and second attempt in between.
        QCOMPARE(log.count("GameManager: network state 0 -> 1"), 1);
        QCOMPARE(log.count("GameManager: network state 3 -> 4"), 1);

        // The warm-up ran beside it.
        QVERIFY(TestLoop::wait_for([&] { return f.gm->User->peek_inventory().value("has").toBool(); }));

        // The identity was written back and saved.
        BackendSession disk;
        // A separate object reads the file, so the check cannot be met by what the manager's own
        // session holds in memory.
        QVERIFY(disk.load_from_disk());
        QCOMPARE(disk.username, QStringLiteral("sara"));
        QCOMPARE(disk.email, QStringLiteral("sara@example.com"));
    }

    // Each row names the load that is held back, so both orders of arrival are covered.
    void authenticates_once_the_league_and_economy_are_in_data()
    {
        QTest::addColumn<QString>("late");
        QTest::newRow("economy") << "/me/economy";
        QTest::newRow("league") << "/me/leagues";
    }

    // The dial goes out on the app settings; what the server pushes once the socket is
    // authenticated (session starts, restores) reads the league and the economy, so the
    // authentication waits for the later of the two.
    void authenticates_once_the_league_and_economy_are_in()
    {
        QFETCH(QString, late);
        // Has to be scripted before sign_in, which sends the request. The held request stays open
        // until release is called with its index.
        f.backend->script("GET", late, {BackendPeer::Answer::hold()});
        f.sign_in();
        QVERIFY(TestLoop::step_until([&] { return f.gm->Network->state() == NetworkClient::CONNECTED; }, 10.0));
        // One more second in CONNECTED shows that the authentication is really waiting, and was
        // not just about to go out when the state was first seen.
        TestLoop::step(1.0);
        QCOMPARE(f.gm->Network->state(), int(NetworkClient::CONNECTED));
        QVERIFY(f.auth_frames().empty());
        // Only the held load is missing. With "/me/leagues" held the economy may be in already, so
        // either half is enough.
        QVERIFY(f.gm->Economy.isEmpty() || !f.gm->League->is_loaded());

        const auto held = f.backend->requests_to("GET", late);
        QCOMPARE(int(held.size()), 1);
        // The late answer carries the same body the normal route would give, so the checks after
        // it do not depend on which load was late.
        const QJsonObject body = late == u"/me/economy" ? f.routes->economy : f.routes->leagues;
        QVERIFY(f.backend->release(held.front().index, BackendPeer::Answer::json(200, body)));
        QVERIFY(f.until_authenticated());
        QCOMPARE(int(f.auth_frames().size()), 1);
        QCOMPARE(f.gm->Economy, f.routes->economy);
        QVERIFY(f.gm->League->is_loaded());
    }

    void a_resumed_session_signs_in_from_disk()
    {
        const QJsonObject login = f.sign_in();
        QVERIFY(f.until_authenticated());
        // A new program start with the saved session: the screen resumes with {}.
        f.gm.reset();
        // Drops the first run's frames, so the authentication frame read at the end belongs to the
        // new manager.
        f.server->clear_frames();
        // The old manager is destroyed before this one is built, so the name and token checked
        // below come from the saved session and not from a live object.
        f.gm = std::make_unique<GameManager>(nullptr);
        QVERIFY(f.gm->Session->is_logged_in());
        f.gm->on_logged_in({});
        QCOMPARE(f.gm->MyAccountId, f.account->account_id);
        QCOMPARE(f.gm->MyDisplayName, QStringLiteral("Sara"));
        QVERIFY(f.until_authenticated());
        QCOMPARE(f.auth_frames().back().env.data.value("SessionToken").toString(), login.value("token").toString());
    }

    void a_failed_app_settings_fetch_keeps_the_old_record()
    {
        f.sign_in();
        QVERIFY(f.until_authenticated());
        const QJsonObject before = f.gm->AppSettings;
        f.backend->script("GET", "/app/bootstrap", {BackendPeer::Answer::error(403, "closed")});
        LogCapture log;
        // The fallback {"x": 1} stands for a task that gave no result. It differs from the old
        // record, so an unfinished fetch cannot pass as a kept one.
        const QJsonObject again = TaskRunner::run(f.gm->fetch_app_settings()).value_or(QJsonObject{{"x", 1}});
        QCOMPARE(again, before);
        QCOMPARE(f.gm->AppSettings, before);
        QCOMPARE(log.count("GameManager: fetch_app_settings failed: closed"), 1);
    }

    void failed_loads_still_connect()
    {
        const auto down = BackendPeer::Answer::error(500, "down");
        // Three failures per path, so up to two repeats of a request fail as well.
        for (const char *path : {"/me/leagues", "/app/bootstrap", "/me/economy"})
            f.backend->script("GET", path, {down, down, down});
        f.routes->app_settings = {};
        // Without app settings the plain-http rule keeps the local default: point it at the peer.
        qputenv("TORVA_SERVER_PORT", QByteArray::number(f.server->port()));
        f.sign_in();
        QVERIFY(f.until_authenticated());
        QVERIFY(f.gm->Economy.isEmpty());
        QVERIFY(f.gm->AppSettings.isEmpty());
        // With no league data the tier reads as 0. toInt also gives 0 for an absent key, so an
        // empty answer from resolve passes too.
        QCOMPARE(f.gm->League->resolve("backgammon", 500).value("Tier").toInt(), 0);
    }

    void logout_leaves_nothing_behind()
    {
        f.sign_in();
        QVERIFY(f.until_authenticated());
        // The inventory must be cached before logout. Otherwise the later check that it is gone
        // would pass because it had never arrived.
        QVERIFY(TestLoop::wait_for([&] { return f.gm->User->peek_inventory().value("has").toBool(); }));
        // A remembered login has a refresh token to revoke.
        f.gm->Session->refresh_token = QStringLiteral("rt-remembered");
        QSignalSpy logged_out(f.gm.get(), &GameManager::logged_out);

        // The checks up to the SeqLogger one run without stepping the loop, so logout must have
        // cleared the state, removed the session file and left the socket DISCONNECTED by the time
        // it returns.
        f.gm->logout();
        QCOMPARE(logged_out.count(), 1);
        QCOMPARE(f.gm->Network->state(), int(NetworkClient::DISCONNECTED));
        QVERIFY(!f.gm->IsLoggedIn);
        QVERIFY(f.gm->MyAccountId.isEmpty() && f.gm->MyDisplayName.isEmpty() && f.gm->MyUsername.isEmpty()
                && f.gm->MyEmail.isEmpty());
        QVERIFY(f.gm->Session->token.isEmpty());
        QVERIFY(!QFile::exists(BackendSession::path()));
        QVERIFY(!f.gm->User->peek_inventory().value("has").toBool());
        QVERIFY(SeqLogger::UserId.isEmpty());
        // The server's side of the close and the revoke request need the event loop, so these two
        // are waited for.
        QVERIFY(TestLoop::wait_for([&] { return f.server->open_connection_count() == 0; }));
        QVERIFY(TestLoop::wait_for([&] { return f.backend->count("POST", "/auth/logout") == 1; }));
        // The body carries the refresh token the session held when logout was called, although the
        // session is cleared in the same call.
        QCOMPARE(f.backend->requests_to("POST", "/auth/logout").front().json(), (QJsonObject{{"refreshToken", "rt-remembered"}}));

        // Nothing dials again and no token check runs while signed out.
        const int connections = f.server->connection_count();
        // Lets 130 seconds pass in half-second steps, so a reconnect or token check still
        // scheduled within that span would raise one of the counts below.
        TestLoop::step(130.0, 0.5);
        QCOMPARE(f.server->connection_count(), connections);
        QCOMPARE(f.backend->count("POST", "/auth/refresh"), 0);
    }

    void identity_setters()
    {
        f.sign_in();
        f.gm->set_display_name("Sara B");
        f.gm->set_username("sarab");
        // An empty address cannot be verified: the flag stays false although true is passed. The
        // next call passes true with a real address, and then it is kept.
        f.gm->set_email("", true);
        QVERIFY(!f.gm->MyEmailVerified);
        f.gm->set_email("b@example.com", true);
        BackendSession disk;
        disk.load_from_disk();
        QCOMPARE(disk.display_name, QStringLiteral("Sara B"));
        QCOMPARE(disk.username, QStringLiteral("sarab"));
        QCOMPARE(disk.email, QStringLiteral("b@example.com"));
        QVERIFY(disk.email_verified);
        // Telemetry keeps the name it was given at sign-in.
        QCOMPARE(SeqLogger::UserDisplayName, QStringLiteral("Sara"));
    }
};

// Runs on a QCoreApplication, without a GUI. The .moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestGameManagerSignIn)
#include "test_game_manager_sign_in.moc"
