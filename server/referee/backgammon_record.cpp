/*
 * Turns the referee's current state into one nested JSON object for a client. The position and
 * counters are copied out directly, while pip counts, bearing off and legal moves come from the
 * referee's own rule functions, so the client need not work them out. The seat ids are looked up
 * once at the top and reused in the outer and inner objects, which keeps the two in agreement.
 */
#include "referee/backgammon.h"

#include <QJsonArray>

// The BackgammonState record the clients render: the position, the dice left, the moves
// of this turn and the legal moves of the seat to act, grouped by origin.
namespace local_service {

QJsonObject BackgammonReferee::record(const QJsonObject &timing) const
{
    const QString white = table().seats.value(0).id;
    const QString black = table().seats.value(1).id;
    // Once somebody has won, both CurrentTurn fields carry an empty id.
    const QString turn = _winner >= 0 ? QString() : table().seats.value(_side).id;
    QJsonArray board;
    // The sign becomes the colour: a point at -3 gives count 3 and color 2.
    for (int v : _pos.points)
        board.append(QJsonObject{{"count", std::abs(v)}, {"color", v > 0 ? 1 : v < 0 ? 2 : 0}});
    auto seat = [&](int side, const QString &id) {
        return QJsonObject{{"PlayerId", id},
                           {"PiecesOnBar", _pos.bar[side]},
                           {"PiecesOffBoard", _pos.off[side]},
                           {"GemRethrowsUsed", _rethrows[side]},
                           {"CanBearOff", can_bear_off(_pos, side)},
                           {"PipCount", pips(_pos, side)}};
    };
    QJsonArray played;
    for (const Move &m : _played)
        played.append(m.to_json());
    QJsonObject moves;
    // Before the roll there are no legal moves, so this object stays empty.
    for (const Move &m : legal_moves())
        append_grouped(moves, QString::number(m.from), m.to_json());
    return QJsonObject{{"Game", QJsonObject{{"GameId", table().game_id}, {"CurrentTurn", turn}}},
                       {"Player1", QJsonObject{{"PlayerId", white}}},
                       {"Player2", QJsonObject{{"PlayerId", black}}},
                       {"Timing", timing},
                       {"BoardState", QJsonObject{{"CurrentTurn", turn},
                                                  {"Board", board},
                                                  {"Dice", json_ints(_dice)},
                                                  {"CurrentTurnMoves", played},
                                                  {"Player1State", seat(0, white)},
                                                  {"Player2State", seat(1, black)}}},
                       {"AvailableMovesByColumn", moves}};
}

} // namespace local_service
