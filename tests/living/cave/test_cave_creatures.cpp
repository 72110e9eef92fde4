/*
 * Drives the creatures and the campfire on artificial time and compares what they report with
 * exact numbers or ranges. Bats run through TestLoop::step, which takes the seconds to run and the
 * length of one frame, while the moth, swarms, fish and fire are mostly advanced by calling their
 * own step. The creatures share one bare stage, renewed for each test function and data row; the
 * startle test instead builds a whole cave in a window of its own. Fixed seeds make the random
 * draws repeatable in many tests, and the others check ranges that hold for whatever is drawn.
 */
#include "cave_rig.h"
#include "living/cave/b_bg_bats.h"
#include "living/cave/b_bg_moth.h"
#include "living/cave/camp.h"
#include "living/cave/fireflies.h"
#include "living/cave/fish.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin is registered only when its class is imported by name in the
// program, so these lines keep the QML modules available to the test executable.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)

// The cave's creatures and props against their numbers: the bats' schedule, paths and live
// band, the swarms' steering, the moth's states, the fish's arcs and the campfire.
using CaveRig::FRAME;

namespace {

const QString BATS = QStringLiteral("scenes/shared/b_background/creatures/bat_flap.png");
const QString DOT = QStringLiteral("scenes/shared/b_background/fx/glow_dot.png");

double length(QPointF v) { return std::hypot(v.x(), v.y()); }

} // namespace

// QtTest runs init and cleanup around every test function, and again around each row of a _data
// table, so a row never sees creatures from the row before.
class TestCaveCreatures : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    // Parent of the creatures under test, which therefore go when it is deleted. As a QPointer it
    // turns null if something else destroys the item first, and deleting null does nothing.
    QPointer<QQuickItem> stage;

    // A flock on the bare stage: its gap the left half of the window (no cards, no column).
    BBgBats *flock(QRectF band = QRectF(100, -400, 200, 1300))
    {
        // The three margins are set to 0 so that no board, card or edge narrows the gap, leaving
        // the band and the window to limit the flight. The single route starts and ends at the
        // same point above the window, and the seed repeats the same draws in every test.
        auto *b = new BBgBats(stage);
        b->set_sheet(BATS);
        b->set_band(band);
        b->setProperty("board_px", 0.0);
        b->setProperty("card_inner_x", 0.0);
        b->setProperty("edge_margin", 0.0);
        b->set_routes(QList<QList<QPointF>>{{{200, -60}, {180, 200}, {220, 420}, {200, -60}}});
        b->set_seed(3);
        return b;
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        w = std::make_unique<WindowFixture>(720, 1280);
    }
    void init()
    {
        stage = new QQuickItem(w->window->contentItem());
        stage->setSize(QSizeF(720, 1280));
    }
    void cleanup()
    {
        // QtTest calls cleanup after a failed check too, so a test may return early from QVERIFY
        // without deleting its creatures.
        delete stage.data();
        TestLoop::step(0.1, FRAME);
    }

    // bats
    void pick_side_data();
    void pick_side();
    void paths();
    void fold_data();
    void fold();
    void colony_schedule();
    void startle_data();
    void startle();
    void narrow_gap_gives_up();
    void flight_stays_in_band();
    // swarms
    void scatter_data();
    void scatter();
    void gust_data();
    void gust();
    void attraction();
    void motes_rise_and_refill();
    void calm_slows_the_clock();
    // moth
    void moth_states();
    void moth_flees_bats_but_not_at_rest();
    void moth_light_and_box();
    // fish and fire
    void fish_arcs_data();
    void fish_arcs();
    void fish_leaps_and_followers();
    void campfire();
};

// ---- bats

void TestCaveCreatures::pick_side_data()
{
    QTest::addColumn<QList<double>>("weights");
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("pick");
    // The rows read r as a share of the summed weights. With weights 1 and 1, r 0.3 gives 0.6,
    // inside the first weight; r 0.7 gives 1.4, in the second. With 1 and 3, the same 0.3 gives
    // 1.2 and already falls past the first. A sum of 0 has no share to take, so the first member
    // wins.
    QTest::newRow("even, low") << QList<double>{1, 1} << 0.3 << 0;
    QTest::newRow("even, high") << QList<double>{1, 1} << 0.7 << 1;
    QTest::newRow("weighted") << QList<double>{1, 3} << 0.3 << 1;
    QTest::newRow("a lone weight 0") << QList<double>{0} << 0.6 << 0;
    QTest::newRow("below 0 counts as 0") << QList<double>{-5, 2} << 0.4 << 1;
    QTest::newRow("all 0: the first") << QList<double>{0, 0} << 0.9 << 0;
}

void TestCaveCreatures::pick_side()
{
    QFETCH(QList<double>, weights);
    QFETCH(double, r);
    QFETCH(int, pick);
    QList<BBgBats *> members;
    for (double weight : weights) {
        members << flock();
        members.last()->set_weight(weight);
    }
    QCOMPARE(BBgBats::pick_side(members, r), members.at(pick));
}

void TestCaveCreatures::paths()
{
    const QList<QPointF> w{{0, 0}, {100, 100}, {0, 200}, {50, 300}};
    const QList<QPointF> p = BBgBats::catmull_rom(w);
    // Ten samples a segment and the last point; through every waypoint.
    QCOMPARE(p.size(), 31);
    // Four waypoints make three segments, hence 3 * 10 + 1 = 31 points, and waypoint i sits at
    // index i * 10. The small tolerance allows for rounding in the spline.
    for (int i = 0; i < w.size(); ++i)
        QVERIFY(length(p.at(i * 10) - w.at(i)) < 1e-9);
    // Offsetting a straight fall moves it sideways along the perpendicular (y, -x)...
    const QList<QPointF> down{{50, 0}, {50, 100}, {50, 200}};
    // The path falls along (0, 1), so its perpendicular is (1, 0) and a positive offset moves it
    // right: 50 + 12 = 62. With 70 it would reach 120, which is 20 past the edge at 100, and it
    // comes back mirrored to 80.
    for (const QPointF &q : BBgBats::offset_path(down, 12, 0, 100))
        QCOMPARE(q.x(), 62.0);
    // ...folded back inside the band.
    for (const QPointF &q : BBgBats::offset_path(down, 70, 0, 100))
        QCOMPARE(q.x(), 80.0);
    // Distance travelled at each point of the path. Sampling at 150 lands halfway along the second
    // segment; distances before the start or past the end are held at the end points and never
    // extrapolated.
    QList<double> lengths{0, 100, 200};
    QCOMPARE(BBgBats::sample(down, lengths, -5), QPointF(50, 0));
    QCOMPARE(BBgBats::sample(down, lengths, 150), QPointF(50, 150));
    QCOMPARE(BBgBats::sample(down, lengths, 999), QPointF(50, 200));
}

void TestCaveCreatures::fold_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("folded");
    QTest::newRow("inside") << 30.0 << 30.0;
    QTest::newRow("below") << 5.0 << 15.0;
    QTest::newRow("above") << 104.0 << 96.0;
    // One mirroring about 100 turns 500 into -300, which is still outside, so the result is held
    // at the lower edge, 10. Folding back and forth until it fits would give 60 instead, and this
    // row tells the two apart.
    QTest::newRow("far beyond") << 500.0 << 10.0;
}

void TestCaveCreatures::fold()
{
    QFETCH(double, x);
    QFETCH(double, folded);
    QCOMPARE(BBgBats::fold(x, 10, 100), folded);
}

void TestCaveCreatures::colony_schedule()
{
    BBgBats *left = flock(), *right = flock(QRectF(400, -400, 200, 1300));
    right->set_weight(0);
    TestLoop::step(FRAME, FRAME);
    QVERIFY(left->is_leader());
    QVERIFY(!right->is_leader());
    // Only the leader keeps the timetable for the colony; another flock answers -1 rather than a
    // wait.
    QCOMPARE(right->schedule_left(), -1.0);
    const double first = left->schedule_left();
    QVERIFY2(first >= 15 && first <= 45, qPrintable(QString::number(first)));
    double t = 0;
    // The limit of 50 s lies above the longest first wait, 45 s, so a schedule that never fires
    // fails the check below instead of hanging the test.
    while (!left->is_flying() && t < 50) {
        TestLoop::step(0.05, 0.05);
        t += 0.05;
    }
    // Weight 0: every regular flight falls on the left.
    QVERIFY(left->is_flying());
    QVERIFY(!right->is_flying());
    // The flight can begin only on a step of 0.05 s, so the measured time may miss the drawn one
    // by a step or two. The leader has drawn the following wait by now, and up to 0.1 s of it may
    // have passed.
    QVERIFY(qAbs(t - first) < 0.11);
    const double next = left->schedule_left();
    QVERIFY2(next >= 40 - 0.1 && next <= 90, qPrintable(QString::number(next)));
    QVERIFY(left->cooling());
    // Cooling lasts 25 s from take-off, and the next regular flight is at least 40 s away. At 25.1
    // s the flock must therefore be both ready and on the ground.
    TestLoop::step(25.1, 0.05);
    QVERIFY(!left->cooling());
    QVERIFY(!left->is_flying());
}

void TestCaveCreatures::startle_data()
{
    QTest::addColumn<bool>("big");
    QTest::addColumn<bool>("cooling");
    QTest::addColumn<bool>("startled");
    QTest::newRow("a big roll") << true << false << true;
    QTest::newRow("a small roll") << false << false << false;
    QTest::newRow("a big roll while one cools") << true << true << false;
}

void TestCaveCreatures::startle()
{
    QFETCH(bool, big);
    QFETCH(bool, cooling);
    QFETCH(bool, startled);
    WindowFixture land(1280, 720);
    BBackground *cave = CaveRig::make(land);
    QVERIFY(cave);
    auto *left = cave->findChild<BBgBats *>(QStringLiteral("BatsLeft"));
    auto *right = cave->findChild<BBgBats *>(QStringLiteral("BatsRight"));
    for (BBgBats *b : {left, right})
        b->setProperty("startle_chance", 1.0);
    QVERIFY(left->is_leader());
    if (cooling) {
        // A flight started by hand is over after 4 s, but its 25 s of cooling is not. One cooling
        // flock has to hold back the whole colony, so the left one must stay down as well.
        right->fly();
        TestLoop::step(4.0, FRAME);
        QVERIFY(right->cooling() && !right->is_flying());
    }
    const double before = left->schedule_left();
    cave->roll(big);
    TestLoop::step(0.6, FRAME);
    const bool flew = left->is_flying() || right->is_flying();
    QCOMPARE(flew, startled);
    if (!startled) {
        // A roll that startles nobody must leave the timetable alone: the wait has shrunk by the
        // 0.6 s just stepped and was not drawn again.
        QVERIFY(qAbs(left->schedule_left() - (before - 0.6)) < 0.05);
        delete cave;
        return;
    }
    BBgBats *side = left->is_flying() ? left : right;
    QCOMPARE(side->bats().size(), 3);
    // The window 0.85 times a regular one: the leader's duration is the whole window.
    const double window = side->bats().first().duration;
    // A regular window runs from 2.3 to 2.9 s, so a startled one lies between 1.955 and 2.465 s.
    // Either side may have been picked, which is why the flock is looked up first.
    QVERIFY2(window >= 2.3 * 0.85 - 1e-9 && window <= 2.9 * 0.85 + 1e-9, qPrintable(QString::number(window)));
    // The wait for the next regular flight starts again.
    QVERIFY(left->schedule_left() >= 40 - 1);
    delete cave;
}

void TestCaveCreatures::narrow_gap_gives_up()
{
    BBgBats *b = flock(QRectF(100, -400, 30, 1300));
    TestLoop::step(FRAME, FRAME);
    b->fly();
    QVERIFY(!b->is_flying());
    // A band 30 wide leaves too little room for a flight, yet the attempt still starts the
    // cooling. That keeps a flock without room from trying again at once. The steps of 24.9 and
    // 0.2 s bracket the 25 s limit from both sides.
    QVERIFY(b->cooling());
    TestLoop::step(24.9, 0.1);
    QVERIFY(b->cooling());
    TestLoop::step(0.2, 0.1);
    QVERIFY(!b->cooling());
    // Not active: no flight, no cooling.
    b->set_active(false);
    b->fly();
    QVERIFY(!b->is_flying() && !b->cooling());
}

void TestCaveCreatures::flight_stays_in_band()
{
    BBgBats *b = flock();
    TestLoop::step(FRAME, FRAME);
    b->fly();
    QVERIFY(b->is_flying());
    QVERIFY(b->bats().size() >= 2 && b->bats().size() <= 3);
    const QRectF live = b->live_band();
    // Bat points are centres, so half a bat's width of 17 is taken off both edges to check that
    // the whole sprite stays inside, not just its middle.
    const double half = 17.0 / 2;
    int seen = 0;
    while (b->is_flying()) {
        TestLoop::step(FRAME, FRAME);
        for (const QPointF &p : b->bat_points()) {
            QVERIFY(p.x() >= live.left() + half - 1e-6 && p.x() <= live.right() - half + 1e-6);
            ++seen;
        }
    }
    // Without this count the test would pass even if bat_points stayed empty and the inner loop
    // checked nothing.
    QVERIFY(seen > 100);
}

// ---- swarms

void TestCaveCreatures::scatter_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("factor"); // of the strength
    // The rows fit 900 / distance held between 0.3 and 1.6, then scaled by distance / 60 when
    // closer than 60. At 30 that is 1.6 * 0.5 = 0.8; at 562.5 the upper limit is just reached; at
    // 1000 it is 0.9; at 9000 the plain quotient 0.1 is raised to 0.3.
    QTest::newRow("close: a share by distance over 60") << 30.0 << 0.8;
    QTest::newRow("60") << 60.0 << 1.6;
    QTest::newRow("300") << 300.0 << 1.6;
    QTest::newRow("562.5") << 562.5 << 1.6;
    QTest::newRow("1000") << 1000.0 << 0.9;
    QTest::newRow("3000") << 3000.0 << 0.3;
    QTest::newRow("9000") << 9000.0 << 0.3;
}

void TestCaveCreatures::scatter()
{
    QFETCH(double, distance);
    QFETCH(double, factor);
    auto *f = new Fireflies(stage);
    f->set_per_home(1);
    // A home without size puts its one fly at exactly (100, 100), so the distance in the row is
    // the true one. The push comes from the left and must point along +x only.
    f->set_homes(QList<QRectF>{QRectF(100, 100, 0, 0)});
    f->make();
    f->scatter(QPointF(100 - distance, 100), 200);
    QVERIFY(qAbs(f->flies().first().kick.x() - 200 * factor) < 1e-6);
    QCOMPARE(f->flies().first().kick.y(), 0.0);
    // Bad input moves nothing.
    f->scatter(QPointF(NAN, 0), 200);
    f->attract(QPointF(0, INFINITY), 4);
    QVERIFY(qAbs(f->flies().first().kick.x() - 200 * factor) < 1e-6);
    QCOMPARE(f->attract_left(), 0.0);
}

void TestCaveCreatures::gust_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("after");
    QTest::addColumn<double>("strength");
    // Strength follows the time left, not the time passed. A 4.5 s gust is still at 0 with 4 s to
    // go and full with 2 s to go, so a gust of only 2 s begins at its peak.
    QTest::newRow("4.5 s gust at its start: still") << 4.5 << 0.0 << 0.0;
    QTest::newRow("4.5 s gust after 0.5 s: still") << 4.5 << 0.5 << 0.0;
    QTest::newRow("strongest with 2 s left") << 4.5 << 2.5 << 1.0;
    QTest::newRow("2 s gust starts at full strength") << 2.0 << 0.0 << 1.0;
    QTest::newRow("over") << 2.0 << 2.5 << 0.0;
}

void TestCaveCreatures::gust()
{
    QFETCH(double, seconds);
    QFETCH(double, after);
    QFETCH(double, strength);
    auto *f = new Fireflies(stage);
    f->set_homes(QList<QRectF>{QRectF(0, 0, 100, 100)});
    f->gust(QPointF(45, 0), seconds);
    // Sums of 0.05 drift slightly, so t may end just under the target. The margin of 1e-9 prevents
    // one extra step, which would read the gust at the wrong moment.
    for (double t = 0; t < after - 1e-9; t += 0.05)
        f->step(0.05);
    QVERIFY2(qAbs(f->gust_velocity().x() - 45 * strength) < 0.01, qPrintable(QString::number(f->gust_velocity().x())));
}

void TestCaveCreatures::attraction()
{
    auto *f = new Fireflies(stage);
    f->set_per_home(1);
    f->set_speed(QPointF(20, 20));
    f->set_homes(QList<QRectF>{QRectF(-50, -50, 100, 100), QRectF(2000, -50, 100, 100)});
    f->set_seed(5);
    // A twin with the same seed, homes and speed that is never attracted. Both draw the same
    // random numbers, so a difference in position can only come from the attraction.
    auto *ref = new Fireflies(stage);
    ref->set_per_home(1);
    ref->set_speed(QPointF(20, 20));
    ref->set_homes(QList<QRectF>{QRectF(-50, -50, 100, 100), QRectF(2000, -50, 100, 100)});
    ref->set_seed(5);
    f->attract(QPointF(300, 0), 4);
    for (int i = 0; i < 60; ++i) {
        f->step(FRAME);
        ref->step(FRAME);
    }
    // The near fly heads for the point; the far one (beyond 520 of its spot) is not reached.
    QVERIFY(f->flies()[0].pos.x() > ref->flies()[0].pos.x() + 1);
    // The first home is centred 300 from the point and the second 1750, far outside the reach of
    // 520. The second fly must match its twin to rounding, which also shows that attracting one
    // fly does not disturb the random draws of another.
    QVERIFY(length(f->flies()[1].pos - ref->flies()[1].pos) < 1e-9);
    // It fades over its last second and ends.
    for (int i = 0; i < 60 * 2 + 30; ++i)
        f->step(FRAME);
    // 60 and then 150 frames make 3.5 s of the 4, so half a second is left here. The next 60
    // frames run past the end, where the remainder must stop at 0 and not go negative.
    QVERIFY(f->attract_left() > 0 && f->attract_left() < 1);
    for (int i = 0; i < 60; ++i)
        f->step(FRAME);
    QCOMPARE(f->attract_left(), 0.0);
}

void TestCaveCreatures::motes_rise_and_refill()
{
    auto *f = new Fireflies(stage);
    // Slow flies and a strong rise: the home's pull does not hold them.
    f->set_drift(QPointF(0, -40));
    f->set_speed(QPointF(2, 4));
    f->set_per_home(6);
    const QRectF home(0, 0, 200, 200);
    f->set_homes(QList<QRectF>{home});
    f->make();
    int refills = 0;
    for (int i = 0; i < 600; ++i) {
        // Heights before the step, needed to recognise a refill. Y grows downward, so a fly that
        // was above the bottom edge and now sits exactly on it was put there: drift carries flies
        // up, and ordinary movement would hardly hit the edge exactly.
        QList<double> ys;
        for (const Fireflies::Fly &fly : f->flies())
            ys << fly.pos.y();
        f->step(0.05);
        for (int k = 0; k < f->flies().size(); ++k) {
            const Fireflies::Fly &fly = f->flies()[k];
            QVERIFY(home.adjusted(-41 - 10, -41 - 10, 41 + 10, 41 + 10).contains(fly.pos));
            refills += fly.pos.y() == home.bottom() && ys[k] < home.bottom();
        }
    }
    QVERIFY(refills > 0);
}

void TestCaveCreatures::calm_slows_the_clock()
{
    auto *f = new Fireflies(stage);
    f->set_homes(QList<QRectF>{QRectF(0, 0, 100, 100)});
    f->set_calm(0.675);
    for (int i = 0; i < 20; ++i)
        f->step(0.05);
    // 20 steps of 0.05 s are one second, which calm scales to 0.675 on the swarm's clock. The
    // limit on long frames applies before that scaling, so five seconds add MAX_STEP * 0.675.
    QVERIFY(qAbs(f->clock() - 0.675) < 1e-9);
    // A frame of five seconds counts as a short one.
    f->step(5.0);
    QVERIFY(qAbs(f->clock() - 0.675 - Fireflies::MAX_STEP * 0.675) < 1e-9);
}

// ---- moth

void TestCaveCreatures::moth_states()
{
    auto *m = new BBgMoth(stage);
    m->setPosition(QPointF(200, 300));
    m->setProperty("band", QRectF(0, 0, 300, 1280));
    m->setProperty("board_px", 0.0);
    m->setProperty("card_inner_x", 0.0);
    m->setProperty("edge_margin", 0.0);
    m->set_seed(4);
    // force sets the state, the time left in it and the offset. With no time left, the very next
    // step has to leave FLY. The full 4.0 s afterwards shows that the step entering APPROACH does
    // not also use up its time.
    m->force(BBgMoth::FLY, 0.0, QPointF(0, -20));
    m->step(FRAME);
    QCOMPARE(m->state(), BBgMoth::APPROACH);
    QVERIFY(qAbs(m->time_left() - 4.0) < 1e-9);
    QVERIFY(m->land_points().contains(m->landing()));
    // Close enough: it sits on the point exactly.
    m->force(BBgMoth::APPROACH, 2.0, m->land_points().first() + QPointF(0.5, 0));
    m->step(FRAME);
    QCOMPARE(m->state(), BBgMoth::REST);
    // The half unit of distance must be gone: resting snaps to the landing point, hence the exact
    // comparison and the zero velocity.
    QCOMPARE(m->offset(), m->land_points().first());
    QCOMPARE(m->velocity(), QPointF());
    QVERIFY(m->time_left() >= 2.5 - FRAME && m->time_left() <= 6.0);
    QCOMPARE(m->pose(), 1);
    // Too far when its time is out: it gives up and flies 2 to 5 s.
    m->force(BBgMoth::APPROACH, FRAME / 2, m->land_points().first() + QPointF(40, 0));
    m->step(FRAME);
    QCOMPARE(m->state(), BBgMoth::FLY);
    QVERIFY(m->time_left() >= 2 - FRAME && m->time_left() <= 5);
    // A startle while fleeing does not restart the flight.
    m->startle(m->moth_point() + QPointF(10, 0));
    QCOMPARE(m->state(), BBgMoth::FLEE);
    QVERIFY(m->velocity().x() < 0);
    const double left = m->time_left();
    m->startle(m->moth_point() - QPointF(10, 0));
    QCOMPARE(m->time_left(), left);
    QVERIFY(m->velocity().x() < 0);
}

void TestCaveCreatures::moth_flees_bats_but_not_at_rest()
{
    for (const bool resting : {false, true}) {
        auto *m = new BBgMoth(stage);
        m->setPosition(QPointF(200, 200));
        m->setProperty("band", QRectF(0, 0, 300, 1280));
        m->setProperty("board_px", 0.0);
        m->setProperty("card_inner_x", 0.0);
        m->setProperty("edge_margin", 0.0);
        // 60 s in the state outlasts the flight, so the moth cannot leave REST or FLY merely
        // because its time ran out. The bats' route runs straight down through the moth's place at
        // (200, 200).
        m->force(resting ? BBgMoth::REST : BBgMoth::FLY, 60, QPointF(0, 0));
        BBgBats *b = flock();
        b->set_routes(QList<QList<QPointF>>{{{200, -60}, {200, 200}, {200, 420}, {200, -60}}});
        TestLoop::step(FRAME, FRAME);
        b->fly();
        bool fled = false;
        while (b->is_flying()) {
            TestLoop::step(FRAME, FRAME);
            // Remembered across frames because the moth may have finished fleeing before the last
            // bat is gone.
            fled = fled || m->state() == BBgMoth::FLEE;
        }
        QCOMPARE(fled, !resting);
        delete m;
        delete b;
    }
}

void TestCaveCreatures::moth_light_and_box()
{
    auto *m = new BBgMoth(stage);
    m->setPosition(QPointF(300, 300));
    m->setProperty("band", QRectF(280, 280, 40, 40));
    m->setProperty("board_px", 0.0);
    m->setProperty("card_inner_x", 0.0);
    m->setProperty("edge_margin", 0.0);
    // Lit near the lamp, gone beyond 132 units of it.
    m->force(BBgMoth::FLY, 10, QPointF(12, 0));
    QVERIFY(m->drawn_colour().alphaF() > 0.6);
    m->force(BBgMoth::FLY, 10, QPointF(133, 0));
    QVERIFY(m->drawn_colour().alphaF() <= 0.01);
    // Held in its box, however it is kicked.
    m->force(BBgMoth::FLY, 10, QPointF(0, 0));
    for (int i = 0; i < 600; ++i) {
        m->step(FRAME);
        QVERIFY(m->box().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(m->offset()));
    }
    // Shows that the walls were really reached; a moth that never touched them would pass the loop
    // above without testing the limit.
    QVERIFY(m->pinned_frames() > 0);
    QCOMPARE(m->frames_total(), 600);
}

// ---- fish and fire

void TestCaveCreatures::fish_arcs_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<double>("rise");
    // Both rows lie on rise = 40 + 0.62 * distance: 40 + 62 = 102 and 40 + 124 = 164. The
    // direction of the leap does not change the height.
    QTest::newRow("100 apart") << QPointF(0, 500) << QPointF(100, 500) << 102.0;
    QTest::newRow("200 apart, leftward") << QPointF(300, 500) << QPointF(100, 500) << 164.0;
}

void TestCaveCreatures::fish_arcs()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(double, rise);
    auto *f = new Fish(stage);
    const Fish::Leap leap{a, b, 0, 0};
    QCOMPARE(Fish::arc_height(a, b), rise);
    const Fish::Pose mid = f->pose(leap, 0.5);
    QVERIFY(qAbs(mid.at.y() - (a.y() - rise)) < 1e-9);
    QCOMPARE(mid.opacity, 1.0);
    // Mirrored when leaping left; level at the top of the arc.
    QCOMPARE(mid.sx < 0, b.x() < a.x());
    // A mirrored fish may be level at a rotation of half a turn, so the remainder by pi accepts 0
    // and pi alike.
    QVERIFY(qAbs(std::remainder(mid.rot, M_PI)) < 1e-9);
    QCOMPARE(f->pose(leap, 0.0).opacity, 0.0);
}

void TestCaveCreatures::fish_leaps_and_followers()
{
    auto *f = new Fish(stage);
    f->set_seed(11);
    for (int i = 0; i < 200; ++i)
        f->step(0.1);
    // 20 s pass without setup, so there is no pair of points to leap between and the clock must
    // start nothing.
    QCOMPARE(f->leaps_started(), 0);
    // Called directly it still leaps, with a splash where it goes in and where it comes out.
    f->jump(QPointF(0, 0), QPointF(100, 0));
    QCOMPARE(f->rings().size(), 2);
    QCOMPARE(f->drops().size(), 8);
    for (int i = 0; i < 9; ++i)
        f->step(0.1);
    QVERIFY(f->leaps().isEmpty());
    QVERIFY(f->rings().size() >= 2);
    // About three leaps in ten come with a second fish.
    f->setup(QList<std::pair<QPointF, QPointF>>{{QPointF(0, 0), QPointF(120, 0)}}, DOT, QStringLiteral("scenes/match/living/ring.png"));
    const int before = f->leaps_started();
    for (int i = 0; i < 70000; ++i)
        f->step(0.1);
    // leaps_started counts followers as well, so they are taken off to leave the leaps that could
    // have brought one. The 70000 steps are 7000 s, enough leaps for the share to settle within
    // 0.05 of 0.3.
    const int leaps = f->leaps_started() - before - f->followers();
    QVERIFY(leaps > 600);
    const double share = double(f->followers()) / leaps;
    QVERIFY2(qAbs(share - 0.3) < 0.05, qPrintable(QString::number(share)));
}

void TestCaveCreatures::campfire()
{
    auto *add = new SnlFxMaterial(stage);
    add->set_blend(SnlFxMaterial::Additive);
    auto *c = new Camp(stage);
    c->set_seed(2);
    c->setup(DOT, add, 100);
    QCOMPARE(c->cell(), 100.0);
    QCOMPARE(c->flame_power(), 1.0);
    int sparks = c->sparks_flown();
    for (int i = 0; i < 60 * 60; ++i)
        c->step(FRAME);
    const int calm = c->sparks_flown() - sparks;
    // One spark every 0.25 to 0.8 s: about 114 a minute.
    QVERIFY2(calm > 90 && calm < 140, qPrintable(QString::number(calm)));
    // The light's size wavers with the flicker. Dividing that factor out leaves the steady size,
    // so the calm and lively readings can be compared although they are taken at different
    // moments.
    const QSizeF calm_light = c->light()->size() / (0.94 + 0.06 * c->flicker());
    c->set_lively(1.0);
    for (int i = 0; i < 60; ++i)
        c->step(FRAME);
    // Liveliness is eased in and not switched: it is nearly there after one second. Another second
    // passes before counting, so the minute measured below is not thinned by the rise.
    QVERIFY(c->current() >= 0.95);
    for (int i = 0; i < 60; ++i)
        c->step(FRAME);
    sparks = c->sparks_flown();
    for (int i = 0; i < 60 * 60; ++i)
        c->step(FRAME);
    const int lively = c->sparks_flown() - sparks;
    // A full blaze throws about four times as many sparks. The bounds are wide because both counts
    // come from random gaps.
    QVERIFY2(lively > 3.3 * calm && lively < 4.7 * calm, qPrintable(QString::number(lively)));
    const QSizeF lively_light = c->light()->size() / (0.94 + 0.06 * c->flicker());
    QVERIFY(qAbs(lively_light.width() / calm_light.width() - 1.22) < 0.005);
    QVERIFY(qAbs(c->flame_power() - 1.55) < 0.005);
    sparks = c->sparks_flown();
    c->burst();
    QCOMPARE(c->sparks_flown(), sparks + 14);
    // Every spark and puff goes at the end of its life.
    c->set_lively(0);
    for (int i = 0; i < 60 * 3; ++i)
        c->step(FRAME);
    for (const Camp::Mote &m : c->motes())
        QVERIFY(m.age < m.life);
    // Three seconds after the burst its 14 sparks must have left the list too, or the motes would
    // pile up as the fire burns.
    QVERIFY(c->motes().size() < 20);
}

// QTEST_MAIN supplies main with a Qt application. The .moc include must stay because the Q_OBJECT
// class is declared in a .cpp, and its meta-object code has to be compiled in the same unit.
QTEST_MAIN(TestCaveCreatures)
#include "test_cave_creatures.moc"
