#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The backgammon record as the game server sends it, read the one way every backgammon
// reader reads it: keyed dictionaries (QJsonObject) with the server's own keys, numbers
// truncated to whole numbers, every absent or ill-typed key read as its default. No rule
// of the game lives here; the server is the referee.
namespace Backgammon {
Q_NAMESPACE
QML_NAMED_ELEMENT(Backgammon)

enum class PieceColor { None = 0, White = 1, Black = 2 };
Q_ENUM_NS(PieceColor)

enum class MoveType { RollDice = 0, MovePiece = 1, ReenterFromBar = 2, BearOff = 3, EndTurn = 4, Undo = 5 };
Q_ENUM_NS(MoveType)

// Position codes.
constexpr int BACKGAMMON_WAIT_ROW_WHITE = -30; // White's bar, the origin of its re-entry
constexpr int BACKGAMMON_WAIT_ROW_BLACK = -31;
constexpr int BACKGAMMON_OUT_ROW_WHITE = 30;   // White's tray
constexpr int BACKGAMMON_OUT_ROW_BLACK = 31;
constexpr int BAR_ROW_WHITE = 32;              // White's bar as the board names it (never on the wire)
constexpr int BAR_ROW_BLACK = 33;
constexpr int POINT_COUNT = 24;
// A side has fifteen checkers: no count read from a record goes beyond.
constexpr int CHECKERS_PER_SIDE = 15;
constexpr double DEFAULT_TURN_SECONDS = 30.0;

// A JSON number as a whole number (truncated, held inside int); anything else gives fallback.
int whole(const QJsonValue &v, int fallback = 0);
// A colour number: 1 White, 2 Black, anything else None.
PieceColor color_of(int n);

struct Point
{
    int count = 0;
    PieceColor color = PieceColor::None;
};

struct Seat
{
    QString player_id;
    int pieces_on_bar = 0;
    int pieces_off_board = 0;
    int gem_rethrows_used = 0;
};

// Record parts. An absent or ill-typed part is empty.
QJsonObject game(const QJsonObject &state);
bool has_board_state(const QJsonObject &state);
QJsonObject board_state(const QJsonObject &state);
QString current_turn(const QJsonObject &state);
QString player_id(const QJsonObject &state, PieceColor seat);
// Point i of BoardState (0..23), counts clamped to 0..15; an absent entry is empty.
Point point(const QJsonObject &board_state, int index);
// Player1State for White, Player2State for Black; counters clamped to 0..15.
Seat seat(const QJsonObject &board_state, PieceColor color);
// Dice still to use; entries that are not numbers are dropped.
QList<int> dice(const QJsonObject &board_state);
QJsonArray current_turn_moves(const QJsonObject &board_state);
QJsonObject available_moves(const QJsonObject &state);
// The moves offered under one origin code (keys are the code in decimal).
QJsonArray moves_from(const QJsonObject &available, int code);

// Move record fields with their defaults.
int move_type(const QJsonObject &move);                 // -1 when absent
int from_position(const QJsonObject &move);             // 0 when absent
int to_position(const QJsonObject &move, int fallback); // the caller's default when absent
int dice_value(const QJsonObject &move);
QJsonArray legs(const QJsonObject &move);
bool was_captured(const QJsonObject &move);

// Derived facts.
PieceColor local_color(const QJsonObject &state, const QString &local_id);
bool is_my_turn(const QJsonObject &state, const QString &local_id);
bool must_roll(const QJsonObject &state, const QString &local_id);
bool can_undo(const QJsonObject &state);
bool own_on_bar(const QJsonObject &state, const QString &local_id);
int rethrows_used(const QJsonObject &board_state, PieceColor color);
int bar_code(PieceColor color); // -30 White, -31 Black, -1 otherwise
bool is_point(int code);

// Clocks of the match: the turn length T, the time R left of it at `now_ms`, and a
// player's reserve S in whole seconds.
double turn_seconds(const QJsonObject &state);
double remaining_turn_seconds(const QJsonObject &state, double turn_seconds, qint64 now_ms);
int reserve_seconds(const QJsonObject &state, const QString &player_id);

// What a record carries that its readers cannot read as given (each is read by its
// default instead): one short line per problem, empty for a sound record.
QStringList problems(const QJsonObject &state);

} // namespace Backgammon
