#include "backend/economy.h"

namespace local_service {

QJsonObject economy_config()
{
    return {{"livingBoards", QJsonObject{{"enabled", true}, {"backgammon", true}, {"ludo", true}, {"snakeLadder", true}, {"rude", false}}},
            {"avatars", QJsonObject{{"defaultPremiumPrice", 100}, {"prices", QJsonObject{}}}},
            {"emoteCooldownSeconds", 5},
            {"emotes", QJsonObject{}},
            {"gemActions", QJsonObject{{"enabled", true},
                                       {"rethrowPrice", 5},
                                       {"rethrowLimitPerMatch", 3},
                                       {"buyPowerLimitPerMatch", 3},
                                       {"buyPowerDefaultPrice", 10},
                                       {"buyPowerPrices", QJsonObject{}}}}};
}

} // namespace local_service
