/*
 * Connects the classic ludo game logic to the living board: states go out to the board through the
 * match controller, and the board's picks come back as moves or power targets. The base class
 * keeps the rules and the sending, while the overrides here add the waiting, the locking and the
 * notices to the shell. A count of drawn states ties the question about a winning move to the
 * state it was asked in. The dice prompt is held back until the board has shown what it was given.
 * The seat cards may come later than the first state, so seats_ready repeats the work that needs
 * them.
 */
#include "living/ludo/ludo_living_game_controller.h"

#include "core/log.h"
#include "core/services/match_toast.h"
#include "living/living_shell.h"
#include "living/ludo/ludo_living.h"
#include "living/ludo/ludo_living_focus.h"
#include "living/ludo/ludo_living_match_controller.h"
#include "match/ludo_power_catalog.h"
#include "match/overlays/player_panel.h"
#include "match/powers/local_power_dock.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"

#include <QCoro/QCoroTask>

#include <cmath>

using namespace LudoGameState;

namespace {
const QStringList &SEATED_KEYS()
{
    // These are the state keys of the four colours. They serve only to spot a seat key that no
    // colour here plays.
    static const QStringList keys{player_key(Yellow), player_key(Blue), player_key(Red), player_key(Green)};
    return keys;
}
} // namespace

LudoLivingGameController::LudoLivingGameController(QQuickItem *parent) : LudoGameController(parent) {}

LudoLivingGameController::~LudoLivingGameController()
{
    // The dialog is shown through the DialogManager, so it has to be taken down explicitly. This
    // also cuts its connection to this object.
    _close_question();
}

LudoLivingMatchController *LudoLivingGameController::living() const
{
    // Gives null both when there is no match and when the match is of another class, so callers
    // test the result before use.
    return qobject_cast<LudoLivingMatchController *>(_match.data());
}

bool LudoLivingGameController::board_locked() const
{
    LudoLivingMatchController *m = living();
    // A missing match or board counts as unlocked.
    return m && m->board() && m->board()->is_locked();
}

void LudoLivingGameController::itemChange(ItemChange change, const ItemChangeData &value)
{
    LudoGameController::itemChange(change, value);
    // A null window means the item has left its scene, and an open question would then have no
    // game to answer to.
    if (change == ItemSceneChange && !value.window)
        _close_question();
    // The focus is made once, on the first parent or scene change after which _match is set. The
    // token target methods below cast _focus to this type.
    if ((change == ItemParentHasChanged || change == ItemSceneChange) && _match && !_focus)
        _focus = std::make_unique<LudoLivingFocus>(living(), this);
}

LudoMatchController *LudoLivingGameController::_find_match_controller() const
{
    for (QQuickItem *p = parentItem(); p; p = p->parentItem())
        if (auto *m = qobject_cast<LudoLivingMatchController *>(p))
            return m;
    return nullptr;
}

bool LudoLivingGameController::_has_board() const
{
    return _match != nullptr;
}

void LudoLivingGameController::_on_session_started(const QJsonObject &msg)
{
    // The flag is up only while the base handles the message, so a draw made inside that call
    // reaches show_state as a jump. Later draws find it down again.
    _jump = true;
    LudoGameController::_on_session_started(msg);
    _jump = false;
}

void LudoLivingGameController::_on_state_restored(const QJsonObject &state)
{
    _jump = true;
    LudoGameController::_on_state_restored(state);
    _jump = false;
}

void LudoLivingGameController::_draw_board(const QJsonObject &state, const QJsonObject &bs)
{
    // Raising the count first makes any question from an earlier draw stale before it is closed.
    ++_drawn;
    // An unknown seat is only logged. Drawing goes on with the state as it came.
    for (auto it = bs.begin(); it != bs.end(); ++it)
        if (it.key().endsWith(QLatin1String("Player")) && !SEATED_KEYS().contains(it.key()))
            Log::warn(QStringLiteral("LudoLivingGameController: the state has a seat no colour plays: {key}"),
                      {{QStringLiteral("key"), it.key()}});
    _close_question();
    if (LudoLivingMatchController *m = living())
        m->show_state(state, _jump);
}

void LudoLivingGameController::seats_ready()
{
    _try_subscribe_panels();
    // Without a state there is nothing to catch up on, but the panels have been subscribed to by
    // then.
    if (!_has_state)
        return;
    const QJsonObject bs = _board_state(_state);
    for (int color : ALL_COLORS)
        _render_panel_inventory(color, _inventory_for_color(bs, color));
    _render_local_dock(_state);
    _update_frozen_auras();
    _announce_win_condition();
    _announce_entry_rule();
    _update_win_alert();
}

QPointF LudoLivingGameController::_double_dice_landing() const
{
    LudoLivingMatchController *m = living();
    if (!m || !m->board())
        return {};
    return m->board()->dice_rect(2).center();
}

// --- the dice prompt waits for the board ---

void LudoLivingGameController::_update_dice_prompt()
{
    LudoLivingMatchController *m = living();
    if (!m || !_has_state)
        return;
    const QJsonObject bs = _board_state(_state);
    // When the local player has no roll to make, a prompt still queued from earlier must go, or it
    // would appear in someone else's turn. The base then brings the prompt up to date at once.
    if (current_turn_color(bs) != _my_color() || _my_color() == None || !needs_roll(bs, true)) {
        m->forget_after_board(QStringLiteral("prompt"));
        LudoGameController::_update_dice_prompt();
        return;
    }
    // While the board is locked the prompt is taken down and not queued again. The match
    // controller calls this method once more when the shell reopens.
    if (board_locked()) {
        m->forget_after_board(QStringLiteral("prompt"));
        m->close_prompt();
        return;
    }
    // An old prompt must not stay up while the board is still playing out a state. The new one
    // follows through after_board.
    if (m->board() && !m->board()->is_settled())
        m->close_prompt();
    QPointer<LudoLivingGameController> self(this);
    m->after_board(QStringLiteral("prompt"), [self] {
        if (self)
            self->_prompt_now();
    });
}

void LudoLivingGameController::_prompt_now()
{
    // The wait may have been long, so the conditions are tested again: the item may have left its
    // window, a power may be pending, or the board may be locked.
    if (!window() || _pending_power != None || board_locked())
        return;
    LudoGameController::_update_dice_prompt();
}

void LudoLivingGameController::_update_win_alert()
{
    LudoGameController::_update_win_alert();
    // The hint bar has precedence over the win alert. The match controller calls this again
    // whenever the hint bar's visibility changes, so the alert is reconsidered when the hint goes.
    QQuickItem *bar = _match ? _match->win_alert_bar() : nullptr;
    LudoPowerHintBar *hint = _match ? _match->power_hint_bar() : nullptr;
    if (bar && hint && hint->isVisible())
        bar->setVisible(false);
}

// --- moves and the win question ---

void LudoLivingGameController::move_wanted(const QJsonObject &move)
{
    _request_move(move);
}

void LudoLivingGameController::_send_token_move(const QJsonObject &move)
{
    LudoGameController::_send_token_move(move);
    if (LudoLivingMatchController *m = living(); m && m->shell())
        m->shell()->sent();
}

void LudoLivingGameController::_ask_before_losing_win(const QJsonObject &move)
{
    DialogManager *dm = DialogManager::Instance();
    if (!dm)
        return;
    _close_question();
    // Remembers which draw the question belongs to. If it was asked at 7 and another state is
    // drawn, the count is 8 and a late yes sends nothing.
    const quint64 asked_in = _drawn;
    // The flag is shared by the yes callback and the destroyed handler, so the handler can tell an
    // accepted question from a dismissed one after the dialog is gone.
    auto yes = std::make_shared<bool>(false);
    QPointer<LudoLivingGameController> self(this);
    const QVariant on_yes = Callable::of(
        [self, asked_in, move, yes] {
            *yes = true;
            if (self && self->_drawn == asked_in)
                self->_send_token_move(move);
        },
        this);
    // The callbacks stand in the same order as the buttons. The no button has an empty one,
    // because closing the dialog is already the refusal.
    QQuickItem *dialog = dm->show_dialog(WIN_ASK_TITLE, WIN_ASK_TEXT,
                                         {DialogManager::_button(WIN_ASK_NO, QStringLiteral("gray")),
                                          DialogManager::_button(WIN_ASK_YES, QStringLiteral("blue"))},
                                         {QVariant(), on_yes});
    if (!dialog)
        return;
    _question = dialog;
    // Any way off the screen without the yes (its buttons, its close button, the back
    // key) turns the question down, unless a newer state has replaced it meanwhile.
    connect(dialog, &QObject::destroyed, this, [this, asked_in, yes] {
        // After a yes, without a window or after a newer draw, the shell must not hear a refusal,
        // since there is no longer a pending choice to turn down.
        if (*yes || !window() || _drawn != asked_in)
            return;
        if (LudoLivingMatchController *m = living(); m && m->shell())
            m->shell()->refused();
    });
}

void LudoLivingGameController::_close_question()
{
    if (QQuickItem *q = _question) {
        _question = nullptr;
        // The connection is cut before the dialog is removed. Otherwise its destroyed signal could
        // reach the handler above and report a refusal nobody made.
        q->disconnect(this);
        DialogManager::remove_dialog(q);
    }
}

void LudoLivingGameController::match_over()
{
    _close_question();
    // A power still waiting for its target is dropped too, so the finished match keeps no
    // half-made choice.
    _clear_power_activation();
}

// --- powers ---

void LudoLivingGameController::_begin_power_activation_from_panel(int slot, int power, int color)
{
    // The lock stops only a new activation. With a power already pending, the press still goes to
    // the base.
    if (board_locked() && _pending_power == None)
        return;
    LudoGameController::_begin_power_activation_from_panel(slot, power, color);
}

void LudoLivingGameController::_send_activation(const QJsonObject &activation)
{
    // The lock is tested again here because the board may have locked between choosing the power
    // and picking its target.
    if (board_locked())
        return;
    if (LudoLivingMatchController *m = living(); m && m->shell())
        m->shell()->sent();
    LudoGameController::_send_activation(activation);
}

void LudoLivingGameController::_highlight_stealable_inventory_slots(int color)
{
    LudoGameController::_highlight_stealable_inventory_slots(color);
    // On top of the slots lit by the base, each card that can be robbed becomes a target as a
    // whole. _slot_meant then works out which slot a press on it means.
    for (int c : _thief_target_colors())
        if (PlayerPanel *panel = _panel_for(c))
            panel->set_targetable(true);
}

int LudoLivingGameController::_slot_meant(int color) const
{
    PlayerPanel *panel = _panel_for(color);
    if (!panel)
        return -1;
    // Works in the panel's own coordinates. A slot qualifies if it can be stolen from, or if the
    // press lies below its top edge and within half its width. The nearest qualifying centre wins,
    // and a tie keeps the lower slot.
    const QPointF at = panel->last_press();
    const QJsonObject bs = _board_state(_state);
    const QList<int> mine = _inventory_for_color(bs, _my_color());
    const QJsonValue victim = bs.value(player_key(color));
    int best = -1;
    double best_off = 0;
    for (int k = 0; k < SLOT_COUNT; ++k) {
        QQuickItem *slot = panel->get_power_slot(k);
        if (!slot)
            continue;
        const QRectF r = slot->mapRectToItem(panel, QRectF(0, 0, slot->width(), slot->height()));
        const double off = std::abs(at.x() - r.center().x());
        // With slots 40 wide centred at 20, 60 and 100, a press at x 70 is 50, 10 and 30 away. If
        // it lies above the slots and only the first and third can be stolen, the third wins with
        // 30. If it lies on the second, that one wins with 10 even when it cannot be stolen.
        const bool qualifies = thief_can_steal(mine, victim, k) || (at.y() > r.top() && off < r.width() / 2);
        if (qualifies && (best < 0 || off < best_off)) {
            best = k;
            best_off = off;
        }
    }
    return best;
}

void LudoLivingGameController::_on_opponent_panel_clicked(int color)
{
    // Only a pending Thief aimed at another real colour takes this path. Every other click on a
    // card keeps the base behaviour.
    if (_pending_power == int(LudoPowerType::Thief) && color != _my_color() && is_color(color)) {
        const int slot = _slot_meant(color);
        const QJsonObject bs = _board_state(_state);
        if (slot < 0) {
            // No slot under the pointer: the classic notice when that player holds powers.
            if (!_inventory_for_color(bs, color).isEmpty())
                _toast(has_won(player(bs, color)) ? LudoPowerCatalog::ThiefVictimFinishedToast
                                                  : LudoPowerCatalog::ThiefAlreadyOwnedToast,
                       MatchToast::INFO);
            return;
        }
        // The slot may be one that cannot be stolen, if the press was right on it. Judging it is
        // left to the handler called here.
        _handle_pending_power_target_panel_slot(color, slot);
        return;
    }
    LudoGameController::_on_opponent_panel_clicked(color);
}

void LudoLivingGameController::target_tapped(int color, int index)
{
    // Freeze strikes a player and not a piece, so the index is dropped and the tap counts as a
    // click on that player's card.
    if (_pending_power == int(LudoPowerType::Freeze)) {
        _on_opponent_panel_clicked(color);
        return;
    }
    _on_target_picked(color, index, _my_color());
}

QList<TargetEntry> LudoLivingGameController::entries_of(const QList<TokenRef> &refs) const
{
    QList<TargetEntry> out;
    for (const TokenRef &r : refs) {
        // A colour without a seat name gives an empty string and is left out, so the result can be
        // shorter than the input. The order is kept.
        const QString seat = LudoLivingMatchController::SEAT().value(r.color);
        if (!seat.isEmpty())
            out.append(TargetEntry{seat, r.index, false});
    }
    return out;
}

QList<LudoGameController::TokenRef> LudoLivingGameController::_swap_target_list(int color) const
{
    QList<TokenRef> out;
    for (const TokenRef &r : _opponent_on_track_token_list(color)) {
        const QJsonObject rec = _state_for(r.color);
        const bool shielded = _inventory_for_color(_board_state(_state), r.color).contains(int(LudoPowerType::Shield));
        const QList<QJsonObject> toks = tokens(rec);
        // An index beyond the recorded tokens counts as not safe, which also keeps at() within its
        // range.
        const bool safe = r.index < toks.size() && is_in_safe_zone(toks.at(r.index));
        if (!safe || shielded)
            out.append(r);
    }
    return out;
}

void LudoLivingGameController::_arm_token_targets(int slot, const QList<TokenRef> &tokens)
{
    _mark_source_slot(slot, true);
    // The cast relies on itemChange having installed a LudoLivingFocus. No colours are passed, so
    // all the cards are dimmed during the pick.
    if (auto *focus = static_cast<LudoLivingFocus *>(_focus.get()))
        focus->enter_targets(entries_of(tokens));
}

void LudoLivingGameController::_show_swap_second_pick(int color, int token_index)
{
    if (LudoPowerHintBar *bar = _match ? _match->power_hint_bar() : nullptr)
        bar->set_secondary_line(LudoPowerCatalog::SwapPhase2Hint);
    QList<TargetEntry> list = entries_of(_swap_target_list(color));
    const QString own = LudoLivingMatchController::SEAT().value(_my_color());
    // The player's own piece joins the list with its last field set, which tells it apart from the
    // pieces on offer. The stored index is preferred, and the argument serves only while that
    // index is negative.
    if (!own.isEmpty())
        list.append(TargetEntry{own, _pending_swap_own_token_index >= 0 ? _pending_swap_own_token_index : token_index, true});
    if (auto *focus = static_cast<LudoLivingFocus *>(_focus.get()))
        focus->enter_targets(list);
}

void LudoLivingGameController::_diff_inventory_feedback(const QJsonObject &state)
{
    const int me = _my_color();
    // The old count is read before the base call, which may replace it with the new one. A first
    // inventory has nothing to be compared with and so is not shown as a gain.
    const bool had_known = _initial_inventory_recorded && _prev_inventory_count.contains(me);
    const int had = _prev_inventory_count.value(me);
    LudoGameController::_diff_inventory_feedback(state);
    if (!had_known || me == None)
        return;
    const QJsonObject bs = _board_state(state);
    const QJsonValue inv = player(bs, me).value(QLatin1String("PowerInventory"));
    if (!inv.isArray())
        return;
    const int size = int(inv.toArray().size());
    // Only growth that fits the dock is shown: a drop, an equal count or more powers than slots
    // ends here.
    if (size <= had || size > SLOT_COUNT)
        return;
    const QJsonObject ev = last_power_event(bs);
    // A power the local player has just stolen is not shown as an ordinary gain.
    if (has_power_event(bs) && event_power(ev) == int(LudoPowerType::Thief) && event_attacker(ev) == me)
        return;
    LocalPowerDock *dock = _match ? _match->local_power_dock() : nullptr;
    const QList<int> powers = power_inventory(player(bs, me));
    // The newest power is taken to be the last in the list. Going from 1 to 2 powers, it is read
    // at index 1 and played into slot 1.
    const int gained = powers.value(size - 1);
    const QImage icon = LudoPowerCatalog::icon_for(gained);
    if (!dock || icon.isNull())
        return;
    QCoro::connect(dock->play_gain_async(size - 1, LudoPowerCatalog::all_icons(), icon, LudoPowerCatalog::tint_for(gained)),
                   dock, [] {});
}

void LudoLivingGameController::_handle_power_event(const QJsonObject &ev)
{
    const int attacker = event_attacker(ev), victim = event_victim(ev);
    // Attacker 0 with Freeze is a frozen turn spent; any other seat must be one that plays.
    const bool spent_turn = attacker == None && event_power(ev) == int(LudoPowerType::Freeze);
    if ((!spent_turn && !_is_seated(attacker)) || (victim != None && !_is_seated(victim)))
        Log::warn(QStringLiteral("LudoLivingGameController: a power event names a seat that does not play: {attacker} on {victim}"),
                  {{QStringLiteral("attacker"), attacker}, {QStringLiteral("victim"), victim}});
    LudoGameController::_handle_power_event(ev);
    const QJsonValue outcome = ev.value(QLatin1String("Outcome"));
    // A missing or null Outcome is ruled out first, so that only an outcome actually given as 0
    // counts. The local player's own thefts do not start the flight here.
    if (event_power(ev) == int(LudoPowerType::Thief) && !outcome.isUndefined() && !outcome.isNull()
        && event_outcome(ev) == 0 && event_attacker(ev) != _my_color())
        _play_thief_fly_from_event(ev);
}
