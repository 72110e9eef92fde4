/*
 * Runs BackendAuth against a BackendPeer and checks what each call sends, what it leaves in the
 * session and on disk, and how it ends when the answer is a refusal, unusable, late or overtaken.
 * init builds a fresh peer, session and auth for every test row, and use_session swaps in a
 * session with a key store. A test starts a call through TaskRunner, may script or hold the peer's
 * answer, and steps the loop until the shared result is filled. A second BackendSession loaded
 * from disk plays the restarted app.
 */
#include "core/backend/backend_auth.h"
#include "core/backend/backend_http.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/config_file.h"
#include "support/backend_peer.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/test_remember_bridge.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

using Answer = BackendPeer::Answer;
using Result = std::shared_ptr<std::optional<QJsonObject>>;

class TestBackendAuth : public QObject
{
    Q_OBJECT

    std::unique_ptr<BackendPeer> peer;
    // The parent of http, session and auth: destroying it deletes all three, which is why they are
    // plain pointers.
    std::unique_ptr<QObject> host;
    BackendHttp *http = nullptr;
    BackendSession *session = nullptr;
    BackendAuth *auth = nullptr;
    // Shared between sessions, so that one built later can read what an earlier one stored, as a
    // restarted app would on the same device.
    std::shared_ptr<TestRememberBridge::KeyStore> keys;

    // Rebuilds the session (and the calls) with or without a key store on the device.
    void use_session(bool with_key_store)
    {
        // auth goes first because it was built on the session. On the call from init both are null
        // and the deletes do nothing.
        delete auth;
        delete session;
        session = with_key_store ? new BackendSession(host.get(), std::make_unique<TestRememberBridge>(keys))
                                 : new BackendSession(host.get());
        // http outlives the swap and would otherwise keep pointing at the deleted session.
        http->session = session;
        auth = new BackendAuth(http, session, host.get());
    }

    // Steps the loop until the call has ended. On timeout the caller gets an object without "ok",
    // so its checks fail with "unfinished" in the output instead of the test hanging.
    QJsonObject done(const Result &r, double max_seconds = 5.0)
    {
        if (!TestLoop::step_until([&] { return r->has_value(); }, max_seconds, 0.01))
            return QJsonObject{{"test", "unfinished"}};
        return r->value();
    }

    // Failures are nested, as in {"ok": false, "error": {"error": "no_session"}}. A missing level
    // gives empty text, so a success reads as "".
    static QString error_of(const QJsonObject &result)
    {
        return result.value("error").toObject().value("error").toString();
    }

    // The request among the recorded ones whose JSON body has key == value.
    int request_with(const QString &key, const QString &value) const
    {
        // The first match wins, and its index is the number release() takes. -1 means that no such
        // request has arrived.
        for (const auto &q : peer->requests())
            if (q.json().value(key).toString() == value)
                return q.index;
        return -1;
    }

    void sign_in(bool remember)
    {
        const QJsonObject r = done(TaskRunner::start(auth->login("sara@example.com", "pw", remember)));
        QVERIFY2(r.value("ok").toBool(), qPrintable(QJsonDocument(r).toJson()));
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        Clock::set_manual();
        // Clears what earlier tests saved, so that no old login is loaded. Only plain files are
        // removed; a test that creates a directory here has to remove it itself.
        const QDir dir(QFileInfo(BackendSession::path()).dir());
        for (const QString &f : dir.entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        keys = std::make_shared<TestRememberBridge::KeyStore>();
        peer = std::make_unique<BackendPeer>();
        QVERIFY(peer->listen());
        // The order matters: later tests take acc-1 to be Sara and acc-2 to be Omid.
        peer->add_account("sara@example.com", "pw", "Sara", "sara");
        peer->add_account("omid@example.com", "pw2", "Omid", "omid");
        host = std::make_unique<QObject>();
        http = new BackendHttp(host.get(), peer->base_url());
        // The previous objects were deleted with their host, so these pointers are stale and
        // use_session must not delete them again.
        auth = nullptr;
        session = nullptr;
        use_session(false);
    }

    void cleanup()
    {
        // The host goes first, so the client objects are gone before the peer they talk to. The
        // loop is then pumped to let queued work run before the next test.
        host.reset();
        peer.reset();
        TestLoop::pump(2);
    }

    void login_signs_in_and_saves()
    {
        // A username works as well as an address; the request below carries it under "email" all
        // the same.
        const QJsonObject r = done(TaskRunner::start(auth->login("sara", "pw")));
        QVERIFY(r.value("ok").toBool());
        const QJsonObject login = r.value("login").toObject();
        QCOMPARE(login.value("accountId").toString(), session->account_id);
        QVERIFY(!login.value("token").toString().isEmpty());
        QCOMPARE(session->token, login.value("token").toString());
        QVERIFY(session->is_logged_in());
        QVERIFY(!session->is_guest);
        QCOMPARE(session->display_name, QStringLiteral("Sara"));
        // A login raises the generation from 0 to 1; the browser exchange further down leaves it
        // at 0.
        QCOMPARE(session->generation, 1);
        QVERIFY(peer->token_valid(session->token)); // what the game-server peer checks

        const auto &q = peer->requests().back();
        QCOMPARE(q.method, QStringLiteral("POST"));
        QCOMPARE(q.path, QStringLiteral("/auth/login"));
        // rememberMe is sent as false when the caller leaves it out, not omitted.
        QCOMPARE(q.json(), (QJsonObject{{"email", "sara"}, {"password", "pw"}, {"rememberMe", false}}));
        QVERIFY(!q.has_header("authorization"));

        // This session has no key store: a login that is not remembered must be readable from the
        // file alone.
        BackendSession restarted;
        QVERIFY(restarted.load_from_disk());
        QCOMPARE(restarted.token, session->token);
    }

    void remembered_login_on_a_device_with_key_store()
    {
        use_session(true);
        sign_in(true);
        QVERIFY(peer->refresh_token_valid(session->refresh_token));
        QVERIFY(session->last_save_ok);
        // A new bridge over the same keys; the refresh token can come back only through what the
        // first session stored.
        BackendSession restarted(nullptr, std::make_unique<TestRememberBridge>(keys));
        QVERIFY(restarted.load_from_disk());
        QCOMPARE(restarted.refresh_token, session->refresh_token);
    }

    void remembered_login_without_key_store_fails_whole()
    {
        // The peer accepts this login, but with no key store the refresh token cannot be kept, so
        // the whole call has to fail.
        const Result r = TaskRunner::start(auth->login("sara@example.com", "pw", true));
        const QJsonObject res = done(r);
        QVERIFY(!res.value("ok").toBool());
        const QJsonObject error = res.value("error").toObject();
        QCOMPARE(error.value("error").toString(), QStringLiteral("session_storage_failed"));
        QCOMPARE(error.value("errorMessage").toString(),
                 QStringLiteral("ذخیره امن ورود ممکن نشد. دوباره بدون گزینه ورود ماندگار تلاش کنید."));
        // The failure counts as a rejected session, and neither memory nor disk may keep part of
        // the login.
        QVERIFY(BackendAuth::session_rejected(error));
        QVERIFY(session->token.isEmpty());
        QVERIFY(session->refresh_token.isEmpty());
        QVERIFY(!QFile::exists(BackendSession::path()));
        // The peer had already issued a refresh token, which must be handed back. The wait is
        // needed because the call ends without waiting for the revocation.
        QVERIFY(TestLoop::wait_for([&] { return peer->revoked_refresh_tokens().size() == 1; }));
    }

    // Player B's login cannot be saved (something stands where the session's temporary
    // file goes): B is not signed in, and A's file is gone, so nobody resumes A.
    void failed_save_ends_the_login_and_removes_the_stale_file_data()
    {
        QTest::addColumn<bool>("guest");
        QTest::newRow("account") << false;
        QTest::newRow("guest") << true;
    }

    void failed_save_ends_the_login_and_removes_the_stale_file()
    {
        QFETCH(bool, guest);
        sign_in(false);
        const QString a_account = session->account_id;
        QVERIFY(QFile::exists(BackendSession::path()));
        // A directory with something inside it stands where the temporary file belongs, so that
        // the file cannot be written.
        const QString blocker = BackendSession::path() + QStringLiteral(".tmp");
        QVERIFY(QDir().mkpath(blocker + QStringLiteral("/x")));

        const QJsonObject r = guest ? done(TaskRunner::start(auth->login_as_guest()))
                                    : done(TaskRunner::start(auth->login("omid@example.com", "pw2")));
        // Removed before the checks, because a failing QVERIFY leaves the function at once and
        // would leave the obstacle for the next tests.
        QDir(blocker).removeRecursively();
        QVERIFY(!r.value("ok").toBool());
        QCOMPARE(error_of(r), QStringLiteral("session_storage_failed"));
        QVERIFY(!session->is_logged_in());
        QVERIFY(!QFile::exists(BackendSession::path()));
        BackendSession restarted;
        QVERIFY(!restarted.load_from_disk());
        // The load has failed, and the account signed in before must not show through either.
        QVERIFY(restarted.account_id != a_account);
    }

    void backend_refusals_arrive_unchanged_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        // Whether session_rejected takes the refusal as the end of the login: true for the 401 and
        // 403 rows, false for the 429 one, which says nothing against the credentials.
        QTest::addColumn<bool>("rejected");
        QTest::newRow("wrong password") << "nope" << 401 << "invalid_credentials" << true;
        QTest::newRow("banned") << "pw" << 403 << "banned" << true;
        QTest::newRow("rate limited") << "pw" << 429 << "rate_limited" << false;
    }

    void backend_refusals_arrive_unchanged()
    {
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, name);
        QFETCH(bool, rejected);
        sign_in(false);
        const QString token = session->token;
        // The peer turns down a wrong password by itself; the other two refusals have to be
        // scripted.
        if (name != u"invalid_credentials")
            peer->script("POST", "/auth/login", {Answer::error(status, name)});
        const QJsonObject res = done(TaskRunner::start(auth->login("sara@example.com", password)));
        QVERIFY(!res.value("ok").toBool());
        // The status and name come through as sent: the banned row gives httpCode 403 with
        // "banned" as both error and errorMessage.
        QCOMPARE(res.value("error").toObject(),
                 (QJsonObject{{"httpCode", status}, {"error", name}, {"errorMessage", name}}));
        QCOMPARE(BackendAuth::session_rejected(res.value("error").toObject()), rejected);
        QCOMPARE(session->token, token); // the earlier login stands
        // One request from sign_in and one refused: a refusal is not retried, not even the 429.
        QCOMPARE(peer->count("POST", "/auth/login"), 2);
    }

    // A 2xx that carries no usable login is a failure, and the session is left alone.
    void unusable_success_answers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("revokes");
        QTest::newRow("not JSON") << QByteArray("<html>ok</html>") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("empty object") << QByteArray("{}") << false;
        // The login inside is complete, but only an object at the top level counts.
        QTest::newRow("array") << QByteArray("[{\"token\":\"t\",\"accountId\":\"a\"}]") << false;
        QTest::newRow("no token") << QByteArray(R"({"accountId":"acc-1","expiresAt":"2026-01-01T00:00:00Z"})") << false;
        QTest::newRow("null token") << QByteArray(R"({"token":null,"accountId":"acc-1"})") << false;
        // The login is unusable without an account, yet a refresh token was issued with it, so
        // that token has to be revoked.
        QTest::newRow("no account, refresh token") << QByteArray(R"({"token":"t","refreshToken":"rt-x"})") << true;
    }

    void unusable_success_answers()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, revokes);
        sign_in(false);
        const QString token = session->token;
        peer->script("POST", "/auth/login", {Answer::text(200, body, "application/json")});
        const QJsonObject res = done(TaskRunner::start(auth->login("sara@example.com", "pw")));
        QVERIFY(!res.value("ok").toBool());
        QCOMPARE(error_of(res), QStringLiteral("invalid_response"));
        // The status stays 200, since the request itself succeeded. The error must not count as a
        // rejection either, or a garbled answer would end the earlier login.
        QCOMPARE(res.value("error").toObject().value("httpCode").toInt(), 200);
        QVERIFY(!BackendAuth::session_rejected(res.value("error").toObject()));
        QCOMPARE(session->token, token);
        // The file must still hold the earlier login too, not just the session in memory.
        BackendSession restarted;
        QVERIFY(restarted.load_from_disk());
        QCOMPARE(restarted.token, token);
        if (revokes) {
            // Waited for because the revocation runs after the login call has ended; front() below
            // also needs the request to be there.
            QVERIFY(TestLoop::wait_for([&] { return peer->count("POST", "/auth/logout") == 1; }));
            QCOMPARE(peer->requests_to("POST", "/auth/logout").front().json().value("refreshToken").toString(),
                     QStringLiteral("rt-x"));
        }
    }

    // Of two overlapping logins only the later one is kept, whichever answer comes first.
    void overlapping_logins_data()
    {
        QTest::addColumn<bool>("older_answers_first");
        QTest::newRow("older answered first") << true;
        QTest::newRow("newer answered first") << false;
    }

    void overlapping_logins()
    {
        QFETCH(bool, older_answers_first);
        use_session(true);
        // Both answers are held back, so that the test decides which login hears first.
        peer->script("POST", "/auth/login", {Answer::hold(), Answer::hold()});
        // Only the older login asks to be remembered. A refresh token found in the session at the
        // end could therefore come from nowhere but the older answer.
        const Result older = TaskRunner::start(auth->login("sara@example.com", "pw", true));
        const Result newer = TaskRunner::start(auth->login("omid@example.com", "pw2", false));
        QVERIFY(TestLoop::wait_for([&] { return peer->held_count() == 2; }));
        // The two requests may arrive in either order, so they are told apart by email and not by
        // position.
        const int older_req = request_with("email", "sara@example.com");
        const int newer_req = request_with("email", "omid@example.com");
        QVERIFY(older_req >= 0 && newer_req >= 0);

        const BackendPeer::Account sara = *peer->account("acc-1");
        const BackendPeer::Account omid = *peer->account("acc-2");
        // Built by the peer itself, so that it knows the tokens and can later tell whether one was
        // revoked.
        const QJsonObject older_answer = peer->login_response(sara, true);
        const QJsonObject newer_answer = peer->login_response(omid, false);
        auto answer_older = [&] { QVERIFY(peer->release(older_req, Answer::json(200, older_answer))); };
        auto answer_newer = [&] { QVERIFY(peer->release(newer_req, Answer::json(200, newer_answer))); };
        // In this branch the older login must end while the newer one is still unanswered. It has
        // already lost, because the login started last counts, not the one answered last.
        if (older_answers_first) {
            answer_older();
            QVERIFY(TestLoop::wait_for([&] { return older->has_value(); }));
            answer_newer();
        } else {
            answer_newer();
            QVERIFY(TestLoop::wait_for([&] { return newer->has_value(); }));
            answer_older();
        }
        const QJsonObject o = done(older);
        const QJsonObject n = done(newer);
        QCOMPARE(error_of(o), QStringLiteral("session_changed"));
        // Being overtaken is no rejection: the session in force belongs to the newer login.
        QVERIFY(!BackendAuth::session_rejected(o.value("error").toObject()));
        QVERIFY(n.value("ok").toBool());
        QCOMPARE(session->account_id, QStringLiteral("acc-2"));
        QCOMPARE(session->token, newer_answer.value("token").toString());
        QVERIFY(session->refresh_token.isEmpty());
        // The overtaken login was answered with a real refresh token that no session will use, so
        // it has to be revoked.
        const QString stale_refresh = older_answer.value("refreshToken").toString();
        QVERIFY(TestLoop::wait_for([&] { return peer->refresh_token_revoked(stale_refresh); }));
        // Loaded with the shared keys, so that anything the older login had left in the key store
        // would show here.
        BackendSession restarted(nullptr, std::make_unique<TestRememberBridge>(keys));
        restarted.load_from_disk();
        QCOMPARE(restarted.account_id, QStringLiteral("acc-2"));
    }

    void logout_during_refresh()
    {
        use_session(true);
        sign_in(true);
        // Held, so that the logout falls between the request and its answer.
        peer->script("POST", "/auth/refresh", {Answer::hold()});
        const Result r = TaskRunner::start(auth->refresh());
        QVERIFY(TestLoop::wait_for([&] { return peer->held_count() == 1; }));
        const int held = peer->held_indices().first();
        session->clear();
        const QJsonObject late = peer->login_response(*peer->account("acc-1"), true);
        QVERIFY(peer->release(held, Answer::json(200, late)));
        const QJsonObject res = done(r);
        QCOMPARE(error_of(res), QStringLiteral("session_changed"));
        // The mark has to be dropped on this path as well; left set, it would make later refreshes
        // answer refresh_in_progress.
        QVERIFY(!auth->_refresh_inflight);
        QVERIFY(session->token.isEmpty() && session->account_id.isEmpty() && session->refresh_token.isEmpty());
        // The late answer must not write back what the logout removed, neither the session file
        // nor the remember store.
        QVERIFY(!QFile::exists(BackendSession::path()));
        QVERIFY(!QFile::exists(RememberStore::PATH()));
        QVERIFY(TestLoop::wait_for([&] { return peer->refresh_token_revoked(late.value("refreshToken").toString()); }));
    }

    void refresh_runs_one_at_a_time()
    {
        sign_in(false);
        peer->script("POST", "/auth/refresh", {Answer::hold()});
        const Result first = TaskRunner::start(auth->refresh());
        QVERIFY(TestLoop::wait_for([&] { return peer->held_count() == 1; }));
        const Result second = TaskRunner::start(auth->refresh());
        // The second call ends inside start(), before the loop is stepped again, which shows that
        // it waits for nothing.
        QVERIFY(second->has_value()); // at once, no request
        QCOMPARE(error_of(second->value()), QStringLiteral("refresh_in_progress"));
        QVERIFY(!BackendAuth::session_rejected(second->value().value("error").toObject()));
        QCOMPARE(peer->count("POST", "/auth/refresh"), 1);

        const QJsonObject fresh = peer->login_response(*peer->account("acc-1"), false);
        QVERIFY(peer->release(peer->held_indices().first(), Answer::json(200, fresh)));
        QVERIFY(done(first).value("ok").toBool());
        QCOMPARE(session->token, fresh.value("token").toString());
        // A third refresh, after the first has ended, goes through. Together they make the count
        // of 2 below; the refused one sent nothing.
        QVERIFY(done(TaskRunner::start(auth->refresh())).value("ok").toBool());
        QCOMPARE(peer->count("POST", "/auth/refresh"), 2);
    }

    void refresh_without_any_token()
    {
        const Result r = TaskRunner::start(auth->refresh());
        // With no token to offer, the call ends on the spot without asking the backend, and it
        // counts as a rejected session.
        QVERIFY(r->has_value());
        QCOMPARE(error_of(r->value()), QStringLiteral("no_session"));
        QVERIFY(BackendAuth::session_rejected(r->value().value("error").toObject()));
        QVERIFY(peer->requests().empty());
    }

    void refresh_bodies_data()
    {
        QTest::addColumn<bool>("remembered");
        QTest::newRow("bearer only") << false;
        QTest::newRow("remembered") << true;
    }

    void refresh_bodies()
    {
        QFETCH(bool, remembered);
        // The remembered row needs the key store, as its sign-in would fail without one.
        use_session(remembered);
        sign_in(remembered);
        const QString bearer = session->token;
        const QString refresh = session->refresh_token;
        const QJsonObject res = done(TaskRunner::start(auth->refresh()));
        QVERIFY(res.value("ok").toBool());
        const auto q = peer->requests_to("POST", "/auth/refresh").front();
        // A remembered session trades its refresh token, the other its current token. Either
        // travels in the body, with no authorization header.
        const QJsonObject expected = remembered ? QJsonObject{{"refreshToken", refresh}} : QJsonObject{{"token", bearer}};
        QCOMPARE(q.json(), expected);
        QVERIFY(!q.has_header("authorization"));
        QVERIFY(session->token != bearer);
        // A refresh keeps the kind of session: the remembered one still has a refresh token
        // afterwards, the other still has none.
        QCOMPARE(session->refresh_token.isEmpty(), !remembered);
    }

    void refresh_503_is_not_retried()
    {
        sign_in(false);
        const QString token = session->token;
        // The second 503 lies ready for a retry, which would then show in the count instead of
        // being answered with a fresh login.
        peer->script("POST", "/auth/refresh", {Answer::no_body(503), Answer::no_body(503)});
        const QJsonObject res = done(TaskRunner::start(auth->refresh()));
        QCOMPARE(res.value("error").toObject().value("httpCode").toInt(), 503);
        // Gives a delayed retry time to go out before the requests are counted.
        TestLoop::step(2.0, 0.1);
        QCOMPARE(peer->count("POST", "/auth/refresh"), 1);
        QCOMPARE(session->token, token);
        QVERIFY(!auth->_refresh_inflight);
    }

    void guest_flag_is_forced()
    {
        const QString device = BackendSession::get_device_id();
        // The answer denies being a guest on purpose: the flag has to follow from the call that
        // was made, not from what the backend says.
        QJsonObject says_not_guest{{"token", "g-tok"}, {"accountId", "guest-1"},
                                   {"expiresAt", "2025-12-31T01:00:00Z"}, {"isGuest", false}};
        peer->script("POST", "/auth/guest", {Answer::json(200, says_not_guest)});
        const QJsonObject res = done(TaskRunner::start(auth->login_as_guest()));
        QVERIFY(res.value("ok").toBool());
        QVERIFY(session->is_guest);
        QCOMPARE(peer->requests().back().json(), (QJsonObject{{"customId", device}}));
        BackendSession restarted;
        // The forced flag must also have reached the file, not just memory.
        restarted.load_from_disk();
        QVERIFY(restarted.is_guest);

        // A guest's refresh stays a guest's, whatever the answer says.
        says_not_guest["token"] = "g-tok-2";
        peer->script("POST", "/auth/refresh", {Answer::json(200, says_not_guest)});
        QVERIFY(done(TaskRunner::start(auth->refresh())).value("ok").toBool());
        QCOMPARE(session->token, QStringLiteral("g-tok-2"));
        QVERIFY(session->is_guest);

        // The device keeps its identity over a logout.
        session->clear();
        // Nothing is scripted here, so the peer answers by itself; what matters is that the
        // request carries the same device id as before the logout.
        QVERIFY(done(TaskRunner::start(auth->login_as_guest())).value("ok").toBool());
        QCOMPARE(peer->requests().back().json().value("customId").toString(), device);
        QVERIFY(session->is_guest);
    }

    void register_keeps_the_typed_email()
    {
        const QJsonObject res = done(TaskRunner::start(auth->register_("new@example.com", "pw3-secret", "Neda")));
        QVERIFY(res.value("ok").toBool());
        // The username was left out of the call and is sent as empty text, not omitted.
        QCOMPARE(peer->requests().back().json(), (QJsonObject{{"email", "new@example.com"},
                                                              {"password", "pw3-secret"},
                                                              {"displayName", "Neda"},
                                                              {"username", ""}}));
        QCOMPARE(session->email, QStringLiteral("new@example.com"));
        QCOMPARE(session->display_name, QStringLiteral("Neda"));
        BackendSession restarted;
        restarted.load_from_disk();
        QCOMPARE(restarted.email, QStringLiteral("new@example.com"));

        // A failed registration must leave the signed-in account alone, as the email check after
        // it shows.
        const QJsonObject taken = done(TaskRunner::start(auth->register_("sara@example.com", "x", "S", "s2")));
        QCOMPARE(error_of(taken), QStringLiteral("email_taken"));
        QCOMPARE(session->email, QStringLiteral("new@example.com"));
    }

    void recover_retries_only_without_answer_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("ok");
        // Attempts, counted as bursts of requests: the 503 row expects one because an answer did
        // arrive, and the row without an answer expects three.
        QTest::addColumn<int>("bursts");
        QTest::newRow("sent") << "" << true << 1;
        QTest::newRow("503") << "503" << false << 1;
        QTest::newRow("no answer") << "close" << false << 3;
    }

    void recover_retries_only_without_answer()
    {
        QFETCH(QString, failure);
        QFETCH(bool, ok);
        QFETCH(int, bursts);
        if (failure == u"503")
            peer->script("POST", "/auth/recover", {Answer::no_body(503), Answer::no_body(503), Answer::no_body(503)});
        else if (failure == u"close")
            peer->route("POST", "/auth/recover", [](const BackendPeer::Request &) { return Answer::close(); });
        const QJsonObject res = done(TaskRunner::start(auth->recover("sara@example.com")));
        QCOMPARE(res.value("ok").toBool(), ok);
        // The error is empty exactly when the call succeeded.
        QCOMPARE(res.value("error").toObject().isEmpty(), ok);
        QCOMPARE(peer->requests().front().json(), (QJsonObject{{"email", "sara@example.com"}}));
        int n = 0;
        double last = -1.0;
        for (const auto &q : peer->requests_to("POST", "/auth/recover")) {
            // A request opens a new burst if it is the first or comes at least 0.3 s after the one
            // before. Requests at 0, 0.1, 1.0 and 1.1 s make two bursts.
            n += (last < 0 || q.at - last >= 0.3) ? 1 : 0;
            last = q.at;
        }
        QCOMPARE(n, bursts);
    }

    void email_available_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QByteArray>("scripted"); // "" = the peer's own answer
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("available");
        // The plus sign must be escaped in the query, where it could otherwise be read as a space;
        // the last check compares the address as the peer received it.
        QTest::newRow("free") << "a+b@example.com" << QByteArray() << true << true;
        QTest::newRow("taken") << "sara@example.com" << QByteArray() << true << false;
        // A successful answer that does not mention availability counts as available.
        QTest::newRow("empty answer object") << "x@example.com" << QByteArray("{}") << true << true;
        // "500" is a mark for the test body, which turns it into a failing route; it is not sent
        // as an answer.
        QTest::newRow("failure") << "x@example.com" << QByteArray("500") << false << false;
    }

    void email_available()
    {
        QFETCH(QString, email);
        QFETCH(QByteArray, scripted);
        QFETCH(bool, ok);
        QFETCH(bool, available);
        // A route and not a single scripted answer, so that a repeated request fails as well.
        if (scripted == "500")
            peer->route("GET", "/auth/email-available", [](const BackendPeer::Request &) {
                return Answer::error(500, "boom");
            });
        else if (!scripted.isEmpty())
            peer->script("GET", "/auth/email-available", {Answer::text(200, scripted, "application/json")});
        const QJsonObject res = done(TaskRunner::start(auth->email_available(email)));
        QCOMPARE(res.value("ok").toBool(), ok);
        if (ok)
            QCOMPARE(res.value("available").toBool(), available);
        else
            QCOMPARE(error_of(res), QStringLiteral("boom"));
        QCOMPARE(peer->requests().front().query_item("email"), email);
    }

    void browser_sign_in()
    {
        // Without a challenge the address has no challenge parameter at all.
        QCOMPARE(auth->social_start_url("google", "abc-123"),
                 peer->base_url() + "/auth/google/start?session=abc-123");

        // Not finished yet: 404, or an answer without an account, or no answer at all.
        QJsonObject res = done(TaskRunner::start(auth->exchange_social("abc-123")));
        // ok and pending together mean "ask again later", so a caller that polls can go on without
        // treating this as a failure.
        QCOMPARE(res, (QJsonObject{{"ok", true}, {"pending", true}}));
        QCOMPARE(peer->requests().back().query_item("session"), QStringLiteral("abc-123"));
        peer->script("GET", "/auth/exchange", {Answer::json(200, QJsonObject{{"status", "waiting"}})});
        QCOMPARE(done(TaskRunner::start(auth->exchange_social("abc-123"))).value("pending").toBool(), true);
        peer->route("GET", "/auth/exchange", [](const BackendPeer::Request &) { return Answer::close(); });
        QCOMPARE(done(TaskRunner::start(auth->exchange_social("abc-123"))).value("pending").toBool(), true);
        QVERIFY(session->token.isEmpty());
    }

    void browser_sign_in_completes()
    {
        // The login is tied to the challenge made from "v-1", so only a caller that shows that
        // verifier receives it.
        peer->complete_social("abc-123", "acc-2", BackendPeer::challenge_of("v-1"));
        // The challenge is percent-encoded: "c+/=" becomes "c%2B%2F%3D", as its characters have
        // meanings of their own in a query.
        QCOMPARE(auth->social_start_url("google", "abc-123", "c+/="),
                 peer->base_url() + "/auth/google/start?session=abc-123&challenge=c%2B%2F%3D");
        // Without the verifier the backend keeps the login back.
        QCOMPARE(done(TaskRunner::start(auth->exchange_social("abc-123"))).value("pending").toBool(), true);
        const QJsonObject res = done(TaskRunner::start(auth->exchange_social("abc-123", "v-1")));
        // The verifier travels in a header and not in the address.
        QCOMPARE(peer->requests().back().header("X-Sign-In-Verifier"), QStringLiteral("v-1"));
        QVERIFY(res.value("ok").toBool());
        QVERIFY(!res.contains("pending"));
        QCOMPARE(session->account_id, QStringLiteral("acc-2"));
        QCOMPARE(session->generation, 0); // read, not increased
    }

    void exchange_overtaken_by_logout()
    {
        peer->complete_social("abc-123", "acc-2");
        peer->script("GET", "/auth/exchange", {Answer::hold()});
        const Result r = TaskRunner::start(auth->exchange_social("abc-123"));
        QVERIFY(TestLoop::wait_for([&] { return peer->held_count() == 1; }));
        // The exchange does not raise the generation itself, yet it has to notice that the session
        // changed while it was waiting.
        session->clear();
        QJsonObject answer = peer->login_response(*peer->account("acc-2"), false);
        QVERIFY(peer->release(peer->held_indices().first(), Answer::json(200, answer)));
        QCOMPARE(error_of(done(r)), QStringLiteral("session_changed"));
        QVERIFY(session->account_id.isEmpty());
    }

    void revoke_sends_only_a_token()
    {
        // An empty token has nothing to revoke: the task is finished as soon as it is started, and
        // no request goes out.
        QVERIFY(*TaskRunner::start(auth->revoke("")));
        QVERIFY(peer->requests().empty());
        // revoke gives no result, so the runner hands back a shared flag that turns true when the
        // task ends.
        const auto done_flag = TaskRunner::start(auth->revoke("rt-9"));
        QVERIFY(TestLoop::wait_for([&] { return *done_flag; }));
        QCOMPARE(peer->requests().size(), size_t(1));
        QCOMPARE(peer->requests().back().path, QStringLiteral("/auth/logout"));
        QCOMPARE(peer->requests().back().json(), (QJsonObject{{"refreshToken", "rt-9"}}));
        QVERIFY(!peer->requests().back().has_header("authorization"));
    }

    void session_rejected_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rejected");
        // Names after which the stored login is no longer of use.
        for (const char *n : {"invalid_credentials", "invalid_token", "banned", "session_storage_failed", "no_session"})
            QTest::newRow(n) << QString::fromLatin1(n) << true;
        // Passing trouble, after which the login may still be good. The empty name stands for an
        // error without one; its row is labelled "empty" since a row needs a label.
        for (const char *n : {"refresh_in_progress", "session_changed", "timeout", "LocalError", "rate_limited", ""})
            QTest::newRow(*n ? n : "empty") << QString::fromLatin1(n) << false;
    }

    void session_rejected_names()
    {
        QFETCH(QString, name);
        QFETCH(bool, rejected);
        // The status is 401 in every row, so the outcome rests on the name alone and not on the
        // code.
        QCOMPARE(BackendAuth::session_rejected(QJsonObject{{"httpCode", 401}, {"error", name}}), rejected);
    }
};

// Runs on a QCoreApplication, as nothing here needs a window.
QTEST_GUILESS_MAIN(TestBackendAuth)
#include "test_backend_auth.moc"
