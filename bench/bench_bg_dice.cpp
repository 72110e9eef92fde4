/*
 * Feeds a corpus of positions to a dice director, takes the placement job it builds for each and
 * replays that job's search under five seeds. Each seed also times the search with its deadline
 * already past and an ordinary player's throw, so the three sample lists grow together. The
 * figures are printed as percentiles against the planning deadline or a frame, followed by how
 * often each outcome came up.
 */
#include "benches.h"

#include "game/backgammon/bg_dice_director.h"
#include "match/dice_throw/dice_throw.h"
#include "bg_dice_corpus.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

constexpr double FRAME_MS = 16.7;

} // namespace

using bg_corpus::Case;
using bg_corpus::corpus;
using bg_corpus::pct;

// The throw planner's search over a corpus of positions (real throw library, 72 px dice),
// the job built on the main thread, and the player's own landing plan timed beside them.
void bench_bg_dice()
{
    library();
    DiceThrowBase dice;
    dice.setSize(QSizeF(1280, 720));
    QQuickItem board;
    FixtureDirector dir;
    dir.local_id = QStringLiteral("P1");
    dir.setup(&dice, &board, nullptr);
    DiceThrowGeometry player_geo;
    player_geo.seed_rng(1);

    const std::vector<Case> cases = corpus(300);
    std::vector<double> pick_ms, fallback_ms, job_ms, base_ms;
    std::map<QString, int> gates;
    int none = 0, picks = 0;
    for (const Case &c : cases) {
        // A record without dice goes in first, so each case arrives as a change from an empty
        // throw and not from the case before it.
        dir.on_state(bg_fixture::state(c.turn, {}));
        dir.on_state(c.state);
        // A skipped position adds no sample, so the printed position count can be below 300.
        if (!dir.has_pending_job())
            continue;
        const BgDiceDirector::PlacementJob job = dir.pending_job();
        dir.join_all(); // the director's own search, not timed here
        job_ms.push_back(job.job_usec / 1000.0);
        for (int seed = 1; seed <= 5; ++seed) {
            // A fresh copy for each seed keeps the expired deadline set below from reaching the
            // next seed's timed search.
            BgDiceJob j = job.planner;
            j.seed = std::uint64_t(seed);
            double ms = 0;
            const BgPlacementResult r = bg_corpus::timed_pick(j, seed, &ms);
            pick_ms.push_back(ms);
            ++picks;
            if (!r.has_plan)
                ++none;
            else
                ++gates[r.gate];

            // One microsecond in the past: the search starts with its time used up, which leaves
            // the fallback as the work being timed. It has to follow the normal pick, which uses
            // the same copy.
            j.deadline_usec = BgDicePlanner::now_usec() - 1;
            QElapsedTimer t;
            t.start();
            BgDicePlanner::pick(j);
            fallback_ms.push_back(double(t.nsecsElapsed()) / 1e6);

            // Baseline: the player's landing plan and its finishing, as a plain throw does.
            t.restart();
            // The throw aims at the job's first candidate landing, or at a fixed 400 by 400 area
            // when there are no candidates.
            LocalThrowPlan p = player_geo.plan_throw_local({3, 5}, j.cands && !j.cands->empty() ? j.cands->front().landing
                                                                                               : QRectF(700, 160, 400, 400),
                                                           QPointF(0.38, -1));
            player_geo.finish(p);
            base_ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    // The median is the divisor for every multiple below, even those of the p95 and worst picks.
    const double base = pct(base_ms, 0.5);
    const double budget = BgDiceDirector::PLAN_DEADLINE_MSEC;
    std::printf("bg dice planner: %d positions, %d searches\n", int(job_ms.size()), picks);
    std::printf("%-48s %10.3f ms\n", "baseline: player's plan + finish, p50", base);
    // With a 220 ms deadline and a 0.5 ms baseline, an 11 ms pick prints as 0.0500 of the deadline
    // and 22.0 x baseline.
    std::printf("%-48s %10.3f ms   %.4f of the %.0f ms deadline   %.1f x baseline\n", "pick p50",
                pct(pick_ms, 0.5), pct(pick_ms, 0.5) / budget, budget, pct(pick_ms, 0.5) / base);
    std::printf("%-48s %10.3f ms   %.4f of the %.0f ms deadline   %.1f x baseline\n", "pick p95",
                pct(pick_ms, 0.95), pct(pick_ms, 0.95) / budget, budget, pct(pick_ms, 0.95) / base);
    std::printf("%-48s %10.3f ms   %.4f of the %.0f ms deadline   %.1f x baseline\n", "pick worst",
                pct(pick_ms, 1.0), pct(pick_ms, 1.0) / budget, budget, pct(pick_ms, 1.0) / base);
    std::printf("%-48s %10.3f ms   %.4f of the %.0f ms deadline   %.1f x baseline\n", "fallback alone p95",
                pct(fallback_ms, 0.95), pct(fallback_ms, 0.95) / budget, budget, pct(fallback_ms, 0.95) / base);
    std::printf("%-48s %10.3f ms   %.4f of a %.1f ms frame\n", "job on the main thread p50", pct(job_ms, 0.5),
                pct(job_ms, 0.5) / FRAME_MS, FRAME_MS);
    std::printf("%-48s %10.3f ms   %.4f of a %.1f ms frame\n", "job on the main thread p95", pct(job_ms, 0.95),
                pct(job_ms, 0.95) / FRAME_MS, FRAME_MS);
    // The floor of 1 keeps the division defined when no search ran; the rate is then 0.
    std::printf("%-48s %10.4f\n", "rate: no plan", double(none) / std::max(picks, 1));
    // Gates are counted only for searches that gave a plan, so "none" here is a gate's name,
    // separate from the no-plan rate. A gate that never came up is inserted as 0 by the lookup and
    // still gets its line.
    for (const char *g : {"swept", "frames", "wide", "none"})
        std::printf("rate: gate %-37s %10.4f\n", g, double(gates[QString::fromLatin1(g)]) / std::max(picks, 1));
    // The director holds pointers to the dice and board above, so its searches are stopped and
    // joined before these locals go away.
    dir.stop();
    dir.join_all();
}
