/*
 * Checks the functions that read a snakes and ladders state straight from its JSON, and the rule
 * for stealing a power. Small JSON literals are parsed and handed to the readers, which are
 * expected to answer with a default, an empty list or no value when a field is absent or
 * malformed. The same bad states go through problems(), which has to name what is wrong. No state
 * is kept between tests, so they can run in any order.
 */
#include "game/snakes_and_ladders/snl_game_controller.h"
#include "game/snakes_and_ladders/snl_state.h"
#include "support/log_capture.h"

#include <QJsonDocument>
#include <QTest>

using namespace SnlState;

// Text that fails to parse gives an empty object, so a typing slip in a literal shows up as
// default values and not as a parse error.
static QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

class TestSnlState : public QObject
{
    Q_OBJECT
private slots:
    void defaults_of_an_empty_state()
    {
        const QJsonObject bs = board_state(QJsonObject());
        QCOMPARE(players(bs).size(), 0);
        QCOMPARE(current_turn_index(bs), 0);
        QVERIFY(!current_player(bs));
        // With nothing known the game waits for a roll, so this default is true while the other
        // flags are false.
        QVERIFY(needs_roll(bs));
        QVERIFY(!awaiting_commit(bs));
        QVERIFY(pending_dice_values(bs).isEmpty());
        QVERIFY(!is_draft_pending(bs));
        QVERIFY(!last_move(bs));
        QVERIFY(!last_power_event(bs));
        QCOMPARE(power_pity_turns(bs), 0);
        const QJsonObject e;
        QCOMPARE(position(e), 0);
        QVERIFY(!is_inert(e));
        // Without a ColorIndex the second argument, the place in the list, is the answer.
        QCOMPARE(color_index(e, 2), 2);
        QVERIFY(power_inventory(e).isEmpty());
    }

    // Each row pairs a state with the exact message expected for it; the body then applies the
    // same default checks to all rows.
    void bad_input_reads_the_defaults_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QString>("problem");
        QTest::newRow("board state not a record") << QByteArray(R"({"BoardState": 5})") << "BoardState is not a record";
        QTest::newRow("players hold non-records") << QByteArray(R"({"BoardState": {"Players": [3, {"PlayerId": "a"}]}})") << "Players[0] is not a record";
        QTest::newRow("turn index 9") << QByteArray(R"({"BoardState": {"Players": [{"PlayerId": "a"}], "CurrentTurnIndex": 9}})") << "CurrentTurnIndex 9 is outside Players";
        // A position out of range reads as 0 and is not clamped to the nearest end: 250 does not
        // become 100.
        QTest::newRow("position 250") << QByteArray(R"({"BoardState": {"Players": [{"PlayerId": "a", "Position": 250}]}})") << "Players[0].Position is not a cell 0..100";
        QTest::newRow("position -3") << QByteArray(R"({"BoardState": {"Players": [{"PlayerId": "a", "Position": -3}]}})") << "Players[0].Position is not a cell 0..100";
        QTest::newRow("dice 0, 7, x") << QByteArray(R"({"BoardState": {"PendingDiceValues": [0, 7, "x"]}})") << "PendingDiceValues holds values other than 1..6";
        QTest::newRow("power type 9") << QByteArray(R"({"BoardState": {"Players": [{"PlayerId": "a", "PowerInventory": [{"PowerType": 9}]}]}})") << "Players[0] holds an unknown power";
        // A chooser is named, but neither 0 nor 99 is a known power, so no choice is left and the
        // draft does not count as pending.
        QTest::newRow("draft 0, 99") << QByteArray(R"({"BoardState": {"PendingDraftPlayerId": "a", "PendingDraftChoices": [0, 99]}})") << "PendingDraftChoices holds unknown powers";
        QTest::newRow("move of a stranger") << QByteArray(R"({"BoardState": {"Players": [{"PlayerId": "a"}], "LastMove": {"PlayerId": "zz"}}})") << "LastMove names a player not in Players";
    }
    void bad_input_reads_the_defaults()
    {
        QFETCH(QByteArray, state);
        QFETCH(QString, problem);
        const QJsonObject s = QJsonDocument::fromJson(state).object();
        // The message must equal a whole entry of the list; the joined text is only printed on
        // failure.
        QVERIFY2(problems(s).contains(problem), qPrintable(problems(s).join(" / ")));
        const QJsonObject bs = board_state(s);
        QVERIFY(pending_dice_values(bs).isEmpty());
        QVERIFY(!is_draft_pending(bs));
        for (int i = 0; i < players(bs).size(); ++i) {
            const QJsonObject e = player_at(bs, i);
            QCOMPARE(position(e), 0);
            // Passes whether an unknown power is dropped or read as 0, but not if the 9 comes
            // through.
            for (int p : power_inventory(e))
                QCOMPARE(p, 0);
        }
        // The number 3 keeps its place in the list, so later players keep their indices, and it
        // reads as an inert seat.
        if (!players(bs).isEmpty() && !players(bs).at(0).isObject())
            QVERIFY(is_inert(player_at(bs, 0)));
        // One player and index 9: nobody is current, and no other player is picked instead.
        if (current_turn_index(bs) == 9)
            QVERIFY(!current_player(bs));
    }

    void a_sound_state_has_no_problems()
    {
        // These values sit on the limits: cell 100 is the last cell, and dice 6 and 1 are the
        // highest and lowest faces.
        QVERIFY(problems(obj(R"({"BoardState": {"Players": [{"PlayerId": "a", "Position": 100, "PowerInventory": [{"PowerType": 6}]}],
                                  "PendingDiceValues": [6, 1], "CurrentTurnIndex": 0}})")).isEmpty());
    }

    void colour_is_the_colour_index_else_the_list_position()
    {
        // Players in turn order yellow, blue: colours follow ColorIndex, not the order.
        const QJsonObject bs = obj(R"({"Players": [{"PlayerId": "y", "ColorIndex": 1}, {"PlayerId": "b", "ColorIndex": 0}, {"PlayerId": "r"}]})");
        QCOMPARE(color_index(player_at(bs, 0), 0), 1);
        QCOMPARE(color_index(player_at(bs, 1), 1), 0);
        QCOMPARE(color_index(player_at(bs, 2), 2), 2);
        // This gives the place in the list, not the colour: "b" has colour 0 but stands second,
        // hence 1.
        QCOMPARE(index_of_player(bs, "b"), 1);
        // An empty id finds nobody and gives -1.
        QCOMPARE(index_of_player(bs, ""), -1);
    }

    void inert_seat_only_with_an_empty_id()
    {
        QVERIFY(is_inert(obj(R"({"PlayerId": ""})")));
        // A record with no id at all still counts as a seat; only an id that is present and empty
        // makes it inert.
        QVERIFY(!is_inert(obj(R"({"Position": 3})")));
        QVERIFY(!is_inert(obj(R"({"PlayerId": "a"})")));
    }

    void draft_needs_chooser_and_choices()
    {
        QVERIFY(is_draft_pending(obj(R"({"PendingDraftPlayerId": "a", "PendingDraftChoices": [1, 5, 6]})")));
        QVERIFY(!is_draft_pending(obj(R"({"PendingDraftPlayerId": "", "PendingDraftChoices": [1]})")));
        QVERIFY(!is_draft_pending(obj(R"({"PendingDraftPlayerId": "a", "PendingDraftChoices": []})")));
        // The choices can be read without a chooser, although such a draft is not pending.
        QCOMPARE(pending_draft_choices(obj(R"({"PendingDraftChoices": [1, 5, 6]})")), (QList<int>{1, 5, 6}));
    }

    void snakes_and_ladders_with_bad_ends_are_left_out()
    {
        // Must exist before the lists are read, or the messages about dropped pieces are missed.
        LogCapture log;
        const QJsonObject b = obj(R"({"Snakes": [{"From": 99, "To": 41}, {"From": 0, "To": 5}, {"From": 30, "To": 30}, {"From": 101, "To": 2}],
                                     "Ladders": [{"From": 1, "To": 21}, {"To": 50}]})");
        const auto s = snakes(b);
        const auto l = ladders(b);
        // From 0 and From 101 are off the board and 30 to 30 leads nowhere, so only 99 to 41
        // stays.
        QCOMPARE(s.size(), 1);
        QCOMPARE(s.first().From, 99);
        QCOMPARE(l.size(), 1);
        int left_out = 0;
        for (const auto &line : log.lines())
            left_out += line.text.contains("left out") ? 1 : 0;
        // Three snakes and the ladder without a From make four messages. The count is taken before
        // board_has_pieces runs, so it covers just the two reads above.
        QCOMPARE(left_out, 4);
        QVERIFY(board_has_pieces(b));
        // Pieces that would be left out do not count, so a board holding only a 5 to 5 snake has
        // none.
        QVERIFY(!board_has_pieces(obj(R"({"Snakes": [{"From": 5, "To": 5}]})")));
        QVERIFY(!board_has_pieces(QJsonObject()));
    }

    void power_cells_are_cells_1_to_100_once()
    {
        // Cells 0 and 101 are out of range, the second 14 is a repeat and 7 is not a record; the
        // rest keep their order.
        QCOMPARE(power_cells(obj(R"({"PowerCells": [{"Cell": 14}, {"Cell": 0}, {"Cell": 14}, {"Cell": 101}, {"Cell": 100}, 7]})")),
                 (QList<int>{14, 100}));
    }

    void pity_count_data()
    {
        QTest::addColumn<int>("pity");
        QTest::addColumn<int>("since");
        QTest::addColumn<int>("expected"); // -1: none
        // The count is the pity limit less the turns since the last power: 3 - 1 = 2.
        QTest::newRow("3 and 1") << 3 << 1 << 2;
        QTest::newRow("3 and 3") << 3 << 3 << 0;
        // 3 - 5 would be -2, but the count stops at 0.
        QTest::newRow("3 and 5") << 3 << 5 << 0;
        // A negative number of turns is taken as 0, which leaves the full 3 and not 7.
        QTest::newRow("negative since") << 3 << -4 << 3;
        QTest::newRow("no pity") << 0 << 1 << -1;
    }
    void pity_count()
    {
        QFETCH(int, pity);
        QFETCH(int, since);
        QFETCH(int, expected);
        const QJsonObject bs{{"PowerPityTurns", pity},
                             {"Players", QJsonArray{QJsonObject{{"PlayerId", "me"}, {"TurnsSincePower", since}}}}};
        // The namespace is spelled out because this test has the same name and would hide the
        // function.
        const auto n = SnlState::pity_count(bs, "me");
        QCOMPARE(n ? *n : -1, expected);
        QVERIFY(!SnlState::pity_count(bs, ""));
        QVERIFY(!SnlState::pity_count(bs, "other"));
    }

    // The attacker is given as a bare inventory list, the victim as a whole player record, and
    // slot is an index into the victim's inventory.
    void thief_rule_data()
    {
        QTest::addColumn<QByteArray>("attacker");
        QTest::addColumn<QByteArray>("victim");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("steals");
        QTest::newRow("free slot, new power") << QByteArray(R"([{"PowerType": 6}])") << QByteArray(R"({"PowerInventory": [{"PowerType": 2}]})") << 0 << true;
        // Three powers fill the bag, and the thief being played still takes up one of them.
        QTest::newRow("bag of three") << QByteArray(R"([{"PowerType": 6}, {"PowerType": 1}, {"PowerType": 3}])") << QByteArray(R"({"PowerInventory": [{"PowerType": 2}]})") << 0 << false;
        QTest::newRow("victim has won") << QByteArray(R"([{"PowerType": 6}])") << QByteArray(R"({"HasWon": true, "PowerInventory": [{"PowerType": 2}]})") << 0 << false;
        QTest::newRow("slot outside") << QByteArray(R"([{"PowerType": 6}])") << QByteArray(R"({"PowerInventory": [{"PowerType": 2}]})") << 1 << false;
        QTest::newRow("empty slot") << QByteArray(R"([{"PowerType": 6}])") << QByteArray(R"({"PowerInventory": [{"PowerType": 0}]})") << 0 << false;
        QTest::newRow("already owned") << QByteArray(R"([{"PowerType": 6}, {"PowerType": 2}])") << QByteArray(R"({"PowerInventory": [{"PowerType": 2}]})") << 0 << false;
        // Power 6 is the thief. A single one in the attacker's bag does not count as already
        // owned, so another may be taken; with two, the one left over would make it a duplicate.
        QTest::newRow("one thief steals a thief") << QByteArray(R"([{"PowerType": 6}])") << QByteArray(R"({"PowerInventory": [{"PowerType": 6}]})") << 0 << true;
        QTest::newRow("two thieves do not") << QByteArray(R"([{"PowerType": 6}, {"PowerType": 6}])") << QByteArray(R"({"PowerInventory": [{"PowerType": 6}]})") << 0 << false;
        QTest::newRow("victim not a record") << QByteArray(R"([{"PowerType": 6}])") << QByteArray("7") << 0 << false;
    }
    void thief_rule()
    {
        QFETCH(QByteArray, attacker);
        QFETCH(QByteArray, victim);
        QFETCH(int, slot);
        QFETCH(bool, steals);
        const QJsonValue a = QJsonDocument::fromJson(attacker).array();
        const QJsonDocument vd = QJsonDocument::fromJson(victim);
        // A bare 7 does not give an object document, so the number is passed directly to stand for
        // a victim that is not a record.
        const QJsonValue v = vd.isObject() ? QJsonValue(vd.object()) : QJsonValue(7);
        QCOMPARE(SnlGameController::thief_can_steal(a, v, slot), steals);
    }
};

// A core application is enough here, as nothing in these tests opens a window.
QTEST_GUILESS_MAIN(TestSnlState)
#include "test_snl_state.moc"
