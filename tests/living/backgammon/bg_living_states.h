#pragma once

// Backgammon states and offered moves as the server sends them, for the living board's
// and controllers' tests: a 28-slot position becomes the state record.

#include "living/backgammon/bg_steps.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QList>
#include <QString>

namespace bg_states {

using Pairs = QList<std::pair<int, int>>;

inline const QString LIGHT_ID = QStringLiteral("L");
inline const QString DARK_ID = QStringLiteral("D");

// A move record: FromPosition, ToPosition, DiceValue, and optionally a hit and legs.
inline QJsonObject move(int from, int to, int die, bool hit = false, const QJsonArray &legs = {})
{
    QJsonObject m{{"MoveType", from < 0 ? 2 : (to > 23 ? 3 : 1)}, {"FromPosition", from}, {"ToPosition", to}, {"DiceValue", die}};
    if (hit)
        m.insert("WasCaptured", true);
    if (!legs.isEmpty())
        m.insert("Legs", legs);
    return m;
}

// Offered moves keyed by their origin, in the order given.
inline QJsonObject offer(const QList<QJsonObject> &moves)
{
    QJsonObject by;
    for (const QJsonObject &m : moves) {
        const QString key = QString::number(m.value("FromPosition").toInt());
        QJsonArray list = by.value(key).toArray();
        list.append(m);
        by.insert(key, list);
    }
    return by;
}

inline QJsonObject state(const QList<int> &s, const QString &turn = LIGHT_ID, const QList<int> &dice = {},
                         const QJsonObject &moves = {}, int rethrows = 0, int moved = 0)
{
    QJsonArray board;
    for (int k = 0; k < 24; ++k)
        board.append(QJsonObject{{"count", std::abs(s.value(k))}, {"color", s.value(k) > 0 ? 1 : (s.value(k) < 0 ? 2 : 0)}});
    QJsonArray d;
    for (int v : dice)
        d.append(v);
    QJsonArray turn_moves;
    for (int i = 0; i < moved; ++i)
        turn_moves.append(QJsonObject{{"FromPosition", 0}, {"ToPosition", 1}});
    const QJsonObject p1{{"PlayerId", LIGHT_ID}, {"PiecesOnBar", s.value(24)}, {"PiecesOffBoard", s.value(26)},
                         {"GemRethrowsUsed", turn == LIGHT_ID ? rethrows : 0}};
    const QJsonObject p2{{"PlayerId", DARK_ID}, {"PiecesOnBar", s.value(25)}, {"PiecesOffBoard", s.value(27)},
                         {"GemRethrowsUsed", turn == DARK_ID ? rethrows : 0}};
    const QJsonObject b{{"Board", board}, {"Dice", d}, {"CurrentTurn", turn}, {"Player1State", p1}, {"Player2State", p2},
                        {"CurrentTurnMoves", turn_moves}};
    return {{"BoardState", b},
            {"AvailableMovesByColumn", moves},
            {"Player1", QJsonObject{{"PlayerId", LIGHT_ID}}},
            {"Player2", QJsonObject{{"PlayerId", DARK_ID}}}};
}

// A position from a list of (slot, count) pairs; all other slots empty.
inline QList<int> pos(const Pairs &pairs)
{
    QList<int> s(BgSteps::SLOTS, 0);
    for (const auto &[k, n] : pairs)
        s[k] = n;
    return s;
}

} // namespace bg_states

Q_DECLARE_METATYPE(bg_states::Pairs)
