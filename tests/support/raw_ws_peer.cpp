#include "support/raw_ws_peer.h"

#include "core/network/message_type.h"
#include "core/network/wire.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonObject>

RawWsPeer::RawWsPeer(Mode mode, QObject *parent) : QObject(parent), _mode(mode)
{
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = _server.nextPendingConnection()) {
            s->setParent(this);
            const int index = int(_sockets.size());
            _sockets.push_back(s);
            _buffers.push_back({});
            if (_mode == Mode::NeverUpgrade)
                continue; // read nothing, answer nothing
            connect(s, &QTcpSocket::readyRead, this, [this, s, index] {
                Q_UNUSED(index);
                on_ready(s);
            });
        }
    });
}

RawWsPeer::~RawWsPeer()
{
    for (auto &s : _sockets)
        if (s)
            s->abort();
}

bool RawWsPeer::listen()
{
    return _server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
}

QByteArray RawWsPeer::text_frame(const QByteArray &payload)
{
    QByteArray f;
    f.append(char(0x81));
    const qint64 n = payload.size();
    if (n < 126) {
        f.append(char(n));
    } else if (n < 65536) {
        f.append(char(126));
        f.append(char((n >> 8) & 0xff));
        f.append(char(n & 0xff));
    } else {
        f.append(char(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            f.append(char((n >> shift) & 0xff));
    }
    return f + payload;
}

void RawWsPeer::on_ready(QTcpSocket *socket)
{
    const int index = int(_sockets.indexOf(socket));
    if (index < 0)
        return;
    QByteArray &buffer = _buffers[index];
    buffer += socket->readAll();
    if (!socket->property("upgraded").toBool()) {
        const int end = int(buffer.indexOf("\r\n\r\n"));
        if (end < 0)
            return;
        QByteArray key;
        for (const QByteArray &line : buffer.left(end).split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("sec-websocket-key:"))
                key = l.mid(int(qstrlen("sec-websocket-key:"))).trimmed();
        }
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
        socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Accept: " +
                      accept + "\r\n\r\n");
        socket->setProperty("upgraded", true);
        buffer = buffer.mid(end + 4);
        ++_upgraded;
        if (buffer.isEmpty())
            return;
    }
    // The first frame from the client (its authentication) is answered; from then on
    // nothing is read or sent.
    QJsonObject ok{{"Success", true}, {"ServerVersion", "raw"}};
    socket->write(text_frame(Wire::encode_utf8(MessageType::AUTHENTICATION_RESPONSE, QStringLiteral("server"), ok)));
    QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->setReadBufferSize(1);
}
