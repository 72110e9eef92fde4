/*
 * Checks the dice_motion functions as plain arithmetic, with no window or event timing: a recorded
 * throw is turned into poses, a named side and a landing area are turned into points, and a
 * waiting die is shaken around an anchor. Expected values are written out as sums of their parts,
 * so a changed factor shows up as a wrong term. The data-driven tests pair a _data slot, which
 * fills the rows, with the slot of the same name, which runs once per row.
 */
#include "match/dice_throw/throw_motion.h"

#include <QtTest>

#include <cmath>

class TestThrowMotion : public QObject
{
    Q_OBJECT

private slots:
    void flight_pose_samples_the_recording()
    {
        // Three frames at 10 per second cover 0.2 s. At 0.05 s the pose lies halfway between the
        // first two: x 0 to 1 gives 0.5, y 0 to 2 gives 1.0, z 2 to 1 gives 1.5, and the quarter
        // turn is half done.
        DiceDieRecord die;
        const DiceQuat a{1, 0, 0, 0}, b = DiceQuat::axis_angle({0, 0, 1}, M_PI / 2);
        die.frames = {a.frame(0, 0, 2), b.frame(1, 2, 1), b.frame(1, 2, 0.5)};
        const DicePose start = dice_motion::flight_pose(die, 10, 0);
        QCOMPARE(start.z, 2.0);
        const DicePose mid = dice_motion::flight_pose(die, 10, 0.05);
        QCOMPARE(mid.x, 0.5);
        QCOMPARE(mid.y, 1.0);
        QCOMPARE(mid.z, 1.5);
        const DiceQuat half = DiceQuat::axis_angle({0, 0, 1}, M_PI / 4);
        QVERIFY(std::abs(mid.q.w - half.w) < 1e-12 && std::abs(mid.q.z - half.z) < 1e-12);
        // Times outside the recording hold its ends: 99 s gives the last frame's height and -1 s
        // the first's. A die with no frames still gets a pose, at height 0.5.
        const DicePose end = dice_motion::flight_pose(die, 10, 99);
        QCOMPARE(end.z, 0.5);
        QCOMPARE(dice_motion::flight_pose(die, 10, -1).z, 2.0);
        QCOMPARE(dice_motion::flight_pose(DiceDieRecord{}, 10, 0.3).z, 0.5);
    }

    void landing_and_sides_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("bottom") << "bottom" << QPointF(200, 600);
        QTest::newRow("top") << "top" << QPointF(200, 0);
        QTest::newRow("left") << "left" << QPointF(0, 300);
        QTest::newRow("top_right") << "top_right" << QPointF(400, 0);
        QTest::newRow("bottom_left") << "bottom_left" << QPointF(0, 600);
        // The vertical word counts at the start of the name, while left and right also count after
        // it, as in top_right. Here right sets x to 400 and y stays at the middle, 300.
        QTest::newRow("right_top: top only at the start") << "right_top" << QPointF(400, 300);
        QTest::newRow("nothing named") << "middle" << QPointF(200, 300);
    }

    void landing_and_sides()
    {
        QFETCH(QString, side);
        QFETCH(QPointF, point);
        QCOMPARE(dice_motion::side_point(side, QRectF(0, 0, 400, 600)), point);
    }

    void default_landing_and_side_below()
    {
        // With a die edge of 50 the area measures 4.8 by 3.4 edges, 240 by 170, centred on the
        // given point. The side point then lies three edges, 150, under its bottom edge: 300 + 85
        // + 150 = 535.
        const QRectF land = dice_motion::default_landing({200, 300}, 50);
        QCOMPARE(land, QRectF(200 - 120, 300 - 85, 240, 170));
        QCOMPARE(dice_motion::side_point_below(land, 50), QPointF(200, 300 + 85 + 150));
    }

    void rattle_anchor_data()
    {
        QTest::addColumn<QPointF>("side");
        QTest::addColumn<bool>("from_control");
        QTest::addColumn<QPointF>("anchor");
        const QRectF view(0, 0, 800, 1200);
        Q_UNUSED(view);
        // Side (400, 1000), landing centre (400, 400): dir (0, -1), die 50.
        QTest::newRow("point") << QPointF(400, 1000) << false << QPointF(400, 1000 - 65);
        // A 100 x 60 control centred at the side: just past its top edge.
        QTest::newRow("control") << QPointF(400, 1000) << true << QPointF(400, 1000 - 30 - 47.5);
        // Close to the landing: no farther than 0.6 of the way.
        QTest::newRow("near the landing") << QPointF(400, 480) << false << QPointF(400, 480 - 48);
        // Below the viewport: clamped inside it less 0.9 die edges.
        QTest::newRow("outside") << QPointF(400, 1400) << false << QPointF(400, 1200 - 45);
    }

    void rattle_anchor()
    {
        QFETCH(QPointF, side);
        QFETCH(bool, from_control);
        QFETCH(QPointF, anchor);
        const QPointF centre(400, 400);
        QPointF dir = centre - side;
        // The direction must have length 1, because the distances in the rows are measured along
        // it.
        dir /= std::hypot(dir.x(), dir.y());
        const std::optional<QRectF> control =
            from_control ? std::optional<QRectF>(QRectF(side.x() - 50, side.y() - 30, 100, 60)) : std::nullopt;
        const QPointF got = dice_motion::rattle_anchor(side, centre, dir, control, 50, QRectF(0, 0, 800, 1200));
        QVERIFY2(std::abs(got.x() - anchor.x()) < 1e-9 && std::abs(got.y() - anchor.y()) < 1e-9,
                 qPrintable(QString("%1,%2").arg(got.x()).arg(got.y())));
    }

    void rattle_pose()
    {
        dice_motion::RattleDie die;
        die.anchor = {100, 100};
        die.base = DiceQuat::axis_angle({1, 1, 0}, 0.7);
        die.phi = 0.4;
        const QPointF dir(0, -1);
        // With the last argument true the die rests exactly on its anchor, at height 0.5 and in
        // its base rotation, even though the time is 1.3 s.
        const dice_motion::RattlePose still = dice_motion::rattle_pose(die, dir, 72, 1.3, true);
        QCOMPARE(still.table, die.anchor);
        QCOMPARE(still.z, 0.5);
        QCOMPARE(still.q.w, die.base.w);
        // Samples three seconds of shaking. With 72 px edges the die strays at most 7.2 px across
        // the throw direction and 8.64 px along it, and does not sink below its resting height of
        // 0.5. The rotation must stay a unit quaternion, or the die would be drawn scaled or
        // skewed.
        for (double tau = 0; tau < 3; tau += 0.05) {
            const dice_motion::RattlePose p = dice_motion::rattle_pose(die, dir, 72, tau, false);
            QVERIFY(p.z >= 0.5 && p.z <= 1.05 + 1e-12);
            QVERIFY(std::abs(p.table.x() - 100) <= 0.1 * 72 + 1e-9);
            QVERIFY(std::abs(p.table.y() - 100) <= 0.12 * 72 + 1e-9);
            QVERIFY(std::abs(p.q.w * p.q.w + p.q.x * p.q.x + p.q.y * p.q.y + p.q.z * p.q.z - 1) < 1e-12);
        }
    }
};

QTEST_GUILESS_MAIN(TestThrowMotion)
#include "test_throw_motion.moc"
