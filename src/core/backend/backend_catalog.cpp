/*
 * Turns the backend's catalog rows into item records, keeps them per store in a cache that ages,
 * and sends purchases. Reads run through fetch_catalog and item_records; refresh_store and
 * refresh_all_stores then write the result to _stores and emit store_changed, while search,
 * search_store and get_item leave the cache as it was. peek_store answers from _stores without
 * starting a request. A failed call comes back as a record with "ok" false, except in
 * refresh_all_stores, which logs the error and returns an empty object.
 */
#include "core/backend/backend_catalog.h"

#include "core/backend/backend_http.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/json_read.h"

#include <QDebug>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrl>

namespace {



// The same shape goes into the cache and out with store_changed, so peek_store can read back the
// keys a listener was given.
QJsonObject store_record(const QString &id, const QJsonArray &items)
{
    return {{"StoreId", id}, {"Items", items}};
}

// An array becomes its compact JSON text, so search can test it with one substring check:
// ["hat","red"] is matched by hat, and also by "hat" with the quotes.
QString tags_text(const QJsonValue &tags)
{
    if (tags.isArray())
        return QString::fromUtf8(QJsonDocument(tags.toArray()).toJson(QJsonDocument::Compact));
    return JsonRead::loose_text(tags);
}

} // namespace

BackendCatalog::BackendCatalog(BackendHttp *http, BackendSession *session, QObject *parent)
    : QObject(parent), _http(http), _session(session)
{
}

// Reads the row leniently: a missing member does not reject the row.
QJsonObject BackendCatalog::item_record(const QJsonObject &row)
{
    const QString id = JsonRead::loose_text(row.value(QLatin1String("itemId")));
    const QString name = JsonRead::loose_text(row.value(QLatin1String("name")));
    const QString description = JsonRead::loose_text(row.value(QLatin1String("description")));
    const QString icon = JsonRead::loose_text(row.value(QLatin1String("icon")));
    const QJsonValue tags = row.value(QLatin1String("tags"));

    // The config members go in first and the row's own fields after them, so a "name" or "icon"
    // inside config is overwritten by the row's. A config that is not an object counts as empty.
    QJsonObject display = row.value(QLatin1String("config")).toObject();
    display.insert("name", name);
    display.insert("description", description);
    display.insert("icon", icon);
    display.insert("iconKey", icon);
    // Readers get an empty array for missing or null tags, never a null.
    display.insert("tags", tags.isUndefined() || tags.isNull() ? QJsonValue(QJsonArray()) : tags);

    QJsonArray prices;
    const QJsonValue currency = row.value(QLatin1String("priceCurrency"));
    const QJsonValue amount = row.value(QLatin1String("priceAmount"));
    // A row without an amount has no price (it is not sold for 0).
    if (currency.isString() && !currency.toString().isEmpty() && !amount.isUndefined() && !amount.isNull()) {
        const qint64 whole = JsonRead::whole64(amount);
        // A row with priceCurrency "coins" and priceAmount 50 gives Prices [{"Amounts":
        // [{"ItemId": "coins", "Amount": 50}]}]; purchase reads the same nesting back.
        prices.append(QJsonObject{{"Amounts", QJsonArray{QJsonObject{{"ItemId", currency.toString()}, {"Amount", whole}}}}});
    }

    // The row's one id serves as both "Id" and the "FriendlyId" alternate, which is why get_item
    // can compare either of its arguments with "Id" alone.
    return {{"Id", id},
            {"AlternateIds", QJsonArray{QJsonObject{{"Type", "FriendlyId"}, {"Value", id}}}},
            {"Type", JsonRead::loose_text(row.value(QLatin1String("itemType")))},
            {"Store", JsonRead::loose_text(row.value(QLatin1String("store")))},
            {"Title", QJsonObject{{"fa-IR", name}}},
            {"Description", QJsonObject{{"fa-IR", description}}},
            {"DisplayProperties", display},
            {"PriceOptions", QJsonObject{{"Prices", prices}}}};
}

// An answer that is not an array, such as the {} that stands for an empty 2xx body, gives no items
// rather than an error.
QJsonArray BackendCatalog::item_records(const QJsonValue &answer)
{
    QJsonArray items;
    for (const QJsonValue &row : answer.toArray()) {
        if (row.isObject())
            items.append(item_record(row.toObject()));
    }
    return items;
}

QCoro::Task<BackendResult> BackendCatalog::fetch_catalog(QString path)
{
    // A transport that is already destroyed is reported as an ordinary failed result, so callers
    // need only their one check of ok.
    if (!_http)
        co_return BackendResult::no_answer(QStringLiteral("no transport"));
    co_return co_await _http->get_json(path, false);
}

QCoro::Task<QJsonObject> BackendCatalog::search_store(QString store_friendly_id, int count)
{
    Q_UNUSED(count);
    // The id travels as one query value, whatever it holds.
    const QString path = QStringLiteral("/catalog?store=")
                         + QString::fromLatin1(QUrl::toPercentEncoding(store_friendly_id));
    // After this await only the by-value parameters and static helpers are used, so no check that
    // the catalog still exists is needed. Keep it that way or add a QPointer guard as
    // refresh_store does.
    const BackendResult r = co_await fetch_catalog(path);
    if (!r.ok) {
        const QString text = JsonRead::error_text(r.error);
        qWarning().noquote() << QStringLiteral("BackendCatalog: catalog store %1 failed: %2").arg(store_friendly_id, text);
        co_return QJsonObject{{"ok", false}, {"StoreId", store_friendly_id}, {"Items", QJsonArray()}, {"error", text}};
    }
    co_return QJsonObject{{"ok", true}, {"StoreId", store_friendly_id}, {"Items", item_records(r.data)}};
}

QJsonObject BackendCatalog::peek_store(const QString &store_friendly_id) const
{
    // An unknown store reports is_stale true, so a caller that tests only is_stale also sees that
    // a refresh is due.
    if (!_stores.has(store_friendly_id))
        return {{"has", false}, {"StoreId", ""}, {"Items", QJsonArray()}, {"is_stale", true}};
    const QJsonObject store = _stores.get_value(store_friendly_id).toJsonObject();
    return {{"has", true},
            {"StoreId", store.value(QLatin1String("StoreId"))},
            {"Items", store.value(QLatin1String("Items"))},
            {"is_stale", !_stores.is_fresh(store_friendly_id)}};
}

QCoro::Task<QJsonObject> BackendCatalog::refresh_store(QString store_friendly_id, int count)
{
    // The catalog can be destroyed while the request runs; the guard is tested before _stores is
    // touched.
    QPointer<BackendCatalog> self(this);
    const QJsonObject r = co_await search_store(store_friendly_id, count);
    // On failure the cached record stays in place and nothing is emitted, so a listener keeps the
    // last good items.
    if (!self || !r.value(QLatin1String("ok")).toBool())
        co_return r;
    const QJsonObject store = store_record(store_friendly_id, r.value(QLatin1String("Items")).toArray());
    // Cached before it is announced, so a slot that calls peek_store finds the new record. After
    // the emit only the local r is used, which holds even if a slot deletes the catalog.
    _stores.put(store_friendly_id, store);
    emit store_changed(store_friendly_id, store);
    co_return r;
}

// One request fills all the stores named in the answer. A store that no row names keeps its
// earlier cache entry and is not announced.
QCoro::Task<QJsonObject> BackendCatalog::refresh_all_stores()
{
    QPointer<BackendCatalog> self(this);
    const BackendResult r = co_await fetch_catalog(QStringLiteral("/catalog"));
    if (!self)
        co_return QJsonObject{};
    if (!r.ok) {
        qWarning().noquote() << QStringLiteral("BackendCatalog: catalog refresh_all failed: %1").arg(JsonRead::error_text(r.error));
        co_return QJsonObject{};
    }
    // QHash has no dependable order, so the ids are listed apart as they first appear: rows of
    // stores B, A, B give the order B, A, with two items under B.
    QStringList order;
    QHash<QString, QJsonArray> groups;
    for (const QJsonValue &v : item_records(r.data)) {
        const QJsonObject item = v.toObject();
        const QString store = item.value(QLatin1String("Store")).toString();
        // An item without a store has no cache key to go under; search can still return it.
        if (store.isEmpty())
            continue;
        if (!groups.contains(store))
            order << store;
        groups[store].append(item);
    }
    QJsonObject out;
    for (const QString &id : order) {
        const QJsonObject store = store_record(id, groups.value(id));
        _stores.put(id, store);
        out.insert(id, groups.value(id));
        emit store_changed(id, store);
        // A slot may have deleted the catalog, and the next round would write to _stores. The
        // stores handled so far are returned.
        if (!self)
            co_return out;
    }
    co_return out;
}

// Drops the entry without a signal or a request; the next peek_store for this id reports has
// false.
void BackendCatalog::invalidate_store(const QString &store_friendly_id)
{
    _stores.clear(store_friendly_id);
}

void BackendCatalog::clear_cache()
{
    _stores.clear();
}

QCoro::Task<QJsonObject> BackendCatalog::search(QString filter, int count)
{
    Q_UNUSED(count);
    const BackendResult r = co_await fetch_catalog(QStringLiteral("/catalog"));
    if (!r.ok) {
        const QString text = JsonRead::error_text(r.error);
        qWarning().noquote() << QStringLiteral("BackendCatalog: catalog refresh_all failed: %1").arg(text);
        co_return QJsonObject{{"ok", false}, {"Items", QJsonArray()}, {"error", text}};
    }
    QJsonArray items;
    for (const QJsonValue &v : item_records(r.data)) {
        const QJsonObject item = v.toObject();
        const QString tags = tags_text(item.value(QLatin1String("DisplayProperties")).toObject().value(QLatin1String("tags")));
        // The match is a case-sensitive substring test on the id or the tags text, and an empty
        // filter lets every item through.
        if (filter.isEmpty() || item.value(QLatin1String("Id")).toString().contains(filter) || tags.contains(filter))
            items.append(item);
    }
    co_return QJsonObject{{"ok", true}, {"Items", items}};
}

QCoro::Task<QJsonObject> BackendCatalog::get_item(QString id, QString friendly_id)
{
    if (id.isEmpty() && friendly_id.isEmpty())
        co_return QJsonObject{{"ok", false}, {"error", TEXT_NO_ID}, {"Item", QJsonValue(QJsonValue::Null)}};
    // With both arguments given, id wins and friendly_id is ignored.
    const QString wanted = id.isEmpty() ? friendly_id : id;
    // Each lookup downloads the whole catalog, since search does not consult the cache.
    const QJsonObject all = co_await search();
    if (!all.value(QLatin1String("ok")).toBool())
        co_return QJsonObject{{"ok", false}, {"error", all.value(QLatin1String("error"))}, {"Item", QJsonValue(QJsonValue::Null)}};
    for (const QJsonValue &v : all.value(QLatin1String("Items")).toArray()) {
        if (v.toObject().value(QLatin1String("Id")).toString() == wanted)
            co_return QJsonObject{{"ok", true}, {"Item", v}};
    }
    // Finding nothing is not a failure: ok stays true and the null Item carries the answer.
    co_return QJsonObject{{"ok", true}, {"Item", QJsonValue(QJsonValue::Null)}};
}

QString BackendCatalog::purchase_error_text(const QJsonObject &error)
{
    const QString name = error.value(QLatin1String("error")).toString();
    // BackendResult::failure takes the name from the body's "error" or else its "status", so both
    // spellings can arrive here.
    if (name == u"insufficient" || name == u"Insufficient")
        return TEXT_INSUFFICIENT;
    if (name == u"not_purchasable" || name == u"unknown_item")
        return TEXT_UNAVAILABLE;
    if (name == u"price_changed")
        return TEXT_PRICE_CHANGED;
    // No answer, or a status without an error name: the transport's words ("HTTP 502",
    // "transport result 3") are not the player's.
    if (name.isEmpty() || name == u"LocalError")
        return TEXT_FAILED;
    const QString message = error.value(QLatin1String("errorMessage")).toString();
    return message.isEmpty() ? TEXT_FAILED : message;
}

QString BackendCatalog::fresh_nonce()
{
    const qint64 micros = qint64(Clock::monotonic_sec() * 1e6);
    // The mask clears the top bit, leaving 63 random bits, so the number also fits a signed 64-bit
    // integer. At 12.5 seconds on the clock the nonce is "12500000_" followed by that number.
    const quint64 random = QRandomGenerator::system()->generate64() & 0x7fffffffffffffffULL;
    return QStringLiteral("%1_%2").arg(micros).arg(random);
}

QCoro::Task<QJsonObject> BackendCatalog::purchase(QJsonObject item, QJsonObject price, QString store_id, QString nonce)
{
    Q_UNUSED(store_id);
    const auto failed = [](const QString &text) {
        return QJsonObject{{"ok", false}, {"error", text}, {"TransactionIds", QJsonArray()}};
    };
    const QString id = JsonRead::loose_text(item.value(QLatin1String("Id")));
    if (id.isEmpty() || !_http)
        co_return failed(TEXT_FAILED);
    // The transport resends a POST that got no answer or a 5xx; the backend answers a
    // repeated nonce with its first answer, so one tap is charged once.
    const QString used_nonce = nonce.isEmpty() ? fresh_nonce() : nonce;
    QJsonObject body{{"itemId", id}, {"nonce", used_nonce}};
    // The price the player saw: the catalog may be up to STORE_TTL old.
    const QJsonArray amounts = price.value(QLatin1String("Amounts")).toArray();
    // Only the first amount is sent. Without a usable currency name and a numeric amount both
    // price members are left out, and the request holds just the item id and the nonce.
    const QJsonObject first = amounts.isEmpty() ? QJsonObject() : amounts.first().toObject();
    const QJsonValue currency = first.value(QLatin1String("ItemId"));
    const QJsonValue amount = first.value(QLatin1String("Amount"));
    if (currency.isString() && !currency.toString().isEmpty() && amount.isDouble()) {
        body.insert("priceCurrency", currency);
        body.insert("priceAmount", JsonRead::whole64(amount));
    }
    const BackendResult r = co_await _http->post_json(QStringLiteral("/me/purchase"), body, true);
    if (!r.ok)
        co_return failed(purchase_error_text(r.error));
    // A 2xx answer can still be a refusal, named in its "status" member, so ok alone does not mean
    // the item was bought.
    if (r.data.toObject().value(QLatin1String("status")).toString() == u"Insufficient")
        co_return failed(TEXT_INSUFFICIENT);
    co_return QJsonObject{{"ok", true}, {"error", QJsonValue(QJsonValue::Null)}, {"TransactionIds", QJsonArray()}};
}
