#include "game/snakes_and_ladders/snl_kit_ladder.h"
#include "game/snakes_and_ladders/snl_mesh.h"

#include "game/snakes_and_ladders/snl_board_layout.h"
#include "shared/ui/tween.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <cmath>

namespace {

double len(QPointF p) { return std::hypot(p.x(), p.y()); }

double dist_to_rect(QPointF p, const QRectF &r)
{
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

struct Batch
{
    SnlMesh::Vertices v;
    double k = 1;
    void vert(QPointF p, const QColor &c)
    {
        v.append(SnlMesh::vertex(p * k, c));
    }
    // A band from a to b with half-width h: two triangles.
    void band(QPointF a, QPointF b, double h, const QColor &c)
    {
        const QPointF d = b - a;
        const double l = len(d);
        if (l <= 0)
            return;
        const QPointF n = QPointF(-d.y(), d.x()) / l * h;
        vert(a + n, c), vert(a - n, c), vert(b + n, c);
        vert(b + n, c), vert(a - n, c), vert(b - n, c);
    }
};

QColor mul(QColor c, const QColor &t)
{
    return QColor::fromRgbF(c.redF() * t.redF(), c.greenF() * t.greenF(), c.blueF() * t.blueF(), c.alphaF());
}

} // namespace

SnlKitLadder::SnlKitLadder(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

SnlKitLadder::~SnlKitLadder()
{
    if (_glow)
        _glow->kill();
}

void SnlKitLadder::setup(int bottom_cell, int top_cell)
{
    _from = bottom_cell;
    _to = top_cell;
    _from_c = SnlBoardLayout::CellCenter(bottom_cell);
    _to_c = SnlBoardLayout::CellCenter(top_cell);
    emit cells_changed();
    update();
}

bool SnlKitLadder::degenerate() const { return len(_to_c - _from_c) < 1e-6; }

double SnlKitLadder::rail_length() const
{
    return degenerate() ? 0.0 : len(_to_c - _from_c) + 2 * OVER;
}

int SnlKitLadder::rung_count() const
{
    return degenerate() ? 0 : std::max(2, int(std::lround((rail_length() - 24) / RUNG_STEP)));
}

QList<QPointF> SnlKitLadder::rung_centers() const
{
    QList<QPointF> out;
    const int n = rung_count();
    for (int i = 0; i < n; ++i)
        out.append(_from_c + (_to_c - _from_c) * ((i + 0.5) / n));
    return out;
}

bool SnlKitLadder::covers(QRectF rect) const
{
    if (degenerate())
        return false;
    const QPointF dir = (_to_c - _from_c) / len(_to_c - _from_c);
    const QPointF p0 = _from_c - dir * OVER;
    const QPointF p1 = _to_c + dir * OVER;
    const double reach = GAP / 2 + 8 + 5 + 4;
    const int n = std::max(2, int(rail_length() / 8));
    for (int i = 0; i <= n; ++i)
        if (dist_to_rect(p0 + (p1 - p0) * (double(i) / n), rect) < reach)
            return true;
    return false;
}

void SnlKitLadder::glow()
{
    if (_glow)
        _glow->kill();
    _glow = Tween::create(this)
                ->track(this, "tint_r", 1.22, 0.25)->track(this, "tint_g", 1.14, 0.25)->track(this, "tint_b", 1.0, 0.25)
                ->pause(0.6)
                ->track(this, "tint_r", 1.0, 0.6)->track(this, "tint_g", 1.0, 0.6)->track(this, "tint_b", 1.0, 0.6);
}

void SnlKitLadder::geometryChange(const QRectF &now, const QRectF &old)
{
    QQuickItem::geometryChange(now, old);
    update();
}

QSGNode *SnlKitLadder::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    Batch b;
    b.k = width() / GRID;
    if (!degenerate() && width() > 0) {
        const QPointF dir = (_to_c - _from_c) / len(_to_c - _from_c);
        const QPointF perp(-dir.y(), dir.x());
        const QPointF p0 = _from_c - dir * OVER;
        const QPointF p1 = _to_c + dir * OVER;
        const double half_gap = GAP / 2;
        // Over 1 the glow brightens: the light wood is lifted toward white.
        const QColor t = QColor::fromRgbF(std::min(1.0, _tint[0] * 0.82), std::min(1.0, _tint[1] * 0.82),
                                          std::min(1.0, _tint[2] * 0.82));
        const QColor shadow = QColor::fromRgbF(0, 0, 0, 0.45), rung_shadow = QColor::fromRgbF(0, 0, 0, 0.34);
        const QColor rail = mul(QColor(0x9a, 0x5b, 0x2c), QColor::fromRgbF(_tint[0], _tint[1], _tint[2]));
        const QColor rung = mul(QColor(0xc8, 0x8a, 0x4a), QColor::fromRgbF(std::min(1.0, _tint[0]), std::min(1.0, _tint[1]), std::min(1.0, _tint[2])));
        const QColor cap = mul(QColor(0x6b, 0x3b, 0x1a), t);
        const QList<QPointF> rungs = rung_centers();
        // Shadows, rungs, rails, caps, in that order.
        for (int s : {-1, 1})
            b.band(p0 + perp * s * half_gap + SHADOW_OFF, p1 + perp * s * half_gap + SHADOW_OFF, RAIL_HW * 1.9, shadow);
        for (const QPointF &c : rungs)
            b.band(c - perp * 30 + SHADOW_OFF, c + perp * 30 + SHADOW_OFF, 5, rung_shadow);
        const double rung_half = (half_gap + RAIL_HW + 2.5);
        for (const QPointF &c : rungs)
            b.band(c - perp * rung_half, c + perp * rung_half, 4.2, rung);
        for (int s : {-1, 1})
            b.band(p0 + perp * s * half_gap, p1 + perp * s * half_gap, RAIL_HW * STRIP_H / TUBE_D, rail);
        const double cap_half = (2 * RAIL_HW + 4.5) / 2;
        for (const QPointF &e : {p0, p1})
            for (int s : {-1, 1}) {
                const QPointF c = e + perp * s * half_gap;
                b.band(c - QPointF(cap_half, 0), c + QPointF(cap_half, 0), cap_half * 0.8, cap);
            }
    }
    _last_triangles = int(b.v.size() / 3);
    return SnlMesh::node(old, b.v);
}
