/*
 * Drives the dice player through its phases and checks what it shows and signals in each: a
 * rattle, then launch, flight and rest, or a fade back to idle. Time advances only through
 * hand-made ticks of the shared frame ticker, so durations are exact to a frame. A throw after a
 * rattle takes over the dice in motion and passes through the launch phase; a throw from idle
 * starts in flight. The tests also cover reduced motion, planned throws, dimming and themes. A
 * fixed seed makes each player's random picks repeatable.
 */
#include "match/dice_throw/dice_throw.h"

#include "core/frame_ticker.h"
#include "match/dice_throw/dice_themes.h"
#include "support/log_capture.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

constexpr double FRAME = 1.0 / 60.0;

// A player in an offscreen window, stepped by hand on the frame ticker.
struct Rig
{
    std::unique_ptr<QQuickWindow> win = std::make_unique<QQuickWindow>();
    DiceThrowBase *p = nullptr;

    explicit Rig(int reduce = 0, std::uint64_t seed = 5)
    {
        win->resize(720, 1280);
        p = new DiceThrowBase(win->contentItem());
        p->setSize(QSizeF(720, 1280));
        p->setProperty("reduce_motion_override", reduce);
        p->seed_rng(seed);
    }
    // Deletes the player before the window member is destroyed, while the item it sits in still
    // exists.
    ~Rig() { delete p; }

    // Steps frames until `until` holds or `sec` pass; the time stepped.
    template<typename F>
    double run_until(F until, double sec)
    {
        // Counts whole frames, so the time returned can pass the moment the condition came true by
        // up to one frame. A condition that holds at the start returns 0.
        double t = 0;
        while (t < sec - 1e-9 && !until()) {
            FrameTicker::Instance()->tick(FRAME);
            t += FRAME;
        }
        return t;
    }
    void run(double sec)
    {
        run_until([] { return false; }, sec);
    }
};

} // namespace

class TestDiceThrowPlayer : public QObject
{
    Q_OBJECT

private slots:
    void throw_takes_over_the_rattle()
    {
        Rig r;
        r.p->begin_anticipation(QStringLiteral("bottom"), 2);
        QCOMPARE(r.p->phase(), int(DiceThrowBase::RATTLE));
        QVERIFY(r.p->is_busy() && r.p->is_anticipating());
        const int mirror = r.p->rattle_mirror();
        QVERIFY(mirror == 0 || mirror == 1);
        // Copied before the throw, to show that the throw goes on with the plan the rattle had
        // already picked.
        const LocalThrowPlan pre = r.p->plan();
        r.run(0.5);
        QSignalSpy thrown(r.p, &DiceThrowBase::thrown), impacted(r.p, &DiceThrowBase::impacted),
            settled(r.p, &DiceThrowBase::settled);
        const ThrowPlan tp = r.p->throw_values({6, 6});
        QCOMPARE(thrown.count(), 1);
        QCOMPARE(r.p->phase(), int(DiceThrowBase::LAUNCH));
        QCOMPARE(r.p->plan().ti, pre.ti);
        QCOMPARE(int(r.p->plan().mirror), mirror);
        // -1 means that no rattle is running; its mirror choice now lives on in the plan.
        QCOMPARE(r.p->rattle_mirror(), -1);
        const double launch = r.run_until([&] { return r.p->phase() != DiceThrowBase::LAUNCH; }, 1.0);
        QVERIFY2(launch >= 0.07 - 1e-9 && launch <= 0.2 + FRAME, qPrintable(QString::number(launch)));
        // The duration promised by the throw covers the launch as well as the recorded flight. It
        // is known before the launch is stepped, so the two may differ by one frame.
        QVERIFY(std::abs(tp.dur - (r.p->plan().dur + launch)) <= FRAME + 1e-9);
        r.run_until([&] { return settled.count() > 0; }, 6.0);
        QCOMPARE(settled.count(), 1);
        QCOMPARE(settled.at(0).at(0).toList(), (QVariantList{6, 6}));
        QVERIFY(impacted.count() >= 1);
        for (const QList<QVariant> &a : impacted)
            QVERIFY(a.at(1).toDouble() > 0.15 && a.at(1).toDouble() <= 1.0);
        QCOMPARE(r.p->phase(), int(DiceThrowBase::REST));
        QVERIFY(!r.p->is_busy());
        QCOMPARE(r.p->die0()->top_value(), 6);
        QCOMPARE(r.p->die1()->top_value(), 6);
        // The level for a 72 px die at rest: log2(116 / 72) is about 0.688.
        QCOMPARE(r.p->die0()->face_lod() > 0.68 && r.p->die0()->face_lod() < 0.69, true);
        QCOMPARE(r.p->die0()->order(), 20);
        QCOMPARE(r.p->die0()->shadow_alpha(), 0.55);
        QCOMPARE(r.p->get_dice_rects().size(), 2);
        r.run(2.0); // rests until told otherwise
        QCOMPARE(settled.count(), 1);
        QCOMPARE(r.p->phase(), int(DiceThrowBase::REST));
    }

    void face_seen_at_the_hand_off_keeps_its_value()
    {
        int kept = 0;
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            Rig r(0, seed);
            r.p->begin_anticipation(QStringLiteral("bottom"), 2);
            // Each seed also hands off at a different moment, from 0.21 s to 0.5 s into the
            // rattle, so the dice are caught in many poses.
            r.run(0.2 + 0.01 * double(seed));
            // Both the value and the axis on top have to be read before the throw, which may
            // relabel the faces.
            const int before[2] = {r.p->die0()->top_value(), r.p->die1()->top_value()};
            const int top_axis[2] = {DiceThrowGeometry::top_axis(r.p->die0()->screen()),
                                     DiceThrowGeometry::top_axis(r.p->die1()->screen())};
            r.p->throw_values({3, 4});
            const DiceThrowRecord &rec = library().throws[std::size_t(r.p->plan().ti)];
            DiceDieView *views[2] = {r.p->die0(), r.p->die1()};
            for (int i = 0; i < 2; ++i) {
                bool allowed = false;
                // A candidate is a turn of the labels that brings the wanted value to the resting
                // top. If one of them leaves the axis now facing the viewer where it is, the face
                // in view can keep its number, and then it has to.
                for (const DiceMat3 &c : DiceThrowGeometry::label_candidates(rec.die[std::size_t(i)].top, i ? 4 : 3))
                    allowed = allowed || c * dice_tables::AXES[top_axis[i]] == dice_tables::AXES[top_axis[i]];
                if (allowed) {
                    QCOMPARE(views[i]->top_value(), before[i]);
                    ++kept;
                }
            }
        }
        // Guards against passing without a check: of the 60 dice, more than 10 must have had such
        // a candidate.
        QVERIFY(kept > 10);
    }

    void repeated_rattle_data()
    {
        QTest::addColumn<double>("moved");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("1 px: one rattle") << 1.0 << false;
        QTest::newRow("3 px: restarted") << 3.0 << true;
    }

    void repeated_rattle()
    {
        QFETCH(double, moved);
        QFETCH(bool, restarts);
        Rig r;
        QSignalSpy timed_out(r.p, &DiceThrowBase::anticipation_timed_out);
        r.p->begin_anticipation(QPointF(360, 1200), 2);
        r.run(3.0);
        r.p->begin_anticipation(QPointF(360 + moved, 1200), 2);
        // Brings the first rattle to 6.1 s, just past its limit of about 6 s. A move of 1 px
        // counts as the same rattle, so it has timed out; a move of 3 px started a new one, which
        // is only 3.1 s old.
        r.run(3.1);
        QCOMPARE(timed_out.count(), restarts ? 0 : 1);
        QCOMPARE(r.p->phase(), int(restarts ? DiceThrowBase::RATTLE : DiceThrowBase::FADING));
    }

    void rattle_times_out_once()
    {
        Rig r;
        QSignalSpy timed_out(r.p, &DiceThrowBase::anticipation_timed_out);
        r.p->begin_anticipation(QStringLiteral("left"), 1);
        r.run(5.9);
        QCOMPARE(timed_out.count(), 0);
        // Takes the rattle from 5.9 s to 6.05 s, so the two checks bracket the limit.
        r.run(0.15);
        QCOMPARE(timed_out.count(), 1);
        QCOMPARE(r.p->phase(), int(DiceThrowBase::FADING));
        r.run(0.2);
        QCOMPARE(r.p->phase(), int(DiceThrowBase::IDLE));
        QCOMPARE(timed_out.count(), 1);
        QVERIFY(!r.p->die0()->shown());
        QVERIFY(r.p->get_dice_rects().isEmpty());
        QVERIFY(r.p->get_dice_bounds().isEmpty());
    }

    void reduced_motion_shows_the_dice_at_rest()
    {
        Rig r(1);
        QSignalSpy impacted(r.p, &DiceThrowBase::impacted), settled(r.p, &DiceThrowBase::settled);
        const ThrowPlan tp = r.p->throw_values({2, 5});
        QVERIFY(tp.reduced);
        // Nothing flies in reduced motion, but the phase is still the flight one until settled is
        // sent.
        QCOMPARE(r.p->phase(), int(DiceThrowBase::FLIGHT));
        r.run(5 * FRAME); // fading in over 0.18 s
        // Alpha rises in a straight line: 5 frames are 0.083 s, and 0.083 / 0.18 is about 0.46.
        QVERIFY(std::abs(r.p->die0()->alpha() - 5 * FRAME / 0.18) < 1e-9);
        QCOMPARE(r.p->die0()->top_value(), 2);
        QCOMPARE(r.p->die1()->top_value(), 5);
        // Adds the 5 frames already stepped, so the time counts from the throw. It has to be 0.3
        // s, or at most one frame later.
        const double at = 5 * FRAME + r.run_until([&] { return settled.count() > 0; }, 1.0);
        QVERIFY2(at >= 0.3 - 1e-9 && at <= 0.3 + FRAME + 1e-9, qPrintable(QString::number(at)));
        QCOMPARE(impacted.count(), 0);
        QCOMPARE(r.p->glint(), -1.0);
    }

    void fade_in_flight_sends_no_settled()
    {
        Rig r;
        QSignalSpy settled(r.p, &DiceThrowBase::settled);
        r.p->throw_values({3, 4});
        QCOMPARE(r.p->phase(), int(DiceThrowBase::FLIGHT));
        r.run(0.2);
        r.p->fade_out(0.25);
        QCOMPARE(r.p->phase(), int(DiceThrowBase::FADING));
        r.run(0.1);
        // 0.1 s into a fade of 0.25 s the dice still have their rectangles; they are dropped only
        // when the phase turns idle.
        QCOMPARE(r.p->get_dice_rects().size(), 2);
        r.run(0.2);
        QCOMPARE(r.p->phase(), int(DiceThrowBase::IDLE));
        QVERIFY(r.p->get_dice_rects().isEmpty());
        // Longer than the fade by far, to show that the interrupted throw does not report a result
        // late.
        r.run(2.0);
        QCOMPARE(settled.count(), 0);
    }

    void values_are_clamped_and_cut_to_two()
    {
        Rig r;
        QSignalSpy settled(r.p, &DiceThrowBase::settled);
        const ThrowPlan tp = r.p->throw_values({0, 9, 4});
        // 0 is raised to 1, 9 is lowered to 6, and the third value is dropped.
        QCOMPARE(tp.values, (QList<int>{1, 6}));
        r.run_until([&] { return settled.count() > 0; }, 6.0);
        QCOMPARE(settled.at(0).at(0).toList(), (QVariantList{1, 6}));
        QCOMPARE(r.p->die0()->top_value(), 1);
        QCOMPARE(r.p->die1()->top_value(), 6);
        QVERIFY(r.p->throw_values({}).is_empty());
    }

    void dice_counts_across_the_hand_off()
    {
        {
            Rig r;
            QSignalSpy settled(r.p, &DiceThrowBase::settled);
            r.p->begin_anticipation(QStringLiteral("bottom"), 2);
            r.run(0.3);
            r.p->throw_values({5});
            QVERIFY(r.p->die0()->shown());
            QVERIFY(!r.p->die1()->shown());
            r.run_until([&] { return settled.count() > 0; }, 6.0);
            QCOMPARE(settled.at(0).at(0).toList(), (QVariantList{5}));
        }
        Rig r;
        r.p->begin_anticipation(QStringLiteral("bottom"), 1);
        r.run(0.3);
        r.p->throw_values({2, 3});
        QCOMPARE(r.p->phase(), int(DiceThrowBase::LAUNCH));
        // Both start where the one rattling die was, the second 1.1 die edges beside it.
        const DiceDieView *a = r.p->die0(), *b = r.p->die1();
        // Divides out the span and the 72 px die to get how much larger the die looks at its
        // present height. The gap grows with it: 1.1 * 72 is 79.2 px at a factor of 1.
        const double kz = a->quad() / (library().span * 72.0);
        const double apart = std::hypot(a->pos().x() - b->pos().x(), a->pos().y() - b->pos().y());
        QVERIFY2(std::abs(apart - 1.1 * 72 * kz) < 1e-6, qPrintable(QString::number(apart)));
    }

    void impact_effects_follow_the_theme()
    {
        for (const char *theme : {"classic", "firoozeh"}) {
            Rig r(0, 9);
            QSignalSpy fx(r.p, &DiceThrowBase::impact_fx), impacted(r.p, &DiceThrowBase::impacted);
            r.p->throw_values({2, 3}, theme);
            r.run(4.0);
            // Every impact sends exactly one effect, even when the theme adds neither ring nor
            // sparks.
            QCOMPARE(fx.count(), impacted.count());
            int rings = 0, sparks = 0;
            for (const QList<QVariant> &a : fx) {
                const QVariantMap m = a.at(0).toMap();
                QVERIFY(m.value("dust").toBool());
                rings += m.value("ring").toBool();
                sparks += m.value("sparks").toBool();
            }
            if (QByteArray(theme) == "classic") {
                QCOMPARE(rings + sparks, 0);
            } else {
                QVERIFY(rings >= 1 && rings <= 2); // a die's first impact only
                // The first impact of a die brings both ring and sparks, while a later strong one
                // brings sparks alone, so sparks can only be equal or more.
                QVERIFY(sparks >= rings);
            }
        }
    }

    void dimming()
    {
        Rig r;
        r.p->throw_values({1, 2});
        r.p->set_die_spent(1, true);
        QCOMPARE(r.p->die1()->exposure(), 0.4);
        // Dim is one minus exposure, so a spent die at 0.4 reads as 0.6.
        QVERIFY(std::abs(r.p->get_die_dim(1) - 0.6) < 1e-12);
        QCOMPARE(r.p->get_die_dim(0), 0.0);
        // An index with no die reads as not dimmed.
        QCOMPARE(r.p->get_die_dim(2), 0.0);
        r.p->set_die_dim(0, 0.5, 0.5);
        r.run(0.25);
        // Halfway through the 0.5 s change the exposure is halfway from 1 to 0.5. One frame moves
        // it by about 0.017, which the tolerance of 0.02 allows for.
        QVERIFY(std::abs(r.p->die0()->exposure() - 0.75) < 0.02);
        r.run(0.3);
        QCOMPARE(r.p->die0()->exposure(), 0.5);
        // A dim above 1 is clamped, so exposure stops at 0 and does not turn negative.
        r.p->set_die_dim(0, 3.0);
        QCOMPARE(r.p->die0()->exposure(), 0.0);
        r.p->throw_values({3, 4});
        QCOMPARE(r.p->die0()->exposure(), 1.0);
        QCOMPARE(r.p->die1()->exposure(), 1.0);
    }

    void planned_throws()
    {
        Rig r;
        LogCapture log;
        const LocalThrowPlan plan = r.p->plan_throw_local({1, 1}, QRectF(100, 300, 500, 400), QPointF(0, -1));
        QCOMPARE(plan.n, 2);
        // The plan was made for two dice, so a single value is refused: an empty plan comes back,
        // one line is logged and the player stays idle.
        QVERIFY(r.p->throw_planned({4}, plan).is_empty());
        QCOMPARE(log.matching("dice_throw: refusing").size(), 1);
        QCOMPARE(r.p->phase(), int(DiceThrowBase::IDLE));
        QVERIFY(r.p->throw_planned({4, 4}, LocalThrowPlan{}).is_empty());
        // Instant ignores a running rattle and shows the dice at rest.
        r.p->begin_anticipation(QStringLiteral("bottom"), 2);
        const ThrowPlan tp = r.p->throw_planned({4, 2}, plan, {}, true);
        QVERIFY(tp.reduced);
        QCOMPARE(r.p->phase(), int(DiceThrowBase::FLIGHT));
        QCOMPARE(r.p->die0()->top_value(), 4);
        QCOMPARE(r.p->die1()->top_value(), 2);
        QCOMPARE(tp.rest_rects.size(), 2);
    }

    void themes()
    {
        Rig r;
        QCOMPARE(r.p->theme_key(), QStringLiteral("classic"));
        r.p->set_theme("gold");
        QCOMPARE(r.p->theme_key(), QStringLiteral("gold"));
        r.p->set_theme("");
        r.p->set_theme("obsidian");
        // Neither the empty key nor the unknown one replaces gold.
        QCOMPARE(r.p->theme_key(), QStringLiteral("gold"));
        r.p->throw_values({1}, "firoozeh");
        // A theme passed with a throw becomes the current one and does not end with that throw.
        QCOMPARE(r.p->theme_key(), QStringLiteral("firoozeh"));
        r.p->clear();
        r.p->warm({"gold", "nope", "gold", "khatam"});
        QCOMPARE(r.p->warm_queue(), (QStringList{"gold", "khatam"}));
        // One theme is drawn per frame, so two frames empty a queue of two.
        r.run(2 * FRAME);
        QVERIFY(r.p->warm_queue().isEmpty());
        DiceThemes::set_local_choice([] { return QStringLiteral("minakari"); });
        r.p->warm();
        // With no list given, the local player's own theme is warmed first and classic after it.
        QCOMPARE(r.p->warm_queue(), (QStringList{"minakari", "classic"}));
        // The hook is global and would otherwise still answer for tests that run later in this
        // process.
        DiceThemes::set_local_choice({});
    }
};

QTEST_MAIN(TestDiceThrowPlayer)
#include "test_dice_throw_player.moc"
