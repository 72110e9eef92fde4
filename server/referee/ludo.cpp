/*
 * Runs a ludo game as a small state machine over bead positions, pending dice and held powers.
 * apply() hands an intent to roll(), move() or activate(), which either refuse with a text or
 * change the state and return an empty string. Beads are stored as progress along their own
 * colour's path, and track_of() turns that into shared ring cells wherever two colours are
 * compared. Once a die has been used, settle() keeps the roll open, grants another roll or marks
 * the turn as done. turn_end() reports the result and next_turn() hands over to the next seat.
 */
#include "referee/ludo.h"

#include "core/json_read.h"
#include "core/network/message_type.h"

#include <algorithm>
#include <utility>

namespace local_service {

namespace {

// These are ring cells, not progress values. The four start cells (0, 13, 26, 39) are among them,
// so a bead leaving its nest captures nothing and cannot be captured where it enters.
const int SAFE_CELLS[] = {0, 8, 13, 21, 26, 34, 39, 47};

int read(const QJsonObject &o, const char *key, int fallback = -1) { return JsonRead::whole(o.value(QLatin1String(key)), fallback); }

} // namespace

int LudoReferee::Player::home() const { return int(std::count(std::begin(tokens), std::end(tokens), HOME)); }

int LudoReferee::start_cell(int color)
{
    switch (color) {
    case 1: return 26; // Yellow
    case 2: return 13; // Blue
    case 3: return 0;  // Red
    case 4: return 39; // Green
    }
    return 0;
}

// Maps progress to one index shared by the whole board: -1 for a nest, 0..51 for the ring, five
// home path cells per colour from 52 (colour 1 has 52..56, colour 4 has 67..71) and 72 for the
// centre. Blue at progress 45 stands on (13 + 45) % 52 = 6.
int LudoReferee::track_of(int color, int progress)
{
    if (progress < 0)
        return -1;
    if (progress <= LAST_RING)
        return (start_cell(color) + progress) % RING;
    if (progress < HOME)
        return 52 + 5 * (color - 1) + (progress - LAST_RING - 1);
    return 72;
}

bool LudoReferee::is_safe(int track) { return std::find(std::begin(SAFE_CELLS), std::end(SAFE_CELLS), track) != std::end(SAFE_CELLS); }

// _players takes its size from seat_count(), which works here because the base class is built
// before the members.
LudoReferee::LudoReferee(Table table, std::unique_ptr<DiceSource> dice, LudoRules rules)
    : Referee(std::move(table), std::move(dice)), _rules(rules), _players(seat_count())
{
    if (_rules.entry_rule == OneBeadStart)
        for (Player &p : _players)
            p.tokens[0] = 0;
    for (int i = 0; i < _rules.power_cells; ++i)
        spawn_power_cell();
}

void LudoReferee::set_turn(int seat)
{
    _turn = seat;
    reset_turn();
}

// Clears the state of a roll together with the streak of sixes and the gained flag. settle() saves
// those last two around this call, since an extra roll belongs to the same turn. Double dice is
// cleared as well and so covers a single roll.
void LudoReferee::reset_turn()
{
    _needs_roll = true;
    _pending.clear();
    _dice_value = 0;
    _consumed = false;
    _double_dice = false;
    _sixes = 0;
    _has_six = false;
    _captured = false;
    _turn_done = false;
    _gained = false;
}

// Serves as the bounds check too: outcome() calls this on indexes read from a sent record before
// it uses them on the tokens, so a token of -1 or 7 ends as false.
bool LudoReferee::on_ring(int color, int token) const
{
    if (!in_game(color) || token < 0 || token > 3)
        return false;
    const int p = _players[color - 1].tokens[token];
    return p >= 0 && p <= LAST_RING;
}

// except_token leaves out the bead that is being moved or checked, which would otherwise find
// itself; the default -1 leaves out none.
bool LudoReferee::own_bead_at(int color, int progress, int except_token) const
{
    if (progress < 0 || progress >= HOME)
        return false; // the nest and the centre hold any number
    const Player &p = _players[color - 1];
    for (int i = 0; i < 4; ++i)
        if (i != except_token && p.tokens[i] == progress)
            return true;
    return false;
}

// The excepted bead does not occupy its cell. With the defaults no bead is excepted, because
// colours start at 1. Beads in a nest, on a home path or in the centre take no ring cell.
QList<int> LudoReferee::free_ring_cells(int except_color, int except_token) const
{
    QList<int> out;
    for (int cell = 0; cell < RING; ++cell) {
        bool taken = false;
        for (int c = 1; c <= seat_count() && !taken; ++c)
            for (int i = 0; i < 4 && !taken; ++i)
                taken = !(c == except_color && i == except_token) && on_ring(c, i) && track_of(c, _players[c - 1].tokens[i]) == cell;
        if (!taken)
            out << cell;
    }
    return out;
}

void LudoReferee::spawn_power_cell()
{
    QList<int> cells;
    for (int cell : free_ring_cells())
        if (!is_safe(cell) && !_power_cells.contains(cell))
            cells << cell;
    // With no suitable cell nothing is added and no random number is drawn, as pick() needs at
    // least one choice.
    if (!cells.isEmpty())
        _power_cells << cells[dice().pick(int(cells.size()))];
}

// Gives the move of one bead with one die, or nothing when the die cannot be used. A bead in the
// nest gets its move for any die; whether it may enter is decided in legal_moves().
std::optional<LudoReferee::Move> LudoReferee::move_for(int color, int token, int die) const
{
    const int from = _players[color - 1].tokens[token];
    Move m;
    m.color = color;
    m.token = token;
    m.from = from;
    m.die = die;
    if (from == NEST) {
        m.type = StartToken;
        m.to = 0;
    } else if (from == HOME) {
        return std::nullopt;
    } else {
        m.to = from + die;
        if (m.to > HOME)
            return std::nullopt; // the centre takes the exact number only
        // The centre is tested first, since it can be reached from the ring as well as from the
        // home path. A bead at 48 with a 4 goes to 52 and enters the home path; one at 53 with a 3
        // reaches 56 and enters the centre.
        m.type = m.to == HOME ? EnterHome : from > LAST_RING ? MoveInHomePath : m.to > LAST_RING ? EnterHomePath : MoveOnTrack;
    }
    if (own_bead_at(color, m.to))
        return std::nullopt;
    return m;
}

QList<LudoReferee::Move> LudoReferee::legal_moves() const
{
    QList<Move> out;
    if (_winner >= 0 || _needs_roll || _turn_done)
        return out;
    const int color = color_of_seat(_turn);
    const Player &p = _players[_turn];
    for (int d : distinct_values(_pending)) {
        // Moves on the board are collected before the nest is looked at, because under the free
        // start a die other than six brings a bead in only when this list is empty. With a 3, a
        // lone bead at 55 cannot move (58 is past 56), so a nest bead may enter.
        QList<Move> on_board;
        for (int i = 0; i < 4; ++i)
            if (p.tokens[i] != NEST)
                if (const auto m = move_for(color, i, d))
                    on_board << *m;
        const bool enters = d == 6 || (_rules.entry_rule == FreeStart && on_board.isEmpty());
        for (int i = 0; i < 4 && enters; ++i)
            if (p.tokens[i] == NEST)
                if (const auto m = move_for(color, i, d))
                    out << *m;
        out << on_board;
    }
    // Orders the moves by bead; being stable, the sort keeps the order of the dice for the same
    // bead.
    std::stable_sort(out.begin(), out.end(), [](const Move &a, const Move &b) { return a.token < b.token; });
    return out;
}

bool LudoReferee::accepts(int type) const
{
    return type == MessageType::LUDO_GAME_MOVE || type == MessageType::LUDO_POWER_ACTIVATE;
}

// move() compares a sent move with exactly these keys as whole numbers, so a field added here is
// one that the sender must return.
QJsonObject LudoReferee::Move::to_json() const
{
    return QJsonObject{{"MoveType", type},
                       {"PlayerColor", color},
                       {"TokenIndex", token},
                       {"FromTrackIndex", track_of(color, from)},
                       {"ToTrackIndex", track_of(color, to)},
                       {"DiceValue", die}};
}

QList<Intent> LudoReferee::intents() const
{
    QList<Intent> out;
    if (_winner >= 0)
        return out;
    const int color = color_of_seat(_turn);
    if (_needs_roll)
        out << Intent{MessageType::LUDO_GAME_MOVE,
                      QJsonObject{{"Move", QJsonObject{{"MoveType", RollDice}, {"PlayerColor", color}}}}};
    for (const Move &m : legal_moves())
        out << Intent{MessageType::LUDO_GAME_MOVE, QJsonObject{{"Move", m.to_json()}}};
    // Powers can be offered both before the roll and while dice are left, but not after the turn
    // is done.
    if (_turn_done)
        return out;
    for (int power : distinct_values(_players[_turn].bag))
        for (const Target &t : targets_for(color, power))
            out << Intent{MessageType::LUDO_POWER_ACTIVATE, QJsonObject{{"Activation", activation_json(color, t)}}};
    return out;
}

QString LudoReferee::apply(int seat, const Intent &intent)
{
    if (const QString why = refusal(seat, intent.type); !why.isEmpty())
        return why;
    // The event a state told goes with the next thing done, and only then.
    const std::optional<Event> told = std::exchange(_event, std::nullopt);
    const QString why = [&] {
        if (intent.type == MessageType::LUDO_POWER_ACTIVATE)
            return activate(seat, intent.data.value("Activation").toObject());
        const QJsonObject sent = intent.data.value("Move").toObject();
        if (read(sent, "MoveType") != RollDice)
            return move(seat, sent);
        // A roll is not matched against the legal moves as the other move types are, so its colour
        // has to be checked here.
        return read(sent, "PlayerColor", 0) == color_of_seat(seat) ? roll(seat) : QStringLiteral("not your colour");
    }();
    // The three handlers refuse before they change anything, so putting the event back leaves the
    // state as it was.
    if (!why.isEmpty())
        _event = told;
    return why;
}

QString LudoReferee::roll(int seat)
{
    if (!_needs_roll || _turn_done)
        return QStringLiteral("the dice are rolled already");
    Player &p = _players[seat];
    // The guaranteed power falls due at the first roll of the turn.
    if (PowerBag::pity_due(p, _rules.pity_turns, _gained)) {
        if (!PowerBag::full(p.bag)) {
            p.bag << random_power();
            _gained = true;
        }
        // The wait starts again even when the bag was full and nothing was given.
        p.turns_since_power = 0;
    }
    _pending.clear();
    for (int i = 0; i < (_double_dice ? 2 : 1); ++i)
        _pending << dice().roll();
    _dice_value = _pending.first();
    // Remembered separately because dice leave _pending as they are played, and settle() still has
    // to know about the six afterwards. Two sixes in one double roll count as one step of the
    // streak.
    _has_six = _pending.contains(6);
    _needs_roll = false;
    _consumed = false;
    _captured = false;
    return {};
}

QString LudoReferee::move(int seat, const QJsonObject &sent)
{
    const QList<Move> legal = legal_moves();
    const auto it = std::find_if(legal.begin(), legal.end(), [&](const Move &m) {
        const QJsonObject offered = m.to_json();
        // Every offered field must be present and equal; extra fields are ignored. The fallback is
        // -999 because -1 is a real value here, the FromTrackIndex of a bead in its nest.
        for (auto k = offered.begin(); k != offered.end(); ++k)
            if (read(sent, k.key().toLatin1().constData(), -999) != k.value().toInt())
                return false;
        return true;
    });
    if (it == legal.end())
        return QStringLiteral("not offered");
    const Move m = *it;
    Player &p = _players[seat];
    p.tokens[m.token] = m.to;
    // Removes a single die, so a pair of fives leaves one five to play.
    _pending.removeOne(m.die);
    _consumed = true;
    if (m.to <= LAST_RING) {
        const int cell = track_of(m.color, m.to);
        // capture_at() stands first so that it runs even when an earlier die has already captured;
        // the old flag is then kept.
        _captured = capture_at(m.color, cell) || _captured;
        pick_up(seat, cell);
    }
    // A win returns before settle(), so the winning move does not open another roll.
    if (p.home() >= _rules.beads_to_win) {
        p.won = true;
        _winner = seat;
        return {};
    }
    settle();
    return {};
}

// Compares ring cells because progress differs by colour: cell 20 is progress 20 for Red but 7 for
// Blue. Returns whether at least one bead was sent to its nest.
bool LudoReferee::capture_at(int color, int track)
{
    if (track < 0 || track >= RING || is_safe(track))
        return false;
    bool any = false;
    for (int c = 1; c <= seat_count(); ++c) {
        if (c == color)
            continue;
        for (int i = 0; i < 4; ++i)
            if (on_ring(c, i) && track_of(c, _players[c - 1].tokens[i]) == track) {
                _players[c - 1].tokens[i] = NEST;
                any = true;
            }
    }
    return any;
}

void LudoReferee::pick_up(int seat, int track)
{
    Player &p = _players[seat];
    // A full bag leaves the power cell in place for a later bead.
    if (!_power_cells.contains(track) || PowerBag::full(p.bag))
        return;
    p.bag << random_power();
    p.turns_since_power = 0;
    _gained = true;
    _power_cells.removeOne(track);
    // The bead has already been moved onto the old cell, which therefore counts as taken and
    // cannot be drawn again at once.
    spawn_power_cell();
}

void LudoReferee::settle()
{
    // While a remaining die still has a use, the roll goes on. A die without one does not hold up
    // the turn.
    if (!_pending.isEmpty() && !legal_moves().isEmpty())
        return;
    // _sixes counts the earlier rolls with a six in this turn, so 2 and another six make the
    // third. In that case even a capture gives no further roll.
    const bool third_six = _sixes == 2 && _has_six;
    if (!third_six && (_has_six || _captured)) {
        // A capture without a six earns a roll but breaks the streak: after one six, a capturing 3
        // sets the count back to 0.
        const int sixes = _has_six ? _sixes + 1 : 0;
        const bool gained = _gained;
        reset_turn();
        _sixes = sixes;
        _gained = gained;
        return;
    }
    _turn_done = true;
}

TurnEnd LudoReferee::turn_end() const
{
    if (_winner >= 0 || _needs_roll)
        return TurnEnd::None;
    if (_turn_done)
        return TurnEnd::Done;
    if (!legal_moves().isEmpty())
        return TurnEnd::None;
    // settle() runs only after a die was used, so a fresh roll without any legal move is
    // recognised here and told as Blocked.
    return _consumed ? TurnEnd::Done : TurnEnd::Blocked;
}

QList<int> LudoReferee::next_turn()
{
    // Copied before reset_turn() clears the dice; the result is what the ending seat left
    // unplayed.
    const QList<int> unused = _pending;
    _event.reset();
    // Has to come before reset_turn(), which clears _gained, and before _turn changes, so that the
    // count goes to the seat whose turn is ending.
    if (!_gained)
        ++_players[_turn].turns_since_power;
    reset_turn();
    // A spent freeze is told with no attacker.
    _turn = PowerBag::next_seat(_players, _turn, [this](int frozen) {
        _event = Event{0, color_of_seat(frozen), Freeze, PowerBag::Applied, 0, 0};
    });
    return unused;
}

// --- powers ----------------------------------------------------------------------------

int LudoReferee::outcome(int color, const Target &t) const
{
    const Player &me = _players[color - 1];
    const bool has_victim = in_game(t.victim) && t.victim != color && !_players[t.victim - 1].won;
    // Evaluated only on call, after has_victim is known to hold; with victim 0 the index would be
    // -1.
    const auto shielded = [&] { return _players[t.victim - 1].bag.contains(Shield); };
    switch (t.power) {
    case Tornado:
        if (!on_ring(color, t.token))
            return PowerBag::InvalidTarget;
        return free_ring_cells(color, t.token).isEmpty() ? PowerBag::NoValidTarget : PowerBag::Applied;
    case SpeedBoost: {
        if (!on_ring(color, t.token))
            return PowerBag::InvalidTarget;
        const int to = me.tokens[t.token] + 6;
        return to > HOME || own_bead_at(color, to) ? PowerBag::NoValidTarget : PowerBag::Applied;
    }
    case Swap: {
        if (!on_ring(color, t.token) || !has_victim || !on_ring(t.victim, t.victim_token))
            return PowerBag::InvalidTarget;
        const int mine = track_of(color, me.tokens[t.token]);
        const int theirs = track_of(t.victim, _players[t.victim - 1].tokens[t.victim_token]);
        // Converts a ring cell back to progress for the other colour, adding RING to avoid a
        // negative remainder. Red at 10 and Blue at 5 stand on cells 10 and 18, so Red gets 18 and
        // Blue gets (10 - 13 + 52) % 52 = 49.
        const int my_new = (theirs - start_cell(color) + RING) % RING;
        const int their_new = (mine - start_cell(t.victim) + RING) % RING;
        // A bead never stands on the one ring cell its path skips.
        if (my_new > LAST_RING || their_new > LAST_RING || own_bead_at(color, my_new, t.token)
            || own_bead_at(t.victim, their_new, t.victim_token))
            return PowerBag::InvalidTarget;
        // The shield is asked about last, so that only an otherwise valid attack can use it up.
        return shielded() ? PowerBag::BlockedByShield : PowerBag::Applied;
    }
    case Reverse: {
        if (!has_victim || !on_ring(t.victim, t.victim_token))
            return PowerBag::InvalidTarget;
        // Stops at the start cell: a bead at 4 goes to 0, not into the nest. A bead already at 0
        // stays there and is not blocked by itself.
        const int to = std::max(0, _players[t.victim - 1].tokens[t.victim_token] - 6);
        if (own_bead_at(t.victim, to, t.victim_token))
            return PowerBag::NoValidTarget;
        return shielded() ? PowerBag::BlockedByShield : PowerBag::Applied;
    }
    case Freeze:
        if (!has_victim)
            return PowerBag::InvalidTarget;
        return shielded() ? PowerBag::BlockedByShield : PowerBag::Applied;
    case Thief: {
        if (!has_victim)
            return PowerBag::InvalidTarget;
        const int o = PowerBag::steal_outcome(me.bag, Thief, _players[t.victim - 1].bag, t.slot, t.stolen);
        if (o != PowerBag::Applied)
            return o;
        if (me.bag.size() - 1 >= PowerBag::SLOTS)
            return PowerBag::InventoryFull;
        return shielded() ? PowerBag::BlockedByShield : PowerBag::Applied;
    }
    case DoubleDice:
        // A second double dice before the same roll is invalid, and so it is not spent.
        return _needs_roll && !_double_dice ? PowerBag::Applied : PowerBag::InvalidTarget;
    }
    return PowerBag::InvalidTarget;
}

// Expects the result of outcome() for the same target on an unchanged state, and checks no index
// again. A shield costs both sides a power, the one used and the Shield; other failures cost
// nothing.
void LudoReferee::perform(int color, const Target &t, int result)
{
    Player &me = _players[color - 1];
    if (result == PowerBag::BlockedByShield) {
        PowerBag::take(me.bag, t.power);
        PowerBag::take(_players[t.victim - 1].bag, Shield);
        return;
    }
    if (result != PowerBag::Applied)
        return;
    // Taken out first, so a player holding three powers has room for the one a Thief brings in.
    PowerBag::take(me.bag, t.power);
    switch (t.power) {
    case Tornado: {
        const QList<int> cells = free_ring_cells(color, t.token);
        QList<int> reachable;
        for (int cell : cells) {
            const int p = (cell - start_cell(color) + RING) % RING;
            // Leaves out the bead's present place and the ring cell its path skips: for Yellow,
            // cell 25 would be progress 51, which means the home path. The cells left are free, so
            // no capture has to follow.
            if (p <= LAST_RING && p != me.tokens[t.token])
                reachable << p;
        }
        if (!reachable.isEmpty())
            me.tokens[t.token] = reachable[dice().pick(int(reachable.size()))];
        break;
    }
    case SpeedBoost:
        me.tokens[t.token] += 6;
        if (me.tokens[t.token] <= LAST_RING)
            capture_at(color, track_of(color, me.tokens[t.token]));
        break;
    case Swap: {
        Player &them = _players[t.victim - 1];
        // Both cells are read before either bead moves; otherwise the second conversion would
        // start from a changed position.
        const int mine = track_of(color, me.tokens[t.token]);
        const int theirs = track_of(t.victim, them.tokens[t.victim_token]);
        me.tokens[t.token] = (theirs - start_cell(color) + RING) % RING;
        them.tokens[t.victim_token] = (mine - start_cell(t.victim) + RING) % RING;
        break;
    }
    case Reverse: {
        int &bead = _players[t.victim - 1].tokens[t.victim_token];
        bead = std::max(0, bead - 6);
        // The bead pushed back captures for its own colour, so a bead of the activating player on
        // that cell goes to its nest too.
        capture_at(t.victim, track_of(t.victim, bead));
        break;
    }
    case Freeze:
        _players[t.victim - 1].frozen = true;
        break;
    case Thief:
        _players[t.victim - 1].bag.removeAt(t.slot);
        me.bag << t.stolen;
        break;
    case DoubleDice:
        _double_dice = true;
        break;
    }
}

// A returned text means that nothing happened. Past those checks the activation is accepted, and a
// target that does not work is told only by the outcome in _event, with an empty return value.
QString LudoReferee::activate(int seat, const QJsonObject &a)
{
    const int color = color_of_seat(seat);
    if (read(a, "ActivatingColor", 0) != color)
        return QStringLiteral("not your colour");
    Target t;
    t.power = read(a, "PowerType", 0);
    if (t.power < Tornado || t.power > SpeedBoost)
        return QStringLiteral("no such power");
    // Shield lies inside the range tested above, so it needs a refusal of its own.
    if (t.power == Shield)
        return QStringLiteral("the shield works by itself");
    if (!_players[seat].bag.contains(t.power))
        return QStringLiteral("power not held");
    if (_turn_done)
        return QStringLiteral("the turn is over");
    if (t.power == DoubleDice && !_needs_roll)
        return QStringLiteral("double dice goes before the roll");
    t.token = read(a, "TargetTokenIndex");
    t.victim = read(a, "TargetPlayerColor", 0);
    t.victim_token = read(a, "TargetOpponentTokenIndex");
    t.stolen = read(a, "TargetPowerType", 0);
    t.slot = read(a, "TargetVictimSlotIndex");
    const int result = outcome(color, t);
    perform(color, t, result);
    const bool self = t.power == Tornado || t.power == SpeedBoost || t.power == DoubleDice;
    _event = Event{color, self ? 0 : t.victim, t.power, result, t.power == Thief && result == PowerBag::Applied ? t.stolen : 0,
                   t.power == Thief ? std::max(0, t.slot) : 0};
    // A speed boost can finish the game, since a bead at 50 lands on 56, so the win is checked
    // here as well as in move().
    if (_players[seat].home() >= _rules.beads_to_win) {
        _players[seat].won = true;
        _winner = seat;
    } else if (!_needs_roll && _consumed) {
        // With part of the roll played, the power may have taken away the last use of a remaining
        // die, so the turn is judged again.
        settle();
    }
    return {};
}

QList<LudoReferee::Target> LudoReferee::targets_for(int color, int power) const
{
    // The candidates are put together loosely, including the player's own colour, and outcome()
    // sorts them out below.
    QList<Target> candidates;
    const auto with = [power](int token, int victim, int victim_token, int stolen = 0, int slot = -1) {
        return Target{power, token, victim, victim_token, stolen, slot};
    };
    switch (power) {
    case Tornado:
    case SpeedBoost:
        for (int i = 0; i < 4; ++i)
            candidates << with(i, 0, -1);
        break;
    case DoubleDice:
        candidates << with(-1, 0, -1);
        break;
    case Freeze:
        // outcome() does not look at the frozen flag, so players already frozen are left out here.
        for (int c = 1; c <= seat_count(); ++c)
            if (!_players[c - 1].frozen)
                candidates << with(-1, c, -1);
        break;
    case Reverse:
        for (int c = 1; c <= seat_count(); ++c)
            for (int j = 0; j < 4; ++j)
                candidates << with(-1, c, j);
        break;
    case Swap:
        for (int i = 0; i < 4; ++i)
            for (int c = 1; c <= seat_count(); ++c)
                for (int j = 0; j < 4; ++j)
                    candidates << with(i, c, j);
        break;
    case Thief:
        for (int c = 1; c <= seat_count(); ++c)
            for (int s = 0; s < _players[c - 1].bag.size(); ++s)
                candidates << with(-1, c, -1, _players[c - 1].bag[s], s);
        break;
    }
    QList<Target> out;
    for (const Target &t : candidates) {
        const int o = outcome(color, t);
        // A shielded target stays on offer because the activation goes through and spends the
        // shield.
        if (o == PowerBag::Applied || o == PowerBag::BlockedByShield)
            out << t;
    }
    return out;
}

// Writes only the fields the power uses; activate() reads the others as -1 or 0, the defaults of
// Target. The keys must stay the same in both places.
QJsonObject LudoReferee::activation_json(int color, const Target &t)
{
    QJsonObject a{{"ActivatingColor", color}, {"PowerType", t.power}};
    switch (t.power) {
    case Tornado:
    case SpeedBoost:
        a.insert("TargetTokenIndex", t.token);
        break;
    case Swap:
        a.insert("TargetTokenIndex", t.token);
        a.insert("TargetPlayerColor", t.victim);
        a.insert("TargetOpponentTokenIndex", t.victim_token);
        break;
    case Reverse:
        a.insert("TargetPlayerColor", t.victim);
        a.insert("TargetOpponentTokenIndex", t.victim_token);
        break;
    case Freeze:
        a.insert("TargetPlayerColor", t.victim);
        break;
    case Thief:
        a.insert("TargetPlayerColor", t.victim);
        a.insert("TargetPowerType", t.stolen);
        a.insert("TargetVictimSlotIndex", t.slot);
        break;
    }
    return a;
}

// --- gem actions -------------------------------------------------------------------------

QString LudoReferee::can_rethrow(int seat) const
{
    const bool fresh_roll = _winner < 0 && seat == _turn && !_needs_roll && !_consumed && !_turn_done;
    return fresh_roll ? QString() : QStringLiteral("INVALID_PHASE");
}

// Needs can_rethrow() to have passed, which means a roll with no die used and so a first die to
// read. The number of dice stays the same. _sixes needs no correction, as settle() counts a six
// only after a die is played.
void LudoReferee::rethrow(int seat)
{
    ++_players[seat].rethrows;
    for (int &d : _pending)
        d = dice().roll();
    _dice_value = _pending.first();
    _has_six = _pending.contains(6);
}

// --- checks and standing -----------------------------------------------------------------

QStringList LudoReferee::problems() const
{
    QStringList out;
    for (int c = 1; c <= seat_count(); ++c) {
        const Player &p = _players[c - 1];
        for (int i = 0; i < 4; ++i) {
            if (p.tokens[i] < NEST || p.tokens[i] > HOME)
                out << QStringLiteral("colour %1 bead %2 at %3").arg(c).arg(i).arg(p.tokens[i]);
            // Two beads on one place are reported twice, once from each bead.
            if (own_bead_at(c, p.tokens[i], i))
                out << QStringLiteral("colour %1 has two beads at %2").arg(c).arg(p.tokens[i]);
        }
        PowerBag::bag_problems(p, SpeedBoost, QStringLiteral("colour %1").arg(c), out);
        // The flag and _winner have to agree for each colour, in both directions.
        if (p.won != (c - 1 == _winner))
            out << QStringLiteral("colour %1 won %2 but the winner is %3").arg(c).arg(p.won).arg(_winner);
    }
    // Off the safe cells, a ring cell holds one colour.
    for (int cell = 0; cell < RING; ++cell) {
        // Counts colours rather than beads, so it finds cells where a capture should have left one
        // colour.
        int colors = 0;
        for (int c = 1; c <= seat_count(); ++c) {
            bool here = false;
            for (int i = 0; i < 4; ++i)
                here = here || (on_ring(c, i) && track_of(c, _players[c - 1].tokens[i]) == cell);
            colors += here ? 1 : 0;
        }
        if (colors > 1 && !is_safe(cell))
            out << QStringLiteral("cell %1 holds %2 colours").arg(cell).arg(colors);
    }
    if (_pending.size() > 2)
        out << QStringLiteral("%1 dice").arg(_pending.size());
    for (int d : _pending)
        if (d < 1 || d > 6)
            out << QStringLiteral("die %1").arg(d);
    for (int cell : _power_cells)
        if (cell < 0 || cell >= RING)
            out << QStringLiteral("power cell %1").arg(cell);
    return out;
}

namespace {

// Values a bead by its distance, with a bonus for the home path and another for the centre: 0 in
// the nest, 51 at progress 50, 60 at 51 and 77 at 56.
double bead_value(int p)
{
    if (p < 0)
        return 0;
    return p + 1 + (p > LudoReferee::LAST_RING ? 8 : 0) + (p == LudoReferee::HOME ? 12 : 0);
}

} // namespace

// Scores the seat against its strongest opponent: bead values plus 4 for each held power, less 6
// when frozen, and then less the risk to its own exposed beads.
double LudoReferee::evaluate(int seat, bool lookahead) const
{
    const int color = color_of_seat(seat);
    double mine = 0, best_other = 0;
    for (int c = 1; c <= seat_count(); ++c) {
        double v = 4.0 * _players[c - 1].bag.size() - (_players[c - 1].frozen ? 6 : 0);
        for (int i = 0; i < 4; ++i)
            v += bead_value(_players[c - 1].tokens[i]);
        if (c == color)
            mine = v;
        else
            best_other = std::max(best_other, v);
    }
    // Beads standing off the safe cells within a die's reach of another colour.
    for (int i = 0; i < 4; ++i) {
        if (!on_ring(color, i))
            continue;
        const int cell = track_of(color, _players[seat].tokens[i]);
        if (is_safe(cell))
            continue;
        // The chance that no bead behind hits this one, multiplied for each threat. With lookahead
        // two threats give 25/36, so 11/36 of the bead's value is taken off; without it they give
        // 1/4 and cost 3/4.
        double miss = 1.0;
        for (int c = 1; c <= seat_count(); ++c) {
            if (c == color)
                continue;
            for (int j = 0; j < 4; ++j) {
                if (!on_ring(c, j))
                    continue;
                const int behind = (cell - track_of(c, _players[c - 1].tokens[j]) + RING) % RING;
                // The distance wraps round the ring: from cell 50 to cell 2 is 4. The other bead
                // must also still be on the ring when it gets there, not turned off into its home
                // path.
                if (behind >= 1 && behind <= 6 && _players[c - 1].tokens[j] + behind <= LAST_RING)
                    miss *= lookahead ? 5.0 / 6.0 : 0.5;
            }
        }
        mine -= (1.0 - miss) * bead_value(_players[seat].tokens[i]);
    }
    return mine - best_other;
}

double LudoReferee::progress(int seat) const
{
    double sum = 0;
    for (int p : _players[seat].tokens)
        sum += p + 1;
    // The added 1 makes a nest bead count 0, so the result runs from 0 to 1: four beads home give
    // 228 / 228.
    return sum / (4.0 * (HOME + 1));
}

} // namespace local_service
