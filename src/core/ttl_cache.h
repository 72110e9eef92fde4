#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// A key-value cache with one lifetime for all keys. Values never expire by
// themselves; stamps use the wall clock of Clock.
class TtlCache
{
public:
    explicit TtlCache(double ttl_seconds) : _ttl(ttl_seconds) {}

    bool has(const QString &key) const;
    bool is_fresh(const QString &key) const;
    double age(const QString &key) const;
    QVariant get_value(const QString &key, const QVariant &default_value = {}) const;
    void put(const QString &key, const QVariant &value);
    void clear(const QString &key = {});
    double ttl_seconds() const { return _ttl; }

private:
    struct Entry
    {
        QVariant value;
        qint64 written_ms;
    };
    double _ttl;
    QHash<QString, Entry> _entries;
};
