/*
 * Checks a logging front end from the call to its outputs: a message with placeholders and
 * properties is rendered, cleared of secrets, printed to the console and handed to a report sink
 * and a record sink. Sinks installs both sinks for the length of a test and collects what arrives,
 * while LogCapture catches the console lines; both must exist before the line is logged. The
 * table-driven tests take their rows from a _data partner. console_streams instead starts this
 * program again, and test_log_main turns that child into a plain writer of four lines.
 */
#include "core/correlation_context.h"
#include "core/log.h"
#include "support/log_capture.h"
#include "support/test_case.h"
#include "support/test_loop.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// Lets a LogProps travel inside a QVariant, which the table columns and QFETCH of that type depend
// on.
Q_DECLARE_METATYPE(LogProps)

namespace {

enum Level { Info, Warn, Debug, Error };

// Lets a table row choose the call by number. An error sent this way has an empty error value, so
// a test that needs one calls Log::error itself.
void log_at(int level, const QString &message, const LogProps &props, const QString &file = {}, int line = 0)
{
    switch (level) {
    case Info: Log::info(message, props, file, line); break;
    case Warn: Log::warn(message, props, file, line); break;
    case Debug: Log::debug(message, props, file, line); break;
    default: Log::error(message, {}, props, file, line); break;
    }
}

// One call as the record sink received it, without the sink's fourth argument, which Sinks
// ignores.
struct Record
{
    QString level;
    QString message_template;
    LogProps props;
};

// What Log hands on, in the order it happens.
struct Sinks
{
    QStringList calls;
    // The stack of the latest exception only; a further exception overwrites it.
    QVariantList frames;
    std::vector<Record> records;

    // The lambdas hold this, so a Sinks object must stay where it was built and must not be
    // copied.
    Sinks()
    {
        Log::set_report_sink(LogReportSink{
            [this](const QString &m, const QString &l) { calls << QStringLiteral("crumb %1 %2").arg(l, m); },
            [this](const QString &m, const QString &l) { calls << QStringLiteral("message %1 %2").arg(l, m); },
            [this](const QString &m, const QString &d, const QVariantList &f) {
                calls << QStringLiteral("exception %1 | %2").arg(m, d);
                frames = f;
            },
        });
        Log::set_record_sink([this](const QString &l, const QString &t, const LogProps &p, const QString &) {
            records.push_back({l, t, p});
        });
    }
    // Without the clearing, Log would go on calling lambdas whose object is gone as soon as a
    // later test logs a line.
    ~Sinks()
    {
        Log::clear_report_sink();
        Log::clear_record_sink();
    }
};

// Keeps the order of the properties, which structured_record compares along with the names.
QStringList keys_of(const LogProps &props)
{
    QStringList out;
    for (const auto &e : props)
        out << e.first;
    return out;
}

} // namespace

class TestLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void console_streams();
    void console_data();
    void console();
    void render_data();
    void render();
    void hands_on_breadcrumbs_then_events_data();
    void hands_on_breadcrumbs_then_events();
    void structured_record_data();
    void structured_record();
    void correlation_poppers_restore_what_they_saved();
    void secrets_are_taken_out_data();
    void secrets_are_taken_out();
    void secrets_never_reach_the_sinks();
};

// Information and debug lines go to standard output; warnings and errors stay on
// standard error.
void TestLog::console_streams()
{
    // A separate process is used so that the real standard output and standard error can each be
    // read through a pipe of their own.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TORVA_TEST_LOG_CHILD", "1");
    // Rules inherited from the surrounding environment could switch off debug lines and fail the
    // test for reasons outside Log.
    env.remove("QT_LOGGING_RULES");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(10000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(out.contains("[I] child info line"), qPrintable(out));
    QVERIFY2(out.contains("[D] child debug line"), qPrintable(out));
    // Warnings carry no prefix on the console, so this looks for the bare words and not for a tag
    // like [I].
    QVERIFY2(!out.contains("warn line") && !out.contains("error line"), qPrintable(out));
    QVERIFY2(err.contains("child warn line"), qPrintable(err));
    QVERIFY2(err.contains("[E] child error line"), qPrintable(err));
    QVERIFY2(!err.contains("info line") && !err.contains("debug line"), qPrintable(err));
}

void TestLog::console_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("message");
    QTest::addColumn<LogProps>("props");
    // The expected QtMsgType, held as an int like the level.
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("line");

    QTest::newRow("info, placeholder twice") << int(Info) << "Net: {id} and {id}" << LogProps{{"id", 7}}
                                             << int(QtInfoMsg) << "[I] Net: 7 and 7";
    // A placeholder with no matching property is left as written, not blanked, and the unused
    // property id is ignored.
    QTest::newRow("info, unknown placeholder") << int(Info) << "Net: {missing} stays" << LogProps{{"id", 1}}
                                               << int(QtInfoMsg) << "[I] Net: {missing} stays";
    QTest::newRow("null value") << int(Info) << "Net: v={v}" << LogProps{{"v", QVariant()}} << int(QtInfoMsg)
                                << "[I] Net: v=null";
    QTest::newRow("debug") << int(Debug) << "Net: tick {n}" << LogProps{{"n", 3}} << int(QtDebugMsg)
                           << "[D] Net: tick 3";
    QTest::newRow("error") << int(Error) << "Net: failed {code}" << LogProps{{"code", 500}} << int(QtCriticalMsg)
                           << "[E] Net: failed 500";
    QTest::newRow("warning has no prefix") << int(Warn) << "Net: slow {ms}" << LogProps{{"ms", 1.5}}
                                           << int(QtWarningMsg) << "Net: slow 1.5";
}

void TestLog::console()
{
    QFETCH(int, level);
    QFETCH(QString, message);
    QFETCH(LogProps, props);
    QFETCH(int, channel);
    QFETCH(QString, line);

    LogCapture capture;
    log_at(level, message, props);
    // One call gives one console line. With none the test stops here, before first() is used on an
    // empty list.
    QCOMPARE(capture.lines().size(), 1);
    QCOMPARE(int(capture.lines().first().type), channel);
    QCOMPARE(capture.lines().first().text, line);
}

void TestLog::render_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<LogProps>("props");
    QTest::addColumn<QString>("rendered");

    // a value never fills a placeholder it brings in
    QTest::newRow("one pass") << "{A}-{B}" << LogProps{{"A", "{B}"}, {"B", "x"}} << "{B}-x";
    // Substituted text is not scanned again. Repeated replacement of {A} by {A}{A} would never
    // end, and in the previous row it would give x-x in place of {B}-x.
    QTest::newRow("value brings its own key") << "{A}" << LogProps{{"A", "{A}{A}"}} << "{A}{A}";
    // A real without a fraction loses its decimal point: 2.0 is printed as 2, while 0.25 keeps all
    // its digits.
    QTest::newRow("truth and reals") << "{t} {r} {w}" << LogProps{{"t", true}, {"r", 0.25}, {"w", 2.0}}
                                     << "true 0.25 2";
    QTest::newRow("containers as JSON") << "{m} {l}"
                                        << LogProps{{"m", QVariantMap{{"a", 1}}}, {"l", QVariantList{1, "x"}}}
                                        << "{\"a\":1} [1,\"x\"]";
    // Only {b} is a whole placeholder. The property a exists, but after "{a" come a space and a
    // new opening brace, so that text stays, as do {} and the loose braces.
    QTest::newRow("stray braces") << "{a {b} {} }{" << LogProps{{"b", 1}, {"a", 2}} << "{a 1 {} }{";
    QTest::newRow("persian value") << "Chat: {text}" << LogProps{{"text", "سلام"}} << "Chat: سلام";
    QTest::newRow("later duplicate replaces") << "{k}" << LogProps{{"k", 1}, {"k", 2}} << "2";
}

void TestLog::render()
{
    QFETCH(QString, message);
    QFETCH(LogProps, props);
    QFETCH(QString, rendered);
    QCOMPARE(Log::render(message, props), rendered);
}

void TestLog::hands_on_breadcrumbs_then_events_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QVariant>("err");
    QTest::addColumn<QStringList>("calls");

    // Debug and warning lines reach the report sink as breadcrumbs alone; it takes an error to add
    // an event, and the breadcrumb still comes first.
    QTest::newRow("debug: breadcrumb only") << int(Debug) << QVariant() << QStringList{"crumb Debug Svc: x 1"};
    QTest::newRow("warning: breadcrumb only") << int(Warn) << QVariant() << QStringList{"crumb Warning Svc: x 1"};
    QTest::newRow("error, no value: message event")
        << int(Error) << QVariant() << QStringList{"crumb Error Svc: x 1", "message error Svc: x 1"};
    // An empty text counts as no error value, so this row expects the same calls as the one
    // before.
    QTest::newRow("error, empty text: message event")
        << int(Error) << QVariant(QString()) << QStringList{"crumb Error Svc: x 1", "message error Svc: x 1"};
    QTest::newRow("error with a value: exception")
        << int(Error) << QVariant(QStringLiteral("boom"))
        << QStringList{"crumb Error Svc: x 1", "exception Svc: x 1 | boom"};
    // An error value that is not text is passed on as JSON, so the map with why = 3 arrives as
    // {"why":3}.
    QTest::newRow("error value that is not text")
        << int(Error) << QVariant(QVariantMap{{"why", 3}})
        << QStringList{"crumb Error Svc: x 1", "exception Svc: x 1 | {\"why\":3}"};
}

void TestLog::hands_on_breadcrumbs_then_events()
{
    QFETCH(int, level);
    QFETCH(QVariant, err);
    QFETCH(QStringList, calls);

    Sinks sinks;
    LogCapture quiet;
    // err has to go straight to Log::error, since log_at would drop it.
    if (level == Error)
        Log::error("Svc: x {n}", err, {{"n", 1}});
    else
        log_at(level, "Svc: x {n}", {{"n", 1}});
    QCOMPARE(sinks.calls, calls);
    // Each call yields one record whatever its level, even when the report sink was called twice.
    QCOMPARE(int(sinks.records.size()), 1);
#ifdef __GLIBC__
    // Only the rows with a usable error value end in an exception, and only those bring a stack to
    // look at.
    if (calls.last().startsWith("exception")) {
        // the caller's stack, innermost first, without Log's own frames
        QVERIFY(!sinks.frames.isEmpty());
        const QVariantMap first = sinks.frames.first().toMap();
        QVERIFY(first.contains("source") && first.contains("function") && first.contains("line"));
        for (const QVariant &f : sinks.frames)
            QVERIFY(!f.toMap().value("function").toString().startsWith("Log::"));
    }
#endif
}

void TestLog::structured_record_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("correlation");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("context");

    QTest::newRow(".cs loses its extension") << "res://scripts/core/foo_service.cs" << ""
                                             << QStringList{"id", "name", "SourceContext", "SourceLine"}
                                             << "foo_service";
    // The backslash counts as a path separator too, so the folders go, but .txt remains because
    // only .cs is cut off.
    QTest::newRow("other extensions stay") << "C:\\src\\foo_service.txt" << ""
                                           << QStringList{"id", "name", "SourceContext", "SourceLine"}
                                           << "foo_service.txt";
    // With no file name the line number 12 passed below is dropped as well: neither SourceContext
    // nor SourceLine appears.
    QTest::newRow("no file") << "" << "" << QStringList{"id", "name"} << "";
    QTest::newRow("correlation id") << "" << "0a1b2c3d" << QStringList{"id", "name", "CorrelationId"} << "";
}

void TestLog::structured_record()
{
    QFETCH(QString, file);
    QFETCH(QString, correlation);
    QFETCH(QStringList, keys);
    QFETCH(QString, context);

    Sinks sinks;
    LogCapture quiet;
    // Pushing the empty id of the other rows must add no CorrelationId property, so one code path
    // serves both cases.
    auto popper = CorrelationContext::push(correlation);
    Log::info("Svc: {id} twice {id} for {name}", {{"id", 7}, {"name", "ali"}}, file, 12);
    // Ends the correlation before the checks, so the record must already hold the id it was logged
    // under.
    popper.dispose();

    QCOMPARE(int(sinks.records.size()), 1);
    const Record &r = sinks.records.front();
    QCOMPARE(r.level, QStringLiteral("Information"));
    // The record keeps the template itself, with the braces unfilled; the values travel apart from
    // it in props.
    QCOMPARE(r.message_template, QStringLiteral("Svc: {id} twice {id} for {name}"));
    // The caller's properties come first in their own order, then those Log adds. id is listed
    // once although the template names it twice.
    QCOMPARE(keys_of(r.props), keys);
    QCOMPARE(r.props.value("id"), QVariant(7));
    if (!context.isEmpty()) {
        QCOMPARE(r.props.value("SourceContext").toString(), context);
        QCOMPARE(r.props.value("SourceLine").toInt(), 12);
    }
    if (!correlation.isEmpty())
        QCOMPARE(r.props.value("CorrelationId").toString(), correlation);
}

void TestLog::correlation_poppers_restore_what_they_saved()
{
    QCOMPARE(CorrelationContext::current(), QString());
    const QString id = CorrelationContext::new_id();
    QVERIFY(QRegularExpression("^[0-9a-f]{8}$").match(id).hasMatch());
    QCOMPARE(CorrelationContext::current(), QString()); // new_id does not make it current
    // Random ids may repeat by chance, so one match is tolerated: the line fails only when two new
    // ids both equal the first.
    QVERIFY(CorrelationContext::new_id() != id || CorrelationContext::new_id() != id);

    {
        auto a = CorrelationContext::push("a");
        // This popper saves "a", while the one before saved the empty id. Disposing a first
        // therefore gives the empty id, and disposing b afterwards brings "a" back although its
        // own popper has ended.
        auto b = CorrelationContext::push("b");
        QCOMPARE(CorrelationContext::current(), QStringLiteral("b"));
        a.dispose(); // out of order: puts back what it saved
        QCOMPARE(CorrelationContext::current(), QString());
        b.dispose();
        QCOMPARE(CorrelationContext::current(), QStringLiteral("a"));
        b.dispose(); // a second dispose changes nothing
        QCOMPARE(CorrelationContext::current(), QStringLiteral("a"));
        auto c = CorrelationContext::push("c");
    } // c disposed by scope: back to "a"
    QCOMPARE(CorrelationContext::current(), QStringLiteral("a"));
    auto reset = CorrelationContext::push("");
}

void TestLog::secrets_are_taken_out_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("kept");

    QTest::newRow("bearer header") << "Http: Authorization: Bearer abc.DEF-123_x" << "abc.DEF" << "Http:";
    QTest::newRow("jwt") << "Auth: got eyJhbGciOi.eyJzdWIiOiIx.c2lnbmF0dXJl now" << "eyJhbGciOi" << "now";
    // The secret value ends at the &, so the neighbouring user=ali must survive.
    QTest::newRow("password pair") << "Auth: password=hunter2&user=ali" << "hunter2" << "user=ali";
    QTest::newRow("json token") << R"(Auth: {"refreshToken":"r3fr3sh","ok":true})" << "r3fr3sh" << "\"ok\":true";
    QTest::newRow("session token") << "Net: session_token: s3ss10n, port 5" << "s3ss10n" << "port 5";
    QTest::newRow("email code") << "Auth: code=482913 sent" << "482913" << "sent";
    // The name code alone does not decide: 482913 in the previous row is taken out, while the
    // three-digit HTTP status stays readable.
    QTest::newRow("http code stays") << "Http: code=404 for /me" << "" << "code=404";
    QTest::newRow("harmless") << "Lobby: joined room 12" << "" << "Lobby: joined room 12";
}

void TestLog::secrets_are_taken_out()
{
    QFETCH(QString, text);
    QFETCH(QString, secret);
    QFETCH(QString, kept);
    const QString out = Log::scrub_text(text);
    // An empty secret marks a row whose text must come back unchanged.
    if (!secret.isEmpty()) {
        QVERIFY2(!out.contains(secret), qPrintable(out));
        QVERIFY(out.contains(Log::REDACTED));
    } else {
        QCOMPARE(out, text);
    }
    QVERIFY2(out.contains(kept), qPrintable(out));
    QCOMPARE(Log::scrub_text(out), out); // stable when scrubbed again
}

void TestLog::secrets_never_reach_the_sinks()
{
    Sinks sinks;
    LogCapture capture;
    const QStringList secrets{"hunter2", "acc355", "r3fr3sh", "s3ss", "771122", "904417"};
    // hunter2 looks like any other word, so it can only be caught by the property name Password.
    // The address under Email is meant to stay.
    Log::info("Auth: login {Email} {Password}", {{"Email", "a@b.c"}, {"Password", "hunter2"}});
    // The secrets sit one and two levels down in a map, so the scrubbing has to walk into nested
    // values.
    Log::warn("Auth: answer {Data}",
              {{"Data", QVariantMap{{"accessToken", "acc355"}, {"user", QVariantMap{{"refresh_token", "r3fr3sh"}}}}},
               {"HttpCode", 401}});
    // Secrets enter here in three ways: through a placeholder, through the error value, and
    // through EmailCode, a property the template never mentions.
    Log::error("Net: auth {SessionToken} failed", QStringLiteral("code=771122"),
               {{"SessionToken", "s3ss"}, {"EmailCode", "904417"}});

    // Joins the report calls and the console lines; the loop below adds the templates and
    // properties of the records, so one search per secret covers them together.
    QString everything = sinks.calls.join('\n') + capture.texts(QtInfoMsg).join('\n') +
                         capture.texts(QtWarningMsg).join('\n') + capture.texts(QtCriticalMsg).join('\n');
    for (const Record &r : sinks.records) {
        everything += r.message_template;
        for (const auto &p : r.props)
            everything += p.first + '=' + Log::value_text(p.second) + ';';
    }
    for (const QString &s : secrets)
        QVERIFY2(!everything.contains(s), qPrintable(s));
    QVERIFY(everything.contains("a@b.c"));
    QVERIFY(everything.contains("HttpCode=401"));
    // Record 1 is the warning, the second of the three calls. Its status must still be a number
    // after scrubbing, not text.
    QCOMPARE(sinks.records.at(1).props.value("HttpCode"), QVariant(401));
}

// The console test runs this case again as a child that only writes lines.
static int test_log_main(int argc, char *argv[])
{
    // Tested first, so that the child writes its lines and leaves with 0 without running a test or
    // starting a further child.
    if (qEnvironmentVariableIsSet("TORVA_TEST_LOG_CHILD")) {
        QCoreApplication app(argc, argv);
        // Comes before the first line, so that all four are written under the console handling
        // that console_streams checks.
        Log::install_console();
        Log::info("child info line");
        Log::debug("child debug line");
        Log::warn("child warn line");
        Log::error("child error line");
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestLog test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
// Initialising this constant is what calls add_case, so the case is registered under this file's
// path without a main of its own here.
static const bool test_log_added = torva_test::add_case(__FILE__, &test_log_main);
#include "test_log.moc"
