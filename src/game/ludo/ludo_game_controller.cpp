/*
 * Runs the classic board's view from server states: it finds its match controller among the parent
 * items, wires the board's taps and the service's signals, and pushes incoming states through one
 * pipeline. The service handlers unpack a state and hand it to _apply, which replaces _state and
 * then updates dice, tokens, inventories, notices and selection in a fixed order. The helpers read
 * that shared _state, so they answer for the newest state only. Applying a state raises
 * _generation, and deferred steps compare the number they captured with it, dropping themselves
 * when a newer state has come in.
 */
#include "game/ludo/ludo_game_controller.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/services/ludo_game_service.h"
#include "core/services/match_toast.h"
#include "game/ludo/ludo_focus_controller.h"
#include "game/ludo/ludo_match_controller.h"
#include "match/ludo_power_catalog.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "singletons/game_manager.h"

#include <QJsonArray>

using namespace LudoGameState;


LudoGameController::LudoGameController(QQuickItem *parent)
    : QQuickItem(parent)
{
}

LudoGameController::~LudoGameController()
{
    // The timer, the question and the dimming reach beyond this item, so they are undone by hand
    // while the members are still alive.
    if (_shield_hint_timer)
        Clock::cancel(_shield_hint_timer);
    if (_win_dialog)
        DialogManager::remove_dialog(_win_dialog);
    if (_focus)
        _focus->exit_focus();
    _disconnect_service();
}

LudoBoard *LudoGameController::board() const
{
    return _board;
}

LudoDice *LudoGameController::dice_visual() const
{
    return _dice_visual;
}

void LudoGameController::set_board(LudoBoard *board)
{
    if (_board == board)
        return;
    _board = board;
    // Before completion the board is only stored; componentComplete() does the wiring then.
    if (isComponentComplete())
        _connect_board();
    emit parts_changed();
}

void LudoGameController::set_dice_visual(LudoDice *dice)
{
    if (_dice_visual == dice)
        return;
    _dice_visual = dice;
    emit parts_changed();
}

void LudoGameController::componentComplete()
{
    QQuickItem::componentComplete();
    // A service set before completion is kept; the game manager's is only the fallback.
    if (!_service) {
        if (GameManager *gm = GameManager::Instance())
            set_service(gm->Ludo);
    }
    if (!_board && _wants_flat_board())
        Log::warn(QStringLiteral("LudoGameController: the scene gave no board"));
    _connect_board();
}

void LudoGameController::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // The match controller is looked up through the parent chain, so a new parent or scene means a
    // new search. The focus controller is made once, at the first such change that finds both a
    // board and a match.
    if (change == ItemParentHasChanged || change == ItemSceneChange) {
        _match = _find_match_controller();
        if (_board && _match && !_focus)
            _focus = std::make_unique<LudoFocusController>(_board, _match, _dice_visual);
    }
}

void LudoGameController::geometryChange(const QRectF &now, const QRectF &old)
{
    QQuickItem::geometryChange(now, old);
    // Token positions are computed from the board's cells, so a new size makes them stale. A pure
    // move of the item leaves them valid and is ignored.
    if (now.size() != old.size() && _board && _has_state)
        _snap_tokens();
}

void LudoGameController::_connect_board()
{
    // Old connections go first: wiring the same board twice would otherwise deliver one tap twice.
    // With a null board the function stops after this, leaving no connections.
    for (const auto &c : std::as_const(_board_connections))
        disconnect(c);
    _board_connections.clear();
    if (!_board)
        return;
    _board->build_indexes();
    for (LudoToken *t : _board->all_tokens())
        _board_connections << connect(t, &LudoToken::clicked, this, &LudoGameController::_on_token_clicked);
    for (LudoCell *c : _board->all_cells())
        _board_connections << connect(c, &LudoCell::clicked, this, &LudoGameController::_on_cell_clicked);
}

void LudoGameController::_on_token_clicked(LudoToken *token)
{
    if (token)
        _on_token_tapped(token->token_color(), token->token_index());
}

void LudoGameController::_on_cell_clicked(LudoCell *cell)
{
    if (!cell || !_board)
        return;
    if (cell->type() == LudoCellType::Center) {
        // A centre stands for home only when it is the local colour's own.
        const int me = _my_color();
        // Another colour's centre is passed as -1, which _on_cell_tapped drops because it does not
        // match the local colour.
        _on_cell_tapped(CENTER_INDEX, cell == _board->get_center_for_color(me) ? me : -1);
        return;
    }
    _on_cell_tapped(cell->track_index());
}

void LudoGameController::set_service(LudoGameService *service)
{
    // Setting the same service again must not connect its signals a second time. A null service is
    // accepted and leaves the view unconnected.
    if (service == _service)
        return;
    _disconnect_service();
    _service = service;
    _connect_service();
}

void LudoGameController::_connect_service()
{
    if (!_service)
        return;
    // The lambdas call the handlers through this, so a subclass's override of a virtual handler is
    // the one that runs.
    _service_connections << connect(_service, &LudoGameService::session_started, this,
                                    [this](const QJsonObject &msg) { _on_session_started(msg); });
    _service_connections << connect(_service, &LudoGameService::state_updated, this,
                                    [this](const QJsonObject &msg) { _on_state_updated(msg); });
    _service_connections << connect(_service, &LudoGameService::state_restored, this,
                                    [this](const QJsonObject &state) { _on_state_restored(state); });
    _service_connections << connect(_service, &LudoGameService::turn_changed, this,
                                    [this](const QJsonObject &msg) { _on_turn_changed(msg); });
}

void LudoGameController::_disconnect_service()
{
    for (const auto &c : std::as_const(_service_connections))
        disconnect(c);
    _service_connections.clear();
}

// Shifts each ASCII digit by its distance from '0' into the block starting at U+06F0: 12 becomes
// U+06F1 U+06F2. Other characters, such as a minus sign, pass unchanged.
QString LudoGameController::_fa_digits(qint64 n)
{
    QString s = QString::number(n);
    for (QChar &c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0x06F0 + (c.unicode() - '0'));
    }
    return s;
}

// --- small readers --------------------------------------------------------------------

bool LudoGameController::_has_board() const
{
    return _board != nullptr;
}

// Walks outwards from the parent and returns the nearest match, or null when no ancestor
// qualifies. The meta-object comparison is what makes the static_cast valid; an ancestor of a
// derived C++ class is passed over and the walk goes on.
LudoMatchController *LudoGameController::_find_match_controller() const
{
    for (QQuickItem *p = parentItem(); p; p = p->parentItem()) {
        // Exactly the classic match controller, not a subclass of it. A scene file rooted
        // at it has a meta-object of its own (the file's type) over the C++ one: look
        // through those to the C++ class.
        const QMetaObject *mo = p->metaObject();
        while (mo && QByteArray(mo->className()).contains("_QMLTYPE_"))
            mo = mo->superClass();
        if (mo == &LudoMatchController::staticMetaObject)
            return static_cast<LudoMatchController *>(p);
    }
    return nullptr;
}

// A missing match controller and a value that is no colour both become None, so callers need a
// single test for "no local player".
int LudoGameController::_my_color() const
{
    if (!_match)
        return None;
    const int color = _match->my_color();
    return is_color(color) ? color : None;
}

PlayerPanel *LudoGameController::_panel_for(int color) const
{
    return _match && is_color(color) ? _match->panel_for(color) : nullptr;
}

// With a match controller the panel decides. Without one the state does: the colour needs a player
// record with a non-empty id.
bool LudoGameController::_is_seated(int color) const
{
    if (!is_color(color))
        return false;
    if (_match)
        return _panel_for(color) != nullptr;
    const QJsonObject bs = _board_state(_state);
    return has_player(bs, color) && !player_id(player(bs, color)).isEmpty();
}

LudoToken *LudoGameController::_token_node(int color, int index) const
{
    return _board ? _board->get_token(color, index) : nullptr;
}

// References without a node are left out, so the result can be shorter than refs and must not be
// indexed in step with it.
QList<LudoToken *> LudoGameController::_token_nodes(const QList<TokenRef> &refs) const
{
    QList<LudoToken *> out;
    for (const TokenRef &r : refs) {
        if (LudoToken *t = _token_node(r.color, r.index))
            out.append(t);
    }
    return out;
}

PowersFx *LudoGameController::_powers_fx() const
{
    return _match ? _match->powers_fx() : nullptr;
}

QList<QQuickItem *> LudoGameController::_token_items(int color) const
{
    QList<QQuickItem *> out;
    for (int i = 0; i < TOKENS_PER_PLAYER; ++i) {
        if (LudoToken *t = _token_node(color, i))
            out.append(t);
    }
    return out;
}

void LudoGameController::_highlight_tokens(const QList<TokenRef> &refs)
{
    for (LudoToken *t : _token_nodes(refs))
        t->set_highlighted(true);
}

QJsonObject LudoGameController::_state_for(int color) const
{
    return player(_board_state(_state), color);
}

QList<int> LudoGameController::_inventory_for_color(const QJsonObject &bs, int color) const
{
    return _player_inventory(bs, player_key(color));
}

QList<int> LudoGameController::_player_inventory(const QJsonObject &bs, const QString &key) const
{
    // A missing or non-object player record counts as an empty inventory.
    if (key.isEmpty() || !bs.value(key).isObject())
        return {};
    return power_inventory(bs.value(key).toObject());
}

QList<QJsonObject> LudoGameController::_moves_for_token(int index) const
{
    return moves_for_token(_state, index);
}

bool LudoGameController::_is_my_turn() const
{
    const int me = _my_color();
    // The None test comes first, so a viewer without a colour never has the turn, whatever colour
    // the state names.
    return me != None && _has_state && current_turn_color(_board_state(_state)) == me;
}

void LudoGameController::_toast(const QString &message, int type) const
{
    MatchToast::match_toast(message, type);
}

bool LudoGameController::_is_on_main_track_color(int color, int index) const
{
    const QList<QJsonObject> toks = tokens(_state_for(color));
    // An index out of range and an empty record both mean "not on the track".
    if (index < 0 || index >= toks.size() || toks.at(index).isEmpty())
        return false;
    return is_on_main_track(track_index(toks.at(index)));
}

// --- service handlers -----------------------------------------------------------------

void LudoGameController::_on_session_started(const QJsonObject &msg)
{
    const QJsonValue s = msg.value(QLatin1String("InitialGameState"));
    // A start message without a state is passed over silently; a state update without one is
    // logged.
    if (s.isObject())
        _apply(s.toObject());
}

void LudoGameController::_on_state_updated(const QJsonObject &msg)
{
    const QJsonValue s = msg.value(QLatin1String("GameState"));
    if (s.isObject())
        _apply(s.toObject());
    else
        Log::warn(QStringLiteral("LudoGameController: a state update without a GameState record"));
}

void LudoGameController::_on_state_restored(const QJsonObject &state)
{
    // Applied at once, and before _generation is read below, so the captured number is the one
    // this state was given.
    _apply(state);
    // The match controller seats the players after this handler; finish a frame later.
    const quint64 gen = _generation;
    QPointer<LudoGameController> self(this);
    Clock::call_later(0.0, this, [self, gen] {
        if (!self)
            return;
        // The second delay is queued only when the first has run, which puts the finish behind
        // work queued in between. If a newer state was applied meanwhile the numbers differ and
        // nothing is done.
        Clock::call_later(0.0, self, [self, gen] {
            if (self && self->_generation == gen)
                self->_finish_restore();
        });
    });
}

void LudoGameController::_on_turn_changed(const QJsonObject &msg)
{
    // Only a non-empty array of unused dice means the turn passed without a move; an absent or
    // empty one shows no notice.
    const QJsonValue unused = msg.value(QLatin1String("UnusedDice"));
    if (unused.isArray() && !unused.toArray().isEmpty())
        _toast(QStringLiteral("حرکتی نیست"), MatchToast::INFO);
}

void LudoGameController::_finish_restore()
{
    if (!_match || !_has_board() || !_has_state)
        return;
    // A selection or armed power made since the restore is left alone, because refreshing the
    // selectable tokens would replace its focus. The resting roll below is shown in either case.
    if (_selected_token.index < 0 && _pending_power == None) {
        _show_goal(_my_color());
        _render_local_dock(_state);
        _refresh_selectable_tokens();
        _update_win_alert();
    }
    _match->ludo_show_roll_at_rest(_resting_roll(QJsonValue(_board_state(_state))));
}

// --- the state pipeline ---------------------------------------------------------------

void LudoGameController::_apply(const QJsonObject &state)
{
    // 1.
    _try_subscribe_panels();
    // 2.
    if (!_has_board())
        return;
    // Problems are only logged; the state is still applied, so the steps below must cope with
    // empty records.
    for (const QString &p : problems(state))
        Log::warn(QStringLiteral("LudoGameController: unreadable state: {problem}"), {{QStringLiteral("problem"), p}});
    // From here on, prompts, restore steps and confirmations that captured an older number do
    // nothing when they run.
    ++_generation;
    // A question asked about an older state must not send that state's move.
    if (_win_dialog)
        DialogManager::remove_dialog(_win_dialog);
    // Cleared by hand so that win_question_open() is false at once, whenever the dialog itself is
    // destroyed.
    _win_dialog = nullptr;

    // 3.
    const bool had_prev = _has_state;
    // The old board state has to be copied before _state is overwritten; the checks for a fresh
    // roll, new double dice and a lost turn all compare against it.
    const QJsonObject prev_bs = had_prev ? _board_state(_state) : QJsonObject();
    const bool prev_double = had_prev && double_dice_active(prev_bs);
    // Kept as members because _drive_physical_dice reads them during the dice update below.
    _prev_bs = prev_bs;
    _has_prev_bs = had_prev;
    _state = state;
    _has_state = true;
    const QJsonObject bs = _board_state(state);
    const int me = _my_color();
    const int turn = current_turn_color(bs);

    // 4.
    const bool local_reveal = _match && me != None && turn == me && had_prev && needs_roll(prev_bs, true)
                              && !needs_roll(bs, true);
    // 5.
    _update_dice_display(bs, local_reveal);
    // 6.
    if (local_reveal) {
        // The state answers the local player's own throw: the previous one waited for a roll, this
        // one does not. Thrown dice were already driven by _update_dice_display, so only the
        // prompt's own throw is resolved here.
        if (!_uses_physical_dice()) {
            const QList<int> values = _roll_values(bs);
            if (!values.isEmpty())
                _match->resolve_dice_throw(values);
        }
    } else if (_match) {
        // The prompt waits until this function has finished, and only the newest state may set it.
        // A local reveal skips this, so the prompt is not touched while its throw is being
        // resolved.
        QPointer<LudoGameController> self(this);
        const quint64 gen = _generation;
        Clock::call_later(0.0, this, [self, gen] {
            if (self && self->_generation == gen)
                self->_update_dice_prompt();
        });
    }

    // 7 to 9.
    _draw_board(state, bs);
    for (int color : ALL_COLORS)
        _render_panel_inventory(color, _inventory_for_color(bs, color));
    _render_local_dock(state);
    _diff_inventory_feedback(state);

    // 10. Whether a later state repeats an event is the server's: handle each event once.
    if (has_power_event(bs)) {
        const QJsonObject ev = last_power_event(bs);
        // Whole records are compared, so a state repeating the same event, field for field, does
        // not play it again.
        if (ev != _last_handled_event)
            _handle_power_event(ev);
        _last_handled_event = ev;
    } else {
        // Forgetting the event lets an identical record in a later state play as a new one.
        _last_handled_event = QJsonObject();
    }

    // 11.
    if (!prev_double && double_dice_active(bs)) {
        if (turn == me && me != None)
            _toast(QStringLiteral("تاس دوبل فعال شد"), MatchToast::INFO);
        PowersFx *fx = _powers_fx();
        PlayerPanel *panel = _panel_for(turn);
        if (fx && panel) {
            // The effect lands mid-board, except for the local player, whose dice prompt is the
            // landing point.
            QPointF landing = _double_dice_landing();
            if (turn == me && _match)
                landing = _match->dice_prompt_anchor();
            fx->double_dice_begin(panel, landing);
        }
    }

    // 12.
    if (had_prev && me != None && current_turn_color(prev_bs) == me && consecutive_sixes(prev_bs) == 2
        && (turn_has_six(prev_bs) || current_dice_value(prev_bs) == 6) && turn != me)
        _toast(QStringLiteral("سه\u200Cتا شیش! این نوبت سوخت"), MatchToast::INFO);

    // 13.
    if (me != None && turn == me && needs_roll(bs, true) && entry_rule(state) == FreeStart) {
        const QList<QJsonObject> toks = tokens(player(bs, me));
        // Starts false for an empty list, which would otherwise pass the loop as "all home". An
        // empty token record also makes it false.
        bool all_home = !toks.isEmpty();
        for (const QJsonObject &t : toks)
            all_home = all_home && !t.isEmpty() && track_index(t) == START_AREA_INDEX;
        if (all_home)
            _toast(QStringLiteral("همه توکن\u200Cها در خانه\u200Cاند — با هر عددی می\u200Cتوانی خارج شوی!"),
                   MatchToast::INFO);
    }

    // 14.
    _clear_selection();
    // Has to come before the selectable tokens are refreshed, since that step returns early while
    // a power is pending.
    _clear_power_activation();

    // 15.
    _update_frozen_auras();
    // 16.
    _show_goal(me);

    // 17.
    _announce_win_condition();
    _announce_entry_rule();

    // 18.
    if (needs_roll(bs, true))
        _win_confirm_shown_this_roll = false;

    // 19.
    _refresh_selectable_tokens();
    _update_win_alert();

    // 20.
    const bool my_turn = me != None && turn == me;
    // Acts only on the change to the local turn, so further states within the same turn do not
    // repeat the hint. A usable power takes precedence over the guaranteed-power count.
    if (my_turn && !_was_my_turn) {
        if (_local_has_usable_power(me)) {
            _toast(QStringLiteral("پاورهای آماده داری — یادت نره ازشون استفاده کنی"), MatchToast::INFO);
        } else {
            const int pity = _pity_turns_remaining(state, me);
            // Zero means the guaranteed power came this turn, 3 announces three more turns, and a
            // negative value shows nothing.
            if (pity == 0)
                _toast(QStringLiteral("این نوبت یک پاور تضمینی گرفتی!"), MatchToast::INFO);
            else if (pity > 0)
                _toast(QStringLiteral("پاور تضمینی تا %1 نوبت دیگر").arg(_fa_digits(pity)), MatchToast::INFO);
        }
    }
    _was_my_turn = my_turn;
}

void LudoGameController::_show_goal(int color)
{
    if (_board)
        _board->set_goal_marker(color);
}

void LudoGameController::_update_win_alert()
{
    QQuickItem *bar = _match ? _match->win_alert_bar() : nullptr;
    if (!bar)
        return;
    const QJsonObject bs = _board_state(_state);
    // Needs all three: the local turn, a finished roll and at least one winning move.
    bar->setVisible(_is_my_turn() && !needs_roll(bs, true) && !_winning_moves().isEmpty());
}

void LudoGameController::_update_dice_prompt()
{
    if (!_match || !_has_state)
        return;
    const int me = _my_color();
    if (me != None && _is_my_turn() && needs_roll(_board_state(_state), true)) {
        QPointer<LudoGameController> self(this);
        QList<PowerRowEntry> row;
        for (const QVariant &r : _local_power_row_data(_state))
            row << PowerRowEntry::from_variant(r);
        _match->show_dice_prompt(
            [self, me] {
                // Checked at the press, not when the prompt was built: the view may be gone, the
                // service unset or the local colour changed by then.
                if (self && self->_service && self->_my_color() == me)
                    self->_service->send_dice_roll(me);
            },
            row,
            [self](int slot) {
                if (self)
                    self->_on_prompt_power_slot_clicked(slot);
            });
    } else {
        // Every other case takes the prompt down, including another player's turn and a roll
        // already made.
        _match->dismiss_dice_prompt();
    }
}

// --- announcements --------------------------------------------------------------------

void LudoGameController::_announce_win_condition()
{
    // Until the local colour is known and a dialog manager exists, the flag stays unset, so a
    // later state tries again.
    if (_win_rule_announced || _my_color() == None || !DialogManager::Instance())
        return;
    _win_rule_announced = true;
    const int beads = beads_to_win(_state);
    // A threshold of 4 uses the "all tokens" text; 2 gives the text with the number, in Persian
    // digits.
    if (beads >= TOKENS_PER_PLAYER)
        _toast(QStringLiteral("برای برد باید هر ۴ مهره به خانه برسند"), MatchToast::INFO);
    else
        _toast(QStringLiteral("برای برد کافیست %1 مهره به خانه برسد").arg(_fa_digits(beads)), MatchToast::INFO);
}

void LudoGameController::_announce_entry_rule()
{
    if (_entry_rule_announced || _my_color() == None || !DialogManager::Instance())
        return;
    // Set before the switch, so a rule without a text here also counts as announced. The free
    // start has its own notice in _apply.
    _entry_rule_announced = true;
    switch (entry_rule(_state)) {
    case SixOnly:
        _toast(QStringLiteral("برای ورود مهره به صفحه باید شش بیاوری"), MatchToast::INFO);
        break;
    case OneBeadStart:
        _toast(QStringLiteral("یک مهره از اول در صفحه است؛ بقیه با شش وارد می\u200Cشوند"), MatchToast::INFO);
        break;
    default:
        break;
    }
}
