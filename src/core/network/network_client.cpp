#include "core/network/network_client.h"

#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "core/network/wire.h"

#include <QDebug>
#include <QUrl>

namespace {
const char *truth(bool b)
{
    return b ? "true" : "false";
}
} // namespace

NetworkClient::NetworkClient(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("NetworkClient"));
    make_socket();
    _ticker_id = FrameTicker::Instance()->add(this, [this](double delta) { process(delta); });
}

NetworkClient::~NetworkClient()
{
    FrameTicker::Instance()->remove(_ticker_id);
    if (_socket) {
        QObject::disconnect(_socket, nullptr, this, nullptr);
        _socket->abort();
    }
}

void NetworkClient::make_socket()
{
    _socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    auto events = std::make_shared<std::vector<Event>>();
    _events = events;
    QWebSocket *sock = _socket;
    connect(sock, &QWebSocket::stateChanged, this, [events, sock, this](QAbstractSocket::SocketState s) {
        Ready r = Ready::Connecting;
        switch (s) {
        case QAbstractSocket::ConnectedState:
            r = Ready::Open;
            break;
        case QAbstractSocket::ClosingState:
            r = Ready::Closing;
            break;
        case QAbstractSocket::UnconnectedState:
            r = Ready::Closed;
            if (sock == _socket)
                _close_code = int(sock->closeCode());
            break;
        default:
            break;
        }
        events->push_back(Event{false, r, {}});
    });
    connect(sock, &QWebSocket::textMessageReceived, this,
            [events](const QString &text) { events->push_back(Event{true, Ready::Open, text}); });
    connect(sock, &QWebSocket::binaryMessageReceived, this, [events](const QByteArray &bytes) {
        events->push_back(Event{true, Ready::Open, QString::fromUtf8(bytes)});
    });
}

void NetworkClient::drop_socket()
{
    if (_socket) {
        QWebSocket *old = _socket;
        QObject::disconnect(old, nullptr, this, nullptr);
        old->abort();
        old->deleteLater();
    }
    make_socket();
    _last_ready = Ready::Closed;
}

void NetworkClient::set_state(int s)
{
    if (s == _state)
        return;
    const int old = _state;
    _state = s;
    emit state_changed(old, s);
}

void NetworkClient::configure(const QString &host, int port, bool secure, const QStringList &fallback_hosts)
{
    const QString scheme = secure ? QStringLiteral("wss") : QStringLiteral("ws");
    const QString pattern = QStringLiteral("%1://%2:%3/ws");
    QStringList list{pattern.arg(scheme, host).arg(port)};
    for (const QString &fb : fallback_hosts) {
        if (fb.isEmpty() || fb == host)
            continue;
        list << pattern.arg(scheme, fb).arg(port);
    }
    _addresses = list;
}

QString NetworkClient::url_for(int counter) const
{
    return _addresses.at(counter % _addresses.size());
}

bool NetworkClient::socket_open() const
{
    return _socket && _socket->state() == QAbstractSocket::ConnectedState;
}

void NetworkClient::connect_to_server()
{
    if (_state == CONNECTING || _state == CONNECTED || _state == AUTHENTICATING || _state == AUTHENTICATED)
        return;
    _redials = 0;
    _redial_countdown = -1.0;
    set_state(CONNECTING);
    dial();
}

void NetworkClient::disconnect_from_server()
{
    _cred_valid = false;
    _redials = 0;
    _redial_countdown = -1.0;
    // What was sent just before (a logout's cancel) must leave before the socket is cut.
    if (_socket && socket_open())
        _socket->flush();
    drop_socket();
    set_state(DISCONNECTED);
}

void NetworkClient::retry_connection()
{
    drop_socket();
    apply_retry_rule();
}

bool NetworkClient::is_connected_state() const
{
    return _state == CONNECTED || _state == AUTHENTICATING || _state == AUTHENTICATED;
}

bool NetworkClient::is_authenticated() const
{
    return _state == AUTHENTICATED;
}

void NetworkClient::dial()
{
    const QString url = url_for(_redials);
    // A fresh socket for every dial, so nothing of an earlier attempt leaks in.
    drop_socket();
    const QUrl parsed(url);
    if (!parsed.isValid() || (parsed.scheme() != u"ws" && parsed.scheme() != u"wss") || parsed.host().isEmpty()) {
        qCritical().noquote() << QStringLiteral("NetworkClient: connect_to_url(%1) failed: %2").arg(url).arg(31);
        apply_retry_rule();
        return;
    }
    _socket->open(parsed);
    qInfo().noquote() << QStringLiteral("NetworkClient: connecting to %1 ...").arg(url);
}

void NetworkClient::apply_retry_rule()
{
    if (_state == DISCONNECTED)
        return;
    if (_redials < MAX_REDIALS) {
        _redials += 1;
        set_state(_cred_valid ? RECONNECTING : CONNECTING);
        _redial_countdown = REDIAL_DELAY;
        qInfo().noquote() << QStringLiteral("NetworkClient: (re)dial %1/%2 to %3 in %4s")
                                 .arg(_redials)
                                 .arg(MAX_REDIALS)
                                 .arg(url_for(_redials))
                                 .arg(REDIAL_DELAY, 0, 'f', 1);
        return;
    }
    _redial_countdown = -1.0;
    set_state(FAILED);
}

void NetworkClient::process(double delta)
{
    if (_redial_countdown >= 0.0) {
        _redial_countdown -= delta;
        if (_redial_countdown <= 1e-9) {
            _redial_countdown = -1.0;
            dial();
        }
    }

    // Handle what the socket reported since the last frame, in order. A handler may
    // drop the socket; then the rest of the old socket's events are discarded.
    auto events = _events;
    size_t i = 0;
    while (events == _events && i < events->size()) {
        const Event ev = (*events)[i++];
        if (ev.is_frame) {
            if (_last_ready == Ready::Open)
                dispatch(ev.text);
            continue;
        }
        if (ev.ready == _last_ready)
            continue;
        _last_ready = ev.ready;
        if (ev.ready == Ready::Open)
            on_open();
        else if (ev.ready == Ready::Closed)
            on_closed();
    }
    if (events == _events)
        events->clear();

    if (_last_ready == Ready::Open && _state == AUTHENTICATED) {
        _heartbeat_acc += delta;
        if (_heartbeat_acc >= HEARTBEAT_INTERVAL) {
            _heartbeat_acc = 0.0;
            send_heartbeat();
        }
    }
}

void NetworkClient::on_open()
{
    const bool was_reconnecting = _state == RECONNECTING;
    set_state(CONNECTED);
    qInfo().noquote() << QStringLiteral("NetworkClient: connected to server");
    if (was_reconnecting && _cred_valid && !_cred_id.isEmpty()) {
        if (prepare_auth)
            prepare_auth();
        else
            send_authentication(_cred_id, _cred_name, _cred_token, _cred_guest);
    }
}

void NetworkClient::on_closed()
{
    qInfo().noquote() << QStringLiteral("NetworkClient: connection closed (code=%1)").arg(_close_code);
    emit disconnected();
    apply_retry_rule();
}

NetworkClient::Unsubscribe NetworkClient::subscribe(int type, Handler handler, QObject *owner)
{
    const quint64 id = _next_registration++;
    _handlers[type].push_back(Registration{id, std::move(handler), owner, owner != nullptr});
    QPointer<NetworkClient> self(this);
    return [self, type, id] {
        if (!self)
            return;
        auto it = self->_handlers.find(type);
        if (it == self->_handlers.end())
            return;
        auto &list = it->second;
        for (auto r = list.begin(); r != list.end(); ++r) {
            if (r->id == id) {
                list.erase(r);
                break;
            }
        }
        if (list.empty())
            self->_handlers.erase(it);
    };
}

int NetworkClient::handler_count(int type) const
{
    auto it = _handlers.find(type);
    return it == _handlers.end() ? 0 : int(it->second.size());
}

bool NetworkClient::send(int type, const QString &player_id, const QJsonObject &data)
{
    // The state alone is not enough: a socket that is not open would lose the frame.
    if (!is_connected_state() || !socket_open()) {
        qWarning().noquote() << QStringLiteral("NetworkClient: cannot send %1, not connected (state=%2)").arg(type).arg(_state);
        return false;
    }
    _socket->sendTextMessage(Wire::encode(type, player_id, data));
    return true;
}

void NetworkClient::send_authentication(const QString &title_player_id, const QString &display_name,
                                        const QString &session_token, bool is_guest)
{
    _cred_id = title_player_id;
    _cred_name = display_name;
    _cred_token = session_token;
    _cred_guest = is_guest;
    _cred_valid = true;
    if (!socket_open() || _last_ready != Ready::Open) {
        // Without an open socket the handshake would be lost and the client would wait
        // in AUTHENTICATING for good. Keep the state and the credentials: a pending close
        // redials in RECONNECTING and authenticates on open; an idle client still
        // answers connect_to_server.
        qWarning().noquote() << QStringLiteral("NetworkClient: auth for %1 deferred, socket not open (state=%2)")
                                    .arg(title_player_id)
                                    .arg(_state);
        return;
    }
    QJsonObject data;
    data.insert(QStringLiteral("TitlePlayerId"), title_player_id);
    data.insert(QStringLiteral("DisplayName"), display_name);
    data.insert(QStringLiteral("SessionToken"), session_token);
    data.insert(QStringLiteral("IsGuest"), is_guest);
    data.insert(QStringLiteral("IsRefresh"), false);
    set_state(AUTHENTICATING);
    _socket->sendTextMessage(Wire::encode(MessageType::PLAYER_AUTHENTICATE, title_player_id, data));
    qInfo().noquote() << QStringLiteral("NetworkClient: sent auth for %1 (%2), guest=%3")
                             .arg(display_name, title_player_id, truth(is_guest));
}

void NetworkClient::refresh_session(const QString &title_player_id, const QString &display_name, const QString &session_token)
{
    _cred_token = session_token;
    QJsonObject data;
    data.insert(QStringLiteral("TitlePlayerId"), title_player_id);
    data.insert(QStringLiteral("DisplayName"), display_name);
    data.insert(QStringLiteral("SessionToken"), session_token);
    data.insert(QStringLiteral("IsGuest"), _cred_guest);
    data.insert(QStringLiteral("IsRefresh"), true);
    send(MessageType::PLAYER_AUTHENTICATE, title_player_id, data);
}

void NetworkClient::send_heartbeat()
{
    QJsonObject data;
    data.insert(QStringLiteral("timestamp"), Wire::now_ms());
    send(MessageType::HEARTBEAT, _cred_id, data);
}

void NetworkClient::dispatch(const QString &text)
{
    Wire::Envelope env = Wire::decode(text);
    if (!env.ok) {
        qWarning().noquote() << QStringLiteral("NetworkClient: malformed frame ignored");
        return;
    }
    if (env.type == MessageType::AUTHENTICATION_RESPONSE) {
        handle_auth_response(env.data);
        return;
    }
    auto it = _handlers.find(env.type);
    if (it == _handlers.end())
        return;
    // A copy: handlers added or removed during this dispatch count from the next frame.
    const std::vector<Registration> list = it->second;
    for (const Registration &r : list) {
        if (r.has_owner && !r.owner)
            continue;
        r.handler(env.data);
    }
}

void NetworkClient::handle_auth_response(const QJsonObject &data)
{
    const bool success = Wire::as_bool(data, QStringLiteral("Success"), false);
    if (success) {
        _redials = 0;
        set_state(AUTHENTICATED);
        _server_version = Wire::as_str(data, QStringLiteral("ServerVersion"), QString());
        qInfo().noquote() << QStringLiteral("NetworkClient: auth success (serverVersion=%1)").arg(_server_version);
        emit authenticated(data);
        return;
    }
    const QString code = Wire::as_str(data, QStringLiteral("ErrorCode"), QString());
    const QString message = Wire::as_str(data, QStringLiteral("Message"), QStringLiteral("auth_failed"));
    qWarning().noquote() << QStringLiteral("NetworkClient: auth failed: %1 %2").arg(code, message);
    if (_state == AUTHENTICATED)
        return;
    emit authentication_failed(code, message);
}
