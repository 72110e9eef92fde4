// Draws the classic backgammon board's art at build time under the paths its scenes load
// (assets/game/backgammon/*.png), so real art can replace it file by file: the board with
// its frame and felt, the two point triangles, the upright checkers, the edge-on slices
// seen in a tray, and their shadows.
//   torva_backgammon_art <output folder>

#include "art/png_art.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const char *TOOL = "torva_backgammon_art";

QColor rgb(double r, double g, double b, double a = 1.0) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

void checker(QPainter &p, int w, int h, const QColor &face, const QColor &rim)
{
    const QRectF outer(2, 2, w - 4, h - 4);
    QRadialGradient g(outer.center() - QPointF(w * 0.12, h * 0.14), w * 0.6);
    g.setColorAt(0, face.lighter(125));
    g.setColorAt(1, face.darker(112));
    p.setPen(QPen(rim, w * 0.04));
    p.setBrush(g);
    p.drawEllipse(outer);
    p.setPen(QPen(rim.lighter(110), w * 0.025));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(outer.adjusted(w * 0.16, h * 0.16, -w * 0.16, -h * 0.16));
}

void slice(QPainter &p, int w, int h, const QColor &face, const QColor &rim)
{
    const QRectF r(2, 2, w - 4, h - 4);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, face.lighter(120));
    g.setColorAt(1, face.darker(125));
    p.setPen(QPen(rim, 2));
    p.setBrush(g);
    p.drawRoundedRect(r, h * 0.35, h * 0.35);
}

void shadow(QPainter &p, int w, int h)
{
    QRadialGradient g(QPointF(w / 2.0, h / 2.0), w / 2.0);
    g.setColorAt(0, rgb(0, 0, 0, 0.45));
    g.setColorAt(1, rgb(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(0, 0, w, h));
}

void point(QPainter &p, int w, int h, const QColor &c)
{
    // The base of the triangle on the bottom edge; the board flips it for the top rows.
    QPainterPath path;
    path.moveTo(0, h);
    path.lineTo(w / 2.0, h * 0.04);
    path.lineTo(w, h);
    path.closeSubpath();
    QLinearGradient g(0, h, 0, 0);
    g.setColorAt(0, c);
    g.setColorAt(1, c.lighter(118));
    p.setPen(QPen(c.darker(140), 2));
    p.setBrush(g);
    p.drawPath(path);
}

void board(QPainter &p, int w, int h)
{
    QLinearGradient wood(0, 0, w, h);
    wood.setColorAt(0, rgb(0.42, 0.24, 0.12));
    wood.setColorAt(0.5, rgb(0.52, 0.31, 0.16));
    wood.setColorAt(1, rgb(0.36, 0.2, 0.1));
    p.setPen(Qt::NoPen);
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(0, 0, w, h), 24, 24);
    // The felt of the two halves, at the halves' default anchors.
    const QColor felt = rgb(0.1, 0.32, 0.24);
    p.setBrush(felt);
    const double top = 0.0608 * h, bottom = 0.9186 * h;
    p.drawRect(QRectF(0.1544 * w, top, (0.4884 - 0.1544) * w, bottom - top));
    p.drawRect(QRectF(0.5535 * w, top, (0.8895 - 0.5535) * w, bottom - top));
    // The bar and the tray strip, a darker wood.
    p.setBrush(rgb(0.3, 0.17, 0.08));
    p.drawRect(QRectF(0.4884 * w + 6, top, (0.5535 - 0.4884) * w - 12, bottom - top));
    p.drawRoundedRect(QRectF(0.8895 * w + 10, top, (1.0 - 0.8895) * w - 20, bottom - top), 10, 10);
    p.drawRoundedRect(QRectF(10, top, 0.1544 * w - 20, bottom - top), 10, 10);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", TOOL);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/assets/game/backgammon/");
    auto put = [&](const char *name, int w, int h, const std::function<void(QPainter &)> &draw) {
        return png_art::write(root + QString::fromLatin1(name), w, h, [&](QPainter &p, double) { draw(p); }, TOOL);
    };
    const QColor ivory = rgb(0.95, 0.92, 0.84), ivory_rim = rgb(0.62, 0.55, 0.44);
    const QColor ebony = rgb(0.16, 0.12, 0.11), ebony_rim = rgb(0.45, 0.36, 0.3);
    bool ok = true;
    ok &= put("board.png", 1280, 900, [](QPainter &p) { board(p, 1280, 900); });
    ok &= put("point_light.png", 96, 400, [](QPainter &p) { point(p, 96, 400, rgb(0.86, 0.74, 0.52)); });
    ok &= put("point_dark.png", 96, 400, [](QPainter &p) { point(p, 96, 400, rgb(0.55, 0.18, 0.14)); });
    ok &= put("bead_white.png", 128, 128, [&](QPainter &p) { checker(p, 128, 128, ivory, ivory_rim); });
    ok &= put("bead_black.png", 128, 128, [&](QPainter &p) { checker(p, 128, 128, ebony, ebony_rim); });
    ok &= put("slice_white.png", 128, 60, [&](QPainter &p) { slice(p, 128, 60, ivory, ivory_rim); });
    ok &= put("slice_black.png", 128, 60, [&](QPainter &p) { slice(p, 128, 60, ebony, ebony_rim); });
    ok &= put("bead_shadow.png", 128, 128, [](QPainter &p) { shadow(p, 128, 128); });
    ok &= put("slice_shadow.png", 128, 60, [](QPainter &p) { shadow(p, 128, 60); });
    return ok ? 0 : 1;
}
