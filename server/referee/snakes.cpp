/*
 * Runs a match of snakes and ladders as a small state machine over one set of turn flags. A turn
 * goes from roll to commit, which moves the bead and may open a draft that choose must settle;
 * then _turn_done is set and the caller has to call next_turn. Powers may be used before the roll
 * or between roll and commit, but not while a draft is open. intents and activate both judge a
 * power through outcome, so what is offered and what takes effect follow the same rules.
 */
#include "referee/snakes.h"

#include "core/json_read.h"
#include "core/network/message_type.h"

#include <algorithm>
#include <utility>

namespace local_service {

namespace {

// The default of -1 suits slots, where 0 is a real one. Callers that read a power pass 0 instead,
// since powers are numbered from 1.
int read(const QJsonObject &o, const char *key, int fallback = -1) { return JsonRead::whole(o.value(QLatin1String(key)), fallback); }

} // namespace

// Each span runs from the head to the tail. Across both classic lists no cell is used twice, so
// one slide or climb never leads into another.
QList<SnlSpan> SnakesReferee::classic_snakes()
{
    return {{16, 6}, {47, 26}, {49, 11}, {56, 53}, {62, 19}, {64, 60}, {87, 24}, {93, 73}, {95, 75}, {98, 78}};
}

QList<SnlSpan> SnakesReferee::classic_ladders()
{
    return {{1, 38}, {4, 14}, {9, 31}, {21, 42}, {28, 84}, {36, 44}, {51, 67}, {71, 91}, {80, 96}};
}

// The classic board is used only when both lists are empty; a board with ladders alone stays as
// given. The spans must be settled before the power cells are spawned, because spawning keeps off
// their ends.
SnakesReferee::SnakesReferee(Table table, std::unique_ptr<DiceSource> dice, SnlRules rules)
    : Referee(std::move(table), std::move(dice)), _rules(std::move(rules)), _players(seat_count())
{
    if (_rules.snakes.isEmpty() && _rules.ladders.isEmpty()) {
        _rules.snakes = classic_snakes();
        _rules.ladders = classic_ladders();
    }
    for (int i = 0; i < _rules.power_cells; ++i)
        spawn_power_cell();
}

void SnakesReferee::set_turn(int seat)
{
    _turn = seat;
    reset_turn();
}

// Leaves _unused, _event and _last_dice alone. It does clear _gained, so next_turn has to read
// that flag first.
void SnakesReferee::reset_turn()
{
    _needs_roll = true;
    _awaiting_commit = false;
    _pending.clear();
    _double_dice = false;
    _draft.clear();
    _turn_done = false;
    _gained = false;
}

bool SnakesReferee::is_end(int cell) const
{
    for (const QList<SnlSpan> *list : {&_rules.snakes, &_rules.ladders})
        for (const SnlSpan &s : *list)
            if (s.from == cell || s.to == cell)
                return true;
    return false;
}

// Follows one span only. The flags are set to true but never to false, so the caller must start
// them as false; either pointer may be null.
int SnakesReferee::rest_of(int cell, bool *snake, bool *ladder) const
{
    for (const SnlSpan &s : _rules.snakes)
        if (s.from == cell) {
            if (snake)
                *snake = true;
            return s.to;
        }
    for (const SnlSpan &l : _rules.ladders)
        if (l.from == cell) {
            if (ladder)
                *ladder = true;
            return l.to;
        }
    return cell;
}

// Chooses among the cells from 2 to just below GOAL that touch no snake or ladder and hold no
// power yet. Beads are not considered. When no cell is left, nothing is added.
void SnakesReferee::spawn_power_cell()
{
    QList<int> cells;
    for (int cell = 2; cell < GOAL; ++cell)
        if (!is_end(cell) && !_power_cells.contains(cell))
            cells << cell;
    if (!cells.isEmpty())
        _power_cells << cells[dice().pick(int(cells.size()))];
}

void SnakesReferee::open_draft(bool after_move)
{
    QList<int> pool{SpeedBoost, Reverse, Freeze, DoubleDice, Shield, Thief};
    _draft.clear();
    // takeAt removes each pick from the pool, so the three offers differ.
    for (int i = 0; i < 3; ++i)
        _draft << pool.takeAt(dice().pick(int(pool.size())));
    // Tells choose whether the turn ends with the pick or the seat still has its roll to make.
    _draft_after_move = after_move;
}

bool SnakesReferee::accepts(int type) const
{
    return type == MessageType::SNL_GAME_MOVE || type == MessageType::SNL_GAME_COMMIT_MOVE
        || type == MessageType::SNL_POWER_ACTIVATE || type == MessageType::SNL_POWER_DRAFT_CHOOSE;
}

QList<Intent> SnakesReferee::intents() const
{
    QList<Intent> out;
    if (_winner >= 0 || _turn_done)
        return out;
    // An open draft shuts out everything else, as roll and activate both refuse while one is open.
    if (!_draft.isEmpty()) {
        for (int p : _draft)
            out << Intent{MessageType::SNL_POWER_DRAFT_CHOOSE, QJsonObject{{"ChosenPower", p}}};
        return out;
    }
    if (_needs_roll)
        out << Intent{MessageType::SNL_GAME_MOVE, {}};
    if (_awaiting_commit)
        out << Intent{MessageType::SNL_GAME_COMMIT_MOVE, {}};
    const Player &me = _players[_turn];
    // Two copies of a power would give the same intents twice, so each type is tried once. Shield
    // matches no branch below and so yields no candidates.
    for (int power : distinct_values(me.bag)) {
        QList<QJsonObject> candidates;
        if (power == SpeedBoost || power == DoubleDice) {
            candidates << QJsonObject{{"PowerType", power}};
        } else if (power == Reverse || power == Freeze) {
            for (int s = 0; s < seat_count(); ++s)
                candidates << QJsonObject{{"PowerType", power}, {"TargetPlayerId", table().seats[s].id}};
        } else if (power == Thief) {
            // One candidate per slot, because a theft names both the slot and the power in it. The
            // seat's own slots are listed too, but outcome rejects them.
            for (int s = 0; s < seat_count(); ++s)
                for (int slot = 0; slot < _players[s].bag.size(); ++slot)
                    candidates << QJsonObject{{"PowerType", power},
                                              {"TargetPlayerId", table().seats[s].id},
                                              {"TargetPowerType", _players[s].bag[slot]},
                                              {"TargetVictimSlotIndex", slot}};
        }
        for (const QJsonObject &a : candidates) {
            const int o = outcome(_turn, power, seat_of(a.value("TargetPlayerId").toString()), read(a, "TargetPowerType", 0),
                                  read(a, "TargetVictimSlotIndex"));
            // A shielded target is still offered, since the attack spends the victim's shield.
            if (o == PowerBag::Applied || o == PowerBag::BlockedByShield)
                out << Intent{MessageType::SNL_POWER_ACTIVATE, QJsonObject{{"Activation", a}}};
        }
    }
    return out;
}

QString SnakesReferee::apply(int seat, const Intent &intent)
{
    if (const QString why = refusal(seat, intent.type); !why.isEmpty())
        return why;
    if (_turn_done)
        return QStringLiteral("the turn is over");
    // The event a state told goes with the next thing done, and only then.
    const std::optional<Event> told = std::exchange(_event, std::nullopt);
    const QString why = [&] {
        switch (intent.type) {
        case MessageType::SNL_GAME_MOVE: return roll(seat);
        case MessageType::SNL_GAME_COMMIT_MOVE: return commit(seat);
        case MessageType::SNL_POWER_DRAFT_CHOOSE: return choose(seat, read(intent.data, "ChosenPower", 0));
        // accepts has let through only four types, so what is left here is a power activation.
        default: return activate(seat, intent.data.value("Activation").toObject());
        }
    }();
    // A refused intent must change nothing, so the event cleared above is put back.
    if (!why.isEmpty())
        _event = told;
    return why;
}

QString SnakesReferee::roll(int seat)
{
    if (!_draft.isEmpty())
        return QStringLiteral("a power draft is open");
    if (!_needs_roll)
        return QStringLiteral("the dice are rolled already");
    Player &p = _players[seat];
    // The guaranteed power is offered in place of the first roll that falls due.
    if (PowerBag::pity_due(p, _rules.pity_turns, _gained)) {
        // The count restarts even when the bag is full; then no draft opens and the roll goes
        // ahead. With a free slot no dice are thrown: the seat chooses first and sends its roll
        // again, and _gained keeps a second draft from falling due.
        p.turns_since_power = 0;
        if (!PowerBag::full(p.bag)) {
            open_draft(false);
            return {};
        }
    }
    _pending.clear();
    for (int i = 0; i < (_double_dice ? 2 : 1); ++i)
        _pending << dice().roll();
    // Double dice move the bead once by their sum: 4 and 5 make a single move of 9, with no stop
    // after the first die.
    _last_dice = 0;
    for (int d : _pending)
        _last_dice += d;
    _needs_roll = false;
    _awaiting_commit = true;
    return {};
}

QString SnakesReferee::commit(int seat)
{
    if (!_awaiting_commit)
        return QStringLiteral("no roll to commit");
    Player &p = _players[seat];
    LastMove m;
    m.seat = seat;
    m.from = p.position;
    m.dice = _last_dice;
    m.landed = p.position + _last_dice;
    // The goal needs an exact throw. A bead 4 cells short that throws 6 stays where it is, and the
    // dice are kept in _unused for next_turn to hand back. They must be copied before _pending is
    // cleared below.
    if (m.landed > GOAL) {
        m.no_move = true;
        m.landed = m.final = p.position;
        _unused = _pending;
    } else {
        bool snake = false;
        m.final = rest_of(m.landed, &snake, &m.ladder);
        // A shield stops only snakes. The bead then rests on the snake's head, and m.snake stays
        // unset because no slide took place.
        if (snake && p.bag.contains(Shield)) {
            // The shield takes the bite and is spent.
            PowerBag::take(p.bag, Shield);
            m.final = m.landed;
            _event = Event{Shield, PowerBag::BlockedSnake, seat, -1};
        } else {
            m.snake = snake;
        }
    }
    p.position = m.final;
    _last_move = m;
    _pending.clear();
    _awaiting_commit = false;
    // A win leaves _turn_done unset; from here on refusal turns intents away because the game is
    // over.
    if (p.position == GOAL) {
        p.won = true;
        _winner = seat;
        return {};
    }
    // Tests the cell where the bead ends up, after any snake or ladder. With a full bag the power
    // cell stays on the board; otherwise it is taken off first, so its own cell is among those the
    // replacement may land on.
    if (_power_cells.contains(p.position) && !PowerBag::full(p.bag)) {
        _power_cells.removeOne(p.position);
        spawn_power_cell();
        open_draft(true);
        return {};
    }
    _turn_done = true;
    return {};
}

// The bag's size is not tested here: roll and commit each check for a free slot before they open a
// draft. Setting _gained keeps next_turn from counting this turn as one without a power.
QString SnakesReferee::choose(int seat, int power)
{
    if (_draft.isEmpty())
        return QStringLiteral("no power draft is open");
    if (!_draft.contains(power))
        return QStringLiteral("that power is not offered");
    Player &p = _players[seat];
    p.bag << power;
    p.turns_since_power = 0;
    _gained = true;
    _draft.clear();
    if (_draft_after_move)
        _turn_done = true;
    return {};
}

// Judges a power without changing anything. A victim of -1 means none; has_victim tests that
// before it indexes _players, and shielded may be called only once has_victim is known to be true.
int SnakesReferee::outcome(int seat, int power, int victim, int stolen, int slot) const
{
    const Player &me = _players[seat];
    const bool has_victim = victim >= 0 && victim != seat && !_players[victim].won;
    const auto shielded = [&] { return _players[victim].bag.contains(Shield); };
    switch (power) {
    case SpeedBoost:
        // The boost must fit in full: a bead 5 cells short of the goal cannot use it, one 6 short
        // wins with it.
        return me.position + 6 > GOAL ? PowerBag::NoValidTarget : PowerBag::Applied;
    case DoubleDice:
        return _needs_roll && !_double_dice ? PowerBag::Applied : PowerBag::InvalidTarget;
    case Reverse:
        // A bead not yet on the board cannot be sent back; the floor of 1 in activate would move
        // it forward.
        if (!has_victim || _players[victim].position < 1)
            return PowerBag::InvalidTarget;
        return shielded() ? PowerBag::BlockedByShield : PowerBag::Applied;
    case Freeze:
        if (!has_victim || _players[victim].frozen)
            return PowerBag::InvalidTarget;
        return shielded() ? PowerBag::BlockedByShield : PowerBag::Applied;
    case Thief: {
        // The thief needs a free slot beside itself.
        if (PowerBag::full(me.bag))
            return PowerBag::InventoryFull;
        if (!has_victim)
            return PowerBag::InvalidTarget;
        // The shield is weighed last, so a theft that names a wrong slot or a power already owned
        // does not use it up. It also means that a shield cannot be stolen: its presence blocks
        // the theft.
        const int o = PowerBag::steal_outcome(me.bag, Thief, _players[victim].bag, slot, stolen);
        if (o != PowerBag::Applied)
            return o;
        return shielded() ? PowerBag::BlockedByShield : PowerBag::Applied;
    }
    }
    return PowerBag::InvalidTarget;
}

// A returned text means the intent was refused. An empty one means it was taken, though the power
// may still have failed; _event then carries the outcome. No power sets _turn_done, so the seat
// goes on with its turn.
QString SnakesReferee::activate(int seat, const QJsonObject &a)
{
    const QString activating = a.value("ActivatingPlayerId").toString();
    if (!activating.isEmpty() && activating != table().seats[seat].id)
        return QStringLiteral("not your activation");
    const int power = read(a, "PowerType", 0);
    // Relies on SpeedBoost being the lowest power number and Thief the highest.
    if (power < SpeedBoost || power > Thief)
        return QStringLiteral("no such power");
    if (power == Shield)
        return QStringLiteral("the shield works by itself");
    if (!_draft.isEmpty())
        return QStringLiteral("a power draft is open");
    Player &me = _players[seat];
    if (!me.bag.contains(power))
        return QStringLiteral("power not held");
    if (power == DoubleDice && !_needs_roll)
        return QStringLiteral("double dice goes before the roll");
    const int victim = seat_of(a.value("TargetPlayerId").toString());
    const int stolen = read(a, "TargetPowerType", 0);
    const int slot = read(a, "TargetVictimSlotIndex");
    const int result = outcome(seat, power, victim, stolen, slot);
    const bool self = power == SpeedBoost || power == DoubleDice;
    // Recorded before the result is weighed, so failed attempts are reported too. Powers used on
    // oneself report -1 as victim, whatever target was sent.
    _event = Event{power, result, self ? -1 : victim, seat};
    // Both sides pay: the attacker loses the power and the victim one shield.
    if (result == PowerBag::BlockedByShield) {
        PowerBag::take(me.bag, power);
        PowerBag::take(_players[victim].bag, Shield);
        return {};
    }
    // Nothing has been taken from the bag yet, so the seat keeps the power after a failed attempt.
    if (result != PowerBag::Applied)
        return {};
    PowerBag::take(me.bag, power);
    switch (power) {
    case SpeedBoost:
        // Only the position changes: snakes, ladders and power cells are not applied to the cell
        // reached. A commit that follows counts from the new position.
        me.position += 6;
        if (me.position == GOAL) {
            me.won = true;
            _winner = seat;
        }
        break;
    case DoubleDice:
        _double_dice = true;
        break;
    case Reverse:
        // A bead on 4 goes to 1, not to -2.
        _players[victim].position = std::max(1, _players[victim].position - 6);
        break;
    case Freeze:
        _players[victim].frozen = true;
        break;
    case Thief:
        // outcome has checked that this slot holds the stolen power. The thief's bag was not full
        // and has just lost the Thief, so the new power fits.
        _players[victim].bag.removeAt(slot);
        me.bag << stolen;
        break;
    }
    return {};
}

// A won game reports None, so no turn is passed after the end. Blocked does not occur here, as a
// throw too high is settled within commit.
TurnEnd SnakesReferee::turn_end() const
{
    return _winner < 0 && _turn_done ? TurnEnd::Done : TurnEnd::None;
}

QList<int> SnakesReferee::next_turn()
{
    const QList<int> unused = _unused;
    _unused.clear();
    _event.reset();
    // Must come before reset_turn clears _gained and before _turn moves on, so that the count goes
    // to the seat that just played.
    if (!_gained)
        ++_players[_turn].turns_since_power;
    reset_turn();
    _turn = PowerBag::next_seat(_players, _turn, [](int) {});
    return unused;
}

QStringList SnakesReferee::problems() const
{
    QStringList out;
    for (int s = 0; s < seat_count(); ++s) {
        const Player &p = _players[s];
        if (p.position < 0 || p.position > GOAL)
            out << QStringLiteral("seat %1 at %2").arg(s).arg(p.position);
        PowerBag::bag_problems(p, Thief, QStringLiteral("seat %1").arg(s), out);
        // Checks both directions: the winning seat must be marked as won, no other seat may be,
        // and a winner must stand on the goal.
        if (p.won != (s == _winner) || (p.won && p.position != GOAL))
            out << QStringLiteral("seat %1 won %2 at %3, winner %4").arg(s).arg(p.won).arg(p.position).arg(_winner);
    }
    if (_pending.size() > 2 || _draft.size() > 3)
        out << QStringLiteral("%1 dice, %2 drafted").arg(_pending.size()).arg(_draft.size());
    for (int d : _pending)
        if (d < 1 || d > 6)
            out << QStringLiteral("die %1").arg(d);
    if (_needs_roll && _awaiting_commit)
        out << QStringLiteral("a roll both due and awaiting its commit");
    return out;
}

// The result is the seat's own value less that of its strongest rival, so it is negative when the
// seat trails. A power counts as 3 cells and being frozen costs 6.
double SnakesReferee::evaluate(int seat, bool lookahead) const
{
    auto value = [&](int s) {
        const Player &p = _players[s];
        double v = p.position + 3.0 * p.bag.size() + (p.frozen ? -6 : 0);
        if (lookahead && p.position < GOAL) {
            // Where the next roll takes the bead, on average.
            double next = 0;
            // A throw past the goal counts as standing still. On the classic board a bead on 15
            // reaches 6, 17, 18, 19, 20 or 42, on average 20.33, so the lookahead adds 5.33.
            // Shields are not considered.
            for (int d = 1; d <= 6; ++d)
                next += p.position + d > GOAL ? p.position : rest_of(p.position + d);
            v += next / 6.0 - p.position;
        }
        return v;
    };
    double best_other = -1e9;
    for (int s = 0; s < seat_count(); ++s)
        if (s != seat)
            best_other = std::max(best_other, value(s));
    return value(seat) - best_other;
}

} // namespace local_service
