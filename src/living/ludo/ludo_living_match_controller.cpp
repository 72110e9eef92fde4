/*
 * Runs the living ludo match around its board: it makes the shell and the board, corrects the
 * board once the real seat is known, and passes states in and picks out. The board is first built
 * for a guessed seat, and states are held off until _orient_board has settled the matter. Work
 * that must follow the board's play waits in a keyed list until the shell reports that the board
 * has caught up. Dice are thrown and laid through the shell and laid again when the screen changes
 * size. At the end a coroutine stops the play, lets the dice come down and only then hands over to
 * the base class.
 */
#include "living/ludo/ludo_living_match_controller.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/services/ludo_game_service.h"
#include "core/services/match_league.h"
#include "living/living_overlays.h"
#include "living/living_shell.h"
#include "living/ludo/ludo_living.h"
#include "living/ludo/ludo_living_game_controller.h"
#include "match/dice_throw/dice_throw.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_tree.h"
#include "singletons/game_manager.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QCoro/QCoroTask>

#include <cmath>

const QMap<int, QString> &LudoLivingMatchController::SEAT()
{
    // Used in both directions: colour to seat name for states and targets, and name back to colour
    // when a piece is tapped.
    static const QMap<int, QString> t{{LudoSeatManager::Yellow, QStringLiteral("yellow")},
                                      {LudoSeatManager::Blue, QStringLiteral("blue")},
                                      {LudoSeatManager::Red, QStringLiteral("red")},
                                      {LudoSeatManager::Green, QStringLiteral("green")}};
    return t;
}

LudoLivingMatchController::LudoLivingMatchController(QQuickItem *parent) : LudoMatchController(parent) {}

LudoLivingMatchController::~LudoLivingMatchController() = default;

LudoLivingGameController *LudoLivingMatchController::_game() const
{
    return qobject_cast<LudoLivingGameController *>(_inner.data());
}

QStringList LudoLivingMatchController::waiting_kinds() const
{
    QStringList out;
    for (const auto &w : _waiting)
        out << w.first;
    return out;
}

// --- the shell and the board ---

void LudoLivingMatchController::_make_shell()
{
    // The match can become ready more than once, but the shell and the first board are made a
    // single time.
    if (_shell)
        return;
    _shell = new LivingShell(this);
    connect(_shell, &LivingShell::reopened, this, &LudoLivingMatchController::_on_reopened);
    // The second player seeded for the match plays blue; everyone else starts on yellow.
    QString guess = SEAT().value(LudoSeatManager::Yellow);
    // The real colour is not known yet, so this is a guess that _orient_board checks later.
    // Without an account id the guess stays yellow.
    if (GameManager *gm = GameManager::Instance())
        if (!gm->MyAccountId.isEmpty() && MatchLeague::seat_index(gm->MyAccountId) == 1)
            guess = SEAT().value(LudoSeatManager::Blue);
    _make_board(guess);
}

void LudoLivingMatchController::_make_board(const QString &seat)
{
    if (_board) {
        LudoLiving *old = _board;
        // The old board is silenced and taken off the screen at once, because deleteLater leaves
        // it alive until the event loop gets to it. A late signal from it must not become a move.
        old->disconnect(this);
        old->setParentItem(nullptr);
        old->setVisible(false);
        old->deleteLater();
        _board = nullptr;
    }
    QQmlEngine *engine = qmlEngine(this);
    // On this path and the next, _board stays null and board_changed is still emitted, so
    // listeners learn that there is no board.
    if (!engine || !_board_host) {
        Log::warn(QStringLiteral("LudoLivingMatchController: no engine or no board host; the board is not made"));
        emit board_changed();
        return;
    }
    QQmlComponent component(engine, SceneRegistry::url(routes::LUDO_LIVING_BOARD));
    // Creation is split in two: the seat, the shell's preparation, the signals, the parent and the
    // size are all set before completeCreate, so the board completes with them in place.
    QObject *made = component.beginCreate(qmlContext(this));
    auto *board = qobject_cast<LudoLiving *>(made);
    if (!board) {
        Log::warn(QStringLiteral("LudoLivingMatchController: the board scene did not load: {error}"),
                  {{QStringLiteral("error"), component.errorString()}});
        // Reached also when nothing was created, since deleting null does nothing, and when the
        // scene's root is of another type.
        delete made;
        emit board_changed();
        return;
    }
    board->setObjectName(QStringLiteral("Board"));
    board->set_local_seat(seat);
    board->set_cards_show_theft(true);
    if (_shell)
        _shell->prepare(board, MatchLeague::game_id_for(QStringLiteral("Ludo")));
    connect(board, &LivingBoard::wants, this, [this](const QString &what, const QJsonObject &data) {
        // Other wants of the board are ignored here. Only a move is passed on to the game.
        if (what == LivingBoard::WANT_MOVE)
            if (LudoLivingGameController *g = _game())
                g->move_wanted(data);
    });
    connect(board, &LivingBoard::target_tapped, this, [this](const QString &seat_name, int idx) {
        // A seat name outside the table turns into None instead of some real colour.
        if (LudoLivingGameController *g = _game())
            g->target_tapped(SEAT().key(seat_name, LudoSeatManager::None), idx);
    });
    connect(board, &LivingBoard::no_move, this, [](int) { match_toast(NO_MOVE, 0); });
    board->setParentItem(_board_host);
    // The visual parent and the QObject parent are set separately. The second makes the host own
    // the board.
    board->setParent(_board_host);
    board->setSize(_board_host->size());
    component.completeCreate();
    _board = board;
    ++_boards_made;
    emit board_changed();
}

void LudoLivingMatchController::_on_match_ready()
{
    // The size watchers read _board when they fire, so they go on working after the board has been
    // made anew.
    if (_board_host && !_watchers_connected) {
        connect(_board_host, &QQuickItem::widthChanged, this, [this] {
            if (_board && _board_host)
                _board->setSize(_board_host->size());
        });
        connect(_board_host, &QQuickItem::heightChanged, this, [this] {
            if (_board && _board_host)
                _board->setSize(_board_host->size());
        });
    }
    // The shell and the board come before the base call, so they already exist for whatever the
    // base starts.
    _make_shell();
    LudoMatchController::_on_match_ready();
    // The buttons and bars below are connected once, however often the match becomes ready.
    if (_watchers_connected)
        return;
    _watchers_connected = true;
    if (_power_hint_bar)
        connect(_power_hint_bar, &QQuickItem::visibleChanged, this, &LudoLivingMatchController::_on_hint_toggled);
    if (_gem_rethrow_button)
        connect(_gem_rethrow_button, &StylishButton::pressed, this, &LudoLivingMatchController::_on_rethrow_sent);
}

void LudoLivingMatchController::geometryChange(const QRectF &now, const QRectF &old)
{
    LudoMatchController::geometryChange(now, old);
    // A pure move of the item changes nothing for the dice. Only a new size does.
    if (now.size() != old.size())
        _follow_later();
}

QString LudoLivingMatchController::_shown_avatar(const QString &config)
{
    // Only a text of exactly three parts split by bars is parsed, so "a|b" goes straight to the
    // default character. Three parts that do not parse to a valid avatar end there too.
    if (config.split(QLatin1Char('|')).size() == 3) {
        const AvatarConfiguration parsed = AvatarConfiguration::from_config_string(config);
        if (parsed.is_valid())
            return parsed.to_config_string();
    }
    return AvatarConfiguration::DEFAULT_CHARACTER;
}

void LudoLivingMatchController::_orient_board()
{
    if (!_board)
        return;
    // A colour without a seat name falls back to the board's present seat, so no new board is made
    // for it. With a guess of yellow and a real colour of Blue, the names differ and the board is
    // rebuilt.
    const QString mine = SEAT().value(my_color(), _board->local_seat());
    if (mine != _board->local_seat()) {
        Log::info(QStringLiteral("LudoLivingMatchController: the local seat is {seat}, not {guess}; the board is made again"),
                  {{QStringLiteral("seat"), mine}, {QStringLiteral("guess"), _board->local_seat()}});
        _make_board(mine);
        if (!_board)
            return;
    }
    // Dressing comes after the possible rebuild, so the avatars go to the board that stays.
    if (_seats && _shell) {
        for (auto it = _seats->avatars.begin(); it != _seats->avatars.end(); ++it)
            if (SEAT().contains(it.key()))
                _shell->dress(SEAT().value(it.key()), _shown_avatar(it.value()));
    }
    // From here on show_state passes states through. It is set before seats_ready, whose work may
    // already need the board.
    _seated = true;
    LudoLivingGameController *game = _game();
    if (!game)
        return;
    // States that came before the seating were not given to the board. If it has shown nothing and
    // has nothing queued, it jumps straight to the game's current state.
    if (_board->shown_state().isEmpty() && _board->inbox_empty() && game->has_state())
        _board->follow(game->state(), true);
    game->seats_ready();
}

void LudoLivingMatchController::show_state(const QJsonObject &state, bool jump)
{
    // A state arriving too early is dropped here without loss, because _orient_board fetches the
    // latest one from the game.
    if (_seated && _board)
        _board->follow(state, jump);
}

QRectF LudoLivingMatchController::board_top_row()
{
    // Until the board is ready its layout is not asked for, and the caller gets an empty
    // rectangle.
    return _board && _board->is_ready() ? _board->top_row_rect() : QRectF();
}

// --- waiting for the board ---

void LudoLivingMatchController::after_board(const QString &what, std::function<void()> then)
{
    bool replaced = false;
    for (auto &w : _waiting) {
        // One entry per key: a second "prompt" replaces the first callback and keeps its place, so
        // two requests lead to one prompt.
        if (w.first == what) {
            w.second = std::move(then);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        _waiting.append({what, std::move(then)});
    // Without a shell there is nothing to wait for, and the whole list runs at once.
    if (!_shell) {
        _go_on();
        return;
    }
    QPointer<LudoLivingMatchController> self(this);
    // Each request registers its own call, but the first to fire empties the list and the others
    // then find nothing to do.
    _shell->when_shown([self] {
        if (self)
            self->_go_on();
    });
}

void LudoLivingMatchController::forget_after_board(const QString &what)
{
    for (int i = 0; i < _waiting.size(); ++i)
        if (_waiting[i].first == what)
            _waiting.removeAt(i--);
}

void LudoLivingMatchController::_go_on()
{
    // The list is taken away before it runs, so a callback that calls after_board adds to a fresh
    // list and does not disturb this loop.
    const auto list = std::exchange(_waiting, {});
    for (const auto &w : list)
        if (w.second)
            w.second();
}

void LudoLivingMatchController::close_prompt()
{
    const QPointF anchor = dice_prompt_anchor();
    // An anchor that is not finite gives no usable place for the prompt, so nothing is dismissed.
    if (std::isfinite(anchor.x()) && std::isfinite(anchor.y()))
        dismiss_dice_prompt();
}

void LudoLivingMatchController::_on_reopened()
{
    // The game left out its prompt while the board was locked, so it is asked again now, unless
    // the match is over or off the screen.
    if (!_match_concluded && window())
        if (LudoLivingGameController *g = _game())
            g->_update_dice_prompt();
}

void LudoLivingMatchController::_on_hint_toggled()
{
    if (!_match_concluded && window())
        if (LudoLivingGameController *g = _game())
            g->_update_win_alert();
}

void LudoLivingMatchController::_on_rethrow_sent()
{
    if (_shell && _service && _service->is_in_game())
        _shell->sent();
}

void LudoLivingMatchController::_try_auto_pilot_step()
{
    if (!_auto_pilot_enabled)
        return;
    QPointer<LudoLivingMatchController> self(this);
    // The autopilot must not act on a state the player has not seen yet, so its step waits under
    // its own key. The pointer guards against the match being gone by then.
    after_board(QStringLiteral("pilot"), [self] {
        if (self)
            self->LudoMatchController::_try_auto_pilot_step();
    });
}

void LudoLivingMatchController::_on_auto_pilot_tick()
{
    // Read before the base tick, which may use up the pending action. Afterwards it could no
    // longer be told whether there had been one.
    const bool had = _pending_action != AutoPilotAction::None && _auto_pilot_enabled;
    LudoMatchController::_on_auto_pilot_tick();
    if (had && _shell)
        _shell->sent();
}

void LudoLivingMatchController::_on_gem_action_failed(const QString &code, const QString &message)
{
    LudoMatchController::_on_gem_action_failed(code, message);
    // A failed gem action ends the wait that _on_rethrow_sent began.
    if (_shell)
        _shell->refused();
}

// --- dice on the board ---

QSizeF LudoLivingMatchController::_screen_size() const
{
    // Outside a window the item's own size stands in, so there is a value to compare with in
    // either case.
    return window() ? QSizeF(window()->size()) : size();
}

QRectF LudoLivingMatchController::_dice_landing_rect(const QList<int> &values)
{
    if (!_board || !_board->is_ready())
        return LudoMatchController::_dice_landing_rect(values);
    // Without values the rectangle is for the expected number of dice.
    const int n = values.isEmpty() ? _ludo_dice_count : int(values.size());
    DiceThrowBase *dice = physical_dice();
    // Dice already in motion are not resized under way. Those at rest are sized before the board
    // is asked for their place.
    if (dice && !dice->is_busy() && _shell)
        _shell->size_dice(dice, n);
    return _board->dice_rect(n);
}

ThrowPlan LudoLivingMatchController::_launch_dice(DiceThrowBase *dice, const QList<int> &values, const QRectF &land,
                                                  const QVariant &side)
{
    // Remembers the screen size this throw was made for. _dice_follow_the_board compares it later
    // to see whether the dice still lie in the right place.
    _laid_for = _screen_size();
    _laid_again = false;
    if (!_shell)
        return LudoMatchController::_launch_dice(dice, values, land, side);
    return _shell->throw_dice(dice, values, land, side, _dice_theme_key());
}

void LudoLivingMatchController::_lay_dice(DiceThrowBase *dice, const QList<int> &values, const QRectF &land)
{
    _laid_for = _screen_size();
    _laid_again = false;
    if (!_shell) {
        LudoMatchController::_lay_dice(dice, values, land);
        return;
    }
    _shell->throw_dice(dice, values, land, QVariant(), _dice_theme_key(), true);
}

void LudoLivingMatchController::_on_ludo_dice_settled(const QList<int> &values)
{
    LudoMatchController::_on_ludo_dice_settled(values);
    // Dice merely laid again after a resize are not a new roll, so the board does not hear of them
    // a second time.
    if (!_laid_again && _board)
        _board->dice_landed(values);
    _laid_again = false;
    // The screen may have changed size while the dice were rolling, when they could not be moved.
    // This catches up, and does nothing if the size is the same.
    _follow_later();
}

void LudoLivingMatchController::_follow_later()
{
    // A resize brings many geometry changes in a row. The flag gathers them into a single check
    // once control is back in the event loop.
    if (_follow_queued)
        return;
    _follow_queued = true;
    QPointer<LudoLivingMatchController> self(this);
    Clock::call_later(0.0, this, [self] {
        if (!self)
            return;
        self->_follow_queued = false;
        self->_dice_follow_the_board();
    });
}

void LudoLivingMatchController::_dice_follow_the_board()
{
    DiceThrowBase *dice = physical_dice();
    // Only dice at rest are moved. Laying them records the new size, so the check that follows
    // their settling stops here and does not repeat.
    if (!window() || !dice || dice->phase() != DiceThrowBase::REST || _screen_size() == _laid_for)
        return;
    const QList<int> values = dice->values();
    if (values.isEmpty())
        return;
    // The dimming is read before the dice are laid again and put back afterwards, so a die keeps
    // its look through a resize.
    const double dim0 = dice->get_die_dim(0), dim1 = dice->get_die_dim(1);
    _lay_dice(dice, values, _dice_landing_rect(values));
    // Set after _lay_dice, which clears it.
    _laid_again = true;
    dice->set_die_dim(0, dim0, 0);
    dice->set_die_dim(1, dim1, 0);
}

void LudoLivingMatchController::ludo_expect_roll(int color, int count)
{
    if (!_match_concluded)
        LudoMatchController::ludo_expect_roll(color, count);
}

void LudoLivingMatchController::_stop_dice()
{
    ++_expect_serial;
    _pending_anticipation.reset();
    _queued_rolls.clear();
    // Only dice still waiting for their result fade out. A throw in flight is left to finish, and
    // _dice_come_down waits for it.
    if (DiceThrowBase *dice = physical_dice(); dice && dice->is_anticipating())
        dice->fade_out(0.25);
}

// --- the stage's part in the framework's effects ---

void LudoLivingMatchController::_flare_arena(bool big)
{
    if (_shell)
        _shell->flare(big);
}

void LudoLivingMatchController::play_power_cast_flourish(const QString &power_name, const QImage &icon, const QColor &tint)
{
    LudoMatchController::play_power_cast_flourish(power_name, icon, tint);
    if (_shell)
        _shell->flare(true);
}

void LudoLivingMatchController::_refresh_power_pickup_icons()
{
    if (_shell)
        _shell->refresh_pickup_icon();
}

void LudoLivingMatchController::_slump_board()
{
    if (_board)
        _board->slump();
}

QString LudoLivingMatchController::_result_hero_seat()
{
    return _board ? _board->local_seat() : QString();
}

// --- the conclusion ---

void LudoLivingMatchController::_on_game_concluded(const QJsonObject &msg)
{
    QCoro::connect(_conclude(msg), this, [] {});
}

void LudoLivingMatchController::_close_panels()
{
    if (auto *layer = qobject_cast<LivingOverlays *>(_overlays.data()))
        layer->close_panels();
    // What the match added to the root at run time (popups made outside the scene's file).
    QQmlContext *own = qmlContext(this);
    for (QQuickItem *child : childItems()) {
        // Children from the scene's own file stay, as do those already on their way out.
        if (qmlContext(child) == own || UiTree::is_removing(child))
            continue;
        LivingOverlays::close_popup(child);
    }
}

QCoro::Task<> LudoLivingMatchController::_dice_come_down()
{
    QPointer<LudoLivingMatchController> self(this);
    double waited = 0;
    double last = Clock::monotonic_sec();
    // The wait ends when the dice are down, when the match is gone or off the screen, or after
    // DICE_DOWN_SEC at the latest, so stuck dice cannot hold back the result.
    while (self && self->window() && waited < DICE_DOWN_SEC) {
        DiceThrowBase *dice = self->physical_dice();
        if (!dice || !dice->is_busy() || dice->is_anticipating())
            co_return;
        co_await next_frame();
        const double now = Clock::monotonic_sec();
        waited += now - last;
        last = now;
    }
}

QCoro::Task<> LudoLivingMatchController::_conclude(QJsonObject msg)
{
    // The match can be destroyed during any of the waits, so the pointer is tested after each one
    // before a member is used. The message is taken by value for the same reason: it must outlive
    // the caller.
    QPointer<LudoLivingMatchController> self(this);
    const double t0 = Clock::monotonic_sec();
    _pending_action = AutoPilotAction::None;
    // Waiting prompts and autopilot steps are thrown away first, or they would run in the middle
    // of the ending.
    _waiting.clear();
    _stop_dice();
    if (_win_alert_bar)
        _win_alert_bar->setVisible(false);
    if (_dice)
        _dice->hide_all();
    _begin_conclusion();
    _close_panels();
    if (LudoLivingGameController *g = _game())
        g->match_over();
    // Input is off before the first wait, so no move can be picked while the dice come down.
    if (_board)
        _board->set_input_enabled(false);
    co_await _dice_come_down();
    if (!self || !self->window())
        co_return;
    if (LivingShell *shell = self->_shell) {
        const bool won = self->_did_local_win(msg);
        // The shell is told how much time has already passed. If the dice took 0.8 seconds, it
        // receives about 0.8 along with the result.
        co_await shell->conclude(won, Clock::monotonic_sec() - t0);
    }
    if (!self || !self->window())
        co_return;
    if (auto *layer = qobject_cast<LivingOverlays *>(self->_overlays.data()))
        layer->close_messages();
    // The base's ending comes last, after the board's own and after the messages have been closed.
    self->_handle_game_concluded(msg);
}

namespace {
// The living ludo match scene and its board under their packaged paths.
void register_ludo_living_scenes()
{
    const QString base = QStringLiteral("qrc:/qt/qml/Torva/Living/Ludo/");
    SceneRegistry::add(routes::LUDO_MATCH_LIVING, QUrl(base + QStringLiteral("LudoMatchLiving.qml")));
    SceneRegistry::add(routes::LUDO_LIVING_BOARD, QUrl(base + QStringLiteral("LudoLiving.qml")), QString());
}
} // namespace
// Runs when the application object is created, so both routes are known before a match asks for
// its scenes.
Q_COREAPP_STARTUP_FUNCTION(register_ludo_living_scenes)
