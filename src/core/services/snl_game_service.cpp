/*
 * Turns the player's actions in a game into socket messages, and the server's messages into
 * signals or a restored state. Each send method does nothing outside a game and otherwise adds its
 * own fields and a timestamp to the record from game_and_player(). on_session_start() records the
 * current game id, and on_state_update() drops updates that name another game.
 */
#include "core/services/snl_game_service.h"

#include "core/network/message_type.h"
#include "core/network/wire.h"

#include <cstdio>

SnlGameService::SnlGameService(NetworkClient *net, QObject *parent) : GameServiceBase(net, parent)
{
    subscribe(MessageType::SNL_SESSION_START, [this](QJsonObject &m) { on_session_start(m); });
    subscribe(MessageType::SNL_STATE_UPDATE, [this](QJsonObject &m) { on_state_update(m); });
    subscribe(MessageType::SNL_STATE_RESPONSE, [this](QJsonObject &m) { on_state_response(m); });
}

void SnlGameService::send_roll()
{
    if (!is_in_game())
        return;
    QJsonObject d = game_and_player();
    d.insert("Timestamp", now_ms());
    send(MessageType::SNL_GAME_MOVE, d);
}

void SnlGameService::send_commit_move()
{
    if (!is_in_game())
        return;
    QJsonObject d = game_and_player();
    d.insert("Timestamp", now_ms());
    send(MessageType::SNL_GAME_COMMIT_MOVE, d);
}

void SnlGameService::send_power_activation(QJsonObject &activation)
{
    // Emptiness is tested before the insert below, after which the object always has at least one
    // key.
    if (!is_in_game() || activation.isEmpty())
        return;
    // Writes into the caller's own object, replacing any player id already in it.
    activation.insert("ActivatingPlayerId", own_id());
    QJsonObject d = game_and_player();
    d.insert("Activation", activation);
    d.insert("Timestamp", now_ms());
    send(MessageType::SNL_POWER_ACTIVATE, d);
}

void SnlGameService::send_power_draft_choice(int chosen)
{
    if (!is_in_game())
        return;
    QJsonObject d = game_and_player();
    d.insert("ChosenPower", chosen);
    d.insert("Timestamp", now_ms());
    send(MessageType::SNL_POWER_DRAFT_CHOOSE, d);
}

void SnlGameService::on_session_start(QJsonObject &msg)
{
    const QString game_id = Wire::as_str(msg, QStringLiteral("GameId"));
    if (game_id.isEmpty())
        return;
    // Set before the signal goes out, so that listeners already find the new id.
    current_game_id = game_id;
    std::printf("%s\n", qPrintable(QStringLiteral("SnlGameService: session started %1").arg(game_id)));
    // Flushed so the line shows at once even when stdout is a pipe or a file.
    std::fflush(stdout);
    emit session_started(msg);
}

void SnlGameService::on_state_update(QJsonObject &msg)
{
    if (!is_in_game())
        return;
    if (names_other_game(Wire::as_str(msg, QStringLiteral("GameId"))))
        return;
    emit state_updated(msg);
}

// Unlike on_state_update(), this does not require a running game; a "State" that is missing or not
// an object is ignored, so restore() is given only a real record.
void SnlGameService::on_state_response(QJsonObject &msg)
{
    const QJsonValue state = msg.value("State");
    if (!state.isObject())
        return;
    restore(Wire::as_str(msg, QStringLiteral("GameId")), state.toObject());
}
