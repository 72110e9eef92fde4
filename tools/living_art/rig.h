#pragma once

// The characters' skeleton: a pose (angles and a few face and hand choices) turned into
// joint positions. Units are design units, the origin is the foot point, y grows down and
// every frame faces right (the actor mirrors it for the other side).

#include <QPointF>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace living_art {

enum class View { Side, Front, Back };
enum class Eyes { Open, Closed, Happy, Wide, Cross, Sleepy, Squint, Angry };
enum class Mouth { Smile, Flat, Grin, Open, Tongue, Frown, Teeth, Smirk, Oh };
enum class Hand { Open, Fist, Finger, Point };

// Angles in degrees: a1 from straight down at the shoulder or hip (positive swings toward
// the facing side), a2 the bend at the elbow or knee relative to a1.
struct Limb
{
    double a1 = 0, a2 = 0;
};

struct Pose
{
    View view = View::Side;
    double rise = 0;      // the whole body up (legs follow unless grounded)
    double crouch = 0;    // hips down while the feet stay on the ground
    double lean = 0;      // torso, degrees forward
    double head_tilt = 0; // degrees forward (negative: head thrown back)
    double shake = 0;     // sideways jitter of the whole figure
    double sx = 1, sy = 1;
    bool grounded = true; // feet on the ground (legs solved to reach it)
    bool sit = false;     // sitting on the ground, legs forward
    Limb arm_f{8, -12}, arm_b{-8, -12};
    Limb leg_f, leg_b;
    Hand hand_f = Hand::Open, hand_b = Hand::Open;
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    double brows = 0; // -1 worried, 0 calm, 1 angry
    double cape_flow = 0; // how far a cape or tail trails behind (0..1)
    bool wield = false;   // the held gear swings in the near hand (a strike)
    int sparkle = 0;      // seed of the premium sparkles in this frame
};

// Proportions of one character.
struct Build
{
    double height = 1.0; // legs and torso
    double bulk = 1.0;   // widths
    double head = 1.0;   // head radius
    double legs = 1.0;   // leg length
};

struct Rig
{
    View view = View::Side;
    double lean = 0; // radians
    double tilt = 0; // radians
    double sx = 1, sy = 1;
    QPointF hip, neck, head;
    double head_r = 14;
    double torso_w = 20, hip_w = 18;
    QPointF shoulder_f, elbow_f, hand_f, shoulder_b, elbow_b, hand_b;
    QPointF hip_f, knee_f, foot_f, hip_b, knee_b, foot_b;
    double arm_w = 6.2, leg_w = 7.2;
    // The facing of the face: +1 three-quarter right, 0 front, -1 back.
    double turn = 1;
    QPointF lantern;

    // A point on the torso in its own frame (x across, y up from the hip), placed.
    QPointF body(double x, double y) const
    {
        const double c = std::cos(lean), s = std::sin(lean);
        return hip + QPointF(x * c + y * s, x * s - y * c);
    }
    // A point on the head in its own frame (x across, y down from the centre), placed.
    QPointF on_head(double x, double y) const
    {
        const double a = lean + tilt;
        const double c = std::cos(a), s = std::sin(a);
        return head + QPointF(x * c - y * s, x * s + y * c);
    }
};

inline QPointF polar_down(double len, double deg)
{
    const double a = qDegreesToRadians(deg);
    return QPointF(std::sin(a) * len, std::cos(a) * len);
}

// Two bones from a to reach t, bending toward `bend` (+1 forward knee, -1 backward elbow).
inline QPointF solve_joint(QPointF a, QPointF t, double l1, double l2, double bend)
{
    QPointF d = t - a;
    double dist = std::hypot(d.x(), d.y());
    dist = std::clamp(dist, 0.01, l1 + l2 - 0.01);
    const double cos_a = std::clamp((l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist), -1.0, 1.0);
    const double base = std::atan2(d.y(), d.x());
    const double a1 = base - bend * std::acos(cos_a);
    return a + QPointF(std::cos(a1) * l1, std::sin(a1) * l1);
}

inline Rig make_rig(const Pose &p, const Build &b)
{
    Rig r;
    r.view = p.view;
    r.sx = p.sx;
    r.sy = p.sy;
    r.turn = p.view == View::Side ? 1 : (p.view == View::Front ? 0 : -1);
    r.lean = qDegreesToRadians(p.lean);
    r.tilt = qDegreesToRadians(p.head_tilt);
    r.head_r = 14.5 * b.head;
    r.torso_w = 21 * b.bulk;
    r.hip_w = 18 * b.bulk;
    r.arm_w = 6.0 * std::sqrt(b.bulk);
    r.leg_w = 7.0 * std::sqrt(b.bulk);
    const double thigh = 11.5 * b.legs, shin = 11.5 * b.legs;
    const double leg_len = thigh + shin;
    const double torso_h = 20 * b.height;
    const double upper = 9.0 * b.height, fore = 8.5 * b.height;

    const double side = p.view == View::Side ? 1.0 : 0.0;
    // Limb roots: in three-quarter view the near limbs sit a little forward.
    const double spread_arm = p.view == View::Side ? 0.28 : 0.5;
    const double spread_leg = p.view == View::Side ? 0.22 : 0.3;

    if (p.sit) {
        r.hip = QPointF(p.shake - 2, -8.5 * b.legs + p.rise);
    } else {
        r.hip = QPointF(p.shake, -leg_len + 0.5 + p.crouch + p.rise);
    }
    r.neck = r.body(0, torso_h);
    r.head = r.neck + QPointF(std::sin(r.lean) * r.head_r * 0.9, -std::cos(r.lean) * r.head_r * 0.9);

    // Arms.
    const double sh_y = torso_h - 3.5;
    r.shoulder_f = r.body(r.torso_w * spread_arm + 1.0 * side, sh_y);
    r.shoulder_b = r.body(-r.torso_w * spread_arm + 1.0 * side, sh_y);
    const double mirror_b = p.view == View::Side ? 1.0 : -1.0;
    const double lean_deg = p.lean;
    r.elbow_f = r.shoulder_f + polar_down(upper, p.arm_f.a1 + lean_deg);
    r.hand_f = r.elbow_f + polar_down(fore, p.arm_f.a1 + p.arm_f.a2 + lean_deg);
    r.elbow_b = r.shoulder_b + polar_down(upper, mirror_b * p.arm_b.a1 + lean_deg);
    r.hand_b = r.elbow_b + polar_down(fore, mirror_b * (p.arm_b.a1 + p.arm_b.a2) + lean_deg);

    // Legs.
    r.hip_f = r.body(r.hip_w * spread_leg + 0.5 * side, 1.5);
    r.hip_b = r.body(-r.hip_w * spread_leg + 0.5 * side, 1.5);
    if (p.sit) {
        r.knee_f = r.hip_f + polar_down(thigh, 85 + p.leg_f.a1);
        r.foot_f = r.knee_f + polar_down(shin, 85 + p.leg_f.a1 + p.leg_f.a2);
        r.knee_b = r.hip_b + polar_down(thigh, 80 + p.leg_b.a1);
        r.foot_b = r.knee_b + polar_down(shin, 80 + p.leg_b.a1 + p.leg_b.a2);
    } else if (p.grounded) {
        const QPointF ff(r.hip_f.x() + p.leg_f.a1 * 0.12, 0);
        const QPointF fb(r.hip_b.x() + p.leg_b.a1 * 0.12, 0);
        r.foot_f = QPointF(ff.x(), std::min(0.0, r.hip_f.y() + leg_len - 0.2));
        r.foot_b = QPointF(fb.x(), std::min(0.0, r.hip_b.y() + leg_len - 0.2));
        const double bend = p.view == View::Side ? 1.0 : (p.view == View::Front ? 0.25 : 0.25);
        r.knee_f = solve_joint(r.hip_f, r.foot_f, thigh, shin, -bend);
        r.knee_b = solve_joint(r.hip_b, r.foot_b, thigh, shin, -bend);
        if (p.view != View::Side) {
            // Facing the viewer, knees bend outward a little instead of forward.
            r.knee_f.rx() = std::max(r.knee_f.x(), r.hip_f.x());
            r.knee_b.rx() = std::min(r.knee_b.x(), r.hip_b.x());
        }
    } else {
        const double mb = p.view == View::Side ? 1.0 : -1.0;
        r.knee_f = r.hip_f + polar_down(thigh, p.leg_f.a1);
        r.foot_f = r.knee_f + polar_down(shin, p.leg_f.a1 + p.leg_f.a2);
        r.knee_b = r.hip_b + polar_down(thigh, mb * p.leg_b.a1);
        r.foot_b = r.knee_b + polar_down(shin, mb * (p.leg_b.a1 + p.leg_b.a2));
    }
    // The lantern hangs at the belt on the near side.
    r.lantern = r.body(r.hip_w * 0.42 + 2.5 * side, 2.0) + QPointF(0, 6.5);
    return r;
}

} // namespace living_art
