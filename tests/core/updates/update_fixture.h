/*
 * Gives the update tests their raw material: an emptied data directory, pack files with their
 * digests, a state file in the layout that PatchManager reads, and a route that serves fixed
 * bytes. The functions keep no state of their own; they meet only in the data directory, so
 * clear_data_dir() has to run before anything is written for a test.
 */
#pragma once

#include "core/app_paths.h"
#include "core/config_file.h"
#include "support/backend_peer.h"
#include "support/test_tls.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Files of the update tests: the data directory emptied, packs read, state written,
// and an HTTPS peer on loopback serving bytes.
namespace UpdateFixture {

inline void clear_data_dir()
{
    QDir dir(AppPaths::data_dir());
    for (const QFileInfo &e : dir.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden)) {
        // A link to a directory is removed as a file, so the folder it points to keeps its
        // contents.
        if (e.isDir() && !e.isSymLink())
            QDir(e.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(e.absoluteFilePath());
    }
}

inline QByteArray read(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    // Creates the patches folder, which is missing once the data directory has been emptied.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray pack(const char *name)
{
    return read(QStringLiteral(TORVA_TEST_PACK_DIR "/%1.rcc").arg(QLatin1String(name)));
}

inline QString sha(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

inline void write_state(const QString &base, int applied, const QString &digest = {})
{
    ConfigFile c;
    c.set_value(QStringLiteral("patch"), QStringLiteral("base_apk_version"), base);
    c.set_value(QStringLiteral("patch"), QStringLiteral("applied_patch_version"), applied);
    // Leaves the key out altogether, not present but empty.
    if (!digest.isEmpty())
        c.set_value(QStringLiteral("patch"), QStringLiteral("pack_sha256"), digest);
    c.save(AppPaths::data_file(QStringLiteral("patch_state.cfg")));
}

// Serves `bytes` at `path` for every GET.
inline void serve(BackendPeer &peer, const QString &path, const QByteArray &bytes)
{
    // The handler runs after this function has returned, so it keeps its own copy of the bytes.
    peer.route(QStringLiteral("GET"), path, [bytes](const BackendPeer::Request &) {
        return BackendPeer::Answer::bytes(200, bytes);
    });
}

} // namespace UpdateFixture
