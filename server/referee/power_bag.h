#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <initializer_list>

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

// What a seat of either game keeps about its powers.
struct Holder
{
    QList<int> bag;
    bool frozen = false;
    bool won = false;
    int turns_since_power = 0;
    int buys = 0; // powers bought with gems
};

inline bool full(const QList<int> &bag) { return bag.size() >= SLOTS; }

// The guaranteed power falls due once a seat went pity_turns turns without one.
inline bool pity_due(const Holder &h, int pity_turns, bool gained_this_turn)
{
    return pity_turns > 0 && !gained_this_turn && h.turns_since_power >= pity_turns;
}

// A power bought with gems: "" when it may go into the bag, else the gem error code.
inline QString purchase_refusal(const Holder &h, int power, int last_power, bool over)
{
    if (power < 1 || power > last_power)
        return QStringLiteral("INVALID_POWER");
    if (over)
        return QStringLiteral("INVALID_PHASE");
    return full(h.bag) ? QStringLiteral("INVENTORY_FULL") : QString();
}

inline void buy(Holder &h, int power)
{
    h.bag << power;
    ++h.buys;
}

// The name of power n (numbered from 1) in its game's list.
inline QString name_of(std::initializer_list<const char *> names, int power)
{
    return power >= 1 && power <= int(names.size()) ? QString::fromLatin1(names.begin()[power - 1]) : QString();
}

// The seat after `seat` to play: a frozen seat loses that turn, its freeze spent, and
// `spent(seat)` hears of it.
template <class Seat, class Spent>
int next_seat(QVector<Seat> &seats, int seat, Spent spent)
{
    const int n = int(seats.size());
    seat = (seat + 1) % n;
    for (int guard = 0; guard < n && seats[seat].frozen; ++guard) {
        seats[seat].frozen = false;
        ++seats[seat].turns_since_power;
        spent(seat);
        seat = (seat + 1) % n;
    }
    return seat;
}

// What a bag may not hold: more than three powers, or a number the game lacks.
inline void bag_problems(const Holder &h, int last_power, const QString &who, QStringList &out)
{
    if (h.bag.size() > SLOTS)
        out << QStringLiteral("%1 holds %2 powers").arg(who).arg(h.bag.size());
    for (int power : h.bag)
        if (power < 1 || power > last_power)
            out << QStringLiteral("%1 holds power %2").arg(who).arg(power);
}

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
