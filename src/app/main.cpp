#include "core/app_info.h"
#include "core/dev_flags.h"
#include "core/diagnostics/seq_logger.h"
#include "core/frame_ticker.h"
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

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_AudioPlugin)
#ifdef TORVA_HAS_DEV_SCREENS
Q_IMPORT_QML_PLUGIN(Torva_DevPlugin)
#endif

namespace {

// Debug builds only: "--gallery" opens the developer component gallery in place of the
// first screen. Nothing in the client navigates to it.
void open_gallery_if_asked(QQmlApplicationEngine &engine)
{
#ifdef TORVA_HAS_DEV_SCREENS
    if (!AppInfo::is_debug_build() || !QCoreApplication::arguments().contains(QStringLiteral("--gallery")))
        return;
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QQuickItem *host = UiLayers::find(window, UiLayers::SCREEN_HOST);
    if (!host)
        return;
    QQmlComponent gallery(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Dev/ComponentGallery.qml")));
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
    QGuiApplication::setApplicationName(QStringLiteral("torva"));
    QGuiApplication::setOrganizationName(QStringLiteral("torva"));
    QGuiApplication::setApplicationVersion(AppInfo::version());

    // Start-up order of the application-wide services.
    DevFlags::session_id(); // parse the switches once, before anything reads them

    // The structured-log shipper, which creates the error-report client.
    (new SeqLogger(&app))->start();
    UiFonts::load();
    AudioManager::Instance();

    // The game manager comes before the watcher of its connection.
    auto *game_manager = new GameManager(&app);
    qmlRegisterSingletonInstance("Torva.Singletons", 1, 0, "GameManager", game_manager);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Torva/App/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (window)
        ScreenFx::install(window);
    open_gallery_if_asked(engine);

    game_manager->set_window(window);
    new ConnectionStatusManager(window, &engine, &app);

    FrameTicker::Instance()->start_timer();
    return app.exec();
}
