/*
 * Draws a costumed figure as layered vector shapes on two painters at once, one for colour and one
 * for a mask, from a look, a tier and a pose. draw_character builds a short-lived Painter, whose
 * constructor makes the rig once and derives the head and body transforms and the torso length
 * that the part methods share. draw() then calls the parts from the farthest layer to the nearest,
 * so call order is depth order. The ground is at y = 0 and up is negative. lantern_point rebuilds
 * the same rig, so a caller can locate the lantern without drawing.
 */
#include "characters.h"

#include "ink.h"

#include <QTransform>
#include <cmath>

namespace living_art {

namespace {

// Unpacks 0xRRGGBB by shifting the bytes down and masking them, so 0xF2C14E becomes red 242, green
// 193, blue 78. Bits above the low 24 are dropped and the result is opaque; a see-through colour
// has to be built as a QColor with a fourth argument, as the glass and glow gradients do.
QColor hex(unsigned v) { return QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff); }

const QColor GOLD = hex(0xF2C14E);
const QColor GOLD_DEEP = hex(0xB8862B);
const QColor SILVER = hex(0xD9DEE6);
const QColor GEM = hex(0x5FD8F0);
const QColor WHITE = hex(0xFAF7F0);
// Besides pupils and eye strokes, this dark fills the sockets of the small skulls and serves as
// the brow colour for looks without hair, so a change shows in those places too.
const QColor EYE_DARK = hex(0x2A1E24);

// Head space: x across and y down in units of the head radius, centred on the head.
QTransform head_tf(const Rig &r)
{
    // QTransform applies the last call first to a point: it is scaled by head_r, then turned, then
    // moved to the head. With head_r = 10, no rotation and the head at (0, -50), the point (0.5,
    // -1) lands on (5, -60). In another order the head's position would itself be turned or
    // scaled.
    QTransform t;
    t.translate(r.head.x(), r.head.y());
    t.rotateRadians(r.lean + r.tilt);
    t.scale(r.head_r, r.head_r);
    return t;
}

// Body space: the hip at the origin, y down (the neck at y = -torso height).
QTransform body_tf(const Rig &r)
{
    // There is no scale here, so lengths in body space are the rig's own units. That is why shapes
    // placed with bp() take plain radii, while those placed with hp() need theirs multiplied by
    // head_r. A positive lean swings the shoulders, which lie at negative y, toward +x.
    QTransform t;
    t.translate(r.hip.x(), r.hip.y());
    t.rotateRadians(r.lean);
    return t;
}

// The straight distance from hip to neck and not the difference in y, so a leaning figure keeps
// its full torso length: a neck 7 across and 24 up from the hip gives 25.
double torso_h(const Rig &r) { return std::hypot(r.neck.x() - r.hip.x(), r.neck.y() - r.hip.y()); }

// The radius is in the units of the rectangle and scales with it in a later map(): 0.1 in head
// space becomes 1 when head_r is 10. The path comes back unmapped, so callers pass it through H or
// B unless the numbers are already in rig units, as for the lantern and the book.
QPainterPath rect_path(double x, double y, double w, double h, double rad)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(x, y, w, h), rad, rad);
    return p;
}

// Keeps the state for one figure. L and P are references, so the look and the pose must outlive
// the object. The rig and the values derived from it don't change after construction. Methods work
// in one of three spaces: rig units, head units mapped by H, or body units mapped by B. Nothing in
// the types tells them apart, so a path in the wrong space compiles and merely lands in the wrong
// place.
struct Painter
{
    Ink ink;
    const LookDef &L;
    int tier;
    const Pose &P;
    Rig r;
    QTransform H, B;
    double th;

    // The rig is built from the parameters, not from members, so it doesn't depend on the order of
    // the initialisers. H, B and th read r and are therefore filled in the body; they have to be
    // set before any part method runs.
    Painter(QPainter &c, QPainter &m, const LookDef &look, int t, const Pose &pose)
        : ink{c, m}, L(look), tier(t), P(pose), r(make_rig(pose, look.build))
    {
        H = head_tf(r);
        B = body_tf(r);
        th = torso_h(r);
    }

    // back_view() and side() are never true together. A view that is neither falls through to the
    // front-facing numbers wherever the two are tested.
    bool back_view() const { return r.view == View::Back; }
    bool side() const { return r.view == View::Side; }
    // How far the features slide across the head: 0.32 of a head radius for a positive turn,
    // otherwise 0. It is a step and not a proportion, so a turn of 0.1 shifts the face as much as
    // a turn of 1. Features add it to their x, and so one set of numbers serves both the front and
    // the turned head.
    double face_x() const { return r.turn > 0 ? 0.32 : 0.0; }
    // Below tier 1 this returns an invalid QColor, so callers test tier >= 1 before they paint
    // with it.
    QColor trim() const { return tier >= 2 ? GOLD : (tier == 1 ? hex(0xE6C76A) : QColor()); }
    // For code that paints on ink.c by centre point instead of handing over a mapped path. Only
    // the centre is transformed, so an ellipse drawn this way doesn't rotate with the head.
    QPointF hp(double x, double y) const { return H.map(QPointF(x, y)); }
    QPointF bp(double x, double y) const { return B.map(QPointF(x, y)); }

    // ---- limbs

    void limb(QPointF a, QPointF b, QPointF c, double w, const QColor &col, bool cloth)
    {
        // One line through three joints gives a single bent shape, so the elbow or knee has no
        // seam. When cloth is true, col is ignored, as ink.cloth takes a factor and no colour. A
        // joint may be repeated: arm() passes the hand twice to get a straight piece.
        const QPainterPath spine = Ink::polyline({a, b, c});
        const QPainterPath shape = Ink::capsule(spine, w);
        if (cloth)
            ink.cloth(shape, 0.95);
        else
            ink.solid(shape, col);
    }

    // Turns the hand along the forearm, whose start comes in as from. u is the unit vector of that
    // direction and (-u.y, u.x) its perpendicular; for an arm pointing to +x they are (1, 0) and
    // (0, 1). An invalid glove colour means a bare hand in the look's skin colour.
    void hand(QPointF at, QPointF from, Hand kind, const QColor &glove)
    {
        const double hr = 3.3;
        const QPointF d = at - from;
        // The floor of 0.01 keeps the division finite when hand and elbow coincide. u is then the
        // zero vector, and finger and thumb collapse onto the palm.
        const double len = std::max(0.01, std::hypot(d.x(), d.y()));
        const QPointF u(d.x() / len, d.y() / len);
        const QColor col = glove.isValid() ? glove : L.skin;
        // The finger goes down before the palm, so the round palm covers its root. Finger and
        // Point share this piece, but only Finger also gets the crease of a closed fist below.
        if (kind == Hand::Finger || kind == Hand::Point) {
            const QPointF tip = at + u * 6.5;
            ink.solid(Ink::capsule(Ink::polyline({at, tip}), 2.4), col, 1.0);
        }
        // An open hand is a tenth bigger, with a radius of 3.63 instead of 3.3.
        ink.solid(Ink::ellipse(at, kind == Hand::Open ? hr * 1.1 : hr, kind == Hand::Open ? hr * 1.1 : hr), col);
        // The crease lies across the forearm direction, 0.8 beyond the centre: for an arm pointing
        // to +x it runs from (0.8, 1.6) to (0.8, -1.6) relative to the palm. Its colour is derived
        // from the hand's, so it suits skin and glove alike.
        if (kind == Hand::Fist || kind == Hand::Finger)
            ink.detail(Ink::polyline({at + QPointF(-u.y(), u.x()) * 1.6 + u * 0.8, at - QPointF(-u.y(), u.x()) * 1.6 + u * 0.8}),
                       col.darker(150), 0.8);
        // The thumb sticks out on the same perpendicular side for both hands: toward +y for an arm
        // pointing to +x, and toward -y for one pointing to -x.
        if (kind == Hand::Open)
            ink.solid(Ink::capsule(Ink::polyline({at, at + QPointF(-u.y(), u.x()) * 3.4}), 2.0), col, 0.9);
    }

    // This colour counts only where sleeve_cloth() is false, because limb() drops it for cloth. A
    // garment without a case here gets sleeves in the look's second colour.
    QColor sleeve() const
    {
        switch (L.garment) {
        case Garment::Bare: return L.skin;
        case Garment::Suit: return L.main;
        case Garment::Armor: return L.metal;
        case Garment::Ghost: return L.second;
        default: return L.second;
        }
    }
    // A garment missing from this list has flat sleeves even if its body is cloth, as with the
    // vest, poncho, wrap and tunic. A new garment with cloth sleeves has to be added here.
    bool sleeve_cloth() const
    {
        return L.garment == Garment::Robe || L.garment == Garment::Gown || L.garment == Garment::Gi
               || L.garment == Garment::Coat || L.garment == Garment::Suit;
    }
    // An invalid QColor stands for no glove. hand() checks for it with isValid() and picks the
    // skin colour itself.
    QColor glove() const
    {
        switch (L.garment) {
        case Garment::Suit: return L.second;
        case Garment::Armor: return L.metal;
        default: return QColor();
        }
    }

    // Draws one arm from shoulder to hand. The flag only selects the joints and the hand shape;
    // whether the arm ends up behind or before the body comes from where draw() places the call.
    void arm(bool front)
    {
        const QPointF s = front ? r.shoulder_f : r.shoulder_b;
        const QPointF e = front ? r.elbow_f : r.elbow_b;
        const QPointF h = front ? r.hand_f : r.hand_b;
        // At most one factor applies, as a look has a single garment: an arm_w of 6 becomes 7.8 in
        // a suit and 6.9 when bare.
        const double w = r.arm_w * (L.garment == Garment::Suit ? 1.3 : 1.0) * (L.garment == Garment::Bare ? 1.15 : 1.0);
        // Upper arm in the sleeve, the forearm bare, gloved or sleeved to the wrist.
        const QPointF mid = e + (h - e) * 0.72;
        // The sleeve ends at mid, 72 percent of the way from elbow to hand: with the elbow at (0,
        // 0) and the hand at (10, 0), at (7.2, 0).
        limb(s, e, mid, w, sleeve(), sleeve_cloth());
        // Bare arms go on in skin to the hand, a little thinner so that the arm tapers toward the
        // wrist.
        if (L.garment == Garment::Bare)
            limb(mid, h, h, w * 0.92, L.skin, false);
        // The joint piece follows the sleeve, as it has to lie over the bend.
        if (L.garment == Garment::Armor || L.garment == Garment::Suit)
            ink.solid(Ink::ellipse(e, w * 0.55, w * 0.55), L.metal.lighter(110), 1.0);
        // The shoulder plate belongs to the near arm alone and has to come after the sleeve, whose
        // top it covers.
        if (tier >= 2 && front)
            pauldron(s);
        // The hand goes last so that it lies over the end of the arm. It gets the elbow as its
        // origin, which makes fingers and thumb follow the forearm.
        hand(h, e, front ? P.hand_f : P.hand_b, glove());
    }

    // The points are plain offsets from the shoulder in rig units, so the plate keeps its size on
    // any build and stays upright on a leaning body. The shading is fitted to the path's bounding
    // box, so the path must be complete before shade() is called.
    void pauldron(QPointF s)
    {
        QPainterPath p;
        p.moveTo(s + QPointF(-5.5, 1.5));
        p.quadTo(s + QPointF(-5, -5.5), s + QPointF(1, -5));
        p.quadTo(s + QPointF(6.5, -3.5), s + QPointF(5.5, 2.5));
        p.quadTo(s + QPointF(0, 4), s + QPointF(-5.5, 1.5));
        ink.shape(p, Ink::shade(p.boundingRect(), GOLD, 130, 70));
        ink.detail(Ink::polyline({s + QPointF(-3.5, 0.5), s + QPointF(3.5, -0.5)}), GOLD_DEEP, 0.9);
        ink.solid(Ink::ellipse(s + QPointF(0.5, -1.8), 1.3, 1.3), GEM, 0.7);
    }

    // Ghosts have no legs, as garment() gives them a tail. For the others the limb stops 2.5 above
    // the foot point and the boot, drawn next, covers its end. With L.cloth_legs set the limb is
    // cloth and the trouser colour has no effect.
    void leg(bool front)
    {
        if (L.garment == Garment::Ghost)
            return;
        const QPointF h = front ? r.hip_f : r.hip_b;
        const QPointF k = front ? r.knee_f : r.knee_b;
        const QPointF f = front ? r.foot_f : r.foot_b;
        const QColor trousers = L.garment == Garment::Armor ? L.metal.darker(115) : L.second.darker(108);
        limb(h, k, f + QPointF(0, -2.5), r.leg_w, trousers, L.cloth_legs);
        boot(f, k, front);
    }

    // Built on the foot point without rotation, so the sole stays level however the leg bends. toe
    // sets how far the front reaches: the sole runs from -3.6 to 6.0 in side view, but only to 2.4
    // in the others. A seated figure gets a rounded block instead, the sole seen from below.
    void boot(QPointF f, QPointF k, bool front)
    {
        const double toe = side() ? 4.8 : 1.2;
        QPainterPath b;
        const QPointF base = f + QPointF(0, -0.4);
        if (P.sit) {
            // Soles toward the viewer's right.
            b.addRoundedRect(QRectF(base.x() - 2.5, base.y() - 7.5, 6.0, 8.5), 2.6, 2.6);
        } else {
            b.moveTo(base + QPointF(-3.6, 0));
            b.lineTo(base + QPointF(-3.4, -6.5));
            b.quadTo(base + QPointF(0, -7.8), base + QPointF(3.0, -5.8));
            b.quadTo(base + QPointF(toe + 1.5, -3.5), base + QPointF(toe + 1.2, 0));
            b.closeSubpath();
        }
        // The later tests win: the garment picks a colour first and the headgear may replace it. A
        // look in Armor with a Kabuto starts with L.metal and ends with the dark 0x2D2A30, so
        // these tests can't be reordered freely.
        QColor col = L.garment == Garment::Armor ? L.metal : hex(0x4A3426);
        if (L.garment == Garment::Suit)
            col = L.main.darker(110);
        if (L.gear == Gear::NinjaWrap || L.gear == Gear::Kabuto)
            col = hex(0x2D2A30);
        ink.solid(b, col);
        if (tier >= 1)
            ink.detail(Ink::polyline({base + QPointF(-3.4, -4.8), base + QPointF(2.8, -4.8)}), trim(), 1.0);
        Q_UNUSED(k);
        Q_UNUSED(front);
    }

    // ---- body

    QPainterPath torso_path(double flare = 0, double down = 2.5) const
    {
        // flare widens only the hip end, so a garment can spread at the hem and keep its
        // shoulders; down is how far the trunk reaches below the hip. The returned path has
        // already gone through B, and mapping it again would move it twice.
        const double sw = r.torso_w / 2, hw = r.hip_w / 2 + flare;
        QPainterPath p;
        p.moveTo(-hw, down);
        p.cubicTo(-hw - 1.2, -th * 0.45, -sw - 0.6, -th + 5, -sw + 3.2, -th + 0.2);
        p.quadTo(0, -th - 1.6, sw - 3.2, -th + 0.2);
        p.cubicTo(sw + 0.6, -th + 5, hw + 1.2, -th * 0.45, hw, down);
        p.quadTo(0, down + 1.6, -hw, down);
        p.closeSubpath();
        return B.map(p);
    }

    // length is measured down from the hip. The top edge starts 3 above it, so skirt and torso
    // overlap and no gap opens at the waist. flow slides the hem toward -x without changing its
    // width: for width 20 and flow 3 the corners are at 7 and -13. The result is already mapped,
    // as with torso_path().
    QPainterPath skirt_path(double length, double width, double flow = 0) const
    {
        const double hw = r.hip_w / 2;
        QPainterPath p;
        p.moveTo(-hw - 0.4, -3);
        p.lineTo(hw + 0.4, -3);
        p.cubicTo(hw + 1.5, length * 0.4, width * 0.5, length * 0.8, width / 2 - flow, length);
        p.quadTo(0, length + 2.2, -width / 2 - flow, length);
        p.cubicTo(-width * 0.5 - flow * 0.5, length * 0.8, -hw - 1.5, length * 0.4, -hw - 0.4, -3);
        p.closeSubpath();
        return B.map(p);
    }

    // The length from the hip to the ground along the torso.
    double to_ground() const { return std::max(6.0, -r.hip.y() - 1.2); }

    // draw() calls this twice, once under the body and once over it, and at most one call paints:
    // the first for front and side views, the second for the back view. From tier 2 on every look
    // wears a cape, even if its LookDef asks for none.
    void cape(bool over)
    {
        if (!(L.cape || tier >= 2 || L.back == Back::Cape))
            return;
        if (over != back_view())
            return;
        const double flow = P.cape_flow * 10;
        const double sw = r.torso_w / 2;
        // Measured from the neck line, so the hem at -th + len always works out as to_ground() -
        // 3. With th = 22 and 28.8 to the ground, len is 47.8 and the hem lies at 25.8.
        const double len = to_ground() + th - 3;
        QPainterPath p;
        // From behind, the cape is a symmetrical sheet and flow has no effect. In the other views
        // it hangs from the shoulders and trails toward -x: a cape_flow of 1 moves the hem corner
        // 10 further out and lifts it by 5.
        if (back_view()) {
            p.moveTo(-sw - 0.5, -th + 1);
            p.lineTo(sw + 0.5, -th + 1);
            p.cubicTo(sw + 3, -th + 10, sw + 5, -th + len * 0.6, sw + 4.5, -th + len);
            p.quadTo(0, -th + len + 2.5, -sw - 4.5, -th + len);
            p.cubicTo(-sw - 5, -th + len * 0.6, -sw - 3, -th + 10, -sw - 0.5, -th + 1);
        } else {
            p.moveTo(-sw + 1, -th);
            p.quadTo(sw - 2, -th - 2.5, sw - 1, -th + 3);
            p.cubicTo(sw - 5, -th + len * 0.4, -sw - 2 - flow * 0.4, -th + len * 0.7, -sw - 5 - flow, -th + len - flow * 0.5);
            p.quadTo(-sw - 9 - flow * 1.3, -th + len * 0.6, -sw - 4 - flow * 0.5, -th + 6);
        }
        p.closeSubpath();
        const QPainterPath cape_path = B.map(p);
        ink.cloth(cape_path, 0.82);
        if (tier >= 1)
            ink.detail(cape_path, trim(), 0.9);
    }

    // Layers one garment from the lowest piece to the details. The order of skirt and torso
    // decides which edge shows at the waist: the skirt goes first under robe, coat and armour,
    // while the bare torso goes first because the trunks lie over it. Accents that depend on the
    // tier follow after the switch, on top of the garment.
    void garment()
    {
        // A hip at y = -30 gives 28.8. A hip at -5 would give 3.8 and is raised to the minimum of
        // 6, so the lengths derived from this value below, such as ground - 4, stay positive for a
        // seated figure.
        const double ground = to_ground();
        switch (L.garment) {
        case Garment::Robe:
        case Garment::Gown: {
            // Robe and gown share the cut and differ in the hem, 1.6 against 1.9 hip widths, and
            // in the front piece: a rope belt for the one, a flat bodice for the other.
            const QPainterPath skirt = skirt_path(ground - 1.0, r.hip_w * (L.garment == Garment::Gown ? 1.9 : 1.6),
                                                  P.cape_flow * 3);
            ink.cloth(skirt, 0.92);
            ink.cloth(torso_path(0.5), 1.0);
            ink.detail(B.map(Ink::polyline({QPointF(0, -th + 2), QPointF(0.3, ground * 0.6)})), hex(0x000000), 0.6);
            if (L.garment == Garment::Robe) {
                // A rope belt.
                ink.band(B.map(Ink::polyline({QPointF(-r.hip_w / 2, -2), QPointF(r.hip_w / 2, -2.6)})), L.second, 2.2);
            } else {
                QPainterPath bodice = B.map(rect_path(-r.torso_w / 2 + 2, -th * 0.55, r.torso_w - 4, th * 0.4, 2));
                ink.solid(bodice, L.main);
            }
            break;
        }
        case Garment::Coat: {
            // The tails are 14 long at most and shorter when the hip is near the ground: ground =
            // 6 leaves 2. The line of the front opening repeats the same min() to end at the hem,
            // so change both together.
            const QPainterPath tails = skirt_path(std::min(ground - 4, 14.0), r.hip_w * 1.35, P.cape_flow * 2);
            ink.cloth(tails, 0.9);
            ink.cloth(torso_path(0.4), 1.0);
            // The front opening and a collar.
            ink.detail(B.map(Ink::polyline({QPointF(2.5, -th + 2), QPointF(1.5, 0), QPointF(2, std::min(ground - 4, 14.0))})),
                       hex(0x1A1A1A), 0.8);
            QPainterPath collar;
            collar.moveTo(-r.torso_w / 2 + 1, -th + 1);
            collar.lineTo(1, -th + 7);
            collar.lineTo(r.torso_w / 2 - 1, -th + 0.5);
            collar.lineTo(0, -th - 2);
            collar.closeSubpath();
            ink.cloth(B.map(collar), 1.12);
            belt(L.second.darker(130));
            break;
        }
        case Garment::Armor: {
            // The plate lines below sit at quarters of the torso height, at -5, -10 and -15 for th
            // = 20. They come before the tabard, which hides their middle and leaves them visible
            // at the sides.
            ink.solid(skirt_path(7, r.hip_w * 1.15), L.second);
            ink.solid(torso_path(0.6), L.metal);
            // Plates and a tabard of cloth down the front.
            for (int i = 1; i <= 3; ++i)
                ink.detail(B.map(Ink::polyline({QPointF(-r.torso_w / 2 + 1.5, -th * i / 4.0), QPointF(r.torso_w / 2 - 1.5, -th * i / 4.0)})),
                           L.metal.darker(160), 0.7);
            QPainterPath tab;
            tab.moveTo(-4.5, -th + 3);
            tab.lineTo(4.5, -th + 3);
            tab.lineTo(5.5, 9);
            tab.lineTo(0, 11);
            tab.lineTo(-5.5, 9);
            tab.closeSubpath();
            ink.cloth(B.map(tab), 1.0);
            // Four lacing rows across the tabard, 4 apart and starting 6 below the neck. The steps
            // are fixed lengths and don't stretch with th.
            if (L.gear == Gear::Kabuto) {
                for (int i = 0; i < 4; ++i)
                    ink.detail(B.map(Ink::polyline({QPointF(-4.5, -th + 6 + i * 4), QPointF(4.5, -th + 6 + i * 4)})), L.accent, 0.9);
            }
            belt(L.second.darker(140));
            break;
        }
        case Garment::Suit: {
            ink.cloth(torso_path(1.2, 3.0), 1.0);
            // The panel leaves 4.5 free at the top and the bottom, so its height of th - 9 needs a
            // torso longer than 9. The two lights sit 2.1 below the upper edge of the small box,
            // half of its 4.2, and so stay centred in it for any th.
            QPainterPath panel = B.map(rect_path(-r.torso_w / 2 + 3.5, -th + 4.5, r.torso_w - 7, th - 9, 3));
            ink.solid(panel, L.main);
            ink.solid(B.map(rect_path(-3, -th * 0.62, 6, 4.2, 1)), L.second);
            ink.solid(Ink::ellipse(bp(-1.2, -th * 0.62 + 2.1), 0.9, 0.9), L.accent, 0.4);
            ink.solid(Ink::ellipse(bp(1.4, -th * 0.62 + 2.1), 0.9, 0.9), hex(0x6BE36B), 0.4);
            belt(L.second);
            break;
        }
        case Garment::Poncho: {
            // The flat body goes first and shows below the poncho. The side tips reach 4 beyond
            // half the torso width; the stripes stop at half the torso width and so stay inside
            // the cloth.
            ink.solid(torso_path(), L.main);
            QPainterPath p;
            const double sw = r.torso_w / 2 + 3;
            p.moveTo(-3, -th - 1);
            p.lineTo(3, -th - 1);
            p.lineTo(sw + 1, -th * 0.35);
            p.quadTo(0, -th * 0.05 + 2, -sw - 1, -th * 0.35);
            p.closeSubpath();
            const QPainterPath poncho = B.map(p);
            ink.cloth(poncho, 1.0);
            for (int i = 0; i < 3; ++i)
                ink.detail(B.map(Ink::polyline({QPointF(-sw + 3, -th * 0.45 + i * 1.6), QPointF(sw - 3, -th * 0.45 + i * 1.6)})),
                           hex(0xF3EAD2), 0.7);
            break;
        }
        case Garment::Bare: {
            ink.solid(torso_path(0, 2.0), L.skin);
            ink.detail(B.map(Ink::polyline({QPointF(-4.5, -th + 7), QPointF(-0.5, -th + 8.5), QPointF(0.5, -th + 8.5),
                                            QPointF(4.5, -th + 7)})),
                       L.skin.darker(140), 0.8);
            ink.detail(B.map(Ink::polyline({QPointF(0, -th + 9), QPointF(0, -4)})), L.skin.darker(130), 0.6);
            // Trunks of cloth and a champion's belt.
            ink.cloth(skirt_path(5, r.hip_w * 1.1), 1.0);
            // belt() paints its ordinary buckle as well; the round gold plate has to follow so
            // that it lies over it.
            belt(GOLD_DEEP);
            ink.solid(Ink::ellipse(bp(0.8, -2.5), 4.2, 3.3), GOLD);
            ink.solid(Ink::ellipse(bp(0.8, -2.5), 1.6, 1.3), hex(0xE04A3A), 0.5);
            break;
        }
        case Garment::Ghost: {
            // No legs: the body trails off into a wisp behind.
            const double flow = 4 + P.cape_flow * 8;
            // The wisp begins under the waistcoat, which is painted later and covers its upper
            // edge, and ends in a tail toward -x. flow holds a constant 4, so the tail is swept
            // back even in still air: its outer point is 16 out at a cape_flow of 0 and 24 out at
            // 1.
            QPainterPath w;
            const double hw = r.hip_w / 2 + 1;
            w.moveTo(-hw, -th * 0.4);
            w.lineTo(hw, -th * 0.4);
            w.cubicTo(hw + 1, 4, 4, ground * 0.7, -2 - flow * 0.4, ground - 2);
            w.cubicTo(-5 - flow * 0.5, ground - 4, -8 - flow, ground * 0.7, -12 - flow, ground * 0.9);
            w.cubicTo(-8 - flow * 0.6, ground * 0.4, -hw - 1, 3, -hw, -th * 0.4);
            w.closeSubpath();
            // Fades from opaque to alpha 90, about a third, so what lies behind shows through the
            // tail. The end points go through bp() because the path given to shape() is mapped as
            // well.
            QLinearGradient g(bp(0, -th * 0.4), bp(-8 - flow, ground));
            g.setColorAt(0, hex(0xE9EEF5));
            g.setColorAt(1, QColor(0xC0, 0xCA, 0xDA, 90));
            ink.shape(B.map(w), g, false, 0.9);
            // A waistcoat of cloth under black lapels.
            ink.cloth(torso_path(0.3, 1.0), 0.9);
            // s mirrors the lapel by flipping the sign of x, so both sides come from one set of
            // numbers. The shirt front and the bow tie come after the pair and lie over their
            // inner edges.
            for (int s = -1; s <= 1; s += 2) {
                QPainterPath lapel;
                lapel.moveTo(s * (r.torso_w / 2 - 0.5), -th + 1.5);
                lapel.lineTo(s * 1.5, -th + 1);
                lapel.lineTo(s * 2.5, -th * 0.35);
                lapel.lineTo(s * (r.hip_w / 2 + 0.3), 0.5);
                lapel.closeSubpath();
                ink.solid(B.map(lapel), L.main);
            }
            // A white shirt front and a bow tie.
            QPainterPath shirt;
            shirt.moveTo(-2.5, -th + 1);
            shirt.lineTo(2.5, -th + 1);
            shirt.lineTo(0.5, -2);
            shirt.closeSubpath();
            ink.solid(B.map(shirt), WHITE, 0.8);
            ink.solid(B.map(Ink::blob({QPointF(-3, -th + 1.5), QPointF(0, -th + 2.6), QPointF(3, -th + 1.5), QPointF(3, -th + 4),
                                       QPointF(0, -th + 3), QPointF(-3, -th + 4)})),
                      hex(0xB0202A), 0.7);
            break;
        }
        case Garment::Gi: {
            ink.cloth(skirt_path(6, r.hip_w * 1.1), 0.7);
            ink.cloth(torso_path(0.3), 0.72);
            ink.detail(B.map(Ink::polyline({QPointF(-4, -th + 1), QPointF(2.5, -th * 0.4)})), hex(0x111111), 0.8);
            ink.band(B.map(Ink::polyline({QPointF(-r.hip_w / 2, -1.5), QPointF(r.hip_w / 2, -1.8)})), hex(0x2B2B33), 2.4);
            break;
        }
        case Garment::Vest: {
            ink.cloth(torso_path(), 1.0);
            // The two fronts are not mirror images. At the neck the left one ends at 0.45 of the
            // half width and the right one at 0.62, so the opening lies off centre toward +x.
            QPainterPath vl, vr;
            const double sw = r.torso_w / 2;
            vl.moveTo(-sw + 0.5, -th + 1.5);
            vl.lineTo(-sw * 0.45, -th + 1);
            vl.lineTo(-sw * 0.3, -th * 0.45);
            vl.lineTo(-sw * 0.4, 1.5);
            vl.lineTo(-r.hip_w / 2 - 0.2, 1.5);
            vl.closeSubpath();
            vr.moveTo(sw - 0.5, -th + 1.5);
            vr.lineTo(sw * 0.62, -th + 1);
            vr.lineTo(sw * 0.5, -th * 0.45);
            vr.lineTo(sw * 0.6, 1.5);
            vr.lineTo(r.hip_w / 2 + 0.2, 1.5);
            vr.closeSubpath();
            ink.solid(B.map(vl), L.main);
            ink.solid(B.map(vr), L.main);
            ink.solid(B.map(rect_path(-r.torso_w / 2 + 1, -th * 0.55, 3.5, 3, 0.8)), L.second.lighter(120), 0.8);
            belt(L.second.darker(120));
            break;
        }
        case Garment::Wrap: {
            // The length is 55 percent of the way to the ground, so the wrap shortens by itself
            // when the figure sits.
            ink.cloth(skirt_path(ground * 0.55, r.hip_w * 1.3, P.cape_flow * 2), 0.95);
            ink.cloth(torso_path(0.5), 1.0);
            ink.band(B.map(Ink::polyline({QPointF(-r.torso_w / 2 + 1, -th + 2), QPointF(r.hip_w / 2, -1)})), L.accent, 2.0);
            break;
        }
        case Garment::Tunic:
        default: {
            // This case also carries the default label, so a garment without a case of its own is
            // drawn as a tunic.
            ink.cloth(skirt_path(7, r.hip_w * 1.25, P.cape_flow), 0.95);
            ink.cloth(torso_path(0.4), 1.0);
            if (L.gear == Gear::HornedHelm || L.gear == Gear::Headband) {
                // A fur mantle over the shoulders.
                QPainterPath fur;
                const double sw = r.torso_w / 2 + 1.5;
                fur.moveTo(-sw, -th + 4);
                // Nine points make the ragged lower edge, the odd ones 1.8 lower. Dividing by 8.0
                // puts i = 0 at -sw and i = 8 at sw, where the upper edge takes over.
                for (int i = 0; i <= 8; ++i) {
                    const double x = -sw + 2 * sw * i / 8.0;
                    fur.lineTo(x, -th + 5.5 + (i % 2 ? 1.8 : 0));
                }
                fur.lineTo(sw, -th + 2);
                fur.quadTo(0, -th - 3.5, -sw, -th + 2);
                fur.closeSubpath();
                ink.solid(B.map(fur), L.main);
            }
            belt(L.second.darker(130));
            break;
        }
        }
        // Ghosts skip the neckline trim and the sash, but still get the emblem from tier 2.
        if (tier >= 1 && L.garment != Garment::Ghost) {
            // Gold trim along the neckline and a brooch.
            ink.detail(B.map(Ink::polyline({QPointF(-r.torso_w / 2 + 2.5, -th + 1.4), QPointF(0, -th + 4.5),
                                            QPointF(r.torso_w / 2 - 2.5, -th + 1.4)})),
                       trim(), 1.1);
            ink.solid(Ink::ellipse(bp(-r.torso_w * 0.22, -th + 4.5), 1.7, 1.7), tier >= 2 ? GEM : hex(0xE04A5A), 0.8);
        }
        // Tested for exactly 1: higher tiers don't keep the sash and show the emblem instead.
        if (tier == 1 && L.garment != Garment::Ghost) {
            // A sash of honour across the chest.
            ink.band(B.map(Ink::polyline({QPointF(-r.torso_w / 2 + 1.5, -th + 2.5), QPointF(r.hip_w / 2 - 0.5, -2.5)})),
                     hex(0xE6C76A), 2.2);
            ink.solid(Ink::ellipse(bp(r.hip_w * 0.2, -4.5), 1.8, 1.8), hex(0xE04A5A), 0.8);
        }
        if (tier >= 2) {
            // A gold emblem on the chest.
            QPainterPath em;
            // The centre goes through bp() but the corners are added unrotated, so the star stays
            // upright on a leaning body. The radii alternate between 3.0 and 1.4, and the first
            // angle is -90 degrees, which puts a long point at the top.
            const QPointF c = bp(1.5, -th * 0.52);
            for (int i = 0; i < 8; ++i) {
                const double a = M_PI / 4 * i - M_PI / 2;
                const double rr = i % 2 ? 1.4 : 3.0;
                const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
                i ? em.lineTo(pt) : em.moveTo(pt);
            }
            em.closeSubpath();
            ink.shape(em, GOLD, false, 0.7);
        }
    }

    // garment() calls this after torso and skirt, so the band hides the line where they meet; it
    // reaches 0.3 past the hip on both sides. From tier 1 the buckle is GOLD whatever metal the
    // look has.
    void belt(const QColor &col)
    {
        ink.band(B.map(Ink::polyline({QPointF(-r.hip_w / 2 - 0.3, -1.0), QPointF(r.hip_w / 2 + 0.3, -1.3)})), col, 2.4);
        ink.solid(B.map(rect_path(0.5, -2.8, 3.2, 3.2, 0.6)), tier >= 1 ? GOLD : L.metal, 0.7);
    }

    // Not tied to the look: it is painted for any character unless seen from behind. The parts are
    // offsets from the rig's lantern point without rotation, so it hangs straight while the body
    // leans. Cap and base go last and cover the upper and lower edge of the glowing frame.
    void lantern()
    {
        if (back_view())
            return;
        const QPointF c = r.lantern;
        ink.band(Ink::polyline({c + QPointF(0, -5.5), c + QPointF(0, -3.2)}), hex(0x6B5333), 0.8);
        QPainterPath frame = rect_path(c.x() - 2.4, c.y() - 3.2, 4.8, 6.0, 1.2);
        QRadialGradient g(c, 3.4);
        g.setColorAt(0, hex(0xFFF4C0));
        g.setColorAt(0.6, hex(0xFFC050));
        g.setColorAt(1, hex(0xD07A20));
        ink.shape(frame, g, false, 1.0);
        ink.solid(rect_path(c.x() - 2.9, c.y() - 4.2, 5.8, 1.4, 0.5), hex(0x8A6A3A), 0.7);
        ink.solid(rect_path(c.x() - 2.9, c.y() + 2.6, 5.8, 1.3, 0.5), hex(0x8A6A3A), 0.7);
    }

    // ---- head

    void hair_back()
    {
        // Hair behind the head goes down before arms, body and head, which then cover its inner
        // part. Only Long, Braids and Wild have any; the other styles leave through default before
        // the shared solid() call. In the long style face_x() pulls the edge on the face side
        // inward when the head turns.
        QPainterPath p;
        switch (L.hair_style) {
        case Hair::Long:
            p.moveTo(-1.05, -0.3);
            p.cubicTo(-1.25, 0.8, -1.2, 1.9, -0.9, 2.3);
            p.quadTo(-0.2 + face_x() * 0.3, 2.5, 0.6 - face_x() * 0.6, 1.9);
            p.cubicTo(1.0 - face_x(), 1.2, 1.05 - face_x() * 0.2, 0.2, 1.0, -0.3);
            p.quadTo(0, -1.3, -1.05, -0.3);
            break;
        case Hair::Braids:
            p.moveTo(-1.0, -0.2);
            p.quadTo(-1.1, 0.6, -0.95, 1.0);
            p.quadTo(0, 1.1, 1.0, 0.6);
            p.quadTo(1.05, -0.2, 1.0, -0.3);
            p.quadTo(0, -1.3, -1.0, -0.2);
            break;
        case Hair::Wild:
            // Eleven points go 270 degrees round the head, from lower left over the top to lower
            // right, with radii of 1.32 and 1.05 in turn. closeSubpath() joins the two ends with a
            // straight edge near the chin.
            for (int i = 0; i < 11; ++i) {
                const double a = M_PI * (0.75 + 1.5 * i / 10.0);
                const double rr = i % 2 ? 1.05 : 1.32;
                const QPointF pt(std::cos(a) * rr, std::sin(a) * rr - 0.05);
                i ? p.lineTo(pt) : p.moveTo(pt);
            }
            p.closeSubpath();
            break;
        default:
            return;
        }
        ink.solid(H.map(p), L.hair);
        if (L.hair_style == Hair::Braids) {
            for (int s = -1; s <= 1; s += 2) {
                // The braids are not mirrored: the one toward +x hangs closer in, at 0.55 against
                // 0.85.
                const double x = s < 0 ? -0.85 : 0.55;
                QPainterPath b;
                for (int i = 0; i < 4; ++i)
                    b.addEllipse(QPointF(x, 1.05 + i * 0.42), 0.26, 0.24);
                ink.solid(H.map(b), L.hair);
            }
        }
    }

    // Skull and jaw are joined with united(), so one outline runs round both and no line crosses
    // the face. The jaw follows the turn by half of face_x(), 0.16 at most.
    void head_base()
    {
        QPainterPath h;
        h.addEllipse(QPointF(0, 0), 1.04, 0.96);
        // The jaw a little fuller toward the face.
        h = h.united(Ink::ellipse(QPointF(face_x() * 0.5, 0.28), 0.9, 0.7));
        const QPainterPath head = H.map(h);
        // The head path is already mapped, so the gradient has to be in rig units too: its centre
        // goes through hp() and its radius is multiplied by head_r.
        QRadialGradient g(hp(face_x() * 0.4 - 0.2, -0.35), r.head_r * 1.5);
        g.setColorAt(0, L.skin.lighter(112));
        g.setColorAt(1, L.skin.darker(112));
        ink.shape(head, g);
        // The ear shows only in side view, on the -x half that the face slides away from.
        if (!back_view() && side())
            ink.solid(H.map(Ink::ellipse(QPointF(-0.55, 0.12), 0.2, 0.26)), L.skin.darker(104), 1.0);
    }

    // Position and size are in head units. Closed, sleepy, happy, crossed and squinting eyes are
    // mere strokes mapped through H, so they tilt with the head, and return early. The rest get a
    // white, a pupil and a highlight painted straight on ink.c, which leaves ink.m as the earlier
    // shapes made it.
    void eye(double x, double y, double size, bool near)
    {
        const QPointF c = hp(x, y);
        const double R = r.head_r;
        const double ew = 0.19 * R * size, eh = 0.25 * R * size;
        switch (P.eyes) {
        case Eyes::Closed:
        case Eyes::Sleepy:
            ink.detail(H.map(Ink::polyline({QPointF(x - 0.17 * size, y + 0.03), QPointF(x, y + 0.1), QPointF(x + 0.17 * size, y + 0.03)})),
                       EYE_DARK, 1.3);
            return;
        case Eyes::Happy:
            ink.detail(H.map(Ink::polyline({QPointF(x - 0.17 * size, y + 0.08), QPointF(x, y - 0.1), QPointF(x + 0.17 * size, y + 0.08)})),
                       EYE_DARK, 1.4);
            return;
        case Eyes::Cross: {
            const double d = 0.13 * size;
            ink.detail(H.map(Ink::polyline({QPointF(x - d, y - d), QPointF(x + d, y + d)})), EYE_DARK, 1.2);
            ink.detail(H.map(Ink::polyline({QPointF(x - d, y + d), QPointF(x + d, y - d)})), EYE_DARK, 1.2);
            return;
        }
        case Eyes::Squint:
            ink.detail(H.map(Ink::polyline({QPointF(x - 0.16 * size, y - 0.05), QPointF(x + 0.16 * size, y + 0.05)})), EYE_DARK, 1.4);
            return;
        default:
            break;
        }
        // A wide eye grows the white and shrinks the pupil at once. With a head radius of 10 and
        // size 1, the half heights of white and pupil go from 2.5 and 1.95 to 3.125 and 1.125, so
        // white shows all round.
        const double k = P.eyes == Eyes::Wide ? 1.25 : 1.0;
        ink.c.setPen(Ink::pen(EYE_DARK, 0.8));
        ink.c.setBrush(WHITE);
        ink.c.drawEllipse(c, ew * k, eh * k);
        const double pk = P.eyes == Eyes::Wide ? 0.45 : 0.78;
        // The pupil follows the turn and goes further in the near eye: with a head radius of 10
        // and a turn of 1 it moves 0.5 there and 0.3 in the far one.
        const QPointF pupil = c + QPointF((near ? 0.05 : 0.03) * R * r.turn, 0.03 * R);
        ink.c.setPen(Qt::NoPen);
        ink.c.setBrush(EYE_DARK);
        ink.c.drawEllipse(pupil, ew * pk, eh * pk);
        ink.c.setBrush(WHITE);
        ink.c.drawEllipse(pupil + QPointF(-0.06 * R, -0.09 * R), ew * 0.3, ew * 0.3);
        if (P.eyes == Eyes::Sleepy || P.eyes == Eyes::Angry) {
            // A lid over the top half.
            QPainterPath lid;
            lid.addEllipse(c, ew * 1.15, eh * 1.1);
            // The lid is an ellipse in skin colour, a little larger than the eye, from which this
            // rectangle removes everything below a line just above the middle. The rectangle is
            // wider and reaches deeper than the ellipse, so no sliver of the lower half remains.
            QPainterPath cut;
            cut.addRect(QRectF(c.x() - ew * 1.3, c.y() - eh * 0.05, ew * 2.6, eh * 1.5));
            ink.c.setPen(Ink::pen(EYE_DARK, 0.8));
            ink.c.setBrush(L.skin);
            ink.c.drawPath(lid.subtracted(cut));
        }
    }

    // Needs the skull from head_base() below it. The headgear decides how much is painted: nothing
    // for the great helm, eyes and brows for the ninja wrap, the full face otherwise. Headgear
    // that covers the face without being tested here, such as the lucha mask, paints its own eyes
    // on top later.
    void face()
    {
        if (back_view())
            return;
        const double fx = face_x();
        const bool covered = L.gear == Gear::NinjaWrap || L.gear == Gear::GreatHelm;
        if (L.gear == Gear::GreatHelm)
            return;
        // Eyes, the far one a little smaller in three-quarter view.
        const double ex = side() ? 0.29 : 0.34;
        // With fx = 0.32 in side view the eyes land at 0.03 and 0.61; from the front they are at
        // -0.34 and 0.34. The last argument marks the near eye.
        eye(fx - ex, 0.08, side() ? 0.86 : 1.0, false);
        eye(fx + ex, 0.08, 1.0, true);
        // Brows.
        const double b = P.brows;
        // Brows take a darker shade of the hair. A look without hair, or with an invalid hair
        // colour, falls back to EYE_DARK.
        const QColor brow = L.hair.isValid() && L.hair_style != Hair::None ? L.hair.darker(140) : EYE_DARK;
        ink.detail(H.map(Ink::polyline({QPointF(fx - ex - 0.15, -0.2 - 0.05 * b + (b < 0 ? 0.06 : 0)), QPointF(fx - ex + 0.14, -0.2 + 0.09 * b)})), brow, 1.2);
        ink.detail(H.map(Ink::polyline({QPointF(fx + ex - 0.14, -0.2 + 0.09 * b), QPointF(fx + ex + 0.15, -0.2 - 0.05 * b + (b < 0 ? 0.06 : 0))})), brow, 1.2);
        if (covered)
            return;
        // Cheeks and nose.
        ink.c.setPen(Qt::NoPen);
        // An alpha of 70 out of 255 only tints the skin below, so one blush colour serves light
        // and dark skin.
        ink.c.setBrush(QColor(0xE8, 0x70, 0x70, 70));
        ink.c.drawEllipse(hp(fx - ex - 0.05, 0.4), 0.14 * r.head_r, 0.09 * r.head_r);
        ink.c.drawEllipse(hp(fx + ex + 0.05, 0.4), 0.14 * r.head_r, 0.09 * r.head_r);
        ink.detail(H.map(Ink::polyline({QPointF(fx + 0.06 * r.turn, 0.22), QPointF(fx + 0.1 * r.turn + 0.02, 0.33)})), L.skin.darker(150), 0.9);
        // Three dots on each cheek, the middle one 0.05 lower. Their radius of 0.35 is not
        // multiplied by head_r, so the dots keep their size on a bigger head while their spacing
        // grows.
        if (L.extra == Extra::Freckles || L.extra2 == Extra::Freckles) {
            ink.c.setBrush(L.skin.darker(145));
            for (int i = 0; i < 3; ++i) {
                ink.c.drawEllipse(hp(fx - ex - 0.12 + i * 0.09, 0.36 + (i % 2) * 0.05), 0.35, 0.35);
                ink.c.drawEllipse(hp(fx + ex - 0.06 + i * 0.09, 0.36 + (i % 2) * 0.05), 0.35, 0.35);
            }
        }
        mouth(fx, 0.55);
    }

    // Shared by face(), by beard(), which paints the mouth again over the hair, and by the lucha
    // mask in gear(). The test for veil and beak sits here, so none of these callers has to repeat
    // it.
    void mouth(double x, double y)
    {
        if (has(Extra::Veil) || L.gear == Gear::BeakMask)
            return;
        const QColor dark = hex(0x5A1E28);
        switch (P.mouth) {
        case Mouth::Smile:
            ink.detail(H.map(Ink::polyline({QPointF(x - 0.16, y - 0.03), QPointF(x, y + 0.07), QPointF(x + 0.16, y - 0.03)})), dark, 1.1);
            break;
        case Mouth::Flat:
            ink.detail(H.map(Ink::polyline({QPointF(x - 0.12, y + 0.02), QPointF(x + 0.12, y + 0.02)})), dark, 1.1);
            break;
        case Mouth::Smirk:
            ink.detail(H.map(Ink::polyline({QPointF(x - 0.12, y + 0.04), QPointF(x + 0.1, y + 0.02), QPointF(x + 0.18, y - 0.06)})), dark, 1.1);
            break;
        case Mouth::Frown:
            ink.detail(H.map(Ink::polyline({QPointF(x - 0.15, y + 0.08), QPointF(x, y - 0.01), QPointF(x + 0.15, y + 0.08)})), dark, 1.1);
            break;
        case Mouth::Grin:
        case Mouth::Open:
        case Mouth::Tongue:
        case Mouth::Teeth:
        case Mouth::Oh: {
            QPainterPath m;
            // Oh is an ellipse and Teeth a rounded slot; Grin, Open and Tongue share one shape
            // with a nearly flat upper lip and a deep lower one. That shape ends on its starting
            // point and so is closed without a further call.
            if (P.mouth == Mouth::Oh)
                m.addEllipse(QPointF(x, y + 0.04), 0.11, 0.14);
            else if (P.mouth == Mouth::Teeth)
                m.addRoundedRect(QRectF(x - 0.2, y - 0.05, 0.4, 0.17), 0.06, 0.06);
            else {
                m.moveTo(x - 0.2, y - 0.04);
                m.quadTo(x, y - 0.01, x + 0.2, y - 0.04);
                m.quadTo(x + 0.12, y + 0.26, x, y + 0.26);
                m.quadTo(x - 0.12, y + 0.26, x - 0.2, y - 0.04);
            }
            const QPainterPath mp = H.map(m);
            ink.c.setPen(Ink::pen(dark, 0.8));
            ink.c.setBrush(dark);
            ink.c.drawPath(mp);
            // The white strip is wider than the mouth and is cut to it by intersected(), so the
            // teeth can't spill over the lips. It covers the height from y - 0.08 to y + 0.02, the
            // upper part of the opening.
            if (P.mouth == Mouth::Teeth || P.mouth == Mouth::Grin) {
                ink.c.setPen(Qt::NoPen);
                ink.c.setBrush(WHITE);
                ink.c.drawPath(mp.intersected(H.map(rect_path(x - 0.25, y - 0.08, 0.5, 0.1, 0))));
            }
            // A stuck-out tongue is left unclipped: it reaches to y + 0.46, well below the lower
            // lip at y + 0.26. In an open mouth or a grin the tongue is cut to the inside.
            if (P.mouth == Mouth::Tongue) {
                ink.c.setPen(Ink::pen(dark, 0.7));
                ink.c.setBrush(hex(0xF06E86));
                ink.c.drawPath(H.map(Ink::ellipse(QPointF(x + 0.03, y + 0.3), 0.12, 0.16)));
            } else if (P.mouth != Mouth::Oh && P.mouth != Mouth::Teeth) {
                ink.c.setPen(Qt::NoPen);
                ink.c.setBrush(hex(0xE0607A));
                ink.c.drawPath(mp.intersected(H.map(Ink::ellipse(QPointF(x, y + 0.25), 0.14, 0.08))));
            }
            break;
        }
        }
    }

    // Looks at both slots, so it doesn't matter which of the two holds an extra. A look can't
    // carry more than two.
    bool has(Extra e) const { return L.extra == e || L.extra2 == e; }

    // Painted after the face, so the fringe falls over the forehead and the brows. The headgear in
    // the first test leaves no front hair to be seen, and nothing is drawn; any other headgear is
    // laid over this hair later.
    void hair_front()
    {
        if (L.gear == Gear::SpaceHelmet || L.gear == Gear::NinjaWrap || L.gear == Gear::GreatHelm || L.gear == Gear::LuchaMask
            || L.gear == Gear::SkullHood || L.gear == Gear::PointedHood || L.gear == Gear::Turban)
            return;
        QPainterPath p;
        if (back_view()) {
            if (L.hair_style == Hair::None)
                return;
            // From behind, one ellipse slightly bigger than the skull covers the whole head,
            // whatever the style.
            p.addEllipse(QPointF(0, -0.05), 1.07, 0.99);
            ink.solid(H.map(p), L.hair);
            return;
        }
        switch (L.hair_style) {
        case Hair::None:
            return;
        case Hair::Spiky:
            p.moveTo(-1.05, 0.1);
            // Seven tips and six valleys run over the top from 189 to 351 degrees. The valleys lie
            // at half steps, hence i + 0.5, and no valley follows the last tip, hence i < 6.
            for (int i = 0; i <= 6; ++i) {
                const double a = M_PI * (1.05 + 0.9 * i / 6.0);
                p.lineTo(std::cos(a) * 1.35, std::sin(a) * 1.3 - 0.1);
                const double b = M_PI * (1.05 + 0.9 * (i + 0.5) / 6.0);
                if (i < 6)
                    p.lineTo(std::cos(b) * 0.95, std::sin(b) * 0.9 - 0.05);
            }
            p.lineTo(1.05, 0.0);
            p.quadTo(0.3, -0.5, -1.05, 0.1);
            break;
        // Styles other than None and Spiky share this cap. The long, braided and wild ones get the
        // rest of their shape from hair_back(), and Bun adds a knot on top below.
        default: {
            // A cap of hair with a fringe swept toward the face.
            p.moveTo(-1.06, 0.25);
            p.cubicTo(-1.2, -0.9, 0.6, -1.35, 1.08, -0.15);
            p.quadTo(0.75 + face_x() * 0.2, -0.55, 0.2 + face_x() * 0.4, -0.3);
            p.quadTo(-0.1, -0.1, -0.45, -0.42);
            p.quadTo(-0.7, -0.1, -1.06, 0.25);
            break;
        }
        }
        ink.solid(H.map(p), L.hair);
        if (L.hair_style == Hair::Bun)
            ink.solid(H.map(Ink::ellipse(QPointF(-0.55, -1.05), 0.42, 0.38)), L.hair);
    }

    // The upper edge of the beard dips to y = 0.62 in the middle, level with the lowest point of
    // the smile that face() draws around 0.55, so smile, flat and smirk stay clear of it. The
    // other mouths would be partly covered and are painted again over the beard, 0.07 lower.
    void beard()
    {
        if (back_view())
            return;
        const double fx = face_x();
        if (has(Extra::Beard)) {
            QPainterPath b;
            b.moveTo(fx - 0.85, 0.15);
            b.cubicTo(fx - 0.95, 1.2, fx - 0.2, 1.75, fx + 0.1, 1.85);
            b.cubicTo(fx + 0.5, 1.6, fx + 0.95, 1.1, fx + 0.78, 0.15);
            b.quadTo(fx + 0.5, 0.62, fx, 0.62);
            b.quadTo(fx - 0.5, 0.62, fx - 0.85, 0.15);
            b.closeSubpath();
            ink.solid(H.map(b), L.hair);
            ink.detail(H.map(Ink::polyline({QPointF(fx - 0.3, 0.9), QPointF(fx - 0.15, 1.4)})), L.hair.darker(130), 0.7);
            ink.detail(H.map(Ink::polyline({QPointF(fx + 0.3, 0.9), QPointF(fx + 0.2, 1.35)})), L.hair.darker(130), 0.7);
            // The mouth shows through when it is open.
            if (P.mouth != Mouth::Smile && P.mouth != Mouth::Flat && P.mouth != Mouth::Smirk)
                mouth(fx, 0.62);
        }
        // Comes after the repeated mouth, as the moustache hangs over the upper lip.
        if (has(Extra::Mustache)) {
            QPainterPath m;
            m.moveTo(fx, 0.42);
            m.cubicTo(fx - 0.25, 0.32, fx - 0.45, 0.5, fx - 0.52, 0.66);
            m.quadTo(fx - 0.25, 0.5, fx, 0.52);
            m.quadTo(fx + 0.25, 0.5, fx + 0.52, 0.66);
            m.cubicTo(fx + 0.45, 0.5, fx + 0.25, 0.32, fx, 0.42);
            ink.solid(H.map(m), L.hair, 0.8);
        }
    }

    // Called between face() and hair_front(), so a patch or a mask covers the eyes while a fringe
    // still falls over its upper edge or strap. These are separate tests and not a switch because
    // a look may have two extras at once.
    void face_extras()
    {
        if (back_view())
            return;
        const double fx = face_x();
        if (has(Extra::Eyepatch)) {
            // The ends of the strap stay at the sides of the head while its middle follows fx. The
            // patch therefore stays on the near eye, which is at fx + 0.29 in side view.
            ink.band(H.map(Ink::polyline({QPointF(-1.0, -0.35), QPointF(fx + 0.29, 0.08), QPointF(1.0, 0.25)})), hex(0x1C1A1E), 0.8);
            ink.solid(H.map(Ink::ellipse(QPointF(fx + 0.29, 0.1), 0.24, 0.22)), hex(0x1C1A1E), 0.8);
        }
        if (has(Extra::Shades)) {
            QPainterPath s = Ink::ellipse(QPointF(fx - 0.3, 0.08), 0.26, 0.19).united(Ink::ellipse(QPointF(fx + 0.3, 0.08), 0.27, 0.19));
            ink.band(H.map(Ink::polyline({QPointF(-1.0, 0.0), QPointF(fx + 0.6, 0.04)})), hex(0x222228), 0.5);
            ink.shape(H.map(s), hex(0x15151C), false, 0.8);
            ink.detail(H.map(Ink::polyline({QPointF(fx + 0.18, 0.0), QPointF(fx + 0.36, -0.04)})), hex(0x9AD0FF), 0.7);
        }
        if (has(Extra::Veil)) {
            // Hangs from y = 0.3 to below the chin and so leaves the eyes at 0.08 free. With a
            // turban it takes a darker shade of the accent, the colour of the turban itself; other
            // headgear gets a veil in the second colour.
            QPainterPath v;
            v.moveTo(-1.02, 0.3);
            v.lineTo(1.05, 0.3);
            v.cubicTo(1.05, 0.85, 0.6, 1.15, fx, 1.2);
            v.cubicTo(-0.6, 1.15, -1.05, 0.85, -1.02, 0.22);
            v.closeSubpath();
            ink.solid(H.map(v), L.gear == Gear::Turban ? L.accent.darker(115) : L.second);
        }
        if (has(Extra::HalfMask)) {
            // Covers the near half of the face, from just beside the middle outward, and with it
            // the eye painted by face(). The dark ellipse below stands in for that eye.
            QPainterPath m;
            m.moveTo(fx - 0.02, -0.55);
            m.quadTo(fx + 0.75, -0.55, fx + 0.9, 0.0);
            m.quadTo(fx + 0.85, 0.45, fx + 0.2, 0.5);
            m.lineTo(fx - 0.02, 0.3);
            m.closeSubpath();
            ink.solid(H.map(m), WHITE, 0.9);
            ink.c.setPen(Qt::NoPen);
            ink.c.setBrush(EYE_DARK);
            ink.c.drawEllipse(hp(fx + 0.34, 0.05), 0.13 * r.head_r, 0.1 * r.head_r);
        }
    }

    // ---- headgear

    void gear_back()
    {
        // Parts of the headgear behind the head.
        if (L.gear == Gear::PointedHood || L.gear == Gear::SkullHood) {
            // The same ellipse as the rim in gear(), so the two edges coincide and this one fills
            // the inside of the hood behind the head. Change both together. The pointed tip is
            // joined on with united() and trails further as cape_flow grows.
            QPainterPath p;
            p.addEllipse(QPointF(-0.05, 0.0), 1.32, 1.28);
            if (L.gear == Gear::PointedHood) {
                QPainterPath tip;
                tip.moveTo(-1.1, -0.4);
                tip.quadTo(-1.6, -1.3, -2.2 - P.cape_flow * 0.6, -0.9);
                tip.quadTo(-1.3, -0.6, -0.8, 0.6);
                tip.closeSubpath();
                p = p.united(tip);
            }
            ink.cloth(H.map(p), 0.75);
        }
        // In side view the brim is split: this piece goes behind the head and gear() adds the
        // front piece after the cone. In the other views gear() paints one whole brim instead.
        if (L.gear == Gear::WitchHat && side()) {
            // The brim behind the head.
            ink.solid(H.map(Ink::ellipse(QPointF(-0.1, -0.62), 1.85, 0.42)), L.second);
        }
        // The neck guard lies under head and body, so only what sticks out past them is seen, and
        // the dome from gear() later overlaps its upper edge.
        if (L.gear == Gear::Kabuto) {
            QPainterPath neck;
            neck.moveTo(-1.35, -0.4);
            neck.cubicTo(-1.65, 0.2, -1.5, 0.75, -1.2, 0.95);
            neck.lineTo(1.0, 0.6);
            neck.lineTo(1.05, -0.3);
            neck.closeSubpath();
            ink.cloth(H.map(neck), 0.7);
        }
    }

    // Runs after face, hair and beard, so headgear hides what lies below it without any clipping.
    // Pieces that belong to the face, such as slits, gems and nose guards, add fx or a share of
    // it; domes and brims follow the skull and don't. Within a case the calls again go from back
    // to front.
    void gear()
    {
        QPainterPath p;
        const double fx = face_x();
        switch (L.gear) {
        case Gear::PithHelmet: {
            QPainterPath dome;
            dome.moveTo(-1.05, -0.35);
            dome.cubicTo(-1.05, -1.55, 1.1, -1.6, 1.1, -0.35);
            dome.closeSubpath();
            ink.solid(H.map(Ink::ellipse(QPointF(0.05, -0.35), 1.55, 0.3)), L.main.lighter(108));
            ink.solid(H.map(dome), L.main.lighter(112));
            ink.band(H.map(Ink::polyline({QPointF(-1.05, -0.45), QPointF(1.1, -0.45)})), tier >= 1 ? GOLD : L.second, 0.9);
            ink.solid(H.map(Ink::ellipse(QPointF(0.0, -1.22), 0.18, 0.1)), L.main.darker(120), 0.6);
            break;
        }
        case Gear::PointedHood:
        case Gear::SkullHood: {
            // The hood's rim around the face, shadow inside.
            QPainterPath rim;
            rim.addEllipse(QPointF(-0.05, 0.0), 1.32, 1.28);
            QPainterPath hole;
            // Cut out of the rim so that the face painted earlier shows through. In back view the
            // radii shrink to 0.01, which practically closes the hood and needs no separate path.
            hole.addEllipse(QPointF(fx * 0.7 + 0.05, 0.18), back_view() ? 0.01 : 0.9, back_view() ? 0.01 : 0.92);
            ink.cloth(H.map(rim.subtracted(hole)), 0.85);
            if (!back_view() && L.gear == Gear::PointedHood) {
                ink.c.setPen(Qt::NoPen);
                // A shadow below the hood's edge, fading from alpha 170 at y = -0.8 to nothing at
                // 0.2. It is painted over the finished face, so it darkens the forehead most and
                // the cheeks not at all.
                QLinearGradient g(hp(0, -0.8), hp(0, 0.2));
                g.setColorAt(0, QColor(10, 8, 14, 170));
                g.setColorAt(1, QColor(10, 8, 14, 0));
                ink.c.setBrush(g);
                ink.c.drawPath(H.map(hole));
            }
            if (L.gear == Gear::SkullHood) {
                // A horned skull crowning the hood.
                const QPointF c(0.0, -1.25);
                QPainterPath sk;
                sk.addEllipse(c, 0.62, 0.5);
                sk.addRoundedRect(QRectF(c.x() - 0.35, c.y() + 0.25, 0.7, 0.35), 0.1, 0.1);
                QPainterPath horn;
                horn.moveTo(c + QPointF(-0.5, -0.1));
                horn.quadTo(c + QPointF(-1.3, -0.6), c + QPointF(-1.05, -1.25));
                horn.quadTo(c + QPointF(-0.85, -0.55), c + QPointF(-0.25, -0.4));
                horn.closeSubpath();
                QPainterPath horn2;
                horn2.moveTo(c + QPointF(0.5, -0.1));
                horn2.quadTo(c + QPointF(1.3, -0.6), c + QPointF(1.05, -1.25));
                horn2.quadTo(c + QPointF(0.85, -0.55), c + QPointF(0.25, -0.4));
                horn2.closeSubpath();
                ink.solid(H.map(horn), L.metal.darker(115));
                ink.solid(H.map(horn2), L.metal.darker(115));
                // simplified() merges the overlapping skull and jaw, so no inner line crosses
                // them. The horns go first because the skull has to hide their roots.
                ink.solid(H.map(sk.simplified()), L.metal);
                if (!back_view()) {
                    ink.c.setPen(Qt::NoPen);
                    ink.c.setBrush(L.accent);
                    ink.c.drawEllipse(hp(-0.22 + fx * 0.3, -1.27), 0.16 * r.head_r, 0.13 * r.head_r);
                    ink.c.drawEllipse(hp(0.22 + fx * 0.3, -1.27), 0.16 * r.head_r, 0.13 * r.head_r);
                }
            }
            break;
        }
        case Gear::SpaceHelmet: {
            QPainterPath glass;
            glass.addEllipse(QPointF(0.0, -0.05), 1.42, 1.38);
            // The alpha values lie between 55 and 120 of 255, so the head stays visible through
            // the glass. The bright centre sits up and to the right, on the same side as the
            // highlight stroke below.
            QRadialGradient g(hp(0.45, -0.55), r.head_r * 1.6);
            g.setColorAt(0, QColor(255, 255, 255, 120));
            g.setColorAt(0.5, QColor(170, 220, 255, 55));
            g.setColorAt(1, QColor(90, 150, 220, 110));
            ink.shape(H.map(glass), g, false, 1.6);
            ink.detail(H.map(Ink::polyline({QPointF(0.2, -1.05), QPointF(0.75, -0.85), QPointF(1.05, -0.4)})), QColor(255, 255, 255, 200), 1.6);
            // The collar ring and an antenna.
            ink.solid(H.map(rect_path(-1.05, 1.05, 2.1, 0.42, 0.18)), L.metal);
            ink.band(H.map(Ink::polyline({QPointF(-0.75, -1.15), QPointF(-1.05, -1.95)})), L.metal, 0.7);
            ink.solid(H.map(Ink::ellipse(QPointF(-1.05, -2.0), 0.16, 0.16)), L.accent, 0.7);
            break;
        }
        case Gear::Turban: {
            QPainterPath t;
            t.moveTo(-1.15, -0.12);
            t.cubicTo(-1.35, -1.35, 1.3, -1.65, 1.18, -0.2);
            t.quadTo(0, -0.5, -1.15, -0.12);
            t.closeSubpath();
            ink.solid(H.map(t), L.accent);
            for (int i = 0; i < 3; ++i)
                ink.detail(H.map(Ink::polyline({QPointF(-1.0, -0.35 - i * 0.28), QPointF(1.0, -0.55 - i * 0.22)})), hex(0x000000), 0.5);
            // The factor is either 1 or 0: the jewel sits at x = 0.55 on a turned head and in the
            // middle otherwise.
            ink.solid(H.map(Ink::ellipse(QPointF(0.55 * (fx > 0 ? 1 : 0), -0.55), 0.2, 0.24)), tier >= 1 ? GEM : L.metal, 0.8);
            break;
        }
        case Gear::Antlers: {
            // s mirrors the antler by flipping the x offsets. The later moveTo() calls start tines
            // along the main beam within the same path, so a single band() call paints beam and
            // tines together.
            for (int s = -1; s <= 1; s += 2) {
                QPainterPath a;
                const double x0 = 0.45 * s;
                a.moveTo(x0, -0.8);
                a.quadTo(x0 + 0.35 * s, -1.6, x0 + 0.15 * s, -2.45);
                a.moveTo(x0 + 0.25 * s, -1.45);
                a.quadTo(x0 + 0.8 * s, -1.6, x0 + 1.05 * s, -2.05);
                a.moveTo(x0 + 0.22 * s, -1.95);
                a.lineTo(x0 + 0.6 * s, -2.35);
                a.moveTo(x0 + 0.12 * s, -1.1);
                a.lineTo(x0 + 0.7 * s, -1.05);
                ink.band(H.map(a), hex(0xCFB58A), 1.5);
            }
            // A crown of leaves.
            for (int i = 0; i < 7; ++i) {
                // Seven leaves at steps of 0.32. The sine lifts the middle one by 0.18, from y =
                // -0.78 at both ends to -0.96, so the wreath follows the curve of the head.
                const double x = -0.95 + i * 0.32;
                const double y = -0.78 - std::sin(M_PI * i / 6.0) * 0.18;
                ink.solid(H.map(Ink::ellipse(QPointF(x, y), 0.22, 0.13)), i % 2 ? L.accent : L.accent.darker(125), 0.7);
            }
            break;
        }
        case Gear::CowboyHat: {
            QPainterPath brim;
            brim.moveTo(-1.9, -0.42);
            brim.quadTo(-1.7, -0.72, -0.9, -0.65);
            brim.lineTo(0.9, -0.65);
            brim.quadTo(1.75, -0.72, 2.0, -0.5);
            brim.quadTo(1.3, -0.2, 0, -0.28);
            brim.quadTo(-1.3, -0.2, -1.9, -0.42);
            QPainterPath crown;
            crown.moveTo(-0.85, -0.6);
            crown.cubicTo(-1.0, -1.55, -0.35, -1.5, 0.0, -1.32);
            crown.cubicTo(0.35, -1.55, 1.0, -1.55, 0.85, -0.6);
            crown.closeSubpath();
            // The crown goes before the brim, which covers its lower edge, and the hat band goes
            // last.
            ink.solid(H.map(crown), L.main.darker(110));
            ink.solid(H.map(brim), L.main);
            ink.band(H.map(Ink::polyline({QPointF(-0.87, -0.76), QPointF(0.87, -0.76)})), tier >= 1 ? GOLD : hex(0x3A2618), 0.8);
            break;
        }
        case Gear::GreatHelm: {
            QPainterPath helm;
            // The box encloses the whole head, which is why face() and hair_front() return early
            // for this helm.
            helm.addRoundedRect(QRectF(-1.12, -1.2, 2.24, 2.3), 0.75, 0.75);
            ink.solid(H.map(helm), L.metal);
            if (!back_view()) {
                ink.solid(H.map(rect_path(fx - 0.85, -0.08, 1.7, 0.22, 0.1)), hex(0x14141A), 0.6);
                ink.detail(H.map(Ink::polyline({QPointF(fx, 0.25), QPointF(fx, 1.0)})), L.metal.darker(150), 0.9);
                for (int i = 0; i < 3; ++i)
                    ink.c.drawEllipse(hp(fx + 0.3 + i * 0.12, 0.55 + i * 0.1), 0.6, 0.6);
            }
            // A plume of cloth.
            QPainterPath pl;
            pl.moveTo(-0.15, -1.1);
            // cape_flow moves the plume as it moves the cape, the tip of the pointed hood, the
            // tails of the ninja wrap and the point of the witch's hat. They all stream toward -x,
            // so a new loose piece should subtract its share of the flow from x as well.
            pl.cubicTo(-0.4, -2.1, -1.4 - P.cape_flow * 0.6, -2.1, -1.9 - P.cape_flow * 0.8, -1.1);
            pl.cubicTo(-1.3, -1.55, -0.8, -1.45, -0.45, -0.95);
            pl.closeSubpath();
            ink.cloth(H.map(pl), 1.0);
            if (tier >= 1)
                ink.band(H.map(Ink::polyline({QPointF(-1.1, -0.45), QPointF(1.1, -0.45)})), GOLD, 0.8);
            break;
        }
        case Gear::Galea: {
            QPainterPath helm;
            helm.moveTo(-1.12, 0.35);
            helm.cubicTo(-1.25, -1.45, 1.2, -1.45, 1.12, 0.05);
            helm.lineTo(0.85, 0.05);
            helm.lineTo(0.85, -0.25);
            helm.quadTo(-0.1, -0.55, -0.75, -0.25);
            helm.lineTo(-0.75, 0.35);
            helm.closeSubpath();
            ink.solid(H.map(helm), L.metal);
            // Cheek guard and the crest of cloth from front to back.
            ink.solid(H.map(rect_path(fx - 0.05, -0.2, 0.42, 0.9, 0.15)), L.metal.darker(108), 0.8);
            QPainterPath crest;
            crest.moveTo(-1.15, -0.8);
            crest.cubicTo(-1.2, -2.15, 1.1, -2.2, 1.05, -0.85);
            crest.quadTo(0, -1.45, -1.15, -0.8);
            crest.closeSubpath();
            ink.cloth(H.map(crest), 1.0);
            for (int i = 0; i < 6; ++i) {
                // The hairs start and end higher toward the middle, so they follow the arch of the
                // crest. With i + 0.5 the sine is above zero for the first and the last hair and
                // symmetrical over the six.
                const double x = -0.95 + i * 0.38;
                ink.detail(H.map(Ink::polyline({QPointF(x, -1.15 - std::sin(M_PI * (i + 0.5) / 6) * 0.3), QPointF(x, -1.6 - std::sin(M_PI * (i + 0.5) / 6) * 0.4)})),
                           hex(0x000000), 0.4);
            }
            break;
        }
        case Gear::LuchaMask: {
            QPainterPath m;
            m.addEllipse(QPointF(0, -0.02), 1.08, 1.0);
            // This cloth hides the face painted earlier, so eyes and mouth are painted again below
            // with the same positions and sizes as in face(). The two places have to be kept in
            // step.
            ink.cloth(H.map(m), 1.05);
            if (!back_view()) {
                // White flames round the eyes and a mouth opening.
                for (int s = -1; s <= 1; s += 2) {
                    const double ex = fx + 0.3 * s;
                    QPainterPath f;
                    f.moveTo(ex - 0.3 * s, 0.28);
                    f.quadTo(ex - 0.35 * s, -0.15, ex + 0.05 * s, -0.3);
                    f.quadTo(ex + 0.25 * s, -0.62, ex + 0.55 * s, -0.6);
                    f.quadTo(ex + 0.35 * s, -0.35, ex + 0.4 * s, 0.1);
                    f.quadTo(ex, 0.35, ex - 0.3 * s, 0.28);
                    ink.solid(H.map(f), WHITE, 0.7);
                }
                const double ex = side() ? 0.29 : 0.34;
                eye(fx - ex, 0.08, side() ? 0.86 : 1.0, false);
                eye(fx + ex, 0.08, 1.0, true);
                ink.solid(H.map(Ink::ellipse(QPointF(fx, 0.58), 0.28, 0.2)), L.skin, 0.7);
                mouth(fx, 0.55);
            } else {
                ink.detail(H.map(Ink::polyline({QPointF(-0.1, -0.9), QPointF(-0.1, 0.9)})), WHITE, 1.4);
            }
            break;
        }
        case Gear::NinjaWrap: {
            QPainterPath w;
            w.addEllipse(QPointF(0, -0.02), 1.08, 1.0);
            // The slit is taken out of the wrap, so the eyes painted by face() at y = 0.08 stay
            // visible between -0.14 and 0.32. From behind an empty path is subtracted and the wrap
            // stays whole.
            QPainterPath slit = H.map(rect_path(fx - 0.72, -0.14, 1.44, 0.46, 0.2));
            ink.solid(H.map(w).subtracted(back_view() ? QPainterPath() : slit), L.main);
            // Headband with trailing tails of cloth.
            ink.band(H.map(Ink::polyline({QPointF(-1.05, -0.4), QPointF(1.05, -0.42)})), hex(0x888888), 1.2);
            const QPainterPath band = H.map(Ink::capsule(Ink::polyline({QPointF(-1.04, -0.42), QPointF(1.04, -0.44)}), 0.3));
            ink.cloth(band, 1.05, 0.8);
            QPainterPath tail;
            const double f = P.cape_flow;
            tail.moveTo(-0.95, -0.5);
            tail.cubicTo(-1.6, -0.7 - f * 0.2, -2.0 - f, -0.1 - f * 0.5, -2.5 - f * 1.4, 0.2 - f * 0.4);
            tail.lineTo(-2.2 - f * 1.2, 0.5 - f * 0.3);
            tail.cubicTo(-1.8 - f, 0.1, -1.5, -0.2, -0.95, -0.2);
            tail.closeSubpath();
            ink.cloth(H.map(tail), 1.0, 0.8);
            break;
        }
        case Gear::TopHat: {
            ink.solid(H.map(Ink::ellipse(QPointF(0, -0.72), 1.35, 0.25)), L.main);
            QPainterPath t;
            t.moveTo(-0.8, -0.72);
            t.lineTo(-0.88, -2.15);
            t.quadTo(0, -2.3, 0.88, -2.15);
            t.lineTo(0.8, -0.72);
            t.closeSubpath();
            ink.solid(H.map(t), L.main);
            ink.band(H.map(Ink::polyline({QPointF(-0.82, -1.02), QPointF(0.82, -1.02)})), tier >= 1 ? GOLD : hex(0x8A1A2A), 1.3);
            break;
        }
        case Gear::Tricorn: {
            QPainterPath t;
            t.moveTo(-1.75, -0.45);
            t.quadTo(-1.3, -1.7, 0.0, -1.45);
            t.quadTo(1.3, -1.75, 1.85, -0.5);
            t.quadTo(1.0, -0.9, 0.3, -0.55);
            t.quadTo(-0.7, -0.95, -1.75, -0.45);
            t.closeSubpath();
            ink.solid(H.map(t), hex(0x24202A));
            ink.detail(H.map(Ink::polyline({QPointF(-1.6, -0.55), QPointF(-0.7, -0.92), QPointF(0.3, -0.62), QPointF(1.7, -0.58)})),
                       tier >= 1 ? GOLD : hex(0xC9A24B), 0.9);
            if (!back_view()) {
                // The skull on the front.
                const QPointF c(fx * 0.5, -1.05);
                ink.solid(H.map(Ink::ellipse(c, 0.22, 0.18)), WHITE, 0.6);
                ink.c.setPen(Qt::NoPen);
                ink.c.setBrush(EYE_DARK);
                ink.c.drawEllipse(hp(c.x() - 0.08, c.y()), 0.06 * r.head_r, 0.06 * r.head_r);
                ink.c.drawEllipse(hp(c.x() + 0.08, c.y()), 0.06 * r.head_r, 0.06 * r.head_r);
            }
            break;
        }
        case Gear::Kabuto: {
            QPainterPath dome;
            dome.moveTo(-1.15, -0.2);
            dome.cubicTo(-1.2, -1.45, 1.2, -1.45, 1.15, -0.2);
            dome.quadTo(0, -0.45, -1.15, -0.2);
            dome.closeSubpath();
            ink.solid(H.map(dome), L.main);
            for (int i = 0; i < 4; ++i)
                ink.detail(H.map(Ink::polyline({QPointF(-0.6 + i * 0.4, -1.08 + std::abs(i - 1.5) * 0.05), QPointF(-0.7 + i * 0.45, -0.35)})),
                           L.main.lighter(150), 0.6);
            // The golden crescent crest.
            QPainterPath cr;
            // Two mirrored horns around fx * 0.6, with tips 1.1 to either side at y = -2.4. The
            // path returns to its starting point and needs no closing call. shade() gets the
            // bounds of the mapped path, because that is the path being filled.
            cr.moveTo(fx * 0.6, -0.95);
            cr.cubicTo(fx * 0.6 - 1.2, -1.35, fx * 0.6 - 1.45, -2.1, fx * 0.6 - 1.1, -2.4);
            cr.cubicTo(fx * 0.6 - 1.0, -1.8, fx * 0.6 - 0.5, -1.45, fx * 0.6, -1.4);
            cr.cubicTo(fx * 0.6 + 0.5, -1.45, fx * 0.6 + 1.0, -1.8, fx * 0.6 + 1.1, -2.4);
            cr.cubicTo(fx * 0.6 + 1.45, -2.1, fx * 0.6 + 1.2, -1.35, fx * 0.6, -0.95);
            ink.shape(H.map(cr), Ink::shade(H.map(cr).boundingRect(), GOLD, 130, 75));
            break;
        }
        case Gear::Headband: {
            ink.band(H.map(Ink::polyline({QPointF(-1.05, -0.38), QPointF(1.06, -0.42)})), L.metal, 1.4);
            if (!back_view())
                ink.solid(H.map(Ink::ellipse(QPointF(fx * 0.9, -0.45), 0.2, 0.2)), tier >= 1 ? GEM : hex(0x7FB6E0), 0.7);
            // Small wings at the side.
            QPainterPath w;
            w.moveTo(-0.95, -0.45);
            w.quadTo(-1.6, -1.3, -1.35, -1.75);
            w.quadTo(-1.15, -1.2, -0.7, -0.9);
            w.quadTo(-1.0, -1.2, -0.95, -0.45);
            ink.solid(H.map(w), WHITE);
            break;
        }
        case Gear::Circlet: {
            ink.band(H.map(Ink::polyline({QPointF(-1.02, -0.45), QPointF(0, -0.62), QPointF(1.02, -0.45)})), GOLD, 0.8);
            if (!back_view()) {
                QPainterPath g;
                const QPointF c(fx * 0.8, -0.68);
                g.moveTo(c + QPointF(0, -0.3));
                g.lineTo(c + QPointF(0.2, 0));
                g.lineTo(c + QPointF(0, 0.25));
                g.lineTo(c + QPointF(-0.2, 0));
                g.closeSubpath();
                ink.shape(H.map(g), tier >= 2 ? hex(0xFF6AD5) : GEM, false, 0.7);
            }
            break;
        }
        case Gear::Fedora: {
            QPainterPath brim;
            brim.moveTo(-1.6, -0.42);
            brim.quadTo(0, -0.92, 1.75, -0.52);
            brim.quadTo(0.3, -0.18, -1.6, -0.42);
            QPainterPath crown;
            crown.moveTo(-0.92, -0.6);
            crown.cubicTo(-1.0, -1.5, -0.3, -1.65, 0.0, -1.38);
            crown.cubicTo(0.35, -1.65, 1.05, -1.5, 0.9, -0.62);
            crown.closeSubpath();
            ink.solid(H.map(crown), L.main);
            ink.band(H.map(Ink::polyline({QPointF(-0.93, -0.8), QPointF(0.92, -0.82)})), tier >= 1 ? GOLD : hex(0x1A1A1E), 1.0);
            ink.solid(H.map(brim), L.main.darker(108));
            break;
        }
        case Gear::BeakMask: {
            // A wide flat hat over a pale mask with a long beak.
            if (!back_view()) {
                // The pale ellipse covers the eyes from face(), so round glasses are painted in
                // their place. The beak needs two outlines: a long curve toward +x in side view
                // and a short triangle when seen head-on.
                QPainterPath mask;
                mask.addEllipse(QPointF(fx * 0.4, 0.1), 0.95, 0.88);
                ink.solid(H.map(mask), hex(0xE8DDC8));
                QPainterPath beak;
                const double dir = side() ? 1.0 : 0.0;
                if (side()) {
                    beak.moveTo(fx + 0.25, 0.12);
                    beak.cubicTo(fx + 1.0, 0.25, fx + 1.6, 0.75, fx + 2.05, 1.2);
                    beak.cubicTo(fx + 1.4, 1.05, fx + 0.9, 0.95, fx + 0.15, 0.75);
                    beak.closeSubpath();
                } else {
                    beak.moveTo(-0.28, 0.28);
                    beak.lineTo(0.28, 0.28);
                    beak.lineTo(0, 1.35);
                    beak.closeSubpath();
                }
                ink.solid(H.map(beak), hex(0xD9C9A8));
                Q_UNUSED(dir);
                // Round glass eyes.
                for (int s = -1; s <= 1; s += 2) {
                    const QPointF e(fx + (side() ? 0.27 : 0.34) * s, 0.02);
                    ink.shape(H.map(Ink::ellipse(e, 0.22, 0.22)), hex(0xF0A030), false, 1.0);
                    ink.c.setPen(Qt::NoPen);
                    ink.c.setBrush(QColor(255, 255, 230, 200));
                    ink.c.drawEllipse(hp(e.x() - 0.05, e.y() - 0.06), 0.06 * r.head_r, 0.06 * r.head_r);
                }
            }
            ink.solid(H.map(Ink::ellipse(QPointF(0, -0.62), 1.9, 0.32)), L.second.darker(115));
            QPainterPath crown = H.map(rect_path(-0.8, -1.45, 1.6, 0.85, 0.3));
            ink.solid(crown, L.second.darker(115));
            ink.band(H.map(Ink::polyline({QPointF(-0.8, -0.82), QPointF(0.8, -0.82)})), tier >= 1 ? GOLD : hex(0x6E2A2A), 0.9);
            break;
        }
        case Gear::HornedHelm: {
            for (int s = -1; s <= 1; s += 2) {
                QPainterPath h;
                // The horns start inside the dome, at 0.85 to either side, and are painted before
                // it so that the dome hides their roots.
                const double x0 = 0.85 * s;
                h.moveTo(x0, -0.65);
                h.cubicTo(x0 + 0.7 * s, -0.7, x0 + 1.0 * s, -1.3, x0 + 0.75 * s, -1.95);
                h.cubicTo(x0 + 0.55 * s, -1.4, x0 + 0.3 * s, -1.1, x0 - 0.1 * s, -1.05);
                h.closeSubpath();
                ink.solid(H.map(h), hex(0xEFE4C8));
            }
            QPainterPath dome;
            dome.moveTo(-1.1, -0.25);
            dome.cubicTo(-1.15, -1.45, 1.15, -1.45, 1.1, -0.25);
            dome.closeSubpath();
            ink.solid(H.map(dome), L.metal);
            ink.band(H.map(Ink::polyline({QPointF(-1.1, -0.32), QPointF(1.1, -0.32)})), tier >= 1 ? GOLD : L.metal.darker(130), 1.1);
            if (!back_view())
                ink.solid(H.map(rect_path(fx - 0.1, -0.35, 0.2, 0.75, 0.08)), L.metal.darker(115), 0.7);
            break;
        }
        case Gear::WitchHat: {
            if (!side())
                ink.solid(H.map(Ink::ellipse(QPointF(0, -0.6), 1.8, 0.36)), L.second);
            QPainterPath cone;
            const double f = P.cape_flow;
            cone.moveTo(-0.95, -0.62);
            cone.cubicTo(-0.7, -1.6, -0.4, -2.6, -0.6 - f * 0.4, -3.3);
            cone.quadTo(-0.85 - f * 0.5, -3.45, -1.3 - f * 0.6, -3.15);
            cone.quadTo(-0.3, -3.0, 0.2, -2.2);
            cone.cubicTo(0.6, -1.5, 0.9, -1.0, 0.98, -0.62);
            cone.closeSubpath();
            ink.solid(H.map(cone), L.second);
            // A band of cloth and a buckle.
            QPainterPath band;
            band.moveTo(-0.95, -0.62);
            band.lineTo(0.98, -0.62);
            band.lineTo(0.9, -0.95);
            band.lineTo(-0.85, -0.95);
            band.closeSubpath();
            ink.cloth(H.map(band), 1.0, 0.8);
            ink.shape(H.map(rect_path(fx * 0.3 - 0.18, -0.92, 0.36, 0.3, 0.05)), tier >= 1 ? GOLD : hex(0xC9CED6), false, 0.6);
            if (side())
                ink.solid(H.map(Ink::ellipse(QPointF(0.35, -0.55), 1.2, 0.2)), L.second);
            break;
        }
        }
        // These three have no hat band or edge that turns golden inside the switch, so from tier 1
        // they get their gold as a separate line above the brow.
        if (tier >= 1 && (L.gear == Gear::PointedHood || L.gear == Gear::NinjaWrap || L.gear == Gear::LuchaMask))
            ink.band(H.map(Ink::polyline({QPointF(-1.0, -0.75), QPointF(0, -0.98), QPointF(1.0, -0.75)})), GOLD, 0.7);
        if (tier >= 2) {
            // A small gold crown perched on the headgear.
            const QPointF top = gear_top();
            // top is the middle of the crown's base, and the corners are offsets in the same head
            // units; H is applied once, after they are added. On a top hat the base is near y =
            // -2.2 and the middle spike reaches -2.68.
            QPainterPath c;
            c.moveTo(top + QPointF(-0.45, 0.05));
            c.lineTo(top + QPointF(-0.5, -0.38));
            c.lineTo(top + QPointF(-0.22, -0.16));
            c.lineTo(top + QPointF(0, -0.48));
            c.lineTo(top + QPointF(0.22, -0.16));
            c.lineTo(top + QPointF(0.5, -0.38));
            c.lineTo(top + QPointF(0.45, 0.05));
            c.closeSubpath();
            ink.shape(H.map(c), Ink::shade(H.map(c).boundingRect(), GOLD, 130, 75), false, 0.8);
            ink.solid(H.map(Ink::ellipse(top + QPointF(0, -0.08), 0.1, 0.1)), GEM, 0.5);
        }
    }

    // Where a premium crown sits, in head units.
    QPointF gear_top() const
    {
        // Headgear without an entry gets (0, -1.0), about the top of the bare skull at -0.96. A
        // new tall hat needs an entry here, or the crown is painted across its middle. An entry
        // may lie off centre, as for the witch's hat, where the crown sits at x = 0.35 in front of
        // the cone.
        switch (L.gear) {
        case Gear::WitchHat: return {0.35, -0.95};
        case Gear::TopHat: return {0, -2.2};
        case Gear::Antlers: return {0, -1.0};
        case Gear::SkullHood: return {0, -1.8};
        case Gear::SpaceHelmet: return {0.6, -1.35};
        case Gear::Kabuto: return {-0.6, -1.25};
        case Gear::Galea: return {0.75, -1.25};
        case Gear::GreatHelm: return {0.2, -1.2};
        case Gear::HornedHelm: return {0, -1.2};
        case Gear::CowboyHat:
        case Gear::Fedora:
        case Gear::Tricorn: return {0.0, -1.4};
        case Gear::BeakMask: return {0, -1.45};
        case Gear::PointedHood: return {0.1, -1.25};
        default: return {0, -1.0};
        }
    }

    // ---- gear on the back and in the hand

    void back_item(bool over)
    {
        // The same rule of two passes as in cape(): under the body in front and side views, over
        // it in back view. Most offsets below start from -sw, so an item stays visible past the -x
        // side of the torso.
        if (over != back_view())
            return;
        const double sw = r.torso_w / 2;
        switch (L.back) {
        case Back::Backpack: {
            // The local path named bp hides the method bp() inside this case, so points here have
            // to go through B.map().
            QPainterPath bp = B.map(rect_path(-sw - 5.5, -th + 1, 9, th - 1, 2.5));
            ink.solid(bp, L.second);
            ink.solid(B.map(rect_path(-sw - 5.0, -th - 3.5, 8, 4.5, 2.2)), hex(0x9C7A50));
            ink.band(B.map(Ink::polyline({QPointF(-sw - 4.5, -th * 0.45), QPointF(-sw + 3, -th * 0.45)})), hex(0x5A4530), 1.0);
            break;
        }
        case Back::Tank: {
            ink.solid(B.map(rect_path(-sw - 5, -th, 8.5, th + 1, 3.5)), L.metal);
            ink.solid(B.map(rect_path(-sw - 4.4, -th + 2.5, 7.2, 2.0, 0.8)), L.accent);
            break;
        }
        case Back::Scutum: {
            QPainterPath s = B.map(rect_path(-sw - 8, -th - 2, 11, th + 10, 2.2));
            ink.cloth(s, 0.95);
            ink.band(B.map(Ink::polyline({QPointF(-sw - 2.5, -th - 1.5), QPointF(-sw - 2.5, 7.5)})), GOLD_DEEP, 0.9);
            ink.solid(Ink::ellipse(bp(-sw - 2.5, -th * 0.35), 2.2, 2.2), L.metal);
            break;
        }
        case Back::RoundShield: {
            const QPointF c = bp(-sw - 3.5, -th * 0.5);
            // The shield grows with the build: a bulk of 1.0 gives half axes of 9.2 and 11.5. Only
            // its centre is mapped, so it stays upright when the body leans.
            const double rr = 11.5 * L.build.bulk;
            QPainterPath s = Ink::ellipse(c, rr * 0.8, rr);
            ink.cloth(s, 0.95, 1.6);
            ink.detail(Ink::polyline({c + QPointF(0, -rr), c + QPointF(0, rr)}), hex(0x3A2A1A), 1.2);
            ink.detail(Ink::ellipse(c, rr * 0.8 - 1.2, rr - 1.2), hex(0x8A6A40), 1.2);
            ink.solid(Ink::ellipse(c, 2.6, 3.0), tier >= 1 ? GOLD : L.metal);
            break;
        }
        case Back::Katana: {
            ink.band(B.map(Ink::polyline({QPointF(-sw - 4, 4), QPointF(sw + 2, -th - 8)})), hex(0x2A2430), 1.9);
            ink.band(B.map(Ink::polyline({QPointF(sw + 0.5, -th - 4.5), QPointF(sw + 2.4, -th - 9)})), hex(0xB08850), 1.6);
            break;
        }
        case Back::Broom: {
            const QPointF a = bp(-sw - 2, 6), b = bp(sw + 3, -th - 12);
            ink.band(Ink::polyline({a, b}), hex(0x7A5530), 1.5);
            QPainterPath bristle;
            // d points along the handle toward the bristles and n across it, so the bundle follows
            // the lean of the body. The two ends are at least 5 apart for any torso width of zero
            // or more, so the division needs no guard.
            const QPointF d = (a - b) / std::hypot(a.x() - b.x(), a.y() - b.y());
            const QPointF n(-d.y(), d.x());
            bristle.moveTo(a - d * 1.0 + n * 2.0);
            bristle.lineTo(a + d * 9 + n * 4.8);
            bristle.lineTo(a + d * 10 - n * 3.6);
            bristle.lineTo(a - d * 1.0 - n * 2.0);
            bristle.closeSubpath();
            ink.solid(bristle, hex(0xD9B86A));
            break;
        }
        default:
            break;
        }
    }

    // The held item follows the hand's forearm direction.
    void held_item(bool front_hand)
    {
        // front_hand names the arm that was just drawn. draw() calls this after either arm, and
        // exactly one call gets past the test below: the back hand's when P.wield is false, the
        // front hand's when it is true. The item therefore lies on top of its own arm and shares
        // that arm's depth.
        const bool strike_hand = P.wield;
        const bool in_front = front_hand;
        if (L.held == Held::None)
            return;
        // Gear stays in the back hand, except in a strike, where the near hand swings it.
        if (in_front != strike_hand)
            return;
        const QPointF h = front_hand ? r.hand_f : r.hand_b;
        const QPointF e = front_hand ? r.elbow_f : r.elbow_b;
        QPointF d = h - e;
        const double len = std::max(0.01, std::hypot(d.x(), d.y()));
        d /= len;
        // At rest blades hang tip down, staves and spears stand upright; a strike swings
        // the gear along the forearm.
        auto unit = [](QPointF v) { return v / std::max(0.001, std::hypot(v.x(), v.y())); };
        // The direction from the grip to the far end of the item. As y grows downward, (0.3, 1)
        // lets a blade hang down with a slight slant to +x, and (0, -1) stands a staff upright. In
        // a strike the forearm's direction replaces it.
        QPointF up;
        switch (L.held) {
        case Held::Sword:
        case Held::Cutlass:
        case Held::Scimitar:
        case Held::Dagger:
        case Held::Revolver: up = unit(QPointF(0.3, 1)); break;
        case Held::Cane: up = unit(QPointF(0.12, 1)); break;
        case Held::Axe: up = unit(QPointF(0.2, -1)); break;
        default: up = QPointF(0, -1); break;
        }
        if (strike_hand)
            up = d;
        switch (L.held) {
        case Held::Sword:
        case Held::Cutlass:
        case Held::Scimitar:
        case Held::Dagger: {
            // The sword is 22 long, the two curved blades 17 and the dagger 9. curve shifts both
            // edges to the same side of the blade: for the scimitar the control points lie at 4.6
            // and 1.8 along n and the tip at 2.4, while a curve of 0 gives 1.6 and -1.2 and a tip
            // on the axis.
            const double blade = L.held == Held::Dagger ? 9 : (L.held == Held::Sword ? 22 : 17);
            QPainterPath b;
            const QPointF n(-up.y(), up.x());
            const QPointF base = h + up * 2.5;
            const double curve = L.held == Held::Scimitar ? 3.0 : (L.held == Held::Cutlass ? 1.5 : 0);
            b.moveTo(base + n * 1.4);
            b.quadTo(base + up * (blade * 0.6) + n * (1.6 + curve), base + up * blade + n * curve * 0.8);
            b.quadTo(base + up * (blade * 0.6) - n * (1.2 - curve), base - n * 1.4);
            b.closeSubpath();
            // The gradient runs across the blade from edge to edge, so the bright and the dark
            // side turn with it.
            QLinearGradient g(base + n * 1.4, base - n * 1.4);
            g.setColorAt(0, hex(0xF4F7FA));
            g.setColorAt(1, hex(0x9AA5B2));
            ink.shape(b, g, false, 1.0);
            ink.band(Ink::polyline({h + up * 2.2 + n * 3.2, h + up * 2.2 - n * 3.2}), tier >= 1 ? GOLD : hex(0x8A6A3A), 1.2);
            break;
        }
        case Held::Staff:
        case Held::SkullStaff:
        case Held::Spear:
        case Held::Cane:
        case Held::Wand: {
            // A resting cane points down, so above is its length from the hand toward the ground
            // and below the short handle over the hand: 19.5 and 2.5 for a hand at y = -20. In a
            // strike cane is false, and it gets the lengths of a staff.
            const bool cane = L.held == Held::Cane && !strike_hand;
            const double above = cane ? std::max(4.0, -h.y() - 0.5) : (L.held == Held::Wand ? 10 : 22);
            // A resting staff or spear reaches down to 1 above the ground, 19 below a hand at y =
            // -20, and at least 2 below the hand. In a strike only 4 stick out behind the hand, so
            // the shaft doesn't run back through the body.
            const double below = cane ? 2.5 : (L.held == Held::Wand ? 2 : (strike_hand ? 4 : std::max(2.0, -h.y() - 1)));
            const QPointF top = h + up * above, bottom = h - up * below;
            ink.band(Ink::polyline({bottom, top}), L.held == Held::Spear ? hex(0x8A6A45) : hex(0x6E4A2A), 1.7);
            if (L.held == Held::Staff) {
                ink.solid(Ink::ellipse(top, 3.0, 3.0), hex(0x5E8A3A));
                ink.solid(Ink::ellipse(top + QPointF(2, -1.5), 2.0, 1.3), hex(0x8BC34A));
            } else if (L.held == Held::SkullStaff) {
                ink.solid(Ink::ellipse(top, 3.2, 2.8), hex(0xE8E2D2));
                ink.c.setPen(Qt::NoPen);
                // The glow is painted over the skull and before the sockets, so that these stay
                // dark. Its last stop has an alpha of 0, which lets it fade out without an edge.
                QRadialGradient g(top, 6);
                g.setColorAt(0, QColor(150, 255, 120, 150));
                g.setColorAt(1, QColor(150, 255, 120, 0));
                ink.c.setBrush(g);
                ink.c.drawEllipse(top, 6.0, 6.0);
                ink.c.setBrush(EYE_DARK);
                ink.c.drawEllipse(top + QPointF(-1.1, 0), 0.8, 0.8);
                ink.c.drawEllipse(top + QPointF(1.1, 0), 0.8, 0.8);
            } else if (L.held == Held::Spear) {
                QPainterPath tip;
                const QPointF n(-up.y(), up.x());
                tip.moveTo(top + n * 2.2);
                tip.lineTo(top + up * 7);
                tip.lineTo(top - n * 2.2);
                tip.closeSubpath();
                ink.solid(tip, L.metal.lighter(115), 1.0);
            } else if (L.held == Held::Wand) {
                QRadialGradient g(top, 4.5);
                g.setColorAt(0, QColor(255, 240, 255));
                g.setColorAt(0.5, hex(0xC080FF));
                g.setColorAt(1, hex(0x6A30C0));
                ink.shape(Ink::ellipse(top, 3.4, 3.4), g, false, 1.0);
            } else if (L.held == Held::Cane) {
                // The knob belongs at the handle: that is bottom for a resting cane, which points
                // down, and top once it is swung like a staff.
                ink.solid(Ink::ellipse(cane ? bottom : top, 2.2, 2.2), tier >= 1 ? GOLD : hex(0xD9DEE6), 0.9);
            }
            break;
        }
        case Held::Axe: {
            const QPointF top = h + up * 12, bottom = h - up * 3;
            ink.band(Ink::polyline({bottom, top}), hex(0x7A5530), 1.8);
            // With up pointing to the sky n points to +x, so a resting axe has its cutting edge on
            // that side. In a strike the edge turns with the forearm.
            const QPointF n(-up.y(), up.x());
            QPainterPath head;
            head.moveTo(top - up * 1.0);
            head.quadTo(top + n * 4 + up * 1.5, top + n * 6.5 + up * 3.5);
            head.quadTo(top + n * 7.5 - up * 2.5, top + n * 6.0 - up * 6.0);
            head.quadTo(top + n * 3.5 - up * 3.5, top - up * 4.0);
            head.closeSubpath();
            ink.solid(head, L.metal.lighter(110));
            break;
        }
        case Held::Revolver: {
            const QPointF n(-up.y(), up.x());
            const QPointF f = up;
            QPainterPath g;
            g.moveTo(h - n * 1.0);
            g.lineTo(h + f * 8.5 - n * 1.0);
            g.lineTo(h + f * 8.5 + n * 1.0);
            g.lineTo(h + n * 1.6);
            g.closeSubpath();
            ink.solid(g, hex(0x5A5F68), 1.0);
            break;
        }
        case Held::Book: {
            // Takes neither up nor the forearm into account, so the book stays upright in any
            // pose.
            ink.solid(rect_path(h.x() - 3, h.y() - 4, 7, 8, 1), hex(0x7A2A2A));
            break;
        }
        case Held::Torch:
        case Held::None:
            break;
        }
    }

    void parrot()
    {
        if (!has(Extra::Parrot))
            return;
        // Perched on the far shoulder, clear of the head.
        const QPointF s = r.shoulder_b + QPointF(-r.head_r * 0.72, -4.5);
        // The shapes are offsets from s in rig units, so the bird keeps its size and stays
        // upright. Only its place depends on head_r: a larger head pushes it further out along the
        // shoulder.
        QPainterPath b = Ink::blob({s + QPointF(-3, 2), s + QPointF(-2.2, -3), s + QPointF(1.5, -5), s + QPointF(3.2, -2),
                                    s + QPointF(2, 3), s + QPointF(-1, 5)});
        ink.solid(b, hex(0x3FB34F));
        QPainterPath tail = Ink::polyline({s + QPointF(-1.5, 4.5), s + QPointF(-4.5, 10.5)});
        ink.band(tail, hex(0x2F62C0), 1.6);
        QPainterPath wing = Ink::blob({s + QPointF(-2.2, 0), s + QPointF(0, -1.5), s + QPointF(1.2, 2.5), s + QPointF(-1.5, 3.5)});
        ink.solid(wing, hex(0xE04A3A), 0.9);
        QPainterPath beak;
        beak.moveTo(s + QPointF(2.6, -3.6));
        beak.quadTo(s + QPointF(5.2, -3.5), s + QPointF(4.3, -1.2));
        beak.lineTo(s + QPointF(2.9, -2.0));
        beak.closeSubpath();
        ink.solid(beak, hex(0xF2C14E), 0.8);
        ink.c.setPen(Qt::NoPen);
        ink.c.setBrush(EYE_DARK);
        ink.c.drawEllipse(s + QPointF(1.6, -3.2), 0.7, 0.7);
    }

    void scarf()
    {
        if (!has(Extra::Scarf) && !has(Extra::Bandana))
            return;
        // Placed on the rig's neck point after the garment and before the head, so the chin covers
        // the upper edge. cape_flow stretches the loose end toward -x and lifts it.
        const QPointF n = r.neck;
        QPainterPath s = Ink::capsule(Ink::polyline({n + QPointF(-5.5, 0.5), n + QPointF(5.5, 0.2)}), 3.2);
        QPainterPath knot;
        const double f = P.cape_flow;
        knot.moveTo(n + QPointF(-4.5, 0.5));
        knot.quadTo(n + QPointF(-8 - f * 3, 3), n + QPointF(-10 - f * 5, 6 - f * 2));
        knot.lineTo(n + QPointF(-7.5 - f * 4, 7 - f * 1.5));
        knot.quadTo(n + QPointF(-6, 3.5), n + QPointF(-3.5, 2.0));
        knot.closeSubpath();
        // A bandana is flat, so knot and neck piece are joined into one shape with a single
        // outline. A scarf is cloth and keeps them as two pieces, the knot first. If a look had
        // both extras, only the bandana would be painted.
        if (has(Extra::Bandana)) {
            ink.solid(s.united(knot), L.accent);
        } else {
            ink.cloth(knot, 0.95, 1.0);
            ink.cloth(s, 1.05, 1.0);
        }
    }

    void sparkles()
    {
        if (tier < 2)
            return;
        // A small xorshift generator seeded from the pose takes the place of a global random
        // source, so the same P.sparkle repeats the same stars and another number scatters them
        // anew. The unsigned arithmetic wraps at 32 bits, which is well defined.
        quint32 x = quint32(P.sparkle) * 2654435761u + 12345u;
        auto next = [&x] {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            return (x % 10000) / 10000.0;
        };
        ink.c.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            // next() returns 0 up to 0.9999, so the stars fall within 22 to either side of the
            // middle and between 0.15 and 0.95 of L.h above the ground.
            const QPointF c(-22 + next() * 44, -L.h * (0.15 + 0.8 * next()));
            const double s = 1.4 + next() * 2.0;
            QPainterPath st;
            for (int k = 0; k < 8; ++k) {
                // Eight corners, 45 degrees apart, with every second one pulled in to 0.3 of the
                // size, make a star with four points.
                const double a = M_PI / 4 * k;
                const double rr = k % 2 ? s * 0.3 : s;
                const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
                k ? st.lineTo(pt) : st.moveTo(pt);
            }
            st.closeSubpath();
            ink.c.setBrush(QColor(255, 236, 150, 230));
            ink.c.drawPath(st);
        }
    }

    void draw()
    {
        // save() and restore() are paired on both painters, so the caller's state survives. Both
        // get the same scale, or the mask would no longer match the colours. The scale works from
        // the origin on the ground: with sy = 0.9 a head at y = -60 comes down to -54, while
        // anything at y = 0 stays there.
        ink.c.save();
        ink.m.save();
        ink.c.scale(P.sx, P.sy);
        ink.m.scale(P.sx, P.sy);
        // In this pass the cape goes before the back item, in the later one after it. It is thus
        // the outer layer both ways: farthest away when the figure is seen from the front, nearest
        // when it is seen from behind.
        cape(false);
        back_item(false);
        hair_back();
        gear_back();
        // The far arm and what it holds go before legs and body, which cover them where they
        // cross.
        arm(false);
        held_item(false);
        if (!back_view() || true) {
            leg(false);
            leg(true);
        }
        garment();
        lantern();
        scarf();
        // From here the head is built up in layers: features on the skull, extras on the features,
        // then fringe, beard and headgear. Several later parts rely on hiding an earlier one, so
        // moving a call changes what is seen.
        head_base();
        face();
        face_extras();
        hair_front();
        beard();
        gear();
        back_item(true);
        cape(true);
        parrot();
        // The near arm and its item go over cape, headgear and parrot, so nothing but the sparkles
        // can hide a raised hand or a strike.
        arm(true);
        held_item(true);
        sparkles();
        ink.c.restore();
        ink.m.restore();
    }
};

} // namespace

// The table is a function-local static: it is built on the first call, only once even when threads
// race for it, and lives until the program ends. Callers may therefore keep references to its
// entries. It is const, so a look can't be changed at run time.
const std::vector<LookDef> &all_looks()
{
    // name, build {height, bulk, head, legs}, skin, hair, main, second, metal, accent,
    // garment, hair, gear, back, held, extras, cape, cloth legs
    static const std::vector<LookDef> looks = {
        {"explorer", {1.0, 1.0, 1.0, 1.0}, hex(0xF1C9A0), hex(0x7A4A2A), hex(0xD8C493), hex(0x6B4F33), hex(0xB08D57), hex(0x3E6B48),
         Garment::Vest, Hair::Short, Gear::PithHelmet, Back::Backpack, Held::None, Extra::Freckles, Extra::Scarf, false, false},
        {"assassin", {1.02, 0.88, 0.95, 1.08}, hex(0xD9A47E), hex(0x2B2220), hex(0x3A3540), hex(0x2E2A33), hex(0xC9CED6), hex(0x8C1F2A),
         Garment::Coat, Hair::None, Gear::PointedHood, Back::None, Held::Dagger, Extra::Veil, Extra::None, true, false},
        {"astronaut", {0.95, 1.28, 1.0, 0.88}, hex(0xF0C7A8), hex(0xD8A15A), hex(0xEDEFF2), hex(0xB9C0C9), hex(0x9AA4B0), hex(0xF28C28),
         Garment::Suit, Hair::Short, Gear::SpaceHelmet, Back::Tank, Held::None, Extra::None, Extra::None, false, false},
        {"desert", {1.05, 0.95, 0.95, 1.0}, hex(0xB9825B), hex(0x1F1A18), hex(0xE9DCC0), hex(0x8A6A45), hex(0xD9B45A), hex(0x3A3478),
         Garment::Robe, Hair::None, Gear::Turban, Back::None, Held::Scimitar, Extra::Veil, Extra::None, false, false},
        {"druid", {1.0, 1.0, 1.0, 0.95}, hex(0xE8C29A), hex(0xE6E2D6), hex(0x5E7D3A), hex(0x6B4A2B), hex(0xC7A45B), hex(0x7FB24A),
         Garment::Robe, Hair::Wild, Gear::Antlers, Back::None, Held::Staff, Extra::Beard, Extra::None, false, false},
        {"gunslinger", {1.05, 1.0, 0.95, 1.05}, hex(0xE2B48C), hex(0x5A3A22), hex(0xA8743F), hex(0x3E4A66), hex(0xC9CED6), hex(0xC23B22),
         Garment::Poncho, Hair::Short, Gear::CowboyHat, Back::None, Held::Revolver, Extra::Mustache, Extra::None, false, false},
        {"knight", {1.0, 1.22, 0.95, 0.95}, hex(0xE8C4A0), hex(0x5A3A22), hex(0xB8C2CC), hex(0x6E7885), hex(0xCBD3DC), hex(0xE0B341),
         Garment::Armor, Hair::None, Gear::GreatHelm, Back::None, Held::Sword, Extra::None, Extra::None, false, false},
        {"legionnaire", {1.0, 1.1, 0.95, 1.0}, hex(0xD5A27A), hex(0x2B2220), hex(0xC9A25A), hex(0x7A5530), hex(0xD8B461), hex(0xB0302A),
         Garment::Armor, Hair::Short, Gear::Galea, Back::Scutum, Held::Spear, Extra::None, Extra::None, true, false},
        {"masked", {1.0, 1.3, 1.0, 1.0}, hex(0xC98C63), hex(0x2B2220), hex(0xC98C63), hex(0x2E2A33), hex(0xF2C14E), hex(0xE04A3A),
         Garment::Bare, Hair::None, Gear::LuchaMask, Back::None, Held::None, Extra::None, Extra::None, false, true},
        {"necromancer", {1.1, 0.9, 0.95, 1.0}, hex(0xC9D3CF), hex(0xDDE2E6), hex(0x2E2638), hex(0x4B3E5E), hex(0xE2DBC8), hex(0x9BFF7A),
         Garment::Robe, Hair::None, Gear::SkullHood, Back::None, Held::SkullStaff, Extra::None, Extra::None, false, false},
        {"ninja", {0.95, 0.9, 0.95, 1.05}, hex(0xE0B08A), hex(0x1E1A1A), hex(0x25252C), hex(0x2A2A32), hex(0xAAB2BC), hex(0x444450),
         Garment::Gi, Hair::None, Gear::NinjaWrap, Back::Katana, Held::None, Extra::None, Extra::None, false, true},
        {"phantom", {1.05, 0.95, 1.0, 1.0}, hex(0xE6EAF0), hex(0x2B2230), hex(0x1E1E2A), hex(0x2A2A38), hex(0xD9DEE6), hex(0xB0202A),
         Garment::Ghost, Hair::Short, Gear::TopHat, Back::None, Held::Cane, Extra::HalfMask, Extra::None, true, false},
        {"pirate", {1.0, 1.12, 1.0, 0.95}, hex(0xD9A27A), hex(0x3B2418), hex(0x8A3A2A), hex(0x4A3A2E), hex(0xC9CED6), hex(0xC9A24B),
         Garment::Coat, Hair::Long, Gear::Tricorn, Back::None, Held::Cutlass, Extra::Eyepatch, Extra::Parrot, false, false},
        {"samurai", {1.0, 1.15, 0.95, 1.0}, hex(0xE0B890), hex(0x1E1A1A), hex(0x2E2E38), hex(0x3A3440), hex(0x6A6A78), hex(0xD9B45A),
         Garment::Armor, Hair::Bun, Gear::Kabuto, Back::None, Held::Sword, Extra::Mustache, Extra::None, false, true},
        {"shieldmaiden", {1.0, 1.0, 1.0, 1.0}, hex(0xF2CFAE), hex(0xE8C060), hex(0x8C6A48), hex(0x5A4636), hex(0xC0C8D2), hex(0x7FB6E0),
         Garment::Tunic, Hair::Braids, Gear::Headband, Back::RoundShield, Held::Axe, Extra::Freckles, Extra::None, false, false},
        {"sorceress", {1.05, 0.9, 1.0, 1.05}, hex(0xF3D2BC), hex(0x7A3FA8), hex(0xE8D8F0), hex(0x4A3060), hex(0xF2C14E), hex(0xC080FF),
         Garment::Gown, Hair::Long, Gear::Circlet, Back::None, Held::Wand, Extra::None, Extra::None, false, false},
        {"spy", {1.1, 0.95, 0.95, 1.1}, hex(0xE3B995), hex(0x2B2220), hex(0x3A3A44), hex(0x2A2A30), hex(0xC9CED6), hex(0x3A3A44),
         Garment::Coat, Hair::Short, Gear::Fedora, Back::None, Held::None, Extra::Shades, Extra::None, false, false},
        {"stranger", {1.1, 1.0, 0.95, 1.05}, hex(0xD9B08A), hex(0x2B2220), hex(0x4A3E36), hex(0x3A302A), hex(0xC9A24B), hex(0x6E2A2A),
         Garment::Coat, Hair::None, Gear::BeakMask, Back::None, Held::Cane, Extra::None, Extra::None, true, false},
        {"viking", {0.95, 1.32, 1.05, 0.9}, hex(0xF0C3A0), hex(0xD8742A), hex(0x9A7A58), hex(0x5A4A3A), hex(0xB8C2CC), hex(0xC9A24B),
         Garment::Tunic, Hair::Wild, Gear::HornedHelm, Back::None, Held::Axe, Extra::Beard, Extra::None, false, false},
        {"witch", {1.0, 0.9, 1.0, 1.0}, hex(0xB9D89A), hex(0x2B2230), hex(0x3A2E4A), hex(0x2F2640), hex(0xC9CED6), hex(0xF28C28),
         Garment::Gown, Hair::Long, Gear::WitchHat, Back::Broom, Held::None, Extra::None, Extra::None, false, false},
    };
    // The entries are filled by position. Six colours follow each other, as do two extras and two
    // flags at the end, so a swapped pair compiles without complaint and shows only in the
    // picture. An entry with Extra::None in both slots simply has no extras.
    return looks;
}

// Paints with the origin on the ground, so the caller moves both painters to where the figure
// stands and gives them the same transform. The Painter object refers to look and pose but ends
// with this call, so the arguments need to live no longer than that.
void draw_character(QPainter &colour, QPainter &mask, const LookDef &look, int tier, const Pose &pose)
{
    Painter p(colour, mask, look, tier, pose);
    p.draw();
}

// Uses the same rig inputs as the Painter constructor and applies the same scale as draw(); if
// either changes there, it has to change here, or the point drifts off the painted lantern. The
// result is in the coordinates the caller's painters had on entry. It is returned for a back view
// too, where no lantern is painted.
QPointF lantern_point(const LookDef &look, const Pose &pose)
{
    const Rig r = make_rig(pose, look.build);
    return QPointF(r.lantern.x() * pose.sx, r.lantern.y() * pose.sy);
}

} // namespace living_art
