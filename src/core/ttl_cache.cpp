/*
 * Stores each value with the time it was written and works out its age from that; an expired entry
 * can still be read until it is overwritten or cleared.
 */
#include "core/ttl_cache.h"

#include "core/clock.h"

#include <limits>

bool TtlCache::has(const QString &key) const
{
    return _entries.contains(key);
}

bool TtlCache::is_fresh(const QString &key) const
{
    // An age equal to the lifetime already counts as stale.
    return has(key) && age(key) < _ttl;
}

double TtlCache::age(const QString &key) const
{
    auto it = _entries.constFind(key);
    if (it == _entries.cend())
        return std::numeric_limits<double>::infinity();
    return double(Clock::now_ms() - it->written_ms) / 1000.0;
}

QVariant TtlCache::get_value(const QString &key, const QVariant &default_value) const
{
    auto it = _entries.constFind(key);
    return it == _entries.cend() ? default_value : it->value;
}

void TtlCache::put(const QString &key, const QVariant &value)
{
    _entries.insert(key, Entry{value, Clock::now_ms()});
}

void TtlCache::clear(const QString &key)
{
    // An empty key, the default argument, drops the whole cache.
    if (key.isEmpty())
        _entries.clear();
    else
        _entries.remove(key);
}
