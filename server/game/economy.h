#pragma once

#include <QJsonObject>
#include <QString>

// The amounts of the local service, in one table: what a win and a loss give in each
// game, and what the gem actions cost. The game server pays from it; the backend serves
// its gem-action part as the "gemActions" of /me/economy, so clients price as it charges.
namespace local_service::Economy {

struct Rewards
{
    int coins = 0;
    int xp = 0;
    int cups = 0; // signed
    int gems = 0;
};

struct GameRewards
{
    Rewards win;
    Rewards loss;
};

// By wire game type ("Backgammon", "Ludo", "SnakesAndLadders"); nothing for another.
GameRewards rewards_for(const QString &game_type);

struct GemActions
{
    bool enabled = true;
    int rethrow_price = 5;
    int rethrow_limit = 3; // per player per match
    int buy_limit = 3;     // per player per match
    int buy_default_price = 10;
};
const GemActions &gem_actions();
// Gems for a power, by its name (the same name in both games that have it).
int power_price(const QString &power_name);
// The "gemActions" object of the economy configuration.
QJsonObject gem_actions_json();

// Seconds between two emotes of one player.
constexpr int EMOTE_COOLDOWN_SECONDS = 5;

} // namespace local_service::Economy
