/*
 * Finds the one animation that accounts for the difference between two board records. explain
 * tries three matchers in a fixed order: the turn's move list, then a count comparison for one
 * checker leaving one place and reaching another, then a hit being taken back. Each matcher works
 * only from the two records it is given and reports through matched, because a matched result can
 * itself be a Snap. If none matches, a default BoardAnimation comes back, whose kind is Snap.
 */
#include "game/backgammon/backgammon_board_explain.h"

using namespace Backgammon;

namespace {

// A missing Board, or one that is not an array, reads as an empty array and so counts as no board.
bool has_board(const QJsonObject &state)
{
    return !board_state(state).value(QStringLiteral("Board")).toArray().isEmpty();
}

} // namespace

BoardAnimation BoardAnimation::explain(const QJsonObject &previous, const QJsonObject &next)
{
    bool matched = false;
    // Must run before explain_single: a two-leg move from 10 over 7 to 5 without a hit leaves one
    // departure and one arrival in the counts, so it would be flown as one straight hop.
    BoardAnimation a = explain_compound(previous, next, &matched);
    if (matched)
        return a;
    a = explain_single(previous, next, &matched);
    if (matched)
        return a;
    a = explain_hit_undo(previous, next, &matched);
    if (matched)
        return a;
    return {};
}

BoardAnimation BoardAnimation::explain_compound(const QJsonObject &previous, const QJsonObject &next, bool *matched)
{
    *matched = false;
    const QJsonArray before = current_turn_moves(board_state(previous));
    const QJsonArray after = current_turn_moves(board_state(next));
    BoardAnimation a;
    QJsonObject move;
    // Only the list lengths are compared: 1 to 2 plays the newest move forward, 2 to 1 plays the
    // dropped move backward, and equal lengths or a larger jump match nothing.
    if (after.size() == before.size() + 1) {
        move = after.last().toObject();
    } else if (after.size() + 1 == before.size() && !before.isEmpty()) {
        // An undo never changes the turn: when the turn passed, the shorter list is the
        // end of a turn, not a move played backward.
        if (current_turn(previous) != current_turn(next))
            return a;
        move = before.last().toObject();
        a.backward = true;
    } else {
        return a;
    }
    const int n = int(legs(move).size());
    // One-leg moves are left to the count matchers, which also detect hits.
    if (n < 2)
        return a;
    *matched = true;
    // matched is already true here, so a move of five legs ends the search as a Snap instead of
    // reaching explain_single.
    if (n > MAX_FLOWN_LEGS)
        return BoardAnimation{};
    a.kind = Compound;
    a.move = move;
    return a;
}

BoardAnimation BoardAnimation::explain_single(const QJsonObject &previous, const QJsonObject &next, bool *matched)
{
    *matched = false;
    BoardAnimation a;
    if (!has_board(previous) || !has_board(next))
        return a;
    const QJsonObject pb = board_state(previous);
    const QJsonObject nb = board_state(next);
    int arrivals = 0;
    int departures = 0;
    auto arrive = [&](int code, PieceColor mover) {
        ++arrivals;
        a.target = code;
        a.mover = mover;
    };
    auto depart = [&](int code) {
        ++departures;
        a.origin = code;
    };
    for (int i = 0; i < POINT_COUNT && arrivals < 2 && departures < 2; ++i) {
        const Point p = point(pb, i);
        const Point n = point(nb, i);
        // A lone checker that is hit leaves the count at 1 while the colour changes, so comparing
        // counts alone would miss the arrival.
        const bool hit_landing = p.count > 0 && n.count > 0 && p.color != n.color;
        if (n.count > p.count || hit_landing) {
            arrive(i, n.color);
            if (hit_landing) {
                a.hit = true;
                a.victim = p.color;
            }
        } else if (n.count < p.count) {
            depart(i);
        }
    }
    // The fields may be half filled on this path, so callers must go by matched and not by the
    // contents.
    if (arrivals >= 2 || departures >= 2)
        return a;
    const Seat pw = seat(pb, PieceColor::White), nw = seat(nb, PieceColor::White);
    const Seat pk = seat(pb, PieceColor::Black), nk = seat(nb, PieceColor::Black);
    auto trays = [&](const Seat &p, const Seat &n, int code, PieceColor c) {
        if (n.pieces_off_board > p.pieces_off_board)
            arrive(code, c);
        else if (n.pieces_off_board < p.pieces_off_board)
            depart(code);
    };
    trays(pw, nw, BACKGAMMON_OUT_ROW_WHITE, PieceColor::White);
    trays(pk, nk, BACKGAMMON_OUT_ROW_BLACK, PieceColor::Black);
    // A bar that rises because of a hit is the victim's, not an arrival.
    const bool hit_noted = a.hit;
    // A falling bar is a checker entering the board. In a hit from 8 to 5 the victim's bar goes
    // from 0 to 1; counting that too would give two arrivals and lose the match.
    auto bars = [&](const Seat &p, const Seat &n, int code, PieceColor c) {
        if (n.pieces_on_bar < p.pieces_on_bar)
            depart(code);
        else if (n.pieces_on_bar > p.pieces_on_bar && !hit_noted)
            arrive(code, c);
    };
    bars(pw, nw, BAR_ROW_WHITE, PieceColor::White);
    bars(pk, nk, BAR_ROW_BLACK, PieceColor::Black);
    if (arrivals != 1 || departures != 1 || a.origin == a.target)
        return a;
    *matched = true;
    a.kind = Single;
    return a;
}

BoardAnimation BoardAnimation::explain_hit_undo(const QJsonObject &previous, const QJsonObject &next, bool *matched)
{
    *matched = false;
    BoardAnimation a;
    if (!has_board(previous) || !has_board(next))
        return a;
    const QJsonObject pb = board_state(previous);
    const QJsonObject nb = board_state(next);
    int hit_point = -1, origin = -1;
    PieceColor attacker = PieceColor::None, victim = PieceColor::None;
    for (int i = 0; i < POINT_COUNT; ++i) {
        const Point p = point(pb, i);
        const Point n = point(nb, i);
        if (p.count == n.count && (p.count == 0 || p.color == n.color))
            continue;
        // The previous record is the one after the hit, so its colour here is the attacker's and
        // the next colour is the victim's.
        if (p.count == n.count && p.count > 0 && p.color != n.color) {
            if (hit_point >= 0)
                return a;
            hit_point = i;
            attacker = p.color;
            victim = n.color;
            continue;
        }
        if (n.count > p.count && (p.count == 0 || p.color == n.color)) {
            if (origin >= 0)
                return a;
            origin = i;
            continue;
        }
        // Any other change, such as a point that lost checkers, rules out a plain hit undo.
        return a;
    }
    if (hit_point < 0 || origin < 0)
        return a;
    if (point(nb, origin).color != attacker)
        return a;
    if (victim == PieceColor::None)
        return a;
    // The victim's checker must have come back from the bar, for example 1 before and 0 now.
    if (seat(nb, victim).pieces_on_bar != seat(pb, victim).pieces_on_bar - 1)
        return a;
    *matched = true;
    a.kind = HitUndo;
    a.hit_point = hit_point;
    a.attacker_origin = origin;
    a.mover = attacker;
    a.victim = victim;
    return a;
}
