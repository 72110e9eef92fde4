/*
 * Drives BackendProfile against a scripted backend peer and checks three places for each result:
 * the JSON handed back, the request the peer received, and the BackendSession in memory and on
 * disk. Qt Test calls init() and cleanup() around every test function and data row, so each starts
 * with a signed-in account and a profile sharing that session. Tests queue an answer with
 * peer->script(), run the profile's coroutine to its end, then compare. Where the order of events
 * matters, a test holds an answer back or starts two tasks before waiting. The last two tests need
 * no peer: they feed JSON straight to the EconomyConfig and UserSettings readers.
 */
#include "core/backend/backend_http.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_session.h"
#include "core/backend/economy_config.h"
#include "core/clock.h"
#include "support/task_runner.h"
#include "support/player_backend.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

using Answer = BackendPeer::Answer;

class TestBackendProfile : public QObject
{
    Q_OBJECT
    PlayerBackend backend;
    // These four pointers are set again in init() once the backend has started, so a test must not
    // carry one over from an earlier row.
    BackendPeer *peer = nullptr;
    BackendSession *session = nullptr;
    BackendProfile *profile = nullptr;
    BackendPeer::Account *account = nullptr;

    // A task that ends without a value becomes an empty object, in which "ok" also reads false.
    // Tests that expect a failure therefore compare the error text too, which tells a real refusal
    // from no result.
    QJsonObject run(QCoro::Task<QJsonObject> task) { return TaskRunner::run(std::move(task)).value_or(QJsonObject{}); }

    // Brings the session to the state after a login without sending a login request. It needs peer
    // and session to be set, so init() calls it after both.
    void sign_in(BackendPeer::Account &acc)
    {
        const QJsonObject login = peer->login_response(acc, false);
        session->update_from_auth(login);
        session->email = acc.email;
        session->email_verified = acc.email_verified;
        // Saved so that the file agrees with memory before the test acts; a later difference on
        // disk then comes from the call under test.
        QVERIFY(session->save());
    }

    struct Saved
    {
        QString account_id, email, saved_avatar_url, display_name;
        bool is_guest = false, email_verified = false;
    };
    // What a fresh start would read back from disk.
    static Saved reloaded()
    {
        // A second session object knows nothing but the file, so its fields show what was really
        // written. The result of the load is ignored because a missing file is a valid case here:
        // after a logout the fields keep their defaults.
        BackendSession s;
        s.load_from_disk();
        return {s.account_id, s.email, s.saved_avatar_url, s.display_name, s.is_guest, s.email_verified};
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        // Clears away the file of the row before, so that a test which expects no file, or an
        // empty field in it, is not misled by old contents.
        QFile::remove(BackendSession::path());
        QVERIFY(backend.start());
        peer = backend.peer.get();
        session = backend.session;
        account = backend.account;
        sign_in(*account);
        // Built last because it is handed the session that has just been signed in. Tests change
        // that same object directly to set up their cases.
        profile = new BackendProfile(backend.http, session, backend.host.get());
    }

    void cleanup() { backend.stop(); }

    // "answer" is what the peer sends and "guest" the state before the call; "record" and the
    // session_ columns are what must hold afterwards.
    void profile_answers_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("session_guest");
        QTest::addColumn<QString>("session_email");
        QTest::addColumn<bool>("session_verified");
        // The verified flag depends on there being an address: the answer says true, but with
        // "email" empty both the record and the session must say false.
        QTest::newRow("empty e-mail is never verified")
            << QJsonObject{{"accountId", "acc-9"}, {"displayName", "Sara"}, {"email", ""}, {"emailVerified", true}} << false
            << QJsonObject{{"AccountId", "acc-9"}, {"DisplayName", "Sara"}, {"AvatarUrl", ""}, {"Email", ""}, {"EmailVerified", false}}
            << false << "" << false;
        // The rows are built before init() has signed in, so the account id is not known yet.
        // "<session>" marks the place, and the test body puts the real id there.
        QTest::newRow("null e-mail reads empty")
            << QJsonObject{{"displayName", "Sara"}, {"email", QJsonValue::Null}, {"emailVerified", QJsonValue::Null}} << false
            << QJsonObject{{"AccountId", "<session>"}, {"DisplayName", "Sara"}, {"AvatarUrl", ""}, {"Email", ""}, {"EmailVerified", false}}
            << false << "" << false;
        QTest::newRow("no e-mail key keeps the session's")
            << QJsonObject{{"displayName", "Sara"}, {"avatarUrl", "fox|happy|vip"}} << false
            << QJsonObject{{"AccountId", "<session>"}, {"DisplayName", "Sara"}, {"AvatarUrl", "fox|happy|vip"}, {"Email", "sara@example.com"}, {"EmailVerified", false}}
            << false << "sara@example.com" << false;
        // The session starts as a guest, and an answer with a non-empty e-mail is enough to turn
        // is_guest off, though the answer holds no guest flag at all.
        QTest::newRow("a guest with an e-mail becomes registered")
            << QJsonObject{{"displayName", "Guest7"}, {"email", "new@example.com"}, {"emailVerified", true}} << true
            << QJsonObject{{"AccountId", "<session>"}, {"DisplayName", "Guest7"}, {"AvatarUrl", ""}, {"Email", "new@example.com"}, {"EmailVerified", true}}
            << false << "new@example.com" << true;
    }
    void profile_answers()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, guest);
        QFETCH(QJsonObject, record);
        // The guest flag goes to disk first. The later check that the file says false then proves
        // the call saved the change and did not just alter memory.
        if (guest) {
            session->is_guest = true;
            QVERIFY(session->save());
        }
        if (record.value("AccountId").toString() == u"<session>")
            record.insert("AccountId", session->account_id);
        peer->script("GET", "/me/profile", {Answer::json(200, answer)});
        const QJsonObject r = run(profile->get_player_profile());
        QVERIFY(r.value("ok").toBool());
        // The whole object is compared, so a surplus or missing key fails as well as a wrong
        // value.
        QCOMPARE(r.value("Profile").toObject(), record);
        // What the session holds, in memory and on disk.
        QTEST(session->is_guest, "session_guest");
        QTEST(session->email, "session_email");
        QTEST(session->email_verified, "session_verified");
        // Read only after the call has finished, since the call itself is expected to do the
        // saving.
        const Saved disk = reloaded();
        QTEST(disk.is_guest, "session_guest");
        QTEST(disk.email, "session_email");
        QTEST(disk.email_verified, "session_verified");
        QCOMPARE(disk.saved_avatar_url, record.value("AvatarUrl").toString());
    }

    void a_failed_profile_read_shows_the_session()
    {
        // Set in memory and not saved, so finding this avatar in the result shows that the
        // fallback record is built from the live session object.
        session->saved_avatar_url = "owl|calm|normal";
        peer->script("GET", "/me/profile", {Answer::error(403, "forbidden")});
        LogCapture log;
        const QJsonObject r = run(profile->get_player_profile());
        QVERIFY(!r.value("ok").toBool());
        QCOMPARE(r.value("error").toString(), QStringLiteral("forbidden"));
        // A failed read still carries a full Profile beside ok = false, so a caller can go on
        // showing the player's details.
        QCOMPARE(r.value("Profile").toObject(),
                 (QJsonObject{{"AccountId", session->account_id}, {"DisplayName", "Sara"}, {"AvatarUrl", "owl|calm|normal"},
                              {"Email", "sara@example.com"}, {"EmailVerified", false}}));
        QCOMPARE(log.count("BackendProfile: get_player_profile failed: forbidden"), 1);
    }

    void a_late_profile_answer_writes_nothing_data()
    {
        QTest::addColumn<bool>("new_sign_in");
        QTest::newRow("after a logout") << false;
        QTest::newRow("after another sign-in") << true;
    }
    // Lets the session change hands while a profile request is in the air. The answer belongs to
    // the earlier sign-in, so it may reach the caller but must leave the session and its file as
    // they are.
    void a_late_profile_answer_writes_nothing()
    {
        QFETCH(bool, new_sign_in);
        session->is_guest = true;
        peer->script("GET", "/me/profile", {Answer::hold()});
        auto pending = TaskRunner::start(profile->get_player_profile());
        // The session may be cleared only once the peer holds the request. Clearing earlier could
        // stop the request from being sent under the first sign-in, and the race would not be
        // tested.
        QVERIFY(TestLoop::wait_for([&] { return peer->held_count() == 1; }));

        session->clear();
        if (new_sign_in) {
            auto &other = peer->add_account("omid@example.com", "secret2", "Omid");
            // clear() has already raised the counter by one. sign_in() goes round the login calls,
            // so the step for the new login is added here by hand.
            ++session->generation; // a login-type call
            sign_in(other);
        }
        // Taken after the logout or second sign-in and before the answer is let go, so any
        // difference found later is the late answer's doing.
        const Saved before = reloaded();
        const QString memory_email = session->email;
        const QString memory_avatar = session->saved_avatar_url;

        // The answer carries the first account's id and e-mail and an avatar nobody has stored, so
        // a stray write shows up against either row's snapshot.
        QVERIFY(peer->release(peer->held_indices().front(),
                              Answer::json(200, QJsonObject{{"accountId", account->account_id}, {"avatarUrl", "fox|sad|vip"},
                                                            {"email", "sara@example.com"}, {"emailVerified", true}})));
        // The task must have finished handling the answer before anything is compared; otherwise
        // the checks would pass simply because nothing had happened yet.
        QVERIFY(TestLoop::wait_for([&] { return pending->has_value(); }));
        QCOMPARE(session->email, memory_email);
        QCOMPARE(session->saved_avatar_url, memory_avatar);
        QCOMPARE(session->is_guest, false);
        const Saved after = reloaded();
        QCOMPARE(after.email, before.email);
        QCOMPARE(after.saved_avatar_url, before.saved_avatar_url);
        QCOMPARE(after.account_id, before.account_id);
        // After a plain logout the file must stay gone: a late save would bring it back. After
        // another sign-in it must still be there.
        QVERIFY(QFile::exists(BackendSession::path()) == new_sign_in);
        // The caller still gets what the backend said.
        QCOMPARE((*pending)->value("Profile").toObject().value("AvatarUrl").toString(), QStringLiteral("fox|sad|vip"));
    }

    void display_name_and_avatar_updates()
    {
        // One update has to show in three places: the peer's account, the saved session and the
        // request body, which holds just the changed field.
        QVERIFY(run(profile->update_display_name("Sara B")).value("ok").toBool());
        QCOMPARE(peer->account(account->account_id)->display_name, QStringLiteral("Sara B"));
        QCOMPARE(reloaded().display_name, QStringLiteral("Sara B"));
        QCOMPARE(peer->requests_to("PUT", "/me/profile").back().json(), (QJsonObject{{"displayName", "Sara B"}}));

        QVERIFY(run(profile->update_avatar_url("cat|wink|premium")).value("ok").toBool());
        QCOMPARE(reloaded().saved_avatar_url, QStringLiteral("cat|wink|premium"));

        // A name of blanks is turned down with its own error code, and the name set a moment ago
        // stays in the session.
        const QJsonObject refused = run(profile->update_display_name("  "));
        QCOMPARE(refused, (QJsonObject{{"ok", false}, {"error", "invalid_display_name"}}));
        QCOMPARE(session->display_name, QStringLiteral("Sara B"));
    }

    // The path picks which reader the test calls, and "result" is what that reader must hand back.
    // An empty "warning" means the log is not checked for that row.
    void reads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("answer");
        QTest::addColumn<QJsonValue>("result");
        QTest::addColumn<QString>("warning");
        // A text answer keeps the order its members were written in.
        QTest::newRow("statistics in the answer's order")
            << "/me/stats" << 200 << QJsonValue(R"({"ludo_wins": 3, "XP": 40, "backgammon_wins": 12.0})")
            << QJsonValue(QJsonArray{QJsonObject{{"StatName", "ludo_wins"}, {"Value", 3}},
                                     QJsonObject{{"StatName", "XP"}, {"Value", 40}},
                                     QJsonObject{{"StatName", "backgammon_wins"}, {"Value", 12}}})
            << "";
        // A failed read yields an empty list, not an error value, so the log line is where the
        // cause is seen.
        QTest::newRow("statistics failed") << "/me/stats" << 401 << QJsonValue(QJsonObject{{"error", "invalid_token"}})
                                           << QJsonValue(QJsonArray{}) << "BackendProfile: get_statistics failed: invalid_token";
        QTest::newRow("achievements") << "/me/achievements" << 200 << QJsonValue(QJsonArray{QJsonObject{{"id", "first_win"}}})
                                      << QJsonValue(QJsonArray{QJsonObject{{"id", "first_win"}}}) << "";
        // With no usable text in the answer the warning falls back to the status code: a 404 with
        // an empty object is logged as "HTTP 404".
        QTest::newRow("achievements failed") << "/me/achievements" << 404 << QJsonValue(QJsonObject{})
                                             << QJsonValue(QJsonArray{}) << "BackendProfile: fetch_achievements failed: HTTP 404";
        // Here the reason sits under "status" instead of "error", and its text "Closed" still
        // reaches the warning.
        QTest::newRow("leagues failed") << "/me/leagues" << 403 << QJsonValue(QJsonObject{{"status", "Closed"}})
                                        << QJsonValue(QJsonObject{}) << "BackendProfile: fetch_leagues failed: Closed";
        QTest::newRow("economy") << "/me/economy" << 200 << QJsonValue(QJsonObject{{"emoteCooldownSeconds", 9}})
                                 << QJsonValue(QJsonObject{{"emoteCooldownSeconds", 9}}) << "";
        QTest::newRow("economy failed") << "/me/economy" << 400 << QJsonValue(QJsonObject{{"error", "bad"}})
                                        << QJsonValue(QJsonObject{}) << "BackendProfile: fetch_economy failed: bad";
    }
    void reads()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QJsonValue, answer);
        QFETCH(QString, warning);
        // A string answer is sent as raw bytes because a QJsonObject sorts its keys. Sent as an
        // object, "XP" would come first and "ludo_wins" last, and the order the statistics row
        // checks would be lost before the request was answered.
        peer->script("GET", path,
                     {answer.isString() ? Answer::text(status, answer.toString().toUtf8(), "application/json")
                                        : Answer::json(status, answer)});
        // Must exist before the reader runs, or the warning would be missed.
        LogCapture log;
        QJsonValue got;
        if (path == u"/me/stats") {
            // Statistics come wrapped with an "ok" flag, unlike the other three readers, so the
            // flag is checked against the status and the list is then unwrapped.
            const QJsonObject r = run(profile->get_statistics());
            QCOMPARE(r.value("ok").toBool(), status == 200);
            got = r.value("Statistics");
        } else if (path == u"/me/achievements") {
            got = TaskRunner::run(profile->fetch_achievements()).value_or(QJsonArray{{"unset"}});
        } else if (path == u"/me/leagues") {
            got = run(profile->fetch_leagues());
        } else {
            got = run(profile->fetch_economy());
        }
        // QTEST fetches the column in the type of its first argument, so every branch stores its
        // result as a QJsonValue, the type of "result".
        QTEST(got, "result");
        // This also guards the failure rows for leagues and economy. They expect an empty object,
        // which run() would return for a task without a value too; the logged warning tells the
        // two apart.
        if (!warning.isEmpty())
            QCOMPARE(log.count(warning), 1);
    }

    // The settings sit under group "0" as "UserSettings", either as JSON text or as a ready
    // object. Anything else must come out as an empty blob.
    void settings_blob_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QJsonObject>("blob");
        QTest::newRow("json text") << QJsonObject{{"0", QJsonObject{{"UserSettings", "{\"SfxVolume\":0.5}"}}}}
                                   << QJsonObject{{"SfxVolume", 0.5}};
        QTest::newRow("object") << QJsonObject{{"0", QJsonObject{{"UserSettings", QJsonObject{{"Vibration", false}}}}}}
                                << QJsonObject{{"Vibration", false}};
        QTest::newRow("empty answer") << QJsonObject{} << QJsonObject{};
        // "[1,2]" parses as JSON but is an array, so it counts as no settings.
        QTest::newRow("text not an object") << QJsonObject{{"0", QJsonObject{{"UserSettings", "[1,2]"}}}} << QJsonObject{};
        QTest::newRow("blank text") << QJsonObject{{"0", QJsonObject{{"UserSettings", "  "}}}} << QJsonObject{};
        QTest::newRow("group not an object") << QJsonObject{{"0", "x"}} << QJsonObject{};
    }
    void settings_blob()
    {
        QFETCH(QJsonObject, answer);
        peer->script("GET", "/me/data", {Answer::json(200, answer)});
        const QJsonObject r = run(profile->get_settings());
        // Asserted for every row, the malformed ones included: once the request has succeeded, an
        // unusable blob means "nothing stored yet" and is no failure.
        QVERIFY(r.value("ok").toBool());
        QTEST(r.value("Settings").toObject(), "blob");
    }

    // Saving one key is a read, a merge and a write of everything, so the keys that were already
    // stored have to travel along in the PUT.
    void set_setting_writes_the_whole_blob()
    {
        backend.routes->set_settings_text(account->account_id, R"({"SfxVolume":0.4,"SelectedBeadSkin":"ruby"})");
        QVERIFY(run(profile->set_setting("SelectedPowerPickup", "gem")).value("ok").toBool());
        const auto puts = peer->requests_to("PUT", "/me/data/UserSettings");
        QCOMPARE(int(puts.size()), 1);
        // Two stored keys plus the new one make three. A body with just "SelectedPowerPickup"
        // would lose the volume and the bead skin.
        QCOMPARE(puts.front().json(), (QJsonObject{{"SfxVolume", 0.4}, {"SelectedBeadSkin", "ruby"}, {"SelectedPowerPickup", "gem"}}));
        QCOMPARE(run(profile->get_settings()).value("Settings").toObject().value("SelectedPowerPickup").toString(), QStringLiteral("gem"));

        // A failed read writes nothing.
        peer->script("GET", "/me/data", {Answer::error(401, "invalid_token")});
        LogCapture log;
        const QJsonObject r = run(profile->set_setting("Vibration", false));
        QCOMPARE(r, (QJsonObject{{"ok", false}, {"error", "invalid_token"}}));
        // Still the one PUT from before. Writing after a failed read would send {"Vibration":
        // false} on its own and wipe the other settings.
        QCOMPARE(peer->count("PUT", "/me/data/UserSettings"), 1);
        QCOMPARE(log.count("BackendProfile: get_settings failed: invalid_token"), 1);
    }

    // If two saves both read {"SelectedBeadSkin": "ruby"} and then wrote, the later PUT would drop
    // the earlier one's key. The saves must therefore take turns over the whole read and write.
    void overlapping_saves_keep_each_others_keys()
    {
        backend.routes->set_settings_text(account->account_id, R"({"SelectedBeadSkin":"ruby"})");
        // Both start before either has read: each must read after the other wrote.
        QCoro::Task<QJsonObject> first = profile->set_setting("SelectedPowerPickup", "gem");
        QCoro::Task<QJsonObject> second = profile->set_settings(QJsonObject{{"SfxVolume", 0.4}, {"MusicVolume", 0.7}});
        // The later save is awaited first, so the outcome cannot depend on the caller waiting for
        // the saves in the order they began.
        QVERIFY(run(std::move(second)).value("ok").toBool());
        QVERIFY(run(std::move(first)).value("ok").toBool());
        QCOMPARE(peer->count("PUT", "/me/data/UserSettings"), 2);
        // The stored key, the single key and the two volumes are all present, which is possible
        // only if the second writer had read the first writer's result.
        QCOMPARE(run(profile->get_settings()).value("Settings").toObject(),
                 (QJsonObject{{"SelectedBeadSkin", "ruby"}, {"SelectedPowerPickup", "gem"}, {"SfxVolume", 0.4}, {"MusicVolume", 0.7}}));

        // A failed read passes the turn on: the next save still runs.
        peer->script("GET", "/me/data", {Answer::error(401, "invalid_token")});
        // One 401 is scripted, and the save that starts first has to be the one that meets it. The
        // save behind it then gets the peer's normal answer.
        QCoro::Task<QJsonObject> failing = profile->set_setting("Vibration", false);
        QCoro::Task<QJsonObject> after = profile->set_setting("Vibration", true);
        QVERIFY(!run(std::move(failing)).value("ok").toBool());
        QVERIFY(run(std::move(after)).value("ok").toBool());
        // The two saves ask for opposite values, so reading true shows that the second one was
        // written.
        QCOMPARE(run(profile->get_settings()).value("Settings").toObject().value("Vibration").toBool(), true);
    }

    void guest_upgrade()
    {
        // Without a session there is no token to upgrade, so the call must refuse by itself; the
        // request count of zero below confirms that nothing was sent.
        session->clear();
        QCOMPARE(run(profile->add_username_password("u", "x@example.com", "secret99")),
                 (QJsonObject{{"ok", false}, {"error", "no session"}}));
        QCOMPARE(peer->count("POST", "/auth/upgrade"), 0);

        // The peer's account, made a guest.
        peer->make_guest(account->account_id);
        // Signs in again after the clear, then marks the session as a guest to match the account
        // on the peer.
        session->update_from_auth(peer->login_response(*account, false));
        session->is_guest = true;
        // Kept because the upgrade replaces the session's token: the old one must appear in the
        // request and must be gone from the session afterwards.
        const QString old_token = session->token;

        QVERIFY(run(profile->add_username_password("sara_two", "sara2@example.com", "secret99")).value("ok").toBool());
        const auto sent = peer->requests_to("POST", "/auth/upgrade");
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(sent.front().json(), (QJsonObject{{"token", old_token}, {"email", "sara2@example.com"}, {"password", "secret99"}, {"username", "sara_two"}}));
        // The token travels in the body for this call, so an authorization header must not be sent
        // as well.
        QVERIFY(!sent.front().has_header("authorization"));
        QVERIFY(!session->is_guest);
        QCOMPARE(session->email, QStringLiteral("sara2@example.com"));
        // Giving an address does not prove it: the new e-mail starts unverified.
        QVERIFY(!session->email_verified);
        QVERIFY(session->token != old_token);
        const Saved disk = reloaded();
        QVERIFY(!disk.is_guest);
        QCOMPARE(disk.email, QStringLiteral("sara2@example.com"));

        // The account is registered by now, so a second upgrade is refused.
        QCOMPARE(run(profile->add_username_password("", "sara3@example.com", "secret99")),
                 (QJsonObject{{"ok", false}, {"error", "not_upgradable"}}));
    }

    void email_codes()
    {
        // Defaults when the answer says nothing.
        peer->script("POST", "/me/email/request-code", {Answer::json(200, QJsonObject{})});
        // An empty answer is filled in: the address comes from the session, the code lasts 900
        // seconds and a resend is possible after 60.
        QCOMPARE(run(profile->request_email_code()),
                 (QJsonObject{{"ok", true}, {"email", "sara@example.com"}, {"alreadyVerified", false},
                              {"expiresInSeconds", 900}, {"resendAfterSeconds", 60}}));
        QCOMPARE(peer->requests_to("POST", "/me/email/request-code").back().json(), QJsonObject{});

        // Nothing is scripted this time, so the peer's own route answers. Its 45 must win over the
        // default of 60, and the address given goes into the body.
        QJsonObject r = run(profile->request_email_code("sara@example.com"));
        QCOMPARE(r.value("resendAfterSeconds").toInt(), 45);
        QCOMPARE(peer->requests_to("POST", "/me/email/request-code").back().json(), (QJsonObject{{"email", "sara@example.com"}}));

        r = run(profile->verify_email_code("000000"));
        QVERIFY(!r.value("ok").toBool());
        // For code errors "error" is an object, not a string, so that the attempts left and the
        // HTTP status can travel with the error name.
        const QJsonObject error = r.value("error").toObject();
        QCOMPARE(error.value("error").toString(), QStringLiteral("invalid_code"));
        QCOMPARE(error.value("attemptsLeft").toInt(), 2);
        QCOMPARE(error.value("httpCode").toInt(), 400);
        QVERIFY(!session->email_verified);

        // The code is taken from the peer's own record. Accepting it must set the flag in memory
        // and in the file.
        r = run(profile->verify_email_code(backend.routes->pending_code(account->account_id)));
        QCOMPARE(r, (QJsonObject{{"ok", true}, {"email", "sara@example.com"}, {"emailVerified", true}}));
        QVERIFY(session->email_verified);
        QVERIFY(reloaded().email_verified);

        // Already verified: the session learns it from the request.
        session->email_verified = false;
        // The flag was reset in memory alone while the peer still counts the address as verified,
        // so its return to true comes from the answer.
        r = run(profile->request_email_code());
        QVERIFY(r.value("alreadyVerified").toBool());
        QVERIFY(session->email_verified);
    }

    // An HTTP answer is final even with a 503, because it carries a reason the player needs to
    // see. A connection closed without an answer has none, so there the request is sent again.
    void email_code_errors_are_not_retried_on_5xx()
    {
        peer->script("POST", "/me/email/verify-code",
                     {Answer::json(503, QJsonObject{{"error", "rate_limited"}, {"retryAfterSeconds", 30.0}})});
        const QJsonObject r = run(profile->verify_email_code("123456"));
        QCOMPARE(peer->count("POST", "/me/email/verify-code"), 1);
        QCOMPARE(r.value("error").toObject().value("retryAfterSeconds").toInt(), 30);
        // A count the backend did not send stays absent; a made-up 0 would read as "no attempts
        // left".
        QVERIFY(!r.value("error").toObject().contains("attemptsLeft"));
        // No answer at all is retried.
        peer->script("POST", "/me/email/request-code", {Answer::close(), Answer::json(200, QJsonObject{})});
        QVERIFY(run(profile->request_email_code()).value("ok").toBool());
        // One request met the closed connection and one got the answer, which makes two.
        QCOMPARE(peer->count("POST", "/me/email/request-code"), 2);
    }

    void economy_readers_data()
    {
        QTest::addColumn<QJsonObject>("economy");
        QTest::addColumn<QList<bool>>("living"); // backgammon, ludo, snakeLadder
        QTest::addColumn<bool>("rude");
        QTest::addColumn<int>("premium");
        QTest::addColumn<int>("cooldown");
        QTest::addColumn<bool>("gem_actions");
        QTest::addColumn<int>("shield_price");
        // With no economy data the built-in values apply: living boards on, rude allowed, price
        // 100, cooldown 5, gem actions off, shield price 10.
        QTest::newRow("empty (failed fetch)") << QJsonObject{} << QList<bool>{true, true, true} << true << 100 << 5 << false << 10;
        QTest::newRow("plain false") << QJsonObject{{"livingBoards", false}} << QList<bool>{false, false, false} << true << 100 << 5 << false << 10;
        // Just a real false switches the boards off. The string "off" is of the wrong type and is
        // ignored.
        QTest::newRow("not a bool counts as on") << QJsonObject{{"livingBoards", "off"}} << QList<bool>{true, true, true} << true << 100 << 5 << false << 10;
        // Every expected value here differs from the empty row's, so a reader that ignored its
        // input and gave its default would fail.
        QTest::newRow("peer economy") << BackendRoutes::default_economy() << QList<bool>{true, true, false} << false << 120 << 4 << true << 15;
        // "enabled": false beats "ludo": true, so all boards are off. A premium price of 0 is
        // raised to 1, and with buyPowerDefaultPrice the only price given, Shield costs 8.
        QTest::newRow("switched off whole")
            << QJsonObject{{"livingBoards", QJsonObject{{"enabled", false}, {"ludo", true}}},
                           {"avatars", QJsonObject{{"defaultPremiumPrice", 0}}},
                           {"gemActions", QJsonObject{{"enabled", true}, {"buyPowerDefaultPrice", 8}}}}
            << QList<bool>{false, false, false} << true << 1 << 5 << true << 8;
    }
    void economy_readers()
    {
        QFETCH(QJsonObject, economy);
        QFETCH(QList<bool>, living);
        QCOMPARE(EconomyConfig::living_boards_on(economy, "backgammon"), living[0]);
        QCOMPARE(EconomyConfig::living_boards_on(economy, "ludo"), living[1]);
        QCOMPARE(EconomyConfig::living_boards_on(economy, "snakeLadder"), living[2]);
        QTEST(EconomyConfig::rude_allowed(economy), "rude");
        QTEST(EconomyConfig::premium_avatar_price(economy, "fox"), "premium");
        QTEST(EconomyConfig::emote_cooldown_seconds(economy), "cooldown");
        QTEST(EconomyConfig::gem_actions(economy).value("enabled").toBool(), "gem_actions");
        QTEST(EconomyConfig::buy_power_price(economy, "Shield"), "shield_price");
        QVERIFY(EconomyConfig::emote_override(QJsonObject{}, "laugh").isEmpty());
    }

    // The readers must cope with an empty blob and with values out of range. Some have a fixed
    // default, others return the fallback passed by the caller.
    void user_settings_readers()
    {
        const QJsonObject empty;
        QCOMPARE(UserSettings::dice_theme(empty), QString());
        QCOMPARE(UserSettings::bead_skin(empty), QStringLiteral("default"));
        QCOMPARE(UserSettings::power_pickup(empty), QString());
        QCOMPARE(UserSettings::arena(empty, "ludo"), QString());
        QCOMPARE(UserSettings::sfx_volume(empty, 0.3), 0.3);
        QCOMPARE(UserSettings::music_track(empty, "calm"), QStringLiteral("calm"));
        QVERIFY(UserSettings::notifications(empty));
        QVERIFY(UserSettings::vibration(empty));
        const QJsonObject blob{{"SelectedArenas", QJsonObject{{"ludo", "default"}, {"backgammon", "cave"}}},
                               {"SfxVolume", 1.7}, {"MusicVolume", -2}, {"SelectedMusicTrack", ""}, {"Vibration", false}};
        // A stored "default" arena reads as an empty string, the same as no choice, while a real
        // name such as "cave" passes through.
        QCOMPARE(UserSettings::arena(blob, "ludo"), QString());
        QCOMPARE(UserSettings::arena(blob, "backgammon"), QStringLiteral("cave"));
        // Volumes are held between 0 and 1: 1.7 becomes 1.0 and -2 becomes 0.0. The fallback 0.3
        // is for a missing value, not for one out of range.
        QCOMPARE(UserSettings::sfx_volume(blob, 0.3), 1.0);
        QCOMPARE(UserSettings::music_volume(blob, 0.3), 0.0);
        // An empty track name counts as unset, so the caller's fallback is used.
        QCOMPARE(UserSettings::music_track(blob, "calm"), QStringLiteral("calm"));
        QVERIFY(!UserSettings::vibration(blob));
    }
};

// Supplies main() with a QCoreApplication, which gives the coroutines an event loop without
// needing a display. The moc include after it is required because the Q_OBJECT class is defined in
// a .cpp file.
QTEST_GUILESS_MAIN(TestBackendProfile)
#include "test_backend_profile.moc"
