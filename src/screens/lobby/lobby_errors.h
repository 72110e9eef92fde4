#pragma once

#include <QString>

// What a player reads for a machine reason: the matchmaking service's failure reasons
// ("timeout", "disconnected", the game server's codes and descriptions) and the lobby
// service's error reasons ("not_connected", "CODE: description", ...) each become one
// Persian sentence; the raw reason goes to the log only.
namespace LobbyErrors {

QString matchmaking_text(const QString &reason);
QString lobby_text(const QString &reason);

} // namespace LobbyErrors
