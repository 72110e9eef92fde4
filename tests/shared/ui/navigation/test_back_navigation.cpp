/*
 * Checks who receives a back request: an open panel in the invite or dialog layer, then the
 * current screen's handle_back, and failing both an Escape key sent to the focused item. Each test
 * gets a fresh window with DialogManager and BackNavigation started on it and a hooked screen
 * showing. Requests come from dispatch_back or from key events, and the outcome is read from
 * counters kept in the QML items. Requests made while SceneRouter is changing screens are expected
 * to be dropped.
 */
#include "shared/ui/navigation/back_navigation.h"
#include "shared/ui/navigation/scene_router.h"
#include "screens.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "support/task_runner.h"
#include "support/window_fixture.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"

#include <QKeyEvent>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_NavigationPlugin)

namespace {
// A dialog-like panel that counts the back requests it gets.
const QByteArray COUNTING = R"(import QtQuick
Item { property int backs: 0; function handle_back() { backs++ } })";
} // namespace

// Panels made by counting() have a handle_back of their own, so comparing their counters with the
// screen's tells exactly where a request went.
class TestBackNavigation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init();
    void cleanup();

    void order_data();
    void order();
    void back_during_navigation_does_nothing();
    void fading_dialog_answers_again();
    void without_any_handler_the_cancel_action_is_sent();
    void modal_frame_closes_on_the_cancel_action();
    void keys_are_the_back_request();
    void dialog_open_asks_the_window();

private:
    QQuickItem *counting(const char *layer) { return ui->make(COUNTING, ui->layer(layer)); }
    int backs(QQuickItem *item) const { return item->property("backs").toInt(); }

    // Owns the window and its layers; init() makes it anew and cleanup() destroys it, so no panel
    // outlives its test.
    std::unique_ptr<WindowFixture> ui;
    // Not owned here, and set again by each init() for the window made there.
    BackNavigation *back = nullptr;
};

void TestBackNavigation::init()
{
    ui = std::make_unique<WindowFixture>();
    ui->add_scene("scenes/test/a", TestScreens::HOOKED);
    ui->add_scene("scenes/test/plain", TestScreens::PLAIN);
    DialogManager::start(ui->window);
    back = BackNavigation::start(ui->window);
    QVERIFY(back);
    // Starting twice on one window gives back the same service, so a request is not handled twice.
    QCOMPARE(BackNavigation::start(ui->window), back);
    QCOMPARE(back->objectName(), QStringLiteral("BackNavigation"));
    // This screen has handle_back, so by default the screen is the last stop; tests that need the
    // Escape fallback change to another one.
    QVERIFY(SceneRouter::change_scene(ui->window, "scenes/test/a"));
}

void TestBackNavigation::cleanup()
{
    // The manager was started on the fixture's window, so it is stopped before that window is
    // destroyed.
    DialogManager::stop();
    ui.reset();
}

void TestBackNavigation::order_data()
{
    QTest::addColumn<QStringList>("open");   // layer of each panel, in opening order
    QTest::addColumn<QStringList>("hidden"); // which of them are hidden ("1" by index)
    QTest::addColumn<int>("expected");       // index that gets the request, -1: the screen
    QTest::newRow("nothing open: the screen") << QStringList{} << QStringList{} << -1;
    QTest::newRow("a dialog") << QStringList{"DialogLayer"} << QStringList{} << 0;
    QTest::newRow("latest dialog first") << QStringList{"DialogLayer", "DialogLayer"} << QStringList{} << 1;
    // The layer counts before the opening order: the invite wins whether it was opened first, as
    // here, or last, as in the next row.
    QTest::newRow("invite before dialogs") << QStringList{"InviteLayer", "DialogLayer"} << QStringList{} << 0;
    QTest::newRow("invite opened first still first") << QStringList{"DialogLayer", "InviteLayer"} << QStringList{} << 1;
    // Panels 0 and 1 are both dialogs and 1 is the latest, but it is hidden, so the request goes
    // to 0.
    QTest::newRow("hidden dialog skipped") << QStringList{"DialogLayer", "DialogLayer"} << QStringList{"1"} << 0;
    QTest::newRow("hidden invite skipped") << QStringList{"DialogLayer", "InviteLayer"} << QStringList{"1"} << 0;
    QTest::newRow("all hidden: the screen") << QStringList{"DialogLayer"} << QStringList{"0"} << -1;
}

// Builds the panels of the row, hides the listed ones, then sends one request. Panels are made in
// list order, so an index in the row is also an index into panels.
void TestBackNavigation::order()
{
    QFETCH(QStringList, open);
    QFETCH(QStringList, hidden);
    QFETCH(int, expected);
    QList<QQuickItem *> panels;
    for (const QString &layer : open)
        panels << counting(layer.toLatin1().constData());
    for (const QString &h : hidden)
        panels.at(h.toInt())->setVisible(false);
    // A child without handle_back is no dialog.
    ui->make("import QtQuick\nItem {}", ui->layer("DialogLayer"));

    QCOMPARE(back->top_dialog(), expected >= 0 ? panels.at(expected) : nullptr);
    back->dispatch_back();
    QQuickItem *screen = SceneRouter::current_screen(ui->window);
    // Looking at all the panels, not just the expected one, shows that the request is neither
    // passed on nor delivered twice.
    for (int i = 0; i < panels.size(); ++i)
        QCOMPARE(backs(panels.at(i)), i == expected ? 1 : 0);
    QCOMPARE(backs(screen), expected < 0 ? 1 : 0);
}

void TestBackNavigation::back_during_navigation_does_nothing()
{
    QQuickItem *panel = counting("DialogLayer");
    QQuickItem *screen = SceneRouter::current_screen(ui->window);
    // The task runs at once up to its first wait, so the router is already navigating when the
    // request below is sent.
    auto result = TaskRunner::start(SceneRouter::go(screen, "scenes/test/plain"));
    back->dispatch_back();
    QCOMPARE(backs(panel), 0);
    QCOMPARE(backs(screen), 0);
    TestLoop::step_until([&] { return result->has_value(); }, 30.0, 1.0 / 60);
    // The panel sits in the dialog layer, not in the screen, so it survives the change and gets
    // this second request. Its count of 1 shows that the first was dropped, not kept for later.
    back->dispatch_back();
    QCOMPARE(backs(panel), 1);
}

void TestBackNavigation::fading_dialog_answers_again()
{
    int called = 0;
    // Held in a QPointer, which turns null when the item is deleted, so the end of the fade can be
    // checked without touching a dead object.
    QPointer<QQuickItem> dialog = DialogManager::Instance()->show_dialog(
        QStringLiteral("t"), QStringLiteral("m"), {DialogManager::_button("a", "blue")},
        {Callable::of([&] { ++called; })});
    back->dispatch_back();
    QVERIFY(dialog->property("closing").toBool());
    // A closing dialog is still the top one, which keeps a quick second request from falling
    // through to the screen behind it.
    QCOMPARE(back->top_dialog(), dialog.data());
    back->dispatch_back(); // reaches it again while it fades; closing twice is harmless
    TestLoop::step(0.3);
    TestLoop::pump(1);
    QVERIFY(!dialog);
    QVERIFY(!back->top_dialog());
    // Closing by back does not run the button's callback.
    QCOMPARE(called, 0);
    QCOMPARE(backs(SceneRouter::current_screen(ui->window)), 0);
}

void TestBackNavigation::without_any_handler_the_cancel_action_is_sent()
{
    QVERIFY(SceneRouter::change_scene(ui->window, "scenes/test/plain"));
    QQuickItem *screen = SceneRouter::current_screen(ui->window);
    // Key events go to the item with active focus, so without this the counters on the screen
    // would not move.
    UiParts::find_item(screen, QStringLiteral("Focus"))->forceActiveFocus();
    back->dispatch_back();
    QCOMPARE(screen->property("escapes_down").toInt(), 1);
    QCOMPARE(screen->property("escapes_up").toInt(), 1);
    // Escape from the keyboard is the back request on desktop: one press, one release again.
    QTest::keyClick(ui->window, Qt::Key_Escape);
    QCOMPARE(screen->property("escapes_down").toInt(), 2);
    QCOMPARE(screen->property("escapes_up").toInt(), 2);
}

void TestBackNavigation::modal_frame_closes_on_the_cancel_action()
{
    ui->add_scene("scenes/test/modal", R"(import QtQuick
import Torva.Ui.Dialogs
Item { UIModal { objectName: "Modal"; title: "x" } })");
    // The modal is part of the screen itself and not a child of the dialog layer, so top_dialog()
    // does not find it.
    QVERIFY(SceneRouter::change_scene(ui->window, "scenes/test/modal"));
    QPointer<QQuickItem> modal = UiParts::find_item(SceneRouter::current_screen(ui->window), QStringLiteral("Modal"));
    QVERIFY(modal);
    // No dialog for back navigation, so the request becomes the cancel action it takes.
    QVERIFY(!back->top_dialog());
    back->dispatch_back();
    TestLoop::step(0.3);
    TestLoop::pump(1);
    QVERIFY(!modal);
}

void TestBackNavigation::keys_are_the_back_request()
{
    QQuickItem *screen = SceneRouter::current_screen(ui->window);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    // sendEvent delivers before it returns, so the accepted flags and the counter can be read
    // straight away. Press and release together make one request.
    QCoreApplication::sendEvent(ui->window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Back, Qt::NoModifier);
    QCoreApplication::sendEvent(ui->window, &release);
    QVERIFY(press.isAccepted());
    QVERIFY(release.isAccepted());
    QCOMPARE(backs(screen), 1);
    // Held down, the key repeats: one request only.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier, QString(), true);
    // The last constructor argument marks this press as an auto-repeat. It must not count, or
    // holding the key would go back through several screens.
    QCoreApplication::sendEvent(ui->window, &repeat);
    QCOMPARE(backs(screen), 1);
#if !defined(Q_OS_ANDROID)
    QTest::keyClick(ui->window, Qt::Key_Escape);
    QCOMPARE(backs(screen), 2);
#endif
}

void TestBackNavigation::dialog_open_asks_the_window()
{
    QQuickItem *screen = SceneRouter::current_screen(ui->window);
    QVERIFY(!BackNavigation::dialog_open(screen));
    // A null item is allowed and means no dialog.
    QVERIFY(!BackNavigation::dialog_open(nullptr));
    DialogManager::Instance()->show_alert(QStringLiteral("t"), QStringLiteral("m"));
    QVERIFY(BackNavigation::dialog_open(screen));
    // The question may be asked with the window itself as well as with an item inside it.
    QVERIFY(BackNavigation::dialog_open(ui->window));

    // A window without the service has no dialog open by this measure.
    WindowFixture other;
    QQuickItem *item = other.make("import QtQuick\nItem {}", other.layer("ScreenHost"));
    // This panel would count as an open dialog if the service ran here, so the false below comes
    // from the service being absent.
    other.make(COUNTING, other.layer("DialogLayer"));
    QVERIFY(!BackNavigation::dialog_open(item));
}

QTEST_MAIN(TestBackNavigation)
#include "test_back_navigation.moc"
