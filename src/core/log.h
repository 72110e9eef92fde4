#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <utility>

// Properties of a log message: names to values, in the order they were given.
// Setting a name that is already there replaces its value in place.
class LogProps
{
public:
    using Entry = std::pair<QString, QVariant>;

    LogProps() = default;
    LogProps(std::initializer_list<Entry> entries);

    void set(const QString &key, const QVariant &value);
    bool contains(const QString &key) const;
    QVariant value(const QString &key) const;
    int size() const { return int(_entries.size()); }
    bool isEmpty() const { return _entries.isEmpty(); }
    void reserve(int n) { _entries.reserve(n); }
    // Appends without looking for an existing key (the caller knows it is new).
    void append_new(const QString &key, const QVariant &value) { _entries.append({key, value}); }

    const QList<Entry> &entries() const { return _entries; }
    QList<Entry>::const_iterator begin() const { return _entries.cbegin(); }
    QList<Entry>::const_iterator end() const { return _entries.cend(); }

private:
    QList<Entry> _entries;
};

// What Log hands on besides the console. The error-report client and the
// structured-log shipper install these as they start; unset parts are skipped.
struct LogReportSink
{
    std::function<void(const QString &message, const QString &level)> add_breadcrumb;
    std::function<void(const QString &message, const QString &level)> capture_message;
    std::function<void(const QString &message, const QString &detail, const QVariantList &frames)> capture_exception;
};
// exception: the text of an Error's error value ("" when none was given).
using LogRecordSink = std::function<void(const QString &level, const QString &message_template, const LogProps &props,
                                         const QString &exception)>;

// The logging facade: console line, breadcrumb, error event and structured record.
class Log
{
public:
    static void info(const QString &message, const LogProps &props = {}, const QString &file = {}, int line = 0);
    static void warn(const QString &message, const LogProps &props = {}, const QString &file = {}, int line = 0);
    static void debug(const QString &message, const LogProps &props = {}, const QString &file = {}, int line = 0);
    static void error(const QString &message, const QVariant &err = {}, const LogProps &props = {},
                      const QString &file = {}, int line = 0);

    // Sends information and debug lines to standard output; warnings and errors keep
    // the platform's channel (standard error on the desktop). Called once by main().
    static void install_console();

    static void set_report_sink(const LogReportSink &sink);
    static void clear_report_sink();
    static void set_record_sink(const LogRecordSink &sink);
    static void clear_record_sink();

    // Fills {key} placeholders from props in one pass over the template: text that a
    // value brings in is never filled again. Unknown placeholders stay as written.
    static QString render(const QString &message_template, const LogProps &props);
    // The text form of a value: "null" for null, JSON for containers.
    static QString value_text(const QVariant &value);
    static bool is_null_value(const QVariant &value);

    // Secrets never leave through the log: values under secret-looking names
    // (passwords, tokens, e-mail codes), also inside containers, become REDACTED ...
    static LogProps redact_props(const LogProps &props);
    static QVariant redact_value(const QString &key, const QVariant &value);
    static bool is_secret_key(const QString &key);
    // ... and bearer tokens, JWTs and "password=..."-style pairs are cut out of texts.
    static QString scrub_text(const QString &text);
    static inline const QString REDACTED = QStringLiteral("[redacted]");

    // The call stack of the caller, innermost frame first: {"source", "function", "line"}.
    // Empty where the platform cannot walk the stack.
    static QVariantList current_stack(int skip = 0);

private:
    enum class Level { Information, Warning, Error, Debug };
    static void write(Level level, const QString &message, const QVariant &err, const LogProps &props,
                      const QString &file, int line);
};
