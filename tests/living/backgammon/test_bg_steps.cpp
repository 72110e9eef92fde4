/*
 * Checks a backgammon position held as a flat list of signed counts, with no scene or server
 * involved. Slots 0 to 23 are points, positive for light and negative for dark; 24 and 25 are the
 * bars and 26 and 27 the trays, light's first, holding plain positive counts. Test data builds
 * sparse positions and JSON records, which pass through the board's static readers and the step
 * arithmetic before whole lists are compared. A stray change in an unmentioned slot therefore
 * fails a row too.
 */
#include "bg_living_states.h"
#include "living/backgammon/bg_living.h"
#include "living/backgammon/bg_steps.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

#include <QTest>

// The 28-slot position and how the living board reads states: moves played on the copy,
// the offered move that explains a change, the hygiene of bad states.

using namespace bg_states;
using Slots = QList<int>;

namespace {

// Records go through the board's own parser, so the apply rows depend on its reading of legs and
// hits as well as on the arithmetic.
BgMove parsed(const QJsonObject &m)
{
    return BgLiving::_move_of(m);
}

} // namespace

// Qt Test pairs each slot with the one named after it plus _data and runs it once per row. QFETCH
// and QTEST find columns by name, so a renamed column must change in both.
class TestBgSteps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void opening()
    {
        const Slots s = BgSteps::start();
        // Tallying by sign works here because the opening has empty bars and trays; a dark checker
        // on slot 25 or 27 is stored as a positive count and would be added to light.
        int light = 0, dark = 0;
        for (int v : s)
            (v > 0 ? light : dark) += std::abs(v);
        QCOMPARE(light, 15);
        QCOMPARE(dark, 15);
        QCOMPARE(s[0], 2);
        QCOMPARE(s[23], -2);
        QCOMPARE(s[5], -5);
        QCOMPARE(BgSteps::winner(s), 0);
        QCOMPARE(BgSteps::winner(pos({{26, 15}})), 1);
        // Fifteen in the tray decides the winner: light's 14 in slot 26 does not count against
        // dark's full slot 27.
        QCOMPARE(BgSteps::winner(pos({{27, 15}, {26, 14}})), -1);
    }

    void key_of_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("slot");
        QTest::newRow("light's bar") << -30 << 24;
        QTest::newRow("dark's bar") << -31 << 25;
        QTest::newRow("light's tray") << 30 << 26;
        QTest::newRow("dark's tray") << 31 << 27;
        QTest::newRow("a point") << 7 << 7;
        // An unknown code comes back unchanged rather than as an error, so 33 is still outside the
        // 28 slots and a caller has to check the range before indexing.
        QTest::newRow("anything else") << 33 << 33;
    }
    void key_of()
    {
        QFETCH(int, position);
        QTEST(BgLiving::_key_of(position), "slot");
    }

    void apply_data()
    {
        QTest::addColumn<Pairs>("before");
        QTest::addColumn<int>("side");
        QTest::addColumn<QJsonObject>("m");
        QTest::addColumn<Pairs>("after");
        QTest::newRow("a plain move") << Pairs{{0, 2}} << 1 << move(0, 3, 3)
                                      << Pairs{{0, 1}, {3, 1}};
        QTest::newRow("a hit sends the blot to dark's bar")
            << Pairs{{0, 2}, {3, -1}} << 1 << move(0, 3, 3, true)
            << Pairs{{0, 1}, {3, 1}, {25, 1}};
        // The record does not flag a hit, yet light's blot on 7 still goes to slot 24: the hit
        // follows from the position, not from the flag.
        QTest::newRow("dark hits light") << Pairs{{10, -1}, {7, 1}} << -1 << move(10, 7, 3)
                                         << Pairs{{7, -1}, {24, 1}};
        QTest::newRow("an entry from the bar") << Pairs{{24, 1}} << 1 << move(-30, 2, 3)
                                               << Pairs{{2, 1}};
        QTest::newRow("dark enters and hits") << Pairs{{25, 2}, {20, 1}} << -1 << move(-31, 20, 4)
                                              << Pairs{{25, 1}, {20, -1}, {24, 1}};
        QTest::newRow("a bear-off") << Pairs{{22, 1}, {26, 14}} << 1 << move(22, 30, 2)
                                    << Pairs{{26, 15}};
        QTest::newRow("dark bears off") << Pairs{{1, -2}} << -1 << move(1, 31, 2)
                                        << Pairs{{1, -1}, {27, 1}};
        // The legs are played one after the other. The checker takes the blot on 7, then moves on
        // to 11, leaving 7 empty; a single hop from 2 to 11 would leave dark's checker standing
        // there.
        QTest::newRow("two legs, the first hitting")
            << Pairs{{2, 1}, {7, -1}} << 1
            << move(2, 11, 0, false, QJsonArray{move(2, 7, 5, true), move(7, 11, 4)})
            << Pairs{{11, 1}, {25, 1}};
        // Only a lone foe is sent to the bar. Against two, the counts are simply added, -2 + 1 =
        // -1, because legality is not judged here.
        QTest::newRow("onto a point of two foes: no hit") << Pairs{{0, 1}, {3, -2}} << 1
                                                          << move(0, 3, 3) << Pairs{{3, -1}};
    }
    void apply()
    {
        QFETCH(Pairs, before);
        QFETCH(int, side);
        QFETCH(QJsonObject, m);
        QFETCH(Pairs, after);
        QCOMPARE(BgSteps::apply(pos(before), side, parsed(m)), pos(after));
    }

    // A leg outside the board is skipped with a log line; the position keeps its shape.
    void apply_bad_leg()
    {
        LogCapture log;
        BgMove m = parsed(move(3, 5, 2));
        // The target is spoiled after parsing, so the bad value reaches apply itself.
        m.to = 40;
        const Slots s = pos({{3, 1}});
        QCOMPARE(BgSteps::apply(s, 1, m), s);
        QCOMPARE(log.matching("bg steps: a leg").size(), 1);
        // A list that does not have 28 slots is handed back untouched instead of being indexed.
        QCOMPARE(BgSteps::apply(Slots{1, 2}, 1, parsed(move(0, 1, 1))), (Slots{1, 2}));
    }

    void move_record_data()
    {
        QTest::addColumn<QJsonObject>("raw");
        QTest::addColumn<int>("t");
        QTest::addColumn<int>("die");
        QTest::addColumn<bool>("hit");
        QTest::addColumn<int>("legs");
        QTest::newRow("enter") << move(-31, 20, 4) << 0 << 4 << false << 0;
        QTest::newRow("bear off") << move(20, 31, 4) << 2 << 4 << false << 0;
        // Types are strict: the string "2" gives die 0, and the number 1 does not count as a
        // captured flag.
        QTest::newRow("hit only as a boolean")
            << QJsonObject{{"FromPosition", 3}, {"ToPosition", 5}, {"DiceValue", "2"}, {"WasCaptured", 1}} << 1 << 0 << false << 0;
        QTest::newRow("legs") << move(2, 11, 0, false, QJsonArray{move(2, 7, 5), move(7, 11, 4)}) << 1 << 0 << false << 2;
        // One unusable leg discards the whole list, not just itself, leaving the direct hop from 2
        // to 11.
        QTest::newRow("a leg to 33 makes one hop")
            << move(2, 11, 0, false, QJsonArray{move(2, 33, 5), move(33, 11, 4)}) << 1 << 0 << false << 0;
    }
    void move_record()
    {
        QFETCH(QJsonObject, raw);
        const BgMove m = parsed(raw);
        QTEST(m.t, "t");
        QTEST(m.die, "die");
        QTEST(m.hit, "hit");
        QTEST(int(m.legs.size()), "legs");
        QCOMPARE(m.raw, raw);
    }

    void usable_moves()
    {
        const QJsonArray list{move(-30, 2, 3), move(-31, 20, 4), move(3, 30, 3), move(22, 31, 2), move(32, 5, 1),
                              move(3, 33, 1), QJsonObject{{"FromPosition", "3"}, {"ToPosition", 5}}, move(-5, 2, 1),
                              QJsonObject{{"FromPosition", 2.5}, {"ToPosition", 5}}, 7};
        // Four of ten remain, matching the two bar entries and two bear-offs at the head of the
        // list. The others have a code outside the board, a string or fractional position, or are
        // no object at all.
        const QJsonArray kept = BgLiving::_real(list);
        QCOMPARE(kept.size(), 4);
        QCOMPARE(BgLiving::_real(QJsonObject()).size(), 0);
    }

    void leading_to_data()
    {
        QTest::addColumn<Pairs>("from");
        QTest::addColumn<QList<QJsonObject>>("offered");
        QTest::addColumn<Pairs>("to");
        // The index into the offered list of the move that must be found, or -1 when none explains
        // the change.
        QTest::addColumn<int>("chosen");
        const Pairs two{{0, 2}, {23, -2}};
        QTest::newRow("a plain move") << two << QList<QJsonObject>{move(0, 3, 3), move(0, 5, 5)}
                                      << Pairs{{0, 1}, {5, 1}, {23, -2}} << 1;
        QTest::newRow("a plain move beats a compound one")
            << two << QList<QJsonObject>{move(0, 8, 0, false, QJsonArray{move(0, 3, 3), move(3, 8, 5)}), move(0, 8, 8)}
            << Pairs{{0, 1}, {8, 1}, {23, -2}} << 1;
        // All three end on 9 with the same position. The first needs three legs and the others
        // two, so index 1 wins over index 2 by coming earlier.
        QTest::newRow("fewer legs win, then the earliest")
            << two
            << QList<QJsonObject>{move(0, 9, 0, false, QJsonArray{move(0, 3, 3), move(3, 6, 3), move(6, 9, 3)}),
                                  move(0, 9, 0, false, QJsonArray{move(0, 6, 6), move(6, 9, 3)}),
                                  move(0, 9, 0, false, QJsonArray{move(0, 3, 3), move(3, 9, 6)})}
            << Pairs{{0, 1}, {9, 1}, {23, -2}} << 1;
        QTest::newRow("a hit") << Pairs{{0, 1}, {4, -1}} << QList<QJsonObject>{move(0, 4, 4, true)}
                               << Pairs{{4, 1}, {25, 1}} << 0;
        QTest::newRow("an entry from the bar") << Pairs{{24, 1}, {10, 1}}
                                               << QList<QJsonObject>{move(10, 12, 2), move(-30, 1, 2)}
                                               << Pairs{{1, 1}, {10, 1}} << 1;
        QTest::newRow("a bear-off") << Pairs{{23, 1}, {26, 14}} << QList<QJsonObject>{move(23, 30, 1)}
                                    << Pairs{{26, 15}} << 0;
        // Reaching this position takes both offered moves, 0 to 3 and 0 to 5, and combinations are
        // not tried.
        QTest::newRow("a jump of several states is no offered move")
            << two << QList<QJsonObject>{move(0, 3, 3), move(0, 5, 5)} << Pairs{{3, 1}, {5, 1}, {23, -2}}
            << -1;
    }
    void leading_to()
    {
        QFETCH(Pairs, from);
        QFETCH(QList<QJsonObject>, offered);
        QFETCH(Pairs, to);
        QFETCH(int, chosen);
        const QJsonObject s = state(pos(from), LIGHT_ID, {3, 5}, offer(offered));
        const std::optional<BgMove> m = BgLiving::_leading_to(s, pos(to));
        QCOMPARE(m.has_value(), chosen >= 0);
        if (m)
            QCOMPARE(m->raw, offered.at(chosen));
    }

    // Dark to move: the sign is dark's.
    void leading_to_for_dark()
    {
        // With dark's sign, 23 goes from -2 to -1 and 22 from 0 to -1, which matches the second
        // offer. Light's sign would give -3 and 1 and match nothing.
        const QJsonObject s = state(pos({{23, -2}}), DARK_ID, {2, 1}, offer({move(23, 21, 2), move(23, 22, 1)}));
        const std::optional<BgMove> m = BgLiving::_leading_to(s, pos({{23, -1}, {22, -1}}));
        QVERIFY(m);
        QCOMPARE(m->to, 22);
    }

    void read_data()
    {
        QTest::addColumn<QJsonObject>("raw");
        QTest::addColumn<Pairs>("expect");
        QTest::addColumn<int>("warnings");
        QJsonObject sixteen = state(pos({{4, 15}}));
        QJsonObject b = sixteen["BoardState"].toObject();
        QJsonArray board = b["Board"].toArray();
        // Sixteen is cut to 15, and the unreadable count on slot 6 becomes an empty point. The row
        // expects one warning for the two together.
        board[4] = QJsonObject{{"count", 16}, {"color", 1}};
        board[6] = QJsonObject{{"count", "x"}, {"color", 2}};
        b["Board"] = board;
        sixteen["BoardState"] = b;
        QTest::newRow("sixteen checkers on a point") << sixteen << Pairs{{4, 15}} << 1;
        QJsonObject thirty = state(pos({{1, -2}}));
        b = thirty["BoardState"].toObject();
        board = b["Board"].toArray();
        // Seven surplus entries follow the 24 points. They must be dropped with a single warning,
        // and must not spill into the bar and tray slots that start at 24.
        for (int k = 24; k <= 30; ++k)
            board.append(QJsonObject{{"count", 3}, {"color", 1}});
        b["Board"] = board;
        thirty["BoardState"] = b;
        QTest::newRow("a checker on slot 30") << thirty << Pairs{{1, -2}} << 1;
        QTest::newRow("no board state at all") << QJsonObject{{"BoardState", "x"}} << Pairs{} << 0;
        QJsonObject bars = state(pos({}));
        b = bars["BoardState"].toObject();
        // Out-of-range counts are clamped without a warning: 40 on the bar becomes 15 and -3 in
        // the tray becomes 0.
        b["Player1State"] = QJsonObject{{"PlayerId", "L"}, {"PiecesOnBar", 40}, {"PiecesOffBoard", -3}};
        b["Player2State"] = "nobody";
        bars["BoardState"] = b;
        QTest::newRow("bars and trays out of range") << bars << Pairs{{24, 15}} << 0;
    }
    void read()
    {
        QFETCH(QJsonObject, raw);
        QFETCH(Pairs, expect);
        QFETCH(int, warnings);
        // The capture has to exist before tidy runs, or its warnings would not be counted.
        LogCapture log;
        const QJsonObject clean = BgLiving::tidy(raw);
        QCOMPARE(int(log.matching("bg living:").size()), warnings);
        QCOMPARE(BgLiving::_read(clean), pos(expect));
        const QJsonObject b = clean["BoardState"].toObject();
        // These shapes must hold for every row, even when BoardState is a plain string, so that
        // later readers can index without checking types.
        QCOMPARE(b["Board"].toArray().size(), 24);
        QVERIFY(b["Dice"].isArray());
        QVERIFY(b["Player2State"].toObject()["PlayerId"].isString());
        QVERIFY(clean["AvailableMovesByColumn"].isObject());
    }

    void tidy_keeps_other_keys()
    {
        QJsonObject s = state(BgSteps::start(), LIGHT_ID, {}, {});
        s["Extra"] = 7;
        QJsonObject b = s["BoardState"].toObject();
        // Only the numeric entries survive, in order, giving 3 and 4.
        b["Dice"] = QJsonArray{3, "x", 4.0, QJsonValue::Null};
        b["CurrentTurn"] = 12;
        s["BoardState"] = b;
        const QJsonObject clean = BgLiving::tidy(s);
        QCOMPARE(clean["Extra"].toInt(), 7);
        QCOMPARE(BgLiving::dice_of(clean), (QList<int>{3, 4}));
        QCOMPARE(clean["BoardState"].toObject()["CurrentTurn"].toString(), QStringLiteral("12"));
        // The numeric turn became the text "12", which is not light's id, so the seat reads as
        // dark.
        QCOMPARE(BgLiving::_seat_of(clean), BgLiving::DARK);
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output must be included below it;
// otherwise the meta-object code is missing at link time.
QTEST_MAIN(TestBgSteps)
#include "test_bg_steps.moc"
