// Draws the faces atlas of each dice theme: six cells of 128 px in a 3 x 2 grid (values 1
// to 3 on the top row, 4 to 6 below), each face inside a 6 px gutter. RGB is the face's
// colour; alpha is 1 on the body and one half on the inlaid pips, so the shader can tell
// them apart (the half keeps the colour through premultiplication).
//   torva_dice_faces <out dir>   writes <out dir>/<key>.png for every theme
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

constexpr int CELL = 128;
constexpr int GUTTER = 6;

struct Look
{
    const char *key;
    QColor body, edge, pip;
    bool dark_pips;
    int pattern; // 0 plain, 1 khatam star lattice, 2 minakari flowers, 3 turquoise veins, 4 gold brush
};

// Every pip keeps a WCAG contrast of 3:1 at least against the face around it: firoozeh
// takes dark copper pips on its turquoise, red_alt dark pips on its light red, and the
// patterns stay clear of a ring around each pip.
const Look LOOKS[] = {
    {"classic", QColor(244, 236, 218), QColor(214, 200, 176), QColor(40, 30, 24), true, 0},
    {"firoozeh", QColor(64, 190, 196), QColor(34, 140, 150), QColor(84, 44, 16), true, 3},
    {"khatam", QColor(120, 72, 38), QColor(84, 48, 24), QColor(248, 240, 220), false, 1},
    {"minakari", QColor(40, 86, 196), QColor(26, 56, 150), QColor(250, 216, 106), false, 2},
    {"red", QColor(196, 36, 40), QColor(150, 22, 28), QColor(250, 246, 240), false, 0},
    {"red_alt", QColor(240, 110, 104), QColor(200, 72, 70), QColor(70, 10, 16), true, 0},
    {"green", QColor(30, 136, 60), QColor(20, 100, 44), QColor(246, 250, 240), false, 0},
    {"green_alt", QColor(120, 206, 130), QColor(84, 170, 96), QColor(20, 56, 28), true, 0},
    {"magenta", QColor(200, 40, 140), QColor(150, 24, 104), QColor(252, 240, 248), false, 0},
    {"magenta_alt", QColor(240, 140, 200), QColor(206, 104, 166), QColor(72, 16, 50), true, 0},
    {"gold", QColor(232, 178, 50), QColor(180, 124, 20), QColor(74, 44, 10), true, 4},
};

// Pip positions on a 3 x 3 grid (0..2), per value.
const int PIPS[6][6][2] = {
    {{1, 1}},
    {{0, 0}, {2, 2}},
    {{0, 0}, {1, 1}, {2, 2}},
    {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
    {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
    {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}},
};

// Plain face kept around each pip, beyond its edge, so no pattern runs into a pip.
constexpr double CLEAR = 12.0;

void pattern(QPainter &p, const Look &l, const QRectF &face, const QPainterPath &clear)
{
    p.save();
    QPainterPath area;
    area.addRect(face);
    p.setClipPath(area.subtracted(clear));
    // A motif that would reach into the plain ring is left out whole rather than cut.
    auto fits = [&](const QPointF &c, double extent) {
        return !clear.intersects(QRectF(c - QPointF(extent, extent), QSizeF(2 * extent, 2 * extent)));
    };
    QColor ink = l.edge;
    ink.setAlpha(255);
    p.setPen(QPen(ink, 2));
    switch (l.pattern) {
    case 1: // a lattice of small eight-point stars, a shade off the wood so they never read as pips
        p.setPen(QPen(ink, 1));
        for (double y = face.top() + 12; y < face.bottom(); y += 24)
            for (double x = face.left() + 12; x < face.right(); x += 24) {
                if (!fits(QPointF(x, y), 8))
                    continue;
                QPolygonF star;
                for (int k = 0; k < 16; ++k) {
                    const double r = k % 2 ? 3.0 : 7.0, a = k * M_PI / 8;
                    star << QPointF(x + r * std::cos(a), y + r * std::sin(a));
                }
                p.setBrush(QColor(150, 98, 54));
                p.drawPolygon(star);
            }
        break;
    case 2: // scattered enamel flowers
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 9; ++i) {
            const QPointF c(face.left() + 14 + (i % 3) * 44, face.top() + 14 + (i / 3) * 44);
            if (!fits(c, 10))
                continue;
            for (int k = 0; k < 5; ++k) {
                const double a = k * 2 * M_PI / 5;
                p.setBrush(QColor(90, 140, 230));
                p.drawEllipse(c + QPointF(6 * std::cos(a), 6 * std::sin(a)), 4, 4);
            }
        }
        break;
    case 3: // thin veins, a shade darker than the stone
        p.setPen(QPen(QColor(40, 150, 158), 1.5));
        for (int i = 0; i < 5; ++i) {
            QPainterPath v;
            v.moveTo(face.left(), face.top() + 10 + i * 24);
            v.cubicTo(face.left() + 40, face.top() + i * 24, face.left() + 76, face.top() + 30 + i * 24, face.right(),
                      face.top() + 14 + i * 24);
            p.setBrush(Qt::NoBrush);
            p.drawPath(v);
        }
        break;
    case 4: // brushed lines
        for (double y = face.top(); y < face.bottom(); y += 3) {
            p.setPen(QPen(QColor(250, 214, 110, 90), 1));
            p.drawLine(QPointF(face.left(), y), QPointF(face.right(), y + 2));
        }
        break;
    default:
        break;
    }
    p.restore();
}

QImage atlas(const Look &l)
{
    QImage img(CELL * 3, CELL * 2, QImage::Format_ARGB32);
    img.fill(l.edge);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int v = 1; v <= 6; ++v) {
        const QRectF cell((v - 1) % 3 * CELL, (v - 1) / 3 * CELL, CELL, CELL);
        const QRectF face = cell.adjusted(GUTTER, GUTTER, -GUTTER, -GUTTER);
        const double step = face.width() / 3.6, r = face.width() * (v == 1 ? 0.13 : 0.095);
        QList<QPointF> pips;
        QPainterPath clear;
        clear.setFillRule(Qt::WindingFill); // neighbouring rings overlap
        for (int k = 0; k < v; ++k) {
            const QPointF c(face.center().x() + (PIPS[v - 1][k][0] - 1) * step,
                            face.center().y() + (PIPS[v - 1][k][1] - 1) * step);
            pips << c;
            clear.addEllipse(c, r + CLEAR, r + CLEAR);
        }
        QRadialGradient g(face.center(), face.width() * 0.75);
        g.setColorAt(0, l.body.lighter(106));
        g.setColorAt(1, l.body);
        p.fillRect(cell, l.edge);
        p.fillRect(face, g);
        pattern(p, l, face, clear);
        // Pips: half alpha marks the inlay.
        QColor pip = l.pip;
        pip.setAlpha(128);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setPen(Qt::NoPen);
        p.setBrush(pip);
        for (const QPointF &c : pips)
            p.drawEllipse(c, r, r);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: torva_dice_faces <out dir>\n");
        return 2;
    }
    for (const Look &l : LOOKS) {
        const QString path = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + QLatin1String(l.key) + ".png";
        if (!atlas(l).save(path)) {
            std::fprintf(stderr, "dice_faces: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
