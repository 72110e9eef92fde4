#pragma once

// The twelve emotes, each the face, gesture or thing its name says, on the 96-unit square.

#include "drawing.h"

#include <QString>

namespace emote_art {

using namespace catalog_drawing;

const QColor YELLOW(0xFF, 0xCC, 0x3D);
const QColor YELLOW_RIM(0xB5, 0x7E, 0x10);
const QColor INK(0x3A, 0x22, 0x12);
const QColor TEAR(0x4F, 0xB0, 0xFF);
const QColor HAND(0xFF, 0xC8, 0x5A);

inline void face(QPainter &p, const QColor &fill, const QColor &rim)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(48, 50), 40, 40);
    fill_path(p, disc, lit(fill, QPointF(48, 50), 40), rim, 3.5);
}

inline void drop(QPainter &p, QPointF tip, double size)
{
    QPainterPath d;
    d.moveTo(tip);
    d.cubicTo(tip + QPointF(size * 0.9, size * 1.2), tip + QPointF(size * 0.7, size * 2.0), tip + QPointF(0, size * 2.0));
    d.cubicTo(tip + QPointF(-size * 0.7, size * 2.0), tip + QPointF(-size * 0.9, size * 1.2), tip);
    fill_path(p, d, TEAR, TEAR.darker(150), 1.5);
}

// Two eyes drawn as arcs across (x ± half, y), bowed through (x, bow).
inline void arc_eyes(QPainter &p, double half, double y, double bow)
{
    p.setPen(outline(INK, 4.5));
    p.setBrush(Qt::NoBrush);
    for (double x : {34.0, 62.0}) {
        QPainterPath eye;
        eye.moveTo(x - half, y);
        eye.quadTo(x, bow, x + half, y);
        p.drawPath(eye);
    }
}

// Laughing: eyes shut in two happy arcs, a wide open mouth with teeth and tongue, tears of joy.
inline void laugh(QPainter &p)
{
    face(p, YELLOW, YELLOW_RIM);
    arc_eyes(p, 9, 42, 28);
    QPainterPath mouth;
    mouth.moveTo(24, 54);
    mouth.lineTo(72, 54);
    mouth.cubicTo(72, 74, 60, 82, 48, 82);
    mouth.cubicTo(36, 82, 24, 74, 24, 54);
    mouth.closeSubpath();
    fill_path(p, mouth, QColor(0x6A, 0x1C, 0x14), INK, 3);
    p.save();
    p.setClipPath(mouth);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(20, 52, 56, 8));
    p.setBrush(QColor(0xFF, 0x6F, 0x7D));
    p.drawEllipse(QPointF(48, 82), 14, 8);
    p.restore();
    drop(p, QPointF(16, 40), 6);
    drop(p, QPointF(80, 40), 6);
}

// Crying: brows raised in the middle, a trembling frown and a stream of tears from each eye.
inline void cry(QPainter &p)
{
    face(p, YELLOW, YELLOW_RIM);
    p.setPen(outline(INK, 4));
    p.drawLine(QPointF(24, 32), QPointF(40, 26));
    p.drawLine(QPointF(72, 32), QPointF(56, 26));
    arc_eyes(p, 8, 40, 46);
    QPainterPath mouth;
    mouth.moveTo(32, 74);
    mouth.cubicTo(36, 60, 60, 60, 64, 74);
    mouth.cubicTo(56, 70, 40, 70, 32, 74);
    mouth.closeSubpath();
    fill_path(p, mouth, QColor(0x6A, 0x1C, 0x14), INK, 3);
    p.setPen(Qt::NoPen);
    for (double x : {32.0, 64.0}) {
        QLinearGradient g(0, 44, 0, 88);
        g.setColorAt(0, TEAR.lighter(120));
        g.setColorAt(1, TEAR);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(x - 4.5, 44, 9, 42), 4.5, 4.5);
    }
}

// Angry: a red face, brows pulled down into a V, a clenched frown and an anger mark.
inline void angry(QPainter &p)
{
    face(p, QColor(0xF2, 0x58, 0x3A), QColor(0x9A, 0x22, 0x12));
    p.setPen(outline(INK, 6));
    p.drawLine(QPointF(22, 30), QPointF(42, 40));
    p.drawLine(QPointF(74, 30), QPointF(54, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(INK);
    p.drawEllipse(QPointF(35, 47), 4.5, 5);
    p.drawEllipse(QPointF(61, 47), 4.5, 5);
    QPainterPath mouth;
    mouth.moveTo(30, 74);
    mouth.cubicTo(36, 62, 60, 62, 66, 74);
    p.setPen(outline(INK, 5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
    // The anger mark: four bent strokes round a point, top right.
    p.setPen(outline(QColor(0xC0, 0x10, 0x20), 3.5));
    const QPointF m(80, 16);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(m);
        p.rotate(45 + 90 * i);
        QPainterPath bend;
        bend.moveTo(3, -7);
        bend.quadTo(3, -3, 7, -3);
        p.drawPath(bend);
        p.restore();
    }
}

// One open hand seen from the side, fingers up, thumb out to the left; the wrist at the
// origin.
inline QPainterPath hand_shape()
{
    QPainterPath h;
    h.addRoundedRect(QRectF(-12, -54, 24, 54), 11, 11);
    h.addRoundedRect(QRectF(-21, -30, 12, 24), 6, 6); // the thumb
    return h.simplified();
}

// Clapping: two hands meeting palm to palm, with the strokes of the clap around them.
inline void clap(QPainter &p)
{
    for (int side : {-1, 1}) {
        p.save();
        p.translate(48 + side * 13, 90);
        p.rotate(-side * 14);
        p.scale(-side * 1.2, 1.2);
        fill_path(p, hand_shape(), lit(HAND, QPointF(0, -30), 30), YELLOW_RIM, 3);
        p.setPen(outline(YELLOW_RIM, 2));
        for (double x : {-5.0, 1.0, 7.0})
            p.drawLine(QPointF(x, -52), QPointF(x, -38));
        p.restore();
    }
    p.setPen(outline(QColor(0xFF, 0x9A, 0x1E), 4));
    p.drawLine(QPointF(48, 6), QPointF(48, 16));
    p.drawLine(QPointF(30, 12), QPointF(35, 20));
    p.drawLine(QPointF(66, 12), QPointF(61, 20));
    p.drawLine(QPointF(12, 30), QPointF(21, 34));
    p.drawLine(QPointF(84, 30), QPointF(75, 34));
}

// A fist from the front with the thumb or the middle finger raised, on a blue sleeve.
inline void fist(QPainter &p, bool middle_finger)
{
    const QColor sleeve(0x3C, 0x78, 0xD8);
    fill_path(p, rounded(QRectF(14, 50, 18, 38), 4), sleeve, sleeve.darker(160), 3);
    QPainterPath hand = rounded(QRectF(28, 46, 46, 40), 12);
    if (middle_finger) {
        hand.addRoundedRect(QRectF(44, 8, 14, 44), 7, 7);
        hand.addRoundedRect(QRectF(31, 38, 14, 20), 7, 7); // the folded fingers' knuckles
        hand.addRoundedRect(QRectF(57, 38, 13, 20), 6.5, 6.5);
        hand.addRoundedRect(QRectF(67, 44, 10, 18), 5, 5);
    } else {
        hand.addRoundedRect(QRectF(30, 12, 19, 40), 9.5, 9.5);
    }
    fill_path(p, hand.simplified(), lit(HAND, QPointF(50, 50), 36), YELLOW_RIM, 3);
    p.setPen(outline(YELLOW_RIM, 2.5));
    if (middle_finger) {
        for (double x : {45.0, 58.0, 68.0})
            p.drawLine(QPointF(x, 48), QPointF(x, 60));
        p.drawLine(QPointF(30, 70), QPointF(56, 68)); // the thumb across them
    } else {
        for (double y : {58.0, 68.0, 78.0})
            p.drawLine(QPointF(56, y), QPointF(73, y));
    }
}

inline void thumbsup(QPainter &p) { fist(p, false); }
inline void middlefinger(QPainter &p) { fist(p, true); }

inline void heart(QPainter &p)
{
    QPainterPath h;
    h.moveTo(48, 86);
    h.cubicTo(6, 58, 12, 12, 48, 30);
    h.cubicTo(84, 12, 90, 58, 48, 86);
    fill_path(p, h, lit(QColor(0xE8, 0x2A, 0x4C), QPointF(48, 48), 40), QColor(0x8E, 0x0E, 0x26), 3.5);
    shine(p, QPointF(30, 34), 8, 5, 170);
}

// The smiling pile: three brown tiers and a curl, with eyes and a grin.
inline void poop(QPainter &p)
{
    const QColor brown(0x8A, 0x56, 0x2A), rim(0x4E, 0x2C, 0x10);
    QPainterPath pile;
    pile.addEllipse(QPointF(48, 76), 38, 13);
    pile.addEllipse(QPointF(48, 58), 29, 12);
    pile.addEllipse(QPointF(48, 42), 19, 10);
    QPainterPath curl;
    curl.moveTo(36, 38);
    curl.cubicTo(40, 22, 56, 22, 58, 12);
    curl.cubicTo(66, 22, 62, 36, 52, 38);
    curl.closeSubpath();
    pile.addPath(curl);
    fill_path(p, pile.simplified(), lit(brown, QPointF(48, 56), 40), rim, 3);
    p.setPen(outline(rim, 2));
    p.drawArc(QRectF(24, 50, 48, 16), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    for (double x : {38.0, 58.0}) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x, 56), 6.5, 7.5);
        p.setBrush(INK);
        p.drawEllipse(QPointF(x + 1, 57), 3, 3.5);
    }
    QPainterPath grin;
    grin.moveTo(36, 70);
    grin.quadTo(48, 82, 60, 70);
    grin.closeSubpath();
    fill_path(p, grin, Qt::white, rim, 2.5);
}

// A snail: a spiral shell on a soft body, its head raised on two eye stalks.
inline void snail(QPainter &p)
{
    const QColor body(0x9C, 0xD8, 0x5A), body_rim(0x4C, 0x80, 0x22);
    QPainterPath slug;
    slug.moveTo(10, 84);
    slug.cubicTo(10, 74, 16, 70, 20, 58);
    slug.cubicTo(22, 44, 36, 44, 36, 58);
    slug.lineTo(36, 74);
    slug.lineTo(86, 74);
    slug.cubicTo(92, 74, 92, 84, 84, 84);
    slug.closeSubpath();
    fill_path(p, slug, lit(body, QPointF(40, 70), 30), body_rim, 3);
    p.setPen(outline(body_rim, 3));
    p.drawLine(QPointF(24, 48), QPointF(16, 28));
    p.drawLine(QPointF(32, 48), QPointF(34, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(INK);
    p.drawEllipse(QPointF(16, 27), 4, 4);
    p.drawEllipse(QPointF(34, 25), 4, 4);
    const QColor shell(0xE0, 0x8A, 0x3A), shell_rim(0x84, 0x40, 0x12);
    QPainterPath s;
    s.addEllipse(QPointF(62, 50), 25, 25);
    fill_path(p, s, lit(shell, QPointF(62, 50), 25), shell_rim, 3.5);
    QPainterPath spiral;
    spiral.moveTo(62, 50);
    for (int i = 1; i <= 60; ++i) {
        const double a = i * 0.2, r = 1.0 + i * 0.33;
        spiral.lineTo(62 + r * std::cos(a), 50 + r * std::sin(a));
    }
    p.setPen(outline(shell_rim, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(spiral);
}

// A drink: a stemmed glass, its bowl half full of red, with a glint on the glass.
inline void wine(QPainter &p)
{
    const QColor glass(0xDC, 0xF0, 0xFF, 170), glass_rim(0x5A, 0x7A, 0x9A);
    QPainterPath bowl;
    bowl.moveTo(26, 12);
    bowl.lineTo(70, 12);
    bowl.cubicTo(74, 40, 66, 58, 48, 58);
    bowl.cubicTo(30, 58, 22, 40, 26, 12);
    bowl.closeSubpath();
    fill_path(p, bowl, glass, glass_rim, 3);
    QPainterPath drink;
    drink.moveTo(23, 32);
    drink.lineTo(73, 32);
    drink.cubicTo(72, 48, 64, 58, 48, 58);
    drink.cubicTo(32, 58, 24, 48, 23, 32);
    drink.closeSubpath();
    p.save();
    p.setClipPath(bowl);
    p.setPen(Qt::NoPen);
    p.setBrush(lit(QColor(0xB0, 0x14, 0x3A), QPointF(48, 46), 24));
    p.drawPath(drink);
    p.restore();
    p.setPen(outline(glass_rim, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bowl);
    fill_path(p, rounded(QRectF(45, 56, 6, 24), 3), glass, glass_rim, 2.5);
    QPainterPath base;
    base.addEllipse(QPointF(48, 82), 18, 5);
    fill_path(p, base, glass, glass_rim, 2.5);
    shine(p, QPointF(33, 24), 3, 9, 200);
}

// A cigar: a brown roll with a gold band, a glowing tip and a curl of smoke.
inline void cigar(QPainter &p)
{
    p.save();
    p.translate(50, 58);
    p.rotate(-28);
    const QColor leaf(0x7A, 0x46, 0x1E), leaf_rim(0x40, 0x22, 0x0C);
    QLinearGradient g(0, -8, 0, 8);
    g.setColorAt(0, leaf.lighter(140));
    g.setColorAt(0.5, leaf);
    g.setColorAt(1, leaf.darker(130));
    fill_path(p, rounded(QRectF(-30, -8, 70, 16), 8), g, leaf_rim, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xA8, 0xA0, 0x98));
    p.drawRect(QRectF(-38, -7, 10, 14)); // ash
    p.setBrush(QColor(0xFF, 0x6A, 0x1A));
    p.drawRect(QRectF(-31, -7, 4, 14)); // the glow
    fill_path(p, rounded(QRectF(18, -8.5, 9, 17), 1), QColor(0xE8, 0xB0, 0x2A), QColor(0x8A, 0x5C, 0x08), 2);
    p.restore();
    QPainterPath smoke;
    smoke.moveTo(16, 66);
    smoke.cubicTo(6, 54, 26, 46, 16, 34);
    smoke.cubicTo(8, 24, 22, 18, 18, 8);
    p.setPen(outline(QColor(0x9A, 0xA4, 0xB0), 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smoke);
}

// A crown: five gold points, a band with jewels, a shine.
inline void crown(QPainter &p)
{
    const QColor gold(0xFF, 0xC8, 0x2E), gold_rim(0xA0, 0x6A, 0x08);
    const QPainterPath c = polygon({{14, 74}, {8, 28}, {30, 48}, {48, 16}, {66, 48}, {88, 28}, {82, 74}});
    fill_path(p, c, lit(gold, QPointF(48, 50), 40), gold_rim, 3.5);
    fill_path(p, rounded(QRectF(12, 70, 72, 14), 4), lit(gold.darker(110), QPointF(48, 76), 36), gold_rim, 3.5);
    p.setPen(Qt::NoPen);
    for (const QPointF &tip : {QPointF(8, 28), QPointF(48, 16), QPointF(88, 28)}) {
        p.setBrush(Qt::white);
        p.drawEllipse(tip, 5, 5);
    }
    const QColor jewels[3] = {QColor(0xE0, 0x20, 0x40), QColor(0x20, 0x80, 0xE8), QColor(0x20, 0xB0, 0x60)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(jewels[i]);
        p.drawEllipse(QPointF(28 + i * 20, 77), 5, 4.5);
    }
    shine(p, QPointF(28, 56), 4, 8, 120);
}

inline void draw(QPainter &p, const QString &id)
{
    if (id == u"laugh") laugh(p);
    else if (id == u"cry") cry(p);
    else if (id == u"angry") angry(p);
    else if (id == u"clap") clap(p);
    else if (id == u"thumbsup") thumbsup(p);
    else if (id == u"heart") heart(p);
    else if (id == u"poop") poop(p);
    else if (id == u"snail") snail(p);
    else if (id == u"wine") wine(p);
    else if (id == u"cigar") cigar(p);
    else if (id == u"middlefinger") middlefinger(p);
    else if (id == u"crown") crown(p);
}

} // namespace emote_art
