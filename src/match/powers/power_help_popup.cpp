/*
 * Fills a grid with help cards from a catalog given as a C++ interface, a list or a QObject.
 * _catalog_entries() first reduces any of these to a QVariantList, then fill() clears the grid and
 * _build_card() turns each entry into a card. The static open() makes the popup, attaches it to
 * its parent and populates it, and close() removes it.
 */
#include "match/powers/power_help_popup.h"

#include "match/powers/power_icon.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"

#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

void PowerHelpCard::set_card(const QString &name, const QString &desc, const QImage &icon, const QColor &tint)
{
    _name = name;
    _desc = desc;
    _icon = icon;
    _tint = tint;
    emit card_changed();
}

PowerHelpPopup::PowerHelpPopup(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

QColor PowerHelpPopup::b_power_tint(const QImage &icon, const QColor &tint)
{
    if (icon.isNull())
        return Qt::white;
    // PowerTable::icon_for() stores the path in the image. An icon from the catalog folder stays
    // white whatever tint is asked for; an image without that text takes the given tint.
    const QString path = icon.text(POWER_ICON_PATH_KEY);
    if (path.startsWith(POWER_ICON_DIR))
        return Qt::white;
    return tint.isValid() ? tint : QColor(Qt::white);
}

QVariantMap PowerHelpPopup::to_variant(const PowerCatalogEntry &entry)
{
    // These are the lower-case keys that read_entry() tries first, so both kinds of catalog go
    // through the same card building.
    return {{QStringLiteral("name"), entry.name},
            {QStringLiteral("description"), entry.description},
            {QStringLiteral("icon"), QVariant::fromValue(entry.icon)},
            {QStringLiteral("tint"), entry.tint}};
}

QVariantList PowerHelpPopup::_catalog_entries(const IPowerCatalog *catalog)
{
    QVariantList out;
    if (!catalog)
        return out;
    for (const PowerCatalogEntry &e : catalog->entries())
        out.append(to_variant(e));
    return out;
}

namespace {

// Calls a method by name through the meta-object, so the catalog's class need not be known here.
// Only methods registered with Qt's meta-object system are seen, inherited ones included. found
// separates a method that does not exist from one that gave nothing.
QVariant call_list_method(QObject *obj, const char *name, bool *found)
{
    const QMetaObject *mo = obj->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.name() != name || m.parameterCount() != 0)
            continue;
        *found = true;
        QVariant result;
        // The return argument has to match the declared type, so the two accepted types are
        // handled apart. A method with another return type is not called: found is true and the
        // result stays invalid.
        if (m.returnMetaType() == QMetaType::fromType<QVariantList>()) {
            QVariantList list;
            m.invoke(obj, Qt::DirectConnection, Q_RETURN_ARG(QVariantList, list));
            result = list;
        } else if (m.returnMetaType() == QMetaType::fromType<QVariant>()) {
            m.invoke(obj, Qt::DirectConnection, Q_RETURN_ARG(QVariant, result));
        }
        return result;
    }
    return {};
}

// Reads one value of an entry that may be a map, a hash or an object. In a map or hash the
// lower-case key wins whenever it is present, even if its value is empty; the upper-case key is
// only a fallback. An object is read by its lower-case property.
QVariant field(const QVariant &entry, const char *lower, const char *upper)
{
    if (entry.metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap m = entry.toMap();
        const QString lo = QString::fromLatin1(lower);
        if (m.contains(lo))
            return m.value(lo);
        return m.value(QString::fromLatin1(upper));
    }
    if (entry.metaType() == QMetaType::fromType<QVariantHash>()) {
        const QVariantHash m = entry.toHash();
        const QString lo = QString::fromLatin1(lower);
        if (m.contains(lo))
            return m.value(lo);
        return m.value(QString::fromLatin1(upper));
    }
    if (QObject *obj = entry.value<QObject *>())
        return obj->property(lower);
    return {};
}

} // namespace

QVariantList PowerHelpPopup::_catalog_entries(const QVariant &catalog)
{
    if (!catalog.isValid() || catalog.isNull())
        return {};
    if (catalog.metaType() == QMetaType::fromType<QVariantList>())
        return catalog.toList();
    // Other containers that convert, such as a QStringList, count as lists. A string or a map is
    // not a list of entries, and an object is kept for the search below.
    if (catalog.canConvert<QVariantList>() && catalog.metaType() != QMetaType::fromType<QString>()
        && catalog.metaType() != QMetaType::fromType<QVariantMap>() && !catalog.value<QObject *>())
        return catalog.toList();
    QObject *obj = catalog.value<QObject *>();
    if (!obj)
        return {};
    // Methods are tried before properties, and the first one found decides, even when its list is
    // empty.
    for (const char *method : {"entries", "get_entries"}) {
        bool found = false;
        const QVariant v = call_list_method(obj, method, &found);
        if (found)
            return v.toList();
    }
    for (const char *prop : {"entries", "Entries"}) {
        const QVariant v = obj->property(prop);
        // property() gives an invalid value for an unknown name, which lets the loop go on to the
        // next one.
        if (v.isValid())
            return v.toList();
    }
    return {};
}

PowerHelpPopup::EntryFields PowerHelpPopup::read_entry(const QVariant &entry)
{
    EntryFields f;
    f.name = field(entry, "name", "Name").toString();
    f.description = field(entry, "description", "Description").toString();
    f.icon = power_image_of(field(entry, "icon", "Icon"));
    const QVariant tint = field(entry, "tint", "Tint");
    const QColor c = tint.value<QColor>();
    // A missing tint and one that does not convert to a colour both become white.
    f.tint = tint.isValid() && c.isValid() ? c : QColor(Qt::white);
    return f;
}

QQuickItem *PowerHelpPopup::_build_card(const QVariant &entry, QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    QQmlComponent component(engine, QUrl(CARD_SCENE));
    auto *card = qobject_cast<PowerHelpCard *>(component.create());
    if (!card) {
        qWarning().noquote() << QStringLiteral("PowerHelpPopup: cannot make a card: %1").arg(component.errorString());
        return nullptr;
    }
    // The card has no parent until fill() adopts it, so its ownership is fixed here to keep the
    // QML garbage collector away from it.
    QQmlEngine::setObjectOwnership(card, QQmlEngine::CppOwnership);
    const EntryFields f = read_entry(entry);
    card->setObjectName(QStringLiteral("Card_%1").arg(f.name));
    // The tint is decided from the icon as it was read, since its path text is what b_power_tint()
    // checks.
    card->set_card(f.name, f.description, b_power_icon(f.icon), b_power_tint(f.icon, f.tint));
    return card;
}

PowerHelpPopup *PowerHelpPopup::open(QQuickItem *parent, const QVariant &catalog)
{
    // No catalog means no popup, whereas a valid but empty list still opens one without cards.
    if (!parent || !catalog.isValid() || catalog.isNull())
        return nullptr;
    QQmlEngine *engine = qmlEngine(parent);
    if (!engine)
        return nullptr;
    QQmlComponent component(engine, QUrl(POPUP_SCENE));
    QObject *obj = component.beginCreate(engine->rootContext());
    auto *popup = qobject_cast<PowerHelpPopup *>(obj);
    if (!popup) {
        qWarning().noquote() << QStringLiteral("PowerHelpPopup: %1").arg(component.errorString());
        delete obj;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);
    // Attached between the two halves of creation, so the scene completes with its parent in
    // place.
    popup->setParent(parent);
    popup->setParentItem(parent);
    component.completeCreate();
    UiTree::fill_parent(popup, parent);
    // Comes after completion because fill() looks for the grid inside the finished scene.
    popup->populate(catalog);
    return popup;
}

PowerHelpPopup *PowerHelpPopup::open(QQuickItem *parent, const IPowerCatalog *catalog)
{
    if (!parent || !catalog)
        return nullptr;
    // Wrapping the list in a QVariant selects the other overload, which makes the popup; the list
    // then passes through unchanged.
    return open(parent, QVariant(_catalog_entries(catalog)));
}

void PowerHelpPopup::populate(const IPowerCatalog *catalog)
{
    fill(_catalog_entries(catalog));
}

void PowerHelpPopup::populate(const QVariant &catalog)
{
    fill(_catalog_entries(catalog));
}

void PowerHelpPopup::fill(const QVariantList &entries)
{
    QQuickItem *grid = required_item(QStringLiteral("Grid"));
    if (!grid)
        return;
    // Old cards go first, so populating again replaces the content instead of adding to it. The
    // loop runs over a copy of the child list.
    for (QQuickItem *old : grid->childItems())
        UiTree::remove_item(old);
    QQmlEngine *engine = qmlEngine(this);
    for (const QVariant &entry : entries) {
        QQuickItem *card = _build_card(entry, engine);
        // An entry whose card cannot be made is skipped, and the rest are still shown.
        if (!card)
            continue;
        // The QObject parent decides who deletes the card, the visual parent where it is drawn;
        // both are needed.
        card->setParent(grid);
        card->setParentItem(grid);
    }
}

void PowerHelpPopup::_ready()
{
    for (const char *name : {"Backdrop", "CloseButton"}) {
        // A scene may lack either part; then that way of closing is simply not there.
        if (QObject *button = part(QString::fromLatin1(name)))
            UiParts::on_click(button, this, [this] { close(); });
    }
}

void PowerHelpPopup::close()
{
    // A second click while the popup is being removed does nothing.
    if (!UiTree::is_removing(this))
        UiTree::remove_item(this);
}
