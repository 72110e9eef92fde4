#pragma once

#include "screens/shop/shop_card.h"

// The card of every tab but avatars and bundles: the item's picture, its title or pack
// quantity, a pulsing ribbon, a discount badge with the original price, the price plaque
// and the buy button ("مشاهده" for a store item).
class ShopItemCard : public ShopCard
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ShopItemCardBase)
    Q_PROPERTY(QUrl background READ background NOTIFY configured)
    // Empty texts are hidden parts.
    Q_PROPERTY(QString title READ title NOTIFY configured)
    Q_PROPERTY(QString quantity_label READ quantity_label NOTIFY configured)
    Q_PROPERTY(QString ribbon READ ribbon NOTIFY configured)
    Q_PROPERTY(QString discount_text READ discount_text NOTIFY configured)
    Q_PROPERTY(QString original_price_text READ original_price_text NOTIFY configured)

public:
    explicit ShopItemCard(QQuickItem *parent = nullptr) : ShopCard(parent) {}

    void configure(const QJsonObject &item, const QJsonObject &price);

    QUrl background() const { return _background; }
    QString title() const { return _title; }
    QString quantity_label() const { return _quantity; }
    QString ribbon() const { return _ribbon; }
    QString discount_text() const { return _discount; }
    QString original_price_text() const { return _original; }

    // "discountPercent" as a whole number: an integer, a real cut toward zero, a text
    // holding an integer; 0 for anything else and for a share outside 0..100.
    static int discount_of(const QJsonValue &v);

private:
    QUrl _background;
    QString _title, _quantity, _ribbon, _discount, _original;
};
