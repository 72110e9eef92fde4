/*
 * Runs the room from its opening to the match scene. On opening it seats the local player,
 * subscribes to the services, applies a lobby they already hold and picks up a session start that
 * came early. After that the services' signals drive it: lobby messages are checked against the
 * room's lobby id, then update the cards, the ready flags and the buttons. A session start leads
 * into a countdown that ends in the game's scene. Exits pass through change_to, which drops
 * subscriptions and timers before the scene changes. The flags _game_starting, _leaving and
 * _countdown_running keep late or repeated signals from starting a second exit.
 */
#include "screens/lobby/waiting_room_screen.h"

#include "core/asset_resolver.h"
#include "core/backend/game_type_display.h"
#include "core/clock.h"
#include "core/local_prefs.h"
#include "core/network/wire.h"
#include "core/services/backend_friends.h"
#include "core/services/lobby_net_service.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/player_state.h"
#include "match/match_scenes.h"
#include "screens/friend_names.h"
#include "screens/lobby/game_selector_screen.h"
#include "screens/lobby/lobby_card.h"
#include "screens/lobby/lobby_errors.h"
#include "screens/lobby/lobby_visual_tokens.h"
#include "screens/lobby/waiting_room_texts.h"
#include "screens/screen_flow.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_tree.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QDebug>

namespace {

GameManager *gm()
{
    return GameManager::Instance();
}

// Null when the game manager is absent or has no lobby service, so callers test the result and
// fall back to an empty lobby type and game type.
LobbyNetService *lobby()
{
    GameManager *g = gm();
    return g ? g->Lobby : nullptr;
}

// Compared with the service's current_lobby_type to choose titles, empty seat texts and search
// behaviour. A type equal to neither is treated as an ordinary lobby.
const QString MATCHMAKING = QStringLiteral("matchmaking");
const QString FRIEND_INVITE = QStringLiteral("friend_invite");

// Tells a playable type from an empty or unknown one. Session starts rely on it both to compare
// types and to choose the target scene.
bool is_game(const QString &game_type)
{
    return game_type == GameTypeDisplay::BACKGAMMON || game_type == GameTypeDisplay::LUDO
           || game_type == GameTypeDisplay::SNAKES_AND_LADDERS;
}

// A stake the room can show: absent, or a whole number of coins of 0 or more.
bool stake_readable(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return true;
    // A number sent as text is refused because isDouble fails: 500 passes, "500" does not. 2.5
    // fails as well, since truncation gives 2, and -1 fails the lower bound.
    return v.isDouble() && v.toDouble() >= 0 && v.toDouble() == std::trunc(v.toDouble());
}

} // namespace

WaitingRoomScreen::WaitingRoomScreen(QQuickItem *parent) : ScreenBase(parent)
{
    setObjectName(QStringLiteral("WaitingRoomScreen"));
    setFlag(ItemIsFocusScope);
    // The start button has a text before the first update_buttons call, which comes late in
    // _ready.
    _start_text = WaitingRoomTexts::WAITING_OPPONENT;
}

WaitingRoomScreen::~WaitingRoomScreen()
{
    // Covers a room destroyed without a scene change. After change_to this does nothing, because
    // _left is already set.
    drop_subscriptions();
}

QVariant WaitingRoomScreen::texts() const
{
    return WaitingRoomTexts::all();
}

// --- tables --------------------------------------------------------------------------------

QString WaitingRoomScreen::title_for(const QString &lobby_type, const QString &selector_mode, int taken_seats)
{
    // A search has two titles, split by the selector mode: practice against a bot, or a search for
    // a player.
    if (lobby_type == MATCHMAKING)
        return selector_mode == GameSelectorScreen::MODE_PRACTICE ? WaitingRoomTexts::TITLE_PRACTICE
                                                                  : WaitingRoomTexts::TITLE_SEARCH;
    // The local player always counts as one taken seat here, so the invite title stays at 1 and
    // the lobby title comes with the second seat.
    if (lobby_type == FRIEND_INVITE)
        return taken_seats > 1 ? WaitingRoomTexts::TITLE_LOBBY : WaitingRoomTexts::TITLE_INVITE;
    return WaitingRoomTexts::TITLE_LOBBY;
}

int WaitingRoomScreen::capacity_for(const QString &)
{
    return 2;
}

QJsonArray WaitingRoomScreen::seat_order(const QJsonArray &players, const QString &me)
{
    QJsonArray mine, others;
    for (const QJsonValue &v : players) {
        if (!v.isObject())
            continue;
        const QJsonObject p = v.toObject();
        // With an unknown local id no record can match, so everyone lands in the second group and
        // the received order is kept. For me = "B", the players A, B, C become B, A, C.
        if (!me.isEmpty() && Wire::as_str(p, "TitlePlayerId") == me)
            mine.append(p);
        else
            others.append(p);
    }
    for (const QJsonValue &v : others)
        mine.append(v);
    return mine;
}

QString WaitingRoomScreen::empty_text_for(const QString &lobby_type)
{
    if (lobby_type == MATCHMAKING)
        return WaitingRoomTexts::EMPTY_MATCHMAKING;
    if (lobby_type == FRIEND_INVITE)
        return WaitingRoomTexts::EMPTY_INVITE;
    return LobbyVisualTokens::EMPTY_SLOT_TEXT;
}

QString WaitingRoomScreen::invite_failed_why(int status)
{
    switch (status) {
    // Each known refusal has its own text; an unlisted status, including the -1 used when the
    // response has none, gets the general one.
    case BackendFriends::REJECTED: return WaitingRoomTexts::INVITE_REJECTED;
    case BackendFriends::PLAYER_OFFLINE: return WaitingRoomTexts::INVITE_OFFLINE;
    case BackendFriends::PLAYER_IN_GAME: return WaitingRoomTexts::INVITE_IN_GAME;
    case BackendFriends::INSUFFICIENT_BALANCE_SENDER: return WaitingRoomTexts::INVITE_SENDER_POOR;
    case BackendFriends::INSUFFICIENT_BALANCE_RECIPIENT: return WaitingRoomTexts::INVITE_RECIPIENT_POOR;
    default: return WaitingRoomTexts::INVITE_FAILED_TEXT;
    }
}

QString WaitingRoomScreen::room_closed_text(const QString &reason)
{
    if (reason == u"timeout")
        return WaitingRoomTexts::ROOM_TIMEOUT;
    if (reason == u"insufficient_players")
        return WaitingRoomTexts::ROOM_OPPONENT_LEFT;
    return WaitingRoomTexts::ROOM_CLOSED;
}

// --- opening and leaving -------------------------------------------------------------------

QJsonObject WaitingRoomScreen::local_seat() const
{
    GameManager *g = gm();
    QString name = g ? g->MyDisplayName : QString();
    // The name falls back in steps: display name, then username, then a fixed text, so the card is
    // not left nameless.
    if (name.isEmpty() && g)
        name = g->MyUsername;
    if (name.isEmpty())
        name = WaitingRoomTexts::MY_NAME;
    const PlayerState *ps = g ? g->PlayerState : nullptr;
    // Uses the same keys as the players of a lobby message, so show_filled takes this seat and the
    // server's records alike. Without a player state the level and experience are 0 and the avatar
    // is empty.
    return QJsonObject{{"TitlePlayerId", g ? g->MyAccountId : QString()},
                       {"DisplayName", name},
                       {"IsReady", false},
                       {"IsHost", true},
                       {"UserLevel", ps ? ps->experience_level() : 0},
                       {"UserCurrentXP", ps ? ps->experience_current_xp() : 0},
                       {"UserRequiredXP", ps ? ps->experience_required_xp() : 0},
                       {"AvatarUrl", ps ? ps->avatar_url : QString()}};
}

bool WaitingRoomScreen::searching() const
{
    const LobbyNetService *l = lobby();
    // Looks at the lobby type only. It stays true for a bot game made through matchmaking, and
    // does not tell whether a search is still running.
    return l && l->current_lobby_type == MATCHMAKING;
}

void WaitingRoomScreen::_ready()
{
    forceActiveFocus();
    LobbyNetService *l = lobby();
    GameManager *g = gm();
    // 1. The seats.
    for (int i = 1; i <= 4; ++i)
        _cards << qobject_cast<LobbyCard *>(required_part(QStringLiteral("LobbyCard%1").arg(i)));
    // The capacity must be set before the seats are filled, since the later loops are bounded by
    // both it and the number of cards.
    _capacity = capacity_for(l ? l->current_game_type : QString());
    // 2.
    apply_banner(l ? l->current_game_type : QString(), l ? l->current_stake_amount : -1);
    // 4, 5.
    if (_cards.value(0))
        _cards[0]->show_filled(local_seat());
    // Seat 0 already shows the local player, so the empty seats start at 1. A card part of another
    // type was cast to null, hence the test on each card.
    const QString lobby_type = l ? l->current_lobby_type : QString();
    for (int i = 1; i < _capacity && i < _cards.size(); ++i)
        if (_cards[i])
            _cards[i]->show_empty(empty_text_for(lobby_type), searching());
    // A friend lobby carries the invite's id (sent, or accepted on the popup); a lobby the
    // service still holds from an earlier game is not this room's.
    if (lobby_type == FRIEND_INVITE && g && g->Friends && !g->Friends->last_invite_id.isEmpty())
        _lobby_id = g->Friends->last_invite_id;
    // 6.
    if (l) {
        // The connections are kept so that drop_subscriptions can cut them before the scene
        // changes. The invite's lobby id is set above, so the first update is already checked
        // against it.
        _subscriptions.push_back(connect(l, &LobbyNetService::lobby_state_updated, this, &WaitingRoomScreen::on_lobby_update));
        _subscriptions.push_back(connect(l, &LobbyNetService::player_ready_changed, this, &WaitingRoomScreen::on_ready_update));
        _subscriptions.push_back(connect(l, &LobbyNetService::all_players_ready, this, &WaitingRoomScreen::on_all_ready));
        _subscriptions.push_back(connect(l, &LobbyNetService::lobby_destroyed, this, &WaitingRoomScreen::on_lobby_destroyed));
        _subscriptions.push_back(connect(l, &LobbyNetService::game_session_started, this, &WaitingRoomScreen::on_session_started));
        _subscriptions.push_back(connect(l, &LobbyNetService::lobby_error, this, &WaitingRoomScreen::on_lobby_error));
    }
    if (g && g->Friends)
        _subscriptions.push_back(
            connect(g->Friends, &BackendFriends::invite_response_received, this, &WaitingRoomScreen::on_invite_response));
    if (g && g->Matchmaking)
        _subscriptions.push_back(
            connect(g->Matchmaking, &MatchmakingNetService::matchmaking_failed, this, &WaitingRoomScreen::on_matchmaking_failed));
    // Comes after the cards are filled, because the title of a friend lobby depends on the number
    // of taken seats.
    refresh_title();
    // 7.
    if (l && l->is_in_lobby() && !l->current_lobby.isEmpty())
        apply_lobby_state(l->current_lobby.value(QLatin1String("Players")), Wire::as_str(l->current_lobby, "LobbyId"));
    // 8.
    update_buttons();
    // 9. A start that came while the screen before was still changing.
    if (g) {
        // Handled before the search check below: when the countdown begins here, the early return
        // keeps the search timer from being started for a match already found.
        const QJsonObject pending = g->take_pending_session_start();
        if (!pending.isEmpty()) {
            on_session_started(pending);
            // A start for another game is dropped by on_session_started and leaves this flag
            // false, so the opening goes on as usual.
            if (_countdown_running)
                return;
        }
    }
    // 10.
    if (searching()) {
        // The search ended before this room could listen for its failure signal, so no signal
        // would take the player out. The scene change is queued, because this screen is still
        // inside its own _ready.
        if (g && g->Matchmaking && !g->Matchmaking->is_matchmaking) {
            toast(WaitingRoomTexts::SEARCH_ENDED, DialogManager::ERROR);
            go_home(true);
        } else {
            start_search_timer();
        }
    }
}

void WaitingRoomScreen::itemChange(ItemChange change, const ItemChangeData &value)
{
    ScreenBase::itemChange(change, value);
    // A null window means the item has left its scene. The is_ready test skips changes that happen
    // before _ready has run.
    if (change == ItemSceneChange && !value.window && is_ready())
        drop_subscriptions();
}

void WaitingRoomScreen::drop_subscriptions()
{
    if (_left)
        return;
    // Set before the disconnects, so the cleanup runs once although change_to, itemChange and the
    // destructor may all ask for it.
    _left = true;
    for (const auto &c : _subscriptions)
        disconnect(c);
    _subscriptions.clear();
    cancel_search_timer();
    Clock::cancel(_invite_exit_timer);
    _invite_exit_timer = 0;
}

// --- what the room shows -------------------------------------------------------------------

void WaitingRoomScreen::set_coin_icon_opacity(double v)
{
    // qFuzzyCompare is unreliable when one value is 0, and the fade starts at 0. Adding 1 to both
    // sides moves the comparison to the range 1 to 2.
    if (qFuzzyCompare(_coin_opacity + 1.0, v + 1.0))
        return;
    _coin_opacity = v;
    emit banner_changed();
}

void WaitingRoomScreen::apply_banner(const QString &game_type, qint64 stake)
{
    _game_name = GameTypeDisplay::get_display_name(game_type);
    const QString icon = GameTypeDisplay::get_icon_path(game_type);
    // A missing icon leaves the previous one in place instead of clearing it.
    if (AssetResolver::exists(icon))
        _dice_icon = AssetResolver::resolve_url(icon);
    // A negative stake means not known, as with the -1 passed when there is no lobby service. The
    // coin text then stays as it was; 0 is a real stake and is shown.
    if (stake >= 0) {
        _coin_text = GameTypeDisplay::format_coins(stake);
        _coin_shown = true;
        // The fade runs for the first known stake only. Without this flag each lobby update would
        // make the coin blink again.
        if (!_banner_flashed) {
            _banner_flashed = true;
            // Must be 0 before the tween starts, as the tween moves the property from its current
            // value up to 1.
            set_coin_icon_opacity(0.0);
            Tween::create(this)->track(this, "coin_icon_opacity", 1.0, COIN_FADE_SEC, QEasingCurve::OutCubic);
        }
    }
    emit banner_changed();
}

bool WaitingRoomScreen::ours(const QString &lobby_id)
{
    // A message without an id cannot be told apart from this room's, so it is accepted and claims
    // nothing.
    if (lobby_id.isEmpty())
        return true;
    // The first id seen binds the room. If "L1" comes first, later messages of "L1" pass and those
    // of "L2" are refused.
    if (_lobby_id.isEmpty()) {
        _lobby_id = lobby_id;
        return true;
    }
    return _lobby_id == lobby_id;
}

void WaitingRoomScreen::apply_lobby_state(const QJsonValue &players_value, const QString &lobby_id)
{
    // A message without a player list leaves the seats and the ready flags untouched.
    if (!players_value.isArray())
        return;
    // Called for its side effect: a room that has no lobby yet takes this id as its own.
    ours(lobby_id);
    GameManager *g = gm();
    const QString me = g ? g->MyAccountId : QString();
    const QJsonArray ordered = seat_order(players_value.toArray(), me);
    // Both marks are rebuilt from the list, so a player who left cannot leave a stale ready mark
    // behind.
    _am_i_ready = false;
    _opponent_ready = false;
    const LobbyNetService *l = lobby();
    const QString lobby_type = l ? l->current_lobby_type : QString();
    for (int i = 0; i < _capacity && i < _cards.size(); ++i) {
        LobbyCard *card = _cards[i];
        if (!card)
            continue;
        if (i < ordered.size()) {
            const QJsonObject p = ordered[i].toObject();
            card->show_filled(p);
            // The local record is found by id, not by seat. Seat 1 speaks for the opponent only
            // when it is not the local player's.
            if (!me.isEmpty() && Wire::as_str(p, "TitlePlayerId") == me)
                _am_i_ready = Wire::as_bool(p, "IsReady");
            else if (i == 1)
                _opponent_ready = Wire::as_bool(p, "IsReady");
        } else {
            // Seats past the end of the list are emptied again. With a capacity of 2 and one
            // player left, seat 1 returns to its waiting text.
            card->show_empty(empty_text_for(lobby_type), searching());
        }
    }
    refresh_title();
}

void WaitingRoomScreen::refresh_title()
{
    int taken = 0;
    // Counts what the cards show rather than a message's players, so it also works in _ready
    // before any lobby state has come.
    for (int i = 0; i < _capacity && i < _cards.size(); ++i)
        if (_cards[i] && _cards[i]->isVisible() && _cards[i]->current_state() != LobbyCard::Empty)
            ++taken;
    const LobbyNetService *l = lobby();
    const QString title = title_for(l ? l->current_lobby_type : QString(), l ? l->current_selector_mode : QString(), taken);
    // The signal is sent only for a real change, since lobby updates call this again and again
    // with the same result.
    if (title == _title)
        return;
    _title = title;
    emit room_changed();
}

void WaitingRoomScreen::update_buttons()
{
    // A starting game overrides every other state: both buttons are locked and the player can no
    // longer cancel from here.
    if (_game_starting) {
        _start_enabled = false;
        _start_text = WaitingRoomTexts::STARTING;
        _cancel_enabled = false;
        emit buttons_changed();
        return;
    }
    _cancel_enabled = true;
    const LobbyNetService *l = lobby();
    // The opponent is judged by the service's current lobby, not by the cards. A list of fewer
    // than two players keeps the start button off.
    const bool opponent = l && l->is_in_lobby() && l->current_lobby.value(QLatin1String("Players")).isArray()
                          && l->current_lobby.value(QLatin1String("Players")).toArray().size() >= 2;
    if (!opponent) {
        _start_enabled = false;
        _start_text = WaitingRoomTexts::WAITING_OPPONENT;
    } else if (_am_i_ready && _opponent_ready) {
        // With both ready there is nothing left to press. A countdown of 5 shows the text with 5;
        // 0, or the initial -1, shows the plain waiting text.
        _start_enabled = false;
        _start_text = _lobby_countdown_seconds > 0 ? WaitingRoomTexts::STARTS_IN.arg(_lobby_countdown_seconds)
                                                   : WaitingRoomTexts::WAITING_START;
    } else {
        // The same button sets and takes back the mark, so its text follows the local player's own
        // state.
        _start_enabled = true;
        _start_text = _am_i_ready ? WaitingRoomTexts::UNREADY : WaitingRoomTexts::READY;
    }
    emit buttons_changed();
}

void WaitingRoomScreen::toast(const QString &text, int type) const
{
    // Signals and timers can arrive when the screen is no longer in the tree; their messages are
    // then dropped.
    if (!in_tree())
        return;
    if (DialogManager *dialogs = DialogManager::Instance())
        dialogs->toast(text, type);
}

// --- the services' signals ---------------------------------------------------------------

void WaitingRoomScreen::on_lobby_update(const QJsonObject &msg)
{
    const QString id = Wire::as_str(msg, "LobbyId");
    // Checked first because the calls below would otherwise put another lobby's players and stake
    // into this room.
    if (!ours(id)) {
        qWarning().noquote() << QStringLiteral("WaitingRoom: dropped an update of lobby %1 (this room shows %2)").arg(id, _lobby_id);
        return;
    }
    const QJsonValue stake = msg.value(QLatin1String("StakeAmount"));
    // The whole message is dropped, not just the stake, so the seats and the banner never come
    // from different updates.
    if (!stake_readable(stake)) {
        qWarning().noquote() << QStringLiteral("WaitingRoom: dropped an update of lobby %1 with the stake %2")
                                    .arg(id, stake.isString() ? stake.toString() : QString::number(stake.toDouble()));
        return;
    }
    apply_lobby_state(msg.value(QLatin1String("Players")), id);
    const LobbyNetService *l = lobby();
    apply_banner(l ? l->current_game_type : QString(), Wire::as_int(msg, "StakeAmount"));
    _lobby_countdown_seconds = Wire::as_int(msg, "CountdownSeconds");
    // Last, because the button text depends on the ready flags and the countdown seconds set
    // above.
    update_buttons();
}

void WaitingRoomScreen::on_ready_update(const QJsonObject &msg)
{
    if (!ours(Wire::as_str(msg, "LobbyId"))) {
        qWarning().noquote() << QStringLiteral("WaitingRoom: dropped a ready mark of lobby %1").arg(Wire::as_str(msg, "LobbyId"));
        return;
    }
    const QString who = Wire::as_str(msg, "TitlePlayerId");
    const bool ready = Wire::as_bool(msg, "IsReady");
    if (!who.isEmpty())
        for (int i = 0; i < _capacity && i < _cards.size(); ++i)
            if (_cards[i] && _cards[i]->title_player_id() == who)
                _cards[i]->set_ready(ready);
    GameManager *g = gm();
    // A ready mark that is not the local player's counts as the opponent's, which fits a room of
    // two seats. Only the opponent's mark gives a toast, as the local player pressed the button.
    if (g && !who.isEmpty() && who == g->MyAccountId) {
        _am_i_ready = ready;
    } else {
        _opponent_ready = ready;
        const QString name = Wire::as_str(msg, "DisplayName");
        toast(ready ? WaitingRoomTexts::READY_TOAST.arg(name) : WaitingRoomTexts::NOT_READY_TOAST.arg(name),
              ready ? DialogManager::SUCCESS : DialogManager::WARNING);
    }
    update_buttons();
}

void WaitingRoomScreen::on_all_ready(const QJsonObject &)
{
    // Locks the room before the session start arrives. _countdown_running stays false, so the
    // start that follows can still open the countdown.
    _game_starting = true;
    toast(WaitingRoomTexts::ALL_READY, DialogManager::SUCCESS);
    update_buttons();
}

void WaitingRoomScreen::on_lobby_destroyed(const QJsonObject &msg)
{
    // A lobby closing after the start belongs to the normal passage into the match and must not
    // send the player home.
    if (_game_starting)
        return;
    const QString id = Wire::as_str(msg, "LobbyId");
    // Unlike ours, this test never binds the room: a closing lobby must not become the room's own.
    if (!id.isEmpty() && !_lobby_id.isEmpty() && id != _lobby_id) {
        qInfo().noquote() << QStringLiteral("WaitingRoom: lobby %1 closed, not this room's").arg(id);
        return;
    }
    const QString reason = Wire::as_str(msg, "Reason");
    // The invite response carries the exact reason and may come just after this message. Waiting
    // 1.5 seconds lets on_invite_response leave with that reason; if it does not come, the general
    // text is used. A repeated message restarts the wait.
    if (reason == u"invite_rejected") {
        QPointer<WaitingRoomScreen> self(this);
        Clock::cancel(_invite_exit_timer);
        _invite_exit_timer = Clock::call_later(INVITE_REASON_WAIT, this, [self] {
            if (self && self->in_tree())
                self->leave_failed_invite(WaitingRoomTexts::INVITE_FAILED_TEXT);
        });
        return;
    }
    // An exit already under way has shown its own message, so a second toast and scene change are
    // held back.
    if (_leaving)
        return;
    _leaving = true;
    toast(room_closed_text(reason), DialogManager::WARNING);
    go_home();
}

void WaitingRoomScreen::on_session_started(const QJsonObject &record)
{
    const QString game_type = Wire::as_str(record, "GameType");
    const LobbyNetService *l = lobby();
    const QString expected = l ? l->current_game_type : QString();
    // Dropped only when both types are known and differ, such as ludo arriving while backgammon is
    // expected. If either is empty or unknown, the start is accepted.
    if (is_game(game_type) && is_game(expected) && game_type != expected) {
        qWarning().noquote() << QStringLiteral("WaitingRoom: dropped a session start of %1 (this room waits for %2)")
                                    .arg(game_type, expected);
        return;
    }
    begin_match_found_sequence(record);
}

void WaitingRoomScreen::on_lobby_error(const QString &reason)
{
    if (_game_starting)
        return;
    // Only a lost connection ends the room. Other errors are shown and the player stays, able to
    // try again or leave.
    if (reason == u"disconnected") {
        toast(WaitingRoomTexts::DISCONNECTED, DialogManager::ERROR);
        go_home();
        return;
    }
    toast(LobbyErrors::lobby_text(reason), DialogManager::ERROR);
}

void WaitingRoomScreen::on_invite_response(const QJsonObject &response)
{
    GameManager *g = gm();
    const QString id = Wire::as_str(response, "InviteId");
    // Only the answer to the latest invite counts; an answer to an earlier one must not close this
    // room.
    if (!g || !g->Friends || id.isEmpty() || id != g->Friends->last_invite_id)
        return;
    const int status = int(Wire::as_int(response, "Status", -1));
    // Acceptance changes nothing else here: the friend's seat is filled by the lobby update.
    if (status == BackendFriends::ACCEPTED) {
        toast(WaitingRoomTexts::INVITE_ACCEPTED, DialogManager::SUCCESS);
        return;
    }
    leave_failed_invite(invite_failed_why(status));
}

void WaitingRoomScreen::on_matchmaking_failed(const QString &reason)
{
    if (_game_starting)
        return;
    // Also called directly when a restart from the prompt fails, so the timer and the dialog are
    // cleared for both routes before going home.
    cancel_search_timer();
    close_prompt();
    toast(reason == u"disconnected" ? WaitingRoomTexts::DISCONNECTED : WaitingRoomTexts::SEARCH_FAILED, DialogManager::ERROR);
    go_home();
}

// --- the controls --------------------------------------------------------------------------

bool WaitingRoomScreen::handle_back()
{
    press_back();
    return true;
}

void WaitingRoomScreen::press_back()
{
    leave_room(false);
}

void WaitingRoomScreen::press_cancel()
{
    leave_room(true);
}

void WaitingRoomScreen::press_chat()
{
    toast(WaitingRoomTexts::SOON, DialogManager::INFO);
}

void WaitingRoomScreen::press_start()
{
    if (_game_starting)
        return;
    LobbyNetService *l = lobby();
    if (!l || !l->is_in_lobby()) {
        toast(WaitingRoomTexts::NOT_IN_LOBBY, DialogManager::ERROR);
        return;
    }
    // The mark is shown at once without waiting for the server. A later lobby update or ready
    // message overwrites it with the server's value.
    const bool mark = !_am_i_ready;
    l->set_ready(mark);
    _am_i_ready = mark;
    update_buttons();
}

void WaitingRoomScreen::leave_room(bool with_notice)
{
    GameManager *g = gm();
    LobbyNetService *l = lobby();
    // Read before leaving, so the choice of notice does not depend on what leaving does to the
    // service's lobby type.
    const bool matchmaking = l && l->current_lobby_type == MATCHMAKING;
    if (l && l->is_in_lobby())
        l->leave_lobby();
    // Done even when a lobby was left, so that no search is still running when the player is home.
    if (g && g->Matchmaking)
        g->Matchmaking->cancel();
    // A friend's lobby had no search to cancel.
    if (with_notice && matchmaking)
        toast(WaitingRoomTexts::SEARCH_CANCELLED, DialogManager::INFO);
    go_home();
}

void WaitingRoomScreen::leave_failed_invite(const QString &text)
{
    // The waiting timer and the invite response can both reach this point. The first one wins and
    // the second returns here.
    if (_game_starting || _leaving)
        return;
    _leaving = true;
    Clock::cancel(_invite_exit_timer);
    _invite_exit_timer = 0;
    GameManager *g = gm();
    // The text is a template that takes the friend's name, with a general word in its place when
    // the name is unknown.
    const QString name = g ? FriendNames::name_of(g->SelectedFriend) : QString();
    toast(text.arg(name.isEmpty() ? WaitingRoomTexts::FRIEND_FALLBACK : name), DialogManager::WARNING);
    change_to(routes::FRIENDS);
}

void WaitingRoomScreen::change_to(const QString &path)
{
    if (!in_tree())
        return;
    // Cut before the change, so a signal or timer cannot ask for another scene while this one is
    // being replaced.
    drop_subscriptions();
    if (!SceneRouter::change_scene(this, path))
        qWarning().noquote() << QStringLiteral("WaitingRoom: could not open %1").arg(path);
}

void WaitingRoomScreen::go_home(bool later)
{
    if (!later) {
        change_to(routes::HOME);
        return;
    }
    QPointer<WaitingRoomScreen> self(this);
    // Queued to run after the caller has returned. The guarded pointer covers a screen destroyed
    // in the meantime.
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            self->change_to(routes::HOME);
    }, Qt::QueuedConnection);
}

// --- the search prompt ---------------------------------------------------------------------

void WaitingRoomScreen::start_search_timer()
{
    // Only one prompt timer may be pending, so a repeated search starts its 60 seconds afresh.
    cancel_search_timer();
    QPointer<WaitingRoomScreen> self(this);
    _search_timer = Clock::call_later(SEARCH_PROMPT_SECONDS, this, [self] {
        if (!self)
            return;
        // The id is cleared first because this timer has fired; a later cancel must not act on a
        // used id.
        self->_search_timer = 0;
        self->on_search_timer();
    });
}

void WaitingRoomScreen::cancel_search_timer()
{
    Clock::cancel(_search_timer);
    _search_timer = 0;
}

void WaitingRoomScreen::on_search_timer()
{
    // The wait may end after a match was found or while a prompt is already open, and neither case
    // wants a new dialog.
    if (_game_starting || _prompt || !in_tree())
        return;
    DialogManager *dialogs = DialogManager::Instance();
    if (!dialogs)
        return;
    QPointer<WaitingRoomScreen> self(this);
    const QVariantList buttons{DialogManager::_button(WaitingRoomTexts::PROMPT_BACK, QStringLiteral("gray")),
                               DialogManager::_button(WaitingRoomTexts::PROMPT_BOT, QStringLiteral("blue")),
                               DialogManager::_button(WaitingRoomTexts::PROMPT_AGAIN, QStringLiteral("blue"))};
    // The callbacks are in the same order as the buttons: back, bot, search again. Each holds a
    // guarded pointer, because the dialog may outlive the screen.
    const QVariantList callbacks{Callable::of([self] {
                                     if (self)
                                         self->leave_room(false);
                                 }, this),
                                 Callable::of([self] {
                                     if (self)
                                         self->prompt_bot();
                                 }, this),
                                 Callable::of([self] {
                                     if (self)
                                         self->prompt_again();
                                 }, this)};
    _prompt = dialogs->show_dialog(WaitingRoomTexts::PROMPT_TITLE, WaitingRoomTexts::PROMPT_MESSAGE, buttons, callbacks);
}

void WaitingRoomScreen::close_prompt()
{
    if (_prompt)
        DialogManager::remove_dialog(_prompt);
    // Cleared after removal so that the next search timer may open a new prompt.
    _prompt = nullptr;
}

void WaitingRoomScreen::prompt_bot()
{
    GameManager *g = gm();
    MatchmakingNetService *mm = g ? g->Matchmaking : nullptr;
    if (!mm) {
        leave_room(false);
        return;
    }
    // The running search is ended first, so the player is not waiting for a person and a bot at
    // the same time.
    mm->cancel();
    LobbyNetService *l = lobby();
    const QJsonObject result = mm->start_vs_bot(l ? l->current_game_type : QString(), GameSelectorScreen::stored_difficulty());
    // A refused start is handled like a failed search: a message, then home.
    if (!result.value(QLatin1String("ok")).toBool()) {
        on_matchmaking_failed(result.value(QLatin1String("error")).toString());
        return;
    }
    // title_for reads the selector mode, so the mode is handed to the service before the title is
    // worked out again. The search timer is not restarted for a bot game.
    if (l)
        l->set_expected_selector_mode(GameSelectorScreen::MODE_PRACTICE);
    refresh_title();
    toast(WaitingRoomTexts::BOT_PREPARING, DialogManager::INFO);
}

void WaitingRoomScreen::prompt_again()
{
    GameManager *g = gm();
    MatchmakingNetService *mm = g ? g->Matchmaking : nullptr;
    if (!mm) {
        leave_room(false);
        return;
    }
    mm->cancel();
    const LobbyNetService *l = lobby();
    const QJsonObject result = mm->start_matchmaking(l ? l->current_game_type : QString());
    if (!result.value(QLatin1String("ok")).toBool()) {
        on_matchmaking_failed(result.value(QLatin1String("error")).toString());
        return;
    }
    toast(WaitingRoomTexts::SEARCHING, DialogManager::INFO);
    // Started only after the new search was accepted, so the prompt returns after another 60
    // seconds if nobody is found.
    start_search_timer();
}

// --- the found sequence --------------------------------------------------------------------

void WaitingRoomScreen::begin_match_found_sequence(const QJsonObject &record)
{
    // A repeated session start must not run a second countdown or change the scene twice.
    if (_countdown_running)
        return;
    GameManager *g = gm();
    // The stored start is cleared because it is being used now; otherwise the next waiting room
    // could pick it up in its _ready.
    if (g)
        g->PendingSessionStart = QJsonObject();
    _countdown_running = true;
    // Also set here, since a session can start without an all-ready signal, as after a search. It
    // must be set before update_buttons to lock the buttons.
    _game_starting = true;
    cancel_search_timer();
    close_prompt();
    update_buttons();
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_event(MATCH_FOUND_EVENT);
    const QString game_type = Wire::as_str(record, "GameType");
    // An unknown game type has no match scene, so the countdown then leads home.
    _pending_target_scene = is_game(game_type) ? match_scenes::path_for(game_type) : routes::HOME;
    // The record names both players by number and the room shows the other one. If Player1Id is
    // the local id, the Player2 fields are read; otherwise the Player1 fields.
    const bool i_am_first = g && Wire::as_str(record, "Player1Id") == g->MyAccountId;
    const char *const prefix = i_am_first ? "Player2" : "Player1";
    const QString name = Wire::as_str(record, QLatin1String(prefix) + QStringLiteral("Name"));
    const QString look = Wire::as_str(record, QLatin1String(prefix) + QStringLiteral("AvatarConfig"));
    const qint64 level = Wire::as_int(record, QLatin1String(prefix) + QStringLiteral("Level"));
    _opponent_name = name.isEmpty() ? WaitingRoomTexts::OPPONENT : name;
    // A missing or zero level gives an empty text, so no level of 0 is shown.
    _opponent_level = level > 0 ? WaitingRoomTexts::LEVEL.arg(level) : QString();
    _opponent_look = look;
    if (_cards.value(1))
        _cards[1]->show_filled(QJsonObject{{"AvatarUrl", look}, {"DisplayName", name}, {"UserLevel", level}});
    // Set before the overlay becomes visible, so its first frame already has a digit.
    _countdown_text = QStringLiteral("3");
    _countdown_visible = true;
    emit found_changed();
    QPointer<WaitingRoomScreen> self(this);
    ScreenFlow::start(this, [self]() -> QCoro::Task<> {
        if (self)
            co_await self->run_countdown();
    });
}

QCoro::Task<> WaitingRoomScreen::run_countdown()
{
    // The coroutine's frame does not keep the screen alive, and the screen can be destroyed during
    // a sleep. This pointer is tested after each wait, before any member is used again.
    QPointer<WaitingRoomScreen> self(this);
    // Shows 3, 2 and 1 for one second each, so the scene changes about three seconds after the
    // start.
    for (int n = 3; n >= 1; --n) {
        _countdown_text = QString::number(n);
        emit found_changed();
        co_await Clock::sleep(COUNTDOWN_STEP_SEC);
        if (!self || !self->in_tree())
            co_return;
    }
    change_to(_pending_target_scene.isEmpty() ? routes::HOME : _pending_target_scene);
}
