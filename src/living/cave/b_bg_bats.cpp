/*
 * Drives bat flocks from the shared frame ticker: a visible flock's step() counts down its timers,
 * moves its bats and asks for a repaint. fly() builds each bat's whole path in advance, in local
 * units, and step() then only looks up positions along it by distance travelled. Flocks find each
 * other through one process-wide list, filtered by host, so a flock counts towards its backdrop's
 * colony only after join() has set its host. Timers use -1 for "none", and the wake calls decide
 * when the next frame comes, so code that starts a timer or a flight must also wake the ticker.
 */
#include "living/cave/b_bg_bats.h"

#include "core/frame_ticker.h"
#include "core/log.h"
#include "living/cave/b_background.h"
#include "living/cave/cave_gpu.h"
#include "living/cave/cave_values.h"

#include <QQuickWindow>
#include <QUrl>
#include <QtMath>

namespace {

// Every flock that joined, in joining order (the group's order).
QList<QPointer<BBgBats>> &members()
{
    static QList<QPointer<BBgBats>> all;
    return all;
}
quint64 next_serial = 1;

// Turns the ticker's time into a count of 60 per unit, so 2.5 gives 150. Only the log line in
// fly() uses it.
int frame_number()
{
    return int(FrameTicker::Instance()->frame_time() * 60);
}

} // namespace

BBgBats::BBgBats(QQuickItem *parent) : QQuickItem(parent), _rng(QRandomGenerator::global()->generate())
{
    // Without this flag Qt never calls updatePaintNode() and the bats stay invisible.
    setFlag(ItemHasContents, true);
    // The group's order is the order flocks are made in; the colony is settled on the
    // first frame, when every flock of the scene exists.
    _serial = next_serial++;
    members() << this;
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

BBgBats::~BBgBats()
{
    // The callback captures this, so it has to be gone from the ticker before the object is.
    FrameTicker::Instance()->remove(_tick_id);
    members().removeAll(this);
}

void BBgBats::set_sheet(const QString &s)
{
    if (s == _sheet)
        return;
    _sheet = s;
    emit settings_changed();
    update();
}

void BBgBats::set_frames(int n)
{
    // updatePaintNode() divides by the frame count and takes a remainder with it, so it may not
    // drop below 1.
    n = std::max(1, n);
    if (n == _frames)
        return;
    _frames = n;
    emit settings_changed();
}

QVariantList BBgBats::routes_list() const
{
    return CaveValues::variants(_routes);
}

void BBgBats::set_routes(const QVariantList &list)
{
    set_routes(CaveValues::point_lists(list));
}

void BBgBats::set_routes(const QList<QList<QPointF>> &list)
{
    // There is no equality check here, so the signal goes out even for the same routes. A pass
    // already in the air keeps its paths, since fly() has built them.
    _routes = list;
    emit settings_changed();
}

void BBgBats::set_band(const QRectF &r)
{
    if (r == _band)
        return;
    _band = r;
    emit settings_changed();
}

void BBgBats::set_auto(bool on)
{
    if (on == _auto)
        return;
    _auto = on;
    emit settings_changed();
}

void BBgBats::set_weight(double w)
{
    if (w == _weight)
        return;
    _weight = w;
    emit settings_changed();
}

void BBgBats::set_active(bool on)
{
    if (on == _active)
        return;
    _active = on;
    emit settings_changed();
}

void BBgBats::componentComplete()
{
    QQuickItem::componentComplete();
    // Joining happens in frame(), not here, so a frame has to be asked for.
    FrameTicker::Instance()->wake();
}

void BBgBats::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window)
        FrameTicker::Instance()->wake();
}

// Flocks with no backdrop share the null host and so count as one colony. A flock with auto off is
// left out, and a weight of zero does not remove one.
QList<BBgBats *> BBgBats::colony() const
{
    QList<BBgBats *> out;
    for (const QPointer<BBgBats> &m : std::as_const(members()))
        if (m && m->_auto && m->_host == _host)
            out << m.data();
    return out;
}

bool BBgBats::is_leader() const
{
    const QList<BBgBats *> c = colony();
    return _auto && !c.isEmpty() && c.first() == this;
}

// Walks the list taking each weight off the draw until nothing is left. Weights 1 and 3 with a
// draw of 0.5 start at 2, leave 1 after the first and -2 after the second, so the second is
// picked. Negative weights count as zero; if all are zero the first member wins. The final return
// catches a remainder left by rounding.
BBgBats *BBgBats::pick_side(const QList<BBgBats *> &list, double r01)
{
    if (list.isEmpty())
        return nullptr;
    double total = 0;
    for (BBgBats *m : list)
        total += std::max(0.0, m->_weight);
    double r = r01 * total;
    for (BBgBats *m : list) {
        r -= std::max(0.0, m->_weight);
        if (r <= 0)
            return m;
    }
    return list.last();
}

// Runs once per flock, on its first visible frame; the host is not looked up again if the item is
// moved to another parent later. Only the flock that leads at this moment connects to the backdrop
// and starts the schedule.
void BBgBats::join()
{
    _joined = true;
    // The host: the nearest backdrop above.
    for (QQuickItem *p = parentItem(); p; p = p->parentItem())
        if (auto *b = qobject_cast<BBackground *>(p)) {
            _host = b;
            break;
        }
    if (!is_leader())
        return;
    if (_host)
        connect(_host, &BBackground::rolled, this, &BBgBats::on_rolled, Qt::UniqueConnection);
    schedule(rnd(_first_delay.x(), _first_delay.y()));
}

void BBgBats::schedule(double seconds)
{
    // The newest timer is the only one: a new schedule replaces the old.
    _schedule_left = std::max(0.0, seconds);
    wake_for_timers();
}

void BBgBats::fire_schedule()
{
    // Cleared first, then set again below whether or not the chosen flock takes off, so a refused
    // flight does not end the schedule.
    _schedule_left = -1;
    if (BBgBats *side = pick_side(colony(), _rng.generateDouble()))
        side->fly(false);
    schedule(rnd(_interval.x(), _interval.y()));
}

// One member flying or cooling down blocks the startle for the whole colony. The chance is drawn
// only after those checks, so a blocked roll uses up no random numbers.
void BBgBats::on_rolled(bool big)
{
    if (!big || !is_leader())
        return;
    const QList<BBgBats *> c = colony();
    for (BBgBats *m : c)
        if (m->cooling() || m->is_flying())
            return;
    if (_rng.generateDouble() >= _startle_chance)
        return;
    // The side is chosen now but flies only when the short delay runs out in step(). It is held by
    // a QPointer because that flock may be destroyed in between.
    _startle_side = pick_side(c, _rng.generateDouble());
    _startle_left = rnd(0.25, 0.55);
    // Pushes the regular flight a full interval away, so it does not follow right behind the
    // startled one.
    schedule(rnd(_interval.x(), _interval.y()));
}

// Asks for a frame at the nearest running timer: with 12 s, 0.4 s and 25 s left it asks for 0.4 s.
// Timers at zero or -1 are passed over.
void BBgBats::wake_for_timers()
{
    double next = -1;
    for (double t : {_schedule_left, _startle_left, _cool_left})
        if (t > 0)
            next = next < 0 ? t : std::min(next, t);
    if (next >= 0)
        FrameTicker::Instance()->wake_in(next);
}

QQuickItem *BBgBats::screen() const
{
    if (_host)
        return _host;
    return window() ? window()->contentItem() : nullptr;
}

QRectF BBgBats::visible_area() const
{
    const QQuickItem *s = screen();
    return s ? QRectF(0, 0, s->width(), s->height()) : QRectF();
}

// Maps a one-unit step in x to the screen and inverts it: an item drawn at twice its size gives
// 0.5. The floor of 0.01 caps the result at 100 for an item scaled to almost nothing.
double BBgBats::local_per_px() const
{
    QQuickItem *s = screen();
    if (!s)
        return 1.0;
    const double k = mapToItem(s, QPointF(1, 0)).x() - mapToItem(s, QPointF(0, 0)).x();
    return 1.0 / std::max(std::abs(k), 0.01);
}

double BBgBats::top_local() const
{
    QQuickItem *s = screen();
    return s ? mapFromItem(s, QPointF(0, 0)).y() : 0.0;
}

// Finds the gap in screen pixels, maps it to local units and cuts the band with it. On a screen
// 1920 wide the default 1040 column starts at 440, so the left gap runs from 228 + 40 = 268 to 440
// - 40 = 400. In an unscaled item at x 0 the default band 293..453 then becomes 293..400. The
// band's centre decides which side's gap applies.
QRectF BBgBats::live_band() const
{
    QQuickItem *s = screen();
    if (!s)
        return QRectF(_band.left(), _band.top(), 0, _band.height());
    const QRectF area = visible_area();
    const double column_left = area.left() + (area.width() - _board_px) / 2;
    const double band_screen_x = mapToItem(s, _band.center()).x();
    double g0, g1;
    if (band_screen_x < area.center().x()) {
        g0 = area.left() + _card_inner_x + _edge_margin;
        g1 = column_left - _edge_margin;
    } else {
        g0 = column_left + _board_px + _edge_margin;
        g1 = area.right() - _card_inner_x - _edge_margin;
    }
    double l0 = mapFromItem(s, QPointF(g0, 0)).x(), l1 = mapFromItem(s, QPointF(g1, 0)).x();
    if (l0 > l1)
        std::swap(l0, l1);
    const double lo = std::max(_band.left(), l0), hi = std::min(_band.right(), l1);
    if (hi <= lo)
        return QRectF(std::max(lo, hi), _band.top(), 0, _band.height());
    return QRectF(lo, _band.top(), hi - lo, _band.height());
}

// Takes half the widest wingspan off both ends, so a bat's centre can reach the limit without its
// wings crossing it: 293..400 with a span of 17 gives 301.5..391.5. A band too narrow for one bat
// shrinks to width 0 at its centre.
QRectF BBgBats::narrowed_band() const
{
    const double half = _wingspan.y() * local_per_px() / 2;
    const QRectF b = live_band();
    if (b.width() <= 2 * half)
        return QRectF(b.center().x(), b.top(), 0, b.height());
    return b.adjusted(half, 0, -half, 0);
}

// Mirrors an overshoot back inside: for 10..20, 7 becomes 13 and 23 becomes 17. An overshoot
// larger than the range is clamped after mirroring, so 45 ends at 10. When hi is below lo the
// result is lo, which also keeps std::clamp's bounds in order.
double BBgBats::fold(double x, double lo, double hi)
{
    if (x < lo)
        x = lo + (lo - x);
    if (x > hi)
        x = hi - (x - hi);
    return std::clamp(x, lo, std::max(lo, hi));
}

// Puts ten points on each stretch plus the last waypoint, so 4 waypoints give 31 points. The curve
// passes through every waypoint; at the ends the missing neighbour is replaced by the end point
// itself.
QList<QPointF> BBgBats::catmull_rom(const QList<QPointF> &p)
{
    QList<QPointF> out;
    if (p.isEmpty())
        return out;
    for (int i = 0; i + 1 < p.size(); ++i) {
        const QPointF p0 = p[std::max(0, i - 1)], p1 = p[i], p2 = p[i + 1], p3 = p[std::min<int>(p.size() - 1, i + 2)];
        for (int k = 0; k < 10; ++k) {
            const double t = k / 10.0, t2 = t * t, t3 = t2 * t;
            out << 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
        }
    }
    out << p.last();
    return out;
}

// Shifts each point at right angles to the chord between its neighbours. On a path going straight
// down the screen a positive d moves it towards larger x. Where the neighbours coincide there is
// no direction and the point is not shifted.
QList<QPointF> BBgBats::offset_path(const QList<QPointF> &pts, double d, double lo, double hi)
{
    QList<QPointF> out;
    for (int i = 0; i < pts.size(); ++i) {
        const QPointF a = pts[std::max(0, i - 1)], b = pts[std::min<int>(pts.size() - 1, i + 1)];
        const QPointF chord = b - a;
        const double len = std::hypot(chord.x(), chord.y());
        const QPointF perp = len > 0 ? QPointF(chord.y(), -chord.x()) / len : QPointF();
        QPointF q = pts[i] + perp * d;
        q.setX(fold(q.x(), lo, hi));
        out << q;
    }
    return out;
}

// Finds the point at distance s along the path; lengths must be ascending and match pts one to
// one. With lengths 0, 5, 10 and s = 7 it takes the second stretch at (7 - 5) / 5 = 0.4. Distances
// outside the path give its first or last point.
QPointF BBgBats::sample(const QList<QPointF> &pts, const QList<double> &lengths, double s)
{
    if (pts.isEmpty())
        return {};
    const auto it = std::lower_bound(lengths.cbegin(), lengths.cend(), s);
    if (it == lengths.cbegin())
        return pts.first();
    if (it == lengths.cend())
        return pts.last();
    const int i = int(it - lengths.cbegin());
    const double seg = lengths[i] - lengths[i - 1];
    const double f = (s - lengths[i - 1]) / std::max(seg, 0.001);
    return pts[i - 1] + (pts[i] - pts[i - 1]) * f;
}

void BBgBats::fly(bool startled)
{
    if (!_active || is_flying() || _routes.isEmpty() || _sheet.isEmpty())
        return;
    // Set before the width check, so an attempt that finds no room also starts the cooldown. The
    // cooldown holds back startles in on_rolled() only; fly() itself does not look at it.
    _cool_left = _cooldown;
    const QRectF live = narrowed_band();
    if (live.width() < 40) {
        wake_for_timers();
        return;
    }
    const double top = top_local();
    // The base path: the waypoints jittered, entering and leaving above the screen's top.
    QList<QPointF> w = _routes.at(int(_rng.bounded(quint32(_routes.size()))));
    // The end points get their height after the jitter, so they sit exactly 30 units above the
    // top. The upper x bound never falls below the lower one: in a band 40 wide all waypoints land
    // on left + 24.
    for (int i = 0; i < w.size(); ++i) {
        w[i] += QPointF(rnd(-10, 10), rnd(-12, 12));
        if (i == 0 || i == w.size() - 1)
            w[i].setY(top - 30);
        w[i].setX(std::clamp(w[i].x(), live.left() + 24, std::max(live.left() + 24, live.right() - 24)));
    }
    const QList<QPointF> base = catmull_rom(w);
    // The default 2..3 draws 0 or 1 on top of 2. If the upper count is below the lower, the lower
    // is used.
    const int n = startled ? 3 : _count.x() + int(_rng.bounded(quint32(std::max(1, _count.y() - _count.x() + 1))));
    const double window = rnd(_duration.x(), _duration.y()) * (startled ? 0.85 : 1.0);
    const double per_px = local_per_px();
    double delay = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            delay += rnd(0.12, 0.3);
        Bat b;
        // The first bat keeps to the base path; the others alternate, odd ones on the positive
        // side and even ones on the negative.
        b.side = i == 0 ? 0 : rnd(9, 20) * (i % 2 ? 1 : -1);
        b.points = offset_path(base, b.side, live.left() + 10, live.right() - 10);
        double acc = 0;
        for (int k = 0; k < b.points.size(); ++k) {
            if (k > 0)
                acc += std::hypot(b.points[k].x() - b.points[k - 1].x(), b.points[k].y() - b.points[k - 1].y());
            b.lengths << acc;
        }
        b.delay = delay;
        // A later start leaves less time, so the flock finishes nearly together: with a window of
        // 2.5 s, a bat delayed by 0.2 s gets 94 to 100 % of 2.3 s.
        b.duration = std::max(0.05, (window - delay) * (i == 0 ? 1.0 : rnd(0.94, 1.0)));
        b.span = rnd(_wingspan.x(), _wingspan.y()) * (i == 0 ? 1.0 : rnd(0.85, 1.0)) * per_px;
        b.flap_rate = rnd(_flap_hz.x(), _flap_hz.y());
        b.phase = _rng.generateDouble();
        b.next_lateral = 0;
        b.pos = b.points.first();
        _bats << b;
    }
    _clock = 0;
    _frames_drawn = _frames_folded = 0;
    if (_debug_log) {
        const QRectF band = live_band();
        Log::info(QString::asprintf("bats frame %d %s pass: %d bats, %.2f s window%s, live band x %.0f..%.0f, top %.0f",
                                    frame_number(), qPrintable(objectName()), n, window, startled ? " (startled)" : "",
                                    band.left(), band.right(), top));
    }
    FrameTicker::Instance()->wake();
}

QList<QPointF> BBgBats::bat_points() const
{
    QList<QPointF> out;
    for (const Bat &b : _bats)
        if (b.alive)
            out << b.pos;
    return out;
}

void BBgBats::frame(double dt)
{
    // Hidden (the login mode), a flock stands still, timers and all.
    if (!isVisible() || !window())
        return;
    if (!_joined)
        join();
    step(dt);
}

void BBgBats::step(double real_dt)
{
    // A long stall moves the bats by at most MAX_STEP, and a non-finite step counts as zero.
    const double dt = std::clamp(std::isfinite(real_dt) ? real_dt : 0.0, 0.0, MAX_STEP);
    if (_cool_left > 0)
        _cool_left = std::max(0.0, _cool_left - dt);
    // The timers run before the bats, so a flight that this flock starts for itself already moves
    // in the same step.
    if (_schedule_left >= 0) {
        _schedule_left -= dt;
        if (_schedule_left <= 0)
            fire_schedule();
    }
    if (_startle_left >= 0) {
        _startle_left -= dt;
        if (_startle_left <= 0) {
            _startle_left = -1;
            if (_startle_side)
                _startle_side->fly(true);
            _startle_side = nullptr;
        }
    }
    if (_bats.isEmpty()) {
        wake_for_timers();
        return;
    }
    _clock += dt;
    const QRectF live = narrowed_band();
    const double lo = live.left(), hi = live.right();
    bool over = true;
    for (Bat &b : _bats) {
        // Progress through the bat's own flight: at 1.35 s, with a delay of 0.2 and a duration of
        // 2.3, u is 0.5. Below 0 it has yet to start, which still keeps the pass open.
        const double u = (_clock - b.delay) / b.duration;
        b.alive = u >= 0 && u <= 1;
        if (u <= 1)
            over = false;
        if (!b.alive)
            continue;
        const double L = b.lengths.isEmpty() ? 0 : b.lengths.last();
        // Makes the speed uneven by shifting progress up to 2.5 % either way; adding the side puts
        // the bats out of step with each other.
        const double s = L * std::clamp(u + 0.025 * std::sin(23 * u + b.side), 0.0, 1.0);
        const QPointF p = sample(b.points, b.lengths, s);
        // The heading comes from a point 6 units ahead. At the very end of the path there is none,
        // so straight down is used.
        QPointF ahead = sample(b.points, b.lengths, std::min(s + 6, L)) - p;
        const double al = std::hypot(ahead.x(), ahead.y());
        const QPointF heading = al > 1e-9 ? ahead / al : QPointF(0, 1);
        if (_clock >= b.next_lateral) {
            b.lateral_target = rnd(-_zigzag, _zigzag);
            b.next_lateral = _clock + rnd(0.09, 0.22);
        }
        const double before = b.lateral;
        // Easing by an exponential gives the same motion at different frame rates: a 1/60 s step
        // closes about 31 % of the gap.
        b.lateral += (b.lateral_target - b.lateral) * (1 - std::exp(-22 * dt));
        b.lateral_vel = (b.lateral - before) / std::max(dt, 0.001);
        if (b.glide > 0) {
            b.glide -= dt;
        } else {
            b.phase += b.flap_rate * dt * rnd(0.85, 1.2);
            // Each finished wing beat has a 12 % chance of a short glide, during which the phase
            // stays at 0.3 and so does the drawn frame.
            if (b.phase >= 1) {
                b.phase -= std::floor(b.phase);
                if (_rng.generateDouble() < 0.12) {
                    b.glide = rnd(0.07, 0.16);
                    b.phase = 0.3;
                }
            }
        }
        const double bob = -1.3 * std::sin(2 * M_PI * b.phase);
        const QPointF perp(heading.y(), -heading.x());
        QPointF np = p + perp * b.lateral + QPointF(0, bob);
        ++_frames_drawn;
        if (np.x() < lo || np.x() > hi)
            ++_frames_folded;
        // The limits are read anew in each step, so bats stay inside the band even if the window
        // is resized in mid-flight.
        np.setX(fold(np.x(), lo, hi));
        const QPointF vel = (np - b.pos) / std::max(dt, 0.001);
        b.pos = np;
        // The tilt follows sideways speed, 180 units per second giving 0.2, plus a smaller share
        // from the zigzag. The two limits together keep it within 0.7.
        const double want = std::clamp(vel.x() / 900, -0.45, 0.45) + std::clamp(b.lateral_vel / 600, -0.25, 0.25);
        b.rot += (want - b.rot) * std::clamp(14 * dt, 0.0, 1.0);
    }
    if (over) {
        if (_debug_log)
            Log::info(QString::asprintf("bats %s pass done after %.2f s (%.1f%% of bat frames folded at the band edge)",
                                        qPrintable(objectName()), _clock,
                                        _frames_drawn ? 100.0 * _frames_folded / _frames_drawn : 0.0));
        // Emptying the list is what makes is_flying() false. The update() below still runs, so the
        // last bats are cleared from the picture.
        _bats.clear();
        wake_for_timers();
    } else {
        FrameTicker::Instance()->wake();
    }
    update();
}

// Qt calls this on the render thread while the GUI thread is blocked, so the bats can be read
// without a lock. The node from the last paint is reused and its batches are filled anew.
QSGNode *BBgBats::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = static_cast<SnlGpu::Root *>(old);
    if (!root)
        root = new SnlGpu::Root(2);
    QSGTexture *t = _sheet.isEmpty() ? nullptr : root->texture(window(), QUrl(_sheet));
    SnlGpu::Vertices rim, body;
    if (t) {
        const double fw = 1.0 / _frames;
        for (const Bat &b : std::as_const(_bats)) {
            if (!b.alive)
                continue;
            // Phase 0.5 with 12 frames shows frame 6, whose strip of the sheet starts at 6/12 of
            // its width.
            const int f = int(std::floor(b.phase * _frames)) % _frames;
            const QRectF uv(f * fw, 0, fw, 1);
            const double size = b.span / 0.88;
            // The rim is the same frame drawn 12 % larger and slightly higher; a fully transparent
            // rim colour saves the quads.
            if (_rim.alphaF() > 0)
                CaveGpu::quad(rim, b.pos + QPointF(0, -0.03 * size), QSizeF(1.12 * size, 1.12 * size), b.rot, uv, _rim);
            CaveGpu::quad(body, b.pos, QSizeF(size, size), b.rot, uv, _color);
        }
    }
    root->set_batch(0, t, rim, SnlFxMaterial::Mix);
    root->set_batch(1, t, body, SnlFxMaterial::Mix);
    return root;
}
