/*
 * Feeds match states to the dice director and checks what it throws, when, and which dice it dims
 * as spent. The first tests call static functions alone: digest() reduces a state to a few facts,
 * classify() compares two digests and names the reaction, and double_uses_left() splits a double's
 * uses over two dice. The others pass states to on_state() on a Rig and step simulated frames; a
 * job searches for a throw, then planned and landed report its progress. Signal spies are attached
 * before the first state, so their counts cover the whole run.
 */
#include "support/bg_dice_geometry.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "match/dice_throw/dice_throw.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using namespace bg_fixture;

// Lets a Digest serve as a column type in the test table. The macro has to stand outside any
// namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(BgDiceDirector::Digest)

namespace {

// Simulated seconds per step; 2 s of waiting is about 120 steps, however long they really take.
constexpr double FRAME = 1.0 / 60.0;

// Builds a valid digest with p1 fixed, so that rows differ just in turn, dice, moves and rethrows.
BgDiceDirector::Digest dg(const QString &turn, QList<int> dice, int moves = 0, int rethrows = 0)
{
    BgDiceDirector::Digest d;
    d.valid = true;
    d.turn = turn;
    d.dice = dice;
    d.moves = moves;
    d.rethrows = rethrows;
    d.p1 = "P1";
    return d;
}

// The director over the fixture geometry, with real thrown dice in an offscreen window.
struct Rig : FixtureDirectorRig
{
    Rig() : FixtureDirectorRig(5)
    {
        dice->setProperty("reduce_motion_override", 0);
        // A fixed seed, so the dice draw the same random numbers on every run.
        dice->seed_rng(4);
        dir->setup(dice, board, nullptr);
    }
    // One frame; a running search is waited for in real time first, as a slow frame would.
    void frame(double dt = FRAME)
    {
        // The search takes real time while the clock here is simulated. Without this wait, the
        // number of frames before a plan arrives would depend on the speed of the machine.
        while (dir->job_running())
            QTest::qSleep(1);
        // The clock moves before the tick, so code run by the tick already reads the new time.
        Clock::advance(dt);
        FrameTicker::Instance()->tick(dt);
    }
    template<typename F>
    bool run_until(F cond, double sec)
    {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame, and one met by the last frame still counts.
        for (double t = 0; t < sec; t += FRAME) {
            if (cond())
                return true;
            frame();
        }
        return cond();
    }
    void run(double sec)
    {
        for (double t = 0; t < sec - 1e-9; t += FRAME)
            frame();
    }
};

} // namespace

class TestBgDiceDirector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void classify_data()
    {
        QTest::addColumn<BgDiceDirector::Digest>("prev");
        QTest::addColumn<BgDiceDirector::Digest>("next");
        QTest::addColumn<QString>("want");
        // A default digest, with valid not set, stands for having no usable state.
        const BgDiceDirector::Digest none;
        QTest::newRow("1 next empty") << dg("P1", {3, 5}) << none << "none";
        // Vanished dice decide the case before the change of turn does. In the next row there were
        // none before, so there is nothing to clear.
        QTest::newRow("2 dice gone") << dg("P1", {3}) << dg("P2", {}) << "clear";
        QTest::newRow("2 still no dice") << dg("P1", {}) << dg("P2", {}) << "none";
        QTest::newRow("3 first state with dice") << none << dg("P1", {3, 5}) << "show";
        // After a change of turn the order of the dice matters: 3, 5 again is taken for the last
        // player's dice, while 5, 3 in the next row is a new roll.
        QTest::newRow("4 turn passed, same dice") << dg("P1", {3, 5}) << dg("P2", {3, 5}) << "stale";
        QTest::newRow("5 turn passed, new dice") << dg("P1", {3, 5}) << dg("P2", {5, 3}) << "roll";
        QTest::newRow("6 rolled") << dg("P1", {}) << dg("P1", {2, 2, 2, 2}) << "roll";
        // Turn, dice and moves are equal; the rethrow counter going from 0 to 1 is enough to throw
        // again.
        QTest::newRow("7 gem rethrow") << dg("P1", {3, 5}, 0, 0) << dg("P1", {3, 5}, 0, 1) << "roll";
        // Within a turn, changed dice with an unchanged move count mean a new roll. Here order
        // does not matter: 3, 5 against 5, 3 below is just "use".
        QTest::newRow("8 other dice, no move") << dg("P1", {3, 5}) << dg("P1", {1, 5}) << "roll";
        QTest::newRow("8 same multiset") << dg("P1", {3, 5}) << dg("P1", {5, 3}) << "use";
        // The move count tells a spent die from a new roll. It may also fall, as in the undo
        // below, where the dice grow from one to two.
        QTest::newRow("9 a move") << dg("P1", {3, 5}) << dg("P1", {5}, 1) << "use";
        QTest::newRow("9 an undo") << dg("P1", {5}, 1) << dg("P1", {3, 5}, 0) << "use";
    }
    void classify()
    {
        QFETCH(BgDiceDirector::Digest, prev);
        QFETCH(BgDiceDirector::Digest, next);
        QFETCH(QString, want);
        QCOMPARE(BgDiceDirector::classify(prev, next), want);
    }

    // Bad input reads by the readers' rules: only faces 1..6 are dice, numbers truncate,
    // a text counter reads as its number or 0.
    void digest_of_bad_input_data()
    {
        QTest::addColumn<QJsonObject>("state");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<int>>("dice");
        QTest::addColumn<int>("rethrows");
        auto with = [](QJsonArray dice, QJsonValue rethrows) {
            QJsonObject s = state("P1", dice);
            // toObject() returns a copy, so the changed board has to be written back into s below.
            QJsonObject bs = s["BoardState"].toObject();
            bs["Player1State"] = QJsonObject{{"GemRethrowsUsed", rethrows}};
            s["BoardState"] = bs;
            return s;
        };
        // digest() passes on as many dice as the state lists; it does not cut them to two or four.
        QTest::newRow("five dice") << with({4, 4, 4, 4, 4}, 0) << true << QList<int>{4, 4, 4, 4, 4} << 0;
        QTest::newRow("nine dice") << with({1, 2, 3, 4, 5, 6, 1, 2, 3}, 1) << true
                                   << QList<int>{1, 2, 3, 4, 5, 6, 1, 2, 3} << 1;
        // 0, 9 and -3 are no faces and "x" is no number; 4.7 truncates to 4 and the text "5"
        // counts, which leaves 4, 5.
        QTest::newRow("out of range and fractions") << with({0, 9, 4.7, -3, "5", "x"}, 0) << true << QList<int>{4, 5}
                                                    << 0;
        QTest::newRow("rethrows as text") << with({3, 5}, "abc") << true << QList<int>{3, 5} << 0;
        QTest::newRow("rethrows as a number in text") << with({3, 5}, "2") << true << QList<int>{3, 5} << 2;
        QTest::newRow("dice not a list") << with({}, 0) << true << QList<int>{} << 0;
        QJsonObject flat = state("P1", {3, 5});
        flat["BoardState"] = QJsonArray{1, 2};
        QTest::newRow("board state not an object") << flat << false << QList<int>{} << 0;
        QTest::newRow("no board state") << QJsonObject{{"Game", QJsonObject{}}} << false << QList<int>{} << 0;
    }
    void digest_of_bad_input()
    {
        QFETCH(QJsonObject, state);
        QFETCH(bool, valid);
        QFETCH(QList<int>, dice);
        QFETCH(int, rethrows);
        const BgDiceDirector::Digest d = BgDiceDirector::digest(state);
        QCOMPARE(d.valid, valid);
        QCOMPARE(d.dice, dice);
        QCOMPARE(d.rethrows, rethrows);
        // An unusable state promises nothing about the turn or the players, so these are compared
        // for valid rows alone.
        if (valid) {
            QCOMPARE(d.turn, QStringLiteral("P1"));
            QCOMPARE(d.p1, QStringLiteral("P1"));
        }
    }

    void double_uses_data()
    {
        QTest::addColumn<int>("remaining");
        QTest::addColumn<QList<int>>("uses");
        QTest::newRow("4") << 4 << QList<int>{2, 2};
        // Die 0 gives up its uses before die 1: with three left it has one and die 1 still two.
        // More than four, as in the last row, is capped at two each.
        QTest::newRow("3") << 3 << QList<int>{1, 2};
        QTest::newRow("2") << 2 << QList<int>{0, 2};
        QTest::newRow("1") << 1 << QList<int>{0, 1};
        QTest::newRow("0") << 0 << QList<int>{0, 0};
        QTest::newRow("5 (malformed)") << 5 << QList<int>{2, 2};
    }
    void double_uses()
    {
        QFETCH(int, remaining);
        QFETCH(QList<int>, uses);
        QCOMPARE(BgDiceDirector::double_uses_left(remaining), uses);
    }

    // A roll of 3 and 5: the rattle starts with the state, the planned throw lands clear
    // of the board's outside, a move dims the spent die and an undo restores it.
    void roll_land_and_plain_marking()
    {
        Rig r;
        LogCapture log;
        QSignalSpy rolling(r.dir, &BgDiceDirector::rolling);
        QSignalSpy planned(r.dir, &BgDiceDirector::planned);
        QSignalSpy landed(r.dir, &BgDiceDirector::landed);
        // Gives the director a state to compare with. Without it the dice below would be the first
        // seen and be shown at rest instead of rolled.
        r.dir->on_state(state("P2", {}, starting()));
        r.dir->on_state(state("P1", {3, 5}, starting()));
        QCOMPARE(rolling.size(), 1);
        // The argument tells whether the local player rolls: true for P1 here, false for P2 in the
        // next test.
        QCOMPARE(rolling[0][0].toBool(), true);
        QVERIFY(r.dice->is_anticipating());
        QVERIFY(r.run_until([&] { return planned.size() == 1; }, 2));
        // Launched no earlier than the shortest rattle.
        QVERIFY(log.matching("[I] BG-DICE plan local=true").size() == 1);
        const QVariantMap info = planned[0][0].toMap();
        QVERIFY(info["gate"].toString() != QLatin1String("none"));
        QCOMPARE(info["values"].toList(), (QVariantList{3, 5}));
        const auto cols = columns();
        const auto pos = starting();
        // Each resting die must lie wholly inside RIGHT and touch no stack that starting() places.
        for (const QVariant &v : info["rest_rects"].toList()) {
            const QRectF rr = v.toRectF();
            QVERIFY(RIGHT.contains(rr));
            for (auto it = pos.cbegin(); it != pos.cend(); ++it)
                QVERIFY(!rr.intersects(cols[QString::number(it.key())].stack_rect_global(it.value().first)));
        }
        QVERIFY(r.run_until([&] { return landed.size() == 1; }, 6));
        QCOMPARE(landed[0][0].toMap()["match"].toBool(), true);
        QCOMPARE(landed[0][0].toMap()["local"].toBool(), true);
        QCOMPARE(r.dice->get_die_dim(0), 0.0);
        // The 3 is gone and the move count is 1, so die 0, which shows the 3, is dimmed to 0.6.
        r.dir->on_state(state("P1", {5}, starting(), 1));
        QVERIFY(std::abs(r.dice->get_die_dim(0) - 0.6) < 1e-9);
        QCOMPARE(r.dice->get_die_dim(1), 0.0);
        r.dir->on_state(state("P1", {3, 5}, starting(), 0));
        QCOMPARE(r.dice->get_die_dim(0), 0.0);
        QCOMPARE(r.dice->get_die_dim(1), 0.0);
        // Neither the move nor the undo counted as a new roll.
        QCOMPARE(rolling.size(), 1);
    }

    // The turn's dice go while the thrown dice still fly: they land all dimmed, stay 0.8 s,
    // then fade; the next roll waits for them.
    void held_roll_released_after_the_hold()
    {
        Rig r;
        QSignalSpy holding(r.dir, &BgDiceDirector::holding_old_roll);
        QSignalSpy rolling(r.dir, &BgDiceDirector::rolling);
        QSignalSpy landed(r.dir, &BgDiceDirector::landed);
        QSignalSpy planned(r.dir, &BgDiceDirector::planned);
        r.dir->on_state(state("P2", {}, starting()));
        r.dir->on_state(state("P2", {6, 2}, starting()));
        QCOMPARE(rolling[0][0].toBool(), false);
        r.dir->on_state(state("P1", {}, starting())); // the bot played at once
        QCOMPARE(holding.size(), 1);
        QCOMPARE(holding[0][0].toBool(), true);
        // The old dice are still in the way, so this roll is stored: rolling stays at 1 until they
        // have been cleared.
        r.dir->on_state(state("P1", {4, 1}, starting()));
        QVERIFY(r.dir->has_held_roll());
        QCOMPARE(rolling.size(), 1);
        QVERIFY(r.run_until([&] { return landed.size() == 1; }, 8));
        QCOMPARE(r.dice->get_die_dim(0), 0.6);
        QCOMPARE(r.dice->get_die_dim(1), 0.6);
        // The hold is timed from the landing, not from the state that took the dice away. The
        // bounds leave room for whole frames around 0.8 s.
        const double at = Clock::monotonic_sec();
        QVERIFY(r.run_until([&] { return rolling.size() == 2; }, 2));
        const double waited = Clock::monotonic_sec() - at;
        QVERIFY2(waited > 0.78 && waited < 0.84, qPrintable(QString::number(waited)));
        QCOMPARE(rolling[1][0].toBool(), true);
        QCOMPARE(holding.size(), 2);
        QCOMPARE(holding[1][0].toBool(), false);
        QVERIFY(!r.dir->has_held_roll());
        QVERIFY(r.run_until([&] { return landed.size() == 2; }, 8));
        QCOMPARE(r.dice->get_die_dim(0), 0.0);
        // One plan for the old roll and one for the held roll.
        QCOMPARE(planned.size(), 2);
    }

    // Dice that never come to rest hold the next roll 20 s at the most.
    void held_roll_released_at_the_latest()
    {
        Rig r;
        // Slow enough that the dice do not come to rest while the test waits, so the release has
        // to come from the time limit.
        r.dice->set_speed(0.01);
        QSignalSpy rolling(r.dir, &BgDiceDirector::rolling);
        QSignalSpy planned(r.dir, &BgDiceDirector::planned);
        r.dir->on_state(state("P1", {}, starting()));
        r.dir->on_state(state("P2", {6, 2}, starting()));
        r.dir->on_state(state("P2", {}, starting()));
        QVERIFY(r.run_until([&] { return planned.size() == 1; }, 2));
        r.dir->on_state(state("P1", {4, 1}, starting()));
        QVERIFY(r.dir->has_held_roll());
        // No frame runs between holding the roll and this reading, so the wait is measured from
        // the moment of holding.
        const double at = Clock::monotonic_sec();
        QVERIFY(r.run_until([&] { return !r.dir->has_held_roll(); }, 25));
        const double waited = Clock::monotonic_sec() - at;
        QVERIFY2(waited > 19.9 && waited < 20.1, qPrintable(QString::number(waited)));
        // The held roll is started at the limit, not lost.
        QCOMPARE(rolling.size(), 2);
    }

    // A press on the roll button ends the hold, forgets the held 4, 1 and starts a fresh rattle at
    // once. No frame has run yet, so the search for 6, 2 is still open, and the raised generation
    // makes its result out of date.
    void local_press_drops_a_held_roll()
    {
        Rig r;
        LogCapture log;
        QSignalSpy holding(r.dir, &BgDiceDirector::holding_old_roll);
        r.dir->on_state(state("P1", {}, starting()));
        r.dir->on_state(state("P2", {6, 2}, starting()));
        r.dir->on_state(state("P1", {}, starting()));
        r.dir->on_state(state("P1", {4, 1}, starting()));
        QVERIFY(r.dir->has_held_roll());
        const int gen = r.dir->generation();
        r.dir->roll_pressed();
        QVERIFY(!r.dir->has_held_roll());
        QVERIFY(!r.dir->clear_pending());
        QCOMPARE(holding.last()[0].toBool(), false);
        QVERIFY(r.dir->generation() > gen);
        QVERIFY(r.dice->is_anticipating());
        QCOMPARE(log.count("[I] BG-DICE local roll takes over: held roll [4, 1] not thrown"), 1);
        // The old search is not cut off: its job stays pending until the result comes in and is
        // dropped, which writes the log line.
        QVERIFY(r.run_until([&] { return !r.dir->has_pending_job(); }, 2));
        QCOMPARE(log.matching("[I] BG-DICE plan for [6, 2] dropped: superseded").size(), 1);
    }

    void stop_drops_a_plan_in_search()
    {
        Rig r;
        LogCapture log;
        QSignalSpy planned(r.dir, &BgDiceDirector::planned);
        r.dir->on_state(state("P1", {3, 5}, starting()));
        QVERIFY(r.dir->has_pending_job());
        r.dir->stop();
        QVERIFY(!r.dir->is_active());
        // stop() takes effect at once, but the search still has to finish before its plan is
        // thrown away unused.
        QVERIFY(r.run_until([&] { return !r.dir->has_pending_job(); }, 2));
        QCOMPARE(log.count("[I] BG-DICE plan for [3, 5] dropped: superseded"), 1);
        QCOMPARE(planned.size(), 0);
        // A stopped director ignores new states, so no search begins.
        r.dir->on_state(state("P2", {6, 2}, starting()));
        QVERIFY(!r.dir->has_pending_job());
    }

    // A rejoin after one move of a double: three dice, a double; shown at rest without a
    // rattle once the layout has stayed the same for three frames.
    void rejoin_shows_a_double_at_rest()
    {
        Rig r;
        QSignalSpy rolling(r.dir, &BgDiceDirector::rolling);
        QSignalSpy planned(r.dir, &BgDiceDirector::planned);
        QSignalSpy landed(r.dir, &BgDiceDirector::landed);
        r.dir->shift = 30; // still being laid out
        // The first state seen has dice, so they are shown, not rolled. Three entries of 4 with
        // one move made still mean a double on two dice.
        r.dir->on_state(state("P1", {4, 4, 4}, starting(), 1));
        QVERIFY(r.dir->is_doubles());
        QCOMPARE(r.dir->throw_values(), (QList<int>{4, 4}));
        QVERIFY(!r.dice->is_anticipating());
        r.frame();
        r.dir->shift = 0;
        r.frame(); // the layout moved: planned again
        QVERIFY(r.dir->has_pending_job());
        int frames = 0;
        // Counts frames from the last change of layout; the limit of 20 ends the loop if no plan
        // comes.
        while (planned.isEmpty() && frames < 20) {
            r.frame();
            ++frames;
        }
        QCOMPARE(frames, BgDiceDirector::STILL_FRAMES);
        QCOMPARE(rolling.size(), 0);
        QVERIFY(r.run_until([&] { return landed.size() == 1; }, 1));
        QCOMPARE(r.dice->get_die_dim(0), 0.0); // one use left on die 0
        QCOMPARE(r.dice->get_die_dim(1), 0.0);
        // Two uses remain and split as 0 and 2, so die 0 dims and die 1 stays lit.
        r.dir->on_state(state("P1", {4, 4}, starting(), 2));
        QCOMPARE(r.dice->get_die_dim(0), 0.6);
        QCOMPARE(r.dice->get_die_dim(1), 0.0);
    }

    // Nothing is thrown that the state does not hold: a lone valid die shows on both dice,
    // the second dimmed; a state without a board does nothing.
    void bad_dice_throw_only_what_the_state_holds()
    {
        Rig r;
        QSignalSpy landed(r.dir, &BgDiceDirector::landed);
        QJsonObject flat = state("P1", {3, 5});
        // A BoardState that is no object gives an invalid digest, which starts nothing.
        flat["BoardState"] = QJsonArray{};
        r.dir->on_state(flat);
        QVERIFY(!r.dir->has_pending_job());
        // 0 and 9 are dropped, leaving one 4. It fills both dice but is no double, so there is a
        // single use: die 0 stays lit and die 1 is dimmed.
        r.dir->on_state(state("P1", {0, 9, 4}, starting()));
        QCOMPARE(r.dir->throw_values(), (QList<int>{4, 4}));
        QVERIFY(!r.dir->is_doubles());
        QVERIFY(r.run_until([&] { return landed.size() == 1; }, 2));
        QCOMPARE(landed[0][0].toMap()["values"].toList(), (QVariantList{4, 4}));
        QCOMPARE(r.dice->get_die_dim(0), 0.0);
        QCOMPARE(r.dice->get_die_dim(1), 0.6);
    }
};

// The dice live in a window, so this test needs a GUI application.
QTEST_MAIN(TestBgDiceDirector)
#include "test_bg_dice_director.moc"
