#pragma once

#include "core/network/wire.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <functional>
#include <memory>
#include <vector>

// A fake game server on loopback. Accepts WebSocket connections at /ws, answers
// PLAYER_AUTHENTICATE as scripted, pushes frames, closes connections with a code and
// records every frame it receives with its arrival time (Clock::monotonic_sec()).
class GameServerPeer : public QObject
{
    Q_OBJECT
public:
    enum class AuthMode { Accept, Refuse, Silent };

    struct Frame
    {
        int connection;      // index of the connection, in order of acceptance
        QString local_host;  // the address the client dialled
        QString text;
        Wire::Envelope env;
        double at;
    };

    explicit GameServerPeer(QObject *parent = nullptr);
    ~GameServerPeer() override;

    // Listens on 127.0.0.1 at an ephemeral port; with also_second_host, also on
    // 127.0.0.2 at the same port (fallback hosts share the primary's port).
    bool listen(bool also_second_host = false);
    // wss on 127.0.0.1 with the test certificate (TestTls); clients that do not trust it
    // fail the handshake.
    bool listen_tls();
    // Listens again on the hosts and port it had.
    bool resume_listening();
    void stop_listening();
    int port() const { return _port; }

    // How PLAYER_AUTHENTICATE is answered.
    AuthMode auth_mode = AuthMode::Accept;
    QString refuse_code = QStringLiteral("TRY_AGAIN");
    QString refuse_message = QStringLiteral("try again");
    QString server_version = QStringLiteral("test-1.0");
    // When set, a token it rejects is refused with "INVALID_TOKEN".
    std::function<bool(const QString &token)> token_check;

    void push_text(const QString &text, int connection = -1);
    void push(int type, const QJsonObject &data, int connection = -1);
    void close_connection(int code, int connection = -1);

    int connection_count() const { return int(_connections.size()); }
    int open_connection_count() const;
    const std::vector<Frame> &frames() const { return _frames; }
    std::vector<Frame> frames_of(int type) const;
    void clear_frames() { _frames.clear(); }

signals:
    void frame_received(int type);
    // After an authentication was accepted and answered on that connection.
    void authenticated_connection(int connection, const QString &player_id);
    void client_connected(int connection);

private:
    void on_new_connection(QWebSocketServer *server);
    void on_text(int connection, const QString &text);
    QWebSocket *target(int connection) const;

    std::vector<std::unique_ptr<QWebSocketServer>> _servers;
    QList<QPointer<QWebSocket>> _connections;
    std::vector<Frame> _frames;
    int _port = 0;
    bool _second = false;
};
