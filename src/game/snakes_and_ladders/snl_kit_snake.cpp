/*
 * Shapes, animates and paints a snake in board units. setup() chooses the curve and stores the arc
 * lengths and the rest pose; step() then advances the phases and timers and asks for repaints.
 * batches() turns that state into triangles, which updatePaintNode() scales to the item's width.
 * Until setup() has run, _built is false and stepping, hit tests and drawing do nothing. ride(),
 * strike() and set_awake() only change state that later steps and frames pick up.
 */
#include "game/snakes_and_ladders/snl_kit_snake.h"

#include "core/frame_ticker.h"
#include "game/snakes_and_ladders/snl_board_layout.h"

#include <QQuickWindow>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

double len(QPointF p) { return std::hypot(p.x(), p.y()); }
// A zero vector gives (1, 0), so callers get a usable direction even where two points coincide.
QPointF unit(QPointF p)
{
    const double l = len(p);
    return l > 0 ? p / l : QPointF(1, 0);
}
// Inside the rectangle both terms are 0. For a rectangle from (0, 0) to (10, 10), the point (13,
// 4) gives dx 3 and dy 0, so 3.
double dist_to_rect(QPointF p, const QRectF &r)
{
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// The tongue's line: white across its width, soft at both edges, so it reads antialiased.
QImage line_picture()
{
    QImage img(4, 16, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 16; ++y) {
        // Row 0 gets 0.5 / 4 = 0.125, rows 4 to 11 are opaque, and row 15 mirrors row 0. The
        // colour channels equal the alpha because the format is premultiplied.
        const double e = std::clamp(std::min(y + 0.5, 15.5 - y) / 4.0, 0.0, 1.0);
        const uchar a = uchar(qRound(255 * e));
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, qRgba(a, a, a, a));
    }
    return img;
}

// A picture of `px` pixels whose pixel `anchor` sits at `at`, turned by `rot`, scaled by k.
void place_picture(SnlGpu::Vertices &v, QPointF at, QPointF anchor, QSizeF px, double rot, double k, const QColor &c)
{
    // The picture's own x and y axes after the turn. The anchor pixel has offset zero, so it stays
    // on `at` for any rotation or scale.
    const QPointF ax(std::cos(rot), std::sin(rot)), ay(-std::sin(rot), std::cos(rot));
    auto corner = [&](double x, double y) {
        const QPointF d((x - anchor.x()) * k, (y - anchor.y()) * k);
        return SnlGpu::vertex(at + ax * d.x() + ay * d.y(), {x / px.width(), y / px.height()}, c);
    };
    const SnlGpu::Vertex a = corner(0, 0), b = corner(px.width(), 0), d = corner(0, px.height()),
                         e = corner(px.width(), px.height());
    v << a << b << d << b << e << d;
}

// A line of width w from a to b (the soft edges widen it a little).
void line(SnlGpu::Vertices &v, QPointF a, QPointF b, double w, const QColor &c)
{
    const QPointF d = b - a;
    const double l = len(d);
    // The tongue has length 0 at the start of a flick; leaving here avoids a division by zero
    // below.
    if (l <= 0)
        return;
    // The offset to each side is 0.75 w, so a line of 2.4 becomes a quad 3.6 wide whose outer
    // quarters fade out.
    const QPointF n = QPointF(-d.y(), d.x()) / l * (w * 0.75);
    const SnlGpu::Vertex a0 = SnlGpu::vertex(a - n, {0, 0}, c), a1 = SnlGpu::vertex(a + n, {0, 1}, c),
                         b0 = SnlGpu::vertex(b - n, {1, 0}, c), b1 = SnlGpu::vertex(b + n, {1, 1}, c);
    v << a0 << a1 << b0 << b0 << a1 << b1;
}

} // namespace

SnlKitSnake::SnlKitSnake(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents, true);
    // The packaged pictures; the resolver may serve installed ones in their place.
    const QString kit = QStringLiteral("qrc:/") + KIT;
    for (int i = 0; i < LOOKS; ++i) {
        skins << QUrl(kit + QStringLiteral("skin_%1.png").arg(i));
        heads << QUrl(kit + QStringLiteral("head_%1.png").arg(i));
    }
    shadow_tex = QUrl(kit + QStringLiteral("body_shadow.png"));
    dot_tex = QUrl(kit + QStringLiteral("head_shadow.png"));
    // Painting reads the chosen URLs, not the lists, so the choice has to be made again before the
    // repaint.
    connect(this, &SnlKitSnake::pictures_changed, this, [this] {
        _pick_pictures();
        update();
    });
    _ticker = FrameTicker::Instance()->add(this, [this](double dt) { step(dt); });
}

SnlKitSnake::~SnlKitSnake()
{
    // The callback captures this item, so it must be taken off the ticker before the item is gone.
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
    // The top 53 bits are what a double holds exactly, so the result runs from 0 up to but not
    // including 1.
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

// Puts the control points a third of the way in from each end and pushes them to opposite sides,
// which makes an S. From (0, 0) to (100, 0) with k 0.5 they land on (33, 50) and (67, -50); a
// negative k mirrors the shape. The floor on d avoids dividing by zero when both ends coincide.
void SnlKitSnake::_set_bend(double k)
{
    _bend = k;
    const double d = std::max(len(_tail_to - _head_from), 0.001);
    const QPointF dir = (_tail_to - _head_from) / d;
    const QPointF perp(-dir.y(), dir.x());
    _c1 = _head_from + dir * (0.33 * d) + perp * (k * d);
    _c2 = _tail_to - dir * (0.33 * d) - perp * (k * d);
}

// Leaves the tried bend set, and setup() relies on that: the first k that fits is already in place
// when this returns true.
bool SnlKitSnake::_fits(double k)
{
    _set_bend(k);
    // With the default half width of 15 the margin is 19.5, so the 25 sampled points must lie
    // between 19.5 and 944.2 on both axes.
    const double m = 1.3 * half_w;
    const QRectF inner(m, m, GRID - 2 * m, GRID - 2 * m);
    for (int i = 0; i <= 24; ++i)
        if (!inner.contains(_bezier(i / 24.0)))
            return false;
    if (_c1 != _head_from) {
        // The head picture reaches past the curve's start, so its tip is tested too. With the
        // defaults the reach is 112 * 15 / 64 + 8 = 34.25 units, pointing away from the body.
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
    _look = look;
    _pick_pictures();
    _head_from = SnlBoardLayout::CellAttachPoint(from_cell, to_cell);
    _tail_to = SnlBoardLayout::CellAttachPoint(to_cell, from_cell);
    // The seed fixes the whole sequence. The sway phase, breath phase, tongue delay and idle
    // countdown are drawn in this order, so moving one changes the values after it.
    _rng = quint64(seed_value);
    _sway_phase = _random() * 2 * PI;
    _breath_phase = _random() * 2 * PI;
    _tongue_delay = 1.5 + _random() * 4.5;

    // Tries each bend to both sides before flattening it: 0.5, -0.5, 0.35, -0.35 and so on for six
    // sizes. If none fits, a bend of 0 puts the control points on the straight line between the
    // ends.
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

    // Running length up to each sample, which _param_at() inverts. It needs the final bend, so it
    // comes after the search.
    _arc[0] = 0;
    for (int i = 1; i <= N; ++i)
        _arc[i] = _arc[i - 1] + len(_bezier(i / double(N)) - _bezier((i - 1) / double(N)));
    for (int i = 0; i <= N; ++i) {
        const double t = i / double(N);
        _rest_p[i] = _bezier(t);
        const QPointF d = unit(_derivative(t));
        _rest_n[i] = QPointF(-d.y(), d.x());
        _rest_hw[i] = _hw_at(t);
        // Zero at both ends and 1 in the middle, so the sway leaves the head and tail on their
        // cells.
        _env[i] = std::sin(PI * t);
    }
    _built = true;
    // A random start within one idle interval lets snakes with different seeds repaint on
    // different frames.
    _idle_countdown = _random() / IDLE_FPS;
    emit cells_changed();
    _redraw();
}

void SnlKitSnake::_pick_pictures()
{
    auto pick = [this](const QList<QUrl> &list) {
        const int n = int(list.size());
        // Wraps any look into the list, negative ones too: with five pictures 7 gives 2 and -1
        // gives 4. An empty list gives an empty URL.
        return n > 0 ? list[((_look % n) + n) % n] : QUrl();
    };
    _skin_url = pick(skins);
    _head_url = pick(heads);
}

double SnlKitSnake::length() const { return _built ? _arc[N] : 0.0; }

// Turns a fraction of the body's length into a curve parameter, so that even steps of f cover even
// distances. It finds the segment holding that length and interpolates in it: halfway between
// samples 2 and 3 gives 2.5 / 60. The 0.001 floor covers segments of no length.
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

// Keeps the caller's fraction for the property and the matching curve parameter for drawing. Any
// negative value ends the ride.
void SnlKitSnake::ride(double f)
{
    _ride_fraction = f < 0 ? -1.0 : f;
    _ride = f < 0 ? -1.0 : _param_at(f);
}

// Sets only the target; step() moves _wake towards it at 1.5 per second, so a full change takes
// two thirds of a second.
void SnlKitSnake::set_awake(bool on) { _wake_target = on ? 1.0 : 0.0; }

// Skips the waking ramp and restarts the tongue and the lunge from their beginnings. The snake
// stays awake afterwards until set_awake(false).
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
        // Tests the curve at rest, without sway. 1.55 is the widening batches() gives the body's
        // shadow, and 11 adds room around it.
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
    // The change is limited to the step's share, so it lands on the target without overshooting.
    _wake += std::clamp(_wake_target - _wake, -1.5 * dt, 1.5 * dt);
    // The sway fades out during a ride, because ride_point() lies on the rest curve and the drawn
    // body has to settle onto it.
    const double sway_target = _ride >= 0 ? 0.0 : 1.0;
    _sway_factor += std::clamp(sway_target - _sway_factor, -3 * dt, 3 * dt);
    // Phases are summed from dt, so a change of speed while waking does not make the body jump.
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
            // The flick is over and no longer counts as busy, so this repaint removes the tongue's
            // last picture.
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
            // Halfway up, at 0.06 s, this gives 1 - 0.25 = 0.75.
            _strike = 1 - (1 - u) * (1 - u);
        } else if (_strike_time < 0.47) {
            _strike = std::cos((_strike_time - 0.12) / 0.35 * PI / 2);
        } else {
            _strike = 0;
            _strike_time = -1;
        }
        // Also set on the step that ends the strike, so the head is drawn back at rest.
        busy = true;
    }
    if (_ride >= 0)
        busy = true;

    _idle_countdown -= dt;
    if (busy) {
        _redraw();
    } else if (_idle_countdown <= 0) {
        // Keeps the remainder so the idle rate holds on average: -0.01 becomes about 0.023. A
        // countdown far below zero after a busy spell is brought back at once, without a run of
        // extra repaints.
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
    // The sway reaches 4 units asleep and 7 awake. Later samples lag behind in phase, so the wave
    // runs from head to tail.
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

const QList<quint16> &SnlKitSnake::strip_indices()
{
    static const QList<quint16> idx = [] {
        QList<quint16> out;
        out.reserve(N * 6);
        for (int i = 0; i < N; ++i) {
            // Follows the vertex pairs made in batches(): segment 1 uses vertices 2 to 5 as 2 3 4
            // and 4 3 5. Both strips have N + 1 pairs and can share the list.
            const quint16 a = quint16(2 * i);
            out << a << quint16(a + 1) << quint16(a + 2) << quint16(a + 2) << quint16(a + 1) << quint16(a + 3);
        }
        return out;
    }();
    return idx;
}

std::array<SnlGpu::Vertices, SnlKitSnake::BATCHES> SnlKitSnake::batches(QSizeF head_px) const
{
    std::array<SnlGpu::Vertices, BATCHES> out;
    if (!_built)
        return out;
    const auto p = body_points();
    const double swell = 1 + 0.035 * std::sin(_breath_phase);
    std::array<double, N + 1> hw{};
    std::array<QPointF, N + 1> n{};
    for (int i = 0; i <= N; ++i) {
        hw[i] = _rest_hw[i] * swell;
        if (_ride >= 0) {
            // The bulge is 1.4 times the width at the rider and about 1.15 times at 0.05 along the
            // curve from it.
            const double g = (i / double(N) - _ride) / 0.05;
            hw[i] *= 1 + 0.4 * std::exp(-g * g);
        }
        // Normals come from the swaying points, not the rest pose. At the ends the missing
        // neighbour is replaced by the point itself.
        const QPointF d = unit(p[std::min(i + 1, N)] - p[std::max(i - 1, 0)]);
        n[i] = QPointF(-d.y(), d.x());
    }
    // Two vertices per sample, v 0 on the normal's side; u grows with the body's width
    // when tiled, so the skin repeats every two body widths.
    auto strip = [&](SnlGpu::Vertices &v, double factor, QPointF off, const QColor &c, bool tiled) {
        v.reserve(2 * (N + 1));
        double u = 0;
        for (int i = 0; i <= N; ++i) {
            if (tiled && i > 0)
                u += len(p[i] - p[i - 1]) / (4 * std::max((hw[i] + hw[i - 1]) / 2, 0.5));
            v << SnlGpu::vertex(p[i] + off + n[i] * hw[i] * factor, {u, 0}, c)
              << SnlGpu::vertex(p[i] + off - n[i] * hw[i] * factor, {u, 1}, c);
        }
    };
    const QColor shade = QColor::fromRgbF(0, 0, 0, 0.5f);
    strip(out[BODY_SHADOW], 1.55, SHADOW_OFF, shade, false);

    // The head is aimed from a point about 25 units down the body, which steadies it against the
    // sway. A length of 600 has segments of 10, so sample 3 is used.
    const int kneck = std::clamp(int(std::lround(25.0 / std::max(_arc[N] / N, 1.0))), 2, 14);
    const QPointF fwd = unit(p[0] - p[kneck]);
    const double hs = half_w / NECK_R;
    const QPointF hp = p[0] + fwd * (5 * _strike);
    const double rot = std::atan2(fwd.y(), fwd.x()) + 0.07 * std::sin(0.7 * _sway_phase) * _wake;
    const QSizeF blob(3.6 * half_w, 2.9 * half_w);
    place_picture(out[HEAD_SHADOW], hp + SHADOW_OFF, QPointF(blob.width() / 2, blob.height() / 2), blob, rot, 1, shade);

    strip(out[BODY], STRIP_H / TUBE_D, {}, Qt::white, true);

    if (_tongue >= 0) {
        // Goes out and back twice per flick, with peaks at 0.25 and 0.75.
        const double e = std::abs(std::sin(2 * PI * _tongue));
        // Starts slightly inside the snout; the head batch comes later and covers the root.
        const QPointF snout = hp + QPointF(std::cos(rot), std::sin(rot)) * ((SNOUT_X - HEAD_ANCHOR.x()) * hs * 0.93);
        const double da = rot + 0.12 * std::sin(30 * _t);
        const QPointF dir(std::cos(da), std::sin(da));
        const double l = 13 * e;
        const QPointF mid = snout + dir * (0.62 * l);
        const QColor tc = QColor::fromRgbF(0.62f, 0.08f, 0.14f);
        line(out[TONGUE], snout, mid, 2.4, tc);
        for (double s : {0.5, -0.5})
            line(out[TONGUE], mid, mid + QPointF(std::cos(da + s), std::sin(da + s)) * (0.42 * l), 1.8, tc);
    }
    // An empty size would divide by zero in the texture coordinates.
    if (!head_px.isEmpty())
        place_picture(out[HEAD], hp, HEAD_ANCHOR, head_px, rot, hs * (1 + 0.06 * _strike), Qt::white);
    return out;
}

QSGNode *SnlKitSnake::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = static_cast<SnlGpu::Root *>(old);
    if (!root)
        root = new SnlGpu::Root(BATCHES);
    QSGTexture *skin = root->texture(window(), _skin_url, true);
    QSGTexture *head = root->texture(window(), _head_url);
    std::array<SnlGpu::Vertices, BATCHES> parts;
    // Nothing without the body's pictures; the shadows are left out when theirs are missing.
    if (_built && skin && head && width() > 0) {
        parts = batches(SnlGpu::picture(_head_url).size());
        const double k = width() / GRID;
        for (auto &part : parts)
            for (SnlGpu::Vertex &v : part)
                v.x = float(v.x * k), v.y = float(v.y * k);
    }
    static const QImage line_img = line_picture();
    QSGTexture *tex[BATCHES] = {root->texture(window(), shadow_tex), root->texture(window(), dot_tex), skin,
                                root->texture(window(), QStringLiteral("#tongue"), line_img), head};
    for (int i = 0; i < BATCHES; ++i) {
        // The two strips need the shared index list; the other batches already list their vertices
        // triangle by triangle.
        const bool strip = i == BODY_SHADOW || i == BODY;
        root->set_batch(i, tex[i], parts[i], SnlFxMaterial::Mix, strip ? &strip_indices() : nullptr);
        _drawn[i] = root->triangles(i);
    }
    return root;
}
