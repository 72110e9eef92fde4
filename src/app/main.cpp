#include "core/app_info.h"
#include "core/dev_flags.h"
#include "core/diagnostics/seq_logger.h"
#include "core/frame_ticker.h"
#include "core/log.h"
#include "core/navigation/back_navigation.h"
#include "shared/ui/asset_url_interceptor.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/dialogs/keyboard_inset_manager.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/ui_fonts.h"
#include "shared/ui/ui_layers.h"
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
Q_IMPORT_QML_PLUGIN(Torva_NavigationPlugin)
#ifdef TORVA_HAS_DEV_SCREENS
Q_IMPORT_QML_PLUGIN(Torva_DevPlugin)
#endif

namespace {

// Debug builds only: "--gallery" opens the developer component gallery in place of the
// first screen, "--gallery=dialogs" the dialogs and toasts page, "--gallery=fx" the
// effects page. Nothing in the client navigates to them.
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

    // Start-up order of the application-wide services.
    DevFlags::session_id(); // parse the switches once, before anything reads them

    // The structured-log shipper, which creates the error-report client.
    (new SeqLogger(&app))->start();
    UiFonts::load();

    // The game manager comes before the watcher of its connection.
    auto *game_manager = new GameManager(&app);
    qmlRegisterSingletonInstance("Torva.Singletons", 1, 0, "GameManager", game_manager);

    QQmlApplicationEngine engine;
    AssetUrlInterceptor::install(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Torva/App/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (window) {
        ScreenFx::install(window);
        DialogManager::start(window);
        KeyboardInsetManager::start(window);
        BackNavigation::start(window);
    }
    open_gallery_if_asked(engine);

    game_manager->set_window(window);
    new ConnectionStatusManager(window, &engine, &app);

    // The start-up benchmark runs the client up to its first frame.
    if (window && QCoreApplication::arguments().contains(QStringLiteral("--bench-first-frame")))
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
            std::printf("first-frame\n");
            std::fflush(stdout);
            QCoreApplication::quit();
        }, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // The sounds (and the audio output) load right after the first frame, not before it.
    if (window)
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] { AudioManager::Instance(); },
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    else
        AudioManager::Instance();
    FrameTicker::Instance()->start_timer();
    return app.exec();
}
