/*
 * Locates the data directory and writes files there with owner-only modes. Each data_dir() call
 * picks the override or the platform's default and passes it through make_private_dir(), so
 * data_file() does so too. The override is shared by the whole process and counts from the next
 * call.
 */
#include "core/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
constexpr QFileDevice::Permissions OWNER_FILE = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions OWNER_DIR = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
} // namespace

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
    make_private_dir(dir);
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

bool AppPaths::make_private_dir(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    const QFileInfo info(dir);
    if (info.isDir()) {
        // On Unix, Qt also reports the current user's access in the User bits. They are masked
        // out, or a 0700 folder would never compare equal to OWNER_DIR.
        const QFileDevice::Permissions p = info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        if (p != OWNER_DIR)
            QFile::setPermissions(dir, OWNER_DIR);
        return true;
    }
    // Without cleanPath() a trailing slash would make "/a/b/" its own parent, and mkpath() would
    // create the folder itself with the default mode.
    const QString clean = QDir::cleanPath(dir);
    const QString parent = QFileInfo(clean).absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    // Made with its mode, not narrowed afterwards.
    return QDir().mkdir(clean, OWNER_DIR) || QFileInfo(clean).isDir();
}

bool AppPaths::write_private(const QString &path, const QByteArray &bytes)
{
    bool created = false;
    const QFileInfo info(path);
    if (!info.exists()) {
        // An empty owner-only file first: QSaveFile then gives its temporary copy the
        // mode of the file it replaces (0600) before anything is written.
        QFile placeholder(path);
        if (!placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly, OWNER_FILE))
            return false;
        placeholder.close();
        created = true;
    } else if ((info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser)) != OWNER_FILE) {
        if (!QFile::setPermissions(path, OWNER_FILE))
            return false;
    }
    QSaveFile f(path);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok && f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        ok = false;
    }
    ok = ok && f.commit();
    // Only a placeholder made by this call is removed. A file that was there before keeps its old
    // contents, as QSaveFile replaces it at commit().
    if (!ok && created)
        QFile::remove(path);
    return ok;
}
