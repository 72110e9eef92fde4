// The match controller's operations during play: dice, the power flourish, chat,
// emotes, gem actions and the power-pickup picker.
#include "match/controller/match_controller_base.h"

#include "core/backend/backend_profile.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/services/chat_net_service.h"
#include "core/services/emote_net_service.h"
#include "core/services/game_service_base.h"
#include "core/services/player_state.h"
#include "core/json_read.h"
#include "core/network/wire.h"
#include "match/dice_throw/dice_themes.h"
#include "match/dice_throw/dice_throw.h"
#include "match/gem_actions_config.h"
#include "match/overlays/chat_dock.h"
#include "match/overlays/player_panel.h"
#include "match/powers/buy_power_popup.h"
#include "match/powers/local_power_dock.h"
#include "match/powers/power_pickup_picker.h"
#include "shared/catalog/emote_catalog.h"
#include "shared/catalog/power_pickup_catalog.h"
#include "shared/ui/async_safe.h"
#include "shared/ui/callable.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_tree.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <limits>

namespace {

// The dice player's values, whole and in range (it hands them over as variants).
QList<int> ints_of(const QVariantList &values)
{
    QList<int> out;
    // A value that does not convert to a number reads as 0 and so becomes 1; a 9 becomes 6.
    for (const QVariant &v : values)
        out << std::clamp(v.toInt(), 1, 6);
    return out;
}

// The side the dice come from, wrapped as a QObject pointer. A missing panel gives an invalid
// variant, which dice_begin_anticipation replaces with "bottom".
QVariant panel_side(QQuickItem *panel)
{
    return panel ? QVariant::fromValue<QObject *>(panel) : QVariant();
}

// Prefers the effects found for the item and falls back to the shared instance. The result can
// still be null, so callers check it.
ScreenFx *screen_fx(QQuickItem *item)
{
    if (ScreenFx *fx = ScreenFx::find(item))
        return fx;
    return ScreenFx::Instance();
}

// A banner icon: the image itself, none for a null one.
QVariant icon_arg(const QImage &icon)
{
    return icon.isNull() ? QVariant() : QVariant(icon);
}

} // namespace

// --- dice ----------------------------------------------------------------------------

QString MatchControllerBase::_dice_theme_key() const
{
    return DiceThemes::key_for_local_player();
}

DiceThrowModal *MatchControllerBase::_dice_modal() const
{
    return _overlays ? _overlays->dice_prompt() : nullptr;
}

// Opens the prompt for the local throw. With physical dice, the throw action is wrapped so that
// the dice start to rattle before the caller's action runs; without them the action is passed on
// unchanged.
void MatchControllerBase::show_dice_prompt(std::function<void()> on_throw, const QList<PowerRowEntry> &powers,
                                           std::function<void(int)> on_power)
{
    if (_match_concluded)
        return;
    DiceThrowBase *dice = physical_dice();
    // The prompt is told whether thrown dice answer it.
    if (DiceThrowModal *prompt = _dice_modal())
        prompt->set_external_dice(dice != nullptr);
    std::function<void()> action = std::move(on_throw);
    if (dice) {
        // The overlays keep the action, so it must cope with a controller that is gone by the time
        // the player throws.
        QPointer<MatchControllerBase> self(this);
        action = [self, given = std::move(action)] {
            if (!self)
                return;
            self->dice_begin_anticipation(panel_side(self->_resolve_local_panel()), self->_local_dice_count());
            // Must follow the call above, which clears this flag. It marks the rattle as started
            // from the local prompt, so that dismissing the prompt knows to stop it.
            self->_dice_local_rattle = true;
            if (given)
                given();
        };
    }
    if (_overlays)
        _overlays->show_dice_prompt(std::move(action), powers, std::move(on_power));
}

// Answers an open prompt with the rolled values. Physical dice then throw them from the local
// panel; without such dice a short screen shake takes the place of the throw.
void MatchControllerBase::resolve_dice_throw(const QList<int> &values)
{
    if (physical_dice()) {
        if (_overlays)
            _overlays->resolve_dice_throw(values);
        dice_throw(values, panel_side(_resolve_local_panel()));
        return;
    }
    if (ScreenFx *fx = screen_fx(this))
        fx->shake(NO_DICE_SHAKE_STRENGTH, NO_DICE_SHAKE_SEC);
    if (_overlays)
        _overlays->resolve_dice_throw(values);
}

// Stops the rattle only if the local prompt started it. One begun through dice_begin_anticipation
// for another side keeps going.
void MatchControllerBase::dismiss_dice_prompt()
{
    if (_overlays)
        _overlays->dismiss_dice_prompt();
    if (_dice_local_rattle)
        dice_cancel_anticipation();
}

QPointF MatchControllerBase::dice_prompt_anchor()
{
    return _overlays ? _overlays->dice_prompt_anchor() : MatchOverlays::no_anchor();
}

void MatchControllerBase::cover_match_toasts(bool on)
{
    if (_overlays)
        _overlays->cover_toasts(on);
}

// Starts the rattle that precedes a throw. The values are not known yet, so the landing area is
// asked for with an empty list.
void MatchControllerBase::dice_begin_anticipation(const QVariant &from, int count)
{
    DiceThrowBase *dice = physical_dice();
    if (!dice || _match_concluded)
        return;
    // Moving the token on cancels the fade still pending from the last throw, which would
    // otherwise fade out dice that are in use again.
    ++_dice_fade_token;
    _dice_local_rattle = false;
    const QVariant side = from.isValid() && !from.isNull() ? from : QVariant(QStringLiteral("bottom"));
    dice->begin_anticipation(side, count, _dice_landing_rect({}), _dice_theme_key());
}

void MatchControllerBase::dice_cancel_anticipation()
{
    _dice_local_rattle = false;
    if (DiceThrowBase *dice = physical_dice())
        dice->cancel_anticipation();
}

// Throws the given values and returns the plan, which is empty when there are no physical dice or
// no values. It ends the local rattle state, so a later dismissal of the prompt does not cancel a
// running throw.
ThrowPlan MatchControllerBase::dice_throw(const QList<int> &values, const QVariant &from, const QRectF &landing)
{
    DiceThrowBase *dice = physical_dice();
    if (!dice || values.isEmpty())
        return {};
    ++_dice_fade_token;
    _dice_local_rattle = false;
    // A given landing area counts only with positive width and height; otherwise the default for
    // these values is used.
    const QRectF rect = landing.width() > 0 && landing.height() > 0 ? landing : _dice_landing_rect(values);
    QVariant side = from;
    // "bottom" is filled in only when no rattle is under way. During one, the missing side is
    // passed to the dice as it is.
    if ((!side.isValid() || side.isNull()) && !dice->is_anticipating())
        side = QStringLiteral("bottom");
    return _launch_dice(dice, values, rect, side);
}

ThrowPlan MatchControllerBase::_launch_dice(DiceThrowBase *dice, const QList<int> &values, const QRectF &landing,
                                            const QVariant &side)
{
    return dice ? dice->throw_values(values, _dice_theme_key(), landing, side) : ThrowPlan{};
}

// Centres the area on the visible pulse target, or in the window without one. Each dimension is a
// share of the target with a cap: at a width of 400 it is the smaller of LANDING_W_FRACTION * 400
// and LANDING_W. The values play no part here.
QRectF MatchControllerBase::_dice_landing_rect(const QList<int> &)
{
    // Before the item is in a window, its own size stands in for the screen.
    QSizeF screen = window() ? QSizeF(window()->width(), window()->height()) : size();
    QRectF rect(0, 0, LANDING_W, LANDING_H);
    rect.moveCenter(QPointF(screen.width() / 2, screen.height() / 2));
    QQuickItem *target = _power_pulse_target();
    if (target && target->isVisible()) {
        const QRectF t = UiTree::rect_in(target, nullptr);
        rect = QRectF(0, 0, std::min(LANDING_W_FRACTION * t.width(), LANDING_W),
                      std::min(LANDING_H_FRACTION * t.height(), LANDING_H));
        rect.moveCenter(t.center());
    }
    return rect;
}

void MatchControllerBase::on_dice_settled_signal(const QVariantList &values)
{
    _on_physical_dice_settled(ints_of(values));
}

// Runs once the dice lie still: it reports the values, flares the arena and, after a hold, fades
// the dice out.
void MatchControllerBase::_on_physical_dice_settled(const QList<int> &values)
{
    emit dice_settled(values);
    // A six anywhere or a pair in the first two places is big: {6, 1} and {3, 3} are, {3, 4} is
    // not. The size check keeps a single die from reading a second value.
    const bool big = values.contains(6) || (values.size() >= 2 && values[0] == values[1]);
    _flare_arena(big);
    const double hold = _dice_rest_hold_sec();
    // A negative hold leaves the dice lying, with no fade scheduled.
    if (hold < 0)
        return;
    // The fade remembers the token of its own throw. If that was 7 and a new rattle or throw makes
    // it 8 during the hold, the delayed call finds a mismatch and leaves the new dice alone.
    const int token = _dice_fade_token;
    QPointer<MatchControllerBase> self(this);
    Clock::call_later(hold, this, [self, token] {
        if (!self || self->_dice_fade_token != token || !self->_physical_dice)
            return;
        self->_physical_dice->fade_out(DICE_REST_FADE_SEC);
    });
}

void MatchControllerBase::_flare_arena(bool big)
{
    if (_background)
        _background->roll(big);
}

// The item that pulses on a power cast and over which the dice land by default, so changing it
// moves both effects.
QQuickItem *MatchControllerBase::_power_pulse_target()
{
    return _game_container;
}

// --- powers --------------------------------------------------------------------------

void MatchControllerBase::play_power_cast_flourish(const QString &power_name, const QImage &icon, const QColor &tint)
{
    if (QQuickItem *target = _power_pulse_target()) {
        // A cast during a running pulse stops it and returns the scale to 1.0; otherwise two
        // tweens would compete for the scale and the item could start from a half-grown size.
        if (_pulse_tween)
            _pulse_tween->kill();
        target->setTransformOrigin(QQuickItem::Center);
        target->setScale(1.0);
        _pulse_tween = Tween::create(target)
                           ->track(target, "scale", PULSE_SCALE, PULSE_UP_SEC, QEasingCurve::InOutSine)
                           ->then()
                           ->track(target, "scale", 1.0, PULSE_DOWN_SEC, QEasingCurve::InOutSine);
    }
    if (ScreenFx *fx = screen_fx(this)) {
        fx->shockwave();
        fx->shake(FLOURISH_SHAKE_STRENGTH, FLOURISH_SHAKE_SEC);
    }
    if (_overlays) {
        _overlays->flash_screen(tint);
        // Without a name there is only the flash, since the banner would have nothing to say.
        if (!power_name.isEmpty())
            _overlays->show_power_banner(power_name, icon_arg(icon), tint);
    }
}

void MatchControllerBase::open_power_pickup_picker()
{
    auto *picker = qobject_cast<PowerPickupPicker *>(spawn_scene(routes::POWER_PICKUP_PICKER, overlays_or_self()));
    if (!picker)
        return;
    // A pick only refreshes the icons. Saving waits until the picker closes, so trying several
    // choices leads to one save of the last.
    connect(picker, &PowerPickupPicker::picked, this, [this] { _refresh_power_pickup_icons(); });
    connect(picker, &PowerPickupPicker::closed, this, &MatchControllerBase::save_power_pickup);
}

// Stores the current choice in the profile without making the caller wait. A failure is only
// logged, and the local choice stays as it is.
void MatchControllerBase::save_power_pickup()
{
    GameManager *gm = GameManager::Instance();
    if (!gm || !gm->Profile)
        return;
    // The guarded pointer and the key are copied into the task, so it uses neither the controller
    // nor a choice made later.
    QPointer<BackendProfile> profile(gm->Profile);
    const QString key = PowerPickupCatalog::selected_key();
    AsyncSafe::run(Callable::of_async([profile, key](QVariantList) -> QCoro::Task<QVariant> {
        if (!profile)
            co_return QVariant();
        // The profile may disappear during this wait; after it, only the answer is read.
        const QJsonObject r = co_await profile->set_setting(QStringLiteral("SelectedPowerPickup"), key);
        if (!r.value(QLatin1String("ok")).toBool())
            Log::warn(QStringLiteral("MatchControllerBase: the power pickup choice was not saved: %1")
                          .arg(r.value(QLatin1String("error")).toString()));
        co_return QVariant();
    }));
}

// --- gems ----------------------------------------------------------------------------

LocalPowerDock *MatchControllerBase::gem_dock()
{
    PlayerPanel *panel = _resolve_local_panel();
    return panel ? panel->get_power_dock() : nullptr;
}

// Brings the buy button in line with the current inventory, purchases and gems. It has to be
// called again when one of these changes, as it keeps no watch on them.
void MatchControllerBase::_update_gem_buy_button(int inventory_count, int buys_used)
{
    LocalPowerDock *dock = gem_dock();
    if (!dock)
        return;
    // Connects only when the dock differs from the remembered one. Connecting on every update
    // would open several popups for one click.
    if (_gem_dock != dock) {
        _gem_dock = dock;
        connect(dock, &LocalPowerDock::buy_clicked, this, &MatchControllerBase::on_buy_clicked);
    }
    const QVariantList entries = _gem_buy_entries();
    // The button needs all of these: the feature on, something to sell, a free slot, a purchase
    // left and gems for at least one entry. Having used exactly buy_limit purchases already hides
    // it.
    const bool visible = GemActionsConfig::enabled && !entries.isEmpty() && inventory_count < PowerSlotRow::SlotCount &&
                         buys_used < GemActionsConfig::buy_limit &&
                         GemActionsConfig::any_affordable(entries, GemActionsConfig::my_gems());
    dock->set_buy_visible(visible);
    // Also lifts the block that on_power_chosen puts on the button.
    dock->set_buy_enabled(true);
}

void MatchControllerBase::on_buy_clicked()
{
    auto *popup = qobject_cast<BuyPowerPopup *>(spawn_scene(routes::BUY_POWER_POPUP, overlays_or_self()));
    if (!popup)
        return;
    connect(popup, &BuyPowerPopup::power_chosen, this, &MatchControllerBase::on_power_chosen);
    // The entries are fetched again at the click, so the popup does not depend on the list from
    // the last button update.
    popup->open(_gem_buy_entries());
}

void MatchControllerBase::on_power_chosen(int power_type)
{
    if (!_gem)
        return;
    _gem->send_buy_power(power_type);
    // Keeps a second purchase from being started while the first is unanswered. A failure or the
    // next button update enables it again.
    if (_gem_dock)
        _gem_dock->set_buy_enabled(false);
}

QString MatchControllerBase::gem_failure_text(const QString &code)
{
    if (code == u"INSUFFICIENT_GEMS")
        return GEM_FAIL_GEMS;
    if (code == u"LIMIT_REACHED")
        return GEM_FAIL_LIMIT;
    if (code == u"INVENTORY_FULL")
        return GEM_FAIL_INVENTORY;
    // A code that is not known here still gives the player a general message.
    return GEM_FAIL_OTHER;
}

// Announces a gem action by whichever player made it, but takes the gems only from the local
// player's balance.
void MatchControllerBase::on_gem_action(const QJsonObject &msg)
{
    const QString name = Wire::as_str(msg, QStringLiteral("PlayerName"));
    const qint64 spent = Wire::as_int(msg, QStringLiteral("GemsSpent"));
    const QString gems = GemActionsConfig::fa(spent);
    if (_overlays) {
        if (Wire::as_str(msg, QStringLiteral("Action")) == u"rethrow") {
            _overlays->show_power_banner(BANNER_RETHROW.arg(name, gems), QVariant(), GEM_BANNER_TINT);
        } else {
            // The display data may lack parts: an empty name gets the fallback word, an invalid
            // tint the gem colour, and a null image leaves the banner without an icon.
            const QVariantMap display = _gem_power_display(Wire::as_whole(msg, QStringLiteral("PowerType")));
            QString power = display.value(QStringLiteral("name")).toString();
            if (power.isEmpty())
                power = POWER_NAME_FALLBACK;
            const QColor tint = display.value(QStringLiteral("tint")).value<QColor>();
            const QImage icon = display.value(QStringLiteral("icon")).value<QImage>();
            _overlays->show_power_banner(BANNER_BUY.arg(name, power, gems), icon_arg(icon),
                                         tint.isValid() ? tint : GEM_BANNER_TINT);
        }
    }
    const QString local = _local_id();
    // The check for an empty local id prevents a message without a player id from being charged to
    // this player.
    if (!local.isEmpty() && Wire::as_str(msg, QStringLiteral("PlayerId")) == local) {
        GameManager *gm = GameManager::Instance();
        if (PlayerState *state = gm ? gm->PlayerState : nullptr) {
            const qint64 coins = Wire::as_int(state->balance, QStringLiteral("Coins"));
            const qint64 have = Wire::as_int(state->balance, QStringLiteral("Gems"));
            // Both ends are held at zero: 30 gems less 50 spent leaves 0, and a negative amount
            // spent adds nothing. The coins are passed back as they were, because the call sets
            // both figures.
            state->apply_balance(coins, std::max<qint64>(0, JsonRead::sum(have, -std::max<qint64>(0, spent))));
        }
    }
}

void MatchControllerBase::on_gem_failed(const QString &code, const QString &message)
{
    _on_gem_action_failed(code, message);
}

// Tells the player why the action failed and makes buying possible again, since no successful
// answer will follow to do it.
void MatchControllerBase::_on_gem_action_failed(const QString &code, const QString &)
{
    match_toast(gem_failure_text(code), 3);
    // The remembered dock is the one whose button was disabled; the panel's present dock is used
    // only if that one is unset or gone.
    if (LocalPowerDock *dock = _gem_dock ? _gem_dock.data() : gem_dock())
        dock->set_buy_enabled(true);
    _refresh_gem_ui();
}

// --- chat ----------------------------------------------------------------------------

void MatchControllerBase::on_chat_sent(const QJsonObject &payload)
{
    // The player's own message appears on the local panel directly, with no search by name.
    if (PlayerPanel *panel = _resolve_local_panel())
        panel->show_chat_bubble(Wire::as_str(payload, QStringLiteral("Message")));
}

void MatchControllerBase::on_chat_received(const QJsonObject &msg)
{
    // The sender is matched by name. If no panel fits, no bubble is shown.
    if (PlayerPanel *panel = _resolve_panel_by_sender_name(Wire::as_str(msg, QStringLiteral("SenderName"))))
        panel->show_chat_bubble(Wire::as_str(msg, QStringLiteral("Message")));
}

QString MatchControllerBase::chat_avatar_for(const QString &sender_name, bool mine)
{
    PlayerPanel *panel = mine ? _resolve_local_panel() : _resolve_panel_by_sender_name(sender_name);
    return panel ? panel->avatar_config() : QString();
}

// --- emotes --------------------------------------------------------------------------

bool MatchControllerBase::emote_cooling() const
{
    // The limit is set by on_emote_ack. At exactly that time the wait is over.
    return Clock::now_sec() < _emote_cooldown_until;
}

// Can be run again whenever seats change: each panel's tap state is worked out afresh, while the
// list of known panels prevents a second connection.
void MatchControllerBase::_setup_emote_taps()
{
    const QString local = _local_id();
    for (PlayerPanel *panel : _emote_panels()) {
        if (!panel)
            continue;
        const QString pid = panel->PlayerId;
        // A seat without an id is not an opponent, so its panel takes no taps.
        const bool opponent = !pid.isEmpty() && pid != local;
        panel->set_emote_tap_enabled(opponent);
        if (opponent && !_emote_tap_panels.contains(panel)) {
            _emote_tap_panels << panel;
            QPointer<PlayerPanel> p(panel);
            connect(panel, &PlayerPanel::emote_requested, this, [this, p] {
                if (p)
                    on_emote_tap(p);
            });
        }
    }
    if (ChatDock *dock = _chat_dock())
        dock->set_emotes_available(!chat_emote_target().isEmpty());
}

// Chooses who gets an emote sent without a target: the first human opponent, or the first bot if
// there is none. With the seats local, bot, human, the human is chosen although the bot comes
// earlier. The result is empty when nobody is left.
QString MatchControllerBase::chat_emote_target()
{
    const QString local = _local_id();
    QString bot;
    for (PlayerPanel *panel : _emote_panels()) {
        if (!panel || panel->is_empty_seat())
            continue;
        const QString pid = panel->PlayerId;
        if (pid.isEmpty() || pid == local)
            continue;
        if (PlayerPanel::is_ai_player_id(pid)) {
            if (bot.isEmpty())
                bot = pid;
            continue;
        }
        return pid;
    }
    return bot;
}

void MatchControllerBase::on_emote_tap(PlayerPanel *panel)
{
    // Checked before the picker opens, so the player does not choose an emote that cannot be sent
    // yet.
    if (emote_cooling()) {
        match_toast(EMOTE_WAIT, 2);
        return;
    }
    if (_overlays)
        _overlays->show_emote_picker(panel->PlayerId);
}

void MatchControllerBase::on_emote_chosen(const QString &emote_id, const QString &given_target)
{
    QString target = given_target;
    // An empty target means the choice did not come from a panel tap, so the cooldown check that
    // on_emote_tap makes is done here.
    if (target.isEmpty()) {
        if (emote_cooling()) {
            match_toast(EMOTE_WAIT, 2);
            return;
        }
        target = chat_emote_target();
        if (target.isEmpty()) {
            match_toast(EMOTE_NOT_SENT, 3);
            return;
        }
    }
    GameManager *gm = GameManager::Instance();
    const EmoteCatalog::Emote emote = EmoteCatalog::info(emote_id);
    // An early check that spares a request the player cannot pay for; both prices must be covered.
    // With no player state or an emote missing from the catalogue it is skipped and the request
    // goes out.
    if (PlayerState *state = gm ? gm->PlayerState : nullptr; state && !emote.id.isEmpty()) {
        const qint64 coins = Wire::as_int(state->balance, QStringLiteral("Coins"));
        const qint64 gems = Wire::as_int(state->balance, QStringLiteral("Gems"));
        if (coins < emote.coin_price || gems < emote.gem_price) {
            match_toast(EMOTE_NO_FUNDS, 2);
            return;
        }
    }
    if (_emotes)
        _emotes->send_emote(_match_game_id(), target, emote_id);
}

// Shows an emote in two places: as a bubble in the chat dock under the sender, and as an animation
// over the target's panel.
void MatchControllerBase::on_emote_received(const QJsonObject &msg)
{
    const QString sender = Wire::as_str(msg, QStringLiteral("SenderPlayerId"));
    const QString target = Wire::as_str(msg, QStringLiteral("TargetPlayerId"));
    const QString emote_id = Wire::as_str(msg, QStringLiteral("EmoteId"));
    // The overlays take the icon by its packaged path and resolve it themselves.
    const QString icon_path = EmoteCatalog::path_of(emote_id);
    // Checked first, so an emote without an icon leaves neither an empty bubble nor a sound.
    if (EmoteCatalog::texture(emote_id).isNull()) {
        Log::warn(QStringLiteral("MatchControllerBase: emote \"%1\" has no icon; not shown").arg(emote_id));
        return;
    }
    const QList<PlayerPanel *> panels = _emote_panels();
    PlayerPanel *sender_panel = nullptr;
    for (PlayerPanel *p : panels)
        if (p && p->PlayerId == sender) {
            sender_panel = p;
            break;
        }
    // The bubble is added even if the sender has no panel, then with an empty name and avatar.
    if (ChatDock *dock = _chat_dock()) {
        const QString avatar = sender_panel ? sender_panel->avatar_config() : QString();
        dock->append_emote_bubble(!sender.isEmpty() && sender == _local_id(),
                                  sender_panel ? sender_panel->PlayerName : QString(), icon_path, avatar);
    }
    // The animation and its sound need a panel for the target; the search ends at the first match,
    // so they play once.
    for (PlayerPanel *p : panels) {
        if (!p || p->PlayerId != target)
            continue;
        if (_overlays)
            _overlays->play_emote(icon_path, UiTree::rect_in(p, nullptr));
        if (AudioManager *audio = AudioManager::Instance())
            audio->play_event(QStringLiteral("ui_tone"));
        break;
    }
}

// Takes the answer to a sent emote. Success replaces the balance with the reported totals and
// starts the cooldown; a refusal leaves the balance alone and tells the player.
void MatchControllerBase::on_emote_ack(const QJsonObject &msg)
{
    if (Wire::as_bool(msg, QStringLiteral("Success"))) {
        GameManager *gm = GameManager::Instance();
        if (PlayerState *state = gm ? gm->PlayerState : nullptr)
            state->apply_balance(Wire::as_int(msg, QStringLiteral("NewCoins")), Wire::as_int(msg, QStringLiteral("NewGems")));
        _emote_cooldown_until = Clock::now_sec() + EmoteCatalog::cooldown_seconds();
        return;
    }
    const QString code = Wire::as_str(msg, QStringLiteral("ErrorCode"));
    if (code == u"INSUFFICIENT_FUNDS") {
        match_toast(EMOTE_NO_FUNDS, 2);
    } else if (code == u"EMOTE_COOLDOWN") {
        // The remaining time in the answer has priority, even when it is 0; the catalogue's full
        // cooldown is used only if the key is absent.
        const double secs = msg.contains(QLatin1String("CooldownRemainingSeconds"))
                                ? msg.value(QLatin1String("CooldownRemainingSeconds")).toDouble()
                                : double(EmoteCatalog::cooldown_seconds());
        // A negative time counts as 0, so the wait ends at once. With 4.5 seconds left at time
        // 100, emotes are open again at 104.5.
        _emote_cooldown_until = Clock::now_sec() + std::max(0.0, secs);
        match_toast(EMOTE_WAIT, 2);
    } else {
        // Other errors do not touch the cooldown, so the player may try again straight away unless
        // an earlier wait is still running.
        match_toast(EMOTE_NOT_SENT, 3);
    }
}
