// Draws the living ludo board: one plate per local seat (that seat's colour at the near
// left, the others clockwise after it) and the board.json whose cells lie on those plates,
// both from one 15 x 15 grid seen in perspective, so the cells and the paint agree; and the
// yard mat. Then checks what it wrote.
//   scenes/game/ludo/living/board.json, plate_red.png, plate_blue.png, plate_yellow.png, plate_green.png
//   scenes/match/living/props/mat.png
//   torva_ludo_living_art <output dir>        draw, then check
//   torva_ludo_living_art check <output dir>  check only

#include "art/png_art.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <cstdio>

namespace {

constexpr int PLATE_W = 2720, PLATE_H = 1520;
constexpr int GRID = 15;
const char *TOOL = "torva_ludo_living_art";
const QString DIR = QStringLiteral("scenes/game/ludo/living/");
const QString MAT = QStringLiteral("scenes/match/living/props/mat.png");

// The corners by key, in play order: near left, far left, far right, near right.
const QStringList CLOCK{"green", "red", "blue", "yellow"};
const QMap<QString, QColor> PAINT{{"red", QColor(0xD6, 0x3C, 0x35)},
                                  {"blue", QColor(0x2F, 0x74, 0xD0)},
                                  {"yellow", QColor(0xF0, 0xB8, 0x26)},
                                  {"green", QColor(0x3C, 0xA4, 0x4C)}};

// The playing field's corners on the plate: far left, far right, near right, near left.
QTransform grid_map()
{
    QTransform t;
    QTransform::quadToQuad(QPolygonF{QPointF(0, 0), QPointF(GRID, 0), QPointF(GRID, GRID), QPointF(0, GRID)},
                           QPolygonF{QPointF(793.5, 195.9), QPointF(1923.3, 195.9), QPointF(2104.6, 1290.4),
                                     QPointF(611.3, 1290.4)},
                           t);
    return t;
}

// The ring in the direction of play (clockwise on the plate), from the far-left corner's
// start (0, 6): 13 cells to the next corner's start.
QList<QPoint> ring()
{
    QList<QPoint> r;
    r << QPoint(0, 6);
    for (int c = 1; c <= 5; ++c) r << QPoint(c, 6);
    for (int y = 5; y >= 0; --y) r << QPoint(6, y);
    r << QPoint(7, 0);
    for (int y = 0; y <= 5; ++y) r << QPoint(8, y);
    for (int c = 9; c <= 14; ++c) r << QPoint(c, 6);
    r << QPoint(14, 7);
    for (int c = 14; c >= 9; --c) r << QPoint(c, 8);
    for (int y = 9; y <= 14; ++y) r << QPoint(8, y);
    r << QPoint(7, 14);
    for (int y = 14; y >= 9; --y) r << QPoint(6, y);
    for (int c = 5; c >= 0; --c) r << QPoint(c, 8);
    r << QPoint(0, 7);
    return r;
}

// Each corner's start on the ring, its lane (walking order) and its yard square.
int start_of(const QString &corner) { return QMap<QString, int>{{"red", 0}, {"blue", 13}, {"yellow", 26}, {"green", 39}}[corner]; }
QList<QPoint> lane_of(const QString &corner)
{
    QList<QPoint> l;
    for (int j = 1; j <= 5; ++j) {
        if (corner == "red") l << QPoint(j, 7);
        else if (corner == "blue") l << QPoint(7, j);
        else if (corner == "yellow") l << QPoint(14 - j, 7);
        else l << QPoint(7, 14 - j);
    }
    return l;
}
QPoint yard_of(const QString &corner)
{
    return QMap<QString, QPoint>{{"red", QPoint(0, 0)}, {"blue", QPoint(9, 0)}, {"yellow", QPoint(9, 9)}, {"green", QPoint(0, 9)}}[corner];
}
QList<int> safe_cells() { return {0, 8, 13, 21, 26, 34, 39, 47}; }
// Where a corner's home pieces stand: a row along the side of the centre square that its
// lane comes in by, inside that side's triangle (the outer two nearer the edge, where the
// triangle narrows).
QList<QPointF> home_places(const QString &corner)
{
    struct Side
    {
        QPointF mid, inward, along;
    };
    const QMap<QString, Side> sides{{"red", {{6, 7.5}, {1, 0}, {0, 1}}},
                                    {"blue", {{7.5, 6}, {0, 1}, {1, 0}}},
                                    {"yellow", {{9, 7.5}, {-1, 0}, {0, 1}}},
                                    {"green", {{7.5, 9}, {0, -1}, {1, 0}}}};
    const Side side = sides.value(corner);
    QList<QPointF> out;
    for (double t : {-0.9, -0.3, 0.3, 0.9})
        out << side.mid + side.along * t + side.inward * (std::abs(t) > 0.5 ? 0.42 : 0.62);
    return out;
}

QPolygonF quad(const QTransform &m, QPointF a, double w, double h)
{
    return m.map(QPolygonF{a, a + QPointF(w, 0), a + QPointF(w, h), a + QPointF(0, h)});
}
QJsonArray pair(QPointF p) { return {std::round(p.x() * 10) / 10, std::round(p.y() * 10) / 10}; }

QJsonObject cell(const QTransform &m, QPoint g)
{
    const QPolygonF q = quad(m, QPointF(g), 1, 1);
    QJsonArray corners;
    for (int i = 0; i < 4; ++i)
        corners.append(pair(q[i]));
    const double s = (QLineF(q[0], q[1]).length() + QLineF(q[3], q[2]).length()) / 2;
    return {{"p", pair(m.map(QPointF(g) + QPointF(0.5, 0.5)))}, {"s", std::round(s * 10) / 10}, {"q", corners}};
}

QJsonObject board()
{
    const QTransform m = grid_map();
    QJsonArray track;
    for (QPoint g : ring())
        track.append(cell(m, g));
    QJsonObject lanes, yards, homes, starts;
    for (const QString &k : CLOCK) {
        QJsonArray lane;
        for (QPoint g : lane_of(k))
            lane.append(cell(m, g));
        lanes.insert(k, lane);
        QJsonArray yard, home;
        const QPoint y = yard_of(k);
        for (int i = 0; i < 4; ++i) {
            const QPointF at = QPointF(y) + QPointF(1.8 + 2.4 * (i % 2), 1.8 + 2.4 * (i / 2));
            yard.append(QJsonObject{{"p", pair(m.map(at))}, {"s", 70}});
            home.append(QJsonObject{{"p", pair(m.map(home_places(k).at(i)))}, {"s", 58}});
        }
        yards.insert(k, yard);
        homes.insert(k, home);
        starts.insert(k, start_of(k));
    }
    QJsonArray safe;
    for (int c : safe_cells())
        safe.append(c);
    const QPointF centre = m.map(QPointF(7.5, 7.5));
    return {{"plate", QJsonArray{PLATE_W, PLATE_H}},
            {"view", QJsonArray{0, 0, PLATE_W, PLATE_H}},
            {"need", QJsonArray{560, 2160}},
            {"track", track},
            {"lanes", lanes},
            {"yards", yards},
            {"home_slots", homes},
            {"start", starts},
            {"centre", QJsonObject{{"p", pair(centre)}}},
            {"die", QJsonObject{{"p", pair(centre - QPointF(0, 60))}, {"s", 92}}},
            {"safe", safe}};
}

void fill_quad(QPainter &p, const QPolygonF &q, const QBrush &b, const QColor &edge = QColor(0x5A, 0x44, 0x2C), double w = 3)
{
    p.setPen(w > 0 ? QPen(edge, w) : Qt::NoPen);
    p.setBrush(b);
    p.drawPolygon(q);
}

// The plate with `local` at the near left: corner CLOCK[k] shows seat CLOCK[(k + place) mod 4].
QImage plate(const QString &local)
{
    QImage img(PLATE_W, PLATE_H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The meadow round the board, darker toward the far edge, with a pond on each side.
    QLinearGradient bg(0, 0, 0, PLATE_H);
    bg.setColorAt(0, QColor(0x1C, 0x33, 0x28));
    bg.setColorAt(1, QColor(0x3A, 0x55, 0x2E));
    p.fillRect(img.rect(), bg);
    for (QRectF pond : {QRectF(300, 480, 380, 520), QRectF(2060, 480, 380, 560)}) {
        QRadialGradient g(pond.center(), pond.width() * 0.7);
        g.setColorAt(0, QColor(0x2C, 0x6E, 0x8A));
        g.setColorAt(1, QColor(0x14, 0x34, 0x48));
        p.setPen(QPen(QColor(0x6B, 0x5A, 0x3A), 10));
        p.setBrush(g);
        p.drawEllipse(pond);
    }
    const QTransform m = grid_map();
    const int place = int(CLOCK.indexOf(local));
    auto seat_at = [&](const QString &corner) { return CLOCK[(CLOCK.indexOf(corner) + place) % 4]; };
    // The wooden frame and the field.
    const QPolygonF field = quad(m, QPointF(0, 0), GRID, GRID);
    const QPolygonF frame = quad(m, QPointF(-0.35, -0.35), GRID + 0.7, GRID + 0.7);
    fill_quad(p, frame, QColor(0x6A, 0x43, 0x22), QColor(0x3A, 0x24, 0x12), 6);
    fill_quad(p, field, QColor(0xF1, 0xE6, 0xC8));
    // The yards in their seats' colours, each with a pale court.
    for (const QString &k : CLOCK) {
        const QColor c = PAINT[seat_at(k)];
        const QPoint y = yard_of(k);
        fill_quad(p, quad(m, QPointF(y), 6, 6), c);
        fill_quad(p, quad(m, QPointF(y) + QPointF(0.7, 0.7), 4.6, 4.6), c.lighter(150), c.darker(140), 4);
    }
    // The ring and the lanes; starts in their seats' colours, safe cells starred.
    const QList<QPoint> r = ring();
    for (int i = 0; i < r.size(); ++i)
        fill_quad(p, quad(m, QPointF(r[i]), 1, 1), QColor(0xFB, 0xF6, 0xE8));
    for (const QString &k : CLOCK) {
        const QColor c = PAINT[seat_at(k)];
        for (QPoint g : lane_of(k))
            fill_quad(p, quad(m, QPointF(g), 1, 1), c);
        fill_quad(p, quad(m, QPointF(r[start_of(k)]), 1, 1), c.lighter(120));
    }
    for (int s : safe_cells()) {
        const QPointF at = m.map(QPointF(r[s]) + QPointF(0.5, 0.5));
        const double rad = QLineF(m.map(QPointF(r[s])), m.map(QPointF(r[s]) + QPointF(1, 0))).length() * 0.28;
        QPainterPath star;
        for (int k = 0; k < 10; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 5, rr = k % 2 ? rad * 0.45 : rad;
            const QPointF v = at + QPointF(std::cos(a) * rr, std::sin(a) * rr * 0.8);
            k ? star.lineTo(v) : star.moveTo(v);
        }
        star.closeSubpath();
        p.setPen(QPen(QColor(0x7A, 0x5C, 0x24), 2));
        p.setBrush(QColor(0xE8, 0xC2, 0x5A));
        p.drawPath(star);
    }
    // The centre: four triangles, each pointing into its seat's lane.
    const QPointF c0 = m.map(QPointF(6, 6)), c1 = m.map(QPointF(9, 6)), c2 = m.map(QPointF(9, 9)), c3 = m.map(QPointF(6, 9)),
                  mid = m.map(QPointF(7.5, 7.5));
    const QMap<QString, QPolygonF> tri{{"red", {c3, c0, mid}}, {"blue", {c0, c1, mid}}, {"yellow", {c1, c2, mid}},
                                       {"green", {c2, c3, mid}}};
    for (const QString &k : CLOCK)
        fill_quad(p, tri[k], PAINT[seat_at(k)], QColor(0x5A, 0x44, 0x2C), 3);
    p.end();
    return img;
}

// The yard mat: a round woven rug, white so the board tints it.
void mat(QPainter &p, double)
{
    const QPointF c(51, 51);
    QRadialGradient g(c, 48);
    g.setColorAt(0, QColor(255, 255, 255, 235));
    g.setColorAt(0.8, QColor(225, 225, 225, 235));
    g.setColorAt(1, QColor(180, 180, 180, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, 48, 30);
    p.setPen(QPen(QColor(150, 150, 150, 200), 2.5));
    p.setBrush(Qt::NoBrush);
    for (double r : {20.0, 32.0})
        p.drawEllipse(c, r, r * 0.62);
}

bool check(const QString &out)
{
    bool ok = true;
    auto fail = [&](const QString &why) {
        std::fprintf(stderr, "%s: %s\n", TOOL, qPrintable(why));
        ok = false;
    };
    QFile f(out + u'/' + DIR + "board.json");
    const QJsonObject b = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    if (b.value("track").toArray().size() != 52)
        fail("board.json has not 52 ring cells");
    QList<int> starts;
    for (const QString &k : CLOCK) {
        if (b.value("lanes").toObject().value(k).toArray().size() != 5)
            fail("lane of " + k + " has not 5 cells");
        if (b.value("yards").toObject().value(k).toArray().size() != 4 || b.value("home_slots").toObject().value(k).toArray().size() != 4)
            fail("yards or home slots of " + k + " are not 4");
        starts << b.value("start").toObject().value(k).toInt(-1);
    }
    for (int k = 0; k < 4; ++k)
        if ((starts[(k + 1) % 4] - starts[k] + 52) % 52 != 13)
            fail("starts are not 13 cells apart in play order");
    if (b.value("safe").toArray().isEmpty())
        fail("no safe cell");
    for (const QString &seat : CLOCK) {
        const QImage img(out + u'/' + DIR + "plate_" + seat + ".png");
        if (img.size() != QSize(PLATE_W, PLATE_H))
            fail("plate of " + seat + " missing or of another size");
        // The near-left yard shows the plate's own seat.
        else if (const QColor at = img.pixelColor(grid_map().map(QPointF(0.3, 14.7)).toPoint()); at != PAINT[seat])
            fail("plate of " + seat + " does not show it at the near left");
    }
    if (QImageReader(out + u'/' + MAT).size() != QSize(102, 102))
        fail("no mat");
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"check")
        return check(args[2]) ? 0 : 1;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s <output dir> | check <output dir>\n", TOOL);
        return 2;
    }
    const QString out = args[1] + u'/';
    bool ok = QDir().mkpath(out + DIR);
    QFile f(out + DIR + "board.json");
    ok &= f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QJsonDocument(board()).toJson(QJsonDocument::Compact)) > 0;
    f.close();
    for (const QString &seat : CLOCK)
        ok &= plate(seat).save(out + DIR + "plate_" + seat + ".png", "PNG");
    ok &= png_art::write(out + MAT, 102, 102, mat, TOOL);
    if (!ok)
        std::fprintf(stderr, "%s: cannot write into %s\n", TOOL, qPrintable(out));
    return ok && check(args[1]) ? 0 : 1;
}
