/*
 * Converts between cell numbers, grid coordinates and points on a board of a given size.
 * CellAttachPoint builds on CellCenter and that on GridPos, so the clamping in GridPos covers all
 * three. CellFromGridPos is the inverse for coordinates on the board and does not clamp.
 */
#include "game/snakes_and_ladders/snl_board_layout.h"

#include <QVariantList>
#include <QtMath>
#include <algorithm>
#include <cmath>

QPoint SnlBoardLayout::GridPos(int cell)
{
    const int idx = std::clamp(cell, 1, TotalCells) - 1;
    const int row = idx / Cols;
    int col = idx % Cols;
    // Odd rows run right to left: cell 11 has idx 10, row 1, col 0, mirrored to col 9, right above
    // cell 10.
    if (row % 2 == 1)
        col = Cols - 1 - col;
    return QPoint(col, row);
}

int SnlBoardLayout::CellFromGridPos(int col, int row)
{
    return row * Cols + (row % 2 == 0 ? col : Cols - 1 - col) + 1;
}

QPointF SnlBoardLayout::CellCenter(int cell, QSizeF size)
{
    const QPoint g = GridPos(cell);
    const double w = size.width() / Cols;
    const double h = size.height() / Rows;
    // Grid rows count up from the bottom while y grows downwards, hence the flip.
    return QPointF((g.x() + 0.5) * w, (Rows - 1 - g.y() + 0.5) * h);
}

QPointF SnlBoardLayout::CellAttachPoint(int from_cell, int to_cell, QSizeF size)
{
    const QPointF a = CellCenter(from_cell, size);
    const QPointF b = CellCenter(to_cell, size);
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    // Equal cells give no direction, and dividing by len would fail.
    if (qFuzzyIsNull(len))
        return a;
    const QPointF dir = d / len;
    const double ox = 0.2 * size.width() / Cols;
    const double oy = 0.2 * size.height() / Rows;
    const QPointF offsets[4] = {{-ox, -oy}, {ox, -oy}, {ox, oy}, {-ox, oy}};
    int best = 0;
    double best_dot = -2;
    for (int i = 0; i < 4; ++i) {
        const QPointF o = offsets[i];
        const double ol = std::hypot(o.x(), o.y());
        const double dot = ol > 0 ? (o.x() * dir.x() + o.y() * dir.y()) / ol : 0;
        if (dot > best_dot) {
            best_dot = dot;
            best = i;
        }
    }
    return a + offsets[best];
}

QVariantMap SnlBoardLayout::GenerateRandom(int, int, int)
{
    return {{QStringLiteral("Snakes"), QVariantList()}, {QStringLiteral("Ladders"), QVariantList()}};
}
