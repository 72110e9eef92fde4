#include "core/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString &override_dir()
{
    static QString dir;
    return dir;
}
} // namespace

QString AppPaths::data_dir()
{
    QString dir = override_dir();
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir;
}

QString AppPaths::data_file(const QString &name)
{
    return QDir(data_dir()).filePath(name);
}

void AppPaths::set_data_dir(const QString &dir)
{
    override_dir() = dir;
}
