#pragma once

// The foundation's scenes in the scene table: the home screen's stand-in under
// routes::HOME until the home screen's own module registers it (installed after this).
class QQuickItem;
class QString;

namespace screen_scenes {
void install();
// A panel of the dialog layer that has no show_* call of the dialog manager (the privacy
// policy, the password prompt), or a scene of another layer: made from the scene table,
// named, laid over the layer and given the focus; null (with a warning) when the layer
// or the scene is missing.
QQuickItem *open_overlay(const QString &route, const QString &name, QQuickItem *layer = nullptr);
} // namespace screen_scenes
