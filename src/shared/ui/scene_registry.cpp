/*
 * Resolves a scene path to its QML URL and window layer through one shared table, which starts
 * with the dialog scenes and is changed by add and remove. Lookups try the table first and then
 * accept the path itself if it is a qrc or file URL. The existence check resolves the path the
 * same way and then looks for the file.
 */
#include "shared/ui/scene_registry.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/ui_layers.h"

#include <QFile>

namespace {

struct Entry
{
    QUrl url;
    QString layer;
};

QHash<QString, Entry> &table()
{
    // The lambda runs once, on the first use of the table, so the built-in entries are in place
    // before an add can run; adding the same path later replaces its entry.
    static QHash<QString, Entry> t = [] {
        const QString base = QStringLiteral("qrc:/qt/qml/Torva/Ui/Dialogs/");
        QHash<QString, Entry> d;
        d.insert(routes::DIALOG, {QUrl(base + QStringLiteral("Dialog.qml")), UiLayers::DIALOG_LAYER});
        d.insert(routes::INPUT_DIALOG, {QUrl(base + QStringLiteral("InputDialog.qml")), UiLayers::DIALOG_LAYER});
        d.insert(routes::TOAST, {QUrl(base + QStringLiteral("Toast.qml")), UiLayers::TOAST_COLUMN});
        d.insert(routes::TOAST_STACK, {QUrl(base + QStringLiteral("ToastStack.qml")), UiLayers::TOAST_COLUMN});
        d.insert(routes::CONNECTION_STATUS,
                 {QUrl(base + QStringLiteral("ConnectionStatus.qml")), UiLayers::CONNECTION_LAYER});
        return d;
    }();
    return t;
}

bool is_url(const QString &path)
{
    return path.startsWith(QLatin1String("qrc:")) || path.startsWith(QLatin1String("file:"));
}

} // namespace

QString SceneRegistry::screen_layer()
{
    return UiLayers::SCREEN_HOST;
}

void SceneRegistry::add(const QString &path, const QUrl &url, const QString &layer)
{
    table().insert(path, {url, layer});
}

void SceneRegistry::remove(const QString &path)
{
    table().remove(path);
}

QUrl SceneRegistry::url(const QString &path)
{
    auto it = table().constFind(path);
    if (it != table().constEnd())
        return it->url;
    if (is_url(path))
        return QUrl(path);
    return {};
}

QString SceneRegistry::layer(const QString &path)
{
    auto it = table().constFind(path);
    if (it != table().constEnd())
        return it->layer;
    return is_url(path) ? screen_layer() : QString();
}

bool SceneRegistry::url_exists(const QUrl &url)
{
    if (url.isEmpty())
        return false;
    // QFile reads packaged files under a colon prefix, so qrc:/a/B.qml is looked up as :/a/B.qml.
    if (url.scheme() == QLatin1String("qrc"))
        return QFile::exists(QLatin1Char(':') + url.path());
    if (url.isLocalFile())
        return QFile::exists(url.toLocalFile());
    // Other schemes count as absent.
    return false;
}

bool SceneRegistry::exists(const QString &path)
{
    return url_exists(url(path));
}
