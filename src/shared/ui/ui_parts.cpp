#include "shared/ui/ui_parts.h"

#include "shared/ui/ui_button.h"

#include <QDebug>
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

QQuickItem *find_item(QQuickItem *root, const QString &name)
{
    return qobject_cast<QQuickItem *>(find_unique(root, name));
}

QQuickItem *find_item(QQuickWindow *window, const QString &name)
{
    return window ? find_item(window->contentItem(), name) : nullptr;
}

QQuickItem *require(QQuickItem *root, const QString &name)
{
    QQuickItem *found = find_item(root, name);
    if (!found && root) {
        const QString scene = root->objectName().isEmpty() ? QString::fromLatin1(root->metaObject()->className())
                                                           : root->objectName();
        qWarning().noquote() << QStringLiteral("UiParts: %1 has no part \"%2\"").arg(scene, name);
    }
    return found;
}

bool on_click(QObject *button, QObject *ctx, std::function<void()> fn)
{
    auto *kit = qobject_cast<UiButton *>(button);
    if (!kit || !ctx)
        return false;
    return bool(QObject::connect(kit, &UiButton::pressed, ctx, std::move(fn)));
}

void set_button_enabled(QQuickItem *button, bool on)
{
    if (auto *kit = qobject_cast<UiButton *>(button))
        kit->set_disabled(!on);
    else if (button)
        button->setEnabled(on);
}

bool button_enabled(const QQuickItem *button)
{
    if (!button)
        return false;
    if (auto *kit = qobject_cast<const UiButton *>(button))
        return !kit->disabled() && kit->isEnabled();
    return button->isEnabled();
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
