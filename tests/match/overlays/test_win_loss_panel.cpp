/*
 * Follows the result panel from show_result() to the league beat at its end. With full motion the
 * order is reveal, counting numbers, then the beat; a press skips to the end, and reduced motion
 * leaves out the reveal but keeps a delay before the beat. The tests stop the stepped clock inside
 * these phases and read the panel's state, with last_beat() empty until a beat has played. Reduced
 * motion is a static setting shared by all tests, so it is put back around each one.
 */
#include "match/overlays/win_loss_panel.h"
#include "shared/ui/ui_motion.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QTest>

namespace {

const char *SCENE = R"(
import QtQuick
import Torva.Match.Overlays
Item {
    width: 720; height: 1280
    WinLossPanel {}
}
)";

} // namespace

class TestWinLossPanel : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> fx;
    WinLossPanel *panel = nullptr;

    // Fills in what these tests do not vary, among them an empty subtitle, which makes the panel
    // fall back to its default or draw text.
    void show(bool win, int xp, int coins, int cups_delta, int new_cups, bool tier_changed = false,
              const QString &prev = {}, const QString &next = {}, bool draw = false)
    {
        panel->show_result(win, "", xp, coins, 0, cups_delta, new_cups, false, 0, tier_changed, prev, next, draw);
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        UIMotion::set_reduced_motion(false);
        fx = std::make_unique<WindowFixture>();
        QQuickItem *scene = fx->make(SCENE, fx->host);
        QVERIFY(scene);
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
        panel = scene->findChild<WinLossPanel *>();
        QVERIFY(panel && panel->is_ready());
    }

    void cleanup()
    {
        // A failed check leaves the test function at once, but cleanup() still runs, so a test
        // that turned reduced motion on cannot pass it to the next.
        UIMotion::set_reduced_motion(false);
        fx.reset();
    }

    void labels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("tier");
        QTest::addColumn<int>("sub");
        QTest::newRow("tier and sub") << "Bronze-Medium" << 1 << 2;
        // Blanks are trimmed and case is ignored: "  GOLD-high " gives tier 3, sub 3.
        QTest::newRow("case and blanks") << "  GOLD-high " << 3 << 3;
        QTest::newRow("tier alone") << "Silver" << 2 << 0;
        QTest::newRow("unranked") << "Unranked" << 0 << 0;
        // "High" alone would be sub 3, but without a known tier it means nothing and falls to 0.
        QTest::newRow("unknown tier drops the sub") << "Diamond-High" << 0 << 0;
        QTest::newRow("garbage") << "--" << 0 << 0;
        // Labels are read in English only; a Persian one counts as unranked.
        QTest::newRow("Persian") << "برنز-متوسط" << 0 << 0;
    }
    void labels()
    {
        QFETCH(QString, label);
        QFETCH(int, tier);
        QFETCH(int, sub);
        QCOMPARE(WinLossPanel::parse_label(label), qMakePair(tier, sub));
    }

    void a_draw_flag_with_a_win_is_a_win()
    {
        // The draw flag has effect only when win is false: the same flag gives the win title here
        // and the draw title below.
        show(true, 10, 0, 0, 0, false, {}, {}, true);
        QCOMPARE(panel->title_text(), WinLossPanel::WIN_TITLE);
        QCOMPARE(panel->outcome(), QStringLiteral("win"));
        show(false, 0, 0, 0, 0, false, {}, {}, true);
        QCOMPARE(panel->title_text(), WinLossPanel::DRAW_TITLE);
        QCOMPARE(panel->subtitle_text(), QStringLiteral("این بازی برنده‌ای نداشت"));
    }

    void a_loss_of_fifteen_cups()
    {
        show(false, 0, 0, -15, 100);
        QVERIFY(panel->rewards_shown());
        QVERIFY(!panel->rewards_header_shown());
        // Read before any time has passed: the cup text does not wait for the counting.
        QCOMPARE(panel->cup_text(), QStringLiteral("-15"));
        QCOMPARE(panel->cup_color(), WinLossPanel::CUPS_DOWN_COLOR);
        // Long enough for the reveal and the counting to end, so the texts below are final.
        TestLoop::step(4.0, 0.05);
        QVERIFY(!panel->counting());
        QCOMPARE(panel->xp_text(), QStringLiteral("0"));
        QCOMPARE(panel->subtitle_text(), WinLossPanel::DEFAULT_SUBTITLE);
    }

    void cup_chip_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        // The chip is hidden when the change and the total are both 0; a total of 420 alone is
        // enough to show it. The text is set either way.
        QTest::newRow("nothing") << 0 << 0 << false << "+0";
        QTest::newRow("unchanged total") << 0 << 420 << true << "+0";
        QTest::newRow("rise") << 1200 << 1500 << true << "+1,200";
    }
    void cup_chip()
    {
        QFETCH(int, delta);
        QFETCH(int, total);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        show(true, 0, 0, delta, total);
        QCOMPARE(panel->cup_chip_shown(), shown);
        QCOMPARE(panel->cup_text(), text);
    }

    // The reveal runs, the numbers count, the league beat follows.
    void reveal_counts_up_then_plays_the_beat()
    {
        show(true, 1500, 40, 10, 300, true, "Bronze-Medium", "Bronze-High");
        QVERIFY(panel->is_revealing());
        QVERIFY(!panel->buttons_enabled());
        QCOMPARE(panel->league_change_text(), QStringLiteral("برنز ۲  ←  برنز ۳"));
        // The sum of the four reveal phases plus 0.2 s, which lands just after the reveal while
        // the numbers still count.
        TestLoop::step(WinLossPanel::HOLD + WinLossPanel::DROP + WinLossPanel::STAY + WinLossPanel::RISE + 0.2, 0.02);
        QVERIFY(!panel->is_revealing());
        QVERIFY(panel->counting());
        // Bronze 2 to Bronze 3 stays in one tier, so the beat is a sub-step and not a tier change.
        QCOMPARE(panel->last_beat(), QStringLiteral("sub_up"));
        TestLoop::step(2.0, 0.05);
        QCOMPARE(panel->xp_text(), QStringLiteral("1,500"));
        QCOMPARE(panel->coin_text(), QStringLiteral("40"));
    }

    void a_tap_during_the_drop_finishes_at_once()
    {
        show(true, 1500, 40, 10, 300, true, "Bronze-High", "Silver-Low");
        // 0.1 s past the hold, which puts the press inside the drop.
        TestLoop::step(WinLossPanel::HOLD + 0.1, 0.02);
        QVERIFY(panel->press());
        QVERIFY(!panel->is_revealing());
        QVERIFY(panel->buttons_enabled());
        // The numbers jump to their final values and the beat is already recorded, with no step of
        // time in between.
        QCOMPARE(panel->xp_text(), QStringLiteral("1,500"));
        QCOMPARE(panel->last_beat(), QStringLiteral("tier_up"));
        // Nothing is left to skip, so the second press is not taken.
        QVERIFY(!panel->press());
    }

    void continue_during_the_beat_delay_cancels_it()
    {
        UIMotion::set_reduced_motion(true);
        show(false, 0, 0, -20, 280, true, "Silver-Low", "Bronze-High");
        QVERIFY(!panel->is_revealing());
        TestLoop::step(0.3, 0.05);
        QCOMPARE(panel->opacity(), 1.0);
        // The panel is fully visible, but the beat is still waiting. That gap is what this test
        // needs.
        QCOMPARE(panel->last_beat(), QString());
        panel->_on_continue_pressed();
        QVERIFY(!panel->isVisible());
        // 1.3 s in all, beyond the point where the next test sees the beat come, so an empty value
        // means it was cancelled and not just late.
        TestLoop::step(1.0, 0.05);
        QCOMPARE(panel->last_beat(), QString());
    }

    void reduced_motion_beat_follows_after_the_delay()
    {
        UIMotion::set_reduced_motion(true);
        show(false, 0, 0, -20, 280, true, "Silver-Low", "Bronze-High");
        // Nothing at 0.8 s and the beat by 1.0 s, so the delay lies between the two.
        TestLoop::step(0.8, 0.05);
        QCOMPARE(panel->last_beat(), QString());
        TestLoop::step(0.2, 0.05);
        QCOMPARE(panel->last_beat(), QStringLiteral("tier_down"));
    }

    // 20 cups and a change of -30: the total is clamped at 0, so the labels stand.
    void a_clamped_total_keeps_the_labels()
    {
        // Counting back from the total would give 0 + 30 = 30 cups before the match, not the real
        // 20. The steps therefore come from the labels: Bronze-Low is 1 and 1, Unranked is 0 and
        // 0.
        const WinLossPanel::LeagueSteps s = panel->league_steps(-30, 0, "Bronze-Low", "Unranked");
        QCOMPARE(s.from_t, 1);
        QCOMPARE(s.from_s, 1);
        QCOMPARE(s.to_t, 0);
        QCOMPARE(s.to_s, 0);
    }
};

QTEST_MAIN(TestWinLossPanel)
#include "test_win_loss_panel.moc"
