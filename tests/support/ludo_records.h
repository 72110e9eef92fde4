#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// Ludo state records from a short description, and the frames that carry them
// (21 session start, 28 state update, 29 state response). Colours are the wire's:
// Yellow 1, Blue 2, Red 3, Green 4.
namespace LudoRecords {

struct Seat
{
    QString id;                 // "" for an empty seat
    QList<int> tracks{-1, -1, -1, -1}; // TrackIndex per token
    QList<int> powers;          // PowerInventory types
    int in_home = 0;
    int turns_since_power = 0;
    bool frozen = false;
    bool shield = false;
    bool won = false;
    int gem_rethrows = 0;
    int gem_buys = 0;
};

struct Desc
{
    int turn = 1;
    // Absent from the record when unset.
    int needs_roll = 1; // 1 true, 0 false, -1 absent
    int dice = 0;
    QList<int> pending;
    bool consumed = false;
    bool double_dice = false;
    int sixes = 0;
    bool has_six = false;
    int beads = 4;
    int entry = 0;
    int pity = 0;
    QList<int> power_cells;
    QJsonValue event = QJsonValue(QJsonValue::Null);
    // Colour -> seat; a colour not here has no record.
    QHash<int, Seat> seats;
    // "0".."3" -> list of moves.
    QJsonObject moves;
};

// Four seats: Yellow "acc-1" (local), Blue "p2", Red "AI_r", Green "AI_g".
Desc four_seats();
QJsonObject state(const Desc &d);
QJsonObject move(int type, int color, int token, int from, int to, const QJsonObject &extra = {});
QJsonObject power_event(int attacker, int victim, int power, int outcome = 0, int stolen = 0, int slot = 0);
// Adds a move to its token's list.
void offer(Desc &d, const QJsonObject &move);

QJsonObject session_start(const QString &game_id, const QJsonObject &state);
QJsonObject update(const QJsonObject &state);
QJsonObject response(const QString &game_id, const QJsonObject &state);

} // namespace LudoRecords
