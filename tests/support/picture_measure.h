#pragma once

// What the look tests measure in a picture: WCAG contrast between two colours, the box of
// the pixels that differ from a background, the rows of a picture that carry ink, the pixels
// near a colour, and the pixels two pictures of one scene differ in.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace PictureMeasure {

// WCAG relative luminance of an sRGB colour.
inline double luminance(const QColor &c)
{
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// WCAG contrast ratio, 1 to 21, whichever colour is the lighter.
inline double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Sum of the channel differences.
inline int distance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The box of the pixels inside `area` that differ from `background` by more than
// `tolerance`; empty when none does.
inline QRect ink_box(const QImage &img, const QRect &area, const QColor &background, int tolerance = 60)
{
    const QRect r = area.intersected(img.rect());
    int left = r.right() + 1, right = r.left() - 1, top = r.bottom() + 1, bottom = r.top() - 1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (distance(img.pixelColor(x, y), background) > tolerance) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return left <= right ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
}

// The bands of rows inside `area` that hold at least one pixel differing from `background`,
// as (first row, last row); bands closer than `join` rows are one band (the dots above and
// below a line of Persian text belong to it).
inline QList<QPair<int, int>> ink_rows(const QImage &img, const QRect &area, const QColor &background, int join,
                                       int tolerance = 60)
{
    const QRect r = area.intersected(img.rect());
    QList<QPair<int, int>> bands;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        bool ink = false;
        for (int x = r.left(); x <= r.right() && !ink; ++x)
            ink = distance(img.pixelColor(x, y), background) > tolerance;
        if (!ink)
            continue;
        if (!bands.isEmpty() && y - bands.last().second <= join)
            bands.last().second = y;
        else
            bands.append({y, y});
    }
    return bands;
}

// The pixels inside `area` within `tolerance` of `colour`.
inline int count_near(const QImage &img, const QRect &area, const QColor &colour, int tolerance = 60)
{
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += distance(img.pixelColor(x, y), colour) <= tolerance;
    return n;
}

// The pixels inside `area` whose channels differ between two pictures of the same size by
// more than `tolerance` in all: what was drawn (or taken away) between them.
inline int changed(const QImage &a, const QImage &b, const QRect &area, int tolerance = 40)
{
    int n = 0;
    const QRect r = area.intersected(a.rect()).intersected(b.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += distance(a.pixelColor(x, y), b.pixelColor(x, y)) > tolerance;
    return n;
}

} // namespace PictureMeasure
