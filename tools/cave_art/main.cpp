// Paints the cave backdrop and its creatures, seeded so every build draws the same
// pictures:
//   scenes/shared/b_background/cave/{far,plate,pool,near,dim}.png   the five 2560 x 1440 layers
//   scenes/shared/b_background/fx/glow_dot.png, fx/mist.png          glow and mist sprites
//   scenes/shared/b_background/creatures/bat_flap.png, moth_flap.png flap frames in one row
//   scenes/match/living/props/fire.png, props/fish.png, ring.png      the campfire's logs, the fish, splash rings
//   scenes/match/arena/noise.png                                      the flame's noise, tiling
//   torva_cave_art <output dir>

#include "art/png_art.h"
#include "layers.h"
#include "paint.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

using namespace cave_art;

namespace {

const char *TOOL = "torva_cave_art";

// The workers in main call this from several threads, each with its own image and path. A
// directory that cannot be made shows up as a failed img.save, which is reported and returned as
// false. For PNG the quality argument only trades file size against time; the compression stays
// lossless.
bool save(const QImage &img, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A lighter compression: the big layers dominate the build step's time.
    if (!img.save(path, "PNG", 40)) {
        std::fprintf(stderr, "%s: cannot write %s\n", TOOL, qPrintable(path));
        return false;
    }
    return true;
}

// A bat seen from below, wings at `phase` (0 up, 0.5 down) of the beat, in white.
void bat(QPainter &p, QPointF c, double s, double phase)
{
    // y grows downward, so the minus signs before lift raise the wing. At s = 1 the tip lies 18
    // above c at phase 0 and 14 below it at phase 0.5.
    const double lift = std::cos(2 * M_PI * phase); // 1 wings up, -1 down
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (const int side : {-1, 1}) {
        QPainterPath w;
        const QPointF shoulder = c + QPointF(side * 3 * s, -2 * s);
        const QPointF tip = c + QPointF(side * 29 * s, -lift * 16 * s - 2 * s);
        const QPointF elbow = c + QPointF(side * 15 * s, -lift * 12 * s - 6 * s);
        w.moveTo(shoulder);
        w.quadTo(elbow, tip);
        // The scalloped trailing edge between the fingers.
        const QPointF f1 = c + QPointF(side * 21 * s, -lift * 5 * s + 6 * s);
        const QPointF f2 = c + QPointF(side * 11 * s, -lift * 2 * s + 7 * s);
        w.quadTo(c + QPointF(side * 24 * s, -lift * 8 * s + 5 * s), f1);
        w.quadTo(c + QPointF(side * 15 * s, -lift * 3 * s + 3 * s), f2);
        w.quadTo(c + QPointF(side * 6 * s, 2 * s), c + QPointF(side * 2 * s, 5 * s));
        w.closeSubpath();
        p.drawPath(w);
        // Ears.
        QPainterPath ear;
        ear.moveTo(c + QPointF(side * 1.5 * s, -7 * s));
        ear.lineTo(c + QPointF(side * 3.6 * s, -12 * s));
        ear.lineTo(c + QPointF(side * 3.8 * s, -6 * s));
        ear.closeSubpath();
        p.drawPath(ear);
    }
    p.drawEllipse(c + QPointF(0, 1 * s), 4 * s, 7 * s);
    p.drawEllipse(c + QPointF(0, -6 * s), 3.2 * s, 3 * s);
}

// A moth from above, its wings at one of four spreads, in white.
void moth(QPainter &p, QPointF c, double s, int pose)
{
    // pose indexes this table directly, so it must be 0 to 3. The spreads close from 1.0 to 0.2
    // and open again through 0.7, so frame 3 leads back to frame 0. Only the sideways offsets of
    // the wings take the factor; their height stays the same.
    static const double spread[4] = {1.0, 0.55, 0.2, 0.7};
    const double k = spread[pose];
    p.setPen(Qt::NoPen);
    for (const int side : {-1, 1}) {
        p.setBrush(QColor(255, 255, 255, 235));
        QPainterPath fore;
        fore.moveTo(c + QPointF(side * 1 * s, -2 * s));
        fore.cubicTo(c + QPointF(side * 9 * k * s, -10 * s), c + QPointF(side * 14 * k * s, -3 * s), c + QPointF(side * 12 * k * s, 2 * s));
        fore.lineTo(c + QPointF(side * 1 * s, 1 * s));
        fore.closeSubpath();
        p.drawPath(fore);
        p.setBrush(QColor(255, 255, 255, 200));
        QPainterPath hind;
        hind.moveTo(c + QPointF(side * 1 * s, 1 * s));
        hind.cubicTo(c + QPointF(side * 9 * k * s, 3 * s), c + QPointF(side * 8 * k * s, 10 * s), c + QPointF(side * 2 * s, 7 * s));
        hind.closeSubpath();
        p.drawPath(hind);
    }
    p.setBrush(Qt::white);
    p.drawEllipse(c + QPointF(0, 1.5 * s), 1.6 * s, 6 * s);
    p.setPen(QPen(Qt::white, 0.8 * s));
    p.drawLine(c + QPointF(0, -4 * s), c + QPointF(-3 * s, -8 * s));
    p.drawLine(c + QPointF(0, -4 * s), c + QPointF(3 * s, -8 * s));
}

bool logs(const QString &path)
{
    return png_art::write(path, 136, 72, [](QPainter &p, double) {
        const QColor bark(0x4a, 0x2e, 0x1c), line(0x1e, 0x12, 0x0c);
        auto log = [&](QPointF a, QPointF b, double r) {
            QPainterPath body;
            const QPointF d = b - a;
            const double len = std::hypot(d.x(), d.y());
            // n is the log's normal scaled to its half thickness; a and b must differ, since len
            // divides. The first log has d = (98, -24) and len about 100.9, so n is about (2.1,
            // 8.7) and points down. The gradient's lighter end, at a + n, is therefore the
            // underside.
            const QPointF n(-d.y() / len * r, d.x() / len * r);
            body.moveTo(a + n);
            body.lineTo(b + n);
            body.lineTo(b - n);
            body.lineTo(a - n);
            body.closeSubpath();
            QLinearGradient g(a + n, a - n);
            g.setColorAt(0, bark.lighter(140));
            g.setColorAt(1, bark.darker(150));
            p.setPen(QPen(line, 2));
            p.setBrush(g);
            p.drawPath(body);
            for (const QPointF end : {a, b}) {
                p.setBrush(QColor(0xc8, 0x9a, 0x62));
                p.drawEllipse(end, r * 0.5, r);
                p.setPen(QPen(QColor(0x8a, 0x5e, 0x36), 1));
                p.drawEllipse(end, r * 0.28, r * 0.55);
                // Puts the outline pen back, because the inner ring has just changed it; otherwise
                // the log's second end would be outlined in the ring's colour.
                p.setPen(QPen(line, 2));
            }
        };
        log(QPointF(14, 58), QPointF(112, 34), 9);
        log(QPointF(24, 32), QPointF(122, 58), 9);
        log(QPointF(38, 62), QPointF(100, 62), 8);
        // Embers between the logs.
        QRadialGradient e(QPointF(68, 52), 30);
        e.setColorAt(0, QColor(255, 200, 90, 240));
        e.setColorAt(0.5, QColor(240, 90, 30, 160));
        e.setColorAt(1, QColor(120, 20, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(e);
        p.drawEllipse(QPointF(68, 52), 32, 14);
    }, TOOL);
}

bool fish(const QString &path)
{
    return png_art::write(path, 96, 40, [](QPainter &p, double) {
        QPainterPath body;
        // The outline starts at the nose on the right, follows the back to the tail and returns
        // along the belly. The lower half mirrors the upper about y = 20, so a change to one needs
        // its twin.
        body.moveTo(88, 20);
        body.cubicTo(76, 4, 40, 2, 22, 16);
        body.lineTo(6, 6);
        body.lineTo(12, 20);
        body.lineTo(6, 34);
        body.lineTo(22, 24);
        body.cubicTo(40, 38, 76, 36, 88, 20);
        body.closeSubpath();
        QLinearGradient g(QPointF(0, 6), QPointF(0, 34));
        g.setColorAt(0, QColor(0x3c, 0x6c, 0x8c));
        g.setColorAt(0.55, QColor(0xb8, 0xd8, 0xe6));
        g.setColorAt(1, QColor(0xe8, 0xf4, 0xf8));
        p.setPen(QPen(QColor(0x14, 0x26, 0x34), 1.6));
        p.setBrush(g);
        p.drawPath(body);
        p.setBrush(QColor(0x10, 0x18, 0x20));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(76, 17), 2.6, 2.6);
        p.setPen(QPen(QColor(0x2a, 0x4c, 0x64), 1.2));
        p.drawLine(QPointF(62, 10), QPointF(60, 30));
    }, TOOL);
}

// Noise that tiles: the lattice wraps at the picture's edge.
bool noise(const QString &path)
{
    QImage img(128, 128, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            double sum = 0, amp = 0.5, norm = 0;
            for (int o = 0; o < 4; ++o) {
                const int cells = 8 << o;
                const double fx = x * cells / 128.0, fy = y * cells / 128.0;
                const int xi = int(fx), yi = int(fy);
                const double tx = fx - xi, ty = fy - yi;
                const double ux = tx * tx * (3 - 2 * tx), uy = ty * ty * (3 - 2 * ty);
                // The modulo makes the tiling: at o = 0 and x = 127, fx is about 7.94, so the
                // right neighbour is column 8, which wraps to column 0, the one the next tile
                // starts with. The seed changes with o so that the octaves do not share a lattice.
                auto h = [&](int i, int j) { return hash2(i % cells, j % cells, 77u + uint32_t(o)); };
                const double v = (h(xi, yi) * (1 - ux) + h(xi + 1, yi) * ux) * (1 - uy) + (h(xi, yi + 1) * (1 - ux) + h(xi + 1, yi + 1) * ux) * uy;
                sum += amp * v;
                norm += amp;
                amp *= 0.5;
            }
            const int v = std::clamp(int(sum / norm * 255), 0, 255);
            img.setPixel(x, y, qRgb(v, v, v));
        }
    return save(img, path);
}

} // namespace

// Returns 2 for a wrong number of arguments, 1 if a picture could not be written and 0 otherwise.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: torva_cave_art <output dir>\n");
        return 2;
    }
    const QString root = args.at(0) + QLatin1Char('/');
    const QString cave = root + QStringLiteral("scenes/shared/b_background/");
    const QString living = root + QStringLiteral("scenes/match/living/");

    // The layers take most of the time: one thread each.
    const std::vector<std::pair<QString, std::function<QImage()>>> layers{
        {QStringLiteral("cave/far.png"), far_wall}, {QStringLiteral("cave/plate.png"), rock_arches},
        {QStringLiteral("cave/pool.png"), pool},    {QStringLiteral("cave/near.png"), near_rocks},
        {QStringLiteral("cave/dim.png"), dim_layer}};
    std::atomic<bool> ok{true};
    std::vector<std::thread> workers;
    for (const auto &[name, paint] : layers)
        workers.emplace_back([&, name = name, paint = paint] {
            if (!save(paint(), cave + name))
                ok = false;
        });

    // Used by the main thread alone, so a plain bool is enough where ok has to be atomic. &= still
    // evaluates its right side when fine is false, so one failed sprite does not stop the rest
    // from being written.
    bool fine = true;
    fine &= save(png_art::white_disc(64, 32, {{0, 255}, {0.35, 150}, {1, 0}}), cave + QStringLiteral("fx/glow_dot.png"));
    fine &= png_art::write(cave + QStringLiteral("fx/mist.png"), 256, 96, [](QPainter &p, double) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 5; ++i) {
            // Puff centres run from x = 60 to 196 and alternate between y = 42 and 54. The
            // gradient ends 56 from the centre, so the mist has faded out sideways by x = 4 and
            // 252, inside the 256 wide picture.
            const QPointF c(60 + i * 34, 48 + (i % 2 ? 6 : -6));
            QRadialGradient g(c, 56);
            g.setColorAt(0, QColor(255, 255, 255, 110));
            g.setColorAt(1, QColor(255, 255, 255, 0));
            p.setBrush(g);
            p.drawEllipse(c, 70, 40);
        }
    }, TOOL);
    // Frame f gets phase f / 12, so the last is 11 / 12 and the row loops without repeating frame
    // 0. With wing tips 29 either side of a cell's centre, a bat spans x 3 to 61 of its 64 pixels.
    fine &= png_art::write(cave + QStringLiteral("creatures/bat_flap.png"), 64 * 12, 64, [](QPainter &p, double) {
        for (int f = 0; f < 12; ++f)
            bat(p, QPointF(32 + f * 64, 34), 1.0, f / 12.0);
    }, TOOL);
    fine &= png_art::write(cave + QStringLiteral("creatures/moth_flap.png"), 32 * 4, 32, [](QPainter &p, double) {
        for (int f = 0; f < 4; ++f)
            moth(p, QPointF(16 + f * 32, 16), 1.1, f);
    }, TOOL);
    fine &= logs(living + QStringLiteral("props/fire.png"));
    fine &= fish(living + QStringLiteral("props/fish.png"));
    fine &= save(png_art::white_disc(128, 62, {{0, 0}, {0.78, 0}, {0.88, 255}, {0.95, 120}, {1, 0}}), living + QStringLiteral("ring.png"));
    fine &= noise(root + QStringLiteral("scenes/match/arena/noise.png"));

    // Joining must come before the return: destroying a std::thread that is still joinable ends
    // the program, and ok is final only once the workers are done.
    for (std::thread &t : workers)
        t.join();
    return ok && fine ? 0 : 1;
}
