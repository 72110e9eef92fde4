/*
 * Turns an item and its price into the values a card's QML binds to, and pointer gestures into buy
 * requests. A subclass hands both records to take, which rebuilds the plaque; set_busy and
 * set_owned then move the button between its states. A tap runs through tapped to press_buy, the
 * one place that emits buy_pressed.
 */
#include "screens/shop/shop_card.h"

#include "screens/shop/shop_card_texts.h"
#include "screens/shop/shop_item.h"
#include "shared/ui/shop_price_formatter.h"

#include <QMouseEvent>
#include <cmath>

ShopCard::ShopCard(QQuickItem *parent) : UiControl(parent), _idle_text(ShopCardTexts::BUY)
{
    mark_scene_root();
    setAcceptedMouseButtons(Qt::LeftButton);
}

QString ShopCard::buy_text() const
{
    if (_owned)
        return ShopCardTexts::OWNED;
    if (_busy)
        return ShopCardTexts::BUYING;
    return _idle_text;
}

void ShopCard::take(const QJsonObject &item, const QJsonObject &price, const QString &idle_text)
{
    _item = item;
    _price = price;
    _priced = ShopItem::valid_price(price);
    _idle_text = idle_text;
    // The plaque is reset first, so a card given an invalid price after a valid one shows "?" and
    // not the earlier digits, unit or icon.
    _digits = QStringLiteral("?");
    _unit.clear();
    _icon = QUrl();
    if (_priced) {
        const QVariantMap p = ShopPriceFormatter::plaque(ShopItem::currency_of(price), ShopItem::amount_of(price));
        _digits = p.value(QStringLiteral("Digits")).toString();
        _unit = p.value(QStringLiteral("Unit")).toString();
        _icon = p.value(QStringLiteral("Icon")).toUrl();
    }
    emit configured();
    // buy_enabled and buy_text notify through this signal, yet they depend on the price and idle
    // text set above, so configured alone would leave the button outdated.
    emit state_changed();
}

void ShopCard::set_busy(bool busy)
{
    if (_owned || _busy == busy)
        return;
    _busy = busy;
    if (!busy)
        _idle_text = ShopCardTexts::BUY;
    emit state_changed();
}

void ShopCard::set_owned()
{
    if (_owned)
        return;
    _owned = true;
    _busy = false;
    emit state_changed();
}

void ShopCard::press_buy()
{
    if (buy_enabled())
        emit buy_pressed();
}

void ShopCard::tapped()
{
    press_buy();
}

void ShopCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    _press_at = event->position();
    _pressing = true;
    event->accept();
}

void ShopCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (!_pressing || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    _pressing = false;
    const QPointF moved = event->position() - _press_at;
    // The straight-line distance counts: 6 px across and 8 px down is 10, a tap; 9 and 9 is about
    // 12.7, not one.
    if (std::hypot(moved.x(), moved.y()) < TAP_SLOP_PX)
        tapped();
    event->accept();
}

void ShopCard::mouseUngrabEvent()
{
    // The grid took the gesture over (a scroll): no tap.
    _pressing = false;
}
