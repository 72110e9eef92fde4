#pragma once

// The checker and dice sheets of the backgammon living board.
//   pieces/checker_light.png, pieces/checker_dark.png   6 x 6 frames of 192 pixels: frame f
//       is the disc (radius 80 pixels, thickness 0.42 of that) seen at 5·f degrees, its
//       mid-plane centred in the frame
//   pieces/dice.png   16 columns by 12 rows of 128 pixels: row (value - 1)·2 + yaw, column
//       the tumble frame (0 at rest, the value on top); the side is 65.3 pixels and the
//       die's foot lies 0.36 of it below the frame's centre

#include <QString>

namespace bg_art::sheets {

constexpr int CHECKER_CELL = 192, CHECKER_COLS = 6;
constexpr double CHECKER_R = 80, CHECKER_THICK = 0.42;
constexpr int DIE_CELL = 128, DIE_COLS = 16, DIE_ROWS = 12;
constexpr double DIE_SIDE = 65.3;

bool write(const QString &root);
bool check(const QString &root);

} // namespace bg_art::sheets
