#pragma once

// Vectors, quaternions and the six body axes of the recorder, its validator and its strips.
#include <array>
#include <cmath>
#include <cstddef>

namespace throws {

struct V3
{
    double x = 0, y = 0, z = 0;
    V3 operator+(V3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    V3 operator-(V3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    V3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double dot(V3 o) const { return x * o.x + y * o.y + z * o.z; }
    V3 cross(V3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double len() const { return std::sqrt(dot(*this)); }
};

struct Q
{
    double w = 1, x = 0, y = 0, z = 0;
    Q operator*(Q o) const
    {
        return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
    }
    Q normed() const
    {
        const double l = std::sqrt(w * w + x * x + y * y + z * z);
        return {w / l, x / l, y / l, z / l};
    }
    // The body vector v in the table frame.
    V3 apply(V3 v) const
    {
        const Q p = *this * Q{0, v.x, v.y, v.z} * Q{w, -x, -y, -z};
        return {p.x, p.y, p.z};
    }
};

// By index: +x, -x, +y, -y, +z, -z.
inline const std::array<V3, 6> AXES{V3{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// The body axis that points most nearly up.
inline int top_of(const Q &q)
{
    int best = 0;
    double bd = -2;
    for (int i = 0; i < 6; ++i) {
        const double d = q.apply(AXES[std::size_t(i)]).z;
        if (d > bd) {
            bd = d;
            best = i;
        }
    }
    return best;
}

} // namespace throws
