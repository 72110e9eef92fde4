/*
 * Runs the client side of a WebSocket connection over a TCP or TLS socket. Once the transport is
 * ready an HTTP upgrade request goes out; arriving bytes gather in one buffer, which is read first
 * as the upgrade answer and then as frames. Data frames are joined into a message before it is
 * emitted, while control frames are handled as they come, even between fragments. Protocol errors
 * go through fail(), which fixes the close code before cutting the socket, so that the socket's
 * own state change cannot replace it.
 */
#include "core/network/ws_link.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSslSocket>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QtEndian>

namespace {

// Bit 3 (0x8) separates control frames from data frames; read_frames tests that bit.
enum Opcode : quint8 { CONTINUATION = 0x0, TEXT = 0x1, BINARY = 0x2, CLOSE = 0x8, PING = 0x9, PONG = 0xA };

// The fixed text of RFC 6455 that a server appends to the key before hashing; read_handshake
// repeats the sum to check the answer.
const QByteArray ACCEPT_GUID = QByteArrayLiteral("258EAFA5-E914-47DA-95CA-C5AB0DC85B11");
constexpr qint64 MAX_CONTROL_PAYLOAD = 125;

QByteArray client_frame(quint8 opcode, const QByteArray &payload, quint32 mask_key)
{
    const qint64 n = payload.size();
    QByteArray frame;
    // 14 is the longest client header: 2 fixed bytes, 8 of extended length and 4 of mask.
    frame.reserve(int(n + 14));
    frame.append(char(0x80 | opcode));
    // The length takes the shortest of three forms. 100 fits in the second byte; 300 is written as
    // the marker 126 followed by 0x01 0x2C; from 65536 on the marker is 127 and eight bytes
    // follow, highest first. Bit 0x80 beside the length says that a mask follows.
    if (n < 126) {
        frame.append(char(0x80 | n));
    } else if (n < 65536) {
        frame.append(char(0x80 | 126));
        frame.append(char((n >> 8) & 0xff));
        frame.append(char(n & 0xff));
    } else {
        frame.append(char(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((quint64(n) >> shift) & 0xff));
    }
    char mask[4];
    qToBigEndian(mask_key, mask);
    frame.append(mask, 4);
    const qsizetype start = frame.size();
    frame.append(payload);
    // The mask is applied to the copy inside the frame, so the caller's payload stays as it was.
    // The pointer is taken after the last append, since an append may move the storage.
    char *p = frame.data() + start;
    for (qint64 i = 0; i < n; ++i)
        p[i] = char(p[i] ^ mask[i & 3]);
    return frame;
}

QByteArray close_payload(int code, const QString &reason)
{
    // The code comes first in network byte order: 1000 is 0x03 0xE8.
    QByteArray payload(2, '\0');
    qToBigEndian(quint16(code), payload.data());
    // A control frame holds at most 125 bytes: the code and 123 of the reason.
    payload += reason.toUtf8().left(int(MAX_CONTROL_PAYLOAD - 2));
    return payload;
}

// The value of a header of the upgrade answer, names compared without case; "" when absent.
QByteArray header_value(const QList<QByteArray> &lines, const QByteArray &name)
{
    // The first match wins, and name must be given in lower case because only the line's side is
    // lowered. A line without a colon, such as the usual status line, is passed over.
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// Looks through a comma-separated header value, so "keep-alive, Upgrade" holds the token
// "upgrade". The token must be given in lower case.
bool has_token(const QByteArray &value, const QByteArray &token)
{
    for (const QByteArray &part : value.split(','))
        if (part.trimmed().toLower() == token)
            return true;
    return false;
}

} // namespace

WsLink::WsLink(qint64 max_message_bytes, QObject *parent) : QObject(parent), _max_message(max_message_bytes) {}

WsLink::~WsLink()
{
    if (_socket) {
        // Disconnected before the abort, or the state change it causes would call back into an
        // object that is being destroyed.
        QObject::disconnect(_socket, nullptr, this, nullptr);
        _socket->abort();
    }
}

bool WsLink::open(const QUrl &url)
{
    const bool secure = url.scheme() == u"wss";
    // _socket is not reset after a dial, so a link can be opened once; a further connection needs
    // a new WsLink.
    if (_socket || !url.isValid() || (!secure && url.scheme() != u"ws") || url.host().isEmpty())
        return false;
    _url = url;
    // A fresh 16-byte nonce for each link, sent as base64. The server's accept value is computed
    // from that text, so _key must stay unchanged until the answer is checked.
    QByteArray nonce(16, '\0');
    for (char &c : nonce)
        c = char(QRandomGenerator::global()->bounded(256));
    _key = nonce.toBase64();

    if (secure) {
        auto *ssl = new QSslSocket(this);
        // With TLS the upgrade request waits for the encrypted signal, not for the bare TCP
        // connection.
        connect(ssl, &QSslSocket::encrypted, this, &WsLink::on_transport_ready);
        // The errors are only noted for the close reason. They are not ignored, so a certificate
        // problem still ends the handshake.
        connect(ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
            QStringList texts;
            for (const QSslError &e : errors)
                texts << e.errorString();
            _tls_errors = texts.join(QStringLiteral("; "));
        });
        _socket = ssl;
    } else {
        _socket = new QTcpSocket(this);
        connect(_socket, &QTcpSocket::connected, this, &WsLink::on_transport_ready);
    }
    connect(_socket, &QAbstractSocket::stateChanged, this, &WsLink::on_socket_state);
    connect(_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::SslHandshakeFailedError)
            _tls_failed = true;
    });
    connect(_socket, &QIODevice::readyRead, this, &WsLink::on_ready_read);
    // Must come before dialling: on_socket_state does nothing while the link is Closed, which is
    // also its starting state, so a failed dial would otherwise go unreported.
    set_ready(Ready::Connecting);
    const quint16 port = quint16(url.port(secure ? 443 : 80));
    if (secure)
        static_cast<QSslSocket *>(_socket)->connectToHostEncrypted(url.host(), port);
    else
        _socket->connectToHost(url.host(), port);
    return true;
}

void WsLink::on_transport_ready()
{
    // Moves are small and wanted now.
    _socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QByteArray target = _url.path(QUrl::FullyEncoded).toUtf8();
    if (target.isEmpty())
        target = "/";
    if (_url.hasQuery())
        target += '?' + _url.query(QUrl::FullyEncoded).toUtf8();
    const bool secure = _url.scheme() == u"wss";
    QByteArray host = _url.host(QUrl::FullyEncoded).toUtf8();
    // A colon in the host means an IPv6 literal, which needs brackets to keep it apart from a
    // port: ::1 becomes [::1].
    if (host.contains(':'))
        host = '[' + host + ']';
    const int port = _url.port(-1);
    // The port is named only when it differs from the scheme's default: wss on 8443 adds ":8443",
    // wss on 443 adds nothing.
    if (port >= 0 && port != (secure ? 443 : 80))
        host += ':' + QByteArray::number(port);
    QByteArray request = "GET " + target + " HTTP/1.1\r\n";
    request += "Host: " + host + "\r\n";
    request += "Upgrade: websocket\r\nConnection: Upgrade\r\n";
    request += "Sec-WebSocket-Key: " + _key + "\r\n";
    request += "Sec-WebSocket-Version: 13\r\n\r\n";
    _socket->write(request);
}

void WsLink::on_socket_state(QAbstractSocket::SocketState state)
{
    // Only the end of the connection matters here. Once the link is Closed its outcome is settled
    // and must not be overwritten.
    if (state != QAbstractSocket::UnconnectedState || _ready == Ready::Closed)
        return;
    // After fail() or a close frame from the server the code and reason are already set. A close()
    // of ours that the server never answered does come through here: its code turns into 1006, but
    // a reason given to it is kept.
    if (!_failed && !_close_received) {
        // No close frame came: the link was lost, or never made.
        if (_tls_failed) {
            _close_code = CLOSE_TLS;
            _close_reason = QStringLiteral("TLS: ") + (_tls_errors.isEmpty() ? _socket->errorString() : _tls_errors);
        } else {
            _close_code = CLOSE_ABNORMAL;
            if (_close_reason.isEmpty() && _socket->error() != QAbstractSocket::UnknownSocketError)
                _close_reason = _socket->errorString();
        }
    }
    _buffer.clear();
    set_ready(Ready::Closed);
}

void WsLink::set_ready(Ready ready)
{
    if (_ready == ready)
        return;
    _ready = ready;
    // Slots may run inside this emit and call back into the link, so callers set the close code
    // and reason first and check the state again afterwards.
    emit ready_changed(ready);
}

void WsLink::on_ready_read()
{
    if (!_socket)
        return;
    const QByteArray incoming = _socket->readAll();
    if (_failed || _ready == Ready::Closed)
        return;
    _buffer += incoming;
    // The answer and the first frames can arrive in one read; whatever follows the answer stays in
    // _buffer and is parsed straight away.
    if (!_upgraded && !read_handshake())
        return;
    read_frames();
}

// False means either that more bytes are needed or that the link has failed; in both cases the
// caller must not go on to frames.
bool WsLink::read_handshake()
{
    const qsizetype end = _buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (_buffer.size() > MAX_HANDSHAKE_BYTES)
            fail(CLOSE_ABNORMAL, QStringLiteral("upgrade answer too long"));
        return false;
    }
    // Splitting on '\n' leaves a '\r' at the end of the lines, which the trimming of the status
    // line and header values removes.
    const QList<QByteArray> lines = _buffer.left(end).split('\n');
    const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
    if (status.size() < 2 || !status[0].startsWith("HTTP/") || status[1] != "101") {
        fail(CLOSE_ABNORMAL, QStringLiteral("upgrade refused: %1").arg(QString::fromLatin1(lines.value(0).trimmed().left(80))));
        return false;
    }
    // The SHA-1 of our key and the fixed GUID, in base64. A matching value shows that the peer
    // handled this very upgrade request and did not answer with some stored or unrelated 101.
    const QByteArray accept = QCryptographicHash::hash(_key + ACCEPT_GUID, QCryptographicHash::Sha1).toBase64();
    QString wrong;
    if (header_value(lines, "upgrade").toLower() != "websocket")
        wrong = QStringLiteral("no Upgrade: websocket");
    else if (!has_token(header_value(lines, "connection"), "upgrade"))
        wrong = QStringLiteral("no Connection: Upgrade");
    else if (header_value(lines, "sec-websocket-accept") != accept)
        wrong = QStringLiteral("wrong Sec-WebSocket-Accept");
    else if (!header_value(lines, "sec-websocket-extensions").isEmpty())
        wrong = QStringLiteral("an extension that was not asked for");
    else if (!header_value(lines, "sec-websocket-protocol").isEmpty())
        wrong = QStringLiteral("a subprotocol that was not asked for");
    if (!wrong.isEmpty()) {
        fail(CLOSE_ABNORMAL, QStringLiteral("bad upgrade answer: %1").arg(wrong));
        return false;
    }
    // Only the answer and its blank line (4 bytes) go. This happens before Open is announced, so
    // the buffer already begins at a frame when slots run.
    _buffer.remove(0, end + 4);
    _upgraded = true;
    set_ready(Ready::Open);
    return true;
}

void WsLink::read_frames()
{
    qsizetype pos = 0;
    // Checked anew for each frame, because handling one can emit signals whose slots close or
    // abort the link.
    while (!_failed && _upgraded && _ready != Ready::Closed && !_close_received) {
        const qsizetype avail = _buffer.size() - pos;
        if (avail < 2)
            break;
        const auto *p = reinterpret_cast<const uchar *>(_buffer.constData() + pos);
        const bool fin = p[0] & 0x80;
        const quint8 opcode = p[0] & 0x0f;
        const bool masked = p[1] & 0x80;
        const quint8 len7 = p[1] & 0x7f;
        // 2 bytes for a payload up to 125, 4 with a 16-bit length, 10 with a 64-bit one, and 4
        // more for a mask. The extended length may be read only once all of these have arrived.
        const qsizetype header = 2 + (len7 == 126 ? 2 : len7 == 127 ? 8 : 0) + (masked ? 4 : 0);
        if (avail < header)
            break;
        quint64 length = len7;
        if (len7 == 126)
            length = qFromBigEndian<quint16>(p + 2);
        else if (len7 == 127)
            length = qFromBigEndian<quint64>(p + 2);
        const bool control = opcode & 0x8;
        if (p[0] & 0x70) {
            fail(CLOSE_PROTOCOL_ERROR, QStringLiteral("reserved frame bits set"));
            break;
        }
        if (masked) {
            fail(CLOSE_PROTOCOL_ERROR, QStringLiteral("masked frame from the server"));
            break;
        }
        if (control ? (opcode != CLOSE && opcode != PING && opcode != PONG)
                    : (opcode != CONTINUATION && opcode != TEXT && opcode != BINARY)) {
            fail(CLOSE_PROTOCOL_ERROR, QStringLiteral("unknown opcode %1").arg(opcode));
            break;
        }
        // Control frames may come between the fragments of a message, so each must be whole and
        // short.
        if (control && (!fin || length > quint64(MAX_CONTROL_PAYLOAD))) {
            fail(CLOSE_PROTOCOL_ERROR, QStringLiteral("fragmented or oversized control frame"));
            break;
        }
        // Refused from the header, before any of it is held.
        if (length > quint64(_max_message) || (!control && quint64(_message.size()) + length > quint64(_max_message))) {
            // The sum counts what earlier fragments hold: with a limit of 1000, a fragment of 500
            // after 600 is refused although each fits alone. Control payloads are not added, as
            // they never join the message.
            fail(CLOSE_TOO_BIG, QStringLiteral("message larger than %1 bytes").arg(_max_message));
            break;
        }
        // The frame is incomplete. pos has not moved, so its header stays in the buffer and is
        // parsed again when more arrives.
        if (quint64(avail - header) < length)
            break;
        const QByteArray payload = _buffer.mid(pos + header, qsizetype(length));
        pos += header + qsizetype(length);
        if (!handle_frame(opcode, fin, payload))
            break;
    }
    // After a failure the buffer has been emptied and pos no longer applies to it. Otherwise the
    // consumed frames are dropped in one go and a partial one is kept.
    if (_failed || _ready == Ready::Closed)
        _buffer.clear();
    else
        _buffer.remove(0, pos);
}

bool WsLink::handle_frame(quint8 opcode, bool fin, const QByteArray &payload)
{
    switch (opcode) {
    case PING:
        // The pong returns the ping's payload. Nothing more may be sent after our close frame.
        if (!_close_sent)
            write_frame(PONG, payload);
        return true;
    case PONG:
        emit pong_received();
        return true;
    case CLOSE: {
        // A close payload is empty or starts with a two-byte code, so a single byte is malformed.
        if (payload.size() == 1) {
            fail(CLOSE_PROTOCOL_ERROR, QStringLiteral("close frame of one byte"));
            return false;
        }
        _close_received = true;
        _close_code = payload.isEmpty() ? CLOSE_NO_STATUS : int(qFromBigEndian<quint16>(payload.constData()));
        _close_reason = QString::fromUtf8(payload.mid(2));
        if (!_close_sent) {
            // Echo the code, as the protocol asks, then let the server end the TCP link.
            write_frame(CLOSE, payload.isEmpty() ? QByteArray() : payload.left(2));
            _close_sent = true;
        }
        // Set before disconnecting: the socket may become unconnected inside that call, and
        // Closing set afterwards would undo Closed.
        set_ready(Ready::Closing);
        if (_socket)
            _socket->disconnectFromHost();
        return false;
    }
    case TEXT:
    case BINARY:
        // A fragmented message must finish before another data frame starts one; only CONTINUATION
        // may extend it.
        if (_in_message) {
            fail(CLOSE_PROTOCOL_ERROR, QStringLiteral("a new message inside a fragmented one"));
            return false;
        }
        _in_message = true;
        _message_opcode = opcode;
        _message = payload;
        break;
    case CONTINUATION:
        if (!_in_message) {
            fail(CLOSE_PROTOCOL_ERROR, QStringLiteral("continuation without a message"));
            return false;
        }
        _message += payload;
        break;
    default:
        return true;
    }
    if (fin)
        finish_message();
    return !_failed && _ready != Ready::Closed;
}

void WsLink::finish_message()
{
    _in_message = false;
    // The message state is reset before any signal goes out, so a slot finds the link ready for
    // the next message.
    const QByteArray bytes = std::exchange(_message, QByteArray());
    // After our close, what the server still sends is not read.
    if (_close_sent)
        return;
    if (_message_opcode == BINARY) {
        emit binary_received(bytes);
        return;
    }
    // The whole message at once: a character may straddle frames.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // Stateless makes a character cut off at the end an error instead of saving it for a later
    // call, and ConvertInitialBom keeps a leading byte order mark in the text. The conversion
    // happens here, so hasError() has to come after it.
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        fail(CLOSE_BAD_DATA, QStringLiteral("text message is not UTF-8"));
        return;
    }
    emit text_received(text);
}

void WsLink::fail(int code, const QString &reason)
{
    // The first failure wins; later ones leave its code and reason alone.
    if (_failed)
        return;
    _failed = true;
    _close_code = code;
    _close_reason = reason;
    _buffer.clear();
    _message.clear();
    // Before the upgrade the server does not speak frames, so the socket is then cut without one.
    // The flush is needed because abort() discards bytes still queued.
    if (_upgraded && !_close_sent && _socket && _socket->state() == QAbstractSocket::ConnectedState) {
        write_frame(CLOSE, close_payload(code, reason));
        _close_sent = true;
        _socket->flush();
    }
    if (_socket)
        _socket->abort();
    // Has an effect only when the abort did not already bring the link to Closed through
    // on_socket_state.
    set_ready(Ready::Closed);
}

bool WsLink::write_frame(quint8 opcode, const QByteArray &payload)
{
    if (!_socket || _socket->state() != QAbstractSocket::ConnectedState)
        return false;
    // Each frame gets a new mask key. A true result means the socket took the whole frame, not
    // that the server received it.
    const QByteArray frame = client_frame(opcode, payload, QRandomGenerator::global()->generate());
    return _socket->write(frame) == frame.size();
}

bool WsLink::send_text(const QByteArray &utf8)
{
    return _ready == Ready::Open && write_frame(TEXT, utf8);
}

bool WsLink::ping(const QByteArray &payload)
{
    return _ready == Ready::Open && write_frame(PING, payload.left(int(MAX_CONTROL_PAYLOAD)));
}

void WsLink::close(int code, const QString &reason)
{
    // No close frame can be sent before the upgrade is done, so the attempt is simply cut.
    if (_ready == Ready::Connecting) {
        abort();
        return;
    }
    if (_ready != Ready::Open)
        return;
    write_frame(CLOSE, close_payload(code, reason));
    // From here on pings go unanswered, finished messages are dropped and the server's close frame
    // is not echoed. That frame's code and reason will replace the ones stored below.
    _close_sent = true;
    _close_code = code;
    _close_reason = reason;
    set_ready(Ready::Closing);
    flush();
}

void WsLink::abort()
{
    if (_socket)
        _socket->abort();
    set_ready(Ready::Closed);
}

void WsLink::flush()
{
    if (_socket)
        _socket->flush();
}
