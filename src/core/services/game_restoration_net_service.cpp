/*
 * Passes the server's restore messages on as signals and holds each prompt until its response
 * arrives. A prompt is stored under its game id and also becomes the last prompt; the player's
 * answer is only sent and changes nothing held here. The response then takes the matching prompt
 * out, because the game type for enter_match is read from the prompt.
 */
#include "core/services/game_restoration_net_service.h"

#include "core/network/message_type.h"
#include "core/network/wire.h"

#include <QDebug>

GameRestorationNetService::GameRestorationNetService(NetworkClient *net, QObject *parent) : NetworkService(net, parent)
{
    subscribe(MessageType::GAME_RESTORE_PROMPT, [this](QJsonObject &m) { on_prompt(m); });
    subscribe(MessageType::GAME_RESTORE_RESPONSE, [this](QJsonObject &m) { on_response(m); });
}

void GameRestorationNetService::choose_restore(const QString &game_id, bool join_game)
{
    send(MessageType::JOIN_EXISTING_GAME, QJsonObject{{"GameId", game_id}, {"JoinGame", join_game}});
    qInfo().noquote() << QStringLiteral("GameRestorationService: sent JoinExistingGame gameId=%1 joinGame=%2")
                             .arg(game_id, join_game ? QStringLiteral("true") : QStringLiteral("false"));
}

void GameRestorationNetService::on_prompt(QJsonObject &msg)
{
    const QString game_id = Wire::as_str(msg, "GameId");
    qInfo().noquote() << QStringLiteral("GameRestorationService: prompt gameId=%1 type=%2 opponent=%3")
                             .arg(game_id, Wire::as_str(msg, "GameType"), Wire::as_str(msg, "OpponentName"));
    _prompts.insert(game_id, msg);
    _last_prompt = msg;
    emit restore_prompt_received(msg);
}

void GameRestorationNetService::on_response(QJsonObject &msg)
{
    const bool success = Wire::as_bool(msg, "Success");
    const QString action = Wire::as_str(msg, "Action");
    const QString game_id = Wire::as_str(msg, "GameId");
    qInfo().noquote() << QStringLiteral("GameRestorationService: response success=%1 action=%2 gameId=%3")
                             .arg(success ? QStringLiteral("true") : QStringLiteral("false"), action, game_id);
    // The prompt of this response's game; with a single held prompt and no id in the
    // response, that one.
    QJsonObject prompt;
    // take() removes the prompt, so a repeated response for the same game id finds none here.
    if (_prompts.contains(game_id))
        prompt = _prompts.take(game_id);
    else if (game_id.isEmpty() && _prompts.size() == 1)
        prompt = _prompts.take(_prompts.begin().key());
    // If the answered prompt was also the last one, another held prompt takes over. QHash keeps no
    // order, so with several left the choice is arbitrary.
    if (Wire::as_str(_last_prompt, "GameId") == Wire::as_str(prompt, "GameId") && !prompt.isEmpty())
        _last_prompt = _prompts.isEmpty() ? QJsonObject() : _prompts.begin().value();
    // The prompt is already gone by now, so a failed response uses it up as well.
    if (!success) {
        const QString message = Wire::as_str(msg, "Message");
        emit restore_failed(message.isEmpty() ? FALLBACK_FAILURE : message);
        return;
    }
    // Case is ignored; an action other than these two emits nothing.
    const QString lowered = action.toLower();
    if (lowered == u"resigned")
        emit resigned();
    else if (lowered == u"joined")
        emit enter_match(game_id, Wire::as_str(prompt, "GameType"));
}
