#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace local_service {

class Store;

// Rewards that wait in the inventory until the player claims them over the socket: the
// daily reward (one a day) and the reward of every level reached.
namespace Rewards {

// Puts the daily reward into the inventory when none is there and none was handed out
// on `day` ("yyyy-MM-dd", UTC). True when it did.
bool grant_daily_if_due(Store &store, const QString &account_id, const QString &day, const QJsonObject &daily);
// The reward of reaching `level`, into the inventory.
bool grant_level_up(Store &store, const QString &account_id, int level);
// Claims the reward named by its key, in one transaction: its amounts move to the wallet
// and the XP, the item leaves the inventory. The "ClaimedReward" record, or nothing when
// no such reward waits.
std::optional<QJsonObject> claim(Store &store, const QString &account_id, const QString &key, const QJsonObject &daily);
// XP with the rewards of the levels it reaches, inside the caller's transaction; the
// level change, or nothing when the store failed.
std::optional<QPair<int, int>> add_xp(Store &store, const QString &account_id, qint64 xp);

} // namespace Rewards
} // namespace local_service
