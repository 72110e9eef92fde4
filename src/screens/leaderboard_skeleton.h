#pragma once

class QQuickItem;

// Fills a list container with pulsing placeholder rows while the list's data loads: plain
// "b_row" panels that let every touch through, each breathing 0.4 ↔ 1.0 on the frame
// ticker. Row i starts its first breath i × 0.15 s late, once; from then on every row
// repeats every 1.6 s, so the rows keep their stagger (a wait inside every loop would let
// them drift apart).
class LeaderboardSkeleton
{
public:
    static constexpr double LOW = 0.4;
    static constexpr double HIGH = 1.0;
    static constexpr double HALF_SEC = 0.8;
    static constexpr double STAGGER_SEC = 0.15;

    static void populate(QQuickItem *container, int count = 5, double row_height = 110.0);
    // Frees every child of the container.
    static void clear(QQuickItem *container);
};
