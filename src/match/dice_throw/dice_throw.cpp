/*
 * Plans, animates and draws a throw of up to two dice from recorded simulation frames, driven by a
 * frame ticker that runs while the item is in a window. An optional rattle shakes the dice near
 * the thrower; a throw then either takes the shaking dice over through a short launch or starts
 * the recorded flight directly, and after rest the dice stay until faded or cleared. Each tick,
 * step() advances the clock of the current phase, and the draw functions push poses into the two
 * die views and emit signals for impacts and effects. Callers give positions in scene coordinates,
 * planning and drawing use the item's own, and plans, impact points and dice rectangles go back
 * out in scene coordinates.
 */
#include "match/dice_throw/dice_throw.h"

#include "core/asset_resolver.h"
#include "core/frame_ticker.h"
#include "core/json_read.h"
#include "core/log.h"
#include "match/dice_throw/dice_draw.h"
#include "match/dice_throw/dice_themes.h"
#include "shared/ui/ui_motion.h"

#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

QMatrix4x4 mat4(const DiceMat3 &m)
{
    // QMatrix4x4 takes its numbers row by row while DiceMat3 holds columns, so the first row
    // collects the x of all three columns. Passing the columns in order would give the transpose,
    // which turns the die the opposite way.
    return QMatrix4x4(float(m.col[0].x), float(m.col[1].x), float(m.col[2].x), 0, //
                      float(m.col[0].y), float(m.col[1].y), float(m.col[2].y), 0, //
                      float(m.col[0].z), float(m.col[1].z), float(m.col[2].z), 0, //
                      0, 0, 0, 1);
}

// The quaternion of a proper rotation matrix, re-orthonormalised first.
DiceQuat quat_of(const DiceMat3 &m)
{
    // The trace decides which component is taken from a square root. Picking one that is large
    // keeps the divisor s away from zero. The identity has t = 3, so s = 4 and q = (1, 0, 0, 0); a
    // half turn about x has the diagonal 1, -1, -1, so t = -1, the x branch runs with s = 4, and x
    // becomes 1.
    const double t = m.col[0].x + m.col[1].y + m.col[2].z;
    DiceQuat q;
    if (t > 0) {
        const double s = std::sqrt(t + 1.0) * 2;
        q = {0.25 * s, (m.col[1].z - m.col[2].y) / s, (m.col[2].x - m.col[0].z) / s, (m.col[0].y - m.col[1].x) / s};
    } else if (m.col[0].x > m.col[1].y && m.col[0].x > m.col[2].z) {
        const double s = std::sqrt(1.0 + m.col[0].x - m.col[1].y - m.col[2].z) * 2;
        q = {(m.col[1].z - m.col[2].y) / s, 0.25 * s, (m.col[1].x + m.col[0].y) / s, (m.col[2].x + m.col[0].z) / s};
    } else if (m.col[1].y > m.col[2].z) {
        const double s = std::sqrt(1.0 + m.col[1].y - m.col[0].x - m.col[2].z) * 2;
        q = {(m.col[2].x - m.col[0].z) / s, (m.col[1].x + m.col[0].y) / s, 0.25 * s, (m.col[2].y + m.col[1].z) / s};
    } else {
        const double s = std::sqrt(1.0 + m.col[2].z - m.col[0].x - m.col[1].y) * 2;
        q = {(m.col[0].y - m.col[1].x) / s, (m.col[2].x + m.col[0].z) / s, (m.col[2].y + m.col[1].z) / s, 0.25 * s};
    }
    return q.normalized();
}

QRectF square(const QPointF &c, double half)
{
    return {c.x() - half, c.y() - half, 2 * half, 2 * half};
}

// A vector shorter than one unit has no usable direction and becomes (0, -1), which is up on
// screen because y grows downwards. This also avoids dividing by zero.
QPointF normalised(QPointF v)
{
    const double l = std::hypot(v.x(), v.y());
    return l < 1.0 ? QPointF(0, -1) : v / l;
}

// Half a unit of slack on each of the four numbers, so that rounding in the scene-to-local mapping
// does not make the same landing look like a new one.
bool near(const QRectF &a, const QRectF &b)
{
    return std::abs(a.x() - b.x()) < 0.5 && std::abs(a.y() - b.y()) < 0.5 && std::abs(a.width() - b.width()) < 0.5 &&
           std::abs(a.height() - b.height()) < 0.5;
}

} // namespace

// Finds the body axis that points up in the last drawn orientation, turns it by the label rotation
// and looks for the face normal equal to the result. The comparison is exact, and 0 means that no
// face matched.
int DiceDieView::top_value() const
{
    const DiceVec3 shown = _label * dice_tables::AXES[std::size_t(DiceThrowGeometry::top_axis(_screen))];
    for (int v = 1; v <= 6; ++v)
        if (dice_tables::LABEL_N[std::size_t(v - 1)] == shown)
            return v;
    return 0;
}

QVariant DiceDieView::theme() const
{
    return DiceThemes::find(_material_key).to_variant();
}

// An unknown key leaves the current look alone, and the same key again emits nothing.
void DiceDieView::apply_theme(const QString &key)
{
    if (DiceThemes::find(key).is_empty() || key == _material_key)
        return;
    _material_key = key;
    // The result is dropped: the call is made for its effect, ahead of the signal that makes
    // listeners read the new theme.
    dice_assets::faces_atlas(key);
    emit material_changed();
}

DiceThrowBase::DiceThrowBase(QQuickItem *parent)
    : QQuickItem(parent)
{
    _views[0] = new DiceDieView(this);
    _views[1] = new DiceDieView(this);
    _sigs[0] = new DiceSigView(this);
    _sigs[1] = new DiceSigView(this);
    for (DiceDieView *v : _views)
        v->apply_theme(_theme);
    // Made straight into a window: the base's scene change came before this class existed.
    if (window())
        enter_tree();
}

// Runs from the constructor or from itemChange(), whichever first sees a window. The ticker id it
// stores is what itemChange() tests, so one stay in a window registers one callback.
void DiceThrowBase::enter_tree()
{
    _geo.seed_rng(std::random_device{}());
    ::library();
    show_dice(0);
    _ticker_id = FrameTicker::Instance()->add(this, [this](double dt) { step(dt); });
}

DiceThrowBase::~DiceThrowBase() = default;

QVariantMap DiceThrowBase::theme_row() const
{
    return DiceThemes::find(_theme).to_variant();
}

QUrl DiceThrowBase::faces_url() const
{
    const DiceThemeRow row = DiceThemes::find(_theme);
    return row.is_empty() ? QUrl() : AssetResolver::resolve_url(row.faces);
}

QUrl DiceThrowBase::dust_texture()
{
    return AssetResolver::resolve_url(QStringLiteral("assets/ui/particles/particle_pack/smoke_01.png"));
}

QUrl DiceThrowBase::spark_texture()
{
    return AssetResolver::resolve_url(QStringLiteral("assets/ui/particles/particle_pack/spark_01.png"));
}

QUrl DiceThrowBase::ring_texture()
{
    return AssetResolver::resolve_url(QStringLiteral("assets/ui/fx/ripple_ring.png"));
}

void DiceThrowBase::set_die_px(double v)
{
    // Zero, negative and NaN sizes all fail v > 0 and are ignored, so the size stays usable as a
    // divisor and a scale.
    if (v > 0 && v != _geo.die_px) {
        _geo.die_px = v;
        emit settings_changed();
    }
}

void DiceThrowBase::set_speed(double v)
{
    if (v > 0 && v != _geo.speed) {
        _geo.speed = v;
        emit settings_changed();
    }
}

QVariantList DiceThrowBase::values_variant() const
{
    QVariantList out;
    for (int v : _values)
        out << v;
    return out;
}

void DiceThrowBase::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange)
        return;
    // The ticker id doubles as the "is running" flag. Setting it back to 0 on leaving lets a later
    // window start the ticker again; without that the dice would stand still after being moved.
    if (data.window && !_ticker_id) {
        enter_tree();
    } else if (!data.window && _ticker_id) {
        FrameTicker::Instance()->remove(_ticker_id);
        _ticker_id = 0;
    }
}

// The override wins when it is 0 (full motion) or 1 (reduced); other values defer to the UI
// setting.
bool DiceThrowBase::reduced_now() const
{
    if (_reduce_motion_override == 0)
        return false;
    if (_reduce_motion_override == 1)
        return true;
    return UIMotion::reduced_motion();
}

QRectF DiceThrowBase::viewport_global() const
{
    // Without a window the item's own rectangle, mapped to the scene, stands in for the viewport.
    if (window())
        return QRectF(0, 0, window()->width(), window()->height());
    return to_global().mapRect(QRectF(0, 0, width(), height()));
}

// Rebuilds the item's affine transform from three mapped points, so scaling and rotation of parent
// items are included. If the origin lands on (100, 50) and one unit covers 2, the local point (10,
// 10) maps to (120, 70).
QTransform DiceThrowBase::to_global() const
{
    const QPointF o = mapToScene(QPointF(0, 0));
    const QPointF ex = mapToScene(QPointF(1, 0)) - o, ey = mapToScene(QPointF(0, 1)) - o;
    return QTransform(ex.x(), ex.y(), ey.x(), ey.y(), o.x(), o.y());
}

QRectF DiceThrowBase::viewport_local() const
{
    return to_global().inverted().mapRect(viewport_global());
}

QPointF DiceThrowBase::view_center_local() const
{
    return DiceThrowGeometry::view_center_local(_view_center, viewport_global().size(), to_global().inverted());
}

QRectF DiceThrowBase::landing_local(const QRectF &global) const
{
    // A landing without area means "no preference": the default landing is built around the middle
    // of the viewport.
    if (global.width() <= 0 || global.height() <= 0) {
        const QPointF c = to_global().inverted().map(viewport_global().center());
        return dice_motion::default_landing(c, _geo.die_px);
    }
    return to_global().inverted().mapRect(global);
}

// Turns the caller's idea of where the thrower sits into a local point. It accepts an item, a
// scene point or the name of a side; anything else, including an invalid variant, gives a point
// below the landing. The control rectangle is written in the item case alone, so for the other
// kinds the caller's optional stays as it was.
QPointF DiceThrowBase::side_local(const QVariant &side, const QRectF &landing, std::optional<QRectF> *control) const
{
    const QTransform back = to_global().inverted();
    if (auto *item = qobject_cast<QQuickItem *>(side.value<QObject *>())) {
        const QRectF r = back.mapRect(item->mapRectToScene(item->boundingRect()));
        if (control)
            *control = r;
        return r.center();
    }
    if (side.typeId() == QMetaType::QPointF || side.typeId() == QMetaType::QPoint)
        return back.map(side.toPointF());
    if (side.typeId() == QMetaType::QString)
        return back.map(dice_motion::side_point(side.toString(), viewport_global()));
    return dice_motion::side_point_below(landing, _geo.die_px);
}

void DiceThrowBase::set_phase(Phase p)
{
    // Both resets happen even when the phase stays the same, since a new throw during FLIGHT must
    // start its clock at 0 and must not be taken for the resting picture already drawn.
    _phase_time = 0;
    _rest_drawn.reset();
    if (_phase != p) {
        _phase = p;
        emit phase_changed();
    }
}

LocalThrowPlan DiceThrowBase::plan_throw_local(const QList<int> &values, const QRectF &landing, const QPointF &from_dir,
                                               int force_mirror)
{
    // The view centre depends on the window and on the item's place in it, so it is refreshed
    // before planning instead of trusting the value from the last frame.
    _geo.center = view_center_local();
    return _geo.plan_throw_local(values, landing, from_dir, force_mirror);
}

// Starts the shaking that comes before the values are known. A plan is made at once with
// placeholder values, because its record, mirror and landing fix how the dice are oriented on
// screen; throw_values() can later reuse that plan and swap in the real numbers.
void DiceThrowBase::begin_anticipation(const QVariant &from_side, int count, const QRectF &landing,
                                       const QString &theme_key)
{
    if (_geo.lib().is_empty())
        return;
    count = std::clamp(count, 1, 2);
    const QRectF land = landing_local(landing);
    std::optional<QRectF> control;
    const QPointF side = side_local(from_side, land, &control);
    // Repeated calls with the same dice count and a side that moved less than 2 units keep the
    // running rattle, including its timeout clock. Restarting would make the dice jump to new
    // random poses.
    if (_phase == RATTLE && _rattle && _rattle->count == count) {
        const QPointF d = side - _rattle->side;
        if (std::hypot(d.x(), d.y()) < 2.0)
            return;
    }
    _geo.center = view_center_local();
    const QPointF raw_dir = land.center() - side;
    const QPointF dir = normalised(raw_dir);
    // The ones are placeholders; the rattling dice are drawn with the identity label, and keep is
    // worked out from axes, not from values.
    QList<int> ones(count, 1);
    const LocalThrowPlan pre = _geo.plan_throw_local(ones, land, std::hypot(raw_dir.x(), raw_dir.y()) < 1 ? dir : raw_dir);
    // Giving up here, before the theme, the dims and the dice are touched, leaves whatever is on
    // screen as it was.
    if (pre.is_empty())
        return;
    set_theme(theme_key);
    reset_dims();
    sig_stop();
    _reduced = reduced_now();

    Rattle r;
    r.dir = dir;
    r.count = count;
    r.landing = land;
    r.side = side;
    r.pre = pre;
    r.anchor = dice_motion::rattle_anchor(side, land.center(), dir, control, _geo.die_px, viewport_local());
    const QPointF perp(dir.y(), -dir.x());
    const DiceThrowRecord &rec = _geo.lib().throws[std::size_t(pre.ti)];
    _dice.clear();
    for (int i = 0; i < count; ++i) {
        Die d;
        d.index = i;
        // The pointer goes into the shared throw library, so the library's records must stay in
        // place while dice exist. A record with fewer dice than asked for lends its last one
        // again.
        d.rec = &rec.die[std::size_t(std::min(i, int(rec.die.size()) - 1))];
        d.dur = rec.dur;
        d.rattling = true;
        dice_motion::RattleDie &rp = d.rattle;
        // Two dice sit on either side of the anchor, across the throw direction: with die_px 72
        // each is 44.64 away, so their centres are 89.28 apart. A single die sits on the anchor.
        rp.anchor = r.anchor + (count == 2 ? perp * (_geo.die_px * 0.62 * (i == 0 ? 1 : -1)) : QPointF());
        auto u = [this](double lo, double hi) { return lo + (hi - lo) * _geo.uniform(); };
        rp.spin_axis = {u(-1, 1), u(-1, 1), u(-0.4, 0.4)};
        const DiceVec3 axis{u(-1, 1), u(-1, 1), u(-1, 1)};
        rp.base = DiceQuat::axis_angle(axis, u(0, 2 * M_PI));
        rp.phi = u(0, 2 * M_PI);
        rp.spin = u(8, 11) * (_geo.uniform() < 0.5 ? -1 : 1);
        _dice.push_back(d);
    }
    _rattle = r;
    _plan = pre;
    _values.clear();
    // No throw is under way yet, so there is no settling to report.
    _settled_sent = true;
    _glint = -1;
    set_phase(RATTLE);
    // The rattle has a clock of its own, because set_phase(FADING) zeroes the phase time while the
    // fading dice must go on shaking from the pose they had.
    _rattle_time = 0;
    _alpha = 1;
    show_dice(count);
    draw_rattle();
}

void DiceThrowBase::cancel_anticipation()
{
    if (_phase == RATTLE)
        fade_out(0.15);
}

// Reads _rattle without a check, so callers make sure that it is set.
dice_motion::RattlePose DiceThrowBase::rattle_pose_of(const Die &d, double tau) const
{
    return dice_motion::rattle_pose(d.rattle, _rattle->dir, _geo.die_px, tau, _reduced);
}

// Lists, for each shaking die, the body axis now pointing up. It has to be read before start()
// replaces the dice and drops the rattle; finish() receives the list with the plan.
QList<int> DiceThrowBase::keep_axes() const
{
    QList<int> out;
    if (!_rattle)
        return out;
    for (const Die &d : _dice) {
        const DiceQuat q = rattle_pose_of(d, _rattle_time).q;
        out << DiceThrowGeometry::top_axis(DiceThrowGeometry::screen_orientation(_rattle->pre, q.frame(0, 0, 0.5)));
    }
    return out;
}

QVariantMap DiceThrowBase::throw_(const QVariantList &values, const QString &theme_key, const QRectF &landing,
                                  const QVariant &from_side)
{
    QList<int> ints;
    for (const QVariant &v : values)
        ints << JsonRead::whole_of(v);
    return throw_values(ints, theme_key, landing, from_side).to_variant();
}

// Throws with a plan of its own making. An empty library, no values or a failed plan gives an
// empty result and leaves a running rattle going. Values past the second are dropped and the
// others clamped to a valid face.
ThrowPlan DiceThrowBase::throw_values(const QList<int> &values, const QString &theme_key, const QRectF &landing,
                                      const QVariant &from_side)
{
    if (_geo.lib().is_empty() || values.isEmpty())
        return {};
    QList<int> vals;
    for (int v : values.mid(0, 2))
        vals << DiceThrowGeometry::clamp_value(v);
    const bool take_over = _phase == RATTLE && _rattle;
    // While taking over a rattle, a default-constructed landing and an invalid side mean "as in
    // the rattle". Other landings without area fall back to the default landing instead.
    const QRectF land = take_over && landing == QRectF() ? _rattle->landing : landing_local(landing);
    const QPointF side = take_over && !from_side.isValid()
                             ? _rattle->side
                             : side_local(from_side.isValid() ? from_side : QVariant(QStringLiteral("bottom")), land,
                                          nullptr);
    const QPointF raw_dir = land.center() - side;
    const QPointF dir = std::hypot(raw_dir.x(), raw_dir.y()) < 1 ? QPointF(0, -1) : raw_dir;
    const QList<int> keep = take_over ? keep_axes() : QList<int>{};
    _geo.center = view_center_local();
    LocalThrowPlan plan;
    // The rattle's plan is kept if the number of dice, the landing and the direction still agree,
    // with directions compared at unit length. Then the values alone change, and the dice fly
    // along the record the rattle was prepared for.
    if (take_over && _rattle->pre.n == vals.size() && near(_rattle->pre.land, land)) {
        const QPointF a = normalised(_rattle->pre.dir), b = normalised(dir);
        if (std::abs(a.x() - b.x()) < 1e-3 && std::abs(a.y() - b.y()) < 1e-3) {
            plan = _rattle->pre;
            plan.values = vals;
        }
    }
    // A fresh plan is forced to the rattle's mirror, so that the dice in hand do not flip to the
    // mirrored orientation. With no rattle, -1 forces neither.
    if (plan.is_empty())
        plan = _geo.plan_throw_local(vals, land, dir, take_over ? (_rattle->pre.mirror ? 1 : 0) : -1);
    if (plan.is_empty())
        return {};
    set_theme(theme_key);
    reset_dims();
    const bool reduced = reduced_now();
    return finish_and_start(plan, take_over && !_dice.empty(), reduced, keep);
}

// Plays a plan made elsewhere. The plan sets the number of dice, with 0 or less counting as two;
// surplus values are dropped and too few are refused with a warning. With instant, the throw takes
// the reduced path and shows no flight.
ThrowPlan DiceThrowBase::throw_planned(const QList<int> &values, const LocalThrowPlan &given,
                                       const QString &theme_key, bool instant)
{
    if (_geo.lib().is_empty() || values.isEmpty() || given.is_empty() || given.ti >= int(_geo.lib().throws.size()))
        return {};
    const int n = given.n > 0 ? given.n : 2;
    if (values.size() < n) {
        Log::warn(QStringLiteral("dice_throw: refusing a planned throw of {n} dice with {count} values"),
                  {{QStringLiteral("n"), n}, {QStringLiteral("count"), int(values.size())}});
        return {};
    }
    LocalThrowPlan plan = given;
    plan.values.clear();
    for (int v : values.mid(0, n))
        plan.values << DiceThrowGeometry::clamp_value(v);
    set_theme(theme_key);
    const bool reduced = instant || reduced_now();
    reset_dims();
    // A rattle with the other mirror is not taken over: its orientation would not carry on into
    // this plan, so the dice fade in afresh.
    const bool take_over = _phase == RATTLE && _rattle && !instant && _rattle->pre.mirror == plan.mirror;
    const QList<int> keep = take_over ? keep_axes() : QList<int>{};
    _geo.center = view_center_local();
    return finish_and_start(plan, take_over && !_dice.empty(), reduced, keep);
}

ThrowPlan DiceThrowBase::finish_and_start(LocalThrowPlan plan, bool take_over, bool reduced, const QList<int> &keep)
{
    // finish() works on the plan before start() copies it and reads its labels, so the order
    // matters.
    _geo.finish(plan, keep);
    start(plan, take_over, reduced);
    // The launch time counts only if start() really chose LAUNCH; otherwise _launch_dur still
    // holds the figure of an earlier throw, and 0 is passed.
    const ThrowPlan out = DiceThrowGeometry::to_global(_plan, to_global(), _phase == LAUNCH ? _launch_dur : 0, reduced);
    emit thrown(out.to_variant());
    return out;
}

// Replaces the dice by those of the plan and picks one of three openings: reduced shows the final
// pose and fades it in, a take-over launches from the shaking poses, and otherwise the flight
// begins at its first frame.
void DiceThrowBase::start(const LocalThrowPlan &plan, bool take_over, bool reduced)
{
    const DiceThrowRecord &rec = _geo.lib().throws[std::size_t(plan.ti)];
    const std::vector<Die> old = std::move(_dice);
    _dice.clear();
    const DiceMat3 a = DiceThrowGeometry::screen_orientation(plan, DiceFrame{});
    for (int i = 0; i < plan.n && i < int(rec.die.size()); ++i) {
        Die d;
        d.index = i;
        d.rec = &rec.die[std::size_t(i)];
        d.label = plan.labels[std::size_t(i)];
        d.dur = rec.dur;
        d.fade_in = !take_over;
        if (take_over && !old.empty()) {
            // A throw with more dice than the rattle starts the extra one from the last shaking
            // die, moved sideways by 1.1 die sizes so that the two do not overlap exactly.
            const Die &src = old[std::size_t(std::min(i, int(old.size()) - 1))];
            const dice_motion::RattlePose p = rattle_pose_of(src, _rattle_time);
            d.launch_table = p.table;
            if (i >= int(old.size()))
                d.launch_table += QPointF(_rattle->dir.y(), -_rattle->dir.x()) * (1.1 * _geo.die_px);
            d.launch_z = p.z;
            const DiceMat3 s = DiceThrowGeometry::screen_orientation(_rattle->pre, p.q.frame(0, 0, 0.5));
            // Carries the orientation seen on screen back into the new plan's frame. The transpose
            // of a rotation is its inverse, so when draw_launch() applies the plan again, the die
            // begins looking as it did in the rattle.
            d.launch_q = quat_of(a.transposed() * s);
        }
        _dice.push_back(d);
    }
    _plan = plan;
    _values = plan.values;
    _settled_sent = false;
    _glint = -1;
    _alpha = 1;
    _reduced = reduced;
    // A throw ends the warm-up: a theme still queued would redraw die 0 once it rests.
    _warm_queue.clear();
    _warm_hide_in = -1;
    show_dice(int(_dice.size()));
    // Reads _theme and _reduced, so both must already hold the values of this throw.
    sig_begin(int(_dice.size()));
    if (reduced) {
        // Each die is put at the end of its record with its impacts marked as played, so no burst
        // of impact signals follows. flight_step() then raises the alpha from 0.
        for (Die &d : _dice) {
            d.t = d.dur;
            d.next_impact = d.rec->impacts.size();
        }
        _alpha = 0;
        _rattle.reset();
        set_phase(FLIGHT);
        draw_flight(false);
    } else if (take_over) {
        double longest = 0;
        for (const Die &d : _dice) {
            const DiceFrame &f0 = d.rec->frames.front();
            const QPointF first = _geo.screen_pos(_geo.table_pos(_plan, f0.x, f0.y), f0.z);
            longest = std::max(longest, std::hypot(d.launch_table.x() - first.x(), d.launch_table.y() - first.y()));
        }
        // The launch covers the longest gap at 2600 units a second, within limits: 390 units take
        // 0.15 s, 52 would take 0.02 s and are held to 0.07, and 1000 are cut to 0.2. The lower
        // limit also keeps draw_launch() from dividing by zero.
        _launch_dur = std::clamp(longest / 2600.0, 0.07, 0.2);
        // The rattle is dropped only now, since the poses copied above were computed from it.
        _rattle.reset();
        set_phase(LAUNCH);
        draw_launch();
    } else {
        _rattle.reset();
        set_phase(FLIGHT);
        draw_flight(false);
    }
    emit phase_changed(); // the values changed with the throw
}

// Uses the same coding as force_mirror: 0 or 1 for the running rattle, -1 when there is none.
int DiceThrowBase::rattle_mirror() const
{
    if (_phase != RATTLE || !_rattle)
        return -1;
    return _rattle->pre.mirror ? 1 : 0;
}

void DiceThrowBase::fade_out(double sec)
{
    // A second call during a fade changes nothing, so the fade keeps its first duration.
    if (_phase == IDLE || _phase == FADING)
        return;
    if (sec <= 0) {
        clear();
        return;
    }
    _settled_sent = true;
    // Fading starts from the present alpha, so dice still appearing in a reduced throw do not
    // flash to full first.
    _fade_from = _alpha;
    _fade_dur = sec;
    _fade_rattle = _phase == RATTLE;
    set_phase(FADING);
}

// Drops the throw at once and hides the dice. The theme and _values stay, so the values of the
// last throw can still be read.
void DiceThrowBase::clear()
{
    reset_dims();
    sig_stop();
    _dice.clear();
    _plan = {};
    _rattle.reset();
    _settled_sent = true;
    _glint = -1;
    set_phase(IDLE);
    show_dice(0);
}

bool DiceThrowBase::is_busy() const
{
    // In FLIGHT the settled flag decides; dice that rest or fade do not count as busy.
    return _phase == RATTLE || _phase == LAUNCH || (_phase == FLIGHT && !_settled_sent);
}

// A known key is taken. An unknown one keeps the current theme, unless that is unknown too, in
// which case the default steps in.
void DiceThrowBase::set_theme(const QString &key)
{
    QString next = _theme;
    if (!DiceThemes::find(key).is_empty())
        next = key;
    else if (DiceThemes::find(_theme).is_empty())
        next = DiceThemes::DEFAULT_KEY;
    if (next != _theme) {
        _theme = next;
        emit theme_changed();
    }
    // Done even when _theme did not change, because a warm-up may have left another theme on die
    // 0.
    for (DiceDieView *v : _views)
        v->apply_theme(_theme);
}

void DiceThrowBase::reset_dims()
{
    for (int i = 0; i < 2; ++i) {
        _dims[std::size_t(i)].running = false;
        if (_views[std::size_t(i)]->_exposure != 1.0) {
            _views[std::size_t(i)]->_exposure = 1.0;
            emit _views[std::size_t(i)]->changed();
        }
    }
}

void DiceThrowBase::set_die_spent(int i, bool spent)
{
    set_die_dim(i, spent ? 1.0 - SPENT_EXPOSURE : 0.0, 0);
}

// Dims one die: amount 0.3 leads to an exposure of 0.7. A new call replaces a running tween and
// starts from the exposure reached so far, so there is no jump.
void DiceThrowBase::set_die_dim(int i, double amount, double sec)
{
    if (i < 0 || i > 1)
        return;
    DimTween &tw = _dims[std::size_t(i)];
    DiceDieView *v = _views[std::size_t(i)];
    tw.running = false;
    const double target = 1.0 - std::clamp(amount, 0.0, 1.0);
    const double current = v->_exposure;
    // Without a window no ticker calls step(), so a tween would never move; the target is set
    // directly.
    if (sec <= 0 || std::abs(current - target) < 1e-6 || !window()) {
        v->_exposure = target;
        emit v->changed();
        return;
    }
    tw = {true, current, target, 0, sec};
}

double DiceThrowBase::get_die_dim(int i) const
{
    if (i < 0 || i > 1)
        return 0;
    return 1.0 - _views[std::size_t(i)]->_exposure;
}

QList<QRectF> DiceThrowBase::dice_rects() const
{
    QList<QRectF> out;
    // In IDLE a view can still be shown for the warm-up, and that die must not be reported as a
    // thrown one.
    if (_phase == IDLE)
        return out;
    const QTransform g = to_global();
    for (const DiceDieView *v : _views) {
        if (!v->_shown)
            continue;
        // Joins the squares of the die and its shadow, each a little smaller than its drawn quad:
        // a quad of 100 counts as 87 wide, a shadow quad of 100 as 95.
        out << g.mapRect(square(v->_pos, 0.435 * v->_quad) | square(v->_shadow_pos, 0.475 * v->_shadow_quad));
    }
    return out;
}

QVariantList DiceThrowBase::get_dice_rects() const
{
    QVariantList out;
    for (const QRectF &r : dice_rects())
        out << r;
    return out;
}

QRectF DiceThrowBase::get_dice_bounds() const
{
    QRectF u;
    for (const QRectF &r : dice_rects())
        u |= r;
    return u;
}

// Prepares themes ahead of the first throw. Atlases and motifs are requested here; the drawing is
// queued and done by step(), one theme per tick while IDLE. Unknown and repeated keys are left
// out, so a local player on the default theme queues it once.
void DiceThrowBase::warm(const QStringList &theme_keys)
{
    const QStringList keys =
        theme_keys.isEmpty() ? QStringList{DiceThemes::key_for_local_player(), DiceThemes::DEFAULT_KEY} : theme_keys;
    _warm_queue.clear();
    for (const QString &k : keys)
        if (!DiceThemes::find(k).is_empty() && !_warm_queue.contains(k))
            _warm_queue << k;
    for (const QString &k : _warm_queue) {
        dice_assets::faces_atlas(k);
        const DiceThemeRow row = DiceThemes::find(k);
        if (row.fx.sig)
            dice_assets::motif(row.fx.sig->motif);
    }
    emit warm_fx();
    if (!_warm_queue.isEmpty())
        FrameTicker::Instance()->wake();
}

void DiceThrowBase::warm_step()
{
    // The queue must not be empty; step() checks this before calling.
    const QString key = _warm_queue.takeFirst();
    // Die 0 drawn once with the key's theme, all but invisible, so its shader and
    // textures are ready before the first throw; the current theme stays.
    _views[0]->apply_theme(key);
    const DiceMat3 identity{};
    draw_die(0, QPointF(4, 4), 0.5, identity, identity, 0.004, 2);
    // draw_die() placed the die by its height above the table, so the position is put back to the
    // fixed corner point and announced again.
    _views[0]->_pos = QPointF(4, 4);
    emit _views[0]->changed();
    DiceDieView *v = _views[0];
    if (!v->_shown) {
        v->_shown = true;
        emit v->changed();
    }
    // After the last key the die stays for another 0.1 s, then step() hides it and gives it back
    // the current theme.
    if (_warm_queue.isEmpty())
        _warm_hide_in = 0.1;
    FrameTicker::Instance()->wake();
}

void DiceThrowBase::sig_stop()
{
    for (DiceSigView *g : _sigs)
        g->stop();
}

void DiceThrowBase::sig_begin(int n)
{
    sig_stop();
    const DiceThemeRow row = DiceThemes::find(_theme);
    if (_reduced || row.is_empty() || !row.fx.sig || !dice_assets::motif(row.fx.sig->motif))
        return;
    const QUrl motif = dice_assets::motif_url(row.fx.sig->motif);
    // The scale is 1 at a die size of 72, so a die of 108 gets effects 1.5 times as large.
    for (int i = 0; i < n && i < 2; ++i)
        _sigs[std::size_t(i)]->begin(*row.fx.sig, motif, _geo.die_px / 72.0);
}

void DiceThrowBase::sig_settle()
{
    for (DiceSigView *g : _sigs)
        g->settle(_geo.die_px);
}

void DiceThrowBase::show_dice(int count)
{
    for (int i = 0; i < 2; ++i) {
        DiceDieView *v = _views[std::size_t(i)];
        const bool shown = i < count;
        if (v->_shown != shown) {
            v->_shown = shown;
            emit v->changed();
        }
    }
}

int DiceThrowBase::blur_samples(const DiceMat3 &a, const DiceMat3 &b) const
{
    if (!_sdf_blur)
        return 1;
    const DiceMat3 r = a.transposed() * b;
    // Rounding can push the cosine just past 1, where acos would return NaN, hence the clamp.
    const double c = std::clamp((r.col[0].x + r.col[1].y + r.col[2].z - 1) / 2, -1.0, 1.0);
    const double angle = std::acos(c);
    if (angle < 0.03)
        return 1;
    return std::min(4, 2 + int(std::floor(angle / 0.12)));
}

void DiceThrowBase::draw_die(int slot, const QPointF &table, double z, const DiceMat3 &s, const DiceMat3 &s_prev,
                             double alpha, int samples)
{
    DiceDieView *v = _views[std::size_t(slot)];
    const double px = _geo.die_px;
    const DiceThemeRow row = DiceThemes::find(_theme);
    // Without a theme row, 128 and 6 stand in for the atlas cell and gutter.
    const DiceDrawParams d = dice_draw::params(px, _geo.lib().span, z, row.is_empty() ? 128.0 : row.cell,
                                               row.is_empty() ? 6.0 : row.gutter);
    v->_pos = _geo.screen_pos(table, z);
    v->_shadow_pos = table + _geo.shadow_offset(z);
    v->_quad = d.quad;
    v->_shadow_quad = d.shadow_quad;
    v->_order = d.order;
    v->_alpha = alpha;
    v->_shadow_alpha = d.shadow_alpha;
    v->_shadow_soft = d.shadow_soft;
    v->_screen = s;
    v->_rot_a = mat4(s);
    v->_rot_b = mat4(s_prev);
    // A shaking die, or a slot with no die as in the warm-up, is drawn with the identity label,
    // because its value is not settled yet.
    const DiceMat3 label = slot < int(_dice.size()) && !_dice[std::size_t(slot)].rattling
                               ? _dice[std::size_t(slot)].label
                               : DiceMat3{};
    v->_label = label;
    v->_label_rot = mat4(label);
    v->_samples = samples;
    v->_pix = d.pix;
    v->_shadow_pix = d.shadow_pix;
    v->_face_lod = d.face_lod;
    emit v->changed();
}

void DiceThrowBase::draw_rattle()
{
    if (!_rattle)
        return;
    const double tau = _rattle_time;
    // The fade-in follows the rattle's clock and is multiplied by _alpha, so a rattle cancelled
    // early fades from its partial strength.
    const double fade = std::clamp(tau / RATTLE_IN_SEC, 0.0, 1.0);
    for (std::size_t i = 0; i < _dice.size(); ++i) {
        const Die &d = _dice[i];
        // The earlier pose for the blur lies a fixed 1/60 s back, whatever the real frame time. At
        // tau 0 both poses are the same, which gives a single sample.
        const dice_motion::RattlePose p = rattle_pose_of(d, tau), q = rattle_pose_of(d, std::max(tau - 1 / 60.0, 0.0));
        const DiceMat3 s = DiceThrowGeometry::screen_orientation(_rattle->pre, p.q.frame(0, 0, p.z));
        const DiceMat3 s2 = DiceThrowGeometry::screen_orientation(_rattle->pre, q.q.frame(0, 0, q.z));
        draw_die(int(i), p.table, p.z, s, s2, fade * _alpha, blur_samples(s, s2));
    }
    emit drawn();
}

void DiceThrowBase::draw_launch()
{
    const double u = std::clamp(_phase_time / _launch_dur, 0.0, 1.0);
    // Smoothstep, so the move starts and ends without a jerk: u = 0.25 gives e = 0.156 and u = 0.5
    // gives 0.5.
    const double e = u * u * (3 - 2 * u);
    for (std::size_t i = 0; i < _dice.size(); ++i) {
        const Die &d = _dice[i];
        const DiceFrame &f0 = d.rec->frames.front();
        const QPointF first = _geo.table_pos(_plan, f0.x, f0.y);
        const QPointF table = d.launch_table + (first - d.launch_table) * e;
        // The sine adds a small hop of up to 0.6 that vanishes at both ends, so the height joins
        // the rattle pose and the first recorded frame.
        const double z = d.launch_z + (f0.z - d.launch_z) * e + std::sin(u * M_PI) * 0.6;
        const DiceQuat q0{f0.qw, f0.qx, f0.qy, f0.qz};
        const DiceQuat q = DiceQuat::slerp(d.launch_q, q0, e), qp = DiceQuat::slerp(d.launch_q, q0, std::max(e - 0.15, 0.0));
        draw_die(int(i), table, z, DiceThrowGeometry::screen_orientation(_plan, q.frame(0, 0, z)),
                 DiceThrowGeometry::screen_orientation(_plan, qp.frame(0, 0, z)), _alpha, _sdf_blur ? 3 : 1);
    }
    emit drawn();
}

// Draws each die at its own time d.t without advancing it. With with_impacts false, impacts are
// neither played nor used up, which suits the first frame and a fade.
void DiceThrowBase::draw_flight(bool with_impacts)
{
    const double fps = _geo.lib().sim_fps;
    const QTransform g = to_global();
    for (std::size_t i = 0; i < _dice.size(); ++i) {
        Die &d = _dice[i];
        const DicePose p = dice_motion::flight_pose(*d.rec, fps, d.t);
        const bool moving = d.t < d.dur;
        const DicePose prev = moving ? dice_motion::flight_pose(*d.rec, fps, std::max(d.t - 1 / 60.0, 0.0)) : p;
        const DiceMat3 s = DiceThrowGeometry::screen_orientation(_plan, p.frame());
        const DiceMat3 s2 = DiceThrowGeometry::screen_orientation(_plan, prev.frame());
        const double alpha = _alpha * (d.fade_in ? std::clamp(d.t / FADE_IN_SEC, 0.0, 1.0) : 1.0);
        const QPointF table = _geo.table_pos(_plan, p.x, p.y);
        draw_die(int(i), table, p.z, s, s2, alpha, moving ? blur_samples(s, s2) : 1);
        if (i < _sigs.size())
            _sigs[i]->follow(table, _views[i]->_pos, _alpha, moving && alpha > 0.5 && _phase == FLIGHT);
        if (!with_impacts)
            continue;
        // Plays all impacts passed since the last frame, so a slow frame loses none. It stops at
        // the first later one and so relies on impacts sorted by time.
        while (d.next_impact < d.rec->impacts.size() && d.rec->impacts[d.next_impact].t <= d.t) {
            const DiceImpact &m = d.rec->impacts[d.next_impact];
            const bool first = d.next_impact == 0;
            // Counted before the strength test, so a weak impact is used up as well. An s of 12
            // gives 0.5; an s of 3 gives 0.125 and is skipped.
            ++d.next_impact;
            const double strength = std::clamp(m.s / 24.0, 0.0, 1.0);
            if (strength <= 0.15)
                continue;
            const QPointF at = _geo.table_pos(_plan, m.x, m.y);
            emit impact_fx(dice_draw::impact(DiceThemes::find(_theme), at, strength, first, _geo.die_px).to_variant());
            if (i < _sigs.size() && (first || strength >= 0.9))
                _sigs[i]->play_burst(at, strength);
            emit impacted(g.map(at), strength);
        }
    }
    emit drawn();
}

void DiceThrowBase::flight_step(double dt)
{
    bool rest = true;
    // A reduced throw has no motion to wait for, so it fades in over 0.18 s and counts as settled
    // after a fixed hold.
    if (_reduced) {
        _alpha = std::clamp(_phase_time / 0.18, 0.0, 1.0);
        rest = _phase_time >= REDUCED_HOLD_SEC || _phase == REST;
    } else {
        for (Die &d : _dice) {
            d.t = std::min(d.t + dt * _geo.speed, d.dur);
            rest = rest && d.t >= d.dur;
        }
    }
    // Once the dice lie still and their glint is over, a frame that someone else asked
    // for draws nothing new: the dice take no frames at rest.
    const bool still = rest && _settled_sent && _glint < 0;
    // The centre, alpha and die size are compared so that a resized window still gets the resting
    // dice redrawn.
    const RestDraw now{_geo.center, _alpha, _geo.die_px};
    if (still && _rest_drawn == now)
        return;
    draw_flight(true);
    if (still)
        _rest_drawn = now;
    if (_glint >= 0) {
        _glint += dt / 0.5;
        if (_glint > 1)
            _glint = -1;
        // The glint runs to its end, and one more frame draws the die without it.
        FrameTicker::Instance()->wake();
    }
    if (rest && !_settled_sent) {
        _settled_sent = true;
        if (_phase != REST) {
            // Set directly instead of through set_phase(): zeroing the phase time would run the
            // reduced fade-in a second time.
            _phase = REST; // the phase time runs on
            emit phase_changed();
        }
        const DiceThemeRow row = DiceThemes::find(_theme);
        if (!row.is_empty() && row.fx.glint.a > 0 && !_reduced) {
            _glint = 0;
            FrameTicker::Instance()->wake();
        }
        sig_settle();
        // Comes last, so a handler that clears the dice or starts another throw is not overwritten
        // by code after it.
        emit settled(values_variant());
    }
}

void DiceThrowBase::step(double dt)
{
    // Dims run in every phase, ahead of the IDLE return, and change linearly.
    for (int i = 0; i < 2; ++i) {
        DimTween &tw = _dims[std::size_t(i)];
        if (!tw.running)
            continue;
        tw.t += dt;
        const double u = std::clamp(tw.t / tw.dur, 0.0, 1.0);
        _views[std::size_t(i)]->_exposure = tw.from + (tw.to - tw.from) * u;
        tw.running = u < 1;
        emit _views[std::size_t(i)]->changed();
    }
    if (_phase == IDLE) {
        if (!_warm_queue.isEmpty()) {
            warm_step();
        } else if (_warm_hide_in >= 0) {
            _warm_hide_in -= dt;
            if (_warm_hide_in <= 0) {
                _warm_hide_in = -1;
                show_dice(0);
                _views[0]->apply_theme(_theme);
            } else {
                FrameTicker::Instance()->wake();
            }
        }
        return;
    }
    // Dice came into use during the warm-up's delay, so its pending hide is dropped; otherwise it
    // could still fire once the phase is IDLE again.
    _warm_hide_in = -1;
    _geo.center = view_center_local();
    _phase_time += dt;
    if (_rattle)
        _rattle_time += dt;
    switch (_phase) {
    case RATTLE:
        draw_rattle();
        if (_phase_time >= ANTICIPATION_TIMEOUT_SEC) {
            fade_out(0.15);
            // Sent after fade_out(), so listeners already find the phase FADING.
            emit anticipation_timed_out();
        }
        break;
    case LAUNCH:
        draw_launch();
        if (_phase_time >= _launch_dur) {
            set_phase(FLIGHT);
            // Draws the first flight frame in the same tick, with d.t still 0, so the launch joins
            // it without a gap.
            draw_flight(false);
        }
        break;
    case FLIGHT:
    case REST:
        flight_step(dt);
        break;
    case FADING:
        // Falls linearly from the alpha at the start: from 1 over 0.15 s it is 0.5 at 0.075 s.
        // fade_out() lets only positive durations through, so the division is defined. Dice in
        // flight stop where they are, since d.t is not advanced here.
        _alpha = _fade_from * (1 - std::clamp(_phase_time / _fade_dur, 0.0, 1.0));
        if (_fade_rattle && _rattle)
            draw_rattle();
        else
            draw_flight(false);
        if (_phase_time >= _fade_dur)
            clear();
        break;
    case IDLE:
        break;
    }
}
