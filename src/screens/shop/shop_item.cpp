/*
 * Reads loosely shaped catalog JSON into the prices, texts and pictures that shop cards show. The
 * price readings stack: an item gives its first price record, that record gives its first amount,
 * and the currency, amount and validity checks read that one pair. The picture readings run from
 * the display properties' iconKey through a checked file name to a packaged file, with the picture
 * of the item's type as the fallback. No reading depends on an earlier call, so they can run in
 * any order.
 */
#include "screens/shop/shop_item.h"

#include "core/asset_resolver.h"
#include "core/json_read.h"

#include <QDebug>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

QJsonObject ShopItem::display_properties(const QJsonObject &item, bool *unreadable)
{
    if (unreadable)
        *unreadable = false;
    const QJsonValue v = item.value(QLatin1String("DisplayProperties"));
    if (v.isObject())
        return v.toObject();
    if (!v.isString())
        return {};
    // Trimming first makes a text of spaces count as no properties rather than as unreadable ones.
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (doc.isObject())
        return doc.object();
    // Text such as "[1]" or "{a" ends here, being neither blank nor an object. A number or an
    // array in the field itself has already returned {} without setting the flag.
    if (unreadable)
        *unreadable = true;
    return {};
}

QJsonObject ShopItem::first_price(const QJsonObject &item)
{
    const QJsonValue options = item.value(QLatin1String("PriceOptions"));
    if (!options.isObject())
        return {};
    const QJsonValue prices = options.toObject().value(QLatin1String("Prices"));
    if (!prices.isArray() || prices.toArray().isEmpty())
        return {};
    const QJsonValue first = prices.toArray().first();
    return first.isObject() ? first.toObject() : QJsonObject();
}

QJsonObject ShopItem::first_amount(const QJsonObject &price)
{
    const QJsonValue amounts = price.value(QLatin1String("Amounts"));
    if (!amounts.isArray() || amounts.toArray().isEmpty())
        return {};
    const QJsonValue first = amounts.toArray().first();
    return first.isObject() ? first.toObject() : QJsonObject();
}

QString ShopItem::currency_of(const QJsonObject &price)
{
    return JsonRead::text(first_amount(price), QStringLiteral("ItemId"));
}

qint64 ShopItem::amount_of(const QJsonObject &price)
{
    return JsonRead::whole64(first_amount(price).value(QLatin1String("Amount")));
}

bool ShopItem::known_currency(const QString &code)
{
    return code == u"coin" || code == u"gem" || code == u"toman" || code == u"usd";
}

bool ShopItem::valid_price(const QJsonObject &price)
{
    const QJsonObject first = first_amount(price);
    const QJsonValue amount = first.value(QLatin1String("Amount"));
    // The isDouble test refuses an amount written as text, such as "50", before its value is
    // looked at.
    return known_currency(JsonRead::text(first, QStringLiteral("ItemId"))) && amount.isDouble()
           && JsonRead::whole64(amount) > 0;
}

qint64 ShopItem::toman_price(const QJsonObject &item)
{
    const QJsonObject price = first_price(item);
    // An item priced first in gems and second in toman gives 0, because the later price records
    // are not searched.
    return currency_of(price) == u"toman" ? amount_of(price) : 0;
}

QString ShopItem::localized(const QJsonValue &text)
{
    if (!text.isObject())
        return {};
    const QJsonObject t = text.toObject();
    const QString fa = JsonRead::text(t, QStringLiteral("fa-IR"));
    if (!fa.isEmpty())
        return fa;
    return JsonRead::text(t, QStringLiteral("NEUTRAL"));
}

QString ShopItem::icon_path(const QString &icon_key)
{
    // A file name of the icons folder, nothing that walks out of it.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,127}$"));
    // The pattern lets dots through after the first character, so "a..b" passes it and needs the
    // second test. "../x" already fails on its first character.
    if (!plain.match(icon_key).hasMatch() || icon_key.contains(QLatin1String("..")))
        return {};
    return ICON_DIR + icon_key + QStringLiteral(".png");
}

QString ShopItem::type_image(const QString &type)
{
    if (type == u"bundle")
        return IMAGE_CHEST_RARE;
    if (type == u"currency")
        return IMAGE_COINS;
    return IMAGE_CHEST_COMMON;
}

QString ShopItem::picture(const QJsonObject &item, const QJsonObject &props, const char *who)
{
    const QString fallback = type_image(JsonRead::text(item, QStringLiteral("Type")));
    const QString key = JsonRead::text(props, QStringLiteral("iconKey"));
    if (key.isEmpty())
        return fallback;
    const QString path = icon_path(key);
    if (path.isEmpty()) {
        qWarning().noquote() << QStringLiteral("%1: iconKey '%2' is not a file name").arg(QLatin1String(who), key);
        return fallback;
    }
    // A well-formed key can still name a picture that was not packaged. Checking here keeps the
    // card on its type's picture instead of a missing image.
    if (!AssetResolver::exists(path)) {
        qWarning().noquote() << QStringLiteral("%1: iconKey '%2' not found at %3").arg(QLatin1String(who), key, path);
        return fallback;
    }
    return path;
}

QString ShopItem::avatar_character(const QJsonObject &item)
{
    const QString id = JsonRead::loose_text(item.value(QLatin1String("Id")));
    const bool avatar = JsonRead::text(item, QStringLiteral("Type")) == u"avatar" || id.startsWith(AVATAR_PREFIX);
    if (!avatar)
        return {};
    // Type "avatar" with id "fox" and any type with id "avatar_fox" both give "fox".
    return id.startsWith(AVATAR_PREFIX) ? id.mid(AVATAR_PREFIX.size()) : id;
}

QJsonObject ShopItem::record_of(const QVariant &v)
{
    // An object made in QML script arrives wrapped in a QJSValue and must be unwrapped before it
    // can be read as a map. A variant that is no kind of record ends as an empty object at the
    // last line.
    if (v.canConvert<QJSValue>())
        return QJsonObject::fromVariantMap(v.value<QJSValue>().toVariant().toMap());
    if (v.typeId() == QMetaType::QJsonObject)
        return v.toJsonObject();
    return QJsonObject::fromVariantMap(v.toMap());
}

QUrl ShopItem::url_of(const QString &path)
{
    return path.isEmpty() ? QUrl() : AssetResolver::resolve_url(path);
}
