/*
 * Pins down the table of dice themes: its order, names, materials, effects and packs, how a key is
 * looked up, and which theme the local player gets. It also measures the face pictures themselves,
 * finding the pips by their alpha and comparing their colour with the face around them. Most tests
 * read the constant table, but the local player's key depends on a global hook and on stored
 * settings, so these are reset around the tests that touch them.
 */
#include "match/dice_throw/dice_signature.h"
#include "match/dice_throw/dice_themes.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/catalog/dice_theme_settings.h"
#include "support/picture_measure.h"

#include <QtTest>

#include <cmath>

namespace {

// One pip found on a face of an atlas: its pixels' mean colour, centre and radius.
struct Pip
{
    QColor colour;
    QPointF centre;
    double radius = 0;
};

// The pips of one face: the connected runs of inlay pixels (alpha about one half).
QList<Pip> pips_on(const QImage &atlas, const QRect &face)
{
    // Body pixels are opaque and inlay pixels are about half transparent, so a limit of 160
    // separates them and leaves room for uneven edges.
    auto inlay = [&](int x, int y) { return qAlpha(atlas.pixel(x, y)) <= 160; };
    QList<Pip> out;
    QList<bool> seen(face.width() * face.height(), false);
    // Index into seen, counted from the face's own corner; valid only for points inside the face.
    auto idx = [&](int x, int y) { return (y - face.top()) * face.width() + (x - face.left()); };
    for (int y0 = face.top(); y0 <= face.bottom(); ++y0)
        for (int x0 = face.left(); x0 <= face.right(); ++x0) {
            if (seen[idx(x0, y0)] || !inlay(x0, y0))
                continue;
            QList<QPoint> stack{{x0, y0}};
            // Pixels are marked when they are put on the stack, not when taken off. Otherwise a
            // pixel with several inlay neighbours would be stacked and summed more than once,
            // which would skew the mean and the radius.
            seen[idx(x0, y0)] = true;
            double sx = 0, sy = 0, r = 0, g = 0, b = 0;
            int n = 0;
            while (!stack.isEmpty()) {
                const QPoint p = stack.takeLast();
                const QColor c = atlas.pixelColor(p);
                sx += p.x(); sy += p.y(); r += c.redF(); g += c.greenF(); b += c.blueF();
                ++n;
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    // The contains test has to come first: it keeps the index inside seen and
                    // stops a pip from running on into the next face of the atlas.
                    if (face.contains(q) && !seen[idx(q.x(), q.y())] && inlay(q.x(), q.y())) {
                        seen[idx(q.x(), q.y())] = true;
                        stack.append(q);
                    }
                }
            }
            // Runs under 20 pixels are specks, not pips. The radius is that of a disc with the
            // same area, so 314 pixels give about 10.
            if (n >= 20)
                out.append({QColor::fromRgbF(r / n, g / n, b / n), QPointF(sx / n, sy / n), std::sqrt(n / M_PI)});
        }
    return out;
}

} // namespace

class TestDiceThemes : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, also when one fails, so a hook
    // set by one case cannot leak into the next.
    void cleanup() { DiceThemes::set_local_choice({}); }

    void table_order_and_names()
    {
        // The order counts as well as the names, since the lists are compared element by element.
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
            // The sparkle colour and the sparkle count have to agree: a colour exactly when there
            // is something to throw.
            QCOMPARE(r.fx.sparkle.has_value(), r.fx.sparkle_n > 0);
        }
    }

    void rows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pack");
        // Six numbers in the order in which rows() gathers them: face roughness, face metal, coat,
        // inlay roughness, inlay metal, bump. In gold, 0.6 is the face metal.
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
        // Has no pack, like classic, although the table marks it as a catalog theme.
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
        // A row without a signature is compared as an empty motif name, so the data needs no extra
        // column for it.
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
        // Holds both for a null entry and for a key that is absent, because QVariantMap::value
        // returns an invalid variant for a missing key.
        QVERIFY(v.value("fx").toMap().value("ring").isNull());
        QCOMPARE(v.value("fx").toMap().value("glint").toList(), (QVariantList{1.0, 0.95, 0.85, 0.35}));
        QCOMPARE(v.value("material").toMap().value("coat").toDouble(), 0.55);
    }

    // Every face shows its value's count of pips, and each pip stands out from the face
    // around it (the body pixels within 10 px of its edge) by a WCAG contrast of 3:1 at
    // least, patterns included.
    void pips_keep_their_contrast_data()
    {
        QTest::addColumn<QString>("key");
        for (const QString &k : DiceThemes::keys())
            QTest::newRow(qPrintable(k)) << k;
    }
    void pips_keep_their_contrast()
    {
        QFETCH(QString, key);
        const DiceThemeRow row = DiceThemes::find(key);
        const QImage *loaded = dice_assets::faces_atlas(key);
        QVERIFY(loaded);
        const QImage atlas = loaded->convertToFormat(QImage::Format_ARGB32);
        const int cell = int(row.cell), gutter = int(row.gutter);
        // 21:1 is the highest contrast WCAG can give, black on white, so the first sample can only
        // keep or lower it.
        double worst = 21, sum = 0;
        int samples = 0;
        for (int v = 1; v <= 6; ++v) {
            // The atlas holds three faces to a row. Value 5 is column 1, row 1, so its cell starts
            // at (128, 128); taking 6 px off each side leaves a 116 px square from (134, 134).
            const QRect face = QRect((v - 1) % 3 * cell, (v - 1) / 3 * cell, cell, cell).adjusted(gutter, gutter, -gutter, -gutter);
            const QList<Pip> pips = pips_on(atlas, face);
            QCOMPARE(pips.size(), v);
            for (const Pip &pip : pips) {
                // The ring starts 2 px outside the pip to skip its blended edge.
                const double inner = pip.radius + 2, outer = pip.radius + 10;
                for (int y = int(pip.centre.y() - outer); y <= int(pip.centre.y() + outer); ++y)
                    for (int x = int(pip.centre.x() - outer); x <= int(pip.centre.x() + outer); ++x) {
                        const double d = std::hypot(x - pip.centre.x(), y - pip.centre.y());
                        // Only fully opaque pixels count, which leaves out neighbouring pips and
                        // soft edges that fall inside the ring.
                        if (d < inner || d > outer || !face.contains(x, y) || qAlpha(atlas.pixel(x, y)) != 255)
                            continue;
                        const double c = PictureMeasure::contrast(pip.colour, atlas.pixelColor(x, y));
                        worst = std::min(worst, c);
                        sum += c;
                        ++samples;
                    }
            }
        }
        // Without samples worst would still be 21 and the contrast check would pass with nothing
        // measured.
        QVERIFY(samples > 0);
        qInfo("%s: pip against face, lowest %.2f:1, mean %.2f:1", qPrintable(key), worst, sum / samples);
        // The limit is on the worst single pixel, not the mean, so one light vein of a pattern
        // beside a light pip is enough to fail.
        QVERIFY2(worst >= 3.0, qPrintable(QStringLiteral("%1: %2:1").arg(key).arg(worst, 0, 'f', 2)));
    }

    void find_matches_exactly()
    {
        // Lookup neither folds case nor trims, and a miss gives an empty row, not the default
        // theme.
        QVERIFY(DiceThemes::find("").is_empty());
        QVERIFY(DiceThemes::find("CLASSIC").is_empty());
        QVERIFY(DiceThemes::find("classic ").is_empty());
        QVERIFY(DiceThemes::find("nope").to_variant().isEmpty());
    }

    void packs_unlock_pairs()
    {
        auto unlocked = [](const QString &pack) {
            QStringList out;
            // Walks the table in order, so the expected pairs are in table order too.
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
        // A chosen key that the table does not know falls back to classic, the same as no choice.
        QTest::newRow("kind without a row") << true << "obsidian" << "classic";
    }

    void local_player_key()
    {
        QFETCH(bool, hooked);
        QFETCH(QString, chosen);
        QFETCH(QString, key);
        // Stored settings outlive a row, so gold from an earlier row would otherwise still be
        // chosen in a later one.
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
