// The ludo game view's powers: the inventories and the dock, activation and targeting,
// and what each power event shows.
#include "game/ludo/ludo_game_controller.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/services/ludo_game_service.h"
#include "core/services/match_toast.h"
#include "game/ludo/aura_fx.h"
#include "game/ludo/ludo_focus_controller.h"
#include "game/ludo/ludo_match_controller.h"
#include "game/ludo/ludo_power_vfx.h"
#include "match/ludo_power_catalog.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QCoro/QCoroTask>

using namespace LudoGameState;
using Kind = LudoPowerCatalog::PowerTargetKind;


// Turns the latest board state into power widgets and turns taps into power requests. A tap on one
// of the local player's slots passes the turn and inventory checks and sets the pending power and
// its source slot, which decide what later taps on pawns, panels or opposing slots mean. Once the
// target is complete, a JSON request goes to the service and the pending state is wiped;
// cancelling or a refusal wipes it the same way. Outcomes come back as power events, which are
// turned into toasts and effects. Availability and targets are worked out from _state each time
// they are asked for.
void LudoGameController::_render_panel_inventory(int color, const QList<int> &inventory)
{
    QList<QImage> icons;
    QList<QColor> tints;
    for (int s = 0; s < SLOT_COUNT; ++s) {
        const int p = s < inventory.size() ? inventory.at(s) : 0;
        icons << (p ? LudoPowerCatalog::icon_for(p) : QImage());
        tints << (p ? LudoPowerCatalog::tint_for(p) : QColor(Qt::white));
    }
    if (PlayerPanel *panel = _panel_for(color))
        panel->render_inventory(icons, tints);
}

// Builds one row per slot, SLOT_COUNT in total, padding past the end of the inventory with power 0
// and no icon, so callers can index every slot without a size check. Inventory and turn come from
// the argument, but _power_usable_now looks at _state, so the usable flags describe the same
// moment only when both hold the same snapshot.
QVariantList LudoGameController::_local_power_row_data(const QJsonObject &state) const
{
    QVariantList rows;
    const int me = _my_color();
    // An empty state or a viewer without a colour gives an empty inventory, and the rows below
    // then come out as blanks.
    const QList<int> inv = (!state.isEmpty() && me != None) ? _inventory_for_color(_board_state(state), me) : QList<int>();
    const bool my_turn = me != None && current_turn_color(_board_state(state)) == me;
    for (int s = 0; s < SLOT_COUNT; ++s) {
        const int p = s < inv.size() ? inv.at(s) : 0;
        QVariantMap row{{QStringLiteral("icon"), QVariant()},
                        {QStringLiteral("tint"), QColor(Qt::white)},
                        {QStringLiteral("passive"), false},
                        {QStringLiteral("usable"), false},
                        {QStringLiteral("power"), p}};
        // Zero marks an empty slot. A passive power keeps its icon and tint but can't become
        // usable, because _power_usable_now turns passive powers down.
        if (p) {
            row.insert(QStringLiteral("icon"), LudoPowerCatalog::icon_for(p));
            row.insert(QStringLiteral("tint"), LudoPowerCatalog::tint_for(p));
            row.insert(QStringLiteral("passive"), LudoPowerCatalog::is_passive(p));
            row.insert(QStringLiteral("usable"), my_turn && _power_usable_now(p, me));
        }
        rows << row;
    }
    return rows;
}

// Draws the local player's powers in the dock from the rows of _local_power_row_data. Without a
// dock or a local colour nothing is drawn, and the panel's interactivity stays as it was.
void LudoGameController::_render_local_dock(const QJsonObject &state)
{
    LocalPowerDock *dock = _match ? _match->local_power_dock() : nullptr;
    const int me = _my_color();
    if (!dock || me == None)
        return;
    const QVariantList rows = _local_power_row_data(state);
    QList<QImage> icons;
    QList<QColor> tints;
    for (const QVariant &r : rows) {
        icons << r.toMap().value(QStringLiteral("icon")).value<QImage>();
        tints << r.toMap().value(QStringLiteral("tint")).value<QColor>();
    }
    dock->render(icons, tints);
    // rows holds SLOT_COUNT entries whatever the inventory size, so at(s) stays in range here and
    // in the loop below.
    for (int s = 0; s < SLOT_COUNT; ++s)
        dock->set_slot_passive(s, rows.at(s).toMap().value(QStringLiteral("passive")).toBool());
    const bool my_turn = current_turn_color(_board_state(state)) == me;
    dock->set_active(my_turn);
    for (int s = 0; s < SLOT_COUNT; ++s)
        dock->set_slot_usable(s, rows.at(s).toMap().value(QStringLiteral("usable")).toBool());
    // The player's own panel offers the same slots as the dock, so it takes clicks on the player's
    // turn and stops taking them when the turn passes.
    if (PlayerPanel *panel = _panel_for(me))
        panel->set_inventory_interactive(my_turn);
}

// Connects the widgets' click signals. The remembered panels, hint bar and dock keep repeated
// calls from connecting the same widget twice, which would make one tap run its handler twice.
void LudoGameController::_try_subscribe_panels()
{
    if (!_match)
        return;
    if (!_panels_subscribed) {
        for (int color : ALL_COLORS) {
            PlayerPanel *panel = _panel_for(color);
            if (!panel || _subscribed_panels.contains(panel))
                continue;
            _subscribed_panels.append(panel);
            _panels_subscribed = true;
            // The handlers keep a guarded pointer and look the colour up at click time instead of
            // capturing it, so a panel that has come to stand for another colour reports the
            // current one. A destroyed panel reads as null, and _color_of_panel turns that into
            // None.
            QPointer<PlayerPanel> p(panel);
            connect(panel, &PlayerPanel::power_slot_clicked, this, [this, p](int slot) {
                const int c = _color_of_panel(p);
                Log::info(QStringLiteral("[Power] SOURCE=Panel color=%1").arg(c));
                _on_panel_power_slot_clicked(c, slot);
            });
            connect(panel, &PlayerPanel::panel_clicked, this, [this, p] { _on_opponent_panel_clicked(_color_of_panel(p)); });
        }
    }
    LudoPowerHintBar *bar = _match->power_hint_bar();
    // The bar is compared with the one connected last, so a replacement bar gets its cancel signal
    // connected too.
    if (bar && _subscribed_hint_bar != bar) {
        _subscribed_hint_bar = bar;
        connect(bar, &LudoPowerHintBar::cancel_pressed, this, &LudoGameController::_on_hint_cancel_pressed);
    }
    LocalPowerDock *dock = _match->local_power_dock();
    if (dock && !_dock_subscribed) {
        _dock_subscribed = true;
        _subscribed_dock = dock;
        connect(dock, &PowerSlotRow::slot_clicked, this, &LudoGameController::_on_dock_slot_clicked);
    }
}

// Reverse lookup of _panel_for by trying each colour. A null panel, or one that no colour maps to,
// gives None.
int LudoGameController::_color_of_panel(const PlayerPanel *panel) const
{
    for (int color : ALL_COLORS) {
        if (panel && _panel_for(color) == panel)
            return color;
    }
    return None;
}

// Brings the frozen look of each panel into line with the board state. With the effects node the
// held flag is passed on every call, frozen or not; without it, _active_auras remembers which
// colours already have an aura, so repeated calls neither stack nor restart them.
void LudoGameController::_update_frozen_auras()
{
    PowersFx *fx = _powers_fx();
    const QJsonObject bs = _board_state(_state);
    for (int color : ALL_COLORS) {
        PlayerPanel *panel = _panel_for(color);
        if (!panel)
            continue;
        const bool frozen = is_frozen(player(bs, color));
        if (fx) {
            fx->freeze_set_held(color, panel, _token_items(color), frozen);
            continue;
        }
        // Without the effects node: one frozen aura per frozen colour, at its panel's centre.
        if (frozen && !_active_auras.value(color)) {
            AuraFx *aura = nullptr;
            // qmlEngine gives null when this object has no QML context. In that case, or when the
            // component doesn't yield an AuraFx, the plain C++ item further down is used.
            if (QQmlEngine *engine = qmlEngine(this)) {
                QQmlComponent c(engine, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Game/Ludo/AuraFx.qml")));
                // beginCreate leaves the object unfinished until completeCreate, so the parent and
                // variant are in place before its completion handlers run.
                aura = qobject_cast<AuraFx *>(c.beginCreate(qmlContext(this)));
                if (aura) {
                    aura->setParentItem(panel);
                    // The visual parent set just before decides where the aura is drawn; this
                    // QObject parent makes the panel own it, so it is destroyed along with the
                    // panel.
                    aura->setParent(panel);
                    aura->set_variant(AuraFx::Frozen);
                    c.completeCreate();
                }
            }
            if (!aura) {
                aura = new AuraFx(panel);
                aura->set_variant(AuraFx::Frozen);
            }
            aura->setPosition(QPointF(panel->width() / 2, panel->height() / 2));
            aura->StartAura();
            _active_auras.insert(color, aura);
        } else if (!frozen && _active_auras.value(color)) {
            // take removes the entry before the item is scheduled for deletion, so the map doesn't
            // keep the old aura and a later freeze creates a new one.
            QQuickItem *aura = _active_auras.take(color);
            if (auto *a = qobject_cast<AuraFx *>(aura))
                a->StopAura();
            aura->deleteLater();
        }
    }
}

// Flies the stolen power's icon from the victim's slot to the attacker's. It is decoration alone:
// if the match, a panel or a slot item is missing, it returns without changing anything.
void LudoGameController::_play_thief_fly_from_event(const QJsonObject &ev)
{
    const int stolen = event_stolen_power(ev);
    if (!_match || stolen == int(LudoPowerType::None))
        return;
    PlayerPanel *victim = _panel_for(event_victim(ev));
    PlayerPanel *attacker = _panel_for(event_attacker(ev));
    if (!victim || !attacker)
        return;
    // The landing spot is the attacker's last filled slot in _state, clamped to the slots that
    // exist. Two powers give 2 - 1 = slot 1; an empty inventory gives -1, which is raised to slot
    // 0.
    const int end_slot = qBound(0, int(_inventory_for_color(_board_state(_state), event_attacker(ev)).size()) - 1, SLOT_COUNT - 1);
    QQuickItem *from = victim->get_power_slot(event_victim_slot_index(ev));
    QQuickItem *to = attacker->get_power_slot(end_slot);
    if (!from || !to)
        return;
    // The two slots sit in different panels, so their centres are mapped to scene coordinates to
    // give the flight a shared frame.
    const QPointF start = from->mapToScene(QPointF(from->width() / 2, from->height() / 2));
    const QPointF end = to->mapToScene(QPointF(to->width() / 2, to->height() / 2));
    LudoPowerVfx::play_thief_fly(_match, LudoPowerCatalog::icon_path_of(stolen), start, end);
}

void LudoGameController::_mark_source_slot(int slot, bool on)
{
    if (PlayerPanel *panel = _panel_for(_my_color()))
        panel->set_slot_selected(slot, on);
}

// Notices gained powers by comparing inventory sizes with those of the previous call. Going from 1
// to 2 powers plays the gain animation on slot index 1. If a power is spent and another gained
// between two calls, the size is unchanged and nothing is shown.
void LudoGameController::_diff_inventory_feedback(const QJsonObject &state)
{
    const QJsonObject bs = _board_state(state);
    const QJsonObject ev = last_power_event(bs);
    // A successful theft also makes the attacker's inventory grow. It is singled out here so that
    // the thief isn't shown an ordinary pickup on top of the theft feedback from
    // _handle_power_event.
    const bool theft = has_power_event(bs) && event_power(ev) == int(LudoPowerType::Thief)
                       && event_outcome(ev) == Applied;
    const int me = _my_color();
    for (int color : ALL_COLORS) {
        const int size = has_player(bs, color) ? _inventory_for_color(bs, color).size() : 0;
        // The first call just records sizes, so powers already held when the view opens aren't
        // announced as new.
        if (_initial_inventory_recorded && _prev_inventory_count.contains(color)
            && size > _prev_inventory_count.value(color) && !(theft && event_attacker(ev) == color)) {
            if (color == me && me != None)
                _toast(QStringLiteral("پاور جمع شد"), MatchToast::SUCCESS);
            const QList<int> inv = _inventory_for_color(bs, color);
            // The newest power is taken to be the last entry. If the inventory grew by several at
            // once, that last one alone is animated.
            const int gained = inv.isEmpty() ? 0 : inv.last();
            PlayerPanel *panel = _panel_for(color);
            // The panel is the context object of the connection, which ties the callback to the
            // panel's lifetime. The callback is empty because nothing has to follow the animation.
            if (panel && gained && !LudoPowerCatalog::icon_for(gained).isNull())
                QCoro::connect(panel->play_power_gain_async(size - 1, LudoPowerCatalog::all_icons(),
                                                            LudoPowerCatalog::icon_for(gained),
                                                            LudoPowerCatalog::tint_for(gained)),
                               panel, [] {});
        }
        // Recorded for each colour, with 0 for an absent player, so the next call compares against
        // this state whether or not feedback was shown.
        _prev_inventory_count.insert(color, size);
    }
    _initial_inventory_recorded = true;
}

// --- powers ---------------------------------------------------------------------------

bool LudoGameController::thief_can_steal(const QList<int> &attacker_inventory, const QJsonValue &victim_record,
                                         int slot)
{
    if (!victim_record.isObject())
        return false;
    const QJsonObject victim = victim_record.toObject();
    if (has_won(victim))
        return false;
    const QJsonValue inv = victim.value(QLatin1String("PowerInventory"));
    if (!inv.isArray() || slot < 0 || slot >= inv.toArray().size())
        return false;
    const QJsonValue entry = inv.toArray().at(slot);
    // An entry that isn't an object, or has no PowerType, reads as 0.
    const int target = entry.isObject() ? read_int(entry.toObject().value(QLatin1String("PowerType")), 0) : 0;
    if (target == int(LudoPowerType::None))
        return false;
    // The Thief being played is spent, so one copy is removed before looking for duplicates. With
    // Thief and Swap in hand, the victim's Swap is refused, while a Freeze or the victim's own
    // Thief may be taken. A second Thief in hand would rule out stealing another.
    QList<int> kept = attacker_inventory;
    kept.removeOne(int(LudoPowerType::Thief));
    return !kept.contains(target);
}

// Lists the pawns of one colour that stand on the main track. The index is the pawn's position in
// the full token list, counted past skipped pawns, because it is later sent as the token index. If
// pawns 0 and 3 qualify, the result holds 0 and 3, not 0 and 1.
QList<LudoGameController::TokenRef> LudoGameController::_own_on_track_token_list(int color) const
{
    QList<TokenRef> out;
    const QList<QJsonObject> toks = tokens(_state_for(color));
    for (int i = 0; i < toks.size(); ++i) {
        if (!toks.at(i).isEmpty() && is_on_main_track(track_index(toks.at(i))))
            out.append({color, i});
    }
    return out;
}

QList<LudoGameController::TokenRef> LudoGameController::_opponent_on_track_token_list(int color) const
{
    QList<TokenRef> out;
    for (int c : ALL_COLORS) {
        if (c != color)
            out += _own_on_track_token_list(c);
    }
    return out;
}

QList<LudoGameController::TokenRef> LudoGameController::_swap_target_list(int color) const
{
    return _opponent_on_track_token_list(color);
}

// Seated colours other than the local one. Without a local colour, every seated player counts as
// an opponent.
QList<int> LudoGameController::_seated_opponent_colors() const
{
    QList<int> out;
    const int me = _my_color();
    for (int c : ALL_COLORS) {
        if (c != me && _is_seated(c))
            out.append(c);
    }
    return out;
}

// Opponents with at least one slot the local player could steal from. The inner loop stops at the
// first such slot, so a colour is listed once however many slots qualify.
QList<int> LudoGameController::_thief_target_colors() const
{
    QList<int> out;
    const QJsonObject bs = _board_state(_state);
    const QList<int> mine = _inventory_for_color(bs, _my_color());
    for (int c : _seated_opponent_colors()) {
        const QJsonValue rec = bs.value(player_key(c));
        for (int s = 0; s < SLOT_COUNT; ++s) {
            if (thief_can_steal(mine, rec, s)) {
                out.append(c);
                break;
            }
        }
    }
    return out;
}

// Serves to pick the refusal text for Thief: opponents may hold powers and still offer nothing
// new. Players who have finished are left out, since thief_can_steal refuses them as well.
bool LudoGameController::_any_opponent_holds_powers() const
{
    const QJsonObject bs = _board_state(_state);
    for (int c : _seated_opponent_colors()) {
        if (!has_won(player(bs, c)) && !_inventory_for_color(bs, c).isEmpty())
            return true;
    }
    return false;
}

// Tells whether a power has something to act on right now. It doesn't check whose turn it is;
// _local_power_row_data adds that. The colour argument matters for the pawn cases, while the slot
// and panel cases work from the local player, so a call for another colour would mix the two.
bool LudoGameController::_power_usable_now(int power, int color) const
{
    if (power == int(LudoPowerType::None) || LudoPowerCatalog::is_passive(power))
        return false;
    switch (LudoPowerCatalog::target_kind_of(power)) {
    case Kind::SelfInstant:
        // An instant power has no target, so what counts is whether the state still awaits a roll.
        // _begin_targeting repeats this test at the time of the tap.
        return needs_roll(_board_state(_state), true);
    case Kind::OwnToken:
        return !_own_on_track_token_list(color).isEmpty();
    case Kind::OwnThenOpponentToken:
        return !_own_on_track_token_list(color).isEmpty() && !_swap_target_list(color).isEmpty();
    case Kind::OpponentToken:
        return !_opponent_on_track_token_list(color).isEmpty();
    case Kind::OpponentPowerSlot:
        return !_thief_target_colors().isEmpty();
    case Kind::OpponentPanel:
        return !_seated_opponent_colors().isEmpty();
    default:
        return false;
    }
}

bool LudoGameController::_local_has_usable_power(int color) const
{
    for (int p : _inventory_for_color(_board_state(_state), color)) {
        if (_power_usable_now(p, color))
            return true;
    }
    return false;
}

// The fields shared by every request. The handlers add the target fields their power needs, and an
// instant power is sent with just these two.
QJsonObject LudoGameController::_activation(int power) const
{
    QJsonObject a;
    a.insert(QStringLiteral("ActivatingColor"), _my_color());
    a.insert(QStringLiteral("PowerType"), power);
    return a;
}

// Common entry for slot clicks from the panels, the dock and the dice prompt. What a click means
// depends on whether a power is pending and whose slot it was.
void LudoGameController::_on_panel_power_slot_clicked(int color, int slot)
{
    if (!_has_state)
        return;
    const int me = _my_color();
    Log::info(QStringLiteral("[Power] SlotClicked panel=%1 slot=%2 pending=%3 myColor=%4")
                  .arg(color)
                  .arg(slot)
                  .arg(_pending_power)
                  .arg(me));
    // While a power is pending, a slot on another player's panel is a target. A click on the
    // player's own slot falls through instead, so it can cancel the pending power or switch to
    // another.
    if (_pending_power != None && color != me) {
        _handle_pending_power_target_panel_slot(color, slot);
        return;
    }
    if (color != me || !_is_my_turn())
        return;
    const QList<int> inv = _inventory_for_color(_board_state(_state), me);
    if (slot < 0 || slot >= inv.size() || inv.at(slot) == int(LudoPowerType::None))
        return;
    _begin_power_activation_from_panel(slot, inv.at(slot), me);
}

void LudoGameController::_on_dock_slot_clicked(int slot)
{
    Log::info(QStringLiteral("[Power] SOURCE=Dock"));
    _on_panel_power_slot_clicked(_my_color(), slot);
}

void LudoGameController::_on_prompt_power_slot_clicked(int slot)
{
    _on_panel_power_slot_clicked(_my_color(), slot);
    // Still pending means that a target has to be picked, so the prompt must get out of the way of
    // the board. A power that was refused or sent at once has already cleared the pending state,
    // and the prompt isn't dismissed here.
    if (_pending_power != None && _match)
        _match->dismiss_dice_prompt();
}

void LudoGameController::_on_hint_cancel_pressed()
{
    _clear_power_activation();
}

// Starts using the power in one of the player's slots. Tapping the slot that is already pending
// cancels it; tapping another slot drops the old power and starts the new one.
void LudoGameController::_begin_power_activation_from_panel(int slot, int power, int color)
{
    const int me = _my_color();
    if (!_has_state || !_has_board() || me == None || !_is_my_turn())
        return;
    const QList<int> inv = _inventory_for_color(_board_state(_state), me);
    if (slot < 0 || slot >= inv.size())
        return;
    Log::info(QStringLiteral("[Power] BeginActivation slot=%1 power=%2 myColor=%3").arg(slot).arg(power).arg(me));
    // This comparison has to come before the clean-up below, which empties the source and would
    // make a second tap look like a first one.
    if (!_pending_power_source.isEmpty() && _pending_power_source.value(QStringLiteral("color")).toInt() == color
        && _pending_power_source.value(QStringLiteral("slot_index")).toInt() == slot) {
        _clear_power_activation();
        return;
    }
    _clear_selection();
    _clear_power_activation();
    // With the pawns no longer selectable for a normal move, a tap on the board can't be taken for
    // one while a power is being aimed.
    if (_board) {
        for (LudoToken *t : _board->all_tokens())
            t->set_selectable(false);
    }
    // Shield is passive and has nothing to aim, so it returns before the pending fields are set
    // and just explains itself.
    if (power == int(LudoPowerType::Shield)) {
        _show_passive_shield_hint();
        return;
    }
    // Source and power are set before targeting starts, because a refusal or an immediate send
    // inside _begin_targeting ends in _clear_power_activation, which skips most of its clean-up
    // when nothing is pending.
    _pending_power_source = {{QStringLiteral("color"), color}, {QStringLiteral("slot_index"), slot}};
    _pending_power = power;
    LudoPowerHintBar *bar = _match ? _match->power_hint_bar() : nullptr;
    if (bar) {
        bar->show_power(power, LudoPowerCatalog::icon_for(power));
        bar->setVisible(true);
    }
    _begin_targeting(slot, power);
    // While the power is still pending the dock marks its slot too.
    if (_pending_power != None) {
        if (LocalPowerDock *dock = _match ? _match->local_power_dock() : nullptr)
            dock->set_slot_selected(slot, true);
    }
}

// Sets up target picking according to the power's target kind. Each branch first makes sure that a
// target exists, so the player isn't left with a pending power that can't be completed. On return
// the power is either waiting for a target or already cleared.
void LudoGameController::_begin_targeting(int slot, int power)
{
    const int me = _my_color();
    const QJsonObject bs = _board_state(_state);
    LudoPowerHintBar *bar = _match ? _match->power_hint_bar() : nullptr;
    switch (LudoPowerCatalog::target_kind_of(power)) {
    case Kind::SelfInstant:
        if (!needs_roll(bs, true)) {
            _refuse_activation(QStringLiteral("این پاور فقط پیش از تاس انداختن قابل استفاده است"));
        } else {
            // With no target to pick, the request goes out at once. The bump on the dice button is
            // the local player's cue, since the later event shows its activator no toast.
            if (QQuickItem *button = _match ? _match->dice_button() : nullptr)
                LudoPowerVfx::play_double_dice_bump(button);
            _send_activation(_activation(power));
        }
        return;
    case Kind::OwnToken: {
        const QList<TokenRef> own = _own_on_track_token_list(me);
        if (own.isEmpty())
            _refuse_activation(QStringLiteral("توکنی روی مسیر نداری"));
        else
            _arm_token_targets(slot, own);
        return;
    }
    case Kind::OpponentToken: {
        const QList<TokenRef> theirs = _opponent_on_track_token_list(me);
        if (theirs.isEmpty())
            _refuse_activation(QStringLiteral("توکن حریفی روی مسیر نیست"));
        else
            _arm_token_targets(slot, theirs);
        return;
    }
    case Kind::OwnThenOpponentToken: {
        // A swap needs a pawn on both sides. Both are checked before the first pick, so that
        // choosing an own pawn can't lead to a second step without targets.
        const QList<TokenRef> own = _own_on_track_token_list(me);
        if (own.isEmpty())
            _refuse_activation(QStringLiteral("توکنی روی مسیر نداری"));
        else if (_swap_target_list(me).isEmpty())
            _refuse_activation(_opponent_on_track_token_list(me).isEmpty()
                                   ? QStringLiteral("توکن حریفی روی مسیر نیست")
                                   : QStringLiteral("توکن\u200Cهای حریف روی خانه\u200Cی امن\u200Cاند"));
        else
            _arm_token_targets(slot, own);
        return;
    }
    case Kind::OpponentPowerSlot:
        if (_thief_target_colors().isEmpty()) {
            // Two different dead ends: opponents hold powers but none that the player lacks, or
            // there is nothing to take at all.
            _refuse_activation(_any_opponent_holds_powers() ? LudoPowerCatalog::ThiefNothingNewToast
                                                            : QStringLiteral("حریفی برای دزدی نیست"));
        } else {
            _mark_source_slot(slot, true);
            if (bar)
                bar->set_secondary_line(LudoPowerCatalog::ThiefTargetHint);
            _highlight_stealable_inventory_slots(me);
            if (_focus)
                _focus->enter_focus({}, _thief_target_colors());
        }
        return;
    case Kind::OpponentPanel:
        if (_seated_opponent_colors().isEmpty()) {
            _refuse_activation(QStringLiteral("حریفی نیست"));
        } else {
            _mark_source_slot(slot, true);
            if (bar)
                bar->set_secondary_line(LudoPowerCatalog::FreezeTargetHint);
            // Freeze is aimed at a whole panel, so the panels are marked and not their slots. The
            // click comes back through _on_opponent_panel_clicked.
            for (int c : _seated_opponent_colors()) {
                if (PlayerPanel *panel = _panel_for(c))
                    panel->set_targetable(true);
            }
            if (_focus)
                _focus->enter_focus({}, _seated_opponent_colors());
        }
        return;
    default:
        _clear_power_activation();
        return;
    }
}

// Opens the opponents' inventories to clicks and marks the slots that can be stolen.
// _clear_power_activation takes both back, so the opening must end there on every path.
void LudoGameController::_highlight_stealable_inventory_slots(int color)
{
    const QJsonObject bs = _board_state(_state);
    const QList<int> mine = _inventory_for_color(bs, color);
    for (int c : _seated_opponent_colors()) {
        PlayerPanel *panel = _panel_for(c);
        if (!panel)
            continue;
        panel->set_inventory_interactive(true);
        const QList<int> inv = _inventory_for_color(bs, c);
        // Filled slots that can't be stolen are set to false explicitly, which removes a mark left
        // from an earlier state.
        for (int s = 0; s < inv.size(); ++s)
            panel->set_slot_targetable(s, thief_can_steal(mine, bs.value(player_key(c)), s));
    }
}

// A power that has nothing to aim at: why, and back to no pending power.
void LudoGameController::_refuse_activation(const QString &why)
{
    _toast(why, MatchToast::INFO);
    _clear_power_activation();
}

// A power aimed at pawns: its slot marked, the pawns lit and the rest of the board dimmed.
void LudoGameController::_arm_token_targets(int slot, const QList<TokenRef> &tokens)
{
    _mark_source_slot(slot, true);
    _highlight_tokens(tokens);
    if (_focus)
        _focus->enter_focus(_token_nodes(tokens), {});
}

// Explains the Shield for four seconds without making it pending. The slot that gets marked is the
// first Shield in the inventory, even if a second one was tapped.
void LudoGameController::_show_passive_shield_hint()
{
    if (!_has_board())
        return;
    LudoPowerHintBar *bar = _match ? _match->power_hint_bar() : nullptr;
    if (_match && !bar)
        return;
    if (bar) {
        bar->show_power(int(LudoPowerType::Shield), LudoPowerCatalog::icon_for(int(LudoPowerType::Shield)));
        bar->setVisible(true);
    }
    const QList<int> inv = _inventory_for_color(_board_state(_state), _my_color());
    const int slot = int(inv.indexOf(int(LudoPowerType::Shield)));
    _mark_source_slot(slot, true);
    // A repeated tap restarts the four seconds. With the old timer still running, the new hint
    // would vanish early.
    if (_shield_hint_timer)
        Clock::cancel(_shield_hint_timer);
    QPointer<LudoGameController> self(this);
    _shield_hint_timer = Clock::call_later(4.0, this, [self] {
        if (!self)
            return;
        self->_shield_hint_timer = 0;
        // Another power may have been started within the four seconds. It uses the same hint bar
        // and slot marks, so they are left alone.
        if (self->_pending_power != None)
            return;
        if (LudoPowerHintBar *b = self->_match ? self->_match->power_hint_bar() : nullptr)
            b->setVisible(false);
        if (PlayerPanel *panel = self->_panel_for(self->_my_color()))
            panel->clear_slot_selection();
    });
}

// Handles a tap on a pawn while a power is pending and sends the request once its targets are
// complete. Pawns off the main track, and pawns on the wrong side for the power, are ignored and
// the power stays pending, so the player can simply tap again.
void LudoGameController::_on_target_picked(int color, int index, int my_color)
{
    if (!is_color(color) || !_is_on_main_track_color(color, index))
        return;
    const LudoPowerType p = LudoPowerType(_pending_power);
    if (p == LudoPowerType::Tornado || p == LudoPowerType::SpeedBoost) {
        if (color != my_color)
            return;
        // The boosted pawn's index is stored before sending and isn't reset by
        // _clear_power_activation, so it outlives the pending power. Tornado plays its spin here,
        // since its event brings just a toast.
        if (p == LudoPowerType::SpeedBoost)
            _pending_speed_boost_token_index = index;
        else if (LudoToken *t = _token_node(color, index))
            LudoPowerVfx::play_tornado_spin(t);
        QJsonObject a = _activation(_pending_power);
        a.insert(QStringLiteral("TargetTokenIndex"), index);
        _send_activation(a);
    } else if (p == LudoPowerType::Swap) {
        // A negative index means that the own pawn hasn't been chosen yet. Tapping own pawn 2
        // stores 2 and waits; tapping an opponent's pawn 1 then sends TargetTokenIndex 2 with
        // TargetOpponentTokenIndex 1. During the second step, taps on own pawns are ignored.
        if (_pending_swap_own_token_index < 0) {
            if (color != my_color)
                return;
            _pending_swap_own_token_index = index;
            _show_swap_second_pick(color, index);
            return;
        }
        if (color == my_color)
            return;
        QJsonObject a = _activation(_pending_power);
        a.insert(QStringLiteral("TargetTokenIndex"), _pending_swap_own_token_index);
        a.insert(QStringLiteral("TargetPlayerColor"), color);
        a.insert(QStringLiteral("TargetOpponentTokenIndex"), index);
        _send_activation(a);
    } else if (p == LudoPowerType::Reverse) {
        if (color == my_color)
            return;
        QJsonObject a = _activation(_pending_power);
        a.insert(QStringLiteral("TargetPlayerColor"), color);
        a.insert(QStringLiteral("TargetOpponentTokenIndex"), index);
        _send_activation(a);
    }
}

// Moves the display to the second step of a swap: old highlights go, then the chosen pawn and the
// possible partners are lit.
void LudoGameController::_show_swap_second_pick(int color, int token_index)
{
    if (LudoPowerHintBar *bar = _match ? _match->power_hint_bar() : nullptr)
        bar->set_secondary_line(LudoPowerCatalog::SwapPhase2Hint);
    if (_board) {
        for (LudoToken *t : _board->all_tokens())
            t->set_highlighted(false);
    }
    LudoToken *own = _token_node(color, token_index);
    if (own)
        own->set_highlighted(true);
    _highlight_tokens(_swap_target_list(color));
    if (_focus) {
        // The chosen pawn joins the bright set so that it isn't dimmed with the rest while its
        // partner is being picked.
        QList<LudoToken *> bright = _token_nodes(_opponent_on_track_token_list(color));
        if (own)
            bright.append(own);
        _focus->enter_focus(bright, {});
    }
}

// A click on a panel as a whole is a target for Freeze alone. For the other powers it does nothing
// and leaves the pending power as it is.
void LudoGameController::_on_opponent_panel_clicked(int color)
{
    if (_pending_power == None || color == _my_color() || !is_color(color))
        return;
    if (_pending_power == int(LudoPowerType::Freeze)) {
        Log::info(QStringLiteral("[Power] Freeze target=%1").arg(color));
        QJsonObject a = _activation(_pending_power);
        a.insert(QStringLiteral("TargetPlayerColor"), color);
        _send_activation(a);
    }
}

// Takes a click on an opponent's slot as the Thief's target. The slot is tested again against the
// current _state, which may have changed since the highlights were drawn.
void LudoGameController::_handle_pending_power_target_panel_slot(int color, int slot)
{
    if (_pending_power != int(LudoPowerType::Thief))
        return;
    const QJsonObject bs = _board_state(_state);
    const QList<int> victim_inv = _inventory_for_color(bs, color);
    if (slot < 0 || slot >= victim_inv.size())
        return;
    // After a refusal the Thief stays pending, so the player can try another slot without starting
    // over.
    if (!thief_can_steal(_inventory_for_color(bs, _my_color()), bs.value(player_key(color)), slot)) {
        _toast(has_won(player(bs, color)) ? LudoPowerCatalog::ThiefVictimFinishedToast
                                          : LudoPowerCatalog::ThiefAlreadyOwnedToast,
               MatchToast::INFO);
        return;
    }
    Log::info(QStringLiteral("[Power] Thief target=%1 slot=%2 power=%3").arg(color).arg(slot).arg(victim_inv.at(slot)));
    QJsonObject a = _activation(_pending_power);
    // The power type goes along with the slot index, so the request names what the player saw in
    // that slot as well as where it was.
    a.insert(QStringLiteral("TargetPlayerColor"), color);
    a.insert(QStringLiteral("TargetPowerType"), victim_inv.at(slot));
    a.insert(QStringLiteral("TargetVictimSlotIndex"), slot);
    _send_activation(a);
}

// The way out for every power request. The log shows a dash for target fields that the power
// doesn't use.
void LudoGameController::_send_activation(const QJsonObject &activation)
{
    const auto v = [&](const char *k) {
        const QJsonValue x = activation.value(QLatin1String(k));
        return x.isUndefined() ? QStringLiteral("-") : QString::number(x.toInt());
    };
    Log::info(QStringLiteral("[Power] SendActivation type=%1 activating=%2 target=%3 targetToken=%4")
                  .arg(v("PowerType"), v("ActivatingColor"), v("TargetPlayerColor"), v("TargetTokenIndex")));
    if (_service)
        _service->send_power_activation(activation);
    // The pending state goes as soon as the request is handed over, without waiting for an
    // outcome, so a second tap can't send the same activation again. Without a service the request
    // is dropped, but the display is still reset.
    _clear_power_activation();
}

// Returns the display and the pending fields to rest. It may be called when nothing is pending,
// and the paths for cancelling, refusing, switching and sending all end here.
void LudoGameController::_clear_power_activation()
{
    if (_focus)
        _focus->exit_focus();
    LudoPowerHintBar *bar = _match ? _match->power_hint_bar() : nullptr;
    // With nothing pending, just the focus and the hint bar are reset. Slot marks stay, and the
    // dice prompt isn't refreshed.
    if (_pending_power == None && _pending_power_source.isEmpty()) {
        if (bar)
            bar->setVisible(false);
        return;
    }
    _pending_power = None;
    // -1 makes the next swap begin with the own pawn again. A leftover index would turn its first
    // tap into the second step.
    _pending_swap_own_token_index = -1;
    _pending_power_source.clear();
    if (_board) {
        _board->clear_highlights();
        for (LudoToken *t : _board->all_tokens())
            t->set_highlighted(false);
    }
    for (int color : ALL_COLORS) {
        if (PlayerPanel *panel = _panel_for(color)) {
            panel->clear_slot_selection();
            panel->clear_slot_targetable();
            panel->set_targetable(false);
            // Opponents' inventories were opened for the Thief alone and are closed again. The
            // player's own panel is skipped because its interactivity follows the turn, as set in
            // _render_local_dock.
            if (color != _my_color())
                panel->set_inventory_interactive(false);
        }
    }
    if (LocalPowerDock *dock = _match ? _match->local_power_dock() : nullptr)
        dock->clear_all_selected();
    if (bar)
        bar->setVisible(false);
    // Comes last, once the pending fields are empty, so the prompt is worked out for a state
    // without a pending power.
    _update_dice_prompt();
}

// Shows one power event from the viewer's side. Attacker and victim get their own toasts, while
// several panel effects play for onlookers too. It changes no game state.
void LudoGameController::_handle_power_event(const QJsonObject &ev)
{
    const int me = _my_color();
    const int attacker = event_attacker(ev);
    const int victim = event_victim(ev);
    const int power = event_power(ev);
    const bool i_attack = me != None && attacker == me;
    // A player who is both attacker and victim counts as the attacker, so the same event doesn't
    // show both toasts.
    const bool i_am_victim = me != None && victim == me && attacker != me;
    const LudoPowerType p = LudoPowerType(power);
    const int outcome = event_outcome(ev);
    // A blocked attack presents the Shield instead of the power that was played, since the Shield
    // is what took effect. Other failed outcomes get no flourish.
    if (_match && ((outcome == Applied && is_color(attacker)) || outcome == BlockedByShield)) {
        const int shown = outcome == BlockedByShield ? int(LudoPowerType::Shield) : power;
        _match->play_power_cast_flourish(LudoPowerCatalog::name_of(shown), LudoPowerCatalog::icon_for(shown),
                                         LudoPowerCatalog::accent_for(shown));
    }
    switch (outcome) {
    case Applied:
        switch (p) {
        case LudoPowerType::Thief:
            if (i_am_victim)
                _toast(QStringLiteral("یکی از پاورهای شما دزدیده شد"), MatchToast::WARNING);
            if (i_attack) {
                _toast(QStringLiteral("پاور حریف دزدیده شد"), MatchToast::SUCCESS);
                _play_thief_fly_from_event(ev);
            }
            break;
        case LudoPowerType::Freeze:
            // Applied Freeze events come in two forms. Without an attacker, the freeze is being
            // used up and the victim's turn is skipped; with an attacker, it has just been cast.
            // The effects node is therefore told to consume in one case and to apply in the other.
            if (attacker == None) {
                if (me != None && victim == me)
                    _toast(QStringLiteral("نوبت شما رد شد!"), MatchToast::WARNING);
                if (PowersFx *fx = _powers_fx())
                    fx->freeze_consume(victim);
            } else {
                if (i_am_victim)
                    _toast(QStringLiteral("نوبت شما یخ زد!"), MatchToast::WARNING);
                if (i_attack)
                    _toast(QStringLiteral("حریف یخ زد!"), MatchToast::SUCCESS);
                if (PlayerPanel *panel = _panel_for(victim)) {
                    if (PowersFx *fx = _powers_fx())
                        fx->freeze_apply(victim, panel, _token_items(victim), _panel_for(attacker));
                    else
                        LudoPowerVfx::play_freeze_vfx(panel);
                }
            }
            break;
        // The six squares named in both toasts are fixed text, not read from the event, so they
        // have to be kept in step with the rule by hand.
        case LudoPowerType::Reverse:
            if (i_attack)
                _toast(QStringLiteral("حریف ۶ خانه عقب رفت"), MatchToast::SUCCESS);
            if (i_am_victim)
                _toast(QStringLiteral("توکن شما ۶ خانه عقب رفت"), MatchToast::WARNING);
            if (PlayerPanel *panel = _panel_for(victim))
                LudoPowerVfx::play_reverse_vfx(panel);
            break;
        case LudoPowerType::Swap:
            if (i_attack)
                _toast(QStringLiteral("جای توکن\u200Cها عوض شد"), MatchToast::SUCCESS);
            if (i_am_victim)
                _toast(QStringLiteral("حریف توکن شما را جابه\u200Cجا کرد"), MatchToast::WARNING);
            // The swap effect runs between two panels, so it is left out unless both exist.
            if (_panel_for(attacker) && _panel_for(victim))
                LudoPowerVfx::play_swap_vfx(_panel_for(attacker), _panel_for(victim));
            break;
        case LudoPowerType::Tornado:
            if (i_attack)
                _toast(QStringLiteral("توکن شما منتقل شد"), MatchToast::SUCCESS);
            break;
        case LudoPowerType::SpeedBoost:
            if (i_attack)
                _toast(QStringLiteral("توکن شما جلو رفت"), MatchToast::SUCCESS);
            if (PlayerPanel *panel = _panel_for(attacker))
                LudoPowerVfx::play_speed_boost_vfx(panel);
            break;
        case LudoPowerType::DoubleDice:
            // The activator already saw the dice button bump when sending, so the toast is for the
            // other players.
            if (is_color(attacker) && attacker != me)
                _toast(QStringLiteral("حریف تاس دوبل فعال کرد"), MatchToast::INFO);
            break;
        default:
            break;
        }
        break;
    case BlockedByShield:
        if (i_attack)
            _toast(QStringLiteral("سپر حریف حمله را خنثی کرد"), MatchToast::WARNING);
        if (i_am_victim)
            _toast(QStringLiteral("سپر شما حمله را خنثی کرد"), MatchToast::SUCCESS);
        if (PlayerPanel *panel = _panel_for(victim)) {
            // Names the attack that was stopped for the effects node. Powers other than these four
            // give an empty string.
            const QString kind = p == LudoPowerType::Freeze    ? QStringLiteral("freeze")
                                 : p == LudoPowerType::Reverse ? QStringLiteral("reverse")
                                 : p == LudoPowerType::Swap    ? QStringLiteral("swap")
                                 : p == LudoPowerType::Thief   ? QStringLiteral("thief")
                                                               : QString();
            if (PowersFx *fx = _powers_fx())
                fx->shield_block(victim, panel, kind, _panel_for(attacker));
            else if (i_am_victim)
                LudoPowerVfx::play_shield_pulse(panel);
        }
        break;
    // This outcome and the three after it mean that the power achieved nothing. The attacker alone
    // is told why; the victim and onlookers see nothing.
    case NothingToSteal:
        if (i_attack)
            _toast(QStringLiteral("صندوقچه\u200Cی حریف خالی بود"), MatchToast::INFO);
        break;
    case InventoryFull:
        if (i_attack)
            _toast(QStringLiteral("صندوقچه\u200Cی شما پر بود"), MatchToast::WARNING);
        break;
    case NoValidTarget:
        if (i_attack)
            _toast(QStringLiteral("مقصدی یافت نشد"), MatchToast::INFO);
        break;
    case AlreadyOwned:
        if (i_attack)
            _toast(QStringLiteral("این پاور را از قبل دارید"), MatchToast::WARNING);
        break;
    default:
        break;
    }
}
