/*
 * Checks the leaderboard service against a test server with known scores, covering how rows are
 * built, how long they stay cached and what is sent. Each test calls the service through a helper
 * that runs the task to its end, then looks at the returned object, the cached view from
 * peek_leaderboard and the requests the server counted. The top list and the player's own entry
 * are fetched from separate paths and cached separately under one statistic name. Manual time lets
 * the tests age the cache without waiting.
 */
#include "core/backend/backend_http.h"
#include "core/backend/backend_leaderboard.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "support/task_runner.h"
#include "support/log_capture.h"
#include "support/player_backend.h"
#include "support/social_routes.h"
#include "support/test_loop.h"

#include <QTest>

using Answer = BackendPeer::Answer;

class TestBackendLeaderboard : public QObject
{
    Q_OBJECT
    PlayerBackend backend;
    // Built on the server inside backend, so it must be reset before backend.stop(), as cleanup()
    // does.
    std::unique_ptr<SocialRoutes> social;
    BackendLeaderboard *board = nullptr;
    QString ali_id;

    // A task that does not finish within 30 seconds gives an empty object, in which "ok" reads as
    // false, so the checks on success fail instead of crashing.
    QJsonObject run(QCoro::Task<QJsonObject> task) { return TaskRunner::run(std::move(task), 30.0).value_or(QJsonObject{}); }
    // Counts one exact path: the top list and the own entry under "/me" are separate counts.
    int requests(const QString &path) const { return backend.peer->count("GET", path); }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        Clock::set_manual();
        QVERIFY(backend.start());
        social = std::make_unique<SocialRoutes>(*backend.peer);
        board = new BackendLeaderboard(backend.http, backend.session, backend.host.get());
        const QString me = backend.account->account_id;
        auto &ali = backend.peer->add_account("ali@example.com", "pw", "Ali", "ali");
        auto &nameless = backend.peer->add_account("x@example.com", "pw", "", "x");
        ali_id = ali.account_id;
        // The scores put Ali first with 90, the signed-in player second with 40 and the nameless
        // account third with 10. The tests rely on these ranks.
        social->set_score("backgammon_cups", ali.account_id, 90);
        social->set_score("backgammon_cups", me, 40);
        social->set_score("backgammon_cups", nameless.account_id, 10);
        social->set_league_cups(ali.account_id, {{"backgammon", 90}, {"ludo", 7}});
    }

    void cleanup()
    {
        social.reset();
        backend.stop();
    }

    void top_list()
    {
        const QJsonObject r = run(board->get_leaderboard("backgammon_cups"));
        QVERIFY(r.value("ok").toBool());
        QCOMPARE(r.value("error").toObject(), QJsonObject());
        const QJsonArray e = r.value("entries").toArray();
        QCOMPARE(e.size(), 3);
        // Ali has no snakeLadder cups on the server, and the row says null rather than 0, so
        // "unknown" stays apart from "none won".
        QCOMPARE(e[0].toObject(), (QJsonObject{{"PlayerId", ali_id}, {"DisplayName", "Ali"}, {"AvatarUrl", ""}, {"Rank", 1},
                                               {"Score", 90}, {"LeagueCups", QJsonObject{{"backgammon", 90}, {"ludo", 7}, {"snakeLadder", QJsonValue::Null}}}}));
        QCOMPARE(e[2].toObject().value("DisplayName").toString(), QStringLiteral("Player"));
        // The cups board is the cups: a player on it has them as league cups.
        QCOMPARE(e[1].toObject().value("LeagueCups").toObject(), (QJsonObject{{"backgammon", 40}, {"ludo", QJsonValue::Null}, {"snakeLadder", QJsonValue::Null}}));
        const auto sent = backend.peer->requests_to("GET", "/leaderboard/backgammon_cups");
        QCOMPARE(int(sent.size()), 1);
        // The default count of 50 is sent as "top". The list goes out without a token, unlike the
        // own entry.
        QCOMPARE(sent[0].query_item("top"), QStringLiteral("50"));
        QVERIFY(!sent[0].has_header("Authorization"));
    }

    void rows_read_loosely()
    {
        // Items that are not objects are skipped, so one row of three remains. The rank 4.9 is cut
        // to 4 and the absent score reads as 0.
        backend.peer->script("GET", "/leaderboard/ludo_cups",
                             {Answer::json(200, QJsonArray{QJsonObject{{"accountId", "p"}, {"rank", 4.9}}, 7, "x"})});
        const QJsonArray e = run(board->get_leaderboard("ludo_cups")).value("entries").toArray();
        QCOMPARE(e.size(), 1);
        QCOMPARE(e[0].toObject().value("Rank").toInt(), 4);
        QCOMPARE(e[0].toObject().value("Score").toInt(), 0);
        // An answer of the wrong kind: an empty list, still ok.
        board->clear_cache();
        backend.peer->script("GET", "/leaderboard/ludo_cups", {Answer::json(200, QJsonObject{{"rows", 1}})});
        const QJsonObject r = run(board->get_leaderboard("ludo_cups"));
        QVERIFY(r.value("ok").toBool());
        QCOMPARE(r.value("entries").toArray(), QJsonArray());
    }

    void key_ignores_count()
    {
        QCOMPARE(run(board->get_leaderboard("backgammon_cups")).value("entries").toArray().size(), 3);
        // At 200 seconds the cached list still answers, with all 3 rows although only 1 was asked
        // for. After 100 more, 300 in all, it has expired, and the new request with count 1 brings
        // back a single row.
        TestLoop::step(200.0, 10.0);
        QCOMPARE(run(board->get_leaderboard("backgammon_cups", 1)).value("entries").toArray().size(), 3);
        QCOMPARE(requests("/leaderboard/backgammon_cups"), 1);
        TestLoop::step(100.0, 10.0);
        QCOMPARE(run(board->get_leaderboard("backgammon_cups", 1)).value("entries").toArray().size(), 1);
        QCOMPARE(requests("/leaderboard/backgammon_cups"), 2);
    }

    void own_entry()
    {
        // An empty name falls back to "Player". The avatar is taken from the session, while rank
        // and score come from the server.
        backend.session->display_name = "";
        backend.session->saved_avatar_url = "look:7";
        const QJsonObject r = run(board->get_around_player("backgammon_cups"));
        QCOMPARE(r.value("entries").toArray(),
                 (QJsonArray{QJsonObject{{"PlayerId", backend.account->account_id}, {"DisplayName", "Player"}, {"AvatarUrl", "look:7"},
                                         {"Rank", 2}, {"Score", 40},
                                         {"LeagueCups", QJsonObject{{"backgammon", 40}, {"ludo", QJsonValue::Null}, {"snakeLadder", QJsonValue::Null}}}}}));
        QVERIFY(!backend.peer->requests_to("GET", "/leaderboard/backgammon_cups/me")[0].bearer().isEmpty());
    }

    void unranked_caches_empty()
    {
        const QJsonObject r = run(board->get_around_player("ludo_games_won"));
        QVERIFY(r.value("ok").toBool());
        QCOMPARE(r.value("entries").toArray(), QJsonArray());
        const QJsonObject peek = board->peek_leaderboard("ludo_games_won");
        // Null with me_known true means the server was asked and the player has no rank. That
        // answer is cached too, so the second call below sends nothing. "has" and "is_stale"
        // describe the top list, which was not fetched here.
        QCOMPARE(peek.value("me"), QJsonValue(QJsonValue::Null));
        QCOMPARE(peek.value("me_known").toBool(), true);
        QCOMPARE(peek.value("has").toBool(), false);
        QCOMPARE(peek.value("is_stale").toBool(), true);
        run(board->get_around_player("ludo_games_won"));
        QCOMPARE(requests("/leaderboard/ludo_games_won/me"), 1);
    }

    void clear_one_statistic()
    {
        run(board->get_leaderboard("backgammon_cups"));
        run(board->get_around_player("backgammon_cups"));
        run(board->get_leaderboard("ludo_cups"));
        // Clearing one statistic drops both its top list and its own entry, and leaves other
        // statistics alone.
        board->clear_cache("backgammon_cups");
        QCOMPARE(board->peek_leaderboard("backgammon_cups").value("has").toBool(), false);
        QCOMPARE(board->peek_leaderboard("backgammon_cups").value("me_known").toBool(), false);
        QCOMPARE(board->peek_leaderboard("ludo_cups").value("has").toBool(), true);
    }

    void failed_refresh_keeps_stale()
    {
        run(board->get_leaderboard("backgammon_cups"));
        // One second past the 300 second lifetime, so the next call must go to the server. A 400
        // is not retried, so one scripted answer is enough.
        TestLoop::step(301.0, 10.0);
        backend.peer->script("GET", "/leaderboard/backgammon_cups", {Answer::error(400, "bad_stat")});
        LogCapture log;
        const QJsonObject r = run(board->get_leaderboard("backgammon_cups"));
        QCOMPARE(r.value("ok").toBool(), false);
        QCOMPARE(r.value("entries").toArray(), QJsonArray());
        QCOMPARE(r.value("error").toObject().value("error").toString(), QStringLiteral("bad_stat"));
        QCOMPARE(log.count("get_leaderboard failed: bad_stat"), 1);
        // The caller gets the error and no rows, but the old list stays in the cache, marked
        // stale, so there is still something to show.
        const QJsonObject peek = board->peek_leaderboard("backgammon_cups");
        QCOMPARE(peek.value("top").toArray().size(), 3);
        QCOMPARE(peek.value("is_stale").toBool(), true);
    }

    void warm_default_fetches_both()
    {
        QVERIFY(TaskRunner::done(board->warm_default("backgammon"), 30.0));
        QCOMPARE(requests("/leaderboard/backgammon_cups"), 1);
        QCOMPARE(requests("/leaderboard/backgammon_cups/me"), 1);
        QCOMPARE(board->peek_leaderboard("backgammon_cups").value("me").toObject().value("Rank").toInt(), 2);
    }

    void statistic_stays_in_its_segment()
    {
        // A name with "/" or "?" must not turn into another endpoint (the own entry sends the bearer).
        run(board->get_around_player("x/../../me/wallet?y"));
        QCOMPARE(backend.peer->count("GET", "/me/wallet"), 0);
        // "/" and "?" are escaped, which keeps the whole name in one path segment and the "/me"
        // ending in place.
        QCOMPARE(backend.peer->requests().back().path, QStringLiteral("/leaderboard/x%2F..%2F..%2Fme%2Fwallet%3Fy/me"));
        const int before = int(backend.peer->requests().size());
        // Dots are not escaped, so ".." would still climb one level. It is refused before anything
        // is sent, and the request count stays the same.
        QCOMPARE(run(board->get_around_player("..")).value("ok").toBool(), false);
        QCOMPARE(int(backend.peer->requests().size()), before);
    }

    void league_cups_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QJsonObject>("cups");
        // The string "7" is read as a number, while "x" becomes null.
        QTest::newRow("mixed") << QJsonObject{{"leagueCups", QJsonObject{{"backgammon", 12.0}, {"ludo", "7"}, {"snakeLadder", "x"}}}}
                               << QJsonObject{{"backgammon", 12}, {"ludo", 7}, {"snakeLadder", QJsonValue::Null}};
        // The fraction is cut toward zero, so -3.7 gives -3 and not -4. The value true is not
        // taken as 1, and a game that is absent becomes null.
        QTest::newRow("fraction truncated") << QJsonObject{{"leagueCups", QJsonObject{{"backgammon", -3.7}, {"ludo", true}}}}
                                            << QJsonObject{{"backgammon", -3}, {"ludo", QJsonValue::Null}, {"snakeLadder", QJsonValue::Null}};
        // Without a leagueCups object the result is empty, not three nulls, so callers can tell
        // "not sent" from "sent without values".
        QTest::newRow("absent") << QJsonObject{{"rank", 1}} << QJsonObject();
        QTest::newRow("not an object") << QJsonObject{{"leagueCups", QJsonArray{1}}} << QJsonObject();
    }
    void league_cups()
    {
        QFETCH(QJsonObject, row);
        QTEST(BackendLeaderboard::league_cups_from(row), "cups");
    }
};

QTEST_GUILESS_MAIN(TestBackendLeaderboard)
#include "test_backend_leaderboard.moc"
