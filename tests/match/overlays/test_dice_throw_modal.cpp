/*
 * Drives DiceThrowModal through its states with stepped time: idle, prompt, rolling after a press,
 * reveal once the values arrive, and idle again. Every test and data row gets a new window and
 * modal from init(), so no timer or fade carries over. Each starts from open(), which shows the
 * prompt with a counting callback, or from play(), which goes straight to the reveal. Times are
 * chosen just before or after a limit, so a changed duration in the modal may need new steps here.
 */
#include "match/overlays/dice_throw_modal.h"
#include "shared/ui/callable.h"
#include "shared/ui/ui_parts.h"
#include "support/log_capture.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Steps one frame at a time, so that whatever runs per frame runs n times and not once with a long
// delta.
void frames(int n)
{
    for (int i = 0; i < n; ++i)
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
}

const char *SCENE = R"(
import QtQuick
import Torva.Match.Overlays
Item {
    width: 720; height: 1280
    DiceThrowModal {}
}
)";

} // namespace

class TestDiceThrowModal : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> fx;
    DiceThrowModal *prompt = nullptr;
    // Counts calls of the callback that open() hands to the prompt. It is set to 0 in init(),
    // since the test object itself lives on between tests.
    int throws = 0;

    void open()
    {
        prompt->show_turn_prompt(Callable::of([this] { ++throws; }, this));
        frames(1);
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        throws = 0;
        fx = std::make_unique<WindowFixture>();
        QQuickItem *scene = fx->make(SCENE, fx->host);
        QVERIFY(scene);
        frames(1);
        prompt = scene->findChild<DiceThrowModal *>();
        // A modal that is not ready, or that shows itself unasked, would spoil each test, so both
        // are ruled out at the start.
        QVERIFY(prompt && prompt->is_ready());
        QVERIFY(!prompt->isVisible());
    }

    void cleanup() { fx.reset(); }

    void opens_and_pulses_only_from_idle()
    {
        open();
        QCOMPARE(prompt->state(), int(DiceThrowModal::PROMPT));
        QVERIFY(prompt->isVisible());
        TestLoop::step(0.2, 0.02);
        QCOMPARE(prompt->scrim_alpha(), DiceThrowModal::SCRIM_ALPHA);
        QVERIFY(!prompt->prompt_card_rect().isEmpty());
        // The centre is a real point while the button can be pressed and infinite once the dice
        // roll, as checked below. Code that aims at the button can tell the two cases apart this
        // way.
        QVERIFY(std::isfinite(prompt->throw_button_center().x()));
        prompt->press();
        QCOMPARE(prompt->state(), int(DiceThrowModal::ROLLING));
        QCOMPARE(throws, 1);
        // A new prompt while rolling keeps rolling and takes the new callback.
        int second = 0;
        prompt->show_turn_prompt(Callable::of([&second] { ++second; }, this));
        QCOMPARE(prompt->state(), int(DiceThrowModal::ROLLING));
        QVERIFY(std::isinf(prompt->throw_button_center().x()));
        QVERIFY(prompt->prompt_card_rect().isEmpty());
    }

    // The values that come back, by how the prompt stands.
    void resolve_table_data()
    {
        QTest::addColumn<bool>("external");
        QTest::addColumn<bool>("tap");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("puff");
        // The puff is 1 for a six or for two dice, 0 for a single lower die and -1 when no reveal
        // takes place.
        QTest::newRow("flat, rolling, a six") << false << true << QList<int>{6} << int(DiceThrowModal::REVEAL) << 1;
        QTest::newRow("flat, rolling, two dice") << false << true << QList<int>{2, 3} << int(DiceThrowModal::REVEAL) << 1;
        QTest::newRow("flat, rolling, one die") << false << true << QList<int>{3} << int(DiceThrowModal::REVEAL) << 0;
        QTest::newRow("flat, no values") << false << true << QList<int>{} << int(DiceThrowModal::IDLE) << -1;
        // With external dice the values end the prompt without a reveal, since the dice are shown
        // elsewhere.
        QTest::newRow("thrown dice reset") << true << true << QList<int>{4} << int(DiceThrowModal::IDLE) << -1;
        // Without a press first, the values still lead to the reveal. 9 is brought down to 6 and
        // -2 up to 1, so the faces stay within 1 to 6.
        QTest::newRow("out of range clamped") << false << false << QList<int>{9, -2} << int(DiceThrowModal::REVEAL) << 1;
    }
    void resolve_table()
    {
        QFETCH(bool, external);
        QFETCH(bool, tap);
        QFETCH(QList<int>, values);
        QFETCH(int, after);
        QFETCH(int, puff);
        prompt->set_external_dice(external);
        open();
        if (tap)
            prompt->press();
        prompt->resolve_throw(values);
        QCOMPARE(prompt->state(), after);
        // After 0.3 s the dice have landed, so the puff and the face can be read. The 1.5 s
        // further down cover the rest of the reveal and the fade.
        TestLoop::step(0.3, 0.02);
        QCOMPARE(prompt->last_puff_variant(), puff);
        if (after == DiceThrowModal::REVEAL) {
            QCOMPARE(prompt->die0_face(), prompt->first_value());
            QVERIFY(prompt->first_value() >= 1 && prompt->first_value() <= 6);
        }
        TestLoop::step(1.5, 0.05);
        QCOMPARE(prompt->state(), int(DiceThrowModal::IDLE));
        QVERIFY(!prompt->isVisible());
    }

    void external_dice_step_aside()
    {
        prompt->set_external_dice(true);
        open();
        QSignalSpy tapped(prompt, &DiceThrowModal::throw_tapped);
        prompt->press();
        QCOMPARE(tapped.count(), 1);
        TestLoop::step(0.14, 0.02);
        QVERIFY(!prompt->isVisible());
        // Hidden but still rolling: the modal has left the screen to the external dice and goes on
        // waiting for the values.
        QCOMPARE(prompt->state(), int(DiceThrowModal::ROLLING));
    }

    // No values after the tap: the prompt lets go after 6 s, once.
    void rolling_watchdog()
    {
        open();
        QSignalSpy timed_out(prompt, &DiceThrowModal::rolling_timed_out);
        LogCapture log;
        prompt->press();
        // 5.9 s is just short of the limit and 6.3 s just past it. The 7 s at the end are longer
        // than a whole limit, so a timer that started again would be counted twice.
        TestLoop::step(5.9, 0.05);
        QCOMPARE(timed_out.count(), 0);
        TestLoop::step(0.4, 0.05);
        QCOMPARE(timed_out.count(), 1);
        QCOMPARE(prompt->state(), int(DiceThrowModal::IDLE));
        QVERIFY(!prompt->isVisible());
        QCOMPARE(log.count(QStringLiteral("[I] [Dice] no roll result after 6s — releasing the throw prompt")), 1);
        TestLoop::step(7.0, 0.1);
        QCOMPARE(timed_out.count(), 1);
    }

    // An answer in time disarms it.
    void rolling_watchdog_disarmed_by_values()
    {
        open();
        QSignalSpy timed_out(prompt, &DiceThrowModal::rolling_timed_out);
        prompt->press();
        TestLoop::step(3.0, 0.05);
        prompt->resolve_throw(QList<int>{5});
        // Seven seconds after the press in all, past the 6 s limit, with the values given at 3 s.
        TestLoop::step(4.0, 0.05);
        QCOMPARE(timed_out.count(), 0);
    }

    void play_cycles_the_faces_before_landing()
    {
        QList<int> faces;
        // The signal may come without a change of the first die, so repeats in a row are dropped
        // and the list holds its changes alone.
        connect(prompt, &DiceThrowModal::faces_changed, this, [&] {
            if (faces.isEmpty() || faces.last() != prompt->die0_face())
                faces.append(prompt->die0_face());
        });
        prompt->play(QList<int>{1});
        QCOMPARE(prompt->state(), int(DiceThrowModal::REVEAL));
        TestLoop::step(1.0, 0.01);
        // Eight passing faces and then the real value, 1. The order is fixed, not random, which is
        // what lets the test compare the whole list.
        QCOMPARE(faces, (QList<int>{4, 2, 4, 6, 2, 4, 6, 2, 1}));
        QCOMPARE(prompt->last_puff_variant(), 0);
    }

    void a_press_skips_the_reveal()
    {
        prompt->play(QList<int>{3, 5});
        // Two frames in, the faces are still changing. The press must set both final values at
        // once, with no time step before they are read.
        frames(2);
        prompt->press();
        QCOMPARE(prompt->die0_face(), 3);
        QCOMPARE(prompt->die1_face(), 5);
        TestLoop::step(0.12, 0.02);
        QCOMPARE(prompt->state(), int(DiceThrowModal::IDLE));
    }

    void a_prompt_opened_during_the_dismiss_fade_stays()
    {
        open();
        prompt->dismiss_prompt();
        // The state is idle at once, while the fade still runs. The prompt opened 0.05 s later
        // must stop that fade, or its end would hide the new prompt; the 0.3 s step goes past that
        // moment.
        QCOMPARE(prompt->state(), int(DiceThrowModal::IDLE));
        TestLoop::step(0.05, 0.01);
        open();
        TestLoop::step(0.3, 0.02);
        QCOMPARE(prompt->state(), int(DiceThrowModal::PROMPT));
        QVERIFY(prompt->isVisible());
        QCOMPARE(prompt->opacity(), 1.0);
    }
};

QTEST_MAIN(TestDiceThrowModal)
#include "test_dice_throw_modal.moc"
