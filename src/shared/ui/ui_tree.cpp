#include "shared/ui/ui_tree.h"

#include "shared/ui/ui_layers.h"

#include <QSet>

namespace UiTree {

namespace {
constexpr const char *REMOVING_PROP = "_torva_removing";
}

QQuickWindow *window_of(const QObject *obj)
{
    if (!obj)
        return nullptr;
    if (auto *w = qobject_cast<QQuickWindow *>(const_cast<QObject *>(obj)))
        return w;
    if (auto *item = qobject_cast<const QQuickItem *>(obj))
        return item->window();
    return nullptr;
}

bool is_layer(const QQuickItem *item)
{
    if (!item)
        return false;
    if (item->window() && item == item->window()->contentItem())
        return true;
    if (item->objectName() == QLatin1String("InviteOverlay"))
        return true;
    for (const UiLayers::Layer &l : UiLayers::layers())
        if (l.name == item->objectName())
            return true;
    return false;
}

QQuickItem *screen_host(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    if (QQuickItem *host = UiLayers::find(window, UiLayers::SCREEN_HOST))
        return host;
    return window->contentItem();
}

QQuickItem *current_screen(QQuickWindow *window)
{
    QQuickItem *host = screen_host(window);
    if (!host)
        return nullptr;
    const auto children = host->childItems();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem *c = *it;
        if (is_removing(c))
            continue;
        // The content item also holds the layers; those are never the screen.
        if (host == window->contentItem() && is_layer(c))
            continue;
        return c;
    }
    return nullptr;
}

void remove_item(QQuickItem *item)
{
    if (!item)
        return;
    // A dynamic mark (no scene binds it), read back by is_removing.
    item->setProperty(REMOVING_PROP, true);
    item->setVisible(false);
    item->setParentItem(nullptr);
    item->deleteLater();
}

bool is_removing(const QObject *obj)
{
    return obj && obj->property(REMOVING_PROP).toBool();
}

bool visible_on_screen(const QQuickItem *item)
{
    return item && item->window() && item->isVisible();
}

QRectF rect_in(const QQuickItem *item, const QQuickItem *ref)
{
    if (!item)
        return {};
    const QRectF own(0, 0, item->width(), item->height());
    if (!ref)
        return item->mapRectToScene(own);
    return item->mapRectToItem(ref, own);
}

void fill_parent(QQuickItem *item, QQuickItem *parent)
{
    if (!item || !parent)
        return;
    if (auto *anchors = item->property("anchors").value<QObject *>()) {
        // Anchoring an item it is handed is this helper's operation.
        anchors->setProperty("fill", QVariant::fromValue(parent));
        return;
    }
    item->setSize(parent->size());
}

} // namespace UiTree
