/*
 * Animates and draws a small campfire from one clock. The ticker calls frame, which passes the
 * time to step; step eases the liveliness, throws sparks and smoke on two countdowns, ages them,
 * retunes the ground light and asks for a repaint. updatePaintNode then turns that state into
 * logs, flame, halo and motes, without advancing anything itself. Nothing is stepped by the ticker
 * or painted until setup has run. Lengths are multiples of the cell, and negative y is up from the
 * fire's origin.
 */
#include "living/cave/camp.h"

#include "core/frame_ticker.h"
#include "living/cave/cave_gpu.h"

#include <QImage>
#include <QQuickWindow>
#include <QUrl>
#include <QtMath>

namespace {

double ease_out_sine(double f) { return std::sin(std::clamp(f, 0.0, 1.0) * M_PI / 2); }

// Slots of the front batches.
enum { HALO, SPARKS, PUFFS, FRONT_SLOTS };

// The order of appending is the paint order: logs at the back, then the flame, then halo, sparks
// and smoke. The child nodes are deleted with this one.
struct CampNode : QSGNode
{
    SnlGpu::Root *logs = new SnlGpu::Root(1);
    CaveGpu::QuadNode *flame = new CaveGpu::QuadNode(new CaveGpu::FlameMaterial());
    SnlGpu::Root *front = new SnlGpu::Root(FRONT_SLOTS);
    CampNode()
    {
        appendChildNode(logs);
        appendChildNode(flame);
        appendChildNode(front);
    }
};

} // namespace

// ---- light

CampLight::CampLight(Camp *camp) : QQuickItem(camp)
{
    setFlag(ItemHasContents, true);
    // A negative z puts the light beneath what its parent paints, so the logs and flame stay on
    // top of it.
    setZ(-1);
}

void CampLight::set_look(QSizeF size, const QColor &colour)
{
    if (size == _size && colour == _colour)
        return;
    _size = size;
    _colour = colour;
    update();
}

QSGNode *CampLight::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = static_cast<SnlGpu::Root *>(old);
    if (!root)
        root = new SnlGpu::Root(1);
    QSGTexture *t = dot.isEmpty() ? nullptr : root->texture(window(), QUrl(dot));
    SnlGpu::Vertices v;
    if (t)
        CaveGpu::quad(v, QPointF(0, 0), _size, 0, QRectF(0, 0, 1, 1), _colour);
    root->set_batch(0, t, v, SnlFxMaterial::Additive);
    return root;
}

// ---- campfire

Camp::Camp(QQuickItem *parent) : QQuickItem(parent), _rng(QRandomGenerator::global()->generate())
{
    setFlag(ItemHasContents, true);
    // A random start of the clock keeps several fires from flickering in step.
    _t = rnd(0, 9);
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

Camp::~Camp()
{
    // The light stays the fire's child object wherever it is drawn, so it goes with it.
    FrameTicker::Instance()->remove(_tick_id);
}

void Camp::setup(const QString &dot, SnlFxMaterial *add, double s)
{
    _dot = dot;
    _add = add;
    // A zero, negative or non-finite size keeps the previous cell, which is 80 at first.
    _cell = s > 0 && std::isfinite(s) ? s : _cell;
    _seed = _rng.generateDouble();
    if (!_light)
        _light = new CampLight(this);
    _light->dot = dot;
    _setup = true;
    // A step of no time sizes and colours the light before setup_done is heard, without moving the
    // clock.
    step(0);
    emit setup_done();
    FrameTicker::Instance()->wake();
}

void Camp::set_lively(double v)
{
    // NaN and infinity count as 0. This sets only the target; step moves _n towards it, so the
    // fire swells gradually.
    v = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
    if (v == _lively)
        return;
    _lively = v;
    emit lively_changed();
    FrameTicker::Instance()->wake();
}

double Camp::flicker() const
{
    // Two sines of unrelated speed hide the repetition. The result stays within 0.70 and 1.02.
    return 0.86 + 0.09 * std::sin(9 * _t) + 0.07 * std::sin(15.7 * _t + 1);
}

QSizeF Camp::halo_size() const
{
    // With a cell of 80 the side goes from 136 when calm to 184 at full liveliness.
    const double side = _cell * (1.7 + 0.6 * _n);
    return QSizeF(side, side);
}

QColor Camp::halo_colour() const
{
    return QColor::fromRgbF(1.0f, 0.62f, 0.25f, float(std::clamp((0.26 + 0.14 * _n) * flicker(), 0.0, 1.0)));
}

void Camp::burst()
{
    for (int i = 0; i < 14; ++i)
        fly(true, QColor::fromRgbF(1.0f, 0.8f, 0.35f), 0.1, rnd(1.2, 2.4), 1.0);
    FrameTicker::Instance()->wake();
}

// Sizes and distances come in cells. The division by 64 is undone when the mote is painted: a
// spark of size 0.07 in a cell of 80 is 80 * 0.07 * 2 = 11.2 across, and a puff of 0.34 starts at
// 27.2.
void Camp::fly(bool spark, const QColor &colour, double size, double rise, double opacity)
{
    Mote m;
    m.spark = spark;
    m.from = QPointF(rnd(-0.12, 0.12) * _cell, (spark ? -0.4 : -0.95) * _cell);
    m.move = QPointF(rnd(-0.45, 0.45) * _cell, -rise * _cell);
    m.life = spark ? rnd(0.7, 1.2) : 2.0;
    m.opacity = opacity;
    m.scale = _cell * size / 64 * (spark ? 2 : 1);
    m.colour = colour;
    _motes << m;
    if (spark)
        ++_sparks_flown;
}

void Camp::frame(double dt)
{
    if (!_setup || !isVisible() || !window())
        return;
    step(dt);
    FrameTicker::Instance()->wake();
}

void Camp::step(double real_dt)
{
    // After a stall the fire moves on by at most MAX_STEP, so motes don't jump; NaN and negative
    // times count as 0.
    const double dt = std::clamp(std::isfinite(real_dt) ? real_dt : 0.0, 0.0, MAX_STEP);
    _t += dt;
    // Covers a share of the remaining gap: with dt 0.1 and a target of 1, _n goes 0, 0.3, 0.51.
    _n += (_lively - _n) * std::min(1.0, 3 * dt);
    // At full liveliness the countdown runs four times as fast, so sparks come more often. Smoke
    // below keeps its own pace.
    _spark_t -= dt * (1 + 3 * _n);
    if (_spark_t <= 0) {
        _spark_t = rnd(0.25, 0.8);
        fly(true, QColor::fromRgbF(1.0f, 0.75f, 0.3f), 0.07, rnd(0.9, 1.7), 1.0);
    }
    _smoke_t -= dt;
    if (_smoke_t <= 0) {
        _smoke_t = rnd(0.45, 0.8);
        fly(false, QColor::fromRgbF(0.78f, 0.74f, 0.7f), 0.34, 1.5, 0.16);
    }
    for (Mote &m : _motes)
        m.age += dt;
    // Dropping finished motes here keeps age / life under 1 for the painting.
    _motes.removeIf([](const Mote &m) { return m.age >= m.life; });
    drive_light();
    update();
}

void Camp::drive_light()
{
    if (!_light)
        return;
    const double f = flicker();
    const double k = (0.94 + 0.06 * f) * (1 + 0.22 * _n);
    _light->set_look(QSizeF(4.6 * _cell * k, 3.1 * _cell * k),
                     QColor::fromRgbF(1.0f, 0.55f, 0.2f, float(std::clamp((0.34 + 0.24 * _n) * f, 0.0, 1.0))));
    // Wherever it lies, it lies under the fire.
    if (QQuickItem *p = _light->parentItem(); p && p != this)
        _light->setPosition(p->mapFromItem(this, QPointF(0, 0)));
    else
        _light->setPosition(QPointF(0, 0));
}

// Qt calls this while the GUI thread is blocked, so the motes and sizes can be read directly.
QSGNode *Camp::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (!_setup)
        return old;
    auto *n = static_cast<CampNode *>(old);
    if (!n)
        n = new CampNode;
    QQuickWindow *w = window();
    const double c = _cell;
    // The logs.
    QSGTexture *logs = n->logs->texture(w, QUrl(LOGS));
    SnlGpu::Vertices v;
    if (logs) {
        const QImage img = SnlGpu::picture(QUrl(LOGS));
        const double k = c * 0.86 / 136;
        CaveGpu::quad(v, QPointF(0, 2), QSizeF(img.width() * k, img.height() * k), 0, QRectF(0, 0, 1, 1), Qt::white);
    }
    n->logs->set_batch(0, logs, v, SnlFxMaterial::Mix);
    // The flame.
    auto *fm = static_cast<CaveGpu::FlameMaterial *>(n->flame->material());
    fm->noise = CaveGpu::layer_texture(w, NOISE, true).texture;
    fm->time = float(_t);
    fm->seed = float(_seed);
    fm->power = float(flame_power());
    // With a cell of 80 this spans x from -38 to 38 and y from -115.6 to 0.4, so the flame stands
    // on the origin.
    n->flame->set_rect(QRectF(-0.475 * c, -0.72 * c - 0.725 * c, 0.95 * c, 1.45 * c));
    // The material was changed in place, which the renderer can't notice unless told.
    n->flame->markDirty(QSGNode::DirtyMaterial);
    // Halo, sparks and smoke.
    QSGTexture *dot = _dot.isEmpty() ? nullptr : n->front->texture(w, QUrl(_dot));
    SnlGpu::Vertices halo, sparks, puffs;
    if (dot) {
        CaveGpu::quad(halo, QPointF(0, -0.3 * c), halo_size(), 0, QRectF(0, 0, 1, 1), halo_colour());
        for (const Mote &m : std::as_const(_motes)) {
            const double f = m.age / m.life;
            const QPointF at = m.from + m.move * ease_out_sine(f);
            // Fades in over the first 15% of the life, holds until 25%, then falls evenly to 0. A
            // puff at f = 0.625 has half its opacity, 0.08, and twice its first side, 54.4.
            const double op = f < 0.15 ? m.opacity * f / 0.15 : (f < 0.25 ? m.opacity : m.opacity * (1 - (f - 0.25) / 0.75));
            const double side = 64 * m.scale * (m.spark ? 1.0 : 1.0 + 1.6 * f);
            QColor col = m.colour;
            col.setAlphaF(float(std::clamp(op, 0.0, 1.0)));
            CaveGpu::quad(m.spark ? sparks : puffs, at, QSizeF(side, side), 0, QRectF(0, 0, 1, 1), col);
        }
    }
    // Light adds up unless the given material asks for Mix. Smoke is mixed in either case, since
    // adding it would brighten what lies behind.
    const auto add = _add && _add->blend() == SnlFxMaterial::Mix ? SnlFxMaterial::Mix : SnlFxMaterial::Additive;
    n->front->set_batch(HALO, dot, halo, add);
    n->front->set_batch(SPARKS, dot, sparks, add);
    n->front->set_batch(PUFFS, dot, puffs, SnlFxMaterial::Mix);
    return n;
}
