/*
 * Serves the game's WebSocket clients: it ties each connection to an account and turns frames into
 * replies, store changes or calls on a room. A frame passes on_text, which checks its form and
 * sender, may wait in _held until release_held, and reaches dispatch, which hands in-game types to
 * a room and handles the rest itself. Rooms talk back through the sink methods, and concluded
 * books a match's result. _current maps an account to its newest connection and _playing to its
 * running game; these two tables decide where replies and unnamed game frames go.
 */
#include "game_server/game_server.h"

#include "backend/achievements.h"
#include "backend/rewards.h"
#include "game/economy.h"
#include "store/store.h"

#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/network/wire.h"

#include <QRandomGenerator>
#include <utility>
#include <QWebSocket>
#include <QWebSocketServer>

namespace local_service {

namespace {

const QString SERVER = QStringLiteral("server");

// Frames a seat sends while it plays; its room decides what they mean.
const QSet<int> IN_GAME = {MessageType::BACKGAMMON_GAME_MOVE, MessageType::LUDO_GAME_MOVE, MessageType::LUDO_POWER_ACTIVATE,
                           MessageType::SNL_GAME_MOVE,        MessageType::CHAT_MESSAGE,   MessageType::SNL_POWER_ACTIVATE,
                           MessageType::RETHROW_DICE,         MessageType::SNL_POWER_DRAFT_CHOOSE, MessageType::BUY_POWER,
                           MessageType::GET_GAME_STATE,       MessageType::RESIGN_FROM_GAME, MessageType::SEND_EMOTE,
                           MessageType::SNL_GAME_COMMIT_MOVE};

// The league game id of a wire game type ("Backgammon" -> "backgammon").
QString league_game(const QString &game_type)
{
    // The result prefixes stat names, so "Ludo" leads to "ludo_cups". It must stay equal to the
    // names snapshot_of reads, or results would be stored where the snapshot does not look. Any
    // other type counts as backgammon.
    if (game_type == u"Ludo")
        return QStringLiteral("ludo");
    if (game_type == u"SnakesAndLadders")
        return QStringLiteral("snakeLadder");
    return QStringLiteral("backgammon");
}

// Tells a bot by the id prefix that bot_seat gives, because the sink methods receive a player id
// and not a seat. The two prefixes must change together.
bool is_bot(const QString &player_id)
{
    return player_id.startsWith(u"AI_");
}

} // namespace

const QStringList GameServer::GAME_TYPES = {QStringLiteral("Backgammon"), QStringLiteral("Ludo"),
                                            QStringLiteral("SnakesAndLadders")};

// An empty factory is accepted: start_room then makes no room and returns an empty id.
GameServer::GameServer(Store &store, RoomFactory rooms, QObject *parent)
    : QObject(parent), _store(store), _make_room(std::move(rooms))
{
}

GameServer::~GameServer()
{
    // Closing comes first so that no socket can still lead into a room. The rooms then go while
    // the server, which is their sink, is still whole.
    close();
    _rooms.clear();
}

bool GameServer::listen(const QHostAddress &address, quint16 port)
{
    _server = std::make_unique<QWebSocketServer>(QStringLiteral("torva_local_service"), QWebSocketServer::NonSecureMode);
    // A client that opens a connection and never finishes the handshake is dropped.
    _server->setHandshakeTimeout(10000);
    if (!_server->listen(address, port)) {
        // The text is copied before the reset destroys the object it comes from.
        _listen_error = _server->errorString();
        _server.reset();
        return false;
    }
    // Read back from the server because a requested port of 0 lets the system choose one; _port
    // then holds the real number.
    _port = _server->serverPort();
    connect(_server.get(), &QWebSocketServer::newConnection, this, &GameServer::on_new_connection);
    return true;
}

void GameServer::close()
{
    if (_server)
        _server->close();
    // The tables are emptied before any abort, because an abort can emit disconnected and so call
    // on_closed. That finds no entry and returns, so shutting down takes nobody out of a lobby and
    // marks no seat offline. The loop walks its own copy.
    const auto open = std::move(_connections);
    _connections.clear();
    _current.clear();
    for (const auto &[id, c] : open)
        if (c.socket)
            c.socket->abort();
}

Room *GameServer::room_of(const QString &account_id) const
{
    // An account that plays nowhere yields an empty id. No room is stored under one, since
    // start_room replaces an empty id with a new one.
    const auto it = _rooms.find(_playing.value(account_id));
    return it == _rooms.end() ? nullptr : it->second.get();
}

// --- Connections ----------------------------------------------------------------------

void GameServer::on_new_connection()
{
    while (QWebSocket *socket = _server->nextPendingConnection()) {
        socket->setParent(this);
        // The path is checked before the socket gets an id and handlers, so a refused one never
        // enters _connections.
        if (socket->requestUrl().path() != u"/ws") {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown path"));
            socket->deleteLater();
            continue;
        }
        // A frame far larger than any real one closes the connection with 1009.
        socket->setMaxAllowedIncomingFrameSize(quint64(max_frame_bytes));
        socket->setMaxAllowedIncomingMessageSize(quint64(max_frame_bytes));
        // The handlers capture this id and not the socket or the Connection. Ids are not reused,
        // so a late signal looks up an entry that is gone and does nothing.
        const int id = ++_next_connection;
        _connections[id] = Connection{id, socket, {}};
        connect(socket, &QWebSocket::textMessageReceived, this, [this, id](const QString &text) { on_text(id, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, id](const QByteArray &) {
            error_to(id, QStringLiteral("MALFORMED_FRAME"), QStringLiteral("frames are JSON text"));
        });
        connect(socket, &QWebSocket::disconnected, this, [this, id] { on_closed(id); });
    }
}

void GameServer::on_closed(int connection)
{
    const auto it = _connections.find(connection);
    if (it == _connections.end())
        return;
    // Copied out because the erase below destroys the entry.
    const QString account = it->second.account_id;
    if (it->second.socket)
        it->second.socket->deleteLater();
    _connections.erase(it);
    // Only the account's current connection may take the player out of the queue, the lobby and
    // the match. Say a player on connection 4 authenticates again on 7: when 4 closes, _current
    // holds 7 and the work ends here. A connection that never authenticated ends here too.
    if (account.isEmpty() || _current.value(account) != connection)
        return;
    // Removed first, so anything the steps below send to this account is dropped.
    _current.remove(account);
    leave_queue(account);
    if (_lobby_of.contains(account))
        leave_lobby(account, QStringLiteral("insufficient_players"));
    // The match is not given up here: _playing keeps the game, which lets authenticate offer it
    // when the player returns.
    if (Room *room = room_of(account))
        room->seat_offline(account);
}

void GameServer::send_frame(QWebSocket *socket, int type, const QJsonObject &data)
{
    if (socket && socket->state() == QAbstractSocket::ConnectedState)
        socket->sendTextMessage(Wire::encode(type, SERVER, data));
}

void GameServer::send_to(const QString &account_id, int type, const QJsonObject &data)
{
    // The default of -1 stands for an offline account and matches no entry, so the frame is
    // dropped without an error.
    const auto it = _connections.find(_current.value(account_id, -1));
    if (it != _connections.end())
        send_frame(it->second.socket, type, data);
}

// Answers the connection itself, so it also reaches a client that has not authenticated or whose
// account has moved to a newer connection. error_to_player goes to the account's newest connection
// instead.
void GameServer::error_to(int connection, const QString &code, const QString &description)
{
    const auto it = _connections.find(connection);
    if (it != _connections.end())
        send_frame(it->second.socket, MessageType::ERROR, QJsonObject{{"ErrorCode", code}, {"Description", description}});
}

void GameServer::error_to_player(const QString &account_id, const QString &code, const QString &description)
{
    send_to(account_id, MessageType::ERROR, QJsonObject{{"ErrorCode", code}, {"Description", description}});
}

void GameServer::on_text(int connection, const QString &text)
{
    const auto it = _connections.find(connection);
    if (it == _connections.end())
        return;
    const Wire::Envelope env = Wire::decode(text);
    if (!env.ok) {
        error_to(connection, QStringLiteral("MALFORMED_FRAME"), QStringLiteral("a frame is one JSON object"));
        return;
    }
    // Authentication is the one message accepted before an account is known, so it must be handled
    // ahead of the account check. Even a heartbeat sent earlier is answered with
    // NOT_AUTHENTICATED.
    if (env.type == MessageType::PLAYER_AUTHENTICATE) {
        authenticate(connection, env.player_id, env.data);
        return;
    }
    const QString account = it->second.account_id;
    if (account.isEmpty()) {
        error_to(connection, QStringLiteral("NOT_AUTHENTICATED"), QStringLiteral("authenticate first"));
        return;
    }
    // A connection speaks for its own account only.
    if (env.player_id != account) {
        error_to(connection, QStringLiteral("INVALID_MOVE"), QStringLiteral("PlayerId is not this connection's player"));
        return;
    }
    // Held only after the identity checks, so release_held can dispatch the frame with the stored
    // account and need not repeat them.
    if (held_types.contains(env.type)) {
        _held.append({connection, account, env.type, env.data});
        return;
    }
    dispatch(connection, account, env.type, env.data);
}

int GameServer::release_held()
{
    // The list is swapped for an empty one first, so frames held from now on wait for the next
    // release. A frame whose connection has closed is skipped but still counted: three held
    // frames, one of them from a closed connection, give two dispatches and a result of 3.
    const QList<HeldFrame> held = std::exchange(_held, {});
    for (const HeldFrame &f : held)
        if (_connections.count(f.connection))
            dispatch(f.connection, f.account_id, f.type, f.data);
    return int(held.size());
}

void GameServer::authenticate(int connection, const QString &envelope_player, const QJsonObject &data)
{
    // at() throws for an unknown id. on_text, which calls this, has just found the connection.
    Connection &c = _connections.at(connection);
    const QString player = Wire::as_str(data, QStringLiteral("TitlePlayerId"));
    const QString token = Wire::as_str(data, QStringLiteral("SessionToken"));
    const bool refresh = Wire::as_bool(data, QStringLiteral("IsRefresh"));
    const auto refuse = [&](const QString &code, const QString &message) {
        send_frame(c.socket, MessageType::AUTHENTICATION_RESPONSE,
                   QJsonObject{{"Success", false}, {"ErrorCode", code}, {"Message", message}, {"ServerVersion", server_version}});
    };
    // Refuses a missing id, an envelope that names another player than the data does, and a
    // connection already bound to a different account. A connection therefore keeps its first
    // account until it closes, but may authenticate as that one again.
    if (player.isEmpty() || envelope_player != player || (!c.account_id.isEmpty() && c.account_id != player)) {
        refuse(QStringLiteral("INVALID_PLAYER"), QStringLiteral("the player is not the one this connection speaks for"));
        return;
    }
    // The token must belong to the player named in the frame; another account's token is refused
    // just like an unknown one.
    if (_store.token_account(token, QStringLiteral("bearer")) != player) {
        refuse(QStringLiteral("INVALID_TOKEN"), QStringLiteral("session token rejected"));
        return;
    }
    const bool renewal = refresh && c.account_id == player;
    send_frame(c.socket, MessageType::AUTHENTICATION_RESPONSE,
               QJsonObject{{"Success", true}, {"ErrorCode", ""}, {"Message", ""}, {"ServerVersion", server_version}});
    // A repeat on a connection already bound to the player gets the success answer alone, whether
    // or not it is marked as a refresh. Going on would find this same connection in _current and
    // mark the player's own seat offline.
    if (renewal || c.account_id == player)
        return;
    c.account_id = player;
    // The newest connection of an account is the one that hears from the server.
    const int before = _current.value(player, -1);
    // The insert overwrites the old entry, so before has to be read ahead of it.
    _current.insert(player, connection);
    Room *room = room_of(player);
    // The replaced connection gets no more frames through send_to, and on_closed will ignore its
    // end, so the room must hear of the change here. When before is -1 there is no older
    // connection to replace.
    if (room && before >= 0)
        room->seat_offline(player);
    send_snapshot(player);
    // The room still counts the seat as away after this prompt. Only a JOIN_EXISTING_GAME with
    // JoinGame set leads restore to seat_back.
    if (room && !room->finished())
        send_to(player, MessageType::GAME_RESTORE_PROMPT, room->restore_prompt_for(player));
}

void GameServer::dispatch(int connection, const QString &account, int type, const QJsonObject &data)
{
    // Counts each type that gets this far, unknown ones included. Frames refused in on_text or
    // still held are not in it.
    ++_received[type];
    if (IN_GAME.contains(type)) {
        if (Room *room = room_for(account, data))
            room->handle(account, type, data);
        else
            error_to(connection, QStringLiteral("GAME_NOT_FOUND"), QStringLiteral("not in this game"));
        return;
    }
    switch (type) {
    // Takes no action, but needs its case: the default would answer each heartbeat with
    // UNKNOWN_MESSAGE.
    case MessageType::HEARTBEAT:
        return;
    case MessageType::START_MATCHMAKING:
        start_matchmaking(account, data);
        return;
    case MessageType::CANCEL_MATCHMAKING:
        cancel_matchmaking(account);
        return;
    case MessageType::DEV_QUICK_START:
        quick_start(account, data);
        return;
    case MessageType::CREATE_LOBBY:
        create_lobby(account, data);
        return;
    case MessageType::JOIN_LOBBY:
        join_lobby(account, data);
        return;
    case MessageType::LEAVE_LOBBY:
        if (_lobby_of.value(account) == Wire::as_str(data, QStringLiteral("LobbyId")))
            leave_lobby(account, QStringLiteral("insufficient_players"));
        return;
    case MessageType::SET_PLAYER_READY:
        set_ready(account, data);
        return;
    case MessageType::START_GAME_REQUEST:
        start_lobby_game(account, data);
        return;
    case MessageType::FRIEND_INVITE:
        invite(account, data);
        return;
    case MessageType::FRIEND_INVITE_RESPONSE:
        answer_invite(account, data);
        return;
    case MessageType::JOIN_EXISTING_GAME:
        restore(account, data);
        return;
    case MessageType::FRIENDS_PRESENCE_REQUEST: {
        QJsonObject friends;
        // Presence is shared between mutual friends only; a one-way friend is not listed.
        for (const FriendLink &l : _store.friends(account))
            if (_store.friend_link(l.friend_id, account))
                friends.insert(l.friend_id, online(l.friend_id));
        send_to(account, MessageType::FRIENDS_PRESENCE_SNAPSHOT,
                QJsonObject{{"RequestId", Wire::as_int(data, QStringLiteral("RequestId"))}, {"Success", true}, {"Friends", friends}});
        return;
    }
    case MessageType::UPDATE_COSMETICS: {
        const QJsonValue skin = data.value("BeadSkin");
        const QJsonValue arenas = data.value("ArenaByGame");
        bool ok = skin.isString() && skin.toString().size() <= 64 && arenas.isObject();
        // toObject gives an empty object for a value of another type, so the loop does nothing
        // then and ok is already false. One bad entry refuses the whole update.
        for (const QJsonValue &v : arenas.toObject())
            ok = ok && v.isString() && v.toString().size() <= 64;
        if (!ok) {
            error_to(connection, QStringLiteral("INVALID_REQUEST"), QStringLiteral("BeadSkin is a text, ArenaByGame an object of texts"));
            return;
        }
        // Only the two checked keys are stored, so other fields of the frame are dropped. seat_of
        // copies the cosmetics into the seat, so a change shows from the next room on.
        _store.set_cosmetics(account, QJsonObject{{"BeadSkin", skin}, {"ArenaByGame", arenas}});
        return;
    }
    case MessageType::UPDATE_AVATAR_URL: {
        const QJsonValue url = data.value("AvatarUrl");
        if (!url.isString() || url.toString().size() > 256) {
            error_to(connection, QStringLiteral("INVALID_REQUEST"), QStringLiteral("AvatarUrl is a text"));
            return;
        }
        _store.set_avatar_url(account, url.toString());
        return;
    }
    case MessageType::LIST_PENDING_CLAIMS_REQUEST:
        list_claims(account);
        return;
    case MessageType::CLAIM_ACHIEVEMENT_REWARD:
        claim_achievement(account, data);
        return;
    case MessageType::CLAIM_REWARD:
        claim_reward(account, data);
        return;
    default:
        error_to(connection, QStringLiteral("UNKNOWN_MESSAGE"), QStringLiteral("message type %1 is not served").arg(type));
        return;
    }
}

// --- Snapshots and claims -------------------------------------------------------------

QJsonObject GameServer::snapshot_of(const QString &account_id)
{
    const Wallet w = _store.wallet(account_id);
    const Progression p = _store.progression(account_id);
    QJsonObject by_game;
    for (const QString &game : {QStringLiteral("backgammon"), QStringLiteral("ludo"), QStringLiteral("snakeLadder")}) {
        // A game with neither stat is left out of the record, not listed with zeros.
        if (!_store.has_stat(account_id, game + QStringLiteral("_cups"))
            && !_store.has_stat(account_id, game + QStringLiteral("_games_played")))
            continue;
        by_game.insert(game, QJsonObject{{"Cups", _store.stat(account_id, game + QStringLiteral("_cups"))},
                                         {"Wins", _store.stat(account_id, game + QStringLiteral("_games_won"))},
                                         {"Losses", _store.stat(account_id, game + QStringLiteral("_games_lost"))}});
    }
    QJsonArray owned;
    // Only items with the "avatar_" prefix are listed, and its seven characters are cut off:
    // "avatar_12" becomes "12".
    for (const InventoryRow &row : _store.inventory(account_id))
        if (row.item_id.startsWith(u"avatar_"))
            owned.append(row.item_id.mid(7));
    const std::optional<AccountRecord> a = _store.account(account_id);
    return {{"Coins", w.coin},        {"Gems", w.gem},
            {"Level", p.level},       {"CurrentXP", p.current_xp},
            {"RequiredXP", Store::XP_PER_LEVEL},
            {"StatsByGame", by_game}, {"AvatarUrl", a ? a->avatar_url : QString()},
            {"VipActive", false},     {"OwnedAvatars", owned}};
}

void GameServer::send_snapshot(const QString &account_id)
{
    send_to(account_id, MessageType::PLAYER_SNAPSHOT, snapshot_of(account_id));
}

void GameServer::list_claims(const QString &account_id)
{
    QJsonArray pending;
    for (const AchievementClaim &c : _store.pending_claims(account_id))
        pending.append(Achievements::claim_record(Achievements::definition(achievements, c.achievement_id), c.achievement_id,
                                                  c.level, c.earned_at));
    send_to(account_id, MessageType::LIST_PENDING_CLAIMS_RESPONSE, QJsonObject{{"PendingClaims", pending}});
}

void GameServer::claim_achievement(const QString &account_id, const QJsonObject &data)
{
    const QString id = Wire::as_str(data, QStringLiteral("AchievementId"));
    const int level = int(Wire::as_int(data, QStringLiteral("Level")));
    const QJsonObject def = Achievements::definition(achievements, id);
    const Achievements::Rewards r = Achievements::rewards_of(def, level);
    // An unknown achievement has an empty definition and never reaches the store. Otherwise the
    // claim is taken first, then the balance and the XP are raised; the first step that fails ends
    // the chain, and the answer reports zero awards. The lower bound of 0 keeps a definition from
    // taking coins or gems away.
    const bool ok = !def.isEmpty() && _store.transaction([&] {
        return _store.take_claim(account_id, id, level) && _store.change_balance(account_id, qMax<qint64>(0, r.coins), qMax<qint64>(0, r.gems))
               && (r.xp <= 0 || Rewards::add_xp(_store, account_id, r.xp).has_value());
    });
    send_to(account_id, MessageType::CLAIM_ACHIEVEMENT_REWARD_RESPONSE,
            QJsonObject{{"Success", ok},
                        {"AchievementId", id},
                        {"Level", level},
                        {"FarsiTitle", def.value("farsiTitle").toString()},
                        {"CoinsAwarded", ok ? r.coins : 0},
                        {"GemsAwarded", ok ? r.gems : 0},
                        {"XpAwarded", ok ? r.xp : 0}});
    if (ok)
        send_snapshot(account_id);
}

void GameServer::claim_reward(const QString &account_id, const QJsonObject &data)
{
    const QString key = Wire::as_str(data, QStringLiteral("RewardKey"));
    // An empty key is refused without asking the store. It gets the same answer as a reward that
    // cannot be claimed, with the key repeated in it.
    const std::optional<QJsonObject> reward = key.isEmpty() ? std::nullopt : Rewards::claim(_store, account_id, key, daily_reward);
    if (!reward) {
        send_to(account_id, MessageType::CLAIM_REWARD_RESPONSE,
                QJsonObject{{"Success", false}, {"Message", QStringLiteral("این جایزه در انتظار شما نیست")},
                            {"ClaimedReward", QJsonObject{{"Key", key}}}});
        return;
    }
    send_to(account_id, MessageType::CLAIM_REWARD_RESPONSE, QJsonObject{{"Success", true}, {"Message", ""}, {"ClaimedReward", *reward}});
    send_snapshot(account_id);
}

// --- Rooms ----------------------------------------------------------------------------

RoomSeat GameServer::seat_of(const QString &account_id, const QString &game_type, qint64 stake)
{
    // The seat is a copy made once: a room plays on with these values even if the name, look or
    // cups change during the match. An unknown account gives empty texts, not a failure.
    RoomSeat s;
    const std::optional<AccountRecord> a = _store.account(account_id);
    s.player_id = account_id;
    s.display_name = a ? a->display_name : QString();
    s.avatar_url = a ? a->avatar_url : QString();
    s.cosmetics = a ? a->cosmetics : QJsonObject();
    s.stake = int(stake);
    s.league_cups = int(_store.stat(account_id, league_game(game_type) + QStringLiteral("_cups")));
    s.level = _store.progression(account_id).level;
    return s;
}

RoomSeat GameServer::bot_seat(int difficulty)
{
    RoomSeat s;
    // Each bot takes a new number because Room::create refuses two seats with the same id. Stake,
    // cups and level keep the RoomSeat defaults of 0, 0 and 1.
    s.player_id = QStringLiteral("AI_%1").arg(++_next_bot);
    s.display_name = QStringLiteral("ربات");
    s.bot = true;
    s.bot_difficulty = difficulty;
    return s;
}

QString GameServer::new_game_id()
{
    // The mask keeps 48 bits, which fit in 12 hex digits, and shorter values are padded with
    // zeros: 255 becomes "game-0000000000ff".
    return QStringLiteral("game-%1").arg(QRandomGenerator::system()->generate64() & 0xffffffffffffULL, 12, 16, QLatin1Char('0'));
}

QString GameServer::start_room(const QString &game_type, const QVector<RoomSeat> &seats,
                               const std::function<void(const QString &)> &before_start, QString game_id)
{
    if (game_id.isEmpty())
        game_id = new_game_id();
    std::unique_ptr<Room> room = _make_room ? _make_room(game_type, game_id, seats, this, QRandomGenerator::system()->generate64())
                                            : nullptr;
    // With no factory, or one that refuses the seats, the caller gets an empty id. Nothing has
    // been recorded by then, so nothing needs undoing.
    if (!room)
        return {};
    Room *raw = room.get();
    // The room and its players are entered before start() runs, because a room may call the sink
    // from there and concluded looks it up in _rooms. The raw pointer is needed since the move
    // leaves room empty.
    _rooms[game_id] = std::move(room);
    for (const RoomSeat &s : seats)
        if (!s.bot)
            _playing.insert(s.player_id, game_id);
    emit room_created(game_id);
    // Runs while the room exists but has not started, so the caller can tie its own data to the
    // game id before play begins.
    if (before_start)
        before_start(game_id);
    raw->start();
    return game_id;
}

Room *GameServer::room_for(const QString &account_id, const QJsonObject &data)
{
    // A frame that names a game goes to that game when the player sits in it (a finished
    // match still answers its state requests for a while); otherwise to the running one.
    const QString named = Wire::as_str(data, QStringLiteral("GameId"));
    if (!named.isEmpty()) {
        // A name that matches no room, or a room without this player, does not fall back to the
        // running game: the null makes dispatch answer GAME_NOT_FOUND.
        const auto it = _rooms.find(named);
        if (it == _rooms.end())
            return nullptr;
        for (const RoomSeat &s : it->second->seats())
            if (s.player_id == account_id)
                return it->second.get();
        return nullptr;
    }
    return room_of(account_id);
}

void GameServer::restore(const QString &account_id, const QJsonObject &data)
{
    const QString game_id = Wire::as_str(data, QStringLiteral("GameId"));
    Room *room = room_of(account_id);
    // Only the running game can be restored. finished() is asked as well as the id, so that a
    // match already over is never rejoined.
    if (!room || room->game_id() != game_id || room->finished()) {
        send_to(account_id, MessageType::GAME_RESTORE_RESPONSE,
                QJsonObject{{"Success", false}, {"Action", ""}, {"GameId", game_id},
                            {"Message", QStringLiteral("این بازی دیگر در جریان نیست")}});
        return;
    }
    if (Wire::as_bool(data, QStringLiteral("JoinGame"))) {
        room->seat_back(account_id);
        return;
    }
    // The answer goes out before the resignation is handled, so the client has it ahead of any
    // frames the end of the match brings.
    send_to(account_id, MessageType::GAME_RESTORE_RESPONSE,
            QJsonObject{{"Success", true}, {"Action", "resigned"}, {"GameId", game_id}, {"Message", ""}});
    room->handle(account_id, MessageType::RESIGN_FROM_GAME, QJsonObject{{"GameId", game_id}});
}

void GameServer::drop_room(const QString &game_id)
{
    // Destroys the Room, so it must not be called from inside one of that room's own methods.
    _rooms.erase(game_id);
    _concluded.remove(game_id); // no room, no second conclusion to guard against
}

void GameServer::send(const QString &player_id, int type, const QJsonObject &data)
{
    if (!is_bot(player_id))
        send_to(player_id, type, data);
}

bool GameServer::spend_gems(const QString &player_id, int amount)
{
    // The tests run from left to right, so the wallet is touched only for a person and a positive
    // amount. Without the first test, an amount of -5 would become a change of +5 gems.
    if (amount <= 0 || is_bot(player_id) || !_store.change_balance(player_id, 0, -qint64(amount)))
        return false;
    send_snapshot(player_id);
    return true;
}

RoomSink::EmoteCharge GameServer::charge_emote(const QString &player_id, const QString &emote_id)
{
    const std::optional<Economy::EmotePrice> price = Economy::emote_price(emote_id);
    // Comes before the bot test, so an unknown emote is refused for bots too.
    if (!price)
        return {false, -1, -1, QStringLiteral("INVALID_EMOTE")};
    // The default charge is ok with both balances at -1, so a bot's emote goes out unpaid and
    // without an acknowledgement.
    if (is_bot(player_id))
        return {};
    if (!_store.change_balance(player_id, -qint64(price->coins), -qint64(price->gems)))
        return {false, -1, -1, QStringLiteral("INSUFFICIENT_FUNDS")};
    const Wallet w = _store.wallet(player_id);
    return {true, w.coin, w.gem};
}

void GameServer::concluded(const QString &game_id, const QVector<SeatResult> &results)
{
    const auto it = _rooms.find(game_id);
    // A result counts once for each game. A second call would pay the coins and count the match
    // again, so it stops here.
    if (it == _rooms.end() || _concluded.contains(game_id))
        return;
    _concluded.insert(game_id);
    const QString game = league_game(it->second->game_type());
    QHash<QString, QList<Achievements::Reached>> reached;
    QStringList humans;
    const bool ok = _store.transaction([&] {
        for (const SeatResult &r : results) {
            // Bots and accounts the store does not have are passed over without failing the result
            // for the other seats.
            if (is_bot(r.player_id) || !_store.account(r.player_id))
                continue;
            humans.append(r.player_id);
            const QString &id = r.player_id;
            // The held stake comes back with the match's coins; a loss takes no more than
            // the wallet holds.
            const qint64 coins = r.coins + _store.held_stake(game_id, id);
            const Wallet w = _store.wallet(id);
            // The change is never below what empties the wallet: -50 coins against a wallet of 30
            // becomes -30. Gems are bounded the same way.
            if (!_store.change_balance(id, qMax<qint64>(coins, -w.coin), qMax<qint64>(r.gems, -w.gem)))
                return false;
            if (r.xp > 0 && !Rewards::add_xp(_store, id, r.xp))
                return false;
            const auto bump = [&](const QString &name, qint64 by) { return _store.set_stat(id, name, _store.stat(id, name) + by); };
            // Cups stop at zero: 5 stored cups and a result of -8 give 0, not -3.
            const qint64 cups = qMax<qint64>(0, _store.stat(id, game + QStringLiteral("_cups")) + r.cups);
            // A win after a streak of 3 makes it 4 and any loss sets it to 0. The best streak
            // below keeps the larger value.
            const qint64 streak = r.winner ? _store.stat(id, game + QStringLiteral("_current_streak")) + 1 : 0;
            // The first write that fails ends the chain and fails the whole result. The XP stat is
            // copied from the progression, so add_xp has to run before it.
            if (!bump(game + QStringLiteral("_games_played"), 1) || !bump(QStringLiteral("games_played"), 1)
                || !bump(game + (r.winner ? QStringLiteral("_games_won") : QStringLiteral("_games_lost")), 1)
                || (r.winner && !bump(QStringLiteral("games_won"), 1))
                || !_store.set_stat(id, game + QStringLiteral("_cups"), cups)
                || !_store.set_stat(id, game + QStringLiteral("_highest_cups"), qMax(cups, _store.stat(id, game + QStringLiteral("_highest_cups"))))
                || !_store.set_stat(id, game + QStringLiteral("_current_streak"), streak)
                || !_store.set_stat(id, game + QStringLiteral("_best_streak"), qMax(streak, _store.stat(id, game + QStringLiteral("_best_streak"))))
                || !_store.set_stat(id, QStringLiteral("XP"), _store.progression(id).total_xp))
                return false;
            // Must follow the stat writes, so that achievements are measured with this match
            // included.
            reached.insert(id, Achievements::record_reached(_store, achievements, id, qint64(Clock::now_sec())));
        }
        // Released last, because the loop reads held_stake for each person; an earlier release
        // would lose the stakes still to be returned.
        return _store.release_stakes(game_id);
    });
    if (!ok)
        qWarning().noquote() << "GameServer: the result of" << game_id << "could not be stored";
    // Cleared only where it still names this game, so a player already in another one keeps it.
    // From here on a frame must name the GameId to reach the finished room.
    for (const RoomSeat &s : it->second->seats())
        if (_playing.value(s.player_id) == game_id)
            _playing.remove(s.player_id);
    for (const QString &id : humans) {
        for (const Achievements::Reached &a : reached.value(id)) {
            const Achievements::Rewards r = Achievements::rewards_of(a.definition, a.level);
            // Completed compares the level with the definition's maxLevel: with a maximum of 3,
            // level 3 is complete and level 2 is not.
            send_to(id, MessageType::ACHIEVEMENT_UNLOCKED,
                    QJsonObject{{"AchievementId", a.achievement_id}, {"NewLevel", a.level}, {"LeveledUp", true},
                                {"Completed", a.level >= a.definition.value("maxLevel").toInt()},
                                {"CoinReward", r.coins}, {"GemReward", r.gems}, {"XpReward", r.xp}});
            send_to(id, MessageType::ACHIEVEMENT_EARNED,
                    Achievements::claim_record(a.definition, a.achievement_id, a.level, qint64(Clock::now_sec())));
        }
        // Sent after the achievement frames, once for each person in the result, with the balances
        // and stats then in the store.
        send_snapshot(id);
    }
    // The room is still on the call stack: it goes later.
    Clock::call_later(finished_room_keep_sec, this, [this, game_id] { drop_room(game_id); });
}

} // namespace local_service
