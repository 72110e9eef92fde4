/*
 * Renders a slice of a recorded throw library into one PNG, a row per throw. The library is read
 * as JSON, each die's frames become a list of poses, and the same two helpers, one for the walls
 * and one for a die, paint both the table map and the close-up cells. The two kinds of picture
 * differ in the View handed to those helpers, which fixes the table point at the centre and the
 * pixels per die edge. One painter serves the whole sheet, so the clip, pen and brush set for one
 * part carry over until something changes them.
 */
#include "strip.h"

#include "library_file.h"
#include "pose.h"
#include "record.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace throws {
namespace {

constexpr int CELL = 100;      // a frame cell, in pixels
// A cell is therefore drawn at 100 / 4.4, about 22.7 pixels per die edge.
constexpr double VIEW = 4.4;   // what a frame cell shows, in die edges
// Counted in recorded frames: at 60 frames a second 6 frames are a tenth of a second, and another
// rate in the library changes the time between cells.
constexpr int EVERY = 6;       // frames between cells
constexpr int PER_LINE = 16;   // frame cells on one line of a row
constexpr double MAP_X0 = -3.8, MAP_X1 = 3.8, MAP_Y0 = -2.8, MAP_Y1 = 8.2;

struct Pose
{
    V3 p;
    Q q;
};

// Pips of a face in its own half-edge coordinates.
const std::vector<std::vector<std::pair<double, double>>> PIPS{
    {{0, 0}},
    {{-0.5, -0.5}, {0.5, 0.5}},
    {{-0.5, -0.5}, {0, 0}, {0.5, 0.5}},
    {{-0.5, -0.5}, {0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}},
    {{-0.5, -0.5}, {0.5, -0.5}, {0, 0}, {-0.5, 0.5}, {0.5, 0.5}},
    {{-0.5, -0.5}, {0.5, -0.5}, {-0.5, 0}, {0.5, 0}, {-0.5, 0.5}, {0.5, 0.5}},
};
// The value each body face shows under the identity labels: +x 3, -x 4, +y 5, -y 2, +z 1, -z 6.
const int VALUE_OF_AXIS[6] = {3, 4, 5, 2, 1, 6};

// Library points into a picture: (x, y) of the table, y drawn up.
struct View
{
    // The table point (cx, cy) lands on pixel `ox`. Image rows grow downwards, hence the minus on
    // y in at().
    double cx, cy, scale;
    QPointF ox;
    QPointF at(double x, double y) const { return ox + QPointF((x - cx) * scale, -(y - cy) * scale); }
};

// The die from straight above: its faces that look up, shaded by how much, with pips,
// and its shadow on the felt pushed aside as it rises.
void draw_die(QPainter &g, const View &v, const Pose &d, const QColor &rim, double alpha)
{
    // A die lying flat has its centre at 0.5, so lift is the height above rest. It is held at zero
    // for a tilted or sunken centre below that.
    const double lift = std::max(d.p.z - 0.5, 0.0);
    const double grow = 1 + 0.12 * lift;
    // The shadow loses 0.08 of its strength per edge of lift, from 0.45 down to 0.15, which it
    // reaches at a lift of 3.75.
    g.setOpacity(alpha * std::clamp(0.45 - 0.08 * lift, 0.15, 0.45));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(20, 40, 25));
    const QPointF sh = v.at(d.p.x + 0.06 + 0.3 * lift, d.p.y - 0.08 - 0.3 * lift);
    const double r = 0.62 * v.scale;
    g.drawEllipse(sh, r, r);
    g.setOpacity(alpha);
    for (int a = 0; a < 6; ++a) {
        const V3 n = d.q.apply(AXES[std::size_t(a)]);
        // Faces turned down or seen edge-on are skipped. Those left belong to a convex body seen
        // from above, so they do not overlap and need no depth sorting.
        if (n.z < 0.01)
            continue;
        // The other two axes span the face: for a = 4 (z), ua is 0 (x) and wa is 1 (y). Doubling
        // the index picks the positive direction of that axis.
        const int ua = (a / 2 + 1) % 3, wa = (a / 2 + 2) % 3;
        const V3 u = d.q.apply(AXES[std::size_t(ua * 2)]) * (0.5 * grow);
        const V3 w = d.q.apply(AXES[std::size_t(wa * 2)]) * (0.5 * grow);
        const V3 c = d.p + n * (0.5 * grow);
        auto pt = [&](double su, double sw) {
            const V3 q = c + u * su + w * sw;
            return v.at(q.x, q.y);
        };
        const int shade = int(120 + 135 * n.z);
        g.setBrush(QColor(shade, shade, int(shade * 0.93)));
        g.setPen(QPen(rim, 1.2));
        g.drawPolygon(QPolygonF{pt(-1, -1), pt(1, -1), pt(1, 1), pt(-1, 1)});
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(30, 30, 30));
        for (const auto &[pu, pw] : PIPS[std::size_t(VALUE_OF_AXIS[a] - 1)]) {
            QPolygonF dot;
            // Pips are ten-sided polygons sent through pt, so they tilt and foreshorten with their
            // face, which a plain ellipse would not do.
            for (int k = 0; k < 10; ++k) {
                const double th = k * M_PI / 5;
                dot << pt(pu + 0.17 * std::cos(th), pw + 0.17 * std::sin(th));
            }
            g.drawPolygon(dot);
        }
    }
    g.setOpacity(1);
}

void draw_walls(QPainter &g, const View &v)
{
    g.setPen(QPen(QColor(120, 80, 40), 3));
    g.setBrush(Qt::NoBrush);
    // With y flipped by the view, left/far is the top left corner of the picture and right/near
    // the bottom right, so the rectangle has positive width and height.
    const QPointF a = v.at(Table::LEFT, Table::FAR), b = v.at(Table::RIGHT, Table::NEAR);
    g.drawRect(QRectF(a, b));
}

std::vector<Pose> frames_of(const QJsonObject &die)
{
    std::vector<Pose> out;
    for (const QJsonValue &f : die.value("frames").toArray()) {
        const QJsonArray a = f.toArray();
        // A frame is seven numbers: the centre x, y, z, then the four parts of the rotation,
        // brought to unit length here.
        out.push_back({{a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble()},
                       Q{a.at(3).toDouble(), a.at(4).toDouble(), a.at(5).toDouble(), a.at(6).toDouble()}.normed()});
    }
    return out;
}

const QColor RIMS[2] = {QColor(200, 40, 40), QColor(40, 80, 210)};

} // namespace

int draw_strip(int argc, char **argv, const QString &library, const QString &png, int first, int count)
{
    // Qt reads this variable while the application object is built, so it must be set first. A
    // value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QJsonObject root;
    if (!read_library(library, root))
        return 1;
    const QJsonArray throws = root.value("throws").toArray();
    const double fps = root.value("sim_fps").toDouble(60.0);
    // The range is cut to what the library holds: with 100 throws, first 95 and count 10 give 5
    // rows. A first past the end leaves count at 0 and ends in the message below.
    first = std::clamp(first, 0, int(throws.size()));
    count = std::clamp(count, 0, int(throws.size()) - first);
    if (count == 0) {
        std::fprintf(stderr, "dice_throws: no throws to draw\n");
        return 1;
    }

    // Two cells' height shows 11 edges, about 18.18 pixels each, which makes the map 139 pixels
    // wide. A row adds 16 pixels for its label and 2 as a gap.
    const double map_scale = 2.0 * CELL / (MAP_Y1 - MAP_Y0);
    const int map_w = int(std::ceil((MAP_X1 - MAP_X0) * map_scale));
    const int row_h = 2 * CELL + 18;
    QImage img(map_w + 8 + PER_LINE * CELL, count * row_h, QImage::Format_RGB32);
    img.fill(QColor(235, 235, 230));
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    QFont font = g.font();
    font.setPixelSize(11);
    g.setFont(font);

    for (int r = 0; r < count; ++r) {
        const QJsonObject t = throws.at(first + r).toObject();
        std::vector<std::vector<Pose>> dice;
        for (const QJsonValue &d : t.value("die").toArray())
            dice.push_back(frames_of(d.toObject()));
        std::size_t len = 0;
        for (const auto &d : dice)
            len = std::max(len, d.size());
        const int top = r * row_h;

        // The whole table: walls, paths, a pose every sixth frame, the impacts.
        const QRectF map(0, top + 16, map_w, 2 * CELL);
        g.fillRect(map, QColor(40, 110, 60));
        g.setClipRect(map);
        const View mv{(MAP_X0 + MAP_X1) / 2, (MAP_Y0 + MAP_Y1) / 2, map_scale, map.center()};
        draw_walls(g, mv);
        for (std::size_t i = 0; i < dice.size(); ++i) {
            QPolygonF path;
            for (const Pose &p : dice[i])
                path << mv.at(p.p.x, p.p.y);
            g.setPen(QPen(RIMS[i].lighter(150), 1.2));
            g.drawPolyline(path);
            g.setPen(Qt::NoPen);
            g.setBrush(QColor(255, 230, 90));
            for (const QJsonValue &m : t.value("die").toArray().at(int(i)).toObject().value("impacts").toArray()) {
                const QJsonArray a = m.toArray();
                g.drawEllipse(mv.at(a.at(2).toDouble(), a.at(3).toDouble()), 2.2, 2.2);
            }
            // The die is drawn in its last frame, after its path and impacts so that it lies on
            // top of them.
            draw_die(g, mv, dice[i].back(), RIMS[i], 1.0);
        }
        g.setClipping(false);
        g.setPen(Qt::black);
        g.drawText(QPointF(2, top + 12), QStringLiteral("#%1  %2 dice  %3 s")
                                             .arg(first + r)
                                             .arg(dice.size())
                                             .arg(t.value("dur").toDouble(), 0, 'f', 2));

        // The frames, every tenth of a second and the last, seen by a camera on the dice.
        std::vector<std::size_t> shown;
        for (std::size_t k = 0; k < len; k += EVERY)
            shown.push_back(k);
        // The last frame rarely falls on a multiple of six: 64 frames give 0, 6, ... 60, and 63 is
        // added here.
        if (shown.back() != len - 1)
            shown.push_back(len - 1);
        // A row has two lines of 16 cells, so a longer throw shows just its first 32 entries.
        shown.resize(std::min<std::size_t>(shown.size(), 2 * PER_LINE));
        for (std::size_t c = 0; c < shown.size(); ++c) {
            const std::size_t k = shown[c];
            const QRectF cell(map_w + 8 + double(c % PER_LINE) * CELL, top + 16 + double(c / PER_LINE) * CELL,
                              CELL - 2, CELL - 2);
            g.fillRect(cell, QColor(40, 110, 60));
            g.setClipRect(cell);
            V3 mid;
            // The camera follows the mean of the dice. A die with fewer frames than the other
            // stays at its last one.
            for (const auto &d : dice)
                mid = mid + d[std::min(k, d.size() - 1)].p * (1.0 / double(dice.size()));
            const View cv{mid.x, mid.y, CELL / VIEW, cell.center()};
            draw_walls(g, cv);
            for (std::size_t i = 0; i < dice.size(); ++i)
                draw_die(g, cv, dice[i][std::min(k, dice[i].size() - 1)], RIMS[i], 1.0);
            // The clip must go before the next cell is filled, since fillRect obeys it too.
            g.setClipping(false);
            g.setPen(Qt::white);
            g.drawText(cell.adjusted(3, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                       QString::number(double(k) / fps, 'f', 2));
        }
    }
    g.end();
    if (!img.save(png)) {
        std::fprintf(stderr, "dice_throws: cannot write %s\n", qPrintable(png));
        return 1;
    }
    return 0;
}

} // namespace throws
