/*
 * Converts between the loosely typed lists QML passes and typed points and rectangles, and adds
 * two small numeric helpers. Incoming entries are first unwrapped by plain, then matched by type
 * or by list length, and those that do not fit are dropped while the rest keep their order. The
 * variants overloads go the other way.
 */
#pragma once

#include <QJSValue>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <cmath>

// The values scenes hand the cave's props as QML lists: points, rectangles and lists of
// points, each also as plain numbers ([x, y], [x, y, w, h]); anything else is left out.
namespace CaveValues {

// Values written in QML script may arrive wrapped in a QJSValue, which hides the real type from
// the checks that follow.
inline QVariant plain(const QVariant &v)
{
    return v.canConvert<QJSValue>() && v.userType() == qMetaTypeId<QJSValue>() ? v.value<QJSValue>().toVariant() : v;
}

inline bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Callers must go by the result and not by *out, which is also written when a coordinate turns out
// not to be finite.
inline bool point_of(const QVariant &raw, QPointF *out)
{
    const QVariant v = plain(raw);
    if (v.typeId() == QMetaType::QPointF || v.typeId() == QMetaType::QPoint) {
        *out = v.toPointF();
        return finite(*out);
    }
    const QVariantList l = v.toList();
    if (l.size() == 2) {
        *out = QPointF(l[0].toDouble(), l[1].toDouble());
        return finite(*out);
    }
    return false;
}

// Skipped entries leave no gap, so an index in the result may differ from the one in the input.
inline QList<QPointF> points(const QVariantList &list)
{
    QList<QPointF> out;
    for (const QVariant &v : list) {
        QPointF p;
        if (point_of(v, &p))
            out << p;
    }
    return out;
}

inline QList<QRectF> rects(const QVariantList &list)
{
    QList<QRectF> out;
    for (const QVariant &raw : list) {
        const QVariant v = plain(raw);
        QRectF r;
        if (v.typeId() == QMetaType::QRectF || v.typeId() == QMetaType::QRect) {
            r = v.toRectF();
        } else {
            const QVariantList l = v.toList();
            if (l.size() != 4)
                continue;
            r = QRectF(l[0].toDouble(), l[1].toDouble(), l[2].toDouble(), l[3].toDouble());
        }
        if (std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()))
            out << r;
    }
    return out;
}

// A list with no usable point is dropped whole, so the lists returned hold at least one point
// each.
inline QList<QList<QPointF>> point_lists(const QVariantList &list)
{
    QList<QList<QPointF>> out;
    for (const QVariant &v : list) {
        const QList<QPointF> pts = points(plain(v).toList());
        if (!pts.isEmpty())
            out << pts;
    }
    return out;
}

template <typename T> QVariantList variants(const QList<T> &list)
{
    QVariantList out;
    for (const T &v : list)
        out << QVariant::fromValue(v);
    return out;
}

// Each inner list is wrapped in a QVariant because << with a bare list would append its elements
// and flatten the nesting.
inline QVariantList variants(const QList<QList<QPointF>> &lists)
{
    QVariantList out;
    for (const auto &l : lists)
        out << QVariant(variants(l));
    return out;
}

// Shortens v to len and keeps its direction: (3, 4) with len 2.5 becomes (1.5, 2). Shorter vectors
// pass unchanged.
inline QPointF limit(QPointF v, double len)
{
    const double l = std::hypot(v.x(), v.y());
    return l > len && l > 0 ? v * (len / l) : v;
}

// Needs a and b to differ, since it divides by their distance. From 0 to 0.25, x = 0.0625 gives t
// = 0.25 and a result of about 0.16.
inline double smoothstep(double a, double b, double x)
{
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace CaveValues
