#include "core/clock.h"
#include "core/diagnostics/sentry_client.h"
#include "core/diagnostics/seq_logger.h"
#include "core/log.h"
#include "support/fake_clef_collector.h"
#include "support/fake_envelope_collector.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

#include <QDir>
#include <QJsonDocument>
#include <QTest>

// Whoever logs them, passwords, tokens and e-mail codes leave the device through
// neither the error reports nor the structured logs.
class TestSecrets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void never_leave_through_reports_or_records();
};

void TestSecrets::never_leave_through_reports_or_records()
{
    FakeEnvelopeCollector reports;
    FakeClefCollector records;
    QVERIFY(reports.listen());
    QVERIFY(records.listen());
    qputenv("TORVA_BACKEND_URL", "http://127.0.0.1:9");
    qputenv("TORVA_SENTRY_DSN", reports.dsn("/ingest/errors/7").toUtf8());
    qputenv("TORVA_SEQ_URL", records.base_url().toUtf8());
    QDir(SentryClient::queue_dir()).removeRecursively();

    LogCapture capture;
    SeqLogger seq;
    seq.start();

    const QStringList secrets{"hunter2", "acc355", "r3fr3sh", "s3ss10n", "771122", "904417",
                              "b34r3r", "eyJhbGciOi", "dir3ct", "t4gv4l"};
    Log::info("Auth: login {Email} {Password}", {{"Email", "a@b.c"}, {"Password", "hunter2"}});
    Log::warn("Auth: answer {Data}",
              {{"Data", QVariantMap{{"accessToken", "acc355"}, {"user", QVariantMap{{"refresh_token", "r3fr3sh"}}}}},
               {"HttpCode", 401}});
    Log::debug("Http: sent Authorization: Bearer b34r3r");
    Log::info("Auth: jwt eyJhbGciOi.eyJzdWIiOiIx.c2lnbmF0dXJl");
    Log::error("Net: auth {SessionToken} failed", QStringLiteral("code=771122"),
               {{"SessionToken", "s3ss10n"}, {"EmailCode", "904417"}});
    // straight to the clients, not through Log
    SentryClient::set_tag("refreshToken", "t4gv4l");
    SentryClient::add_breadcrumb("Auth: password=dir3ct", "info");
    seq.enqueue("Information", "Auth: {Password}", {{"Password", "dir3ct"}});
    SentryClient::capture_message("Auth: token=dir3ct");

    TestLoop::step(0.2);
    QVERIFY(TestLoop::wait_for([&] { return reports.count() == 2 && records.lines().size() == 7; }));

    QByteArray sent;
    for (const auto &r : reports.requests())
        sent += r.body;
    for (const auto &r : records.requests())
        sent += r.body;
    for (const auto &crumb : seq.sentry()->breadcrumbs())
        sent += QJsonDocument(crumb.toObject()).toJson();
    for (const auto &line : capture.lines())
        sent += line.text.toUtf8();
    for (const QString &s : secrets)
        QVERIFY2(!sent.contains(s.toUtf8()), qPrintable(s));

    // what is not secret still arrives
    QVERIFY(sent.contains("a@b.c"));
    QVERIFY(sent.contains("\"HttpCode\":401"));
    QVERIFY(sent.contains("[redacted]"));
    qunsetenv("TORVA_SEQ_URL");
}

QTEST_GUILESS_MAIN(TestSecrets)
#include "test_secrets.moc"
