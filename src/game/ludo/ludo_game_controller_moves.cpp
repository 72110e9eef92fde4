// The ludo game view's dice staging, token moves and the local player's selection.
#include "game/ludo/ludo_game_controller.h"

#include "core/log.h"
#include "core/services/ludo_game_service.h"
#include "core/services/match_toast.h"
#include "game/ludo/ludo_focus_controller.h"
#include "game/ludo/ludo_match_controller.h"
#include "match/powers/power_fx.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/tween.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QCoro/QCoroTask>

#include <algorithm>

using namespace LudoGameState;


namespace {

// Key of a token in _prev_tokens: colour 2, index 1 gives "2:1".
QString token_key(int color, int index)
{
    return QStringLiteral("%1:%2").arg(color).arg(index);
}

} // namespace

// --- dice staging and stacking --------------------------------------------------------

namespace {

// Builds a step and looks its text name up in a table made on first use. DiceCall's comparison
// ignores the name, so only step and arguments identify a call.
LudoGameController::DiceCall dice_step(LudoGameController::DiceCall::Step step, const QVariantList &args = {})
{
    using Call = LudoGameController::DiceCall;
    static const QHash<int, QString> names{{Call::LandRoll, QStringLiteral("ludo_land_roll")},
                                           {Call::ReleaseDice, QStringLiteral("ludo_release_dice")},
                                           {Call::ExpectRoll, QStringLiteral("ludo_expect_roll")},
                                           {Call::SetDiceCount, QStringLiteral("ludo_set_dice_count")},
                                           {Call::MarkDieSpent, QStringLiteral("ludo_mark_die_spent")}};
    return {step, names.value(step), args};
}

} // namespace

// Works from its arguments alone and only returns the steps; _drive_physical_dice carries them
// out. The cases are tried in order: a fresh roll, a roll still awaited, then dice being used up.
QList<LudoGameController::DiceCall> LudoGameController::_physical_dice_calls(const QJsonValue &previous_bs,
                                                                             const QJsonObject &bs, int my_color,
                                                                             bool local_reveal)
{
    const int roller = current_turn_color(bs);
    const int count = double_dice_active(bs) ? 2 : 1;
    const QList<int> roll = _fresh_roll(previous_bs, QJsonValue(bs));
    // A fresh roll wins over every other case, so the dice land even if the same state would also
    // match a later one.
    if (!roll.isEmpty()) {
        QVariantList values;
        for (int v : roll)
            values << v;
        // The order roller, values, local_reveal is what _drive_physical_dice reads back by
        // position.
        return {dice_step(DiceCall::LandRoll, {roller, values, local_reveal})};
    }
    if (needs_roll(bs, true)) {
        // The dice are let go before the next roll is prepared. An opponent's roll is expected
        // with its dice count; for the local player, or when there is no previous state, only the
        // count is set.
        QList<DiceCall> calls{dice_step(DiceCall::ReleaseDice)};
        if (roller != my_color && previous_bs.isObject())
            calls.append(dice_step(DiceCall::ExpectRoll, {roller, count}));
        else
            calls.append(dice_step(DiceCall::SetDiceCount, {count}));
        return calls;
    }
    // What remains is a roll already on the table, where the sole change of interest is a die
    // being used. Without a previous state, or with no die consumed, there is nothing to stage.
    if (!previous_bs.isObject() || !turn_dice_consumed(bs))
        return {};
    const QList<int> before = pending_dice_values(previous_bs.toObject());
    const QList<int> now = pending_dice_values(bs);
    if (now.isEmpty())
        return {dice_step(DiceCall::ReleaseDice)};
    // The die whose value is gone is the spent one. From 3 and 5 with 5 left, 5 differs from the
    // first value, so die 0 is marked; with 3 left, die 1 is. For a pair such as 4 and 4 it is
    // always die 1.
    if (before.size() == 2 && now.size() == 1)
        return {dice_step(DiceCall::MarkDieSpent, {now.first() == before.first() ? 1 : 0})};
    return {};
}

// Pending values come first, then the last face, then an empty "show_values" when there is
// neither.
LudoGameController::FlatDice LudoGameController::_flat_dice_display(const QJsonObject &bs)
{
    FlatDice out;
    out.frame_color = current_turn_color(bs);
    const QList<int> pending = pending_dice_values(bs);
    const int face = current_dice_value(bs);
    if (!pending.isEmpty()) {
        out.call = QStringLiteral("show_values");
        for (int v : pending)
            out.values << v;
    } else if (face > 0) {
        out.call = QStringLiteral("show_face");
        // Values enter the dice clamped to 1..6.
        out.values << qBound(1, face, 6);
    } else {
        out.call = QStringLiteral("show_values");
    }
    return out;
}

// Rounding lets targets that differ by a fraction share a stack: (10.4, 20.2) and (9.8, 19.9) both
// become (10, 20). If the first and third of three targets match, the results are slot 0 of 2,
// slot 0 of 1 and slot 1 of 2.
QList<LudoGameController::StackSlot> LudoGameController::_stack_slots(const QList<QPair<TokenRef, QPointF>> &targets)
{
    QList<QPoint> keys;
    QList<QList<int>> groups;
    for (int i = 0; i < targets.size(); ++i) {
        const QPoint k = targets.at(i).second.toPoint();
        const int g = int(keys.indexOf(k));
        if (g < 0) {
            keys.append(k);
            groups.append(QList<int>{i});
        } else {
            groups[g].append(i);
        }
    }
    // Results are written back at the input positions, not group by group; _restack_tokens pairs
    // them with its nodes by index.
    QList<StackSlot> out(targets.size());
    for (const QList<int> &g : std::as_const(groups)) {
        for (int j = 0; j < g.size(); ++j)
            out[g.at(j)] = {targets.at(g.at(j)).first, j, int(g.size())};
    }
    return out;
}

QList<int> LudoGameController::_foot_order(const QList<QPointF> &feet)
{
    QList<int> order;
    for (int i = 0; i < feet.size(); ++i)
        order.append(i);
    // The sort is stable, so equal feet keep their input order and do not swap between calls. Feet
    // (5,30), (9,10), (2,10) give the order 2, 1, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (feet.at(a).y() != feet.at(b).y())
            return feet.at(a).y() < feet.at(b).y();
        return feet.at(a).x() < feet.at(b).x();
    });
    return order;
}

namespace {

// Token moves run on their own; the pipeline goes on without waiting for them.
QCoro::Task<> capture_then_home(QPointer<LudoToken> token, QPointF home)
{
    co_await token->play_capture_spin_fade_async();
    // The token can be destroyed while the animation runs, so the pointer is tested again after
    // the wait.
    if (!token)
        co_return;
    // Moved first and restored second, so the token reappears at home and not on the cell where it
    // was captured.
    token->snap_to(home);
    token->reset_visuals();
}

// A SpeedBoost trail on the token, its particles left behind on the token's layer.
TrailFx *attach_speed_boost_trail(LudoToken *token)
{
    TrailFx *trail = nullptr;
    if (QQmlEngine *engine = qmlEngine(token)) {
        QQmlComponent c(engine, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Match/Powers/TrailFx.qml")));
        // Creation is split in two so that parent, variant and particle space are set before the
        // scene's component completes.
        trail = qobject_cast<TrailFx *>(c.beginCreate(qmlContext(token)));
        if (trail) {
            // The QObject parent ties the trail's lifetime to the token, while the parent item
            // makes it move along with it.
            trail->setParent(token);
            trail->setParentItem(token);
            trail->set_variant(TrailFx::SpeedBoost);
            trail->set_particle_space(token->parentItem());
            c.completeCreate();
        } else {
            Log::warn(QStringLiteral("LudoGameController: no trail scene: {problem}"), {{QStringLiteral("problem"), c.errorString()}});
        }
    }
    // Without an engine or a usable scene a plain TrailFx takes its place, so callers always get a
    // trail.
    if (!trail) {
        trail = new TrailFx(token);
        trail->set_variant(TrailFx::SpeedBoost);
        trail->set_particle_space(token->parentItem());
    }
    trail->setObjectName(QStringLiteral("SpeedBoostTrail"));
    trail->setPosition(QPointF(LudoToken::SIZE / 2, LudoToken::SIZE / 2));
    return trail;
}

QCoro::Task<> move_with_speed_boost_trail(QPointer<LudoToken> token, QPointF target)
{
    if (!token)
        co_return;
    QPointer<TrailFx> trail = attach_speed_boost_trail(token);
    trail->StartTrail();
    co_await token->move_to_async_ludo(target);
    // The trail is a child of the token, so this one test also covers a token destroyed during the
    // move.
    if (!trail)
        co_return;
    trail->StopTrail();
    // The last particles fade before the trail goes.
    Tween::create(trail)->pause(0.5)->on_finished([trail] {
        if (trail)
            trail->deleteLater();
    });
}

// Lets a task run detached, with the application as its context. It can therefore outlive the game
// controller, which is why the coroutines above take guarded pointers and values and never touch
// the controller.
void start(QCoro::Task<> &&task)
{
    QCoro::connect(std::move(task), qApp, [] {});
}

} // namespace

// Gives the token's top-left position, not the cell's centre: half the token size is taken off so
// that the two centres meet. On false the target is left untouched and must not be used.
bool LudoGameController::_resolve_token_target(int color, const QJsonObject &token, QPointF *target) const
{
    if (!_board)
        return false;
    const int t = track_index(token);
    LudoCell *cell = nullptr;
    // In the start area each token has a slot of its own, and the centre is picked by colour; any
    // other index is looked up on the track.
    if (t == START_AREA_INDEX)
        cell = _board->get_start_slot(color, token_index(token));
    else if (t == CENTER_INDEX)
        cell = _board->get_center_for_color(color);
    else
        cell = _board->get_cell_by_track_index(t);
    if (!cell)
        return false;
    *target = _board->get_cell_center_local(cell) - QPointF(LudoToken::SIZE / 2, LudoToken::SIZE / 2);
    return true;
}

// Compares each token's record with the one last drawn and chooses between snapping, the capture
// animation and a move. It relies on _apply having stored the new state already, because
// _restack_tokens reads _state and not bs.
void LudoGameController::_draw_board(const QJsonObject &state, const QJsonObject &bs)
{
    Q_UNUSED(state)
    const int me = _my_color();
    for (int color : ALL_COLORS) {
        const QList<QJsonObject> toks = tokens(player(bs, color));
        for (int i = 0; i < toks.size(); ++i) {
            const QJsonObject rec = toks.at(i);
            LudoToken *token = _token_node(color, i);
            QPointF target;
            if (rec.isEmpty() || !token || !_resolve_token_target(color, rec, &target))
                continue;
            const QString key = token_key(color, i);
            const bool had = _prev_tokens.contains(key);
            // Has to be read before the insert below replaces it.
            const QJsonObject prev = _prev_tokens.value(key);
            _prev_tokens.insert(key, rec);
            token->setVisible(true);
            // Marks from the previous state are wiped here; _refresh_selectable_tokens sets the
            // new ones later in the pipeline.
            token->set_highlighted(false);
            token->set_selectable(false);
            // A capture shows as a token that stood on index 0 or higher and is now in the start
            // area.
            const bool captured = had && track_index(prev) >= 0 && track_index(rec) == START_AREA_INDEX;
            // The first drawing, or a token not drawn before, has no earlier place to animate
            // from.
            if (!_initial_render_done || !had) {
                token->snap_to(target);
                token->reset_visuals();
            } else if (captured) {
                // Tested before the plain move, since a captured token's position differs from its
                // target too and would otherwise walk home.
                start(capture_then_home(token, target));
            } else if (token->position() != target && !token->heading_to(target)) {
                if (color == me && i == _pending_speed_boost_token_index) {
                    // Reset before the move starts, so one boost gives one trail.
                    _pending_speed_boost_token_index = -1;
                    start(move_with_speed_boost_trail(token, target));
                } else {
                    start(token->move_to_async_ludo(target));
                }
            }
            token->set_finished(track_index(rec) == CENTER_INDEX);
        }
    }
    _initial_render_done = true;
    // Needs the whole board, so it runs after the loop: a token that did not move can still gain
    // or lose a neighbour in its stack.
    _restack_tokens();
    if (_board) {
        QVariantList cells;
        for (const QJsonValue &c : bs.value(QLatin1String("PowerCells")).toArray()) {
            if (c.isObject())
                cells << c.toObject().toVariantMap();
        }
        _board->render_power_cells(cells);
    }
}

// Works from the targets in the state and not from current positions, so tokens still moving
// already get their final slot and drawing order. Targets and nodes are filled together and stay
// parallel.
void LudoGameController::_restack_tokens()
{
    if (!_board || !_has_state)
        return;
    const QJsonObject bs = _board_state(_state);
    QList<QPair<TokenRef, QPointF>> targets;
    QList<LudoToken *> nodes;
    for (int color : ALL_COLORS) {
        const QList<QJsonObject> toks = tokens(player(bs, color));
        for (int i = 0; i < toks.size(); ++i) {
            LudoToken *token = _token_node(color, i);
            QPointF target;
            if (toks.at(i).isEmpty() || !token || !_resolve_token_target(color, toks.at(i), &target))
                continue;
            targets.append({{color, i}, target});
            nodes.append(token);
        }
    }
    const QList<StackSlot> stack = _stack_slots(targets);
    QList<QPointF> feet;
    for (int k = 0; k < nodes.size(); ++k) {
        // The slot is set first because stack_offset() is read for the foot just below.
        nodes[k]->set_stack(stack.at(k).slot, stack.at(k).count);
        const QPointF group = targets.at(k).second.toPoint();
        // Feet are compared in scene coordinates, so "lower on the screen" holds even when the
        // board itself is rotated. The rounded target gives all tokens of a stack the same base
        // point, leaving only their offsets to order them.
        feet.append(_board->mapToScene(group + QPointF(LudoToken::SIZE / 2, LudoToken::SIZE / 2))
                    + nodes[k]->stack_offset());
    }
    // The foot order sets the drawing order: lower on the screen is drawn on top.
    const QList<int> order = _foot_order(feet);
    for (int z = 0; z < order.size(); ++z)
        nodes[order.at(z)]->setZ(z);
}

// Places everything again without animation after a resize. _prev_tokens is not touched, so the
// next state is still compared with the last one drawn.
void LudoGameController::_snap_tokens()
{
    if (!_board || !_has_state)
        return;
    const QJsonObject bs = _board_state(_state);
    for (int color : ALL_COLORS) {
        const QList<QJsonObject> toks = tokens(player(bs, color));
        for (int i = 0; i < toks.size(); ++i) {
            LudoToken *token = _token_node(color, i);
            QPointF target;
            if (!toks.at(i).isEmpty() && token && _resolve_token_target(color, toks.at(i), &target))
                token->snap_to(target);
        }
    }
    QVariantList cells;
    for (const QJsonValue &c : bs.value(QLatin1String("PowerCells")).toArray()) {
        if (c.isObject())
            cells << c.toObject().toVariantMap();
    }
    _board->render_power_cells(cells);
    _restack_tokens();
}

bool LudoGameController::_uses_physical_dice() const
{
    return _match && _match->physical_dice() != nullptr;
}

void LudoGameController::_update_dice_display(const QJsonObject &bs, bool local_reveal)
{
    const bool physical = _uses_physical_dice();
    if (_dice_visual) {
        // Just one kind of dice is shown: the flat ones hide as soon as the match has physical
        // dice, and are then not updated either.
        _dice_visual->setVisible(!physical);
        if (!physical) {
            const FlatDice d = _flat_dice_display(bs);
            if (d.call == QLatin1String("show_face"))
                _dice_visual->show_face(d.values.value(0).toInt(), local_reveal);
            else
                _dice_visual->show_values(d.values, local_reveal);
            _dice_visual->set_frame_color(d.frame_color);
        }
    }
    if (physical)
        _drive_physical_dice(bs, local_reveal);
}

void LudoGameController::_drive_physical_dice(const QJsonObject &bs, bool local_reveal)
{
    if (!_match)
        return;
    // With no earlier state this is a JSON null, which _physical_dice_calls recognises by
    // isObject(). An empty object would pass for a real previous state.
    const QJsonValue prev = _has_prev_bs ? QJsonValue(_prev_bs) : QJsonValue();
    for (const DiceCall &c : _physical_dice_calls(prev, bs, _my_color(), local_reveal)) {
        switch (c.step) {
        case DiceCall::LandRoll: {
            QList<int> values;
            for (const QVariant &v : c.args.at(1).toList())
                values << v.toInt();
            _match->ludo_land_roll(c.args.at(0).toInt(), values, c.args.at(2).toBool());
            break;
        }
        case DiceCall::ReleaseDice:
            _match->ludo_release_dice();
            break;
        case DiceCall::ExpectRoll:
            _match->ludo_expect_roll(c.args.at(0).toInt(), c.args.at(1).toInt());
            break;
        case DiceCall::SetDiceCount:
            _match->ludo_set_dice_count(c.args.at(0).toInt());
            break;
        case DiceCall::MarkDieSpent:
            _match->ludo_mark_die_spent(c.args.at(0).toInt());
            break;
        }
    }
}

QPointF LudoGameController::_double_dice_landing() const
{
    if (!_board)
        return {};
    return _board->mapToScene(QPointF(_board->width() / 2, _board->height() / 2));
}

// --- selection and moves --------------------------------------------------------------

void LudoGameController::_refresh_selectable_tokens()
{
    const int me = _my_color();
    // Choices are offered only on the local turn, after the roll, and with no power being aimed.
    if (!_board || !_has_state || !_focus || me == None || !_is_my_turn() || needs_roll(_board_state(_state), true)
        || _pending_power != None)
        return;
    QList<LudoToken *> bright;
    bool any_winning = false;
    for (int i = 0; i < TOKENS_PER_PLAYER; ++i) {
        const QList<QJsonObject> moves = _moves_for_token(i);
        LudoToken *token = _token_node(me, i);
        if (moves.isEmpty() || !token)
            continue;
        bool enters = false;
        bool winning = false;
        for (const QJsonObject &m : moves) {
            // One token can have several moves, so both flags are gathered over all of them.
            // Bringing a token home is not enough for a winning mark; one_more_wins must hold as
            // well. _winning_moves and _throws_away_a_win use the same test and must stay in step
            // with it.
            if (move_type(m) == StartToken)
                enters = true;
            else if (move_type(m) == EnterHome && one_more_wins(_state_for(me), _state))
                winning = true;
        }
        token->set_selectable(true, enters, winning);
        any_winning = any_winning || winning;
        bright.append(token);
    }
    // With nothing to move, focus is not entered, so the board is not dimmed around an empty
    // choice.
    if (bright.isEmpty())
        return;
    QList<LudoCell *> cells;
    // The home centre is kept bright only when a move there wins.
    if (any_winning) {
        if (LudoCell *c = _board->get_center_for_color(me))
            cells.append(c);
    }
    _focus->enter_focus(bright, {me}, cells);
}

QList<QJsonObject> LudoGameController::_winning_moves() const
{
    QList<QJsonObject> out;
    const int me = _my_color();
    if (me == None || !_has_state)
        return out;
    for (int i = 0; i < TOKENS_PER_PLAYER; ++i) {
        for (const QJsonObject &m : _moves_for_token(i)) {
            if (move_type(m) == EnterHome && one_more_wins(_state_for(me), _state))
                out.append(m);
        }
    }
    return out;
}

void LudoGameController::_on_token_tapped(int color, int index)
{
    if (!_has_state || !_has_board())
        return;
    const int me = _my_color();
    // An armed power takes the tap before any check of turn or roll, so the tap is a target and
    // not a selection.
    if (_pending_power != None) {
        _on_target_picked(color, index, me);
        return;
    }
    const QJsonObject bs = _board_state(_state);
    if (me == None || current_turn_color(bs) != me || needs_roll(bs, true))
        return;
    if (color != me) {
        const QList<QJsonObject> toks = tokens(player(bs, color));
        if (index < 0 || index >= toks.size() || toks.at(index).isEmpty())
            return;
        const int t = track_index(toks.at(index));
        // An opponent standing in its own centre is not on the local colour's centre.
        if (t == CENTER_INDEX)
            return;
        // Tapping an opponent's token counts as tapping the cell under it, which lets the selected
        // token move there. Without a selection nothing happens.
        _try_send_move_to_track(t);
        return;
    }
    // A token the state does not hold (no record, a null entry) is not drawn: not chosen either.
    const QList<QJsonObject> own = tokens(player(bs, me));
    if (index < 0 || index >= own.size() || own.at(index).isEmpty())
        return;
    const QList<QJsonObject> moves = _moves_for_token(index);
    // A token without moves gives a notice and leaves an earlier selection as it was.
    if (moves.isEmpty()) {
        _toast(QStringLiteral("حرکتی نیست"), MatchToast::INFO);
        return;
    }
    // Must precede the assignments below: it removes the highlight from the old token and then
    // resets both selection fields.
    _clear_selection();
    _selected_token = {color, index};
    _selected_moves = moves;
    if (LudoToken *t = _token_node(color, index))
        t->set_highlighted(true);
    // The selection is already stored at this point, so a subclass that has a board of another
    // kind can still select; only the flat board's highlights are skipped.
    if (!_board)
        return;
    QVariantList tracks;
    QList<LudoCell *> cells;
    for (const QJsonObject &m : moves) {
        const int to = to_track_index(m);
        tracks << to;
        LudoCell *c = to == CENTER_INDEX ? _board->get_center_for_color(me) : _board->get_cell_by_track_index(to);
        // Two moves ending on the same cell add it only once.
        if (c && !cells.contains(c))
            cells.append(c);
    }
    _board->highlight_tracks(tracks, me);
    if (_focus) {
        // All movable tokens stay bright, not just the chosen one, so the player can still switch
        // to another.
        QList<LudoToken *> movable;
        for (int i = 0; i < TOKENS_PER_PLAYER; ++i) {
            LudoToken *t = _token_node(me, i);
            if (t && !_moves_for_token(i).isEmpty())
                movable.append(t);
        }
        _focus->enter_focus(movable, {me}, cells);
    }
}

void LudoGameController::_on_cell_tapped(int track, int center_color)
{
    if (!_has_state || !_has_board())
        return;
    // While a power is being aimed, a tap on a cell cancels it and does not move a token.
    if (_pending_power != None) {
        _clear_power_activation();
        return;
    }
    if (track == CENTER_INDEX) {
        // Only the local colour's own centre stands for home.
        if (center_color != _my_color())
            return;
    }
    _try_send_move_to_track(track);
}

void LudoGameController::_try_send_move_to_track(int dest)
{
    if (_selected_token.index < 0 || _selected_moves.isEmpty())
        return;
    for (const QJsonObject &m : std::as_const(_selected_moves)) {
        // The first move with this destination is taken if several share it.
        if (to_track_index(m) == dest) {
            _request_move(m);
            // Leaving at once is required: sending the move clears _selected_moves, the list this
            // loop is walking.
            return;
        }
    }
}

// True when a winning move exists and this is not one, unless the question was already asked for
// this roll.
bool LudoGameController::_throws_away_a_win(const QJsonObject &move) const
{
    if (_win_confirm_shown_this_roll)
        return false;
    const int me = _my_color();
    const bool winning = move_type(move) == EnterHome && one_more_wins(_state_for(me), _state);
    return !winning && !_winning_moves().isEmpty();
}

void LudoGameController::_request_move(const QJsonObject &move)
{
    if (_throws_away_a_win(move)) {
        // Set before asking, so the question comes once per roll: after a refusal, the next
        // non-winning move is sent directly. _apply clears the flag when a state waits for a new
        // roll.
        _win_confirm_shown_this_roll = true;
        _ask_before_losing_win(move);
        return;
    }
    _send_token_move(move);
}

void LudoGameController::_ask_before_losing_win(const QJsonObject &move)
{
    DialogManager *dm = DialogManager::Instance();
    if (!dm)
        return;
    const quint64 gen = _generation;
    QPointer<LudoGameController> self(this);
    // The move is captured by value, because the selection it came from may be cleared while the
    // question is open.
    const QVariant on_confirm = Callable::of(
        [self, gen, move] {
            // Only while the state it was asked in is still the one held.
            if (self && self->_generation == gen) {
                // Cleared first, so the question no longer counts as open while the move is sent.
                self->_win_dialog = nullptr;
                self->_send_token_move(move);
            }
        },
        this);
    // Buttons and callbacks are listed in the same order. The refusing button has an empty
    // callback, so it sends nothing and the selection stays.
    _win_dialog = dm->show_dialog(WIN_ASK_TITLE, WIN_ASK_TEXT,
                                  {DialogManager::_button(WIN_ASK_NO, QStringLiteral("gray")),
                                   DialogManager::_button(WIN_ASK_YES, QStringLiteral("blue"))},
                                  {QVariant(), on_confirm});
}

void LudoGameController::_send_token_move(const QJsonObject &move)
{
    // Sending comes before clearing because move can be a reference into _selected_moves. No token
    // is moved here; that happens when the next state reaches _draw_board.
    if (_service)
        _service->send_token_move(move);
    // With the selection gone, a second tap on the destination cannot send the move again.
    _clear_selection();
}

void LudoGameController::_clear_selection()
{
    if (LudoToken *t = _token_node(_selected_token.color, _selected_token.index))
        t->set_highlighted(false);
    // Back to index -1, which _try_send_move_to_track and _finish_restore read as "nothing
    // selected". The focus is not changed here.
    _selected_token = TokenRef();
    _selected_moves.clear();
    if (_board)
        _board->clear_highlights();
}
