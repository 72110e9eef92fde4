/*
 * Holds sections as ordered lists of key and QVariant pairs and converts them to and from a
 * line-based text. parse() splits the text into lines, undoes quoting with unquote(), types each
 * value with read_value() and stores it through set_value(); to_text() is the reverse, using
 * quote() and write_value(). The two directions must change together, since each prefix or
 * spelling written by one is recognised by the other. load() and save() add the file access around
 * them. A section name occurs once and a key occurs once within its section, and order of first
 * insertion is kept.
 */
#include "core/config_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "core/app_paths.h"
#include <cmath>

namespace {

// True for a name that can stand unquoted. Characters that parse() gives a meaning, such as =, [,
// ], ;, # and the quote, are left out, as are spaces; an empty name must be quoted too.
bool plain_key(const QString &key)
{
    if (key.isEmpty())
        return false;
    for (QChar c : key) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c == u'/'))
            return false;
    }
    return true;
}

QString quote(const QString &text)
{
    // A JSON string literal is a safe, fully escaped one-line form.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Written as an escape: Qt's UTF-8 decoding drops a raw U+FEFF, so "\uFEFFa"
    // would read back as "a".
    return QString::fromUtf8(json.mid(1, json.size() - 2)).replace(QChar(0xFEFF), QLatin1String("\\ufeff"));
}

// literal may be the same string as *out, as in parse(), because it is copied before *out is
// written. On failure *out stays as it was.
bool unquote(const QString &literal, QString *out)
{
    // A raw U+FEFF (a file written by hand) survives as its escape.
    QString escaped = literal;
    escaped.replace(QChar(0xFEFF), QLatin1String("\\ufeff"));
    const QJsonDocument doc = QJsonDocument::fromJson(("[" + escaped + "]").toUtf8());
    // The text was wrapped in brackets to form a JSON array. Requiring exactly one string rejects
    // input such as "a","b", which would parse as two elements.
    if (!doc.isArray() || doc.array().size() != 1 || !doc.array().at(0).isString())
        return false;
    *out = doc.array().at(0).toString();
    return true;
}

QString write_real(double v)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // 17 significant digits are enough to restore any double exactly; 0.4 is written as
    // 0.40000000000000002.
    QString s = QString::number(v, 'g', 17);
    // Keeps the type as well as the value: 3.0 prints as 3, which read_value() would take for a
    // whole number, so it becomes 3.0.
    if (!s.contains(u'.') && !s.contains(u'e') && !s.contains(u'E'))
        s += QStringLiteral(".0");
    return s;
}

QString write_value(const QVariant &v)
{
    // A null QString or QByteArray is written as an empty string or empty bytes, so it comes back
    // with its type instead of as null.
    if (!v.isValid() || (v.isNull() && v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray))
        return QStringLiteral("null");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return write_real(v.toDouble());
    case QMetaType::QByteArray:
        return QStringLiteral("bytes:") + QString::fromLatin1(v.toByteArray().toBase64());
    case QMetaType::QString:
        return quote(v.toString());
    default:
        break;
    }
    // Lists and maps keep their structure as compact JSON, which fits on one line as parse()
    // requires. Other types are stored as their text and come back as a QString.
    const QJsonValue json = QJsonValue::fromVariant(v);
    if (json.isArray())
        return QStringLiteral("json:") + QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact));
    if (json.isObject())
        return QStringLiteral("json:") + QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
    return quote(v.toString());
}

// Tries the fixed words first, then the prefixes, then numbers. Words are matched exactly, so True
// is refused. False means that no form fits, which makes parse() reject the whole text.
bool read_value(const QString &text, QVariant *out)
{
    const QString t = text.trimmed();
    if (t == u"null") {
        *out = QVariant();
        return true;
    }
    if (t == u"true" || t == u"false") {
        *out = t == u"true";
        return true;
    }
    if (t == u"nan") {
        *out = std::nan("");
        return true;
    }
    if (t == u"inf" || t == u"-inf") {
        *out = t == u"inf" ? INFINITY : -INFINITY;
        return true;
    }
    if (t.startsWith(u'"')) {
        QString s;
        if (!unquote(t, &s))
            return false;
        *out = s;
        return true;
    }
    if (t.startsWith(u"bytes:")) {
        const QByteArray raw = t.mid(6).toLatin1();
        // Decoding is strict, so a damaged value is an error instead of shortened or altered
        // bytes. Nothing after the prefix is valid and gives an empty array.
        auto decoded = QByteArray::fromBase64Encoding(raw, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return false;
        *out = *decoded;
        return true;
    }
    if (t.startsWith(u"json:")) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(t.mid(5).toUtf8(), &err);
        if (err.error != QJsonParseError::NoError)
            return false;
        *out = doc.isArray() ? QVariant(doc.array().toVariantList()) : QVariant(doc.object().toVariantMap());
        return true;
    }
    bool ok = false;
    // Whole numbers come back as qlonglong whatever integer type was written: 3 gives a qlonglong,
    // 3.0 and 3e0 give a double.
    if (!t.contains(u'.') && !t.contains(u'e') && !t.contains(u'E')) {
        const qlonglong i = t.toLongLong(&ok);
        if (ok) {
            *out = i;
            return true;
        }
    }
    const double d = t.toDouble(&ok);
    if (ok) {
        *out = d;
        return true;
    }
    return false;
}

} // namespace

// The pointer is valid only until _sections next changes, since adding or erasing a section can
// move the others.
ConfigFile::Section *ConfigFile::find_section(const QString &name)
{
    for (auto &s : _sections)
        if (s.first == name)
            return &s.second;
    return nullptr;
}

const ConfigFile::Section *ConfigFile::find_section(const QString &name) const
{
    for (const auto &s : _sections)
        if (s.first == name)
            return &s.second;
    return nullptr;
}

ConfigFile::Error ConfigFile::load(const QString &path)
{
    // Cleared before the file is looked at, so a missing or unreadable file does not leave the
    // previous contents in place.
    clear();
    QFile f(path);
    if (!f.exists())
        return ERR_FILE_NOT_FOUND;
    if (!f.open(QIODevice::ReadOnly))
        return ERR_FILE_CANT_OPEN;
    const QString text = QString::fromUtf8(f.readAll());
    return parse(text);
}

ConfigFile::Error ConfigFile::parse(const QString &text)
{
    clear();
    // Keys that come before any header go into the section with the empty name, which to_text()
    // writes as [""].
    QString section;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // A comment needs a line of its own. In count=3 ; note the note would be part of the value
        // and fail the parse.
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']')) {
                // Lines read so far are already stored, so each error path clears them and the
                // caller gets no partial contents.
                clear();
                return ERR_PARSE;
            }
            QString name = trimmed.mid(1, trimmed.size() - 2);
            if (name.startsWith(u'"') && !unquote(name, &name)) {
                clear();
                return ERR_PARSE;
            }
            section = name;
            // A header that appears again continues the earlier section instead of making a second
            // one.
            if (!find_section(section))
                _sections.push_back({section, {}});
            continue;
        }
        QString key;
        QString rest;
        if (trimmed.startsWith(u'"')) {
            // A quoted key: find the closing quote that is not escaped.
            int i = 1;
            for (; i < trimmed.size(); ++i) {
                // A backslash hides the next character. In "a\"b"=1 the quote at index 3 is
                // skipped, the loop stops at index 5, left(6) is the key literal and =1 remains.
                if (trimmed[i] == u'\\') {
                    ++i;
                    continue;
                }
                if (trimmed[i] == u'"')
                    break;
            }
            // Reaching the end means the closing quote is missing.
            if (i >= trimmed.size() || !unquote(trimmed.left(i + 1), &key)) {
                clear();
                return ERR_PARSE;
            }
            rest = trimmed.mid(i + 1).trimmed();
            if (!rest.startsWith(u'=')) {
                clear();
                return ERR_PARSE;
            }
            rest = rest.mid(1);
        } else {
            const int eq = trimmed.indexOf(u'=');
            // Refuses both a line without = and one with nothing before it; an empty key has to be
            // written as "".
            if (eq <= 0) {
                clear();
                return ERR_PARSE;
            }
            key = trimmed.left(eq).trimmed();
            rest = trimmed.mid(eq + 1);
        }
        QVariant value;
        if (!read_value(rest, &value)) {
            clear();
            return ERR_PARSE;
        }
        // A key repeated in the same section takes the last value but keeps its first position.
        set_value(section, key, value);
    }
    return OK;
}

QString ConfigFile::to_text() const
{
    QString out;
    for (const auto &s : _sections) {
        if (!out.isEmpty())
            out += u'\n';
        out += u'[' + (plain_key(s.first) ? s.first : quote(s.first)) + QStringLiteral("]\n");
        for (const auto &kv : s.second)
            out += (plain_key(kv.first) ? kv.first : quote(kv.first)) + u'=' + write_value(kv.second) + u'\n';
    }
    return out;
}

ConfigFile::Error ConfigFile::save(const QString &path) const
{
    // Owner-only from the first byte: these files hold sessions and ids.
    const QFileInfo info(path);
    // The directory is not created here; a missing one is reported as ERR_FILE_CANT_OPEN, apart
    // from a failed write.
    if (!info.absoluteDir().exists())
        return ERR_FILE_CANT_OPEN;
    return AppPaths::write_private(path, to_text().toUtf8()) ? OK : ERR_FILE_CANT_WRITE;
}

// The default stands in only for an absent key. A key stored as null returns an invalid QVariant,
// not default_value; has_section_key() tells the two apart.
QVariant ConfigFile::get_value(const QString &section, const QString &key, const QVariant &default_value) const
{
    if (const Section *s = find_section(section))
        for (const auto &kv : *s)
            if (kv.first == key)
                return kv.second;
    return default_value;
}

void ConfigFile::set_value(const QString &section, const QString &key, const QVariant &value)
{
    Section *s = find_section(section);
    if (!s) {
        _sections.push_back({section, {}});
        // Taken after push_back(), which may have moved the storage.
        s = &_sections.back().second;
    }
    for (auto &kv : *s) {
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    }
    s->push_back({key, value});
}

bool ConfigFile::has_section(const QString &section) const
{
    return find_section(section) != nullptr;
}

bool ConfigFile::has_section_key(const QString &section, const QString &key) const
{
    if (const Section *s = find_section(section))
        for (const auto &kv : *s)
            if (kv.first == key)
                return true;
    return false;
}

QStringList ConfigFile::get_sections() const
{
    QStringList out;
    for (const auto &s : _sections)
        out << s.first;
    return out;
}

QStringList ConfigFile::get_section_keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = find_section(section))
        for (const auto &kv : *s)
            out << kv.first;
    return out;
}

void ConfigFile::erase_section(const QString &section)
{
    for (auto it = _sections.begin(); it != _sections.end(); ++it) {
        if (it->first == section) {
            _sections.erase(it);
            // Names are unique, so one match is enough, and the iterator is no longer valid after
            // erase().
            return;
        }
    }
}

void ConfigFile::erase_section_key(const QString &section, const QString &key)
{
    Section *s = find_section(section);
    if (!s)
        return;
    for (auto it = s->begin(); it != s->end(); ++it) {
        if (it->first == key) {
            // The section stays even when its last key goes, so has_section() still finds it.
            s->erase(it);
            return;
        }
    }
}

void ConfigFile::clear()
{
    _sections.clear();
}
