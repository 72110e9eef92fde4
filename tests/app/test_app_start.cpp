/*
 * Starts the app once through AppStart, then checks what exists before and after the first frame
 * and that three game types have a match scene that compiles. The tests share the engine and
 * window made in initTestCase. Qt Test runs the slots in the order declared, and the first-frame
 * test must stay first because it expects managers that are not there yet.
 */
#include "app/app_start.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_fonts.h"
#include "shared/ui/ui_layers.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/connection_status_manager.h"
#include "singletons/game_manager.h"
#include "support/test_loop.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The app's own start-up (its services, its window and the QML modules it imports), as
// main() runs it: every game's match scene must load, and what waits for the first frame
// must start after it.
class TestAppStart : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        // Reports and logs stay on loopback (nothing listens there).
        qputenv("TORVA_SENTRY_DSN", "http://key@127.0.0.1:9/1");
        // Both addresses are set before start_services, so that the services cannot start with
        // others from the environment.
        qputenv("TORVA_SEQ_URL", "http://127.0.0.1:9");
        AppStart::start_services(*qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
        engine = std::make_unique<QQmlApplicationEngine>();
        window = AppStart::start_window(*engine);
        QVERIFY(window);
        AppStart::start_after_first_frame(window);
    }

    void the_first_frame_comes_before_the_rest()
    {
        QVERIFY(UiLayers::find(window, UiLayers::SCREEN_HOST));
        // These two have to be missing here; one that already exists was started ahead of the
        // first frame.
        QVERIFY(!ConnectionStatusManager::Instance());
        QVERIFY(!AudioManager::Instance());
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        QVERIFY(swapped.wait(10000));
        // Polled, because the managers may appear a little after the frame is swapped. The audio
        // manager is then checked without waiting, so it must be up by the time the status manager
        // is.
        QTRY_VERIFY(ConnectionStatusManager::Instance());
        QVERIFY(ConnectionStatusManager::Instance()->popup());
        QCOMPARE(ConnectionStatusManager::Instance()->layer(), UiLayers::find(window, UiLayers::CONNECTION_LAYER));
        QVERIFY(AudioManager::Instance());
        QVERIFY(!UiFonts::families().isEmpty());
    }

    void every_game_has_a_match_scene_that_loads_data()
    {
        QTest::addColumn<QString>("game_type");
        for (const char *type : {"Backgammon", "Ludo", "SnakesAndLadders"})
            QTest::newRow(type) << QString::fromLatin1(type);
    }

    void every_game_has_a_match_scene_that_loads()
    {
        QFETCH(QString, game_type);
        // scene_for_game is itself a value that start-up has to install, so it is tested before it
        // is called.
        QVERIFY(GameManager::scene_for_game);
        const QString scene = GameManager::scene_for_game(game_type);
        QVERIFY2(!scene.isEmpty(), qPrintable(game_type));
        const QUrl url = SceneRegistry::url(scene);
        // Checked apart from loading, so that a missing file is reported differently from a scene
        // with errors.
        QVERIFY2(SceneRegistry::url_exists(url), qPrintable(QStringLiteral("%1: %2 not found").arg(scene, url.toString())));
        QQmlComponent component(engine.get(), url);
        // isReady is also false while a component is loading, hence the wait. The scene is
        // compiled together with its imports but no object is created from it.
        QTRY_VERIFY(!component.isLoading());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    }
};

QTEST_MAIN(TestAppStart)
#include "test_app_start.moc"
