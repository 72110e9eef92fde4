/*
 * Turns successive board states into motion: dice throws, token moves across the board and the
 * bursts where a token meets a snake or a ladder. _drive_physical_dice compares one state with the
 * last and puts an opponent's throws and anticipations through a queue that advances when the dice
 * rest or a countdown runs out. update_tokens starts one coroutine per visible token on the board,
 * and those that walk the rolled cells first wait for the dice. _pending_move_count ties these
 * coroutines to wait_for_pending_move_async, so a result can be held back until they finish.
 * update_tokens has to run before handle_last_move_fx for the same state, because it decides
 * whether the burst is left to a coroutine.
 */
#include "game/snakes_and_ladders/snl_game_controller.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "core/log.h"
#include "game/snakes_and_ladders/board_event_fx.h"
#include "match/powers/power_fx.h"
#include "shared/ui/fx/fx_emitters.h"
#include "shared/ui/fx/fx_glow.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/tween.h"

#include <cmath>

// ---- rest timer and dice queue

bool SnlGameController::dice_busy() const
{
    if (_dice_busy())
        return true;
    // A queued throw counts as busy although it has not started, so tokens and the roll prompt
    // wait for it too. A queued anticipation does not count, as it brings no result to wait for.
    for (const DiceItem &item : _dice_queue)
        if (item.is_throw)
            return true;
    return false;
}

// Starts the countdown that stands in for the rest signal: if _on_dice_rested does not come within
// DICE_REST_WAIT_SEC, _dice_frame moves the queue on. A nonzero _dice_frame_id means the callback
// is already registered, so a second throw just restarts the countdown.
void SnlGameController::_mark_dice_in_flight()
{
    _dice_rest_left = DICE_REST_WAIT_SEC;
    if (!_dice_frame_id)
        _dice_frame_id = FrameTicker::Instance()->add(this, [this](double dt) { _dice_frame(dt); });
    FrameTicker::Instance()->wake();
}

void SnlGameController::_dice_frame(double delta)
{
    // Unregistering waits for the frame after the countdown ends. The action run below may throw
    // again and set a new countdown, and then the same registration carries on. A countdown
    // cleared by _on_dice_rested also ends here, without running the queue a second time.
    if (_dice_rest_left <= 0.0) {
        FrameTicker::Instance()->remove(_dice_frame_id);
        _dice_frame_id = 0;
        return;
    }
    _dice_rest_left -= delta;
    if (_dice_rest_left <= 0.0) {
        _dice_rest_left = 0.0;
        _run_deferred_dice();
    }
    FrameTicker::Instance()->wake();
}

void SnlGameController::_dice_now_or_after_rest(std::function<void()> action, bool is_throw)
{
    // An empty queue is required as well as idle dice: in the pause between two queued items
    // nothing is rolling, and a new action would otherwise overtake those already waiting.
    if (!_dice_busy() && _dice_queue.isEmpty()) {
        action();
        return;
    }
    // A waiting anticipation is replaced by whatever comes next. The queue therefore holds at most
    // one, and it is last: a throw followed by an anticipation, then given another throw, becomes
    // two throws.
    if (!_dice_queue.isEmpty() && !_dice_queue.last().is_throw)
        _dice_queue.removeLast();
    _dice_queue.append({std::move(action), is_throw, 0});
}

// Runs a single item. A throw marks the dice in flight again, so its own rest brings on the next
// item; an anticipation is last in the queue and leaves nothing behind it. Outside the tree the
// items stay queued.
void SnlGameController::_run_deferred_dice()
{
    if (!_in_tree() || _dice_queue.isEmpty() || _dice_busy())
        return;
    // The item leaves the queue before it runs, so the action sees a queue without itself and may
    // change it.
    DiceItem item = _dice_queue.takeFirst();
    item.action();
}

void SnlGameController::_on_dice_rested(const QVariantList &values)
{
    // Clearing the countdown keeps _dice_frame from running the queue at once; the next item comes
    // after the short pause below instead.
    _dice_rest_left = 0.0;
    if (!values.isEmpty()) {
        // The flat die shows just the first value, even when two dice were thrown, and keeps its
        // face if that value is outside 1 to 6.
        const int first = values.first().toInt();
        if (first >= 1 && first <= 6 && _flat_die)
            _flat_die->show_face(first, true);
    }
    if (!_dice_queue.isEmpty()) {
        QPointer<SnlGameController> self(this);
        // _run_deferred_dice checks the busy state again when the pause ends, so a throw started
        // in the meantime is not interrupted.
        Clock::call_later(DICE_NEXT_BEAT_SEC, this, [self] {
            if (self)
                self->_run_deferred_dice();
        });
    }
}

QCoro::Task<> SnlGameController::_await_dice_rest()
{
    QPointer<SnlGameController> self(this);
    int throws = 0;
    for (const DiceItem &item : std::as_const(_dice_queue))
        throws += item.is_throw ? 1 : 0;
    // Allows one full rest and pause for each queued throw, plus one for the throw already in
    // flight. With two throws queued that is three times the sum, plus 0.3 s. The limit is fixed
    // at the start, so throws queued later do not extend it.
    const double limit = (DICE_REST_WAIT_SEC + DICE_NEXT_BEAT_SEC) * (throws + 1) + 0.3;
    const double start = FrameTicker::Instance()->frame_time();
    // The controller can be destroyed while this coroutine is suspended. The QPointer lives in the
    // coroutine's own frame, so it can be tested before any member is touched.
    while (self && self->_in_tree() && self->dice_busy()
           && FrameTicker::Instance()->frame_time() - start < limit) {
        FrameTicker::Instance()->wake();
        co_await next_frame();
    }
}

QCoro::Task<> SnlGameController::_prompt_after_dice_rest()
{
    // Several states may ask for the prompt during one wait; the flag folds them into a single
    // waiting coroutine.
    if (_prompt_waiting)
        co_return;
    _prompt_waiting = true;
    QPointer<SnlGameController> self(this);
    co_await _await_dice_rest();
    if (!self)
        co_return;
    // Cleared before the checks below, since an early return with the flag still set would block
    // later prompts.
    _prompt_waiting = false;
    if (!_in_tree() || !_has_last_state || !match() || _roll_in_flight)
        co_return;
    const QString local_id = _my_title_player_id();
    // Read after the wait, not before it: the turn may have passed on or the roll may have been
    // made meanwhile, and the prompt must match the newest state.
    const QJsonObject bs = SnlState::board_state(_last_state);
    const auto current = SnlState::current_player(bs);
    if (local_id.isEmpty() || !current || SnlState::player_id(*current) != local_id)
        co_return;
    if (!SnlState::flag(bs, QStringLiteral("NeedsRoll"), false) || _is_draft_pending(bs))
        co_return;
    _show_roll_prompt(_last_state);
}

void SnlGameController::_drive_physical_dice(const QJsonObject &bs, bool is_local_turn, bool had_prev,
                                             bool prev_needs_roll, bool needs_roll, const QList<int> &pending)
{
    if (!_physical_dice())
        return;
    const auto current = SnlState::current_player(bs);
    const QString roller = current ? SnlState::player_id(*current) : QString();
    PlayerPanel *panel = nullptr;
    if (_seats && !roller.isEmpty())
        if (const auto colour = _seats->try_get_color_for_player_id(roller))
            panel = _seats->panel_for(*colour);

    // 1. A fresh result.
    if (had_prev && prev_needs_roll && !needs_roll && !pending.isEmpty()) {
        QStringList vs;
        for (int v : pending)
            vs << QString::number(v);
        // Identifies a result by turn, roller and values, for example "7|p1|3,5", so a state
        // delivered twice throws once. The key is cleared as soon as a roll is needed again, which
        // lets the same values count as a new throw.
        const QString key = QStringLiteral("%1|%2|%3").arg(SnlState::current_turn_index(bs)).arg(roller, vs.join(','));
        if (key == _last_thrown_key)
            return;
        _last_thrown_key = key;
        // For the local player no throw is requested here; the dice are just marked in flight, so
        // that tokens and prompt wait for them.
        if (is_local_turn) {
            _mark_dice_in_flight();
            _play(QStringLiteral("dice_roll"));
        } else {
            // Forgetting the anticipation key lets the same opponent's next roll start a new one.
            _opp_rattle_pid.clear();
            const QList<int> values = pending;
            QPointer<SnlGameController> self(this);
            QPointer<PlayerPanel> from(panel);
            // The action may run long after this call, so it holds copies of the values and
            // guarded pointers to the controller and the panel.
            _dice_now_or_after_rest([self, values, from] {
                if (!self)
                    return;
                if (MatchControllerBase *m = self->match())
                    m->dice_throw(values, QVariant::fromValue<QObject *>(from.data()));
                // Starts the countdown for this throw. Without it the dice would not count as in
                // flight, and the rest of the queue would lose its fallback when no rest signal
                // comes.
                self->_mark_dice_in_flight();
                self->_play(QStringLiteral("dice_roll"));
            }, true);
        }
        Log::info(QStringLiteral("[SNL] dice thrown player={Player} local={Local} server_values={Values}"),
                  {{"Player", roller}, {"Local", is_local_turn ? QStringLiteral("true") : QStringLiteral("false")},
                   {"Values", QStringLiteral("[%1]").arg(vs.join(QStringLiteral(", ")))}});
        return;
    }
    // 2. A new roll may throw the same values again.
    if (needs_roll)
        _last_thrown_key.clear();
    // 3. The opponent's window.
    const bool open = !is_local_turn && !roller.isEmpty() && needs_roll && !_is_draft_pending(bs)
                      && !(current && SnlState::has_won(*current)) && !SnlState::is_game_over(bs);
    if (!open) {
        // An anticipation still waiting is dropped so that it cannot start after its window has
        // closed. Queued throws stay, because their results still have to be shown.
        if (!_dice_queue.isEmpty() && !_dice_queue.last().is_throw)
            _dice_queue.removeLast();
        if (!_opp_rattle_pid.isEmpty())
            if (MatchControllerBase *m = match())
                m->dice_cancel_anticipation();
        _opp_rattle_pid.clear();
        return;
    }
    const int count = SnlState::double_dice_active(bs) ? 2 : 1;
    // The dice count is part of the key: if double dice become active during the window, "p2|1"
    // turns into "p2|2" and a new anticipation starts with two dice.
    const QString key = QStringLiteral("%1|%2").arg(roller).arg(count);
    if (key == _opp_rattle_pid)
        return;
    _opp_rattle_pid = key;
    QPointer<SnlGameController> self(this);
    QPointer<PlayerPanel> from(panel);
    _dice_now_or_after_rest([self, from, count] {
        if (MatchControllerBase *m = self ? self->match() : nullptr)
            m->dice_begin_anticipation(QVariant::fromValue<QObject *>(from.data()), count);
    }, false);
}

// ---- board geometry

QPointF SnlGameController::_cell_center(int cell)
{
    // Gives the centre in board units, GRID across, not in pixels. Cells outside 1 to 100 are
    // clamped, so position 0 lands on cell 1.
    const int idx = std::clamp(cell, 1, 100) - 1;
    const int row = idx / 10;
    int col = idx % 10;
    // Odd rows run right to left, counting from row 0 at the bottom. Cell 14 has index 13, row 1
    // and column 3, which becomes column 6; its centre is at 6.5 cell widths across and 8.5 down.
    if (row % 2 == 1)
        col = 9 - col;
    const double w = GRID / 10.0;
    return {(col + 0.5) * w, (9 - row + 0.5) * w};
}

// Without the cell layer the scale comes from the controller's own width, and _to_px falls back in
// the same way.
double SnlGameController::_px_per_unit() const
{
    return _cells ? _cells->px_per_unit() : width() / GRID;
}

QPointF SnlGameController::_to_px(QPointF p) const
{
    return _cells ? _cells->to_px(p) : p * _px_per_unit();
}

// Includes the player, so that equal moves by two players still count as two moves to animate.
QString SnlGameController::_move_key(const SnlState::Move &m)
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(m.PlayerId).arg(m.FromPosition).arg(m.LandedPosition)
        .arg(m.FinalPosition).arg(m.kind());
}

// Returns null when no snake has its head there; _bite_snake_async then moves the token straight
// to its final spot.
SnlKitSnake *SnlGameController::_snake_with_head(int cell) const
{
    for (const auto &s : _snake_nodes)
        if (s && s->head_cell() == cell)
            return s;
    return nullptr;
}

SnlKitLadder *SnlGameController::_ladder_from(int cell) const
{
    for (const auto &l : _ladder_nodes)
        if (l && l->from_cell() == cell)
            return l;
    return nullptr;
}

// ---- tokens

void SnlGameController::update_tokens(const QJsonObject &bs)
{
    const QJsonArray players = SnlState::players(bs);
    if (players.isEmpty())
        return;
    // 1. Which move, if any, this state animates.
    std::optional<SnlState::Move> animated;
    const auto move = SnlState::last_move(bs);
    if (move && !move->NoMove) {
        const QString key = _move_key(*move);
        // The first state merely records its move. Someone who joins after a move from 5 to 9 sees
        // the token at 9 without a replay, and a repeated state has an unchanged key and is not
        // animated again.
        if (_move_anim_primed && key != _last_move_anim_hash)
            animated = move;
        _last_move_anim_hash = key;
    }
    // Set even when the first state holds no move, so that the first real move is animated.
    _move_anim_primed = true;
    // 2.
    _move_fx_deferred = false;
    // 3. One token per entry.
    bool changed = false;
    while (_token_nodes.size() < players.size()) {
        auto *t = _tokens ? SnlPieces::make<SnlToken>(_tokens, SnlPieceTypes::module, SnlPieceTypes::token) : nullptr;
        // Without this exit a failed creation would leave the list short and the loop would not
        // end.
        if (!t)
            break;
        t->set_player_index(int(_token_nodes.size()));
        _token_nodes.append(t);
        changed = true;
    }
    // Tokens go from the end of the list, so those that remain keep the index of their player
    // entry.
    while (_token_nodes.size() > players.size()) {
        if (SnlToken *t = _token_nodes.takeLast()) {
            t->setParentItem(nullptr);
            t->deleteLater();
        }
        changed = true;
    }
    if (changed)
        emit tokens_changed();
    // 4. Groups by cell.
    QHash<int, QList<int>> groups;
    for (int i = 0; i < players.size(); ++i) {
        const QJsonObject e = SnlState::player_at(bs, i);
        if (!SnlState::is_inert(e))
            groups[std::max(SnlState::position(e), 1)].append(i);
    }
    // 5. Per entry.
    for (int i = 0; i < _token_nodes.size(); ++i) {
        QPointer<SnlToken> token = _token_nodes.at(i);
        if (!token)
            continue;
        const QJsonObject e = SnlState::player_at(bs, i);
        if (SnlState::is_inert(e)) {
            token->setVisible(false);
            continue;
        }
        token->setVisible(true);
        // A token's colour is its entry's colour (ColorIndex, else its place), never its place alone.
        token->set_color_index(SnlState::color_index(e, i));
        const int pos = SnlState::position(e);
        const int cell = std::max(pos, 1);
        const QList<int> &group = groups[cell];
        const int place = int(group.indexOf(i));
        token->set_group_size(int(group.size()));
        QPointF spot = _cell_center(cell);
        // Two tokens stand left and right of the centre. From three on, the corners are used:
        // places 0 and 1 above the centre, 2 and 3 below it, with even places on the left.
        if (group.size() == 2) {
            spot.rx() += place == 0 ? -STAGGER.x() : STAGGER.x();
        } else if (group.size() >= 3) {
            spot.rx() += (place % 2 == 0) ? -CROWD_STAGGER.x() : CROWD_STAGGER.x();
            spot.ry() += place < 2 ? -CROWD_STAGGER.y() : CROWD_STAGGER.y();
        }
        // A token that has not entered the board is placed at once and is not counted as pending.
        if (pos <= 0) {
            token->place_at(spot);
            continue;
        }
        const bool mover = animated && SnlState::player_id(e) == animated->PlayerId;
        // Walking cell by cell needs a start on the board and a distance of at most STEP_MAX, in
        // either direction. Other changes go straight to the spot.
        const bool walks = mover && animated->FromPosition >= 1
                           && std::abs(animated->LandedPosition - animated->FromPosition) <= STEP_MAX;
        // Counted before the coroutine starts. Each of the four branches below must end in one
        // _release_move while the controller lives, or a waiting result is held until its timeout.
        ++_pending_move_count;
        if (walks && animated->HitSnake) {
            // Tells handle_last_move_fx to leave the burst to the coroutine, which plays it when
            // the token arrives and not when the state does.
            _move_fx_deferred = true;
            _bite_snake_async(token, *animated, spot, players);
        } else if (walks && animated->HitLadder) {
            _move_fx_deferred = true;
            _launch_token_async(token, *animated, spot);
        } else if (walks) {
            _walk_token_async(token, animated->FromPosition, cell, spot);
        } else {
            _move_token_async(token, spot);
        }
    }
    // 6.
    refresh_snake_wake(players, animated && animated->HitSnake ? animated->LandedPosition : -1);
}

void SnlGameController::refresh_snake_wake(const QJsonArray &players, int force_awake_head_cell)
{
    for (const auto &snake : std::as_const(_snake_nodes)) {
        if (!snake)
            continue;
        const int head = snake->head_cell();
        bool awake = head == force_awake_head_cell;
        for (const QJsonValue &v : players) {
            const int pos = SnlState::position(v.toObject());
            // A snake wakes for a token on its head or up to six cells below it: a head on 30
            // reacts to positions 24 to 30.
            if (pos > 0 && head - pos >= 0 && head - pos <= 6)
                awake = true;
        }
        snake->set_awake(awake);
    }
}

void SnlGameController::_release_move()
{
    // The count stops at zero because wait_for_pending_move_async may have reset it while
    // animations were still running, and their late releases must not make it negative.
    _pending_move_count = std::max(0, _pending_move_count - 1);
}

QCoro::Task<> SnlGameController::_token_move(QPointer<SnlToken> token, QPointF center, double duration,
                                             PieceBase::Transition trans, PieceBase::Easing ease, QString sfx, bool hop)
{
    if (!token)
        co_return;
    // The move function is an optional hook. Without it the token jumps to its target, so the
    // caller still ends in the right state, and the warning is logged once.
    if (SnlTokenMoves::move_to_center) {
        co_await SnlTokenMoves::move_to_center(token, center, duration, trans, ease, sfx, hop);
        co_return;
    }
    if (!_moves_warned) {
        _moves_warned = true;
        Log::warn(QStringLiteral("[SNL] the token offers no moves — tokens are placed"));
    }
    token->place_at(center);
}

QCoro::Task<> SnlGameController::_token_walk(QPointer<SnlToken> token, QVariantList points, double per_hop,
                                             PieceBase::Transition trans, PieceBase::Easing ease)
{
    if (!token || points.isEmpty())
        co_return;
    if (SnlTokenMoves::walk_along) {
        co_await SnlTokenMoves::walk_along(token, points, per_hop, trans, ease);
        co_return;
    }
    // Without the walking hook the points in between are skipped and the token is set on the last
    // one.
    token->place_at(points.last().toPointF());
}

QCoro::Task<> SnlGameController::_walk_token_async(QPointer<SnlToken> token, int from_cell, int to_cell, QPointF spot)
{
    QPointer<SnlGameController> self(this);
    co_await _await_dice_rest();
    if (!self)
        co_return;
    if (token)
        co_await _walk_to_async(token, from_cell, to_cell, spot, true);
    // Released even if the token vanished during the wait, since update_tokens has already counted
    // the move.
    if (self)
        self->_release_move();
}

QCoro::Task<> SnlGameController::_walk_to_async(QPointer<SnlToken> token, int from_cell, int to_cell,
                                                QPointF final_spot, bool play_sound)
{
    QPointer<SnlGameController> self(this);
    if (play_sound)
        _play(QStringLiteral("piece_move"));
    // Handled apart because the loop below starts one cell beyond from_cell and would never meet
    // an equal to_cell.
    if (from_cell == to_cell) {
        co_await _token_move(token, final_spot, WALK_STEP_DUR, PieceBase::Sine, PieceBase::InOut, {}, true);
        co_return;
    }
    const int dir = to_cell > from_cell ? 1 : -1;
    for (int c = from_cell + dir;; c += dir) {
        if (!self || !token)
            co_return;
        const bool last = c == to_cell;
        // Hops use the cell centres, except for the last, which uses the caller's spot. From 12 to
        // 15 the token touches the centres of 13 and 14 and ends on the staggered spot in 15.
        co_await self->_token_move(token, last ? final_spot : _cell_center(c), WALK_STEP_DUR, PieceBase::Sine,
                                   PieceBase::InOut, {}, true);
        if (last)
            break;
        co_await Clock::sleep(WALK_SETTLE);
    }
}

QCoro::Task<> SnlGameController::_bite_snake_async(QPointer<SnlToken> token, SnlState::Move move, QPointF spot,
                                                   QJsonArray players)
{
    QPointer<SnlGameController> self(this);
    co_await _await_dice_rest();
    if (!self)
        co_return;
    if (!token) {
        self->_release_move();
        co_return;
    }
    QPointer<SnlKitSnake> snake = _snake_with_head(move.LandedPosition);
    if (snake)
        snake->set_awake(true);
    // The walk ends at the centre of the head's cell; spot belongs to the final cell and is used
    // for the slide afterwards.
    co_await _walk_to_async(token, move.FromPosition, move.LandedPosition, _cell_center(move.LandedPosition), true);
    if (!self)
        co_return;
    play_move_landing_fx(move.LandedPosition, move.FinalPosition, true);
    if (snake) {
        snake->strike();
        co_await Clock::sleep(0.16);
        if (!self)
            co_return;
        co_await _slide_down_snake_async(token, snake, spot);
    } else {
        co_await _token_move(token, spot, 0.5, PieceBase::Sine, PieceBase::InOut, {}, false);
    }
    if (!self)
        co_return;
    // Ends the forced waking: the snake now stays awake only if a player of this state is within
    // its range.
    refresh_snake_wake(players);
    _release_move();
}

QCoro::Task<> SnlGameController::_slide_down_snake_async(QPointer<SnlToken> token, QPointer<SnlKitSnake> snake,
                                                         QPointF spot)
{
    QVariantList points;
    for (int k = 1; k <= SLITHER_SEGMENTS; ++k)
        if (snake)
            points << snake->ride_point(double(k) / SLITHER_SEGMENTS);
    // The staggered spot follows the last point on the body, so the token ends beside others in
    // its cell. If the snake is gone, this is the single point and the token goes there directly.
    points << spot;
    const int n = int(points.size());
    // Spread over n points, each hop takes 1.6 times SLITHER_PER_HOP. The walk and the
    // ride_fraction tween thus share the same total length.
    const double duration = SLITHER_PER_HOP * n * 1.6;
    // The rider's fraction along the snake's body, for the slide's whole length.
    QPointer<Tween> ride = snake ? Tween::create(snake)->track_from(snake, "ride_fraction", 0.0, 1.0, duration) : nullptr;
    co_await _token_walk(token, points, duration / n, PieceBase::Linear, PieceBase::In);
    // Both motions must be over before the ride is reset below, or the running tween would
    // overwrite the reset value.
    if (ride)
        co_await *ride;
    if (snake)
        snake->ride(-1.0);
}

QCoro::Task<> SnlGameController::_launch_token_async(QPointer<SnlToken> token, SnlState::Move move, QPointF spot)
{
    QPointer<SnlGameController> self(this);
    co_await _await_dice_rest();
    if (!self)
        co_return;
    if (!token) {
        _release_move();
        co_return;
    }
    const int foot = move.LandedPosition;
    co_await _walk_to_async(token, move.FromPosition, foot, _cell_center(foot), true);
    if (!self)
        co_return;
    // The token may have been removed during the walk; the move still has to be released.
    if (!token) {
        _release_move();
        co_return;
    }
    // Crouch at the foot, pivoting on the token's foot point.
    const QPointF base = token->base_local_px();
    token->setTransformOriginPoint(base);
    Tween *squash = Tween::create(token)->track(token, "scale", 0.82, 0.12, QEasingCurve::OutSine);
    co_await *squash;
    co_await Clock::sleep(LADDER_HOLD);
    if (!self)
        co_return;
    // Plays the burst that update_tokens deferred, now that the token stands at the foot.
    play_move_landing_fx(foot, move.FinalPosition, false);
    if (SnlKitLadder *ladder = _ladder_from(foot))
        ladder->glow();
    if (_background)
        _background->roll(true);
    if (_cells) {
        if (auto *burst = SnlPieces::make<BoardEventFx>(_cells, SnlPieceTypes::module, SnlPieceTypes::board_event_fx)) {
            burst->set_variant(1);
            // Effects under the cell layer are positioned in pixels, while _cell_center gives
            // board units.
            const QPointF at = _to_px(_cell_center(foot));
            burst->setPosition(at);
            burst->setScale(1.4);
            burst->play();
            QPointer<QQuickItem> b(burst);
            Clock::call_later(1.2, burst, [b] {
                if (b)
                    b->deleteLater();
            });
        }
    }
    QPointer<TrailFx> trail;
    // The trail rides on the bead's foot, behind it; its sparks go into the tokens' layer,
    // so they stay where the bead left them.
    if (token && token->parentItem())
        if ((trail = SnlPieces::make<TrailFx>(token, SnlPieceTypes::powers_module, SnlPieceTypes::trail_fx))) {
            trail->set_variant(TrailFx::SpeedBoost);
            trail->set_particle_space(token->parentItem());
            trail->setZ(-1);
            trail->setPosition(base);
            trail->StartTrail();
        }
    if (ScreenFx *fx = ScreenFx::find(this))
        fx->shake(7.0, 0.22);
    co_await _token_move(token, spot, LADDER_SHOOT, PieceBase::Cubic, PieceBase::In, {}, false);
    if (!self)
        co_return;
    if (trail) {
        trail->StopTrail();
        // The stopped trail is kept for another 0.6 s before deletion and does not vanish at the
        // moment of landing.
        Clock::call_later(0.6, trail, [trail] {
            if (trail)
                trail->deleteLater();
        });
    }
    if (ScreenFx *fx = ScreenFx::find(this))
        fx->shake(5.0, 0.15);
    if (token) {
        // Land: a short squash and back; the token is square, so one scale carries it.
        Tween *land = Tween::create(token)->track(token, "scale", 1.06, 0.08, QEasingCurve::InOutSine)->then()
                          ->track(token, "scale", 1.0, 0.12, QEasingCurve::InOutSine);
        co_await *land;
    }
    if (self)
        _release_move();
}

QCoro::Task<> SnlGameController::_move_token_async(QPointer<SnlToken> token, QPointF spot)
{
    QPointer<SnlGameController> self(this);
    if (token) {
        const QPointF now = token->board_center();
        // Tokens that already stand within one board unit of their spot stay silent; without this
        // check each new state would play the move sound for resting tokens.
        const bool far = std::hypot(now.x() - spot.x(), now.y() - spot.y()) > 1.0;
        co_await _token_move(token, spot, -1, PieceBase::Sine, PieceBase::InOut,
                             far ? QStringLiteral("piece_move") : QString(), false);
    }
    if (self)
        self->_release_move();
}

// ---- bursts

void SnlGameController::handle_last_move_fx(const std::optional<SnlState::Move> &move)
{
    if (!move || (!move->HitSnake && !move->HitLadder) || !_cells)
        return;
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(move->FromPosition).arg(move->LandedPosition)
                            .arg(move->FinalPosition).arg(move->kind());
    if (key == _last_move_fx_hash)
        return;
    // Stored before the deferral check. A repeat of the same state resets _move_fx_deferred, and
    // without the stored key it would play the burst a second time.
    _last_move_fx_hash = key;
    if (_move_fx_deferred)
        return;
    play_move_landing_fx(move->LandedPosition, move->FinalPosition, move->HitSnake);
}

void SnlGameController::play_move_landing_fx(int landed_cell, int span_end_cell, bool hit_snake)
{
    if (!_cells)
        return;
    const QPointF center = _to_px(_cell_center(landed_cell));
    // Longer spans give larger bursts: from 4 to 24 the scale is 0.8 + 20 / 40 = 1.3, and from 40
    // cells on it stays at 1.8.
    const double scale = std::clamp(0.8 + std::abs(span_end_cell - landed_cell) / 40.0, 0.8, 1.8);
    if (hit_snake) {
        spawn_hit_fx(center, scale);
        _play(QStringLiteral("snake_bite"));
    } else {
        spawn_glow_fx(center, scale);
        _play(QStringLiteral("ladder_climb"));
    }
}

void SnlGameController::spawn_hit_fx(QPointF center, double scale)
{
    if (!_cells)
        return;
    auto *fx = SnlPieces::make<FxHitBurst>(_cells, SnlPieceTypes::fx_module, SnlPieceTypes::hit_fx);
    if (!fx)
        return;
    fx->set_variant(HIT_VARIANT_CAPTURE);
    // The position is the item's top left corner. Qt Quick scales about the centre by default, so
    // the burst stays centred when the scale is set next.
    fx->setPosition(center - QPointF(fx->width() / 2, fx->height() / 2));
    fx->setScale(scale * _px_per_unit());
    fx->play();
    QPointer<QQuickItem> f(fx);
    Clock::call_later(1.2, fx, [f] {
        if (f)
            f->deleteLater();
    });
}

void SnlGameController::spawn_glow_fx(QPointF center, double scale)
{
    if (!_cells)
        return;
    auto *fx = SnlPieces::make<FxGlow>(_cells, SnlPieceTypes::fx_module, SnlPieceTypes::glow_fx);
    if (!fx)
        return;
    fx->SetTint(QColor::fromRgbF(1.0f, 0.9f, 0.4f), 0.35, 0.85);
    // The glow is sized directly in pixels, one cell's width times the scale, so it needs no item
    // scale and the offset uses the final size.
    const double side = GRID / 10.0 * scale * _px_per_unit();
    fx->setSize({side, side});
    fx->setPosition(center - QPointF(side / 2, side / 2));
    QPointer<QQuickItem> f(fx);
    Clock::call_later(0.9, fx, [f] {
        if (f)
            f->deleteLater();
    });
}

QCoro::Task<> SnlGameController::wait_for_pending_move_async()
{
    QPointer<SnlGameController> self(this);
    const double start = Clock::monotonic_sec();
    const double frame_start = FrameTicker::Instance()->frame_time();
    while (self && self->_pending_move_count > 0) {
        // Takes the larger of two clocks, so the limit is reached even if frame time lags behind
        // real time or the other way round.
        const double waited = std::max(Clock::monotonic_sec() - start, FrameTicker::Instance()->frame_time() - frame_start);
        if (waited >= PENDING_MOVE_WAIT_MAX_SEC) {
            Log::warn(QStringLiteral("[SNL] pending move animations did not settle in {Seconds}s (count={Count}) — showing result anyway"),
                      {{"Seconds", QString::number(PENDING_MOVE_WAIT_MAX_SEC, 'f', 0)}, {"Count", self->_pending_move_count}});
            // Gives up on the outstanding moves, so the next wait does not run into the same
            // limit; animations still under way finish on their own.
            self->_pending_move_count = 0;
            co_return;
        }
        FrameTicker::Instance()->wake();
        co_await next_frame();
    }
}
