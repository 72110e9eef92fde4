/*
 * Drives the ScreenFx service one time step at a time and checks what shake, flash, edge pulse and
 * shockwave do to the view and the overlay. FxRig supplies a window, its host view and the service
 * under test, while time moves through FrameTicker ticks, TestLoop steps or FxRig::frames, so the
 * expected values can be worked out by hand. Shake results are read from the offset and the view's
 * position, the other effects from opacities, colours and a list of holders. Reduced motion is
 * global state that some tests switch on, and the last test builds its own window to cover lookup
 * and the call from QML.
 */
#include "core/local_prefs.h"
#include "fx_test_env.h"
#include "shared/ui/ui_motion.h"

#include <QFile>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)

class TestScreenFx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { UiTest::init(); }
    // Qt Test runs this before each test function and each data row, so nothing an earlier run
    // left in the preferences file carries over.
    void init() { QFile::remove(LocalPrefs::path()); }

    void overlay_sits_on_the_effects_layer();
    void shake_decays_within_bound_data();
    void shake_decays_within_bound();
    void shake_is_replaced_by_a_new_one();
    void shake_stops_when_motion_is_reduced();
    void flash_follows_its_curve_data();
    void flash_follows_its_curve();
    void second_flash_restarts();
    void edge_pulse_rises_and_falls();
    void shockwaves_run_side_by_side();
    void reduced_motion_skips_every_effect();
    void app_service_is_found_from_any_item();
};

void TestScreenFx::overlay_sits_on_the_effects_layer()
{
    FxRig rig;
    QQuickItem *layer = UiLayers::find(rig.w.window.data(), UiLayers::FX_LAYER);
    QVERIFY(rig.fx->overlay());
    QCOMPARE(rig.fx->overlay()->parentItem(), layer);
    QCOMPARE(rig.fx->overlay()->objectName(), QStringLiteral("Overlay"));
    QCOMPARE(layer->z(), 110.0);
    // The layer's z has to stay above that of the toast column, or toasts would be painted over
    // the effects.
    QVERIFY(layer->z() > UiLayers::find(rig.w.window.data(), UiLayers::TOAST_COLUMN)->z());
    // Flash below EdgePulse, both full-screen and at rest transparent.
    const auto children = rig.fx->overlay()->childItems();
    // Siblings with equal z are painted in child order, so index 0 lies underneath index 1.
    QCOMPARE(children.indexOf(rig.fx->flash_rect()), 0);
    QCOMPARE(children.indexOf(rig.fx->edge_pulse_rect()), 1);
    QCOMPARE(rig.fx->flash_rect()->objectName(), QStringLiteral("Flash"));
    QCOMPARE(rig.fx->edge_pulse_rect()->objectName(), QStringLiteral("EdgePulse"));
    QCOMPARE(rig.fx->flash_rect()->property("color").value<QColor>(), QColor(Qt::white));
    QCOMPARE(rig.flash_opacity(), 0.0);
    QCOMPARE(rig.pulse_opacity(), 0.0);
    QCOMPARE(rig.fx->flash_rect()->width(), rig.fx->overlay()->width());
    QCOMPARE(rig.fx->overlay()->height(), layer->height());
    const QQuickItem *pulse = rig.fx->edge_pulse_rect();
    QCOMPARE(pulse->property("vignette_strength").toDouble(), 0.85);
    QCOMPARE(pulse->property("vignette_radius").toDouble(), 0.45);
    QCOMPARE(pulse->property("vignette_softness").toDouble(), 0.5);
    // Effects never take input.
    QVERIFY(!rig.fx->overlay()->isEnabled());
}

void TestScreenFx::shake_decays_within_bound_data()
{
    QTest::addColumn<double>("amp");
    QTest::addColumn<double>("dur");
    QTest::addColumn<int>("frames"); // frames until the view is back in place
    // Frames are the duration times 60: 0.35 s gives 21 and 1.0 s gives 60. The zero-length row
    // counts as 0.01 s, which is less than one frame of about 0.0167 s, so its first tick ends it.
    QTest::newRow("default") << 14.0 << 0.35 << 21;
    QTest::newRow("long and small") << 3.0 << 1.0 << 60;
    QTest::newRow("zero length") << 5.0 << 0.0 << 1;
}

void TestScreenFx::shake_decays_within_bound()
{
    QFETCH(double, amp);
    QFETCH(double, dur);
    QFETCH(int, frames);
    FxRig rig;
    QQuickItem *view = rig.w.host;
    view->setPosition(QPointF(3, 4)); // wherever the view rests, it comes back there
    const QPointF rest = view->position();
    rig.fx->shake(amp, dur);
    // Uses the same 0.01 s minimum the zero-length row relies on, and keeps the division in the
    // bound below away from zero.
    const double length = qMax(dur, 0.01);
    const double dt = 1.0 / 60.0;
    double t = 0;
    double largest = 0;
    int n = 0;
    // The limit of 500 frames ends the loop if the shake never stops; the frame count check after
    // it then fails instead of the test hanging.
    while (rig.fx->shaking() && n < 500) {
        FrameTicker::Instance()->tick(dt);
        t += dt;
        ++n;
        const QPointF off = rig.fx->shake_offset();
        // The allowed offset shrinks in a straight line to zero. With 14 and 0.35 s, ten frames in
        // (t = 0.167) it is 14 * 0.183 / 0.35, about 7.3. The 1e-9 absorbs rounding.
        const double bound = amp * qMax(0.0, length - t) / length + 1e-9;
        QVERIFY2(qAbs(off.x()) <= bound && qAbs(off.y()) <= bound, qPrintable(QStringLiteral("frame %1").arg(n)));
        // The offset is in the view's own units while position is in its parent's, hence the
        // factor of scale. Adding it to the resting place shows that offsets do not pile up from
        // frame to frame.
        QCOMPARE(view->position(), rest + off * view->scale());
        largest = qMax(largest, qMax(qAbs(off.x()), qAbs(off.y())));
    }
    QVERIFY2(n == frames || n == frames + 1, qPrintable(QString::number(n))); // the last frame may land a hair early
    QCOMPARE(rig.fx->shake_offset(), QPointF(0, 0));
    QCOMPARE(view->position(), rest);
    QCOMPARE(view->rotation(), 0.0);
    // The zero-length row is left out because its bound is already zero on its only frame, so it
    // has no movement to show.
    if (frames > 1)
        QVERIFY(largest > amp * 0.2); // it did move
}

void TestScreenFx::shake_is_replaced_by_a_new_one()
{
    FxRig rig;
    rig.fx->shake(14.0, 0.35);
    FxRig::frames(0.2);
    // After 0.2 s the first shake could still reach 14 * 0.15 / 0.35 = 6, so staying within 2.0
    // below shows that the two are not added together.
    rig.fx->shake(2.0, 0.3);
    // 17 frames are 0.283 s, just short of the new 0.3 s, so the shake must still be running; the
    // 0.02 s that follows takes it past the end.
    for (int i = 0; i < 17; ++i) {
        FrameTicker::Instance()->tick(1.0 / 60.0);
        QVERIFY(qAbs(rig.fx->shake_offset().x()) <= 2.0 && qAbs(rig.fx->shake_offset().y()) <= 2.0);
        QVERIFY(rig.fx->shaking());
    }
    FxRig::frames(0.02);
    QVERIFY(!rig.fx->shaking());
    QCOMPARE(rig.w.host->position(), QPointF(0, 0));
}

void TestScreenFx::shake_stops_when_motion_is_reduced()
{
    FxRig rig;
    // Two seconds leave 1.9 s to run when reduced motion is switched on, so the stop on the very
    // next tick cannot be the natural end.
    rig.fx->shake(14.0, 2.0);
    FxRig::frames(0.1);
    QVERIFY(rig.fx->shaking());
    UIMotion::set_reduced_motion(true);
    FrameTicker::Instance()->tick(1.0 / 60.0);
    QVERIFY(!rig.fx->shaking());
    QCOMPARE(rig.w.host->position(), QPointF(0, 0));
}

void TestScreenFx::flash_follows_its_curve_data()
{
    QTest::addColumn<double>("at");
    QTest::addColumn<double>("opacity");
    // Sine ease-out up over 0.3 of the time, then down over 0.7.
    QTest::newRow("start") << 0.0 << 0.0;
    // The rise takes 0.3 * 0.35 = 0.105 s. Half of that is 0.0525 s, where the sine ease-out gives
    // 0.3 * 0.707 = 0.212 rather than the 0.15 of a linear ramp.
    QTest::newRow("half way up") << 0.0525 << 0.3 * std::sin(M_PI / 4);
    QTest::newRow("peak") << 0.105 << 0.3;
    // The fall lasts 0.245 s, so its middle is 0.105 + 0.1225 = 0.2275 s. The ease-out has by then
    // lost 0.707 of the peak, leaving about 0.088.
    QTest::newRow("half way down") << 0.2275 << 0.3 * (1.0 - std::sin(M_PI / 4));
    QTest::newRow("end") << 0.35 << 0.0;
    QTest::newRow("after") << 0.5 << 0.0;
}

void TestScreenFx::flash_follows_its_curve()
{
    QFETCH(double, at);
    QFETCH(double, opacity);
    FxRig rig;
    rig.fx->flash(QColor(255, 40, 40, 20)); // the colour's own opacity does not count
    QCOMPARE(rig.fx->flash_rect()->property("color").value<QColor>(), QColor(255, 40, 40, 255));
    // The row at time zero takes no step, so it reads the opacity right after the call. The other
    // rows arrive in seven equal steps, which puts the last one on the wanted time.
    if (at > 0)
        TestLoop::step(at, at / 7.0);
    QVERIFY2(qAbs(rig.flash_opacity() - opacity) < 1e-6, qPrintable(QString::number(rig.flash_opacity())));
}

void TestScreenFx::second_flash_restarts()
{
    FxRig rig;
    rig.fx->flash(Qt::white, 0.5, 1.0);
    FxRig::frames(0.2);
    // At 0.2 s of a 0.3 s rise the first flash is at 0.5 * sin(60°) = 0.43, already above the 0.3
    // peak of the default flash that replaces it.
    QVERIFY(rig.flash_opacity() > 0.3);
    rig.fx->flash(Qt::blue);
    // The restart sets the opacity back at once, without waiting for a frame.
    QCOMPARE(rig.flash_opacity(), 0.0);
    QCOMPARE(rig.fx->flash_rect()->property("color").value<QColor>(), QColor(Qt::blue));
    TestLoop::step(0.105, 0.015);
    QVERIFY(qAbs(rig.flash_opacity() - 0.3) < 1e-6); // the new one, not the first one's 0.5
    TestLoop::step(0.245, 0.035);
    QCOMPARE(rig.flash_opacity(), 0.0);
    FxRig::frames(1.0);
    QCOMPARE(rig.flash_opacity(), 0.0); // the first never comes back
}

void TestScreenFx::edge_pulse_rises_and_falls()
{
    FxRig rig;
    QQuickItem *pulse = rig.fx->edge_pulse_rect();
    rig.fx->edge_pulse(QColor(255, 0, 0));
    QCOMPARE(pulse->property("vignette_color").value<QColor>(), QColor(255, 0, 0));
    // The rise takes 0.35 of the time. The default pulse peaks at 0.21 s, so 0.105 s is half way
    // up; the 1.0 s pulse below peaks at 0.35 s and falls for 0.65 s, with 0.5 reached after 0.325
    // s of it.
    TestLoop::step(0.105, 0.015);
    QVERIFY(qAbs(rig.pulse_opacity() - 0.5) < 1e-6); // linear
    TestLoop::step(0.105, 0.015);
    QVERIFY(qAbs(rig.pulse_opacity() - 1.0) < 1e-6);
    // A second pulse restarts with its own colour.
    rig.fx->edge_pulse(QColor(0, 255, 0), 1.0);
    QCOMPARE(rig.pulse_opacity(), 0.0);
    QCOMPARE(pulse->property("vignette_color").value<QColor>(), QColor(0, 255, 0));
    TestLoop::step(0.35, 0.05);
    QVERIFY(qAbs(rig.pulse_opacity() - 1.0) < 1e-6);
    TestLoop::step(0.325, 0.065);
    QVERIFY(qAbs(rig.pulse_opacity() - 0.5) < 1e-6);
    TestLoop::step(0.325, 0.065);
    QCOMPARE(rig.pulse_opacity(), 0.0);
}

void TestScreenFx::shockwaves_run_side_by_side()
{
    FxRig rig;
    rig.fx->shockwave();
    FxRig::frames(0.1);
    rig.fx->shockwave(0.6);
    QCOMPARE(rig.fx->holders().size(), 2);
    QQuickItem *first = rig.fx->holders().at(0);
    QQuickItem *second = rig.fx->holders().at(1);
    QCOMPARE(first->property("screen").value<QQuickItem *>(), rig.w.host);
    // The first wave is now 0.3 s old, half of its 0.6 s, while the second is 0.2 s old at about
    // 0.33. Another 0.31 s ends only the first, and 0.1 s more ends the second at 0.61 s.
    TestLoop::step(0.2, 0.02);
    QVERIFY(qAbs(first->property("progress").toDouble() - 0.5) < 1e-6);
    QVERIFY(second->property("progress").toDouble() < first->property("progress").toDouble());
    QCOMPARE(first->width(), rig.fx->overlay()->width());
    TestLoop::step(0.31, 0.02);
    QCOMPARE(rig.fx->holders().size(), 1);
    TestLoop::step(0.1, 0.02);
    QVERIFY(rig.fx->holders().isEmpty());
    TestLoop::pump();
}

void TestScreenFx::reduced_motion_skips_every_effect()
{
    FxRig rig;
    UIMotion::set_reduced_motion(true);
    rig.fx->shake();
    rig.fx->flash(Qt::red);
    rig.fx->edge_pulse(Qt::red);
    rig.fx->shockwave();
    rig.fx->celebrate();
    rig.fx->rip();
    rig.fx->roll();
    // Checked before any frame has run, so an effect that started and was then cancelled by a tick
    // would still be caught.
    QVERIFY(!rig.fx->shaking());
    QVERIFY(rig.fx->holders().isEmpty());
    FxRig::frames(0.1);
    QCOMPARE(rig.flash_opacity(), 0.0);
    QCOMPARE(rig.pulse_opacity(), 0.0);
    // The colour is still the resting white, so the skipped flash did not even store its red.
    QCOMPARE(rig.fx->flash_rect()->property("color").value<QColor>(), QColor(Qt::white));
    QCOMPARE(rig.w.host->position(), QPointF(0, 0));
    QVERIFY(rig.fx->holders().isEmpty());
}

void TestScreenFx::app_service_is_found_from_any_item()
{
    WindowFixture w{432, 936};
    QQuickItem *item = w.create("Item {}");
    // Before the service is started for the window, the lookup gives null instead of creating one.
    QVERIFY(!ScreenFx::find(item));
    ScreenFx *fx = ScreenFx::start(w.window.data());
    QVERIFY(fx);
    QCOMPARE(ScreenFx::find(item), fx);
    QCOMPARE(ScreenFx::create(nullptr, nullptr), fx); // the one QML sees
    // Reached by name from QML.
    QQuickItem *caller = w.create("import Torva.Ui.Fx\nItem { function go() { ScreenFx.flash(\"red\") } }");
    QVERIFY(caller);
    QVERIFY(QMetaObject::invokeMethod(caller, "go"));
    // 0.05 s is still within the 0.105 s rise of a default flash, so the opacity must be above
    // zero.
    FxRig::frames(0.05);
    QVERIFY(fx->flash_rect()->opacity() > 0.0);
    // The test deletes the service it started itself, while the window fixture is still alive.
    delete fx;
}

QTEST_MAIN(TestScreenFx)
#include "test_screen_fx.moc"
