/*
 * Plays the server's side of a backgammon match on a GameServerPeer. answer() takes a client
 * frame, compares a move with what offered() computes from the position and dice, plays it and
 * pushes the new state. When the turn is spent, end_turn() passes it on and bot_turn() plays the
 * other seat within the same call. Points are signed counts: positive is white, moving up from 0
 * to 23, and negative is black, moving down. The bot's win check is tied to the black seat, so the
 * client is expected to play white.
 */
#include "support/backgammon_table.h"

#include "core/clock.h"
#include "core/network/message_type.h"
#include "support/match_records.h"

namespace {

// Markers for places off the board; they lie outside 0 to 23, so none can be mistaken for a point.
constexpr int WHITE_BAR = -30, BLACK_BAR = -31, WHITE_TRAY = 30, BLACK_TRAY = 31;

// Types as singles() uses them: 1 moves on the board, 2 enters from the bar, 3 bears off. answer()
// also takes 0 as a roll and 5 as an undo.
QJsonObject move_record(int type, int from, int to, int die, bool captured = false)
{
    return QJsonObject{{"MoveType", type}, {"FromPosition", from}, {"ToPosition", to}, {"DiceValue", die},
                       {"DiceSequence", QJsonArray()}, {"Legs", QJsonArray()}, {"WasCaptured", captured}};
}

// WasCaptured and Legs are not compared. Two-dice moves carry DiceValue 0, so the sequence is what
// tells 3 then 5 from 5 then 3.
bool same_fields(const QJsonObject &offered, const QJsonObject &sent)
{
    for (const char *k : {"MoveType", "FromPosition", "ToPosition", "DiceValue"})
        if (offered.value(k).toInt() != sent.value(k).toInt())
            return false;
    return offered.value("DiceSequence").toArray() == sent.value("DiceSequence").toArray();
}

} // namespace

BackgammonTable::BackgammonTable(GameServerPeer &peer, QString game_id, QString white_id, QString black_id, QObject *parent)
    : QObject(parent), _peer(peer), _game_id(std::move(game_id)), _white(std::move(white_id)), _black(std::move(black_id))
{
}

// The turn starts without dice, so nothing is offered until a roll, and without undo steps from
// the former position.
void BackgammonTable::set_position(const Position &p, const QString &turn)
{
    _pos = p;
    _turn = turn;
    _dice.clear();
    _turn_moves = {};
    _undo.clear();
    _turn_start = Clock::now_ms();
}

int BackgammonTable::colour_of_turn() const { return _turn == _white ? 0 : 1; }

QString BackgammonTable::other(const QString &id) const { return id == _white ? _black : _white; }

// White's home is 18 to 23, black's 0 to 5. One checker on the bar or outside home is enough to
// refuse; checkers already off don't matter.
bool BackgammonTable::can_bear_off(const Position &p, int side) const
{
    if (p.bar[side] > 0)
        return false;
    for (int i = 0; i < 24; ++i) {
        const bool home = side == 0 ? i >= 18 : i <= 5;
        const bool mine = side == 0 ? p.points[i] > 0 : p.points[i] < 0;
        if (mine && !home)
            return false;
    }
    return true;
}

QList<QJsonObject> BackgammonTable::singles(const Position &p, int side, int die) const
{
    QList<QJsonObject> out;
    // Multiplying by sign makes the mover's checkers positive, so the same tests serve both sides.
    const int sign = side == 0 ? 1 : -1;
    // A single opposing checker (-1) may be hit; two or more (-2 and below) block the point.
    auto open = [&](int to) { return p.points[to] * sign >= -1; };
    auto hits = [&](int to) { return p.points[to] * sign == -1; };
    if (p.bar[side] > 0) {
        // A die of 3 brings white in on point 2 and black on point 21.
        const int to = side == 0 ? die - 1 : 24 - die;
        if (open(to))
            out << move_record(2, side == 0 ? WHITE_BAR : BLACK_BAR, to, die, hits(to));
        // A checker on the bar must enter before any other moves, so a blocked entry gives an
        // empty list.
        return out;
    }
    const bool bearing = can_bear_off(p, side);
    for (int from = 0; from < 24; ++from) {
        if (p.points[from] * sign <= 0)
            continue;
        const int to = from + sign * die;
        if (to >= 0 && to < 24) {
            if (open(to))
                out << move_record(1, from, to, die, hits(to));
            continue;
        }
        if (!bearing)
            continue;
        // Exact means the die carries the checker just past the edge: white on 20 or black on 3
        // with a 4.
        const bool exact = side == 0 ? from + die == 24 : from - die == -1;
        bool farther = false;
        // A die larger than needed takes off a checker only when none of its side stands farther
        // back. With white on 20 and 22, a 6 bears off from 20 but not from 22.
        for (int i = 0; i < 24; ++i)
            if (p.points[i] * sign > 0 && (side == 0 ? i < from : i > from))
                farther = true;
        if (exact || !farther)
            out << move_record(3, from, side == 0 ? WHITE_TRAY : BLACK_TRAY, die);
    }
    return out;
}

// Moves one checker and leaves the dice to the caller. A bear-off returns without writing
// captured, so the caller must set it to false first.
void BackgammonTable::apply_leg(Position &p, int side, const QJsonObject &leg, bool *captured) const
{
    const int sign = side == 0 ? 1 : -1;
    const int from = leg.value("FromPosition").toInt();
    const int to = leg.value("ToPosition").toInt();
    if (from == WHITE_BAR || from == BLACK_BAR)
        --p.bar[side];
    else
        p.points[from] -= sign;
    if (to == WHITE_TRAY || to == BLACK_TRAY) {
        ++p.off[side];
        return;
    }
    *captured = p.points[to] * sign == -1;
    if (*captured) {
        // The hit checker is removed before the mover lands; otherwise -1 + 1 would leave the
        // point empty and lose the mover.
        p.points[to] = 0;
        ++p.bar[1 - side];
    }
    p.points[to] += sign;
}

// Groups the moves by starting position under text keys, such as "5", or "-30" for white's bar. It
// changes nothing in the table, so state() can call it freely. Empty before a roll and after the
// match is over.
QJsonObject BackgammonTable::offered() const
{
    QJsonObject out;
    if (_dice.isEmpty() || _over)
        return out;
    const int side = colour_of_turn();
    // A double holds the same die up to four times; trying each value once keeps moves from being
    // listed twice.
    QList<int> distinct;
    for (int d : _dice)
        if (!distinct.contains(d))
            distinct << d;
    auto add = [&out](const QJsonObject &m) {
        const QString key = QString::number(m.value("FromPosition").toInt());
        QJsonArray list = out.value(key).toArray();
        list.append(m);
        out.insert(key, list);
    };
    for (int d : distinct)
        for (const QJsonObject &m : singles(_pos, side, d))
            add(m);
    // One checker over both dice (two different dice, off the bar).
    if (_dice.size() == 2 && _dice[0] != _dice[1] && _pos.bar[side] == 0) {
        // Both orders are tried because they stop on different points: white from 0 with 3 and 5
        // passes over 3 or over 5, and one of these may be blocked.
        for (int order = 0; order < 2; ++order) {
            const int d1 = _dice[order], d2 = _dice[1 - order];
            for (const QJsonObject &first : singles(_pos, side, d1)) {
                if (first.value("MoveType").toInt() == 3)
                    continue;
                // The second leg is worked out on a copy with the first applied, so it sees the
                // checker's new place and any hit.
                Position p = _pos;
                bool cap = false;
                apply_leg(p, side, first, &cap);
                const int mid = first.value("ToPosition").toInt();
                for (const QJsonObject &second : singles(p, side, d2)) {
                    if (second.value("FromPosition").toInt() != mid)
                        continue;
                    // Type 1 and die 0 stand for the pair, even when the second leg bears off; the
                    // legs keep their own types and dice, which play() spends.
                    QJsonObject m = move_record(1, first.value("FromPosition").toInt(), second.value("ToPosition").toInt(), 0);
                    m.insert("DiceSequence", QJsonArray{d1, d2});
                    m.insert("Legs", QJsonArray{first, second});
                    add(m);
                }
            }
        }
    }
    return out;
}

QJsonObject BackgammonTable::state() const
{
    QJsonArray board;
    // A value of -3 is sent as count 3, color 2; color 0 marks an empty point.
    for (int v : _pos.points)
        board.append(QJsonObject{{"count", std::abs(v)}, {"color", v > 0 ? 1 : v < 0 ? 2 : 0}});
    auto seat = [&](int side, const QString &id) {
        return QJsonObject{{"PlayerId", id}, {"PiecesOnBar", _pos.bar[side]}, {"PiecesOffBoard", _pos.off[side]},
                           {"GemRethrowsUsed", _rethrows[side]}, {"CanBearOff", can_bear_off(_pos, side)}};
    };
    QJsonArray dice;
    for (int d : _dice)
        dice.append(d);
    return QJsonObject{
        {"Game", QJsonObject{{"GameId", _game_id}, {"CurrentTurn", _turn}}},
        {"Player1", QJsonObject{{"PlayerId", _white}}},
        {"Player2", QJsonObject{{"PlayerId", _black}}},
        {"Timing", QJsonObject{{"TurnStartTime", _turn_start}, {"TurnDurationMs", turn_duration_ms},
                               {"ReserveTimeRemaining", QJsonObject{{_white, 60}, {_black, 60}}}}},
        {"BoardState", QJsonObject{{"CurrentTurn", _turn}, {"Board", board}, {"Dice", dice}, {"CurrentTurnMoves", _turn_moves},
                                   {"Player1State", seat(0, _white)}, {"Player2State", seat(1, _black)}}},
        {"AvailableMovesByColumn", offered()}};
}

QJsonObject BackgammonTable::session_start(const QString &white_name, const QString &black_name) const
{
    MatchRecords::Seats seats;
    seats.p1 = _white;
    seats.p2 = _black;
    seats.p1_name = white_name;
    seats.p2_name = black_name;
    QJsonObject start = MatchRecords::backgammon_start(_game_id, seats, _turn);
    start.insert("InitialGameState", state());
    return start;
}

void BackgammonTable::push_state()
{
    _peer.push(MessageType::GAME_STATE_UPDATE, QJsonObject{{"GameId", _game_id}, {"GameState", state()}});
}

void BackgammonTable::roll()
{
    // Scripted rolls are used up in order, and after them each roll is 3 and 5. A scripted {4, 4}
    // becomes four 4s.
    _dice = rolls.isEmpty() ? QList<int>{3, 5} : rolls.takeFirst();
    if (_dice.size() == 2 && _dice[0] == _dice[1])
        _dice << _dice[0] << _dice[0];
}

void BackgammonTable::play(const QJsonObject &move)
{
    const int side = colour_of_turn();
    // Saved before anything changes, so one undo takes back the whole move, both legs included.
    _undo << Snapshot{_pos, _dice, _turn_moves};
    QJsonObject played = move;
    QJsonArray legs = move.value("Legs").toArray();
    if (legs.isEmpty()) {
        bool cap = false;
        apply_leg(_pos, side, move, &cap);
        played.insert("WasCaptured", cap);
        // Removes a single match, so one move with a double 4 leaves three 4s.
        _dice.removeOne(move.value("DiceValue").toInt());
    } else {
        // Each leg is copied out, marked with the capture found on the live board, and written
        // back into the array.
        for (int i = 0; i < legs.size(); ++i) {
            QJsonObject leg = legs.at(i).toObject();
            bool cap = false;
            apply_leg(_pos, side, leg, &cap);
            leg.insert("WasCaptured", cap);
            legs[i] = leg;
            _dice.removeOne(leg.value("DiceValue").toInt());
        }
        played.insert("Legs", legs);
    }
    _turn_moves.append(played);
}

void BackgammonTable::end_turn()
{
    // Gathered before the dice are cleared, since the turn change reports them.
    QJsonArray unused;
    for (int d : _dice)
        unused.append(d);
    // The last record of the turn, then the turn change, then the next turn's first record.
    push_state();
    _turn = other(_turn);
    _dice.clear();
    _turn_moves = {};
    _undo.clear();
    _turn_start = Clock::now_ms();
    _peer.push(MessageType::TURN_CHANGE, MatchRecords::turn_change(_turn, _turn_start, unused));
    push_state();
}

// Once _over is set, offered() is empty and answer() refuses further moves, so callers push the
// final position first.
void BackgammonTable::conclude(const QString &winner)
{
    _over = true;
    MatchRecords::Seats seats;
    seats.p1 = _white;
    seats.p2 = _black;
    _peer.push(MessageType::GAME_CONCLUSION, MatchRecords::conclusion(_game_id, winner, seats, "all_checkers_borne_off"));
}

void BackgammonTable::bot_turn()
{
    roll();
    push_state();
    while (!_over) {
        const QJsonObject avail = offered();
        QJsonObject first;
        // Keys come sorted as text, "12" before "2", so the same position and dice give the same
        // choice. Two-leg moves are skipped, as their steps come up singly.
        for (const QString &key : avail.keys()) {
            for (const QJsonValue &v : avail.value(key).toArray())
                if (v.toObject().value("Legs").toArray().isEmpty()) {
                    first = v.toObject();
                    break;
                }
            if (!first.isEmpty())
                break;
        }
        if (first.isEmpty())
            break;
        play(first);
        // Seat 1 is black. Returning here keeps a turn change from following the conclusion.
        if (_pos.off[1] >= 15) {
            push_state();
            conclude(_black);
            return;
        }
        // No push is needed here: end_turn() sends this position as its first record.
        if (_dice.isEmpty())
            break;
        push_state();
    }
    end_turn();
}

// True means the frame was dealt with, even if by an error reply. False is for other message
// types, and for a state request or rethrow that names another game.
bool BackgammonTable::answer(const GameServerPeer::Frame &f)
{
    const int type = f.env.type;
    if (type == MessageType::GET_GAME_STATE) {
        if (f.env.data.value("GameId").toString() != _game_id)
            return false;
        _peer.push(MessageType::GAME_STATE_RESPONSE, QJsonObject{{"BackgammonState", state()}});
        return true;
    }
    if (type == MessageType::RETHROW_DICE) {
        if (f.env.data.value("GameId").toString() != _game_id)
            return false;
        const int side = f.env.player_id == _white ? 0 : 1;
        ++_rethrows[side];
        _peer.push(MessageType::GEM_ACTION_EVENT, QJsonObject{{"GameId", _game_id}, {"PlayerId", f.env.player_id},
                                                             {"PlayerName", "سارا"}, {"Action", "rethrow"},
                                                             {"GemsSpent", 5}, {"PowerType", 0}});
        // The new roll replaces whatever dice were left, while the position stays as it is.
        roll();
        push_state();
        return true;
    }
    if (type != MessageType::BACKGAMMON_GAME_MOVE)
        return false;
    if (_over || f.env.player_id != _turn) {
        _peer.push(MessageType::ERROR, QJsonObject{{"ErrorCode", "INVALID_MOVE"}, {"Description", "not your turn"}});
        return true;
    }
    const QJsonObject sent = f.env.data;
    const int move_type = sent.value("MoveType").toInt();
    // A roll is taken only while there are no dice. Otherwise type 0 falls through and is refused,
    // since offered moves have types 1 to 3; an undo with no steps left ends the same way.
    if (move_type == 0 && _dice.isEmpty()) {
        roll();
        push_state();
        return true;
    }
    if (move_type == 5 && !_undo.isEmpty()) {
        const Snapshot s = _undo.takeLast();
        _pos = s.pos;
        _dice = s.dice;
        _turn_moves = s.moves;
        push_state();
        return true;
    }
    const QJsonObject avail = offered();
    for (const QString &key : avail.keys())
        for (const QJsonValue &v : avail.value(key).toArray())
            if (same_fields(v.toObject(), sent)) {
                // Plays the offered record rather than the client's, because it holds the legs
                // that same_fields() does not compare.
                play(v.toObject());
                const int side = colour_of_turn();
                if (_pos.off[side] >= 15) {
                    push_state();
                    conclude(_turn);
                    return true;
                }
                // Dice left over with no legal move end the turn too. The bot's whole turn is then
                // pushed before this call returns.
                if (_dice.isEmpty() || offered().isEmpty()) {
                    end_turn();
                    bot_turn();
                } else {
                    push_state();
                }
                return true;
            }
    _peer.push(MessageType::ERROR, QJsonObject{{"ErrorCode", "INVALID_MOVE"}, {"Description", "not offered"}});
    return true;
}
