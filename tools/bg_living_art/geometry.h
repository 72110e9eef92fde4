#pragma once

// The table's numbers, once: the painter, board.json and the check all read them, so the
// points the board places checkers on are the points the plate shows.
//
// Board units are the flat table's own: the field spans (0, 0) to (2080, 1040), y toward
// the near side. The plate is drawn for the dark seat near: its home (points 0 to 5) is
// the near right quarter beside the bottom tray; light's home (18 to 23) the far right.

#include <QJsonArray>
#include <QJsonObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>

namespace bg_art {

inline const QString DIR = QStringLiteral("scenes/game/backgammon/living/");
constexpr int PW = 2560, PH = 1440;
constexpr double FIELD_W = 2080, FIELD_H = 1040;
// The field's corners on the plate: board (0, 0), (2080, 0), (2080, 1040), (0, 1040).
inline const std::array<QPointF, 4> CORNERS{QPointF(590, 318), QPointF(1970, 318), QPointF(2262, 1236),
                                            QPointF(298, 1236)};
// Inner edges of the field, a point's depth, its width, the checker's diameter.
constexpr double Y_TOP = 40, Y_BOTTOM = 1000;
constexpr double DEPTH = 432;
constexpr double POINT_W = 140;
constexpr double D = 124;
// The two halves of points, the bar between them, the divider and the trays beside them.
constexpr double LEFT_X0 = 40, LEFT_X1 = 880;
constexpr double BAR_X0 = 880, BAR_X1 = 1040;
constexpr double RIGHT_X0 = 1040, RIGHT_X1 = 1880;
constexpr double WELL_X0 = 1910, WELL_X1 = 2050;
constexpr double WELL_TOP_Y0 = 40, WELL_TOP_Y1 = 480;
constexpr double WELL_LOW_Y0 = 560, WELL_LOW_Y1 = 1000;
// The wooden frame around the field (board units beyond it) and its near face (pixels).
constexpr double FRAME = 90;
constexpr double FRONT_PX = 46;
// Plate pixels of the props.
inline const QPointF LANTERN(1280, 168);
inline const QPointF TEA(2456, 1052);
inline const QPointF TEA_TOP(2456, 1060);
// What must show: the stage's rows y..y+h and the columns left..right.
inline const QRectF VIEW(0, 60, PW, 1350);
constexpr double NEED_L = 230, NEED_R = 2500;

inline QTransform homography()
{
    QTransform t;
    QTransform::quadToQuad(QPolygonF{QPointF(0, 0), QPointF(FIELD_W, 0), QPointF(FIELD_W, FIELD_H), QPointF(0, FIELD_H)},
                           QPolygonF{CORNERS[0], CORNERS[1], CORNERS[2], CORNERS[3]}, t);
    return t;
}

// The map as board.json writes it: rows acting on (x, y, 1) as a column, the last entry 1.
inline std::array<std::array<double, 3>, 3> rows_of(const QTransform &t)
{
    const double n = t.m33();
    return {{{t.m11() / n, t.m21() / n, t.m31() / n}, {t.m12() / n, t.m22() / n, t.m32() / n},
             {t.m13() / n, t.m23() / n, 1.0}}};
}

inline QPointF project(const std::array<std::array<double, 3>, 3> &H, double x, double y)
{
    const double w = H[2][0] * x + H[2][1] * y + H[2][2];
    return {(H[0][0] * x + H[0][1] * y + H[0][2]) / w, (H[1][0] * x + H[1][1] * y + H[1][2]) / w};
}

// A drawn position's point: 0 to 11 along the bottom row from the near right corner
// leftward, 12 to 23 along the top row from the far left corner rightward.
struct Point
{
    double x;
    bool top;
};
inline Point point(int g)
{
    const bool top = g >= 12;
    const int i = top ? g - 12 : 11 - g; // 0 = leftmost of the row
    const double x = i < 6 ? LEFT_X0 + POINT_W * (i + 0.5) : RIGHT_X0 + POINT_W * (i - 6 + 0.5);
    return {x, top};
}
inline double tip_y(bool top) { return top ? Y_TOP + DEPTH : Y_BOTTOM - DEPTH; }

// A point's painted triangle in board units: its base on the field's edge, its tip inward.
inline QPolygonF triangle(int g)
{
    const Point pt = point(g);
    const double h = POINT_W / 2 - 2;
    const double e = pt.top ? Y_TOP : Y_BOTTOM;
    return QPolygonF{QPointF(pt.x - h, e), QPointF(pt.x + h, e), QPointF(pt.x, tip_y(pt.top))};
}

} // namespace bg_art
