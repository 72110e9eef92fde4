#pragma once

#include <QString>

// The app's private data directory and the files in it.
class AppPaths
{
public:
    // The data directory, created when missing.
    static QString data_dir();
    // data_dir() joined with a plain file name.
    static QString data_file(const QString &name);
    // Tests point the data directory at a temporary folder ("" restores the default).
    static void set_data_dir(const QString &dir);

    // Our folders and files are the owner's alone from the start (they hold bearers,
    // ids and queued reports). A folder is made 0700 (an existing one is narrowed);
    // parents that are not ours keep their modes.
    static bool make_private_dir(const QString &dir);
    // Writes bytes atomically to an owner-only (0600) file: the file exists 0600 before
    // the first byte is written, and its temporary copy is made 0600 as well.
    static bool write_private(const QString &path, const QByteArray &bytes);
};
