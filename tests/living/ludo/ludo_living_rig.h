#pragma once

// Shared by the living ludo tests: a ludo state as the server sends it, and the board's
// scene in a window of the phone's shape.

#include "../living_rig.h"
#include "living/ludo/ludo_living.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPointer>

#include <memory>

namespace LudoLivingRig {

// The turn's server colour, each seat's tokens as track indexes (all in the yard when a
// seat is not named), needing a roll or showing dice, the local moves; `players` adds
// fields to a seat's record (IsFrozen, HasShield), `extra` to the board record.
inline QJsonObject state(int turn, const QMap<QString, QList<int>> &tracks, bool needs_roll = true, const QList<int> &dice = {},
                         const QJsonObject &moves = {}, const QJsonObject &extra = {},
                         const QMap<QString, QJsonObject> &players = {}, int need = 4)
{
    QJsonObject b{{"CurrentTurnColor", turn}, {"NeedsRoll", needs_roll}};
    QJsonArray d;
    for (int v : dice)
        d.append(v);
    b.insert("PendingDiceValues", d);
    for (const QString &seat : LudoLiving::SEATS) {
        QJsonArray tokens;
        const QList<int> t = tracks.value(seat, {-1, -1, -1, -1});
        for (int i = 0; i < t.size(); ++i)
            tokens.append(QJsonObject{{"TokenIndex", i}, {"TrackIndex", t[i]}});
        QJsonObject p = players.value(seat);
        p.insert("PlayerId", "p_" + seat);
        p.insert("Tokens", tokens);
        b.insert(LudoLiving::SERVER_KEY.value(seat), p);
    }
    for (auto it = extra.begin(); it != extra.end(); ++it)
        b.insert(it.key(), it.value());
    return {{"BoardState", b}, {"AvailableMovesByToken", moves}, {"BeadsToWin", need}};
}

// The board for `seat` in a new window (the old board and window go first).
inline LudoLiving *open(std::unique_ptr<WindowFixture> &w, QPointer<LudoLiving> &board, const QString &seat)
{
    delete board.data();
    w = std::make_unique<WindowFixture>(720, 1280);
    const QByteArray scene = QByteArray("import QtQuick\nimport Torva.Living.Ludo\nLudoLiving { width: 720; height: 1280; local_seat: \"")
                             + seat.toUtf8() + "\" }\n";
    board = LivingRig::make_board<LudoLiving>(*w, scene);
    return board;
}

} // namespace LudoLivingRig
