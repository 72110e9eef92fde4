/*
 * Empties a container and builds one item per data entry, in data order. The URL overload makes a
 * component from the container's engine and hands it to the component overload, which does the
 * work; the QML overload wraps the script callback and picks one of the two.
 */
#include "shared/ui/list_spawner.h"

#include <QDebug>
#include <QQmlEngine>

QList<QQuickItem *> ListSpawner::populate(QQuickItem *container, QQmlComponent *scene, const QVariantList &data,
                                          const Configure &configure)
{
    QList<QQuickItem *> made;
    if (!container)
        return made;
    // This runs before the scene is checked, so a null or broken scene still leaves the container
    // to be emptied.
    for (QQuickItem *child : container->childItems())
        child->deleteLater();
    if (!scene || scene->isError()) {
        if (scene)
            qWarning().noquote() << QStringLiteral("ListSpawner: %1").arg(scene->errorString());
        return made;
    }
    QQmlEngine *engine = scene->engine() ? scene->engine() : qmlEngine(container);
    QQmlContext *ctx = scene->creationContext() ? scene->creationContext() : (engine ? engine->rootContext() : nullptr);
    for (const QVariant &item : data) {
        QObject *obj = scene->beginCreate(ctx);
        auto *node = qobject_cast<QQuickItem *>(obj);
        if (!node) {
            qWarning().noquote() << QStringLiteral("ListSpawner: the scene is not an item: %1").arg(scene->errorString());
            delete obj;
            continue;
        }
        // The visual parent makes the node show in the container; the QObject parent makes it die
        // with the container. Both are set between beginCreate() and completeCreate(), so the
        // scene's completion handlers already see the parent.
        node->setParentItem(container);
        node->setParent(container);
        scene->completeCreate();
        made.append(node);
        if (configure)
            configure(node, item);
    }
    return made;
}

QList<QQuickItem *> ListSpawner::populate(QQuickItem *container, const QUrl &scene, const QVariantList &data,
                                          const Configure &configure)
{
    QQmlEngine *engine = container ? qmlEngine(container) : nullptr;
    if (!engine) {
        qWarning().noquote() << QStringLiteral("ListSpawner: the container belongs to no engine");
        return {};
    }
    QQmlComponent component(engine, scene);
    return populate(container, &component, data, configure);
}

QVariantList ListSpawner::populate(QQuickItem *container, const QVariant &scene, const QVariantList &data,
                                   const QJSValue &configure)
{
    Configure fn;
    if (configure.isCallable()) {
        fn = [configure, this](QQuickItem *node, const QVariant &item) mutable {
            QJSEngine *js = qjsEngine(this);
            if (!js)
                return;
            configure.call({js->toScriptValue(node), js->toScriptValue(item)});
        };
    }
    QList<QQuickItem *> made;
    // A value that holds no component converts to null here and is read as a URL instead.
    if (auto *component = scene.value<QQmlComponent *>())
        made = populate(container, component, data, fn);
    else
        made = populate(container, QUrl(scene.toString()), data, fn);
    QVariantList out;
    for (QQuickItem *n : made)
        out.append(QVariant::fromValue(n));
    return out;
}
