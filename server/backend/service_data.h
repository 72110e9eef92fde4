#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace local_service {

// The data files and fixed records the backend serves.
namespace ServiceData {

// Claimable rewards wait in the inventory as one of these two items.
inline const QString REWARD_ITEM = QStringLiteral("9991da6d-5fa9-4c51-b3cb-3f8338da713d");
inline const QString DAILY_REWARD_ITEM = QStringLiteral("2938a0b5-4b47-4edd-b165-59e6c0acc5d9");

// The catalog's flat item rows (":/local_service/catalog.json").
QJsonArray catalog();
// The achievement definitions without progress (":/local_service/achievements.json").
QJsonArray achievements();
// The daily reward's record (GET /me/daily-reward), keyed by the daily reward item.
QJsonObject daily_reward();
// The inventory record of the reward for reaching a level.
QJsonObject level_up_reward(int level);

} // namespace ServiceData
} // namespace local_service
