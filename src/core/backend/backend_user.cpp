/*
 * Asks the backend for wallet, progression, inventory and daily reward, and turns each answer into
 * a JSON record. Failures come back as records too, with the data keys filled by defaults, so
 * callers look at "ok" or, for the daily reward, at a null "reward". Only the inventory keeps
 * state: get_inventory() chooses between cache and request, while refresh_inventory() makes the
 * request and is the one place that fills the cache. The static record builders touch no member,
 * so a coroutine can use them after an await.
 */
#include "core/backend/backend_user.h"

#include "core/backend/backend_http.h"
#include "core/backend/backend_session.h"
#include "core/json_read.h"

#include <QDebug>
#include <QJsonDocument>
#include <limits>

namespace {

qint64 whole(const QJsonValue &v, qint64 fallback)
{
    return JsonRead::whole64(v, fallback);
}



} // namespace

BackendUser::BackendUser(BackendHttp *http, QObject *parent) : QObject(parent), _http(http) {}

QJsonObject BackendUser::wallet_record(const QJsonObject &answer)
{
    return {{"Coins", whole(answer.value(QLatin1String("coin")), 0)},
            {"Gems", whole(answer.value(QLatin1String("gem")), 0)},
            {"Toman", whole(answer.value(QLatin1String("toman")), 0)},
            {"Usd", whole(answer.value(QLatin1String("usd")), 0)}};
}

// The level falls back to 1, not 0, and "milestones" is an empty array whatever the answer holds.
QJsonObject BackendUser::experience_record(const QJsonObject &answer)
{
    return {{"currentXP", whole(answer.value(QLatin1String("currentXp")), 0)},
            {"totalXPEarned", whole(answer.value(QLatin1String("totalXp")), 0)},
            {"level", whole(answer.value(QLatin1String("level")), 1)},
            {"requiredXP", whole(answer.value(QLatin1String("requiredXp")), 0)},
            {"milestones", QJsonArray()}};
}

// Kept apart from experience_record({}), whose requiredXP would be 0: here a failed request reads
// as level 1 with 0 of 1000 XP.
QJsonObject BackendUser::experience_defaults_on_failure()
{
    return {{"currentXP", 0}, {"totalXPEarned", 0}, {"level", 1}, {"requiredXP", 1000}, {"milestones", QJsonArray()}};
}

QJsonArray BackendUser::inventory_items(const QJsonValue &answer)
{
    QJsonArray items;
    // An answer that is not an array converts to an empty one, so the result is then empty rather
    // than an error. Rows are not merged: two stacks of the same itemId stay two records, told
    // apart by StackId.
    for (const QJsonValue &row : answer.toArray()) {
        if (!row.isObject())
            continue;
        const QJsonObject r = row.toObject();
        const QJsonValue props = r.value(QLatin1String("properties"));
        // A row without a quantity counts as one item, and DisplayProperties is an object even
        // when the row has none.
        items.append(QJsonObject{{"Id", JsonRead::loose_text(r.value(QLatin1String("itemId")))},
                                 {"StackId", JsonRead::loose_text(r.value(QLatin1String("stackId")))},
                                 {"Amount", whole(r.value(QLatin1String("quantity")), 1)},
                                 {"DisplayProperties", props.isObject() ? props.toObject() : QJsonObject()},
                                 {"Type", "catalogItem"}});
    }
    return items;
}

QCoro::Task<QJsonObject> BackendUser::get_balance()
{
    if (!_http)
        co_return QJsonObject{{"ok", false}, {"error", QJsonObject{}}, {"Coins", 0}, {"Gems", 0}, {"Toman", 0}, {"Usd", 0}};
    // From here on only locals and static functions are used, so the coroutine can finish even if
    // this object is deleted while it waits.
    const BackendResult r = co_await _http->get_json(QStringLiteral("/me/wallet"));
    if (!r.ok) {
        qWarning().noquote() << QStringLiteral("BackendUser: get_balance failed: %1").arg(JsonRead::error_text(r.error));
        // Mapping an empty object gives each amount its fallback 0, so success and failure share
        // one list of keys.
        QJsonObject out = wallet_record({});
        out.insert("ok", false);
        out.insert("error", r.error);
        co_return out;
    }
    QJsonObject out = wallet_record(r.data.toObject());
    out.insert("ok", true);
    co_return out;
}

QCoro::Task<QJsonObject> BackendUser::get_experience()
{
    if (!_http)
        co_return QJsonObject{{"ok", false}, {"error", QJsonObject{}}, {"experience", experience_defaults_on_failure()}};
    const BackendResult r = co_await _http->get_json(QStringLiteral("/me/progression"));
    if (!r.ok) {
        qWarning().noquote() << QStringLiteral("BackendUser: get_experience failed: %1").arg(JsonRead::error_text(r.error));
        co_return QJsonObject{{"ok", false}, {"error", r.error}, {"experience", experience_defaults_on_failure()}};
    }
    co_return QJsonObject{{"ok", true}, {"experience", experience_record(r.data.toObject())}};
}

QJsonObject BackendUser::peek_inventory() const
{
    // The infinite age makes an empty cache older than any limit a caller compares it with.
    if (!_inventory.has(INVENTORY_KEY))
        return {{"has", false}, {"items", QJsonArray()}, {"age_sec", std::numeric_limits<double>::infinity()}, {"is_stale", true}};
    return {{"has", true},
            {"items", _inventory.get_value(INVENTORY_KEY).toJsonArray()},
            {"age_sec", _inventory.age(INVENTORY_KEY)},
            {"is_stale", !_inventory.is_fresh(INVENTORY_KEY)}};
}

// A fresh entry is returned without a request. An expired one is returned at once while a refresh
// runs, provided allow_stale is set. Otherwise the caller waits for the backend and gets
// refresh_inventory()'s outcome, including its "ok" and "error".
QCoro::Task<QJsonObject> BackendUser::get_inventory(bool allow_stale)
{
    if (_inventory.is_fresh(INVENTORY_KEY))
        co_return QJsonObject{{"ok", true}, {"items", _inventory.get_value(INVENTORY_KEY).toJsonArray()}, {"is_stale", false}};
    if (allow_stale && _inventory.has(INVENTORY_KEY)) {
        // Copied before the refresh starts, so the items returned are the ones that "is_stale"
        // describes.
        const QJsonArray stale = _inventory.get_value(INVENTORY_KEY).toJsonArray();
        refresh_inventory(); // runs on by itself; its answer lands in the cache
        co_return QJsonObject{{"ok", true}, {"items", stale}, {"is_stale", true}};
    }
    QJsonObject fresh = co_await refresh_inventory();
    fresh.insert("is_stale", false);
    co_return fresh;
}

QCoro::Task<QJsonObject> BackendUser::refresh_inventory()
{
    QPointer<BackendUser> self(this);
    if (!_http)
        co_return QJsonObject{{"ok", false}, {"error", QJsonObject{}}, {"items", QJsonArray()}};
    // The login and the cache this answer is for: a logout in between makes it stale.
    const int login = _http->session ? _http->session->generation : 0;
    // The login generation does not move when only the cache is cleared, so the epoch is
    // remembered as well. If it is 3 here and clear_inventory_cache() makes it 4 during the
    // request, the answer is dropped although the login is the same.
    const quint64 epoch = _inventory_epoch;
    const BackendResult r = co_await _http->get_json(QStringLiteral("/me/inventory"));
    // Must come before the next test, which reads members of an object that may be gone by now.
    if (!self)
        co_return QJsonObject{{"ok", false}, {"error", QJsonObject{}}, {"items", QJsonArray()}};
    if (epoch != _inventory_epoch || !_http || (_http->session ? _http->session->generation : 0) != login)
        co_return QJsonObject{{"ok", false}, {"error", "session_changed"}, {"items", QJsonArray()}};
    if (!r.ok) {
        qWarning().noquote() << QStringLiteral("BackendUser: get_inventory failed: %1").arg(JsonRead::error_text(r.error));
        co_return QJsonObject{{"ok", false}, {"error", r.error}, {"items", QJsonArray()}};
    }
    const QJsonArray items = inventory_items(r.data);
    // Stored before the signal, so a slot that calls peek_inventory() already sees the new items.
    _inventory.put(INVENTORY_KEY, items);
    emit inventory_changed(items);
    co_return QJsonObject{{"ok", true}, {"items", items}};
}

// Leaves the epoch alone: a refresh already under way may still store its answer, unlike after
// clear_inventory_cache().
void BackendUser::invalidate_inventory()
{
    _inventory.clear(INVENTORY_KEY);
}

void BackendUser::clear_inventory_cache()
{
    ++_inventory_epoch;
    _inventory.clear();
}

// A failed request, a missing transport and an unusable answer all give "ok": true with a null
// reward, so callers cannot tell them from having no reward.
QCoro::Task<QJsonObject> BackendUser::get_daily_reward_config()
{
    if (!_http)
        co_return QJsonObject{{"ok", true}, {"reward", QJsonValue(QJsonValue::Null)}};
    const BackendResult r = co_await _http->get_json(QStringLiteral("/me/daily-reward"));
    if (!r.ok)
        co_return QJsonObject{{"ok", true}, {"reward", QJsonValue(QJsonValue::Null)}};
    QJsonValue data = r.data;
    // The configuration may arrive as JSON text inside a JSON string; it is unpacked once, and
    // text that does not hold an object becomes null.
    if (data.isString()) {
        const QJsonDocument doc = QJsonDocument::fromJson(data.toString().toUtf8());
        data = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(QJsonValue::Null);
    }
    co_return QJsonObject{{"ok", true}, {"reward", data.isObject() ? data : QJsonValue(QJsonValue::Null)}};
}
