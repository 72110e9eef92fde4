/*
 * Turns the JSON text of recorded dice throws into a DiceThrowLibrary and supplies the cube tables
 * used with it. library() loads once through load_file, which hands the bytes to parse; parse
 * checks each recording, and read_die checks each die in it. A recording with a fault in its dice
 * is dropped whole and logged, while odd side values fall back to defaults. The kept recordings
 * sit in throws, and by_count holds positions in that vector, so the two must be filled together
 * and in step.
 */
#include "match/dice_throw/throw_library.h"

#include "core/asset_resolver.h"
#include "core/log.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

// Expands along the first components of the three columns. For axes that are only permuted and
// flipped the result is exactly 1 or -1, and -1 means a mirror image, which no turning of a real
// die can reach.
double DiceMat3::det() const
{
    const DiceVec3 &a = col[0], &b = col[1], &c = col[2];
    return a.x * (b.y * c.z - c.y * b.z) - b.x * (a.y * c.z - c.y * a.z) + c.x * (a.y * b.z - b.y * a.z);
}

namespace dice_tables {

// Opposite directions sit side by side, so indices 0 and 1, 2 and 3, 4 and 5 are pairs. axis_index
// returns positions in this array, so reordering it changes what every stored index means.
const std::array<DiceVec3, 6> AXES{DiceVec3{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
// The value v is at position v - 1. Opposite normals belong to values that add up to 7: 1 is +z
// and 6 is -z, 2 is -y and 5 is +y, 3 is +x and 4 is -x.
const std::array<DiceVec3, 6> LABEL_N{DiceVec3{0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};

namespace {
// Tries 6 axis orders times 8 sign choices, 48 matrices in all, of which exactly half have
// determinant 1, so n ends at 24 and fills the array. The loop order fixes the indices: for the
// first permutation, signs (-1,-1,1) come out as index 0 and the identity as index 3.
std::array<DiceMat3, 24> build_rotations()
{
    static const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    const DiceVec3 e[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::array<DiceMat3, 24> out{};
    int n = 0;
    for (const auto &p : perms) {
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) {
                for (int sz : {-1, 1}) {
                    const int s[3] = {sx, sy, sz};
                    DiceMat3 m;
                    for (int i = 0; i < 3; ++i) {
                        const DiceVec3 &u = e[p[i]];
                        m.col[i] = {s[i] * u.x, s[i] * u.y, s[i] * u.z};
                    }
                    if (m.det() > 0)
                        out[n++] = m;
                }
            }
        }
    }
    return out;
}
} // namespace

const std::array<DiceMat3, 24> &rotations()
{
    static const std::array<DiceMat3, 24> rots = build_rotations();
    return rots;
}

// Compares exactly, without tolerance, which suits vectors made of whole 0, 1 and -1. A -0.0 left
// by a sign flip still equals 0, but a slightly tilted vector gives -1.
int axis_index(const DiceVec3 &v)
{
    for (int i = 0; i < 6; ++i)
        if (AXES[i] == v)
            return i;
    return -1;
}

} // namespace dice_tables

namespace {

// Succeeds only for an array of exactly count finite numbers. Elements are written as they pass,
// so after a failure out may hold the ones before the bad element.
bool read_numbers(const QJsonValue &v, int count, double *out)
{
    const QJsonArray a = v.toArray();
    if (!v.isArray() || a.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!a.at(i).isDouble() || !std::isfinite(a.at(i).toDouble()))
            return false;
        out[i] = a.at(i).toDouble();
    }
    return true;
}

void skip(const QString &source, int index, const QString &why)
{
    Log::warn(QStringLiteral("dice_throw: skipping recording {index} of {source}: {reason}"),
              {{QStringLiteral("index"), index}, {QStringLiteral("source"), source}, {QStringLiteral("reason"), why}});
}

// "" when the die record is usable; otherwise why not.
QString read_die(const QJsonValue &value, DiceDieRecord &die)
{
    const QJsonObject o = value.toObject();
    const QJsonArray frames = o.value(QStringLiteral("frames")).toArray();
    if (frames.isEmpty())
        return QStringLiteral("a die without frames");
    die.frames.reserve(frames.size());
    for (const QJsonValue &f : frames) {
        double n[7];
        if (!read_numbers(f, 7, n))
            return QStringLiteral("a frame that is not seven numbers");
        // Scales the quaternion to length 1, which the blending in flight_pose relies on: (2, 0,
        // 0, 0) is stored as (1, 0, 0, 0). Near length 0 there is no direction to keep, so the die
        // is refused.
        const double len = std::sqrt(n[3] * n[3] + n[4] * n[4] + n[5] * n[5] + n[6] * n[6]);
        if (len < 1e-9)
            return QStringLiteral("a quaternion of length 0");
        die.frames.push_back({n[0], n[1], n[2], n[3] / len, n[4] / len, n[5] / len, n[6] / len});
    }
    const QJsonValue top = o.value(QStringLiteral("top"));
    // The default of -1 makes a missing top fail the range test, and the floor comparison refuses
    // fractions such as 2.5.
    const double t = top.toDouble(-1);
    if (!top.isDouble() || t != std::floor(t) || t < 0 || t > 5)
        return QStringLiteral("a top outside 0..5");
    die.top = int(t);
    // Impacts are optional: a malformed one is left out without a log line and does not cost the
    // recording.
    for (const QJsonValue &i : o.value(QStringLiteral("impacts")).toArray()) {
        double n[4];
        if (read_numbers(i, 4, n))
            die.impacts.push_back({n[0], n[1], n[2], n[3]});
    }
    // Orders impacts by time whatever the file's order; the stable sort keeps file order among
    // equal times.
    std::stable_sort(die.impacts.begin(), die.impacts.end(),
                     [](const DiceImpact &a, const DiceImpact &b) { return a.t < b.t; });
    return {};
}

} // namespace

const std::vector<int> &DiceThrowLibrary::indices(int n) const
{
    static const std::vector<int> none;
    // Slot 0 of by_count exists only so that the die count can be the index. Other counts get a
    // shared empty list, so the returned reference is valid for any n.
    return n == 1 || n == 2 ? by_count[n] : none;
}

DiceThrowLibrary DiceThrowLibrary::parse(const QByteArray &json, const QString &source)
{
    DiceThrowLibrary lib;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject()) {
        Log::error(QStringLiteral("dice_throw: cannot read ") + source);
        return lib;
    }
    const QJsonObject root = doc.object();
    lib.sim_fps = root.value(QStringLiteral("sim_fps")).toDouble(60.0);
    // Written as a negated comparison so that NaN would also fall back, along with zero and
    // negative values.
    if (!(lib.sim_fps > 0))
        lib.sim_fps = 60.0;
    lib.span = root.value(QStringLiteral("span")).toDouble(2.0);
    if (!(lib.span > 0))
        lib.span = 2.0;
    const QJsonArray throws = root.value(QStringLiteral("throws")).toArray();
    for (int i = 0; i < throws.size(); ++i) {
        const QJsonObject t = throws.at(i).toObject();
        DiceThrowRecord rec;
        const double dice = t.value(QStringLiteral("dice")).toDouble(0);
        // Compared as a double before the cast, so 1.5 is refused instead of being cut to 1.
        if (dice != 1 && dice != 2) {
            skip(source, i, QStringLiteral("dice is not 1 or 2"));
            continue;
        }
        rec.dice = int(dice);
        const QJsonArray dies = t.value(QStringLiteral("die")).toArray();
        if (dies.size() != rec.dice) {
            skip(source, i, QStringLiteral("its die count differs from dice"));
            continue;
        }
        double travel[2] = {0, 0};
        read_numbers(t.value(QStringLiteral("travel")), 2, travel);
        rec.travel_x = travel[0];
        rec.travel_y = travel[1];
        rec.dur = std::max(0.0, t.value(QStringLiteral("dur")).toDouble(0));
        QString why;
        for (const QJsonValue &d : dies) {
            DiceDieRecord die;
            why = read_die(d, die);
            if (!why.isEmpty())
                break;
            rec.die.push_back(std::move(die));
        }
        if (!why.isEmpty()) {
            skip(source, i, why);
            continue;
        }
        // Indices address the kept recordings, so a skipped one leaves no hole.
        lib.by_count[rec.dice].push_back(int(lib.throws.size()));
        // Must follow the line above, which takes the size before the push as this record's index.
        // If recording 1 of three is skipped, recording 2 is stored at index 1.
        lib.throws.push_back(std::move(rec));
    }
    return lib;
}

DiceThrowLibrary DiceThrowLibrary::load_file(const QString &path)
{
    QFile f(AssetResolver::resolve(path));
    if (!f.open(QIODevice::ReadOnly)) {
        Log::error(QStringLiteral("dice_throw: cannot read ") + path);
        return {};
    }
    return parse(f.readAll(), path);
}

const DiceThrowLibrary &library()
{
    static const DiceThrowLibrary lib = [] {
        // Called only for its effect: the rotation table is built along with the library, not at
        // some later first use.
        dice_tables::rotations();
        return DiceThrowLibrary::load_file(DiceThrowLibrary::PATH);
    }();
    return lib;
}
