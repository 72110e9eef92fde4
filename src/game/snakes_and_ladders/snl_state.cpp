/*
 * Reads single values out of the JSON state record, so callers need not handle missing or wrongly
 * typed fields themselves. Nothing is kept between calls. A caller takes the BoardState record
 * with board_state, hands it to the board-level readers, and hands an entry from player_at to the
 * entry-level ones. Bad input becomes a default, is dropped from a list or ends in nullopt,
 * depending on the reader. The problems function runs the same readers over the same record and
 * reports where they had to replace or drop something.
 */
#include "game/snakes_and_ladders/snl_state.h"

#include "core/json_read.h"
#include "core/log.h"
#include "match/seat_fields.h"

#include <cmath>

namespace SnlState {

int whole(const QJsonObject &o, const QString &key, int fallback)
{
    return JsonRead::whole(o.value(key), fallback);
}

bool flag(const QJsonObject &o, const QString &key, bool fallback)
{
    return JsonRead::flag(o.value(key), fallback);
}

QString text(const QJsonObject &o, const QString &key)
{
    return JsonRead::text(o, key);
}

// Qt's toObject and toArray answer an empty container for a missing or wrongly typed value, so a
// chain such as board_state, players, player_at can run on any input without checks in between.
QJsonObject board_state(const QJsonObject &state)
{
    return state.value(QStringLiteral("BoardState")).toObject();
}

QJsonObject board(const QJsonObject &bs)
{
    return bs.value(QStringLiteral("Board")).toObject();
}

QJsonArray players(const QJsonObject &bs)
{
    return bs.value(QStringLiteral("Players")).toArray();
}

// The two failure results differ. An index out of range gives a record without the PlayerId key,
// for which is_inert is false; an entry that is not a record gets the key with an empty value.
QJsonObject player_at(const QJsonObject &bs, int index)
{
    const QJsonArray list = players(bs);
    if (index < 0 || index >= list.size())
        return {};
    const QJsonValue v = list.at(index);
    if (!v.isObject())
        return QJsonObject{{QStringLiteral("PlayerId"), QString()}};
    return v.toObject();
}

int current_turn_index(const QJsonObject &bs)
{
    return whole(bs, QStringLiteral("CurrentTurnIndex"), 0);
}

std::optional<QJsonObject> current_player(const QJsonObject &bs)
{
    // The range is tested here because player_at answers a bad index with an empty record, which a
    // caller could not tell from a real entry. A missing CurrentTurnIndex reads 0, the first
    // player.
    const int i = current_turn_index(bs);
    if (i < 0 || i >= players(bs).size())
        return std::nullopt;
    return player_at(bs, i);
}

// The default is true, unlike the other flags: a state without NeedsRoll counts as waiting for a
// roll.
bool needs_roll(const QJsonObject &bs)
{
    return flag(bs, QStringLiteral("NeedsRoll"), true);
}

bool awaiting_commit(const QJsonObject &bs)
{
    return flag(bs, QStringLiteral("AwaitingCommit"), false);
}

// Keeps whole numbers from lo to hi, both included, in their order and with repeats. With bounds 1
// and 6, the list 3, 2.5, "4", 7, 6 gives 3, 6.
static QList<int> whole_list(const QJsonValue &v, int lo, int hi)
{
    QList<int> out;
    for (const QJsonValue &e : v.toArray()) {
        if (!e.isDouble())
            continue;
        const double d = e.toDouble();
        // The range test has to come before the cast below, since converting a double that does
        // not fit an int is undefined behaviour.
        if (d != std::trunc(d) || d < lo || d > hi)
            continue;
        out.append(int(d));
    }
    return out;
}

QList<int> pending_dice_values(const QJsonObject &bs)
{
    return whole_list(bs.value(QStringLiteral("PendingDiceValues")), 1, 6);
}

int last_dice_value(const QJsonObject &bs)
{
    return whole(bs, QStringLiteral("LastDiceValue"), 0);
}

bool double_dice_active(const QJsonObject &bs)
{
    return flag(bs, QStringLiteral("DoubleDiceActive"), false);
}

bool is_game_over(const QJsonObject &bs)
{
    return flag(bs, QStringLiteral("IsGameOver"), false);
}

QString pending_draft_player_id(const QJsonObject &bs)
{
    return text(bs, QStringLiteral("PendingDraftPlayerId"));
}

QList<int> pending_draft_choices(const QJsonObject &bs)
{
    // These bounds are plain numbers while is_power takes its range from the enum, so a change to
    // the range of powers has to be made in both places.
    return whole_list(bs.value(QStringLiteral("PendingDraftChoices")), 1, 6);
}

bool is_draft_pending(const QJsonObject &bs)
{
    // Works on the filtered choices, so a chooser whose list holds only unreadable values has no
    // pending draft.
    return !pending_draft_player_id(bs).isEmpty() && !pending_draft_choices(bs).isEmpty();
}

int power_pity_turns(const QJsonObject &bs)
{
    return whole(bs, QStringLiteral("PowerPityTurns"), 0);
}

QList<int> power_cells(const QJsonObject &bs)
{
    QList<int> out;
    for (const QJsonValue &e : bs.value(QStringLiteral("PowerCells")).toArray()) {
        // An entry that is not a record becomes an empty object, reads as cell 0 and fails the
        // range test. Cells 5, 5, 0, 40 give 5, 40.
        const int cell = whole(e.toObject(), QStringLiteral("Cell"), 0);
        if (cell >= CELL_MIN && cell <= CELL_MAX && !out.contains(cell))
            out.append(cell);
    }
    return out;
}

int index_of_player(const QJsonObject &bs, const QString &player_id_)
{
    // Empty ids are refused first, because inert seats carry an empty PlayerId and would otherwise
    // match.
    if (player_id_.isEmpty())
        return -1;
    const QJsonArray list = players(bs);
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).isObject() && player_id(list.at(i).toObject()) == player_id_)
            return i;
    return -1;
}

bool has_player_id(const QJsonObject &entry)
{
    return entry.contains(QStringLiteral("PlayerId"));
}

QString player_id(const QJsonObject &entry)
{
    return SeatFields::player_id(entry);
}

bool is_inert(const QJsonObject &entry)
{
    return has_player_id(entry) && player_id(entry).isEmpty();
}

int color_index(const QJsonObject &entry, int index)
{
    return whole(entry, QStringLiteral("ColorIndex"), index);
}

int position(const QJsonObject &entry)
{
    const int p = whole(entry, QStringLiteral("Position"), 0);
    return (p >= CELL_MIN && p <= CELL_MAX) ? p : 0;
}

bool is_power(int type)
{
    return type >= int(SnlPowerType::SpeedBoost) && type <= int(SnlPowerType::Thief);
}

QList<int> power_inventory(const QJsonObject &entry)
{
    QList<int> out = SeatFields::power_types(entry);
    // Unknown types are overwritten in place, not removed, so the later powers keep their slot: 2,
    // 99, 5 becomes 2, None, 5.
    for (int &t : out)
        t = is_power(t) ? t : int(SnlPowerType::None);
    return out;
}

QJsonValue power_inventory_value(const QJsonObject &entry)
{
    return entry.value(QStringLiteral("PowerInventory"));
}

int power_count(const QJsonObject &entry)
{
    int n = 0;
    for (int t : power_inventory(entry))
        if (t != int(SnlPowerType::None))
            ++n;
    return n;
}

bool has_shield(const QJsonObject &entry) { return SeatFields::has_shield(entry); }
bool is_frozen(const QJsonObject &entry) { return SeatFields::is_frozen(entry); }
bool has_won(const QJsonObject &entry) { return SeatFields::has_won(entry); }
int turns_since_power(const QJsonObject &entry) { return SeatFields::turns_since_power(entry); }
int gem_power_buys_used(const QJsonObject &entry) { return SeatFields::gem_power_buys_used(entry); }

std::optional<Move> last_move(const QJsonObject &bs)
{
    const QJsonValue v = bs.value(QStringLiteral("LastMove"));
    // Returning nullopt keeps "no move" apart from a move whose fields all read as defaults, which
    // is what an empty record gives.
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    Move m;
    m.PlayerId = text(o, QStringLiteral("PlayerId"));
    m.FromPosition = whole(o, QStringLiteral("FromPosition"));
    m.LandedPosition = whole(o, QStringLiteral("LandedPosition"));
    m.FinalPosition = whole(o, QStringLiteral("FinalPosition"));
    m.HitSnake = flag(o, QStringLiteral("HitSnake"));
    m.HitLadder = flag(o, QStringLiteral("HitLadder"));
    m.NoMove = flag(o, QStringLiteral("NoMove"));
    m.DiceValue = whole(o, QStringLiteral("DiceValue"));
    return m;
}

std::optional<PowerEvent> last_power_event(const QJsonObject &bs)
{
    const QJsonValue v = bs.value(QStringLiteral("LastPowerEvent"));
    if (!v.isObject())
        return std::nullopt;
    PowerEvent e;
    e.record = v.toObject();
    e.Power = whole(e.record, QStringLiteral("Power"));
    // The fallback is -1 because 0 means Applied; a missing outcome must not pass for a success.
    e.Outcome = whole(e.record, QStringLiteral("Outcome"), -1);
    e.VictimPlayerId = text(e.record, QStringLiteral("VictimPlayerId"));
    e.AttackerPlayerId = text(e.record, QStringLiteral("AttackerPlayerId"));
    return e;
}

// Shared by snakes and ladders. Only the ends are checked, not whether the span goes up or down. A
// missing end reads 0 and so fails the range test.
static QList<Span> spans(const QJsonObject &board_, const QString &key)
{
    QList<Span> out;
    const QJsonArray list = board_.value(key).toArray();
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        const Span s{whole(o, QStringLiteral("From")), whole(o, QStringLiteral("To"))};
        if (s.From < CELL_MIN || s.From > CELL_MAX || s.To < CELL_MIN || s.To > CELL_MAX || s.From == s.To) {
            // Index is the place in the source array; after a skipped entry it no longer matches
            // the place in the returned list.
            Log::warn(QStringLiteral("[SNL] {Kind} {Index} left out: ends {From} and {To} are not two different cells 1..100"),
                      {{"Kind", key}, {"Index", i}, {"From", s.From}, {"To", s.To}});
            continue;
        }
        out.append(s);
    }
    return out;
}

QList<Span> snakes(const QJsonObject &board_) { return spans(board_, QStringLiteral("Snakes")); }
QList<Span> ladders(const QJsonObject &board_) { return spans(board_, QStringLiteral("Ladders")); }

bool board_has_pieces(const QJsonObject &board_)
{
    // Applies the same test as spans but without logging, and stops at the first hit. The two
    // conditions must stay alike, or this answer would disagree with the lists.
    const auto readable = [&](const QString &key) {
        for (const QJsonValue &e : board_.value(key).toArray()) {
            const QJsonObject o = e.toObject();
            const int f = whole(o, QStringLiteral("From")), t = whole(o, QStringLiteral("To"));
            if (f >= CELL_MIN && f <= CELL_MAX && t >= CELL_MIN && t <= CELL_MAX && f != t)
                return true;
        }
        return false;
    };
    return readable(QStringLiteral("Snakes")) || readable(QStringLiteral("Ladders"));
}

std::optional<int> pity_count(const QJsonObject &bs, const QString &local_id)
{
    const int pity = power_pity_turns(bs);
    if (pity <= 0 || local_id.isEmpty())
        return std::nullopt;
    const int i = index_of_player(bs, local_id);
    if (i < 0)
        return std::nullopt;
    // With 5 pity turns, 2 turns since a power give 3, 7 give 0, and a negative count is treated
    // as 0 and gives 5.
    return std::max(0, pity - std::max(0, turns_since_power(player_at(bs, i))));
}

QStringList problems(const QJsonObject &state)
{
    QStringList out;
    const QJsonValue bsv = state.value(QStringLiteral("BoardState"));
    // An absent key is not a problem, only one of the wrong kind. A BoardState that is not a
    // record then reads as empty, so the checks below add nothing more.
    if (!bsv.isUndefined() && !bsv.isObject())
        out << QStringLiteral("BoardState is not a record");
    const QJsonObject bs = bsv.toObject();
    const QJsonValue pv = bs.value(QStringLiteral("Players"));
    if (!pv.isUndefined() && !pv.isArray())
        out << QStringLiteral("Players is not a list");
    const QJsonArray list = pv.toArray();
    for (int i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject()) {
            out << QStringLiteral("Players[%1] is not a record").arg(i);
            continue;
        }
        const QJsonObject e = list.at(i).toObject();
        const QJsonValue pos = e.value(QStringLiteral("Position"));
        // The fallback -1 differs from the 0 that position gives for bad values, so the two
        // disagree exactly when the value is unusable: 101 compares 101 with 0, a text compares -1
        // with 0, while 0 and 100 match.
        if (!pos.isUndefined() && whole(e, QStringLiteral("Position"), -1) != position(e))
            out << QStringLiteral("Players[%1].Position is not a cell 0..100").arg(i);
        for (const QJsonValue &slot : e.value(QStringLiteral("PowerInventory")).toArray())
            if (!is_power(whole(slot.toObject(), QStringLiteral("PowerType"))))
                out << QStringLiteral("Players[%1] holds an unknown power").arg(i);
    }
    const int turn = current_turn_index(bs);
    // An empty Players list is left out, since no index could be valid for it.
    if (bs.contains(QStringLiteral("CurrentTurnIndex")) && (turn < 0 || turn >= list.size()) && !list.isEmpty())
        out << QStringLiteral("CurrentTurnIndex %1 is outside Players").arg(turn);
    const QJsonArray dice = bs.value(QStringLiteral("PendingDiceValues")).toArray();
    // The reader drops what it cannot use, so a shorter list means at least one value was bad. The
    // draft choices are checked the same way.
    if (pending_dice_values(bs).size() != dice.size())
        out << QStringLiteral("PendingDiceValues holds values other than 1..6");
    const QJsonArray choices = bs.value(QStringLiteral("PendingDraftChoices")).toArray();
    if (pending_draft_choices(bs).size() != choices.size())
        out << QStringLiteral("PendingDraftChoices holds unknown powers");
    // A move without a PlayerId is skipped, because index_of_player answers -1 for an empty id and
    // would report it.
    if (const auto move = last_move(bs); move && !move->PlayerId.isEmpty() && index_of_player(bs, move->PlayerId) < 0)
        out << QStringLiteral("LastMove names a player not in Players");
    return out;
}

} // namespace SnlState
