/*
 * Turns an item record into the texts and picture the card's QML binds to. configure reads the
 * display properties once, fills the fields from them, and hands the item, its price and the
 * button text to the base card last, when the fields already hold the new item's values.
 */
#include "screens/shop/shop_item_card.h"

#include "core/json_read.h"
#include "screens/shop/shop_card_texts.h"
#include "screens/shop/shop_item.h"

#include <QDebug>
#include <cmath>

int ShopItemCard::discount_of(const QJsonValue &v)
{
    qint64 n = 0;
    if (v.isDouble()) {
        n = JsonRead::whole64(v);
    } else if (v.isString()) {
        bool ok = false;
        n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            n = 0;
    }
    // 0 and 100 pass, while 150 or -5 is logged and gives 0. A text such as "12.5" does not parse
    // as an integer and became 0 above, so it draws no warning.
    if (n < 0 || n > 100) {
        qWarning().noquote() << QStringLiteral("ShopItemCard: discount %1 is not a share; no badge").arg(n);
        return 0;
    }
    return int(n);
}

void ShopItemCard::configure(const QJsonObject &item, const QJsonObject &price)
{
    const QJsonObject props = ShopItem::display_properties(item);
    _background = ShopItem::url_of(ShopItem::picture(item, props, "ShopItemCard"));

    const QString quantity = JsonRead::text(props, QStringLiteral("quantityLabel"));
    _quantity = ShopItem::blank(quantity) ? QString() : quantity;
    // Quantity and title exclude each other: a pack with a quantity label leaves the title empty,
    // which hides it.
    _title = _quantity.isEmpty() ? ShopItem::localized(item.value(QLatin1String("Title"))) : QString();

    const QString ribbon = JsonRead::text(props, QStringLiteral("ribbon"));
    _ribbon = ShopItem::blank(ribbon) ? QString() : ribbon;

    const int off = discount_of(props.value(QLatin1String("discountPercent")));
    _discount = off > 0 ? ShopCardTexts::DISCOUNT.arg(off) : QString();

    const QString original = JsonRead::text(props, QStringLiteral("originalPriceText"));
    _original = ShopItem::blank(original) ? QString() : original;

    const bool store = JsonRead::text(item, QStringLiteral("Type")) == u"store";
    take(item, price, store ? ShopCardTexts::VIEW : ShopCardTexts::BUY);
}
