/*
 * Drives the connection status popup through its public calls and checks the status, texts,
 * opacity and retry button that follow. Time moves by explicit TestLoop steps, so the tests can
 * stop just before and just after a deadline. init() builds a new window and popup for every test
 * or data row, and cleanup() takes them down again. The timing tests lean on two durations: a fade
 * of a quarter second and a minimum display time that has run out 1.25 s after the popup appears.
 */
#include "shared/ui/dialogs/connection_status.h"
#include "shared/ui/dialogs/dialog_texts.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "support/window_fixture.h"
#include "support/task_runner.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)

using Popup = ConnectionStatus;

class TestConnectionStatus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init();
    void cleanup();

    void views_data();
    void views();
    void messages_cycle_every_two_seconds();
    void hide_waits_for_minimum_display_time();
    void show_again_cancels_pending_hide();
    void minimum_time_counts_from_first_appearance();
    void can_retry_only_in_failed_without_pending_hide();
    void retry_button_emits_and_can_be_disabled();

private:
    // Looks the item up by name inside the popup's scene. text() uses the result without a null
    // check, so a name passed here has to exist in the scene.
    QQuickItem *part(const char *name) const { return UiParts::find_item(popup, QString::fromLatin1(name)); }
    QString text(const char *name) const { return part(name)->property("text").toString(); }

    // Owns the window and the QML engine. The popup is held by a plain pointer beside it and is
    // deleted by hand in cleanup().
    std::unique_ptr<WindowFixture> ui;
    Popup *popup = nullptr;
};

void TestConnectionStatus::init()
{
    ui = std::make_unique<WindowFixture>();
    QQmlComponent c(ui->engine.get(), SceneRegistry::url(QStringLiteral("scenes/shared/connection_status")));
    // The cast gives null both when creation fails and when the root object is of another type.
    // The error string explains the first case.
    popup = qobject_cast<Popup *>(c.create());
    QVERIFY2(popup, qPrintable(c.errorString()));
    // This sets the visual parent, not the QObject owner, so the test still has to delete the
    // popup itself.
    popup->setParentItem(ui->layer("ConnectionStatusLayer"));
    TestLoop::pump(1);
}

void TestConnectionStatus::cleanup()
{
    // The popup goes first because it sits in a layer of the window and was created by the engine,
    // both of which ui.reset() destroys.
    delete popup;
    ui.reset();
}

void TestConnectionStatus::views_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("retry");
    // The view numbers are the integer values of the status enum: 1 connecting, 2 reconnecting, 3
    // failed. Reconnecting and failed share a title, so the message and the retry button tell them
    // apart.
    QTest::newRow("connecting") << 1 << QString() << DialogTexts::CONNECTING_TITLE << DialogTexts::CYCLING_1 << false;
    QTest::newRow("reconnecting") << 2 << QString() << DialogTexts::DISCONNECTED_TITLE << DialogTexts::CYCLING_1 << false;
    QTest::newRow("failed, no reason") << 3 << QString() << DialogTexts::DISCONNECTED_TITLE << DialogTexts::FAILED_DEFAULT << true;
    // A given reason replaces the default failure text word for word.
    QTest::newRow("failed, reason") << 3 << QStringLiteral("سرور در دسترس نیست") << DialogTexts::DISCONNECTED_TITLE
                                    << QStringLiteral("سرور در دسترس نیست") << true;
}

void TestConnectionStatus::views()
{
    QFETCH(int, view);
    QFETCH(QString, reason);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(bool, retry);

    QVERIFY(!popup->isVisible());
    QCOMPARE(popup->status(), Popup::HIDDEN);
    if (view == 1)
        popup->ShowConnecting();
    else if (view == 2)
        popup->ShowReconnecting();
    else
        popup->ShowFailed(reason);
    QCOMPARE(int(popup->status()), view);
    QCOMPARE(text("TitleLabel"), title);
    QCOMPARE(text("MessageLabel"), message);
    QCOMPARE(part("RetryButton")->isVisible(), retry);
    // Checked in the connecting views too, where the button is hidden: hidden does not mean
    // disabled.
    QVERIFY(UiParts::button_enabled(part("RetryButton")));
    // Outside text is never read as markup.
    QCOMPARE(part("MessageLabel")->property("textFormat").toInt(), int(Qt::PlainText));

    // Fades in over 0.25 s; the icon pulses only while connecting.
    QVERIFY(popup->isVisible());
    // No time has been stepped since the show call, so the popup already counts as visible while
    // the fade is still at its start.
    QCOMPARE(popup->opacity(), 0.0);
    TestLoop::step(0.3);
    QCOMPARE(popup->opacity(), 1.0);
    // The fade is over by now. This further step gives the icon's pulse time to move away from
    // full opacity.
    TestLoop::step(0.3);
    const double icon = part("WifiIcon")->opacity();
    // The retry column doubles as the sign of a still icon: it is false for both connecting and
    // reconnecting, which are the views expected to pulse.
    if (retry)
        QCOMPARE(icon, 1.0);
    else
        QVERIFY(icon < 1.0 && icon >= 0.65);
}

void TestConnectionStatus::messages_cycle_every_two_seconds()
{
    popup->ShowReconnecting();
    QStringList seen{text("MessageLabel")};
    for (int i = 0; i < 4; ++i) {
        TestLoop::step(1.9);
        QCOMPARE(text("MessageLabel"), seen.last());
        // The tiny extra amount keeps rounding in 1.9 + 0.1 from leaving the clock just short of
        // the two second mark. After four rounds about 8 s have passed, and the sequence has
        // wrapped: 1, 2, 3, 1, 2.
        TestLoop::step(0.1 + 1e-6);
        seen << text("MessageLabel");
    }
    QCOMPARE(seen, (QStringList{DialogTexts::CYCLING_1, DialogTexts::CYCLING_2, DialogTexts::CYCLING_3,
                                DialogTexts::CYCLING_1, DialogTexts::CYCLING_2}));
    // The failed view stops cycling.
    popup->ShowFailed();
    // Longer than two message periods, so a timer left running would have replaced the failure
    // text.
    TestLoop::step(4.5);
    QCOMPARE(text("MessageLabel"), DialogTexts::FAILED_DEFAULT);
}

void TestConnectionStatus::hide_waits_for_minimum_display_time()
{
    popup->ShowConnecting();
    TestLoop::step(0.3);
    popup->HidePopup();
    QVERIFY(popup->hide_pending());
    // 0.3 + 0.85 = 1.15 s on screen, still under the minimum, so the hide request has to stay
    // pending at full opacity.
    TestLoop::step(0.85);
    QCOMPARE(popup->status(), Popup::CONNECTING);
    QCOMPARE(popup->opacity(), 1.0);
    TestLoop::step(0.1); // 1.25 s after it appeared
    QCOMPARE(popup->status(), Popup::HIDDEN);
    // The status turns to HIDDEN as soon as the wait ends, but the item stays visible until the
    // fade out has finished.
    TestLoop::step(0.3);
    QCOMPARE(popup->opacity(), 0.0);
    QVERIFY(!popup->isVisible());

    // Long enough shown: hides at once.
    popup->ShowConnecting();
    TestLoop::step(1.3);
    popup->HidePopup();
    QCOMPARE(popup->status(), Popup::HIDDEN);
    QVERIFY(!popup->hide_pending());
}

void TestConnectionStatus::show_again_cancels_pending_hide()
{
    popup->ShowConnecting();
    TestLoop::step(0.3);
    popup->HidePopup();
    TestLoop::step(0.5);
    popup->ShowReconnecting();
    QVERIFY(!popup->hide_pending());
    // The cancelled hide would have come due about 0.45 s into this step, so a leftover timer
    // would show up here.
    TestLoop::step(3.0);
    QCOMPARE(popup->status(), Popup::RECONNECTING);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->opacity(), 1.0);
}

void TestConnectionStatus::minimum_time_counts_from_first_appearance()
{
    popup->ShowConnecting();
    TestLoop::step(0.5);
    popup->ShowFailed();
    TestLoop::step(0.4);
    popup->ShowConnecting();
    TestLoop::step(0.1);
    popup->HidePopup(); // 1.0 s after it appeared
    // 0.5 + 0.4 + 0.1 + 0.15 = 1.15 s since the first appearance. Had a change of view restarted
    // the count, the hide would still be pending at 1.25 s, only 0.35 s after the last
    // ShowConnecting().
    TestLoop::step(0.15);
    QCOMPARE(popup->status(), Popup::CONNECTING);
    TestLoop::step(0.1); // 1.25 s
    QCOMPARE(popup->status(), Popup::HIDDEN);
}

void TestConnectionStatus::can_retry_only_in_failed_without_pending_hide()
{
    QVERIFY(!popup->CanRetry());
    popup->ShowConnecting();
    QVERIFY(!popup->CanRetry());
    popup->ShowFailed();
    QVERIFY(popup->CanRetry());
    // No time has passed since the popup appeared, so the hide cannot take effect yet. The status
    // is still failed, and the pending hide alone turns retry off.
    popup->HidePopup();
    QVERIFY(popup->hide_pending());
    QVERIFY(!popup->CanRetry());
    QVERIFY(!popup->property("CanRetry").toBool());
    // Showing a view again drops the pending hide, which makes retry available once more.
    popup->ShowFailed();
    QVERIFY(popup->CanRetry());
}

void TestConnectionStatus::retry_button_emits_and_can_be_disabled()
{
    QSignalSpy retry(popup, &Popup::retry_requested);
    popup->ShowFailed();
    TestLoop::step(0.3);
    QQuickItem *button = part("RetryButton");
    QCOMPARE(button->property("text").toString(), DialogTexts::RETRY);
    ui->click(button);
    QCOMPARE(retry.count(), 1);
    popup->SetRetryEnabled(false);
    QVERIFY(!UiParts::button_enabled(button));
    // The click lands on a disabled button, so the count has to stay at one.
    ui->click(button);
    QCOMPARE(retry.count(), 1);
    // Entering a view enables it again.
    popup->ShowFailed();
    QVERIFY(UiParts::button_enabled(button));
}

QTEST_MAIN(TestConnectionStatus)
#include "test_connection_status.moc"
