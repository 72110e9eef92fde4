/*
 * Runs the HTTP client of the backend against a local server and checks each result record
 * together with the requests that reached the server. A test gives the server a route or script,
 * starts a call as a task, moves manual time until the task holds a result, then compares both
 * sides. Time stands still unless a test steps it, so the retry pauses and the 20 second limit
 * pass without real waiting. The setup before each test builds a new server and client, and the
 * tests share nothing else but the process environment.
 */
#include "core/backend/backend_http.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "support/backend_peer.h"
#include "support/task_runner.h"
#include "support/test_loop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using Answer = BackendPeer::Answer;

class TestBackendHttp : public QObject
{
    Q_OBJECT

    std::unique_ptr<BackendPeer> peer;
    std::unique_ptr<QObject> host;
    // Not owned here: the client is handed host as its parent object and goes when host is reset.
    // After that this pointer must not be used until init() sets it again.
    BackendHttp *http = nullptr;

    // Steps manual time in small frames until the call is done.
    BackendResult finish(std::shared_ptr<std::optional<BackendResult>> r, double max_seconds = 5.0)
    {
        // The default of 5 seconds is manual time and covers the two retry pauses of about 0.4
        // seconds, but not the 20 second limit of an attempt. Tests that reach that limit step the
        // time themselves.
        if (!TestLoop::step_until([&] { return r->has_value(); }, max_seconds, 0.01))
            qWarning("call did not finish");
        // An unfinished call yields a record instead of reading an empty optional. Its own text
        // keeps it apart from a real lost connection, whose message starts with "transport result
        // ".
        return r->value_or(BackendResult::no_answer(QStringLiteral("test: unfinished")));
    }

    // Every attempt reaches the server at most once: the requests are the attempts.
    static std::vector<BackendPeer::Request> attempts_of(const std::vector<BackendPeer::Request> &reqs)
    {
        return reqs;
    }

    // Turns the JSON text of a data row into a value. The text is wrapped in brackets so that a
    // bare scalar parses too: 42 becomes [42], and element 0 is the number 42. Empty text means
    // null, which is how the tables write "no data" and "no body".
    static QJsonValue json(const char *text)
    {
        if (!*text)
            return QJsonValue(QJsonValue::Null);
        const QJsonDocument d = QJsonDocument::fromJson(QByteArray("[") + text + "]");
        return d.array().at(0);
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        // The clock is switched before the client exists, so no timing of a call starts on real
        // time. The server listens before its URL is given to the client.
        Clock::set_manual();
        peer = std::make_unique<BackendPeer>();
        QVERIFY(peer->listen(true));
        host = std::make_unique<QObject>();
        http = new BackendHttp(host.get(), peer->base_url());
    }

    // The client goes first, while its server is still there. Some tests have already reset host
    // or peer themselves; a second reset of an empty unique_ptr does nothing, so this runs after
    // them as well.
    void cleanup()
    {
        host.reset();
        peer.reset();
        TestLoop::pump(2);
    }

    void result_record_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("data");  // JSON text, "" for null
        QTest::addColumn<QByteArray>("error"); // JSON object text
        QTest::addColumn<int>("attempts");

        // A 2xx answer without usable JSON still counts as success and yields an empty object, so
        // callers can read fields from it. The same kind of body on a failure status yields null
        // instead, as the "400 not JSON" row shows.
        QTest::newRow("2xx empty body") << 200 << QByteArray() << true << QByteArray("{}") << QByteArray("{}") << 1;
        QTest::newRow("2xx blank body") << 201 << QByteArray("  \r\n ") << true << QByteArray("{}") << QByteArray("{}") << 1;
        QTest::newRow("2xx array") << 200 << QByteArray("[1,\"a\"]") << true << QByteArray("[1,\"a\"]") << QByteArray("{}") << 1;
        QTest::newRow("2xx scalar") << 200 << QByteArray("42") << true << QByteArray("42") << QByteArray("{}") << 1;
        QTest::newRow("2xx not JSON") << 200 << QByteArray("<html>") << true << QByteArray("{}") << QByteArray("{}") << 1;
        // The error name comes from the "error" field of the body, or from "status" as in the 402
        // row. With neither, the name stays empty and the message falls back to the status, for
        // example "HTTP 400".
        QTest::newRow("404 named error")
            << 404 << QByteArray(R"({"error":"unknown_item"})") << false << QByteArray(R"({"error":"unknown_item"})")
            << QByteArray(R"({"httpCode":404,"error":"unknown_item","errorMessage":"unknown_item"})") << 1;
        QTest::newRow("402 status text")
            << 402 << QByteArray(R"({"status":"Insufficient"})") << false << QByteArray(R"({"status":"Insufficient"})")
            << QByteArray(R"({"httpCode":402,"error":"Insufficient","errorMessage":"Insufficient"})") << 1;
        QTest::newRow("400 not JSON") << 400 << QByteArray("oops") << false << QByteArray()
                                      << QByteArray(R"({"httpCode":400,"error":"","errorMessage":"HTTP 400"})") << 1;
        // A body that parses is kept as data even on failure, but an array has no named field, so
        // the error name stays empty.
        QTest::newRow("409 array body") << 409 << QByteArray("[1]") << false << QByteArray("[1]")
                                        << QByteArray(R"({"httpCode":409,"error":"","errorMessage":"HTTP 409"})") << 1;
        // The only row with more than one attempt: a 503 is tried three times, and the record
        // describes the last answer.
        QTest::newRow("503 retried") << 503 << QByteArray() << false << QByteArray()
                                     << QByteArray(R"({"httpCode":503,"error":"","errorMessage":"HTTP 503"})") << 3;
    }

    void result_record()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, error);
        QFETCH(int, attempts);
        // The route gives the same answer to every attempt, so the 503 row can be counted up to
        // three. The lambda copies the row values because it runs later, when the request arrives.
        peer->route("GET", "/thing", [=](const BackendPeer::Request &) {
            return Answer::text(status, body, "application/json");
        });
        const BackendResult r = finish(TaskRunner::start(http->get_json("/thing")));
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.code, status);
        QCOMPARE(r.data, json(data.constData()));
        QCOMPARE(r.error, json(error.constData()).toObject());
        QCOMPARE(peer->count("GET", "/thing"), attempts);
        // The JSON form of the record must carry the same data value, including null for a failure
        // without JSON.
        QCOMPARE(r.to_json().value("data"), json(data.constData()));
    }

    // Transient failures go primary, fallback, primary, with the pause before each retry.
    void retry_order_and_pause_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("5xx") << "503";
        QTest::newRow("closed without answer") << "close";
    }

    void retry_order_and_pause()
    {
        QFETCH(QString, failure);
        // Both base URLs lead to the same server but under different loopback addresses, so the
        // host seen in a request tells which base the attempt used.
        http->set_fallback_base_for_test(peer->second_base_url());
        const Answer a = failure == u"close" ? Answer::close() : Answer::no_body(503);
        peer->route("POST", "/x", [a](const BackendPeer::Request &) { return a; });
        const BackendResult r = finish(TaskRunner::start(http->post_json("/x", QJsonObject{{"n", 1}})));
        QVERIFY(!r.ok);
        const auto reqs = attempts_of(peer->requests_to("POST", "/x"));
        QCOMPARE(int(reqs.size()), 3);
        QCOMPARE(reqs[0].host, QStringLiteral("127.0.0.1"));
        QCOMPARE(reqs[1].host, QStringLiteral("127.0.0.2"));
        QCOMPARE(reqs[2].host, QStringLiteral("127.0.0.1"));
        // Starts at 1 because each gap is measured from the request before it. The body is
        // compared on the retries, which must send it again in full.
        for (int i = 1; i < 3; ++i) {
            const double gap = reqs[i].at - reqs[i - 1].at;
            // The pause is at least 0.4 seconds. The small tolerance absorbs rounding from adding
            // many 0.01 steps, and the upper bound of 0.8 shows that the second pause is not
            // doubled.
            QVERIFY2(gap >= 0.4 - 1e-6 && gap < 0.8, qPrintable(QString::number(gap)));
            QCOMPARE(reqs[i].body, QByteArray(R"({"n":1})"));
        }
        // With no answer there is no status, so the code is 0 and the error is a local one with
        // null data. A 503 is an answer and keeps its own code.
        if (failure == u"close") {
            QCOMPARE(r.code, 0);
            QCOMPARE(r.error_name(), QStringLiteral("LocalError"));
            QVERIFY(r.error_message().startsWith(u"transport result "));
            QVERIFY(r.data.isNull());
        } else {
            QCOMPARE(r.code, 503);
        }
    }

    // A connection closed before the answer is one attempt, counted at the server:
    // Qt must not send the request again by itself.
    void close_before_answer_reaches_the_server_once_per_attempt_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<int>("requests");
        // With retries off a hidden second send would show as 2 instead of 1. With retries on, the
        // three requests are the client's own attempts, and a resend would push the count above 3.
        QTest::newRow("POST, retries off") << "POST" << false << 1;
        QTest::newRow("POST, retries on") << "POST" << true << 3;
        QTest::newRow("GET, retries off") << "GET" << false << 1;
        QTest::newRow("GET, retries on") << "GET" << true << 3;
        QTest::newRow("PUT, retries on") << "PUT" << true << 3;
    }

    void close_before_answer_reaches_the_server_once_per_attempt()
    {
        QFETCH(QString, method);
        QFETCH(bool, retry);
        QFETCH(int, requests);
        peer->route(method, "/once", [](const BackendPeer::Request &) { return Answer::close(); });
        // A default QJsonValue is null, which the client sends as no body at all.
        const QJsonValue body = method == u"GET" ? QJsonValue() : QJsonValue(QJsonObject{{"n", 1}});
        const BackendResult r = finish(TaskRunner::start(http->request(method, "/once", body, true, retry)));
        QVERIFY(!r.ok);
        QCOMPARE(r.code, 0);
        // Let anything Qt would still send arrive before counting.
        TestLoop::pump(300);
        QCOMPARE(peer->count(method, "/once"), requests);
    }

    // A 3xx is the answer as it came: the token never reaches the origin it names.
    void redirect_is_not_followed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("method");
        QTest::newRow("302 GET") << 302 << "GET";
        QTest::newRow("307 POST") << 307 << "POST";
        QTest::newRow("308 PUT") << 308 << "PUT";
        QTest::newRow("301 GET") << 301 << "GET";
    }

    void redirect_is_not_followed()
    {
        QFETCH(int, status);
        QFETCH(QString, method);
        BackendSession session;
        session.token = QStringLiteral("secret-bearer");
        http->session = &session;
        // The target is the same server under its second address, so a followed redirect would be
        // recorded there and seen by the loop below.
        const QString elsewhere = peer->second_base_url() + QStringLiteral("/stolen");
        peer->route(method, "/moved", [status, elsewhere](const BackendPeer::Request &) {
            Answer a = Answer::no_body(status);
            a.headers.append(qMakePair(QByteArray("Location"), elsewhere.toUtf8()));
            return a;
        });
        const QJsonValue body = method == u"GET" ? QJsonValue() : QJsonValue(QJsonObject{{"n", 1}});
        const BackendResult r = finish(TaskRunner::start(http->request(method, "/moved", body, true, false)));
        // Gives a followed redirect time to arrive; counting at once could miss it.
        TestLoop::pump(100);
        // Detached before the checks: a failing QVERIFY returns from the function at once, and the
        // client would be left pointing at a session that no longer exists.
        http->session = nullptr;
        QVERIFY(!r.ok);
        QCOMPARE(r.code, status);
        QCOMPARE(peer->count(method, "/moved"), 1);
        for (const auto &q : peer->requests()) {
            QVERIFY2(q.path != u"/stolen", qPrintable(q.host));
            QCOMPARE(q.host, QStringLiteral("127.0.0.1"));
        }
    }

    void success_after_transient_failure()
    {
        http->set_fallback_base_for_test(peer->second_base_url());
        // The 502 uses up the first attempt on the primary, and the retry gets the 200 from the
        // fallback. The result is that of the last attempt, with no trace of the earlier failure,
        // and the count of 2 shows that success ends the retries.
        peer->script("GET", "/y", {Answer::no_body(502), Answer::json(200, QJsonObject{{"v", 7}})});
        const BackendResult r = finish(TaskRunner::start(http->get_json("/y")));
        QVERIFY(r.ok);
        QCOMPARE(r.data_object().value("v").toInt(), 7);
        QCOMPARE(peer->requests().back().host, QStringLiteral("127.0.0.2"));
        QCOMPARE(peer->count("GET", "/y"), 2);
    }

    void without_fallback_all_attempts_go_to_the_primary()
    {
        // The address of the test server is not one of the known bases, so no fallback is paired
        // with it unless a test sets one.
        QVERIFY(http->fallback_base_url().isEmpty());
        peer->script("GET", "/z", {Answer::no_body(500), Answer::no_body(500), Answer::no_body(500)});
        finish(TaskRunner::start(http->get_json("/z")));
        const auto reqs = peer->requests_to("GET", "/z");
        QCOMPARE(int(reqs.size()), 3);
        for (const auto &q : reqs)
            QCOMPARE(q.host, QStringLiteral("127.0.0.1"));
    }

    void retry_switches_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("retry_5xx");
        QTest::addColumn<int>("attempts");
        // The two switches are not equal. The general one stops every retry, while the 5xx one
        // stops only retries after a 5xx status, so a closed connection still gets three attempts
        // with it off.
        QTest::newRow("5xx, 5xx retry off") << "503" << true << false << 1;
        QTest::newRow("5xx, retry off") << "503" << false << true << 1;
        QTest::newRow("no answer, 5xx retry off") << "close" << true << false << 3;
        QTest::newRow("no answer, retry off") << "close" << false << true << 1;
        // Even with both switches on, a 4xx is final after one attempt.
        QTest::newRow("4xx never retried") << "429" << true << true << 1;
    }

    void retry_switches()
    {
        QFETCH(QString, failure);
        QFETCH(bool, retry);
        QFETCH(bool, retry_5xx);
        QFETCH(int, attempts);
        const Answer a = failure == u"close" ? Answer::close() : Answer::no_body(failure.toInt());
        peer->route("POST", "/s", [a](const BackendPeer::Request &) { return a; });
        const BackendResult r = finish(TaskRunner::start(http->request("POST", "/s", QJsonValue(), true, retry, retry_5xx)));
        QVERIFY(!r.ok);
        QCOMPARE(int(attempts_of(peer->requests_to("POST", "/s")).size()), attempts);
    }

    // The limit is a deadline on manual time, even though the connection stays open.
    void hang_ends_as_no_answer_at_the_deadline()
    {
        peer->script("GET", "/hang", {Answer::hold()});
        // Retries are off, so the first deadline ends the call instead of starting another
        // attempt.
        auto r = TaskRunner::start(http->request("GET", "/hang", QJsonValue(), true, false));
        // Time moves only once the server holds the request, so the steps below measure the wait
        // for an answer and not the connecting.
        QVERIFY(TestLoop::wait_for([&] { return peer->held_count() == 1; }));
        // Brackets a limit of 20 seconds: at 19.9 the call must still be open, and after 0.2 more,
        // at 20.1, it must end.
        TestLoop::step(19.9, 0.1);
        QVERIFY(!r->has_value());
        TestLoop::step(0.2, 0.1);
        QVERIFY(TestLoop::wait_for([&] { return r->has_value(); }));
        const BackendResult res = r->value();
        QCOMPARE(res.code, 0);
        QVERIFY(!res.ok);
        QCOMPARE(res.error_name(), QStringLiteral("LocalError"));
        QCOMPARE(res.error.value("httpCode").toInt(), 0);
        QVERIFY(res.error_message().startsWith(u"transport result "));
        QCOMPARE(peer->count("GET", "/hang"), 1);
    }

    // Headers came, the body never finished: that is no answer, whatever the status.
    void answer_cut_short_is_no_answer()
    {
        peer->script("GET", "/cut", {Answer::stall_midway(200, R"({"long":"body"})")});
        auto r = TaskRunner::start(http->request("GET", "/cut", QJsonValue(), true, false));
        QVERIFY(TestLoop::wait_for([&] { return peer->count("GET", "/cut") == 1; }));
        // The 21 seconds go just past the 20 second limit. The received status 200 must be
        // dropped, so the code is 0 as for a call without any answer.
        TestLoop::step_until([&] { return r->has_value(); }, 21.0, 0.5);
        QVERIFY(r->has_value());
        QCOMPARE(r->value().code, 0);
        QVERIFY(!r->value().ok);
        QCOMPARE(r->value().error_name(), QStringLiteral("LocalError"));
    }

    void longest_call_takes_three_deadlines_and_two_pauses()
    {
        http->set_fallback_base_for_test(peer->second_base_url());
        peer->script("GET", "/slow", {Answer::hold(), Answer::hold(), Answer::hold()});
        const double t0 = Clock::monotonic_sec();
        auto r = TaskRunner::start(http->get_json("/slow"));
        QVERIFY(TestLoop::step_until([&] { return r->has_value(); }, 70.0, 0.1));
        const double took = Clock::monotonic_sec() - t0;
        // Three limits of 20 seconds and two pauses of 0.4 make 60.8 seconds. Each of these five
        // waits may end up to one 0.1 step late, about 61.3 in all, which stays below 61.5.
        QVERIFY2(took >= 60.8 - 1e-6 && took < 61.5, qPrintable(QString::number(took)));
        QCOMPARE(peer->count("GET", "/slow"), 3);
        QCOMPARE(r->value().code, 0);
    }

    void headers_data()
    {
        QTest::addColumn<bool>("auth");
        QTest::addColumn<bool>("attach");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("authorization"); // "" = no header
        QTest::newRow("bearer") << true << true << "tok-1" << "Bearer tok-1";
        QTest::newRow("auth off") << false << true << "tok-1" << "";
        // A session with an empty token sends no header at all, rather than "Bearer" with nothing
        // after it.
        QTest::newRow("empty token") << true << true << "" << "";
        QTest::newRow("no session") << true << false << "" << "";
    }

    void headers()
    {
        QFETCH(bool, auth);
        QFETCH(bool, attach);
        QFETCH(QString, token);
        QFETCH(QString, authorization);
        BackendSession session;
        session.token = token;
        if (attach)
            http->session = &session;
        // No route is set for this path and the result is dropped, because only what the request
        // carried matters here.
        finish(TaskRunner::start(http->post_json("/h", QJsonObject{{"a", 1}}, auth)));
        const auto &q = peer->requests().back();
        QCOMPARE(q.header("content-type"), QStringLiteral("application/json"));
        QCOMPARE(q.header("accept"), QStringLiteral("application/json"));
        // Qt offers gzip by itself unless the request sets this header, so the check fails if the
        // client stops setting it.
        QVERIFY(!q.header("accept-encoding").contains(u"gzip"));
        QCOMPARE(q.has_header("authorization"), !authorization.isEmpty());
        QCOMPARE(q.header("authorization"), authorization);
    }

    // The token is read at each attempt, so a renewal between attempts is used.
    void token_is_read_at_each_attempt()
    {
        BackendSession session;
        session.token = QStringLiteral("old");
        http->session = &session;
        peer->script("GET", "/t", {Answer::no_body(503)});
        auto r = TaskRunner::start(http->get_json("/t"));
        // The first attempt must have arrived with the old token before the token changes;
        // otherwise both requests could carry the new one.
        QVERIFY(TestLoop::wait_for([&] { return peer->count("GET", "/t") == 1; }));
        session.token = QStringLiteral("new");
        finish(r);
        const auto reqs = peer->requests_to("GET", "/t");
        // Only the first answer is scripted as a failure, so exactly one retry follows.
        QCOMPARE(int(reqs.size()), 2);
        QCOMPARE(reqs[0].bearer(), QStringLiteral("old"));
        QCOMPARE(reqs[1].bearer(), QStringLiteral("new"));
    }

    void methods_and_bodies_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("GET") << "GET" << QByteArray() << "GET" << QByteArray();
        QTest::newRow("POST object") << "POST" << QByteArray(R"({"k":"v"})") << "POST" << QByteArray(R"({"k":"v"})");
        QTest::newRow("PUT array") << "PUT" << QByteArray("[1,2]") << "PUT" << QByteArray("[1,2]");
        QTest::newRow("POST scalar") << "POST" << QByteArray("\"x\"") << "POST" << QByteArray("\"x\"");
        QTest::newRow("POST null") << "POST" << QByteArray() << "POST" << QByteArray();
        QTest::newRow("DELETE") << "DELETE" << QByteArray() << "DELETE" << QByteArray();
        // A method the client does not know goes out as GET, and the row below shows that known
        // names match in any letter case.
        QTest::newRow("PATCH sent as GET") << "PATCH" << QByteArray() << "GET" << QByteArray();
        QTest::newRow("lower case") << "put" << QByteArray("{}") << "PUT" << QByteArray("{}");
    }

    void methods_and_bodies()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, body);
        QFETCH(QString, sent);
        QFETCH(QByteArray, payload);
        peer->route("*", "/m", [](const BackendPeer::Request &) { return Answer::json(200, QJsonObject{}); });
        // The query is part of the path argument. It must arrive split at the "?", not escaped
        // into the path.
        const BackendResult r = finish(TaskRunner::start(http->request(method, "/m?q=1", json(body.constData()))));
        QVERIFY(r.ok);
        const auto &q = peer->requests().back();
        QCOMPARE(q.method, sent);
        QCOMPARE(q.path, QStringLiteral("/m"));
        QCOMPARE(q.query, QStringLiteral("q=1"));
        QCOMPARE(q.body, payload);
    }

    void request_that_cannot_start()
    {
        // This client lives on the stack although host is its parent. It is destroyed at the end
        // of the function, before cleanup() resets host, and so leaves the list of children in
        // time.
        BackendHttp bad(host.get(), QStringLiteral("ftp://127.0.0.1:1"));
        const BackendResult r = finish(TaskRunner::start(bad.request("GET", "/x", QJsonValue(), true, false)));
        QCOMPARE(r.code, 0);
        QCOMPARE(r.error_name(), QStringLiteral("LocalError"));
        // This prefix marks a request that could not be started, as opposed to "transport result "
        // for one that was started and got no answer.
        QVERIFY(r.error_message().startsWith(u"request() returned "));
    }

    void refused_connection_is_no_answer()
    {
        // The URL is copied first because the server object is gone after the reset. Nothing
        // listens on that port afterwards, so the connection is refused.
        const QString base = peer->base_url();
        peer.reset();
        BackendHttp gone(host.get(), base);
        const BackendResult r = finish(TaskRunner::start(gone.request("GET", "/x", QJsonValue(), true, false)));
        QCOMPARE(r.code, 0);
        QVERIFY(r.error_message().startsWith(u"transport result "));
    }

    // The transport going away mid-call ends the call instead of leaving it hanging.
    void transport_destroyed_during_call()
    {
        peer->script("GET", "/d", {Answer::hold()});
        auto r = TaskRunner::start(http->get_json("/d"));
        QVERIFY(TestLoop::wait_for([&] { return peer->held_count() == 1; }));
        // Destroys the client while the server still holds the request. The task must finish
        // through its own result object, since http is dangling from here on.
        host.reset();
        QVERIFY(TestLoop::wait_for([&] { return r->has_value(); }));
        QCOMPARE(r->value().code, 0);
    }

    void base_url_rule_data()
    {
        QTest::addColumn<QByteArray>("backend_url");
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("override wins") << QByteArray("http://h:1") << QByteArray("prod") << "http://h:1" << "";
        QTest::newRow("prod") << QByteArray() << QByteArray("prod") << BackendHttp::PROD_BASE
                              << BackendHttp::PROD_FALLBACK_BASE;
        QTest::newRow("dev") << QByteArray() << QByteArray("dev") << BackendHttp::DEV_BASE
                             << BackendHttp::DEV_FALLBACK_BASE;
        QTest::newRow("local") << QByteArray() << QByteArray() << BackendHttp::LOCAL_BASE << "";
        QTest::newRow("other env") << QByteArray() << QByteArray("staging") << BackendHttp::LOCAL_BASE << "";
        QTest::newRow("env prod as override") << BackendHttp::PROD_BASE.toUtf8() << QByteArray() << BackendHttp::PROD_BASE
                                              << BackendHttp::PROD_FALLBACK_BASE;
    }

    void base_url_rule()
    {
        QFETCH(QByteArray, backend_url);
        QFETCH(QByteArray, env);
        QFETCH(QString, base);
        QFETCH(QString, fallback);
        // Both variables are set before the client is built, because a client built without a URL
        // resolves its base from them. An empty value must count as not given.
        qputenv("TORVA_BACKEND_URL", backend_url);
        qputenv("TORVA_ENV", env);
        QCOMPARE(BackendHttp::_resolve_base_url(), base);
        BackendHttp made(host.get());
        QCOMPARE(made.base_url(), base);
        QCOMPARE(made.fallback_base_url(), fallback);
        qunsetenv("TORVA_BACKEND_URL");
        qunsetenv("TORVA_ENV");
        // Request paths start with "/", so a base that ended in one would produce a double slash.
        QVERIFY(!BackendHttp::LOCAL_BASE.endsWith(u'/'));
        QVERIFY(BackendHttp::PROD_FALLBACK_BASE.endsWith(u"/backend"));
    }

    void constructor_override_follows_the_same_pairing()
    {
        BackendHttp other(host.get(), QStringLiteral("http://elsewhere:1"));
        QVERIFY(other.fallback_base_url().isEmpty());
        // A URL passed to the constructor is paired by the same rule as one from the environment.
        BackendHttp dev(host.get(), BackendHttp::DEV_BASE);
        QCOMPARE(dev.fallback_base_url(), BackendHttp::DEV_FALLBACK_BASE);
    }
};

QTEST_GUILESS_MAIN(TestBackendHttp)
#include "test_backend_http.moc"
