/*
 * Plays whole throws in an offscreen window and checks the extra show that some themes add: trail,
 * bursts, halo and glow, and the warm-up that draws themes ahead of use. Each test builds a
 * player, sets a theme, starts a throw, rattle or warm-up, and then steps the shared frame ticker
 * by hand, so time moves only when the test says so. Signal spies have to be attached before the
 * step that emits, since they record nothing from earlier. The random generator is seeded, which
 * keeps the throws repeatable.
 */
#include "match/dice_throw/dice_signature.h"
#include "match/dice_throw/dice_throw.h"

#include "core/frame_ticker.h"
#include "match/dice_throw/dice_themes.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

constexpr double FRAME = 1.0 / 60.0;

// A player in an offscreen window, stepped by hand on the frame ticker.
struct Rig
{
    std::unique_ptr<QQuickWindow> win = std::make_unique<QQuickWindow>();
    DiceThrowBase *p = nullptr;

    explicit Rig(int reduce = 0)
    {
        win->resize(720, 1280);
        p = new DiceThrowBase(win->contentItem());
        p->setSize(QSizeF(720, 1280));
        p->setProperty("reduce_motion_override", reduce);
        p->seed_rng(11);
    }
    // Runs before the members are destroyed, so the player goes while its window still exists.
    ~Rig() { delete p; }

    template<typename F>
    void run_until(F until, double sec)
    {
        // The condition is tested before each tick, so one that already holds steps no frame. The
        // 1e-9 absorbs rounding in the summed frame times: 0.1 s is 6 frames, and without the
        // slack a sum just under 0.1 would add a seventh.
        for (double t = 0; t < sec - 1e-9 && !until(); t += FRAME)
            FrameTicker::Instance()->tick(FRAME);
    }
    void run(double sec)
    {
        run_until([] { return false; }, sec);
    }
};

} // namespace

class TestDiceSignature : public QObject
{
    Q_OBJECT

private slots:
    void assets_are_cached_and_absent_for_unknowns()
    {
        for (const char *motif : {"shard", "star8", "bloom", "leaf", "petal", "star4"})
            QVERIFY2(dice_assets::motif(QLatin1String(motif)), motif);
        QVERIFY(dice_assets::motif(QLatin1String("shard")) == dice_assets::motif(QLatin1String("shard")));
        QVERIFY(!dice_assets::motif(QStringLiteral("nothing")));
        QVERIFY(dice_assets::faces_atlas(QStringLiteral("gold")));
        QVERIFY(!dice_assets::faces_atlas(QStringLiteral("no_such_theme")));
    }

    // Gold has a signature: it trails in flight, bursts at the first impact, and at rest
    // the halo and glow grow and fade out at the die's resting point.
    void signature_follows_a_throw_to_rest()
    {
        Rig r;
        r.p->set_theme(QStringLiteral("gold"));
        QSignalSpy bursts(r.p->sig0(), &DiceSigView::burst), motes(r.p->sig0(), &DiceSigView::motes);
        r.p->throw_values({3, 4});
        QVERIFY(r.p->sig0()->shown() && r.p->sig1()->shown());
        QVERIFY(r.p->sig0()->motif().toString().endsWith(QStringLiteral("motif_star4.png")));
        QCOMPARE(r.p->sig0()->k(), r.p->die_px() / 72.0);
        r.run(0.1);
        QVERIFY(r.p->sig0()->trail_emitting());
        QCOMPARE(r.p->sig0()->trail_pos(), r.p->die0()->pos());
        // Attached in mid-flight, 6 frames after the throw, and still before the dice can come to
        // rest.
        QSignalSpy settled(r.p, &DiceThrowBase::settled);
        r.run_until([&] { return settled.count() > 0; }, 8.0);
        QCOMPARE(settled.count(), 1);
        QVERIFY(bursts.count() >= 1);
        QVERIFY(bursts.at(0).at(1).toInt() >= 8 && bursts.at(0).at(1).toInt() <= 14);
        QCOMPARE(motes.count(), 1);
        DiceSigView *g = r.p->sig0();
        QVERIFY(!g->trail_emitting());
        QVERIFY(g->halo_shown());
        QCOMPARE(g->rest_pos(), *g->table());
        // The halo's scale times 128 is its width in pixels. It starts at about one die edge,
        // passes two edges within 0.4 s and ends at 2.8. For a 72 px die the scale goes from
        // 0.5625 past 1.125 to 1.575.
        QVERIFY(std::abs(g->halo_scale() - r.p->die_px() / 128.0) < 0.05);
        QCOMPARE(g->halo_alpha(), 1.0);
        QCOMPARE(g->glow_alpha(), 0.5);
        r.run(0.4);
        QVERIFY(g->halo_scale() > r.p->die_px() * 2.0 / 128.0);
        r.run(0.5);
        QVERIFY(!g->halo_shown());
        // The scale keeps its final value after the halo is hidden, so it can still be read here.
        QVERIFY(std::abs(g->halo_scale() - r.p->die_px() * 2.8 / 128.0) < 1e-6);
        QCOMPARE(g->glow_alpha(), 0.0);
        r.p->clear();
        QVERIFY(!g->shown());
    }

    // Two separate reasons for no signature: classic has none in its row, and gold has one that
    // reduced motion holds back.
    void no_signature_without_a_sig_or_in_reduced_motion_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("reduce");
        QTest::newRow("classic") << "classic" << 0;
        QTest::newRow("gold, reduced") << "gold" << 1;
    }
    void no_signature_without_a_sig_or_in_reduced_motion()
    {
        QFETCH(QString, theme);
        QFETCH(int, reduce);
        Rig r(reduce);
        r.p->set_theme(theme);
        QSignalSpy bursts(r.p->sig0(), &DiceSigView::burst), motes(r.p->sig0(), &DiceSigView::motes);
        QSignalSpy settled(r.p, &DiceThrowBase::settled);
        r.p->throw_values({5});
        QVERIFY(!r.p->sig0()->shown());
        r.run_until([&] { return settled.count() > 0; }, 8.0);
        QCOMPARE(settled.count(), 1);
        QCOMPARE(bursts.count(), 0);
        QCOMPARE(motes.count(), 0);
        QVERIFY(!r.p->sig0()->halo_shown());
        // Checked only for reduced motion; the classic row has a glint of its own, so nothing is
        // claimed for it here.
        if (reduce)
            QCOMPARE(r.p->glint(), -1.0);
    }

    // A rattle stops what a settle left running.
    void rattle_stops_the_settle()
    {
        Rig r;
        QSignalSpy settled(r.p, &DiceThrowBase::settled);
        r.p->throw_values({2, 2}, QStringLiteral("firoozeh"));
        r.run_until([&] { return settled.count() > 0; }, 8.0);
        QVERIFY(r.p->sig0()->halo_shown());
        // Without this the checks after the rattle would pass even if the settle had never
        // started.
        QVERIFY(r.p->sig0()->settling());
        r.p->begin_anticipation(QStringLiteral("bottom"), 2);
        QVERIFY(!r.p->sig0()->halo_shown());
        QVERIFY(!r.p->sig0()->settling());
        QVERIFY(!r.p->sig0()->shown());
    }

    // One theme per idle frame on die 0, nearly invisible; 0.1 s after the last, die 0
    // hides and takes the current theme again.
    void warm_up_draws_each_theme_once_then_hides()
    {
        Rig r;
        r.p->set_theme(QStringLiteral("red"));
        QSignalSpy warm_fx(r.p, &DiceThrowBase::warm_fx);
        // The unknown key and the second gold are dropped while queueing, so four names leave two,
        // in the order given.
        r.p->warm({QStringLiteral("gold"), QStringLiteral("nope"), QStringLiteral("firoozeh"), QStringLiteral("gold")});
        QCOMPARE(warm_fx.count(), 1);
        QCOMPARE(r.p->warm_queue(), (QStringList{QStringLiteral("gold"), QStringLiteral("firoozeh")}));
        FrameTicker::Instance()->tick(FRAME);
        QCOMPARE(r.p->die0()->material_key(), QStringLiteral("gold"));
        QVERIFY(r.p->die0()->shown());
        QVERIFY(!r.p->die1()->shown());
        QCOMPARE(r.p->die0()->pos(), QPointF(4, 4));
        QCOMPARE(r.p->die0()->alpha(), 0.004);
        QCOMPARE(r.p->die0()->samples(), 2);
        // Warming changes what die 0 is drawn with, not the player's current theme.
        QCOMPARE(r.p->theme_key(), QStringLiteral("red"));
        FrameTicker::Instance()->tick(FRAME);
        QCOMPARE(r.p->die0()->material_key(), QStringLiteral("firoozeh"));
        QVERIFY(r.p->warm_queue().isEmpty());
        // The hide is due 0.1 s after the last theme's frame. 3 frames make 0.05 s, so the die is
        // still shown; the next run adds 5 more, about 0.13 s in total, and it is gone.
        r.run(0.05);
        QVERIFY(r.p->die0()->shown());
        r.run(0.07);
        QVERIFY(!r.p->die0()->shown());
        QCOMPARE(r.p->die0()->material_key(), QStringLiteral("red"));
    }

    // A throw that starts before the hide keeps its dice.
    void warm_up_hide_skipped_once_busy()
    {
        Rig r;
        r.p->warm({QStringLiteral("classic")});
        FrameTicker::Instance()->tick(FRAME);
        r.p->throw_values({1, 2});
        // Long enough to pass the 0.1 s at which the idle warm-up would have hidden die 0.
        r.run(0.2);
        QVERIFY(r.p->die0()->shown());
        QVERIFY(r.p->die1()->shown());
        QCOMPARE(r.p->die0()->material_key(), r.p->theme_key());
    }
};

// Needs the full main, not the guiless one, because a QQuickWindow cannot exist without a
// QGuiApplication.
QTEST_MAIN(TestDiceSignature)
#include "test_dice_signature.moc"
