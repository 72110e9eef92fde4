/*
 * Turns each stored polygon into a translucent fill and a brighter outline, both driven by one
 * sine clock that stops while there are none.
 */
#include "living/board_marks.h"

#include <cmath>

BoardMarks::BoardMarks(QQuickItem *parent) : FxLayer(parent) {}

void BoardMarks::set_quads(const QList<Quad> &list)
{
    _quads = list;
    wake();
}

void BoardMarks::frame(double dt)
{
    if (!_quads.isEmpty())
        _t += dt;
    FxLayer::frame(dt);
}

void BoardMarks::own_sprites(QList<FxSprite> &out)
{
    const double p = pulse();
    for (const Quad &q : std::as_const(_quads)) {
        const QList<QPointF> &pts = q.points;
        // A fan of quads over the polygon (one quad for four corners).
        for (int i = 1; i + 1 < pts.size(); i += 2) {
            // With five points the second pass has i = 3 and repeats the last point, giving a
            // triangle.
            const QPointF c = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1];
            out << StageDraw::fill({pts[0], pts[i], pts[i + 1], c}, q.colour, 0.16 + 0.14 * p);
        }
        StageDraw::outline(out, pts, 4, q.colour, 0.7 + 0.3 * p);
    }
}
