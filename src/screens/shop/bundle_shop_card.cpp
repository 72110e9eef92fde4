/*
 * Turns a bundle and its worth breakdown into the name, loot tiles and savings text of a card.
 * configure() fills these before calling take() as its last step, so the card's data is complete
 * by then. The breakdown has the shape BundleValue::compute() returns; without one the card has no
 * tiles and no badge.
 */
#include "screens/shop/bundle_shop_card.h"

#include "core/json_read.h"
#include "screens/shop/bundle_value.h"
#include "screens/shop/shop_card_texts.h"
#include "screens/shop/shop_item.h"
#include "shared/ui/record_list_model.h"
#include "shared/ui/shop_price_formatter.h"

#include <QJsonArray>

BundleShopCard::BundleShopCard(QQuickItem *parent)
    : ShopCard(parent), _tiles(new RecordListModel({QStringLiteral("icon"), QStringLiteral("icon_shown"), QStringLiteral("caption")}, this))
{
}

// Four tiles make two rows of two, five or six make rows of three. Zero and one fall to a single
// column.
int BundleShopCard::columns_for(int shown)
{
    switch (shown) {
    case 2:
    case 4:
        return 2;
    case 3:
    case 5:
    case 6:
        return 3;
    default:
        return 1;
    }
}

void BundleShopCard::configure(const QJsonObject &item, const QJsonObject &price, const QJsonObject &breakdown)
{
    _name = ShopItem::localized(item.value(QLatin1String("Title")));
    build_loot(breakdown.value(QLatin1String("lines")));
    const qint64 savings = JsonRead::whole64(breakdown.value(QLatin1String("savings_pct")));
    // Zero or negative savings leave the text empty, which hides the badge.
    _savings = savings > 0 ? ShopCardTexts::SAVINGS.arg(ShopPriceFormatter::_format_n0(savings)) : QString();
    take(item, price, ShopCardTexts::BUY);
}

void BundleShopCard::build_loot(const QJsonValue &lines_value)
{
    QList<QVariantMap> tiles;
    const QJsonArray lines = lines_value.toArray();
    // A missing or non-array value counts as no lines.
    const int n = lines_value.isArray() ? int(lines.size()) : 0;
    const int shown = std::min(n, MAX_TILES);
    _columns = columns_for(shown);
    // When the lines do not fit, the last tile is kept for the count. Nine lines give five item
    // tiles and a sixth that counts the other four; exactly six lines all get their own tile.
    const int item_tiles = n > MAX_TILES ? MAX_TILES - 1 : n;
    for (int i = 0; i < item_tiles; ++i) {
        const QJsonObject line = lines.at(i).toObject();
        const QString kind = JsonRead::text(line, QStringLiteral("kind"));
        QString icon;
        if (kind == u"coin")
            icon = ShopItem::IMAGE_COINS;
        else if (kind == u"gem")
            icon = ShopItem::IMAGE_GEMS;
        else
            icon = BundleValue::line_icon(line);
        // A line with no picture of its own shows the common chest, so no item tile is blank.
        if (icon.isEmpty())
            icon = ShopItem::IMAGE_CHEST_COMMON;
        tiles.append({{"icon", ShopItem::url_of(icon)}, {"icon_shown", true}, {"caption", JsonRead::text(line, QStringLiteral("label"))}});
    }
    if (n > MAX_TILES)
        tiles.append({{"icon", QUrl()}, {"icon_shown", false},
                      {"caption", ShopCardTexts::MORE_ITEMS.arg(ShopPriceFormatter::_format_n0(n - (MAX_TILES - 1)))}});
    _tiles->reset(tiles);
}
