/*
 * Drives PatchManager through simulated app launches and complete downloads, and judges it by the
 * files in the data directory, the log lines and the colour of one probe picture. Before each test
 * the data directory is emptied and a new TLS peer listens; files written before restart() are
 * what that launch finds. A finished download puts its pack at active() and its record at state(),
 * but the running manager keeps what it mounted, so a second restart() is needed to see the new
 * pack. Green is the packaged picture, red comes from pack_a and blue from pack_b.
 */
#include "core/app_paths.h"
#include "core/asset_resolver.h"
#include "core/config_file.h"
#include "core/updates/patch_manager.h"
#include "core/updates/patch_manifest.h"
#include "support/task_runner.h"
#include "support/log_capture.h"
#include "support/test_loop.h"
#include "update_fixture.h"

#include <QImage>
#include <QJsonDocument>
#include <QTest>
#include <memory>

using namespace UpdateFixture;
using Answer = BackendPeer::Answer;

namespace {
// The tables and expected log lines spell out 1.2.0 themselves, so a change here has to be carried
// into them.
const QString VERSION = QStringLiteral("1.2.0");
QColor picture_colour(const QString &path)
{
    // The path is resolved on each call, so the result shows what is mounted at that moment. A
    // picture that fails to load gives an invalid colour, which equals none of the expected ones.
    const QImage image(AssetResolver::resolve(path));
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}
} // namespace

// Patch packs: the start-up mount, eligibility, and download, verify and promote
// against an HTTPS peer on loopback.
class TestPatchManager : public QObject
{
    Q_OBJECT
    std::unique_ptr<BackendPeer> peer;
    // Declared after peer and so destroyed before it, the same order that cleanup() follows.
    std::unique_ptr<PatchManager> pm;

    QString active() const { return AppPaths::data_file(QStringLiteral("patches/active.rcc")); }
    QString staging() const { return AppPaths::data_file(QStringLiteral("patches/staging.rcc")); }
    // write_state() in the fixture spells the same file name, so the two have to change together.
    QString state() const { return AppPaths::data_file(QStringLiteral("patch_state.cfg")); }

    void restart(const QString &version = VERSION)
    {
        // Without this reset the new manager would be built while the old one was still alive,
        // because the assignment below destroys the old object only after make_unique has
        // returned.
        pm.reset();
        pm = std::make_unique<PatchManager>(nullptr, version);
        pm->start();
    }

    // Describes the given bytes truthfully; tests then spoil single fields of the map. The digest
    // is put in upper case while the state file holds lower case, so a successful download also
    // shows that the case of the hex digits does not matter.
    QVariantMap manifest(const QByteArray &bytes, int version, const QString &path = QStringLiteral("/p.rcc"))
    {
        return {{"targetApkVersion", VERSION},
                {"patchVersion", version},
                {"pckUrl", peer->base_url() + path},
                {"sha256", sha(bytes).toUpper()},
                {"sizeBytes", bytes.size()}};
    }

    // The active pack A, mounted as patch 3.
    void mount_a()
    {
        // Pack, state and digest have to be in place before restart(), since mounting happens at
        // start-up. Patch 3 is the number later tests measure against: 4 is newer, 3 is not.
        write(active(), pack("pack_a"));
        write_state(VERSION, 3, sha(pack("pack_a")));
        restart();
        QVERIFY(pm->mounted());
        QCOMPARE(pm->applied_patch_version(), 3);
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        TestTls::trust();
    }

    void init()
    {
        clear_data_dir();
        // The resolver is reached without an instance, so its state would otherwise carry over
        // from one test or data row to the next.
        AssetResolver::reset();
        peer = std::make_unique<BackendPeer>();
        QVERIFY(peer->listen_tls());
    }

    void cleanup()
    {
        // The manager goes first, while the peer it may still be talking to exists.
        pm.reset();
        peer.reset();
        AssetResolver::reset();
    }

    void start_up_data()
    {
        // One column, kept, answers for both the mount and the pack file: a pack that is not
        // mounted at start-up is also deleted. The "no state" row uses a good pack, so a valid
        // file alone is not enough; its record must name the installed version.
        QTest::addColumn<QString>("pack");     // "", "a" or "junk"
        QTest::addColumn<QString>("base");     // the state's app version; "" for no state
        QTest::addColumn<int>("applied");
        QTest::addColumn<bool>("kept");
        QTest::newRow("no pack") << "" << "" << 0 << false;
        QTest::newRow("pack and state for this version") << "a" << "1.2.0" << 3 << true;
        QTest::newRow("state for 1.1.0 at 1.2.0") << "a" << "1.1.0" << 0 << false;
        QTest::newRow("no state") << "a" << "" << 0 << false;
        QTest::newRow("pack that will not register") << "junk" << "1.2.0" << 0 << false;
    }

    void start_up()
    {
        // This local hides the fixture function of the same name, which is why the call below is
        // qualified.
        QFETCH(QString, pack);
        QFETCH(QString, base);
        QFETCH(int, applied);
        QFETCH(bool, kept);
        if (pack == u"a")
            write(active(), UpdateFixture::pack("pack_a"));
        else if (pack == u"junk")
            write(active(), QByteArray(4096, 'x'));
        // No digest is passed, so the accepted row also shows that a state without pack_sha256
        // still mounts its pack.
        if (!base.isEmpty())
            write_state(base, 3);
        // The capture has to exist before restart(), because the lines it counts are logged during
        // start-up.
        LogCapture log;
        restart();
        QCOMPARE(pm->applied_patch_version(), applied);
        QCOMPARE(pm->mounted(), kept);
        QCOMPARE(QFileInfo::exists(active()), kept);
        // A rejected pack takes its state file with it, so the following start finds neither.
        QCOMPARE(QFileInfo::exists(state()), kept || (pack.isEmpty() && !base.isEmpty()));
        if (kept) {
            QCOMPARE(log.count(QStringLiteral("[I] [PatchManager] applied OTA patch p3 (for APK 1.2.0).")), 1);
            QCOMPARE(picture_colour(QStringLiteral("assets/ui/patch_probe.png")), QColor(Qt::red));
        } else {
            // The packaged picture.
            QCOMPARE(picture_colour(QStringLiteral("assets/ui/patch_probe.png")), QColor(Qt::green));
        }
        // The other rejected rows are checked by their files and picture alone; this one must also
        // log both versions, exactly once.
        if (base == u"1.1.0")
            QCOMPARE(log.count(QStringLiteral("[I] [PatchManager] active pack was built for APK 1.1.0 but installed APK "
                                              "is 1.2.0 — discarding stale patch.")),
                     1);
    }

    // A pack replaces data, never code.
    void pack_serves_data_only()
    {
        mount_a();
        QCOMPARE(AssetResolver::resolve(QStringLiteral("assets/ui/patch_probe.png")),
                 QStringLiteral(":/torva_patch/assets/ui/patch_probe.png"));
        QCOMPARE(AssetResolver::resolve_url(QStringLiteral("assets/ui/patch_probe.png")),
                 QUrl(QStringLiteral("qrc:/torva_patch/assets/ui/patch_probe.png")));
        // Paths come in three spellings here, bare, with ":/" and with "qrc:/", and all of them
        // have to reach the same tree under :/torva_patch.
        QCOMPARE(AssetResolver::resolve(QStringLiteral(":/assets/sounds/patch_probe.wav")),
                 QStringLiteral(":/torva_patch/assets/sounds/patch_probe.wav"));
        QFile json(AssetResolver::resolve(QStringLiteral("qrc:/assets/data/patch_probe.json")));
        QVERIFY(json.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(json.readAll())["pack"].toString(), QStringLiteral("a"));
        // The pack's scene is there, and never used.
        QVERIFY(QFileInfo::exists(QStringLiteral(":/torva_patch/assets/ui/PatchProbe.qml")));
        QCOMPARE(AssetResolver::resolve(QStringLiteral("assets/ui/PatchProbe.qml")),
                 QStringLiteral(":/assets/ui/PatchProbe.qml"));
        QCOMPARE(AssetResolver::resolve_url(QUrl(QStringLiteral("qrc:/assets/ui/PatchProbe.qml"))),
                 QUrl(QStringLiteral("qrc:/assets/ui/PatchProbe.qml")));
        // Only a path is passed, so these files need not exist. The name qmldir has no suffix, so
        // a rule that looked at suffixes alone would let it through. The second argument prints
        // the path that failed.
        for (const char *code : {"assets/ui/x.js", "assets/ui/qmldir", "assets/fx/x.frag.qsb", "assets/ui/X.mjs"})
            QVERIFY2(!AssetResolver::pack_may_serve(QLatin1String(code)), code);
    }

    void eligibility_data()
    {
        // Rows are judged with app version 1.2.0 and patch 3 mounted. The target must equal the
        // version as text, so "1.2" fails, and the patch number must be above 3.
        QTest::addColumn<QVariantMap>("manifest");
        QTest::addColumn<bool>("eligible");
        QTest::newRow("1.2 against 1.2.0") << QVariantMap{{"targetApkVersion", "1.2"}, {"patchVersion", 9}} << false;
        QTest::newRow("equal patchVersion") << QVariantMap{{"targetApkVersion", "1.2.0"}, {"patchVersion", 3}} << false;
        QTest::newRow("higher patchVersion") << QVariantMap{{"targetApkVersion", "1.2.0"}, {"patchVersion", 4}} << true;
        // 4.7 is cut to 4, which is still above 3.
        QTest::newRow("fraction truncated") << QVariantMap{{"targetApkVersion", "1.2.0"}, {"patchVersion", 4.7}} << true;
        QTest::newRow("no patchVersion") << QVariantMap{{"targetApkVersion", "1.2.0"}} << false;
        QTest::newRow("empty manifest") << QVariantMap{} << false;
        // Read as a number, "9" would beat 3; the row fails because text is not accepted for a
        // number.
        QTest::newRow("text patchVersion") << QVariantMap{{"targetApkVersion", "1.2.0"}, {"patchVersion", "9"}} << false;
        QTest::newRow("number as targetApkVersion") << QVariantMap{{"targetApkVersion", 1.2}, {"patchVersion", 9}}
                                                    << false;
    }

    void eligibility()
    {
        QFETCH(QVariantMap, manifest);
        QFETCH(bool, eligible);
        mount_a();
        QCOMPARE(pm->is_patch_eligible(manifest), eligible);
    }

    // Wrong types read as the defaults, from JSON as the version check parses it.
    void wrong_types_read_as_defaults()
    {
        // The values are chosen so that a lenient conversion would succeed: "7" and "12" convert
        // to integers and 120 to text. Getting the defaults proves that the type is checked first.
        const QVariantMap m = QJsonDocument::fromJson(R"({"targetApkVersion": 120, "patchVersion": "7",
            "pckUrl": ["x"], "sha256": 5, "sizeBytes": "12", "assets": {"resPath": "x"}})")
                                  .object()
                                  .toVariantMap();
        const PatchManifest p = PatchManifest::from(m);
        QCOMPARE(p.targetApkVersion, QString());
        QCOMPARE(p.patchVersion, 0);
        QCOMPARE(p.pckUrl, QString());
        QCOMPARE(p.sha256, QString());
        QCOMPARE(p.sizeBytes, 0);
        QVERIFY(p.assets.isEmpty());
        restart();
        QVERIFY(!pm->is_patch_eligible(m));
        // The download repeats the eligibility check itself, so a caller that skips
        // is_patch_eligible() is still refused. The error names the installed version, not the one
        // in the manifest.
        const auto r = TaskRunner::run(pm->download_and_stage(m));
        QVERIFY(r);
        QCOMPARE(r->value("error").toString(), QStringLiteral("patch not eligible for APK 1.2.0"));
    }

    void stage_then_next_start_mounts_data()
    {
        QTest::addColumn<bool>("with_size");
        QTest::newRow("size and upper-case digest") << true;
        // A size of 0 counts as unknown, which leaves the digest to decide.
        QTest::newRow("sizeBytes 0") << false;
    }

    void stage_then_next_start_mounts()
    {
        QFETCH(bool, with_size);
        mount_a();
        const QByteArray b = pack("pack_b");
        serve(*peer, QStringLiteral("/p.rcc"), b);
        QVariantMap m = manifest(b, 4);
        if (!with_size)
            m["sizeBytes"] = 0;
        LogCapture log;
        const auto r = TaskRunner::run(pm->download_and_stage(m));
        QVERIFY(r);
        QCOMPARE(*r, (QVariantMap{{"ok", true}, {"error", ""}, {"patch_version", 4}, {"applies_next_launch", true}}));
        QCOMPARE(log.count(QStringLiteral("[I] [PatchManager] staged OTA patch p4 (APK 1.2.0) — applies next launch.")), 1);
        // The pack file is already replaced although pack_a is still the mounted one; the red
        // picture checked further down shows that.
        QCOMPARE(read(active()), b);
        QVERIFY(!QFileInfo::exists(staging()));
        ConfigFile s;
        QCOMPARE(s.load(state()), ConfigFile::OK);
        QCOMPARE(s.get_value("patch", "base_apk_version").toString(), VERSION);
        QCOMPARE(s.get_value("patch", "applied_patch_version").toInt(), 4);
        // Lower case is stored, whatever case the manifest used.
        QCOMPARE(s.get_value("patch", "pack_sha256").toString(), sha(b));
        // This run keeps what it mounted; the same manifest stays eligible.
        QCOMPARE(pm->applied_patch_version(), 3);
        QVERIFY(pm->is_patch_eligible(m));
        QCOMPARE(picture_colour(QStringLiteral("assets/ui/patch_probe.png")), QColor(Qt::red));
        // Asking for no content encoding keeps the received bytes the same ones that sizeBytes and
        // sha256 describe.
        QCOMPARE(peer->requests_to("GET", "/p.rcc").front().header("accept-encoding"), QStringLiteral("identity"));

        restart();
        QCOMPARE(pm->applied_patch_version(), 4);
        QCOMPARE(picture_colour(QStringLiteral("assets/ui/patch_probe.png")), QColor(Qt::blue));
        // The applied number moved from 3 to 4 at the restart, so a manifest for 4 is no longer
        // newer.
        QVERIFY(!pm->is_patch_eligible(m));
    }

    void failures_leave_pack_and_state_data()
    {
        QTest::addColumn<QString>("how");
        // Prefixes are used because some errors end in values that depend on the run, such as the
        // digest that was computed.
        QTest::addColumn<QString>("reason"); // a prefix of the error
        QTest::addColumn<bool>("asks_peer");
        QTest::newRow("404") << "404" << "download HTTP 404" << true;
        QTest::newRow("body cut short") << "cut" << "download transport error " << true;
        // One byte is exchanged and the length stays the same, so the size check passes and only
        // the digest can catch it.
        QTest::newRow("wrong digest") << "digest" << "sha256 mismatch: got " << true;
        QTest::newRow("stall past 300 s") << "stall" << "download transport error 5" << true;
        QTest::newRow("accepts and never answers") << "hold" << "download transport error 5" << true;
        // The body is the pack plus 1 MiB, which passes the cap too, yet the error is a size
        // mismatch because the manifest gave a size to compare with.
        QTest::newRow("far larger than announced") << "large" << "size mismatch: got " << true;
        // The 302 is reported as a failed download and not followed.
        QTest::newRow("redirect to another host") << "redirect" << "download HTTP 302" << true;
        // For this row and the next the key is itself the new scheme: it replaces "https:" in
        // pckUrl, and the error ends with it minus the colon.
        QTest::newRow("http") << "http:" << "refused pckUrl that is not https: http" << false;
        QTest::newRow("file") << "file:" << "refused pckUrl that is not https: file" << false;
        QTest::newRow("no digest") << "nodigest" << "manifest missing pckUrl or sha256" << false;
        // The cap (256 KiB here) holds where the manifest gives no size.
        QTest::newRow("no size, no length, past the cap") << "endless" << "pack larger than the cap of 262144 bytes" << true;
        QTest::newRow("no size, a length past the cap") << "announced" << "pack larger than the cap of 262144 bytes" << true;
        // 262144 + 1 is one byte too many, and the announced size alone is enough to refuse it
        // before any request.
        QTest::newRow("a size past the cap") << "oversized" << "pack of 262145 bytes is over the cap of 262144" << false;
    }

    void failures_leave_pack_and_state()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        QFETCH(bool, asks_peer);
        mount_a();
        // Set after mount_a(), since restart() builds a new manager and would lose it. The lower
        // cap lets small bodies exceed it, but pack_b has to fit below it, or the other rows would
        // be refused for size before reaching their own failure.
        pm->max_pack_bytes = 256 * 1024;
        // Taken as raw bytes, so even a rewrite of the state with different formatting would be
        // noticed.
        const QByteArray state_before = read(state());
        const QByteArray b = pack("pack_b");
        QVariantMap m = manifest(b, 4);
        const QString path = QStringLiteral("/p.rcc");
        // Without the key there is no announced size, and the cap is the only limit on the body.
        if (how == u"endless" || how == u"announced")
            m.remove("sizeBytes");
        if (how == u"endless")
            peer->route("GET", path, [b](auto &) { return Answer::endless(200, b); });
        else if (how == u"announced")
            serve(*peer, path, b + QByteArray(int(pm->max_pack_bytes), 'x'));
        else if (how == u"oversized")
            m["sizeBytes"] = pm->max_pack_bytes + 1;
        // The keys handled above match no branch here, so each row gets exactly one kind of
        // failure.
        if (how == u"404")
            peer->route("GET", path, [](auto &) { return Answer::no_body(404); });
        else if (how == u"cut")
            peer->route("GET", path, [b](auto &) { return Answer::cut_short(200, b); });
        else if (how == u"digest")
            serve(*peer, path, QByteArray(b).replace(0, 1, "Z"));
        else if (how == u"stall")
            peer->route("GET", path, [b](auto &) { return Answer::stall_midway(200, b); });
        else if (how == u"hold")
            peer->route("GET", path, [](auto &) { return Answer::hold(); });
        else if (how == u"large")
            serve(*peer, path, b + QByteArray(1 << 20, 'x'));
        else if (how == u"redirect")
            peer->route("GET", path, [](auto &) {
                Answer a = Answer::no_body(302);
                a.headers.append(qMakePair(QByteArray("Location"), QByteArray("https://127.0.0.2:1/p.rcc")));
                return a;
            });
        else if (how.endsWith(u':'))
            m["pckUrl"] = QString(m["pckUrl"].toString()).replace(QStringLiteral("https:"), how);
        else if (how == u"nodigest")
            m.remove("sha256");
        LogCapture log;
        // The larger limit leaves room for the 300 s stall to end by the manager giving up, not by
        // the runner.
        const auto r = TaskRunner::run(pm->download_and_stage(m), 400.0, 1.0);
        QVERIFY(r);
        QVERIFY2(r->value("error").toString().startsWith(reason), qPrintable(r->value("error").toString()));
        QCOMPARE(r->value("ok").toBool(), false);
        // The manifest offers 4, but a failure reports 0 so that it cannot be taken for a staged
        // patch.
        QCOMPARE(r->value("patch_version").toInt(), 0);
        QCOMPARE(r->value("applies_next_launch").toBool(), false);
        // A failure is logged twice with the same text: an info line marked FAIL and a warning.
        QCOMPARE(log.count(QStringLiteral("[I] [PatchManager] FAIL: ") + r->value("error").toString()), 1);
        QCOMPARE(log.texts(QtWarningMsg).count(QStringLiteral("[PatchManager] ") + r->value("error").toString()), 1);
        // Where asks_peer is false, not one request may have gone out.
        QCOMPARE(peer->count("GET", path) > 0, asks_peer);
        QCOMPARE(read(active()), pack("pack_a"));
        QCOMPARE(read(state()), state_before);
        QVERIFY(!QFileInfo::exists(staging()));
        // Unchanged bytes are not the whole proof; the old pack must also still mount at the next
        // launch.
        restart();
        QCOMPARE(pm->applied_patch_version(), 3);
    }

    void one_download_at_a_time()
    {
        restart();
        const QByteArray b = pack("pack_b");
        peer->route("GET", "/p.rcc", [](auto &) { return Answer::hold(); });
        const QVariantMap m = manifest(b, 4);
        auto first = TaskRunner::start(pm->download_and_stage(m));
        // Only when the peer holds the request is the first download certain to be under way.
        QVERIFY(TestLoop::wait_for([&] { return peer->held_count() == 1; }));
        // A marker in the staging file: if the second call truncated or removed it before being
        // refused, the comparison below would fail.
        write(staging(), "partial");
        // With no time allowed, the refusal has to come at once and not after waiting for the
        // first download.
        const auto second = TaskRunner::run(pm->download_and_stage(m), 0.0);
        QVERIFY(second);
        QCOMPARE(second->value("error").toString(), QStringLiteral("download already in progress"));
        QCOMPARE(read(staging()), QByteArray("partial"));
        QCOMPARE(peer->count("GET", "/p.rcc"), 1);
        QVERIFY(peer->release(peer->held_indices().front(), Answer::bytes(200, b)));
        QVERIFY(TestLoop::wait_for([&] { return first->has_value(); }));
        QVERIFY((*first)->value("ok").toBool());
        // Free again once the first is promoted.
        peer->route("GET", "/p.rcc", [b](auto &) { return Answer::bytes(200, b); });
        // The same manifest is accepted again because nothing has been restarted, so the applied
        // number is still below 4.
        const auto third = TaskRunner::run(pm->download_and_stage(m));
        QVERIFY(third && third->value("ok").toBool());
    }

    // Where a stop leaves the files, and what the next start makes of it.
    void stop_during_promotion_data()
    {
        QTest::addColumn<QString>("staged");      // the staging file: "b", "junk" or ""
        QTest::addColumn<int>("state_version");   // the state's patch: 3 (old) or 4 (written for b)
        QTest::addColumn<int>("applied");
        QTest::addColumn<QColor>("picture");
        // The digest in the state decides which file counts. Here it names pack_a, which is
        // active, so the leftover is dropped.
        QTest::newRow("during the download") << "junk" << 3 << 3 << QColor(Qt::red);
        QTest::newRow("verified, state not yet written") << "b" << 3 << 3 << QColor(Qt::red);
        // From the moment the state names pack_b, the new pack has won: active still holds pack_a,
        // and the start finishes the move from staging.
        QTest::newRow("state written, not yet renamed") << "b" << 4 << 4 << QColor(Qt::blue);
        // Neither file matches the recorded digest, so nothing is mounted, not even the intact
        // pack_a, and the packaged picture shows.
        QTest::newRow("state written, staging spoilt") << "junk" << 4 << 0 << QColor(Qt::green);
        QTest::newRow("after the rename") << "" << 4 << 4 << QColor(Qt::blue);
    }

    void stop_during_promotion()
    {
        QFETCH(QString, staged);
        QFETCH(int, state_version);
        QFETCH(int, applied);
        QFETCH(QColor, picture);
        const QByteArray a = pack("pack_a"), b = pack("pack_b");
        // An empty staging column means the rename has happened, so pack_b is already the active
        // file.
        write(active(), staged.isEmpty() ? b : a);
        if (staged == u"b")
            write(staging(), b);
        else if (staged == u"junk")
            write(staging(), QByteArray(100, 'j'));
        // Version and digest always change together: 4 goes with pack_b, 3 with pack_a.
        write_state(VERSION, state_version, sha(state_version == 4 ? b : a));
        restart();
        QCOMPARE(pm->applied_patch_version(), applied);
        QCOMPARE(picture_colour(QStringLiteral("assets/ui/patch_probe.png")), picture);
        // Whether it was promoted or rejected, the staging file is gone after the start.
        QVERIFY(!QFileInfo::exists(staging()));
    }

    void state_save_failure_discards_the_new_pack()
    {
        restart();
        // A directory at that path cannot be opened as a file, so saving fails without any change
        // of permissions. It is created after restart(), which therefore sees an empty data
        // directory.
        QVERIFY(QDir().mkpath(state())); // a folder where the state file goes
        const QByteArray b = pack("pack_b");
        serve(*peer, "/p.rcc", b);
        const auto r = TaskRunner::run(pm->download_and_stage(manifest(b, 4)));
        QVERIFY(r);
        QCOMPARE(r->value("error").toString(), QStringLiteral("state save failed; patch discarded"));
        // A pack without a saved state would not be mounted at the next start, so neither copy may
        // stay behind.
        QVERIFY(!QFileInfo::exists(active()));
        QVERIFY(!QFileInfo::exists(staging()));
    }
};

// No GUI application is created; reading pixels through QImage does not need one.
QTEST_GUILESS_MAIN(TestPatchManager)
#include "test_patch_manager.moc"
