/*
 * Finds an opponent for a single player: a bot at once, or the next person who asks for the same
 * game. Two tables describe the waiting players, _queues with the order per game type and _queued
 * with the game type per account, and they must be changed together. A request leaves any earlier
 * ticket before it is queued or paired, and the pair goes to start_room, whose callback announces
 * the game and whose empty result means that no room was opened.
 */
#include "game_server/game_server.h"

#include "core/network/message_type.h"
#include "core/network/wire.h"

namespace local_service {

namespace {

// "" asks for the default.
int difficulty_of(const QString &text)
{
    if (text.isEmpty() || text == u"medium")
        return 1;
    if (text == u"easy")
        return 0;
    if (text == u"hard")
        return 2;
    // Marks an unknown word; start_matchmaking() refuses it only when a bot is asked for.
    return -1;
}

} // namespace

void GameServer::leave_queue(const QString &account_id)
{
    // Takes the account's entry out and learns its queue in one step. An account that is not
    // waiting gives an empty type, and nothing more happens.
    const QString type = _queued.take(account_id);
    if (!type.isEmpty())
        _queues[type].removeAll(account_id);
}

void GameServer::start_matchmaking(const QString &account, const QJsonObject &data)
{
    const QString game_type = Wire::as_str(data, QStringLiteral("GameType"));
    const bool vs_bot = Wire::as_bool(data, QStringLiteral("VsBot"));
    const int difficulty = difficulty_of(Wire::as_str(data, QStringLiteral("BotDifficulty")));
    // PlayerId may be left out, but when it is there it must name the sender.
    if (data.contains("PlayerId") && Wire::as_str(data, QStringLiteral("PlayerId")) != account) {
        error_to_player(account, QStringLiteral("INVALID_MOVE"), QStringLiteral("a ticket is for its sender only"));
        return;
    }
    if (!GAME_TYPES.contains(game_type)) {
        error_to_player(account, QStringLiteral("MATCHMAKING_UNKNOWN_GAME"), QStringLiteral("no game '%1'").arg(game_type));
        return;
    }
    // A ticket for a human opponent passes whatever its difficulty says, as the value is not used
    // there.
    if (vs_bot && difficulty < 0) {
        error_to_player(account, QStringLiteral("MATCHMAKING_UNKNOWN_DIFFICULTY"),
                        QStringLiteral("BotDifficulty is easy, medium or hard"));
        return;
    }
    if (room_of(account)) {
        error_to_player(account, QStringLiteral("MATCHMAKING_IN_GAME"), QStringLiteral("a game of yours is running"));
        return;
    }
    // Reached only after all refusals, so a bad request does not cost the player a lobby.
    if (_lobby_of.contains(account))
        leave_lobby(account, QStringLiteral("insufficient_players"));
    // A ticket sent again (after a reconnect) replaces the one before.
    leave_queue(account);

    if (vs_bot) {
        send_to(account, MessageType::MATCHMAKING_STATUS, QJsonObject{{"Status", "Queued"}, {"GameType", game_type}, {"WaitingCount", 0}});
        const QVector<RoomSeat> seats{seat_of(account, game_type), bot_seat(difficulty)};
        // The callback receives the game's id and sends MATCH_FOUND with it; the returned id only
        // serves to detect failure.
        const QString game_id = start_room(game_type, seats, [&](const QString &id) {
            send_to(account, MessageType::MATCH_FOUND, QJsonObject{{"GameId", id}, {"GameType", game_type}});
        });
        if (game_id.isEmpty())
            error_to_player(account, QStringLiteral("MATCHMAKING_UNKNOWN_GAME"), QStringLiteral("no room for '%1'").arg(game_type));
        return;
    }

    QStringList &queue = _queues[game_type];
    // The first to ask waits, and the next is paired at once, so this function never leaves more
    // than one account in a queue.
    if (queue.isEmpty()) {
        queue.append(account);
        _queued.insert(account, game_type);
        send_to(account, MessageType::MATCHMAKING_STATUS, QJsonObject{{"Status", "Queued"}, {"GameType", game_type}, {"WaitingCount", 1}});
        return;
    }
    // Cannot be the same account, because leave_queue() above has removed its older ticket.
    const QString other = queue.takeFirst();
    // Without this the opponent would still count as waiting while in a game.
    _queued.remove(other);
    send_to(account, MessageType::MATCHMAKING_STATUS, QJsonObject{{"Status", "Queued"}, {"GameType", game_type}, {"WaitingCount", 2}});
    const QString game_id = start_room(game_type, {seat_of(other, game_type), seat_of(account, game_type)}, [&](const QString &id) {
        for (const QString &p : {other, account})
            send_to(p, MessageType::MATCH_FOUND, QJsonObject{{"GameId", id}, {"GameType", game_type}});
    });
    // Both are out of the queue by now and are not put back; each has to ask again.
    if (game_id.isEmpty()) {
        for (const QString &p : {other, account})
            error_to_player(p, QStringLiteral("MATCHMAKING_UNKNOWN_GAME"), QStringLiteral("no room for '%1'").arg(game_type));
    }
}

void GameServer::cancel_matchmaking(const QString &account)
{
    // Read before leave_queue() clears it. An account that was not waiting still gets the
    // Cancelled status, with an empty GameType.
    const QString type = _queued.value(account);
    leave_queue(account);
    send_to(account, MessageType::MATCHMAKING_STATUS, QJsonObject{{"Status", "Cancelled"}, {"GameType", type}});
}

void GameServer::quick_start(const QString &account, const QJsonObject &data)
{
    const QString game_type = Wire::as_str(data, QStringLiteral("GameType"));
    // A refusal carries the same fields as a success, left empty, so the client reads one shape of
    // reply.
    const auto refuse = [&](const QString &why) {
        send_to(account, MessageType::DEV_QUICK_START_RESPONSE,
                QJsonObject{{"Status", "Failed"}, {"GameId", ""}, {"OpponentId", ""}, {"IsHost", false}, {"ErrorMessage", why}});
    };
    if (!GAME_TYPES.contains(game_type))
        return refuse(QStringLiteral("unknown game type"));
    if (room_of(account))
        return refuse(QStringLiteral("a game of yours is running"));
    leave_queue(account);
    // Level 1 is what difficulty_of() gives for medium. The seat is made first so that the
    // callback can name the bot as the opponent.
    const RoomSeat bot = bot_seat(1);
    const QString game_id = start_room(game_type, {seat_of(account, game_type), bot}, [&](const QString &id) {
        send_to(account, MessageType::DEV_QUICK_START_RESPONSE,
                QJsonObject{{"Status", "Started"}, {"GameId", id}, {"OpponentId", bot.player_id}, {"IsHost", true}, {"ErrorMessage", ""}});
    });
    if (game_id.isEmpty())
        refuse(QStringLiteral("no room for this game"));
}

} // namespace local_service
