// Records the library of dice throws, and checks one.
//   torva_dice_throws write <out.json> [seed]   forty one-die and sixty two-dice throws
//   torva_dice_throws check <file.json>         each die ends flat and at rest, its top
//                                               matches the last pose, impacts in order
// The throws are stepped at 240 Hz and sampled at 60 Hz: a unit cube thrown with spin,
// bouncing on its lowest corner, slowed by the table, then rolled flat onto the face
// nearest to the table as it comes to rest. Seeded, so a build always writes the same file.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double SIM_FPS = 60.0;
constexpr int SUB = 4;
constexpr double GRAVITY = 38.0;
constexpr double SETTLE = 0.32;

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

const std::array<V3, 6> AXES{V3{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

int top_of(const Q &q)
{
    int best = 0;
    double bd = -2;
    for (int i = 0; i < 6; ++i) {
        const double d = q.apply(AXES[i]).z;
        if (d > bd) {
            bd = d;
            best = i;
        }
    }
    return best;
}

Q slerp(Q a, Q b, double t)
{
    double d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    if (d < 0) {
        b = {-b.w, -b.x, -b.y, -b.z};
        d = -d;
    }
    if (d > 0.9995)
        return Q{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}.normed();
    const double th = std::acos(d), s = std::sin(th);
    const double ka = std::sin((1 - t) * th) / s, kb = std::sin(t * th) / s;
    return Q{a.w * ka + b.w * kb, a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb}.normed();
}

// The turn that lays the face nearest the table flat on it, keeping the heading.
Q flattened(const Q &q)
{
    const V3 up = q.apply(AXES[std::size_t(top_of(q))]);
    const V3 axis = up.cross({0, 0, 1});
    const double s = axis.len();
    if (s < 1e-12)
        return q;
    const double angle = std::atan2(s, up.z);
    const V3 a = axis * (1.0 / s);
    const Q turn{std::cos(angle / 2), a.x * std::sin(angle / 2), a.y * std::sin(angle / 2), a.z * std::sin(angle / 2)};
    return (turn * q).normed();
}

struct Sample
{
    V3 p;
    Q q;
};

struct Impact
{
    double t, s, x, y;
};

struct Die
{
    std::vector<Sample> frames;
    std::vector<Impact> impacts;
};

double lowest(const V3 &p, const Q &q)
{
    const V3 ex = q.apply({1, 0, 0}), ey = q.apply({0, 1, 0}), ez = q.apply({0, 0, 1});
    return p.z - 0.5 * (std::abs(ex.z) + std::abs(ey.z) + std::abs(ez.z));
}

Die simulate(std::mt19937_64 &rng, V3 p, V3 v)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Die die;
    Q q = Q{1 + u(rng), u(rng), u(rng), u(rng)}.normed();
    V3 w{u(rng) * 16, u(rng) * 16, u(rng) * 10};
    const double dt = 1.0 / (SIM_FPS * SUB);
    double t = 0;
    int step = 0;
    int quiet = 0;
    for (; step < int(6 * SIM_FPS * SUB); ++step) {
        if (step % SUB == 0)
            die.frames.push_back({p, q});
        v.z -= GRAVITY * dt;
        p = p + v * dt;
        const Q wq{0, w.x, w.y, w.z};
        const Q dq = wq * q;
        q = Q{q.w + 0.5 * dq.w * dt, q.x + 0.5 * dq.x * dt, q.y + 0.5 * dq.y * dt, q.z + 0.5 * dq.z * dt}.normed();
        t += dt;
        const double low = lowest(p, q);
        if (low < 0 && v.z < 0) {
            p.z -= low;
            const double hit = -v.z;
            if (hit > 0.6)
                die.impacts.push_back({t, std::min(hit * 3.2, 30.0), p.x, p.y});
            v.z = hit * 0.42;
            v.x *= 0.72;
            v.y *= 0.72;
            // The table kicks the spin: part of it is kept, part turned by the contact.
            w = w * 0.62 + V3{u(rng), u(rng), u(rng)} * (hit * 0.5);
            quiet = hit < 1.6 ? quiet + 1 : 0;
        } else if (low < 0) {
            p.z -= low;
        }
        if (quiet >= 2 && step % SUB == 0)
            break;
    }
    // Rolling flat and to a stop.
    const Q from = q, to = flattened(q);
    const V3 p0 = p, slide = V3{v.x, v.y, 0} * (SETTLE * 0.45);
    const int n = int(SETTLE * SIM_FPS);
    for (int i = 1; i <= n; ++i) {
        const double s = double(i) / n;
        const double e = 1 - (1 - s) * (1 - s) * (1 - s);
        const V3 at = p0 + slide * e;
        die.frames.push_back({{at.x, at.y, p0.z + (0.5 - p0.z) * e}, slerp(from, to, e)});
    }
    die.frames.back().q = to;
    die.frames.back().p.z = 0.5;
    return die;
}

std::string num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.5f", std::abs(v) < 5e-6 ? 0.0 : v);
    std::string s = b;
    while (s.size() > 1 && s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

// One recording of n dice, or false when the dice came too close to each other.
bool record(std::mt19937_64 &rng, int n, std::string &out)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<Die> dice;
    const double vy = 7.5 + 3.0 * u(rng), vz = 2.0 + 2.5 * u(rng), z0 = 1.3 + 1.0 * u(rng);
    for (int i = 0; i < n; ++i) {
        const double lane = n == 1 ? 0.0 : (i == 0 ? -0.85 : 0.85);
        const V3 p{lane + 0.3 * (u(rng) - 0.5), 0.4 * (u(rng) - 0.5), z0 + 0.3 * u(rng)};
        const V3 v{lane * 0.6 + 1.6 * (u(rng) - 0.5), vy * (0.9 + 0.2 * u(rng)), vz * (0.9 + 0.2 * u(rng))};
        dice.push_back(simulate(rng, p, v));
    }
    std::size_t len = 0;
    for (const Die &d : dice)
        len = std::max(len, d.frames.size());
    for (Die &d : dice) {
        while (d.frames.size() < len + 3)
            d.frames.push_back(d.frames.back());
    }
    if (n == 2) {
        for (std::size_t f = 0; f < dice[0].frames.size(); ++f)
            if ((dice[0].frames[f].p - dice[1].frames[f].p).len() < 1.15)
                return false;
    }
    V3 start, end;
    for (const Die &d : dice) {
        start = start + d.frames.front().p * (1.0 / n);
        end = end + d.frames.back().p * (1.0 / n);
    }
    const double dur = double(len - 1) / SIM_FPS;
    out += "{\"dice\":" + std::to_string(n) + ",\"travel\":[" + num(end.x - start.x) + "," + num(end.y - start.y) +
           "],\"dur\":" + num(dur) + ",\"die\":[";
    for (int i = 0; i < n; ++i) {
        const Die &d = dice[std::size_t(i)];
        out += i ? ",{\"frames\":[" : "{\"frames\":[";
        for (std::size_t f = 0; f < d.frames.size(); ++f) {
            const Sample &s = d.frames[f];
            out += (f ? ",[" : "[") + num(s.p.x) + "," + num(s.p.y) + "," + num(s.p.z) + "," + num(s.q.w) + "," +
                   num(s.q.x) + "," + num(s.q.y) + "," + num(s.q.z) + "]";
        }
        out += "],\"top\":" + std::to_string(top_of(d.frames.back().q)) + ",\"impacts\":[";
        for (std::size_t k = 0; k < d.impacts.size(); ++k) {
            const Impact &m = d.impacts[k];
            out += (k ? ",[" : "[") + num(m.t) + "," + num(m.s) + "," + num(m.x) + "," + num(m.y) + "]";
        }
        out += "]}";
    }
    out += "]}";
    return true;
}

int write(const QString &path, unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::string out = "{\"sim_fps\":" + num(SIM_FPS) + ",\"span\":2,\"throws\":[";
    int written = 0;
    for (int n : {1, 2}) {
        const int want = n == 1 ? 40 : 60;
        for (int i = 0; i < want;) {
            std::string one;
            if (!record(rng, n, one))
                continue;
            out += (written ? "," : "") + one;
            ++written;
            ++i;
        }
    }
    out += "]}\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "dice_throws: cannot write %s\n", qPrintable(path));
        return 1;
    }
    f.write(out.data(), qint64(out.size()));
    return 0;
}

int check(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "dice_throws: cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    const QJsonArray throws = root.value("throws").toArray();
    int faults = 0, counts[3] = {0, 0, 0};
    auto fault = [&](int i, const char *why) {
        std::fprintf(stderr, "dice_throws: throw %d: %s\n", i, why);
        ++faults;
    };
    for (int i = 0; i < throws.size(); ++i) {
        const QJsonObject t = throws.at(i).toObject();
        const int n = t.value("dice").toInt();
        const QJsonArray die = t.value("die").toArray();
        if ((n != 1 && n != 2) || die.size() != n) {
            fault(i, "dice is not 1 or 2, or not the number of die records");
            continue;
        }
        ++counts[n];
        const double dur = t.value("dur").toDouble();
        for (const QJsonValue &dv : die) {
            const QJsonObject d = dv.toObject();
            const QJsonArray frames = d.value("frames").toArray();
            if (frames.size() < 3) {
                fault(i, "too few frames");
                continue;
            }
            const QJsonArray a = frames.at(frames.size() - 1).toArray(), b = frames.at(frames.size() - 2).toArray();
            if (a.size() != 7 || b.size() != 7) {
                fault(i, "a frame is not seven numbers");
                continue;
            }
            bool still = true;
            for (int k = 0; k < 7; ++k)
                still = still && std::abs(a.at(k).toDouble() - b.at(k).toDouble()) < 1e-4;
            if (!still)
                fault(i, "a die is still moving in its last frame");
            if (std::abs(a.at(2).toDouble() - 0.5) > 1e-3)
                fault(i, "a die does not lie on the table at the end");
            const Q q = Q{a.at(3).toDouble(), a.at(4).toDouble(), a.at(5).toDouble(), a.at(6).toDouble()}.normed();
            const int top = top_of(q);
            if (q.apply(AXES[std::size_t(top)]).z < 0.9995)
                fault(i, "a die does not end flat");
            if (d.value("top").toInt(-1) != top)
                fault(i, "top does not match the last pose");
            if (std::abs(double(frames.size() - 1) / root.value("sim_fps").toDouble() - dur) > 3.5 / SIM_FPS)
                fault(i, "dur does not match the frames");
            double last_t = 0;
            for (const QJsonValue &m : d.value("impacts").toArray()) {
                const double it = m.toArray().at(0).toDouble();
                if (m.toArray().size() != 4 || it < last_t || it > dur)
                    fault(i, "impacts out of time order");
                last_t = it;
            }
        }
    }
    if (counts[1] == 0 || counts[2] == 0)
        fault(-1, "no recording of one die or of two dice");
    std::printf("dice_throws: %lld throws (%d of one die, %d of two), %d faults\n", qlonglong(throws.size()),
                counts[1], counts[2], faults);
    return faults ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == "write")
        return write(args[2], args.size() >= 4 ? args[3].toUInt() : 1402u);
    if (args.size() >= 3 && args[1] == "check")
        return check(args[2]);
    std::fprintf(stderr, "usage: torva_dice_throws write <out.json> [seed] | check <file.json>\n");
    return 2;
}
