// Draws the backgammon living board: the table plate seen in perspective (wood frame, felt,
// the 24 points, the bar, the two trays, the lantern and the tea glass) and, from the same
// numbers (geometry.h), its board.json; the two checker sheets (6 x 6 views a colour) and
// the dice sheet (16 tumble columns by 12 rows). Then it checks what it wrote: every
// point's painted triangle is the homography's image of its board-unit shape, and the
// sheets hold the frames the sprites read.
//   torva_bg_living_art <output dir>          draw, then check
//   torva_bg_living_art check <output dir>    check only

#include "geometry.h"
#include "output.h"
#include "sheets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>

using namespace bg_art;

namespace {

// The paint of the field, the two point colours (drawn position even, odd) and the wood.
const QColor FELT(0x1E, 0x48, 0x3A);
const QColor POINT_A(0xE6, 0xD2, 0xA4);
const QColor POINT_B(0x9C, 0x3B, 0x24);
const QColor WOOD(0x7A, 0x4A, 0x26);
const QColor WOOD_DARK(0x4A, 0x2A, 0x14);
const QColor WELL(0x16, 0x30, 0x28);

double r2(double v) { return std::round(v * 100) / 100; }
QJsonArray pair(QPointF p) { return {r2(p.x()), r2(p.y())}; }

QJsonObject board_json()
{
    const auto H = rows_of(homography());
    QJsonArray h;
    for (const auto &row : H)
        h.append(QJsonArray{row[0], row[1], row[2]});
    QJsonArray points;
    for (int g = 0; g < 24; ++g) {
        const Point pt = point(g);
        points.append(QJsonObject{{"x", pt.x}, {"w", POINT_W}, {"top", pt.top}});
    }
    const auto p = [&](double x, double y) { return project(H, x, y); };
    QJsonArray glints;
    for (const QPointF &c : {p(-FRAME / 2, -FRAME / 2), p(FIELD_W + FRAME / 2, -FRAME / 2), p(FIELD_W + FRAME / 2, FIELD_H + FRAME / 2),
                             p(-FRAME / 2, FIELD_H + FRAME / 2)})
        glints.append(QJsonArray{r2(c.x()), r2(c.y()), 46});
    for (double y : {260.0, 780.0}) {
        const QPointF c = p((BAR_X0 + BAR_X1) / 2, y);
        glints.append(QJsonArray{r2(c.x()), r2(c.y()), 38});
    }
    glints.append(QJsonArray{LANTERN.x(), LANTERN.y() - 70, 54});
    glints.append(QJsonArray{TEA.x() + 30, TEA.y() - 6, 34});
    return {{"plate", QJsonArray{PW, PH}},
            {"view", QJsonArray{VIEW.x(), VIEW.y(), VIEW.width(), VIEW.height()}},
            {"need", QJsonArray{NEED_L, NEED_R}},
            {"H", h},
            {"D", D},
            {"y", QJsonArray{Y_TOP, Y_BOTTOM}},
            {"tips", QJsonArray{tip_y(true), tip_y(false)}},
            {"points", points},
            {"bar", QJsonArray{BAR_X0, BAR_X1}},
            {"wells",
             QJsonObject{{"light", QJsonArray{WELL_X0, WELL_TOP_Y0, WELL_X1, WELL_TOP_Y1}},
                         {"dark", QJsonArray{WELL_X0, WELL_LOW_Y0, WELL_X1, WELL_LOW_Y1}}}},
            {"halves", QJsonObject{{"left", QJsonArray{LEFT_X0, LEFT_X1}}, {"right", QJsonArray{RIGHT_X0, RIGHT_X1}}}},
            {"lantern", pair(LANTERN)},
            {"tea", pair(TEA)},
            {"tea_top", pair(TEA_TOP)},
            {"glints", glints}};
}

// ---- the plate

void cave(QPainter &p)
{
    QLinearGradient g(0, 0, 0, PH);
    g.setColorAt(0, QColor(0x17, 0x12, 0x10));
    g.setColorAt(0.45, QColor(0x26, 0x1D, 0x17));
    g.setColorAt(1, QColor(0x33, 0x27, 0x1D));
    p.fillRect(QRect(0, 0, PW, PH), g);
    // Rock lumps of the walls and the roof, always the same.
    QRandomGenerator rng(12121);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        const QPointF c(rng.bounded(PW), rng.bounded(PH * 0.55));
        const double r = 40 + rng.bounded(140);
        const int v = 0x1E + rng.bounded(26);
        p.setBrush(QColor(v + 6, v, v - 6, 110));
        p.drawEllipse(c, r * 1.4, r);
    }
    // Pebbles of the floor.
    for (int i = 0; i < 700; ++i) {
        const QPointF c(rng.bounded(PW), PH * 0.55 + rng.bounded(PH * 0.45));
        const double k = c.y() / PH;
        const int v = 0x3A + rng.bounded(30);
        p.setBrush(QColor(v + 8, v, v - 10, 120));
        p.drawEllipse(c, 6 * k + rng.bounded(10), 3 * k + rng.bounded(4));
    }
    // The lantern's light on the floor and the walls.
    QRadialGradient light(QPointF(LANTERN.x(), LANTERN.y() + 500), 1500);
    light.setColorAt(0, QColor(0xFF, 0xB0, 0x60, 70));
    light.setColorAt(1, QColor(0xFF, 0xB0, 0x60, 0));
    p.fillRect(QRect(0, 0, PW, PH), light);
}

void table(QPainter &p, const QTransform &H)
{
    const auto at = [&](double x, double y) { return H.map(QPointF(x, y)); };
    const double x0 = -FRAME, y0 = -FRAME, x1 = FIELD_W + FRAME, y1 = FIELD_H + FRAME;
    // Its shadow on the floor, then its near face.
    p.setPen(Qt::NoPen);
    QRadialGradient shade(at(FIELD_W / 2, FIELD_H) + QPointF(0, 70), 1300);
    shade.setColorAt(0, QColor(0, 0, 0, 150));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shade);
    p.drawEllipse(at(FIELD_W / 2, FIELD_H) + QPointF(0, 70), 1250, 150);
    const QPointF a = at(x0, y1), b = at(x1, y1);
    QLinearGradient front(0, a.y(), 0, a.y() + FRONT_PX);
    front.setColorAt(0, WOOD_DARK);
    front.setColorAt(1, QColor(0x2A, 0x16, 0x0A));
    p.setBrush(front);
    p.drawPolygon(QPolygonF{a, b, b + QPointF(0, FRONT_PX), a + QPointF(0, FRONT_PX)});
    const QPointF c = at(x1, y0);
    p.drawPolygon(QPolygonF{c, b, b + QPointF(0, FRONT_PX), c + QPointF(0, 8)});
    const QPointF d = at(x0, y0);
    p.drawPolygon(QPolygonF{d, a, a + QPointF(0, FRONT_PX), d + QPointF(0, 8)});

    // Everything on the table is drawn in board units through the homography.
    p.save();
    p.setTransform(H, true);
    QLinearGradient wood(0, y0, 0, y1);
    wood.setColorAt(0, WOOD.darker(120));
    wood.setColorAt(0.5, WOOD);
    wood.setColorAt(1, WOOD.lighter(112));
    p.setBrush(wood);
    p.drawRect(QRectF(x0, y0, x1 - x0, y1 - y0));
    // Grain along the boards, kept on the table.
    p.setClipRect(QRectF(x0, y0, x1 - x0, y1 - y0));
    QRandomGenerator rng(4848);
    for (int i = 0; i < 160; ++i) {
        const double y = y0 + rng.bounded(y1 - y0);
        const double xa = x0 + rng.bounded(x1 - x0), len = 200 + rng.bounded(900);
        p.setPen(QPen(QColor(0x3A, 0x20, 0x0E, 60 + rng.bounded(60)), 2 + rng.bounded(3)));
        QPainterPath grain(QPointF(xa, y));
        grain.cubicTo(QPointF(xa + len / 3, y + 6), QPointF(xa + 2 * len / 3, y - 6), QPointF(std::min(xa + len, x1), y));
        p.drawPath(grain);
    }
    p.setClipping(false);
    p.setPen(QPen(QColor(0x2A, 0x16, 0x0A), 6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(x0 + 3, y0 + 3, x1 - x0 - 6, y1 - y0 - 6));
    // A brass inlay line round the frame.
    p.setPen(QPen(QColor(0xC8, 0x9A, 0x4A, 200), 5));
    p.drawRect(QRectF(x0 + 30, y0 + 30, x1 - x0 - 60, y1 - y0 - 60));
    // The felt of both halves and the trays, sunk below the wood.
    p.setPen(QPen(QColor(0x24, 0x12, 0x06), 8));
    for (const QRectF &f : {QRectF(LEFT_X0, Y_TOP, LEFT_X1 - LEFT_X0, Y_BOTTOM - Y_TOP),
                            QRectF(RIGHT_X0, Y_TOP, RIGHT_X1 - RIGHT_X0, Y_BOTTOM - Y_TOP)}) {
        p.setBrush(FELT);
        p.drawRect(f);
    }
    for (const QRectF &w : {QRectF(WELL_X0, WELL_TOP_Y0, WELL_X1 - WELL_X0, WELL_TOP_Y1 - WELL_TOP_Y0),
                            QRectF(WELL_X0, WELL_LOW_Y0, WELL_X1 - WELL_X0, WELL_LOW_Y1 - WELL_LOW_Y0)}) {
        QLinearGradient g(w.left(), 0, w.right(), 0);
        g.setColorAt(0, WELL.darker(150));
        g.setColorAt(0.5, WELL);
        g.setColorAt(1, WELL.darker(130));
        p.setBrush(g);
        p.drawRoundedRect(w, 14, 14);
        // The light catching the tray's far lip.
        p.save();
        p.setPen(QPen(WOOD.lighter(140), 4));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(w.left() + 14, w.top() - 5), QPointF(w.right() - 14, w.top() - 5));
        p.restore();
    }
    // Felt speckle: the nap catching the light.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 2400; ++i) {
        const bool left = i % 2 == 0;
        const QPointF q((left ? LEFT_X0 : RIGHT_X0) + rng.bounded(LEFT_X1 - LEFT_X0), Y_TOP + rng.bounded(Y_BOTTOM - Y_TOP));
        p.setBrush(QColor(0x3A, 0x6A, 0x58, 40));
        p.drawEllipse(q, 3, 3);
    }
    // The points, flat so the check can tell them from the felt.
    for (int g = 0; g < 24; ++g) {
        p.setBrush(g % 2 == 0 ? POINT_A : POINT_B);
        p.drawPolygon(triangle(g));
    }
    // Brass on the bar's hinge and the frame's corners.
    p.setBrush(QColor(0xD8, 0xB0, 0x5A));
    for (double y : {260.0, 780.0})
        p.drawRoundedRect(QRectF((BAR_X0 + BAR_X1) / 2 - 14, y - 60, 28, 120), 8, 8);
    for (const QPointF &c : {QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)}) {
        const QPointF in((c.x() < 0 ? 1 : -1) * FRAME / 2, (c.y() < 0 ? 1 : -1) * FRAME / 2);
        p.drawEllipse(c + in, 26, 26);
    }
    p.restore();
}

void lantern(QPainter &p)
{
    const QPointF c = LANTERN;
    p.setPen(QPen(QColor(0x60, 0x50, 0x40), 4));
    p.drawLine(QPointF(c.x(), 0), c + QPointF(0, -92));
    QRadialGradient glow(c, 300);
    glow.setColorAt(0, QColor(0xFF, 0xC8, 0x70, 150));
    glow.setColorAt(1, QColor(0xFF, 0xA0, 0x40, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, 300, 300);
    // Cap, glass with its flame, base.
    p.setBrush(QColor(0x3A, 0x2A, 0x1A));
    p.drawPolygon(QPolygonF{c + QPointF(-46, -60), c + QPointF(46, -60), c + QPointF(26, -92), c + QPointF(-26, -92)});
    QLinearGradient glass(c.x() - 40, 0, c.x() + 40, 0);
    glass.setColorAt(0, QColor(0xE0, 0x90, 0x40));
    glass.setColorAt(0.5, QColor(0xFF, 0xEA, 0xA8));
    glass.setColorAt(1, QColor(0xD0, 0x80, 0x38));
    p.setBrush(glass);
    p.drawRoundedRect(QRectF(c.x() - 40, c.y() - 60, 80, 110), 14, 14);
    p.setBrush(QColor(0xFF, 0xFF, 0xE0));
    p.drawEllipse(c + QPointF(0, 4), 12, 22);
    p.setPen(QPen(QColor(0x3A, 0x2A, 0x1A), 6));
    for (double x : {-40.0, 0.0, 40.0})
        p.drawLine(c + QPointF(x, -60), c + QPointF(x * 0.9, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A, 0x2A, 0x1A));
    p.drawRoundedRect(QRectF(c.x() - 50, c.y() + 48, 100, 20), 6, 6);
}

void tea(QPainter &p)
{
    const QPointF c = TEA;
    p.setPen(Qt::NoPen);
    // A stool beside the table, the saucer, the glass and the tea in it.
    p.setBrush(QColor(0x4A, 0x2C, 0x16));
    p.drawRect(QRectF(c.x() - 60, c.y() + 110, 18, 180));
    p.drawRect(QRectF(c.x() + 42, c.y() + 110, 18, 180));
    p.setBrush(QColor(0x7A, 0x4A, 0x26));
    p.drawEllipse(QPointF(c.x(), c.y() + 104), 96, 32);
    p.setBrush(QColor(0xE8, 0xE4, 0xD8));
    p.drawEllipse(QPointF(c.x(), c.y() + 88), 74, 18);
    QPainterPath body;
    body.moveTo(c + QPointF(-34, -8));
    body.cubicTo(c + QPointF(-40, 30), c + QPointF(-16, 40), c + QPointF(-22, 84));
    body.lineTo(c + QPointF(22, 84));
    body.cubicTo(c + QPointF(16, 40), c + QPointF(40, 30), c + QPointF(34, -8));
    body.closeSubpath();
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 70));
    p.drawPath(body);
    QPainterPath liquid;
    liquid.moveTo(c + QPointF(-33, 8));
    liquid.cubicTo(c + QPointF(-38, 30), c + QPointF(-15, 40), c + QPointF(-20, 82));
    liquid.lineTo(c + QPointF(20, 82));
    liquid.cubicTo(c + QPointF(15, 40), c + QPointF(38, 30), c + QPointF(33, 8));
    liquid.closeSubpath();
    p.setBrush(QColor(0xA8, 0x38, 0x14));
    p.drawPath(liquid);
    p.setBrush(QColor(0xC8, 0x5A, 0x22));
    p.drawEllipse(TEA_TOP, 32, 7);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 160), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(c.x(), c.y() - 8), 34, 8);
}

QImage plate()
{
    QImage img(PW, PH, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    cave(p);
    table(p, homography());
    tea(p);
    lantern(p);
    QRadialGradient vignette(QPointF(PW / 2.0, PH * 0.55), PW * 0.75);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 140));
    p.fillRect(img.rect(), vignette);
    return img;
}

// The nearest of the plate's three field paints.
int paint_at(const QImage &img, QPointF at)
{
    const QColor c = img.pixelColor(at.toPoint());
    int best = -1;
    double best_d = 1e9;
    const QColor paints[3] = {FELT, POINT_A, POINT_B};
    for (int i = 0; i < 3; ++i) {
        const double d = std::pow(c.red() - paints[i].red(), 2) + std::pow(c.green() - paints[i].green(), 2) +
                         std::pow(c.blue() - paints[i].blue(), 2);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best_d < 40 * 40 ? best : -1;
}

// board.json holds every key the board reads, and the plate shows each point where board.json
// says it is: inside the projected triangle its own paint, just past the tip the felt.
bool check_board(const QString &root)
{
    QFile f(root + u'/' + DIR + QStringLiteral("board.json"));
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("board.json is missing"));
    const QJsonObject b = QJsonDocument::fromJson(f.readAll()).object();
    for (const char *key : {"plate", "view", "need", "H", "D", "y", "tips", "points", "bar", "wells", "halves", "lantern",
                            "tea", "tea_top", "glints"})
        if (!b.contains(QLatin1String(key)))
            return fail(QStringLiteral("board.json lacks %1").arg(QLatin1String(key)));
    std::array<std::array<double, 3>, 3> H{};
    const QJsonArray rows = b.value("H").toArray();
    if (rows.size() != 3)
        return fail(QStringLiteral("H is not three rows"));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            H[r][c] = rows[r].toArray().at(c).toDouble();
    const QJsonArray points = b.value("points").toArray(), y = b.value("y").toArray(), tips = b.value("tips").toArray();
    if (points.size() != 24 || y.size() != 2 || tips.size() != 2)
        return fail(QStringLiteral("board.json needs 24 points, y and tips"));
    const QImage img(root + u'/' + DIR + QStringLiteral("plate.png"));
    if (img.size() != QSize(PW, PH))
        return fail(QStringLiteral("plate.png is missing or of the wrong size"));
    const QJsonArray size = b.value("plate").toArray();
    if (size.at(0).toInt() != img.width() || size.at(1).toInt() != img.height())
        return fail(QStringLiteral("plate in board.json is not the picture's size"));
    for (int g = 0; g < 24; ++g) {
        const QJsonObject pt = points[g].toObject();
        const bool top = pt.value("top").toBool();
        const double x = pt.value("x").toDouble(), w = pt.value("w").toDouble();
        const double edge = y.at(top ? 0 : 1).toDouble(), tip = tips.at(top ? 0 : 1).toDouble();
        const double dir = tip > edge ? 1 : -1;
        const int want = g % 2 == 0 ? 1 : 2;
        // Along the axis, and beside it half way down where the triangle is half as wide.
        const QList<QPointF> inside{{x, edge + (tip - edge) * 0.2}, {x, edge + (tip - edge) * 0.8},
                                    {x - w * 0.18, edge + (tip - edge) * 0.5}, {x + w * 0.18, edge + (tip - edge) * 0.5},
                                    {x - w * 0.38, edge + (tip - edge) * 0.08}, {x + w * 0.38, edge + (tip - edge) * 0.08}};
        for (const QPointF &q : inside)
            if (paint_at(img, project(H, q.x(), q.y())) != want)
                return fail(QStringLiteral("point %1 is not painted where board.json puts it").arg(g));
        const QList<QPointF> outside{{x, tip + dir * 24}, {x - w * 0.36, edge + (tip - edge) * 0.5},
                                     {x + w * 0.36, edge + (tip - edge) * 0.5}};
        for (const QPointF &q : outside)
            if (paint_at(img, project(H, q.x(), q.y())) != 0)
                return fail(QStringLiteral("point %1 spills past its shape").arg(g));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"check")
        return check_board(args[2]) && sheets::check(args[2]) ? 0 : 1;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s <output dir> | check <output dir>\n", TOOL);
        return 2;
    }
    const QString root = args[1];
    bool ok = save_json(root, QStringLiteral("board.json"), board_json());
    // A lighter compression for the big plate.
    ok &= save(root, QStringLiteral("plate.png"), plate(), 40);
    ok &= sheets::write(root);
    return ok && check_board(root) && sheets::check(root) ? 0 : 1;
}
