/*
 * Sends chat messages with the sender's name and a millisecond timestamp, and passes each incoming
 * one on as a signal.
 */
#include "core/services/chat_net_service.h"

#include "core/clock.h"
#include "core/network/message_type.h"

ChatNetService::ChatNetService(NetworkClient *net, const QString &sender_name, QObject *parent)
    : NetworkService(net, parent), _sender_name(sender_name)
{
    subscribe(MessageType::CHAT_MESSAGE, [this](QJsonObject &m) { emit message_received(m); });
}

bool ChatNetService::send_chat_message(const QString &message)
{
    const QJsonObject payload{{"Message", message}, {"SenderName", _sender_name}, {"Timestamp", Clock::now_ms()}};
    if (!send(MessageType::CHAT_MESSAGE, payload))
        return false;
    // Listeners get the same payload that was sent, timestamp included.
    emit message_sent(payload);
    return true;
}
