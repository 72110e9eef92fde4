#pragma once

#include "support/game_server_peer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// A scripted backgammon table on a GameServerPeer, playing the referee as the game
// server does: it holds a position, rolls the scripted dice on a roll intent, offers the
// legal single moves (and the two-dice compound moves of one checker), answers a move
// whose five fields match an offered one with the next GAME_STATE_UPDATE (else ERROR
// "INVALID_MOVE"), undoes on MoveType 5, passes the turn with TURN_CHANGE {CurrentTurn,
// TurnTimestamp, UnusedDice}, plays the bot's turn as a series of updates (the first
// offered move each time), answers GET_GAME_STATE and RETHROW_DICE, and ends with
// GAME_CONCLUSION "all_checkers_borne_off" when a side has borne off its fifteen.
class BackgammonTable : public QObject
{
    Q_OBJECT
public:
    struct Position
    {
        int points[24] = {}; // > 0 White checkers, < 0 Black checkers
        int bar[2] = {};     // White, Black
        int off[2] = {};
    };

    BackgammonTable(GameServerPeer &peer, QString game_id, QString white_id, QString black_id, QObject *parent = nullptr);

    // The dice each roll and rethrow gives, in order (both players draw from it).
    QList<QList<int>> rolls;
    qint64 turn_duration_ms = 30000;

    void set_position(const Position &p, const QString &turn);
    // The whole record as the server would send it now.
    QJsonObject state() const;
    // The session start body (20) with this record as its InitialGameState.
    QJsonObject session_start(const QString &white_name, const QString &black_name) const;
    // Answers a frame the table plays (26, 80, 45 of its game); false for any other.
    bool answer(const GameServerPeer::Frame &f);

    int rethrows_used(bool white) const { return _rethrows[white ? 0 : 1]; }
    bool over() const { return _over; }
    const Position &position() const { return _pos; }

    // The legal moves of the player to act with the dice left ({} before the roll).
    QJsonObject offered() const;

private:
    struct Snapshot
    {
        Position pos;
        QList<int> dice;
        QJsonArray moves;
    };
    int colour_of_turn() const; // 0 White, 1 Black
    QString other(const QString &id) const;
    QList<QJsonObject> singles(const Position &p, int side, int die) const;
    bool can_bear_off(const Position &p, int side) const;
    void apply_leg(Position &p, int side, const QJsonObject &leg, bool *captured) const;
    void push_state();
    void roll();
    void play(const QJsonObject &move);
    void end_turn();
    void bot_turn();
    void conclude(const QString &winner);

    GameServerPeer &_peer;
    QString _game_id;
    QString _white;
    QString _black;
    QString _turn;
    Position _pos;
    QList<int> _dice;
    QJsonArray _turn_moves;
    QList<Snapshot> _undo;
    int _rethrows[2] = {};
    qint64 _turn_start = 0;
    bool _over = false;
};
