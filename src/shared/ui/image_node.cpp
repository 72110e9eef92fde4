/*
 * Reuses, remakes or drops the image node handed back from the last paint, so the caller must
 * return the result as its paint node and keep stale and made between calls.
 */
#include "shared/ui/image_node.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>

QSGNode *update_image_node(QQuickItem *item, QSGNode *old, const QRectF &rect, bool &stale, int &made,
                           const std::function<QImage()> &make)
{
    auto *node = static_cast<QSGImageNode *>(old);
    QQuickWindow *window = item->window();
    if (rect.isEmpty() || !window) {
        delete node;
        stale = true;
        return nullptr;
    }
    // A hidden item keeps its old node and stale stays set, so the picture is remade once the item
    // shows.
    if (!item->isVisible())
        return node;
    if (!node || stale) {
        const QImage image = make();
        if (image.isNull()) {
            delete node;
            stale = true;
            return nullptr;
        }
        if (!node) {
            node = window->createImageNode();
            node->setOwnsTexture(true); // a new texture replaces (and frees) the old
            node->setFiltering(QSGTexture::Linear);
        }
        node->setTexture(window->createTextureFromImage(image));
        stale = false;
        ++made;
    }
    node->setRect(rect);
    return node;
}
