/*
 * Holds the prices and limits for spending gems in a match and builds the lists of powers on
 * offer. configure_from_economy passes the current host's economy to configure_from_dict, which
 * resets the shared static fields and then overlays the values that are well formed. ludo_entries
 * and snl_entries copy the price of the moment into each entry, so configuring has to come first
 * and lists built earlier keep their old prices. any_affordable then compares such a list with a
 * balance, for instance the one from my_gems.
 */
#include "match/gem_actions_config.h"

#include "core/log.h"
#include "core/services/game_context.h"
#include "core/services/player_state.h"
#include "match/ludo_power_catalog.h"
#include "match/snl_power_catalog.h"
#include "shared/catalog/catalog_host.h"

#include <QJsonValue>
#include <cmath>
#include <limits>

namespace {

// JSON numbers are doubles: whole numbers are cut towards zero and held inside int.
int whole(double v)
{
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(v));
}

bool is_number(const QJsonValue &v) { return v.isDouble() && std::isfinite(v.toDouble()); }

// A missing key keeps the field's default silently; a present value of another type, null
// included, also keeps it but is named in ignored for the warning.
void read_whole(const QJsonObject &o, const QString &key, int &field, QStringList &ignored)
{
    if (!o.contains(key))
        return;
    const QJsonValue v = o.value(key);
    if (is_number(v))
        field = whole(v.toDouble());
    else
        ignored << key;
}

// Works for any catalog class with these static lookups, which is how both games share it. The
// price is looked up by the English name, not by the number or the translated name.
template <typename Catalog>
QVariantList entries_of(const QList<int> &order)
{
    QVariantList list;
    for (int type : order) {
        const QString english = Catalog::english_of(type);
        list << GemBuyEntry::make(type, english, Catalog::name_of(type), Catalog::icon_for(type), Catalog::tint_for(type),
                                  GemActionsConfig::price_for(english));
    }
    return list;
}

} // namespace

QVariantMap GemBuyEntry::make(int type, const QString &english, const QString &name, const QImage &icon,
                              const QColor &tint, int price)
{
    return {{TYPE, type}, {ENGLISH, english}, {NAME, name}, {ICON, icon}, {TINT, tint}, {PRICE, price}};
}

void GemActionsConfig::configure_from_economy()
{
    const CatalogHost *host = CatalogHost::current();
    // Without a host the empty object leads to the plain defaults, with gem actions off.
    configure_from_dict(host ? host->economy() : QJsonObject());
}

void GemActionsConfig::configure_from_dict(const QJsonObject &app_config)
{
    // The fields outlive a single login, so everything is reset before the early returns below;
    // otherwise an economy that lacks a key would inherit the previous one's value.
    enabled = false;
    rethrow_price = EconomyConfig::DEFAULT_RETHROW_PRICE;
    rethrow_limit = EconomyConfig::DEFAULT_RETHROW_LIMIT_PER_MATCH;
    buy_limit = EconomyConfig::DEFAULT_BUY_POWER_LIMIT_PER_MATCH;
    buy_default_price = EconomyConfig::DEFAULT_BUY_POWER_PRICE;
    prices.clear();

    static const QString GEM_ACTIONS = QStringLiteral("gemActions");
    if (!app_config.contains(GEM_ACTIONS))
        return;
    if (!app_config.value(GEM_ACTIONS).isObject()) {
        Log::warn(QStringLiteral("[GemActions] \"gemActions\" is not an object; gem actions stay off"));
        return;
    }
    const QJsonObject g = app_config.value(GEM_ACTIONS).toObject();
    QStringList ignored;
    if (g.contains(QLatin1String("enabled"))) {
        const QJsonValue v = g.value(QLatin1String("enabled"));
        // Only a JSON true or false counts. A 1 or "true" is reported and the actions stay off.
        if (v.isBool())
            enabled = v.toBool();
        else
            ignored << QStringLiteral("enabled");
    }
    read_whole(g, QStringLiteral("rethrowPrice"), rethrow_price, ignored);
    read_whole(g, QStringLiteral("rethrowLimitPerMatch"), rethrow_limit, ignored);
    read_whole(g, QStringLiteral("buyPowerLimitPerMatch"), buy_limit, ignored);
    read_whole(g, QStringLiteral("buyPowerDefaultPrice"), buy_default_price, ignored);
    static const QString PRICES = QStringLiteral("buyPowerPrices");
    if (g.contains(PRICES)) {
        const QJsonValue v = g.value(PRICES);
        if (v.isObject()) {
            const QJsonObject p = v.toObject();
            // Prices are judged one by one, so a bad entry loses only itself. With {"Swap": 40.7,
            // "Thief": "x"} Swap costs 40, Thief falls back to buy_default_price, and the warning
            // names buyPowerPrices.Thief.
            for (auto it = p.begin(); it != p.end(); ++it) {
                if (is_number(it.value()))
                    prices.insert(it.key(), whole(it.value().toDouble()));
                else
                    ignored << PRICES + QLatin1Char('.') + it.key();
            }
        } else {
            ignored << PRICES;
        }
    }
    if (!ignored.isEmpty())
        Log::warn(QStringLiteral("[GemActions] values of the wrong type keep their defaults: {Keys}"),
                  {{QStringLiteral("Keys"), ignored.join(QStringLiteral(", "))}});
}

// A configured price of 0 is returned as 0; the default applies only when the name is absent.
int GemActionsConfig::price_for(const QString &power_name) { return prices.value(power_name, buy_default_price); }

int GemActionsConfig::my_gems()
{
    const PlayerState *state = GameContext::player_state_or_null();
    if (!state)
        return 0;
    const QJsonValue gems = state->balance.value(QLatin1String("Gems"));
    return is_number(gems) ? whole(gems.toDouble()) : 0;
}

QString GemActionsConfig::fa(qint64 n)
{
    QString text = QString::number(n);
    for (QChar &c : text) {
        // The Persian digits follow one another from U+06F0, so adding the digit's value is
        // enough: '7' becomes U+06F7. A minus sign is left as it is.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0x06F0 + (c.unicode() - '0'));
    }
    return text;
}

QVariantList GemActionsConfig::ludo_entries() { return entries_of<LudoPowerCatalog>(LudoPowerCatalog::_display_order); }

QVariantList GemActionsConfig::snl_entries() { return entries_of<SnlPowerCatalog>(SnlPowerCatalog::_display_order()); }

// Looks at prices alone, not at enabled or buy_limit. One entry costing exactly gems is enough,
// and an empty list gives false.
bool GemActionsConfig::any_affordable(const QVariantList &entries, int gems)
{
    for (const QVariant &e : entries) {
        const QVariantMap entry = e.toMap();
        const auto price = entry.constFind(GemBuyEntry::PRICE);
        const qint64 cost = price == entry.cend() ? buy_default_price : price->toLongLong();
        if (cost <= gems)
            return true;
    }
    return false;
}
