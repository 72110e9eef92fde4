/*
 * Drives a LivingOverlays layer inside a small QML scene and checks what it shows against the
 * clock. A fresh window and scene are built for each test and each data row, so no notice carries
 * over. The tests send notices and banners, step time in sixtieths of a second and compare
 * differences of Clock::monotonic_sec with the expected stays. A line that leaves is marked as
 * being removed, so the tests keep the item that toast returned and ask UiTree about it later.
 */
#include "core/clock.h"
#include "living_host.h"
#include "living/living_overlays.h"
#include "match/overlays/chat_dock.h"
#include "match/overlays/ludo_power_hint_bar.h"
#include "match/overlays/match_menu.h"
#include "shared/ui/dialogs/toast.h"
#include "shared/ui/ui_tree.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Pulls in the statically linked QML modules. Without these references the Torva imports in SCENE
// would have no types behind them.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)

// The living overlays: one notice line at a time, its stays and fades, repeats, the wait of
// three, the power banner in the line's place, the hint bar's shift and back key, the end.
namespace {

constexpr double FRAME = 1.0 / 60;

// Test.Living exists only once initTestCase has registered it. The host receives the layer and the
// bar as properties, and the bar starts hidden so that notices sit at their home place until a
// test shows it.
const char *SCENE = R"(
import QtQuick
import Torva.Living
import Torva.Match.Overlays
import Test.Living
LivingHost {
    id: scene
    width: 720; height: 1280
    overlays: layer
    bar: hint
    LivingOverlays { id: layer }
    LudoPowerHintBar { id: hint; visible: false; y: 1100 }
}
)";

} // namespace

class TestLivingOverlays : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    // Borrowed pointers into the scene, as is `o` below. They are set by init and must not be used
    // after cleanup drops the window.
    LivingHost *host = nullptr;
    LivingOverlays *o = nullptr;

    void step(double s) { TestLoop::step(s, FRAME); }
    // Steps until the line on screen is no longer `line`; the seconds that took.
    double until_gone(QQuickItem *line, double max = 10)
    {
        const double t0 = Clock::monotonic_sec();
        // The result is not looked at: a line that never leaves gives a time of about `max`, which
        // the caller has to compare.
        TestLoop::step_until([&] { return o->current_line() != line; }, max, FRAME);
        return Clock::monotonic_sec() - t0;
    }
    // The margin is about 0.042 s, since a change can only be noticed on a whole frame.
    static bool near(double a, double b) { return std::abs(a - b) <= 2.5 * FRAME; }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        qmlRegisterType<LivingHost>("Test.Living", 1, 0, "LivingHost");
    }
    void init()
    {
        w = std::make_unique<WindowFixture>(720, 1280);
        host = qobject_cast<LivingHost *>(w->make(SCENE, w->host));
        QVERIFY(host);
        o = host->findChild<LivingOverlays *>();
        QVERIFY(o && o->is_ready());
        step(FRAME);
    }
    void cleanup() { w.reset(); }

    void stays_data()
    {
        QTest::addColumn<int>("sent");
        QTest::addColumn<QList<double>>("ends"); // when each line leaves, from the first toast
        QTest::newRow("alone: 2.8 s and the fade") << 1 << QList<double>{2.95};
        // A line with others behind it gives way after 1.55 s, while the last has the full 2.95 s:
        // 1.55 + 1.55 + 2.95 = 6.05.
        QTest::newRow("three in a row") << 3 << QList<double>{1.55, 3.10, 6.05};
    }
    void stays()
    {
        QFETCH(int, sent);
        QFETCH(QList<double>, ends);
        QList<QQuickItem *> lines;
        for (int i = 0; i < sent; ++i)
            lines << o->toast(QStringLiteral("پیام %1").arg(i + 1));
        QCOMPARE(o->current_line(), lines[0]);
        QCOMPARE(o->waiting().size(), sent - 1);
        // Taken once, before the loop, because `ends` counts from the first toast and not from the
        // line before.
        const double t0 = Clock::monotonic_sec();
        for (int i = 0; i < sent; ++i) {
            QCOMPARE(o->current_line(), lines[i]);
            until_gone(lines[i]);
            QVERIFY2(near(Clock::monotonic_sec() - t0, ends[i]),
                     qPrintable(QStringLiteral("line %1 left at %2").arg(i).arg(Clock::monotonic_sec() - t0)));
            QVERIFY(UiTree::is_removing(lines[i]));
        }
        QCOMPARE(o->current_line(), nullptr);
    }

    void fades()
    {
        QQuickItem *line = o->toast(QStringLiteral("سلام"));
        QCOMPARE(line->opacity(), 0.0);
        QVERIFY(line->isVisible());
        // Half of the 0.15 s fade is 4.5 frames. Four frames of an even fade give 0.44 and five
        // give 0.56, so the margin of 0.07 takes both.
        step(0.075);
        QVERIFY(std::abs(line->opacity() - 0.5) < 0.07);
        step(0.1);
        QCOMPARE(line->opacity(), 1.0);
        // Brings the total to 2.875 s: the stay ends at 2.8 s and the fade out is then half done.
        step(2.8 - 0.175 + 0.075);
        QVERIFY(o->out_time() >= 0);
        QVERIFY(std::abs(line->opacity() - 0.5) < 0.07);
    }

    void repeats()
    {
        QQuickItem *a = o->toast(QStringLiteral("نوبت توست"));
        step(1.0);
        // Repeating the text on screen gives back the same item and queues nothing.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(o->toast(QStringLiteral("نوبت توست")), a);
        QVERIFY(o->waiting().isEmpty());
        QCOMPARE(o->shown_time(), LivingOverlays::FADE_SEC); // the hold starts again
        // The time returns to the end of the fade in, not to zero, so the line does not blink. Of
        // the 2.8 s, 2.65 s remain, and the fade out adds 0.15 s.
        QVERIFY(near(until_gone(a), 2.8 - 0.15 + 0.15));
        // A waiting duplicate is the waiting line itself.
        o->toast(QStringLiteral("یک"));
        QQuickItem *two = o->toast(QStringLiteral("دو"));
        QCOMPARE(o->toast(QStringLiteral("دو")), two);
        QCOMPARE(o->waiting().size(), 1);
    }

    void three_wait_at_most()
    {
        QList<QQuickItem *> lines;
        for (int i = 0; i < 5; ++i)
            lines << o->toast(QStringLiteral("notice %1").arg(i));
        QCOMPARE(o->current_line(), lines[0]);
        QVERIFY(UiTree::is_removing(lines[1]));
        QCOMPARE(o->waiting(), (QList<QQuickItem *>{lines[2], lines[3], lines[4]}));
    }

    void banner_data()
    {
        QTest::addColumn<double>("shown");
        QTest::addColumn<bool>("back");
        QTest::newRow("a notice shown 0.5 s comes back") << 0.5 << true;
        QTest::newRow("a notice shown 2 s is gone") << 2.0 << false;
    }
    void banner()
    {
        QFETCH(double, shown);
        QFETCH(bool, back);
        QQuickItem *line = o->toast(QStringLiteral("پیام"));
        step(shown);
        o->show_power_banner(QStringLiteral("سپر"), QVariant(), Qt::cyan);
        QVERIFY(o->banner_is_current());
        QVERIFY(o->banner_shown());
        QVERIFY(!line->isVisible());
        // The fate of the notice is settled when the banner appears, not when it ends.
        QCOMPARE(UiTree::is_removing(line), !back);
        step(0.075);
        QVERIFY(std::abs(o->banner_opacity() - 0.5) < 0.07);
        // The banner has now had 1.15 s and one spare frame, so its fade out is over.
        step(1.0 + 0.15 - 0.075 + FRAME);
        QVERIFY(!o->banner_shown());
        if (back) {
            QCOMPARE(o->current_line(), line);
            QVERIFY(o->shown_time() < 0.1); // afresh
        } else {
            QCOMPARE(o->current_line(), nullptr);
        }
    }

    void closed_for_good()
    {
        QQuickItem *line = o->toast(QStringLiteral("یک"));
        o->toast(QStringLiteral("دو"));
        o->close_messages();
        QVERIFY(UiTree::is_removing(line));
        QVERIFY(o->waiting().isEmpty());
        QQuickItem *late = o->toast(QStringLiteral("سه"));
        // A late toast still returns an item, so callers need no null check, but it is already on
        // its way out.
        QVERIFY(late && UiTree::is_removing(late));
        o->show_power_banner(QStringLiteral("سپر"), QVariant(), Qt::cyan);
        step(0.5);
        QVERIFY(!o->banner_shown());
        QCOMPARE(o->current_line(), nullptr);
    }

    void beside_the_hint_bar()
    {
        QQuickItem *column = o->findChild<QQuickItem *>(QStringLiteral("MatchToasts"));
        QVERIFY(column);
        const QPointF home = o->home();
        host->_bar->setVisible(true);
        QQuickItem *line = o->toast(QStringLiteral("کوتاه"));
        // The column is checked after a frame has passed with both the bar and a line showing.
        step(FRAME);
        QCOMPARE(column->position(), home + QPointF(o->AimShift, 0));
        QVERIFY(host->_bar->texts_hidden());
        // A line wider than the room beside the bar never stays.
        QQuickItem *wide = o->toast(QString(60, QChar(u'ب')) + QStringLiteral(" خیلی بلند است"));
        QVERIFY(wide->implicitWidth() > o->AimRoom);
        until_gone(line);
        // The wide line had to wait behind the short one. It gets its turn now and is dropped
        // within a few frames, far short of a normal stay.
        step(3 * FRAME);
        QVERIFY(UiTree::is_removing(wide));
        QCOMPARE(o->current_line(), nullptr);
        QVERIFY(!host->_bar->texts_hidden());
        // The back key cancels the bar's power instead of opening the menu.
        QSignalSpy cancel(host->_bar.data(), &LudoPowerHintBar::cancel_pressed);
        o->handle_back();
        QCOMPARE(cancel.count(), 1);
        QCOMPARE(host->menu_calls, 0);
        host->_bar->setVisible(false);
        step(FRAME);
        QCOMPARE(column->position(), home);
        // With the bar hidden again the same key reaches the host's menu, so the count goes from 0
        // to 1.
        o->handle_back();
        QCOMPARE(host->menu_calls, 1);
    }

    void closes_the_panels()
    {
        ChatDock *chat = o->chat_dock();
        MatchMenu *menu = o->menu();
        QVERIFY(chat && menu);
        // Both panels are opened first, since closing shut panels would prove nothing.
        chat->toggle();
        menu->toggle();
        QVERIFY(chat->is_open() && menu->is_open());
        o->close_panels();
        QVERIFY(!chat->is_open());
        QVERIFY(!menu->is_open());
    }
};

QTEST_MAIN(TestLivingOverlays)
#include "test_living_overlays.moc"
