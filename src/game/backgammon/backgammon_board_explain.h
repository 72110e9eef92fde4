#pragma once

#include "game/backgammon/backgammon_records.h"

#include <QJsonObject>

// Which single animation explains the change from the record the board drew last to
// the next one. Pure: the board plays what this returns, then snaps to the new counts.
struct BoardAnimation
{
    enum Kind { Snap, Compound, Single, HitUndo };
    Kind kind = Snap;

    // Compound: the move and its direction.
    QJsonObject move;
    bool backward = false;

    // Single: origin and target codes, the mover, and the hit with its victim.
    int origin = 0;
    int target = 0;
    Backgammon::PieceColor mover = Backgammon::PieceColor::None;
    bool hit = false;
    Backgammon::PieceColor victim = Backgammon::PieceColor::None;

    // HitUndo: the hit point, the attacker's origin and the two colours (attacker in
    // mover, victim in victim).
    int hit_point = -1;
    int attacker_origin = -1;

    // A compound move of more legs than this is snapped, never flown.
    static constexpr int MAX_FLOWN_LEGS = 4;

    static BoardAnimation explain(const QJsonObject &previous, const QJsonObject &next);
    static BoardAnimation explain_compound(const QJsonObject &previous, const QJsonObject &next, bool *matched);
    static BoardAnimation explain_single(const QJsonObject &previous, const QJsonObject &next, bool *matched);
    static BoardAnimation explain_hit_undo(const QJsonObject &previous, const QJsonObject &next, bool *matched);
};
