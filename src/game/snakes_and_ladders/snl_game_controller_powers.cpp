/*
 * Shows the powers players hold, lets the local player spend them, and reports how each use turned
 * out. Board state JSON comes in; the drawing methods read the state they are passed, while the
 * targeting and usability methods read the stored _last_state, so that has to be current first. A
 * tap on a local slot either sends an activation at once or sets _pending_power and lights up
 * targets. A tap on a target sends the message, and clear_power_targeting() then undoes the
 * lighting, the connections and the hint. Inventories and positions are not edited here; power
 * events are turned into a toast, a sound and sometimes a flash on a token.
 */
#include "game/snakes_and_ladders/snl_game_controller.h"

#include "core/log.h"
#include "core/services/snl_game_service.h"
#include "game/snakes_and_ladders/snl_focus_controller.h"
#include "core/frame_ticker.h"
#include "shared/ui/tween.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <QImage>
#include <QJsonDocument>

namespace {

const QString SHIELD_TOAST = QStringLiteral("سپر فعال است — اولین حملهٔ حریف را خنثی می\u200Cکند.");
const QString DOUBLE_AFTER_ROLL = QStringLiteral("تاس دوبل را باید قبل از انداختن تاس فعال کنی");
const QString NO_THIEF_VICTIM = QStringLiteral("حریفی برای دزدی نیست.");
const QString NO_REVERSE_TARGET = QStringLiteral("حریفی روی مسیر برای بازگشت نیست.");
const QString NO_FREEZE_TARGET = QStringLiteral("حریفی برای هدف\u200Cگیری نیست.");
const QString FREEZE_HINT = QStringLiteral("روی مهرهٔ بازیکنی که می\u200Cخواهی فریز کنی کلیک کن.");
const QString REVERSE_HINT = QStringLiteral("روی مهرهٔ بازیکنی که می\u200Cخواهی به عقب برانی کلیک کن.");
// %1 takes the power's display name in handle_power_event().
const QString APPLIED = QStringLiteral("%1 اعمال شد.");
const QString SHIELD_MINE = QStringLiteral("سپر شما حمله را خنثی کرد!");
const QString SHIELD_THEIRS = QStringLiteral("سپر حریف حمله را خنثی کرد!");
const QString NOTHING_TO_STEAL = QStringLiteral("دزد چیزی نیافت.");
const QString INVENTORY_FULL = QStringLiteral("انبار قدرت\u200Cها پر است.");
const QString NO_VALID_TARGET = QStringLiteral("هدف معتبری یافت نشد.");
const QString INVALID_TARGET = QStringLiteral("هدف نامعتبر.");
const QString ALREADY_OWNED = QStringLiteral("این قدرت قبلاً در انبار است.");
const QString SNAKE_MINE = QStringLiteral("سپرت تو را از نیش مار نجات داد!");
const QString SNAKE_THEIRS = QStringLiteral("سپر حریف جلوی مار را گرفت.");
const QString NEAR_OVERSHOOT = QStringLiteral("نزدیک بود! تاس بیش از حد آمد.");
const QString NEAR_BITE = QStringLiteral("آخ! درست کنار خط پایان نیش خوردی!");

// A null image becomes an invalid QVariant, so a receiver can tell "no picture" from a picture.
// render_local_dock() turns it back into a null QImage through value<QImage>().
QVariant icon_variant(int power)
{
    const QImage icon = SnlPowerCatalog::icon_for(power);
    return icon.isNull() ? QVariant() : QVariant(icon);
}


} // namespace

// ---- seat inventories

void SnlGameController::diff_snl_inventory_feedback(const QJsonObject &state)
{
    // Detects gains by comparing each seat's power count with the count stored on the previous
    // call. Only growth triggers the animation: losing a power, or swapping one for another at the
    // same count, stays silent.
    if (!_seats)
        return;
    const QJsonObject bs = SnlState::board_state(state);
    const QJsonArray players = SnlState::players(bs);
    for (int i = 0; i < players.size(); ++i) {
        const QJsonObject e = SnlState::player_at(bs, i);
        const int colour = SnlState::color_index(e, i);
        const QList<int> inv = SnlState::power_inventory(e);
        const int count = int(inv.size());
        // The first call only records, so powers already held when the board appears are not
        // animated as new. The contains() test does the same for a colour first seen later.
        if (_snl_inventory_recorded && _prev_snl_inventory_count.contains(colour)
            && count > _prev_snl_inventory_count.value(colour)) {
            // The newest power is taken to be the last entry. If the count goes from 1 to 3 in one
            // state, only the entry at index 2 is animated.
            const int power = inv.at(count - 1);
            PlayerPanel *panel = _seats->panel_for(colour);
            const QImage icon = SnlPowerCatalog::icon_for(power);
            // The animation runs on its own and this loop does not wait for it. The panel is the
            // context object, so the callback is dropped if the panel is destroyed first.
            if (panel && !icon.isNull())
                QCoro::connect(panel->play_power_gain_async(count - 1, SnlPowerCatalog::all_icons(), icon,
                                                            SnlPowerCatalog::tint_for(power)),
                               panel, [] {});
        }
        // Stored even when there was no panel or icon to animate, so the same gain is not replayed
        // by a later call.
        _prev_snl_inventory_count[colour] = count;
    }
    // Set after the loop, so the whole first pass counts as the baseline for every seat.
    _snl_inventory_recorded = true;
}

// Redraws the inventory, shield mark and frost of each seat that has a panel. It works from the
// given state alone and keeps no history, so it can be repeated with the same state; gains are
// animated by diff_snl_inventory_feedback().
void SnlGameController::update_power_inventories(const QJsonObject &state)
{
    if (!_seats)
        return;
    const QJsonObject bs = SnlState::board_state(state);
    const QJsonArray players = SnlState::players(bs);
    for (int i = 0; i < players.size(); ++i) {
        const QJsonObject e = SnlState::player_at(bs, i);
        PlayerPanel *panel = _seats->panel_for(SnlState::color_index(e, i));
        if (!panel)
            continue;
        QList<QImage> icons;
        QList<QColor> tints;
        const QList<int> inv = SnlState::power_inventory(e);
        // Always fills SLOT_COUNT entries, so a slot that has just been emptied is redrawn too.
        // With two powers held, slots 0 and 1 get them and the others get power 0; entries past
        // SLOT_COUNT are not drawn.
        for (int s = 0; s < SnlState::SLOT_COUNT; ++s) {
            const int power = s < inv.size() ? inv.at(s) : 0;
            icons << SnlPowerCatalog::icon_for(power);
            tints << QColor(Qt::white);
        }
        panel->render_inventory(icons, tints);
        panel->set_shield_active(SnlState::has_shield(e));
        // Called for unfrozen players as well, since passing false is what hides the frost after a
        // thaw.
        apply_frozen_overlay(panel, SnlState::is_frozen(e));
    }
}

// Builds one overlay per panel on the first call, whatever the value of frozen, then only switches
// its visibility on later calls.
void SnlGameController::apply_frozen_overlay(PlayerPanel *panel, bool frozen)
{
    if (!panel)
        return;
    // A panel without an entry gives a null pointer here, which leads to the creation below.
    QPointer<QQuickItem> overlay = _frozen_overlays.value(panel);
    if (!overlay) {
        // A frost that covers the panel and lets every tap through (it takes no input).
        QQmlEngine *engine = qmlEngine(this);
        if (!engine)
            return;
        QQmlComponent c(engine);
        c.setData("import QtQuick\nRectangle { objectName: \"FrozenOverlay\"; anchors.fill: parent; "
                  "color: Qt.rgba(0.55, 0.82, 0.98, 0.3); visible: false; enabled: false; z: 50 }\n",
                  QUrl(QStringLiteral("qrc:/snl_make/FrozenOverlay.qml")));
        // beginCreate() makes the item without evaluating its bindings. That leaves room to set
        // the parent before completeCreate() evaluates "anchors.fill: parent"; with a plain
        // create() the binding would first run with no parent.
        auto *item = qobject_cast<QQuickItem *>(c.beginCreate(engine->rootContext()));
        if (!item)
            return;
        // The parent item decides where the frost is drawn; the QObject parent below decides who
        // deletes it. Both are needed: the first makes it cover the panel, the second makes it die
        // with the panel.
        item->setParentItem(panel);
        item->setParent(panel);
        c.completeCreate();
        overlay = item;
        // Stored only after a successful creation, so a failed attempt is tried again on the next
        // call.
        _frozen_overlays.insert(panel, overlay);
    }
    overlay->setVisible(frozen);
}

// ---- local rows and dock

QVariantList SnlGameController::_local_power_row_data(const QJsonObject &state, bool is_local_turn) const
{
    // Returns one map per slot, SLOT_COUNT in all. If the local id is empty or not among the
    // players, the inventory stays empty and every row describes an empty slot with power 0.
    QVariantList rows;
    QList<int> inv;
    const QString local_id = _my_title_player_id();
    const QJsonObject bs = SnlState::board_state(state);
    if (!local_id.isEmpty()) {
        const int i = SnlState::index_of_player(bs, local_id);
        if (i >= 0)
            inv = SnlState::power_inventory(SnlState::player_at(bs, i));
    }
    for (int s = 0; s < SnlState::SLOT_COUNT; ++s) {
        const int power = s < inv.size() ? inv.at(s) : 0;
        // The icon and power come from the state argument, but "usable" goes through
        // _power_usable_now(), which reads _last_state. The two must be the same state for the
        // flags to fit the icons. An empty slot is neither passive nor usable.
        QVariantMap row{{"icon", icon_variant(power)},
                        {"tint", QColor(Qt::white)},
                        {"passive", power != 0 && SnlPowerCatalog::is_passive(power)},
                        {"usable", power != 0 && is_local_turn && _power_usable_now(power, local_id)},
                        {"power", power}};
        rows << row;
    }
    return rows;
}

void SnlGameController::render_local_dock(const QJsonObject &state, bool is_local_turn)
{
    // Without a local id there is no entry to look up, so the dock keeps what it last showed
    // instead of being blanked.
    if (!_local_power_dock || _my_title_player_id().isEmpty())
        return;
    const QVariantList rows = _local_power_row_data(state, is_local_turn);
    QList<QImage> icons;
    QList<QColor> tints;
    for (const QVariant &r : rows) {
        // An empty slot's invalid variant yields a null QImage, which keeps the list positions
        // equal to the slot numbers.
        icons << r.toMap().value("icon").value<QImage>();
        tints << r.toMap().value("tint").value<QColor>();
    }
    _local_power_dock->render(icons, tints);
    for (int s = 0; s < rows.size(); ++s)
        _local_power_dock->set_slot_passive(s, rows[s].toMap().value("passive").toBool());
    _local_power_dock->set_active(is_local_turn);
    for (int s = 0; s < rows.size(); ++s)
        _local_power_dock->set_slot_usable(s, rows[s].toMap().value("usable").toBool());
}

// ---- usable now and targets

bool SnlGameController::_power_usable_now(int power, const QString &local_id) const
{
    // Tells whether tapping this power could do something in _last_state. It does not look at
    // whose turn it is; _local_power_row_data() adds that condition itself. Shield ends in the
    // default branch because it is never activated by a tap.
    const QJsonObject bs = SnlState::board_state(_last_state);
    switch (SnlPowerType(power)) {
    // Doubling the dice only makes sense while the roll is still to come, the same test that
    // _on_local_slot_clicked() applies.
    case SnlPowerType::DoubleDice: return SnlState::needs_roll(bs);
    case SnlPowerType::SpeedBoost: return true;
    case SnlPowerType::Thief: return !_snl_thief_target_colors(local_id).isEmpty();
    // Reverse needs an opponent already on the track, while Freeze below accepts one that has not
    // entered yet.
    case SnlPowerType::Reverse: return !_snl_opponent_targets(local_id, true).isEmpty();
    case SnlPowerType::Freeze: return !_snl_opponent_targets(local_id, false).isEmpty();
    default: return false;
    }
}

// True as soon as one held power passes _power_usable_now(). A local id that is not among the
// players gives false.
bool SnlGameController::_local_has_usable_power(const QString &local_id) const
{
    const QJsonObject bs = SnlState::board_state(_last_state);
    const int i = SnlState::index_of_player(bs, local_id);
    if (i < 0)
        return false;
    for (int power : SnlState::power_inventory(SnlState::player_at(bs, i)))
        if (_power_usable_now(power, local_id))
            return true;
    return false;
}

// Returns positions in the player list, not colours. _show_piece_targets() uses them directly as
// indexes into _token_nodes, so the two lists must keep the same order.
QList<int> SnlGameController::_snl_opponent_targets(const QString &local_id, bool require_on_track) const
{
    QList<int> out;
    const QJsonObject bs = SnlState::board_state(_last_state);
    // Limited to the pieces on the board, so a listed player without a piece is not offered as a
    // target.
    const int n = std::min(int(SnlState::players(bs).size()), _pieces_on_board());
    for (int i = 0; i < n; ++i) {
        const QJsonObject e = SnlState::player_at(bs, i);
        const QString id = SnlState::player_id(e);
        if (id.isEmpty() || id == local_id || SnlState::has_won(e))
            continue;
        // A position below 1 means the piece is not on the track. An opponent at 0 is therefore
        // left out for Reverse but kept for Freeze.
        if (require_on_track && SnlState::position(e) < 1)
            continue;
        out << i;
    }
    return out;
}

// Returns colours, unlike _snl_opponent_targets(), because a thief's victim is chosen on a seat
// panel and the focus layer takes colours for that.
QList<int> SnlGameController::_snl_thief_target_colors(const QString &local_id) const
{
    QList<int> out;
    const QJsonObject bs = SnlState::board_state(_last_state);
    const int me = SnlState::index_of_player(bs, local_id);
    // If the local player is not found this is a null value, not an empty array. thief_can_steal()
    // then skips its full-bag and duplicate checks.
    const QJsonValue mine = me >= 0 ? SnlState::power_inventory_value(SnlState::player_at(bs, me)) : QJsonValue();
    const QJsonArray players = SnlState::players(bs);
    for (int i = 0; i < players.size(); ++i) {
        const QJsonObject e = SnlState::player_at(bs, i);
        const QString id = SnlState::player_id(e);
        if (id.isEmpty() || id == local_id)
            continue;
        // Counts the raw JSON array, because thief_can_steal() and the activation message both use
        // indexes into that array.
        const int slot_total = int(SnlState::power_inventory_value(e).toArray().size());
        for (int s = 0; s < slot_total; ++s)
            if (thief_can_steal(mine, e, s)) {
                out << SnlState::color_index(e, i);
                // One stealable slot is enough; going on would list the same colour once per slot.
                break;
            }
    }
    return out;
}

// Used only to word the refusal: it separates "opponents hold powers, but none you can take" from
// "nobody has anything to steal". Players who have finished do not count.
bool SnlGameController::_snl_any_opponent_holds_powers(const QString &local_id) const
{
    const QJsonObject bs = SnlState::board_state(_last_state);
    const QJsonArray players = SnlState::players(bs);
    for (int i = 0; i < players.size(); ++i) {
        const QJsonObject e = SnlState::player_at(bs, i);
        const QString id = SnlState::player_id(e);
        if (!id.isEmpty() && id != local_id && !SnlState::has_won(e) && SnlState::power_count(e) > 0)
            return true;
    }
    return false;
}

// Counts every array entry, including the Thief card about to be spent, so a player at the limit
// cannot steal even though using the card would free a place. A value that is not an array is
// never full.
bool SnlGameController::thief_bag_full(const QJsonValue &attacker_inv)
{
    return attacker_inv.isArray() && attacker_inv.toArray().size() >= SnlPowerCatalog::MaxPowersPerPlayer;
}

// The single rule for whether a slot can be robbed. The usability check, the slot highlighting and
// the final tap all ask here, so changing it changes all three together.
bool SnlGameController::thief_can_steal(const QJsonValue &attacker_inv, const QJsonValue &victim, int slot_index)
{
    if (thief_bag_full(attacker_inv))
        return false;
    if (!victim.isObject() || SnlState::has_won(victim.toObject()))
        return false;
    const QJsonValue inv = SnlState::power_inventory_value(victim.toObject());
    if (!inv.isArray() || slot_index < 0 || slot_index >= inv.toArray().size())
        return false;
    const QJsonValue slot = inv.toArray().at(slot_index);
    if (!slot.isObject())
        return false;
    const int power = SnlState::whole(slot.toObject(), QStringLiteral("PowerType"));
    // An empty or unknown entry can stand in the victim's array; there is nothing to take from it.
    if (!SnlState::is_power(power))
        return false;
    if (!attacker_inv.isArray())
        return true;
    // The first Thief in the attacker's bag is the card being spent, so it does not count as a
    // duplicate. Holding Thief and Reverse, the player may steal a Thief but not a Reverse;
    // holding two Thieves, a third is refused because the second one matches.
    bool passed_thief = false;
    for (const QJsonValue &v : attacker_inv.toArray()) {
        const int held = SnlState::whole(v.toObject(), QStringLiteral("PowerType"));
        if (held == int(SnlPowerType::Thief) && !passed_thief) {
            passed_thief = true;
            continue;
        }
        if (held == power)
            return false;
    }
    return true;
}

// ---- slot taps and targeting

void SnlGameController::_on_local_slot_clicked(int slot_index)
{
    // While targeting is active, a tap on any slot only cancels it. Choosing another power takes a
    // second tap.
    if (_pending_power != PowerType::None) {
        clear_power_targeting();
        return;
    }
    if (!_has_last_state)
        return;
    // The local entry goes by its account id, never by list position or colour.
    const QJsonObject bs = SnlState::board_state(_last_state);
    const int me = SnlState::index_of_player(bs, _my_title_player_id());
    if (me < 0)
        return;
    const QList<int> inv = SnlState::power_inventory(SnlState::player_at(bs, me));
    // Also stops taps on drawn slots past the end of the inventory and on empty entries.
    if (slot_index < 0 || slot_index >= inv.size() || inv.at(slot_index) == 0)
        return;
    const auto power = SnlPowerType(inv.at(slot_index));
    switch (power) {
    // Shield works by itself when an attack comes, so the tap only explains it and sends nothing.
    case SnlPowerType::Shield:
        _toast(SHIELD_TOAST);
        return;
    case SnlPowerType::DoubleDice:
        if (!SnlState::needs_roll(bs)) {
            _toast(DOUBLE_AFTER_ROLL);
            return;
        }
        // With the roll still to come, DoubleDice is sent just like SpeedBoost: no target, only
        // the power type.
        [[fallthrough]];
    case SnlPowerType::SpeedBoost:
        _send_power(QJsonObject{{"PowerType", int(power)}});
        return;
    default:
        begin_targeting_for_power(int(power));
        // begin_targeting_for_power() leaves _pending_power at None when it refuses. The dice
        // prompt is therefore dismissed only if targeting really began; clear_power_targeting()
        // brings it back.
        if (_pending_power != PowerType::None)
            if (MatchControllerBase *m = match())
                m->dismiss_dice_prompt();
    }
}

void SnlGameController::_send_power(QJsonObject activation)
{
    // The one exit for all activations. The message holds PowerType alone for untargeted powers;
    // the targeting methods add the target fields before calling.
    if (SnlGameService *svc = _service())
        svc->send_power_activation(activation);
}

// Starts the choice of a target for Thief, Reverse or Freeze. _pending_power is set only after at
// least one target is found, so callers can read it to learn whether targeting started.
void SnlGameController::begin_targeting_for_power(int power)
{
    if (!_has_last_state)
        return;
    const QString local_id = _my_title_player_id();
    const QJsonObject bs = SnlState::board_state(_last_state);
    if (power == int(SnlPowerType::Thief)) {
        const int me = SnlState::index_of_player(bs, local_id);
        // Tested before looking for victims: a full bag also makes the colour list empty, and the
        // player would then get a toast giving the wrong reason.
        if (me >= 0 && thief_bag_full(SnlState::power_inventory_value(SnlState::player_at(bs, me)))) {
            _toast(SnlPowerCatalog::ThiefBagFullToast);
            return;
        }
        const QList<int> colours = _snl_thief_target_colors(local_id);
        if (colours.isEmpty()) {
            _toast(_snl_any_opponent_holds_powers(local_id) ? SnlPowerCatalog::ThiefNothingNewToast : NO_THIEF_VICTIM);
            return;
        }
        _pending_power = PowerType::Thief;
        highlight_opponent_occupied_slots(local_id);
        for (const auto &p : std::as_const(_subscribed_opponent_panels)) {
            if (!p)
                continue;
            // Slots on opponent panels react to taps only during thief targeting;
            // clear_power_targeting() switches this off again.
            p->set_inventory_interactive(true);
            QPointer<PlayerPanel> panel = p;
            // The connection is kept by panel so that clear_power_targeting() can cut exactly this
            // one. The handler holds a QPointer and does nothing if the panel is gone.
            _slot_handlers.insert(p, connect(p, &PlayerPanel::power_slot_clicked, this, [this, panel](int slot) {
                if (panel)
                    on_opponent_slot_clicked_for_panel(panel, slot);
            }));
        }
        // The first list is for tokens and the second for seat colours. A thief aims at panels, so
        // the token list stays empty.
        if (SnlFocusController *focus = get_focus())
            focus->enter_focus({}, colours);
        if (_hint_bar)
            _hint_bar->show_text(icon_variant(power), SnlPowerCatalog::name_of(power), SnlPowerCatalog::ThiefTargetHint);
        return;
    }
    // Any other power ends here with nothing pending and nothing lit.
    if (power != int(SnlPowerType::Reverse) && power != int(SnlPowerType::Freeze))
        return;
    const bool reverse = power == int(SnlPowerType::Reverse);
    const QList<int> targets = _snl_opponent_targets(local_id, reverse);
    if (targets.isEmpty()) {
        _toast(reverse ? NO_REVERSE_TARGET : NO_FREEZE_TARGET);
        return;
    }
    // _send_piece_target() reads this value to fill in the message, and ignores taps while it is
    // None.
    _pending_power = PowerType(power);
    _show_piece_targets(targets);
    if (_hint_bar)
        _hint_bar->show_text(icon_variant(power), SnlPowerCatalog::name_of(power), reverse ? REVERSE_HINT : FREEZE_HINT);
}

void SnlGameController::_show_piece_targets(const QList<int> &indices)
{
    // Collects only the tokens that exist. An index without a token is skipped, so the focus layer
    // gets just the pieces that can be tapped.
    QList<SnlToken *> lit;
    for (int i : indices) {
        if (i < 0 || i >= _token_nodes.size() || !_token_nodes.at(i))
            continue;
        SnlToken *token = _token_nodes.at(i);
        token->set_highlighted(true, false);
        token->set_targetable(true);
        QPointer<SnlToken> t(token);
        // Kept by token so that _clear_piece_targets() can find both the connection and the piece
        // to reset.
        _token_handlers.insert(token, connect(token, &SnlToken::clicked, this, [this, t] {
            if (t)
                on_opponent_token_clicked_for_targeting(t);
        }));
        lit << token;
    }
    if (SnlFocusController *focus = get_focus())
        focus->enter_focus(lit, {});
}

void SnlGameController::_clear_piece_targets()
{
    // The keys are plain pointers and a token may have been deleted since targeting began. Each is
    // therefore looked up in _token_nodes before it is used; cutting the connection needs no live
    // token.
    for (auto it = _token_handlers.begin(); it != _token_handlers.end(); ++it) {
        disconnect(it.value());
        SnlToken *token = it.key();
        bool alive = false;
        for (const auto &t : std::as_const(_token_nodes))
            alive = alive || t == token;
        // _commit_token keeps its highlight and targetable state, which this cleanup must not
        // switch off.
        if (alive && token != _commit_token) {
            token->set_highlighted(false, false);
            token->set_targetable(false);
        }
    }
    _token_handlers.clear();
}

// Marks each slot on the opponents' panels as stealable or not, using the same rule that is
// applied again on the tap. It sets false as well as true, so marks from an earlier state do not
// linger.
void SnlGameController::highlight_opponent_occupied_slots(const QString &local_id)
{
    const QJsonObject bs = SnlState::board_state(_last_state);
    const int me = SnlState::index_of_player(bs, local_id);
    const QJsonValue mine = me >= 0 ? SnlState::power_inventory_value(SnlState::player_at(bs, me)) : QJsonValue();
    for (const auto &panel : std::as_const(_subscribed_opponent_panels)) {
        if (!panel)
            continue;
        const QString id = panel->PlayerId;
        if (id.isEmpty() || id == local_id)
            continue;
        // The panel is matched to its player by account id, so seat order and list order may
        // differ.
        const int i = SnlState::index_of_player(bs, id);
        if (i < 0)
            continue;
        const QJsonObject victim = SnlState::player_at(bs, i);
        const int slot_total = int(SnlState::power_inventory_value(victim).toArray().size());
        // The JSON array may be longer than the number of slots a panel shows, hence the smaller
        // of the two.
        for (int s = 0; s < std::min(slot_total, SnlState::SLOT_COUNT); ++s)
            panel->set_slot_targetable(s, thief_can_steal(mine, victim, s));
    }
}

void SnlGameController::on_opponent_slot_clicked_for_panel(PlayerPanel *panel, int slot_index)
{
    // Checks everything again from _last_state, because a newer state may have replaced the one
    // the slots were highlighted for.
    if (_pending_power != PowerType::Thief || !_has_last_state || !panel)
        return;
    const QJsonObject bs = SnlState::board_state(_last_state);
    const QString victim_id = panel->PlayerId;
    const int vi = SnlState::index_of_player(bs, victim_id);
    if (vi < 0)
        return;
    const QJsonObject victim = SnlState::player_at(bs, vi);
    const QJsonArray vinv = SnlState::power_inventory_value(victim).toArray();
    if (slot_index < 0 || slot_index >= vinv.size())
        return;
    const int power = SnlState::whole(vinv.at(slot_index).toObject(), QStringLiteral("PowerType"));
    // A tap on an empty slot is ignored without a toast and targeting stays active, so the player
    // can pick again.
    if (!SnlState::is_power(power))
        return;
    const int me = SnlState::index_of_player(bs, _my_title_player_id());
    const QJsonValue mine = me >= 0 ? SnlState::power_inventory_value(SnlState::player_at(bs, me)) : QJsonValue();
    // The slot is already known to hold a valid power, so three reasons for refusal remain: a full
    // bag, a victim who has finished, or a power already owned. That is why the last branch needs
    // no test of its own. Targeting stays active after the toast.
    if (!thief_can_steal(mine, victim, slot_index)) {
        if (thief_bag_full(mine))
            _toast(SnlPowerCatalog::ThiefBagFullToast);
        else if (SnlState::has_won(victim))
            _toast(SnlPowerCatalog::ThiefVictimFinishedToast);
        else
            _toast(SnlPowerCatalog::ThiefAlreadyOwnedToast);
        return;
    }
    Log::info(QStringLiteral("[SnlPower] Thief target={Target} slot={Slot} power={Power}"),
              {{"Target", victim_id}, {"Slot", slot_index}, {"Power", power}});
    // Names the stolen power by type and by its index in the victim's inventory array, both taken
    // from the same state.
    _send_power(QJsonObject{{"PowerType", int(SnlPowerType::Thief)},
                            {"TargetPlayerId", victim_id},
                            {"TargetPowerType", power},
                            {"TargetVictimSlotIndex", slot_index}});
    clear_power_targeting();
}

void SnlGameController::on_opponent_token_clicked_for_targeting(SnlToken *token)
{
    if (!token)
        return;
    _send_piece_target(token->player_index());
}

void SnlGameController::_send_piece_target(int index)
{
    // Drops a tap that arrives after targeting has ended.
    if (_pending_power == PowerType::None || !_has_last_state)
        return;
    const QJsonObject bs = SnlState::board_state(_last_state);
    if (index < 0 || index >= SnlState::players(bs).size())
        return;
    // The list index is turned into an account id before sending, so the message does not depend
    // on player order.
    const QString target = SnlState::player_id(SnlState::player_at(bs, index));
    if (target.isEmpty())
        return;
    Log::info(QStringLiteral("[SnlPower] {Power} target={Target}"), {{"Power", int(_pending_power)}, {"Target", target}});
    _send_power(QJsonObject{{"PowerType", int(_pending_power)}, {"TargetPlayerId", target}});
    // Has to come after the send, because it resets the _pending_power that the message is built
    // from.
    clear_power_targeting();
}

void SnlGameController::_on_hint_cancel()
{
    clear_power_targeting();
}

// Ends targeting by every route: target sent, cancelled from the hint bar, or a second tap on a
// local slot. It can also run with nothing pending; the cleanup then finds little to undo.
void SnlGameController::clear_power_targeting()
{
    if (_focus)
        _focus->exit_focus();
    _pending_power = PowerType::None;
    for (const auto &panel : std::as_const(_subscribed_opponent_panels)) {
        if (!panel)
            continue;
        // Only panels wired for thief targeting have an entry here, so the others keep their
        // inventory interactivity unchanged.
        if (_slot_handlers.contains(panel)) {
            disconnect(_slot_handlers.take(panel));
            panel->set_inventory_interactive(false);
        }
        panel->set_targetable(false);
        panel->clear_slot_selection();
        panel->clear_slot_targetable();
    }
    _slot_handlers.clear();
    _clear_piece_targets();
    if (_hint_bar)
        _hint_bar->setVisible(false);
    // Comes last, when _pending_power and the lighting are already reset, so the prompt returns to
    // an ordinary board.
    _restore_dice_prompt_if_pending();
}

void SnlGameController::_restore_dice_prompt_if_pending()
{
    // No prompt is raised while the controller is being taken down or before a state and a match
    // exist.
    if (_tearing_down || !match() || !_has_last_state)
        return;
    const QJsonObject bs = SnlState::board_state(_last_state);
    const QString local_id = _my_title_player_id();
    const auto current = SnlState::current_player(bs);
    // The prompt returns only if the local player still owes a roll, no draft is waiting and no
    // roll is already under way. After sending a Freeze before rolling, for example, it comes
    // back; after the roll it does not.
    if (SnlState::needs_roll(bs) && !local_id.isEmpty() && current && SnlState::player_id(*current) == local_id
        && !_is_draft_pending(bs) && !_roll_in_flight)
        _show_roll_prompt(_last_state);
}

// ---- events

void SnlGameController::handle_power_event(const std::optional<SnlState::PowerEvent> &evt)
{
    if (!evt)
        return;
    // The same event can be handed in more than once, so its compact JSON plus power and outcome
    // serves as its identity. Only the latest key is kept: A, A plays once, but A, B, A plays
    // three times.
    const QString key = QString::fromUtf8(QJsonDocument(evt->record).toJson(QJsonDocument::Compact))
                        + QStringLiteral("|%1|%2").arg(evt->Power).arg(evt->Outcome);
    if (key == _last_power_event_hash)
        return;
    // Stored before the outcome is examined, so an unknown outcome also counts as seen.
    _last_power_event_hash = key;
    // Without the empty test, an event with no victim would match a local player whose id is not
    // known yet.
    const bool victim_local = !evt->VictimPlayerId.isEmpty() && evt->VictimPlayerId == _my_title_player_id();
    QString toast, sound;
    switch (SnlPowerEventOutcome(evt->Outcome)) {
    case SnlPowerEventOutcome::Applied:
        toast = APPLIED.arg(SnlPowerCatalog::name_of(evt->Power));
        switch (SnlPowerType(evt->Power)) {
        case SnlPowerType::SpeedBoost: sound = QStringLiteral("power_speed"); break;
        case SnlPowerType::Reverse: sound = QStringLiteral("power_reverse"); break;
        case SnlPowerType::DoubleDice: sound = QStringLiteral("dice_roll"); break;
        case SnlPowerType::Shield: sound = QStringLiteral("power_shield"); break;
        case SnlPowerType::Thief: sound = QStringLiteral("piece_capture"); break;
        // Covers Freeze, which has no case above, and any unknown power.
        default: sound = QStringLiteral("ui_tone"); break;
        }
        break;
    case SnlPowerEventOutcome::BlockedByShield:
        toast = victim_local ? SHIELD_MINE : SHIELD_THEIRS;
        sound = QStringLiteral("power_shield");
        break;
    case SnlPowerEventOutcome::NothingToSteal: toast = NOTHING_TO_STEAL; sound = QStringLiteral("illegal_move"); break;
    case SnlPowerEventOutcome::InventoryFull: toast = INVENTORY_FULL; sound = QStringLiteral("illegal_move"); break;
    case SnlPowerEventOutcome::NoValidTarget: toast = NO_VALID_TARGET; sound = QStringLiteral("illegal_move"); break;
    case SnlPowerEventOutcome::InvalidTarget: toast = INVALID_TARGET; sound = QStringLiteral("illegal_move"); break;
    case SnlPowerEventOutcome::AlreadyOwned: toast = ALREADY_OWNED; sound = QStringLiteral("illegal_move"); break;
    case SnlPowerEventOutcome::BlockedSnake:
        toast = victim_local ? SNAKE_MINE : SNAKE_THEIRS;
        sound = QStringLiteral("power_shield");
        break;
    // An unknown outcome is skipped in full: no toast, no sound, no flash.
    default:
        return;
    }
    _toast(toast);
    _play(sound);
    // Both outcomes mean that a shield took the hit, so the token of its owner flashes.
    if (evt->Outcome == int(SnlPowerEventOutcome::BlockedByShield) || evt->Outcome == int(SnlPowerEventOutcome::BlockedSnake))
        flash_shield_block_on_token(evt->VictimPlayerId);
}

void SnlGameController::flash_shield_block_on_token(const QString &player_id)
{
    // An id that is not in the state, or a player without a token, simply gets no flash.
    const int i = SnlState::index_of_player(SnlState::board_state(_last_state), player_id);
    if (i < 0 || i >= _token_nodes.size() || !_token_nodes.at(i))
        return;
    SnlToken *token = _token_nodes.at(i);
    token->set_flash_color(SnlPowerCatalog::accent_for(int(SnlPowerType::Shield)));
    // Starts from zero so that each flash rises fully, then the tween goes up quickly (0.12) and
    // fades more slowly (0.35).
    token->set_flash(0.0);
    Tween::create(token)->track(token, "flash", 1.0, 0.12)->then()->track(token, "flash", 0.0, 0.35);
}

void SnlGameController::handle_near_miss_sting(const std::optional<SnlState::Move> &move)
{
    // Shows a toast for two kinds of bad luck: a roll too high to move, or a snake bite on 99. Any
    // other move is ignored.
    if (!move)
        return;
    const bool overshoot = move->NoMove;
    const bool bite = move->HitSnake && move->LandedPosition == 99;
    if (!overshoot && !bite)
        return;
    // Identifies the sting by start, landing and kind: a bite after moving from 96 to 99 gives
    // "96|99|2". Equal keys in a row give one toast, so a state delivered again does not repeat
    // it.
    const QString key = QStringLiteral("%1|%2|%3").arg(move->FromPosition).arg(move->LandedPosition).arg(overshoot ? 1 : 2);
    if (key == _last_near_miss_hash)
        return;
    _last_near_miss_hash = key;
    _toast(overshoot ? NEAR_OVERSHOOT : NEAR_BITE);
}
