#include "game/snakes_and_ladders/snl_board_layout.h"
#include "game/snakes_and_ladders/snl_kit_snake.h"
#include "support/test_loop.h"

#include <QTest>

// The snake's geometry and its frame step, without a window.
class TestSnlKitSnake : public QObject
{
    Q_OBJECT

    static bool inside_board(QPointF p, double margin)
    {
        return p.x() >= margin && p.y() >= margin && p.x() <= SnlKitSnake::GRID - margin
               && p.y() <= SnlKitSnake::GRID - margin;
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void same_board_same_curve_same_seed_same_phases()
    {
        SnlKitSnake a, b, c;
        a.setup(99, 41, 0, 101);
        b.setup(99, 41, 0, 101);
        c.setup(99, 41, 0, 138);
        QCOMPARE(a.c1(), b.c1());
        QCOMPARE(a.c2(), b.c2());
        QCOMPARE(a.sway_phase(), b.sway_phase());
        QCOMPARE(a.tongue_delay(), b.tongue_delay());
        QVERIFY(a.sway_phase() != c.sway_phase());
        QVERIFY(a.tongue_delay() >= 1.5 && a.tongue_delay() <= 6.0);
        QCOMPARE(a.head_cell(), 99);
        QCOMPARE(a.tail_cell(), 41);
    }

    void edge_snake_bends_inward_or_straight()
    {
        // Along the right edge (cells 90 and 11 share the right column).
        SnlKitSnake s;
        s.setup(90, 11, 1, 140);
        QCOMPARE(s.head_from(), SnlBoardLayout::CellAttachPoint(90, 11));
        for (int i = 0; i <= 40; ++i)
            QVERIFY2(inside_board(s.ride_point(i / 40.0), 19.0), qPrintable(QString::number(i)));
        QVERIFY(std::abs(s.bend()) <= s.curve);
    }

    void ride_point_spacing_and_ends()
    {
        SnlKitSnake s;
        QCOMPARE(s.length(), 0.0);
        s.setup(62, 18, 2, 175);
        QVERIFY(s.length() > 0);
        QCOMPARE(s.ride_point(0), s.head_from());
        QVERIFY((s.ride_point(1) - s.tail_to()).manhattanLength() < 1e-9);
        // Even fractions lie evenly along the body (chords of nearly equal length).
        const int n = 14;
        QList<double> chords;
        for (int k = 0; k < n; ++k) {
            const QPointF d = s.ride_point((k + 1.0) / n) - s.ride_point(double(k) / n);
            chords << std::hypot(d.x(), d.y());
        }
        const double expect = s.length() / n;
        for (double c : chords)
            QVERIFY2(std::abs(c - expect) < expect * 0.05, qPrintable(QString::number(c)));
    }

    void covers_near_body_and_head_only()
    {
        SnlKitSnake s;
        QVERIFY(!s.covers(QRectF(0, 0, 10000, 10000)));
        s.setup(47, 26, 0, 101);
        QVERIFY(s.covers(QRectF(s.head_from() - QPointF(1, 1), QSizeF(2, 2))));
        QVERIFY(s.covers(QRectF(s.ride_point(0.5), QSizeF(4, 4))));
        QVERIFY(!s.covers(QRectF(900, 900, 20, 20)));
    }

    void ridden_body_keeps_its_rest_curve()
    {
        // Two snakes on the same cells with other phases: once ridden, the same body.
        SnlKitSnake a, b;
        a.setup(89, 53, 3, 212);
        b.setup(89, 53, 3, 999);
        QVERIFY(a.sway_phase() != b.sway_phase());
        a.ride(0.3);
        b.ride(0.3);
        for (int i = 0; i < 60; ++i) {
            a.step(1.0 / 60);
            b.step(1.0 / 60);
        }
        QCOMPARE(a.sway_factor(), 0.0);
        QCOMPARE(a.body_points(), b.body_points());
        a.ride(-1);
        for (int i = 0; i < 60; ++i)
            a.step(1.0 / 60);
        QCOMPARE(a.sway_factor(), 1.0);
    }

    void idle_redraws_at_most_thirty_a_second()
    {
        SnlKitSnake s;
        s.setup(99, 41, 0, 101);
        // The first flick waits at least 1.5 s: one idle second at 120 frames.
        const int before = s.redraws();
        for (int i = 0; i < 120; ++i)
            s.step(1.0 / 120);
        const int n = s.redraws() - before;
        QVERIFY2(n <= 30 && n >= 29, qPrintable(QString::number(n)));
    }

    void strike_rises_and_falls()
    {
        SnlKitSnake s;
        s.setup(99, 41, 0, 101);
        s.strike();
        QCOMPARE(s.wake(), 1.0);
        s.step(0.12);
        QVERIFY(s.strike_amount() > 0.99);
        for (int i = 0; i < 30; ++i)
            s.step(1.0 / 60);
        QCOMPARE(s.strike_amount(), 0.0);
    }
};

QTEST_MAIN(TestSnlKitSnake)
#include "test_snl_kit_snake.moc"
