#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace throws {

// The root object of a library file; false, with a line on stderr, when it cannot be read.
inline bool read_library(const QString &path, QJsonObject &root)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "dice_throws: cannot read %s\n", qPrintable(path));
        return false;
    }
    root = QJsonDocument::fromJson(f.readAll()).object();
    return true;
}

} // namespace throws
