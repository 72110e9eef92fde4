#include "core/app_info.h"
#include "core/backend/backend_http.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/diagnostics/sentry_client.h"
#include "core/log.h"
#include "support/fake_envelope_collector.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <sys/stat.h>
#include <memory>

namespace {

// Environment for one case, put back afterwards.
struct EnvScope
{
    QList<QPair<QByteArray, QByteArray>> saved;
    QList<QByteArray> unset_after;
    void set(const char *name, const QByteArray &value)
    {
        if (qEnvironmentVariableIsSet(name))
            saved.append({name, qgetenv(name)});
        else
            unset_after.append(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvScope()
    {
        for (const auto &p : saved)
            qputenv(p.first.constData(), p.second);
        for (const auto &n : unset_after)
            qunsetenv(n.constData());
    }
};

QString queue_dir()
{
    return SentryClient::queue_dir();
}

void write_queue_file(const QString &name, qint64 size)
{
    QDir().mkpath(queue_dir());
    QFile f(QDir(queue_dir()).filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

QStringList queue_names()
{
    return QDir(queue_dir()).entryList({"*.env"}, QDir::Files, QDir::Name);
}

} // namespace

class TestSentryClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void parses_dsns_data();
    void parses_dsns();
    void invalid_dsn_disables_the_client();
    void envelope_and_event_format();
    void error_with_value_becomes_exception_with_stack();
    void breadcrumbs_keep_the_newest_thirty();
    void user_and_tags();
    void events_past_thirty_a_minute_are_dropped();
    void fourth_post_waits_on_disk_until_a_delivery();
    void transient_endpoint_moves_on_rejected_stops_data();
    void transient_endpoint_moves_on_rejected_stops();
    void queued_envelope_is_sent_by_the_next_run();
    void queue_evicts_oldest_data();
    void queue_evicts_oldest();

private:
    std::unique_ptr<FakeEnvelopeCollector> _collector;
    std::unique_ptr<SentryClient> _client;
    std::unique_ptr<EnvScope> _env;

    SentryClient *start_client()
    {
        _client = std::make_unique<SentryClient>();
        _client->init_sentry();
        return _client.get();
    }
};

void TestSentryClient::initTestCase()
{
    TestLoop::init_test_env();
    // no backend origins: the DSN's own host is the one endpoint
    qputenv("TORVA_BACKEND_URL", "http://127.0.0.1:9");
    qunsetenv("TORVA_ENV");
}

void TestSentryClient::init()
{
    Clock::set_manual();
    QDir(queue_dir()).removeRecursively();
    DevFlags::reset_for_test({"--client=alice"}, true);
    _collector = std::make_unique<FakeEnvelopeCollector>();
    QVERIFY(_collector->listen());
    _env = std::make_unique<EnvScope>();
    _env->set("TORVA_SENTRY_DSN", _collector->dsn("/ingest/errors/7").toUtf8());
}

void TestSentryClient::cleanup()
{
    _client.reset();
    TestLoop::pump(5);
    _collector.reset();
    _env.reset();
}

void TestSentryClient::parses_dsns_data()
{
    QTest::addColumn<QString>("dsn");
    QTest::addColumn<QByteArray>("backend_url");
    QTest::addColumn<QByteArray>("torva_env");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("endpoints");

    const QByteArray local = "http://127.0.0.1:9";
    const QString prod = BackendHttp::PROD_BASE;
    const QString prod_fb = SentryClient::origin_of(BackendHttp::PROD_FALLBACK_BASE);
    const QString dev = BackendHttp::DEV_BASE;
    const QString dev_fb = SentryClient::origin_of(BackendHttp::DEV_FALLBACK_BASE);
    const QString own = "/ingest/errors/api/7/envelope/";

    QTest::newRow("no path") << "https://k@host.example" << local << QByteArray() << false << QStringList{};
    QTest::newRow("only a slash") << "https://k@host.example/" << local << QByteArray() << false << QStringList{};
    QTest::newRow("no key") << "https://@host.example/1" << local << QByteArray() << false << QStringList{};
    QTest::newRow("two at signs") << "https://a@b@host.example/1" << local << QByteArray() << false << QStringList{};
    QTest::newRow("empty") << "" << local << QByteArray() << false << QStringList{};
    QTest::newRow("trailing slash") << "https://k@host.example/42/" << local << QByteArray() << true
                                    << QStringList{"https://host.example/api/42/envelope/"};
    QTest::newRow("plain project") << "https://k@host.example/42" << local << QByteArray() << true
                                   << QStringList{"https://host.example/api/42/envelope/"};
    QTest::newRow("http stays http") << "http://k@host.example:9000/3" << local << QByteArray() << true
                                     << QStringList{"http://host.example:9000/api/3/envelope/"};
    QTest::newRow("own prefix, local") << "https://k@host.example/ingest/errors/7" << local << QByteArray() << true
                                       << QStringList{"https://host.example" + own};
    QTest::newRow("own prefix, prod") << "https://k@host.example/ingest/errors/7" << QByteArray() << QByteArray("prod")
                                      << true << QStringList{prod + own, prod_fb + own};
    QTest::newRow("own prefix, backend set to prod base")
        << "https://k@host.example/ingest/errors/7" << prod.toUtf8() << QByteArray() << true
        << QStringList{prod + own, prod_fb + own};
    QTest::newRow("http DSN, origins keep the backend's scheme")
        << "http://k@host.example/ingest/errors/7" << QByteArray() << QByteArray("prod") << true
        << QStringList{prod + own, prod_fb + own};
    if (!AppInfo::has_feature("prod"))
        QTest::newRow("own prefix, dev") << "https://k@host.example/ingest/errors/7" << QByteArray()
                                         << QByteArray("dev") << true << QStringList{dev + own, dev_fb + own};
    QTest::newRow("built in") << SentryClient::built_in_dsn() << local << QByteArray() << true
                              << QStringList{BackendHttp::PROD_BASE + "/ingest/errors/api/1/envelope/"};
}

void TestSentryClient::parses_dsns()
{
    QFETCH(QString, dsn);
    QFETCH(QByteArray, backend_url);
    QFETCH(QByteArray, torva_env);
    QFETCH(bool, ok);
    QFETCH(QStringList, endpoints);

    EnvScope env;
    env.set("TORVA_BACKEND_URL", backend_url);
    env.set("TORVA_ENV", torva_env);
    const SentryClient::Dsn parsed = SentryClient::_parse_dsn(dsn);
    QCOMPARE(parsed.ok, ok);
    if (ok) {
        QCOMPARE(parsed.endpoints, endpoints);
        QVERIFY(!parsed.public_key.isEmpty());
    }
}

void TestSentryClient::invalid_dsn_disables_the_client()
{
    _env->set("TORVA_SENTRY_DSN", "https://nokey.example");
    LogCapture capture;
    SentryClient *client = start_client();
    QCOMPARE(SentryClient::Instance(), client);
    QCOMPARE(capture.count("SentryClient: no/invalid DSN; Sentry disabled"), 1);
    QVERIFY(!client->enabled());

    Log::error("Svc: broken");
    SentryClient::set_user("p1", "ali", "Ali"); // needs an instance, not an enabled one
    TestLoop::step(6.0);
    QVERIFY(client->breadcrumbs().isEmpty());
    QCOMPARE(client->user().value("id").toString(), QStringLiteral("p1"));
    QCOMPARE(_collector->request_count(), 0);
    QCOMPARE(capture.count("SentryClient: no/invalid DSN; Sentry disabled"), 1);
}

void TestSentryClient::envelope_and_event_format()
{
    start_client();
    Log::info("Svc: step {n}", {{"n", 1}});
    Log::error("Svc: failed {n}", {}, {{"n", 2}});
    QVERIFY(TestLoop::wait_for([&] { return _collector->count() == 1; }));

    const auto &env = _collector->envelopes().front();
    const auto &req = _collector->requests().front();
    QVERIFY(env.valid);
    QCOMPARE(env.path, QStringLiteral("/ingest/errors/api/7/envelope/"));
    QCOMPARE(QString::fromUtf8(env.auth),
             "Sentry sentry_key=" + _collector->public_key + ", sentry_version=7, sentry_client=torva.qt/1.1");
    QVERIFY(req.header("accept-encoding") != "gzip, deflate"); // no compressed answer asked for
    QVERIFY(!req.header("accept-encoding").contains("gzip"));

    QCOMPARE(env.header.value("sent_at").toString(), QStringLiteral("2025-12-31 00:00:00Z"));
    QCOMPARE(env.header.value("dsn").toString(), _collector->dsn("/ingest/errors/7"));
    QCOMPARE(env.item, (QJsonObject{{"type", "event"}}));

    const QJsonObject ev = env.event;
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(ev.value("event_id").toString()).hasMatch());
    QCOMPARE(ev.value("timestamp").toDouble(), 1767139200.0);
    QCOMPARE(ev.value("platform").toString(), QStringLiteral("other"));
    QCOMPARE(ev.value("level").toString(), QStringLiteral("error"));
    QCOMPARE(ev.value("logger").toString(), SentryClient::LOGGER_NAME);
    QCOMPARE(ev.value("release").toString(), "torva@" + AppInfo::version());
    QCOMPARE(ev.value("environment").toString(),
             QString(AppInfo::has_feature("prod") ? "production" : "development"));
    QCOMPARE(ev.value("message").toObject().value("formatted").toString(), QStringLiteral("Svc: failed 2"));
    QVERIFY(!ev.contains("user"));
    QVERIFY(!ev.contains("exception"));
    const QJsonObject tags = ev.value("tags").toObject();
    QCOMPARE(tags.value("clientId").toString(), QStringLiteral("alice"));
    QCOMPARE(tags.value("sessionId").toString(), DevFlags::session_id());
    QCOMPARE(tags.value("isDebugBuild").toString(), QString(AppInfo::is_debug_build() ? "true" : "false"));
    QVERIFY(tags.contains("platform") && tags.contains("deviceModel"));
    const QJsonObject contexts = ev.value("contexts").toObject();
    QCOMPARE(contexts.value("app").toObject().value("app_version").toString(), AppInfo::version());
    QCOMPARE(contexts.value("app").toObject().value("engineVersion").toString(), QString(qVersion()));
    QVERIFY(contexts.value("os").toObject().contains("name"));
    QVERIFY(contexts.value("device").toObject().contains("locale"));

    // the breadcrumbs end with this very message
    const QJsonArray crumbs = ev.value("breadcrumbs").toObject().value("values").toArray();
    QCOMPARE(crumbs.size(), 2);
    QCOMPARE(crumbs.at(0).toObject(), (QJsonObject{{"timestamp", 1767139200.0},
                                                   {"type", "default"},
                                                   {"category", "log"},
                                                   {"level", "info"},
                                                   {"message", "Svc: step 1"}}));
    QCOMPARE(crumbs.at(1).toObject().value("message").toString(), QStringLiteral("Svc: failed 2"));
    QCOMPARE(crumbs.at(1).toObject().value("level").toString(), QStringLiteral("error"));
}

void TestSentryClient::error_with_value_becomes_exception_with_stack()
{
    start_client();
    Log::error("Match: {Id} failed", QStringLiteral("boom"), {{"Id", 3}});
    SentryClient::capture_exception("Svc: thrown", "",
                                    {QVariantMap{{"source", "inner.cs"}, {"function", "f"}, {"line", 9}},
                                     QStringLiteral("not a frame"),
                                     QVariantMap{{"source", "outer.cs"}, {"function", "main"}, {"line", 1.0}}});
    QVERIFY(TestLoop::wait_for([&] { return _collector->count() == 2; }));

    const QJsonObject first = _collector->envelopes().at(0).event;
    const QJsonObject ex = first.value("exception").toObject().value("values").toArray().at(0).toObject();
    QCOMPARE(ex.value("type").toString(), SentryClient::EXCEPTION_TYPE);
    QCOMPARE(ex.value("value").toString(), QStringLiteral("Match: 3 failed \u2014 boom"));
    QCOMPARE(first.value("level").toString(), QStringLiteral("error"));
    const QJsonArray frames = ex.value("stacktrace").toObject().value("frames").toArray();
#ifdef __GLIBC__
    QVERIFY(!frames.isEmpty());
    for (const QJsonValue &f : frames) {
        QVERIFY(f.toObject().contains("filename"));
        QCOMPARE(f.toObject().value("in_app").toBool(), true);
    }
#endif

    // frames outermost first, non-dictionaries skipped, no detail gives the message alone
    const QJsonObject second = _collector->envelopes().at(1).event;
    const QJsonObject ex2 = second.value("exception").toObject().value("values").toArray().at(0).toObject();
    QCOMPARE(ex2.value("value").toString(), QStringLiteral("Svc: thrown"));
    QCOMPARE(ex2.value("stacktrace").toObject().value("frames").toArray(),
             (QJsonArray{QJsonObject{{"filename", "outer.cs"}, {"function", "main"}, {"lineno", 1}, {"in_app", true}},
                         QJsonObject{{"filename", "inner.cs"}, {"function", "f"}, {"lineno", 9}, {"in_app", true}}}));
}

void TestSentryClient::breadcrumbs_keep_the_newest_thirty()
{
    SentryClient *client = start_client();
    LogCapture quiet;
    for (int i = 0; i < 31; ++i)
        Log::debug("Svc: crumb {i}", {{"i", i}});
    QCOMPARE(client->breadcrumbs().size(), 30);
    QCOMPARE(client->breadcrumbs().first().toObject().value("message").toString(), QStringLiteral("Svc: crumb 1"));
    QCOMPARE(client->breadcrumbs().first().toObject().value("level").toString(), QStringLiteral("debug"));
    QCOMPARE(_collector->request_count(), 0); // debug never makes an event

    Log::error("Svc: last");
    QVERIFY(TestLoop::wait_for([&] { return _collector->count() == 1; }));
    const QJsonArray sent = _collector->envelopes().front().event.value("breadcrumbs").toObject().value("values").toArray();
    QCOMPARE(sent.size(), 30);
    QCOMPARE(sent.first().toObject().value("message").toString(), QStringLiteral("Svc: crumb 2"));
    QCOMPARE(sent.last().toObject().value("message").toString(), QStringLiteral("Svc: last"));
}

void TestSentryClient::user_and_tags()
{
    start_client();
    SentryClient::set_user("p1", "ali", "Ali");
    SentryClient::set_tag("matchId", "g-9");
    SentryClient::set_tag("gameType", "Backgammon");
    SentryClient::capture_message("Svc: one", "Warning");
    SentryClient::clear_user();
    SentryClient::capture_message("Svc: two");
    QVERIFY(TestLoop::wait_for([&] { return _collector->count() == 2; }));

    const QJsonObject one = _collector->envelopes().at(0).event;
    QCOMPARE(one.value("level").toString(), QStringLiteral("warning"));
    QCOMPARE(one.value("user").toObject(), (QJsonObject{{"id", "p1"}, {"username", "ali"}, {"display_name", "Ali"}}));
    QCOMPARE(one.value("tags").toObject().value("matchId").toString(), QStringLiteral("g-9"));
    QCOMPARE(one.value("tags").toObject().value("gameType").toString(), QStringLiteral("Backgammon"));

    const QJsonObject two = _collector->envelopes().at(1).event;
    QVERIFY(!two.contains("user"));
    QVERIFY(!two.value("tags").toObject().contains("matchId"));
    QVERIFY(!two.value("tags").toObject().contains("gameType"));
    QCOMPARE(two.value("tags").toObject().value("clientId").toString(), QStringLiteral("alice"));
    QVERIFY(!two.value("tags").toObject().value("sessionId").toString().isEmpty());
}

void TestSentryClient::events_past_thirty_a_minute_are_dropped()
{
    SentryClient *client = start_client();
    LogCapture quiet;
    // three go out, the rest wait on disk: the limit counts them all the same
    for (int i = 0; i < 31; ++i)
        Log::error("Svc: e{i}", {}, {{"i", i}});
    QCOMPARE(client->queued_files().size(), 27);
    QVERIFY(TestLoop::wait_for([&] { return _collector->count() == 30; }, 8000));
    QVERIFY(TestLoop::wait_for([&] { return client->queued_files().isEmpty() && !client->flushing(); }));
    TestLoop::pump(50);
    QCOMPARE(_collector->count(), 30);
    QVERIFY(!_collector->messages().contains("Svc: e30"));

    // a new window opens a minute later
    TestLoop::step(60.0, 1.0);
    Log::error("Svc: next minute");
    QVERIFY(TestLoop::wait_for([&] { return _collector->count() == 31; }));
}

void TestSentryClient::fourth_post_waits_on_disk_until_a_delivery()
{
    const mode_t old_mask = umask(022);
    auto restore_mask = qScopeGuard([old_mask] { umask(old_mask); });
    SentryClient *client = start_client();
    LogCapture quiet;
    _collector->hold = true;
    for (int i = 1; i <= 4; ++i)
        Log::error("Svc: e{i}", {}, {{"i", i}});
    QVERIFY(TestLoop::wait_for([&] { return _collector->held_count() == 3; }));
    QCOMPARE(client->in_flight(), 3);

    const QStringList files = client->queued_files();
    QCOMPARE(files.size(), 1);
    const QString name = QFileInfo(files.first()).fileName();
    QVERIFY2(QRegularExpression("^\\d{13}_\\d{4}\\.env$").match(name).hasMatch(), qPrintable(name));
    QVERIFY(name.startsWith("1767139200000_"));
    // Reports carry user ids and names: the queue is the owner's alone.
    const auto group_or_other = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFileInfo(queue_dir()).permissions() & group_or_other, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(files.first()).permissions() & group_or_other, QFileDevice::Permissions());
    QFile f(files.first());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray on_disk = f.readAll();
    f.close();

    _collector->hold = false;
    _collector->release_all(200);
    QVERIFY(TestLoop::wait_for([&] { return _collector->count() == 4; }));
    QVERIFY(TestLoop::wait_for([&] { return client->queued_files().isEmpty() && !client->flushing(); }));
    QCOMPARE(_collector->messages().last(), QStringLiteral("Svc: e4"));
    QCOMPARE(_collector->envelopes().back().raw, on_disk); // the queued bytes are what is posted
    QVERIFY(queue_names().isEmpty());
    QCOMPARE(client->in_flight(), 0);
}

void TestSentryClient::transient_endpoint_moves_on_rejected_stops_data()
{
    QTest::addColumn<int>("first_status");
    QTest::addColumn<int>("second_hits");
    QTest::addColumn<bool>("flushed");

    QTest::newRow("503 then 200: delivered, queue flushed") << 503 << 1 << true;
    QTest::newRow("429 counts as transient") << 429 << 1 << true;
    QTest::newRow("400: dropped, second never tried") << 400 << 0 << false;
    QTest::newRow("404: dropped") << 404 << 0 << false;
    // A redirect is not followed (the report would reach the origin it names): rejected.
    QTest::newRow("302 to the other endpoint: dropped, not followed") << 302 << 0 << false;
    QTest::newRow("307 to the other endpoint: dropped, not followed") << 307 << 0 << false;
}

void TestSentryClient::transient_endpoint_moves_on_rejected_stops()
{
    QFETCH(int, first_status);
    QFETCH(int, second_hits);
    QFETCH(bool, flushed);

    FakeEnvelopeCollector second;
    QVERIFY(second.listen());
    SentryClient *client = start_client();
    client->_set_endpoints_for_test({_collector->base_url() + "/api/7/envelope/", second.base_url() + "/api/7/envelope/"});
    LogCapture quiet;

    // an earlier event found both endpoints down and waits on disk
    _collector->script = {503};
    second.script = {503};
    SentryClient::capture_message("Svc: earlier");
    QVERIFY(TestLoop::wait_for([&] { return second.count() == 1 && client->queued_files().size() == 1; }));

    _collector->script = {first_status};
    _collector->redirect_to = second.base_url() + "/api/7/envelope/";
    SentryClient::capture_message("Svc: now");
    QVERIFY(TestLoop::wait_for([&] { return _collector->count() == 2 + (flushed ? 1 : 0); }));
    QVERIFY(TestLoop::wait_for([&] { return !client->flushing() && client->in_flight() == 0; }));
    TestLoop::pump(30);
    QCOMPARE(second.count() - 1, second_hits);
    if (flushed) {
        QCOMPARE(second.messages(), (QStringList{"Svc: earlier", "Svc: now"}));
        QCOMPARE(_collector->messages(), (QStringList{"Svc: earlier", "Svc: now", "Svc: earlier"}));
        QVERIFY(client->queued_files().isEmpty());
    } else {
        // a refused event is neither queued nor retried, and starts no flush
        QCOMPARE(client->queued_files().size(), 1);
        QCOMPARE(_collector->messages(), (QStringList{"Svc: earlier", "Svc: now"}));
    }
}

void TestSentryClient::queued_envelope_is_sent_by_the_next_run()
{
    start_client();
    LogCapture quiet;
    _collector->script = {503};
    Log::error("Svc: while offline");
    QVERIFY(TestLoop::wait_for([&] { return queue_names().size() == 1; }));
    _client.reset();
    TestLoop::pump(5);

    SentryClient *client = start_client();
    TestLoop::step(4.9, 0.1);
    TestLoop::pump(20);
    QCOMPARE(_collector->count(), 1); // not before the first flush
    TestLoop::step(0.2, 0.1);
    QVERIFY(TestLoop::wait_for([&] { return _collector->count() == 2; }));
    QCOMPARE(_collector->messages().last(), QStringLiteral("Svc: while offline"));
    QVERIFY(TestLoop::wait_for([&] { return client->queued_files().isEmpty(); }));
    QVERIFY(queue_names().isEmpty());
}

void TestSentryClient::queue_evicts_oldest_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("file_size");
    QTest::addColumn<int>("message_size");
    QTest::addColumn<int>("old_left");
    QTest::addColumn<bool>("new_queued");

    QTest::newRow("past 50 files") << 50 << 100 << 10 << 49 << true;
    QTest::newRow("past 256 KiB") << 2 << 131000 << 10 << 1 << true;
    QTest::newRow("room left") << 3 << 100 << 10 << 3 << true;
    QTest::newRow("envelope over 256 KiB is dropped") << 1 << 100 << 270000 << 1 << false;
}

void TestSentryClient::queue_evicts_oldest()
{
    QFETCH(int, files);
    QFETCH(int, file_size);
    QFETCH(int, message_size);
    QFETCH(int, old_left);
    QFETCH(bool, new_queued);

    QStringList old;
    for (int i = 0; i < files; ++i) {
        old << QStringLiteral("%1_0000.env").arg(1000000000000LL + i, 13, 10, QLatin1Char('0'));
        write_queue_file(old.last(), file_size);
    }
    write_queue_file("not-an-envelope.txt", 10);
    SentryClient *client = start_client();
    _collector->default_status = 503;
    LogCapture quiet;
    Log::error(QString(message_size, QLatin1Char('m')));
    QVERIFY(TestLoop::wait_for([&] { return _collector->count() == 1 && client->in_flight() == 0; }));

    const QStringList names = queue_names();
    QCOMPARE(names.size(), old_left + (new_queued ? 1 : 0));
    QCOMPARE(names.mid(0, old_left), old.mid(files - old_left)); // the oldest went first
    if (new_queued)
        QVERIFY(names.last().startsWith("1767139200000_"));
    QVERIFY(client->queued_bytes() <= SentryClient::QUEUE_MAX_BYTES);
    QCOMPARE(client->queued_files().size(), names.size());
    QVERIFY(QFile::exists(QDir(queue_dir()).filePath("not-an-envelope.txt")));
}

QTEST_GUILESS_MAIN(TestSentryClient)
#include "test_sentry_client.moc"
