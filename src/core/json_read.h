#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <cmath>
#include <limits>

// The one reader of the numbers and texts in outside records (the server's, the backend's,
// a peer's). A whole number is a JSON number truncated toward zero; anything else (text,
// null, a missing key, NaN or infinity) is the caller's fallback, and a number beyond the
// field's width is held at its ends rather than cast (a cast out of range is undefined).
namespace JsonRead {

inline qint64 clamp64(double t)
{
    // 2^63 is the first double past qint64's end; the largest double below it fits.
    if (t >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (t <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(t);
}

inline int clamp_int(qint64 v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

// A 64-bit field. Integers the parser kept exactly (beyond 2^53) stay exact.
inline qint64 whole64(const QJsonValue &v, qint64 fallback = 0)
{
    if (!v.isDouble())
        return fallback;
    const QVariant exact = v.toVariant();
    if (exact.typeId() == QMetaType::LongLong || exact.typeId() == QMetaType::Int)
        return exact.toLongLong();
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return fallback;
    return clamp64(std::trunc(d));
}

inline int whole(const QJsonValue &v, int fallback = 0)
{
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return fallback;
    return clamp_int(whole64(v, fallback));
}

// A number handed over as a variant (a record already turned into QVariantMaps): a
// number, or a numeric text as the variant reads it, truncated and held at qint64's
// ends; anything else (NaN, infinity, no number) is the fallback.
inline qint64 whole64_of(const QVariant &v, qint64 fallback = 0)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
        return v.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        return u > qulonglong(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(u);
    }
    case QMetaType::QJsonValue:
        return whole64(v.toJsonValue(), fallback);
    default:
        break;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return fallback;
    return clamp64(std::trunc(d));
}

inline int whole_of(const QVariant &v, int fallback = 0)
{
    return clamp_int(whole64_of(v, fallback));
}

// A 64-bit field that may also come as decimal text (the socket envelope's times do).
inline qint64 whole64_or_text(const QJsonValue &v, qint64 fallback = 0)
{
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : fallback;
    }
    return whole64(v, fallback);
}

inline int whole(const QJsonObject &o, const QString &key, int fallback = 0)
{
    return whole(o.value(key), fallback);
}

inline qint64 whole64(const QJsonObject &o, const QString &key, qint64 fallback = 0)
{
    return whole64(o.value(key), fallback);
}

// A finite real; anything else is the fallback.
inline double real(const QJsonValue &v, double fallback = 0.0)
{
    return v.isDouble() && std::isfinite(v.toDouble()) ? v.toDouble() : fallback;
}

// A JSON text; anything else (a number, null, missing) is the fallback.
inline QString text(const QJsonValue &v, const QString &fallback = {})
{
    return v.isString() ? v.toString() : fallback;
}

inline QString text(const QJsonObject &o, const QString &key, const QString &fallback = {})
{
    return text(o.value(key), fallback);
}

// A value of a record handed over as variants (the QML-side maps): a text as it is, a
// number or truth value in its written form, anything else (null, lists, maps) "".
inline QString shown_text(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QByteArray:
        return v.toString();
    default:
        return {};
    }
}

// A field that may come as a text, a number or a truth value: a text as it is, a number
// as its whole number (held at qint64's ends), a truth value as "true" or "false"; else "".
inline QString loose_text(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(whole64(v));
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// The same, with a number written in full (fractions kept).
inline QString loose_text_exact(const QJsonValue &v)
{
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    return loose_text(v);
}

// A transport error record's message, else the record itself as compact JSON.
inline QString error_text(const QJsonObject &error)
{
    const QString message = text(error, QStringLiteral("errorMessage"));
    if (!message.isEmpty())
        return message;
    return QString::fromUtf8(QJsonDocument(error).toJson(QJsonDocument::Compact));
}

// A JSON boolean; anything else is the fallback.
inline bool flag(const QJsonValue &v, bool fallback = false)
{
    return v.isBool() ? v.toBool() : fallback;
}

// a + b held at qint64's ends (counts from outside records are summed with this).
inline qint64 sum(qint64 a, qint64 b)
{
    qint64 out = 0;
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return out;
}

} // namespace JsonRead
