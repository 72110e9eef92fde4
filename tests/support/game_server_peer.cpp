/*
 * Runs a WebSocket server on loopback addresses, records each text frame that arrives and answers
 * authentication frames as the chosen mode says. Accepted sockets go into one list, and a socket's
 * position there is the connection number carried by its frames and signals and taken by the
 * sending calls. A listen call must come first, since it creates the servers and picks the port
 * that stopping and resuming then keep.
 */
#include "support/game_server_peer.h"

#include "core/clock.h"
#include "core/network/message_type.h"
#include "support/test_tls.h"

#include <QHostAddress>

GameServerPeer::GameServerPeer(QObject *parent) : QObject(parent) {}

GameServerPeer::~GameServerPeer()
{
    // An entry may be null by now; abort drops the rest at once, without a closing handshake.
    for (auto &c : _connections)
        if (c)
            c->abort();
}

bool GameServerPeer::listen(bool also_second_host)
{
    _second = also_second_host;
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Drops the first server of a failed attempt, so its port is released before a new pair is
        // tried.
        _servers.clear();
        auto first = std::make_unique<QWebSocketServer>(QStringLiteral("peer"), QWebSocketServer::NonSecureMode);
        if (!first->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
            continue;
        // Listening on port 0 lets the system pick a free port. The second host must then use the
        // same number, which is why the pair is retried up to 20 times.
        _port = first->serverPort();
        QWebSocketServer *raw = first.get();
        connect(raw, &QWebSocketServer::newConnection, this, [this, raw] { on_new_connection(raw); });
        _servers.push_back(std::move(first));
        if (!also_second_host)
            return true;
        auto second = std::make_unique<QWebSocketServer>(QStringLiteral("peer2"), QWebSocketServer::NonSecureMode);
        if (!second->listen(QHostAddress(QStringLiteral("127.0.0.2")), quint16(_port)))
            continue; // that port is taken on the second host: pick another pair
        QWebSocketServer *raw2 = second.get();
        connect(raw2, &QWebSocketServer::newConnection, this, [this, raw2] { on_new_connection(raw2); });
        _servers.push_back(std::move(second));
        return true;
    }
    return false;
}

bool GameServerPeer::listen_tls()
{
    _servers.clear();
    auto server = std::make_unique<QWebSocketServer>(QStringLiteral("peer-tls"), QWebSocketServer::SecureMode);
    server->setSslConfiguration(TestTls::server_configuration());
    if (!server->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
        return false;
    _port = server->serverPort();
    QWebSocketServer *raw = server.get();
    connect(raw, &QWebSocketServer::newConnection, this, [this, raw] { on_new_connection(raw); });
    _servers.push_back(std::move(server));
    return true;
}

bool GameServerPeer::resume_listening()
{
    bool ok = true;
    for (auto &s : _servers)
        if (!s->isListening())
            ok = s->listen(s.get() == _servers.front().get() ? QHostAddress(QStringLiteral("127.0.0.1"))
                                                             : QHostAddress(QStringLiteral("127.0.0.2")),
                           quint16(_port)) && ok;
    return ok;
}

void GameServerPeer::stop_listening()
{
    for (auto &s : _servers)
        s->close();
}

void GameServerPeer::on_new_connection(QWebSocketServer *server)
{
    while (QWebSocket *sock = server->nextPendingConnection()) {
        // Qt makes the socket a child of its server; taking it over lets it outlive that server
        // when the list is cleared.
        sock->setParent(this);
        const int index = int(_connections.size());
        // Stored before the path check, so a refused connection uses up a number too: if the first
        // socket asks for a wrong path, the next good one is 1.
        _connections.push_back(sock);
        if (sock->requestUrl().path() != u"/ws") {
            sock->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown path"));
            continue;
        }
        connect(sock, &QWebSocket::textMessageReceived, this, [this, index](const QString &t) { on_text(index, t); });
        emit client_connected(index);
    }
}

void GameServerPeer::on_text(int connection, const QString &text)
{
    QWebSocket *sock = _connections.value(connection);
    Frame f{connection, sock ? sock->localAddress().toString() : QString(), text, Wire::decode(text), Clock::monotonic_sec()};
    // The frame is recorded and announced before any answer, so a directly connected slot can
    // still change auth_mode for this very frame.
    _frames.push_back(f);
    emit frame_received(f.env.type);
    if (f.env.type != MessageType::PLAYER_AUTHENTICATE || auth_mode == AuthMode::Silent)
        return;
    const QString token = Wire::as_str(f.env.data, QStringLiteral("SessionToken"));
    QJsonObject answer;
    if (auth_mode == AuthMode::Refuse) {
        // Refuse mode wins over token_check, which isn't called then. Without a token_check, any
        // token is accepted.
        answer = {{"Success", false}, {"ErrorCode", refuse_code}, {"Message", refuse_message}};
    } else if (token_check && !token_check(token)) {
        answer = {{"Success", false}, {"ErrorCode", "INVALID_TOKEN"}, {"Message", "session token rejected"}};
    } else {
        answer = {{"Success", true}, {"ServerVersion", server_version}};
    }
    push(MessageType::AUTHENTICATION_RESPONSE, answer, connection);
    // Emitted after the answer is sent, so whatever a slot pushes to this connection follows the
    // authentication response.
    if (answer.value("Success").toBool())
        emit authenticated_connection(connection, Wire::as_str(f.env.data, QStringLiteral("TitlePlayerId")));
}

QWebSocket *GameServerPeer::target(int connection) const
{
    // A negative number means the newest socket still connected: with 0 and 1 open and 2 closed,
    // it gives 1. An explicit number is looked up without a state check, and one out of range
    // gives null, which makes the sending calls do nothing.
    if (connection < 0) {
        for (int i = int(_connections.size()) - 1; i >= 0; --i)
            if (_connections[i] && _connections[i]->state() == QAbstractSocket::ConnectedState)
                return _connections[i];
        return nullptr;
    }
    return _connections.value(connection);
}

void GameServerPeer::push_text(const QString &text, int connection)
{
    if (QWebSocket *s = target(connection))
        s->sendTextMessage(text);
}

void GameServerPeer::push(int type, const QJsonObject &data, int connection)
{
    push_text(Wire::encode(type, QStringLiteral("server"), data), connection);
}

void GameServerPeer::close_connection(int code, int connection)
{
    if (QWebSocket *s = target(connection))
        s->close(QWebSocketProtocol::CloseCode(code), QStringLiteral("closed by peer"));
}

int GameServerPeer::open_connection_count() const
{
    int n = 0;
    for (const auto &c : _connections)
        n += (c && c->state() == QAbstractSocket::ConnectedState) ? 1 : 0;
    return n;
}

std::vector<GameServerPeer::Frame> GameServerPeer::frames_of(int type) const
{
    std::vector<Frame> out;
    for (const auto &f : _frames)
        if (f.env.type == type)
            out.push_back(f);
    return out;
}
