/*
 * Makes cell markers on demand and keeps them fitted to the layer. get_cell() builds a marker from
 * the marker scene, places it and remembers it by cell number; geometryChange() places the
 * remembered ones again whenever the layer is resized. A marker takes its icon from the pickup
 * catalog at the moment it is switched on.
 */
#include "game/snakes_and_ladders/snl_cell_layer.h"

#include "core/asset_resolver.h"
#include "core/log.h"
#include "game/snakes_and_ladders/snl_board_layout.h"
#include "shared/catalog/power_pickup_catalog.h"

#include <QQmlContext>
#include <QQmlEngine>

SnlCellMarker::SnlCellMarker(QQuickItem *parent) : QQuickItem(parent) {}

void SnlCellMarker::set_power_cell(bool on)
{
    if (on) {
        // The icon is taken now: a later choice shows once the cell is switched on again.
        QString path = PowerPickupCatalog::path_for(PowerPickupCatalog::selected_key());
        if (path.isEmpty() || !AssetResolver::exists(path))
            path = PowerPickupCatalog::FALLBACK_PATH;
        _icon = AssetResolver::exists(path) ? AssetResolver::resolve_url(path) : QUrl();
    }
    // Switching off keeps the old icon. The signal goes out even if the flag stays the same,
    // because the icon may have changed.
    _power = on;
    emit power_cell_changed();
}

SnlCellLayer::SnlCellLayer(QQuickItem *parent) : QQuickItem(parent) {}

SnlCellLayer::~SnlCellLayer() = default;

void SnlCellLayer::set_marker_scene(QQmlComponent *c)
{
    if (_marker_scene == c)
        return;
    // Markers already made keep their old scene until clear() drops them.
    _marker_scene = c;
    emit marker_scene_changed();
}

QQuickItem *SnlCellLayer::get_cell(int n)
{
    if (n < 1 || n > SnlBoardLayout::TotalCells || !_marker_scene)
        return nullptr;
    // A marker destroyed elsewhere reads as null here, so it is made anew and its entry replaced.
    if (QQuickItem *m = _markers.value(n))
        return m;
    QQmlContext *ctx = qmlContext(this);
    if (!ctx && qmlEngine(this))
        ctx = qmlEngine(this)->rootContext();
    QObject *o = _marker_scene->beginCreate(ctx ? ctx : _marker_scene->creationContext());
    auto *item = qobject_cast<QQuickItem *>(o);
    if (!item) {
        delete o;
        Log::warn(QStringLiteral("[SNL] cell marker scene made no item: {Error}"), {{"Error", _marker_scene->errorString().trimmed()}});
        return nullptr;
    }
    // Keeps the QML garbage collector from claiming an item handed out through an invokable.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setObjectName(QStringLiteral("Cell%1").arg(n));
    item->setParent(this);
    item->setParentItem(this);
    _marker_scene->completeCreate();
    place(n, item);
    _markers.insert(n, item);
    return item;
}

void SnlCellLayer::clear()
{
    for (const QPointer<QQuickItem> &m : std::as_const(_markers))
        delete m.data();
    _markers.clear();
}

int SnlCellLayer::marker_count() const
{
    int n = 0;
    for (const QPointer<QQuickItem> &m : _markers)
        n += m ? 1 : 0;
    return n;
}

QPointF SnlCellLayer::to_px(QPointF p) const { return p * px_per_unit(); }

double SnlCellLayer::px_per_unit() const { return width() / SnlBoardLayout::GRID; }

void SnlCellLayer::place(int cell, QQuickItem *m) const
{
    // Fills its cell at any board size.
    const QPoint g = SnlBoardLayout::GridPos(cell);
    // Row 0 is the bottom one: cell 1 gets r = 9 and so y = 0.9 of the height.
    const int r = SnlBoardLayout::Rows - 1 - g.y();
    m->setX(width() * g.x() / 10.0);
    m->setY(height() * r / 10.0);
    m->setSize(QSizeF(width() / 10.0, height() / 10.0));
}

void SnlCellLayer::geometryChange(const QRectF &now, const QRectF &old)
{
    QQuickItem::geometryChange(now, old);
    for (auto it = _markers.cbegin(); it != _markers.cend(); ++it)
        if (it.value())
            place(it.key(), it.value());
}
