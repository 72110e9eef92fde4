#include "shared/ui/scene_registry.h"

#include <QFile>

namespace {

QHash<QString, QUrl> &table()
{
    static QHash<QString, QUrl> t = [] {
        const QString base = QStringLiteral("qrc:/qt/qml/Torva/Ui/Dialogs/");
        QHash<QString, QUrl> d;
        d.insert(QStringLiteral("scenes/shared/dialog"), QUrl(base + QStringLiteral("Dialog.qml")));
        d.insert(QStringLiteral("scenes/shared/input_dialog"), QUrl(base + QStringLiteral("InputDialog.qml")));
        d.insert(QStringLiteral("scenes/shared/toast"), QUrl(base + QStringLiteral("Toast.qml")));
        d.insert(QStringLiteral("scenes/shared/toast_stack"), QUrl(base + QStringLiteral("ToastStack.qml")));
        d.insert(QStringLiteral("scenes/shared/connection_status"), QUrl(base + QStringLiteral("ConnectionStatus.qml")));
        return d;
    }();
    return t;
}

} // namespace

void SceneRegistry::add(const QString &path, const QUrl &url)
{
    table().insert(path, url);
}

void SceneRegistry::remove(const QString &path)
{
    table().remove(path);
}

QUrl SceneRegistry::url(const QString &path)
{
    auto it = table().constFind(path);
    if (it != table().constEnd())
        return *it;
    if (path.startsWith(QLatin1String("qrc:")) || path.startsWith(QLatin1String("file:")))
        return QUrl(path);
    return {};
}

bool SceneRegistry::url_exists(const QUrl &url)
{
    if (url.isEmpty())
        return false;
    if (url.scheme() == QLatin1String("qrc"))
        return QFile::exists(QLatin1Char(':') + url.path());
    if (url.isLocalFile())
        return QFile::exists(url.toLocalFile());
    return false;
}

bool SceneRegistry::exists(const QString &path)
{
    return url_exists(url(path));
}
