// Draws the living boards' shared stage props and the plaque seat card's art, then checks
// what it wrote (each file there, of its size, with something drawn):
//   scenes/match/living/props/wind.png, power.png, power_blank.png (the fish's ring.png is the cave's)
//   scenes/match/dice_throw/fx/glow_dot.png; scenes/game/snakes_and_ladders/kit/die_1..6.png
//   scenes/match/components/plaque/art/*.png (beam, wood, brass wood, ribbon, lamp, halo,
//   clock, seat discs, league frames and their masks)
//   torva_living_stage_art <output dir>        draw, then check
//   torva_living_stage_art check <output dir>  check only

#include "art/png_art.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Outline colour of the gem, the die, the wood, the league frames and much of the plaque art.
// die() also fills its pips with it, except on the one.
const QColor INK(0x26, 0x1b, 0x22);

// One output image, as main() and check() both see it. Since draw is a stored function, building
// the list paints nothing; main() runs it with a painter, while check() goes through the same list
// and uses the path and size alone.
struct Piece
{
    // Relative to the output directory and without a leading slash, since main() and check() put
    // the directory and a slash in front.
    QString path;
    // Size in pixels, given to the writer and later demanded of the file. The draw functions hold
    // their own coordinates, so a change here has to be carried into them as well.
    int w, h;
    std::function<void(QPainter &)> draw;
};

// Round caps and joins soften line ends and corners. A stroke lies half inside and half outside
// its path, so a shape needs half the pen width free between it and the image edge.
QPen pen(const QColor &c, double w)
{
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// Paints a round light that fades in two stretches: inner_alpha at the centre, half of that at 45%
// of the radius, edge_alpha at the rim. For halo.png, with 200 over a radius of 100, that is 200,
// then 100 at 45 px, then 0, a little under the 110 a straight fade would have at 45 px.
void glow(QPainter &p, QPointF c, double r, const QColor &core, int inner_alpha, int edge_alpha = 0)
{
    QRadialGradient g(c, r);
    QColor a = core, b = core;
    a.setAlpha(inner_alpha);
    b.setAlpha(edge_alpha);
    g.setColorAt(0, a);
    g.setColorAt(0.45, QColor(core.red(), core.green(), core.blue(), inner_alpha / 2));
    g.setColorAt(1, b);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// The faceted power gem: a violet jewel, or an empty setting for a pickup icon.
void gem(QPainter &p, bool blank)
{
    // Points below are offsets from this centre. The outline spans x 24 to 104 and y 20 to 110,
    // which leaves room for the pen in the 128 px square. Both variants share the shape, so one
    // can stand in for the other without a shift.
    const QPointF c(64, 60);
    QPainterPath body;
    body.moveTo(c + QPointF(-40, -14));
    body.lineTo(c + QPointF(-22, -40));
    body.lineTo(c + QPointF(22, -40));
    body.lineTo(c + QPointF(40, -14));
    body.lineTo(c + QPointF(0, 50));
    body.closeSubpath();
    QLinearGradient g(c + QPointF(-40, -40), c + QPointF(40, 50));
    g.setColorAt(0, blank ? QColor(0xE6, 0xD8, 0xF8) : QColor(0xE0, 0xB4, 0xFF));
    g.setColorAt(0.5, blank ? QColor(0xB0, 0x98, 0xD8) : QColor(0x9A, 0x4C, 0xF0));
    g.setColorAt(1, blank ? QColor(0x70, 0x5C, 0x98) : QColor(0x48, 0x18, 0x90));
    p.setPen(pen(INK, 3));
    p.setBrush(g);
    p.drawPath(body);
    p.setPen(pen(QColor(255, 255, 255, blank ? 90 : 150), 1.6));
    // The facet lines meet the outline's corners and the line across at offset -14, so moving a
    // corner in the path above means moving its line ends here too.
    p.drawLine(c + QPointF(-40, -14), c + QPointF(40, -14));
    p.drawLine(c + QPointF(-22, -40), c + QPointF(-12, -14));
    p.drawLine(c + QPointF(22, -40), c + QPointF(12, -14));
    p.drawLine(c + QPointF(-12, -14), c + QPointF(0, 50));
    p.drawLine(c + QPointF(12, -14), c + QPointF(0, 50));
    if (blank) {
        // The plate comes last to cover the facet lines where the icon goes. It is centred 4 px
        // above c and spans y 32 to 80.
        p.setPen(pen(QColor(0x5A, 0x3E, 0x86), 3));
        p.setBrush(QColor(0xF4, 0xEA, 0xFF, 230));
        p.drawEllipse(c + QPointF(0, -4), 24, 24);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(c + QPointF(-16, -26), 7, 4);
    }
}

// One die face of the board's own die, seen from above.
void die(QPainter &p, int value)
{
    // The 14 px outline reaches 7 px beyond this square, to 33 and 479, leaving 33 px clear on
    // each side of the 512 px image.
    const QRectF r(40, 40, 432, 432);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0xFF, 0xFB, 0xF2));
    g.setColorAt(1, QColor(0xD8, 0xCC, 0xB8));
    p.setPen(pen(INK, 14));
    p.setBrush(g);
    p.drawRoundedRect(r, 86, 86);
    // Row n - 1 holds the pips of face n as steps from the centre, with y growing downward. The
    // table is static, so it is built on the first call and reused by the later ones.
    static const std::vector<std::vector<QPointF>> pips = {
        {{0, 0}},
        {{-1, -1}, {1, 1}},
        {{-1, -1}, {0, 0}, {1, 1}},
        {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
        {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
        {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}}};
    p.setPen(Qt::NoPen);
    // value has to be 1 to 6, as in the loop in pieces(), because it becomes an index without a
    // range check.
    for (const QPointF &d : pips[size_t(value - 1)]) {
        // One step is 118 px, so the two has its pips at (138, 138) and (374, 374). With a radius
        // of 40 they stay 58 px inside the edge of the face.
        const QPointF at = QPointF(256, 256) + d * 118;
        p.setBrush(value == 1 ? QColor(0xC2, 0x2A, 0x2A) : INK);
        p.drawEllipse(at, value == 1 ? 52 : 40, value == 1 ? 52 : 40);
    }
}

// Wood planks with their grain, lit from the top; a brass-bound form for the backgammon seats.
void wood(QPainter &p, int w, int h, bool brass)
{
    // Two ropes up to the beam.
    p.setPen(pen(QColor(0x9A, 0x7A, 0x50), 5));
    // The ropes are drawn before the board, which begins at y 20 and so hides their ends at y 26.
    p.drawLine(QPointF(34, 0), QPointF(40, 26));
    p.drawLine(QPointF(w - 34, 0), QPointF(w - 40, 26));
    // At 200 x 330 the board is 188 x 306, starting at (6, 20). The strip above is for the ropes,
    // and the narrow margins elsewhere hold the outer half of the outline.
    const QRectF board(6, 20, w - 12, h - 24);
    QLinearGradient g(board.topLeft(), board.bottomLeft());
    g.setColorAt(0, QColor(0x8E, 0x5E, 0x36));
    g.setColorAt(1, QColor(0x5A, 0x38, 0x1E));
    p.setPen(pen(INK, 4));
    p.setBrush(g);
    p.drawRoundedRect(board, 16, 16);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(board.adjusted(2, 2, -2, -2), 14, 14);
    // Seams and grain run to the board's sides with round caps, so without this clip they would
    // paint over the ink line. It sits 2 px in, which is the inner half of the 4 px pen.
    p.setClipPath(clip);
    for (int i = 1; i < 5; ++i) {
        // Four seams make five planks: on a board 306 high they fall at y 81.2, 142.4, 203.6 and
        // 264.8.
        const double y = board.top() + board.height() * i / 5.0;
        p.setPen(pen(QColor(0x3A, 0x22, 0x12, 150), 2));
        p.drawLine(QPointF(board.left(), y), QPointF(board.right(), y));
    }
    for (int i = 0; i < 26; ++i) {
        // The 26 grain lines lie about 11.3 px apart on a 330 px image (294 / 26). Each wave
        // swings 2.2 px either way, so neighbours can't touch, and the phase step of 1.7 keeps
        // them from running parallel.
        const double y = board.top() + 6 + i * (board.height() - 12) / 26.0;
        QPainterPath grain;
        grain.moveTo(board.left(), y);
        for (double x = board.left(); x <= board.right(); x += 12)
            grain.lineTo(x, y + 2.2 * std::sin(x * 0.05 + i * 1.7));
        p.setPen(pen(QColor(0x4A, 0x2C, 0x16, 70), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(grain);
    }
    // Lifts the clip before the brass is drawn, so the bands can span the board's full width,
    // outline included.
    p.restore();
    if (brass) {
        p.setPen(pen(INK, 2));
        QLinearGradient b(0, 0, 0, 24);
        b.setColorAt(0, QColor(0xF2, 0xD2, 0x7A));
        b.setColorAt(1, QColor(0xA0, 0x78, 0x30));
        p.setBrush(b);
        for (const QRectF &band : {QRectF(board.left(), board.top() + 18, board.width(), 14),
                                   QRectF(board.left(), board.bottom() - 32, board.width(), 14)})
            p.drawRect(band);
        for (const QPointF &c : {board.topLeft() + QPointF(14, 14), board.topRight() + QPointF(-14, 14),
                                 board.bottomLeft() + QPointF(14, -14), board.bottomRight() + QPointF(-14, -14)})
            p.drawEllipse(c, 7, 7);
    }
}

// The league frame hung over the portrait: a carved frame in the tier's metal, and its mask
// (white where the shimmer runs).
void league(QPainter &p, int w, int h, const QColor &metal, bool mask)
{
    // The two rectangles leave rails 13 px thick. At 174 x 196 the opening is 142 x 164 and stays
    // transparent, so the portrait shows through.
    const QRectF outer(3, 3, w - 6, h - 6), inner(16, 16, w - 32, h - 32);
    QPainterPath ring;
    ring.addRoundedRect(outer, 20, 20);
    QPainterPath hole;
    hole.addRoundedRect(inner, 12, 12);
    // With the hole taken out of the path itself, a single drawPath fills the rails and inks both
    // their edges.
    ring = ring.subtracted(hole);
    // The mask uses the same ring on the same canvas, so it lines up when laid over its frame. It
    // returns before the crest is added.
    if (mask) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(ring);
        return;
    }
    QLinearGradient g(outer.topLeft(), outer.bottomRight());
    // Brightness is multiplied by 1.5 here and divided by 1.7 at the far corner. Gold starts at
    // 232 of 255, so its highlight would overshoot, and Qt takes the excess off the saturation,
    // which makes that corner paler.
    g.setColorAt(0, metal.lighter(150));
    g.setColorAt(0.5, metal);
    g.setColorAt(1, metal.darker(170));
    p.setPen(pen(INK, 3));
    p.setBrush(g);
    p.drawPath(ring);
    p.setPen(pen(QColor(255, 255, 255, 110), 1.5));
    p.drawRoundedRect(outer.adjusted(5, 5, -5, -5), 16, 16);
    // A crest at the top, where the gems sit.
    QPainterPath crest;
    // A quadratic curve goes only halfway towards its control point: ends at 6 and a control at -6
    // put the top at y 0, and 40 with 48 puts the bottom at 44. Measuring from w / 2 keeps the
    // crest centred on both frame widths.
    crest.moveTo(w / 2.0 - 36, 6);
    crest.quadTo(w / 2.0, -6, w / 2.0 + 36, 6);
    crest.lineTo(w / 2.0 + 30, 40);
    crest.quadTo(w / 2.0, 48, w / 2.0 - 30, 40);
    crest.closeSubpath();
    p.setPen(pen(INK, 2.5));
    p.setBrush(g);
    p.drawPath(crest);
}

// The single list of what the tool makes. An image added here is both drawn and checked, in this
// order, with nothing to change in main() or check().
std::vector<Piece> pieces()
{
    std::vector<Piece> out;
    const QString living = QStringLiteral("scenes/match/living/");
    const QString plaque = QStringLiteral("scenes/match/components/plaque/art/");
    out.push_back({QStringLiteral("scenes/match/dice_throw/fx/glow_dot.png"), 64, 64, [](QPainter &p) {
                       glow(p, QPointF(32, 32), 32, Qt::white, 255);
                   }});
    out.push_back({living + QStringLiteral("props/wind.png"), 240, 120, [](QPainter &p) {
                       // A band of swept wind, curled at both ends.
                       for (int i = 0; i < 5; ++i) {
                           QPainterPath s;
                           // The five strands are 15 px apart and weaken downward, from alpha 200
                           // and width 7 at y 30 to alpha 100 and width 3 at y 90.
                           const double y = 30 + i * 15;
                           s.moveTo(18, y + 8);
                           s.cubicTo(70, y - 18, 170, y + 22, 222, y - 4);
                           p.setPen(pen(QColor(255, 255, 255, 200 - i * 25), 7 - i));
                           p.setBrush(Qt::NoBrush);
                           p.drawPath(s);
                       }
                   }});
    out.push_back({living + QStringLiteral("props/power.png"), 128, 128, [](QPainter &p) { gem(p, false); }});
    out.push_back({living + QStringLiteral("props/power_blank.png"), 128, 128, [](QPainter &p) { gem(p, true); }});
    // v is captured by value because the faces are drawn long after this loop has ended.
    for (int v = 1; v <= 6; ++v)
        out.push_back({QStringLiteral("scenes/game/snakes_and_ladders/kit/die_%1.png").arg(v), 512, 512, [v](QPainter &p) { die(p, v); }});

    out.push_back({plaque + QStringLiteral("beam.png"), 582, 88, [](QPainter &p) {
                       QLinearGradient g(0, 14, 0, 74);
                       g.setColorAt(0, QColor(0x7A, 0x52, 0x30));
                       g.setColorAt(1, QColor(0x3E, 0x26, 0x14));
                       p.setPen(pen(INK, 4));
                       p.setBrush(g);
                       p.drawRoundedRect(QRectF(4, 16, 574, 56), 14, 14);
                       // Eight short grain strokes, 70 px apart and 40 px long. The last runs from
                       // x 520 to 560, inside the beam's right edge at 578.
                       p.setPen(pen(QColor(0x2A, 0x18, 0x0C, 160), 2));
                       for (int i = 0; i < 8; ++i)
                           p.drawLine(QPointF(30 + i * 70, 30), QPointF(70 + i * 70, 32));
                   }});
    out.push_back({plaque + QStringLiteral("wood.png"), 200, 330, [](QPainter &p) { wood(p, 200, 330, false); }});
    out.push_back({plaque + QStringLiteral("wood_brass.png"), 200, 330, [](QPainter &p) { wood(p, 200, 330, true); }});
    out.push_back({plaque + QStringLiteral("ribbon.png"), 36, 140, [](QPainter &p) {
                       // Drawn light: the card tints it in the team colour.
                       QPainterPath r;
                       // The top lies on the image's own edge, so the ribbon has no margin above
                       // it. The tails end at y 132 and the notch between them at 118.
                       r.moveTo(4, 0);
                       r.lineTo(32, 0);
                       r.lineTo(32, 132);
                       r.lineTo(18, 118);
                       r.lineTo(4, 132);
                       r.closeSubpath();
                       QLinearGradient g(0, 0, 36, 0);
                       g.setColorAt(0, QColor(0xD8, 0xD8, 0xD8));
                       g.setColorAt(0.5, Qt::white);
                       g.setColorAt(1, QColor(0xB8, 0xB8, 0xB8));
                       p.setPen(pen(INK, 2.5));
                       p.setBrush(g);
                       p.drawPath(r);
                   }});
    out.push_back({plaque + QStringLiteral("lamp.png"), 64, 100, [](QPainter &p) {
                       p.setPen(pen(QColor(0x3A, 0x2A, 0x1E), 3));
                       p.drawLine(QPointF(32, 0), QPointF(32, 18));
                       p.setBrush(QColor(0x4A, 0x38, 0x28));
                       p.setPen(pen(INK, 3));
                       p.drawRoundedRect(QRectF(16, 16, 32, 12), 4, 4);
                       // The glass is translucent and goes in before the base, which overlaps its
                       // last 2 px and hides the lower edge.
                       p.setBrush(QColor(0x30, 0x2A, 0x30, 200));
                       p.drawRoundedRect(QRectF(12, 28, 40, 52), 10, 10);
                       p.setBrush(QColor(0x4A, 0x38, 0x28));
                       p.drawRoundedRect(QRectF(14, 78, 36, 10), 4, 4);
                   }});
    out.push_back({plaque + QStringLiteral("lamp_on.png"), 44, 56, [](QPainter &p) {
                       QRadialGradient g(QPointF(22, 30), 26);
                       g.setColorAt(0, QColor(0xFF, 0xE8, 0xA0));
                       g.setColorAt(1, QColor(0xF0, 0x8A, 0x2A, 220));
                       p.setPen(Qt::NoPen);
                       p.setBrush(g);
                       // This pane is 36 x 48 against the 40 x 52 glass of lamp.png, so centred on
                       // it, it leaves a 2 px rim all round.
                       p.drawRoundedRect(QRectF(4, 4, 36, 48), 9, 9);
                   }});
    out.push_back({plaque + QStringLiteral("lamp_core.png"), 48, 48, [](QPainter &p) {
                       glow(p, QPointF(24, 24), 24, QColor(0xFF, 0xF0, 0xC0), 255);
                   }});
    out.push_back({plaque + QStringLiteral("halo.png"), 200, 200, [](QPainter &p) {
                       glow(p, QPointF(100, 100), 100, QColor(0xFF, 0xB0, 0x60), 200);
                   }});
    out.push_back({plaque + QStringLiteral("clock.png"), 160, 60, [](QPainter &p) {
                       QLinearGradient g(0, 0, 0, 60);
                       g.setColorAt(0, QColor(0x3A, 0x26, 0x18));
                       g.setColorAt(1, QColor(0x22, 0x16, 0x0E));
                       p.setPen(pen(QColor(0xC8, 0x9A, 0x5A), 3));
                       p.setBrush(g);
                       p.drawRoundedRect(QRectF(3, 3, 154, 54), 14, 14);
                   }});
    out.push_back({plaque + QStringLiteral("disc_light.png"), 48, 48, [](QPainter &p) {
                       // The highlight sits up and to the left, 10 px from the disc's centre. With
                       // the disc's radius of 20 that makes 30, so the darkest tone is reached
                       // just at the far edge. disc_dark.png repeats this geometry.
                       QRadialGradient g(QPointF(18, 16), 30);
                       g.setColorAt(0, QColor(0xFF, 0xF6, 0xE0));
                       g.setColorAt(1, QColor(0xD2, 0xB4, 0x84));
                       p.setPen(pen(INK, 3));
                       p.setBrush(g);
                       p.drawEllipse(QPointF(24, 24), 20, 20);
                   }});
    out.push_back({plaque + QStringLiteral("disc_dark.png"), 48, 48, [](QPainter &p) {
                       QRadialGradient g(QPointF(18, 16), 30);
                       g.setColorAt(0, QColor(0x8A, 0x5A, 0x3C));
                       g.setColorAt(1, QColor(0x3A, 0x22, 0x14));
                       p.setPen(pen(INK, 3));
                       p.setBrush(g);
                       p.drawEllipse(QPointF(24, 24), 20, 20);
                   }});
    const struct
    {
        const char *tier;
        QColor metal;
        int w;
    } tiers[] = {{"bronze", QColor(0xB0, 0x6A, 0x34), 174}, {"silver", QColor(0xB8, 0xC4, 0xD0), 174}, {"gold", QColor(0xE8, 0xB8, 0x3A), 180}};
    // Three tiers in two heights, each with and without a mask, give twelve files, from
    // league_short_bronze.png to league_tall_gold_mask.png.
    for (const auto &t : tiers)
        for (const auto &[length, h] : {std::pair<const char *, int>{"short", 196}, {"tall", 222}})
            for (bool mask : {false, true}) {
                const QColor metal = t.metal;
                // h is a structured binding, which a lambda can't capture before C++20, so it is
                // copied into hh. The copies also outlive the loop, as the stored function needs.
                const int w = t.w, hh = h;
                out.push_back({plaque + QStringLiteral("league_%1_%2%3.png").arg(QLatin1String(length), QLatin1String(t.tier),
                                                                                  mask ? QStringLiteral("_mask") : QString()),
                               w, hh, [=](QPainter &p) { league(p, w, hh, metal, mask); }});
            }
    return out;
}

// Reads each listed file back and compares it with its entry. It carries on after a failure, so
// one run reports every bad file.
bool check(const QString &root)
{
    bool ok = true;
    for (const Piece &piece : pieces()) {
        // A missing or unreadable file yields a null image, which the size test below reports with
        // the same message.
        QImageReader r(root + u'/' + piece.path);
        const QImage img = r.read();
        if (img.isNull() || img.width() != piece.w || img.height() != piece.h) {
            std::fprintf(stderr, "torva_living_stage_art: %s is missing or not %d x %d\n", qPrintable(piece.path), piece.w, piece.h);
            ok = false;
            continue;
        }
        bool drawn = false;
        // Looks at every second pixel in both directions, a quarter of the image, and the first
        // one that isn't fully clear ends both loops. A mark lying only on odd rows or columns
        // would not count.
        for (int y = 0; y < img.height() && !drawn; y += 2)
            for (int x = 0; x < img.width() && !drawn; x += 2)
                drawn = qAlpha(img.pixel(x, y)) > 0;
        if (!drawn) {
            std::fprintf(stderr, "torva_living_stage_art: %s is blank\n", qPrintable(piece.path));
            ok = false;
        }
    }
    return ok;
}

} // namespace

// Exits with 0 on success, 1 when a file could not be written or failed the check, and 2 on wrong
// usage.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is the program itself, so three entries mean the word and a directory. With "check"
    // alone there are two, and the word is then taken as the output directory to draw into.
    if (args.size() == 3 && args[1] == u"check")
        return check(args[2]) ? 0 : 1;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: torva_living_stage_art <output dir> | check <output dir>\n");
        return 2;
    }
    bool ok = true;
    // &= doesn't short-circuit, so the remaining pieces are still drawn after one fails.
    for (const Piece &piece : pieces())
        ok &= png_art::write(args[1] + u'/' + piece.path, piece.w, piece.h, [&](QPainter &p, double) { piece.draw(p); },
                             "torva_living_stage_art");
    // The files are read back only if every write succeeded.
    return ok && check(args[1]) ? 0 : 1;
}
