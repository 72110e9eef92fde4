#include "core/frame_ticker.h"
#include "living/backgammon/living_checker.h"
#include "support/log_capture.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "sprite_rig.h"

#include <QLineF>
#include <QQuickItem>
#include <QTest>

#include <cmath>
#include <memory>

// The perspective checker on stepped time with the built sheet: the frame and pose of each
// view, the four movements' timings and layers, one movement at a time, selection marks,
// ghosts and bad input.

using namespace SpriteRig;

namespace {

const QString LIGHT = QStringLiteral("scenes/game/backgammon/living/pieces/checker_light.png");

CheckerSlot at(double x, double y, double stand = 0)
{
    CheckerSlot s;
    s.p = QPointF(x, y);
    s.d = 100;
    s.el = 50;
    s.sh = 0.1;
    s.stand = stand;
    return s;
}

void step(double secs) { TestLoop::step(secs, FRAME); }

} // namespace

class TestLivingChecker : public SpriteCase
{
    Q_OBJECT

    LivingChecker *make(const QString &sheet = LIGHT)
    {
        auto *c = new LivingChecker(layer.get());
        c->setup(QStringLiteral("light"), sheet, DOT);
        c->put(at(300, 400));
        return c;
    }

private slots:

    // Each of the 36 views is reached lying, standing on edge and turned by a flip, to the
    // nearest five degrees and modulo 180.
    void frame_of_each_view_data()
    {
        QTest::addColumn<double>("el");
        QTest::addColumn<double>("stand");
        QTest::addColumn<double>("flip");
        QTest::addColumn<int>("frame");
        for (int f = 0; f < 36; ++f) {
            QTest::addRow("lying %d", f) << 5.0 * f + 1.4 << 0.0 << 0.0 << f;
            QTest::addRow("standing %d", f) << 5.0 * f + (f < 18 ? 90.0 : -90.0) << 1.0 << 0.0 << f;
            QTest::addRow("flipped %d", f) << 30.0 << 0.0 << 5.0 * f - 30 + 720 << f;
        }
        QTest::newRow("rounds up past half a step") << 2.6 << 0.0 << 0.0 << 1;
        QTest::newRow("175 and a half wraps to edge-on") << 177.6 << 0.0 << 0.0 << 0;
        QTest::newRow("a negative angle") << -10.0 << 0.0 << 0.0 << 34;
        QTest::newRow("a turn backwards") << 50.0 << 0.0 << -400.0 << 2;
        QTest::newRow("not a number") << qQNaN() << 0.0 << 0.0 << 0;
    }
    void frame_of_each_view()
    {
        QFETCH(double, el);
        QFETCH(double, stand);
        QFETCH(double, flip);
        QFETCH(int, frame);
        QCOMPARE(LivingChecker::frame_of(el, stand, flip), frame);
        CheckerSlot s = at(0, 0, stand);
        s.el = el;
        if (std::isfinite(el))
            QCOMPARE(LivingChecker::pose_of(s, 0, flip, 0, 0, 0, false).frame, frame);
    }

    // The disc's height, axes and shadow as placement, height and marks change them.
    void pose_data()
    {
        QTest::addColumn<double>("stand");
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("lift");
        QTest::addColumn<double>("spin");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("shadow_y_scale");
        QTest::addColumn<double>("shadow_alpha");
        const double r = 50, c = std::cos(50 * M_PI / 180);
        QTest::newRow("lying") << 0.0 << 0.0 << 0.0 << 0.0 << c * r * 0.21 << r / 64 * 2.15 << 0.62;
        QTest::newRow("standing on edge") << 1.0 << 0.0 << 0.0 << 0.0 << c * r * 0.92 << r / 64 * 1.1 << 0.62;
        QTest::newRow("in the air: the shadow spreads and fades")
            << 0.0 << 100.0 << 0.0 << 0.0 << c * r * 0.21 + 100 << r / 64 * 2.15 * 0.875 << 0.62 * 0.7;
        QTest::newRow("high up: the spread stops at four radii")
            << 0.0 << 900.0 << 0.0 << 0.0 << c * r * 0.21 + 900 << r / 64 * 2.15 * 0.75 << 0.62 * 0.4;
        QTest::newRow("selected: lifted by a fraction of the radius")
            << 0.0 << 0.0 << 0.42 << 0.0 << c * r * 0.21 + 0.42 * r << r / 64 * 2.15 * (1 - 0.25 * 0.105)
            << 0.62 * (1 - 0.6 * 0.105);
        QTest::newRow("spun") << 0.0 << 0.0 << 0.0 << 0.4 << c * r * 0.21 << r / 64 * 2.15 << 0.62;
    }
    void pose()
    {
        QFETCH(double, stand);
        QFETCH(double, z);
        QFETCH(double, lift);
        QFETCH(double, spin);
        QFETCH(double, h);
        QFETCH(double, shadow_y_scale);
        QFETCH(double, shadow_alpha);
        CheckerSlot s = at(0, 0, stand);
        s.up = 0;
        const LivingChecker::Pose o = LivingChecker::pose_of(s, z, 0, spin, 0, lift, false);
        QVERIFY(std::abs(o.h - h) < 1e-9);
        QVERIFY(std::abs(o.shadow_scale.y() - shadow_y_scale) < 1e-9);
        QVERIFY(std::abs(o.shadow_alpha - shadow_alpha) < 1e-9);
        // A spin turns both axes and raises the disc by half the spin's share of a radius.
        QVERIFY(std::abs(o.origin.y() - (-h - std::abs(spin) * 25)) < 1e-9);
        QVERIFY(std::abs(std::atan2(o.ax.y(), o.ax.x()) - spin) < 1e-9);
        // A standing disc loses the lying shear.
        const double k = 50.0 / 80;
        QVERIFY(std::abs(o.ay.x() - (k * 0.1 * (1 - stand) * std::cos(spin) - k * std::sin(spin))) < 1e-9);
    }

    // The drawn quad is the sheet's frame cell around the disc's origin, a radius of the sheet
    // (80 pixels) becoming the slot's radius; the halo's frame is 1.09 of it, 1.13 when marked.
    void draws_the_frame_cell_around_the_origin()
    {
        LivingChecker *c = make();
        QCOMPARE(c->sprites().size(), 1);
        const FxSprite &disc = c->sprites().first();
        const int f = c->pose().frame;
        QCOMPARE(f, LivingChecker::frame_of(50, 0, 0));
        QVERIFY(std::abs(disc.uv[0].x() - (f % 6) / 6.0) < 1e-9 && std::abs(disc.uv[0].y() - (f / 6) / 6.0) < 1e-9);
        const double width = QLineF(disc.quad[0], disc.quad[1]).length();
        QVERIFY(std::abs(width - 192 * 50.0 / 80) < 1e-6);
        const QPointF mid = (disc.quad[0] + disc.quad[2]) / 2;
        QVERIFY(QLineF(mid, c->pose().origin).length() < 1e-6);
        QCOMPARE(c->position(), QPointF(300, 400));
        QCOMPARE(c->pose().halo_k, 1.09);
        c->selectable = true;
        c->_pose();
        QCOMPARE(c->pose().halo_k, 1.13);
        // The shadow lies beside the checker in its layer, under it.
        QCOMPARE(c->shadow_item()->parentItem(), layer.get());
        QCOMPARE(c->shadow_item()->z(), -1.0);
        QVERIFY(c->shadow_item()->isVisible());
    }

    // A hop: in the air on layer `air` with the arc and the wobble, resolving at the landing;
    // then it lies down and squashes from 0.16 to nothing in 0.16 s.
    void hop_times_and_layers()
    {
        LivingChecker *c = make();
        auto done = TaskRunner::start(c->hop_to(at(700, 400), 80, 0.4));
        QCOMPARE(c->layer(), 2);
        QCOMPARE(c->shadow_layer(), 1);
        TestLoop::step(0.1, 0.05);
        QVERIFY(std::abs(c->flip - 16) < 1e-6);
        TestLoop::step(0.1, 0.05);
        QVERIFY(std::abs(c->z - 80) < 1e-6);
        QVERIFY(std::abs(c->slot.p.x() - 500) < 1e-6);
        TestLoop::step(0.19, 0.05);
        QVERIFY(!done->has_value());
        QVERIFY(finish(done, 0.0115));
        QVERIFY(**done);
        QCOMPARE(c->slot, at(700, 400));
        QCOMPARE(c->z, 0.0);
        QCOMPARE(c->flip, 0.0);
        QCOMPARE(c->layer(), 0);
        QCOMPARE(c->shadow_layer(), -1);
        QVERIFY(std::abs(c->squash - 0.16) < 0.002);
        TestLoop::step(0.08, 0.04);
        QVERIFY(std::abs(c->squash - 0.08) < 0.002);
        TestLoop::step(0.1, 0.05);
        QCOMPARE(c->squash, 0.0);
        QVERIFY(!c->moving());

        // The hitter stays raised over its victim.
        auto top = TaskRunner::start(c->hop_to(at(300, 400), 60, 0.3, true));
        step(0.35);
        QVERIFY(top->has_value() && **top);
        QCOMPARE(c->layer(), 2);
    }

    // The selection lift eases toward 0.42 of the radius; a movement takes it over as height,
    // so the disc does not jump, and lets it sink away.
    void selection_lift_becomes_height()
    {
        LivingChecker *c = make();
        c->selected = true;
        step(1.0);
        QVERIFY(std::abs(c->_lift - 0.42) < 1e-3);
        c->selected = false;
        const QPointF before = c->center();
        auto done = TaskRunner::start(c->hop_to(at(300, 400), 0, 0.3));
        QCOMPARE(c->_lift, 0.0);
        QVERIFY(std::abs(c->z - 0.42 * 50) < 0.05);
        TestLoop::step(0.01, 0.01);
        QVERIFY(QLineF(before, c->center()).length() < 1.0);
        step(0.35);
        QVERIFY(done->has_value() && **done);
        QCOMPARE(c->z, 0.0);
    }

    // A knock-out: under the hitter until the two are 0.95 d apart, then over it while the
    // hitter lies down; a double turn through the sheet, a spin toward where it goes, then a
    // half-second wobble that ends flat.
    void knock_out_passes_under_then_over()
    {
        LivingChecker *hitter = make();
        LivingChecker *victim = make();
        auto hop = TaskRunner::start(hitter->hop_to(at(300, 400), 0, 0.01, true));
        step(0.05);
        QVERIFY(hop->has_value() && **hop);
        QCOMPARE(hitter->layer(), 2);
        auto knocked = TaskRunner::start(victim->knocked_to(at(800, 300), 230, 0.62, hitter));
        QCOMPARE(victim->layer(), 1);
        bool was_under = false, crossed_apart = false;
        while (!knocked->has_value()) {
            TestLoop::step(FRAME, FRAME);
            if (knocked->has_value())
                break;
            const double apart = QLineF(victim->center(), hitter->center()).length();
            if (apart <= 0.95 * victim->slot.d) {
                QCOMPARE(victim->layer(), 1);
                QCOMPARE(hitter->layer(), 2);
                was_under = true;
            } else {
                QCOMPARE(victim->layer(), 2);
                QCOMPARE(hitter->layer(), 0);
                crossed_apart = true;
            }
            QVERIFY(victim->spin >= 0);
        }
        QVERIFY(was_under && crossed_apart);
        QVERIFY(**knocked);
        QCOMPARE(victim->layer(), 0);
        QCOMPARE(hitter->layer(), 0);
        QCOMPARE(victim->slot, at(800, 300));
        TestLoop::step(0.1, 0.05);
        QVERIFY(victim->flip != 0 && victim->moving());
        step(0.45);
        QCOMPARE(victim->flip, 0.0);
        QVERIFY(std::abs(victim->spin) < 1e-9);
        QVERIFY(!victim->moving());
    }

    // Standing up into a tray: still flat until 0.35 of the way, on edge from 0.95; it ends
    // standing, shows the view 90 degrees on, lies on layer 0 and squashes from 0.1.
    void stand_up_into_a_tray()
    {
        LivingChecker *c = make();
        CheckerSlot tray = at(900, 200, 1.0);
        tray.up = -6;
        auto done = TaskRunner::start(c->stand_to(tray, 150, 0.5));
        TestLoop::step(0.15, 0.05);
        QCOMPARE(c->slot.stand, 0.0);
        TestLoop::step(0.1, 0.05);
        QVERIFY(std::abs(c->slot.stand - 0.15625) < 1e-6);
        QCOMPARE(c->layer(), 2);
        TestLoop::step(0.24, 0.05);
        QVERIFY(!done->has_value());
        QVERIFY(finish(done, 0.0115));
        QVERIFY(**done);
        QCOMPARE(c->slot.stand, 1.0);
        QCOMPARE(c->pose().frame, LivingChecker::frame_of(50 + 90, 0, 0));
        QCOMPARE(c->layer(), 0);
        QVERIFY(std::abs(c->squash - 0.1) < 0.002);
        step(0.2);
        QCOMPARE(c->squash, 0.0);
    }

    // A slide is the blend alone: the old height fades, nothing else is added.
    void slide_blends_only()
    {
        LivingChecker *c = make();
        c->z = 10;
        c->slide_to(at(300, 326));
        TestLoop::step(0.08, 0.04);
        QVERIFY(std::abs(c->z - 5) < 1e-6);
        QVERIFY(std::abs(c->slot.p.y() - 363) < 1e-6);
        QCOMPARE(c->flip, 0.0);
        TestLoop::step(0.1, 0.05);
        QCOMPARE(c->slot, at(300, 326));
        QCOMPARE(c->z, 0.0);
        QVERIFY(!c->moving());
    }

    // One movement at a time: a new one, or a put, ends the running one, whose waiter hears
    // false; the newer one starts where the first was stopped.
    void a_new_movement_ends_the_running_one()
    {
        LivingChecker *c = make();
        auto first = TaskRunner::start(c->hop_to(at(700, 400), 80, 0.4));
        TestLoop::step(0.1, 0.05);
        const double x = c->slot.p.x();
        auto second = TaskRunner::start(c->hop_to(at(300, 600), 40, 0.2));
        QCOMPARE(c->slot.p.x(), x);
        TestLoop::step(FRAME, FRAME);
        QVERIFY(first->has_value() && !**first);
        QVERIFY(!second->has_value());
        TestLoop::step(0.05, 0.05);
        c->put(at(100, 100));
        QCOMPARE(c->z, 0.0);
        QCOMPARE(c->flip, 0.0);
        QCOMPARE(c->position(), QPointF(100, 100));
        step(0.3);
        QVERIFY(second->has_value() && !**second);
        QCOMPARE(c->slot, at(100, 100));
    }

    // Marks: a selectable top checker glows gold, a selected one pale; a ghost is tinted, has
    // no shadow, lies one layer up and breathes between 0.42 and 0.64.
    void marks_and_ghosts()
    {
        LivingChecker *c = make();
        QCOMPARE(c->halo_tint().alpha(), 0);
        QCOMPARE(c->glow_tint().alpha(), 0);
        c->selectable = true;
        step(0.1);
        QCOMPARE(c->halo_tint(), LivingChecker::HALO_SELECTABLE);
        QVERIFY(c->glow_tint().alphaF() >= 0.39 && c->glow_tint().alphaF() <= 0.66);
        c->selected = true;
        step(0.1);
        QCOMPARE(c->halo_tint(), LivingChecker::HALO_SELECTED);
        c->selected = c->selectable = false;
        step(0.1);
        QCOMPARE(c->halo_tint().alpha(), 0);
        QCOMPARE(c->glow_tint().alpha(), 0);

        LivingChecker *g = make();
        const QColor cyan = QColor::fromRgbF(0.35f, 1.0f, 0.92f);
        g->ghost(cyan);
        double lo = 1, hi = 0;
        for (int i = 0; i < 80; ++i) {
            step(0.02);
            lo = std::min(lo, g->disc_alpha());
            hi = std::max(hi, g->disc_alpha());
        }
        QVERIFY(lo >= 0.419 && hi <= 0.641 && hi - lo > 0.15);
        QCOMPARE(g->halo_tint(), cyan);
        QCOMPARE(g->layer(), 1);
        QVERIFY(!g->shadow_item()->isVisible());
        QVERIFY(std::abs(g->sprites().first().g - 1.0) < 1e-6 && std::abs(g->sprites().first().r - 0.35) < 1e-3);
    }

    // A sheet that cannot be read and a placement that is not a number: a log line each, no
    // disc drawn for the first, the resting placement for the second, movements still end.
    void bad_input()
    {
        LogCapture log;
        LivingChecker *c = make(QStringLiteral("scenes/game/backgammon/living/pieces/missing.png"));
        QCOMPARE(log.matching("living checker: the light sheet").size(), 1);
        QVERIFY(c->sprites().isEmpty());
        auto done = TaskRunner::start(c->hop_to(at(500, 500), 50, 0.2));
        step(0.25);
        QVERIFY(done->has_value() && **done);

        LivingChecker *d = make();
        CheckerSlot bad = at(qQNaN(), 10);
        d->put(bad);
        QVERIFY(log.matching("living checker: a placement with a number that is not finite").size() >= 1);
        QCOMPARE(d->slot, CheckerSlot{});
        QVERIFY(std::isfinite(d->center().x()));
    }
};

QTEST_MAIN(TestLivingChecker)
#include "test_living_checker.moc"
