#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The one builder of game-server bodies for tests and benchmarks: session starts with
// every key the client reads, whole backgammon states, conclusions with rewards for
// both seats, snapshots with per-game statistics, lobby states and restore prompts.
namespace MatchRecords {

struct Seats
{
    QString p1 = QStringLiteral("p1");
    QString p2 = QStringLiteral("AI_bot");
    QString p1_name = QStringLiteral("سارا");
    QString p2_name = QStringLiteral("ربات");
};

// A whole backgammon state: "Game", "BoardState" (24 points, dice, bar), the offered
// "AvailableMovesByColumn" and "Timing". points_padding adds filler history records so
// a test can make a large state.
QJsonObject backgammon_state(const QString &game_id, const Seats &seats, const QString &current_turn,
                             int points_padding = 0);
// The backgammon GAME_SESSION_START body (20).
QJsonObject backgammon_start(const QString &game_id, const Seats &seats, const QString &current_turn);
// LUDO_SESSION_START (21), untranslated, with four seats (3 and 4 bots).
QJsonObject ludo_start(const QString &game_id, const Seats &seats);
// SNL_SESSION_START (36) with its "State".
QJsonObject snl_start(const QString &game_id, const Seats &seats);
// A session start of the wire game type ("Backgammon", "Ludo", "SnakesAndLadders").
int start_type(const QString &game_type);
QJsonObject start_for(const QString &game_type, const QString &game_id, const Seats &seats);

// GAME_STATE_UPDATE (24): {"GameId", "GameState"}.
QJsonObject state_update(const QJsonObject &state);
// TURN_CHANGE (25).
QJsonObject turn_change(const QString &current_turn, qint64 timestamp_ms, const QJsonArray &unused_dice = {});
// The state response of a game type: 81 {"BackgammonState"}, 29 {"LudoState"}, 38 {"GameId", "State"}.
int state_response_type(const QString &game_type);
QJsonObject state_response(const QString &game_type, const QString &game_id, const Seats &seats, const QString &turn);

// GAME_CONCLUSION (92) with "PlayerRewards" for both seats.
QJsonObject conclusion(const QString &game_id, const QString &winner, const Seats &seats,
                       const QString &reason = QStringLiteral("Resignation"));
// PLAYER_SNAPSHOT (102).
QJsonObject snapshot(qint64 coins, qint64 gems, qint64 level, qint64 xp, qint64 required_xp,
                     const QJsonObject &stats_by_game);

QJsonObject player_row(const QString &id, const QString &name, bool host, bool ready);
// LOBBY_STATE_UPDATE (63).
QJsonObject lobby_state(const QString &lobby_id, const QJsonArray &players, int status = 1, qint64 stake = 0);
// GAME_RESTORE_PROMPT (82).
QJsonObject restore_prompt(const QString &game_id, const QString &game_type, const QString &opponent);

} // namespace MatchRecords
