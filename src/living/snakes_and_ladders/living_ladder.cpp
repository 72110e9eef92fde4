/*
 * Turns two grid points into a ladder by passing rail and rung positions through the caller's map,
 * which is where the perspective comes from. setup() stores the ends, map and width function,
 * fixes the rung count and draws once. After that step() sets one rung's dip to 1 and wakes the
 * layer, frame() lets the dips fall, and wants_frames() keeps asking for frames until they reach
 * zero. Shadows are put out first, then the rails, then the rungs, so the later ones cover the
 * earlier.
 */
#include "living/snakes_and_ladders/living_ladder.h"

#include <QLineF>

#include <cmath>

namespace {

// A zero-length vector stays zero instead of dividing by zero.
QPointF unit(QPointF v)
{
    const double l = std::hypot(v.x(), v.y());
    return l > 0 ? v / l : QPointF();
}

int round_half_up(double v)
{
    return int(std::floor(v + 0.5));
}

} // namespace

LivingLadder::LivingLadder(QQuickItem *parent) : FxLayer(parent) {}

int LivingLadder::rungs_for(double length)
{
    // One rung per 0.46 grid units, never fewer than three: a length of 5 gives 10.87, so 11
    // rungs.
    return std::max(3, round_half_up(length / 0.46));
}

void LivingLadder::setup(QPointF a, QPointF b, Map map, Width cw)
{
    _a = a;
    _b = b;
    _map = std::move(map);
    _cw = std::move(cw);
    _n = rungs_for(QLineF(a, b).length());
    _dips = QList<double>(_n, 0.0);
    // Still until a rung dips: drawn once here.
    QList<FxSprite> out;
    own_sprites(out);
    set_sprites(std::move(out));
}

QPointF LivingLadder::rung_point(int i) const
{
    // A rung sits in the middle of its own share of the span: four rungs lie at 1/8, 3/8, 5/8 and
    // 7/8, none on an end. Without a map the grid point itself is returned.
    const QPointF g = _a + (_b - _a) * ((i + 0.5) / _n);
    return _map ? _map(g) : g;
}

void LivingLadder::step(int i)
{
    if (i < 0 || i >= _dips.size())
        return;
    _dips[i] = 1.0;
    wake();
}

bool LivingLadder::wants_frames() const
{
    for (double d : _dips)
        if (d > 0)
            return true;
    return FxLayer::wants_frames();
}

void LivingLadder::frame(double dt)
{
    // A full dip of 1 is gone after about 0.42 s.
    for (double &d : _dips)
        d = std::max(0.0, d - DIP_FALL * dt);
    FxLayer::frame(dt);
}

// For a 512 x 48 picture, cw 100 and L 320.9, a cap is 10.45 long, the middle 300 and one natural
// repeat 100.7, so there are 3 runs. Their u goes 0, 0.086, 0.914, 0.086, 0.914, 1: neighbouring
// runs meet at the same u, so no seam shows. The runs are stretched slightly to fill the middle
// exactly.
QList<QPointF> LivingLadder::wood_stops(double L, double cw, QSizeF pole_px)
{
    const double tw = pole_px.width(), th = pole_px.height();
    const double cap = END / th * 2 * POLE_HW * cw;
    const double middle = L - 2 * cap;
    const double repeat = (tw - 2 * END) / th * 2 * POLE_HW * cw;
    const int runs = std::max(1, round_half_up(middle / repeat));
    QList<QPointF> out{QPointF(0, 0), QPointF(cap, END / tw)};
    for (int r = 0; r < runs; ++r)
        out << QPointF(cap + middle * (r + 1) / runs, r % 2 == 0 ? 1 - END / tw : END / tw);
    // An odd number of runs ends at the picture's right cap, an even number at its left one.
    out << QPointF(L, runs % 2 ? 1.0 : 0.0);
    return out;
}

void LivingLadder::strip(QList<FxSprite> &out, QPointF p0, QPointF p1, double factor, const QString &tex,
                         const QColor &tint, double alpha, QPointF offset, bool single) const
{
    const QPointF g = unit(p1 - p0);
    QPointF n(-g.y(), g.x());
    // The normal is turned to the left so the picture's long edges keep their sides whichever way
    // the strip runs.
    if (n.x() > 0)
        n = -n;
    const double L = QLineF(p0, p1).length();
    QSizeF px = StageDraw::picture_size(tex);
    if (px.isEmpty())
        px = QSizeF(512, 48);
    // The stops use the cell width at mid-strip, while the edges take the width at their own
    // height, which makes the strip taper.
    const QList<QPointF> stops = wood_stops(L, _cw((p0.y() + p1.y()) / 2), px);
    auto edge = [&](const QPointF &stop, double side) {
        const QPointF at = p0 + g * stop.x();
        return at + n * (side * POLE_HW * _cw(at.y()) * factor) + offset;
    };
    for (int a = 0; a + 1 < stops.size(); ++a) {
        const QPointF &s0 = stops[a], &s1 = stops[a + 1];
        // With single set, both ends sample the picture's middle column, so shadows show no end
        // caps.
        out << StageDraw::segment(tex, {edge(s0, -1), edge(s1, -1), edge(s1, 1), edge(s0, 1)}, single ? 0.5 : s0.y(),
                                  single ? 0.5 : s1.y(), tint, alpha);
    }
}

void LivingLadder::own_sprites(QList<FxSprite> &out)
{
    if (_a == _b || !_map || !_cw)
        return;
    const QPointF d = unit(_b - _a);
    QPointF side(-d.y(), d.x());
    if (side.x() < 0)
        side = -side;
    const double s = _cw(_map((_a + _b) / 2).y());
    const QPointF shadow_off = QPointF(0.03, 0.07) * s;
    const QColor black(0, 0, 0), white(255, 255, 255);
    QList<std::pair<QPointF, QPointF>> rails;
    for (int k : {-1, 1})
        rails << std::pair{_map(_a - d * OVER + side * RAIL * k), _map(_b + d * OVER + side * RAIL * k)};
    for (const auto &[p0, p1] : rails)
        strip(out, p0, p1, 1.9, SHADOW, black, 0.5, shadow_off, true);
    for (int i = 0; i < _n; ++i) {
        const QPointF c = _a + (_b - _a) * ((i + 0.5) / _n);
        strip(out, _map(c - side * 0.27), _map(c + side * 0.27), 1.3, SHADOW, black, 0.35, shadow_off, true);
    }
    for (const auto &[p0, p1] : rails)
        strip(out, p0, p1, 1.0, POLE, white, 1.0, QPointF(), false);
    QSizeF rung_px = StageDraw::picture_size(RUNG);
    if (rung_px.isEmpty())
        rung_px = QSizeF(513, 56);
    // Grid units per picture pixel, chosen so that the lashings land on the rails: 0.42 over 357
    // pixels is about 0.00118. Positions along the rung are then counted from the midpoint between
    // the lashings.
    const double per = 2 * RAIL / (LASH1 - LASH0), mid = (LASH0 + LASH1) / 2;
    for (int i = 0; i < _n; ++i) {
        const QPointF c = _a + (_b - _a) * ((i + 0.5) / _n);
        const double dip_k = _dips[i];
        // The sine makes the rung start level at dip 1, sink 5 units at 0.5 and be level again at
        // 0.
        const QPointF sink(0, 5 * std::sin(dip_k * M_PI));
        const QPointF p0 = _map(c - side * mid * per) + sink, p1 = _map(c + side * (rung_px.width() - mid) * per) + sink;
        const double h = rung_px.height() * per * 0.78;
        const QPointF v = p1 - p0;
        const QPointF up = unit(QPointF(v.y(), -v.x())) * h * s;
        FxSprite r;
        r.tex = RUNG;
        r.quad = {p0 + up, p1 + up, p1 - up, p0 - up};
        r.r = 1 + 0.5 * dip_k;
        r.g = 1 + 0.35 * dip_k;
        r.b = 1.0;
        out << r;
    }
}
