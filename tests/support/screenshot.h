#pragma once

// Pictures the look tests keep for a person to look at: with TORVA_SCREENSHOT_DIR set,
// each is saved there (the folder made when missing) under its file name; without it,
// nothing is written.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QString>

#include <algorithm>

namespace Screenshot {

inline void keep(const QImage &shot, const QString &file)
{
    const QString dir = qEnvironmentVariable("TORVA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    shot.save(dir + QLatin1Char('/') + file);
}

// The window as drawn now, grabbed only when the picture is kept.
inline void keep(QQuickWindow *window, const QString &file)
{
    if (window && !qEnvironmentVariable("TORVA_SCREENSHOT_DIR").isEmpty())
        keep(window->grabWindow(), file);
}

// Sampled pixels (every fourth) whose channels differ by more than 60: a picture that
// drew something in colour, not a blank or grey window.
inline int colourful(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4) {
            const QColor c = img.pixelColor(x, y);
            n += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
        }
    return n;
}

} // namespace Screenshot
