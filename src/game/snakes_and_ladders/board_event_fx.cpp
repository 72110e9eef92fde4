/*
 * Throws a short burst of textured particles from the item's origin, rising stars for a ladder
 * climb and falling streaks for the other variant. The look is fixed once, at the first polish or
 * the first play, so the variant has to be set before then. After that play fills the particle
 * list, the frame ticker moves it through step, and updatePaintNode turns the live particles into
 * one batch of triangles.
 */
#include "game/snakes_and_ladders/board_event_fx.h"

#include "core/asset_resolver.h"
#include "core/frame_ticker.h"

#include <QQuickWindow>
#include <QRandomGenerator>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

// What a variant fixes: the picture, its colour, the main direction and the spread. The spread is
// in degrees to either side, so 50 means a fan of 100. The texture points at a static string.
struct Look
{
    const QString *texture;
    QColor color;
    QPointF direction;
    double spread;
};

Look look_of(int variant)
{
    // The y axis points down, so (0, -1) is upwards. Any variant other than LADDER_CLIMB gets the
    // slash.
    if (variant == BoardEventFx::LADDER_CLIMB)
        return {&BoardEventFx::STAR, QColor::fromRgbF(1.0f, 0.82f, 0.1f, 1.0f), QPointF(0, -1), 50};
    return {&BoardEventFx::SLASH, QColor::fromRgbF(0.1f, 0.65f, 0.25f, 1.0f), QPointF(0, 1), 60};
}

double rand_in(double a, double b) { return a + (b - a) * QRandomGenerator::global()->generateDouble(); }

} // namespace

BoardEventFx::BoardEventFx(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    setAcceptedMouseButtons(Qt::NoButton);
    // Scaled and placed about its origin, the event's point.
    setTransformOrigin(TopLeft);
    _ticker = FrameTicker::Instance()->add(this, [this](double dt) { step(dt); });
}

void BoardEventFx::set_variant(int v)
{
    if (v == _variant)
        return;
    _variant = v;
    emit variant_changed();
}

void BoardEventFx::set_material(SnlFxMaterial *m)
{
    if (m == _material)
        return;
    _material = m;
    emit material_changed();
    update();
}

void BoardEventFx::set_star_material(SnlFxMaterial *m)
{
    if (m == _star_material)
        return;
    _star_material = m;
    emit material_changed();
    update();
}

SnlFxMaterial *BoardEventFx::drawn_material() const
{
    // An explicit material wins over the star material. With neither, null is returned and
    // painting uses the Mix blend.
    if (_material)
        return _material;
    return _variant == LADDER_CLIMB ? _star_material.data() : nullptr;
}

void BoardEventFx::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    // Waiting for polish lets the properties set during loading arrive before the look is fixed.
    if (change == ItemSceneChange && data.window && !_ready)
        polish();
}

void BoardEventFx::updatePolish() { make_ready(); }

void BoardEventFx::make_ready()
{
    if (_ready)
        return;
    _ready = true;
    const Look look = look_of(_variant);
    _texture = AssetResolver::resolve_url(*look.texture);
    _color = look.color;
    _direction = look.direction;
    _spread = look.spread;
    emit look_changed();
}

void BoardEventFx::play()
{
    // Play may come before the first polish, and the loop below needs the direction and spread.
    make_ready();
    ++_plays;
    // A replay drops what is left of the previous burst.
    _particles.clear();
    const int n = std::max(0, amount);
    _particles.reserve(size_t(n));
    // A climb gives -90 degrees, so its particles leave between -140 and -40.
    const double base = std::atan2(_direction.y(), _direction.x());
    for (int i = 0; i < n; ++i) {
        Particle q;
        const double a = base + rand_in(-_spread, _spread) * PI / 180;
        const double speed = rand_in(speed_min, speed_max);
        q.v = QPointF(std::cos(a), std::sin(a)) * speed;
        q.p = q.v * 0.02; // leave from a small ring, not one pixel
        // Spreads the starts evenly: five particles leave at 0, 1/4, 1/2, 3/4 and the whole of
        // emit_time. The test on n avoids dividing by zero for a single particle.
        q.delay = n > 1 ? emit_time * i / (n - 1) : 0;
        q.life = lifetime * rand_in(0.7, 1.0);
        q.size = rand_in(size_min, size_max);
        // Stars start at a random angle and tumble; slashes point along their flight.
        q.angle = _variant == LADDER_CLIMB ? rand_in(0, 2 * PI) : a;
        q.spin = _variant == LADDER_CLIMB ? rand_in(-6, 6) : 0;
        _particles.push_back(q);
    }
    FrameTicker::Instance()->wake();
    update();
}

int BoardEventFx::live_count() const
{
    int n = 0;
    // Particles still waiting out their delay count too, as their age is 0.
    for (const Particle &q : _particles)
        n += q.age < q.life;
    return n;
}

void BoardEventFx::step(double dt)
{
    if (_particles.empty() || dt <= 0)
        return;
    bool alive = false;
    for (Particle &q : _particles) {
        // A waiting particle keeps the burst alive but neither ages nor moves until its delay has
        // run out.
        if (q.delay > 0) {
            q.delay -= dt;
            alive = true;
            continue;
        }
        if (q.age >= q.life)
            continue;
        q.age += dt;
        q.v += gravity * dt;
        q.p += q.v * dt;
        // A particle without spin follows its velocity, so a slash tips over as gravity bends its
        // path.
        q.angle = q.spin != 0 ? q.angle + q.spin * dt : std::atan2(q.v.y(), q.v.x());
        alive = alive || q.age < q.life;
    }
    // The ticker is woken again only while something is left to move.
    if (!alive)
        _particles.clear();
    else
        FrameTicker::Instance()->wake();
    // Also needed after the last particle has gone, to paint the empty list and wipe the final
    // frame.
    update();
}

QSGNode *BoardEventFx::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = static_cast<SnlGpu::Root *>(old);
    if (!root)
        root = new SnlGpu::Root(1);
    SnlGpu::Vertices v;
    // No texture before make_ready, so an empty batch is drawn.
    QSGTexture *tex = _ready ? root->texture(window(), _texture) : nullptr;
    if (tex) {
        const QImage pic = SnlGpu::picture(_texture);
        const double aspect = pic.height() > 0 ? double(pic.width()) / pic.height() : 1.0;
        v.reserve(qsizetype(_particles.size() * 6));
        for (const Particle &q : _particles) {
            if (q.delay > 0 || q.age >= q.life)
                continue;
            const double f = q.age / q.life;
            // Full for the first half of its life, then fading; shrinking a little.
            QColor c = _color;
            // At three quarters of its life a particle has alpha 0.5 and about 66 percent of its
            // size.
            c.setAlphaF(float(f < 0.5 ? 1.0 : std::max(0.0, 1 - (f - 0.5) / 0.5)));
            // The size is the picture's long side: a slash is a thin streak, a star round.
            const double w = q.size * (1 - 0.45 * f) / 2, h = w / std::max(aspect, 1.0);
            const QPointF ax(std::cos(q.angle) * w, std::sin(q.angle) * w);
            const QPointF ay(-std::sin(q.angle) * h, std::cos(q.angle) * h);
            const SnlGpu::Vertex a = SnlGpu::vertex(q.p - ax - ay, {0, 0}, c), b = SnlGpu::vertex(q.p + ax - ay, {1, 0}, c),
                                 d = SnlGpu::vertex(q.p - ax + ay, {0, 1}, c), e = SnlGpu::vertex(q.p + ax + ay, {1, 1}, c);
            // Two triangles that share the edge b to d, hence the six vertices reserved per
            // particle.
            v << a << b << d << b << e << d;
        }
    }
    const SnlFxMaterial *m = drawn_material();
    // Called even with no vertices, so the previous frame's triangles are replaced.
    root->set_batch(0, tex, v, m ? m->blend() : SnlFxMaterial::Mix);
    return root;
}
