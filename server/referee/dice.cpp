/*
 * Draws choices from a seeded generator or a script.
 */
#include "referee/dice.h"

namespace local_service {

int SeededDice::pick(int n)
{
    if (n <= 1)
        return 0;
    return int(std::uniform_int_distribution<int>(0, n - 1)(_rng));
}

int ScriptedDice::pick(int n)
{
    if (_picks.isEmpty())
        return _rest.pick(n);
    const int v = _picks.takeFirst();
    // Wraps negatives too: -1 with n 6 gives 5.
    return n <= 1 ? 0 : ((v % n) + n) % n;
}

} // namespace local_service
