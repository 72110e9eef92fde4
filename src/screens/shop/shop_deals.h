#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The deal labels of currency packs and the rates that value bundles. A pack is an item of
// type "currency" whose "grant" names a currency and an amount and whose price is in
// toman; packs priced in coins or gems take no part. Rates are units of one currency
// granted per toman, and packs are compared only with packs of their own currency.
class ShopDeals
{
public:
    static constexpr double RATE_TOLERANCE = 0.00001;

    // The smallest rate of the packs granting `code` (its grant's amount over the pack's
    // toman price); 0.0 when no pack grants it.
    static double currency_rate(const QJsonArray &items, const QString &code);
    // Writes the deal labels of every pack into its display properties, each only where
    // the catalog gave none: "quantityLabel", and against the least generous pack of its
    // currency "discountPercent" with "originalPriceText", and "ribbon" on the most
    // generous ones when its currency has more than one pack. Other items stay as they are.
    static QJsonArray apply_pack_deals(const QJsonArray &items);
    // The percentage a price saves against a full price (halves away from zero), 0 when
    // either is not above 0 or the full price does not exceed the price.
    static qint64 discount(qint64 toman, qint64 full_price);
    // The worked examples; false (and a warning) when one does not hold.
    static bool self_check();

private:
    struct Pack
    {
        int index = -1;
        QString currency;
        qint64 amount = 0;
        qint64 toman = 0;
        double rate() const { return double(amount) / double(toman); }
    };
    // The pack an item is, or index -1.
    static Pack pack_of(const QJsonObject &item, int index);
};
