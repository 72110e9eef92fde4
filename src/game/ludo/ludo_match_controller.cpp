#include "game/ludo/ludo_match_controller.h"

#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/log.h"
#include "core/services/ludo_game_service.h"
#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_powers_fx.h"
#include "match/dice_throw/dice_throw.h"
#include "match/gem_actions_config.h"
#include "match/ludo_power_catalog.h"
#include "match/seat_fields.h"
#include "core/json_read.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"

#include <QCoreApplication>
#include "shared/ui/ui_tree.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QJsonArray>
#include <QQuickWindow>

namespace {
QString values_text(const QList<int> &values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}
QJsonObject board_state_of(const QJsonObject &state)
{
    const QJsonValue bs = state.value(QStringLiteral("BoardState"));
    return bs.isObject() ? bs.toObject() : QJsonObject();
}
bool dice_shown(DiceThrowBase *dice)
{
    return dice && !dice->is_warming() && ((dice->die0() && dice->die0()->shown()) || (dice->die1() && dice->die1()->shown()));
}
} // namespace

LudoMatchController::LudoMatchController(QQuickItem *parent) : MatchControllerBase(parent) {}

LudoMatchController::~LudoMatchController() = default;

// --- What the game controller asks ---

int LudoMatchController::my_color() { return _seats ? _seats->MyColor : LudoSeatManager::None; }
QQuickItem *LudoMatchController::dice_button() { return _dice ? _dice->button() : nullptr; }
PlayerPanel *LudoMatchController::local_panel() { return _seats ? _seats->local_panel() : nullptr; }
PlayerPanel *LudoMatchController::panel_for(int color) { return _seats ? _seats->panel_for(color) : nullptr; }
LudoPowerHintBar *LudoMatchController::power_hint_bar() { return _power_hint_bar; }
QQuickItem *LudoMatchController::win_alert_bar() { return _win_alert_bar; }

LocalPowerDock *LudoMatchController::local_power_dock()
{
    PlayerPanel *card = local_panel();
    return card ? card->get_power_dock() : nullptr;
}

PowersFx *LudoMatchController::powers_fx() { return _powers_fx; }

void LudoMatchController::set_dice_button_tint(const QColor &c)
{
    if (_dice_button_tint == c)
        return;
    _dice_button_tint = c;
    emit dice_button_tint_changed();
}

LudoBoard *LudoMatchController::flat_board() const { return _inner ? _inner->board() : nullptr; }

// --- Hooks ---

void LudoMatchController::_on_match_ready()
{
    if (_overlays && _win_alert_bar)
        _overlays->set_top_banner(_win_alert_bar);
    if (_powers_fx)
        _powers_fx->set_match(this);

    if (service_provider)
        _service = service_provider();
    else if (GameManager *gm = GameManager::Instance())
        _service = gm->Ludo;
    _seats = std::make_unique<LudoSeatManager>(_panel_top_left, _panel_top_right, _panel_bottom_left,
                                               _panel_bottom_right);
    _turn = std::make_unique<LudoTurnTimerBinding>(_seats.get());
    _dice = new LudoDiceController(_throw_button, _seats.get(), _service, _gem_rethrow_button, this);
    _dice->attach();
    if (!_settled_connected) {
        _settled_connected = true;
        connect(this, &MatchControllerBase::dice_settled, this, [this](const QList<int> &v) { _on_ludo_dice_settled(v); });
    }
    if (_service) {
        _ludo_connections << connect(_service, &LudoGameService::session_started, this,
                                     [this](const QJsonObject &m) { _on_session_started(m); });
        _ludo_connections << connect(_service, &LudoGameService::state_updated, this,
                                     [this](const QJsonObject &m) { _on_state_updated(m); });
        _ludo_connections << connect(_service, &GameServiceBase::turn_changed, this,
                                     [this](const QJsonObject &m) { _on_turn_changed(m); });
        _ludo_connections << connect(_service, &GameServiceBase::state_restored, this,
                                     [this](const QJsonObject &s) { _on_state_restored(s); });
        _ludo_connections << connect(_service, &GameServiceBase::game_concluded, this,
                                     [this](const QJsonObject &m) { _on_game_concluded(m); });
        if (_service->is_in_game())
            _service->request_game_state();
    }
    if (_service && _service->is_in_game())
        _show_wait();
    else
        _hide_wait();
}

void LudoMatchController::_on_match_exit()
{
    for (const auto &c : std::as_const(_ludo_connections))
        disconnect(c);
    _ludo_connections.clear();
    if (_dice)
        _dice->detach();
}

void LudoMatchController::_send_resign()
{
    if (_service)
        _service->send_resignation();
}

PlayerPanel *LudoMatchController::_resolve_local_panel() { return local_panel(); }

PlayerPanel *LudoMatchController::_resolve_panel_by_sender_name(const QString &name)
{
    return _seats ? _seats->get_panel_by_name(name) : nullptr;
}

QList<PlayerPanel *> LudoMatchController::_emote_panels()
{
    return _seats ? _seats->seat_by_color().values() : QList<PlayerPanel *>();
}

QString LudoMatchController::_match_game_id() const { return _service ? _service->current_game_id : QString(); }

const IPowerCatalog *LudoMatchController::_power_help_catalog() const { return &LudoPowerCatalog::help_catalog(); }

QVariantMap LudoMatchController::_rules_live()
{
    if (!_has_latest_state)
        return {};
    const int b = JsonRead::whole(_latest_state, QStringLiteral("BeadsToWin"));
    return {{QStringLiteral("BeadsToWin"), b > 0 ? b : 4},
            {QStringLiteral("EntryRule"), JsonRead::whole(_latest_state, QStringLiteral("EntryRule"))}};
}

QRectF LudoMatchController::board_top_row()
{
    LudoBoard *board = flat_board();
    if (!board || board->width() <= 0 || board->height() <= 0)
        return {};
    QRectF cells;
    for (LudoCell *c : board->all_cells())
        cells = cells.united(QRectF(c->position(), c->size()));
    if (cells.isEmpty())
        cells = QRectF(0, 0, board->width(), board->height());
    const QRectF screen = board->mapRectToScene(cells);
    return QRectF(screen.x(), screen.y(), screen.width(), screen.height() / 15);
}

QRectF LudoMatchController::_dice_landing_rect(const QList<int> &values)
{
    QQuickItem *inner = _inner;
    if (!inner || !inner->isVisible())
        return MatchControllerBase::_dice_landing_rect(values);
    const QRectF r = inner->mapRectToScene(QRectF(0, 0, inner->width(), inner->height()));
    const double c = r.width() * BOARD_CELL_FRACTION;
    DiceThrowBase *dice = physical_dice();
    if (dice && !dice->is_busy())
        dice->set_die_px(std::clamp(c * DIE_PER_CELL, 56.0, 110.0));
    const int n = values.isEmpty() ? _ludo_dice_count : int(values.size());
    QRectF rect(0, 0, (n >= 2 ? 5 : 3) * c, 3 * c);
    rect.moveCenter(r.center());
    return rect;
}

GameServiceBase *LudoMatchController::_gem_service() { return _service; }

QVariantMap LudoMatchController::_gem_power_display(int power_type)
{
    return {{QStringLiteral("name"), LudoPowerCatalog::name_of(power_type)},
            {QStringLiteral("icon"), LudoPowerCatalog::icon_for(power_type)},
            {QStringLiteral("tint"), LudoPowerCatalog::tint_for(power_type)}};
}

QVariantList LudoMatchController::_gem_buy_entries() { return GemActionsConfig::ludo_entries(); }

void LudoMatchController::_refresh_gem_ui()
{
    if (_dice && _has_latest_state && !_match_concluded)
        _dice->update_from_state(_latest_state);
}

void LudoMatchController::_update_gem_buy_from_state(const QJsonObject &state)
{
    int count = 0, used = 0;
    const int me = my_color();
    if (const char *key = LudoDiceController::player_state_key(me)) {
        const QJsonObject rec = board_state_of(state).value(QLatin1String(key)).toObject();
        const QJsonValue inv = rec.value(QStringLiteral("PowerInventory"));
        count = inv.isArray() ? int(inv.toArray().size()) : 0;
        used = SeatFields::gem_power_buys_used(rec);
    }
    _update_gem_buy_button(count, used);
}

void LudoMatchController::_show_wait()
{
    if (_overlays)
        _overlays->show_wait();
}

void LudoMatchController::_hide_wait()
{
    if (_overlays)
        _overlays->hide_wait();
}

void LudoMatchController::_orient_board()
{
    if (LudoBoard *board = flat_board())
        board->set_local_color(my_color());
}

void LudoMatchController::_refresh_power_pickup_icons()
{
    if (LudoBoard *board = flat_board())
        board->refresh_power_pickup_icons();
}

// --- Server events ---

void LudoMatchController::_on_session_started(const QJsonObject &msg)
{
    if (_seats)
        _seats->seed_from_session(msg);
    _orient_board();
    if (_turn)
        _turn->reset_for_new_match();
    _setup_emote_taps();
    _hide_wait();
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_selected_music();
}

void LudoMatchController::_on_state_restored(const QJsonObject &state)
{
    if (_seats)
        _seats->seed_from_state(state);
    _orient_board();
    if (_turn)
        _turn->reset_for_new_match();
    _setup_emote_taps();
    _take_state(state);
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_selected_music();
}

// What every state the table sends does to the scene: clocks, dice, shields, the gem
// button, the wait card, and the auto-pilot's next step.
void LudoMatchController::_take_state(const QJsonObject &state)
{
    if (!_match_concluded && _turn)
        _turn->apply_from_state(state);
    if (_dice && _match_concluded)
        _dice->hide_all();
    else if (_dice)
        _dice->update_from_state(state);
    _apply_shield_rings(state);
    _update_gem_buy_from_state(state);
    _hide_wait();
    _latest_state = state;
    _has_latest_state = true;
    _try_auto_pilot_step();
}

void LudoMatchController::_on_state_updated(const QJsonObject &msg)
{
    const QJsonValue gs = msg.value(QStringLiteral("GameState"));
    if (!gs.isObject()) {
        Log::warn(QStringLiteral("LudoMatchController: a state update without a GameState record was ignored"));
        return;
    }
    const QJsonObject state = gs.toObject();
    _take_state(state);
}

void LudoMatchController::_on_turn_changed(const QJsonObject &)
{
    _hide_wait();
    _try_auto_pilot_step();
}

void LudoMatchController::_on_game_concluded(const QJsonObject &msg)
{
    _pending_action = AutoPilotAction::None;
    if (_win_alert_bar)
        _win_alert_bar->setVisible(false);
    if (_dice)
        _dice->hide_all();
    _handle_game_concluded(msg);
}

bool LudoMatchController::_player_has_shield(const QJsonObject &bs, int color) const
{
    const char *key = LudoDiceController::player_state_key(color);
    return key && SeatFields::has_shield(bs.value(QLatin1String(key)).toObject());
}

void LudoMatchController::_apply_shield_rings(const QJsonObject &state)
{
    if (!_seats)
        return;
    const QJsonObject bs = board_state_of(state);
    PowersFx *fx = powers_fx();
    const QHash<int, PlayerPanel *> seats = _seats->seat_by_color();
    for (auto it = seats.begin(); it != seats.end(); ++it) {
        const bool on = _player_has_shield(bs, it.key());
        if (fx) {
            it.value()->set_shield_active(false);
            fx->shield_set_armed(it.key(), it.value(), on);
        } else {
            it.value()->set_shield_active(on);
        }
    }
}

// --- Dice staging ---

void LudoMatchController::ludo_set_dice_count(int count) { _ludo_dice_count = std::clamp(count, 1, 2); }

double LudoMatchController::_dice_rest_remaining()
{
    DiceThrowBase *dice = physical_dice();
    if (!dice || !dice_shown(dice))
        return 0;
    if (dice->is_busy() && !dice->is_anticipating())
        return BUSY_REST_SEC;
    if (_dice_settled_at < 0)
        return 0;
    return std::max(0.0, _dice_settled_at + DICE_REST_MIN_SEC - Clock::monotonic_sec());
}

void LudoMatchController::ludo_expect_roll(int color, int count)
{
    ludo_set_dice_count(count);
    DiceThrowBase *dice = physical_dice();
    PlayerPanel *card = panel_for(color);
    if (!dice || !card || !LudoSeatManager::is_ai_player_id(_seats->get_player_id_for(color)))
        return;
    if (dice->is_anticipating()) {
        _start_rattle(QVariant::fromValue(card), _ludo_dice_count);
        return;
    }
    if (!_queued_rolls.isEmpty())
        return;
    const double rest = _dice_rest_remaining();
    if (rest <= 0) {
        _start_rattle(QVariant::fromValue(card), _ludo_dice_count);
        return;
    }
    const int serial = _expect_serial;
    QPointer<PlayerPanel> guard(card);
    const int n = _ludo_dice_count;
    Clock::call_later(rest, this, [this, serial, guard, n] {
        DiceThrowBase *d = physical_dice();
        if (_expect_serial != serial || !d || d->is_anticipating() || d->is_busy() || !_queued_rolls.isEmpty() || !guard)
            return;
        _start_rattle(QVariant::fromValue<QQuickItem *>(guard), n);
    });
}

void LudoMatchController::_start_rattle(const QVariant &from, int count)
{
    MatchControllerBase::dice_begin_anticipation(from, count);
}

void LudoMatchController::ludo_land_roll(int color, const QList<int> &values, bool local_reveal)
{
    ++_expect_serial;
    _dice_release_pending = -1;
    Log::info(QStringLiteral("[ludo-dice] roll color=%1 values=%2").arg(color).arg(values_text(values)));
    DiceThrowBase *dice = physical_dice();
    QueuedRoll entry{color, values, local_reveal, _next_roll_id++};
    if (dice && (!_queued_rolls.isEmpty() || (dice->is_busy() && !dice->is_anticipating()))) {
        while (_queued_rolls.size() >= MAX_QUEUED_ROLLS) {
            const QueuedRoll dropped = _queued_rolls.takeFirst();
            Log::info(QStringLiteral("[ludo-dice] roll color=%1 values=%2 overtaken before its throw")
                          .arg(dropped.color)
                          .arg(values_text(dropped.values)));
        }
        _queued_rolls.append(entry);
        const quint64 id = entry.id;
        Clock::call_later(QUEUED_ROLL_MAX_WAIT_SEC, this, [this, id] {
            DiceThrowBase *d = physical_dice();
            if (_queued_rolls.isEmpty() || _queued_rolls.first().id != id)
                return;
            if (!d || !d->is_busy())
                _throw_queued(id);
        });
        return;
    }
    _throw_roll(entry);
}

void LudoMatchController::_throw_queued(quint64 id)
{
    if (_queued_rolls.isEmpty() || _queued_rolls.first().id != id)
        return;
    const QueuedRoll entry = _queued_rolls.takeFirst();
    _throw_roll(entry);
}

void LudoMatchController::_unspend_dice()
{
    if (DiceThrowBase *dice = physical_dice())
        for (int i = 0; i < 2; ++i)
            dice->set_die_dim(i, 0.0, 0.0);
}

void LudoMatchController::_throw_roll(const QueuedRoll &entry)
{
    _pending_anticipation.reset();
    ludo_set_dice_count(int(entry.values.size()));
    DiceThrowBase *dice = physical_dice();
    if (!dice)
        return;
    dice->set_speed(entry.color == my_color() ? 1.0 : OPPONENT_THROW_SPEED);
    _unspend_dice();
    if (entry.local_reveal)
        resolve_dice_throw(entry.values);
    else
        dice_throw(entry.values, QVariant::fromValue(panel_for(entry.color)));
}

void LudoMatchController::dice_begin_anticipation(const QVariant &from, int count)
{
    DiceThrowBase *dice = physical_dice();
    if (dice && dice->is_busy() && !dice->is_anticipating()) {
        _pending_anticipation = Anticipation{from, count};
        return;
    }
    _pending_anticipation.reset();
    _unspend_dice();
    MatchControllerBase::dice_begin_anticipation(from, count);
}

void LudoMatchController::ludo_show_roll_at_rest(const QList<int> &values)
{
    DiceThrowBase *dice = physical_dice();
    if (!dice || _match_concluded || values.isEmpty() || dice->is_busy() || !_queued_rolls.isEmpty() || dice_shown(dice))
        return;
    ludo_set_dice_count(int(values.size()));
    const QRectF land = _dice_landing_rect(values);
    ++_dice_fade_token;
    _lay_dice(dice, values, land);
}

void LudoMatchController::_lay_dice(DiceThrowBase *dice, const QList<int> &values, const QRectF &land)
{
    const QRectF local = dice->mapRectFromScene(land);
    const LocalThrowPlan plan = dice->plan_throw_local(values, local, QPointF(0, -1));
    dice->throw_planned(values, plan, _dice_theme_key(), true);
}

void LudoMatchController::ludo_release_dice()
{
    if (!_queued_rolls.isEmpty()) {
        _release_after_queue = true;
        return;
    }
    DiceThrowBase *dice = physical_dice();
    if (!dice || dice->is_anticipating() || !dice_shown(dice))
        return;
    if (dice->is_busy()) {
        _dice_release_pending = _dice_fade_token;
        return;
    }
    _fade_dice_after(_dice_rest_remaining());
}

void LudoMatchController::_fade_dice_after(double seconds)
{
    DiceThrowBase *dice = physical_dice();
    if (!dice)
        return;
    if (seconds <= 0) {
        dice->fade_out(DICE_REST_FADE_SEC);
        return;
    }
    const int token = _dice_fade_token;
    Clock::call_later(seconds, this, [this, token] {
        DiceThrowBase *d = physical_dice();
        if (_dice_fade_token != token || !d || d->is_anticipating())
            return;
        d->fade_out(DICE_REST_FADE_SEC);
    });
}

void LudoMatchController::ludo_mark_die_spent(int index)
{
    DiceThrowBase *dice = physical_dice();
    if (!dice || dice->is_anticipating() || !_queued_rolls.isEmpty())
        return;
    const int i = std::clamp(index, 0, 1);
    DiceDieView *view = i == 0 ? dice->die0() : dice->die1();
    if (view && view->shown())
        dice->set_die_dim(i, 1.0 - SPENT_DIE_EXPOSURE, 0.25);
}

void LudoMatchController::_on_ludo_dice_settled(const QList<int> &values)
{
    _dice_settled_at = Clock::monotonic_sec();
    Log::info(QStringLiteral("[ludo-dice] settled values=%1").arg(values_text(values)));
    if (!_queued_rolls.isEmpty()) {
        _dice_release_pending = -1;
        _pending_anticipation.reset();
        const quint64 id = _queued_rolls.first().id;
        Clock::call_later(QUEUED_ROLL_HOLD_SEC, this, [this, id] { _throw_queued(id); });
        return;
    }
    if (_pending_anticipation) {
        const Anticipation request = *_pending_anticipation;
        Clock::call_later(QUEUED_ROLL_HOLD_SEC, this, [this, request] {
            if (_pending_anticipation != request)
                return;
            _pending_anticipation.reset();
            _start_rattle(request.from, request.count);
        });
        return;
    }
    if (_release_after_queue) {
        _release_after_queue = false;
        _fade_dice_after(DICE_REST_MIN_SEC);
        return;
    }
    if (_dice_release_pending >= 0 && _dice_release_pending == _dice_fade_token) {
        _dice_release_pending = -1;
        _fade_dice_after(DICE_REST_MIN_SEC);
    }
}

// --- Auto-pilot (debug builds) ---

void LudoMatchController::_on_auto_pilot_enabled() { _try_auto_pilot_step(); }

void LudoMatchController::_on_auto_pilot_disabled() { _pending_action = AutoPilotAction::None; }

void LudoMatchController::_try_auto_pilot_step()
{
    if (!DevFlags::debug_build() || !_auto_pilot_enabled || !_service || !_has_latest_state)
        return;
    if (_auto_pilot_timer_running())
        return;
    const int me = my_color();
    const QJsonObject bs = board_state_of(_latest_state);
    if (me == LudoSeatManager::None || JsonRead::whole(bs, QStringLiteral("CurrentTurnColor"), -1) != me)
        return;
    double delay = 0;
    if (JsonRead::flag(bs.value(QStringLiteral("NeedsRoll")))) {
        _pending_action = AutoPilotAction::RollDice;
        delay = AUTO_ROLL_DELAY_SEC;
    } else if (JsonRead::whole(bs, QStringLiteral("CurrentDiceValue")) > 0) {
        _pending_action = AutoPilotAction::MakeMove;
        delay = AUTO_MOVE_DELAY_SEC;
    } else {
        return;
    }
    _start_auto_pilot_timer(delay);
}

QJsonObject LudoMatchController::_pick_random_move()
{
    const int me = my_color();
    QList<QJsonObject> moves;
    const QJsonObject by_token = _latest_state.value(QStringLiteral("AvailableMovesByToken")).toObject();
    for (auto it = by_token.begin(); it != by_token.end(); ++it)
        for (const QJsonValue &m : it.value().toArray())
            if (m.isObject() && JsonRead::whole(m.toObject(), QStringLiteral("PlayerColor"), -1) == me)
                moves.append(m.toObject());
    if (moves.isEmpty())
        return {};
    return moves[_rng.bounded(int(moves.size()))];
}

void LudoMatchController::_on_auto_pilot_tick()
{
    const AutoPilotAction action = _pending_action;
    _pending_action = AutoPilotAction::None;
    const int me = my_color();
    if (!_auto_pilot_enabled || !_service || !_has_latest_state || me == LudoSeatManager::None)
        return;
    if (JsonRead::whole(board_state_of(_latest_state), QStringLiteral("CurrentTurnColor"), -1) != me)
        return;
    static const char *const names[] = {"None", "Yellow", "Blue", "Red", "Green"};
    if (action == AutoPilotAction::RollDice) {
        Log::info(QStringLiteral("[AutoPilot] Rolling dice for %1").arg(QLatin1String(names[std::clamp(me, 0, 4)])));
        _service->send_dice_roll(me);
    } else if (action == AutoPilotAction::MakeMove) {
        const QJsonObject move = _pick_random_move();
        if (move.isEmpty()) {
            Log::info(QStringLiteral("[AutoPilot] No legal moves — waiting for server auto-skip"));
            return;
        }
        Log::info(QStringLiteral("[AutoPilot] Moving token %1 from %2 to %3")
                      .arg(JsonRead::whole(move, QStringLiteral("TokenIndex")))
                      .arg(JsonRead::whole(move, QStringLiteral("FromTrackIndex")))
                      .arg(JsonRead::whole(move, QStringLiteral("ToTrackIndex"))));
        _service->send_token_move(move);
    }
}

namespace {
// The classic ludo match scene under its packaged path.
void register_ludo_scenes()
{
    SceneRegistry::add(routes::LUDO_MATCH,
                       QUrl(QStringLiteral("qrc:/qt/qml/Torva/Game/Ludo/LudoMatch.qml")));
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(register_ludo_scenes)
