#pragma once

#include "game/room.h"

#include <QJsonObject>
#include <optional>

// The frames a room sends that wrap a game's state record: each game's session start,
// state update and state response, as the clients read them.
namespace local_service {

enum class GameKind { Backgammon, Ludo, Snakes };

// By wire game type; none for another.
std::optional<GameKind> game_kind(const QString &game_type);

namespace WireRecords {

int session_start_type(GameKind game);
int update_type(GameKind game);
int response_type(GameKind game);

// Every seat's id, name, look, level, bead skin, cups and arena, and the first state.
QJsonObject session_start(GameKind game, const QString &game_id, const QVector<RoomSeat> &seats, const QJsonObject &state);
QJsonObject update(GameKind game, const QString &game_id, const QJsonObject &state);
// The answer to a state request, and what a seat that comes back is sent.
QJsonObject response(GameKind game, const QString &game_id, const QJsonObject &state);

} // namespace WireRecords
} // namespace local_service
