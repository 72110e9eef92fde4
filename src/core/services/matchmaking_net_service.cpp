/*
 * Runs one matchmaking search at a time over the socket. A start sends a ticket and marks the
 * search as running; a found match, a timeout, a cancel, an error or a lost connection ends it.
 * The flags is_matchmaking and ticket_confirmed steer the handlers: the first says whether a
 * search runs, the second whether its ticket still needs sending after a reconnect. Results go out
 * as signals, each followed by its optional callback.
 */
#include "core/services/matchmaking_net_service.h"

#include "core/network/message_type.h"
#include "core/network/wire.h"
#include "core/services/game_context.h"

#include <QDebug>

QJsonObject MatchmakingNetService::MatchFoundTicket::make(const QJsonObject &msg)
{
    // Listeners get these two fields only; the rest of the message is not passed on.
    return QJsonObject{{"GameId", Wire::as_str(msg, "GameId")}, {"GameType", Wire::as_str(msg, "GameType")}};
}

MatchmakingNetService::MatchmakingNetService(NetworkClient *net, QObject *parent) : NetworkService(net, parent)
{
    subscribe(MessageType::MATCH_FOUND, [this](QJsonObject &m) { on_match_found_msg(m); });
    subscribe(MessageType::MATCHMAKING_STATUS, [this](QJsonObject &m) { on_status(m); });
    subscribe(MessageType::ERROR, [this](QJsonObject &m) { on_error(m); });
    if (net) {
        // The base class removes message subscriptions but knows nothing of these two signal
        // connections, so _on_disposed() cuts them.
        _state_connection = connect(net, &NetworkClient::state_changed, this, &MatchmakingNetService::on_state_changed);
        _auth_connection = connect(net, &NetworkClient::authenticated, this, &MatchmakingNetService::on_authenticated);
    }
}

void MatchmakingNetService::_on_disposed()
{
    disconnect(_state_connection);
    disconnect(_auth_connection);
}

bool MatchmakingNetService::send_ticket(const QString &game_type, bool vs_bot, const QString &difficulty)
{
    // Kept even when the send fails, because on_authenticated() rebuilds a ticket from it and the
    // ticket getters report it.
    _game_type = game_type;
    _vs_bot = vs_bot;
    _difficulty = vs_bot ? difficulty : QString();
    // Each new ticket starts unconfirmed until the server answers "Queued".
    ticket_confirmed = false;
    if (game_type.isEmpty()) {
        qWarning().noquote() << QStringLiteral("MatchmakingNetService: no game type to queue for");
        return false;
    }
    // The account id is preferred; the client's own player id fills in when there is none.
    QString own = GameContext::account_id();
    if (own.isEmpty() && _net)
        own = _net->my_title_player_id();
    return send(MessageType::START_MATCHMAKING,
                QJsonObject{{"GameType", game_type}, {"PlayerId", own}, {"VsBot", vs_bot}, {"BotDifficulty", _difficulty}});
}

QJsonObject MatchmakingNetService::start_matchmaking(const QString &game_type, const QJsonObject &)
{
    if (is_matchmaking) {
        qWarning().noquote() << QStringLiteral("MatchmakingNetService: already matchmaking");
        return QJsonObject{{"ok", false}, {"error", "Already matchmaking"}};
    }
    // An empty game type also ends here and is reported as "not_connected". The search is marked
    // as running only after the send succeeded, so a failed start can simply be repeated.
    if (!send_ticket(game_type, false, {}))
        return QJsonObject{{"ok", false}, {"error", "not_connected"}};
    is_matchmaking = true;
    set_status(QStringLiteral("WaitingForPlayers"));
    return QJsonObject{{"ok", true}, {"QueueName", game_type}};
}

QJsonObject MatchmakingNetService::start_vs_bot(const QString &game_type, const QString &difficulty)
{
    if (is_matchmaking) {
        qWarning().noquote() << QStringLiteral("MatchmakingNetService: already matchmaking");
        return QJsonObject{{"ok", false}, {"error", "Already matchmaking"}};
    }
    if (!send_ticket(game_type, true, difficulty))
        return QJsonObject{{"ok", false}, {"error", "not_connected"}};
    is_matchmaking = true;
    set_status(QStringLiteral("WaitingForPlayers"));
    return QJsonObject{{"ok", true}, {"QueueName", game_type}, {"VsBot", true}};
}

QJsonObject MatchmakingNetService::cancel()
{
    if (!is_matchmaking)
        return QJsonObject{{"ok", false}, {"error", "Not matchmaking"}};
    // The search ends locally at once, without waiting for the server's answer.
    end_search();
    QString own = GameContext::account_id();
    if (own.isEmpty() && _net)
        own = _net->my_title_player_id();
    // Only a cancel that was really sent is counted, since no answer will come for the others.
    if (send(MessageType::CANCEL_MATCHMAKING, QJsonObject{{"PlayerId", own}}))
        ++_cancels_unanswered;
    set_status(QStringLiteral("Canceled"));
    return QJsonObject{{"ok", true}};
}

QJsonObject MatchmakingNetService::cancel_all(const QString &)
{
    return cancel();
}

void MatchmakingNetService::end_search()
{
    is_matchmaking = false;
    ticket_confirmed = false;
}

void MatchmakingNetService::set_status(const QString &status)
{
    emit status_changed(status);
    if (on_status_changed)
        on_status_changed(status);
}

void MatchmakingNetService::fail(const QString &reason)
{
    // Ended before anything is announced, so a listener may start a new search from its handler.
    end_search();
    set_status(QStringLiteral("Failed"));
    emit matchmaking_failed(reason);
    if (on_matchmaking_failed)
        on_matchmaking_failed(reason);
}

void MatchmakingNetService::on_match_found_msg(QJsonObject &msg)
{
    // A found match must name its game; anything else leaves the search as it is.
    if (Wire::as_str(msg, "GameId").isEmpty())
        return;
    // No running search is required here: a match that arrives after a local cancel is still
    // announced.
    end_search();
    set_status(QStringLiteral("Matched"));
    const QJsonObject ticket = MatchFoundTicket::make(msg);
    emit match_found(ticket);
    if (on_match_found)
        on_match_found(ticket);
}

void MatchmakingNetService::on_status(QJsonObject &msg)
{
    const QString status = Wire::as_str(msg, "Status");
    if (status == u"Queued") {
        ticket_confirmed = true;
        qInfo().noquote() << QStringLiteral("MatchmakingService: ticket queued for %1 (%2 waiting)")
                                 .arg(Wire::as_str(msg, "GameType"))
                                 .arg(Wire::as_int(msg, "WaitingCount"));
    } else if (status == u"TimedOut") {
        fail(QStringLiteral("timeout"));
    } else if (status == u"Cancelled") {
        // Say a cancel is sent, making the count 1, and a new search starts before the answer.
        // "Cancelled" then brings the count to 0 and returns, and the new search goes on. Without
        // the count it would be ended by the old answer.
        if (_cancels_unanswered > 0) {
            --_cancels_unanswered;
            if (is_matchmaking)
                return; // the answer to an earlier cancel; the search since then goes on
        }
        // No status goes out here; after a local cancel() the listeners have already heard
        // "Canceled".
        end_search();
    } else {
        qWarning().noquote() << QStringLiteral("MatchmakingService: unknown status '%1'").arg(status);
    }
}

void MatchmakingNetService::on_error(QJsonObject &msg)
{
    const QString code = Wire::as_str(msg, "ErrorCode");
    // The error message type is shared with other features, so only codes naming MATCHMAKING
    // count, and only during a search.
    if (!code.contains(u"MATCHMAKING") || !is_matchmaking)
        return;
    const QString description = Wire::as_str(msg, "Description");
    qCritical().noquote() << QStringLiteral("MatchmakingService: error %1 %2").arg(code, description);
    fail(description.isEmpty() ? code : description);
}

void MatchmakingNetService::on_state_changed(int, int new_state)
{
    // Comes before the is_matchmaking test because a cancel has already ended its search, and the
    // count must be cleared then too.
    if (new_state == NetworkClient::DISCONNECTED || new_state == NetworkClient::FAILED)
        _cancels_unanswered = 0; // their answers went with the connection
    if (!is_matchmaking)
        return;
    // A final disconnect fails the search. Reconnecting keeps it alive but withdraws the
    // confirmation, so on_authenticated() sends even a ticket that was already queued again.
    if (new_state == NetworkClient::DISCONNECTED || new_state == NetworkClient::FAILED)
        fail(QStringLiteral("disconnected"));
    else if (new_state == NetworkClient::RECONNECTING)
        ticket_confirmed = false;
}

void MatchmakingNetService::on_authenticated()
{
    if (!is_matchmaking || ticket_confirmed)
        return;
    // A bot match is not requested twice. The search just ends here, with no failure and no
    // status.
    if (_vs_bot) {
        qInfo().noquote() << QStringLiteral("MatchmakingService: solo match already created server-side, not re-arming");
        end_search();
        return;
    }
    qInfo().noquote() << QStringLiteral("MatchmakingService: re-arming matchmaking ticket for %1 after reconnect").arg(_game_type);
    if (!send_ticket(_game_type, false, {}))
        fail(QStringLiteral("disconnected"));
}
