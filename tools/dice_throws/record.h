#pragma once

#include <string>

namespace throws {

// The felt table the dice are thrown on, in die edges: the throw starts near the origin
// heading up +y, walls stand at these lines.
struct Table
{
    static constexpr double LEFT = -3.4, RIGHT = 3.4, NEAR = -2.5, FAR = 5.6;
};

// What a library holds, and why recordings were thrown away while writing it.
struct Tally
{
    int kept = 0, dice_met = 0, off_wall = 0;
    int restless = 0, cocked = 0, apart = 0, backward = 0;
};

// The library's JSON text: forty one-die and sixty two-dice throws from one seed.
std::string record_library(unsigned seed, Tally &tally);

} // namespace throws
