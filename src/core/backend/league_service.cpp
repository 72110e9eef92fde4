/*
 * Holds one league configuration per game and maps a cup count to a tier and sub-level. Backend
 * JSON passes through the convert_ functions, which rename keys and fill gaps, and lands in
 * _configs under the normalised game id; resolve and get_config read only that converted form. The
 * built-in table produces the same form, so resolve treats both alike. A load and the debug seed
 * both replace the whole map, and _load_serial decides which of several overlapping ones may
 * write.
 */
#include "core/backend/league_service.h"

#include "core/backend/backend_profile.h"

#include <QDebug>
#include <QJsonValue>
#include <QPointer>
#include <cmath>

namespace {

// The source and target key arrays are matched by index, and resolve returns index + 1 as the tier
// or sub-level number, so all four must stay in ascending order.
const char *const TIER_KEYS[3] = {"Bronze", "Silver", "Gold"};
const char *const TIER_SOURCE_KEYS[3] = {"bronze", "silver", "gold"};
const char *const SUB_KEYS[3] = {"Low", "Medium", "High"};
const char *const SUB_SOURCE_KEYS[3] = {"low", "medium", "high"};

// Cuts toward zero (12.9 gives 12). Numbers sent as text, such as "12", are not parsed and give
// the fallback.
qint64 whole(const QJsonValue &v, qint64 fallback = 0)
{
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return fallback;
    return qint64(d);
}

// A missing min becomes 0, while a missing or non-numeric max becomes null, which range_holds
// reads as no upper limit.
QJsonObject convert_range(const QJsonValue &v)
{
    const QJsonObject src = v.toObject();
    const QJsonValue max = src.value(QLatin1String("max"));
    return {{"Min", whole(src.value(QLatin1String("min")))},
            {"Max", max.isDouble() ? QJsonValue(whole(max)) : QJsonValue(QJsonValue::Null)}};
}

QJsonObject convert_reward(const QJsonValue &v)
{
    const QJsonObject src = v.toObject();
    return {{"Coins", whole(src.value(QLatin1String("coins")))},
            {"XP", whole(src.value(QLatin1String("xp")))},
            {"Cups", whole(src.value(QLatin1String("cups")))}};
}

// Null marks a sub-level the backend left out; resolve turns it into an empty object and skips it,
// so it can't match as a range from 0 upward.
QJsonValue convert_sub_level(const QJsonValue &v)
{
    if (!v.isObject())
        return QJsonValue(QJsonValue::Null);
    const QJsonObject src = v.toObject();
    const QJsonObject rewards = src.value(QLatin1String("rewards")).toObject();
    return QJsonObject{{"CupRange", convert_range(src.value(QLatin1String("cupRange")))},
                       {"EntryFee", whole(src.value(QLatin1String("entryFee")))},
                       {"Rewards", QJsonObject{{"Win", convert_reward(rewards.value(QLatin1String("win")))},
                                               {"Loss", convert_reward(rewards.value(QLatin1String("loss")))}}}};
}

QJsonObject convert_tier(const QJsonObject &src)
{
    const QJsonObject subs = src.value(QLatin1String("subLevels")).toObject();
    QJsonObject sub_levels;
    for (int i = 0; i < 3; ++i)
        sub_levels.insert(QLatin1String(SUB_KEYS[i]), convert_sub_level(subs.value(QLatin1String(SUB_SOURCE_KEYS[i]))));
    // A name that is not text becomes empty, and resolve then shows the tier key, for example
    // "Silver".
    const QJsonValue name = src.value(QLatin1String("name"));
    return {{"Name", name.isString() ? name.toString() : QString()},
            {"CupRange", convert_range(src.value(QLatin1String("cupRange")))},
            {"SubLevels", sub_levels}};
}

// Both ends are inclusive: with 0..100 and 101..200, 100 cups belong to the first range and 101 to
// the second.
bool range_holds(const QJsonValue &range, qint64 cups)
{
    const QJsonObject r = range.toObject();
    if (cups < whole(r.value(QLatin1String("Min"))))
        return false;
    const QJsonValue max = r.value(QLatin1String("Max"));
    return !max.isDouble() || cups <= whole(max);
}

// The built-in table: {min, max (-1 open), fee, win coins, win xp, win cups, loss coins, loss xp, loss cups}.
struct DummySub
{
    qint64 min, max, fee, wc, wx, wu, lc, lx, lu;
};
struct DummyTier
{
    const char *name;
    qint64 min, max;
    DummySub subs[3];
};
// Ranges meet without gaps or overlaps, because resolve takes the first one that holds the count.
// In each row the loss coins are the negated fee and the win coins are 1.9 times the fee.
const DummyTier DUMMY[3] = {
    {"BronzeLeague", 0, 300,
     {{0, 100, 1000, 1900, 100, 20, -1000, 25, -15},
      {101, 200, 2000, 3800, 150, 25, -2000, 35, -20},
      {201, 300, 3000, 5700, 200, 30, -3000, 45, -25}}},
    {"SilverLeague", 301, 700,
     {{301, 433, 5000, 9500, 300, 35, -5000, 75, -30},
      {434, 566, 7500, 14250, 450, 40, -7500, 100, -35},
      {567, 700, 10000, 19000, 600, 45, -10000, 150, -40}}},
    {"GoldLeague", 701, -1,
     {{701, 967, 15000, 28500, 800, 50, -15000, 200, -45},
      {968, 1234, 20000, 38000, 1000, 55, -20000, 250, -50},
      {1235, -1, 25000, 47500, 1200, 60, -25000, 300, -55}}},
};

// A negative max turns into null, the same mark for an open range that convert_range writes.
QJsonObject dummy_range(qint64 min, qint64 max)
{
    return {{"Min", min}, {"Max", max < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(max)}};
}

// Coin scale in tenths, so the cut toward zero is exact.
QJsonObject dummy_config(qint64 coin_tenths)
{
    // With 8 tenths, a fee of 7500 becomes 7500 * 8 / 10 = 6000. Only coins are scaled; XP, cups
    // and ranges are the same for every game.
    const auto coins = [coin_tenths](qint64 c) { return c * coin_tenths / 10; };
    QJsonObject config;
    for (int t = 0; t < 3; ++t) {
        const DummyTier &tier = DUMMY[t];
        QJsonObject subs;
        for (int s = 0; s < 3; ++s) {
            const DummySub &d = tier.subs[s];
            subs.insert(QLatin1String(SUB_KEYS[s]),
                        QJsonObject{{"CupRange", dummy_range(d.min, d.max)},
                                    {"EntryFee", coins(d.fee)},
                                    {"Rewards", QJsonObject{{"Win", QJsonObject{{"Coins", coins(d.wc)}, {"XP", d.wx}, {"Cups", d.wu}}},
                                                            {"Loss", QJsonObject{{"Coins", coins(d.lc)}, {"XP", d.lx}, {"Cups", d.lu}}}}}});
        }
        config.insert(QLatin1String(TIER_KEYS[t]),
                      QJsonObject{{"Name", QLatin1String(tier.name)}, {"CupRange", dummy_range(tier.min, tier.max)}, {"SubLevels", subs}});
    }
    return config;
}

} // namespace

LeagueService::LeagueService(QObject *parent) : QObject(parent) {}

// Ids in their exact form return early; other spellings are compared in lower case, so "
// SnakesAndLadders " gives "snakeLadder". Text of blanks alone ends up as "".
QString LeagueService::normalise_game(const QString &game)
{
    if (game.isEmpty())
        return {};
    const QString trimmed = game.trimmed();
    if (trimmed == GAME_BACKGAMMON || trimmed == GAME_LUDO || trimmed == GAME_SNAKE_LADDER)
        return trimmed;
    const QString lower = trimmed.toLower();
    if (lower == u"backgammon")
        return GAME_BACKGAMMON;
    if (lower == u"ludo")
        return GAME_LUDO;
    if (lower == u"snakeladder" || lower == u"snakesandladders" || lower == u"snakes_and_ladders"
        || lower == u"snakes-and-ladders" || lower == u"snl")
        return GAME_SNAKE_LADDER;
    return {};
}

// The three tier keys are present in the result even when the backend sent none of them, so
// callers test a tier for being empty, not for being absent.
QJsonObject LeagueService::convert_config(const QJsonObject &backend)
{
    QJsonObject config;
    for (int i = 0; i < 3; ++i) {
        const QJsonValue tier = backend.value(QLatin1String(TIER_SOURCE_KEYS[i]));
        // A tier the backend left out holds no count: reading it as 0-open would
        // swallow every tier above it.
        config.insert(QLatin1String(TIER_KEYS[i]), tier.isObject() && !tier.toObject().isEmpty() ? convert_tier(tier.toObject()) : QJsonObject());
    }
    return config;
}

QJsonObject LeagueService::unranked()
{
    return {{"Tier", TIER_NONE}, {"SubLevel", SUB_NONE}, {"TierName", "Unranked"}};
}

// The old configurations are dropped before the wait, so resolve answers Unranked until the new
// ones arrive. _loaded is not reset, so it stays true during a reload. A null profile skips the
// fetch and ends as loaded with no configurations.
QCoro::Task<> LeagueService::load_from_backend(BackendProfile *profile)
{
    _configs.clear();
    // Each call takes its own number; after the wait, a different value in _load_serial means
    // another load or a seed has started since.
    const quint64 serial = ++_load_serial;
    QJsonObject map;
    if (profile) {
        // The service may be destroyed while the coroutine is suspended. The guard has to be
        // tested before _load_serial, since reading a member of a deleted object is undefined.
        QPointer<LeagueService> self(this);
        map = co_await profile->fetch_leagues();
        // A newer load (a later login) owns the configurations now.
        if (!self || serial != _load_serial)
            co_return;
    }
    // Games are handled one by one, so a missing configuration for one leaves the others usable.
    for (const QString &game : {GAME_BACKGAMMON, GAME_LUDO, GAME_SNAKE_LADDER}) {
        const QJsonValue v = map.value(game);
        if (!v.isObject() || v.toObject().isEmpty()) {
            qWarning().noquote()
                << QStringLiteral("LeagueService: backend returned no config for '%1'; it will resolve as Unranked").arg(game);
            continue;
        }
        _configs.insert(game, convert_config(v.toObject()));
    }
    // Means that a load has finished, not that any configuration was found.
    _loaded = true;
}

// Gives {} both for a name that is no game and for a game without a configuration.
QJsonObject LeagueService::get_config(const QString &game) const
{
    const QString id = normalise_game(game);
    if (id.isEmpty())
        return {};
    return _configs.value(id);
}

// With the built-in backgammon table, 450 cups fail Bronze (0..300), fit Silver (301..700) and its
// Medium range (434..566), and give Tier 2, SubLevel 2, "SilverLeague".
QJsonObject LeagueService::resolve(const QString &game, qint64 cups) const
{
    const QString id = normalise_game(game);
    if (id.isEmpty() || !_configs.contains(id))
        return unranked();
    // Negative counts are treated as 0, so they land in the lowest tier instead of falling below
    // every range.
    cups = qMax<qint64>(cups, 0);
    const QJsonObject config = _configs.value(id);
    for (int t = 0; t < 3; ++t) {
        const QJsonObject tier = config.value(QLatin1String(TIER_KEYS[t])).toObject();
        if (tier.isEmpty() || !range_holds(tier.value(QLatin1String("CupRange")), cups))
            continue;
        // Stays SUB_NONE when the tier fits but none of its sub-levels does; the tier is still
        // reported.
        int sub_level = SUB_NONE;
        const QJsonObject subs = tier.value(QLatin1String("SubLevels")).toObject();
        for (int s = 0; s < 3; ++s) {
            const QJsonObject sub = subs.value(QLatin1String(SUB_KEYS[s])).toObject();
            if (!sub.isEmpty() && range_holds(sub.value(QLatin1String("CupRange")), cups)) {
                sub_level = s + 1;
                break;
            }
        }
        const QString name = tier.value(QLatin1String("Name")).toString();
        return {{"Tier", t + 1}, {"SubLevel", sub_level}, {"TierName", name.isEmpty() ? QLatin1String(TIER_KEYS[t]) : name}};
    }
    return unranked();
}

void LeagueService::seed_dummy_for_debug()
{
    ++_load_serial; // a load still waiting for its answer must not overwrite the seed
    _configs.clear();
    // The arguments are coin scales in tenths: a fee of 1000 becomes 1000, 800 and 600 for the
    // three games.
    _configs.insert(GAME_BACKGAMMON, dummy_config(10));
    _configs.insert(GAME_LUDO, dummy_config(8));
    _configs.insert(GAME_SNAKE_LADDER, dummy_config(6));
    _loaded = true;
}
