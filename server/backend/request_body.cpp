/*
 * Reads JSON request bodies without exceptions. The constructor parses, and each typed reader
 * returns a value or a fallback and reports trouble through fail, which keeps the first error. A
 * handler can thus read all its fields, test bad() once and return answer(), a 400 that names the
 * field. Until that test a fallback cannot be told from real input. The Rules functions check
 * plain texts and record nothing.
 */
#include "backend/request_body.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

namespace local_service {

HttpServer::Answer error_answer(int status, const QString &name, const QString &message)
{
    QJsonObject body{{"error", name}};
    if (!message.isEmpty())
        body.insert("message", message);
    return HttpServer::Answer::json(status, body);
}

RequestBody::RequestBody(const HttpServer::Request &request)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &err);
    // After a failure the object stays empty, so later readers see missing fields, but this first
    // error is the one reported.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        fail(QString(), QStringLiteral("the body is not a JSON object"));
    else
        _object = doc.object();
}

void RequestBody::fail(const QString &field, const QString &message)
{
    if (!_error.isEmpty())
        return;
    _error = message;
    _field = field;
}

HttpServer::Answer RequestBody::answer() const
{
    QJsonObject body{{"error", "bad_request"}, {"message", _error}};
    if (!_field.isEmpty())
        body.insert("field", _field);
    return HttpServer::Answer::json(400, body);
}

QString RequestBody::text(const QString &key, bool required)
{
    const QJsonValue v = _object.value(key);
    if (v.isUndefined() || v.isNull()) {
        if (required)
            fail(key, QStringLiteral("%1 is required").arg(key));
        return {};
    }
    // A number is not turned into text: 12 where "12" is expected is an error, even for an
    // optional field.
    if (!v.isString()) {
        fail(key, QStringLiteral("%1 must be a text").arg(key));
        return {};
    }
    return v.toString();
}

bool RequestBody::flag(const QString &key, bool fallback)
{
    const QJsonValue v = _object.value(key);
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isBool()) {
        fail(key, QStringLiteral("%1 must be true or false").arg(key));
        return fallback;
    }
    return v.toBool();
}

qint64 RequestBody::whole(const QString &key, qint64 fallback, bool required)
{
    const QJsonValue v = _object.value(key);
    if (v.isUndefined() || v.isNull()) {
        if (required)
            fail(key, QStringLiteral("%1 is required").arg(key));
        return fallback;
    }
    const double d = v.toDouble(std::nan(""));
    // NaN stands in for a value that is not a number. Whole numbers up to the limit are exact in a
    // double and fit qint64, so the cast loses nothing: 5.0 passes, 5.5 does not.
    if (!v.isDouble() || !std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15) {
        fail(key, QStringLiteral("%1 must be a whole number").arg(key));
        return fallback;
    }
    return qint64(d);
}

QStringList RequestBody::texts(const QString &key)
{
    const QJsonValue v = _object.value(key);
    // A missing list is an error here, unlike an optional text; an empty list is fine.
    if (!v.isArray()) {
        fail(key, QStringLiteral("%1 must be a list of texts").arg(key));
        return {};
    }
    QStringList out;
    for (const QJsonValue &e : v.toArray()) {
        if (!e.isString()) {
            fail(key, QStringLiteral("%1 must be a list of texts").arg(key));
            return {};
        }
        out.append(e.toString());
    }
    return out;
}

namespace Rules {

bool valid_email(const QString &raw)
{
    const QString s = raw.trimmed();
    const qsizetype at = s.indexOf(u'@');
    if (at <= 0)
        return false;
    const qsizetype dot = s.indexOf(u'.', at);
    if (dot < at + 2)
        return false;
    return !s.endsWith(u'.') && !s.contains(u' ') && s.size() <= 254;
}

bool valid_username(const QString &raw)
{
    const QString s = raw.trimmed();
    if (s.size() < USERNAME_MIN || s.size() > USERNAME_MAX)
        return false;
    // Compares against ASCII ranges, so accented letters and other scripts' digits are refused.
    for (const QChar c : s)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    return true;
}

} // namespace Rules
} // namespace local_service
