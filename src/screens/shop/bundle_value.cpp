/*
 * Prices what a bundle grants in toman and compares it with the bundle's own price to get a
 * savings percentage. compute() makes one line per granted currency or item, and those lines later
 * feed the icon functions. Coins and gems are converted through rates passed in by the caller, so
 * no rate is stored here. What cannot be priced counts as zero, which lowers the savings rather
 * than raising them.
 */
#include "screens/shop/bundle_value.h"

#include "core/asset_resolver.h"
#include "core/json_read.h"
#include "screens/shop/shop_item.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/ui/shop_price_formatter.h"

#include <QDebug>
#include <QJsonArray>
#include <algorithm>
#include <cmath>

// The rates are units per toman, hence the division: 10000 coins at 0.05 are worth 200000 toman. A
// rate of zero or less gives 0 instead of dividing by it, and so does a currency without a rate,
// such as usd.
double BundleValue::worth(const QString &code, double amount, double coin_rate, double gem_rate)
{
    if (code == u"toman")
        return amount;
    if (code == u"coin")
        return coin_rate > 0 ? amount / coin_rate : 0.0;
    if (code == u"gem")
        return gem_rate > 0 ? amount / gem_rate : 0.0;
    return 0.0;
}

// Halves move away from zero, so 2.5 gives 3 and -2.5 gives -3. NaN and infinity become 0, because
// they have no integer value.
qint64 BundleValue::round_half_away(double v)
{
    if (!std::isfinite(v))
        return 0;
    return JsonRead::clamp64(std::round(v));
}

QJsonObject BundleValue::compute(const QJsonObject &bundle, const QHash<QString, QJsonObject> &items_by_id,
                                 double coin_rate, double gem_rate)
{
    const QJsonObject props = bundle.value(QLatin1String("DisplayProperties")).toObject();
    const QString bundle_id = JsonRead::loose_text(bundle.value(QLatin1String("Id")));
    QJsonArray lines;
    double total = 0.0;

    const QJsonValue grant = props.value(QLatin1String("grant"));
    if (grant.isObject()) {
        const QJsonObject g = grant.toObject();
        for (auto it = g.begin(); it != g.end(); ++it) {
            const QString code = it.key();
            const qint64 amount = JsonRead::whole64(it.value());
            // Zero and negative amounts produce no line.
            if (amount <= 0)
                continue;
            // A code the shop does not sell in would be written as coins: left out instead.
            if (!ShopItem::known_currency(code)) {
                qWarning().noquote() << QStringLiteral("BundleValue: %1 grants %2 of unknown currency '%3'; left out")
                                            .arg(bundle_id).arg(amount).arg(code);
                continue;
            }
            const double w = worth(code, double(amount), coin_rate, gem_rate);
            total += w;
            // The toman text is used alone, while the other currencies get their name appended.
            const QString label = code == u"toman"
                                      ? ShopPriceFormatter::balance_text(code, amount)
                                      : QStringLiteral("%1 %2").arg(ShopPriceFormatter::balance_text(code, amount),
                                                                    ShopPriceFormatter::currency_name(code));
            // A known currency without a kind of its own is marked as coin, which also decides its
            // icon.
            const QString kind = code == u"gem" || code == u"toman" || code == u"usd" ? code : QStringLiteral("coin");
            lines.append(QJsonObject{{"label", label}, {"worth_toman", w}, {"kind", kind}, {"item", QJsonValue::Null}});
        }
    }

    const QJsonValue granted = props.value(QLatin1String("grantItems"));
    if (granted.isArray()) {
        for (const QJsonValue &v : granted.toArray()) {
            const QString id = JsonRead::loose_text(v);
            const auto found = items_by_id.constFind(id);
            // An item the catalog lacks keeps a line, labelled with its id and worth 0, so the
            // player still sees that something is granted.
            if (found == items_by_id.constEnd()) {
                qWarning().noquote() << QStringLiteral("BundleValue: %1 grants '%2', which the catalog does not hold")
                                            .arg(bundle_id, id);
                lines.append(QJsonObject{{"label", id}, {"worth_toman", 0.0}, {"kind", "item"}, {"item", QJsonValue::Null}});
                continue;
            }
            const QJsonObject item = found.value();
            const QJsonObject price = ShopItem::first_price(item);
            // An item is worth its first price, converted to toman. Without a valid price it adds
            // nothing to the total but is still listed.
            const double w = ShopItem::valid_price(price)
                                 ? worth(ShopItem::currency_of(price), double(ShopItem::amount_of(price)), coin_rate, gem_rate)
                                 : 0.0;
            total += w;
            QString name = ShopItem::localized(item.value(QLatin1String("Title")));
            // The name falls back from the localized title to the display name and then to the id.
            if (name.isEmpty())
                name = JsonRead::text(ShopItem::display_properties(item), QStringLiteral("name"));
            if (name.isEmpty())
                name = JsonRead::loose_text(item.value(QLatin1String("Id")));
            lines.append(QJsonObject{{"label", name}, {"worth_toman", w}, {"kind", "item"}, {"item", item}});
        }
    }

    const QJsonObject price = ShopItem::first_price(bundle);
    // This is separate from price_worth below. A bundle sold for 100 gems has a price_toman of 0,
    // yet at a gem rate of 0.005 it is worth 20000 toman in the comparison.
    const qint64 price_toman = ShopItem::valid_price(price) ? ShopItem::toman_price(bundle) : 0;
    const double price_worth = ShopItem::valid_price(price)
                                   ? worth(ShopItem::currency_of(price), double(ShopItem::amount_of(price)), coin_rate, gem_rate)
                                   : 0.0;
    qint64 savings = 0;
    // Savings need a known price and a total above it; otherwise they stay 0. For a total of
    // 220000 and a price of 100000, 1 - 0.4545 gives 54.5 percent, rounded to 55.
    if (total > 0 && price_worth > 0 && total > price_worth)
        savings = std::clamp<qint64>(round_half_away((1.0 - price_worth / total) * 100.0), 0, 100);

    return {{"lines", lines},
            {"total_toman", round_half_away(total)},
            {"price_toman", price_toman},
            {"savings_pct", savings}};
}

QString BundleValue::item_image(const QJsonObject &item)
{
    const QString character = ShopItem::avatar_character(item);
    if (!character.isEmpty()) {
        // An avatar is pictured in its neutral premium look. If that picture is absent, the search
        // goes on to the item's icon key.
        const QString path = AvatarAssetPath::full_body(
            AvatarConfiguration::from_config_string(QStringLiteral("%1|neutral|premium").arg(character)));
        if (AssetResolver::exists(path))
            return path;
    }
    const QString icon = ShopItem::icon_path(JsonRead::text(ShopItem::display_properties(item), QStringLiteral("iconKey")));
    if (!icon.isEmpty() && AssetResolver::exists(icon))
        return icon;
    // Empty means no picture, and the caller picks its own fallback.
    return {};
}

QString BundleValue::line_icon(const QJsonObject &line)
{
    const QString kind = JsonRead::text(line, QStringLiteral("kind"));
    if (kind == u"coin")
        return ICON_COIN;
    if (kind == u"gem")
        return ICON_GEM;
    // Lines for items missing from the catalog carry a null item, so they fail this test and get
    // no icon.
    if (kind == u"item" && line.value(QLatin1String("item")).isObject())
        return item_image(line.value(QLatin1String("item")).toObject());
    return {};
}

namespace {

// Builds the smallest item compute() can read: an id, display properties and one price with a
// single amount.
QJsonObject priced(const QString &id, const QString &type, const QString &currency, qint64 amount,
                   const QJsonObject &props = {})
{
    return {{"Id", id},
            {"Type", type},
            {"DisplayProperties", props},
            {"PriceOptions", QJsonObject{{"Prices", QJsonArray{QJsonObject{
                                                     {"Amounts", QJsonArray{QJsonObject{{"ItemId", currency}, {"Amount", amount}}}}}}}}}};
}

} // namespace

// Runs compute() on fixed bundles and stops at the first mismatch. It needs no services, as the
// items and rates are made here.
bool BundleValue::self_check()
{
    const double coin_rate = 0.05, gem_rate = 0.005;
    const QJsonObject avatar = priced(QStringLiteral("avatar_male_viking"), QStringLiteral("avatar"), QStringLiteral("gem"), 100);
    const QHash<QString, QJsonObject> items{{QStringLiteral("avatar_male_viking"), avatar}};
    struct Case
    {
        const char *name;
        QJsonObject bundle;
        qint64 lines, total, price, savings;
    };
    // The first total is 10000 / 0.05 = 200000 for the coins plus 100 / 0.005 = 20000 for the
    // avatar. The second shows that dollars get a line but no worth, hence no savings. The third
    // compares 40000 with 20000 in toman, giving 50 percent for a bundle with no toman price.
    const Case cases[] = {
        {"coins and an avatar for toman",
         priced("b1", "bundle", "toman", 100000,
                {{"grant", QJsonObject{{"coin", 10000}}}, {"grantItems", QJsonArray{"avatar_male_viking"}}}),
         2, 220000, 100000, 55},
        {"dollars for toman", priced("b2", "bundle", "toman", 100, {{"grant", QJsonObject{{"usd", 500}}}}), 1, 0, 100, 0},
        {"gems for gems", priced("b3", "bundle", "gem", 100, {{"grant", QJsonObject{{"gem", 200}}}}), 1, 40000, 0, 50},
    };
    for (const Case &c : cases) {
        const QJsonObject r = compute(c.bundle, items, coin_rate, gem_rate);
        const bool ok = r.value("lines").toArray().size() == c.lines && r.value("total_toman").toInteger() == c.total
                        && r.value("price_toman").toInteger() == c.price && r.value("savings_pct").toInteger() == c.savings;
        if (!ok) {
            qWarning().noquote() << QStringLiteral("BundleValue: self-check '%1' failed").arg(QLatin1String(c.name));
            // The warning is written first because this assertion aborts a debug build. Where
            // assertions are disabled, the caller gets false instead.
            Q_ASSERT_X(false, "BundleValue::self_check", c.name);
            return false;
        }
    }
    return true;
}
