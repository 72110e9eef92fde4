#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QVariant>

// Readings of one catalog item record ({"Id", "Type", "Store", "Title", "DisplayProperties",
// "PriceOptions": {"Prices": [{"Amounts": [{"ItemId", "Amount"}]}]}, ...}) that the shop's
// cards, its confirm dialog and the bundle worth share. Catalog records come from outside:
// every reading takes any shape and answers with an empty value where the shape is wrong.
class ShopItem
{
public:
    static inline const QString ICON_DIR = QStringLiteral("assets/ui/icons/");
    static inline const QString IMAGE_CHEST_RARE = QStringLiteral("assets/ui/b/icons/icon_chest_rare.png");
    static inline const QString IMAGE_CHEST_COMMON = QStringLiteral("assets/ui/b/icons/icon_chest_common.png");
    static inline const QString IMAGE_COINS = QStringLiteral("assets/ui/b/icons/icon_coins.png");
    static inline const QString IMAGE_GEMS = QStringLiteral("assets/ui/b/icons/icon_gems.png");
    static inline const QString AVATAR_PREFIX = QStringLiteral("avatar_");

    // The display properties: the record, or the JSON object a text holds; {} otherwise.
    // *unreadable is set for a text that is neither blank nor a JSON object.
    static QJsonObject display_properties(const QJsonObject &item, bool *unreadable = nullptr);
    // The first price record, {} when the item has none.
    static QJsonObject first_price(const QJsonObject &item);
    // The first amount of a price record ({"ItemId", "Amount"}), {} when there is none.
    static QJsonObject first_amount(const QJsonObject &price);
    static QString currency_of(const QJsonObject &price);
    static qint64 amount_of(const QJsonObject &price);
    // The currencies the shop sells in: "coin", "gem", "toman", "usd".
    static bool known_currency(const QString &code);
    // A price the shop can sell at: a known currency and a whole amount above 0. An item
    // without one is not for sale, whatever else it holds.
    static bool valid_price(const QJsonObject &price);
    // The first amount when it is in toman, else 0.
    static qint64 toman_price(const QJsonObject &item);

    // A localised text record: "fa-IR" when non-empty, else "NEUTRAL", else "".
    static QString localized(const QJsonValue &text);
    static bool blank(const QString &text) { return text.trimmed().isEmpty(); }

    // "assets/ui/icons/<key>.png" for a key that is a plain file name; "" for an empty key
    // and for one that could name another folder ("../", "/", "\").
    static QString icon_path(const QString &icon_key);
    // The packaged picture of an item type (the rare chest for bundles, the common chest
    // for stores, the coin pile for currency packs, the common chest for anything else).
    static QString type_image(const QString &type);
    // The picture for an item: its "iconKey" image when that is a packaged file, else the
    // picture of its type, with a warning (from `who`) for a key that names no such file.
    static QString picture(const QJsonObject &item, const QJsonObject &props, const char *who);
    // The character of an avatar item (type "avatar", or an id beginning "avatar_"): the id
    // without that prefix; "" for other items.
    static QString avatar_character(const QJsonObject &item);

    // A record handed over from a scene (a JS object, a variant map) as a JSON object.
    static QJsonObject record_of(const QVariant &v);
    static QUrl url_of(const QString &path);
};
