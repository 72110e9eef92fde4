/*
 * Referees a backgammon game: it lists the legal moves of the side to move, applies the chosen
 * one, tells when the turn is over and scores a position for a seat. Side 0 has positive counts on
 * the 24 points and moves up the indices; side 1 has negative counts and moves down. A turn runs
 * from start_turn() through roll_dice() and one or more apply() calls until turn_end() reports it
 * finished. legal_moves() keeps its result in _legal, so code that changes the position, dice or
 * winner must call invalidate() afterwards.
 */
#include "referee/backgammon.h"

#include "core/json_read.h"
#include "core/network/message_type.h"

#include <QJsonArray>
#include <algorithm>

namespace local_service {

namespace {

using Position = BackgammonReferee::Position;
using Move = BackgammonReferee::Move;

// Serves both as owner and as direction: a count times this sign is positive on the side's own
// points and -1 on a lone enemy checker, and index plus sign times die is the target.
int sign_of(int side) { return side == 0 ? 1 : -1; }
int bar_code(int side) { return side == 0 ? BackgammonReferee::WHITE_BAR : BackgammonReferee::BLACK_BAR; }
int tray_code(int side) { return side == 0 ? BackgammonReferee::WHITE_TRAY : BackgammonReferee::BLACK_TRAY; }
bool is_tray(int code) { return code == BackgammonReferee::WHITE_TRAY || code == BackgammonReferee::BLACK_TRAY; }

// Takes the list by value, so the caller's dice stay as they are, and drops just one of equal
// dice: 4,4,4,4 without 4 leaves three 4s.
QList<int> without(QList<int> dice, int die)
{
    dice.removeOne(die);
    return dice;
}

// The most dice that can still be played from here.
int max_play(const Position &p, int side, const QList<int> &dice)
{
    int best = 0;
    // Both orders of two dice are tried, because 3 then 5 may be blocked where 5 then 3 is open.
    for (int d : distinct_values(dice)) {
        for (Move m : BackgammonReferee::singles(p, side, d)) {
            Position q = p;
            BackgammonReferee::play_leg(q, side, m);
            best = std::max(best, 1 + max_play(q, side, without(dice, d)));
            // No line can use more than all the dice, so the search stops at the first that does.
            if (best == dice.size())
                return best;
        }
    }
    return best;
}

} // namespace

QJsonObject Move::to_json() const
{
    QJsonArray leg_list;
    for (const Move &leg : legs)
        leg_list.append(leg.to_json());
    return QJsonObject{{"MoveType", type},       {"FromPosition", from},    {"ToPosition", to},
                       {"DiceValue", die},       {"DiceSequence", json_ints(sequence)},
                       {"Legs", leg_list},       {"WasCaptured", captured}};
}

// Legs and WasCaptured are left out of the comparison, as intents() does not send them. The order
// of the sequence counts: 3 then 5 is another move than 5 then 3, since the checker stops on a
// different point.
bool Move::same_intent(const QJsonObject &sent) const
{
    if (JsonRead::whole(sent.value("MoveType"), -1) != type || JsonRead::whole(sent.value("FromPosition"), -999) != from
        || JsonRead::whole(sent.value("ToPosition"), -999) != to || JsonRead::whole(sent.value("DiceValue"), -1) != die)
        return false;
    const QJsonArray seq = sent.value("DiceSequence").toArray();
    if (seq.size() != sequence.size())
        return false;
    for (int i = 0; i < seq.size(); ++i)
        if (JsonRead::whole(seq.at(i), -1) != sequence[i])
            return false;
    return true;
}

// Each side has 15 checkers, and side 1 mirrors side 0: index i becomes 23 - i. Each side starts
// with 167 pips, the figure progress() divides by.
Position BackgammonReferee::starting_position()
{
    Position p;
    p.points[0] = 2;
    p.points[11] = 5;
    p.points[16] = 3;
    p.points[18] = 5;
    p.points[23] = -2;
    p.points[12] = -5;
    p.points[7] = -3;
    p.points[5] = -5;
    return p;
}

BackgammonReferee::BackgammonReferee(Table table, std::unique_ptr<DiceSource> dice)
    : Referee(std::move(table), std::move(dice)), _pos(starting_position())
{
}

// The winner is cleared, not worked out from p, and the given side has to roll before it can move.
void BackgammonReferee::set_position(const Position &p, int side)
{
    _pos = p;
    _winner = -1;
    start_turn(side);
}

void BackgammonReferee::start_turn(int side)
{
    _side = side;
    _rolled = false;
    _dice.clear();
    _played.clear();
    // Undo reaches back only within the current turn.
    _undo.clear();
    invalidate();
}

// Needs an empty bar and no checker outside the home points, 18 to 23 for side 0 and 0 to 5 for
// side 1. Checkers already off do not matter.
bool BackgammonReferee::can_bear_off(const Position &p, int side)
{
    if (p.bar[side] > 0)
        return false;
    const int s = sign_of(side);
    for (int i = 0; i < 24; ++i) {
        const bool home = side == 0 ? i >= 18 : i <= 5;
        if (p.points[i] * s > 0 && !home)
            return false;
    }
    return true;
}

// Sums the steps each checker still needs to leave the board. Side 0 needs 6 from index 18, side 1
// needs 6 from index 5, and a checker on the bar counts 25, one more than the farthest point.
int BackgammonReferee::pips(const Position &p, int side)
{
    const int s = sign_of(side);
    int total = p.bar[side] * 25;
    for (int i = 0; i < 24; ++i)
        if (p.points[i] * s > 0)
            total += p.points[i] * s * (side == 0 ? 24 - i : i + 1);
    return total;
}

// Lists what one die allows from p, without asking whether the move leaves the other dice
// playable; leg_keeps_best() checks that.
QList<Move> BackgammonReferee::singles(const Position &p, int side, int die)
{
    QList<Move> out;
    const int s = sign_of(side);
    // A point is closed only when two or more enemy checkers stand on it.
    auto open = [&](int to) { return p.points[to] * s >= -1; };
    auto hits = [&](int to) { return p.points[to] * s == -1; };
    auto make = [](int type, int from, int to, int die, bool captured) {
        Move m;
        m.type = type;
        m.from = from;
        m.to = to;
        m.die = die;
        m.captured = captured;
        return m;
    };
    // Nothing else may move while a checker is on the bar. A 3 enters at index 2 for side 0 and at
    // 21 for side 1; if that point is closed, the list comes back empty.
    if (p.bar[side] > 0) {
        const int to = side == 0 ? die - 1 : 24 - die;
        if (open(to))
            out << make(ReenterFromBar, bar_code(side), to, die, hits(to));
        return out;
    }
    const bool bearing = can_bear_off(p, side);
    for (int from = 0; from < 24; ++from) {
        if (p.points[from] * s <= 0)
            continue;
        const int to = from + s * die;
        if (to >= 0 && to < 24) {
            if (open(to))
                out << make(MovePiece, from, to, die, hits(to));
            continue;
        }
        if (!bearing)
            continue;
        // Exactly off, or a higher die from the farthest checker.
        const bool exact = to == (side == 0 ? 24 : -1);
        // Take side 0 with checkers on 20 and 22 and a 6. Both would overshoot 24, but only the
        // one on 20 may leave, because the one on 22 still has a checker behind it. A 4 takes the
        // checker on 20 off exactly.
        bool farther = false;
        for (int i = 0; i < 24 && !farther; ++i)
            farther = p.points[i] * s > 0 && (side == 0 ? i < from : i > from);
        if (exact || !farther)
            out << make(BearOff, from, tray_code(side), die, false);
    }
    return out;
}

// Changes p without checking legality, so the leg must come from singles() for this same position.
// It also sets leg.captured from what it finds on the target, which is why callers pass a copy
// they can change.
void BackgammonReferee::play_leg(Position &p, int side, Move &leg)
{
    const int s = sign_of(side);
    if (leg.from == bar_code(side))
        --p.bar[side];
    else
        p.points[leg.from] -= s;
    if (is_tray(leg.to)) {
        ++p.off[side];
        leg.captured = false;
        return;
    }
    leg.captured = p.points[leg.to] * s == -1;
    if (leg.captured) {
        // The point is emptied before the own checker is added; otherwise -1 and +1 would cancel
        // and leave no checker there.
        p.points[leg.to] = 0;
        ++p.bar[1 - side];
    }
    p.points[leg.to] += s;
}

// Enforces the rule that a turn uses as many dice as possible: the leg counts only if best - 1
// more dice can still be played after it.
bool BackgammonReferee::leg_keeps_best(const Position &p, const QList<int> &dice, const Move &m, int best) const
{
    Position q = p;
    Move leg = m;
    play_leg(q, _side, leg);
    return 1 + max_play(q, _side, without(dice, m.die)) == best;
}

// Extends a chain that moves one checker with several dice. p is the position after the chain so
// far, dice are those left, and best is how many of them must still be playable. Every longer
// chain is added to out as well as extended further, so with 2,2,2,2 a checker on 0 can be offered
// 4, 6 and 8 as targets if the stops are open.
void BackgammonReferee::collect_compounds(const Position &p, const QList<int> &dice, int best, Move chain,
                                          QList<Move> &out) const
{
    const int at = chain.to;
    if (is_tray(at) || best <= 0)
        return;
    for (int d : distinct_values(dice)) {
        for (const Move &m : singles(p, _side, d)) {
            // If another checker is still on the bar, singles() gives only entries from the bar,
            // none of which start at this point, so the chain ends here.
            if (m.from != at || !leg_keeps_best(p, dice, m, best))
                continue;
            Position q = p;
            Move leg = m;
            play_leg(q, _side, leg);
            Move next = chain;
            next.legs << leg;
            next.sequence << d;
            next.to = leg.to;
            // Tells of the last leg alone; hits made on the way are kept in their own legs.
            next.captured = leg.captured;
            out << next;
            collect_compounds(q, without(dice, d), best - 1, next, out);
        }
    }
}

const QList<Move> &BackgammonReferee::legal_moves() const
{
    if (_legal)
        return *_legal;
    QList<Move> out;
    // Before the roll or after a win best is 0, and the list stays empty.
    const int best = (_rolled && _winner < 0) ? max_play(_pos, _side, _dice) : 0;
    if (best > 0) {
        for (int d : distinct_values(_dice))
            for (const Move &m : singles(_pos, _side, d))
                if (leg_keeps_best(_pos, _dice, m, best))
                    out << m;
        // Only one of two different dice can be played: the larger, when it can be.
        if (best == 1 && _dice.size() == 2 && _dice[0] != _dice[1]) {
            // With 3 and 5, when either can be played but not both, only the moves with the 5
            // stay. If the 5 has no move, those with the 3 are kept.
            const int larger = std::max(_dice[0], _dice[1]);
            const bool can_larger = std::any_of(out.begin(), out.end(), [&](const Move &m) { return m.die == larger; });
            if (can_larger)
                out.erase(std::remove_if(out.begin(), out.end(), [&](const Move &m) { return m.die != larger; }), out.end());
        }
        if (best >= 2) {
            // Iterates over a copy, because collect_compounds() appends to out and would
            // invalidate the iterators.
            const QList<Move> firsts = out;
            for (const Move &m : firsts) {
                Position q = _pos;
                Move leg = m;
                play_leg(q, _side, leg);
                Move chain;
                chain.type = m.from == bar_code(_side) ? ReenterFromBar : MovePiece;
                chain.from = m.from;
                chain.to = leg.to;
                chain.sequence = {m.die};
                chain.legs = {leg};
                collect_compounds(q, without(_dice, m.die), best - 1, chain, out);
            }
        }
    }
    _legal = out;
    return *_legal;
}

bool BackgammonReferee::accepts(int type) const { return type == MessageType::BACKGAMMON_GAME_MOVE; }

// Before the roll the one thing offered is the roll itself. After it the list can be empty, which
// turn_end() reports as a finished turn. Undo is not listed, although apply() takes it.
QList<Intent> BackgammonReferee::intents() const
{
    QList<Intent> out;
    if (_winner >= 0)
        return out;
    if (!_rolled) {
        out << Intent{MessageType::BACKGAMMON_GAME_MOVE,
                      QJsonObject{{"MoveType", RollDice}, {"FromPosition", 0}, {"ToPosition", 0}, {"DiceValue", 0},
                                  {"DiceSequence", QJsonArray()}}};
        return out;
    }
    for (const Move &m : legal_moves()) {
        QJsonObject data = m.to_json();
        data.remove("Legs");
        data.remove("WasCaptured");
        out << Intent{MessageType::BACKGAMMON_GAME_MOVE, data};
    }
    return out;
}

void BackgammonReferee::roll_dice()
{
    // The first roll goes to a and the second to b, in that order, which matters for a dice source
    // with a fixed sequence.
    const int a = dice().roll(), b = dice().roll();
    // A double is played four times, so it becomes four dice.
    _dice = a == b ? QList<int>{a, a, a, a} : QList<int>{a, b};
    _rolled = true;
    invalidate();
}

// Returns an empty string on success, otherwise the reason, with position and dice unchanged.
QString BackgammonReferee::apply(int seat, const Intent &intent)
{
    if (const QString why = refusal(seat, intent.type); !why.isEmpty())
        return why;
    const int type = JsonRead::whole(intent.data.value("MoveType"), -1);
    if (type == RollDice) {
        if (_rolled)
            return QStringLiteral("the dice are rolled already");
        roll_dice();
        return {};
    }
    if (type == Undo) {
        if (_undo.isEmpty())
            return QStringLiteral("nothing to undo");
        // _undo and _played grow and shrink together, one entry per accepted move, so a compound
        // move is taken back as a whole.
        const Saved u = _undo.takeLast();
        _pos = u.pos;
        _dice = u.dice;
        _played.removeLast();
        invalidate();
        return {};
    }
    const QList<Move> &legal = legal_moves();
    const auto it = std::find_if(legal.begin(), legal.end(), [&](const Move &m) { return m.same_intent(intent.data); });
    if (it == legal.end())
        return QStringLiteral("not offered");
    // A copy, since play_leg() writes to the move and the iterator points into the cached list
    // that is dropped below.
    Move played = *it;
    _undo << Saved{_pos, _dice};
    if (played.legs.isEmpty()) {
        play_leg(_pos, _side, played);
        _dice.removeOne(played.die);
    } else {
        // The legs are replayed one by one, so that hits at the intermediate stops count and each
        // leg uses up its own die.
        for (Move &leg : played.legs) {
            play_leg(_pos, _side, leg);
            _dice.removeOne(leg.die);
        }
        played.captured = played.legs.last().captured;
    }
    _played << played;
    if (_pos.off[_side] >= 15)
        _winner = _side;
    invalidate();
    return {};
}

// Stays None once somebody has won. With no legal move left after the roll, the turn is Blocked if
// nothing was played and Done if something was.
TurnEnd BackgammonReferee::turn_end() const
{
    if (_winner >= 0 || !_rolled || !legal_moves().isEmpty())
        return TurnEnd::None;
    return _played.isEmpty() ? TurnEnd::Blocked : TurnEnd::Done;
}

QList<int> BackgammonReferee::next_turn()
{
    // Copied before start_turn() clears the dice, so the caller learns which ones went unplayed.
    const QList<int> unused = _dice;
    start_turn(1 - _side);
    return unused;
}

// An empty string means yes. Undoing every move of the turn empties _played and makes a rethrow
// possible again.
QString BackgammonReferee::can_rethrow(int seat) const
{
    const bool fresh_roll = _winner < 0 && seat == _side && _rolled && _played.isEmpty();
    return fresh_roll ? QString() : QStringLiteral("INVALID_PHASE");
}

void BackgammonReferee::rethrow(int seat)
{
    ++_rethrows[seat];
    roll_dice();
}

// Checks the invariants of the state and returns one text per breach, or an empty list. Points,
// bar and tray of a side must add up to 15 checkers.
QStringList BackgammonReferee::problems() const
{
    QStringList out;
    for (int side = 0; side < 2; ++side) {
        int total = _pos.bar[side] + _pos.off[side];
        for (int v : _pos.points)
            if (v * sign_of(side) > 0)
                total += std::abs(v);
        if (total != 15)
            out << QStringLiteral("side %1 has %2 checkers").arg(side).arg(total);
        if (_pos.bar[side] < 0 || _pos.off[side] < 0 || _pos.off[side] > 15)
            out << QStringLiteral("side %1 bar %2 off %3").arg(side).arg(_pos.bar[side]).arg(_pos.off[side]);
    }
    if (_dice.size() > 4)
        out << QStringLiteral("%1 dice").arg(_dice.size());
    for (int d : _dice)
        if (d < 1 || d > 6)
            out << QStringLiteral("die %1").arg(d);
    if (_winner >= 0 && _pos.off[_winner] != 15)
        out << QStringLiteral("winner %1 bore off %2").arg(_winner).arg(_pos.off[_winner]);
    return out;
}

namespace {

// Of the 36 rolls, how many let the other side hit a lone checker of `side` at `point`.
int shots_at(const Position &p, int side, int point)
{
    const int opp = 1 - side;
    const int so = sign_of(opp);
    // The product is positive only for checkers that have yet to pass the point; those already
    // past it cannot hit.
    QList<int> shooters; // the other side's checkers as distances to the point
    for (int j = 0; j < 24; ++j)
        if (p.points[j] * so > 0 && (point - j) * so > 0)
            shooters << (point - j) * so;
    // From the bar, side 0 enters at die - 1 and side 1 at 24 - die, so to hit index 4 they need 5
    // and 20 respectively.
    if (p.bar[opp] > 0)
        shooters << (opp == 0 ? point + 1 : 24 - point);
    auto open_for_opp = [&](int at) { return at >= 0 && at < 24 && p.points[at] * sign_of(side) < 2; };
    int hits = 0;
    // Counts ordered pairs, so 6-5 and 5-6 are two rolls. A single shooter 6 away with nothing in
    // between hits with 17: eleven rolls containing a 6, plus 1-5, 5-1, 2-4, 4-2, 3-3 and 2-2.
    for (int a = 1; a <= 6; ++a) {
        for (int b = 1; b <= 6; ++b) {
            bool hit = false;
            for (int dist : shooters) {
                if (dist == a || dist == b) {
                    hit = true;
                } else if (a == b) {
                    for (int k = 2; k <= 4 && !hit; ++k) {
                        if (dist != a * k)
                            continue;
                        bool clear = true;
                        // Every stop on the way must be open. With 2-2 and a distance of 6, the
                        // stops lie 4 and 2 short of the point.
                        for (int step = 1; step < k; ++step)
                            clear = clear && open_for_opp(point - so * (dist - a * step));
                        hit = clear;
                    }
                } else if (dist == a + b) {
                    // Either die may go first, so one open stop of the two is enough.
                    hit = open_for_opp(point - so * b) || open_for_opp(point - so * a);
                }
                if (hit)
                    break;
            }
            hits += hit ? 1 : 0;
        }
    }
    return hits;
}

} // namespace

double BackgammonReferee::evaluate(int seat, bool lookahead) const
{
    // Halfway through its own move, a seat stands as well as its best way to finish it.
    if (lookahead && _side == seat && _winner < 0 && !legal_moves().isEmpty()) {
        // Plays the rest of the turn on a copy, greedily: each step takes the single leg whose
        // result scores highest without lookahead. The loop ends with a win or no legal move, so
        // the final call below goes straight to the static score and does not recurse again.
        BackgammonReferee rest(*this);
        while (rest._winner < 0 && !rest.legal_moves().isEmpty()) {
            const QList<Move> options = rest.legal_moves();
            double best = -1e9;
            Move pick = options.first();
            for (const Move &m : options) {
                // Compound moves are skipped, as their legs come up one at a time in later rounds.
                if (!m.legs.isEmpty())
                    continue;
                BackgammonReferee after(rest);
                after.apply(seat, Intent{MessageType::BACKGAMMON_GAME_MOVE, m.to_json()});
                const double v = after.evaluate(seat, false);
                if (v > best) {
                    best = v;
                    pick = m;
                }
            }
            rest.apply(seat, Intent{MessageType::BACKGAMMON_GAME_MOVE, pick.to_json()});
        }
        return rest.evaluate(seat, true);
    }
    const int side = seat, opp = 1 - seat;
    const int s = sign_of(side);
    // The base is the lead in the race, positive when the seat has fewer pips left than its
    // opponent.
    double v = pips(_pos, opp) - pips(_pos, side);
    for (int i = 0; i < 24; ++i) {
        const int mine = _pos.points[i] * s;
        const bool home = side == 0 ? i >= 18 : i <= 5;
        if (mine >= 2) {
            v += home ? 4 : 2;
        } else if (mine == 1 && !can_bear_off(_pos, opp)) {
            const int travelled = side == 0 ? i + 1 : 24 - i;
            // A hit costs the pips the checker has come and the tempo of entering again.
            if (lookahead)
                v -= shots_at(_pos, side, i) / 36.0 * (travelled + 12);
            else
                v -= 1.5;
        }
    }
    return v;
}

// Runs from 0 at the start to 1 with all checkers off, half for checkers borne off and half for
// pips covered. Hits can push the pips above 167; the cap keeps that half from going negative.
double BackgammonReferee::progress(int seat) const
{
    return 0.5 * _pos.off[seat] / 15.0 + 0.5 * (1.0 - std::min(pips(_pos, seat), 167) / 167.0);
}

} // namespace local_service
