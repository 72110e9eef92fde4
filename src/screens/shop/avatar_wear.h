#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QString>

// The worn look and the premium avatars, for the three avatar screens (the cosmetics
// screen's avatar tab, the avatar editor and the showroom): saving the look everywhere it
// lives, the best tier of a character for this player, whether its premium tier is offered,
// and the shop's premium avatars with their gem prices. Holds no state.
class AvatarWear
{
public:
    static inline const QString SHOP_STORE = QStringLiteral("shop_avatars");
    static inline const QString ITEM_PREFIX = QStringLiteral("avatar_");

    // The profile first; only when it took the look do the player state, the session and
    // (when connected) the game server get it. {"ok": true} or {"ok": false, "error"}.
    // Callers check the look with AvatarConfiguration::is_valid() first.
    static QCoro::Task<QJsonObject> save(QString config_string);
    // Buys a premium avatar the shop's way: one nonce, the confirmed price, then the balance
    // read again from the service and the character owned. The purchase's result.
    static QCoro::Task<QJsonObject> purchase(QString character, QJsonObject item, QJsonObject price);
    // The toast for a purchase's result: `bought` when it went through, else the service's
    // error (or the catalog's failure text). True when it went through.
    static bool toast_result(const QJsonObject &result, const QString &bought);
    // "premium" (owned), "vip" (VIP on) or "normal".
    static QString best_tier(const QString &character);
    static bool premium_shown(const QString &character);
    // Character key -> its premium avatar item; {} on any failure. Prices above 0 are
    // merged into AvatarCatalog's premium prices.
    static QCoro::Task<QHash<QString, QJsonObject>> load_premium_items();
    static QJsonObject first_price(const QJsonObject &item);
    // 0 when the item has no usable price.
    static qint64 first_price_amount(const QJsonObject &item);
    // The premium avatar as a catalog item at the catalog's gem price, for a screen that
    // has not the shop's own item; the service refuses it when the price is not its own.
    static QJsonObject premium_item(const QString &character);
    // The first amount when it is in gems, else 0.
    static qint64 gem_price(const QJsonObject &item);
};
