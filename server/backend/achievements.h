#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace local_service {

class Store;

// Achievements are defined in a data file; a player's progress is the value of the
// definition's statistic, and every level reached becomes a claim that waits until the
// player claims its rewards.
namespace Achievements {

struct Reached
{
    QString achievement_id;
    int level = 0;
    QJsonObject definition;
};

struct Rewards
{
    qint64 coins = 0;
    qint64 gems = 0;
    qint64 xp = 0;
};

// The definitions with the player's "progress" and the levels already claimed
// ("claimedLevels", ascending) (GET /me/achievements).
QJsonArray with_progress(Store &store, const QJsonArray &definitions, const QString &account_id);
// Records a claim for every level the player's statistics now reach and that has none
// yet; returns the new ones. Runs inside the caller's transaction.
QList<Reached> record_reached(Store &store, const QJsonArray &definitions, const QString &account_id, qint64 now_sec);
QJsonObject definition(const QJsonArray &definitions, const QString &achievement_id);
Rewards rewards_of(const QJsonObject &definition, int level);
// The socket's pending-claim record: AchievementId, Level, FarsiTitle, FarsiDescription, EarnedAt.
QJsonObject claim_record(const QJsonObject &definition, const QString &achievement_id, int level, qint64 earned_at);

} // namespace Achievements
} // namespace local_service
