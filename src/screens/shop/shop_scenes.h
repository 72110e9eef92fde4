#pragma once

#include <QString>

class QQuickItem;

// The shop family's scenes in the scene table (the shop screen, its confirm dialog and its
// wallet panel), and the one way this family makes a scene inside a screen.
namespace shop_scenes {

void install();

// The scene of `route`, made as a child filling `parent` and above its other children;
// null (with a warning) when the scene is unknown or does not load.
QQuickItem *spawn(QQuickItem *parent, const QString &route);

} // namespace shop_scenes
