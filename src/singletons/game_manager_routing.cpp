// The game manager's match routing: the session start kept for the waiting room, the
// search marks that make an older start stale, the conclusion that ends it, the restore
// prompt and its answers, and the achievement notices.
#include "singletons/game_manager.h"

#include "core/app_info.h"
#include "core/backend/game_type_display.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/diagnostics/sentry_client.h"
#include "core/network/wire.h"
#include "core/services/achievement_net_service.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/game_restoration_net_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/snl_game_service.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_tree.h"

#include <QDebug>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

const QString RESTORE_FAILED_TITLE = QStringLiteral("بازگردانی بازی ناموفق بود");
const QString RESIGNED_TOAST = QStringLiteral("از بازی انصراف دادید");
const QString UNKNOWN_GAME_TYPE_TOAST = QStringLiteral("نوع بازی پشتیبانی نمی‌شود");

} // namespace

// Monotonic time, so a change of the system clock cannot reverse the order of
// PendingSessionStartAtMs and SearchStartedAtMs, which are compared with each other.
qint64 GameManager::_now_ms()
{
    return qint64(Clock::monotonic_sec() * 1000.0);
}

// When scene_for_game is set its answer is final, even an empty one. An empty path means the type
// is unknown, and callers must check for it before changing scene.
QString GameManager::path_for(const QString &game_type)
{
    if (scene_for_game)
        return scene_for_game(game_type);
    if (game_type == GameTypeDisplay::BACKGAMMON)
        return routes::BACKGAMMON_MATCH;
    if (game_type == GameTypeDisplay::LUDO)
        return routes::LUDO_MATCH;
    if (game_type == GameTypeDisplay::SNAKES_AND_LADDERS)
        return routes::SNL_MATCH;
    return {};
}

QString GameManager::league_game_of(const QString &game_type)
{
    if (game_type == GameTypeDisplay::BACKGAMMON)
        return GameTypeDisplay::GAME_IDS_BACKGAMMON;
    if (game_type == GameTypeDisplay::LUDO)
        return GameTypeDisplay::GAME_IDS_LUDO;
    if (game_type == GameTypeDisplay::SNAKES_AND_LADDERS)
        return GameTypeDisplay::GAME_IDS_SNAKE_LADDER;
    return {};
}

// Finds the match on screen by comparing the URL of the screen's QML context with the registered
// scenes. Both variants of a match give its classic route, so callers compare against one route
// per game. Without a window, screen or context the answer is empty, the same as for a screen that
// is no match.
QString GameManager::_shown_match_scene() const
{
    QQuickItem *screen = _window ? UiTree::current_screen(_window) : nullptr;
    QQmlContext *context = screen ? qmlContext(screen) : nullptr;
    if (!context)
        return {};
    const QUrl shown = context->baseUrl();
    const std::pair<QString, QString> matches[] = {{routes::BACKGAMMON_MATCH, routes::BACKGAMMON_MATCH_LIVING},
                                                   {routes::LUDO_MATCH, routes::LUDO_MATCH_LIVING},
                                                   {routes::SNL_MATCH, routes::SNL_MATCH_LIVING}};
    for (const auto &[classic, living] : matches)
        for (const QString &scene : {classic, living})
            if (SceneRegistry::exists(scene) && SceneRegistry::url(scene) == shown)
                return classic;
    return {};
}

bool GameManager::_game_is_held(const QString &game_id) const
{
    // Without this, an empty id would match a service whose current_game_id is empty.
    if (game_id.isEmpty())
        return false;
    return (Backgammon && Backgammon->current_game_id == game_id) || (Ludo && Ludo->current_game_id == game_id)
           || (Snl && Snl->current_game_id == game_id);
}

void GameManager::_on_phase2_game_session_started(const QJsonObject &start)
{
    const QString game_id = Wire::as_str(start, "GameId");
    const QString game_type = Wire::as_str(start, "GameType");
    SentryClient::set_tag(QStringLiteral("matchId"), game_id);
    SentryClient::set_tag(QStringLiteral("gameType"), game_type);

    // A start is kept only when it can lead to a new match: its game is not held by a service, has
    // not ended, and no match scene is showing. Any one of the three is enough to leave the
    // pending start as it was.
    if (_game_is_held(game_id) || _ended_games.contains(game_id) || !_shown_match_scene().isEmpty()) {
        qInfo().noquote() << QStringLiteral("GameManager: GameSessionStart %1 is the game in progress / ended: not stashed").arg(game_id);
        if (DevFlags::phase() == 2)
            return;
    } else {
        PendingSessionStart = start;
        // The arrival time is what take_pending_session_start() later weighs against the start of
        // the latest search.
        PendingSessionStartAtMs = _now_ms();
    }
    // Outside phase 2 this is recorded even for a start that was not kept, because a restore that
    // names no game type falls back on it.
    _last_session_game_type = game_type;

    if (DevFlags::phase() != 2)
        return;
    const QString scene = path_for(game_type);
    if (scene.isEmpty()) {
        qWarning().noquote() << QStringLiteral("GameManager: phase-2 unknown GameType '%1'").arg(game_type);
        return;
    }
    qInfo().noquote() << QStringLiteral("GameManager: phase-2 quick-start match started (%1) -> %2").arg(game_type, scene);
    // The quick start opens the match directly, so the start must not stay behind for a later
    // take_pending_session_start().
    PendingSessionStart = QJsonObject();
    _change_scene_straight(scene);
}

// Hands a start out at most once: it is cleared before the checks, so a stale one is gone too.
QJsonObject GameManager::take_pending_session_start()
{
    const QJsonObject start = PendingSessionStart;
    PendingSessionStart = QJsonObject();
    if (start.isEmpty())
        return {};
    const QString game_id = Wire::as_str(start, "GameId");
    // With a search begun at 5000, a start stamped 4800 belongs to an earlier search and is
    // dropped, while one stamped 5000 or 5200 is returned. The ended games are checked again here,
    // since a game may conclude while its start is waiting.
    if (PendingSessionStartAtMs < SearchStartedAtMs || _ended_games.contains(game_id)) {
        qInfo().noquote() << QStringLiteral("GameManager: dropped a stale pending GameSessionStart %1").arg(game_id);
        return {};
    }
    return start;
}

void GameManager::_on_matchmaking_status(const QString &status)
{
    // Only this status marks a new search; others leave the mark where it was.
    if (status == u"WaitingForPlayers")
        SearchStartedAtMs = _now_ms();
}

void GameManager::_on_lobby_state_updated(const QJsonObject &msg)
{
    const QString lobby_id = Wire::as_str(msg, "LobbyId");
    // Further updates of the same lobby must not move the mark. If a lobby first seen at 1000 got
    // its start at 3000, moving the mark at an update at 3500 would make that valid start look
    // stale.
    if (lobby_id.isEmpty() || lobby_id == _last_lobby_id)
        return;
    _last_lobby_id = lobby_id;
    SearchStartedAtMs = _now_ms();
}

// Only logged: the ticket opens no scene, as routing waits for the session start.
void GameManager::_on_match_found(const QJsonObject &ticket)
{
    const QString game_id = Wire::as_str(ticket, "GameId");
    if (!game_id.isEmpty())
        qInfo().noquote() << QStringLiteral("GameManager: match found (server MM) game=%1, awaiting GameSessionStart").arg(game_id);
}

// A conclusion without a game id clears whatever start is pending and closes whatever restore
// dialog is open, but adds nothing to the ended games. One with an id touches only the start and
// the dialog of that game.
void GameManager::_on_any_game_concluded(const QJsonObject &msg)
{
    const QString game_id = Wire::as_str(msg, "GameId");
    // Remembered so that a late or repeated start for this game is refused, both on arrival and
    // when it is taken.
    if (!game_id.isEmpty())
        _ended_games.insert(game_id);
    if (!PendingSessionStart.isEmpty()
        && (game_id.isEmpty() || Wire::as_str(PendingSessionStart, "GameId") == game_id))
        PendingSessionStart = QJsonObject();
    if (_restore_dialog && (game_id.isEmpty() || game_id == _restore_dialog_game_id)) {
        DialogManager::remove_dialog(_restore_dialog);
        _restore_dialog = nullptr;
        _restore_dialog_game_id.clear();
    }
}

void GameManager::_on_restore_prompt(const QJsonObject &prompt)
{
    const QString game_id = Wire::as_str(prompt, "GameId");
    if (!Restoration)
        return;
    // The player is already in this game, so asking would be pointless; the answer is sent at
    // once.
    if (_game_is_held(game_id)) {
        qInfo().noquote() << QStringLiteral("GameManager: restore prompt for the game in progress %1 - rejoining silently").arg(game_id);
        Restoration->choose_restore(game_id, true);
        return;
    }
    if (AppInfo::is_debug_build() && DevFlags::auto_restore()) {
        qInfo().noquote() << QStringLiteral("GameManager: autorestore — joining %1 without dialog").arg(game_id);
        Restoration->choose_restore(game_id, true);
        return;
    }
    // A repeated prompt for the same game leaves the open dialog as it is instead of stacking
    // another on it.
    if (_restore_dialog && _restore_dialog_game_id == game_id)
        return;
    DialogManager *dialogs = DialogManager::Instance();
    if (!dialogs)
        return;
    QPointer<GameManager> self(this);
    const auto answer = [self, game_id](bool join) {
        if (!self)
            return;
        // Cleared only if the record still names this game, since a prompt for another game may
        // have replaced it. It happens before the choice is sent, so a conclusion that follows
        // does not try to remove a dialog already answered.
        if (self->_restore_dialog_game_id == game_id) {
            self->_restore_dialog = nullptr;
            self->_restore_dialog_game_id.clear();
        }
        if (self->Restoration)
            self->Restoration->choose_restore(game_id, join);
    };
    QQuickItem *dialog = dialogs->show_restore_game(prompt.toVariantMap(), Callable::of([answer] { answer(true); }, this),
                                                    Callable::of([answer] { answer(false); }, this));
    // Recorded only when a dialog was really shown; otherwise the next prompt for this game may
    // try again.
    if (dialog) {
        _restore_dialog = dialog;
        _restore_dialog_game_id = game_id;
    }
}

void GameManager::_on_restore_failed(const QString &message)
{
    _show_alert(RESTORE_FAILED_TITLE, message);
}

void GameManager::_on_restore_resigned()
{
    if (DialogManager *dialogs = DialogManager::Instance())
        dialogs->toast(RESIGNED_TOAST, DialogManager::INFO);
}

void GameManager::_on_restore_enter_match(const QString &game_id, const QString &given_type)
{
    // The restore decides which match is entered, so an earlier start must not be taken
    // afterwards.
    PendingSessionStart = QJsonObject();
    const QString shown = _shown_match_scene();
    const std::pair<GameServiceBase *, QString> held[] = {
        {Backgammon, routes::BACKGAMMON_MATCH}, {Ludo, routes::LUDO_MATCH}, {Snl, routes::SNL_MATCH}};
    for (const auto &[service, scene] : held) {
        // Both must hold: the service has this game and its own scene is showing. Then fresh state
        // is enough, and reloading the scene is avoided. A held game whose scene is not showing
        // goes on to the full entry below.
        if (service && !game_id.isEmpty() && service->current_game_id == game_id && shown == scene) {
            qInfo().noquote() << QStringLiteral("GameManager: rejoined the match on screen %1 - resync, no scene change").arg(game_id);
            service->request_game_state();
            return;
        }
    }
    const QString game_type = given_type.isEmpty() ? _last_session_game_type : given_type;
    const QString scene = path_for(game_type);
    // The casts give the branches one common type, which the conditional operator needs for three
    // different service pointers.
    GameServiceBase *service = game_type == GameTypeDisplay::BACKGAMMON ? static_cast<GameServiceBase *>(Backgammon)
                               : game_type == GameTypeDisplay::LUDO     ? static_cast<GameServiceBase *>(Ludo)
                               : game_type == GameTypeDisplay::SNAKES_AND_LADDERS ? static_cast<GameServiceBase *>(Snl)
                                                                                  : nullptr;
    // Both are tested because scene_for_game may name a scene for a type that has no service here,
    // and a service pointer may be null for a known type.
    if (scene.isEmpty() || !service) {
        qWarning().noquote() << QStringLiteral("GameManager: restore enter_match unknown GameType '%1'").arg(game_type);
        if (DialogManager *dialogs = DialogManager::Instance())
            dialogs->toast(UNKNOWN_GAME_TYPE_TOAST, DialogManager::WARNING);
        return;
    }
    // The service is given the game id before the scene changes, so the match scene does not load
    // ahead of it.
    service->adopt_restored_game(game_id);
    CurrentMatchGameType = league_game_of(game_type);
    qInfo().noquote() << QStringLiteral("GameManager: restore enter_match (%1) gameId=%2 -> %3").arg(game_type, game_id, scene);
    _change_scene_straight(scene);
}

void GameManager::_on_achievement_earned(const AchievementClaim &claim)
{
    DialogManager *dialogs = DialogManager::Instance();
    if (!dialogs)
        return;
    // Without a Persian title the achievement's id is shown, so the toast is never blank while an
    // id is present.
    const QString title = claim.FarsiTitle.isEmpty() ? claim.AchievementId : claim.FarsiTitle;
    QPointer<GameManager> self(this);
    dialogs->show_achievement_earned_toast(title, Callable::of([self] {
        if (self)
            self->_change_scene_straight(routes::ACHIEVEMENTS);
    }, this));
}

void GameManager::_on_achievement_claim_response(const QJsonObject &response)
{
    // A claim that failed is passed over without a message.
    if (!Wire::as_bool(response, "Success"))
        return;
    DialogManager *dialogs = DialogManager::Instance();
    if (!dialogs)
        return;
    const QString title = Wire::as_str(response, "FarsiTitle");
    dialogs->show_achievement_claimed_toast(title.isEmpty() ? Wire::as_str(response, "AchievementId") : title,
                                            int(Wire::as_int(response, "CoinsAwarded")),
                                            int(Wire::as_int(response, "GemsAwarded")),
                                            int(Wire::as_int(response, "XpAwarded")));
}

void GameManager::_forget_match_routing()
{
    PendingSessionStart = QJsonObject();
    PendingSessionStartAtMs = 0;
    CurrentMatchGameType.clear();
    SelectedFriend = QJsonObject();
    // With the id forgotten, the next lobby update marks a new search even if it names the same
    // lobby.
    _last_lobby_id.clear();
    // The dialog is taken down before its pointer is cleared, or it would stay on screen with
    // nothing left to remove it by.
    if (_restore_dialog)
        DialogManager::remove_dialog(_restore_dialog);
    _restore_dialog = nullptr;
    _restore_dialog_game_id.clear();
}
