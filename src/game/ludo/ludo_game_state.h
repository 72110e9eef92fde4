#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The game server's ludo state record and its sub-records, read where they are used.
// The record stays the server's JSON object (a move goes back exactly as it came); these
// pure readers give each key with its default, so every reader agrees on what a missing
// or malformed key means.
namespace LudoGameState {

enum PlayerColor : int { None = 0, Yellow = 1, Blue = 2, Red = 3, Green = 4 };
enum LudoMoveType : int {
    RollDice = 0,
    StartToken = 1,
    MoveOnTrack = 2,
    EnterHomePath = 3,
    MoveInHomePath = 4,
    EnterHome = 5,
};
enum EntryRule : int { FreeStart = 0, SixOnly = 1, OneBeadStart = 2 };
enum LudoPowerEventOutcome : int {
    Applied = 0,
    BlockedByShield = 1,
    NothingToSteal = 2,
    InventoryFull = 3,
    NoValidTarget = 4,
    InvalidTarget = 5,
    AlreadyOwned = 6,
};

inline constexpr int MAIN_TRACK_LENGTH = 52;
inline constexpr int START_AREA_INDEX = -1;
inline constexpr int CENTER_INDEX = 72;
inline constexpr int SLOT_COUNT = 3;
inline constexpr int TOKENS_PER_PLAYER = 4;
// Walks over the colours always go in this order.
inline const QList<int> ALL_COLORS{Yellow, Blue, Red, Green};

// Whole numbers: a number with a fraction is truncated, anything else is the fallback.
int read_int(const QJsonValue &v, int fallback);
bool read_bool(const QJsonValue &v, bool fallback);

// "YellowPlayer" .. "GreenPlayer"; "" for None or a number outside the colours.
QString player_key(int color);
bool is_color(int color);

// --- LudoGameState -----------------------------------------------------------------
// BoardState; an empty object when missing or not an object.
QJsonObject board_state(const QJsonObject &state);
// Beads to win: BeadsToWin when above 0, else TOKENS_PER_PLAYER.
int beads_to_win(const QJsonObject &state);
// EntryRule when it is 1 or 2, else FreeStart.
int entry_rule(const QJsonObject &state);
int power_pity_turns(const QJsonObject &state);
QJsonObject timing(const QJsonObject &state);
// Player1 .. Player4 (seat 1..4); empty when missing or not an object.
QJsonObject seat(const QJsonObject &state, int seat_number);
// Game.GameId; "" when absent.
QString game_id(const QJsonObject &state);
// AvailableMovesByToken[token as text]; only object entries of a list that carry a
// MoveType count.
QList<QJsonObject> moves_for_token(const QJsonObject &state, int token_index);

// --- LudoBoardState ----------------------------------------------------------------
// CurrentTurnColor; a number that is not a colour reads None.
int current_turn_color(const QJsonObject &bs);
// The default of a missing NeedsRoll differs by reader: true for the game controller,
// false for the roll buttons and the auto-pilot.
bool needs_roll(const QJsonObject &bs, bool missing);
int current_dice_value(const QJsonObject &bs);
// PendingDiceValues entries within 1..6, in order.
QList<int> pending_dice_values(const QJsonObject &bs);
// Whether PendingDiceValues is a list holding at least one entry (whatever its values).
bool has_pending_list(const QJsonObject &bs);
bool turn_dice_consumed(const QJsonObject &bs);
bool double_dice_active(const QJsonObject &bs);
int consecutive_sixes(const QJsonObject &bs);
bool turn_has_six(const QJsonObject &bs);
// TrackIndex of each PowerCells entry that is an object with a ring index (0..51).
QList<int> power_cells(const QJsonObject &bs);
// LastPowerEvent when it is an object; an empty object for null and anything else.
QJsonObject last_power_event(const QJsonObject &bs);
bool has_power_event(const QJsonObject &bs);
// The colour's LudoPlayerState; has_player tells apart "no such colour" from an empty record.
bool has_player(const QJsonObject &bs, int color);
QJsonObject player(const QJsonObject &bs, int color);

// --- LudoPlayerState ---------------------------------------------------------------
QString player_id(const QJsonObject &ps);
// Tokens as the array positions give them: a null or non-object entry is an empty
// (invalid) object, so the position still names the token index.
QList<QJsonObject> tokens(const QJsonObject &ps);
bool has_tokens(const QJsonObject &ps);
int tokens_in_home(const QJsonObject &ps);
// PowerType of each held slot, in slot order, at most SLOT_COUNT; a slot that is not an
// object reads None.
QList<int> power_inventory(const QJsonObject &ps);
bool is_frozen(const QJsonObject &ps);
bool has_shield(const QJsonObject &ps);
bool has_won(const QJsonObject &ps);
int turns_since_power(const QJsonObject &ps);
int gem_rethrows_used(const QJsonObject &ps);
int gem_power_buys_used(const QJsonObject &ps);

// --- LudoTokenState ----------------------------------------------------------------
int token_index(const QJsonObject &ts);
// TrackIndex; -1 when missing. A number the board has no place for (below -1, above 72)
// is kept as it came: the board finds no cell and the token stays where it is.
int track_index(const QJsonObject &ts);
bool is_in_safe_zone(const QJsonObject &ts);
bool is_on_main_track(int track_index);

// --- LudoMove ----------------------------------------------------------------------
// MoveType; -1 when missing, which matches no type.
int move_type(const QJsonObject &move);
int move_color(const QJsonObject &move);
int move_token_index(const QJsonObject &move);
int from_track_index(const QJsonObject &move);
int to_track_index(const QJsonObject &move);

// --- LudoPowerEvent ----------------------------------------------------------------
int event_attacker(const QJsonObject &ev);
int event_victim(const QJsonObject &ev);
int event_power(const QJsonObject &ev);
int event_outcome(const QJsonObject &ev);
int event_stolen_power(const QJsonObject &ev);
// Missing or negative reads 0; larger values are clamped to SLOT_COUNT - 1.
int event_victim_slot_index(const QJsonObject &ev);

// --- Derived readings ---------------------------------------------------------------
// -1 without a record, without a pity rule or without the colour's record; else the
// turns left until the guaranteed power (0: it falls due this turn).
int _pity_turns_remaining(const QJsonObject &state, int color);
// PendingDiceValues within 1..6; if none, CurrentDiceValue within 1..6; else empty.
QList<int> _roll_values(const QJsonObject &bs);
// The roll values when the current board state shows a roll that was not on the table
// in the previous one (or was bought again with gems); else empty.
QList<int> _fresh_roll(const QJsonValue &previous, const QJsonValue &current);
// The roll still on the table (a rejoin mid-turn); else empty.
QList<int> _resting_roll(const QJsonValue &bs);
// An EnterHome move that brings the mover's last needed token home.
bool is_winning_move(const QJsonObject &state, const QJsonObject &move);
// Whether one more token at home makes this player's record win the state's match.
bool one_more_wins(const QJsonObject &ps, const QJsonObject &state);

// What cannot be read as the record says (for a log line); empty for a sound record.
QStringList problems(const QJsonObject &state);

} // namespace LudoGameState
