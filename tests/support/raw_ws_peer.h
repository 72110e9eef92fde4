#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <vector>

// A game server that misbehaves below the WebSocket layer, on 127.0.0.1: one that
// accepts TCP and never answers the upgrade, or one that upgrades, answers the first
// frame with a successful authentication and then stops reading for good (a dead link:
// no pong, no frame, nothing read), or one that writes frames by hand (Frames): it
// answers authentications and pings, records every client frame, answers a close frame
// unless told not to, and sends whatever bytes the test gives it.
class RawWsPeer : public QObject
{
    Q_OBJECT
public:
    enum class Mode { NeverUpgrade, AuthenticateThenDeaf, Frames };

    struct ClientFrame
    {
        int connection;
        quint8 opcode;
        bool fin;
        QByteArray payload; // unmasked
    };

    explicit RawWsPeer(Mode mode, QObject *parent = nullptr);
    ~RawWsPeer() override;

    bool listen();
    int port() const { return _server.serverPort(); }
    int connection_count() const { return int(_sockets.size()); }
    // Connections that completed the upgrade.
    int upgraded_count() const { return _upgraded; }

    // An unmasked server text frame.
    static QByteArray text_frame(const QByteArray &payload);
    // An unmasked server frame; first_byte holds FIN and the opcode (0x81: a whole text
    // frame, 0x01: the first of several, 0x80: the last continuation).
    static QByteArray frame(quint8 first_byte, const QByteArray &payload);

    // Frames mode. connection -1: the latest.
    bool answer_close = true;
    void write_raw(const QByteArray &bytes, int connection = -1);
    // Ends the TCP link without a close frame.
    void drop(int connection = -1);
    bool is_open(int connection = -1) const;
    const std::vector<ClientFrame> &client_frames() const { return _frames; }
    // The codes of the close frames received (-1 for one without a code).
    QList<int> close_codes() const;

private:
    void on_ready(QTcpSocket *socket);
    void read_frames(QTcpSocket *socket, int index);
    QTcpSocket *socket_at(int connection) const;

    Mode _mode;
    QTcpServer _server;
    QList<QPointer<QTcpSocket>> _sockets;
    QList<QByteArray> _buffers;
    int _upgraded = 0;
    std::vector<ClientFrame> _frames;
};
