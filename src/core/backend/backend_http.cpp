/*
 * Sends JSON requests to the backend and turns each outcome into a BackendResult. The verb helpers
 * all lead to request, which encodes the body once and loops over attempt; attempt sends a single
 * request under a deadline and sorts the reply into success, failure or no_answer. The httpCode in
 * the error record links the two: 0 means that no complete answer came, and request decides from
 * it whether to try again. Both are coroutines whose owner may be destroyed while they wait, so
 * request checks a QPointer after each wait.
 */
#include "core/backend/backend_http.h"

#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/endpoints.h"
#include "core/http_once.h"
#include "core/reply_done.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QtGlobal>

namespace {

QByteArray json_text(const QJsonValue &v)
{
    if (v.isObject())
        return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    if (v.isArray())
        return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    // A scalar: written as the single element of an array, brackets taken off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // The number 5 is written as [5] and cut back to 5.
    return wrapped.mid(1, wrapped.size() - 2);
}

// Any JSON text (object, array or scalar); false when it is not exactly one value.
bool parse_json(const QByteArray &text, QJsonValue *out)
{
    // The brackets let a bare scalar through the document parser and make the count check
    // possible: 5 becomes [5] and passes, while empty text gives no element and "1,2" gives two,
    // so both are refused.
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return false;
    *out = doc.array().at(0);
    return true;
}

// Numbers and booleans are turned into text. Null, objects, arrays and a missing key give an empty
// string, which makes failure move on to its next choice.
QString member_text(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isString())
        return v.toString();
    if (v.isDouble() || v.isBool())
        return v.toVariant().toString();
    return {};
}

} // namespace

// The raw body is not part of this record; a reader that needs it must use the struct.
QJsonObject BackendResult::to_json() const
{
    return {{"ok", ok}, {"code", code}, {"data", data}, {"error", error}};
}

BackendResult BackendResult::success(int code, const QJsonValue &data)
{
    BackendResult r;
    r.ok = true;
    r.code = code;
    r.data = data;
    return r;
}

// The name comes from the body's "error" member, else from "status", and doubles as the message.
// {"error": "price_changed"} gives that text in both fields; a 502 without a JSON object gives an
// empty name and the message "HTTP 502".
BackendResult BackendResult::failure(int code, const QJsonValue &data)
{
    BackendResult r;
    r.code = code;
    r.data = data;
    QString name;
    if (data.isObject()) {
        name = member_text(data.toObject(), QStringLiteral("error"));
        if (name.isEmpty())
            name = member_text(data.toObject(), QStringLiteral("status"));
    }
    r.error = {{"httpCode", code},
               {"error", name},
               {"errorMessage", name.isEmpty() ? QStringLiteral("HTTP %1").arg(code) : name}};
    return r;
}

BackendResult BackendResult::no_answer(const QString &message)
{
    BackendResult r;
    r.data = QJsonValue(QJsonValue::Null);
    // httpCode 0 is what request recognises as a missing answer, so a real status must not be
    // reported through here.
    r.error = {{"httpCode", 0}, {"error", "LocalError"}, {"errorMessage", message}};
    return r;
}

BackendHttp::BackendHttp(QObject *host, const QString &base_url_override)
    : QObject(host),
      _base_url(base_url_override.isEmpty() ? Endpoints::backend_base() : base_url_override),
      _fallback_base_url(Endpoints::backend_fallback_for(_base_url)),
      _nam(new QNetworkAccessManager(this))
{
}

BackendHttp::~BackendHttp() = default;

QString BackendHttp::_resolve_base_url()
{
    return Endpoints::backend_base();
}

QString BackendHttp::fallback_base_for(const QString &base)
{
    return Endpoints::backend_fallback_for(base);
}

QCoro::Task<BackendResult> BackendHttp::get_json(QString path, bool auth)
{
    co_return co_await request(QStringLiteral("GET"), path, QJsonValue(), auth);
}

QCoro::Task<BackendResult> BackendHttp::post_json(QString path, QJsonValue body, bool auth)
{
    co_return co_await request(QStringLiteral("POST"), path, body, auth);
}

QCoro::Task<BackendResult> BackendHttp::put_json(QString path, QJsonValue body, bool auth)
{
    co_return co_await request(QStringLiteral("PUT"), path, body, auth);
}

QCoro::Task<BackendResult> BackendHttp::delete_json(QString path, bool auth)
{
    co_return co_await request(QStringLiteral("DELETE"), path, QJsonValue(), auth);
}

QCoro::Task<BackendResult> BackendHttp::request(QString method_name, QString path, QJsonValue body, bool auth,
                                                bool retry, bool retry_5xx, Headers headers)
{
    QPointer<BackendHttp> self(this);
    // Encoded once, so every attempt sends the same bytes; a purchase nonce in the body therefore
    // survives a resend. A null body sends nothing, while an empty object sends {}.
    const QByteArray payload = (body.isNull() || body.isUndefined()) ? QByteArray() : json_text(body);
    const QString name = method_name.toUpper();
    // Case does not matter, and a name other than these three is sent as GET.
    const QString verb = (name == u"POST" || name == u"PUT" || name == u"DELETE") ? name : QStringLiteral("GET");

    BackendResult last;
    // With two retries there are at most three attempts. If each runs into its 20 second deadline,
    // the caller waits about 60.8 seconds, counting the two pauses of 0.4 seconds.
    for (int n = 0; n <= TRANSIENT_RETRIES; ++n) {
        if (n > 0) {
            co_await Clock::sleep(RETRY_DELAY_MS / 1000.0);
            if (!self)
                co_return last;
        }
        // Only the second attempt uses the fallback; the first and third go to the primary base.
        // Without a fallback all three use the primary.
        const QString base = (n == 1 && !_fallback_base_url.isEmpty()) ? _fallback_base_url : _base_url;
        last = co_await attempt(verb, base + path, payload, auth, headers);
        if (!self || last.ok)
            co_return last;
        const int status = last.error.value(QLatin1String("httpCode")).toInt();
        // A 4xx is final at once, since repeating it would not change the answer. A 5xx is
        // repeated only when the caller allows it.
        const bool transient = status == 0 || (retry_5xx && status >= 500 && status <= 599);
        if (!transient || !retry)
            co_return last;
    }
    co_return last;
}

QString BackendHttp::path_segment(const QString &raw)
{
    // QUrl decodes "%2E" again, so "." and ".." cannot be made safe: refused as "".
    if (raw.isEmpty() || raw == u"." || raw == u"..")
        return {};
    // A slash in the value is encoded too, so "a/b" becomes "a%2Fb" and stays one segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(raw));
}

QCoro::Task<BackendResult> BackendHttp::attempt(QString verb, QString url_text, QByteArray payload, bool auth,
                                                Headers headers)
{
    const QUrl url(url_text);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        co_return BackendResult::no_answer(
            QStringLiteral("request() returned %1").arg(int(QNetworkReply::ProtocolUnknownError)));

    QNetworkRequest req(url);
    req.setRawHeader("Content-Type", "application/json");
    req.setRawHeader("Accept", "application/json");
    // Setting it ourselves keeps the manager from asking for gzip.
    req.setRawHeader("Accept-Encoding", "identity");
    // Without a session or token the request still goes out, only without the header.
    if (auth && session && !session->token.isEmpty())
        req.setRawHeader("Authorization", "Bearer " + session->token.toUtf8());
    // These come last, and setRawHeader replaces an earlier value, so a caller's header wins over
    // a default of the same name.
    for (const auto &h : headers)
        req.setRawHeader(h.first, h.second);

    QNetworkReply *reply = HttpOnce::send(_nam, req, verb.toLatin1(), payload);
    if (!reply)
        co_return BackendResult::no_answer(QStringLiteral("request() returned %1").arg(-1));

    // A total deadline: the manager's own timeout only counts idle time.
    auto timed_out = std::make_shared<bool>(false);
    const quint64 deadline = Clock::call_later(REQUEST_TIMEOUT_SEC, reply, [reply, timed_out] {
        *timed_out = true;
        // The flag is set before abort, because abort finishes the reply and can resume the
        // waiting coroutine, which reads the flag.
        reply->abort();
    });
    const bool alive = co_await ReplyDone{reply};
    Clock::cancel(deadline);
    // On false the reply is not touched again, not even to delete it.
    if (!alive)
        co_return BackendResult::no_answer(
            QStringLiteral("transport result %1").arg(int(QNetworkReply::OperationCanceledError)));

    // An HTTP error status also sets a reply error, for example 203 for a 404, so error() alone
    // cannot tell an answer from a broken transfer. A status can also be present when the body was
    // cut off, hence both checks.
    const QVariant status_attr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int net_error = int(reply->error());
    // Network-layer (1..99) and proxy (101..199) errors mean the answer did not complete.
    if (*timed_out || !status_attr.isValid() || (net_error >= 1 && net_error <= 199)) {
        // After our own abort the reply reports a cancellation; the flag lets the message name a
        // timeout instead.
        const int result = *timed_out ? int(QNetworkReply::TimeoutError) : net_error;
        reply->deleteLater();
        co_return BackendResult::no_answer(QStringLiteral("transport result %1").arg(result));
    }
    const int status = status_attr.toInt();
    const QByteArray text = reply->readAll().trimmed();
    reply->deleteLater();

    QJsonValue parsed(QJsonValue::Null);
    // The round trip through QString replaces invalid UTF-8 bytes, which the JSON parser would
    // otherwise reject along with the whole answer.
    const bool is_json = !text.isEmpty() && parse_json(QString::fromUtf8(text).toUtf8(), &parsed);
    BackendResult result = status >= 200 && status <= 299
                               ? BackendResult::success(status, is_json ? parsed : QJsonValue(QJsonObject()))
                               : BackendResult::failure(status, is_json ? parsed : QJsonValue(QJsonValue::Null));
    // Keeps the bytes from before that replacement, with only the outer whitespace trimmed, and
    // for failed statuses as well.
    result.body = text;
    co_return result;
}
