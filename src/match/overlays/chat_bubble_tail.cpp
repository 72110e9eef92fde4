/*
 * Paints a triangle that fills its item and points in one of four directions. Changes of look or
 * size all end in update(), and paint then takes its three points from triangle, whose fixed order
 * (base start, base end, tip) the drawing relies on.
 */
#include "match/overlays/chat_bubble_tail.h"

#include <QPainter>
#include <QPainterPath>

ChatBubbleTail::ChatBubbleTail(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(this, &ChatBubbleTail::look_changed, this, [this] { update(); });
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void ChatBubbleTail::set_direction(int d)
{
    if (_direction == d)
        return;
    _direction = d;
    emit look_changed();
}

// In a 20 × 10 box, Down gives (0,0), (20,0) and the tip (10,10). The direction is a plain int, so
// a value outside the enum is drawn as Down.
QList<QPointF> ChatBubbleTail::triangle(int direction, double w, double h)
{
    switch (direction) {
    case Up: return {QPointF(0, h), QPointF(w, h), QPointF(w / 2, 0)};
    case Left: return {QPointF(w, 0), QPointF(w, h), QPointF(0, h / 2)};
    case Right: return {QPointF(0, 0), QPointF(0, h), QPointF(w, h / 2)};
    default: return {QPointF(0, 0), QPointF(w, 0), QPointF(w / 2, h)};
    }
}

void ChatBubbleTail::paint(QPainter *painter)
{
    const double w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    const QList<QPointF> t = triangle(_direction, w, h);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath fill;
    fill.moveTo(t[0]);
    fill.lineTo(t[1]);
    fill.lineTo(t[2]);
    fill.closeSubpath();
    painter->fillPath(fill, _fill);
    QPainterPath sides;
    // Goes base start, tip, base end and stays open, which leaves the base without a line.
    sides.moveTo(t[0]);
    sides.lineTo(t[2]);
    sides.lineTo(t[1]);
    painter->strokePath(sides, QPen(_border, _border_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}
