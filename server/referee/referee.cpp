#include "referee/referee.h"

namespace local_service {

Referee::Referee(Table table, std::unique_ptr<DiceSource> dice) : _table(std::move(table)), _dice(std::move(dice)) {}

Referee::Referee(const Referee &other) : _table(other._table), _dice(other._dice->clone()) {}

std::unique_ptr<Referee> Referee::clone_with_dice(std::unique_ptr<DiceSource> dice) const
{
    std::unique_ptr<Referee> copy = clone();
    copy->_dice = std::move(dice);
    return copy;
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
