#include "support/loopback_http_server.h"

#include "core/clock.h"

#include <QHostAddress>

LoopbackHttpServer::LoopbackHttpServer(QObject *parent) : QObject(parent)
{
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = _server.nextPendingConnection()) {
            _conns.push_back({socket, {}, false});
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { on_ready(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    close();
}

bool LoopbackHttpServer::listen()
{
    return _server.listen(QHostAddress::LocalHost, 0);
}

void LoopbackHttpServer::close()
{
    _server.close();
    for (auto &c : _conns)
        if (c.socket)
            c.socket->abort();
    _conns.clear();
    _held.clear();
}

QString LoopbackHttpServer::base_url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

int LoopbackHttpServer::held_count() const
{
    int n = 0;
    for (const auto &h : _held)
        n += h.socket ? 1 : 0;
    return n;
}

int LoopbackHttpServer::open_now() const
{
    return held_count();
}

int LoopbackHttpServer::status_for(const Request &, int scripted)
{
    return scripted;
}

void LoopbackHttpServer::on_ready(QTcpSocket *socket)
{
    Conn *conn = nullptr;
    for (auto &c : _conns)
        if (c.socket == socket)
            conn = &c;
    if (!conn || conn->answered)
        return;
    conn->buffer += socket->readAll();
    const qsizetype head_end = conn->buffer.indexOf("\r\n\r\n");
    if (head_end < 0)
        return;
    Request req;
    const QList<QByteArray> lines = conn->buffer.left(head_end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    req.method = first.value(0);
    req.target = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            req.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    const qsizetype length = req.headers.value("content-length", "0").toLongLong();
    if (conn->buffer.size() - (head_end + 4) < length)
        return;
    req.body = conn->buffer.mid(head_end + 4, length);
    req.at = Clock::monotonic_sec();
    conn->answered = true;

    int scripted = default_status;
    if (!script.empty()) {
        scripted = script.front();
        script.pop_front();
    }
    _requests.push_back(req);
    on_request(req);
    const int status = status_for(req, scripted);
    if (hold) {
        _held.push_back({socket, status});
        _max_open = qMax(_max_open, open_now());
    } else {
        _max_open = qMax(_max_open, 1);
        answer(socket, status);
    }
    emit request_received(int(_requests.size()) - 1);
}

void LoopbackHttpServer::answer(QTcpSocket *socket, int status)
{
    if (!socket)
        return;
    const QByteArray location =
        status >= 300 && status <= 399 && !redirect_to.isEmpty() ? "Location: " + redirect_to + "\r\n" : QByteArray();
    const QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\n" + location +
                             "Content-Length: 0\r\nConnection: close\r\n\r\n";
    socket->write(reply);
    socket->flush();
    socket->disconnectFromHost();
}

void LoopbackHttpServer::release(int status)
{
    while (!_held.empty()) {
        const Held h = _held.front();
        _held.pop_front();
        if (h.socket) {
            answer(h.socket, status < 0 ? h.status : status);
            return;
        }
    }
}

void LoopbackHttpServer::release_all(int status)
{
    while (!_held.empty())
        release(status);
}
