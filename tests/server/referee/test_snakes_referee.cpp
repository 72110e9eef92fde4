/*
 * Checks the snakes-and-ladders referee by sending scripted intents through apply() and comparing
 * positions, bags, events and the JSON record. A turn has two steps: the roll fixes the dice, and
 * only the commit moves the bead, follows a snake or ladder and may open a draft of powers. Powers
 * are played through the same apply(), which returns an empty string on acceptance and a text on
 * refusal. Seats are numbered from 0 inside the referee, while intents and the record name players
 * by id, "p0" for seat 0.
 */
#include "core/network/message_type.h"
#include "referee/snakes.h"

#include <QJsonArray>
#include <QTest>

using namespace local_service;
using S = SnakesReferee;

// The snakes-and-ladders referee's rules, on scripted dice and the classic board (a
// ladder 4 -> 14, a snake 16 -> 6) unless a row brings its own.
namespace {

// Builds `n` seats with the ids p0, p1 and so on, which power() needs as targets. `rolls` feeds
// the dice and `picks` the other random choices, both in order.
std::unique_ptr<S> seats(int n, QList<int> rolls, SnlRules rules = {}, QList<int> picks = {})
{
    // Set whatever the caller asked for, so a bead can't land on an unplanned power cell and open
    // a draft. Tests that need a cell place it with set_power_cells().
    rules.power_cells = 0;
    Table t{QStringLiteral("snl-1"), {}};
    for (int i = 0; i < n; ++i)
        t.seats << SeatCard{QStringLiteral("p%1").arg(i), QStringLiteral("P%1").arg(i), {}, 1};
    return std::make_unique<S>(t, std::make_unique<ScriptedDice>(rolls, picks), rules);
}

// A roll and a commit carry no data: the referee already knows the seat from apply() and the dice
// from the roll.
const Intent ROLL{MessageType::SNL_GAME_MOVE, {}};
const Intent COMMIT{MessageType::SNL_GAME_COMMIT_MOVE, {}};

// An empty target leaves the key out altogether, which suits powers that act on the player itself.
// `more` is a copy and adds details such as the slot to steal from.
Intent power(int type, const QString &target = {}, QJsonObject more = {})
{
    more.insert("PowerType", type);
    if (!target.isEmpty())
        more.insert("TargetPlayerId", target);
    return Intent{MessageType::SNL_POWER_ACTIVATE, QJsonObject{{"Activation", more}}};
}

Intent choose(int type) { return Intent{MessageType::SNL_POWER_DRAFT_CHOOSE, QJsonObject{{"ChosenPower", type}}}; }

} // namespace

class SnakesRefereeTest : public QObject
{
    Q_OBJECT
private slots:
    // `landed` is the cell the dice lead to and `final` the one after a snake or ladder: 13 + 3
    // lands on 16 and ends on 6.
    void moves_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("die");
        QTest::addColumn<QList<int>>("bag");
        QTest::addColumn<QString>("board"); // "l3-10 s10-2": ladders and snakes; "" the classic board
        QTest::addColumn<int>("landed");
        QTest::addColumn<int>("final");
        QTest::addColumn<QString>("marks"); // s snake, l ladder, n no move, w won, b the shield bit
        QTest::newRow("a plain roll") << 10 << 3 << QList<int>{} << "" << 13 << 13 << "";
        QTest::newRow("from off the board, no six needed") << 0 << 2 << QList<int>{} << "" << 2 << 2 << "";
        QTest::newRow("a ladder lifts") << 0 << 4 << QList<int>{} << "" << 4 << 14 << "l";
        QTest::newRow("a snake drops") << 13 << 3 << QList<int>{} << "" << 16 << 6 << "s";
        // 97 + 5 = 102 is past the end, so there is no move and no bounce back: landed and final
        // are both 97.
        QTest::newRow("past 100 the bead stays") << 97 << 5 << QList<int>{} << "" << 97 << 97 << "n";
        QTest::newRow("exactly 100 wins") << 97 << 3 << QList<int>{} << "" << 100 << 100 << "w";
        // 0 + 3 climbs to 10 and stops there, although a snake starts on 10. One span at most is
        // followed in a move.
        QTest::newRow("a ladder onto a snake is not followed") << 0 << 3 << QList<int>{} << "l3-10 s10-2" << 3 << 10 << "l";
        QTest::newRow("a snake onto a ladder is not followed") << 0 << 5 << QList<int>{} << "s5-2 l2-30" << 5 << 2 << "s";
        // The bead stays on the snake's head at 16 and the shield is used up. The move doesn't
        // count as a snake, so the row has no "s".
        QTest::newRow("a shield takes one bite") << 13 << 3 << QList<int>{S::Shield} << "" << 16 << 16 << "b";
    }
    void moves()
    {
        QFETCH(int, from);
        QFETCH(int, die);
        QFETCH(QList<int>, bag);
        QFETCH(QString, board);
        QFETCH(int, landed);
        QFETCH(int, final);
        QFETCH(QString, marks);
        SnlRules rules;
        // "l3-10" loses its letter and splits into 3 and 10, start before end for both kinds. The
        // empty string yields no spans at all because empty parts are skipped, which leaves the
        // classic board in play.
        for (const QString &span : board.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList ends = span.mid(1).split(u'-');
            (span.startsWith(u'l') ? rules.ladders : rules.snakes) << SnlSpan{ends[0].toInt(), ends[1].toInt()};
        }
        auto ref = seats(2, {die}, rules);
        ref->player(0).position = from;
        ref->player(0).bag = bag;
        QCOMPARE(ref->apply(0, ROLL), QString());
        QVERIFY(ref->awaiting_commit());
        QCOMPARE(ref->player(0).position, from); // nothing moves before the commit
        QCOMPARE(ref->apply(0, COMMIT), QString());
        QCOMPARE(ref->player(0).position, final);
        const S::LastMove m = *ref->last_move();
        QCOMPARE(m.landed, landed);
        QCOMPARE(m.final, final);
        QCOMPARE(m.snake, marks.contains(u's'));
        QCOMPARE(m.ladder, marks.contains(u'l'));
        QCOMPARE(m.no_move, marks.contains(u'n'));
        // The winner is a seat number, with -1 while nobody has won.
        QCOMPARE(ref->winner(), marks.contains(u'w') ? 0 : -1);
        if (marks.contains(u'b')) {
            // The blocked bite is reported through the same event as the powers, though nobody
            // activated anything.
            QCOMPARE(ref->last_event()->outcome, int(PowerBag::BlockedSnake));
            QVERIFY(ref->player(0).bag.isEmpty());
        }
        if (!marks.contains(u'w')) {
            QCOMPARE(ref->turn_end(), TurnEnd::Done); // a six or not, one roll a turn
            // next_turn() both passes the turn and returns the dice that moved nothing: {5} for
            // the row 97 + 5, an empty list after a real move. The seat has to be read after this
            // call.
            QCOMPARE(ref->next_turn(), marks.contains(u'n') ? QList<int>{die} : QList<int>{});
            QCOMPARE(ref->current_seat(), 1);
        }
        QVERIFY(ref->problems().isEmpty());
    }

    void refused_intents_change_nothing_data()
    {
        QTest::addColumn<int>("seat");
        QTest::addColumn<bool>("rolled");
        QTest::addColumn<int>("type");
        QTest::addColumn<QJsonObject>("data");
        QTest::newRow("a roll out of turn") << 1 << false << MessageType::SNL_GAME_MOVE << QJsonObject{};
        QTest::newRow("a second roll") << 0 << true << MessageType::SNL_GAME_MOVE << QJsonObject{};
        QTest::newRow("a commit before the roll") << 0 << false << MessageType::SNL_GAME_COMMIT_MOVE << QJsonObject{};
        QTest::newRow("a draft choice with no draft") << 0 << false << MessageType::SNL_POWER_DRAFT_CHOOSE << QJsonObject{{"ChosenPower", 1}};
        QTest::newRow("the shield") << 0 << false << MessageType::SNL_POWER_ACTIVATE
                                    << QJsonObject{{"Activation", QJsonObject{{"PowerType", S::Shield}}}};
        QTest::newRow("double dice after the roll") << 0 << true << MessageType::SNL_POWER_ACTIVATE
                                                    << QJsonObject{{"Activation", QJsonObject{{"PowerType", S::DoubleDice}}}};
        // Seat 0 is on turn and holds the boost, so the foreign player id is the only thing wrong.
        QTest::newRow("someone else's activation") << 0 << false << MessageType::SNL_POWER_ACTIVATE
                                                   << QJsonObject{{"Activation", QJsonObject{{"PowerType", S::SpeedBoost}, {"ActivatingPlayerId", "p1"}}}};
        QTest::newRow("a ludo move") << 0 << false << MessageType::LUDO_GAME_MOVE << QJsonObject{};
    }
    void refused_intents_change_nothing()
    {
        QFETCH(int, seat);
        QFETCH(bool, rolled);
        QFETCH(int, type);
        QFETCH(QJsonObject, data);
        auto ref = seats(2, {3});
        // The bag holds the powers the rows try to use, so a refusal can't be put down to a
        // missing power.
        ref->player(0).bag = {S::Shield, S::DoubleDice, S::SpeedBoost};
        if (rolled)
            ref->apply(0, ROLL);
        // Taken after the optional roll, so the rows with `rolled` set also check that the pending
        // dice outlive the refusal.
        const QJsonObject before = ref->record({});
        QVERIFY(!ref->apply(seat, Intent{type, data}).isEmpty());
        QCOMPARE(ref->record({}), before);
    }

    // The outcomes 0, 1, 2 and 6 mean the same as in the ludo rows, and 3 is a full bag. Only 0
    // and 1 use up the power; on the others both bags stay as they were.
    void powers_and_the_shield_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QJsonObject>("more");
        QTest::addColumn<QList<int>>("mine");
        QTest::addColumn<QList<int>>("theirs");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("my_cell");
        QTest::addColumn<int>("their_cell");
        QTest::addColumn<bool>("frozen");
        QTest::addColumn<QList<int>>("mine_after");
        QTest::addColumn<QList<int>>("theirs_after");
        using P = QList<int>;
        const QJsonObject steal_boost{{"TargetPowerType", S::SpeedBoost}, {"TargetVictimSlotIndex", 0}};
        // I stand at 20, the other at 30.
        QTest::newRow("speed boost") << int(S::SpeedBoost) << QJsonObject{} << P{S::SpeedBoost} << P{} << 0 << 26 << 30 << false << P{} << P{};
        // Reverse sends the other player back six cells, 30 - 6 = 24; my own bead stays at 20.
        QTest::newRow("reverse") << int(S::Reverse) << QJsonObject{} << P{S::Reverse} << P{} << 0 << 20 << 24 << false << P{} << P{};
        QTest::newRow("reverse against a shield") << int(S::Reverse) << QJsonObject{} << P{S::Reverse} << P{S::Shield} << 1 << 20 << 30
                                                  << false << P{} << P{};
        QTest::newRow("freeze") << int(S::Freeze) << QJsonObject{} << P{S::Freeze} << P{} << 0 << 20 << 30 << true << P{} << P{};
        QTest::newRow("freeze against a shield") << int(S::Freeze) << QJsonObject{} << P{S::Freeze} << P{S::Shield} << 1 << 20 << 30
                                                 << false << P{} << P{};
        QTest::newRow("thief") << int(S::Thief) << steal_boost << P{S::Thief} << P{S::SpeedBoost} << 0 << 20 << 30 << false
                               << P{S::SpeedBoost} << P{};
        // The shield fills slot 0, so the boost to steal is in slot 1. The shield is what goes,
        // and the boost stays with its owner.
        QTest::newRow("thief against a shield") << int(S::Thief) << QJsonObject{{"TargetPowerType", S::SpeedBoost}, {"TargetVictimSlotIndex", 1}}
                                                << P{S::Thief} << P{S::Shield, S::SpeedBoost} << 1 << 20 << 30 << false << P{}
                                                << P{S::SpeedBoost};
        // Three powers fill a bag, and the thief being played still counts as one of them, so
        // there is no room for the loot.
        QTest::newRow("thief with a full bag") << int(S::Thief) << steal_boost << P{S::Thief, S::Freeze, S::Reverse} << P{S::SpeedBoost}
                                               << 3 << 20 << 30 << false << P{S::Thief, S::Freeze, S::Reverse} << P{S::SpeedBoost};
        QTest::newRow("thief, a power it holds") << int(S::Thief) << steal_boost << P{S::Thief, S::SpeedBoost} << P{S::SpeedBoost} << 6
                                                 << 20 << 30 << false << P{S::Thief, S::SpeedBoost} << P{S::SpeedBoost};
        QTest::newRow("thief, an empty bag") << int(S::Thief) << steal_boost << P{S::Thief} << P{} << 2 << 20 << 30 << false << P{S::Thief}
                                             << P{};
    }
    void powers_and_the_shield()
    {
        QFETCH(int, type);
        QFETCH(QJsonObject, more);
        QFETCH(QList<int>, mine);
        QFETCH(QList<int>, theirs);
        QFETCH(int, outcome);
        QFETCH(int, my_cell);
        QFETCH(int, their_cell);
        QFETCH(bool, frozen);
        QFETCH(QList<int>, mine_after);
        QFETCH(QList<int>, theirs_after);
        auto ref = seats(2, {});
        ref->player(0).position = 20;
        ref->player(1).position = 30;
        ref->player(0).bag = mine;
        ref->player(1).bag = theirs;
        // The speed boost is the only power in the rows that acts on its own player; its event
        // then names no victim.
        const bool targeted = type != S::SpeedBoost;
        QCOMPARE(ref->apply(0, power(type, targeted ? QStringLiteral("p1") : QString(), more)), QString());
        QCOMPARE(ref->last_event()->outcome, outcome);
        QCOMPARE(ref->player(0).position, my_cell);
        QCOMPARE(ref->player(1).position, their_cell);
        QCOMPARE(ref->player(1).frozen, frozen);
        QCOMPARE(ref->player(0).bag, mine_after);
        QCOMPARE(ref->player(1).bag, theirs_after);
        const QJsonObject ev = ref->record({})["BoardState"].toObject()["LastPowerEvent"].toObject();
        QCOMPARE(ev["Outcome"].toInt(), outcome);
        QCOMPARE(ev["AttackerPlayerId"].toString(), QStringLiteral("p0"));
        QCOMPARE(ev["VictimPlayerId"].toString(), targeted ? QStringLiteral("p1") : QString());
    }

    void double_dice_adds_two_dice_into_one_move()
    {
        // Unlike ludo, where each die is a move of its own, the two dice are added and one commit
        // plays 2 + 5 = 7.
        auto ref = seats(2, {2, 5});
        ref->player(0).bag = {S::DoubleDice};
        QCOMPARE(ref->apply(0, power(S::DoubleDice)), QString());
        ref->apply(0, ROLL);
        const QJsonObject bs = ref->record({})["BoardState"].toObject();
        QCOMPARE(bs["PendingDiceValues"].toArray(), (QJsonArray{2, 5}));
        QCOMPARE(bs["LastDiceValue"].toInt(), 7);
        ref->apply(0, COMMIT);
        QCOMPARE(ref->player(0).position, 7);
    }

    void a_frozen_seat_loses_its_turn()
    {
        // Three seats are needed: with two, skipping p1 would lead straight back to seat 0, while
        // here the turn visibly goes on to seat 2.
        auto ref = seats(3, {3});
        ref->player(0).bag = {S::Freeze};
        ref->apply(0, power(S::Freeze, QStringLiteral("p1")));
        ref->apply(0, ROLL);
        ref->apply(0, COMMIT);
        ref->next_turn();
        QCOMPARE(ref->current_seat(), 2);
        QVERIFY(!ref->player(1).frozen);
    }

    void a_power_cell_opens_a_draft_of_three()
    {
        // 10 + 3 lands on the power cell at 13. The three zeros for the draft still give three
        // different powers, so a power already drawn is not drawn again.
        auto ref = seats(2, {3}, {}, {0, 0, 0, 0});
        ref->player(0).position = 10;
        ref->set_power_cells({13});
        ref->apply(0, ROLL);
        ref->apply(0, COMMIT);
        QCOMPARE(ref->draft_choices(), (QList<int>{S::SpeedBoost, S::Reverse, S::Freeze}));
        QCOMPARE(ref->turn_end(), TurnEnd::None); // the turn waits for the choice
        // While the draft is open, the choices are the only intents offered, one for each power.
        QCOMPARE(ref->intents().size(), 3);
        QVERIFY(!ref->apply(0, choose(S::Thief)).isEmpty()); // not among the three
        QCOMPARE(ref->apply(0, choose(S::Freeze)), QString());
        QCOMPARE(ref->player(0).bag, (QList<int>{S::Freeze}));
        // The cell is used up by the draft, and only the choice lets the turn end.
        QVERIFY(!ref->power_cells().contains(13));
        QCOMPARE(ref->turn_end(), TurnEnd::Done);
    }

    void a_pity_draft_comes_in_place_of_the_roll()
    {
        SnlRules rules;
        rules.pity_turns = 3;
        auto ref = seats(2, {4}, rules, {5, 0, 0});
        // The counter stands at the limit set in pity_turns, which makes the next roll intent open
        // a draft.
        ref->player(0).turns_since_power = 3;
        QCOMPARE(ref->apply(0, ROLL), QString());
        const QJsonObject bs = ref->record({})["BoardState"].toObject();
        QCOMPARE(bs["PendingDraftPlayerId"].toString(), QStringLiteral("p0"));
        QCOMPARE(bs["PendingDraftChoices"].toArray().size(), 3);
        // The roll intent was accepted but no die was thrown: the seat still owes its roll, and
        // the scripted 4 is left for it.
        QVERIFY(bs["NeedsRoll"].toBool());
        QVERIFY(bs["PendingDiceValues"].toArray().isEmpty());
        QCOMPARE(ref->apply(0, choose(ref->draft_choices().first())), QString());
        // The choice reset the wait for a power, so the same intent now throws the die and doesn't
        // open a second draft.
        QCOMPARE(ref->apply(0, ROLL), QString()); // now the roll itself
        QCOMPARE(ref->record({})["BoardState"].toObject()["PendingDiceValues"].toArray(), (QJsonArray{4}));
    }
};

// Needs no display, as only QCoreApplication is created. The .moc include after it supplies the
// meta-object code for the class defined in this .cpp file.
QTEST_GUILESS_MAIN(SnakesRefereeTest)
#include "test_snakes_referee.moc"
