#pragma once

#include "support/game_server_peer.h"
#include "support/match_records.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <functional>

// A scripted match server over a GameServerPeer: matchmaking, lobbies, session starts,
// moves, turns, resignation with its conclusion and snapshot, state requests, gem
// actions, restoration after a dropped socket and the developer quick start. Its
// bodies all come from MatchRecords. The opponent is a bot unless told otherwise.
class MatchServer : public QObject
{
    Q_OBJECT
public:
    struct Game
    {
        QString id;
        QString type;
        MatchRecords::Seats seats;
        QString turn;
        bool over = false;
        int connection = -1; // where it started
    };

    explicit MatchServer(GameServerPeer &peer, QObject *parent = nullptr);

    // Matchmaking: "Queued" with this many waiting, then (when auto_match) the match.
    int waiting_count = 3;
    bool auto_match = true;
    // The next START_MATCHMAKING is answered with "TimedOut", or an ERROR.
    bool time_out_next = false;
    bool error_next = false;
    // The opponent of new games.
    QString opponent_id = QStringLiteral("AI_bot");
    QString opponent_name = QStringLiteral("ربات");
    // The dice the mover could not use, sent with the turn change after a move.
    QJsonArray unused_dice{3, 5};
    // A gem action is refused with this code when set.
    QString gem_refusal;
    // JOIN_EXISTING_GAME is answered "joined", "resigned" or refused with this message.
    QString restore_answer = QStringLiteral("joined");
    QString restore_refusal;
    // A game dropped mid-play is offered again with a restore prompt at re-authentication.
    bool prompt_on_reconnect = true;
    // The next frame of each kind is sent twice.
    bool send_twice = false;
    // The lobby destroyed reason sent on LEAVE_LOBBY.
    QString leave_reason = QStringLiteral("insufficient_players");

    // Achievements: the pending list answered to LIST_PENDING_CLAIMS_REQUEST, held back
    // (answer_held_list() sends it late) when hold_pending_list is set; a claim (95) is
    // answered with success unless refuse_achievement_claims.
    QJsonArray pending_claims;
    bool hold_pending_list = false;
    bool refuse_achievement_claims = false;
    void answer_held_list();
    // CLAIM_REWARD (90) answered by key, with an empty key, twice, refused with a
    // message, with success but no reward, or never.
    enum class RewardAnswer { ByKey, EmptyKey, Twice, Refuse, NoReward, Never };
    RewardAnswer reward_answer = RewardAnswer::ByKey;
    QString reward_refusal = QStringLiteral("already claimed");
    // FRIENDS_PRESENCE_REQUEST (109): answered with this map (unless hold_presence), with
    // the request's own id or presence_request_id when that is not negative.
    QJsonObject presence_friends;
    bool presence_success = true;
    bool hold_presence = false;
    qint64 presence_request_id = -1;
    // SEND_EMOTE (103): the sender's acknowledgement (105) with the balance, then the
    // event (104) to every seat; refused with this code when set.
    QString emote_refusal;
    qint64 emote_coins = 950;
    qint64 emote_gems = 30;
    // RESIGN_FROM_GAME is answered with the game's conclusion and a snapshot; off, the
    // test pushes its own conclusion.
    bool conclude_on_resign = true;

    // A backgammon table that plays the moves, state requests and rethrows of its game
    // itself (BackgammonTable::answer); the server answers those only when it declines.
    std::function<bool(const GameServerPeer::Frame &)> backgammon_table;

    int games_started() const { return _serial; }
    QString last_game_id() const { return _last_game; }
    const Game *game(const QString &id) const;
    QString lobby_id() const { return _lobby_id; }

    // Starts a game for the player (as a match would) and returns its id.
    QString start_game(const QString &game_type, const QString &player_id, int connection = -1);
    // On demand: a conclusion of a game the player is not playing, an update of a lobby
    // the player left, a push sent twice.
    void push_foreign_conclusion(const QString &game_id);
    void push_left_lobby_update();
    void push(int type, const QJsonObject &data);

private:
    void on_frame(int type);
    void on_authenticated(int connection, const QString &player_id);
    void answer_matchmaking(const GameServerPeer::Frame &f);
    void answer_lobby(const GameServerPeer::Frame &f);
    void answer_move(const GameServerPeer::Frame &f);
    void answer_resign(const GameServerPeer::Frame &f);
    void answer_state_request(const GameServerPeer::Frame &f);
    void answer_gem(const GameServerPeer::Frame &f);
    void answer_restore(const GameServerPeer::Frame &f);
    void answer_quick_start(const GameServerPeer::Frame &f);
    void answer_pending_list(int connection);
    void answer_achievement_claim(const GameServerPeer::Frame &f);
    void answer_reward(const GameServerPeer::Frame &f);
    void answer_presence(const GameServerPeer::Frame &f);
    void relay_chat(const GameServerPeer::Frame &f);
    void answer_emote(const GameServerPeer::Frame &f);
    int _held_list_connection = -1;
    Game *game_of_player(const QString &player_id);

    GameServerPeer &_peer;
    QHash<QString, Game> _games;
    int _serial = 0;
    QString _last_game;
    QString _lobby_id;
    QString _left_lobby;
    QJsonArray _lobby_players;
    QString _lobby_game_type = QStringLiteral("Backgammon");
    qint64 _snapshot_coins = 1000;
};
