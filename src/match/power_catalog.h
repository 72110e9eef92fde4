#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// One power card of a help catalog.
struct PowerCatalogEntry
{
    PowerCatalogEntry() = default;
    PowerCatalogEntry(const QString &name_, const QString &description_, const QImage &icon_, const QColor &tint_)
        : name(name_), description(description_), icon(icon_), tint(tint_)
    {
    }

    QString name;
    QString description;
    QImage icon;
    QColor tint = Qt::white;
};

// What the power cards of the rules popup are built from.
class IPowerCatalog
{
public:
    virtual ~IPowerCatalog() = default;
    virtual QList<PowerCatalogEntry> entries() const { return {}; }
};

// The folder every catalog icon is packaged in; icons from here are drawn untinted.
inline const QString POWER_ICON_DIR = QStringLiteral("assets/ui/b/icons/");
// The text key of a loaded icon that holds the logical path it came from.
inline const QString POWER_ICON_PATH_KEY = QStringLiteral("torva.path");

// The table behind one game's power catalog: rows keyed by the server's power number,
// the display order and the icon cache. A number not in the table reads as empty.
class PowerTable
{
public:
    struct Row
    {
        int type = 0;
        QString english;
        QString name;
        QString description;
        QString icon; // file name inside POWER_ICON_DIR
        QColor accent;
        int target_kind = 0;
    };

    PowerTable(QList<Row> rows, QList<int> display_order);

    const Row *row(int type) const;
    QList<int> display_order() const { return _order; }
    QStringList strings_for(int type) const;
    QString english_of(int type) const;
    int target_kind_of(int type) const;
    QColor accent_for(int type) const;
    // Logical path of the icon, "" when the number has none.
    QString icon_path_of(int type) const;
    // Null when the number has no icon or the file is missing or unreadable; only a
    // successful load is cached, so a missing file is looked up again next time.
    QImage icon_for(int type);
    QList<QImage> all_icons();
    QList<PowerCatalogEntry> entries();
    void clear_icon_cache() { _icons.clear(); }

private:
    QList<Row> _rows;
    QList<int> _order;
    QHash<int, QImage> _icons;
};
