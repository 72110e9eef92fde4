/*
 * Plays the server side of a match for tests by answering each client frame with scripted bodies.
 * The peer's signal leads to on_frame(), which reads the newest recorded frame and picks an answer
 * by its type. Matchmaking, lobbies and the quick start all end in start_game(), which stores the
 * game in _games, and later moves, resignations, state requests and restores look it up there.
 * Answers leave either through push(), which can double them, or straight through the peer with a
 * connection index. The public fields are read when a frame is answered, so a test sets them
 * before the client sends.
 */
#include "support/match_server.h"

#include "core/clock.h"
#include "core/network/message_type.h"

// The peer is kept by reference, not owned, so it must outlive this server.
MatchServer::MatchServer(GameServerPeer &peer, QObject *parent) : QObject(parent), _peer(peer)
{
    connect(&peer, &GameServerPeer::frame_received, this, &MatchServer::on_frame);
    connect(&peer, &GameServerPeer::authenticated_connection, this, &MatchServer::on_authenticated);
}

// Finds finished games too, and gives nullptr for an unknown id. The pointer leads into _games, so
// don't keep it across start_game(), whose insert may move the entries.
const MatchServer::Game *MatchServer::game(const QString &id) const
{
    auto it = _games.constFind(id);
    return it == _games.constEnd() ? nullptr : &it.value();
}

// send_twice is not cleared here: while it is set, each frame sent through this method goes out
// twice. Answers that call _peer.push() themselves, such as claims, presence and emotes, are not
// doubled by it.
void MatchServer::push(int type, const QJsonObject &data)
{
    _peer.push(type, data);
    if (send_twice)
        _peer.push(type, data);
}

// Matches either seat and skips games that are over, so a player who resigned can be given a new
// game and be found in that one. The hash has no fixed order: keep a player to one open game at a
// time, or which one comes back is not defined.
MatchServer::Game *MatchServer::game_of_player(const QString &player_id)
{
    for (auto it = _games.begin(); it != _games.end(); ++it)
        if (!it->over && (it->seats.p1 == player_id || it->seats.p2 == player_id))
            return &it.value();
    return nullptr;
}

// Ids count up from "game-1". The player takes the first seat and the first turn, and opponent_id
// and opponent_name are read now, so changing them later leaves this game as it is.
QString MatchServer::start_game(const QString &game_type, const QString &player_id, int connection)
{
    Game g;
    g.id = QStringLiteral("game-%1").arg(++_serial);
    g.type = game_type;
    g.seats.p1 = player_id;
    g.seats.p1_name = QStringLiteral("سارا");
    g.seats.p2 = opponent_id;
    g.seats.p2_name = opponent_name;
    g.turn = player_id;
    // A negative argument means the newest connection: with two connections the game is tied to
    // index 1. With none it stays -1, which on_authenticated() takes as no known origin and sends
    // no prompt for.
    g.connection = connection >= 0 ? connection : _peer.connection_count() - 1;
    // Stored before the session start is pushed, so a request that comes back for this id already
    // finds the game.
    _games.insert(g.id, g);
    _last_game = g.id;
    push(MatchRecords::start_type(game_type), MatchRecords::start_for(game_type, g.id, g.seats));
    return g.id;
}

// Neither seat belongs to the player under test, and the game in _games is not marked over, so
// play can go on after the client has seen this body.
void MatchServer::push_foreign_conclusion(const QString &game_id)
{
    MatchRecords::Seats other;
    other.p1 = QStringLiteral("someone");
    other.p2 = QStringLiteral("else");
    push(MessageType::GAME_CONCLUSION, MatchRecords::conclusion(game_id, other.p1, other));
}

// Needs an earlier LEAVE_LOBBY, which sets _left_lobby. Leaving doesn't empty _lobby_players, so
// the late update still carries the rows of the lobby that was left.
void MatchServer::push_left_lobby_update()
{
    push(MessageType::LOBBY_STATE_UPDATE, MatchRecords::lobby_state(_left_lobby, _lobby_players));
}

void MatchServer::on_frame(int type)
{
    // The signal hands over just the type, so the body, player and connection come from the last
    // recorded frame. It is copied, so the answer methods keep their own data whatever happens to
    // the peer's list.
    if (_peer.frames().empty())
        return;
    const GameServerPeer::Frame f = _peer.frames().back();
    // The table gets the first say on these three types. Returning true means it has answered and
    // the script stays silent; false falls through to the switch. BUY_POWER is not offered to it.
    if ((type == MessageType::BACKGAMMON_GAME_MOVE || type == MessageType::GET_GAME_STATE
         || type == MessageType::RETHROW_DICE) && backgammon_table && backgammon_table(f))
        return;
    switch (type) {
    case MessageType::START_MATCHMAKING:
    case MessageType::CANCEL_MATCHMAKING:
        answer_matchmaking(f);
        break;
    case MessageType::CREATE_LOBBY:
    case MessageType::JOIN_LOBBY:
    case MessageType::LEAVE_LOBBY:
    case MessageType::SET_PLAYER_READY:
    case MessageType::START_GAME_REQUEST:
        answer_lobby(f);
        break;
    case MessageType::BACKGAMMON_GAME_MOVE:
        answer_move(f);
        break;
    case MessageType::RESIGN_FROM_GAME:
        answer_resign(f);
        break;
    case MessageType::GET_GAME_STATE:
        answer_state_request(f);
        break;
    case MessageType::RETHROW_DICE:
    case MessageType::BUY_POWER:
        answer_gem(f);
        break;
    case MessageType::JOIN_EXISTING_GAME:
        answer_restore(f);
        break;
    case MessageType::DEV_QUICK_START:
        answer_quick_start(f);
        break;
    case MessageType::LIST_PENDING_CLAIMS_REQUEST:
        // Just one connection is remembered, so a second request while holding replaces the first,
        // and answer_held_list() then answers the later one.
        if (hold_pending_list)
            _held_list_connection = f.connection;
        else
            answer_pending_list(f.connection);
        break;
    case MessageType::CLAIM_ACHIEVEMENT_REWARD:
        answer_achievement_claim(f);
        break;
    case MessageType::CLAIM_REWARD:
        answer_reward(f);
        break;
    case MessageType::FRIENDS_PRESENCE_REQUEST:
        answer_presence(f);
        break;
    case MessageType::CHAT_MESSAGE:
        relay_chat(f);
        break;
    case MessageType::SEND_EMOTE:
        answer_emote(f);
        break;
    case MessageType::BUY_AVATAR:
        _peer.push(MessageType::BUY_AVATAR_ACK,
                   QJsonObject{{"Success", true}, {"Character", f.env.data.value("Character")}}, f.connection);
        break;
    default:
        break;
    }
}

void MatchServer::answer_matchmaking(const GameServerPeer::Frame &f)
{
    const QString game_type = f.env.data.value("GameType").toString();
    // Cancelling is handled before the one-shot flags, so it doesn't use up time_out_next or
    // error_next.
    if (f.env.type == MessageType::CANCEL_MATCHMAKING) {
        push(MessageType::MATCHMAKING_STATUS, QJsonObject{{"Status", "Cancelled"}});
        return;
    }
    // Each flag clears itself and so affects one request. With both set, the first request times
    // out and the second gets the error.
    if (time_out_next) {
        time_out_next = false;
        push(MessageType::MATCHMAKING_STATUS, QJsonObject{{"Status", "TimedOut"}, {"GameType", game_type}});
        return;
    }
    if (error_next) {
        error_next = false;
        push(MessageType::ERROR, QJsonObject{{"ErrorCode", "MATCHMAKING_UNAVAILABLE"}, {"Description", "queue closed"}});
        return;
    }
    push(MessageType::MATCHMAKING_STATUS,
         QJsonObject{{"Status", "Queued"}, {"GameType", game_type}, {"WaitingCount", waiting_count}});
    if (!auto_match)
        return;
    const QString player = f.env.data.value("PlayerId").toString();
    // MATCH_FOUND must name the game before start_game() creates it, so the id is worked out
    // ahead: with _serial at 2 this is "game-3", and start_game() then raises _serial to 3 and
    // builds the same id. Nothing may start another game in between.
    const QString id = QStringLiteral("game-%1").arg(_serial + 1);
    push(MessageType::MATCH_FOUND, QJsonObject{{"GameId", id}, {"GameType", game_type}});
    start_game(game_type, player, f.connection);
}

void MatchServer::answer_lobby(const GameServerPeer::Frame &f)
{
    const QJsonObject &d = f.env.data;
    const QString me = f.env.player_id;
    switch (f.env.type) {
    case MessageType::CREATE_LOBBY:
        // A friend's invite names its lobby by the invite id, so the lobby is keyed by it.
        _lobby_id = d.value("LobbyType").toString() == u"friend_invite" && !d.value("SourceId").toString().isEmpty()
                        ? d.value("SourceId").toString()
                        : QStringLiteral("lobby-%1").arg(_serial + 1);
        // Kept for the later start, since the ready and start requests don't supply a type here.
        // JOIN_LOBBY leaves it alone, so a joined lobby uses the type of the last created one, or
        // the default "Backgammon".
        _lobby_game_type = d.value("GameType").toString();
        _lobby_players = QJsonArray{MatchRecords::player_row(me, d.value("CreatorDisplayName").toString(), true, false)};
        // Sent while the creator is alone, so the client sees a waiting lobby with status 1 before
        // the second update shows both players with status 2.
        push(MessageType::LOBBY_STATE_UPDATE,
             MatchRecords::lobby_state(_lobby_id, _lobby_players, 1, d.value("WagerAmount").toInt()));
        // The invited friend arrives.
        _lobby_players.append(MatchRecords::player_row(opponent_id, opponent_name, false, true));
        push(MessageType::LOBBY_STATE_UPDATE, MatchRecords::lobby_state(_lobby_id, _lobby_players, 2));
        break;
    case MessageType::JOIN_LOBBY:
        _lobby_id = d.value("LobbyId").toString();
        // The opponent is already host and ready, so the joining player's own ready request is
        // enough to start the game.
        _lobby_players = QJsonArray{MatchRecords::player_row(opponent_id, opponent_name, true, true),
                                    MatchRecords::player_row(me, d.value("PlayerDisplayName").toString(), false, false)};
        push(MessageType::LOBBY_STATE_UPDATE, MatchRecords::lobby_state(_lobby_id, _lobby_players, 2));
        break;
    case MessageType::LEAVE_LOBBY:
        // The id is remembered before _lobby_id is cleared, for push_left_lobby_update() to use.
        _left_lobby = d.value("LobbyId").toString();
        push(MessageType::LOBBY_DESTROYED, QJsonObject{{"LobbyId", _left_lobby}, {"Reason", leave_reason}});
        _lobby_id.clear();
        break;
    case MessageType::SET_PLAYER_READY: {
        const bool ready = d.value("IsReady").toBool();
        for (int i = 0; i < _lobby_players.size(); ++i) {
            // toObject() gives a copy, so the changed row has to be written back into the array or
            // the check below would still see the old value.
            QJsonObject row = _lobby_players[i].toObject();
            if (row.value("TitlePlayerId").toString() == me) {
                row.insert("IsReady", ready);
                _lobby_players[i] = row;
            }
        }
        push(MessageType::PLAYER_READY_UPDATE, QJsonObject{{"LobbyId", d.value("LobbyId")}, {"TitlePlayerId", me},
                                                           {"IsReady", ready}, {"DisplayName", "سارا"}});
        // Starting from the request's own value means that "not ready" can't start a game,
        // whatever the rows say. With the opponent's row already true, one ready request from the
        // player makes this true. An empty list with a ready request also passes.
        bool all = ready;
        for (const QJsonValue &v : _lobby_players)
            all = all && v.toObject().value("IsReady").toBool();
        if (all) {
            // The countdown is only announced: the session start follows at once, without waiting
            // for the 3000 to run out.
            push(MessageType::ALL_PLAYERS_READY, QJsonObject{{"LobbyId", d.value("LobbyId")}, {"GameStartCountdown", 3000}});
            start_game(_lobby_game_type, me, f.connection);
        }
        break;
    }
    case MessageType::START_GAME_REQUEST:
        start_game(_lobby_game_type, me, f.connection);
        break;
    default:
        break;
    }
}

// The move itself is not read or checked, nor is whose turn it is; any move from a seated player
// advances the script.
void MatchServer::answer_move(const GameServerPeer::Frame &f)
{
    Game *g = game_of_player(f.env.player_id);
    if (!g)
        return;
    // The state goes out with the mover's turn still in it, and only then does the turn pass.
    // Since each move flips it, a first move by p1 gives the turn to "AI_bot" and a second move by
    // p1 gives it back, without the bot having to play.
    push(MessageType::GAME_STATE_UPDATE, MatchRecords::state_update(MatchRecords::backgammon_state(g->id, g->seats, g->turn)));
    g->turn = g->turn == g->seats.p1 ? g->seats.p2 : g->seats.p1;
    push(MessageType::TURN_CHANGE, MatchRecords::turn_change(g->turn, Clock::now_ms(), unused_dice));
}

void MatchServer::answer_resign(const GameServerPeer::Frame &f)
{
    Game *g = game_of_player(f.env.player_id);
    // The id must be that of the player's open game. With conclude_on_resign off the game also
    // stays open, so game_of_player() still finds it while the test pushes its own conclusion.
    if (!g || g->id != f.env.data.value("GameId").toString() || !conclude_on_resign)
        return;
    g->over = true;
    const QString winner = f.env.player_id == g->seats.p1 ? g->seats.p2 : g->seats.p1;
    push(MessageType::GAME_CONCLUSION, MatchRecords::conclusion(g->id, winner, g->seats));
    // The snapshot's figures are fixed, so it shows the same balance and backgammon record after
    // any resignation, whatever the game type.
    push(MessageType::PLAYER_SNAPSHOT,
         MatchRecords::snapshot(_snapshot_coins, 35, 7, 380, 1000,
                                QJsonObject{{"backgammon", QJsonObject{{"Cups", 115}, {"Wins", 12}, {"Losses", 10}}}}));
}

// Looks the game up by id rather than by player, so a finished game is still answered, with the
// turn it last had. An unknown id gets no answer.
void MatchServer::answer_state_request(const GameServerPeer::Frame &f)
{
    const Game *g = game(f.env.data.value("GameId").toString());
    if (!g)
        return;
    push(MatchRecords::state_response_type(g->type), MatchRecords::state_response(g->type, g->id, g->seats, g->turn));
}

// The game id is echoed without a lookup, so no game needs to exist. gem_refusal stays in force
// until the test empties it. A rethrow reports 5 gems and power type 0; a bought power reports 10
// and the requested type.
void MatchServer::answer_gem(const GameServerPeer::Frame &f)
{
    const QString game_id = f.env.data.value("GameId").toString();
    if (!gem_refusal.isEmpty()) {
        push(MessageType::ERROR, QJsonObject{{"ErrorCode", gem_refusal}, {"Description", "refused"}});
        return;
    }
    const bool rethrow = f.env.type == MessageType::RETHROW_DICE;
    push(MessageType::GEM_ACTION_EVENT, QJsonObject{{"GameId", game_id},
                                                    {"PlayerId", f.env.player_id},
                                                    {"PlayerName", "سارا"},
                                                    {"Action", rethrow ? "rethrow" : "buy_power"},
                                                    {"GemsSpent", rethrow ? 5 : 10},
                                                    {"PowerType", rethrow ? 0 : f.env.data.value("PowerType").toInt()}});
}

void MatchServer::answer_restore(const GameServerPeer::Frame &f)
{
    const QString game_id = f.env.data.value("GameId").toString();
    const bool join = f.env.data.value("JoinGame").toBool();
    // Tests for null, not empty, so a refusal set to a non-null empty string still refuses, just
    // without a message.
    if (!restore_refusal.isNull()) {
        push(MessageType::GAME_RESTORE_RESPONSE,
             QJsonObject{{"Success", false}, {"Action", ""}, {"GameId", game_id}, {"Message", restore_refusal}});
        return;
    }
    const QString action = join ? restore_answer : QStringLiteral("resigned");
    // contains() comes first because operator[] on the hash would insert a blank game for an
    // unknown id. Case is ignored, so a restore_answer of "Resigned" closes the game as well, and
    // a closed game is not offered again at the next authentication.
    if (Game *g = _games.contains(game_id) ? &_games[game_id] : nullptr; g && action.toLower() == u"resigned")
        g->over = true;
    push(MessageType::GAME_RESTORE_RESPONSE, QJsonObject{{"Success", true}, {"Action", action}, {"GameId", game_id}, {"Message", ""}});
}

void MatchServer::answer_quick_start(const GameServerPeer::Frame &f)
{
    const QString game_type = f.env.data.value("GameType").toString();
    // Worked out ahead as in answer_matchmaking(): the response names the game that start_game()
    // creates just below.
    const QString id = QStringLiteral("game-%1").arg(_serial + 1);
    push(MessageType::DEV_QUICK_START_RESPONSE, QJsonObject{{"Status", "Started"},
                                                            {"GameId", id},
                                                            {"OpponentId", opponent_id},
                                                            {"IsHost", true},
                                                            {"ErrorMessage", ""}});
    start_game(game_type, f.env.data.value("PlayerId").toString(), f.connection);
}

void MatchServer::on_authenticated(int connection, const QString &player_id)
{
    if (!prompt_on_reconnect)
        return;
    Game *g = game_of_player(player_id);
    // Authenticating on the connection where the game began is no reconnect. A game started on 0
    // is offered when its player authenticates on 1, and since the stored index doesn't change,
    // again on 2 if the game is still open.
    if (!g || g->connection < 0 || g->connection == connection)
        return;
    const QString opponent = g->seats.p1 == player_id ? g->seats.p2_name : g->seats.p1_name;
    _peer.push(MessageType::GAME_RESTORE_PROMPT, MatchRecords::restore_prompt(g->id, g->type, opponent), connection);
}

void MatchServer::answer_pending_list(int connection)
{
    _peer.push(MessageType::LIST_PENDING_CLAIMS_RESPONSE, QJsonObject{{"PendingClaims", pending_claims}}, connection);
}

// The list is read when it is sent, so claims settled while it was held are already gone from it.
// Resetting the index makes a second call do nothing until another request is held.
void MatchServer::answer_held_list()
{
    if (_held_list_connection < 0)
        return;
    answer_pending_list(_held_list_connection);
    _held_list_connection = -1;
}

void MatchServer::answer_achievement_claim(const GameServerPeer::Frame &f)
{
    const QString id = f.env.data.value("AchievementId").toString();
    const int level = f.env.data.value("Level").toInt();
    const bool ok = !refuse_achievement_claims;
    if (ok) {
        // Runs from the end because removeAt() shifts later entries down: with matches at 1 and 2,
        // removing 2 leaves 1 in place, while a forward loop would step over the second.
        // Duplicates all go, and a claim that matches nothing still succeeds.
        for (int i = int(pending_claims.size()) - 1; i >= 0; --i) {
            const QJsonObject c = pending_claims[i].toObject();
            if (c.value("AchievementId").toString() == id && c.value("Level").toInt() == level)
                pending_claims.removeAt(i);
        }
    }
    _peer.push(MessageType::CLAIM_ACHIEVEMENT_REWARD_RESPONSE, MatchRecords::achievement_claimed(id, level, ok), f.connection);
}

void MatchServer::answer_reward(const GameServerPeer::Frame &f)
{
    const QString key = f.env.data.value("RewardKey").toString();
    // The plain successful answer is built first, and the cases below alter it, replace it or
    // return before it is sent. ByKey and Twice leave it as it is.
    QJsonObject answer{{"Success", true}, {"Message", ""}, {"ClaimedReward", MatchRecords::claimed_reward(key)}};
    switch (reward_answer) {
    case RewardAnswer::Never:
        return;
    case RewardAnswer::EmptyKey:
        answer.insert("ClaimedReward", MatchRecords::claimed_reward(QString()));
        break;
    case RewardAnswer::Refuse:
        answer = QJsonObject{{"Success", false}, {"Message", reward_refusal}, {"ClaimedReward", QJsonObject{{"Key", key}}}};
        break;
    case RewardAnswer::NoReward:
        answer.remove("ClaimedReward");
        break;
    case RewardAnswer::ByKey:
    case RewardAnswer::Twice:
        break;
    }
    _peer.push(MessageType::CLAIM_REWARD_RESPONSE, answer, f.connection);
    if (reward_answer == RewardAnswer::Twice)
        _peer.push(MessageType::CLAIM_REWARD_RESPONSE, answer, f.connection);
}

void MatchServer::answer_presence(const GameServerPeer::Frame &f)
{
    // A held presence request is dropped, not stored for later as the pending list is.
    if (hold_presence)
        return;
    // Zero counts as an override too. With the default -1 a request numbered 7 is answered with 7;
    // with presence_request_id at 3 it is answered with 3, which lets a test send a mismatched
    // reply.
    const qint64 id = presence_request_id >= 0 ? presence_request_id : qint64(f.env.data.value("RequestId").toDouble());
    _peer.push(MessageType::FRIENDS_PRESENCE_SNAPSHOT,
               QJsonObject{{"RequestId", id}, {"Success", presence_success}, {"Friends", presence_friends}}, f.connection);
}

// The body is passed on unchanged to the other connections. The sender gets no echo, so with a
// single connection nothing is sent.
void MatchServer::relay_chat(const GameServerPeer::Frame &f)
{
    for (int i = 0; i < _peer.connection_count(); ++i)
        if (i != f.connection)
            _peer.push(MessageType::CHAT_MESSAGE, f.env.data, i);
}

void MatchServer::answer_emote(const GameServerPeer::Frame &f)
{
    const QJsonObject &d = f.env.data;
    // A refusal reaches the sender alone and no event follows. Only the code "EMOTE_COOLDOWN"
    // carries a wait, of 4 seconds; other codes report 0.
    if (!emote_refusal.isEmpty()) {
        _peer.push(MessageType::EMOTE_ACK, QJsonObject{{"Success", false}, {"ErrorCode", emote_refusal},
                                                       {"CooldownRemainingSeconds", emote_refusal == u"EMOTE_COOLDOWN" ? 4 : 0}},
                   f.connection);
        return;
    }
    // The balance is sent as the test set it, with no price taken off, and goes out before the
    // event.
    _peer.push(MessageType::EMOTE_ACK, QJsonObject{{"Success", true}, {"NewCoins", emote_coins}, {"NewGems", emote_gems},
                                                   {"ErrorCode", ""}, {"CooldownRemainingSeconds", 0}},
               f.connection);
    const QJsonObject event{{"GameId", d.value("GameId")}, {"SenderPlayerId", f.env.player_id},
                            {"TargetPlayerId", d.value("TargetPlayerId")}, {"EmoteId", d.value("EmoteId")}};
    // Unlike chat, the event also goes back to the sender's own connection.
    for (int i = 0; i < _peer.connection_count(); ++i)
        _peer.push(MessageType::EMOTE_EVENT, event, i);
}
