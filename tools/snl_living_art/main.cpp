// Draws the snakes-and-ladders living board: the painted plate and, from the same numbers,
// its board.json (the 100 cells, the grid-to-plate homography, scale_y), so the cells the
// board reads lie on the cells it paints; the ladder wood, the six jewel snakes' heads and
// skins with pieces/pieces.json, and the strip shadow of the board kit. Then it checks that
// every cell of board.json is the homography's image of its grid square.
//   torva_snl_living_art <output dir> <font>    draw, then check
//   torva_snl_living_art check <output dir>     check only

#include "art/png_art.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRandomGenerator>

#include <array>
#include <cmath>
#include <cstdio>

namespace {

// Every path here is relative. save and save_json put the output root and a slash in front, and
// check builds its paths the same way, so the trailing slash has to stay.
const QString DIR = QStringLiteral("scenes/game/snakes_and_ladders/living/");
const QString SHADOW = QStringLiteral("scenes/game/snakes_and_ladders/kit/strip_shadow.png");
constexpr int PW = 2560, PH = 1440;
// The track's corners on the plate: grid (0, 0), (10, 0), (10, 10), (0, 10).
const std::array<QPointF, 4> CORNERS{QPointF(760, 118), QPointF(1800, 118), QPointF(2010, 1352), QPointF(550, 1352)};
// Index i ties a name to its row in MID. pieces_json, the picture names in main and the colours
// from mid_colour all use that index, so the two lists must keep the same order and the same six
// entries.
const QStringList JEWELS{"emerald", "amethyst", "garnet", "teal", "amber", "sapphire"};
const std::array<std::array<double, 3>, 6> MID{{{0.22, 0.68, 0.38},
                                                {0.58, 0.36, 0.80},
                                                {0.72, 0.16, 0.22},
                                                {0.16, 0.60, 0.62},
                                                {0.90, 0.60, 0.16},
                                                {0.22, 0.36, 0.86}}};
// The head picture (it looks right; the board mirrors it for the other side).
constexpr int HEAD_W = 256, HEAD_H = 256, SKIN_W = 256, SKIN_H = 96;
// Pixels in the head picture, published through pieces_json. NECK and EYE also steer the drawing
// in head, while MOUTH and LIP go to the JSON only: moving one of those two does not move the
// painted jaw or skull, whose coordinates are written out there.
const QPointF NECK(92, 206), MOUTH(222, 132), LIP(206, 142), EYE(162, 100);
constexpr double NECK_W = 64, EYE_R = 13;
// RUNG_W is odd so the rung is symmetric about its rail columns: 78 from the left edge, and 513 -
// 435 = 78 from the right.
constexpr int POLE_W = 512, POLE_H = 48, RUNG_W = 513, RUNG_H = 56;

using H3 = std::array<std::array<double, 3>, 3>;

// The projective map taking the unit grid corners (0,0), (10,0), (10,10), (0,10) to CORNERS.
H3 homography()
{
    // The same order as CORNERS, since the loop pairs the two arrays by index.
    const std::array<QPointF, 4> src{QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)};
    double a[8][9] = {};
    for (int i = 0; i < 4; ++i) {
        const double x = src[i].x(), y = src[i].y(), u = CORNERS[i].x(), v = CORNERS[i].y();
        // Multiplying u = (h0 x + h1 y + h2) / (h6 x + h7 y + 1) by its denominator gives one
        // equation linear in h, and v gives another. Four corners therefore make eight equations
        // for eight unknowns, with the right-hand side in column 8.
        const double r0[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
        const double r1[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
        std::copy(r0, r0 + 9, a[2 * i]);
        std::copy(r1, r1 + 9, a[2 * i + 1]);
    }
    // Gauss-Jordan elimination: each column is cleared above and below its pivot, which leaves a
    // diagonal system and needs no back substitution.
    for (int c = 0; c < 8; ++c) {
        // The row swap is required, not just better for precision: the first equation comes from
        // grid corner (0, 0), so its entry in column 0 is 0 and dividing by it would fail.
        int best = c;
        for (int r = c + 1; r < 8; ++r)
            if (std::abs(a[r][c]) > std::abs(a[best][c]))
                best = r;
        std::swap(a[c], a[best]);
        for (int r = 0; r < 8; ++r) {
            if (r == c)
                continue;
            // Taken before the inner loop, whose first step turns a[r][c] into zero.
            const double f = a[r][c] / a[c][c];
            for (int k = c; k < 9; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    double h[8];
    for (int i = 0; i < 8; ++i)
        h[i] = a[i][8] / a[i][i];
    // The ninth entry is fixed at 1, which sets the free scale of the map. It works because grid
    // (0, 0) lands on a finite point, so its denominator is not zero.
    return {{{h[0], h[1], h[2]}, {h[3], h[4], h[5]}, {h[6], h[7], 1.0}}};
}

// Grid to plate pixels, fractions of a cell included. The divisor w gives the perspective: with
// these corners it falls from 1 at y = 0 to about 0.712 at y = 10, so the same grid step covers
// more pixels lower down.
QPointF g2p(const H3 &H, double x, double y)
{
    const double w = H[2][0] * x + H[2][1] * y + H[2][2];
    return {(H[0][0] * x + H[0][1] * y + H[0][2]) / w, (H[1][0] * x + H[1][1] * y + H[1][2]) / w};
}

// Cell n's grid corner: cell 1 bottom left, rows running back and forth.
QPoint grid_of(int n)
{
    // Takes n from 1 to 100. Rows count up from the bottom while grid y counts down from the top,
    // hence 9 - row. Cell 10 is (9, 9), cell 11 has row 1 and column 0 turned into 9, giving (9,
    // 8), and cell 100 is (0, 0).
    const int row = (n - 1) / 10;
    int col = (n - 1) % 10;
    if (row % 2 == 1)
        col = 9 - col;
    return {col, 9 - row};
}

// Plate length of one horizontal grid unit centred on (gx, gy). It is about 105.52 at the middle
// of the top row and 143.11 at the middle of the bottom row.
double cell_width(const H3 &H, double gx, double gy)
{
    const QPointF a = g2p(H, gx - 0.5, gy), b = g2p(H, gx + 0.5, gy);
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

QJsonArray pair(QPointF p)
{
    return {std::round(p.x() * 100) / 100, std::round(p.y() * 100) / 100};
}

// Cells are appended in track order, so cell n sits at index n - 1, which check relies on. The
// start spots and the die are fixed plate pixels that do not come from H: they lie on the two
// patches of earth painted in plate, so moving either means changing both functions.
QJsonObject board_json(const H3 &H)
{
    QJsonArray cells;
    for (int n = 1; n <= 100; ++n) {
        const QPoint g = grid_of(n);
        // The square's centre goes through H itself. Averaging the four mapped corners would give
        // another point, because perspective does not keep midpoints. Cell 1, grid (0, 9), gets p
        // of about (636, 1267.1) and s = 143.11.
        const QPointF p = g2p(H, g.x() + 0.5, g.y() + 0.5);
        QJsonArray q{pair(g2p(H, g.x(), g.y())), pair(g2p(H, g.x() + 1, g.y())), pair(g2p(H, g.x() + 1, g.y() + 1)),
                     pair(g2p(H, g.x(), g.y() + 1))};
        cells.append(QJsonObject{{"p", pair(p)},
                                 {"s", std::round(cell_width(H, g.x() + 0.5, g.y() + 0.5) * 100) / 100},
                                 {"q", q},
                                 {"g", QJsonArray{g.x(), g.y()}}});
    }
    QJsonArray start;
    for (const QPointF &p : {QPointF(306, 1226), QPointF(497, 1226), QPointF(460, 1296), QPointF(345, 1296)})
        start.append(QJsonObject{{"p", pair(p)}, {"s", 118}});
    // Written unrounded, unlike the points, because check recomputes the cell centres from these
    // numbers.
    QJsonArray h;
    for (const auto &row : H)
        h.append(QJsonArray{row[0], row[1], row[2]});
    // Two samples, at the middle of the top and bottom rows, each a plate y and the cell width
    // there: about 162.59 with 105.52, and 1267.1 with 143.11. As the track's top and bottom edges
    // are level, cell width is linear in plate y, so these two pairs fix it at every height.
    const double y0 = g2p(H, 5, 0.5).y(), y1 = g2p(H, 5, 9.5).y();
    return {{"plate", QJsonArray{PW, PH}},
            {"view", QJsonArray{0, 0, PW, PH}},
            {"need", QJsonArray{230, 2470}},
            {"cells", cells},
            {"start", start},
            {"die", QJsonObject{{"p", QJsonArray{2317, 1180}}, {"s", 120}}},
            {"H", h},
            {"scale_y", QJsonArray{std::round(y0 * 100) / 100, std::round(cell_width(H, 5, 0.5) * 100) / 100,
                                   std::round(y1 * 100) / 100, std::round(cell_width(H, 5, 9.5) * 100) / 100}}};
}

// Mapping just the corners is exact, since a projective map keeps straight lines straight. They
// run top left, top right, bottom right, bottom left, the order the number transform in plate also
// uses for its source square.
QPolygonF quad_of(const H3 &H, double x0, double y0, double x1, double y1)
{
    return QPolygonF({g2p(H, x0, y0), g2p(H, x1, y0), g2p(H, x1, y1), g2p(H, x0, y1)});
}

// Leaves its pen and brush set on the painter, so a caller must choose its own before drawing on.
void pond(QPainter &p, QPointF c, double rx, double ry)
{
    QRadialGradient g(c, rx);
    g.setColorAt(0, QColor(0x2E, 0x6E, 0x86));
    g.setColorAt(0.8, QColor(0x1E, 0x4C, 0x62));
    g.setColorAt(1, QColor(0x3A, 0x4E, 0x2C));
    p.setPen(QPen(QColor(0x6A, 0x5A, 0x40), 10));
    p.setBrush(g);
    p.drawEllipse(c, rx, ry);
}

// Paints from back to front, so the order of the steps is the stacking order. It must get the same
// H as board_json, or the painted cells and the listed ones part.
QImage plate(const H3 &H, const QString &family)
{
    QImage img(PW, PH, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, PH);
    sky.setColorAt(0, QColor(0x2A, 0x4A, 0x34));
    sky.setColorAt(1, QColor(0x46, 0x62, 0x30));
    // Covers the whole picture first, because a new QImage of this kind starts with undefined
    // pixels.
    p.fillRect(img.rect(), sky);
    // Tufts of grass, always the same.
    QRandomGenerator rng(4141);
    // Each bounded call moves the generator on, so adding, dropping or reordering a draw changes
    // the tufts that follow.
    for (int i = 0; i < 2600; ++i) {
        const QPointF at(rng.bounded(PW), rng.bounded(PH));
        // Nearer grass is larger: k runs from 0.4 at the top to almost 1.4 at the bottom, so a
        // blade grows from 4 to about 14 pixels tall.
        const double k = 0.4 + at.y() / PH;
        p.setPen(QPen(QColor(0x5A + rng.bounded(40), 0x80 + rng.bounded(40), 0x3A, 120), 2 * k));
        p.drawLine(at, at + QPointF(rng.bounded(9) - 4, -10 * k));
    }
    pond(p, QPointF(2290, 690), 210, 150);
    pond(p, QPointF(500, 720), 120, 70);
    // The campfire's clearing and the dice's patch of earth.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6A, 0x55, 0x38));
    p.drawEllipse(QPointF(402, 1250), 230, 110);
    p.drawEllipse(QPointF(2317, 1230), 200, 100);
    // The wooden frame, then the cells, then their numbers.
    p.setPen(QPen(QColor(0x3A, 0x26, 0x16), 6));
    p.setBrush(QColor(0x7A, 0x4E, 0x2A));
    // Reaches a quarter of a cell beyond the track on each side, in the same perspective. The
    // cells then cover the middle and leave only the rim.
    p.drawPolygon(quad_of(H, -0.25, -0.25, 10.25, 10.25));
    const QColor light(0xF0, 0xDE, 0xB4), dark(0xD2, 0xA8, 0x6E);
    for (int n = 1; n <= 100; ++n) {
        const QPoint g = grid_of(n);
        p.setPen(QPen(QColor(0x5A, 0x3E, 0x22), 2.5));
        // The parity of the grid corner makes the chequer: cell 1 at (0, 9) is dark, cell 100 at
        // (0, 0) is light.
        p.setBrush((g.x() + g.y()) % 2 ? dark : light);
        p.drawPolygon(quad_of(H, g.x(), g.y(), g.x() + 1, g.y() + 1));
    }
    QFont f(family);
    f.setBold(true);
    f.setPixelSize(34);
    p.setFont(f);
    for (int n = 1; n <= 100; ++n) {
        const QPoint g = grid_of(n);
        QTransform t;
        // Numbers are laid out in a flat 100 by 100 square and projected onto the cell, so they
        // lean and grow with it; the 34 pixel font is about a third of a cell, not 34 plate
        // pixels. If no transform exists, the cell stays without a number.
        if (!QTransform::quadToQuad(QPolygonF({QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), QPointF(0, 100)}), quad_of(H, g.x(), g.y(), g.x() + 1, g.y() + 1), t))
            continue;
        // Restoring brings back plate pixels and the earlier pen after each number.
        p.save();
        p.setTransform(t);
        p.setPen(QColor(0x4A, 0x30, 0x18, 200));
        p.drawText(QRectF(8, 4, 84, 40), Qt::AlignLeft | Qt::AlignTop, QString::number(n));
        p.restore();
    }
    return img;
}

// Wood along x, its end caps (END pixels) darker and banded.
QImage pole()
{
    QImage img = png_art::canvas(POLE_W, POLE_H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, POLE_H);
    g.setColorAt(0, QColor(0x5A, 0x38, 0x1C));
    g.setColorAt(0.3, QColor(0xC8, 0x90, 0x54));
    g.setColorAt(0.7, QColor(0x9A, 0x64, 0x32));
    g.setColorAt(1, QColor(0x4A, 0x2C, 0x14));
    p.fillRect(QRectF(0, 4, POLE_W, POLE_H - 8), g);
    p.setPen(QPen(QColor(0x6A, 0x40, 0x1E, 150), 2));
    // The grain stops 44 pixels short of both ends, the width of the caps filled below. Even lines
    // run level and odd ones drop by 4 pixels.
    for (int i = 0; i < 6; ++i)
        p.drawLine(QPointF(44, 10 + i * 6), QPointF(POLE_W - 44, 12 + i * 6 + (i % 2 ? 2 : -2)));
    p.fillRect(QRectF(0, 4, 44, POLE_H - 8), QColor(0x3A, 0x22, 0x10, 170));
    p.fillRect(QRectF(POLE_W - 44, 4, 44, POLE_H - 8), QColor(0x3A, 0x22, 0x10, 170));
    return img;
}

// A rung whose columns 78 and 435 sit on the rails, lashed there with rope.
QImage rung()
{
    QImage img = png_art::canvas(RUNG_W, RUNG_H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, RUNG_H);
    g.setColorAt(0, QColor(0xD8, 0xA4, 0x64));
    g.setColorAt(1, QColor(0x7A, 0x4C, 0x24));
    p.setPen(QPen(QColor(0x3A, 0x22, 0x10), 3));
    p.setBrush(g);
    // Spans x from 56 to 457, so the wood sticks out 22 pixels past each rail column. The rope
    // strokes run from y = 6 to 50, beyond the wood's 12 to 44, and so appear to wrap around it.
    p.drawRoundedRect(QRectF(56, 12, 401, RUNG_H - 24), 14, 14);
    p.setPen(QPen(QColor(0xE8, 0xD8, 0xA8), 5));
    for (double x : {78.0, 435.0})
        for (int k = -1; k <= 1; ++k)
            p.drawLine(QPointF(x + k * 7 - 4, 6), QPointF(x + k * 7 + 4, RUNG_H - 6));
    return img;
}

// White throughout, with the shadow's shape held in alpha alone: clear at both long edges and full
// at the middle. Nothing varies along x, so stretching it that way distorts nothing.
QImage strip_shadow()
{
    QImage img = png_art::canvas(16, 64);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(255, 255, 255, 0));
    g.setColorAt(0.5, QColor(255, 255, 255, 255));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), g);
    return img;
}

// Scales a jewel's base colour, k below 1 for shade and above 1 for highlights. The cap at 1 is
// needed because bright factors overshoot: emerald's green at 1.6 is 0.68 * 1.6 = 1.088. Only the
// top is capped, so k must not be negative.
QColor mid_colour(int i, double k = 1.0)
{
    return QColor::fromRgbF(float(std::min(1.0, MID[i][0] * k)), float(std::min(1.0, MID[i][1] * k)),
                            float(std::min(1.0, MID[i][2] * k)));
}

// The body's skin: scales across a tile that repeats along u, darker toward both edges.
QImage skin(int i)
{
    QImage img = png_art::canvas(SKIN_W, SKIN_H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, SKIN_H);
    g.setColorAt(0, mid_colour(i, 0.45));
    g.setColorAt(0.35, mid_colour(i, 1.15));
    g.setColorAt(0.65, mid_colour(i, 1.0));
    g.setColorAt(1, mid_colour(i, 0.4));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(mid_colour(i, 0.55), 2.5));
    p.setBrush(Qt::NoBrush);
    // Eight scales of 32 pixels fill the 256 pixel tile exactly. Odd rows shift by half a scale,
    // so column -1 starts at x = -16 and supplies the half at the left edge that column 7, from
    // 240 to 272, loses at the right. Without the extra columns the joint between tiles would
    // show.
    for (int row = 0; row < 4; ++row)
        for (int col = -1; col <= 8; ++col) {
            const double x = col * 32 + (row % 2 ? 16 : 0), y = 12 + row * 24;
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
            // 200 through 340 degrees is the lower curve of the scale.
            p.drawArc(QRectF(x, y - 10, 32, 22), 200 * 16, 140 * 16);
        }
    // Bright diamonds down the back, two per tile so the tile repeats seamlessly.
    p.setPen(Qt::NoPen);
    p.setBrush(mid_colour(i, 1.5));
    for (double x : {64.0, 192.0})
        p.drawPolygon(QPolygonF({QPointF(x - 18, 30), QPointF(x, 22), QPointF(x + 18, 30), QPointF(x, 38)}));
    return img;
}

// Draws both pictures of jewel i. Opening the mouth lifts the snout and nostril and adds the jaw,
// while neck and eye stay put, so the single set of neck and eye points in pieces.json fits both.
QImage head(int i, bool open)
{
    QImage img = png_art::canvas(HEAD_W, HEAD_H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = mid_colour(i), shade = mid_colour(i, 0.5), belly = mid_colour(i, 1.4);
    // The neck, as wide as the body's joint, rising into the skull.
    QPainterPath neck;
    neck.moveTo(NECK + QPointF(-NECK_W / 2, 0));
    neck.cubicTo(QPointF(60, 150), QPointF(80, 110), QPointF(120, 96));
    neck.lineTo(QPointF(150, 150));
    neck.cubicTo(QPointF(130, 170), QPointF(124, 190), NECK + QPointF(NECK_W / 2, 0));
    neck.closeSubpath();
    p.setPen(QPen(shade, 4));
    p.setBrush(body);
    p.drawPath(neck);
    // The jaw, mouth and fangs come before the skull so that it covers their upper parts. The
    // fangs start at y 112 to 116, behind the skull's lower edge, and only their tips at 132 and
    // 134 hang free.
    if (open) {
        QPainterPath jaw;
        jaw.moveTo(QPointF(120, 140));
        jaw.quadTo(QPointF(190, 190), QPointF(236, 168));
        jaw.quadTo(QPointF(200, 150), QPointF(150, 132));
        jaw.closeSubpath();
        p.setBrush(body);
        p.drawPath(jaw);
        p.setBrush(QColor(0x8A, 0x10, 0x22));
        p.drawPolygon(QPolygonF({QPointF(140, 128), QPointF(238, 110), QPointF(232, 160), QPointF(150, 140)}));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(214, 112), QPointF(222, 112), QPointF(218, 132)}));
        p.drawPolygon(QPolygonF({QPointF(196, 116), QPointF(204, 115), QPointF(200, 134)}));
        // Brings back the outline pen that the fangs switched off; the skull would otherwise lose
        // its edge in the open picture.
        p.setPen(QPen(shade, 4));
    }
    // The skull.
    QPainterPath skull;
    skull.moveTo(QPointF(100, 110));
    skull.cubicTo(QPointF(110, 56), QPointF(190, 50), QPointF(236, open ? 104 : 124));
    skull.cubicTo(QPointF(240, open ? 112 : 140), QPointF(200, open ? 126 : 154), QPointF(150, open ? 130 : 156));
    skull.cubicTo(QPointF(118, 156), QPointF(96, 138), QPointF(100, 110));
    p.setBrush(body);
    p.drawPath(skull);
    p.setPen(Qt::NoPen);
    p.setBrush(belly);
    p.drawEllipse(QPointF(170, open ? 118 : 142), 46, 8);
    p.setBrush(mid_colour(i, 1.6));
    p.drawEllipse(QPointF(150, 74), 22, 9);
    // The eye.
    p.setBrush(QColor(0xF8, 0xE8, 0x60));
    p.drawEllipse(EYE, EYE_R, EYE_R);
    p.setBrush(QColor(0x10, 0x10, 0x10));
    p.drawEllipse(EYE + QPointF(2, 0), 4, EYE_R - 2);
    p.setBrush(Qt::white);
    p.drawEllipse(EYE + QPointF(-4, -5), 3, 3);
    // The nostril.
    p.setBrush(shade);
    p.drawEllipse(QPointF(224, open ? 102 : 124), 4, 3);
    return img;
}

QJsonObject pieces_json()
{
    QJsonObject mid;
    for (int i = 0; i < 6; ++i)
        mid.insert(JEWELS[i], QJsonArray{MID[i][0], MID[i][1], MID[i][2]});
    return {{"mid", mid},
            {"head",
             QJsonObject{{"neck_w", NECK_W}, {"neck", pair(NECK)}, {"mouth", pair(MOUTH)}, {"lip", pair(LIP)},
                         {"eye", pair(EYE)}, {"eye_r", EYE_R}}},
            {"skin", QJsonObject{{"w", SKIN_W}, {"h", SKIN_H}}}};
}

// Creates the folders on the way, reports a failure on stderr and returns false, leaving it to the
// caller whether to go on.
bool save(const QString &root, const QString &path, const QImage &img)
{
    const QString to = root + u'/' + path;
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (img.save(to, "PNG"))
        return true;
    std::fprintf(stderr, "torva_snl_living_art: cannot write %s\n", qPrintable(path));
    return false;
}

bool save_json(const QString &root, const QString &path, const QJsonObject &o)
{
    const QString to = root + u'/' + path;
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile f(to);
    // write returns -1 on error, hence the test for more than 0. The file closes as f leaves
    // scope, so board.json is complete on disk before check reads it back.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QJsonDocument(o).toJson(QJsonDocument::Compact)) > 0)
        return true;
    std::fprintf(stderr, "torva_snl_living_art: cannot write %s\n", qPrintable(path));
    return false;
}

// Returns false so that check can report and leave in one statement.
bool fail(const char *what)
{
    std::fprintf(stderr, "torva_snl_living_art: %s\n", what);
    return false;
}

// Every cell of board.json is its grid square seen through H, numbered as the track runs.
bool check(const QString &root)
{
    QFile f(root + u'/' + DIR + QStringLiteral("board.json"));
    if (!f.open(QIODevice::ReadOnly))
        return fail("board.json is missing");
    // Unreadable JSON ends up as an empty object, whose arrays are empty too, so the size test
    // below catches it.
    const QJsonObject b = QJsonDocument::fromJson(f.readAll()).object();
    const QJsonArray rows = b.value("H").toArray(), cells = b.value("cells").toArray();
    if (rows.size() != 3 || cells.size() != 100)
        return fail("board.json needs H and 100 cells");
    // Read from the file rather than recomputed, so the cells are tested against the very matrix
    // that is stored beside them.
    H3 H{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            H[r][c] = rows[r].toArray().at(c).toDouble();
    for (int n = 1; n <= 100; ++n) {
        const QJsonObject c = cells[n - 1].toObject();
        const QJsonArray g = c.value("g").toArray(), p = c.value("p").toArray();
        // Entry 10, for example, is cell 11 and must carry g = [9, 8].
        if (QPoint(g.at(0).toInt(), g.at(1).toInt()) != grid_of(n))
            return fail("a cell's grid corner is not where its number runs");
        const QPointF want = g2p(H, g.at(0).toDouble() + 0.5, g.at(1).toDouble() + 0.5);
        if (std::hypot(want.x() - p.at(0).toDouble(), want.y() - p.at(1).toDouble()) > 0.5)
            return fail("a cell's centre is not the homography's image of its square");
    }
    const QImage plate_img(root + u'/' + DIR + QStringLiteral("plate.png"));
    // An image that fails to load has size 0 by 0, so one comparison covers a missing file as well
    // as a wrong size.
    if (plate_img.size() != QSize(PW, PH))
        return fail("plate.png is missing or of the wrong size");
    for (const QString &j : JEWELS)
        for (const QString &kind : QStringList{"head_", "open_", "skin_"})
            if (QImage(root + u'/' + DIR + QStringLiteral("pieces/") + kind + j + QStringLiteral(".png")).isNull())
                return fail("a jewel's picture is missing");
    return true;
}

} // namespace

// Exit code 0 means success, 1 a failed write or check, and 2 wrong usage.
int main(int argc, char **argv)
{
    // Has to exist before fonts are loaded or text is painted, which Qt supports only with a
    // running GUI application object.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Both forms have three arguments, so the word check is tested before the first argument is
    // taken as an output folder.
    if (args.size() == 3 && args[1] == u"check")
        return check(args[2]) ? 0 : 1;
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: torva_snl_living_art <output dir> <font> | check <output dir>\n");
        return 2;
    }
    const QString root = args[1];
    const int font = QFontDatabase::addApplicationFont(args[2]);
    // If the font does not load, the list is empty and value(0) below gives an empty family name
    // instead of reading past its end.
    const QStringList families = font >= 0 ? QFontDatabase::applicationFontFamilies(font) : QStringList();
    const H3 H = homography();
    bool ok = save_json(root, DIR + QStringLiteral("board.json"), board_json(H));
    // &= does not short-circuit, so after a failed write the remaining files are still drawn and
    // each failure is reported.
    ok &= save(root, DIR + QStringLiteral("plate.png"), plate(H, families.value(0)));
    ok &= save_json(root, DIR + QStringLiteral("pieces/pieces.json"), pieces_json());
    ok &= save(root, DIR + QStringLiteral("pieces/pole.png"), pole());
    ok &= save(root, DIR + QStringLiteral("pieces/rung.png"), rung());
    ok &= save(root, SHADOW, strip_shadow());
    for (int i = 0; i < 6; ++i) {
        ok &= save(root, DIR + QStringLiteral("pieces/head_") + JEWELS[i] + QStringLiteral(".png"), head(i, false));
        ok &= save(root, DIR + QStringLiteral("pieces/open_") + JEWELS[i] + QStringLiteral(".png"), head(i, true));
        ok &= save(root, DIR + QStringLiteral("pieces/skin_") + JEWELS[i] + QStringLiteral(".png"), skin(i));
    }
    // The check runs only when every write succeeded, so it does not judge leftovers of an earlier
    // run.
    return ok && check(root) ? 0 : 1;
}
