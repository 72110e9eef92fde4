/*
 * Holds the table of window layers and creates the ones a window lacks. install() skips names that
 * find() already locates, so running it again adds nothing once all are present. The lookup
 * compares object names among the content item's direct children only.
 */
#include "shared/ui/ui_layers.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>

namespace {
const QUrl LAYER_SCENE(QStringLiteral("qrc:/qt/qml/Torva/Ui/WindowLayer.qml"));
}

QList<UiLayers::Layer> UiLayers::layers()
{
    return {
        {SCREEN_HOST, SCREEN_Z},   {CONNECTION_LAYER, CONNECTION_Z}, {NAVIGATION_LAYER, NAVIGATION_Z},
        {FAB_LAYER, FAB_Z},        {DIALOG_LAYER, DIALOG_Z},  {INVITE_LAYER, INVITE_Z},         {TOAST_COLUMN, TOAST_Z},
        {FX_LAYER, FX_Z},
    };
}

QQuickItem *UiLayers::find(QQuickWindow *window, const QString &name)
{
    if (!window || !window->contentItem())
        return nullptr;
    for (QQuickItem *child : window->contentItem()->childItems())
        if (child->objectName() == name)
            return child;
    return nullptr;
}

QQuickItem *UiLayers::find_from(QQuickItem *item, const QString &name)
{
    return item ? find(item->window(), name) : nullptr;
}

QQuickItem *UiLayers::install(QQuickWindow *window, QQmlEngine *engine)
{
    if (!window || !engine)
        return nullptr;
    QQmlComponent component(engine, LAYER_SCENE);
    QQuickItem *content = window->contentItem();
    for (const Layer &l : layers()) {
        if (find(window, l.name))
            continue;
        // Creation is split so that name, z and parent are set before completeCreate() runs the
        // scene's completion handlers.
        auto *layer = qobject_cast<QQuickItem *>(component.beginCreate(engine->rootContext()));
        if (!layer) {
            qWarning().noquote() << QStringLiteral("UiLayers: %1").arg(component.errorString());
            // Layers made before a failure stay in the window, and a later call adds the rest.
            return nullptr;
        }
        layer->setObjectName(l.name);
        layer->setZ(l.z);
        layer->setParentItem(content);
        // The visual parent does not own the item; this QObject parent does, and deletes it with
        // the content item.
        layer->setParent(content);
        component.completeCreate();
    }
    return find(window, SCREEN_HOST);
}
