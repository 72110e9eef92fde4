#pragma once

#include "http/http_server.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace local_service {

// Reads a JSON request body field by field. The first field that is missing (when
// required) or of the wrong kind, or a body that is no JSON object, makes it bad; its
// answer is then 400 {"error": "bad_request", "message", "field"}.
class RequestBody
{
public:
    explicit RequestBody(const HttpServer::Request &request);

    bool bad() const { return !_error.isEmpty(); }
    HttpServer::Answer answer() const;
    const QJsonObject &object() const { return _object; }
    bool has(const QString &key) const { return _object.contains(key) && !_object.value(key).isNull(); }

    QString text(const QString &key, bool required = true);
    bool flag(const QString &key, bool fallback = false);
    qint64 whole(const QString &key, qint64 fallback = 0, bool required = false);
    QStringList texts(const QString &key);

private:
    void fail(const QString &field, const QString &message);

    QJsonObject _object;
    QString _error;
    QString _field;
};

// The shape rules the client applies to its forms, checked again here.
namespace Rules {
constexpr int MIN_PASSWORD = 8;
constexpr int USERNAME_MIN = 3;
constexpr int USERNAME_MAX = 20;
constexpr int DISPLAY_NAME_MAX = 32;
bool valid_email(const QString &s);
bool valid_username(const QString &s);
} // namespace Rules

// {"error": name, "message": message} (the message only when given).
HttpServer::Answer error_answer(int status, const QString &name, const QString &message = {});

} // namespace local_service
