#include "game/snakes_and_ladders/snl_board_layout.h"
#include "game/snakes_and_ladders/snl_kit_snake.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_Game_SnakesPlugin)

// The snake's geometry, its frame step and the frame it draws from its pictures.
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

    // A picture that cannot be read leaves out what it draws; without the skin or the head
    // the snake draws nothing at all.
    void missing_picture_draws_nothing_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QList<int>>("drawn"); // body shadow, head shadow, body, head
        QTest::newRow("all there") << QString() << QList<int>{1, 1, 1, 1};
        QTest::newRow("no skin") << "skins" << QList<int>{0, 0, 0, 0};
        QTest::newRow("no head") << "heads" << QList<int>{0, 0, 0, 0};
        QTest::newRow("no body shadow") << "shadow_tex" << QList<int>{0, 1, 1, 1};
        QTest::newRow("no head shadow") << "dot_tex" << QList<int>{1, 0, 1, 1};
    }
    void missing_picture_draws_nothing()
    {
        QFETCH(QString, which);
        QFETCH(QList<int>, drawn);
        WindowFixture w(480, 480);
        auto *s = qobject_cast<SnlKitSnake *>(w.make("import Torva.Game.Snakes\nSnlKitSnake { width: 480; height: 480 }",
                                                     w.window->contentItem()));
        QVERIFY(s);
        const QUrl gone = QUrl::fromLocalFile(QStringLiteral("/nonexistent/picture.png"));
        if (which == "skins" || which == "heads")
            s->setProperty(qPrintable(which), QVariant::fromValue(QList<QUrl>{gone}));
        else if (!which.isEmpty())
            s->setProperty(qPrintable(which), gone);
        s->setup(99, 41, 0, 101);
        w.settle();
        const int batches[] = {SnlKitSnake::BODY_SHADOW, SnlKitSnake::HEAD_SHADOW, SnlKitSnake::BODY, SnlKitSnake::HEAD};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(s->drawn_triangles(batches[i]) > 0, bool(drawn[i]));
        if (drawn[2])
            QCOMPARE(s->drawn_triangles(SnlKitSnake::BODY), SnlKitSnake::N * 2);
    }

    void looks_pick_pictures_by_index()
    {
        SnlKitSnake s;
        QCOMPARE(s.skins.size(), SnlKitSnake::LOOKS);
        s.setup(99, 41, 7, 101);
        QCOMPARE(s.skin(), s.skins[7 % SnlKitSnake::LOOKS]);
        QCOMPARE(s.head(), s.heads[7 % SnlKitSnake::LOOKS]);
        s.setup(99, 41, -1, 101); // a negative look wraps to the last
        QCOMPARE(s.skin(), s.skins.last());
        for (const QUrl &u : s.skins + s.heads + QList<QUrl>{s.shadow_tex, s.dot_tex})
            QVERIFY2(SnlGpu::has_picture(u), qPrintable(u.toString()));
        // Pictures of our own take the place of the packaged ones.
        QTemporaryDir dir;
        QImage img(8, 8, QImage::Format_ARGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(dir.filePath("mine.png")));
        s.setProperty("skins", QVariant::fromValue(QList<QUrl>{QUrl::fromLocalFile(dir.filePath("mine.png"))}));
        QCOMPARE(s.skin(), QUrl::fromLocalFile(dir.filePath("mine.png")));
        SnlKitSnake empty;
        empty.skins.clear();
        empty.setup(99, 41, 2, 101);
        QVERIFY(empty.skin().isEmpty());
    }

    void skin_tiles_along_the_body_and_the_head_sits_on_the_neck()
    {
        SnlKitSnake s;
        s.setup(99, 41, 0, 101);
        s.step(1.0 / 60);
        const auto b = s.batches({320, 240});
        const auto &body = b[SnlKitSnake::BODY];
        QCOMPARE(body.size(), 2 * (SnlKitSnake::N + 1));
        QCOMPARE(SnlKitSnake::strip_indices().size(), SnlKitSnake::N * 6);
        // u grows along the body, faster toward the thin tail (the skin repeats every
        // two body widths); v is 0 on one side, 1 on the other.
        auto seg = [&](int i) {
            const QPointF a(body[2 * i].x, body[2 * i].y), c(body[2 * i + 2].x, body[2 * i + 2].y);
            return (body[2 * i + 2].u - body[2 * i].u) / std::hypot(c.x() - a.x(), c.y() - a.y());
        };
        QCOMPARE(body[0].u, 0.0f);
        for (int i = 0; i < SnlKitSnake::N; ++i)
            QVERIFY(body[2 * i + 2].u > body[2 * i].u);
        QVERIFY(seg(SnlKitSnake::N - 1) > 2 * seg(0));
        QVERIFY(std::abs(seg(0) - 1 / (4 * 15.0)) < 0.004);
        QCOMPARE(body[0].v, 0.0f);
        QCOMPARE(body[1].v, 1.0f);
        // The shadow strip is not tiled, and lies offset under the body.
        for (const SnlGpu::Vertex &v : b[SnlKitSnake::BODY_SHADOW])
            QCOMPARE(v.u, 0.0f);
        // The head picture's neck pixel sits on the body's first point, its snout tip
        // (304, 120) 26.25 units ahead along the head.
        const auto &h = b[SnlKitSnake::HEAD];
        QCOMPARE(h.size(), 6);
        const QPointF o(h[0].x, h[0].y), ex = (QPointF(h[1].x, h[1].y) - o) / 320, ey = (QPointF(h[2].x, h[2].y) - o) / 240;
        const QPointF neck = o + ex * 192 + ey * 120, snout = o + ex * 304 + ey * 120;
        QVERIFY(std::hypot(neck.x() - s.head_from().x(), neck.y() - s.head_from().y()) < 1e-3);
        QVERIFY(std::abs(std::hypot(snout.x() - neck.x(), snout.y() - neck.y()) - 112 * 15.0 / 64) < 1e-3);
        // A strike pushes the head forward and grows it a little.
        s.strike();
        s.step(0.12);
        const auto hs = s.batches({320, 240})[SnlKitSnake::HEAD];
        const QPointF o2(hs[0].x, hs[0].y), ex2 = (QPointF(hs[1].x, hs[1].y) - o2) / 320;
        QVERIFY(std::hypot(ex2.x(), ex2.y()) > 1.05 * std::hypot(ex.x(), ex.y()));
    }

    void tongue_drawn_only_while_it_flicks()
    {
        SnlKitSnake s;
        s.setup(99, 41, 0, 101);
        QVERIFY(s.batches({320, 240})[SnlKitSnake::TONGUE].isEmpty());
        s.strike(); // a flick starts at once
        s.step(0.1);
        QCOMPARE(s.batches({320, 240})[SnlKitSnake::TONGUE].size(), 18); // a line and two forks
        for (int i = 0; i < 40; ++i)
            s.step(1.0 / 60);
        QVERIFY(s.batches({320, 240})[SnlKitSnake::TONGUE].isEmpty());
    }

    void bulge_swells_around_the_rider()
    {
        SnlKitSnake s;
        s.setup(62, 18, 2, 175);
        auto widths = [&] {
            const auto b = s.batches({320, 240})[SnlKitSnake::BODY];
            QList<double> w;
            for (int i = 0; i <= SnlKitSnake::N; ++i)
                w << std::hypot(b[2 * i].x - b[2 * i + 1].x, b[2 * i].y - b[2 * i + 1].y);
            return w;
        };
        const QList<double> before = widths();
        s.ride(0.5);
        const QList<double> ridden = widths();
        double most = 0;
        for (int i = 0; i <= SnlKitSnake::N; ++i)
            most = std::max(most, ridden[i] / before[i]);
        QVERIFY2(most > 1.38 && most < 1.4 + 1e-4, qPrintable(QString::number(most)));
        // Only around the rider: head and tail keep their width.
        QVERIFY(std::abs(ridden[2] / before[2] - 1) < 1e-3);
        QVERIFY(std::abs(ridden[58] / before[58] - 1) < 1e-3);
        s.ride(-1);
        QCOMPARE(widths(), before);
    }
};

QTEST_MAIN(TestSnlKitSnake)
#include "test_snl_kit_snake.moc"
