#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <optional>

// Optional methods that scenes implement (transition_out, handle_back, configure, ...).
// They are looked up by name on the object when they are needed, whether the scene
// declares them as QML functions or its C++ type as invokables.
namespace SceneHooks {

bool has(const QObject *obj, const char *name);

// Calls `name` with `args` (converted to the method's parameter types; a method with
// fewer parameters gets the leading ones). nullopt when there is no such method or the
// call could not be made; otherwise the result (invalid for a method without one).
std::optional<QVariant> call(QObject *obj, const char *name, const QVariantList &args = {});

} // namespace SceneHooks
