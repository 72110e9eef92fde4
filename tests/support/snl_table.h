#pragma once

#include "support/game_server_peer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

// A scripted snakes-and-ladders table over a GameServerPeer: it keeps one game's state
// and answers the state request (80 -> 38), the roll (39 -> 37 awaiting the commit), the
// commit (108 -> 37 with the move and the next turn), the draft choice (46 -> the power
// in the inventory) and power activations (44 -> 37 with the event). Opponents' turns,
// a roll left unanswered and a state repeated are on demand.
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

    // A state with these players in turn order (ids; colours by the given indices),
    // the local player's turn at `turn`, a small board.
    static QJsonObject make_state(const QStringList &ids, const QList<int> &colors, int turn = 0);
    static QJsonObject board();

    QJsonObject board_state() const { return state.value("BoardState").toObject(); }
    void set_board_state(const QJsonObject &bs);
    QJsonObject player(int i) const;
    void set_player(int i, const QJsonObject &entry);

    // Sends the state as an update (37), or as the response to a request (38).
    void push_update();
    void push_response();
    // The current player (an opponent) rolls and moves at once: a 37 with its dice,
    // then a 37 with the move and the turn passed on.
    void play_opponent_turn(int value);

private:
    void on_frame(int type);
    void answer_roll();
    void answer_commit();
    void answer_draft(int chosen);
    void answer_power(const QJsonObject &activation);
    void pass_turn();

    GameServerPeer &_peer;
};
