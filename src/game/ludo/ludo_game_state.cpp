/*
 * Reads a Ludo game's JSON state through small typed accessors, so callers deal in ints, bools,
 * lists and nested objects instead of raw keys. Callers go from the outer state to its board, then
 * to a player, token, move or power event, and pass each extracted object to the next accessor.
 * Absent or mistyped containers become empty ones, and scalar reads carry a fallback. On top of
 * these sit the rules for which dice to show, when a move wins and how many pity turns remain. A
 * separate check lists malformed input as text. Nothing is cached or modified between calls.
 */
#include "game/ludo/ludo_game_state.h"

#include "core/json_read.h"
#include "match/seat_fields.h"
#include <cmath>

namespace LudoGameState {

int read_int(const QJsonValue &v, int fallback)
{
    return JsonRead::whole(v, fallback);
}

bool read_bool(const QJsonValue &v, bool fallback)
{
    return JsonRead::flag(v, fallback);
}

// Maps a colour to its member name in the board object. Other values give an empty string, which
// has_player and player test before any lookup.
QString player_key(int color)
{
    switch (color) {
    case Yellow:
        return QStringLiteral("YellowPlayer");
    case Blue:
        return QStringLiteral("BluePlayer");
    case Red:
        return QStringLiteral("RedPlayer");
    case Green:
        return QStringLiteral("GreenPlayer");
    default:
        return {};
    }
}

// A range test, so it depends on the four colours being consecutive in the enum, with Yellow
// lowest and Green highest.
bool is_color(int color)
{
    return color >= Yellow && color <= Green;
}

QJsonObject board_state(const QJsonObject &state)
{
    return state.value(QLatin1String("BoardState")).toObject();
}

// A zero, negative or absent BeadsToWin means the full set of tokens. Without this, a target of 0
// would make one_more_wins true for everyone.
int beads_to_win(const QJsonObject &state)
{
    const int n = read_int(state.value(QLatin1String("BeadsToWin")), 0);
    return n > 0 ? n : TOKENS_PER_PLAYER;
}

// Rules other than the two named ones collapse to FreeStart, so callers can switch on the result
// without handling unknown numbers.
int entry_rule(const QJsonObject &state)
{
    const int r = read_int(state.value(QLatin1String("EntryRule")), FreeStart);
    return (r == SixOnly || r == OneBeadStart) ? r : FreeStart;
}

int power_pity_turns(const QJsonObject &state)
{
    return read_int(state.value(QLatin1String("PowerPityTurns")), 0);
}

QJsonObject timing(const QJsonObject &state)
{
    return state.value(QLatin1String("Timing")).toObject();
}

// Seats count from 1: seat 3 reads "Player3", while 0 or 5 gives an empty object.
QJsonObject seat(const QJsonObject &state, int seat_number)
{
    if (seat_number < 1 || seat_number > 4)
        return {};
    return state.value(QStringLiteral("Player%1").arg(seat_number)).toObject();
}

QString game_id(const QJsonObject &state)
{
    return state.value(QLatin1String("Game")).toObject().value(QLatin1String("GameId")).toString();
}

// Moves are grouped under the token's index written as a decimal string, so token 2 is found under
// "2". A missing group or one that isn't an array yields an empty list.
QList<QJsonObject> moves_for_token(const QJsonObject &state, int token_index)
{
    QList<QJsonObject> out;
    const QJsonValue by_token = state.value(QLatin1String("AvailableMovesByToken"));
    if (!by_token.isObject())
        return out;
    const QJsonValue list = by_token.toObject().value(QString::number(token_index));
    if (!list.isArray())
        return out;
    for (const QJsonValue &m : list.toArray()) {
        // A move without a MoveType matches no type and can never be sent.
        if (m.isObject() && move_type(m.toObject()) >= 0)
            out.append(m.toObject());
    }
    return out;
}

// Out-of-range numbers become None, so callers need only compare against None or a real colour.
int current_turn_color(const QJsonObject &bs)
{
    const int c = read_int(bs.value(QLatin1String("CurrentTurnColor")), None);
    return is_color(c) ? c : None;
}

// The caller picks what an absent flag means. The dice functions below pass true, so a board
// without the flag counts as not yet rolled.
bool needs_roll(const QJsonObject &bs, bool missing)
{
    return read_bool(bs.value(QLatin1String("NeedsRoll")), missing);
}

int current_dice_value(const QJsonObject &bs)
{
    return read_int(bs.value(QLatin1String("CurrentDiceValue")), 0);
}

QList<int> pending_dice_values(const QJsonObject &bs)
{
    QList<int> out;
    for (const QJsonValue &v : bs.value(QLatin1String("PendingDiceValues")).toArray()) {
        // Impossible faces are dropped and the order of the rest is kept: [6, 0, 3] becomes [6,
        // 3].
        const int d = read_int(v, 0);
        if (d >= 1 && d <= 6)
            out.append(d);
    }
    return out;
}

// Tests the raw array, unlike pending_dice_values, which filters it. A list of [0] counts as
// present here but yields no values there.
bool has_pending_list(const QJsonObject &bs)
{
    const QJsonValue v = bs.value(QLatin1String("PendingDiceValues"));
    return v.isArray() && !v.toArray().isEmpty();
}

bool turn_dice_consumed(const QJsonObject &bs)
{
    return read_bool(bs.value(QLatin1String("TurnDiceConsumed")), false);
}

bool double_dice_active(const QJsonObject &bs)
{
    return read_bool(bs.value(QLatin1String("DoubleDiceActive")), false);
}

int consecutive_sixes(const QJsonObject &bs)
{
    return read_int(bs.value(QLatin1String("ConsecutiveSixes")), 0);
}

bool turn_has_six(const QJsonObject &bs)
{
    return read_bool(bs.value(QLatin1String("TurnHasSix")), false);
}

QList<int> power_cells(const QJsonObject &bs)
{
    QList<int> out;
    for (const QJsonValue &v : bs.value(QLatin1String("PowerCells")).toArray()) {
        if (!v.isObject())
            continue;
        // Absent or unreadable indexes become -1, which fails the track test and drops the cell.
        const int t = read_int(v.toObject().value(QLatin1String("TrackIndex")), -1);
        if (is_on_main_track(t))
            out.append(t);
    }
    return out;
}

QJsonObject last_power_event(const QJsonObject &bs)
{
    return bs.value(QLatin1String("LastPowerEvent")).toObject();
}

// Tells an absent event from one that is an empty object; last_power_event returns an empty object
// for both.
bool has_power_event(const QJsonObject &bs)
{
    return bs.value(QLatin1String("LastPowerEvent")).isObject();
}

bool has_player(const QJsonObject &bs, int color)
{
    const QString key = player_key(color);
    return !key.isEmpty() && bs.value(key).isObject();
}

QJsonObject player(const QJsonObject &bs, int color)
{
    const QString key = player_key(color);
    return key.isEmpty() ? QJsonObject() : bs.value(key).toObject();
}

QString player_id(const QJsonObject &ps)
{
    return SeatFields::player_id(ps);
}

// Entries that aren't objects stay in the list as empty objects, so positions match the JSON
// array. Such an entry then reads as token 0 in the start area.
QList<QJsonObject> tokens(const QJsonObject &ps)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : ps.value(QLatin1String("Tokens")).toArray())
        out.append(v.toObject());
    return out;
}

bool has_tokens(const QJsonObject &ps)
{
    return !ps.value(QLatin1String("Tokens")).toArray().isEmpty();
}

int tokens_in_home(const QJsonObject &ps)
{
    return read_int(ps.value(QLatin1String("TokensInHome")), 0);
}

QList<int> power_inventory(const QJsonObject &ps)
{
    return SeatFields::power_types(ps);
}

bool is_frozen(const QJsonObject &ps)
{
    return SeatFields::is_frozen(ps);
}

bool has_shield(const QJsonObject &ps)
{
    return SeatFields::has_shield(ps);
}

bool has_won(const QJsonObject &ps)
{
    return SeatFields::has_won(ps);
}

int turns_since_power(const QJsonObject &ps)
{
    return SeatFields::turns_since_power(ps);
}

int gem_rethrows_used(const QJsonObject &ps)
{
    return SeatFields::gem_rethrows_used(ps);
}

int gem_power_buys_used(const QJsonObject &ps)
{
    return SeatFields::gem_power_buys_used(ps);
}

int token_index(const QJsonObject &ts)
{
    return read_int(ts.value(QLatin1String("TokenIndex")), 0);
}

// A token with no TrackIndex is taken to be in the start area, not on track cell 0.
int track_index(const QJsonObject &ts)
{
    return read_int(ts.value(QLatin1String("TrackIndex")), START_AREA_INDEX);
}

bool is_in_safe_zone(const QJsonObject &ts)
{
    return read_bool(ts.value(QLatin1String("IsInSafeZone")), false);
}

bool is_on_main_track(int track_index)
{
    return track_index >= 0 && track_index < MAIN_TRACK_LENGTH;
}

// The -1 marks a missing type; moves_for_token and problems both reject negative values.
int move_type(const QJsonObject &move)
{
    return read_int(move.value(QLatin1String("MoveType")), -1);
}

// Returned without a range check, so is_winning_move tests it with is_color before using it.
int move_color(const QJsonObject &move)
{
    return read_int(move.value(QLatin1String("PlayerColor")), None);
}

int move_token_index(const QJsonObject &move)
{
    return read_int(move.value(QLatin1String("TokenIndex")), 0);
}

int from_track_index(const QJsonObject &move)
{
    return read_int(move.value(QLatin1String("FromTrackIndex")), -1);
}

int to_track_index(const QJsonObject &move)
{
    return read_int(move.value(QLatin1String("ToTrackIndex")), -1);
}

int event_attacker(const QJsonObject &ev)
{
    return read_int(ev.value(QLatin1String("Attacker")), None);
}

int event_victim(const QJsonObject &ev)
{
    return read_int(ev.value(QLatin1String("Victim")), None);
}

int event_power(const QJsonObject &ev)
{
    return read_int(ev.value(QLatin1String("Power")), 0);
}

int event_outcome(const QJsonObject &ev)
{
    return read_int(ev.value(QLatin1String("Outcome")), Applied);
}

int event_stolen_power(const QJsonObject &ev)
{
    return read_int(ev.value(QLatin1String("StolenPower")), 0);
}

// Clamped to a valid slot: -2 becomes 0, and anything past the end becomes the last slot.
int event_victim_slot_index(const QJsonObject &ev)
{
    return qBound(0, read_int(ev.value(QLatin1String("VictimSlotIndex")), 0), SLOT_COUNT - 1);
}

// Returns -1 when no countdown applies: empty state, pity turned off, or no such player.
// Otherwise, with a limit of 5, 3 turns since a power leaves 2, and 7 leaves 0. Callers must keep
// 0 (due now) apart from -1.
int _pity_turns_remaining(const QJsonObject &state, int color)
{
    if (state.isEmpty())
        return -1;
    const int pity = power_pity_turns(state);
    const QJsonObject bs = board_state(state);
    if (pity <= 0 || !has_player(bs, color))
        return -1;
    return qMax(0, pity - turns_since_power(player(bs, color)));
}

// Pending dice take priority; the single current die is used only when no valid pending value
// exists. An empty result means there is no roll to show.
QList<int> _roll_values(const QJsonObject &bs)
{
    QList<int> values = pending_dice_values(bs);
    if (!values.isEmpty())
        return values;
    const int d = current_dice_value(bs);
    if (d >= 1 && d <= 6)
        return {d};
    return {};
}

// Returns the dice only when the change between two boards brings a new roll, so a repeat of the
// same rolled board yields nothing. Both boards must be objects; with no earlier board, nothing
// counts as fresh.
QList<int> _fresh_roll(const QJsonValue &previous, const QJsonValue &current)
{
    if (!previous.isObject() || !current.isObject())
        return {};
    const QJsonObject prev = previous.toObject();
    const QJsonObject cur = current.toObject();
    if (needs_roll(cur, true) || turn_dice_consumed(cur))
        return {};
    const QList<int> values = _roll_values(cur);
    if (values.isEmpty())
        return {};
    const int roller = current_turn_color(cur);
    // Any one sign is enough: the earlier board was awaiting a roll, the turn passed to another
    // colour, the earlier dice were used up, or the same roller's gem rethrow count rose. The last
    // catches a rethrow that shows up as one rolled board straight after another.
    const bool fresh = needs_roll(prev, true) || current_turn_color(prev) != roller || turn_dice_consumed(prev)
                       || gem_rethrows_used(player(cur, roller)) > gem_rethrows_used(player(prev, roller));
    return fresh ? values : QList<int>();
}

// Gives the dice to show for one board alone, with no earlier board to compare.
QList<int> _resting_roll(const QJsonValue &bs_value)
{
    if (!bs_value.isObject())
        return {};
    const QJsonObject bs = bs_value.toObject();
    if (needs_roll(bs, true))
        return {};
    // Used-up dice are hidden unless a pending list remains, since that list can still hold values
    // to play.
    if (turn_dice_consumed(bs) && !has_pending_list(bs))
        return {};
    return _roll_values(bs);
}

bool is_winning_move(const QJsonObject &state, const QJsonObject &move)
{
    if (move_type(move) != EnterHome)
        return false;
    const QJsonObject bs = board_state(state);
    int mover = move_color(move);
    // A move without a usable colour is credited to the player whose turn it is.
    if (!is_color(mover))
        mover = current_turn_color(bs);
    return one_more_wins(player(bs, mover), state);
}

// With BeadsToWin at 4, 3 tokens home gives 3 + 1 >= 4, a win; 2 home does not.
bool one_more_wins(const QJsonObject &ps, const QJsonObject &state)
{
    // Counted wide: a TokensInHome at int's end must not wrap.
    return qint64(tokens_in_home(ps)) + 1 >= beads_to_win(state);
}

// Collects descriptions and changes nothing; an empty list means none of these checks failed. The
// accessors quietly replace bad values, so this is where such input becomes visible.
QStringList problems(const QJsonObject &state)
{
    QStringList out;
    const QJsonValue bs_value = state.value(QLatin1String("BoardState"));
    // An absent board is accepted, but an explicit null is reported. Players and
    // AvailableMovesByToken may be null.
    if (!bs_value.isUndefined() && !bs_value.isObject())
        out << QStringLiteral("BoardState is not an object");
    const QJsonObject bs = bs_value.toObject();
    const QJsonValue turn = bs.value(QLatin1String("CurrentTurnColor"));
    if (turn.isDouble() && !is_color(read_int(turn, 0)) && read_int(turn, 0) != None)
        out << QStringLiteral("CurrentTurnColor %1 is not a colour").arg(read_int(turn, 0));
    for (int color : ALL_COLORS) {
        const QString key = player_key(color);
        const QJsonValue ps_value = bs.value(key);
        if (ps_value.isUndefined() || ps_value.isNull())
            continue;
        if (!ps_value.isObject()) {
            out << QStringLiteral("%1 is not an object").arg(key);
            continue;
        }
        const QJsonArray toks = ps_value.toObject().value(QLatin1String("Tokens")).toArray();
        for (int i = 0; i < toks.size(); ++i) {
            if (!toks.at(i).isObject()) {
                out << QStringLiteral("%1.Tokens[%2] is not a token").arg(key).arg(i);
                continue;
            }
            // A token without a TrackIndex passes, because track_index supplies the start area.
            const int t = track_index(toks.at(i).toObject());
            if (t < START_AREA_INDEX || t > CENTER_INDEX)
                out << QStringLiteral("%1.Tokens[%2] TrackIndex %3 is off the board").arg(key).arg(i).arg(t);
        }
        for (const QJsonValue &slot : ps_value.toObject().value(QLatin1String("PowerInventory")).toArray()) {
            // A slot that isn't an object becomes -1 and is reported, while an object without
            // PowerType reads as 0 and is accepted.
            const int p = slot.isObject() ? read_int(slot.toObject().value(QLatin1String("PowerType")), 0) : -1;
            if (p < 0 || p > 8)
                out << QStringLiteral("%1.PowerInventory holds an unknown power").arg(key);
        }
    }
    const QJsonValue by_token = state.value(QLatin1String("AvailableMovesByToken"));
    if (!by_token.isUndefined() && !by_token.isNull() && !by_token.isObject())
        out << QStringLiteral("AvailableMovesByToken is not an object");
    const QJsonObject moves = by_token.toObject();
    for (auto it = moves.begin(); it != moves.end(); ++it) {
        bool ok = false;
        const int i = it.key().toInt(&ok);
        // The key must be in exactly the form moves_for_token looks up. "01" parses as 1 but
        // differs from "1", so its moves would never be found.
        if (!ok || i < 0 || i >= TOKENS_PER_PLAYER || it.key() != QString::number(i))
            out << QStringLiteral("AvailableMovesByToken key \"%1\" names no token").arg(it.key());
        else if (!it.value().isArray())
            out << QStringLiteral("AvailableMovesByToken[\"%1\"] is not a list").arg(it.key());
        else {
            for (const QJsonValue &m : it.value().toArray()) {
                if (!m.isObject() || move_type(m.toObject()) < 0)
                    out << QStringLiteral("AvailableMovesByToken[\"%1\"] holds a move without a MoveType").arg(it.key());
            }
        }
    }
    const QJsonValue ev = bs.value(QLatin1String("LastPowerEvent"));
    if (ev.isObject()) {
        const int outcome = event_outcome(ev.toObject());
        if (outcome < Applied || outcome > AlreadyOwned)
            out << QStringLiteral("LastPowerEvent Outcome %1 is unknown").arg(outcome);
        const int power = event_power(ev.toObject());
        if (power < 0 || power > 8)
            out << QStringLiteral("LastPowerEvent Power %1 is unknown").arg(power);
    }
    return out;
}

} // namespace LudoGameState
