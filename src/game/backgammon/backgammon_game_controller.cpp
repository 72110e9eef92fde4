/*
 * Turns game snapshots into a drawn board, highlights and a dice mode, and turns the player's
 * input into move intents. present stores the whole new state first, then draws, highlights and
 * sets the dice from it. Clicks are matched against the moves listed in that state and leave
 * through intent_submitted; the position is not altered here, so the result shows only when the
 * next snapshot arrives. Flying dice block picking, and a held roll delays the Roll button. Both
 * are bounded by a time limit so that a lost release does not stall the turn.
 */
#include "game/backgammon/backgammon_game_controller.h"

#include "core/app_info.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/services/backgammon_game_service.h"
#include "game/backgammon/backgammon_board.h"
#include "game/backgammon/backgammon_column.h"
#include "game/backgammon/backgammon_dice.h"
#include "game/backgammon/mock_backgammon_scenes.h"
#include "match/gem_actions_config.h"
#include "shared/ui/fx/screen_fx.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QJsonDocument>
#include <QKeyEvent>

using namespace Backgammon;

namespace {

// Roll and undo have no origin, destination or die, but the record still carries those fields,
// filled with 0.
QJsonObject intent_record(MoveType type)
{
    return QJsonObject{{QStringLiteral("MoveType"), int(type)},
                       {QStringLiteral("FromPosition"), 0},
                       {QStringLiteral("ToPosition"), 0},
                       {QStringLiteral("DiceValue"), 0}};
}

QString move_text(const QJsonObject &move)
{
    return QString::fromUtf8(QJsonDocument(move).toJson(QJsonDocument::Compact));
}

} // namespace

BackgammonGameController::BackgammonGameController(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    setFlag(QQuickItem::ItemIsFocusScope, true);
}

BackgammonGameController::~BackgammonGameController()
{
    // The pending callback captures this object, so it is cancelled before the object goes away.
    if (_hold_timer)
        Clock::cancel(_hold_timer);
}

void BackgammonGameController::set_development_view(bool on)
{
    if (_development_view == on)
        return;
    _development_view = on;
    emit development_view_changed();
}

void BackgammonGameController::_ready()
{
    // Has to come first, because _dice is taken from the board and the connections below depend on
    // it.
    _bind_board();
    UiParts::on_click(part(QStringLiteral("ButtonGameMenu")), this, [this] { emit menu_pressed(); });
    UiParts::on_click(part(QStringLiteral("ButtonChat")), this, [this] { emit chat_pressed(); });
    UiParts::on_click(part(QStringLiteral("ButtonRules")), this, [this] { emit rules_pressed(); });
    if (_dice) {
        connect(_dice, &BackgammonDice::roll_pressed, this, [this] { _on_throw_dice_pressed(); });
        connect(_dice, &BackgammonDice::undo_pressed, this, [this] { _on_undo_pressed(); });
        connect(_dice, &BackgammonDice::gem_rethrow_pressed, this, [this] { _on_gem_rethrow_pressed(); });
        // Keeps the dice out of sight until a snapshot decides what they should show.
        _dice->set_hidden();
    }
    if (_development_view && AppInfo::is_debug_build()) {
        setFocus(true);
        present(BackgammonSnapshot(MockBackgammonScenes::WhiteBearOff(), MockBackgammonScenes::LocalPlayerId));
    }
}

void BackgammonGameController::_bind_board()
{
    // If the part is missing or of another type the cast gives null, _dice stays unset, and
    // drawing and highlighting do nothing.
    _board = qobject_cast<BackgammonBoard *>(required_item(QStringLiteral("Board")));
    if (!_board)
        return;
    _dice = _board->dice();
    connect(_board, &BackgammonBoard::point_clicked, this, &BackgammonGameController::on_point_clicked);
}

// Loads a fixture position on F1 to F4, and only in a development view of a debug build. Other
// keys go on to the base class unaccepted by this code.
void BackgammonGameController::keyPressEvent(QKeyEvent *event)
{
    if (!_development_view || !AppInfo::is_debug_build()) {
        UiControl::keyPressEvent(event);
        return;
    }
    QJsonObject fixture;
    switch (event->key()) {
    case Qt::Key_F1: fixture = MockBackgammonScenes::StartingPosition(); break;
    case Qt::Key_F2: fixture = MockBackgammonScenes::WhiteBearOff(); break;
    case Qt::Key_F3: fixture = MockBackgammonScenes::DoubledSixes(); break;
    case Qt::Key_F4: fixture = MockBackgammonScenes::BarPlusDiceThrow(); break;
    default: UiControl::keyPressEvent(event); return;
    }
    event->accept();
    present(BackgammonSnapshot(fixture, MockBackgammonScenes::LocalPlayerId));
}

void BackgammonGameController::present(const QVariant &snapshot)
{
    // Without this test, value() on another type would yield a default snapshot, which would then
    // replace the current state.
    if (snapshot.metaType() != QMetaType::fromType<BackgammonSnapshot>())
        return;
    present(snapshot.value<BackgammonSnapshot>());
}

// Replaces the state as a whole; nothing is merged with the previous one. Problems in the record
// are only logged, and the position is still drawn from the values that were read.
void BackgammonGameController::present(const BackgammonSnapshot &snapshot)
{
    _local_player_id = snapshot.LocalPlayerId;
    _state = snapshot.State;
    _state_loaded = true;
    const QStringList problems = Backgammon::problems(_state);
    if (!problems.isEmpty())
        Log::warn(QStringLiteral("BackgammonGameController: record read with defaults: {problems}"),
                  {{QStringLiteral("problems"), problems.join(QStringLiteral("; "))}});
    _available_by_col = available_moves(_state);
    // A new snapshot ends the auto-pilot's wait, so its next step may act at once.
    _auto_waiting_since = -1.0;
    _draw_state();
    _refresh_highlights();
    _update_dice_mode();
}

void BackgammonGameController::_draw_state()
{
    if (_board)
        _board->render(_state, true);
}

// These helpers work from _state on each call instead of caching, so they cannot lag behind the
// latest snapshot.
PieceColor BackgammonGameController::_local_color() const { return local_color(_state, _local_player_id); }
bool BackgammonGameController::_is_my_turn() const { return is_my_turn(_state, _local_player_id); }
bool BackgammonGameController::_has_local_pieces_on_bar() const { return own_on_bar(_state, _local_player_id); }
int BackgammonGameController::_local_bar_key() const { return bar_code(_local_color()); }
// Compares with a deadline rather than a flag, so clicks are accepted again once the time has
// passed even if nobody reports the landing.
bool BackgammonGameController::_dice_flying() const { return Clock::monotonic_sec() < _dice_flying_until; }

int BackgammonGameController::_my_gem_rethrows_used(const QJsonObject &bs) const
{
    return rethrows_used(bs, _local_color());
}

void BackgammonGameController::_clear_selection() { _selected_from = -1; }

void BackgammonGameController::_show_all_origins()
{
    if (!_board)
        return;
    QList<int> origins;
    for (const QString &key : _available_by_col.keys()) {
        bool ok = false;
        // The key must be exactly the text of its number: "7" counts, while "07" parses to 7 but
        // is skipped. Codes that are not points, such as a bar, are left out too.
        const int code = key.toInt(&ok);
        // A key with nothing (readable) under it offers nothing to pick.
        if (ok && is_point(code) && QString::number(code) == key && !_available_by_col.value(key).toArray().isEmpty())
            origins.append(code);
    }
    _board->highlight_available(origins);
}

void BackgammonGameController::_refresh_highlights()
{
    // Any refresh drops the player's current pick, since the moves it was based on may no longer
    // exist.
    _clear_selection();
    if (!_board)
        return;
    if (!_is_my_turn() || _dice_flying()) {
        _board->clear_highlights();
        return;
    }
    // With a checker on the bar, only re-entry moves count. The bar is selected for the player, so
    // a single click on a target is enough. Two moves to the same point light it once, and with no
    // re-entry available nothing is lit or selected.
    if (_has_local_pieces_on_bar()) {
        QList<int> targets;
        for (const QString &key : _available_by_col.keys())
            for (const QJsonValue &v : _available_by_col.value(key).toArray()) {
                const QJsonObject m = v.toObject();
                const int to = to_position(m, -1);
                if (move_type(m) == int(MoveType::ReenterFromBar) && is_point(to) && !targets.contains(to))
                    targets.append(to);
            }
        if (targets.isEmpty()) {
            _board->clear_highlights();
            return;
        }
        _selected_from = _local_bar_key();
        _board->highlight_selection(_selected_from, targets);
        return;
    }
    _show_all_origins();
}

void BackgammonGameController::_submit(const QJsonObject &move)
{
    // Moves, rolls, undo and the auto-pilot all leave through this one signal. The gem rethrow
    // does not; it goes to the game service.
    emit intent_submitted(BackgammonIntent(move));
}

QMetaObject::Connection BackgammonGameController::on_intent(QObject *ctx,
                                                            std::function<void(const BackgammonIntent &)> sink)
{
    // Qt drops the connection when ctx is destroyed. The returned handle lets a caller end it
    // sooner.
    return connect(this, &BackgammonGameController::intent_submitted, ctx, std::move(sink));
}

// The tests run from most to least specific. With point 5 selected, a click on 5 deselects it, a
// click on 8 submits a listed move 5 to 8, and a click on another point that has moves selects
// that point instead. A click on a point without moves changes nothing, so 5 stays selected.
void BackgammonGameController::on_point_clicked(int code)
{
    if (!_state_loaded)
        return;
    if (!_is_my_turn()) {
        _clear_selection();
        if (_board)
            _board->clear_highlights();
        return;
    }
    if (_dice_flying())
        return;
    if (_has_local_pieces_on_bar()) {
        for (const QString &key : _available_by_col.keys())
            for (const QJsonValue &v : _available_by_col.value(key).toArray()) {
                const QJsonObject m = v.toObject();
                // The fallback of -999 keeps a move without a destination from matching a clicked
                // point. If several moves reach the same point, the first one in key order is
                // sent.
                if (move_type(m) == int(MoveType::ReenterFromBar) && to_position(m, -999) == code) {
                    Log::info(QStringLiteral("Backgammon intent: bar -> %1 (dice %2)").arg(code).arg(dice_value(m)));
                    _submit(m);
                    return;
                }
            }
        // While a checker waits on the bar, a click that is no re-entry target is ignored, so no
        // other checker can be picked.
        return;
    }
    if (_selected_from >= 0 && code == _selected_from) {
        _clear_selection();
        _show_all_origins();
        return;
    }
    if (_selected_from >= 0) {
        for (const QJsonValue &v : moves_from(_available_by_col, _selected_from)) {
            const QJsonObject m = v.toObject();
            if (to_position(m, -999) == code) {
                Log::info(QStringLiteral("Backgammon intent: %1 -> %2 (dice %3)").arg(_selected_from).arg(code).arg(dice_value(m)));
                _submit(m);
                _clear_selection();
                _show_all_origins();
                return;
            }
        }
    }
    QList<int> targets;
    for (const QJsonValue &v : moves_from(_available_by_col, code))
        targets.append(to_position(v.toObject(), 0));
    if (targets.isEmpty()) {
        // Logs the point counted from 1, the same way the column labels show it.
        Log::info(NO_MOVES_LOG.arg(code + 1));
        return;
    }
    _selected_from = code;
    if (_board)
        _board->highlight_selection(code, targets);
}

// Chooses one of the display modes from the state alone, so it can be called again at will;
// _turn_notified and _rolled_shaken keep the one-time effects from repeating. No board state or a
// finished game hides the dice, the opponent's turn shows their faces without Undo, and the local
// turn shows either the Roll button or the rolled faces.
void BackgammonGameController::_update_dice_mode()
{
    if (!_dice)
        return;
    if (_concluded || !has_board_state(_state)) {
        _dice->set_hidden();
        return;
    }
    const QJsonObject bs = board_state(_state);
    const QList<int> faces = dice(bs);
    if (!_is_my_turn()) {
        _turn_notified = false;
        if (faces.isEmpty()) {
            _dice->set_hidden();
        } else {
            // Set before show_dice, which does not touch the side, so the faces appear on the
            // right half from the start.
            _dice->set_theirs(true);
            _dice->show_dice(faces, false);
        }
        return;
    }
    _dice->set_theirs(false);
    if (faces.isEmpty()) {
        // No dice on the table means the next faces belong to a new roll, which may shake the
        // screen again.
        _rolled_shaken = false;
        // Returns before the turn notice, so the pulse and sound are not spent while the button is
        // hidden. They play when the hold ends and this method runs again.
        if (_roll_held) {
            _dice->set_hidden();
            return;
        }
        _dice->show_roll();
        _place_roll_button();
        if (!_turn_notified) {
            _turn_notified = true;
            ++_turn_pulses;
            if (ScreenFx *fx = ScreenFx::find(this))
                fx->edge_pulse(TURN_PULSE_COLOR);
            if (AudioManager *audio = AudioManager::Instance())
                audio->play_event(TURN_SOUND);
        }
        return;
    }
    const bool moved = can_undo(_state);
    _dice->show_dice(faces, moved);
    // Once the dice are down the notice is armed again, so a second turn in a row still gets its
    // pulse and sound without an opponent snapshot in between.
    _turn_notified = false;
    // Shakes once per roll and only before the first move. Taking moves back returns to the same
    // faces with the flag still set, so there is no second shake. Physical dice set the flag too
    // but skip the effect.
    if (!moved && !_rolled_shaken) {
        if (!_physical) {
            ++_roll_shakes;
            if (ScreenFx *fx = ScreenFx::find(this))
                fx->shake(SHAKE_AMPLITUDE, SHAKE_SECONDS);
        }
        _rolled_shaken = true;
    }
    // Must follow show_dice, which switches the gem button off.
    _update_gem_offer();
}

void BackgammonGameController::_update_gem_offer()
{
    if (!_dice || !_dice->gem_rethrow_button())
        return;
    const QJsonObject bs = board_state(_state);
    const int uses_left = GemActionsConfig::rethrow_limit - _my_gem_rethrows_used(bs);
    const int price = GemActionsConfig::rethrow_price;
    // The offer ends with the first move, when can_undo turns true. As an example, a limit of 3
    // with 1 used leaves 2, but a price of 5 against 4 gems still hides the button.
    const bool show = GemActionsConfig::enabled && !can_undo(_state) && uses_left > 0 && GemActionsConfig::my_gems() >= price;
    _dice->set_gem_rethrow_shown(show);
    // Undoes the lock that pressing the button put on it.
    _dice->set_gem_rethrow_enabled(true);
    _dice->set_gem_rethrow_info(GemActionsConfig::fa(price), GemActionsConfig::fa(qMax(0, uses_left)));
}

// Gives the right side of the board in scene coordinates, or an empty rectangle if it cannot be
// found, in which case the Roll button is not moved.
QRectF BackgammonGameController::_roll_half() const
{
    if (!_board)
        return {};
    QQuickItem *half = UiParts::find_item(_board.data(), QStringLiteral("RightSide"));
    if (!half)
        return {};
    return QRectF(half->mapToScene(QPointF(0, 0)), half->size());
}

// Finds the vertical gap between the stacks that cross x0 to x1. In a half from 0 to 600, a
// hanging stack that ends at 200 and a rising one that starts at 450 give (200, 450). Stacks that
// meet or cross give a band with no height or a negative one, so callers must check the height.
QPair<double, double> BackgammonGameController::_free_band(double x0, double x1, const QRectF &half) const
{
    double top = half.top();
    double bottom = half.bottom();
    if (!_board)
        return {top, bottom};
    for (const auto &col : _board->columns()) {
        if (!col || col->bead_count() < 1)
            continue;
        const QRectF r = col->global_rect();
        // Columns that only touch the strip at an edge do not narrow it.
        if (r.right() <= x0 || r.left() >= x1)
            continue;
        const QRectF stack = col->stack_rect_global(col->bead_count());
        if (col->stack_direction() == BackgammonColumn::TopDown)
            top = qMax(top, stack.bottom());
        else
            bottom = qMin(bottom, stack.top());
    }
    return {top, bottom};
}

void BackgammonGameController::_place_roll_button()
{
    QQuickItem *button = _dice ? _dice->roll_button() : nullptr;
    const QRectF half = _roll_half();
    if (!button || !button->parentItem() || half.width() <= 0 || half.height() <= 0)
        return;
    // The home position is recorded once and restored before measuring. Otherwise each call would
    // start from the last shifted place and the button would drift.
    if (!_roll_home)
        _roll_home = button->position();
    button->setPosition(*_roll_home);
    const double w = button->width();
    const double h = button->height();
    const QPointF home_centre = button->mapToScene(QPointF(w / 2, h / 2));
    const double lo = half.left() + w / 2;
    const double hi = half.right() - w / 2;
    std::optional<QPointF> best;
    double best_distance = 0;
    for (int k = 0; k <= 8; ++k) {
        // Tries the home x first, then eight evenly spaced centres across the half. With the half
        // from 100 to 500 and a button 120 wide, they run from 160 to 440 in steps of 40.
        const double x = k == 0 ? home_centre.x() : lo + (hi - lo) * (k - 1) / 7.0;
        const auto band = _free_band(x - w / 2 - 8, x + w / 2 + 8, half);
        // The button needs 8 units of air above and below. This also keeps the lower bound of the
        // qBound call from exceeding the upper one. A band of 200 to 450 and a height of 60 allow
        // centres from 238 to 412.
        if (band.second - band.first < h + 16)
            continue;
        const double y = qBound(band.first + h / 2 + 8, home_centre.y(), band.second - h / 2 - 8);
        const QPointF c(x, y);
        const double d = QLineF(c, home_centre).length();
        // The strict comparison keeps the earlier candidate on a tie, so the home column wins over
        // an equally near one.
        if (!best || d < best_distance) {
            best = c;
            best_distance = d;
        }
    }
    // If no candidate fits, the button stays at home, where it was put above.
    if (best && *best != home_centre) {
        const QPointF local = button->parentItem()->mapFromScene(*best);
        button->setPosition(local - QPointF(w / 2, h / 2));
    }
}

void BackgammonGameController::_on_gem_rethrow_pressed()
{
    // Disabled at once so a second press cannot send another request; the next gem offer enables
    // it again.
    if (_dice)
        _dice->set_gem_rethrow_enabled(false);
    GameManager *gm = GameManager::Instance();
    if (!gm || !gm->Backgammon)
        return;
    gm->Backgammon->send_rethrow_dice();
}

void BackgammonGameController::_on_throw_dice_pressed()
{
    // Hiding the button first prevents a second roll request while the answer is on its way.
    // roll_requested then goes out ahead of the intent, so directly connected listeners can
    // prepare for the throw.
    if (_dice)
        _dice->set_roll_button_visible(false);
    emit roll_requested();
    Log::info(QStringLiteral("Backgammon intent: RollDice"));
    _submit(intent_record(MoveType::RollDice));
}

// No move is taken back locally; the board changes when the resulting snapshot is presented.
void BackgammonGameController::_on_undo_pressed()
{
    Log::info(QStringLiteral("Backgammon intent: Undo"));
    _submit(intent_record(MoveType::Undo));
}

void BackgammonGameController::set_dice_flying(bool on)
{
    _dice_flying_until = on ? Clock::monotonic_sec() + DICE_FLYING_MAX_SEC : 0.0;
    // Needed in both directions: a start clears the highlights and a landing brings them back.
    if (_state_loaded)
        _refresh_highlights();
}

// Holds back the Roll button, at most for ROLL_HOLD_MAX_SEC once a timer runs. A repeated hold
// restarts the timer without redrawing, and a release without a hold does nothing.
void BackgammonGameController::set_roll_held(bool on)
{
    if (!on && !_roll_held)
        return;
    const bool changed = on != _roll_held;
    _roll_held = on;
    // Each call gets a new number, so a callback left from an earlier hold sees a mismatch and
    // cannot end the current one.
    const int gen = ++_roll_hold_gen;
    if (_hold_timer) {
        Clock::cancel(_hold_timer);
        _hold_timer = 0;
    }
    if (on && window()) {
        _hold_timer = Clock::call_later(ROLL_HOLD_MAX_SEC, this, [this, gen] {
            // Cleared before the release below, so that call does not try to cancel the timer that
            // is just firing.
            _hold_timer = 0;
            if (gen == _roll_hold_gen && _roll_held)
                set_roll_held(false);
        });
    }
    if (changed && _state_loaded)
        _update_dice_mode();
}

void BackgammonGameController::set_concluded()
{
    // The flag also makes _update_dice_mode hide the dice for later snapshots and stops the
    // auto-pilot.
    _concluded = true;
    if (_dice)
        _dice->set_hidden();
}

void BackgammonGameController::refresh_gem_rethrow()
{
    if (_state_loaded)
        _update_dice_mode();
}

void BackgammonGameController::set_physical_dice(bool on)
{
    // Kept here as well as in the display, because the screen shake is skipped for physical dice.
    _physical = on;
    if (_dice)
        _dice->set_physical(on);
}

QRectF BackgammonGameController::board_top_row() const { return _board ? _board->top_row_rect() : QRectF(); }

// Takes at most one action per call and returns true only if it submitted something, so the caller
// has to keep calling it.
bool BackgammonGameController::auto_pilot_step()
{
    if (_concluded || !_state_loaded || !_is_my_turn() || _dice_flying() || !_board_ready())
        return false;
    const double now = Clock::monotonic_sec();
    // After an action it waits for a snapshot, which resets the mark to -1. If none comes, it may
    // act again once AUTO_PILOT_WAIT_SEC has passed.
    if (_auto_waiting_since >= 0 && now - _auto_waiting_since < AUTO_PILOT_WAIT_SEC)
        return false;
    if (dice(board_state(_state)).isEmpty()) {
        QQuickItem *roll = _dice ? _dice->roll_button() : nullptr;
        // Rolls only while the button is really on display, so a held roll also holds the
        // auto-pilot. The press hides the button, which prevents a repeat before the display is
        // updated.
        if (!roll || !_dice->roll_visible() || !_dice->shown())
            return false;
        _on_throw_dice_pressed();
        _auto_waiting_since = now;
        return true;
    }
    // QJsonObject keeps its keys sorted as text: "-30" before "0", "10" before "2".
    for (const QString &key : _available_by_col.keys()) {
        const QJsonArray moves = _available_by_col.value(key).toArray();
        if (moves.isEmpty())
            continue;
        // Drops a pick the player may have made by hand, since the move sent here need not start
        // from that point.
        _clear_selection();
        const QJsonObject m = moves.first().toObject();
        Log::info(QStringLiteral("Backgammon auto-pilot: %1").arg(move_text(m)));
        _submit(m);
        _auto_waiting_since = now;
        return true;
    }
    // Reached when dice are down but no move is listed; the auto-pilot then leaves the turn alone.
    return false;
}
