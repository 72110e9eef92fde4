#include "living/backgammon/living_die.h"
#include "support/log_capture.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "sprite_rig.h"

#include <QLineF>
#include <QQuickItem>
#include <QTest>

#include <cmath>
#include <memory>

// The board's own sprite die on stepped time with the built sheet: its frame and pose, the
// throw's three bounces and tumble settling on column 0, hops, dimming, the roll prompt's
// glow, and bad input.

using namespace SpriteRig;

namespace {

const QString DICE = QStringLiteral("scenes/game/backgammon/living/pieces/dice.png");

} // namespace

class TestLivingDie : public SpriteCase
{
    Q_OBJECT

    LivingDie *make(const QString &sheet = DICE)
    {
        auto *d = new LivingDie(layer.get());
        d->setup(sheet, DOT);
        d->setPosition(QPointF(400, 300));
        d->_pose();
        return d;
    }

private slots:

    // The sheet's row is the value's pair of views, the column the tumble frame modulo 16.
    void frame_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("yaw");
        QTest::addColumn<int>("roll");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        for (int v = 1; v <= 6; ++v)
            for (int y = 0; y <= 1; ++y)
                QTest::addRow("value %d view %d", v, y) << v << y << 0 << (v - 1) * 2 + y << 0;
        QTest::newRow("tumbling backwards") << 3 << 0 << -1 << 4 << 15;
        QTest::newRow("past a whole turn") << 3 << 1 << 17 << 5 << 1;
        QTest::newRow("many turns backwards") << 6 << 1 << -40 << 11 << 8;
    }
    void frame()
    {
        QFETCH(int, value);
        QFETCH(int, yaw);
        QFETCH(int, roll);
        QFETCH(int, row);
        QFETCH(int, col);
        const LivingDie::Pose o = LivingDie::pose_of(value, yaw, roll, 0, 70);
        QCOMPARE(o.row, row);
        QCOMPARE(o.col, col);
        LivingDie *d = make();
        d->set_value(value);
        d->set_yaw(yaw);
        d->roll = roll;
        d->_pose();
        const FxSprite &face = d->sprites().first();
        QVERIFY(std::abs(face.uv[0].x() - col / 16.0) < 1e-9 && std::abs(face.uv[0].y() - row / 12.0) < 1e-9);
        // A side of the sheet's die (65.3 pixels) is the die's size; its centre is 0.36 of it up.
        QVERIFY(std::abs(QLineF(face.quad[0], face.quad[1]).length() - 128 * 70 / 65.3) < 1e-6);
        QVERIFY(std::abs((face.quad[0] + face.quad[2]).y() / 2 + 0.36 * 70) < 1e-6);
    }

    // Three bounces of falling height (1, 0.34, 0.12 of the arc), then still.
    void bounces_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("k");
        QTest::newRow("thrown") << 0.0 << 0.0;
        QTest::newRow("top of the first") << 0.2 << 1.0;
        QTest::newRow("first landing") << 0.4 << 0.0;
        QTest::newRow("top of the second") << 0.52 << 0.34;
        QTest::newRow("top of the third") << 0.72 << 0.12;
        QTest::newRow("rolling out") << 0.9 << 0.0;
    }
    void bounces()
    {
        QFETCH(double, t);
        QFETCH(double, k);
        QVERIFY(std::abs(LivingDie::bounce(t, 190) - 190 * k) < 1e-9);
    }

    // A throw: drawn over everything (layer 4) until the first landing, eased toward the
    // target, tumbling through the columns and settling on column 0 of its value's row.
    void throw_lands_on_its_value()
    {
        LivingDie *d = make();
        d->spent = true;
        d->seed(7);
        const QPointF from(2090, 1640), to(1600, 560);
        auto done = TaskRunner::start(d->throw_to(from, to, 104, 60, 5, 1, 190, 1.0));
        QCOMPARE(d->layer(), 4);
        QVERIFY(!d->spent);
        QCOMPARE(d->value, 5);
        TestLoop::step(0.2, 0.05);
        QVERIFY(std::abs(d->z - 190) < 1e-6);
        QCOMPARE(d->layer(), 4);
        const int early = d->roll;
        QVERIFY(early < 0);
        TestLoop::step(0.3, 0.05);
        const double u = 1 - std::pow(0.5, 1.9);
        QVERIFY(QLineF(d->position(), from + (to - from) * u).length() < 1e-6);
        QVERIFY(std::abs(d->size - (104 + (60 - 104) * u)) < 1e-6);
        QCOMPARE(d->layer(), 0);
        QVERIFY(d->roll > early && d->roll <= 0);
        TestLoop::step(0.49, 0.05);
        QVERIFY(!done->has_value());
        QVERIFY(finish(done));
        QVERIFY(**done);
        QCOMPARE(d->roll, 0);
        QCOMPARE(d->z, 0.0);
        QCOMPARE(d->position(), to);
        QCOMPARE(d->pose().row, 8);
        QCOMPARE(d->pose().col, 0);
        QVERIFY(!d->moving());
    }

    // The tumble runs 34 to 42 columns, in the direction asked.
    void tumble_length_and_direction()
    {
        for (quint32 seed = 1; seed <= 12; ++seed) {
            LivingDie *d = make();
            d->seed(seed);
            auto done = TaskRunner::start(d->throw_to(QPointF(0, 0), QPointF(100, 0), 60, 60, 2, -1, 100, 0.9));
            TestLoop::step(1e-4, 1e-4);
            QVERIFY2(d->roll >= 34 && d->roll <= 42, qPrintable(QString::number(d->roll)));
            QVERIFY(TestLoop::step_until([&] { return done->has_value(); }, 2, FRAME));
            QVERIFY(**done);
        }
    }

    // A hop moves and resizes linearly with an arc, on layer 4, and stops the roll prompt.
    void hop_between_rest_places()
    {
        LivingDie *d = make();
        d->waiting = true;
        auto done = TaskRunner::start(d->hop(QPointF(600, 300), 40, 110, 0.36));
        QVERIFY(!d->waiting);
        QCOMPARE(d->layer(), 4);
        TestLoop::step(0.18, 0.045);
        QVERIFY(std::abs(d->position().x() - 500) < 1e-6);
        QVERIFY(std::abs(d->size - 55) < 1e-6);
        QVERIFY(std::abs(d->z - 110) < 1e-6);
        QVERIFY(finish(done));
        QVERIFY(**done);
        QCOMPARE(d->layer(), 0);
        QCOMPARE(d->size, 40.0);

        // A throw started during a hop ends it: the hop's waiter hears false.
        auto hop = TaskRunner::start(d->hop(QPointF(700, 300), 40, 110, 0.36));
        TestLoop::step(0.1, 0.05);
        auto thrown = TaskRunner::start(d->throw_to(QPointF(0, 0), QPointF(300, 300), 60, 60, 1, 1, 100, 0.5));
        TestLoop::step(FRAME, FRAME);
        QVERIFY(hop->has_value() && !**hop);
        QVERIFY(finish(thrown));
        QVERIFY(**thrown);
    }

    // A spent die dims toward (0.6, 0.55, 0.52) within half a second; waiting, it glows
    // between 0.4 and 0.84.
    void dims_when_spent_and_glows_while_waiting()
    {
        LivingDie *d = make();
        d->spent = true;
        TestLoop::step(0.5, FRAME);
        QVERIFY(std::abs(d->face_color().redF() - 0.6) < 0.01 && std::abs(d->face_color().blueF() - 0.52) < 0.01);
        QVERIFY(std::abs(d->sprites().first().r - 0.6) < 0.01);
        d->spent = false;
        TestLoop::step(0.5, FRAME);
        QVERIFY(d->face_color().redF() > 0.99);
        QCOMPARE(d->glow_tint().alpha(), 0);
        d->waiting = true;
        TestLoop::step(0.05, FRAME);
        QVERIFY(d->glow_tint().alphaF() >= 0.39 && d->glow_tint().alphaF() <= 0.85);
        QCOMPARE(d->glow_tint().rgb(), LivingDie::WAIT_GLOW.rgb());
    }

    // No face for 0 or 9, no third view, a sheet that cannot be read, a size that is not a
    // number: a log line each, the die's defaults, no crash.
    void bad_input()
    {
        LogCapture log;
        LivingDie *d = make();
        d->set_value(9);
        QCOMPARE(d->value, 1);
        d->set_value(0);
        QCOMPARE(d->value, 1);
        QCOMPARE(log.matching("living die: no face for").size(), 2);
        d->set_yaw(3);
        QCOMPARE(d->yaw, 0);
        QCOMPARE(log.matching("living die: no view 3").size(), 1);
        d->size = qQNaN();
        d->_pose();
        QCOMPARE(d->size, 70.0);
        QCOMPARE(log.matching("living die: a height or size").size(), 1);
        auto thrown = TaskRunner::start(d->throw_to(QPointF(0, 0), QPointF(10, 0), 60, 60, 7, 0, 100, 0.2));
        QVERIFY(finish(thrown));
        QVERIFY(**thrown);
        QCOMPARE(d->value, 1);

        LivingDie *blind = make(QStringLiteral("scenes/game/backgammon/living/pieces/nothing.png"));
        QCOMPARE(log.matching("living die: the face sheet").size(), 1);
        QVERIFY(blind->sprites().isEmpty());
    }
};

QTEST_MAIN(TestLivingDie)
#include "test_living_die.moc"
