// The end of a match: resignation with its confirmation, the conclusion and the result.
#include "match/controller/match_controller_base.h"

#include "core/backend/league_service.h"
#include "core/clock.h"
#include "core/json_read.h"
#include "core/log.h"
#include "core/network/wire.h"
#include "core/services/match_league.h"
#include "core/services/player_state.h"
#include "match/overlays/player_panel.h"
#include "match/overlays/win_loss_panel.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/scene_marks.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QJsonArray>

namespace {

// Stands in for a league resolution when there is no league service. It carries the keys that
// league_label and the tier comparison read, so using it for both the old and the new cups gives
// no tier change.
QJsonObject unranked()
{
    return QJsonObject{{"Tier", 0}, {"SubLevel", 0}, {"TierName", QStringLiteral("Unranked")}};
}

qint64 now_ms()
{
    // Whole milliseconds, the fraction dropped: 12.3456 s gives 12345. Only differences between
    // two readings are used here.
    return qint64(Clock::monotonic_sec() * 1000.0);
}

// A result figure for the panel, held at int's ends.
int whole_int(qint64 v)
{
    // The clamp comes before the cast, because narrowing a value outside int's range would change
    // it: 3000000000 is shown as 2147483647.
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// --- resignation ---------------------------------------------------------------------

void MatchControllerBase::_on_resign_requested()
{
    // A handle that is still set means a dialog is already up, so a repeated request does not
    // stack a second one.
    if (_match_concluded || _resign_dialog)
        return;
    DialogManager *dialogs = DialogManager::Instance();
    if (!dialogs)
        return;
    // The dialog holds the callback, so the guarded pointer makes a press that comes after this
    // controller is destroyed do nothing.
    QPointer<MatchControllerBase> self(this);
    const QVariantList buttons{DialogManager::_button(RESIGN_CONFIRM, QStringLiteral("red")),
                               DialogManager::_button(RESIGN_CANCEL, QStringLiteral("green"))};
    // Callbacks pair with the buttons by position: the first resigns, and the empty second one
    // means that cancelling runs nothing here.
    const QVariantList callbacks{Callable::of(
                                     [self] {
                                         if (self)
                                             self->on_resign_confirmed();
                                     },
                                     this),
                                 QVariant()};
    _resign_dialog = dialogs->show_dialog(RESIGN_TITLE, RESIGN_TEXT, buttons, callbacks);
    _resign_asked_ms = now_ms();
}

// Drops the handle before any check, so a press that is discarded below still leaves the way open
// for a new request.
void MatchControllerBase::on_resign_confirmed()
{
    _resign_dialog = nullptr;
    // The match may have ended while the dialog was up; nothing is sent then.
    if (_match_concluded)
        return;
    // A confirmation too soon after the dialog opened counts as the tail of a double tap and is
    // dropped. One that arrives exactly RESIGN_DOUBLE_TAP_MS later goes through.
    if (now_ms() - _resign_asked_ms < RESIGN_DOUBLE_TAP_MS)
        return;
    _send_resign();
}

void MatchControllerBase::free_resign_dialog()
{
    if (QQuickItem *dialog = _resign_dialog)
        DialogManager::remove_dialog(dialog);
    _resign_dialog = nullptr;
}

// --- conclusion ----------------------------------------------------------------------

QString MatchControllerBase::_localize_reason(const QString &reason, bool did_win)
{
    // Each outcome is worded from the local player's side, so one reason has two texts: "Timeout"
    // gives REASON_THEIR_TIME to the winner and REASON_YOUR_TIME to the loser. Two spellings of a
    // reason share a text.
    if (reason == u"NaturalWin" || reason == u"all_checkers_borne_off")
        return did_win ? REASON_YOU_WON : REASON_YOU_LOST;
    if (reason == u"Resignation" || reason == u"resignation")
        return did_win ? REASON_THEY_RESIGNED : REASON_YOU_RESIGNED;
    if (reason == u"Timeout" || reason == u"reserve_timeout")
        return did_win ? REASON_THEIR_TIME : REASON_YOUR_TIME;
    if (reason == u"Draw")
        return REASON_DRAW;
    // An unknown or empty reason still gets a subtitle that fits the outcome.
    return did_win ? REASON_OTHER_WON : REASON_OTHER;
}

// Builds the label from name and sublevel: "Gold" with _SUB_MEDIUM becomes "Gold-Medium", and a
// sublevel outside the three cases leaves plain "Gold".
QString MatchControllerBase::league_label(const QJsonObject &resolution)
{
    const qint64 tier = Wire::as_int(resolution, QStringLiteral("Tier"));
    if (tier == _TIER_NONE)
        return QStringLiteral("Unranked");
    const QString name = Wire::as_str(resolution, QStringLiteral("TierName"));
    switch (Wire::as_int(resolution, QStringLiteral("SubLevel"))) {
    case _SUB_LOW:
        return name + QStringLiteral("-Low");
    case _SUB_MEDIUM:
        return name + QStringLiteral("-Medium");
    case _SUB_HIGH:
        return name + QStringLiteral("-High");
    default:
        return name;
    }
}

bool MatchControllerBase::_did_local_win(const QJsonObject &msg) const
{
    const QString winner = Wire::as_str(msg, QStringLiteral("WinnerId"));
    // The empty check matters when both ids are missing: two empty strings are equal and would
    // otherwise count as a win.
    return !winner.isEmpty() && winner == _local_id();
}

void MatchControllerBase::_stop_seat_clocks()
{
    for (PlayerPanel *panel : _emote_panels())
        if (panel)
            panel->set_active(false);
}

// Stops everything that belongs to live play. It may run more than once, as the change signal goes
// out only the first time and the other steps tolerate having nothing to stop.
void MatchControllerBase::_begin_conclusion()
{
    if (!_match_concluded) {
        // Set before the signal and the clean-up, so that whatever they trigger already sees a
        // finished match; show_dice_prompt, for one, then refuses to open.
        _match_concluded = true;
        emit match_concluded_changed();
    }
    SceneMarks::join(this, SceneMarks::TOAST_HOLD);
    free_resign_dialog();
    dismiss_dice_prompt();
    _stop_seat_clocks();
    _auto_pilot_enabled = false;
    _auto_pilot_timer->stop();
    if (_auto_pilot_toggle && read_toggle()) {
        // The toggle is written silently and the handler called directly, so switching off does
        // not depend on the toggle's own signal.
        write_toggle_no_signal(false);
        _on_auto_pilot_disabled();
    }
    emit auto_pilot_changed();
}

// Gathers all that the result screen and the state update need, without changing anything. It has
// to run before the result is applied, since it may read the level from the player state.
MatchConclusion MatchControllerBase::_work_out_conclusion(const QJsonObject &msg) const
{
    MatchConclusion c;
    const QString reason = Wire::as_str(msg, QStringLiteral("Reason"));
    c.winner_id = Wire::as_str(msg, QStringLiteral("WinnerId"));
    c.did_win = _did_local_win(msg);
    // A win rules out a draw, whatever the reason says.
    c.is_draw = !c.did_win && reason.trimmed().toLower() == u"draw";
    c.subtitle = _localize_reason(reason, c.did_win);

    QJsonObject rewards;
    const QString local = _local_id();
    if (const QJsonValue all = msg.value(QLatin1String("PlayerRewards")); !local.isEmpty() && all.isObject())
        rewards = all.toObject().value(local).toObject();
    c.xp = Wire::as_int(rewards, QStringLiteral("XPEarned"));
    c.coins = Wire::as_int(rewards, QStringLiteral("CoinsEarned"));
    c.gems = Wire::as_int(rewards, QStringLiteral("GemsEarned"));
    c.cups_change = Wire::as_int(rewards, QStringLiteral("CupsChange"));
    c.leveled_up = rewards.value(QLatin1String("LeveledUp")).toBool(false);
    c.new_level = Wire::as_int(rewards, QStringLiteral("NewLevel"));

    const QString game = _match_game_type();
    GameManager *gm = GameManager::Instance();
    PlayerState *state = gm ? gm->PlayerState : nullptr;
    // The mark tells whether the player state already contains this result; its progress block
    // holds the figures from before the match.
    const QJsonObject mark = msg.value(PlayerState::RESULT_MARK_KEY).toObject();
    const QJsonObject before = mark.value(QLatin1String("progress")).toObject();
    c.already_applied = state && state->result_in_snapshot(mark);

    c.seat_cups = MatchLeague::local_seat_cups(game);
    c.old_cups = MatchLeague::local_start_cups(game);
    // With no seat figure and the result already in the state, the starting cups come from the
    // progress block: 500 there and a change of 20 show 520, with the change counted once.
    if (c.seat_cups < 0 && c.already_applied)
        c.old_cups = Wire::as_int(before.value(QLatin1String("cups")).toObject(), MatchLeague::game_id_for(game));
    c.old_cups = std::max<qint64>(0, c.old_cups);
    // The message's NewCups is not trusted: the shown total follows from the seat's cups.
    c.new_cups = std::max<qint64>(0, JsonRead::sum(c.old_cups, c.cups_change));

    // The level before the match, or the state's present one if the message has none. 0 means
    // unknown and later prevents the level watch.
    c.level = before.contains(QLatin1String("level")) ? Wire::as_int(before, QStringLiteral("level"))
                                                      : (state ? state->experience_level() : 0);
    // Finds a level-up that the rewards did not report: 4 before the match and 5 in the state
    // gives new level 5. The state needs no null check, as already_applied is true only with one.
    if (c.already_applied && !c.leveled_up && c.level > 0 && state->experience_level() > c.level) {
        c.leveled_up = true;
        c.new_level = state->experience_level();
    }

    LeagueService *league = gm ? gm->League : nullptr;
    const QJsonObject previous = league ? league->resolve(game, c.old_cups) : unranked();
    const QJsonObject next = league ? league->resolve(game, c.new_cups) : unranked();
    // True for a move in either direction, so the caller also looks at the sign of the cups
    // change.
    c.tier_changed = Wire::as_int(previous, QStringLiteral("Tier")) != Wire::as_int(next, QStringLiteral("Tier")) ||
                     Wire::as_int(previous, QStringLiteral("SubLevel")) != Wire::as_int(next, QStringLiteral("SubLevel"));
    c.previous_label = league_label(previous);
    c.next_label = league_label(next);
    return c;
}

void MatchControllerBase::_handle_game_concluded(const QJsonObject &msg)
{
    // A repeated conclusion (one without a game id passes the service's filter) would
    // apply its rewards a second time: a scene takes its first one only.
    if (_conclusion_handled) {
        Log::warn(QStringLiteral("MatchControllerBase: a further game conclusion was ignored"));
        return;
    }
    // Raised before any other work, so a second message arriving during the steps below is turned
    // away too.
    _conclusion_handled = true;

    _begin_conclusion();
    AudioManager *audio = AudioManager::Instance();
    if (audio)
        audio->stop_music();

    const MatchConclusion c = _work_out_conclusion(msg);
    if (audio) {
        if (c.did_win)
            audio->play_event(QStringLiteral("victory_cheer"));
        else if (c.is_draw)
            audio->play_event(QStringLiteral("ui_tone"));
        else
            audio->play_sfx(MATCH_LOSE_SFX);
        // A drop also changes the tier; the positive cups change keeps this sound for a rise.
        if (c.tier_changed && c.cups_change > 0)
            audio->play_event(QStringLiteral("promotion"));
    }

    // With a draw or no named winner, no panel is dimmed or crowned and the board does not slump.
    if (!c.is_draw && !c.winner_id.isEmpty()) {
        for (PlayerPanel *panel : _emote_panels()) {
            if (!panel || !panel->window() || panel->is_empty_seat())
                continue;
            if (panel->PlayerId == c.winner_id) {
                panel->set_dimmed(false);
                panel->set_winner(true);
            } else {
                panel->set_dimmed(true);
            }
        }
        if (!c.did_win)
            _slump_board();
    }

    if (_overlays) {
        if (WinLossPanel *panel = _win_loss()) {
            const QString seat = _result_hero_seat();
            panel->set_hero(QString(), seat, !seat.isEmpty());
        }
        _overlays->show_win_loss_full(c.did_win, c.subtitle, whole_int(c.xp), whole_int(c.coins), whole_int(c.gems),
                                      whole_int(c.cups_change), whole_int(c.new_cups), c.leveled_up,
                                      whole_int(c.new_level), c.tier_changed, c.previous_label, c.next_label, c.is_draw);
    }

    GameManager *gm = GameManager::Instance();
    PlayerState *state = gm ? gm->PlayerState : nullptr;
    const QString game = _match_game_type();
    const QString league_game = MatchLeague::game_id_for(game);
    // The snapshot already includes the rewards, so adding them again would double them. Only the
    // statistics are marked as not loaded.
    if (c.already_applied) {
        state->statistics_loaded = false;
    } else if (state) {
        // Sets the base to the seat's cups first, so the change is applied from the same figure
        // the panel started from. A negative value means the seat gave none.
        if (c.seat_cups >= 0 && !game.isEmpty())
            state->stats_get_or_create(league_game).Cups.CurrentCups = c.seat_cups;
        // -1 stands for no new level.
        state->apply_game_result(league_game, c.coins, c.gems, c.xp, c.cups_change, c.leveled_up ? c.new_level : -1);
    }

    // The level the panel already accounts for; on_player_state_changed reacts only to a higher
    // one.
    _result_level = c.leveled_up ? c.new_level : c.level;
    if (state && _result_level > 0) {
        _watched_state = state;
        watch_level(true);
    }
    emit conclusion_shown();
}

void MatchControllerBase::watch_level(bool on)
{
    // Dropping the old connection first keeps at most one watch, even when this is called twice
    // with true.
    if (_level_watch)
        disconnect(_level_watch);
    _level_watch = {};
    if (on && _watched_state)
        _level_watch = connect(_watched_state, &PlayerState::changed, this, &MatchControllerBase::on_player_state_changed);
}

void MatchControllerBase::on_player_state_changed()
{
    if (!_watched_state)
        return;
    const qint64 level = _watched_state->experience_level();
    WinLossPanel *panel = _win_loss();
    if (level <= _result_level || !panel || !panel->isVisible())
        return;
    // Raised before showing, so further changes at the same level stay quiet: from 5, a state at 6
    // is announced once, and the next signal at 6 returns above.
    _result_level = level;
    panel->show_level_up(whole_int(level));
}
