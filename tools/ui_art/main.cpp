// Draws the widget kit's icons and textures as PNG files at build time, under the names
// the scenes load, so drawn art can later replace them file by file.
//   torva_ui_art <output folder>   (writes assets/ui/b/icons/*.png and assets/theme/b/tex/*.png)

#include "art/png_art.h"
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

// A table in main pairs each output name with a painter function, and write hands both to png_art
// to produce one image. Icon painters lay out their shapes on a 96-unit grid and multiply every
// coordinate and stroke width by the scale s they receive, so they can also be reused smaller
// inside other icons. The texture painters for toggles, knobs and the league ring work from
// explicit sizes instead. Later shapes cover earlier ones, so the order of the draw calls is part
// of each picture. These shared colours keep the set consistent, and changing one recolours every
// icon that uses it.
const QColor GOLD(0xFF, 0xD6, 0x8C);
const QColor GOLD_DEEP(0xE1, 0xA3, 0x34);
const QColor GOLD_DARK(0xB7, 0x8A, 0x2D);
const QColor CRYSTAL(0x5C, 0xD4, 0xDB);
const QColor CRYSTAL_DEEP(0x1B, 0x78, 0x85);
const QColor OUTLINE_CRYSTAL(0x0A, 0x3C, 0x50);
const QColor OUTLINE_DARK(0x14, 0x18, 0x20);
const QColor CREAM(0xFF, 0xF1, 0xD6);
const QColor SLATE(0x3F, 0x50, 0x62);
const QColor SLATE_DARK(0x20, 0x2C, 0x38);
const QColor GARNET_LIGHT(0xE0, 0x64, 0x6A);

using Draw = png_art::Draw;

// Binds the tool's name as the last argument of png_art::write and hands back the result, which
// main folds into its exit code.
bool write(const QString &path, int w, int h, const Draw &draw)
{
    return png_art::write(path, w, h, draw, "torva_ui_art");
}

// The width is used as given, so icon painters must pass it already multiplied by s. Qt's defaults
// are a square cap and a bevel join; the round ones set here extend a line by half its width past
// each end, so an 18-unit stroke ending at 70 reaches about 79 along its direction.
QPen pen(const QColor &c, double w)
{
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// A star of `points` points round c, its tips at `outer` and its notches at `inner`.
QPainterPath star_path(QPointF c, int points, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        // Subtracting a quarter turn puts the first tip straight up, since y grows downwards. Five
        // points give ten vertices 36 degrees apart, running clockwise on screen.
        const double a = M_PI / points * i - M_PI / 2;
        // Even vertices are tips and odd ones notches, which is why the loop runs over twice the
        // number of points.
        const double r = i % 2 ? inner : outer;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        // The first vertex has to open the subpath; a lineTo there would draw an edge from the
        // origin.
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    // Joins the last notch back to the first tip, so a stroked star has a proper corner there and
    // no gap.
    path.closeSubpath();
    return path;
}

void coin(QPainter &p, double s)
{
    // The highlight sits up and left of the disc's centre at (48, 48). The far rim is about 59
    // units from it, beyond the 52-unit radius, and the gradient simply holds its last colour
    // there.
    QRadialGradient g(QPointF(38 * s, 32 * s), 52 * s);
    g.setColorAt(0, CREAM);
    g.setColorAt(0.45, GOLD);
    g.setColorAt(1, GOLD_DEEP);
    p.setPen(pen(GOLD_DARK, 5 * s));
    p.setBrush(g);
    p.drawEllipse(QPointF(48 * s, 48 * s), 40 * s, 40 * s);
    p.setPen(pen(GOLD_DARK, 3 * s));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(48 * s, 48 * s), 28 * s, 28 * s);
    // A four-pointed star struck in the middle.
    const QPointF c(48 * s, 48 * s);
    // The tips reach 18 units, well inside the 28-unit inner ring, so star and ring never touch.
    const QPainterPath star = star_path(c, 4, 18 * s, 7 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(GOLD_DARK);
    p.drawPath(star);
}

// Fills a five-sided silhouette first and then lays translucent white facet lines over it. It is
// also drawn scaled down by chest and gems, so everything in it has to follow s.
void gem(QPainter &p, double s)
{
    // These two points are only facet corners. They lie 2 units above the waist line and are not
    // part of the outline.
    const QPointF top_l(22 * s, 30 * s), top_r(74 * s, 30 * s), tip(48 * s, 86 * s);
    const QPointF crown_l(34 * s, 14 * s), crown_r(62 * s, 14 * s), waist_l(8 * s, 32 * s), waist_r(88 * s, 32 * s);
    QPainterPath outline;
    outline.moveTo(crown_l);
    outline.lineTo(crown_r);
    outline.lineTo(waist_r);
    outline.lineTo(tip);
    outline.lineTo(waist_l);
    outline.closeSubpath();
    QLinearGradient g(0, 10 * s, 0, 86 * s);
    g.setColorAt(0, QColor(0xC9, 0xF7, 0xFA));
    g.setColorAt(0.5, CRYSTAL);
    g.setColorAt(1, CRYSTAL_DEEP);
    p.setPen(pen(OUTLINE_CRYSTAL, 4 * s));
    p.setBrush(g);
    p.drawPath(outline);
    // The alpha of 150 lets the gradient show through, so the facets brighten the stone and don't
    // cut it into flat white bands.
    p.setPen(pen(QColor(255, 255, 255, 150), 2.5 * s));
    p.drawLine(waist_l, waist_r);
    p.drawLine(top_l, tip);
    p.drawLine(top_r, tip);
    p.drawLine(QPointF(48 * s, 32 * s), tip);
    p.drawLine(crown_l, top_l);
    p.drawLine(crown_r, top_r);
}

void die(QPainter &p, double s)
{
    const QRectF r(12 * s, 12 * s, 72 * s, 72 * s);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xD8, 0xE2, 0xEA));
    p.setPen(pen(OUTLINE_CRYSTAL, 4 * s));
    p.setBrush(g);
    p.drawRoundedRect(r, 16 * s, 16 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(OUTLINE_CRYSTAL);
    // The pips are listed in bare grid units and scaled as whole points in the draw call. Four of
    // them sit 18 units from the centre on each axis, around the one at (48, 48).
    for (QPointF c : {QPointF(30, 30), QPointF(66, 30), QPointF(48, 48), QPointF(30, 66), QPointF(66, 66)})
        p.drawEllipse(c * s, 7 * s, 7 * s);
}

// Strokes the same cross twice, wide and dark and then narrow and white. The difference, (18 - 11)
// / 2, leaves a 3.5-unit dark rim on each side.
void close_x(QPainter &p, double s)
{
    p.setPen(pen(OUTLINE_DARK, 18 * s));
    p.drawLine(QPointF(26 * s, 26 * s), QPointF(70 * s, 70 * s));
    p.drawLine(QPointF(70 * s, 26 * s), QPointF(26 * s, 70 * s));
    // Both dark strokes must come before either white one. Finishing one diagonal at a time would
    // let the second dark stroke cut across the first white one at the crossing.
    p.setPen(pen(Qt::white, 11 * s));
    p.drawLine(QPointF(26 * s, 26 * s), QPointF(70 * s, 70 * s));
    p.drawLine(QPointF(70 * s, 26 * s), QPointF(26 * s, 70 * s));
}

// Uses the two-pass outline of close_x, with the same widths and the same need to lay both dark
// bars first.
void plus(QPainter &p, double s)
{
    p.setPen(pen(OUTLINE_DARK, 18 * s));
    p.drawLine(QPointF(48 * s, 22 * s), QPointF(48 * s, 74 * s));
    p.drawLine(QPointF(22 * s, 48 * s), QPointF(74 * s, 48 * s));
    p.setPen(pen(Qt::white, 11 * s));
    p.drawLine(QPointF(48 * s, 22 * s), QPointF(48 * s, 74 * s));
    p.drawLine(QPointF(22 * s, 48 * s), QPointF(74 * s, 48 * s));
}

void eye(QPainter &p, double s, bool crossed)
{
    QPainterPath lid;
    lid.moveTo(8 * s, 48 * s);
    // A quadratic curve passes only halfway to its control point. Control heights of 4 and 92
    // therefore give lids that peak at 26 and 70, and the 14-unit pupil fits between them.
    lid.quadTo(48 * s, 4 * s, 88 * s, 48 * s);
    lid.quadTo(48 * s, 92 * s, 8 * s, 48 * s);
    p.setPen(pen(QColor(0xC8, 0xD2, 0xDC), 6 * s));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lid);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xD2, 0xDC));
    p.drawEllipse(QPointF(48 * s, 48 * s), 14 * s, 14 * s);
    if (crossed) {
        // The dark band is twice as wide as the pale slash, leaving 3 units on each side. Without
        // it the slash would melt into the pupil, which has the same colour.
        p.setPen(pen(SLATE_DARK, 12 * s));
        p.drawLine(QPointF(18 * s, 18 * s), QPointF(78 * s, 78 * s));
        p.setPen(pen(QColor(0xC8, 0xD2, 0xDC), 6 * s));
        p.drawLine(QPointF(18 * s, 18 * s), QPointF(78 * s, 78 * s));
    }
}

void lock(QPainter &p, double s)
{
    p.setPen(pen(QColor(0xC8, 0xD2, 0xDC), 9 * s));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // this is the upper half of the ellipse. Its ends are at y 34, where the two straight legs
    // take over.
    p.drawArc(QRectF(28 * s, 12 * s, 40 * s, 44 * s), 0, 180 * 16);
    p.drawLine(QPointF(28 * s, 34 * s), QPointF(28 * s, 44 * s));
    p.drawLine(QPointF(68 * s, 34 * s), QPointF(68 * s, 44 * s));
    p.setPen(pen(OUTLINE_DARK, 4 * s));
    QLinearGradient g(0, 42 * s, 0, 86 * s);
    g.setColorAt(0, GOLD);
    g.setColorAt(1, GOLD_DEEP);
    p.setBrush(g);
    // Painted after the shackle, so the body's top edge at 42 hides the ends of the legs, which
    // run down to 44.
    p.drawRoundedRect(QRectF(18 * s, 42 * s, 60 * s, 44 * s), 10 * s, 10 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(OUTLINE_DARK);
    p.drawEllipse(QPointF(48 * s, 60 * s), 6 * s, 6 * s);
    // The slot starts at the circle's centre and not at its edge, so the two parts of the keyhole
    // merge without a gap.
    p.drawRect(QRectF(45 * s, 60 * s, 6 * s, 14 * s));
}

void spinner(QPainter &p, double s)
{
    // Twelve spokes fading round the circle: still, it reads as "busy"; turning, as motion.
    for (int i = 0; i < 12; ++i) {
        // The first spoke points straight up and the rest follow clockwise in steps of 30 degrees.
        const double a = 2 * M_PI * i / 12 - M_PI / 2;
        QColor c = Qt::white;
        // Dividing by 11 and not 12 lets the last spoke reach full opacity. Alpha runs from 0.15
        // at the top through about 0.54 for spoke 5 to 1.0 for spoke 11, so the brightest spoke
        // sits right beside the faintest.
        c.setAlphaF(float(0.15 + 0.85 * i / 11.0));
        p.setPen(pen(c, 8 * s));
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(QPointF(48 * s, 48 * s) + dir * 20 * s, QPointF(48 * s, 48 * s) + dir * 40 * s);
    }
}

void medal(QPainter &p, double s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(GARNET_LIGHT);
    // The two ribbons mirror each other about x 48 and cross, and the right one lies on top
    // because it is drawn second.
    QPolygonF ribbon_l({QPointF(26 * s, 4 * s), QPointF(44 * s, 4 * s), QPointF(56 * s, 40 * s), QPointF(40 * s, 44 * s)});
    QPolygonF ribbon_r({QPointF(70 * s, 4 * s), QPointF(52 * s, 4 * s), QPointF(40 * s, 40 * s), QPointF(56 * s, 44 * s)});
    p.drawPolygon(ribbon_l);
    p.setBrush(CRYSTAL_DEEP);
    p.drawPolygon(ribbon_r);
    QRadialGradient g(QPointF(42 * s, 56 * s), 34 * s);
    g.setColorAt(0, CREAM);
    g.setColorAt(0.5, GOLD);
    g.setColorAt(1, GOLD_DEEP);
    p.setPen(pen(GOLD_DARK, 4 * s));
    p.setBrush(g);
    // The disc has to come after the ribbons. Its upper edge is at y 34, so it covers their lower
    // ends at 40 to 44.
    p.drawEllipse(QPointF(48 * s, 62 * s), 28 * s, 28 * s);
}

void cup(QPainter &p, double s)
{
    QLinearGradient g(0, 10 * s, 0, 88 * s);
    g.setColorAt(0, GOLD);
    g.setColorAt(1, GOLD_DEEP);
    p.setPen(pen(GOLD_DARK, 4 * s));
    p.setBrush(g);
    QPainterPath bowl;
    bowl.moveTo(22 * s, 12 * s);
    bowl.lineTo(74 * s, 12 * s);
    bowl.cubicTo(74 * s, 48 * s, 60 * s, 58 * s, 48 * s, 58 * s);
    // The second curve ends on the starting point at (22, 12), so the bowl's outline meets itself
    // without closeSubpath.
    bowl.cubicTo(36 * s, 58 * s, 22 * s, 48 * s, 22 * s, 12 * s);
    p.drawPath(bowl);
    p.drawRect(QRectF(42 * s, 58 * s, 12 * s, 14 * s));
    p.drawRoundedRect(QRectF(26 * s, 72 * s, 44 * s, 14 * s), 4 * s, 4 * s);
    p.setBrush(Qt::NoBrush);
    // Starting at 90 degrees and sweeping 180 gives the left half of the ellipse. The other handle
    // starts at 270 to get the right half, so both bulge away from the bowl.
    p.drawArc(QRectF(8 * s, 16 * s, 22 * s, 24 * s), 90 * 16, 180 * 16);
    p.drawArc(QRectF(66 * s, 16 * s, 22 * s, 24 * s), 270 * 16, 180 * 16);
}

void gear(QPainter &p, double s)
{
    QPainterPath path;
    const QPointF c(48 * s, 48 * s);
    const int teeth = 8;
    // Each tooth takes four vertices, which makes 32 in all, 11.25 degrees apart.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = 2 * M_PI * i / (teeth * 4);
        // The integer division groups the vertices in pairs: 0 and 1 lie at radius 40, 2 and 3 at
        // 30, 4 and 5 at 40 again. Each pair forms a flat tooth top or a flat gap.
        const double r = ((i / 2) % 2 ? 30 : 40) * s;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 13 * s, 13 * s);
    p.setPen(pen(OUTLINE_DARK, 4 * s));
    p.setBrush(QColor(0xC8, 0xD2, 0xDC));
    // Cutting the hole out of the path leaves the middle unpainted and gives it an outline of its
    // own, which a disc painted on top would not do.
    p.drawPath(path.subtracted(hole));
}

void user(QPainter &p, double s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(SLATE_DARK);
    p.drawEllipse(QPointF(48 * s, 48 * s), 46 * s, 46 * s);
    p.setBrush(QColor(0x8A, 0x94, 0xA0));
    p.drawEllipse(QPointF(48 * s, 38 * s), 17 * s, 17 * s);
    QPainterPath body;
    body.moveTo(16 * s, 84 * s);
    // The control points at y 60 are not reached; the shoulders top out at 66, leaving room below
    // the head, which ends at 55.
    body.cubicTo(20 * s, 60 * s, 76 * s, 60 * s, 80 * s, 84 * s);
    body.closeSubpath();
    p.drawPath(body);
}

void star(QPainter &p, double s)
{
    // The centre is 4 units below the grid's middle because a five-pointed star reaches 40 units
    // up but only about 32 down. It then spans roughly 12 to 84.
    const QPointF c(48 * s, 52 * s);
    const QPainterPath path = star_path(c, 5, 40 * s, 17 * s);
    p.setPen(pen(GOLD_DARK, 4 * s));
    p.setBrush(GOLD);
    p.drawPath(path);
}

void chat(QPainter &p, double s)
{
    QPainterPath b;
    b.addRoundedRect(QRectF(10 * s, 14 * s, 76 * s, 54 * s), 18 * s, 18 * s);
    QPainterPath tail;
    tail.moveTo(26 * s, 60 * s);
    tail.lineTo(20 * s, 86 * s);
    tail.lineTo(46 * s, 64 * s);
    tail.closeSubpath();
    p.setPen(pen(OUTLINE_CRYSTAL, 4 * s));
    p.setBrush(CRYSTAL);
    // Uniting the bubble and its tail gives one outline. Drawn separately, the border of one would
    // run across the other.
    p.drawPath(b.united(tail));
    p.setPen(Qt::NoPen);
    p.setBrush(OUTLINE_CRYSTAL);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF((30 + 18 * i) * s, 41 * s), 5 * s, 5 * s);
}

void gift(QPainter &p, double s)
{
    p.setPen(pen(OUTLINE_DARK, 4 * s));
    p.setBrush(GARNET_LIGHT);
    p.drawRoundedRect(QRectF(14 * s, 40 * s, 68 * s, 46 * s), 6 * s, 6 * s);
    // The lid overlaps the box by 4 units and is drawn over it, hiding the top edge of the box.
    p.drawRoundedRect(QRectF(8 * s, 28 * s, 80 * s, 16 * s), 5 * s, 5 * s);
    p.setBrush(GOLD);
    // The ribbon has to follow both the box and the lid, since it runs over the two of them from
    // 28 to 86.
    p.drawRect(QRectF(42 * s, 28 * s, 12 * s, 58 * s));
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(GOLD, 7 * s));
    p.drawEllipse(QRectF(26 * s, 10 * s, 20 * s, 18 * s));
    p.drawEllipse(QRectF(50 * s, 10 * s, 20 * s, 18 * s));
}

// Another two-pass stroke like close_x. A polyline is used so that the elbow gets one round join.
void check(QPainter &p, double s)
{
    p.setPen(pen(OUTLINE_DARK, 18 * s));
    p.drawPolyline(QPolygonF({QPointF(20 * s, 50 * s), QPointF(40 * s, 70 * s), QPointF(78 * s, 28 * s)}));
    p.setPen(pen(QColor(0x3D, 0xC7, 0x61), 11 * s));
    p.drawPolyline(QPolygonF({QPointF(20 * s, 50 * s), QPointF(40 * s, 70 * s), QPointF(78 * s, 28 * s)}));
}

void plane(QPainter &p, double s)
{
    // The messenger's paper plane on a crystal disc.
    p.setPen(Qt::NoPen);
    p.setBrush(CRYSTAL_DEEP);
    p.drawEllipse(QPointF(48 * s, 48 * s), 44 * s, 44 * s);
    QPainterPath wing;
    wing.moveTo(20 * s, 46 * s);
    wing.lineTo(74 * s, 24 * s);
    wing.lineTo(64 * s, 72 * s);
    wing.lineTo(48 * s, 58 * s);
    wing.closeSubpath();
    p.setPen(pen(OUTLINE_CRYSTAL, 3 * s));
    p.setBrush(QColor(0xF4, 0xFB, 0xFF));
    p.drawPath(wing);
    // This line and the next are creases from the notch at (48, 58). They are drawn after the
    // fill, which would otherwise cover the one that runs to the nose.
    p.drawLine(QPointF(48 * s, 58 * s), QPointF(42 * s, 70 * s));
    p.drawLine(QPointF(48 * s, 58 * s), QPointF(74 * s, 24 * s));
}

void bag(QPainter &p, double s)
{
    // A shopping bag with a coin on its face.
    p.setPen(pen(OUTLINE_DARK, 4 * s));
    p.setBrush(Qt::NoBrush);
    // The handle goes first; its ends at y 27 meet the top edge of the bag, which is then painted
    // at 28.
    p.drawArc(QRectF(32 * s, 10 * s, 32 * s, 34 * s), 0, 180 * 16);
    QLinearGradient g(0, 26 * s, 0, 88 * s);
    g.setColorAt(0, GARNET_LIGHT);
    g.setColorAt(1, QColor(0x9A, 0x2E, 0x3A));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(16 * s, 28 * s, 64 * s, 58 * s), 8 * s, 8 * s);
    p.setBrush(GOLD);
    p.setPen(pen(GOLD_DARK, 3 * s));
    p.drawEllipse(QPointF(48 * s, 58 * s), 13 * s, 13 * s);
}

void podium(QPainter &p, double s)
{
    // Three steps, the tallest in the middle, with a star over it.
    p.setPen(pen(OUTLINE_DARK, 3 * s));
    p.setBrush(QColor(0xC8, 0xD2, 0xDC));
    // Neighbouring steps overlap by one unit (10 to 36, 35 to 61, 60 to 86), so their outlines
    // share a line. All three stand on y 86, which means a change of height needs a matching
    // change of top.
    p.drawRect(QRectF(10 * s, 56 * s, 26 * s, 30 * s));
    p.setBrush(GOLD);
    p.drawRect(QRectF(35 * s, 40 * s, 26 * s, 46 * s));
    p.setBrush(QColor(0xD0, 0x8A, 0x4E));
    p.drawRect(QRectF(60 * s, 64 * s, 26 * s, 22 * s));
    const QPointF c(48 * s, 22 * s);
    const QPainterPath st = star_path(c, 5, 14 * s, 6 * s);
    p.setBrush(GOLD);
    p.setPen(pen(GOLD_DARK, 2 * s));
    p.drawPath(st);
}

void pouch(QPainter &p, double s)
{
    // A tied coin pouch.
    QRadialGradient g(QPointF(40 * s, 50 * s), 44 * s);
    g.setColorAt(0, QColor(0xD9, 0xA8, 0x6A));
    g.setColorAt(1, QColor(0x8C, 0x5A, 0x2C));
    p.setPen(pen(OUTLINE_DARK, 4 * s));
    p.setBrush(g);
    QPainterPath body;
    body.moveTo(36 * s, 30 * s);
    body.cubicTo(8 * s, 44 * s, 12 * s, 88 * s, 48 * s, 88 * s);
    body.cubicTo(84 * s, 88 * s, 88 * s, 44 * s, 60 * s, 30 * s);
    body.closeSubpath();
    p.drawPath(body);
    // The neck reuses the body's pen and gradient. Because the gradient is placed in icon
    // coordinates, the shading carries on from one shape to the other.
    p.drawEllipse(QRectF(32 * s, 10 * s, 32 * s, 20 * s));
    p.setPen(pen(GOLD, 5 * s));
    // The cord is drawn last, over the seam where neck and body meet at y 30.
    p.drawLine(QPointF(34 * s, 30 * s), QPointF(62 * s, 30 * s));
}

// Several of another icon at offsets and scales of the 96-unit grid.
void several(QPainter &p, double s, const std::function<void(QPainter &, double)> &one,
             const QList<QPair<QPointF, double>> &at)
{
    // List order is stacking order, so the last entry ends up in front.
    for (const auto &[offset, k] : at) {
        // The painter's state is saved for each copy. Otherwise the offsets would add up, and the
        // pen and brush set by one copy would leak out to the caller.
        p.save();
        p.translate(offset * s);
        // Size comes from the scale argument and not from the painter's transform, and strokes
        // shrink with it. In coins, the front coin at (18, 34) with 0.64 gets its centre at 18 +
        // 48 * 0.64 = 48.72 across and 64.72 down.
        one(p, s * k);
        p.restore();
    }
}

void coins(QPainter &p, double s)
{
    // A pile: two coins behind, one in front.
    several(p, s, coin, {{QPointF(2, 4), 0.6}, {QPointF(36, 0), 0.6}, {QPointF(18, 34), 0.64}});
}

// Shared drawing for the chest icons; the wrappers below supply the colours and the jewel flag,
// because a table entry is called with only a painter and a scale.
void chest(QPainter &p, double s, const QColor &body, const QColor &dark, const QColor &trim, bool jewel)
{
    const QRectF lid(10 * s, 22 * s, 76 * s, 26 * s), box(10 * s, 44 * s, 76 * s, 40 * s);
    QLinearGradient g(0, 22 * s, 0, 84 * s);
    g.setColorAt(0, body.lighter(125));
    g.setColorAt(1, dark);
    p.setPen(pen(OUTLINE_DARK, 4 * s));
    p.setBrush(g);
    p.drawRoundedRect(box, 6 * s, 6 * s);
    // Drawn after the box, which it overlaps between 44 and 48, so the lid appears to close over
    // it.
    p.drawRoundedRect(lid, 12 * s, 12 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(trim);
    // The straps cover lid and box together but stay a unit or so inside the outline, which keeps
    // the dark border visible at top and bottom.
    for (double x : {20.0, 68.0})
        p.drawRect(QRectF(x * s, 23 * s, 8 * s, 60 * s));
    p.drawRect(QRectF(11 * s, 44 * s, 74 * s, 6 * s));
    p.setPen(pen(OUTLINE_DARK, 3 * s));
    p.setBrush(trim);
    p.drawRoundedRect(QRectF(40 * s, 42 * s, 16 * s, 20 * s), 4 * s, 4 * s);
    if (jewel) {
        p.save();
        p.translate(QPointF(37 * s, 20 * s));
        // At 0.24 the gem spans about 23 to 41 in height and is centred near x 48.5, so it fits
        // just above the lock plate, which begins at 42. The surrounding save and restore undo the
        // shift.
        gem(p, s * 0.24);
        p.restore();
    }
}

// Adapts chest to the painter signature the icon table needs.
void chest_common(QPainter &p, double s)
{
    chest(p, s, QColor(0xA0, 0x6A, 0x3C), QColor(0x5E, 0x3A, 0x1E), GOLD_DEEP, false);
}

void chest_rare(QPainter &p, double s)
{
    chest(p, s, QColor(0x7A, 0x4C, 0xC0), QColor(0x35, 0x1C, 0x66), GOLD, true);
}

void gems(QPainter &p, double s)
{
    // A low box with gems heaped on it.
    p.setPen(pen(OUTLINE_DARK, 4 * s));
    QLinearGradient g(0, 50 * s, 0, 88 * s);
    g.setColorAt(0, SLATE);
    g.setColorAt(1, SLATE_DARK);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(10 * s, 54 * s, 76 * s, 32 * s), 6 * s, 6 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(GOLD_DEEP);
    p.drawRect(QRectF(11 * s, 60 * s, 74 * s, 5 * s));
    // The gems come after the box, so the tips of the two outer ones, at about y 61.6, overlap its
    // front edge at 54. The middle gem is larger and last, which puts it in front of the others.
    several(p, s, gem, {{QPointF(4, 22), 0.46}, {QPointF(48, 22), 0.46}, {QPointF(24, 6), 0.52}});
}

void game_backgammon(QPainter &p, double s)
{
    // A board with its points and two checkers.
    p.setPen(pen(OUTLINE_DARK, 4 * s));
    p.setBrush(QColor(0x7A, 0x4A, 0x28));
    p.drawRoundedRect(QRectF(6 * s, 14 * s, 84 * s, 68 * s), 8 * s, 8 * s);
    p.setBrush(QColor(0xE8, 0xD2, 0xA6));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(12 * s, 20 * s, 72 * s, 56 * s));
    for (int i = 0; i < 6; ++i) {
        // Six points of 12 units fill the playing field exactly, from 12 to 84. Changing the count
        // means changing the width too.
        const double x = 12 + i * 12;
        p.setBrush(i % 2 ? GARNET_LIGHT : SLATE);
        QPolygonF top({QPointF(x * s, 20 * s), QPointF((x + 12) * s, 20 * s), QPointF((x + 6) * s, 44 * s)});
        QPolygonF bottom({QPointF(x * s, 76 * s), QPointF((x + 12) * s, 76 * s), QPointF((x + 6) * s, 52 * s)});
        p.drawPolygon(top);
        // The colours are swapped for the lower row, so points facing each other always differ.
        // The tips stop at 44 and 52, leaving an 8-unit strip between the rows.
        p.setBrush(i % 2 ? SLATE : GARNET_LIGHT);
        p.drawPolygon(bottom);
    }
    p.setPen(pen(OUTLINE_DARK, 2 * s));
    p.setBrush(QColor(0xF8, 0xF4, 0xEA));
    // The checkers are centred on points: x 30 is the middle of the second one (24 to 36), and x
    // 66 below is the middle of the fifth (60 to 72).
    p.drawEllipse(QPointF(30 * s, 68 * s), 7 * s, 7 * s);
    p.setBrush(QColor(0x2A, 0x22, 0x20));
    p.drawEllipse(QPointF(66 * s, 28 * s), 7 * s, 7 * s);
}

void game_ludo(QPainter &p, double s)
{
    // The cross board: four coloured yards and a home in the middle.
    const QColor yards[4] = {QColor(0xF2, 0xC4, 0x2E), QColor(0x3C, 0x8C, 0xE0), QColor(0xE0, 0x46, 0x4E), QColor(0x3D, 0xB8, 0x5C)};
    p.setPen(pen(OUTLINE_DARK, 4 * s));
    p.setBrush(QColor(0xF6, 0xF1, 0xE4));
    p.drawRoundedRect(QRectF(8 * s, 8 * s, 80 * s, 80 * s), 8 * s, 8 * s);
    p.setPen(Qt::NoPen);
    // Top-left corners in clockwise order, matched by index with the colours above. Yards of 26
    // units leave a cross 20 units wide, from 38 to 58.
    const QPointF corners[4] = {QPointF(12, 12), QPointF(58, 12), QPointF(58, 58), QPointF(12, 58)};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(yards[i]);
        p.drawRoundedRect(QRectF(corners[i].x() * s, corners[i].y() * s, 26 * s, 26 * s), 4 * s, 4 * s);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF((corners[i].x() + 13) * s, (corners[i].y() + 13) * s), 6 * s, 6 * s);
    }
    for (int i = 0; i < 4; ++i) {
        p.setBrush(yards[i]);
        // Starts at the upper left and turns 90 degrees each time, so triangle 0 faces up, 1
        // right, 2 down and 3 left. A radius of 14 puts the corners about 9.9 units from the
        // centre on each axis, just filling the middle of the cross.
        const double a = M_PI / 2 * i - M_PI * 3 / 4;
        QPolygonF tri({QPointF(48 * s, 48 * s), QPointF((48 + std::cos(a) * 14) * s, (48 + std::sin(a) * 14) * s),
                       QPointF((48 + std::cos(a + M_PI / 2) * 14) * s, (48 + std::sin(a + M_PI / 2) * 14) * s)});
        p.drawPolygon(tri);
    }
}

void game_snl(QPainter &p, double s)
{
    // A ladder with a snake across it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2F, 0x6E, 0x4A));
    p.drawRoundedRect(QRectF(8 * s, 8 * s, 80 * s, 80 * s), 10 * s, 10 * s);
    p.setPen(pen(QColor(0xD9, 0xA8, 0x6A), 6 * s));
    p.drawLine(QPointF(28 * s, 84 * s), QPointF(44 * s, 12 * s));
    p.drawLine(QPointF(48 * s, 84 * s), QPointF(64 * s, 12 * s));
    for (int i = 0; i < 5; ++i) {
        // The fraction of the way up the rails, from 0.12 to 0.88, which keeps the rungs off the
        // ends. The rails lean 16 units over a height of 72, so the middle rung at 0.5 runs from
        // (36, 48) to (56, 48).
        const double t = 0.12 + i * 0.19;
        p.drawLine(QPointF((28 + 16 * t) * s, (84 - 72 * t) * s), QPointF((48 + 16 * t) * s, (84 - 72 * t) * s));
    }
    QPainterPath snake;
    snake.moveTo(80 * s, 22 * s);
    snake.cubicTo(40 * s, 24 * s, 82 * s, 58 * s, 40 * s, 60 * s);
    snake.cubicTo(20 * s, 62 * s, 22 * s, 80 * s, 16 * s, 82 * s);
    p.setPen(pen(OUTLINE_DARK, 13 * s));
    p.drawPath(snake);
    p.setPen(pen(QColor(0xF2, 0xC4, 0x2E), 8 * s));
    p.drawPath(snake);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xC4, 0x2E));
    p.drawEllipse(QPointF(80 * s, 22 * s), 8 * s, 7 * s);
    p.setBrush(OUTLINE_DARK);
    p.drawEllipse(QPointF(82 * s, 20 * s), 2 * s, 2 * s);
}

// Two arrows chasing each other round a circle.
void refresh_arrows(QPainter &p, double s)
{
    p.setPen(pen(CREAM, 9 * s));
    p.setBrush(Qt::NoBrush);
    const QRectF r(20 * s, 20 * s, 56 * s, 56 * s);
    // The arcs run counter-clockwise from 20 to 160 degrees and from 200 to 340, leaving 40-degree
    // gaps at the left and right for the arrowheads.
    p.drawArc(r, 20 * 16, 140 * 16);
    p.drawArc(r, 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(CREAM);
    // This head points down at the end of the first arc, near (21.7, 38.4). The other is the same
    // triangle turned half a circle about (48, 48), so an edit to one needs the mirrored edit to
    // the other.
    p.drawPolygon(QPolygonF({QPointF(14 * s, 30 * s), QPointF(34 * s, 30 * s), QPointF(22 * s, 48 * s)}));
    p.drawPolygon(QPolygonF({QPointF(82 * s, 66 * s), QPointF(62 * s, 66 * s), QPointF(74 * s, 48 * s)}));
}

void magnifier(QPainter &p, double s)
{
    p.setPen(pen(CREAM, 9 * s));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QPointF(40 * s, 40 * s), 22 * s, 22 * s);
    p.setPen(pen(CREAM, 13 * s));
    // The handle starts within the width of the ring, about 24 units from the lens centre, so the
    // two strokes join. Its round cap reaches only to about the ring's inner edge and stays out of
    // the glass.
    p.drawLine(QPointF(57 * s, 57 * s), QPointF(80 * s, 80 * s));
}

// A cloud with a struck-through wave: the network failed.
void net_error(QPainter &p, double s)
{
    p.setPen(pen(SLATE_DARK, 4 * s));
    p.setBrush(SLATE);
    QPainterPath cloud;
    cloud.addEllipse(QPointF(34 * s, 54 * s), 18 * s, 16 * s);
    cloud.addEllipse(QPointF(52 * s, 42 * s), 22 * s, 22 * s);
    cloud.addEllipse(QPointF(68 * s, 56 * s), 16 * s, 14 * s);
    // The rectangle gives the cloud a flat base: its lower edge at 70 matches the bottoms of the
    // outer puffs, 54 + 16 and 56 + 14.
    cloud.addRect(QRectF(34 * s, 54 * s, 34 * s, 16 * s));
    p.drawPath(cloud.simplified());
    p.setPen(pen(GARNET_LIGHT, 8 * s));
    p.drawLine(QPointF(20 * s, 84 * s), QPointF(80 * s, 14 * s));
}

// Three bars of a ranking, the middle one highest.
void leaderboard(QPainter &p, double s)
{
    p.setPen(pen(GOLD_DARK, 4 * s));
    p.setBrush(SLATE);
    // All three bars end at y 86, so top and height must change together: 46 + 40, 56 + 30 and 28
    // + 58.
    p.drawRoundedRect(QRectF(10 * s, 46 * s, 24 * s, 40 * s), 4 * s, 4 * s);
    p.drawRoundedRect(QRectF(62 * s, 56 * s, 24 * s, 30 * s), 4 * s, 4 * s);
    QLinearGradient g(0, 20 * s, 0, 86 * s);
    g.setColorAt(0, GOLD);
    g.setColorAt(1, GOLD_DEEP);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(36 * s, 28 * s, 24 * s, 58 * s), 4 * s, 4 * s);
}

// Measures come from w and h without a scale, so they must match the image size given to write.
void toggle_track(QPainter &p, int w, int h, bool on)
{
    const QRectF r(2, 6, w - 4, h - 12);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, on ? CRYSTAL_DEEP : SLATE_DARK);
    g.setColorAt(1, on ? CRYSTAL : SLATE);
    p.setPen(pen(on ? OUTLINE_CRYSTAL : OUTLINE_DARK, 3));
    p.setBrush(g);
    // Half the height as radius makes the ends full semicircles. A 112 by 56 image gives a 108 by
    // 44 track with a radius of 22.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

// Serves both the toggle knob and the slider grabber, so the gradient is proportional to size
// while the border stays fixed.
void knob(QPainter &p, int size, bool on)
{
    const QPointF c(size / 2.0, size / 2.0);
    QRadialGradient g(c - QPointF(size * 0.12, size * 0.14), size * 0.6);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, on ? GOLD : QColor(0xA8, 0xB4, 0xC0));
    p.setPen(pen(on ? GOLD_DARK : OUTLINE_DARK, 3));
    p.setBrush(g);
    // The 3-unit inset leaves room for the outer half of the border. At size 56 the radius is 25
    // and the stroke reaches 26.5, inside the 28 available.
    p.drawEllipse(c, size / 2.0 - 3, size / 2.0 - 3);
}

// The XP mark: a crystal star with a bright core.
void xp(QPainter &p, double s)
{
    const QPointF c(48 * s, 50 * s);
    const QPainterPath path = star_path(c, 4, 42 * s, 16 * s);
    QRadialGradient g(c, 42 * s);
    g.setColorAt(0, QColor(0xE6, 0xFB, 0xFF));
    g.setColorAt(0.45, CRYSTAL);
    g.setColorAt(1, CRYSTAL_DEEP);
    p.setPen(pen(OUTLINE_CRYSTAL, 4 * s));
    p.setBrush(g);
    p.drawPath(path);
}

// The round frame of an achievement's level badge: gold once the level is reached,
// slate while it waits.
void medal_frame(QPainter &p, double s, bool done)
{
    const QPointF c(48 * s, 48 * s);
    // A conical gradient starts at the given angle, here the top, and goes round
    // counter-clockwise. The first and last stops share a colour so that no seam shows there, and
    // the deeper tone falls at the bottom.
    QConicalGradient ring(c, 90);
    ring.setColorAt(0, done ? GOLD : QColor(0x9A, 0xA6, 0xB4));
    ring.setColorAt(0.5, done ? GOLD_DEEP : SLATE);
    ring.setColorAt(1, done ? GOLD : QColor(0x9A, 0xA6, 0xB4));
    p.setPen(pen(OUTLINE_DARK, 3 * s));
    p.setBrush(ring);
    p.drawEllipse(c, 44 * s, 44 * s);
    QRadialGradient face(QPointF(40 * s, 38 * s), 40 * s);
    face.setColorAt(0, done ? QColor(0x4A, 0x3A, 0x70) : QColor(0x3A, 0x44, 0x52));
    face.setColorAt(1, done ? QColor(0x24, 0x18, 0x44) : SLATE_DARK);
    p.setBrush(face);
    // Covers the middle of the full disc drawn before it, so what remains between radius 33 and 44
    // becomes the ring.
    p.drawEllipse(c, 33 * s, 33 * s);
}

void medal_frame_done(QPainter &p, double s)
{
    medal_frame(p, s, true);
}

void medal_frame_locked(QPainter &p, double s)
{
    medal_frame(p, s, false);
}

// A hanging banner with a star: rewards of achievements.
void banner(QPainter &p, double s)
{
    p.setPen(pen(GOLD_DARK, 5 * s));
    p.drawLine(QPointF(14 * s, 12 * s), QPointF(82 * s, 12 * s));
    QPainterPath cloth;
    cloth.moveTo(22 * s, 12 * s);
    cloth.lineTo(74 * s, 12 * s);
    cloth.lineTo(74 * s, 86 * s);
    cloth.lineTo(48 * s, 70 * s);
    cloth.lineTo(22 * s, 86 * s);
    cloth.closeSubpath();
    QLinearGradient g(0, 12 * s, 0, 86 * s);
    g.setColorAt(0, GARNET_LIGHT);
    g.setColorAt(1, QColor(0x8E, 0x2A, 0x3A));
    p.setPen(pen(OUTLINE_DARK, 4 * s));
    p.setBrush(g);
    p.drawPath(cloth);
    p.save();
    p.translate(QPointF(26 * s, 16 * s));
    // The star painter is reused at 0.46, which puts its centre at about (48, 40), in the middle
    // of the cloth and clear of the notch at 70. It changes pen and brush, hence the save and
    // restore around it.
    star(p, s * 0.46);
    p.restore();
}

// A crystal shield: rewards of a new level.
void level_shield(QPainter &p, double s)
{
    QPainterPath shield;
    shield.moveTo(48 * s, 6 * s);
    shield.cubicTo(64 * s, 16 * s, 78 * s, 16 * s, 84 * s, 16 * s);
    shield.cubicTo(84 * s, 56 * s, 70 * s, 78 * s, 48 * s, 90 * s);
    shield.cubicTo(26 * s, 78 * s, 12 * s, 56 * s, 12 * s, 16 * s);
    // Ends on the starting point at the top, so the outline is closed. The left-hand curves mirror
    // the right-hand ones about x 48.
    shield.cubicTo(18 * s, 16 * s, 32 * s, 16 * s, 48 * s, 6 * s);
    QLinearGradient g(0, 6 * s, 0, 90 * s);
    g.setColorAt(0, CRYSTAL);
    g.setColorAt(1, CRYSTAL_DEEP);
    p.setPen(pen(OUTLINE_CRYSTAL, 4 * s));
    p.setBrush(g);
    p.drawPath(shield);
    p.setPen(pen(CREAM, 7 * s));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(30 * s, 56 * s), QPointF(48 * s, 38 * s), QPointF(66 * s, 56 * s)}));
}

void league_frame(QPainter &p, int size)
{
    // A gold ring with four studs, drawn around the avatar of a ranked player.
    const QPointF c(size / 2.0, size / 2.0);
    // The 8-unit inset is what the studs need: with size 160 the radius is 72, and a stud adds 7
    // plus 1 for half its border, reaching exactly 80. Larger studs would be clipped at the
    // image's edge.
    const double r = size / 2.0 - 8;
    QConicalGradient g(c, 90);
    g.setColorAt(0, GOLD);
    g.setColorAt(0.5, GOLD_DEEP);
    g.setColorAt(1, GOLD);
    // Built directly because pen() takes a plain colour, while this stroke has to carry the
    // gradient.
    p.setPen(QPen(QBrush(g), 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.setPen(pen(GOLD_DARK, 2));
    p.setBrush(CREAM);
    for (int i = 0; i < 4; ++i) {
        // Places the studs at the top, right, bottom and left of the ring.
        const double a = M_PI / 2 * i - M_PI / 2;
        p.drawEllipse(c + QPointF(std::cos(a) * r, std::sin(a) * r), 7, 7);
    }
}

// The settings glyphs: a light shape, crossed out for "off".
const QColor GLYPH(0xC8, 0xD2, 0xDC);

// Must be called last by a glyph, as it strikes through whatever is already painted. The dark band
// leaves 3 units on each side of the red line, keeping it apart from the pale shape.
void cross_out(QPainter &p, double s)
{
    p.setPen(pen(SLATE_DARK, 12 * s));
    p.drawLine(QPointF(16 * s, 16 * s), QPointF(80 * s, 80 * s));
    p.setPen(pen(GARNET_LIGHT, 6 * s));
    p.drawLine(QPointF(16 * s, 16 * s), QPointF(80 * s, 80 * s));
}

void bell(QPainter &p, double s, bool on)
{
    QPainterPath body;
    body.moveTo(22 * s, 70 * s);
    body.cubicTo(30 * s, 60 * s, 26 * s, 20 * s, 48 * s, 18 * s);
    body.cubicTo(70 * s, 20 * s, 66 * s, 60 * s, 74 * s, 70 * s);
    body.closeSubpath();
    p.setPen(pen(OUTLINE_DARK, 4 * s));
    p.setBrush(GLYPH);
    p.drawPath(body);
    // The clapper starts at y 71, just under the body's lower edge at 70, so nearly all of it
    // shows.
    p.drawEllipse(QPointF(48 * s, 78 * s), 7 * s, 7 * s);
    p.drawEllipse(QPointF(48 * s, 14 * s), 5 * s, 5 * s);
    if (!on)
        cross_out(p, s);
}

void speaker(QPainter &p, double s, bool on)
{
    QPainterPath cone;
    cone.moveTo(14 * s, 38 * s);
    cone.lineTo(30 * s, 38 * s);
    cone.lineTo(50 * s, 20 * s);
    cone.lineTo(50 * s, 76 * s);
    cone.lineTo(30 * s, 58 * s);
    cone.lineTo(14 * s, 58 * s);
    cone.closeSubpath();
    p.setPen(pen(OUTLINE_DARK, 4 * s));
    p.setBrush(GLYPH);
    p.drawPath(cone);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(GLYPH, 6 * s));
    // Sweeps from 50 degrees below three o'clock to 50 above, so the waves open to the right, away
    // from the cone. Both arcs are centred on y 48, like the cone itself.
    p.drawArc(QRectF(40 * s, 30 * s, 30 * s, 36 * s), -50 * 16, 100 * 16);
    p.drawArc(QRectF(40 * s, 18 * s, 44 * s, 60 * s), -50 * 16, 100 * 16);
    if (!on)
        cross_out(p, s);
}

void note(QPainter &p, double s, bool on)
{
    p.setPen(pen(GLYPH, 7 * s));
    p.drawLine(QPointF(38 * s, 70 * s), QPointF(38 * s, 20 * s));
    p.drawLine(QPointF(70 * s, 62 * s), QPointF(70 * s, 14 * s));
    p.setPen(pen(GLYPH, 10 * s));
    p.drawLine(QPointF(38 * s, 22 * s), QPointF(70 * s, 16 * s));
    p.setPen(pen(OUTLINE_DARK, 3 * s));
    p.setBrush(GLYPH);
    // The heads come after the stems and cover their lower ends. Each is centred 10 units left of
    // its stem with a half-width of 12, so the stem stays attached to its right side.
    p.drawEllipse(QPointF(28 * s, 72 * s), 12 * s, 9 * s);
    p.drawEllipse(QPointF(60 * s, 64 * s), 12 * s, 9 * s);
    if (!on)
        cross_out(p, s);
}

} // namespace

int main(int argc, char *argv[])
{
    // The core application is enough here because the painters draw only shapes and lines; text
    // would need QGuiApplication for its fonts.
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: torva_ui_art <output folder>\n");
        // A missing argument gives 2, which a build step can tell apart from the 1 returned when
        // an image fails.
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString icons_dir = root + "/assets/ui/b/icons/";
    const QString tex = root + "/assets/theme/b/tex/";
    const int N = 96;
    bool ok = true;
    // Each entry is a file name without its extension, paired with its painter. Painters that take
    // an extra flag are wrapped in lambdas that fix it, and one painter may serve several names,
    // as cup does.
    const QList<QPair<QString, Draw>> icons = {
        {"icon_coin", coin},
        {"icon_gem", gem},
        {"icon_die", die},
        {"icon_close", close_x},
        {"icon_plus", plus},
        {"icon_eye", [](QPainter &p, double s) { eye(p, s, false); }},
        {"icon_eye_off", [](QPainter &p, double s) { eye(p, s, true); }},
        {"icon_lock", lock},
        {"icon_spinner", spinner},
        {"icon_medal", medal},
        {"icon_cup", cup},
        {"icon_gear", gear},
        {"icon_user", user},
        {"icon_star", star},
        {"icon_chat", chat},
        {"icon_gift", gift},
        {"icon_check", check},
        {"icon_plane", plane},
        {"icon_bag", bag},
        {"icon_podium", podium},
        {"icon_pouch", pouch},
        {"icon_game_backgammon", game_backgammon},
        {"icon_game_ludo", game_ludo},
        {"icon_game_snl", game_snl},
        {"icon_coins", coins},
        {"icon_cup_small", cup},
        {"icon_leaderboard", leaderboard},
        {"icon_net_error", net_error},
        {"g_refresh", refresh_arrows},
        {"g_search", magnifier},
        {"icon_gems", gems},
        {"icon_chest_common", chest_common},
        {"icon_chest_rare", chest_rare},
        {"g_bell", [](QPainter &p, double s) { bell(p, s, true); }},
        {"g_bell_off", [](QPainter &p, double s) { bell(p, s, false); }},
        {"g_sound", [](QPainter &p, double s) { speaker(p, s, true); }},
        {"g_sound_off", [](QPainter &p, double s) { speaker(p, s, false); }},
        {"g_music", [](QPainter &p, double s) { note(p, s, true); }},
        {"g_music_off", [](QPainter &p, double s) { note(p, s, false); }},
        {"icon_xp", xp},
        {"icon_medal_frame_done", medal_frame_done},
        {"icon_medal_frame_locked", medal_frame_locked},
        {"icon_banner", banner},
        {"icon_level_shield", level_shield},
    };
    for (const auto &[name, draw] : icons)
        ok &= write(icons_dir + name + ".png", N, N, draw);
    // The lambda ignores the scale and repeats the image size, so the numbers in both places have
    // to be changed together.
    ok &= write(tex + "b_toggle_track.png", 112, 56, [](QPainter &p, double) { toggle_track(p, 112, 56, false); });
    ok &= write(tex + "b_toggle_track_on.png", 112, 56, [](QPainter &p, double) { toggle_track(p, 112, 56, true); });
    ok &= write(tex + "b_knob.png", 56, 56, [](QPainter &p, double) { knob(p, 56, true); });
    ok &= write(tex + "b_knob_off.png", 56, 56, [](QPainter &p, double) { knob(p, 56, false); });
    ok &= write(tex + "b_slider_grabber.png", 48, 48, [](QPainter &p, double) { knob(p, 48, true); });
    ok &= write(tex + "b_league_frame.png", 160, 160, [](QPainter &p, double) { league_frame(p, 160); });
    // One failure anywhere is enough to make the whole run report an error.
    return ok ? 0 : 1;
}
