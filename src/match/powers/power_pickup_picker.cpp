/*
 * Builds the picker from its scene and keeps the catalog's selection, the highlighted index and
 * the look of the buttons in step. _ready() ties a click on button i to pick(i) and highlights the
 * stored look. pick() writes the choice to the catalog before announcing it, and close() takes
 * effect once.
 */
#include "match/powers/power_pickup_picker.h"

#include "core/asset_resolver.h"
#include "shared/catalog/power_pickup_catalog.h"
#include "shared/ui/ui_button.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

PowerPickupPicker::PowerPickupPicker(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

PowerPickupPicker *PowerPickupPicker::create(QQuickItem *parent)
{
    QQmlEngine *engine = parent ? qmlEngine(parent) : nullptr;
    if (!engine)
        return nullptr;
    QQmlComponent component(engine, QUrl(SCENE));
    // Creation is split in two so that ownership and both parents are set before completeCreate()
    // finishes the component.
    QObject *obj = component.beginCreate(engine->rootContext());
    auto *picker = qobject_cast<PowerPickupPicker *>(obj);
    if (!picker) {
        qWarning().noquote() << QStringLiteral("PowerPickupPicker: %1").arg(component.errorString());
        delete obj;
        return nullptr;
    }
    // The QML garbage collector must not delete the picker; its QObject parent frees it, while the
    // parent item places it in the scene.
    QQmlEngine::setObjectOwnership(picker, QQmlEngine::CppOwnership);
    picker->setParent(parent);
    picker->setParentItem(parent);
    component.completeCreate();
    UiTree::fill_parent(picker, parent);
    return picker;
}

QVariantList PowerPickupPicker::pickups()
{
    QVariantList out;
    for (const PowerPickupCatalog::Pickup &p : PowerPickupCatalog::PICKUPS)
        out.append(QVariantMap{{QStringLiteral("key"), p.key},
                               {QStringLiteral("name"), p.display_name},
                               {QStringLiteral("icon"), AssetResolver::resolve_url(p.path)}});
    return out;
}

QList<QQuickItem *> PowerPickupPicker::buttons() const
{
    QList<QQuickItem *> out;
    QQuickItem *grid = part_item(QStringLiteral("PickerGrid"));
    if (!grid)
        return out;
    // The grid's buttons, not the repeater that makes them.
    for (QQuickItem *child : grid->childItems())
        if (qobject_cast<UiButton *>(child))
            out.append(child);
    return out;
}

void PowerPickupPicker::_ready()
{
    const QList<QQuickItem *> list = buttons();
    // The position is captured as the look's index, so the grid's child order has to match the
    // catalog's.
    for (int i = 0; i < list.size(); ++i)
        UiParts::on_click(list.at(i), this, [this, i] { pick(i); });
    for (const char *name : {"CloseArea", "CloseButton"}) {
        if (QObject *button = required_part(QString::fromLatin1(name)))
            UiParts::on_click(button, this, [this] { close(); });
    }
    highlight(PowerPickupCatalog::index_of(PowerPickupCatalog::selected_key()));
}

void PowerPickupPicker::pick(int index)
{
    const QString key = PowerPickupCatalog::key_at(index);
    PowerPickupCatalog::set_selected(key);
    // The index is looked up again from the key, so an index beyond the catalog highlights the
    // look that was really selected.
    highlight(PowerPickupCatalog::index_of(key));
    emit picked(key);
}

void PowerPickupPicker::highlight(int index)
{
    if (index != _highlighted) {
        _highlighted = index;
        emit highlighted_changed();
    }
    // The buttons are refreshed even when the index is unchanged; only the signal depends on a
    // change. An index matching no button, such as -1, dims them all.
    const QList<QQuickItem *> list = buttons();
    for (int i = 0; i < list.size(); ++i) {
        QQuickItem *button = list.at(i);
        button->setOpacity(i == index ? 1.0 : DIM_ALPHA);
        if (QQuickItem *ring = UiParts::find_item(button, QStringLiteral("Ring")))
            ring->setVisible(i == index);
    }
}

void PowerPickupPicker::close()
{
    if (_closed)
        return;
    // The flag is set before the signal, so a handler that calls close() again returns at once.
    // Handlers run before the picker is removed.
    _closed = true;
    emit closed();
    UiTree::remove_item(this);
}
