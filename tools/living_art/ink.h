#pragma once

// Two painters in step: the sheet in colour and its cloth mask (white where the seat's
// paint goes). Every opaque shape also covers the mask, so cloth hidden behind an arm or
// a belt takes no paint.

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace living_art {

inline const QColor LINE(0x26, 0x1b, 0x22);

struct Ink
{
    QPainter &c;
    QPainter &m;
    double ow = 1.35;

    static QPen pen(const QColor &col, double w)
    {
        QPen p(col, w);
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
        return p;
    }

    // A filled shape with the dark outline.
    void shape(const QPainterPath &path, const QBrush &fill, bool cloth = false, double line = -1)
    {
        const double w = line < 0 ? ow : line;
        c.setPen(w > 0 ? pen(LINE, w) : QPen(Qt::NoPen));
        c.setBrush(fill);
        c.drawPath(path);
        m.setPen(w > 0 ? pen(Qt::black, w) : QPen(Qt::NoPen));
        m.setBrush(cloth ? Qt::white : Qt::black);
        m.drawPath(path);
    }
    // Shading from light (top left) to dark (bottom right) over the shape's box.
    static QLinearGradient shade(const QRectF &box, const QColor &col, double light = 118, double dark = 82)
    {
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0, col.lighter(int(light)));
        g.setColorAt(1, col.darker(int(100 * 100 / dark)));
        return g;
    }
    void solid(const QPainterPath &path, const QColor &col, double line = -1)
    {
        shape(path, shade(path.boundingRect(), col), false, line);
    }
    // Cloth: drawn in greys (the seat shader paints them), marked in the mask.
    void cloth(const QPainterPath &path, double tone = 1.0, double line = -1)
    {
        const QRectF b = path.boundingRect();
        QLinearGradient g(b.topLeft(), b.bottomRight());
        g.setColorAt(0, QColor::fromRgbF(std::min(1.0, 0.80 * tone), std::min(1.0, 0.80 * tone), std::min(1.0, 0.80 * tone)));
        g.setColorAt(1, QColor::fromRgbF(0.50 * tone, 0.50 * tone, 0.50 * tone));
        shape(path, g, true, line);
    }
    // A line of detail on top of what is there (fold, seam, trim); it keeps the mask.
    void detail(const QPainterPath &path, const QColor &col, double w)
    {
        c.setPen(pen(col, w));
        c.setBrush(Qt::NoBrush);
        c.drawPath(path);
    }
    // An opaque line that is not cloth (trim on a cloak, a strap).
    void band(const QPainterPath &path, const QColor &col, double w)
    {
        c.setPen(pen(LINE, w + ow * 2));
        c.setBrush(Qt::NoBrush);
        c.drawPath(path);
        c.setPen(pen(col, w));
        c.drawPath(path);
        m.setPen(pen(Qt::black, w + ow * 2));
        m.setBrush(Qt::NoBrush);
        m.drawPath(path);
    }
    static QPainterPath capsule(const QPainterPath &spine, double w)
    {
        QPainterPathStroker s;
        s.setWidth(w);
        s.setCapStyle(Qt::RoundCap);
        s.setJoinStyle(Qt::RoundJoin);
        return s.createStroke(spine).simplified();
    }
    static QPainterPath polyline(std::initializer_list<QPointF> pts)
    {
        QPainterPath p;
        bool first = true;
        for (const QPointF &pt : pts) {
            if (first)
                p.moveTo(pt);
            else
                p.lineTo(pt);
            first = false;
        }
        return p;
    }
    static QPainterPath ellipse(QPointF c, double rx, double ry)
    {
        QPainterPath p;
        p.addEllipse(c, rx, ry);
        return p;
    }
    // A closed smooth shape through the points (Catmull-Rom turned into cubic pieces).
    static QPainterPath blob(const QList<QPointF> &pts, double tension = 1.0)
    {
        QPainterPath p;
        const int n = int(pts.size());
        if (n < 3)
            return p;
        p.moveTo(pts[0]);
        for (int i = 0; i < n; ++i) {
            const QPointF p0 = pts[(i - 1 + n) % n], p1 = pts[i], p2 = pts[(i + 1) % n], p3 = pts[(i + 2) % n];
            const QPointF c1 = p1 + (p2 - p0) * (tension / 6.0);
            const QPointF c2 = p2 - (p3 - p1) * (tension / 6.0);
            p.cubicTo(c1, c2, p2);
        }
        p.closeSubpath();
        return p;
    }
};

} // namespace living_art
