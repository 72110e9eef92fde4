/*
 * Checks how BgDicePlanner picks a recorded two-dice throw for a landing area, with small
 * synthetic recordings where exact attempt counts matter and the real library in the last two
 * tests. The usual path is fixture for the library, job_of and cand for the job, then pick, whose
 * gate, tries, depth and rejection counts are compared. The gate tells how the plan got through:
 * "swept" when its whole swept area is clear, "frames" when only the step-by-step test passes,
 * "wide" for a throw far off the axis, "none" for a last resort. The counts rest on one recording
 * giving six attempts per fan direction.
 */
#include "game/backgammon/bg_dice_planner.h"

#include "match/dice_throw/dice_throw.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QtTest>

#include <cmath>

namespace {

// A two-dice recording travelling `len` die edges up the library's y, the dice resting
// `gap` apart; the first `air` of the frames fly at height 2.5, the rest slide on the table.
QJsonObject recording(double len = 5.0, double gap = 1.6, double air = 0.5, int frames = 40)
{
    QJsonArray die;
    for (int i = 0; i < 2; ++i) {
        // The dice lie evenly about x = 0: the default gap of 1.6 puts them at -0.8 and 0.8.
        const double x = (i == 0 ? -0.5 : 0.5) * gap;
        QJsonArray fr;
        for (int k = 0; k < frames; ++k) {
            // Dividing by frames - 1 makes u reach exactly 1 on the last frame, so the dice rest
            // the full len from their start. With 40 frames and air 0.5, frames 0 to 19 fly (19/39
            // is 0.487) and frames 20 to 39 slide.
            const double u = double(k) / (frames - 1);
            const double z = u < air ? 2.5 : 0.5;
            fr.append(QJsonArray{x, len * u, z, 1, 0, 0, 0});
        }
        die.append(QJsonObject{{"frames", fr}, {"top", 4}, {"impacts", QJsonArray{}}});
    }
    return {{"dice", 2}, {"travel", QJsonArray{0, len}}, {"dur", 1.0}, {"die", die}};
}

// The throws pass through JSON text and the real parser, so these tests also depend on the field
// names and nesting that parse reads. An empty array gives a library without throws.
DiceThrowLibrary fixture(const QJsonArray &throws)
{
    const QJsonObject root{{"sim_fps", 60}, {"span", 2}, {"throws", throws}};
    return DiceThrowLibrary::parse(QJsonDocument(root).toJson(), "fixture");
}

BgFanEntry entry(double deg_off_up, bool wide = false)
{
    // Screen y grows downwards, so up is -90 degrees and a positive angle leans to the right:
    // entry(78) points along about (0.98, -0.21). The entry's offset stays 0 whatever the angle.
    const double a = -M_PI / 2 + deg_off_up * M_PI / 180;
    return {QPointF(std::cos(a), std::sin(a)), 0, wide};
}

// Landing sizes in the tests are chosen against the 72-pixel die set here. deadline_usec keeps its
// default, under which the counting tests get through all their attempts.
BgDiceJob job_of(std::vector<BgLandingCand> cands, std::vector<QRectF> rects = {}, std::uint64_t seed = 3)
{
    BgDiceJob j;
    j.die_px = 72;
    j.center = QPointF(640, 400);
    j.cands = std::make_shared<const std::vector<BgLandingCand>>(std::move(cands));
    j.rects = std::make_shared<const std::vector<QRectF>>(std::move(rects));
    j.axis = QPointF(0, -1);
    j.seed = seed;
    return j;
}

BgLandingCand cand(const QRectF &landing, QList<BgFanEntry> dirs, const QString &tag = QStringLiteral("1+4"))
{
    return {QStringLiteral("field"), tag, landing, dirs};
}

bool same_plan(const LocalThrowPlan &a, const LocalThrowPlan &b)
{
    // Covers the recording index, the mirroring and the placement, but not values, n or any
    // rectangles.
    return a.ti == b.ti && a.mirror == b.mirror && a.delta == b.delta && a.origin == b.origin && a.fit_err == b.fit_err;
}

} // namespace

class TestBgDicePlanner : public QObject
{
    Q_OBJECT

private slots:
    void fan_counts_and_wide_marks_data()
    {
        QTest::addColumn<QPointF>("line");
        QTest::addColumn<QPointF>("axis");
        QTest::addColumn<QList<double>>("wide");
        // The line (0.38, -1) already leans 0.364 radians off the axis, so offset 1.2 ends at
        // 1.564 and 1.5 at 1.864, while -1.5 only reaches -1.136. The wide marks therefore fall on
        // one side here, but on both 1.5 offsets for the bar, whose line is the axis itself.
        QTest::newRow("field, local") << QPointF(0.38, -1) << QPointF(0, -1) << QList<double>{1.2, 1.5};
        QTest::newRow("field, opponent") << QPointF(-0.38, 1) << QPointF(0, 1) << QList<double>{1.2, 1.5};
        QTest::newRow("bar, local") << QPointF(0, -1) << QPointF(0, -1) << QList<double>{1.5, -1.5};
        QTest::newRow("bar, opponent") << QPointF(0, 1) << QPointF(0, 1) << QList<double>{1.5, -1.5};
    }
    void fan_counts_and_wide_marks()
    {
        QFETCH(QPointF, line);
        QFETCH(QPointF, axis);
        QFETCH(QList<double>, wide);
        const QList<BgFanEntry> fan = BgDicePlanner::fan(line, axis);
        // The offsets run outwards in pairs, so directions close to the line come first. pick
        // tries a candidate's directions in list order, which makes this order part of its result.
        const QList<double> order{0, 0.3, -0.3, 0.6, -0.6, 0.9, -0.9, 1.2, -1.2, 1.5, -1.5};
        QCOMPARE(fan.size(), 11);
        QList<double> got_wide;
        for (int i = 0; i < fan.size(); ++i) {
            QCOMPARE(fan[i].offset, order[i]);
            QVERIFY(std::abs(std::hypot(fan[i].dir.x(), fan[i].dir.y()) - 1) < 1e-12);
            if (fan[i].wide)
                got_wide << fan[i].offset;
        }
        QCOMPARE(got_wide, wide);
        // The tight candidate in the zone tests gets exactly this height for the same die.
        QVERIFY(std::abs(BgDicePlanner::zone_min(72) - 107.68) < 1e-9);
    }

    void no_candidates_no_plan()
    {
        const DiceThrowLibrary lib = fixture({recording()});
        BgDiceJob j = job_of({});
        BgPlacementResult r = BgDicePlanner::pick(j, lib);
        QVERIFY(!r.has_plan);
        QCOMPARE(r.tries, 0);
        QVERIFY(!r.to_variant().contains("plan"));
        // A job may hold an empty list or no list at all; pick has to end without a plan in both
        // cases.
        j.cands.reset();
        QVERIFY(!BgDicePlanner::pick(j, lib).has_plan);
        // A library without two-dice throws gives nothing either.
        const DiceThrowLibrary ones = fixture({});
        QVERIFY(!BgDicePlanner::pick(job_of({cand(QRectF(0, 0, 400, 400), {entry(0)})}), ones).has_plan);
    }

    // Every attempt fails to fit: 54 first-pass and 12 second-pass attempts per field
    // candidate, then the 12-plan fallback on the first candidate.
    void attempts_per_candidate_and_fit_fallback_data()
    {
        QTest::addColumn<QPointF>("line");
        QTest::newRow("field") << QPointF(0.38, -1);
        QTest::newRow("bar") << QPointF(0, -1);
    }
    void attempts_per_candidate_and_fit_fallback()
    {
        QFETCH(QPointF, line);
        const DiceThrowLibrary lib = fixture({recording()});
        const QList<BgFanEntry> fan = BgDicePlanner::fan(line, QPointF(0, -1));
        int first = 0;
        // Entries marked wide wait for the second pass. Both lines leave 9 of the 11 directions
        // for the first, so at six attempts each the passes make 54 and 12.
        for (const BgFanEntry &e : fan)
            first += e.wide ? 0 : 1;
        QCOMPARE(first, 9);
        // Each landing is 60 pixels square, smaller than one 72-pixel die, so no direction or
        // recording can fit and every attempt is counted under fit.
        const BgDiceJob j = job_of({cand(QRectF(500, 300, 60, 60), fan), cand(QRectF(800, 300, 60, 60), fan, "2+4")});
        const BgPlacementResult r = BgDicePlanner::pick(j, lib);
        // The fallback adds to tries but not to the rejection counts: 132 rejections stand against
        // 144 tries.
        QCOMPARE(r.why.fit, 2 * (54 + 12));
        QCOMPARE(r.why.side + r.why.hit, 0);
        QCOMPARE(r.tries, 2 * 66 + 12);
        QVERIFY(r.has_plan);
        QCOMPARE(r.gate, QStringLiteral("none"));
        QCOMPARE(r.cand, 0);
        QCOMPARE(r.tag, QStringLiteral("1+4"));
        QVERIFY(r.plan.fit_err > 0);
        QCOMPARE(r.depth, r.plan.fit_err); // nothing overlapped, the throw was straight
        // Too small on both axes: centred on the landing.
        const QList<QRectF> rest = BgDicePlanner::rest_rects(lib, j, r.plan);
        const QPointF mid = (rest[0].center() + rest[1].center()) / 2;
        QVERIFY(std::abs(mid.x() - 530) < 1e-6 && std::abs(mid.y() - 330) < 1e-6);
    }

    void straight_pick_ends_the_search()
    {
        const DiceThrowLibrary lib = fixture({recording()});
        const QRectF land(400, 100, 400, 300);
        // The only obstacle starts at y 900, far below the landing, so the first attempt is
        // already clear. The second direction is there to show that it is never tried.
        const BgDiceJob j = job_of({cand(land, {entry(0), entry(10)})}, {QRectF(0, 900, 2000, 50)});
        const BgPlacementResult r = BgDicePlanner::pick(j, lib);
        QVERIFY(r.has_plan);
        QCOMPARE(r.tries, 1);
        QCOMPARE(r.gate, QStringLiteral("swept"));
        QCOMPARE(r.depth, 0.0);
        QCOMPARE(r.plan.fit_err, 0.0);
        // The job carries no rolled numbers, so the plan holds 1 and 1. The real values go to the
        // player separately, as {3, 5} does in planner_geometry_is_the_players.
        QCOMPARE(r.plan.values, (QList<int>{1, 1}));
        QCOMPARE(r.plan.n, 2);
        // The resting rectangles may pass the landing's edge by up to AA on each side, so the
        // landing is grown by that much before the test.
        for (const QRectF &rr : BgDicePlanner::rest_rects(lib, j, r.plan))
            QVERIFY(land.adjusted(-BgDicePlanner::AA, -BgDicePlanner::AA, BgDicePlanner::AA, BgDicePlanner::AA)
                        .contains(rr));
        QVERIFY(r.usec >= 0);
    }

    // A throw 60..90 degrees off the axis is held to the end of the first pass; a straighter
    // one found later wins at once; a second wide one is rejected.
    void wide_pick_rules()
    {
        const DiceThrowLibrary lib = fixture({recording()});
        const QRectF land(400, 300, 500, 500), tiny(100, 100, 40, 40);
        {
            // The entry is not marked wide, so it takes part in the first pass although the throw
            // ends up past 60 degrees. One of its six attempts is held and five count as side; the
            // tiny landing then adds six fit rejections, and 1 + 5 + 6 gives the 12 tries.
            const BgDiceJob j = job_of({cand(land, {entry(78)}), cand(tiny, {entry(0)}, "2+4")});
            const BgPlacementResult r = BgDicePlanner::pick(j, lib);
            QCOMPARE(r.gate, QStringLiteral("wide"));
            QCOMPARE(r.cand, 0);
            QCOMPARE(r.tries, 12); // the whole first pass
            QCOMPARE(r.why.side, 5);
            QCOMPARE(r.why.fit, 6);
            const double ang = BgDicePlanner::side_angle(lib, j, r.plan, QPointF(0, -1));
            QVERIFY(ang > 60 && ang <= 90);
        }
        {
            // The 78 degree direction uses up six tries, one of them held. The seventh is the
            // first along the straight direction, and it replaces the held plan.
            const BgDiceJob j = job_of({cand(land, {entry(78), entry(0)})});
            const BgPlacementResult r = BgDicePlanner::pick(j, lib);
            QCOMPARE(r.gate, QStringLiteral("swept"));
            QCOMPARE(r.tries, 7);
            QVERIFY(BgDicePlanner::side_angle(lib, j, r.plan, QPointF(0, -1)) <= 60);
        }
        {
            // Found in the second pass: returned at once, still marked wide.
            const BgDiceJob j = job_of({cand(land, {entry(78, true)})});
            // The only entry is marked wide, so the first pass has nothing to try and at most the
            // six attempts of the second are counted.
            const BgPlacementResult r = BgDicePlanner::pick(j, lib);
            QCOMPARE(r.gate, QStringLiteral("wide"));
            QVERIFY(r.tries <= 6);
        }
    }

    void resting_on_a_stack_is_a_hit()
    {
        const DiceThrowLibrary lib = fixture({recording(5, 1.6, 0.5)});
        const QRectF land(400, 100, 300, 300);
        // The stack reaches 20 pixels past the landing on all sides, so dice that fit the landing
        // must rest on it.
        const BgDiceJob j = job_of({cand(land, {entry(0)})}, {land.adjusted(-20, -20, 20, 20)});
        const BgPlacementResult r = BgDicePlanner::pick(j, lib);
        QCOMPARE(r.why.hit, 6 + 0);
        // These attempts fitted and failed only on the overlap, so the 12 extra fallback tries
        // seen with the 60-pixel landings are not added here.
        QCOMPARE(r.tries, 6);
        QCOMPARE(r.gate, QStringLiteral("none"));
        // Resting overlap weighs at least a thousandfold in depth. The test is an inequality
        // because other terms, such as fit_err, can add to it.
        QVERIFY(r.depth >= 1000 * BgDicePlanner::rest_depth(lib, j, r.plan, *j.rects));
        QVERIFY(BgDicePlanner::rest_depth(lib, j, r.plan, *j.rects) > 0);
    }

    // Airborne steps are not tested, so an obstacle under the high part of the flight lets
    // the frame test pass while the swept area meets it.
    void low_flight_only_and_the_frames_gate()
    {
        const DiceThrowLibrary lib = fixture({recording(6, 1.6, 0.5, 60)});
        const QRectF land(400, 100, 320, 200);
        // The probe has the same candidate and seed as the job further down but no obstacles. Its
        // plan shows where the dice will pass, so an obstacle can be laid on that path.
        BgDiceJob probe = job_of({cand(land, {entry(0)})});
        const BgPlacementResult free = BgDicePlanner::pick(probe, lib);
        QVERIFY(free.has_plan);
        // Where the dice fly high: the first frames, below the landing.
        const DiceThrowRecord &rec = lib.throws[0];
        // Of 60 frames with air 0.5, frames 0 to 29 fly. Frame 5 is therefore high, and frame 50,
        // used further down, slides.
        const DiceFrame &f = rec.die[0].frames[5];
        const QPointF high = BgDicePlanner::_screen(probe, BgDicePlanner::_table(probe, free.plan, f.x, f.y), f.z);
        // A box of 8 pixels round the projected centre stays well inside the drawn 72-pixel die,
        // so it is certain to lie under it.
        const QRectF over(high.x() - 4, high.y() - 4, 8, 8);
        QCOMPARE(BgDicePlanner::flight_depth(lib, probe, free.plan, {over}, false), 0.0);
        const BgDiceJob j = job_of({cand(land, {entry(0)})}, {over});
        const BgPlacementResult r = BgDicePlanner::pick(j, lib);
        QCOMPARE(r.tries, 1);
        QCOMPARE(r.gate, QStringLiteral("frames"));
        // Where they slide, the same obstacle is a hit.
        const DiceFrame &g = rec.die[0].frames[50];
        const QPointF low = BgDicePlanner::_screen(probe, BgDicePlanner::_table(probe, free.plan, g.x, g.y), g.z);
        QVERIFY(BgDicePlanner::flight_depth(lib, probe, free.plan, {QRectF(low.x() - 4, low.y() - 4, 8, 8)}, true) > 0);
    }

    void past_deadline_leaves_only_the_fallback()
    {
        const DiceThrowLibrary lib = fixture({recording()});
        BgDiceJob j = job_of({cand(QRectF(400, 100, 400, 300), BgDicePlanner::fan(QPointF(0.38, -1), QPointF(0, -1)))});
        // With the deadline already past, neither pass makes an attempt, and so no rejection is
        // counted, although straight_pick_ends_the_search fits this same landing on its first try.
        // The fallback ignores the deadline, so the caller still gets a plan.
        j.deadline_usec = BgDicePlanner::now_usec() - 1;
        const BgPlacementResult r = BgDicePlanner::pick(j, lib);
        QCOMPARE(r.tries, 12);
        QCOMPARE(r.why.fit + r.why.side + r.why.hit, 0);
        QCOMPARE(r.gate, QStringLiteral("none"));
        QVERIFY(r.has_plan);
    }

    void same_job_and_seed_same_plan()
    {
        const DiceThrowLibrary &lib = library();
        QVERIFY(!lib.indices(2).empty());
        const QList<BgFanEntry> fan = BgDicePlanner::fan(QPointF(0.38, -1), QPointF(0, -1));
        std::vector<QRectF> stacks;
        // The stacks end at y 200, 240 and 280 in turn. The first landing starts at y 260, so the
        // third and sixth reach 20 pixels into it and the search has real obstacles to deal with.
        for (int i = 0; i < 6; ++i)
            stacks.push_back(QRectF(660 + i * 90, 40, 80, 160 + 40 * (i % 3)));
        const BgDiceJob j = job_of({cand(QRectF(650, 260, 540, 300), fan), cand(QRectF(740, 240, 270, 340), fan, "1+3")},
                                   stacks, 77);
        const BgPlacementResult a = BgDicePlanner::pick(j, lib), b = BgDicePlanner::pick(j, lib);
        QVERIFY(a.has_plan);
        QVERIFY(same_plan(a.plan, b.plan));
        // Equal tries, gate and rejection text show that both runs took the same way through the
        // search, not just that they ended on the same plan.
        QCOMPARE(a.tries, b.tries);
        QCOMPARE(a.gate, b.gate);
        QCOMPARE(a.why.text(), b.why.text());
    }

    // What the planner predicts is where the player draws the dice: the same projection and
    // orientation; on a throw that never leaves the table the swept areas are equal.
    void planner_geometry_is_the_players()
    {
        const DiceThrowLibrary &lib = library();
        const QList<BgFanEntry> fan = BgDicePlanner::fan(QPointF(0.38, -1), QPointF(0, -1));
        BgDiceJob j = job_of({cand(QRectF(700, 300, 500, 360), fan)}, {}, 11);
        // The middle of the 1280 by 720 window used below, so that planner, geometry and player
        // share one centre.
        j.center = QPointF(640, 360);
        const BgPlacementResult r = BgDicePlanner::pick(j, lib);
        QVERIFY(r.has_plan);

        DiceThrowGeometry g(&lib);
        g.die_px = j.die_px;
        g.center = j.center;
        // finish fills in the plan it is given, so it works on a copy and r.plan stays as the
        // planner left it for the later comparisons.
        LocalThrowPlan finished = r.plan;
        g.finish(finished);
        const QList<QRectF> mine = BgDicePlanner::rest_rects(lib, j, r.plan);
        QCOMPARE(mine.size(), 2);
        const DiceThrowRecord &rec = lib.throws[std::size_t(r.plan.ti)];
        for (int i = 0; i < 2; ++i) {
            const QPointF d = mine[i].center() - finished.rest_rects[i].center();
            QVERIFY(std::hypot(d.x(), d.y()) < 1e-9);
            // The planner's rectangles may be larger than the player's by AA on each side; the
            // 1e-9 only absorbs rounding.
            const double aa = BgDicePlanner::AA + 1e-9;
            QVERIFY(finished.rest_rects[i].adjusted(-aa, -aa, aa, aa).contains(mine[i]));
            const DiceMat3 s = DiceThrowGeometry::screen_orientation(r.plan, rec.die[std::size_t(i)].frames.back());
            QCOMPARE(BgDicePlanner::_S(r.plan, rec.die[std::size_t(i)].frames.back()), s);
        }

        // The real player, thrown with the plan at rest, draws the dice on those centres.
        QQuickWindow win;
        win.resize(1280, 720);
        DiceThrowBase player(win.contentItem());
        player.setSize(QSizeF(1280, 720));
        player.setProperty("view_center", j.center);
        const ThrowPlan shown = player.throw_planned({3, 5}, r.plan, {}, true);
        QCOMPARE(shown.rest_rects.size(), 2);
        // A die's pos is compared directly with the centre of its resting rectangle, not with a
        // corner.
        const QPointF p0 = player.die0()->pos() - mine[0].center(), p1 = player.die1()->pos() - mine[1].center();
        QVERIFY(std::hypot(p0.x(), p0.y()) < 1e-6 && std::hypot(p1.x(), p1.y()) < 1e-6);

        // With air 0 the condition u < air never holds, so every frame stays at height 0.5.
        const DiceThrowLibrary flat = fixture({recording(5, 1.6, 0.0)});
        BgDiceJob fj = job_of({cand(QRectF(400, 100, 400, 300), {entry(0)})});
        const BgPlacementResult fr = BgDicePlanner::pick(fj, flat);
        DiceThrowGeometry fg(&flat);
        // Only the centre is set, so the equality below also relies on the geometry's default die
        // size agreeing with the job's 72.
        fg.center = fj.center;
        LocalThrowPlan ff = fr.plan;
        fg.finish(ff);
        QCOMPARE(BgDicePlanner::plan_swept(flat, fj, fr.plan), ff.swept);
    }
};

QTEST_MAIN(TestBgDicePlanner)
#include "test_bg_dice_planner.moc"
