/*
 * Answers questions about the platform and Qt from compile-time checks, system files and Qt calls,
 * and formats timestamps. The functions share no state and can be called in any order.
 */
#include "core/diagnostics/support_info.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSysInfo>
#include <QtGlobal>

#ifdef Q_OS_ANDROID
#include <sys/system_properties.h>
#endif

// Qt defines Q_OS_LINUX on Android as well, so the Android test has to come first.
QString SupportInfo::os_name()
{
#if defined(Q_OS_ANDROID)
    return QStringLiteral("Android");
#elif defined(Q_OS_IOS)
    return QStringLiteral("iOS");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#else
    return QSysInfo::kernelType();
#endif
}

QString SupportInfo::os_version()
{
    return QSysInfo::productVersion();
}

QString SupportInfo::device_model()
{
#ifdef Q_OS_ANDROID
    char value[PROP_VALUE_MAX] = {};
    // The call returns the length of the value, 0 when the property is missing.
    if (__system_property_get("ro.product.model", value) > 0)
        return QString::fromUtf8(value);
#elif defined(Q_OS_LINUX)
    QFile dmi(QStringLiteral("/sys/devices/virtual/dmi/id/product_name"));
    if (dmi.open(QIODevice::ReadOnly)) {
        // The kernel ends the name with a newline, hence the trim. Machines without this file fall
        // through to "unknown".
        const QString name = QString::fromUtf8(dmi.readAll()).trimmed();
        if (!name.isEmpty())
            return name;
    }
#endif
    return QStringLiteral("unknown");
}

QString SupportInfo::locale_name()
{
    return QLocale::system().name();
}

QString SupportInfo::engine_version()
{
    const QString v = QString::fromLatin1(qVersion());
    return v.isEmpty() ? QStringLiteral("unknown") : v;
}

QString SupportInfo::utc_text(qint64 unix_ms)
{
    // Milliseconds are cut off: 1500 gives "1970-01-01 00:00:01Z".
    return QDateTime::fromMSecsSinceEpoch(unix_ms, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'Z';
}
