/*
 * Both componentComplete() and a scene change lead into one gate, which runs _ready() and then
 * emits ready() a single time, whichever condition is met last. Hit testing uses the item's
 * rectangle enlarged by the stored margins, and two free functions convert such margins from and
 * to QML lists.
 */
#include "shared/ui/ui_control.h"

#include <QDebug>
#include <QJSValue>

UiControl::UiControl(QQuickItem *parent) : QQuickItem(parent) {}

QRectF UiControl::grown_rect() const
{
    return QRectF(0, 0, width(), height()).marginsAdded(_hit);
}

bool UiControl::contains(const QPointF &point) const
{
    return grown_rect().contains(point);
}

QObject *UiControl::required_part(const QString &name) const
{
    return UiParts::require(const_cast<UiControl *>(this), name);
}

QQuickItem *UiControl::required_path(const QString &path) const
{
    QQuickItem *item = UiParts::find_path(const_cast<UiControl *>(this), path);
    if (!item)
        qWarning().noquote() << QStringLiteral("%1: the scene has no part \"%2\"").arg(QString::fromLatin1(metaObject()->className()), path);
    return item;
}

void UiControl::componentComplete()
{
    QQuickItem::componentComplete();
    _complete = true;
    try_ready();
}

void UiControl::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window)
        try_ready();
}

void UiControl::try_ready()
{
    if (_ready_done || !_complete || !window())
        return;
    // Set before _ready() so that a nested call made from inside it stops at the check above, and
    // is_ready() already reads true there.
    _ready_done = true;
    _ready();
    emit ready();
}

QMarginsF ui_margins_from(const QVariant &v)
{
    QVariantList list;
    if (v.canConvert<QJSValue>())
        list = v.value<QJSValue>().toVariant().toList();
    else
        list = v.toList();
    // Any size but four gives zero margins; [4, 8, 6, 2] gives left 4, top 8, right 6, bottom 2.
    if (list.size() != 4)
        return {};
    return QMarginsF(list[0].toDouble(), list[1].toDouble(), list[2].toDouble(), list[3].toDouble());
}

QVariantList ui_margins_to(const QMarginsF &m)
{
    return {m.left(), m.top(), m.right(), m.bottom()};
}
