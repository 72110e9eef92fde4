#include "shared/ui/ui_parts.h"

#include <QMetaMethod>
#include <QQueue>

namespace {

const char *SCENE_ROOT = "_ui_scene_root";

class SignalRelay : public QObject
{
    Q_OBJECT
public:
    SignalRelay(QObject *ctx, std::function<void()> fn) : QObject(ctx), _fn(std::move(fn)) {}
public slots:
    void fire()
    {
        if (_fn)
            _fn();
    }

private:
    std::function<void()> _fn;
};

QList<QQuickItem *> children_of(QQuickItem *item)
{
    QList<QQuickItem *> kids = item->childItems();
    // A Flickable keeps its children in its content item.
    if (auto *content = item->property("contentItem").value<QQuickItem *>())
        if (!kids.contains(content))
            kids.append(content);
    return kids;
}

} // namespace

namespace UiParts {

bool is_scene_root(const QObject *o)
{
    return o && o->property(SCENE_ROOT).toBool();
}

void mark_scene_root(QObject *o)
{
    if (o)
        // A dynamic mark read by the part search only.
        o->setProperty(SCENE_ROOT, true);
}

QObject *find_unique(QQuickItem *root, const QString &name)
{
    if (!root || name.isEmpty())
        return nullptr;
    QQueue<QQuickItem *> queue;
    for (QQuickItem *c : children_of(root))
        queue.enqueue(c);
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.dequeue();
        if (item->objectName() == name)
            return item;
        if (is_scene_root(item))
            continue;
        for (QQuickItem *c : children_of(item))
            queue.enqueue(c);
    }
    // Non-visual parts (timers, models) are plain QObject children.
    return root->findChild<QObject *>(name, Qt::FindDirectChildrenOnly);
}

QQuickItem *find_path(QQuickItem *root, const QString &path)
{
    QQuickItem *at = root;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (!at)
            return nullptr;
        QQuickItem *next = nullptr;
        const QList<QQuickItem *> kids = children_of(at);
        for (QQuickItem *c : kids) {
            if (c->objectName() == part) {
                next = c;
                break;
            }
        }
        if (!next) {
            // Look through unnamed wrappers (a Flickable's content item).
            for (QQuickItem *c : kids) {
                if (!c->objectName().isEmpty())
                    continue;
                for (QQuickItem *cc : c->childItems()) {
                    if (cc->objectName() == part) {
                        next = cc;
                        break;
                    }
                }
                if (next)
                    break;
            }
        }
        at = next;
    }
    return at == root ? nullptr : at;
}

bool connect_signal(QObject *sender, const char *signature, QObject *ctx, std::function<void()> fn)
{
    if (!sender || !ctx)
        return false;
    const QMetaObject *mo = sender->metaObject();
    const int index = mo->indexOfSignal(QMetaObject::normalizedSignature(signature).constData());
    if (index < 0)
        return false;
    auto *relay = new SignalRelay(ctx, std::move(fn));
    const QMetaMethod slot = relay->metaObject()->method(relay->metaObject()->indexOfSlot("fire()"));
    return bool(QObject::connect(sender, mo->method(index), relay, slot));
}

} // namespace UiParts

#include "ui_parts.moc"
