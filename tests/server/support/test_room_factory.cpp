#include "test_room.h"

// The executable's rooms while the matches are not yet in this tree.
std::unique_ptr<local_service::Room> local_service::Room::create(const QString &game_type, const QString &game_id,
                                                                 const QVector<RoomSeat> &seats, RoomSink *sink, quint64)
{
    static const QStringList known = {QStringLiteral("Backgammon"), QStringLiteral("Ludo"), QStringLiteral("SnakesAndLadders")};
    if (!known.contains(game_type))
        return nullptr;
    return std::make_unique<TestRoom>(game_type, game_id, seats, sink);
}
