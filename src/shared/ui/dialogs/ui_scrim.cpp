/*
 * Paints one translucent rectangle over the item's bounds and keeps pointer input from what lies
 * beneath. set_dim() stores the opacity and schedules a repaint; updatePaintNode() then takes the
 * colour from color(), which joins the fixed tint with that opacity.
 */
#include "shared/ui/dialogs/ui_scrim.h"

#include <QQuickWindow>
#include <QSGRectangleNode>
#include <cmath>

const QColor UIScrim::B_SCRIM_TINT = QColor::fromRgbF(0.0196f, 0.0353f, 0.0588f);

UIScrim::UIScrim(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(true);
}

void UIScrim::set_dim(double dim)
{
    // Two decimals are kept: 0.618 becomes 0.62 and 1.4 becomes 1.0. Changes too small to alter
    // the rounded value cause no repaint or signal.
    dim = std::round(std::clamp(dim, 0.0, 1.0) * 100.0) / 100.0;
    if (qFuzzyCompare(dim + 1.0, _dim + 1.0))
        return;
    _dim = dim;
    update();
    emit dim_changed();
}

void UIScrim::set_tap_dismiss(bool on)
{
    if (on == _tap_dismiss)
        return;
    _tap_dismiss = on;
    emit tap_dismiss_changed();
}

QColor UIScrim::color() const
{
    QColor c = B_SCRIM_TINT;
    c.setAlphaF(float(_dim));
    return c;
}

QSGNode *UIScrim::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGRectangleNode *>(old);
    // The scene graph hands back the earlier node, so one is created only the first time.
    if (!node)
        node = window()->createRectangleNode();
    node->setRect(boundingRect());
    node->setColor(color());
    return node;
}

void UIScrim::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this item the mouse grabber, so the moves and release follow here
    // too.
    event->accept();
    if (_tap_dismiss)
        emit dismissed();
}

void UIScrim::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void UIScrim::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void UIScrim::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void UIScrim::touchEvent(QTouchEvent *event)
{
    event->accept();
    // Only the start of a touch counts, so a drag or second finger does not dismiss again.
    if (_tap_dismiss && event->type() == QEvent::TouchBegin)
        emit dismissed();
}
