/*
 * Drives the report service against an HTTP peer inside the test process and checks both the bytes
 * it sends and the values it hands back. Before each test function and data row, init() builds a
 * new peer, session, network client and service, and cleanup() takes them down. The submit() and
 * assist() helpers run an async call to its end; a test then reads the requests the peer recorded,
 * or sets the peer's answer beforehand. The portal address reaches the service through the
 * TORVA_PORTAL_URL environment variable, which tests may change after the service exists.
 */
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/network/network_client.h"
#include "core/services/bug_report_service.h"
#include "support/task_runner.h"
#include "support/log_capture.h"
#include "support/service_host_peer.h"
#include "support/test_loop.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using Answer = BackendPeer::Answer;
// Lets an Answer be stored in a QVariant, which the data table column and QFETCH further down
// depend on.
Q_DECLARE_METATYPE(Answer)

class TestBugReportService : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceHostPeer> portal;
    // Parent handed to the session, client and service. The raw pointers below own nothing and are
    // valid only between init() and cleanup().
    std::unique_ptr<QObject> host;
    BackendSession *session = nullptr;
    NetworkClient *net = nullptr;
    BugReportService *reports = nullptr;

    // Gives false both when the service reports failure and when the task is still running at the
    // 60 limit. That limit is longer than the 40 s the service itself waits for an answer.
    bool submit(QVariantMap seed, QByteArray shot = {}, QVariantMap ai = {}, QVariantList transcript = {})
    {
        return TaskRunner::run(reports->submit_async(BugReportService::BUG, BugReportService::HIGH, "Dice froze", seed, shot, ai,
                                                       transcript), 60.0)
            .value_or(false);
    }
    // A call that doesn't finish yields {"test": "unfinished"}, not an empty map. The service
    // answers with an empty map when it refuses or fails, so a test comparing with QVariantMap()
    // can't pass because of a hang.
    QVariantMap assist(QByteArray shot = {})
    {
        const QVariantList history{BugReportService::make_turn("user", "Dice froze")};
        return TaskRunner::run(reports->assist_async(history, BugReportService::SUGGESTION, BugReportService::LOW,
                                                       BugReportService::make_seed_menu(), shot, 0), 60.0)
            .value_or(QVariantMap{{"test", "unfinished"}});
    }
    // A body that isn't a JSON object gives an empty object, so lookups in it find no value.
    // Multipart bodies have to be cut down to their JSON part first, as multipart_bytes() does.
    static QJsonObject json_of(const BackendPeer::Request &r) { return QJsonDocument::fromJson(r.body).object(); }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        Clock::set_manual();
        // A value inherited from the shell would change the "env" field and the default portal;
        // report_as_json() expects "dev", the result with the variable unset.
        qunsetenv("TORVA_ENV");
        portal = std::make_unique<ServiceHostPeer>();
        QVERIFY(portal->listen());
        // The two extra slashes are deliberate input: the service has to strip them, or the path
        // would not compare equal to "/api/reports".
        qputenv("TORVA_PORTAL_URL", (portal->base_url() + "//").toUtf8());
        host = std::make_unique<QObject>();
        // Removed before the session is constructed, so each test starts with no file at that
        // path.
        QFile::remove(BackendSession::path());
        session = new BackendSession(host.get());
        // These values are looked for again in the sent reports. The account id appears twice
        // there, as masterPlayerId and as titlePlayerId.
        session->token = "tok-secret";
        session->account_id = "acc-1";
        session->display_name = "Sara";
        session->email = "sara@example.com";
        net = new NetworkClient(host.get());
        reports = new BugReportService(session, net, host.get());
        // Knows a single wire name and gives an empty string for others. A seed made from
        // "snakeLadder" still ends up with "snl-9", so the service turns that name into
        // "SnakesAndLadders" before it asks.
        BugReportService::game_id_lookup = [](const QString &wire) { return wire == u"SnakesAndLadders" ? QStringLiteral("snl-9") : QString(); };
    }

    void cleanup()
    {
        // The hook is static and would outlive the service objects, so it is reset by hand.
        BugReportService::game_id_lookup = nullptr;
        // The client and service go while the peer still exists; the peer goes after them.
        host.reset();
        portal.reset();
        qunsetenv("TORVA_PORTAL_URL");
    }

    void report_as_json()
    {
        // Has to exist before submit(), since the lines of interest are written while the report
        // is sent.
        LogCapture log;
        QVariantMap seed = BugReportService::make_seed_menu();
        QVERIFY(submit(seed));
        QCOMPARE(int(portal->reports().size()), 1);
        const auto r = portal->reports().front();
        // No double slash, no bearer (the token is in the body), plain JSON.
        QCOMPARE(r.path, QStringLiteral("/api/reports"));
        QVERIFY(!r.has_header("Authorization"));
        QCOMPARE(r.header("Content-Type"), QStringLiteral("application/json"));
        const QJsonObject body = json_of(r);
        QCOMPARE(body.value("sessionTicket").toString(), QStringLiteral("tok-secret"));
        QCOMPARE(body.value("env").toString(), QStringLiteral("dev"));
        QCOMPARE(body.value("kind").toString(), QStringLiteral("Bug"));
        QCOMPARE(body.value("severity").toString(), QStringLiteral("High"));
        QCOMPARE(body.value("area").toString(), QStringLiteral("Menu"));
        QCOMPARE(body.value("description").toString(), QStringLiteral("Dice froze"));
        QVERIFY(!body.contains("aiResult"));
        QVERIFY(!body.contains("transcript"));
        const QJsonObject context = body.value("context").toObject();
        // A menu seed leaves out both game keys; a match seed sends "game" even when it is empty.
        QVERIFY(!context.contains("game"));
        QVERIFY(!context.contains("gameState"));
        // Comparing the whole object also catches a field that was added, not just one that
        // changed.
        QCOMPARE(context.value("reporter").toObject(),
                 (QJsonObject{{"masterPlayerId", "acc-1"}, {"titlePlayerId", "acc-1"}, {"displayName", "Sara"},
                              {"email", "sara@example.com"}, {"isGuest", false}}));
        const QJsonObject app = context.value("app").toObject();
        QVERIFY(!app.value("version").toString().isEmpty());
        QVERIFY(!app.contains("deviceModel"));
        QVERIFY(!app.contains("serverVersion"));
        // The value depends on how the test was built, so only its type is checked.
        QVERIFY(app.value("isDebugBuild").isBool());
        QVERIFY(!app.value("engineVersion").toString().isEmpty());
        // Nothing of the body reaches the console.
        for (const auto &line : log.lines()) {
            QVERIFY2(!line.text.contains("tok-secret"), qPrintable(line.text));
            QVERIFY2(!line.text.contains("sara@example.com"), qPrintable(line.text));
        }
    }

    void nulls_removed_at_every_depth()
    {
        QVariantMap seed = BugReportService::make_seed_match("", "");
        // Covers each kind of emptiness. As object members, the empty TitleEn and the null
        // Confidence and hint are dropped. The null inside the list stays, so the other elements
        // keep their positions: [{q: "when", hint: null}, null] goes out as [{"q": "when"}, null].
        // Member names also get a lower-case first letter.
        const QVariantMap ai{{"Model", "m-2"}, {"TitleEn", ""}, {"Confidence", QVariant()},
                             {"ClarifyingQuestions", QVariantList{QVariantMap{{"q", "when"}, {"hint", QVariant()}}, QVariant()}}};
        QVERIFY(submit(seed, {}, ai, {BugReportService::make_turn("user", "Dice froze")}));
        const QJsonObject body = json_of(portal->reports().front());
        QCOMPARE(body.value("area").toString(), QStringLiteral("Game"));
        // A match seed whose texts are all empty: "game" is there and empty, no "gameState".
        QCOMPARE(body.value("context").toObject().value("game").toObject(), QJsonObject());
        QVERIFY(!body.value("context").toObject().contains("gameState"));
        QCOMPARE(body.value("aiResult").toObject(),
                 (QJsonObject{{"model", "m-2"}, {"clarifyingQuestions", QJsonArray{QJsonObject{{"q", "when"}}, QJsonValue::Null}}}));
        QCOMPARE(body.value("transcript").toArray(), (QJsonArray{QJsonObject{{"role", "user"}, {"text", "Dice froze"}}}));
        // Looks for a null that ends an object. The one null allowed to remain is the last element
        // of a list, so a "]" follows it and this doesn't match.
        QVERIFY(!portal->reports().front().body.contains("null}"));
    }

    void multipart_bytes()
    {
        // The screenshot holds what a boundary made of the prefix and the time would be.
        const QByteArray old_style = "----TorvaReport" + QByteArray::number(Clock::now_ms());
        // The closing piece needs its length of 5 spelled out: it contains a zero byte, and
        // without a length the array would end there and lose the last two bytes.
        const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0jpeg\r\n--", 10) + old_style + QByteArray("\r\n\x00\xFF\xD9", 5);
        QVariantMap seed = BugReportService::make_seed_match("snakeLadder", "");
        // The state travels as a string holding JSON, not as a nested object, which is why it is
        // read back with toString().
        seed["SerializedState"] = "{\"turn\":3}";
        QVERIFY(submit(seed, jpeg));
        const auto r = portal->reports().front();
        const QByteArray type = r.header("Content-Type").toLatin1();
        QVERIFY2(type.startsWith("multipart/form-data; boundary=----TorvaReport"), type.constData());
        const QByteArray boundary = type.mid(qstrlen("multipart/form-data; boundary="));
        const QByteArray random = boundary.mid(BugReportService::BOUNDARY_PREFIX.size());
        // Each random byte is written as two hex digits, hence the factor of 2.
        QCOMPARE(random.size(), 2 * BugReportService::BOUNDARY_RANDOM_BYTES);
        // fromHex() skips characters that aren't hex digits and toHex() writes lower case, so the
        // round trip is equal only for pure lower-case hex.
        QCOMPARE(QByteArray::fromHex(random).toHex(), random);
        const QByteArray head = "--" + boundary + "\r\n"
                                "Content-Disposition: form-data; name=\"payload\"\r\n"
                                "Content-Type: application/json\r\n\r\n";
        // The leading line break belongs to the delimiter, not to the JSON before it. The same
        // holds for the tail, so the JPEG bytes must arrive with nothing added.
        const QByteArray middle = "\r\n--" + boundary + "\r\n"
                                  "Content-Disposition: form-data; name=\"screenshot\"; filename=\"report.jpg\"\r\n"
                                  "Content-Type: image/jpeg\r\n\r\n";
        const QByteArray tail = "\r\n--" + boundary + "--\r\n";
        QVERIFY(r.body.startsWith(head));
        QVERIFY(r.body.endsWith(middle + jpeg + tail));
        // As a form reader sees it: the delimiter comes exactly three times.
        QCOMPARE(r.body.count("--" + boundary), 3);
        // Takes whatever lies between the fixed frame pieces. Stray text there would make the
        // parse below fail and leave the object empty.
        const QByteArray json = r.body.mid(head.size(), r.body.size() - head.size() - middle.size() - jpeg.size() - tail.size());
        QCOMPARE(r.body, head + json + middle + jpeg + tail);
        const QJsonObject body = QJsonDocument::fromJson(json).object();
        QCOMPARE(body.value("area").toString(), QStringLiteral("snakeLadder"));
        QCOMPARE(body.value("context").toObject().value("game").toObject(),
                 (QJsonObject{{"gameId", "snl-9"}, {"gameType", "snakeLadder"}}));
        QCOMPARE(body.value("context").toObject().value("gameState").toString(), QStringLiteral("{\"turn\":3}"));

        // The assist request follows the same rule, with a boundary of its own.
        assist(jpeg);
        // A differing type means the boundary is drawn anew per request, not once per service.
        const QByteArray assist_type = portal->assists().front().header("Content-Type").toLatin1();
        QVERIFY(assist_type.startsWith("multipart/form-data; boundary=----TorvaReport"));
        QVERIFY(assist_type != type);
    }

    // The session ticket is in the body: an override that is plain http off this machine
    // is refused before anything goes out.
    void http_portal_outside_loopback_is_refused()
    {
        // The address comes from a block reserved for documentation, so even a request that did go
        // out would reach no real host. The service was built with another URL in place, so this
        // also relies on the variable being read per call.
        qputenv("TORVA_PORTAL_URL", "http://192.0.2.1:8080/");
        LogCapture log;
        QCOMPARE(submit(BugReportService::make_seed_menu()), false);
        QCOMPARE(assist(), QVariantMap());
        QCOMPARE(log.count("BugReportService: refused http://192.0.2.1:8080/api/reports: not https"), 1);
        QCOMPARE(log.count("BugReportService: refused http://192.0.2.1:8080/api/reports/assist: not https"), 1);
        // Loopback over http (a developer's own portal) is still served.
        qputenv("TORVA_PORTAL_URL", portal->base_url().toUtf8());
        QVERIFY(submit(BugReportService::make_seed_menu()));
    }

    // A portal's answer is a small decision: one that runs on is cut at the cap.
    void oversized_answer_is_refused_data()
    {
        QTest::addColumn<Answer>("answer");
        // With no announced length, the cap can only take effect by counting bytes as they arrive.
        QTest::newRow("no length, never ending") << Answer::endless(200, "{\"action\":\"followup\",\"pad\":\"" + QByteArray(60000, 'x'));
        // The object is 21 bytes, so the body is MAX_ANSWER_BYTES + 21. Trailing spaces are legal
        // JSON: without the cap this would parse as a normal followup, so an empty result shows
        // that size decided.
        QTest::newRow("announced over the cap")
            << Answer::bytes(200, "{\"action\":\"followup\"}" + QByteArray(BugReportService::MAX_ANSWER_BYTES, ' '));
    }
    void oversized_answer_is_refused()
    {
        QFETCH(Answer, answer);
        portal->server.script("POST", "/api/reports/assist", {answer});
        LogCapture log;
        QCOMPARE(assist(), QVariantMap());
        // An answer that can't be parsed gives an empty map too; the log line is what proves the
        // refusal was about size.
        QCOMPARE(log.count(QStringLiteral("BugReportService: answer over %1 bytes refused for %2/api/reports/assist")
                               .arg(BugReportService::MAX_ANSWER_BYTES)
                               .arg(portal->base_url())),
                 1);
    }

    void assist_request_and_decision()
    {
        // Nothing is scripted here, so the decision checked below is the peer's default answer.
        const QVariantMap d = assist();
        const auto r = portal->assists().front();
        QCOMPARE(r.path, QStringLiteral("/api/reports/assist"));
        const QJsonObject body = json_of(r);
        QCOMPARE(body.value("kind").toString(), QStringLiteral("Suggestion"));
        QCOMPARE(body.value("severity").toString(), QStringLiteral("Low"));
        QCOMPARE(body.value("roundsUsed").toInt(), 0);
        QCOMPARE(body.value("history").toArray(), (QJsonArray{QJsonObject{{"role", "user"}, {"text", "Dice froze"}}}));
        QVERIFY(!body.contains("description"));
        // An assist request carries no reporter, and the menu seed adds no game, which leaves
        // "app" alone.
        QCOMPARE(body.value("context").toObject().keys(), QStringList{"app"});
        QVERIFY(!body.value("context").toObject().contains("reporter"));
        // Member names in capitals and mixed case read like lower case.
        QCOMPARE(d.value("Action").toString(), QStringLiteral("followup"));
        QCOMPARE(d.value("Question").toString(), QStringLiteral("When did it happen?"));
        QCOMPARE(d.value("Options").toList(), (QVariantList{"Now", "Yesterday"}));
        QCOMPARE(d.value("AllowFreeText").toBool(), true);
        QCOMPARE(d.value("Model").toString(), QStringLiteral("m-1"));
        QCOMPARE(d.value("Result").toMap(), QVariantMap());
    }

    void assist_answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        // True where assist() has to return an empty map.
        QTest::addColumn<bool>("empty");
        QTest::newRow("array") << 200 << QByteArray("[{\"action\":\"finalize\"}]") << true;
        QTest::newRow("empty 200") << 200 << QByteArray() << true;
        QTest::newRow("not JSON") << 200 << QByteArray("ok") << true;
        // The body would be a usable followup with status 200, so this row shows that the status
        // alone rejects it.
        QTest::newRow("refused") << 502 << QByteArray("{\"action\":\"followup\"}") << true;
        // A missing action is read as "finalize", and TITLEEN still lands in TitleEn because case
        // is ignored.
        QTest::newRow("no action") << 200 << QByteArray("{\"Result\":{\"TITLEEN\":\"Dice\",\"confidence\":0.5}}") << false;
    }
    void assist_answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        portal->assist_status = status;
        portal->assist_body = answer;
        const QVariantMap d = assist();
        QFETCH(bool, empty);
        if (empty) {
            QCOMPARE(d, QVariantMap());
            return;
        }
        QCOMPARE(d.value("Action").toString(), QStringLiteral("finalize"));
        QVERIFY(d.value("Question").isNull());
        QCOMPARE(d.value("AllowFreeText").toBool(), false);
        const QVariantMap result = d.value("Result").toMap();
        QCOMPARE(result.value("TitleEn").toString(), QStringLiteral("Dice"));
        QCOMPARE(result.value("Confidence").toDouble(), 0.5);
        // Fields the portal left out are present with a null value. Both checks are needed, as
        // value() gives null for an absent key as well.
        QVERIFY(result.contains("Priority") && result.value("Priority").isNull());
    }

    void without_session_nothing_goes_out()
    {
        // Cleared after the service was built, so has_session() has to look at the session's
        // current token.
        session->token.clear();
        QVERIFY(!reports->has_session());
        QCOMPARE(submit(BugReportService::make_seed_menu()), false);
        QCOMPARE(assist(), QVariantMap());
        QVERIFY(portal->server.requests().empty());
    }

    void portal_failures()
    {
        LogCapture log;
        portal->report_status = 500;
        QCOMPARE(submit(BugReportService::make_seed_menu()), false);
        QCOMPARE(log.count(QStringLiteral("BugReportService: portal returned 500 for %1/api/reports").arg(portal->base_url())), 1);
        // A portal that redirects is not followed: the token must not travel on.
        ServiceHostPeer elsewhere;
        QVERIFY(elsewhere.listen());
        // A 307 asks the client to repeat the POST with its body, and the session ticket is in
        // that body.
        Answer moved = Answer::no_body(307);
        moved.headers.append({"Location", (elsewhere.base_url() + "/api/reports").toUtf8()});
        portal->server.script("POST", "/api/reports", {moved});
        QCOMPARE(submit(BugReportService::make_seed_menu()), false);
        QVERIFY(elsewhere.server.requests().empty());
        // A connection closed before the answer: the report reaches the portal once.
        portal->server.script("POST", "/api/reports", {Answer::close()});
        // The peer keeps the requests of the earlier steps, so only the difference counts. A
        // silent retry would make it before + 2 and could file the same report twice.
        const size_t before = portal->server.requests().size();
        QCOMPARE(submit(BugReportService::make_seed_menu()), false);
        QCOMPARE(portal->server.requests().size(), before + 1);
        QVERIFY(log.matching("BugReportService: transport result").size() >= 1);
        // A portal that never answers gives up after 40 s.
        portal->server.script("POST", "/api/reports", {Answer::hold()});
        // submit() returns false for an early failure too; the elapsed time shows that the service
        // waited out its full limit.
        const double t0 = Clock::monotonic_sec();
        QCOMPARE(submit(BugReportService::make_seed_menu()), false);
        QVERIFY(Clock::monotonic_sec() - t0 >= BugReportService::REQUEST_TIMEOUT_SEC);
    }

    void names_and_seeds()
    {
        // Numbers outside the known range fall back to a name instead of failing: 5 becomes
        // "Suggestion", and severity 7 becomes "Low".
        QCOMPARE(BugReportService::kind_name(5), QStringLiteral("Suggestion"));
        QCOMPARE(BugReportService::kind_name(0), QStringLiteral("Bug"));
        QCOMPARE(BugReportService::severity_name(7), QStringLiteral("Low"));
        QCOMPARE(BugReportService::severity_name(3), QStringLiteral("Critical"));
        const QVariantMap empty = BugReportService::make_seed_match("", "");
        // Without a game name the area is the general "Game"; with one, the name itself is used,
        // as in multipart_bytes().
        QCOMPARE(empty.value("Area").toString(), QStringLiteral("Game"));
        QCOMPARE(empty.value("InMatch").toBool(), true);
        QCOMPARE(empty.value("GameId").toString(), QString());
        QCOMPARE(BugReportService::make_seed_match("SnakesAndLadders", "").value("GameId").toString(), QStringLiteral("snl-9"));
        QCOMPARE(BugReportService::make_seed_match("chess", "").value("GameId").toString(), QString());
        // Pins the size of the seed: adding or removing a key has to be matched here.
        QCOMPARE(BugReportService::make_seed_menu().keys().size(), 10);
    }

    void portal_base()
    {
        // The steps walk down the order of precedence. The override wins while it is set; without
        // it the development portal applies, or the production one when TORVA_ENV is "prod".
        QCOMPARE(reports->_resolve_portal_base_url(), portal->base_url());
        qunsetenv("TORVA_PORTAL_URL");
        QCOMPARE(reports->_resolve_portal_base_url(), BugReportService::DEV_PORTAL_BASE);
        qputenv("TORVA_ENV", "prod");
        QCOMPARE(reports->_resolve_portal_base_url(), BugReportService::PROD_PORTAL_BASE);
        // TORVA_ENV is still "prod" here, so the looked-up address is shown to win over the
        // built-in production one, and it loses its trailing slash as well. The object lives on
        // the stack and is gone before cleanup() deletes its parent.
        BugReportService looked_up(session, net, host.get(), [](const QString &key, const QString &) {
            return key == u"PortalBaseUrl" ? QStringLiteral("https://portal.example/base/") : QString();
        });
        QCOMPARE(looked_up._resolve_portal_base_url(), QStringLiteral("https://portal.example/base"));
        // cleanup() leaves this variable alone. If a check above fails and returns early, the next
        // init() clears it.
        qunsetenv("TORVA_ENV");
    }
};

// Runs the tests with a core application only, so no display is needed. The generated include
// after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestBugReportService)
#include "test_bug_report_service.moc"
