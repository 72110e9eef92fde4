/*
 * Reads single fields from a seat's JSON record and keeps no state of its own.
 */
#include "match/seat_fields.h"

#include "core/json_read.h"

#include <QJsonArray>
#include <algorithm>

namespace SeatFields {

QString player_id(const QJsonObject &seat)
{
    return JsonRead::text(seat, QStringLiteral("PlayerId"));
}

QList<int> power_types(const QJsonObject &seat)
{
    QList<int> out;
    // A PowerInventory that is missing or not an array becomes an empty array, so the result is an
    // empty list.
    for (const QJsonValue &v : seat.value(QLatin1String("PowerInventory")).toArray()) {
        if (out.size() >= SLOT_COUNT)
            break;
        // A non-object entry becomes an empty object and still takes its place, so the powers
        // after it keep their slot numbers.
        out.append(JsonRead::whole(v.toObject(), QStringLiteral("PowerType")));
    }
    return out;
}

bool has_shield(const QJsonObject &seat)
{
    return JsonRead::flag(seat.value(QLatin1String("HasShield")));
}

bool is_frozen(const QJsonObject &seat)
{
    return JsonRead::flag(seat.value(QLatin1String("IsFrozen")));
}

bool has_won(const QJsonObject &seat)
{
    return JsonRead::flag(seat.value(QLatin1String("HasWon")));
}

int turns_since_power(const QJsonObject &seat)
{
    // A value read as -2 becomes 0, while 4 stays 4.
    return std::max(0, JsonRead::whole(seat, QStringLiteral("TurnsSincePower")));
}

int gem_power_buys_used(const QJsonObject &seat)
{
    return std::max(0, JsonRead::whole(seat, QStringLiteral("GemPowerBuysUsed")));
}

int gem_rethrows_used(const QJsonObject &seat)
{
    return std::max(0, JsonRead::whole(seat, QStringLiteral("GemRethrowsUsed")));
}

} // namespace SeatFields
