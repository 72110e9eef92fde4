/*
 * Builds a BBackground through CaveRig for each test row, steps its clock frame by frame and
 * checks the state that its parts end up in. Modes, the motion preference, dives, rolls, taps and
 * tilts are set on the backdrop, and the results are read from its hangout, swarms, flocks, moth
 * and layers. Most tests start from a backdrop that is already warm; the two about a waiting
 * emerge start while it still warms up. The motion preference is global to the run, so init()
 * turns it off, and a test that wants it reduced must set it before make().
 */
#include "cave_rig.h"
#include "living/actor.h"
#include "living/cave/b_bg_ambience.h"
#include "living/cave/b_bg_bats.h"
#include "living/cave/b_bg_moth.h"
#include "living/cave/b_hangout_bubble.h"
#include "living/cave/cave_layer.h"
#include "living/cave/fireflies.h"
#include "living/looks.h"

#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)

// The backdrop on stepped time: what each mode runs, dims and answers, the motion
// preference, dive and emerge, rolls, taps, the slide, the tilt and what a sensor or a
// frame may throw at it.
using CaveRig::FRAME;

class TestCaveBackdrop : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    // Each test must leave a living backdrop here, because cleanup() checks the pointer before it
    // deletes the item.
    QPointer<BBackground> cave;

    // With warm set to false the backdrop is handed over while it still warms up. The pointer is
    // simply replaced, so a test that calls this twice has to delete the first backdrop itself.
    BBackground *make(const QByteArray &settings = {}, bool warm = true)
    {
        cave = CaveRig::make(*w, settings, warm);
        return cave;
    }
    // A view point over a plate point (taps come in view coordinates).
    QPointF view_of(QPointF plate) const { return cave->node("World")->mapToItem(cave, plate); }
    // Sends a real click through the window instead of calling the backdrop, so that the choice of
    // which item gets it is tested too. The point is rounded to a whole pixel.
    void press(QPointF view)
    {
        QTest::mouseClick(w->window, Qt::LeftButton, {}, cave->mapToScene(view).toPoint());
        TestLoop::pump(1);
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        // Landscape: the whole plate is in view.
        w = std::make_unique<WindowFixture>(1280, 720);
    }
    void init() { CaveRig::set_reduced(false); }
    void cleanup()
    {
        QVERIFY(cave);
        delete cave.data();
        TestLoop::step(0.2, FRAME);
    }

    void mode_table_data();
    void mode_table();
    void motion_preference_both_ways();
    void mode_change_after_start();
    void dive_and_emerge_ease();
    void emerge_waits_for_warm_up();
    void later_dive_cancels_waiting_emerge();
    void reset_and_progress_write();
    void guest_greets_host_after_emerge();
    void roll_throttle_and_peaks_data();
    void roll_throttle_and_peaks();
    void big_roll_scatters_from_the_view_centre();
    void taps_data();
    void taps();
    void taps_refused_data();
    void taps_refused();
    void slide_data();
    void slide();
    void tilt_override_and_ease_back();
    void gravity_readings_data();
    void gravity_readings();
    void long_frame_keeps_everyone_inside();
    void gusts_follow_calm();
};

// Calm is 1 at home, 0.6 on login and 0.35 with reduced motion. Lively needs both home and full
// motion; the dimming, the details and the taps depend on the mode alone.
void TestCaveBackdrop::mode_table_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<double>("calm");
    QTest::addColumn<bool>("dim");
    QTest::addColumn<bool>("details");
    QTest::addColumn<bool>("taps");
    QTest::addColumn<bool>("lively");
    QTest::newRow("home") << "home" << false << 1.0 << false << true << true << true;
    QTest::newRow("login") << "login" << false << 0.6 << true << false << false << false;
    QTest::newRow("home, reduced") << "home" << true << 0.35 << false << true << true << false;
    // The smaller of the two factors.
    QTest::newRow("login, reduced") << "login" << true << 0.35 << true << false << false << false;
}

void TestCaveBackdrop::mode_table()
{
    QFETCH(QString, mode);
    QFETCH(bool, reduced);
    QFETCH(double, calm);
    QFETCH(bool, dim);
    QFETCH(bool, details);
    QFETCH(bool, taps);
    QFETCH(bool, lively);
    // Has to come before make(): the backdrop takes the preference in as it starts and later only
    // through apply_motion_preference().
    CaveRig::set_reduced(reduced);
    make(QStringLiteral("mode: \"%1\"; ambience: true").arg(mode).toUtf8());
    QVERIFY(cave);
    QVERIFY(!cave->is_warming());
    QCOMPARE(cave->calm(), calm);
    QCOMPARE(cave->node("Dim")->isVisible(), dim);
    for (const QString &path : BBackground::LOGIN_DETAILS)
        QVERIFY2(cave->node(path)->isVisible() == details, qPrintable(path));
    QCOMPARE(cave->details_shown(), details);
    // Taps are refused by accepting no mouse button, which lets the click go on to whatever lies
    // beneath.
    QCOMPARE(cave->acceptedMouseButtons() == Qt::LeftButton, taps);
    BHangout *h = cave->hangout();
    QCOMPARE(h->cast_on(), mode == "home");
    QCOMPARE(h->lively(), lively);
    QCOMPARE(cave->ambience_node()->is_enabled(), mode == "home");
    for (const QString &g : {QStringLiteral("flies"), QStringLiteral("motes")})
        for (Fireflies *f : cave->swarms(g))
            QCOMPARE(f->calm(), 0.5 + 0.5 * calm);
    // The flocks go by the motion preference alone, so they stay active on login.
    for (BBgBats *b : cave->flocks())
        QCOMPARE(b->active(), !reduced);
    QCOMPARE(qobject_cast<BBgMoth *>(cave->node("World/Right/Moth"))->calm(), 0.5 + 0.5 * calm);
    // The breathing runs at calm times its base; the glints come calm times as seldom.
    for (CaveLayer *m : {cave->plate_layer(), cave->near_layer()}) {
        // For the login calm of 0.6 the breath is 0.084, the flicker 0.096 and the halo 0.042. The
        // glints are divided instead: 20 / 0.6 makes their longest wait about 33 s.
        QVERIFY(qAbs(m->crystal_breath() - 0.14 * calm) < 1e-9);
        QVERIFY(qAbs(m->warm_flicker() - 0.16 * calm) < 1e-9);
        QVERIFY(qAbs(m->halo_breath() - 0.07 * calm) < 1e-9);
        QVERIFY(qAbs(m->glint_every().y() - 20 / calm) < 1e-9);
    }
    // These hold in each row, also where the dimming layer is hidden.
    QCOMPARE(cave->node("Dim")->property("kind").toInt(), int(CaveLayer::Dim));
    auto *dim_layer = qobject_cast<CaveLayer *>(cave->node("Dim"));
    QCOMPARE(dim_layer->params().alpha_center, 0.93f);
    QCOMPARE(dim_layer->params().alpha_edge, 0.78f);
}

void TestCaveBackdrop::motion_preference_both_ways()
{
    make();
    BHangout *h = cave->hangout();
    QVERIFY(h->lively());
    CaveRig::set_reduced(true);
    // The preference is read only when asked to.
    QCOMPARE(cave->calm(), 1.0);
    // Carries the new preference on to the hangout, the flocks and the swarms of a running
    // backdrop; the second half of the test checks that the way back is complete.
    cave->apply_motion_preference();
    QCOMPARE(cave->calm(), 0.35);
    QVERIFY(!h->lively());
    for (BBgBats *b : cave->flocks())
        QVERIFY(!b->active());
    // 0.5 + 0.5 * 0.35, the swarms' half share of the calm.
    for (Fireflies *f : cave->swarms(QStringLiteral("flies")))
        QCOMPARE(f->calm(), 0.675);
    CaveRig::set_reduced(false);
    cave->apply_motion_preference();
    QCOMPARE(cave->calm(), 1.0);
    QVERIFY(h->lively());
    for (BBgBats *b : cave->flocks())
        QVERIFY(b->active());
    for (Fireflies *f : cave->swarms(QStringLiteral("flies")))
        QCOMPARE(f->calm(), 1.0);
}

void TestCaveBackdrop::mode_change_after_start()
{
    make();
    QVERIFY(CaveRig::cast_ready(cave->hangout()));
    // The full cast, counted here so that the empty list after the change to login means that they
    // left.
    QCOMPARE(cave->hangout()->members().size(), 5);
    cave->set_mode(QStringLiteral("login"));
    QCOMPARE(cave->calm(), 0.6);
    QVERIFY(cave->node("Dim")->isVisible());
    TestLoop::step(0.1, FRAME);
    // The cast goes at the end of the frame; a host look set meanwhile is kept.
    QVERIFY(cave->hangout()->members().isEmpty());
    cave->set_mode(QStringLiteral("home"));
    QVERIFY(!cave->node("Dim")->isVisible());
    // Going back home brings a cast again without building a new backdrop.
    QVERIFY(CaveRig::cast_ready(cave->hangout()));
}

void TestCaveBackdrop::dive_and_emerge_ease()
{
    make();
    QSignalSpy dived(cave.data(), &BBackground::dive_finished), emerged(cave.data(), &BBackground::emerge_finished);
    cave->dive(0.6);
    QVERIFY(cave->hangout()->going());
    // One frame past half of the 0.6 s. Half the time cubed is 0.125, and the tolerance of 0.03
    // covers that extra frame.
    TestLoop::step(0.3 + FRAME, FRAME);
    // Cubic, easing in: an eighth of the way at half the time.
    QVERIFY2(qAbs(cave->dive_progress() - 0.125) < 0.03, qPrintable(QString::number(cave->dive_progress())));
    QVERIFY(cave->is_diving());
    // The world zooms toward the pivot and the near layers fade late.
    QVERIFY(cave->node("World")->scale() > cave->node("Far")->scale());
    // Takes the total past 0.6 s, so the tween has ended and the signal has come exactly once.
    TestLoop::step(0.4, FRAME);
    QCOMPARE(cave->dive_progress(), 1.0);
    QCOMPARE(dived.count(), 1);
    QCOMPARE(cave->node("Near")->opacity(), 0.0);
    cave->emerge(0.6);
    QVERIFY(!cave->hangout()->going());
    // The progress now runs from 1 down to 0, so with seven eighths done an eighth is left and the
    // same 0.125 is expected as on the way in.
    TestLoop::step(0.3 + FRAME, FRAME);
    // Cubic, easing out: seven eighths of the way back at half the time.
    QVERIFY2(qAbs(cave->dive_progress() - 0.125) < 0.03, qPrintable(QString::number(cave->dive_progress())));
    TestLoop::step(0.4, FRAME);
    QCOMPARE(cave->dive_progress(), 0.0);
    QCOMPARE(emerged.count(), 1);
    // Coming back must not report a second finished dive.
    QCOMPARE(dived.count(), 1);
    QVERIFY(!cave->is_diving());
}

void TestCaveBackdrop::emerge_waits_for_warm_up()
{
    make({}, false);
    QVERIFY(cave->is_warming());
    QSignalSpy warmed(cave.data(), &BBackground::warmed), emerged(cave.data(), &BBackground::emerge_finished);
    // Puts the view at the end of a dive without running one, the state from which a host emerges.
    cave->set_dive_progress(1.0);
    cave->emerge(0.25);
    // The emerge is only remembered while warming, so the progress has to stay at 1 after a frame.
    TestLoop::step(FRAME, FRAME);
    QCOMPARE(cave->dive_progress(), 1.0);
    QVERIFY(TestLoop::step_until([&] { return warmed.count() == 1; }, 1.0, FRAME));
    // The tween starts from the end of the warm-up and not from the call; otherwise part of the
    // 0.25 s would already be used up here.
    QCOMPARE(cave->dive_progress(), 1.0);
    QVERIFY(!cave->node("WarmCover")->isVisible());
    TestLoop::step(0.3, FRAME);
    QCOMPARE(cave->dive_progress(), 0.0);
    QCOMPARE(emerged.count(), 1);
}

void TestCaveBackdrop::later_dive_cancels_waiting_emerge()
{
    // Two ways to overrule the waiting emerge, each on a backdrop of its own: first a dive, then a
    // reset.
    for (const bool by_reset : {false, true}) {
        make({}, false);
        QSignalSpy emerged(cave.data(), &BBackground::emerge_finished), dived(cave.data(), &BBackground::dive_finished);
        cave->set_dive_progress(1.0);
        cave->emerge();
        if (by_reset)
            cave->reset_dive();
        else
            cave->dive(0.2);
        // Long enough for the warm-up to end and for a forgotten emerge to show itself.
        TestLoop::step(1.5, FRAME);
        QCOMPARE(emerged.count(), 0);
        // A reset leaves the view at 0 without any signal. The dive ends at 1 and reports once.
        QCOMPARE(cave->dive_progress(), by_reset ? 0.0 : 1.0);
        QCOMPARE(dived.count(), by_reset ? 0 : 1);
        // The first backdrop has to go before make() overwrites the pointer. The second is left
        // for cleanup(), which expects one.
        if (!by_reset)
            delete cave.data();
    }
}

void TestCaveBackdrop::reset_and_progress_write()
{
    make();
    QSignalSpy dived(cave.data(), &BBackground::dive_finished);
    cave->dive();
    TestLoop::step(0.2, FRAME);
    // Stops the dive on the spot: the progress jumps to 0, the hangout is no longer leaving, and
    // the finish is not reported later either.
    cave->reset_dive();
    QCOMPARE(cave->dive_progress(), 0.0);
    QVERIFY(!cave->hangout()->going());
    TestLoop::step(1.0, FRAME);
    QCOMPARE(dived.count(), 0);
    // A host's write wins over a running tween, clamped.
    cave->dive();
    TestLoop::step(0.1, FRAME);
    // Out of range on purpose: 7 is held to 1 and -3 to 0.
    cave->set_dive_progress(7.0);
    QCOMPARE(cave->dive_progress(), 1.0);
    cave->set_dive_progress(-3.0);
    QCOMPARE(cave->dive_progress(), 0.0);
    // Time goes on so that a tween still alive would move the progress away from the value
    // written.
    TestLoop::step(1.0, FRAME);
    QCOMPARE(cave->dive_progress(), 0.0);
    QCOMPARE(dived.count(), 0);
}

void TestCaveBackdrop::guest_greets_host_after_emerge()
{
    make();
    BHangout *h = cave->hangout();
    // The greeting needs a guest and a host, so the cast has to be there before the dive.
    QVERIFY(CaveRig::cast_ready(h));
    cave->dive(0.2);
    TestLoop::step(0.5, FRAME);
    cave->emerge(0.2);
    // Attached after emerge() but before the next step, and the tween can only finish on stepped
    // frames.
    QSignalSpy emerged(cave.data(), &BBackground::emerge_finished);
    QVERIFY(TestLoop::step_until([&] { return emerged.count() == 1; }, 1.0, FRAME));
    // One guest turned to the host and said a welcome.
    QVERIFY(h->countdown() >= 3.4);
    const QList<BHangoutBubble *> bubbles = h->bubbles();
    QCOMPARE(bubbles.size(), 1);
    // The one bubble belongs to a guest; the host answers only after the further 1.2 s below.
    QVERIFY(bubbles.first()->speaker != h->host()->a.data());
    TestLoop::step(1.2, FRAME);
    QVERIFY(h->host()->a->has_bubble()); // the host's heart
}

void TestCaveBackdrop::roll_throttle_and_peaks_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion") << true;
}

void TestCaveBackdrop::roll_throttle_and_peaks()
{
    QFETCH(bool, reduced);
    CaveRig::set_reduced(reduced);
    make();
    QSignalSpy rolled(cave.data(), &BBackground::rolled);
    // Rolls, follows the flare for 40 frames to find its peak, then steps 2 s more so that it can
    // die down. Each call therefore takes about 2.67 s of stepped time.
    auto peak_of = [&](bool big) {
        double peak = 0;
        cave->roll(big);
        for (int i = 0; i < 40; ++i) {
            TestLoop::step(FRAME, FRAME);
            peak = std::max(peak, cave->flare());
        }
        TestLoop::step(2.0, 0.05);
        return peak;
    };
    // Reduced motion takes the peak down to 0.6 of itself: 0.26 becomes 0.156 for a small roll,
    // 0.85 becomes 0.51 for a big one.
    QVERIFY(qAbs(peak_of(false) - 0.26 * (reduced ? 0.6 : 1.0)) < 1e-6);
    QCOMPARE(rolled.count(), 1);
    QCOMPARE(rolled.last().at(0).toBool(), false);
    // The first call used up 2.67 s, so this brings the next roll to 5 s after the first.
    TestLoop::step(5 - 2.67, 0.05);
    // A small roll within 10 s is dropped whole.
    QCOMPARE(peak_of(false), 0.0);
    QCOMPARE(rolled.count(), 1);
    TestLoop::step(1.0, 0.05);
    // About 8.7 s after the first small roll, so still within its 10 s. A big roll is not held
    // back by that.
    QVERIFY(qAbs(peak_of(true) - 0.85 * (reduced ? 0.6 : 1.0)) < 1e-6);
    QCOMPARE(rolled.count(), 2);
    QCOMPARE(rolled.last().at(0).toBool(), true);
    QCOMPARE(cave->flare(), 0.0);
}

void TestCaveBackdrop::big_roll_scatters_from_the_view_centre()
{
    make();
    // The view's centre in plate coordinates, the ones the flies are compared in.
    const QPointF centre = cave->plate_point(QPointF(cave->width() / 2, cave->height() / 2));
    for (Fireflies *f : cave->swarms(QStringLiteral("flies")) + cave->swarms(QStringLiteral("motes")))
        for (const Fireflies::Fly &fly : f->flies())
            QVERIFY(fly.kick == QPointF());
    cave->roll(true);
    for (Fireflies *f : cave->swarms(QStringLiteral("flies")) + cave->swarms(QStringLiteral("motes")))
        for (const Fireflies::Fly &fly : f->flies()) {
            // Pushed straight away from the centre, in the swarm's own frame.
            const QPointF away = fly.pos - centre;
            // A positive dot product means that the push points away from the centre. It is read
            // before any step, while the flies are still where the push met them.
            QVERIFY(fly.kick.x() * away.x() + fly.kick.y() * away.y() > 0);
        }
}

void TestCaveBackdrop::taps_data()
{
    QTest::addColumn<QPointF>("plate");
    QTest::addColumn<int>("tapped"); // -1 none, 0 ground, 1 pool
    QTest::newRow("pool") << QPointF(1460, 672) << 1;
    QTest::newRow("pool's far end") << QPointF(800, 672) << 1;
    QTest::newRow("ground") << QPointF(600, 1200) << 0;
    // The hangout takes this click, so the backdrop must not report it as a tap on the ground.
    QTest::newRow("the fire (the hangout's)") << QPointF(1280, 884) << -1;
}

void TestCaveBackdrop::taps()
{
    QFETCH(QPointF, plate);
    QFETCH(int, tapped);
    make();
    QSignalSpy spy(cave.data(), &BBackground::tapped);
    // The plate point is mapped to the view first, so the test does not depend on how the plate is
    // scaled into the window.
    press(view_of(plate));
    QCOMPARE(spy.count(), tapped < 0 ? 0 : 1);
    if (tapped < 0)
        return;
    QCOMPARE(spy.first().at(1).toBool(), tapped == 1);
    // The signal carries a source point, that is the plate point without the slide. Rounding the
    // click to a whole pixel moves it a little, hence the tolerance.
    QVERIFY((spy.first().at(0).toPointF() - cave->source_point(plate)).manhattanLength() < 2);
    if (tapped == 1) {
        // A tap on the pool starts the ring from time 0. A tap on the ground starts the local
        // flare instead and draws the flies for a while.
        QCOMPARE(cave->plate_layer()->params().tap_ring_t, 0.0f);
    } else {
        QCOMPARE(cave->plate_layer()->params().local_flare_t, 0.0f);
        for (Fireflies *f : cave->swarms(QStringLiteral("flies")))
            QVERIFY(f->attract_left() > 4.4);
    }
}

void TestCaveBackdrop::taps_refused_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<double>("progress");
    QTest::newRow("login") << QByteArray("mode: \"login\"") << 0.0;
    QTest::newRow("taps off") << QByteArray("taps_enabled: false") << 0.0;
    // Even a hundredth of a dive is enough to refuse taps.
    QTest::newRow("diving") << QByteArray() << 0.01;
}

void TestCaveBackdrop::taps_refused()
{
    QFETCH(QByteArray, settings);
    QFETCH(double, progress);
    make(settings);
    cave->set_dive_progress(progress);
    // Something under the cave that takes what the cave leaves.
    QQuickItem *under = w->make("import QtQuick\nMouseArea { anchors.fill: parent; property int n: 0; onPressed: n = n + 1 }", w->host);
    under->setZ(-1);
    QSignalSpy spy(cave.data(), &BBackground::tapped);
    press(view_of(QPointF(600, 1200)));
    press(view_of(QPointF(1460, 672)));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(under->property("n").toInt(), 2);
    delete under;
}

// The factor falls in a straight line from 1 at 1920 to 0 at 2340 and is held between 0 and 1.4.
// At 1752 it is (2340 - 1752) / 420 = 1.4, so a narrower view slides no further.
void TestCaveBackdrop::slide_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("factor");
    QTest::newRow("1920 wide") << 1920.0 << 1.0;
    QTest::newRow("2340 wide") << 2340.0 << 0.0;
    QTest::newRow("3000 wide") << 3000.0 << 0.0;
    QTest::newRow("1752 wide") << 1752.0 << 1.4;
    QTest::newRow("720 wide") << 720.0 << 1.4;
}

void TestCaveBackdrop::slide()
{
    QFETCH(double, width);
    QFETCH(double, factor);
    make("width: 100; height: 900; slide_at_1920: Qt.point(120, -80)");
    // The width is changed after the build, so the slide must follow a resize within a frame.
    cave->setWidth(width);
    TestLoop::step(FRAME, FRAME);
    QVERIFY(cave->slide());
    QVERIFY(qAbs(cave->slide()->x() - 120 * factor) < 1e-9);
    QVERIFY(qAbs(cave->slide()->y() + 80 * factor) < 1e-9);
    // Each half has its own slide: x moves the left one, y the right one. At a factor of 1.4 that
    // is 168 and -112.
    QCOMPARE(cave->node("World/Left")->x(), 120 * factor);
    QCOMPARE(cave->node("World/Right")->x(), -80 * factor);
    QCOMPARE(cave->plate_layer()->params().shift, QPointF(120 * factor, -80 * factor));
    // A source point is its plate point less its half's slide.
    QCOMPARE(cave->source_point(QPointF(1000, 5)), QPointF(1000 - 120 * factor, 5));
    // The plate's middle, 1280, already counts as the right half. With the factor 1.4 it gives
    // 1280 + 112 = 1392, while 1000 on the left gives 832.
    QCOMPARE(cave->source_point(QPointF(1280, 5)), QPointF(1280 + 80 * factor, 5));
}

void TestCaveBackdrop::tilt_override_and_ease_back()
{
    // Reduced motion and motion_enabled off together, to show that a tilt set by the host gets
    // past both.
    CaveRig::set_reduced(true);
    make("motion_enabled: false");
    cave->set_tilt(QPointF(3, -0.5));
    // At once, clamped, whatever motion says.
    QCOMPARE(cave->parallax(), QPointF(1, -0.5));
    const QPointF far_at = cave->node("Far")->position(), world_at = cave->node("World")->position();
    // A full tilt shifts World by -12 and Far by only 0.3 of that, -3.6, so the two drift apart by
    // -8.4.
    QVERIFY(qAbs((world_at - far_at).x() - (-12 + 12 * 0.3)) < 1e-6);
    cave->clear_tilt();
    TestLoop::step(3.0, FRAME);
    QVERIFY(cave->parallax().manhattanLength() < 1e-3);
}

void TestCaveBackdrop::gravity_readings_data()
{
    QTest::addColumn<QVector3D>("reading");
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("tilts"); // a turn of the phone shows
    QTest::newRow("still (no sensor)") << QVector3D(0, 0, 0) << false << false;
    QTest::newRow("no longer than 0.5") << QVector3D(0.3f, 0.3f, 0.1f) << false << false;
    QTest::newRow("in g") << QVector3D(0, 1, 0) << true << true;
    QTest::newRow("in m/s2") << QVector3D(0, 9.81f, 0) << true << true;
    QTest::newRow("not a number") << QVector3D(NAN, 9.81f, 0) << false << false;
    // Held to a strong shake, so it rests there and shows no tilt.
    QTest::newRow("absurd") << QVector3D(1e9f, -1e9f, 0) << true << false;
}

void TestCaveBackdrop::gravity_readings()
{
    QFETCH(QVector3D, reading);
    QFETCH(bool, live);
    QFETCH(bool, tilts);
    make();
    QVector3D g = reading;
    // The source reads g by reference, so changing g below changes the next reading. The variable
    // ends with this function; cleanup() deletes the backdrop before it steps again.
    cave->set_gravity_source([&g] { return g; });
    TestLoop::step(FRAME, FRAME);
    QCOMPARE(cave->sensor_live(), live);
    // A tilt of the phone from its rest shifts the layers; whatever arrives, the parallax
    // stays within one full tilt on each axis.
    g = reading + QVector3D(2, -1e9f, 0);
    for (int i = 0; i < 120; ++i) {
        TestLoop::step(FRAME, FRAME);
        // Checked on each frame and not only at the end, because a single bad reading could
        // otherwise pass through the parallax unseen.
        QVERIFY(std::isfinite(cave->parallax().x()) && std::isfinite(cave->parallax().y()));
        QVERIFY(qAbs(cave->parallax().x()) <= 1 && qAbs(cave->parallax().y()) <= 1);
    }
    if (tilts)
        QVERIFY(cave->parallax().x() > 0.2);
}

void TestCaveBackdrop::long_frame_keeps_everyone_inside()
{
    make();
    QVERIFY(CaveRig::cast_ready(cave->hangout()));
    auto *left = cave->findChild<BBgBats *>(QStringLiteral("BatsLeft"));
    // Bats in flight and a fresh roll make the long frames hit things that are moving fast.
    left->fly(true);
    cave->roll(true);
    // The app came back from the background: one frame of five seconds, then more.
    for (int i = 0; i < 4; ++i)
        FrameTicker::Instance()->tick(5.0);
    TestLoop::step(0.5, FRAME);
    for (Fireflies *f : cave->swarms(QStringLiteral("flies")) + cave->swarms(QStringLiteral("motes")))
        for (const Fireflies::Fly &fly : f->flies())
            QVERIFY(fly.home.adjusted(-600, -600, 600, 600).contains(fly.pos));
    auto *moth = qobject_cast<BBgMoth *>(cave->node("World/Right/Moth"));
    QVERIFY(moth->box().adjusted(-1, -1, 1, 1).contains(moth->offset()));
    for (const BHangout::Member &m : cave->hangout()->members())
        QVERIFY(QRectF(0, 0, 2560, 1440).contains(m.a->position()));
}

void TestCaveBackdrop::gusts_follow_calm()
{
    make("mode: \"login\"");
    const double first = cave->next_gust();
    // The first gust is due 20 to 34 s after the start, not stretched by the login calm.
    QVERIFY(first >= 20 && first <= 34);
    // Steps half a frame past the due time, so that the gust has come and the next one is already
    // planned.
    TestLoop::step(first - cave->clock() + 0.025, 0.05);
    const double gap = cave->next_gust() - cave->clock();
    // 24 to 45 s divided by the login calm.
    QVERIFY2(gap >= 40 - 0.1 && gap <= 75 + 0.1, qPrintable(QString::number(gap)));
    // One swarm was blown; a gust starts still and swells (the hidden near swarm stands still).
    TestLoop::step(1.0, 0.05);
    int blown = 0;
    for (Fireflies *f : cave->swarms(QStringLiteral("flies")))
        blown += f->gust_velocity() != QPointF() ? 1 : 0;
    // None is allowed as well, because the swarm chosen may be the hidden one.
    QVERIFY(blown <= 1);
}

QTEST_MAIN(TestCaveBackdrop)
#include "test_cave_backdrop.moc"
