#pragma once

#include "shared/ui/ui_control.h"

// The testers' floating report button (routes::BUG_REPORT_FAB): dragged out of the way,
// kept inside the layer, and a tap (less than TAP_THRESHOLD_PX of travel, summed over
// every motion step) asks for a report. The root lets every touch outside the button
// through to the screens below.
class BugReportFabController : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BugReportFabBase)
    Q_PROPERTY(double fab_x READ fab_x NOTIFY place_changed)
    Q_PROPERTY(double fab_y READ fab_y NOTIFY place_changed)
    Q_PROPERTY(double fab_size READ fab_size CONSTANT)

public:
    static constexpr double TAP_THRESHOLD_PX = 8.0;
    static constexpr double EDGE_MARGIN = 260.0;
    static constexpr double FAB_SIZE = 96.0;

    explicit BugReportFabController(QQuickItem *parent = nullptr);

    double fab_x() const { return _x; }
    double fab_y() const { return _y; }
    double fab_size() const { return FAB_SIZE; }
    bool dragging() const { return _dragging; }
    double moved() const { return _moved; }

    // The button's pointer, in this item's coordinates.
    Q_INVOKABLE void press(double x, double y);
    Q_INVOKABLE void move(double x, double y);
    Q_INVOKABLE void release();

signals:
    void report_pressed();
    void place_changed();

protected:
    void _ready() override;
    void geometryChange(const QRectF &now, const QRectF &before) override;

private:
    void clamp();

    double _x = 0.0;
    double _y = 0.0;
    bool _dragging = false;
    double _moved = 0.0;
    QPointF _last;
};
