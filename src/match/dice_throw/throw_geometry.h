#pragma once

#include "match/dice_throw/throw_library.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QVariant>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

// A throw planned in the dice node's own coordinates. Finishing it fills the second group.
struct LocalThrowPlan
{
    int ti = -1;
    int n = 0;
    QList<int> values;
    bool mirror = false;
    double delta = 0;
    QPointF origin;
    double fit_err = 0;
    QRectF land;
    QPointF dir;

    bool finished = false;
    std::vector<DiceMat3> labels;
    QList<QRectF> rest_rects;
    QRectF swept;
    double dur = 0;

    // No recording of the asked count: nothing to throw.
    bool is_empty() const { return ti < 0 || n <= 0; }
    QVariantMap to_variant() const;
};

// A throw as it leaves the player, in global screen coordinates.
struct ThrowPlan
{
    QList<QRectF> rest_rects;
    QRectF swept;
    double dur = 0;
    QList<int> values;
    bool reduced = false;

    bool is_empty() const { return values.isEmpty(); }
    QVariantMap to_variant() const;
};

// The geometry of the thrown dice: projection, placement of a recording, landing plans and
// the relabelling. Plain values and no shared mutable state, so a worker may own a copy;
// the library it reads is shared read-only.
class DiceThrowGeometry
{
public:
    static constexpr double HC = 12.0;
    static constexpr double LIGHT_DIR_X = 0.55;
    static constexpr double LIGHT_DIR_Y = 0.8;
    static inline const QPointF LIGHT_DIR{LIGHT_DIR_X, LIGHT_DIR_Y};

    explicit DiceThrowGeometry(const DiceThrowLibrary *lib = nullptr);

    // Settings that enter every formula.
    double die_px = 72.0;
    double speed = 1.0;
    // The perspective centre in local coordinates (see view_center_local).
    QPointF center;

    const DiceThrowLibrary &lib() const { return *_lib; }

    void seed_rng(std::uint64_t s);
    // The next recording for n dice from its bag; -1 when the library holds none.
    int next_index(int n);

    LocalThrowPlan plan_throw_local(const QList<int> &values, const QRectF &landing, QPointF from_dir,
                                    int force_mirror = -1);
    // Relabels, measures the rest boxes and the swept area, sets dur. keep_axes[i] is the
    // body axis that faces the viewer of die i in a running rattle, or -1.
    void finish(LocalThrowPlan &plan, const QList<int> &keep_axes = {});
    // Carries a finished plan into global coordinates.
    static ThrowPlan to_global(const LocalThrowPlan &plan, const QTransform &local_to_global, double launch_time,
                               bool reduced);

    // The label rotation for die value v resting with body axis `top` up; keep_axis -1 for none.
    DiceMat3 pick_label(int top, int value, int keep_axis);
    static std::vector<DiceMat3> label_candidates(int top, int value);

    // Formulas shared with the backgammon planner.
    static double k(double z);
    QPointF table_pos(const LocalThrowPlan &plan, double x, double y) const;
    QPointF screen_pos(const QPointF &table, double z) const;
    QPointF shadow_offset(double z) const;
    static DiceMat3 quat_matrix(double qw, double qx, double qy, double qz);
    static DiceMat3 screen_orientation(const LocalThrowPlan &plan, const DiceFrame &f);
    static int top_axis(const DiceMat3 &s);
    // The screen box of the die at rest for frame f.
    QRectF rest_rect(const LocalThrowPlan &plan, const DiceFrame &f) const;

    // The perspective centre: the view centre carried into local coordinates, or the
    // viewport's centre when view_center.x is negative.
    static QPointF view_center_local(const QPointF &view_center, const QSizeF &viewport,
                                     const QTransform &global_to_local);

    static int clamp_value(int v) { return v < 1 ? 1 : v > 6 ? 6 : v; }

    // The next draw of this geometry's random generator, in [0, 1).
    double uniform();

private:

    const DiceThrowLibrary *_lib;
    std::mt19937_64 _rng;
    std::deque<int> _bag[3];
    int _last[3] = {-1, -1, -1};
};
