#pragma once

#include "support/game_server_peer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

// A scripted snakes-and-ladders table over a GameServerPeer: it keeps one game's state
// and answers the state request (80 -> 38), the roll (39 -> 37 awaiting the commit), the
// commit (108 -> 37 with the move and the next turn), the draft choice (46 -> the power
// in the inventory), power activations (44 -> 37 with the event) and the power purchase
// (47 -> 37 with the power and GemPowerBuysUsed + 1; the match server sends the 48).
// A move onto a power cell picks up `pickup_power` (when set), a shielded mover on a
// snake's head is not bitten (the event BlockedSnake), a move onto 100 wins. The session
// start (36), opponents' turns, a roll left unanswered and a state repeated are on demand.
class SnlTable : public QObject
{
    Q_OBJECT
public:
    explicit SnlTable(GameServerPeer &peer, QObject *parent = nullptr);

    QString game_id = QStringLiteral("snl-1");
    // The whole state sent under "State"; tests shape it freely.
    QJsonObject state;

    // The next roll's value(s); two values under double dice.
    QJsonArray next_roll{4};
    // The next roll is answered with a draft for the roller in place of the dice.
    bool draft_next_roll = false;
    QJsonArray draft_choices{1, 5, 6};
    // The next roll gets no answer.
    bool hold_next_roll = false;
    // The outcome reported for the next activation (0 applied).
    int next_outcome = 0;
    // The power a move onto a power cell picks up (0: the cells give nothing).
    int pickup_power = 0;
    // Every passed turn restarts Timing's TurnStartTime at the device clock's now.
    bool stamp_turns = false;
    // The state request waits for answer_state_request().
    bool hold_state_request = false;
    // The next committed move ends the game (IsGameOver).
    bool end_after_next_move = false;
    // The session start's own fields beside GameId and State (names, looks, levels).
    QJsonObject session_extra;

    // A state with these players in turn order (ids; colours by the given indices),
    // the local player's turn at `turn`, a small board.
    static QJsonObject make_state(const QStringList &ids, const QList<int> &colors, int turn = 0);
    static QJsonObject board();
    // The classic board: eight snakes (one head at 99, one down the right edge from 70 to
    // 11) and eight ladders (one from 1 to 21).
    static QJsonObject classic_board();

    QJsonObject board_state() const { return state.value("BoardState").toObject(); }
    void set_board_state(const QJsonObject &bs);
    QJsonObject player(int i) const;
    void set_player(int i, const QJsonObject &entry);

    // Sends the session start (36: GameId, Player1Id..Player4Id from the state's
    // Player1..Player4, session_extra, State).
    void start_session();
    // Sends the state as an update (37), or as the response to a request (38).
    void push_update();
    void push_response();
    // Answers a held state request.
    void answer_state_request() { push_response(); }
    // The current player (an opponent) rolls and moves at once: a 37 with its dice,
    // then a 37 with the move and the turn passed on.
    void play_opponent_turn(int value);

private:
    void on_frame(int type);
    void answer_roll();
    void answer_commit();
    void answer_draft(int chosen);
    void answer_power(const QJsonObject &activation);
    void answer_buy(int power);
    void pass_turn();

    GameServerPeer &_peer;
};
