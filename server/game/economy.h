#pragma once

#include "game/room.h"

#include <QJsonObject>
#include <QString>
#include <QVector>
#include <optional>

// The amounts of the local service, in one table: what a match pays (practice against a
// bot, a league game between people, a friend's game for a stake), the leagues, what the
// gem actions and the emotes cost. The rooms pay and charge from it; the backend serves
// it (GET /me/leagues, the "gemActions", "emotes" and "emoteCooldownSeconds" of
// GET /me/economy), so clients show what the service does.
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

// A practice game against a bot, by wire game type ("Backgammon", "Ludo",
// "SnakesAndLadders"); nothing for another.
GameRewards practice_rewards(const QString &game_type);
// A league game between people: the step of the league that `cups` fall in.
GameRewards league_rewards(const QString &game_type, int cups);

// The leagues of the three games as GET /me/leagues serves them, keyed by league game id.
QJsonObject leagues_json();
// One game's league with its coins scaled by coin_tenths / 10.
QJsonObject league_form(int coin_tenths);

// The share of the stakes won that a friend's game keeps.
constexpr int STAKE_FEE_PERCENT = 10;

// What a finished match moves for one seat. Coins are net of the seat's own stake: the
// connection layer holds every stake from the start, so a seat gets back its stake plus
// these coins. A friend's game (a seat with `friendly`) moves only the stakes and XP: the
// winner takes the others' stakes less the fee, each loser loses their own, and with no
// winner everyone keeps theirs. Cups never take a seat below nothing.
struct Outcome
{
    int coins = 0;
    int gems = 0;
    int xp = 0;
    int cups = 0;
};
// winner: the seat that won, -1 for none.
Outcome outcome(const QString &game_type, const QVector<RoomSeat> &seats, int seat, int winner);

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

struct EmotePrice
{
    int coins = 0;
    int gems = 0;
};
// The price of an emote, nothing for an emote the service does not have.
std::optional<EmotePrice> emote_price(const QString &emote_id);
// The "emotes" object of the economy configuration: {"<id>": {coinPrice, gemPrice, enabled}}.
QJsonObject emotes_json();

} // namespace local_service::Economy
