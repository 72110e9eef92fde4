#include "support/backend_peer.h"

#include "core/clock.h"
#include "support/test_tls.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHostAddress>
#include <QSslServer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrl>

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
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

QString random_text(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (auto &b : raw)
        b = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

// --- Request / Answer ---------------------------------------------------------------

QString BackendPeer::Request::query_item(const QString &key) const
{
    return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
}

QJsonObject BackendPeer::Request::json() const
{
    return QJsonDocument::fromJson(body).object();
}

QString BackendPeer::Request::bearer() const
{
    const QString h = header(QStringLiteral("authorization"));
    return h.startsWith(u"Bearer ") ? h.mid(7) : QString();
}

BackendPeer::Answer BackendPeer::Answer::json(int status, const QJsonValue &value)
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

BackendPeer::Answer BackendPeer::Answer::text(int status, const QByteArray &body, const QByteArray &content_type)
{
    Answer a;
    a.status = status;
    a.headers.append(qMakePair(QByteArray("Content-Type"), content_type));
    a.body = body;
    return a;
}

BackendPeer::Answer BackendPeer::Answer::no_body(int status)
{
    Answer a;
    a.status = status;
    return a;
}

BackendPeer::Answer BackendPeer::Answer::error(int status, const QString &name)
{
    return json(status, QJsonObject{{"error", name}});
}

BackendPeer::Answer BackendPeer::Answer::close()
{
    Answer a;
    a.mode = Mode::Close;
    return a;
}

BackendPeer::Answer BackendPeer::Answer::hold()
{
    Answer a;
    a.mode = Mode::Hold;
    return a;
}

BackendPeer::Answer BackendPeer::Answer::stall_midway(int status, const QByteArray &body)
{
    Answer a = text(status, body, "application/json");
    a.mode = Mode::Stall;
    return a;
}

BackendPeer::Answer BackendPeer::Answer::cut_short(int status, const QByteArray &body)
{
    Answer a = bytes(status, body);
    a.mode = Mode::Cut;
    return a;
}

BackendPeer::Answer BackendPeer::Answer::bytes(int status, const QByteArray &body)
{
    return text(status, body, "application/octet-stream");
}

BackendPeer::Answer BackendPeer::Answer::after(double seconds) const
{
    Answer a = *this;
    a.delay_sec = seconds;
    return a;
}

// --- Server ---------------------------------------------------------------------------

BackendPeer::BackendPeer(QObject *parent) : QObject(parent)
{
    install_auth_routes();
}

BackendPeer::~BackendPeer()
{
    for (auto &c : _conns)
        if (c->socket)
            c->socket->abort();
}

bool BackendPeer::listen(bool also_second_host)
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

bool BackendPeer::listen_tls()
{
    _servers.clear();
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(TestTls::server_configuration());
    if (!server->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
        return false;
    _port = server->serverPort();
    _tls = true;
    QTcpServer *raw = server.get();
    connect(server.get(), &QSslServer::pendingConnectionAvailable, this, [this, raw] { on_new_connection(raw); });
    _servers.push_back(std::move(server));
    return true;
}

void BackendPeer::stop_listening()
{
    for (auto &s : _servers)
        s->close();
}

QString BackendPeer::base_url() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(_port);
}

QString BackendPeer::second_base_url() const
{
    return QStringLiteral("http://127.0.0.2:%1").arg(_port);
}

void BackendPeer::on_new_connection(QTcpServer *server)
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
    }
}

void BackendPeer::process(const std::shared_ptr<Conn> &conn)
{
    while (!conn->busy && conn->socket) {
        const int head_end = conn->buffer.indexOf("\r\n\r\n");
        if (head_end < 0)
            return;
        const QList<QByteArray> lines = conn->buffer.left(head_end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        Request r;
        r.connection = conn->index;
        r.host = conn->socket->localAddress().toString();
        r.method = QString::fromLatin1(first.value(0));
        const QString target = QString::fromLatin1(first.value(1));
        const int q = target.indexOf(u'?');
        r.path = q < 0 ? target : target.left(q);
        r.query = q < 0 ? QString() : target.mid(q + 1);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            if (colon > 0)
                r.headers.insert(QString::fromLatin1(line.left(colon)).trimmed().toLower(),
                                 QString::fromUtf8(line.mid(colon + 1)).trimmed());
        }
        const int length = r.headers.value(QStringLiteral("content-length")).toInt();
        if (conn->buffer.size() < head_end + 4 + length)
            return;
        r.body = conn->buffer.mid(head_end + 4, length);
        conn->buffer.remove(0, head_end + 4 + length);
        r.index = int(_requests.size());
        r.at = Clock::monotonic_sec();
        _requests.push_back(r);
        emit request_received(r.index);

        const Answer a = dispatch(r);
        conn->busy = true;
        if (a.mode == Answer::Mode::Hold) {
            _held.push_back({r.index, conn});
            return;
        }
        if (a.mode == Answer::Mode::Close) {
            conn->socket->abort();
            return;
        }
        if (a.delay_sec > 0.0) {
            std::weak_ptr<Conn> weak = conn;
            Clock::call_later(a.delay_sec, conn->socket, [this, weak, a] {
                if (auto c = weak.lock()) {
                    write_answer(c, a);
                    process(c);
                }
            });
            return;
        }
        write_answer(conn, a);
    }
}

void BackendPeer::write_answer(const std::shared_ptr<Conn> &conn, const Answer &a)
{
    conn->busy = false;
    if (!conn->socket)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status) + "\r\n";
    for (const auto &h : a.headers)
        out += h.first + ": " + h.second + "\r\n";
    out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    if (a.mode == Answer::Mode::Stall || a.mode == Answer::Mode::Cut) {
        conn->busy = true; // the rest never comes
        out += a.body.left(a.body.size() / 2);
    } else {
        out += a.body;
    }
    conn->socket->write(out);
    conn->socket->flush();
    if (a.mode == Answer::Mode::Cut)
        conn->socket->disconnectFromHost(); // after what was written has gone out
}

bool BackendPeer::matches(const QString &pattern, const QString &path)
{
    if (pattern.endsWith(u'*'))
        return path.startsWith(pattern.left(pattern.size() - 1));
    return pattern == path;
}

BackendPeer::Answer BackendPeer::dispatch(const Request &r)
{
    for (auto &s : _scripts) {
        const int space = s.first.indexOf(u' ');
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
    return not_found;
}

void BackendPeer::route(const QString &method, const QString &path, Handler handler)
{
    _routes.push_back({method, path, std::move(handler)});
}

void BackendPeer::script(const QString &method, const QString &path, const QList<Answer> &answers)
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

void BackendPeer::clear_scripts()
{
    _scripts.clear();
}

int BackendPeer::held_count() const
{
    return int(held_indices().size());
}

QList<int> BackendPeer::held_indices() const
{
    QList<int> out;
    for (const auto &h : _held)
        if (h.conn->socket && h.conn->socket->state() == QAbstractSocket::ConnectedState)
            out.append(h.request_index);
    return out;
}

bool BackendPeer::release(int request_index, const Answer &answer)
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

std::vector<BackendPeer::Request> BackendPeer::requests_to(const QString &method, const QString &path) const
{
    std::vector<Request> out;
    for (const auto &r : _requests)
        if ((method == u"*" || r.method == method) && matches(path, r.path))
            out.push_back(r);
    return out;
}

int BackendPeer::count(const QString &method, const QString &path) const
{
    return int(requests_to(method, path).size());
}

// --- Accounts and the /auth/ family ----------------------------------------------------

QString BackendPeer::iso_time(double unix_sec)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(qint64(unix_sec), Qt::UTC);
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral(".0000000Z");
}

BackendPeer::Account &BackendPeer::add_account(const QString &email, const QString &password,
                                               const QString &display_name, const QString &username)
{
    Account a;
    a.account_id = QStringLiteral("acc-%1").arg(++_serial);
    a.email = email;
    a.password = password;
    a.display_name = display_name;
    a.username = username;
    _accounts.push_back(a);
    return _accounts.back();
}

const BackendPeer::Account *BackendPeer::account(const QString &account_id) const
{
    for (const auto &a : _accounts)
        if (a.account_id == account_id)
            return &a;
    return nullptr;
}

const BackendPeer::Account *BackendPeer::account_for_token(const QString &bearer) const
{
    return token_valid(bearer) ? account(_tokens.value(bearer).account_id) : nullptr;
}

bool BackendPeer::token_valid(const QString &bearer) const
{
    const auto it = _tokens.find(bearer);
    return !bearer.isEmpty() && it != _tokens.end() && !it->revoked && it->expires_at > Clock::now_sec();
}

bool BackendPeer::refresh_token_valid(const QString &refresh) const
{
    const auto it = _refresh.find(refresh);
    return !refresh.isEmpty() && it != _refresh.end() && !it->revoked && it->expires_at > Clock::now_sec();
}

bool BackendPeer::refresh_token_revoked(const QString &refresh) const
{
    const auto it = _refresh.find(refresh);
    return it != _refresh.end() && it->revoked;
}

QStringList BackendPeer::revoked_refresh_tokens() const
{
    QStringList out;
    for (auto it = _refresh.begin(); it != _refresh.end(); ++it)
        if (it->revoked)
            out.append(it.key());
    out.sort();
    return out;
}

void BackendPeer::complete_social(const QString &session_id, const QString &account_id, const QString &challenge)
{
    _social.insert(session_id, account_id);
    if (!challenge.isEmpty())
        _social_challenge.insert(session_id, challenge);
}

QString BackendPeer::challenge_of(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QJsonObject BackendPeer::login_response(const Account &acc, bool remember)
{
    const double now = Clock::now_sec();
    const QString token = QStringLiteral("tok-%1-%2").arg(++_serial).arg(random_text(12));
    _tokens.insert(token, {acc.account_id, now + token_lifetime_sec, false});
    _token_order.append(token);
    QJsonObject out{{"token", token},
                    {"accountId", acc.account_id},
                    {"expiresAt", iso_time(now + token_lifetime_sec)},
                    {"isGuest", acc.is_guest},
                    {"displayName", acc.display_name},
                    {"username", acc.username},
                    {"email", acc.is_guest ? QJsonValue(QJsonValue::Null) : QJsonValue(acc.email)},
                    {"emailVerified", acc.email_verified}};
    if (remember) {
        const QString refresh = QStringLiteral("rt-%1-%2").arg(++_serial).arg(random_text(18));
        _refresh.insert(refresh, {acc.account_id, now + refresh_lifetime_sec, false});
        out.insert("refreshToken", refresh);
        out.insert("refreshExpiresAt", iso_time(now + refresh_lifetime_sec));
    }
    return out;
}

void BackendPeer::install_auth_routes()
{
    // Browser sign-in start pages: "/auth/<provider>/start?session=..."; added first so
    // the exact routes below win.
    route("GET", "/auth/*", [this](const Request &r) {
        if (r.path.endsWith(u"/start") && !r.query_item("session").isEmpty()) {
            if (!r.query_item("challenge").isEmpty())
                _social_challenge.insert(r.query_item("session"), r.query_item("challenge"));
            return Answer::text(200, "<html><body>sign in</body></html>", "text/html");
        }
        return not_found;
    });

    route("POST", "/auth/login", [this](const Request &r) {
        const QJsonObject j = r.json();
        const QString id = j.value("email").toString();
        const QString password = j.value("password").toString();
        for (const auto &a : _accounts) {
            if (a.is_guest)
                continue;
            const bool named = (!a.email.isEmpty() && a.email.compare(id, Qt::CaseInsensitive) == 0)
                               || (!a.username.isEmpty() && a.username.compare(id, Qt::CaseInsensitive) == 0);
            if (named && a.password == password)
                return Answer::json(200, login_response(a, j.value("rememberMe").toBool()));
        }
        return Answer::error(401, "invalid_credentials");
    });

    route("POST", "/auth/guest", [this](const Request &r) {
        const QString custom_id = r.json().value("customId").toString();
        if (custom_id.isEmpty())
            return Answer::error(400, "invalid_request");
        for (const auto &a : _accounts)
            if (a.is_guest && a.custom_id == custom_id)
                return Answer::json(200, login_response(a, false));
        Account a;
        a.account_id = QStringLiteral("guest-%1").arg(++_serial);
        a.display_name = QStringLiteral("Guest%1").arg(_serial);
        a.is_guest = true;
        a.custom_id = custom_id;
        _accounts.push_back(a);
        return Answer::json(200, login_response(_accounts.back(), false));
    });

    route("POST", "/auth/register", [this](const Request &r) {
        const QJsonObject j = r.json();
        const QString email = j.value("email").toString();
        const QString password = j.value("password").toString();
        const QString username = j.value("username").toString();
        if (email.isEmpty() || password.isEmpty())
            return Answer::error(400, "invalid_request");
        for (const auto &a : _accounts) {
            if (a.email.compare(email, Qt::CaseInsensitive) == 0)
                return Answer::error(409, "email_taken");
            if (!username.isEmpty() && a.username.compare(username, Qt::CaseInsensitive) == 0)
                return Answer::error(409, "username_taken");
        }
        Account &a = add_account(email, password, j.value("displayName").toString(), username);
        return Answer::json(200, login_response(a, false));
    });

    route("POST", "/auth/recover", [](const Request &r) {
        if (r.json().value("email").toString().isEmpty())
            return Answer::error(400, "invalid_request");
        return Answer::json(200, QJsonObject{{"sent", true}});
    });

    route("POST", "/auth/refresh", [this](const Request &r) {
        const QJsonObject j = r.json();
        const QString refresh = j.value("refreshToken").toString();
        if (!refresh.isEmpty()) {
            if (!refresh_token_valid(refresh))
                return Answer::error(401, "invalid_token");
            _refresh[refresh].revoked = true; // rotated
            const Account *a = account(_refresh.value(refresh).account_id);
            return a ? Answer::json(200, login_response(*a, true)) : Answer::error(401, "invalid_token");
        }
        const QString bearer = j.value("token").toString();
        const auto it = _tokens.find(bearer);
        if (bearer.isEmpty() || it == _tokens.end() || it->revoked)
            return Answer::error(401, "invalid_token");
        const Account *a = account(it->account_id);
        return a ? Answer::json(200, login_response(*a, false)) : Answer::error(401, "invalid_token");
    });

    route("POST", "/auth/logout", [this](const Request &r) {
        const QString refresh = r.json().value("refreshToken").toString();
        if (_refresh.contains(refresh))
            _refresh[refresh].revoked = true;
        return Answer::json(200, QJsonObject{});
    });

    route("GET", "/auth/email-available", [this](const Request &r) {
        const QString email = r.query_item("email");
        bool taken = false;
        for (const auto &a : _accounts)
            taken = taken || (!a.email.isEmpty() && a.email.compare(email, Qt::CaseInsensitive) == 0);
        return Answer::json(200, QJsonObject{{"available", !taken}});
    });

    route("GET", "/auth/exchange", [this](const Request &r) {
        const QString id = r.query_item("session");
        const Account *a = _social.contains(id) ? account(_social.value(id)) : nullptr;
        if (!a)
            return Answer::error(404, "pending");
        // The sign-in id alone redeems nothing: the device must prove it opened the start page.
        const QString challenge = _social_challenge.value(id);
        if (challenge.isEmpty() || challenge_of(r.header("X-Sign-In-Verifier")) != challenge)
            return Answer::error(403, "verifier_mismatch");
        _social.remove(id);
        _social_challenge.remove(id);
        return Answer::json(200, login_response(*a, false));
    });
}
