#pragma once

#include "core/services/game_service_base.h"

// The backgammon match on the socket: its session start, state updates and responses,
// and the move intent.
class BackgammonGameService : public GameServiceBase
{
    Q_OBJECT
public:
    enum MoveType { ROLL_DICE = 0, MOVE_PIECE = 1, REENTER_FROM_BAR = 2, BEAR_OFF = 3, END_TURN = 4, UNDO = 5 };
    Q_ENUM(MoveType)

    explicit BackgammonGameService(NetworkClient *net, QObject *parent = nullptr);

    void send_move(int move_type, int from_position = 0, int to_position = 0, int dice_value = 0,
                   const QJsonArray &dice_sequence = {});

signals:
    void state_updated(const QJsonObject &msg);
    void session_started(const QJsonObject &msg);

private:
    void on_session_start(QJsonObject &msg);
    void on_state_update(QJsonObject &msg);
    void on_state_response(QJsonObject &msg);
};
