/*
 * Registers the shop's QML scenes under their routes and builds one of them on request inside a
 * given item. spawn looks its URL up in the same table that install fills, so install has to run
 * before these routes can be spawned.
 */
#include "screens/shop/shop_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_tree.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

namespace shop_scenes {

void install()
{
    const QString base = QStringLiteral("qrc:/qt/qml/Torva/Screens/Shop/");
    SceneRegistry::add(routes::SHOP, QUrl(base + QStringLiteral("ShopScreen.qml")));
    SceneRegistry::add(routes::PURCHASE_CONFIRM_DIALOG, QUrl(base + QStringLiteral("PurchaseConfirmDialog.qml")));
    SceneRegistry::add(routes::AVATAR_SHOWROOM, QUrl(base + QStringLiteral("AvatarShowroom.qml")));
    SceneRegistry::add(routes::WALLET_PANEL, QUrl(base + QStringLiteral("WalletPanel.qml")));
}

QQuickItem *spawn(QQuickItem *parent, const QString &route)
{
    QQmlEngine *engine = parent ? qmlEngine(parent) : nullptr;
    const QUrl url = SceneRegistry::url(route);
    if (!engine || url.isEmpty()) {
        qWarning().noquote() << QStringLiteral("shop_scenes: cannot make %1 (no engine or no such scene)").arg(route);
        return nullptr;
    }
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    // Creation is split in two so that the parent, the stacking order and the ownership are in
    // place before completeCreate runs the scene's completion handlers.
    QObject *made = component.beginCreate(engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        qWarning().noquote() << QStringLiteral("shop_scenes: %1 did not load: %2").arg(route, component.errorString());
        // An object that loaded but is no QQuickItem has no owner yet and is freed here; deleting
        // null does nothing.
        delete made;
        return nullptr;
    }
    item->setParentItem(parent);
    // setParentItem places the item visually, while setParent makes the parent own and delete it.
    item->setParent(parent);
    item->setZ(100);
    component.completeCreate();
    UiTree::fill_parent(item, parent);
    return item;
}

} // namespace shop_scenes
