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
};
