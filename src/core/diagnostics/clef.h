#pragma once

#include "core/log.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <cmath>
#include <iterator>
#include <vector>

// CLEF lines (compact newline-delimited JSON events, as Seq reads them), written by hand
// so the members keep their order: "@t", "@l", "@mt", then the properties as given.
// Kept inline: the shipper and the logging benchmark share it.
namespace Clef {

struct Event
{
    QString timestamp; // "YYYY-MM-DD HH:MM:SSZ"
    QString level;
    QString message_template;
    LogProps properties;
};

inline void append_string(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    out.reserve(out.size() + utf8.size() + 2);
    out += '"';
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

inline void append_value(QByteArray &out, const QVariant &value)
{
    if (Log::is_null_value(value)) {
        out += "null";
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        out += value.toBool() ? "true" : "false";
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        out += QByteArray::number(value.toLongLong());
        return;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        out += QByteArray::number(value.toULongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isfinite(d))
            out += QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1();
        else // JSON has no NaN or infinity: send the word as text
            append_string(out, std::isnan(d) ? QStringLiteral("NaN") : d > 0 ? QStringLiteral("Infinity")
                                                                             : QStringLiteral("-Infinity"));
        return;
    }
    default:
        append_string(out, Log::value_text(value));
    }
}

inline void write_line(QByteArray &out, const Event &event)
{
    out += "{\"@t\":";
    append_string(out, event.timestamp);
    out += ",\"@l\":";
    append_string(out, event.level);
    out += ",\"@mt\":";
    append_string(out, event.message_template);
    for (const auto &p : event.properties) {
        out += ',';
        append_string(out, p.first);
        out += ':';
        append_value(out, p.second);
    }
    out += "}\n";
}

// The body of one request: the events' lines joined in order.
template<typename It>
inline QByteArray write_batch(It first, It last)
{
    QByteArray out;
    out.reserve(int(std::distance(first, last)) * 384);
    for (It it = first; it != last; ++it)
        write_line(out, *it);
    return out;
}

} // namespace Clef
