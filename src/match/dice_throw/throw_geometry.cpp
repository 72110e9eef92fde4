/*
 * Turns a recorded dice throw into a placed, relabelled one and supplies the projection that draws
 * it. The path runs in order: plan_throw_local draws a recording and settles its mirror, turn and
 * origin, finish adds labels, rest boxes, swept area and duration, and to_global carries the
 * result to screen coordinates. Those steps share die_px, speed and center, so the settings must
 * stay the same between planning and drawing or the stored boxes no longer match. Recording
 * choice, mirroring, jitter, placement and label choice all draw from one generator, which makes
 * the number and order of draws part of what a seed reproduces.
 */
#include "match/dice_throw/throw_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

QVariantList rect_list(const QList<QRectF> &rects)
{
    QVariantList out;
    for (const QRectF &r : rects)
        out << r;
    return out;
}

QVariantList int_list(const QList<int> &values)
{
    QVariantList out;
    for (int v : values)
        out << v;
    return out;
}

// The angle is in radians. With y pointing down the screen a positive angle turns clockwise: (1,
// 0) turned by pi/2 becomes (0, 1), which is downwards.
QPointF rotate(const QPointF &v, double delta)
{
    const double c = std::cos(delta), s = std::sin(delta);
    return {v.x() * c - v.y() * s, v.x() * s + v.y() * c};
}

QRectF square(const QPointF &centre, double half)
{
    return {centre.x() - half, centre.y() - half, 2 * half, 2 * half};
}

} // namespace

QVariantMap LocalThrowPlan::to_variant() const
{
    if (is_empty())
        return {};
    QVariantMap m{{QStringLiteral("ti"), ti},         {QStringLiteral("n"), n},
                  {QStringLiteral("values"), int_list(values)}, {QStringLiteral("mirror"), mirror},
                  {QStringLiteral("delta"), delta},   {QStringLiteral("origin"), origin},
                  {QStringLiteral("fit_err"), fit_err}, {QStringLiteral("land"), land},
                  {QStringLiteral("dir"), dir}};
    // The keys below appear only once finish has run, so a reader of the map must allow for their
    // absence.
    if (finished) {
        QVariantList ls;
        for (const DiceMat3 &l : labels) {
            QVariantList cols;
            for (const DiceVec3 &c : l.col)
                cols << QVariant(QVariantList{c.x, c.y, c.z});
            ls << QVariant(cols);
        }
        m.insert(QStringLiteral("labels"), ls);
        m.insert(QStringLiteral("rest_rects"), rect_list(rest_rects));
        m.insert(QStringLiteral("swept"), swept);
        m.insert(QStringLiteral("dur"), dur);
    }
    return m;
}

QVariantMap ThrowPlan::to_variant() const
{
    if (is_empty())
        return {};
    return {{QStringLiteral("rest_rects"), rect_list(rest_rects)},
            {QStringLiteral("swept"), swept},
            {QStringLiteral("dur"), dur},
            {QStringLiteral("values"), int_list(values)},
            {QStringLiteral("reduced"), reduced}};
}

DiceThrowGeometry::DiceThrowGeometry(const DiceThrowLibrary *lib)
    : _lib(lib ? lib : &library())
    , _rng(std::random_device{}())
{
}

// Emptying the bags and forgetting the last draws makes the sequence depend on the seed alone, not
// on what was thrown before.
void DiceThrowGeometry::seed_rng(std::uint64_t s)
{
    _rng.seed(s);
    for (auto &b : _bag)
        b.clear();
    std::fill(std::begin(_last), std::end(_last), -1);
}

double DiceThrowGeometry::uniform()
{
    // 53 random bits: the same numbers from a seed on every standard library.
    return double(_rng() >> 11) * (1.0 / 9007199254740992.0);
}

// Recordings are dealt from a shuffled bag per dice count, so none repeats until the bag has run
// out.
int DiceThrowGeometry::next_index(int n)
{
    if (n != 1 && n != 2)
        return -1;
    std::deque<int> &bag = _bag[n];
    if (bag.empty()) {
        std::vector<int> all = _lib->indices(n);
        if (all.empty())
            return -1;
        // A Fisher-Yates shuffle from the end: position i swaps with a random position from 0 to
        // i.
        for (std::size_t i = all.size() - 1; i > 0; --i) {
            const std::size_t j = std::size_t(uniform() * double(i + 1));
            std::swap(all[i], all[std::min(j, i)]);
        }
        bag.assign(all.begin(), all.end());
        // A fresh bag could open with the recording that closed the previous one. Moving it to the
        // back prevents two equal throws in a row; with a single recording a repeat can't be
        // avoided.
        if (bag.size() > 1 && bag.front() == _last[n]) {
            bag.push_back(bag.front());
            bag.pop_front();
        }
    }
    const int ti = bag.front();
    bag.pop_front();
    _last[n] = ti;
    return ti;
}

double DiceThrowGeometry::k(double z)
{
    return HC / std::max(HC - (z - 0.5), 1.0);
}

// The order is flip y, mirror, turn, scale, shift, and screen_orientation repeats the first three
// for the die's pose. Changing one without the other would make dice roll against their direction
// of travel.
QPointF DiceThrowGeometry::table_pos(const LocalThrowPlan &plan, double x, double y) const
{
    QPointF v(x, -y);
    if (plan.mirror)
        v.setX(-v.x());
    return plan.origin + rotate(v, plan.delta) * die_px;
}

// Pushes the point away from center by the perspective scale: at height 3.5 a die 90 px from
// center is drawn 120 px from it. At height 0.5 the point stays put.
QPointF DiceThrowGeometry::screen_pos(const QPointF &table, double z) const
{
    return table + (table - center) * (k(z) - 1.0);
}

QPointF DiceThrowGeometry::shadow_offset(double z) const
{
    return LIGHT_DIR * (die_px * (0.05 + 0.32 * std::max(z - 0.5, 0.0)));
}

// Expects a unit quaternion; another length would give a matrix that is no longer orthogonal,
// which top_axis relies on.
DiceMat3 DiceThrowGeometry::quat_matrix(double w, double x, double y, double z)
{
    DiceMat3 m;
    m.col[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)};
    m.col[1] = {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)};
    m.col[2] = {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
    return m;
}

DiceMat3 DiceThrowGeometry::screen_orientation(const LocalThrowPlan &plan, const DiceFrame &f)
{
    const double c = std::cos(plan.delta), s = std::sin(plan.delta);
    const DiceMat3 rz{{DiceVec3{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
    const DiceMat3 m = DiceMat3::diag(plan.mirror ? -1 : 1, 1, 1);
    const DiceMat3 flip = DiceMat3::diag(1, -1, 1);
    return rz * m * flip * quat_matrix(f.qw, f.qx, f.qy, f.qz);
}

int DiceThrowGeometry::top_axis(const DiceMat3 &s)
{
    // S is orthogonal, so S^-1 * (0, 0, 1) is its third row.
    const DiceVec3 up = s.row(2);
    // The strict comparison below lets the lower axis index win a tie.
    int best = 0;
    double best_dot = -2;
    for (int i = 0; i < 6; ++i) {
        const double d = dice_tables::AXES[i].dot(up);
        if (d > best_dot) {
            best_dot = d;
            best = i;
        }
    }
    return best;
}

QRectF DiceThrowGeometry::rest_rect(const LocalThrowPlan &plan, const DiceFrame &f) const
{
    const DiceMat3 s = screen_orientation(plan, f);
    const QPointF p = screen_pos(table_pos(plan, f.x, f.y), f.z);
    // Half the width of a turned cube is half the edge times the summed horizontal parts of its
    // three axes. Flat at 45 degrees with 72 px dice that is 36 * 1.414, about 51 px.
    const double hw = 0.5 * die_px * (std::abs(s.col[0].x) + std::abs(s.col[1].x) + std::abs(s.col[2].x));
    const double hh = 0.5 * die_px * (std::abs(s.col[0].y) + std::abs(s.col[1].y) + std::abs(s.col[2].y));
    return {p.x() - hw, p.y() - hh, 2 * hw, 2 * hh};
}

LocalThrowPlan DiceThrowGeometry::plan_throw_local(const QList<int> &values, const QRectF &landing,
                                                   QPointF from_dir, int force_mirror)
{
    // An empty list still plans one die, showing 1, and values past the second are dropped.
    const int n = std::clamp(int(values.size()), 1, 2);
    if (from_dir.isNull())
        from_dir = QPointF(0, -1);
    QList<int> vals = values.mid(0, n);
    while (vals.size() < n)
        vals << 1;

    LocalThrowPlan best;
    // Up to six recordings are tried. The first that fits the landing wins; otherwise the one with
    // the least overflow is kept, the earlier on a tie.
    for (int attempt = 0; attempt < 6; ++attempt) {
        const int ti = next_index(n);
        if (ti < 0)
            return {};
        const DiceThrowRecord &rec = _lib->throws[std::size_t(ti)];
        // A forced mirror skips a random draw, so the same seed then continues with different
        // numbers.
        const bool mirror = force_mirror < 0 ? uniform() < 0.5 : force_mirror == 1;
        QPointF t(rec.travel_x, -rec.travel_y);
        if (mirror)
            t.setX(-t.x());
        const double jitter = uniform() * 0.6 - 0.3;
        // Turns the recording's travel, mirrored just as table_pos does it, onto from_dir, give or
        // take 0.3 radians.
        const double delta = std::atan2(from_dir.y(), from_dir.x()) - std::atan2(t.y(), t.x()) + jitter;

        LocalThrowPlan plan;
        plan.ti = ti;
        plan.n = n;
        plan.values = vals;
        plan.mirror = mirror;
        plan.delta = delta;

        std::vector<QPointF> rest;
        QPointF c;
        for (int i = 0; i < n && i < int(rec.die.size()); ++i) {
            const DiceFrame &last = rec.die[std::size_t(i)].frames.back();
            rest.push_back(table_pos(plan, last.x, last.y)); // origin is still (0, 0)
            c += rest.back();
        }
        c /= double(rest.size());
        // Slightly more than half a face's diagonal (0.707), so a flat die fits this square at any
        // angle.
        const double h = 0.72 * die_px;
        QPointF lo(1e300, 1e300), hi(-1e300, -1e300);
        for (const QPointF &p : rest) {
            lo = QPointF(std::min(lo.x(), p.x() - h), std::min(lo.y(), p.y() - h));
            hi = QPointF(std::max(hi.x(), p.x() + h), std::max(hi.y(), p.y() + h));
        }
        lo -= c;
        hi -= c;
        const QPointF room(landing.width() - (hi.x() - lo.x()), landing.height() - (hi.y() - lo.y()));
        const double overflow = std::max(0.0, -room.x()) + std::max(0.0, -room.y());
        const double u1 = uniform(), u2 = uniform();
        // Places the centroid of the resting dice. With 100 px to spare across and u1 at 0.25, the
        // group's left edge lies 25 px inside the landing. An axis without enough room is centred
        // instead, which also covers an empty landing.
        const QPointF target(
            room.x() >= 0 ? landing.x() - lo.x() + u1 * room.x() : landing.center().x() - (lo.x() + hi.x()) / 2,
            room.y() >= 0 ? landing.y() - lo.y() + u2 * room.y() : landing.center().y() - (lo.y() + hi.y()) / 2);
        // The rest points were measured with a zero origin, so this difference alone moves their
        // centroid onto the target.
        plan.origin = target - c;
        plan.fit_err = overflow;
        plan.land = landing;
        plan.dir = from_dir;
        if (best.is_empty() || overflow < best.fit_err)
            best = plan;
        if (overflow == 0)
            break;
    }
    return best;
}

std::vector<DiceMat3> DiceThrowGeometry::label_candidates(int top, int value)
{
    const DiceVec3 up = dice_tables::AXES[std::size_t(std::clamp(top, 0, 5))];
    const DiceVec3 want = dice_tables::LABEL_N[std::size_t(clamp_value(value) - 1)];
    std::vector<DiceMat3> out;
    for (const DiceMat3 &r : dice_tables::rotations())
        if (r * up == want)
            out.push_back(r);
    return out;
}

DiceMat3 DiceThrowGeometry::pick_label(int top, int value, int keep_axis)
{
    const std::vector<DiceMat3> all = label_candidates(top, value);
    std::vector<DiceMat3> preferred;
    // Prefers labels that leave the kept axis where it is, so the face the viewer sees in the
    // rattle keeps its value when the throw takes over. If no candidate does so, the resting value
    // still takes precedence and all of them are used.
    if (keep_axis >= 0 && keep_axis < 6) {
        const DiceVec3 k = dice_tables::AXES[std::size_t(keep_axis)];
        for (const DiceMat3 &r : all)
            if (r * k == k)
                preferred.push_back(r);
    }
    const std::vector<DiceMat3> &from = preferred.empty() ? all : preferred;
    const std::size_t i = std::min(std::size_t(uniform() * double(from.size())), from.size() - 1);
    return from[i];
}

void DiceThrowGeometry::finish(LocalThrowPlan &plan, const QList<int> &keep_axes)
{
    // Returning here leaves finished false, so to_variant omits the finished keys.
    if (plan.is_empty() || plan.ti >= int(_lib->throws.size()))
        return;
    const DiceThrowRecord &rec = _lib->throws[std::size_t(plan.ti)];
    plan.labels.clear();
    plan.rest_rects.clear();
    QRectF swept;
    const int n = std::min(plan.n, int(rec.die.size()));
    for (int i = 0; i < n; ++i) {
        const DiceDieRecord &die = rec.die[std::size_t(i)];
        const int value = clamp_value(i < plan.values.size() ? plan.values[i] : 1);
        const int keep = i < keep_axes.size() ? keep_axes[i] : -1;
        plan.labels.push_back(pick_label(die.top, value, keep));
        plan.rest_rects << rest_rect(plan, die.frames.back());
        for (std::size_t f = 0; f < die.frames.size(); f += 2) {
            const DiceFrame &fr = die.frames[f];
            const QPointF p = screen_pos(table_pos(plan, fr.x, fr.y), fr.z);
            // 0.87 is just over half a cube's space diagonal (0.866), so the square holds the die
            // in any pose, enlarged by its perspective scale.
            swept |= square(p, 0.87 * die_px * k(fr.z));
            swept |= square(p + shadow_offset(fr.z), 0.95 * die_px);
        }
    }
    plan.swept = swept;
    // Playback speed shortens the duration: 2 s recorded at speed 2 lasts 1 s. Zero or a negative
    // speed counts as 1.
    plan.dur = rec.dur / (speed > 0 ? speed : 1.0);
    plan.finished = true;
}

ThrowPlan DiceThrowGeometry::to_global(const LocalThrowPlan &plan, const QTransform &local_to_global,
                                       double launch_time, bool reduced)
{
    ThrowPlan out;
    if (plan.is_empty())
        return out;
    for (const QRectF &r : plan.rest_rects)
        out.rest_rects << local_to_global.mapRect(r);
    out.swept = local_to_global.mapRect(plan.swept);
    // The launch comes before the recording plays, so its time is added unscaled by speed.
    out.dur = plan.dur + launch_time;
    for (int v : plan.values)
        out.values << clamp_value(v);
    out.reduced = reduced;
    return out;
}

QPointF DiceThrowGeometry::view_center_local(const QPointF &view_center, const QSizeF &viewport,
                                             const QTransform &global_to_local)
{
    // Only x is tested, so a point with a negative y is still used as given.
    const QPointF g = view_center.x() < 0 ? QPointF(viewport.width() / 2, viewport.height() / 2) : view_center;
    return global_to_local.map(g);
}
