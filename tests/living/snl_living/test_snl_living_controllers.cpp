#include "core/clock.h"
#include "living/living_shell.h"
#include "living/snakes_and_ladders/snl_game_living_controller.h"
#include "living/snakes_and_ladders/snl_living.h"
#include "living/snakes_and_ladders/snl_match_living_controller.h"
#include "match/dice_throw/dice_throw.h"
#include "support/snl_table.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_SnakesPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_DiceThrowPlugin)

// The living controllers' dice queue against a real living board and the real thrown dice,
// on stepped time, four opponents and no service: the states are applied as the match
// hands them over. A rattle starts only once the board shows the state that asks for the
// roll, a throw only once the board has shown the state before it, a waiting rattle gives
// way to any newer dice action, and a throw the board has gone past is never made.
namespace {
constexpr double FRAME = 1.0 / 60;
const QStringList IDS{"b", "y", "r", "g"};

const char *SCENE = R"(
import QtQuick
import Torva.Match.DiceThrow
import Torva.Living.Snakes
SnlMatchLivingBase {
    id: root
    width: 720; height: 1280
    board: board
    game: game
    dice: dice
    SnlLivingBoard { id: board; anchors.fill: parent }
    SnlGameLivingControllerBase { id: game; match: root }
    DiceThrow { id: dice; anchors.fill: parent }
}
)";

// Four players on the given cells; the player at `turn` must roll.
QJsonObject asks_roll(const QList<int> &cells, int turn)
{
    QJsonObject s = SnlTable::make_state(IDS, {0, 1, 2, 3}, turn);
    QJsonObject bs = s.value("BoardState").toObject();
    bs.insert("PowerCells", QJsonArray());
    QJsonArray players = bs.value("Players").toArray();
    for (int i = 0; i < 4; ++i) {
        QJsonObject e = players[i].toObject();
        e.insert("Position", cells[i]);
        players[i] = e;
    }
    bs.insert("Players", players);
    s.insert("BoardState", bs);
    return s;
}

// The player at `turn` has rolled `value` and not moved yet.
QJsonObject rolled(const QList<int> &cells, int turn, int value)
{
    QJsonObject s = asks_roll(cells, turn);
    QJsonObject bs = s.value("BoardState").toObject();
    bs.insert("NeedsRoll", false);
    bs.insert("AwaitingCommit", true);
    bs.insert("PendingDiceValues", QJsonArray{value});
    bs.insert("LastDiceValue", value);
    s.insert("BoardState", bs);
    return s;
}

// The player at `turn` has moved by `value`; the next one must roll.
QJsonObject moved(QList<int> cells, int turn, int value)
{
    const int from = cells[turn];
    cells[turn] = from + value;
    QJsonObject s = asks_roll(cells, (turn + 1) % 4);
    QJsonObject bs = s.value("BoardState").toObject();
    bs.insert("LastMove", QJsonObject{{"PlayerId", IDS[turn]}, {"FromPosition", from}, {"LandedPosition", from + value},
                                      {"FinalPosition", from + value}, {"DiceValue", value}});
    s.insert("BoardState", bs);
    return s;
}
} // namespace

class TestSnlLivingControllers : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    SnlMatchLivingController *m = nullptr;
    // Per throw: the newest state's number and the number of the state the board had shown.
    QList<std::pair<int, int>> throws;
    // Per rattle start: the same.
    QList<std::pair<int, int>> rattles;

    SnlGameLivingController *game() const { return m->living_game(); }
    SnlLiving *board() const { return m->board(); }
    DiceThrowBase *dice() const { return m->physical_dice(); }
    bool step_until(const std::function<bool()> &cond, double seconds) { return TestLoop::step_until(cond, seconds, FRAME); }
    void apply(const QJsonObject &s) { game()->apply_state(s); }

private slots:
    void init()
    {
        Clock::set_manual();
        w = std::make_unique<WindowFixture>(720, 1280);
        m = qobject_cast<SnlMatchLivingController *>(w->make(SCENE, w->host));
        QVERIFY(m && game() && board() && dice());
        throws.clear();
        rattles.clear();
        connect(dice(), &DiceThrowBase::thrown, this, [this] { throws.append({game()->seq(), game()->seen()}); });
        connect(dice(), &DiceThrowBase::phase_changed, this, [this] {
            if (dice()->is_anticipating())
                rattles.append({game()->seq(), game()->seen()});
        });
    }
    void cleanup()
    {
        delete m;
        m = nullptr;
        w.reset();
        Clock::set_real();
    }

    // The first state is shown as it is; each later roll and rattle waits for the board.
    void dice_wait_for_the_board()
    {
        const QList<int> cells{3, 3, 3, 3};
        apply(asks_roll(cells, 0));
        QVERIFY(game()->jumped);
        QVERIFY(step_until([&] { return dice()->is_anticipating(); }, 2.0));
        QCOMPARE(rattles.value(0), (std::pair<int, int>{1, 1}));

        // Blue's roll is thrown at once (the board shows state 1); blue's move and yellow's
        // rattle arrive while the dice fly: the rattle waits until the board has walked blue.
        apply(rolled(cells, 0, 4));
        QVERIFY(!game()->jumped);
        QCOMPARE(throws.value(0), (std::pair<int, int>{2, 1}));
        apply(moved(cells, 0, 4));
        QCOMPARE(game()->queued_dice(), (QList<std::pair<bool, int>>{{false, 3}}));
        QVERIFY(step_until([&] { return rattles.size() == 2; }, 8.0));
        QCOMPARE(rattles.last(), (std::pair<int, int>{3, 3}));
        QCOMPARE(board()->pos_of("blue"), 7);

        // Yellow rolls, moves, and red's roll comes at once, all before the board has shown
        // yellow's roll: red's rattle gives way to red's throw, which waits for the board
        // to show yellow's move.
        const QList<int> after_blue{7, 3, 3, 3};
        apply(rolled(after_blue, 1, 2));
        QCOMPARE(throws.size(), 2);
        apply(moved(after_blue, 1, 2));
        apply(rolled({7, 5, 3, 3}, 2, 5));
        QCOMPARE(game()->queued_dice(), (QList<std::pair<bool, int>>{{true, 6}}));
        QVERIFY(step_until([&] { return throws.size() == 3; }, 8.0));
        QCOMPARE(throws.last(), (std::pair<int, int>{6, 5}));
        QCOMPARE(board()->pos_of("yellow"), 5);
        QVERIFY(step_until([&] { return board()->is_settled() && !game()->dice_busy(); }, 8.0));
        QCOMPARE(board()->pos_of("red"), 3);

        // Every throw began once the board had shown the state before its roll, and before
        // it showed the roll itself.
        for (const auto &[seq, seen] : std::as_const(throws))
            QCOMPARE(seen, seq - 1);
    }

    // A waiting throw stays when a rattle comes after it.
    void a_waiting_throw_stays()
    {
        apply(asks_roll({3, 3, 3, 3}, 0));
        apply(rolled({3, 3, 3, 3}, 0, 2));
        apply(moved({3, 3, 3, 3}, 0, 2));
        apply(rolled({5, 3, 3, 3}, 1, 6));
        apply(moved({5, 3, 3, 3}, 1, 6));
        QCOMPARE(game()->queued_dice(), (QList<std::pair<bool, int>>{{true, 4}, {false, 5}}));
    }

    // When more states wait than the board shows one by one it jumps to the newest: the
    // throws of the states it went past are never made.
    void a_throw_the_board_went_past_is_never_made()
    {
        QList<int> cells{3, 3, 3, 3};
        apply(asks_roll(cells, 0));
        QVERIFY(step_until([&] { return board()->is_settled(); }, 2.0));
        apply(rolled(cells, 0, 1));
        QCOMPARE(throws.size(), 1);
        for (int turn = 0; turn < 4; ++turn) {
            apply(moved(cells, turn, 1));
            cells[turn] += 1;
            apply(rolled(cells, (turn + 1) % 4, 1));
        }
        QVERIFY(step_until([&] { return board()->is_settled() && game()->queued_dice().isEmpty(); }, 10.0));
        QCOMPARE(game()->seen(), game()->seq());
        QCOMPARE(throws.size(), 1);
        QCOMPARE(board()->pos_of("green"), 4);
    }

    // A restored state is a jump: the queue empties and its dice lie down at rest.
    void a_restore_lays_the_dice()
    {
        apply(asks_roll({3, 3, 3, 3}, 0));
        apply(rolled({3, 3, 3, 3}, 0, 2));
        apply(moved({3, 3, 3, 3}, 0, 2));
        apply(rolled({5, 3, 3, 3}, 1, 6));
        QVERIFY(!game()->queued_dice().isEmpty());
        game()->jump_next = true;
        apply(rolled({5, 3, 3, 3}, 1, 6));
        QVERIFY(game()->jumped);
        QVERIFY(game()->queued_dice().isEmpty());
        QCOMPARE(m->on_table(), QList<int>{6});
        QVERIFY(step_until([&] { return !m->laying(); }, 3.0));
        QCOMPARE(dice()->values(), QList<int>{6});
        QCOMPARE(m->aimed_at(), board()->dice_rect(1));
    }
};

QTEST_MAIN(TestSnlLivingControllers)
#include "test_snl_living_controllers.moc"
