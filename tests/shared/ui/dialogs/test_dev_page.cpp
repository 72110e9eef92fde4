/*
 * Loads the developer page into a test window, presses one sample button per data row and counts
 * the dialogs and toasts that open. The manager is started before the page exists, because the
 * samples open their dialogs through it. Every row then also tries the connection card and the
 * modal frame, which live inside the page and not in the dialog overlay.
 */
#include "shared/ui/dialogs/connection_status.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/dialogs/ui_modal.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "support/window_fixture.h"
#include "support/task_runner.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)

// The developer page of dialogs and toasts: every sample opens what it says.
class TestDevPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void samples_data();
    void samples();

private:
    // Emits the button's pressed signal directly, so neither layout nor mouse position matters. A
    // missing button marks the test as failed, but QVERIFY2 returns from this helper only, not
    // from samples().
    void press(QQuickItem *page, const QString &name)
    {
        QQuickItem *b = UiParts::find_item(page, name);
        QVERIFY2(b, qPrintable(name));
        QMetaObject::invokeMethod(b, "pressed");
    }
};

void TestDevPage::samples_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<int>("toasts");
    QTest::newRow("dialog") << "Dialog3" << 1 << 0;
    QTest::newRow("confirm") << "Confirm" << 1 << 0;
    QTest::newRow("input") << "Input" << 1 << 0;
    QTest::newRow("toast") << "ToastError" << 0 << 1;
    // One press has to leave three toasts in the stack at the same time.
    QTest::newRow("burst") << "ToastBurst" << 0 << 3;
}

void TestDevPage::samples()
{
    QFETCH(QString, sample);
    QFETCH(int, dialogs);
    QFETCH(int, toasts);
    WindowFixture ui;
    DialogManager *dm = DialogManager::start(ui.window);
    QQmlComponent c(ui.engine.get(), QUrl::fromLocalFile(QStringLiteral(TORVA_DIALOGS_DEV_PAGE)));
    auto *page = qobject_cast<QQuickItem *>(c.create());
    QVERIFY2(page, qPrintable(c.errorString()));
    page->setParentItem(ui.layer("ScreenHost"));
    TestLoop::pump(1);
    press(page, sample);
    QCOMPARE(dm->Overlay()->childItems().size(), dialogs);
    QCOMPARE(dm->toast_stack()->toasts().size(), toasts);

    // The connection card and the modal frame live in the page.
    auto *status = qobject_cast<ConnectionStatus *>(UiParts::find_item(page, QStringLiteral("StatusSample")));
    press(page, QStringLiteral("Failed"));
    QCOMPARE(status->status(), ConnectionStatus::FAILED);
    press(page, QStringLiteral("Modal"));
    QCOMPARE(page->findChildren<UIModal *>().size(), 1);
    // The page goes before the manager it calls, and the window, a local of this function, goes
    // last.
    delete page;
    DialogManager::stop();
}

QTEST_MAIN(TestDevPage)
#include "test_dev_page.moc"
