#pragma once

#include "core/services/network_service.h"

// In-match text chat, both ways. The server decides who hears a message.
class ChatNetService : public NetworkService
{
    Q_OBJECT
public:
    explicit ChatNetService(NetworkClient *net, const QString &sender_name = QString(), QObject *parent = nullptr);

    void set_sender_name(const QString &sender_name) { _sender_name = sender_name; }
    QString sender_name() const { return _sender_name; }

    // False when the message did not leave (the socket is down); message_sent is then
    // not emitted, so the dock can say it was not sent.
    bool send_chat_message(const QString &message);

signals:
    void message_sent(const QJsonObject &payload);
    void message_received(const QJsonObject &msg);

private:
    QString _sender_name;
};
