#pragma once

#include "core/backend/backend_http.h"
#include "core/ttl_cache.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

class BackendHttp;
class BackendSession;

// The backend's item catalog, divided into stores by friendly id and cached per store,
// and the purchase of an item with the in-game currencies. Catalog reads go without the
// bearer; the purchase carries it.
//   catalog item  {"Id", "AlternateIds", "Type", "Store", "Title", "Description",
//                  "DisplayProperties", "PriceOptions": {"Prices": [{"Amounts": [{"ItemId", "Amount"}]}]}}
//   store record  {"StoreId", "Items"}
class BackendCatalog : public QObject
{
    Q_OBJECT
public:
    static constexpr double STORE_TTL = 300.0;
    static inline const QString TEXT_INSUFFICIENT = QStringLiteral("موجودی کافی نیست");
    static inline const QString TEXT_UNAVAILABLE = QStringLiteral("این محصول دیگر در دسترس نیست");
    static inline const QString TEXT_FAILED = QStringLiteral("خرید ناموفق بود");
    // The backend's price differs from the one the player confirmed (the catalog shown was old).
    static inline const QString TEXT_PRICE_CHANGED = QStringLiteral("قیمت این محصول تغییر کرده است؛ دوباره تلاش کنید");
    static inline const QString TEXT_NO_ID = QStringLiteral("Provide either id or friendlyId");

    BackendCatalog(BackendHttp *http, BackendSession *session, QObject *parent = nullptr);

    // {"ok", "StoreId", "Items"} (+ "error"); not cached. `count` is not sent.
    QCoro::Task<QJsonObject> search_store(QString store_friendly_id, int count = 50);
    // From the cache alone: {"has", "StoreId", "Items", "is_stale"}.
    Q_INVOKABLE QJsonObject peek_store(const QString &store_friendly_id) const;
    // search_store, and on success the store is cached and announced.
    QCoro::Task<QJsonObject> refresh_store(QString store_friendly_id, int count = 50);
    // Store id -> items, every store cached and announced in order of first appearance.
    QCoro::Task<QJsonObject> refresh_all_stores();
    Q_INVOKABLE void invalidate_store(const QString &store_friendly_id);
    Q_INVOKABLE void clear_cache();
    // {"ok", "Items"} (+ "error"): items whose Id or tags contain the filter.
    QCoro::Task<QJsonObject> search(QString filter = {}, int count = 50);
    // {"ok", "Item"} (+ "error"); "Item" null when nothing matches.
    QCoro::Task<QJsonObject> get_item(QString id = {}, QString friendly_id = {});
    // {"ok", "error" (null or a Persian text), "TransactionIds": []}. Every purchase goes
    // with a nonce (the caller's, else a fresh one) so a resent request is charged once,
    // and with the price the player confirmed (`price`'s first amount, when it has one), so
    // the backend refuses it when its own price differs ("price_changed").
    QCoro::Task<QJsonObject> purchase(QJsonObject item, QJsonObject price = {}, QString store_id = {},
                                      QString nonce = {});

    // One backend row to the catalog item record.
    static QJsonObject item_record(const QJsonObject &row);
    // The item records of a GET /catalog answer; rows that are not objects are skipped.
    static QJsonArray item_records(const QJsonValue &answer);
    // The Persian text of a failed purchase.
    static QString purchase_error_text(const QJsonObject &error);
    // "%d_%d" of a microsecond tick count and a number from the secure random source.
    static QString fresh_nonce();

signals:
    void store_changed(const QString &friendly_id, const QJsonObject &store);

private:
    QCoro::Task<BackendResult> fetch_catalog(QString path);

    QPointer<BackendHttp> _http;
    QPointer<BackendSession> _session;
    TtlCache _stores{STORE_TTL};
};
