#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QTcpSocket;

// A WebSocket client link of our own (RFC 6455: no extension, no subprotocol) on a
// QTcpSocket, or a QSslSocket for wss. QWebSocket 6.4 decodes every frame of a text
// message alone and closes with 1007 when a frame ends inside a UTF-8 character, which
// the protocol allows and real servers do; here a text message is decoded and checked
// once it is whole.
//
// The close code tells how a link ended: the server's code (1005 when its close frame
// had none), ours when we failed the link, 1006 when the link was lost without a close
// frame, 1015 when the TLS handshake failed; close_reason() says why in words.
class WsLink : public QObject
{
    Q_OBJECT
public:
    enum class Ready { Connecting, Open, Closing, Closed };
    Q_ENUM(Ready)

    static constexpr int CLOSE_NORMAL = 1000;
    static constexpr int CLOSE_PROTOCOL_ERROR = 1002;
    static constexpr int CLOSE_NO_STATUS = 1005;
    static constexpr int CLOSE_ABNORMAL = 1006;
    static constexpr int CLOSE_BAD_DATA = 1007;
    static constexpr int CLOSE_TOO_BIG = 1009;
    static constexpr int CLOSE_TLS = 1015;
    // Far above any upgrade answer; a server that sends more is not one.
    static constexpr qint64 MAX_HANDSHAKE_BYTES = 16 * 1024;

    // A message or frame above max_message_bytes fails the link with 1009.
    explicit WsLink(qint64 max_message_bytes, QObject *parent = nullptr);
    ~WsLink() override;

    // Dials a ws:// or wss:// URL; false (and nothing dialled) for any other.
    bool open(const QUrl &url);
    // One masked frame each; false unless the link is open.
    bool send_text(const QByteArray &utf8);
    bool ping(const QByteArray &payload = {});
    // Sends a close frame and waits for the server's close; the link is Closed when the
    // server ends it (the caller decides how long to wait before abort()).
    void close(int code = CLOSE_NORMAL, const QString &reason = {});
    // Cuts the connection at once.
    void abort();
    // Writes what is queued without waiting.
    void flush();

    Ready ready() const { return _ready; }
    int close_code() const { return _close_code; }
    QString close_reason() const { return _close_reason; }

signals:
    void ready_changed(WsLink::Ready ready);
    void text_received(const QString &text);
    void binary_received(const QByteArray &bytes);
    void pong_received();

private:
    void on_socket_state(QAbstractSocket::SocketState state);
    void on_transport_ready();
    void on_ready_read();
    bool read_handshake();
    void read_frames();
    // Returns false once the link has failed or closed.
    bool handle_frame(quint8 opcode, bool fin, const QByteArray &payload);
    void finish_message();
    void fail(int code, const QString &reason);
    void set_ready(Ready ready);
    bool write_frame(quint8 opcode, const QByteArray &payload);

    const qint64 _max_message;
    QTcpSocket *_socket = nullptr;
    QUrl _url;
    QByteArray _key;
    QByteArray _buffer;
    bool _upgraded = false;
    Ready _ready = Ready::Closed;
    int _close_code = CLOSE_ABNORMAL;
    QString _close_reason;
    bool _close_sent = false;
    bool _close_received = false;
    bool _failed = false;
    bool _tls_failed = false;
    QString _tls_errors;
    // The message being reassembled from its frames.
    bool _in_message = false;
    quint8 _message_opcode = 0;
    QByteArray _message;
};
