#pragma once

#include <QString>
#include <functional>

// The one way a screen puts text on the clipboard; tests put a recorder in `writer`.
class Clipboard
{
public:
    static void set_text(const QString &text);
    static inline std::function<void(const QString &)> writer;
};
