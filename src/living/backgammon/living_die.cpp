/*
 * Draws a die from a sheet of face views and animates its hops and throws. The fields value, yaw,
 * roll, z and size describe it; pose_of maps them to a sheet cell and offsets, and _pose applies
 * those to the face, glow and shadow. hop and throw_to share one _motion, so starting either ends
 * whatever was running, and they settle the die only if their tween ran to its end. on_frame fades
 * the face colour and pulses the waiting glow.
 */
#include "living/backgammon/living_die.h"

#include "core/frame_ticker.h"
#include "core/log.h"

#include <cmath>

namespace {

QColor eased(const QColor &from, const QColor &to, double f)
{
    return StageDraw::mix(from, to, f);
}

bool near_colour(const QColor &a, const QColor &b)
{
    // The fade closes a share of the gap per frame, so it needs a threshold to finish. Alpha is
    // not compared.
    return std::abs(a.redF() - b.redF()) + std::abs(a.greenF() - b.greenF()) + std::abs(a.blueF() - b.blueF()) < 0.003;
}

} // namespace

LivingDie::Pose LivingDie::pose_of(int value, int yaw, int roll, double z, double size)
{
    Pose o;
    o.k = size / SIDE_PX;
    // Two rows per value, one for each yaw: value 3 with yaw 1 is row (3 - 1) * 2 + 1 = 5.
    o.row = (std::clamp(value, 1, 6) - 1) * 2 + std::clamp(yaw, 0, 1);
    // In C++ the remainder keeps the sign of roll, so COLS is added before the second modulo; roll
    // -1 becomes the last column.
    o.col = ((roll % COLS) + COLS) % COLS;
    o.face_at = QPointF(0, -0.36 * size - z);
    o.glow_at = QPointF(0, -0.25 * size);
    o.glow_scale = QPointF(5, 3.6) * (size / 70);
    // With size 70 and z 175, u is 0.5 and the shadow's alpha is 0.62 * 0.65 = 0.403. A zero size
    // skips the division.
    const double u = size > 0 ? std::clamp(z / (5 * size), 0.0, 1.0) : 0.0;
    o.shadow_at = QPointF(size * (0.22 + 1.6 * u), size * (0.02 + 0.8 * u));
    o.shadow_scale = QPointF(size / 64 * 2.5, size / 64 * 1.6) * (1 - 0.3 * u);
    o.shadow_alpha = 0.62 * (1 - 0.7 * u);
    return o;
}

// Three arcs of falling height, peaking at h, 0.34 h and 0.12 h for t = 0.2, 0.52 and 0.72, then
// rest from 0.8 on.
double LivingDie::bounce(double t, double h)
{
    double a = 0, b = 0;
    if (t < 0) {
        return 0;
    } else if (t < 0.4) {
        a = 1.0;
        b = t / 0.4;
    } else if (t < 0.64) {
        a = 0.34;
        b = (t - 0.4) / 0.24;
    } else if (t < 0.8) {
        a = 0.12;
        b = (t - 0.64) / 0.16;
    } else {
        return 0;
    }
    return 4 * h * a * b * (1 - b);
}

LivingDie::LivingDie(QQuickItem *parent) : BoardSprite(parent), _rng(QRandomGenerator::global()->generate())
{
    _glow = new StageSprite(this);
    _glow->setZ(-1);
    _glow->setVisible(false);
}

LivingDie::~LivingDie() = default;

void LivingDie::setup(const QString &tex, const QString &dot, bool add)
{
    _tex = tex;
    _dot = dot;
    _add = add;
    make_shadow(dot);
    _glow->set_source(dot);
    _glow->set_additive(add);
    if (StageDraw::picture_size(tex).isEmpty())
        Log::warn(QStringLiteral("living die: the face sheet %1 cannot be read; the die is not drawn").arg(tex));
    _pose();
}

void LivingDie::set_value(int v)
{
    if (v < 1 || v > 6) {
        Log::warn(QStringLiteral("living die: no face for %1, showing 1").arg(v));
        v = 1;
    }
    value = v;
    _pose();
}

void LivingDie::set_yaw(int y)
{
    if (y != 0 && y != 1) {
        Log::warn(QStringLiteral("living die: no view %1 of a face, the first taken").arg(y));
        y = 0;
    }
    yaw = y;
    _pose();
}

QPointF LivingDie::center() const { return position() + _pose_now.face_at; }

void LivingDie::set_layer(int layer)
{
    _layer = layer;
    setZ(layer);
}

void LivingDie::on_frame(double dt)
{
    clock += dt;
    const QColor target = spent ? SPENT : QColor(Qt::white);
    const bool fading = !near_colour(_face, target);
    if (fading)
        _face = eased(_face, target, std::min(1.0, 10 * dt));
    // The glow test gives one more redraw after waiting ends: _pose then sets _glow_tint to alpha
    // 0, and the test no longer holds.
    if (fading || waiting || _glow_tint.alpha() > 0) {
        _pose();
        if (fading || waiting)
            FrameTicker::Instance()->wake();
    }
}

void LivingDie::_pose()
{
    if (!std::isfinite(z) || !std::isfinite(size) || size < 0) {
        Log::warn(QStringLiteral("living die: a height or size that is not a number, the resting die taken"));
        z = 0;
        size = 70;
    }
    // pose_of would clamp a value of 9 to face 6 without a word; caught here first, it becomes 1
    // and is logged.
    if (value < 1 || value > 6 || (yaw != 0 && yaw != 1)) {
        Log::warn(QStringLiteral("living die: no frame for value %1, view %2; 1 and the first view taken").arg(value).arg(yaw));
        value = std::clamp(value, 1, 6) == value ? value : 1;
        yaw = yaw == 1 ? 1 : 0;
    }
    _pose_now = pose_of(value, yaw, roll, z, size);
    const Pose &o = _pose_now;
    QList<FxSprite> out;
    const QSizeF sheet = StageDraw::picture_size(_tex);
    if (!sheet.isEmpty()) {
        const double cw = sheet.width() / COLS, ch = sheet.height() / ROWS;
        const QRectF cell(double(o.col) / COLS, double(o.row) / ROWS, 1.0 / COLS, 1.0 / ROWS);
        const QPointF x(cw / 2 * o.k, 0), y(0, ch / 2 * o.k);
        FxSprite face;
        face.tex = _tex;
        face.quad = {o.face_at - x - y, o.face_at + x - y, o.face_at + x + y, o.face_at - x + y};
        face.uv = {cell.topLeft(), cell.topRight(), cell.bottomRight(), cell.bottomLeft()};
        face.r = _face.redF();
        face.g = _face.greenF();
        face.b = _face.blueF();
        out << face;
    }
    set_sprites(std::move(out));
    QColor glow = WAIT_GLOW;
    glow.setAlphaF(float(std::clamp(0.62 + 0.22 * std::sin(3.2 * clock), 0.0, 1.0)));
    _glow_tint = waiting ? glow : QColor(0, 0, 0, 0);
    if (_glow) {
        _glow->setVisible(waiting);
        _glow->setPosition(o.glow_at);
        _glow->set_stretch(o.glow_scale);
        _glow->set_color(glow);
    }
    place_shadow(position() + o.shadow_at, o.shadow_scale, o.shadow_alpha, true);
}

QCoro::Task<bool> LivingDie::hop(QPointF to, double s, double h, double dur)
{
    // Ended before position, size and z are read, so the hop starts from wherever the last
    // movement had got to.
    _motion.end();
    waiting = false;
    set_layer(AIR);
    const QPointF from = position();
    const double s0 = size, z0 = z;
    Tween *t = _motion.run(dur, [this, from, to, s0, s, z0, h](double f) {
        setPosition(from + (to - from) * f);
        size = s0 + (s - s0) * f;
        z = z0 * (1 - f) + 4 * h * f * (1 - f);
        _pose();
    });
    if (!co_await _motion.wait(t))
        co_return false;
    setPosition(to);
    size = s;
    z = 0;
    set_layer(0);
    _pose();
    co_return true;
}

QCoro::Task<bool> LivingDie::throw_to(QPointF from, QPointF to, double s0, double s1, int v, int dir, double h,
                                      double dur)
{
    _motion.end();
    waiting = false;
    spent = false;
    _face = Qt::white;
    set_value(v);
    const int d = dir < 0 ? -1 : 1;
    set_layer(AIR);
    // The upper bound is exclusive, so this is 34 to 42 roll steps.
    const int n = int(_rng.bounded(34, 43));
    setPosition(from);
    size = s0;
    Tween *t = _motion.run(dur, [this, from, to, s0, s1, d, h, n](double f) {
        // Fast at first and slowing toward the end: at f = 0.5, u is already about 0.73.
        const double u = 1 - std::pow(1 - f, 1.9);
        setPosition(from + (to - from) * u);
        size = s0 + (s1 - s0) * u;
        z = bounce(f, h);
        // The first arc of bounce ends at 0.4, so the die leaves the air layer when it first
        // touches down.
        if (f > 0.4 && _layer != 0)
            set_layer(0);
        // Counts the remaining steps down to 0, so the throw ends on column 0 of the value set
        // above. With n 40 it starts at 40 and has 11 left at f = 0.5; the -0.3 lets it reach 0
        // slightly before the end.
        roll = -d * int(std::ceil(n * (1 - u) - 0.3));
        _pose();
    });
    if (!co_await _motion.wait(t))
        co_return false;
    setPosition(to);
    size = s1;
    roll = 0;
    z = 0;
    set_layer(0);
    _pose();
    co_return true;
}
