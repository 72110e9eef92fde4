/*
 * Checks how BackendVersionCheck decides whether a mobile player should be told to update, using a
 * local host that serves the version document and the patch manifest. A check takes its settings
 * from fetch_app_settings, reads the version document from the URL in them, compares versions and,
 * if the settings name one, fetches the manifest. The tests change settings, the installed version
 * or the host's answers, run the check once or twice and compare the result and the log. Two empty
 * results must be kept apart: empty_result() for a check with nothing to report, and
 * empty_result(false) for one that failed.
 */
#include "core/backend/backend_version_check.h"
#include "core/clock.h"
#include "support/task_runner.h"
#include "support/log_capture.h"
#include "support/service_host_peer.h"
#include "support/test_loop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTest>

using Answer = BackendPeer::Answer;

namespace {
// A gzip member around the raw deflate stream that qCompress makes.
QByteArray gzip(const QByteArray &data)
{
    const QByteArray z = qCompress(data);
    // The slice drops 6 bytes in front and 4 at the end: from 30 bytes it keeps the 20 that start
    // at offset 6.
    const QByteArray deflated = z.mid(4 + 2, z.size() - 4 - 2 - 4); // length, zlib header, adler32
    // CRC-32 worked out bit by bit, as the gzip trailer needs it. The term 0u - (crc & 1u) is all
    // ones when the low bit is set and zero otherwise, so the polynomial is mixed in only for a
    // set bit.
    quint32 crc = 0xffffffffu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    // The length is given because the header contains zero bytes, at which a plain C string would
    // end.
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    out += deflated;
    // The trailer is the checksum and then the uncompressed size, lowest byte first: a size of 300
    // is written as 2c 01 00 00. A decoder compares both with what it inflated.
    for (const quint32 v : {crc, quint32(data.size())})
        for (int i = 0; i < 4; ++i)
            out += char((v >> (8 * i)) & 0xff);
    return out;
}
} // namespace

class TestBackendVersionCheck : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceHostPeer> host;
    std::unique_ptr<QObject> owner;
    // Made in init with owner as its argument, and never deleted directly here.
    BackendVersionCheck *check = nullptr;
    // Read by the lambda in init when a check asks for it, so a test can still change it up to its
    // call of run().
    QJsonObject settings;
    int settings_fetches = 0;

    QJsonObject run() { return TaskRunner::run(check->check(), 30.0).value_or(QJsonObject{{"test", "unfinished"}}); }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        host = std::make_unique<ServiceHostPeer>();
        // Listening comes first, as the settings below hold a URL of this host.
        QVERIFY(host->listen());
        owner = std::make_unique<QObject>();
        check = new BackendVersionCheck(owner.get());
        // A desktop platform would end the check before it fetched anything.
        check->platform = QStringLiteral("Android");
        check->current_version = QStringLiteral("1.2.0");
        settings = {{"versionCheckUrl", host->version_url()}, {"apkDownloadUrl", "https://dl.example/app.apk"},
                    {"iosUpdateUrl", "https://apps.example/torva"}};
        settings_fetches = 0;
        // The coroutine reaches this through the closure, not through a copy in its own frame, so
        // the stored function must stay in place while a call is running.
        check->fetch_app_settings = [this]() -> QCoro::Task<QJsonObject> {
            ++settings_fetches;
            co_return QJsonObject(settings); // a copy: co_return moves from a member
        };
    }

    void cleanup()
    {
        // The owner goes before the host, the reverse of the order in which init made them.
        owner.reset();
        host.reset();
    }

    void versions_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<bool>("with_manifest");
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<bool>("below");
        QTest::addColumn<bool>("empty");
        // 1.3 is above 1.2.0 at the second part, so there is a prompt; the minimum 1.2.1 is above
        // 1.2.0 at the third, so the installed version is also below it.
        QTest::newRow("newer, below minimum") << "1.2.0" << "1.3" << "1.2.1" << false << true << true << false;
        // A missing part counts as 0, so 1.2 equals 1.2.0. With no prompt and no manifest the
        // result is the empty one.
        QTest::newRow("same, no manifest") << "1.2.0" << "1.2" << "" << false << false << false << true;
        // The versions are equal again, but a manifest is enough to get a filled result, with
        // ShouldPrompt false.
        QTest::newRow("same, manifest") << "1.2.0" << "1.2" << "" << true << false << false << false;
        // Parts are compared as numbers: 10 is above 9, though as text "1.10" sorts before "1.9".
        QTest::newRow("1.10 above 1.9") << "1.9" << "1.10" << "" << false << true << false << false;
        QTest::newRow("suffix never newer") << "1.2.0" << "1.3.0-rc1" << "" << false << false << false << true;
        // A minimum that is not purely numeric counts as none and does not fail the check.
        QTest::newRow("unparsed minimum ignored") << "1.2.0" << "1.2.0" << "2.x" << false << false << false << true;
        QTest::newRow("minimum only") << "1.2.0" << "1.2.0" << "1.2.0.1" << false << true << true << false;
    }
    void versions()
    {
        QFETCH(QString, installed);
        QFETCH(QString, latest);
        QFETCH(QString, minimum);
        QFETCH(bool, with_manifest);
        check->current_version = installed;
        host->version_document = QJsonObject{{"version", latest}};
        if (!minimum.isEmpty())
            settings.insert("minimumRequiredVersion", minimum);
        const QJsonObject manifest{{"version", 7}, {"assets", QJsonArray{"a.pack"}}};
        if (with_manifest) {
            host->manifest = manifest;
            settings.insert("patchManifestUrl", host->manifest_url());
        }
        const QJsonObject r = run();
        QCOMPARE(r.value("ok").toBool(), true);
        QTEST(r.value("ShouldPrompt").toBool(), "prompt");
        QTEST(r.value("BelowMinimum").toBool(), "below");
        QFETCH(bool, empty);
        if (empty) {
            // Comparing the whole object also shows that no version or download URL is filled in
            // when there is nothing to report.
            QCOMPARE(r, BackendVersionCheck::empty_result());
            return;
        }
        QCOMPARE(r.value("LatestVersion").toString(), latest);
        QCOMPARE(r.value("CurrentVersion").toString(), installed);
        QCOMPARE(r.value("ApkDownloadUrl").toString(), QStringLiteral("https://dl.example/app.apk"));
        QCOMPARE(r.value("IosUpdateUrl").toString(), QStringLiteral("https://apps.example/torva"));
        QCOMPARE(r.value("PatchManifest").toObject(), with_manifest ? manifest : QJsonObject());
    }

    void requests_are_its_own()
    {
        // A downloadUrl in the version document takes the place of apkDownloadUrl from the
        // settings.
        host->version_document = QJsonObject{{"version", "2.0"}, {"downloadUrl", "https://cdn.example/new.apk"}};
        const QJsonObject r = run();
        QCOMPARE(r.value("ApkDownloadUrl").toString(), QStringLiteral("https://cdn.example/new.apk"));
        const auto sent = host->server.requests_to("GET", "/version.json");
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(sent[0].header("Accept"), QStringLiteral("application/json"));
        QCOMPARE(sent[0].header("Cache-Control"), QStringLiteral("no-cache"));
        QCOMPARE(sent[0].header("Pragma"), QStringLiteral("no-cache"));
        // The version document is asked for without the player's credentials.
        QVERIFY(!sent[0].has_header("Authorization"));
        // Qt asks for gzip and decodes it.
        QVERIFY(sent[0].header("Accept-Encoding").contains("gzip"));
    }

    void desktop_sends_nothing()
    {
        check->platform = QStringLiteral("Linux");
        LogCapture log;
        // Being on a desktop is not a failure: the result is the plain empty one, and even the
        // settings are left alone.
        QCOMPARE(run(), BackendVersionCheck::empty_result());
        QCOMPARE(settings_fetches, 0);
        QVERIFY(host->server.requests().empty());
        QCOMPARE(log.count("VersionCheck: skipped — platform 'Linux' is not mobile."), 1);
    }

    void skips_data()
    {
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("line");
        QTest::newRow("no settings") << QJsonObject() << "" << "1.2.0" << "VersionCheck: skipped — no app settings available.";
        QTest::newRow("no url") << QJsonObject{{"apkDownloadUrl", "x"}} << "" << "1.2.0"
                                << "VersionCheck: skipped — AppConfiguration has no versionCheckUrl.";
        // The settings column stays empty here, and the text has %1 for the URL: Qt Test calls the
        // data function before init, when this row's host does not exist yet. The test body fills
        // in both.
        QTest::newRow("no version") << QJsonObject() << R"({"version":""})" << "1.2.0"
                                    << "VersionCheck: skipped — version JSON at %1 had no version.";
        QTest::newRow("installed suffix") << QJsonObject() << R"({"version":"9.0"})" << "1.2.0-beta"
                                          << "VersionCheck: skipped — current app version '1.2.0-beta' is not numeric.";
    }
    void skips()
    {
        QFETCH(QJsonObject, settings);
        QFETCH(QString, document);
        QFETCH(QString, installed);
        QFETCH(QString, line);
        if (!document.isEmpty()) {
            settings = {{"versionCheckUrl", host->version_url()}};
            host->server.script("GET", "/version.json", {Answer::text(200, document.toUtf8(), "application/json")});
        }
        // The local variable from QFETCH hides the member of the same name, and the lambda in init
        // reads the member.
        this->settings = settings;
        check->current_version = installed;
        LogCapture log;
        QCOMPARE(run(), BackendVersionCheck::empty_result());
        QCOMPARE(log.count(line.contains("%1") ? line.arg(host->version_url()) : line), 1);
    }

    // A server that compresses without being asked (Content-Encoding: gzip whatever
    // Accept-Encoding said): both documents are read.
    void gzip_unasked_is_read()
    {
        // The body is compressed by hand and the header added to match, so the peer sends gzip
        // whatever the request allowed.
        Answer doc = Answer::bytes(200, gzip(R"({"version":"1.3"})"));
        doc.headers.append({QByteArray("Content-Encoding"), QByteArray("gzip")});
        Answer manifest = Answer::bytes(200, gzip(R"({"patchVersion":4})"));
        manifest.headers.append({QByteArray("Content-Encoding"), QByteArray("gzip")});
        host->server.script("GET", "/version.json", {doc});
        host->server.script("GET", "/manifest.json", {manifest});
        settings.insert("patchManifestUrl", host->manifest_url());
        const QJsonObject r = run();
        QCOMPARE(r.value("ok").toBool(), true);
        QCOMPARE(r.value("ShouldPrompt").toBool(), true);
        QCOMPARE(r.value("LatestVersion").toString(), QStringLiteral("1.3"));
        QCOMPARE(r.value("PatchManifest").toObject().value("patchVersion").toInt(), 4);
    }

    // Decoding gzip lets a small answer grow: what inflates past the cap is refused.
    void gzip_past_the_cap_fails()
    {
        // A run of one letter deflates to a small fraction of its length, so the body sent stays
        // well below the cap and only the inflated one, over 8 times the cap, goes past it.
        const QByteArray huge = "{\"version\":\"1.3\",\"pad\":\"" + QByteArray(8 * BackendVersionCheck::MAX_BODY_BYTES, 'x') + "\"}";
        Answer doc = Answer::bytes(200, gzip(huge));
        doc.headers.append({QByteArray("Content-Encoding"), QByteArray("gzip")});
        host->server.script("GET", "/version.json", {doc});
        LogCapture log;
        QCOMPARE(run(), BackendVersionCheck::empty_result(false));
        QCOMPARE(log.count(QStringLiteral("VersionCheck: skipped (transport result %1)").arg(int(QNetworkReply::UnknownContentError))), 1);
    }

    // A version document that cannot be read is a failed check: it might hide an update.
    void unreadable_document_fails_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QString>("line");
        const QString not_object = QStringLiteral("VersionCheck: skipped — version JSON at %1 was not a JSON object.");
        QTest::newRow("an array") << QByteArray("[1]") << QByteArray() << not_object;
        QTest::newRow("not JSON") << QByteArray("<html>maintenance</html>") << QByteArray() << not_object;
        // Bodies that cannot be decoded are reported as a transport error, unlike the two rows
        // above, which arrive whole but do not hold a JSON object.
        const QString undecoded = QStringLiteral("VersionCheck: skipped (transport result %1)").arg(int(QNetworkReply::UnknownContentError));
        // The bytes are gzip but labelled br, so they can be read neither as the label says nor as
        // plain JSON.
        QTest::newRow("compressed in a way Qt does not read") << gzip(R"({"version":"1.3"})") << QByteArray("br") << undecoded;
        QTest::newRow("gzip that does not inflate")
            << QByteArray("\x1f\x8b\x08\x00garbage-garbage", 23) << QByteArray("gzip") << undecoded;
    }
    void unreadable_document_fails()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, encoding);
        QFETCH(QString, line);
        Answer doc = Answer::bytes(200, body);
        // Rows without an encoding are sent with no Content-Encoding header, so their bodies are
        // taken as they are.
        if (!encoding.isEmpty())
            doc.headers.append({"Content-Encoding", encoding});
        host->server.script("GET", "/version.json", {doc});
        LogCapture log;
        QCOMPARE(run(), BackendVersionCheck::empty_result(false));
        const QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        // Only the start is compared, which leaves room for further detail after the expected
        // text.
        QVERIFY2(warnings[0].startsWith(line.contains("%1") ? line.arg(host->version_url()) : line), qPrintable(warnings[0]));
    }

    // The manifest's digest is the only check of a pack: neither document comes over
    // plain http from outside loopback unless the build runs in the local tier.
    void http_outside_loopback_is_refused()
    {
        qputenv("TORVA_ENV", "prod");
        // This address is from a block reserved for documentation, so it belongs to no real host.
        settings.insert("versionCheckUrl", QStringLiteral("http://192.0.2.1/version.json"));
        LogCapture log;
        QCOMPARE(run(), BackendVersionCheck::empty_result(false));
        QCOMPARE(log.count("VersionCheck: skipped (refused http://192.0.2.1/version.json: not https)"), 1);

        // Loopback stays open for the developer's own server; the manifest is refused.
        settings.insert("versionCheckUrl", host->version_url());
        settings.insert("patchManifestUrl", QStringLiteral("http://192.0.2.1/manifest.json"));
        host->version_document = QJsonObject{{"version", "1.3"}};
        const QJsonObject r = run();
        qunsetenv("TORVA_ENV");
        // A refused manifest does not undo the version result: 1.3 is above 1.2.0, so the prompt
        // stays and only the manifest is empty.
        QCOMPARE(r.value("ShouldPrompt").toBool(), true);
        QCOMPARE(r.value("PatchManifest").toObject(), QJsonObject());
        QCOMPARE(log.count("VersionCheck: patch manifest fetch skipped (refused http://192.0.2.1/manifest.json: not https)"), 1);
        QCOMPARE(host->server.count("GET", "/manifest.json"), 0);
    }

    void failed_fetches()
    {
        // The version document: "ok" false. The manifest: only an empty manifest.
        host->version_missing = true;
        LogCapture log;
        QCOMPARE(run(), BackendVersionCheck::empty_result(false));
        QCOMPARE(log.count("VersionCheck: skipped (HTTP 404)"), 1);

        // The version document has to be readable again, or the second check would end before it
        // came to the manifest.
        host->version_missing = false;
        host->manifest_missing = true;
        host->version_document = QJsonObject{{"version", "1.3"}};
        settings.insert("patchManifestUrl", host->manifest_url());
        const QJsonObject r = run();
        QVERIFY2(r.value("ShouldPrompt").toBool(), QJsonDocument(r).toJson().constData());
        QCOMPARE(r.value("PatchManifest").toObject(), QJsonObject());
        QCOMPARE(log.count("VersionCheck: patch manifest fetch skipped (HTTP 404)"), 1);
    }

    void server_that_never_answers()
    {
        // The held answer is never released, so the check has to give up by itself. It must do so
        // before the runner in run() stops waiting, or the result would be the "unfinished"
        // object.
        host->server.script("GET", "/version.json", {Answer::hold()});
        LogCapture log;
        const QJsonObject r = run();
        QCOMPARE(r, BackendVersionCheck::empty_result(false));
        QCOMPARE(log.count(QStringLiteral("VersionCheck: skipped (transport result %1)").arg(int(QNetworkReply::TimeoutError))), 1);
    }

    void redirect_to_another_host_is_not_followed()
    {
        // A second host that could answer the request, so that following the redirect would show
        // up in its request list.
        ServiceHostPeer other;
        QVERIFY(other.listen());
        Answer moved = Answer::no_body(302);
        moved.headers.append({"Location", other.version_url().toUtf8()}); // another port: another origin
        host->server.script("GET", "/version.json", {moved});
        QCOMPARE(run().value("ok").toBool(), false);
        QVERIFY(other.server.requests().empty());
    }
};

QTEST_GUILESS_MAIN(TestBackendVersionCheck)
#include "test_backend_version_check.moc"
