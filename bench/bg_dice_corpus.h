#pragma once

// The throw planner's corpus of positions, shared by the classic and the living benches:
// the four fixtures, then random positions (15 checkers a side spread over the points, one
// colour a point, a few on the bar, any roll, either player to move); and percentiles.

#include "game/backgammon/bg_dice_director.h"
#include "game/backgammon/bg_dice_planner.h"
#include "support/bg_dice_geometry.h"

#include <QElapsedTimer>

#include <QJsonArray>
#include <QRandomGenerator>

#include <algorithm>
#include <vector>

namespace bg_corpus {

struct Case
{
    QJsonObject state;
    QString turn;
};

inline QJsonObject with_bars(QJsonObject s, int bar_w, int bar_b)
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
inline std::vector<Case> corpus(int randoms)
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

inline double pct(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5))];
}


// One search of a job with a seed under the director's deadline; its milliseconds in ms.
inline BgPlacementResult timed_pick(BgDiceJob j, int seed, double *ms)
{
    j.seed = std::uint64_t(seed);
    QElapsedTimer t;
    t.start();
    j.deadline_usec = BgDicePlanner::now_usec() + std::int64_t(BgDiceDirector::PLAN_DEADLINE_MSEC) * 1000;
    const BgPlacementResult r = BgDicePlanner::pick(j);
    *ms = double(t.nsecsElapsed()) / 1e6;
    return r;
}

} // namespace bg_corpus
