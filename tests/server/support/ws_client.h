/*
 * Wraps a QWebSocket whose signals fill plain fields that a test can read at any time. Incoming
 * text is decoded into received, and of(), last() and errors() filter that list by type without
 * removing anything. The waiting calls go through TestLoop until their condition holds, so a test
 * calls opened() first, then authenticate(), then sends.
 */
#pragma once

#include "core/network/wire.h"
#include "support/test_loop.h"

#include <QAbstractSocket>
#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <QWebSocket>
#include <memory>
#include <vector>

// One raw WebSocket client of the game server: sends exactly what a test writes (also
// frames no real client would), and keeps every envelope the server sends.
class WsClient
{
public:
    explicit WsClient(int port, const QString &path = QStringLiteral("/ws"))
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                         [this](const QString &text) { received.push_back(Wire::decode(text)); });
        QObject::connect(&socket, &QWebSocket::disconnected, &socket, [this] {
            closed = true;
            close_code = int(socket.closeCode());
        });
        // This only begins to connect; opened() waits for the result.
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(path)));
    }

    bool opened() { return TestLoop::wait_for([this] { return socket.state() == QAbstractSocket::ConnectedState; }); }

    void send_text(const QString &text) { socket.sendTextMessage(text); }
    void send(int type, const QString &player_id, const QJsonObject &data) { send_text(Wire::encode(type, player_id, data)); }

    // Sends PLAYER_AUTHENTICATE and waits for the answer's "Success".
    bool authenticate(const QString &account_id, const QString &token, bool refresh = false)
    {
        // Answers from earlier calls stay in received, so a new one shows only as a higher count.
        // With one old answer, the wait below ends at the second.
        const size_t before = of(4).size();
        send(3, account_id, QJsonObject{{"TitlePlayerId", account_id}, {"DisplayName", "x"}, {"SessionToken", token},
                                        {"IsGuest", false}, {"IsRefresh", refresh}});
        if (!TestLoop::wait_for([&] { return of(4).size() > before; }))
            return false;
        return of(4).back().data.value("Success").toBool();
    }

    std::vector<Wire::Envelope> of(int type) const
    {
        std::vector<Wire::Envelope> out;
        for (const auto &e : received)
            if (e.type == type)
                out.push_back(e);
        return out;
    }
    // An empty object stands for no such frame, and a frame with empty data looks the same.
    QJsonObject last(int type) const
    {
        const auto all = of(type);
        return all.empty() ? QJsonObject() : all.back().data;
    }
    // The count runs from the start of the connection, not from this call: a frame that is already
    // here ends the wait at once, and waiting for a second one needs a count of 2.
    bool wait_for(int type, size_t count = 1)
    {
        return TestLoop::wait_for([&] { return of(type).size() >= count; });
    }
    // The error codes received, in order.
    QStringList errors() const
    {
        QStringList out;
        for (const auto &e : of(52))
            out.append(e.data.value("ErrorCode").toString());
        return out;
    }

    QWebSocket socket;
    std::vector<Wire::Envelope> received;
    bool closed = false;
    // Stays 0 until the socket disconnects.
    int close_code = 0;
};
