#pragma once

#include "match/dice_throw/throw_geometry.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// One throwing direction of a landing candidate.
struct BgFanEntry
{
    QPointF dir; // unit vector
    double offset = 0; // radians off the line the fan was made around
    bool wide = false;
};

// A free band of the thrower's half where both dice may come to rest.
struct BgLandingCand
{
    QString mode; // "field", "bar" or "tight"
    QString tag;  // "%d+%d" (window start and width) or "bar"
    QRectF landing;
    QList<BgFanEntry> dirs;

    QVariantMap to_variant() const;
};

// What the planner reads of a placement job; every length in the dice node's local pixels.
// The candidate and obstacle lists are shared with the director and never change once a
// worker has the job.
struct BgDiceJob
{
    double die_px = 72.0;
    QPointF center;
    std::shared_ptr<const std::vector<BgLandingCand>> cands;
    QPointF axis{0, -1};
    std::shared_ptr<const std::vector<QRectF>> rects;
    int mirror = -1;
    std::uint64_t seed = 1;
    std::int64_t deadline_usec = 0; // BgDicePlanner::now_usec(); 0 for none

    int cand_count() const { return cands ? int(cands->size()) : 0; }
};

// Attempts of one search rejected per reason.
struct BgPlanWhy
{
    int fit = 0;
    int side = 0;
    int hit = 0;
    QString text() const;
    QVariantMap to_variant() const;
};

struct BgPlacementResult
{
    bool has_plan = false;
    LocalThrowPlan plan;
    int cand = -1;
    QString mode, tag;
    QString gate; // "swept", "frames", "wide" or "none"
    int tries = 0;
    double depth = 0;
    std::int64_t usec = 0;
    BgPlanWhy why;

    QVariantMap to_variant() const;
};

// The search's own generator (splitmix64): the same seed gives the same numbers on every
// platform and standard library.
class BgDiceRng
{
public:
    explicit BgDiceRng(std::uint64_t seed = 1) : _s(seed) {}
    std::uint64_t next();
    double uniform(); // [0, 1)

private:
    std::uint64_t _s;
};

// Searches a recorded two-dice throw that lands both dice inside one of a job's landing
// candidates, travels roughly along the thrower's axis and neither rests on nor flies low
// over an obstacle. Static and stateless: safe on a worker; the throw library is read only.
// The geometry is the thrown-dice player's, so what it predicts is what the player draws.
class BgDicePlanner
{
public:
    static constexpr double FIT = 0.72;
    static constexpr double RB_X = 0.34;
    static constexpr double RB_Y = 0.16;
    static inline const QPointF RB{RB_X, RB_Y};
    static constexpr double AA = 2.0;
    static constexpr double SIDE_ANG = 60.0;
    static constexpr double SIDE_MAX = 90.0;
    static constexpr int TRIES = 6;
    static constexpr int BUDGET = 2500;
    static constexpr double AIR_Z = 1.0;
    static constexpr int NEAR_MAX = 24;
    static constexpr int FALLBACK_PLANS = 12;

    // Microseconds of the monotonic clock; job deadlines are on it.
    static std::int64_t now_usec();

    static double zone_min(double die_px) { return 2 * FIT * die_px + 4; }
    static QList<BgFanEntry> fan(QPointF line, QPointF axis);

    static BgPlacementResult pick(const BgDiceJob &job);
    static BgPlacementResult pick(const BgDiceJob &job, const DiceThrowLibrary &lib);

    static LocalThrowPlan plan_throw(const DiceThrowLibrary &lib, const std::vector<int> &by2, BgDiceRng &rng,
                                     const BgDiceJob &job, const QRectF &landing, QPointF from_dir);
    static double side_angle(const DiceThrowLibrary &lib, const BgDiceJob &job, const LocalThrowPlan &plan,
                             QPointF axis);
    // [die rectangle, shadow rectangle] of a die at frame f.
    static std::array<QRectF, 2> drawn(const BgDiceJob &job, const LocalThrowPlan &plan, const DiceFrame &f);
    static double flight_depth(const DiceThrowLibrary &lib, const BgDiceJob &job, const LocalThrowPlan &plan,
                               const std::vector<QRectF> &rects, bool stop);
    static QList<QRectF> rest_rects(const DiceThrowLibrary &lib, const BgDiceJob &job, const LocalThrowPlan &plan,
                                    bool with_shadow = false);
    static double rest_depth(const DiceThrowLibrary &lib, const BgDiceJob &job, const LocalThrowPlan &plan,
                             const std::vector<QRectF> &rects);
    static QRectF plan_swept(const DiceThrowLibrary &lib, const BgDiceJob &job, const LocalThrowPlan &plan);

    // The player's frame geometry.
    static QPointF _vframe(double x, double y, bool mirror, double delta);
    static QPointF _table(const BgDiceJob &job, const LocalThrowPlan &plan, double x, double y);
    static double _k(double z);
    static QPointF _screen(const BgDiceJob &job, const QPointF &table, double z);
    static QPointF _shadow_off(const BgDiceJob &job, double z);
    static DiceMat3 _S(const LocalThrowPlan &plan, const DiceFrame &f);
    // Depth of the overlap of two rectangles: the smaller of its width and height; 0 when
    // they do not overlap with a positive area.
    static double _overlap_depth(const QRectF &a, const QRectF &b);
};
