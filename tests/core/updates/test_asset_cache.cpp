/*
 * Runs AssetCache against a local TLS server and checks which remote pictures are fetched, how
 * they are verified and stored, and which copy a lookup then gives. ensure_assets takes a list of
 * entries and reports how many were downloaded, skipped or failed; a verified file lands under
 * asset_cache in the data folder, and its digest in index.cfg beside it. init gives each test an
 * empty data folder, a new server and a new cache. Several tests begin with mirror_red, which puts
 * a red picture in place that later steps replace, keep or damage.
 */
#include "core/app_paths.h"
#include "core/asset_resolver.h"
#include "core/config_file.h"
#include "core/updates/asset_cache.h"
#include "support/task_runner.h"
#include "support/log_capture.h"
#include "support/test_loop.h"
#include "update_fixture.h"

#include <QImage>
#include <QTest>
#include <memory>

using namespace UpdateFixture;
using Answer = BackendPeer::Answer;

namespace {
// The packaged picture of this name is green and the fixtures are red and blue, so a pixel tells
// which copy a lookup returned.
const QString RES = QStringLiteral(":/assets/ui/mirror_probe.png");
QVariantMap counts(int downloaded, int skipped, int failed)
{
    return {{"downloaded", downloaded}, {"skipped", skipped}, {"failed", failed}};
}
} // namespace

// The mirror of remote art: what is fetched, what is skipped, what stays where it was,
// and how the lookups fall back.
class TestAssetCache : public QObject
{
    Q_OBJECT
    std::unique_ptr<BackendPeer> peer;
    std::unique_ptr<AssetCache> cache;
    QByteArray red, blue;

    // The cache repeats the resource tree: :/assets/ui/mirror_probe.png is stored as
    // asset_cache/assets/ui/mirror_probe.png.
    QString mirror() const { return AppPaths::data_file(QStringLiteral("asset_cache/assets/ui/mirror_probe.png")); }

    // path is where the peer serves the file and res the name the app looks up; the two need not
    // match. The digest is given in capitals while the tests compare the index with sha as it
    // stands, so letter case must not matter.
    QVariantMap entry(const QByteArray &bytes, const QString &path = QStringLiteral("/a.png"), const QString &res = RES)
    {
        return {{"resPath", res}, {"url", peer->base_url() + path}, {"sha256", sha(bytes).toUpper()},
                {"sizeBytes", bytes.size()}};
    }

    void restart()
    {
        // The old cache must be gone before the new one is built, so that what the new one knows
        // comes from disk.
        cache.reset();
        cache = std::make_unique<AssetCache>();
        cache->start();
    }

    // The red picture mirrored and indexed.
    void mirror_red()
    {
        serve(*peer, "/a.png", red);
        const auto r = TaskRunner::run(cache->ensure_assets({entry(red)}));
        QVERIFY(r);
        QCOMPARE(*r, counts(1, 0, 0));
        QCOMPARE(read(mirror()), red);
        // Later request counts then leave this first download out.
        peer->clear_requests();
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        TestTls::trust();
        red = read(QStringLiteral(":/fixtures/red.png"));
        blue = read(QStringLiteral(":/fixtures/blue.png"));
        // Two empty arrays compare as equal, so without the fixtures later checks could pass for
        // nothing.
        QVERIFY(!red.isEmpty() && !blue.isEmpty());
    }

    void init()
    {
        clear_data_dir();
        AssetResolver::reset();
        // The peer comes before the cache, and it must be listening before entry can build a URL
        // from its address.
        peer = std::make_unique<BackendPeer>();
        QVERIFY(peer->listen_tls());
        restart();
    }

    void cleanup()
    {
        // The cache goes first, so it cannot outlive a server it may still be talking to.
        cache.reset();
        peer.reset();
        AssetResolver::reset();
    }

    void fetches_indexes_and_skips()
    {
        // Opened before mirror_red, or the line about the cached file would be missed.
        LogCapture log;
        mirror_red();
        QCOMPARE(log.count(QStringLiteral("[I] [AssetCache] cached ") + RES), 1);
        ConfigFile index;
        QCOMPARE(index.load(AppPaths::data_file(QStringLiteral("asset_cache/index.cfg"))), ConfigFile::OK);
        QCOMPARE(index.get_value("assets", RES).toString(), sha(red));
        QVERIFY(cache->is_cached(RES));

        // A digest match with the file present: nothing asked. Also after a restart.
        restart();
        auto r = TaskRunner::run(cache->ensure_assets({entry(red)}));
        QCOMPARE(*r, counts(0, 1, 0));
        QCOMPARE(peer->count("GET", "/a.png"), 0);

        // The file went: fetched again.
        QFile::remove(mirror());
        // The index still holds the matching digest, so this download shows that a digest match
        // alone is not enough to skip.
        r = TaskRunner::run(cache->ensure_assets({entry(red)}));
        QCOMPARE(*r, counts(1, 0, 0));
        QCOMPARE(read(mirror()), red);
    }

    void changed_digest_keeps_the_old_file_until_verified()
    {
        mirror_red();
        // Holding the answer stops the run in mid-download, which gives the test time to look at
        // the old file.
        peer->route("GET", "/b.png", [](auto &) { return Answer::hold(); });
        // Unlike run, start does not wait for the result, so the test can act while the download
        // is pending.
        auto run = TaskRunner::start(cache->ensure_assets({entry(blue, "/b.png")}));
        QVERIFY(TestLoop::wait_for([&] { return peer->held_count() == 1; }));
        QCOMPARE(read(mirror()), red);
        QVERIFY(peer->release(peer->held_indices().front(), Answer::bytes(200, blue)));
        QVERIFY(TestLoop::wait_for([&] { return run->has_value(); }));
        // run leads to an optional that stays empty until the task ends, hence the wait above and
        // the two dereferences here.
        QCOMPARE(**run, counts(1, 0, 0));
        QCOMPARE(read(mirror()), blue);
        QCOMPARE(cache->index_digest(RES), sha(blue));
    }

    void failed_fetch_keeps_file_and_digest_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("warning");
        // The first number is Qt's QNetworkReply error: 203 is content not found and 5 a cancelled
        // operation. In the redirect row, 0 with HTTP 302 means that Qt saw no error and the
        // redirect was simply not followed.
        QTest::newRow("404") << "404" << "[AssetCache] download failed (203, HTTP 404): ";
        QTest::newRow("wrong digest") << "digest" << "[AssetCache] sha256 mismatch for ";
        QTest::newRow("wrong size") << "size" << "[AssetCache] size mismatch for ";
        QTest::newRow("cut short") << "cut" << "[AssetCache] download failed (";
        QTest::newRow("stall past 120 s") << "stall" << "[AssetCache] download failed (5, HTTP ";
        QTest::newRow("accepts and never answers") << "hold" << "[AssetCache] download failed (5, HTTP 0): ";
        QTest::newRow("redirect to another host") << "redirect" << "[AssetCache] download failed (0, HTTP 302): ";
        QTest::newRow("far larger than announced") << "large" << "[AssetCache] size mismatch for ";
        QTest::newRow("http") << "http" << "[AssetCache] refusing a URL that is not https: ";
        // The cap (256 KiB here) holds where the entry gives no size.
        QTest::newRow("no size, no length, past the cap") << "endless" << "[AssetCache] larger than the cap of 262144 bytes: ";
        QTest::newRow("no size, a length past the cap") << "announced" << "[AssetCache] larger than the cap of 262144 bytes: ";
        // One byte above 256 * 1024 = 262144. The size named in the entry is enough for a refusal.
        QTest::newRow("a size past the cap") << "oversized" << "[AssetCache] 262145 bytes over the cap of 262144: ";
    }

    void failed_fetch_keeps_file_and_digest()
    {
        QFETCH(QString, how);
        QFETCH(QString, warning);
        mirror_red();
        // Lowered so that the bodies that go past the cap can stay small.
        cache->max_asset_bytes = 256 * 1024;
        QVariantMap e = entry(blue, "/b.png");
        // With sizeBytes present a wrong length is reported as a size mismatch, as in the large
        // row; without it the cap has to stop the download.
        if (how == u"endless" || how == u"announced")
            e.remove("sizeBytes");
        if (how == u"endless")
            peer->route("GET", "/b.png", [this](auto &) { return Answer::endless(200, blue); });
        else if (how == u"announced")
            serve(*peer, "/b.png", blue + QByteArray(int(cache->max_asset_bytes), 'x'));
        else if (how == u"oversized")
            e["sizeBytes"] = cache->max_asset_bytes + 1;
        else if (how == u"404")
            peer->route("GET", "/b.png", [](auto &) { return Answer::no_body(404); });
        else if (how == u"digest")
            serve(*peer, "/b.png", red);
        else if (how == u"size") {
            // The body and its digest are right and only the announced size is one too high, so
            // the size check alone must fail this entry.
            serve(*peer, "/b.png", blue);
            e["sizeBytes"] = blue.size() + 1;
        } else if (how == u"cut")
            peer->route("GET", "/b.png", [this](auto &) { return Answer::cut_short(200, blue); });
        else if (how == u"stall")
            peer->route("GET", "/b.png", [this](auto &) { return Answer::stall_midway(200, blue); });
        else if (how == u"hold")
            peer->route("GET", "/b.png", [](auto &) { return Answer::hold(); });
        else if (how == u"redirect")
            peer->route("GET", "/b.png", [](auto &) {
                Answer a = Answer::no_body(302);
                a.headers.append(qMakePair(QByteArray("Location"), QByteArray("https://127.0.0.2:1/b.png")));
                return a;
            });
        else if (how == u"large")
            serve(*peer, "/b.png", blue + QByteArray(8 << 20, 'x'));
        else if (how == u"http")
            e["url"] = e["url"].toString().replace(QStringLiteral("https:"), QStringLiteral("http:"));
        LogCapture log;
        const auto r = TaskRunner::run(cache->ensure_assets({e}), 200.0, 1.0);
        QVERIFY(r);
        QCOMPARE(*r, counts(0, 0, 1));
        QVERIFY2(!log.matching(warning).isEmpty(), qPrintable(log.texts(QtWarningMsg).join('\n')));
        // The red file and its digest must both survive, so that index and file still match, and
        // no partial .tmp file may be left beside them.
        QCOMPARE(read(mirror()), red);
        QCOMPARE(cache->index_digest(RES), sha(red));
        QVERIFY(!QFileInfo::exists(mirror() + ".tmp"));
        // Two rows must be refused on the entry alone, before a request is sent; the others must
        // reach the peer, or their failure would prove nothing about its answer.
        QCOMPARE(peer->count("GET", "/b.png") > 0, how != u"http" && how != u"oversized");
    }

    void entries_counted_nowhere_data()
    {
        QTest::addColumn<QVariant>("item");
        // Builds an otherwise complete entry and changes one key. An invalid QVariant, as made by
        // {}, removes the key; another value replaces it, so url set to 5 is present but not text.
        const auto with = [](const char *key, const QVariant &v) {
            QVariantMap e{{"resPath", RES}, {"url", "https://127.0.0.1:1/a.png"}, {"sha256", "ab"}};
            if (v.isValid())
                e[key] = v;
            else
                e.remove(key);
            return QVariant(e);
        };
        QTest::newRow("no url") << with("url", {});
        QTest::newRow("no sha256") << with("sha256", {});
        QTest::newRow("no resPath") << with("resPath", {});
        QTest::newRow("not a record") << QVariant(QStringLiteral("x"));
        QTest::newRow("url not text") << with("url", 5);
        // These names have a wrong root, a step of one or two dots, a doubled slash, a backslash,
        // a percent-encoded climb, no file name or a drive letter. Each must be turned down before
        // it can become a path on disk.
        for (const char *bad : {"assets/ui/x.png", "res://assets/ui/x.png", ":/assets/../../x.png", ":/../x.png",
                                "://etc/x.png", ":/assets\\..\\x.png", ":/assets/./x.png", ":/assets//x.png",
                                ":/assets/%2e%2e/x.png", ":/assets/ui/", ":/other/x.png", "qrc:/assets/ui/../../../x.png",
                                ":/C:/x.png"})
            QTest::newRow(bad) << with("resPath", QString::fromLatin1(bad));
    }

    void entries_counted_nowhere()
    {
        QFETCH(QVariant, item);
        const auto r = TaskRunner::run(cache->ensure_assets({item}));
        QVERIFY(r);
        // Such entries are passed over and not counted as failed: all three counts stay 0.
        QCOMPARE(*r, counts(0, 0, 0));
        QVERIFY(peer->requests().empty());
    }

    void lookups_fall_back()
    {
        // Nothing mirrored: the packaged picture (green).
        QCOMPARE(cache->resolve_texture(RES).pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(AssetResolver::resolve(RES), RES);
        mirror_red();
        QCOMPARE(cache->resolve_texture(RES).pixelColor(0, 0), QColor(Qt::red));
        // The name is unchanged but now leads to a file on disk, so a caller need not know which
        // copy it gets.
        QCOMPARE(AssetResolver::resolve(RES), mirror());

        // An unreadable mirrored picture falls back to the packaged one.
        write(mirror(), "not a picture");
        LogCapture log;
        QCOMPARE(cache->resolve_texture(RES).pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(log.count(QStringLiteral("[AssetCache] cached image unreadable, falling back: ") + RES), 1);
        // The resolver follows suit and gives the packaged name again, so it no longer leads to
        // the damaged file.
        QCOMPARE(AssetResolver::resolve(RES), RES);
        // With neither a mirrored nor a packaged picture, the result is a null image.
        QVERIFY(cache->resolve_texture(QStringLiteral(":/assets/ui/none.png")).isNull());

        // Video: the mirrored file, else the packaged one, else nothing.
        const QString video = QStringLiteral(":/assets/video/intro.ogv");
        QCOMPARE(cache->resolve_video(video), QUrl());
        // Written straight to disk, without ensure_assets or the index: for this lookup the
        // presence of the file is enough, and its content is not examined.
        write(AppPaths::data_file(QStringLiteral("asset_cache/assets/video/intro.ogv")), "ogg");
        QCOMPARE(cache->resolve_video(video),
                 QUrl::fromLocalFile(AppPaths::data_file(QStringLiteral("asset_cache/assets/video/intro.ogv"))));
        QCOMPARE(AssetResolver::resolve(video), AppPaths::data_file(QStringLiteral("asset_cache/assets/video/intro.ogv")));

        // The mirror serves pictures and video only.
        write(AppPaths::data_file(QStringLiteral("asset_cache/assets/data/x.json")), "{}");
        write(AppPaths::data_file(QStringLiteral("asset_cache/assets/ui/PatchProbe.qml")), "Item {}");
        // Both files lie in the mirror, yet the packaged paths come back: data and QML are not
        // replaced from there.
        QCOMPARE(AssetResolver::resolve(QStringLiteral("assets/data/x.json")), QStringLiteral(":/assets/data/x.json"));
        QCOMPARE(AssetResolver::resolve(QStringLiteral("assets/ui/PatchProbe.qml")),
                 QStringLiteral(":/assets/ui/PatchProbe.qml"));
    }

    // A path that climbs with ".." reaches no file, though one lies where it leads
    // (beside the cache folder, in the app's data).
    void lookups_stay_inside_the_cache_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *path : {"assets/../../outside.png", ":/assets/../../outside.png", "qrc:/assets/../../outside.png",
                                 "assets/ui/../../../outside.png", "scenes/../../outside.png", "../outside.png"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void lookups_stay_inside_the_cache()
    {
        QFETCH(QString, path);
        // The cache folder lies directly in the data folder, so two steps up from
        // asset_cache/assets lead to this file.
        const QString outside = AppPaths::data_file(QStringLiteral("outside.png"));
        write(outside, red);
        // Proves that the climbing path does open a picture when joined by hand; otherwise the
        // refusals below could pass just because the path led nowhere.
        QVERIFY(QImage(QDir(cache->cache_dir()).filePath(QStringLiteral("assets/../../outside.png"))).size().isValid());
        LogCapture log;
        QCOMPARE(AssetResolver::resolve(path), QString());
        // A refused qrc URL becomes empty, while the forms without that scheme are given back as
        // they came.
        QCOMPARE(AssetResolver::resolve_url(QUrl(path)), path.startsWith(u"qrc:") ? QUrl() : QUrl(path));
        QVERIFY(!AssetResolver::exists(path));
        QCOMPARE(AssetResolver::logical(path), QString());
        // A lower bound and not an exact number, because more than one of the lookups above
        // reports its refusal.
        QVERIFY(log.count(QStringLiteral("AssetResolver: refused %1: it climbs out with \"..\"").arg(path)) >= 2);
        // A layer's own check: nothing outside its folder.
        QCOMPARE(AssetResolver::file_in(cache->cache_dir(), QStringLiteral("assets/../../outside.png")), QString());
        // Nothing was written under this name, so file_in judges where a path leads and not
        // whether a file is there.
        QCOMPARE(AssetResolver::file_in(cache->cache_dir(), QStringLiteral("assets/x.png")),
                 QDir(cache->cache_dir()).filePath(QStringLiteral("assets/x.png")));
    }

    // A run that arrives during another waits for it: one download at a time.
    void runs_wait_for_each_other()
    {
        peer->route("GET", "/a.png", [](auto &) { return Answer::hold(); });
        serve(*peer, "/b.png", blue);
        const QString other = QStringLiteral(":/assets/ui/other.png");
        auto first = TaskRunner::start(cache->ensure_assets({entry(red)}));
        // Has its own resource name and URL, so nothing but the first run can be what keeps it
        // waiting.
        auto second = TaskRunner::start(cache->ensure_assets({entry(blue, "/b.png", other)}));
        QVERIFY(TestLoop::wait_for([&] { return peer->held_count() == 1; }));
        // Gives a request for /b.png time to arrive if one had been sent too early, so that the
        // count of 0 below means something.
        TestLoop::let_io_through(50);
        QCOMPARE(peer->count("GET", "/b.png"), 0);
        QVERIFY(!second->has_value());
        QVERIFY(peer->release(peer->held_indices().front(), Answer::bytes(200, red)));
        QVERIFY(TestLoop::wait_for([&] { return second->has_value(); }));
        QCOMPARE(**first, counts(1, 0, 0));
        QCOMPARE(**second, counts(1, 0, 0));
        // A higher index stands for a later request, which confirms the order after both runs have
        // ended.
        QVERIFY(peer->requests_to("GET", "/b.png").front().index > peer->requests_to("GET", "/a.png").front().index);
    }
};

QTEST_GUILESS_MAIN(TestAssetCache)
#include "test_asset_cache.moc"
