#pragma once

#include <QJsonObject>

namespace local_service {

// The economy configuration served at GET /me/economy: living boards and avatar prices,
// and from the matches' own table (server/game/economy.h) the emote prices and cooldown
// and the gem actions, so the client prices what the rooms charge.
QJsonObject economy_config();

} // namespace local_service
