/*
 * Makes an item from a two-line QML document that imports the module and names the type, then
 * checks its class before handing it out. Creation is split into beginCreate and completeCreate so
 * that the parent is in place before the item's completion handlers run.
 */
#include "game/snakes_and_ladders/snl_board_seam.h"

#include "core/log.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>

namespace SnlPieces {

QQuickItem *make_item(QQuickItem *parent, const QString &module, const QString &type, const QMetaObject &as)
{
    static QSet<QString> warned;
    const auto warn_once = [&](const QString &why) {
        if (warned.contains(type))
            return;
        warned.insert(type);
        Log::warn(QStringLiteral("[SNL] cannot make {Type}: {Error}"), {{"Type", type}, {"Error", why}});
    };
    QQmlEngine *engine = parent ? qmlEngine(parent) : nullptr;
    if (!engine) {
        warn_once(QStringLiteral("no QML engine"));
        return nullptr;
    }
    QQmlComponent c(engine);
    c.setData(QStringLiteral("import %1\n%2 {}\n").arg(module, type).toUtf8(),
              QUrl(QStringLiteral("qrc:/snl_make/%1.qml").arg(type)));
    QObject *o = c.isReady() ? c.beginCreate(qmlContext(parent) ? qmlContext(parent) : engine->rootContext()) : nullptr;
    auto *item = qobject_cast<QQuickItem *>(o);
    if (!item || !o->metaObject()->inherits(&as)) {
        // A creation once begun has to be completed, even for an object about to be deleted.
        if (o)
            c.completeCreate();
        delete o;
        warn_once(item ? QStringLiteral("not a %1").arg(QString::fromLatin1(as.className())) : c.errorString().trimmed());
        return nullptr;
    }
    item->setParentItem(parent);
    // The visual parent does not own the item; this QObject parent does.
    item->setParent(parent);
    c.completeCreate();
    return item;
}

} // namespace SnlPieces
