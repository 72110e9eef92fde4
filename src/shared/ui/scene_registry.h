#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

// Maps packaged scene paths ("scenes/shared/dialog") to the QML files that hold them.
// Each module adds its own scenes at start; a path may also be given as a URL.
class SceneRegistry
{
public:
    static void add(const QString &path, const QUrl &url);
    static void remove(const QString &path);
    // The scene's URL, or an empty one when the path is unknown.
    static QUrl url(const QString &path);
    // True when the scene is known and its file is packaged (qrc) or present (file).
    static bool exists(const QString &path);
    static bool url_exists(const QUrl &url);
};
