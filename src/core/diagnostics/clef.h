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
// so the members keep their order: "@t", "@l", "@mt", "@x" (when there is an error
// value), then the properties as given.
// Kept inline: the shipper and the logging benchmark share it.
namespace Clef {

struct Event
{
    QString timestamp; // "YYYY-MM-DD HH:MM:SSZ"
    QString level;
    QString message_template;
    LogProps properties;
    QString exception = {}; // "@x": an Error's error value, "" for none
};

inline void append_string(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    const qsizetype n = text.size();
    out += '"';
    for (qsizetype i = 0; i < n;) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            // a run outside ASCII needs no escaping, only UTF-8
            qsizetype j = i + 1;
            while (j < n && text[j].unicode() >= 0x80)
                ++j;
            out += QStringView(text).mid(i, j - i).toUtf8();
            i = j;
            continue;
        }
        switch (c) {
        case u'"': out += "\\\""; break;
        case u'\\': out += "\\\\"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += char(c);
            }
        }
        ++i;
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
    if (!event.exception.isEmpty()) {
        out += ",\"@x\":";
        append_string(out, event.exception);
    }
    for (const auto &p : event.properties) {
        out += ',';
        // Names that begin with "@" are the format's own: a property's leading "@" is
        // doubled, so "@l" cannot stand for a second level.
        append_string(out, p.first.startsWith(u'@') ? QLatin1Char('@') + p.first : p.first);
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
