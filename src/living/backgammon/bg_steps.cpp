/*
 * Does the board arithmetic on a plain list of signed counts, without drawing and without judging
 * whether a move is legal. The list apply returns has the shape that apply and winner take, so
 * moves can be chained from the opening position. Nothing is kept between calls.
 */
#include "living/backgammon/bg_steps.h"

#include "core/log.h"

namespace {

bool in_range(const QList<int> &s, int k)
{
    return k >= 0 && k < s.size();
}

} // namespace

QList<int> BgSteps::start()
{
    QList<int> s(SLOTS, 0);
    s[0] = 2;
    s[11] = 5;
    s[16] = 3;
    s[18] = 5;
    s[23] = -2;
    s[12] = -5;
    s[7] = -3;
    s[5] = -5;
    return s;
}

int BgSteps::winner(const QList<int> &s)
{
    if (s.size() != SLOTS)
        return 0;
    if (s[TRAY_LIGHT] == CHECKERS)
        return 1;
    if (s[TRAY_DARK] == CHECKERS)
        return -1;
    return 0;
}

int BgSteps::key_of(int position)
{
    switch (position) {
    case -30: return BAR_LIGHT;
    case -31: return BAR_DARK;
    case 30: return TRAY_LIGHT;
    case 31: return TRAY_DARK;
    default: return position;
    }
}

QList<int> BgSteps::apply(const QList<int> &s, int side, const BgMove &m)
{
    QList<int> out = s;
    if (out.size() != SLOTS || (side != 1 && side != -1))
        return out;
    for (const BgMove &leg : m.steps()) {
        // An entering leg takes its bar from the side, so leg.from is not read for it.
        const int from = leg.t == 0 ? (side > 0 ? BAR_LIGHT : BAR_DARK) : leg.from;
        const bool off = leg.t == 2;
        const int to = off ? (side > 0 ? TRAY_LIGHT : TRAY_DARK) : leg.to;
        // Points are 0..23 for a hop's ends; anything else cannot be played on the copy.
        const bool from_ok = leg.t == 0 || (from >= 0 && from < BAR_LIGHT);
        const bool to_ok = off || (to >= 0 && to < BAR_LIGHT);
        if (!from_ok || !to_ok || !in_range(out, from) || !in_range(out, to)) {
            Log::warn(QStringLiteral("bg steps: a leg from {from} to {to} outside the board skipped"),
                      {{QStringLiteral("from"), leg.from}, {QStringLiteral("to"), leg.to}});
            continue;
        }
        // Bars hold plain counts for either side, so 1 comes off; points are signed, so a dark hop
        // from -3 leaves -3 - (-1) = -2.
        if (leg.t == 0)
            out[from] -= 1;
        else
            out[from] -= side;
        if (off) {
            out[to] += 1;
            continue;
        }
        // Exactly one opposing checker gives -1: dark landing on +1 clears the point, adds one to
        // light's bar and then leaves -1 there.
        if (out[to] * side == -1) {
            out[to] = 0;
            out[side > 0 ? BAR_DARK : BAR_LIGHT] += 1;
        }
        out[to] += side;
    }
    return out;
}
