#pragma once

#include "shared/ui/ui_button.h"
#include "shared/ui/ui_control.h"

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// One power on sale: its icon ("Icon"), name ("PowerName") and price in Persian digits
// ("PriceLabel"); disabled and faded when the player cannot afford it.
class BuyPowerItem : public UiButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BuyPowerItemBase)
    Q_PROPERTY(int power_type READ power_type NOTIFY configured)
    Q_PROPERTY(QString power_name READ power_name NOTIFY configured)
    Q_PROPERTY(QVariant icon_image READ icon_image NOTIFY configured)
    Q_PROPERTY(QColor icon_tint READ icon_tint NOTIFY configured)
    Q_PROPERTY(QString price_text READ price_text NOTIFY configured)
    Q_PROPERTY(bool affordable READ affordable NOTIFY configured)

public:
    static constexpr double UNAFFORDABLE_ALPHA = 0.45;

    explicit BuyPowerItem(QQuickItem *parent = nullptr);

    int power_type() const { return _power_type; }
    QString power_name() const { return _name; }
    QVariant icon_image() const { return QVariant::fromValue(_icon); }
    QColor icon_tint() const { return _tint; }
    QString price_text() const { return _price_text; }
    bool affordable() const { return _affordable; }

    Q_INVOKABLE void configure(const QVariantMap &entry, bool affordable);

signals:
    void configured();

private:
    int _power_type = 0;
    QString _name;
    QImage _icon;
    QColor _tint = Qt::white;
    QString _price_text;
    bool _affordable = true;
};

// The purchase popup: a grid ("PowerGrid") of powers on sale, a backdrop ("CloseArea")
// and a close button ("CloseButton"). It only reports the choice; sending the purchase
// is the match controller's.
class BuyPowerPopup : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BuyPowerPopupBase)

public:
    static inline const QString POPUP_SCENE = QStringLiteral("qrc:/qt/qml/Torva/Match/Powers/BuyPowerPopup.qml");
    static inline const QString ITEM_SCENE = QStringLiteral("qrc:/qt/qml/Torva/Match/Powers/BuyPowerItem.qml");

    explicit BuyPowerPopup(QQuickItem *parent = nullptr);

    // A hidden popup filling `parent`; null when the scene cannot be made.
    static BuyPowerPopup *create(QQuickItem *parent);

    // The price an entry is sold at: its "price", else buy_default_price (as the buy
    // button's affordability test counts it).
    static int entry_price(const QVariantMap &entry);

    Q_INVOKABLE void open(const QVariantList &entries);
    Q_INVOKABLE void close();
    // The back key closes it (the overlays' back chain asks popups by this name).
    Q_INVOKABLE void handle_back() { close(); }
    QList<BuyPowerItem *> items() const;

signals:
    void power_chosen(int power_type);

protected:
    void _ready() override;

private:
    void choose(BuyPowerItem *item);
    bool _connected = false;
    bool _chosen = false;
};
