#include "game/economy.h"

namespace local_service::Economy {

namespace {

struct Price
{
    const char *power;
    int gems;
};

constexpr Price POWER_PRICES[] = {
    {"Tornado", 8}, {"Swap", 10}, {"Shield", 8}, {"Thief", 12}, {"DoubleDice", 6}, {"Freeze", 10}, {"Reverse", 8}, {"SpeedBoost", 6},
};

} // namespace

GameRewards rewards_for(const QString &game_type)
{
    if (game_type == u"Backgammon")
        return {{150, 60, 20, 1}, {0, 20, -10, 0}};
    if (game_type == u"Ludo")
        return {{100, 50, 15, 1}, {0, 15, -8, 0}};
    if (game_type == u"SnakesAndLadders")
        return {{80, 40, 12, 1}, {0, 15, -6, 0}};
    return {};
}

const GemActions &gem_actions()
{
    static const GemActions actions;
    return actions;
}

int power_price(const QString &power_name)
{
    for (const Price &p : POWER_PRICES)
        if (power_name == QLatin1String(p.power))
            return p.gems;
    return gem_actions().buy_default_price;
}

QJsonObject gem_actions_json()
{
    const GemActions &g = gem_actions();
    QJsonObject prices;
    for (const Price &p : POWER_PRICES)
        prices.insert(QLatin1String(p.power), p.gems);
    return QJsonObject{{"enabled", g.enabled},
                       {"rethrowPrice", g.rethrow_price},
                       {"rethrowLimitPerMatch", g.rethrow_limit},
                       {"buyPowerLimitPerMatch", g.buy_limit},
                       {"buyPowerDefaultPrice", g.buy_default_price},
                       {"buyPowerPrices", prices}};
}

} // namespace local_service::Economy
