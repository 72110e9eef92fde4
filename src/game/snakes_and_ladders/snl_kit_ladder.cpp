/*
 * Draws a ladder between two board cells as textured triangles in the Qt Quick scene graph.
 * setup() stores the two cell centres and asks for a repaint; updatePaintNode() then gets four
 * triangle lists from batches() in board units, scales them to the item's width and hands them to
 * the paint node. glow() animates the tint that batches() puts into the vertices. covers() tests a
 * rectangle against the same extended centre line that is drawn, so both must use the same OVER
 * and GAP.
 */
#include "game/snakes_and_ladders/snl_kit_ladder.h"

#include "game/snakes_and_ladders/snl_board_layout.h"
#include "shared/ui/tween.h"

#include <cmath>

namespace {

double len(QPointF p) { return std::hypot(p.x(), p.y()); }

// Zero when the point is inside the rectangle. For a rectangle from 0 to 10 on both axes, the
// point (13, 14) gives dx 3, dy 4 and a distance of 5.
double dist_to_rect(QPointF p, const QRectF &r)
{
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// Board units to vertices: bands and pictures laid along a direction.
struct Bands
{
    // Collects triangles until batches() takes them with std::exchange, which leaves it empty for
    // the next part.
    SnlGpu::Vertices v;
    double tr = 1, tg = 1, tb = 1;
    // A band from a to b with half-width h and u from 0 to u1; v runs from a - n to a + n,
    // so a picture laid along b - a reads the right way round.
    void band(QPointF a, QPointF b, double h, double u1, const QColor &c)
    {
        const QPointF d = b - a;
        const double l = len(d);
        // A band without length has no direction, and the division below would be by zero.
        if (l <= 0)
            return;
        const QPointF n = QPointF(-d.y(), d.x()) / l * h;
        const SnlGpu::Vertex a0 = SnlGpu::vertex(a - n, {0, 0}, c, tr, tg, tb), a1 = SnlGpu::vertex(a + n, {0, 1}, c, tr, tg, tb),
                             b0 = SnlGpu::vertex(b - n, {u1, 0}, c, tr, tg, tb), b1 = SnlGpu::vertex(b + n, {u1, 1}, c, tr, tg, tb);
        // Two triangles that share the edge from a1 to b0.
        v << a0 << a1 << b0 << b0 << a1 << b1;
    }
    // A picture of `px` pixels laid along unit direction d at c, scaled by k.
    void picture(QPointF c, QPointF d, QSizeF px, double k)
    {
        const QPointF half = d * (px.width() * k / 2);
        band(c - half, c + half, px.height() * k / 2, 1, Qt::white);
    }
};

} // namespace

SnlKitLadder::SnlKitLadder(QQuickItem *parent) : QQuickItem(parent)
{
    // Qt Quick calls updatePaintNode() only for items with this flag.
    setFlag(ItemHasContents, true);
    // The packaged pictures; the resolver may serve installed ones in their place.
    const QString kit = QStringLiteral("qrc:/") + KIT;
    _rail_tex = QUrl(kit + QStringLiteral("rail.png"));
    _rung_tex = QUrl(kit + QStringLiteral("rung.png"));
    _cap_tex = QUrl(kit + QStringLiteral("cap.png"));
    _shadow_tex = QUrl(kit + QStringLiteral("shadow.png"));
    connect(this, &SnlKitLadder::pictures_changed, this, &QQuickItem::update);
}

SnlKitLadder::~SnlKitLadder()
{
    // The tween writes to this item's tint, so it is stopped before the item goes away.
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

// Both ends on the same spot give no direction. Methods that divide by the length check this
// first.
bool SnlKitLadder::degenerate() const { return len(_to_c - _from_c) < 1e-6; }

double SnlKitLadder::rail_length() const
{
    return degenerate() ? 0.0 : len(_to_c - _from_c) + 2 * OVER;
}

int SnlKitLadder::rung_count() const
{
    // Spaces rungs about RUNG_STEP apart over the length less 24 units, with at least two on a
    // very short ladder.
    return degenerate() ? 0 : std::max(2, int(std::lround((rail_length() - 24) / RUNG_STEP)));
}

QList<QPointF> SnlKitLadder::rung_centers() const
{
    QList<QPointF> out;
    const int n = rung_count();
    // The half step keeps rungs away from both ends: four rungs sit at 0.125, 0.375, 0.625 and
    // 0.875 of the way.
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
    // Half the gap between the rails plus 17 units of margin, measured from the centre line.
    const double reach = GAP / 2 + 8 + 5 + 4;
    // Samples the centre line about every 8 units; a length of 400 gives 51 points. A hit at one
    // point is enough.
    const int n = std::max(2, int(rail_length() / 8));
    for (int i = 0; i <= n; ++i)
        if (dist_to_rect(p0 + (p1 - p0) * (double(i) / n), rect) < reach)
            return true;
    return false;
}

void SnlKitLadder::glow()
{
    // Stops a glow still running, so that two tweens do not pull the tint in different directions.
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
    // The vertex scale depends on the width, so a resize needs new geometry.
    update();
}

bool SnlKitLadder::pictures_ready() const
{
    return SnlGpu::has_picture(_rail_tex) && SnlGpu::has_picture(_rung_tex) && SnlGpu::has_picture(_cap_tex)
           && SnlGpu::has_picture(_shadow_tex);
}

// Builds the parts in board units; the picture sizes are needed only for rungs and caps. A
// degenerate ladder returns four empty lists, so nothing is drawn.
std::array<SnlGpu::Vertices, 4> SnlKitLadder::batches(QSizeF rung_px, QSizeF cap_px) const
{
    std::array<SnlGpu::Vertices, 4> out;
    if (degenerate())
        return out;
    const QPointF dir = (_to_c - _from_c) / len(_to_c - _from_c);
    const QPointF perp(-dir.y(), dir.x());
    const QPointF p0 = _from_c - dir * OVER;
    const QPointF p1 = _to_c + dir * OVER;
    const double half_gap = GAP / 2;
    const double length = len(p1 - p0);
    const QList<QPointF> rungs = rung_centers();
    Bands b;
    b.tr = _tint[0], b.tg = _tint[1], b.tb = _tint[2];

    for (int s : {-1, 1})
        b.band(p0 + perp * s * half_gap + SHADOW_OFF, p1 + perp * s * half_gap + SHADOW_OFF, RAIL_HW * 1.9, 1,
               QColor::fromRgbF(0, 0, 0, 0.45f));
    for (const QPointF &c : rungs)
        b.band(c - perp * 30 + SHADOW_OFF, c + perp * 30 + SHADOW_OFF, 5, 1, QColor::fromRgbF(0, 0, 0, 0.34f));
    out[SHADOWS] = std::exchange(b.v, {});

    const double rung_k = (half_gap + RAIL_HW + 2.5) / (170 * RUNG_UNITS_PX);
    for (const QPointF &c : rungs)
        b.picture(c, perp, rung_px, rung_k);
    out[RUNGS] = std::exchange(b.v, {});

    // The u range grows with the length, so the rail picture repeats instead of stretching: 224
    // units give u from 0 to 10.
    for (int s : {-1, 1})
        b.band(p0 + perp * s * half_gap, p1 + perp * s * half_gap, RAIL_HW * STRIP_H / TUBE_D, length / 22.4, Qt::white);
    out[RAILS] = std::exchange(b.v, {});

    // A cap picture without width would cause a division by zero.
    if (cap_px.width() > 0) {
        const double cap_k = (2 * RAIL_HW + 4.5) / (0.94 * cap_px.width());
        for (const QPointF &e : {p0, p1})
            for (int s : {-1, 1})
                b.picture(e + perp * s * half_gap, QPointF(1, 0), cap_px, cap_k);
    }
    out[CAPS] = std::exchange(b.v, {});
    return out;
}

QSGNode *SnlKitLadder::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = static_cast<SnlGpu::Root *>(old);
    if (!root)
        root = new SnlGpu::Root(4);
    // This order has to match the indexes that batches() fills, as texture i is paired with part i
    // below.
    QSGTexture *tex[4] = {root->texture(window(), _shadow_tex), root->texture(window(), _rung_tex),
                          root->texture(window(), _rail_tex, true), root->texture(window(), _cap_tex)};
    // All four textures or none: until then the parts stay empty, which also clears anything drawn
    // earlier.
    const bool all = tex[0] && tex[1] && tex[2] && tex[3];
    std::array<SnlGpu::Vertices, 4> parts;
    if (all && width() > 0) {
        parts = batches(SnlGpu::picture(_rung_tex).size(), SnlGpu::picture(_cap_tex).size());
        // One factor for both axes keeps the ladder's proportions; an item half as wide as GRID
        // scales by 0.5.
        const double k = width() / GRID;
        for (auto &part : parts)
            for (SnlGpu::Vertex &v : part)
                v.x = float(v.x * k), v.y = float(v.y * k);
    }
    _last_triangles = 0;
    for (int i = 0; i < 4; ++i) {
        root->set_batch(i, tex[i], parts[i], SnlFxMaterial::Mix);
        _last_triangles += root->triangles(i);
    }
    return root;
}
