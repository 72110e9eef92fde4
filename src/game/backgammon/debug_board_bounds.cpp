/*
 * Finds two items by path and paints lines along their edges. A changed setting or parent makes
 * follow look both halves up again and connect to their geometry signals, which ask for a repaint.
 * paint looks the halves up itself and maps them into this item's coordinates, so it works from
 * their current geometry and not from a stored one.
 */
#include "game/backgammon/debug_board_bounds.h"

#include "shared/ui/ui_parts.h"

#include <QPainter>

DebugBoardBounds::DebugBoardBounds(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    connect(this, &DebugBoardBounds::settings_changed, this, [this] {
        follow();
        update();
    });
    connect(this, &QQuickItem::parentChanged, this, [this] { follow(); });
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

// The nearest ancestor in which the path resolves wins; an empty path or no match gives null.
QQuickItem *DebugBoardBounds::half(const QString &path) const
{
    if (path.isEmpty())
        return nullptr;
    for (QQuickItem *p = parentItem(); p; p = p->parentItem())
        if (QQuickItem *found = UiParts::find_path(p, path))
            return found;
    return nullptr;
}

void DebugBoardBounds::follow()
{
    auto watch = [this](QPointer<QQuickItem> &slot, QQuickItem *item) {
        // An unchanged item keeps its connections; connecting again would add duplicates.
        if (slot == item)
            return;
        // The lambdas below have this object as their context, so naming it as the receiver drops
        // them.
        if (slot)
            disconnect(slot, nullptr, this, nullptr);
        slot = item;
        if (item) {
            for (auto sig : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged})
                connect(item, sig, this, [this] { update(); });
        }
    };
    watch(_followed_parent, parentItem());
    watch(_followed_left, half(LeftSidePath));
    watch(_followed_right, half(RightSidePath));
}

void DebugBoardBounds::paint(QPainter *p)
{
    QQuickItem *l = half(LeftSidePath);
    QQuickItem *r = half(RightSidePath);
    if (!l || !r)
        return;
    const QRectF a = mapRectFromItem(l, QRectF(0, 0, l->width(), l->height()));
    const QRectF b = mapRectFromItem(r, QRectF(0, 0, r->width(), r->height()));
    // The halves may differ in height: tops at 10 and 14 put the shared line at 10, while each
    // half's vertical lines keep its own top and bottom.
    const double top = qMin(a.top(), b.top());
    const double bottom = qMax(a.bottom(), b.bottom());
    const double x0 = qMin(a.left(), b.left());
    const double x1 = qMax(a.right(), b.right());
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(QPen(HorizontalColor, LineWidth));
    p->drawLine(QPointF(x0, top), QPointF(x1, top));
    p->drawLine(QPointF(x0, bottom), QPointF(x1, bottom));
    p->setPen(QPen(LeftColor, LineWidth));
    p->drawLine(QPointF(a.left(), a.top()), QPointF(a.left(), a.bottom()));
    p->drawLine(QPointF(a.right(), a.top()), QPointF(a.right(), a.bottom()));
    p->setPen(QPen(RightColor, LineWidth));
    p->drawLine(QPointF(b.left(), b.top()), QPointF(b.left(), b.bottom()));
    p->drawLine(QPointF(b.right(), b.top()), QPointF(b.right(), b.bottom()));
}
