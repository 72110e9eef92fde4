/*
 * Checks the drawing arithmetic of the dice as plain numbers, with no window: the size, order and
 * shadow of a die at a given height, the effects of an impact, and the stops of a fade. The first
 * two run from data tables, so a new case is a new row. Expected values are either written in the
 * row or worked out again from the theme's own data.
 */
#include "match/dice_throw/dice_draw.h"

#include <QtTest>

#include <cmath>

class TestDiceDraw : public QObject
{
    Q_OBJECT

private slots:
    void params_data()
    {
        QTest::addColumn<double>("die_px");
        QTest::addColumn<double>("z");
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("shadow_alpha");
        QTest::addColumn<double>("face_lod");
        QTest::newRow("72 px at rest") << 72.0 << 0.5 << 20 << 0.55 << std::log2(116.0 / 72.0);
        QTest::newRow("150 px at rest") << 150.0 << 0.5 << 20 << 0.55 << 0.0;
        // 1.5 above its rest height the die looks larger by 12 / (12 - 1.5), so 72 px becomes
        // about 82.3 px, and the level is log2(116 / 82.3), about 0.5. The 116 is the 128 cell
        // less a gutter of 6 on both sides.
        QTest::newRow("height 2.0") << 72.0 << 2.0 << 50 << 0.55 * 0.67 << std::log2(116.0 / (72.0 * 12 / 10.5));
        // The die is about 247 px wide here, so the logarithm is negative and the check clamps the
        // expected level to 0.
        QTest::newRow("very high") << 72.0 << 9.0 << 70 << 0.55 * 0.35 << std::log2(116.0 / (72.0 * 12 / 3.5));
    }

    void params()
    {
        QFETCH(double, die_px);
        QFETCH(double, z);
        QFETCH(int, order);
        QFETCH(double, shadow_alpha);
        QFETCH(double, face_lod);
        const DiceDrawParams p = dice_draw::params(die_px, 2.0, z, 128, 6);
        QCOMPARE(p.order, order);
        QVERIFY(std::abs(p.shadow_alpha - shadow_alpha) < 1e-12);
        QVERIFY(std::abs(p.face_lod - std::max(face_lod, 0.0)) < 1e-12);
        QCOMPARE(p.shadow_quad, 2.0 * die_px * (1 + 0.1 * std::max(z - 0.5, 0.0)));
        QVERIFY(std::abs(p.pix * p.quad - 2.0) < 1e-12); // the quad is span die edges wide
    }

    void impact_effects_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<double>("strength");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("sparks");
        QTest::addColumn<bool>("ring");
        QTest::newRow("classic first") << "classic" << 1.0 << true << false << false;
        QTest::newRow("classic strong") << "classic" << 0.9 << false << false << false;
        QTest::newRow("firoozeh first, weak") << "firoozeh" << 0.2 << true << true << true;
        QTest::newRow("firoozeh later, strong") << "firoozeh" << 0.6 << false << true << false;
        // Pairs with the row above: a later impact at 0.6 throws sparks, one at exactly 0.5 does
        // not.
        QTest::newRow("firoozeh later, 0.5") << "firoozeh" << 0.5 << false << false << false;
        QTest::newRow("khatam first: no ring") << "khatam" << 0.8 << true << true << false;
        QTest::newRow("gold first") << "gold" << 0.3 << true << true << true;
    }

    void impact_effects()
    {
        QFETCH(QString, theme);
        QFETCH(double, strength);
        QFETCH(bool, first);
        QFETCH(bool, sparks);
        QFETCH(bool, ring);
        const DiceThemeRow row = DiceThemes::find(theme);
        const DiceImpactFx fx = dice_draw::impact(row, {10, 20}, strength, first, 144);
        QVERIFY(fx.dust);
        QCOMPARE(fx.dust_amount, row.fx.dust_n);
        // k is the die edge over 72 px, here 144 / 72, and both speeds grow with it.
        QCOMPARE(fx.k, 2.0);
        QCOMPARE(fx.dust_speed, 85 * 2.0 * (0.6 + 0.6 * strength));
        QCOMPARE(fx.sparks, sparks);
        QCOMPARE(fx.ring, ring);
        if (sparks) {
            QCOMPARE(fx.sparks_amount, row.fx.sparkle_n);
            QCOMPARE(fx.sparks_speed, 210 * 2.0 * (0.5 + 0.7 * strength));
        }
        if (ring)
            QCOMPARE(fx.ring_color, *row.fx.ring);
        // An empty theme row gives no dust, whatever the strength.
        QVERIFY(!dice_draw::impact(DiceThemeRow{}, {}, strength, first, 72).dust);
    }

    void fade_gradient()
    {
        const QVariantList g = dice_draw::fade_gradient({0.5, 0.6, 0.7, 0.8}, 0.5);
        QCOMPARE(g.size(), 3);
        QCOMPARE(g[0].toList(), (QVariantList{0.0, 0.5, 0.6, 0.7, 0.0}));
        // Only alpha changes along the gradient: the middle stop has 0.8 * 0.5 = 0.4 and both ends
        // have 0, with the same red, green and blue throughout.
        QCOMPARE(g[1].toList(), (QVariantList{0.15, 0.5, 0.6, 0.7, 0.4}));
        QCOMPARE(g[2].toList(), (QVariantList{1.0, 0.5, 0.6, 0.7, 0.0}));
    }
};

QTEST_GUILESS_MAIN(TestDiceDraw)
#include "test_dice_draw.moc"
