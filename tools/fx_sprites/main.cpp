// Draws the effect sprites: star pictures, the particle-texture set, the glow and the ring.
//   fx_sprites <output dir>
#include "art/png_art.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>
#include <cstdio>

namespace {

using png_art::canvas;

// Paints a radial fade from `inner` at the centre to `outer` at the rim. It leaves the painter
// with no pen and with this gradient as its brush, so callers set both again before drawing a
// shape of their own.
void soft_disc(QPainter &p, QPointF c, double r, QColor inner, QColor outer = Qt::transparent)
{
    QRadialGradient g(c, r);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// A five-pointed star with a halo and a bright core.
QImage star(QColor body)
{
    QImage img = canvas(96, 96);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(48, 50);
    QColor halo = body;
    halo.setAlpha(110);
    // Halo, star and highlight are painted in this order because each lies over the one before.
    soft_disc(p, c, 46, halo);
    const QPainterPath s = png_art::star(c, 34, 15, 5);
    // The fill runs from just above the star's top, 50 - 34 = 16, to 50 + 34 = 84, so the light
    // end sits at the upper point.
    QLinearGradient fill(QPointF(48, 14), QPointF(48, 84));
    fill.setColorAt(0, body.lighter(140));
    fill.setColorAt(1, body);
    p.setBrush(fill);
    QColor rim = body.darker(130);
    p.setPen(QPen(rim, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(s);
    soft_disc(p, QPointF(44, 42), 12, QColor(255, 255, 255, 200));
    return img;
}

// A white star over a faint halo with a hot centre of radius `core`; `draw_rays` adds
// what the star needs beyond its main points.
template <class Rays>
QImage haloed_star(double halo_alpha, double core, Rays draw_rays)
{
    QImage img = canvas(96, 96);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(48, 48);
    soft_disc(p, c, 40, QColor(255, 255, 255, int(halo_alpha)));
    // soft_disc has left its gradient as the brush, so solid white is set again here. The callback
    // can rely on a white brush and no pen, and may change both, as the core drawn after it sets
    // its own.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    draw_rays(p, c);
    soft_disc(p, c, core, Qt::white, QColor(255, 255, 255, 0));
    return img;
}

// A four-pointed sparkle, white.
QImage sparkle_star()
{
    return haloed_star(90, 10, [](QPainter &p, QPointF c) {
        p.drawPath(png_art::star(c, 44, 7, 4));
        // The second star is smaller and dimmer, and its angle puts its points between the four
        // long ones.
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawPath(png_art::star(c, 24, 5, 4, -M_PI / 4));
    });
}

// A cloudy puff: many soft blobs.
QImage smoke()
{
    QImage img = canvas(128, 128);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The fixed seed makes the puff come out the same on each run. Adding, dropping or reordering
    // a draw from rng changes the whole picture.
    QRandomGenerator rng(7);
    for (int i = 0; i < 40; ++i) {
        const double a = rng.generateDouble() * 2 * M_PI;
        // The square root spreads the blobs evenly over the disc: a draw of 0.25 gives 17, half
        // the radius, and so a quarter of the blobs fall in the quarter of the area inside it.
        // Without it they would crowd the centre.
        const double d = std::sqrt(rng.generateDouble()) * 34;
        const QPointF c(64 + d * std::cos(a), 64 + d * std::sin(a));
        const int shade = 200 + rng.bounded(55);
        soft_disc(p, c, 18 + rng.generateDouble() * 16, QColor(shade, shade, shade, 60));
    }
    // fade the edge so no blob is cut by the square
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    // A blob can reach almost 34 + 34 = 68 pixels from the centre, past the 64 to the edge.
    // DestinationIn multiplies what is painted by the mask's alpha and ignores its colour: full up
    // to 0.6 * 64 = 38.4 pixels, then falling to nothing at 64. The fill covers the whole image,
    // so the corners are cleared as well.
    QRadialGradient mask(QPointF(64, 64), 64);
    mask.setColorAt(0.6, QColor(0, 0, 0, 255));
    mask.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(img.rect(), mask);
    return img;
}

// A spark: a hot dot with a streak along x (particles turn it along their flight).
QImage spark()
{
    QImage img = canvas(96, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient streak(QPointF(0, 16), QPointF(96, 16));
    streak.setColorAt(0.0, QColor(255, 255, 255, 0));
    // The streak peaks at 0.7 * 96 = 67 pixels, close under the hot dot at x = 70, so the head is
    // towards +x and the longer tail trails behind it.
    streak.setColorAt(0.7, QColor(255, 255, 255, 200));
    streak.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(streak);
    p.drawRoundedRect(QRectF(4, 12, 88, 8), 4, 4);
    soft_disc(p, QPointF(70, 16), 12, Qt::white, QColor(255, 255, 255, 0));
    return img;
}

// A crescent slash.
QImage slash()
{
    QImage img = canvas(128, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outer;
    outer.moveTo(8, 52);
    // A quadratic curve goes only halfway to its control point, so the one at y = -8 lifts the
    // outer edge to y = 22 and stays inside the image. The inner edge comes back through y = 34,
    // which leaves the crescent 12 pixels thick in the middle and pointed at both ends.
    outer.quadTo(64, -8, 120, 52);
    outer.quadTo(64, 16, 8, 52);
    QLinearGradient fade(QPointF(8, 0), QPointF(120, 0));
    fade.setColorAt(0.0, QColor(255, 255, 255, 0));
    fade.setColorAt(0.5, QColor(255, 255, 255, 255));
    fade.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fade);
    p.drawPath(outer);
    return img;
}

// A bite's slash: a thin, tapering, slightly bent streak along x, brightest ahead.
QImage slash_streak()
{
    QImage img = canvas(128, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath blade;
    blade.moveTo(6, 18);
    blade.quadTo(64, 6, 122, 14);
    blade.quadTo(66, 16, 6, 18);
    blade.closeSubpath();
    QLinearGradient fade(QPointF(6, 0), QPointF(122, 0));
    fade.setColorAt(0.0, QColor(255, 255, 255, 0));
    fade.setColorAt(0.65, QColor(255, 255, 255, 230));
    fade.setColorAt(1.0, QColor(255, 255, 255, 255));
    // The blade is drawn twice. The first pass adds a faint outline 5 pixels wide as a soft edge,
    // and the second lays the fill over it again without a pen, which strengthens the body.
    p.setPen(QPen(QColor(255, 255, 255, 70), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fade);
    p.drawPath(blade);
    p.setPen(Qt::NoPen);
    p.drawPath(blade);
    soft_disc(p, QPointF(112, 14), 8, QColor(255, 255, 255, 200));
    return img;
}

// A climb's star: a soft glow, a five-pointed white star and a hot centre, for tinting.
QImage glow_star()
{
    // A fainter halo and a wider core than the sparkle's, 45 against 90 and 16 against 10.
    return haloed_star(45, 16, [](QPainter &p, QPointF c) { p.drawPath(png_art::star(c, 40, 16, 5)); });
}

// A plain falloff with no hard edge: the alpha drops fast near the centre and reaches zero at the
// rim, where the radius of 64 meets the image's border.
QImage glow()
{
    return png_art::white_disc(128, 64, {{0.0, 255}, {0.35, 170}, {0.7, 50}, {1.0, 0}});
}

// Empty up to 0.72 of the radius, brightest at 0.86, about 53 pixels out, and clear again at the
// rim. The radius of 62 keeps it 2 pixels off the border.
QImage ring()
{
    return png_art::white_disc(128, 62, {{0.0, 0}, {0.72, 0}, {0.86, 255}, {0.93, 200}, {1.0, 0}});
}


// The power particles: white shapes that the effects tint.

// A spiral of `arms` soft arms.
QImage twirl(int arms, double turns)
{
    QImage img = canvas(96, 96);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(48, 48);
    for (int a = 0; a < arms; ++a) {
        for (int i = 0; i < 60; ++i) {
            // Dividing by 59 lets t run from 0 to exactly 1 over the 60 discs. The radius then
            // goes from 4 to 42 while a disc shrinks from 7 to 2.8, so the arm ends 44.8 pixels
            // out, inside the 48 to the edge.
            const double t = i / 59.0;
            // The first term spaces the arms evenly, 0, 120 and 240 degrees for three, and the
            // second winds each one by `turns` revolutions. The cast keeps a / arms from being cut
            // to zero.
            const double ang = 2 * M_PI * (a / double(arms) + turns * t);
            const double r = 4 + 38 * t;
            soft_disc(p, QPointF(c.x() + r * std::cos(ang), c.y() + r * std::sin(ang)), 7 * (1 - 0.6 * t),
                      QColor(255, 255, 255, int(200 * (1 - t) + 40)));
        }
    }
    return img;
}

// A four-pointed sparkle with a small ring.
QImage magic()
{
    QImage img = canvas(96, 96);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(48, 48);
    soft_disc(p, c, 40, QColor(255, 255, 255, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPath(png_art::star(c, 40, 6, 4));
    p.setPen(QPen(QColor(255, 255, 255, 160), 2.5));
    // Without this the star's brush would fill the ring and cover the centre.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 20, 20);
    return img;
}

// A soft ring.
QImage circle()
{
    return png_art::white_disc(96, 44, {{0.0, 0}, {0.62, 20}, {0.8, 240}, {1.0, 0}});
}

// An irregular burnt blot.
QImage scorch()
{
    QImage img = canvas(96, 96);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator rng(7);
    for (int i = 0; i < 26; ++i) {
        const double ang = rng.generateDouble() * 2 * M_PI;
        // No square root here, so the blobs gather in the middle: about half lie within 13 pixels.
        // The farthest reach is 26 + 22 = 48, the image's border, so no edge mask is needed.
        const double r = rng.generateDouble() * 26;
        soft_disc(p, QPointF(48 + r * std::cos(ang), 48 + r * std::sin(ang)), 10 + rng.generateDouble() * 12,
                  QColor(255, 255, 255, 70 + rng.bounded(80)));
    }
    return img;
}

// A bright core with rays.
QImage light()
{
    QImage img = canvas(96, 96);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(48, 48);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        // Each ray is drawn pointing up from the origin and turned into place. The save and
        // restore pair stops the shifts and turns from adding up from one ray to the next.
        p.save();
        p.translate(c);
        p.rotate(i * 45.0);
        QLinearGradient g(QPointF(0, 0), QPointF(0, -44));
        g.setColorAt(0, QColor(255, 255, 255, 200));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(g);
        // Odd rays, the diagonal ones, are 30 long against 44. They share the gradient of the long
        // ones, so they end at an alpha of about 64 instead of fading out.
        p.drawPolygon(QPolygonF({QPointF(-3, 0), QPointF(0, i % 2 ? -30 : -44), QPointF(3, 0)}));
        p.restore();
    }
    soft_disc(p, c, 22, QColor(255, 255, 255, 255));
    return img;
}

// A flame: a teardrop, brighter at its base.
QImage fire()
{
    QImage img = canvas(96, 96);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath flame;
    flame.moveTo(48, 8);
    flame.cubicTo(62, 30, 78, 50, 70, 70);
    flame.cubicTo(64, 86, 32, 86, 26, 70);
    flame.cubicTo(18, 50, 34, 30, 48, 8);
    // The glow is centred low, and its radius of 44 ends at y = 22, so the tip at y = 8 is fully
    // clear and the flame fades out before its outline closes.
    QRadialGradient g(QPointF(48, 66), 44);
    g.setColorAt(0, QColor(255, 255, 255, 255));
    g.setColorAt(0.6, QColor(255, 255, 255, 150));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(flame);
    return img;
}

// A streak for trails; `width` its thickness.
QImage trace(double width)
{
    QImage img = canvas(96, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(QPointF(4, 16), QPointF(92, 16));
    g.setColorAt(0, QColor(255, 255, 255, 0));
    g.setColorAt(0.7, QColor(255, 255, 255, 200));
    g.setColorAt(1, QColor(255, 255, 255, 255));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The bar is centred on y = 16, and a corner radius of half its width makes the ends round. It
    // fades in from the left and is brightest at the right.
    p.drawRoundedRect(QRectF(4, 16 - width / 2, 88, width), width / 2, width / 2);
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fx_sprites <output dir>\n");
        return 2;
    }
    // Has to come before the application object, which picks its platform when built. Offscreen
    // lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The paths are relative to the output directory. The pictures are all painted in memory
    // before the first one is written.
    const std::pair<const char *, QImage> sprites[] = {
        {"assets/ui/particles/fx_star_yellow.png", star(QColor(255, 200, 60))},
        {"assets/ui/particles/fx_star_purple.png", star(QColor(176, 104, 255))},
        {"assets/ui/particles/fx_star_white.png", star(QColor(235, 235, 245))},
        {"assets/ui/particles/particle_pack/smoke_01.png", smoke()},
        {"assets/ui/particles/particle_pack/star_01.png", sparkle_star()},
        {"assets/ui/particles/particle_pack/spark_01.png", spark()},
        {"assets/ui/particles/particle_pack/slash_01.png", slash()},
        {"assets/ui/particles/particle_pack/slash_02.png", slash_streak()},
        {"assets/ui/particles/particle_pack/star_03.png", glow_star()},
        {"assets/ui/particles/particle_pack/twirl_01.png", twirl(3, 0.8)},
        {"assets/ui/particles/particle_pack/twirl_02.png", twirl(2, 1.3)},
        {"assets/ui/particles/particle_pack/magic_02.png", magic()},
        {"assets/ui/particles/particle_pack/circle_03.png", circle()},
        {"assets/ui/particles/particle_pack/scorch_01.png", scorch()},
        {"assets/ui/particles/particle_pack/light_02.png", light()},
        {"assets/ui/particles/particle_pack/fire_01.png", fire()},
        {"assets/ui/particles/particle_pack/trace_01.png", trace(6)},
        {"assets/ui/particles/particle_pack/trace_07.png", trace(14)},
        {"assets/ui/fx/glow_soft.png", glow()},
        {"assets/ui/fx/ripple_ring.png", ring()},
    };
    for (const auto &[path, image] : sprites) {
        const QString file = out.filePath(QString::fromLatin1(path));
        // The result of mkpath is not looked at: if the directory cannot be made, the save below
        // fails and reports it. The first failure ends the run with 1, and files written before it
        // stay.
        QDir().mkpath(QFileInfo(file).path());
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "fx_sprites: could not write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
