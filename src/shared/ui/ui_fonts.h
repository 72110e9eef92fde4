#pragma once

#include <QFont>
#include <QStringList>

// The packaged fonts: Noto Sans Arabic shapes the Persian texts, Noto Sans covers the
// Latin letters and symbols it lacks. load() registers them once and makes them the
// application's default font.
class UiFonts
{
public:
    static bool load();
    static QStringList families();
    // The default font at a pixel size (what a QML Text without a font family uses).
    static QFont font(int pixel_size, bool bold = false);
};
