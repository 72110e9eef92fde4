/*
 * Builds backgammon game records as JSON, with the moves on offer written out by hand and not
 * computed from the rules. Each scene starts from base and passes the record through the with_
 * builders, which take it by value, replace their own keys and return it, so their order is free.
 * Points run 0..23; White, seated as Player1, moves upwards and Black downwards. Nothing here
 * checks that board, seats, dice and moves agree, so a change to one has to be carried into the
 * others by hand.
 */
#include "game/backgammon/mock_backgammon_scenes.h"

#include "core/clock.h"
#include "game/backgammon/backgammon_records.h"

using namespace Backgammon;

namespace {

// 167 is the pip count of starting_board for either side, White's being 2*24 + 5*13 + 3*8 + 5*6.
// The with_ builders do not touch it.
QJsonObject seat_record(const QString &id)
{
    return QJsonObject{{QStringLiteral("PlayerId"), id},
                       {QStringLiteral("PiecesOnBar"), 0},
                       {QStringLiteral("PiecesOffBoard"), 0},
                       {QStringLiteral("CanBearOff"), false},
                       {QStringLiteral("PipCount"), 167},
                       {QStringLiteral("GemRethrowsUsed"), 0},
                       {QStringLiteral("DoublesThisGame"), 0},
                       {QStringLiteral("HitsThisGame"), 0},
                       {QStringLiteral("TurnsThisGame"), 0}};
}

QJsonObject board_state_of(const QJsonObject &state) { return state.value(QStringLiteral("BoardState")).toObject(); }

// toObject gives a copy of the nested object, so an edited BoardState has to be put back into the
// record.
QJsonObject with_board_state(QJsonObject state, const QJsonObject &bs)
{
    state.insert(QStringLiteral("BoardState"), bs);
    return state;
}

QJsonArray starting_board()
{
    return MockBackgammonScenes::board({{0, 2}, {11, 5}, {16, 3}, {18, 5}}, {{23, 2}, {12, 5}, {7, 3}, {5, 5}});
}

QJsonArray list(std::initializer_list<QJsonObject> moves)
{
    QJsonArray a;
    for (const QJsonObject &m : moves)
        a.append(m);
    return a;
}

} // namespace

QJsonObject MockBackgammonScenes::base()
{
    const qint64 now = Clock::now_ms();
    QJsonArray points;
    for (int i = 0; i < POINT_COUNT; ++i)
        points.append(QJsonObject{{QStringLiteral("count"), 0}, {QStringLiteral("color"), int(PieceColor::None)}});
    const QJsonObject bs{{QStringLiteral("CurrentTurn"), LocalPlayerId},
                         {QStringLiteral("Board"), points},
                         {QStringLiteral("Dice"), QJsonArray()},
                         {QStringLiteral("CurrentTurnMoves"), QJsonArray()},
                         {QStringLiteral("Player1State"), seat_record(LocalPlayerId)},
                         {QStringLiteral("Player2State"), seat_record(OpponentId)}};
    return QJsonObject{
        {QStringLiteral("Game"), QJsonObject{{QStringLiteral("GameId"), GameId},
                                             {QStringLiteral("CurrentTurn"), LocalPlayerId},
                                             {QStringLiteral("CreatedAt"), now}}},
        {QStringLiteral("Player1"), QJsonObject{{QStringLiteral("PlayerId"), LocalPlayerId}}},
        {QStringLiteral("Player2"), QJsonObject{{QStringLiteral("PlayerId"), OpponentId}}},
        {QStringLiteral("Timing"), QJsonObject{{QStringLiteral("TurnStartTime"), now},
                                               {QStringLiteral("TurnDurationMs"), 30000},
                                               {QStringLiteral("ReserveTimeRemaining"), QJsonObject()}}},
        {QStringLiteral("BoardState"), bs},
        {QStringLiteral("AvailableMovesByColumn"), QJsonObject()}};
}

// Points named in neither list stay empty. A point in both ends up Black's, as that list is
// written last. The points must lie in 0..23, since they index the list directly.
QJsonArray MockBackgammonScenes::board(const QList<QPair<int, int>> &white, const QList<QPair<int, int>> &black)
{
    QList<QJsonObject> points(POINT_COUNT, QJsonObject{{QStringLiteral("count"), 0}, {QStringLiteral("color"), 0}});
    for (const auto &p : white)
        points[p.first] = QJsonObject{{QStringLiteral("count"), p.second}, {QStringLiteral("color"), int(PieceColor::White)}};
    for (const auto &p : black)
        points[p.first] = QJsonObject{{QStringLiteral("count"), p.second}, {QStringLiteral("color"), int(PieceColor::Black)}};
    QJsonArray a;
    for (const QJsonObject &p : points)
        a.append(p);
    return a;
}

// DiceSequence and Legs stay empty for a one-die move; compound fills them in on its outer move.
QJsonObject MockBackgammonScenes::single(int type, int from, int to, int die, bool captured)
{
    return QJsonObject{{QStringLiteral("MoveType"), type},
                       {QStringLiteral("FromPosition"), from},
                       {QStringLiteral("ToPosition"), to},
                       {QStringLiteral("DiceValue"), die},
                       {QStringLiteral("DiceSequence"), QJsonArray()},
                       {QStringLiteral("Legs"), QJsonArray()},
                       {QStringLiteral("WasCaptured"), captured}};
}

// Chains the dice into legs, each starting where the last one ended. White from 0 with {3, 5}
// gives legs 0 to 3 and 3 to 8 under an outer move from 0 to 8. The board is not consulted, so
// blocked points and hits are up to the caller.
QJsonObject MockBackgammonScenes::compound(int from, const QList<int> &dice, bool white)
{
    const int bar = white ? BACKGAMMON_WAIT_ROW_WHITE : BACKGAMMON_WAIT_ROW_BLACK;
    const int tray = white ? BACKGAMMON_OUT_ROW_WHITE : BACKGAMMON_OUT_ROW_BLACK;
    QJsonArray legs;
    QJsonArray sequence;
    int at = from;
    for (int die : dice) {
        int to;
        int type = int(MoveType::MovePiece);
        if (at == bar) {
            // A die of 3 enters White on point 2 and Black on point 21.
            to = white ? die - 1 : POINT_COUNT - die;
            type = int(MoveType::ReenterFromBar);
        } else {
            to = white ? at + die : at - die;
            // White on 20 with a 5 reaches 25, past point 23, and so bears off.
            if (to >= POINT_COUNT || to < 0) {
                to = tray;
                type = int(MoveType::BearOff);
            }
        }
        legs.append(single(type, at, to, die));
        sequence.append(die);
        at = to;
        // The checker has left the board: later dice are neither played nor listed in the
        // sequence.
        if (to == tray)
            break;
    }
    // The outer type depends on the start alone, even when the last leg bears off. Its DiceValue
    // is 0, as the dice are in DiceSequence.
    QJsonObject m = single(from == bar ? int(MoveType::ReenterFromBar) : int(MoveType::MovePiece), from, at, 0);
    m.insert(QStringLiteral("DiceSequence"), sequence);
    m.insert(QStringLiteral("Legs"), legs);
    return m;
}

QJsonObject MockBackgammonScenes::with_board(QJsonObject state, const QJsonArray &board)
{
    QJsonObject bs = board_state_of(state);
    bs.insert(QStringLiteral("Board"), board);
    return with_board_state(state, bs);
}

QJsonObject MockBackgammonScenes::with_dice(QJsonObject state, const QList<int> &dice)
{
    QJsonObject bs = board_state_of(state);
    QJsonArray a;
    for (int d : dice)
        a.append(d);
    bs.insert(QStringLiteral("Dice"), a);
    return with_board_state(state, bs);
}

QJsonObject MockBackgammonScenes::with_moves(QJsonObject state, const QJsonObject &available)
{
    state.insert(QStringLiteral("AvailableMovesByColumn"), available);
    return state;
}

// Overwrites all three fields, so a call without can_bear_off sets it back to false. The points
// are not changed.
QJsonObject MockBackgammonScenes::with_seat(QJsonObject state, bool white, int on_bar, int off_board, bool can_bear_off)
{
    QJsonObject bs = board_state_of(state);
    const QString key = white ? QStringLiteral("Player1State") : QStringLiteral("Player2State");
    QJsonObject s = bs.value(key).toObject();
    s.insert(QStringLiteral("PiecesOnBar"), on_bar);
    s.insert(QStringLiteral("PiecesOffBoard"), off_board);
    s.insert(QStringLiteral("CanBearOff"), can_bear_off);
    bs.insert(key, s);
    return with_board_state(state, bs);
}

QJsonObject MockBackgammonScenes::StartingPosition()
{
    const int MP = int(MoveType::MovePiece);
    QJsonObject s = with_dice(with_board(base(), starting_board()), {3, 5});
    // Black holds points 5 and 23, so the checkers on 0 and 18 have no move with the 5.
    return with_moves(s, QJsonObject{
        {QStringLiteral("0"), list({single(MP, 0, 3, 3), compound(0, {3, 5})})},
        {QStringLiteral("11"), list({single(MP, 11, 14, 3), single(MP, 11, 16, 5), compound(11, {3, 5})})},
        {QStringLiteral("16"), list({single(MP, 16, 19, 3), single(MP, 16, 21, 5)})},
        {QStringLiteral("18"), list({single(MP, 18, 21, 3)})}});
}

QJsonObject MockBackgammonScenes::WhiteBearOff()
{
    const int MP = int(MoveType::MovePiece);
    const int BO = int(MoveType::BearOff);
    // White's 13 checkers all stand on 18..23 and two are off, which makes up 15 and allows
    // bearing off. The 6 takes one off from point 18, the 2 from point 22.
    QJsonObject s = with_board(base(), board({{18, 3}, {19, 2}, {20, 3}, {21, 2}, {22, 2}, {23, 1}},
                                             {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {5, 3}}));
    s = with_seat(with_seat(s, true, 0, 2, true), false, 0, 3);
    s = with_dice(s, {6, 2});
    return with_moves(s, QJsonObject{
        {QStringLiteral("18"), list({single(BO, 18, BACKGAMMON_OUT_ROW_WHITE, 6), single(MP, 18, 20, 2)})},
        {QStringLiteral("19"), list({single(MP, 19, 21, 2)})},
        {QStringLiteral("20"), list({single(MP, 20, 22, 2)})},
        {QStringLiteral("21"), list({single(MP, 21, 23, 2)})},
        {QStringLiteral("22"), list({single(BO, 22, BACKGAMMON_OUT_ROW_WHITE, 2)})}});
}

QJsonObject MockBackgammonScenes::DoubledSixes()
{
    const int MP = int(MoveType::MovePiece);
    QJsonObject s = with_dice(with_board(base(), starting_board()), {6, 6, 6, 6});
    // No checker can play two sixes: 0 to 6 to 12 and 11 to 17 to 23 end on points Black holds,
    // and 16 to 22 to 28 would bear off too early.
    return with_moves(s, QJsonObject{{QStringLiteral("0"), list({single(MP, 0, 6, 6)})},
                                     {QStringLiteral("11"), list({single(MP, 11, 17, 6)})},
                                     {QStringLiteral("16"), list({single(MP, 16, 22, 6)})}});
}

QJsonObject MockBackgammonScenes::BarPlusDiceThrow()
{
    const int RE = int(MoveType::ReenterFromBar);
    QJsonObject s = with_board(base(), board({{8, 2}, {13, 3}, {16, 2}, {18, 2}, {20, 2}, {21, 1}, {22, 1}},
                                             {{0, 2}, {1, 2}, {3, 2}, {4, 2}, {7, 3}, {12, 2}, {23, 2}}));
    s = with_seat(s, true, 2, 0);
    s = with_dice(s, {3, 6});
    // While checkers wait on the bar no other may move. The 3 and the 6 enter on 2 and 5, the two
    // points of 0..5 that Black leaves open.
    return with_moves(s, QJsonObject{
        {QStringLiteral("-30"), list({single(RE, BACKGAMMON_WAIT_ROW_WHITE, 2, 3), single(RE, BACKGAMMON_WAIT_ROW_WHITE, 5, 6)})}});
}
