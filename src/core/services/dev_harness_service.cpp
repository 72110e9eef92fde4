/*
 * Sends the development quick-start request and reports the server's answer through the log, the
 * stored status and a signal.
 */
#include "core/services/dev_harness_service.h"

#include "core/network/message_type.h"
#include "core/network/wire.h"
#include "core/services/game_context.h"

#include <QDebug>

DevHarnessService::DevHarnessService(NetworkClient *net, QObject *parent) : NetworkService(net, parent)
{
    subscribe(MessageType::DEV_QUICK_START_RESPONSE, [this](QJsonObject &m) { on_response(m); });
}

void DevHarnessService::request_quick_start(const QString &game_type, const QString &opponent_id, const QString &test_state)
{
    // The null test also covers the use of _net below. A refused request only logs a warning; no
    // response_received follows it.
    if (!_net || !_net->is_authenticated()) {
        qWarning().noquote() << QStringLiteral("DevHarness: cannot RequestQuickStart — not authenticated");
        return;
    }
    // The hook answers an empty id when it is unset, and the id known to the connection then
    // stands in.
    QString own = GameContext::account_id();
    if (own.isEmpty())
        own = _net->my_title_player_id();
    send(MessageType::DEV_QUICK_START,
         QJsonObject{{"GameType", game_type}, {"PlayerId", own}, {"OpponentId", opponent_id}, {"TestStateName", test_state}});
    qInfo().noquote() << QStringLiteral("DevHarness: sent QuickStart %1 opponent=%2").arg(game_type, opponent_id);
}

void DevHarnessService::on_response(QJsonObject &msg)
{
    // Stored before the signal, so a slot that calls last_status() already sees the new value.
    _last_status = Wire::as_str(msg, "Status");
    qInfo().noquote() << QStringLiteral("DevHarness: QuickStart response %1 game=%2 opp=%3 host=%4 err=%5")
                             .arg(_last_status, Wire::as_str(msg, "GameId"), Wire::as_str(msg, "OpponentId"),
                                  Wire::as_bool(msg, "IsHost") ? QStringLiteral("true") : QStringLiteral("false"),
                                  Wire::as_str(msg, "ErrorMessage"));
    emit response_received(msg);
}
