#include "core/json_key_order.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

struct Reader
{
    const QByteArray &text;
    qsizetype pos = 0;

    void skip_blanks()
    {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
            ++pos;
    }
    bool at(char c)
    {
        skip_blanks();
        return pos < text.size() && text[pos] == c;
    }
    // A string token starting at pos (a '"'); returns its raw extent, quotes included.
    bool skip_string(qsizetype *start, qsizetype *end)
    {
        if (pos >= text.size() || text[pos] != '"')
            return false;
        *start = pos++;
        while (pos < text.size()) {
            const char c = text[pos++];
            if (c == '\\')
                ++pos;
            else if (c == '"') {
                *end = pos;
                return true;
            }
        }
        return false;
    }
    // Skips one value of any kind, leaving pos after it; strings are skipped whole so
    // brackets inside them do not count.
    bool skip_value()
    {
        skip_blanks();
        int depth = 0;
        while (pos < text.size()) {
            const char c = text[pos];
            if (c == '"') {
                qsizetype s = 0, e = 0;
                if (!skip_string(&s, &e))
                    return false;
                if (depth == 0)
                    return true;
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
                ++pos;
                continue;
            }
            if (c == '}' || c == ']') {
                if (depth == 0)
                    return true;
                ++pos;
                if (--depth == 0)
                    return true;
                continue;
            }
            if (c == ',' && depth == 0)
                return true;
            ++pos;
        }
        return depth == 0;
    }
};

QString decode_name(const QByteArray &quoted)
{
    // The JSON parser undoes the escapes of the name.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + quoted + "]");
    return doc.array().at(0).toString();
}

} // namespace

QStringList JsonKeyOrder::top_level_keys(const QByteArray &json)
{
    QStringList keys;
    for (const QString &name : top_level_names(json))
        if (!keys.contains(name))
            keys << name;
    return keys;
}

QStringList JsonKeyOrder::top_level_names(const QByteArray &json)
{
    QStringList keys;
    if (!QJsonDocument::fromJson(json).isObject())
        return keys;
    Reader r{json};
    // A UTF-8 byte-order mark before the body, which Qt's parser accepts.
    if (json.startsWith("\xEF\xBB\xBF"))
        r.pos = 3;
    if (!r.at('{'))
        return keys;
    ++r.pos;
    while (r.at('"')) {
        qsizetype s = 0, e = 0;
        if (!r.skip_string(&s, &e) || !r.at(':'))
            break;
        ++r.pos;
        keys << decode_name(json.mid(s, e - s));
        if (!r.skip_value() || !r.at(','))
            break;
        ++r.pos;
    }
    return keys;
}
