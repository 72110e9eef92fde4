#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// Four fixed backgammon records, so the board and the game controller run without a
// server (their development views) and tests have positions to start from. Each call
// builds a new record.
class MockBackgammonScenes
{
public:
    static inline const QString LocalPlayerId = QStringLiteral("local_player");
    static inline const QString OpponentId = QStringLiteral("opponent_player");
    static inline const QString GameId = QStringLiteral("mock_game");

    static QJsonObject StartingPosition();
    static QJsonObject WhiteBearOff();
    static QJsonObject DoubledSixes();
    static QJsonObject BarPlusDiceThrow();

    // Builders the fixtures share (and tests reuse to make their own records).
    // The base record: local White to act, 24 empty points, no dice, nothing offered.
    static QJsonObject base();
    // White's and Black's checkers as (point, count) pairs.
    static QJsonArray board(const QList<QPair<int, int>> &white, const QList<QPair<int, int>> &black);
    static QJsonObject single(int type, int from, int to, int die, bool captured = false);
    // A compound move from `from` over the dice in order; legs run in White's direction
    // when `white`, else in Black's; a leg that passes the last point ends on the tray.
    static QJsonObject compound(int from, const QList<int> &dice, bool white = true);
    static QJsonObject with_board(QJsonObject state, const QJsonArray &board);
    static QJsonObject with_dice(QJsonObject state, const QList<int> &dice);
    static QJsonObject with_moves(QJsonObject state, const QJsonObject &available);
    static QJsonObject with_seat(QJsonObject state, bool white, int on_bar, int off_board, bool can_bear_off = false);
};
