#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Currency kinds of prices and balances.
enum class CurrencyKind { COIN = 0, GEM = 1, TOMAN = 2, USD = 3 };

// Price texts, price plaques, balances and currency names for the shop and cosmetics.
// Pure: apart from apply_plaque, which fills three controls, nothing is written.
class ShopPriceFormatter
{
public:
    static const QUrl ICON_COIN;
    static const QUrl ICON_GEM;

    // "coin", "gem", "toman", "usd" (exactly); any other id, "" included, is a coin.
    static CurrencyKind kind_of(const QString &item_id);

    // PriceDisplay: "Text", "Icon" (a URL or null), "Kind".
    static QVariantMap format(const QString &item_id, qint64 amount);
    // PlaqueDisplay: "Digits", "Unit", "Icon", "Kind".
    static QVariantMap plaque(const QString &item_id, qint64 amount);
    // Fills an icon control and two labels from a catalog price record (only its first
    // amount); "?" when the record holds no amount.
    static void apply_plaque(const QVariant &price, QQuickItem *icon, QQuickItem *digits, QQuickItem *unit);
    static qint64 balance_for(const QString &item_id, const QVariantMap &balance);
    static QString balance_text(const QString &item_id, qint64 amount);
    static QString currency_name(const QString &item_id);
    static QString _format_n0(qint64 amount);
};

// ShopPriceFormatter for QML.
class ShopPriceFormatterQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ShopPriceFormatter)
    QML_SINGLETON
public:
    explicit ShopPriceFormatterQml(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QVariantMap format(const QString &item_id, double amount) const { return ShopPriceFormatter::format(item_id, qint64(amount)); }
    Q_INVOKABLE QVariantMap plaque(const QString &item_id, double amount) const { return ShopPriceFormatter::plaque(item_id, qint64(amount)); }
    Q_INVOKABLE void apply_plaque(const QVariant &price, QQuickItem *icon, QQuickItem *digits, QQuickItem *unit) const
    {
        ShopPriceFormatter::apply_plaque(price, icon, digits, unit);
    }
    Q_INVOKABLE double balance_for(const QString &item_id, const QVariantMap &balance) const { return double(ShopPriceFormatter::balance_for(item_id, balance)); }
    Q_INVOKABLE QString balance_text(const QString &item_id, double amount) const { return ShopPriceFormatter::balance_text(item_id, qint64(amount)); }
    Q_INVOKABLE QString currency_name(const QString &item_id) const { return ShopPriceFormatter::currency_name(item_id); }
};
