/*
 * Signs the player in by password, guest id, registration, refresh or social exchange, and passes
 * the answers to finish(), which stores them in the session or turns them down. The session's
 * generation number ties an answer to its request: a password, guest or register call raises it,
 * while refresh and social exchange only note it. An answer that returns to a different number is
 * dropped. Coroutines that use members after an await hold a QPointer to this object, which may be
 * gone by then. Results carry "ok", with "error" on failure.
 */
#include "core/backend/backend_auth.h"

#include "core/json_read.h"

#include "core/backend/backend_session.h"
#include "core/endpoints.h"

#include <QUrl>

namespace {

// Turns "a+b&c" into "a%2Bb%26c", so a value cannot end its query parameter or start another.
QString encoded(const QString &s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

QJsonObject failed(const QJsonObject &error)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

} // namespace

BackendAuth::BackendAuth(BackendHttp *http, BackendSession *session, QObject *parent)
    : QObject(parent), _http(http), _session(session)
{
}

// Puts the name under "error", the key session_rejected() reads, so local failures can be tested
// like the server's. An empty message leaves "errorMessage" out.
QJsonObject BackendAuth::local_error(const QString &name, const QString &message, int http_code)
{
    QJsonObject e{{QStringLiteral("httpCode"), http_code}, {QStringLiteral("error"), name}};
    if (!message.isEmpty())
        e.insert("errorMessage", message);
    return e;
}

// True only for the names that mean the session itself is refused. Others, such as
// "session_changed", "refresh_in_progress" or "invalid_response", give false, as does an error
// without a name.
bool BackendAuth::session_rejected(const QJsonObject &error)
{
    const QString name = error.value(QLatin1String("error")).toString();
    return name == u"invalid_credentials" || name == u"invalid_token" || name == u"banned"
           || name == u"session_storage_failed" || name == u"no_session";
}

// The checks run in a fixed order: a late answer is turned away first, whether it succeeded or
// failed, then a failed request, then an unusable login. The session is touched only after all
// three.
QJsonObject BackendAuth::finish(const BackendResult &res, bool guest, int generation)
{
    const QJsonObject response = res.data.isObject() ? res.data.toObject() : QJsonObject();
    const QString answered_refresh = JsonRead::text(response.value(QLatin1String("refreshToken")));

    // Example: login A notes 5, then login B raises the number to 6. When A's answer arrives, 5 is
    // not 6, so it cannot overwrite B's session.
    if (!_session || _session->generation != generation) {
        // Nobody will own this refresh token: make it worthless.
        if (!answered_refresh.isEmpty())
            revoke(answered_refresh);
        return failed(local_error(QStringLiteral("session_changed")));
    }
    if (!res.ok)
        return failed(res.error);
    // A 2xx that is no usable login must not sign the player in (nor wipe the session).
    if (JsonRead::text(response.value(QLatin1String("token"))).isEmpty()
        || JsonRead::text(response.value(QLatin1String("accountId"))).isEmpty()) {
        // An answer without a token or account id may still hold a refresh token. The session does
        // not take it over, so it is revoked.
        if (!answered_refresh.isEmpty())
            revoke(answered_refresh);
        return failed(local_error(QStringLiteral("invalid_response"),
                                  QStringLiteral("login answer without token or account id"), res.code));
    }

    _session->update_from_auth(response);
    bool stored = _session->last_save_ok;
    if (stored && guest) {
        // The flag is set after update_from_auth(), so it needs a save() of its own, and that
        // result decides whether the login counts as stored.
        _session->is_guest = true;
        stored = _session->save();
    }
    // A login that is not on disk is no login: the next start would resume whoever the
    // file still names. clear() also removes that stale file.
    if (!stored) {
        // Comes before clear(): revoke() takes the token by value and so keeps its own copy for
        // the request.
        if (!_session->refresh_token.isEmpty())
            revoke(_session->refresh_token);
        _session->clear();
        return failed(local_error(QStringLiteral("session_storage_failed"), STORAGE_FAILED_MESSAGE));
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("login"), response}};
}

QCoro::Task<QJsonObject> BackendAuth::login(QString email, QString password, bool remember_me)
{
    QPointer<BackendAuth> self(this);
    if (!_session || !_http)
        co_return failed(local_error(QStringLiteral("no_session")));
    // Raised before the request goes out, so an older login or refresh still under way is stale
    // from this moment, whichever answer comes first.
    const int generation = ++_session->generation;
    // Bodies are built before the co_await: g++ 12 cannot keep an initializer list across one.
    QJsonObject body{{QStringLiteral("email"), email},
                     {QStringLiteral("password"), password},
                     {QStringLiteral("rememberMe"), remember_me}};
    const BackendResult res = co_await _http->post_json(QStringLiteral("/auth/login"), body, false);
    if (!self)
        co_return failed(local_error(QStringLiteral("session_changed")));
    co_return finish(res, false, generation);
}

QCoro::Task<QJsonObject> BackendAuth::login_as_guest()
{
    QPointer<BackendAuth> self(this);
    if (!_session || !_http)
        co_return failed(local_error(QStringLiteral("no_session")));
    const int generation = ++_session->generation;
    QJsonObject body{{QStringLiteral("customId"), BackendSession::get_device_id()}};
    const BackendResult res = co_await _http->post_json(QStringLiteral("/auth/guest"), body, false);
    if (!self)
        co_return failed(local_error(QStringLiteral("session_changed")));
    co_return finish(res, true, generation);
}

QCoro::Task<QJsonObject> BackendAuth::register_(QString email, QString password, QString display_name,
                                                QString username)
{
    QPointer<BackendAuth> self(this);
    if (!_session || !_http)
        co_return failed(local_error(QStringLiteral("no_session")));
    const int generation = ++_session->generation;
    QJsonObject body{{QStringLiteral("email"), email},
                     {QStringLiteral("password"), password},
                     {QStringLiteral("displayName"), display_name},
                     {QStringLiteral("username"), username}};
    const BackendResult res = co_await _http->post_json(QStringLiteral("/auth/register"), body, false);
    if (!self)
        co_return failed(local_error(QStringLiteral("session_changed")));
    QJsonObject result = finish(res, false, generation);
    // The email comes from the caller, not from the answer, so it is added only once finish() has
    // accepted the login, and then saved separately.
    if (result.value(QLatin1String("ok")).toBool() && _session) {
        _session->email = email;
        _session->save();
    }
    co_return result;
}

// Leaves the session alone and uses no member after the await, so it needs no QPointer.
QCoro::Task<QJsonObject> BackendAuth::recover(QString email)
{
    if (!_http)
        co_return failed(local_error(QStringLiteral("LocalError")));
    // Retried only when no answer came: a 5xx may already have sent the mail.
    QJsonObject body{{QStringLiteral("email"), email}};
    const BackendResult res =
        co_await _http->request(QStringLiteral("POST"), QStringLiteral("/auth/recover"), body, false, true, false);
    QJsonObject out{{QStringLiteral("ok"), res.ok}, {QStringLiteral("error"), res.error}};
    co_return out;
}

// Renews the current login with whichever token the session holds; with neither, it ends as
// "no_session" without a request.
QCoro::Task<QJsonObject> BackendAuth::refresh()
{
    QPointer<BackendAuth> self(this);
    if (!_session || !_http || (_session->token.isEmpty() && _session->refresh_token.isEmpty()))
        co_return failed(local_error(QStringLiteral("no_session")));
    // A second caller does not wait for the running refresh but gets this error at once, which
    // session_rejected() does not count as a refusal.
    if (_refresh_inflight)
        co_return failed(local_error(QStringLiteral("refresh_in_progress")));
    _refresh_inflight = true;
    // Noted, not raised: a refresh continues the same login. A login started meanwhile raises the
    // number, and finish() then drops this answer.
    const int generation = _session->generation;
    QJsonObject body;
    // The refresh token is preferred; the session token is sent only when there is none.
    if (_session->refresh_token.isEmpty())
        body.insert(QStringLiteral("token"), _session->token);
    else
        body.insert(QStringLiteral("refreshToken"), _session->refresh_token);
    const BackendResult res = co_await _http->request(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), body,
                                                      false, false, false);
    if (!self)
        co_return failed(local_error(QStringLiteral("session_changed")));
    // Reset only after the check on self, as it is a member, and before finish(), so that a failed
    // refresh does not block the next one.
    _refresh_inflight = false;
    // Passing is_guest on keeps a guest marked as guest when the renewed session is stored.
    co_return finish(res, _session && _session->is_guest, generation);
}

// finish() starts this without awaiting it, so the string is taken by value: the coroutine needs
// its own copy once the caller has moved on. The server's answer is ignored.
QCoro::Task<> BackendAuth::revoke(QString raw)
{
    if (raw.isEmpty() || !_http)
        co_return;
    QJsonObject body{{QStringLiteral("refreshToken"), raw}};
    co_await _http->post_json(QStringLiteral("/auth/logout"), body, false);
}

QCoro::Task<QJsonObject> BackendAuth::email_available(QString email)
{
    if (!_http)
        co_return failed(local_error(QStringLiteral("LocalError")));
    const BackendResult res =
        co_await _http->get_json(QStringLiteral("/auth/email-available?email=") + encoded(email), false);
    if (!res.ok)
        co_return failed(res.error);
    // Only an explicit false reports the email as taken; a missing or non-boolean value counts as
    // available.
    const QJsonValue available = res.data.toObject().value(QLatin1String("available"));
    QJsonObject out{{QStringLiteral("ok"), true},
                    {QStringLiteral("available"), available.isBool() ? available.toBool() : true}};
    co_return out;
}

QString BackendAuth::social_start_url(const QString &provider, const QString &session_id,
                                      const QString &challenge) const
{
    const QString base = _http ? _http->base_url() : Endpoints::backend_base();
    // Both values go into one arg() call. With chained calls, the "%2" of an encoded "%2B" in the
    // provider would be taken for the second place marker.
    QString url = base + QStringLiteral("/auth/%1/start?session=%2").arg(encoded(provider), encoded(session_id));
    if (!challenge.isEmpty())
        url += QStringLiteral("&challenge=") + encoded(challenge);
    return url;
}

// Makes one poll of the exchange and does not raise the generation, so repeated polls do not make
// other requests stale.
QCoro::Task<QJsonObject> BackendAuth::exchange_social(QString session_id, QString verifier)
{
    QPointer<BackendAuth> self(this);
    if (!_session || !_http)
        co_return failed(local_error(QStringLiteral("no_session")));
    const int generation = _session->generation;
    BackendHttp::Headers headers;
    // The verifier travels in a header, not in the URL, and is left out when empty.
    if (!verifier.isEmpty())
        headers.append(qMakePair(VERIFIER_HEADER, verifier.toLatin1()));
    const BackendResult res = co_await _http->request(QStringLiteral("GET"), QStringLiteral("/auth/exchange?session=")
                                                          + encoded(session_id), QJsonValue(), false, true, true, headers);
    if (!self)
        co_return failed(local_error(QStringLiteral("session_changed")));
    // A failed request counts as "not yet", so the polling goes on.
    if (res.ok && res.data.isObject() && !JsonRead::text(res.data.toObject().value(QLatin1String("accountId"))).isEmpty())
        co_return finish(res, false, generation);
    // Here "ok" is true although nobody is signed in yet, so callers must look at "pending" too; a
    // finished login carries "login" instead.
    QJsonObject pending{{QStringLiteral("ok"), true}, {QStringLiteral("pending"), true}};
    co_return pending;
}
