#include "benches.h"

#include "game/backgammon/bg_dice_director.h"
#include "match/dice_throw/dice_throw.h"
#include "support/bg_dice_geometry.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

constexpr double FRAME_MS = 16.7;

struct Case
{
    QJsonObject state;
    QString turn;
};

QJsonObject with_bars(QJsonObject s, int bar_w, int bar_b)
{
    QJsonObject bs = s["BoardState"].toObject();
    QJsonObject p1 = bs["Player1State"].toObject(), p2 = bs["Player2State"].toObject();
    p1["PiecesOnBar"] = bar_w;
    p2["PiecesOnBar"] = bar_b;
    bs["Player1State"] = p1;
    bs["Player2State"] = p2;
    s["BoardState"] = bs;
    return s;
}

// The four fixtures, then random positions: 15 checkers a side spread over the points
// (one colour a point), a few on the bar, any roll, either player to move.
std::vector<Case> corpus(int randoms)
{
    using bg_fixture::state;
    std::vector<Case> out;
    out.push_back({state("P1", {3, 5}, bg_fixture::starting()), "P1"});
    QMap<int, QPair<int, int>> crowd;
    for (int p = 0; p < 24; ++p)
        crowd.insert(p, {p % 3 == 0 ? 5 : 2, p < 12 ? 2 : 1});
    out.push_back({state("P1", {6, 6, 6, 6}, crowd), "P1"});
    out.push_back({with_bars(state("P2", {2, 4}, bg_fixture::starting()), 2, 3), "P2"});
    QMap<int, QPair<int, int>> home;
    for (int p = 18; p < 24; ++p)
        home.insert(p, {p == 23 ? 5 : 2, 1});
    for (int p = 0; p < 6; ++p)
        home.insert(p, {p == 0 ? 5 : 2, 2});
    out.push_back({state("P1", {1, 2}, home), "P1"});

    QRandomGenerator rng(2026);
    for (int n = 0; n < randoms; ++n) {
        QMap<int, QPair<int, int>> pts;
        int bar[2] = {0, 0};
        for (int colour = 1; colour <= 2; ++colour) {
            int left = 15;
            bar[colour - 1] = rng.bounded(3);
            left -= bar[colour - 1];
            while (left > 0) {
                const int p = rng.bounded(24);
                if (pts.contains(p) && pts[p].second != colour)
                    continue;
                const int k = std::min(left, 1 + rng.bounded(4));
                pts[p] = {pts.value(p, {0, colour}).first + k, colour};
                left -= k;
            }
        }
        const int a = 1 + rng.bounded(6), b = rng.bounded(6) == 0 ? a : 1 + rng.bounded(6);
        const QJsonArray dice = a == b ? QJsonArray{a, a, a, a} : QJsonArray{a, b};
        const QString turn = rng.bounded(2) ? QStringLiteral("P1") : QStringLiteral("P2");
        out.push_back({with_bars(state(turn, dice, pts), bar[0], bar[1]), turn});
    }
    return out;
}

double pct(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5))];
}

} // namespace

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
        dir.on_state(bg_fixture::state(c.turn, {}));
        dir.on_state(c.state);
        if (!dir.has_pending_job())
            continue;
        const BgDiceDirector::PlacementJob job = dir.pending_job();
        dir.join_all(); // the director's own search, not timed here
        job_ms.push_back(job.job_usec / 1000.0);
        for (int seed = 1; seed <= 5; ++seed) {
            BgDiceJob j = job.planner;
            j.seed = std::uint64_t(seed);
            QElapsedTimer t;
            t.start();
            j.deadline_usec = BgDicePlanner::now_usec() + std::int64_t(BgDiceDirector::PLAN_DEADLINE_MSEC) * 1000;
            const BgPlacementResult r = BgDicePlanner::pick(j);
            pick_ms.push_back(double(t.nsecsElapsed()) / 1e6);
            ++picks;
            if (!r.has_plan)
                ++none;
            else
                ++gates[r.gate];

            j.deadline_usec = BgDicePlanner::now_usec() - 1;
            t.restart();
            BgDicePlanner::pick(j);
            fallback_ms.push_back(double(t.nsecsElapsed()) / 1e6);

            // Baseline: the player's landing plan and its finishing, as a plain throw does.
            t.restart();
            LocalThrowPlan p = player_geo.plan_throw_local({3, 5}, j.cands && !j.cands->empty() ? j.cands->front().landing
                                                                                               : QRectF(700, 160, 400, 400),
                                                           QPointF(0.38, -1));
            player_geo.finish(p);
            base_ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    const double base = pct(base_ms, 0.5);
    const double budget = BgDiceDirector::PLAN_DEADLINE_MSEC;
    std::printf("bg dice planner: %d positions, %d searches\n", int(job_ms.size()), picks);
    std::printf("%-48s %10.3f ms\n", "baseline: player's plan + finish, p50", base);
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
    std::printf("%-48s %10.4f\n", "rate: no plan", double(none) / std::max(picks, 1));
    for (const char *g : {"swept", "frames", "wide", "none"})
        std::printf("rate: gate %-37s %10.4f\n", g, double(gates[QString::fromLatin1(g)]) / std::max(picks, 1));
    dir.stop();
    dir.join_all();
}
