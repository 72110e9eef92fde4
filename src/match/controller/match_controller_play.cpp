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
#include "core/network/wire.h"
#include "match/dice_throw/dice_themes.h"
#include "match/dice_throw/dice_throw.h"
#include "match/gem_actions_config.h"
#include "shared/catalog/emote_catalog.h"
#include "shared/catalog/power_pickup_catalog.h"
#include "shared/ui/async_safe.h"
#include "shared/ui/callable.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <limits>

namespace {

QList<int> ints_of(const QVariantList &values)
{
    QList<int> out;
    for (const QVariant &v : values)
        out << int(v.toDouble());
    return out;
}

QVariantList variants_of(const QList<int> &values)
{
    QVariantList out;
    for (int v : values)
        out << v;
    return out;
}

QVariant panel_side(QQuickItem *panel)
{
    return panel ? QVariant::fromValue<QObject *>(panel) : QVariant();
}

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

// The slot count of the power inventory.
constexpr int POWER_SLOT_COUNT = 3;

} // namespace

// --- dice ----------------------------------------------------------------------------

QString MatchControllerBase::_dice_theme_key() const
{
    return DiceThemes::key_for_local_player();
}

QQuickItem *MatchControllerBase::_dice_modal() const
{
    return _overlays ? qobject_cast<QQuickItem *>(UiParts::find_unique(_overlays, QStringLiteral("DiceThrow")))
                     : nullptr;
}

DiceThrowBase *MatchControllerBase::physical_dice()
{
    if (_physical_dice)
        return _physical_dice;
    auto *dice = qobject_cast<DiceThrowBase *>(UiParts::find_unique(this, QStringLiteral("PhysicalDice")));
    if (!dice)
        return nullptr;
    _physical_dice = dice;
    if (!_dice_signals_connected) {
        _dice_signals_connected = true;
        connect(dice, &DiceThrowBase::settled, this, &MatchControllerBase::on_dice_settled_signal, Qt::UniqueConnection);
        connect(dice, &DiceThrowBase::impacted, this, &MatchControllerBase::dice_impacted, Qt::UniqueConnection);
        if (QQuickItem *prompt = _dice_modal())
            UiParts::connect_signal(prompt, "rolling_timed_out()", this, [this] { on_prompt_timed_out(); });
    }
    return dice;
}

void MatchControllerBase::show_dice_prompt(const QVariant &on_throw, const QVariantList &powers, const QVariant &on_power)
{
    if (_match_concluded)
        return;
    DiceThrowBase *dice = physical_dice();
    // The prompt is a scene part of its own: it is told whether thrown dice answer it.
    if (QQuickItem *prompt = _dice_modal(); prompt && prompt->metaObject()->indexOfProperty("external_dice") >= 0)
        prompt->setProperty("external_dice", dice != nullptr);
    QVariant action = on_throw;
    if (dice) {
        QPointer<MatchControllerBase> self(this);
        Callable *given = Callable::from_variant(on_throw, this, qmlEngine(this));
        QPointer<Callable> given_ptr(given);
        action = Callable::of(
            [self, given_ptr] {
                if (!self)
                    return;
                self->dice_begin_anticipation(panel_side(self->_resolve_local_panel()), self->_local_dice_count());
                self->_dice_local_rattle = true;
                if (given_ptr)
                    given_ptr->call();
            },
            this);
    }
    if (_overlays)
        SceneHooks::call(_overlays, "show_dice_prompt", {action, powers, on_power});
}

void MatchControllerBase::resolve_dice_throw(const QList<int> &values)
{
    if (physical_dice()) {
        if (_overlays)
            SceneHooks::call(_overlays, "resolve_dice_throw", {QVariant(variants_of(values))});
        dice_throw(values, panel_side(_resolve_local_panel()));
        return;
    }
    if (ScreenFx *fx = screen_fx(this))
        fx->shake(NO_DICE_SHAKE_STRENGTH, NO_DICE_SHAKE_SEC);
    if (_overlays)
        SceneHooks::call(_overlays, "resolve_dice_throw", {QVariant(variants_of(values))});
}

void MatchControllerBase::resolve_dice_throw_variant(const QVariantList &values)
{
    resolve_dice_throw(ints_of(values));
}

void MatchControllerBase::dismiss_dice_prompt()
{
    if (_overlays)
        SceneHooks::call(_overlays, "dismiss_dice_prompt");
    if (_dice_local_rattle)
        dice_cancel_anticipation();
}

QPointF MatchControllerBase::dice_prompt_anchor()
{
    if (_overlays) {
        if (auto r = SceneHooks::call(_overlays, "dice_prompt_anchor"); r && r->canConvert<QPointF>())
            return r->toPointF();
    }
    const double inf = std::numeric_limits<double>::infinity();
    return QPointF(inf, inf);
}

void MatchControllerBase::cover_match_toasts(bool on)
{
    if (_overlays)
        SceneHooks::call(_overlays, "cover_toasts", {on});
}

void MatchControllerBase::dice_begin_anticipation(const QVariant &from, int count)
{
    DiceThrowBase *dice = physical_dice();
    if (!dice || _match_concluded)
        return;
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

ThrowPlan MatchControllerBase::dice_throw(const QList<int> &values, const QVariant &from, const QRectF &landing)
{
    DiceThrowBase *dice = physical_dice();
    if (!dice || values.isEmpty())
        return {};
    ++_dice_fade_token;
    _dice_local_rattle = false;
    const QRectF rect = landing.width() > 0 && landing.height() > 0 ? landing : _dice_landing_rect(values);
    QVariant side = from;
    if ((!side.isValid() || side.isNull()) && !dice->is_anticipating())
        side = QStringLiteral("bottom");
    return _launch_dice(dice, values, rect, side);
}

QVariantMap MatchControllerBase::dice_throw_variant(const QList<int> &values, const QVariant &from, const QRectF &landing)
{
    return dice_throw(values, from, landing).to_variant();
}

ThrowPlan MatchControllerBase::_launch_dice(DiceThrowBase *dice, const QList<int> &values, const QRectF &landing,
                                            const QVariant &side)
{
    return dice ? dice->throw_values(values, _dice_theme_key(), landing, side) : ThrowPlan{};
}

QRectF MatchControllerBase::_dice_landing_rect(const QList<int> &)
{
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

void MatchControllerBase::_on_physical_dice_settled(const QList<int> &values)
{
    emit dice_settled(values);
    const bool big = values.contains(6) || (values.size() >= 2 && values[0] == values[1]);
    _flare_arena(big);
    const double hold = _dice_rest_hold_sec();
    if (hold < 0)
        return;
    const int token = _dice_fade_token;
    QPointer<MatchControllerBase> self(this);
    Clock::call_later(hold, this, [self, token] {
        if (!self || self->_dice_fade_token != token || !self->_physical_dice)
            return;
        self->_physical_dice->fade_out(DICE_REST_FADE_SEC);
    });
}

void MatchControllerBase::on_prompt_timed_out()
{
    dice_cancel_anticipation();
}

QQuickItem *MatchControllerBase::arena_background()
{
    for (const char *name : {"MatchBackground", "Background", "MatchBackground"}) {
        const QString n = QString::fromLatin1(name);
        for (QQuickItem *c : {qobject_cast<QQuickItem *>(UiParts::find_unique(this, n)), UiParts::find_path(this, n)})
            if (c && SceneHooks::has(c, "apply_arena"))
                return c;
    }
    return nullptr;
}

void MatchControllerBase::_flare_arena(bool big)
{
    if (QQuickItem *bg = arena_background())
        SceneHooks::call(bg, "roll", {big});
}

QQuickItem *MatchControllerBase::_power_pulse_target()
{
    return UiParts::find_path(this, QStringLiteral("GameContainer"));
}

// --- powers --------------------------------------------------------------------------

void MatchControllerBase::play_power_cast_flourish(const QString &power_name, const QImage &icon, const QColor &tint)
{
    if (QQuickItem *target = _power_pulse_target()) {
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
        SceneHooks::call(_overlays, "flash_screen", {tint});
        if (!power_name.isEmpty())
            SceneHooks::call(_overlays, "show_power_banner", {power_name, icon_arg(icon), tint});
    }
}

void MatchControllerBase::play_power_cast_flourish_variant(const QString &power_name, const QVariant &icon,
                                                           const QColor &tint)
{
    play_power_cast_flourish(power_name, icon.value<QImage>(), tint);
}

void MatchControllerBase::_refresh_power_pickup_icons()
{
    QQuickItem *game = qobject_cast<QQuickItem *>(UiParts::find_unique(this, QStringLiteral("Game")));
    QQuickItem *inner = qobject_cast<QQuickItem *>(UiParts::find_unique(this, QStringLiteral("Inner")));
    QQuickItem *board = inner ? UiParts::find_path(inner, QStringLiteral("Board")) : nullptr;
    for (QQuickItem *node : {game, board})
        if (node && SceneHooks::has(node, "refresh_power_pickup_icons"))
            SceneHooks::call(node, "refresh_power_pickup_icons");
}

void MatchControllerBase::open_power_pickup_picker()
{
    QQuickItem *picker = spawn_scene(routes::POWER_PICKUP_PICKER, _overlays ? _overlays.data() : this);
    if (!picker)
        return;
    UiParts::connect_signal(picker, "picked(QString)", this, [this] { _refresh_power_pickup_icons(); });
    UiParts::connect_signal(picker, "closed()", this, [this] { save_power_pickup(); });
    SceneHooks::call(picker, "open");
}

void MatchControllerBase::save_power_pickup()
{
    GameManager *gm = GameManager::Instance();
    if (!gm || !gm->Profile)
        return;
    QPointer<BackendProfile> profile(gm->Profile);
    const QString key = PowerPickupCatalog::selected_key();
    AsyncSafe::run(Callable::of_async([profile, key](QVariantList) -> QCoro::Task<QVariant> {
        if (!profile)
            co_return QVariant();
        const QJsonObject r = co_await profile->set_setting(QStringLiteral("SelectedPowerPickup"), key);
        if (!r.value(QLatin1String("ok")).toBool())
            Log::warn(QStringLiteral("MatchControllerBase: the power pickup choice was not saved: %1")
                          .arg(r.value(QLatin1String("error")).toString()));
        co_return QVariant();
    }));
}

// --- gems ----------------------------------------------------------------------------

QQuickItem *MatchControllerBase::gem_dock()
{
    QQuickItem *panel = _resolve_local_panel();
    if (!panel || !SceneHooks::has(panel, "get_power_dock"))
        return nullptr;
    auto r = SceneHooks::call(panel, "get_power_dock");
    auto *dock = r ? qobject_cast<QQuickItem *>(r->value<QObject *>()) : nullptr;
    return dock && SceneHooks::has(dock, "set_buy_visible") ? dock : nullptr;
}

void MatchControllerBase::_update_gem_buy_button(int inventory_count, int buys_used)
{
    QQuickItem *dock = gem_dock();
    if (!dock)
        return;
    if (_gem_dock != dock) {
        _gem_dock = dock;
        UiParts::connect_signal(dock, "buy_clicked()", this, [this] { on_buy_clicked(); });
    }
    const QVariantList entries = _gem_buy_entries();
    const bool visible = GemActionsConfig::enabled && !entries.isEmpty() && inventory_count < POWER_SLOT_COUNT &&
                         buys_used < GemActionsConfig::buy_limit &&
                         GemActionsConfig::any_affordable(entries, GemActionsConfig::my_gems());
    SceneHooks::call(dock, "set_buy_visible", {visible});
    SceneHooks::call(dock, "set_buy_enabled", {true});
}

void MatchControllerBase::on_buy_clicked()
{
    QQuickItem *popup = spawn_scene(routes::BUY_POWER_POPUP, _overlays ? _overlays.data() : this);
    if (!popup)
        return;
    if (popup->metaObject()->indexOfSignal("power_chosen(int)") >= 0)
        connect(popup, SIGNAL(power_chosen(int)), this, SLOT(_on_power_chosen_slot(int)));
    SceneHooks::call(popup, "open", {QVariant(_gem_buy_entries())});
}

void MatchControllerBase::_on_power_chosen_slot(int power_type)
{
    on_power_chosen(power_type);
}

void MatchControllerBase::on_power_chosen(int power_type)
{
    if (!_gem)
        return;
    _gem->send_buy_power(power_type);
    if (_gem_dock)
        SceneHooks::call(_gem_dock, "set_buy_enabled", {false});
}

QString MatchControllerBase::gem_failure_text(const QString &code)
{
    if (code == u"INSUFFICIENT_GEMS")
        return GEM_FAIL_GEMS;
    if (code == u"LIMIT_REACHED")
        return GEM_FAIL_LIMIT;
    if (code == u"INVENTORY_FULL")
        return GEM_FAIL_INVENTORY;
    return GEM_FAIL_OTHER;
}

void MatchControllerBase::on_gem_action(const QJsonObject &msg)
{
    const QString name = Wire::as_str(msg, QStringLiteral("PlayerName"));
    const qint64 spent = Wire::as_int(msg, QStringLiteral("GemsSpent"));
    const QString gems = GemActionsConfig::fa(spent);
    if (_overlays) {
        if (Wire::as_str(msg, QStringLiteral("Action")) == u"rethrow") {
            SceneHooks::call(_overlays, "show_power_banner", {BANNER_RETHROW.arg(name, gems), QVariant(), GEM_BANNER_TINT});
        } else {
            const QVariantMap display = _gem_power_display(int(Wire::as_int(msg, QStringLiteral("PowerType"))));
            QString power = display.value(QStringLiteral("name")).toString();
            if (power.isEmpty())
                power = POWER_NAME_FALLBACK;
            const QColor tint = display.value(QStringLiteral("tint")).value<QColor>();
            const QImage icon = display.value(QStringLiteral("icon")).value<QImage>();
            SceneHooks::call(_overlays, "show_power_banner",
                             {BANNER_BUY.arg(name, power, gems), icon_arg(icon), tint.isValid() ? tint : GEM_BANNER_TINT});
        }
    }
    const QString local = _local_id();
    if (!local.isEmpty() && Wire::as_str(msg, QStringLiteral("PlayerId")) == local) {
        GameManager *gm = GameManager::Instance();
        if (PlayerState *state = gm ? gm->PlayerState : nullptr) {
            const qint64 coins = Wire::as_int(state->balance, QStringLiteral("Coins"));
            const qint64 have = Wire::as_int(state->balance, QStringLiteral("Gems"));
            state->apply_balance(coins, std::max<qint64>(0, have - std::max<qint64>(0, spent)));
        }
    }
}

void MatchControllerBase::on_gem_failed(const QString &code, const QString &message)
{
    _on_gem_action_failed(code, message);
}

void MatchControllerBase::_on_gem_action_failed(const QString &code, const QString &)
{
    match_toast(gem_failure_text(code), 3);
    if (QQuickItem *dock = _gem_dock ? _gem_dock.data() : gem_dock())
        SceneHooks::call(dock, "set_buy_enabled", {true});
    _refresh_gem_ui();
}

// --- chat ----------------------------------------------------------------------------

void MatchControllerBase::on_chat_sent(const QJsonObject &payload)
{
    if (QQuickItem *panel = _resolve_local_panel())
        SceneHooks::call(panel, "show_chat_bubble", {Wire::as_str(payload, QStringLiteral("Message"))});
}

void MatchControllerBase::on_chat_received(const QJsonObject &msg)
{
    if (QQuickItem *panel = _resolve_panel_by_sender_name(Wire::as_str(msg, QStringLiteral("SenderName"))))
        SceneHooks::call(panel, "show_chat_bubble", {Wire::as_str(msg, QStringLiteral("Message"))});
}

QString MatchControllerBase::chat_avatar_for(const QString &sender_name, bool mine)
{
    QQuickItem *panel = mine ? _resolve_local_panel() : _resolve_panel_by_sender_name(sender_name);
    if (!panel || !SceneHooks::has(panel, "avatar_config"))
        return {};
    return SceneHooks::call(panel, "avatar_config").value_or(QVariant()).toString();
}

// --- emotes --------------------------------------------------------------------------

bool MatchControllerBase::emote_cooling() const
{
    return Clock::now_sec() < _emote_cooldown_until;
}

void MatchControllerBase::_setup_emote_taps()
{
    const QString local = _local_id();
    for (QQuickItem *panel : _emote_panels()) {
        if (!panel)
            continue;
        const QString pid = panel_player_id(panel);
        const bool opponent = !pid.isEmpty() && pid != local;
        SceneHooks::call(panel, "set_emote_tap_enabled", {opponent});
        if (opponent && !_emote_tap_panels.contains(panel)) {
            _emote_tap_panels << panel;
            QPointer<QQuickItem> p(panel);
            UiParts::connect_signal(panel, "emote_requested()", this, [this, p] {
                if (p)
                    on_emote_tap(p);
            });
        }
    }
    if (QQuickItem *dock = _chat_dock(); dock && SceneHooks::has(dock, "set_emotes_available"))
        SceneHooks::call(dock, "set_emotes_available", {!chat_emote_target().isEmpty()});
}

QString MatchControllerBase::chat_emote_target()
{
    const QString local = _local_id();
    QString bot;
    for (QQuickItem *panel : _emote_panels()) {
        if (!panel || panel_is_empty_seat(panel))
            continue;
        const QString pid = panel_player_id(panel);
        if (pid.isEmpty() || pid == local)
            continue;
        if (pid.startsWith(QLatin1String("AI_"))) {
            if (bot.isEmpty())
                bot = pid;
            continue;
        }
        return pid;
    }
    return bot;
}

void MatchControllerBase::on_emote_tap(QQuickItem *panel)
{
    if (emote_cooling()) {
        match_toast(EMOTE_WAIT, 2);
        return;
    }
    if (_overlays)
        SceneHooks::call(_overlays, "show_emote_picker", {panel_player_id(panel)});
}

void MatchControllerBase::_on_emote_chosen_slot(const QString &emote_id, const QString &target)
{
    on_emote_chosen(emote_id, target);
}

void MatchControllerBase::on_emote_chosen(const QString &emote_id, const QString &given_target)
{
    QString target = given_target;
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

void MatchControllerBase::on_emote_received(const QJsonObject &msg)
{
    const QString sender = Wire::as_str(msg, QStringLiteral("SenderPlayerId"));
    const QString target = Wire::as_str(msg, QStringLiteral("TargetPlayerId"));
    const QString emote_id = Wire::as_str(msg, QStringLiteral("EmoteId"));
    // The overlays take the icon by its packaged path and resolve it themselves.
    const QString icon_path = EmoteCatalog::path_of(emote_id);
    if (EmoteCatalog::texture(emote_id).isNull()) {
        Log::warn(QStringLiteral("MatchControllerBase: emote \"%1\" has no icon; not shown").arg(emote_id));
        return;
    }
    const QList<QQuickItem *> panels = _emote_panels();
    QQuickItem *sender_panel = nullptr;
    for (QQuickItem *p : panels)
        if (p && panel_player_id(p) == sender) {
            sender_panel = p;
            break;
        }
    if (QQuickItem *dock = _chat_dock(); dock && SceneHooks::has(dock, "append_emote_bubble")) {
        const QString avatar = sender_panel && SceneHooks::has(sender_panel, "avatar_config")
                                   ? SceneHooks::call(sender_panel, "avatar_config").value_or(QVariant()).toString()
                                   : QString();
        SceneHooks::call(dock, "append_emote_bubble",
                         {!sender.isEmpty() && sender == _local_id(), panel_player_name(sender_panel), icon_path, avatar});
    }
    for (QQuickItem *p : panels) {
        if (!p || panel_player_id(p) != target)
            continue;
        if (_overlays)
            SceneHooks::call(_overlays, "play_emote", {icon_path, UiTree::rect_in(p, nullptr)});
        if (AudioManager *audio = AudioManager::Instance())
            audio->play_event(QStringLiteral("ui_tone"));
        break;
    }
}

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
        const double secs = msg.contains(QLatin1String("CooldownRemainingSeconds"))
                                ? msg.value(QLatin1String("CooldownRemainingSeconds")).toDouble()
                                : double(EmoteCatalog::cooldown_seconds());
        _emote_cooldown_until = Clock::now_sec() + std::max(0.0, secs);
        match_toast(EMOTE_WAIT, 2);
    } else {
        match_toast(EMOTE_NOT_SENT, 3);
    }
}
