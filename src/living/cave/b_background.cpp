/*
 * Runs the cave scene: it finds its layers in the item tree, then each frame advances the clocks,
 * parallax, mists and gusts and places the layers. Setters store a value and, once _ready() has
 * run, pass it on through apply_state() or layout(). The dive progress and the parallax are the
 * main inputs of layout(), which skips its work while nothing it depends on has changed. Taps are
 * mapped from the view to the plate and then to the unshifted picture. An emerge asked for during
 * the warm-up is kept and started when that ends.
 */
#include "living/cave/b_background.h"

#include "core/frame_ticker.h"
#include "living/cave/b_bg_ambience.h"
#include "living/cave/b_bg_bats.h"
#include "living/cave/b_bg_moth.h"
#include "living/cave/b_hangout.h"
#include "living/cave/cave_layer.h"
#include "living/cave/cave_sprite.h"
#include "living/cave/cave_values.h"
#include "living/cave/fireflies.h"
#include "living/cave/gravity_sensor.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_motion.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QtMath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Every item below root, depth first.
void walk(QQuickItem *root, const std::function<void(QQuickItem *)> &fn)
{
    // fn sees an item before the items under it.
    for (QQuickItem *c : root->childItems()) {
        fn(c);
        walk(c, fn);
    }
}

bool finite3(const QVector3D &v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

QPointF clamp1(QPointF v)
{
    // A component that is no number counts as centred, so one bad value cannot stick in the eased
    // parallax.
    auto c = [](double x) { return std::isfinite(x) ? std::clamp(x, -1.0, 1.0) : 0.0; };
    return QPointF(c(v.x()), c(v.y()));
}

} // namespace

BBackground::BBackground(QQuickItem *parent) : UiControl(parent), _rng(QRandomGenerator::global()->generate())
{
    // The cave decodes pictures of many megabytes on the render thread and on workers. After
    // the first such block is freed glibc raises its mapping threshold and keeps later ones in
    // per-thread heaps it does not give back; a fixed threshold keeps every big block mapped,
    // so it goes back to the system as soon as it is freed.
#if defined(__GLIBC__)
    static const bool mapped = mallopt(M_MMAP_THRESHOLD, 1 << 20) != 0;
    Q_UNUSED(mapped);
#endif
    mark_scene_root();
    setAcceptedMouseButtons(Qt::NoButton);
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

BBackground::~BBackground()
{
    FrameTicker::Instance()->remove(_tick_id);
}

BHangout *BBackground::hangout() const { return _hangout; }
BBgAmbience *BBackground::ambience_node() const { return _amb; }
CaveLayer *BBackground::plate_layer() const { return _plate; }
CaveLayer *BBackground::near_layer() const { return _near_mat; }

// ---- settings

void BBackground::set_mode(const QString &m)
{
    // Every name other than "login" becomes "home" before the comparison, so an unknown name in
    // home mode changes nothing and emits nothing.
    const QString mode = m == QLatin1String("login") ? m : QStringLiteral("home");
    if (mode == _mode)
        return;
    _mode = mode;
    emit settings_changed();
    if (_started)
        apply_state();
}

void BBackground::set_ambience(bool on)
{
    if (on == _ambience)
        return;
    _ambience = on;
    emit settings_changed();
    if (_started)
        apply_state();
}

void BBackground::set_slide_at_1920(QPointF v)
{
    if (v == _slide_at_1920 || !CaveValues::finite(v))
        return;
    _slide_at_1920 = v;
    emit settings_changed();
    // Forced, because the slide is not part of the layout key and an unchanged size and parallax
    // would skip the pass.
    if (_started)
        layout(true);
}

void BBackground::set_hangout_lively(bool on)
{
    if (on == _hangout_lively)
        return;
    _hangout_lively = on;
    emit settings_changed();
    if (_started)
        apply_state();
}

void BBackground::set_taps_enabled(bool on)
{
    if (on == _taps_enabled)
        return;
    _taps_enabled = on;
    emit settings_changed();
    if (_started)
        apply_state();
}

void BBackground::set_login_details(bool on)
{
    if (on == _login_details)
        return;
    _login_details = on;
    emit settings_changed();
    if (_started)
        apply_state();
}

void BBackground::set_login_dim_center(double v)
{
    // A value that is no number falls back to the current one and so ends at the next test.
    v = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : _dim_center;
    if (v == _dim_center)
        return;
    _dim_center = v;
    emit settings_changed();
    if (_started)
        apply_state();
}

void BBackground::set_login_dim_edge(double v)
{
    v = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : _dim_edge;
    if (v == _dim_edge)
        return;
    _dim_edge = v;
    emit settings_changed();
    if (_started)
        apply_state();
}

void BBackground::set_motion_enabled(bool on)
{
    if (on == _motion_enabled)
        return;
    _motion_enabled = on;
    emit settings_changed();
    FrameTicker::Instance()->wake();
}

void BBackground::set_gravity_source(std::function<QVector3D()> source)
{
    // A source given before _ready() keeps the built-in sensor from being created; an empty one is
    // read as no gravity.
    _gravity = std::move(source);
}

// ---- start

void BBackground::_ready()
{
    _far = required_item(QStringLiteral("Far"));
    _mist_band = required_item(QStringLiteral("MistBand"));
    _world = required_item(QStringLiteral("World"));
    _near = required_item(QStringLiteral("Near"));
    _near_flies = required_item(QStringLiteral("NearFlies"));
    _dim = qobject_cast<CaveLayer *>(required_item(QStringLiteral("Dim")));
    _warm_cover = required_item(QStringLiteral("WarmCover"));
    _plate = qobject_cast<CaveLayer *>(required_path(QStringLiteral("World/Plate")));
    _left = required_path(QStringLiteral("World/Left"));
    _right = required_path(QStringLiteral("World/Right"));
    _hangout = qobject_cast<BHangout *>(required_path(QStringLiteral("World/Hangout")));
    _amb = qobject_cast<BBgAmbience *>(required_path(QStringLiteral("World/Ambience")));
    // The moth is looked up as an optional part; its uses test the pointer.
    _moth = qobject_cast<BBgMoth *>(UiParts::find_path(this, QStringLiteral("World/Right/Moth")));
    if (_near && !_near->childItems().isEmpty())
        _near_mat = qobject_cast<CaveLayer *>(_near->childItems().first());
    // layout() computes positions for scaling about the top left corner; with another origin the
    // layers would sit apart from each other.
    for (QQuickItem *layer : {_far.data(), _mist_band.data(), _world.data(), _near.data(), _near_flies.data()})
        if (layer)
            layer->setTransformOrigin(TopLeft);

    // Mists: the "mist" sprites under World, then the band's children, each at its home.
    if (_world)
        walk(_world, [this](QQuickItem *c) {
            if (auto *s = qobject_cast<CaveSprite *>(c); s && s->group() == QLatin1String("mist"))
                _mists << Mist{s, s->position()};
        });
    if (_mist_band)
        for (QQuickItem *c : _mist_band->childItems())
            _band_mists << Mist{c, c->position()};
    // Must run before apply_state(), which writes scaled values into the same layers. Read
    // afterwards, the bases would already contain the calm factor and shrink again.
    read_bases();

    connect(this, &BBackground::tapped, this, [this](QPointF p, bool water) {
        if (!_amb)
            return;
        if (water)
            _amb->tap_water(p);
        else
            _amb->tap_air(p);
    });
    connect(this, &BBackground::rolled, this, [this](bool big) {
        if (_amb)
            _amb->roll(big);
        if (_hangout)
            _hangout->on_rolled(big);
    });
    connect(this, &BBackground::emerge_finished, this, [this] {
        if (_hangout)
            _hangout->welcome_back();
    });

    // Measured on _clock, the time in which step() compares it.
    _next_gust = rnd(20, 34);
    if (!_gravity) {
        _sensor = new GravitySensor(this);
        // The guarded pointer lets the stored function outlive the sensor; it then reports no
        // gravity.
        _gravity = [s = QPointer<GravitySensor>(_sensor)] { return s ? s->read() : QVector3D(); };
    }
    _reduced = UIMotion::reduced_motion();
    // Set before the calls below; from here on the setters act at once and frame() starts
    // stepping.
    _started = true;
    apply_state();
    layout(true);
    // Last, because it overrides the visibility of the dim layer and the login details that
    // apply_state() has just set.
    warm_up();
}

void BBackground::read_bases()
{
    // A layer's own value, else the fallback.
    const std::array<CaveLayer *, 2> mats{_plate.data(), _near_mat.data()};
    for (size_t i = 0; i < mats.size(); ++i) {
        // Each value is replaced separately, so a layer may set one of them and leave the others
        // to the defaults.
        Bases b{FX_DEFAULTS.crystal_breath, FX_DEFAULTS.warm_flicker, FX_DEFAULTS.halo_breath, FX_DEFAULTS.glint_every};
        if (CaveLayer *m = mats[i]) {
            if (std::isfinite(m->crystal_breath()))
                b.crystal = m->crystal_breath();
            if (std::isfinite(m->warm_flicker()))
                b.warm = m->warm_flicker();
            if (std::isfinite(m->halo_breath()))
                b.halo = m->halo_breath();
            if (CaveValues::finite(m->glint_every()))
                b.glint = m->glint_every();
        }
        _bases[i] = b;
    }
}

QList<Fireflies *> BBackground::swarms(const QString &group) const
{
    QList<Fireflies *> out;
    // The tree is walked on each call, so swarms added or removed later are taken into account and
    // no list has to be kept up to date.
    walk(const_cast<BBackground *>(this), [&](QQuickItem *c) {
        if (auto *f = qobject_cast<Fireflies *>(c); f && f->group() == group)
            out << f;
    });
    return out;
}

QList<BBgBats *> BBackground::flocks() const
{
    QList<BBgBats *> out;
    walk(const_cast<BBackground *>(this), [&](QQuickItem *c) {
        if (auto *b = qobject_cast<BBgBats *>(c))
            out << b;
    });
    return out;
}

// ---- the state

void BBackground::apply_motion_preference()
{
    _reduced = UIMotion::reduced_motion();
    if (_started)
        apply_state();
}

void BBackground::show_details(bool on)
{
    for (const QString &path : LOGIN_DETAILS)
        if (QQuickItem *n = UiParts::find_path(this, path))
            n->setVisible(on); // hidden, a detail's frame step stands still
}

void BBackground::apply_state()
{
    const bool in_login = login();
    if (_dim) {
        // During the warm-up the dim layer stays visible in home mode too, so a setting changed
        // meanwhile does not take it out of the warmed frames.
        _dim->setVisible(in_login || _warming);
        _dim->set_alpha(_dim_center, _dim_edge);
    }
    if (_hangout) {
        _hangout->set_cast_on(!in_login);
        _hangout->set_lively(_hangout_lively && !in_login && !_reduced);
    }
    setAcceptedMouseButtons(taps_live() ? Qt::LeftButton : Qt::NoButton);
    // The stronger of the two reductions wins; they are not multiplied together.
    _calm = std::min(in_login ? CALM_LOGIN : 1.0, _reduced ? CALM_REDUCED : 1.0);
    const std::array<CaveLayer *, 2> mats{_plate.data(), _near_mat.data()};
    for (size_t i = 0; i < mats.size(); ++i)
        if (CaveLayer *m = mats[i]) {
            m->set_crystal_breath(_bases[i].crystal * _calm);
            m->set_warm_flicker(_bases[i].warm * _calm);
            m->set_halo_breath(_bases[i].halo * _calm);
            // Divided, since this one is an interval: a calm of 0.5 halves the breathing and
            // flicker above and doubles the wait between glints.
            m->set_glint_every(_bases[i].glint / _calm);
        }
    const double pace = _reduced ? REDUCED_PACE : 0.0;
    for (const QString &group : {QStringLiteral("flies"), QStringLiteral("motes")})
        for (Fireflies *f : swarms(group)) {
            // Swarms take half of the calming: a calm of 0.5 reaches them as 0.75.
            f->set_calm(0.5 + 0.5 * _calm);
            f->set_pace(pace);
        }
    for (BBgBats *b : flocks())
        b->set_active(!_reduced);
    if (_moth) {
        _moth->set_calm(0.5 + 0.5 * _calm);
        _moth->set_pace(pace);
    }
    if (_amb)
        _amb->set_enabled(_ambience && !in_login);
    // While warming, the details must stay shown; warm_up() sets their final visibility itself.
    if (!_warming)
        show_details(details_shown());
    emit state_applied();
    FrameTicker::Instance()->wake();
}

// ---- every frame

void BBackground::frame(double dt)
{
    if (!_started || !window() || !isVisible())
        return;
    step(dt);
    // Reduced motion asks for the next frame only after a pause, at the same pace that the swarms
    // and the moth were given.
    if (_reduced)
        FrameTicker::Instance()->wake_in(REDUCED_PACE);
    else
        FrameTicker::Instance()->wake();
}

void BBackground::step(double real_dt)
{
    // A negative step or one that is no number counts as zero, so the clocks never run backward or
    // get stuck on a bad value.
    const double dt = std::isfinite(real_dt) ? std::max(0.0, real_dt) : 0.0;
    _clock += dt;
    // Calm time is summed up frame by frame. Multiplying the whole clock by the calm factor
    // instead would make mists and shaders jump whenever that factor changes.
    _calm_clock += dt * _calm;
    // Comes before layout(), which uses the new parallax in the same frame.
    update_parallax(dt);
    layout();
    _ring_t += dt;
    if (_plate)
        _plate->set_tap_ring_t(_ring_t);
    move_mists();
    // After 30 s the local flare's time is no longer sent; tap_ground() sets it back to 0 and so
    // starts it again.
    if (_flare_t < 30) {
        _flare_t += dt;
        for (CaveLayer *m : {_plate.data(), _near_mat.data()})
            if (m)
                m->set_local_flare_t(_flare_t);
    }
    for (CaveLayer *m : {_plate.data(), _near_mat.data()})
        if (m)
            m->set_time(_calm_clock);
    if (_clock >= _next_gust)
        gust();
}

void BBackground::move_mists()
{
    const double c = _calm_clock;
    for (int i = 0; i < _mists.size(); ++i) {
        QQuickItem *n = _mists[i].node;
        if (!n)
            continue;
        const double w = 0.05 + 0.017 * i;
        // The offset is added to the stored home, not to the current position, so the mist sways
        // around one place and cannot wander off. The index shifts speed and phase, which keeps
        // neighbours from moving together.
        n->setPosition(_mists[i].home + QPointF(46 * std::sin(c * w + 2.1 * i), 9 * std::sin(0.7 * c * w + i)));
        n->setOpacity(0.16 + 0.07 * std::sin(0.11 * c + 1.7 * i));
    }
    for (int i = 0; i < _band_mists.size(); ++i) {
        QQuickItem *n = _band_mists[i].node;
        if (!n)
            continue;
        // The band sways wider and slower than the mists above: 90 px to each side, with an
        // opacity from 0.10 to 0.20.
        n->setPosition(_band_mists[i].home + QPointF(90 * std::sin(c * (0.035 + 0.011 * i) + 1.9 * i), 6 * std::sin(0.05 * c + i)));
        n->setOpacity(0.15 + 0.05 * std::sin(0.09 * c + 2.3 * i));
    }
}

void BBackground::gust()
{
    const QList<Fireflies *> flies = swarms(QStringLiteral("flies"));
    if (!flies.isEmpty()) {
        // The fixed upward part keeps the length at 0.6 or more, so the division below is sound
        // for any random x.
        const QPointF d(rnd(-1, 1), -0.6);
        const double l = std::hypot(d.x(), d.y());
        flies.at(int(_rng.bounded(quint32(flies.size()))))->gust(d / l * 45, 4.5);
    }
    // Calmer scenes wait longer: at a calm of 0.5 the next gust comes after 48 to 90 s. The floor
    // of 0.1 limits the stretch to tenfold.
    _next_gust = _clock + rnd(24, 45) / std::max(_calm, 0.1);
}

void BBackground::update_parallax(double dt)
{
    QPointF want(0, 0);
    // A tilt set by hand replaces the sensor and the idle drift, also with motion switched off or
    // reduced.
    if (_tilt) {
        want = *_tilt;
    } else if (_motion_enabled && !_reduced) {
        QVector3D g = _gravity ? _gravity() : QVector3D();
        // A reading that is no number is no reading; an absurd one is held to a strong shake.
        if (!finite3(g))
            g = QVector3D();
        g = QVector3D(std::clamp(g.x(), -100.0f, 100.0f), std::clamp(g.y(), -100.0f, 100.0f), std::clamp(g.z(), -100.0f, 100.0f));
        // Anything up to 0.5 is taken as no sensor. Below 2 the reading must be in units of g, so
        // a resting 1.0 becomes 9.81; larger ones are already in metres per second squared.
        if (g.length() > 0.5f) {
            if (g.length() < 2.0f)
                g *= 9.81f;
            // The first real reading becomes the rest pose, so the scene starts centred however
            // the device is held.
            if (!_sensor_live) {
                _rest = g;
                _sensor_live = true;
            }
            // The rest pose follows the reading by about a quarter of the difference per second,
            // so a tilt that is held fades back to the centre.
            _rest += (g - _rest) * float(std::min(0.25 * dt, 1.0));
            want = QPointF(g.x() - _rest.x(), -(g.y() - _rest.y())) / std::max(_tilt_gain, 1e-6);
        }
        const double t = _clock;
        const QPointF drift(0.7 * std::sin(0.21 * t) + 0.3 * std::sin(0.077 * t + 1.3),
                            0.45 * std::sin(0.16 * t + 0.5) + 0.25 * std::sin(0.061 * t));
        // The idle sway goes on under a live sensor at 30 %, and carries the scene alone where
        // there is none.
        want += drift * _drift_amount * (_sensor_live ? 0.3 : 1.0);
    }
    want = clamp1(want);
    if (_tilt)
        _parallax = want;
    else
        _parallax += (want - _parallax) * std::min(3 * dt, 1.0);
    _parallax = clamp1(_parallax);
}

void BBackground::layout(bool force)
{
    const double W = width(), Hh = height();
    const LayoutKey key{QSizeF(W, Hh), _parallax, _progress, _reduced};
    // Runs on every step, so an unchanged size, parallax, progress and motion setting end it here.
    if (!force && _last_layout && *_last_layout == key)
        return;
    _last_layout = key;
    ++_layouts;
    // The larger ratio makes the plate cover the view in both directions, with the overscan left
    // on each side for the parallax to move into.
    const double s = std::max((W + 2 * _overscan_px) / PLATE.width(), (Hh + 2 * _overscan_px) / PLATE.height());
    const QPointF base = (QPointF(W, Hh) - QPointF(PLATE.width(), PLATE.height()) * s) / 2;
    const QPointF pivot = base + _dive_pivot * s;
    // Reduced motion drops the zoom of the dive; only the fade of the near layers below remains.
    const double z = _reduced ? 0.0 : _progress;
    const QPointF off = -_parallax * _parallax_px;
    auto place = [&](QQuickItem *layer, double zoom_to, double factor) {
        if (!layer)
            return;
        const double zoom = 1 + (zoom_to - 1) * z;
        layer->setScale(s * zoom);
        // Scaling the distance from the pivot together with the layer keeps the pivot's picture
        // point still on screen. At zoom 2 the layer's corner lies twice as far from the pivot,
        // and that point is drawn twice as far from the corner.
        layer->setPosition(pivot + (base - pivot) * zoom + off * factor);
    };
    place(_far, _dive_far_zoom, _far_factor);
    place(_mist_band, _dive_mist_zoom, _mist_factor);
    place(_world, _dive_main_zoom, 1.0);
    place(_near, _dive_near_zoom, _near_factor);
    place(_near_flies, _dive_near_zoom, _near_flies_factor);
    // The near layers normally start to fade once the dive is past 0.55; under reduced motion they
    // fade over the whole way.
    const double a = _reduced ? 0.0 : 0.55;
    const double fade = 1 - CaveValues::smoothstep(a, 1, _progress);
    for (QQuickItem *layer : {_near.data(), _near_flies.data()})
        if (layer)
            layer->setOpacity(fade);
    // After place(), because it passes on the position and scale that were just set.
    if (_near_mat && _near)
        _near_mat->set_near_xf(_near->x(), _near->y(), _near->scale(), _near->scale(), QSizeF(W, Hh));
    // The halves slide further on narrower views: a width of 2340 or more gives 0, 2130 gives 0.5,
    // 1920 gives 1, and 1752 or less gives 1.4.
    const double f = std::clamp((2340 - W) / 420, 0.0, 1.4);
    const QPointF slide = _slide_at_1920 * f;
    // x is the shift of the left half and y that of the right half, both horizontal. An empty
    // _slide forces the first pass through.
    if (!_slide || *_slide != slide) {
        _slide = slide;
        if (_plate)
            _plate->set_shift(slide.x(), slide.y(), SPLIT_X);
        if (_left)
            _left->setX(slide.x());
        if (_right)
            _right->setX(slide.y());
    }
}

void BBackground::geometryChange(const QRectF &now, const QRectF &old)
{
    UiControl::geometryChange(now, old);
    if (_started && now.size() != old.size())
        layout();
}

// ---- tilt

void BBackground::set_tilt(QPointF v)
{
    _tilt = clamp1(v);
    // Skips the easing, so the layout below already shows the final place.
    _parallax = *_tilt;
    if (_started)
        layout();
    FrameTicker::Instance()->wake();
}

void BBackground::clear_tilt()
{
    // The parallax keeps its value and eases from there to the sensor or the drift.
    _tilt.reset();
    FrameTicker::Instance()->wake();
}

// ---- coordinates

QPointF BBackground::plate_point(QPointF view) const
{
    return _world ? _world->mapFromItem(this, view) : view;
}

QPointF BBackground::source_point(QPointF plate) const
{
    const QPointF s = _slide.value_or(QPointF());
    // Takes back the horizontal shift of the half that the point lies on; before the first layout
    // there is none.
    return QPointF(plate.x() - (plate.x() < SPLIT_X ? s.x() : s.y()), plate.y());
}

QPointF BBackground::in_frame_of(const Fireflies *swarm, QPointF plate) const
{
    QQuickItem *p = swarm->parentItem();
    // layout() moves the halves inside the world, so a swarm sitting in one of them needs the
    // point relative to that half.
    if (p && (p == _left || p == _right))
        return plate - p->position();
    return plate;
}

// ---- rolls and taps

void BBackground::set_flare(double v)
{
    if (v == _flare)
        return;
    _flare = v;
    for (CaveLayer *m : {_plate.data(), _near_mat.data()})
        if (m)
            m->set_flare(v);
    emit flare_changed();
}

void BBackground::roll(bool big)
{
    // A small roll within 10 s of any accepted roll is dropped. Big rolls always pass, and restart
    // the wait.
    if (!big && _clock - _last_roll < 10)
        return;
    _last_roll = _clock;
    // The peak is 0.85 or 0.26; under reduced motion 0.51 or about 0.16.
    const double peak = (big ? 0.85 : 0.26) * (_reduced ? 0.6 : 1.0);
    // The old flare has to stop first, or two tweens would write the same value.
    if (_flare_tween)
        _flare_tween->kill();
    _flare_tween = Tween::create(this)
                       ->track_from(this, "_flare", 0.0, peak, 0.15, QEasingCurve::OutQuad)
                       ->pause(big ? 0.25 : 0.1)
                       ->track(this, "_flare", 0.0, 1.3, QEasingCurve::InOutSine);
    if (big) {
        // The swarms scatter from the middle of what is seen, which depends on the parallax and
        // the dive, not from the middle of the plate.
        const QPointF centre = plate_point(QPointF(width() / 2, height() / 2));
        for (Fireflies *f : swarms(QStringLiteral("flies")))
            f->scatter(in_frame_of(f, centre), 420);
        for (Fireflies *f : swarms(QStringLiteral("motes")))
            f->scatter(in_frame_of(f, centre), 120);
    }
    emit rolled(big);
}

void BBackground::tap_pool(QPointF p)
{
    if (!CaveValues::finite(p))
        return;
    emit tapped(p, true);
    // step() counts on from here and sends the time to the plate, so the ring starts anew with
    // each tap.
    _ring_t = 0;
    if (_plate)
        _plate->set_tap_ring(p, 0);
    // The swarms live in plate frames: the source point goes back onto its half.
    const QPointF plate = p + QPointF(p.x() < SPLIT_X ? _slide.value_or(QPointF()).x() : _slide.value_or(QPointF()).y(), 0);
    for (Fireflies *f : swarms(QStringLiteral("flies")))
        f->scatter(in_frame_of(f, plate), 160);
}

void BBackground::tap_ground(QPointF p)
{
    if (!CaveValues::finite(p))
        return;
    for (CaveLayer *m : {_plate.data(), _near_mat.data()})
        if (m)
            m->set_local_flare(p, 0);
    // Brings the count back under the 30 s limit in step(); the layers were given the same zero
    // above.
    _flare_t = 0;
    const QPointF plate = p + QPointF(p.x() < SPLIT_X ? _slide.value_or(QPointF()).x() : _slide.value_or(QPointF()).y(), 0);
    for (Fireflies *f : swarms(QStringLiteral("flies")))
        f->attract(in_frame_of(f, plate), 4.5);
    emit tapped(p, false);
}

void BBackground::mousePressEvent(QMouseEvent *event)
{
    // An ignored press goes on to the items beneath. Taps are refused as soon as a dive has begun,
    // while the layers are zoomed.
    if (event->button() != Qt::LeftButton || !taps_live() || _progress > 0 || !isVisible()) {
        event->ignore();
        return;
    }
    const QPointF plate = plate_point(event->position());
    event->accept();
    // The hangout gets the first chance, with the plate point; a tap it takes reaches neither the
    // pool nor the ground.
    if (_hangout && _hangout->tap(plate))
        return;
    const QPointF src = source_point(plate);
    const QPointF radii = _tap_radii == QPointF(0, 0) ? _pool_radii : _tap_radii;
    // Distances are measured in radii, so inside the ellipse means less than 1. With radii of 200
    // and 50, a point 100 right and 25 down gives 0.71 and is water; 200 right and 25 down gives
    // 1.12 and is ground.
    const QPointF d((src.x() - _pool_center.x()) / std::max(radii.x(), 1e-6), (src.y() - _pool_center.y()) / std::max(radii.y(), 1e-6));
    if (std::hypot(d.x(), d.y()) < 1)
        tap_pool(src);
    else
        tap_ground(src);
}

// ---- dive and emerge

void BBackground::set_host(const QString &avatar_config)
{
    if (_hangout)
        _hangout->set_host(avatar_config);
}

void BBackground::drive_dive(double p)
{
    // A progress that is no number counts as 0, the undived view.
    p = std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
    if (p == _progress)
        return;
    _progress = p;
    emit dive_changed();
    if (_started)
        layout();
}

void BBackground::set_dive_progress(double p)
{
    // A running tween would overwrite the value on its next step.
    if (_dive_tween)
        _dive_tween->kill();
    drive_dive(p);
}

void BBackground::start_dive_tween(double to, double duration, bool emerging)
{
    if (_dive_tween)
        _dive_tween->kill();
    // The finish handler may run after the item is gone, so it holds a guarded pointer and tests
    // it before emitting.
    QPointer<BBackground> self(this);
    _dive_tween = Tween::create(this)
                      ->track(this, "_dive", to, std::max(0.0, duration), emerging ? QEasingCurve::OutCubic : QEasingCurve::InCubic)
                      ->on_finished([self, emerging] {
                          if (!self)
                              return;
                          if (emerging)
                              emit self->emerge_finished();
                          else
                              emit self->dive_finished();
                      });
}

void BBackground::dive(double duration)
{
    // A new generation makes any emerge asked for earlier out of date; the stored one is dropped
    // as well.
    ++_emerge_gen;
    _pending_emerge.reset();
    if (_hangout)
        _hangout->go();
    start_dive_tween(1.0, duration, false);
}

void BBackground::emerge(double duration)
{
    const quint64 gen = ++_emerge_gen;
    if (_hangout)
        _hangout->settle();
    // Behind the warm cover the movement would not be seen, so the request waits with its
    // generation and duration until end_warm_up().
    if (_warming) {
        _pending_emerge = PendingEmerge{gen, duration};
        return;
    }
    _pending_emerge.reset();
    start_dive_tween(0.0, duration, true);
}

void BBackground::reset_dive()
{
    ++_emerge_gen;
    _pending_emerge.reset();
    if (_dive_tween)
        _dive_tween->kill();
    // Goes straight to 0 without a tween, so no finish signal is sent from here.
    drive_dive(0.0);
    if (_hangout)
        _hangout->settle();
}

// ---- warm-up

QCoro::Task<> BBackground::warm_up()
{
    // The item can be destroyed during each wait below, so self is tested after every co_await
    // before a member is touched.
    QPointer<BBackground> self(this);
    _warming = true;
    if (_dim)
        _dim->setVisible(true);
    // Everything that may show later is made visible under the opaque cover, so that the warm
    // frames draw it too.
    show_details(true);
    if (_warm_cover) {
        _warm_cover->setVisible(true);
        _warm_cover->setOpacity(1.0);
    }
    for (int i = 0; i < WARM_FRAMES; ++i) {
        if (QQuickWindow *w = window())
            w->update();
        co_await next_frame();
        if (!self)
            co_return;
        // Out of the tree meanwhile: the warm-up ends there.
        if (!self->window()) {
            // Ending here still emits warmed, but a stored emerge is dropped, since it needs a
            // window.
            self->end_warm_up();
            co_return;
        }
    }
    // The dim layer and the details take their final state while the cover is still opaque, so the
    // change is not seen.
    if (_dim)
        _dim->setVisible(login());
    show_details(details_shown());
    if (!_warm_cover) {
        end_warm_up();
        co_return;
    }
    // _warming stays true during this fade, so an emerge called now still waits for its end.
    Tween *fade = Tween::create(this)->track(_warm_cover, "opacity", 0.0, _reduced ? WARM_FADE_REDUCED : WARM_FADE);
    co_await *fade;
    if (!self)
        co_return;
    if (_warm_cover)
        _warm_cover->setVisible(false);
    end_warm_up();
}

void BBackground::end_warm_up()
{
    // Makes a second call harmless, so warmed is sent once per warm-up.
    if (!_warming)
        return;
    // Cleared before the signal: a handler that calls emerge() then starts its tween at once
    // instead of storing it again.
    _warming = false;

    if (_dim)
        _dim->setVisible(login());
    emit warmed();
    if (_pending_emerge) {
        // Copied and cleared before use, so the request cannot run twice.
        const PendingEmerge p = *_pending_emerge;
        _pending_emerge.reset();
        // Starts only if no dive, emerge or reset has raised the generation since the request was
        // stored.
        if (p.gen == _emerge_gen && window())
            start_dive_tween(0.0, p.duration, true);
    }
}
