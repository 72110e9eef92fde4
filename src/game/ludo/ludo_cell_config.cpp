#include "game/ludo/ludo_cell_config.h"

#include <QPoint>

QVariantMap LudoCellConfig::to_variant() const
{
    return {{QStringLiteral("cell_id"), cell_id},     {QStringLiteral("grid_x"), grid_x},
            {QStringLiteral("grid_y"), grid_y},       {QStringLiteral("type"), type},
            {QStringLiteral("owner"), owner},         {QStringLiteral("track_index"), track_index},
            {QStringLiteral("cell_index"), cell_index}};
}

LudoCellConfig LudoCellConfig::from_variant(const QVariantMap &m)
{
    LudoCellConfig c;
    c.cell_id = m.value(QStringLiteral("cell_id"), 0).toInt();
    c.grid_x = m.value(QStringLiteral("grid_x"), 0).toInt();
    c.grid_y = m.value(QStringLiteral("grid_y"), 0).toInt();
    c.type = m.value(QStringLiteral("type"), int(LudoCellType::Track)).toInt();
    c.owner = m.value(QStringLiteral("owner"), 0).toInt();
    c.track_index = m.value(QStringLiteral("track_index"), -1).toInt();
    c.cell_index = m.value(QStringLiteral("cell_index"), 0).toInt();
    return c;
}

namespace LudoCellLayout {

namespace {
// PlayerColor numbers.
constexpr int YELLOW = 1, BLUE = 2, RED = 3, GREEN = 4;

// The ring as runs of cells: a start, a step and a length, clockwise from Red's start.
struct Run
{
    int x, y, dx, dy, n;
};
constexpr Run RUNS[] = {
    {1, 6, 1, 0, 5},   {6, 5, 0, -1, 6}, {7, 0, 1, 0, 1},  {8, 0, 0, 1, 6},   {9, 6, 1, 0, 6},
    {14, 7, 0, 1, 1},  {14, 8, -1, 0, 6}, {8, 9, 0, 1, 6},  {7, 14, -1, 0, 1}, {6, 14, 0, -1, 6},
    {5, 8, -1, 0, 6},  {0, 7, 0, -1, 1},  {0, 6, 0, 0, 1},
};
} // namespace

QPoint ring_cell(int track_index)
{
    int i = ((track_index % RING) + RING) % RING;
    for (const Run &r : RUNS) {
        if (i < r.n)
            return {r.x + r.dx * i, r.y + r.dy * i};
        i -= r.n;
    }
    return {};
}

int home_index(int color, int step) { return HOME_FIRST + HOME_STEPS * (color - 1) + step; }

QList<LudoCellConfig> generated()
{
    QList<LudoCellConfig> out;
    auto add = [&out](int x, int y, int type, int owner, int track, int cell_index) {
        LudoCellConfig c;
        c.cell_id = int(out.size());
        c.grid_x = x;
        c.grid_y = y;
        c.type = type;
        c.owner = owner;
        c.track_index = track;
        c.cell_index = cell_index;
        out.append(c);
    };
    for (int i = 0; i < RING; ++i) {
        const QPoint p = ring_cell(i);
        // Start cells belong to their colour.
        const int owner = i == 0 ? RED : i == 13 ? BLUE : i == 26 ? YELLOW : i == 39 ? GREEN : 0;
        add(p.x(), p.y(), LudoCellType::Track, owner, i, 0);
    }
    // Home paths, step 0 beside the ring: Red along row 7 from the left, Blue down column 7
    // from the top, Yellow along row 7 from the right, Green up column 7 from the bottom.
    for (int step = 0; step < HOME_STEPS; ++step) {
        add(1 + step, 7, LudoCellType::HomePath, RED, home_index(RED, step), step);
        add(7, 1 + step, LudoCellType::HomePath, BLUE, home_index(BLUE, step), step);
        add(13 - step, 7, LudoCellType::HomePath, YELLOW, home_index(YELLOW, step), step);
        add(7, 13 - step, LudoCellType::HomePath, GREEN, home_index(GREEN, step), step);
    }
    // Yards: four slots inside each 6 x 6 corner.
    const struct { int color, ox, oy; } yards[] = {{RED, 0, 0}, {BLUE, 9, 0}, {YELLOW, 9, 9}, {GREEN, 0, 9}};
    for (const auto &y : yards) {
        const QPoint yard_slots[] = {{1, 1}, {4, 1}, {1, 4}, {4, 4}};
        for (int s = 0; s < 4; ++s)
            add(y.ox + yard_slots[s].x(), y.oy + yard_slots[s].y(), LudoCellType::StartPosition, y.color, -1, s);
    }
    // The centre: each colour's triangle faces its home path.
    add(6, 7, LudoCellType::Center, RED, -1, 0);
    add(7, 6, LudoCellType::Center, BLUE, -1, 0);
    add(8, 7, LudoCellType::Center, YELLOW, -1, 0);
    add(7, 8, LudoCellType::Center, GREEN, -1, 0);
    return out;
}

QVariantList generated_variant()
{
    QVariantList out;
    for (const LudoCellConfig &c : generated())
        out.append(c.to_variant());
    return out;
}

} // namespace LudoCellLayout
