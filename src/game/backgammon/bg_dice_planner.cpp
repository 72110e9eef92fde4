/*
 * Searches for a recorded throw of two dice that can be turned, mirrored and shifted to rest
 * inside a landing zone without crossing an obstacle. pick() walks the candidates and their
 * directions, plan_throw() draws a random placement, and side_angle() and flight_depth() accept or
 * reject it. The tests see the dice as rectangles that drawn() derives from the recorded frames
 * through _vframe(), _table() and _screen(). If nothing passes within the tries and time allowed,
 * the least bad plan is returned instead. Random numbers come from the job's seed, so the same job
 * and library repeat the same search unless the deadline cuts it short.
 */
#include "game/backgammon/bg_dice_planner.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr double DEG = M_PI / 180.0;

// With y pointing down, a positive angle turns clockwise on screen.
QPointF rotate(const QPointF &v, double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {v.x() * c - v.y() * s, v.x() * s + v.y() * c};
}

// A zero vector becomes straight up, which avoids a division by zero.
QPointF unit(const QPointF &v)
{
    const double l = std::hypot(v.x(), v.y());
    return l > 0 ? v / l : QPointF(0, -1);
}

// Absolute angle between two vectors, radians; 0 when either is zero.
double angle_between(const QPointF &a, const QPointF &b)
{
    const double cross = a.x() * b.y() - a.y() * b.x();
    const double dot = a.x() * b.x() + a.y() * b.y();
    // Using atan2 of cross and dot means the vectors need not have unit length; the result lies
    // between 0 and pi.
    return std::abs(std::atan2(cross, dot));
}

QRectF centred(const QPointF &c, double hx, double hy)
{
    return {c.x() - hx, c.y() - hy, 2 * hx, 2 * hy};
}

QRectF square(const QPointF &c, double half)
{
    return centred(c, half, half);
}

// Rectangles that merely touch do not meet, because their overlap depth is 0.
bool meets(const QRectF &r, const std::vector<QRectF> &rects)
{
    for (const QRectF &o : rects)
        if (BgDicePlanner::_overlap_depth(r, o) > 0)
            return true;
    return false;
}

} // namespace

QVariantMap BgLandingCand::to_variant() const
{
    QVariantList ds;
    for (const BgFanEntry &e : dirs)
        ds << QVariant(QVariantList{e.dir, e.offset, e.wide});
    return {{QStringLiteral("mode"), mode},
            {QStringLiteral("tag"), tag},
            {QStringLiteral("landing"), landing},
            {QStringLiteral("dirs"), ds}};
}

QString BgPlanWhy::text() const
{
    return QStringLiteral("fit=%1 side=%2 hit=%3").arg(fit).arg(side).arg(hit);
}

QVariantMap BgPlanWhy::to_variant() const
{
    return {{QStringLiteral("fit"), fit}, {QStringLiteral("side"), side}, {QStringLiteral("hit"), hit}};
}

QVariantMap BgPlacementResult::to_variant() const
{
    QVariantMap m{{QStringLiteral("tries"), tries},
                  {QStringLiteral("usec"), qint64(usec)},
                  {QStringLiteral("why"), why.to_variant()}};
    // The plan's keys are present only when there is a plan, while the counters are written either
    // way.
    if (has_plan) {
        m.insert(QStringLiteral("plan"), plan.to_variant());
        m.insert(QStringLiteral("cand"), cand);
        m.insert(QStringLiteral("mode"), mode);
        m.insert(QStringLiteral("tag"), tag);
        m.insert(QStringLiteral("gate"), gate);
        m.insert(QStringLiteral("depth"), depth);
    }
    return m;
}

// This is the SplitMix64 generator: the state moves on by a fixed step and a mixed copy is
// returned. It relies on unsigned wrap-around, and a seed of zero works too.
std::uint64_t BgDiceRng::next()
{
    std::uint64_t z = (_s += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double BgDiceRng::uniform()
{
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result
    // can be 0 but never 1.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

// The steady clock does not jump when the system time is changed. Its values are fit for comparing
// with each other, not for showing as a time of day.
std::int64_t BgDicePlanner::now_usec()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Builds the directions to try by turning line in steps to both sides, nearest first, which is
// also the order pick() uses. For line (0.38, -1) and axis (0, -1) the angle is 0.36 at offset 0,
// 0.66 at 0.3 and 0.06 at -0.3.
QList<BgFanEntry> BgDicePlanner::fan(QPointF line, QPointF axis)
{
    static const double OFFSETS[] = {0, 0.3, -0.3, 0.6, -0.6, 0.9, -0.9, 1.2, -1.2, 1.5, -1.5};
    const QPointF l = unit(line), a = unit(axis);
    // The extra 0.3 radians match the largest random turn in plan_throw(), which may bring a
    // direction just outside a limit back within it.
    const double keep = SIDE_MAX * DEG + 0.3, wide = SIDE_ANG * DEG + 0.3;
    QList<BgFanEntry> out;
    for (double off : OFFSETS) {
        const QPointF d = rotate(l, off);
        const double ang = angle_between(d, a);
        if (ang <= keep)
            out << BgFanEntry{d, off, ang > wide};
    }
    return out;
}

// Turns a recorded position into screen axes: recorded y points up, so it is negated. Mirroring
// comes before the rotation, and plan_throw() computes delta on that basis.
QPointF BgDicePlanner::_vframe(double x, double y, bool mirror, double delta)
{
    return rotate(QPointF(mirror ? -x : x, -y), delta);
}

// Recorded positions are in die widths, so they are scaled by die_px before the origin is added.
QPointF BgDicePlanner::_table(const BgDiceJob &job, const LocalThrowPlan &plan, double x, double y)
{
    return plan.origin + _vframe(x, y, plan.mirror, plan.delta) * job.die_px;
}

// Perspective scale for height z, where 0.5 is a die at rest and gives 1. A rise of half HC
// doubles the size. The lower bound of 1 keeps the divisor from reaching zero for very high
// frames.
double BgDicePlanner::_k(double z)
{
    return DiceThrowGeometry::HC / std::max(DiceThrowGeometry::HC - (z - 0.5), 1.0);
}

// Raised dice shift away from the view centre: a point 100 to the right of it is drawn 120 to the
// right at a scale of 1.2.
QPointF BgDicePlanner::_screen(const BgDiceJob &job, const QPointF &table, double z)
{
    return table + (table - job.center) * (_k(z) - 1.0);
}

// The shadow lies 0.05 die widths from a resting die, scaled along LIGHT_DIR, and moves further
// off as the die rises.
QPointF BgDicePlanner::_shadow_off(const BgDiceJob &job, double z)
{
    return DiceThrowGeometry::LIGHT_DIR * (job.die_px * (0.05 + 0.32 * std::max(z - 0.5, 0.0)));
}

DiceMat3 BgDicePlanner::_S(const LocalThrowPlan &plan, const DiceFrame &f)
{
    return DiceThrowGeometry::screen_orientation(plan, f);
}

// Returns the shorter side of the common area, so an overlap of 10 by 4 has depth 4. Separate or
// touching rectangles give 0.
double BgDicePlanner::_overlap_depth(const QRectF &a, const QRectF &b)
{
    const double w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return w > 0 && h > 0 ? std::min(w, h) : 0.0;
}

// Draws one random throw and places it so that both resting dice fall in landing. An empty by2
// gives an empty plan. Each die of a record needs at least one frame, since the last one is read
// as its rest.
LocalThrowPlan BgDicePlanner::plan_throw(const DiceThrowLibrary &lib, const std::vector<int> &by2, BgDiceRng &rng,
                                         const BgDiceJob &job, const QRectF &landing, QPointF from_dir)
{
    if (by2.empty())
        return {};
    if (from_dir.isNull())
        from_dir = QPointF(0, -1);
    // The upper bound keeps the index in the list even if the product rounds up to its size.
    const std::size_t pick = std::min(std::size_t(rng.uniform() * double(by2.size())), by2.size() - 1);
    const int ti = by2[pick];
    const DiceThrowRecord &rec = lib.throws[std::size_t(ti)];
    // A negative job.mirror leaves the choice to chance, 1 forces the mirrored throw and other
    // values the plain one.
    const bool mirror = job.mirror < 0 ? rng.uniform() < 0.5 : job.mirror == 1;
    // The travel vector gets the same flips as _vframe() applies, otherwise delta would aim the
    // throw the wrong way.
    QPointF t(rec.travel_x, -rec.travel_y);
    if (mirror)
        t.setX(-t.x());
    const double turn = rng.uniform() * 0.6 - 0.3;

    LocalThrowPlan plan;
    plan.ti = ti;
    plan.n = 2;
    plan.values = {1, 1};
    plan.mirror = mirror;
    // Turns the recorded travel onto from_dir and adds up to 0.3 radians to either side. A throw
    // recorded to the right and wanted upwards gets -90 degrees, give or take about 17.
    plan.delta = std::atan2(from_dir.y(), from_dir.x()) - std::atan2(t.y(), t.x()) + turn;

    // Resting places are first worked out for an origin of zero, with c as their middle; the
    // origin follows at the end.
    QPointF rest[2];
    QPointF c;
    const int n = std::min(2, int(rec.die.size()));
    for (int i = 0; i < n; ++i) {
        const DiceFrame &last = rec.die[std::size_t(i)].frames.back();
        rest[i] = _vframe(last.x, last.y, mirror, plan.delta) * job.die_px;
        c += rest[i];
    }
    c /= double(std::max(n, 1));
    const double half = job.die_px * FIT;
    QPointF lo(1e300, 1e300), hi(-1e300, -1e300);
    for (int i = 0; i < n; ++i) {
        const QPointF p = rest[i] - c;
        lo = QPointF(std::min(lo.x(), p.x() - half), std::min(lo.y(), p.y() - half));
        hi = QPointF(std::max(hi.x(), p.x() + half), std::max(hi.y(), p.y() + half));
    }
    // Room is what the landing leaves beside the box around both dice, and a negative value means
    // it does not fit. A 150 by 120 box in a 200 by 100 landing leaves 50 and -20, so fit_err is
    // 20.
    const QPointF room(landing.width() - (hi.x() - lo.x()), landing.height() - (hi.y() - lo.y()));
    plan.fit_err = std::max(0.0, -room.x()) + std::max(0.0, -room.y());
    // Both numbers are drawn even if there is no room to use them, so the random sequence does not
    // depend on the fit.
    const double u = rng.uniform(), v = rng.uniform();
    QPointF target = landing.topLeft() - lo + QPointF(u * std::max(room.x(), 0.0), v * std::max(room.y(), 0.0));
    // On an axis without room the box is centred, which spreads the overhang evenly over both
    // sides.
    if (room.x() < 0)
        target.setX(landing.center().x() - (lo.x() + hi.x()) / 2);
    if (room.y() < 0)
        target.setY(landing.center().y() - (lo.y() + hi.y()) / 2);
    plan.origin = target - c;
    plan.land = landing;
    plan.dir = from_dir;
    return plan;
}

// Returns in degrees how far the throw strays from axis. The first-to-last movements of the dice
// are summed, so the die that travels further weighs more. The origin cancels out in the
// differences.
double BgDicePlanner::side_angle(const DiceThrowLibrary &lib, const BgDiceJob &job, const LocalThrowPlan &plan,
                                 QPointF axis)
{
    if (plan.is_empty())
        return 0;
    const DiceThrowRecord &rec = lib.throws[std::size_t(plan.ti)];
    QPointF sum;
    for (int i = 0; i < plan.n && i < int(rec.die.size()); ++i) {
        const auto &fr = rec.die[std::size_t(i)].frames;
        sum += _table(job, plan, fr.back().x, fr.back().y) - _table(job, plan, fr.front().x, fr.front().y);
    }
    return angle_between(sum, axis) / DEG;
}

// Returns the screen rectangle of the die first and that of its shadow second; flight_depth() and
// rest_rects() rely on this order.
std::array<QRectF, 2> BgDicePlanner::drawn(const BgDiceJob &job, const LocalThrowPlan &plan, const DiceFrame &f)
{
    const DiceMat3 s = _S(plan, f);
    // The absolute column parts give the half size of a rotated cube, and RB_Y is added whatever
    // the rotation. Unrotated that is RB_X + RB_Y; turned flat by 45 degrees it is about 1.41 *
    // RB_X + RB_Y.
    const double ex = RB_X * (std::abs(s.col[0].x) + std::abs(s.col[1].x) + std::abs(s.col[2].x)) + RB_Y;
    const double ey = RB_X * (std::abs(s.col[0].y) + std::abs(s.col[1].y) + std::abs(s.col[2].y)) + RB_Y;
    const double lift = std::max(f.z - 0.5, 0.0);
    const QPointF table = _table(job, plan, f.x, f.y);
    const double k = _k(f.z);
    const QRectF die = centred(_screen(job, table, f.z), ex * job.die_px * k + AA, ey * job.die_px * k + AA);
    const double grow = 0.02 + 0.06 * lift, sk = job.die_px * (1 + 0.1 * lift);
    // The shadow starts from the table position, not the raised one, and spreads with height. AA
    // is added after scaling, so it stays a fixed margin.
    const QRectF shadow = centred(table + _shadow_off(job, f.z), (ex + grow) * sk + AA, (ey + grow) * sk + AA);
    return {die, shadow};
}

// Finds the deepest overlap of dice and shadows with rects along the whole flight. With stop set
// it returns the first overlap found, which answers whether there is one but not how deep the
// worst is.
double BgDicePlanner::flight_depth(const DiceThrowLibrary &lib, const BgDiceJob &job, const LocalThrowPlan &plan,
                                   const std::vector<QRectF> &rects, bool stop)
{
    if (plan.is_empty() || rects.empty())
        return 0;
    const DiceThrowRecord &rec = lib.throws[std::size_t(plan.ti)];
    double deepest = 0;
    std::vector<std::array<QRectF, 2>> cache;
    std::vector<char> done;
    for (int i = 0; i < plan.n && i < int(rec.die.size()); ++i) {
        const std::vector<DiceFrame> &fr = rec.die[std::size_t(i)].frames;
        const int n = int(fr.size());
        if (n == 0)
            continue;
        cache.assign(std::size_t(n), {});
        done.assign(std::size_t(n), 0);
        // Neighbouring steps share frames, so each is drawn at most once per die. The returned
        // references stay valid because the cache keeps its size while a die is being checked.
        auto at = [&](int j) -> const std::array<QRectF, 2> & {
            if (!done[std::size_t(j)]) {
                cache[std::size_t(j)] = drawn(job, plan, fr[std::size_t(j)]);
                done[std::size_t(j)] = 1;
            }
            return cache[std::size_t(j)];
        };
        // A recording of one frame is the resting die alone.
        for (int k = std::min(1, n - 1); k < n; ++k) {
            const int a = std::max(k - 1, 0);
            // A step is skipped when both its ends are at AIR_Z or higher, so dice may fly over
            // checkers at that height.
            if (k > 0 && fr[std::size_t(a)].z >= AIR_Z && fr[std::size_t(k)].z >= AIR_Z)
                continue;
            for (int part = 0; part < 2; ++part) {
                double hx = 0, hy = 0;
                // The largest half size from up to four frames around the step is used, because a
                // tumbling die may be wider between two frames than at either of them.
                for (int j = std::max(k - 2, 0); j <= std::min(k + 1, n - 1); ++j) {
                    const QRectF &r = at(j)[std::size_t(part)];
                    hx = std::max(hx, r.width() / 2);
                    hy = std::max(hy, r.height() / 2);
                }
                const QPointF c0 = at(a)[std::size_t(part)].center(), c1 = at(k)[std::size_t(part)].center();
                // The box covers the straight path between the two centres. Centres at 100 and 130
                // with a half size of 20 give 80 to 150, so a thin obstacle between the frames is
                // still found.
                const QRectF box(std::min(c0.x(), c1.x()) - hx, std::min(c0.y(), c1.y()) - hy,
                                 std::abs(c1.x() - c0.x()) + 2 * hx, std::abs(c1.y() - c0.y()) + 2 * hy);
                for (const QRectF &o : rects) {
                    const double d = _overlap_depth(box, o);
                    if (d > 0) {
                        if (stop)
                            return d;
                        deepest = std::max(deepest, d);
                    }
                }
            }
        }
    }
    return deepest;
}

// Gives one rectangle per die at its last frame, joined with its shadow on request. An empty plan
// or an index beyond the library gives an empty list.
QList<QRectF> BgDicePlanner::rest_rects(const DiceThrowLibrary &lib, const BgDiceJob &job, const LocalThrowPlan &plan,
                                        bool with_shadow)
{
    QList<QRectF> out;
    if (plan.is_empty() || plan.ti >= int(lib.throws.size()))
        return out;
    const DiceThrowRecord &rec = lib.throws[std::size_t(plan.ti)];
    for (int i = 0; i < plan.n && i < int(rec.die.size()); ++i) {
        const auto d = drawn(job, plan, rec.die[std::size_t(i)].frames.back());
        out << (with_shadow ? d[0] | d[1] : d[0]);
    }
    return out;
}

double BgDicePlanner::rest_depth(const DiceThrowLibrary &lib, const BgDiceJob &job, const LocalThrowPlan &plan,
                                 const std::vector<QRectF> &rects)
{
    double deepest = 0;
    for (const QRectF &r : rest_rects(lib, job, plan))
        for (const QRectF &o : rects)
            deepest = std::max(deepest, _overlap_depth(r, o));
    return deepest;
}

// Builds one rectangle around the whole flight of both dice and their shadows, sampling every
// second frame. It is much coarser than flight_depth(), and pick() uses it to label an accepted
// plan, not to reject one.
QRectF BgDicePlanner::plan_swept(const DiceThrowLibrary &lib, const BgDiceJob &job, const LocalThrowPlan &plan)
{
    QRectF swept;
    if (plan.is_empty() || plan.ti >= int(lib.throws.size()))
        return swept;
    const DiceThrowRecord &rec = lib.throws[std::size_t(plan.ti)];
    for (int i = 0; i < plan.n && i < int(rec.die.size()); ++i) {
        const auto &fr = rec.die[std::size_t(i)].frames;
        for (std::size_t f = 0; f < fr.size(); f += 2) {
            const QPointF table = _table(job, plan, fr[f].x, fr[f].y);
            // 0.87 is just over half the space diagonal of a unit cube (0.866), so the square
            // holds the die in any rotation.
            swept |= square(_screen(job, table, fr[f].z), 0.87 * job.die_px * _k(fr[f].z));
            swept |= square(table + _shadow_off(job, fr[f].z), 0.95 * job.die_px);
        }
    }
    return swept;
}

BgPlacementResult BgDicePlanner::pick(const BgDiceJob &job)
{
    return pick(job, library());
}

// Runs the search in two passes, first the directions near the axis for all candidates, then the
// wide ones. The first plan that passes the tests near enough to the axis ends it.
BgPlacementResult BgDicePlanner::pick(const BgDiceJob &job, const DiceThrowLibrary &lib)
{
    const std::int64_t t0 = now_usec();
    BgPlacementResult res;
    const std::vector<int> &by2 = lib.indices(2);
    const std::vector<BgLandingCand> none;
    // Missing lists count as empty: without candidates there is no plan, without rects nothing can
    // be hit.
    const std::vector<BgLandingCand> &cands = job.cands ? *job.cands : none;
    const std::vector<QRectF> no_rects;
    const std::vector<QRectF> &rects = job.rects ? *job.rects : no_rects;
    const QPointF axis = unit(job.axis);
    BgDiceRng rng(job.seed);
    int tries = 0;
    std::vector<std::pair<LocalThrowPlan, int>> near;
    std::optional<BgPlacementResult> wide;

    // Each exit goes through here, so the result carries the rejection counts and time of the
    // whole search.
    auto finish = [&](BgPlacementResult r) {
        r.why = res.why;
        r.usec = now_usec() - t0;
        return r;
    };
    auto accepted = [&](const LocalThrowPlan &plan, int ci, double ang) {
        BgPlacementResult r;
        r.has_plan = true;
        r.plan = plan;
        r.cand = ci;
        r.mode = cands[std::size_t(ci)].mode;
        r.tag = cands[std::size_t(ci)].tag;
        // The label tells how clear the throw is: swept when even the coarse box is free, frames
        // when only the finer test passed. A large side angle replaces both with wide.
        r.gate = meets(plan_swept(lib, job, plan), rects) ? QStringLiteral("frames") : QStringLiteral("swept");
        if (ang > SIDE_ANG)
            r.gate = QStringLiteral("wide");
        r.tries = tries;
        return r;
    };

    // With no two-dice throws the loops are skipped, as there would be nothing to draw from.
    bool out_of_time = by2.empty();
    for (int pass = 0; pass < 2 && !out_of_time; ++pass) {
        for (int ci = 0; ci < int(cands.size()) && !out_of_time; ++ci) {
            const BgLandingCand &cand = cands[std::size_t(ci)];
            for (const BgFanEntry &d : cand.dirs) {
                if (d.wide != (pass == 1))
                    continue;
                for (int t = 0; t < TRIES; ++t) {
                    // A deadline of 0 or less means no time limit; BUDGET still ends the search.
                    if (tries >= BUDGET || (job.deadline_usec > 0 && now_usec() >= job.deadline_usec)) {
                        out_of_time = true;
                        break;
                    }
                    const LocalThrowPlan plan = plan_throw(lib, by2, rng, job, cand.landing, d.dir);
                    ++tries;
                    if (plan.fit_err > 0) {
                        ++res.why.fit;
                        continue;
                    }
                    const double ang = side_angle(lib, job, plan, axis);
                    // Above SIDE_MAX a throw is refused outright. Between SIDE_ANG and SIDE_MAX
                    // the first pass needs only one spare, so later ones are dropped before the
                    // costly flight test.
                    if (ang > SIDE_MAX || (ang > SIDE_ANG && wide)) {
                        ++res.why.side;
                        continue;
                    }
                    if (flight_depth(lib, job, plan, rects, true) > 0) {
                        ++res.why.hit;
                        // Throws that fit and point the right way but hit something are the best
                        // material for the fallback, up to NEAR_MAX of them.
                        if (int(near.size()) < NEAR_MAX)
                            near.emplace_back(plan, ci);
                        continue;
                    }
                    BgPlacementResult r = accepted(plan, ci, ang);
                    // In the first pass a wide throw is only put aside, since a straighter one may
                    // still turn up. In the second pass it is accepted at once.
                    if (ang > SIDE_ANG && pass == 0) {
                        wide = r;
                        continue;
                    }
                    return finish(r);
                }
                if (out_of_time)
                    break;
            }
        }
        // Reached after a timeout too, so a spare found earlier is still used. It also means the
        // second pass runs only when there is none.
        if (wide) {
            wide->tries = tries;
            return finish(*wide);
        }
    }

    if (cands.empty() || by2.empty())
        return finish(res);
    // No throw was kept, for example because none fitted or time ran out at once. A few are drawn
    // from the first candidate, even past the budget, cycling through its directions: with three
    // of them, the fifth plan uses the second.
    if (near.empty()) {
        const BgLandingCand &first = cands.front();
        for (int k = 0; k < FALLBACK_PLANS; ++k) {
            const QPointF dir = first.dirs.isEmpty() ? axis : first.dirs[k % first.dirs.size()].dir;
            near.emplace_back(plan_throw(lib, by2, rng, job, first.landing, dir), 0);
            ++tries;
        }
    }
    double best = 0;
    int best_i = -1;
    for (int i = 0; i < int(near.size()); ++i) {
        const LocalThrowPlan &p = near[std::size_t(i)].first;
        // Resting on an obstacle weighs 1000 times more than brushing one in flight. A rest
        // overlap of 1 scores 1000 and loses to a flight overlap of 40 with a free rest. On a tie
        // the earlier plan stays.
        const double score = rest_depth(lib, job, p, rects) * 1000 + flight_depth(lib, job, p, rects, false) +
                             p.fit_err + std::max(side_angle(lib, job, p, axis) - SIDE_MAX, 0.0);
        if (best_i < 0 || score < best) {
            best = score;
            best_i = i;
        }
    }
    const auto &[plan, ci] = near[std::size_t(best_i)];
    BgPlacementResult r;
    r.has_plan = true;
    r.plan = plan;
    r.cand = ci;
    r.mode = cands[std::size_t(ci)].mode;
    r.tag = cands[std::size_t(ci)].tag;
    r.gate = QStringLiteral("none");
    // Holds the combined score from above, including the factor of 1000, rather than a plain
    // distance.
    r.depth = best;
    r.tries = tries;
    return finish(r);
}
