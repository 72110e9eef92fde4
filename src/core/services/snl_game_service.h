#pragma once

#include "core/services/game_service_base.h"

// The snakes-and-ladders match on the socket: its session start, state updates and
// responses, rolls, committed moves, power activations and draft choices.
class SnlGameService : public GameServiceBase
{
    Q_OBJECT
public:

    explicit SnlGameService(NetworkClient *net, QObject *parent = nullptr);

    void send_roll();
    void send_commit_move();
    // Writes "ActivatingPlayerId" into the caller's record before sending.
    void send_power_activation(QJsonObject &activation);
    void send_power_draft_choice(int chosen);

signals:
    void state_updated(const QJsonObject &msg);
    void session_started(const QJsonObject &msg);

private:
    void on_session_start(QJsonObject &msg);
    void on_state_update(QJsonObject &msg);
    void on_state_response(QJsonObject &msg);
};
