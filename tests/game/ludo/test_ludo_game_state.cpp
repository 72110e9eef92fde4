/*
 * Checks how the free functions of LudoGameState read a ludo game record kept as loose JSON, with
 * fields missing, mistyped or out of range. Most tests are table-driven: Qt Test calls a slot
 * ending in _data to fill a table, then runs the slot with the base name once per row. Rows carry
 * JSON as text, which the test slot parses before handing it to the readers. Names and types in
 * QFETCH must match the addColumn calls, because the lookup happens at run time. The test object
 * has no fields, so the tests pass nothing to one another.
 */
#include "game/ludo/ludo_game_state.h"

#include <QJsonDocument>
#include <QTest>

using namespace LudoGameState;

namespace {

// Text that fails to parse, or whose root is not an object, comes back as an empty object without
// an error. A typo in a literal therefore looks like a record with no fields.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The null literal needs its own branch: parse() would turn it into an empty object, and the roll
// readers could no longer be given a record that is absent.
QJsonValue parse_value(const char *json)
{
    if (QByteArray(json) == "null")
        return QJsonValue(QJsonValue::Null);
    return QJsonValue(parse(json));
}

// Flattens a dice list so it fits a QString column and reads well in a failure message: {3,5}
// becomes "3,5" and an empty list becomes "".
QString ints(const QList<int> &v)
{
    QStringList s;
    for (int i : v)
        s << QString::number(i);
    return s.join(QLatin1Char(','));
}

} // namespace

// The readers' defaults and derived readings over the record's edge cases.
class TestLudoGameState : public QObject
{
    Q_OBJECT
private slots:
    void top_level_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("beads");
        QTest::addColumn<int>("entry");
        // -1 means that no countdown applies, which differs from 0, where the countdown has run
        // out.
        QTest::addColumn<int>("pity_yellow");
        // The enum is cast because the streamed value must have exactly the column's type, int.
        QTest::newRow("empty") << "{}" << 4 << int(FreeStart) << -1;
        // A bead count below one is not taken literally; 0 and -3 both fall back to 4.
        QTest::newRow("beads 0") << R"({"BeadsToWin":0})" << 4 << 0 << -1;
        QTest::newRow("beads -3") << R"({"BeadsToWin":-3})" << 4 << 0 << -1;
        QTest::newRow("beads 2, six only") << R"({"BeadsToWin":2,"EntryRule":1})" << 2 << int(SixOnly) << -1;
        // The text "2" is not converted to a number, so the default 4 applies, and the
        // out-of-range rule 7 reads as 0.
        QTest::newRow("beads text, rule 7") << R"({"BeadsToWin":"2","EntryRule":7})" << 4 << 0 << -1;
        // A fraction is cut, not rounded: 2.9 gives 2.
        QTest::newRow("one bead start, fraction") << R"({"BeadsToWin":2.9,"EntryRule":2})" << 2 << int(OneBeadStart) << -1;
        // The countdown is the limit minus the turns since a power, floored at zero: 5 - 7 gives
        // 0, and 3 - 1 in a later row gives 2.
        QTest::newRow("pity 5, 7 since") << R"({"PowerPityTurns":5,"BoardState":{"YellowPlayer":{"TurnsSincePower":7}}})" << 4 << 0 << 0;
        // Negative turns count as zero before the subtraction, so the result stays at 5 and does
        // not grow to 7.
        QTest::newRow("pity 5, -2 since") << R"({"PowerPityTurns":5,"BoardState":{"YellowPlayer":{"TurnsSincePower":-2}}})" << 4 << 0 << 5;
        QTest::newRow("pity 3, 1 since") << R"({"PowerPityTurns":3,"BoardState":{"YellowPlayer":{"TurnsSincePower":1}}})" << 4 << 0 << 2;
        // A limit of 0 gives -1 even though the player exists; the next two rows give -1 because
        // no yellow player can be read.
        QTest::newRow("pity 0") << R"({"PowerPityTurns":0,"BoardState":{"YellowPlayer":{}}})" << 4 << 0 << -1;
        QTest::newRow("pity, no yellow") << R"({"PowerPityTurns":3,"BoardState":{"BluePlayer":{}}})" << 4 << 0 << -1;
        QTest::newRow("board not object") << R"({"PowerPityTurns":3,"BoardState":[1]})" << 4 << 0 << -1;
    }
    void top_level()
    {
        QFETCH(QString, state);
        QFETCH(int, beads);
        QFETCH(int, entry);
        QFETCH(int, pity_yellow);
        const QJsonObject s = QJsonDocument::fromJson(state.toUtf8()).object();
        QCOMPARE(beads_to_win(s), beads);
        QCOMPARE(entry_rule(s), entry);
        QCOMPARE(_pity_turns_remaining(s, Yellow), pity_yellow);
    }

    void board_defaults()
    {
        // A BoardState of the wrong type reads as an empty object, so the checks below also
        // describe a board with no fields.
        const QJsonObject bs = board_state(parse(R"({"BoardState":"x"})"));
        QVERIFY(bs.isEmpty());
        QCOMPARE(current_turn_color(bs), int(None));
        // The second argument is the answer to use when NeedsRoll is missing, so the caller
        // decides how to treat the gap.
        QCOMPARE(needs_roll(bs, true), true);
        QCOMPARE(needs_roll(bs, false), false);
        QCOMPARE(current_dice_value(bs), 0);
        QVERIFY(pending_dice_values(bs).isEmpty());
        QVERIFY(!turn_dice_consumed(bs) && !double_dice_active(bs) && !turn_has_six(bs));
        QCOMPARE(consecutive_sixes(bs), 0);
        QVERIFY(!has_power_event(bs));
        QVERIFY(!has_player(bs, Yellow));
        QCOMPARE(current_turn_color(parse(R"({"CurrentTurnColor":7})")), int(None));
        QCOMPARE(current_turn_color(parse(R"({"CurrentTurnColor":3})")), int(Red));
        // Only 5 survives: 99 is out of range, 7 is not an object and {} has no TrackIndex.
        QCOMPARE(power_cells(parse(R"({"PowerCells":[{"TrackIndex":5},{"TrackIndex":99},7,{}]})")), QList<int>{5});
        QVERIFY(!has_power_event(parse(R"({"LastPowerEvent":null})")));
    }

    void player_and_tokens()
    {
        const QJsonObject ps = parse(R"({"Tokens":[null,{"TokenIndex":1,"TrackIndex":99},{"TokenIndex":2}],
            "PowerInventory":[{"PowerType":4},7,{"PowerType":2},{"PowerType":5}],"TurnsSincePower":-4})");
        const QList<QJsonObject> t = tokens(ps);
        QCOMPARE(t.size(), 3);
        // A null token stays in the list as an empty object, so the tokens after it keep their
        // positions.
        QVERIFY(t[0].isEmpty());
        // track_index hands back 99 unchanged; judging the range is left to is_on_main_track.
        QCOMPARE(track_index(t[1]), 99);
        QVERIFY(!is_on_main_track(track_index(t[1])));
        QCOMPARE(track_index(t[2]), -1);
        // The bare 7 keeps its slot as 0, and the fourth entry is dropped because the result stops
        // at three slots. The parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE(power_inventory(ps), (QList<int>{4, 0, 2}));
        QCOMPARE(turns_since_power(ps), 0);
        QVERIFY(tokens(parse(R"({"Tokens":null})")).isEmpty());
        // QString compares a null string equal to an empty one, so this does not tell the two
        // apart.
        QCOMPARE(player_id(ps), QString());
        QVERIFY(!is_frozen(ps) && !has_shield(ps) && !has_won(ps));
        QCOMPARE(tokens_in_home(ps), 0);
    }

    // Moves are keyed by the token index written as text, so token 2 is looked up under "2".
    void moves_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("token");
        QTest::addColumn<int>("count");
        QTest::newRow("offered") << R"({"AvailableMovesByToken":{"0":[{"MoveType":1,"ToTrackIndex":26}],
            "2":[{"MoveType":2,"ToTrackIndex":36,"MoveId":"m7"}]}})" << 2 << 1;
        QTest::newRow("other token") << R"({"AvailableMovesByToken":{"0":[{"MoveType":1}]}})" << 1 << 0;
        QTest::newRow("not a list") << R"({"AvailableMovesByToken":{"0":{"MoveType":1}}})" << 0 << 0;
        QTest::newRow("not an object") << R"({"AvailableMovesByToken":[[{"MoveType":1}]]})" << 0 << 0;
        // An entry without a MoveType is skipped and its neighbour kept, so two entries give a
        // count of 1.
        QTest::newRow("no MoveType") << R"({"AvailableMovesByToken":{"0":[{"ToTrackIndex":3},{"MoveType":2}]}})" << 0 << 1;
        QTest::newRow("null entries") << R"({"AvailableMovesByToken":{"0":[null,5,{"MoveType":2}]}})" << 0 << 1;
    }
    void moves()
    {
        QFETCH(QString, state);
        QFETCH(int, token);
        QFETCH(int, count);
        const QJsonObject s = QJsonDocument::fromJson(state.toUtf8()).object();
        QCOMPARE(moves_for_token(s, token).size(), count);
    }

    void move_keeps_extra_keys()
    {
        const QJsonObject s = parse(R"({"AvailableMovesByToken":{"2":[{"MoveType":2,"PlayerColor":1,"TokenIndex":2,
            "FromTrackIndex":30,"ToTrackIndex":36,"MoveId":"m7"}]}})");
        // value(0) yields an empty object if the list is empty, so a lost move shows up as a
        // failed comparison and not as an out-of-range access.
        const QJsonObject m = moves_for_token(s, 2).value(0);
        QCOMPARE(m.value("MoveId").toString(), QStringLiteral("m7"));
        // Six keys went in, so this also catches a reader that rebuilds the move from known fields
        // and drops the others.
        QCOMPARE(m.size(), 6);
        QCOMPARE(move_type(QJsonObject()), -1);
        QCOMPARE(to_track_index(QJsonObject()), -1);
        QCOMPARE(from_track_index(m), 30);
    }

    // A move wins when its type is 5 and the mover's tokens at home plus this one reach the bead
    // count. With 2 beads, 1 + 1 wins and 0 + 1 does not; with the default of 4, 3 + 1 wins.
    void winning_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("move");
        QTest::addColumn<bool>("winning");
        const char *two_one_home = R"({"BeadsToWin":2,"BoardState":{"YellowPlayer":{"TokensInHome":1}}})";
        QTest::newRow("beads 2, one home") << two_one_home << R"({"MoveType":5,"PlayerColor":1,"ToTrackIndex":72})" << true;
        QTest::newRow("not enter home") << two_one_home << R"({"MoveType":4,"PlayerColor":1})" << false;
        QTest::newRow("beads 2, none home") << R"({"BeadsToWin":2,"BoardState":{"YellowPlayer":{}}})"
                                            << R"({"MoveType":5,"PlayerColor":1})" << false;
        QTest::newRow("default 4, three home") << R"({"BoardState":{"YellowPlayer":{"TokensInHome":3}}})"
                                               << R"({"MoveType":5,"PlayerColor":1})" << true;
        // Colour 2 has no player record here, so yellow's token at home must not count for it.
        QTest::newRow("other mover") << two_one_home << R"({"MoveType":5,"PlayerColor":2})" << false;
        // Without PlayerColor the mover comes from CurrentTurnColor, here 1, which leads to
        // yellow's count: 1 + 1 reaches 2.
        QTest::newRow("no colour: the mover to move") << R"({"BeadsToWin":2,"BoardState":{"CurrentTurnColor":1,
            "YellowPlayer":{"TokensInHome":1}}})" << R"({"MoveType":5})" << true;
    }
    void winning()
    {
        QFETCH(QString, state);
        QFETCH(QString, move);
        QFETCH(bool, winning);
        QCOMPARE(is_winning_move(QJsonDocument::fromJson(state.toUtf8()).object(),
                                 QJsonDocument::fromJson(move.toUtf8()).object()),
                 winning);
    }

    // The last three columns are the expected readings: the dice the current record names, those
    // thrown since the previous record, and those still left to show.
    void rolls_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("roll_values");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("resting");
        // 0 and 9 are not die faces, so the pending list ends up empty and CurrentDiceValue
        // supplies the 4. Nothing is fresh because there is no previous record.
        QTest::newRow("pending filtered") << "null" << R"({"PendingDiceValues":[0,9],"CurrentDiceValue":4,"NeedsRoll":false})"
                                          << "4" << "" << "4";
        QTest::newRow("after a needed roll") << R"({"NeedsRoll":true,"CurrentTurnColor":1})"
                                             << R"({"NeedsRoll":false,"CurrentTurnColor":1,"CurrentDiceValue":6})"
                                             << "6" << "6" << "6";
        QTest::newRow("missing NeedsRoll before") << R"({"CurrentTurnColor":1})"
                                                  << R"({"NeedsRoll":false,"CurrentTurnColor":1,"CurrentDiceValue":2})"
                                                  << "2" << "2" << "2";
        // Colour, die and NeedsRoll are unchanged, so the 6 is taken as the roll already seen.
        QTest::newRow("same roll again") << R"({"NeedsRoll":false,"CurrentTurnColor":1,"CurrentDiceValue":6})"
                                         << R"({"NeedsRoll":false,"CurrentTurnColor":1,"CurrentDiceValue":6})"
                                         << "6" << "" << "6";
        QTest::newRow("rethrow bought") << R"({"NeedsRoll":false,"CurrentTurnColor":1,"CurrentDiceValue":6,"YellowPlayer":{"GemRethrowsUsed":0}})"
                                        << R"({"NeedsRoll":false,"CurrentTurnColor":1,"CurrentDiceValue":3,"YellowPlayer":{"GemRethrowsUsed":1}})"
                                        << "3" << "3" << "3";
        // The die is 6 both times, but the turn passed from colour 2 to 1, so it counts as a new
        // throw.
        QTest::newRow("other colour") << R"({"NeedsRoll":false,"CurrentTurnColor":2,"CurrentDiceValue":6})"
                                      << R"({"NeedsRoll":false,"CurrentTurnColor":1,"CurrentDiceValue":6})"
                                      << "6" << "6" << "6";
        QTest::newRow("after a consumed die") << R"({"NeedsRoll":false,"CurrentTurnColor":1,"TurnDiceConsumed":true})"
                                              << R"({"NeedsRoll":false,"CurrentTurnColor":1,"CurrentDiceValue":5})"
                                              << "5" << "5" << "5";
        // Pending dice take precedence over CurrentDiceValue, so 5 is read and not 3. It still
        // rests after a die was consumed, yet is not fresh, although the previous record needed a
        // roll.
        QTest::newRow("current consumed, pending left") << R"({"NeedsRoll":true})"
                                                        << R"({"NeedsRoll":false,"TurnDiceConsumed":true,"PendingDiceValues":[5],"CurrentDiceValue":3})"
                                                        << "5" << "" << "5";
        // With nothing pending, the consumed 3 is still named by _roll_values but neither fresh
        // nor resting.
        QTest::newRow("current consumed, none left") << R"({"NeedsRoll":true})"
                                                     << R"({"NeedsRoll":false,"TurnDiceConsumed":true,"PendingDiceValues":[],"CurrentDiceValue":3})"
                                                     << "3" << "" << "";
        QTest::newRow("needs roll") << R"({"NeedsRoll":true})" << R"({"NeedsRoll":true,"CurrentDiceValue":3})"
                                    << "3" << "" << "";
        // A current record without NeedsRoll behaves like one that needs a roll: its 3 is neither
        // fresh nor resting.
        QTest::newRow("missing NeedsRoll now") << R"({"NeedsRoll":true})" << R"({"CurrentDiceValue":3})"
                                               << "3" << "" << "";
        QTest::newRow("double") << R"({"NeedsRoll":true})" << R"({"NeedsRoll":false,"PendingDiceValues":[3,5]})"
                                << "3,5" << "3,5" << "3,5";
        QTest::newRow("no value") << R"({"NeedsRoll":true})" << R"({"NeedsRoll":false,"CurrentDiceValue":7})"
                                  << "" << "" << "";
    }
    void rolls()
    {
        QFETCH(QString, previous);
        QFETCH(QString, current);
        QFETCH(QString, roll_values);
        QFETCH(QString, fresh);
        QFETCH(QString, resting);
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid for the whole call.
        const QJsonValue prev = parse_value(previous.toUtf8().constData());
        const QJsonValue cur = parse_value(current.toUtf8().constData());
        QCOMPARE(ints(_roll_values(cur.toObject())), roll_values);
        QCOMPARE(ints(_fresh_roll(prev, cur)), fresh);
        QCOMPARE(ints(_resting_roll(cur)), resting);
    }

    void fresh_roll_needs_both_records()
    {
        // The current record alone would offer a 6; the null previous value is what makes the
        // result empty.
        QVERIFY(_fresh_roll(QJsonValue(), parse(R"({"NeedsRoll":false,"CurrentDiceValue":6})")).isEmpty());
        QVERIFY(_resting_roll(QJsonValue(3)).isEmpty());
    }

    void power_event_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("stolen");
        QTest::addColumn<int>("slot");
        QTest::newRow("defaults") << "{}" << int(Applied) << 0 << 0;
        QTest::newRow("theft") << R"({"Attacker":1,"Victim":2,"Power":4,"StolenPower":8,"VictimSlotIndex":1})" << 0 << 8 << 1;
        // The slot is clamped to the range 0 to 2, in line with the three inventory slots: 5
        // becomes 2 and -1 becomes 0.
        QTest::newRow("slot 5") << R"({"VictimSlotIndex":5,"Outcome":1})" << 1 << 0 << 2;
        QTest::newRow("slot -1") << R"({"VictimSlotIndex":-1,"Outcome":6})" << 6 << 0 << 0;
    }
    void power_event()
    {
        QFETCH(QString, event);
        QFETCH(int, outcome);
        QFETCH(int, stolen);
        QFETCH(int, slot);
        const QJsonObject ev = QJsonDocument::fromJson(event.toUtf8()).object();
        QCOMPARE(event_outcome(ev), outcome);
        QCOMPARE(event_stolen_power(ev), stolen);
        QCOMPARE(event_victim_slot_index(ev), slot);
    }

    void state_response_without_game()
    {
        QCOMPARE(game_id(parse(R"({"Game":{"GameId":""}})")), QString());
        QCOMPARE(game_id(parse(R"({"Game":{"GameId":"g1"}})")), QStringLiteral("g1"));
    }

    // The needle is a fragment expected somewhere in the reported problems; an empty needle means
    // that none may be reported.
    void problems_listed_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("needle");
        QTest::newRow("board not object") << R"({"BoardState":3})" << "BoardState is not an object";
        // tokens() quietly accepts a null entry, whereas problems() has to name the player and the
        // index.
        QTest::newRow("null token") << R"({"BoardState":{"YellowPlayer":{"Tokens":[null]}}})" << "YellowPlayer.Tokens[0]";
        QTest::newRow("track 99") << R"({"BoardState":{"RedPlayer":{"Tokens":[{"TrackIndex":99}]}}})" << "TrackIndex 99";
        QTest::newRow("key abc") << R"({"AvailableMovesByToken":{"abc":[]}})" << "\"abc\"";
        QTest::newRow("key 9") << R"({"AvailableMovesByToken":{"9":[]}})" << "\"9\"";
        QTest::newRow("non-list") << R"({"AvailableMovesByToken":{"1":7}})" << "is not a list";
        QTest::newRow("no MoveType") << R"({"AvailableMovesByToken":{"1":[{"ToTrackIndex":4}]}})" << "without a MoveType";
        QTest::newRow("power 9") << R"({"BoardState":{"BluePlayer":{"PowerInventory":[{"PowerType":9}]}}})" << "unknown power";
        QTest::newRow("outcome 9") << R"({"BoardState":{"LastPowerEvent":{"Outcome":9}}})" << "Outcome 9";
        QTest::newRow("turn 7") << R"({"BoardState":{"CurrentTurnColor":7}})" << "CurrentTurnColor 7";
        QTest::newRow("sound") << R"({"BoardState":{"CurrentTurnColor":1,"YellowPlayer":{"Tokens":[{"TrackIndex":72}]}},
            "AvailableMovesByToken":{"0":[{"MoveType":5}]}})" << "";
    }
    void problems_listed()
    {
        QFETCH(QString, state);
        QFETCH(QString, needle);
        const QStringList p = problems(QJsonDocument::fromJson(state.toUtf8()).object());
        // The empty needle needs its own branch, because contains() is true for an empty string
        // and the row would pass whatever was reported.
        if (needle.isEmpty())
            QVERIFY2(p.isEmpty(), qPrintable(p.join("; ")));
        else
            QVERIFY2(p.join("; ").contains(needle), qPrintable(p.join("; ")));
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The .moc include must follow the
// class, since Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestLudoGameState)
#include "test_ludo_game_state.moc"
