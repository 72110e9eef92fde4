/*
 * Draws the screen effects and particle scenes in a real window and judges them mostly by the
 * pixels grabbed back from it. A test builds an FxRig, puts a known picture on its screen, grabs a
 * reference, starts an effect, moves time on and grabs again. Two clocks are involved: the
 * effects' tweens move only through TestLoop::step, while particles need real waiting with
 * QTest::qWait. Several tests end by checking that the effect's holder has gone or that the
 * picture matches the reference again.
 */
#include "core/local_prefs.h"
#include "fx_test_env.h"
#include "shared/ui/fx/fx_emitters.h"
#include "shared/ui/fx/fx_glow.h"
#include "shared/ui/fx/fx_picture.h"
#include "support/screenshot.h"

#include <QFile>
#include <QImage>
#include <QtQml/qqmlextensionplugin.h>

// These macros reference the statically linked QML modules, so that the linker keeps their
// registration code and the imports in the test snippets resolve.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_DevPlugin)

namespace {

// Has to stay equal to the "#204060" written into the QML of screen(), because the tests compare
// grabbed pixels with it.
const QColor BACKGROUND(0x20, 0x40, 0x60);

// A screen with a known picture: a plain colour, or vertical stripes that show distortion.
QQuickItem *screen(WindowFixture &w, bool stripes = false)
{
    if (!stripes)
        return w.create("Rectangle { width: 720; height: 2000; color: \"#204060\" }");
    // 36 stripes of 20 units fill the 720-unit canvas. Vertical edges are needed to see sideways
    // displacement: on a plain colour, moved pixels would look the same as unmoved ones.
    return w.create("Row { Repeater { model: 36; Rectangle { width: 20; height: 2000; color: index % 2 ? \"#204060\" : \"#e0c040\" } } }");
}

// Both pictures of a comparison should come from here, so that they share one pixel format. The
// wait runs on real time: it gives the render loop a chance to draw and leaves stepped tweens
// where they are, but particles do move on during it.
QImage frame(WindowFixture &w)
{
    // Let the scene graph sync what the last step changed.
    w.window->update();
    QTest::qWait(30);
    return w.window->grabWindow().convertToFormat(QImage::Format_RGB32);
}

// TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_fx_render keeps pictures to look at.
void keep(const QImage &shot, const QString &name)
{
    Screenshot::keep(shot, name + QStringLiteral(".png"));
}

// A missing effect gives -1, which can't equal the 0 that tests expect, so a null item fails the
// comparison instead of being dereferenced.
int shader_status(QQuickItem *effect)
{
    return effect ? effect->property("status").toInt() : -1;
}

// Counts differing samples, not pixels: every second column and row is read, so a changed region
// of 100 x 100 pixels gives about 2500. The channel differences are summed and must exceed 24, so
// a shift of 8 in each channel is ignored and 9 + 8 + 8 counts. An omitted area means the whole of
// `a`; `b` must cover the same area.
int differing(const QImage &a, const QImage &b, QRect area = {})
{
    if (area.isNull())
        area = a.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) > 24)
                ++n;
        }
    return n;
}

} // namespace

// What needs the GPU pipeline: the shaders drawn, the particles flying, the window grabbed.
class GpuTestFxRender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { UiTest::init(); }
    // Qt Test runs this before each test function and each data row, so preferences saved by one
    // of them can't change the next.
    void init() { QFile::remove(LocalPrefs::path()); }

    void edge_pulse_colours_the_edges();
    void shockwave_bends_the_screen();
    void celebrate_sweeps_bursts_and_leaves();
    void rip_tears_the_picture_in_two();
    void roll_throws_the_picture_up();
    void emitters_emit_data();
    void emitters_emit();
    void sparkle_keeps_emitting();
    void gallery_page_shows_every_effect();
};

void GpuTestFxRender::edge_pulse_colours_the_edges()
{
    FxRig rig;
    screen(rig.w);
    const QImage before = frame(rig.w);
    QCOMPARE(before.pixelColor(before.width() / 2, before.height() / 2), BACKGROUND);
    rig.fx->edge_pulse(QColor(255, 0, 0));
    // Seven steps of 0.03 s bring the pulse to full strength, which the next check pins before the
    // picture is taken.
    TestLoop::step(0.21, 0.03);
    QVERIFY(qAbs(rig.pulse_opacity() - 1.0) < 1e-6);
    const QImage lit = frame(rig.w);
    keep(lit, "fx_edge_pulse");
    QCOMPARE(shader_status(rig.fx->edge_pulse_rect()), 0); // ShaderEffect.Compiled
    // Two pixels in from the left edge the red must dominate. At the centre, red may stray from
    // the background's 32 only within 17 to 47.
    const QColor edge = lit.pixelColor(2, lit.height() / 2);
    const QColor centre = lit.pixelColor(lit.width() / 2, lit.height() / 2);
    QVERIFY2(edge.red() > 180 && edge.blue() < 60, qPrintable(edge.name()));
    QVERIFY2(qAbs(centre.red() - BACKGROUND.red()) < 16, qPrintable(centre.name()));
    TestLoop::step(0.4, 0.04);
    QCOMPARE(differing(frame(rig.w), before), 0);
}

void GpuTestFxRender::shockwave_bends_the_screen()
{
    FxRig rig;
    screen(rig.w, true);
    const QImage before = frame(rig.w);
    rig.fx->shockwave(0.6);
    TestLoop::step(0.2, 0.02);
    const QImage wave = frame(rig.w);
    keep(wave, "fx_shockwave");
    // value(0) returns null for an empty list, so a shockwave that opened no holder ends up as
    // status -1 rather than a crash.
    auto *effect = rig.fx->holders().value(0) ? rig.fx->holders().value(0)->findChild<QQuickItem *>("Shockwave") : nullptr;
    QCOMPARE(shader_status(effect), 0);
    QVERIFY(differing(wave, before) > 50);
    // 0.2 s + 0.45 s passes the 0.6 s given to shockwave(), so the holder must be gone and the
    // stripes straight again.
    TestLoop::step(0.45, 0.05);
    TestLoop::pump();
    QVERIFY(rig.fx->holders().isEmpty());
    QCOMPARE(differing(frame(rig.w), before), 0);
}

void GpuTestFxRender::celebrate_sweeps_bursts_and_leaves()
{
    FxRig rig;
    screen(rig.w);
    const QImage before = frame(rig.w);
    rig.fx->celebrate();
    QCOMPARE(rig.fx->holders().size(), 1);
    QQuickItem *holder = rig.fx->holders().first();
    auto *sweep = holder->findChild<QQuickItem *>("Sweep");
    auto *burst = holder->findChild<FxBurst *>("Burst");
    QVERIFY(sweep && burst);
    const double w = rig.fx->overlay()->width(), h = rig.fx->overlay()->height();
    // The sweep is laid out in overlay units. For w = 720 it is 252 wide, starts at x = -252, just
    // outside the left edge, and ends at 846.
    QCOMPARE(sweep->size(), QSizeF(0.35 * w, 1.8 * h));
    QVERIFY(qAbs(sweep->rotation() - 20.0535) < 1e-3);
    QCOMPARE(sweep->x(), -0.35 * w);
    QCOMPARE(burst->variant(), int(FxBurst::Victory));
    QCOMPARE(burst->scale(), 2.5);
    QCOMPARE(burst->position(), QPointF(w / 2, h / 2));

    TestLoop::step(0.275, 0.025);
    QTest::qWait(120); // particles run on real time
    const QImage mid = frame(rig.w);
    keep(mid, "fx_celebrate");
    QCOMPARE(shader_status(sweep), 0);
    // After 0.275 s of a 0.55 s run the symmetric easing has covered half the distance: for w =
    // 720 that is -252 + (846 + 252) / 2 = 297.
    QVERIFY(qAbs(sweep->x() - (-0.35 * w + (1.175 * w + 0.35 * w) / 2)) < 1e-6); // sine in-out: half way at half time
    auto *system = burst->findChild<QObject *>("Particles");
    QVERIFY(system && !system->property("empty").toBool());
    QVERIFY(differing(mid, before) > 100);
    // The sweep brightens: nothing under it gets darker.
    const QPointF centre = sweep->mapToScene(QPointF(sweep->width() / 2, sweep->height() / 2));
    const QColor lit = mid.pixelColor(int(centre.x()), int(centre.y()) + 200);
    QVERIFY(lit.red() >= BACKGROUND.red() && lit.green() >= BACKGROUND.green());

    // Another 0.275 s ends the sweep, but the holder must outlive it so that the burst can finish.
    TestLoop::step(0.275, 0.025);
    QCOMPARE(sweep->x(), 1.175 * w);
    QCOMPARE(rig.fx->holders().size(), 1);
    // 0.55 s + 1.06 s = 1.61 s, just past the end of the holder's life.
    TestLoop::step(1.06, 0.02);
    TestLoop::pump();
    QVERIFY(rig.fx->holders().isEmpty()); // gone at 1.6 s, particles or not
}

void GpuTestFxRender::rip_tears_the_picture_in_two()
{
    FxRig rig;
    screen(rig.w, true);
    const QImage before = frame(rig.w);
    rig.fx->rip(0.45);
    QCOMPARE(rig.fx->holders().size(), 1);
    QQuickItem *holder = rig.fx->holders().first();
    auto *left = holder->findChild<FxPicture *>("TearLeft");
    auto *right = holder->findChild<FxPicture *>("TearRight");
    QVERIFY(left && right);
    QCOMPARE(left->image().size(), before.size() * rig.w.window->devicePixelRatio());
    QCOMPARE(left->size(), rig.fx->overlay()->size());
    // At the start the two halves make up the screen again, but for the torn seam.
    const QImage start = frame(rig.w);
    // In a 432-pixel-wide picture the seam is at 216, so columns 0 to 175 and 256 to 430 are
    // compared. The 40 pixels or so on either side are left out because the tear is ragged there.
    const int seam = start.width() / 2;
    QCOMPARE(differing(start, before, QRect(0, 0, seam - 40, start.height())), 0);
    QCOMPARE(differing(start, before, QRect(seam + 40, 0, start.width() - seam - 41, start.height())), 0);

    TestLoop::step(0.3, 0.03);
    QVERIFY(left->x() < -50 && right->x() > 50);
    QVERIFY(left->rotation() < 0 && right->rotation() > 0);
    QVERIFY(qAbs(left->y()) <= 40 && qAbs(right->y()) <= 40);
    const QImage apart = frame(rig.w);
    keep(apart, "fx_rip");
    // The middle of the screen is uncovered: the live screen shows through.
    QCOMPARE(differing(apart, before, QRect(seam - 10, 100, 20, 200)), 0);
    // 0.3 s + 0.18 s = 0.48 s, past the 0.45 s given to rip().
    TestLoop::step(0.18, 0.03);
    TestLoop::pump();
    QVERIFY(rig.fx->holders().isEmpty());
}

void GpuTestFxRender::roll_throws_the_picture_up()
{
    FxRig rig;
    screen(rig.w);
    rig.fx->roll(0.45);
    QQuickItem *holder = rig.fx->holders().value(0);
    QVERIFY(holder);
    auto *copy = holder->findChild<FxPicture *>("Picture");
    QVERIFY(copy && !copy->image().isNull());
    TestLoop::step(0.45, 0.03);
    QVERIFY(qAbs(copy->y() + 1.1 * rig.fx->overlay()->height()) < 1e-6 || rig.fx->holders().isEmpty());
    TestLoop::pump();
    QVERIFY(rig.fx->holders().isEmpty());
}

void GpuTestFxRender::emitters_emit_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("variant");
    // Gives eight rows in all: four burst variants, then two each for the dice puff and the hit.
    // The scene name is pasted into the QML of emitters_emit(), so it must be a type exported by
    // Torva.Ui.Fx.
    for (int v = 0; v < 4; ++v)
        QTest::addRow("celebration burst %d", v) << "CelebrationBurstFx" << v;
    for (int v = 0; v < 2; ++v) {
        QTest::addRow("dice puff %d", v) << "DiceRollFx" << v;
        QTest::addRow("hit %d", v) << "HitFx" << v;
    }
}

void GpuTestFxRender::emitters_emit()
{
    QFETCH(QString, scene);
    QFETCH(int, variant);
    FxRig rig;
    screen(rig.w);
    const QImage before = frame(rig.w);
    // The emitter sits in the middle of a 300-unit box, which leaves 150 units on each side for
    // particles to fly. The box later serves as the area to compare.
    QQuickItem *box = rig.w.create(QStringLiteral("Item { x: 200; y: 300; width: 300; height: 300; %1 { objectName: \"Fx\"; x: 150; y: 150; variant: %2 } }")
                                       .arg(scene)
                                       .arg(variant),
                                   true, "import Torva.Ui.Fx");
    auto *fx = UiTest::part<FxEmitter>(box, "Fx");
    QVERIFY(fx);
    auto *system = fx->findChild<QObject *>("Particles");
    QVERIFY(system);
    // The system must be empty first, otherwise particles seen later would not prove that play()
    // released them.
    QVERIFY(system->property("empty").toBool());
    QVERIFY(QMetaObject::invokeMethod(fx, "play"));
    QTest::qWait(80);
    QVERIFY(!system->property("empty").toBool());
    const QImage shown = frame(rig.w);
    // Grabbed pictures are in window coordinates, so the box is mapped to the scene: with the
    // 720-unit canvas in a 432-pixel window, 300 units become 180 pixels.
    const QRect around = box->mapRectToScene(QRectF(0, 0, box->width(), box->height())).toRect();
    QVERIFY(differing(shown, before, around) > 5);
    // One-shot: it runs dry within the time its owner keeps it.
    QVERIFY(QTest::qWaitFor([&] { return system->property("empty").toBool(); }, 1600));
}

void GpuTestFxRender::sparkle_keeps_emitting()
{
    FxRig rig;
    screen(rig.w);
    QQuickItem *icon = rig.w.create("Item { x: 100; y: 100; width: 120; height: 60; ShinyFx { objectName: \"Fx\" } }", true, "import Torva.Ui.Fx");
    auto *fx = UiTest::part<FxSparkle>(icon, "Fx");
    auto *system = fx->findChild<QObject *>("Particles");
    QVERIFY(QTest::qWaitFor([&] { return !system->property("empty").toBool(); }, 2000));
    QTest::qWait(1200);
    QVERIFY(!system->property("empty").toBool()); // still going after a lifespan
}

void GpuTestFxRender::gallery_page_shows_every_effect()
{
    FxRig rig;
    screen(rig.w);
    QQuickItem *page = rig.w.create_url(QUrl("qrc:/qt/qml/Torva/Dev/FxGalleryPage.qml"));
    QVERIFY(page);
    // The counts prove that the page really built its effects; the picture taken at the end is
    // mainly kept for looking at.
    QCOMPARE(items_below<FxGlow>(page).size(), 4);
    QCOMPARE(items_below<FxRipple>(page).size(), 4);
    QCOMPARE(items_below<FxSparkle>(page).size(), 2);
    QCOMPARE(items_below<FxBurst>(page).size(), 4);
    QCOMPARE(items_below<FxDicePuff>(page).size(), 2);
    QCOMPARE(items_below<FxHitBurst>(page).size(), 2);
    for (FxEmitter *fx : items_below<FxEmitter>(page))
        QMetaObject::invokeMethod(fx, "play");
    for (FxRipple *r : items_below<FxRipple>(page))
        r->play();
    TestLoop::step(0.1, 0.02);
    QTest::qWait(150);
    const QImage shot = frame(rig.w);
    keep(shot, "fx_gallery");
    QVERIFY(!shot.isNull());
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here or the
// meta-object would be missing at link time.
QTEST_MAIN(GpuTestFxRender)
#include "gpu_test_fx_render.moc"
