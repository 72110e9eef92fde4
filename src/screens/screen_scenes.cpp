/*
 * Turns entries of the scene table into live items on a dialog layer. open_overlay settles on a
 * layer, takes the engine from it, looks up the route's URL and builds the item in two phases, so
 * the caller gets either a finished, focused item or null. It finds only routes that were
 * registered beforehand, which install does here for the home route.
 */
#include "screens/screen_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"

#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/ui_tree.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

namespace screen_scenes {

void install()
{
    SceneRegistry::add(routes::HOME, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Screens/HomeStandIn.qml")));
}

QQuickItem *open_overlay(const QString &route, const QString &name, QQuickItem *layer)
{
    DialogManager *dm = DialogManager::Instance();
    QQuickItem *overlay = layer ? layer : dm ? dm->Overlay() : nullptr;
    QQmlEngine *engine = overlay ? qmlEngine(overlay) : nullptr;
    const QUrl url = SceneRegistry::url(route);
    if (!engine || url.isEmpty()) {
        qWarning().noquote() << QStringLiteral("screen_scenes: no dialog layer or no scene for %1").arg(route);
        return nullptr;
    }
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    // Creation stays open until completeCreate, so the name and both parents are already set when
    // the scene's completion handlers run.
    QObject *obj = component.beginCreate(qmlContext(overlay) ? qmlContext(overlay) : engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(obj);
    if (!item) {
        qWarning().noquote() << QStringLiteral("screen_scenes: %1 did not load: %2").arg(route, component.errorString());
        // The scene's root may exist without being a QQuickItem; deleting null does nothing.
        delete obj;
        return nullptr;
    }
    // Keeps the QML garbage collector off the item; its QObject parent, the layer, deletes it
    // instead.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setObjectName(name);
    item->setParent(overlay);
    item->setParentItem(overlay);
    component.completeCreate();
    UiTree::fill_parent(item, overlay);
    item->forceActiveFocus();
    return item;
}

} // namespace screen_scenes
