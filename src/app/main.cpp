#include "core/app_info.h"
#include "core/dev_flags.h"
#include "core/diagnostics/seq_logger.h"
#include "core/frame_ticker.h"
#include "core/log.h"
#include "core/updates/asset_cache.h"
#include "core/updates/patch_manager.h"
#include "match/controller/match_controller_base.h"
#include "game/backgammon/backgammon_match_controller.h"
#include "match/match_scenes.h"
#include "shared/ui/asset_url_interceptor.h"
#include "shared/ui/navigation/back_navigation.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/keyboard_inset_manager.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/ui_fonts.h"
#include "shared/ui/ui_layers.h"
#include "singletons/app_updater.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/connection_status_manager.h"
#include "singletons/game_manager.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_AudioPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Torva_SingletonsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_DiceThrowPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_PowersPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Game_BackgammonPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)
#ifdef TORVA_HAS_DEV_SCREENS
Q_IMPORT_QML_PLUGIN(Torva_DevPlugin)
#endif

namespace {

// Debug builds only: "--gallery" opens the developer component gallery in place of the
// first screen, "--gallery=dialogs" the dialogs and toasts page, "--gallery=fx" the
// effects page, "--gallery=powers" the match powers page, "--gallery=dice" the thrown
// dice page, "--gallery=backgammon" the backgammon game view on its fixtures (F1 to F4),
// "--gallery=backgammon-board", "-column" and "-dice" those parts alone, "--gallery=cave"
// the cave backdrop's developer screen. Nothing in the client navigates to them.
void open_gallery_if_asked(QQmlApplicationEngine &engine)
{
#ifdef TORVA_HAS_DEV_SCREENS
    if (!AppInfo::is_debug_build())
        return;
    const QStringList args = QCoreApplication::arguments();
    QString scene;
    if (args.contains(QStringLiteral("--gallery")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Dev/ComponentGallery.qml");
    else if (args.contains(QStringLiteral("--gallery=dialogs")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Dev/DialogsDevPage.qml");
    else if (args.contains(QStringLiteral("--gallery=fx")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Ui/Fx/FxGalleryPage.qml");
    else if (args.contains(QStringLiteral("--gallery=powers")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Match/Powers/PowersDevPage.qml");
    else if (args.contains(QStringLiteral("--gallery=dice")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Match/DiceThrow/DiceDevPage.qml");
    else if (args.contains(QStringLiteral("--gallery=backgammon")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Game/Backgammon/BackgammonGameController.qml");
    else if (args.contains(QStringLiteral("--gallery=backgammon-board")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Game/Backgammon/BackgammonBoard.qml");
    else if (args.contains(QStringLiteral("--gallery=backgammon-column")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Game/Backgammon/BackgammonColumn.qml");
    else if (args.contains(QStringLiteral("--gallery=backgammon-dice")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Game/Backgammon/BackgammonDice.qml");
    else if (args.contains(QStringLiteral("--gallery=cave")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Living/Cave/BBackgroundDemo.qml");
    if (scene.isEmpty())
        return;
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QQuickItem *host = UiLayers::find(window, UiLayers::SCREEN_HOST);
    if (!host)
        return;
    QQmlComponent gallery(&engine, QUrl(scene));
    QObject *obj = gallery.beginCreate(engine.rootContext());
    auto *item = qobject_cast<QQuickItem *>(obj);
    if (!item) {
        qWarning().noquote() << QStringLiteral("main: gallery: %1").arg(gallery.errorString());
        delete obj;
        return;
    }
    // The backgammon parts show their development view when they are the running scene.
    if (item->metaObject()->indexOfProperty("development_view") >= 0)
        item->setProperty("development_view", true);
    item->setParentItem(host);
    item->setParent(host);
    gallery.completeCreate();
#else
    Q_UNUSED(engine);
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    Log::install_console();
    QGuiApplication::setApplicationName(QStringLiteral("torva"));
    QGuiApplication::setOrganizationName(QStringLiteral("torva"));
    QGuiApplication::setApplicationVersion(AppInfo::version());

    // Start-up order of the application-wide services. The patch pack is mounted
    // before anything reads a resource.
    (new PatchManager(&app))->start();
    (new AssetCache(&app))->start();
    DevFlags::session_id(); // parse the switches once, before anything reads them
    SeqLogger::start(&app); // the structured-log shipper, which starts the error-report client
    UiFonts::load();
    GameManager::start(&app); // before the first scene reads it, and before its connection's watcher
    AppUpdater::start(&app);
    match_scenes::install(); // the game manager opens match scenes through their table
    BackgammonMatchController::install();
    MatchControllerBase::install(); // match notices and living scenes go through the controller

    QQmlApplicationEngine engine;
    AssetUrlInterceptor::install(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Torva/App/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (window) {
        UiLayers::install(window, &engine);
        ScreenFx::start(window);
        DialogManager::start(window);
        KeyboardInsetManager::start(window);
        BackNavigation::start(window);
    }
    open_gallery_if_asked(engine);
    GameManager::Instance()->set_window(window);
    ConnectionStatusManager::start(window);

    // The start-up benchmark runs the client up to its first frame.
    if (window && QCoreApplication::arguments().contains(QStringLiteral("--bench-first-frame")))
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
            std::printf("first-frame\n");
            std::fflush(stdout);
            QCoreApplication::quit();
        }, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // The sounds (and the audio output) load right after the first frame, not before it.
    if (window)
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&app] {
            if (!AudioManager::Instance())
                AudioManager::start(&app);
        }, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    else
        AudioManager::start(&app);
    FrameTicker::Instance()->start_timer();
    return app.exec();
}
