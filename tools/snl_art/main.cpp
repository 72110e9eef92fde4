// Draws the snakes' and ladders' pictures of the classic snakes-and-ladders board:
// the snake skins (tiling along x), their heads (facing +x, neck point at (192, 120),
// neck half-width 64 px, snout tip at x 304), the soft shadows, and the ladder's rail
// (tiling along x), rung, cap and shadow; the beads, plain and per bead skin; the flat
// die's trays and faces; the numbered board, each number inked into the box the number
// chips cover. Seeded: the same run draws the same pixels.
//   snl_art <output dir> <numeral font file>
#include "art/png_art.h"
#include "game/snakes_and_ladders/snl_number_rects.h"

#include <QGuiApplication>
#include <QConicalGradient>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

namespace {

using png_art::canvas;

constexpr int SKIN_W = 256;   // one repeat along the body
constexpr int SKIN_H = 136;   // strip height; the tube itself is 130 px across
constexpr int TUBE_TOP = 3;
constexpr int TUBE_D = 130;
constexpr int HEAD_W = 320, HEAD_H = 240;
constexpr QPointF NECK{192, 120};
constexpr double NECK_R = 64;
constexpr double SNOUT_X = 304;

struct Look
{
    QColor skin, pattern, belly;
    int kind; // 0 diamonds, 1 bands, 2 spots, 3 zigzag, 4 chevrons
};

const Look LOOKS[] = {
    {QColor(0x4f, 0x9a, 0x3a), QColor(0xe0, 0xc8, 0x4e), QColor(0xd9, 0xe2, 0x8a), 0},
    {QColor(0xb8, 0x3a, 0x2e), QColor(0xf4, 0xa0, 0x3c), QColor(0xf6, 0xd0, 0x96), 1},
    {QColor(0x34, 0x5c, 0xb4), QColor(0x9c, 0xd6, 0xf4), QColor(0xc6, 0xe6, 0xf8), 2},
    {QColor(0x74, 0x38, 0x9a), QColor(0xe8, 0x98, 0xe0), QColor(0xe6, 0xc4, 0xf0), 3},
    {QColor(0xc8, 0x8a, 0x1e), QColor(0x5a, 0x32, 0x16), QColor(0xf2, 0xd8, 0x8a), 4},
};

// Every shape drawn at x, and again one repeat to either side, so the strip tiles.
template <class F>
void tiled(F draw)
{
    for (int k = -1; k <= 1; ++k)
        draw(double(k * SKIN_W));
}

// The tube's round shading across its width: dark at the flanks, lit along the spine.
void shade_tube(QPainter &p, QRectF tube, const QColor &base)
{
    QLinearGradient g(tube.topLeft(), tube.bottomLeft());
    g.setColorAt(0.0, base.darker(210));
    g.setColorAt(0.18, base.darker(125));
    g.setColorAt(0.42, base.lighter(112));
    g.setColorAt(0.58, base.lighter(108));
    g.setColorAt(0.82, base.darker(125));
    g.setColorAt(1.0, base.darker(210));
    p.fillRect(tube, g);
}

QImage skin(const Look &look, quint32 seed)
{
    QImage img = canvas(SKIN_W, SKIN_H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tube(0, TUBE_TOP, SKIN_W, TUBE_D);
    const double mid = TUBE_TOP + TUBE_D / 2.0;
    shade_tube(p, tube, look.skin);
    p.setPen(Qt::NoPen);

    // The dorsal pattern, two repeats per tile.
    QColor pat = look.pattern;
    for (int i = 0; i < 2; ++i) {
        const double cx = 64 + 128 * i;
        tiled([&](double dx) {
            QPainterPath path;
            switch (look.kind) {
            case 0: // diamonds along the spine, side spots between them
                path.moveTo(dx + cx - 46, mid);
                path.lineTo(dx + cx, mid - 34);
                path.lineTo(dx + cx + 46, mid);
                path.lineTo(dx + cx, mid + 34);
                path.closeSubpath();
                path.addEllipse(QPointF(dx + cx + 64, mid - 46), 9, 7);
                path.addEllipse(QPointF(dx + cx + 64, mid + 46), 9, 7);
                break;
            case 1: // bands round the body
                path.addRoundedRect(QRectF(dx + cx - 18, TUBE_TOP, 36, TUBE_D), 12, 12);
                break;
            case 2: // paired spots
                path.addEllipse(QPointF(dx + cx, mid - 24), 17, 14);
                path.addEllipse(QPointF(dx + cx + 64, mid + 24), 17, 14);
                path.addEllipse(QPointF(dx + cx + 32, mid), 8, 8);
                break;
            case 3: // a zigzag down the back
                path.moveTo(dx + cx - 64, mid - 6);
                path.lineTo(dx + cx - 32, mid - 30);
                path.lineTo(dx + cx, mid - 6);
                path.lineTo(dx + cx + 32, mid - 30);
                path.lineTo(dx + cx + 64, mid - 6);
                path.lineTo(dx + cx + 64, mid + 6);
                path.lineTo(dx + cx + 32, mid + 30);
                path.lineTo(dx + cx, mid + 6);
                path.lineTo(dx + cx - 32, mid + 30);
                path.lineTo(dx + cx - 64, mid + 6);
                path.closeSubpath();
                break;
            default: // chevrons pointing to the head (toward -x)
                path.moveTo(dx + cx - 30, mid);
                path.lineTo(dx + cx + 20, TUBE_TOP + 10);
                path.lineTo(dx + cx + 40, TUBE_TOP + 10);
                path.lineTo(dx + cx - 6, mid);
                path.lineTo(dx + cx + 40, TUBE_TOP + TUBE_D - 10);
                path.lineTo(dx + cx + 20, TUBE_TOP + TUBE_D - 10);
                path.closeSubpath();
                break;
            }
            QLinearGradient g(QPointF(0, TUBE_TOP), QPointF(0, TUBE_TOP + TUBE_D));
            g.setColorAt(0.0, pat.darker(170));
            g.setColorAt(0.5, pat.lighter(110));
            g.setColorAt(1.0, pat.darker(170));
            p.setBrush(g);
            p.drawPath(path);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(look.skin.darker(190), 2.5));
            p.drawPath(path);
            p.setPen(Qt::NoPen);
        });
    }

    // Scales: rows of small arcs, the brightness jitter repeating with the tile.
    QRandomGenerator rng(seed);
    const int cols = SKIN_W / 16, rows = TUBE_D / 12 + 1;
    QList<int> jitter;
    for (int i = 0; i < cols * rows; ++i)
        jitter << int(rng.bounded(50));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const double y = TUBE_TOP + 4 + r * 12;
            const double x0 = c * 16 + (r % 2 ? 8 : 0);
            tiled([&](double dx) {
                p.setPen(QPen(QColor(0, 0, 0, 40 + jitter[r * cols + c] / 2), 1.4));
                p.drawArc(QRectF(dx + x0 - 8, y - 6, 16, 12), 200 * 16, 140 * 16);
                p.setPen(QPen(QColor(255, 255, 255, 24 + jitter[r * cols + c] / 3), 1.0));
                p.drawArc(QRectF(dx + x0 - 6, y - 8, 12, 10), 40 * 16, 100 * 16);
            });
        }

    // A thin highlight along the spine, and soft, dark flanks.
    QLinearGradient hl(QPointF(0, mid - 14), QPointF(0, mid + 14));
    hl.setColorAt(0.0, QColor(255, 255, 255, 0));
    hl.setColorAt(0.35, QColor(255, 255, 255, 46));
    hl.setColorAt(0.5, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, mid - 14, SKIN_W, 28), hl);

    // Outside the tube: nothing.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRectF(0, 0, SKIN_W, TUBE_TOP), Qt::transparent);
    p.fillRect(QRectF(0, TUBE_TOP + TUBE_D, SKIN_W, SKIN_H - TUBE_TOP - TUBE_D), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A dark rim line along both edges.
    p.setPen(QPen(look.skin.darker(260), 2.0));
    p.drawLine(QPointF(0, TUBE_TOP + 1), QPointF(SKIN_W, TUBE_TOP + 1));
    p.drawLine(QPointF(0, TUBE_TOP + TUBE_D - 1), QPointF(SKIN_W, TUBE_TOP + TUBE_D - 1));
    return img;
}

// The head seen from above, facing +x: the neck at NECK with half-width NECK_R, widening
// over the jaws and rounding to the snout tip at SNOUT_X.
QPainterPath head_outline()
{
    const double top = NECK.y() - NECK_R, bottom = NECK.y() + NECK_R;
    QPainterPath path;
    path.moveTo(120, top + 2);
    path.cubicTo(170, top - 2, 200, 36, 240, 38);
    path.cubicTo(282, 40, SNOUT_X, 86, SNOUT_X, NECK.y());
    path.cubicTo(SNOUT_X, 154, 282, 200, 240, 202);
    path.cubicTo(200, 204, 170, bottom + 2, 120, bottom - 2);
    path.closeSubpath();
    return path;
}

QImage head(const Look &look)
{
    QImage img = canvas(HEAD_W, HEAD_H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = head_outline();

    // Round shading across the head, lighter toward the crown.
    QRadialGradient g(QPointF(228, NECK.y() - 10), 110);
    g.setColorAt(0.0, look.skin.lighter(125));
    g.setColorAt(0.6, look.skin);
    g.setColorAt(1.0, look.skin.darker(190));
    p.setPen(QPen(look.skin.darker(260), 3.0));
    p.setBrush(g);
    p.drawPath(outline);

    p.save();
    p.setClipPath(outline);
    p.setPen(Qt::NoPen);
    // A crown mark in the pattern colour, pointing to the snout.
    QPainterPath crown;
    crown.moveTo(150, NECK.y() - 30);
    crown.cubicTo(200, NECK.y() - 34, 250, NECK.y() - 14, 270, NECK.y());
    crown.cubicTo(250, NECK.y() + 14, 200, NECK.y() + 34, 150, NECK.y() + 30);
    crown.closeSubpath();
    QColor pat = look.pattern;
    pat.setAlpha(220);
    p.setBrush(pat);
    p.drawPath(crown);
    // Large scales on the crown.
    p.setPen(QPen(QColor(0, 0, 0, 60), 1.6));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i)
        p.drawArc(QRectF(176 + i * 22, NECK.y() - 22, 24, 44), 100 * 16, 160 * 16);
    // Soft flanks.
    QLinearGradient flank(QPointF(0, 36), QPointF(0, 204));
    flank.setColorAt(0.0, QColor(0, 0, 0, 90));
    flank.setColorAt(0.25, QColor(0, 0, 0, 0));
    flank.setColorAt(0.75, QColor(0, 0, 0, 0));
    flank.setColorAt(1.0, QColor(0, 0, 0, 90));
    p.fillRect(QRectF(0, 0, HEAD_W, HEAD_H), flank);
    p.restore();

    // Eyes on both sides, slit pupils along the head.
    for (double side : {-1.0, 1.0}) {
        const QPointF eye(258, NECK.y() + side * 50);
        p.setPen(QPen(look.skin.darker(280), 3));
        QRadialGradient iris(eye - QPointF(3, 3), 16);
        iris.setColorAt(0.0, QColor(0xff, 0xf4, 0x9a));
        iris.setColorAt(1.0, QColor(0xe0, 0xb0, 0x1c));
        p.setBrush(iris);
        p.drawEllipse(eye, 15, 13);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x14, 0x10, 0x08));
        p.drawEllipse(eye, 9, 3.2);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(eye + QPointF(-5, -5), 3, 3);
    }
    // Nostrils near the snout.
    p.setBrush(QColor(0x20, 0x14, 0x0c, 220));
    for (double side : {-1.0, 1.0})
        p.drawEllipse(QPointF(292, NECK.y() + side * 13), 3.5, 2.4);
    // The back of the head lies over the body: it fades in, so no edge crosses the neck.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient fade(QPointF(118, 0), QPointF(172, 0));
    fade.setColorAt(0.0, QColor(0, 0, 0, 0));
    fade.setColorAt(1.0, QColor(0, 0, 0, 255));
    p.fillRect(img.rect(), fade);
    return img;
}

// A white cross-section, opaque in the middle and fading to both long edges; the piece
// colours it.
QImage soft_band(int w, int h, double core)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    QLinearGradient g(QPointF(0, 0), QPointF(0, h));
    g.setColorAt(0.0, QColor(255, 255, 255, 0));
    g.setColorAt(0.5 - core / 2, QColor(255, 255, 255, 255));
    g.setColorAt(0.5 + core / 2, QColor(255, 255, 255, 255));
    g.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), g);
    return img;
}

QImage soft_blob(int size) { return png_art::white_disc(size, size / 2.0, {{0.0, 255}, {0.45, 220}, {1.0, 0}}); }

const QColor WOOD(0xb0, 0x6c, 0x34);

// One repeat of the rail: a wooden pole across its width, grain along it.
QImage rail()
{
    QImage img = canvas(128, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    shade_tube(p, QRectF(0, 2, 128, 60), WOOD);
    QRandomGenerator rng(21);
    for (int i = 0; i < 7; ++i) {
        const double y = 10 + i * 7.5 + rng.bounded(3);
        QPainterPath grain;
        grain.moveTo(-2, y);
        // Waves whose period divides the tile, so it repeats seamlessly.
        grain.cubicTo(32, y - 2.5, 32, y + 2.5, 64, y);
        grain.cubicTo(96, y - 2.5, 96, y + 2.5, 130, y);
        p.setPen(QPen(QColor(0x4a, 0x26, 0x0e, 70 + int(rng.bounded(50))), 1.2));
        p.drawPath(grain);
    }
    // A knot in each repeat.
    p.setPen(QPen(QColor(0x4a, 0x26, 0x0e, 110), 1.4));
    p.setBrush(QColor(0x6a, 0x3a, 0x16, 90));
    p.drawEllipse(QPointF(84, 24), 7, 3.5);
    p.setPen(QPen(QColor(0x3a, 0x1c, 0x08, 200), 2));
    p.drawLine(QPointF(0, 3), QPointF(128, 3));
    p.drawLine(QPointF(0, 61), QPointF(128, 61));
    return img;
}

// A rung: a dowel across the whole picture (472 px span the rails and a little more),
// darker where it sits in the rails.
QImage rung()
{
    QImage img = canvas(472, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF dowel(6, 14, 460, 36);
    QLinearGradient g(dowel.topLeft(), dowel.bottomLeft());
    const QColor wood = WOOD.lighter(118);
    g.setColorAt(0.0, wood.darker(170));
    g.setColorAt(0.35, wood.lighter(115));
    g.setColorAt(0.6, wood);
    g.setColorAt(1.0, wood.darker(200));
    p.setPen(QPen(QColor(0x3a, 0x1c, 0x08, 220), 2.5));
    p.setBrush(g);
    p.drawRoundedRect(dowel, 16, 16);
    p.setPen(QPen(QColor(0x4a, 0x26, 0x0e, 80), 1.2));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(30, 24 + i * 8), QPointF(442, 26 + i * 8));
    return img;
}

// An end cap: a round wooden knob, 94 % of the picture's width.
QImage cap()
{
    QImage img = canvas(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(32, 32);
    QRadialGradient g(c - QPointF(8, 8), 34);
    g.setColorAt(0.0, WOOD.lighter(150));
    g.setColorAt(0.6, WOOD.darker(110));
    g.setColorAt(1.0, WOOD.darker(220));
    p.setPen(QPen(QColor(0x3a, 0x1c, 0x08), 2.0));
    p.setBrush(g);
    p.drawEllipse(c, 29.1, 29.1);
    p.setPen(QPen(QColor(0x4a, 0x26, 0x0e, 120), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 14, 14);
    p.drawEllipse(c, 6, 6);
    return img;
}

// A bead standing on its base (the token's foot point is at (0.499, 0.686) of the picture):
// a glossy ball in the seat's colour; the skins change its finish.
enum class Finish { Plain, Gem, Pearl };

QImage bead(QColor c, Finish finish)
{
    QImage img = canvas(128, 128);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(64, 48);
    const double r = 40;
    if (finish == Finish::Pearl)
        c = QColor::fromHsvF(c.hsvHueF(), c.hsvSaturationF() * 0.35, 0.97);
    QRadialGradient body(centre - QPointF(14, 16), r * 1.5);
    body.setColorAt(0.0, c.lighter(150));
    body.setColorAt(0.5, c);
    body.setColorAt(1.0, c.darker(230));
    p.setPen(QPen(c.darker(300), 3));
    p.setBrush(body);
    if (finish == Finish::Gem) {
        // Eight facets round a flat table.
        QPainterPath gem;
        for (int i = 0; i < 8; ++i) {
            const double a = M_PI / 8 + i * M_PI / 4;
            const QPointF pt = centre + QPointF(std::cos(a), std::sin(a)) * r;
            i == 0 ? gem.moveTo(pt) : gem.lineTo(pt);
        }
        gem.closeSubpath();
        p.drawPath(gem);
        p.setPen(QPen(QColor(255, 255, 255, 120), 1.5));
        for (int i = 0; i < 8; ++i) {
            const double a = M_PI / 8 + i * M_PI / 4;
            p.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * r, centre + QPointF(std::cos(a), std::sin(a)) * (r * 0.5));
        }
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(centre, r * 0.5, r * 0.5);
    } else {
        p.drawEllipse(centre, r, r);
    }
    p.setPen(Qt::NoPen);
    // Highlight and rim light.
    QRadialGradient shine(centre - QPointF(14, 18), r * 0.55);
    shine.setColorAt(0.0, QColor(255, 255, 255, finish == Finish::Pearl ? 230 : 200));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawEllipse(centre - QPointF(14, 18), r * 0.55, r * 0.45);
    if (finish == Finish::Pearl) {
        QConicalGradient sheen(centre, 30);
        sheen.setColorAt(0.0, QColor(255, 200, 230, 50));
        sheen.setColorAt(0.33, QColor(200, 255, 240, 50));
        sheen.setColorAt(0.66, QColor(210, 210, 255, 50));
        sheen.setColorAt(1.0, QColor(255, 200, 230, 50));
        p.setBrush(sheen);
        p.drawEllipse(centre, r - 2, r - 2);
    }
    // The foot it stands on.
    QLinearGradient foot(QPointF(0, 80), QPointF(0, 88));
    foot.setColorAt(0.0, c.darker(200));
    foot.setColorAt(1.0, c.darker(260));
    p.setBrush(foot);
    p.drawEllipse(QPointF(64, 84), 22, 5.5);
    return img;
}

// The flat die's tray: a rounded, inset square in the seat's colour (grey for none).
QImage tray(QColor c)
{
    QImage img = canvas(128, 128);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(4, 4, 120, 120);
    QLinearGradient rim(outer.topLeft(), outer.bottomLeft());
    rim.setColorAt(0.0, c.lighter(135));
    rim.setColorAt(1.0, c.darker(170));
    p.setPen(QPen(c.darker(260), 3));
    p.setBrush(rim);
    p.drawRoundedRect(outer, 28, 28);
    const QRectF inner = outer.adjusted(12, 12, -12, -12);
    QLinearGradient well(inner.topLeft(), inner.bottomLeft());
    well.setColorAt(0.0, c.darker(190));
    well.setColorAt(1.0, c.darker(120));
    p.setPen(Qt::NoPen);
    p.setBrush(well);
    p.drawRoundedRect(inner, 20, 20);
    return img;
}

// A die face, white with dark pips, seen from above.
QImage face(int n)
{
    QImage img = canvas(96, 96);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(4, 4, 88, 88);
    QLinearGradient g(body.topLeft(), body.bottomRight());
    g.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    g.setColorAt(1.0, QColor(0xd8, 0xd4, 0xcc));
    p.setPen(QPen(QColor(0x6a, 0x64, 0x5a), 2.5));
    p.setBrush(g);
    p.drawRoundedRect(body, 18, 18);
    static const QList<QList<QPointF>> pips = {
        {{0, 0}},
        {{-1, -1}, {1, 1}},
        {{-1, -1}, {0, 0}, {1, 1}},
        {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
        {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
        {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}},
    };
    p.setPen(Qt::NoPen);
    for (const QPointF &d : pips.at(std::clamp(n, 1, 6) - 1)) {
        const QPointF c = QPointF(48, 48) + d * 24;
        QRadialGradient pip(c - QPointF(2, 2), 9);
        pip.setColorAt(0.0, QColor(0x50, 0x48, 0x40));
        pip.setColorAt(1.0, QColor(0x14, 0x10, 0x0c));
        p.setBrush(n == 1 ? QBrush(QColor(0xc0, 0x20, 0x24)) : QBrush(pip));
        p.drawEllipse(c, n == 1 ? 11 : 8, n == 1 ? 11 : 8);
    }
    return img;
}

// The numbered board: cells in two tones with thin lines, row 0 (cells 1 to 10) at the
// bottom running left to right, each row turning back. Each numeral is fitted to its box
// of the shared table (as tall as it, or as wide where the numeral is wider), so a chip
// laid on the box hides exactly it.
QImage board(const QFont &font)
{
    constexpr int SIDE = 1024;
    QImage img = canvas(SIDE, SIDE);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double cell = SIDE / 10.0;
    for (int idx = 0; idx < 100; ++idx) {
        const int row = idx / 10;
        const int col = row % 2 == 0 ? idx % 10 : 9 - idx % 10;
        const QRectF r(col * cell, (9 - row) * cell, cell, cell);
        p.fillRect(r, (row + col) % 2 == 0 ? QColor(0xf4, 0xe3, 0xb5) : QColor(0xe3, 0xc1, 0x84));
    }
    p.setPen(QPen(QColor(0xb8, 0x95, 0x5a), 1.5));
    for (int k = 0; k <= 10; ++k) {
        p.drawLine(QPointF(k * cell, 0), QPointF(k * cell, SIDE));
        p.drawLine(QPointF(0, k * cell), QPointF(SIDE, k * cell));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5b, 0x3a, 0x16));
    for (int n = 1; n <= 100; ++n) {
        const double *b = snl_number_rects::TABLE.v + (n - 1) * 4;
        const QRectF box(b[0] * SIDE, b[1] * SIDE, b[2] * SIDE, b[3] * SIDE);
        QPainterPath glyphs;
        glyphs.addText(0, 0, font, QString::number(n));
        const QRectF ink = glyphs.boundingRect();
        const double k = std::min(box.height() / ink.height(), box.width() / ink.width());
        QTransform t;
        t.translate(box.center().x(), box.center().y());
        t.scale(k, k);
        t.translate(-ink.center().x(), -ink.center().y());
        p.drawPath(t.map(glyphs));
    }
    return img;
}

bool save(const QString &dir, const QString &name, const QImage &img)
{
    const QString path = dir + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "snl_art: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: snl_art <output dir> <numeral font file>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString snake = QStringLiteral("scenes/game/snakes_and_ladders/kit/snake/");
    const QString ladder = QStringLiteral("scenes/game/snakes_and_ladders/kit/ladder/");
    bool ok = true;
    for (int i = 0; i < int(std::size(LOOKS)); ++i) {
        ok &= save(out, snake + QStringLiteral("skin_%1.png").arg(i), skin(LOOKS[i], 101 + 37 * quint32(i)));
        ok &= save(out, snake + QStringLiteral("head_%1.png").arg(i), head(LOOKS[i]));
    }
    ok &= save(out, snake + QStringLiteral("body_shadow.png"), soft_band(16, 64, 0.2));
    ok &= save(out, snake + QStringLiteral("head_shadow.png"), soft_blob(64));
    ok &= save(out, ladder + QStringLiteral("rail.png"), rail());
    ok &= save(out, ladder + QStringLiteral("rung.png"), rung());
    ok &= save(out, ladder + QStringLiteral("cap.png"), cap());
    ok &= save(out, ladder + QStringLiteral("shadow.png"), soft_band(16, 32, 0.3));
    // The beads: the plain ones the board uses by default, and one set per bead skin.
    const std::pair<const char *, QColor> seats[] = {{"blue", QColor(0x2f, 0x6f, 0xe0)}, {"yellow", QColor(0xf2, 0xc2, 0x1c)},
                                                     {"red", QColor(0xe0, 0x36, 0x2c)}, {"green", QColor(0x2e, 0xa8, 0x4a)}};
    const QString kit = QStringLiteral("scenes/game/snakes_and_ladders/kit/");
    for (const auto &[name, colour] : seats) {
        const QString file = QStringLiteral("token_%1_circle.png").arg(QLatin1String(name));
        ok &= save(out, kit + file, bead(colour, Finish::Plain));
        ok &= save(out, kit + QStringLiteral("skins/gem/") + file, bead(colour, Finish::Gem));
        ok &= save(out, kit + QStringLiteral("skins/pearl/") + file, bead(colour, Finish::Pearl));
    }
    // The flat die: a tray per seat colour and one for none, and the six faces.
    for (const auto &[name, colour] : seats)
        ok &= save(out, kit + QStringLiteral("dice/tray_%1.png").arg(QLatin1String(name)), tray(colour));
    ok &= save(out, kit + QStringLiteral("dice/tray_none.png"), tray(QColor(0x8a, 0x8a, 0x92)));
    for (int n = 1; n <= 6; ++n)
        ok &= save(out, kit + QStringLiteral("dice/face_%1.png").arg(n), face(n));
    const int font_id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
    if (font_id < 0) {
        std::fprintf(stderr, "snl_art: cannot load the numeral font %s\n", argv[2]);
        return 1;
    }
    QFont numerals(QFontDatabase::applicationFontFamilies(font_id).value(0));
    numerals.setPixelSize(64);
    ok &= save(out, kit + QStringLiteral("board.png"), board(numerals));
    return ok ? 0 : 1;
}
