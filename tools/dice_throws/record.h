#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace throws {

// The felt table the dice are thrown on, in die edges: the throw starts near the origin
// heading up +y, walls stand at these lines.
struct Table
{
    static constexpr double LEFT = -3.4, RIGHT = 3.4, NEAR = -2.5, FAR = 5.6;
};

// How a recording ended: kept, or dropped because a die was still moving at the time
// limit, a die did not lie flat, the two dice lay too far apart, or the dice went back
// past the hand.
enum class Outcome { Kept, Restless, Cocked, Apart, Backward };

// What a library holds, and why recordings were thrown away while writing it.
struct Tally
{
    int kept = 0, dice_met = 0, off_wall = 0;
    std::array<int, 5> by_outcome{};
    int dropped(Outcome o) const { return by_outcome[std::size_t(o)]; }
};

// The library's JSON text: forty one-die and sixty two-dice throws from one seed.
std::string record_library(unsigned seed, Tally &tally);

} // namespace throws
