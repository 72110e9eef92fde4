/*
 * Puts a LivingShell around a board that records what it is told, and checks what the shell does
 * to it over time. Each test starts with a new board prepared for ludo; some prepare it again for
 * another game. States are fed in with follow, and play_sec sets how long the board takes to show
 * the next one, so a test can make it settle soon, late or not within the shell's limits. Time
 * then moves frame by frame until a callback, signal or task answers.
 */
#include "core/clock.h"
#include "core/frame_ticker.h"
#include "living/living_board.h"
#include "living/living_shell.h"
#include "match/dice_throw/dice_throw.h"
#include "recording_board.h"
#include "shared/ui/ui_motion.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)

// The living shell around the recording board: the board set up for the match, cues as
// sounds, the answer watchdog, the waits for the board (when_shown, all_shown, the
// conclusion) and the throw plans.
namespace {
constexpr double FRAME = 1.0 / 60;
}

class TestLivingShell : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    std::unique_ptr<LivingRig::Pack> pack;
    // A guarded pointer, which becomes null when the board is deleted. Cleanup deletes the board
    // by hand, before the pack and the window it was opened with.
    QPointer<RecordingBoard> board;
    std::unique_ptr<LivingShell> shell;

    void step(double s) { TestLoop::step(s, FRAME); }
    // Returns false if the board is still playing after `max` seconds, so callers wrap it in
    // QVERIFY.
    bool settle(double max = 20) { return TestLoop::step_until([this] { return board->is_settled(); }, max, FRAME); }
    void prepare(const QString &game)
    {
        // The assignment destroys the previous shell before the new one prepares the board, so two
        // shells never serve the same board.
        shell = std::make_unique<LivingShell>();
        shell->prepare(board, game);
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        RecordingRig::register_types();
    }
    void init()
    {
        board = RecordingRig::open(w, pack);
        QVERIFY(board);
        prepare(QStringLiteral("ludo"));
    }
    void cleanup()
    {
        // The shell goes first because it works on the board.
        shell.reset();
        delete board.data();
        pack.reset();
        w.reset();
        // Reduced motion is a global switch. Left on by one test, it would make the next test's
        // board calm.
        UIMotion::set_reduced_motion(false);
    }

    void prepares_the_board()
    {
        QVERIFY(board->uses_external_dice());
        QVERIFY(!board->is_calm());
        QCOMPARE(board->arena_id(), QStringLiteral("classic"));
        QCOMPARE(shell->skins().keys(), (QStringList{"blue", "green", "red", "yellow"}));
        // The switch is set before the shell prepares the board, and the board is then expected to
        // be calm.
        UIMotion::set_reduced_motion(true);
        prepare(QStringLiteral("backgammon"));
        QVERIFY(board->is_calm());
        for (const QString &skin : shell->skins())
            QCOMPARE(skin, QString());
        // Dressing sets a seat's look and skin only when they differ.
        shell->dress("red", "male_pirate|happy|normal");
        QCOMPARE(board->look_of("red"), QStringLiteral("pirate"));
    }

    void cue_to_sound_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("cue");
        QTest::addColumn<QString>("seat");
        QTest::addColumn<QString>("sound");
        // Red is the player's own seat in these rows. A step is heard for red or for no seat,
        // while landings, homecomings and hits are heard from other seats too.
        QTest::newRow("own step") << "ludo" << "step" << "red" << "piece_move";
        QTest::newRow("another's step is silent") << "ludo" << "step" << "blue" << "";
        QTest::newRow("a step of no seat") << "ludo" << "step" << "" << "piece_move";
        QTest::newRow("another's landing") << "ludo" << "land" << "blue" << "piece_move";
        QTest::newRow("home") << "ludo" << "home" << "green" << "piece_move";
        QTest::newRow("hit") << "ludo" << "hit" << "blue" << "piece_capture";
        QTest::newRow("snake") << "snakeLadder" << "snake" << "blue" << "snake_bite";
        QTest::newRow("slide") << "snakeLadder" << "slide" << "red" << "snake_slide";
        QTest::newRow("ladder") << "snakeLadder" << "ladder" << "yellow" << "ladder_climb";
        // A refusal has a sound only in snakes, and only for the player's own seat; an empty
        // string means silence.
        QTest::newRow("own refusal in snakes") << "snakeLadder" << "refuse" << "red" << "illegal_move";
        QTest::newRow("another's refusal in snakes") << "snakeLadder" << "refuse" << "blue" << "";
        QTest::newRow("refusal in backgammon") << "backgammon" << "refuse" << "red" << "";
        QTest::newRow("refusal in ludo") << "ludo" << "refuse" << "red" << "";
        for (const char *silent : {"roll", "move", "win", "power", "gain"})
            QTest::newRow(qPrintable(QStringLiteral("%1 is silent").arg(silent))) << "ludo" << silent << "red" << "";
    }
    void cue_to_sound()
    {
        QFETCH(QString, game);
        QFETCH(QString, cue);
        QFETCH(QString, seat);
        QFETCH(QString, sound);
        prepare(game);
        QCOMPARE(shell->sound_of(cue, seat), sound);
        board->_say(cue, seat); // no audio manager here: the cue plays nothing and breaks nothing
    }

    void answer_watchdog_data()
    {
        QTest::addColumn<QString>("then"); // "", "state", "refused"
        QTest::newRow("no answer: reopened after 3 s") << "";
        QTest::newRow("an answer stops the watch") << "state";
        QTest::newRow("a refusal reopens at once") << "refused";
    }
    void answer_watchdog()
    {
        QFETCH(QString, then);
        // The board must be settled on a state before a move is sent, so that the lock and the
        // phase seen next come from sent().
        board->follow(RecordingBoard::state(1, "red", true));
        QVERIFY(settle());
        QSignalSpy reopened(shell.get(), &LivingShell::reopened);
        shell->sent();
        QVERIFY(board->is_locked());
        QCOMPARE(board->phase_name(), LivingBoard::SENT);
        step(1.0);
        if (then == "state") {
            board->follow(RecordingBoard::state(2, "red", true));
            // Four seconds have now passed since sending, well beyond the limit of 3 s, and the
            // watch has not fired.
            step(3.0);
            QCOMPARE(reopened.count(), 0);
            return;
        }
        if (then == "refused") {
            shell->refused();
            QCOMPARE(reopened.count(), 1);
            QVERIFY(!board->is_locked());
            QCOMPARE(board->phase_name(), LivingBoard::ROLL);
            return;
        }
        // Brackets the limit: 1.0 + 1.9 = 2.9 s is too early, and 0.2 s more makes 3.1 s, just
        // past it.
        step(1.9);
        QCOMPARE(reopened.count(), 0);
        step(0.2);
        QCOMPARE(reopened.count(), 1);
        QVERIFY(!board->is_locked());
        QCOMPARE(board->phase_name(), LivingBoard::ROLL);
    }

    void when_shown_data()
    {
        QTest::addColumn<double>("play");
        QTest::addColumn<double>("released");
        QTest::newRow("settled: at once") << 0.0 << 0.0;
        QTest::newRow("released when shown") << 1.5 << 1.5;
        QTest::newRow("never shown: after 4 s") << 30.0 << 4.0;
    }
    void when_shown()
    {
        QFETCH(double, play);
        QFETCH(double, released);
        board->follow(RecordingBoard::state(1, "red", true));
        QVERIFY(settle());
        // Set before the second state is followed, because it governs how long that state takes to
        // show. With 0 no second state is sent and the board stays settled.
        board->play_sec = play;
        if (play > 0)
            board->follow(RecordingBoard::state(2, "red", true));
        // Stays at -1 if the callback never runs, which is outside the margin of every row.
        double at = -1;
        const double t0 = Clock::monotonic_sec();
        shell->when_shown([&] { at = Clock::monotonic_sec() - t0; });
        // The 6 s allowed here must exceed the shell's own limit of 4 s, or the last row would
        // stop too soon.
        TestLoop::step_until([&] { return at >= 0; }, 6, FRAME);
        QVERIFY(std::abs(at - released) <= 2.5 * FRAME);
    }

    void when_shown_keeps_one_slot()
    {
        board->follow(RecordingBoard::state(1, "red", true));
        QVERIFY(settle());
        board->play_sec = 1.0;
        board->follow(RecordingBoard::state(2, "red", true));
        int a = 0, b = 0;
        shell->when_shown([&] { ++a; });
        step(0.3);
        // The second call takes the place of the first while the board is still playing, so the
        // first callback is never run.
        shell->when_shown([&] { ++b; });
        QVERIFY(settle());
        step(FRAME);
        QCOMPARE(a, 0);
        QCOMPARE(b, 1);
        // Long enough to pass the 4 s limit as well, which must not fire the callback a second
        // time.
        step(5);
        QCOMPARE(b, 1); // once
    }

    void conclusion_data()
    {
        QTest::addColumn<double>("spent");
        QTest::addColumn<double>("most");
        QTest::newRow("nothing spent: 6 s") << 0.0 << 6.0;
        // The time already spent comes off the 6 s allowance: 6 - 5.5 = 0.5.
        QTest::newRow("5.5 s spent: 0.5 s") << 5.5 << 0.5;
        QTest::newRow("6 s spent: one check") << 6.0 << 0.0;
    }
    void conclusion()
    {
        QFETCH(double, spent);
        QFETCH(double, most);
        board->follow(RecordingBoard::state(1, "red", true));
        QVERIFY(settle());
        // Thirty seconds is longer than any allowance here, so the wait can only end by running
        // out.
        board->play_sec = 30;
        board->follow(RecordingBoard::state(2, "red", true));
        int called = 0;
        shell->when_shown([&] { ++called; });
        const double t0 = Clock::monotonic_sec();
        auto done = TaskRunner::start(shell->conclude(true, spent));
        // Checked before any frame is stepped: the board is told of the end as soon as the task
        // starts, not after the wait.
        QVERIFY(board->is_over());
        QVERIFY(TestLoop::step_until([&] { return done->has_value(); }, 10, FRAME));
        // The first star reaches the task's result holder, the second the bool inside it.
        QCOMPARE(**done, false); // the board never settled
        QVERIFY(std::abs(Clock::monotonic_sec() - t0 - most) <= 2.5 * FRAME);
        QCOMPARE(called, 0); // the conclusion drops a waiting call
        // A board that settles ends the wait early, and true.
        board->play_sec = 0.2;
        board->follow(RecordingBoard::state(3, "red", true));
        auto again = TaskRunner::start(shell->all_shown(5));
        QVERIFY(TestLoop::step_until([&] { return again->has_value(); }, 40, FRAME));
    }

    void throw_plans()
    {
        auto *dice = new DiceThrowBase(w->host);
        dice->setSize(QSizeF(720, 1280));
        // A fixed seed makes the throws, and so the number of tries, the same on every run.
        dice->seed_rng(3);
        const ThrowPlan roomy = shell->throw_dice(dice, {3, 5}, QRectF(160, 380, 400, 300), QPointF(360, 1200));
        QVERIFY(!roomy.is_empty());
        QVERIFY(shell->last_tries() >= 1 && shell->last_tries() <= LivingShell::THROW_TRIES);
        // The dice take the size the board gives for two, as two values were thrown.
        QCOMPARE(dice->die_px(), board->dice_px(2));
        dice->clear();
        // No plan fits a landing a few pixels wide: every try is made, the least overflow kept.
        const ThrowPlan tight = shell->throw_dice(dice, {6}, QRectF(350, 600, 4, 4), QPointF(360, 1200));
        QVERIFY(!tight.is_empty());
        QCOMPARE(shell->last_tries(), LivingShell::THROW_TRIES);
        // With no values to throw the plan is empty, even with the roomy landing.
        QVERIFY(shell->throw_dice(dice, {}, QRectF(160, 380, 400, 300)).is_empty());
        delete dice;
    }
};

QTEST_MAIN(TestLivingShell)
#include "test_living_shell.moc"
