#pragma once

#include <QJsonObject>

namespace local_service {

// The economy configuration served at GET /me/economy: living boards, avatar prices,
// emote prices and cooldown, and the gem actions of the matches. The one place the
// service's prices are read from; the matches' own table is its source.
QJsonObject economy_config();

} // namespace local_service
