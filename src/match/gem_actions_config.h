#pragma once

#include "core/backend/economy_config.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// One power offered for gems: a keyed record (QVariantMap) with these keys, so it
// crosses into the purchase popup as it is.
struct GemBuyEntry
{
    static inline const QString TYPE = QStringLiteral("type");
    static inline const QString ENGLISH = QStringLiteral("english");
    static inline const QString NAME = QStringLiteral("name");
    static inline const QString ICON = QStringLiteral("icon");
    static inline const QString TINT = QStringLiteral("tint");
    static inline const QString PRICE = QStringLiteral("price");

    static QVariantMap make(int type, const QString &english, const QString &name, const QImage &icon,
                            const QColor &tint, int price);
};

// The economy's settings of the two gem actions (dice rethrow, power purchase) as the
// login's economy gave them. Process-wide; every read starts from the defaults.
class GemActionsConfig
{
public:
    static inline bool enabled = false;
    static inline int rethrow_price = EconomyConfig::DEFAULT_RETHROW_PRICE;
    static inline int rethrow_limit = EconomyConfig::DEFAULT_RETHROW_LIMIT_PER_MATCH;
    static inline int buy_limit = EconomyConfig::DEFAULT_BUY_POWER_LIMIT_PER_MATCH;
    static inline int buy_default_price = EconomyConfig::DEFAULT_BUY_POWER_PRICE;
    // Gems per power, keyed by the power's English name (the same in both games).
    static inline QHash<QString, int> prices;

    // Reads the signed-in player's economy ({} when there is none).
    static void configure_from_economy();
    static void configure_from_dict(const QJsonObject &app_config);
    static int price_for(const QString &power_name);
    // The local player's gem balance; 0 without a player state or a "Gems" entry.
    static int my_gems();
    // The number with Persian digits; any other character stays.
    static QString fa(qint64 n);
    static QVariantList ludo_entries();
    static QVariantList snl_entries();
    // Some entry's price (buy_default_price when it has none) is at most `gems`.
    static bool any_affordable(const QVariantList &entries, int gems);
};
