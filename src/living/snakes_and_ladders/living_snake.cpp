/*
 * Animates a snake as textured strips laid along a cubic curve from neck to tail, with the head in
 * an item of its own so that it can be stacked apart from the body. setup() has to come first: it
 * places the curve, reads the picture measurements and creates the head. From then on frame()
 * advances the timers, samples the curve into points and running lengths, and redraws the head,
 * while own_sprites() builds the body from those samples. bite() and carry() are coroutines that
 * tween the pose and ride values which the drawing reads.
 */
#include "living/snakes_and_ladders/living_snake.h"

#include "living/actor.h"
#include "shared/ui/tween.h"

#include <QLineF>

#include <cmath>

using StageDraw::fill;

namespace {

// The bounds may be given in falling order, which reverses the ramp: smoothstep(1.02, 0.9, x) is 1
// up to 0.9, 0.5 at 0.96 and 0 from 1.02.
double smoothstep(double a, double b, double x)
{
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double lerp(double a, double b, double f)
{
    return a + (b - a) * f;
}

// Coincident points yield a fixed direction to the right, so a normal built from the result never
// has zero length.
QPointF unit(QPointF v)
{
    const double l = std::hypot(v.x(), v.y());
    return l > 0 ? v / l : QPointF(1, 0);
}

// A missing or short array reads as zeros rather than failing.
QPointF pair_at(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    return {a.at(0).toDouble(), a.at(1).toDouble()};
}

// A line of `width` from a to b as one quad.
FxSprite line(QPointF a, QPointF b, double width, const QColor &c, const QTransform &t)
{
    // The line is widened before the transform is applied, so its thickness scales and turns with
    // the head.
    const QPointF d = unit(b - a), n(-d.y() * width / 2, d.x() * width / 2);
    return fill({t.map(a + n), t.map(b + n), t.map(b - n), t.map(a - n)}, c, 1.0);
}

} // namespace

LivingSnake::LivingSnake(QQuickItem *parent) : FxLayer(parent) {}

LivingSnake::~LivingSnake()
{
    // The head may be a child of another item than this snake, so it is deleted explicitly.
    delete _head.data();
}

double LivingSnake::carry_sec(double cells)
{
    // Five cells take 1.0 s; trips under about 1.9 cells take 0.6 s and those over about 8.1 take
    // 1.4 s.
    return std::clamp(0.35 + 0.13 * cells, 0.6, 1.4);
}

double LivingSnake::rear_up(double neck_y, double cw)
{
    // How far the head may rise, in cells, given the room above the neck: 1.2 cells of room gives
    // 0.48, and 1.5 or more reaches the cap of 0.78.
    return std::clamp((neck_y - VIEW_TOP) / cw - 0.72, 0.2, 0.78);
}

double LivingSnake::cw_at(double y) const
{
    // Linear in y and not clamped, so heights outside the two samples extrapolate. With widths 50
    // at y 100 and 90 at y 500, y 300 gives 70. Equal heights return the first width instead of
    // dividing by zero.
    return _y1 == _y0 ? _w0 : _w0 + (_w1 - _w0) * (y - _y0) / (_y1 - _y0);
}

void LivingSnake::setup(Spot from_cell, Spot to_cell, double face, const QString &jewel, const QJsonObject &meta,
                        const QJsonArray &scale_y, QQuickItem *heads, int seed)
{
    _rng.seed(quint32(seed * 7919 + 17));
    // Reduced to -1 or 1, zero counting as 1, because it multiplies offsets, the lean and the
    // head's scale to mirror them.
    _face = face < 0 ? -1 : 1;
    _jewel = jewel;
    _meta = meta;
    // This reads _meta, so it follows the assignment, and it has to precede shape() and
    // draw_head(), which use its results.
    read_meta();
    // The four numbers are two height and width pairs. Anything else falls back to the starting
    // cell's size everywhere, at least 1. This has to be settled before the first cw_at() call.
    if (scale_y.size() == 4) {
        _y0 = scale_y[0].toDouble();
        _w0 = scale_y[1].toDouble();
        _y1 = scale_y[2].toDouble();
        _w1 = scale_y[3].toDouble();
    } else {
        _y0 = 0;
        _w0 = _w1 = std::max(1.0, from_cell.s);
        _y1 = 1;
    }
    const QJsonArray mid = meta.value(QLatin1String("mid")).toObject().value(jewel).toArray();
    const QColor m = mid.size() == 3 ? QColor::fromRgbF(float(mid[0].toDouble()), float(mid[1].toDouble()), float(mid[2].toDouble()))
                                     : QColor(90, 160, 90);
    _lid = StageDraw::mix(m, Qt::black, 0.12);
    _cell = from_cell.p;
    const double cw = cw_at(_cell.y());
    _neck = _cell + QPointF(-0.29 * _face, 0.24) * cw;
    _tail = to_cell.p + QPointF(0, 0.06) * cw_at(to_cell.p.y());
    const QPointF d = _tail - _neck;
    const double dl = std::hypot(d.x(), d.y());
    const double cells = dl / cw_at((_neck.y() + _tail.y()) / 2);
    // The first control point lies straight below the neck, so the body leaves the head downwards;
    // the second lies on the straight line, 30% back from the tail.
    _c1 = _neck + QPointF(0, 0.36 * dl);
    _c2 = _tail - 0.3 * d;
    // About one wave per three cells: a 6 cell snake gets 2, with limits for very short and very
    // long ones.
    _waves = std::clamp(cells / 3, 0.75, 2.1);
    // Short snakes bend less: 0.16 of a cell up to 1.5 cells, rising to 0.27 from 3.5 on. The sign
    // follows the facing, so the first bend is mirrored too.
    _amp = lerp(0.16, 0.27, std::clamp((cells - 1.5) / 2, 0.0, 1.0)) * _face;
    _phase = rnd(0, 2 * M_PI);
    _flick_in = rnd(0.8, 5.0);
    _blink_in = rnd(1.0, 5.0);
    // Calling setup() again replaces the head instead of leaving the earlier one beside it.
    delete _head.data();
    _heads = heads;
    _head = new SpriteItem(heads ? heads : this);
    _head->setPosition(_neck);
    _head->setZ(0);
    // frame() and own_sprites() do nothing of their own until this is set, so it comes after the
    // fields they read.
    _ready = true;
    shape();
    draw_head();
    wake();
}

// Point t of the centre line: the Bezier point P pushed sideways along the normal of its tangent
// G. The envelope fades the waves to nothing at both ends, which keeps the neck joined to the
// head. The wag is added outside the envelope because it has to be strongest at the tail tip.
QPointF LivingSnake::curve(double t, double w0) const
{
    const double u = 1 - t;
    const QPointF P = u * u * u * _neck + 3 * u * u * t * _c1 + 3 * u * t * t * _c2 + t * t * t * _tail;
    const QPointF G = unit(3 * u * u * (_c1 - _neck) + 6 * u * t * (_c2 - _c1) + 3 * t * t * (_tail - _c2));
    const double env = smoothstep(0.02, 0.3, t) * (1 - smoothstep(0.84, 1.0, t));
    const double wave = _amp * std::sin(_waves * 2 * M_PI * t + w0) + 0.02 * std::sin(14 * t - 2.6 * _t + _phase);
    const double wag = _wag * 0.22 * std::sin(26 * _t) * smoothstep(0.7, 1.0, t);
    return P + QPointF(-G.y(), G.x()) * cw_at(P.y()) * (env * wave + wag);
}

void LivingSnake::shape()
{
    // w0 swings the wave back and forth along the body; the swing drops to 40% while a piece is
    // carried.
    double w0 = 0.38 * std::sin(0.8 * _t + _phase);
    if (_ride >= 0)
        w0 *= 0.4;
    _pts.clear();
    _arc.clear();
    double run = 0;
    // Points and running lengths are appended together, N + 1 of them, so an index means the same
    // place in both lists. Even steps in t are not even in distance, which is why the lengths are
    // kept.
    for (int i = 0; i <= N; ++i) {
        const QPointF p = curve(double(i) / N, w0);
        if (i > 0)
            run += QLineF(_pts.last(), p).length();
        _pts << p;
        _arc << run;
    }
}

double LivingSnake::length_cells() const
{
    // Before the first shape() the straight distance from neck to tail stands in for the body
    // length.
    const double total = _arc.isEmpty() ? QLineF(_neck, _tail).length() : _arc.last();
    return total / cw_at((_neck.y() + _tail.y()) / 2);
}

QTransform LivingSnake::pose() const
{
    const double cw = cw_at(_neck.y());
    // Scale from picture pixels to the plate: the picture's neck width comes out as twice JOINT
    // cells, a little larger when rearing and more so when lunging.
    const double k = JOINT * 2 * cw / _neck_w * (1 + 0.08 * _rear + 0.22 * _lunge);
    const double lean = _face * (0.05 * std::sin(1.1 * _t + _phase) * (1 + _alert) - 0.16 * _rear + 0.38 * _lunge);
    const double tall = 1 + 0.025 * std::sin(1.7 * _t + _phase) + 0.09 * _alert;
    QTransform t;
    // Each call applies before the previous ones, so a point is scaled and mirrored first, then
    // turned about the neck, then moved to the raised position.
    t.translate(-0.1 * _face * _rear * cw, -_raise * cw);
    t.rotateRadians(lean);
    t.scale(_face * k, k * tall);
    return t;
}

// Offsets are taken from the neck because pose() turns and scales about that point.
QPointF LivingSnake::anchor(const char *key) const
{
    const QJsonObject h = _meta.value(QLatin1String("head")).toObject();
    return pair_at(h.value(QLatin1String(key))) - pair_at(h.value(QLatin1String("neck")));
}

void LivingSnake::read_meta()
{
    const QJsonObject h = _meta.value(QLatin1String("head")).toObject(), skin = _meta.value(QLatin1String("skin")).toObject();
    // The neck and skin sizes are used as divisors, hence the floor of 1.
    _neck_w = std::max(1.0, h.value(QLatin1String("neck_w")).toDouble(64));
    _skin_w = std::max(1.0, skin.value(QLatin1String("w")).toDouble(256));
    _skin_h = std::max(1.0, skin.value(QLatin1String("h")).toDouble(96));
    _eye_r = h.value(QLatin1String("eye_r")).toDouble(12);
    _neck_px = pair_at(h.value(QLatin1String("neck")));
    _mouth_a = anchor("mouth");
    _lip_a = anchor("lip");
    _eye_a = anchor("eye");
}

QPointF LivingSnake::mouth_point() const
{
    // pose() works relative to the head item, which stands at _neck, so the neck is added back.
    return _neck + pose().map(_mouth_a);
}

QPointF LivingSnake::bite_spot() const
{
    return _cell + QPointF(0.3 * _face, 0.14) * cw_at(_cell.y());
}

void LivingSnake::frame(double dt)
{
    if (!_ready) {
        FxLayer::frame(dt);
        return;
    }
    _t += dt;
    // Moves towards the target by at most 2 per second without overshooting, so a full change
    // takes half a second.
    _alert += std::clamp(_alert_to - _alert, -2 * dt, 2 * dt);
    _wag = std::max(0.0, _wag - 1.2 * dt);
    _blink = std::max(0.0, _blink - dt);
    _blink_in -= dt;
    if (_blink_in <= 0) {
        _blink_in = rnd(2, 6);
        // Taking the larger value keeps a longer closing, such as the one after a bite, from being
        // cut short.
        _blink = std::max(_blink, 0.13);
    }
    // _tongue runs from 0 to 1 in 0.6 s, and -1 means it is in. The wait for the next flick counts
    // down up to three times as fast when alert.
    if (_tongue >= 0) {
        _tongue += dt / 0.6;
        if (_tongue >= 1)
            _tongue = -1;
    } else {
        _flick_in -= dt * (1 + 2 * _alert);
        if (_flick_in <= 0) {
            _flick_in = rnd(2.5, 7);
            _tongue = 0;
        }
    }
    shape();
    draw_head();
    FxLayer::frame(dt);
}

void LivingSnake::body_strip(QList<FxSprite> &out, const QList<double> &half, double factor, QPointF offset,
                             const QString &tex, const QColor &tint, double alpha, bool tiled) const
{
    const double sw = _skin_w, sh = _skin_h;
    QList<QPointF> up, down;
    for (int i = 0; i <= N; ++i) {
        // The direction comes from the points on either side, clamped at the ends, so adjoining
        // segments share their edge points and leave no gaps.
        const QPointF g = unit(_pts[std::min(N, i + 1)] - _pts[std::max(0, i - 1)]);
        const QPointF n = QPointF(-g.y(), g.x()) * half[i] * factor * _face;
        up << _pts[i] + n + offset;
        down << _pts[i] - n + offset;
    }
    double u = 0;
    for (int i = 0; i < N; ++i) {
        double u1 = 0.5, u0 = 0.5;
        if (tiled) {
            u0 = u;
            // u advances by the segment's length over the length of one undistorted repeat. With a
            // 256 x 96 skin, half widths of 12 and factor 1 a repeat is 64 long, so a 16 long
            // segment adds 0.25. The floor guards against a strip of no width.
            u += (_arc[i + 1] - _arc[i]) / std::max(0.001, sw / sh * (half[i + 1] + half[i]) * factor);
            u1 = u;
        }
        out << StageDraw::segment(tex, {up[i], up[i + 1], down[i + 1], down[i]}, u0, u1, tint, alpha, tiled);
    }
}

void LivingSnake::own_sprites(QList<FxSprite> &out)
{
    // The loops index the samples from 0 to N, so nothing is drawn until shape() has filled them.
    if (!_ready || _pts.size() != N + 1)
        return;
    const double total = std::max(0.001, _arc.last());
    QList<double> half;
    QPointF lump = _neck;
    for (int i = 0; i <= N; ++i) {
        const double f = _arc[i] / total;
        const double cwi = cw_at(_pts[i].y());
        // Width in cells along the body: it swells from JOINT to BELLY over the first 28% and
        // breathes by 3%, with the breath travelling tailwards.
        double w = lerp(JOINT, BELLY, smoothstep(0, 0.28, f)) * (1 + 0.03 * std::sin(1.9 * _t + _phase - 5 * f));
        // From 42% on it narrows to TIP, slowly at first: at 71% it is about 0.35 of the way
        // there.
        w = lerp(w, TIP, std::pow(std::clamp((f - 0.42) / 0.58, 0.0, 1.0), 1.5));
        if (_ride >= 0) {
            // The carried piece shows as a bell-shaped bulge. x is the distance from its centre in
            // steps of 0.36 cell, and the last two factors flatten the bulge near the neck and as
            // the ride ends.
            const double x = (f - _ride) * total / (0.36 * cwi);
            w += 0.125 * std::exp(-x * x) * smoothstep(0, 0.14, f) * smoothstep(1.02, 0.9, _ride);
            // The glow goes to the last sample within about 0.019 of the ride position, or stays
            // at the neck if none is that close.
            if (std::abs(f - _ride) < 0.5 / 56 + 0.01)
                lump = _pts[i];
        }
        half << w * cwi;
    }
    const double s = cw_at(_neck.y());
    // Order matters: the body's shadow and the dark spot under the head go below the skin, and the
    // rider's glow goes over it.
    body_strip(out, half, 1.5, QPointF(0.03, 0.075) * s, SHADOW, Qt::black, 0.5, false);
    out << StageDraw::sprite(GLOW_DOT, _cell + QPointF(0.02 * _face, 0.12) * s, QPointF(0.95, 0.42) * (s / 64), 0,
                             QColor::fromRgbF(0.03f, 0.02f, 0.02f), 0.5);
    body_strip(out, half, 95.0 / 89.0, QPointF(), DIR + SKIN.arg(_jewel), Qt::white, 1.0, true);
    if (_ride >= 0)
        out << StageDraw::sprite(GLOW_DOT, lump, QPointF(1, 1) * (0.95 * cw_at(lump.y()) / 64), 0,
                                 StageDraw::lightened(_rider, 0.25), 0.95, true);
}

void LivingSnake::draw_head()
{
    if (!_head)
        return;
    const double cw = cw_at(_neck.y());
    const double sw = _skin_w, sh = _skin_h;
    QList<FxSprite> out;
    const QTransform t = pose();
    // A raised head leaves a gap above the body, which a straight piece of the same skin fills.
    // Its width factor matches the body's 95/89, and u grows with its height so that the pattern
    // is not stretched.
    if (_raise > 0.01) {
        const QPointF top(-0.1 * _face * _rear * cw, -_raise * cw);
        const QPointF wv(-JOINT * cw * 95 / 89 * _face, 0), b(0, 5);
        const double u = (std::abs(top.y()) + 8) / (2 * JOINT * cw * sw / sh);
        FxSprite neck;
        neck.tex = DIR + SKIN.arg(_jewel);
        neck.repeat = true;
        neck.quad = {top + wv - b, top - wv - b, -wv + b, wv + b};
        neck.uv = {QPointF(0, 0), QPointF(0, 1), QPointF(u, 1), QPointF(u, 0)};
        out << neck;
    }
    const QPointF lip = _lip_a;
    if (_tongue >= 0 && !_open) {
        // The absolute sine gives two darts in one run, reaching 62 picture pixels at _tongue 0.25
        // and 0.75 and drawn in at 0.5.
        const double e = std::abs(std::sin(2 * M_PI * _tongue)) * 62;
        const double ang = 0.22 + 0.16 * std::sin(34 * _t);
        const QPointF dv(std::cos(ang), std::sin(ang));
        const QColor red = QColor::fromRgbF(0.8f, 0.16f, 0.24f);
        const QPointF m = lip - QPointF(16, 4) + dv * e * 0.62;
        out << line(lip - QPointF(22, 6), m, 9, red, t);
        // The fork: two short lines from the tongue's end, turned half a radian to either side.
        for (double turn : {0.5, -0.5}) {
            const QPointF f(dv.x() * std::cos(turn) - dv.y() * std::sin(turn), dv.x() * std::sin(turn) + dv.y() * std::cos(turn));
            out << line(m, m + f * e * 0.45, 6.5, red, t);
        }
    }
    const QString pic = DIR + (_open ? OPEN : HEAD).arg(_jewel);
    QSizeF px = StageDraw::picture_size(pic);
    if (px.isEmpty())
        px = QSizeF(256, 256);
    // Shifts the picture so that its neck pixel falls on the origin pose() turns about.
    const QPointF o = -_neck_px;
    FxSprite head;
    head.tex = pic;
    head.quad = {t.map(o), t.map(o + QPointF(px.width(), 0)), t.map(o + QPointF(px.width(), px.height())),
                 t.map(o + QPointF(0, px.height()))};
    out << head;
    if (_blink > 0 && !_open) {
        const QPointF eye = _eye_a;
        const double r = _eye_r + 1;
        // The closed lid is a disc of eight 45 degree wedges; a middle rim point makes a wedge a
        // quad and rounds the edge.
        for (int k = 0; k < 8; ++k) {
            const double a0 = k * M_PI / 4, a1 = (k + 1) * M_PI / 4;
            out << fill({t.map(eye), t.map(eye + QPointF(std::cos(a0), std::sin(a0)) * r),
                         t.map(eye + QPointF(std::cos((a0 + a1) / 2), std::sin((a0 + a1) / 2)) * r),
                         t.map(eye + QPointF(std::cos(a1), std::sin(a1)) * r)},
                        _lid, 1.0);
        }
        const QColor dark = StageDraw::mix(_lid, Qt::black, 0.6);
        const QPointF c = eye - QPointF(0, 5);
        const double rr = 0.8 * (r - 1);
        // Nine short lines follow the lower part of a circle, since y grows downwards, and draw
        // the closed eye's curve.
        for (int k = 0; k < 9; ++k) {
            const double a0 = 0.35 + (M_PI - 0.7) * k / 9, a1 = 0.35 + (M_PI - 0.7) * (k + 1) / 9;
            out << line(c + QPointF(std::cos(a0), std::sin(a0)) * rr, c + QPointF(std::cos(a1), std::sin(a1)) * rr, 5, dark, t);
        }
    }
    _head->set_sprites(std::move(out));
}

QCoro::Task<> LivingSnake::bite(Actor *victim)
{
    // The snake or the victim may be destroyed during a wait, so members are touched after a
    // co_await only once self has been tested.
    QPointer<LivingSnake> self(this);
    QPointer<Actor> who(victim);
    // Setting the target as well keeps frame() from easing the alertness straight back.
    _alert = _alert_to = 1;
    const double up = rear_up(_neck.y(), cw_at(_neck.y()));
    if (_head)
        _head->setZ(1000);
    // The rise is created before the shorter pause is awaited, so the mouth opens 0.14 s into the
    // 0.26 s movement; the rise itself is awaited afterwards.
    Tween *rise = Tween::create(this)
                      ->track(this, "raise", up, 0.26, QEasingCurve::OutBack)
                      ->track(this, "rear", 1.0, 0.26, QEasingCurve::OutBack);
    Tween *mouth = Tween::create(this)->pause(0.14);
    co_await *mouth;
    if (!self)
        co_return;
    _open = true;
    co_await *rise;
    if (!self)
        co_return;
    co_await *Tween::create(this)->pause(0.2);
    if (!self)
        co_return;
    co_await *Tween::create(this)
        ->track(this, "lunge", 1.0, 0.11, QEasingCurve::InQuad)
        ->track(this, "rear", 0.0, 0.11)
        ->track(this, "raise", 0.14, 0.11, QEasingCurve::InQuad);
    if (!self)
        co_return;
    // The mouth's position is read only now, after the lunge, because it depends on the pose the
    // tweens have just reached.
    if (who)
        co_await who->swallowed_to(mouth_point(), 0.15);
    if (!self)
        co_return;
    _open = false;
    if (_head)
        _head->setZ(0);
    // The lid is drawn only with the mouth closed, so this follows the clearing of _open.
    _blink = 0.5;
    // The return to rest is not awaited: bite() finishes while the head is still settling.
    Tween::create(this)->track(this, "raise", 0.0, 0.3, QEasingCurve::InOutSine);
    Tween::create(this)->track(this, "lunge", 0.0, 0.3, QEasingCurve::OutBack);
}

QCoro::Task<> LivingSnake::carry(QColor colour)
{
    QPointer<LivingSnake> self(this);
    _rider = colour;
    // Any value from 0 up marks a ride in progress for shape() and own_sprites(), and -1 means
    // none.
    _ride = 0;
    co_await *Tween::create(this)->track_from(this, "ride", 0.0, 1.0, carry_sec(length_cells()), QEasingCurve::InOutSine);
    if (!self)
        co_return;
    _ride = -1;
    // Starts a tail wag at full strength, which frame() fades out in about 0.83 s.
    _wag = 1;
}
