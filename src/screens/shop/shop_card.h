#pragma once

#include "shared/ui/ui_control.h"

#include <QJsonObject>
#include <QPointF>
#include <QUrl>
#include <QVariant>

// What the shop's three cards share: the item and its price plaque, the buy button's text
// and state, and the tap test. A card is idle, busy while its purchase runs, or owned;
// owned is final. Every part of a card but its buy button lets the pointer through, so a
// drag over a card scrolls the grid; a press and a release less than TAP_SLOP_PX apart is
// a tap.
class ShopCard : public UiControl
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a card is an item, avatar or bundle card")
    Q_PROPERTY(QVariant item READ item_value NOTIFY configured)
    Q_PROPERTY(QVariant price READ price_value NOTIFY configured)
    // The price is one the shop sells at; without it the card has no buy button.
    Q_PROPERTY(bool priced READ priced NOTIFY configured)
    Q_PROPERTY(QString price_digits READ price_digits NOTIFY configured)
    Q_PROPERTY(QString price_unit READ price_unit NOTIFY configured)
    Q_PROPERTY(QUrl price_icon READ price_icon NOTIFY configured)
    Q_PROPERTY(bool owned READ owned NOTIFY state_changed)
    Q_PROPERTY(bool busy READ busy NOTIFY state_changed)
    Q_PROPERTY(QString buy_text READ buy_text NOTIFY state_changed)
    Q_PROPERTY(bool buy_enabled READ buy_enabled NOTIFY state_changed)

public:
    static constexpr double TAP_SLOP_PX = 12.0;

    explicit ShopCard(QQuickItem *parent = nullptr);

    QJsonObject item_record() const { return _item; }
    QJsonObject price_record() const { return _price; }
    QVariant item_value() const { return _item.toVariantMap(); }
    QVariant price_value() const { return _price.toVariantMap(); }
    bool priced() const { return _priced; }
    QString price_digits() const { return _digits; }
    QString price_unit() const { return _unit; }
    QUrl price_icon() const { return _icon; }
    bool owned() const { return _owned; }
    bool busy() const { return _busy; }
    QString buy_text() const;
    bool buy_enabled() const { return _priced && !_owned && !_busy; }

    // Busy while a purchase of this card runs (no effect once owned); leaving it the
    // button reads "خرید" whatever it read before.
    Q_INVOKABLE void set_busy(bool busy);
    Q_INVOKABLE void set_owned();
    // The buy button was pressed: buy_pressed, while the button is enabled.
    Q_INVOKABLE void press_buy();

signals:
    void buy_pressed();
    void configured();
    void state_changed();

protected:
    // Keeps the item and price and fills the plaque; `idle_text` is the button's idle text.
    void take(const QJsonObject &item, const QJsonObject &price, const QString &idle_text);
    // A tap on the card (the item and bundle cards buy, unless owned or busy).
    virtual void tapped();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    QJsonObject _item, _price;
    bool _priced = false;
    QString _digits = QStringLiteral("?");
    QString _unit;
    QUrl _icon;
    QString _idle_text;
    bool _owned = false;
    bool _busy = false;
    QPointF _press_at;
    bool _pressing = false;
};
