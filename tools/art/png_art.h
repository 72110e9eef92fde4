#pragma once

// What the build-time art generators share: one antialiased transparent canvas drawn
// by a function and saved as PNG, its folder made as needed; a blank canvas; a star.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <QString>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>

namespace png_art {

// s scales a 96-unit design square to the image.
using Draw = std::function<void(QPainter &, double s)>;

inline bool write(const QString &path, int w, int h, const Draw &draw, const char *tool)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        draw(p, qMin(w, h) / 96.0);
    }
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, qPrintable(path));
        return false;
    }
    return true;
}

inline QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A white disc of radius r centred on a size × size canvas, its alpha by radial stops
// (position 0..1, alpha 0..255): glows, rings and halos that the effects tint.
inline QImage white_disc(int size, double r, std::initializer_list<std::pair<double, int>> stops)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size / 2.0, size / 2.0);
    QRadialGradient g(c, r);
    for (const auto &[at, alpha] : stops)
        g.setColorAt(at, QColor(255, 255, 255, alpha));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    return img;
}

// A star of `points` tips around c, the first tip at angle `turn` (straight up).
inline QPainterPath star(QPointF c, double outer, double inner, int points, double turn = -M_PI / 2)
{
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = turn + M_PI * i / points;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i == 0 ? p.moveTo(pt) : p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

} // namespace png_art
