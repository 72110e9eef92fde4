#pragma once

#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QVariantMap>

// The board's numbering and geometry: cells 1..100 in a boustrophedon from the
// bottom-left, every piece in one square board space of GRID units.
class SnlBoardLayout
{
public:
    static constexpr double GRID = 963.7;
    static constexpr int TotalCells = 100;
    static constexpr int Cols = 10;
    static constexpr int Rows = 10;

    // [col, row], row 0 at the bottom; the cell is clamped to 1..100.
    static QPoint GridPos(int cell);
    static int CellFromGridPos(int col, int row);
    static QPointF CellCenter(int cell, QSizeF board_size = QSizeF(GRID, GRID));
    // The inset corner of from_cell that faces to_cell.
    static QPointF CellAttachPoint(int from_cell, int to_cell, QSizeF board_size = QSizeF(GRID, GRID));
    // Boards always come from the server: this is the empty board.
    static QVariantMap GenerateRandom(int snake_count = 8, int ladder_count = 8, int seed = -1);
};
