#pragma once

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstdio>

namespace BackendFiles {

// Moves `from` over `to` in one step: a reader sees the old file or the new one,
// never neither. errno on failure.
inline int replace_file(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return 0;
    return errno ? errno : -1;
}

// Secrets and identities are for this app's user only.
inline void make_private(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace BackendFiles
