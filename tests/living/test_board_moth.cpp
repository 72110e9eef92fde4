#include "living/board_moth.h"
#include "support/test_loop.h"

#include <QLineF>
#include <QSet>
#include <QTest>

#include <cmath>

// The living board's moth on stepped time with a fixed seed: flying its loop round the
// lamp, startled up and away and coming back, seeking the glass and resting on it with a
// shiver, and the colour it is drawn in.

namespace {

constexpr double FRAME = 1.0 / 60;

double length(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

// Steps the moth by hand for `seconds`; each frame's position to `seen`.
void fly(BoardMoth &m, double seconds, const std::function<void()> &seen = {})
{
    for (double t = 0; t < seconds; t += FRAME) {
        m.step(FRAME);
        if (seen)
            seen();
    }
}

} // namespace

class TestBoardMoth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    // A startle sends it upward fast, keeps it off the glass a while, and it comes back to
    // circle the lamp within its loop.
    void startle_then_back_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 s : {1u, 7u, 42u, 1234u})
            QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void startle_then_back()
    {
        QFETCH(quint32, seed);
        BoardMoth m;
        m.set_seed(seed);
        QCOMPARE(m.pos(), QPointF(80, -40));
        fly(m, 2);
        QVERIFY(!m.resting());
        const QPointF before = m.pos();
        m.startle();
        QVERIFY2(m.vel().y() < -200, qPrintable(QString::number(m.vel().y())));
        QVERIFY(std::abs(length(m.vel()) - 420) < 1e-6);
        QCOMPARE(std::abs(m.angular_speed()), 5.5);
        QVERIFY(m.glass_left() >= 7 && m.glass_left() <= 13);
        fly(m, 0.1);
        QVERIFY2(m.pos().y() < before.y() - 10, qPrintable(QString("%1 -> %2").arg(before.y()).arg(m.pos().y())));
        // Back on its loop: it goes round the lamp (both sides of it) and stays near the loop.
        fly(m, 1.5);
        bool left = false, right = false;
        fly(m, 4, [&] {
            QVERIFY(!m.resting());
            QVERIFY2(std::abs(m.pos().x()) < 90 + 22 + 30 && std::abs(m.pos().y()) < 60 + 18 + 30,
                     qPrintable(QString("%1,%2").arg(m.pos().x()).arg(m.pos().y())));
            left = left || m.pos().x() < -40;
            right = right || m.pos().x() > 40;
        });
        QVERIFY(left && right);
    }

    // When the glass timer runs out it settles by the glass and rests there, shivering now
    // and then, and flies again once the rest is over.
    void settles_on_the_glass()
    {
        BoardMoth m;
        m.set_seed(99);
        double t = 0;
        int changes = 0, last = m.pose();
        while (!m.resting() && t < 12) {
            m.step(FRAME);
            t += FRAME;
            if (m.pose() != last && t < 4)
                ++changes;
            last = m.pose();
        }
        QVERIFY2(m.resting() && t >= 5, qPrintable(QString::number(t)));
        QVERIFY(length(m.pos() - QPointF(21, -22)) < 14);
        // Flying it flaps: a new pose every 0.03 to 0.06 s.
        QVERIFY2(changes >= 4 * 14 && changes <= 4 * 31, qPrintable(QString::number(changes)));
        const QPointF sat = m.pos();
        QSet<int> poses;
        double rest = 0;
        while (m.resting() && rest < 6) {
            m.step(FRAME);
            rest += FRAME;
            if (m.resting()) {
                QCOMPARE(m.pos(), sat);
                poses << m.pose();
            }
        }
        QVERIFY2(rest >= 2 - FRAME && rest <= 5 + FRAME, qPrintable(QString::number(rest)));
        QCOMPARE(poses, (QSet<int>{1, 2}));
        QVERIFY(m.glass_left() >= 6 - FRAME && m.glass_left() <= 13);
        fly(m, 0.5);
        QVERIFY(length(m.pos() - sat) > 5);
    }

    // A startle ends a rest at once.
    void startle_ends_a_rest()
    {
        BoardMoth m;
        m.set_seed(5);
        for (int i = 0; i < 60 * 12 && !m.resting(); ++i)
            m.step(FRAME);
        QVERIFY(m.resting());
        m.startle();
        QVERIFY(!m.resting());
        const QPointF sat = m.pos();
        fly(m, 0.1);
        QVERIFY(m.pos().y() < sat.y() - 10);
    }

    // Lit by the lamp, fading with distance but never below 0.15; dark in front of the glass.
    void colour_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QColor>("colour");
        const auto lit = [](double a) { return QColor::fromRgbF(1.0f, 0.86f, 0.6f, float(a)); };
        const QColor dark = QColor::fromRgbF(0.16f, 0.08f, 0.03f, 0.9f);
        QTest::newRow("far") << QPointF(300, 0) << lit(0.15);
        QTest::newRow("on the loop") << QPointF(90, 0) << lit(1.25 - 90 / 171.0);
        QTest::newRow("just beside the glass") << QPointF(42, 0) << lit(1.0);
        QTest::newRow("above the glass") << QPointF(0, -60) << lit(1.25 - 60 / 171.0);
        QTest::newRow("in the glass") << QPointF(21, -22) << dark;
        QTest::newRow("glass corner") << QPointF(-41.9, 54.9) << dark;
    }
    void colour()
    {
        QFETCH(QPointF, at);
        QFETCH(QColor, colour);
        BoardMoth m;
        const QColor c = m.colour_at(at);
        QCOMPARE(c.rgb(), colour.rgb());
        QVERIFY2(std::abs(c.alphaF() - colour.alphaF()) < 0.005, qPrintable(QString::number(c.alphaF())));
    }

    // It draws one quad: the pose's frame of the sheet, 26 across, in its colour.
    void draws_its_frame()
    {
        BoardMoth m;
        m.set_seed(3);
        fly(m, 0.5);
        QCOMPARE(m.sprites().size(), 1);
        const FxSprite &s = m.sprites().first();
        QCOMPARE(s.tex, BoardMoth::SHEET);
        QCOMPARE(s.uv[0].x(), m.pose() * 0.25);
        QCOMPARE(s.uv[1].x(), m.pose() * 0.25 + 0.25);
        QVERIFY(std::abs(QLineF(s.quad[0], s.quad[1]).length() - 26) < 1e-6);
        QVERIFY(((s.quad[0] + s.quad[2]) / 2 - m.pos()).manhattanLength() < 1e-6);
        QVERIFY(std::abs(s.a - m.colour_at(m.pos()).alphaF()) < 1e-6);
    }
};

QTEST_MAIN(TestBoardMoth)
#include "test_board_moth.moc"
