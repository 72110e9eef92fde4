#pragma once

#include <QJsonValue>
#include <cmath>
#include <limits>

// Reading the numbers of the server's records: a whole number is a JSON number truncated
// toward zero; anything else (text, null, NaN) is the caller's fallback, and a number
// beyond int is held at int's ends rather than cast (a cast out of range is undefined).
namespace JsonRead {

inline int whole(const QJsonValue &v, int fallback = 0)
{
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return fallback;
    const double t = std::trunc(d);
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}

} // namespace JsonRead
