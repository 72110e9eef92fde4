/*
 * Joins the achievement definitions, given as JSON, with a player's statistics and claims in the
 * store. Progress has no record of its own here: it is the current value of the statistic a
 * definition names, so the listing and the recording of new claims read the same number. Finding a
 * definition, summing its rewards and building a claim record work on the JSON alone.
 */
#include "backend/achievements.h"

#include "store/store.h"

namespace local_service::Achievements {

QJsonArray with_progress(Store &store, const QJsonArray &definitions, const QString &account_id)
{
    QJsonArray out;
    // Read once for the whole list; a definition with no claims then gets an empty array, not a
    // missing key.
    const QHash<QString, QList<int>> claimed = store.claimed_levels(account_id);
    for (const QJsonValue &v : definitions) {
        QJsonObject def = v.toObject();
        def.insert("progress", store.stat(account_id, def.value("statisticName").toString()));
        QJsonArray levels;
        for (int level : claimed.value(def.value("id").toString()))
            levels.append(level);
        def.insert("claimedLevels", levels);
        out.append(def);
    }
    return out;
}

QList<Reached> record_reached(Store &store, const QJsonArray &definitions, const QString &account_id, qint64 now_sec)
{
    QList<Reached> out;
    for (const QJsonValue &v : definitions) {
        const QJsonObject def = v.toObject();
        const QString id = def.value("id").toString();
        const qint64 progress = store.stat(account_id, def.value("statisticName").toString());
        for (const QJsonValue &lv : def.value("levels").toArray()) {
            const QJsonObject level = lv.toObject();
            const int n = level.value("level").toInt();
            // Each level is tested on its own, so their order in the data does not matter: with
            // progress 10 and levels needing 5, 10 and 20, the first two pass. A missing level
            // number reads as 0 and is skipped.
            if (n <= 0 || progress < qint64(level.value("requiredValue").toDouble()))
                continue;
            // The store's answer decides what counts as new, so a claim it does not add is not
            // reported again.
            if (store.add_claim(account_id, id, n, now_sec))
                out.append({id, n, def});
        }
    }
    return out;
}

QJsonObject definition(const QJsonArray &definitions, const QString &achievement_id)
{
    // An unknown id gives an empty object, from which rewards_of makes zeros.
    for (const QJsonValue &v : definitions)
        if (v.toObject().value("id").toString() == achievement_id)
            return v.toObject();
    return {};
}

Rewards rewards_of(const QJsonObject &def, int level)
{
    Rewards r;
    for (const QJsonValue &lv : def.value("levels").toArray()) {
        // Entries that share a level number add up: coins 100 and Coins 50 give 150. Other reward
        // types are ignored.
        if (lv.toObject().value("level").toInt() != level)
            continue;
        for (const QJsonValue &rv : lv.toObject().value("rewards").toArray()) {
            const QString type = rv.toObject().value("type").toString().toLower();
            const qint64 amount = qint64(rv.toObject().value("amount").toDouble());
            if (type == u"coins")
                r.coins += amount;
            else if (type == u"gems")
                r.gems += amount;
            else if (type == u"xp")
                r.xp += amount;
        }
    }
    return r;
}

QJsonObject claim_record(const QJsonObject &def, const QString &achievement_id, int level, qint64 earned_at)
{
    // A title or description missing from the definition becomes an empty string.
    return {{"AchievementId", achievement_id},
            {"Level", level},
            {"FarsiTitle", def.value("farsiTitle").toString()},
            {"FarsiDescription", def.value("farsiDescription").toString()},
            {"EarnedAt", earned_at}};
}

} // namespace local_service::Achievements
