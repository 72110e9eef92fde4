/*
 * Opens a modal from QML and checks its pop-in, later changes to its settings, the ways to close
 * it, and the scrim on its own. init() loads a fresh screen and keeps a guarded pointer to the
 * modal, whose named parts the cases then look up. Animations advance through explicit steps, so a
 * case can look at the state before, during and after one.
 */
#include "shared/ui/box_style.h"
#include "shared/ui/dialogs/ui_modal.h"
#include "shared/ui/dialogs/ui_scrim.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/ui_motion.h"
#include "support/window_fixture.h"
#include "support/task_runner.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)

namespace {
// Body is declared directly under UIModal, yet the first case finds it inside Content: the modal
// moves its declared children there.
const QByteArray SCREEN = R"(import QtQuick
import Torva.Ui
import Torva.Ui.Dialogs
Item {
    anchors.fill: parent
    UIModal {
        objectName: "Modal"
        title: "تنظیمات"
        UiLabel { objectName: "Body"; text: "متن" }
    }
})";
} // namespace

class TestModal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init();
    void cleanup();

    void set_up_pops_the_panel_in();
    void settings_after_set_up();
    void closes_data();
    void closes();
    void content_and_buttons();
    void scrim();

private:
    QQuickItem *modal_part(const char *name) const { return UiParts::find_item(modal, QString::fromLatin1(name)); }
    // Gives an empty name when the panel has no box style, so the comparison fails with a readable
    // message instead of reading through a null pointer.
    QString box_of(QQuickItem *panel) const
    {
        auto *s = panel->property("box_style").value<BoxStyle *>();
        return s ? s->name() : QString();
    }

    std::unique_ptr<WindowFixture> ui;
    QPointer<QQuickItem> screen;
    // Guarded because the modal deletes itself after closing; closes() relies on this turning
    // null.
    QPointer<UIModal> modal;
};

void TestModal::init()
{
    // Set before the scene is built, since the cases expect the animated start values of the
    // pop-in.
    UIMotion::set_reduced_motion(false);
    ui = std::make_unique<WindowFixture>();
    screen = ui->make(SCREEN, ui->layer("ScreenHost"));
    QVERIFY(screen);
    modal = qobject_cast<UIModal *>(UiParts::find_item(screen, QStringLiteral("Modal")));
    QVERIFY(modal);
    TestLoop::pump(1);
}

void TestModal::cleanup()
{
    delete screen.data();
    ui.reset();
}

void TestModal::set_up_pops_the_panel_in()
{
    QQuickItem *panel = modal_part("Panel");
    QCOMPARE(panel->width(), 700.0);
    QCOMPARE(UiParts::find_item(modal_part("TitleBar"), QStringLiteral("TitleLabel"))->property("text").toString(),
             QStringLiteral("تنظیمات"));
    QCOMPARE(UiParts::find_item(modal_part("Content"), QStringLiteral("Body"))->property("text").toString(),
             QStringLiteral("متن"));
    // No time has been stepped yet, so the panel still shows the first values of its animation.
    QCOMPARE(panel->opacity(), 0.0);
    QCOMPARE(panel->scale(), 0.9);
    TestLoop::step(0.2);
    QCOMPARE(panel->opacity(), 1.0);
    QCOMPARE(panel->scale(), 1.0);
    QVERIFY(modal->hasActiveFocus());
}

void TestModal::settings_after_set_up()
{
    QQuickItem *panel = modal_part("Panel");
    QCOMPARE(box_of(panel), QStringLiteral("b_panel_card"));
    modal->set_variant(QStringLiteral("frame"));
    // Settings take effect in the call itself; no step is needed between setter and check.
    QCOMPARE(box_of(panel), QStringLiteral("b_panel_frame"));
    modal->set_variant(QStringLiteral("card"));
    QCOMPARE(box_of(panel), QStringLiteral("b_panel_card"));
    modal->set_title(QStringLiteral("دوستان"));
    QCOMPARE(UiParts::find_item(modal_part("TitleBar"), QStringLiteral("TitleLabel"))->property("text").toString(),
             QStringLiteral("دوستان"));
}

void TestModal::closes_data()
{
    QTest::addColumn<QString>("how");
    // The value picks the branch in closes(); a value without a branch of its own, such as
    // "close", ends in the direct call.
    QTest::newRow("scrim") << "scrim";
    QTest::newRow("title bar") << "title";
    QTest::newRow("cancel action") << "cancel";
    QTest::newRow("close") << "close";
}

void TestModal::closes()
{
    QFETCH(QString, how);
    // Lets the pop-in finish, so that closing starts from a panel at rest.
    TestLoop::step(0.2);
    QSignalSpy closed(modal.data(), &UIModal::closed);
    if (how == "scrim") {
        QTest::mouseClick(ui->window, Qt::LeftButton, {}, QPoint(3, 3));
    } else if (how == "title") {
        ui->click(UiParts::find_item(modal_part("TitleBar"), QStringLiteral("CloseButton")));
    } else if (how == "cancel") {
        QTest::keyClick(ui->window, Qt::Key_Escape);
    } else {
        // Closing twice must still end in a single closed signal, which the count below checks.
        modal->close();
        modal->close();
    }
    // The signal belongs to the end of the closing animation, not to the request. After 0.06 s the
    // modal still exists; after 0.16 s in total the signal has come, and one more turn of the loop
    // completes the deletion.
    QCOMPARE(closed.count(), 0);
    TestLoop::step(0.06);
    QVERIFY(modal);
    TestLoop::step(0.1);
    QCOMPARE(closed.count(), 1);
    TestLoop::pump(1);
    QVERIFY(!modal);
}

void TestModal::content_and_buttons()
{
    // Made without a parent, so the parents checked below can only come from add_content() and
    // add_button().
    QQuickItem *extra = ui->make("import QtQuick\nItem { implicitWidth: 10; implicitHeight: 10 }", nullptr);
    QQuickItem *button = ui->make("import QtQuick\nimport Torva.Ui\nBButton { text: \"باشه\" }", nullptr);
    modal->add_content(extra);
    modal->add_button(button);
    QCOMPARE(extra->parentItem(), modal->content());
    QCOMPARE(button->parentItem(), modal->button_row());
    QCOMPARE(modal->content()->objectName(), QStringLiteral("Content"));
    QCOMPARE(modal->button_row()->objectName(), QStringLiteral("ButtonRow"));
}

void TestModal::scrim()
{
    UIScrim scrim;
    QCOMPARE(scrim.dim(), 0.62);
    QCOMPARE(scrim.color(), QColor::fromRgbF(0.0196f, 0.0353f, 0.0588f, 0.62f));
    // dim is rounded to two decimals and limited to the range 0 to 1: 0.333 gives 0.33, 1.7 gives
    // 1 and -1 gives 0. It also serves as the colour's alpha.
    scrim.set_dim(0.333);
    QCOMPARE(scrim.dim(), 0.33);
    scrim.set_dim(1.7);
    QCOMPARE(scrim.dim(), 1.0);
    scrim.set_dim(-1);
    QCOMPARE(scrim.dim(), 0.0);

    QQuickItem *item = ui->make("import QtQuick\nimport Torva.Ui.Dialogs\nUIScrim { anchors.fill: parent; tap_dismiss: false }",
                                ui->layer("FxLayer"));
    // The item is held as a plain QQuickItem, which declares no such signal, so the spy has to
    // find it by name at run time.
    QSignalSpy dismissed(item, SIGNAL(dismissed()));
    QTest::mouseClick(ui->window, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(dismissed.count(), 0);
    item->setProperty("tap_dismiss", true);
    // A press of the right button dismisses as well. The count of 1 also shows that the earlier
    // click was dropped, not kept for later.
    QTest::mouseClick(ui->window, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(dismissed.count(), 1);
    delete item;
}

QTEST_MAIN(TestModal)
#include "test_modal.moc"
