/*
 * Turns a currency id and a whole amount into display text, an icon and a unit, with kind_of
 * making the choice of currency for all of them. The format and plaque functions return the parts
 * as maps; apply_plaque unpacks a price record, passes its first amount to plaque and writes the
 * result into the controls. The small helpers before them let that record arrive either as Qt
 * containers or as a script value. Dollar amounts are counted in cents, other currencies in whole
 * units.
 */
#include "shared/ui/shop_price_formatter.h"

#include "core/asset_resolver.h"
#include "core/json_read.h"
#include "shared/ui/amount_format.h"
#include "shared/ui/ui_icons.h"

#include <QJSValue>

const QUrl ShopPriceFormatter::ICON_COIN = QUrl(QStringLiteral("qrc:/assets/ui/b/icons/icon_coin.png"));
const QUrl ShopPriceFormatter::ICON_GEM = QUrl(QStringLiteral("qrc:/assets/ui/b/icons/icon_gem.png"));

namespace {

QVariant icon_for(CurrencyKind kind)
{
    switch (kind) {
    case CurrencyKind::COIN:
        return AssetResolver::resolve_url(ShopPriceFormatter::ICON_COIN);
    case CurrencyKind::GEM:
        return AssetResolver::resolve_url(ShopPriceFormatter::ICON_GEM);
    default:
        return QVariant(); // toman and dollar prices have no icon
    }
}

QString dollars(qint64 cents)
{
    // Whole-number arithmetic: a double would round large amounts.
    const bool negative = cents < 0;
    // Negating as unsigned gives the right magnitude even for the lowest qint64, whose positive
    // counterpart does not fit the signed type. For -1205 the magnitude is 1205, split into 12 and
    // 5; the cents are padded to two digits, giving $-12.05.
    const quint64 mag = negative ? quint64(0) - quint64(cents) : quint64(cents);
    return QStringLiteral("$%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(mag / 100)
        .arg(int(mag % 100), 2, 10, QLatin1Char('0'));
}

QVariantList as_list(const QVariant &v)
{
    // A script value can arrive wrapped in a QJSValue and has to be unwrapped first; one that is
    // not an array gives an empty list.
    if (v.canConvert<QJSValue>()) {
        const QJSValue js = v.value<QJSValue>();
        if (!js.isArray())
            return {};
        return js.toVariant().toList();
    }
    if (v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList)
        return {};
    return v.toList();
}

QVariantMap as_map(const QVariant &v)
{
    if (v.canConvert<QJSValue>())
        return v.value<QJSValue>().toVariant().toMap();
    return v.toMap();
}

bool is_record(const QVariant &v)
{
    if (v.canConvert<QJSValue>()) {
        const QJSValue js = v.value<QJSValue>();
        // A script array also reports itself as an object, so it has to be ruled out separately.
        return js.isObject() && !js.isArray() && !js.isNull();
    }
    return v.typeId() == QMetaType::QVariantMap || v.typeId() == QMetaType::QVariantHash;
}

} // namespace

CurrencyKind ShopPriceFormatter::kind_of(const QString &item_id)
{
    if (item_id == u"gem")
        return CurrencyKind::GEM;
    if (item_id == u"toman")
        return CurrencyKind::TOMAN;
    if (item_id == u"usd")
        return CurrencyKind::USD;
    return CurrencyKind::COIN;
}

QString ShopPriceFormatter::_format_n0(qint64 amount)
{
    return group_digits(amount);
}

QVariantMap ShopPriceFormatter::format(const QString &item_id, qint64 amount)
{
    const CurrencyKind kind = kind_of(item_id);
    QString text;
    switch (kind) {
    case CurrencyKind::TOMAN:
        text = QStringLiteral("%1 تومان").arg(_format_n0(amount));
        break;
    case CurrencyKind::USD:
        text = dollars(amount);
        break;
    default:
        text = _format_n0(amount);
    }
    return {{"Text", text}, {"Icon", icon_for(kind)}, {"Kind", int(kind)}};
}

QVariantMap ShopPriceFormatter::plaque(const QString &item_id, qint64 amount)
{
    const CurrencyKind kind = kind_of(item_id);
    // The dollar sign is part of the digits, so only toman fills the unit; the other kinds leave
    // it empty.
    const QString digits = kind == CurrencyKind::USD ? dollars(amount) : _format_n0(amount);
    const QString unit = kind == CurrencyKind::TOMAN ? QStringLiteral("تومان") : QString();
    return {{"Digits", digits}, {"Unit", unit}, {"Icon", icon_for(kind)}, {"Kind", int(kind)}};
}

// Fills three controls its caller hands it (any Text and Image items, from any scene):
// the one operation of the formatter that writes into nodes.
void ShopPriceFormatter::apply_plaque(const QVariant &price, QQuickItem *icon, QQuickItem *digits, QQuickItem *unit)
{
    const QVariantList amounts = as_list(as_map(price).value(QStringLiteral("Amounts")));
    // With no amounts, or a first entry that is not a record, the plaque shows only the question
    // mark. Here and below, each of the three controls may be null and is then skipped.
    if (amounts.isEmpty() || !is_record(amounts.first())) {
        if (icon)
            icon->setVisible(false);
        if (unit)
            unit->setVisible(false);
        if (digits)
            digits->setProperty("text", QStringLiteral("?"));  // a control the caller handed in
        return;
    }
    const QVariantMap first = as_map(amounts.first());
    // Whole numbers: a fractional amount is cut to its whole part.
    const qint64 amount = JsonRead::whole64_of(first.value(QStringLiteral("Amount")));
    // An entry with ItemId usd and Amount 250 becomes the digits $2.50, with both icon and unit
    // hidden. A missing ItemId reads as an empty string and so is priced in coins.
    const QVariantMap p = plaque(first.value(QStringLiteral("ItemId")).toString(), amount);
    const QVariant ic = p.value(QStringLiteral("Icon"));
    if (icon) {
        // A currency without an icon hides the control and leaves its old source in place, so
        // visibility has to be set on each call in case the control is reused for another price.
        icon->setVisible(ic.isValid());
        if (ic.isValid())
            icon->setProperty("source", ic);  // a control the caller handed in
    }
    if (digits)
        digits->setProperty("text", p.value(QStringLiteral("Digits")));  // a control the caller handed in
    if (unit) {
        const QString u = p.value(QStringLiteral("Unit")).toString();
        unit->setProperty("text", u);  // a control the caller handed in
        unit->setVisible(!u.isEmpty());
    }
}

qint64 ShopPriceFormatter::balance_for(const QString &item_id, const QVariantMap &balance)
{
    // Coins is the starting key because kind_of maps unknown ids to coins, so they read the coin
    // balance. A key absent from the map is read as 0.
    QString key = QStringLiteral("Coins");
    switch (kind_of(item_id)) {
    case CurrencyKind::GEM:
        key = QStringLiteral("Gems");
        break;
    case CurrencyKind::TOMAN:
        key = QStringLiteral("Toman");
        break;
    case CurrencyKind::USD:
        key = QStringLiteral("Usd");
        break;
    default:
        break;
    }
    return JsonRead::whole64_of(balance.value(key, 0));
}

QString ShopPriceFormatter::balance_text(const QString &item_id, qint64 amount)
{
    // Goes through format so that a balance reads exactly like a price: 500 for usd gives $5.00.
    return format(item_id, amount).value(QStringLiteral("Text")).toString();
}

QString ShopPriceFormatter::currency_name(const QString &item_id)
{
    switch (kind_of(item_id)) {
    case CurrencyKind::GEM:
        return QStringLiteral("الماس");
    case CurrencyKind::TOMAN:
        return QStringLiteral("تومان");
    case CurrencyKind::USD:
        return QStringLiteral("دلار");
    default:
        return QStringLiteral("سکه");
    }
}
