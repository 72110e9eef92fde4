#pragma once

#include "screens/shop/shop_card.h"

#include "shared/ui/record_list_model.h"

// The card of the bundles tab: the bundle's name, its loot grid (a tile per line of its
// worth breakdown, at most MAX_TILES with the last one counting the rest), a pulsing
// savings badge, the shine sweeping across it, the price plaque and the buy button.
class BundleShopCard : public ShopCard
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BundleShopCardBase)
    Q_PROPERTY(QString name READ name NOTIFY configured)
    // Tiles: "icon" (URL), "icon_shown", "caption".
    Q_PROPERTY(RecordListModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(int loot_columns READ loot_columns NOTIFY configured)
    // Empty: no badge.
    Q_PROPERTY(QString savings_text READ savings_text NOTIFY configured)

public:
    static constexpr int MAX_TILES = 6;

    explicit BundleShopCard(QQuickItem *parent = nullptr);

    void configure(const QJsonObject &item, const QJsonObject &price, const QJsonObject &breakdown = {});

    QString name() const { return _name; }
    RecordListModel *tiles() const { return _tiles; }
    int loot_columns() const { return _columns; }
    QString savings_text() const { return _savings; }

    // The grid's columns for this many tiles shown.
    static int columns_for(int shown);

private:
    void build_loot(const QJsonValue &lines);

    QString _name, _savings;
    RecordListModel *_tiles = nullptr;
    int _columns = 1;
};
