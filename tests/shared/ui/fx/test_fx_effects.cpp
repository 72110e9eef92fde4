/*
 * Checks the colours, textures, placement and timing of the effects through the getters of their
 * C++ types rather than through grabbed pixels. Tests build an item from a line of QML in a fresh
 * WindowFixture, step time by hand, and compare the result with the formula or table written in
 * the test. Time moves through TestLoop::step or a direct FrameTicker tick, so expected values can
 * be worked out exactly. Functions ending in _data supply the rows for the test of the same name.
 */
#include "core/frame_ticker.h"
#include "shared/ui/fx/fx_emitters.h"
#include "shared/ui/fx/fx_glow.h"
#include "shared/ui/ui_test_env.h"

#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include <cmath>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)

namespace {

// The import line handed to WindowFixture::create, without which type names such as FxBurst would
// not resolve in the snippets.
const QString FX = QStringLiteral("import Torva.Ui.Fx");

// Takes components from 0 to 1, with opaque as the default. The casts are there because fromRgbF
// takes float in Qt 6.
QColor rgba(double r, double g, double b, double a = 1.0)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// The tolerance is just above 1/255 (about 0.0039), so a colour that was rounded to 8 bits still
// matches, while one that is two steps off (about 0.0078) does not. Alpha is compared as well.
bool same_colour(const QColor &a, const QColor &b)
{
    return qAbs(a.redF() - b.redF()) < 0.004 && qAbs(a.greenF() - b.greenF()) < 0.004 && qAbs(a.blueF() - b.blueF()) < 0.004
           && qAbs(a.alphaF() - b.alphaF()) < 0.004;
}

// QImage reads resources by ":/" paths, not by qrc URLs, so "qrc:/assets/a.png" becomes
// ":/assets/a.png". This works for qrc URLs only; a file that isn't there gives a null image.
QImage load(const QUrl &url)
{
    return QImage(QLatin1Char(':') + url.path());
}

} // namespace

// The look and placement rules of the effects. Particles themselves need the GPU
// pipeline (gpu_test_fx_render); here the effects' own types stand without them.
class TestFxEffects : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { UiTest::init(); }

    void variant_looks_data();
    void variant_looks();
    void variant_is_read_on_entering();
    void burst_centres_on_a_sized_parent();
    void sparkle_takes_its_size_data();
    void sparkle_takes_its_size();
    void sparkle_switches_at_once();
    void glow_pulses_data();
    void glow_pulses();
    void glow_keeps_entry_tint_until_set_tint();
    void hidden_glow_takes_no_frames();
    void ripple_grows_and_fades();
    void ripple_replays_from_start();
    void sprites_are_packaged();
};

void TestFxEffects::variant_looks_data()
{
    // Column names and types have to match the QFETCH calls in variant_looks(), which looks them
    // up by name at run time.
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("texture");
    QTest::addColumn<QColor>("colour");
    const QString p = QStringLiteral("qrc:/assets/ui/particles/");
    QTest::newRow("burst Gold") << "FxBurst" << 0 << p + "fx_star_yellow.png" << rgba(1.0, 0.92, 0.45);
    QTest::newRow("burst Gem") << "FxBurst" << 1 << p + "fx_star_purple.png" << rgba(0.85, 0.55, 1.0);
    QTest::newRow("burst Rainbow") << "FxBurst" << 2 << p + "fx_star_white.png" << rgba(1.0, 1.0, 1.0);
    QTest::newRow("burst Victory") << "FxBurst" << 3 << p + "fx_star_yellow.png" << rgba(1.0, 0.98, 0.7);
    // A variant outside the known range must fall back to the Gold look, so this row repeats the
    // texture and colour of variant 0.
    QTest::newRow("burst out of range") << "FxBurst" << 9 << p + "fx_star_yellow.png" << rgba(1.0, 0.92, 0.45);
    QTest::newRow("dice NORMAL") << "FxDicePuff" << 0 << p + "particle_pack/smoke_01.png" << rgba(0.85, 0.85, 0.9, 0.6);
    QTest::newRow("dice LUCKY") << "FxDicePuff" << 1 << p + "particle_pack/star_01.png" << rgba(1.0, 0.85, 0.1, 0.9);
    QTest::newRow("hit CAPTURE") << "FxHitBurst" << 0 << p + "particle_pack/spark_01.png" << rgba(1.0, 0.9, 0.2);
    QTest::newRow("hit BEAD") << "FxHitBurst" << 1 << p + "particle_pack/slash_01.png" << rgba(1.0, 0.5, 0.1);
    QTest::newRow("sparkle Coin") << "FxSparkle" << 0 << p + "fx_star_yellow.png" << rgba(1.0, 0.92, 0.45, 0.7);
    QTest::newRow("sparkle Gem") << "FxSparkle" << 1 << p + "fx_star_white.png" << rgba(0.36, 0.83, 0.86, 0.75);
}

void TestFxEffects::variant_looks()
{
    QFETCH(QString, type);
    QFETCH(int, variant);
    QFETCH(QString, texture);
    QFETCH(QColor, colour);
    WindowFixture w{432, 936};
    // The variant is written into the QML, so it is already set when the item enters the window.
    // The cast gives null both for QML that fails to build and for a type that is not an
    // FxEmitter, and the next check catches either.
    auto *fx = qobject_cast<FxEmitter *>(w.create(QStringLiteral("%1 { variant: %2 }").arg(type).arg(variant), true, FX));
    QVERIFY(fx);
    QCOMPARE(fx->texture(), QUrl(texture));
    QVERIFY2(same_colour(fx->modulate(), colour), qPrintable(fx->modulate().name(QColor::HexArgb)));
    // A right URL alone would not show that the sprite is in the resources, so it is loaded too.
    QVERIFY(!load(fx->texture()).isNull());
}

void TestFxEffects::variant_is_read_on_entering()
{
    WindowFixture w{432, 936};
    // Built off screen with a variant, then shown: the variant counts from the showing.
    auto *burst = qobject_cast<FxBurst *>(w.create("FxBurst {}", false, FX));
    QVERIFY(burst && !burst->entered_tree());
    // Set after construction but before the showing, so this value is the one that must count, not
    // the default.
    burst->set_variant(FxBurst::Gem);
    w.show(burst);
    QVERIFY(burst->entered_tree());
    QCOMPARE(burst->texture().fileName(), QStringLiteral("fx_star_purple.png"));
    // Later assignments change nothing.
    burst->set_variant(FxBurst::Victory);
    QCOMPARE(burst->texture().fileName(), QStringLiteral("fx_star_purple.png"));

    auto *glow = qobject_cast<FxGlow *>(w.create("GlowFx { variant: FxGlow.Blue }", true, FX));
    QVERIFY(glow);
    QVERIFY(same_colour(glow->tint(), rgba(0.5, 0.8, 1.0)));
    glow->set_variant(FxGlow::Green);
    // Gives the glow one frame in which it could wrongly take up the new variant; the tint must
    // still be the blue one.
    TestLoop::step(0.05, 0.05);
    QVERIFY(same_colour(glow->tint(), rgba(0.5, 0.8, 1.0)));
}

void TestFxEffects::burst_centres_on_a_sized_parent()
{
    WindowFixture w{432, 936};
    QQuickItem *box = w.create("Item { width: 120; height: 60; FxBurst { objectName: \"B\"; x: 7; y: 9 } }", true, FX);
    auto *burst = UiTest::part<FxBurst>(box, "B");
    QVERIFY(burst);
    // Until play() the position from the QML stands. play() then replaces it with the middle of
    // the parent: 120 / 2 and 60 / 2.
    QCOMPARE(burst->position(), QPointF(7, 9));
    burst->play();
    QCOMPARE(burst->position(), QPointF(60, 30));
    // A parent without size: the burst stays where it was put, and still plays.
    QQuickItem *flat = w.create("Item { width: 0; height: 50; FxBurst { objectName: \"B\"; x: 7; y: 9 } }", true, FX);
    burst = UiTest::part<FxBurst>(flat, "B");
    burst->play();
    QCOMPARE(burst->position(), QPointF(7, 9));
}

void TestFxEffects::sparkle_takes_its_size_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<QSizeF>("extents");
    // The centre is half the size used and the extents are 0.45 of it: 120 x 60 gives (60, 30) and
    // 54 x 27. Without a parent size the result is that of a 70 x 80 box: (35, 40) and 31.5 x 36.
    QTest::newRow("parent 120x60") << "Item { width: 120; height: 60; FxSparkle { objectName: \"S\" } }" << QPointF(60, 30) << QSizeF(54, 27);
    QTest::newRow("unsized parent") << "Item { FxSparkle { objectName: \"S\" } }" << QPointF(35, 40) << QSizeF(31.5, 36);
    QTest::newRow("icon size wins") << "Item { width: 120; height: 60; FxSparkle { objectName: \"S\"; icon_size: Qt.size(40, 20) } }" << QPointF(20, 10)
                                    << QSizeF(18, 9);
    // An icon size counts only when both sides are set; 40 x 0 is ignored and the parent's 120 x
    // 60 is used.
    QTest::newRow("half an icon size") << "Item { width: 120; height: 60; FxSparkle { objectName: \"S\"; icon_size: Qt.size(40, 0) } }"
                                       << QPointF(60, 30) << QSizeF(54, 27);
}

void TestFxEffects::sparkle_takes_its_size()
{
    QFETCH(QString, scene);
    QFETCH(QPointF, centre);
    QFETCH(QSizeF, extents);
    WindowFixture w{432, 936};
    auto *sparkle = UiTest::part<FxSparkle>(w.create(scene, true, FX), "S");
    QVERIFY(sparkle);
    QCOMPARE(sparkle->position(), centre);
    QCOMPARE(sparkle->emission_extents(), extents);
}

void TestFxEffects::sparkle_switches_at_once()
{
    WindowFixture w{432, 936};
    auto *sparkle = qobject_cast<FxSparkle *>(w.create("FxSparkle {}", true, FX));
    QCOMPARE(sparkle->texture().fileName(), QStringLiteral("fx_star_yellow.png"));
    // Unlike a burst or a glow, a sparkle takes a new variant while it is on screen, with no frame
    // in between.
    sparkle->set_variant(FxSparkle::Gem);
    QCOMPARE(sparkle->texture().fileName(), QStringLiteral("fx_star_white.png"));
    QVERIFY(same_colour(sparkle->modulate(), rgba(0.36, 0.83, 0.86, 0.75)));
    sparkle->set_variant(FxSparkle::Coin);
    QVERIFY(same_colour(sparkle->modulate(), rgba(1.0, 0.92, 0.45, 0.7)));
}

void TestFxEffects::glow_pulses_data()
{
    QTest::addColumn<double>("at");
    QTest::newRow("entry") << 0.0;
    // The pulse follows sin(2.2 t). A quarter turn, at about 0.71 s, is the peak with scale 1.1
    // and opacity 0.7; three quarters, at about 2.14 s, is the trough with 0.9 and 0.3.
    QTest::newRow("quarter pulse") << M_PI / 2 / 2.2;
    QTest::newRow("trough") << 3 * M_PI / 2 / 2.2;
    QTest::newRow("a while") << 2.0;
}

void TestFxEffects::glow_pulses()
{
    QFETCH(double, at);
    WindowFixture w{432, 936};
    auto *glow = qobject_cast<FxGlow *>(w.create("GlowFx {}", true, FX));
    QVERIFY(glow);
    QCOMPARE(glow->transformOrigin(), QQuickItem::Center);
    // The entry row steps nothing, so it reads what the glow set on entering: sine 0, pulse 0.5,
    // hence scale 1.0 and opacity 0.5. Other rows reach their time in 20 equal steps, which also
    // shows that the phase adds up correctly over frames.
    if (at > 0)
        TestLoop::step(at, at / 20.0);
    const double pulse = 0.5 + 0.5 * std::sin(at * 2.2);
    QVERIFY(qAbs(glow->scale_x() - (0.9 + 0.2 * pulse)) < 1e-6);
    QCOMPARE(glow->scale_y(), glow->scale_x());
    QVERIFY(qAbs(glow->opacity() - (0.3 + 0.4 * pulse)) < 1e-6);
    QVERIFY(same_colour(glow->tint(), rgba(1.0, 0.9, 0.4)));
}

void TestFxEffects::glow_keeps_entry_tint_until_set_tint()
{
    WindowFixture w{432, 936};
    auto *glow = qobject_cast<FxGlow *>(w.create("GlowFx { variant: FxGlow.Purple }", true, FX));
    QVERIFY(same_colour(glow->tint(), rgba(0.85, 0.45, 1.0)));
    glow->set_variant(FxGlow::Green);
    TestLoop::step(0.1, 0.05);
    QVERIFY(same_colour(glow->tint(), rgba(0.85, 0.45, 1.0)));

    // The two numbers are the lowest and highest opacity of the pulse from now on, as the range
    // check below shows.
    glow->SetTint(QColor(255, 0, 0, 10), 0.1, 0.2);
    QVERIFY(same_colour(glow->tint(), rgba(0.85, 0.45, 1.0))); // not before the next frame
    // A frame of zero length is enough to apply the new tint.
    FrameTicker::Instance()->tick(0.0);
    QCOMPARE(glow->tint(), QColor(255, 0, 0)); // the tint's own opacity does not count
    QVERIFY(glow->opacity() >= 0.1 - 1e-9 && glow->opacity() <= 0.2 + 1e-9);
    // Off screen, it stops pulsing.
    const double phase = glow->phase();
    // Clears only the visual parent. The QObject parent is untouched, so the glow can still be
    // read after it has left the window.
    glow->setParentItem(nullptr);
    TestLoop::step(0.5, 0.05);
    QCOMPARE(glow->phase(), phase);
}

// A glow hidden (itself or by an ancestor) stops its pulse: it asks for no frames and
// makes no texture, and picks up where it was when shown again. Pulse frames never make
// a texture: the picture is drawn from the one made when the glow was first shown.
void TestFxEffects::hidden_glow_takes_no_frames()
{
    WindowFixture w{432, 936};
    QQuickItem *holder = w.create("Item { GlowFx { objectName: \"Glow\" } }", true, FX);
    auto *glow = holder ? holder->findChild<FxGlow *>(QStringLiteral("Glow")) : nullptr;
    QVERIFY(glow);
    FrameTicker *ticker = FrameTicker::Instance();
    TestLoop::step(0.5, 1.0 / 60);
    w.settle();
    QVERIFY(glow->pulsing());
    QVERIFY(ticker->frame_wanted());
    // The count is read after settle(), once the window has been drawn, and must still be 1 after
    // another half second of pulsing.
    QCOMPARE(glow->textures_made(), 1);
    TestLoop::step(0.5, 1.0 / 60);
    w.settle();
    QCOMPARE(glow->textures_made(), 1);

    // Hides first the glow itself, then its ancestor; both must behave alike. The cast gives the
    // braced list a single element type, which its deduction needs.
    for (QQuickItem *hidden : {static_cast<QQuickItem *>(glow), holder}) {
        hidden->setVisible(false);
        const double phase = glow->phase();
        const double opacity = glow->opacity();
        // A frame may already have been asked for before the hiding, so one tick is let through
        // before checking that no further one is wanted.
        ticker->tick(1.0 / 60);
        QVERIFY(!glow->pulsing());
        QVERIFY(!ticker->frame_wanted());
        TestLoop::step(1.0, 1.0 / 60);
        QCOMPARE(glow->phase(), phase);
        QCOMPARE(glow->opacity(), opacity);
        hidden->setVisible(true);
        // Pulsing resumes on the visibility change itself, before any frame. The tick that follows
        // must carry the phase on from the stored value instead of starting over.
        QVERIFY(glow->pulsing());
        ticker->tick(1.0 / 60);
        QVERIFY(glow->phase() > phase);
        QVERIFY(ticker->frame_wanted());
    }
    // A glow made hidden never makes a texture.
    QQuickItem *quiet = w.create("GlowFx { visible: false }", true, FX);
    auto *never = qobject_cast<FxGlow *>(quiet);
    QVERIFY(never);
    TestLoop::step(0.2, 1.0 / 60);
    w.settle();
    QVERIFY(!never->pulsing());
    QCOMPARE(never->textures_made(), 0);
}

void TestFxEffects::ripple_grows_and_fades()
{
    WindowFixture w{432, 936};
    auto *ripple = qobject_cast<FxRipple *>(w.create("RippleFx { variant: FxRipple.GOLD }", true, FX));
    QVERIFY(ripple);
    // Before play() a ripple is on screen but fully transparent, waiting at its start scale of
    // 0.3.
    QCOMPARE(ripple->opacity(), 0.0);
    QVERIFY(qAbs(ripple->scale_x() - 0.3) < 1e-6);
    QVERIFY(same_colour(ripple->tint(), rgba(1.0, 0.85, 0.35)));
    ripple->play();
    QVERIFY(qAbs(ripple->opacity() - 0.9) < 1e-6);
    TestLoop::step(0.175, 0.025);
    // 0.175 s is half of the 0.35 s run. The ease-out has then covered 1 - 0.5³ = 0.875 of the
    // way, so the scale is 0.3 + 1.2 * 0.875 = 1.35 and the opacity 0.9 * 0.125 = 0.1125.
    const double eased = 1.0 - std::pow(0.5, 3); // cubic ease-out half way
    QVERIFY(qAbs(ripple->scale_x() - (0.3 + 1.2 * eased)) < 1e-4);
    QVERIFY(qAbs(ripple->scale_y() - ripple->scale_x()) < 1e-9);
    QVERIFY(qAbs(ripple->opacity() - 0.9 * (1.0 - eased)) < 1e-4);
    // Goes to 0.375 s, slightly past the end, where the values must rest exactly on their targets.
    TestLoop::step(0.2, 0.025);
    QVERIFY(qAbs(ripple->scale_x() - 1.5) < 1e-6);
    QCOMPARE(ripple->opacity(), 0.0);
}

void TestFxEffects::ripple_replays_from_start()
{
    WindowFixture w{432, 936};
    auto *ripple = qobject_cast<FxRipple *>(w.create("RippleFx { end_scale: Qt.vector2d(2.0, 1.0); duration: 0.5 }", true, FX));
    ripple->play();
    TestLoop::step(0.1, 0.025);
    // Makes sure the first run has moved on, as otherwise the return to 0.3 below would prove
    // nothing. At 0.1 s of 0.5 s it is at about 1.13.
    QVERIFY(ripple->scale_x() > 0.5);
    ripple->play();
    QVERIFY(qAbs(ripple->scale_x() - 0.3) < 1e-6);
    QVERIFY(qAbs(ripple->opacity() - 0.9) < 1e-6);
    TestLoop::step(0.5, 0.025);
    QVERIFY(qAbs(ripple->scale_x() - 2.0) < 1e-6);
    // The two axes have separate end scales, so y must stop at 1.0 while x goes on to 2.0.
    QVERIFY(qAbs(ripple->scale_y() - 1.0) < 1e-6);
    QCOMPARE(ripple->opacity(), 0.0);
}

void TestFxEffects::sprites_are_packaged()
{
    // An opaque corner would show the square outline of the sprite around the glow or ring, so the
    // alpha channel and a clear first pixel are both required.
    for (const char *path : {":/assets/ui/fx/glow_soft.png", ":/assets/ui/fx/ripple_ring.png"}) {
        const QImage img(QString::fromLatin1(path));
        QVERIFY2(!img.isNull() && img.hasAlphaChannel(), path);
        // soft at the corner, solid somewhere
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    }
    WindowFixture w{432, 936};
    // Loading the files by path doesn't show that the item finds its own picture, so a default
    // glow is asked for its image too.
    auto *glow = qobject_cast<FxGlow *>(w.create("GlowFx {}", true, FX));
    QVERIFY(!glow->image().isNull());
}

QTEST_MAIN(TestFxEffects)
#include "test_fx_effects.moc"
