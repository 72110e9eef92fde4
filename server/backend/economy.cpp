/*
 * Builds the economy document from switches and avatar prices fixed here plus the emote and gem
 * action tables of Economy, so edits to those tables need no change here.
 */
#include "backend/economy.h"

#include "game/economy.h"

namespace local_service {

QJsonObject economy_config()
{
    return {{"livingBoards", QJsonObject{{"enabled", true}, {"backgammon", true}, {"ludo", true}, {"snakeLadder", true}, {"rude", false}}},
            {"avatars", QJsonObject{{"defaultPremiumPrice", 100}, {"prices", QJsonObject{}}}},
            {"emoteCooldownSeconds", Economy::EMOTE_COOLDOWN_SECONDS},
            {"emotes", Economy::emotes_json()},
            {"gemActions", Economy::gem_actions_json()}};
}

} // namespace local_service
