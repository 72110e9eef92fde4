#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A game server that misbehaves below the WebSocket layer, on 127.0.0.1: one that
// accepts TCP and never answers the upgrade, or one that upgrades, answers the first
// frame with a successful authentication and then stops reading for good (a dead link:
// no pong, no frame, nothing read).
class RawWsPeer : public QObject
{
    Q_OBJECT
public:
    enum class Mode { NeverUpgrade, AuthenticateThenDeaf };

    explicit RawWsPeer(Mode mode, QObject *parent = nullptr);
    ~RawWsPeer() override;

    bool listen();
    int port() const { return _server.serverPort(); }
    int connection_count() const { return int(_sockets.size()); }
    // Connections that completed the upgrade.
    int upgraded_count() const { return _upgraded; }

    // An unmasked server text frame.
    static QByteArray text_frame(const QByteArray &payload);

private:
    void on_ready(QTcpSocket *socket);

    Mode _mode;
    QTcpServer _server;
    QList<QPointer<QTcpSocket>> _sockets;
    QList<QByteArray> _buffers;
    int _upgraded = 0;
};
