/*
 * Serves HTTP/1.1 over TCP: bytes gather in a connection's buffer, process() cuts whole requests
 * out of it, dispatch() picks an Answer and write_answer() puts it on the wire. Queued scripts are
 * asked before routes, and unrouted() comes last. The mode of an Answer decides whether it is
 * written, held for release(), closed, stalled, cut or streamed. A connection works on one request
 * at a time: busy stops process() until the answer is out, so requests sent back to back are
 * answered in order.
 */
#include "http/http_server.h"

#include "core/clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSslSocket>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace {

// Gives the phrase of the status line. A code not listed still yields a well-formed line, with the
// word Status.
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
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

namespace local_service {

// --- Request / Answer ---------------------------------------------------------------

QString HttpServer::Request::query_item(const QString &key) const
{
    // Percent escapes are decoded, so a%20b comes back as "a b"; a missing key gives an empty
    // string.
    return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
}

QJsonObject HttpServer::Request::json() const
{
    // A body that is not JSON, or whose top level is not an object, gives an empty object, so
    // callers cannot tell it from {}.
    return QJsonDocument::fromJson(body).object();
}

QString HttpServer::Request::bearer() const
{
    const QString h = header(QStringLiteral("authorization"));
    // The 7 is the length of "Bearer " with its space. The scheme is compared with case, and
    // another scheme gives an empty string.
    return h.startsWith(u"Bearer ") ? h.mid(7) : QString();
}

HttpServer::Answer HttpServer::Answer::json(int status, const QJsonValue &value)
{
    Answer a;
    a.status = status;
    a.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    if (value.isObject())
        a.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        a.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // A single value is wrapped in an array and the two brackets are cut off again: 5 becomes
        // [5] and then 5, and a string keeps its quotes and escapes.
        const QByteArray w = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        a.body = w.mid(1, w.size() - 2);
    }
    return a;
}

HttpServer::Answer HttpServer::Answer::text(int status, const QByteArray &body,
                                                            const QByteArray &content_type)
{
    Answer a;
    a.status = status;
    a.headers.append(qMakePair(QByteArray("Content-Type"), content_type));
    a.body = body;
    return a;
}

HttpServer::Answer HttpServer::Answer::no_body(int status)
{
    Answer a;
    a.status = status;
    return a;
}

HttpServer::Answer HttpServer::Answer::error(int status, const QString &name)
{
    return json(status, QJsonObject{{"error", name}});
}

HttpServer::Answer HttpServer::Answer::redirect(int status, const QString &location)
{
    Answer a;
    a.status = status;
    a.headers.append(qMakePair(QByteArray("Location"), location.toUtf8()));
    return a;
}

// No status is needed: process() drops the connection without writing a byte.
HttpServer::Answer HttpServer::Answer::close()
{
    Answer a;
    a.mode = Mode::Close;
    return a;
}

// Leaves the request unanswered until release() is called with its index.
HttpServer::Answer HttpServer::Answer::hold()
{
    Answer a;
    a.mode = Mode::Hold;
    return a;
}

// Sends the full Content-Length but only half the body, then leaves the connection open.
HttpServer::Answer HttpServer::Answer::stall_midway(int status, const QByteArray &body)
{
    Answer a = text(status, body, "application/json");
    a.mode = Mode::Stall;
    return a;
}

// As stall_midway(), except that the connection is closed after the first half.
HttpServer::Answer HttpServer::Answer::cut_short(int status, const QByteArray &body)
{
    Answer a = bytes(status, body);
    a.mode = Mode::Cut;
    return a;
}

HttpServer::Answer HttpServer::Answer::bytes(int status, const QByteArray &body)
{
    return text(status, body, "application/octet-stream");
}

// Sends up_to bytes by repeating body, or runs on without end when up_to is negative. No
// Content-Length is sent, so closing the connection marks the end.
HttpServer::Answer HttpServer::Answer::endless(int status, const QByteArray &body, qint64 up_to)
{
    Answer a = bytes(status, body);
    a.mode = Mode::Endless;
    a.up_to = up_to;
    a.close_after = true;
    return a;
}

// Returns a changed copy and leaves the original as it was, so it can be chained with closing().
HttpServer::Answer HttpServer::Answer::after(double seconds) const
{
    Answer a = *this;
    a.delay_sec = seconds;
    return a;
}

HttpServer::Answer HttpServer::Answer::closing() const
{
    Answer a = *this;
    a.close_after = true;
    return a;
}

// --- Server ---------------------------------------------------------------------------

HttpServer::HttpServer(QObject *parent) : QObject(parent) {}

HttpServer::~HttpServer()
{
    close();
}

bool HttpServer::listen(const QHostAddress &address, quint16 port)
{
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(address, port)) {
        _listen_error = server->errorString();
        return false;
    }
    // Read back from the socket because port 0 lets the system choose one.
    _port = server->serverPort();
    serve(std::move(server));
    return true;
}

// Takes ownership of a listener. With wait_for_signal its newConnection is not connected here, so
// nothing is accepted until take_connections() is called for it.
void HttpServer::serve(std::unique_ptr<QTcpServer> server, bool wait_for_signal)
{
    QTcpServer *raw = server.get();
    if (!wait_for_signal)
        connect(raw, &QTcpServer::newConnection, this, [this, raw] { take_connections(raw); });
    _servers.push_back(std::move(server));
}

// Ends accepting only; connections already taken go on.
void HttpServer::stop_listening()
{
    for (auto &s : _servers)
        s->close();
}

void HttpServer::close()
{
    stop_listening();
    const auto open = std::move(_conns); // aborting a socket removes it from _conns
    // A vector that has been moved from has no promised content, so it is emptied explicitly.
    _conns.clear();
    for (const auto &c : open)
        if (c->socket)
            c->socket->abort();
    _held.clear();
}

QString HttpServer::base_url() const
{
    // Names the loopback address whatever address listen() was given; the port is the one it
    // stored.
    return QStringLiteral("%1://127.0.0.1:%2").arg(_secure ? QStringLiteral("https") : QStringLiteral("http")).arg(_port);
}

void HttpServer::take_connections(QTcpServer *server)
{
    while (QTcpSocket *sock = server->nextPendingConnection()) {
        // The listener is the socket's parent at first and would delete it along with itself.
        sock->setParent(this);
        auto conn = std::make_shared<Conn>();
        conn->socket = sock;
        conn->index = _next_conn++;
        _conns.push_back(conn);
        // The handlers hold the Conn weakly, so it lives only as long as _conns, _held or a
        // running call keeps it.
        std::weak_ptr<Conn> weak = conn;
        connect(sock, &QTcpSocket::readyRead, this, [this, weak] {
            if (auto c = weak.lock()) {
                if (c->draining) {
                    // The refusal has been written already; these bytes are only counted off, and
                    // once the refused body is through, the connection closes.
                    c->drain -= c->socket->readAll().size();
                    if (c->drain <= 0)
                        c->socket->disconnectFromHost();
                    return;
                }
                c->buffer += c->socket->readAll();
                // A client that sends on while its request waits gets no unbounded buffer.
                if (c->buffer.size() > max_head_bytes + max_body_bytes) {
                    c->socket->abort();
                    return;
                }
                process(c);
            }
        });
        connect(sock, &QTcpSocket::disconnected, this, [this, weak] {
            const auto c = weak.lock();
            if (!c)
                return;
            // This is where a Conn leaves the list. The local shared pointer keeps it alive until
            // the handler ends.
            _conns.erase(std::remove(_conns.begin(), _conns.end(), c), _conns.end());
            if (c->socket)
                c->socket->deleteLater();
        });
    }
}

int HttpServer::open_now() const
{
    // Requests still without an answer: those held with a live client, and those waiting for their
    // delay.
    return held_count() + _delayed;
}

void HttpServer::refuse(const std::shared_ptr<Conn> &conn, const Answer &answer)
{
    // What follows on this connection can no longer be framed: answer, then hang up
    // (after the rest of a refused body has been dropped).
    conn->buffer.clear();
    if (conn->drain > 0) {
        write_answer(conn, answer);
        // Set after write_answer(), which clears busy; the other way round, process() could take
        // up the connection again.
        conn->busy = true;
        conn->draining = true;
        return;
    }
    write_answer(conn, answer.closing());
}

// Handles as many whole requests as the buffer holds and returns when one is incomplete, refused
// or still to be answered. It is called on new bytes, and again after a late answer, because the
// next request may already be waiting in the buffer.
void HttpServer::process(const std::shared_ptr<Conn> &conn)
{
    while (!conn->busy && conn->socket) {
        const qsizetype head_end = conn->buffer.indexOf("\r\n\r\n");
        if (head_end < 0) {
            if (conn->buffer.size() > max_head_bytes)
                refuse(conn, Answer::error(431, QStringLiteral("headers_too_large")));
            return;
        }
        // A long head can arrive complete in one read and so get past the check above.
        if (head_end > max_head_bytes) {
            refuse(conn, Answer::error(431, QStringLiteral("headers_too_large")));
            return;
        }
        const QList<QByteArray> lines = conn->buffer.left(head_end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        Request r;
        r.connection = conn->index;
        r.host = conn->socket->localAddress().toString();
        r.method = QString::fromLatin1(first.value(0));
        r.target = QString::fromLatin1(first.value(1));
        // The line must have exactly three parts, as in GET /a HTTP/1.1, and the target must be a
        // path.
        if (first.size() != 3 || r.method.isEmpty() || !r.target.startsWith(u'/')) {
            refuse(conn, Answer::error(400, QStringLiteral("bad_request")));
            return;
        }
        // /a?b=1 gives the path /a and the query b=1. The path is not percent-decoded, so routes
        // are compared with what the client sent.
        const qsizetype q = r.target.indexOf(u'?');
        r.path = q < 0 ? r.target : r.target.left(q);
        r.query = q < 0 ? QString() : r.target.mid(q + 1);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            // Split at the first colon only, so Host: a:8080 keeps its port. Names are stored in
            // lower case, and a line with no name is skipped.
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                r.headers.insert(QString::fromLatin1(line.left(colon)).trimmed().toLower(),
                                 QString::fromUtf8(line.mid(colon + 1)).trimmed());
        }
        // Chunked bodies are not decoded, and without a length the start of the next request
        // cannot be found.
        if (r.has_header(QStringLiteral("transfer-encoding"))) {
            refuse(conn, Answer::error(411, QStringLiteral("length_required")));
            return;
        }
        qsizetype length = 0;
        if (r.has_header(QStringLiteral("content-length"))) {
            bool ok = false;
            length = r.header(QStringLiteral("content-length")).toLongLong(&ok);
            if (!ok || length < 0) {
                refuse(conn, Answer::error(400, QStringLiteral("bad_request")));
                return;
            }
        }
        // Checked before waiting for the body, so a huge length neither fills the buffer nor
        // overflows the sum below.
        if (length > max_body_bytes) {
            // The body is read and dropped (up to a bound) before the hang-up, so the client
            // sees the answer rather than a reset of what it is still sending.
            const qsizetype have = conn->buffer.size() - head_end - 4;
            // With a limit of 1000, a length of 5000 and 200 body bytes already here, 4800 are
            // left to drop; a length of 50000 is cut to 16000, leaving 15800. If nothing is left,
            // refuse() closes straight away.
            conn->drain = qMin<qsizetype>(length, 16 * max_body_bytes) - have;
            refuse(conn, Answer::error(413, QStringLiteral("payload_too_large")));
            return;
        }
        // Nothing has been removed from the buffer yet, so the head is simply parsed again when
        // more arrives.
        if (conn->buffer.size() < head_end + 4 + length)
            return;
        r.body = conn->buffer.mid(head_end + 4, length);
        // What remains is the start of the next request.
        conn->buffer.remove(0, head_end + 4 + length);
        // While recording, the index is the request's position in _requests, so it has to be taken
        // before the push.
        r.index = record ? int(_requests.size()) : _next_request++;
        r.at = Clock::monotonic_sec();
        if (record)
            _requests.push_back(r);
        on_request(r);

        Answer a = dispatch(r);
        // Only plain answers are slowed; held, closed, stalled, cut and endless ones keep their
        // own timing.
        if (added_delay_sec > 0.0 && a.mode == Answer::Mode::Respond)
            a.delay_sec += added_delay_sec;
        // Set before the signal below, so that bytes arriving while its receivers run do not start
        // the next request.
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
                    // Requests that came in during the delay sit in the buffer, and no new
                    // readyRead need come for them.
                    process(c);
                }
            });
        }
        // A request answered at once is in neither count, so it is counted as 1.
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

void HttpServer::write_answer(const std::shared_ptr<Conn> &conn, const Answer &a)
{
    // Frees the connection for the next request; the modes that must not go on set it again below.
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
    // States the size of the whole body even when only half follows: of 100 bytes, 50 are sent,
    // and the client goes on expecting the rest.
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

bool HttpServer::matches(const QString &pattern, const QString &path)
{
    if (pattern.endsWith(u'*'))
        return path.startsWith(pattern.left(pattern.size() - 1));
    return pattern == path;
}

HttpServer::Answer HttpServer::dispatch(const Request &r)
{
    for (auto &s : _scripts) {
        const qsizetype space = s.first.indexOf(u' ');
        const QString method = s.first.left(space);
        // A script whose answers are used up is passed over. With two answers queued for GET /a,
        // the third such request falls through to the routes.
        if ((method == u"*" || method == r.method) && matches(s.first.mid(space + 1), r.path) && !s.second.empty()) {
            Answer a = s.second.front();
            s.second.pop_front();
            return a;
        }
    }
    // Searched from the newest, so a route registered later overrides an older one that also
    // matches.
    for (auto it = _routes.rbegin(); it != _routes.rend(); ++it)
        if ((it->method == u"*" || it->method == r.method) && matches(it->path, r.path))
            return it->handler(r);
    // An exact path that is served, but not for this method.
    for (const Route &route : _routes)
        if (!route.path.endsWith(u'*') && route.path == r.path)
            return Answer::error(405, QStringLiteral("method_not_allowed"));
    return unrouted(r);
}

HttpServer::Answer HttpServer::unrouted(const Request &)
{
    return not_found;
}

void HttpServer::route(const QString &method, const QString &path, Handler handler)
{
    _routes.push_back({method, path, std::move(handler)});
}

// Compares the method and pattern as registered, without wildcard matching. The result is an empty
// function when nothing is found, so test it before calling.
HttpServer::Handler HttpServer::handler(const QString &method, const QString &path) const
{
    for (auto it = _routes.rbegin(); it != _routes.rend(); ++it)
        if (it->method == method && it->path == path)
            return it->handler;
    return {};
}

void HttpServer::script(const QString &method, const QString &path, const QList<Answer> &answers)
{
    const QString key = method + u' ' + path;
    for (auto &s : _scripts) {
        if (s.first == key) {
            // Answers for the same method and path join the existing queue, behind those not yet
            // used.
            s.second.insert(s.second.end(), answers.begin(), answers.end());
            return;
        }
    }
    _scripts.push_back({key, std::deque<Answer>(answers.begin(), answers.end())});
}

void HttpServer::clear_scripts()
{
    _scripts.clear();
}

int HttpServer::held_count() const
{
    return int(held_indices().size());
}

// A client that has hung up no longer counts, though its entry stays in _held until release() or
// close().
QList<int> HttpServer::held_indices() const
{
    QList<int> out;
    for (const auto &h : _held)
        if (h.conn->socket && h.conn->socket->state() == QAbstractSocket::ConnectedState)
            out.append(h.request_index);
    return out;
}

// Answers a held request and then takes up what the client has sent since. The result is false
// when the index is not held or the client has gone.
bool HttpServer::release(int request_index, const Answer &answer)
{
    for (auto it = _held.begin(); it != _held.end(); ++it) {
        if (it->request_index != request_index)
            continue;
        // Copied first, since the erase destroys the entry that may hold the last reference.
        auto conn = it->conn;
        _held.erase(it);
        if (!conn->socket || conn->socket->state() != QAbstractSocket::ConnectedState)
            return false;
        if (answer.mode == Answer::Mode::Close) {
            // Unlike a Close from process(), which aborts, this ends the connection in an orderly
            // way.
            conn->socket->disconnectFromHost();
            return true;
        }
        write_answer(conn, answer);
        process(conn);
        return true;
    }
    return false;
}

// Looks only at recorded requests, so those that came while record was off are missing here and in
// count().
std::vector<HttpServer::Request> HttpServer::requests_to(const QString &method,
                                                                         const QString &path) const
{
    std::vector<Request> out;
    for (const auto &r : _requests)
        if ((method == u"*" || r.method == method) && matches(path, r.path))
            out.push_back(r);
    return out;
}

int HttpServer::count(const QString &method, const QString &path) const
{
    return int(requests_to(method, path).size());
}

// Writes a piece at a time, the next once the last has gone out, so the server holds
// little however long the body runs.
void HttpServer::keep_streaming(const std::shared_ptr<Conn> &conn, const QByteArray &piece, qint64 left)
{
    QTcpSocket *socket = conn->socket;
    if (!socket)
        return;
    // The function and its counter are shared because they outlive this call: the signal
    // connections hold them and let go when the socket is destroyed.
    auto pump = std::make_shared<std::function<void()>>();
    auto remaining = std::make_shared<qint64>(left);
    // A TLS socket hands its bytes on encrypted at once: what waits is counted below it.
    auto *tls = qobject_cast<QSslSocket *>(socket);
    *pump = [socket, tls, piece, remaining] {
        const qint64 waiting = socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
        // At most about two pieces wait at a time; the next signal of written bytes calls again.
        if (socket->state() != QAbstractSocket::ConnectedState || waiting >= 2 * piece.size())
            return;
        // Exactly zero means finished; a negative count never gets here and so runs on.
        if (*remaining == 0) {
            socket->disconnectFromHost();
            return;
        }
        // The last piece is cut to fit: with pieces of 65536 and 100000 to send, 65536 go out and
        // then 34464.
        const QByteArray out = *remaining < 0 ? piece : piece.left(int(qMin<qint64>(piece.size(), *remaining)));
        if (*remaining > 0)
            *remaining -= out.size();
        socket->write(out);
    };
    // Each report of written bytes asks for the next piece; the direct call at the end starts the
    // chain.
    connect(socket, &QTcpSocket::bytesWritten, socket, [pump] { (*pump)(); });
    if (tls)
        connect(tls, &QSslSocket::encryptedBytesWritten, tls, [pump] { (*pump)(); });
    (*pump)();
}

} // namespace local_service
