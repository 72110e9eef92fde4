/*
 * Looks up a power's texts, colours, target kind and icon by its number, and builds the help
 * entries in display order. The lookups share one scan of the rows, and a number without a row
 * gets a neutral value. Icons are loaded on first use and kept for later calls.
 */
#include "match/power_catalog.h"

#include "core/asset_resolver.h"

PowerTable::PowerTable(QList<Row> rows, QList<int> display_order) : _rows(std::move(rows)), _order(std::move(display_order)) {}

// The first row wins if a number occurs twice. The pointer leads into _rows, so it must not
// outlive the table.
const PowerTable::Row *PowerTable::row(int type) const
{
    for (const Row &r : _rows) {
        if (r.type == type)
            return &r;
    }
    return nullptr;
}

QStringList PowerTable::strings_for(int type) const
{
    const Row *r = row(type);
    // Two strings come back even for an unknown number, so entries() can index both without a
    // test.
    return r ? QStringList{r->name, r->description} : QStringList{QString(), QString()};
}

QString PowerTable::english_of(int type) const
{
    const Row *r = row(type);
    return r ? r->english : QString();
}

int PowerTable::target_kind_of(int type) const
{
    const Row *r = row(type);
    return r ? r->target_kind : 0;
}

QColor PowerTable::accent_for(int type) const
{
    const Row *r = row(type);
    return r ? r->accent : QColor(Qt::white);
}

QString PowerTable::icon_path_of(int type) const
{
    const Row *r = row(type);
    return r && !r->icon.isEmpty() ? POWER_ICON_DIR + r->icon : QString();
}

QImage PowerTable::icon_for(int type)
{
    const auto cached = _icons.constFind(type);
    if (cached != _icons.cend())
        return *cached;
    const QString path = icon_path_of(type);
    if (path.isEmpty() || !AssetResolver::exists(path))
        return {};
    QImage image(AssetResolver::resolve(path));
    if (image.isNull())
        return {};
    // Tagged before it is cached, so later calls get the path too; PowerHelpPopup::b_power_tint
    // reads it to leave the icon untinted.
    image.setText(POWER_ICON_PATH_KEY, path);
    _icons.insert(type, image);
    return image;
}

QList<QImage> PowerTable::all_icons()
{
    QList<QImage> icons;
    for (int type : _order) {
        const QImage icon = icon_for(type);
        // Powers without an icon are left out, so an index here need not match the display order;
        // entries() keeps them with a null image.
        if (!icon.isNull())
            icons << icon;
    }
    return icons;
}

QList<PowerCatalogEntry> PowerTable::entries()
{
    QList<PowerCatalogEntry> list;
    for (int type : _order) {
        const QStringList s = strings_for(type);
        list << PowerCatalogEntry(s[0], s[1], icon_for(type), QColor(Qt::white));
    }
    return list;
}
