/*
 * Feeds UpdateFlow with check results and follows the outcome through the dialogs, the toasts and
 * the calls recorded by a test platform. A test builds a check map, passes it to route or injects
 * it for check_and_prompt, and presses dialog buttons by name. Packs and APKs come from a local
 * TLS peer, so downloads, failures and stalls go through the real PatchManager and AppUpdater.
 * UpdateFlow is called statically and is not handed these objects, so init must have built them
 * before a test routes anything. The data folder is wiped for each test.
 */
#include "gm_fixture.h"

#include "core/app_paths.h"
#include "core/backend/backend_version_check.h"
#include "core/updates/patch_manager.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "support/window_fixture.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "singletons/app_updater.h"
#include "singletons/update_flow.h"
#include "singletons/update_texts.h"
#include "support/backend_peer.h"
#include "support/test_loop.h"
#include "support/test_tls.h"
#include "support/test_update_platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Makes the linker keep the dialogs' QML module in a static build. Without this reference it could
// be dropped and the QML types would not be found at run time.
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)

using Answer = BackendPeer::Answer;
using System = UpdatePlatform::System;
namespace T = UpdateTexts;

namespace {
// Serves both as the version the patch manager runs as and as the target of the manifest, so a
// manifest fits the app unless a test changes it.
const QString VERSION = QStringLiteral("1.2.0");
// 15 bytes repeated 64 times, 960 in all. The manifest's hash and size are computed from it and so
// stay right if the text changes.
const QByteArray PACK = QByteArray("a pack's bytes ") .repeated(64);
// 12 bytes repeated 512 times give 6144, well under the 64 KiB cap that confirm_full_update sets.
const QByteArray APK = QByteArray("PK\x03\x04 an apk ", 12).repeated(512);
} // namespace

// The update flow on the test platform: which dialog, which toast, which system call.
class TestUpdateFlow : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> ui;
    std::unique_ptr<BackendPeer> peer;
    std::unique_ptr<PatchManager> pm;
    std::unique_ptr<AppUpdater> updater;
    std::unique_ptr<TestUpdatePlatform> os;

    // The overlay's children in stacking order, so last() is the dialog on top.
    QList<QQuickItem *> dialogs() const { return DialogManager::Instance()->Overlay()->childItems(); }
    QString text(QQuickItem *item, const char *part) const
    {
        QQuickItem *p = UiParts::find_item(item, QString::fromLatin1(part));
        // A part that is not there gives a visible marker, so a comparison fails with a telling
        // value and does not pass for an empty text.
        return p ? p->property("text").toString() : QStringLiteral("<missing>");
    }
    // Only the toasts on screen at this moment. One that has already gone is not in the list,
    // which matters when a test steps over a long time.
    QStringList toasts() const
    {
        QStringList out;
        for (QQuickItem *t : DialogManager::Instance()->toast_stack()->toasts())
            out << text(t, "ToastLabel");
        return out;
    }
    // Presses a button of the top dialog and lets its fade and what follows run.
    void press(const char *button)
    {
        // Guards last() against an empty list. QVERIFY leaves only this helper, so the calling
        // test is marked as failed but still runs on.
        QVERIFY(!dialogs().isEmpty());
        ui->click(UiParts::find_item(dialogs().last(), QString::fromLatin1(button)));
        TestLoop::step(0.5, 0.05);
    }
    // Needs the peer to be listening already, since the pack's URL is built from its address.
    QVariantMap manifest(int version = 4) const
    {
        return {{"targetApkVersion", VERSION},
                {"patchVersion", version},
                {"pckUrl", peer->base_url() + "/p.rcc"},
                {"sha256", QString::fromLatin1(QCryptographicHash::hash(PACK, QCryptographicHash::Sha256).toHex())},
                {"sizeBytes", PACK.size()}};
    }
    // Starts from empty_check so that keys not set here keep the flow's own defaults. Tests that
    // offer a patch add PatchManifest themselves.
    QVariantMap check(bool prompt, bool below = false, const QString &apk = {}, const QString &ios = {}) const
    {
        QVariantMap c = UpdateFlow::empty_check();
        c["ShouldPrompt"] = prompt;
        c["BelowMinimum"] = below;
        c["LatestVersion"] = "1.3.0";
        c["CurrentVersion"] = VERSION;
        c["ApkDownloadUrl"] = apk;
        c["IosUpdateUrl"] = ios;
        return c;
    }
    QString apk_path() const { return AppPaths::data_file(QStringLiteral("update/torva-update.apk")); }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        // The peer serves over TLS, so its test certificate must be accepted before a download can
        // succeed.
        TestTls::trust();
    }

    void init()
    {
        // Packs and APKs left by an earlier test would otherwise look like results of this one,
        // for example where a test checks that the active pack does not exist.
        QDir(AppPaths::data_dir()).removeRecursively();
        ui = std::make_unique<WindowFixture>();
        // The dialogs need the window, so it is created just before.
        DialogManager::start(ui->window.data());
        peer = std::make_unique<BackendPeer>();
        QVERIFY(peer->listen_tls());
        peer->route("GET", "/p.rcc", [](auto &) { return Answer::bytes(200, PACK); });
        peer->route("GET", "/app.apk", [](auto &) { return Answer::bytes(200, APK); });
        // Told its version explicitly, so whether a patch is eligible does not depend on the
        // version the test was built with.
        pm = std::make_unique<PatchManager>(nullptr, VERSION);
        pm->start();
        updater = std::make_unique<AppUpdater>();
        os = std::make_unique<TestUpdatePlatform>();
        // An empty function means no injected check, so check_and_prompt asks the game manager.
        UpdateFlow::set_version_check({});
    }

    void cleanup()
    {
        // Clears the injected check, which is static and would reach into the next test.
        UpdateFlow::set_version_check({});
        // Stopped before the window goes, because the dialogs live in it. The peer goes last,
        // after the updater and patch manager that download from it.
        DialogManager::stop();
        ui.reset();
        os.reset();
        updater.reset();
        pm.reset();
        peer.reset();
    }

    void full_update_before_patch_data()
    {
        QTest::addColumn<bool>("below");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // The two versions in the texts, 1.3.0 and 1.2.0, are the LatestVersion and CurrentVersion
        // that check() fills in.
        QTest::newRow("optional") << false << T::OPTIONAL_TITLE
                                  << QStringLiteral("نسخه جدید 1.3.0 موجود است.\nنسخه فعلی شما: 1.2.0\n\n"
                                                    "آیا می‌خواهید برنامه را بروزرسانی کنید؟");
        QTest::newRow("required") << true << T::REQUIRED_TITLE
                                  << QStringLiteral("نسخه جدید 1.3.0 منتشر شده است.\nنسخه فعلی شما: 1.2.0\n\n"
                                                    "برای ادامه لطفاً برنامه را بروزرسانی کنید.");
    }

    void full_update_before_patch()
    {
        QFETCH(bool, below);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QVariantMap c = check(true, below, peer->base_url() + "/app.apk");
        c["PatchManifest"] = manifest();
        // Proves that the patch alone would have been offered. The full update dialog below
        // therefore shows a priority, not a rejected patch.
        QVERIFY(pm->is_patch_eligible(manifest()));
        UpdateFlow::route(c, true);
        QCOMPARE(dialogs().size(), 1);
        QQuickItem *d = dialogs().last();
        QCOMPARE(text(d, "TitleLabel"), title);
        QCOMPARE(text(d, "MessageLabel"), message);
        QCOMPARE(text(d, "LeftButton"), T::LATER);
        QCOMPARE(text(d, "RightButton"), T::UPDATE);
        // Dismissed, also when required: the dialog goes and the app carries on.
        press("LeftButton");
        QVERIFY(dialogs().isEmpty());
        QVERIFY(os->opened.isEmpty());
        QVERIFY(toasts().isEmpty());
    }

    void confirm_full_update_data()
    {
        QTest::addColumn<int>("system");
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<QString>("apk");        // path on the peer, or a whole URL
        QTest::addColumn<QString>("ios");
        QTest::addColumn<QStringList>("opened"); // "APK" stands for the APK URL
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("installs");
        const QStringList apk{"APK"};
        // Android with the plugin would normally download, but with no URL there is nothing to
        // fetch, open or announce.
        QTest::newRow("empty URLs do nothing") << int(System::Android) << true << "" << "" << QStringList() << QStringList() << false;
        QTest::newRow("iOS without IosUpdateUrl") << int(System::Ios) << false << "/app.apk" << "" << apk << QStringList() << false;
        QTest::newRow("iOS with IosUpdateUrl") << int(System::Ios) << false << "/app.apk" << "https://apps.example/torva"
                                               << QStringList{"https://apps.example/torva"} << QStringList() << false;
        QTest::newRow("desktop") << int(System::Other) << false << "/app.apk" << "" << apk << QStringList() << false;
        // Without the installer plugin the APK cannot be installed from the app, so its link is
        // opened and a toast says so.
        QTest::newRow("Android without the plugin") << int(System::Android) << false << "/app.apk" << "" << apk
                                                    << QStringList{T::OPENING_LINK} << false;
        // A failed download falls back to opening the APK's link, after the downloading and the
        // failure toast. The cut, stalled and oversized rows end the same way.
        QTest::newRow("Android, download 404") << int(System::Android) << true << "/missing.apk" << "" << apk
                                               << QStringList{T::DOWNLOADING, T::APK_FAILED} << false;
        QTest::newRow("Android, body cut short") << int(System::Android) << true << "/cut.apk" << "" << apk
                                                 << QStringList{T::DOWNLOADING, T::APK_FAILED} << false;
        QTest::newRow("Android, server stalls past 600 s") << int(System::Android) << true << "/stall.apk" << "" << apk
                                                           << QStringList{T::DOWNLOADING, T::APK_FAILED} << false;
        QTest::newRow("Android, download completes") << int(System::Android) << true << "/app.apk" << "" << QStringList()
                                                     << QStringList{T::DOWNLOADING} << true;
        // The cap (64 KiB here) holds for an answer without a length, and for one whose
        // length is past it; a whole APK without a length under the cap still installs.
        QTest::newRow("Android, no length, ends past the cap") << int(System::Android) << true << "/long.apk" << "" << apk
                                                               << QStringList{T::DOWNLOADING, T::APK_FAILED} << false;
        QTest::newRow("Android, a length past the cap") << int(System::Android) << true << "/big.apk" << "" << apk
                                                        << QStringList{T::DOWNLOADING, T::APK_FAILED} << false;
        QTest::newRow("Android, no length, under the cap") << int(System::Android) << true << "/unsized.apk" << ""
                                                           << QStringList() << QStringList{T::DOWNLOADING} << true;
        // Refused because it is not https. Unlike the other failures the link is not opened
        // either, so only the two toasts appear.
        QTest::newRow("Android, http APK URL") << int(System::Android) << true << "http://127.0.0.1:1/app.apk" << ""
                                               << QStringList() << QStringList{T::DOWNLOADING, T::APK_FAILED} << false;
        QTest::newRow("desktop, javascript: URL") << int(System::Other) << false << "javascript:alert(1)" << ""
                                                  << QStringList() << QStringList() << false;
        // A refused iOS link does not fall back to the APK's URL, although one is given. Compare
        // the row with an empty IosUpdateUrl, which does open it.
        QTest::newRow("iOS, intent: URL") << int(System::Ios) << false << "/app.apk" << "intent://x#Intent;end"
                                          << QStringList() << QStringList() << false;
    }

    void confirm_full_update()
    {
        QFETCH(int, system);
        QFETCH(bool, plugin);
        QFETCH(QString, apk);
        QFETCH(QString, ios);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, toasts);
        QFETCH(bool, installs);
        os->as = System(system);
        os->plugin_present = plugin;
        peer->route("GET", "/cut.apk", [](auto &) { return Answer::cut_short(200, APK); });
        peer->route("GET", "/stall.apk", [](auto &) { return Answer::stall_midway(200, APK); });
        // 65536 bytes. The plain APK of 6144 passes.
        updater->max_apk_bytes = 64 * 1024;
        // 131072 bytes without a stated length, so the excess shows only while the body is being
        // read.
        peer->route("GET", "/long.apk", [](auto &) { return Answer::endless(200, APK, 2 * 64 * 1024); });
        // 12 times 6144 is 73728 bytes, with a length that is already past the cap.
        peer->route("GET", "/big.apk", [](auto &) { return Answer::bytes(200, APK.repeated(12)); });
        peer->route("GET", "/unsized.apk", [](auto &) { return Answer::endless(200, APK, APK.size()); });
        // A path such as "/cut.apk" gets the peer's address in front. A whole URL, or the empty
        // string, is used as it is.
        const QString apk_url = apk.startsWith(u'/') ? peer->base_url() + apk : apk;
        for (QString &o : opened)
            if (o == u"APK")
                o = apk_url;
        // Leaves a file where the download goes, so the checks at the end show it replaced or
        // removed, not merely absent from the start.
        write_old_apk();
        UpdateFlow::route(check(true, false, apk_url, ios));
        press("RightButton");
        // Toasts as they come: stepping past a stall outlives them.
        // Guarded: a new toast may be made where a freed one stood.
        QList<QPointer<QQuickItem>> seen;
        QStringList shown;
        // Records each toast once, by object and not by text, in the order met. A toast that has
        // been freed turns into a null pointer in seen and cannot match a new one at the same
        // address.
        const auto collect = [&] {
            for (QQuickItem *t : DialogManager::Instance()->toast_stack()->toasts())
                if (!seen.contains(t)) {
                    seen << t;
                    shown << text(t, "ToastLabel");
                }
        };
        // The condition also collects, once per one-second step, so toasts that vanish during the
        // wait are still recorded. The 700 seconds leave room for the 600 s stall to run out.
        // Where no download starts, the wait ends at once.
        QVERIFY(TestLoop::step_until([&] { collect(); return !updater->downloading(); }, 700.0, 1.0));
        TestLoop::pump(5);
        // Picks up toasts shown as the download ended, after the last look inside the wait.
        collect();
        QCOMPARE(os->opened, opened);
        QCOMPARE(shown, toasts);
        // The platform must be given the absolute path of the finished file, once, and nothing at
        // all in the rows that do not install.
        QCOMPARE(os->installed, installs ? QStringList{QFileInfo(apk_path()).absoluteFilePath()} : QStringList());
        if (installs) {
            QCOMPARE(os->plugins, QStringList{AppUpdater::ANDROID_PLUGIN});
            QFile f(apk_path());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), APK);
        } else if (plugin && system == int(System::Android) && !apk.isEmpty()) {
            // Also holds for the http row, where the URL is refused: the old file is gone there
            // too.
            QVERIFY(!QFileInfo::exists(apk_path())); // no partial or old APK stays
        }
    }

    void patch_then_restart_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("restart now") << true;
        QTest::newRow("later") << false;
    }

    void patch_then_restart()
    {
        QFETCH(bool, restart);
        // With no full update to prompt for, the flow goes on to the patch.
        QVariantMap c = check(false);
        // Version 7 is the number the dialog's message must show.
        c["PatchManifest"] = manifest(7);
        UpdateFlow::route(c, true);
        QCOMPARE(dialogs().size(), 1);
        QCOMPARE(text(dialogs().last(), "TitleLabel"), T::PATCH_TITLE);
        QCOMPARE(text(dialogs().last(), "MessageLabel"),
                 QStringLiteral("یک بروزرسانی کوچک (نسخه 7) در دسترس است.\nدانلود سریع است و نیازی به نصب مجدد ندارد."));
        press("RightButton");
        // The offer is gone once the press has run, and the next dialog comes only when the pack
        // has been downloaded. The title checked below tells the two apart.
        QVERIFY(TestLoop::wait_for([&] { return dialogs().size() == 1; }));
        QCOMPARE(toasts(), QStringList{T::DOWNLOADING});
        QQuickItem *staged = dialogs().last();
        QCOMPARE(text(staged, "TitleLabel"), T::STAGED_TITLE);
        QCOMPARE(text(staged, "MessageLabel"), T::STAGED_MESSAGE);
        QCOMPARE(text(staged, "RightButton"), T::RESTART);
        press(restart ? "RightButton" : "LeftButton");
        QCOMPARE(os->restarts, restart ? 1 : 0);
        // True for both rows: choosing later skips the restart but keeps the staged pack.
        QVERIFY(QFileInfo::exists(pm->active_path()));
    }

    void patch_failure_toasts()
    {
        QVariantMap c = check(false);
        QVariantMap m = manifest();
        // The right length for a SHA-256 in hex but not the hash of PACK, so the download itself
        // succeeds and the verification fails.
        m["sha256"] = QString(64, u'0');
        c["PatchManifest"] = m;
        UpdateFlow::route(c);
        press("RightButton");
        // The second toast marks the end of the attempt. Only then does it mean something that no
        // dialog came and no pack was left active.
        QVERIFY(TestLoop::wait_for([&] { return toasts().size() == 2; }));
        QCOMPARE(toasts(), (QStringList{T::DOWNLOADING, T::PATCH_FAILED}));
        QVERIFY(dialogs().isEmpty());
        QVERIFY(!QFileInfo::exists(pm->active_path()));
    }

    // The same lack of an update is handled in two ways: passing true after login shows nothing,
    // while passing false, as the settings button does, answers with a toast.
    void nothing_to_offer()
    {
        // Post-login: silent.
        UpdateFlow::route(UpdateFlow::empty_check(), true);
        QVERIFY(toasts().isEmpty());
        QVERIFY(dialogs().isEmpty());
        // The settings button on desktop: the check answers nothing, the app is up to date.
        UpdateFlow::check_and_prompt(false);
        QVERIFY(TestLoop::wait_for([&] { return !toasts().isEmpty(); }));
        QCOMPARE(toasts(), QStringList{T::UP_TO_DATE});
        QVERIFY(dialogs().isEmpty());
    }

    void check_and_prompt_routes_the_check()
    {
        const QVariantMap c = check(true, true, peer->base_url() + "/app.apk");
        // The injected check takes the place of the game manager's. It holds its own copy of the
        // map, so the answer does not depend on the test's locals.
        UpdateFlow::set_version_check([c]() -> QCoro::Task<QVariantMap> { co_return c; });
        UpdateFlow::check_and_prompt(true);
        QVERIFY(TestLoop::wait_for([&] { return dialogs().size() == 1; }));
        QCOMPARE(text(dialogs().last(), "TitleLabel"), T::REQUIRED_TITLE);
    }

    // Without an injected check the game manager's VersionCheck answers: nothing off a
    // phone, the patch it fetched on one.
    void check_and_prompt_asks_the_game_manager_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::newRow("desktop") << "Linux";
        QTest::newRow("phone") << "Android";
    }

    void check_and_prompt_asks_the_game_manager()
    {
        QFETCH(QString, platform);
        // Built here and not in init because only this test needs a running game manager.
        GmFixture f;
        QVERIFY(f.start());
        QJsonObject manifest_json = QJsonObject::fromVariantMap(manifest());
        // The same version as the one running, so no full update is due and the patch is what
        // remains to offer.
        peer->route("GET", "/version.json", [](auto &) { return Answer::json(200, QJsonObject{{"version", "1.2.0"}}); });
        peer->route("GET", "/manifest.json", [manifest_json](auto &) { return Answer::json(200, manifest_json); });
        const QJsonObject settings{{"versionCheckUrl", peer->base_url() + "/version.json"},
                                   {"patchManifestUrl", peer->base_url() + "/manifest.json"}};
        f.gm->VersionCheck->platform = platform;
        f.gm->VersionCheck->current_version = VERSION;
        // Replaces the manager's own settings fetch, so the URLs lead to this test's TLS peer and
        // not to the fixture's backend.
        f.gm->VersionCheck->fetch_app_settings = [settings]() -> QCoro::Task<QJsonObject> { co_return settings; };
        UpdateFlow::check_and_prompt(false);
        // Waits for either outcome, so a wrong one fails in the checks below with its text and not
        // as a timeout.
        QVERIFY(TestLoop::wait_for([&] { return !toasts().isEmpty() || !dialogs().isEmpty(); }));
        if (platform == u"Linux") {
            QCOMPARE(toasts(), QStringList{T::UP_TO_DATE});
            QVERIFY(dialogs().isEmpty());
        } else {
            QVERIFY(toasts().isEmpty());
            QCOMPARE(text(dialogs().last(), "TitleLabel"), T::PATCH_TITLE);
        }
        f.stop();
    }

private:
    void write_old_apk()
    {
        // The folder has to be made first, since init removed the whole data folder.
        QDir().mkpath(QFileInfo(apk_path()).absolutePath());
        QFile f(apk_path());
        f.open(QIODevice::WriteOnly);
        f.write("old apk");
    }
};

// Uses the application class that fits the linked Qt modules, since the dialogs need a window,
// unlike the sign-in tests, which run without a GUI.
QTEST_MAIN(TestUpdateFlow)
#include "test_update_flow.moc"
