/*
 * Checks the planning side of a dice throw without a scene: a recording is chosen from a library,
 * mirrored, turned and fitted into a landing rectangle, then finished with labels, rest rectangles
 * and duration. Plans move through plan_throw_local, then finish, then to_global, and the tests
 * stop at each stage to inspect the result. Geometries built without an argument share the
 * recorded library, while others point at small JSON fixtures or an empty library that must
 * outlive them. Random choices come from a seeded generator inside the geometry, so equal seeds
 * and equal calls must give equal plans.
 */
#include "match/dice_throw/throw_geometry.h"

#include "support/log_capture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <thread>

namespace {

// A recording whose dice rest at the given points (library units) with the given tops.
QJsonObject recording(int dice, QList<QPointF> rest, QList<int> tops, double dur = 1.0)
{
    // A frame is seven numbers: x, y, height, then a quaternion with w first. The last frame lies
    // at height 0.5 with the identity rotation, which leaves body axis 4 (+z) up; that is why a
    // missing top defaults to 4. A missing rest point falls back to (0, 0).
    QJsonArray die;
    for (int i = 0; i < dice; ++i) {
        const QPointF r = rest.value(i);
        QJsonArray frames;
        frames.append(QJsonArray{0, 0, 2.0, 1, 0, 0, 0});
        frames.append(QJsonArray{r.x() / 2, r.y() / 2, 1.2, 0.7071, 0.7071, 0, 0});
        frames.append(QJsonArray{r.x(), r.y(), 0.5, 1, 0, 0, 0});
        die.append(QJsonObject{{"frames", frames}, {"top", tops.value(i, 4)}, {"impacts", QJsonArray{}}});
    }
    // The count is written separately from the die array, so a loader test can overwrite one and
    // make the two disagree.
    return {{"dice", dice}, {"travel", QJsonArray{0, 5}}, {"dur", dur}, {"die", die}};
}

// Goes through JSON text and the parser, so a fixture meets the loader's checks and a bad
// recording is dropped here too. Keep the result in a local that outlives the geometry given its
// address.
DiceThrowLibrary fixture(const QJsonArray &throws)
{
    const QJsonObject root{{"sim_fps", 60}, {"span", 2}, {"throws", throws}};
    return DiceThrowLibrary::parse(QJsonDocument(root).toJson(), "fixture");
}

// The turn and the fit error are compared without a tolerance, because equal seeds should repeat
// the same arithmetic. Values, landing, direction and duration are not compared.
bool same(const LocalThrowPlan &a, const LocalThrowPlan &b)
{
    return a.ti == b.ti && a.mirror == b.mirror && a.delta == b.delta && a.origin == b.origin &&
           a.fit_err == b.fit_err && a.rest_rects == b.rest_rects && a.swept == b.swept && a.labels == b.labels;
}

// Brings an angle difference into -pi..pi by whole turns, so headings on both sides of the seam
// compare as close. For example, 3*pi/2 minus -pi/2 is 2*pi, which becomes 0.
double wrap(double a)
{
    while (a > M_PI)
        a -= 2 * M_PI;
    while (a < -M_PI)
        a += 2 * M_PI;
    return a;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and takes rows for a test from the
// slot of the same name ending in _data. Moving a slot above the threaded test could load the
// library before the threads reach it.
class TestThrowGeometry : public QObject
{
    Q_OBJECT

private slots:
    // First, so that several threads meet the library's first load.
    void planners_on_several_threads()
    {
        constexpr int THREADS = 6, PLANS = 40;
        // Each run owns its geometry, and with it the generator and the bags, so the recorded
        // library is what the threads have in common.
        auto run = [](std::uint64_t seed) {
            DiceThrowGeometry g;
            g.seed_rng(seed);
            std::vector<LocalThrowPlan> out;
            for (int i = 0; i < PLANS; ++i) {
                // The values sweep the faces in opposite directions: i = 0 asks for {1, 6}, i = 1
                // for {2, 5}, and i = 6 starts again.
                LocalThrowPlan p = g.plan_throw_local({1 + i % 6, 6 - i % 6}, QRectF(100, 100, 400, 300),
                                                      QPointF(0.3, -1));
                g.finish(p, {i % 6, -1});
                out.push_back(p);
            }
            return out;
        };
        // Sized before any thread starts, so a thread assigns to its own element and the vector
        // does not reallocate under the others. The index is captured by value because the loop
        // goes on changing it.
        std::vector<std::vector<LocalThrowPlan>> threaded(THREADS);
        std::vector<std::thread> pool;
        for (int t = 0; t < THREADS; ++t)
            pool.emplace_back([&, t] { threaded[std::size_t(t)] = run(std::uint64_t(100 + t)); });
        for (std::thread &t : pool)
            t.join();
        // Without this check an empty library would pass, since empty plans compare equal. It must
        // stay below the joins: calling library() earlier would do the first load on this thread
        // alone.
        QVERIFY(!library().is_empty());
        for (int t = 0; t < THREADS; ++t) {
            const std::vector<LocalThrowPlan> alone = run(std::uint64_t(100 + t));
            QCOMPARE(threaded[std::size_t(t)].size(), alone.size());
            for (std::size_t i = 0; i < alone.size(); ++i)
                QVERIFY2(same(threaded[std::size_t(t)][i], alone[i]), "a threaded plan differs from the same seed alone");
        }
    }

    void rotations_in_order()
    {
        // Pins the order of the table, not just its contents. Signs run from -1 upwards and
        // combinations with determinant -1 are left out, so diag(-1, -1, -1) is missing and
        // diag(-1, -1, 1) comes first. Six permutations with four valid sign choices each give 24.
        const auto &r = dice_tables::rotations();
        QCOMPARE(int(r.size()), 24);
        QCOMPARE(r[0], DiceMat3::diag(-1, -1, 1));
        QCOMPARE(r[1], DiceMat3::diag(-1, 1, -1));
        QCOMPARE(r[2], DiceMat3::diag(1, -1, -1));
        QCOMPARE(r[3], DiceMat3::diag(1, 1, 1));
        // Permutation (0, 2, 1): columns -e0, -e2, -e1 come first.
        QCOMPARE(r[4], (DiceMat3{{DiceVec3{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}}));
        // Permutation (2, 1, 0) last, signs (+1, +1, -1).
        QCOMPARE(r[23], (DiceMat3{{DiceVec3{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}}));
        // Determinant 1 rules out reflections, and a transpose that is the inverse rules out
        // scaling. With all 24 distinct, the table holds the complete set of rotations of a cube.
        for (int i = 0; i < 24; ++i) {
            QCOMPARE(r[i].det(), 1.0);
            QCOMPARE(r[i] * r[i].transposed(), DiceMat3{});
            for (int j = 0; j < i; ++j)
                QVERIFY(!(r[i] == r[j]));
        }
        // Opposite label normals sum to seven.
        for (int v = 1; v <= 6; ++v) {
            // For unit normals a dot product of -1 means exactly opposite. For v = 2 the indices
            // are 1 and 4, the faces 2 and 5.
            const DiceVec3 a = dice_tables::LABEL_N[v - 1], b = dice_tables::LABEL_N[6 - v];
            QCOMPARE(a.dot(b), -1.0);
        }
    }

    void relabelling_every_value_top_and_keep_axis()
    {
        // Labelling needs the tables and the generator but no recording, so an empty library is
        // enough.
        DiceThrowGeometry g(&empty());
        g.seed_rng(7);
        for (int v = 1; v <= 6; ++v) {
            const DiceVec3 want = dice_tables::LABEL_N[v - 1];
            for (int top = 0; top < 6; ++top) {
                const DiceVec3 up = dice_tables::AXES[top];
                // Sending one axis to a given normal leaves four quarter turns about it, hence 24
                // / 6 = 4 candidates.
                const std::vector<DiceMat3> c = DiceThrowGeometry::label_candidates(top, v);
                QCOMPARE(int(c.size()), 4);
                for (int keep = -1; keep < 6; ++keep) {
                    // An axis can be kept only if some candidate leaves it in place. With top 4
                    // and value 6, +z must go to -z: keeping axis 4 is impossible, but a half turn
                    // about x keeps axis 0. A keep of -1 asks for nothing.
                    bool keepable = false;
                    if (keep >= 0)
                        for (const DiceMat3 &r : c)
                            keepable = keepable || r * dice_tables::AXES[keep] == dice_tables::AXES[keep];
                    // Repeated draws, because a pick that ignored the kept axis could still hit
                    // the right candidate by luck once.
                    for (int draw = 0; draw < 8; ++draw) {
                        const DiceMat3 l = g.pick_label(top, v, keep);
                        QVERIFY(l * up == want);
                        if (keepable)
                            QVERIFY(l * dice_tables::AXES[keep] == dice_tables::AXES[keep]);
                    }
                }
            }
        }
        // Value 1 has its label normal on +z and value 6 on -z, so with axis 4 up the first is
        // left pointing up and the second is turned over.
        for (const DiceMat3 &r : DiceThrowGeometry::label_candidates(4, 1))
            QVERIFY((r * DiceVec3{0, 0, 1} == DiceVec3{0, 0, 1}));
        for (const DiceMat3 &r : DiceThrowGeometry::label_candidates(4, 6))
            QVERIFY((r * DiceVec3{0, 0, 1} == DiceVec3{0, 0, -1}));
    }

    void finished_plan_shows_the_values()
    {
        // Out-of-range values are clamped; the top face shows each value, mirrored or not.
        DiceThrowGeometry g;
        g.seed_rng(11);
        for (int mirror : {0, 1}) {
            for (int i = 0; i < 30; ++i) {
                // The first value runs from -1 to 6 and the second from 0 to 8, so both ends of
                // the clamp are met: i = 0 gives {-1, 0}, shown as two ones, and i = 7 gives {6,
                // 8}, shown as two sixes.
                const QList<int> values{i % 8 - 1, (i * 5) % 9};
                LocalThrowPlan p = g.plan_throw_local(values, QRectF(0, 0, 500, 500), QPointF(1, -1), mirror);
                g.finish(p);
                const DiceThrowRecord &rec = library().throws[std::size_t(p.ti)];
                for (int d = 0; d < p.n; ++d) {
                    const DiceFrame &last = rec.die[std::size_t(d)].frames.back();
                    // Mirroring and turning happen in the plane of the table, so the body axis
                    // that ends up on top must still be the recorded one. Labels are chosen from
                    // that recorded top, and a mismatch would show the wrong face.
                    const int top = DiceThrowGeometry::top_axis(DiceThrowGeometry::screen_orientation(p, last));
                    QCOMPARE(top, rec.die[std::size_t(d)].top);
                    const int v = DiceThrowGeometry::clamp_value(values[d]);
                    QVERIFY(p.labels[std::size_t(d)] * dice_tables::AXES[top] == dice_tables::LABEL_N[v - 1]);
                }
            }
        }
        // A third value is dropped and the other two are clamped, 0 to 1 and 9 to 6. The plan is
        // not finished here, so the clamping has to happen while planning.
        LocalThrowPlan p = g.plan_throw_local({0, 9, 4}, QRectF(0, 0, 500, 500), QPointF(0, -1));
        QCOMPARE(p.n, 2);
        QCOMPARE(DiceThrowGeometry::to_global(p, {}, 0, false).values, (QList<int>{1, 6}));
    }

    void bag_never_repeats()
    {
        // The two-dice recording sits at index 2 to leave a gap in the one-die list, so a position
        // within the list cannot pass for a library index.
        const DiceThrowLibrary lib = fixture({recording(1, {{0, 5}}, {4}), recording(1, {{0, 5}}, {4}),
                                              recording(2, {{-1, 5}, {1, 5}}, {4, 4}),
                                              recording(1, {{0, 5}}, {4})});
        QCOMPARE(lib.indices(1), (std::vector<int>{0, 1, 3}));
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            DiceThrowGeometry g(&lib);
            g.seed_rng(seed);
            // Kept across rounds, so the seam between two bags is checked as well: the first draw
            // of a new bag must differ from the last of the old one. -1 matches no index.
            int prev = -1;
            for (int round = 0; round < 10; ++round) {
                QSet<int> seen;
                for (int k = 0; k < 3; ++k) {
                    const int ti = g.next_index(1);
                    QVERIFY(ti != prev);
                    seen.insert(ti);
                    prev = ti;
                }
                QCOMPARE(seen, (QSet<int>{0, 1, 3}));
            }
            QCOMPARE(g.next_index(2), 2);
            QCOMPARE(g.next_index(2), 2); // the only one of its count
        }
        // Reseeding starts fresh bags: the same sequence again.
        DiceThrowGeometry a(&lib), b(&lib);
        // b first draws on another seed, which leaves it a partly used bag. Reseeding has to
        // discard that state as well as reset the generator, or the twelve draws, four full bags,
        // would drift apart.
        a.seed_rng(5);
        b.seed_rng(9);
        b.next_index(1);
        b.seed_rng(5);
        for (int i = 0; i < 12; ++i)
            QCOMPARE(a.next_index(1), b.next_index(1));
    }

    void fits_a_large_landing()
    {
        DiceThrowGeometry g;
        g.seed_rng(3);
        const QRectF land(40, 60, 520, 380);
        for (int i = 0; i < 60; ++i) {
            LocalThrowPlan p = g.plan_throw_local(i % 2 ? QList<int>{3} : QList<int>{2, 5}, land, QPointF(-0.4, -1));
            // Zero means that the landing had room for the dice after mirroring and turning, so
            // the containment check below may be strict.
            QCOMPARE(p.fit_err, 0.0);
            g.finish(p);
            QCOMPARE(p.rest_rects.size(), p.n);
            for (const QRectF &r : p.rest_rects)
                QVERIFY2(land.contains(r), "a die rests outside the landing");
            for (const QRectF &r : p.rest_rects)
                QVERIFY(p.swept.contains(r.center()));
            QCOMPARE(p.dur, library().throws[std::size_t(p.ti)].dur);
        }
        // Speed divides the recorded duration, so 2.0 halves it.
        g.speed = 2.0;
        LocalThrowPlan p = g.plan_throw_local({1}, land, QPointF(0, -1));
        g.finish(p);
        QCOMPARE(p.dur, library().throws[std::size_t(p.ti)].dur / 2);
    }

    void narrow_landing_overflows_centred()
    {
        const DiceThrowLibrary lib = fixture({recording(1, {{0, 5}}, {4})});
        DiceThrowGeometry g(&lib);
        g.seed_rng(2);
        const QRectF land(100, 0, 50, 2000);
        const LocalThrowPlan p = g.plan_throw_local({4}, land, QPointF(0, -1), 0);
        // The box is 103.68 wide and the landing 50, so the error is the missing 53.68. Height is
        // ample, so the die is centred across at x = 125 but may rest anywhere that keeps 51.84
        // clear of the top and bottom.
        const double box = 2 * 0.72 * 72;
        QCOMPARE(p.fit_err, box - 50);
        const QPointF rest = g.table_pos(p, 0, 5);
        QCOMPARE(rest.x(), land.center().x());
        QVERIFY(rest.y() - 0.72 * 72 >= land.top() && rest.y() + 0.72 * 72 <= land.bottom());
        // Two dice side by side in a landing as tall as one die: both axes overflow.
        const DiceThrowLibrary two = fixture({recording(2, {{-1, 5}, {1, 5}}, {4, 4})});
        DiceThrowGeometry h(&two);
        const LocalThrowPlan q = h.plan_throw_local({1, 2}, QRectF(0, 0, 100, 100), QPointF(1, 0), 0);
        QVERIFY(q.fit_err > 0);
        // The recorded dice rest at x = -1 and x = 1, so the middle of the pair must land on the
        // middle of the landing. The turn varies from throw to throw, hence the loose check on the
        // error and the small tolerance for rounding.
        const QPointF mid = (h.table_pos(q, -1, 5) + h.table_pos(q, 1, 5)) / 2;
        QVERIFY(std::abs(mid.x() - 50) < 1e-9 && std::abs(mid.y() - 50) < 1e-9);
    }

    void mirror_forced_and_direction()
    {
        DiceThrowGeometry g;
        g.seed_rng(4);
        int mirrored = 0;
        for (int i = 0; i < 40; ++i) {
            // The landing is smaller than the 103.68 box of a single die, so a forced mirror must
            // hold even where the dice cannot fit. Leaving the argument out lets the generator
            // choose.
            QVERIFY(!g.plan_throw_local({1, 2}, QRectF(0, 0, 80, 80), QPointF(1, 0), 0).mirror);
            QVERIFY(g.plan_throw_local({1, 2}, QRectF(0, 0, 80, 80), QPointF(1, 0), 1).mirror);
            mirrored += g.plan_throw_local({1}, QRectF(0, 0, 400, 400), QPointF(1, 0)).mirror;
        }
        // Wide bounds: they ask that both choices turn up regularly in 40 throws, not that they
        // come out even.
        QVERIFY(mirrored > 5 && mirrored < 35);
        // A zero direction is thrown up the screen: the recording's travel turns to (0, -1).
        for (int i = 0; i < 20; ++i) {
            const LocalThrowPlan p = g.plan_throw_local({5}, QRectF(0, 0, 400, 400), QPointF(0, 0));
            QCOMPARE(p.dir, QPointF(0, -1));
            const DiceThrowRecord &rec = library().throws[std::size_t(p.ti)];
            // Library y points up and screen y points down, so the travel is flipped first, then
            // mirrored, and turned last; mirroring after the turn would reverse its sense. A
            // travel of (0, 5) becomes (0, -5), already up the screen, so its turn must itself
            // stay within 0.3 radians.
            QPointF t(rec.travel_x, -rec.travel_y);
            if (p.mirror)
                t.setX(-t.x());
            const double turned = std::atan2(t.y(), t.x()) + p.delta;
            QVERIFY(std::abs(wrap(turned - std::atan2(-1.0, 0.0))) <= 0.3 + 1e-9);
        }
    }

    void perspective_and_shadow()
    {
        QCOMPARE(DiceThrowGeometry::view_center_local({-1, -1}, QSizeF(800, 600), {}), QPointF(400, 300));
        // One negative coordinate discards the pair: the 50 is ignored, the window's centre (400,
        // 300) is taken, and the transform then moves it to (300, 300).
        QCOMPARE(DiceThrowGeometry::view_center_local({-1, 50}, QSizeF(800, 600), QTransform::fromTranslate(-100, 0)),
                 QPointF(300, 300));
        QCOMPARE(DiceThrowGeometry::view_center_local({10, 20}, QSizeF(800, 600), QTransform::fromScale(2, 2)),
                 QPointF(20, 40));
        // These values fit 12 / max(1, 12 - (z - 0.5)): no magnification at the resting height of
        // 0.5, 1.2 at 2.5, and a cap at 12 where the divisor would otherwise reach zero or turn
        // negative.
        QCOMPARE(DiceThrowGeometry::k(0.5), 1.0);
        QCOMPARE(DiceThrowGeometry::k(2.5), 12.0 / 10.0);
        QCOMPARE(DiceThrowGeometry::k(100), 12.0);
        DiceThrowGeometry g(&empty());
        g.center = QPointF(200, 200);
        QCOMPARE(g.screen_pos({300, 200}, 0.5), QPointF(300, 200));
        const QPointF up = g.screen_pos({300, 150}, 2.5);
        QVERIFY(up.x() > 300 && up.y() < 150); // away from the centre
        // The offset grows with height, from 3.6 pixels times (0.55, 0.8) at rest to 26.64 times
        // it one unit higher. Below the resting height it stays at the resting value.
        QCOMPARE(g.shadow_offset(0.5), QPointF(0.55, 0.8) * (72 * 0.05));
        QCOMPARE(g.shadow_offset(1.5), QPointF(0.55, 0.8) * (72 * 0.37));
        QCOMPARE(g.shadow_offset(0.0), g.shadow_offset(0.5));
    }

    void screen_orientation_and_top_axis()
    {
        LocalThrowPlan p;
        const DiceFrame flat{0, 0, 0.5, 1, 0, 0, 0};
        // Unmirrored, unturned: the library's y-up table becomes the screen's y-down.
        QCOMPARE(DiceThrowGeometry::screen_orientation(p, flat), DiceMat3::diag(1, -1, 1));
        // Mirroring flips x on top of the y flip.
        p.mirror = true;
        QCOMPARE(DiceThrowGeometry::screen_orientation(p, flat), DiceMat3::diag(-1, -1, 1));
        p.mirror = false;
        p.delta = M_PI / 2;
        const DiceMat3 s = DiceThrowGeometry::screen_orientation(p, flat);
        // After the quarter turn body x points down the screen and body y, already flipped, points
        // right. The tolerance is for cos(pi / 2), which is not exactly zero in floating point.
        // Turning about the vertical leaves the top axis alone.
        QVERIFY(std::abs(s.col[0].y - 1) < 1e-12 && std::abs(s.col[1].x - 1) < 1e-12);
        QCOMPARE(DiceThrowGeometry::top_axis(s), 4);
        // A quarter turn about x stands body +y up; a turn of -90 degrees stands -y up.
        const double h = std::sqrt(0.5);
        QCOMPARE(DiceThrowGeometry::top_axis(DiceThrowGeometry::screen_orientation({}, {0, 0, 0.5, h, h, 0, 0})), 2);
        QCOMPARE(DiceThrowGeometry::top_axis(DiceThrowGeometry::screen_orientation({}, {0, 0, 0.5, h, -h, 0, 0})), 3);
        // Exactly between +x and +z (a turn of 45 degrees about y with exact entries): the first wins.
        DiceMat3 tie{{DiceVec3{h, 0, h}, {0, 1, 0}, {-h, 0, h}}};
        // The matrix is written by columns, and the last entry of a column is how far that body
        // axis points up. Columns 0 and 2 both hold h, so axes 0 and 4 tie and the lower index is
        // taken.
        QCOMPARE(DiceThrowGeometry::top_axis(tie), 0);
    }

    void deterministic_from_a_seed()
    {
        DiceThrowGeometry a, b;
        a.seed_rng(42);
        b.seed_rng(42);
        // Many plans in a row, because a difference in the number of random draws made by one plan
        // would show up in the next.
        for (int i = 0; i < 25; ++i) {
            LocalThrowPlan p = a.plan_throw_local({i % 6 + 1, 3}, QRectF(0, 0, 300, 300), QPointF(0, -1));
            LocalThrowPlan q = b.plan_throw_local({i % 6 + 1, 3}, QRectF(0, 0, 300, 300), QPointF(0, -1));
            a.finish(p, {4, 2});
            b.finish(q, {4, 2});
            QVERIFY(same(p, q));
        }
        const QVariantMap v = [] {
            DiceThrowGeometry g;
            g.seed_rng(1);
            LocalThrowPlan p = g.plan_throw_local({2}, QRectF(0, 0, 300, 300), QPointF(0, -1));
            g.finish(p);
            return p.to_variant();
        }();
        for (const char *key : {"ti", "n", "values", "mirror", "delta", "origin", "fit_err", "land", "dir", "labels",
                                "rest_rects", "swept", "dur"})
            QVERIFY2(v.contains(key), key);
        // An empty plan must stay empty although a transform and an extra delay are applied to it.
        const ThrowPlan tp =
            DiceThrowGeometry::to_global(LocalThrowPlan{}, QTransform::fromTranslate(5, 5), 0.1, false);
        QVERIFY(tp.is_empty());
    }

    void global_plan()
    {
        DiceThrowGeometry g;
        g.seed_rng(8);
        LocalThrowPlan p = g.plan_throw_local({3, 4}, QRectF(0, 0, 300, 300), QPointF(0, -1));
        g.finish(p);
        // QTransform applies the later scale call to points first, so a local x becomes 2 * x +
        // 10, not 2 * (x + 10). The 0.12 is added to the duration as it stands.
        const ThrowPlan t = DiceThrowGeometry::to_global(p, QTransform::fromTranslate(10, 20).scale(2, 2), 0.12, true);
        QCOMPARE(t.rest_rects.size(), 2);
        QCOMPARE(t.rest_rects[0], QRectF(p.rest_rects[0].x() * 2 + 10, p.rest_rects[0].y() * 2 + 20,
                                         p.rest_rects[0].width() * 2, p.rest_rects[0].height() * 2));
        QCOMPARE(t.dur, p.dur + 0.12);
        QCOMPARE(t.values, (QList<int>{3, 4}));
        QVERIFY(t.reduced);
        QCOMPARE(t.to_variant().value("reduced").toBool(), true);
    }

    void loader_skips_bad_recordings_data()
    {
        QTest::addColumn<QJsonObject>("bad");
        QTest::addColumn<QString>("reason");
        // This recording also has too few dice for its count. The expected reason requires the
        // check on the count itself to come before the comparison with the die array.
        QJsonObject three = recording(1, {{0, 5}}, {4});
        three["dice"] = 3;
        QJsonObject count = recording(1, {{0, 5}}, {4});
        count["dice"] = 2;
        QJsonObject empty_frames = recording(1, {{0, 5}}, {4});
        {
            // QJsonArray and QJsonObject hand out copies, so a change deep inside has to be
            // written back level by level or the recording stays as it was.
            QJsonArray d = empty_frames["die"].toArray();
            QJsonObject o = d[0].toObject();
            o["frames"] = QJsonArray{};
            d[0] = o;
            empty_frames["die"] = d;
        }
        // Adds the bad frame after three good ones, so a loader that looked at just the first
        // frame would miss it.
        auto with_frame = [](const QJsonArray &frame) {
            QJsonObject r = recording(1, {{0, 5}}, {4});
            QJsonArray d = r["die"].toArray();
            QJsonObject o = d[0].toObject();
            QJsonArray f = o["frames"].toArray();
            f.append(frame);
            o["frames"] = f;
            d[0] = o;
            r["die"] = d;
            return r;
        };
        QTest::newRow("dice 3") << three << "dice is not 1 or 2";
        QTest::newRow("die count") << count << "its die count differs from dice";
        QTest::newRow("no frames") << empty_frames << "a die without frames";
        QTest::newRow("six numbers") << with_frame({0, 0, 0.5, 1, 0, 0}) << "a frame that is not seven numbers";
        // The reason matters here: reading the text as a number would give 0 and report a zero
        // quaternion instead of a wrong type.
        QTest::newRow("text") << with_frame({0, 0, 0.5, "1", 0, 0, 0}) << "a frame that is not seven numbers";
        QTest::newRow("zero quaternion") << with_frame({0, 0, 0.5, 0, 0, 0, 0}) << "a quaternion of length 0";
        QTest::newRow("top 6") << recording(1, {{0, 5}}, {6}) << "a top outside 0..5";
        QTest::newRow("top -1") << recording(1, {{0, 5}}, {-1}) << "a top outside 0..5";
    }

    void loader_skips_bad_recordings()
    {
        QFETCH(QJsonObject, bad);
        QFETCH(QString, reason);
        LogCapture log;
        // The bad recording stands between two good ones. Skipping it must close the gap, so the
        // two-dice recording ends up at index 1 rather than 2.
        const DiceThrowLibrary lib = fixture({recording(1, {{0, 5}}, {4}), bad, recording(2, {{-1, 5}, {1, 5}}, {0, 5})});
        QCOMPARE(int(lib.throws.size()), 2);
        QCOMPARE(lib.indices(1), std::vector<int>{0});
        QCOMPARE(lib.indices(2), std::vector<int>{1});
        const QVector<LogCapture::Line> lines = log.matching("dice_throw:");
        // One line per skipped recording: the good neighbours must not be reported.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].text.contains(reason), qPrintable(lines[0].text));
    }

    void unreadable_library_is_empty()
    {
        LogCapture log;
        QTemporaryDir dir;
        const QString missing = dir.filePath("none.json");
        QVERIFY(DiceThrowLibrary::load_file(missing).is_empty());
        QFile bad(dir.filePath("bad.json"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Valid JSON, but with an array at the root instead of an object. It must be reported in
        // the same way as a file that does not exist.
        bad.write("[1, 2, 3]");
        bad.close();
        QVERIFY(DiceThrowLibrary::load_file(bad.fileName()).is_empty());
        QCOMPARE(log.count("[E] dice_throw: cannot read " + missing), 1);
        QCOMPARE(log.count("[E] dice_throw: cannot read " + bad.fileName()), 1);
        DiceThrowGeometry g(&empty());
        LocalThrowPlan p = g.plan_throw_local({1, 2}, QRectF(0, 0, 300, 300), QPointF(0, -1));
        QVERIFY(p.is_empty());
        // Finishing an empty plan must do nothing, so a caller may run the whole chain without
        // checking in between.
        g.finish(p);
        QVERIFY(p.rest_rects.isEmpty());
        QVERIFY(p.to_variant().isEmpty());
        QVERIFY(DiceThrowGeometry::to_global(p, {}, 0, false).to_variant().isEmpty());
        // No two-dice recording: nothing to plan for two.
        const DiceThrowLibrary ones = fixture({recording(1, {{0, 5}}, {4})});
        DiceThrowGeometry h(&ones);
        // Having some recordings is not enough: the plan is empty when none matches the number of
        // dice, while one die still gets a plan from the same library.
        QVERIFY(h.plan_throw_local({1, 2}, QRectF(0, 0, 300, 300), {}).is_empty());
        QVERIFY(!h.plan_throw_local({1}, QRectF(0, 0, 300, 300), {}).is_empty());
    }

    void recorded_library_holds_both_counts()
    {
        const DiceThrowLibrary &lib = library();
        QVERIFY(lib.indices(1).size() >= 40);
        QVERIFY(lib.indices(2).size() >= 60);
        // The square root of 3 is the corner-to-corner length of a unit cube, the size of a die
        // that rests with its centre at 0.5.
        QVERIFY(lib.span >= std::sqrt(3.0));
        for (const DiceThrowRecord &rec : lib.throws) {
            QCOMPARE(int(rec.die.size()), rec.dice);
            QVERIFY(rec.dur > 0.3);
        }
    }

private:
    // A function-local static is built once and lives until the program ends, so a geometry can
    // hold its address.
    static const DiceThrowLibrary &empty()
    {
        static const DiceThrowLibrary lib;
        return lib;
    }
};

// Runs on a QCoreApplication, so the test needs no display; nothing here opens a window.
QTEST_GUILESS_MAIN(TestThrowGeometry)
#include "test_throw_geometry.moc"
