/*
 * Turns each log call into a console line, a breadcrumb, an error event and a structured record,
 * as far as something listens for them. The level calls all funnel into write, which redacts
 * properties by name, scrubs the message, fills its placeholders and scrubs the result again
 * before handing it on. The sinks are process-wide state that the setters replace and write looks
 * up on each call. Redaction has to come before rendering, because a value placed in the text has
 * lost the name it is judged by.
 */
#include "core/log.h"

#include "core/correlation_context.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <cmath>

#if defined(__GLIBC__) && __has_include(<execinfo.h>) && __has_include(<cxxabi.h>)
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
// Set only with glibc and both headers present; otherwise current_stack returns an empty list.
// __GLIBC__ comes from the C library's own headers, so the test has to follow other includes.
#define TORVA_HAVE_BACKTRACE 1
#endif

// ---- LogProps ----

LogProps::LogProps(std::initializer_list<Entry> entries)
{
    _entries.reserve(int(entries.size()));
    // Going through set means a name given twice keeps its first place and takes its last value:
    // {a 1, b 2, a 3} becomes a 3, b 2.
    for (const auto &e : entries)
        set(e.first, e.second);
}

void LogProps::set(const QString &key, const QVariant &value)
{
    for (auto &e : _entries) {
        if (e.first == key) {
            e.second = value;
            return;
        }
    }
    _entries.append({key, value});
}

bool LogProps::contains(const QString &key) const
{
    for (const auto &e : _entries)
        if (e.first == key)
            return true;
    return false;
}

// An unknown name gives an invalid QVariant, just like a name stored with an invalid value;
// contains tells the two apart.
QVariant LogProps::value(const QString &key) const
{
    for (const auto &e : _entries)
        if (e.first == key)
            return e.second;
    return {};
}

// ---- sinks ----

namespace {

// A function-local static is built on first use, so a sink can be set or read even while other
// static objects are still being constructed. The reference lets the setters assign through it.
LogReportSink &report_sink()
{
    static LogReportSink sink;
    return sink;
}

LogRecordSink &record_sink()
{
    static LogRecordSink sink;
    return sink;
}

const QString LEVEL_INFO = QStringLiteral("Information");
const QString LEVEL_WARN = QStringLiteral("Warning");
const QString LEVEL_ERROR = QStringLiteral("Error");
const QString LEVEL_DEBUG = QStringLiteral("Debug");

// Asked before any text is built, so that write can skip the work for a switched-off level.
bool console_enabled(QtMsgType type)
{
    const QLoggingCategory *cat = QLoggingCategory::defaultCategory();
    return !cat || cat->isEnabled(type);
}

QString source_context(const QString &path)
{
    // With no separator both searches give -1, and cut + 1 = 0 keeps the whole name. "src/Main.cs"
    // becomes "Main", while "src/log.cpp" becomes "log.cpp".
    qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    QString name = path.mid(cut + 1);
    if (name.endsWith(QLatin1String(".cs")))
        name.chop(3);
    return name;
}

} // namespace

void Log::set_report_sink(const LogReportSink &sink) { report_sink() = sink; }
void Log::clear_report_sink() { report_sink() = LogReportSink{}; }
void Log::set_record_sink(const LogRecordSink &sink) { record_sink() = sink; }
void Log::clear_record_sink() { record_sink() = LogRecordSink{}; }

// ---- text forms ----

bool Log::is_null_value(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    const int type = value.typeId();
    if (type == QMetaType::Nullptr)
        return true;
    // A JSON null inside a variant is, to the variant, a value of type QJsonValue, so it has to be
    // asked itself.
    if (type == QMetaType::QJsonValue)
        return value.toJsonValue().isNull() || value.toJsonValue().isUndefined();
    return false;
}

QString Log::value_text(const QVariant &value)
{
    if (is_null_value(value))
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::Double:
    case QMetaType::Float:
        // The fewest digits that read back as the same double: 0.1 prints as "0.1", not as
        // "0.10000000000000001".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QJsonObject:
        // All three kinds pass through a QVariantMap, so the keys come out sorted whatever order
        // they went in.
        return QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(value.toMap())).toJson(QJsonDocument::Compact));
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QJsonArray:
        return QString::fromUtf8(
            QJsonDocument(QJsonArray::fromVariantList(value.toList())).toJson(QJsonDocument::Compact));
    case QMetaType::QJsonValue:
        // toVariant yields a plain type and never another QJsonValue, so this recurses just once.
        return value_text(value.toJsonValue().toVariant());
    case QMetaType::QJsonDocument: {
        const QJsonDocument doc = value.toJsonDocument();
        return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    }
    default:
        break;
    }
    if (value.canConvert<QString>())
        return value.toString();
    // A type without a text form is at least shown by its type name.
    return QString::fromLatin1(value.typeName());
}

QString Log::render(const QString &message_template, const LogProps &props)
{
    if (props.isEmpty() || !message_template.contains(u'{'))
        return message_template;
    const qsizetype n = message_template.size();
    QString out;
    out.reserve(n + 16);
    qsizetype i = 0;
    while (i < n) {
        const QChar c = message_template.at(i);
        if (c != u'{') {
            out += c;
            ++i;
            continue;
        }
        // Looks for the brace that ends this candidate. In "{a{b}" the scan from the first brace
        // stops at the second, so "{a" is copied as text and {b} is then tried on its own. With no
        // further brace the rest of the template is copied and the loop ends.
        qsizetype j = i + 1;
        while (j < n && message_template.at(j) != u'}' && message_template.at(j) != u'{')
            ++j;
        if (j >= n || message_template.at(j) == u'{') {
            // no closing brace before the next opening one: not a placeholder
            out += message_template.mid(i, j - i);
            i = j;
            continue;
        }
        const QStringView name = QStringView(message_template).mid(i + 1, j - i - 1);
        bool found = false;
        for (const auto &e : props) {
            if (e.first == name) {
                out += value_text(e.second);
                found = true;
                break;
            }
        }
        if (!found)
            out += QStringView(message_template).mid(i, j - i + 1);
        i = j + 1;
    }
    return out;
}

// ---- secrets ----

namespace {

const char *const SECRET_NEEDLES[] = {"password", "passwd", "passcode", "secret", "token", "bearer", "authorization"};
// Compared with the normalized key, so these must be lower case and free of separators.
const char *const CODE_NEEDLES[] = {"emailcode", "verificationcode", "verifycode", "resetcode",
                                    "confirmationcode", "confirmcode", "recoverycode", "logincode"};

// Brings the spellings of a name together: "email_code", "Email-Code" and "emailCode" all become
// "emailcode".
QString normalized_key(const QString &key)
{
    QString out;
    out.reserve(key.size());
    for (const QChar c : key)
        if (c.isLetterOrNumber())
            out += c.toLower();
    return out;
}

bool is_email_code(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return false;
    // Four to ten digits, blanks around them allowed: the text "123456" counts, the text "404"
    // does not, and a number never gets this far.
    static const QRegularExpression digits(QStringLiteral("^\\s*\\d{4,10}\\s*$"));
    return digits.match(value.toString()).hasMatch();
}

// One pass over the text: does any of the lower-case ASCII needles occur, in any case?
template<size_t N>
bool contains_any(QStringView text, const char *const (&needles)[N])
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const char16_t lower = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        for (const char *needle : needles) {
            // The first letter is compared before the costlier startsWith. Needles must be lower
            // case and not empty, since needle[0] is matched against the lowered character.
            if (lower == char16_t(needle[0]) &&
                text.mid(i).startsWith(QLatin1String(needle), Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

// A quick filter for is_secret_key. Every needle tested there must contain one of these words, or
// a key holding it is turned away before the needle is tried; "code" stands for all of
// CODE_NEEDLES.
const char *const KEY_TRIGGERS[] = {"password", "passwd", "passcode", "secret", "token", "bearer",
                                    "authorization", "code", "otp"};
// The same filter for scrub_text: each pattern there needs a word here that occurs in whatever it
// matches. "pass" covers password, passwd and passcode.
const char *const TEXT_TRIGGERS[] = {"bearer", "eyj", "token", "pass", "secret", "code", "otp", "authorization"};

bool is_blank(const QVariant &value)
{
    // Null and empty secrets are left as they are, so the log still shows that no value was there.
    return Log::is_null_value(value) || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

} // namespace

bool Log::is_secret_key(const QString &key)
{
    if (key.isEmpty() || !contains_any(key, KEY_TRIGGERS))
        return false;
    for (const char *needle : SECRET_NEEDLES) {
        if (key.contains(QLatin1String(needle), Qt::CaseInsensitive)) {
            // expiry times of a token are not the token
            if (!key.contains(QLatin1String("expir"), Qt::CaseInsensitive))
                return true;
        }
    }
    if (key.contains(QLatin1String("code"), Qt::CaseInsensitive)) {
        const QString k = normalized_key(key);
        for (const char *needle : CODE_NEEDLES)
            if (k.contains(QLatin1String(needle)))
                return true;
    }
    // Only at either end of the name, because the letters also turn up inside ordinary words:
    // "login_otp" is secret, "hotplug" is not.
    if (key.contains(QLatin1String("otp"), Qt::CaseInsensitive)) {
        const QString k = normalized_key(key);
        if (k.startsWith(QLatin1String("otp")) || k.endsWith(QLatin1String("otp")))
            return true;
    }
    return false;
}

QVariant Log::redact_value(const QString &key, const QVariant &value)
{
    if (!key.isEmpty()) {
        // Tested before the value's type, so a whole map or list under a name such as "tokens" is
        // replaced in one go.
        if (is_secret_key(key))
            return is_blank(value) ? value : QVariant(REDACTED);
        // a bare "code" holding digits is an e-mail code; HTTP codes are numbers
        if (key.compare(QLatin1String("code"), Qt::CaseInsensitive) == 0 && is_email_code(value))
            return REDACTED;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        return scrub_text(value.toString());
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QJsonObject: {
        const QVariantMap in = value.toMap();
        QVariantMap out;
        // Each member is judged by its own name, at any depth.
        for (auto it = in.cbegin(); it != in.cend(); ++it)
            out.insert(it.key(), redact_value(it.key(), it.value()));
        return out;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QJsonArray: {
        QVariantList out;
        // List items have no name, so the empty key skips the name rules. Texts are still
        // scrubbed, and maps in the list are judged by their own keys.
        for (const QVariant &item : value.toList())
            out.append(redact_value(QString(), item));
        return out;
    }
    case QMetaType::QJsonValue:
        // The key goes along because the digit test for "code" accepts only a QString; a JSON text
        // under that name is recognized on this second round.
        return redact_value(key, value.toJsonValue().toVariant());
    case QMetaType::QJsonDocument: {
        const QJsonDocument doc = value.toJsonDocument();
        return redact_value(key, doc.isArray() ? QVariant(doc.array().toVariantList())
                                               : QVariant(doc.object().toVariantMap()));
    }
    default:
        return value;
    }
}

LogProps Log::redact_props(const LogProps &props)
{
    LogProps out;
    out.reserve(props.size());
    // Names are copied one for one, so append_new brings in no new duplicates and saves the search
    // that set makes for each entry.
    for (const auto &e : props)
        out.append_new(e.first, redact_value(e.first, e.second));
    return out;
}

QString Log::scrub_text(const QString &text)
{
    if (!contains_any(text, TEXT_TRIGGERS))
        return text;

    static const QRegularExpression bearer(QStringLiteral("(\\bbearer\\s+)[A-Za-z0-9\\-._~+/]+=*"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Three parts joined by dots, of which the last may be empty. Unlike the other patterns this
    // one minds the case.
    static const QRegularExpression jwt(QStringLiteral("\\beyJ[A-Za-z0-9_-]{4,}\\.[A-Za-z0-9_-]{4,}\\.[A-Za-z0-9_-]*"));
    // Group 1 is the name with its separator and is kept; group 2 is the value: double-quoted,
    // single-quoted or a bare run, so "access_token=abc&x=1" becomes
    // "access_token=[redacted]&x=1". The marker is an alternative of its own because a bare run
    // stops before "]": it would take "[redacted" and leave "[redacted]]" behind when a text is
    // scrubbed twice.
    static const QRegularExpression pair(
        QStringLiteral("([A-Za-z0-9_\\-]*(?:password|passwd|passcode|secret|token|authorization|email_?code|"
                       "verification_?code|verify_?code|reset_?code|otp)[A-Za-z0-9_\\-]*[\"']?\\s*[:=]\\s*)"
                       "(\\[redacted\\]|\"(?:[^\"\\\\]|\\\\.)*\"|'[^']*'|[^\\s,;&}\\]\\)\"']+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression code(QStringLiteral("(\\bcode[\"']?\\s*[:=]\\s*[\"']?)(\\d{4,10})\\b"),
                                         QRegularExpression::CaseInsensitiveOption);

    QString out = text;
    // Must run before the pair pass. In "Authorization: Bearer abc" that pass takes only the word
    // up to the blank; had it run first, "Bearer" would be gone and "abc" left standing. In this
    // order the result is "Authorization: [redacted] [redacted]".
    out.replace(bearer, QStringLiteral("\\1") + REDACTED);
    out.replace(jwt, REDACTED);
    out.replace(code, QStringLiteral("\\1") + REDACTED);

    QString result;
    qsizetype last = 0;
    auto it = pair.globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString value = m.captured(2);
        // last stays put here, so the text with the marker is copied along with the next piece.
        if (value == REDACTED)
            continue;
        result += QStringView(out).mid(last, m.capturedStart(2) - last);
        // The quotes are put back so that JSON text keeps its shape: "password":"a,b" becomes
        // "password":"[redacted]".
        if (value.startsWith(u'"'))
            result += u'"' + REDACTED + u'"';
        else if (value.startsWith(u'\''))
            result += u'\'' + REDACTED + u'\'';
        else
            result += REDACTED;
        last = m.capturedEnd(2);
    }
    // A value always follows a name and a separator, so its end is above 0, and 0 means that
    // nothing was replaced.
    if (last == 0)
        return out;
    result += QStringView(out).mid(last);
    return result;
}

// ---- call stack ----

Q_NEVER_INLINE QVariantList Log::current_stack(int skip)
{
    QVariantList frames;
#ifdef TORVA_HAVE_BACKTRACE
    void *addresses[64];
    const int n = backtrace(addresses, 64);
    // One allocated block holds the array and its strings, so a single free at the end releases
    // everything.
    char **symbols = backtrace_symbols(addresses, n);
    if (!symbols)
        return frames;
    // Frame 0 is this function, hence the 1. This count, and the skip a caller passes, hold only
    // while the functions involved are not inlined.
    for (int i = 1 + qMax(0, skip); i < n; ++i) {
        // "module(symbol+0xoff) [0xaddr]"
        const QString line = QString::fromLocal8Bit(symbols[i]);
        // For "/usr/lib/libfoo.so(_ZN3Foo3barEv+0x1c) [0x7f00]" the module becomes "libfoo.so" and
        // the function "Foo::bar()".
        const qsizetype open = line.indexOf(u'(');
        const qsizetype close = open >= 0 ? line.indexOf(u')', open) : -1;
        QString module = open >= 0 ? line.left(open) : line.section(u' ', 0, 0);
        module = module.mid(module.lastIndexOf(u'/') + 1);
        QString function;
        if (open >= 0 && close > open) {
            const QString inside = line.mid(open + 1, close - open - 1);
            const qsizetype plus = inside.lastIndexOf(u'+');
            const QString mangled = plus >= 0 ? inside.left(plus) : inside;
            if (!mangled.isEmpty()) {
                int status = 0;
                char *demangled = abi::__cxa_demangle(mangled.toLatin1().constData(), nullptr, nullptr, &status);
                // A plain C name such as "main" does not demangle and is kept as it stands. The
                // demangled text is allocated for the caller, and freeing null on failure does
                // nothing.
                function = status == 0 && demangled ? QString::fromLatin1(demangled) : mangled;
                std::free(demangled);
            } else {
                function = inside; // "+0x1234": a static function, kept as its offset
            }
        }
        QVariantMap frame;
        frame.insert(QStringLiteral("source"), module);
        frame.insert(QStringLiteral("function"), function);
        // The symbol text holds no line number, so this is always 0.
        frame.insert(QStringLiteral("line"), 0);
        frames.append(frame);
    }
    std::free(symbols);
#else
    Q_UNUSED(skip);
#endif
    return frames;
}

// ---- the calls ----

void Log::info(const QString &message, const LogProps &props, const QString &file, int line)
{
    write(Level::Information, message, {}, props, file, line);
}

void Log::warn(const QString &message, const LogProps &props, const QString &file, int line)
{
    write(Level::Warning, message, {}, props, file, line);
}

void Log::debug(const QString &message, const LogProps &props, const QString &file, int line)
{
    write(Level::Debug, message, {}, props, file, line);
}

Q_NEVER_INLINE void Log::error(const QString &message, const QVariant &err, const LogProps &props,
                                const QString &file, int line)
{
    write(Level::Error, message, err, props, file, line);
}

namespace {
// The handler that was in place before console_handler; it gets the warnings and errors.
QtMessageHandler g_platform_handler = nullptr;

void console_handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtInfoMsg || type == QtDebugMsg) {
        const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        // Output to a pipe or file is normally held in a buffer, so each line is flushed to show
        // up at once.
        std::fflush(stdout);
        return;
    }
    if (g_platform_handler) {
        g_platform_handler(type, context, message);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}
} // namespace

void Log::install_console()
{
#ifndef Q_OS_ANDROID
    static bool installed = false;
    // A second installation would get console_handler back as the previous handler, and the first
    // warning would then call itself without end.
    if (installed)
        return;
    installed = true;
    g_platform_handler = qInstallMessageHandler(console_handler);
#endif
}

Q_NEVER_INLINE void Log::write(Level kind, const QString &message, const QVariant &err,
                                const LogProps &props, const QString &file, int line)
{
    const LogReportSink &report = report_sink();
    const LogRecordSink &record = record_sink();

    QtMsgType type = QtInfoMsg;
    const char *prefix = "[I] ";
    const QString *level = &LEVEL_INFO;
    switch (kind) {
    case Level::Debug:
        type = QtDebugMsg;
        prefix = "[D] ";
        level = &LEVEL_DEBUG;
        break;
    case Level::Error:
        type = QtCriticalMsg;
        prefix = "[E] ";
        level = &LEVEL_ERROR;
        break;
    case Level::Warning:
        type = QtWarningMsg;
        prefix = nullptr; // warnings go out bare
        level = &LEVEL_WARN;
        break;
    case Level::Information:
        break;
    }
    const bool to_console = console_enabled(type);
    // Breadcrumbs are taken at every level, the two capture calls only for errors.
    const bool to_report = bool(report.add_breadcrumb) || (type == QtCriticalMsg && (report.capture_message || report.capture_exception));
    // With nobody listening, the redaction and rendering below are skipped.
    if (!to_console && !to_report && !record)
        return;

    const LogProps clean = redact_props(props);
    const QString message_template = scrub_text(message);
    // The error value has no name, so only its contents are judged. Its text is scrubbed once
    // more, since turning a container into JSON puts names and values side by side.
    const QString detail = type == QtCriticalMsg && !is_null_value(err)
                               ? scrub_text(value_text(redact_value(QString(), err)))
                               : QString();

    if (to_console || to_report) {
        // Filling the placeholders can form a secret that neither part showed: "{name}={v}" with
        // "token" and "abc" gives "token=abc", which only this second scrub catches.
        const QString rendered = scrub_text(render(message_template, clean));
        if (to_console) {
            const QString text = prefix ? QLatin1String(prefix) + rendered : rendered;
            // noquote keeps Qt from putting the text in quotes and escaping it.
            switch (type) {
            case QtDebugMsg: qDebug().noquote() << text; break;
            case QtCriticalMsg: qCritical().noquote() << text; break;
            case QtWarningMsg: qWarning().noquote() << text; break;
            default: qInfo().noquote() << text; break;
            }
        }
        if (report.add_breadcrumb)
            report.add_breadcrumb(rendered, *level);
        if (type == QtCriticalMsg) {
            if (!detail.isEmpty()) {
                // The skip of 2 drops write and error, so the first frame is the code that called
                // Log::error. An error value whose text is empty counts as none and goes out as a
                // plain message.
                if (report.capture_exception)
                    report.capture_exception(rendered, detail, current_stack(2));
            } else if (report.capture_message) {
                report.capture_message(rendered, QStringLiteral("error"));
            }
        }
    }

    if (record) {
        // The record gets the unfilled template with the properties beside it, so that records of
        // one kind share the same message text. The three names set below replace properties of
        // the same name from the caller.
        LogProps copy = clean;
        if (!file.isEmpty()) {
            copy.set(QStringLiteral("SourceContext"), source_context(file));
            copy.set(QStringLiteral("SourceLine"), line);
        }
        const QString correlation = CorrelationContext::current();
        if (!correlation.isEmpty())
            copy.set(QStringLiteral("CorrelationId"), correlation);
        record(*level, message_template, copy, detail);
    }
}
