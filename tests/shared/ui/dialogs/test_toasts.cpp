#include "shared/ui/callable.h"
#include "shared/ui/design.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/keyboard_inset_manager.h"
#include "shared/ui/scene_marks.h"
#include "shared/ui/dialogs/toast.h"
#include "shared/ui/dialogs/toast_stack.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "support/window_fixture.h"
#include "support/task_runner.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)

namespace {
// Stands in for the achievement toast scene: it records how it was configured and
// completes when the test says so.
const QByteArray ACHIEVEMENT_TOAST = R"(import QtQuick
Item {
    width: 400; height: 120
    property string title: ""
    property var done
    property var tapped
    function configure_earned(t, on_tapped, on_complete) { title = t; tapped = on_tapped; done = on_complete }
    function configure_claimed(t, coins, gems, xp, on_complete) { title = t + ":" + coins + "/" + gems + "/" + xp; done = on_complete }
    function finish() { done.call([]) }
})";
} // namespace

class TestToasts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init();
    void cleanup();

    void plain_toast_lives_three_seconds();
    void type_looks_data();
    void type_looks();
    void tint_multiplies_the_panel();
    void cap_removes_oldest_plain_toast();
    void achievement_toasts_come_one_at_a_time();
    void achievement_queue_survives_bad_completion();
    void hold_keeps_achievements_back();
    void clearance_lifts_above_marked_controls();
    void keyboard_lifts_the_column_data();
    void keyboard_lifts_the_column();
    void keyboard_height_in_canvas_units();

private:
    // Asked of the manager each time, because one case restarts the manager and a stored pointer
    // would then refer to the old stack.
    ToastStack *stack() const { return dm->toast_stack(); }
    // Keeps the order of the stack, so last() is the achievement added most recently. The list is
    // a copy and does not follow later changes.
    QList<QQuickItem *> achievements() const
    {
        QList<QQuickItem *> out;
        for (QQuickItem *t : stack()->toasts())
            if (ToastStack::is_achievement_toast(t))
                out << t;
        return out;
    }

    std::unique_ptr<WindowFixture> ui;
    DialogManager *dm = nullptr;
};

void TestToasts::init()
{
    ui = std::make_unique<WindowFixture>();
    ui->add_scene(routes::ACHIEVEMENT_TOAST, ACHIEVEMENT_TOAST);
    dm = DialogManager::start(ui->window);
    QVERIFY(stack());
    QCOMPARE(stack()->parentItem(), ui->layer("ToastColumn"));
    TestLoop::pump(1);
}

void TestToasts::cleanup()
{
    // Static, so it would otherwise carry over into the next case and lift its column.
    KeyboardInsetManager::simulated_height_px = 0;
    DialogManager::stop();
    ui.reset();
}

void TestToasts::plain_toast_lives_three_seconds()
{
    // The markup must appear as typed: the label keeps the tags in its text and uses the plain
    // text format, so a message cannot style itself.
    dm->toast(QStringLiteral("<i>سلام</i>"), DialogManager::SUCCESS);
    QCOMPARE(stack()->toasts().size(), 1);
    QPointer<QQuickItem> toast = stack()->toasts().first();
    QQuickItem *label = UiParts::find_item(toast, QStringLiteral("ToastLabel"));
    QCOMPARE(label->property("text").toString(), QStringLiteral("<i>سلام</i>"));
    QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(toast->opacity(), 0.0);
    // The steps add up to a timeline: partly faded in at 0.15 s, opaque at 0.35 s, fading out at
    // 2.85 s and gone by 3.15 s.
    TestLoop::step(0.15);
    QVERIFY(toast->opacity() > 0.3 && toast->opacity() < 0.7);
    TestLoop::step(0.2);
    QCOMPARE(toast->opacity(), 1.0);
    TestLoop::step(2.5);
    QVERIFY(toast && toast->opacity() < 1.0);
    TestLoop::step(0.3);
    // The toast may be released by a deferred delete, which needs a turn of the event loop before
    // the guarded pointer clears.
    TestLoop::pump(1);
    QVERIFY(!toast);
    QVERIFY(stack()->toasts().isEmpty());
}

void TestToasts::type_looks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<QString>("icon");
    QTest::newRow("info") << 0 << QColor::fromRgbF(1, 1, 1) << "g_info.png";
    QTest::newRow("success") << 1 << QColor::fromRgbF(0.78f, 1, 0.86f) << "g_check.png";
    QTest::newRow("warning") << 2 << QColor::fromRgbF(1, 0.95f, 0.85f) << "g_warning.png";
    QTest::newRow("error") << 3 << QColor::fromRgbF(1, 0.72f, 0.72f) << "g_report.png";
    // A type outside 0 to 3, on either side, falls back to the info look instead of failing.
    QTest::newRow("seven") << 7 << QColor::fromRgbF(1, 1, 1) << "g_info.png";
    QTest::newRow("negative") << -1 << QColor::fromRgbF(1, 1, 1) << "g_info.png";
}

void TestToasts::type_looks()
{
    QFETCH(int, type);
    QFETCH(QColor, tint);
    QFETCH(QString, icon);
    dm->toast(QStringLiteral("x"), type);
    // last() is the toast just raised; the cast also proves that a plain message builds a Toast
    // and not some other item.
    auto *toast = qobject_cast<Toast *>(stack()->toasts().last());
    QVERIFY(toast);
    QCOMPARE(toast->tint(), tint);
    QCOMPARE(toast->icon(), QStringLiteral("assets/ui/b/icons/") + icon);
    QCOMPARE(UiParts::find_item(toast, QStringLiteral("ToastIcon"))->property("name").toString(), toast->icon());
}

void TestToasts::tint_multiplies_the_panel()
{
    // Each channel of the panel is its fill times the type's tint: an error toast is the
    // info toast's panel with less green and blue, never a lighter wash over it. They
    // stand over a dark screen, as in the client.
    QVERIFY(ui->make("import QtQuick\nRectangle { color: \"#05080f\"; anchors.fill: parent }", ui->layer("ScreenHost")));
    dm->toast(QStringLiteral("x"), DialogManager::INFO);
    dm->toast(QStringLiteral("x"), DialogManager::ERROR);
    // Past the fade-in seen in the lifetime case, so the fade no longer affects the colours.
    TestLoop::step(0.4);
    const QList<QQuickItem *> toasts = stack()->toasts();
    QCOMPARE(toasts.size(), 2);
    // Both toasts are read from one image, so they share the same backdrop and the same moment.
    const QImage shot = ui->window->grabWindow();
    auto panel_colour = [&](QQuickItem *toast) {
        // Low in the panel's middle, clear of the icon and the text.
        const QPointF p = toast->mapToScene(QPointF(toast->width() / 2, toast->height() - 8));
        // The grabbed image is in device pixels while item positions are in window units, hence
        // the scaling by the pixel ratio.
        return shot.pixelColor((p * shot.devicePixelRatio()).toPoint());
    };
    const QColor info = panel_colour(toasts.at(0));
    const QColor error = panel_colour(toasts.at(1));
    const QColor tint = Toast::tint_for(DialogManager::ERROR);
    const auto msg = qPrintable(QStringLiteral("info %1, error %2").arg(info.name(), error.name()));
    // What shows through the panel's alpha is not tinted: only the panel's own share is.
    const QColor fill = Design::SURFACE_INSET;
    // A panel pixel is backdrop * (1 - alpha) + fill * alpha * tint. The info tint is 1, so the
    // backdrop cancels out and the error pixel is lower by fill * alpha * (1 - tint). With a tint
    // of 0.72, 28 % of the panel's own share goes. The 255 converts channel fractions to the pixel
    // scale.
    auto expected = [&](double info_channel, double fill_channel, double tint_channel) {
        return info_channel - fill_channel * 255.0 * fill.alphaF() * (1.0 - tint_channel);
    };
    // The error tint leaves red at 1, so red must match the info toast; the allowance of 2 covers
    // rounding.
    QVERIFY2(qAbs(error.red() - info.red()) <= 2, msg);
    QVERIFY2(qAbs(error.green() - expected(info.green(), fill.greenF(), tint.greenF())) <= 2, msg);
    QVERIFY2(qAbs(error.blue() - expected(info.blue(), fill.blueF(), tint.blueF())) <= 2, msg);

    // Nor is any corner of a panel lighter than its middle: no light marks where the
    // rounding is.
    for (QQuickItem *toast : toasts) {
        const QColor middle = panel_colour(toast);
        const QRectF r = toast->mapRectToScene(QRectF(0, 0, toast->width(), toast->height()));
        const double d = shot.devicePixelRatio();
        // Samples the two top corners as squares of 16 units. The right one starts 16 units in
        // from the edge so that it stays within the toast's bounds.
        for (const QPointF corner : {r.topLeft(), r.topRight() - QPointF(16, 0)}) {
            for (int y = 0; y < int(16 * d); ++y)
                for (int x = 0; x < int(16 * d); ++x) {
                    const QColor c = shot.pixelColor((corner * d).toPoint() + QPoint(x, y));
                    // Pixels outside the rounding show the dark screen, so they pass too; only
                    // something lighter than the middle by more than 4 fails.
                    QVERIFY2(c.lightness() <= middle.lightness() + 4,
                             qPrintable(QStringLiteral("%1 at (%2,%3) of a corner, middle %4").arg(c.name()).arg(x).arg(y).arg(middle.name())));
                }
        }
    }
}

void TestToasts::cap_removes_oldest_plain_toast()
{
    // Raised first, so it is the oldest toast of all. A limit that went by age alone would remove
    // it instead of plain toast 0.
    dm->show_achievement_earned_toast(QStringLiteral("a"));
    QList<QPointer<QQuickItem>> plain;
    for (int i = 0; i < 3; ++i) {
        dm->toast(QString::number(i));
        plain << stack()->toasts().last();
    }
    // Three plain toasts plus the achievement, which does not count towards the limit of three.
    QCOMPARE(stack()->toasts().size(), 4);
    dm->toast(QStringLiteral("3"));
    // The oldest plain toast goes at once, without a fade; the achievement stays.
    QCOMPARE(stack()->toasts().size(), 4);
    QVERIFY(!stack()->toasts().contains(plain.first().data()));
    // The removed toast may already be freed or still be waiting for deletion; either counts as
    // gone.
    QVERIFY(plain.first() == nullptr || UiTree::is_removing(plain.first()));
    QCOMPARE(achievements().size(), 1);
    for (int i = 0; i < 3; ++i)
        dm->toast(QString::number(10 + i));
    QCOMPARE(stack()->toasts().size(), 4);
    QCOMPARE(achievements().size(), 1);
}

void TestToasts::achievement_toasts_come_one_at_a_time()
{
    int tapped = 0;
    // The callable captures the counter by reference, so it must not be called after this case
    // returns.
    dm->show_achievement_earned_toast(QStringLiteral("اولین برد"), Callable::of([&] { ++tapped; }));
    dm->show_achievement_claimed_toast(QStringLiteral("ده برد"), 50, 2, 100);
    QCOMPARE(achievements().size(), 1);
    // The queue counts the toasts that wait, not the one on show.
    QCOMPARE(dm->achievement_queue_size(), 1);
    QQuickItem *first = achievements().first();
    QCOMPARE(first->property("title").toString(), QStringLiteral("اولین برد"));
    QMetaObject::invokeMethod(first->property("tapped").value<QObject *>(), "call", Q_ARG(QVariantList, {}));
    QCOMPARE(tapped, 1);

    QMetaObject::invokeMethod(first, "finish");
    QCOMPARE(dm->achievement_queue_size(), 0);
    QCOMPARE(achievements().size(), 2);
    // Three different amounts prove that coins, gems and xp arrive in that order.
    QCOMPARE(achievements().last()->property("title").toString(), QStringLiteral("ده برد:50/2/100"));
    QVERIFY(dm->achievement_showing());
    QMetaObject::invokeMethod(achievements().last(), "finish");
    QVERIFY(!dm->achievement_showing());
}

void TestToasts::achievement_queue_survives_bad_completion()
{
    dm->show_achievement_earned_toast(QStringLiteral("a"));
    dm->show_achievement_earned_toast(QStringLiteral("b"));
    dm->show_achievement_earned_toast(QStringLiteral("c"));
    QQuickItem *a = achievements().first();
    // A completion made twice releases the queue once.
    QMetaObject::invokeMethod(a, "finish");
    QMetaObject::invokeMethod(a, "finish");
    // The first completion brought up b and left c waiting. Had the second one counted as well, c
    // would be showing and the queue would be empty.
    QCOMPARE(achievements().size(), 2);
    QCOMPARE(dm->achievement_queue_size(), 1);
    // A toast that goes without completing does not stall the queue.
    delete achievements().last();
    // Deleting b without a completion was enough to bring up c, with no step in between.
    QCOMPARE(dm->achievement_queue_size(), 0);
    QCOMPARE(achievements().last()->property("title").toString(), QStringLiteral("c"));
}

void TestToasts::hold_keeps_achievements_back()
{
    QQuickItem *screen = ui->make("import QtQuick\nItem { anchors.fill: parent }", ui->layer("ScreenHost"));
    SceneMarks::join(screen, ToastStack::HOLD_GROUP);
    dm->show_achievement_earned_toast(QStringLiteral("a"));
    dm->toast(QStringLiteral("plain"));
    // The hold applies to achievements alone: the plain toast raised after it is shown at once.
    QCOMPARE(stack()->held().size(), 1);
    QVERIFY(achievements().isEmpty());
    QCOMPARE(stack()->toasts().size(), 1);
    // Time by itself does not release the hold while the screen stays visible.
    TestLoop::step(0.5);
    QCOMPARE(stack()->held().size(), 1);

    screen->setVisible(false);
    // The hidden screen is noticed on the next frame, not inside setVisible().
    TestLoop::step(1.0 / 60);
    QVERIFY(stack()->held().isEmpty());
    QCOMPARE(achievements().size(), 1);

    // A hidden member holds nothing; a visible one again holds.
    screen->setVisible(true);
    // Completes and removes the first toast, so that the visible screen is the sole reason why the
    // next one waits.
    QMetaObject::invokeMethod(achievements().first(), "finish");
    delete achievements().first();
    dm->show_achievement_claimed_toast(QStringLiteral("b"), 1, 0, 0);
    QCOMPARE(stack()->held().size(), 1);
    delete screen; // leaving the tree ends the hold
    TestLoop::step(1.0 / 60);
    QVERIFY(stack()->held().isEmpty());
    QCOMPARE(achievements().size(), 1);
}

void TestToasts::clearance_lifts_above_marked_controls()
{
    QCOMPARE(stack()->bottom_inset(), ToastStack::BOTTOM_MARGIN);
    QQuickItem *bar = ui->make("import QtQuick\nItem { x: 0; y: 1080; width: 720; height: 200 }", ui->layer("ScreenHost"));
    SceneMarks::join(bar, ToastStack::CLEAR_GROUP);
    // The bar's top is 200 above the bottom edge; with a gap of 16 that makes 216.
    QCOMPARE(stack()->clearance(), 216.0);
    dm->toast(QStringLiteral("x"));
    QCOMPARE(stack()->lift(), 216.0);

    // Beside the column: no lift.
    bar->setWidth(40);
    // A bar 40 wide ends left of the column, so there is nothing to rise above.
    QCOMPARE(stack()->clearance(), 0.0);
    bar->setWidth(720);
    // A lift above 45 % of the height does not count.
    bar->setY(1280 - 700);
    // Rising above a top edge at 580 would take 700 + 16 = 716, over the limit of 0.45 * 1280 =
    // 576.
    QCOMPARE(stack()->clearance(), 0.0);
    // Too tall to rise above and across the whole width: nothing to pass beside.
    QCOMPARE(stack()->side_clearance(), 0.0);
    // Two tall cards at the sides: the column passes between them, and rises above a
    // short control between them only.
    bar->setWidth(140);
    QQuickItem *card = ui->make("import QtQuick\nItem { x: 580; y: 200; width: 140; height: 1080 }", ui->layer("ScreenHost"));
    SceneMarks::join(card, ToastStack::CLEAR_GROUP);
    QQuickItem *dock = ui->make("import QtQuick\nItem { x: 200; y: 1200; width: 100; height: 60 }", ui->layer("ScreenHost"));
    SceneMarks::join(dock, ToastStack::CLEAR_GROUP);
    // The side cards are 140 wide; with the gap of 16 the column keeps 156 clear.
    QCOMPARE(stack()->side_clearance(), 156.0);
    // The dock's top is 80 above the bottom edge, so 80 + 16 = 96; the cards are passed at the
    // side and add nothing.
    QCOMPARE(stack()->clearance(), 96.0);
    // A card in the upper half does not narrow the column.
    card->setHeight(300);
    // With its top back at 1080 the bar is low enough to rise above, so it no longer narrows the
    // column either.
    bar->setY(1080);
    QCOMPARE(stack()->side_clearance(), 0.0);
    delete card;
    delete dock;
    bar->setWidth(720);
    bar->setY(1080);
    // clearance() follows a moved control directly, but the lift is brought up to date by a step.
    TestLoop::step(0.05);
    QCOMPARE(stack()->lift(), 216.0);

    // While a dialog is up the column stays at its plain margin.
    QQuickItem *dialog = dm->show_dialog(QStringLiteral("t"), QStringLiteral("m"));
    TestLoop::step(0.05);
    // The bar is still there, yet it counts for nothing while the dialog is open; the lift returns
    // once the dialog is removed.
    QCOMPARE(stack()->clearance(), 0.0);
    QCOMPARE(stack()->lift(), ToastStack::BOTTOM_MARGIN);
    DialogManager::remove_dialog(dialog);
    TestLoop::step(0.05);
    QCOMPARE(stack()->lift(), 216.0);
}

void TestToasts::keyboard_lifts_the_column_data()
{
    QTest::addColumn<int>("keyboard");
    QTest::addColumn<double>("field_top"); // < 0: no focused field
    // The column keeps 28 above the keyboard's top or the focused field's top, whichever is
    // higher, up to 80 % of the height.
    QTest::addColumn<double>("inset");
    // Keyboard 500 of 1280: its top is at 780.
    QTest::newRow("keyboard only") << 500 << -1.0 << 500.0 + 28.0;
    // The field's top is 680 above the bottom edge, higher than the keyboard's 500, so the inset
    // is 708.
    QTest::newRow("field above the keyboard") << 500 << 600.0 << 1280.0 - 600.0 + 28.0;
    // The field's top lies under the keyboard, only 280 above the bottom edge, so the keyboard
    // decides.
    QTest::newRow("field below the keyboard top") << 500 << 1000.0 << 500.0 + 28.0;
    // Clearing the field would take 1180 + 28 = 1208; the limit is 1024.
    QTest::newRow("at most 80 %") << 500 << 100.0 << 0.8 * 1280.0;
}

void TestToasts::keyboard_lifts_the_column()
{
    QFETCH(int, keyboard);
    QFETCH(double, field_top);
    QFETCH(double, inset);
    QQuickItem *form = ui->make(R"(import QtQuick
Item { anchors.fill: parent
    TextInput { objectName: "Field"; x: 100; width: 500; height: 80 }
})", ui->layer("ScreenHost"));
    QQuickItem *field = UiParts::find_item(form, QStringLiteral("Field"));
    if (field_top >= 0) {
        field->setY(field_top);
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
    }
    KeyboardInsetManager::simulated_height_px = keyboard;
    // The inset is computed on request, so it needs no step after the height changes.
    QCOMPARE(stack()->bottom_inset(), inset);
    dm->toast(QStringLiteral("x"));
    QCOMPARE(stack()->lift(), inset);
    // A read-only field is not an input.
    field->setProperty("readOnly", true);
    TestLoop::step(0.05);
    QCOMPARE(stack()->lift(), 500.0 + 28.0);
    KeyboardInsetManager::simulated_height_px = 0;
    TestLoop::step(0.05);
    QCOMPARE(stack()->lift(), ToastStack::BOTTOM_MARGIN);
    delete form;
}

void TestToasts::keyboard_height_in_canvas_units()
{
    // A 432 x 936 window shows the 720-wide canvas at 0.6: 1560 units high.
    DialogManager::stop();
    // Replaces the fixture that init() made. The manager is stopped first because it was started
    // on the old window.
    ui = std::make_unique<WindowFixture>(432, 936);
    dm = DialogManager::start(ui->window);
    QCOMPARE(stack()->height(), 1560.0);
    QCOMPARE(stack()->bottom_inset(), ToastStack::BOTTOM_MARGIN);
    KeyboardInsetManager::simulated_height_px = 300; // window pixels: 500 units
    // 300 window pixels at a scale of 0.6 are 500 units; taking the pixels as units would give
    // 328.
    QCOMPARE(stack()->bottom_inset(), 500.0 + 28.0);
}

QTEST_MAIN(TestToasts)
#include "test_toasts.moc"
