/*
 * Renders hand-built game records into a board one after another and checks what follows: which
 * animation starts, which sounds are counted and how many checkers each column ends up with. A
 * test first renders a record that is shown at once, then a second one whose difference from the
 * first the board has to animate. Nothing moves by itself between those calls, so a test steps
 * frames, or steps until animating() turns false, before it compares the final picture through
 * agrees(). Each test opens its own Scene, so sound counts and highlights start fresh, but within
 * one test the sound counts keep adding up.
 */
#include "backgammon_scene_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace bg_test;
using namespace Backgammon;
using M = MockBackgammonScenes;

namespace {

// Each pair is a point index and a checker count, and the bar and tray numbers come as White's
// two, then Black's two. For example position({{0, 1}, {3, 1}}, {{23, 1}}, 0, 0, 1) puts White on
// 0 and 3, Black on 23 and one Black checker on the bar.
QJsonObject position(const QList<QPair<int, int>> &white, const QList<QPair<int, int>> &black, int white_bar = 0,
                     int white_off = 0, int black_bar = 0, int black_off = 0, const QList<int> &dice = {})
{
    QJsonObject s = M::with_board(M::base(), M::board(white, black));
    s = M::with_seat(s, true, white_bar, white_off);
    s = M::with_dice(s, dice);
    return M::with_seat(s, false, black_bar, black_off);
}

// toObject() hands out a copy, so the edited BoardState has to be inserted back into the record,
// or the change would be lost.
QJsonObject with_turn_moves(QJsonObject state, const QJsonArray &moves)
{
    QJsonObject bs = state.value(QStringLiteral("BoardState")).toObject();
    bs.insert(QStringLiteral("CurrentTurnMoves"), moves);
    state.insert(QStringLiteral("BoardState"), bs);
    return state;
}

// Every column shows what the record says.
bool agrees(BackgammonBoard *b, const QJsonObject &state)
{
    const QJsonObject bs = board_state(state);
    for (int i = 0; i < POINT_COUNT; ++i) {
        const Point p = point(bs, i);
        BackgammonColumn *c = b->column_for(i);
        // The count is compared before the colours, so a missing column or a wrong number of
        // checkers ends the check early.
        if (!c || c->bead_count() != p.count)
            return false;
        // A record colour other than Black is compared as White. An empty point passes whatever
        // colour it names, because it has no beads to loop over.
        for (const auto &bead : c->beads())
            if (bead->color() != (p.color == PieceColor::Black ? PieceColor::Black : PieceColor::White) && p.count)
                return false;
    }
    // Bars and trays are compared by count alone; the colour of their checkers is not looked at
    // here.
    return b->column_for(BAR_ROW_WHITE)->bead_count() == seat(bs, PieceColor::White).pieces_on_bar
        && b->column_for(BAR_ROW_BLACK)->bead_count() == seat(bs, PieceColor::Black).pieces_on_bar
        && b->column_for(BACKGAMMON_OUT_ROW_WHITE)->bead_count() == seat(bs, PieceColor::White).pieces_off_board
        && b->column_for(BACKGAMMON_OUT_ROW_BLACK)->bead_count() == seat(bs, PieceColor::Black).pieces_off_board;
}

// A checker in flight is a child item of the animation layer and belongs to no column, so this
// number plus the column counts accounts for the checkers during a move.
int fliers(BackgammonBoard *b) { return int(b->animation_layer()->childItems().size()); }

} // namespace

class TestBackgammonBoard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void builds_the_fixed_picture();
    void first_record_snaps_and_repeat_changes_nothing();
    void move_with_hit_flies_mover_then_victim();
    void records_during_a_flight_are_one_snap();
    void compound_move_hops_leg_by_leg();
    void undo_of_a_hit_flies_back_without_sound();
    void board_freed_mid_flight();
    void bad_records_are_drawn_with_defaults();
    void highlights_and_top_row();
    void fixtures_look();
};

void TestBackgammonBoard::builds_the_fixed_picture()
{
    Scene s(BOARD, QSizeF(720, 506));
    BackgammonBoard *b = s.board();
    QVERIFY(b);
    for (int i = 0; i < POINT_COUNT; ++i)
        QVERIFY2(b->column_for(i) && b->column_for(i)->point_index() == i, qPrintable(QString::number(i)));
    // Centres are taken from global_rect(), so columns that sit in different halves of the board
    // can be compared in one coordinate system.
    auto centre = [&](int code) { return b->column_for(code)->global_rect().center(); };
    // Point 0 bottom right, 11 bottom left, 12 top left, 23 top right; a right-to-left
    // layout changes nothing.
    QVERIFY(centre(0).x() > centre(5).x() && centre(5).x() > centre(6).x() && centre(6).x() > centre(11).x());
    QVERIFY(centre(23).x() > centre(18).x() && centre(18).x() > centre(17).x() && centre(17).x() > centre(12).x());
    // Scene y grows downwards, so the larger y means that point 0 lies in the bottom row.
    QVERIFY(centre(0).y() > centre(23).y());
    // The top row stacks downwards and the bottom row upwards, so both grow from the board's edge
    // towards its middle.
    QCOMPARE(b->column_for(12)->stack_direction(), int(BackgammonColumn::TopDown));
    QCOMPARE(b->column_for(0)->stack_direction(), int(BackgammonColumn::BottomUp));
    // The literal codes are checked next to the named constants because callers also pass plain
    // numbers: -30 and -31 are the bars, 30 and 31 the trays.
    QCOMPARE(b->column_for(-30), b->column_for(BAR_ROW_WHITE));
    QCOMPARE(b->column_for(-31)->objectName(), QStringLiteral("BarUp"));
    QCOMPARE(b->column_for(30)->objectName(), QStringLiteral("OutColumnWhite"));
    QVERIFY(b->column_for(30)->tray && b->column_for(31)->tray);
    // A code with no column gives null, so callers that take codes from elsewhere have to check
    // the result.
    QCOMPARE(b->column_for(99), nullptr);
    // Every column reaches its row's full height.
    QCOMPARE(b->column_for(3)->height(), b->column_for(3)->parentItem()->height());
    QVERIFY(b->column_for(3)->height() > 100);
    // Development readouts stay hidden in a match.
    QVERIFY(!UiParts::find_item(b, QStringLiteral("DebugOverlay"))->isVisible());
    QVERIFY(!b->column_for(3)->label_visible());
}

void TestBackgammonBoard::first_record_snaps_and_repeat_changes_nothing()
{
    Scene s(BOARD, QSizeF(720, 506));
    BackgammonBoard *b = s.board();
    // The spy is attached before the first render, so the zero expected below covers both the
    // first record and its repeat.
    QSignalSpy started(b, &BackgammonBoard::animation_started);
    const QJsonObject start = M::StartingPosition();
    b->render(start);
    QVERIFY(!b->animating());
    QVERIFY(agrees(b, start));
    QCOMPARE(b->bar_text(), QStringLiteral("Bar  |  White: 0    Black: 0"));
    // A QPointer turns null when its bead is destroyed. A raw pointer could compare equal by
    // chance if a new bead were allocated at the old address.
    QPointer<BackgammonBead> a_checker = b->column_for(11)->beads().first().data();
    b->render(start);
    QCOMPARE(started.count(), 0);
    QCOMPARE(b->column_for(11)->beads().first().data(), a_checker.data()); // nothing rebuilt
    QCOMPARE(s.events(QStringLiteral("piece_move")), 0);
}

void TestBackgammonBoard::move_with_hit_flies_mover_then_victim()
{
    Scene s(BOARD, QSizeF(720, 506));
    BackgammonBoard *b = s.board();
    // White moves one of two checkers from 0 to 3, where a lone Black checker stands. Point 3
    // changes colour while its count stays 1, and Black's bar goes from 0 to 1.
    const QJsonObject before = position({{0, 2}}, {{3, 1}, {23, 1}});
    const QJsonObject after = position({{0, 1}, {3, 1}}, {{23, 1}}, 0, 0, 1);
    b->render(before);
    QSignalSpy finished(b, &BackgammonBoard::animation_finished);
    const QPointF victim_at = *b->column_for(3)->get_top_bead_global_position();
    b->render(after);
    QVERIFY(b->animating());
    QCOMPARE(b->last_animation().kind, BoardAnimation::Single);
    // The move sound is already counted when render() returns, before a single frame has been
    // stepped.
    QCOMPARE(s.events(QStringLiteral("piece_move")), 1);
    QCOMPARE(fliers(b), 1);
    // The mover leaves its column as the flight starts, so point 0 is down from 2 to 1 while the
    // checker is in the animation layer.
    QCOMPARE(b->column_for(0)->bead_count(), 1);
    // The first flight lasts 0.4 seconds, which is 24 frames at 60 a second; three spare frames
    // make sure it has ended without using up the victim's flight.
    frames(int(0.4 * 60) + 3);
    // The mover landed on the victim; now the victim flies to Black's bar.
    QCOMPARE(s.events(QStringLiteral("piece_capture")), 1);
    // Point 3 counts zero between the two flights: the victim has left, and the mover is not yet
    // one of the column's beads. The White checker is counted there only once the whole animation
    // has finished.
    QCOMPARE(b->column_for(3)->bead_count(), 0);
    QVERIFY(b->animating());
    // The victim's flight takes 0.3 seconds, so 18 frames plus three spare ones. The finished
    // signal comes once for both flights together.
    frames(int(0.3 * 60) + 3);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!b->animating());
    QVERIFY(agrees(b, after));
    QCOMPARE(b->column_for(3)->beads().first()->color(), PieceColor::White);
    QCOMPARE(fliers(b), 0);
    Q_UNUSED(victim_at);
}

void TestBackgammonBoard::records_during_a_flight_are_one_snap()
{
    Scene s(BOARD, QSizeF(720, 506));
    BackgammonBoard *b = s.board();
    // With no earlier record to compare, this one is shown at once and serves as the starting
    // point for the flight.
    b->render(position({{0, 2}}, {{23, 2}}, 0, 0, 0, 0, {3, 5}));
    b->render(position({{0, 1}, {3, 1}}, {{23, 2}}, 0, 0, 0, 0, {5}));
    QVERIFY(b->animating());
    b->render(position({{0, 0}, {3, 1}, {5, 1}}, {{23, 2}}, 0, 0, 0, 0, {}));
    // The dice follow each record immediately, even while the checkers wait for the flight to end.
    // An empty dice list therefore clears the faces in mid-flight.
    QCOMPARE(b->dice()->last_faces(), QList<int>{});
    b->render(position({{3, 1}, {5, 1}}, {{23, 1}, {20, 1}}, 0, 0, 0, 0, {6, 2}));
    QCOMPARE(b->dice()->last_faces(), (QList<int>{6, 2}));
    // This is the last of three records that arrive during the flight, and the only one whose
    // checkers have to appear. The one before it, with Black on 23 and 20, is replaced while
    // waiting.
    const QJsonObject third = position({{3, 1}, {5, 1}}, {{20, 1}, {18, 1}}, 0, 0, 0, 0, {2});
    b->render(third);
    QCOMPARE(b->dice()->last_faces(), QList<int>{2});
    QVERIFY(b->has_pending());
    // Time for one flight is enough, because the waiting record is shown in one step when that
    // flight ends.
    frames(int(0.4 * 60) + 3);
    QVERIFY(!b->animating());
    QVERIFY(!b->has_pending());
    QVERIFY(agrees(b, third));
    QCOMPARE(s.events(QStringLiteral("piece_move")), 1); // the pending records were never animated
}

void TestBackgammonBoard::compound_move_hops_leg_by_leg()
{
    Scene s(BOARD, QSizeF(720, 506));
    BackgammonBoard *b = s.board();
    // The legs are 0 to 3 and then 3 to 8, since each leg starts where the previous one ended.
    QJsonObject move = M::compound(0, {3, 5});
    // The second leg hits a lone Black checker on 8.
    QJsonArray legs = move.value(QStringLiteral("Legs")).toArray();
    // The leg, the list and the move are copies of one another's contents, so each has to be
    // written back into the next larger one for the capture flag to reach the record.
    QJsonObject leg = legs.at(1).toObject();
    leg.insert(QStringLiteral("WasCaptured"), true);
    legs[1] = leg;
    move.insert(QStringLiteral("Legs"), legs);
    // The list of turn moves is empty here and holds one move in the next record. That added entry
    // is what marks the change as a compound move.
    const QJsonObject before = with_turn_moves(position({{0, 2}}, {{8, 1}, {23, 1}}), {});
    const QJsonObject after = with_turn_moves(position({{0, 1}, {8, 1}}, {{23, 1}}, 0, 0, 1), QJsonArray{move});
    b->render(before);
    b->render(after);
    QCOMPARE(b->last_animation().kind, BoardAnimation::Compound);
    QVERIFY(!b->last_animation().backward);
    // The number of frames depends on the legs, so the test steps until the board is idle and
    // fails if that takes more than 3 seconds.
    QVERIFY(TestLoop::step_until([&] { return !b->animating(); }, 3.0, TaskRunner::FRAME));
    // Every leg plays its own move sound, so two legs count two, while only the second leg
    // captures.
    QCOMPARE(s.events(QStringLiteral("piece_move")), 2);
    QCOMPARE(s.events(QStringLiteral("piece_capture")), 1);
    QVERIFY(agrees(b, after));
    // Taken back in the same turn: hops back leg by leg; the victim returns at the snap.
    b->render(before);
    QCOMPARE(b->last_animation().kind, BoardAnimation::Compound);
    QVERIFY(b->last_animation().backward);
    QVERIFY(TestLoop::step_until([&] { return !b->animating(); }, 3.0, TaskRunner::FRAME));
    // The two hops back bring the total from 2 to 4. The capture count stays at 1, because taking
    // a hit back plays no capture sound.
    QCOMPARE(s.events(QStringLiteral("piece_move")), 4);
    QCOMPARE(s.events(QStringLiteral("piece_capture")), 1);
    QVERIFY(agrees(b, before));
}

void TestBackgammonBoard::undo_of_a_hit_flies_back_without_sound()
{
    Scene s(BOARD, QSizeF(720, 506));
    BackgammonBoard *b = s.board();
    // The position after the hit is rendered first, so going to the earlier position is a step
    // backwards: the attacker returns from 3 to 0 and the victim from the bar to 3.
    const QJsonObject hit = position({{0, 1}, {3, 1}}, {{23, 1}}, 0, 0, 1);
    const QJsonObject undone = position({{0, 2}}, {{3, 1}, {23, 1}});
    b->render(hit);
    b->render(undone);
    QCOMPARE(b->last_animation().kind, BoardAnimation::HitUndo);
    // The record had one Black checker on the bar. It is taken off as soon as the undo starts, so
    // attacker and victim fly together.
    QCOMPARE(b->column_for(BAR_ROW_BLACK)->bead_count(), 0); // the victim is in the air
    QVERIFY(TestLoop::step_until([&] { return !b->animating(); }, 2.0, TaskRunner::FRAME));
    QCOMPARE(s.events(QStringLiteral("piece_")), 0);
    QVERIFY(agrees(b, undone));
}

void TestBackgammonBoard::board_freed_mid_flight()
{
    Scene s(BOARD, QSizeF(720, 506));
    // The QPointer lets the last line confirm that deleting the scene's root really destroyed the
    // board.
    QPointer<BackgammonBoard> b = s.board();
    b->render(position({{0, 2}}, {{23, 2}}));
    b->render(position({{0, 1}, {3, 1}}, {{23, 2}}));
    QVERIFY(b->animating());
    // Five of the roughly 24 frames of a flight put the checker in mid-air when the board goes
    // away.
    frames(5);
    delete s.root.data();
    // Forty frames run past the point where the flight would have ended, so a leftover animation
    // step that still used the board would show up here.
    frames(40);
    QVERIFY(!b);
}

void TestBackgammonBoard::bad_records_are_drawn_with_defaults()
{
    Scene s(BOARD, QSizeF(720, 506));
    BackgammonBoard *b = s.board();
    // A full board comes first, so the empty result below proves that the old checkers were
    // removed.
    b->render(M::StartingPosition());
    // A record without BoardState: every point, bar and tray empty, at once.
    b->render(QJsonObject{{QStringLiteral("Game"), QJsonObject()}});
    QVERIFY(!b->animating());
    for (int i = 0; i < POINT_COUNT; ++i)
        QCOMPARE(b->column_for(i)->bead_count(), 0);
    // Counts beyond a side's fifteen, entries that are not objects, a short board.
    QJsonObject bad = position({{0, 2}}, {});
    QJsonObject bs = bad.value(QStringLiteral("BoardState")).toObject();
    // Of the three entries only the first is an object. The number and the string count as empty
    // points, and so do the points for which the list has no entry.
    bs.insert(QStringLiteral("Board"), QJsonArray{QJsonObject{{QStringLiteral("count"), 4000}, {QStringLiteral("color"), 1}}, 7,
                                                  QStringLiteral("x")});
    // Numbers are brought into the range 1 to 6, so 0 becomes 1 and 9 becomes 6. The string and
    // the absent fourth die leave their slots at 0.
    bs.insert(QStringLiteral("Dice"), QJsonArray{0, 9, QStringLiteral("x")});
    QJsonObject p1 = bs.value(QStringLiteral("Player1State")).toObject();
    // One billion checkers on the bar are limited to fifteen, just like the 4000 on point 0.
    p1.insert(QStringLiteral("PiecesOnBar"), 1e9);
    bs.insert(QStringLiteral("Player1State"), p1);
    bad.insert(QStringLiteral("BoardState"), bs);
    b->render(bad);
    s.settle();
    QCOMPARE(b->column_for(0)->bead_count(), 15);
    QCOMPARE(b->column_for(1)->bead_count(), 0);
    QCOMPARE(b->column_for(BAR_ROW_WHITE)->bead_count(), 15);
    QCOMPARE(b->dice()->slot_values(), (QVariantList{1, 6, 0, 0}));
    s.keep(QStringLiteral("board_fifteen_on_a_point"));
}

void TestBackgammonBoard::highlights_and_top_row()
{
    Scene s(BOARD, QSizeF(720, 506));
    BackgammonBoard *b = s.board();
    b->render(M::StartingPosition());
    // Code 30 is White's tray, which can be a destination like a point. Code 77 has no column and
    // must be skipped without disturbing the others.
    b->highlight_selection(0, {3, 8, 30, 77});
    QCOMPARE(b->column_for(0)->visual_state(), int(BackgammonColumn::Selected));
    QVERIFY(b->column_for(0)->top_selected());
    QCOMPARE(b->column_for(3)->visual_state(), int(BackgammonColumn::Destination));
    QCOMPARE(b->column_for(30)->visual_state(), int(BackgammonColumn::Destination));
    s.settle();
    s.keep(QStringLiteral("board_selection"));
    // A new selection replaces the old one, so point 0 returns to normal without a call to
    // clear_highlights().
    b->highlight_selection(-30, {2, 5});
    QCOMPARE(b->column_for(0)->visual_state(), int(BackgammonColumn::Normal));
    QCOMPARE(b->column_for(-30)->visual_state(), int(BackgammonColumn::Selected));
    // Only points take the available state. The bar loses its earlier selection and stays normal
    // although it is in the list, and so does the tray.
    b->highlight_available({0, 11, -30, 31});
    QCOMPARE(b->column_for(11)->visual_state(), int(BackgammonColumn::Available));
    QCOMPARE(b->column_for(-30)->visual_state(), int(BackgammonColumn::Normal));
    QCOMPARE(b->column_for(31)->visual_state(), int(BackgammonColumn::Normal));
    b->clear_highlights();
    QCOMPARE(b->column_for(11)->visual_state(), int(BackgammonColumn::Normal));
    // The rectangle covers only the part of the upper row that the points reach: it starts at the
    // row's top edge and is POINT_LENGTH times the row's height.
    const QRectF top = b->top_row_rect();
    QQuickItem *up = UiParts::find_path(b, QStringLiteral("LeftSide/Up"));
    QCOMPARE(top.top(), up->mapToScene(QPointF(0, 0)).y());
    QCOMPARE(top.height(), up->height() * BackgammonBoard::POINT_LENGTH);
    // Trays and points report through the same signal, and its first argument is the column's
    // code.
    QSignalSpy taps(b, &BackgammonBoard::point_clicked);
    s.click(30);
    s.click(17);
    QCOMPARE(taps.count(), 2);
    QCOMPARE(taps.at(0).at(0).toInt(), 30);
    QCOMPARE(taps.at(1).at(0).toInt(), 17);
}

void TestBackgammonBoard::fixtures_look()
{
    Scene s(BOARD, QSizeF(720, 506));
    BackgammonBoard *b = s.board();
    // The fixtures are drawn on one board in turn, so each one also has to replace everything the
    // previous one left behind.
    const QList<QPair<QString, QJsonObject>> fixtures = {{QStringLiteral("StartingPosition"), M::StartingPosition()},
                                                         {QStringLiteral("WhiteBearOff"), M::WhiteBearOff()},
                                                         {QStringLiteral("DoubledSixes"), M::DoubledSixes()},
                                                         {QStringLiteral("BarPlusDiceThrow"), M::BarPlusDiceThrow()}};
    for (const auto &f : fixtures) {
        b->render(f.second, false);
        s.settle();
        QVERIFY(agrees(b, f.second));
        s.keep(QStringLiteral("board_") + f.first);
    }
    // Both trays full.
    const QJsonObject trays = position({}, {}, 0, 15, 0, 15);
    b->render(trays, false);
    s.settle();
    QVERIFY(agrees(b, trays));
    s.keep(QStringLiteral("board_both_trays"));
}

// QTEST_MAIN sets up a GUI application, which the Quick scene needs. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBackgammonBoard)
#include "test_backgammon_board.moc"
