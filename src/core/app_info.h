#pragma once

#include <QString>

class AppInfo
{
public:
    static inline const QString DEFAULT_VERSION = QStringLiteral("1.0.0");
    // The version from the project settings; DEFAULT_VERSION when that is empty.
    static QString version();
    static QString version_from(const QString &setting);
    static bool is_debug_build();
    // Build feature tags: "prod", "dev" or neither (local).
    static bool has_feature(const QString &tag);
};
