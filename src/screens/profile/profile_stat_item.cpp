/*
 * Stores one tile's title, number and icon and tells QML about real changes: a setter that gets
 * the value it already holds returns without a signal. All the properties share changed(), so
 * configure() can emit it up to three times.
 */
#include "screens/profile/profile_stat_item.h"

#include "core/asset_resolver.h"
#include "shared/ui/amount_format.h"

ProfileStatItem::ProfileStatItem(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void ProfileStatItem::configure(const QString &title, qint64 value, const QString &icon_path)
{
    set_title(title);
    set_value(value);
    set_icon_path(icon_path);
}

void ProfileStatItem::set_title(const QString &t)
{
    if (_title == t)
        return;
    _title = t;
    emit changed();
}

void ProfileStatItem::set_value(qint64 v)
{
    if (_value == v)
        return;
    _value = v;
    emit changed();
}

QString ProfileStatItem::value_text() const
{
    return group_digits(_value);
}

void ProfileStatItem::set_icon_path(const QString &path)
{
    // A path that names no packaged picture leaves the icon as it was.
    if (path.isEmpty() || !AssetResolver::exists(path) || path == _icon_path)
        return;
    // Both fields are stored before the signal, so a binding never reads a new path with the old
    // URL.
    _icon_path = path;
    _icon = AssetResolver::resolve_url(path);
    emit changed();
}
