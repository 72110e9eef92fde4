/*
 * Paints a box style into an image for the scene graph to draw as a texture. Style, colour and
 * size changes go through restyle(), which marks the look stale and asks for an update;
 * updatePaintNode then hands over look_image as the way to make a new picture. paint_style does
 * the drawing, in the order shadow, fill, border, rim, and being static it depends on its
 * arguments alone.
 */
#include "shared/ui/box_panel.h"

#include "shared/ui/box_style.h"
#include "shared/ui/design.h"
#include "shared/ui/image_node.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QtMath>

namespace {

// The colours a panel paints: multiplied by its modulate, then channel by channel by its tint.
struct Modulation
{
    double m = 1.0;
    QColor tint = Qt::white;
};

// Alpha is kept as it is; just red, green and blue are scaled and clamped. At modulate 1.18 a
// channel of 0.8 becomes 0.944, and 0.9 would be 1.062 and stops at 1.
QColor modulated(QColor c, const Modulation &mod)
{
    // An invalid colour stays invalid, and the neutral case skips the float round trip.
    if (!c.isValid() || (mod.m == 1.0 && mod.tint == Qt::white))
        return c;
    return QColor::fromRgbF(float(qBound(0.0, c.redF() * mod.m * mod.tint.redF(), 1.0)),
                            float(qBound(0.0, c.greenF() * mod.m * mod.tint.greenF(), 1.0)),
                            float(qBound(0.0, c.blueF() * mod.m * mod.tint.blueF(), 1.0)), c.alphaF());
}

// Radii run top left, top right, bottom right, bottom left. shrink fits an inner outline to an
// outer one: radius 12 inside a border of 3 becomes 9. Half the shorter side is the limit, so a 40
// by 20 box gets at most 10 and its arcs never overlap.
QPainterPath rounded(const QRectF &r, const double radius[4], double shrink = 0)
{
    QPainterPath path;
    const double maxr = qMin(r.width(), r.height()) / 2.0;
    auto rad = [&](int i) { return qBound(0.0, radius[i] - shrink, maxr); };
    const double tl = rad(0), tr = rad(1), br = rad(2), bl = rad(3);
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    // Qt counts arc angles counter-clockwise from three o'clock, so a sweep of -90 turns
    // clockwise. Each arc starts where the line before it ends, which keeps the outline one closed
    // path.
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

BoxPanel::BoxPanel(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag Qt Quick does not call updatePaintNode.
    setFlag(ItemHasContents);
}

void BoxPanel::set_box_style(BoxStyle *style)
{
    if (_style == style)
        return;
    _style = style;
    restyle();
    emit box_style_changed();
}

QString BoxPanel::style_name() const
{
    return _style ? _style->name() : QString();
}

void BoxPanel::set_style_name(const QString &name)
{
    set_box_style(Design::stylebox(name));
}

void BoxPanel::set_modulate(double m)
{
    // qFuzzyCompare is relative: a step between 0 and any other value counts as a change.
    if (qFuzzyCompare(_modulate, m))
        return;
    _modulate = m;
    restyle();
    emit modulate_changed();
}

void BoxPanel::set_tint(const QColor &c)
{
    if (_tint == c)
        return;
    _tint = c;
    restyle();
    emit modulate_changed();
}

void BoxPanel::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone keeps the texture, because the picture is in the panel's own coordinates.
    if (newGeometry.size() != oldGeometry.size())
        restyle();
}

void BoxPanel::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    // A look that changed while hidden is painted when the panel is shown.
    if (change == ItemVisibleHasChanged && data.boolValue && _look_stale)
        update();
}

void BoxPanel::restyle()
{
    _look_stale = true;
    update();
}

// The box with its shadow, which may reach outside the panel's rectangle.
QRectF BoxPanel::look_rect() const
{
    // For a 100 by 40 panel with overhang 8, 4, 8, 12 this gives origin (-8, -4) and size 116 by
    // 56.
    const QMarginsF o = _style ? _style->overhang() : QMarginsF();
    return QRectF(-o.left(), -o.top(), width() + o.left() + o.right(), height() + o.top() + o.bottom());
}

QImage BoxPanel::look_image(double dpr) const
{
    const QRectF r = look_rect();
    // Rounds up so that a fractional size loses no edge: 50.5 at ratio 1.5 is 75.75 and takes 76
    // pixels.
    const QSize px(qCeil(r.width() * dpr), qCeil(r.height() * dpr));
    if (!_style || px.isEmpty())
        return {};
    QImage image(px, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is made, so that painting below works in logical units.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QMarginsF o = _style->overhang();
    // The image's origin is the top left of look_rect(), so the box itself starts at the left and
    // top overhang.
    paint_style(&p, _style, QRectF(o.left(), o.top(), width(), height()), _modulate, _tint);
    // The painter must let go of the image before it is returned.
    p.end();
    return image;
}

QSGNode *BoxPanel::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return update_image_node(this, old, _style ? look_rect() : QRectF(), _look_stale, _textures_made,
                             [this, dpr] { return look_image(dpr); });
}

// Leaves the painter's pen, brush and antialiasing hint changed; a caller that needs them back
// must save them.
void BoxPanel::paint_style(QPainter *p, const BoxStyle *style, const QRectF &rect, double modulate, const QColor &tint)
{
    const Modulation m{modulate, tint.isValid() ? tint : QColor(Qt::white)};
    if (!style || rect.width() <= 0 || rect.height() <= 0)
        return;
    p->setRenderHint(QPainter::Antialiasing, true);
    const double *radius = style->radius();

    // Shadow: stacked rounded rectangles fading outward stand in for a blur. Under an
    // opaque box none of it shows, so a box that paints its whole face opaque leaves its
    // own shape out of every step: the same picture, without filling the face's area
    // again and again (the larger cards' most expensive part).
    if (style->shadow().alpha() > 0 && style->shadow_size() > 0) {
        const int steps = qMax(1, int(style->shadow_size()));
        const QRectF base = rect.translated(style->shadow_offset());
        QColor sc = style->shadow();
        const double a = sc.alphaF();
        const bool opaque_face = style->draw_center() && style->fill().alpha() == 255
                                 && (!style->fill_top().isValid() || style->fill_top().alpha() == 255)
                                 && (style->border().alpha() == 255 || style->border_width().isNull())
                                 && m.tint.alpha() == 255;
        // A pixel inside the face: its edge's antialiasing still lands on shadow.
        const QPainterPath face = opaque_face ? rounded(rect.adjusted(1, 1, -1, -1), radius, 1) : QPainterPath();
        p->setPen(Qt::NoPen);
        for (int i = steps; i >= 1; --i) {
            const double grow = style->shadow_size() * i / steps;
            // Layers overlap towards the box, so the shadow darkens inward. With size 4 and alpha
            // 0.25 each of four layers has 0.1: the outermost ring shows 0.1, and where all four
            // overlap they add up to about 0.34.
            sc.setAlphaF(float(a * 2.0 / (steps + 1)));
            p->setBrush(sc);
            double r2[4];
            for (int k = 0; k < 4; ++k)
                r2[k] = radius[k] + grow;
            QPainterPath layer = rounded(base.adjusted(-grow, -grow, grow, grow), r2);
            if (opaque_face) {
                // Under the odd-even rule the face inside the layer becomes a hole. Where the
                // shadow's offset leaves part of the face outside the layer, that part is filled
                // instead, and the opaque face drawn later covers it.
                layer.addPath(face);
                layer.setFillRule(Qt::OddEvenFill);
            }
            p->drawPath(layer);
        }
    }

    const QPainterPath outer = rounded(rect, radius);
    const QMarginsF bw = style->border_width();
    const QRectF inner_rect = rect.marginsRemoved(bw);
    // The widest border side shrinks all four inner corners.
    const double shrink = qMax(qMax(bw.left(), bw.right()), qMax(bw.top(), bw.bottom()));
    // Borders that use up the whole box leave this empty; the fill and the rim then use the outer
    // shape.
    const QPainterPath inner = inner_rect.isValid() ? rounded(inner_rect, radius, shrink) : QPainterPath();

    p->setPen(Qt::NoPen);
    if (style->draw_center()) {
        if (style->fill_top().isValid()) {
            QLinearGradient g(rect.topLeft(), rect.bottomLeft());
            g.setColorAt(0, modulated(style->fill_top(), m));
            g.setColorAt(1, modulated(style->fill(), m));
            p->setBrush(g);
        } else {
            p->setBrush(modulated(style->fill(), m));
        }
        // Filling just the inner shape keeps the fill from showing through a translucent border.
        p->drawPath(inner.isEmpty() ? outer : inner);
    }
    if (style->border().alpha() > 0 && !bw.isNull()) {
        p->setBrush(modulated(style->border(), m));
        p->drawPath(outer.subtracted(inner));
    }
    if (style->rim().isValid() && style->rim().alpha() > 0 && inner_rect.height() > 6) {
        // A thin highlight just inside the top edge gives the bevel.
        QPainterPath band;
        // The band is a quarter of the inner height, up to 3: a height of 8 gives 2, and 12 or
        // more gives 3. Intersecting it below keeps it inside the rounded corners.
        band.addRect(QRectF(inner_rect.left(), inner_rect.top(), inner_rect.width(), qMin(3.0, inner_rect.height() / 4)));
        p->setBrush(modulated(style->rim(), m));
        p->drawPath((inner.isEmpty() ? outer : inner).intersected(band));
    }
}
