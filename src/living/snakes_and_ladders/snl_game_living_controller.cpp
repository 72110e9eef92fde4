/*
 * Numbers every server state, hands a copy to the living board, and holds back dice and prompts
 * until the board reports that number as shown. _draw_board raises _seq and passes the copy on;
 * on_shown stores the number that comes back in _seen and lets the dice queue move. Notices,
 * reminders and the draft wait on the shell instead. Taps travel the other way: the board's
 * signals become commits and power targets. Many overrides only delay or filter a call and then
 * run the base class's version, and without a board or shell they go ahead at once.
 */
#include "living/snakes_and_ladders/snl_game_living_controller.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "core/log.h"
#include "game/snakes_and_ladders/snl_power_draft.h"
#include "living/living_shell.h"
#include "living/snakes_and_ladders/snl_living.h"
#include "living/snakes_and_ladders/snl_match_living_controller.h"
#include "match/overlays/player_panel.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_parts.h"

namespace {
// The result is as long as the input: QVariant::toInt gives 0 for a value that is no number, so
// nothing is dropped.
QList<int> ints_of(const QVariantList &values)
{
    QList<int> out;
    for (const QVariant &v : values)
        out << v.toInt();
    return out;
}
} // namespace

// ---- card focus

const QList<TargetEntry> &SnlGameLivingController::CardFocus::NONE_ON_BOARD()
{
    // Static because callers get a reference, which has to outlive the call.
    static const QList<TargetEntry> none{TargetEntry{QString(), 0, false}};
    return none;
}

SnlGameLivingController::CardFocus::CardFocus(SnlSeatLookup *seats, SnlLiving *board)
    : SnlFocusController(nullptr, seats, nullptr), _board(board)
{
}

void SnlGameLivingController::CardFocus::enter_pieces(const std::optional<QList<TargetEntry>> &pieces,
                                                      const QList<int> &colors)
{
    // exit_focus relights the cards only when this flag is set, so entering must set it first.
    _active = true;
    dim_cards(colors);
    // No list at all falls back to NONE_ON_BOARD, while an empty list is passed on as it is.
    if (_board)
        _board->offer_targets(pieces ? *pieces : NONE_ON_BOARD(), LivingBoard::FOE);
}

void SnlGameLivingController::CardFocus::enter_focus(const QList<SnlToken *> &, const QList<int> &bright_panel_colors)
{
    enter_pieces(std::nullopt, bright_panel_colors);
}

void SnlGameLivingController::CardFocus::exit_focus()
{
    // Leaving without having entered does nothing. Only the cards are restored here; the board's
    // targets are taken away by _clear_piece_targets.
    if (!_active)
        return;
    _active = false;
    light_cards();
}

// ---- the controller

SnlGameLivingController::SnlGameLivingController(QQuickItem *parent) : SnlGameController(parent) {}

SnlGameLivingController::~SnlGameLivingController()
{
    Clock::cancel(_unanswered_timer);
}

SnlMatchLivingController *SnlGameLivingController::living_match() const
{
    return qobject_cast<SnlMatchLivingController *>(match());
}

void SnlGameLivingController::_ready()
{
    // The board and shell are fetched before the base class's _ready, so that an override reached
    // from there already has them. The parent item stands in when no match is set yet.
    if (SnlMatchLivingController *root = qobject_cast<SnlMatchLivingController *>(match() ? match() : parentItem())) {
        _board = root->board();
        _shell = root->shell();
    }
    if (!_board)
        Log::warn(QStringLiteral("[SNL] the living game controller found no living board on its match"));
    SnlGameController::_ready();
    if (!_board)
        return;
    connect(_board, &LivingBoard::wants, this, &SnlGameLivingController::on_wants);
    connect(_board, &LivingBoard::target_tapped, this, &SnlGameLivingController::on_target_tapped);
    connect(_board, &LivingBoard::shown, this, &SnlGameLivingController::on_shown);
}

bool SnlGameLivingController::board_settled() const
{
    // With no board there is nothing to wait for, so it counts as settled and callers go straight
    // on.
    return !_board || _board->is_settled();
}

QList<std::pair<bool, int>> SnlGameLivingController::queued_dice() const
{
    QList<std::pair<bool, int>> out;
    for (const DiceItem &item : _dice_queue)
        out.append({item.is_throw, item.seq});
    return out;
}

// ---- states

bool SnlGameLivingController::_new_turn(const QJsonObject &was, const QJsonObject &state)
{
    // A new turn is another turn index, or the same index with NeedsRoll going from false to true,
    // as when a player rolls again. NeedsRoll going from true to false is the same turn going on.
    // Without an earlier state there is nothing to compare, so the answer is false.
    if (was.isEmpty())
        return false;
    const QJsonObject b0 = SnlState::board_state(was);
    const QJsonObject b = SnlState::board_state(state);
    const auto turn = [](const QJsonObject &bs) { return bs.value(QLatin1String("CurrentTurnIndex")).toInt(-1); };
    const auto rolls = [](const QJsonObject &bs) { return bs.value(QLatin1String("NeedsRoll")).toBool(true); };
    return turn(b0) != turn(b) || (rolls(b) && !rolls(b0));
}

void SnlGameLivingController::apply_state(const QJsonObject &state)
{
    // Copied before the base class takes in the new state, so the check below still has the old
    // one to compare with.
    const QJsonObject was = _has_last_state ? _last_state : QJsonObject();
    SnlGameController::apply_state(state);
    // An aim belongs to the turn it was started in, so a running one is dropped when the turn
    // moves on.
    if (_pending_power != PowerType::None && _new_turn(was, state))
        clear_power_targeting();
}

void SnlGameLivingController::_draw_board(const QJsonObject &state)
{
    // The number rises with each call, even for an equal state, and goes into a copy so that the
    // caller's state keeps its own keys.
    ++_seq;
    QJsonObject copy = state;
    copy.insert(SEQ, _seq);
    // The first state is always shown without animation. jump_next counts for one state only,
    // while jumped stays readable until the next draw and is used by _drive_physical_dice.
    jumped = jump_next || _seq == 1;
    jump_next = false;
    // Queued dice actions belong to states that the jump skips over.
    if (jumped)
        _dice_queue.clear();
    if (_board)
        _board->follow(copy, jumped);
}

void SnlGameLivingController::on_shown(const QJsonObject &state)
{
    _seen = state.value(SEQ).toInt(0);
    const bool asks_roll = SnlState::needs_roll(SnlState::board_state(state));
    // The table is cleared only if the newest state still asks for a roll too. The board can lag
    // behind, and dice thrown for a later state must stay.
    if (asks_roll && _has_last_state && SnlState::needs_roll(SnlState::board_state(_last_state)))
        if (SnlMatchLivingController *root = living_match())
            root->clear_table();
    _run_deferred_dice();
}

// ---- the dice queue, in step with the board

void SnlGameLivingController::_dice_now_or_after_rest(std::function<void()> action, bool is_throw)
{
    // A waiting action that is not a throw is replaced by whatever comes next, while throws stay
    // queued. With a throw and a rattle of state 5 waiting, a rattle for state 6 leaves the throw
    // of 5 and the rattle of 6.
    if (!_dice_queue.isEmpty() && !_dice_queue.last().is_throw)
        _dice_queue.removeLast();
    _dice_queue.append({std::move(action), is_throw, _seq});
    _run_deferred_dice();
}

void SnlGameLivingController::_run_deferred_dice()
{
    while (_in_tree() && !_dice_queue.isEmpty()) {
        const DiceItem &first = _dice_queue.first();
        const int s = first.seq;
        // A throw the board has already gone past is never made.
        if (first.is_throw && _seen >= s) {
            _dice_queue.removeFirst();
            continue;
        }
        // A throw leads into its state, so it starts once the state before it is shown; other
        // actions wait for their own state. For state 7 a throw runs when _seen is 6, a rattle
        // when _seen is 7.
        if (_dice_busy() || _seen < (first.is_throw ? s - 1 : s))
            return;
        // Taken off the queue before it runs, because the action may queue more or enter this loop
        // again. The reference above is no longer valid from here on.
        DiceItem item = _dice_queue.takeFirst();
        item.action();
    }
}

bool SnlGameLivingController::dice_busy() const
{
    // A board that is still animating counts as busy dice, which makes
    // _restore_dice_prompt_if_pending wait for it as well.
    return SnlGameController::dice_busy() || !board_settled();
}

void SnlGameLivingController::_drive_physical_dice(const QJsonObject &bs, bool is_local_turn, bool had_prev,
                                                   bool prev_needs_roll, bool needs_roll, const QList<int> &pending)
{
    if (jumped && !pending.isEmpty() && !needs_roll) {
        // A restored or first state: its dice lie on the board already, no throw is shown.
        _opp_rattle_pid.clear();
        _dice_rest_left = 0.0;
        if (SnlMatchLivingController *root = living_match())
            root->lay_dice(pending);
        return;
    }
    SnlGameController::_drive_physical_dice(bs, is_local_turn, had_prev, prev_needs_roll, needs_roll, pending);
}

void SnlGameLivingController::_on_dice_rested(const QVariantList &values)
{
    SnlGameController::_on_dice_rested(values);
    if (_board)
        _board->dice_landed(ints_of(values));
}

// ---- prompts that wait for the board

void SnlGameLivingController::_show_roll_prompt(const QJsonObject &state)
{
    // No roll prompt while a power is being aimed or an intent is out. After a power is sent,
    // prompt_when_unlocked brings the prompt back.
    if (_pending_power != PowerType::None || (_board && _board->is_locked()))
        return;
    SnlGameController::_show_roll_prompt(state);
}

QCoro::Task<> SnlGameLivingController::_prompt_after_dice_rest()
{
    // A prompt already on screen is taken down for the wait, unless a roll has been sent and is
    // still unanswered.
    if (!_roll_in_flight)
        if (MatchControllerBase *m = match())
            m->dismiss_dice_prompt();
    return SnlGameController::_prompt_after_dice_rest();
}

void SnlGameLivingController::_restore_dice_prompt_if_pending()
{
    if (!_tearing_down && dice_busy()) {
        // The returned task may be dropped: a QCoro coroutine starts at once and runs on without
        // it.
        _prompt_after_dice_rest();
        return;
    }
    SnlGameController::_restore_dice_prompt_if_pending();
}

QCoro::Task<> SnlGameLivingController::when_board_shown(std::function<void()> then)
{
    QPointer<SnlGameLivingController> self(this);
    // The wait's outcome is not looked at, so the action also runs when the time is up, and at
    // once without a shell. Callers may capture a bare this because self is checked before the
    // call.
    if (_shell)
        co_await _shell->all_shown(BOARD_WAIT_SEC);
    if (self && self->_in_tree())
        then();
}

void SnlGameLivingController::_remind_commit()
{
    // Only when no newer state came meanwhile.
    const int seq = _seq;
    when_board_shown([this, seq] {
        if (_seq == seq)
            SnlGameController::_remind_commit();
    });
}

void SnlGameLivingController::handle_near_miss_sting(const std::optional<SnlState::Move> &move)
{
    // The delayed call goes to the base version directly; calling this override again could defer
    // it once more if the board is still busy when the wait ends.
    if (move && !board_settled()) {
        when_board_shown([this, move] { SnlGameController::handle_near_miss_sting(move); });
        return;
    }
    SnlGameController::handle_near_miss_sting(move);
}

void SnlGameLivingController::handle_power_event(const std::optional<SnlState::PowerEvent> &evt)
{
    // Only the blocked snake waits for the board; other outcomes are handled at once.
    if (evt && evt->Outcome == int(SnlPowerEventOutcome::BlockedSnake) && !board_settled()) {
        when_board_shown([this, evt] { SnlGameController::handle_power_event(evt); });
        return;
    }
    SnlGameController::handle_power_event(evt);
}

void SnlGameLivingController::update_draft_modal(const QJsonObject &state, const QString &local_id)
{
    // A draft already on screen takes updates immediately; only its first opening waits for the
    // board.
    if (_draft_modal_shown || board_settled() || !_shell) {
        SnlGameController::update_draft_modal(state, local_id);
        return;
    }
    QPointer<SnlGameLivingController> self(this);
    _shell->when_shown([self] {
        if (!self || !self->_in_tree() || !self->_has_last_state)
            return;
        if (MatchControllerBase *m = self->match(); m && m->match_concluded())
            return;
        // Uses the state that is newest when the wait ends, not the one this call came with, which
        // may be outdated by then.
        self->SnlGameController::update_draft_modal(self->_last_state, self->_my_title_player_id());
    });
}

QCoro::Task<> SnlGameLivingController::wait_for_pending_move_async()
{
    if (_shell)
        co_await _shell->all_shown(PENDING_MOVE_WAIT_MAX_SEC);
}

void SnlGameLivingController::_on_roll_unanswered()
{
    SnlGameController::_on_roll_unanswered();
    // One timer at most is kept: a second unanswered roll restarts the beat. A roll sent meanwhile
    // makes the timer's action return early.
    Clock::cancel(_unanswered_timer);
    QPointer<SnlGameLivingController> self(this);
    _unanswered_timer = Clock::call_later(UNANSWERED_BEAT_SEC, this, [self] {
        if (!self || !self->_in_tree() || self->_roll_in_flight)
            return;
        self->_restore_dice_prompt_if_pending();
        if (SnlMatchLivingController *root = self->living_match())
            root->auto_pilot_step();
    });
}

// ---- intents

void SnlGameLivingController::on_wants(const QString &what, const QJsonObject &)
{
    if (what == LivingBoard::WANT_COMMIT)
        commit_now();
}

void SnlGameLivingController::commit_now()
{
    _send_commit();
    if (_shell)
        _shell->sent();
}

void SnlGameLivingController::roll_now()
{
    if (_roll_in_flight || !_has_last_state || _is_draft_pending(SnlState::board_state(_last_state)))
        return;
    if (SnlMatchLivingController *root = living_match()) {
        root->dismiss_dice_prompt();
        root->rattle_my_dice();
    }
    _send_roll_once();
}

void SnlGameLivingController::_send_power(QJsonObject activation)
{
    SnlGameController::_send_power(activation);
    if (_shell)
        _shell->sent();
    prompt_when_unlocked();
}

QCoro::Task<> SnlGameLivingController::prompt_when_unlocked()
{
    QPointer<SnlGameLivingController> self(this);
    // Checks once a frame until the lock is gone. self is tested again after each wait, since the
    // controller may be destroyed in between, and the ticker is woken because the loop depends on
    // another frame coming.
    while (self && self->_in_tree() && self->_board && self->_board->is_locked()) {
        FrameTicker::Instance()->wake();
        co_await next_frame();
    }
    if (self && self->_in_tree())
        self->_restore_dice_prompt_if_pending();
}

void SnlGameLivingController::_on_local_slot_clicked(int slot_index)
{
    // While an intent is out, a slot only cancels a running aim.
    if (_board && _board->is_locked() && _pending_power == PowerType::None)
        return;
    SnlGameController::_on_local_slot_clicked(slot_index);
}

void SnlGameLivingController::close_picks()
{
    if (_draft_modal_shown && _draft_modal)
        _draft_modal->HideModal();
    _draft_modal_shown = false;
    clear_power_targeting();
}

// ---- powers on the board

void SnlGameLivingController::_show_piece_targets(const QList<int> &indices)
{
    QList<TargetEntry> targets;
    for (int i : indices)
        if (i >= 0 && i < SEAT.size())
            targets.append(TargetEntry{SEAT.at(i), 0, false});
    // The cast relies on _focus being the CardFocus made in get_focus. Without a focus the targets
    // are still offered, but no cards are dimmed.
    if (auto *focus = static_cast<CardFocus *>(get_focus()))
        focus->enter_pieces(targets, {});
    else if (_board)
        _board->offer_targets(targets, LivingBoard::FOE);
}

void SnlGameLivingController::on_target_tapped(const QString &seat, int)
{
    // Turns the seat name back into the player index, so yellow gives 1. The empty name in
    // NONE_ON_BOARD is not in SEAT, gives -1 and sends nothing.
    const int index = int(SEAT.indexOf(seat));
    if (index >= 0)
        _send_piece_target(index);
}

void SnlGameLivingController::_clear_piece_targets()
{
    if (_tearing_down || !_board)
        return;
    _board->clear_targets();
}

SnlFocusController *SnlGameLivingController::get_focus()
{
    // Made on first use and kept. While the seats or the board are absent it stays null and the
    // next call tries again, so callers must check the result.
    if (!_focus && _seats && _board)
        _focus = new CardFocus(_seats, _board);
    return _focus;
}

void SnlGameLivingController::refresh_power_pickup_icons()
{
    if (_shell)
        _shell->refresh_pickup_icon();
}

void SnlGameLivingController::apply_frozen_overlay(PlayerPanel *panel, bool frozen)
{
    if (!panel)
        return;
    if (QQuickItem *frost = UiParts::find_path(panel, QStringLiteral("ArtBack/Frost")))
        frost->setVisible(frozen);
}
