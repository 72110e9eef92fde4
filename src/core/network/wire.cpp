/*
 * Turns messages into compact JSON bytes and back, and reads single fields with lenient type
 * rules. Outgoing objects pass through normalise, which rebuilds them with whole reals as integers
 * before they are written. Two outgoing paths exist: one lets QJsonObject sort the members, the
 * other joins text by hand so that the member order given by the caller survives. Incoming bytes
 * are parsed into an Envelope, and its data is then read through the as_ getters, which give a
 * fallback for a missing or null field. Nothing is kept between calls.
 */
#include "core/network/wire.h"

#include "core/clock.h"
#include "core/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <limits>
#include <cmath>

qint64 Wire::now_ms()
{
    return Clock::now_ms();
}

QJsonValue Wire::normalise(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        // The range is half open: -2^63 fits in a qint64, but 2^63 is one past its largest value
        // and casting it would be undefined. So 3.0 becomes 3, while 2.5 and 1e19 are returned as
        // they came.
        const double d = value.toDouble();
        // Only reals that an integer can hold exactly; larger ones stay reals.
        if (std::isfinite(d) && d == std::floor(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)
            return QJsonValue(qint64(d));
        return value;
    }
    case QJsonValue::Object:
        return normalise(value.toObject());
    case QJsonValue::Array: {
        QJsonArray out;
        const QJsonArray in = value.toArray();
        for (const QJsonValue &v : in)
            out.append(normalise(v));
        return out;
    }
    default:
        return value;
    }
}

QJsonObject Wire::normalise(const QJsonObject &object)
{
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(it.key(), normalise(it.value()));
    return out;
}

QByteArray Wire::encode_utf8(int type, const QString &player_id, const QJsonObject &data)
{
    // QJsonObject keeps its keys sorted, so the order of these inserts does not reach the output:
    // the text runs Data, PlayerId, Timestamp, Type.
    QJsonObject env;
    env.insert(QStringLiteral("Type"), type);
    env.insert(QStringLiteral("PlayerId"), player_id);
    env.insert(QStringLiteral("Timestamp"), QString::number(now_ms()));
    env.insert(QStringLiteral("Data"), normalise(data));
    return QJsonDocument(env).toJson(QJsonDocument::Compact);
}

namespace {
QByteArray value_text(const QJsonValue &value)
{
    // A one-element array is the one way QJsonDocument writes a bare value.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Drops the array's brackets: ["a"] is 5 bytes, so the 3 bytes from index 1 leave "a" with its
    // quotes and escapes.
    return text.mid(1, text.size() - 2);
}
} // namespace

// Joins text instead of filling a QJsonObject, which would sort the members. Only this level keeps
// the given order; objects nested in a value are still written sorted. An empty list gives {}.
QByteArray Wire::object_text(std::initializer_list<std::pair<QString, QJsonValue>> members)
{
    QByteArray out("{");
    bool first = true;
    for (const auto &m : members) {
        if (!first)
            out += ',';
        first = false;
        out += value_text(m.first) + ':' + value_text(normalise(m.second));
    }
    out += '}';
    return out;
}

// data_json is copied in unparsed and not normalised, so it must already be one complete JSON
// value.
QByteArray Wire::encode_with_data_text(int type, const QString &player_id, const QByteArray &data_json)
{
    // The envelope's members in the order encode_utf8 writes them (sorted).
    QByteArray out("{\"Data\":");
    out += data_json;
    out += ",\"PlayerId\":" + value_text(player_id);
    out += ",\"Timestamp\":" + value_text(QString::number(now_ms()));
    out += ",\"Type\":" + QByteArray::number(type) + '}';
    return out;
}

QString Wire::encode(int type, const QString &player_id, const QJsonObject &data)
{
    return QString::fromUtf8(encode_utf8(type, player_id, data));
}

Wire::Envelope Wire::decode(const QByteArray &utf8)
{
    // Starts with ok false, so each early return below reports a malformed frame.
    Envelope env;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return env;
    const QJsonObject obj = doc.object();
    const qint64 type = _to_int(obj.value(QLatin1String("Type")));
    // Narrowed to int, 4294967300 would read as 4: out of range is malformed.
    if (type < std::numeric_limits<qint32>::min() || type > std::numeric_limits<qint32>::max())
        return env;
    env.ok = true;
    env.type = int(type);
    const QJsonValue pid = obj.value(QLatin1String("PlayerId"));
    env.player_id = pid.isUndefined() || pid.isNull() ? QString() : as_str(obj, QStringLiteral("PlayerId"));
    env.timestamp = _to_int(obj.value(QLatin1String("Timestamp")));
    const QJsonValue data = obj.value(QLatin1String("Data"));
    // Data of another kind leaves env.data empty, yet the envelope stays ok.
    if (data.isObject())
        env.data = data.toObject();
    return env;
}

Wire::Envelope Wire::decode(const QString &text)
{
    return decode(text.toUtf8());
}

qint64 Wire::_to_int(const QJsonValue &value)
{
    return JsonRead::whole64_or_text(value, 0);
}

qint64 Wire::as_int(const QJsonObject &data, const QString &key, qint64 fallback)
{
    const QJsonValue v = data.value(key);
    if (v.isUndefined() || v.isNull())
        return fallback;
    return _to_int(v);
}

int Wire::as_whole(const QJsonObject &data, const QString &key, int fallback)
{
    // Read at 64 bits first and narrowed last, so 4294967300 is held at 2147483647 instead of
    // wrapping to 4.
    return JsonRead::clamp_int(as_int(data, key, fallback));
}

QString Wire::as_str(const QJsonObject &data, const QString &key, const QString &fallback)
{
    const QJsonValue v = data.value(key);
    switch (v.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return fallback;
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // A number stored as an integer is printed from its 64 bits; by way of a double,
        // 9007199254740993 would lose its last digit.
        const QVariant var = v.toVariant();
        if (var.typeId() == QMetaType::LongLong || var.typeId() == QMetaType::Int)
            return QString::number(var.toLongLong());
        const double d = v.toDouble();
        // A whole real below 1e15 prints without exponent or fraction, so 5.0 gives "5".
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
    return fallback;
}

bool Wire::as_bool(const QJsonObject &data, const QString &key, bool fallback)
{
    const QJsonValue v = data.value(key);
    switch (v.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return fallback;
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double:
        return v.toDouble() != 0.0;
    case QJsonValue::String: {
        // Only blank text, "false" and "0" count as false, whatever their case or outer spaces: "
        // FALSE " is false, "no" is true.
        const QString s = v.toString().trimmed().toLower();
        return !(s.isEmpty() || s == u"false" || s == u"0");
    }
    default:
        // Arrays and objects are true when they hold something.
        return !(v.isArray() ? v.toArray().isEmpty() : v.toObject().isEmpty());
    }
}
