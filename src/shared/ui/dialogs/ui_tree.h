#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>

// Small helpers over the window's item tree: the named overlay layers, the current
// screen, removal that is visible at once.
namespace UiTree {

// Names of the window's layers (the window scene gives its layers these objectNames).
inline constexpr const char *SCREEN_HOST = "ScreenHost";
inline constexpr const char *CONNECTION_LAYER = "ConnectionLayer";
inline constexpr const char *NAVIGATION_LAYER = "NavigationLayer";
inline constexpr const char *DIALOG_LAYER = "DialogLayer";
inline constexpr const char *INVITE_LAYER = "InviteLayer";
inline constexpr const char *FX_LAYER = "FxLayer";
inline constexpr const char *TOAST_LAYER = "ToastColumn";

QQuickWindow *window_of(const QObject *obj);

// First item below the window's content item (depth first) with this objectName.
QQuickItem *find_item(QQuickWindow *window, const QString &name);
QQuickItem *find_item(QQuickItem *under, const QString &name);
// Direct child item by objectName.
QQuickItem *child_item(QQuickItem *parent, const QString &name);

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

// Connects a button's click to a slot (SLOT(...)): clicked() of a Controls button, else
// pressed() of a kit button (released over it). False when it has neither.
bool connect_click(QObject *button, QObject *receiver, const char *member);
// Enables or disables a button: a kit button through `disabled`, others through `enabled`.
void set_button_enabled(QQuickItem *button, bool on);
bool button_enabled(const QQuickItem *button);

// Makes `item` fill `parent` (anchors.fill).
void fill_parent(QQuickItem *item, QQuickItem *parent);

} // namespace UiTree
