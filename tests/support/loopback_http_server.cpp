#include "support/loopback_http_server.h"

#include "core/clock.h"
#include "support/test_tls.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSslServer>
#include <QSslSocket>
#include <QUrl>
#include <QUrlQuery>

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

// --- Request / Answer ---------------------------------------------------------------

QString LoopbackHttpServer::Request::query_item(const QString &key) const
{
    return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
}

QJsonObject LoopbackHttpServer::Request::json() const
{
    return QJsonDocument::fromJson(body).object();
}

QString LoopbackHttpServer::Request::bearer() const
{
    const QString h = header(QStringLiteral("authorization"));
    return h.startsWith(u"Bearer ") ? h.mid(7) : QString();
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::json(int status, const QJsonValue &value)
{
    Answer a;
    a.status = status;
    a.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    if (value.isObject())
        a.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        a.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        const QByteArray w = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        a.body = w.mid(1, w.size() - 2);
    }
    return a;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::text(int status, const QByteArray &body,
                                                            const QByteArray &content_type)
{
    Answer a;
    a.status = status;
    a.headers.append(qMakePair(QByteArray("Content-Type"), content_type));
    a.body = body;
    return a;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::no_body(int status)
{
    Answer a;
    a.status = status;
    return a;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::error(int status, const QString &name)
{
    return json(status, QJsonObject{{"error", name}});
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::redirect(int status, const QString &location)
{
    Answer a;
    a.status = status;
    a.headers.append(qMakePair(QByteArray("Location"), location.toUtf8()));
    return a;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::close()
{
    Answer a;
    a.mode = Mode::Close;
    return a;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::hold()
{
    Answer a;
    a.mode = Mode::Hold;
    return a;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::stall_midway(int status, const QByteArray &body)
{
    Answer a = text(status, body, "application/json");
    a.mode = Mode::Stall;
    return a;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::cut_short(int status, const QByteArray &body)
{
    Answer a = bytes(status, body);
    a.mode = Mode::Cut;
    return a;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::bytes(int status, const QByteArray &body)
{
    return text(status, body, "application/octet-stream");
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::endless(int status, const QByteArray &body, qint64 up_to)
{
    Answer a = bytes(status, body);
    a.mode = Mode::Endless;
    a.up_to = up_to;
    a.close_after = true;
    return a;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::after(double seconds) const
{
    Answer a = *this;
    a.delay_sec = seconds;
    return a;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::closing() const
{
    Answer a = *this;
    a.close_after = true;
    return a;
}

// --- Server ---------------------------------------------------------------------------

LoopbackHttpServer::LoopbackHttpServer(QObject *parent) : QObject(parent) {}

LoopbackHttpServer::~LoopbackHttpServer()
{
    close();
}

bool LoopbackHttpServer::listen(bool also_second_host)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        _servers.clear();
        auto first = std::make_unique<QTcpServer>();
        if (!first->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
            continue;
        _port = first->serverPort();
        QTcpServer *raw = first.get();
        connect(raw, &QTcpServer::newConnection, this, [this, raw] { on_new_connection(raw); });
        _servers.push_back(std::move(first));
        if (!also_second_host)
            return true;
        auto second = std::make_unique<QTcpServer>();
        if (!second->listen(QHostAddress(QStringLiteral("127.0.0.2")), quint16(_port)))
            continue; // taken on the second host: try another pair
        QTcpServer *raw2 = second.get();
        connect(raw2, &QTcpServer::newConnection, this, [this, raw2] { on_new_connection(raw2); });
        _servers.push_back(std::move(second));
        return true;
    }
    return false;
}

bool LoopbackHttpServer::listen_tls()
{
    _servers.clear();
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(TestTls::server_configuration());
    if (!server->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
        return false;
    _port = server->serverPort();
    _tls = true;
    QTcpServer *raw = server.get();
    // A TLS server offers a connection once its handshake is done.
    connect(server.get(), &QSslServer::pendingConnectionAvailable, this, [this, raw] { on_new_connection(raw); });
    _servers.push_back(std::move(server));
    return true;
}

void LoopbackHttpServer::stop_listening()
{
    for (auto &s : _servers)
        s->close();
}

void LoopbackHttpServer::close()
{
    stop_listening();
    for (auto &c : _conns)
        if (c->socket)
            c->socket->abort();
    _conns.clear();
    _held.clear();
}

QString LoopbackHttpServer::base_url() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(_port);
}

QString LoopbackHttpServer::second_base_url() const
{
    return QStringLiteral("http://127.0.0.2:%1").arg(_port);
}

void LoopbackHttpServer::on_new_connection(QTcpServer *server)
{
    while (QTcpSocket *sock = server->nextPendingConnection()) {
        sock->setParent(this);
        auto conn = std::make_shared<Conn>();
        conn->socket = sock;
        conn->index = int(_conns.size());
        _conns.push_back(conn);
        std::weak_ptr<Conn> weak = conn;
        connect(sock, &QTcpSocket::readyRead, this, [this, weak] {
            if (auto c = weak.lock()) {
                c->buffer += c->socket->readAll();
                process(c);
            }
        });
        connect(sock, &QTcpSocket::disconnected, sock, &QObject::deleteLater);
    }
}

int LoopbackHttpServer::open_now() const
{
    return held_count() + _delayed;
}

void LoopbackHttpServer::process(const std::shared_ptr<Conn> &conn)
{
    while (!conn->busy && conn->socket) {
        const qsizetype head_end = conn->buffer.indexOf("\r\n\r\n");
        if (head_end < 0)
            return;
        const QList<QByteArray> lines = conn->buffer.left(head_end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        Request r;
        r.connection = conn->index;
        r.host = conn->socket->localAddress().toString();
        r.method = QString::fromLatin1(first.value(0));
        r.target = QString::fromLatin1(first.value(1));
        const qsizetype q = r.target.indexOf(u'?');
        r.path = q < 0 ? r.target : r.target.left(q);
        r.query = q < 0 ? QString() : r.target.mid(q + 1);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                r.headers.insert(QString::fromLatin1(line.left(colon)).trimmed().toLower(),
                                 QString::fromUtf8(line.mid(colon + 1)).trimmed());
        }
        const qsizetype length = r.headers.value(QStringLiteral("content-length")).toLongLong();
        if (conn->buffer.size() < head_end + 4 + length)
            return;
        r.body = conn->buffer.mid(head_end + 4, length);
        conn->buffer.remove(0, head_end + 4 + length);
        r.index = int(_requests.size());
        r.at = Clock::monotonic_sec();
        _requests.push_back(r);
        on_request(r);

        Answer a = dispatch(r);
        if (added_delay_sec > 0.0 && a.mode == Answer::Mode::Respond)
            a.delay_sec += added_delay_sec;
        conn->busy = true;
        if (a.mode == Answer::Mode::Hold) {
            _held.push_back({r.index, conn});
        } else if (a.mode == Answer::Mode::Close) {
            conn->socket->abort();
        } else if (a.delay_sec > 0.0) {
            ++_delayed;
            std::weak_ptr<Conn> weak = conn;
            Clock::call_later(a.delay_sec, conn->socket, [this, weak, a] {
                --_delayed;
                if (auto c = weak.lock()) {
                    write_answer(c, a);
                    process(c);
                }
            });
        }
        _max_open = qMax(_max_open, qMax(1, open_now()));
        emit request_received(r.index);
        // Held, closed and delayed answers are on their way already; the rest (a stall
        // and a cut too) is written now.
        if (a.mode == Answer::Mode::Hold || a.mode == Answer::Mode::Close || a.delay_sec > 0.0)
            return;
        write_answer(conn, a);
        if (a.mode != Answer::Mode::Respond)
            return;
    }
}

void LoopbackHttpServer::write_answer(const std::shared_ptr<Conn> &conn, const Answer &a)
{
    conn->busy = false;
    if (!conn->socket)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status) + "\r\n";
    for (const auto &h : a.headers)
        out += h.first + ": " + h.second + "\r\n";
    if (a.mode == Answer::Mode::Endless) {
        conn->busy = true;
        conn->socket->write(out + "Connection: close\r\n\r\n");
        keep_streaming(conn, a.body.isEmpty() ? QByteArray(64 * 1024, 'x') : a.body, a.up_to);
        return;
    }
    out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    out += a.close_after ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    if (a.mode == Answer::Mode::Stall || a.mode == Answer::Mode::Cut) {
        conn->busy = true; // the rest never comes
        out += a.body.left(a.body.size() / 2);
    } else {
        out += a.body;
    }
    conn->socket->write(out);
    conn->socket->flush();
    if (a.mode == Answer::Mode::Cut) {
        conn->socket->disconnectFromHost(); // after what was written has gone out
    } else if (a.close_after && a.mode != Answer::Mode::Stall) {
        conn->busy = true;
        conn->socket->disconnectFromHost();
    }
}

bool LoopbackHttpServer::matches(const QString &pattern, const QString &path)
{
    if (pattern.endsWith(u'*'))
        return path.startsWith(pattern.left(pattern.size() - 1));
    return pattern == path;
}

LoopbackHttpServer::Answer LoopbackHttpServer::dispatch(const Request &r)
{
    for (auto &s : _scripts) {
        const qsizetype space = s.first.indexOf(u' ');
        const QString method = s.first.left(space);
        if ((method == u"*" || method == r.method) && matches(s.first.mid(space + 1), r.path) && !s.second.empty()) {
            Answer a = s.second.front();
            s.second.pop_front();
            return a;
        }
    }
    for (auto it = _routes.rbegin(); it != _routes.rend(); ++it)
        if ((it->method == u"*" || it->method == r.method) && matches(it->path, r.path))
            return it->handler(r);
    return unrouted(r);
}

LoopbackHttpServer::Answer LoopbackHttpServer::unrouted(const Request &)
{
    return not_found;
}

void LoopbackHttpServer::route(const QString &method, const QString &path, Handler handler)
{
    _routes.push_back({method, path, std::move(handler)});
}

void LoopbackHttpServer::script(const QString &method, const QString &path, const QList<Answer> &answers)
{
    const QString key = method + u' ' + path;
    for (auto &s : _scripts) {
        if (s.first == key) {
            s.second.insert(s.second.end(), answers.begin(), answers.end());
            return;
        }
    }
    _scripts.push_back({key, std::deque<Answer>(answers.begin(), answers.end())});
}

void LoopbackHttpServer::clear_scripts()
{
    _scripts.clear();
}

int LoopbackHttpServer::held_count() const
{
    return int(held_indices().size());
}

QList<int> LoopbackHttpServer::held_indices() const
{
    QList<int> out;
    for (const auto &h : _held)
        if (h.conn->socket && h.conn->socket->state() == QAbstractSocket::ConnectedState)
            out.append(h.request_index);
    return out;
}

bool LoopbackHttpServer::release(int request_index, const Answer &answer)
{
    for (auto it = _held.begin(); it != _held.end(); ++it) {
        if (it->request_index != request_index)
            continue;
        auto conn = it->conn;
        _held.erase(it);
        if (!conn->socket || conn->socket->state() != QAbstractSocket::ConnectedState)
            return false;
        if (answer.mode == Answer::Mode::Close) {
            conn->socket->disconnectFromHost();
            return true;
        }
        write_answer(conn, answer);
        process(conn);
        return true;
    }
    return false;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests_to(const QString &method,
                                                                         const QString &path) const
{
    std::vector<Request> out;
    for (const auto &r : _requests)
        if ((method == u"*" || r.method == method) && matches(path, r.path))
            out.push_back(r);
    return out;
}

int LoopbackHttpServer::count(const QString &method, const QString &path) const
{
    return int(requests_to(method, path).size());
}

// Writes a piece at a time, the next once the last has gone out, so the server holds
// little however long the body runs.
void LoopbackHttpServer::keep_streaming(const std::shared_ptr<Conn> &conn, const QByteArray &piece, qint64 left)
{
    QTcpSocket *socket = conn->socket;
    if (!socket)
        return;
    auto pump = std::make_shared<std::function<void()>>();
    auto remaining = std::make_shared<qint64>(left);
    // A TLS socket hands its bytes on encrypted at once: what waits is counted below it.
    auto *tls = qobject_cast<QSslSocket *>(socket);
    *pump = [socket, tls, piece, remaining] {
        const qint64 waiting = socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
        if (socket->state() != QAbstractSocket::ConnectedState || waiting >= 2 * piece.size())
            return;
        if (*remaining == 0) {
            socket->disconnectFromHost();
            return;
        }
        const QByteArray out = *remaining < 0 ? piece : piece.left(int(qMin<qint64>(piece.size(), *remaining)));
        if (*remaining > 0)
            *remaining -= out.size();
        socket->write(out);
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, [pump] { (*pump)(); });
    if (tls)
        connect(tls, &QSslSocket::encryptedBytesWritten, tls, [pump] { (*pump)(); });
    (*pump)();
}
