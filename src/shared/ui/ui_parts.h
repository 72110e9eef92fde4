#pragma once

#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <functional>

// How a widget's C++ side finds the named parts of its scene.
//
// A part "found by unique name" is a descendant whose objectName matches, anywhere in the
// widget's scene but not inside another widget's scene (a nested widget is itself a part,
// its own parts are its business). The nearest match wins. A path ("TitleRow/CloseButton")
// walks direct children, looking through a Flickable's content item.
namespace UiParts {

QObject *find_unique(QQuickItem *root, const QString &name);
template <typename T> T *find_unique_as(QQuickItem *root, const QString &name)
{
    return qobject_cast<T *>(find_unique(root, name));
}
QQuickItem *find_path(QQuickItem *root, const QString &path);
// The part as an item, or nullptr.
QQuickItem *find_item(QQuickItem *root, const QString &name);
// A part searched from the window's content item (the layers and what they hold).
QQuickItem *find_item(QQuickWindow *window, const QString &name);
// A part the scene must have: a missing one is logged as a warning naming the scene.
QQuickItem *require(QQuickItem *root, const QString &name);

// Runs fn each time a kit button is clicked (its pressed(): released over it), for as long
// as ctx lives. False when `button` is not a kit button.
bool on_click(QObject *button, QObject *ctx, std::function<void()> fn);
// Enables or disables a button: a kit button through `disabled`, others through `enabled`.
void set_button_enabled(QQuickItem *button, bool on);
bool button_enabled(const QQuickItem *button);

// Connects a signal found by its signature ("button_down()") to fn, for as long as ctx
// lives. False when the sender has no such signal.
bool connect_signal(QObject *sender, const char *signature, QObject *ctx, std::function<void()> fn);

// True for the root of a widget's own scene: the part search does not enter it.
bool is_scene_root(const QObject *o);
void mark_scene_root(QObject *o);

} // namespace UiParts
