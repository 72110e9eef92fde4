/*
 * Tests the login screen through a driven window, with a local HTTP service answering the app's
 * requests. One fixture and one set of step helpers live for the whole run, while the screen is
 * made fresh before each test, so item pointers belong to a single opening of the screen. Tests
 * click or press back, advance time by a known amount, then read properties of the resulting
 * items. Where a state in between matters, an HTTP answer is held open until the test has looked
 * at it. Process-wide hooks and settings changed here are put back in the setup or teardown slots.
 */
#include "account_steps.h"

#include "core/backend/backend_version_check.h"
#include "core/updates/asset_cache.h"
#include "living/cave/b_background.h"
#include "screens/account/auth_panel.h"
#include "shared/ui/navigation/navigation_veil.h"
#include "shared/ui/slider_toggle.h"
#include "shared/ui/ui_motion.h"
#include "support/loopback_http_server.h"
#include "support/test_tls.h"

#include <QTest>

using Answer = local_service::HttpServer::Answer;

// The login screen's shell and the way home: panel changes and their guard, the intro,
// the motion switch, the back key's exit question, the version check behind the veil
// with the art mirror left running, the update prompt after arrival, and the screen
// put back when home cannot open.
class TestAuthShell : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // Keeps a reference to the fixture, so it is built after fx and must be destroyed before it.
    std::unique_ptr<AccountSteps> steps;
    // Counts calls to the quit hook, so a confirmed exit can be observed while the test process
    // keeps running.
    int quits = 0;

    // Looked up on each call instead of being stored, because reopening the login route replaces
    // the screen and its items.
    AuthShell *shell() { return steps->shell(); }
    LoginController *login() { return steps->login(); }

    // A phone's version check: a newer version and a manifest with one picture, both
    // documents served by the local service, the picture by an https host.
    void serve_a_newer_version(const QString &art_url)
    {
        // Stays set after the calling test ends; init() puts the default platform back before the
        // next one.
        fx->gm->VersionCheck->platform = QStringLiteral("Android");
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(fx->service->backend_port());
        // Edits a copy and writes it back whole, so the settings other than these two addresses
        // keep their values.
        QJsonObject settings = fx->service->backend()->config.app_settings;
        settings.insert("versionCheckUrl", base + "/test/version.json");
        settings.insert("patchManifestUrl", base + "/test/manifest.json");
        fx->service->backend()->config.app_settings = settings;
        fx->http().route("GET", "/test/version.json", [](const local_service::HttpServer::Request &) {
            return Answer::json(200, QJsonObject{{"version", "99.0.0"}, {"downloadUrl", "https://example.invalid/app.apk"}});
        });
        const QJsonObject art{{"resPath", ":/assets/ui/nav_probe.png"}, {"url", art_url},
                              {"sha256", QString(64, u'a')}, {"sizeBytes", 4}};
        // The picture entry is captured by value because the handler runs after this function has
        // returned and its locals are gone.
        fx->http().route("GET", "/test/manifest.json", [art](const local_service::HttpServer::Request &) {
            return Answer::json(200, QJsonObject{{"patchVersion", 0}, {"assets", QJsonArray{art}}});
        });
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        steps = std::make_unique<AccountSteps>(*fx);
        // The hook is static and captures this object, so cleanupTestCase() has to clear it.
        AuthPanel::quit_app = [this] { ++quits; };
    }
    // Qt Test runs this before each test function. Reduced motion and the platform are restored
    // before the reset, so the new screen starts from them: the motion test leaves reduced motion
    // on and the update test leaves the platform changed. The one-second step then lets the
    // opening settle.
    void init()
    {
        quits = 0;
        UIMotion::set_reduced_motion(false);
        fx->gm->VersionCheck->platform = BackendVersionCheck::default_platform();
        fx->reset();
        fx->step(1.0);
    }
    void cleanupTestCase()
    {
        // Cleared first, then the helpers go before the fixture they refer to.
        AuthPanel::quit_app = nullptr;
        steps.reset();
        fx.reset();
    }

    void one_panel_at_a_time_with_a_guard()
    {
        QCOMPARE(shell()->active_key(), QStringLiteral("login"));
        QVERIFY(login()->isVisible());
        // Asking for the panel already shown, or for an unknown key, changes nothing. Neither call
        // starts the guard either, since the switch to "register" straight after them is accepted.
        shell()->switch_to(QStringLiteral("login"));
        shell()->switch_to(QStringLiteral("nowhere"));
        QCOMPARE(shell()->active_key(), QStringLiteral("login"));
        shell()->switch_to(QStringLiteral("register"));
        // Within 0.18 s a second change is ignored.
        fx->frames(3);
        shell()->switch_to(QStringLiteral("forgot"));
        QCOMPARE(shell()->active_key(), QStringLiteral("register"));
        // 0.3 s outlasts the 0.18 s guard, so the panels have finished trading visibility and the
        // next switch is accepted. The active key had already changed during the guard.
        fx->step(0.3);
        QVERIFY(steps->registration()->isVisible());
        QVERIFY(!login()->isVisible());
        QVERIFY(steps->registration()->isEnabled());
        shell()->switch_to(QStringLiteral("forgot"));
        fx->step(0.3);
        QCOMPARE(shell()->active_key(), QStringLiteral("forgot"));
        QVERIFY(steps->forgot()->isVisible());
        QVERIFY(!steps->registration()->isVisible());
    }

    void the_back_key_on_the_login_panel_asks_before_quitting()
    {
        fx->back();
        QQuickItem *question = fx->top_dialog();
        QVERIFY(question);
        QCOMPARE(fx->item_in(question, "TitleLabel")->property("text").toString(), QStringLiteral("خروج از بازی"));
        QCOMPARE(fx->item_in(question, "MessageLabel")->property("text").toString(), QStringLiteral("آیا می‌خواهید از بازی خارج شوید؟"));
        QQuickItem *cancel = fx->item_in(question, "LeftButton");
        QQuickItem *confirm = fx->item_in(question, "RightButton");
        QCOMPARE(cancel->property("text").toString(), QStringLiteral("انصراف"));
        QCOMPARE(cancel->property("style").toString(), QStringLiteral("gray"));
        QCOMPARE(confirm->property("text").toString(), QStringLiteral("خروج"));
        QCOMPARE(confirm->property("style").toString(), QStringLiteral("red"));
        fx->click(cancel);
        // Gives the dismissed dialog time to go before its absence is checked.
        fx->step(0.3);
        QCOMPARE(quits, 0);
        QVERIFY(!fx->top_dialog());
        // Pressing back again must raise a new question, so its button is looked up afresh. The
        // counter is not reset in between: cancel leaves 0, confirm makes 1, the close button
        // makes 2.
        fx->back();
        fx->click(fx->item_in(fx->top_dialog(), "RightButton"));
        QCOMPARE(quits, 1);
        // The close button quits at once, without a question.
        fx->step(0.3);
        fx->click(steps->part(login(), "CloseButton"));
        QCOMPARE(quits, 2);
    }

    void the_intro_fades_the_logo_in_only_after_a_return()
    {
        QQuickItem *logo = fx->item("Logo");
        QQuickItem *plate = fx->item("ReduceMotion");
        // This run's first showing was at start: the logo has stood at full opacity.
        QCOMPARE(logo->opacity(), 1.0);
        QCOMPARE(plate->opacity(), 1.0);
        fx->open(routes::LOGIN);
        // Fetched again because the items found earlier belonged to the screen that was just
        // replaced.
        logo = fx->item("Logo");
        plate = fx->item("ReduceMotion");
        // Read with no time step after opening, while the fade has barely begun; 1.5 s later the
        // same items must have reached 1.0.
        QVERIFY(logo->opacity() < 0.5);
        QVERIFY(plate->opacity() < 0.5);
        QVERIFY(fx->item("Footer")->opacity() < 0.5);
        fx->step(1.5);
        QCOMPARE(logo->opacity(), 1.0);
        QCOMPARE(fx->item("Footer")->opacity(), 1.0);
        QCOMPARE(plate->opacity(), 1.0);
    }

    void the_motion_switch_calms_the_backdrop()
    {
        QQuickItem *toggle = fx->item("MotionToggle");
        // The cave is made once the first frame is out.
        QVERIFY(fx->until([&] { return shell()->cave() != nullptr; }));
        auto *cave = qobject_cast<BBackground *>(fx->item("CaveBackground"));
        // The item found by name and the shell's own accessor must be the same object, so the
        // checks below cover the backdrop the shell controls.
        QCOMPARE(cave, shell()->cave());
        QCOMPARE(cave->mode(), QStringLiteral("login"));
        QCOMPARE(cave->calm(), BBackground::CALM_LOGIN);
        QVERIFY(!qobject_cast<SliderToggle *>(toggle)->is_on());
        // One click has to reach three places: the global motion setting, the cave and the shell.
        fx->click(fx->item_in(toggle, "TouchArea"));
        QVERIFY(UIMotion::reduced_motion());
        QVERIFY(cave->reduced());
        QCOMPARE(cave->calm(), BBackground::CALM_REDUCED);
        QVERIFY(shell()->reduced_motion());
        // Reduced from the start: the intro shows everything at once.
        fx->open(routes::LOGIN);
        // No step comes between opening and this check, so even a short fade would fail it.
        QCOMPARE(fx->item("Logo")->opacity(), 1.0);
        QCOMPARE(fx->item("ReduceMotion")->opacity(), 1.0);
        QVERIFY(qobject_cast<SliderToggle *>(fx->item("MotionToggle"))->is_on());
    }

    // Holds the version answer to freeze the sign-in halfway, inspects the screen, then releases
    // the answer and watches the order of arrival and prompt. The picture request is held as well,
    // which shows that reaching home does not depend on the download.
    void home_comes_after_the_check_and_the_prompt_after_home()
    {
        LoopbackHttpServer art_host;
        QVERIFY(art_host.listen_tls());
        TestTls::trust();
        art_host.route("GET", "/art.png", [](const local_service::HttpServer::Request &) { return Answer::hold(); });
        serve_a_newer_version(art_host.base_url() + "/art.png");
        // Scripted before the click, so the version request made during sign-in is the one that
        // stalls.
        fx->http().script("GET", "/test/version.json", {Answer::hold()});

        fx->click(steps->part(login(), "GuestButton"));
        QVERIFY(fx->until([&] { return fx->http().held_count() == 1; }));
        // Behind the veil, on the login screen, with nothing prompted yet.
        QVERIFY(shell());
        auto *veil = qobject_cast<NavigationVeil *>(fx->item("NavigationVeil"));
        QVERIFY(veil);
        QVERIFY(veil->preparing());
        QVERIFY(!fx->top_dialog());
        const auto held = fx->http().requests_to("GET", "/test/version.json").back();
        // The held request gets the answer its normal route would have built: the handler is
        // fetched and called with the recorded request, whose index says which one to release.
        QVERIFY(fx->http().release(held.index, fx->http().handler("GET", "/test/version.json")(held)));

        bool prompted_before_home = false;
        QVERIFY(fx->until([&] {
            // Sampled on each poll of the wait, since a check made only after arrival could not
            // tell whether the dialog had been up earlier.
            if (!steps->at_home() && fx->top_dialog())
                prompted_before_home = true;
            return steps->at_home() && fx->top_dialog();
        }));
        QVERIFY(!prompted_before_home);
        QCOMPARE(fx->item_in(fx->top_dialog(), "TitleLabel")->property("text").toString(), QStringLiteral("بروزرسانی موجود است"));
        // The art is still on its way: home did not wait for it.
        QVERIFY(art_host.held_count() == 1 || fx->until([&] { return art_host.held_count() == 1; }, 2.0));
        QVERIFY(AssetCache::Instance()->running());
        // Closing the host ends the held download; waiting for the mirror to stop keeps it from
        // running on into the next test.
        art_host.close();
        QVERIFY(fx->until([&] { return !AssetCache::Instance()->running(); }, 30.0));
    }

    void nothing_newer_prompts_nothing()
    {
        fx->click(steps->part(login(), "GuestButton"));
        QVERIFY(steps->wait_home());
        // Leaves time for a late prompt or toast to show up before their absence is checked.
        fx->step(0.5);
        QVERIFY(!fx->top_dialog());
        // Silenced: no word that the app is up to date.
        QVERIFY2(!fx->toasts().contains(QStringLiteral("برنامه به‌روز است")), qPrintable(fx->toasts().join(u'|')));
    }

    void a_home_that_cannot_open_puts_the_login_screen_back()
    {
        // Kept so the real page can be registered again once the failed attempt is over.
        const QUrl home = SceneRegistry::url(routes::HOME);
        QTemporaryDir dir;
        const QString broken = dir.filePath(QStringLiteral("Broken.qml"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("import QtQuick\nItem { this is not QML }\n");
        // Closing flushes the text to disk, so the loader reads the whole malformed page and fails
        // to build it.
        f.close();
        SceneRegistry::add(routes::HOME, QUrl::fromLocalFile(broken));
        // The same footer pointer is used after the failure: the existing screen must come back at
        // its old position, not be rebuilt.
        QQuickItem *footer = fx->item("Footer");
        const QPointF footer_at = footer->position();

        fx->click(steps->part(login(), "GuestButton"));
        // Waits for both the router and the panel, because the checks below need the failed trip
        // fully undone.
        QVERIFY(fx->until([&] { return !SceneRouter::navigating() && !login()->busy(); }));
        SceneRegistry::add(routes::HOME, home);
        QVERIFY(shell());
        QVERIFY(fx->toasts().contains(QStringLiteral("باز کردن صفحه ناموفق بود؛ دوباره تلاش کنید")));
        QCOMPARE(shell()->active_key(), QStringLiteral("login"));
        QVERIFY(login()->isVisible());
        QCOMPARE(login()->opacity(), 1.0);
        QCOMPARE(login()->y(), 0.0);
        QCOMPARE(footer->position(), footer_at);
        QCOMPARE(footer->opacity(), 1.0);
        QVERIFY(shell()->isEnabled());
        QVERIFY(steps->part(login(), "LoginButton")->hasActiveFocus());
        // Usable again: the next try goes home.
        fx->click(steps->part(login(), "GuestButton"));
        QVERIFY(steps->wait_home());
    }

    void leaving_rises_and_fades_and_the_undo_puts_it_back()
    {
        QQuickItem *footer = fx->item("Footer");
        const double y = footer->y();
        // Returns the length of the exit in seconds: 0.18 for the full one, 0.08 for the brief
        // one. The steps that follow, 0.3 and 0.2, outlast them.
        QCOMPARE(shell()->transition_out(false), 0.18);
        fx->step(0.3);
        QCOMPARE(footer->opacity(), 0.0);
        // Scene y grows downwards, so rising means a smaller value: a footer at 700 ends at 682.
        QCOMPARE(footer->y(), y - 18.0);
        QVERIFY(!login()->isVisible());
        QCOMPARE(fx->item("Logo")->opacity(), 1.0);
        // Panel changes wait while leaving.
        shell()->switch_to(QStringLiteral("register"));
        QCOMPARE(shell()->active_key(), QStringLiteral("login"));
        shell()->restore_transition();
        // Checked without a time step, so the undo must take effect at once and not animate back.
        QCOMPARE(footer->y(), y);
        QCOMPARE(footer->opacity(), 1.0);
        QVERIFY(login()->isVisible());
        QCOMPARE(shell()->transition_out(true), 0.08);
        fx->step(0.2);
        QCOMPARE(footer->y(), y); // brief: no rise
        shell()->restore_transition();
    }
};

// Supplies main() and runs the private slots as tests. The moc include after it is needed because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestAuthShell)
#include "test_auth_shell.moc"
