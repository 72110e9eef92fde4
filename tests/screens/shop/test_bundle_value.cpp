/*
 * Checks the shop's price arithmetic on hand-made JSON records, with no window and no service. The
 * helpers build records in the catalog's shape, and the tests pass them to BundleValue, ShopDeals
 * and ShopItem and read the JSON, rates or flags that come back. Rates run through all of it as
 * units of a currency per toman, so a worth in toman is an amount divided by its rate, and a rate
 * of 0 means there is none. The tests share only a constant item table, so they can run in any
 * order.
 */
#include "screens/shop/bundle_value.h"
#include "screens/shop/shop_deals.h"
#include "screens/shop/shop_item.h"
#include "support/log_capture.h"

#include <QJsonArray>
#include <QTest>

namespace {

// A catalog record with a single price, found at PriceOptions.Prices[0].Amounts[0]. The title is
// made from the id, so a test can tell a title from a bare id.
QJsonObject item(const QString &id, const QString &type, const QString &currency, double amount, const QJsonObject &props = {})
{
    return {{"Id", id},
            {"Type", type},
            {"Title", QJsonObject{{"fa-IR", QStringLiteral("نام ") + id}}},
            {"DisplayProperties", props},
            {"PriceOptions", QJsonObject{{"Prices", QJsonArray{QJsonObject{
                                              {"Amounts", QJsonArray{QJsonObject{{"ItemId", currency}, {"Amount", amount}}}}}}}}}};
}

// grant maps currency codes to amounts, while items lists the ids of catalog records that come
// with the bundle.
QJsonObject bundle(const QString &currency, double amount, const QJsonObject &grant, const QJsonArray &items = {})
{
    QJsonObject props{{"grant", grant}};
    // The key is left out when there are no items, so those rows also cover a bundle without
    // grantItems.
    if (!items.isEmpty())
        props.insert("grantItems", items);
    return item(QStringLiteral("bundle"), QStringLiteral("bundle"), currency, amount, props);
}

// A pack sells grant units of code for price units of currency. props is taken by value because
// the grant is added to it.
QJsonObject pack(const QString &id, const QString &code, qint64 grant, const QString &currency, qint64 price,
                 QJsonObject props = {})
{
    props.insert("grant", QJsonObject{{code, grant}});
    return item(id, QStringLiteral("currency"), currency, double(price), props);
}

// A record without the property gives an empty object, so later reads fall back to "" or 0.
QJsonObject props_of(const QJsonArray &items, int i)
{
    return items.at(i).toObject().value("DisplayProperties").toObject();
}

} // namespace

// The bundle worth and the pack deals as tables of catalog records: what the shop shows
// as a bundle's saving and a pack's discount comes from here.
class TestBundleValue : public QObject
{
    Q_OBJECT

    const QHash<QString, QJsonObject> items{
        {"avatar_male_viking", item("avatar_male_viking", "avatar", "gem", 100)},
        {"dice_pack_gold", item("dice_pack_gold", "dice", "coin", 4000, {{"iconKey", "Icon_Cosmetic_Dice_Gold"}})},
        {"unpriced", QJsonObject{{"Id", "unpriced"}, {"Type", "dice"}, {"PriceOptions", QJsonObject{{"Prices", QJsonArray()}}}}},
    };

private slots:
    void compute_data()
    {
        QTest::addColumn<QJsonObject>("bundle");
        QTest::addColumn<double>("coin_rate");
        QTest::addColumn<double>("gem_rate");
        QTest::addColumn<QList<double>>("worths");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("savings");
        // At 0.05 coins per toman a coin is worth 20 toman, and at 0.005 a gem is worth 200. So
        // 10000 coins make 200000, an avatar of 100 gems makes 20000, and a price of 100000
        // against 220000 saves 54.5 %, rounded to 55.
        const double c = 0.05, g = 0.005;
        QTest::newRow("coins and an avatar for toman")
            << bundle("toman", 100000, {{"coin", 10000}}, {"avatar_male_viking"}) << c << g << QList<double>{200000, 20000}
            << qint64(220000) << qint64(100000) << qint64(55);
        // Dollars still get their line, only with a worth of 0, and a total of 0 leaves nothing to
        // take a saving from.
        QTest::newRow("dollars are worth nothing") << bundle("toman", 100, {{"usd", 500}}) << c << g << QList<double>{0}
                                                   << qint64(0) << qint64(100) << qint64(0);
        // price_toman is filled only for a price in toman, so it is 0 here. The saving still
        // converts the price: 100 gems are 20000 toman against 40000 of worth, which is 50 %.
        QTest::newRow("gems for gems") << bundle("gem", 100, {{"gem", 200}}) << c << g << QList<double>{40000} << qint64(40000)
                                       << qint64(0) << qint64(50);
        // One id is missing from the table and the other is there without a price. Both keep a
        // line of worth 0, so the bundle's contents stay complete.
        QTest::newRow("an id the catalog lacks is worth nothing")
            << bundle("toman", 1000, {{"toman", 2000}}, {"no_such", "unpriced"}) << c << g << QList<double>{2000, 0, 0}
            << qint64(2000) << qint64(1000) << qint64(50);
        // With a coin rate of 0 neither the granted coins nor the coin price can be turned into
        // toman. The total is the 300 toman alone, and no saving is claimed.
        QTest::newRow("no coin pack: coins worth nothing, a coin price saves nothing")
            << bundle("coin", 500, {{"coin", 10000}, {"toman", 300}}) << 0.0 << g << QList<double>{0, 300} << qint64(300) << qint64(0)
            << qint64(0);
        // 1 - 5000/4000 would be -25 %, and a negative saving is held at 0.
        QTest::newRow("worth below the price saves nothing") << bundle("toman", 5000, {{"toman", 4000}}) << c << g
                                                             << QList<double>{4000} << qint64(4000) << qint64(5000) << qint64(0);
        // Only the 400 toman count: 1 - 100/400 is 75 %.
        QTest::newRow("grants of 0 or less make no line") << bundle("toman", 100, {{"coin", 0}, {"gem", -5}, {"toman", 400}}) << c
                                                         << g << QList<double>{400} << qint64(400) << qint64(100) << qint64(75);
        // Without this rule a price of 0 would come out as a saving of 100 %.
        QTest::newRow("a zero price is no price") << bundle("toman", 0, {{"toman", 400}}) << c << g << QList<double>{400}
                                                  << qint64(400) << qint64(0) << qint64(0);
        // Unlike dollars, an unknown code makes no line at all.
        QTest::newRow("a currency the shop does not sell in is left out")
            << bundle("toman", 100, {{"xp", 500}, {"toman", 200}}) << c << g << QList<double>{200} << qint64(200) << qint64(100)
            << qint64(50);
        // 2.5 toman of worth rounds to 3, and the saving of 1 - 1/2.5 = 60 % stays whole.
        QTest::newRow("a half rounds away from zero") << bundle("toman", 1, {{"coin", 1}}) << 0.4 << g << QList<double>{2.5}
                                                      << qint64(3) << qint64(1) << qint64(60);
    }
    void compute()
    {
        QFETCH(QJsonObject, bundle);
        QFETCH(double, coin_rate);
        QFETCH(double, gem_rate);
        QFETCH(QList<double>, worths);
        LogCapture log;
        const QJsonObject r = BundleValue::compute(bundle, items, coin_rate, gem_rate);
        const QJsonArray lines = r.value("lines").toArray();
        // Checked first, as a mismatch ends the test before the loop compares lines that are not
        // there.
        QCOMPARE(lines.size(), worths.size());
        // The worths are unrounded quotients of doubles, so they are compared within a tolerance.
        // The totals below are whole numbers and must match exactly.
        for (int i = 0; i < worths.size(); ++i)
            QVERIFY2(qAbs(lines.at(i).toObject().value("worth_toman").toDouble() - worths.at(i)) < 1e-6, qPrintable(QString::number(i)));
        // QTEST needs the value's type to be that of the column, and toInteger() gives the qint64
        // the column holds.
        QTEST(r.value("total_toman").toInteger(), "total");
        QTEST(r.value("price_toman").toInteger(), "price");
        QTEST(r.value("savings_pct").toInteger(), "savings");
    }

    void lines_name_and_picture_what_they_grant()
    {
        // Must be in place before compute() runs, as the message about the missing item is looked
        // up at the end.
        LogCapture log;
        const QJsonObject r = BundleValue::compute(bundle("toman", 100, {{"coin", 1500}, {"gem", 20}, {"toman", 3000}}, {"dice_pack_gold", "no_such"}),
                                                   items, 0.05, 0.005);
        const QJsonArray lines = r.value("lines").toArray();
        // Three currency lines come first, then the two items in the order of grantItems. The
        // indexes below rest on that order.
        QCOMPARE(lines.size(), 5);
        const auto line = [&](int i) { return lines.at(i).toObject(); };
        QCOMPARE(line(0).value("label").toString(), QStringLiteral("1,500 سکه"));
        QCOMPARE(line(0).value("kind").toString(), QStringLiteral("coin"));
        QCOMPARE(BundleValue::line_icon(line(0)), BundleValue::ICON_COIN);
        QCOMPARE(line(1).value("label").toString(), QStringLiteral("20 الماس"));
        QCOMPARE(BundleValue::line_icon(line(1)), BundleValue::ICON_GEM);
        QCOMPARE(line(2).value("label").toString(), QStringLiteral("3,000 تومان"));
        // Toman has no picture, so its path is empty.
        QCOMPARE(BundleValue::line_icon(line(2)), QString());
        QCOMPARE(line(3).value("label").toString(), QStringLiteral("نام dice_pack_gold"));
        // The line carries the catalog record itself, so its picture can be found from the
        // record's iconKey.
        QCOMPARE(line(3).value("item").toObject().value("Id").toString(), QStringLiteral("dice_pack_gold"));
        QCOMPARE(BundleValue::line_icon(line(3)), QStringLiteral("assets/ui/icons/Icon_Cosmetic_Dice_Gold.png"));
        // With no record there is no title, and the id serves as the label.
        QCOMPARE(line(4).value("label").toString(), QStringLiteral("no_such"));
        // The key must be there with an explicit null: a missing key reads as undefined, for which
        // isNull() is false.
        QVERIFY(line(4).value("item").isNull());
        QCOMPARE(log.matching("BundleValue: bundle grants 'no_such'").size(), 1);
    }

    void rounding_is_half_away_from_zero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("rounded");
        QTest::newRow("2.5") << 2.5 << qint64(3);
        // The negative rows tell this rule from floor(x + 0.5), which would give -2 here and 0 for
        // -0.5.
        QTest::newRow("-2.5") << -2.5 << qint64(-3);
        QTest::newRow("0.5") << 0.5 << qint64(1);
        QTest::newRow("-0.5") << -0.5 << qint64(-1);
        QTest::newRow("2.4999") << 2.4999 << qint64(2);
        // Converting NaN to an integer is undefined in C++, so the result is pinned to 0.
        QTest::newRow("not a number") << std::nan("") << qint64(0);
    }
    void rounding_is_half_away_from_zero()
    {
        QFETCH(double, value);
        QTEST(BundleValue::round_half_away(value), "rounded");
    }

    // The && stops at the first failure, so the ShopDeals check runs only when the BundleValue one
    // has passed.
    void the_worked_examples_hold() { QVERIFY(BundleValue::self_check() && ShopDeals::self_check()); }

    // 1000 coins for 10000 toman, 5500 for 50000 and 12000 for 100000: base 0.1, best 0.12.
    void pack_deals_against_the_least_generous_pack()
    {
        const QJsonArray out = ShopDeals::apply_pack_deals(
            {pack("a", "coin", 1000, "toman", 10000), pack("b", "coin", 5500, "toman", 50000), pack("c", "coin", 12000, "toman", 100000)});
        QCOMPARE(props_of(out, 0).value("quantityLabel").toString(), QStringLiteral("1,000 سکه"));
        // The base pack is the measure for the others, so it gets no discount, and the keys are
        // absent rather than 0 or empty.
        QVERIFY(!props_of(out, 0).contains("discountPercent") && !props_of(out, 0).contains("ribbon"));
        // 5500 coins for 50000 toman is a rate of 0.11, and 1 - 0.1/0.11 is 9.09 %. At the base
        // rate those coins would cost 5500/0.1 = 55000 toman.
        QCOMPARE(props_of(out, 1).value("discountPercent").toInt(), 9);
        QCOMPARE(props_of(out, 1).value("originalPriceText").toString(), QStringLiteral("55,000 تومان"));
        QVERIFY(!props_of(out, 1).contains("ribbon"));
        // 1 - 0.1/0.12 is 16.7 %, rounded to 17, and 12000/0.1 gives the 120000 toman below.
        QCOMPARE(props_of(out, 2).value("discountPercent").toInt(), 17);
        QCOMPARE(props_of(out, 2).value("originalPriceText").toString(), QStringLiteral("120,000 تومان"));
        QCOMPARE(props_of(out, 2).value("ribbon").toString(), QStringLiteral("بهترین ارزش"));
    }

    void pack_deals_edges_data()
    {
        // In these tables "" and 0 also stand for a property that is absent.
        QTest::addColumn<QJsonArray>("items");
        QTest::addColumn<QStringList>("ribbons");
        QTest::addColumn<QList<int>>("discounts");
        // A lone pack is base and best at once, with nothing to be better than.
        QTest::newRow("a single pack gets no ribbon") << QJsonArray{pack("a", "coin", 1000, "toman", 10000)} << QStringList{""}
                                                      << QList<int>{0};
        // Both rates are 0.1: each equals the best, so both carry the ribbon, and neither beats
        // the base, so there is no discount.
        QTest::newRow("equal rates all get it")
            << QJsonArray{pack("a", "coin", 1000, "toman", 10000), pack("b", "coin", 2000, "toman", 20000)}
            << QStringList{"بهترین ارزش", "بهترین ارزش"} << QList<int>{0, 0};
        // Gems are not weighed against coins: each currency has its own base and best.
        QTest::newRow("each currency on its own")
            << QJsonArray{pack("a", "coin", 1000, "toman", 10000), pack("b", "coin", 1200, "toman", 10000),
                          pack("g", "gem", 100, "toman", 29000)}
            << QStringList{"", "بهترین ارزش", ""} << QList<int>{0, 17, 0};
        // The third pack is then the only coin pack priced in toman, so it gets no ribbon either.
        QTest::newRow("packs paid in coins or gems take no part")
            << QJsonArray{pack("a", "coin", 1000, "gem", 10), pack("b", "coin", 5000, "gem", 45), pack("c", "coin", 1000, "toman", 10000)}
            << QStringList{"", "", ""} << QList<int>{0, 0, 0};
        // The second pack would earn 17 % and the best-value ribbon by its rate, but values
        // already in the record are not overwritten.
        QTest::newRow("what the catalog wrote stays")
            << QJsonArray{pack("a", "coin", 1000, "toman", 10000),
                          pack("b", "coin", 12000, "toman", 100000, {{"ribbon", "ویژه"}, {"discountPercent", 5}})}
            << QStringList{"", "ویژه"} << QList<int>{0, 5};
    }
    void pack_deals_edges()
    {
        QFETCH(QJsonArray, items);
        QFETCH(QStringList, ribbons);
        QFETCH(QList<int>, discounts);
        const QJsonArray out = ShopDeals::apply_pack_deals(items);
        // Packs come back in the order they went in, so one index serves the input and the output.
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(props_of(out, i).value("ribbon").toString(), ribbons.at(i));
            QCOMPARE(props_of(out, i).value("discountPercent").toInt(), discounts.at(i));
        }
    }

    void rates_come_from_the_least_generous_pack_of_the_currency()
    {
        const QJsonArray gold{pack("a", "coin", 1000, "toman", 10000), pack("b", "coin", 12000, "toman", 100000),
                              pack("c", "coin", 1000, "gem", 10), item("x", "chest", "toman", 500, {{"grant", QJsonObject{{"coin", 9000}}}})};
        // The lowest rate among the coin packs sold for toman: 0.1 from the first, not 0.12 from
        // the second.
        QCOMPARE(ShopDeals::currency_rate(gold, "coin"), 0.1);
        // No pack grants gems, so the rate is 0, the value with which compute() treats a currency
        // as having no worth.
        QCOMPARE(ShopDeals::currency_rate(gold, "gem"), 0.0);
        QCOMPARE(ShopDeals::currency_rate({}, "coin"), 0.0);
    }

    // Catalog records from outside: prices and icon keys the shop will not use.
    void prices_and_icon_keys_from_outside_data()
    {
        QTest::addColumn<QJsonObject>("price");
        QTest::addColumn<bool>("valid");
        // Both parts are QJsonValue so that a row can put in the wrong type, such as a number for
        // the currency or text for the amount.
        const auto amount = [](const QJsonValue &currency, const QJsonValue &value) {
            return QJsonObject{{"Amounts", QJsonArray{QJsonObject{{"ItemId", currency}, {"Amount", value}}}}};
        };
        QTest::newRow("coins") << amount("coin", 100) << true;
        // A price in dollars is valid, although dollars granted in a bundle count for nothing.
        QTest::newRow("dollars") << amount("usd", 5) << true;
        QTest::newRow("no amounts") << QJsonObject{{"Amounts", QJsonArray()}} << false;
        QTest::newRow("nothing") << QJsonObject{} << false;
        QTest::newRow("minus one") << amount("gem", -1) << false;
        // An amount must be above 0, so a free item cannot be written as a price of 0.
        QTest::newRow("zero") << amount("gem", 0) << false;
        QTest::newRow("free as text") << amount("coin", "free") << false;
        QTest::newRow("an unknown currency") << amount("xp", 100) << false;
        QTest::newRow("a currency that is no text") << amount(7, 100) << false;
    }
    void prices_and_icon_keys_from_outside()
    {
        QFETCH(QJsonObject, price);
        QTEST(ShopItem::valid_price(price), "valid");
        // A plain key becomes a .png path in the icon folder. The icon checks do not depend on the
        // row and simply run again with each one.
        QCOMPARE(ShopItem::icon_path("Icon_Cosmetic_Dice_Gold"), QStringLiteral("assets/ui/icons/Icon_Cosmetic_Dice_Gold.png"));
        // Keys with a slash, a backslash or "..", and the empty key, give an empty path instead of
        // one that leads out of the icon folder.
        for (const char *key : {"../b/icons/icon_coin", "..", "a/b", "/etc/passwd", "a\\b", ""})
            QVERIFY2(ShopItem::icon_path(key).isEmpty(), key);
    }
};

QTEST_MAIN(TestBundleValue)
#include "test_bundle_value.moc"
