#include "app/app_start.h"

#include "core/app_info.h"
#include "core/dev_flags.h"
#include "core/diagnostics/seq_logger.h"
#include "core/log.h"
#include "core/updates/asset_cache.h"
#include "core/updates/patch_manager.h"
#include "game/backgammon/backgammon_match_controller.h"
#include "living/backgammon/backgammon_match_living_controller.h"
#include "match/controller/match_controller_base.h"
#include "match/match_scenes.h"
#include "screens/home/home_scenes.h"
#include "screens/lobby/invite_notification_controller.h"
#include "screens/lobby/lobby_scenes.h"
#include "screens/account/account_scenes.h"
#include "screens/social/social_scenes.h"
#include "screens/cosmetics/cosmetics_scenes.h"
#include "screens/progression/progression_scenes.h"
#include "screens/screen_scenes.h"
#include "screens/shop/shop_scenes.h"
#include "screens/settings/settings_scenes.h"
#include "screens/profile/profile_scenes.h"
#include "screens/report/bug_report_fab.h"
#include "screens/report/report_scenes.h"
#include "shared/ui/asset_url_interceptor.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/keyboard_inset_manager.h"
#include "shared/ui/navigation/back_navigation.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_fonts.h"
#include "shared/ui/ui_layers.h"
#include "singletons/app_updater.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/connection_status_manager.h"
#include "singletons/game_manager.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

// The QML modules of the app.
Q_IMPORT_QML_PLUGIN(Torva_AppPlugin)
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_AudioPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Torva_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Torva_SingletonsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_MatchPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_DiceThrowPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_PowersPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_OverlaysPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_ControllerPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Game_BackgammonPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Game_LudoPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Game_SnakesPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_LudoPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_BackgammonPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_SnakesPlugin)
Q_IMPORT_QML_PLUGIN(Torva_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Screens_HomePlugin)
Q_IMPORT_QML_PLUGIN(Torva_Screens_LobbyPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Screens_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Screens_SocialPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Screens_ProgressionPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Screens_ShopPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Screens_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Screens_ProfilePlugin)
Q_IMPORT_QML_PLUGIN(Torva_Screens_ReportPlugin)
#ifdef TORVA_HAS_DEV_SCREENS
Q_IMPORT_QML_PLUGIN(Torva_DevPlugin)
#endif

namespace AppStart {

void start_services(QGuiApplication &app)
{
    Log::install_console();
    QGuiApplication::setApplicationName(QStringLiteral("torva"));
    QGuiApplication::setOrganizationName(QStringLiteral("torva"));
    QGuiApplication::setApplicationVersion(AppInfo::version());

    // The patch pack is mounted before anything reads a resource.
    (new PatchManager(&app))->start();
    (new AssetCache(&app))->start();
    DevFlags::session_id(); // parse the switches once, before anything reads them
    SeqLogger::start(&app); // the structured-log shipper, which starts the error-report client
    GameManager::start(&app); // before the first scene reads it, and before its connection's watcher
    AppUpdater::start(&app);
    match_scenes::install(); // the game manager opens match scenes through their table
    BackgammonMatchController::install();
    BackgammonMatchLivingController::install();
    MatchControllerBase::install(); // match notices and living scenes go through the controller
    screen_scenes::install(); // the foundation's stand-ins first: a family's own scene replaces one
    account_scenes::install();
    HomeScenes::install();
    LobbyScenes::install();
    SocialScenes::install();
    progression_scenes::install(); // achievements, their roadmap and toast, the rewards inbox
    shop_scenes::install();
    cosmetics_scenes::install();
    settings_scenes::install();
    profile_scenes::install();
    report_scenes::install();
}

QQuickWindow *start_window(QQmlApplicationEngine &engine)
{
    AssetUrlInterceptor::install(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, QCoreApplication::instance(),
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Torva/App/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (window) {
        UiLayers::install(window, &engine);
        ScreenFx::start(window);
        DialogManager::start(window);
        InviteNotificationController::start(window);
        KeyboardInsetManager::start(window);
        BackNavigation::start(window);
        BugReportFab::start(window); // none in a production build
    }
    GameManager::Instance()->set_window(window);
    return window;
}

void open_first_screen(QQuickWindow *window)
{
    if (!window || !SceneRegistry::exists(routes::LOGIN))
        return;
    // The login screen's texts are on its first frame.
    UiFonts::load();
    if (!SceneRouter::change_scene(window, routes::LOGIN))
        qWarning("AppStart: the first screen did not open");
}

namespace {
void start_the_rest(QQuickWindow *window)
{
    // Without a first screen the fonts (and the font matching they start) wait for the
    // first frame; they go before the popup, whose texts use them.
    UiFonts::load();
    ConnectionStatusManager::start(window);
    if (!AudioManager::Instance())
        AudioManager::start(QCoreApplication::instance());
}
} // namespace

void start_after_first_frame(QQuickWindow *window)
{
    if (!window) {
        start_the_rest(nullptr);
        return;
    }
    QObject::connect(window, &QQuickWindow::frameSwapped, QCoreApplication::instance(),
                     [window] { start_the_rest(window); },
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace AppStart
