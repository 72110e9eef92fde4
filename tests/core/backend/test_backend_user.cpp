/*
 * Drives BackendUser against a scripted local peer and checks how wallet, progression, inventory
 * and daily reward answers are turned into result objects. The usual path is to script an answer,
 * run the user's task to its end, then compare the result with a data row and look at the
 * requests, signals or log lines it left. The inventory tests go further: BackendUser keeps the
 * last list, so they move the clock, change what the peer serves and clear the session to see when
 * that list is served, replaced or dropped. Answers must be scripted before the call that is to
 * receive them.
 */
#include "core/backend/backend_http.h"
#include "core/backend/backend_session.h"
#include "core/backend/backend_user.h"
#include "core/clock.h"
#include "support/task_runner.h"
#include "support/player_backend.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

using Answer = BackendPeer::Answer;

class TestBackendUser : public QObject
{
    Q_OBJECT
    PlayerBackend backend;
    // Not deleted here: init makes a new one before each test, with backend.host as its second
    // argument.
    BackendUser *user = nullptr;
    QString account_id;

    // When the runner has no result, the empty object stands in for it, and every key of that
    // reads as undefined: toBool() gives false and toArray() an empty array.
    QJsonObject run(QCoro::Task<QJsonObject> task) { return TaskRunner::run(std::move(task)).value_or(QJsonObject{}); }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    // Qt Test calls this before every data row, not just every test function, so request counts
    // start afresh for each row.
    void init()
    {
        // A failed QVERIFY returns from init at once, so account is not read unless the backend
        // has started.
        QVERIFY(backend.start());
        account_id = backend.account->account_id;
        user = new BackendUser(backend.http, backend.host.get());
    }

    void cleanup() { backend.stop(); }

    void wallet_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QJsonObject>("record");
        // Currencies missing from the answer read as 0: {"coin": 1200} gives Coins 1200 and 0 for
        // the other three.
        QTest::newRow("coins only") << 200 << QJsonObject{{"coin", 1200}}
                                    << QJsonObject{{"ok", true}, {"Coins", 1200}, {"Gems", 0}, {"Toman", 0}, {"Usd", 0}};
        QTest::newRow("all") << 200 << QJsonObject{{"coin", 5}, {"gem", 7}, {"toman", 90000}, {"usd", 1999}}
                             << QJsonObject{{"ok", true}, {"Coins", 5}, {"Gems", 7}, {"Toman", 90000}, {"Usd", 1999}};
        // A refusal still carries the four amounts, all 0, so a caller can read them without
        // looking at "ok". The server's error code fills both "error" and "errorMessage".
        QTest::newRow("refused") << 401 << QJsonObject{{"error", "invalid_token"}}
                                 << QJsonObject{{"ok", false},
                                                {"error", QJsonObject{{"httpCode", 401}, {"error", "invalid_token"}, {"errorMessage", "invalid_token"}}},
                                                {"Coins", 0}, {"Gems", 0}, {"Toman", 0}, {"Usd", 0}};
    }
    void wallet()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        backend.peer->script("GET", "/me/wallet", {Answer::json(status, answer)});
        LogCapture log;
        QTEST(run(user->get_balance()), "record");
        // A failure is logged once, with the server's error code; a 200 logs nothing.
        QCOMPARE(log.count("BackendUser: get_balance failed: invalid_token"), status == 200 ? 0 : 1);
        const auto sent = backend.peer->requests_to("GET", "/me/wallet");
        // Holds for the 401 row too: a refused token does not make the call send a second request.
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(sent.front().bearer(), backend.session->token);
    }

    void experience_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QJsonObject>("experience");
        QTest::addColumn<bool>("ok");
        // Compare with the "failed" row: a successful answer without requiredXp gives 0, while a
        // failed call gives 1000. The level is 1 in both.
        QTest::newRow("empty answer") << 200 << QJsonObject{}
                                      << QJsonObject{{"currentXP", 0}, {"totalXPEarned", 0}, {"level", 1}, {"requiredXP", 0}, {"milestones", QJsonArray()}}
                                      << true;
        // The spelling changes on the way: currentXp becomes currentXP and totalXp becomes
        // totalXPEarned.
        QTest::newRow("full") << 200 << QJsonObject{{"currentXp", 340}, {"totalXp", 5340}, {"level", 7}, {"requiredXp", 1000}}
                              << QJsonObject{{"currentXP", 340}, {"totalXPEarned", 5340}, {"level", 7}, {"requiredXP", 1000}, {"milestones", QJsonArray()}}
                              << true;
        QTest::newRow("failed") << 404 << QJsonObject{{"error", "not_found"}}
                                << QJsonObject{{"currentXP", 0}, {"totalXPEarned", 0}, {"level", 1}, {"requiredXP", 1000}, {"milestones", QJsonArray()}}
                                << false;
    }
    void experience()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        backend.peer->script("GET", "/me/progression", {Answer::json(status, answer)});
        const QJsonObject r = run(user->get_experience());
        QTEST(r.value("experience").toObject(), "experience");
        QTEST(r.value("ok").toBool(), "ok");
    }

    void inventory_rows_data()
    {
        // QJsonValue rather than QJsonArray, because one row answers with an object.
        QTest::addColumn<QJsonValue>("answer");
        QTest::addColumn<QJsonArray>("items");
        const QJsonObject props{{"kind", "dice"}};
        QTest::newRow("full row") << QJsonValue(QJsonArray{QJsonObject{{"itemId", "dice_gold"}, {"stackId", "s1"}, {"quantity", 3}, {"properties", props}}})
                                  << QJsonArray{QJsonObject{{"Id", "dice_gold"}, {"StackId", "s1"}, {"Amount", 3}, {"DisplayProperties", props}, {"Type", "catalogItem"}}};
        // Three entries go in and one comes out: 7 and "junk" are dropped. The number 42 becomes
        // the text "42", a missing stackId becomes empty text, a missing quantity counts as 1, and
        // properties that are not an object become an empty one.
        QTest::newRow("defaults, numeric id, non-object skipped")
            << QJsonValue(QJsonArray{QJsonObject{{"itemId", 42}, {"properties", "x"}}, 7, "junk"})
            << QJsonArray{QJsonObject{{"Id", "42"}, {"StackId", ""}, {"Amount", 1}, {"DisplayProperties", QJsonObject()}, {"Type", "catalogItem"}}};
        // Still a success: the list is empty, "ok" is true and the signal is emitted once with
        // that empty list.
        QTest::newRow("not an array") << QJsonValue(QJsonObject{{"items", QJsonArray{1}}}) << QJsonArray{};
    }
    void inventory_rows()
    {
        QFETCH(QJsonValue, answer);
        backend.peer->script("GET", "/me/inventory", {Answer::json(200, answer)});
        // The spy has to exist before the refresh, since it records only what is emitted after it
        // connects.
        QSignalSpy changed(user, &BackendUser::inventory_changed);
        const QJsonObject r = run(user->refresh_inventory());
        QVERIFY(r.value("ok").toBool());
        QTEST(r.value("items").toArray(), "items");
        QCOMPARE(changed.count(), 1);
        QTEST(changed.at(0).at(0).toJsonArray(), "items");
    }

    void inventory_reads_stale_while_revalidating()
    {
        // Peeking never fetches: with no list yet the age is infinite, and the request count below
        // is still 1 after the first real read.
        QJsonObject peek = user->peek_inventory();
        QVERIFY(!peek.value("has").toBool());
        QVERIFY(peek.value("is_stale").toBool());
        QVERIFY(std::isinf(peek.value("age_sec").toDouble()));

        // Nothing cached: the first read waits for the fetch.
        QJsonObject r = run(user->get_inventory());
        QCOMPARE(r.value("items").toArray().size(), 2);
        QVERIFY(!r.value("is_stale").toBool());
        QCOMPARE(backend.peer->count("GET", "/me/inventory"), 1);

        // Fresh: no request.
        r = run(user->get_inventory());
        QCOMPARE(backend.peer->count("GET", "/me/inventory"), 1);

        TestLoop::step(100.0, 1.0);
        // The peer now has one row while the cached list has two, so the size alone tells the old
        // list from the new one.
        backend.routes->set_inventory(account_id, {BackendRoutes::default_inventory_row("dice_gold", 1)});
        QSignalSpy changed(user, &BackendUser::inventory_changed);
        peek = user->peek_inventory();
        QVERIFY(peek.value("has").toBool() && peek.value("is_stale").toBool());
        QVERIFY(peek.value("age_sec").toDouble() >= 100.0);

        // Stale: the old list at once, and one refresh behind it.
        auto task = user->get_inventory();
        // Ready straight after the call means that the stale list was returned without waiting for
        // the network.
        QVERIFY(task.isReady());
        r = run(std::move(task));
        QVERIFY(r.value("is_stale").toBool());
        QCOMPARE(r.value("items").toArray().size(), 2);
        // The refresh ends after the read has returned, so wait for its signal before looking at
        // the request count and the new list.
        QVERIFY(TestLoop::wait_for([&] { return changed.count() == 1; }));
        QCOMPARE(backend.peer->count("GET", "/me/inventory"), 2);
        QCOMPARE(user->peek_inventory().value("items").toArray().size(), 1);

        // allow_stale off waits for a fetch.
        TestLoop::step(91.0, 1.0);
        r = run(user->get_inventory(false));
        QVERIFY(!r.value("is_stale").toBool());
        QCOMPARE(backend.peer->count("GET", "/me/inventory"), 3);
    }

    void a_failed_refresh_keeps_the_list()
    {
        QVERIFY(run(user->refresh_inventory()).value("ok").toBool());
        // Made after the first refresh, so that it counts only what the failed one emits.
        QSignalSpy changed(user, &BackendUser::inventory_changed);
        backend.peer->script("GET", "/me/inventory", {Answer::error(403, "forbidden")});
        LogCapture log;
        const QJsonObject r = run(user->refresh_inventory());
        QVERIFY(!r.value("ok").toBool());
        // The failed call returns no items of its own; the two cached ones are still there for
        // peek_inventory.
        QCOMPARE(r.value("items").toArray().size(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(user->peek_inventory().value("items").toArray().size(), 2);
        QCOMPARE(log.count("BackendUser: get_inventory failed: forbidden"), 1);

        user->invalidate_inventory();
        QVERIFY(!user->peek_inventory().value("has").toBool());
        // Fills the cache again, so that clear_inventory_cache has something to remove.
        QVERIFY(run(user->refresh_inventory()).value("ok").toBool());
        user->clear_inventory_cache();
        QVERIFY(!user->peek_inventory().value("has").toBool());
    }

    // A refresh still in flight at logout: its answer belongs to the previous login and
    // must not land in the cache for the next one.
    void inventory_answer_of_an_earlier_login_is_dropped()
    {
        backend.peer->script("GET", "/me/inventory", {Answer::hold()});
        QSignalSpy changed(user, &BackendUser::inventory_changed);
        auto r = TaskRunner::start(user->refresh_inventory());
        // The request must have reached the peer under the old login before the session is
        // cleared.
        QVERIFY(TestLoop::wait_for([&] { return backend.peer->held_count() == 1; }));
        const int index = backend.peer->requests().back().index;
        backend.session->clear();
        user->clear_inventory_cache();
        // The late answer is a good 200 with a row in it, so the changed session is what makes the
        // refresh fail.
        QVERIFY(backend.peer->release(
            index, Answer::json(200, QJsonObject{{"items", QJsonArray{BackendRoutes::default_inventory_row("dice_gold", 1)}}})));
        QVERIFY(TestLoop::wait_for([&] { return r->has_value(); }));
        QVERIFY(!r->value().value("ok").toBool());
        QCOMPARE(r->value().value("error").toString(), QStringLiteral("session_changed"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!user->peek_inventory().value("has").toBool());
    }

    void daily_reward_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("answer");
        QTest::addColumn<QJsonValue>("reward");
        QTest::newRow("object") << 200 << QJsonValue(QJsonObject{{"day", 3}}) << QJsonValue(QJsonObject{{"day", 3}});
        // A JSON string whose text is itself a JSON object is parsed once more, and the inner
        // object becomes the reward.
        QTest::newRow("json text") << 200 << QJsonValue(QStringLiteral("{\"day\":4,\"coins\":100}"))
                                   << QJsonValue(QJsonObject{{"day", 4}, {"coins", 100}});
        QTest::newRow("text not json") << 200 << QJsonValue(QStringLiteral("soon")) << QJsonValue(QJsonValue::Null);
        QTest::newRow("array") << 200 << QJsonValue(QJsonArray{1}) << QJsonValue(QJsonValue::Null);
        QTest::newRow("server error") << 500 << QJsonValue(QJsonObject{}) << QJsonValue(QJsonValue::Null);
    }
    void daily_reward()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, answer);
        // Scripted three times, so that a repeated request after the 500 would get the same
        // answer.
        backend.peer->script("GET", "/me/daily-reward", {Answer::json(status, answer), Answer::json(status, answer), Answer::json(status, answer)});
        const QJsonObject r = run(user->get_daily_reward_config());
        // "ok" is true in every row, even for the 500: a missing or unusable reward shows only as
        // null.
        QVERIFY(r.value("ok").toBool());
        QTEST(r.value("reward"), "reward");
    }
};

// Makes a main with a QCoreApplication and no GUI. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBackendUser)
#include "test_backend_user.moc"
