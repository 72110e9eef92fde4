#pragma once

#include <QList>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The kinds of board cell (2 and 5 are not used).
namespace LudoCellType {
Q_NAMESPACE
QML_ELEMENT
enum Type { None = 0, Track = 1, HomePath = 3, StartPosition = 4, Center = 6, PowerInventory = 7 };
Q_ENUM_NS(Type)
} // namespace LudoCellType

// The configuration record of one cell.
struct LudoCellConfig
{
    int cell_id = 0;
    int grid_x = 0;
    int grid_y = 0;
    int type = LudoCellType::Track;
    int owner = 0; // PlayerColor
    int track_index = -1;
    int cell_index = 0;

    QVariantMap to_variant() const;
    static LudoCellConfig from_variant(const QVariantMap &m);
};

// The board's cells on its 15 x 15 grid, unturned: Green's corner bottom left, Red's top
// left, Blue's top right, Yellow's bottom right, the ring running clockwise from Red's
// start. Home paths carry the server's numbers: 52 + 5 x (colour - 1) + step, step 0
// beside the ring. One centre cell per colour, four start slots per colour.
namespace LudoCellLayout {
inline constexpr int GRID = 15;
inline constexpr int RING = 52;
inline constexpr int HOME_FIRST = 52;
inline constexpr int HOME_STEPS = 5;
// The ring cell of a track index 0..51 as (column, row).
QPoint ring_cell(int track_index);
int home_index(int color, int step);
QList<LudoCellConfig> generated();
QVariantList generated_variant();
} // namespace LudoCellLayout
