#pragma once

#include "core/services/game_service_base.h"

// The ludo match on the socket: its session start, state updates and responses, rolls,
// token moves and power activations.
class LudoGameService : public GameServiceBase
{
    Q_OBJECT
public:
    enum LudoMoveType { ROLL_DICE = 0, START_TOKEN = 1, MOVE_ON_TRACK = 2, ENTER_HOME_PATH = 3, MOVE_IN_HOME_PATH = 4, ENTER_HOME = 5 };
    Q_ENUM(LudoMoveType)
    enum PlayerColor { NONE = 0, YELLOW = 1, BLUE = 2, RED = 3, GREEN = 4 };
    Q_ENUM(PlayerColor)

    explicit LudoGameService(NetworkClient *net, QObject *parent = nullptr);

    void send_dice_roll(int player_color);
    void send_token_move(const QJsonObject &move);
    void send_power_activation(const QJsonObject &activation);

signals:
    void state_updated(const QJsonObject &msg);
    void session_started(const QJsonObject &msg);

private:
    void on_session_start(QJsonObject &msg);
    void on_state_update(QJsonObject &msg);
    void on_state_response(QJsonObject &msg);
};
