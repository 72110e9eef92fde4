// Draws the classic ludo board's art: the board picture in both designs, the goal trophy,
// the pawn's ice crust and its home badge.
//   ludo_art <output dir>
#include "art/png_art.h"
#include "game/ludo/ludo_cell_config.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <functional>

namespace {

// The colours of one board design. Both tables below fill it by position and the members share one
// type, so reordering them would compile and quietly swap colours.
struct Palette
{
    QColor yellow, blue, red, green, frame, track, line;
};

// The values follow the member order: yellow, blue, red, green, then frame, track and line.
const Palette CLASSIC{{0xF8, 0xE4, 0x28}, {0x71, 0xCD, 0xDB}, {0xEE, 0x2D, 0x49}, {0x64, 0xBC, 0x47},
                      {0x3b, 0x2a, 0x1c}, {0xfb, 0xf7, 0xee}, {0x5a, 0x4a, 0x3a}};
const Palette PREMIUM{{0xF4, 0xC2, 0x0D}, {0x2D, 0x6F, 0xD6}, {0xE5, 0x39, 0x2F}, {0x46, 0xA7, 0x42},
                      {0x2a, 0x1c, 0x3d}, {0xF3, 0xE9, 0xC8}, {0x8a, 0x70, 0x48}};

// Maps a colour number, 1 to 4, to its paint. board() uses the same numbers for yards, cell owners
// and the centre, so a change here recolours them together. 0, an unowned cell, and any other
// number give the plain track colour.
QColor colour_of(const Palette &p, int c)
{
    switch (c) {
    case 1: return p.yellow;
    case 2: return p.blue;
    case 3: return p.red;
    case 4: return p.green;
    default: return p.track;
    }
}

// Fixes the second radius at 0.45 of r and the count at 5, so callers choose only place and size.
QPainterPath star(QPointF c, double r)
{
    return png_art::star(c, r, r * 0.45, 5);
}

// Paints one design from back to front: frame, face, yards, cells, centre, outline. The order
// matters, since each layer covers part of those before it. Both designs share the geometry and
// differ only in pal.
bool board(const QString &path, const Palette &pal)
{
    const int W = 1040;
    return png_art::write(path, W, W, [&](QPainter &p, double) {
        // A cell comes to about 64.25 px, so 15 of them take 963.7 of the 1040 and o is about
        // 38.1, the width of the frame on each side.
        const double cell = W * 0.06177778;
        const double o = (W - 15 * cell) / 2;
        // Turns a column and row, counted from 0 at the top left, into pixels. inset is taken off
        // all four sides, so the result stays centred in its cell.
        auto rect = [&](int x, int y, double inset = 0) {
            return QRectF(o + x * cell + inset, o + y * cell + inset, cell - 2 * inset, cell - 2 * inset);
        };
        // Frame and board face.
        p.setPen(Qt::NoPen);
        p.setBrush(pal.frame);
        p.drawRoundedRect(QRectF(0, 0, W, W), 40, 40);
        p.setBrush(pal.track);
        p.drawRect(QRectF(o, o, 15 * cell, 15 * cell));
        // Yards: Red top left, Blue top right, Yellow bottom right, Green bottom left.
        const struct { int c, x, y; } yards[] = {{3, 0, 0}, {2, 9, 0}, {1, 9, 9}, {4, 0, 9}};
        for (const auto &y : yards) {
            const QRectF r(o + y.x * cell, o + y.y * cell, 6 * cell, 6 * cell);
            p.setBrush(colour_of(pal, y.c));
            p.drawRect(r);
            p.setBrush(pal.track);
            // The panel runs from 0.7 to 5.3 cells within the yard, which leaves room for the
            // slots in cells 1 and 4.
            p.drawRoundedRect(r.adjusted(cell * 0.7, cell * 0.7, -cell * 0.7, -cell * 0.7), cell * 0.5, cell * 0.5);
            p.setBrush(colour_of(pal, y.c).lighter(115));
            // Offsets in cells from the yard's corner. For blue, which starts at (9, 0), the slots
            // land on (10, 1), (13, 1), (10, 4) and (13, 4).
            const QPoint yard_slots[] = {{1, 1}, {4, 1}, {1, 4}, {4, 4}};
            for (const QPoint &s : yard_slots)
                p.drawEllipse(rect(y.x + s.x(), y.y + s.y(), cell * 0.1));
        }
        // Cells of the ring and the home paths.
        const QList<LudoCellConfig> cells = LudoCellLayout::generated();
        for (const LudoCellConfig &c : cells) {
            // Only types 1 and 3 are painted as squares; the rest keep what the earlier layers
            // drew.
            if (c.type != 1 && c.type != 3)
                continue;
            // A type 3 cell takes its owner's colour, while a type 1 cell does so only when it has
            // an owner.
            const bool coloured = c.type == 3 || c.owner != 0;
            p.setBrush(coloured ? colour_of(pal, c.owner) : pal.track);
            // The pen has to be set again for each cell, because the star below switches it off.
            p.setPen(QPen(pal.line, 2));
            p.drawRect(rect(c.grid_x, c.grid_y));
            // Marks two cells in every 13 along the track, at remainders 0 and 8: indices 0, 8,
            // 13, 21 and so on.
            const bool safe = c.type == 1 && (c.track_index % 13 == 0 || c.track_index % 13 == 8);
            if (safe) {
                p.setPen(Qt::NoPen);
                // White shows up on an owned, coloured cell; on the pale track the star takes the
                // line colour at low alpha.
                p.setBrush(c.owner ? QColor(255, 255, 255, 200) : QColor(pal.line.red(), pal.line.green(), pal.line.blue(), 110));
                // The radius of 0.36 cell, about 23 px, stays inside the half cell of 32 px, so
                // the star doesn't touch the border.
                p.drawPath(star(rect(c.grid_x, c.grid_y).center(), cell * 0.36));
            }
        }
        // The centre: four triangles, each facing its colour's home path.
        const QRectF centre(o + 6 * cell, o + 6 * cell, 3 * cell, 3 * cell);
        const QPointF m = centre.center();
        // a and b are the ends of one side of the square, and m, the board's middle at (520, 520),
        // is the shared tip. Red takes the left side, blue the top, yellow the right and green the
        // bottom.
        const struct { int c; QPointF a, b; } tris[] = {
            {3, centre.topLeft(), centre.bottomLeft()},   {2, centre.topLeft(), centre.topRight()},
            {1, centre.topRight(), centre.bottomRight()}, {4, centre.bottomLeft(), centre.bottomRight()}};
        p.setPen(QPen(pal.line, 2));
        for (const auto &t : tris) {
            QPainterPath tri;
            tri.moveTo(t.a);
            tri.lineTo(t.b);
            tri.lineTo(m);
            tri.closeSubpath();
            p.setBrush(colour_of(pal, t.c));
            p.drawPath(tri);
        }
        // Without clearing the brush, the last triangle's green would fill the whole board when
        // the outline is drawn.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal.line, 3));
        p.drawRect(QRectF(o, o, 15 * cell, 15 * cell));
    }, "ludo_art");
}

bool crust(const QString &path)
{
    return png_art::write(path, 96, 96, [](QPainter &p, double s) {
        p.scale(s, s);
        // The ice is thin in the middle (alpha 60), thickest at 70% of the radius (150) and gone
        // at 46 units. The ellipse reaches down to y 92 but the gradient ends at 86, so the lower
        // edge fades out softly.
        QRadialGradient g(QPointF(48, 40), 46);
        g.setColorAt(0, QColor(230, 246, 255, 60));
        g.setColorAt(0.7, QColor(180, 225, 255, 150));
        g.setColorAt(1, QColor(220, 240, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QRectF(6, 2, 84, 90));
        p.setPen(QPen(QColor(255, 255, 255, 210), 2));
        // The segments pair up through the shared points (42, 40) and (54, 44), so the four lines
        // read as two bent cracks.
        const QPointF cracks[][2] = {{{30, 24}, {42, 40}}, {{42, 40}, {36, 58}}, {{62, 20}, {54, 44}}, {{54, 44}, {66, 64}}};
        for (const auto &c : cracks)
            p.drawLine(c[0], c[1]);
    }, "ludo_art");
}

bool badge(const QString &path)
{
    return png_art::write(path, 64, 64, [](QPainter &p, double s) {
        p.scale(s, s);
        p.setPen(QPen(QColor(0x1f, 0x6b, 0x2a), 5));
        p.setBrush(QColor(0x4c, 0xc2, 0x5c));
        p.drawEllipse(QRectF(6, 6, 84, 84));
        QPen tick(Qt::white, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(tick);
        p.drawPolyline(QPolygonF({QPointF(28, 50), QPointF(42, 64), QPointF(68, 34)}));
    }, "ludo_art");
}

// --- The power effects' sprites (scenes/match/powers/fx/) and the aura textures. ---

void soft_disc(QPainter &p, QPointF c, double r, QColor inner, QColor outer = Qt::transparent, double mid = -1,
               QColor mid_colour = {})
{
    QRadialGradient g(c, r);
    g.setColorAt(0, inner);
    // A mid of 0 or less leaves the fade straight from inner to outer. Passing a mid means passing
    // mid_colour as well, since its default is an invalid colour.
    if (mid > 0)
        g.setColorAt(mid, mid_colour);
    g.setColorAt(1, outer);
    // The pen and the gradient brush stay set on return, so a caller that goes on drawing has to
    // choose its own.
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// Fits a drawing that needs only the painter to png_art::write, whose callback also takes a
// number, and puts the tool's name on the call.
bool sprite(const QString &path, int w, int h, const std::function<void(QPainter &)> &draw)
{
    return png_art::write(path, w, h, [&](QPainter &p, double) { draw(p); }, "ludo_art");
}

// Builds a closed, uneven polygon around c. Corners sit at equal angles and only their distance
// varies, so the outline never crosses itself. The seed fixes the shape, so each run draws the
// same shards.
QPainterPath shard(QPointF c, double r, int points, quint32 seed)
{
    QPainterPath path;
    quint32 x = seed * 2654435761u + 1;
    for (int i = 0; i < points; ++i) {
        // Unsigned overflow wraps by definition, which the generator relies on. The low bits of
        // such a sequence repeat quickly, so the lines below shift them away.
        x = x * 1664525u + 1013904223u;
        // The remainder gives 0 to 0.999, so a corner lies between 0.55 r and just under r and
        // can't leave the circle.
        const double rr = r * (0.55 + 0.45 * ((x >> 8) % 1000) / 1000.0);
        const double a = 2 * M_PI * i / points;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Writes the effect sprites and the aura textures. A failed file doesn't stop the others, since &=
// still runs each call; it only turns the result false. out has to end in a slash, because the
// paths are joined as they are.
bool power_fx(const QString &out)
{
    const QString d = out + QStringLiteral("scenes/match/powers/fx/");
    bool ok = true;
    ok &= sprite(d + "glow_dot.png", 64, 64, [](QPainter &p) { soft_disc(p, {32, 32}, 32, Qt::white, Qt::transparent, 0.35, QColor(255, 255, 255, 150)); });
    ok &= sprite(d + "soft_ring.png", 256, 256, [](QPainter &p) {
        QRadialGradient g(QPointF(128, 128), 128);
        g.setColorAt(0.0, Qt::transparent);
        // A second clear stop keeps the inside empty out to 92 px. The ring then peaks at 110 px
        // and fades to nothing at 128, the image edge.
        g.setColorAt(0.72, Qt::transparent);
        g.setColorAt(0.86, Qt::white);
        g.setColorAt(1.0, Qt::transparent);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QRectF(0, 0, 256, 256));
    });
    ok &= sprite(d + "soft_pool.png", 128, 128, [](QPainter &p) { soft_disc(p, {64, 64}, 64, Qt::white, Qt::transparent, 0.5, QColor(255, 255, 255, 120)); });
    ok &= sprite(d + "frost_card.png", 437, 766, [](QPainter &p) {
        // Frost over a card: dense at the rim, thin in the middle, with feathered streaks.
        const QRectF card(0.05679 * 437, 0.04674 * 766, (0.94410 - 0.05679) * 437, (0.97124 - 0.04674) * 766);
        p.setPen(Qt::NoPen);
        // The fade runs across the width: alpha 235 at both sides and 70 in the middle. The 10 px
        // that spill beyond the card keep the end colours.
        QLinearGradient h(card.topLeft(), card.topRight());
        h.setColorAt(0, QColor(225, 242, 255, 235));
        h.setColorAt(0.22, QColor(200, 230, 255, 120));
        h.setColorAt(0.5, QColor(190, 225, 255, 70));
        h.setColorAt(0.78, QColor(200, 230, 255, 120));
        h.setColorAt(1, QColor(225, 242, 255, 235));
        p.setBrush(h);
        p.drawRoundedRect(card.adjusted(-10, -10, 10, 10), 26, 26);
        quint32 x = 7;
        p.setPen(QPen(QColor(255, 255, 255, 170), 2));
        for (int i = 0; i < 90; ++i) {
            x = x * 1664525u + 1013904223u;
            // The remainder is taken first and the division is in floating point, so t and u range
            // from 0 to 0.999.
            const double t = (x >> 8) % 1000 / 1000.0;
            x = x * 1664525u + 1013904223u;
            const double u = (x >> 8) % 1000 / 1000.0;
            // Odd streaks start within 60 px of the left side, even ones within 60 px of the
            // right, and both run inward. At u = 0.5 a streak starts 30 px in and crosses another
            // 27. t sets the height and also the slant, upward near the top and downward near the
            // bottom.
            QPointF a = i % 2 ? QPointF(card.left() + u * 60, card.top() + t * card.height())
                              : QPointF(card.right() - u * 60, card.top() + t * card.height());
            p.drawLine(a, a + QPointF((i % 2 ? 1 : -1) * (12 + 30 * u), -10 + 20 * t));
        }
    });
    ok &= sprite(d + "noise.png", 128, 128, [](QPainter &p) {
        quint32 x = 3;
        for (int y = 0; y < 128; y += 4)
            for (int xx = 0; xx < 128; xx += 4) {
                // One step per 4 px block, row by row, gives a 32 x 32 grid of opaque greys.
                // Changing the loop order would change the pattern.
                x = x * 1664525u + 1013904223u;
                const int v = (x >> 16) & 255;
                p.fillRect(QRectF(xx, y, 4, 4), QColor(v, v, v));
            }
    });
    ok &= sprite(d + "frost_cracks.png", 256, 256, [](QPainter &p) {
        p.fillRect(QRectF(0, 0, 256, 256), Qt::black);
        p.setPen(QPen(Qt::white, 2));
        quint32 x = 11;
        for (int i = 0; i < 14; ++i) {
            QPointF a(128, 128);
            for (int j = 0; j < 6; ++j) {
                x = x * 1664525u + 1013904223u;
                const double ang = 2 * M_PI * i / 14 + ((x >> 8) % 100 - 50) / 200.0;
                const QPointF b = a + QPointF(std::cos(ang), std::sin(ang)) * (14 + (x >> 20) % 18);
                p.drawLine(a, b);
                // Each step starts where the last one ended, so the six join into one crack from
                // the centre.
                a = b;
            }
        }
    });
    for (int i = 0; i < 6; ++i)
        ok &= sprite(d + QStringLiteral("sparkle_%1.png").arg(i), 64, 64, [i](QPainter &p) {
            soft_disc(p, {32, 32}, 30, QColor(255, 255, 255, 200));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // Gives 4, 6, 8, 4, 6 and 8 ellipses for i from 0 to 5. Sprites with the same count
            // still differ in length: 60 px for i = 0, 54 for i = 3.
            const int arms = 4 + (i % 3) * 2;
            for (int a = 0; a < arms; ++a) {
                p.save();
                p.translate(32, 32);
                // An ellipse through the centre points both ways, so half a turn is enough: four
                // of them at 45 degree steps make eight rays. save() and restore() keep the turns
                // from adding up.
                p.rotate(180.0 * a / arms);
                p.drawEllipse(QRectF(-30 + i, -2.5, 60 - 2 * i, 5));
                p.restore();
            }
        });
    for (int i = 0; i < 4; ++i)
        ok &= sprite(d + QStringLiteral("flake_%1.png").arg(i), 64, 64, [i](QPainter &p) {
            p.setPen(QPen(QColor(240, 250, 255), 4 - i * 0.5, Qt::SolidLine, Qt::RoundCap));
            p.translate(32, 32);
            for (int a = 0; a < 6; ++a) {
                p.drawLine(QPointF(0, 0), QPointF(0, -26));
                p.drawLine(QPointF(0, -14), QPointF(-7 - i, -20 - i));
                p.drawLine(QPointF(0, -14), QPointF(7 + i, -20 - i));
                // Here the turns are meant to add up: six steps of 60 degrees bring the arm round
                // once.
                p.rotate(60);
            }
        });
    // Draws one ice chunk. The seed sets both the outline and the number of corners: 10 gives 7,
    // 11 gives 8 and 12 gives 6. The three sizes start at 10, 20 and 30, so no two chunks share a
    // seed.
    auto chunk = [&](const QString &name, int size, quint32 seed) {
        return sprite(d + name, size, size, [size, seed](QPainter &p) {
            const QPainterPath s = shard(QPointF(size / 2.0, size / 2.0), size * 0.46, 6 + seed % 3, seed);
            QLinearGradient g(QPointF(0, 0), QPointF(size, size));
            g.setColorAt(0, QColor(240, 250, 255, 240));
            g.setColorAt(1, QColor(150, 205, 245, 220));
            p.setBrush(g);
            p.setPen(QPen(QColor(255, 255, 255, 230), 2));
            p.drawPath(s);
        });
    };
    for (int i = 0; i < 3; ++i)
        ok &= chunk(QStringLiteral("chunk_big_%1.png").arg(i), 96, 10 + i);
    for (int i = 0; i < 4; ++i)
        ok &= chunk(QStringLiteral("chunk_med_%1.png").arg(i), 64, 20 + i);
    for (int i = 0; i < 5; ++i)
        ok &= chunk(QStringLiteral("chunk_small_%1.png").arg(i), 40, 30 + i);
    ok &= sprite(d + "shield_emblem.png", 128, 128, [](QPainter &p) {
        QPainterPath s;
        // The right half is mirrored about x = 64 by the left, so a point moved on one side needs
        // its twin moved too (116 pairs with 12). The last curve ends at the start, which closes
        // the outline.
        s.moveTo(64, 8);
        s.cubicTo(84, 20, 104, 22, 116, 20);
        s.cubicTo(116, 70, 100, 100, 64, 122);
        s.cubicTo(28, 100, 12, 70, 12, 20);
        s.cubicTo(24, 22, 44, 20, 64, 8);
        QLinearGradient g(QPointF(0, 8), QPointF(0, 122));
        g.setColorAt(0, QColor(0xff, 0xea, 0x8a));
        g.setColorAt(1, QColor(0xc9, 0x86, 0x10));
        p.setBrush(g);
        p.setPen(QPen(QColor(0x6e, 0x42, 0x06), 5));
        p.drawPath(s);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 120));
        p.drawEllipse(QRectF(34, 26, 18, 40));
    });
    ok &= sprite(d + "shield_dome.png", 256, 244, [](QPainter &p) {
        // The gradient is centred at y 150, below the dome's own middle at 122. The crown is 142
        // px away, past the radius of 140, so the fill fades out there and the outline alone
        // carries the top.
        QRadialGradient g(QPointF(128, 150), 140);
        g.setColorAt(0, QColor(255, 240, 190, 40));
        g.setColorAt(0.8, QColor(255, 215, 120, 150));
        g.setColorAt(1, QColor(255, 230, 160, 0));
        p.setPen(QPen(QColor(255, 235, 170, 230), 5));
        p.setBrush(g);
        p.drawEllipse(QRectF(8, 8, 240, 228));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawEllipse(QRectF(56, 36, 60, 30));
    });
    for (int i = 0; i < 10; ++i) {
        ok &= sprite(d + QStringLiteral("gold_glint_%1.png").arg(i), 64, 64, [i](QPainter &p) {
            soft_disc(p, {32, 32}, 30, QColor(255, 230, 150, 170));
            p.translate(32, 32);
            // The cross looks the same after a quarter turn, so ten steps of 9 degrees cover every
            // distinct pose, and an eleventh would repeat the first.
            p.rotate(9 * i);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 246, 210));
            p.drawEllipse(QRectF(-30, -2, 60, 4));
            p.drawEllipse(QRectF(-2, -30, 4, 60));
        });
        ok &= sprite(d + QStringLiteral("gold_frag_%1.png").arg(i), 48, 48, [i](QPainter &p) {
            QLinearGradient g(QPointF(0, 0), QPointF(48, 48));
            g.setColorAt(0, QColor(0xff, 0xe8, 0x80));
            g.setColorAt(1, QColor(0xc0, 0x7a, 0x10));
            p.setBrush(g);
            p.setPen(QPen(QColor(0x7a, 0x4a, 0x08), 1.5));
            // Four to six corners, with seeds from 40 up, so none repeats an ice chunk's seed.
            p.drawPath(shard(QPointF(24, 24), 21, 4 + i % 3, 40 + i));
        });
    }
    for (int i = 0; i < 2; ++i)
        ok &= sprite(d + QStringLiteral("gold_orb_%1.png").arg(i), 128, 128, [i](QPainter &p) {
            soft_disc(p, {64, 64}, 64, QColor(255, 240, 180, 230), Qt::transparent, 0.4 + 0.1 * i, QColor(255, 200, 90, 140));
        });
    // The aura textures of the shared particle set.
    const QString pack = out + QStringLiteral("assets/ui/particles/particle_pack/");
    ok &= sprite(pack + "light_01.png", 64, 64, [](QPainter &p) { soft_disc(p, {32, 32}, 32, Qt::white); });
    ok &= sprite(pack + "flame_02.png", 64, 64, [](QPainter &p) {
        QPainterPath f;
        f.moveTo(32, 4);
        f.cubicTo(50, 24, 56, 40, 32, 60);
        f.cubicTo(8, 40, 14, 24, 32, 4);
        // The glow is centred low in the flame. The tip at y 4 is 38 px away, beyond the radius of
        // 28, so it fades out completely, while the base, 18 px away, keeps an alpha of about 91.
        QRadialGradient g(QPointF(32, 42), 28);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(f);
    });
    ok &= sprite(pack + "circle_02.png", 64, 64, [](QPainter &p) {
        p.setPen(QPen(QColor(255, 255, 255, 220), 5));
        p.setBrush(QColor(255, 255, 255, 50));
        p.drawEllipse(QRectF(6, 6, 52, 52));
    });
    // twirl_01 comes with the shared particle set.
    return ok;
}

} // namespace

// Draws both boards and the sprites into the given directory. Returns 0 if each write succeeded, 1
// if one failed and 2 without a directory; further arguments are ignored.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ludo_art <output dir>\n");
        return 2;
    }
    // The slash added here is the one the paths below and power_fx() count on.
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    bool ok = board(out + QStringLiteral("scenes/game/ludo/kit/board_premium.png"), PREMIUM);
    // &= keeps going after a failure, so one bad file doesn't hold back the rest.
    ok &= board(out + QStringLiteral("scenes/game/ludo/kit/board_classic.png"), CLASSIC);
    ok &= crust(out + QStringLiteral("scenes/game/ludo/kit/ice_crust.png"));
    ok &= power_fx(out);
    ok &= badge(out + QStringLiteral("scenes/game/ludo/kit/finished_badge.png"));
    return ok ? 0 : 1;
}
