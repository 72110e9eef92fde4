/*
 * Raises a simulated keyboard over test forms and checks which item the inset service adopts, how
 * far it moves or shortens that item, and how the change eases in and out. A case sets the static
 * keyboard height, gives a field the focus, steps the loop by some seconds and then reads the
 * service and the item's geometry. The service starts before the forms load and stops before the
 * window is destroyed. Expected numbers are in units of a canvas 720 wide and 1280 high, unless a
 * case builds its own window.
 */
#include "shared/ui/keyboard_inset_manager.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "support/window_fixture.h"
#include "support/task_runner.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <cmath>

// A statically linked QML module has to be imported into the executable by name; without this the
// import lines in the QML strings below would not resolve.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)

namespace {
// Low, Pass and ReadOnly share y 900, so a difference between their results comes from the echo
// mode or the read-only flag, not from position. FormA sits at x 10 so that an unwanted sideways
// move would show. FitForm counts its hook calls in on and off, and the Column owns the position
// of InLayout.
const QByteArray FORMS = R"(import QtQuick
import Torva.Ui
Item {
    anchors.fill: parent
    Item {
        objectName: "FormA"
        SceneMarks.groups: ["kb_avoid_root"]
        x: 10; width: 720; height: 1280
        TextInput { objectName: "High"; y: 200; width: 300; height: 80 }
        TextInput { objectName: "Low"; y: 900; width: 300; height: 80 }
        TextInput { objectName: "Pass"; y: 900; x: 360; width: 300; height: 80; echoMode: TextInput.Password }
        TextInput { objectName: "Off"; y: 2000; width: 300; height: 80 }
        TextInput { objectName: "ReadOnly"; y: 900; width: 300; height: 80; readOnly: true }
    }
    Item {
        objectName: "FormB"
        SceneMarks.groups: ["kb_avoid_root"]
        width: 720; height: 1280
        TextInput { objectName: "BField"; y: 800; width: 300; height: 80 }
    }
    Item {
        objectName: "FitForm"
        SceneMarks.groups: ["kb_avoid_root"]
        SceneMarks.kb_fit: true
        width: 720; height: 1280
        property int on: 0
        property int off: 0
        function on_keyboard_fit_changed(active) { if (active) on++; else off++ }
        TextInput { objectName: "FitField"; y: 900; width: 300; height: 80 }
    }
    Column {
        Item {
            objectName: "InLayout"
            SceneMarks.groups: ["kb_avoid_root"]
            width: 720; height: 200
            TextInput { objectName: "LayoutField"; y: 100; width: 300; height: 80 }
        }
    }
    Item {
        objectName: "Unmarked"
        y: 0; width: 720; height: 1280
        Item { TextInput { objectName: "Deep"; y: 900; width: 300; height: 80 } }
    }
})";
} // namespace

class TestKeyboardInset : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init();
    void cleanup();

    void move_mode_target_data();
    void move_mode_target();
    void eases_exponentially_and_back();
    void focus_moving_to_another_form();
    void fit_mode_hook_once_each_way();
    void fit_mode_on_a_filled_dialog();
    void roots_that_do_not_move();
    void removed_root_is_forgotten();
    void f8_simulates_a_keyboard();
    void keyboard_height_in_canvas_units();

private:
    // Searches the tree anew on each call, so a case that deletes a form holds no stale pointer to
    // it here.
    QQuickItem *item(const char *name) const { return UiParts::find_item(screen, QString::fromLatin1(name)); }
    void focus(const char *name)
    {
        item(name)->forceActiveFocus();
        QVERIFY(item(name)->hasActiveFocus());
    }

    std::unique_ptr<WindowFixture> ui;
    KeyboardInsetManager *kb = nullptr;
    // Clears itself when the screen is deleted, which lets cleanup() delete it even after a case
    // has already done so.
    QPointer<QQuickItem> screen;
};

void TestKeyboardInset::init()
{
    ui = std::make_unique<WindowFixture>();
    kb = KeyboardInsetManager::start(ui->window);
    QCOMPARE(KeyboardInsetManager::Instance(), kb);
    // Scenes reach the same service, not one QML built for itself.
    QQuickItem *reader = ui->make("import QtQuick\nimport Torva.Ui\nItem { property QtObject kb: KeyboardInsetManager }",
                                  ui->layer("ScreenHost"));
    QVERIFY(reader);
    QCOMPARE(reader->property("kb").value<QObject *>(), kb);
    delete reader;
    screen = ui->make(FORMS, ui->layer("ScreenHost"));
    QVERIFY(screen);
    TestLoop::pump(1);
}

void TestKeyboardInset::cleanup()
{
    // The height is static and outlives both service and window; left set, it would raise the
    // keyboard in the next case.
    KeyboardInsetManager::simulated_height_px = 0;
    KeyboardInsetManager::stop();
    delete screen.data();
    ui.reset();
}

void TestKeyboardInset::move_mode_target_data()
{
    // The target is the upward shift: the field's bottom edge plus a gap of 24, less the available
    // bottom, kept between 0 and 60 % of the canvas height. High ends at 280, or 304 with the gap,
    // which is above 780, so nothing moves.
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("target");
    // Keyboard 500 of 1280: the available bottom is 780.
    QTest::newRow("above the keyboard") << "High" << 0.0;
    // The field ends at 900 + 80 = 980, so the shift is 224.
    QTest::newRow("behind the keyboard") << "Low" << 980.0 + 24.0 - 780.0;
    // A password field asks for a further 9 % of the height, 115.2 units, which makes 339.2.
    QTest::newRow("password, same place") << "Pass" << 980.0 + 0.09 * 1280.0 + 24.0 - 780.0;
    // Unlimited, the shift would be 2080 + 24 - 780 = 1324; the limit is 768.
    QTest::newRow("very low: at most 60 %") << "Off" << 0.6 * 1280.0;
    QTest::newRow("read-only: not an input") << "ReadOnly" << 0.0;
}

void TestKeyboardInset::move_mode_target()
{
    QFETCH(QString, field);
    QFETCH(double, target);
    KeyboardInsetManager::simulated_height_px = 500;
    focus(field.toLatin1().constData());
    TestLoop::step(1.0);
    QCOMPARE(kb->target(), target);
    // An exponential ease at rate 18 still lacks about 1.5e-8 of the way after one second, more
    // than the 1e-12 QCOMPARE tolerates for doubles, so this also needs the shift to land exactly
    // on the target.
    QCOMPARE(kb->shift(), target);
    QCOMPARE(item("FormA")->y(), -target);
    QCOMPARE(item("FormA")->x(), 10.0);
}

void TestKeyboardInset::eases_exponentially_and_back()
{
    QSignalSpy changed(kb, &KeyboardInsetManager::inset_changed);
    KeyboardInsetManager::simulated_height_px = 500;
    focus("Low");
    TestLoop::step(0.05, 0.05);
    const double target = 224.0;
    // After 0.05 s the share covered is 1 - e^-0.9, about 0.593, so the shift is near 132.9 of
    // 224.
    QVERIFY(std::abs(kb->shift() - target * (1.0 - std::exp(-18.0 * 0.05))) < 1e-6);
    QCOMPARE(changed.last().at(0).toDouble(), kb->shift());
    TestLoop::step(1.0);
    QCOMPARE(item("FormA")->y(), -target);
    QCOMPARE(kb->adopted_root(), item("FormA"));

    // The keyboard goes: the form eases back and is let go.
    KeyboardInsetManager::simulated_height_px = 0;
    TestLoop::step(0.05, 0.05);
    QVERIFY(item("FormA")->y() < 0 && item("FormA")->y() > -target);
    TestLoop::step(1.0);
    // A fuzzy comparison with 0.0 passes for an exact zero alone, so the form must return fully
    // and not merely come close.
    QCOMPARE(item("FormA")->y(), 0.0);
    QVERIFY(!kb->adopted_root());
    QCOMPARE(changed.last().at(0).toDouble(), 0.0);
}

void TestKeyboardInset::focus_moving_to_another_form()
{
    KeyboardInsetManager::simulated_height_px = 500;
    focus("Low");
    TestLoop::step(1.0);
    QCOMPARE(item("FormA")->y(), -224.0);
    focus("BField");
    TestLoop::step(1.0 / 60, 1.0 / 60);
    // The form that lost the focus is put back within a single frame, without easing, while the
    // new one starts its own ease from zero: 124 * (1 - e^-0.3), about 32.1.
    QCOMPARE(item("FormA")->y(), 0.0);
    QCOMPARE(kb->adopted_root(), item("FormB"));
    const double target = 880.0 + 24.0 - 780.0;
    QVERIFY(std::abs(kb->shift() - target * (1.0 - std::exp(-18.0 / 60))) < 1e-6);
    TestLoop::step(1.0);
    QCOMPARE(item("FormB")->y(), -target);
}

void TestKeyboardInset::fit_mode_hook_once_each_way()
{
    QQuickItem *form = item("FitForm");
    KeyboardInsetManager::simulated_height_px = 500;
    focus("FitField");
    TestLoop::step(1.0);
    QVERIFY(kb->fit_mode());
    // One second spans many frames, yet the hook may run once per change of state, not once per
    // frame.
    QCOMPARE(form->property("on").toInt(), 1);
    QCOMPARE(form->property("off").toInt(), 0);
    // Shortened from below by what the keyboard covers; not moved.
    QCOMPARE(form->height(), 780.0);
    QCOMPARE(form->y(), 0.0);

    KeyboardInsetManager::simulated_height_px = 0;
    TestLoop::step(1.0);
    // The height from before the keyboard comes back, so the service has to remember it while the
    // form is shortened.
    QCOMPARE(form->height(), 1280.0);
    QCOMPARE(form->property("on").toInt(), 1);
    QCOMPARE(form->property("off").toInt(), 1);
    QVERIFY(!kb->adopted_root());
}

void TestKeyboardInset::fit_mode_on_a_filled_dialog()
{
    // Dialogs fill their layer; fit mode then raises the bottom anchor margin.
    QQuickItem *dialog = ui->make(R"(import QtQuick
import Torva.Ui
Item {
    anchors.fill: parent
    anchors.bottomMargin: 10
    SceneMarks.kb_fit: true
    TextInput { objectName: "DialogField"; y: 900; width: 300; height: 80 }
})", ui->layer("DialogLayer"));
    KeyboardInsetManager::simulated_height_px = 500;
    UiParts::find_item(dialog, QStringLiteral("DialogField"))->forceActiveFocus();
    TestLoop::step(1.0);
    // The dialog carries no kb_avoid_root mark; it is adopted as the topmost item below its layer.
    QCOMPARE(kb->adopted_root(), dialog);
    // The keyboard's 500 replaces the dialog's own margin of 10 instead of adding to it: 1280 -
    // 500 = 780, not 770. The 1270 below shows that the margin of 10 is restored.
    QCOMPARE(dialog->height(), 780.0);
    QCOMPARE(dialog->y(), 0.0);
    KeyboardInsetManager::simulated_height_px = 0;
    TestLoop::step(1.0);
    QCOMPARE(dialog->height(), 1270.0);
    // The dialog lives outside screen, so cleanup() would not delete it with the forms.
    delete dialog;
}

void TestKeyboardInset::roots_that_do_not_move()
{
    KeyboardInsetManager::simulated_height_px = 500;
    // A marked root inside a layout stays where the layout put it.
    focus("LayoutField");
    TestLoop::step(0.5);
    QVERIFY(!kb->adopted_root());
    QCOMPARE(item("InLayout")->y(), 0.0);

    // Without a marked ancestor the topmost item below the layer moves.
    focus("Deep");
    TestLoop::step(1.0);
    QCOMPARE(kb->adopted_root(), screen.data());
    // Deep ends at 980 like Low, so the whole screen rises by the same 224.
    QCOMPARE(screen->y(), -(980.0 + 24.0 - 780.0));
}

void TestKeyboardInset::removed_root_is_forgotten()
{
    KeyboardInsetManager::simulated_height_px = 500;
    focus("Low");
    TestLoop::step(0.5);
    // The form is destroyed while lifted and with the keyboard still up; the next step must drop
    // both the root and the shift instead of touching the dead item.
    delete item("FormA");
    TestLoop::step(0.1);
    QVERIFY(!kb->adopted_root());
    QCOMPARE(kb->shift(), 0.0);
}

void TestKeyboardInset::f8_simulates_a_keyboard()
{
#ifdef TORVA_DEBUG_BUILD
    QTest::keyPress(ui->window, Qt::Key_F8);
    QCOMPARE(KeyboardInsetManager::simulated_height_px, 576);
    // The last argument marks the event as auto-repeat, which QTest::keyPress cannot express. The
    // unchanged height shows that holding the key does not toggle the keyboard again.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(ui->window, &repeat);
    QCOMPARE(KeyboardInsetManager::simulated_height_px, 576);
    QTest::keyPress(ui->window, Qt::Key_F8);
    QCOMPARE(KeyboardInsetManager::simulated_height_px, 0);
#else
    QSKIP("F8 is a debug-build aid");
#endif
}

void TestKeyboardInset::keyboard_height_in_canvas_units()
{
    // A 432 x 936 window shows the 720-wide canvas at 0.6: 1560 units high. A keyboard of
    // 300 window pixels covers 500 units, so the available bottom is 1060.
    delete screen.data();
    // The service must let go of the old window first: make_unique builds the new fixture before
    // the assignment destroys the old one.
    KeyboardInsetManager::stop();
    ui = std::make_unique<WindowFixture>(432, 936);
    kb = KeyboardInsetManager::start(ui->window);
    screen = ui->make(R"(import QtQuick
import Torva.Ui
Item {
    anchors.fill: parent
    Item {
        objectName: "Form"
        SceneMarks.groups: ["kb_avoid_root"]
        width: 720; height: 1560
        TextInput { objectName: "Field"; y: 1200; width: 300; height: 80 }
    }
})", ui->layer("ScreenHost"));
    KeyboardInsetManager::simulated_height_px = 300;
    focus("Field");
    TestLoop::step(1.0);
    // The field ends at 1280; with the gap it needs 1304, which is 244 below the available bottom.
    QCOMPARE(item("Form")->y(), -(1280.0 + 24.0 - 1060.0));
}

QTEST_MAIN(TestKeyboardInset)
#include "test_keyboard_inset.moc"
