/*
 * Tests the two loopback servers that other tests build on, by sending them real requests from a
 * Qt network client. A test sets routes, scripted answers or holding on a server, sends requests
 * through Client and lets TestLoop run until the reply or the server reaches the expected state.
 * The checks then compare what the client saw with what the server recorded.
 */
#include "core/clock.h"
#include "support/loopback_collector.h"
#include "support/loopback_http_server.h"
#include "support/test_loop.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>
#include <memory>

using Answer = LoopbackHttpServer::Answer;

namespace {

// A plain Qt client with no redirects followed, so each answer is seen as sent.
struct Client
{
    // The replies are children of nam, so they stay valid while the Client lives and are deleted
    // with it.
    QNetworkAccessManager nam;
    QNetworkReply *get(const QString &url)
    {
        QNetworkRequest req{QUrl(url)};
        // Qt 6 follows redirects by default, which would hide the 302 answer itself.
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        return nam.get(req);
    }
};

// True once the reply has ended, with or without an error; a caller that expects success has to
// check the status or the body itself.
bool finished(QNetworkReply *r)
{
    return TestLoop::wait_for([r] { return r->isFinished(); });
}

} // namespace

// The shared HTTP server answers as real servers do on their bad days, so the peers
// built on it can show the client's unhappy paths.
class TestLoopbackHttpServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void routes_scripts_and_records()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.route("GET", "/items/*", [](const LoopbackHttpServer::Request &r) {
            return Answer::json(200, QJsonObject{{"path", r.path}, {"n", r.query_item("n")}});
        });
        // A scripted answer goes before the route and is used up: the first request for /items/a
        // gets 503, the second the JSON of the route.
        server.script("GET", "/items/a", {Answer::error(503, "busy")});
        Client c;

        QNetworkReply *first = c.get(server.base_url() + "/items/a?n=1");
        QVERIFY(finished(first));
        QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
        // Moves the stepped clock between the two requests, which gives the difference of 2.0
        // checked at the end.
        TestLoop::step(2.0);
        QNetworkReply *second = c.get(server.base_url() + "/items/a?n=2");
        QVERIFY(finished(second));
        // QJsonObject writes its keys sorted, so n comes before path whatever their order in the
        // route.
        QCOMPARE(second->readAll(), QByteArray(R"({"n":"2","path":"/items/a"})"));
        QNetworkReply *other = c.get(server.base_url() + "/elsewhere");
        QVERIFY(finished(other));
        QCOMPARE(other->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);

        QCOMPARE(server.request_count(), 3);
        QCOMPARE(server.count("GET", "/items/*"), 2);
        const auto &r = server.requests();
        QCOMPARE(r[1].target, QStringLiteral("/items/a?n=2"));
        QCOMPARE(r[1].at - r[0].at, 2.0); // arrival on the stepped clock
    }

    void redirect_to_another_host()
    {
        LoopbackHttpServer first, other;
        QVERIFY(first.listen());
        QVERIFY(other.listen());
        // other is captured by reference and asked for its address when the request arrives; it
        // must be listening by then.
        first.route("GET", "/file", [&](const auto &) { return Answer::redirect(302, other.base_url() + "/copy"); });
        Client c;
        QNetworkReply *r = c.get(first.base_url() + "/file");
        QVERIFY(finished(r));
        QCOMPARE(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        QCOMPARE(r->header(QNetworkRequest::LocationHeader).toUrl(), QUrl(other.base_url() + "/copy"));
        QCOMPARE(other.request_count(), 0);
    }

    void bad_days_data()
    {
        QTest::addColumn<int>("kind"); // 0 close, 1 half a body, 2 held
        QTest::newRow("closed before the answer") << 0;
        QTest::newRow("half a body, then silence") << 1;
        QTest::newRow("accepted, never answered") << 2;
    }
    void bad_days()
    {
        QFETCH(int, kind);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        const Answer a = kind == 0 ? Answer::close()
                         : kind == 1 ? Answer::stall_midway(200, R"({"coins":12345})")
                                     : Answer::hold();
        server.route("GET", "/x", [a](const auto &) { return a; });
        Client c;
        QNetworkReply *r = c.get(server.base_url() + "/x");
        // Only a close ends the reply by itself; the two other kinds must leave it open.
        if (kind == 0) {
            QVERIFY(finished(r));
            QVERIFY(r->error() != QNetworkReply::NoError);
            return;
        }
        QVERIFY(TestLoop::wait_for([&] { return server.request_count() == 1; }));
        TestLoop::let_io_through(50);
        QVERIFY(!r->isFinished());
        // A stalled body is an answer already under way and does not count as held; only hold
        // leaves something to release.
        QCOMPARE(server.held_count(), kind == 2 ? 1 : 0);
        if (kind == 2) {
            QVERIFY(server.release(0, Answer::text(200, "late")));
            QVERIFY(finished(r));
            QCOMPARE(r->readAll(), QByteArray("late"));
        }
    }

    void collector_answers_close_and_hold()
    {
        LoopbackCollector collector;
        QVERIFY(collector.listen());
        collector.script = {500};
        // Both requests wait until they are released. The first release sends the scripted 500;
        // the script is then used up, so the second request gets the 201 given to release_all.
        collector.hold = true;
        Client c;
        QNetworkReply *a = c.get(collector.base_url() + "/a");
        QNetworkReply *b = c.get(collector.base_url() + "/b");
        QVERIFY(TestLoop::wait_for([&] { return collector.held_count() == 2; }));
        QCOMPARE(collector.max_open(), 2);
        collector.release();
        QVERIFY(finished(a));
        QCOMPARE(a->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 500);
        QVERIFY(!b->isFinished());
        collector.release_all(201);
        QVERIFY(finished(b));
        QCOMPARE(b->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    }
};

QTEST_GUILESS_MAIN(TestLoopbackHttpServer)
#include "test_loopback_http_server.moc"
