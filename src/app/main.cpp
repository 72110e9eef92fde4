#include "app/app_start.h"
#include "core/app_info.h"
#include "core/frame_ticker.h"
#include "screens/account/auth_shell.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/ui_fonts.h"
#include "shared/ui/ui_layers.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Debug builds only: "--gallery" opens the developer component gallery in place of the
// first screen, "--gallery=dialogs" the dialogs and toasts page, "--gallery=fx" the
// effects page, "--gallery=powers" the match powers page, "--gallery=dice" the thrown
// dice page, "--gallery=backgammon" the backgammon game view on its fixtures (F1 to F4),
// "--gallery=backgammon-board", "-column" and "-dice" those parts alone, "--gallery=cave"
// the cave backdrop's developer screen. Nothing in the client navigates to them. True
// when a page opened.
bool open_gallery_if_asked(QQmlApplicationEngine &engine)
{
#ifdef TORVA_HAS_DEV_SCREENS
    if (!AppInfo::is_debug_build())
        return false;
    const QStringList args = QCoreApplication::arguments();
    QString scene;
    if (args.contains(QStringLiteral("--gallery")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Dev/ComponentGallery.qml");
    else if (args.contains(QStringLiteral("--gallery=dialogs")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Dev/DialogsDevPage.qml");
    else if (args.contains(QStringLiteral("--gallery=fx")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Dev/FxGalleryPage.qml");
    else if (args.contains(QStringLiteral("--gallery=powers")))
        scene = QStringLiteral("qrc:/qt/qml/Torva/Dev/PowersDevPage.qml");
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
        scene = QStringLiteral("qrc:/qt/qml/Torva/Dev/BBackgroundDemo.qml");
    if (scene.isEmpty())
        return false;
    // The gallery's texts are on the first frame, so the fonts cannot wait for it.
    UiFonts::load();
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QQuickItem *host = UiLayers::find(window, UiLayers::SCREEN_HOST);
    if (!host)
        return false;
    QQmlComponent gallery(&engine, QUrl(scene));
    QObject *obj = gallery.beginCreate(engine.rootContext());
    auto *item = qobject_cast<QQuickItem *>(obj);
    if (!item) {
        qWarning().noquote() << QStringLiteral("main: gallery: %1").arg(gallery.errorString());
        delete obj;
        return false;
    }
    // The backgammon parts show their development view when they are the running scene.
    if (item->metaObject()->indexOfProperty("development_view") >= 0)
        item->setProperty("development_view", true);
    item->setParentItem(host);
    item->setParent(host);
    gallery.completeCreate();
    return true;
#else
    Q_UNUSED(engine);
    return false;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    AppStart::start_services(app);
    QQmlApplicationEngine engine;
    QQuickWindow *window = AppStart::start_window(engine);
    if (!open_gallery_if_asked(engine))
        AppStart::open_first_screen(window);

    // The start-up benchmarks: the client says when its first frame is on screen, and
    // quits then (--bench-first-frame) or keeps running for a memory reading
    // (--bench-resident).
    const QStringList args = QCoreApplication::arguments();
    const bool quit_at_first_frame = args.contains(QStringLiteral("--bench-first-frame"));
    // On the login screen that is the first frame in which its current panel is drawn.
    if (window && (quit_at_first_frame || args.contains(QStringLiteral("--bench-resident")))) {
        auto reported = std::make_shared<bool>(false);
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [window, reported, quit_at_first_frame] {
            if (*reported)
                return;
            auto *login = qobject_cast<AuthShell *>(UiTree::current_screen(window));
            const AuthPanel *panel = login ? login->active_panel() : nullptr;
            if (login && (!panel || !panel->isVisible() || panel->opacity() <= 0.0))
                return;
            *reported = true;
            std::printf("first-frame\n");
            std::fflush(stdout);
            // Ends at once, so an instruction count of the run stops at the first frame.
            if (quit_at_first_frame)
                std::_Exit(0);
        }, Qt::QueuedConnection);
    }
    AppStart::start_after_first_frame(window);
    FrameTicker::Instance()->start_timer();
    return app.exec();
}
