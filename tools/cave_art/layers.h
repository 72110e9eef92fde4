#pragma once

#include <QImage>

// The cave plate's five painted layers, 2560 x 1440 each, lit by the one campfire.
namespace cave_art {

QImage far_wall();    // the back wall, opaque
QImage rock_arches(); // the ceiling, the arched walls, the floor, the falls and the lamp
QImage pool();        // the pool's water on its own
QImage near_rocks();  // the foreground stalagmites and stalactites
QImage dim_layer();   // the login dim's colour (its opacity comes from the dim shader)

} // namespace cave_art
