#pragma once

// What the build-time art generators share: one antialiased transparent canvas drawn
// by a function and saved as PNG, its folder made as needed.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <functional>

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

} // namespace png_art
