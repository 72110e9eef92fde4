/*
 * Checks the game manager from the player's side: the toast on connecting, and the alert and login
 * screen once a login has ended. The window, home screen and dialog manager are ready before each
 * test, but signing in is left to the test, so that refusals can be scripted first. Results are
 * read from the visible items, found by their object names, rather than from internal flags alone.
 */
#include "gm_fixture.h"

#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "support/window_fixture.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"

#include <QtQml/qqmlextensionplugin.h>

// The first module provides the real dialogs and toasts read here; the second makes the game
// manager importable from QML.
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_SingletonsPlugin)

using Answer = BackendPeer::Answer;

// What the player sees of the game manager: the connected toast, and the alert and
// the login screen when a login ends.
class TestGameManagerScreens : public QObject
{
    Q_OBJECT
    GmFixture f;
    std::unique_ptr<WindowFixture> ui;

    // Toasts without a ToastLabel are skipped, so this lists plain messages alone.
    QStringList toast_texts() const
    {
        QStringList out;
        for (QQuickItem *t : DialogManager::Instance()->toast_stack()->toasts())
            if (QQuickItem *label = UiParts::find_item(t, QStringLiteral("ToastLabel")))
                out << label->property("text").toString();
        return out;
    }

    // Null when no dialog is open, which lets a test also assert that nothing has popped up.
    QQuickItem *top_dialog() const
    {
        const auto dialogs = DialogManager::Instance()->Overlay()->childItems();
        return dialogs.isEmpty() ? nullptr : dialogs.last();
    }

    // The "<missing>" result keeps a part that is not there apart from a label whose text is
    // empty.
    QString text_of(QQuickItem *item, const char *part) const
    {
        QQuickItem *p = UiParts::find_item(item, QString::fromLatin1(part));
        return p ? p->property("text").toString() : QStringLiteral("<missing>");
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        QVERIFY(f.start());
        ui = std::make_unique<WindowFixture>();
        DialogManager::start(ui->window.data());
        ui->add_scene("scenes/home/home", "import QtQuick\nItem { objectName: \"HomeScreen\" }");
        ui->add_scene("scenes/login/login", "import QtQuick\nItem { objectName: \"LoginScreen\" }");
        QVERIFY(SceneRouter::change_scene(ui->window.data(), "scenes/home/home"));
        f.gm->set_window(ui->window.data());
    }

    void cleanup()
    {
        // The dialog manager works on the window, so it stops before the window is destroyed.
        DialogManager::stop();
        ui.reset();
        f.stop();
    }

    void scenes_reach_the_one_game_manager()
    {
        // The item binds to the singleton as a real scene would. Comparing its pointer with the
        // fixture's shows that the QML engine did not create a second game manager.
        QQuickItem *reader = ui->make("import QtQuick\nimport Torva.Singletons\n"
                                      "Item { property QtObject gm: GameManager; property bool signed_in: GameManager.isLoggedIn }",
                                      ui->layer("ScreenHost"));
        QVERIFY(reader);
        QCOMPARE(reader->property("gm").value<QObject *>(), f.gm.get());
        f.sign_in();
        QVERIFY(f.until_authenticated());
        TestLoop::pump(5);
        // The property was bound before the sign-in, so it is right only if the change of login
        // state notifies QML.
        QCOMPARE(reader->property("signed_in").toBool(), f.gm->is_logged_in());
        QVERIFY(f.gm->is_logged_in());
    }

    void every_authentication_of_a_connection_shows_the_toast()
    {
        f.sign_in();
        QVERIFY(f.until_authenticated());
        TestLoop::pump(5);
        QCOMPARE(toast_texts(), QStringList{"اتصال برقرار شد"});

        // A token refresh re-authenticates without a state change: no toast.
        f.gm->Network->refresh_session(f.gm->MyAccountId, f.gm->MyDisplayName, f.gm->Session->token);
        // A second authentication frame proves that the refresh really went out; otherwise the
        // unchanged toast count would say nothing.
        QVERIFY(TestLoop::wait_for([&] { return f.auth_frames().size() == 2; }));
        TestLoop::pump(20);
        QCOMPARE(toast_texts().size(), 1);

        // A reconnection does.
        f.server->close_connection(1001);
        // Waits for the drop to be noticed first. The old state is still authenticated at this
        // point, and until_authenticated() could return at once.
        QVERIFY(TestLoop::step_until([&] { return f.gm->Network->state() == NetworkClient::RECONNECTING; }, 5.0));
        QVERIFY(f.until_authenticated());
        TestLoop::pump(5);
        QCOMPARE(toast_texts().size(), 2);
        QCOMPARE(toast_texts().last(), QStringLiteral("اتصال برقرار شد"));
    }

    void an_ended_login_alerts_and_shows_the_login_screen_data()
    {
        // An empty refresh_error selects the path where the renewal is not scripted to fail and
        // the new session is refused again. The other rows fail the renewal itself.
        QTest::addColumn<QString>("refresh_error");
        QTest::addColumn<QString>("message");
        const QString expired = QStringLiteral("زمان ورود شما به پایان رسیده است. لطفاً دوباره وارد شوید.");
        QTest::newRow("second refusal") << "" << expired;
        QTest::newRow("renewal refused") << "invalid_token" << expired;
        QTest::newRow("banned") << "banned" << "این حساب مسدود شده است.";
    }
    void an_ended_login_alerts_and_shows_the_login_screen()
    {
        QFETCH(QString, refresh_error);
        QFETCH(QString, message);
        // Two refusals are needed in the first case, one for the original session and one after
        // the renewal. In the others a single refusal triggers the renewal, which then answers
        // 403.
        if (refresh_error.isEmpty()) {
            f.refuse_next(2, "INVALID_SESSION");
        } else {
            f.refuse_next(1, "INVALID_SESSION");
            f.backend->script("POST", "/auth/refresh", {Answer::error(403, refresh_error)});
        }
        f.sign_in();
        QVERIFY(TestLoop::step_until([&] { return !f.gm->IsLoggedIn; }, 20.0));
        TestLoop::pump(5);
        QQuickItem *alert = top_dialog();
        QVERIFY(alert);
        QCOMPARE(text_of(alert, "TitleLabel"), QStringLiteral("ورود به حساب"));
        QCOMPARE(text_of(alert, "MessageLabel"), message);
        QCOMPARE(UiTree::current_screen(ui->window.data())->objectName(), QStringLiteral("LoginScreen"));
        // Exactly one alert, even where the login was refused twice.
        QCOMPARE(DialogManager::Instance()->Overlay()->childItems().size(), 1);
    }

    // A refusal that asks to try again may use up the attempts and leave the connection FAILED,
    // but the player stays logged in and on the home screen, without an alert.
    void try_again_never_ends_the_login()
    {
        // Set far higher than the attempts should need, so the client gives up before the refusals
        // run out.
        f.refuse_next(100, "TRY_AGAIN");
        f.sign_in();
        QVERIFY(TestLoop::step_until([&] { return f.gm->Network->state() == NetworkClient::FAILED; }, 60.0));
        QVERIFY(f.gm->IsLoggedIn);
        QVERIFY(!top_dialog());
        QCOMPARE(UiTree::current_screen(ui->window.data())->objectName(), QStringLiteral("HomeScreen"));
    }
};

QTEST_MAIN(TestGameManagerScreens)
#include "test_game_manager_screens.moc"
