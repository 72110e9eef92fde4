/*
 * Keeps the button's position and tells a tap from a drag: press() starts a gesture, move() adds
 * each step to both position and travel, and release() reports a tap if the travel stayed short.
 */
#include "screens/report/bug_report_fab_controller.h"

#include <QLineF>

BugReportFabController::BugReportFabController(QQuickItem *parent) : UiControl(parent) {}

void BugReportFabController::_ready()
{
    // Centred on the height, EDGE_MARGIN in from the right edge; not remembered.
    _x = width() - FAB_SIZE - EDGE_MARGIN;
    _y = height() / 2 - FAB_SIZE / 2;
    clamp();
}

void BugReportFabController::geometryChange(const QRectF &now, const QRectF &before)
{
    UiControl::geometryChange(now, before);
    if (is_ready() && now.size() != before.size())
        clamp();
}

void BugReportFabController::clamp()
{
    // The inner qMax keeps the upper bound from going negative when the item is smaller than the
    // button: a width of 60 gives 0, not -36.
    _x = qBound(0.0, _x, qMax(0.0, width() - FAB_SIZE));
    _y = qBound(0.0, _y, qMax(0.0, height() - FAB_SIZE));
    emit place_changed();
}

void BugReportFabController::press(double x, double y)
{
    _dragging = true;
    _moved = 0.0;
    _last = QPointF(x, y);
}

void BugReportFabController::move(double x, double y)
{
    if (!_dragging)
        return;
    const QPointF now(x, y);
    const QPointF step = now - _last;
    _last = now;
    // Length is summed, not measured from the start: 5 px out and 5 px back make 10, which is no
    // tap.
    _moved += QLineF(QPointF(), step).length();
    _x += step.x();
    _y += step.y();
    clamp();
}

void BugReportFabController::release()
{
    if (!_dragging)
        return;
    _dragging = false;
    if (_moved < TAP_THRESHOLD_PX)
        emit report_pressed();
}
