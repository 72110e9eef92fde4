#pragma once

#include "match/dice_throw/throw_library.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

// A unit quaternion, scalar first, as the recordings store orientations.
struct DiceQuat
{
    double w = 1, x = 0, y = 0, z = 0;

    DiceQuat operator*(const DiceQuat &o) const;
    DiceQuat normalized() const;
    static DiceQuat axis_angle(DiceVec3 axis, double angle); // axis need not be unit
    static DiceQuat slerp(DiceQuat a, DiceQuat b, double t);
    DiceMat3 matrix() const;
    DiceFrame frame(double px, double py, double pz) const { return {px, py, pz, w, x, y, z}; }
};

// A die's pose in library units: table position, height and orientation.
struct DicePose
{
    double x = 0, y = 0, z = 0.5;
    DiceQuat q;
    DiceFrame frame() const { return q.frame(x, y, z); }
};

// Where a thrown die is and how it turns, outside the drawing: recordings sampled at a
// playback time, and the hover of rattling dice before the values are known.
namespace dice_motion {

// The recorded pose at playback time t: frames blended linearly, orientations spherically.
DicePose flight_pose(const DiceDieRecord &die, double sim_fps, double t);

// The landing used when none is given: 4.8 x 3.4 die edges around the viewport's centre.
QRectF default_landing(const QPointF &viewport_centre, double die_px);

// A screen side named by text ("left", "bottom", "top_right", ...): the viewport's centre
// moved to the named edges.
QPointF side_point(const QString &side, const QRectF &viewport);
// The side when nothing names one: below the landing by half its height and three dice.
QPointF side_point_below(const QRectF &landing, double die_px);

// Where rattling dice hover: just outside the control when the throw comes from one,
// otherwise a little way from the side toward the landing; never beyond 0.6 of the way to
// the landing, and inside the viewport shrunk by 0.9 die edges. dir is normalised.
QPointF rattle_anchor(const QPointF &side, const QPointF &landing_centre, const QPointF &dir,
                      const std::optional<QRectF> &control, double die_px, const QRectF &viewport);

// The hover of one rattling die.
struct RattleDie
{
    QPointF anchor; // local pixels
    DiceVec3 spin_axis{0, 0, 1};
    DiceQuat base;
    double phi = 0;
    double spin = 9;
};

struct RattlePose
{
    QPointF table; // local pixels
    double z = 0.5;
    DiceQuat q;
};

RattlePose rattle_pose(const RattleDie &die, const QPointF &dir, double die_px, double tau, bool reduced);

} // namespace dice_motion
