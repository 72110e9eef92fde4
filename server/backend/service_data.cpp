/*
 * Supplies the fixed data of the backend: two JSON arrays read from Qt resources and two reward
 * records built in code. The arrays are read and parsed again on each call, and a problem is only
 * logged, so a caller sees an empty array rather than an error. Rewards::claim() reads the records
 * back by these field names.
 */
#include "backend/service_data.h"

#include <QFile>
#include <QJsonDocument>

namespace local_service::ServiceData {

namespace {

QJsonArray load_array(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "ServiceData: cannot read" << path;
        return {};
    }
    // Malformed JSON gives a null document, which takes the same warning and also ends as an empty
    // array.
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isArray())
        qWarning().noquote() << "ServiceData:" << path << "is not a JSON array";
    return doc.array();
}

} // namespace

QJsonArray catalog()
{
    return load_array(QStringLiteral(":/local_service/catalog.json"));
}

QJsonArray achievements()
{
    return load_array(QStringLiteral(":/local_service/achievements.json"));
}

QJsonObject daily_reward()
{
    return {{"key", DAILY_REWARD_ITEM},
            {"source", "DailyReward"},
            {"title", QStringLiteral("جایزه روزانه")},
            {"description", QStringLiteral("جایزه ورود روزانه شما آماده است.")},
            {"level", 1},
            {"coinAmount", 500},
            {"gemAmount", 5},
            {"xpAmount", 50}};
}

// The key differs for each level because a claim finds the row by it: level 7 gives "level_up_7"
// and 3500 coins. With no XP in the record, claiming it cannot raise the level again.
QJsonObject level_up_reward(int level)
{
    return {{"key", QStringLiteral("level_up_%1").arg(level)},
            {"source", "LevelUp"},
            {"title", QStringLiteral("ارتقا به سطح %1").arg(level)},
            {"description", QStringLiteral("جایزه رسیدن به سطح تازه")},
            {"level", level},
            {"coinAmount", 500 * level},
            {"gemAmount", 10},
            {"xpAmount", 0}};
}

} // namespace local_service::ServiceData
