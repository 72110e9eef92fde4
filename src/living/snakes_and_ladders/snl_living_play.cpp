// The snakes-and-ladders living board's animations: from one state to the next, the path
// each piece took and how it is shown (walks, climbs, bites and slides, fend-offs, walks
// back, whirls), the power effects, turn starts and the winner's celebration.

#include "living/snakes_and_ladders/snl_living.h"

#include "core/log.h"
#include "living/banter_director.h"
#include "living/board_cells.h"
#include "living/cave/camp.h"
#include "living/snakes_and_ladders/living_ladder.h"
#include "living/snakes_and_ladders/living_snake.h"

#include <cmath>

using StageDraw::lightened;

namespace {

QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

// `f` is not clamped here, so callers pass a fraction already held to 0..1. `lerp(0.8, 1.5, 0.5)`
// gives 1.15.
double lerp(double a, double b, double f)
{
    return a + (b - a) * f;
}

} // namespace

// Works only on its arguments, so the path can be computed without a board. It picks one of three
// explanations: a dice move forward, a walk back of at most `BACK_MAX` cells, or a walk back onto
// a ladder's foot followed by the climb. Whatever the explanation leaves unexplained becomes one
// closing `Whirl`, so a non-empty list ends on `to`. With pos 10, landed 14, a ladder 14 to 35 and
// to 35, the result is Walk 14, Climb 35.
QList<SnlLiving::Step> SnlLiving::infer(int pos, int to, int landed, bool fended, const QMap<int, int> &ladders,
                                        const QMap<int, int> &snakes)
{
    QList<Step> out;
    int at = pos;
    if (landed > pos) {
        // A piece that the server leaves on a snake's head must have kept its place, so that
        // counts as fended even when no power event said so.
        const bool fend = fended || (to == landed && snakes.contains(landed));
        // The walk is capped, and the landing cell's ladder or snake counts only when the cap did
        // not cut it short. From 10 with landed 30, the walk stops at 22 and the whirl covers the
        // rest.
        const int walk_to = std::min(landed, pos + WALK_MAX);
        out << Step{Act::Walk, walk_to};
        at = walk_to;
        if (at == landed) {
            if (ladders.contains(at)) {
                at = ladders.value(at);
                out << Step{Act::Climb, at};
            } else if (snakes.contains(at)) {
                if (fend) {
                    out << Step{Act::FendOff, at};
                } else {
                    at = snakes.value(at);
                    out << Step{Act::Swallow, at};
                }
            }
        }
    } else if (to < pos) {
        // The piece steps back at most six cells but never below `to`. From 50 to 20 it walks to
        // 44; a snake from 44 to 20 then explains the rest, otherwise it is whirled from 44.
        at = std::max(pos - BACK_MAX, to);
        out << Step{Act::WalkBack, at};
        if (at != to && snakes.value(at, -1) == to) {
            at = to;
            out << Step{Act::Swallow, at};
        }
    } else if (const int foot = std::max(0, pos - BACK_MAX); ladders.value(foot, -1) == to) {
        // A piece can end higher although it was sent back: from 30 it retreats to 24, and a
        // ladder from 24 to 45 carries it up. Without this case such a jump would be shown as a
        // plain whirl.
        out << Step{Act::WalkBack, foot} << Step{Act::Climb, to};
        at = to;
    }
    if (at != to)
        out << Step{Act::Whirl, to};
    return out;
}

// Plays the difference between two states in a fixed order: layout, dice, power event, moves,
// status, then either a win or the next turn. Both states are taken by value, so the coroutine
// keeps its own copies while it is suspended. `pos` still holds the old cells until step 6, which
// the dice and move steps rely on.
QCoro::Task<> SnlLiving::_play_to(QJsonObject was, QJsonObject state)
{
    // The board can be destroyed while the coroutine is suspended, so `self` is tested after an
    // await before members are touched again.
    QPointer<SnlLiving> self(this);
    const QJsonObject b0 = was.value(QLatin1String("BoardState")).toObject(), b = state.value(QLatin1String("BoardState")).toObject();
    const QString mover = _seat_at(b0, b0.value(QLatin1String("CurrentTurnIndex")).toInt());
    // 1. the layout
    const QJsonObject def = b.value(QLatin1String("Board")).toObject();
    // This comes before the moves because `_catch_up` and the steps it runs look up ladders and
    // snakes by cell. A state with an empty board record keeps the layout already built.
    if (def != layout && !def.isEmpty())
        _build(def);
    // 2. the move, once per server fact
    const QJsonValue mv = b.value(QLatin1String("LastMove"));
    // Two moves in a row can carry identical records, so comparing `LastMove` alone would miss the
    // second. The fall of `AwaitingCommit` from true to false marks it as new as well.
    const bool fresh = mv.isObject() && ((b0.value(QLatin1String("AwaitingCommit")).toBool() && !b.value(QLatin1String("AwaitingCommit")).toBool()) ||
                                         mv != b0.value(QLatin1String("LastMove")));
    const QJsonObject move = mv.toObject();
    // 3. the dice
    if (b0.value(QLatin1String("NeedsRoll")).toBool() &&
        (b.value(QLatin1String("AwaitingCommit")).toBool() || (fresh && move.value(QLatin1String("DiceValue")).toInt() > 0))) {
        // At most two dice are shown. When the pending list is empty, the last dice value is shown
        // on a single die instead.
        QList<int> dice = _ints(b.value(QLatin1String("PendingDiceValues"))).mid(0, 2);
        if (dice.isEmpty())
            dice = {b.value(QLatin1String("LastDiceValue")).toInt()};
        set_phase(ROLLING);
        co_await _roll_dice(dice);
        if (!self)
            co_return;
        // The mover has not walked yet, so this is the old cell plus the roll: 37 and a roll of 5
        // mark cell 42. A target above 100 is not marked, since the track has no such cell.
        const int target = pos.value(mover) + b.value(QLatin1String("LastDiceValue")).toInt();
        if (mover != _local_seat && target <= 100) {
            _show_choice(mover, target);
            if (!co_await _wait(0.3))
                co_return;
        }
    }
    // 4. the power event
    bool fended = false, boost = false;
    const QJsonValue ev = b.value(QLatin1String("LastPowerEvent"));
    // The event stays in later states, so it is played only when it differs from the one in the
    // previous state.
    if (ev.isObject() && ev != b0.value(QLatin1String("LastPowerEvent"))) {
        const QJsonObject e = ev.toObject();
        const int outcome = e.value(QLatin1String("Outcome")).toInt(), power = e.value(QLatin1String("Power")).toInt();
        // These two flags outlive this block: `fended` makes `_move` hold the piece on a snake's
        // head, and `boost` gives it the quicker, lower hops.
        fended = outcome == 7;
        boost = power == 1 && outcome == 0;
        const QString attacker = _seat_of_player(b0, e.value(QLatin1String("AttackerPlayerId")).toString());
        const QString victim = _seat_of_player(b0, e.value(QLatin1String("VictimPlayerId")).toString());
        QString kind;
        if (outcome == 1)
            kind = QStringLiteral("blocked");
        else if (outcome == 0)
            kind = power == 6   ? QStringLiteral("thief")
                   : power == 4 ? QStringLiteral("double")
                   : power == 3 ? (attacker.isEmpty() ? QStringLiteral("thaw") : QStringLiteral("freeze"))
                                : QStringLiteral("other");
        // An outcome other than 0 or 1 leaves `kind` empty and shows no effect here, though it may
        // still have set `fended`. The kind "other" gets only its spoken cue.
        if (!kind.isEmpty() && !victim.isEmpty()) {
            Actor *from = actors.value(attacker.isEmpty() ? QStringLiteral("blue") : attacker);
            if (kind == u"other") {
                _say(CUE_POWER, mover);
            } else {
                QList<QPointer<Actor>> on;
                on << QPointer<Actor>(actors.value(victim));
                const QPointF at = from ? from->position() : QPointF();
                co_await _show_power(kind, at, on);
                if (!self)
                    co_return;
            }
        }
    }
    // 5. no move
    if (fresh && move.value(QLatin1String("NoMove")).toBool()) {
        _say(CUE_REFUSE, mover);
        if (Actor *a = actors.value(mover)) {
            a->act(QStringLiteral("fist"), die1()->at().x());
            a->emote(Actor::SWEAT);
        }
        if (!co_await _wait(0.6))
            co_return;
    }
    // 6. the moves
    QString mover_of_move;
    if (fresh) {
        mover_of_move = _seat_of_player(b0, move.value(QLatin1String("PlayerId")).toString());
        if (mover_of_move.isEmpty())
            mover_of_move = QStringLiteral("blue");
    }
    const QJsonArray players = b.value(QLatin1String("Players")).toArray();
    for (const QString &seat : SEATS) {
        // The server's player list follows the order of `INDEX`, while pieces are moved in the
        // order of `SEATS`, so the seat has to be translated. Red is first in `SEATS` but is read
        // from entry 2.
        const int to = players.at(int(INDEX.indexOf(seat))).toObject().value(QLatin1String("Position")).toInt();
        if (to == pos.value(seat))
            continue;
        // -1 tells `infer` that no dice move explains the change. The landing cell is used only
        // for the seat that moved, and only if the board shows it on the move's starting cell;
        // from another cell the walk would not match the roll.
        int landed = -1;
        if (seat == mover_of_move && pos.value(seat) == move.value(QLatin1String("FromPosition")).toInt())
            landed = std::min(move.value(QLatin1String("LandedPosition")).toInt(), 100);
        co_await _catch_up(seat, to, landed, fended, boost);
        if (!self)
            co_return;
    }
    // 7. status
    _status(state);
    _restack();
    _watch();
    // 8. a new winner
    const QJsonArray before = b0.value(QLatin1String("Players")).toArray();
    for (int i = 0; i < 4; ++i)
        if (players.at(i).toObject().value(QLatin1String("HasWon")).toBool() && !before.at(i).toObject().value(QLatin1String("HasWon")).toBool()) {
            // The first new winner ends the playback here, so step 9 does not start another turn.
            co_await _celebrate(INDEX[i]);
            co_return;
        }
    // 9. the turn
    const QString next = _seat_at(b, b.value(QLatin1String("CurrentTurnIndex")).toInt());
    // The second condition catches a seat that gets to roll again: the turn index stays the same,
    // but `NeedsRoll` has become true.
    if (next != seats.value(turn) || (b.value(QLatin1String("NeedsRoll")).toBool() && !b0.value(QLatin1String("NeedsRoll")).toBool())) {
        set_turn(int(SEATS.indexOf(next)));
        _begin_turn(next);
    }
}

// Runs the inferred steps one after another, each starting from the cell the previous one left in
// `pos`. After a walk back to a ladder's foot, for instance, `_climb` finds the ladder through
// `pos`.
QCoro::Task<> SnlLiving::_catch_up(QString seat, int to, int landed, bool fended, bool boost)
{
    QPointer<SnlLiving> self(this);
    const int from = pos.value(seat);
    const QList<Step> steps = infer(from, to, landed, fended, ladder_map(), snake_map());
    if (landed > from && landed - from > WALK_MAX)
        Log::warn(QStringLiteral("snl living: a move of {n} cells for {seat}, the rest whirled"),
                  {{QStringLiteral("n"), landed - from}, {QStringLiteral("seat"), seat}});
    for (const Step &s : steps) {
        switch (s.act) {
        case Act::Walk:
            // The fend-off rule of `infer` is repeated here because `_move` settles the landing
            // cell by itself and does not see the step list. The last argument is false for a walk
            // cut short, so the cell it stops on has no effect.
            co_await _move(seat, s.to - pos.value(seat), fended || (to == landed && snake_at(landed)), boost, s.to == landed);
            break;
        case Act::Climb:
            co_await _climb(seat);
            break;
        case Act::FendOff:
            co_await _fend_off(seat);
            break;
        case Act::Swallow:
            co_await _swallow(seat);
            break;
        case Act::WalkBack:
            co_await _walk_back(seat, s.to);
            break;
        case Act::Whirl:
            co_await _whirl(seat, s.to);
            break;
        }
        if (!self)
            co_return;
        // The walk already ran the landing cell's climb, fend-off or bite.
        if (s.act == Act::Walk)
            break;
    }
    // Catches what the steps did not finish, such as the rest of a capped walk or a step that
    // returned early because its snake or ladder was gone. It brings the shown cell back in line
    // with the server's.
    if (self && pos.value(seat) != to)
        co_await _whirl(seat, to);
}

QCoro::Task<> SnlLiving::_whirl(QString seat, int to)
{
    Actor *a = actors.value(seat);
    // Set before the check for an actor, so that the recorded cell matches the server even for a
    // seat without a piece.
    pos[seat] = to;
    if (!a)
        co_return;
    _swirl(a->position(), a->cell_w());
    _say(CUE_POWER, seat);
    const StageCell c = stand(seat, to);
    co_await a->whisk_to(c.p, c.s);
}

// Hops `roll` cells one at a time, then runs the ladder, fend-off or bite of the last cell if
// `lands` is set. `_moving` holds the seat for the duration, and the restacking and the reaction
// wait until the piece has come to rest.
QCoro::Task<> SnlLiving::_move(QString seat, int roll, bool fended, bool boost, bool lands)
{
    QPointer<SnlLiving> self(this);
    QPointer<Actor> a = actors.value(seat);
    if (!a)
        co_return;
    set_phase(MOVING);
    _say(CUE_MOVE, seat);
    const QColor col = SEAT_COLORS().value(seat, Qt::white);
    if (boost) {
        _streak(a, lightened(col, 0.25));
        _stars(a->position() - QPointF(0, 0.4 * a->cell_w()), 0.8 * a->cell_w(), rgb(1.0, 0.88, 0.45));
    }
    _moving.insert(seat);
    a->set_share_k(1);
    a->setZ(5);
    a->settle_as(QStringLiteral("idle"));
    a->set_tile(-1);
    for (int k = 0; k < roll; ++k) {
        const int n = pos.value(seat) + 1;
        // Updated before the hop, so code that runs during the animation already reads the cell
        // the piece is heading for.
        pos[seat] = n;
        const bool last = k == roll - 1;
        StageCell c = spot(seat, n);
        // On the final cell of a real landing the piece stops at the snake's bite spot rather than
        // the usual place, ready for `_swallow` or `_fend_off`. Heads passed on the way do not
        // change the hop.
        if (last && lands)
            if (LivingSnake *s = snake_at(n))
                c.p = s->bite_spot();
        // Leaving the waiting place for cell 1 has its own larger hop, which takes precedence over
        // the boosted one.
        if (n == 1)
            co_await a->hop_to(c.p, c.s, 1.0, 0.42);
        else if (boost)
            co_await a->hop_to(c.p, c.s, 0.3, 0.13);
        else
            co_await a->hop_to(c.p, c.s, 0.42, 0.2);
        if (!self || !a)
            co_return;
        _say(last ? CUE_LAND : CUE_STEP, seat);
        _puff(c.p, c.s, 0.5);
        _press(n, col, 1.2 + 0.12 * k, 0.8);
    }
    // A walk cut short (the rest is whirled) passes over what stands on its last cell.
    if (const int here = pos.value(seat); lands) {
        if (ladder_at(here))
            co_await _climb(seat);
        else if (snake_at(here) && fended)
            co_await _fend_off(seat);
        else if (snake_at(here))
            co_await _swallow(seat);
    }
    if (!self || !a)
        co_return;
    _moving.remove(seat);
    a->setZ(0);
    _restack();
    _watch();
    // No reaction on the final cell, nor after a fended move, where `_fend_off` has its own
    // gesture.
    if (pos.value(seat) < 100 && !fended)
        _react(seat);
}

// Takes the foot from `pos`, so the piece must already stand there. `pos` jumps to the top only
// after the rungs, just before the last hop.
QCoro::Task<> SnlLiving::_climb(QString seat)
{
    QPointer<SnlLiving> self(this);
    QPointer<Actor> a = actors.value(seat);
    const int foot = pos.value(seat);
    QPointer<LivingLadder> l = ladder_at(foot);
    if (!a || !l)
        co_return;
    // Read before the first await, so the climb can still end on the right cell if the ladder is
    // freed on the way; the rung loop then simply stops.
    const int top = ladder_map().value(foot);
    _say(CUE_LADDER, seat);
    _moving.insert(seat);
    // Length of the climb as a fraction, full from 60 cells up. From 4 to 34 it is 0.5, which
    // gives stars at 1.15 cell sizes and the full flare, since 0.5 is above 0.4.
    const double far = std::clamp((top - foot) / 60.0, 0.0, 1.0);
    if (!co_await _wait(0.12))
        co_return;
    const int n = l->rungs();
    // Long ladders are climbed two rungs at a time to keep the climb short: 6 rungs take six hops,
    // 9 rungs take five (0, 2, 4, 6, 8).
    const int stride = n <= 6 ? 1 : 2;
    for (int i = 0; i < n; i += stride) {
        if (!l || !a)
            break;
        const QPointF p = l->rung_point(i);
        co_await a->hop_to(p, cw(p.y()), 0.16, 0.14);
        if (!self)
            co_return;
        if (l) {
            l->step(i);
            _glint(p + QPointF((_rng.generateDouble() * 2 - 1) * 0.2 * cw(p.y()), 0), cw(p.y()));
        }
    }
    if (!a)
        co_return;
    pos[seat] = top;
    const StageCell c = spot(seat, top);
    co_await a->hop_to(c.p, c.s, 0.5, 0.22);
    if (!self || !a)
        co_return;
    const QColor col = SEAT_COLORS().value(seat, Qt::white);
    _say(CUE_LAND, seat);
    _puff(c.p, c.s, 0.7);
    _stars(c.p - QPointF(0, 0.5 * c.s), lerp(0.8, 1.5, far) * c.s, lightened(col, 0.4));
    _flare = std::max(_flare, far > 0.4 ? 1.0 : 0.5);
    _press(top, col, 1.6, 1.2);
    if (cells)
        cells->shock(c.p, 11, 480, 900, col);
    co_await a->cheer(1);
    if (self)
        _moving.remove(seat);
}

// Leaves `pos` alone: the piece stays on the head's cell, and only the snake's alert, the flash
// and the gesture show that the bite failed.
QCoro::Task<> SnlLiving::_fend_off(QString seat)
{
    QPointer<SnlLiving> self(this);
    Actor *a = actors.value(seat);
    LivingSnake *s = snake_at(pos.value(seat));
    if (!a || !s)
        co_return;
    _say(CUE_POWER, seat);
    s->set_alert(true);
    a->set_flash_level(1.0);
    // Taking the maximum keeps a stronger shake that is still running from being cut down to this
    // one.
    _shake = std::max(_shake, 5.0);
    const QPointF mouth = s->mouth_point();
    emit impact(_view().map(mouth), 0.5);
    _stars(mouth, 120, rgb(0.55, 0.95, 1.0));
    if (cells)
        cells->shock(a->position(), 12, 420, 900, rgb(0.55, 0.95, 1.0));
    a->act(BanterDirector::rude_allowed() ? QStringLiteral("finger") : QStringLiteral("tongue"), mouth.x());
    if (!co_await _wait(0.7))
        co_return;
    _puff(a->position(), a->cell_w(), 0.8);
}

// Bite, slide and spit-out follow each other, and `pos` changes to the tail only once the slide is
// over. If the snake is freed before that, the function returns with `pos` still on the head, and
// `_catch_up` whirls the piece to its cell.
QCoro::Task<> SnlLiving::_swallow(QString seat)
{
    QPointer<SnlLiving> self(this);
    QPointer<Actor> a = actors.value(seat);
    const int head = pos.value(seat);
    QPointer<LivingSnake> s = snake_at(head);
    if (!a || !s)
        co_return;
    const int tail = snake_map().value(head);
    _say(CUE_SNAKE, seat);
    _moving.insert(seat);
    // Longer slides hit harder, up to 60 cells. From 60 to 30 it is 0.5, so the shake is at least
    // 7 and the puff at the tail 1.15.
    const double far = std::clamp((head - tail) / 60.0, 0.0, 1.0);
    a->setZ(0);
    co_await s->bite(a);
    if (!self || !s || !a)
        co_return;
    const QPointF mouth = s->mouth_point();
    _shake = std::max(_shake, lerp(5, 9, far));
    emit impact(_view().map(mouth), 0.8);
    _flare = std::max(_flare, 0.5);
    if (cells)
        cells->shock(mouth, 14, 560, 900, rgb(1.0, 0.45, 0.35));
    // Only visible pieces that are free to act laugh, so a gesture in progress is not interrupted;
    // about seven in ten of them also show the laughing emote.
    for (Actor *o : std::as_const(actors))
        if (o != a && o->free_to_act() && o->isVisible()) {
            o->act(QStringLiteral("laugh"), mouth.x(), 1.9);
            if (_rng.generateDouble() < 0.7)
                o->emote(Actor::LAUGH, 1.4);
        }
    _say(CUE_SLIDE, seat);
    co_await s->carry(SEAT_COLORS().value(seat, Qt::white));
    if (!self || !s || !a)
        co_return;
    pos[seat] = tail;
    const StageCell c = spot(seat, tail);
    _puff(s->tail_point(), c.s, lerp(0.8, 1.5, far));
    a->setZ(5);
    co_await a->spat_to(s->tail_point(), c.p, c.s);
    if (!self || !a)
        co_return;
    _say(CUE_LAND, seat);
    _puff(c.p, c.s, 0.8);
    _press(tail, SEAT_COLORS().value(seat, Qt::white), 1.4, 1.5);
    _moving.remove(seat);
}

// Steps down one cell at a time and does not act on the cell it ends on. A climb or bite after it
// comes as a separate step from `infer`.
QCoro::Task<> SnlLiving::_walk_back(QString seat, int to)
{
    QPointer<SnlLiving> self(this);
    QPointer<Actor> a = actors.value(seat);
    if (!a)
        co_return;
    set_phase(MOVING);
    _say(CUE_MOVE, seat);
    _moving.insert(seat);
    a->set_share_k(1);
    a->set_tile(-1);
    a->setZ(5);
    a->emote(Actor::ALARM, 0.8);
    while (pos.value(seat) > to) {
        const int n = pos.value(seat) - 1;
        pos[seat] = n;
        const StageCell c = spot(seat, n);
        co_await a->hop_to(c.p, c.s, 0.24, 0.12);
        if (!self || !a)
            co_return;
        _say(n == to ? CUE_LAND : CUE_STEP, seat);
        _puff(c.p, c.s, 0.6);
        // Position 0 is off the track, so there is no cell to press when the piece is sent back
        // that far.
        if (n > 0)
            _press(n, rgb(0.75, 0.5, 1.0), 1.0, 0.7);
    }
    a->setZ(0);
    _moving.remove(seat);
}

// Called at the end of `_move`, so `here` is the cell after any climb or slide, not the rolled
// one. The first case that fits wins: a snake here, a ladder here with a rival on the track to
// tease, a snake's head close ahead, and last the general banter.
void SnlLiving::_react(const QString &seat)
{
    Actor *a = actors.value(seat);
    if (!a)
        return;
    const int here = pos.value(seat);
    if (LivingSnake *s = snake_at(here)) {
        a->act(QStringLiteral("fist"), s->mouth_point().x());
        a->emote(Actor::ANGRY, 1.3);
        return;
    }
    if (ladder_at(here)) {
        // Looks for the closest taken seat that has entered the track. If there is none, the
        // function goes on to the cases below instead of returning.
        Actor *nearest = nullptr;
        for (const QString &o : SEATS)
            if (o != seat && pos.value(o) > 0 && _taken(o)) {
                Actor *b = actors.value(o);
                if (b && (!nearest || BanterDirector::gap(a, b) < BanterDirector::gap(a, nearest)))
                    nearest = b;
            }
        if (nearest) {
            const bool rude = BanterDirector::rude_allowed() && _rng.generateDouble() < 0.5;
            a->act(rude ? QStringLiteral("finger") : QStringLiteral("tongue"), nearest->x());
            return;
        }
    }
    // In six of ten cases the piece checks for a head one to six cells ahead: on 20 it fears a
    // head on 25 but not one on 27. The first match in list order is used, which need not be the
    // nearest.
    if (_rng.generateDouble() < 0.6)
        for (const Way &w : std::as_const(_snakes))
            if (auto *s = qobject_cast<LivingSnake *>(w.node.data()); s && w.from - here >= 1 && w.from - here <= 6) {
                a->act(QStringLiteral("scared"), s->mouth_point().x(), 1.5);
                a->emote(Actor::SWEAT);
                return;
            }
    if (banter)
        banter->landed(a);
}

void SnlLiving::_begin_turn(const QString &seat)
{
    _settle_fire();
    if (Actor *a = actors.value(seat)) {
        a->settle_as(QStringLiteral("idle"));
        a->cheer(1);
    }
}

// Runs only if `_party_for` agrees. The other pieces sulk toward cell 100 while three rounds of
// lights and stars play, alternating between the seat's colour and gold.
QCoro::Task<> SnlLiving::_celebrate(QString seat)
{
    QPointer<SnlLiving> self(this);
    if (!_party_for(seat))
        co_return;
    Actor *a = actors.value(seat);
    if (!a)
        co_return;
    _say(CUE_WIN, seat);
    _party_left = PARTY_MAX;
    _flare = 1;
    a->setZ(5);
    const StageCell top = spot(seat, 100);
    for (Actor *o : std::as_const(actors))
        if (o != a && o->free_to_act()) {
            o->act(QStringLiteral("fist"), top.p.x());
            o->emote(_rng.generateDouble() < 0.5 ? Actor::ANGRY : Actor::SWEAT);
        }
    a->cheer(5);
    const QColor col = SEAT_COLORS().value(seat, Qt::white);
    // Indices run from 99 down to 0, so the chase covers all hundred entries starting from the
    // highest.
    QList<int> lane;
    for (int i = 99; i >= 0; --i)
        lane << i;
    for (int k = 0; k < 3; ++k) {
        if (cells)
            cells->chase(lane, k % 2 == 0 ? col : rgb(1.0, 0.88, 0.5), 0.011, 9, 0.9);
        const QPointF at = top.p - QPointF((_rng.generateDouble() * 2 - 1) * 0.4 * top.s, 0.5 * top.s);
        _stars(at, 1.3 * top.s, k % 2 == 0 ? rgb(1.0, 0.86, 0.4) : lightened(col, 0.4));
        _flare = 1;
        // A beat that reports false ends the rounds early but not the function, so the party time
        // is still cleared below as long as the board exists.
        if (!co_await _beat(0.75))
            break;
    }
    if (!self)
        co_return;
    _party_left = 0;
    if (a)
        a->setZ(0);
}
