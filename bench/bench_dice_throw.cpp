#include "benches.h"

#include "match/dice_throw/dice_throw.h"
#include "match/dice_throw/throw_geometry.h"

#include <cstdio>

namespace {
constexpr double FRAME_NS = 16.7e6;

void print_share(const char *name, double ns)
{
    std::printf("%-48s %12.1f us   %.5f of a 16.7 ms frame\n", name, ns / 1000.0, ns / FRAME_NS);
}

void bench_dice_throw_player()
{
    // The player's frame step with two dice in flight; every 40th frame throws again
    // (planning and finishing included), so the dice never come to rest.
    DiceThrowBase player;
    player.setSize(QSizeF(720, 1280));
    player.setProperty("reduce_motion_override", 0);
    player.seed_rng(2);
    player.throw_values({3, 5});
    int frames = 0;
    const double step_ns = bench_ns(20000, [&] {
        if (++frames % 40 == 0)
            player.throw_values({3, 5});
        player.step(1.0 / 60.0);
    });
    print_share("dice player frame step, two dice in flight", step_ns);
}

} // namespace

// Planning and finishing run on the main thread within a frame: shown as a share of one.
void bench_dice_throw()
{
    library(); // loaded once, outside the measurement
    DiceThrowGeometry g;
    g.seed_rng(1);
    const QRectF land(60, 200, 520, 380);
    int i = 0;
    LocalThrowPlan plan;
    const double plan_ns = bench_ns(20000, [&] {
        plan = g.plan_throw_local({1 + i % 6, 6 - i % 6}, i % 3 ? land : QRectF(60, 200, 90, 90), QPointF(0.2, -1));
        ++i;
    });
    print_share("dice plan_throw_local, two dice", plan_ns);
    const double finish_ns = bench_ns(5000, [&] {
        LocalThrowPlan p = plan;
        g.finish(p, {4, 1});
    });
    print_share("dice finishing a plan, two dice", finish_ns);
    bench_dice_throw_player();
}
