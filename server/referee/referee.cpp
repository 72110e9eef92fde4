/*
 * Holds the seats and dice of a game and supplies the parts that need no rules of their own:
 * copying, the first checks on an intent, seat lookup and JSON helpers. Those checks lean on the
 * game's own accepts, winner and current_seat. Gem actions are refused or do nothing here unless a
 * game overrides them.
 */
#include "referee/referee.h"

namespace local_service {

Referee::Referee(Table table, std::unique_ptr<DiceSource> dice) : _table(std::move(table)), _dice(std::move(dice)) {}

// A unique_ptr cannot be copied, so the dice are cloned and the copy owns its own source. The
// other referee's dice must not be null.
Referee::Referee(const Referee &other) : _table(other._table), _dice(other._dice->clone()) {}

std::unique_ptr<Referee> Referee::clone_with_dice(std::unique_ptr<DiceSource> dice) const
{
    std::unique_ptr<Referee> copy = clone();
    copy->_dice = std::move(dice);
    return copy;
}

QList<int> distinct_values(const QList<int> &values)
{
    QList<int> out;
    for (int v : values)
        if (!out.contains(v))
            out << v;
    return out;
}

QJsonArray json_ints(const QList<int> &values)
{
    QJsonArray a;
    for (int v : values)
        a.append(v);
    return a;
}

// value() returns a copy, so the longer list has to be put back. A missing key reads as an empty
// array, which starts the group.
void append_grouped(QJsonObject &groups, const QString &key, const QJsonObject &item)
{
    QJsonArray list = groups.value(key).toArray();
    list.append(item);
    groups.insert(key, list);
}

QString Referee::refusal(int seat, int type) const
{
    if (!accepts(type))
        return QStringLiteral("not an intent of this game");
    // Tested before the seat: current_seat is -1 once the game is over, so the next check would
    // give the wrong reason.
    if (over())
        return QStringLiteral("the game is over");
    if (seat != current_seat())
        return QStringLiteral("not your turn");
    return {};
}

void Referee::insert_seat_records(QJsonObject &record) const
{
    for (int i = 0; i < _table.seats.size(); ++i) {
        const SeatCard &card = _table.seats[i];
        record.insert(QStringLiteral("Player%1").arg(i + 1),
                      QJsonObject{{"PlayerId", card.id}, {"DisplayName", card.name}, {"AvatarUrl", card.avatar}, {"Level", card.level}});
    }
}

int Referee::seat_of(const QString &player_id) const
{
    for (int i = 0; i < _table.seats.size(); ++i)
        if (_table.seats[i].id == player_id)
            return i;
    return -1;
}

QString Referee::can_rethrow(int) const { return QStringLiteral("INVALID_PHASE"); }
void Referee::rethrow(int) {}
int Referee::rethrows_used(int) const { return 0; }
QString Referee::can_grant(int, int) const { return QStringLiteral("INVALID_POWER"); }
void Referee::grant(int, int) {}
int Referee::power_buys_used(int) const { return 0; }
QString Referee::power_name(int) const { return {}; }

} // namespace local_service
