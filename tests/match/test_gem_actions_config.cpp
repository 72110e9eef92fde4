/*
 * Tests how the gem action settings are read from an economy object and turned into priced offers
 * and affordability answers. Reading writes static fields of GemActionsConfig, and the entry
 * lists, price lookups and affordability check then work from those fields, so each test starts by
 * resetting them. Most tests pass a JSON literal straight in. The last one takes the longer path
 * through a loopback backend, where sign-in must have finished before the settings are read, and
 * repeats it with a second login to show that nothing is carried over.
 */
#include "singletons/gm_fixture.h"

#include "core/services/game_context.h"
#include "core/services/player_state.h"
#include "match/gem_actions_config.h"
#include "match/ludo_power_catalog.h"
#include "match/snl_power_catalog.h"
#include "shared/catalog/catalog_host.h"
#include "support/log_capture.h"

#include <QJsonDocument>

namespace {

QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

// Copies the static price table into a variant map, the type of the data column, so the whole
// table can be compared at once and an extra key fails too.
QVariantMap price_map()
{
    QVariantMap m;
    for (auto it = GemActionsConfig::prices.cbegin(); it != GemActionsConfig::prices.cend(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

// Keyed by English name, so order is ignored; a missing price would read as 0 and show up in the
// comparison.
QMap<QString, int> prices_by_english(const QVariantList &entries)
{
    QMap<QString, int> m;
    for (const QVariant &e : entries)
        m.insert(e.toMap().value(GemBuyEntry::ENGLISH).toString(), e.toMap().value(GemBuyEntry::PRICE).toInt());
    return m;
}

// The two keys differ only in case and carry different prices, which exposes a lookup that ignores
// case.
const char *const GEM_ACTIONS_ECONOMY =
    R"({"gemActions": {"enabled": true, "rethrowPrice": 5, "rethrowLimitPerMatch": 3, "buyPowerLimitPerMatch": 3,
        "buyPowerDefaultPrice": 10, "buyPowerPrices": {"Shield": 6, "shield": 1}}})";

} // namespace

class TestGemActionsConfig : public QObject
{
    Q_OBJECT

    // The warm-up has loaded the wallet and the login has fetched this economy.
    static bool signed_in_with(GmFixture &f, const QJsonObject &economy)
    {
        // Comparing the economy itself matters at the second login, where a loaded player state
        // alone would not prove that the new settings have arrived.
        return TestLoop::step_until(
            [&] { return f.gm->PlayerState && f.gm->PlayerState->has_loaded && f.gm->Economy == economy; }, 30.0);
    }

private slots:
    void init() { GemActionsConfig::configure_from_dict({}); }

    void reading_the_settings_data()
    {
        QTest::addColumn<QString>("economy");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QList<int>>("numbers"); // rethrow price, rethrow limit, buy limit, default price
        QTest::addColumn<QVariantMap>("prices");
        QTest::addColumn<int>("warnings");
        // In field order: rethrow price 5, rethrow limit 3, buy limit 3, default price 10. The
        // sample economy above uses the same numbers, so the row "other numbers" is the one that
        // proves they are really read.
        const QList<int> defaults{5, 3, 3, 10};
        QTest::newRow("no gem actions") << R"({"emotes": {}})" << false << defaults << QVariantMap() << 0;
        // A gemActions value of the wrong type counts as absent but logs one warning; a missing
        // one is silent.
        QTest::newRow("gem actions a text") << R"({"gemActions": "on"})" << false << defaults << QVariantMap() << 1;
        QTest::newRow("gem actions a list") << R"({"gemActions": [true]})" << false << defaults << QVariantMap() << 1;
        QTest::newRow("only enabled") << R"({"gemActions": {"enabled": true}})" << true << defaults << QVariantMap() << 0;
        QTest::newRow("everything") << GEM_ACTIONS_ECONOMY << true << defaults
                                    << QVariantMap{{"Shield", 6}, {"shield", 1}} << 0;
        // A limit of 0 is a real value and must not be taken for a missing one.
        QTest::newRow("other numbers")
            << R"({"gemActions": {"enabled": false, "rethrowPrice": 7, "rethrowLimitPerMatch": 0,
                  "buyPowerLimitPerMatch": 9, "buyPowerDefaultPrice": 25}})"
            << false << QList<int>{7, 0, 9, 25} << QVariantMap() << 0;
        // Fractions are cut towards zero: 6.9 gives 6, -1.5 gives -1 and 4.99 gives 4. A number
        // too large for an int stops at the maximum, so 1e12 becomes 2147483647.
        QTest::newRow("fractions cut")
            << R"({"gemActions": {"enabled": true, "rethrowPrice": 6.9, "rethrowLimitPerMatch": -1.5,
                  "buyPowerLimitPerMatch": 2.0, "buyPowerDefaultPrice": 1e12, "buyPowerPrices": {"Thief": 4.99}}})"
            << true << QList<int>{6, -1, 2, 2147483647} << QVariantMap{{"Thief", 4}} << 0;
        // Nothing is converted from text: "7" leaves the rethrow price at 5 and "yes" leaves the
        // feature off. Bad prices are skipped one by one, so Freeze survives, and the whole read
        // logs a single warning.
        QTest::newRow("wrong types keep defaults")
            << R"({"gemActions": {"enabled": "yes", "rethrowPrice": "7", "rethrowLimitPerMatch": null,
                  "buyPowerLimitPerMatch": [1], "buyPowerDefaultPrice": {"v": 2},
                  "buyPowerPrices": {"Shield": "6", "Swap": null, "Freeze": 3}}})"
            << false << defaults << QVariantMap{{"Freeze", 3}} << 1;
        QTest::newRow("prices not an object") << R"({"gemActions": {"enabled": true, "buyPowerPrices": [6]}})" << true
                                              << defaults << QVariantMap() << 1;
    }
    void reading_the_settings()
    {
        QFETCH(QString, economy);
        QFETCH(bool, enabled);
        QFETCH(QList<int>, numbers);
        QFETCH(QVariantMap, prices);
        QFETCH(int, warnings);
        // An earlier read leaves nothing behind.
        GemActionsConfig::configure_from_dict(json(R"({"gemActions": {"enabled": true, "rethrowPrice": 1,
            "rethrowLimitPerMatch": 1, "buyPowerLimitPerMatch": 1, "buyPowerDefaultPrice": 1,
            "buyPowerPrices": {"Tornado": 2}}})"));
        // Capturing starts after the preparing read, so the count covers just the read under test.
        LogCapture log;
        const QJsonDocument doc = QJsonDocument::fromJson(economy.toUtf8());
        // A row with broken JSON would otherwise turn into an empty object and could pass as "no
        // gem actions".
        QVERIFY(doc.isObject());
        GemActionsConfig::configure_from_dict(doc.object());
        QCOMPARE(GemActionsConfig::enabled, enabled);
        QCOMPARE(QList<int>({GemActionsConfig::rethrow_price, GemActionsConfig::rethrow_limit, GemActionsConfig::buy_limit,
                             GemActionsConfig::buy_default_price}),
                 numbers);
        QCOMPARE(price_map(), prices);
        QCOMPARE(log.matching(QStringLiteral("[GemActions]")).size(), warnings);
    }

    void prices_are_keyed_by_exact_name()
    {
        GemActionsConfig::configure_from_dict(json(GEM_ACTIONS_ECONOMY));
        QCOMPARE(GemActionsConfig::price_for("Shield"), 6);
        QCOMPARE(GemActionsConfig::price_for("shield"), 1);
        // No key matches this spelling, so the default of 10 applies, as it does for an unlisted
        // or empty name.
        QCOMPARE(GemActionsConfig::price_for("SHIELD"), 10);
        QCOMPARE(GemActionsConfig::price_for("Thief"), 10);
        QCOMPARE(GemActionsConfig::price_for(""), 10);
    }

    void fa_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("120") << qint64(120) << "۱۲۰";
        // The minus sign stays a plain ASCII character in front; just the digits are replaced.
        QTest::newRow("-7") << qint64(-7) << "-۷";
        QTest::newRow("0") << qint64(0) << "۰";
        // This number does not fit in 32 bits, so it also checks that the value is not narrowed on
        // the way.
        QTest::newRow("all digits") << qint64(9876543210) << "۹۸۷۶۵۴۳۲۱۰";
    }
    void fa()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(GemActionsConfig::fa(n), text);
    }

    void offers_follow_the_display_order_and_the_current_prices()
    {
        GemActionsConfig::configure_from_dict(json(GEM_ACTIONS_ECONOMY));
        const QVariantList ludo = GemActionsConfig::ludo_entries();
        QCOMPARE(ludo.size(), 8);
        for (int i = 0; i < 8; ++i) {
            const QVariantMap e = ludo[i].toMap();
            // QVariantMap returns its keys sorted, so the expected list is alphabetical whatever
            // the order of insertion.
            QCOMPARE(e.keys(), QStringList({"english", "icon", "name", "price", "tint", "type"}));
            QCOMPARE(e.value("type").toInt(), i + 1);
            QCOMPARE(e.value("name").toString(), LudoPowerCatalog::name_of(i + 1));
            QCOMPARE(e.value("tint").value<QColor>(), QColor(Qt::white));
        }
        // Index 4 holds type 5, DoubleDice; index 2 holds type 3, Shield, at its own price of 6.
        QCOMPARE(ludo[4].toMap().value("english").toString(), QStringLiteral("DoubleDice"));
        QCOMPARE(ludo[2].toMap().value("price").toInt(), 6);

        const QVariantList snl = GemActionsConfig::snl_entries();
        QList<int> types;
        for (const QVariant &e : snl)
            types << e.toMap().value("type").toInt();
        // Type numbers belong to their catalog: 5 is Shield here but DoubleDice in the other one.
        // Prices are therefore looked up by English name, never by type.
        QCOMPARE(types, QList<int>({5, 6, 4, 3, 2, 1}));
        QCOMPARE(snl[0].toMap().value("english").toString(), QStringLiteral("Shield"));
        QCOMPARE(snl[0].toMap().value("price").toInt(), 6);

        // Built afresh: a new read changes the next list.
        GemActionsConfig::configure_from_dict(json(R"({"gemActions": {"buyPowerDefaultPrice": 4}})"));
        // Shield falls from 6 to 4 because the new read drops the old price table. The missing
        // "enabled" doesn't stop the default price from being read.
        QCOMPARE(GemActionsConfig::snl_entries()[0].toMap().value("price").toInt(), 4);
    }

    void any_affordable_data()
    {
        QTest::addColumn<QVariantList>("entries");
        QTest::addColumn<int>("gems");
        QTest::addColumn<bool>("affordable");
        const QVariantMap ten{{"type", 1}, {"price", 10}};
        const QVariantMap six{{"type", 3}, {"price", 6}};
        // Without a price the entry costs the default, 10 after the reset, so 9 gems are too few
        // and 10 are enough.
        const QVariantMap no_price{{"type", 2}};
        QTest::newRow("none") << QVariantList() << 100 << false;
        QTest::newRow("8 gems, all 10") << QVariantList{ten, ten} << 8 << false;
        // Having exactly the price is enough, so the comparison includes equality.
        QTest::newRow("exactly enough") << QVariantList{ten} << 10 << true;
        QTest::newRow("one of several") << QVariantList{ten, six, ten} << 8 << true;
        QTest::newRow("no price costs the default") << QVariantList{no_price} << 9 << false;
        QTest::newRow("no price at the default") << QVariantList{no_price} << 10 << true;
    }
    void any_affordable()
    {
        QFETCH(QVariantList, entries);
        QFETCH(int, gems);
        QFETCH(bool, affordable);
        QCOMPARE(GemActionsConfig::any_affordable(entries, gems), affordable);
    }

    void without_a_host_or_player_state_the_defaults_and_no_gems()
    {
        GameContext::reset();
        QVERIFY(!CatalogHost::current());
        // Turns the feature on and fills the prices first; without this the fallback to defaults
        // could not be told from doing nothing.
        GemActionsConfig::configure_from_dict(json(GEM_ACTIONS_ECONOMY));
        // With no catalog host there is no economy to read, and the settings return to their
        // defaults instead of keeping the last ones.
        GemActionsConfig::configure_from_economy();
        QVERIFY(!GemActionsConfig::enabled);
        QVERIFY(GemActionsConfig::prices.isEmpty());
        QCOMPARE(GemActionsConfig::my_gems(), 0);
    }

    // The login's economy and wallet from a loopback backend, read through the game manager.
    void settings_and_gems_of_a_signed_in_player()
    {
        GmFixture f;
        QVERIFY(f.start());
        f.routes->economy = json(GEM_ACTIONS_ECONOMY);
        // Eight gems lie between the Shield price of 6 and the default of 10, so the answer below
        // depends on that one price.
        f.routes->set_wallet_value(f.account->account_id, "gem", 8);
        f.sign_in();
        QVERIFY(signed_in_with(f, f.routes->economy));

        GemActionsConfig::configure_from_economy();
        QVERIFY(GemActionsConfig::enabled);
        QCOMPARE(GemActionsConfig::my_gems(), 8);
        QMap<QString, int> expected;
        for (const char *name : {"Tornado", "Swap", "Thief", "DoubleDice", "Freeze", "Reverse", "SpeedBoost"})
            expected.insert(name, 10);
        expected.insert("Shield", 6);
        QCOMPARE(prices_by_english(GemActionsConfig::ludo_entries()), expected);
        // The other catalog has neither Tornado nor Swap; its six remaining powers cost the same
        // as here.
        expected.remove("Tornado");
        expected.remove("Swap");
        QCOMPARE(prices_by_english(GemActionsConfig::snl_entries()), expected);
        QVERIFY(GemActionsConfig::any_affordable(GemActionsConfig::ludo_entries(), GemActionsConfig::my_gems()));

        // The next login's economy has no prices of its own.
        f.gm->logout();
        f.routes->economy = json(R"({"gemActions": {"enabled": true, "buyPowerDefaultPrice": 10}})");
        f.sign_in();
        QVERIFY(signed_in_with(f, f.routes->economy));
        GemActionsConfig::configure_from_economy();
        for (const QVariantList &list : {GemActionsConfig::ludo_entries(), GemActionsConfig::snl_entries()}) {
            for (const QVariant &e : list)
                QCOMPARE(e.toMap().value("price").toInt(), 10);
        }
        // The wallet still holds 8 gems, but with Shield back at 10 nothing can be bought. A price
        // left from the first login would make this true.
        QVERIFY(!GemActionsConfig::any_affordable(GemActionsConfig::snl_entries(), GemActionsConfig::my_gems()));
        f.stop();
    }
};

QTEST_MAIN(TestGemActionsConfig)
#include "test_gem_actions_config.moc"
