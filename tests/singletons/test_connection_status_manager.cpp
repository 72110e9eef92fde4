/*
 * Runs the connection watcher and its popup against a real network client and a loopback server
 * that can be stopped, resumed or made to drop its connection. Each test starts with a fresh
 * fixture, a window with layers and a watcher made before sign-in. A recorder on the popup's state
 * signal collects the views it passes through, and the tests compare that list as well as the
 * current view, since polling alone could miss a short-lived one.
 */
#include "gm_fixture.h"

#include "shared/ui/dialogs/connection_status.h"
#include "support/window_fixture.h"
#include "singletons/connection_status_manager.h"
#include "support/log_capture.h"

#include <QtQml/qqmlextensionplugin.h>

// Refers to the plugin of the statically linked QML module, so that the linker keeps it and its
// types can be loaded.
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)

using Popup = ConnectionStatus;

// The watcher over a real connection: the popup's views as the connection is made,
// lost, regained, given up and retried.
class TestConnectionStatusManager : public QObject
{
    Q_OBJECT
    GmFixture f;
    std::unique_ptr<WindowFixture> ui;
    std::unique_ptr<ConnectionStatusManager> watcher;
    QList<int> views; // every view the popup entered, in order

    Popup *popup() const { return qobject_cast<Popup *>(watcher->popup()); }

    bool until_view(int view, double max_seconds = 20.0)
    {
        return TestLoop::step_until([&] { return popup()->status() == view; }, max_seconds);
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        QVERIFY(f.start());
        ui = std::make_unique<WindowFixture>();
        watcher = std::make_unique<ConnectionStatusManager>(ui->window.data(), ui->engine.get());
        QVERIFY(popup());
        views.clear();
        // A signal that repeats the current view is not recorded, so the list holds changes of
        // view and not the number of signals. It is bound to this popup; a test that builds
        // another watcher does not read the list.
        connect(popup(), &Popup::state_changed, this, [this] {
            if (views.isEmpty() || views.last() != popup()->status())
                views << popup()->status();
        });
    }

    void cleanup()
    {
        // The watcher was built on the window and engine that ui owns, so it goes first; the game
        // manager outlives both.
        watcher.reset();
        ui.reset();
        f.stop();
    }

    void sits_on_the_connection_layer()
    {
        QCOMPARE(ConnectionStatusManager::Instance(), watcher.get());
        QCOMPARE(watcher->layer(), ui->layer("ConnectionStatusLayer"));
        QCOMPARE(popup()->parentItem(), ui->layer("ConnectionStatusLayer"));
        QCOMPARE(watcher->layer()->z(), 90.0);

        // Only UiLayers makes layers: a bare window gets none, and that is said.
        QQmlComponent bare(ui->engine.get());
        bare.setData("import QtQuick\nWindow { width: 400; height: 800 }", QUrl("file:///fixture/Bare.qml"));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(bare.create()));
        QVERIFY(window);
        LogCapture log;
        ConnectionStatusManager second(window.get(), ui->engine.get());
        QVERIFY(!second.layer());
        QVERIFY(!second.popup());
        QCOMPARE(log.count(QStringLiteral("ConnectionStatusManager: the window has no ConnectionStatusLayer; no popup")), 1);
        QVERIFY(window->contentItem()->childItems().isEmpty());
    }

    void shows_each_state_of_a_lost_and_regained_connection()
    {
        LogCapture log;
        // With no sign-in there is no attempt to report, so a second of stepping leaves the popup
        // hidden.
        TestLoop::step(1.0);
        QCOMPARE(popup()->status(), Popup::HIDDEN);

        f.sign_in();
        QVERIFY(until_view(Popup::CONNECTING));
        QVERIFY(f.until_authenticated());
        QVERIFY(until_view(Popup::HIDDEN, 5.0));
        QCOMPARE(views, (QList<int>{Popup::CONNECTING, Popup::HIDDEN}));
        QCOMPARE(log.count("ConnectionStatusManager: 0 -> 1"), 1);
        QCOMPARE(log.count("ConnectionStatusManager: 3 -> 4"), 1);

        // Lost: the server goes away for a while, then comes back.
        f.server->stop_listening();
        f.server->close_connection(1001);
        QVERIFY(until_view(Popup::RECONNECTING));
        // Keeps the server away for three seconds, so that the client is still reconnecting when
        // listening resumes.
        TestLoop::step(3.0);
        QVERIFY(f.server->resume_listening());
        QVERIFY(f.until_authenticated());
        QVERIFY(until_view(Popup::HIDDEN, 5.0));
        QCOMPARE(views, (QList<int>{Popup::CONNECTING, Popup::HIDDEN, Popup::RECONNECTING, Popup::HIDDEN}));
    }

    void a_failed_connection_offers_a_retry()
    {
        f.server->stop_listening();
        f.sign_in();
        // The failed view comes when the client has given up redialling, hence 60 s in place of
        // the usual 20.
        QVERIFY(until_view(Popup::FAILED, 60.0));
        QCOMPARE(f.gm->Network->state(), int(NetworkClient::FAILED));
        QVERIFY(popup()->CanRetry());
        auto *retry = UiParts::find_item(popup(), QStringLiteral("RetryButton"));
        QVERIFY(retry && retry->property("enabled").toBool());

        QVERIFY(f.server->resume_listening());
        LogCapture log;
        // Cleared so that the list compared below begins with the retry and leaves out the views
        // of the failed attempt.
        views.clear();
        emit popup()->retry_requested();
        QCOMPARE(log.count("ConnectionStatusManager: user requested retry"), 1);
        // Checked without stepping the loop: the request must be handled, and the button hidden,
        // inside the signal itself.
        QVERIFY(!retry->isVisible());
        QVERIFY(f.until_authenticated());
        QVERIFY(until_view(Popup::HIDDEN, 5.0));
        QCOMPARE(views, (QList<int>{Popup::RECONNECTING, Popup::CONNECTING, Popup::HIDDEN}));

        // Outside the failed view a retry request does nothing.
        emit popup()->retry_requested();
        // The same capture is still counting, so a second handled request would make this 2.
        QCOMPARE(log.count("ConnectionStatusManager: user requested retry"), 1);
    }

    // The app starts the watcher after its first frame: an attempt that began before it
    // shows as soon as it starts.
    void a_watcher_started_during_an_attempt_shows_it()
    {
        watcher.reset();
        // With nobody listening the attempt cannot finish, which keeps the client connecting until
        // the new watcher is built.
        f.server->stop_listening();
        f.sign_in();
        QVERIFY(TestLoop::step_until([&] { return f.gm->Network->state() == NetworkClient::CONNECTING; }, 10.0));
        watcher = std::make_unique<ConnectionStatusManager>(ui->window.data(), ui->engine.get());
        // No loop step lies between construction and these checks: the watcher must read the
        // client's present state itself, as no further change of state comes to tell it.
        QVERIFY(watcher->activated());
        QCOMPARE(popup()->status(), Popup::CONNECTING);
        QVERIFY(f.server->resume_listening());
        QVERIFY(f.until_authenticated());
        QVERIFY(until_view(Popup::HIDDEN, 5.0));
    }

    void nothing_shows_after_a_logout_until_the_next_attempt()
    {
        f.sign_in();
        QVERIFY(f.until_authenticated());
        QVERIFY(until_view(Popup::HIDDEN, 5.0));
        f.gm->logout();
        // The watcher stands down within logout(); the two seconds that follow show that no late
        // change brings the popup back.
        QVERIFY(!watcher->activated());
        TestLoop::step(2.0);
        QCOMPARE(popup()->status(), Popup::HIDDEN);
        // The next sign-in shows the connecting view again.
        f.sign_in();
        QVERIFY(until_view(Popup::CONNECTING));
        QVERIFY(watcher->activated());
    }
};

QTEST_MAIN(TestConnectionStatusManager)
#include "test_connection_status_manager.moc"
