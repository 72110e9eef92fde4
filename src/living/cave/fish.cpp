/*
 * Runs a small time-driven simulation and paints it in three batches. The shared frame ticker
 * calls frame(), which advances the lists of leaps, rings and droplets by one step, then keeps the
 * ticker awake or asks for a frame when the next leap is due. Within a step, an elapsed wait
 * starts a leap, a finished leap becomes a splash at its far end, and spent records are removed.
 * updatePaintNode() derives every shape from a record's age, so the ageing in step() and the
 * timings used for painting must agree.
 */
#include "living/cave/fish.h"

#include "core/frame_ticker.h"
#include "living/cave/cave_gpu.h"
#include "living/cave/cave_values.h"

#include <QImage>
#include <QQuickWindow>
#include <QUrl>
#include <QtMath>

namespace {

// Quick at first, flat at the end: 0.5 gives 1 - 0.125 = 0.875. The clamp holds the result within
// 0..1.
double ease_out_cubic(double f)
{
    const double u = 1 - std::clamp(f, 0.0, 1.0);
    return 1 - u * u * u;
}

// SLOTS is the number of batches the paint node is made with, so a new batch goes before it.
enum { RINGS, LEAPS, DROPS, SLOTS };

} // namespace

Fish::Fish(QQuickItem *parent) : QQuickItem(parent), _rng(QRandomGenerator::global()->generate())
{
    setFlag(ItemHasContents, true);
    // The first wait is drawn here, so a later set_seed() changes the leaps that follow but not
    // this wait.
    _wait = rnd(2, 5);
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

Fish::~Fish()
{
    FrameTicker::Instance()->remove(_tick_id);
}

void Fish::setup(const QVariantList &spots, const QString &dot, const QString &ring)
{
    set_spots(spots);
    _dot = dot;
    _ring = ring;
    FrameTicker::Instance()->wake();
}

// Takes the pairs as they are, without the size filter of the list version and without emitting
// settings_changed. Non-finite points are still refused in start_leap().
void Fish::setup(const QList<std::pair<QPointF, QPointF>> &spots, const QString &dot, const QString &ring)
{
    _spots = spots;
    _dot = dot;
    _ring = ring;
    FrameTicker::Instance()->wake();
}

void Fish::set_size(double v)
{
    // Written as !(v > 0) so that NaN is refused along with zero and negative sizes.
    if (v == _size || !(v > 0))
        return;
    _size = v;
    emit settings_changed();
}

QVariantList Fish::spots_list() const
{
    QVariantList out;
    for (const auto &[a, b] : _spots)
        out << QVariant(QVariantList{a, b});
    return out;
}

void Fish::set_spots(const QVariantList &list)
{
    _spots.clear();
    // Entries without exactly two points are dropped. If none remain, no leap starts by itself,
    // but jump() still works; leaps under way keep their own copies of the points.
    for (const QList<QPointF> &pair : CaveValues::point_lists(list))
        if (pair.size() == 2)
            _spots << std::pair{pair[0], pair[1]};
    emit settings_changed();
    FrameTicker::Instance()->wake();
}

void Fish::jump(QPointF a, QPointF b)
{
    start_leap(a, b, 0);
}

void Fish::start_leap(QPointF a, QPointF b, double delay)
{
    if (!CaveValues::finite(a) || !CaveValues::finite(b))
        return;
    Leap l;
    l.a = a;
    l.b = b;
    l.delay = delay;
    // A delayed leap gets its take-off splash in step(), when the delay runs out, so each leap
    // splashes once on leaving.
    if (delay <= 0)
        splash(a, 0.8);
    _leaps << l;
    ++_leaps_started;
    FrameTicker::Instance()->wake();
    update();
}

// Two rings start 0.16 s apart, with eight droplets. The strength k scales the droplets' reach and
// height: at 0.8 the highest rises 70 * 0.8 = 56 units.
void Fish::splash(QPointF p, double k)
{
    for (int i = 0; i < 2; ++i)
        _rings << Ring{p, k, i * 0.16, 0};
    for (int i = 0; i < 8; ++i) {
        Drop d;
        d.p = p;
        d.scale = rnd(0.1, 0.2);
        d.r = rnd(-46, 46) * k;
        d.q = rnd(26, 70) * k;
        d.life = rnd(0.4, 0.65);
        _drops << d;
    }
}

void Fish::frame(double dt)
{
    if (!isVisible() || !window())
        return;
    step(dt);
    // Awake while something moves, else one frame when the next leap is due.
    if (!_leaps.isEmpty() || !_rings.isEmpty() || !_drops.isEmpty())
        FrameTicker::Instance()->wake();
    else if (!_spots.isEmpty())
        FrameTicker::Instance()->wake_in(std::max(0.0, _wait));
}

void Fish::step(double real_dt)
{
    // A long pause advances the scene by at most MAX_STEP, and a non-finite time counts as zero.
    const double dt = std::clamp(std::isfinite(real_dt) ? real_dt : 0.0, 0.0, MAX_STEP);
    _wait -= dt;
    if (_wait <= 0 && !_spots.isEmpty()) {
        _wait = rnd(4, 10);
        auto [a, b] = _spots.at(int(_rng.bounded(quint32(_spots.size()))));
        // a and b are copies, so swapping them reverses this leap without changing the stored
        // pair.
        if (_rng.generateDouble() < 0.5)
            std::swap(a, b);
        jump(a, b);
        if (_rng.generateDouble() < 0.3) {
            start_leap(a + QPointF(-18, 16), b + QPointF(14, 14), 0.28);
            ++_followers;
        }
    }
    for (Leap &l : _leaps) {
        if (l.delay > 0) {
            l.delay -= dt;
            if (l.delay <= 0)
                splash(l.a, 0.8);
            continue;
        }
        l.age += dt;
    }
    // Landing points are splashed after the ageing loops, so their rings and droplets are first
    // painted at age 0.
    QList<QPointF> landed;
    _leaps.removeIf([&](const Leap &l) {
        if (l.delay <= 0 && l.age >= LEAP_SECS) {
            landed << l.b;
            return true;
        }
        return false;
    });
    for (Ring &r : _rings)
        r.age += dt;
    // 0.05 s of fade-in plus 0.8 s of spreading, as painted: the second ring, delayed by 0.16 s,
    // goes at 1.01 s.
    _rings.removeIf([](const Ring &r) { return r.age >= r.delay + 0.05 + 0.8; });
    for (Drop &d : _drops)
        d.age += dt;
    _drops.removeIf([](const Drop &d) { return d.age >= d.life; });
    for (const QPointF &p : landed)
        splash(p, 1.0);
    update();
}

Fish::Pose Fish::pose(const Leap &l, double t) const
{
    const QImage img = SnlGpu::picture(QUrl(FISH));
    const double k = _size / std::max(1, img.isNull() ? 96 : img.width());
    const double d = l.b.x() - l.a.x() >= 0 ? 1 : -1;
    const double h = arc_height(l.a, l.b);
    Pose p;
    // A parabola over the straight line, with y pointing down. For points 100 apart the height is
    // 0.62 * 100 + 40 = 102, reached at t = 0.5.
    p.at = l.a + (l.b - l.a) * t + QPointF(0, -4 * h * t * (1 - t));
    // The derivative of the position above, so the fish points along its path; a change to the arc
    // must be made in both.
    const QPointF m(l.b.x() - l.a.x(), (l.b.y() - l.a.y()) - 4 * h * (1 - 2 * t));
    const double ang = std::atan2(m.y(), m.x());
    // A leftward fish is mirrored by a negative sx, so its angle is turned back by half a turn.
    // Flying straight left, atan2 gives pi and rot becomes 0, not upside down.
    p.rot = d > 0 ? ang : ang - M_PI;
    p.sx = k * d;
    p.sy = k * (1 + 0.1 * std::sin(40 * t));
    p.opacity = std::clamp(14 * std::min(t, 1 - t), 0.0, 1.0);
    return p;
}

QSGNode *Fish::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = static_cast<SnlGpu::Root *>(old);
    if (!root)
        root = new SnlGpu::Root(SLOTS);
    QQuickWindow *w = window();
    QSGTexture *fish = root->texture(w, QUrl(FISH));
    QSGTexture *ring = _ring.isEmpty() ? nullptr : root->texture(w, QUrl(_ring));
    QSGTexture *dot = _dot.isEmpty() ? nullptr : root->texture(w, QUrl(_dot));
    SnlGpu::Vertices rings, leaps, drops;
    for (const Ring &r : std::as_const(_rings)) {
        const double since = r.age - r.delay;
        if (since < 0)
            continue;
        double op, sx = 0.12, sy = 0.07;
        if (since < 0.05) {
            op = 0.75 * r.k * since / 0.05;
        } else {
            const double f = (since - 0.05) / 0.8;
            const double e = ease_out_cubic(f);
            sx = 0.12 + (0.85 * r.k - 0.12) * e;
            sy = 0.07 + (0.48 * r.k - 0.07) * e;
            op = 0.75 * r.k * (1 - std::clamp(f, 0.0, 1.0));
        }
        CaveGpu::quad(rings, r.p, QSizeF(128 * sx, 128 * sy), 0, QRectF(0, 0, 1, 1),
                      QColor::fromRgbF(0.75f, 1.0f, 1.0f, float(std::clamp(op, 0.0, 1.0))));
    }
    if (fish) {
        const QImage img = SnlGpu::picture(QUrl(FISH));
        for (const Leap &l : std::as_const(_leaps)) {
            if (l.delay > 0)
                continue;
            const Pose p = pose(l, std::clamp(l.age / LEAP_SECS, 0.0, 1.0));
            // With a negative sx, hw is negative too: the left and right corners trade places,
            // which mirrors the picture.
            const double hw = img.width() / 2.0 * p.sx, hh = img.height() / 2.0 * p.sy;
            const double c = std::cos(p.rot), s = std::sin(p.rot);
            auto at = [&](double x, double y) { return p.at + QPointF(x * c - y * s, x * s + y * c); };
            const QPointF corners[4] = {at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)};
            CaveGpu::quad(leaps, corners, QRectF(0, 0, 1, 1), QColor::fromRgbF(1, 1, 1, float(p.opacity)));
        }
    }
    for (const Drop &d : std::as_const(_drops)) {
        const double t = std::clamp(d.age / d.life, 0.0, 1.0);
        const QPointF at = d.p + QPointF(d.r * t, -4 * d.q * t * (1 - t));
        CaveGpu::quad(drops, at, QSizeF(64 * d.scale, 64 * d.scale), 0, QRectF(0, 0, 1, 1),
                      QColor::fromRgbF(0.85f, 1.0f, 1.0f, float(0.95 * (1 - t * t))));
    }
    root->set_batch(RINGS, ring, rings, SnlFxMaterial::Mix);
    root->set_batch(LEAPS, fish, leaps, SnlFxMaterial::Mix);
    root->set_batch(DROPS, dot, drops, SnlFxMaterial::Mix);
    return root;
}
