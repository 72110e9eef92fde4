/*
 * Compares currency packs by how much they give per toman and writes the resulting labels into the
 * items. apply_pack_deals reads each item through pack_of, finds the lowest and highest rate per
 * currency, and adds quantity, discount and ribbon texts to a copy of the list. currency_rate
 * finds the same lowest rate for one currency, which the shop uses to value bundles.
 */
#include "screens/shop/shop_deals.h"

#include "core/json_read.h"
#include "screens/shop/bundle_value.h"
#include "screens/shop/shop_item.h"
#include "screens/shop/shop_texts.h"
#include "shared/ui/shop_price_formatter.h"

#include <QDebug>
#include <QHash>
#include <cmath>
#include <limits>

// The index is set only for a pack with a positive amount, a toman price and a known currency;
// apply_pack_deals skips a result whose index is still negative.
ShopDeals::Pack ShopDeals::pack_of(const QJsonObject &item, int index)
{
    Pack p;
    if (JsonRead::text(item, QStringLiteral("Type")) != u"currency")
        return p;
    const QJsonValue grant = ShopItem::display_properties(item).value(QLatin1String("grant"));
    if (!grant.isObject() || grant.toObject().isEmpty())
        return p;
    const QJsonObject g = grant.toObject();
    // Only one granted currency is read. JSON object keys are kept sorted, so a grant of gem and
    // coin counts as a coin pack.
    p.currency = g.begin().key();
    p.amount = JsonRead::whole64(g.begin().value());
    p.toman = ShopItem::valid_price(ShopItem::first_price(item)) ? ShopItem::toman_price(item) : 0;
    if (p.amount > 0 && p.toman > 0 && ShopItem::known_currency(p.currency))
        p.index = index;
    return p;
}

double ShopDeals::currency_rate(const QJsonArray &items, const QString &code)
{
    double best = 0.0;
    bool any = false;
    for (const QJsonValue &v : items) {
        const QJsonObject item = v.toObject();
        if (JsonRead::text(item, QStringLiteral("Type")) != u"currency")
            continue;
        const QJsonValue grant = ShopItem::display_properties(item).value(QLatin1String("grant"));
        if (!grant.isObject())
            continue;
        const qint64 amount = JsonRead::whole64(grant.toObject().value(code));
        const qint64 toman = ShopItem::valid_price(ShopItem::first_price(item)) ? ShopItem::toman_price(item) : 0;
        if (amount <= 0 || toman <= 0)
            continue;
        // The least generous pack sets the rate: 100 coins for 1000 toman is 0.1 and 600 for 5000
        // is 0.12, so 0.1 is returned. Without a usable pack the result is 0.
        const double rate = double(amount) / double(toman);
        if (!any || rate < best)
            best = rate;
        any = true;
    }
    return any ? best : 0.0;
}

qint64 ShopDeals::discount(qint64 toman, qint64 full_price)
{
    if (full_price <= 0 || toman <= 0 || full_price <= toman)
        return 0;
    // A small saving can round to nothing: 999 against 1000 is 0.1 percent, which gives 0 and so
    // no discount label.
    return BundleValue::round_half_away((1.0 - double(toman) / double(full_price)) * 100.0);
}

QJsonArray ShopDeals::apply_pack_deals(const QJsonArray &items)
{
    QList<Pack> packs;
    for (int i = 0; i < items.size(); ++i) {
        const Pack p = pack_of(items.at(i).toObject(), i);
        if (p.index >= 0)
            packs.append(p);
    }
    if (packs.isEmpty())
        return items;

    // Coins are compared with coins and gems with gems: one currency's rate says nothing of
    // another's.
    struct Span
    {
        double base = std::numeric_limits<double>::max();
        double best = 0.0;
        int count = 0;
    };
    QHash<QString, Span> spans;
    for (const Pack &p : packs) {
        // The first pack of a currency creates its span, whose extreme starting values make that
        // pack both lowest and highest.
        Span &s = spans[p.currency];
        s.base = std::min(s.base, p.rate());
        s.best = std::max(s.best, p.rate());
        ++s.count;
    }

    QJsonArray out = items;
    for (const Pack &p : packs) {
        const Span s = spans.value(p.currency);
        QJsonObject item = out.at(p.index).toObject();
        QJsonObject props = ShopItem::display_properties(item);
        // A label the item already carries wins over the computed one.
        const auto put_absent = [&props](const char *key, const QJsonValue &value) {
            if (!props.contains(QLatin1String(key)))
                props.insert(QLatin1String(key), value);
        };
        put_absent("quantityLabel", QStringLiteral("%1 %2").arg(ShopPriceFormatter::balance_text(p.currency, p.amount),
                                                                 ShopPriceFormatter::currency_name(p.currency)));
        // The full price is what this amount would cost at the lowest rate. With the packs of 100
        // for 1000 and 600 for 5000, the second has 600 / 0.1 = 6000 and a discount of 17 percent;
        // the first gets its own price back and no discount.
        const qint64 full = s.base > 0 ? BundleValue::round_half_away(double(p.amount) / s.base) : p.toman;
        const qint64 off = discount(p.toman, full);
        if (off > 0) {
            put_absent("discountPercent", off);
            put_absent("originalPriceText", ShopPriceFormatter::balance_text(QStringLiteral("toman"), full));
        }
        // A lone pack has nothing to beat and gets no ribbon, while packs tied within the
        // tolerance all get it.
        if (s.count > 1 && std::abs(p.rate() - s.best) <= RATE_TOLERANCE * s.best)
            put_absent("ribbon", ShopTexts::BEST_VALUE);
        // props is a copy, so it has to be put back into the item and the item into the array;
        // order and length stay as they were.
        item.insert(QStringLiteral("DisplayProperties"), props);
        out.replace(p.index, item);
    }
    return out;
}

// Stops at the first wrong result: it logs a warning, asserts where assertions are enabled, and
// otherwise returns false.
bool ShopDeals::self_check()
{
    struct Case
    {
        const char *name;
        qint64 got, want;
    };
    const auto priced = [](const QString &currency, qint64 amount) {
        return QJsonObject{{"PriceOptions", QJsonObject{{"Prices", QJsonArray{QJsonObject{
                                                {"Amounts", QJsonArray{QJsonObject{{"ItemId", currency}, {"Amount", amount}}}}}}}}}};
    };
    const Case cases[] = {
        {"50 against 100", discount(50, 100), 50},
        {"83 against 100", discount(83, 100), 17},
        {"100 against 100", discount(100, 100), 0},
        {"120 against 100", discount(120, 100), 0},
        {"toman price of 50000 toman", ShopItem::toman_price(priced(QStringLiteral("toman"), 50000)), 50000},
        {"toman price of 100 gems", ShopItem::toman_price(priced(QStringLiteral("gem"), 100)), 0},
    };
    for (const Case &c : cases) {
        if (c.got != c.want) {
            qWarning().noquote() << QStringLiteral("ShopDeals: self-check '%1' gave %2, not %3")
                                        .arg(QLatin1String(c.name)).arg(c.got).arg(c.want);
            Q_ASSERT_X(false, "ShopDeals::self_check", c.name);
            return false;
        }
    }
    return true;
}
