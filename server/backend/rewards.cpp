/*
 * Hands out rewards as inventory rows and later turns a claimed row into coins, gems and XP. Each
 * row carries its amounts as a JSON record; claim() finds the row by its key, removes it and pays
 * it, and the XP goes through add_xp(), which may add new level rows. Store calls that belong
 * together share one transaction, whose callback returns false when one of them fails; add_xp()
 * opens its own inside that of claim().
 */
#include "backend/rewards.h"

#include "backend/service_data.h"
#include "store/store.h"

namespace local_service::Rewards {

bool grant_daily_if_due(Store &store, const QString &account_id, const QString &day, const QJsonObject &daily)
{
    bool granted = false;
    const bool ok = store.transaction([&] {
        const std::optional<AccountRecord> a = store.account(account_id);
        if (!a || a->last_daily == day)
            return true;
        // A daily reward still waiting blocks a second one, yet the day is marked as served. So a
        // player who claims yesterday's reward later today gets no further one until tomorrow.
        for (const InventoryRow &row : store.inventory(account_id))
            if (row.item_id == ServiceData::DAILY_REWARD_ITEM)
                return store.set_last_daily(account_id, day);
        granted = store.add_inventory(account_id, {ServiceData::DAILY_REWARD_ITEM, QStringLiteral("daily"), 1, daily})
                  && store.set_last_daily(account_id, day);
        return granted;
    });
    // The transaction also succeeds when nothing was due, so its result alone does not tell
    // whether a reward was added.
    return ok && granted;
}

bool grant_level_up(Store &store, const QString &account_id, int level)
{
    return store.add_inventory(account_id, {ServiceData::REWARD_ITEM, QStringLiteral("level_up_%1").arg(level), 1,
                                            ServiceData::level_up_reward(level)});
}

std::optional<QPair<int, int>> add_xp(Store &store, const QString &account_id, qint64 xp)
{
    std::optional<QPair<int, int>> change;
    const bool ok = store.transaction([&] {
        const std::optional<LevelChange> c = store.add_xp(account_id, xp);
        if (!c)
            return false;
        // Each level passed earns its own reward: going from 3 to 5 grants 4 and 5. With no level
        // gained the loop does not run and the pair holds two equal numbers.
        for (int level = c->old_level + 1; level <= c->new_level; ++level)
            if (!grant_level_up(store, account_id, level))
                return false;
        change = QPair<int, int>{c->old_level, c->new_level};
        return true;
    });
    if (!ok)
        return std::nullopt;
    return change;
}

std::optional<QJsonObject> claim(Store &store, const QString &account_id, const QString &key, const QJsonObject &daily)
{
    std::optional<QJsonObject> claimed;
    const bool ok = store.transaction([&] {
        std::optional<InventoryRow> found;
        QJsonObject record;
        for (const InventoryRow &row : store.inventory(account_id)) {
            // The daily reward is named by its item id, in any letter case, and pays the amounts
            // of `daily` as passed in, not those stored in the row. Level rewards need an exact
            // match with the stored key.
            if (row.item_id.compare(ServiceData::DAILY_REWARD_ITEM, Qt::CaseInsensitive) == 0
                && key.compare(ServiceData::DAILY_REWARD_ITEM, Qt::CaseInsensitive) == 0) {
                found = row;
                record = daily;
                break;
            }
            if (row.item_id == ServiceData::REWARD_ITEM && row.properties.value("key").toString() == key) {
                found = row;
                record = row.properties;
                break;
            }
        }
        // An empty key has to be turned away here: a level row without a "key" property reads as
        // an empty string and would match it.
        if (!found || key.isEmpty())
            return true; // nothing to claim: not a failure of the store
        const qint64 coins = qint64(record.value("coinAmount").toDouble());
        const qint64 gems = qint64(record.value("gemAmount").toDouble());
        const qint64 xp = qint64(record.value("xpAmount").toDouble());
        // Any failing step fails the whole claim, so a row is not used up without its payment.
        // Negative amounts add nothing to the wallet.
        if (!store.remove_inventory(account_id, found->item_id, found->stack_id)
            || !store.change_balance(account_id, qMax<qint64>(0, coins), qMax<qint64>(0, gems))
            || (xp > 0 && !add_xp(store, account_id, xp)))
            return false;
        claimed = QJsonObject{{"Key", key},
                              {"Source", record.value("source").toString()},
                              {"CoinAmount", coins},
                              {"GemAmount", gems},
                              {"XpAmount", xp},
                              {"Level", record.value("level").toInt(1)},
                              {"Title", record.value("title").toString()},
                              {"Description", record.value("description").toString()}};
        return true;
    });
    if (!ok || !claimed)
        return std::nullopt;
    return claimed;
}

} // namespace local_service::Rewards
