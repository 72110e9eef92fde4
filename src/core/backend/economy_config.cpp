/*
 * Reads values out of two loosely typed JSON objects: the economy configuration and a user's
 * settings blob. The functions keep no state and report no errors; a missing or wrongly typed
 * entry gives a default or the caller's current value. Nested lookups can be chained without
 * checks because a missing key converts to an empty object, whose lookups miss in turn.
 */
#include "core/backend/economy_config.h"

#include "core/json_read.h"

#include <QJsonValue>
#include <cmath>

namespace {

// Not a bool counts as on.
bool on(const QJsonValue &v)
{
    return v.isBool() ? v.toBool() : true;
}

int int_or(const QJsonValue &v, int fallback)
{
    return JsonRead::whole(v, fallback);
}

// Out-of-range numbers are clamped: 1.7 becomes 1.0 and -0.2 becomes 0.0. A missing entry, a
// string such as "0.5" or a non-finite number keeps the current volume.
double volume(const QJsonObject &blob, const QString &key, double current)
{
    const QJsonValue v = blob.value(key);
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return current;
    return qBound(0.0, v.toDouble(), 1.0);
}

} // namespace

// The entry may be a bool for all games or an object with one switch per game. {"enabled": true,
// "g1": false} turns off "g1" alone, while "enabled": false turns off every game. A missing entry
// means on.
bool EconomyConfig::living_boards_on(const QJsonObject &economy, const QString &game_id)
{
    const QJsonValue v = economy.value(QLatin1String("livingBoards"));
    if (v.isBool())
        return v.toBool();
    if (!v.isObject())
        return true;
    const QJsonObject o = v.toObject();
    return on(o.value(QLatin1String("enabled"))) && on(o.value(game_id));
}

// Looks only at "rude": a plain bool entry, even false, and "enabled": false both leave this true.
// living_boards_on() answers whether the boards are on at all.
bool EconomyConfig::rude_allowed(const QJsonObject &economy)
{
    const QJsonValue v = economy.value(QLatin1String("livingBoards"));
    if (!v.isObject())
        return true;
    return on(v.toObject().value(QLatin1String("rude")));
}

// The character's own price wins, then the configured default, then the constant. With a default
// of 500 and prices {"fox": 300}, "fox" costs 300 and others 500. A result of 0 or less is raised
// to 1, so no premium avatar is free.
int EconomyConfig::premium_avatar_price(const QJsonObject &economy, const QString &character_key)
{
    const QJsonObject avatars = economy.value(QLatin1String("avatars")).toObject();
    int price = int_or(avatars.value(QLatin1String("defaultPremiumPrice")), DEFAULT_PREMIUM_AVATAR_PRICE);
    price = int_or(avatars.value(QLatin1String("prices")).toObject().value(character_key), price);
    return qMax(price, 1);
}

int EconomyConfig::emote_cooldown_seconds(const QJsonObject &economy)
{
    return int_or(economy.value(QLatin1String("emoteCooldownSeconds")), DEFAULT_EMOTE_COOLDOWN_SECONDS);
}

// An empty object means that nothing is overridden for this emote.
QJsonObject EconomyConfig::emote_override(const QJsonObject &economy, const QString &emote_id)
{
    return economy.value(QLatin1String("emotes")).toObject().value(emote_id).toObject();
}

QJsonObject EconomyConfig::gem_actions(const QJsonObject &economy)
{
    const QJsonObject g = economy.value(QLatin1String("gemActions")).toObject();
    // Off unless the configuration says true, the reverse of on(): gem actions need an explicit
    // switch.
    const QJsonValue enabled = g.value(QLatin1String("enabled"));
    return {{"enabled", enabled.isBool() ? enabled.toBool() : false},
            {"rethrowPrice", int_or(g.value(QLatin1String("rethrowPrice")), DEFAULT_RETHROW_PRICE)},
            {"rethrowLimitPerMatch", int_or(g.value(QLatin1String("rethrowLimitPerMatch")), DEFAULT_RETHROW_LIMIT_PER_MATCH)},
            {"buyPowerLimitPerMatch", int_or(g.value(QLatin1String("buyPowerLimitPerMatch")), DEFAULT_BUY_POWER_LIMIT_PER_MATCH)},
            {"buyPowerDefaultPrice", int_or(g.value(QLatin1String("buyPowerDefaultPrice")), DEFAULT_BUY_POWER_PRICE)},
            {"buyPowerPrices", g.value(QLatin1String("buyPowerPrices")).toObject()}};
}

// Goes through gem_actions(), which has already filled in the default price, so no second fallback
// constant is needed here. The "enabled" switch is not consulted.
int EconomyConfig::buy_power_price(const QJsonObject &economy, const QString &power_name)
{
    const QJsonObject g = gem_actions(economy);
    const int fallback = JsonRead::whole(g.value(QLatin1String("buyPowerDefaultPrice")));
    return int_or(g.value(QLatin1String("buyPowerPrices")).toObject().value(power_name), fallback);
}

QString UserSettings::dice_theme(const QJsonObject &blob)
{
    return blob.value(SELECTED_DICE_THEME).toString();
}

// An empty choice is returned as the key "default", whereas arena() does the opposite and turns
// "default" into an empty string.
QString UserSettings::bead_skin(const QJsonObject &blob)
{
    const QString key = blob.value(SELECTED_BEAD_SKIN).toString();
    return key.isEmpty() ? QStringLiteral("default") : key;
}

QString UserSettings::power_pickup(const QJsonObject &blob)
{
    return blob.value(SELECTED_POWER_PICKUP).toString();
}

// Arenas are stored per game, so no choice for this game and an explicit "default" both come back
// empty.
QString UserSettings::arena(const QJsonObject &blob, const QString &game_id)
{
    const QString key = blob.value(SELECTED_ARENAS).toObject().value(game_id).toString();
    return key == u"default" ? QString() : key;
}

double UserSettings::sfx_volume(const QJsonObject &blob, double current)
{
    return volume(blob, SFX_VOLUME, current);
}

double UserSettings::music_volume(const QJsonObject &blob, double current)
{
    return volume(blob, MUSIC_VOLUME, current);
}

// An empty or missing track keeps the current one, so the blob cannot clear the selection.
QString UserSettings::music_track(const QJsonObject &blob, const QString &current)
{
    const QString track = blob.value(SELECTED_MUSIC_TRACK).toString();
    return track.isEmpty() ? current : track;
}

// Counts as on unless the blob holds a real false; a missing or non-bool entry gives true.
bool UserSettings::notifications(const QJsonObject &blob)
{
    return blob.value(NOTIFICATIONS).toBool(true);
}

bool UserSettings::vibration(const QJsonObject &blob)
{
    return blob.value(VIBRATION).toBool(true);
}
