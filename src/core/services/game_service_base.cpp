/*
 * Handles the messages and requests common to the games, gated on current_game_id: while it is
 * empty, requests are not sent and turn, gem and error messages are dropped. Conclusions differ:
 * each is passed on through conclusion_received first, and only one that owns_conclusion accepts
 * ends the held game. After adopt_restored_game has set the id, request_game_state can ask for the
 * state, which a derived service hands to restore.
 */
#include "core/services/game_service_base.h"

#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/network/wire.h"
#include "core/services/game_context.h"
#include "core/services/player_state.h"

#include <QDebug>

GameServiceBase::GameServiceBase(NetworkClient *net, QObject *parent) : NetworkService(net, parent)
{
    subscribe(MessageType::TURN_CHANGE, [this](QJsonObject &m) { on_turn_change(m); });
    subscribe(MessageType::GAME_CONCLUSION, [this](QJsonObject &m) { on_conclusion(m); });
    subscribe(MessageType::GEM_ACTION_EVENT, [this](QJsonObject &m) { on_gem_event(m); });
    subscribe(MessageType::ERROR, [this](QJsonObject &m) { on_error(m); });
}

QString GameServiceBase::own_id() const
{
    return _net ? _net->my_title_player_id() : QString();
}

qint64 GameServiceBase::now_ms()
{
    return Clock::now_ms();
}

QJsonObject GameServiceBase::game_and_player() const
{
    return QJsonObject{{"GameId", current_game_id}, {"PlayerId", own_id()}};
}

void GameServiceBase::request_game_state()
{
    if (!is_in_game()) {
        qCritical().noquote() << QStringLiteral("GameServiceBase: request_game_state called with no active game");
        return;
    }
    send(MessageType::GET_GAME_STATE, game_and_player());
}

void GameServiceBase::send_resignation()
{
    if (!is_in_game())
        return;
    QJsonObject d = game_and_player();
    d.insert("Timestamp", now_ms());
    send(MessageType::RESIGN_FROM_GAME, d);
}

void GameServiceBase::send_rethrow_dice()
{
    if (!is_in_game())
        return;
    QJsonObject d = game_and_player();
    d.insert("Timestamp", now_ms());
    send(MessageType::RETHROW_DICE, d);
}

void GameServiceBase::send_buy_power(int power_type)
{
    if (!is_in_game())
        return;
    QJsonObject d = game_and_player();
    d.insert("PowerType", power_type);
    d.insert("Timestamp", now_ms());
    send(MessageType::BUY_POWER, d);
}

bool GameServiceBase::owns_conclusion(const QJsonObject &msg) const
{
    if (!is_in_game())
        return false;
    const QString id = Wire::as_str(msg, QStringLiteral("GameId"));
    return id.isEmpty() || id == current_game_id;
}

// The id is set before the signal, so a directly connected slot can already send requests for the
// restored game.
bool GameServiceBase::restore(const QString &game_id, const QJsonObject &state)
{
    if (game_id.isEmpty())
        return false;
    current_game_id = game_id;
    emit state_restored(state);
    return true;
}

// An empty id counts as the held game: while "A" is held, "" and "A" pass and "B" is another game.
bool GameServiceBase::names_other_game(const QString &game_id) const
{
    return !game_id.isEmpty() && game_id != current_game_id;
}

void GameServiceBase::on_turn_change(QJsonObject &msg)
{
    if (!is_in_game())
        return;
    emit turn_changed(msg);
}

// Without a player state the record goes on unstamped.
void GameServiceBase::on_conclusion(QJsonObject &msg)
{
    // The first handler stamps the mark before any screen sees the record.
    if (!msg.contains(PlayerState::RESULT_MARK_KEY))
        if (PlayerState *ps = GameContext::player_state_or_null())
            msg.insert(PlayerState::RESULT_MARK_KEY, ps->result_mark());
    emit conclusion_received(msg);
    // A late or repeated conclusion of another game must not end the one being played.
    if (!owns_conclusion(msg))
        return;
    // Emitted while the id is still set, so direct slots can read it. Once it is cleared, a repeat
    // of this conclusion fails owns_conclusion.
    emit game_concluded(msg);
    current_game_id.clear();
}

// Stricter than a conclusion: a gem event without a game id is dropped.
void GameServiceBase::on_gem_event(QJsonObject &msg)
{
    if (!is_in_game() || Wire::as_str(msg, QStringLiteral("GameId")) != current_game_id)
        return;
    emit gem_action_received(msg);
}

// LobbyNetService subscribes to the same ERROR message and picks codes containing LOBBY or READY.
// No code in GEM_ERROR_CODES contains either, so one error is not reported by both.
void GameServiceBase::on_error(QJsonObject &msg)
{
    if (!is_in_game())
        return;
    const QString code = Wire::as_str(msg, QStringLiteral("ErrorCode"));
    if (!GEM_ERROR_CODES.contains(code))
        return;
    emit gem_action_failed(code, Wire::as_str(msg, QStringLiteral("Description")));
}
