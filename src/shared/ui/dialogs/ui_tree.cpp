/*
 * Finds items by objectName, picks out the current screen among the window's layers, removes items
 * and evens out the differences between kinds of buttons. Removal works through a mark:
 * remove_item() sets a dynamic property that is_removing() reads, so other code can pass over an
 * item that still awaits deletion. The functions share no other state, and most lookups answer
 * null or false for null input.
 */
#include "shared/ui/dialogs/ui_tree.h"

#include <QSet>

namespace UiTree {

namespace {
constexpr const char *REMOVING_PROP = "_torva_removing";
}

QQuickWindow *window_of(const QObject *obj)
{
    if (!obj)
        return nullptr;
    // A window is not an item, so it is tested first and returned as itself; an item outside any
    // window gives null.
    if (auto *w = qobject_cast<QQuickWindow *>(const_cast<QObject *>(obj)))
        return w;
    if (auto *item = qobject_cast<const QQuickItem *>(obj))
        return item->window();
    return nullptr;
}

QQuickItem *find_item(QQuickItem *under, const QString &name)
{
    if (!under)
        return nullptr;
    const auto children = under->childItems();
    // Direct children are all tested before any is descended into. If the first child contains an
    // item of that name and the second child bears it itself, the second child is returned.
    for (QQuickItem *c : children) {
        if (c->objectName() == name)
            return c;
    }
    for (QQuickItem *c : children) {
        if (QQuickItem *found = find_item(c, name))
            return found;
    }
    return nullptr;
}

QQuickItem *find_item(QQuickWindow *window, const QString &name)
{
    return window ? find_item(window->contentItem(), name) : nullptr;
}

QQuickItem *child_item(QQuickItem *parent, const QString &name)
{
    if (!parent)
        return nullptr;
    const auto children = parent->childItems();
    for (QQuickItem *c : children) {
        if (c->objectName() == name)
            return c;
    }
    return nullptr;
}

bool is_layer(const QQuickItem *item)
{
    if (!item)
        return false;
    if (item->window() && item == item->window()->contentItem())
        return true;
    // Built once on first use. Matching is by name alone, so an item with one of these names
    // counts as a layer wherever it sits.
    static const QSet<QString> names = {QString::fromLatin1(SCREEN_HOST), QString::fromLatin1(CONNECTION_LAYER),
                                        QString::fromLatin1(NAVIGATION_LAYER), QString::fromLatin1(DIALOG_LAYER),
                                        QString::fromLatin1(INVITE_LAYER), QString::fromLatin1(FX_LAYER),
                                        QString::fromLatin1(TOAST_LAYER), QStringLiteral("InviteOverlay")};
    return names.contains(item->objectName());
}

QQuickItem *screen_host(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    if (QQuickItem *host = find_item(window, QString::fromLatin1(SCREEN_HOST)))
        return host;
    return window->contentItem();
}

QQuickItem *current_screen(QQuickWindow *window)
{
    QQuickItem *host = screen_host(window);
    if (!host)
        return nullptr;
    const auto children = host->childItems();
    // Walks from the end because later children are the newer ones; the first that is neither
    // being removed nor a layer wins.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem *c = *it;
        if (is_removing(c))
            continue;
        // The content item also holds the layers; those are never the screen.
        if (host == window->contentItem() && is_layer(c))
            continue;
        return c;
    }
    return nullptr;
}

void remove_item(QQuickItem *item)
{
    if (!item)
        return;
    // Marked first, so handlers that run on the visibility or parent change already see
    // is_removing() as true.
    item->setProperty(REMOVING_PROP, true);
    item->setVisible(false);
    item->setParentItem(nullptr);
    // Deferred to the event loop, so an item may be removed from within its own signal handler.
    item->deleteLater();
}

bool is_removing(const QObject *obj)
{
    return obj && obj->property(REMOVING_PROP).toBool();
}

bool visible_on_screen(const QQuickItem *item)
{
    // isVisible() also turns false when an ancestor is hidden, but opacity plays no part: an item
    // faded to 0 still counts.
    return item && item->window() && item->isVisible();
}

QRectF rect_in(const QQuickItem *item, const QQuickItem *ref)
{
    if (!item)
        return {};
    const QRectF own(0, 0, item->width(), item->height());
    // Without a reference item the result is in scene coordinates.
    if (!ref)
        return item->mapRectToScene(own);
    return item->mapRectToItem(ref, own);
}

bool connect_click(QObject *button, QObject *receiver, const char *member)
{
    if (!button)
        return false;
    // clicked() is preferred, so a button with both signals fires the slot once per click.
    // UniqueConnection refuses a repeated identical connection, and the result is then false as
    // well.
    if (button->metaObject()->indexOfSignal("clicked()") >= 0)
        return bool(QObject::connect(button, SIGNAL(clicked()), receiver, member, Qt::UniqueConnection));
    if (button->metaObject()->indexOfSignal("pressed()") >= 0)
        return bool(QObject::connect(button, SIGNAL(pressed()), receiver, member, Qt::UniqueConnection));
    return false;
}

void set_button_enabled(QQuickItem *button, bool on)
{
    if (!button)
        return;
    // The property's presence tells the kinds apart, and its sense is inverted: on = true writes
    // disabled = false.
    if (button->metaObject()->indexOfProperty("disabled") >= 0)
        button->setProperty("disabled", !on);
    else
        button->setEnabled(on);
}

bool button_enabled(const QQuickItem *button)
{
    if (!button)
        return false;
    // Such a button must pass both tests, since it can also be off through enabled, its own or an
    // ancestor's.
    if (button->metaObject()->indexOfProperty("disabled") >= 0)
        return !button->property("disabled").toBool() && button->isEnabled();
    return button->isEnabled();
}

void fill_parent(QQuickItem *item, QQuickItem *parent)
{
    if (!item || !parent)
        return;
    // Anchors keep following the parent's size. The fallback below copies the size once and leaves
    // the position alone.
    if (auto *anchors = item->property("anchors").value<QObject *>()) {
        anchors->setProperty("fill", QVariant::fromValue(parent));
        return;
    }
    item->setSize(parent->size());
}

} // namespace UiTree
