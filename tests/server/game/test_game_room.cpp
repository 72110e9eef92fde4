/*
 * Drives matches through a room's handle and checks what the room hands to its sink, with a look
 * at the referee's own state where frames would not show it. A test builds a room over a
 * RecordingSink, calls start, sends intents as a client would, moves the manual clock to fire time
 * limits, pauses and bot steps, then reads the recorded frames and conclusions. Tests that need
 * exact dice or a set position build the referee themselves or through scripted_room; the others
 * take a game by name from Room::create. Many clear the sink after the setup, so that frame counts
 * cover just the intent under test.
 */
#include "core/clock.h"
#include "core/network/message_type.h"
#include "game/economy.h"
#include "referee/backgammon.h"
#include "referee/ludo.h"
#include "referee/snakes.h"
#include "room_rig.h"

#include <QJsonArray>
#include <QTest>

using namespace local_service;
using MT = MessageType;

// QTest columns carry their values as metatypes, and this one is for the seat lists of
// what_a_finished_match_pays. The macro has to stand outside any namespace, which is why it comes
// before the anonymous one and spells the type in full.
Q_DECLARE_METATYPE(QVector<local_service::RoomSeat>)

// A match as its seats see it through the sink: the session start, intents and what they
// answer, turns and their clocks, bots on the clock, the gem actions, chat and emotes,
// leaving, the conclusion with its rewards, and coming back.
namespace {

// Has no GameId, and the tests expect a room to take it that way; an id that is present but
// belongs to another game is refused.
const QJsonObject ROLL{{"MoveType", 0}, {"FromPosition", 0}, {"ToPosition", 0}, {"DiceValue", 0}, {"DiceSequence", QJsonArray()}};

// An offered backgammon move as the client sends it back: five fields and its time.
QJsonObject as_sent(const QJsonObject &offered)
{
    // Whatever else the offer holds, such as Legs, is dropped. The time is read from the manual
    // clock, so it agrees with the room's own idea of now.
    return QJsonObject{{"MoveType", offered["MoveType"]},     {"FromPosition", offered["FromPosition"]},
                       {"ToPosition", offered["ToPosition"]}, {"DiceValue", offered["DiceValue"]},
                       {"DiceSequence", offered["DiceSequence"]}, {"MoveTimestamp", Clock::now_ms()}};
}

// Finds the offered move that plays one die between two points. Offers are grouped under their
// starting point, written as a string key. A combined move can end on the same point, and its
// non-empty Legs rule it out. An empty object means that no such single move is on offer.
QJsonObject offered_single(const QJsonObject &state, int from, int to)
{
    for (const QJsonValue &v : state["AvailableMovesByColumn"].toObject()[QString::number(from)].toArray())
        if (v.toObject()["ToPosition"].toInt() == to && v.toObject()["Legs"].toArray().isEmpty())
            return v.toObject();
    return {};
}

// The state inside the newest update sent to this seat, or an empty object if there was none.
// Moves change the offers, so read it again before picking the next one.
QJsonObject last_state(const RecordingSink &sink, const QString &to)
{
    return sink.last(MT::GAME_STATE_UPDATE, to)["GameState"].toObject();
}

// Seat 0 is the first in the list and opens the match. Rolls are used up in pairs, one pair a
// throw: {3, 1, 5, 2} gives the first player 3 and 1, and the next throw 5 and 2.
std::unique_ptr<GameRoom> backgammon(RecordingSink &sink, QList<int> rolls, QVector<RoomSeat> seats = {person("a"), person("b")})
{
    return scripted_room<BackgammonReferee>(GameKind::Backgammon, "Backgammon", sink, seats, rolls);
}

} // namespace

// QTest runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without the ending, so the two must be renamed together, and the column names and
// types must match the QFETCH lines.
class GameRoomTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Clock::set_manual(); }
    // Runs before each test and each data row, so the clock is put in manual mode again whatever
    // the previous row did with it.
    void init() { Clock::set_manual(); }

    void create_refuses_what_no_room_can_hold_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("seats");
        QTest::addColumn<bool>("made");
        QTest::newRow("backgammon, two") << "Backgammon" << 2 << true;
        QTest::newRow("backgammon, three") << "Backgammon" << 3 << false;
        QTest::newRow("ludo, four") << "Ludo" << 4 << true;
        QTest::newRow("ludo, one") << "Ludo" << 1 << false;
        QTest::newRow("snakes, five") << "SnakesAndLadders" << 5 << false;
        QTest::newRow("another game") << "Chess" << 2 << false;
    }
    void create_refuses_what_no_room_can_hold()
    {
        QFETCH(QString, game);
        QFETCH(int, seats);
        QFETCH(bool, made);
        RecordingSink sink;
        QVector<RoomSeat> list;
        for (int i = 0; i < seats; ++i)
            list << person(QStringLiteral("p%1").arg(i));
        QCOMPARE(bool(Room::create(game, "g", list, &sink, 1)), made);
        // This list is a pair whatever the row says. In the rows whose game can seat two, the
        // repeated id is then the one reason left to refuse it.
        if (seats >= 2)
            QVERIFY(!Room::create(game, "g", {person("p"), person("p")}, &sink, 1)); // one player, two seats
    }

    void the_session_start_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("type");
        // The key that holds the opening state differs by game: snakes and ladders has State where
        // the other two have InitialGameState.
        QTest::addColumn<QString>("state_key");
        QTest::newRow("backgammon") << "Backgammon" << int(MT::GAME_SESSION_START) << "InitialGameState";
        QTest::newRow("ludo") << "Ludo" << int(MT::LUDO_SESSION_START) << "InitialGameState";
        QTest::newRow("snakes and ladders") << "SnakesAndLadders" << int(MT::SNL_SESSION_START) << "State";
    }
    void the_session_start()
    {
        QFETCH(QString, game);
        QFETCH(int, type);
        QFETCH(QString, state_key);
        RecordingSink sink;
        auto room = Room::create(game, "g-7", {person("a", 120), bot("AI_b")}, &sink, 5);
        room->start();
        QCOMPARE(sink.frames.size(), 1); // to the person only
        // The type is part of the lookup, so a start sent under another game's message type gives
        // an empty object here and the checks below fail.
        const QJsonObject start = sink.last(type, "a");
        QCOMPARE(start["GameId"].toString(), QStringLiteral("g-7"));
        QCOMPARE(start["Player1Id"].toString(), QStringLiteral("a"));
        QCOMPARE(start["Player2Id"].toString(), QStringLiteral("AI_b"));
        QCOMPARE(start["Player1Name"].toString(), QStringLiteral("name of a"));
        QCOMPARE(start["Player1AvatarConfig"].toString(), QStringLiteral("look of a"));
        QCOMPARE(start["Player1Level"].toInt(), 4);
        QCOMPARE(start["Player1Cups"].toInt(), 120);
        QCOMPARE(start["Player1BeadSkin"].toString(), QStringLiteral("bead_gold"));
        QVERIFY(start[state_key].isObject());
        if (game == u"Backgammon") {
            QCOMPARE(start["GameType"].toString(), game);
            // Cosmetics hold an arena for each game. The start must pick the backgammon entry,
            // desert, and not the ludo one, forest.
            QCOMPARE(start["Player1Arena"].toString(), QStringLiteral("desert"));
            QCOMPARE(start["InitialGameState"].toObject()["BoardState"].toObject()["CurrentTurn"].toString(), QStringLiteral("a"));
        }
        if (game == u"Ludo")
            QCOMPARE(start["Player1WinReward"].toObject()["Cups"].toInt(), Economy::practice_rewards(game).win.cups);
        const QJsonObject timing = start[state_key].toObject()["Timing"].toObject();
        // The clock has not moved since the start, so the turn's start time equals now exactly,
        // and the 60 seconds of reserve are untouched.
        QCOMPARE(timing["TurnStartTime"].toInteger(), Clock::now_ms());
        QCOMPARE(timing["ReserveTimeRemaining"].toObject()["a"].toInt(), 60);
    }

    void bad_intents_are_refused_and_send_no_state_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("type");
        QTest::addColumn<QJsonObject>("data");
        // When set, a makes a valid roll before the bad intent is sent. That separates refusals
        // that need dice on the table from those that hold at the opening.
        QTest::addColumn<bool>("rolled");
        QTest::newRow("another game's intent") << "a" << int(MT::LUDO_GAME_MOVE) << QJsonObject{{"GameId", "g-1"}} << false;
        QTest::newRow("another game's id") << "a" << int(MT::BACKGAMMON_GAME_MOVE) << QJsonObject{{"GameId", "g-9"}, {"MoveType", 0}} << false;
        // The same roll would be fine coming from a, who has the opening turn; only the sender
        // makes it wrong.
        QTest::newRow("out of turn") << "b" << int(MT::BACKGAMMON_GAME_MOVE) << ROLL << false;
        QTest::newRow("a second roll") << "a" << int(MT::BACKGAMMON_GAME_MOVE) << ROLL << true;
        // The dice are 3 and 1, so a move that claims a 2 cannot be among the offers.
        QTest::newRow("not offered") << "a" << int(MT::BACKGAMMON_GAME_MOVE)
                                     << QJsonObject{{"MoveType", 1}, {"FromPosition", 0}, {"ToPosition", 2}, {"DiceValue", 2}, {"DiceSequence", QJsonArray()}}
                                     << true;
        // A sender without a seat still gets the error, addressed to the id it used.
        QTest::newRow("not a seat") << "z" << int(MT::BACKGAMMON_GAME_MOVE) << ROLL << false;
    }
    void bad_intents_are_refused_and_send_no_state()
    {
        QFETCH(QString, from);
        QFETCH(int, type);
        QFETCH(QJsonObject, data);
        QFETCH(bool, rolled);
        RecordingSink sink;
        auto room = backgammon(sink, {3, 1});
        room->start();
        if (rolled)
            room->handle("a", MT::BACKGAMMON_GAME_MOVE, ROLL);
        sink.frames.clear();
        room->handle(from, type, data);
        // A single frame shows two things at once: the sender got its error, and no state update
        // went to either seat.
        QCOMPARE(sink.frames.size(), 1);
        QCOMPARE(sink.frames[0].to, from);
        QCOMPARE(sink.frames[0].type, int(MT::ERROR));
        QCOMPARE(sink.frames[0].data["ErrorCode"].toString(), QStringLiteral("INVALID_MOVE"));
    }

    void a_turn_goes_out_to_both_seats_and_passes_with_a_turn_change()
    {
        RecordingSink sink;
        auto room = backgammon(sink, {3, 1});
        room->start();
        room->handle("a", MT::BACKGAMMON_GAME_MOVE, ROLL);
        QCOMPARE(sink.of(MT::GAME_STATE_UPDATE).size(), 2); // one to each seat
        QJsonObject state = last_state(sink, "b");
        QCOMPARE(state["BoardState"].toObject()["Dice"].toArray(), (QJsonArray{3, 1}));
        QCOMPARE(sink.last(MT::GAME_STATE_UPDATE, "a")["GameId"].toString(), QStringLiteral("g-1"));
        // The offer is taken from b's copy of the state, so this also relies on both seats being
        // sent the mover's options. 16 to 19 plays the 3.
        room->handle("a", MT::BACKGAMMON_GAME_MOVE, as_sent(offered_single(state, 16, 19)));
        state = last_state(sink, "a");
        QCOMPARE(state["BoardState"].toObject()["CurrentTurnMoves"].toArray().size(), 1);
        sink.frames.clear();
        // 18 to 19 plays the 1, the last die left. The turn passes on this move alone, with no
        // further intent to end it.
        room->handle("a", MT::BACKGAMMON_GAME_MOVE, as_sent(offered_single(state, 18, 19)));
        // The last record of the turn, the turn change, the first of the next turn.
        QList<int> to_b;
        for (const auto &f : sink.frames)
            if (f.to == "b")
                to_b << f.type;
        // The order matters to a client: b first sees the board as a left it, then learns that the
        // turn has changed, then gets the state of its own turn.
        QCOMPARE(to_b, (QList<int>{MT::GAME_STATE_UPDATE, MT::TURN_CHANGE, MT::GAME_STATE_UPDATE}));
        const QJsonObject change = sink.last(MT::TURN_CHANGE, "b");
        QCOMPARE(change["CurrentTurn"].toString(), QStringLiteral("b"));
        QCOMPARE(change["TurnTimestamp"].toInteger(), Clock::now_ms());
        // Both dice were played, so nothing is reported as unused. Compare the blocked roll in the
        // next test, where the dice come back in this field.
        QVERIFY(change["UnusedDice"].toArray().isEmpty());
        QCOMPARE(last_state(sink, "b")["BoardState"].toObject()["CurrentTurn"].toString(), QStringLiteral("b"));
    }

    void a_roll_no_move_can_use_passes_after_a_pause()
    {
        RecordingSink sink;
        const QVector<RoomSeat> seats{person("a"), person("b")};
        // Built by hand and not through scripted_room, because the position has to be set while
        // the test still owns the referee, before it is moved into the room.
        auto referee = std::make_unique<BackgammonReferee>(GameRoom::table_for("g-1", seats), std::make_unique<ScriptedDice>(QList<int>{6, 6}));
        // White on the bar against Black's closed home board.
        BackgammonReferee::Position closed;
        // Positive counts are White's and negative ones Black's. Each side still has its 15
        // checkers: 1 on the bar and 14 on a point for White, 6 x 2 + 3 for Black.
        closed.bar[0] = 1;
        closed.points[18] = 14;
        for (int p = 0; p < 6; ++p)
            closed.points[p] = -2;
        closed.points[12] = -3;
        // Has to come before start, so that the match opens from this position and not from the
        // usual one.
        referee->set_position(closed, 0);
        auto room = std::make_unique<GameRoom>(GameKind::Backgammon, "Backgammon", "g-1", seats, &sink, std::move(referee), 1);
        room->start();
        room->handle("a", MT::BACKGAMMON_GAME_MOVE, ROLL);
        QVERIFY(last_state(sink, "a")["AvailableMovesByColumn"].toObject().isEmpty());
        // The offers are empty, yet the turn must not pass at once; the pause is what the next
        // steps measure.
        QVERIFY(sink.of(MT::TURN_CHANGE).isEmpty());
        Clock::advance(GameRoom::BLOCKED_PASS_SECONDS - 0.1);
        QVERIFY(sink.of(MT::TURN_CHANGE).isEmpty()); // time to buy a rethrow
        Clock::advance(0.2);
        // A double counts as four dice, and none of them could be played, so the pair 6, 6 is
        // reported as four sixes.
        QCOMPARE(sink.last(MT::TURN_CHANGE, "a")["UnusedDice"].toArray(), (QJsonArray{6, 6, 6, 6}));
        QCOMPARE(room->referee().current_seat(), 1);
    }

    void a_bot_acts_on_the_clock()
    {
        RecordingSink sink;
        auto room = backgammon(sink, {3, 1, 5, 2}, {person("a"), bot("AI_b")});
        room->start();
        room->handle("a", MT::BACKGAMMON_GAME_MOVE, ROLL);
        // The offers are looked up again for each move, since the first one uses up the 3 and
        // changes what is left to play.
        room->handle("a", MT::BACKGAMMON_GAME_MOVE, as_sent(offered_single(last_state(sink, "a"), 16, 19)));
        room->handle("a", MT::BACKGAMMON_GAME_MOVE, as_sent(offered_single(last_state(sink, "a"), 18, 19)));
        QCOMPARE(room->referee().current_seat(), 1);
        const int before = sink.frames.size();
        // Stops 0.05 s short of the bot's thinking time; the next advance goes 0.05 s beyond it.
        // Between them they pin the delay from both sides.
        Clock::advance(GameRoom::BOT_THINK_SECONDS - 0.05);
        QCOMPARE(sink.frames.size(), before); // it thinks first
        Clock::advance(0.1);
        QCOMPARE(last_state(sink, "a")["BoardState"].toObject()["Dice"].toArray(), (QJsonArray{5, 2}));
        // Long enough for the bot to play the 5 and the 2 and pass. The turn then rests with a, a
        // person, so time left over here does not start another bot step.
        Clock::advance(3 * GameRoom::BOT_THINK_SECONDS);
        QCOMPARE(room->referee().current_seat(), 0); // it played both dice and passed
        QCOMPARE(sink.last(MT::TURN_CHANGE, "a")["CurrentTurn"].toString(), QStringLiteral("a"));
    }

    void bots_play_a_whole_match_to_its_end()
    {
        RecordingSink sink;
        auto room = Room::create("Ludo", "g-2", {bot("AI_1", 0), bot("AI_2", 1), bot("AI_3", 2)}, &sink, 11);
        room->start();
        // The upper limit of 20000 steps of one second turns a match that never ends into a failed
        // check below instead of a test that hangs.
        for (int i = 0; i < 20000 && !room->finished(); ++i)
            Clock::advance(1.0);
        QVERIFY(room->finished());
        QVERIFY(sink.frames.isEmpty()); // nobody to tell
        QCOMPARE(sink.conclusions.size(), 1);
        QVERIFY(sink.conclusions[0].isEmpty()); // and nothing to store
    }

    void running_out_of_time_loses()
    {
        RecordingSink sink;
        auto room = backgammon(sink, {3, 1}, {person("a", 5), bot("AI_b")});
        room->start();
        Clock::advance(30 + 60 - 0.5); // the turn, then the reserve
        QVERIFY(!room->finished());
        // GET_GAME_STATE is the type of the request. The sink holds no frame of that type, so last
        // gives an empty object; the answer travels as GAME_STATE_RESPONSE.
        QCOMPARE(sink.last(MT::GET_GAME_STATE, "a"), QJsonObject());
        room->handle("a", MT::GET_GAME_STATE, {});
        const QJsonObject timing = sink.last(MT::GAME_STATE_RESPONSE, "a")["BackgammonState"].toObject()["Timing"].toObject();
        // At 89.5 s half a second of the reserve is left, and it reads as 0 here while the match
        // is still running. A reserve of 0 on the wire is therefore no proof that time is up.
        QCOMPARE(timing["ReserveTimeRemaining"].toObject()["a"].toInt(), 0);
        // Takes the total to 90.5 s, past the 30 of the turn and the 60 of the reserve. Nobody
        // sends an intent: the clock alone ends the match.
        Clock::advance(1.0);
        QVERIFY(room->finished());
        const QJsonObject end = sink.last(MT::GAME_CONCLUSION, "a");
        QCOMPARE(end["Reason"].toString(), QStringLiteral("Timeout"));
        QCOMPARE(end["WinnerId"].toString(), QStringLiteral("AI_b"));
        const QJsonObject mine = end["PlayerRewards"].toObject()["a"].toObject();
        // The opponent is a bot, so the loss is paid by the practice table.
        const Economy::Rewards loss = Economy::practice_rewards("Backgammon").loss;
        QCOMPARE(mine["XPEarned"].toInt(), loss.xp);
        QCOMPARE(mine["CupsChange"].toInt(), -5); // 5 cups cannot lose 10
        QCOMPARE(mine["NewCups"].toInt(), 0);
        QCOMPARE(sink.conclusions.size(), 1);
        QCOMPARE(sink.conclusions[0].size(), 1); // the person's result; the bot's is not stored
        QCOMPARE(sink.conclusions[0][0].cups, -5);
        QVERIFY(!sink.conclusions[0][0].winner);
    }

    void the_reserve_runs_only_past_the_turn()
    {
        RecordingSink sink;
        auto room = backgammon(sink, {3, 1, 4, 2});
        room->start();
        // The turn's own 30 seconds go first and the reserve pays for the rest: 40 - 30 = 10,
        // which leaves 60 - 10 = 50.
        Clock::advance(40); // 10 s into the reserve
        room->handle("a", MT::BACKGAMMON_GAME_MOVE, ROLL);
        room->handle("a", MT::BACKGAMMON_GAME_MOVE, as_sent(offered_single(last_state(sink, "a"), 16, 19)));
        room->handle("a", MT::BACKGAMMON_GAME_MOVE, as_sent(offered_single(last_state(sink, "a"), 18, 19)));
        // The second move has passed the turn, so this state belongs to b's turn, with a's use of
        // the reserve already settled.
        const QJsonObject reserve = last_state(sink, "a")["Timing"].toObject()["ReserveTimeRemaining"].toObject();
        QCOMPARE(reserve["a"].toInt(), 50);
        QCOMPARE(reserve["b"].toInt(), 60);
        // b's turn, a's clock stopped: a's reserve keeps what it had.
        Clock::advance(20);
        room->handle("a", MT::GET_GAME_STATE, {});
        const QJsonObject later = sink.last(MT::GAME_STATE_RESPONSE, "a")["BackgammonState"].toObject()["Timing"].toObject();
        QCOMPARE(later["ReserveTimeRemaining"].toObject()["a"].toInt(), 50);
    }

    void resigning_ends_a_two_seat_match_for_both()
    {
        RecordingSink sink;
        auto room = backgammon(sink, {3, 1}, {person("a", 100, 50), person("b", 100, 50)});
        room->start();
        // It is a's turn when b resigns: giving up does not wait for the turn, unlike a roll or a
        // move.
        room->handle("b", MT::RESIGN_FROM_GAME, {{"GameId", "g-1"}});
        QVERIFY(room->finished());
        for (const QString &who : {QStringLiteral("a"), QStringLiteral("b")}) {
            const QJsonObject end = sink.last(MT::GAME_CONCLUSION, who);
            QCOMPARE(end["GameId"].toString(), QStringLiteral("g-1"));
            QCOMPARE(end["WinnerId"].toString(), QStringLiteral("a"));
            QCOMPARE(end["Reason"].toString(), QStringLiteral("Resignation"));
        }
        QCOMPARE(sink.conclusions.size(), 1);
        QCOMPARE(sink.conclusions[0].size(), 2);
        // Nothing moves once the match is over.
        sink.frames.clear();
        room->handle("a", MT::BACKGAMMON_GAME_MOVE, ROLL);
        QCOMPARE(sink.last(MT::ERROR, "a")["ErrorCode"].toString(), QStringLiteral("INVALID_MOVE"));
        // A second resignation must not conclude the match again, since each call to concluded
        // hands the sink results to store.
        room->handle("a", MT::RESIGN_FROM_GAME, {});
        QCOMPARE(sink.conclusions.size(), 1);
    }

    // What b's resignation pays each seat: a game of two people by each one's league step,
    // a friend's game only its stakes less the fee, and XP. (Practice: the timeout above.)
    void what_a_finished_match_pays_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QVector<RoomSeat>>("seats");
        QTest::addColumn<QList<int>>("coins"); // a (the winner), then b
        QTest::addColumn<QList<int>>("cups");
        QTest::addColumn<QList<int>>("xp");
        // Works on its own copy of the seat, so a row can wrap person(...) directly.
        const auto friendly = [](RoomSeat s) {
            s.friendly = true;
            return s;
        };
        // The loser's cups stop at zero: b starts with 0 and so loses 0. In the Ludo row further
        // down, b has 20 and loses 15.
        QTest::newRow("league, bronze low") << "Backgammon" << QVector<RoomSeat>{person("a", 100), person("b", 0)}
                                            << QList<int>{1900, -1000} << QList<int>{20, 0} << QList<int>{100, 25};
        // The two sides do not mirror each other. The winner is paid by the step of 150 cups and
        // the loser charged by that of 450, so 3800 gained stands against 7500 lost.
        QTest::newRow("league, each by their own step") << "Backgammon" << QVector<RoomSeat>{person("a", 150), person("b", 450)}
                                                        << QList<int>{3800, -7500} << QList<int>{25, -35} << QList<int>{150, 100};
        // Coins are 0.8 of the first row's: 1900 x 0.8 = 1520 and 1000 x 0.8 = 800. XP is not
        // scaled and stays at 100 and 25.
        QTest::newRow("league coins scaled for ludo") << "Ludo" << QVector<RoomSeat>{person("a", 0), person("b", 20)}
                                                      << QList<int>{1520, -800} << QList<int>{20, -15} << QList<int>{100, 25};
        // The winner gains the other's 1000 less a fee of 100, and the loser pays the whole 1000.
        // League cups do not move, whatever the seats hold.
        QTest::newRow("friends for 1000") << "Backgammon"
                                          << QVector<RoomSeat>{friendly(person("a", 100, 1000)), friendly(person("b", 100, 1000))}
                                          << QList<int>{900, -1000} << QList<int>{0, 0} << QList<int>{60, 20};
        // No stake means no coins either way, but both players still earn XP.
        QTest::newRow("friends for nothing") << "SnakesAndLadders"
                                             << QVector<RoomSeat>{friendly(person("a", 100)), friendly(person("b", 100))}
                                             << QList<int>{0, 0} << QList<int>{0, 0} << QList<int>{40, 15};
    }
    void what_a_finished_match_pays()
    {
        QFETCH(QString, game);
        QFETCH(QVector<RoomSeat>, seats);
        QFETCH(QList<int>, coins);
        QFETCH(QList<int>, cups);
        QFETCH(QList<int>, xp);
        RecordingSink sink;
        auto room = Room::create(game, "g-9", seats, &sink, 9);
        room->start();
        // b gives up in every row, so seat 0 is the winner throughout and the expected lists can
        // be written winner first.
        room->handle("b", MT::RESIGN_FROM_GAME, {});
        QVERIFY(room->finished());
        QCOMPARE(sink.conclusions.size(), 1);
        const QVector<SeatResult> results = sink.conclusions[0];
        QCOMPARE(results.size(), 2);
        // Read from the loser's frame: each seat is told the rewards of both, not just its own.
        const QJsonObject rewards = sink.last(MT::GAME_CONCLUSION, "b")["PlayerRewards"].toObject();
        for (int i = 0; i < 2; ++i) {
            const QString who = seats[i].player_id;
            // Results come in seat order, which is what lets the loop compare them with the row's
            // lists by index.
            QCOMPARE(results[i].player_id, who);
            QCOMPARE(results[i].winner, i == 0);
            QCOMPARE(results[i].coins, coins[i]);
            QCOMPARE(results[i].cups, cups[i]);
            QCOMPARE(results[i].xp, xp[i]);
            // What the conclusion tells the seats is what the sink is told to store.
            QCOMPARE(rewards[who].toObject()["CoinsEarned"].toInt(), coins[i]);
            QCOMPARE(rewards[who].toObject()["CupsChange"].toInt(), cups[i]);
            QCOMPARE(rewards[who].toObject()["NewCups"].toInt(), seats[i].league_cups + cups[i]);
        }
    }

    void a_seat_that_leaves_a_bigger_match_is_played_by_a_bot()
    {
        RecordingSink sink;
        auto room = Room::create("SnakesAndLadders", "g-3", {person("a"), person("b"), bot("AI_c")}, &sink, 3);
        room->start();
        room->handle("a", MT::RESIGN_FROM_GAME, {});
        QVERIFY(!room->finished());
        const QJsonObject end = sink.last(MT::GAME_CONCLUSION, "a");
        QCOMPARE(end["Reason"].toString(), QStringLiteral("Resignation"));
        // Three seats were playing and two go on, so a's conclusion names no winner. It is sent to
        // a alone, as b's match has not ended.
        QCOMPARE(end["WinnerId"].toString(), QString());
        QVERIFY(sink.of(MT::GAME_CONCLUSION, "b").isEmpty());
        sink.frames.clear();
        // It was a's turn when a left, so the match would stall here if nothing took over that
        // seat.
        Clock::advance(5 * GameRoom::BOT_THINK_SECONDS); // a's seat rolls and commits by itself
        QVERIFY(!sink.of(MT::SNL_STATE_UPDATE, "b").isEmpty());
        // The seat plays on, but the person who left it is no longer sent its states.
        QVERIFY(sink.of(MT::SNL_STATE_UPDATE, "a").isEmpty());
        // The cast is needed because Room::create returns the base type, while referee belongs to
        // GameRoom.
        QVERIFY(static_cast<GameRoom &>(*room).referee().current_seat() != 0);
        room->handle("b", MT::RESIGN_FROM_GAME, {}); // no person is left
        QVERIFY(room->finished());
        QCOMPARE(sink.last(MT::GAME_CONCLUSION, "b")["WinnerId"].toString(), QStringLiteral("AI_c"));
        // There is one conclusion for the whole match. The result of a, who left early, is
        // delivered together with b's at the end and not at the moment of leaving.
        QCOMPARE(sink.conclusions.size(), 1);
        QCOMPARE(sink.conclusions[0].size(), 2); // both people lost
    }

    void a_stuck_roll_still_passes_when_its_seat_leaves()
    {
        RecordingSink sink;
        LudoRules six_only;
        // Under this rule a roll of 3 cannot bring a piece in from the start, so the first throw
        // leaves a with no move.
        six_only.entry_rule = LudoReferee::SixOnly;
        auto room = scripted_room<LudoReferee>(GameKind::Ludo, "Ludo", sink, {person("a"), person("b"), bot("AI_c")}, {3}, six_only);
        room->start();
        room->handle("a", MT::LUDO_GAME_MOVE, {{"Move", QJsonObject{{"MoveType", 0}, {"PlayerColor", 1}}}});
        QCOMPARE(room->referee().turn_end(), TurnEnd::Blocked);
        // Leaves during the pause. The pass was already pending for a person's seat and must still
        // happen now that a bot plays it.
        room->handle("a", MT::RESIGN_FROM_GAME, {});
        // The clock has stood still since the roll, so this is the full pause counted from there.
        // The turn goes to b, a person, and stays there.
        Clock::advance(GameRoom::BLOCKED_PASS_SECONDS);
        QCOMPARE(room->referee().current_seat(), 1);
        QCOMPARE(sink.last(MT::TURN_CHANGE, "b")["UnusedDice"].toArray(), (QJsonArray{3}));
    }

    void a_rethrow_data()
    {
        QTest::addColumn<int>("gems");
        QTest::addColumn<bool>("rolled");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("used");
        QTest::addColumn<QString>("code");
        const int price = Economy::gem_actions().rethrow_price;
        // Exactly the price, so that a successful purchase must leave 0 gems; one gem less in the
        // next row is refused.
        QTest::newRow("bought") << price << true << false << 0 << "";
        QTest::newRow("too few gems") << price - 1 << true << false << 0 << "INSUFFICIENT_GEMS";
        QTest::newRow("before the roll") << price << false << false << 0 << "INVALID_PHASE";
        QTest::newRow("after a move") << price << true << true << 0 << "INVALID_PHASE";
        // The wallet is well filled here, so the limit and not the price is what refuses the
        // rethrow.
        QTest::newRow("the match's rethrows used") << 100 << true << false << Economy::gem_actions().rethrow_limit << "LIMIT_REACHED";
    }
    void a_rethrow()
    {
        QFETCH(int, gems);
        QFETCH(bool, rolled);
        QFETCH(bool, moved);
        QFETCH(int, used);
        QFETCH(QString, code);
        RecordingSink sink;
        QList<int> rolls{3, 1};
        // One pair for each rethrow made in the setup and one for the rethrow under test.
        for (int i = 0; i < used + 1; ++i)
            rolls << 5 << 2;
        auto room = backgammon(sink, rolls);
        room->start();
        // Pays for the rethrows of the setup. The row's own amount is set only after them, so
        // earlier purchases do not eat into it.
        sink.gems["a"] = 100;
        if (rolled)
            room->handle("a", MT::BACKGAMMON_GAME_MOVE, ROLL);
        for (int i = 0; i < used; ++i)
            room->handle("a", MT::RETHROW_DICE, {{"GameId", "g-1"}});
        if (moved)
            room->handle("a", MT::BACKGAMMON_GAME_MOVE, as_sent(offered_single(last_state(sink, "a"), 16, 19)));
        sink.gems["a"] = gems;
        sink.frames.clear();
        room->handle("a", MT::RETHROW_DICE, {{"GameId", "g-1"}});
        if (!code.isEmpty()) {
            // The error is the only frame, so a refused rethrow sends neither seat an event or a
            // new state.
            QCOMPARE(sink.frames.size(), 1);
            QCOMPARE(sink.last(MT::ERROR, "a")["ErrorCode"].toString(), code);
            QCOMPARE(sink.gems["a"], gems); // nothing charged
            return;
        }
        QCOMPARE(sink.gems["a"], 0);
        for (const QString &who : {QStringLiteral("a"), QStringLiteral("b")}) {
            const QJsonObject event = sink.last(MT::GEM_ACTION_EVENT, who);
            QCOMPARE(event["Action"].toString(), QStringLiteral("rethrow"));
            QCOMPARE(event["PlayerId"].toString(), QStringLiteral("a"));
            QCOMPARE(event["GemsSpent"].toInt(), Economy::gem_actions().rethrow_price);
        }
        const QJsonObject bs = last_state(sink, "b")["BoardState"].toObject();
        // The new pair replaces the 3 and 1 of the first roll, and b sees it as well.
        QCOMPARE(bs["Dice"].toArray(), (QJsonArray{5, 2}));
        QCOMPARE(bs["Player1State"].toObject()["GemRethrowsUsed"].toInt(), 1);
    }

    void buying_a_power_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("power");
        // Powers bought beforehand and kept in the bag, as opposed to used, which counts those
        // bought and spent.
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("used");
        QTest::addColumn<int>("gems");
        QTest::addColumn<QString>("code");
        QTest::newRow("ludo, a shield") << "Ludo" << int(LudoReferee::Shield) << 0 << 0 << 100 << "";
        QTest::newRow("snakes, a thief") << "SnakesAndLadders" << int(SnakesReferee::Thief) << 0 << 0 << 100 << "";
        // Three purchases come before this one, just as in the row for used purchases. Here the
        // powers are still held, so the bag is what refuses the fourth.
        QTest::newRow("a full bag") << "Ludo" << int(LudoReferee::Shield) << 3 << 0 << 100 << "INVENTORY_FULL";
        QTest::newRow("no such power") << "SnakesAndLadders" << 7 << 0 << 0 << 100 << "INVALID_POWER";
        QTest::newRow("backgammon has none") << "Backgammon" << 1 << 0 << 0 << 100 << "INVALID_POWER";
        QTest::newRow("the match's purchases used") << "SnakesAndLadders" << int(SnakesReferee::Freeze) << 0 << 3 << 100 << "LIMIT_REACHED";
        QTest::newRow("too few gems") << "Ludo" << int(LudoReferee::Thief) << 0 << 0 << 11 << "INSUFFICIENT_GEMS";
    }
    void buying_a_power()
    {
        QFETCH(QString, game);
        QFETCH(int, power);
        QFETCH(int, held);
        QFETCH(int, used);
        QFETCH(int, gems);
        QFETCH(QString, code);
        RecordingSink sink;
        auto room = Room::create(game, "g-4", {person("a"), person("b")}, &sink, 4);
        room->start();
        const auto &referee = static_cast<GameRoom &>(*room).referee();
        // Enough for the setup purchases; the row's own amount replaces it before the purchase
        // under test.
        sink.gems["a"] = 1000;
        for (int i = 0; i < held; ++i)
            room->handle("a", MT::BUY_POWER, {{"PowerType", power}});
        // Powers bought and spent at once: only the count of purchases stands in the way.
        for (int i = 0; i < used; ++i) {
            room->handle("a", MT::BUY_POWER, {{"PowerType", SnakesReferee::SpeedBoost}});
            room->handle("a", MT::SNL_POWER_ACTIVATE, {{"Activation", QJsonObject{{"PowerType", SnakesReferee::SpeedBoost}}}});
        }
        // Confirms that the setup purchases really went through; otherwise a refusal below could
        // have another cause.
        QCOMPARE(referee.power_buys_used(0), held + used);
        sink.gems["a"] = gems;
        sink.frames.clear();
        room->handle("a", MT::BUY_POWER, {{"GameId", "g-4"}, {"PowerType", power}});
        if (!code.isEmpty()) {
            QCOMPARE(sink.frames.size(), 1);
            QCOMPARE(sink.last(MT::ERROR, "a")["ErrorCode"].toString(), code);
            QCOMPARE(sink.gems["a"], gems);
            return;
        }
        const int price = Economy::power_price(referee.power_name(power));
        QCOMPARE(sink.gems["a"], gems - price);
        const QJsonObject event = sink.last(MT::GEM_ACTION_EVENT, "b");
        QCOMPARE(event["PlayerId"].toString(), QStringLiteral("a"));
        QCOMPARE(event["PowerType"].toInt(), power);
        QCOMPARE(event["GemsSpent"].toInt(), price);
        // Rethrows and power purchases share one event type, so Action is what a client tells them
        // apart by.
        QVERIFY(event["Action"].toString() != u"rethrow");
        const QJsonObject state = game == u"Ludo" ? sink.last(MT::LUDO_STATE_UPDATE, "b")["GameState"].toObject()
                                                  : sink.last(MT::SNL_STATE_UPDATE, "b")["State"].toObject();
        const QJsonObject bs = state["BoardState"].toObject();
        // Seat 0 is the yellow player in Ludo and the first entry of Players in snakes and
        // ladders.
        const QJsonObject buyer = game == u"Ludo" ? bs["YellowPlayer"].toObject() : bs["Players"].toArray()[0].toObject();
        // Expects exactly one power and one purchase, so a row that succeeds must have held and
        // used at 0.
        QCOMPARE(buyer["PowerInventory"].toArray(), (QJsonArray{QJsonObject{{"PowerType", power}}}));
        QCOMPARE(buyer["GemPowerBuysUsed"].toInt(), 1);
    }

    void a_state_request_is_answered_in_the_game_s_own_shape_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("type");
        QTest::newRow("backgammon") << "Backgammon" << int(MT::GAME_STATE_RESPONSE);
        QTest::newRow("ludo") << "Ludo" << int(MT::LUDO_STATE_RESPONSE);
        QTest::newRow("snakes and ladders") << "SnakesAndLadders" << int(MT::SNL_STATE_RESPONSE);
    }
    void a_state_request_is_answered_in_the_game_s_own_shape()
    {
        QFETCH(QString, game);
        QFETCH(int, type);
        RecordingSink sink;
        auto room = Room::create(game, "g-5", {person("a"), person("b")}, &sink, 4);
        room->start();
        sink.frames.clear();
        // The request has one type for the three games; only the answer's type and shape depend on
        // the game.
        room->handle("b", MT::GET_GAME_STATE, {{"GameId", "g-5"}, {"PlayerId", "b"}});
        QCOMPARE(sink.frames.size(), 1);
        QCOMPARE(sink.frames[0].to, QStringLiteral("b"));
        const QJsonObject r = sink.last(type, "b");
        if (game == u"Backgammon")
            QCOMPARE(r["BackgammonState"].toObject()["Game"].toObject()["GameId"].toString(), QStringLiteral("g-5"));
        else if (game == u"Ludo")
            QCOMPARE(r["LudoState"].toObject()["Game"].toObject()["GameId"].toString(), QStringLiteral("g-5"));
        else
            QVERIFY(r["GameId"].toString() == u"g-5" && r["State"].isObject());
        // A seat that comes back is told it joined, then given the same state.
        sink.frames.clear();
        // Going offline adds no frame of its own: the two counted below are the join answer and
        // the state.
        room->seat_offline("a");
        room->seat_back("a");
        QCOMPARE(sink.frames.size(), 2);
        QCOMPARE(sink.frames[0].type, int(MT::GAME_RESTORE_RESPONSE));
        QVERIFY(sink.frames[0].data["Success"].toBool());
        QCOMPARE(sink.frames[0].data["Action"].toString(), QStringLiteral("joined"));
        QCOMPARE(sink.frames[0].data["GameId"].toString(), QStringLiteral("g-5"));
        QCOMPARE(sink.frames[1].type, type);
    }

    void the_restore_prompt()
    {
        RecordingSink sink;
        // No dice are scripted because nobody rolls in this test.
        auto room = backgammon(sink, {}, {person("a", 30), person("b")});
        room->start();
        Clock::advance(12);
        const QJsonObject prompt = room->restore_prompt_for("a");
        QCOMPARE(prompt["GameId"].toString(), QStringLiteral("g-1"));
        QCOMPARE(prompt["GameType"].toString(), QStringLiteral("Backgammon"));
        QCOMPARE(prompt["OpponentName"].toString(), QStringLiteral("name of b"));
        QCOMPARE(prompt["OpponentAvatarUrl"].toString(), QStringLiteral("look of b"));
        // 12 of the turn's 30 seconds have gone, so 18 are left.
        QCOMPARE(prompt["TurnTimeRemaining"].toInt(), 18);
        // Two people: a league game, paid by the step of a's 30 cups.
        const Economy::GameRewards step = Economy::league_rewards("Backgammon", 30);
        QCOMPARE(prompt["WinReward"].toObject()["Cups"].toInt(), step.win.cups);
        QCOMPARE(prompt["WinReward"].toObject()["Coins"].toInt(), step.win.coins);
        QCOMPARE(prompt["LoseReward"].toObject()["Coins"].toInt(), step.loss.coins);
        // An id without a seat gets an empty object, which tells the caller that there is nothing
        // to restore.
        QVERIFY(room->restore_prompt_for("nobody").isEmpty());
    }

    void chat_is_relayed_under_the_seat_s_own_name()
    {
        RecordingSink sink;
        auto room = Room::create("Ludo", "g-6", {person("a"), person("b"), person("c"), bot("AI_d")}, &sink, 6);
        room->start();
        sink.frames.clear();
        // The sender name in the intent is a false one; the relay must replace it with the name
        // from the seat.
        room->handle("a", MT::CHAT_MESSAGE, {{"Message", "سلام"}, {"SenderName", "someone else"}, {"Timestamp", 1}});
        QCOMPARE(sink.frames.size(), 2); // b and c; not back to a, not to the bot
        for (const auto &f : sink.frames) {
            QVERIFY(f.to == u"b" || f.to == u"c");
            QCOMPARE(f.data["Message"].toString(), QStringLiteral("سلام"));
            QCOMPARE(f.data["SenderName"].toString(), QStringLiteral("name of a"));
        }
        // A message of blanks is dropped silently: the count stays at 2, so not even an error goes
        // back.
        room->handle("a", MT::CHAT_MESSAGE, {{"Message", "  "}});
        QCOMPARE(sink.frames.size(), 2);
    }

    void emotes_and_their_cooldown()
    {
        RecordingSink sink;
        auto room = backgammon(sink, {});
        room->start();
        // The sink's answer to the charge: accepted, with 950 coins and 30 gems left. The
        // acknowledgement must pass on those balances.
        sink.emote_charge = RoomSink::EmoteCharge{true, 950, 30};
        sink.frames.clear();
        const QJsonObject emote{{"GameId", "g-1"}, {"TargetPlayerId", "b"}, {"EmoteId", "heart"}};
        room->handle("a", MT::SEND_EMOTE, emote);
        for (const QString &who : {QStringLiteral("a"), QStringLiteral("b")}) {
            const QJsonObject event = sink.last(MT::EMOTE_EVENT, who);
            QCOMPARE(event["SenderPlayerId"].toString(), QStringLiteral("a"));
            QCOMPARE(event["TargetPlayerId"].toString(), QStringLiteral("b"));
            QCOMPARE(event["EmoteId"].toString(), QStringLiteral("heart"));
        }
        QCOMPARE(sink.last(MT::EMOTE_ACK, "a"), (QJsonObject{{"Success", true}, {"NewCoins", 950}, {"NewGems", 30}}));
        Clock::advance(2);
        room->handle("a", MT::SEND_EMOTE, emote);
        QJsonObject ack = sink.last(MT::EMOTE_ACK, "a");
        // Emote refusals arrive inside the acknowledgement and not as an ERROR frame.
        QCOMPARE(ack["ErrorCode"].toString(), QStringLiteral("EMOTE_COOLDOWN"));
        QCOMPARE(ack["CooldownRemainingSeconds"].toInt(), Economy::EMOTE_COOLDOWN_SECONDS - 2);
        // With the 2 seconds above, more than the full cooldown has passed since the first emote,
        // so the next refusal comes from the charge and not from the wait.
        Clock::advance(Economy::EMOTE_COOLDOWN_SECONDS);
        sink.emote_charge = RoomSink::EmoteCharge{false, -1, -1};
        room->handle("a", MT::SEND_EMOTE, emote);
        QCOMPARE(sink.last(MT::EMOTE_ACK, "a")["ErrorCode"].toString(), QStringLiteral("INSUFFICIENT_FUNDS"));
        room->handle("a", MT::SEND_EMOTE, {{"TargetPlayerId", "nobody"}, {"EmoteId", "heart"}});
        // The default of true makes a missing Success field fail the check, instead of passing as
        // false.
        QCOMPARE(sink.last(MT::EMOTE_ACK, "a")["Success"].toBool(true), false);
        // Only the first emote reached b; the three refused ones were not shown.
        QCOMPARE(sink.of(MT::EMOTE_EVENT, "b").size(), 1);
        // Free emotes with no wallet behind them go out without an acknowledgement.
        sink.emote_charge = RoomSink::EmoteCharge{};
        sink.frames.clear();
        // Sent by b, who has not sent one before, so no cooldown of its own is running.
        room->handle("b", MT::SEND_EMOTE, {{"TargetPlayerId", "a"}, {"EmoteId", "laugh"}});
        QCOMPARE(sink.of(MT::EMOTE_EVENT).size(), 2);
        QVERIFY(sink.of(MT::EMOTE_ACK).isEmpty());
    }
};

// Provides a main without a GUI application. The include of the moc file after it is needed
// because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(GameRoomTest)
#include "test_game_room.moc"
