/*
 * Plays short fixed ludo positions against the referee and compares the beads, bags, turn state
 * and JSON record with values worked out by hand. A scenario builds a two-seat referee on scripted
 * dice, writes beads and bags straight into it, then sends intents through apply(), which returns
 * an empty string when it accepts one and a text when it refuses. A roll has to come before a
 * move, because move_of() picks from the moves that roll opened, and the test itself calls
 * next_turn() once turn_end() reports the end. Seats count from 0 but colours from 1: Yellow is
 * seat 0 and colour 1, Blue seat 1 and colour 2.
 */
#include "core/network/message_type.h"
#include "referee/ludo.h"

#include <QJsonArray>
#include <QTest>

using namespace local_service;
using L = LudoReferee;

// The ludo referee's rules, on scripted dice. Beads are given by their progress along
// their colour's path (-1 the nest, 0 the start cell, 56 the centre); Yellow (seat 0)
// starts at ring cell 26 and Blue (seat 1) at 13.
namespace {

using Beads = QList<int>;

// `rolls` are the die values in order and `picks` answer the referee's other random choices, so a
// scenario can foretell both. The rules come in by value, and changing them here leaves the
// caller's copy alone.
std::unique_ptr<L> two_colours(QList<int> rolls, LudoRules rules = {}, QList<int> picks = {})
{
    // Overrides whatever the caller passed. With no cells laid out, a landing can't bring a power
    // by surprise, and the first scripted pick is still there for the scenario. A test that wants
    // cells adds them later with set_power_cells().
    rules.power_cells = 0;
    Table t{QStringLiteral("ludo-1"), {{QStringLiteral("y"), QStringLiteral("Y"), {}, 1}, {QStringLiteral("b"), QStringLiteral("B"), {}, 1}}};
    return std::make_unique<L>(t, std::make_unique<ScriptedDice>(rolls, picks), rules);
}

// Writes straight into the player's state with no rule applied, so the position has to make sense
// by itself.
void place(L &ref, int seat, const Beads &beads)
{
    // value() falls back to the nest for beads the row leaves out: {0, 3} becomes 0, 3, -1, -1,
    // and an empty list puts the whole side in the nest.
    for (int i = 0; i < 4; ++i)
        ref.player(seat).tokens[i] = beads.value(i, L::NEST);
}

// Returns all four beads, so an expected list has to spell out the nest beads as -1 too; the short
// form that place() accepts would not compare equal.
Beads beads(const L &ref, int seat)
{
    const auto &t = ref.player(seat).tokens;
    return Beads(std::begin(t), std::end(t));
}

// MoveType 0 is the roll, which travels in the same message type as a bead's move. The colour goes
// with the seat, so Blue's turn uses roll(2).
Intent roll(int color = 1)
{
    return Intent{MessageType::LUDO_GAME_MOVE, QJsonObject{{"Move", QJsonObject{{"MoveType", 0}, {"PlayerColor", color}}}}};
}

// Takes the bead's first legal move and sends it back in the referee's own JSON. With two dice
// pending a bead may have two moves, and the order of legal_moves() decides which is played. A
// bead that can't move ends the whole test run through qFatal, so call this only after a roll that
// lets it move.
Intent move_of(const L &ref, int token)
{
    for (const L::Move &m : ref.legal_moves())
        if (m.token == token)
            return Intent{MessageType::LUDO_GAME_MOVE, QJsonObject{{"Move", m.to_json()}}};
    qFatal("bead %d has no move", token);
}

// Each legal move as "bead:type:from>to" in track indices.
QStringList offered(const L &ref)
{
    // track_of() turns progress along a colour's path into the shared track numbering. Yellow's 0
    // is 26, 3 is 29, and 48 wraps round to 26 + 48 - 52 = 22; the nest stays -1 and Yellow's
    // centre, progress 56, is 72. The strings keep the order of legal_moves(), so the expected
    // lists depend on that order.
    QStringList out;
    for (const L::Move &m : ref.legal_moves())
        out << QStringLiteral("%1:%2:%3>%4").arg(m.token).arg(m.type).arg(L::track_of(m.color, m.from)).arg(L::track_of(m.color, m.to));
    return out;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test of its own: it
// fills the table for the slot of the same name without the suffix, which then runs once per row.
// Tests build their own referees, so no state passes from one to the next.
class LudoRefereeTest : public QObject
{
    Q_OBJECT
private slots:
    // `end` is the turn state after the last move: None means the same seat rolls again, Done that
    // the turn can pass on. A capture shows as a Blue bead that was placed on the ring and is
    // expected back at -1.
    void turn_flow_data()
    {
        QTest::addColumn<QList<int>>("rolls");
        QTest::addColumn<Beads>("yellow");
        QTest::addColumn<Beads>("blue");
        QTest::addColumn<TurnEnd>("end");
        QTest::addColumn<int>("sixes");
        QTest::addColumn<Beads>("blue_after");
        QTest::newRow("a plain roll ends the turn") << QList<int>{3} << Beads{0} << Beads{} << TurnEnd::Done << 0 << Beads{-1, -1, -1, -1};
        QTest::newRow("a six rolls again") << QList<int>{6} << Beads{0} << Beads{} << TurnEnd::None << 1 << Beads{-1, -1, -1, -1};
        // The third six still gives bead 0 its move, from 12 to 18, since the loop plays one after
        // each roll; what it doesn't give is a fourth roll. The count stays at 2 because the six
        // that ends the turn is not added.
        QTest::newRow("a third six passes the turn") << QList<int>{6, 6, 6} << Beads{0} << Beads{} << TurnEnd::Done << 2
                                                     << Beads{-1, -1, -1, -1};
        // Yellow 0 + 3 is ring cell 29, where Blue stands at 16.
        QTest::newRow("a capture rolls again") << QList<int>{3} << Beads{0} << Beads{16} << TurnEnd::None << 0
                                               << Beads{-1, -1, -1, -1};
        // Yellow 5 + 3 is ring cell 34, a safe cell, where Blue stands at 21.
        QTest::newRow("a safe cell keeps both") << QList<int>{3} << Beads{5} << Beads{21} << TurnEnd::Done << 0
                                                << Beads{21, -1, -1, -1};
    }
    void turn_flow()
    {
        QFETCH(QList<int>, rolls);
        QFETCH(Beads, yellow);
        QFETCH(Beads, blue);
        QFETCH(TurnEnd, end);
        QFETCH(int, sixes);
        QFETCH(Beads, blue_after);
        auto ref = two_colours(rolls);
        place(*ref, 0, yellow);
        place(*ref, 1, blue);
        // A round starts with a roll, so a row with several dice works only if each earlier move
        // earns another roll, as the sixes do.
        for (int i = 0; i < rolls.size(); ++i) {
            QCOMPARE(ref->apply(0, roll()), QString());
            QCOMPARE(ref->apply(0, move_of(*ref, 0)), QString());
            QVERIFY(ref->problems().isEmpty());
        }
        QCOMPARE(ref->turn_end(), end);
        QCOMPARE(ref->needs_roll(), end == TurnEnd::None);
        QCOMPARE(ref->consecutive_sixes(), sixes);
        QCOMPARE(beads(*ref, 1), blue_after);
        // The turn is handed on only once it is over. Blue isn't frozen here, so seat 1 follows
        // seat 0.
        if (end == TurnEnd::Done) {
            ref->next_turn();
            QCOMPARE(ref->current_seat(), 1);
        }
    }

    // Rule 0 lets any number enter a bead when nothing else can move, rule 1 asks for a six. In
    // the expected strings type 1 is an entry, 2 a step along the ring, 3 a step into the home
    // path and 5 the arrival in the centre.
    void entering_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<Beads>("yellow");
        QTest::addColumn<int>("die");
        QTest::addColumn<QStringList>("expected");
        const QStringList all_enter{"0:1:-1>26", "1:1:-1>26", "2:1:-1>26", "3:1:-1>26"};
        QTest::newRow("free start: any number when nothing else moves") << 0 << Beads{} << 3 << all_enter;
        QTest::newRow("free start: a bead that moves keeps the others in") << 0 << Beads{0} << 3 << QStringList{"0:2:26>29"};
        // An entering bead lands on the start cell, 26, and bead 0 stands there. That leaves only
        // its own step to 32.
        QTest::newRow("a six enters, but not onto an own bead") << 0 << Beads{0} << 6 << QStringList{"0:2:26>32"};
        QTest::newRow("six only: a three enters nothing") << 1 << Beads{} << 3 << QStringList{};
        QTest::newRow("six only: a six enters") << 1 << Beads{} << 6 << all_enter;
        // Bead 0 would land on 3, where bead 1 stands, so it has no move. Bead 1 goes from 3 to 6,
        // track 29 to 32, and since something on the board can move, the free start keeps the nest
        // beads in.
        QTest::newRow("own beads never share a cell") << 0 << Beads{0, 3} << 3 << QStringList{"1:2:29>32"};
        // 53 is the third home-path cell (track 54): the centre takes a 3 and nothing more.
        QTest::newRow("the centre by the exact number") << 0 << Beads{53} << 3 << QStringList{"0:5:54>72"};
        // 53 + 4 = 57 overshoots the centre at 56. The row needs the six-only rule: under the free
        // start a bead that can't move would let the nest beads enter on the 4, and the list would
        // not be empty.
        QTest::newRow("no move past the centre") << 1 << Beads{53} << 4 << QStringList{};
        // 48 + 5 = 53 lies beyond the ring, so the target is track 54 and can't be had by adding 5
        // to ring cell 22.
        QTest::newRow("into the home path") << 0 << Beads{48} << 5 << QStringList{"0:3:22>54"};
    }
    void entering()
    {
        QFETCH(int, rule);
        QFETCH(Beads, yellow);
        QFETCH(int, die);
        QFETCH(QStringList, expected);
        LudoRules rules;
        rules.entry_rule = rule;
        auto ref = two_colours({die}, rules);
        place(*ref, 0, yellow);
        QCOMPARE(ref->apply(0, roll()), QString());
        QCOMPARE(offered(*ref), expected);
        // With no legal move the roll itself closes the turn as Blocked, and no move has to be
        // sent. Otherwise the turn stays open for the choice.
        QCOMPARE(ref->turn_end(), expected.isEmpty() ? TurnEnd::Blocked : TurnEnd::None);
    }

    void one_bead_starts_on_the_board()
    {
        LudoRules rules;
        rules.entry_rule = L::OneBeadStart;
        // The bead is put out while the referee is built, so no die is scripted. place() must not
        // be called here, as it would overwrite the very beads being checked.
        auto ref = two_colours({}, rules);
        QCOMPARE(beads(*ref, 0), (Beads{0, -1, -1, -1}));
        QCOMPARE(beads(*ref, 1), (Beads{0, -1, -1, -1}));
        QCOMPARE(ref->record({})["EntryRule"].toInt(), 2);
    }

    void the_beads_to_win_end_the_game()
    {
        LudoRules rules;
        rules.beads_to_win = 2;
        auto ref = two_colours({1}, rules);
        // One bead is home already and the other needs exactly 1: 55 + 1 = 56 makes two, enough to
        // win with the other two still in the nest.
        place(*ref, 0, {56, 55});
        ref->apply(0, roll());
        QCOMPARE(ref->apply(0, move_of(*ref, 1)), QString());
        // The winner is given as a seat, so 0 is Yellow and not "nobody".
        QCOMPARE(ref->winner(), 0);
        const QJsonObject yellow = ref->record({})["BoardState"].toObject()["YellowPlayer"].toObject();
        QVERIFY(yellow["HasWon"].toBool());
        QCOMPARE(yellow["TokensInHome"].toInt(), 2);
        QVERIFY(ref->intents().isEmpty());
    }

    // Outcome 0 is success and 1 a block by the victim's shield; both use up the power, and a
    // block uses up the shield too. The other outcomes leave beads and bags as they were: 2 is an
    // empty bag to steal from, 4 an own bead in the way, 5 a bead off the ring and 6 a power
    // already held.
    void powers_data()
    {
        QTest::addColumn<Beads>("yellow");
        QTest::addColumn<Beads>("blue");
        QTest::addColumn<QList<int>>("ybag");
        QTest::addColumn<QList<int>>("bbag");
        QTest::addColumn<QJsonObject>("activation");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<Beads>("yellow_after");
        QTest::addColumn<Beads>("blue_after");
        QTest::addColumn<QList<int>>("ybag_after");
        QTest::addColumn<QList<int>>("bbag_after");
        // `more` is a copy, so the common keys are added without touching the caller's object.
        // Yellow, colour 1, is the attacker in all rows.
        const auto act = [](int power, QJsonObject more = {}) {
            more.insert("ActivatingColor", 1);
            more.insert("PowerType", power);
            return more;
        };
        const QJsonObject swap{{"TargetTokenIndex", 0}, {"TargetPlayerColor", 2}, {"TargetOpponentTokenIndex", 0}};
        const QJsonObject at_blue{{"TargetPlayerColor", 2}, {"TargetOpponentTokenIndex", 0}};
        // The slot is the position in the victim's bag, counted from 0, and has to agree with the
        // type: Freeze sits in slot 0 when alone but in slot 1 behind a shield.
        const auto steal = [](int type, int slot) {
            return QJsonObject{{"TargetPlayerColor", 2}, {"TargetPowerType", type}, {"TargetVictimSlotIndex", slot}};
        };
        using P = QList<int>;
        // The first free ring cell from 0 is cell 0, 26 along Yellow's path.
        QTest::newRow("tornado") << Beads{0} << Beads{} << P{L::Tornado} << P{} << act(L::Tornado, {{"TargetTokenIndex", 0}})
                                 << 0 << Beads{26, -1, -1, -1} << Beads{-1, -1, -1, -1} << P{} << P{};
        // 53 is the third home-path cell, so 52 is the second. The tornado can't take a bead from
        // there, and the power stays in the bag.
        QTest::newRow("tornado on a bead off the ring") << Beads{52} << Beads{} << P{L::Tornado} << P{}
                                                        << act(L::Tornado, {{"TargetTokenIndex", 0}}) << 5
                                                        << Beads{52, -1, -1, -1} << Beads{-1, -1, -1, -1} << P{L::Tornado} << P{};
        // Yellow 0 is cell 26, Blue 5 cell 18: each takes the other's cell.
        QTest::newRow("swap") << Beads{0} << Beads{5} << P{L::Swap} << P{} << act(L::Swap, swap) << 0
                              << Beads{44, -1, -1, -1} << Beads{13, -1, -1, -1} << P{} << P{};
        QTest::newRow("swap against a shield") << Beads{0} << Beads{5} << P{L::Swap} << P{L::Shield} << act(L::Swap, swap) << 1
                                               << Beads{0, -1, -1, -1} << Beads{5, -1, -1, -1} << P{} << P{};
        QTest::newRow("thief") << Beads{} << Beads{} << P{L::Thief} << P{L::Freeze} << act(L::Thief, steal(L::Freeze, 0)) << 0
                               << Beads{-1, -1, -1, -1} << Beads{-1, -1, -1, -1} << P{L::Freeze} << P{};
        QTest::newRow("thief, a power it holds") << Beads{} << Beads{} << P{L::Thief, L::Freeze} << P{L::Freeze}
                                                 << act(L::Thief, steal(L::Freeze, 0)) << 6 << Beads{-1, -1, -1, -1}
                                                 << Beads{-1, -1, -1, -1} << P{L::Thief, L::Freeze} << P{L::Freeze};
        QTest::newRow("thief, an empty bag") << Beads{} << Beads{} << P{L::Thief} << P{} << act(L::Thief, steal(L::Freeze, 0)) << 2
                                             << Beads{-1, -1, -1, -1} << Beads{-1, -1, -1, -1} << P{L::Thief} << P{};
        // The theft is aimed at the Freeze in slot 1, yet the shield in slot 0 is what Blue loses;
        // the Freeze stays.
        QTest::newRow("thief against a shield") << Beads{} << Beads{} << P{L::Thief} << P{L::Shield, L::Freeze}
                                                << act(L::Thief, steal(L::Freeze, 1)) << 1 << Beads{-1, -1, -1, -1}
                                                << Beads{-1, -1, -1, -1} << P{} << P{L::Freeze};
        // Reverse takes six cells off the target: 10 - 6 = 4.
        QTest::newRow("reverse") << Beads{} << Beads{10} << P{L::Reverse} << P{} << act(L::Reverse, at_blue) << 0
                                 << Beads{-1, -1, -1, -1} << Beads{4, -1, -1, -1} << P{} << P{};
        // 3 - 6 would be -3. The bead is held at 0, its start cell, and does not fall back to the
        // nest at -1.
        QTest::newRow("reverse stops at the start cell") << Beads{} << Beads{3} << P{L::Reverse} << P{} << act(L::Reverse, at_blue)
                                                         << 0 << Beads{-1, -1, -1, -1} << Beads{0, -1, -1, -1} << P{} << P{};
        QTest::newRow("reverse against a shield") << Beads{} << Beads{10} << P{L::Reverse} << P{L::Shield}
                                                  << act(L::Reverse, at_blue) << 1 << Beads{-1, -1, -1, -1}
                                                  << Beads{10, -1, -1, -1} << P{} << P{};
        // The boost is a step of six cells made without the dice: 10 + 6 = 16.
        QTest::newRow("speed boost") << Beads{10} << Beads{} << P{L::SpeedBoost} << P{}
                                     << act(L::SpeedBoost, {{"TargetTokenIndex", 0}}) << 0 << Beads{16, -1, -1, -1}
                                     << Beads{-1, -1, -1, -1} << P{} << P{};
        // Yellow 10 + 6 is cell 42, where Blue stands at 29.
        QTest::newRow("speed boost captures") << Beads{10} << Beads{29} << P{L::SpeedBoost} << P{}
                                              << act(L::SpeedBoost, {{"TargetTokenIndex", 0}}) << 0 << Beads{16, -1, -1, -1}
                                              << Beads{-1, -1, -1, -1} << P{} << P{};
        QTest::newRow("speed boost onto an own bead") << Beads{10, 16} << Beads{} << P{L::SpeedBoost} << P{}
                                                      << act(L::SpeedBoost, {{"TargetTokenIndex", 0}}) << 4
                                                      << Beads{10, 16, -1, -1} << Beads{-1, -1, -1, -1} << P{L::SpeedBoost} << P{};
        QTest::newRow("freeze against a shield") << Beads{} << Beads{} << P{L::Freeze} << P{L::Shield}
                                                 << act(L::Freeze, {{"TargetPlayerColor", 2}}) << 1 << Beads{-1, -1, -1, -1}
                                                 << Beads{-1, -1, -1, -1} << P{} << P{};
    }
    void powers()
    {
        QFETCH(Beads, yellow);
        QFETCH(Beads, blue);
        QFETCH(QList<int>, ybag);
        QFETCH(QList<int>, bbag);
        QFETCH(QJsonObject, activation);
        QFETCH(int, outcome);
        QFETCH(Beads, yellow_after);
        QFETCH(Beads, blue_after);
        QFETCH(QList<int>, ybag_after);
        QFETCH(QList<int>, bbag_after);
        auto ref = two_colours({}, {}, {0});
        place(*ref, 0, yellow);
        place(*ref, 1, blue);
        ref->player(0).bag = ybag;
        ref->player(1).bag = bbag;
        // A power that fails, such as a theft from an empty bag, is still an accepted intent: the
        // text is empty and the event carries the outcome. Activations refused outright are
        // covered by refused_activations().
        QCOMPARE(ref->apply(0, Intent{MessageType::LUDO_POWER_ACTIVATE, QJsonObject{{"Activation", activation}}}), QString());
        QVERIFY(ref->last_event());
        QCOMPARE(ref->last_event()->outcome, outcome);
        // This is Yellow's colour number, not its seat.
        QCOMPARE(ref->last_event()->attacker, 1);
        QCOMPARE(beads(*ref, 0), yellow_after);
        QCOMPARE(beads(*ref, 1), blue_after);
        QCOMPARE(ref->player(0).bag, ybag_after);
        QCOMPARE(ref->player(1).bag, bbag_after);
        QVERIFY(ref->problems().isEmpty());
        // The offered activations are those that work.
        const bool works = outcome == 0 || outcome == 1;
        // The first referee has already spent the power or moved beads, so the offers are read
        // from a second one set up in the same position.
        auto fresh = two_colours({}, {}, {0});
        place(*fresh, 0, yellow);
        place(*fresh, 1, blue);
        fresh->player(0).bag = ybag;
        fresh->player(1).bag = bbag;
        bool offered = false;
        // The whole object has to match, so a row must write its activation with the same keys and
        // values the referee offers. An intent without an Activation, such as a roll, reads as an
        // empty object and doesn't match. The local `offered` hides the helper function of that
        // name.
        for (const Intent &i : fresh->intents())
            offered = offered || i.data["Activation"].toObject() == activation;
        QCOMPARE(offered, works);
    }

    void a_freeze_costs_the_next_turn()
    {
        auto ref = two_colours({3, 4});
        ref->player(0).bag = {L::Freeze};
        ref->apply(0, Intent{MessageType::LUDO_POWER_ACTIVATE,
                             QJsonObject{{"Activation", QJsonObject{{"ActivatingColor", 1}, {"PowerType", L::Freeze}, {"TargetPlayerColor", 2}}}}});
        QVERIFY(ref->player(1).frozen);
        // Using the Freeze took neither the roll nor the turn from Yellow, who goes on as usual.
        ref->apply(0, roll());
        ref->apply(0, move_of(*ref, 0)); // under the free start, a 3 enters a bead when nothing else moves
        QCOMPARE(ref->turn_end(), TurnEnd::Done);
        ref->next_turn();
        // Blue's turn is spent: Yellow goes again, and the event tells it.
        QCOMPARE(ref->current_seat(), 0);
        // Passing over Blue clears the flag, so one freeze costs one turn. The event for the skip
        // has attacker 0, which is no colour and tells it apart from the activation, where the
        // attacker is 1.
        QVERIFY(!ref->player(1).frozen);
        QCOMPARE(ref->last_event()->attacker, 0);
        QCOMPARE(ref->last_event()->victim, 2);
        QCOMPARE(ref->last_event()->power, int(L::Freeze));
    }

    void double_dice_throws_two_and_moves_with_each()
    {
        auto ref = two_colours({2, 5});
        // Bead 0 can reach 12 or 15 and bead 1 can reach 22 or 25, so both can move whichever die
        // goes first. With no six and no Blue bead to capture, nothing earns another roll and the
        // second move ends the turn.
        place(*ref, 0, {10, 20});
        ref->player(0).bag = {L::DoubleDice};
        QCOMPARE(ref->apply(0, Intent{MessageType::LUDO_POWER_ACTIVATE,
                                      QJsonObject{{"Activation", QJsonObject{{"ActivatingColor", 1}, {"PowerType", L::DoubleDice}}}}}),
                 QString());
        ref->apply(0, roll());
        QCOMPARE(ref->pending_dice(), (QList<int>{2, 5}));
        QJsonObject bs = ref->record({})["BoardState"].toObject();
        QVERIFY(bs["DoubleDiceActive"].toBool());
        ref->apply(0, move_of(*ref, 0)); // the first bead's first offered move
        QCOMPARE(ref->pending_dice().size(), 1);
        QCOMPARE(ref->turn_end(), TurnEnd::None);
        // The earlier object is a snapshot, so the record has to be fetched again to see the used
        // die.
        bs = ref->record({})["BoardState"].toObject();
        QVERIFY(bs["TurnDiceConsumed"].toBool());
        ref->apply(0, move_of(*ref, 1));
        QCOMPARE(ref->turn_end(), TurnEnd::Done);
        // After the roll, double dice is refused.
        auto late = two_colours({2});
        // A 2 can enter a bead under the free start, so the turn is still open after the roll. The
        // refusal therefore comes from the roll having been made, not from the turn being over.
        late->player(0).bag = {L::DoubleDice};
        late->apply(0, roll());
        QVERIFY(!late->apply(0, Intent{MessageType::LUDO_POWER_ACTIVATE,
                                       QJsonObject{{"Activation", QJsonObject{{"ActivatingColor", 1}, {"PowerType", L::DoubleDice}}}}})
                     .isEmpty());
    }

    void refused_activations_data()
    {
        QTest::addColumn<int>("seat");
        QTest::addColumn<QJsonObject>("activation");
        // Blue holds a Freeze and names its own colour here, so the turn is the only thing against
        // it.
        QTest::newRow("out of turn") << 1 << QJsonObject{{"ActivatingColor", 2}, {"PowerType", L::Freeze}, {"TargetPlayerColor", 1}};
        QTest::newRow("another colour") << 0 << QJsonObject{{"ActivatingColor", 2}, {"PowerType", L::Freeze}, {"TargetPlayerColor", 1}};
        QTest::newRow("a power not held") << 0 << QJsonObject{{"ActivatingColor", 1}, {"PowerType", L::Swap}};
        // The shield is in Yellow's bag, so it is refused because it can't be activated by hand,
        // not because it is missing.
        QTest::newRow("the shield") << 0 << QJsonObject{{"ActivatingColor", 1}, {"PowerType", L::Shield}};
        QTest::newRow("no such power") << 0 << QJsonObject{{"ActivatingColor", 1}, {"PowerType", 9}};
    }
    void refused_activations()
    {
        QFETCH(int, seat);
        QFETCH(QJsonObject, activation);
        auto ref = two_colours({});
        ref->player(0).bag = {L::Freeze, L::Shield, L::Reverse};
        ref->player(1).bag = {L::Freeze};
        // An event the last state told stays until something is done.
        ref->apply(0, Intent{MessageType::LUDO_POWER_ACTIVATE,
                             QJsonObject{{"Activation", QJsonObject{{"ActivatingColor", 1}, {"PowerType", L::Reverse}, {"TargetPlayerColor", 2}}}}});
        QVERIFY(ref->last_event());
        // Taken after the reverse, so its event is part of what must survive. A refusal that
        // cleared the event or spent a power would show in the comparison.
        const QJsonObject before = ref->record({});
        QVERIFY(!ref->apply(seat, Intent{MessageType::LUDO_POWER_ACTIVATE, QJsonObject{{"Activation", activation}}}).isEmpty());
        QCOMPARE(ref->record({}), before);
    }

    void powers_come_from_cells_and_from_pity()
    {
        LudoRules rules;
        rules.pity_turns = 2;
        auto ref = two_colours({3, 3}, rules, {4, 6, 0});
        place(*ref, 0, {0});
        // two_colours() switched the cells off, so 29 is the only one on the board, and Yellow's 0
        // + 3 lands on it.
        ref->set_power_cells({29});
        ref->apply(0, roll());
        ref->apply(0, move_of(*ref, 0)); // onto cell 29
        QCOMPARE(ref->player(0).bag, (QList<int>{5})); // pick 4 is the fifth power, DoubleDice
        QVERIFY(!ref->power_cells().contains(29));
        QCOMPARE(ref->power_cells().size(), 1); // another cell is laid out
        // Blue went two turns without a power: its roll brings one.
        ref->next_turn();
        ref->player(1).turns_since_power = 2;
        // The counter has reached pity_turns, so the power arrives with the roll itself and the
        // count starts again from 0.
        ref->apply(1, roll(2));
        QCOMPARE(ref->player(1).bag.size(), 1);
        QCOMPARE(ref->player(1).turns_since_power, 0);
    }

    void the_record_carries_every_colour_in_play()
    {
        auto ref = two_colours({4});
        place(*ref, 0, {0});
        ref->apply(0, roll());
        const QJsonObject rec = ref->record(QJsonObject{{"TurnDurationMs", 20000}});
        const QJsonObject bs = rec["BoardState"].toObject();
        // A colour without a seat is left out of the board, not written as an empty player.
        QVERIFY(bs.contains("YellowPlayer") && bs.contains("BluePlayer") && !bs.contains("RedPlayer"));
        QCOMPARE(bs["CurrentTurnColor"].toInt(), 1);
        QCOMPARE(bs["NeedsRoll"].toBool(), false);
        QCOMPARE(bs["PendingDiceValues"].toArray(), (QJsonArray{4}));
        // The keys are bead numbers as strings. Bead 0 goes from ring cell 26 to 30; the nest
        // beads have no entry because under the free start a bead that can move keeps them in.
        const QJsonArray moves = rec["AvailableMovesByToken"].toObject()["0"].toArray();
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves[0].toObject()["ToTrackIndex"].toInt(), 30);
        QCOMPARE(rec["Player1"].toObject()["PlayerId"].toString(), QStringLiteral("y"));
        QCOMPARE(rec["Timing"].toObject()["TurnDurationMs"].toInt(), 20000);
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include that follows is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(LudoRefereeTest)
#include "test_ludo_referee.moc"
