/*
 * Drives a snakes-and-ladders match from server states: apply_state() takes each state whole,
 * draws board, tokens and power cells, then works out whose turn it is and sets dice, prompt,
 * commit tap, toasts and draft to match. Input runs the other way, from die, prompt, token or
 * draft to a send on the game service, and the view then waits for the next state. Several steps
 * fire on a change between two states, so the previous roll, turn and commit facts are kept as
 * members. Panels, seats and hint bar are bound before the first state, and the match and flat die
 * are given before _ready(), which connects their signals.
 */
#include "game/snakes_and_ladders/snl_game_controller.h"


#include "core/clock.h"
#include "core/log.h"
#include "core/services/match_toast.h"
#include "core/services/snl_game_service.h"
#include "game/snakes_and_ladders/snl_focus_controller.h"
#include "game/snakes_and_ladders/snl_power_draft.h"
#include "match/controller/match_controller_base.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/callable.h"
#include "shared/ui/persian_digits.h"
#include "shared/ui/ui_tree.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QJSValue>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>

namespace {

// Lists the values for the log, so 3 and 5 read "[3, 5]" and an empty list reads "[]".
QString dice_text(const QList<int> &values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return QStringLiteral("[%1]").arg(parts.join(QStringLiteral(", ")));
}

// The seat accent of a colour index (blue, yellow, red, green; the first otherwise).
QColor seat_accent(int color_index)
{
    switch (color_index) {
    case 1: return QColor::fromRgbF(1.0f, 0.82f, 0.24f);
    case 2: return QColor::fromRgbF(0.96f, 0.35f, 0.38f);
    case 3: return QColor::fromRgbF(0.38f, 0.85f, 0.45f);
    default: return QColor::fromRgbF(0.33f, 0.78f, 1.0f);
    }
}

QString yes_no(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// Takes a press inside the armed token's rectangle at the board's level: it sits above
// the tokens but below every overlay and dialog, so a press that one of those takes
// never reaches it.
class CommitCatcher : public QQuickItem
{
public:
    CommitCatcher(QQuickItem *parent, std::function<void()> on_press) : QQuickItem(parent), _on_press(std::move(on_press))
    {
        setObjectName(QStringLiteral("CommitCatcher"));
        setAcceptedMouseButtons(Qt::LeftButton);
        setAcceptTouchEvents(true);
        // z orders siblings only: this lifts the catcher over the controller's children with a
        // lower z and has no say over items outside the controller.
        setZ(1000);
    }
    // A guarded pointer: with no token, or once the token is destroyed, contains() is false and
    // presses pass through.
    QPointer<QQuickItem> token;
    // The catcher spans its whole parent, because the token may stand anywhere on it; contains()
    // then narrows the area that takes presses to the token.
    void fit()
    {
        if (parentItem()) {
            setPosition({0, 0});
            setSize(parentItem()->size());
        }
    }
    // Qt Quick asks this when it looks for the item under a point. The token's rectangle is mapped
    // afresh on each call, so the area follows a token that moves or scales while armed.
    bool contains(const QPointF &p) const override
    {
        if (!token || !token->isVisible())
            return false;
        const QRectF r = token->mapRectToItem(this, QRectF(0, 0, token->width(), token->height()));
        return r.contains(p);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // An ignored press goes on to the items below, so a tap beside the token still reaches
        // whatever lies there.
        if (e->button() != Qt::LeftButton || !contains(e->position())) {
            e->ignore();
            return;
        }
        e->accept();
        _on_press();
    }
    void touchEvent(QTouchEvent *e) override
    {
        // Only the start of a touch counts, judged by its first point. Accepting it keeps Qt from
        // also turning the touch into a mouse press, so one tap runs the callback once.
        if (e->type() == QEvent::TouchBegin && !e->points().isEmpty() && contains(e->points().first().position())) {
            e->accept();
            _on_press();
            return;
        }
        e->ignore();
    }

private:
    std::function<void()> _on_press;
};

} // namespace

SnlGameController::SnlGameController(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

SnlGameController::~SnlGameController()
{
    // Set first, so that _in_tree() already answers false for whatever runs during the rest of the
    // destruction.
    _tearing_down = true;
    Clock::cancel(_roll_timer);
    // The focus controller is made with new in get_focus() and belongs to this object; deleting
    // null is harmless when it was never made.
    delete _focus;
}

MatchControllerBase *SnlGameController::match() const
{
    // A match handed in wins over the one found among the ancestors; null when there is neither,
    // which the callers check.
    return _match_given ? _match_given.data() : _found_match.data();
}

void SnlGameController::set_match(MatchControllerBase *match)
{
    if (_match_given == match)
        return;
    _match_given = match;
    emit parts_changed();
}

void SnlGameController::set_flat_die(SnlDice *die)
{
    if (_flat_die == die)
        return;
    _flat_die = die;
    emit parts_changed();
}

void SnlGameController::set_focus_tint(const QColor &c)
{
    if (_focus_tint == c)
        return;
    _focus_tint = c;
    emit focus_tint_changed();
}

void SnlGameController::_ready()
{
    _board_layers = part_item(QStringLiteral("BoardLayers"));
    _cells = qobject_cast<SnlCellLayer *>(part(QStringLiteral("Cells")));
    _pieces = part_item(QStringLiteral("Pieces"));
    _numbers = qobject_cast<SnlNumberChips *>(part(QStringLiteral("Numbers")));
    // The token layer is demanded only of scenes that draw flat tokens; a subclass that answers
    // false to _draws_tokens() may go without it.
    _tokens = _draws_tokens() ? required_item(QStringLiteral("Tokens")) : nullptr;
    if (!_match_given) {
        // The match scene that holds this controller: the nearest match controller.
        for (QQuickItem *p = parentItem(); p && !_found_match; p = p->parentItem())
            _found_match = qobject_cast<MatchControllerBase *>(p);
    }
    // The click is connected to the die known at this moment, and the connection is kept so that
    // itemChange() can drop it.
    if (_flat_die)
        _die_conn = connect(_flat_die, &SnlDice::clicked, this, &SnlGameController::_on_flat_die_clicked);
    if (DiceThrowBase *dice = _physical_dice())
        _dice_conn = connect(dice, &DiceThrowBase::settled, this, &SnlGameController::_on_dice_rested);
    // The catcher is a child of this controller and dies with it. Its callback tests _commit_token
    // again, since the token may have been disarmed or destroyed between arming and the press.
    auto *catcher = new CommitCatcher(this, [this] {
        if (_commit_token)
            _send_commit();
    });
    catcher->fit();
    // Off until _arm_commit() turns it on, so that it takes no presses outside the commit phase.
    catcher->setEnabled(false);
    connect(this, &QQuickItem::widthChanged, catcher, [catcher] { catcher->fit(); });
    connect(this, &QQuickItem::heightChanged, catcher, [catcher] { catcher->fit(); });
    _commit_catcher = catcher;
}

void SnlGameController::itemChange(ItemChange change, const ItemChangeData &value)
{
    UiControl::itemChange(change, value);
    // Leaving the window ends this controller's part in the match: the flag makes the block run
    // once, and with the connections dropped no late click or settling dice reaches it. Before
    // _ready() there is nothing to undo.
    if (change == ItemSceneChange && !value.window && is_ready() && !_tearing_down) {
        _tearing_down = true;
        disconnect(_die_conn);
        disconnect(_dice_conn);
        disconnect(_local_panel_conn);
        disconnect(_dock_conn);
        disconnect(_hint_conn);
        clear_power_targeting();
    }
}

bool SnlGameController::_in_tree() const
{
    // True only while the item has a window and teardown has not begun.
    return !_tearing_down && window() != nullptr;
}

// ---- bindings

void SnlGameController::bind_local_panel(PlayerPanel *panel)
{
    // The old connection goes first, or a second binding would let two panels send slot clicks.
    // Passing null just unbinds.
    disconnect(_local_panel_conn);
    _local_panel = panel;
    if (panel)
        _local_panel_conn = connect(panel, &PlayerPanel::power_slot_clicked, this,
                                    &SnlGameController::_on_local_slot_clicked);
}

void SnlGameController::bind_local_power_dock(LocalPowerDock *dock)
{
    // Dock clicks end in the same handler as the panel's, so a power behaves alike whichever of
    // the two was tapped.
    disconnect(_dock_conn);
    _local_power_dock = dock;
    if (dock)
        _dock_conn = connect(dock, &PowerSlotRow::slot_clicked, this, &SnlGameController::_on_local_slot_clicked);
}

void SnlGameController::bind_seat_manager(SnlSeatLookup *seats)
{
    _seats = seats;
}

void SnlGameController::bind_hint_bar(LudoPowerHintBar *bar)
{
    disconnect(_hint_conn);
    _hint_bar = bar;
    if (bar)
        _hint_conn = connect(bar, &LudoPowerHintBar::cancel_pressed, this, &SnlGameController::_on_hint_cancel);
}

void SnlGameController::bind_opponent_panels(const QList<PlayerPanel *> &panels)
{
    // Adds to the known panels and does not replace them: null entries and panels already held are
    // skipped, so binding the same list twice changes nothing.
    for (PlayerPanel *panel : panels) {
        if (!panel)
            continue;
        bool known = false;
        for (const auto &p : std::as_const(_subscribed_opponent_panels))
            known = known || p == panel;
        if (!known)
            _subscribed_opponent_panels.append(panel);
    }
}

// ---- collaborators

QString SnlGameController::_my_title_player_id() const
{
    GameManager *gm = GameManager::Instance();
    return gm ? gm->MyAccountId : QString();
}

SnlGameService *SnlGameController::_service() const
{
    // Null when there is no game manager or it has no such service; each sender tests for that and
    // then sends nothing.
    GameManager *gm = GameManager::Instance();
    return gm ? gm->Snl : nullptr;
}

DiceThrowBase *SnlGameController::_physical_dice() const
{
    MatchControllerBase *m = match();
    return m ? m->physical_dice() : nullptr;
}

void SnlGameController::_toast(const QString &text) const
{
    if (DialogManager::Instance())
        MatchToast::match_toast(text, MatchToast::INFO);
}

void SnlGameController::_play(const QString &sfx) const
{
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_event(sfx);
}

// ---- applying a state

void SnlGameController::apply_state(const QJsonObject &state)
{
    // 1. Previous facts, then the new state is the last one.
    const bool had_prev = _has_last_state;
    // Read before the new state overwrites the old one. Without a previous state it counts as
    // true, so a match entered on the local turn with dice already pending still gets its reveal.
    const bool prev_needs_roll = had_prev ? SnlState::needs_roll(SnlState::board_state(_last_state)) : true;
    // Stored this early because methods called further down, such as _local_token() and
    // refresh_dice_clickable(), read _last_state and must see the new state.
    _last_state = state;
    _has_last_state = true;
    for (const QString &problem : SnlState::problems(state))
        Log::warn(QStringLiteral("[SNL] unreadable state: {Problem}"), {{"Problem", problem}});
    const QJsonObject bs = SnlState::board_state(state);

    // 2. Board, tokens, power cells.
    _draw_board(state);
    // 3. Inventories.
    diff_snl_inventory_feedback(state);
    update_power_inventories(state);
    // 4. Power event.
    handle_power_event(SnlState::last_power_event(bs));
    // 5. The move's burst and near miss, only for a player the state holds.
    auto move = SnlState::last_move(bs);
    // An index below 0 means the mover is not among the state's players; both effect handlers then
    // receive an empty move.
    if (move && SnlState::index_of_player(bs, move->PlayerId) < 0)
        move.reset();
    handle_last_move_fx(move);
    handle_near_miss_sting(move);

    // 6. Turn facts.
    const QString local_id = _my_title_player_id();
    const auto current = SnlState::current_player(bs);
    const QString current_id = current ? SnlState::player_id(*current) : QString();
    // The test for an empty local id matters: without it, an unknown account would match a current
    // player whose id is empty too.
    const bool is_local_turn = !local_id.isEmpty() && current && current_id == local_id;
    const QList<int> pending = SnlState::pending_dice_values(bs);
    const bool needs_roll = SnlState::needs_roll(bs);
    const bool awaiting_commit = SnlState::awaiting_commit(bs);
    const bool draft_pending = _is_draft_pending(bs);
    // True on the one state where the local roll turns into dice. If needs_roll goes from true to
    // false with 4 pending, reveal is true; the next state, still with 4 pending, finds
    // prev_needs_roll false and does not reveal again.
    const bool reveal = is_local_turn && prev_needs_roll && !needs_roll && !pending.isEmpty();

    // 7. Flat die face.
    if (_flat_die) {
        if (!pending.isEmpty()) {
            // With thrown dice in the scene the flat face is set only from the first state, which
            // has no earlier state to have shown a throw. Only the first pending value is shown.
            if (!_physical_dice() || !had_prev)
                _flat_die->show_face(pending.first(), reveal);
        } else {
            _flat_die->show_idle();
        }
    }

    // 8. A draft in place of the roll releases the latch.
    if (draft_pending && _roll_in_flight && SnlState::pending_draft_player_id(bs) == local_id) {
        // The latch has to be opened here because needs_roll may still be true during a draft, and
        // step 13 would then keep it shut until the timeout.
        Log::info(QStringLiteral("[SNL] pity draft opened in place of the roll — roll latch released"));
        _roll_in_flight = false;
    }

    // 9. Prompt.
    if (MatchControllerBase *m = match()) {
        // A fresh result resolves the prompt, a roll still owed shows it, and all else dismisses
        // it, including a pending draft, which has to be settled before the roll.
        if (reveal) {
            m->resolve_dice_throw(pending);
        } else if (is_local_turn && needs_roll && !draft_pending) {
            // While dice are still busy the prompt is put off until they rest, so it does not
            // cover a throw in progress.
            if (!dice_busy())
                _show_roll_prompt(state);
            else
                _prompt_after_dice_rest();
        } else {
            m->dismiss_dice_prompt();
        }
    }

    // 10. Thrown dice.
    _drive_physical_dice(bs, is_local_turn, had_prev, prev_needs_roll, needs_roll, pending);

    // 11. Phase log.
    const QString sig = QStringLiteral("%1|%2|%3|%4").arg(is_local_turn).arg(needs_roll).arg(awaiting_commit).arg(_roll_in_flight);
    // States can repeat without a change of phase, so a line is logged only when one of the four
    // flags differs from last time. The pending values are not in the signature: new values alone
    // log nothing.
    if (sig != _last_phase_sig) {
        _last_phase_sig = sig;
        Log::info(QStringLiteral("[SNL] turn phase: local={Local} needs_roll={NeedsRoll} awaiting_commit={AwaitingCommit} in_flight={InFlight} pending={Pending}"),
                  {{"Local", yes_no(is_local_turn)}, {"NeedsRoll", yes_no(needs_roll)},
                   {"AwaitingCommit", yes_no(awaiting_commit)}, {"InFlight", yes_no(_roll_in_flight)},
                   {"Pending", dice_text(pending)}});
    }

    // 12. Commit tap.
    if (is_local_turn && awaiting_commit)
        _arm_commit(_local_token());
    else
        _disarm_commit();

    // 13. The server has answered the roll.
    if (awaiting_commit || !is_local_turn || !needs_roll)
        _roll_in_flight = false;

    // 14. Commit reminder.
    const bool commit_phase = is_local_turn && awaiting_commit;
    // Fires on entering the commit phase only; further states within the same phase do not remind
    // again.
    if (commit_phase && !_was_awaiting_commit)
        _remind_commit();
    _was_awaiting_commit = commit_phase;

    // 15.-17.
    refresh_dice_clickable();
    render_local_dock(state, is_local_turn);
    position_dice_for_active_player(bs);

    // 18. Turn-start toast.
    if (is_local_turn && !_was_local_turn && DialogManager::Instance()) {
        // One toast at most per turn start, and usable powers come before the pity count. A count
        // of 0 announces the guaranteed power for this turn, 3 puts a Persian 3 into the text, and
        // a player without a count gets no toast.
        if (_local_has_usable_power(local_id)) {
            _toast(READY_POWERS_TOAST);
        } else if (const auto pity = SnlState::pity_count(bs, local_id)) {
            if (*pity == 0)
                _toast(PITY_NOW_TOAST);
            else
                _toast(PITY_IN_TOAST.arg(PersianDigits::from_ascii(QString::number(*pity))));
        }
    }
    // Updated even when no toast could be shown, so a turn's start is noticed once and not made up
    // for later in the turn.
    _was_local_turn = is_local_turn;

    // 19. Draft.
    update_draft_modal(state, local_id);
}

void SnlGameController::_draw_board(const QJsonObject &state)
{
    const QJsonObject bs = SnlState::board_state(state);
    // Built once, from the first state whose board holds a snake or a ladder: a first
    // state without a board must not leave the match without one.
    if (!_board_built) {
        const QJsonObject board = SnlState::board(bs);
        if (SnlState::board_has_pieces(board)) {
            build_board(board);
            _board_built = true;
        }
    }
    // Tokens and power cells change during play, so unlike the snakes and ladders they are brought
    // up to date with each state.
    update_tokens(bs);
    update_power_cells(bs);
}

void SnlGameController::build_board(const QJsonObject &board)
{
    _board_def = board;
    if (_pieces) {
        // childItems() returns a list by value, so detaching children inside the loop does not
        // disturb the iteration.
        const auto children = _pieces->childItems();
        for (QQuickItem *child : children) {
            // Detaching removes the old piece from the picture at once, while deleteLater() leaves
            // the deletion to the event loop.
            child->setParentItem(nullptr);
            child->deleteLater();
        }
    }
    _snake_nodes.clear();
    _ladder_nodes.clear();
    if (_cells)
        _cells->clear();
    // Must be emptied together with the cells: update_power_cells() marks only cells not in this
    // set, so a cell left in it would stay unmarked on the new board.
    _active_power_cells.clear();
    if (!_pieces) {
        Log::warn(QStringLiteral("[SNL] no %Pieces: the board's snakes and ladders are not drawn"));
        return;
    }
    for (const SnlState::Span &l : SnlState::ladders(board)) {
        auto *ladder = SnlPieces::make<SnlKitLadder>(_pieces, SnlPieceTypes::module, SnlPieceTypes::ladder);
        // A piece that cannot be made ends the loop; the ladders made so far stay, and the snakes
        // are still tried.
        if (!ladder)
            break;
        ladder->setObjectName(QStringLiteral("Ladder_%1_%2").arg(l.From).arg(l.To));
        // Ladders and snakes draw in board units over the whole board.
        UiTree::fill_parent(ladder, _pieces);
        ladder->setup(l.From, l.To);
        _ladder_nodes.append(ladder);
    }
    const QList<SnlState::Span> snakes = SnlState::snakes(board);
    for (int i = 0; i < snakes.size(); ++i) {
        auto *snake = SnlPieces::make<SnlKitSnake>(_pieces, SnlPieceTypes::module, SnlPieceTypes::snake);
        if (!snake)
            break;
        snake->setObjectName(QStringLiteral("Snake_%1_%2").arg(snakes[i].From).arg(snakes[i].To));
        UiTree::fill_parent(snake, _pieces);
        // The last two arguments tell the snakes apart by their place in the list: 101, 138 and
        // 175 for the first three. The same board in the same order gives the same values on each
        // build.
        snake->setup(snakes[i].From, snakes[i].To, i, 101 + 37 * i);
        _snake_nodes.append(snake);
    }
    if (_numbers) {
        QVariantList covered;
        // Asks each of the 100 number rectangles whether a ladder or snake covers it and hands
        // over those that are. It has to come after both loops, as it reads the nodes they made.
        for (int n = 1; n <= 100; ++n) {
            const QRectF rect = _numbers->number_rect(n);
            bool hit = false;
            for (const auto &l : std::as_const(_ladder_nodes))
                hit = hit || (l && l->covers(rect));
            for (const auto &s : std::as_const(_snake_nodes))
                hit = hit || (s && s->covers(rect));
            if (hit)
                covered << n;
        }
        _numbers->set_cells(covered);
    }
}

void SnlGameController::update_power_cells(const QJsonObject &board_state)
{
    if (!_cells)
        return;
    const QList<int> cells = SnlState::power_cells(board_state);
    // Works on the difference between the marked set and the new one. With 5 and 20 marked and 20
    // and 41 in the state, 41 is switched on, 5 is switched off and 20 is left alone. The set also
    // folds duplicate cells into one.
    QSet<int> now(cells.begin(), cells.end());
    // A cell whose item is no SnlCellMarker is passed over, though it still counts as active
    // below.
    const auto mark = [this](int cell, bool on) {
        if (auto *marker = qobject_cast<SnlCellMarker *>(_cells->get_cell(cell)))
            marker->set_power_cell(on);
    };
    for (int cell : now)
        if (!_active_power_cells.contains(cell))
            mark(cell, true);
    for (int cell : std::as_const(_active_power_cells))
        if (!now.contains(cell))
            mark(cell, false);
    _active_power_cells = now;
}

void SnlGameController::refresh_power_pickup_icons()
{
    if (!_cells)
        return;
    // Sets the flag again on cells that already have it, since update_power_cells() skips those
    // and would leave their icons as they were.
    for (int cell : std::as_const(_active_power_cells))
        if (auto *marker = qobject_cast<SnlCellMarker *>(_cells->get_cell(cell)))
            marker->set_power_cell(true);
}

// ---- roll

void SnlGameController::_show_roll_prompt(const QJsonObject &state)
{
    MatchControllerBase *m = match();
    if (!m)
        return;
    // The match keeps these callbacks and may call them after this controller is gone; the guarded
    // pointer turns such a call into nothing.
    QPointer<SnlGameController> self(this);
    QList<PowerRowEntry> row;
    // The rows are built as for the local turn, because apply_state() shows this prompt only then.
    for (const QVariant &r : _local_power_row_data(state, true))
        row << PowerRowEntry::from_variant(r);
    m->show_dice_prompt(
        [self] {
            if (self)
                self->_send_roll_once();
        },
        row,
        [self](int slot) {
            if (self)
                self->_on_local_slot_clicked(slot);
        });
}

void SnlGameController::_on_flat_die_clicked()
{
    // Switched off before the send, so a quick second click finds the die dead.
    // refresh_dice_clickable() decides when it comes back.
    if (_flat_die)
        _flat_die->set_clickable(false);
    _send_roll_once();
}

void SnlGameController::_send_roll_once()
{
    // The flat die and the prompt both end here, and the latch lets only one roll out. It stays
    // shut while states still say the local player needs to roll, as such a state may predate the
    // roll; an answer, a draft or the timeout opens it.
    if (_roll_in_flight) {
        Log::info(QStringLiteral("[SNL] roll suppressed — one already in flight"));
        return;
    }
    SnlGameService *svc = _service();
    if (!svc)
        return;
    _roll_in_flight = true;
    // Ties the timeout to this send. If roll 1 is answered and roll 2 is under way, a late
    // callback of roll 1 compares 1 with 2 and leaves the newer latch alone.
    const int seq = ++_roll_send_seq;
    Log::info(QStringLiteral("[SNL] roll sent"));
    svc->send_roll();
    Clock::cancel(_roll_timer);
    QPointer<SnlGameController> self(this);
    _roll_timer = Clock::call_later(ROLL_IN_FLIGHT_TIMEOUT_SEC, this, [self, seq] {
        if (!self || self->_roll_send_seq != seq || !self->_roll_in_flight)
            return;
        Log::warn(QStringLiteral("[SNL] roll got no answer in {Seconds}s — re-arming the dice"),
                  {{"Seconds", QString::number(ROLL_IN_FLIGHT_TIMEOUT_SEC, 'f', 0)}});
        // Opened before the handler runs, because refresh_dice_clickable() keeps the die off as
        // long as a roll is in flight.
        self->_roll_in_flight = false;
        self->_on_roll_unanswered();
    });
}

void SnlGameController::_on_roll_unanswered()
{
    refresh_dice_clickable();
}

void SnlGameController::refresh_dice_clickable()
{
    SnlDice *die = _flat_die;
    // Without a state there is no turn to judge, so the die is left as it is.
    if (!die || !_has_last_state)
        return;
    const QJsonObject bs = SnlState::board_state(_last_state);
    const QString local_id = _my_title_player_id();
    const auto current = SnlState::current_player(bs);
    const bool local_turn = !local_id.isEmpty() && current && SnlState::player_id(*current) == local_id;
    // All of these must hold: the local turn, a roll owed, none under way, no draft open and no
    // active power targeting. A change in any one of them calls for another refresh.
    const bool clickable = local_turn && SnlState::needs_roll(bs) && !_roll_in_flight && !_is_draft_pending(bs)
                           && !(_focus && _focus->IsActive());
    // Stays an invalid variant when no seats are bound or the local colour is not known yet, so
    // the die gets no accent.
    QVariant accent;
    if (_seats && _seats->my_color_index() >= 0)
        accent = seat_accent(_seats->my_color_index());
    die->set_clickable(clickable, accent);
}

// Finds the die's place by a chain: current player, seat colour, panel, the panel's object name,
// corner key, then the spot of that name. A break anywhere in the chain hides the die, so it does
// not stay beside the wrong player.
void SnlGameController::position_dice_for_active_player(const QJsonObject &board_state)
{
    SnlDice *die = _flat_die;
    if (!die || !_seats)
        return;
    static const QStringList FRAMES{QStringLiteral("blue"), QStringLiteral("yellow"), QStringLiteral("red"),
                                    QStringLiteral("green")};
    QString key;
    PlayerPanel *panel = nullptr;
    if (const auto current = SnlState::current_player(board_state)) {
        if (const auto colour = _seats->try_get_color_for_player_id(SnlState::player_id(*current))) {
            panel = _seats->panel_for(*colour);
            // The clamp keeps the lookup inside the four names: a colour of 5 gives the last,
            // green, and a negative one gives blue.
            die->set_frame_color(FRAMES.at(std::clamp(*colour, 0, 3)));
            if (panel) {
                const QString name = panel->objectName();
                key = name == u"PanelTopLeft"       ? QStringLiteral("TL")
                      : name == u"PanelTopRight"    ? QStringLiteral("TR")
                      : name == u"PanelBottomLeft"  ? QStringLiteral("BL")
                      : name == u"PanelBottomRight" ? QStringLiteral("BR")
                                                    : QString();
            }
        }
    }
    QQuickItem *spots = _dice_spots;
    if (!spots || key.isEmpty()) {
        die->setVisible(false);
        return;
    }
    // The spots are geometry: the one named for the panel's corner, measured.
    QQuickItem *spot = UiParts::find_path(spots, key);
    // A visible power dock takes up room by the panel, so a "BL" panel then uses the spot "BLDock"
    // if there is one and stays with "BL" otherwise.
    if (LocalPowerDock *dock = panel ? panel->get_power_dock() : nullptr; dock && dock->isVisible())
        if (QQuickItem *docked = UiParts::find_path(spots, key + QStringLiteral("Dock")))
            spot = docked;
    if (!spot) {
        die->setVisible(false);
        return;
    }
    // The spot's anchors and offsets are its geometry within the spots' frame.
    const QRectF r = spot->mapRectToItem(die->parentItem(), QRectF(0, 0, spot->width(), spot->height()));
    // An item's position counts from its parent, which is why the rectangle was mapped into the
    // die's parent. It is a measurement of this moment: a layout change shows only after the next
    // call.
    die->setPosition(r.topLeft());
    die->setSize(r.size());
    die->setVisible(true);
}

// ---- commit

SnlToken *SnlGameController::_local_token() const
{
    const QString local_id = _my_title_player_id();
    if (local_id.isEmpty())
        return nullptr;
    // Tokens are matched to players by place: the player at index 2 of the state owns
    // _token_nodes[2]. The range check covers a state with more players than there are tokens.
    const int i = SnlState::index_of_player(SnlState::board_state(_last_state), local_id);
    if (i < 0 || i >= _token_nodes.size())
        return nullptr;
    return _token_nodes.at(i);
}

void SnlGameController::_arm_commit(SnlToken *token)
{
    // Each state of the commit phase calls this again; the same token returns at once, so its
    // highlight and connection are not set up anew.
    if (token && token == _commit_token)
        return;
    _disarm_commit();
    if (!token)
        return;
    _commit_token = token;
    token->set_highlighted(true, true);
    token->set_targetable(true);
    // The token's own click and the catcher are two routes to one send. Whichever comes first
    // disarms, and the other then finds _commit_token null.
    _commit_conn = connect(token, &SnlToken::clicked, this, [this] {
        if (_commit_token)
            _send_commit();
    });
    if (auto *c = static_cast<CommitCatcher *>(_commit_catcher.data())) {
        c->token = token;
        c->fit();
        c->setEnabled(true);
    }
    const QRectF r = token->mapRectToScene(QRectF(0, 0, token->width(), token->height()));
    Log::info(QStringLiteral("[SNL] commit tap armed; bead visible={Visible} rect={Rect}"),
              {{"Visible", yes_no(token->isVisible())},
               {"Rect", QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())}});
}

void SnlGameController::_disarm_commit()
{
    // The catcher is cleared before the early return because the token may have been destroyed,
    // which nulls _commit_token while the catcher is still enabled.
    if (auto *c = static_cast<CommitCatcher *>(_commit_catcher.data())) {
        c->token = nullptr;
        c->setEnabled(false);
    }
    if (!_commit_token)
        return;
    disconnect(_commit_conn);
    _commit_token->set_highlighted(false, false);
    _commit_token->set_targetable(false);
    _commit_token = nullptr;
}

void SnlGameController::_send_commit()
{
    Log::info(QStringLiteral("[SNL] commit move sent"));
    if (SnlGameService *svc = _service())
        svc->send_commit_move();
    // Disarming right after the send keeps a second tap from sending again. If a later state still
    // awaits the commit, apply_state() arms the token anew and the player can repeat it.
    _disarm_commit();
}

void SnlGameController::_remind_commit()
{
    _toast(COMMIT_REMINDER);
}

// ---- draft

SnlPowerDraft *SnlGameController::ensure_draft_modal()
{
    // Made on first need and then reused. Null when the type cannot be created, which the caller
    // has to check.
    if (_draft_modal)
        return _draft_modal;
    auto *modal = SnlPieces::make<SnlPowerDraft>(this, QStringLiteral("Torva.Game.Snakes"), QStringLiteral("SnlPowerDraft"));
    if (!modal)
        return nullptr;
    _draft_modal = modal;
    connect(modal, &SnlPowerDraft::chosen, this, &SnlGameController::_on_draft_chosen);
    // Follows the modal's real visibility, so the match's toasts are covered and uncovered however
    // the modal comes to be shown or hidden.
    connect(modal, &QQuickItem::visibleChanged, this, [this, modal] {
        if (MatchControllerBase *m = match())
            m->cover_match_toasts(modal->isVisible());
    });
    return modal;
}

void SnlGameController::update_draft_modal(const QJsonObject &state, const QString &local_id)
{
    const QJsonObject bs = SnlState::board_state(state);
    const bool choosing = _is_draft_pending(bs) && SnlState::pending_draft_player_id(bs) == local_id;
    // The flag limits the deal and its sound to the first state of a draft; repeated states leave
    // the open modal alone.
    if (choosing && !_draft_modal_shown) {
        SnlPowerDraft *modal = ensure_draft_modal();
        // The flag stays false here, so the next state with the draft still open tries again.
        if (!modal)
            return;
        QVariantList choices;
        for (int c : SnlState::pending_draft_choices(bs))
            choices << c;
        modal->ShowChoices(choices);
        _draft_modal_shown = true;
        _play(QStringLiteral("card_deal"));
    } else if (!choosing && _draft_modal_shown) {
        // Reached when the draft ends without a choice made in this modal, for instance because
        // the state no longer holds it.
        if (_draft_modal)
            _draft_modal->HideModal();
        _draft_modal_shown = false;
    }
}

void SnlGameController::_on_draft_chosen(int power_type)
{
    // Cleared at the pick, before the server has confirmed it. Should a later state still hold the
    // draft, update_draft_modal() shows the choices once more.
    _draft_modal_shown = false;
    _play(QStringLiteral("card_flip"));
    if (SnlGameService *svc = _service())
        svc->send_power_draft_choice(power_type);
}

// ---- tokens

QList<SnlToken *> SnlGameController::all_tokens() const
{
    // Destroyed tokens are left out, so a place in this list need not be the player's index as it
    // is in _token_nodes.
    QList<SnlToken *> out;
    for (const auto &t : _token_nodes)
        if (t)
            out << t;
    return out;
}

QVariantList SnlGameController::all_tokens_list() const
{
    QVariantList out;
    // Wrapped as QObject pointers, the form in which QML can read them out of a variant list.
    for (SnlToken *t : all_tokens())
        out << QVariant::fromValue<QObject *>(t);
    return out;
}

QList<SnlKitSnake *> SnlGameController::snake_nodes() const
{
    QList<SnlKitSnake *> out;
    for (const auto &s : _snake_nodes)
        if (s)
            out << s;
    return out;
}

QList<SnlKitLadder *> SnlGameController::ladder_nodes() const
{
    QList<SnlKitLadder *> out;
    for (const auto &s : _ladder_nodes)
        if (s)
            out << s;
    return out;
}

int SnlGameController::_pieces_on_board() const
{
    // Counts the entries, including those whose token has been destroyed.
    return int(_token_nodes.size());
}

SnlFocusController *SnlGameController::get_focus()
{
    // Made on the first call that finds both seats and cells; until then the result is null. It is
    // given the flat die set at that moment, so the die has to be in place before.
    if (!_focus && _seats && _cells)
        _focus = new SnlFocusController(this, _seats, _flat_die);
    return _focus;
}
