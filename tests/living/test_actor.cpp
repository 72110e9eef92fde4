#include "core/frame_ticker.h"
#include "living/actor.h"
#include "living_rig.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)

// The actor on stepped time: each motion's timing and end pose, reset in the middle of
// one, the cut cheer, the overlays and the bubble, and a still piece.
namespace {

constexpr double FRAME = 1.0 / 60;

void frames(double seconds) { TestLoop::step(seconds, FRAME); }

// Steps until the motion's result arrives; the seconds it took.
template <typename R> double run_until(const R &result, double max = 5)
{
    double t = 0;
    while (!result->has_value() && t < max) {
        FrameTicker::Instance()->tick(FRAME);
        t += FRAME;
    }
    return t;
}

} // namespace

class TestActor : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    QPointer<Actor> a;
    double clip_secs(const QString &clip) const
    {
        return LivingRig::packaged_meta("knight").value("clips").toObject().value(clip).toObject().value("secs").toDouble();
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        w = std::make_unique<WindowFixture>(720, 720);
    }
    void init()
    {
        a = new Actor(w->host);
        a->set_seed(7);
        LivingRig::dress(a, "knight", "red");
        a->place(QPointF(300, 400), 84);
        frames(0.1);
    }
    void cleanup() { delete a.data(); }

    void scale_formula_data();
    void scale_formula();
    void hop_picks_its_clip_data();
    void hop_picks_its_clip();
    void hop_timing_and_landing();
    void flights();
    void swallowed_and_spat();
    void strike_completes_at_the_blow();
    void cheer_runs_its_cycles();
    void reset_mid_motion();
    void cut_cheer_resolves_at_once();
    void gestures_and_rest_poses();
    void frost_and_shield();
    void badges_and_arrow();
    void bubble_placement();
    void still_piece_without_a_sheet();
};

void TestActor::scale_formula_data()
{
    QTest::addColumn<double>("cell");
    QTest::addColumn<double>("share");
    QTest::addColumn<double>("shrink");
    QTest::addColumn<bool>("still");
    QTest::addColumn<double>("k");
    QTest::newRow("cell at the cut") << 84.0 << 1.0 << 1.0 << false << 0.88;
    QTest::newRow("still at the cut") << 84.0 << 1.0 << 1.0 << true << 1.0;
    QTest::newRow("twice the cell") << 168.0 << 1.0 << 1.0 << false << 1.76;
    QTest::newRow("sharing a cell") << 84.0 << 0.72 << 1.0 << false << 0.88 * 0.72;
    QTest::newRow("shrunk") << 84.0 << 1.0 << 0.22 << true << 0.22;
}

void TestActor::scale_formula()
{
    QFETCH(double, cell);
    QFETCH(double, share);
    QFETCH(double, shrink);
    QFETCH(bool, still);
    QFETCH(double, k);
    if (still)
        a->setup("red", Actor::SHIELD, QJsonObject{{"foot", QJsonArray{80, 150}}, {"cell_w_at_cut", 84}, {"w", 60}},
                 Looks::seat_colour("red"));
    a->set_share_k(share);
    a->set_shrink(shrink);
    // A direct change shows at the next place, not before.
    if (share != 1.0)
        QCOMPARE(a->scale_k(), 0.88);
    a->place(QPointF(10, 10), cell);
    QVERIFY2(qAbs(a->scale_k() - k) < 1e-9, qPrintable(QString::number(a->scale_k())));
    const QRectF r = a->hit_rect();
    QCOMPARE(r, QRectF(10 - (a->char_w() / 2 + 8) * k, 10 - (a->char_h() + 8) * k, (a->char_w() + 16) * k, (a->char_h() + 22) * k));
}

void TestActor::hop_picks_its_clip_data()
{
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<double>("face");
    QTest::newRow("straight above") << QPointF(302, 320) << "hop_back" << 1.0;
    QTest::newRow("straight below") << QPointF(298, 480) << "hop_front" << 1.0;
    QTest::newRow("to the left") << QPointF(220, 400) << "hop_side" << -1.0;
    QTest::newRow("up and right, wider") << QPointF(400, 350) << "hop_side" << 1.0;
}

void TestActor::hop_picks_its_clip()
{
    QFETCH(QPointF, to);
    QFETCH(QString, clip);
    QFETCH(double, face);
    auto done = TaskRunner::start(a->hop_to(to, 84));
    frames(0.05);
    QCOMPARE(a->clip(), clip);
    QCOMPARE(a->face(), face);
    // The frame follows the hop's progress.
    QVERIFY(a->drive() > 0 && a->drive() < 1);
    run_until(done);
    QVERIFY(done->value_or(false));
}

void TestActor::hop_timing_and_landing()
{
    const QPointF to(390, 400);
    auto done = TaskRunner::start(a->hop_to(to, 100, 0.42, 0.2));
    QVERIFY(a->busy());
    QVERIFY(!a->free_to_act());
    frames(0.125);
    // Half way: up by sin(pi/2) x 0.42 cut widths, stretched in the air.
    QVERIFY(qAbs(a->lift() - 0.42 * 84) < 2.5);
    QVERIFY(a->squash() < -0.3);
    const double t = 0.125 + run_until(done);
    // Sheet pieces take 1.25 times the given length.
    QVERIFY2(qAbs(t - 0.25) < 2 * FRAME, qPrintable(QString::number(t)));
    QVERIFY(done->value());
    QCOMPARE(a->position(), to);
    QCOMPARE(a->cell_w(), 100.0);
    QCOMPARE(a->lift(), 0.0);
    QVERIFY(!a->busy());
    QVERIFY(a->squash() > 0.3); // the landing squash
    // The landing frame holds 0.09 s, then the rest pose.
    QCOMPARE(a->clip(), QStringLiteral("hop_side"));
    QCOMPARE(a->drive(), 1.0);
    frames(0.12);
    QCOMPARE(a->clip(), QStringLiteral("idle"));
    frames(0.3);
    QCOMPARE(a->squash(), 0.0);
    QVERIFY(a->free_to_act());
}

void TestActor::flights()
{
    // Knocked: 0.9 s, flying, and a place meanwhile changes nothing.
    auto knocked = TaskRunner::start(a->knocked_to(QPointF(500, 420), 84));
    QVERIFY(a->flying() && a->busy());
    QCOMPARE(a->flash_level(), 1.0);
    frames(0.3);
    QCOMPARE(a->clip(), QStringLiteral("hit"));
    QVERIFY(a->lift() > 84);
    QVERIFY(a->spin() < 0); // to the right: turning back
    a->place(QPointF(0, 0), 40);
    QVERIFY(a->position() != QPointF(0, 0));
    const double t = 0.3 + run_until(knocked);
    QVERIFY2(qAbs(t - 0.9) < 2 * FRAME, qPrintable(QString::number(t)));
    QVERIFY(knocked->value());
    QCOMPARE(a->position(), QPointF(500, 420));
    QCOMPARE(a->spin(), 0.0);
    QVERIFY(!a->flying() && !a->busy());
    QCOMPARE(a->clip(), QStringLiteral("idle"));

    // Whisked: 1.0 s, facing back and forth, pushed aside, landing in place.
    auto whisked = TaskRunner::start(a->whisk_to(QPointF(200, 300), 60));
    QSet<double> faces;
    for (int i = 0; i < 50; ++i) {
        FrameTicker::Instance()->tick(FRAME);
        faces << a->face();
    }
    QCOMPARE(faces.size(), 2);
    const double t2 = 50 * FRAME + run_until(whisked);
    QVERIFY2(qAbs(t2 - 1.0) < 2 * FRAME, qPrintable(QString::number(t2)));
    QVERIFY(whisked->value());
    QCOMPARE(a->position(), QPointF(200, 300));
    QCOMPARE(a->cell_w(), 60.0);
    QCOMPARE(a->push(), 0.0);
}

void TestActor::swallowed_and_spat()
{
    auto eaten = TaskRunner::start(a->swallowed_to(QPointF(250, 380)));
    const double t = run_until(eaten);
    QVERIFY(qAbs(t - 0.2) < 2 * FRAME);
    QVERIFY(eaten->value());
    QVERIFY(!a->isVisible());
    QVERIFY(a->busy() && a->flying());
    QCOMPARE(a->shrink(), 0.22);
    QCOMPARE(a->spin(), 0.0);

    auto spat = TaskRunner::start(a->spat_to(QPointF(250, 380), QPointF(120, 500), 84));
    QVERIFY(a->isVisible());
    frames(0.1);
    QVERIFY(a->shrink() > 0.22 && a->shrink() < 1);
    QVERIFY(a->spin() < 0); // spat to the left
    const double t2 = 0.1 + run_until(spat);
    QVERIFY2(qAbs(t2 - 0.55) < 2 * FRAME, qPrintable(QString::number(t2)));
    QVERIFY(spat->value());
    QCOMPARE(a->position(), QPointF(120, 500));
    QCOMPARE(a->shrink(), 1.0);
    QVERIFY(!a->busy() && !a->flying());
}

void TestActor::strike_completes_at_the_blow()
{
    auto blow = TaskRunner::start(a->strike(100));
    QCOMPARE(a->face(), -1.0);
    QCOMPARE(a->clip(), QStringLiteral("strike"));
    const double t = run_until(blow);
    QVERIFY2(qAbs(t - clip_secs("strike") * 0.52) < 2 * FRAME, qPrintable(QString::number(t)));
    QVERIFY(blow->value());
    // The clip plays on to its end by itself, then the rest pose.
    QCOMPARE(a->clip(), QStringLiteral("strike"));
    frames(clip_secs("strike") * 0.5 + 0.05);
    QCOMPARE(a->clip(), QStringLiteral("idle"));
}

void TestActor::cheer_runs_its_cycles()
{
    int cycles = 0;
    connect(a, &Actor::_cheered, this, [&](bool cut) { cycles += cut ? 100 : 1; });
    auto done = TaskRunner::start(a->cheer(2));
    QVERIFY(a->busy());
    frames(clip_secs("cheer") * 0.5);
    QCOMPARE(a->clip(), QStringLiteral("cheer"));
    QVERIFY(qAbs(a->lift() - 0.26 * 84) < 2);
    const double t = clip_secs("cheer") * 0.5 + run_until(done);
    // Each cycle's tween starts on the frame after the last one ended.
    QVERIFY2(qAbs(t - 2 * clip_secs("cheer")) < 3.5 * FRAME, qPrintable(QString::number(t)));
    QVERIFY(done->value());
    QCOMPARE(cycles, 2);
    QVERIFY(!a->busy());
    QCOMPARE(a->lift(), 0.0);
    QCOMPARE(a->clip(), QStringLiteral("idle"));
}

// Reset in the middle of a hop: at rest at once, the hop's steps never run again, and its
// waiting caller hears `false` on the next frame (not inside the reset).
void TestActor::reset_mid_motion()
{
    a->set_shielded(true);
    a->set_crowned(true);
    a->set_share_k(0.8);
    a->set_frozen(true);
    a->set_selectable(true);
    a->setZ(1);
    a->emote(Actor::HEART);
    auto hop = TaskRunner::start(a->hop_to(QPointF(500, 400), 84, 0.42, 0.4));
    frames(0.2);
    const QPointF mid = a->position();
    QVERIFY(a->lift() > 0);
    a->reset();
    QVERIFY(!hop->has_value());
    QVERIFY(!a->busy() && !a->flying() && !a->selectable());
    QCOMPARE(a->lift(), 0.0);
    QCOMPARE(a->squash(), 0.0);
    QCOMPARE(a->z(), 0.0);
    QVERIFY(!a->has_bubble());
    QCOMPARE(a->clip(), QStringLiteral("idle"));
    // What reset leaves alone.
    QVERIFY(a->shielded() && a->crowned() && a->frozen());
    QCOMPARE(a->share_k(), 0.8);
    FrameTicker::Instance()->tick(FRAME);
    QVERIFY(hop->has_value());
    QCOMPARE(hop->value(), false);
    frames(0.5);
    QCOMPARE(a->position(), mid);
    QCOMPARE(a->lift(), 0.0);
}

// A cut cheer's caller resumes at once with true, without the closing rest; a hop cuts
// a running cheer the same way.
void TestActor::cut_cheer_resolves_at_once()
{
    bool cut_seen = false;
    connect(a, &Actor::_cheered, this, [&](bool cut) { cut_seen = cut_seen || cut; });
    auto cheer = TaskRunner::start(a->cheer(5));
    frames(0.3);
    a->reset();
    QVERIFY(cheer->has_value());
    QCOMPARE(cheer->value(), true);
    QVERIFY(cut_seen);
    QVERIFY(!a->busy());
    QCOMPARE(a->lift(), 0.0);
    QVERIFY(a->free_to_act());

    auto cheer2 = TaskRunner::start(a->cheer(3));
    frames(0.2);
    auto hop = TaskRunner::start(a->hop_to(QPointF(360, 400), 84));
    QVERIFY(cheer2->has_value());
    QCOMPARE(cheer2->value(), true);
    QCOMPARE(a->clip(), QStringLiteral("hop_side"));
    run_until(hop);
    QVERIFY(hop->value());
}

void TestActor::gestures_and_rest_poses()
{
    QVERIFY(a->free_to_act());
    a->act("wave", 500.0, 1.0);
    QCOMPARE(a->clip(), QStringLiteral("wave"));
    QCOMPARE(a->z(), 1.0);
    QVERIFY(a->acting());
    QVERIFY(!a->free_to_act());
    // Sitting down mid-gesture waits for the gesture's end.
    a->settle_as("sit");
    QCOMPARE(a->clip(), QStringLiteral("wave"));
    frames(1.05);
    QCOMPARE(a->clip(), QStringLiteral("sit"));
    QCOMPARE(a->z(), 0.0);
    QVERIFY(!a->acting());
    QVERIFY(a->free_to_act());
    // A turn only when the target lies more than 6 units away.
    a->set_face(1);
    a->act("laugh", a->x() - 5);
    QCOMPARE(a->face(), 1.0);
    // A clip the sheet lacks does nothing.
    a->reset();
    a->act("moonwalk");
    QCOMPARE(a->clip(), QStringLiteral("sit"));
    QVERIFY(!a->acting());
    // A non-looping gesture plays once.
    a->settle_as("idle");
    a->act("strike");
    frames(clip_secs("strike") + 0.05);
    QCOMPARE(a->clip(), QStringLiteral("idle"));
}

void TestActor::frost_and_shield()
{
    QVERIFY(!a->shows(Actor::O_ICE));
    a->set_frozen(true);
    frames(0.15);
    QVERIFY(a->frost_level() > 0.3 && a->frost_level() < 0.6);
    QVERIFY(a->shows(Actor::O_ICE));
    frames(0.2);
    QCOMPARE(a->frost_level(), 1.0);
    // Frozen at rest: the frame stays.
    const int held = a->frame_index();
    frames(1.0);
    QCOMPARE(a->frame_index(), held);
    // Gestures still play.
    a->act("wave");
    frames(0.3);
    QCOMPARE(a->clip(), QStringLiteral("wave"));

    a->set_shielded(true);
    frames(FRAME);
    QVERIFY(a->shows(Actor::O_SHIELD));
    // Flying hides both.
    auto knock = TaskRunner::start(a->knocked_to(QPointF(400, 400), 84));
    frames(0.1);
    QVERIFY(!a->shows(Actor::O_SHIELD));
    QVERIFY(!a->shows(Actor::O_ICE));
    run_until(knock);
    frames(FRAME);
    QVERIFY(a->shows(Actor::O_SHIELD));
    a->set_frozen(false);
    a->set_shielded(false);
    frames(0.4);
    QCOMPARE(a->frost_level(), 0.0);
    QVERIFY(!a->shows(Actor::O_ICE) && !a->shows(Actor::O_SHIELD));
}

void TestActor::badges_and_arrow()
{
    QVERIFY(!a->shows(Actor::O_ARROW));
    a->set_selectable(true);
    frames(0.3);
    QVERIFY(a->selection() > 0.9);
    QVERIFY(a->shows(Actor::O_ARROW));
    QCOMPARE(a->badge_kind(), QString());
    // A winning offer: the cup, the star, no arrow.
    a->set_prize(true);
    frames(FRAME);
    QCOMPARE(a->badge_kind(), QStringLiteral("cup"));
    QVERIFY(a->shows(Actor::O_BADGE) && a->shows(Actor::O_STAR));
    QVERIFY(!a->shows(Actor::O_ARROW));
    // Picked: the tick.
    a->set_aim(2, Qt::red);
    frames(FRAME);
    QCOMPARE(a->badge_kind(), QStringLiteral("tick"));
    QVERIFY(!a->shows(Actor::O_STAR));
    // Crowned shows only at rest, not aimed, not flying.
    a->set_aim(0);
    a->set_prize(false);
    a->set_selectable(false);
    a->set_crowned(true);
    frames(0.5);
    QCOMPARE(a->badge_kind(), QStringLiteral("crown"));
    QVERIFY(!a->shows(Actor::O_ARROW));
    auto hop = TaskRunner::start(a->hop_to(QPointF(380, 400), 84));
    frames(FRAME);
    QCOMPARE(a->badge_kind(), QString());
    run_until(hop);
    frames(FRAME);
    QCOMPARE(a->badge_kind(), QStringLiteral("crown"));
    a->set_aim(1);
    frames(FRAME);
    QCOMPARE(a->badge_kind(), QString());
    QVERIFY(!a->free_to_act());
}

void TestActor::bubble_placement()
{
    const double h = a->char_h();
    a->set_face(1);
    a->emote(Actor::LAUGH);
    QVERIFY(a->has_bubble());
    QCOMPARE(a->bubble_frame(), int(Actor::LAUGH));
    QCOMPARE(a->bubble_at(), QPointF(-26, -h + 8));
    // It grows to 0.8 / max(share_k, 0.5), then shrinks away.
    frames(0.25);
    QVERIFY(qAbs(a->bubble_scale() - 0.8) < 0.05);
    frames(1.1);
    QVERIFY(!a->has_bubble());

    // Seated and facing left: lower, and on the other side.
    a->settle_as("sit");
    a->set_face(-1);
    a->set_share_k(0.3);
    a->emote(Actor::SLEEP, 2.0);
    QCOMPARE(a->bubble_at(), QPointF(26, -h * 0.8 + 8));
    frames(0.26);
    QVERIFY2(qAbs(a->bubble_scale() - 1.6) < 0.08, qPrintable(QString::number(a->bubble_scale())));
    // A new emote replaces the bubble.
    a->emote(Actor::ANGRY);
    QCOMPARE(a->bubble_frame(), int(Actor::ANGRY));
    QCOMPARE(a->bubble_scale(), 0.1);
    frames(0.3);
    QVERIFY(qAbs(a->bubble_scale() - 1.6) < 0.08);
}

void TestActor::still_piece_without_a_sheet()
{
    const QJsonObject meta{{"foot", QJsonArray{80, 150}}, {"cell_w_at_cut", 70}, {"w", 50}};
    a->setup("green", Actor::SHIELD, meta, Looks::seat_colour("green"));
    a->place(QPointF(100, 100), 70);
    frames(0.1);
    QVERIFY(!a->is_sheet());
    QCOMPARE(a->scale_k(), 1.0);
    QCOMPARE(a->char_h(), 150.0);
    QCOMPARE(a->lantern(), QPointF(100, 125));
    QVERIFY(!a->free_to_act());
    a->act("wave");
    QVERIFY(!a->acting());
    const Actor::BodyPose body = a->body();
    QCOMPARE(body.tex, Actor::SHIELD);
    QCOMPARE(body.src, QRectF(0, 0, 160, 160));
    // The foot is the body's origin: the picture spans from -foot.
    QVERIFY(qAbs(body.quad[0].x() + 80.0 * a->face()) < 3);
    QVERIFY(qAbs(body.quad[0].y() + 150) < 4);
    const int redraws = a->redraws();
    w->settle();
    QVERIFY(a->redraws() > redraws);
    // Still pieces cheer and strike by squash and lift alone.
    auto cheer = TaskRunner::start(a->cheer(1));
    const double t = run_until(cheer);
    QVERIFY(qAbs(t - 0.26) < 2 * FRAME);
    auto blow = TaskRunner::start(a->strike(300));
    const double t2 = run_until(blow);
    QVERIFY(qAbs(t2 - 0.51) < 2 * FRAME);
    // Their look timer turns them now and then (first within 8 s).
    const double face = a->face();
    double turned_at = -1;
    for (double t3 = 0; t3 < 8.2 && turned_at < 0; t3 += FRAME) {
        FrameTicker::Instance()->tick(FRAME);
        if (a->face() != face)
            turned_at = t3;
    }
    QVERIFY(turned_at >= 0);
}

QTEST_MAIN(TestActor)
#include "test_actor.moc"
