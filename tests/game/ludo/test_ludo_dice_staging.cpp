/*
 * Checks three static parts of the controller's drawing logic without a window: which staging
 * calls a change of state makes for the thrown dice, what the flat dice shows, and how tokens on
 * one cell are stacked and ordered. States are written as JSON text, parsed, and handed to static
 * controller functions, so no controller is built and no case depends on another. The dice calls
 * come back as a list, which is flattened to one string so that names, arguments and order are
 * compared together.
 */
#include "game/ludo/ludo_game_controller.h"

#include <QJsonDocument>
#include <QTest>

using namespace LudoGameState;
using Ctrl = LudoGameController;

namespace {

// The word "null" stands for having no previous state. Other text ends in .object(), so text that
// is not a JSON object becomes an empty object instead of failing here.
QJsonValue parse(const QString &json)
{
    if (json == "null")
        return QJsonValue(QJsonValue::Null);
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// "name(a,b,[c,d])" per call, joined by "; ".
QString text(const QList<Ctrl::DiceCall> &calls)
{
    QStringList out;
    for (const Ctrl::DiceCall &c : calls) {
        QStringList args;
        for (const QVariant &a : c.args) {
            // A list argument is printed in brackets, so one list of two values, as in
            // (1,[3,5],true), can't be mistaken for two separate arguments.
            if (a.typeId() == QMetaType::QVariantList) {
                QStringList vs;
                for (const QVariant &v : a.toList())
                    vs << v.toString();
                args << "[" + vs.join(',') + "]";
            } else {
                args << a.toString();
            }
        }
        out << c.name + "(" + args.join(',') + ")";
    }
    return out.join("; ");
}

} // namespace

// The dice of each state: the thrown dice's staging calls, the flat dice's face, and the
// stacking of tokens that share a cell.
class TestLudoDiceStaging : public QObject
{
    Q_OBJECT
private slots:
    void physical_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("reveal");
        QTest::addColumn<QString>("calls");
        // With a null previous state and a roll due, the dice are still set up. The last row has
        // no previous state either but is in mid-turn, and there no call is made.
        QTest::newRow("first state, roll due") << "null" << R"({"CurrentTurnColor":2})" << false
                                               << "ludo_release_dice(); ludo_set_dice_count(1)";
        QTest::newRow("bot's turn starts") << R"({"CurrentTurnColor":1,"NeedsRoll":false})"
                                           << R"({"CurrentTurnColor":2,"NeedsRoll":true})" << false
                                           << "ludo_release_dice(); ludo_expect_roll(2,1)";
        // The second argument is the number of dice expected: 2 here because DoubleDiceActive is
        // set, 1 in the row before.
        QTest::newRow("bot's turn under double dice") << R"({"CurrentTurnColor":1})"
                                                      << R"({"CurrentTurnColor":3,"DoubleDiceActive":true})" << false
                                                      << "ludo_release_dice(); ludo_expect_roll(3,2)";
        QTest::newRow("own roll due") << R"({"CurrentTurnColor":2})" << R"({"CurrentTurnColor":1,"NeedsRoll":true})"
                                      << false << "ludo_release_dice(); ludo_set_dice_count(1)";
        QTest::newRow("bot's fresh roll") << R"({"CurrentTurnColor":2,"NeedsRoll":true})"
                                          << R"({"CurrentTurnColor":2,"NeedsRoll":false,"CurrentDiceValue":5})" << false
                                          << "ludo_land_roll(2,[5],false)";
        QTest::newRow("local reveal") << R"({"CurrentTurnColor":1,"NeedsRoll":true})"
                                      << R"({"CurrentTurnColor":1,"NeedsRoll":false,"PendingDiceValues":[3,5]})" << true
                                      << "ludo_land_roll(1,[3,5],true)";
        // The argument is the position of the spent die in the previous list, not its value. Going
        // from [3,5] to [5] uses up the 3 at position 0; the next row uses up the 5 at position 1.
        QTest::newRow("[3,5] then [5]") << R"({"CurrentTurnColor":1,"NeedsRoll":false,"PendingDiceValues":[3,5]})"
                                        << R"({"CurrentTurnColor":1,"NeedsRoll":false,"TurnDiceConsumed":true,"PendingDiceValues":[5]})"
                                        << false << "ludo_mark_die_spent(0)";
        QTest::newRow("[3,5] then [3]") << R"({"CurrentTurnColor":1,"NeedsRoll":false,"PendingDiceValues":[3,5]})"
                                        << R"({"CurrentTurnColor":1,"NeedsRoll":false,"TurnDiceConsumed":true,"PendingDiceValues":[3]})"
                                        << false << "ludo_mark_die_spent(1)";
        // Once the last pending value is gone the dice are released, and no single die is marked
        // as spent.
        QTest::newRow("[3,5] then []") << R"({"CurrentTurnColor":1,"NeedsRoll":false,"PendingDiceValues":[3,5]})"
                                       << R"({"CurrentTurnColor":1,"NeedsRoll":false,"TurnDiceConsumed":true,"PendingDiceValues":[]})"
                                       << false << "ludo_release_dice()";
        // Two equal states must make no calls, which shows as an empty string.
        QTest::newRow("nothing consumed") << R"({"CurrentTurnColor":1,"NeedsRoll":false,"CurrentDiceValue":4})"
                                          << R"({"CurrentTurnColor":1,"NeedsRoll":false,"CurrentDiceValue":4})" << false << "";
        QTest::newRow("first state mid-turn") << "null" << R"({"CurrentTurnColor":1,"NeedsRoll":false,"TurnDiceConsumed":true,"PendingDiceValues":[4]})"
                                              << false << "";
    }
    void physical()
    {
        QFETCH(QString, previous);
        QFETCH(QString, current);
        QFETCH(bool, reveal);
        QFETCH(QString, calls);
        // Yellow, colour 1, is passed as the local colour. That is why turns of colours 2 and 3
        // expect a roll while a turn of colour 1 sets the dice count.
        QCOMPARE(text(Ctrl::_physical_dice_calls(parse(previous), parse(current).toObject(), Yellow, reveal)), calls);
    }

    void flat_data()
    {
        QTest::addColumn<QString>("bs");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("frame");
        // When both are present, the pending values win over CurrentDiceValue: both dice are
        // shown, not the single 3.
        QTest::newRow("pending") << R"({"PendingDiceValues":[3,5],"CurrentDiceValue":3,"CurrentTurnColor":2})"
                                 << "show_values" << QVariantList{3, 5} << 2;
        QTest::newRow("face") << R"({"CurrentDiceValue":6,"CurrentTurnColor":1})" << "show_face" << QVariantList{6} << 1;
        // A value of 9 is limited to the highest face, 6. With no turn colour in the state the
        // frame colour is 0.
        QTest::newRow("face out of range") << R"({"CurrentDiceValue":9})" << "show_face" << QVariantList{6} << 0;
        // A turn colour of 7 gives frame 0 too, and without a dice value the list is empty.
        QTest::newRow("nothing") << R"({"CurrentTurnColor":7})" << "show_values" << QVariantList{} << 0;
    }
    void flat()
    {
        QFETCH(QString, bs);
        QFETCH(QString, call);
        QFETCH(QVariantList, values);
        QFETCH(int, frame);
        const Ctrl::FlatDice d = Ctrl::_flat_dice_display(parse(bs).toObject());
        QCOMPARE(d.call, call);
        QCOMPARE(d.values, values);
        QCOMPARE(d.frame_color, frame);
    }

    void stacks()
    {
        // Two on one cell (one a fraction off), one alone, three on another.
        const QList<QPair<Ctrl::TokenRef, QPointF>> targets{
            {{Yellow, 0}, {100, 100}}, {{Yellow, 1}, {300, 40}},   {{Blue, 0}, {100.2, 99.8}},
            {{Red, 2}, {50, 50}},     {{Green, 0}, {50, 50}},     {{Green, 3}, {50, 50}}};
        const QList<Ctrl::StackSlot> s = Ctrl::_stack_slots(targets);
        QCOMPARE(s.size(), 6);
        // Each pair is the token's place in its stack and the stack's size, in input order. Yellow
        // 0 and Blue 0 are 0.2 apart on both axes and still count as one cell, so they get {0,2}
        // and {1,2}, although Yellow 1 stands between them in the list.
        const QList<QPair<int, int>> want{{0, 2}, {0, 1}, {1, 2}, {0, 3}, {1, 3}, {2, 3}};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(s[i].token, targets[i].first);
            QCOMPARE(s[i].slot, want[i].first);
            QCOMPARE(s[i].count, want[i].second);
        }
    }

    // The result holds input positions, not points. Here y 100 is position 1, the tie at y 150
    // puts x 5 (position 3) before x 30 (position 2), and y 200 is position 0.
    void foot_order()
    {
        // Lower on screen is drawn later (on top); ties go left to right.
        QCOMPARE(Ctrl::_foot_order({{10, 200}, {10, 100}, {30, 150}, {5, 150}}), (QList<int>{1, 3, 2, 0}));
    }
};

// Runs on a core application without a GUI, which is enough because the cases call only static
// functions.
QTEST_GUILESS_MAIN(TestLudoDiceStaging)
#include "test_ludo_dice_staging.moc"
