/*
 * Paints the shared pictures from fixed coordinates and writes each one as a PNG under the output
 * root. write_props drives it all: for each picture it hands a path, a size and a draw callback
 * through save to png_art::write, and gathers the outcomes in one flag. The stands and emotes are
 * strips, where stand_frame and bubble place one cell at the left offset x0, and bubble calls a
 * second callback for its icon. Pen and brush carry over from one step to the next, so the order
 * of calls decides colour as well as layering.
 */
#include "props.h"

#include "art/png_art.h"
#include "ink.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace living_art {

namespace {

QPen pen(const QColor &c, double w) { return Ink::pen(c, w); }

// root and rel are joined as they are, so root must already end in a slash.
bool save(const QString &root, const QString &rel, int w, int h, const png_art::Draw &draw)
{
    return png_art::write(root + rel, w, h, draw, "torva_living_art");
}

// A pedestal whose band is drawn in pure greys, where the stand shader puts the seat's
// colour; everything else keeps a tint of its own, so the shader leaves it alone.
void stand_frame(QPainter &p, double x0, bool gem)
{
    // The centre of the standing surface: 64 is the middle of a 128 wide frame. The body's lowest
    // point is 45 below it, at y 91 of 96.
    const QPointF c(x0 + 64, 46);
    // Pedestal body.
    QPainterPath body;
    // The body is as wide as the top ellipse (54 each way), so the ellipse painted last hides the
    // straight edge that closes this path.
    body.moveTo(c + QPointF(-54, 0));
    body.cubicTo(c + QPointF(-54, 22), c + QPointF(-46, 36), c + QPointF(-40, 40));
    body.quadTo(c + QPointF(0, 50), c + QPointF(40, 40));
    body.cubicTo(c + QPointF(46, 36), c + QPointF(54, 22), c + QPointF(54, 0));
    body.closeSubpath();
    // Runs across the body with its lightest stop just left of the middle, which makes the flat
    // shape look round.
    QLinearGradient side(c + QPointF(-54, 0), c + QPointF(54, 0));
    if (gem) {
        side.setColorAt(0, QColor(0x4A, 0x2A, 0x8A));
        side.setColorAt(0.45, QColor(0x9A, 0x6A, 0xF0));
        side.setColorAt(1, QColor(0x3A, 0x1E, 0x70));
    } else {
        side.setColorAt(0, QColor(0xB8, 0xB0, 0xC4));
        side.setColorAt(0.45, QColor(0xFB, 0xF6, 0xF0));
        side.setColorAt(1, QColor(0xA8, 0xA0, 0xB2));
    }
    p.setPen(pen(LINE, 2.5));
    p.setBrush(side);
    p.drawPath(body);
    // A band for the seat's colour.
    QPainterPath band;
    band.moveTo(c + QPointF(-53, 12));
    // Both edges sag by the same amount: at the middle they lie at 21 and 31, so the band stays 10
    // high there as at its ends.
    band.quadTo(c + QPointF(0, 30), c + QPointF(53, 12));
    band.lineTo(c + QPointF(51, 22));
    band.quadTo(c + QPointF(0, 40), c + QPointF(-51, 22));
    band.closeSubpath();
    QLinearGradient bg(c + QPointF(0, 12), c + QPointF(0, 40));
    // Red, green and blue must stay equal in both stops, since a hue here would make the band look
    // like the parts the shader leaves alone. The fall from light to dark survives as shading.
    bg.setColorAt(0, QColor(0xE0, 0xE0, 0xE0));
    bg.setColorAt(1, QColor(0x80, 0x80, 0x80));
    p.setPen(pen(LINE, 1.5));
    p.setBrush(bg);
    p.drawPath(band);
    if (gem) {
        // Facets down the side.
        p.setPen(pen(QColor(0xD8, 0xC0, 0xFF, 160), 1.2));
        // The lines lean inward as they go down, 14 apart at the top and 12.5 at the bottom,
        // following the narrowing body. The top disc painted later covers their upper ends.
        for (int i = -3; i <= 3; ++i)
            p.drawLine(c + QPointF(i * 14, 6), c + QPointF(i * 12.5, 12 + std::abs(i) * -1.0 + 3));
        for (int i = -2; i <= 2; ++i) {
            // Five stones on a sagging line: the middle one sits 39 below the centre, the next
            // pair 34 and the outer pair 29.
            const QPointF g = c + QPointF(i * 21, 29 + (2 - std::abs(i)) * 5.0);
            QPainterPath d;
            d.moveTo(g + QPointF(0, -5));
            d.lineTo(g + QPointF(4, 0));
            d.lineTo(g + QPointF(0, 5));
            d.lineTo(g + QPointF(-4, 0));
            d.closeSubpath();
            p.setPen(pen(LINE, 1.0));
            p.setBrush(QColor(0x7F, 0xE8, 0xFF));
            p.drawPath(d);
        }
    } else {
        for (int i = -4; i <= 4; ++i) {
            // Nine beads on a parabola that follows the front: 27 + 16 * 0.55 = 35.8 down in the
            // middle and 27 at both ends, 46 to either side.
            const QPointF g = c + QPointF(i * 11.5, 27 + (16 - i * i) * 0.55);
            // The gradient's centre is moved up and left, so the beads look lit from that side.
            QRadialGradient pg(g + QPointF(-1.2, -1.2), 5);
            pg.setColorAt(0, QColor(0xFF, 0xF8, 0xEA));
            pg.setColorAt(1, QColor(0xD8, 0xC8, 0xE4));
            p.setPen(pen(LINE, 1.0));
            p.setBrush(pg);
            p.drawEllipse(g, 4.2, 4.2);
        }
    }
    // The top the piece stands on.
    QRadialGradient top(c + QPointF(-10, -4), 60);
    if (gem) {
        top.setColorAt(0, QColor(0xE6, 0xD6, 0xFF));
        top.setColorAt(1, QColor(0x8A, 0x5A, 0xE0));
    } else {
        top.setColorAt(0, QColor(0xFF, 0xF6, 0xE6));
        top.setColorAt(1, QColor(0xDC, 0xCC, 0xEA));
    }
    p.setPen(pen(QColor(0xF2, 0xC1, 0x4E), 3.0));
    p.setBrush(top);
    // Painted after the body and its ornaments, because it has to cover their upper edges.
    p.drawEllipse(c, 54, 15);
    p.setPen(pen(QColor(255, 244, 214, 170), 1.5));
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. This one
    // runs from 30 to 150 degrees, a highlight along the far rim.
    p.drawArc(QRectF(c.x() - 44, c.y() - 11, 88, 22), 30 * 16, 120 * 16);
}

// Paints one balloon in an 88 wide cell, then calls icon with the balloon's centre. The outline
// pen and cream brush are still set at that point, so an icon has to choose its own.
void bubble(QPainter &p, double x0, const std::function<void(QPainter &, QPointF)> &icon)
{
    const QPointF c(x0 + 44, 38);
    QPainterPath b;
    b.addEllipse(c, 34, 30);
    QPainterPath tail;
    // The tail starts at y 26, inside the ellipse, so the two shapes overlap and the union has no
    // outline between them. Its tip reaches y 84 of 88.
    tail.moveTo(c + QPointF(-8, 26));
    tail.lineTo(c + QPointF(0, 46));
    tail.lineTo(c + QPointF(9, 26));
    tail.closeSubpath();
    b = b.united(tail);
    p.setPen(pen(LINE, 3));
    p.setBrush(QColor(0xFF, 0xFB, 0xF2));
    p.drawPath(b);
    icon(p, c);
}

// s scales the shape around c but not the outline, which stays 2 wide at any size.
void heart(QPainter &p, QPointF c, double s, const QColor &col)
{
    QPainterPath h;
    h.moveTo(c + QPointF(0, 14 * s));
    // Two mirrored curves run from the bottom tip to the notch and back to the tip, so the outline
    // closes by itself.
    h.cubicTo(c + QPointF(-22 * s, 0), c + QPointF(-12 * s, -18 * s), c + QPointF(0, -6 * s));
    h.cubicTo(c + QPointF(12 * s, -18 * s), c + QPointF(22 * s, 0), c + QPointF(0, 14 * s));
    p.setPen(pen(LINE, 2));
    p.setBrush(col);
    p.drawPath(h);
}

} // namespace

// Keeps going after a failed picture and returns false if any failed. written must point to a
// list; it receives each path whether or not the save worked.
bool write_props(const QString &root, QStringList *written)
{
    bool ok = true;
    auto put = [&](const QString &rel, int w, int h, const png_art::Draw &d) {
        // &= still calls save when ok is already false, where a short-circuiting && would skip the
        // remaining pictures.
        ok &= save(root, rel, w, h, d);
        written->append(rel);
    };

    // Two frames of 128: the gem stand is frame 0 and the pale one frame 1. The width must stay a
    // multiple of the frame count that check() divides by.
    put(QStringLiteral("scenes/match/living/props/stands.png"), 256, 96, [](QPainter &p, double) {
        stand_frame(p, 0, true);
        stand_frame(p, 128, false);
    });

    // Eight cells of 88. An emote is found by its place in the strip, so the cells must keep the
    // order listed below.
    put(QStringLiteral("scenes/match/living/props/emotes.png"), 704, 88, [](QPainter &p, double) {
        // ANGRY, SWEAT, HEART, NOTE, SLEEP, LAUGH, ALARM, DIZZY.
        bubble(p, 0, [](QPainter &q, QPointF c) {
            q.setPen(pen(QColor(0xE0, 0x30, 0x30), 5));
            for (int i = 0; i < 4; ++i) {
                // Each quarter arc is turned around the balloon's centre by 45, 135, 225 and 315
                // degrees. Without save and restore the turns would add up.
                q.save();
                q.translate(c);
                q.rotate(45 + 90 * i);
                q.drawArc(QRectF(4, 4, 14, 14), 90 * 16, 90 * 16);
                q.restore();
            }
        });
        bubble(p, 88, [](QPainter &q, QPointF c) {
            QPainterPath d;
            d.moveTo(c + QPointF(0, -20));
            // The lower control points are level with the bottom point, which makes it round,
            // while the curves meet at an angle at the top and leave a tip.
            d.cubicTo(c + QPointF(14, -2), c + QPointF(14, 16), c + QPointF(0, 16));
            d.cubicTo(c + QPointF(-14, 16), c + QPointF(-14, -2), c + QPointF(0, -20));
            QLinearGradient g(c + QPointF(0, -20), c + QPointF(0, 16));
            g.setColorAt(0, QColor(0xB8, 0xE8, 0xFF));
            g.setColorAt(1, QColor(0x3A, 0x9A, 0xE8));
            q.setPen(pen(LINE, 2));
            q.setBrush(g);
            q.drawPath(d);
            q.setPen(pen(QColor(255, 255, 255, 220), 2.5));
            q.drawLine(c + QPointF(-5, 2), c + QPointF(-4, 8));
        });
        // At scale 1.25 the tip is 17.5 below the heart's own centre, so with the shift it ends
        // 19.5 below the balloon's, inside its radius of 30.
        bubble(p, 176, [](QPainter &q, QPointF c) { heart(q, c + QPointF(0, 2), 1.25, QColor(0xF0, 0x3A, 0x5A)); });
        bubble(p, 264, [](QPainter &q, QPointF c) {
            q.setPen(pen(LINE, 3.5));
            q.drawLine(c + QPointF(-2, 12), c + QPointF(-2, -16));
            q.drawLine(c + QPointF(-2, -16), c + QPointF(12, -10));
            q.drawLine(c + QPointF(12, -10), c + QPointF(12, 8));
            // The note heads come after the stems so that they cover the stems' lower ends.
            q.setBrush(QColor(0x6A, 0x3A, 0xC0));
            q.setPen(pen(LINE, 2));
            q.drawEllipse(c + QPointF(-7, 13), 6.5, 5);
            q.drawEllipse(c + QPointF(7, 9), 6.5, 5);
        });
        bubble(p, 352, [](QPainter &q, QPointF c) {
            q.setPen(pen(QColor(0x3A, 0x6E, 0xB8), 4));
            const double s[] = {14, 10, 7};
            QPointF at = c + QPointF(-14, 10);
            // Each letter is three strokes, and the next one starts further right and higher by
            // its size: the centres go from (-14, 10) to (1.4, -6.8) and (12.4, -18.8).
            for (double z : s) {
                q.drawLine(at + QPointF(-z / 2, -z / 2), at + QPointF(z / 2, -z / 2));
                q.drawLine(at + QPointF(z / 2, -z / 2), at + QPointF(-z / 2, z / 2));
                q.drawLine(at + QPointF(-z / 2, z / 2), at + QPointF(z / 2, z / 2));
                at += QPointF(z * 1.1, -z * 1.2);
            }
        });
        bubble(p, 440, [](QPainter &q, QPointF c) {
            q.setPen(pen(LINE, 2));
            q.setBrush(QColor(0xFF, 0xD2, 0x4A));
            q.drawEllipse(c, 20, 20);
            q.setPen(pen(LINE, 2.5));
            // Half circles from 0 to 180 degrees are the upper halves, so the eyes read as shut
            // and arched with laughter.
            q.drawArc(QRectF(c.x() - 12, c.y() - 9, 9, 7), 0, 180 * 16);
            q.drawArc(QRectF(c.x() + 3, c.y() - 9, 9, 7), 0, 180 * 16);
            QPainterPath m;
            m.moveTo(c + QPointF(-11, 2));
            m.quadTo(c + QPointF(0, 4), c + QPointF(11, 2));
            m.quadTo(c + QPointF(0, 20), c + QPointF(-11, 2));
            q.setBrush(QColor(0x8A, 0x2A, 0x30));
            q.drawPath(m);
            // The tears have no outline. At 19 either side they sit on the rim of the face, whose
            // radius is 20.
            q.setPen(Qt::NoPen);
            q.setBrush(QColor(0x7A, 0xC8, 0xFF));
            q.drawEllipse(c + QPointF(-19, -2), 3.5, 5);
            q.drawEllipse(c + QPointF(19, -2), 3.5, 5);
        });
        bubble(p, 528, [](QPainter &q, QPointF c) {
            q.setPen(pen(LINE, 2));
            q.setBrush(QColor(0xF0, 0x3A, 0x30));
            QPainterPath bar;
            // The bar narrows from 12 to 6 and ends at y 6, while the dot starts at y 9, so the
            // two stay apart.
            bar.moveTo(c + QPointF(-6, -20));
            bar.lineTo(c + QPointF(6, -20));
            bar.lineTo(c + QPointF(3, 6));
            bar.lineTo(c + QPointF(-3, 6));
            bar.closeSubpath();
            q.drawPath(bar);
            q.drawEllipse(c + QPointF(0, 14), 5, 5);
        });
        bubble(p, 616, [](QPainter &q, QPointF c) {
            QPainterPath s;
            for (int i = 0; i <= 60; ++i) {
                // 60 steps of 0.35 radians make 21 radians, a little over three turns, while the
                // radius grows from 1.5 to 21.3. Height is squashed to 85%.
                const double a = i * 0.35;
                const double r = 1.5 + i * 0.33;
                const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r * 0.85);
                // The first point has to be a move, as an empty path would otherwise draw a line
                // from the picture's corner.
                i ? s.lineTo(pt) : s.moveTo(pt);
            }
            q.setPen(pen(QColor(0x8A, 0x4A, 0xD0), 3.5));
            q.setBrush(Qt::NoBrush);
            q.drawPath(s);
        });
    });

    put(QStringLiteral("scenes/match/living/props/shield.png"), 160, 160, [](QPainter &p, double) {
        const QPointF c(80, 80);
        QRadialGradient g(c, 76);
        // Nearly clear in the middle so the piece shows through, strongest at 95% of the radius
        // (72 of 76), then fading to nothing so the edge isn't hard.
        g.setColorAt(0, QColor(0x9A, 0xE0, 0xFF, 20));
        g.setColorAt(0.78, QColor(0x7A, 0xD0, 0xFF, 70));
        g.setColorAt(0.95, QColor(0xC8, 0xF0, 0xFF, 190));
        g.setColorAt(1, QColor(0xC8, 0xF0, 0xFF, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, 76, 76);
        p.setPen(pen(QColor(255, 255, 255, 200), 5));
        p.setBrush(Qt::NoBrush);
        // From 95 to 155 degrees, a glint on the upper left. The fainter one below spans 250 to
        // 290 degrees, at the bottom.
        p.drawArc(QRectF(28, 22, 104, 104), 95 * 16, 60 * 16);
        p.setPen(pen(QColor(255, 255, 255, 120), 3));
        p.drawArc(QRectF(34, 34, 92, 92), 250 * 16, 40 * 16);
    });

    put(QStringLiteral("scenes/match/living/props/ice.png"), 200, 80, [](QPainter &p, double) {
        // A cluster of shards rising from the ground line (y 64).
        struct S
        {
            double x, w, h, lean;
        } shards[] = {{30, 22, 34, -0.3}, {55, 26, 52, -0.12}, {82, 30, 62, 0.05}, {108, 28, 58, 0.1},
                      {134, 26, 48, 0.22}, {160, 22, 36, 0.35}, {70, 18, 30, -0.4}, {125, 18, 30, 0.45}};
        // Painted in list order, so the two small shards at the end stand in front of the others.
        for (const S &s : shards) {
            QPainterPath sh;
            sh.moveTo(s.x - s.w / 2, 66);
            sh.lineTo(s.x - s.w * 0.28 + s.lean * s.h, 66 - s.h * 0.8);
            // lean is a share of the height, so taller shards shift further: the first has its tip
            // at 30 - 0.3 * 34 = 19.8, and y 32.
            sh.lineTo(s.x + s.lean * s.h, 66 - s.h);
            sh.lineTo(s.x + s.w * 0.32 + s.lean * s.h, 66 - s.h * 0.75);
            sh.lineTo(s.x + s.w / 2, 66);
            sh.closeSubpath();
            QLinearGradient g(s.x - s.w / 2, 0, s.x + s.w / 2, 0);
            g.setColorAt(0, QColor(0xE8, 0xFA, 0xFF, 235));
            g.setColorAt(0.5, QColor(0x9A, 0xDC, 0xF8, 220));
            g.setColorAt(1, QColor(0x5A, 0xAE, 0xE0, 230));
            p.setPen(pen(QColor(0x2A, 0x6A, 0x9A), 2));
            p.setBrush(g);
            p.drawPath(sh);
            p.setPen(pen(QColor(255, 255, 255, 200), 1.5));
            // The glint follows the shard's lean, so it stays inside the slanted face.
            p.drawLine(QPointF(s.x - s.w * 0.1, 62), QPointF(s.x + s.lean * s.h * 0.8 - s.w * 0.05, 66 - s.h * 0.75));
        }
    });

    put(QStringLiteral("scenes/match/living/star.png"), 64, 64, [](QPainter &p, double) {
        const QPointF c(32, 32);
        // Every stop is white and only the alpha falls, so the fade has no dark fringe. The two
        // stars and the core overlap, which builds up the brightness in the middle.
        QRadialGradient g(c, 30);
        g.setColorAt(0, QColor(255, 255, 255, 255));
        g.setColorAt(0.25, QColor(255, 255, 255, 150));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(png_art::star(c, 31, 5, 4));
        p.drawPath(png_art::star(c, 18, 4, 4, -M_PI / 2 + M_PI / 4));
        QRadialGradient core(c, 10);
        core.setColorAt(0, QColor(255, 255, 255, 255));
        core.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(core);
        p.drawEllipse(c, 10, 10);
    });

    put(QStringLiteral("assets/ui/b/icons/icon_crown_gold.png"), 128, 128, [](QPainter &p, double) {
        QPainterPath c;
        c.moveTo(18, 96);
        c.lineTo(12, 38);
        c.lineTo(40, 62);
        c.lineTo(64, 22);
        c.lineTo(88, 62);
        c.lineTo(116, 38);
        c.lineTo(110, 96);
        c.closeSubpath();
        QLinearGradient g(0, 22, 0, 100);
        g.setColorAt(0, QColor(0xFF, 0xEC, 0x9A));
        g.setColorAt(0.55, QColor(0xF2, 0xC1, 0x4E));
        g.setColorAt(1, QColor(0xB8, 0x86, 0x2B));
        p.setPen(pen(QColor(0x6A, 0x45, 0x10), 6));
        p.setBrush(g);
        p.drawPath(c);
        // Only the brush changes, so the base keeps the crown's outline. It covers the crown's
        // lower edge at y 96.
        p.setBrush(QColor(0xB8, 0x86, 0x2B));
        p.drawRoundedRect(QRectF(16, 92, 96, 16), 5, 5);
        // The stones sit 2 above the three points. The outer ones reach x 4 and 124, leaving
        // little of the 128 wide icon for their outline.
        for (const QPointF &gem : {QPointF(12, 36), QPointF(64, 20), QPointF(116, 36)}) {
            p.setPen(pen(QColor(0x6A, 0x45, 0x10), 3));
            p.setBrush(QColor(0xFF, 0x5A, 0x6A));
            p.drawEllipse(gem, 8, 8);
        }
        p.setBrush(QColor(0x5F, 0xD8, 0xF0));
        p.drawEllipse(QPointF(64, 74), 9, 9);
    });

    put(QStringLiteral("assets/ui/b/icons/g_check.png"), 128, 128, [](QPainter &p, double) {
        p.setPen(pen(QColor(0x1A, 0x5A, 0x2A), 6));
        // The centre lies up and left of the disc's. The far rim is 79.3 away, just within the
        // radius of 80, so the dark stop is reached only there.
        QRadialGradient g(QPointF(52, 44), 80);
        g.setColorAt(0, QColor(0x9A, 0xF0, 0x8A));
        g.setColorAt(1, QColor(0x2E, 0xA0, 0x4A));
        p.setBrush(g);
        p.drawEllipse(QPointF(64, 64), 56, 56);
        p.setPen(pen(Qt::white, 16));
        // The tick is an open path, and a brush would fill the triangle between its ends.
        p.setBrush(Qt::NoBrush);
        QPainterPath t;
        t.moveTo(36, 66);
        t.lineTo(56, 86);
        t.lineTo(94, 44);
        p.drawPath(t);
    });

    // The actor's own sprites, tinted by the actor: a ground shadow, the seat ring, the
    // lantern glow and the selection arrow.
    put(QStringLiteral("scenes/match/living/props/actor_shadow.png"), 64, 64, [](QPainter &p, double) {
        p.drawImage(0, 0, png_art::white_disc(64, 31, {{0, 255}, {0.55, 200}, {1, 0}}));
    });
    put(QStringLiteral("scenes/match/living/props/actor_ring.png"), 128, 128, [](QPainter &p, double) {
        // Zero at the centre and full between 74% and 88% of the radius, so only a soft-edged band
        // shows and the middle stays open.
        p.drawImage(0, 0, png_art::white_disc(128, 62, {{0, 0}, {0.62, 30}, {0.74, 255}, {0.88, 255}, {1, 0}}));
    });
    put(QStringLiteral("scenes/match/living/props/actor_glow.png"), 40, 40, [](QPainter &p, double) {
        // Falls much faster than the shadow, already to 170 at a quarter of the radius, which
        // gives a small bright core with a wide faint halo.
        p.drawImage(0, 0, png_art::white_disc(40, 19, {{0, 255}, {0.25, 170}, {0.6, 50}, {1, 0}}));
    });
    put(QStringLiteral("scenes/match/living/props/actor_arrow.png"), 48, 48, [](QPainter &p, double) {
        QPainterPath a;
        a.moveTo(8, 10);
        a.lineTo(40, 10);
        a.lineTo(24, 40);
        a.closeSubpath();
        p.setPen(pen(QColor(0x3A, 0x2A, 0x10), 4));
        // White takes on a multiplied tint exactly, while the dark outline stays dark under any
        // colour.
        p.setBrush(Qt::white);
        p.drawPath(a);
    });
    return ok;
}

} // namespace living_art
