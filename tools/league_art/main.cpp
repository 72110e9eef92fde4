// Draws the league and arena art: the league frames with their shimmer masks for every
// frame shape and tier, the sub-level gems, the medals, and for every arena its
// thumbnail and, per game, its plate with the three effect masks.
//   league_art <output dir>
#include "art/png_art.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

// Names the tool in the usage text and is passed along with each picture to png_art::write.
const char *TOOL = "league_art";

// A place where a frame is shown, with texture sizes indexed by tier in the order of TIERS and
// METALS. The three tables have to keep the same order. The 2x sizes are not exact doubles (150
// against 294), so they are listed and not computed.
struct Shape
{
    const char *name;
    QSize sizes[4]; // frame texture size per tier
    int gem;        // gem side
};

// The frame textures' sizes per shape and tier, as the frames place them.
const Shape SHAPES[] = {
    {"home", {{150, 150}, {150, 161}, {150, 173}, {162, 175}}, 11},
    {"home2x", {{294, 294}, {294, 315}, {294, 342}, {318, 343}}, 22},
    {"lb", {{88, 88}, {88, 92}, {88, 96}, {88, 96}}, 8},
    {"lb2x", {{170, 170}, {170, 180}, {170, 191}, {170, 191}}, 16},
    {"card", {{182, 164}, {182, 172}, {182, 172}, {188, 174}}, 10},
};
// These words go into the file names. Tier 0, plain, gets a frame but no gem and no medal.
const char *TIERS[] = {"plain", "bronze", "silver", "gold"};

struct Metal
{
    QColor light, mid, dark;
};
const Metal METALS[] = {
    {{0xe8, 0xec, 0xf2}, {0x9a, 0xa3, 0xb2}, {0x4a, 0x52, 0x60}},
    {{0xf6, 0xc8, 0x94}, {0xb8, 0x73, 0x3a}, {0x5c, 0x33, 0x14}},
    {{0xf4, 0xf8, 0xff}, {0xb4, 0xc2, 0xd4}, {0x5a, 0x68, 0x7c}},
    {{0xff, 0xef, 0xa8}, {0xe0, 0xa8, 0x2a}, {0x7a, 0x4c, 0x08}},
};

// The colour returns to light just past the middle, between 0.45 and 0.55, which gives a glint
// across the diagonal of `r`.
QLinearGradient metal(const Metal &m, QRectF r)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, m.light);
    g.setColorAt(0.45, m.mid);
    g.setColorAt(0.55, m.light);
    g.setColorAt(1, m.dark);
    return g;
}

// The frame ring inside the texture; higher tiers grow a crest above and a tab below.
void draw_frame(QPainter &p, QSize size, int tier, bool mask)
{
    const double w = size.width(), h = size.height();
    const double side = std::min(w, h);
    // At least 3 pixels thick; an 88 pixel frame gets 6.6 and a 150 pixel one 11.25.
    const double ring = std::max(3.0, side * 0.075);
    // The avatar square sits at the top of the texture (the extra height is the tab below),
    // except for the tiers whose crest rises above it.
    const double crest = tier >= 2 ? h - w - (tier == 3 ? 0 : 0) : 0;
    // For silver and gold the height beyond a square goes above the box: home silver is 150 by
    // 173, so the box starts 23 pixels lower. The silver card, 182 by 172, gives -10, which the
    // max turns into no shift, and the box takes the full height instead. The half ring of inset
    // leaves a margin around the outer edge.
    const QRectF box(ring / 2, std::max(0.0, crest) + ring / 2, w - ring, std::min(w, h - std::max(0.0, crest)) - ring);
    const Metal &m = METALS[tier];
    QPainterPath shape;
    shape.addRoundedRect(box, side * 0.16, side * 0.16);
    QPainterPath inner;
    inner.addRoundedRect(box.adjusted(ring, ring, -ring, -ring), side * 0.11, side * 0.11);
    // The hole is cut before the tab and the crest are added. Both of those end at the ring's
    // inner edge, so they join the band without reaching into the opening.
    QPainterPath band = shape.subtracted(inner);
    if (tier >= 1) {
        // A tab under the frame carrying the gems.
        const QRectF tab(w * 0.3, box.bottom() - ring, w * 0.4, h - box.bottom() + ring - 1);
        // For home bronze, 150 by 161, the box ends at 144.4, so the tab runs from 133.1 to 160,
        // one pixel short of the texture's bottom.
        QPainterPath t;
        t.addRoundedRect(tab, ring * 0.6, ring * 0.6);
        band = band.united(t);
    }
    if (tier >= 2) {
        // A crest above: three points for silver, a crown for gold.
        QPainterPath c;
        const double top = 1, base = box.top() + ring;
        const int points = tier == 3 ? 5 : 3;
        const double cw = w * (tier == 3 ? 0.5 : 0.36), cx = w / 2;
        c.moveTo(cx - cw / 2, base);
        for (int i = 0; i < points; ++i) {
            const double x = cx - cw / 2 + cw * (i + 0.5) / points;
            // Silver's three points all reach the top. Of gold's five, the second and fourth stop
            // 45 % of the way down, which makes the crown's uneven line.
            const double y = (i % 2 == 0 || tier == 2) ? top : top + (base - top) * 0.45;
            // Each point stands on two shoulders 30 % of the way up, 0.3 of a step to either side,
            // so the valleys between points stay above the base.
            c.lineTo(x - cw / points * 0.3, base - (base - top) * 0.3);
            c.lineTo(x, y);
            c.lineTo(x + cw / points * 0.3, base - (base - top) * 0.3);
        }
        c.lineTo(cx + cw / 2, base);
        c.closeSubpath();
        band = band.united(c);
    }
    p.setPen(Qt::NoPen);
    // The mask uses the same geometry and texture size as the frame, so the two line up pixel for
    // pixel. The bright stroke follows the box only; crest and tab keep the weaker base of 150.
    if (mask) {
        // White where the shimmer may run: the band, brightest along its middle.
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawPath(band);
        p.setPen(QPen(Qt::white, ring * 0.45));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2), side * 0.13, side * 0.13);
        return;
    }
    p.setBrush(metal(m, QRectF(0, 0, w, h)));
    p.drawPath(band);
    p.setPen(QPen(m.dark, std::max(1.0, ring * 0.14)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(band);
    p.setPen(QPen(QColor(255, 255, 255, 110), std::max(1.0, ring * 0.12)));
    p.drawRoundedRect(box.adjusted(ring * 0.35, ring * 0.35, -ring * 0.35, -ring * 0.35), side * 0.14, side * 0.14);
}

// Laid out in a 96-unit square, with `s` as pixels per unit, so pens and facet lines scale along
// with the outline.
void draw_gem(QPainter &p, double s, int tier)
{
    const Metal &m = METALS[tier];
    QPainterPath d;
    d.moveTo(48 * s, 4 * s);
    d.lineTo(92 * s, 48 * s);
    d.lineTo(48 * s, 92 * s);
    d.lineTo(4 * s, 48 * s);
    d.closeSubpath();
    // The gradient's centre sits up and left of the gem's own at 48, 48, so the light seems to
    // come from there.
    QRadialGradient g(QPointF(38 * s, 34 * s), 60 * s);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.3, m.light);
    g.setColorAt(1, m.dark);
    p.setPen(QPen(m.dark.darker(130), 5 * s));
    p.setBrush(g);
    p.drawPath(d);
    p.setPen(QPen(QColor(255, 255, 255, 160), 3 * s));
    p.drawLine(QPointF(48 * s, 14 * s), QPointF(48 * s, 82 * s));
    p.drawLine(QPointF(14 * s, 48 * s), QPointF(82 * s, 48 * s));
}

void draw_medal(QPainter &p, double s, int tier)
{
    const Metal &m = METALS[tier];
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0x32, 0x3c));
    QPainterPath ribbon;
    ribbon.moveTo(28 * s, 2 * s);
    ribbon.lineTo(46 * s, 2 * s);
    ribbon.lineTo(56 * s, 44 * s);
    ribbon.lineTo(40 * s, 44 * s);
    ribbon.closeSubpath();
    p.drawPath(ribbon);
    p.setBrush(QColor(0x2a, 0x5c, 0xc8));
    // Mirrors the red ribbon about the medal's middle: x becomes 96 - x, so its corner at 28 lands
    // at 68 and the one at 56 at 40. The two ribbons cross near the bottom, and the disc, whose
    // top is at y = 32, is painted afterwards over their ends at y = 44.
    p.drawPath(QTransform().translate(96 * s, 0).scale(-1, 1).map(ribbon));
    p.setBrush(metal(m, QRectF(16 * s, 34 * s, 64 * s, 60 * s)));
    p.setPen(QPen(m.dark, 4 * s));
    p.drawEllipse(QPointF(48 * s, 62 * s), 30 * s, 30 * s);
    p.setPen(QPen(m.light, 3 * s));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(48 * s, 62 * s), 21 * s, 21 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(m.light);
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 ? 6 : 14) * s;
        // Ten corners 36 degrees apart, starting straight up and alternating between radius 14 and
        // 6, make five points that stay inside the inner circle of radius 21.
        const double a = -M_PI / 2 + M_PI * i / 5;
        const QPointF pt(48 * s + r * std::cos(a), 62 * s + r * std::sin(a));
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.drawPath(star);
}

// The colours of one arena's cavern; `key` is also the name of its output directory.
struct Arena
{
    const char *key;
    QColor sky, floor, glow;
};
// Every arena of the cosmetic catalog.
const Arena ARENAS[] = {
    {"classic", {0x1e, 0x2a, 0x44}, {0x3a, 0x2a, 0x1e}, {0xff, 0xc8, 0x78}},
    {"ice", {0x14, 0x3a, 0x5c}, {0x9c, 0xc8, 0xe0}, {0xb8, 0xf0, 0xff}},
    {"amethyst", {0x2a, 0x14, 0x48}, {0x4a, 0x28, 0x5a}, {0xd8, 0x9c, 0xff}},
    {"arena_lantern", {0x24, 0x18, 0x10}, {0x3c, 0x26, 0x14}, {0xff, 0xb0, 0x40}},
    {"arena_emerald", {0x0c, 0x30, 0x28}, {0x1c, 0x48, 0x30}, {0x7c, 0xff, 0xc0}},
};
// The position in this list is the `game` number handed to draw_plate, so reordering it changes
// which wall shapes a game gets.
const char *GAMES[] = {"snl", "backgammon", "ludo"};

// A cavern: a glow behind the board, rock walls on both halves, a floor. The plate's
// halves meet at x = 1280 of 2560, where the slide separates them.
void draw_plate(QPainter &p, QSize size, const Arena &a, int game)
{
    const double w = size.width(), h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, a.sky.darker(160));
    sky.setColorAt(0.6, a.sky);
    sky.setColorAt(1, a.floor);
    p.fillRect(QRectF(0, 0, w, h), sky);
    // The centre at 0.45 of the height is the one draw_mask uses for its round masks. Move one and
    // the other no longer fits.
    QRadialGradient glow(QPointF(w / 2, h * 0.45), h * 0.6);
    QColor g = a.glow;
    g.setAlpha(110);
    glow.setColorAt(0, g);
    glow.setColorAt(1, Qt::transparent);
    p.fillRect(QRectF(0, 0, w, h), glow);
    p.setPen(Qt::NoPen);
    p.setBrush(a.sky.darker(220));
    for (int side = 0; side < 2; ++side) {
        QPainterPath wall;
        const double x0 = side ? w : 0, dir = side ? -1 : 1;
        wall.moveTo(x0, 0);
        for (int i = 0; i <= 8; ++i) {
            const double y = h * i / 8.0;
            // The wall's depth swings between 7 and 17 % of the width, 179 to 435 pixels on the
            // full plate. Adding game and side shifts the wave, so the plates differ between games
            // and the right wall is no mirror image of the left.
            const double depth = w * (0.12 + 0.05 * std::sin(i * 1.7 + game + side));
            wall.lineTo(x0 + dir * depth, y);
        }
        wall.lineTo(x0, h);
        wall.closeSubpath();
        p.drawPath(wall);
    }
    p.setBrush(a.floor.darker(140));
    // The ellipse is centred just below the picture, so only its upper part shows, rising to 0.86
    // of the height. Drawn last, it covers the feet of the walls.
    p.drawEllipse(QPointF(w / 2, h * 1.02), w * 0.42, h * 0.16);
}

// Mask a: the mist band low in the cave; b: the halo round the glow; c: where a flare lights.
void draw_mask(QPainter &p, QSize size, int which)
{
    const double w = size.width(), h = size.height();
    p.fillRect(QRectF(0, 0, w, h), Qt::black);
    if (which == 0) {
        // Above 0.55 of the height the gradient stays at its first colour, black, so the mist
        // begins there and is full at the bottom edge.
        QLinearGradient g(0, h * 0.55, 0, h);
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, Qt::white);
        p.fillRect(QRectF(0, 0, w, h), g);
    } else {
        // Masks 1 and 2 share a centre and differ in radius, half the height against 0.8 of it.
        QRadialGradient g(QPointF(w / 2, h * 0.45), which == 1 ? h * 0.5 : h * 0.8);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, Qt::black);
        p.fillRect(QRectF(0, 0, w, h), g);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output dir>\n", TOOL);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + u'/';
    const QString art = out + QStringLiteral("scenes/match/league/art/");
    bool ok = true;
    for (const Shape &sh : SHAPES) {
        for (int t = 0; t < 4; ++t) {
            const QSize sz = sh.sizes[t];
            const QString base = art + QString::fromLatin1(sh.name) + u'_' + QString::fromLatin1(TIERS[t]);
            // `&=` still runs the write when ok is already false, so one failure does not stop the
            // other pictures and shows up only in the exit code. The frame is laid out in real
            // pixels, so the callback leaves its scale unused.
            ok &= png_art::write(base + QStringLiteral(".png"), sz.width(), sz.height(),
                                 [&](QPainter &p, double) { draw_frame(p, sz, t, false); }, TOOL);
            ok &= png_art::write(base + QStringLiteral("_mask.png"), sz.width(), sz.height(),
                                 [&](QPainter &p, double) { draw_frame(p, sz, t, true); }, TOOL);
            if (t > 0) {
                // Gems are written at three times their listed side: 11 for home becomes a 33
                // pixel picture.
                const int side = sh.gem * 3;
                ok &= png_art::write(art + QStringLiteral("gem_%1_%2.png").arg(QString::fromLatin1(TIERS[t]), QString::fromLatin1(sh.name)),
                                     side, side, [&](QPainter &p, double s) { draw_gem(p, s, t); }, TOOL);
            }
        }
    }
    for (int t = 1; t < 4; ++t)
        ok &= png_art::write(out + QStringLiteral("assets/ui/b/icons/icon_medal_%1.png").arg(QString::fromLatin1(TIERS[t])), 96, 96,
                             [&](QPainter &p, double s) { draw_medal(p, s, t); }, TOOL);
    // The masks are a quarter of the plate's size in both directions. The equal proportions let
    // shapes placed by fractions of the height match on both.
    const QSize plate(2560, 1152), mask(640, 288);
    for (const Arena &a : ARENAS) {
        const QString dir = out + QStringLiteral("scenes/match/arena/plates/") + QString::fromLatin1(a.key) + u'/';
        // The full plate is drawn through a scale of 0.125 across and 0.156 down, so it fills 16:9
        // and comes out a little taller than the real one. It uses the walls of game 2, ludo.
        ok &= png_art::write(dir + QStringLiteral("thumb.png"), 320, 180,
                             [&](QPainter &p, double) { p.scale(320.0 / plate.width(), 180.0 / plate.height()); draw_plate(p, plate, a, 2); }, TOOL);
        for (int g = 0; g < 3; ++g) {
            const QString gd = dir + QString::fromLatin1(GAMES[g]) + u'/';
            ok &= png_art::write(gd + QStringLiteral("plate.png"), plate.width(), plate.height(),
                                 [&](QPainter &p, double) { draw_plate(p, plate, a, g); }, TOOL);
            const char *masks[] = {"mask_a", "mask_b", "mask_c"};
            for (int m = 0; m < 3; ++m)
                ok &= png_art::write(gd + QString::fromLatin1(masks[m]) + QStringLiteral(".png"), mask.width(), mask.height(),
                                     [&](QPainter &p, double) { draw_mask(p, mask, m); }, TOOL);
        }
    }
    return ok ? 0 : 1;
}
