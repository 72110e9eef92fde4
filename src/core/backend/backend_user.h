#pragma once

#include "core/ttl_cache.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

class BackendHttp;

// The signed-in player's wallet, progression, inventory and daily-reward
// configuration, reshaped from the backend's camelCase into PascalCase records.
// The inventory is cached and read stale-while-revalidate.
class BackendUser : public QObject
{
    Q_OBJECT
public:
    static constexpr double INVENTORY_TTL = 90.0;
    static inline const QString INVENTORY_KEY = QStringLiteral("inventory");

    explicit BackendUser(BackendHttp *http, QObject *parent = nullptr);

    // {"ok", "Coins", "Gems", "Toman", "Usd"} (+ "error" on failure, all amounts 0).
    QCoro::Task<QJsonObject> get_balance();
    // {"ok", "experience": {"currentXP", "totalXPEarned", "level", "requiredXP", "milestones"}} (+ "error").
    QCoro::Task<QJsonObject> get_experience();
    // From the cache alone: {"has", "items", "age_sec", "is_stale"}.
    Q_INVOKABLE QJsonObject peek_inventory() const;
    // {"ok", "items", "is_stale"}.
    QCoro::Task<QJsonObject> get_inventory(bool allow_stale = true);
    // {"ok", "items"} (+ "error"); a success is cached and announced.
    QCoro::Task<QJsonObject> refresh_inventory();
    Q_INVOKABLE void invalidate_inventory();
    Q_INVOKABLE void clear_inventory_cache();
    // {"ok": true, "reward": object or null}.
    QCoro::Task<QJsonObject> get_daily_reward_config();

    // One inventory answer to item records; rows that are not objects are skipped.
    static QJsonArray inventory_items(const QJsonValue &answer);
    static QJsonObject wallet_record(const QJsonObject &answer);
    static QJsonObject experience_record(const QJsonObject &answer);
    static QJsonObject experience_defaults_on_failure();

signals:
    void inventory_changed(const QJsonArray &items);

private:
    QPointer<BackendHttp> _http;
    TtlCache _inventory{INVENTORY_TTL};
    quint64 _inventory_epoch = 0; // moves on with every clear_inventory_cache()
};
