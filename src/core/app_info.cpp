/*
 * Reads version, build type and flavour from compile-time macros, so the answers are fixed for a
 * binary; the "local" flavour matches no tag, not even its own.
 */
#include "core/app_info.h"

#include "core/build_config.h"

QString AppInfo::version_from(const QString &setting)
{
    const QString v = setting.trimmed();
    return v.isEmpty() ? DEFAULT_VERSION : v;
}

QString AppInfo::version()
{
    return version_from(QStringLiteral(TORVA_APP_VERSION));
}

bool AppInfo::is_debug_build()
{
#ifdef TORVA_DEBUG_BUILD
    return true;
#else
    return false;
#endif
}

bool AppInfo::has_feature(const QString &tag)
{
    return tag == QStringLiteral(TORVA_FLAVOUR) && tag != u"local";
}
