/*
 * Holds the amounts a match pays and what powers and emotes cost, and turns the same tables into
 * JSON for clients. outcome() is the entry for a finished match: it picks the stake, practice or
 * league rule and returns one seat's changes. Since rooms and JSON read the same rows, a price or
 * reward is changed in one place. All arithmetic is on integers, with coins scaled in tenths.
 */
#include "game/economy.h"

#include <algorithm>

namespace local_service::Economy {

namespace {

struct Price
{
    const char *power;
    int gems;
};

// Names are compared exactly, including case. A power that is not listed costs the default price
// of the gem actions.
constexpr Price POWER_PRICES[] = {
    {"Tornado", 8}, {"Swap", 10}, {"Shield", 8}, {"Thief", 12}, {"DoubleDice", 6}, {"Freeze", 10}, {"Reverse", 8}, {"SpeedBoost", 6},
};

struct Emote
{
    const char *id;
    int coins;
};

// The client's emote catalogue, with the same prices.
constexpr Emote EMOTES[] = {
    {"laugh", 50},  {"cry", 50},   {"angry", 50}, {"clap", 50},  {"thumbsup", 50},      {"heart", 100},
    {"poop", 100},  {"snail", 100}, {"wine", 150}, {"cigar", 150}, {"middlefinger", 200}, {"crown", 200},
};

// One step of a league, before a game's coins are scaled; max -1 has no upper bound.
struct Step
{
    int min, max;
    int fee;
    // Filled by position in the order coins, xp, cups, gems. Outcome has another order (coins,
    // gems, xp, cups), so values cannot be copied across by place.
    Rewards win, loss;
};
struct Tier
{
    const char *key;
    const char *name;
    int min, max;
    Step low, medium, high;
};

// Ranges include both ends and must join without gaps or overlap: 100 cups is bronze low, 101
// bronze medium. In each step the loss is minus the entry fee and the win is 1.9 times the fee, so
// a changed fee means three numbers to edit.
constexpr Tier TIERS[] = {
    {"bronze", "BronzeLeague", 0, 300,
     {0, 100, 1000, {1900, 100, 20, 0}, {-1000, 25, -15, 0}},
     {101, 200, 2000, {3800, 150, 25, 0}, {-2000, 35, -20, 0}},
     {201, 300, 3000, {5700, 200, 30, 0}, {-3000, 45, -25, 0}}},
    {"silver", "SilverLeague", 301, 700,
     {301, 433, 5000, {9500, 300, 35, 0}, {-5000, 75, -30, 0}},
     {434, 566, 7500, {14250, 450, 40, 0}, {-7500, 100, -35, 0}},
     {567, 700, 10000, {19000, 600, 45, 0}, {-10000, 150, -40, 0}}},
    {"gold", "GoldLeague", 701, -1,
     {701, 967, 15000, {28500, 800, 50, 0}, {-15000, 200, -45, 0}},
     {968, 1234, 20000, {38000, 1000, 55, 0}, {-20000, 250, -50, 0}},
     {1235, -1, 25000, {47500, 1200, 60, 0}, {-25000, 300, -55, 0}}},
};

// Coins of a game's league, in tenths of the table's.
int coin_tenths_of(const QString &game_type)
{
    if (game_type == u"Ludo")
        return 8;
    if (game_type == u"SnakesAndLadders")
        return 6;
    return 10;
}

QJsonObject range(int min, int max)
{
    // An open upper end is shown by leaving "max" out, so clients do not get to see the -1.
    QJsonObject r{{"min", min}};
    if (max >= 0)
        r.insert("max", max);
    return r;
}

QJsonObject step_json(const Step &s, int tenths)
{
    const auto reward = [tenths](const Rewards &r) {
        // Multiplied before dividing, because tenths / 10 alone would be 0 in integers for 8 or 6.
        // A fee of 1000 at 8 tenths becomes 800. XP and cups are not scaled.
        return QJsonObject{{"coins", r.coins * tenths / 10}, {"xp", r.xp}, {"cups", r.cups}};
    };
    return {{"cupRange", range(s.min, s.max)},
            {"entryFee", s.fee * tenths / 10},
            {"rewards", QJsonObject{{"win", reward(s.win)}, {"loss", reward(s.loss)}}}};
}

bool contains(int min, int max, int cups)
{
    return cups >= min && (max < 0 || cups <= max);
}

} // namespace

// A lost practice game costs cups but no coins. An unknown game type gets zeros throughout.
GameRewards practice_rewards(const QString &game_type)
{
    if (game_type == u"Backgammon")
        return {{150, 60, 20, 1}, {0, 20, -10, 0}};
    if (game_type == u"Ludo")
        return {{100, 50, 15, 1}, {0, 15, -8, 0}};
    if (game_type == u"SnakesAndLadders")
        return {{80, 40, 12, 1}, {0, 15, -6, 0}};
    return {};
}

GameRewards league_rewards(const QString &game_type, int cups)
{
    const int tenths = coin_tenths_of(game_type);
    // A negative count is taken as 0, so it falls in the lowest step instead of in none.
    cups = std::max(0, cups);
    for (const Tier &t : TIERS)
        for (const Step *s : {&t.low, &t.medium, &t.high})
            if (contains(s->min, s->max, cups)) {
                // Works on a copy, as the table is shared by the three games. Ludo at 350 cups
                // lands in silver low: a win pays 9500 * 8 / 10 = 7600, a loss -4000.
                GameRewards r{s->win, s->loss};
                r.win.coins = r.win.coins * tenths / 10;
                r.loss.coins = r.loss.coins * tenths / 10;
                return r;
            }
    // Not reached while the steps cover everything from 0 up; a gap in the table would end here
    // with zero rewards.
    return {};
}

QJsonObject league_form(int coin_tenths)
{
    QJsonObject form;
    for (const Tier &t : TIERS)
        form.insert(QLatin1String(t.key),
                    QJsonObject{{"name", QLatin1String(t.name)},
                                {"cupRange", range(t.min, t.max)},
                                {"subLevels", QJsonObject{{"low", step_json(t.low, coin_tenths)},
                                                          {"medium", step_json(t.medium, coin_tenths)},
                                                          {"high", step_json(t.high, coin_tenths)}}}});
    return form;
}

QJsonObject leagues_json()
{
    return {{"backgammon", league_form(coin_tenths_of(QStringLiteral("Backgammon")))},
            {"ludo", league_form(coin_tenths_of(QStringLiteral("Ludo")))},
            {"snakeLadder", league_form(coin_tenths_of(QStringLiteral("SnakesAndLadders")))}};
}

Outcome outcome(const QString &game_type, const QVector<RoomSeat> &seats, int seat, int winner)
{
    // `seat` must be a valid index; `winner` may be -1, which then equals no seat, so nobody
    // counts as having won.
    const RoomSeat &me = seats[seat];
    const bool won = seat == winner;
    bool practice = false;
    bool friendly = false;
    int others_stake = 0;
    for (int s = 0; s < seats.size(); ++s) {
        practice = practice || seats[s].bot;
        friendly = friendly || seats[s].friendly;
        others_stake += s == seat ? 0 : seats[s].stake;
    }
    // Tested before practice, so a friend's game with a bot in it is still settled by stakes. XP
    // comes from the practice table.
    if (friendly) {
        const int xp = won ? practice_rewards(game_type).win.xp : practice_rewards(game_type).loss.xp;
        if (winner < 0)
            return {0, 0, xp, 0};
        if (!won)
            return {-me.stake, 0, xp, 0};
        // The fee is rounded down, in the winner's favour: other stakes of 300 pay 270, and 15
        // pays 14, since 150 / 100 is 1.
        return {others_stake - others_stake * STAKE_FEE_PERCENT / 100, 0, xp, 0};
    }
    const GameRewards table = practice ? practice_rewards(game_type) : league_rewards(game_type, me.league_cups);
    const Rewards &r = won ? table.win : table.loss;
    // The change is cut so that the total stops at 0: with 5 cups, a loss of 15 becomes max(0,
    // -10) - 5 = -5.
    const int cups = std::max(0, me.league_cups + r.cups) - me.league_cups;
    return {r.coins, r.gems, r.xp, cups};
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

std::optional<EmotePrice> emote_price(const QString &emote_id)
{
    for (const Emote &e : EMOTES)
        if (emote_id == QLatin1String(e.id))
            return EmotePrice{e.coins, 0};
    // No value means the emote does not exist, which a caller must keep apart from a price of 0.
    return std::nullopt;
}

QJsonObject emotes_json()
{
    QJsonObject out;
    for (const Emote &e : EMOTES)
        out.insert(QLatin1String(e.id), QJsonObject{{"coinPrice", e.coins}, {"gemPrice", 0}, {"enabled", true}});
    return out;
}

} // namespace local_service::Economy
