#pragma once

#include <QJsonObject>
#include <QList>

// One offered move as the living board reads it: its kind (0 entering from the bar, 1 a
// plain hop, 2 bearing off), its server positions, the die it spends, whether it hits,
// its legs (each a move of its own; empty for a single hop) and the server's dictionary,
// which goes back unchanged when the player picks it.
struct BgMove
{
    int t = 1;
    int from = 0;
    int to = 0;
    int die = 0;
    bool hit = false;
    QList<BgMove> legs;
    QJsonObject raw;

    // The legs to play: the move itself when it has none.
    QList<BgMove> steps() const { return legs.isEmpty() ? QList<BgMove>{*this} : legs; }
};

// The 28-slot position of backgammon: points 0..23 (+n light, -n dark), light's bar (24),
// dark's bar (25), light's tray (26), dark's tray (27). Sides are +1 light, -1 dark.
class BgSteps
{
public:
    static constexpr int SLOTS = 28;
    static constexpr int BAR_LIGHT = 24;
    static constexpr int BAR_DARK = 25;
    static constexpr int TRAY_LIGHT = 26;
    static constexpr int TRAY_DARK = 27;
    static constexpr int CHECKERS = 15;

    static QList<int> start();
    // 1 when light has borne off all fifteen, -1 for dark, else 0.
    static int winner(const QList<int> &s);
    // A copy of s with m played by side. A leg naming a slot outside the position is
    // skipped with a log line: the position never grows or loses its shape.
    static QList<int> apply(const QList<int> &s, int side, const BgMove &m);
    // A server position's slot: -30 -> 24, -31 -> 25, 30 -> 26, 31 -> 27, others as they are.
    static int key_of(int position);
};
