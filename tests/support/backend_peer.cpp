#include "support/backend_peer.h"

#include "core/clock.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {

QString random_text(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (auto &b : raw)
        b = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

BackendPeer::BackendPeer(QObject *parent) : LoopbackHttpServer(parent)
{
    install_auth_routes();
}

BackendPeer::~BackendPeer() = default;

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

void BackendPeer::complete_social(const QString &session_id, const QString &account_id)
{
    _social.insert(session_id, account_id);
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
        if (r.path.endsWith(u"/start") && !r.query_item("session").isEmpty())
            return Answer::text(200, "<html><body>sign in</body></html>", "text/html");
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
        _social.remove(id);
        return Answer::json(200, login_response(*a, false));
    });
}
