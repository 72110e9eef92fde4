#pragma once

#include <QString>
#include <functional>

// A notice raised during a match. The match framework (or, until it exists, the game
// manager) installs the sink that shows it; without one nothing is shown.
class MatchToast
{
public:
    enum Type { INFO = 0, SUCCESS = 1, WARNING = 2, ERROR = 3 };

    static inline std::function<void(const QString &message, int type)> sink;

    // Never fails.
    static void match_toast(const QString &message, int type = INFO)
    {
        if (sink)
            sink(message, type);
    }
};
