#pragma once

// What the cave's pictures share: a seeded random source, value noise, the light of the
// one fire falling off into the blue dark, and a rock outline that wanders.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cave_art {

constexpr int PLATE_W = 2560, PLATE_H = 1440;
// Where the campfire burns on the plate: every layer is lit from here.
constexpr double FIRE_X = 1280, FIRE_Y = 930;

class Rng
{
public:
    explicit Rng(uint32_t seed) : _s(seed ? seed : 1) {}
    uint32_t next()
    {
        _s ^= _s << 13;
        _s ^= _s >> 17;
        _s ^= _s << 5;
        return _s;
    }
    double uniform(double lo = 0, double hi = 1) { return lo + (hi - lo) * (next() / 4294967296.0); }

private:
    uint32_t _s;
};

inline double hash2(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0xffffff);
}

// Smooth value noise in 0..1.
inline double value_noise(double x, double y, uint32_t seed)
{
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    const double a = hash2(xi, yi, seed), b = hash2(xi + 1, yi, seed);
    const double c = hash2(xi, yi + 1, seed), d = hash2(xi + 1, yi + 1, seed);
    return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uy;
}

inline double fbm(double x, double y, uint32_t seed, int octaves = 4)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * value_noise(x, y, seed + uint32_t(i) * 101u);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

// The fire's light at a plate point: 0 far away, 1 at the fire; `reach` in plate units.
inline double fire_light(double x, double y, double reach = 520)
{
    const double dx = (x - FIRE_X), dy = (y - FIRE_Y) * 1.45;
    const double d = std::sqrt(dx * dx + dy * dy) / reach;
    return std::exp(-d * std::sqrt(d + 0.25));
}

// Calls fn(x, y, pixel, alpha) for each pixel with some alpha (premultiplied), storing what
// it returns in its place.
template<typename Fn>
inline void each_opaque(QImage &img, Fn fn)
{
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a != 0)
                line[x] = fn(x, y, p, a);
        }
    }
}

// Relights an albedo picture: blue ambient everywhere, the fire's warm light near it,
// a little fine grain. `depth` dims farther layers (1 near, smaller far). Alpha stays.
inline void light_layer(QImage &img, double depth, double warm_gain, uint32_t seed)
{
    const QVector3D ambient(0.16f, 0.24f, 0.44f), warm(1.0f, 0.58f, 0.26f);
    each_opaque(img, [&](int x, int y, QRgb p, int a) {
        // Premultiplied: work on the colour, then premultiply again.
        const double r = qRed(p) * 255.0 / a / 255.0, g = qGreen(p) * 255.0 / a / 255.0, b = qBlue(p) * 255.0 / a / 255.0;
        const double l = fire_light(x, y) * warm_gain;
        const double grain = 0.94 + 0.12 * hash2(x, y, seed);
        // The roof lies in deeper dark than the floor.
        const double k = depth * grain * (0.55 + 0.45 * std::min(1.0, y / 900.0));
        const double lr = ambient.x() * k + warm.x() * l * 2.1 * depth, lg = ambient.y() * k + warm.y() * l * 2.1 * depth,
                     lb = ambient.z() * k + warm.z() * l * 2.1 * depth;
        auto ch = [a](double v) { return std::clamp(int(v * a), 0, a); };
        return qRgba(ch(r * lr), ch(g * lg), ch(b * lb), a);
    });
}

// A closed rock outline through `pts`, each edge broken into wandering steps.
inline QPainterPath rough(const std::vector<QPointF> &pts, double wander, Rng &rng, double step = 26)
{
    QPainterPath path;
    if (pts.empty())
        return path;
    path.moveTo(pts.front());
    for (size_t i = 0; i < pts.size(); ++i) {
        const QPointF a = pts[i], b = pts[(i + 1) % pts.size()];
        const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        const int n = std::max(1, int(len / step));
        const QPointF nrm = len > 0 ? QPointF(-(b.y() - a.y()) / len, (b.x() - a.x()) / len) : QPointF();
        for (int k = 1; k <= n; ++k) {
            const double t = double(k) / n;
            const double off = k == n ? 0 : rng.uniform(-wander, wander) * std::sin(M_PI * t);
            path.lineTo(a + (b - a) * t + nrm * off);
        }
    }
    path.closeSubpath();
    return path;
}

inline QColor rgb(double r, double g, double b, double a = 1.0)
{
    return QColor::fromRgbF(float(std::clamp(r, 0.0, 1.0)), float(std::clamp(g, 0.0, 1.0)), float(std::clamp(b, 0.0, 1.0)),
                            float(std::clamp(a, 0.0, 1.0)));
}

} // namespace cave_art
