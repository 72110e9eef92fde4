/*
 * Answers the account requests; the handlers that sign a player in check their input first and end
 * in signed_in. Password, guest and refresh sign-ins finish in one request. The browser sign-in
 * takes three, in this order: the start page ties a session id to a device's challenge, the posted
 * form ties that session to an account, and the exchange signs in the device whose verifier fits
 * the challenge. _social_challenge and _social carry the first two steps over to the next request.
 */
#include "backend/backend_service.h"
#include "backend/request_body.h"

#include "core/clock.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>

namespace local_service {

namespace {

using Answer = HttpServer::Answer;
using Request = HttpServer::Request;

// The token kinds as the store knows them. Handlers name the kind they expect, so a bearer is not
// taken where a refresh token is due, nor the other way round.
const QString BEARER = QStringLiteral("bearer");
const QString REFRESH = QStringLiteral("refresh");
// Counted from the first load of the start page; loading it again does not extend it.
constexpr double SOCIAL_START_LIFETIME_SEC = 600.0;

// The id comes from the query or the form and becomes a key of the sign-in maps, so its alphabet
// and length are bounded before any lookup.
bool valid_session_id(const QString &id)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return shape.match(id).hasMatch();
}

QString html_escaped(const QString &s)
{
    return s.toHtmlEscaped();
}

// The title is escaped here but the body is inserted as markup, so a caller must escape any value
// it puts into the body. Both go in through one arg call, which keeps a percent sequence inside
// the title from being replaced by the body.
Answer page(int status, const QString &title, const QString &body)
{
    const QString html = QStringLiteral("<!DOCTYPE html><html lang=\"fa\" dir=\"rtl\"><head><meta charset=\"utf-8\">"
                                        "<title>%1</title></head><body><h1>%1</h1>%2</body></html>")
                             .arg(html_escaped(title), body);
    return Answer::text(status, html.toUtf8(), "text/html; charset=utf-8");
}

// The provider of "/auth/<provider>/start" or "/auth/<provider>/finish".
QString provider_of(const QString &path, const QString &tail)
{
    // Names the providers that exist; any other path under /auth/ yields an empty string, which
    // the callers turn into a 404. The tail keeps the two steps apart: /auth/google/finish asked
    // for with "start" is empty too.
    static const QRegularExpression shape(QStringLiteral("^/auth/(google|telegram)/(start|finish)$"));
    const auto m = shape.match(path);
    return m.hasMatch() && m.captured(2) == tail ? m.captured(1) : QString();
}

} // namespace

// The handlers capture this, so the service must live as long as the server can call them. A path
// that only a wildcard matches ends in social_page or social_finish, which answer 404 unless it is
// a provider's page.
void BackendService::install_auth(HttpServer &server)
{
    // The browser sign-in's pages; added first so that the exact routes below win.
    server.route("GET", "/auth/*", [this](const Request &r) { return social_page(r); });
    server.route("POST", "/auth/*", [this](const Request &r) { return social_finish(r); });
    server.route("POST", "/auth/login", [this](const Request &r) { return login(r); });
    server.route("POST", "/auth/guest", [this](const Request &r) { return guest(r); });
    server.route("POST", "/auth/register", [this](const Request &r) { return register_account(r); });
    server.route("POST", "/auth/refresh", [this](const Request &r) { return refresh(r); });
    server.route("POST", "/auth/logout", [this](const Request &r) { return logout(r); });
    server.route("POST", "/auth/recover", [this](const Request &r) { return recover(r); });
    server.route("GET", "/auth/email-available", [this](const Request &r) { return email_available(r); });
    server.route("GET", "/auth/exchange", [this](const Request &r) { return exchange(r); });
}

// An unknown login, a guest account and a wrong password get the same 401, so the answer does not
// tell which it was. Guests come in through guest() instead.
Answer BackendService::login(const Request &r)
{
    RequestBody body(r);
    const QString id = body.text("email");
    const QString password = body.text("password");
    const bool remember = body.flag("rememberMe");
    if (body.bad())
        return body.answer();
    const std::optional<AccountRecord> a = _store.account_by_login(id);
    if (!a || a->is_guest)
        return error_answer(401, QStringLiteral("invalid_credentials"));
    const double now = Clock::now_sec();
    // Tested before the password, so even the right one is refused while the lock runs. The wait
    // is rounded up: 12.3 s left is reported as 13, and a client that waits that long does not
    // come back too early.
    if (a->locked_until > now) {
        QJsonObject limited{{"error", "rate_limited"}, {"retryAfterSeconds", qint64(std::ceil(a->locked_until - now))}};
        return Answer::json(429, limited);
    }
    if (!_store.check_password(a->account_id, password)) {
        // The failure that reaches the limit sets the lock and puts the count back to 0. With a
        // limit of 5, a stored count of 4 becomes 5 and locks; this request still gets 401, the
        // next one 429. After the lock a full set of tries is available again.
        const int failures = a->failed_logins + 1;
        if (failures >= config.failures_before_lock)
            _store.set_login_failures(a->account_id, 0, now + config.lock_sec);
        else
            _store.set_login_failures(a->account_id, failures, 0.0);
        return error_answer(401, QStringLiteral("invalid_credentials"));
    }
    // Failures count in a row: a success clears them, and the store is written only if there were
    // some.
    if (a->failed_logins > 0)
        _store.set_login_failures(a->account_id, 0, 0.0);
    return signed_in(*a, remember);
}

// The custom id is the guest's whole credential: a known one opens its account again, a new one
// creates an account. Since upgrade() clears the id, the same device then gets a fresh guest here.
Answer BackendService::guest(const Request &r)
{
    RequestBody body(r);
    const QString custom_id = body.text("customId").trimmed();
    if (body.bad())
        return body.answer();
    if (custom_id.isEmpty() || custom_id.size() > 128)
        return error_answer(400, QStringLiteral("bad_request"), QStringLiteral("customId must hold 1 to 128 characters"));
    if (const std::optional<AccountRecord> known = _store.account_by_custom_id(custom_id))
        return signed_in(*known, false);
    NewAccount n;
    // The upper bound is exclusive, so the number has four digits, 1000 to 9999. It is only part
    // of a display name and need not be unique.
    n.display_name = QStringLiteral("مهمان%1").arg(QRandomGenerator::global()->bounded(1000, 10000));
    n.is_guest = true;
    n.custom_id = custom_id;
    const std::optional<AccountRecord> made = _store.create_account(n, config.starting, config.password_rounds);
    if (!made)
        return error_answer(500, QStringLiteral("InternalServerError"));
    return signed_in(*made, false);
}

// The checks run in a fixed order (email, user name, password, display name) and the first that
// fails decides the answer. Nothing is written until all have passed.
Answer BackendService::register_account(const Request &r)
{
    RequestBody body(r);
    const QString email = body.text("email").trimmed();
    const QString password = body.text("password");
    const QString display_name = body.text("displayName", false).trimmed();
    const QString username = body.text("username", false).trimmed();
    if (body.bad())
        return body.answer();
    if (!Rules::valid_email(email))
        return error_answer(400, QStringLiteral("invalid_email"));
    if (_store.account_by_email(email))
        return error_answer(409, QStringLiteral("email_taken"));
    if (!username.isEmpty() && !Rules::valid_username(username))
        return Answer::json(400, QJsonObject{{"error", "bad_request"}, {"field", "username"},
                                             {"message", "a user name has 3 to 20 of A-Z, a-z, 0-9 and _"}});
    if (!username.isEmpty() && _store.account_by_username(username))
        return error_answer(409, QStringLiteral("username_taken"));
    // Spaces at the ends do not count towards the length, yet the password is stored as typed, so
    // login must receive it with the same spaces.
    if (password.trimmed().size() < Rules::MIN_PASSWORD)
        return Answer::json(400, QJsonObject{{"error", "bad_request"}, {"field", "password"},
                                             {"message", "a password has at least 8 characters"}});
    if (display_name.size() > Rules::DISPLAY_NAME_MAX)
        return error_answer(400, QStringLiteral("invalid_display_name"));
    NewAccount n;
    n.email = email;
    n.username = username;
    n.password = password;
    n.display_name = !display_name.isEmpty() ? display_name : !username.isEmpty() ? username : email.section(u'@', 0, 0);
    const std::optional<AccountRecord> made = _store.create_account(n, config.starting, config.password_rounds);
    if (!made)
        return error_answer(500, QStringLiteral("InternalServerError"));
    return signed_in(*made, false);
}

// Accepts either of two tokens, and a refresh token wins if both are sent. Both fields are read as
// optional; the case where neither came is answered further down.
Answer BackendService::refresh(const Request &r)
{
    RequestBody body(r);
    const QString refresh_token = body.text("refreshToken", false);
    const QString bearer = body.text("token", false);
    if (body.bad())
        return body.answer();
    if (!refresh_token.isEmpty()) {
        // The account is loaded before the token is revoked, so a failed lookup does not use the
        // token up.
        const std::optional<QString> id = _store.token_account(refresh_token, REFRESH);
        const std::optional<AccountRecord> a = id ? _store.account(*id) : std::nullopt;
        if (!a)
            return error_answer(401, QStringLiteral("invalid_token"));
        _store.revoke_token(refresh_token); // rotated: each refresh token serves once
        // This is the argument login() fills from rememberMe: a client that came with a refresh
        // token goes on as a remembered one, while the bearer path below passes false.
        return signed_in(*a, true);
    }
    if (bearer.isEmpty())
        return error_answer(400, QStringLiteral("bad_request"), QStringLiteral("refreshToken or token is required"));
    // A bearer is renewed while it is valid, and for one lifetime more after it ran out.
    const TokenState t = _store.token_state(bearer);
    // The full token state is needed here, because a bearer past its expiry may still be renewed.
    // With a lifetime of 3600 s and an expiry at 10000, it is refused from 13600 on. A revoked
    // token gets no such grace.
    const std::optional<AccountRecord> a = t.known ? _store.account(t.account_id) : std::nullopt;
    if (!a || t.revoked || t.kind != BEARER || t.expires_at + config.token_lifetime_sec <= Clock::now_sec())
        return error_answer(401, QStringLiteral("invalid_token"));
    return signed_in(*a, false);
}

Answer BackendService::logout(const Request &r)
{
    RequestBody body(r);
    const QString refresh_token = body.text("refreshToken");
    if (body.bad())
        return body.answer();
    // Only a refresh token is revoked. An unknown token or one of another kind changes nothing and
    // gets the same 200, so logging out twice is no error.
    if (_store.token_state(refresh_token).kind == REFRESH)
        _store.revoke_token(refresh_token);
    return Answer::json(200, QJsonObject{});
}

// Changes nothing in the account; the mail only says what the player can do instead.
Answer BackendService::recover(const Request &r)
{
    RequestBody body(r);
    const QString email = body.text("email").trimmed();
    if (body.bad())
        return body.answer();
    if (!Rules::valid_email(email))
        return error_answer(400, QStringLiteral("invalid_email"));
    // The same answer whether or not an account has the address.
    if (_store.account_by_email(email))
        mail(email, QStringLiteral("Password recovery"),
             QStringLiteral("A password recovery was asked for. The local service resets no passwords: register "
                            "again or sign in as a guest."));
    return Answer::json(200, QJsonObject{{"sent", true}});
}

Answer BackendService::email_available(const Request &r)
{
    const QString email = r.query_item(QStringLiteral("email")).trimmed();
    if (!Rules::valid_email(email))
        return error_answer(400, QStringLiteral("invalid_email"));
    return Answer::json(200, QJsonObject{{"available", !_store.account_by_email(email).has_value()}});
}

// First step of the browser sign-in: records the session with its challenge and shows a form that
// carries the session on to social_finish. Errors past the provider check are pages, since a
// person reads them in a browser.
Answer BackendService::social_page(const Request &r)
{
    const QString provider = provider_of(r.path, QStringLiteral("start"));
    if (provider.isEmpty())
        return error_answer(404, QStringLiteral("not_found"));
    const QString session = r.query_item(QStringLiteral("session"));
    const QString challenge = r.query_item(QStringLiteral("challenge"));
    if (!valid_session_id(session) || challenge.size() > 128)
        return page(400, QStringLiteral("ورود ناموفق"), QStringLiteral("<p>این پیوند ورود معتبر نیست.</p>"));
    const double now = Clock::now_sec();
    // Sign-ins left unfinished are forgotten after a while.
    for (auto it = _social_challenge.begin(); it != _social_challenge.end();) {
        // A session that already has an account in _social is kept whatever its age, since
        // exchange() still needs its challenge.
        if (now - it->at > SOCIAL_START_LIFETIME_SEC && !_social.contains(it.key()))
            it = _social_challenge.erase(it);
        else
            ++it;
    }
    // Looked up after the sweep, so an expired id counts as new and may be started again with
    // another challenge.
    const auto known = _social_challenge.constFind(session);
    // The first start of a sign-in id names its device; another challenge cannot take it over.
    if (known != _social_challenge.constEnd() && known->challenge != challenge)
        return page(409, QStringLiteral("ورود ناموفق"), QStringLiteral("<p>این ورود از دستگاه دیگری آغاز شده است.</p>"));
    // A reload with the same challenge keeps the first entry and its time.
    if (known == _social_challenge.constEnd())
        _social_challenge.insert(session, {challenge, now});
    const QString form = QStringLiteral("<p>سرویس محلی به %1 وصل نیست: نامی برای این حساب محلی بنویسید.</p>"
                                        "<form method=\"post\" action=\"/auth/%1/finish\">"
                                        "<input type=\"hidden\" name=\"session\" value=\"%2\">"
                                        "<input name=\"name\" maxlength=\"32\" required>"
                                        "<button type=\"submit\">ورود</button></form>")
                             .arg(html_escaped(provider), html_escaped(session));
    return page(200, QStringLiteral("ورود"), form);
}

// Second step: finds or creates the account for the name in the form and ties it to the session.
// It signs nobody in itself; the app collects the result through exchange().
Answer BackendService::social_finish(const Request &r)
{
    const QString provider = provider_of(r.path, QStringLiteral("finish"));
    if (provider.isEmpty())
        return error_answer(404, QStringLiteral("not_found"));
    // Form encoding writes a space as +, which QUrlQuery leaves alone, so it is replaced before
    // decoding. A real plus arrives as %2B and survives: Ali+Reza%2B1 becomes "Ali Reza+1".
    const QUrlQuery form(QString::fromUtf8(r.body).replace(u'+', u' '));
    const QString session = form.queryItemValue(QStringLiteral("session"), QUrl::FullyDecoded);
    const QString name = form.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded).trimmed();
    if (!valid_session_id(session) || !_social_challenge.contains(session))
        return page(400, QStringLiteral("ورود ناموفق"), QStringLiteral("<p>این ورود آغاز نشده یا منقضی شده است.</p>"));
    if (name.isEmpty() || name.size() > Rules::DISPLAY_NAME_MAX)
        return page(400, QStringLiteral("ورود ناموفق"), QStringLiteral("<p>نام باید ۱ تا ۳۲ نویسه باشد.</p>"));
    // Lower case makes Sara and sara one account per provider, while the display name keeps the
    // spelling it was created with. The provider prefix keeps google:sara and telegram:sara apart.
    const QString key = provider + u':' + name.toLower();
    std::optional<AccountRecord> a = _store.account_by_provider(key);
    if (!a) {
        NewAccount n;
        n.display_name = name;
        n.provider_key = key;
        a = _store.create_account(n, config.starting, config.password_rounds);
    }
    if (!a)
        return page(500, QStringLiteral("ورود ناموفق"), QString());
    // From here on exchange() finds the session and stops answering "pending".
    _social.insert(session, a->account_id);
    return page(200, QStringLiteral("ورود انجام شد"), QStringLiteral("<p>به برنامه بازگردید.</p>"));
}

// Last step, asked by the app. Until the form has been finished the answer is 404 "pending", which
// means ask again rather than give up.
Answer BackendService::exchange(const Request &r)
{
    const QString session = r.query_item(QStringLiteral("session"));
    const std::optional<AccountRecord> a = _social.contains(session) ? _store.account(_social.value(session)) : std::nullopt;
    if (!a)
        return error_answer(404, QStringLiteral("pending"));
    // The sign-in id alone redeems nothing: the device must prove it opened the start page.
    const QString challenge = _social_challenge.value(session).challenge;
    // A session started without a challenge is refused here, as there is nothing to prove. A
    // mismatch removes nothing, so the device with the right verifier can still collect its
    // sign-in.
    if (challenge.isEmpty() || challenge_of(r.header(QStringLiteral("X-Sign-In-Verifier"))) != challenge)
        return error_answer(403, QStringLiteral("verifier_mismatch"));
    // Both entries go before the sign-in is answered, so a session serves once; asking again gives
    // "pending".
    _social.remove(session);
    _social_challenge.remove(session);
    return signed_in(*a, false);
}

// Turns the guest account behind a bearer token into a registered one, keeping its account id. The
// new details pass the same email, password and user name rules as in register_account().
Answer BackendService::upgrade(const Request &r)
{
    RequestBody body(r);
    const QString token = body.text("token");
    const QString email = body.text("email").trimmed();
    const QString password = body.text("password");
    const QString username = body.text("username", false).trimmed();
    if (body.bad())
        return body.answer();
    const std::optional<QString> id = _store.token_account(token, BEARER);
    const std::optional<AccountRecord> a = id ? _store.account(*id) : std::nullopt;
    if (!a)
        return error_answer(401, QStringLiteral("invalid_token"));
    if (!a->is_guest)
        return error_answer(409, QStringLiteral("not_upgradable"));
    if (!Rules::valid_email(email))
        return error_answer(400, QStringLiteral("invalid_email"));
    if (_store.account_by_email(email))
        return error_answer(409, QStringLiteral("email_taken"));
    if (password.trimmed().size() < Rules::MIN_PASSWORD)
        return Answer::json(400, QJsonObject{{"error", "bad_request"}, {"field", "password"},
                                             {"message", "a password has at least 8 characters"}});
    if (!username.isEmpty() && !Rules::valid_username(username))
        return Answer::json(400, QJsonObject{{"error", "bad_request"}, {"field", "username"},
                                             {"message", "a user name is 3 to 20 letters, digits or _"}});
    if (!username.isEmpty() && _store.account_by_username(username))
        return error_answer(409, QStringLiteral("username_taken"));
    // The device's guest sign-in no longer opens a registered account.
    const bool ok = _store.transaction([&] {
        // The steps stop at the first that fails, and the transaction receives that false. An
        // empty user name skips its step and counts as success.
        return _store.set_email(a->account_id, email, false) && _store.set_password(a->account_id, password, config.password_rounds)
               && _store.set_guest(a->account_id, false) && _store.set_custom_id(a->account_id, QString())
               && (username.isEmpty() || _store.set_username(a->account_id, username));
    });
    // Read again because a still holds the guest's values from before the change.
    const std::optional<AccountRecord> upgraded = ok ? _store.account(a->account_id) : std::nullopt;
    if (!upgraded)
        return error_answer(500, QStringLiteral("InternalServerError"));
    return signed_in(*upgraded, false);
}

} // namespace local_service
