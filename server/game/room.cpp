/*
 * Builds the Room for a match, or returns nullptr when the request cannot make one: an unknown
 * wire type, no sink, an empty or repeated player id, or a seat count the game does not take.
 */
#include "game/room.h"

#include "game/game_room.h"
#include "referee/backgammon.h"
#include "referee/ludo.h"
#include "referee/snakes.h"

namespace local_service {

std::unique_ptr<Room> Room::create(const QString &game_type, const QString &game_id, const QVector<RoomSeat> &seats,
                                   RoomSink *sink, quint64 dice_seed)
{
    const std::optional<GameKind> game = game_kind(game_type);
    if (!game || !sink)
        return nullptr;
    // Every seat is a player's, and a player holds one seat.
    for (int i = 0; i < seats.size(); ++i) {
        if (seats[i].player_id.isEmpty())
            return nullptr;
        // Compares each pair of seats once. A room gets its frames by player id alone, so two
        // seats sharing one could not be told apart.
        for (int j = i + 1; j < seats.size(); ++j)
            if (seats[i].player_id == seats[j].player_id)
                return nullptr;
    }
    const Table table = GameRoom::table_for(game_id, seats);
    // Only one case of the switch runs, so the dice are moved once. The same seed is also handed
    // to the GameRoom.
    auto dice = std::make_unique<SeededDice>(dice_seed);
    std::unique_ptr<Referee> referee;
    switch (*game) {
    case GameKind::Backgammon:
        if (seats.size() != 2)
            return nullptr;
        referee = std::make_unique<BackgammonReferee>(table, std::move(dice));
        break;
    case GameKind::Ludo:
        if (seats.size() < 2 || seats.size() > 4)
            return nullptr;
        referee = std::make_unique<LudoReferee>(table, std::move(dice));
        break;
    case GameKind::Snakes:
        if (seats.size() < 2 || seats.size() > 4)
            return nullptr;
        referee = std::make_unique<SnakesReferee>(table, std::move(dice));
        break;
    }
    return std::make_unique<GameRoom>(*game, game_type, game_id, seats, sink, std::move(referee), dice_seed);
}

} // namespace local_service
