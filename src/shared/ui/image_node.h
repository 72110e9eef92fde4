#pragma once

#include <QImage>
#include <QRectF>
#include <functional>

class QQuickItem;
class QSGNode;

// How an item of ours shows a picture it makes itself: one scene-graph image node over
// `rect`, whose texture is made from make() only when `stale` (then cleared, and `made`
// counted), and not at all while the item is hidden, where nothing is drawn. For
// updatePaintNode; an empty picture shows nothing.
QSGNode *update_image_node(QQuickItem *item, QSGNode *old, const QRectF &rect, bool &stale, int &made,
                           const std::function<QImage()> &make);
