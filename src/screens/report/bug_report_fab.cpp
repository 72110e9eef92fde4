/*
 * Puts a floating report button on its own layer and, on a tap, hides that layer, captures the
 * window and opens the report dialog with the picture in its seed. start() returns the running
 * instance if there is one, and the constructor connects the button's report_pressed to
 * report_flow(). That coroutine drops a second tap while a capture is under way and checks after
 * its wait that its object still exists.
 */
#include "screens/report/bug_report_fab.h"

#include "core/app_info.h"
#include "core/diagnostics/screenshot_capture.h"
#include "core/services/bug_report_service.h"
#include "screens/report/bug_report_fab_controller.h"
#include "screens/screen_scenes.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_layers.h"
#include "shared/ui/ui_tree.h"
#include "singletons/game_manager.h"

#include <QQuickWindow>

BugReportFab *BugReportFab::start(QQuickWindow *window)
{
    if (AppInfo::has_feature(QStringLiteral("prod")))
        return nullptr;
    if (BugReportFab *running = Instance())
        return running;
    return new BugReportFab(window);
}

BugReportFab::BugReportFab(QQuickWindow *window) : QObject(window), _window(window)
{
    become_instance();
    QQuickItem *layer = UiLayers::find(window, UiLayers::FAB_LAYER);
    // Without a button the object still stays registered as the instance, with _layer and _button
    // null, so later code tests both before use.
    if (qEnvironmentVariableIsSet(qPrintable(NO_FAB_ENV)) || !layer || !SceneRegistry::exists(routes::BUG_REPORT_FAB))
        return;
    _layer = layer;
    _button = qobject_cast<BugReportFabController *>(
        screen_scenes::open_overlay(routes::BUG_REPORT_FAB, QStringLiteral("BugReportFab"), layer));
    if (_button) {
        QPointer<BugReportFab> self(this);
        connect(_button, &BugReportFabController::report_pressed, this, [self] {
            if (self)
                self->report_flow();
        });
    }
}

BugReportFab::~BugReportFab()
{
    if (_button)
        UiTree::remove_item(_button);
    leave_instance();
}

QVariantMap BugReportFab::current_seed()
{
    GameManager *g = GameManager::Instance();
    const QString game = g ? g->CurrentMatchGameType : QString();
    return game.isEmpty() ? BugReportService::make_seed_menu() : BugReportService::make_seed_match(game, QString());
}

QCoro::Task<> BugReportFab::report_flow()
{
    if (_reporting)
        co_return;
    _reporting = true;
    QPointer<BugReportFab> self(this);
    // The seed is taken before the wait, so it tells where the player was at the tap even if the
    // match changes during the capture.
    QVariantMap seed = current_seed();
    // The button stays out of its own picture.
    if (_layer)
        _layer->setVisible(false);
    const QByteArray jpeg = co_await ScreenshotCapture::capture_async(_window);
    // The object can be destroyed while the capture is pending; from here on members may be
    // touched only if it is still alive.
    if (!self)
        co_return;
    if (_layer)
        _layer->setVisible(true);
    _reporting = false;
    seed.insert(QStringLiteral("ScreenshotJpeg"), jpeg);
    if (DialogManager *dm = DialogManager::Instance())
        dm->show_report(seed);
    emit report_opened();
}
