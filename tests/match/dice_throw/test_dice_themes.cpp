#include "match/dice_throw/dice_themes.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/catalog/dice_theme_settings.h"

#include <QtTest>

class TestDiceThemes : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { DiceThemes::set_local_choice({}); }

    void table_order_and_names()
    {
        const QStringList want{"classic", "firoozeh", "khatam", "minakari", "red", "red_alt",
                               "green", "green_alt", "magenta", "magenta_alt", "gold"};
        QCOMPARE(DiceThemes::keys(), want);
        QCOMPARE(DiceThemes::DEFAULT_KEY, QStringLiteral("classic"));
        // The two dark-pip names keep the non-joiner between the words' parts.
        QCOMPARE(DiceThemes::find("green_alt").display_name, QStringLiteral("سبز خال\u200Cتیره"));
        QCOMPARE(DiceThemes::find("magenta_alt").display_name, QStringLiteral("سرخابی خال\u200Cتیره"));
        for (const DiceThemeRow &r : DiceThemes::THEMES()) {
            QCOMPARE(r.catalog, r.key != "classic");
            QCOMPARE(r.faces, "assets/match/dice_throw/themes/" + r.key + ".png");
            QCOMPARE(r.cell, 128.0);
            QCOMPARE(r.gutter, 6.0);
            QCOMPARE(r.material.spec_tint, (DiceRgba{1, 1, 1, 1}));
            // No signature exactly for classic and the two reds.
            QCOMPARE(!r.fx.sig.has_value(), r.key == "classic" || r.key == "red" || r.key == "red_alt");
            QCOMPARE(r.fx.sparkle.has_value(), r.fx.sparkle_n > 0);
        }
    }

    void rows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pack");
        QTest::addColumn<QList<double>>("material");
        QTest::addColumn<int>("dust_n");
        QTest::addColumn<int>("sparkle_n");
        QTest::addColumn<bool>("ring");
        QTest::addColumn<QString>("motif");
        QTest::addColumn<double>("glint_a");
        QTest::newRow("classic") << "classic" << "" << QList<double>{0.32, 0.0, 0.55, 0.3, 0.0, 1.4} << 10 << 0
                                 << false << "" << 0.35;
        QTest::newRow("firoozeh") << "firoozeh" << "dice_pack_firoozeh"
                                  << QList<double>{0.24, 0.0, 0.85, 0.28, 0.75, 1.6} << 6 << 12 << true << "shard"
                                  << 0.8;
        QTest::newRow("khatam") << "khatam" << "dice_pack_khatam" << QList<double>{0.3, 0.0, 0.6, 0.28, 0.4, 1.5}
                                << 8 << 8 << false << "star8" << 0.6;
        QTest::newRow("minakari") << "minakari" << "dice_pack_minakari"
                                  << QList<double>{0.16, 0.0, 1.0, 0.24, 0.85, 1.6} << 5 << 10 << true << "bloom"
                                  << 0.8;
        QTest::newRow("red_alt") << "red_alt" << "" << QList<double>{0.38, 0.0, 0.35, 0.4, 0.0, 0.7} << 9 << 0
                                 << false << "" << 0.3;
        QTest::newRow("green_alt") << "green_alt" << "dice_pack_green"
                                   << QList<double>{0.38, 0.0, 0.35, 0.4, 0.0, 0.7} << 8 << 12 << true << "leaf"
                                   << 0.75;
        QTest::newRow("magenta") << "magenta" << "dice_pack_magenta"
                                 << QList<double>{0.38, 0.0, 0.35, 0.4, 0.0, 0.7} << 8 << 12 << true << "petal"
                                 << 0.75;
        QTest::newRow("gold") << "gold" << "dice_pack_gold" << QList<double>{0.26, 0.6, 0.45, 0.35, 0.0, 0.9} << 5
                              << 16 << true << "star4" << 1.0;
    }

    void rows()
    {
        QFETCH(QString, key);
        QFETCH(QString, pack);
        QFETCH(QList<double>, material);
        QFETCH(int, dust_n);
        QFETCH(int, sparkle_n);
        QFETCH(bool, ring);
        QFETCH(QString, motif);
        QFETCH(double, glint_a);
        const DiceThemeRow r = DiceThemes::find(key);
        QCOMPARE(r.key, key);
        QCOMPARE(r.pack, pack);
        const DiceMaterial &m = r.material;
        QCOMPARE((QList<double>{m.face_rough, m.face_metal, m.coat, m.inlay_rough, m.inlay_metal, m.bump}),
                 material);
        QCOMPARE(r.fx.dust_n, dust_n);
        QCOMPARE(r.fx.sparkle_n, sparkle_n);
        QCOMPARE(r.fx.ring.has_value(), ring);
        QCOMPARE(r.fx.sig ? r.fx.sig->motif : QString(), motif);
        QCOMPARE(r.fx.glint.a, glint_a);
    }

    void signature_and_colours()
    {
        const DiceThemeRow gold = DiceThemes::find("gold");
        QCOMPARE(gold.fx.sig->color, (DiceRgba{0.96, 0.66, 0.06, 1.0}));
        QCOMPARE(gold.fx.sig->accent, (DiceRgba{1.0, 0.9, 0.45, 1.0}));
        QCOMPARE(*gold.fx.ring, (DiceRgba{1.0, 0.82, 0.35, 0.6}));
        QCOMPARE(DiceThemes::find("classic").fx.dust, (DiceRgba{0.86, 0.74, 0.56, 0.55}));
        const QVariantMap v = DiceThemes::find("classic").to_variant();
        QVERIFY(v.value("fx").toMap().value("ring").isNull());
        QCOMPARE(v.value("fx").toMap().value("glint").toList(), (QVariantList{1.0, 0.95, 0.85, 0.35}));
        QCOMPARE(v.value("material").toMap().value("coat").toDouble(), 0.55);
    }

    void find_matches_exactly()
    {
        QVERIFY(DiceThemes::find("").is_empty());
        QVERIFY(DiceThemes::find("CLASSIC").is_empty());
        QVERIFY(DiceThemes::find("classic ").is_empty());
        QVERIFY(DiceThemes::find("nope").to_variant().isEmpty());
    }

    void packs_unlock_pairs()
    {
        auto unlocked = [](const QString &pack) {
            QStringList out;
            for (const DiceThemeRow &r : DiceThemes::THEMES())
                if (r.pack == pack)
                    out << r.key;
            return out;
        };
        QCOMPARE(unlocked("dice_pack_green"), (QStringList{"green", "green_alt"}));
        QCOMPARE(unlocked("dice_pack_magenta"), (QStringList{"magenta", "magenta_alt"}));
    }

    void local_player_key_data()
    {
        QTest::addColumn<bool>("hooked");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("key");
        QTest::newRow("no source, no choice") << false << "" << "classic";
        QTest::newRow("no source, gold chosen in the settings") << false << "gold" << "gold";
        QTest::newRow("never chose") << true << "" << "classic";
        QTest::newRow("gold") << true << "gold" << "gold";
        QTest::newRow("kind without a row") << true << "obsidian" << "classic";
    }

    void local_player_key()
    {
        QFETCH(bool, hooked);
        QFETCH(QString, chosen);
        QFETCH(QString, key);
        DiceThemeSettings::reset_for_test();
        DiceThemes::set_local_choice(nullptr);
        if (hooked)
            DiceThemes::set_local_choice([chosen] { return chosen; });
        else if (!chosen.isEmpty())
            CosmeticCatalog::set_dice_theme_key(chosen);
        QCOMPARE(DiceThemes::key_for_local_player(), key);
    }
};

QTEST_GUILESS_MAIN(TestDiceThemes)
#include "test_dice_themes.moc"
