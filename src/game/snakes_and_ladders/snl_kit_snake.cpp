#include "game/snakes_and_ladders/snl_kit_snake.h"
#include "game/snakes_and_ladders/snl_mesh.h"

#include "core/frame_ticker.h"
#include "game/snakes_and_ladders/snl_board_layout.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

double len(QPointF p) { return std::hypot(p.x(), p.y()); }
QPointF unit(QPointF p)
{
    const double l = len(p);
    return l > 0 ? p / l : QPointF(1, 0);
}
double dist_to_rect(QPointF p, const QRectF &r)
{
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// Skin and belly colours by look.
const QColor LOOKS[][2] = {{QColor(0x4f, 0x9a, 0x3a), QColor(0xd9, 0xc2, 0x5a)},
                           {QColor(0xb8, 0x3a, 0x2e), QColor(0xf0, 0xa0, 0x50)},
                           {QColor(0x3a, 0x5f, 0xb0), QColor(0x9c, 0xd0, 0xf0)},
                           {QColor(0x7a, 0x3a, 0x9a), QColor(0xe0, 0x9c, 0xe8)},
                           {QColor(0xc8, 0x8a, 0x1e), QColor(0x5a, 0x3a, 0x1a)}};

struct Tris
{
    SnlMesh::Vertices v;
    double k = 1;
    void vert(QPointF p, const QColor &c)
    {
        v.append(SnlMesh::vertex(p * k, c));
    }
    void tri(QPointF a, QPointF b, QPointF c, const QColor &col)
    {
        vert(a, col);
        vert(b, col);
        vert(c, col);
    }
    void quad(QPointF a, QPointF b, QPointF c, QPointF d, const QColor &col)
    {
        tri(a, b, c, col);
        tri(b, d, c, col);
    }
    void line(QPointF a, QPointF b, double w, const QColor &col)
    {
        const QPointF d = b - a;
        const double l = len(d);
        if (l <= 0)
            return;
        const QPointF n = QPointF(-d.y(), d.x()) / l * (w / 2);
        quad(a + n, a - n, b + n, b - n, col);
    }
    void ellipse(QPointF c, double rx, double ry, double rot, const QColor &col)
    {
        const int n = 20;
        const double cr = std::cos(rot), sr = std::sin(rot);
        auto at = [&](int i) {
            const double a = 2 * PI * i / n;
            const double x = std::cos(a) * rx, y = std::sin(a) * ry;
            return c + QPointF(x * cr - y * sr, x * sr + y * cr);
        };
        for (int i = 0; i < n; ++i)
            tri(c, at(i), at(i + 1), col);
    }
};

} // namespace

SnlKitSnake::SnlKitSnake(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    _ticker = FrameTicker::Instance()->add(this, [this](double dt) { step(dt); });
}

SnlKitSnake::~SnlKitSnake()
{
    if (FrameTicker *t = FrameTicker::Instance())
        t->remove(_ticker);
}

double SnlKitSnake::_random()
{
    // splitmix64: small, seedable and the same on every platform.
    quint64 z = (_rng += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return double(z >> 11) / double(1ULL << 53);
}

QPointF SnlKitSnake::_bezier(double t) const
{
    const double u = 1 - t;
    return _head_from * (u * u * u) + _c1 * (3 * u * u * t) + _c2 * (3 * u * t * t) + _tail_to * (t * t * t);
}

QPointF SnlKitSnake::_derivative(double t) const
{
    const double u = 1 - t;
    return (_c1 - _head_from) * (3 * u * u) + (_c2 - _c1) * (6 * u * t) + (_tail_to - _c2) * (3 * t * t);
}

void SnlKitSnake::_set_bend(double k)
{
    _bend = k;
    const double d = std::max(len(_tail_to - _head_from), 0.001);
    const QPointF dir = (_tail_to - _head_from) / d;
    const QPointF perp(-dir.y(), dir.x());
    _c1 = _head_from + dir * (0.33 * d) + perp * (k * d);
    _c2 = _tail_to - dir * (0.33 * d) - perp * (k * d);
}

bool SnlKitSnake::_fits(double k)
{
    _set_bend(k);
    const double m = 1.3 * half_w;
    const QRectF inner(m, m, GRID - 2 * m, GRID - 2 * m);
    for (int i = 0; i <= 24; ++i)
        if (!inner.contains(_bezier(i / 24.0)))
            return false;
    if (_c1 != _head_from) {
        const double reach = (SNOUT_X - HEAD_ANCHOR.x()) * half_w / NECK_R + 8;
        const QPointF snout = _head_from + unit(_head_from - _c1) * reach;
        if (!QRectF(2, 2, GRID - 4, GRID - 4).contains(snout))
            return false;
    }
    return true;
}

void SnlKitSnake::setup(int from_cell, int to_cell, int look, int seed_value)
{
    _head_cell = from_cell;
    _tail_cell = to_cell;
    constexpr int looks = int(std::size(LOOKS));
    const int li = ((look % looks) + looks) % looks;
    _skin = LOOKS[li][0];
    _belly = LOOKS[li][1];
    _head_from = SnlBoardLayout::CellAttachPoint(from_cell, to_cell);
    _tail_to = SnlBoardLayout::CellAttachPoint(to_cell, from_cell);
    _rng = quint64(seed_value);
    _sway_phase = _random() * 2 * PI;
    _breath_phase = _random() * 2 * PI;
    _tongue_delay = 1.5 + _random() * 4.5;

    double k = curve;
    bool found = false;
    for (int attempt = 0; attempt < 6 && !found; ++attempt) {
        for (double s : {k, -k})
            if (_fits(s)) {
                found = true;
                break;
            }
        if (!found)
            k *= 0.7;
    }
    if (!found)
        _set_bend(0);

    _arc[0] = 0;
    for (int i = 1; i <= N; ++i)
        _arc[i] = _arc[i - 1] + len(_bezier(i / double(N)) - _bezier((i - 1) / double(N)));
    for (int i = 0; i <= N; ++i) {
        const double t = i / double(N);
        _rest_p[i] = _bezier(t);
        const QPointF d = unit(_derivative(t));
        _rest_n[i] = QPointF(-d.y(), d.x());
        _rest_hw[i] = _hw_at(t);
        _env[i] = std::sin(PI * t);
    }
    _built = true;
    _idle_countdown = _random() / IDLE_FPS;
    emit cells_changed();
    _redraw();
}

double SnlKitSnake::length() const { return _built ? _arc[N] : 0.0; }

double SnlKitSnake::_param_at(double f) const
{
    f = std::clamp(f, 0.0, 1.0);
    if (!_built)
        return f;
    const double s = f * _arc[N];
    for (int i = 1; i <= N; ++i)
        if (_arc[i] >= s)
            return ((i - 1) + (s - _arc[i - 1]) / std::max(_arc[i] - _arc[i - 1], 0.001)) / N;
    return 1.0;
}

QPointF SnlKitSnake::ride_point(double f) const { return _built ? _bezier(_param_at(f)) : QPointF(); }

void SnlKitSnake::ride(double f) { _ride = f < 0 ? -1.0 : _param_at(f); }

void SnlKitSnake::set_awake(bool on) { _wake_target = on ? 1.0 : 0.0; }

void SnlKitSnake::strike()
{
    _wake = _wake_target = 1.0;
    _tongue = 0;
    _strike_time = 0;
    FrameTicker::Instance()->wake();
}

bool SnlKitSnake::covers(QRectF rect) const
{
    if (!_built)
        return false;
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        if (dist_to_rect(_bezier(t), rect) < _hw_at(t) * 1.55 + 11)
            return true;
    }
    return dist_to_rect(_head_from, rect) < 2.8 * half_w;
}

void SnlKitSnake::step(double dt)
{
    if (!_built || dt <= 0)
        return;
    _t += dt;
    _wake += std::clamp(_wake_target - _wake, -1.5 * dt, 1.5 * dt);
    const double sway_target = _ride >= 0 ? 0.0 : 1.0;
    _sway_factor += std::clamp(sway_target - _sway_factor, -3 * dt, 3 * dt);
    _sway_phase += dt * (1.1 + 1.1 * _wake);
    _breath_phase += dt * 2 * PI * 0.3;

    bool busy = false;
    if (_tongue < 0) {
        _tongue_delay -= dt * (1.0 + 1.5 * _wake);
        if (_tongue_delay <= 0) {
            _tongue = 0;
            _tongue_delay = 3.5 + _random() * 4.5;
        }
    } else {
        _tongue += dt / 0.55;
        if (_tongue >= 1) {
            _tongue = -1;
            _redraw();
        }
    }
    if (_tongue >= 0)
        busy = true;

    if (_strike_time >= 0) {
        // Up in 0.12 s (ease out), down in 0.35 s (sine).
        _strike_time += dt;
        if (_strike_time < 0.12) {
            const double u = _strike_time / 0.12;
            _strike = 1 - (1 - u) * (1 - u);
        } else if (_strike_time < 0.47) {
            _strike = std::cos((_strike_time - 0.12) / 0.35 * PI / 2);
        } else {
            _strike = 0;
            _strike_time = -1;
        }
        busy = true;
    }
    if (_ride >= 0)
        busy = true;

    _idle_countdown -= dt;
    if (busy) {
        _redraw();
    } else if (_idle_countdown <= 0) {
        _idle_countdown = std::fmod(_idle_countdown, 1.0 / IDLE_FPS);
        if (_idle_countdown < 0)
            _idle_countdown += 1.0 / IDLE_FPS;
        _redraw();
    }
}

void SnlKitSnake::_redraw()
{
    ++_redraws;
    update();
}

std::array<QPointF, SnlKitSnake::N + 1> SnlKitSnake::body_points() const
{
    std::array<QPointF, N + 1> p{};
    const double amp = (4 + 3 * _wake) * _sway_factor;
    const double step = 2 * PI * 1.15 / N;
    for (int i = 0; i <= N; ++i)
        p[i] = _rest_p[i] + _rest_n[i] * (amp * std::sin(_sway_phase - i * step) * _env[i]);
    return p;
}

void SnlKitSnake::geometryChange(const QRectF &now, const QRectF &old)
{
    QQuickItem::geometryChange(now, old);
    update();
}

QSGNode *SnlKitSnake::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    Tris b;
    b.k = width() / GRID;
    if (_built && width() > 0) {
        const auto p = body_points();
        const double swell = 1 + 0.035 * std::sin(_breath_phase);
        std::array<double, N + 1> hw{};
        std::array<QPointF, N + 1> n{};
        for (int i = 0; i <= N; ++i) {
            hw[i] = _rest_hw[i] * swell;
            if (_ride >= 0) {
                const double g = (i / double(N) - _ride) / 0.05;
                hw[i] *= 1 + 0.4 * std::exp(-g * g);
            }
            const QPointF d = unit(p[std::min(i + 1, N)] - p[std::max(i - 1, 0)]);
            n[i] = QPointF(-d.y(), d.x());
        }
        auto strip = [&](double factor, QPointF off, const QColor &c) {
            for (int i = 0; i < N; ++i) {
                const QPointF a0 = p[i] + off + n[i] * hw[i] * factor, a1 = p[i] + off - n[i] * hw[i] * factor;
                const QPointF b0 = p[i + 1] + off + n[i + 1] * hw[i + 1] * factor,
                              b1 = p[i + 1] + off - n[i + 1] * hw[i + 1] * factor;
                b.quad(a0, a1, b0, b1, c);
            }
        };
        strip(1.55, SHADOW_OFF, QColor::fromRgbF(0, 0, 0, 0.35));
        strip(STRIP_H / TUBE_D, {}, _skin);
        strip(0.45, {}, _belly);

        const double step_len = _arc[N] / N;
        const int kneck = std::clamp(int(std::lround(25.0 / std::max(step_len, 1.0))), 2, 14);
        const QPointF fwd = unit(p[0] - p[kneck]);
        const double hs = half_w / NECK_R;
        const QPointF hp = p[0] + fwd * (5 * _strike);
        const double rot = std::atan2(fwd.y(), fwd.x()) + 0.07 * std::sin(0.7 * _sway_phase) * _wake;
        const QPointF ahead(std::cos(rot), std::sin(rot));
        b.ellipse(hp + SHADOW_OFF, 1.8 * half_w, 1.45 * half_w, rot, QColor::fromRgbF(0, 0, 0, 0.35));
        if (_tongue >= 0) {
            const double e = std::abs(std::sin(2 * PI * _tongue));
            const QPointF snout = hp + ahead * ((SNOUT_X - HEAD_ANCHOR.x()) * hs * 0.93);
            const double da = rot + 0.12 * std::sin(30 * _t);
            const QPointF dir(std::cos(da), std::sin(da));
            const double l = 13 * e;
            const QPointF mid = snout + dir * (0.62 * l);
            const QColor tc = QColor::fromRgbF(0.62, 0.08, 0.14);
            b.line(snout, mid, 2.4, tc);
            for (double s : {0.5, -0.5})
                b.line(mid, mid + QPointF(std::cos(da + s), std::sin(da + s)) * (0.42 * l), 1.8, tc);
        }
        // Head: a rounded wedge from the neck to the snout, with two eyes.
        const double grow = 1 + 0.06 * _strike;
        const double reach = (SNOUT_X - HEAD_ANCHOR.x()) * hs * grow;
        b.ellipse(hp + ahead * (reach * 0.35), reach * 0.75, half_w * 1.15 * grow, rot, _skin.darker(115));
        const QPointF side(-ahead.y(), ahead.x());
        for (double s : {1.0, -1.0}) {
            const QPointF eye = hp + ahead * (reach * 0.45) + side * (s * half_w * 0.55 * grow);
            b.ellipse(eye, 3.2 * grow, 3.2 * grow, rot, QColor(0xf6, 0xe8, 0x6a));
            b.ellipse(eye, 1.3 * grow, 2.4 * grow, rot, QColor(0x14, 0x10, 0x08));
        }
    }
    return SnlMesh::node(old, b.v);
}
