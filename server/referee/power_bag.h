#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// What ludo and snakes and ladders share about powers: a bag of at most three, the
// outcomes a power event reports, the shield that a bag holds and the thief's rule.
namespace local_service::PowerBag {

constexpr int SLOTS = 3;

enum Outcome {
    Applied = 0,
    BlockedByShield = 1,
    NothingToSteal = 2,
    InventoryFull = 3,
    NoValidTarget = 4,
    InvalidTarget = 5,
    AlreadyOwned = 6,
    BlockedSnake = 7,
};

inline bool full(const QList<int> &bag) { return bag.size() >= SLOTS; }

// Removes one power of the type; false when the bag holds none.
inline bool take(QList<int> &bag, int type) { return bag.removeOne(type); }

inline QJsonArray to_json(const QList<int> &bag)
{
    QJsonArray a;
    for (int p : bag)
        a.append(QJsonObject{{"PowerType", p}});
    return a;
}

// A thief takes the power in one slot of a victim's bag, unless the slot is empty or
// holds another power than the one named, or the thief holds that power already (the one
// Thief being used does not count). Shields and a full bag are each game's to weigh.
inline Outcome steal_outcome(const QList<int> &thief_bag, int thief, const QList<int> &victim_bag, int slot, int type)
{
    if (victim_bag.isEmpty())
        return NothingToSteal;
    if (slot < 0 || slot >= victim_bag.size() || victim_bag[slot] != type)
        return InvalidTarget;
    QList<int> kept = thief_bag;
    kept.removeOne(thief);
    return kept.contains(type) ? AlreadyOwned : Applied;
}

} // namespace local_service::PowerBag
