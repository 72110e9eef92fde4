#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Texts read from JSON answers, where a field may come as a string, a number or a bool.
namespace JsonText {

// A string as it is, a number as a whole number, a bool as "true" or "false"; else "".
inline QString whole(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(qint64(v.toDouble()));
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// The same, with a number written in full (fractions kept).
inline QString exact(const QJsonValue &v)
{
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    return whole(v);
}

// A transport error record's message, else the record itself as compact JSON.
inline QString error_text(const QJsonObject &error)
{
    const QString message = error.value(QLatin1String("errorMessage")).toString();
    if (!message.isEmpty())
        return message;
    return QString::fromUtf8(QJsonDocument(error).toJson(QJsonDocument::Compact));
}

} // namespace JsonText
