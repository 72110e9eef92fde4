#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

// The scene table: each scene path (routes.h names them all) with the QML file that holds
// it and the window layer it is shown on (a UiLayers name; empty for a part that its
// opener makes inside itself, such as a match's panels). Each module adds its own scenes
// at start; a path may also be given as a URL.
class SceneRegistry
{
public:
    // Screens go to the screen host unless said otherwise.
    static void add(const QString &path, const QUrl &url, const QString &layer = screen_layer());
    static void remove(const QString &path);
    // The scene's URL, or an empty one when the path is unknown.
    static QUrl url(const QString &path);
    // The layer it was added for; the screen host for a URL given as the path, "" when unknown.
    static QString layer(const QString &path);
    // True when the scene is known and its file is packaged (qrc) or present (file).
    static bool exists(const QString &path);
    static bool url_exists(const QUrl &url);
    static QString screen_layer();
};
