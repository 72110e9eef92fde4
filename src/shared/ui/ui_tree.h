#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>

// Small helpers over the window's item tree: the current screen, removal that is visible
// at once. The layers are UiLayers', the named parts UiParts'.
namespace UiTree {

QQuickWindow *window_of(const QObject *obj);

// True for the content item and for the overlay layers (what screens and dialogs sit in).
bool is_layer(const QQuickItem *item);

// The item that holds the current screen: "ScreenHost", else the content item.
QQuickItem *screen_host(QQuickWindow *window);
// The current screen: the last child of the screen host, or null.
QQuickItem *current_screen(QQuickWindow *window);

// Takes an item out of the tree at once and deletes it later. Marked as being removed
// until it is gone.
void remove_item(QQuickItem *item);
bool is_removing(const QObject *obj);

// Effectively visible and in a window.
bool visible_on_screen(const QQuickItem *item);

// The item's rectangle in the coordinates of `ref`.
QRectF rect_in(const QQuickItem *item, const QQuickItem *ref);

// Makes `item` fill `parent` (anchors.fill).
void fill_parent(QQuickItem *item, QQuickItem *parent);

} // namespace UiTree
