/*
 * Carries a match from scene start to exit by passing service and session messages on to the seat
 * cards, the game view and the dice director. Scene start wires the view and the dice, then feeds
 * the session's stored start message and current record through the same handlers that later
 * signals use, so joining late gives the same result as being there from the beginning. The start
 * message has to come before any record, because it fills in the player ids that records are
 * matched against. Connections are kept in two lists, and leaving the match cuts both.
 */
#include "game/backgammon/backgammon_match_controller.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/match_session.h"
#include "game/backgammon/backgammon_board.h"
#include "game/backgammon/backgammon_column.h"
#include "game/backgammon/backgammon_game_controller.h"
#include "game/backgammon/backgammon_records.h"
#include "game/backgammon/bg_dice_director.h"
#include "match/dice_throw/dice_throw.h"
#include "match/overlays/rules_popup.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <algorithm>

using namespace Backgammon;

namespace {

QString yes_no(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

BackgammonMatchController::BackgammonMatchController(QQuickItem *parent) : MatchSceneBase(parent) {}

void BackgammonMatchController::install()
{
    SceneRegistry::add(routes::BACKGAMMON_MATCH, SCENE_URL);
}

double BackgammonMatchController::_turn_seconds(const QJsonObject &state) { return turn_seconds(state); }

// Supplies the current wall clock; the calculation takes the time as an argument and reads no
// clock itself.
double BackgammonMatchController::_compute_remaining_turn_seconds(const QJsonObject &state, double turn)
{
    return remaining_turn_seconds(state, turn, Clock::now_ms());
}

int BackgammonMatchController::_get_reserve_seconds(const QJsonObject &state, const QString &player_id)
{
    return reserve_seconds(state, player_id);
}

BackgammonView *BackgammonMatchController::_resolve_game_view() { return _inner.data(); }

BackgammonGameController *BackgammonMatchController::inner() const { return _inner.data(); }

// Stores the view and announces the change, but connects nothing. The view's signals are wired in
// _on_match_ready, to whichever view is set by then.
void BackgammonMatchController::set_inner(BackgammonGameController *inner)
{
    if (_inner == inner)
        return;
    _inner = inner;
    emit bg_parts_changed();
}

void BackgammonMatchController::set_left_panel(PlayerPanel *panel)
{
    if (_left_panel == panel)
        return;
    _left_panel = panel;
    emit bg_parts_changed();
}

void BackgammonMatchController::set_right_panel(PlayerPanel *panel)
{
    if (_right_panel == panel)
        return;
    _right_panel = panel;
    emit bg_parts_changed();
}

void BackgammonMatchController::set_director(BgDiceDirector *director)
{
    if (_director == director)
        return;
    _director = director;
    emit bg_parts_changed();
}

// Empty while there is no session. Callers treat empty as not yet known and leave the director's
// id as it was.
QString BackgammonMatchController::_session_local_id() const
{
    return _session ? _session->local_player_id() : QString();
}

// Wires the parts in a fixed order: view buttons, dice, service, base, then session. The session
// handlers are connected before the stored messages are replayed.
void BackgammonMatchController::_on_match_ready()
{
    if (_inner) {
        _view_connections << connect(_inner, &BackgammonGameController::menu_pressed, this, [this] { _on_menu_pressed(); });
        _view_connections << connect(_inner, &BackgammonGameController::chat_pressed, this, [this] { _on_chat_pressed(); });
        _view_connections << connect(_inner, &BackgammonGameController::rules_pressed, this, [this] { _open_rules(); });
    }
    _setup_dice();

    GameManager *gm = GameManager::Instance();
    BackgammonGameService *service = gm ? gm->Backgammon : nullptr;
    if (service)
        _connections << connect(service, &GameServiceBase::game_concluded, this,
                                [this](const QJsonObject &msg) { _on_game_concluded(msg); });
    MatchSession *session = gm ? gm->Match : nullptr;
    const bool in_game = service && service->is_in_game();
    Log::info(QStringLiteral("BackgammonMatchController._on_match_ready isInGame=%1 hasCurrent=%2 hasLastStart=%3 overlaysFound=%4")
                  .arg(yes_no(in_game), yes_no(session && !session->current().isEmpty()),
                       yes_no(session && !session->last_session_start.isEmpty()), yes_no(_overlays)));
    // The wait overlay stays up until a start message or a record names whose turn it is; both
    // handlers take it down.
    if (in_game && _overlays)
        _overlays->show_wait();

    MatchSceneBase::_on_match_ready();

    if (_session) {
        _connections << connect(_session, &MatchSession::session_started, this,
                                [this](const QJsonObject &msg) { _on_session_started(msg); });
        _connections << connect(_session, &MatchSession::state_changed, this,
                                [this](const QJsonObject &state) { _on_state_changed(state); });
        if (_director && !_session_local_id().isEmpty())
            _director->local_id = _session_local_id();
        // The start message is replayed before the current record. In the other order the record
        // would find both player ids empty, light no seat card and start no clock.
        if (!_session->last_session_start.isEmpty())
            _on_session_started(_session->last_session_start);
        const QJsonObject current = _session->current();
        if (!current.isEmpty())
            _on_state_changed(current);
    }
}

// Joins the dice, the director and the view. If a piece is missing it returns before
// set_physical_dice(true), so the view is never switched to thrown dice that nothing would drive.
void BackgammonMatchController::_setup_dice()
{
    DiceThrowBase *dice = physical_dice();
    if (!dice || !_director || !_inner)
        return;
    QQuickItem *board = _dice_board();
    if (!board)
        return;
    _size_dice();
    // The director throws in the theme the base picks for the local player, asked at
    // each throw so a change of cosmetics reaches the next roll.
    _director->setup(dice, board, _dice_hud(board), [self = QPointer(this)] {
        // The director keeps this callback and calls it at later throws. The QPointer turns null
        // if the controller has gone, and the theme key is then empty.
        return self ? self->_dice_theme_key() : QString();
    });
    _inner->set_physical_dice(true);
    _view_connections << connect(_inner, &BackgammonGameController::roll_requested, _director, [this] {
        // Sized while the dice are still idle: the rattle and the throw keep this size.
        _size_dice();
        if (_director)
            _director->roll_pressed();
    });
    // The director's signals take two routes. The rolling flag and the held-roll flag go straight
    // to the view, while a landing passes through the virtual _on_dice_landed, so a subclass can
    // change what happens then.
    _view_connections << connect(_director, &BgDiceDirector::roll_timed_out, this, [this] { _refresh_gem_ui(); });
    _view_connections << connect(_director, &BgDiceDirector::rolling, _inner, &BackgammonGameController::set_dice_flying);
    _view_connections << connect(_director, &BgDiceDirector::landed, this,
                                 [this](const QVariantMap &info) { _on_dice_landed(info); });
    _view_connections << connect(_director, &BgDiceDirector::holding_old_roll, _inner,
                                 &BackgammonGameController::set_roll_held);
}

QQuickItem *BackgammonMatchController::_dice_board() const
{
    return _inner ? _inner->board() : nullptr;
}

// Scales the dice to the width of point 0 and clamps the result. A point 40 wide gives 44; one 30
// wide gives 33, raised to 36; one 100 wide gives 110, cut to 96.
void BackgammonMatchController::_size_dice()
{
    DiceThrowBase *dice = physical_dice();
    BackgammonBoard *board = _inner ? _inner->board() : nullptr;
    BackgammonColumn *point = board ? board->column_for(0) : nullptr;
    // A die in flight keeps its size; the next throw takes the new one.
    if (!dice || !point || dice->is_busy())
        return;
    // A board that has not been laid out yet reports no width, and the dice then keep their
    // earlier size.
    const double w = point->global_rect().width();
    if (w > 0)
        dice->set_die_px(std::clamp(w * DIE_PER_POINT, DIE_PX_MIN, DIE_PX_MAX));
}

// Gives null when the item is not a BackgammonBoard.
QQuickItem *BackgammonMatchController::_dice_hud(QQuickItem *board)
{
    auto *b = qobject_cast<BackgammonBoard *>(board);
    return b ? b->dice() : nullptr;
}

// Ends the flying state that the director's rolling signal began in the view.
void BackgammonMatchController::_on_dice_landed(const QVariantMap &)
{
    if (_inner)
        _inner->set_dice_flying(false);
}

// The landing area is a band 200 high across the full width of the board's right half, centred
// vertically, in scene coordinates. A half that starts at y 100 and is 600 high has its centre at
// 400, so the band runs from 300 to 500. Without that half the base class chooses the area.
QRectF BackgammonMatchController::_dice_landing_rect(const QList<int> &values)
{
    BackgammonBoard *board = _inner ? _inner->board() : nullptr;
    QQuickItem *half = board ? UiParts::find_item(board, QStringLiteral("RightSide")) : nullptr;
    if (!half)
        return MatchSceneBase::_dice_landing_rect(values);
    const QRectF r(half->mapToScene(QPointF(0, 0)), half->size());
    return QRectF(r.left(), r.center().y() - 100, r.width(), 200);
}

// Seats both players from the start message. If the local id equals Player1Id, the right card gets
// the Player1 fields and white, and the left card gets Player2 and black. Otherwise, also when the
// local id is empty, the two are swapped.
void BackgammonMatchController::_on_session_started(const QJsonObject &msg)
{
    const QString local = _session_local_id();
    const bool local_first = !local.isEmpty() && msg.value(QStringLiteral("Player1Id")).toString() == local;
    const QString me = local_first ? QStringLiteral("Player1") : QStringLiteral("Player2");
    const QString other = local_first ? QStringLiteral("Player2") : QStringLiteral("Player1");
    // Joins seat and suffix into a key, so "Player1" with "Name" reads "Player1Name".
    auto field = [&msg](const QString &seat, const char *key) { return msg.value(seat + QLatin1String(key)); };
    _right_player_id = field(me, "Id").toString();
    _left_player_id = field(other, "Id").toString();
    if (_right_panel) {
        _right_panel->set_player(_right_player_id, field(me, "Name").toString(), field(me, "AvatarConfig").toString(),
                                 whole(field(me, "Level")));
        _right_panel->set_color(local_first ? PANEL_WHITE : PANEL_BLACK);
        _right_panel->stop_turn();
    }
    if (_left_panel) {
        _left_panel->set_player(_left_player_id, field(other, "Name").toString(),
                                field(other, "AvatarConfig").toString(), whole(field(other, "Level")));
        _left_panel->set_color(local_first ? PANEL_BLACK : PANEL_WHITE);
        _left_panel->stop_turn();
    }
    // Forgets the previous turn, so the next record that names a player counts as a new turn and
    // starts that player's clock, even if the same player was on turn before.
    _last_turn.clear();
    _setup_emote_taps();
    // The initial state serves the log and the wait overlay here. The clocks start in
    // _on_state_changed.
    const QJsonObject initial = msg.value(QStringLiteral("InitialGameState")).toObject();
    const QString turn = current_turn(initial);
    Log::info(QStringLiteral("BackgammonMatchController._on_session_started gameId=%1 localId=%2 p1=%3 p2=%4 hasInitialState=%5 hasTurn=%6")
                  .arg(msg.value(QStringLiteral("GameId")).toString(), local, msg.value(QStringLiteral("Player1Id")).toString(),
                       msg.value(QStringLiteral("Player2Id")).toString(),
                       yes_no(msg.value(QStringLiteral("InitialGameState")).isObject()), yes_no(!turn.isEmpty())));
    if (!turn.isEmpty() && _overlays)
        _overlays->hide_wait();
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_selected_music();
}

// Handles each record in three steps: mark the active seat, let the director see the record, then
// start the clocks if the turn has changed.
void BackgammonMatchController::_on_state_changed(const QJsonObject &state)
{
    const QString turn = current_turn(state);
    PlayerPanel *active = nullptr;
    for (PlayerPanel *panel : {_left_panel.data(), _right_panel.data()}) {
        if (!panel)
            continue;
        const QString id = panel == _left_panel ? _left_player_id : _right_player_id;
        // The test for an empty turn matters before seating: both ids are empty then and would
        // equal a missing turn, lighting both cards.
        const bool on = !_match_concluded && !turn.isEmpty() && id == turn;
        panel->set_active(on);
        if (on)
            active = panel;
    }
    if (!turn.isEmpty() && _overlays)
        _overlays->hide_wait();
    if (_director) {
        // Sized before the director sees the record that may throw.
        _size_dice();
        if (!_session_local_id().isEmpty())
            _director->local_id = _session_local_id();
        _director->on_state(state);
    }
    // Records within one turn, such as those after single moves, leave the running clock alone;
    // restarting it each time would make the display jump.
    if (turn != _last_turn && !_match_concluded) {
        _last_turn = turn;
        const double t = _turn_seconds(state);
        // For a player who joins 12 seconds into a 30 second turn, r is 18 and t is 30, so the
        // card gets the time left as well as the full length.
        const double r = _compute_remaining_turn_seconds(state, t);
        if (active) {
            const int s = _get_reserve_seconds(state, turn);
            active->set_time_bank(r, t);
            active->start_turn(r, double(s));
        }
    }
}

// Driven by the service's own signal, not by a state record. Dice and view are stopped before the
// base handles the result.
void BackgammonMatchController::_on_game_concluded(const QJsonObject &msg)
{
    if (_director)
        _director->stop();
    if (_inner)
        _inner->set_concluded();
    _handle_game_concluded(msg);
}

void BackgammonMatchController::_open_rules()
{
    // A missing rules scene makes the button do nothing.
    if (SceneRegistry::exists(routes::RULES_POPUP))
        RulesPopup::open(this, RulesPopup::GAME_BACKGAMMON);
}

void BackgammonMatchController::_on_match_exit()
{
    // The view's connections go first, so a signal the director sends while stopping no longer
    // reaches the view or this controller.
    for (const auto &c : std::as_const(_view_connections))
        disconnect(c);
    _view_connections.clear();
    if (_director)
        _director->stop();
    for (const auto &c : std::as_const(_connections))
        disconnect(c);
    // Emptied so that the list holds no dead handles if the match is entered again.
    _connections.clear();
    MatchSceneBase::_on_match_exit();
}

// Sends the request and changes nothing locally; the match ends here when game_concluded arrives.
void BackgammonMatchController::_send_resign()
{
    GameManager *gm = GameManager::Instance();
    if (gm && gm->Backgammon)
        gm->Backgammon->send_resignation();
}

// _on_session_started puts the local player in the right seat.
PlayerPanel *BackgammonMatchController::_resolve_local_panel() { return _right_panel; }

// The name is ignored: a sender looked up this way is taken to be the opponent, who sits on the
// left.
PlayerPanel *BackgammonMatchController::_resolve_panel_by_sender_name(const QString &) { return _left_panel; }

QRectF BackgammonMatchController::board_top_row() { return _inner ? _inner->board_top_row() : QRectF(); }

// Both enabling and each tick come through here. A timer that is already running is left alone, so
// two triggers cannot stack up steps.
void BackgammonMatchController::_schedule_auto_pilot()
{
    if (!_auto_pilot_enabled || _match_concluded)
        return;
    if (_auto_pilot_timer_running())
        return;
    _start_auto_pilot_timer(AUTO_PILOT_STEP_SEC);
}

void BackgammonMatchController::_on_auto_pilot_enabled() { _schedule_auto_pilot(); }

void BackgammonMatchController::_on_auto_pilot_tick()
{
    // Checked again because the autopilot may have been switched off, or the match concluded,
    // while the timer ran.
    if (!_auto_pilot_enabled || _match_concluded)
        return;
    // The step's result is not used, so ticking goes on even when the view had nothing to do.
    if (_inner)
        _inner->auto_pilot_step();
    _schedule_auto_pilot();
}

// Left seat first. An entry is null while its card is not set.
QList<PlayerPanel *> BackgammonMatchController::_emote_panels() { return {_left_panel.data(), _right_panel.data()}; }

// Empty when there is no game manager or backgammon service.
QString BackgammonMatchController::_match_game_id() const
{
    GameManager *gm = GameManager::Instance();
    return gm && gm->Backgammon ? gm->Backgammon->current_game_id : QString();
}

GameServiceBase *BackgammonMatchController::_gem_service()
{
    GameManager *gm = GameManager::Instance();
    return gm ? gm->Backgammon : nullptr;
}

void BackgammonMatchController::_refresh_gem_ui()
{
    if (_inner)
        _inner->refresh_gem_rethrow();
}
