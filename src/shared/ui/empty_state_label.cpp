/*
 * Builds the label from its QML component in two phases, so text and parent are in place before
 * the component completes.
 */
#include "shared/ui/empty_state_label.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>

QQuickItem *EmptyStateLabel::create(QQuickItem *parent, const QString &text)
{
    QQmlEngine *engine = parent ? qmlEngine(parent) : nullptr;
    // Covers both a null parent and one that belongs to no QML engine.
    if (!engine)
        return nullptr;
    QQmlComponent c(engine, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Ui/EmptyStateLabel.qml")));
    auto *item = qobject_cast<QQuickItem *>(c.beginCreate(engine->rootContext()));
    if (!item) {
        qWarning().noquote() << QStringLiteral("EmptyStateLabel: %1").arg(c.errorString());
        return nullptr;
    }
    c.setInitialProperties(item, {{QStringLiteral("text"), text}});
    item->setParentItem(parent);
    // The QObject parent owns the label, which is therefore deleted with the container.
    item->setParent(parent);
    c.completeCreate();
    return item;
}
