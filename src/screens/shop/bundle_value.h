#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUrl>

// What a bundle's contents are worth in toman against what it costs. Currencies are
// turned into toman through the rates of the least generous currency packs (units granted
// per toman), granted items through their own first price, and the bundle's price the
// same way; the share of the worth the price leaves unpaid is the saving. Stateless.
//
// The breakdown record:
//   {"lines": [{"label", "worth_toman" (real), "kind" ("coin", "gem", "toman", "usd",
//               "item"), "item" (the granted catalog item, or null)}],
//    "total_toman", "price_toman", "savings_pct" (whole numbers, 0..100 for the saving)}
// Currency grants come first, in the order of the bundle's "grant", then the items, in the
// order of its "grantItems". An empty record means no breakdown; readers take missing
// lines as none and missing numbers as 0.
class BundleValue
{
public:
    static inline const QString ICON_COIN = QStringLiteral("assets/ui/b/icons/icon_coin.png");
    static inline const QString ICON_GEM = QStringLiteral("assets/ui/b/icons/icon_gem.png");

    static QJsonObject compute(const QJsonObject &bundle, const QHash<QString, QJsonObject> &items_by_id,
                               double coin_rate, double gem_rate);
    // The picture of a line (packaged path); "" when it has none.
    static QString line_icon(const QJsonObject &line);
    // The worth in toman of an amount of a currency: toman as it is, coins and gems through
    // their rates (0 when a rate is not above 0), anything else 0.
    static double worth(const QString &code, double amount, double coin_rate, double gem_rate);
    // Whole number nearest to v, halves away from zero.
    static qint64 round_half_away(double v);
    // The worked examples; false (and a warning naming the first that failed) when one
    // does not hold.
    static bool self_check();

private:
    static QString item_image(const QJsonObject &item);
};
