/*
 * Paints one of nine pickup icons, chosen by its key, as layered vector shapes. Callers enter
 * through draw with a painter already scaled so that the picture is 96 units wide; it hands over
 * to the function for that key. Each of these paints from back to front, mostly with fill_path and
 * lit from the shared drawing helpers, so the order of the calls decides what is hidden. fill_path
 * leaves its own pen and brush on the painter, so they are set again before any direct drawing
 * that needs others.
 */
#pragma once

// The nine power-pickup looks, each the thing its name says, on the 96-unit square.

#include "drawing.h"

#include "art/png_art.h"

#include <QString>

namespace pickup_art {

using namespace catalog_drawing;

// Shared by the gift, chest, pouch, orb and star, so a change of tone shows in all of them.
const QColor GOLD(0xF6, 0xC2, 0x30);
const QColor GOLD_RIM(0x96, 0x62, 0x08);

// A question mark on a glossy violet disc.
inline void question(QPainter &p)
{
    const QColor violet(0x7A, 0x4C, 0xE6);
    QPainterPath disc;
    disc.addEllipse(QPointF(48, 48), 40, 40);
    fill_path(p, disc, lit(violet, QPointF(48, 48), 40), violet.darker(190), 4);
    // The mark sits 2 units below the disc's centre. question_mark restores the painter when it is
    // done.
    question_mark(p, QPointF(48, 50), 62, Qt::white);
    shine(p, QPointF(30, 26), 10, 6, 110);
}

// A gift box: a red box and lid tied with a gold ribbon and a bow.
inline void gift(QPainter &p)
{
    const QColor red(0xE0, 0x30, 0x44), rim(0x80, 0x10, 0x1C);
    fill_path(p, rounded(QRectF(16, 44, 64, 44), 4), lit(red, QPointF(48, 66), 36), rim);
    // The lid reaches down to 48 over a box that starts at 44, which hides the box's top edge, and
    // it is 6 units wider on each side.
    fill_path(p, rounded(QRectF(10, 32, 76, 16), 4), lit(red.lighter(110), QPointF(48, 40), 38), rim);
    p.setPen(Qt::NoPen);
    p.setBrush(GOLD);
    // Runs from 33.5 to 86.5, stopping 1.5 short of the lid's top and the box's foot so that it
    // doesn't bury their outlines.
    p.drawRect(QRectF(42, 33.5, 12, 53));
    for (double side : {-1.0, 1.0}) {
        QPainterPath loop;
        loop.moveTo(48, 31);
        // side mirrors the loop about x 48: for 1 it ends at x 56, for -1 at x 40. The knot comes
        // afterwards to cover the point where both loops start.
        loop.cubicTo(48 + side * 10, 6, 48 + side * 34, 14, 48 + side * 8, 31);
        loop.closeSubpath();
        fill_path(p, loop, GOLD, GOLD_RIM, 3);
    }
    QPainterPath knot;
    knot.addEllipse(QPointF(48, 31), 6, 5);
    fill_path(p, knot, GOLD.lighter(110), GOLD_RIM, 2.5);
}

// A treasure chest: a rounded wooden lid, gold bands and a lock plate.
inline void chest(QPainter &p)
{
    const QColor wood(0x9A, 0x5A, 0x28), rim(0x4A, 0x26, 0x0C);
    fill_path(p, rounded(QRectF(12, 46, 72, 40), 4), lit(wood, QPointF(48, 66), 40), rim);
    QPainterPath lid;
    lid.moveTo(12, 48);
    lid.lineTo(12, 34);
    // With both control points at y 12 the curve peaks at about y 17.5, not at 12.
    lid.cubicTo(12, 12, 84, 12, 84, 34);
    lid.lineTo(84, 48);
    lid.closeSubpath();
    fill_path(p, lid, lit(wood.lighter(112), QPointF(48, 30), 40), rim);
    p.setPen(outline(GOLD_RIM, 2));
    p.setBrush(GOLD);
    for (double x : {20.0, 68.0}) {
        QPainterPath band;
        band.addRect(QRectF(x, 20, 8, 66));
        // The lid's curve is down at about y 23 where x is 20, so a plain rectangle from y 20
        // would stick out at that corner. Intersecting it with lid and box together trims it to
        // the chest.
        p.drawPath(band.intersected(lid.united(rounded(QRectF(12, 46, 72, 40), 4))));
    }
    // Still uses the gold brush and thin pen set before the loop, so it must come before the next
    // fill_path. It covers the seam where the lid's foot at 48 overlaps the box's top at 46.
    p.drawRect(QRectF(12, 44, 72, 6));
    fill_path(p, rounded(QRectF(40, 40, 16, 20), 3), lit(GOLD, QPointF(48, 48), 12), GOLD_RIM, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawEllipse(QPointF(48, 48), 2.5, 2.5);
    p.drawRect(QRectF(47, 49, 2, 6));
}

// A wooden crate: a frame of planks round the face, a diagonal brace, nails at the corners.
inline void crate(QPainter &p)
{
    const QColor wood(0xD2, 0x98, 0x58), rim(0x6E, 0x42, 0x16);
    fill_path(p, rounded(QRectF(12, 12, 72, 72), 3), wood, rim);
    p.setPen(outline(rim.lighter(140), 1.5));
    for (double y : {34.0, 48.0, 62.0})
        p.drawLine(QPointF(22, y), QPointF(74, y));
    QPainterPath frame;
    frame.addRect(QRectF(12, 12, 72, 72));
    frame.addRect(QRectF(22, 22, 52, 52));
    // Odd-even filling makes the inner rectangle a hole. Both rectangles run the same way round,
    // so winding fill would paint the middle too and cover the face and its grain lines.
    frame.setFillRule(Qt::OddEvenFill);
    fill_path(p, frame, wood.darker(112), rim, 3);
    p.save();
    // The brace is longer than the opening is wide; clipping to the opening makes its ends seem to
    // pass behind the frame. The restore has to follow before the nails, which lie outside this
    // clip.
    p.setClipRect(QRectF(22, 22, 52, 52));
    const QPainterPath brace = polygon({{16, 70}, {70, 16}, {80, 26}, {26, 80}});
    fill_path(p, brace, wood.darker(112), rim, 3);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5A, 0x5A, 0x60));
    // 17 and 79 are the middles of the 10-unit frame, which spans 12 to 22 and 74 to 84.
    for (const QPointF &n : {QPointF(17, 17), QPointF(79, 17), QPointF(17, 79), QPointF(79, 79)})
        p.drawEllipse(n, 2.5, 2.5);
}

// A mystery pouch: a round velvet sack tied with a gold cord, a question mark on it.
inline void pouch(QPainter &p)
{
    const QColor velvet(0x8E, 0x3C, 0xC8), rim(0x44, 0x14, 0x66);
    QPainterPath sack;
    sack.moveTo(38, 30);
    sack.cubicTo(10, 40, 10, 88, 48, 88);
    sack.cubicTo(86, 88, 86, 40, 58, 30);
    sack.closeSubpath();
    fill_path(p, sack, lit(velvet, QPointF(48, 62), 34), rim);
    QPainterPath top;
    // Starts and ends on the sack's neck points (38, 30) and (58, 30), so the two shapes meet
    // there and the cord can hide the joint.
    top.moveTo(38, 30);
    top.cubicTo(30, 20, 34, 10, 40, 16);
    top.cubicTo(44, 8, 52, 8, 56, 16);
    top.cubicTo(62, 10, 66, 20, 58, 30);
    top.closeSubpath();
    fill_path(p, top, lit(velvet.lighter(110), QPointF(48, 20), 16), rim);
    // The same line is drawn twice: 6 wide in the dark tone, then 3.5 wide in gold, leaving a
    // border of 1.25 on each side.
    p.setPen(outline(GOLD_RIM, 6));
    p.drawLine(QPointF(36, 30), QPointF(60, 30));
    p.setPen(outline(GOLD, 3.5));
    p.drawLine(QPointF(36, 30), QPointF(60, 30));
    question_mark(p, QPointF(48, 62), 34, GOLD);
}

// A magic orb: a glowing crystal ball with a swirl inside, on a gold stand.
inline void orb(QPainter &p)
{
    // The glow fades to zero alpha at its radius of 46, so it has no hard edge at the sides. It
    // comes first, behind stand and ball.
    QRadialGradient glow(QPointF(48, 42), 46);
    glow.setColorAt(0, QColor(0x9A, 0x7C, 0xFF, 120));
    glow.setColorAt(1, QColor(0x9A, 0x7C, 0xFF, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(48, 42), 46, 42);
    // The stand's top is at y 70 and the ball reaches 72, so the ball, drawn later, appears to
    // rest in it.
    const QPainterPath stand = polygon({{30, 70}, {66, 70}, {76, 88}, {20, 88}});
    fill_path(p, stand, lit(GOLD, QPointF(48, 78), 28), GOLD_RIM);
    QPainterPath ball;
    ball.addEllipse(QPointF(48, 42), 30, 30);
    // Centred up and to the left of the ball's own centre, which puts the light there. Beyond its
    // radius of 38 the gradient keeps the last, darkest colour, which fills the lower right edge.
    QRadialGradient g(QPointF(40, 32), 38);
    g.setColorAt(0, QColor(0xC8, 0xB8, 0xFF));
    g.setColorAt(0.55, QColor(0x6A, 0x48, 0xE0));
    g.setColorAt(1, QColor(0x2A, 0x16, 0x80));
    fill_path(p, ball, g, QColor(0x22, 0x10, 0x60));
    QPainterPath swirl;
    swirl.moveTo(34, 52);
    swirl.cubicTo(30, 34, 58, 28, 60, 42);
    swirl.cubicTo(62, 54, 44, 54, 46, 44);
    p.setPen(outline(QColor(255, 255, 255, 170), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(swirl);
    shine(p, QPointF(38, 28), 7, 4.5, 190);
}

// A five-pointed gold star with a shine.
inline void star(QPainter &p)
{
    const QPainterPath s = png_art::star(QPointF(48, 51), 42, 18, 5);
    fill_path(p, s, lit(GOLD, QPointF(48, 50), 40), GOLD_RIM, 4);
    // A smaller star round the same centre, in white at alpha 70, brightens the middle without
    // hiding the gold.
    const QPainterPath inner = png_art::star(QPointF(48, 51), 24, 10, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawPath(inner);
}

// A power potion: a round flask with a cork, full of glowing green with bubbles.
inline void capsule(QPainter &p)
{
    const QColor glass(0xE6, 0xF4, 0xFF, 160), glass_rim(0x3C, 0x5A, 0x78);
    QPainterPath flask;
    flask.addEllipse(QPointF(48, 62), 28, 26);
    flask.addRect(QRectF(38, 18, 20, 26));
    // Merges bulb and neck into one outline. Without it the parts overlap between y 36 and 44,
    // where odd-even filling would leave a hole and the pen would draw the inner edges.
    flask = flask.simplified();
    fill_path(p, flask, glass, glass_rim);
    QPainterPath liquid;
    liquid.addRect(QRectF(16, 50, 64, 40));
    p.save();
    // Holds liquid and bubbles inside the glass until the restore.
    p.setClipPath(flask);
    p.setPen(Qt::NoPen);
    p.setBrush(lit(QColor(0x3C, 0xD8, 0x5A), QPointF(48, 70), 28));
    p.drawPath(liquid.intersected(flask));
    p.setBrush(QColor(255, 255, 255, 170));
    for (const QPointF &b : {QPointF(40, 64), QPointF(54, 72), QPointF(46, 78), QPointF(58, 60)})
        p.drawEllipse(b, 3, 3);
    p.restore();
    // The flask is outlined again because the liquid has covered the inner half of the first
    // stroke.
    p.setPen(outline(glass_rim, 3.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flask);
    // Drawn after the second outline, so the cork hides the neck's top edge at y 18.
    fill_path(p, rounded(QRectF(36, 8, 24, 14), 4), lit(QColor(0xB0, 0x74, 0x3C), QPointF(48, 14), 12),
              QColor(0x5C, 0x34, 0x12), 3);
    shine(p, QPointF(34, 56), 4, 9, 170);
}

// A diamond: a cut stone with its crown, girdle and pavilion facets.
inline void gem(QPainter &p)
{
    const QColor blue(0x4C, 0xC8, 0xF0), rim(0x10, 0x5A, 0x84);
    const QPainterPath stone = polygon({{30, 18}, {66, 18}, {86, 38}, {48, 86}, {10, 38}});
    QLinearGradient g(10, 18, 86, 86);
    g.setColorAt(0, blue.lighter(150));
    g.setColorAt(0.5, blue);
    g.setColorAt(1, blue.darker(140));
    fill_path(p, stone, g, rim, 3.5);
    p.setPen(outline(rim, 2));
    // The girdle joins the stone's two widest corners; the facet lines below meet it at x 38 and
    // 58.
    p.drawLine(QPointF(10, 38), QPointF(86, 38));
    for (const auto &[a, b] : {std::pair{QPointF(30, 18), QPointF(38, 38)}, std::pair{QPointF(66, 18), QPointF(58, 38)},
                               std::pair{QPointF(48, 18), QPointF(38, 38)}, std::pair{QPointF(48, 18), QPointF(58, 38)},
                               std::pair{QPointF(38, 38), QPointF(48, 86)}, std::pair{QPointF(58, 38), QPointF(48, 86)}})
        p.drawLine(a, b);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    // Its corners lie on the facet lines, so the highlight fills exactly the left part of the
    // crown. At alpha 110 the lines stay visible through it.
    p.drawPath(polygon({{30, 18}, {48, 18}, {38, 38}, {10, 38}}));
}

// Picks the painting function by exact, case-sensitive match. An unknown or empty key draws
// nothing and reports nothing, so a new pickup needs a branch here as well as its entry in the
// caller's list.
inline void draw(QPainter &p, const QString &key)
{
    if (key == u"question") question(p);
    else if (key == u"gift") gift(p);
    else if (key == u"chest") chest(p);
    else if (key == u"crate") crate(p);
    else if (key == u"pouch") pouch(p);
    else if (key == u"orb") orb(p);
    else if (key == u"star") star(p);
    else if (key == u"capsule") capsule(p);
    else if (key == u"gem") gem(p);
}

} // namespace pickup_art
