#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Per-device preferences in prefs.cfg. No memory: every read loads the file and
// every write rewrites it.
class LocalPrefs
{
public:
    static QString path();
    static QVariant get_value(const QString &section, const QString &key, const QVariant &default_value = {});
    static QString get_string(const QString &section, const QString &key, const QString &default_value = {});
    static void set_value(const QString &section, const QString &key, const QVariant &value);
    static void set_values(const QString &section, const QVariantMap &values);
};
