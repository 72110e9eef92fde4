/*
 * Adds Ludo's session start, state messages and moves to the shared game handling. A session start
 * or a state response sets the held game id; after that, moves can be sent and state updates are
 * passed on unless they name another game.
 */
#include "core/services/ludo_game_service.h"

#include "core/network/message_type.h"
#include "core/network/wire.h"

#include <cstdio>

namespace {

// toObject() on a value that is not an object gives an empty one, so a malformed state ends in a
// lookup on an empty object.
QString game_of_state(const QJsonValue &state)
{
    return Wire::as_str(state.toObject().value("Game").toObject(), QStringLiteral("GameId"));
}

} // namespace

LudoGameService::LudoGameService(NetworkClient *net, QObject *parent) : GameServiceBase(net, parent)
{
    subscribe(MessageType::LUDO_SESSION_START, [this](QJsonObject &m) { on_session_start(m); });
    subscribe(MessageType::LUDO_STATE_UPDATE, [this](QJsonObject &m) { on_state_update(m); });
    subscribe(MessageType::LUDO_STATE_RESPONSE, [this](QJsonObject &m) { on_state_response(m); });
}

// A roll travels as an ordinary move holding just its type and the player's colour; no dice value
// is sent.
void LudoGameService::send_dice_roll(int player_color)
{
    if (!is_in_game())
        return;
    QJsonObject d = game_and_player();
    d.insert("Move", QJsonObject{{"MoveType", int(ROLL_DICE)}, {"PlayerColor", player_color}});
    d.insert("MoveTimestamp", now_ms());
    send(MessageType::LUDO_GAME_MOVE, d);
}

void LudoGameService::send_token_move(const QJsonObject &move)
{
    if (!is_in_game())
        return;
    QJsonObject d = game_and_player();
    d.insert("Move", move);
    d.insert("MoveTimestamp", now_ms());
    send(MessageType::LUDO_GAME_MOVE, d);
}

void LudoGameService::send_power_activation(const QJsonObject &activation)
{
    if (!is_in_game())
        return;
    QJsonObject d = game_and_player();
    d.insert("Activation", activation);
    d.insert("Timestamp", now_ms());
    send(MessageType::LUDO_POWER_ACTIVATE, d);
}

// A new session replaces whatever game id was held.
void LudoGameService::on_session_start(QJsonObject &msg)
{
    const QString game_id = Wire::as_str(msg, QStringLiteral("GameId"));
    if (game_id.isEmpty())
        return;
    current_game_id = game_id;
    std::printf("%s\n", qPrintable(QStringLiteral("LudoGameService: session started %1").arg(game_id)));
    std::fflush(stdout);
    emit session_started(msg);
}

void LudoGameService::on_state_update(QJsonObject &msg)
{
    if (!is_in_game())
        return;
    // The id at the top level wins, and the one inside GameState is the fallback. If both are
    // empty the update counts as the held game's.
    QString named = Wire::as_str(msg, QStringLiteral("GameId"));
    if (named.isEmpty())
        named = game_of_state(msg.value("GameState"));
    if (names_other_game(named))
        return;
    emit state_updated(msg);
}

// Works without a held game, unlike on_state_update, because restore adopts the id found in the
// state. If that id is empty, nothing is adopted or emitted.
void LudoGameService::on_state_response(QJsonObject &msg)
{
    const QJsonValue state = msg.value("LudoState");
    if (!state.isObject())
        return;
    restore(game_of_state(state), state.toObject());
}
