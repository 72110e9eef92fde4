#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// Refills a container with one instance of a packaged scene per data item.
class ListSpawner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using Configure = std::function<void(QQuickItem *node, const QVariant &item)>;

    // The old children go at the end of the frame (deleteLater). Each new node is in the
    // container, its parts ready, when configure runs. Returns the new nodes.
    static QList<QQuickItem *> populate(QQuickItem *container, QQmlComponent *scene, const QVariantList &data,
                                        const Configure &configure = {});
    static QList<QQuickItem *> populate(QQuickItem *container, const QUrl &scene, const QVariantList &data,
                                        const Configure &configure = {});

    explicit ListSpawner(QObject *parent = nullptr) : QObject(parent) {}
    // From QML: scene is a Component or a scene's URL; configure(node, item) may be omitted.
    Q_INVOKABLE QVariantList populate(QQuickItem *container, const QVariant &scene, const QVariantList &data,
                                      const QJSValue &configure = QJSValue());
};
