/*
 * Sets up a board and a fixed list of rolls, sends the referee intents, and compares the moves,
 * dice and records that result. Side 0 is White and travels up the points to its tray at 30; side
 * 1 is Black and travels down to 31. A roll intent normally comes first, because the offered moves
 * depend on the dice. apply() answers an accepted intent with an empty string and a refused one
 * with a reason, so the tests read success from emptiness.
 */
#include "core/network/message_type.h"
#include "referee/backgammon.h"

#include <QJsonArray>
#include <QTest>

using namespace local_service;
using BG = BackgammonReferee;

// The backgammon referee's rules, on scripted dice: which moves a roll offers (the forced
// plays above all), and what the intents of a turn do.
namespace {

// The order of the seats fixes the colours: index 0 is side 0, White, and index 1 is side 1,
// Black.
Table two_seats()
{
    return Table{QStringLiteral("bg-1"), {{QStringLiteral("white"), QStringLiteral("W"), {}, 1},
                                          {QStringLiteral("black"), QStringLiteral("B"), {}, 1}}};
}

// "w10 b19x2 wbar": a side, a point (or "bar") and a count; what is not on the board is off.
BG::Position position(const QString &text)
{
    // White's checkers count as positive on a point and Black's as negative, while the bar is
    // positive for both. "b19x2" splits into 19 and 2 and subtracts 2 from points[19].
    BG::Position p;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const int side = word.startsWith(u'w') ? 0 : 1;
        const QStringList parts = word.mid(1).split(u'x');
        const int count = parts.size() > 1 ? parts[1].toInt() : 1;
        if (parts[0] == u"bar")
            p.bar[side] += count;
        else
            p.points[parts[0].toInt()] += side == 0 ? count : -count;
    }
    // Whatever is missing from fifteen has been borne off. For "w23 b0x15" White has 1 on the
    // board and so 14 off, and Black has 15 on and 0 off. A row with more than fifteen of a colour
    // would give a negative count.
    for (int side = 0; side < 2; ++side) {
        int on = p.bar[side];
        for (int v : p.points)
            on += (side == 0 ? v > 0 : v < 0) ? std::abs(v) : 0;
        p.off[side] = 15 - on;
    }
    return p;
}

// The side is the one to play. The script is used up in order, two numbers a throw, so a test that
// throws twice lists four.
std::unique_ptr<BG> table_with(const QString &text, int side, QList<int> rolls)
{
    auto ref = std::make_unique<BG>(two_seats(), std::make_unique<ScriptedDice>(rolls));
    ref->set_position(position(text), side);
    return ref;
}

// MoveType 0 asks for a roll; further down, 1 plays a checker and 5 takes a move back.
Intent roll() { return Intent{MessageType::BACKGAMMON_GAME_MOVE, QJsonObject{{"MoveType", 0}}}; }

// Builds the intent from an offered move, so positions and die match what the referee listed. Legs
// is part of the offer and is not sent back.
Intent move(const BG::Move &m)
{
    QJsonObject data = m.to_json();
    data.remove("Legs");
    return Intent{MessageType::BACKGAMMON_GAME_MOVE, data};
}

// Each legal move as "from>to:die", a compound one as "from>to:die,die".
QStringList offered(const BG &ref)
{
    // Sorted as text, so the order in which the referee finds moves does not matter. Expected
    // lists must be in text order too: "19>30:2,5" stands before "19>30:5".
    QStringList out;
    for (const BG::Move &m : ref.legal_moves()) {
        QStringList dice;
        for (int d : m.legs.isEmpty() ? QList<int>{m.die} : m.sequence)
            dice << QString::number(d);
        out << QStringLiteral("%1>%2:%3").arg(m.from).arg(m.to).arg(dice.join(u','));
    }
    out.sort();
    return out;
}

// Finds single-die moves only; a compound move between the same points is passed over. A missing
// move aborts the whole run through qFatal rather than failing one test. The result refers into
// the referee's list, and move() copies it into an intent before apply() can change that list.
const BG::Move &find(const BG &ref, int from, int to)
{
    for (const BG::Move &m : ref.legal_moves())
        if (m.from == from && m.to == to && m.legs.isEmpty())
            return m;
    qFatal("no move %d>%d", from, to);
}

} // namespace

// Each test builds its own referee and the class holds no state, so the tests can run in any order
// or alone.
class BackgammonRefereeTest : public QObject
{
    Q_OBJECT
private slots:
    void offered_moves_data()
    {
        // In the expected moves -30 is White's bar and -31 Black's. White enters with die d on
        // point d-1, so a 3 lands on 2; Black enters on 24-d, so a 1 lands on 23.
        QTest::addColumn<QString>("board");
        QTest::addColumn<int>("side");
        QTest::addColumn<QList<int>>("dice");
        QTest::addColumn<QStringList>("expected");
        // 10+6 and 10+3 are open, but neither goes on: only one die plays, and the larger.
        QTest::newRow("only the larger die") << "w10 b19x2 b2x13" << 0 << QList<int>{6, 3} << QStringList{"10>16:6"};
        // 16 is held: the 3 plays, and nothing after it.
        QTest::newRow("only one die") << "w10 b16x2 b19x2 b2x11" << 0 << QList<int>{6, 3} << QStringList{"10>13:3"};
        // Point 8 is held: each checker goes four and stops.
        QTest::newRow("doubles against a held point") << "w0x2 b8x2 b2x13" << 0 << QList<int>{4, 4} << QStringList{"0>4:4"};
        // Black holds points 0 to 5, the whole entry area. The 3 would need point 2 and the 5
        // point 4, so nothing is offered and the turn counts as blocked.
        QTest::newRow("the bar against a closed board")
            << "wbar w18x14 b0x2 b1x2 b2x2 b3x2 b4x2 b5x2 b12x3" << 0 << QList<int>{3, 5} << QStringList{};
        // Nothing moves before the bar is empty; the entering checker may go on.
        QTest::newRow("the bar first") << "wbar w0 b5x2 b12x2 b23x11" << 0 << QList<int>{3, 5}
                                       << QStringList{"-30>2:3", "-30>4:5", "-30>7:3,5", "-30>7:5,3"};
        // The 2 would enter on 22, which White holds, so only the 1 enters, on 23. From there the
        // 2 leads on to 21, which is why 1,2 is offered and 2,1 is not.
        QTest::newRow("black enters from its bar") << "bbar b5x14 w22x2 w0x13" << 1 << QList<int>{2, 1}
                                                   << QStringList{"-31>21:1,2", "-31>23:1"};
        // The farthest checkers may leave with a higher die.
        QTest::newRow("bearing off with a higher die") << "w20x2 w21 b0x15" << 0 << QList<int>{6, 5}
                                                       << QStringList{"20>30:5", "20>30:6"};
        // A higher die cannot take the checker at 21 while one stands at 19.
        QTest::newRow("no higher die past a farther checker")
            << "w19 w21x2 b0x15" << 0 << QList<int>{5, 2} << QStringList{"19>21:2", "19>30:2,5", "19>30:5", "21>23:2"};
        // Black bears off toward its tray at 31; the 4 cannot take the checker at 1 past the one at 3.
        QTest::newRow("black bears off") << "b1 b3 w23x15" << 1 << QList<int>{4, 2}
                                         << QStringList{"1>31:2", "3>1:2", "3>31:2,4", "3>31:4"};
    }
    void offered_moves()
    {
        QFETCH(QString, board);
        QFETCH(int, side);
        QFETCH(QList<int>, dice);
        QFETCH(QStringList, expected);
        const auto ref = table_with(board, side, dice);
        // Checks the row's own board first, so a mistyped position is not mistaken for a wrong
        // list of moves.
        QVERIFY(ref->problems().isEmpty());
        QCOMPARE(ref->apply(side, roll()), QString());
        QCOMPARE(offered(*ref), expected);
        // A roll without a move ends the turn as Blocked at once; with a move on offer the turn
        // stays open.
        QCOMPARE(ref->turn_end(), expected.isEmpty() ? TurnEnd::Blocked : TurnEnd::None);
    }

    void the_opening_roll_offers_compound_moves()
    {
        // No set_position() here: the referee's own starting layout is what is tested.
        BG ref(two_seats(), std::make_unique<ScriptedDice>(QList<int>{3, 5}));
        QCOMPARE(ref.current_seat(), 0); // the first seat starts
        QCOMPARE(ref.apply(0, roll()), QString());
        const QStringList moves = offered(ref);
        // 0+3+5 over the open 3; the way over 5 is Black's point.
        QVERIFY(moves.contains("0>8:3,5"));
        QVERIFY(!moves.contains("0>8:5,3"));
        const QJsonObject rec = ref.record({});
        // Moves are grouped under their starting point, written as a string key. Only one entry
        // from 0 can reach 8, since the 5,3 order is closed, so the loop below has a single match.
        const QJsonArray from0 = rec["AvailableMovesByColumn"].toObject()["0"].toArray();
        QJsonObject compound;
        for (const QJsonValue &v : from0)
            if (v.toObject()["ToPosition"].toInt() == 8)
                compound = v.toObject();
        // A compound move has no single die, so DiceValue is 0 and DiceSequence gives the order.
        // Legs holds one step per die, the first from 0 to 0+3.
        QCOMPARE(compound["DiceValue"].toInt(), 0);
        QCOMPARE(compound["DiceSequence"].toArray(), (QJsonArray{3, 5}));
        QCOMPARE(compound["Legs"].toArray().size(), 2);
        QCOMPARE(compound["Legs"].toArray()[0].toObject()["ToPosition"].toInt(), 3);
    }

    void a_double_is_played_four_times()
    {
        const auto ref = table_with("w0x2 w11x5 w16x3 w18x5 b23x2 b12x5 b7x3 b5x5", 0, {6, 6});
        ref->apply(0, roll());
        // Two equal dice become four plays, and each move uses up one. The record lists the dice
        // still to play, not the ones thrown.
        QCOMPARE(ref->dice_left(), (QList<int>{6, 6, 6, 6}));
        QCOMPARE(ref->apply(0, move(find(*ref, 0, 6))), QString());
        QCOMPARE(ref->dice_left(), (QList<int>{6, 6, 6}));
        QCOMPARE(ref->record({})["BoardState"].toObject()["Dice"].toArray(), (QJsonArray{6, 6, 6}));
    }

    void a_hit_sends_the_checker_to_the_bar()
    {
        const auto ref = table_with("w0 b3 b12x14", 0, {3, 1});
        ref->apply(0, roll());
        QCOMPARE(ref->apply(0, move(find(*ref, 0, 3))), QString());
        QCOMPARE(ref->position().bar[1], 1);
        // Plus one means that White now stands where Black's lone checker was; the hit checker is
        // counted on the bar, so Black still adds up to fifteen.
        QCOMPARE(ref->position().points[3], 1);
        const QJsonArray played = ref->record({})["BoardState"].toObject()["CurrentTurnMoves"].toArray();
        QVERIFY(played[0].toObject()["WasCaptured"].toBool());
        QVERIFY(ref->problems().isEmpty());
    }

    void undo_takes_back_the_last_move_of_the_turn()
    {
        const auto ref = table_with("w0x2 w11x5 w16x3 w18x5 b23x2 b12x5 b7x3 b5x5", 0, {3, 1});
        ref->apply(0, roll());
        // A copy, not a reference: it has to keep the old points while the referee's position
        // changes.
        const BG::Position before = ref->position();
        QCOMPARE(ref->apply(0, move(find(*ref, 16, 19))), QString());
        QCOMPARE(ref->dice_left(), (QList<int>{1}));
        const Intent undo{MessageType::BACKGAMMON_GAME_MOVE, QJsonObject{{"MoveType", 5}}};
        QCOMPARE(ref->apply(0, undo), QString());
        // The 3 returns to its old place in front of the 1, not to the end of the list.
        QCOMPARE(ref->dice_left(), (QList<int>{3, 1}));
        QVERIFY(std::equal(std::begin(before.points), std::end(before.points), std::begin(ref->position().points)));
        QVERIFY(ref->record({})["BoardState"].toObject()["CurrentTurnMoves"].toArray().isEmpty());
        QVERIFY(!ref->apply(0, undo).isEmpty()); // nothing left to undo
    }

    void refused_intents_change_nothing_data()
    {
        QTest::addColumn<int>("seat");
        QTest::addColumn<QJsonObject>("data");
        QTest::newRow("out of turn") << 1 << QJsonObject{{"MoveType", 0}};
        QTest::newRow("a second roll") << 0 << QJsonObject{{"MoveType", 0}};
        // After the 3,5 roll point 5 is held by Black, so this move is well formed but not among
        // the offers.
        QTest::newRow("not offered") << 0 << QJsonObject{{"MoveType", 1}, {"FromPosition", 0}, {"ToPosition", 5}, {"DiceValue", 5}};
        // The way from 0 to 8 is on offer, but as 3 then 5. Without the sequence, DiceValue 0
        // names no die to play.
        QTest::newRow("a compound sent as a single") << 0 << QJsonObject{{"MoveType", 1}, {"FromPosition", 0}, {"ToPosition", 8}, {"DiceValue", 0}};
        // Ending the turn is refused here because the roll still leaves moves to play.
        QTest::newRow("the turn's end") << 0 << QJsonObject{{"MoveType", 4}};
        QTest::newRow("nothing to undo") << 0 << QJsonObject{{"MoveType", 5}};
    }
    void refused_intents_change_nothing()
    {
        QFETCH(int, seat);
        QFETCH(QJsonObject, data);
        // With 2, 2 still in the script, a second roll that got through would change the dice in
        // the record and show up in the comparison.
        BG ref(two_seats(), std::make_unique<ScriptedDice>(QList<int>{3, 5, 2, 2}));
        ref.apply(0, roll());
        const QJsonObject before = ref.record({});
        QVERIFY(!ref.apply(seat, Intent{MessageType::BACKGAMMON_GAME_MOVE, data}).isEmpty());
        QVERIFY(!ref.apply(0, Intent{MessageType::LUDO_GAME_MOVE, data}).isEmpty()); // another game's intent
        QCOMPARE(ref.record({}), before);
    }

    void a_turn_ends_when_the_dice_are_used_and_passes_what_is_left()
    {
        const auto ref = table_with("w0x2 b8x2 b2x13", 0, {4, 4});
        ref->apply(0, roll());
        ref->apply(0, move(find(*ref, 0, 4)));
        // The other checker on 0 can still play a 4, so the turn goes on.
        QCOMPARE(ref->turn_end(), TurnEnd::None);
        ref->apply(0, move(find(*ref, 0, 4)));
        QCOMPARE(ref->turn_end(), TurnEnd::Done); // the two 4s left find no move
        // next_turn() returns the dice that went unplayed, hands the turn to the other seat and
        // clears the dice from the record.
        QCOMPARE(ref->next_turn(), (QList<int>{4, 4}));
        QCOMPARE(ref->current_seat(), 1);
        QVERIFY(ref->record({})["BoardState"].toObject()["Dice"].toArray().isEmpty());
    }

    void a_rethrow_comes_only_before_the_first_move()
    {
        const auto ref = table_with("w0x2 w11x5 w16x3 w18x5 b23x2 b12x5 b7x3 b5x5", 0, {3, 1, 6, 5});
        QCOMPARE(ref->can_rethrow(0), QStringLiteral("INVALID_PHASE")); // not rolled
        ref->apply(0, roll());
        QCOMPARE(ref->can_rethrow(1), QStringLiteral("INVALID_PHASE"));
        QCOMPARE(ref->can_rethrow(0), QString());
        // Takes the next pair of the script in place of 3,1 and counts one rethrow for the seat.
        // The new dice are then played as usual, and the first move closes the chance again.
        ref->rethrow(0);
        QCOMPARE(ref->dice_left(), (QList<int>{6, 5}));
        QCOMPARE(ref->record({})["BoardState"].toObject()["Player1State"].toObject()["GemRethrowsUsed"].toInt(), 1);
        ref->apply(0, move(find(*ref, 0, 6)));
        QCOMPARE(ref->can_rethrow(0), QStringLiteral("INVALID_PHASE"));
    }

    void the_fifteenth_checker_off_wins()
    {
        // White has fourteen off and one checker on 23, which either die could bear off.
        const auto ref = table_with("w23 b0x15", 0, {2, 1});
        ref->apply(0, roll());
        QCOMPARE(offered(*ref), (QStringList{"23>30:2"})); // one checker: the larger die takes it
        ref->apply(0, move(find(*ref, 23, 30)));
        QCOMPARE(ref->winner(), 0);
        // Once there is a winner no seat is to play: the seat is -1, no intents are offered and
        // CurrentTurn is empty.
        QCOMPARE(ref->current_seat(), -1);
        QVERIFY(ref->intents().isEmpty());
        QCOMPARE(ref->record({})["BoardState"].toObject()["CurrentTurn"].toString(), QString());
        QVERIFY(ref->problems().isEmpty());
    }
};

QTEST_GUILESS_MAIN(BackgammonRefereeTest)
#include "test_backgammon_referee.moc"
