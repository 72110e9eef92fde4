/*
 * Checks the functions that read a backgammon match out of its JSON state: points, dice, seats,
 * clocks, moves and the list of problems. Most tests are table driven: a _data slot fills named
 * rows, and Qt Test runs the slot of the same name once per row. The readers must answer
 * unreadable input with a default, while problems() must describe such input in words, so similar
 * bad JSON turns up in both tables. The last test turns to the mock scenes and checks that they
 * are well formed, add up to full sets of checkers and hold a known compound move.
 */
#include "game/backgammon/backgammon_records.h"
#include "game/backgammon/mock_backgammon_scenes.h"
#include "support/test_loop.h"

#include <QJsonDocument>
#include <QTest>

using namespace Backgammon;
using M = MockBackgammonScenes;

namespace {

// Text that does not parse gives an empty object and no error, so a typo in a literal would show
// up as default values.
QJsonObject obj(const char *json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

class TestBackgammonRecords : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void reads_with_defaults_data();
    void reads_with_defaults();
    void derived_facts();
    void clocks_data();
    void clocks();
    void problems_name_what_cannot_be_read_data();
    void problems_name_what_cannot_be_read();
    void fixtures_are_fresh_and_well_formed();
};

void TestBackgammonRecords::reads_with_defaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("point_index");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("color");
    QTest::addColumn<QList<int>>("dice");
    QTest::addColumn<int>("bar");

    QTest::newRow("no BoardState") << QByteArray("{}") << 0 << 0 << 0 << QList<int>{} << 0;
    QTest::newRow("BoardState not an object") << QByteArray(R"({"BoardState": [1]})") << 0 << 0 << 0 << QList<int>{} << 0;
    // Board has one entry while index 5 is asked for: a point past the end must read as empty.
    QTest::newRow("short board") << QByteArray(R"({"BoardState": {"Board": [{"count": 2, "color": 1}]}})") << 5 << 0 << 0
                                 << QList<int>{} << 0;
    QTest::newRow("entry not an object") << QByteArray(R"({"BoardState": {"Board": [3]}})") << 0 << 0 << 0 << QList<int>{} << 0;
    // Truncating gives 3, 2 and 4 here; rounding would turn 3.9 into 4 and 4.7 into 5.
    QTest::newRow("fractions truncate") << QByteArray(R"({"BoardState": {"Board": [{"count": 3.9, "color": 2.2}], "Dice": [4.7, 2.0]}})")
                                        << 0 << 3 << 2 << QList<int>{4, 2} << 0;
    // Fifteen is the ceiling for a point and for the bar alike, so 4000 and 99999 both read as 15.
    QTest::newRow("counts clamped") << QByteArray(R"({"BoardState": {"Board": [{"count": 4000, "color": 1}],
                                         "Player1State": {"PiecesOnBar": 99999}}})")
                                    << 0 << 15 << 1 << QList<int>{} << 15;
    // A count of -4 reads as 0, and the colour becomes 0 as well although the JSON says 1: an
    // empty point belongs to nobody.
    QTest::newRow("negative count") << QByteArray(R"({"BoardState": {"Board": [{"count": -4, "color": 1}],
                                         "Player1State": {"PiecesOnBar": -2}}})")
                                    << 0 << 0 << 0 << QList<int>{} << 0;
    // dice() drops the text entry but keeps 0 and 9; judging the range is left to problems().
    QTest::newRow("bad dice") << QByteArray(R"({"BoardState": {"Dice": [0, 9, "x"]}})") << 0 << 0 << 0 << QList<int>{0, 9} << 0;
    QTest::newRow("dice not a list") << QByteArray(R"({"BoardState": {"Dice": "3,5"}})") << 0 << 0 << 0 << QList<int>{} << 0;
    QTest::newRow("unknown colour") << QByteArray(R"({"BoardState": {"Board": [{"count": 2, "color": 7}]}})") << 0 << 2 << 0
                                    << QList<int>{} << 0;
}

void TestBackgammonRecords::reads_with_defaults()
{
    QFETCH(QByteArray, json);
    QFETCH(int, point_index);
    const QJsonObject state = QJsonDocument::fromJson(json).object();
    const QJsonObject bs = board_state(state);
    const Point p = point(bs, point_index);
    // QTEST looks up the expected value by column name, so these strings and the value types must
    // match the addColumn calls.
    QTEST(p.count, "count");
    QTEST(int(p.color), "color");
    QTEST(dice(bs), "dice");
    QTEST(seat(bs, PieceColor::White).pieces_on_bar, "bar");
}

void TestBackgammonRecords::derived_facts()
{
    const QJsonObject bar = M::BarPlusDiceThrow();
    QCOMPARE(local_color(bar, M::LocalPlayerId), PieceColor::White);
    QCOMPARE(local_color(bar, M::OpponentId), PieceColor::Black);
    // An empty id matches no seat, so it has no colour and, below, no turn.
    QCOMPARE(local_color(bar, QString()), PieceColor::None);
    QCOMPARE(local_color(QJsonObject(), M::LocalPlayerId), PieceColor::None);
    QVERIFY(is_my_turn(bar, M::LocalPlayerId));
    QVERIFY(!is_my_turn(bar, QString()));
    QVERIFY(!must_roll(bar, M::LocalPlayerId));
    // Same state and player with the dice taken away: a roll is due when it is the player's turn
    // and no dice are there.
    QVERIFY(must_roll(M::with_dice(bar, {}), M::LocalPlayerId));
    QVERIFY(own_on_bar(bar, M::LocalPlayerId));
    QVERIFY(!own_on_bar(bar, M::OpponentId));
    QVERIFY(!can_undo(bar));
    // A bar move is found under "-30", never "30".
    const QJsonObject avail = available_moves(bar);
    QCOMPARE(moves_from(avail, BACKGAMMON_WAIT_ROW_WHITE).size(), 2);
    QCOMPARE(moves_from(avail, BACKGAMMON_OUT_ROW_WHITE).size(), 0);
    const QJsonObject no_type = obj(R"({"FromPosition": 3})");
    // An absent field gives a fallback: -1 for the type, 0 for the die, false for a capture, and
    // for the target whatever the caller passes in, here -999.
    QCOMPARE(move_type(no_type), -1);
    QCOMPARE(to_position(no_type, -999), -999);
    QCOMPARE(dice_value(no_type), 0);
    QCOMPARE(was_captured(no_type), false);
    QCOMPARE(bar_code(PieceColor::Black), BACKGAMMON_WAIT_ROW_BLACK);
    QCOMPARE(bar_code(PieceColor::None), -1);
}

void TestBackgammonRecords::clocks_data()
{
    QTest::addColumn<QByteArray>("timing");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<double>("turn");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<int>("reserve");

    // Milliseconds, equal to the TurnStartTime of most rows, so t0 + 12000 means 12 s into the
    // turn. The expected turn and remaining times are in seconds.
    const qint64 t0 = 1767139200000LL;
    QTest::newRow("45,000 ms") << QByteArray(R"({"TurnDurationMs": 45000, "TurnStartTime": 1767139200000})") << t0 << 45.0 << 45.0 << 0;
    QTest::newRow("12 s late") << QByteArray(R"({"TurnDurationMs": 30000, "TurnStartTime": 1767139200000})") << t0 + 12000
                               << 30.0 << 18.0 << 0;
    // 90 s into a 30 s turn would leave -60; the remaining time stops at 0.
    QTest::newRow("long over") << QByteArray(R"({"TurnDurationMs": 30000, "TurnStartTime": 1767139200000})") << t0 + 90000
                               << 30.0 << 0.0 << 0;
    // The start lies 60 s after now, which would leave 90 s; the result is capped at the turn's
    // 30.
    QTest::newRow("future stamp") << QByteArray(R"({"TurnDurationMs": 30000, "TurnStartTime": 1767139260000})") << t0 << 30.0
                                  << 30.0 << 0;
    // A duration of 0 counts as absent and gives 30 s, and without a start stamp the whole turn
    // remains.
    QTest::newRow("no duration, no start") << QByteArray(R"({"TurnDurationMs": 0})") << t0 << 30.0 << 30.0 << 0;
    QTest::newRow("no timing") << QByteArray() << t0 << 30.0 << 30.0 << 0;
    QTest::newRow("reserve 12.9 s") << QByteArray(R"({"ReserveTimeRemaining": {"me": 12.9}})") << t0 << 30.0 << 30.0 << 12;
    QTest::newRow("negative reserve") << QByteArray(R"({"ReserveTimeRemaining": {"me": -3}})") << t0 << 30.0 << 30.0 << 0;
    // Reserve time is looked up by player id, so the 40 s of "you" must not reach "me".
    QTest::newRow("reserve of another") << QByteArray(R"({"ReserveTimeRemaining": {"you": 40}})") << t0 << 30.0 << 30.0 << 0;
}

void TestBackgammonRecords::clocks()
{
    QFETCH(QByteArray, timing);
    QFETCH(qint64, now);
    QJsonObject state;
    // The "no timing" row leaves the key out altogether, which is not the same input as an empty
    // Timing object.
    if (!timing.isEmpty())
        state.insert(QStringLiteral("Timing"), QJsonDocument::fromJson(timing).object());
    const double t = turn_seconds(state);
    QTEST(t, "turn");
    // The time is passed in rather than read from a clock, which keeps the expected values exact.
    QTEST(remaining_turn_seconds(state, t, now), "remaining");
    QTEST(reserve_seconds(state, QStringLiteral("me")), "reserve");
}

void TestBackgammonRecords::problems_name_what_cannot_be_read_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no BoardState") << QByteArray("{}") << "no BoardState";
    QTest::newRow("BoardState list") << QByteArray(R"({"BoardState": []})") << "BoardState is not an object";
    QTest::newRow("entry") << QByteArray(R"({"BoardState": {"Board": [1]}})") << "Board[0] is not an object";
    // The message quotes the raw 5000, although point() clamps such counts to 15.
    QTest::newRow("huge count") << QByteArray(R"({"BoardState": {"Board": [{"count": 5000}]}})") << "Board[0] count 5000 outside 0..15";
    QTest::newRow("dice x") << QByteArray(R"({"BoardState": {"Board": [], "Dice": [0, 9, "x"]}})") << "Dice entry is not a number";
    QTest::newRow("dice 9") << QByteArray(R"({"BoardState": {"Board": [], "Dice": [9]}})") << "Dice entry 9 outside 1..6";
    QTest::newRow("key abc") << QByteArray(R"({"AvailableMovesByColumn": {"abc": []}})") << "AvailableMovesByColumn key \"abc\" names no origin";
    // Being a number is not enough for a key: 99 parses, yet it is no point and no bar code.
    QTest::newRow("key 99") << QByteArray(R"({"AvailableMovesByColumn": {"99": []}})") << "AvailableMovesByColumn key \"99\" names no origin";
    QTest::newRow("value not a list") << QByteArray(R"({"AvailableMovesByColumn": {"3": {}}})") << "AvailableMovesByColumn[\"3\"] is not a list";
    QTest::newRow("no MoveType") << QByteArray(R"({"AvailableMovesByColumn": {"3": [{"ToPosition": 5}]}})") << "a move under \"3\" has no MoveType";
}

void TestBackgammonRecords::problems_name_what_cannot_be_read()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, problem);
    const QStringList found = problems(QJsonDocument::fromJson(json).object());
    // Looks for one message among those found, since a row may hold further problems: the
    // AvailableMovesByColumn rows, for one, have no BoardState.
    QVERIFY2(found.contains(problem), qPrintable(found.join(QStringLiteral("; "))));
}

void TestBackgammonRecords::fixtures_are_fresh_and_well_formed()
{
    for (auto make : {&M::StartingPosition, &M::WhiteBearOff, &M::DoubledSixes, &M::BarPlusDiceThrow}) {
        QJsonObject a = make();
        QVERIFY2(problems(a).isEmpty(), qPrintable(problems(a).join(QStringLiteral("; "))));
        // Emptying the board in this object must not show in the next one that make() returns.
        a.insert(QStringLiteral("BoardState"), QJsonObject());
        QVERIFY(has_board_state(make()) && !board_state(make()).isEmpty());
        int white = 0, black = 0;
        const QJsonObject bs = board_state(make());
        // Whatever is not White's is added to black; an empty point also goes there but adds 0.
        for (int i = 0; i < POINT_COUNT; ++i)
            (point(bs, i).color == PieceColor::White ? white : black) += point(bs, i).count;
        white += seat(bs, PieceColor::White).pieces_on_bar + seat(bs, PieceColor::White).pieces_off_board;
        black += seat(bs, PieceColor::Black).pieces_on_bar + seat(bs, PieceColor::Black).pieces_off_board;
        QCOMPARE(white, 15);
        // The bear-off fixture keeps Black's fifteen on the board and three more borne off.
        QVERIFY(black == 15 || (make == &M::WhiteBearOff && black == 18));
    }
    // The compound move from point 0 with 3 then 5.
    const QJsonObject c = moves_from(available_moves(M::StartingPosition()), 0).at(1).toObject();
    // 0 + 3 + 5 = 8. No single die covers the move, so its dice value is 0 and DiceSequence lists
    // both.
    QCOMPARE(to_position(c, -1), 8);
    QCOMPARE(dice_value(c), 0);
    QCOMPARE(c.value(QStringLiteral("DiceSequence")).toArray(), (QJsonArray{3, 5}));
    QCOMPARE(legs(c).size(), 2);
    // The legs chain: 0 to 3 with the 3, then from 3 with the 5, so the second starts where the
    // first ended.
    QCOMPARE(to_position(legs(c).at(0).toObject(), -1), 3);
    QCOMPARE(from_position(legs(c).at(1).toObject()), 3);
    QCOMPARE(dice_value(legs(c).at(1).toObject()), 5);
    QCOMPARE(dice(board_state(M::DoubledSixes())), (QList<int>{6, 6, 6, 6}));
}

// Nothing here draws, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestBackgammonRecords)
#include "test_backgammon_records.moc"
