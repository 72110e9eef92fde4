/*
 * Computes where a die is and how it is turned, as pure functions of time and geometry with no
 * stored state. flight_pose samples a recording, blending two neighbouring frames through
 * DiceQuat::slerp. For dice still waiting, side_point or side_point_below gives a starting side,
 * rattle_anchor turns it into a hover point, and rattle_pose moves the die around that point. The
 * quaternion functions expect unit input and renormalise where rounding could build up.
 */
#include "match/dice_throw/throw_motion.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The order matters: a * b turns by b first and then by a.
DiceQuat DiceQuat::operator*(const DiceQuat &o) const
{
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

DiceQuat DiceQuat::normalized() const
{
    const double l = std::sqrt(w * w + x * x + y * y + z * z);
    if (l < 1e-12)
        return {};
    return {w / l, x / l, y / l, z / l};
}

// Dividing by the axis length lets any non-zero axis serve. Axis (0, 0, 2) with angle pi gives s =
// 0.5 and so (0, 0, 0, 1), a half turn about z. An axis of almost no length gives the identity.
DiceQuat DiceQuat::axis_angle(DiceVec3 axis, double angle)
{
    const double l = std::sqrt(axis.dot(axis));
    if (l < 1e-12)
        return {};
    const double s = std::sin(angle / 2) / l;
    return {std::cos(angle / 2), axis.x * s, axis.y * s, axis.z * s};
}

DiceQuat DiceQuat::slerp(DiceQuat a, DiceQuat b, double t)
{
    double d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // q and -q are the same orientation, so flipping b when the dot product is negative makes the
    // die turn the short way round.
    if (d < 0) {
        b = {-b.w, -b.x, -b.y, -b.z};
        d = -d;
    }
    // Below about 1.8 degrees between the quaternions sin(th) nears 0 and the division further
    // down loses precision, so a straight blend, normalised again, stands in.
    if (d > 0.9995)
        return DiceQuat{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}
            .normalized();
    const double th = std::acos(std::min(d, 1.0)), s = std::sin(th);
    const double ka = std::sin((1 - t) * th) / s, kb = std::sin(t * th) / s;
    return DiceQuat{a.w * ka + b.w * kb, a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb}.normalized();
}

// The columns are the turned x, y and z axes, which holds only for a unit quaternion. A quarter
// turn about z (w = z = 0.7071) sends the first column to (0, 1, 0).
DiceMat3 DiceQuat::matrix() const
{
    DiceMat3 m;
    m.col[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)};
    m.col[1] = {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)};
    m.col[2] = {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
    return m;
}

namespace dice_motion {

DicePose flight_pose(const DiceDieRecord &die, double sim_fps, double t)
{
    if (die.frames.empty())
        return {};
    const int last = int(die.frames.size()) - 1;
    const double f = std::max(t, 0.0) * sim_fps;
    // Times before 0 hold the first frame and times past the end hold the last, where i and j
    // meet. At 60 frames per second t = 0.025 gives f = 1.5, so frames 1 and 2 are blended half
    // and half.
    const int i = std::clamp(int(std::floor(f)), 0, last);
    const int j = std::min(i + 1, last);
    const double u = std::clamp(f - i, 0.0, 1.0);
    const DiceFrame &a = die.frames[std::size_t(i)], &b = die.frames[std::size_t(j)];
    DicePose p;
    p.x = a.x + (b.x - a.x) * u;
    p.y = a.y + (b.y - a.y) * u;
    p.z = a.z + (b.z - a.z) * u;
    p.q = DiceQuat::slerp({a.qw, a.qx, a.qy, a.qz}, {b.qw, b.qx, b.qy, b.qz}, u);
    return p;
}

QRectF default_landing(const QPointF &viewport_centre, double die_px)
{
    const double w = 4.8 * die_px, h = 3.4 * die_px;
    return {viewport_centre.x() - w / 2, viewport_centre.y() - h / 2, w, h};
}

// The sideways word may stand anywhere but the vertical one must come first, so "top_right" gives
// the right top corner. An axis that nothing names stays at the centre.
QPointF side_point(const QString &side, const QRectF &viewport)
{
    QPointF p = viewport.center();
    if (side.contains(QLatin1String("left")))
        p.setX(viewport.left());
    else if (side.contains(QLatin1String("right")))
        p.setX(viewport.right());
    if (side.startsWith(QLatin1String("top")))
        p.setY(viewport.top());
    else if (side.startsWith(QLatin1String("bottom")))
        p.setY(viewport.bottom());
    return p;
}

QPointF side_point_below(const QRectF &landing, double die_px)
{
    return landing.center() + QPointF(0, landing.height() / 2 + 3 * die_px);
}

QPointF rattle_anchor(const QPointF &side, const QPointF &landing_centre, const QPointF &dir,
                      const std::optional<QRectF> &control, double die_px, const QRectF &viewport)
{
    QPointF anchor;
    if (control) {
        const double inf = std::numeric_limits<double>::infinity();
        // Distance along dir from the control's centre to its vertical edges; ty is the same for
        // the horizontal ones, and the smaller is where the ray leaves. For a 200 x 100 control
        // and dir (0.6, 0.8) these are 166.7 and 62.5, so edge is 62.5. A component near 0 never
        // reaches its edge and counts as infinite.
        const double tx = std::abs(dir.x()) > 0.001 ? (control->width() / 2) / std::abs(dir.x()) : inf;
        const double ty = std::abs(dir.y()) > 0.001 ? (control->height() / 2) / std::abs(dir.y()) : inf;
        const double edge = std::min(tx, ty);
        anchor = control->center() + dir * ((std::isfinite(edge) ? edge : 0.0) + 0.95 * die_px);
    } else {
        anchor = side + dir * (1.3 * die_px);
    }
    const QPointF to_landing = landing_centre - side;
    const double reach = std::hypot(to_landing.x(), to_landing.y());
    const QPointF out = anchor - side;
    // Keeps the hover short of the landing. The capped point is measured from side, even if the
    // anchor came from a control.
    if (std::hypot(out.x(), out.y()) > 0.6 * reach)
        anchor = side + dir * (0.6 * reach);
    const double m = 0.9 * die_px;
    const QRectF inner = viewport.adjusted(m, m, -m, -m);
    // Runs last, so staying in the viewport outranks the earlier distances. std::clamp needs its
    // bounds in order, and a viewport narrower than 1.8 die edges would reverse them, hence the
    // centre instead.
    if (inner.width() >= 0 && inner.height() >= 0) {
        anchor.setX(std::clamp(anchor.x(), inner.left(), inner.right()));
        anchor.setY(std::clamp(anchor.y(), inner.top(), inner.bottom()));
    } else {
        anchor = viewport.center();
    }
    return anchor;
}

// Depends only on tau, so any moment can be drawn without the previous one. Height bounces between
// 0.5 and 1.05, and the sway along and across dir runs at different rates, so the path is not a
// plain circle. Dice with different phi move out of step.
RattlePose rattle_pose(const RattleDie &die, const QPointF &dir, double die_px, double tau, bool reduced)
{
    if (reduced)
        return {die.anchor, 0.5, die.base};
    const QPointF perp(dir.y(), -dir.x());
    RattlePose p;
    p.z = 0.5 + 0.55 * std::abs(std::sin(tau * M_PI * 3.4 + die.phi));
    p.table = die.anchor + dir * (std::sin(tau * 2 * M_PI * 2.1 + die.phi) * 0.12 * die_px) +
              perp * (std::cos(tau * 2 * M_PI * 2.7 + die.phi) * 0.1 * die_px);
    // The spin stands on the left, so it turns the already oriented die about an axis fixed in the
    // table's frame, not in the die's own.
    p.q = (DiceQuat::axis_angle(die.spin_axis, die.spin * tau) * die.base).normalized();
    return p;
}

} // namespace dice_motion
