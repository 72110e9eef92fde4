#pragma once

#include "match/snl_power_catalog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// Outcomes of a power event as the server reports them.
enum class SnlPowerEventOutcome : int
{
    Applied = 0,
    BlockedByShield = 1,
    NothingToSteal = 2,
    InventoryFull = 3,
    NoValidTarget = 4,
    InvalidTarget = 5,
    AlreadyOwned = 6,
    BlockedSnake = 7,
};

// Readers of the snakes-and-ladders state record. Every reader tolerates missing keys
// and values of the wrong kind: it answers the field's default. Numbers that must be
// whole are read as doubles and truncated (a JSON reader's toInt gives up on fractions).
namespace SnlState {

constexpr int SLOT_COUNT = 3;
constexpr int CELL_MIN = 1;
constexpr int CELL_MAX = 100;

// Whole number at `key`, or `fallback` for a missing or non-numeric value.
int whole(const QJsonObject &o, const QString &key, int fallback = 0);
bool flag(const QJsonObject &o, const QString &key, bool fallback = false);
QString text(const QJsonObject &o, const QString &key);

// Top level.
QJsonObject board_state(const QJsonObject &state);

// BoardState.
QJsonObject board(const QJsonObject &bs);
QJsonArray players(const QJsonObject &bs);
// Entry i of Players as a record; a non-record entry reads as an inert seat.
QJsonObject player_at(const QJsonObject &bs, int index);
int current_turn_index(const QJsonObject &bs);
// The entry at CurrentTurnIndex, or none when the index lies outside Players.
std::optional<QJsonObject> current_player(const QJsonObject &bs);
bool needs_roll(const QJsonObject &bs);
bool awaiting_commit(const QJsonObject &bs);
// Only whole values 1..6 are kept.
QList<int> pending_dice_values(const QJsonObject &bs);
int last_dice_value(const QJsonObject &bs);
bool double_dice_active(const QJsonObject &bs);
bool is_game_over(const QJsonObject &bs);
QString pending_draft_player_id(const QJsonObject &bs);
// Only known powers (SpeedBoost..Thief) are kept.
QList<int> pending_draft_choices(const QJsonObject &bs);
// A draft is pending when both the chooser and the (readable) choices are non-empty.
bool is_draft_pending(const QJsonObject &bs);
int power_pity_turns(const QJsonObject &bs);
// Cells 1..100 that hold a pickup, without repeats, in order of appearance.
QList<int> power_cells(const QJsonObject &bs);
// Index of the first entry with this PlayerId, -1 when none (or the id is empty).
int index_of_player(const QJsonObject &bs, const QString &player_id);

// Entry of Players.
bool has_player_id(const QJsonObject &entry);
QString player_id(const QJsonObject &entry);
// An entry that has the key with an empty value: hidden and never a target.
bool is_inert(const QJsonObject &entry);
// The entry's colour: its ColorIndex when present, else its index in Players.
int color_index(const QJsonObject &entry, int index);
// 0 (not on the board) or the cell 1..100; anything else reads 0.
int position(const QJsonObject &entry);
// Held powers in slot order, at most SLOT_COUNT; an unknown type reads None.
QList<int> power_inventory(const QJsonObject &entry);
// The raw inventory array (for the Thief rule, which also weighs non-records).
QJsonValue power_inventory_value(const QJsonObject &entry);
int power_count(const QJsonObject &entry);
bool has_shield(const QJsonObject &entry);
bool is_frozen(const QJsonObject &entry);
bool has_won(const QJsonObject &entry);
int turns_since_power(const QJsonObject &entry);
int gem_power_buys_used(const QJsonObject &entry);

bool is_power(int type);

struct Move
{
    QString PlayerId;
    int FromPosition = 0;
    int LandedPosition = 0;
    int FinalPosition = 0;
    bool HitSnake = false;
    bool HitLadder = false;
    bool NoMove = false;
    int DiceValue = 0;
    // 1 snake, 2 ladder, 3 plain.
    int kind() const { return HitSnake ? 1 : HitLadder ? 2 : 3; }
};
// LastMove when it is a record, else none.
std::optional<Move> last_move(const QJsonObject &bs);

struct PowerEvent
{
    QJsonObject record;
    int Power = 0;
    int Outcome = -1;
    QString VictimPlayerId;
    QString AttackerPlayerId;
};
std::optional<PowerEvent> last_power_event(const QJsonObject &bs);

struct Span
{
    int From = 0;
    int To = 0;
};
// Snakes or Ladders of a Board record; an entry whose ends are not two different cells
// 1..100 is left out with a log line.
QList<Span> snakes(const QJsonObject &board);
QList<Span> ladders(const QJsonObject &board);
// Whether a Board record holds any readable snake or ladder.
bool board_has_pieces(const QJsonObject &board);

// The local player's guaranteed-power count: none without pity turns, a local id or
// its entry; else max(0, PowerPityTurns - max(0, TurnsSincePower)).
std::optional<int> pity_count(const QJsonObject &bs, const QString &local_id);

} // namespace SnlState

namespace SnlState {
// What in a state cannot be read as its record says (one text per problem), so the
// caller can log it once per state.
QStringList problems(const QJsonObject &state);
}
