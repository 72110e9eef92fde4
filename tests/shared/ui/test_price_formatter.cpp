/*
 * Checks how a currency id and an integer amount become text, icon and kind for the shop. The
 * tests are data-driven: a slot ending in _data fills a table, and Qt Test runs the slot of the
 * same name without that ending once per row. Nearly all of them only compare returned values, so
 * rows do not depend on each other. The last pair instead builds real QML items and lets the
 * formatter write into them.
 */
#include "shared/ui/shop_price_formatter.h"
#include "ui_test_env.h"

#include <QtQml/qqmlextensionplugin.h>
#include <limits>

// References the statically linked plugin so that the linker keeps its registration code and the
// QML engine can find its types.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)

class TestPriceFormatter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { UiTest::init(); }
    void format_data();
    void format();
    void plaque_data();
    void plaque();
    void grouping_data();
    void grouping();
    void balance_for_data();
    void balance_for();
    void currency_name();
    void apply_plaque_data();
    void apply_plaque();
};

void TestPriceFormatter::format_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon"); // "" none
    // Kind is compared as a plain int, so these rows fix the numbers: 0 coin, 1 gem, 2 toman, 3
    // usd. Renumbering the kinds fails here.
    QTest::addColumn<int>("kind");
    QTest::newRow("coin") << "coin" << qint64(1234567) << "1,234,567" << "coin" << 0;
    QTest::newRow("gem") << "gem" << qint64(999) << "999" << "gem" << 1;
    QTest::newRow("toman") << "toman" << qint64(50000) << "50,000 تومان" << "" << 2;
    // Usd amounts are whole cents: 199 gives 1 dollar and a remainder of 99.
    QTest::newRow("usd") << "usd" << qint64(199) << "$1.99" << "" << 3;
    // The cents are padded to two digits, so 5 reads as 05 and not as 5.
    QTest::newRow("usd cents") << "usd" << qint64(5) << "$0.05" << "" << 3;
    // Dollars get no thousands commas, unlike the other currencies. The amount also exceeds 32
    // bits, so a narrowing to int would show here.
    QTest::newRow("usd large") << "usd" << qint64(123456789012) << "$1234567890.12" << "" << 3;
    // The minus sign stands after the dollar sign.
    QTest::newRow("usd negative") << "usd" << qint64(-250) << "$-2.50" << "" << 3;
    // Ids match case-sensitively, and whatever does not match is shown as coins, including the
    // empty id.
    QTest::newRow("capital Gem is a coin") << "Gem" << qint64(10) << "10" << "coin" << 0;
    QTest::newRow("empty id is a coin") << "" << qint64(1000) << "1,000" << "coin" << 0;
    QTest::newRow("unknown id is a coin") << "ruby" << qint64(-1000) << "-1,000" << "coin" << 0;
}

void TestPriceFormatter::format()
{
    QFETCH(QString, id);
    QFETCH(qint64, amount);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    QFETCH(int, kind);
    const QVariantMap p = ShopPriceFormatter::format(id, amount);
    QCOMPARE(p.value("Text").toString(), text);
    QCOMPARE(p.value("Kind").toInt(), kind);
    // An empty cell in the table means the map must hold no valid Icon at all; an empty URL would
    // still be a valid QVariant.
    if (icon.isEmpty())
        QVERIFY(!p.value("Icon").isValid());
    else
        QCOMPARE(p.value("Icon").toUrl(), QUrl(QStringLiteral("qrc:/assets/ui/b/icons/icon_%1.png").arg(icon)));
    // Balances must read exactly like prices, so each row checks both functions against the same
    // text.
    QCOMPARE(ShopPriceFormatter::balance_text(id, amount), text);
}

void TestPriceFormatter::plaque_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("icon");
    // Here the toman word moves to Unit, whereas format() joins both into one string. The dollar
    // sign stays with the digits, so usd has no unit.
    QTest::newRow("toman") << "toman" << qint64(50000) << "50,000" << "تومان" << false;
    QTest::newRow("usd") << "usd" << qint64(199) << "$1.99" << "" << false;
    QTest::newRow("gem") << "gem" << qint64(1500) << "1,500" << "" << true;
    QTest::newRow("coin") << "coin" << qint64(0) << "0" << "" << true;
}

void TestPriceFormatter::plaque()
{
    QFETCH(QString, id);
    QFETCH(qint64, amount);
    QFETCH(QString, digits);
    QFETCH(QString, unit);
    QFETCH(bool, icon);
    const QVariantMap p = ShopPriceFormatter::plaque(id, amount);
    QCOMPARE(p.value("Digits").toString(), digits);
    QCOMPARE(p.value("Unit").toString(), unit);
    QCOMPARE(p.value("Icon").isValid(), icon);
    // Compared with kind_of() because the numbers themselves are already fixed by the format()
    // rows.
    QCOMPARE(p.value("Kind").toInt(), int(ShopPriceFormatter::kind_of(id)));
}

void TestPriceFormatter::grouping_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("-1000") << qint64(-1000) << "-1,000";
    QTest::newRow("0") << qint64(0) << "0";
    // Three digits are the longest run without a comma; in -1000 the sign must not count as a
    // digit.
    QTest::newRow("100") << qint64(100) << "100";
    QTest::newRow("12345") << qint64(12345) << "12,345";
    // The smallest qint64 has no positive counterpart, so grouping code that simply negates the
    // amount would overflow on this row.
    QTest::newRow("min") << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
}

void TestPriceFormatter::grouping()
{
    QFETCH(qint64, amount);
    QFETCH(QString, text);
    QCOMPARE(ShopPriceFormatter::_format_n0(amount), text);
}

void TestPriceFormatter::balance_for_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<qint64>("want");
    QTest::newRow("coin") << "coin" << qint64(120);
    QTest::newRow("gem") << "gem" << qint64(7);
    QTest::newRow("toman") << "toman" << qint64(0); // missing key
    QTest::newRow("usd") << "usd" << qint64(499);
    QTest::newRow("other") << "ruby" << qint64(120);
}

void TestPriceFormatter::balance_for()
{
    QFETCH(QString, id);
    QFETCH(qint64, want);
    // The wallet mixes int and double values, and 7.0 must come back as the integer 7. It has no
    // toman entry, which must read as 0, while an unknown id reads Coins.
    const QVariantMap wallet = {{"Coins", 120}, {"Gems", 7.0}, {"Usd", 499}};
    QCOMPARE(ShopPriceFormatter::balance_for(id, wallet), want);
}

void TestPriceFormatter::currency_name()
{
    QCOMPARE(ShopPriceFormatter::currency_name("coin"), QStringLiteral("سکه"));
    QCOMPARE(ShopPriceFormatter::currency_name("gem"), QStringLiteral("الماس"));
    QCOMPARE(ShopPriceFormatter::currency_name("toman"), QStringLiteral("تومان"));
    QCOMPARE(ShopPriceFormatter::currency_name("usd"), QStringLiteral("دلار"));
    QCOMPARE(ShopPriceFormatter::currency_name("USD"), QStringLiteral("سکه"));
}

void TestPriceFormatter::apply_plaque_data()
{
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("unit");
    // Malformed or absent prices must all end as a question mark with icon and unit hidden,
    // without failing on the wrong type.
    QTest::newRow("empty amounts") << QVariant(QVariantMap{{"Amounts", QVariantList{}}}) << "?" << false << false;
    QTest::newRow("amounts not a list") << QVariant(QVariantMap{{"Amounts", "100"}}) << "?" << false << false;
    QTest::newRow("first not a record") << QVariant(QVariantMap{{"Amounts", QVariantList{5}}}) << "?" << false << false;
    QTest::newRow("no price at all") << QVariant() << "?" << false << false;
    QTest::newRow("toman") << QVariant(QVariantMap{{"Amounts", QVariantList{QVariantMap{{"ItemId", "toman"}, {"Amount", 50000}}}}})
                           << "50,000" << false << true;
    // Only the first entry of Amounts counts, and the double 30.0 must print without a decimal
    // part.
    QTest::newRow("gem, second ignored")
        << QVariant(QVariantMap{{"Amounts", QVariantList{QVariantMap{{"ItemId", "gem"}, {"Amount", 30.0}},
                                                         QVariantMap{{"ItemId", "coin"}, {"Amount", 900}}}}})
        << "30" << true << false;
}

void TestPriceFormatter::apply_plaque()
{
    QFETCH(QVariant, price);
    QFETCH(QString, digits);
    QFETCH(bool, icon);
    QFETCH(bool, unit);
    WindowFixture w{432, 936};
    QQuickItem *row = w.create("Row { Image { objectName: \"i\" } UiLabel { objectName: \"d\" } UiLabel { objectName: \"u\" } }");
    auto *i = UiTest::part<QQuickItem>(row, "i");
    auto *d = UiTest::part<QQuickItem>(row, "d");
    auto *u = UiTest::part<QQuickItem>(row, "u");
    ShopPriceFormatter::apply_plaque(price, i, d, u);
    QCOMPARE(d->property("text").toString(), digits);
    QCOMPARE(i->isVisible(), icon);
    QCOMPARE(u->isVisible(), unit);
    // The only row with an icon is the gem one, so its URL is fixed here; a coin row would need an
    // expected source of its own.
    if (icon)
        QCOMPARE(i->property("source").toUrl(), ShopPriceFormatter::ICON_GEM);
    if (unit)
        QCOMPARE(u->property("text").toString(), QStringLiteral("تومان"));
}

QTEST_MAIN(TestPriceFormatter)
#include "test_price_formatter.moc"
