/*
 * Checks how SceneRouter replaces the current screen: SceneRouter::go is a task that disables the
 * old screen, runs its exit hook, covers it with a veil, awaits an optional preparation, loads the
 * new screen and runs its entry hook. change_scene swaps directly, without hooks. Tests start the
 * task, look at the state before any time has passed, then step at 60 frames a second until it has
 * a result. Only one navigation may run at a time, and that flag is static, so cleanup() waits for
 * it to clear before the window goes away.
 */
#include "core/clock.h"
#include "shared/ui/navigation/navigation_texts.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "screens.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "support/task_runner.h"
#include "support/window_fixture.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/ui_motion.h"

#include <QJSValue>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_NavigationPlugin)

class TestSceneRouter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failed_change_restores_old_screen_data();
    void failed_change_restores_old_screen();
    void one_navigation_at_a_time();
    void change_with_hooks_data();
    void change_with_hooks();
    void kept_view_stays_clear_until_cover();
    void prepare_runs_behind_the_veil();
    void screen_changed_meanwhile_is_no_failure();
    void transition_in_of_zero_still_blocks_a_frame();
    void screen_without_hooks();
    void qml_callers();
    void qml_prepare_is_awaited_data();
    void qml_prepare_is_awaited();

private:
    QQuickItem *current() const { return SceneRouter::current_screen(ui->window); }
    // Looked up by name on each call because the veil exists only during a navigation; the result
    // is null outside one.
    QQuickItem *veil() const { return UiParts::find_item(ui->window.data(), SceneRouter::VEIL_NAME); }
    // Needs a veil on screen, so call it only between the start of a navigation and its end.
    QQuickItem *veil_part(const char *name) const { return UiParts::find_item(veil(), QString::fromLatin1(name)); }
    // Texts of the toasts now showing, used to tell a reported failure from a quiet refusal.
    QStringList toast_texts() const
    {
        QStringList out;
        for (QQuickItem *t : DialogManager::Instance()->toast_stack()->toasts())
            out << t->property("message").toString();
        return out;
    }

    std::unique_ptr<WindowFixture> ui;
};

void TestSceneRouter::initTestCase()
{
    TestLoop::init_test_env();
}

void TestSceneRouter::init()
{
    ui = std::make_unique<WindowFixture>();
    ui->add_scene("scenes/test/a", TestScreens::HOOKED);
    ui->add_scene("scenes/test/b", TestScreens::HOOKED);
    ui->add_scene("scenes/test/c", TestScreens::HOOKED);
    ui->add_scene("scenes/test/plain", TestScreens::PLAIN);
    // Registering a source does not require it to load, which is what lets the broken one be a
    // known path.
    ui->add_scene("scenes/test/broken", TestScreens::BROKEN);
    DialogManager::start(ui->window);
    // A direct change runs no hooks, so the first screen starts with its counters at zero.
    QVERIFY(SceneRouter::change_scene(ui->window, "scenes/test/a"));
    QVERIFY(current());
    // The setting is global and one data row turns it on, so it is reset here for each test.
    UIMotion::set_reduced_motion(false);
}

void TestSceneRouter::cleanup()
{
    // A test that stopped half-way leaves no navigation behind for the next one.
    TestLoop::step_until([] { return !SceneRouter::navigating(); }, 30.0, 1.0 / 60);
    // Only after navigation has ended may the manager and then the window go, since a running task
    // still uses both the screen and its layers.
    DialogManager::stop();
    ui.reset();
}

void TestSceneRouter::failed_change_restores_old_screen_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("no such screen") << "scenes/test/none";
    QTest::newRow("screen that does not load") << "scenes/test/broken";
    QTest::newRow("a dialog, which is no screen") << routes::DIALOG;
}

// The three rows fail for different reasons but must look the same from outside: the old screen
// comes back usable, with its focus, and one error toast appears.
void TestSceneRouter::failed_change_restores_old_screen()
{
    QFETCH(QString, path);
    QQuickItem *a = current();
    QQuickItem *field = UiParts::find_item(a, QStringLiteral("Field"));
    field->forceActiveFocus();

    // The task runs up to its first wait before start() returns, so the veil, the disabled screen
    // and the exit hook can be checked with no time passed.
    auto result = TaskRunner::start(SceneRouter::go(a, path));
    QVERIFY(SceneRouter::navigating());
    QVERIFY(veil());
    QCOMPARE(veil()->parentItem(), ui->layer("NavigationLayer"));
    QVERIFY(!a->isEnabled());
    QVERIFY(!field->hasActiveFocus());
    // Allows for rounding of the colour channel: in 8 bits 0.55 becomes 140 / 255 = 0.549.
    QVERIFY(qAbs(veil_part("Dim")->property("color").value<QColor>().alphaF() - 0.55) < 0.005);
    QCOMPARE(veil_part("Status")->property("text").toString(), NavigationTexts::LOADING);
    QCOMPARE(a->property("outs").toInt(), 1);

    TestLoop::step_until([&] { return result->has_value(); }, 30.0, 1.0 / 60);
    QCOMPARE(result->value(), false);
    QCOMPARE(current(), a);
    QVERIFY(a->isEnabled());
    // The exit hook has already run, so the screen needs this one call to undo what it did.
    QCOMPARE(a->property("restores").toInt(), 1);
    // Disabling the screen took the focus away, so the router has to remember the field and give
    // it back.
    QVERIFY(field->hasActiveFocus());
    QVERIFY(!veil());
    QVERIFY(!SceneRouter::navigating());
    QCOMPARE(toast_texts(), QStringList{NavigationTexts::OPEN_FAILED});
    QCOMPARE(DialogManager::Instance()->toast_stack()->toasts().first()->property("type").toInt(),
             int(DialogManager::ERROR));

    // The plain change refuses it too.
    QVERIFY(!SceneRouter::change_scene(ui->window, path));
    QCOMPARE(current(), a);
}

void TestSceneRouter::one_navigation_at_a_time()
{
    QQuickItem *a = current();
    auto first = TaskRunner::start(SceneRouter::go(a, "scenes/test/b"));
    // The second call is refused at once and not queued: it has its value before any step, and the
    // exit hook count stays at 1.
    auto second = TaskRunner::start(SceneRouter::go(a, "scenes/test/c"));
    QVERIFY(second->has_value());
    QCOMPARE(second->value(), false);
    QCOMPARE(a->property("outs").toInt(), 1);

    TestLoop::step_until([&] { return first->has_value(); }, 30.0, 1.0 / 60);
    QCOMPARE(first->value(), true);
    QVERIFY(current() != a);
    QCOMPARE(current()->property("ins").toInt(), 1);
    // A refused call is no error to the user, so it leaves no toast.
    QVERIFY(toast_texts().isEmpty());

    // An item that is in no window cannot start one.
    QQuickItem loose;
    // With no window there is no screen to replace; an item outside one and a null item both end
    // in false.
    QCOMPARE(TaskRunner::run(SceneRouter::go(&loose, "scenes/test/c"), 30.0, TaskRunner::FRAME).value(), false);
    QCOMPARE(TaskRunner::run(SceneRouter::go(nullptr, "scenes/test/c"), 30.0, TaskRunner::FRAME).value(), false);
}

void TestSceneRouter::change_with_hooks_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<bool>("brief");
    // The hooks are told to be brief if the call is silent or motion is reduced; either one is
    // enough.
    QTest::newRow("normal") << false << false << false;
    QTest::newRow("silent") << true << false << true;
    QTest::newRow("reduced motion") << false << true << true;
}

void TestSceneRouter::change_with_hooks()
{
    QFETCH(bool, silent);
    QFETCH(bool, reduced);
    QFETCH(bool, brief);
    UIMotion::set_reduced_motion(reduced);
    QPointer<QQuickItem> a = current();
    auto result = TaskRunner::start(SceneRouter::go(a, "scenes/test/b", {}, silent));
    // The exit hook has run by the time start() returns, so its argument can be read before the
    // first step.
    QCOMPARE(a->property("last_brief").toBool(), brief);

    double max_alpha = 0.0;
    QPointer<QQuickItem> b;
    // The stop condition also samples: it notes the highest veil alpha and catches the new screen
    // when it becomes current.
    TestLoop::step_until([&] {
        if (QQuickItem *v = veil())
            max_alpha = std::max(max_alpha, v->property("alpha").toDouble());
        if (current() != a)
            b = current();
        return result->has_value();
    }, 30.0, 1.0 / 60);
    QCOMPARE(result->value(), true);
    // The veil must be fully opaque at some point even in the brief cases, so the swap is not
    // seen.
    QCOMPARE(max_alpha, 1.0);
    QVERIFY(b);
    QCOMPARE(current(), b.data());
    TestLoop::pump(1);
    // The old screen is deleted through the event loop, hence the pump before this check.
    QVERIFY(!a); // the old screen is gone
    QCOMPARE(b->property("ins").toInt(), 1);
    QCOMPARE(b->property("last_brief").toBool(), brief);
    // The entry hook runs while the new screen is still disabled, so no input reaches it during
    // its animation.
    QVERIFY(!b->property("enabled_at_in").toBool());
    QVERIFY(b->isEnabled());
    QVERIFY(UiParts::find_item(b, QStringLiteral("StartGameButton"))->hasActiveFocus());
    QCOMPARE(b->size(), ui->layer("ScreenHost")->size());
    QVERIFY(!veil());
    QVERIFY(!SceneRouter::navigating());
}

void TestSceneRouter::kept_view_stays_clear_until_cover()
{
    QQuickItem *a = current();
    // Makes transition_keeps_view() return true, which asks the router to leave the view uncovered
    // during the exit.
    a->setProperty("keeps", true);
    // Loaded before: the threaded load is done by the end of the exit.
    QQmlComponent warm(ui->engine.get(), SceneRegistry::url("scenes/test/b"));
    QVERIFY(warm.isReady());

    auto result = TaskRunner::start(SceneRouter::go(a, "scenes/test/b"));
    QList<double> alphas;
    bool label_seen = false;
    TestLoop::step_until([&] {
        if (QQuickItem *v = veil()) {
            alphas << v->property("alpha").toDouble();
            label_seen = label_seen || v->property("status_visible").toBool();
        }
        return result->has_value();
    }, 30.0, 1.0 / 60);
    QCOMPARE(result->value(), true);
    // The load was ready by the end of the exit, so there was nothing to wait for and no label to
    // show.
    QVERIFY(!label_seen);
    // Transparent through the 0.2 s exit, then the cover takes it from 0 to 1.
    const int exit_frames = 12;
    // The exit hook returns 0.2 s, which is 12 frames at 60 a second; the samples of those frames
    // must all be exactly zero.
    for (int i = 0; i < exit_frames; ++i)
        QCOMPARE(alphas.at(i), 0.0);
    const int top = int(alphas.indexOf(1.0));
    // indexOf gives -1 if full cover was never reached, so this also catches that case and keeps i
    // + 1 within the list below.
    QVERIFY(top > exit_frames);
    for (int i = exit_frames; i < top; ++i)
        QVERIFY(alphas.at(i + 1) >= alphas.at(i));
}

void TestSceneRouter::prepare_runs_behind_the_veil()
{
    QQuickItem *a = current();
    int outs_when_prepared = -1;
    bool label_when_prepared = false;
    // The preparation captures locals by reference, so the test must step until the result is
    // there before it returns.
    auto result = TaskRunner::start(SceneRouter::go(a, "scenes/test/b", [&]() -> QCoro::Task<> {
        outs_when_prepared = a->property("outs").toInt();
        label_when_prepared = veil()->property("status_visible").toBool();
        // Holds the navigation behind the veil for one second of clock time, which the steps below
        // provide.
        co_await Clock::sleep(1.0);
    }));
    // The preparing look: a light veil, its label in a band low on the screen, shown after the exit.
    QVERIFY(qAbs(veil_part("Dim")->property("color").value<QColor>().alphaF() - 0.15) < 0.005);
    QCOMPARE(veil_part("Status")->property("text").toString(), NavigationTexts::PREPARING_MENU);
    // The label is hidden when the exit starts and visible by the time the preparation runs, as
    // the value recorded inside it shows.
    QVERIFY(!veil()->property("status_visible").toBool());
    const double h = veil()->height();
    QCOMPARE(veil_part("Status")->y(), h * 0.76);
    QCOMPARE(veil_part("Status")->height(), h * 0.07);

    TestLoop::step_until([&] { return result->has_value(); }, 30.0, 1.0 / 60);
    QCOMPARE(result->value(), true);
    QCOMPARE(outs_when_prepared, 1);
    QVERIFY(label_when_prepared);
}

void TestSceneRouter::screen_changed_meanwhile_is_no_failure()
{
    QQuickItem *a = current();
    auto result = TaskRunner::start(SceneRouter::go(a, "scenes/test/b", [&]() -> QCoro::Task<> {
        // The preparation itself puts another screen in place, so when the task goes on, the
        // screen it set out from is no longer current.
        SceneRouter::change_scene(ui->window, "scenes/test/c");
        co_return;
    }));
    TestLoop::step_until([&] { return result->has_value(); }, 30.0, 1.0 / 60);
    // False here means only that this navigation did not bring its screen; with the window showing
    // a good screen, no error toast is due.
    QCOMPARE(result->value(), false);
    QVERIFY(current());
    QCOMPARE(current()->property("ins").toInt(), 0); // c came by a plain change
    QVERIFY(toast_texts().isEmpty());
    QVERIFY(!veil());
    QVERIFY(!SceneRouter::navigating());
}

void TestSceneRouter::transition_in_of_zero_still_blocks_a_frame()
{
    QQuickItem *a = current();
    // Edits the shared source so that transition_in returns 0. If the text no longer matched, the
    // entry would keep its 0.1 s and the test would prove nothing about zero.
    ui->add_scene("scenes/test/quick", QByteArray(TestScreens::HOOKED).replace("in_len: 0.1", "in_len: 0"));
    auto result = TaskRunner::start(SceneRouter::go(a, "scenes/test/quick"));
    QPointer<QQuickItem> b;
    bool enabled_right_after_in = true;
    TestLoop::step_until([&] {
        // The check on b keeps only the first sample after the entry hook ran; later ones would
        // see the screen enabled again.
        if (current() != a && current()->property("ins").toInt() == 1 && !b) {
            b = current();
            enabled_right_after_in = b->isEnabled();
        }
        return result->has_value();
    }, 30.0, 1.0 / 60);
    QCOMPARE(result->value(), true);
    // Even an entry of no length leaves input blocked for that sample, so a press meant for the
    // old screen does not land on the new one.
    QVERIFY(!enabled_right_after_in);
    QVERIFY(b->isEnabled());
}

void TestSceneRouter::screen_without_hooks()
{
    QQuickItem *a = current();
    // All hooks are optional: leaving out transition_in and handle_back must not stop the change
    // or leave the screen disabled.
    QCOMPARE(TaskRunner::run(SceneRouter::go(a, "scenes/test/plain"), 30.0, TaskRunner::FRAME).value(), true);
    QVERIFY(current() != a);
    QVERIFY(current()->isEnabled());
    // Also covers leaving a screen that has no exit hook for one that does have an entry hook.
    QCOMPARE(TaskRunner::run(SceneRouter::go(current(), "scenes/test/a"), 30.0, TaskRunner::FRAME).value(), true);
    QCOMPARE(current()->property("ins").toInt(), 1);
}

void TestSceneRouter::qml_callers()
{
    ui->add_scene("scenes/test/caller", R"(import QtQuick
import Torva.Ui.Navigation
Item {
    id: caller
    property int prepared: 0
    function leave() { SceneRouter.go(caller, "scenes/test/b", function() { prepared++ }, true) }
})");
    // The calling screen is replaced by its own call, so the pointer to it is a QPointer and the
    // result is judged by the new current screen.
    QVERIFY(SceneRouter::change_scene(ui->window, "scenes/test/caller"));
    QPointer<QQuickItem> caller = current();
    QMetaObject::invokeMethod(caller, "leave");
    QVERIFY(SceneRouter::navigating());
    TestLoop::step_until([&] { return !SceneRouter::navigating(); }, 30.0, 1.0 / 60);
    QVERIFY(current() != caller.data());
    QCOMPARE(current()->property("ins").toInt(), 1);
    // The last argument of the QML call is the silent flag, which reaches the new screen's hook as
    // brief.
    QVERIFY(current()->property("last_brief").toBool());
}

void TestSceneRouter::qml_prepare_is_awaited_data()
{
    QTest::addColumn<QString>("settle");
    QTest::newRow("promise resolved") << "resolve";
    // A rejected promise still counts as settled: the navigation goes on to the new screen.
    QTest::newRow("promise rejected") << "reject";
}

void TestSceneRouter::qml_prepare_is_awaited()
{
    QFETCH(QString, settle);
    ui->add_scene("scenes/test/waiter", R"(import QtQuick
import Torva.Ui.Navigation
Item {
    id: caller
    property var resolve_fn: null
    property var reject_fn: null
    function leave() {
        SceneRouter.go(caller, "scenes/test/b", function() {
            return new Promise(function(resolve, reject) { caller.resolve_fn = resolve; caller.reject_fn = reject })
        }, true)
    }
    function resolve() { resolve_fn() }
    function reject() { reject_fn("no data") }
})");
    QVERIFY(SceneRouter::change_scene(ui->window, "scenes/test/waiter"));
    QPointer<QQuickItem> caller = current();
    QMetaObject::invokeMethod(caller, "leave");
    // Behind the veil the screen stays until its preparation settles.
    TestLoop::step(3.0, 1.0 / 60);
    // Three seconds are far more than the 0.2 s exit, so only the open promise can be holding the
    // navigation.
    QVERIFY(SceneRouter::navigating());
    QCOMPARE(current(), caller.data());
    // The function is stored when the promise is created, so this shows that the preparation
    // really was called.
    QVERIFY(caller->property("resolve_fn").value<QJSValue>().isCallable());
    // The row's text is the name of the QML function to call, which resolves or rejects the stored
    // promise.
    QMetaObject::invokeMethod(caller, settle.toLatin1().constData());
    TestLoop::step_until([&] { return !SceneRouter::navigating(); }, 30.0, 1.0 / 60);
    QVERIFY(current() != caller.data());
    QCOMPARE(current()->property("ins").toInt(), 1);
}

QTEST_MAIN(TestSceneRouter)
#include "test_scene_router.moc"
