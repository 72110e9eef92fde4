#pragma once

// How the generator reports and writes: a failure line on stderr, a picture or a JSON file
// under the board's folder.

#include "art/png_art.h"
#include "geometry.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>

namespace bg_art {

inline const char *TOOL = "torva_bg_living_art";

inline bool fail(const QString &what)
{
    std::fprintf(stderr, "%s: %s\n", TOOL, qPrintable(what));
    return false;
}

// board.json, compact.
inline bool save_json(const QString &root, const QString &path, const QJsonObject &o)
{
    const QString to = root + u'/' + DIR + path;
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile f(to);
    return (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QJsonDocument(o).toJson(QJsonDocument::Compact)) > 0) ||
           fail(QStringLiteral("cannot write ") + path);
}

// `path` below the board's folder; `quality` as QImage::save takes it (-1 its default).
inline bool save(const QString &root, const QString &path, const QImage &img, int quality = -1)
{
    const QString to = root + u'/' + DIR + path;
    QDir().mkpath(QFileInfo(to).absolutePath());
    return img.save(to, "PNG", quality) || fail(QStringLiteral("cannot write ") + path);
}

} // namespace bg_art
