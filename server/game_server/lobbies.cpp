/*
 * Runs two-player lobbies from creation to the start of a game: a host creates one, a second
 * player joins, and both being ready, or the host's word, hands the pair to start_room. The
 * lobbies lie in _lobbies by id, _lobby_of leads from a member to the lobby, and _invites holds
 * the invitations sent; a lobby that goes takes its entries in the other two with it. One player
 * leaving, or the timeout, ends the lobby for both. On the way coins are only compared with the
 * stake; they are held when the game starts.
 */
#include "game_server/game_server.h"

#include "store/store.h"

#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/network/wire.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace local_service {

namespace {

// InviteResponseStatus of the client.
constexpr int ACCEPTED = 0;
constexpr int REJECTED = 1;
// Codes 2 to 5 come from invite() itself, before the recipient hears anything; answer_invite()
// takes only 0 and 1 from a player.
constexpr int PLAYER_OFFLINE = 2;
constexpr int PLAYER_IN_GAME = 3;
constexpr int INSUFFICIENT_BALANCE_SENDER = 4;
constexpr int INSUFFICIENT_BALANCE_RECIPIENT = 5;

constexpr int STATUS_WAITING = 1;
constexpr int STATUS_FULL = 2;
// Small enough for a double to hold exactly, so the range check in create_lobby() and the cast to
// qint64 lose nothing.
constexpr qint64 MAX_STAKE = 1000000000;

bool valid_id(const QString &id)
{
    // Static, so the pattern is compiled once. An empty id fails, as at least one character is
    // needed.
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return shape.match(id).hasMatch();
}

} // namespace

QJsonObject GameServer::lobby_row(const Lobby &lobby, const QString &account_id)
{
    // An account missing from the store still gets a row, with an empty name and avatar, so the
    // client sees as many rows as there are players.
    const std::optional<AccountRecord> a = _store.account(account_id);
    const Progression p = _store.progression(account_id);
    return {{"TitlePlayerId", account_id},
            {"DisplayName", a ? a->display_name : QString()},
            {"IsHost", account_id == lobby.host},
            {"IsReady", lobby.ready.contains(account_id)},
            {"AvatarUrl", a ? a->avatar_url : QString()},
            {"UserLevel", p.level},
            {"UserCurrentXP", p.current_xp},
            {"UserRequiredXP", Store::XP_PER_LEVEL}};
}

// Sends the whole state to every member, not a difference, so a client can replace what it has. It
// has to follow each change of membership, once the lobby holds the new list.
void GameServer::send_lobby_state(const Lobby &lobby)
{
    QJsonArray players;
    for (const QString &p : lobby.players)
        players.append(lobby_row(lobby, p));
    const QJsonObject state{{"LobbyId", lobby.id},
                            {"Status", lobby.players.size() >= 2 ? STATUS_FULL : STATUS_WAITING},
                            {"Players", players},
                            {"UpdateTimestamp", Clock::now_ms()},
                            {"StakeAmount", lobby.stake},
                            {"GameType", lobby.game_type},
                            {"CountdownSeconds", qint64(lobby_timeout_sec)}};
    for (const QString &p : lobby.players)
        send_to(p, MessageType::LOBBY_STATE_UPDATE, state);
}

// Takes the lobby out of all three tables and tells its members why. An unknown id does nothing,
// so a second call for the same lobby does no harm. The account named by except loses its entry
// like the others but gets no message.
void GameServer::destroy_lobby(const QString &lobby_id, const QString &reason, const QString &except)
{
    const auto it = _lobbies.find(lobby_id);
    if (it == _lobbies.end())
        return;
    // Copied before the erase, which ends the iterator; the timer handle and the player list are
    // still needed below.
    const Lobby lobby = it.value();
    _lobbies.erase(it);
    Clock::cancel(lobby.timeout);
    // Without this an invitation could still be answered after its lobby has gone. Erasing returns
    // the next entry, so the loop steps on only when it keeps one.
    for (auto inv = _invites.begin(); inv != _invites.end();)
        inv = inv->lobby_id == lobby_id ? _invites.erase(inv) : std::next(inv);
    for (const QString &p : lobby.players) {
        _lobby_of.remove(p);
        if (p != except)
            send_to(p, MessageType::LOBBY_DESTROYED, QJsonObject{{"LobbyId", lobby_id}, {"Reason", reason}});
    }
}

void GameServer::leave_lobby(const QString &account_id, const QString &reason)
{
    // An account in no lobby gives an empty id and nothing happens. Otherwise the lobby goes for
    // the other player too; the one who leaves is not notified.
    const QString id = _lobby_of.value(account_id);
    if (!id.isEmpty())
        destroy_lobby(id, reason, account_id);
}

// Every refusal comes before leave_queue() and leave_lobby(), so a request that fails leaves the
// player's queue place and present lobby as they were.
void GameServer::create_lobby(const QString &account, const QJsonObject &data)
{
    const QString type = Wire::as_str(data, QStringLiteral("LobbyType"));
    const QString source = Wire::as_str(data, QStringLiteral("SourceId"));
    const QString game_type = Wire::as_str(data, QStringLiteral("GameType"));
    const QJsonValue wager = data.value("WagerAmount");
    if (type != u"friend_invite" && type != u"matchmaking")
        return error_to_player(account, QStringLiteral("LOBBY_INVALID_TYPE"), QStringLiteral("LobbyType is friend_invite or matchmaking"));
    if (!GAME_TYPES.contains(game_type))
        return error_to_player(account, QStringLiteral("LOBBY_UNKNOWN_GAME"), QStringLiteral("no game '%1'").arg(game_type));
    // A missing or null wager means 0. Another value that is not a number becomes -1 and fails the
    // next test, as does a fraction: 250 passes, 2.5 and the string "250" do not.
    const double stake = wager.isUndefined() || wager.isNull() ? 0.0 : wager.toDouble(-1.0);
    if (stake < 0 || stake > double(MAX_STAKE) || stake != std::trunc(stake))
        return error_to_player(account, QStringLiteral("LOBBY_INVALID_STAKE"), QStringLiteral("WagerAmount is a whole number of coins"));
    if (room_of(account))
        return error_to_player(account, QStringLiteral("LOBBY_IN_GAME"), QStringLiteral("a game of yours is running"));
    // An early check that holds nothing back. The balance can change while the lobby waits, so
    // start_from_lobby() has the last word.
    if (_store.wallet(account).coin < qint64(stake))
        return error_to_player(account, QStringLiteral("LOBBY_INSUFFICIENT_BALANCE"), QStringLiteral("not enough coins for the stake"));
    // A friend's invitation names its lobby by the invitation's id.
    QString id;
    if (type == u"friend_invite" && !source.isEmpty()) {
        if (!valid_id(source))
            return error_to_player(account, QStringLiteral("LOBBY_INVALID_ID"), QStringLiteral("SourceId has 1 to 64 of A-Z, a-z, 0-9, _ and -"));
        if (_lobbies.contains(source))
            return error_to_player(account, QStringLiteral("LOBBY_EXISTS"), QStringLiteral("a lobby of that id exists"));
        id = source;
    } else {
        // The mask keeps 40 random bits, which fill exactly ten hex digits; 255 gives
        // lobby-00000000ff. An id already in use is drawn again.
        do
            id = QStringLiteral("lobby-%1").arg(QRandomGenerator::system()->generate64() & 0xffffffffffULL, 10, 16, QLatin1Char('0'));
        while (_lobbies.contains(id));
    }
    leave_queue(account);
    // A player is in one lobby at a time, since _lobby_of has room for one id; the old lobby must
    // go before the new entry is written.
    leave_lobby(account, QStringLiteral("insufficient_players"));
    Lobby lobby;
    lobby.id = id;
    lobby.type = type;
    lobby.game_type = game_type;
    lobby.stake = qint64(stake);
    lobby.host = account;
    lobby.players = {account};
    // The timer keeps the id, not the lobby, and looks it up when it fires. It runs from creation,
    // and joining does not restart it. The handle must be set before the insert, because the table
    // stores a copy.
    lobby.timeout = Clock::call_later(lobby_timeout_sec, this, [this, id] { destroy_lobby(id, QStringLiteral("timeout")); });
    _lobbies.insert(id, lobby);
    _lobby_of.insert(account, id);
    send_lobby_state(lobby);
}

void GameServer::join_lobby(const QString &account, const QJsonObject &data)
{
    const QString id = Wire::as_str(data, QStringLiteral("LobbyId"));
    const auto it = _lobbies.find(id);
    if (it == _lobbies.end())
        return error_to_player(account, QStringLiteral("LOBBY_NOT_FOUND"), QStringLiteral("no such lobby"));
    // Joining again is not an error: it only sends the state once more, and it comes before the
    // check for a full lobby so that a member of a full one is not turned away.
    if (it->players.contains(account))
        return send_lobby_state(*it);
    if (it->players.size() >= 2)
        return error_to_player(account, QStringLiteral("LOBBY_FULL"), QStringLiteral("the lobby is full"));
    // A friend_invite lobby admits only the account that invite() noted in it; a matchmaking lobby
    // admits whoever names its id.
    if (it->type == u"friend_invite" && it->invited != account)
        return error_to_player(account, QStringLiteral("LOBBY_NOT_INVITED"), QStringLiteral("this lobby waits for someone else"));
    if (room_of(account))
        return error_to_player(account, QStringLiteral("LOBBY_IN_GAME"), QStringLiteral("a game of yours is running"));
    if (_store.wallet(account).coin < it->stake)
        return error_to_player(account, QStringLiteral("LOBBY_INSUFFICIENT_BALANCE"), QStringLiteral("not enough coins for the stake"));
    leave_queue(account);
    // Leaving destroys the other lobby, so this waits until the checks above have passed.
    if (_lobby_of.value(account) != id)
        leave_lobby(account, QStringLiteral("insufficient_players"));
    const auto again = _lobbies.find(id); // leaving another lobby may have changed the table
    if (again == _lobbies.end())
        return;
    again->players.append(account);
    _lobby_of.insert(account, id);
    send_lobby_state(*again);
}

// Records one player's ready flag, tells both members, and starts the game once both flags are
// set.
void GameServer::set_ready(const QString &account, const QJsonObject &data)
{
    const QString id = Wire::as_str(data, QStringLiteral("LobbyId"));
    const auto it = _lobbies.find(id);
    if (it == _lobbies.end() || !it->players.contains(account))
        return error_to_player(account, QStringLiteral("READY_NOT_IN_LOBBY"), QStringLiteral("not in that lobby"));
    // The flags form a set, so saying ready twice counts once, and a player can take it back until
    // the other is ready too.
    const bool ready = Wire::as_bool(data, QStringLiteral("IsReady"));
    if (ready)
        it->ready.insert(account);
    else
        it->ready.remove(account);
    const std::optional<AccountRecord> a = _store.account(account);
    const QJsonObject update{{"LobbyId", id}, {"TitlePlayerId", account}, {"IsReady", ready},
                             {"DisplayName", a ? a->display_name : QString()}};
    for (const QString &p : it->players)
        send_to(p, MessageType::PLAYER_READY_UPDATE, update);
    // Only members get into ready, and a member who leaves ends the lobby, so two entries mean
    // both present players are ready.
    if (it->players.size() == 2 && it->ready.size() == 2) {
        for (const QString &p : it->players)
            send_to(p, MessageType::ALL_PLAYERS_READY, QJsonObject{{"LobbyId", id}, {"GameStartCountdown", 3000}});
        // This removes the lobby from the table, so the iterator must not be used after it.
        start_from_lobby(id);
    }
}

// The host's own way to a start: it needs two players but does not look at the ready flags.
void GameServer::start_lobby_game(const QString &account, const QJsonObject &data)
{
    const QString id = Wire::as_str(data, QStringLiteral("LobbyId"));
    const auto it = _lobbies.find(id);
    if (it == _lobbies.end() || !it->players.contains(account))
        return error_to_player(account, QStringLiteral("LOBBY_NOT_FOUND"), QStringLiteral("not in that lobby"));
    if (it->host != account)
        return error_to_player(account, QStringLiteral("LOBBY_NOT_HOST"), QStringLiteral("only the host starts the game"));
    if (it->players.size() < 2)
        return error_to_player(account, QStringLiteral("LOBBY_NOT_ENOUGH_PLAYERS"), QStringLiteral("the lobby waits for a second player"));
    start_from_lobby(id);
}

// Turns a lobby into a running game: hold the stakes, drop the lobby, seat the players, open the
// room. Callers check first that the lobby exists and has two players.
void GameServer::start_from_lobby(const QString &lobby_id)
{
    // A copy, because the entry is removed further down while its players and stake are still
    // needed.
    const Lobby lobby = _lobbies.value(lobby_id);
    // The stakes are held out of the wallets from the match's start until its end; a seat
    // short of its stake ends the lobby.
    const QString game_id = new_game_id();
    // A stake of 0 skips the store altogether. Otherwise both holds belong to one transaction, and
    // the first one that fails ends it with false.
    const bool held = lobby.stake <= 0 || _store.transaction([&] {
        for (const QString &p : lobby.players)
            if (!_store.hold_stake(game_id, p, lobby.stake))
                return false;
        return true;
    });
    if (!held) {
        // The lobby is still in the table here, so destroy_lobby() can find it and tell both
        // players.
        destroy_lobby(lobby_id, QStringLiteral("insufficient_balance"));
        return;
    }
    // Removed by hand rather than through destroy_lobby(), which would tell the players their
    // lobby was destroyed just as their game begins.
    _lobbies.remove(lobby_id);
    Clock::cancel(lobby.timeout);
    for (auto inv = _invites.begin(); inv != _invites.end();)
        inv = inv->lobby_id == lobby_id ? _invites.erase(inv) : std::next(inv);
    QVector<RoomSeat> seats;
    for (const QString &p : lobby.players) {
        _lobby_of.remove(p);
        RoomSeat seat = seat_of(p, lobby.game_type, lobby.stake);
        // A game among chosen players is not the league's: only its stakes move coins.
        seat.friendly = true;
        seats.append(seat);
    }
    if (start_room(lobby.game_type, seats, {}, game_id).isEmpty()) {
        // No room was opened, so each player gets back what was held: with a stake of 500, 500
        // each. The held amounts are read before release_stakes() drops them.
        _store.transaction([&] {
            for (const QString &p : lobby.players)
                if (!_store.change_balance(p, _store.held_stake(game_id, p), 0))
                    return false;
            return _store.release_stakes(game_id);
        });
        // The lobby has left the table already, so destroy_lobby() would find nothing; the message
        // is sent directly.
        for (const QString &p : lobby.players)
            send_to(p, MessageType::LOBBY_DESTROYED, QJsonObject{{"LobbyId", lobby_id}, {"Reason", "unavailable"}});
    }
}

// Checks an invitation against the sender's lobby and the friendship, answers at once where the
// recipient cannot play, and otherwise forwards it. Such an immediate answer leaves the lobby
// standing.
void GameServer::invite(const QString &account, const QJsonObject &data)
{
    const QString invite_id = Wire::as_str(data, QStringLiteral("InviteId"));
    const QString recipient = Wire::as_str(data, QStringLiteral("RecipientTitlePlayerId"));
    const QString lobby_id = Wire::as_str(data, QStringLiteral("LobbyId"));
    if (Wire::as_str(data, QStringLiteral("SenderTitlePlayerId")) != account)
        return error_to_player(account, QStringLiteral("INVALID_MOVE"), QStringLiteral("an invitation is sent by its sender only"));
    const auto lobby = _lobbies.constFind(lobby_id);
    // The game and stake shown to the recipient must be those of the lobby, and the sender must be
    // its host, still alone in it.
    if (!valid_id(invite_id) || lobby == _lobbies.constEnd() || lobby->host != account || lobby->type != u"friend_invite"
        || lobby->players.size() != 1 || Wire::as_str(data, QStringLiteral("GameType")) != lobby->game_type
        || Wire::as_int(data, QStringLiteral("GoldAmount")) != lobby->stake)
        return error_to_player(account, QStringLiteral("LOBBY_INVITE_INVALID"), QStringLiteral("the invitation does not match your lobby"));
    if (!_store.friend_link(account, recipient))
        return error_to_player(account, QStringLiteral("LOBBY_INVITE_NOT_FRIEND"), QStringLiteral("invitations go to friends"));
    // Answers the sender in the recipient's name, in the same message a real reply would use.
    const auto answer = [&](int status, const QString &reason) {
        send_to(account, MessageType::FRIEND_INVITE_RESPONSE,
                QJsonObject{{"InviteId", invite_id}, {"Status", status}, {"ResponderTitlePlayerId", recipient},
                            {"ResponseTimestamp", Clock::now_ms()}, {"Reason", reason}});
    };
    const std::optional<FriendLink> back = _store.friend_link(recipient, account);
    // A block is reported as an ordinary rejection, so the sender is not told of it.
    if (back && back->tags.contains(QStringLiteral("Blocked")))
        return answer(REJECTED, QStringLiteral("Rejected"));
    if (!online(recipient))
        return answer(PLAYER_OFFLINE, QStringLiteral("Offline"));
    if (room_of(recipient))
        return answer(PLAYER_IN_GAME, QStringLiteral("In game"));
    if (_store.wallet(account).coin < lobby->stake)
        return answer(INSUFFICIENT_BALANCE_SENDER, QStringLiteral("Insufficient balance"));
    if (_store.wallet(recipient).coin < lobby->stake)
        return answer(INSUFFICIENT_BALANCE_RECIPIENT, QStringLiteral("Insufficient balance"));
    // Must be set before the frame goes out, since join_lobby() compares the joining account with
    // it.
    _lobbies[lobby_id].invited = recipient;
    _invites.insert(invite_id, {account, recipient, lobby_id});
    // What the recipient is told about the sender comes from the store, not the frame.
    const std::optional<AccountRecord> sender = _store.account(account);
    QJsonObject forwarded = data;
    forwarded.insert("SenderDisplayName", sender ? sender->display_name : QString());
    forwarded.insert("SenderAvatarUrl", sender ? sender->avatar_url : QString());
    send_to(recipient, MessageType::FRIEND_INVITE, forwarded);
}

void GameServer::answer_invite(const QString &account, const QJsonObject &data)
{
    const QString invite_id = Wire::as_str(data, QStringLiteral("InviteId"));
    // A missing Status reads as -1, which is neither answer, so it is refused and not taken for 0,
    // accepted.
    const int status = int(Wire::as_int(data, QStringLiteral("Status"), -1));
    const auto it = _invites.constFind(invite_id);
    if (it == _invites.constEnd() || it->recipient != account)
        return error_to_player(account, QStringLiteral("LOBBY_INVITE_NOT_FOUND"), QStringLiteral("no such invitation for you"));
    if (status != ACCEPTED && status != REJECTED)
        return error_to_player(account, QStringLiteral("LOBBY_INVITE_INVALID"), QStringLiteral("Status is 0 (accepted) or 1 (rejected)"));
    // Copied because the entry is erased below, and destroy_lobby() takes the lobby id by
    // reference while it clears the invitations.
    const Invite inv = it.value();
    QJsonObject forwarded = data;
    forwarded.insert("ResponderTitlePlayerId", account);
    // Accepting ends here: the reply is passed on, and the lobby waits for the recipient's
    // join_lobby().
    send_to(inv.sender, MessageType::FRIEND_INVITE_RESPONSE, forwarded);
    if (status == REJECTED) {
        _invites.remove(invite_id);
        // The host is still a member and so also gets the lobby's end, with this reason.
        destroy_lobby(inv.lobby_id, QStringLiteral("invite_rejected"));
    }
}

} // namespace local_service
