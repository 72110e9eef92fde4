/*
 * Ties the living board, the seat cards and the physical dice to the base match controller.
 * Setting a board makes one shell, and match-ready hangs the cards and connects both cards and
 * dice to size changes. Dice share four fields: _rattling is the count being shaken, _on_table the
 * values at rest, _aimed_at the last target rectangle, and _laying marks a settle that belongs to
 * a lay instead of a throw. A throw empties _on_table, its settle fills it, and a resize lays
 * those values again. The conclusion is a coroutine that waits for the shell before it passes the
 * result on.
 */
#include "living/snakes_and_ladders/snl_match_living_controller.h"

#include "core/log.h"
#include "living/living_overlays.h"
#include "living/living_shell.h"
#include "living/player_panel_plaque.h"
#include "living/snakes_and_ladders/snl_game_living_controller.h"
#include "living/snakes_and_ladders/snl_living.h"
#include "match/overlays/dice_throw_modal.h"
#include "match/overlays/player_panel.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_parts.h"
#include "singletons/game_manager.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTimer>

void CardSpot::set_chat_shift(QPointF p)
{
    // The flag is part of the test because the first shift may equal the default (0, 0): it must
    // still count as set and be announced.
    if (_has_chat_shift && _chat_shift == p)
        return;
    _chat_shift = p;
    _has_chat_shift = true;
    emit chat_shift_changed();
}

SnlMatchLivingController::SnlMatchLivingController(QQuickItem *parent) : SnlMatchController(parent) {}

SnlMatchLivingController::~SnlMatchLivingController()
{
    // The resize handlers use this object's members, and Qt would drop the connections only in the
    // QObject destructor, after those members are gone.
    for (const auto &c : std::as_const(_view_connections))
        disconnect(c);
}

SnlGameLivingController *SnlMatchLivingController::living_game() const
{
    // Null when there is no game yet or it is of another type, so callers test the result.
    return qobject_cast<SnlGameLivingController *>(_game.data());
}

void SnlMatchLivingController::set_board(SnlLiving *board)
{
    if (_board == board)
        return;
    _board = board;
    // The board is handed over before any part of the scene is ready: the shell prepares
    // it now, so the board's own setup already sees the match's choices.
    enter();
    emit living_parts_changed();
}

void SnlMatchLivingController::itemChange(ItemChange change, const ItemChangeData &value)
{
    // The window is null when the item leaves its scene, so only an arrival counts. enter() does
    // nothing if the board has not come yet or the shell already exists.
    if (change == ItemSceneChange && value.window)
        enter();
    SnlMatchController::itemChange(change, value);
}

void SnlMatchLivingController::enter()
{
    // Once: a second entry keeps the shell.
    if (_shell || !_board)
        return;
    auto *shell = new LivingShell(this);
    shell->setObjectName(SHELL_NAME);
    _shell = shell;
    shell->prepare(_board, _match_game_type());
}

// ---- start

void SnlMatchLivingController::_on_match_ready()
{
    hang_cards();
    // Dropping the earlier connections keeps a repeated match-ready from running the handler
    // several times per resize.
    for (const auto &c : std::as_const(_view_connections))
        disconnect(c);
    _view_connections.clear();
    const auto resized = [this] {
        hang_cards();
        relay_dice();
    };
    if (QQuickWindow *view = window()) {
        _view_connections << connect(view, &QWindow::widthChanged, this, resized);
        _view_connections << connect(view, &QWindow::heightChanged, this, resized);
    }
    // The scene follows the window a moment later: its spots move with it.
    _view_connections << connect(this, &QQuickItem::widthChanged, this, resized);
    _view_connections << connect(this, &QQuickItem::heightChanged, this, resized);
    if (DiceThrowModal *prompt = _dice_modal())
        prompt->set_external_dice(true);
    SnlMatchController::_on_match_ready();
}

void SnlMatchLivingController::hang_cards()
{
    // Without a window the item's own size decides. A height of zero or less ends the call, which
    // also keeps the ratio below from dividing by zero.
    const QSizeF view = window() ? QSizeF(window()->width(), window()->height()) : size();
    if (view.height() <= 0)
        return;
    // The scene sizes its cards and spots for the set first, then the cards copy the spots.
    if (const bool wide = view.width() / view.height() >= WIDE_FROM; wide != _wide) {
        // With WIDE_FROM at 2.05, a 2400 by 1080 view (2.22) is wide and a 1920 by 1080 view
        // (1.78) is narrow. The signal goes out before the spots are read, so directly connected
        // handlers have run by then.
        _wide = wide;
        emit wide_changed();
    }
    QQuickItem *set = _card_spots ? UiParts::find_path(_card_spots, _wide ? QStringLiteral("Wide") : QStringLiteral("Narrow"))
                                  : nullptr;
    if (!set) {
        Log::warn(QStringLiteral("[SNL] the living match has no card spots: the cards stay where the scene put them"));
        return;
    }
    for (QQuickItem *child : set->childItems()) {
        auto *spot = qobject_cast<CardSpot *>(child);
        if (!spot)
            continue;
        auto *card = qobject_cast<PlayerPanel *>(UiParts::find_item(this, spot->objectName()));
        if (!card || !card->parentItem())
            continue;
        // Spot and card may have different parents, so the spot's rectangle is converted to the
        // coordinates of the card's parent. Only the position is taken; the card keeps its size.
        const QRectF r = spot->mapRectToItem(card->parentItem(), QRectF(0, 0, spot->width(), spot->height()));
        card->setPosition(r.topLeft());
        if (spot->has_chat_shift())
            if (auto *plaque = qobject_cast<PlayerPanelPlaque *>(card)) {
                plaque->ChatShift = spot->chat_shift();
                plaque->set_chat_side(plaque->ChatSide);
            }
    }
}

void SnlMatchLivingController::_setup_emote_taps()
{
    // The state list gives each player a seat by index, cut off at the number of seats. The local
    // seat stays empty when the account id is unknown or not in the list, and the board is told so
    // too.
    SnlMatchController::_setup_emote_taps();
    if (!_board)
        return;
    const QJsonArray players = SnlState::players(SnlState::board_state(_latest_state));
    const QString me = GameManager::Instance() ? GameManager::Instance()->MyAccountId : QString();
    // The board seats players by their place in the state, so the local seat and the
    // looks follow that place, not the card's colour.
    QString local;
    for (int i = 0; i < players.size() && i < SnlGameLivingController::SEAT.size(); ++i) {
        const QString id = SnlState::player_id(players.at(i).toObject());
        if (!me.isEmpty() && id == me)
            local = SnlGameLivingController::SEAT.at(i);
    }
    _board->set_local_seat(local);
    if (!_shell || !_seats)
        return;
    for (int i = 0; i < players.size() && i < SnlGameLivingController::SEAT.size(); ++i) {
        const QString id = SnlState::player_id(players.at(i).toObject());
        const auto colour = _seats->try_get_color_for_player_id(id);
        PlayerPanel *card = colour ? _seats->panel_for(*colour) : nullptr;
        if (!card)
            continue;
        // A config string that does not parse to a valid look is replaced by the default look, so
        // the seat is dressed either way.
        AvatarConfiguration look = AvatarConfiguration::from_config_string(card->avatar_config());
        if (!look.is_valid())
            look = AvatarConfiguration();
        _shell->dress(SnlGameLivingController::SEAT.at(i), look.to_config_string());
    }
}

void SnlMatchLivingController::_on_state_restored(const QJsonObject &state)
{
    // Raised before the base class handles the restored state, so the flag is already up when that
    // state is worked through.
    if (SnlGameLivingController *g = living_game())
        g->jump_next = true;
    SnlMatchController::_on_state_restored(state);
}

// ---- the board's rectangles

QRectF SnlMatchLivingController::board_top_row()
{
    return _board ? _board->top_row_rect() : QRectF();
}

QRectF SnlMatchLivingController::_dice_landing_rect(const QList<int> &values)
{
    if (!_board)
        return SnlMatchController::_dice_landing_rect(values);
    // Before a throw there are no values, so the count being rattled sizes the area: with
    // _rattling at 2, an empty list asks for two dice, while {3, 5, 1} asks for three.
    return _board->dice_rect(values.isEmpty() ? _rattling : int(values.size()));
}

// ---- dice on the board

QVariant SnlMatchLivingController::beside(const QVariant &from) const
{
    // Anything that is not a player card passes through unchanged. For a card, the point is in
    // scene coordinates: in a 2000 wide window, a card spanning x 100 to 300 with its bottom at
    // 600 gives (345, 490), and one spanning 1700 to 1900 gives (1580, 490).
    auto *card = qobject_cast<PlayerPanel *>(from.value<QObject *>());
    if (!card)
        return from;
    const QRectF r = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    const double mid = window() ? window()->width() / 2.0 : width() / 2.0;
    if (r.center().x() < mid)
        return QPointF(r.right() + BESIDE_LEFT_CARD.x(), r.bottom() + BESIDE_LEFT_CARD.y());
    return QPointF(r.left() + BESIDE_RIGHT_CARD.x(), r.bottom() + BESIDE_RIGHT_CARD.y());
}

void SnlMatchLivingController::dice_begin_anticipation(const QVariant &from, int count)
{
    // The count must be stored before the base call, since _dice_landing_rect() falls back on it.
    // Emptying _on_table stops a resize from laying the previous throw again.
    _rattling = count;
    _on_table.clear();
    if (physical_dice() && !_match_concluded && _shell)
        _shell->size_dice(physical_dice(), count);
    SnlMatchController::dice_begin_anticipation(beside(from), count);
}

void SnlMatchLivingController::rattle_my_dice()
{
    dice_begin_anticipation(QVariant::fromValue<QObject *>(_resolve_local_panel()), _local_dice_count());
    _dice_local_rattle = true;
}

ThrowPlan SnlMatchLivingController::_launch_dice(DiceThrowBase *dice, const QList<int> &values, const QRectF &landing,
                                                 const QVariant &side)
{
    // The target is kept so that the settle can tell whether the dice area has moved since. An
    // empty plan counts as no throw, and the board is then told to release its dice.
    _on_table.clear();
    _aimed_at = landing;
    const ThrowPlan plan = _shell ? _shell->throw_dice(dice, values, landing, side, _dice_theme_key()) : ThrowPlan{};
    if (plan.is_empty() && _board)
        _board->release_dice();
    return plan;
}

void SnlMatchLivingController::_on_physical_dice_settled(const QList<int> &values)
{
    _on_table = values;
    // The settle of a lay only ends the lay. Passing it to the base class would report the same
    // values as a second throw.
    if (_laying) {
        _laying = false;
        return;
    }
    SnlMatchController::_on_physical_dice_settled(values);
    // The relay waits for the next turn of the event loop, so this settle callback has returned
    // before the dice are thrown again.
    if (_aimed_at != _dice_landing_rect(values)) {
        // The screen changed while the dice flew: they go to the new dice area.
        QPointer<SnlMatchLivingController> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->relay_dice();
        });
    }
}

void SnlMatchLivingController::resolve_dice_throw(const QList<int> &values)
{
    SnlGameLivingController *g = living_game();
    // When the game has jumped, only the overlays get the values and the base handling is skipped.
    if (g && g->jumped) {
        if (_overlays)
            _overlays->resolve_dice_throw(values);
        return;
    }
    SnlMatchController::resolve_dice_throw(values);
}

void SnlMatchLivingController::lay_dice(const QList<int> &values)
{
    DiceThrowBase *dice = physical_dice();
    // Remembered even if nothing can be laid now, so a later relay can try again. relay_dice()
    // passes _on_table itself, so values may be the same list: do not clear _on_table in here.
    _on_table = values;
    if (!dice || !_shell || values.isEmpty())
        return;
    // Set before the throw, so that a settle reported from within it is already taken as a lay.
    // With an empty plan no settle is expected, and the mark is taken back so it cannot swallow
    // the next real one.
    _laying = true;
    _aimed_at = _dice_landing_rect(values);
    if (_shell->throw_dice(dice, values, _aimed_at, {}, _dice_theme_key(), true).is_empty())
        _laying = false;
}

// Dice busy with a real throw are left alone; their settle compares rectangles and calls this
// again if needed.
void SnlMatchLivingController::relay_dice()
{
    DiceThrowBase *dice = physical_dice();
    // A lay of ours still settling is laid again: the screen changed once more meanwhile.
    if (!_on_table.isEmpty() && dice && (!dice->is_busy() || _laying))
        lay_dice(_on_table);
}

void SnlMatchLivingController::clear_table()
{
    DiceThrowBase *dice = physical_dice();
    if (!dice || dice->is_busy())
        return;
    // Forgotten before the fade, or a resize would bring the dice back. Busy dice leave both the
    // list and the dice as they are.
    _on_table.clear();
    dice->fade_out(DICE_REST_FADE_SEC);
}

void SnlMatchLivingController::_flare_arena(bool big)
{
    if (_shell)
        _shell->flare(big);
}

// ---- the conclusion

void SnlMatchLivingController::_slump_board()
{
    if (_board)
        _board->slump();
}

QString SnlMatchLivingController::_result_hero_seat()
{
    return _board && !_board->_own_actors().isEmpty() ? _board->local_seat() : QString();
}

void SnlMatchLivingController::_on_game_concluded(const QJsonObject &msg)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    conclude(msg);
}

// Takes the message by value, because a reference from the caller could be dead after the wait.
// Panels and picks close before the shell plays the ending, messages only after it. Without a
// shell it goes straight to the result.
QCoro::Task<> SnlMatchLivingController::conclude(QJsonObject msg)
{
    QPointer<SnlMatchLivingController> self(this);
    _begin_conclusion();
    if (auto *layer = qobject_cast<LivingOverlays *>(_overlays.data()))
        layer->close_panels();
    if (SnlGameLivingController *g = living_game())
        g->close_picks();
    if (_shell)
        co_await _shell->conclude(_did_local_win(msg));
    // The item may have been destroyed or taken out of its window during the wait, so everything
    // from here on goes through the guarded pointer.
    if (!self || !self->window())
        co_return;
    if (auto *layer = qobject_cast<LivingOverlays *>(self->_overlays.data()))
        layer->close_messages();
    self->_handle_game_concluded(msg);
}

// ---- the auto-pilot

void SnlMatchLivingController::_auto_commit()
{
    if (SnlGameLivingController *g = living_game())
        g->commit_now();
}

void SnlMatchLivingController::_auto_roll()
{
    if (SnlGameLivingController *g = living_game())
        g->roll_now();
}

namespace {
// The living snakes-and-ladders match under its packaged path.
void register_snl_living_scenes()
{
    SceneRegistry::add(routes::SNL_MATCH_LIVING,
                       QUrl(QStringLiteral("qrc:/qt/qml/Torva/Living/Snakes/SnlMatchLiving.qml")));
}
} // namespace
// Runs when the application object is constructed, which puts the route in the registry before the
// event loop starts.
Q_COREAPP_STARTUP_FUNCTION(register_snl_living_scenes)
