/*
 * Works out where each covered number sits and how it looks, as a triangle mesh for the chips and
 * a list of text entries for the numerals. Both go through chip_rects, so a chip and its digits
 * share one rectangle, and both stay empty while there are no cells or has_font is false. The
 * setters here emit chips_changed, so bindings read numerals again, and call update, so the mesh
 * is rebuilt.
 */
#include "game/snakes_and_ladders/snl_number_chips.h"
#include "game/snakes_and_ladders/snl_mesh.h"
#include "game/snakes_and_ladders/snl_number_rects.h"

#include "game/snakes_and_ladders/snl_board_layout.h"
#include "shared/ui/box_style.h"

#include <QFontMetricsF>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// One rounded outline in a single colour: four corners of CORNER_STEPS + 1 = 6 points make the 24.
// Point s of one ring faces point s of the next, so two rings can be joined.
struct Ring
{
    QPointF pts[24];
    QColor color;
};

// A positive inset shrinks the outline, a negative one grows it, and the corner radius follows:
// radius 5 with inset -2 gives 7. The clamp stops it at half the shorter side.
Ring make_ring(const QRectF &r, double radius, double inset, const QColor &color)
{
    Ring ring;
    ring.color = color;
    const QRectF q = r.adjusted(inset, inset, -inset, -inset);
    const double rad = std::clamp(radius - inset, 0.0, std::min(q.width(), q.height()) / 2);
    const QPointF centres[4] = {{q.left() + rad, q.top() + rad},
                                {q.right() - rad, q.top() + rad},
                                {q.right() - rad, q.bottom() - rad},
                                {q.left() + rad, q.bottom() - rad}};
    for (int j = 0; j < 4; ++j)
        for (int s = 0; s <= SnlNumberChips::CORNER_STEPS; ++s) {
            const double a = M_PI + (j + double(s) / SnlNumberChips::CORNER_STEPS) * M_PI / 2;
            ring.pts[j * 6 + s] = centres[j] + QPointF(std::cos(a), std::sin(a)) * rad;
        }
    return ring;
}

void push(SnlMesh::Vertices &out, QPointF p, const QColor &c)
{
    out.append(SnlMesh::vertex(p, c));
}

// Rings must come outermost first. Each neighbouring pair becomes a band of 24 quads whose colour
// blends from one ring to the other, then the last ring is filled as a fan, which works because
// the outline is convex.
void rings_to_triangles(const QList<Ring> &rings, SnlMesh::Vertices &out)
{
    for (int i = 0; i + 1 < rings.size(); ++i) {
        const Ring &a = rings[i];
        const Ring &b = rings[i + 1];
        for (int s = 0; s < 24; ++s) {
            const int t = (s + 1) % 24;
            push(out, a.pts[s], a.color), push(out, a.pts[t], a.color), push(out, b.pts[s], b.color);
            push(out, b.pts[s], b.color), push(out, a.pts[t], a.color), push(out, b.pts[t], b.color);
        }
    }
    if (!rings.isEmpty()) {
        const Ring &in = rings.last();
        for (int s = 1; s + 1 < 24; ++s)
            push(out, in.pts[0], in.color), push(out, in.pts[s], in.color), push(out, in.pts[s + 1], in.color);
    }
}

QColor alpha0(QColor c)
{
    c.setAlphaF(0);
    return c;
}

} // namespace

const double *const SnlNumberChips::NUMBER_RECTS = snl_number_rects::TABLE.v;

SnlNumberChips::SnlNumberChips(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    _font.setBold(true);
    _style = BoxStyle::from_json(R"({"fill": "#F6E7C8", "border": "#7A4A2A", "border_width": 1.5, "radius": 5,
                                    "shadow": "#00000055", "shadow_size": 2, "shadow_offset": [0, 1]})",
                                 QStringLiteral("snl_chip"));
    if (_style)
        _style->setParent(this);
}

QRectF SnlNumberChips::number_rect_of(int n)
{
    const int i = (std::clamp(n, 1, 100) - 1) * 4;
    return QRectF(snl_number_rects::TABLE.v[i] * GRID, snl_number_rects::TABLE.v[i + 1] * GRID, snl_number_rects::TABLE.v[i + 2] * GRID, snl_number_rects::TABLE.v[i + 3] * GRID);
}

void SnlNumberChips::set_cells(const QVariantList &cells)
{
    QList<int> kept;
    for (const QVariant &v : cells) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Numbers are read as doubles, so fractions must be turned away here; NaN fails the floor
        // comparison too. The list 7, 7, 3.5, 101 ends up as just 7.
        if (!ok || d != std::floor(d) || d < 1 || d > 100)
            continue;
        if (!kept.contains(int(d)))
            kept.append(int(d));
    }
    std::sort(kept.begin(), kept.end());
    _cells = kept;
    emit chips_changed();
    update();
}

QVariantList SnlNumberChips::get_cells() const
{
    QVariantList out;
    for (int c : _cells)
        out.append(c);
    return out;
}

void SnlNumberChips::set_chip_style(BoxStyle *s)
{
    _style = s;
    emit chips_changed();
    update();
}

// The pixel size of the given font has no effect, since numerals replaces it with font_pixel_size.
void SnlNumberChips::set_font(const QFont &f)
{
    _font = f;
    emit chips_changed();
    update();
}

void SnlNumberChips::set_has_font(bool on)
{
    _has_font = on;
    emit chips_changed();
    update();
}

// A tenth of the width is one cell: at width 400 the default 0.255 gives 10.2, so 10 pixels; at
// width 200 it gives 5, and the minimum of 8 applies.
int SnlNumberChips::font_pixel_size() const
{
    return std::max(8, int(std::lround(width() / 10 * _font_cell_fraction)));
}

QList<QRectF> SnlNumberChips::chip_rects() const
{
    QList<QRectF> out;
    // GRID cancels out against number_rect_of, leaving the table's fractions times the width.
    // Heights scale by the width too, so the item is taken as square.
    const double k = width() / GRID;
    const double pad = width() / 10 * _pad_cell_fraction;
    for (int c : _cells) {
        const QRectF r = number_rect_of(c);
        out.append(QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k).adjusted(-pad, -pad, pad, pad));
    }
    return out;
}

QVariantList SnlNumberChips::numerals() const
{
    QVariantList out;
    if (_cells.isEmpty() || !_has_font || width() <= 0)
        return out;
    QFont f = _font;
    f.setPixelSize(font_pixel_size());
    const QFontMetricsF fm(f);
    const QList<QRectF> rects = chip_rects();
    for (int i = 0; i < rects.size(); ++i) {
        const QRectF r = rects[i];
        // The digits' cap height is centred on the chip.
        const double baseline = r.center().y() + 0.5 * 0.78 * fm.ascent();
        out.append(QVariantMap{{QStringLiteral("text"), QString::number(_cells[i])},
                               {QStringLiteral("x"), r.x()},
                               {QStringLiteral("width"), r.width()},
                               {QStringLiteral("top"), baseline - fm.ascent()},
                               {QStringLiteral("pixel_size"), f.pixelSize()},
                               {QStringLiteral("color"), _font_color},
                               {QStringLiteral("family"), _font.family()},
                               {QStringLiteral("bold"), _font.bold()}});
    }
    return out;
}

void SnlNumberChips::geometryChange(const QRectF &now, const QRectF &old)
{
    QQuickItem::geometryChange(now, old);
    // Chip positions are relative to the item, so a pure move needs no new mesh.
    if (now.size() != old.size()) {
        emit chips_changed();
        update();
    }
}

QSGNode *SnlNumberChips::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    SnlMesh::Vertices verts;
    if (!_cells.isEmpty() && _has_font && _style) {
        const double b = _style->border_width().left();
        const double radius = _style->radius()[0];
        for (const QRectF &r : chip_rects()) {
            // The shadow goes in first because triangles are drawn in list order and the chip must
            // cover it.
            if (_style->shadow_size() > 0) {
                const QRectF s = r.translated(_style->shadow_offset());
                rings_to_triangles({make_ring(s, radius, -_style->shadow_size(), alpha0(_style->shadow())),
                                    make_ring(s, radius, 0, _style->shadow())},
                                   verts);
            }
            // With border width 1.5 the insets are -0.5, 0.5, 1 and 2: a one-pixel fade in from
            // nothing, the solid border, then a one-pixel blend into the fill. The fades smooth
            // the edges.
            rings_to_triangles({make_ring(r, radius, -0.5, alpha0(_style->border())),
                                make_ring(r, radius, 0.5, _style->border()),
                                make_ring(r, radius, b - 0.5, _style->border()),
                                make_ring(r, radius, b + 0.5, _style->fill())},
                               verts);
        }
    }
    // Counts vertices, three per triangle: a chip with a shadow adds 708, of which the shadow is
    // 210.
    _last_vertices = int(verts.size());
    return SnlMesh::node(old, verts);
}
