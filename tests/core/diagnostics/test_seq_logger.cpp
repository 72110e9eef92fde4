#include "core/json_key_order.h"
#include "core/clock.h"
#include "core/correlation_context.h"
#include "core/dev_flags.h"
#include "core/diagnostics/clef.h"
#include "core/diagnostics/sentry_client.h"
#include "core/diagnostics/seq_logger.h"
#include "core/diagnostics/support_info.h"
#include "core/log.h"
#include "support/fake_clef_collector.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>

namespace {

int closed_port()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

QString field(const QByteArray &line, const char *key)
{
    return QJsonDocument::fromJson(line).object().value(QLatin1String(key)).toVariant().toString();
}

} // namespace

class TestSeqLogger : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void starts_the_error_reports_and_sends_a_start_event();
    void ships_batches_of_fifty_one_request_at_a_time();
    void clef_line_has_its_members_in_order();
    void reserved_names_are_escaped();
    void error_value_goes_in_at_x_data();
    void error_value_goes_in_at_x();
    void clef_values_data();
    void clef_values();
    void collector_failure_is_printed_once_data();
    void collector_failure_is_printed_once();
    void pending_events_stop_at_ten_thousand();
    void redirect_is_not_followed();

private:
    std::unique_ptr<FakeClefCollector> _collector;
    std::unique_ptr<SeqLogger> _seq;

    void start(const QByteArray &seq_url)
    {
        qputenv("TORVA_SEQ_URL", seq_url);
        _seq = std::make_unique<SeqLogger>();
        _seq->start();
    }
    bool settle()
    {
        return TestLoop::wait_for([&] { return !_seq->sending(); });
    }
};

void TestSeqLogger::initTestCase()
{
    TestLoop::init_test_env();
    qputenv("TORVA_BACKEND_URL", "http://127.0.0.1:9");
    // keep the error reports on loopback too
    qputenv("TORVA_SENTRY_DSN", QStringLiteral("http://0123456789abcdef0123456789abcdef@127.0.0.1:%1/1")
                                    .arg(closed_port())
                                    .toUtf8());
}

void TestSeqLogger::init()
{
    Clock::set_manual();
    DevFlags::reset_for_test({}, true);
    SeqLogger::UserId.clear();
    SeqLogger::UserDisplayName.clear();
    SeqLogger::Username.clear();
    SeqLogger::GameId.clear();
    SeqLogger::GameName.clear();
    _collector = std::make_unique<FakeClefCollector>();
    QVERIFY(_collector->listen());
}

void TestSeqLogger::cleanup()
{
    _seq.reset();
    TestLoop::pump(5);
    _collector.reset();
    qunsetenv("TORVA_SEQ_URL");
}

void TestSeqLogger::starts_the_error_reports_and_sends_a_start_event()
{
    start(_collector->base_url().toUtf8() + "//");
    QCOMPARE(SeqLogger::Instance(), _seq.get());
    QVERIFY(_seq->sentry());
    QCOMPARE(SentryClient::Instance(), _seq->sentry());
    QVERIFY(_seq->transport_on());
    // every trailing slash goes before the path is added
    QCOMPARE(_seq->endpoint(), _collector->base_url() + "/api/events/raw?clef");

    TestLoop::step(0.1);
    QVERIFY(TestLoop::wait_for([&] { return _collector->request_count() == 1; }));
    const auto &req = _collector->requests().front();
    QCOMPARE(req.method, QStringLiteral("POST"));
    QCOMPARE(req.target, QStringLiteral("/api/events/raw?clef"));
    QCOMPARE(_collector->clef_typed(), 1);
    QVERIFY(!req.header("accept-encoding").contains("gzip"));
    const QByteArray line = _collector->lines().value(0);
    QCOMPARE(field(line, "@mt"), QStringLiteral("Qt client started: {ClientId}"));
    QCOMPARE(field(line, "@l"), QStringLiteral("Information"));
    QCOMPARE(field(line, "ClientId"), QStringLiteral("solo"));
    QCOMPARE(field(line, "Platform"), SupportInfo::os_name());
    QCOMPARE(field(line, "QtVersion"), QString(qVersion()));
}

void TestSeqLogger::ships_batches_of_fifty_one_request_at_a_time()
{
    start(_collector->base_url().toUtf8());
    TestLoop::step(0.1);
    QVERIFY(TestLoop::wait_for([&] { return _collector->request_count() == 1; }));
    QVERIFY(settle());

    _collector->hold = true;
    LogCapture quiet;
    for (int i = 0; i < 120; ++i)
        Log::info("Bench: record {N}", {{"N", i}});

    QList<int> sizes;
    for (int batch = 0; batch < 3; ++batch) {
        QVERIFY(TestLoop::step_until([&] { return _collector->held_count() == 1; }, 1.0));
        // nothing more leaves while this request is open
        TestLoop::step(0.5);
        TestLoop::pump(20);
        QCOMPARE(_collector->request_count(), 2 + batch);
        sizes << _collector->batches().back().size();
        _collector->release(200);
    }
    QVERIFY(settle());
    QCOMPARE(sizes, (QList<int>{50, 50, 20}));
    QCOMPARE(_collector->max_open(), 1);
    TestLoop::step(0.5);
    TestLoop::pump(20);
    QCOMPARE(_collector->request_count(), 4);

    // in order, none twice
    const QByteArrayList lines = _collector->lines().mid(1);
    QCOMPARE(lines.size(), 120);
    for (int i = 0; i < 120; ++i)
        QCOMPARE(field(lines.at(i), "N").toInt(), i);
}

void TestSeqLogger::clef_line_has_its_members_in_order()
{
    DevFlags::reset_for_test({"--client=bob"}, true);
    start(_collector->base_url().toUtf8());
    TestLoop::step(0.1);
    QVERIFY(TestLoop::wait_for([&] { return _collector->request_count() == 1; }));
    QVERIFY(settle());

    SeqLogger::UserId = "p1";
    SeqLogger::UserDisplayName = "Ali";
    SeqLogger::Username = "ali";
    SeqLogger::GameId = "g1";
    TestLoop::step(3.0, 1.0);
    const QString stamp = SupportInfo::utc_text(Clock::now_ms());
    QCOMPARE(stamp, QStringLiteral("2025-12-31 00:00:03Z"));
    LogCapture quiet;
    {
        auto popper = CorrelationContext::push("abcd1234");
        Log::info("Match: {Id} started",
                  {{"Id", 7},
                   {"Ratio", 0.5},
                   {"Ok", true},
                   {"Nothing", QVariant()},
                   {"Map", QVariantMap{{"a", 1}}},
                   {"ClientId", "alice"}},
                  "res://scripts/match/match_service.cs", 12);
    }
    TestLoop::step(0.1);
    QVERIFY(TestLoop::wait_for([&] { return _collector->request_count() == 2; }));

    const QByteArray expected =
        "{\"@t\":\"" + stamp.toUtf8() +
        "\",\"@l\":\"Information\",\"@mt\":\"Match: {Id} started\",\"Application\":\"Torva.Qt\",\"Source\":\"Qt\","
        "\"ClientId\":\"alice\",\"SessionId\":\"" +
        DevFlags::session_id().toUtf8() +
        "\",\"IsEditor\":false,\"UserId\":\"p1\",\"UserDisplayName\":\"Ali\",\"Username\":\"ali\",\"GameId\":\"g1\","
        "\"Id\":7,\"Ratio\":0.5,\"Ok\":true,\"Nothing\":null,\"Map\":\"{\\\"a\\\":1}\","
        "\"SourceContext\":\"match_service\",\"SourceLine\":12,\"CorrelationId\":\"abcd1234\"}";
    QCOMPARE(_collector->batches().back().value(0), expected);
    QCOMPARE(_collector->requests().back().body, expected + "\n");
}

// Property names that begin with "@" go out with it doubled: the line keeps one level,
// and a reader that rejects repeated members takes the batch.
void TestSeqLogger::reserved_names_are_escaped()
{
    start(_collector->base_url().toUtf8());
    TestLoop::step(0.1);
    QVERIFY(TestLoop::wait_for([&] { return _collector->request_count() == 1; }));
    QVERIFY(settle());
    LogCapture quiet;
    Log::warn("odd names", {{"@l", "Fatal"}, {"@x", "boom"}, {"@custom", 1}, {"plain@", 2}});
    auto line_of = [&] {
        for (const QByteArray &l : _collector->lines())
            if (l.contains("odd names"))
                return l;
        return QByteArray();
    };
    QVERIFY(TestLoop::step_until([&] { return !line_of().isEmpty(); }, 3.0, 0.1));
    QVERIFY(settle());
    QCOMPARE(_collector->refused_for_duplicates(), 0);
    const QByteArray line = line_of();
    const QStringList names = JsonKeyOrder::top_level_names(line);
    QCOMPARE(names.count("@l"), 1);
    QCOMPARE(names.count("@x"), 0);
    QVERIFY(names.contains("@@l"));
    QVERIFY(names.contains("@@x"));
    QVERIFY(names.contains("@@custom"));
    QVERIFY(names.contains("plain@"));
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    QCOMPARE(o.value("@l").toString(), QStringLiteral("Warning"));
    QCOMPARE(o.value("@@l").toString(), QStringLiteral("Fatal"));
    QCOMPARE(o.value("@@custom").toInt(), 1);
}

// An Error's error value is the line's "@x", right after "@mt"; without one (or at any
// other level) the line has none.
void TestSeqLogger::error_value_goes_in_at_x_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QVariant>("err");
    QTest::addColumn<QString>("at_x"); // "" when the line has none
    QTest::newRow("error with a text") << "Error" << QVariant("socket reset\n  at dial()") << "socket reset\n  at dial()";
    QTest::newRow("error with a map") << "Error" << QVariant(QVariantMap{{"code", 7}}) << "{\"code\":7}";
    QTest::newRow("error without a value") << "Error" << QVariant() << "";
    QTest::newRow("error with an empty text") << "Error" << QVariant(QString()) << "";
    QTest::newRow("a token in the error is scrubbed")
        << "Error" << QVariant("refused Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJwMSJ9.c2lnbmF0dXJl") << "refused Bearer [redacted]";
    QTest::newRow("warning") << "Warning" << QVariant() << "";
}

void TestSeqLogger::error_value_goes_in_at_x()
{
    QFETCH(QString, level);
    QFETCH(QVariant, err);
    QFETCH(QString, at_x);
    start(_collector->base_url().toUtf8());
    TestLoop::step(0.1);
    QVERIFY(TestLoop::wait_for([&] { return _collector->request_count() == 1; }));
    QVERIFY(settle());
    LogCapture quiet;
    if (level == u"Error")
        Log::error("Net: dial {Url} failed", err, {{"Url", "wss://h/ws"}});
    else
        Log::warn("Net: dial {Url} failed", {{"Url", "wss://h/ws"}});
    QVERIFY(TestLoop::step_until([&] { return _collector->lines().size() == 2; }, 3.0, 0.1));
    const QByteArray line = _collector->lines().at(1);
    const QStringList names = JsonKeyOrder::top_level_names(line);
    QCOMPARE(names.mid(0, 3), (QStringList{"@t", "@l", "@mt"}));
    if (at_x.isEmpty()) {
        QVERIFY2(!names.contains("@x"), line.constData());
        return;
    }
    QCOMPARE(names.value(3), QStringLiteral("@x"));
    if (at_x.contains("[redacted]"))
        QVERIFY2(!field(line, "@x").contains("eyJhbGci"), line.constData());
    else
        QCOMPARE(field(line, "@x"), at_x);
    QCOMPARE(field(line, "Url"), QStringLiteral("wss://h/ws"));
}

void TestSeqLogger::clef_values_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("text with quotes and a line break") << QVariant("a \"b\"\n\\c") << QByteArray(R"("a \"b\"\n\\c")");
    QTest::newRow("control character") << QVariant(QString(QChar(0x01))) << QByteArray(R"("\u0001")");
    QTest::newRow("persian") << QVariant("سلام") << QByteArray("\"سلام\"");
    QTest::newRow("negative integer") << QVariant(qlonglong(-42)) << QByteArray("-42");
    QTest::newRow("unsigned") << QVariant(quint64(18446744073709551615ULL)) << QByteArray("18446744073709551615");
    QTest::newRow("whole real") << QVariant(2.0) << QByteArray("2");
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << QByteArray("\"NaN\"");
    QTest::newRow("infinity") << QVariant(-std::numeric_limits<double>::infinity()) << QByteArray("\"-Infinity\"");
    QTest::newRow("list travels as text") << QVariant(QVariantList{1, "x"}) << QByteArray(R"("[1,\"x\"]")");
    QTest::newRow("false") << QVariant(false) << QByteArray("false");
}

void TestSeqLogger::clef_values()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, json);
    QByteArray out;
    Clef::write_line(out, Clef::Event{"2025-12-31 00:00:00Z", "Debug", "T", LogProps{{"V", value}}});
    QCOMPARE(out, "{\"@t\":\"2025-12-31 00:00:00Z\",\"@l\":\"Debug\",\"@mt\":\"T\",\"V\":" + json + "}\n");
    QJsonParseError err{};
    QJsonDocument::fromJson(out, &err);
    QCOMPARE(err.error, QJsonParseError::NoError);
}

// A 3xx is a failed delivery like any non-2xx: the records never reach the origin it names.
void TestSeqLogger::redirect_is_not_followed()
{
    FakeClefCollector elsewhere;
    QVERIFY(elsewhere.listen());
    LogCapture capture;
    _collector->default_status = 307;
    _collector->redirect_to = elsewhere.base_url() + QStringLiteral("/api/events/raw?clef");
    start(_collector->base_url().toUtf8());
    TestLoop::step(0.1);
    QVERIFY(settle());
    Log::info("Svc: moved");
    TestLoop::step(0.2);
    QVERIFY(settle());
    TestLoop::pump(50);
    QCOMPARE(_collector->request_count(), 2);
    QCOMPARE(elsewhere.request_count(), 0);
    QCOMPARE(capture.count(QStringLiteral("SeqLogger: Seq at %1/api/events/raw?clef returned 307").arg(_collector->base_url())), 1);
}

void TestSeqLogger::collector_failure_is_printed_once_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("status 500") << false;
    QTest::newRow("connection refused") << true;
}

void TestSeqLogger::collector_failure_is_printed_once()
{
    QFETCH(bool, refused);
    LogCapture capture;
    _collector->default_status = 500;
    const QString base = refused ? QStringLiteral("http://127.0.0.1:%1").arg(closed_port()) : _collector->base_url();
    start(base.toUtf8());
    TestLoop::step(0.1); // the start event
    QVERIFY(settle());
    for (int i = 0; i < 3; ++i) {
        Log::info("Svc: {i}", {{"i", i}});
        TestLoop::step(0.1);
        QVERIFY(settle());
    }
    TestLoop::step(0.1);
    QVERIFY(settle());
    QCOMPARE(_seq->pending_count(), 0); // lost, never retried
    if (refused) {
        const QString line = QStringLiteral("SeqLogger: flush failed: transport result %1")
                                 .arg(int(QNetworkReply::ConnectionRefusedError));
        QCOMPARE(capture.count(line), 1);
        QVERIFY(capture.texts(QtWarningMsg).filter("SeqLogger").isEmpty());
    } else {
        QCOMPARE(_collector->request_count(), 4); // start event and three batches
        QCOMPARE(capture.texts(QtWarningMsg).filter("SeqLogger").size(), 1);
        QCOMPARE(capture.count(QStringLiteral("SeqLogger: Seq at %1/api/events/raw?clef returned 500").arg(base)), 1);
    }
}

void TestSeqLogger::pending_events_stop_at_ten_thousand()
{
    start(_collector->base_url().toUtf8());
    QCOMPARE(_seq->pending_count(), 1); // the start event
    for (int i = 0; i < SeqLogger::MAX_PENDING + 5; ++i)
        _seq->enqueue("Debug", "Bench: {i}", {{"i", i}});
    QCOMPARE(_seq->pending_count(), SeqLogger::MAX_PENDING);
}

QTEST_GUILESS_MAIN(TestSeqLogger)
#include "test_seq_logger.moc"
