#pragma once

// Small drawing helpers of the catalog art: every picture is drawn on a 96-unit square
// (the painter already scaled), outlined in a darker shade of its fill so it reads on
// light and dark cards alike.

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <initializer_list>

namespace catalog_drawing {

inline QPen outline(const QColor &c, double w)
{
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// A fill lit from the upper left.
inline QRadialGradient lit(const QColor &c, QPointF centre, double radius)
{
    QRadialGradient g(centre + QPointF(-radius * 0.35, -radius * 0.4), radius * 1.4);
    g.setColorAt(0, c.lighter(135));
    g.setColorAt(0.6, c);
    g.setColorAt(1, c.darker(118));
    return g;
}

// A soft white highlight, the gloss of a rounded surface.
inline void shine(QPainter &p, QPointF centre, double rx, double ry, int alpha = 150)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, alpha));
    p.drawEllipse(centre, rx, ry);
    p.restore();
}

inline void fill_path(QPainter &p, const QPainterPath &path, const QBrush &brush, const QColor &edge, double w = 3.5)
{
    p.setPen(outline(edge, w));
    p.setBrush(brush);
    p.drawPath(path);
}

inline QPainterPath rounded(const QRectF &r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A closed outline through the points.
inline QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    for (const QPointF &pt : points)
        path.elementCount() ? path.lineTo(pt) : path.moveTo(pt);
    path.closeSubpath();
    return path;
}

// A question mark as strokes: the hook and the dot, centred on c, `h` units tall.
inline void question_mark(QPainter &p, QPointF c, double h, const QColor &colour)
{
    const double k = h / 60.0;
    p.save();
    p.translate(c);
    p.scale(k, k);
    p.setPen(outline(colour, 10));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(-13, -16);
    hook.cubicTo(-13, -34, 15, -34, 15, -16);
    hook.cubicTo(15, -4, 0, -4, 0, 10);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(0, 25), 6, 6);
    p.restore();
}

} // namespace catalog_drawing
