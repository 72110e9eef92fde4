#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

// A 3-vector and a 3x3 matrix in doubles; the matrix is stored by columns.
struct DiceVec3
{
    double x = 0, y = 0, z = 0;
    double dot(const DiceVec3 &o) const { return x * o.x + y * o.y + z * o.z; }
    bool operator==(const DiceVec3 &) const = default;
};

struct DiceMat3
{
    std::array<DiceVec3, 3> col{DiceVec3{1, 0, 0}, DiceVec3{0, 1, 0}, DiceVec3{0, 0, 1}};

    DiceVec3 operator*(const DiceVec3 &v) const
    {
        return {col[0].x * v.x + col[1].x * v.y + col[2].x * v.z, col[0].y * v.x + col[1].y * v.y + col[2].y * v.z,
                col[0].z * v.x + col[1].z * v.y + col[2].z * v.z};
    }
    DiceMat3 operator*(const DiceMat3 &o) const
    {
        DiceMat3 r;
        for (int i = 0; i < 3; ++i)
            r.col[i] = *this * o.col[i];
        return r;
    }
    DiceVec3 row(int i) const
    {
        auto pick = [i](const DiceVec3 &c) { return i == 0 ? c.x : i == 1 ? c.y : c.z; };
        return {pick(col[0]), pick(col[1]), pick(col[2])};
    }
    double det() const;
    DiceMat3 transposed() const { return {{row(0), row(1), row(2)}}; }
    bool operator==(const DiceMat3 &) const = default;
    static DiceMat3 diag(double a, double b, double c) { return {{DiceVec3{a, 0, 0}, {0, b, 0}, {0, 0, c}}}; }
};

// One sample of a recorded die: centre and unit quaternion (scalar first).
struct DiceFrame
{
    double x = 0, y = 0, z = 0.5;
    double qw = 1, qx = 0, qy = 0, qz = 0;
};

struct DiceImpact
{
    double t = 0;
    double s = 0;
    double x = 0, y = 0;
};

struct DiceDieRecord
{
    std::vector<DiceFrame> frames;
    int top = 4;
    std::vector<DiceImpact> impacts;
};

struct DiceThrowRecord
{
    int dice = 1;
    double travel_x = 0, travel_y = 0;
    double dur = 0;
    std::vector<DiceDieRecord> die;
};

// The recorded throws, read once per process and then shared read-only by every
// thread; nothing in it changes after loading.
struct DiceThrowLibrary
{
    static inline const QString PATH = QStringLiteral("assets/data/dice/throws.json");

    std::vector<DiceThrowRecord> throws;
    double sim_fps = 60.0;
    double span = 2.0;
    // Throw indices by die count (1 and 2), in file order.
    std::array<std::vector<int>, 3> by_count;

    bool is_empty() const { return throws.empty(); }
    const std::vector<int> &indices(int n) const;

    // Reads a library from JSON text. Recordings that break the format are skipped with
    // one log line each; text that is not a JSON object gives the empty library.
    static DiceThrowLibrary parse(const QByteArray &json, const QString &source);
    static DiceThrowLibrary load_file(const QString &path);
};

// Fixed tables of the thrown dice.
namespace dice_tables {
// The six body axes by index: +x, -x, +y, -y, +z, -z.
extern const std::array<DiceVec3, 6> AXES;
// The label normals of the values 1 to 6.
extern const std::array<DiceVec3, 6> LABEL_N;
// The 24 proper rotations of the cube, in their fixed order.
const std::array<DiceMat3, 24> &rotations();
int axis_index(const DiceVec3 &v); // -1 when v is not one of AXES
} // namespace dice_tables

// The shared library: loaded through the asset resolver on first use (from any thread;
// the first caller loads, the others wait), never reloaded, empty when unreadable.
const DiceThrowLibrary &library();
