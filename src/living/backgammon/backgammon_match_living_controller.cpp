/*
 * Ties the living board, the physical dice and the match flow together. States are cleaned and
 * landed dice passed to the board before the base class handles them. The end of a game runs as a
 * coroutine that closes the panels, waits a limited time for dice and board, lets the shell play
 * its ending and only then starts the result flow. It can stop early if the window or this
 * controller goes away.
 */
#include "living/backgammon/backgammon_match_living_controller.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "core/services/match_session.h"
#include "living/backgammon/backgammon_game_living_controller.h"
#include "living/backgammon/bg_living.h"
#include "living/living_overlays.h"
#include "living/living_shell.h"
#include "match/dice_throw/dice_throw.h"
#include "match/overlays/chat_dock.h"
#include "match/overlays/match_menu.h"
#include "match/overlays/match_overlays.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/tween.h"
#include "singletons/game_manager.h"

BackgammonMatchLivingController::BackgammonMatchLivingController(QQuickItem *parent) : BackgammonMatchController(parent) {}

void BackgammonMatchLivingController::install()
{
    SceneRegistry::add(routes::BACKGAMMON_MATCH_LIVING, SCENE_URL);
}

BackgammonGameLivingController *BackgammonMatchLivingController::living_inner() const
{
    // Null when there is no inner view or it is of another kind, so callers test the result.
    return qobject_cast<BackgammonGameLivingController *>(_inner.data());
}

BgLiving *BackgammonMatchLivingController::board() const
{
    BackgammonGameLivingController *inner = living_inner();
    return inner ? inner->living() : nullptr;
}

QQuickItem *BackgammonMatchLivingController::_dice_board() const
{
    return board();
}

void BackgammonMatchLivingController::_size_dice()
{
    DiceThrowBase *dice = physical_dice();
    BackgammonGameLivingController *inner = living_inner();
    // A die in flight keeps its size; the next throw takes the new one.
    if (dice && inner && inner->shell() && !dice->is_busy())
        inner->shell()->size_dice(dice, 2);
}

void BackgammonMatchLivingController::_on_match_ready()
{
    // The session is handed over before the base class runs, because the view's _draw_state()
    // reads last_apply from it; without a session a start or restore would not be seen as a jump.
    if (BackgammonGameLivingController *inner = living_inner()) {
        GameManager *gm = GameManager::Instance();
        inner->session = gm ? gm->Match : nullptr;
    }
    BackgammonMatchController::_on_match_ready();
}

void BackgammonMatchLivingController::_on_state_changed(const QJsonObject &state)
{
    // A state without a board passes through unchanged: whole() would insert an empty BoardState,
    // and has_board() would then take it for a real one.
    BackgammonMatchController::_on_state_changed(BackgammonGameLivingController::has_board(state)
                                                     ? BackgammonGameLivingController::whole(state)
                                                     : state);
}

QQuickItem *BackgammonMatchLivingController::_dice_hud(QQuickItem *)
{
    return _inner ? _inner->dice_display() : nullptr;
}

void BackgammonMatchLivingController::_on_dice_landed(const QVariantMap &info)
{
    if (BgLiving *b = board()) {
        QList<int> server;
        for (const QVariant &v : info.value(QStringLiteral("server")).toList())
            server << v.toInt();
        b->dice_landed(server);
    }
    BackgammonMatchController::_on_dice_landed(info);
}

QRectF BackgammonMatchLivingController::_dice_landing_rect(const QList<int> &values)
{
    BgLiving *b = board();
    return b ? b->dice_rect(2, b->near_seat()) : MatchSceneBase::_dice_landing_rect(values);
}

void BackgammonMatchLivingController::_flare_arena(bool big)
{
    BackgammonGameLivingController *inner = living_inner();
    if (inner && inner->shell())
        inner->shell()->flare(big);
}

void BackgammonMatchLivingController::_on_gem_action_failed(const QString &code, const QString &message)
{
    if (BackgammonGameLivingController *inner = living_inner())
        inner->refused();
    BackgammonMatchController::_on_gem_action_failed(code, message);
}

void BackgammonMatchLivingController::_on_game_concluded(const QJsonObject &msg)
{
    _conclude(msg);
}

void BackgammonMatchLivingController::_close_panels()
{
    MatchOverlays *o = overlays();
    if (!o)
        return;
    LivingOverlays::close_added_popups(o);
    if (InGameAudioPanel *audio = o->audio_panel(); audio && audio->isVisible())
        audio->handle_back();
    if (EmotePicker *emotes = o->emote_picker(); emotes && emotes->isVisible())
        emotes->close();
    // The chat and the menu only offer toggle() here, so calling it on a closed one would open it.
    if (ChatDock *chat = o->chat_dock(); chat && chat->is_open())
        chat->toggle();
    if (MatchMenu *menu = o->menu(); menu && menu->is_open())
        menu->toggle();
}

QCoro::Task<> BackgammonMatchLivingController::_conclude(QJsonObject msg)
{
    // The task outlives the call that starts it, so msg is held by value and self is tested after
    // each wait before any member is touched.
    QPointer<BackgammonMatchLivingController> self(this);
    const double t0 = Clock::monotonic_sec();
    _begin_conclusion();
    _close_panels();
    if (_inner)
        _inner->set_concluded();
    // The dice come down before the board ends its game.
    while (Clock::monotonic_sec() - t0 <= DICE_DOWN_SEC) {
        BgLiving *b = board();
        DiceThrowBase *dice = physical_dice();
        // Dice in flight, a board still rolling and queued board steps all count as busy. The wait
        // ends as soon as none is left, or once DICE_DOWN_SEC (2.2 s) has passed, so a stuck throw
        // cannot hold up the result.
        const bool busy = (dice && dice->is_busy()) || (b && (b->phase_name() == LivingBoard::ROLLING || b->queued() > 0));
        if (!busy)
            break;
        // Repeated on every pass, because a state drawn during the wait turns the input on again
        // in _draw_state().
        if (b)
            b->set_input_enabled(false);
        if (!window())
            co_return;
        FrameTicker::Instance()->wake();
        co_await next_frame();
        if (!self)
            co_return;
    }
    if (!window())
        co_return;
    if (_director)
        _director->stop();
    dice_cancel_anticipation();
    BackgammonGameLivingController *inner = living_inner();
    if (inner && inner->shell()) {
        // The shell also gets the time already spent: if the dice took 0.8 s to come down, about
        // 0.8 is passed.
        co_await inner->shell()->conclude(_did_local_win(msg), Clock::monotonic_sec() - t0);
        if (!self)
            co_return;
    }
    if (!window())
        co_return;
    // Set before the result flow is entered, so result_started() is already true while that flow
    // runs.
    _result_started = true;
    _handle_game_concluded(msg);
}
