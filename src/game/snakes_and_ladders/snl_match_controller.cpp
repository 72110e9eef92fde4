/*
 * Connects the match screen to the game service. Service events store the newest state in
 * _latest_state and then pass it on to the seats, the turn clocks, the board and the gem button.
 * Many helpers read _latest_state instead of taking a parameter, so a handler must store it before
 * calling them. Seats, service and board can each be absent, and the code checks for that. In
 * debug builds an auto-pilot can roll and commit for the local player.
 */
#include "game/snakes_and_ladders/snl_match_controller.h"

#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/json_read.h"
#include "core/log.h"
#include "core/services/snl_game_service.h"
#include "game/snakes_and_ladders/snl_game_controller.h"
#include "match/gem_actions_config.h"
#include "match/seat_fields.h"
#include "match/snl_power_catalog.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace {
// A missing or malformed board gives an empty object, so readers fall back to their own defaults.
QJsonObject board_state_of(const QJsonObject &state)
{
    const QJsonValue bs = state.value(QStringLiteral("BoardState"));
    return bs.isObject() ? bs.toObject() : QJsonObject();
}

// The empty state returned on failure still goes through the handlers; the turn clocks and the
// auto-pilot ignore it.
QJsonObject state_of(const QJsonObject &msg)
{
    const QJsonValue s = msg.value(QStringLiteral("State"));
    if (!s.isObject()) {
        Log::warn(QStringLiteral("SnlMatchController: a record without a State record; an empty state is used"));
        return {};
    }
    return s.toObject();
}

// Empty when there is no game manager; callers take that as having no local player.
QString my_account_id()
{
    GameManager *gm = GameManager::Instance();
    return gm ? gm->MyAccountId : QString();
}
} // namespace

SnlMatchController::SnlMatchController(QQuickItem *parent) : MatchControllerBase(parent) {}

SnlMatchController::~SnlMatchController()
{
    // The game controller's aim dims the seat cards through the seat manager, which goes
    // with this node: end it while the seats are still there.
    if (_game)
        _game->clear_power_targeting();
}

// --- Hooks ---

void SnlMatchController::_on_match_ready()
{
    MatchControllerBase::_on_match_ready();

    // A provider set on this object wins over the game manager's service. With neither, _service
    // stays null and the screen runs without events.
    if (service_provider)
        _service = service_provider();
    else if (GameManager *gm = GameManager::Instance())
        _service = gm->Snl;
    if (_service || GameManager::Instance())
        _seats = std::make_unique<SnlSeatManager>(_panel_top_left, _panel_top_right, _panel_bottom_left,
                                                  _panel_bottom_right);

    for (PlayerPanel *p : {_panel_top_left.data(), _panel_top_right.data(), _panel_bottom_left.data(),
                           _panel_bottom_right.data()})
        if (p)
            p->set_inventory_interactive(false);

    if (SnlGameController *g = game()) {
        g->bind_local_panel(_panel_bottom_left);
        g->bind_local_power_dock(_panel_bottom_left ? _panel_bottom_left->get_power_dock() : nullptr);
        // The seat manager stays owned here and the board gets a plain pointer, so the board must
        // stop using it before this object is destroyed.
        g->bind_seat_manager(_seats.get());
        g->bind_hint_bar(_power_hint_bar);
        // The bottom left panel is left out because it was bound above as the local player's.
        g->bind_opponent_panels({_panel_top_left, _panel_top_right, _panel_bottom_right});
    }

    if (!_service) {
        _hide_wait();
        return;
    }
    // The connections are collected so that _on_match_exit() can cut exactly these.
    _snl_connections << connect(_service, &SnlGameService::session_started, this,
                                [this](const QJsonObject &m) { _on_session_started(m); });
    _snl_connections << connect(_service, &SnlGameService::state_updated, this,
                                [this](const QJsonObject &m) { _on_state_updated(m); });
    _snl_connections << connect(_service, &GameServiceBase::turn_changed, this,
                                [this](const QJsonObject &m) { _on_turn_changed(m); });
    _snl_connections << connect(_service, &GameServiceBase::state_restored, this,
                                [this](const QJsonObject &s) { _on_state_restored(s); });
    _snl_connections << connect(_service, &GameServiceBase::game_concluded, this,
                                [this](const QJsonObject &m) { _on_game_concluded(m); });
    // The handlers are connected before the state is asked for, so even an immediate answer finds
    // them. The wait overlay stays up until one of them hides it.
    if (_service->is_in_game()) {
        _show_wait();
        _service->request_game_state();
    } else {
        _hide_wait();
    }
}

void SnlMatchController::_on_match_exit()
{
    // Cut before the base class leaves the match, so no service event arrives while it is closing.
    // Clearing the list drops the dead handles.
    for (const auto &c : std::as_const(_snl_connections))
        disconnect(c);
    _snl_connections.clear();
    MatchControllerBase::_on_match_exit();
}

void SnlMatchController::_send_resign()
{
    if (_service)
        _service->send_resignation();
}

PlayerPanel *SnlMatchController::_resolve_local_panel() { return _seats ? _seats->local_panel() : nullptr; }

PlayerPanel *SnlMatchController::_resolve_panel_by_sender_name(const QString &name)
{
    if (!_seats)
        return nullptr;
    const auto [found, panel] = _seats->try_get_panel_by_name(name);
    return found ? panel : nullptr;
}

QList<PlayerPanel *> SnlMatchController::_emote_panels()
{
    return {_panel_top_left, _panel_top_right, _panel_bottom_left, _panel_bottom_right};
}

QString SnlMatchController::_match_game_id() const { return _service ? _service->current_game_id : QString(); }

const IPowerCatalog *SnlMatchController::_power_help_catalog() const { return &SnlPowerCatalog::help_catalog(); }

QRectF SnlMatchController::board_top_row()
{
    if (!_game)
        return {};
    const QRectF r = _game->mapRectToScene(QRectF(0, 0, _game->width(), _game->height()));
    // The top tenth of the board in scene coordinates, which is one row of ten.
    return QRectF(r.x(), r.y(), r.width(), r.height() / 10);
}

QRectF SnlMatchController::_dice_landing_rect(const QList<int> &values)
{
    // Without a visible board of usable width there is nothing to aim at, so the base class
    // chooses the place.
    if (!_game || !_game->isVisible() || _game->width() < 10)
        return MatchControllerBase::_dice_landing_rect(values);
    const QRectF r = _game->mapRectToScene(QRectF(0, 0, _game->width(), _game->height()));
    QPointF c = r.center();
    if (_seats) {
        if (auto color = _seats->try_get_color_for_player_id(current_player_id())) {
            if (QQuickItem *p = _seats->panel_for(*color)) {
                const QPointF pc = p->mapToScene(QPointF(p->width() / 2, p->height() / 2));
                auto sign = [](double d) { return d > 0 ? 1.0 : (d < 0 ? -1.0 : 0.0); };
                // Moves the landing spot from the board's centre towards the current player's
                // panel by a tenth of the board on each axis. On an 800 by 800 board at the
                // origin, a panel to the lower left moves it from (400, 400) to (320, 480). An
                // axis on which both centres agree is not moved.
                c += QPointF(sign(pc.x() - c.x()) * r.width() * 0.1, sign(pc.y() - c.y()) * r.height() * 0.1);
            }
        }
    }
    // About a third of the board each way: 272 by 272 on that board, with its corner at (184,
    // 344).
    QRectF out(0, 0, r.width() * 0.34, r.height() * 0.34);
    out.moveCenter(c);
    return out;
}

int SnlMatchController::_local_dice_count()
{
    // A state without the flag means one die.
    return board_state_of(_latest_state).value(QStringLiteral("DoubleDiceActive")).toBool(false) ? 2 : 1;
}

GameServiceBase *SnlMatchController::_gem_service() { return _service; }

void SnlMatchController::_refresh_power_pickup_icons()
{
    if (_game)
        _game->refresh_power_pickup_icons();
}

QVariantMap SnlMatchController::_gem_power_display(int power_type)
{
    return {{QStringLiteral("name"), SnlPowerCatalog::name_of(power_type)},
            {QStringLiteral("icon"), SnlPowerCatalog::icon_for(power_type)},
            {QStringLiteral("tint"), SnlPowerCatalog::tint_for(power_type)}};
}

QVariantList SnlMatchController::_gem_buy_entries() { return GemActionsConfig::snl_entries(); }

QString SnlMatchController::current_player_id() const
{
    const QJsonObject bs = board_state_of(_latest_state);
    const QJsonArray players = bs.value(QStringLiteral("Players")).toArray();
    // A missing index becomes -1 and, like an index past the end of the list, gives an empty id.
    const int i = bs.value(QStringLiteral("CurrentTurnIndex")).toInt(-1);
    if (i < 0 || i >= players.size())
        return {};
    return players.at(i).toObject().value(QStringLiteral("PlayerId")).toString();
}

// --- Service events ---

void SnlMatchController::_start_state(const QJsonObject &state)
{
    // The common path for a new and a restored session. The caller must have stored the state and
    // seeded the seats, because the highlight and clocks look up the current player's colour
    // there.
    _setup_emote_taps();
    if (_seats)
        _seats->apply_turn_active(current_player_id());
    // -2 differs from the -1 that stands for no active seat, so the clocks are set up afresh even
    // if the same colour is still to move.
    _last_timer_turn_color = -2;
    _apply_turn_timers(state);
    if (SnlGameController *g = game())
        g->apply_state(state);
    _update_gem_buy_from_state(state);
    _hide_wait();
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_selected_music();
    _try_auto_pilot_step();
}

void SnlMatchController::_on_session_started(const QJsonObject &msg)
{
    _latest_state = state_of(msg);
    // Seeded from the whole message, not only its State record, and before _start_state() looks up
    // any seat.
    if (_seats)
        _seats->seed_from_session(msg);
    _start_state(_latest_state);
}

void SnlMatchController::_on_state_restored(const QJsonObject &state)
{
    _latest_state = state;
    if (_seats)
        _seats->seed_from_state(state);
    _start_state(state);
}

void SnlMatchController::_on_state_updated(const QJsonObject &msg)
{
    _latest_state = state_of(msg);
    // Once the match is concluded the highlight and the clocks no longer follow updates, while the
    // board and the gem button still do.
    if (!_match_concluded && _seats)
        _seats->apply_turn_active(current_player_id());
    _apply_turn_timers(_latest_state);
    if (SnlGameController *g = game())
        g->apply_state(_latest_state);
    _update_gem_buy_from_state(_latest_state);
    _hide_wait();
    _try_auto_pilot_step();
}

// The message is not read here; the active seat and its clock follow from state updates.
void SnlMatchController::_on_turn_changed(const QJsonObject &) { _hide_wait(); }

void SnlMatchController::_on_game_concluded(const QJsonObject &msg)
{
    // The clocks stop at once, while the result waits until the last move has been shown.
    _stop_seat_clocks();
    _conclude_after_moves(msg);
}

// Takes the message by value, because a reference could dangle once the coroutine is suspended.
QCoro::Task<> SnlMatchController::_conclude_after_moves(QJsonObject msg)
{
    // Becomes null if this object is destroyed during the wait, so after the wait members are
    // reached only through it.
    QPointer<SnlMatchController> self(this);
    if (SnlGameController *g = game())
        co_await g->wait_for_pending_move_async();
    // The screen may have left while the last move was shown.
    if (!self || !self->window())
        co_return;
    self->_handle_game_concluded(msg);
}

void SnlMatchController::_apply_turn_timers(const QJsonObject &state)
{
    if (!_seats || state.isEmpty() || _match_concluded)
        return;
    const int active = _seats->try_get_color_for_player_id(current_player_id()).value_or(-1);
    // Several updates can arrive within one turn; only a change of the active colour restarts the
    // clocks.
    if (active == _last_timer_turn_color)
        return;
    _last_timer_turn_color = active;

    const QJsonValue tv = state.value(QStringLiteral("Timing"));
    const QJsonObject timing = tv.isObject() ? tv.toObject() : QJsonObject();
    const double duration_ms = timing.value(QStringLiteral("TurnDurationMs")).toDouble(0);
    // A missing, zero or negative duration falls back to the default turn length.
    const double turn = duration_ms > 0 ? duration_ms / 1000.0 : DefaultTurnSeconds;
    double remaining = turn;
    const double start = timing.value(QStringLiteral("TurnStartTime")).toDouble(0);
    if (start > 0) {
        // The start time is in milliseconds on the same scale as the clock. A 30000 ms turn that
        // began 12000 ms ago has 18 seconds left. A start that seems to lie in the future leaves
        // the full turn, and an overrun stops at 0.
        const double elapsed = double(Clock::now_ms()) - start;
        if (elapsed >= 0)
            remaining = std::max(0.0, turn - elapsed / 1000.0);
    }
    double reserve = 0;
    const QJsonValue rv = timing.value(QStringLiteral("ReserveTimeRemaining"));
    // Reserves are stored per player id; a negative one counts as 0.
    if (rv.isObject())
        reserve = std::max(0, JsonRead::whole(rv.toObject().value(current_player_id())));

    const QMap<int, PlayerPanel *> seated = _seats->seat_by_color();
    for (auto it = seated.cbegin(); it != seated.cend(); ++it) {
        PlayerPanel *p = it.value();
        if (!p)
            continue;
        // Only the active seat's clock runs. The others are stopped here, which also ends the
        // clock of the player who has just moved.
        if (it.key() == active) {
            p->set_time_bank(remaining, turn);
            p->start_turn(remaining, reserve);
        } else {
            p->stop_turn();
        }
    }
}

void SnlMatchController::_update_gem_buy_from_state(const QJsonObject &state)
{
    // Both stay 0 when the local account is unknown or not among the players, and the button is
    // still updated with them.
    int count = 0, used = 0;
    const QString me = my_account_id();
    if (!me.isEmpty()) {
        const QJsonArray players = board_state_of(state).value(QStringLiteral("Players")).toArray();
        for (const QJsonValue &v : players) {
            const QJsonObject p = v.toObject();
            if (p.value(QStringLiteral("PlayerId")).toString() != me)
                continue;
            count = int(p.value(QStringLiteral("PowerInventory")).toArray().size());
            used = SeatFields::gem_power_buys_used(p);
            break;
        }
    }
    _update_gem_buy_button(count, used);
}

void SnlMatchController::_show_wait()
{
    if (_overlays)
        _overlays->show_wait();
}

void SnlMatchController::_hide_wait()
{
    if (_overlays)
        _overlays->hide_wait();
}

// --- Auto-pilot (debug builds) ---

bool SnlMatchController::_auto_pilot_ready() const
{
    // All of these must hold: a debug build, the auto-pilot switched on, a service, a state, and
    // the local player's turn.
    if (!DevFlags::debug_build() || !_auto_pilot_enabled || !_service || _latest_state.isEmpty())
        return false;
    const QString me = my_account_id();
    if (me.isEmpty() || current_player_id() != me)
        return false;
    const QJsonObject bs = board_state_of(_latest_state);
    // NeedsRoll defaults to true, so a state with neither flag counts as ready to roll. With
    // NeedsRoll false and no commit awaited there is nothing to send.
    return bs.value(QStringLiteral("NeedsRoll")).toBool(true) || bs.value(QStringLiteral("AwaitingCommit")).toBool(false);
}

void SnlMatchController::_try_auto_pilot_step()
{
    // A timer that is already running is left alone, so frequent updates cannot keep pushing the
    // step back.
    if (!_auto_pilot_timer || _auto_pilot_timer_running() || !_auto_pilot_ready())
        return;
    _start_auto_pilot_timer(AutoRollDelaySec);
}

void SnlMatchController::_on_auto_pilot_enabled() { _try_auto_pilot_step(); }

void SnlMatchController::_on_auto_pilot_tick()
{
    // Checked again because the turn or the state may have changed during the delay.
    if (!_auto_pilot_ready())
        return;
    // While the dice are busy nothing is sent; the same check runs again after a short wait.
    if (SnlGameController *g = game(); g && g->dice_busy()) {
        _start_auto_pilot_timer(AutoPilotBusyRetrySec);
        return;
    }
    const QString me = my_account_id();
    // Commit is tested first, because NeedsRoll may be true merely by default. After sending, the
    // timer is not restarted here; the next state update schedules the next step.
    if (board_state_of(_latest_state).value(QStringLiteral("AwaitingCommit")).toBool(false)) {
        Log::info(QStringLiteral("[SnlAutoPilot] Moving for %1").arg(me));
        _auto_commit();
    } else {
        Log::info(QStringLiteral("[SnlAutoPilot] Rolling for %1").arg(me));
        _auto_roll();
    }
}

void SnlMatchController::_auto_commit()
{
    if (_service)
        _service->send_commit_move();
}

void SnlMatchController::_auto_roll()
{
    if (_service)
        _service->send_roll();
}

namespace {
// The classic snakes-and-ladders match scene under its packaged path.
void register_snl_scenes()
{
    SceneRegistry::add(routes::SNL_MATCH,
                       QUrl(QStringLiteral("qrc:/qt/qml/Torva/Game/Snakes/SnlMatch.qml")));
}
} // namespace
// Qt runs this when the application object is created, so the route is registered without any call
// from the screen's own code.
Q_COREAPP_STARTUP_FUNCTION(register_snl_scenes)
