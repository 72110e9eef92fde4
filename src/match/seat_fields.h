#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The fields a seat's player record carries in every game's state (ludo's colour
// records, the snakes-and-ladders Players entries), read one way for all of them.
namespace SeatFields {

// At most this many powers are held (the power inventory's slots).
constexpr int SLOT_COUNT = 3;

// "" for an empty seat (and for anything that is not a text).
QString player_id(const QJsonObject &seat);
// The held powers' types in slot order, at most SLOT_COUNT; an entry that is not a
// record reads 0 (no power).
QList<int> power_types(const QJsonObject &seat);
bool has_shield(const QJsonObject &seat);
bool is_frozen(const QJsonObject &seat);
bool has_won(const QJsonObject &seat);
// The counts: a negative count reads 0.
// Turns since the last power gained.
int turns_since_power(const QJsonObject &seat);
int gem_power_buys_used(const QJsonObject &seat);
int gem_rethrows_used(const QJsonObject &seat);

} // namespace SeatFields
