/*
 * Drives the recording board through states, dice landings, taps and frames, and checks its log,
 * signals, phases and drawn values. Qt Test opens a new window, pack and board for each test or
 * data row, then deletes them. Tests feed JSON states to `follow`, advance time with `step` or
 * `settle` in fixed frames, and read the result from the board's `log`, `taps` and `opened` lists
 * or from signal spies. Time moves only where a test steps it, so a run of `follow` calls without
 * a step piles states up in the queue. The first state is snapped and not played, so tests about
 * playing or waiting show a plain state first.
 */
#include "core/clock.h"
#include "core/frame_ticker.h"
#include "living/arenas.h"
#include "living/board_cells.h"
#include "living/board_swarm.h"
#include "living/living_board.h"
#include "living/power_gem.h"
#include "living/sprite_item.h"
#include "recording_board.h"
#include "support/log_capture.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

// Statically linked QML plugins have to be imported by name, or nothing in the binary refers to
// them and their QML types cannot be found at run time.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)

// The living-board base through a board made of its hooks alone (the recording board): the
// queue, the roll records, target mode, the input gate and the lock; the stage's fit, its
// data file, dressing, gems, dice, effects and props; bad input of every kind.
namespace {

// The step length in seconds for the waits below. Tolerances are given in multiples of it, because
// an event can only be noticed on a frame.
constexpr double FRAME = 1.0 / 60;

// "4" is state 4 showing board 4; "4=3" is state 4 showing board 3 (not news after 3).
QJsonObject parse(const QString &s)
{
    // "4" splits into one part, so the number serves as both the state's Id and its board; "4=3"
    // gives Id 4 and board 3. All these states are blue's turn with a roll due and no dice, so the
    // queue never has to wait for a landing.
    const QStringList p = s.split(u'=');
    const int id = p[0].toInt();
    return RecordingBoard::state(id, QStringLiteral("blue"), true, {}, 0, p.size() > 1 ? p[1].toInt() : id);
}

// Text that does not parse gives an empty object and no error, so a typing mistake in a data row
// would look like `{}`.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

// Private slots are the tests, and a slot ending in `_data` supplies the rows of the slot it is
// named after. `init` and `cleanup` run around each row, so no row sees what another left on the
// board.
class TestLivingBoard : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    // Tests put files into this pack and have the board load them again. The board itself is held
    // by a QPointer, which turns null if the board is destroyed elsewhere.
    std::unique_ptr<LivingRig::Pack> pack;
    QPointer<RecordingBoard> board;

    void step(double s) { TestLoop::step(s, FRAME); }
    // Steps frames until the queue is empty and shown, giving up after `max` seconds. Callers wrap
    // it in QVERIFY, so a board that hangs fails the test and does not block the run.
    bool settle(double max = 20) { return TestLoop::step_until([this] { return board->is_settled(); }, max, FRAME); }
    // A left press at a stage point, through the window.
    void tap(QPointF stage_point, Qt::MouseButton button = Qt::LeftButton)
    {
        // The window settles before the point is mapped, so the mapping uses the view as it then
        // stands. `toPoint` rounds to whole pixels, so reach tests keep a pixel or so away from
        // the limit they probe.
        w->settle();
        const QPointF at = board->_view().map(stage_point);
        QTest::mouseClick(w->window, button, {}, at.toPoint());
    }
    // Waits for a landing `at` seconds after a fresh roll's state arrives (before it when
    // negative, none without a value); the seconds the queue waited for the dice.
    double roll_wait(std::optional<double> at, const QList<int> &shows, int roll_id = 1)
    {
        // With `at` = -0.1 the landing is reported first, 0.1 s of frames pass, and only then does
        // the state with the roll arrive.
        if (at && *at < 0) {
            board->dice_landed(shows);
            step(-*at);
        }
        // -1 marks "not rolled yet" for the two loops below. It is reset after the early landing
        // and just before `t0` is taken, so only this roll can set it.
        board->rolled_at = -1;
        const double t0 = Clock::monotonic_sec();
        // The roll shows 3 and 5 on blue's turn, with an Id of its own (11 for roll 1, 12 for roll
        // 2), so the queue takes it as a new state.
        board->follow(RecordingBoard::state(10 + roll_id, "blue", false, {3, 5}, roll_id));
        if (at && *at >= 0) {
            // The loop also stops when the queue has already given up on the dice. The 1e-9
            // absorbs rounding in the summed frame times, which could otherwise cost one more
            // frame.
            TestLoop::step_until([&] { return Clock::monotonic_sec() >= t0 + *at - 1e-9 || board->rolled_at >= 0; }, 10, FRAME);
            board->dice_landed(shows);
        }
        // If the roll never goes through within 10 s, `rolled_at` stays -1 and the result is
        // negative, which matches none of the waits the rows expect.
        TestLoop::step_until([&] { return board->rolled_at >= 0; }, 10, FRAME);
        return board->rolled_at - t0;
    }
    // The tolerance is 2.5 frames, about 0.042 s: enough for the landing and the queue's reaction
    // to fall on neighbouring frames, and far less than the gaps between the expected 0, 1, 2.5
    // and 3 s.
    static bool near(double a, double b) { return std::abs(a - b) <= 2.5 * FRAME; }

private slots:
    void initTestCase()
    {
        // Runs once before all tests. The environment is set up first and the types are registered
        // before `init` opens the first board.
        TestLoop::init_test_env();
        RecordingRig::register_types();
    }
    void init()
    {
        // `open` fills the window and the pack and hands back the board. A failed QVERIFY here
        // makes Qt Test skip the test body, so the tests use `board` without checking it.
        board = RecordingRig::open(w, pack);
        QVERIFY(board);
        QVERIFY(board->is_ready());
    }
    void cleanup()
    {
        // The board goes first, then the pack it reads from, then the window it is shown in.
        // Deleting a null pointer does nothing, so this also works when `init` got no board.
        delete board.data();
        pack.reset();
        w.reset();
    }

    // ---- the queue

    void queue_data()
    {
        // `first` is followed at once, `conclude` optionally ends the game, and `during` arrives
        // while the last of `first` is still in play. `shown` counts shown states, which differs
        // from the log's length when a state is shown without animation.
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<bool>("conclude");
        QTest::addColumn<QStringList>("during");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("shown");
        QTest::newRow("one state, always snapped") << QStringList{"1"} << false << QStringList{} << QStringList{"jump 1"} << 1;
        QTest::newRow("the next is played") << QStringList{"1", "2"} << false << QStringList{} << QStringList{"jump 1", "play 1->2"} << 2;
        // State 2 is already playing, so 3 to 7 are the five waiting. The queue drops 3 to 6 and
        // snaps to 7, so three states are shown: 1, 2 and 7. The next row has one fewer waiting
        // and plays them all, which pins the limit between four and five.
        QTest::newRow("five waiting: a jump to the fifth")
            << QStringList{"1", "2"} << false << QStringList{"3", "4", "5", "6", "7"}
            << QStringList{"jump 1", "play 1->2", "jump 7"} << 3;
        QTest::newRow("four waiting: each played")
            << QStringList{"1", "2"} << false << QStringList{"3", "4", "5", "6"}
            << QStringList{"jump 1", "play 1->2", "play 2->3", "play 3->4", "play 4->5", "play 5->6"} << 6;
        // The second "1" adds nothing to the log but still counts as shown, hence one entry and a
        // count of 2.
        QTest::newRow("a repeated state is not animated") << QStringList{"1", "1"} << false << QStringList{} << QStringList{"jump 1"} << 2;
        // "4=3" repeats board 3, so the news are 3, 5 and 6. The queue jumps to 5, the state
        // before the third news, and plays 5->6, which leaves 1, 2, 5 and 6 as the four shown.
        QTest::newRow("after the end, three news: jump before the third")
            << QStringList{"1", "2"} << true << QStringList{"3", "4=3", "5", "6"}
            << QStringList{"jump 1", "play 1->2", "jump 5", "play 5->6"} << 4;
        // Here the news are only 3 and 5, so nothing is skipped. State 4 is not counted as news
        // but is still played as 3->4, because its Id is new.
        QTest::newRow("after the end, two news: all played")
            << QStringList{"1", "2"} << true << QStringList{"3", "4=3", "5"}
            << QStringList{"jump 1", "play 1->2", "play 2->3", "play 3->4", "play 4->5"} << 5;
    }
    void queue()
    {
        QFETCH(QStringList, first);
        QFETCH(bool, conclude);
        QFETCH(QStringList, during);
        QFETCH(QStringList, expected);
        QFETCH(int, shown);
        // The spies are attached before the first `follow`; the first state can be shown inside
        // that call and would otherwise be missed.
        QSignalSpy shown_spy(board.data(), &LivingBoard::shown);
        QSignalSpy settled_spy(board.data(), &LivingBoard::settled);
        for (const QString &s : first)
            board->follow(parse(s));
        if (conclude)
            board->conclude(false);
        // No frame is stepped between these calls, so all of `during` waits together and the queue
        // has to choose between playing and jumping.
        for (const QString &s : during)
            board->follow(parse(s));
        QVERIFY(settle());
        QCOMPARE(board->log, expected);
        QCOMPARE(shown_spy.count(), shown);
        QVERIFY(settled_spy.count() >= 1);
        QVERIFY(board->inbox_empty());
        // Whatever was skipped, the board must end on the last state it was given; that is the
        // last of `first` when nothing came later.
        QCOMPARE(board->shown_state().value("Id").toInt(), parse((during.isEmpty() ? first : during).last()).value("Id").toInt());
    }

    // No frame passes between the three calls, so a count of 2 requires the snapped first state to
    // settle on the spot, before state 2 arrives.
    void settled_once_per_run()
    {
        QSignalSpy settled(board.data(), &LivingBoard::settled);
        board->follow(parse("1"));
        board->follow(parse("2"));
        board->follow(parse("3"));
        QVERIFY(!board->is_settled());
        QVERIFY(settle());
        QCOMPARE(settled.count(), 2); // the first state alone, then 2 and 3 in one run
    }

    // ---- the roll records

    void roll_records_data()
    {
        // `landing` is in seconds after the roll's state, negative for before it and NaN for no
        // landing at all. `waited` is how long the queue should hold the roll back.
        QTest::addColumn<double>("landing");
        QTest::addColumn<QList<int>>("shows");
        QTest::addColumn<double>("waited");
        // The roll is 3 and 5 but the landing shows 5 and 3: the values are matched without regard
        // to their order.
        QTest::newRow("landing 2.5 s late") << 2.5 << QList<int>{5, 3} << 2.5;
        QTest::newRow("landing 100 ms early: born down") << -0.1 << QList<int>{3, 5} << 0.0;
        // A landing 0.1 s early still counts for the roll, one 0.3 s early does not. The stale one
        // leaves the roll waiting its full 3 s, as if no landing had come.
        QTest::newRow("landing 300 ms early: stale") << -0.3 << QList<int>{3, 5} << 3.0;
        QTest::newRow("no landing within 3 s") << qQNaN() << QList<int>{} << 3.0;
        QTest::newRow("an empty landing closes the oldest roll") << 1.0 << QList<int>{} << 1.0;
        QTest::newRow("other values do not close it") << 1.0 << QList<int>{6, 6} << 3.0;
        // One face outside 1 to 6 discards the whole landing, even though the other die shows a
        // rolled value, so the wait runs to 3 s.
        QTest::newRow("a face of 0 is ignored") << 1.0 << QList<int>{0, 5} << 3.0;
        QTest::newRow("a face of 7 is ignored") << 1.0 << QList<int>{3, 7} << 3.0;
    }
    void roll_records()
    {
        QFETCH(double, landing);
        QFETCH(QList<int>, shows);
        QFETCH(double, waited);
        LogCapture logs;
        board->set_external_dice(true);
        // With no playing time, the measured delay is the wait for the dice alone.
        board->play_sec = 0;
        // This diceless state uses up the snap given to the first state, so the roll that follows
        // goes through the queue as a played one.
        board->follow(RecordingBoard::state(1, "blue", false));
        QVERIFY(settle());
        // A double column cannot hold "no value", so NaN in the row becomes an empty optional
        // here.
        const double got = roll_wait(std::isnan(landing) ? std::nullopt : std::optional<double>(landing), shows);
        QVERIFY2(near(got, waited), qPrintable(QStringLiteral("waited %1 s").arg(got)));
        const bool bad = shows.contains(0) || shows.contains(7);
        // A landing with an impossible face is reported exactly once. A landing that merely shows
        // other values (6 and 6) is ignored without this message.
        QCOMPARE(logs.matching("living board: a landing showing").size(), bad ? 1 : 0);
    }

    // After the 3 s are up the queue moves on, but the record stays for a while to absorb its own
    // late landing. Without that, the landing would be kept as an early one and the next roll
    // would be let through at once.
    void late_landing_is_absorbed()
    {
        board->set_external_dice(true);
        board->play_sec = 0;
        board->follow(RecordingBoard::state(1, "blue", false));
        QVERIFY(settle());
        QVERIFY(near(roll_wait(std::nullopt, {}, 1), 3.0));
        QCOMPARE(board->expected_rolls().size(), 1); // the late record waits for its own landing
        step(1.5);
        // 1.5 s after the wait ended, the landing still finds its record and removes it, so no
        // early landing is left over.
        board->dice_landed({3, 5});
        QCOMPARE(board->expected_rolls().size(), 0);
        QCOMPARE(board->early_landings(), 0);
        QVERIFY(near(roll_wait(std::nullopt, {}, 2), 3.0)); // and it does not satisfy the next roll
        // Past LATE_MS a late record is gone: its landing is only an early one.
        step(2.1);
        board->dice_landed({3, 5});
        QCOMPARE(board->expected_rolls().size(), 0);
        QCOMPARE(board->early_landings(), 1);
    }

    // The last argument of `follow` forces a jump. It must release the waiting roll, since the
    // dice may never land once the board has moved on.
    void a_jump_ends_the_wait()
    {
        board->set_external_dice(true);
        board->play_sec = 0;
        board->follow(RecordingBoard::state(1, "blue", false));
        QVERIFY(settle());
        board->follow(RecordingBoard::state(2, "blue", false, {3, 5}, 1));
        step(0.5);
        QCOMPARE(board->expected_rolls().size(), 1);
        board->follow(RecordingBoard::state(3, "blue", false), true);
        // Only 0.5 s of the 3 s wait has passed, so 2.5 s would remain. Settling within 1 s shows
        // that the jump cut the wait short.
        QVERIFY(settle(1));
        // The interrupted state still runs to its end: "rolled" is logged before the jump,
        // although no landing was reported.
        QCOMPARE(board->log, (QStringList{"jump 1", "play 1->2", "rolled", "jump 3"}));
        QVERIFY(board->expected_rolls().isEmpty());
    }

    // ---- target mode

    void aim_tap_data()
    {
        QTest::addColumn<QPointF>("offset"); // from blue's hit-rectangle centre, screen pixels
        QTest::addColumn<bool>("picked_entry");
        QTest::addColumn<QString>("hit");
        // An empty `hit` means no target signal at all. The rows at 63 and 65 px bracket the reach
        // around a piece's centre.
        QTest::newRow("on the piece") << QPointF(0, 0) << false << "blue";
        QTest::newRow("63 px away picks") << QPointF(63, 0) << false << "blue";
        QTest::newRow("65 px away does not") << QPointF(65, 0) << false << "";
        QTest::newRow("a picked entry does nothing") << QPointF(0, 0) << true << "";
    }
    void aim_tap()
    {
        QFETCH(QPointF, offset);
        QFETCH(bool, picked_entry);
        QFETCH(QString, hit);
        // It is the board's own seat's turn to roll, so outside target mode the same tap would
        // reach the normal handler. That is what gives the empty `taps` check below its meaning.
        board->follow(RecordingBoard::state(1, "red", true));
        QVERIFY(settle());
        Actor *blue = board->piece_node("blue", 0);
        const QRectF r = blue->hit_rect();
        QVERIFY(offset.isNull() || !r.contains(r.center() + offset)); // outside, so the reach counts
        board->offer_targets({{"blue", 0, picked_entry}, {"yellow", 0, false}}, LivingBoard::FOE);
        QSignalSpy tapped(board.data(), &LivingBoard::target_tapped);
        tap(r.center() + offset);
        QCOMPARE(tapped.count(), hit.isEmpty() ? 0 : 1);
        if (!hit.isEmpty())
            QCOMPARE(tapped.first().at(0).toString(), hit);
        QVERIFY(board->taps.isEmpty()); // target mode keeps the board's own handler out
        QCOMPARE(board->phase_name(), LivingBoard::IDLE);
    }

    void aim_prefers_the_lower_and_the_nearer()
    {
        board->follow(RecordingBoard::state(1, "blue", true));
        QVERIFY(settle());
        Actor *blue = board->piece_node("blue", 0), *yellow = board->piece_node("yellow", 0);
        // Yellow is moved 12 units below blue and 10 to the right, so the two rectangles overlap
        // where the tap falls. Yellow wins because it stands lower on the stage, although the tap
        // is closer to blue's centre.
        yellow->place(blue->position() + QPointF(10, 12), 84);
        board->offer_targets({{"blue", 0}, {"yellow", 0}}, LivingBoard::FOE);
        QSignalSpy tapped(board.data(), &LivingBoard::target_tapped);
        tap(blue->hit_rect().center() + QPointF(5, 0));
        QCOMPARE(tapped.count(), 1);
        // `takeFirst` also empties the spy, so the second tap is again expected to bring the count
        // to 1.
        QCOMPARE(tapped.takeFirst().at(0).toString(), QStringLiteral("yellow"));
        // Between two pieces, outside both: the nearer.
        Actor *green = board->piece_node("green", 0);
        board->offer_targets({{"yellow", 0}, {"green", 0}}, LivingBoard::FOE);
        const QRectF g = green->hit_rect();
        // 20 px left of green's rectangle no piece is hit directly, so the distance decides and
        // not the height on the stage.
        tap(QPointF(g.left() - 20, g.center().y()));
        QCOMPARE(tapped.count(), 1);
        QCOMPARE(tapped.takeFirst().at(0).toString(), QStringLiteral("green"));
    }

    void dusk_data()
    {
        QTest::addColumn<bool>("calm");
        QTest::newRow("fading") << false;
        QTest::newRow("calm: at once") << true;
    }
    // Offering targets darkens the board, marks the offered pieces and greys the rest, gems
    // included; clearing undoes all of it. The darkening layer is not made before the first offer.
    void dusk()
    {
        QFETCH(bool, calm);
        board->set_calm(calm);
        board->follow(RecordingBoard::state(1, "red", true));
        QVERIFY(settle());
        // A gem on cell 2 shows that the dimming also reaches things that are not pieces.
        board->_set_powers({2}, [](int c) { return StageCell{RecordingBoard::cell_rects()[c].center(), 76}; });
        QPointer<PowerGem> gem = board->gems().value(2);
        QVERIFY(!board->dusk_made());
        board->offer_targets({{"blue", 0}, {"green", 0, true}}, LivingBoard::OWN);
        QVERIFY(board->dusk_made());
        // The fading row is caught half-way at 0.1 s and must be complete at 0.25 s. The calm row
        // skips this block and is checked after 0.15 s.
        if (!calm) {
            QCOMPARE(board->dusk(), 0.0);
            step(0.1);
            QVERIFY(board->dusk() > 0.2 && board->dusk() < 0.8);
        }
        step(0.15);
        QCOMPARE(board->dusk(), 1.0);
        // An offered piece has aim 1, an already picked one 2, and one that was not offered 0.
        QCOMPARE(board->piece_node("blue", 0)->aim(), 1);
        QCOMPARE(board->piece_node("green", 0)->aim(), 2);
        QCOMPARE(board->piece_node("red", 0)->aim(), 0);
        QCOMPARE(board->piece_node("blue", 0)->shade(), 1.0);
        QCOMPARE(board->piece_node("red", 0)->shade(), LivingBoard::DIM_GREY);
        QCOMPARE(gem->shade(), LivingBoard::DIM_GREY);
        QCOMPARE(board->phase_name(), LivingBoard::IDLE); // input closes in target mode
        // Remembering the count lets the test demand exactly one reopening for the real clear, and
        // none for the second clear when nothing is offered.
        const int opened = int(board->opened.size());
        board->clear_targets();
        step(0.25);
        QCOMPARE(board->dusk(), 0.0);
        QCOMPARE(board->piece_node("red", 0)->shade(), 1.0);
        QCOMPARE(board->piece_node("blue", 0)->aim(), 0);
        QCOMPARE(board->opened.size(), opened + 1); // cleared: input reopens
        QCOMPARE(board->phase_name(), LivingBoard::ROLL);
        board->clear_targets(); // nothing offered: nothing reopens
        QCOMPARE(board->opened.size(), opened + 1);
    }

    void unnamed_targets_dim_everything()
    {
        board->follow(RecordingBoard::state(1, "red", true));
        QVERIFY(settle());
        // An empty seat name passes `targets_from` but matches no piece, so target mode is on with
        // nothing lit up.
        board->offer_targets(LivingBoard::targets_from({QVariantMap{{"seat", ""}, {"idx", 0}}}));
        step(0.3);
        QCOMPARE(board->dusk(), 1.0);
        for (const QString &seat : board->seat_names())
            QCOMPARE(board->piece_node(seat, 0)->shade(), LivingBoard::DIM_GREY);
        board->conclude(true);
        step(0.3);
        QCOMPARE(board->dusk(), 0.0); // the end clears the mode
        board->offer_targets({{"blue", 0}});
        QVERIFY(board->targets().isEmpty()); // ignored after the end
    }

    // ---- input

    void input_gate_data()
    {
        QTest::addColumn<QString>("turn");
        QTest::addColumn<bool>("needs_roll");
        QTest::addColumn<QString>("block"); // "", "off", "party", "right"
        QTest::addColumn<QString>("want");
        QTest::newRow("roll phase: the die") << "red" << true << "" << "roll";
        QTest::newRow("choose phase: a move") << "red" << false << "" << "move";
        QTest::newRow("another's turn: idle") << "blue" << true << "" << "";
        QTest::newRow("input switched off") << "red" << true << "off" << "";
        QTest::newRow("a celebration takes the tap") << "red" << true << "party" << "";
        QTest::newRow("the right button") << "red" << true << "right" << "";
    }
    void input_gate()
    {
        QFETCH(QString, turn);
        QFETCH(bool, needs_roll);
        QFETCH(QString, block);
        QFETCH(QString, want);
        board->follow(RecordingBoard::state(1, turn, needs_roll));
        QVERIFY(settle());
        // The phase depends only on whose turn it is and whether a roll is due. The blocks are
        // applied afterwards, so they have to stop the tap in another way.
        QCOMPARE(board->phase_name(), turn != "red" ? LivingBoard::IDLE : needs_roll ? LivingBoard::ROLL : LivingBoard::CHOOSE);
        if (block == "off")
            board->set_input_enabled(false);
        if (block == "party")
            board->set_party(LivingBoard::PARTY_MAX);
        QSignalSpy wants(board.data(), &LivingBoard::wants);
        QSignalSpy die(board.data(), &LivingBoard::die_tapped);
        tap(QPointF(360, 900), block == "right" ? Qt::RightButton : Qt::LeftButton);
        QCOMPARE(wants.count(), want.isEmpty() ? 0 : 1);
        // On blue's turn the tap still reaches the board's own handler and merely asks for
        // nothing. Switched-off input, a celebration and the right button keep it from the handler
        // altogether.
        QCOMPARE(board->taps.size(), block.isEmpty() ? 1 : 0);
        // The tap is spent on ending the celebration: its remaining time drops to zero and no move
        // or roll is requested.
        if (block == "party")
            QCOMPARE(board->party_left(), 0.0);
        if (want.isEmpty())
            return;
        QCOMPARE(wants.first().at(0).toString(), want);
        QCOMPARE(die.count(), want == "roll" ? 1 : 0);
        // A request locks the board until an answer comes, so a double tap cannot send two
        // requests.
        QVERIFY(board->is_locked());
        QCOMPARE(board->phase_name(), LivingBoard::SENT);
        // Locked: another tap asks nothing.
        tap(QPointF(360, 900));
        QCOMPARE(wants.count(), 1);
    }

    void lock_released_data()
    {
        QTest::addColumn<bool>("answer"); // a new state, or an error (ask_again)
        QTest::newRow("by the answer") << true;
        QTest::newRow("by an error") << false;
    }
    void lock_released()
    {
        QFETCH(bool, answer);
        board->follow(RecordingBoard::state(1, "red", true));
        QVERIFY(settle());
        tap(QPointF(360, 900));
        QVERIFY(board->is_locked());
        if (answer)
            board->follow(RecordingBoard::state(2, "red", false));
        else
            board->ask_again();
        // The lock goes as soon as the answer or the error arrives, before anything is shown. An
        // answer then leads to the new state's phase, while an error restores the old one, so the
        // player can roll again.
        QVERIFY(!board->is_locked());
        QVERIFY(settle());
        QCOMPARE(board->phase_name(), answer ? LivingBoard::CHOOSE : LivingBoard::ROLL);
    }

    void lock_while_showing_keeps_input_closed()
    {
        board->follow(RecordingBoard::state(1, "red", true));
        QVERIFY(settle());
        board->follow(RecordingBoard::state(2, "red", true));
        // The lock is set after state 2 has arrived but before it is shown. The end of the showing
        // must not reopen input, since only a newer answer or an error releases a lock.
        board->lock();
        QVERIFY(!board->is_settled());
        QVERIFY(settle());
        QCOMPARE(board->phase_name(), LivingBoard::SENT);
    }

    void celebration_beats()
    {
        board->follow(RecordingBoard::state(1, "red", true));
        QVERIFY(settle());
        // `start` runs the task up to its first wait and returns a flag that turns true when it
        // ends. For another seat there is nothing to wait for, so that flag is already true.
        auto done = TaskRunner::start(board->celebrate("red"));
        auto other = TaskRunner::start(board->celebrate("blue"));
        QVERIFY(*other); // not the own seat: nothing
        step(1.0);
        QVERIFY(!*done);
        QVERIFY(board->party_left() > 1.0);
        tap(QPointF(360, 900)); // a tap skips it
        // More than 1 s of the party was still left at the tap, so ending within 1 s comes from
        // the skip and not from the party running out.
        QVERIFY(TestLoop::step_until([&] { return *done; }, 1, FRAME));
        QCOMPARE(board->celebrated, QStringList{"red"});
        QVERIFY(board->taps.isEmpty());
        board->conclude(false);
        auto lost = TaskRunner::start(board->celebrate("red"));
        QVERIFY(*lost);
        QCOMPARE(board->celebrated.size(), 1); // no party after a loss
    }

    void slump_sits_the_own_pieces()
    {
        // Only the own seat, red, sits down; the other pieces keep their idle pose.
        board->slump();
        step(0.5);
        QCOMPARE(board->piece_node("red", 0)->base(), QStringLiteral("sit"));
        QCOMPARE(board->piece_node("blue", 0)->base(), QStringLiteral("idle"));
    }

    // ---- bad input

    void bad_states()
    {
        LogCapture logs;
        // One state lacks the key and the other has a number there. Both are reported and dropped
        // before the queue, so nothing is logged as played or shown.
        board->follow(QJsonObject{{"Id", 1}});
        board->follow(QJsonObject{{"Id", 2}, {"BoardState", 5}});
        QCOMPARE(logs.count("living board: a state without BoardState"), 2);
        QVERIFY(board->log.isEmpty());
        QVERIFY(board->shown_state().isEmpty());
        // Seats the board does not have, and ill-typed keys: tidied, skipped, still gated.
        QJsonObject s = RecordingBoard::state(3, "red", true);
        // `toObject` returns a copy, so the edited board has to be inserted back into the state
        // below.
        QJsonObject b = s.value("BoardState").toObject();
        // `false` marks a seat as not taken. Purple is unknown and only reported, while blue is
        // known, so its piece is hidden.
        b.insert("Seats", QJsonObject{{"purple", false}, {"blue", false}});
        b.insert("Dice", "six");
        b.insert("NeedsRoll", "yes");
        s.insert("BoardState", b);
        board->follow(s);
        QVERIFY(settle());
        QCOMPARE(logs.matching("living board: unknown seat purple skipped").size(), 1);
        QVERIFY(!board->seat_taken("blue"));
        QVERIFY(!board->piece_node("blue", 0)->isVisible());
        // A text where the dice list belongs is replaced by an empty list, so later code can read
        // the key as an array.
        QCOMPARE(board->shown_state().value("BoardState").toObject().value("Dice"), QJsonValue(QJsonArray()));
        QCOMPARE(board->phase_name(), LivingBoard::CHOOSE); // NeedsRoll "yes" is no boolean: false
        board->set_input_enabled(false);
        tap(QPointF(360, 900));
        QVERIFY(board->taps.isEmpty());
        // A target entry for seat 9.
        const QList<TargetEntry> t = LivingBoard::targets_from(
            {QVariantMap{{"seat", 9}, {"idx", 0}}, QVariantMap{{"seat", "blue"}, {"idx", "x"}}});
        // The numeric seat drops its whole entry, but a bad index only falls back to 0, so the
        // blue entry survives.
        QCOMPARE(t.size(), 1);
        QCOMPARE(t[0].idx, 0);
        QCOMPARE(logs.matching("living board: a target entry without a seat name skipped").size(), 1);
    }

    void board_file_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("warnings");
        QTest::addColumn<QSizeF>("plate");
        // Each of the three keys `plate`, `view` and `need` warns once and gets a default. Text
        // that is not JSON adds a warning for the file itself, which makes 4.
        QTest::newRow("missing keys: the plate picture's size") << QByteArray("{}") << 3 << QSizeF(720, 1280);
        QTest::newRow("not JSON") << QByteArray("plate: [1, 2]") << 4 << QSizeF(720, 1280);
        QTest::newRow("ill-typed numbers") << QByteArray(R"({"plate":["a",5],"view":[0,0,1,-4],"need":[9,2]})") << 3 << QSizeF(720, 1280);
        QTest::newRow("whole") << QJsonDocument(RecordingBoard::standard()).toJson() << 0 << QSizeF(720, 1280);
    }
    void board_file()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, warnings);
        QFETCH(QSizeF, plate);
        // The file is replaced before the capture starts and the board is loaded again after it,
        // so messages from the load in `init` are not counted.
        pack->put(RecordingBoard::DIR + LivingBoard::BOARD_FILE, file);
        LogCapture logs;
        board->_load_board(RecordingBoard::DIR);
        QCOMPARE(int(logs.matching("living board:").size()), warnings);
        QCOMPARE(board->plate_size(), plate);
        QCOMPARE(board->stage_scale(), 1.0); // the whole plate shown
        QCOMPARE(board->stage_layout_pos(), QPointF(0, 0));
    }

    void homography_data()
    {
        QTest::addColumn<QJsonValue>("h");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QPointF>("maps"); // (1, 1) to
        // Builds the nested JSON array as the board file would hold it, and also allows short or
        // ill-typed rows that a fixed matrix type would refuse.
        auto rows = [](std::initializer_list<std::initializer_list<QJsonValue>> r) {
            QJsonArray out;
            for (auto row : r) {
                QJsonArray a;
                for (const QJsonValue &v : row)
                    a.append(v);
                out.append(a);
            }
            return QJsonValue(out);
        };
        // (1, 1) gives 2*1 + 10 = 12 and 2*1 + 20 = 22. The offsets stand in the last column,
        // whereas QTransform keeps them in its last row, so the entries have to be transposed on
        // the way in.
        QTest::newRow("scale and move") << rows({{2, 0, 10}, {0, 2, 20}, {0, 0, 1}}) << true << QPointF(12, 22);
        // The last row gives the divisor 0*1 + 1*1 + 1 = 2, so (1, 1) becomes (1/2, 1/2).
        QTest::newRow("projective") << rows({{1, 0, 0}, {0, 1, 0}, {0, 1, 1}}) << true << QPointF(0.5, 0.5);
        // The second row is twice the first, so the determinant is 0 and the matrix has no
        // inverse. Like every refused row it yields the identity, which leaves (1, 1) where it is.
        QTest::newRow("singular") << rows({{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}) << false << QPointF(1, 1);
        QTest::newRow("NaN") << rows({{1, 0, 0}, {0, qQNaN(), 0}, {0, 0, 1}}) << false << QPointF(1, 1);
        QTest::newRow("a text inside") << rows({{1, 0, 0}, {0, "x", 0}, {0, 0, 1}}) << false << QPointF(1, 1);
        QTest::newRow("two rows") << rows({{1, 0, 0}, {0, 1, 0}}) << false << QPointF(1, 1);
    }
    void homography()
    {
        QFETCH(QJsonValue, h);
        QFETCH(bool, ok);
        QFETCH(QPointF, maps);
        LogCapture logs;
        // Starting from the opposite of the expected value makes the test fail if `_homography`
        // leaves the flag untouched.
        bool good = !ok;
        const QTransform t = RecordingBoard::_homography(h, &good);
        QCOMPARE(good, ok);
        const QPointF got = t.map(QPointF(1, 1));
        QVERIFY(std::abs(got.x() - maps.x()) < 1e-9 && std::abs(got.y() - maps.y()) < 1e-9);
        QCOMPARE(logs.matching("living board: a projection").size(), ok ? 0 : 1);
    }

    void hygiene_filled_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("defaults");
        QTest::addColumn<QByteArray>("out");
        // The type of the default decides what is accepted, and null counts as missing. A number
        // becomes text where text is wanted, but text is not read as a number: "3" against a
        // default of 0 gives 0.
        QTest::newRow("missing") << QByteArray("{}") << QByteArray(R"({"a":1})") << QByteArray(R"({"a":1})");
        QTest::newRow("null") << QByteArray(R"({"a":null})") << QByteArray(R"({"a":[]})") << QByteArray(R"({"a":[]})");
        QTest::newRow("array for a number") << QByteArray(R"({"a":[1]})") << QByteArray(R"({"a":0})") << QByteArray(R"({"a":0})");
        QTest::newRow("number for an object") << QByteArray(R"({"a":5})") << QByteArray(R"({"a":{}})") << QByteArray(R"({"a":{}})");
        QTest::newRow("number for a text") << QByteArray(R"({"a":5})") << QByteArray(R"({"a":""})") << QByteArray(R"({"a":"5"})");
        QTest::newRow("text for a boolean") << QByteArray(R"({"a":"yes"})") << QByteArray(R"({"a":false})") << QByteArray(R"({"a":false})");
        QTest::newRow("text for a number") << QByteArray(R"({"a":"3"})") << QByteArray(R"({"a":0})") << QByteArray(R"({"a":0})");
        QTest::newRow("a fraction stays") << QByteArray(R"({"a":2.5})") << QByteArray(R"({"a":0})") << QByteArray(R"({"a":2.5})");
        QTest::newRow("other keys untouched") << QByteArray(R"({"b":"x"})") << QByteArray(R"({"a":1})") << QByteArray(R"({"a":1,"b":"x"})");
    }
    void hygiene_filled()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, defaults);
        QFETCH(QByteArray, out);
        QCOMPARE(LivingBoard::_filled(json(in), json(defaults)), json(out));
        // A value that is no object at all is treated as an empty one, so the result has exactly
        // the default keys.
        QCOMPARE(LivingBoard::_filled(QJsonValue(QJsonArray{1, 2}), json(defaults)).keys(), json(defaults).keys());
    }

    void hygiene_numbers()
    {
        // Fractions are cut towards zero, and text is trimmed and parsed. What cannot become an
        // int, including 1e20, which exceeds its range, gives the second argument.
        QCOMPARE(LivingBoard::_num(3.9), 3);
        QCOMPARE(LivingBoard::_num(-3.9), -3);
        QCOMPARE(LivingBoard::_num(true), 1);
        QCOMPARE(LivingBoard::_num(" 7 "), 7);
        QCOMPARE(LivingBoard::_num("x", -1), -1);
        QCOMPARE(LivingBoard::_num(1e20, -1), -1);
        QCOMPARE(LivingBoard::_num(QJsonValue(), -1), -1);
        // Stricter than `_num`: only real numbers are taken, so "3", null and true are left out
        // and 2.7 becomes 2.
        QCOMPARE(LivingBoard::_ints(QJsonArray{1, 2.7, "3", QJsonValue(), true}), (QList<int>{1, 2}));
        QCOMPARE(LivingBoard::_ints("no"), QList<int>{});
        QCOMPARE(LivingBoard::_sorted(QJsonArray{3, 1, 2}), (QList<int>{1, 2, 3}));
        // Only the first entry has both keys with numbers. The others have a text for `a`, are no
        // object, or lack `b`; such entries are dropped whole, not repaired.
        const QJsonArray whole = LivingBoard::_whole(
            QJsonArray{QJsonObject{{"a", 1}, {"b", 2}}, QJsonObject{{"a", "x"}, {"b", 1}}, 5, QJsonObject{{"a", 1}}}, {"a", "b"});
        QCOMPARE(whole.size(), 1);
        QCOMPARE(LivingBoard::_whole(5, {"a"}).size(), 0);
    }

    // ---- the stage

    void layout_data()
    {
        QTest::addColumn<QPointF>("need");
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<double>("k");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("ends");
        // `need` is the horizontal range of the plate that must stay visible, `k` the scale and
        // `at` the plate's top left corner on the screen.
        QTest::newRow("the plate's own size") << QPointF(0, 720) << QSizeF(720, 1280) << 1.0 << QPointF(0, 0) << false;
        QTest::newRow("wider: centred") << QPointF(0, 720) << QSizeF(1440, 1280) << 1.0 << QPointF(360, 0) << false;
        QTest::newRow("narrower: the needed range at the edge") << QPointF(100, 620) << QSizeF(520, 1280) << 1.0 << QPointF(-100, 0) << false;
        // The needed 520 units must fit into 260 px, so k = 0.5 and x = -100 * 0.5 = -50. The
        // plate is then 640 px high, which leaves (1280 - 640) / 2 = 320 px above and below for
        // the end bands.
        QTest::newRow("smaller: scaled by the need") << QPointF(100, 620) << QSizeF(260, 1280) << 0.5 << QPointF(-50, 320) << true;
        QTest::newRow("taller: letterbox") << QPointF(0, 720) << QSizeF(720, 1600) << 1.0 << QPointF(0, 160) << true;
    }
    void layout()
    {
        QFETCH(QPointF, need);
        QFETCH(QSizeF, screen);
        QFETCH(double, k);
        QFETCH(QPointF, at);
        QFETCH(bool, ends);
        QJsonObject b = RecordingBoard::standard();
        b.insert("need", QJsonArray{need.x(), need.y()});
        pack->put(RecordingBoard::DIR + LivingBoard::BOARD_FILE, QJsonDocument(b).toJson());
        board->_load_board(RecordingBoard::DIR);
        board->setSize(screen);
        QCOMPARE(board->stage_scale(), k);
        QCOMPARE(board->stage_layout_pos(), at);
        QCOMPARE(board->ends_shown(), ends);
        board->setSize(QSizeF(720, 1280));
        QVERIFY(!board->ends_shown()); // wide again: the bands go
        // The bands are made when first needed and kept while hidden, so they exist here only for
        // the rows that showed them.
        QCOMPARE(board->ends_made(), ends);
    }

    void dice_px_data()
    {
        QTest::addColumn<QRectF>("landing");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("px");
        // The height is the tighter side here: 120 / 1.8 is about 66.7 px for two dice and 120 /
        // 1.46 about 82.2 px for one. Results are held between 40 and 96 px, and an empty landing
        // gets the 40.
        QTest::newRow("two dice in 300 x 120") << QRectF(0, 0, 300, 120) << 2 << 120 / 1.8;
        QTest::newRow("one die in 300 x 120") << QRectF(0, 0, 300, 120) << 1 << 120 / 1.46;
        QTest::newRow("a tiny landing") << QRectF(0, 0, 20, 20) << 1 << 40.0;
        QTest::newRow("a huge landing") << QRectF(0, 0, 900, 900) << 2 << 96.0;
        QTest::newRow("none") << QRectF() << 1 << 40.0;
    }
    void dice_px()
    {
        QFETCH(QRectF, landing);
        QFETCH(int, n);
        QFETCH(double, px);
        board->dice_area = landing;
        QVERIFY(std::abs(board->dice_px(n) - px) < 1e-9);
    }

    void dice_count()
    {
        // `set_now` replaces the current state directly, without the queue, so each line below is
        // judged on its own keys.
        auto with = [this](QJsonObject b) {
            board->set_now({{"BoardState", b}});
            return board->_dice_count();
        };
        QCOMPARE(with({{"DoubleDiceActive", true}}), 2);
        QCOMPARE(with({{"NeedsRoll", false}, {"PendingDiceValues", QJsonArray{3, 4}}}), 2);
        // Pending values count only once the roll is done. While a roll is still due they are not
        // used, and one die is shown.
        QCOMPARE(with({{"NeedsRoll", true}, {"PendingDiceValues", QJsonArray{3, 4}}}), 1);
        QCOMPARE(with({{"NeedsRoll", false}, {"PendingDiceValues", QJsonArray{3}}}), 1);
    }

    void sheets_borrowed()
    {
        board->set_look("red", "male_knight|neutral|normal");
        // An empty seat has no look of its own and borrows red's sheet. Its piece stays hidden,
        // but its folder must follow each change of the lender.
        board->_set_empty("blue", true);
        QCOMPARE(board->sheet_folder("blue"), Looks::dir("knight"));
        QVERIFY(!board->piece_node("blue", 0)->isVisible());
        board->set_look("red", "pirate");
        QCOMPARE(board->sheet_folder("blue"), Looks::dir("pirate"));
        // Both pieces hold the very same texture; the borrowed sheet is not loaded a second time.
        QCOMPARE(board->piece_node("blue", 0)->body().tex, board->piece_node("red", 0)->body().tex);
        QCOMPARE(board->sheets_held(), 2); // pirate and the default of the seats without looks
        // The lender leaves: the empty seat falls back to the default look.
        board->set_present("red", false);
        QCOMPARE(board->sheet_folder("blue"), Looks::dir(Looks::DEFAULT));
    }

    void stands_follow_the_skin()
    {
        board->set_skin("red", "pearl");
        QVERIFY(board->piece_node("red", 0)->has_stand());
        QCOMPARE(board->piece_node("red", 0)->stand_kind(), 1);
        board->set_skin("red", "ruby");
        QVERIFY(!board->piece_node("red", 0)->has_stand());
    }

    void arena_paint()
    {
        PlatePaint *p = board->plate();
        board->set_arena("ice");
        QCOMPARE(p->mood(), 1.0);
        QCOMPARE(p->mood_rest(), 0.42);
        QCOMPARE(p->field_top(), QVector3D(40, 680, 560));
        QCOMPARE(p->field_low(), QVector3D(40, 680, 720));
        QCOMPARE(board->motes()->color, Arenas::motes("ice"));
        // Classic turns the mood to 0 and leaves the ramp alone, so the ramp must still equal the
        // one ice set.
        const QVector3D ice_ramp = p->ramp0();
        board->set_arena("classic");
        QCOMPARE(p->mood(), 0.0);
        QCOMPARE(p->lamp_gain(), 1.0);
        QCOMPARE(p->ramp0(), ice_ramp); // not rewritten
        board->set_arena("arena_lantern");
        QCOMPARE(p->lamp_gain(), 1.7);
        board->set_arena("no such arena");
        // An unknown name falls back to classic, and the board reports the arena it really uses,
        // not the one asked for.
        QCOMPARE(board->arena_id(), QStringLiteral("classic"));
        QCOMPARE(Arenas::dark("classic"), QVector3D(1, 1, 1));
        QCOMPARE(Arenas::motes("nope"), Arenas::CLASSIC_MOTES);
    }

    void gems()
    {
        QSignalSpy cues(board.data(), &LivingBoard::cue);
        // The turn decides who is credited with a taken gem: the cue further down must name blue.
        board->set_turn_for_test(1);
        auto spot = [](int c) { return StageCell{RecordingBoard::cell_rects()[c].center(), 76}; };
        board->_set_powers({1, 2}, spot);
        QCOMPARE(board->gems().size(), 2);
        QPointer<PowerGem> plain = board->gems().value(1);
        step(1.0);
        // Measured after a second, once the scale is steady. Comparing the ratio with `ICON_K`
        // keeps the test independent of the gem's size.
        const double plain_k = plain->gem_scale();
        board->set_pickup_icon("assets/ui/b/icons/icon_pickup_question.png");
        QVERIFY(std::abs(plain->gem_scale() / plain_k - PowerGem::ICON_K) < 1e-9);
        // The new list is compared with the old one: cell 1 is no longer in it, so its gem counts
        // as taken, while the gem on cell 2 stays.
        board->_set_powers({2}, spot);
        QCOMPARE(cues.count(), 1);
        QCOMPARE(cues.first().at(0).toString(), LivingBoard::CUE_GAIN);
        QCOMPARE(board->cue_seat_name(), QStringLiteral("blue"));
        // The gem still exists here, marked as gone, because it plays its leaving animation first.
        // The pointer turns null only after the steps and the event loop pass below.
        QVERIFY(plain && plain->gone());
        step(0.5);
        TestLoop::pump(1);
        QVERIFY(!plain); // taken gems free themselves
        board->jumping(true);
        board->_set_powers({}, spot);
        board->jumping(false);
        QCOMPARE(cues.count(), 1); // taken while jumping: no cue
        // The gem follows its cell's lift.
        board->_set_powers({4}, spot);
        QPointer<PowerGem> g = board->gems().value(4);
        step(1.0);
        // The sprites are kept from before the pop for comparison. Stage y grows downwards, so a
        // raised gem has a smaller y.
        const QList<FxSprite> flat = g->sprites();
        board->cell_layer()->pop(4, 20);
        step(0.15);
        QVERIFY(g->sprites().last().quad[0].y() < flat.last().quad[0].y() - 2);
    }

    void cells()
    {
        BoardCells *c = board->cell_layer();
        QVERIFY(c && c->count() == 8);
        c->press(0, Qt::red);
        c->press(0, Qt::red);
        c->press(1, Qt::red);
        c->step(0.1);
        QVERIFY(c->lift(0) < 0);
        QVERIFY(std::abs(c->lift(0) - 2 * c->lift(1)) < 1e-9); // two presses add
        // Two flashes on one cell do not mix: green at strength 0.8 beats blue at 0.3, although
        // both are running.
        c->flash(2, Qt::blue, 0, 0.7, 0.3);
        c->flash(2, Qt::green, 0, 0.7, 0.8);
        c->step(0.06);
        QCOMPARE(c->glow_colour(2), QColor(Qt::green)); // the stronger
        // A painted-over tile must not move, since the painting above it would stay behind, and
        // its glow is cut to 0.3 of the full strength.
        c->set_painted_over({3});
        c->pop(3, 20);
        c->flash(3, Qt::white, 0, 0.7, 1.0);
        c->step(0.06);
        QCOMPARE(c->lift(3), 0.0);
        QVERIFY(std::abs(c->glow(3) - 0.3) < 1e-9);
        QCOMPARE(c->lift(99), 0.0);
        c->press(99, Qt::red); // out of range: ignored
        step(2.5);
        QVERIFY(!c->busy());
        // The shock wave reaches tiles between 8 px and the reach.
        const QPointF from = c->tile(4).p + QPointF(4, 0);
        // The start is 4 px right of tile 4, inside the 8 px that are left out. The reach equals
        // the horizontal distance from tile 4 to tile 1, so with the 4 px shift tile 1 lies just
        // outside it. Tile 3 is still painted over from above.
        c->shock(from, 10, c->tile(4).p.x() - c->tile(1).p.x(), 900);
        c->step(0.5);
        QCOMPARE(c->lift(4), 0.0); // too near
        QCOMPARE(c->lift(1), 0.0); // at the reach
        QCOMPARE(c->lift(3), 0.0); // painted over
        QVERIFY(c->lift(2) > 0);
        QVERIFY(c->lift(5) > 0);
    }

    void effects_end_data()
    {
        QTest::addColumn<QString>("effect");
        QTest::addColumn<double>("seconds");
        QTest::newRow("glint") << "glint" << 1.15;
        QTest::newRow("stars") << "stars" << 0.55;
        QTest::newRow("puff") << "puff" << 0.4;
        // 0.6 + 0.02 * 13 = 0.86 s. The funnel's 0.8 s is the duration passed to `_funnel` in the
        // test itself.
        QTest::newRow("swirl") << "swirl" << 0.6 + 0.02 * 13;
        QTest::newRow("funnel") << "funnel" << 0.8;
    }
    void effects_end()
    {
        QFETCH(QString, effect);
        QFETCH(double, seconds);
        FxLayer *fx = board->fx_layer();
        step(0.2);
        // The board starts glints of its own over time; they are switched off and the layer is
        // cleared so that `running` counts only the effect under test.
        board->glints = false;
        fx->clear_effects();
        const QPointF p(360, 640);
        if (effect == "glint")
            board->_glint(p, 76);
        else if (effect == "stars")
            board->_stars(p, 90, Qt::yellow);
        else if (effect == "puff")
            board->_puff(p, 90);
        else if (effect == "swirl")
            board->_swirl(p, 90);
        else
            board->_funnel(board->piece_node("blue", 0), 0.8);
        QCOMPARE(fx->running(), 1);
        // The two checks bracket the end: still running 0.05 s before it, finished 0.05 s after
        // it.
        step(seconds - 0.05);
        QCOMPARE(fx->running(), 1);
        QVERIFY(!fx->sprites().isEmpty());
        step(0.1);
        QCOMPARE(fx->running(), 0);
        step(FRAME);
        QVERIFY(fx->sprites().isEmpty()); // the last redraw clears the layer
    }

    void streak_follows_the_hurry()
    {
        Actor *a = board->piece_node("blue", 0);
        a->set_hurry(true);
        board->_streak(a, Qt::cyan);
        step(0.2);
        QVERIFY(board->marks_layer()->running() >= 4); // the streak and its ghosts
        // The streak lasts as long as the actor hurries, not for a set time; the 0.6 s let its
        // tail and ghosts fade out.
        a->set_hurry(false);
        step(0.6);
        QCOMPARE(board->marks_layer()->running(), 0);
    }

    void power_effects_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("seconds");
        QTest::newRow("blocked") << "blocked" << 0.45;
        QTest::newRow("freeze") << "freeze" << 0.5;
        QTest::newRow("thaw") << "thaw" << 0.35;
        QTest::newRow("thief") << "thief" << 0.7;
        // "thief-none" is a name for this table only: the test turns it into "thief" with no
        // actors. A duration of 0 means that the task ends within the call that starts it.
        QTest::newRow("thief without actors") << "thief-none" << 0.0;
        QTest::newRow("double") << "double" << 0.0;
        QTest::newRow("another kind") << "mystery" << 0.0;
    }
    void power_effects()
    {
        QFETCH(QString, kind);
        QFETCH(double, seconds);
        QSignalSpy cues(board.data(), &LivingBoard::cue);
        Actor *a = board->piece_node("blue", 0);
        // Thawing needs a frozen piece to begin with, or the check at the end would pass without
        // any effect.
        if (kind == "thaw")
            a->set_frozen(true);
        const QString k = kind == "thief-none" ? QStringLiteral("thief") : kind;
        QList<QPointer<Actor>> on;
        if (kind != "thief-none")
            on << a;
        auto done = TaskRunner::start(board->_show_power(k, QPointF(600, 300), on));
        QCOMPARE(cues.count(), 1);
        // The flare and the flash fade from the next frame on, so their starting levels are read
        // before any step.
        if (kind == "blocked") {
            QCOMPARE(board->flare_level(), 0.5);
            QCOMPARE(a->flash_level(), 1.0);
        }
        QCOMPARE(cues.first().at(0).toString(), LivingBoard::CUE_POWER);
        if (seconds == 0) {
            QVERIFY(*done);
        } else {
            step(seconds - 0.05);
            QVERIFY(!*done);
            step(0.1);
            QVERIFY(*done);
        }
        if (kind == "freeze")
            QVERIFY(a->frozen());
        if (kind == "thaw")
            QVERIFY(!a->frozen());
        if (kind == "double") {
            QCOMPARE(board->die1()->face(), LivingBoard::DIE_FACE.arg(6));
            QCOMPARE(board->die2()->face(), LivingBoard::DIE_FACE.arg(6));
            QVERIFY(board->die2()->shown());
        }
    }

    void own_die_tumbles()
    {
        QSignalSpy cues(board.data(), &LivingBoard::cue);
        // Face 5 is the die's resting picture, so the later 2 can only come from the roll.
        QCOMPARE(board->die1()->face(), LivingBoard::DIE_FACE.arg(5));
        auto done = TaskRunner::start(board->_roll_dice({2, 6}));
        QCOMPARE(cues.first().at(0).toString(), LivingBoard::CUE_ROLL);
        QVERIFY(board->die2()->shown());
        step(0.5);
        QVERIFY(!*done);
        QVERIFY(TestLoop::step_until([&] { return *done; }, 2, FRAME));
        QCOMPARE(board->die1()->face(), LivingBoard::DIE_FACE.arg(2));
        QCOMPARE(board->die2()->face(), LivingBoard::DIE_FACE.arg(6));
        QCOMPARE(board->die1()->tilt(), 0.0);
        QVERIFY(board->flare_level() > 0.3);
        // Once the dice are thrown from outside, the board must not show a second set: its first
        // die loses its picture and its second is hidden.
        board->set_external_dice(true);
        QCOMPARE(board->die1()->face(), QString()); // thrown dice: no own die
        QVERIFY(!board->die2()->shown());
    }

    void ambience()
    {
        BoardSwarm *f = board->fireflies(), *m = board->motes();
        QVERIFY(f && m);
        // The swarms are filled on a frame, not when they are made, so one frame has to pass
        // before counting.
        step(FRAME);
        QCOMPARE(f->flies().size(), 2 * LivingBoard::FLIES_PER_HOME);
        QCOMPARE(m->flies().size(), 2 * LivingBoard::MOTES_PER_HOME);
        step(5);
        for (const BoardSwarm::Fly &fly : m->flies())
            QVERIFY(fly.home.adjusted(-41, -41, 41, 41).contains(fly.pos)); // rising motes start again below
        // A scatter pushes hardest at 60 to 562.5 units.
        const QList<BoardSwarm::Fly> before = f->flies();
        // The fly is 100 units from the scatter point, inside the full-strength band, so its kick
        // changes by 170 * 1.6 = 272. The copy above keeps the kicks from before.
        f->scatter(before[0].pos + QPointF(100, 0), 170);
        QVERIFY(std::abs(std::hypot(f->flies()[0].kick.x() - before[0].kick.x(), f->flies()[0].kick.y() - before[0].kick.y()) -
                         170 * 1.6) < 1e-6);
    }

    void glints_come_from_the_board()
    {
        board->fx_layer()->clear_effects();
        step(1.4);
        QCOMPARE(board->fx_layer()->running(), 0);
        // At 1.6 s in total the glint is about 0.1 s old, well within its life of 1.15 s, so it is
        // still running when counted.
        step(0.2); // 1.5 s after the set-up the first glint
        QCOMPARE(board->fx_layer()->running(), 1);
    }

    void jitter_and_flare_decay()
    {
        board->roll(true);
        QCOMPARE(board->flare_level(), 0.9);
        board->set_shake(6);
        step(FRAME);
        const QPointF j = board->stage_at() - board->stage_layout_pos();
        QVERIFY(std::abs(j.x()) <= 6 && std::abs(j.y()) <= 6);
        step(0.5);
        QCOMPARE(board->shake_level(), 0.0);
        QCOMPARE(board->stage_at(), board->stage_layout_pos());
        // The flare loses 0.7 per second: after 0.5 s and one frame it is 0.9 - 0.7 * 0.517, about
        // 0.54. The margin of 0.02 is a little more than one frame's loss.
        QVERIFY(std::abs(board->flare_level() - (0.9 - 0.7 * (0.5 + FRAME))) < 0.02);
        board->set_calm(true);
        board->set_shake(6);
        step(FRAME);
        QCOMPARE(board->stage_at(), board->stage_layout_pos()); // calm: no jitter
    }
};

// The macro supplies `main` and runs the slots. The class with Q_OBJECT is defined in a .cpp, so
// its generated moc code has to be included after it, or the program does not link.
QTEST_MAIN(TestLivingBoard)
#include "test_living_board.moc"
