/*
 * Keeps nothing between calls: each read loads the preferences afresh, and each write loads them,
 * changes the given entries in memory and saves the whole set, which carries the other loaded
 * entries over. A failed save only logs a warning, so callers of the setters are not told.
 */
#include "core/local_prefs.h"

#include "core/app_paths.h"
#include "core/config_file.h"

#include <QDebug>

namespace {

ConfigFile load_prefs()
{
    ConfigFile cfg;
    cfg.load(LocalPrefs::path()); // missing or unreadable counts as empty
    return cfg;
}

void save_prefs(const ConfigFile &cfg)
{
    const auto err = cfg.save(LocalPrefs::path());
    if (err != ConfigFile::OK)
        qWarning().noquote() << QStringLiteral("LocalPrefs: could not save %1 (%2)").arg(LocalPrefs::path()).arg(int(err));
}

} // namespace

QString LocalPrefs::path()
{
    return AppPaths::data_file(QStringLiteral("prefs.cfg"));
}

QVariant LocalPrefs::get_value(const QString &section, const QString &key, const QVariant &default_value)
{
    return load_prefs().get_value(section, key, default_value);
}

QString LocalPrefs::get_string(const QString &section, const QString &key, const QString &default_value)
{
    const QVariant v = get_value(section, key, default_value);
    // A stored null would turn into "" through toString, so it gives the default instead.
    if (!v.isValid() || v.isNull())
        return default_value;
    return v.toString();
}

void LocalPrefs::set_value(const QString &section, const QString &key, const QVariant &value)
{
    ConfigFile cfg = load_prefs();
    cfg.set_value(section, key, value);
    save_prefs(cfg);
}

void LocalPrefs::set_values(const QString &section, const QVariantMap &values)
{
    // One load and one save serve the whole batch, however many entries it has.
    ConfigFile cfg = load_prefs();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        cfg.set_value(section, it.key(), it.value());
    save_prefs(cfg);
}
