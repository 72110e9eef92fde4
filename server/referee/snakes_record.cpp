/*
 * Builds the JSON snapshot of a match from the referee's fields without changing them. The seat
 * entries, the power cells and the two optional events are put together first, then gathered in
 * one BoardState object beside the caller's timing. Moves, events and the draft name a seat by its
 * player id, while ColorIndex and CurrentTurnIndex stay plain seat numbers. Once a winner is set
 * the phase flags read false, but the last move and power event are still written, so a client can
 * show how the game ended.
 */
#include "referee/snakes.h"

#include <QJsonArray>

// The SnlState record the clients render: the board, the seats in turn order with their
// powers, the roll and commit phase, the open draft, the last move and power event.
namespace local_service {

namespace {

// Keeps the order of the list. A span from 4 to 14 becomes {"From": 4, "To": 14}, and an empty
// list becomes an empty array, not null.
QJsonArray spans(const QList<SnlSpan> &list)
{
    QJsonArray a;
    for (const SnlSpan &s : list)
        a.append(QJsonObject{{"From", s.from}, {"To", s.to}});
    return a;
}

} // namespace

QJsonObject SnakesReferee::record(const QJsonObject &timing) const
{
    // An event without a victim or attacker holds seat -1, which becomes an empty string here
    // instead of an index into the seats.
    const auto id_of = [&](int seat) { return seat >= 0 ? table().seats.value(seat).id : QString(); };
    QJsonObject top;
    QJsonArray players;
    // Seats are appended in ascending order, so a position in Players equals the seat number and
    // CurrentTurnIndex can index the array directly.
    for (int s = 0; s < seat_count(); ++s) {
        const Player &p = _players[s];
        const SeatCard &card = table().seats[s];
        players.append(QJsonObject{{"PlayerId", card.id},
                                   {"ColorIndex", s},
                                   {"Position", p.position},
                                   {"PowerInventory", PowerBag::to_json(p.bag)},
                                   {"HasShield", p.bag.contains(Shield)},
                                   {"IsFrozen", p.frozen},
                                   {"HasWon", p.won},
                                   {"TurnsSincePower", p.turns_since_power},
                                   {"GemPowerBuysUsed", p.buys}});
    }
    insert_seat_records(top);
    QJsonArray cells;
    for (int c : _power_cells)
        cells.append(QJsonObject{{"Cell", c}});
    // The key is written in either case: null while no move is held, else an object.
    QJsonValue last_move = QJsonValue::Null;
    if (_last_move)
        last_move = QJsonObject{{"PlayerId", id_of(_last_move->seat)},
                                {"FromPosition", _last_move->from},
                                {"LandedPosition", _last_move->landed},
                                {"FinalPosition", _last_move->final},
                                {"HitSnake", _last_move->snake},
                                {"HitLadder", _last_move->ladder},
                                {"NoMove", _last_move->no_move},
                                {"DiceValue", _last_move->dice}};
    QJsonValue event = QJsonValue::Null;
    if (_event)
        event = QJsonObject{{"Power", _event->power},
                            {"Outcome", _event->outcome},
                            {"VictimPlayerId", id_of(_event->victim)},
                            {"AttackerPlayerId", id_of(_event->attacker)}};
    // Masks both phase flags below, so a finished game asks for neither a roll nor a commit,
    // whatever the fields still hold.
    const bool playing = _winner < 0;
    top.insert("Timing", timing);
    // An open draft belongs to the seat on turn, so its player id is taken from _turn; with no
    // choices open the id is empty.
    top.insert("BoardState", QJsonObject{{"Board", QJsonObject{{"Snakes", spans(_rules.snakes)}, {"Ladders", spans(_rules.ladders)}}},
                                         {"Players", players},
                                         {"CurrentTurnIndex", _turn},
                                         {"NeedsRoll", playing && _needs_roll},
                                         {"AwaitingCommit", playing && _awaiting_commit},
                                         {"PendingDiceValues", json_ints(_pending)},
                                         {"LastDiceValue", _last_dice},
                                         {"DoubleDiceActive", _double_dice},
                                         {"IsGameOver", !playing},
                                         {"PendingDraftPlayerId", _draft.isEmpty() ? QString() : id_of(_turn)},
                                         {"PendingDraftChoices", json_ints(_draft)},
                                         {"PowerPityTurns", _rules.pity_turns},
                                         {"PowerCells", cells},
                                         {"LastMove", last_move},
                                         {"LastPowerEvent", event}});
    return top;
}

} // namespace local_service
