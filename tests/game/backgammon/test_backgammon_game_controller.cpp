/*
 * Presents mock server records to a BackgammonGameController in a scene, taps its columns and
 * buttons, and checks the intents that come out. A record enters as a BackgammonSnapshot together
 * with the local player's id; from it the view works out column states, dice mode and the offered
 * moves, and a tap is judged against those. Intents are caught by one spy per View, so counts and
 * indexes run on through a test. Time limits are passed by stepping TestLoop, not by waiting.
 */
#include "backgammon_scene_fixture.h"
#include "match/gem_actions_config.h"
#include "support/log_capture.h"

#include <QSignalSpy>
#include <QTest>

using namespace bg_test;
using namespace Backgammon;
using M = MockBackgammonScenes;

namespace {

// The index counts from the first intent of the test, as the spy is not cleared in between; i must
// be below the spy's count.
QJsonObject move_of(const QSignalSpy &spy, int i) { return spy.at(i).at(0).value<BackgammonIntent>().Move; }

// Looks for a substring in all lines captured so far, so an earlier line can satisfy a later
// check. A search for "point 1" would also match "point 14", which makes the order of such checks
// matter.
bool logged(const LogCapture &log, const QString &text)
{
    for (const auto &l : log.lines())
        if (l.text.contains(text))
            return true;
    return false;
}

// QJsonObject::value returns a copy, so the changed BoardState has to be inserted back or the
// record would keep its old turn. The offered moves stay in the record untouched.
QJsonObject their_turn(QJsonObject s)
{
    QJsonObject bs = s.value(QStringLiteral("BoardState")).toObject();
    bs.insert(QStringLiteral("CurrentTurn"), M::OpponentId);
    s.insert(QStringLiteral("BoardState"), bs);
    return s;
}

// A non-empty list tells the view that a move was already played this turn: in the tests below it
// brings up Undo and takes away the gem offer.
QJsonObject with_turn_moves(QJsonObject state, const QJsonArray &moves)
{
    QJsonObject bs = state.value(QStringLiteral("BoardState")).toObject();
    bs.insert(QStringLiteral("CurrentTurnMoves"), moves);
    state.insert(QStringLiteral("BoardState"), bs);
    return state;
}

// The spy can be initialised from view() because the Scene base is constructed before the members.
struct View : Scene
{
    QSignalSpy intents{view(), &BackgammonGameController::intent_submitted};
    // Settles after each record so that columns and buttons stand in place before the next click.
    // Tests that call view() directly have to settle for themselves.
    void present(const QJsonObject &state, const QString &local = M::LocalPlayerId)
    {
        view()->present(BackgammonSnapshot(state, local));
        settle();
    }
    // Takes the position codes used in the records: 0 to 23 for the points and -30 for the bar.
    int state_of(int code) const { return column(code)->visual_state(); }
};

} // namespace

class TestBackgammonGameController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void taps_send_offered_moves_unchanged();
    void taps_on_the_bar();
    void taps_off_turn_and_while_dice_fly();
    void roll_and_undo_intents();
    void dice_display_through_a_turn();
    void roll_hold_and_gem_offer();
    void roll_button_keeps_off_the_checkers();
    void auto_pilot_order();
    void bad_records_offer_nothing();
};

void TestBackgammonGameController::taps_send_offered_moves_unchanged()
{
    View v;
    LogCapture log;
    const QJsonObject start = M::StartingPosition();
    v.present(start);
    // 0 and 18 light up because the record offers moves from them; 5 has none and stays Normal.
    QCOMPARE(v.state_of(0), int(BackgammonColumn::Available));
    QCOMPARE(v.state_of(18), int(BackgammonColumn::Available));
    QCOMPARE(v.state_of(5), int(BackgammonColumn::Normal));
    // Select 0: its targets 3 and 8.
    v.click(0);
    QCOMPARE(v.view()->selected_from(), 0);
    QCOMPARE(v.state_of(0), int(BackgammonColumn::Selected));
    QCOMPARE(v.state_of(3), int(BackgammonColumn::Destination));
    QCOMPARE(v.state_of(8), int(BackgammonColumn::Destination));
    v.keep(QStringLiteral("controller_selection"));
    // The compound move to 8 goes back exactly as offered (legs and all: the session drops them).
    v.click(8);
    QCOMPARE(v.intents.count(), 1);
    // Index 1 is the second move offered from 0. Whole objects are compared, so a field added,
    // lost or changed on the way fails here.
    QCOMPARE(move_of(v.intents, 0), moves_from(available_moves(start), 0).at(1).toObject());
    QVERIFY(logged(log, QStringLiteral("Backgammon intent: 0 -> 8 (dice 0)")));
    // Sending clears the selection and lights the origins again at once, without waiting for the
    // server's next record.
    QCOMPARE(v.view()->selected_from(), -1);
    QCOMPARE(v.state_of(0), int(BackgammonColumn::Available));
    // The same origin twice: back to every origin.
    v.click(11);
    v.click(11);
    QCOMPARE(v.view()->selected_from(), -1);
    QCOMPARE(v.state_of(11), int(BackgammonColumn::Available));
    // Another origin while one is selected selects that one.
    v.click(11);
    v.click(18);
    QCOMPARE(v.view()->selected_from(), 18);
    // A point that is neither a target nor an origin keeps the selection and logs.
    v.click(5);
    QCOMPARE(v.view()->selected_from(), 18);
    // This message counts points from 1, so code 5 reads as point 6, while the intent line above
    // prints the raw codes.
    QVERIFY(logged(log, QStringLiteral("No legal moves from point 6")));
    QCOMPARE(v.intents.count(), 1);
    v.click(21);
    QCOMPARE(v.intents.count(), 2);
    QCOMPARE(move_of(v.intents, 1), moves_from(available_moves(start), 18).at(0).toObject());
    // A new record always clears the selection.
    v.click(16);
    QCOMPARE(v.view()->selected_from(), 16);
    // It is the same record as at the start, so its arrival alone, not a difference in it, clears
    // the selection.
    v.present(start);
    QCOMPARE(v.view()->selected_from(), -1);

    // Bearing off: the own tray is a target.
    v.present(M::WhiteBearOff());
    v.click(22);
    v.click(30);
    QCOMPARE(v.intents.count(), 3);
    QCOMPARE(to_position(move_of(v.intents, 2), -1), 30);
    QCOMPARE(move_type(move_of(v.intents, 2)), int(MoveType::BearOff));
}

void TestBackgammonGameController::taps_on_the_bar()
{
    View v;
    LogCapture log;
    v.present(M::BarPlusDiceThrow());
    // A checker on the bar has to enter first, so the bar is selected without a tap.
    QCOMPARE(v.view()->selected_from(), -30);
    QCOMPARE(v.state_of(-30), int(BackgammonColumn::Selected));
    QCOMPARE(v.state_of(2), int(BackgammonColumn::Destination));
    QCOMPARE(v.state_of(5), int(BackgammonColumn::Destination));
    QCOMPARE(v.state_of(8), int(BackgammonColumn::Normal));
    v.keep(QStringLiteral("controller_bar"));
    // Neither a tap off the targets nor one on the bar itself gives up this selection. An ordinary
    // origin such as 11 is released by a second tap.
    v.click(8);
    v.click(-30);
    QCOMPARE(v.intents.count(), 0);
    QCOMPARE(v.view()->selected_from(), -30);
    v.click(5);
    QCOMPARE(v.intents.count(), 1);
    // Entering lands on the face minus one: a 6 goes to 5 and a 3 to 2. The log writes "bar" in
    // place of -30.
    QCOMPARE(move_of(v.intents, 0), moves_from(available_moves(M::BarPlusDiceThrow()), -30).at(1).toObject());
    QVERIFY(logged(log, QStringLiteral("Backgammon intent: bar -> 5 (dice 6)")));
}

void TestBackgammonGameController::taps_off_turn_and_while_dice_fly()
{
    View v;
    v.click(0); // before any record
    QCOMPARE(v.intents.count(), 0);
    v.present(their_turn(M::StartingPosition()));
    // The record still carries the moves of the starting position; the turn alone keeps their
    // origins dark.
    QCOMPARE(v.state_of(0), int(BackgammonColumn::Normal));
    v.click(0);
    QCOMPARE(v.view()->selected_from(), -1);
    v.present(M::StartingPosition());
    // Although it is the local player's turn, flying dice darken the origins, swallow taps and
    // stop the auto-pilot.
    v.view()->set_dice_flying(true);
    QCOMPARE(v.state_of(0), int(BackgammonColumn::Normal));
    v.click(0);
    QCOMPARE(v.view()->selected_from(), -1);
    QVERIFY(!v.view()->auto_pilot_step());
    // After 12 s the dice count as landed even without a signal.
    TestLoop::step(12.1, 0.5);
    v.click(0);
    QCOMPARE(v.view()->selected_from(), 0);
    // The landing signal comes after the time limit and still resets the columns: 0 was just
    // selected and is Available again.
    v.view()->set_dice_flying(false);
    QCOMPARE(v.state_of(0), int(BackgammonColumn::Available));
}

void TestBackgammonGameController::roll_and_undo_intents()
{
    View v;
    QSignalSpy rolls(v.view(), &BackgammonGameController::roll_requested);
    // An own turn with an empty dice list is how a record says that a roll is due.
    v.present(M::with_moves(M::with_dice(M::StartingPosition(), {}), {}));
    QVERIFY(v.dice()->roll_button()->isVisible());
    v.w.click(v.dice()->roll_button());
    // One press does two things: it emits roll_requested and submits an intent.
    QCOMPARE(rolls.count(), 1);
    QCOMPARE(v.intents.count(), 1);
    // A roll travels as a move with all four fields at 0. QJsonObject equality also fails on a
    // missing or extra key, so this fixes the exact set of fields.
    const QJsonObject roll{{QStringLiteral("MoveType"), 0}, {QStringLiteral("FromPosition"), 0},
                           {QStringLiteral("ToPosition"), 0}, {QStringLiteral("DiceValue"), 0}};
    QCOMPARE(move_of(v.intents, 0), roll);
    v.settle();
    // The button goes on the press itself, before any record answers, so a second press finds
    // nothing to hit.
    QVERIFY(!v.dice()->roll_button()->isVisible());
    v.view()->refresh_gem_rethrow(); // the rattle timed out: the button comes back
    v.settle();
    QVERIFY(v.dice()->roll_button()->isVisible());
    const QJsonObject moved = with_turn_moves(M::StartingPosition(), QJsonArray{M::single(1, 0, 3, 3)});
    v.present(moved);
    QVERIFY(v.dice()->undo_button()->isVisible());
    v.w.click(v.dice()->undo_button());
    // Undo has the same shape as a roll; MoveType 5 instead of 0 is the whole difference.
    QJsonObject undo = roll;
    undo.insert(QStringLiteral("MoveType"), 5);
    QCOMPARE(move_of(v.intents, 1), undo);
    // Anything but a snapshot is ignored.
    v.view()->present(QVariant(QStringLiteral("not a snapshot")));
    QCOMPARE(v.view()->state(), moved);
}

void TestBackgammonGameController::dice_display_through_a_turn()
{
    View v;
    BackgammonDice *d = v.dice();
    const QJsonObject waiting = M::with_moves(M::with_dice(M::StartingPosition(), {}), {});
    // The opponent's dice: faces without Undo.
    v.present(their_turn(M::with_dice(M::StartingPosition(), {4, 2})));
    QVERIFY(d->shown() && d->faces_visible() && !d->undo_visible() && !d->roll_visible());
    v.settle();
    // On the opponent's half, never where one's own dice stand.
    const auto rect = [](QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    QQuickItem *dice_slots = UiParts::find_item(d, QStringLiteral("DiceSlots"));
    const QRectF theirs_half = rect(UiParts::find_item(d->parentItem(), QStringLiteral("LeftSide")));
    const QRectF my_half = rect(UiParts::find_item(d->parentItem(), QStringLiteral("RightSide")));
    QVERIFY(d->theirs());
    QVERIFY(theirs_half.contains(rect(dice_slots)));
    v.keep(QStringLiteral("dice_mode_opponent"));
    // An empty dice list on the opponent's turn hides the display instead of offering Roll.
    v.present(their_turn(waiting));
    QVERIFY(!d->shown());
    // My wait for a roll: the Roll button, one pulse and one tone however many records come.
    v.present(waiting);
    v.present(waiting);
    QVERIFY(d->shown() && d->roll_visible());
    v.settle();
    QVERIFY(!d->theirs());
    QVERIFY(my_half.contains(rect(d->roll_button())));
    QCOMPARE(v.view()->turn_pulses(), 1);
    QCOMPARE(v.events(QStringLiteral("ui_tone")), 1);
    v.keep(QStringLiteral("dice_mode_roll"));
    // The roll: faces, one shake; a rethrow (other dice, no move) does not shake again.
    v.present(M::StartingPosition());
    QVERIFY(d->faces_visible() && !d->undo_visible());
    QCOMPARE(v.view()->roll_shakes(), 1);
    v.present(M::with_dice(M::StartingPosition(), {6, 1}));
    QCOMPARE(v.view()->roll_shakes(), 1);
    v.keep(QStringLiteral("dice_mode_faces"));
    // The 6 of 6-1 is spent on 0 -> 6, which leaves {1}. A shorter list after a move is not a
    // fresh roll and must not shake.
    v.present(with_turn_moves(M::with_dice(M::StartingPosition(), {1}), QJsonArray{M::single(1, 0, 6, 6)}));
    QVERIFY(d->undo_visible());
    QCOMPARE(v.view()->roll_shakes(), 1);
    // The next turn of mine pulses again.
    v.present(their_turn(waiting));
    v.present(waiting);
    QCOMPARE(v.view()->turn_pulses(), 2);
    // With physical dice the screen never shakes.
    v.view()->set_physical_dice(true);
    // Going from a waiting record to one with dice is the step that shook the screen before, so
    // here the physical mode alone holds the count at 1.
    v.present(M::StartingPosition());
    QCOMPARE(v.view()->roll_shakes(), 1);
    QVERIFY(!d->faces_visible());
    // No BoardState, or the end: hidden.
    v.present(QJsonObject{{QStringLiteral("Game"), QJsonObject()}});
    QVERIFY(!d->shown());
    v.present(waiting);
    v.view()->set_concluded();
    QVERIFY(!d->shown());
    // The end is lasting: a record with dice on the local player's turn would otherwise show them
    // again.
    v.present(M::StartingPosition());
    QVERIFY(!d->shown());
    QVERIFY(!v.view()->auto_pilot_step());
}

void TestBackgammonGameController::roll_hold_and_gem_offer()
{
    View v;
    BackgammonDice *d = v.dice();
    const QJsonObject waiting = M::with_moves(M::with_dice(M::StartingPosition(), {}), {});
    v.present(waiting);
    v.view()->set_roll_held(true);
    QVERIFY(!d->shown());
    TestLoop::step(3.0, 0.5);
    v.view()->set_roll_held(true); // a repeated hold restarts the 6 s
    // By now 7 s have passed since the first hold but only 4 s since the second, so the display
    // must still be hidden. Another 2.5 s make 6.5 s and pass the limit.
    TestLoop::step(4.0, 0.5);
    QVERIFY(!d->shown());
    TestLoop::step(2.5, 0.5);
    QVERIFY(d->shown() && d->roll_visible());
    QVERIFY(!v.view()->roll_held());

    // These settings are static and outlive this view, so the last line of the test switches the
    // offer off again. A price of 0 lets the offer stand in a record that names no gems.
    GemActionsConfig::enabled = true;
    GemActionsConfig::rethrow_price = 0;
    GemActionsConfig::rethrow_limit = 2;
    v.present(M::StartingPosition());
    QVERIFY(d->gem_visible() && d->gem_enabled());
    // Both texts use Persian digits: 2 for the uses under a limit of 2 with none spent, 0 for the
    // price.
    QCOMPARE(d->gem_uses_text(), QStringLiteral("۲"));
    QCOMPARE(d->gem_price_text(), QStringLiteral("۰"));
    v.settle();
    // The offer stands below the field, off every checker, with its gem sign and price.
    {
        QQuickItem *gem = d->gem_rethrow_button();
        const QRectF button = gem->mapRectToScene(QRectF(0, 0, gem->width(), gem->height()));
        QQuickItem *field = UiParts::find_item(d->parentItem(), QStringLiteral("RightSide"));
        // Scene y grows downwards, so a top greater than the field's bottom means the button lies
        // wholly below it.
        QVERIFY(button.top() > field->mapRectToScene(QRectF(0, 0, field->width(), field->height())).bottom());
        QVERIFY(UiParts::find_item(gem, QStringLiteral("GemSign"))->isVisible());
        QCOMPARE(UiParts::find_item(gem, QStringLiteral("GemPrice"))->property("text").toString(), QStringLiteral("۰"));
    }
    v.keep(QStringLiteral("dice_mode_rethrow"));
    v.w.click(d->gem_rethrow_button());
    // One press disables the button until refresh_gem_rethrow or a new state frees it, so a second
    // click cannot ask for another rethrow meanwhile.
    QVERIFY(!d->gem_enabled());
    v.view()->refresh_gem_rethrow();
    QVERIFY(d->gem_enabled());
    v.present(with_turn_moves(M::with_dice(M::StartingPosition(), {5}), QJsonArray{M::single(1, 0, 3, 3)}));
    QVERIFY(!d->gem_visible());
    QJsonObject spent = M::with_seat(M::StartingPosition(), true, 0, 0);
    QJsonObject bs = spent.value(QStringLiteral("BoardState")).toObject();
    QJsonObject p1 = bs.value(QStringLiteral("Player1State")).toObject();
    // Two used against a limit of 2 leaves none. Nested JSON values are copies, so the change goes
    // back from the inside out: player state into BoardState, then BoardState into the record.
    p1.insert(QStringLiteral("GemRethrowsUsed"), 2);
    bs.insert(QStringLiteral("Player1State"), p1);
    spent.insert(QStringLiteral("BoardState"), bs);
    v.present(spent);
    QVERIFY(!d->gem_visible());
    GemActionsConfig::rethrow_price = 5; // no player state: no gems
    // The same record got the offer at price 0; at 5 it fails because no gems are known.
    v.present(M::StartingPosition());
    QVERIFY(!d->gem_visible());
    GemActionsConfig::enabled = false;
}

void TestBackgammonGameController::roll_button_keeps_off_the_checkers()
{
    View v;
    QQuickItem *roll = v.dice()->roll_button();
    // Tall stacks on every point of the right half but one leave one free band.
    QList<QPair<int, int>> white;
    // 21 is left out here and 3 in the black list. Six checkers on five points make 30 a side,
    // twice a real game's 15: the record serves the layout alone.
    for (int p : {18, 19, 20, 22, 23})
        white.append({p, 6});
    QList<QPair<int, int>> black;
    for (int p : {0, 1, 2, 4, 5})
        black.append({p, 6});
    QJsonObject crowded = M::with_moves(M::with_dice(M::with_board(M::base(), M::board(white, black)), {}), {});
    v.present(crowded);
    v.settle();
    const QRectF button(roll->mapToScene(QPointF(0, 0)), roll->size());
    // Tests the button against the full stack on each occupied point, both in scene coordinates;
    // the failure message names the point.
    for (int p = 0; p < POINT_COUNT; ++p) {
        BackgammonColumn *c = v.column(p);
        if (c->bead_count())
            QVERIFY2(!button.intersects(c->stack_rect_global(c->bead_count())), qPrintable(QString::number(p)));
    }
    v.keep(QStringLiteral("controller_roll_placement"));
    // Back home on an empty board.
    v.present(M::with_moves(M::with_dice(M::base(), {}), {}));
    v.settle();
    const QRectF home(roll->mapToScene(QPointF(0, 0)), roll->size());
    QQuickItem *right = UiParts::find_item(v.board(), QStringLiteral("RightSide"));
    QCOMPARE(home.center().x(), right->mapToScene(QPointF(right->width() / 2, 0)).x());
}

void TestBackgammonGameController::auto_pilot_order()
{
    View v;
    LogCapture log;
    const QJsonObject m2 = M::single(1, 2, 5, 3);
    const QJsonObject m11 = M::single(1, 11, 14, 3);
    // QJsonObject keeps its keys sorted as strings: "0", "11", "2". The list under 0 is empty, so
    // the first move found is the one from 11, ahead of the one from 2.
    v.present(M::with_moves(M::StartingPosition(), QJsonObject{{QStringLiteral("2"), QJsonArray{m2}},
                                                               {QStringLiteral("11"), QJsonArray{m11}},
                                                               {QStringLiteral("0"), QJsonArray{}}}));
    QVERIFY(v.view()->auto_pilot_step());
    QCOMPARE(move_of(v.intents, 0), m11);
    QVERIFY(logged(log, QStringLiteral("Backgammon auto-pilot: ")));
    QVERIFY(!v.view()->auto_pilot_step()); // waits 5 s, or for the next record
    const QJsonObject bar = M::BarPlusDiceThrow();
    // The bar goes ahead of the move listed under 0, as the rules of the game demand: a checker on
    // the bar must enter before others move.
    v.present(M::with_moves(bar, QJsonObject{{QStringLiteral("0"), QJsonArray{m2}},
                                             {QStringLiteral("-30"), moves_from(available_moves(bar), -30)}}));
    QVERIFY(v.view()->auto_pilot_step());
    QCOMPARE(from_position(move_of(v.intents, 1)), -30);
    // Without dice it presses Roll.
    v.present(M::with_moves(M::with_dice(M::StartingPosition(), {}), {}));
    // The new record lets the auto-pilot act again without the 5 s having passed.
    QVERIFY(v.view()->auto_pilot_step());
    QCOMPARE(move_type(move_of(v.intents, 2)), 0);
}

void TestBackgammonGameController::bad_records_offer_nothing()
{
    View v;
    LogCapture log;
    QJsonObject bad = M::StartingPosition();
    // Four kinds of damage: a key that is no number, a number off the board, an object where a
    // list belongs, and a move with one field. The first three are dropped and the last is kept,
    // so 11 is the sole origin.
    bad.insert(QStringLiteral("AvailableMovesByColumn"),
               QJsonObject{{QStringLiteral("abc"), QJsonArray{M::single(1, 0, 3, 3)}},
                           {QStringLiteral("99"), QJsonArray{M::single(1, 0, 3, 3)}},
                           {QStringLiteral("0"), QJsonObject()},
                           {QStringLiteral("11"), QJsonArray{QJsonObject{{QStringLiteral("ToPosition"), 14}}}}});
    v.present(bad);
    QVERIFY(logged(log, QStringLiteral("BackgammonGameController: record read with defaults")));
    QCOMPARE(v.state_of(0), int(BackgammonColumn::Normal));
    QCOMPARE(v.state_of(11), int(BackgammonColumn::Available));
    v.click(0);
    // Checked before the tap on 13 below, whose message about point 14 contains this text too.
    QVERIFY(logged(log, QStringLiteral("No legal moves from point 1")));
    // A move without MoveType is still the server's own record: sent as it is.
    v.click(11);
    v.click(14);
    QCOMPARE(v.intents.count(), 1);
    // The defaults used for reading must not leak into the intent: the move leaves with its one
    // field.
    QCOMPARE(move_of(v.intents, 0), QJsonObject({{QStringLiteral("ToPosition"), 14}}));
    // A tap on a target the server did not offer sends nothing.
    v.click(11);
    v.click(13);
    QCOMPARE(v.intents.count(), 1);
    QVERIFY(logged(log, QStringLiteral("No legal moves from point 14")));
    // A state that is not an object reaches the view as an empty record.
    v.present(QJsonObject());
    // 11 was lit by the record before, so an empty record also has to clear old origins.
    QCOMPARE(v.state_of(11), int(BackgammonColumn::Normal));
    QVERIFY(!v.dice()->shown());
}

QTEST_MAIN(TestBackgammonGameController)
#include "test_backgammon_game_controller.moc"
