// Draws the eight power icons at build time under the paths the power catalogs load
// (assets/ui/b/icons/icon_power_<name>.png), so real art can replace them file by file.
// Each is a full-colour badge in the power's accent with a white glyph: the catalogs draw
// power icons untinted.
//   torva_power_icons <output folder>

#include "art/png_art.h"
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

constexpr int SIZE = 128;
using Glyph = std::function<void(QPainter &)>;

// Round caps and joins let strokes that end on the same point, such as an arrow head's two barbs,
// meet without a notch.
QPen pen(double w, const QColor &c = Qt::white)
{
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// An arrow head at `tip` pointing along `angle_deg`.
void arrow_head(QPainter &p, QPointF tip, double angle_deg, double len)
{
    // Angles follow the painter's y-down axes, so 0 points right, 90 down and 180 left.
    const double a = qDegreesToRadians(angle_deg);
    // Each barb runs back from the tip, 30 degrees off the shaft. For tip (96, 48), angle 0 and
    // length 18, the barbs end near (80.4, 57) and (80.4, 39).
    for (double side : {150.0, -150.0}) {
        const double b = a + qDegreesToRadians(side);
        p.drawLine(tip, tip + QPointF(std::cos(b), std::sin(b)) * len);
    }
}

bool write(const QString &root, const QString &name, const QColor &accent, const Glyph &glyph)
{
    const QString path = root + QStringLiteral("/assets/ui/b/icons/icon_power_%1.png").arg(name);
    return png_art::write(path, SIZE, SIZE, [&](QPainter &p, double) {
        // The light sits up and left of the badge's centre (64, 64). The disc's farthest point is
        // about 87 px from it, so the radius of 90 spreads the shading over the whole disc.
        QRadialGradient g(QPointF(48, 40), 90);
        g.setColorAt(0, accent.lighter(130));
        g.setColorAt(1, accent.darker(150));
        p.setPen(pen(5, accent.darker(220)));
        p.setBrush(g);
        // The 6 px inset leaves room for the rim: half of its 5 px pen lies outside the ellipse.
        p.drawEllipse(QRectF(6, 6, SIZE - 12, SIZE - 12));
        // A glyph starts with no fill and a 9 px white pen; one that needs anything else sets it
        // itself.
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(9));
        glyph(p);
    }, "torva_power_icons");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // QGuiApplication takes argc by reference and removes the options it knows, so this counts
    // what is left.
    if (argc < 2) {
        std::fprintf(stderr, "usage: torva_power_icons <output folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const auto rgb = [](double r, double g, double b) { return QColor::fromRgbF(r, g, b); };
    bool ok = true;

    // &= does not short-circuit, so the remaining icons are still drawn after one fails, and the
    // exit code reports the failure.
    ok &= write(root, "tornado", rgb(0.75, 0.9, 1.0), [](QPainter &p) {
        const double widths[] = {70, 54, 40, 26, 14};
        for (int i = 0; i < 5; ++i) {
            const double w = widths[i];
            // Bars are centred on 64, then nudged right or left in turn for the sway: the first
            // spans 27 to 97, the second 43 to 97.
            const double x = 64 - w / 2 + (i % 2 ? 6 : -2);
            p.drawLine(QPointF(x, 34 + i * 14), QPointF(x + w, 34 + i * 14));
        }
    });
    ok &= write(root, "swap", rgb(0.45, 0.95, 0.85), [](QPainter &p) {
        p.drawLine(QPointF(32, 48), QPointF(94, 48));
        arrow_head(p, QPointF(96, 48), 0, 18);
        p.drawLine(QPointF(96, 80), QPointF(34, 80));
        arrow_head(p, QPointF(32, 80), 180, 18);
    });
    ok &= write(root, "shield", rgb(0.6, 0.8, 1.0), [](QPainter &p) {
        QPainterPath s;
        s.moveTo(64, 28);
        s.lineTo(94, 38);
        // The two curves mirror each other about x = 64 (94 and 34, 82 and 46), so change them as
        // a pair.
        s.cubicTo(94, 70, 82, 88, 64, 100);
        s.cubicTo(46, 88, 34, 70, 34, 38);
        s.closeSubpath();
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawPath(s);
    });
    ok &= write(root, "thief", rgb(1.0, 0.55, 0.55), [](QPainter &p) {
        QPainterPath mask;
        mask.moveTo(26, 56);
        mask.cubicTo(44, 44, 84, 44, 102, 56);
        mask.cubicTo(98, 76, 80, 80, 64, 70);
        mask.cubicTo(48, 80, 30, 76, 26, 56);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(mask);
        // The eye holes are dark ellipses painted over the mask, so they must come after it.
        p.setBrush(QColor(40, 20, 20));
        p.drawEllipse(QPointF(48, 60), 7, 5);
        p.drawEllipse(QPointF(80, 60), 7, 5);
    });
    ok &= write(root, "doubledice", rgb(1.0, 0.85, 0.35), [](QPainter &p) {
        p.setPen(pen(5, QColor(90, 60, 0)));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(26, 30, 40, 40), 8, 8);
        p.drawRoundedRect(QRectF(62, 58, 40, 40), 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 60, 0));
        // The first three pips belong to the upper die, the last two to the lower one, which
        // overlaps its corner.
        for (QPointF c : {QPointF(36, 40), QPointF(56, 60), QPointF(46, 50), QPointF(72, 68), QPointF(92, 88)})
            p.drawEllipse(c, 4.5, 4.5);
    });
    ok &= write(root, "freeze", rgb(0.55, 0.85, 1.0), [](QPainter &p) {
        p.setPen(pen(7));
        const QPointF c(64, 64);
        for (int i = 0; i < 6; ++i) {
            // Starts at 90, straight down, and steps by 60, so one arm also points straight up.
            const double a = qDegreesToRadians(i * 60.0 + 90);
            const QPointF dir(std::cos(a), std::sin(a));
            p.drawLine(c, c + dir * 38);
            const QPointF m = c + dir * 24;
            for (double side : {40.0, -40.0}) {
                const double b = a + qDegreesToRadians(side);
                p.drawLine(m, m + QPointF(std::cos(b), std::sin(b)) * 12);
            }
        }
    });
    ok &= write(root, "reverse", rgb(0.85, 0.55, 1.0), [](QPainter &p) {
        // Qt counts arcs in sixteenths of a degree, anticlockwise when positive: this one runs
        // clockwise from the top to the left side, and the head sits at its start.
        p.drawArc(QRectF(34, 36, 60, 56), 90 * 16, -270 * 16);
        arrow_head(p, QPointF(64, 36), 180, 18);
    });
    ok &= write(root, "speedboost", rgb(1.0, 0.65, 0.3), [](QPainter &p) {
        QPainterPath bolt;
        bolt.moveTo(72, 22);
        bolt.lineTo(40, 70);
        bolt.lineTo(62, 70);
        bolt.lineTo(54, 106);
        bolt.lineTo(88, 56);
        bolt.lineTo(66, 56);
        bolt.closeSubpath();
        p.setPen(pen(4, QColor(120, 60, 0)));
        p.setBrush(Qt::white);
        p.drawPath(bolt);
    });
    return ok ? 0 : 1;
}
