/*
 * Speaks the server side of WebSocket by hand over plain TCP. Each accepted socket gets a slot in
 * _sockets and the same slot in _buffers; on_ready() collects its bytes, answers the HTTP upgrade,
 * then either authenticates once and goes quiet or passes the buffer to read_frames(). Slots are
 * never removed, so a connection number keeps its meaning for write_raw(), drop(), is_open() and
 * the recorded frames even after its socket closes.
 */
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
    // The sockets are children and are deleted only in QObject's destructor, after the lists are
    // gone; aborting here ends the links while the lists still exist.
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
    return frame(0x81, payload);
}

QByteArray RawWsPeer::frame(quint8 first_byte, const QByteArray &payload)
{
    QByteArray f;
    f.append(char(first_byte));
    const qint64 n = payload.size();
    // Lengths up to 125 fit the second byte; 126 and 127 there announce a 2-byte or 8-byte
    // big-endian length. 300 bytes give 126, 0x01, 0x2c.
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
        // The WebSocket standard derives the accept value from the client's key and this fixed
        // GUID; a client refuses the upgrade when it does not match.
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
        socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Accept: " +
                      accept + "\r\n\r\n");
        socket->setProperty("upgraded", true);
        // Bytes behind the headers may already belong to the first frame, so they are kept and
        // handled in this same call.
        buffer = buffer.mid(end + 4);
        ++_upgraded;
        if (buffer.isEmpty())
            return;
    }
    if (_mode == Mode::Frames) {
        read_frames(socket, index);
        return;
    }
    // The first frame from the client (its authentication) is answered; from then on
    // nothing is read or sent.
    QJsonObject ok{{"Success", true}, {"ServerVersion", "raw"}};
    socket->write(text_frame(Wire::encode_utf8(MessageType::AUTHENTICATION_RESPONSE, QStringLiteral("server"), ok)));
    QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    // With no reader and a one-byte read buffer, Qt stops taking data from the system, so the
    // client's later bytes pile up unread while TCP stays open.
    socket->setReadBufferSize(1);
}

void RawWsPeer::read_frames(QTcpSocket *socket, int index)
{
    QByteArray &buffer = _buffers[index];
    while (buffer.size() >= 2) {
        const auto *p = reinterpret_cast<const uchar *>(buffer.constData());
        const quint8 len7 = p[1] & 0x7f;
        // Two fixed bytes plus any extended length, then 4 mask bytes before the payload: a 5-byte
        // text takes 2 + 4 + 5 = 11 bytes.
        const int head = 2 + (len7 == 126 ? 2 : len7 == 127 ? 8 : 0);
        if (buffer.size() < head + 4)
            return;
        quint64 length = len7;
        if (len7 == 126)
            length = (quint64(p[2]) << 8) | p[3];
        else if (len7 == 127)
            for (int i = 0; i < 8; ++i)
                length = (length << 8) | p[2 + i];
        // An incomplete frame stays in the buffer until the next readyRead brings more.
        if (quint64(buffer.size()) < head + 4 + length)
            return;
        const QByteArray mask = buffer.mid(head, 4);
        QByteArray payload = buffer.mid(head + 4, qsizetype(length));
        for (qsizetype i = 0; i < payload.size(); ++i)
            payload[i] = char(payload[i] ^ mask[i & 3]);
        const quint8 opcode = p[0] & 0x0f;
        const bool fin = p[0] & 0x80;
        // p points into the buffer, so opcode and fin are read before this removal.
        buffer.remove(0, head + 4 + qsizetype(length));
        _frames.push_back(ClientFrame{index, opcode, fin, payload});
        if (opcode == 0x9) {
            socket->write(frame(0x8a, payload));
        } else if (opcode == 0x8) {
            if (answer_close) {
                socket->write(frame(0x88, payload.left(2)));
                socket->disconnectFromHost();
            }
            return;
        } else if (opcode == 0x1) {
            const Wire::Envelope env = Wire::decode(payload);
            if (env.ok && env.type == MessageType::PLAYER_AUTHENTICATE) {
                QJsonObject ok{{"Success", true}, {"ServerVersion", "raw"}};
                socket->write(text_frame(Wire::encode_utf8(MessageType::AUTHENTICATION_RESPONSE, QStringLiteral("server"), ok)));
            }
        }
    }
}

QTcpSocket *RawWsPeer::socket_at(int connection) const
{
    // Any negative number picks the latest connection; with none yet this gives -1, and the range
    // check returns null.
    const int i = connection < 0 ? int(_sockets.size()) - 1 : connection;
    return i >= 0 && i < _sockets.size() ? _sockets[i].data() : nullptr;
}

void RawWsPeer::write_raw(const QByteArray &bytes, int connection)
{
    if (QTcpSocket *s = socket_at(connection))
        s->write(bytes);
}

void RawWsPeer::drop(int connection)
{
    if (QTcpSocket *s = socket_at(connection))
        s->abort();
}

bool RawWsPeer::is_open(int connection) const
{
    QTcpSocket *s = socket_at(connection);
    return s && s->state() == QAbstractSocket::ConnectedState;
}

QList<int> RawWsPeer::close_codes() const
{
    QList<int> codes;
    // The code is the first two payload bytes, big-endian: 0x03 0xe8 gives 768 + 232 = 1000.
    for (const ClientFrame &f : _frames)
        if (f.opcode == 0x8)
            codes << (f.payload.size() >= 2 ? (int(uchar(f.payload[0])) << 8) | uchar(f.payload[1]) : -1);
    return codes;
}
