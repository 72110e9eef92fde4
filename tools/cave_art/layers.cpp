/*
 * Paints the cave's plates in memory, one image per public function, and leaves writing them to
 * the caller. The three rock plates share an order: QPainter lays down flat shapes, rock_texture
 * and light_layer then rework the pixels, and whatever should keep its own colours, such as the
 * light shaft, falls, lamp and crystals, is painted last. The pool skips the pixel passes, and the
 * dim plate is a gradient mottled with noise. main runs each function on its own thread, so images
 * and random generators stay local.
 */
#include "layers.h"

#include "paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <vector>

namespace cave_art {

namespace {

// QImage leaves new pixels uninitialised, so the fill is needed for the transparent case as well.
QImage blank(bool opaque = false)
{
    QImage img(PLATE_W, PLATE_H, QImage::Format_ARGB32_Premultiplied);
    img.fill(opaque ? QColor(0, 0, 0) : QColor(Qt::transparent));
    return img;
}

// Rock texture over whatever is opaque: darker cracks and lighter faces from noise.
void rock_texture(QImage &img, uint32_t seed, double scale, double strength)
{
    each_opaque(img, [&](int x, int y, QRgb p, int a) {
        const double n = fbm(x / scale, y / (scale * 0.7), seed, 4);
        // The sixth power keeps crack near zero except where the noise nears either end of its
        // range: a value of 0.75 gives 0.5^6, about 0.016, while 0.95 gives 0.9^6, about 0.53.
        // Dividing y by twice as much as x stretches the cracks upright.
        const double crack = std::pow(std::abs(value_noise(x / (scale * 0.45), y / (scale * 0.9), seed + 7) - 0.5) * 2, 6);
        const double k = 1 + strength * (n - 0.5) * 1.6 - 0.45 * crack * strength;
        // The pixels are premultiplied, so no channel may exceed its alpha; hence the clamp to a
        // and not to 255. At a = 128 a channel of 120 with k = 1.24 would become 148 and is held
        // at 128.
        auto ch = [&](int v) { return std::clamp(int(v * k), 0, a); };
        return qRgba(ch(qRed(p)), ch(qGreen(p)), ch(qBlue(p)), a);
    });
}

// A hanging (down = true) or standing cone of rock with a wandering outline.
QPainterPath spike(QPointF root, double width, double length, bool down, Rng &rng)
{
    // y grows downward, so dir = 1 puts the tip below the root and -1 above it. root is the middle
    // of the base, and the points run from one base corner over the tip to the other.
    const double dir = down ? 1 : -1;
    std::vector<QPointF> pts{root + QPointF(-width / 2, 0), root + QPointF(-width * 0.22, dir * length * 0.55),
                             root + QPointF(rng.uniform(-3, 3), dir * length), root + QPointF(width * 0.2, dir * length * 0.5),
                             root + QPointF(width / 2, 0)};
    return rough(pts, width * 0.05, rng, 14);
}

// A few cyan crystals standing out of the rock around `at`; they glow on their own.
void crystals(QPainter &p, QPointF at, double size, int n, Rng &rng)
{
    for (int i = 0; i < n; ++i) {
        const double ang = -M_PI / 2 + rng.uniform(-0.9, 0.9);
        const double len = size * rng.uniform(0.5, 1.0);
        const QPointF base = at + QPointF(rng.uniform(-size, size) * 0.6, rng.uniform(-size, size) * 0.2);
        const QPointF tip = base + QPointF(std::cos(ang), std::sin(ang)) * len;
        const QPointF side(-std::sin(ang) * len * 0.16, std::cos(ang) * len * 0.16);
        QPainterPath c;
        c.moveTo(base - side);
        c.lineTo(tip);
        c.lineTo(base + side);
        c.closeSubpath();
        QLinearGradient g(base, tip);
        g.setColorAt(0, rgb(0.10, 0.35, 0.55));
        g.setColorAt(0.6, rgb(0.35, 0.85, 1.0));
        g.setColorAt(1, rgb(0.85, 1.0, 1.0));
        p.setPen(QPen(rgb(0.05, 0.12, 0.2, 0.8), 1.2));
        p.setBrush(g);
        p.drawPath(c);
    }
    // One halo covers the whole cluster and is painted over it. It leaves the painter with no pen
    // and the halo as brush, so a caller that draws more shapes must set its own.
    QRadialGradient glow(at + QPointF(0, -size * 0.4), size * 1.6);
    glow.setColorAt(0, rgb(0.35, 0.8, 1.0, 0.22));
    glow.setColorAt(1, rgb(0.35, 0.8, 1.0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(at + QPointF(0, -size * 0.4), size * 1.6, size * 1.6);
}

// A waterfall from a ledge down to the pool: pale streaks, brighter where the fire reaches.
void waterfall(QPainter &p, double x, double top, double bottom, double width, Rng &rng)
{
    QLinearGradient body(QPointF(0, top), QPointF(0, bottom));
    body.setColorAt(0, rgb(0.55, 0.72, 0.9, 0.55));
    body.setColorAt(0.7, rgb(0.62, 0.78, 0.95, 0.7));
    body.setColorAt(1, rgb(0.9, 0.95, 1.0, 0.85));
    QPainterPath sheet;
    sheet.moveTo(x - width / 2, top);
    // The sheet widens from width at the ledge to 1.6 times width at the pool: a fall 70 wide
    // lands 112 wide.
    sheet.cubicTo(x - width * 0.55, top + (bottom - top) * 0.3, x - width * 0.7, bottom - 60, x - width * 0.8, bottom);
    sheet.lineTo(x + width * 0.8, bottom);
    sheet.cubicTo(x + width * 0.7, bottom - 60, x + width * 0.55, top + (bottom - top) * 0.3, x + width / 2, top);
    sheet.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(sheet);
    for (int i = 0; i < 26; ++i) {
        const double sx = x + rng.uniform(-0.45, 0.45) * width;
        const double y0 = top + rng.uniform(0, 0.4) * (bottom - top);
        const double y1 = y0 + rng.uniform(0.3, 0.6) * (bottom - top);
        p.setPen(QPen(rgb(0.92, 0.97, 1.0, rng.uniform(0.2, 0.5)), rng.uniform(1.5, 4)));
        p.drawLine(QPointF(sx, y0), QPointF(sx + (sx - x) * 0.25, std::min(y1, bottom)));
    }
    // Foam where it meets the pool.
    QRadialGradient foam(QPointF(x, bottom), width * 1.1);
    foam.setColorAt(0, rgb(0.95, 0.98, 1.0, 0.75));
    foam.setColorAt(1, rgb(0.8, 0.9, 1.0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(foam);
    p.drawEllipse(QPointF(x, bottom), width * 1.1, width * 0.32);
}

} // namespace

QImage far_wall()
{
    // The fixed seed repeats the same sequence on each run. An rng call added or removed here
    // shifts the numbers for everything drawn after it, down to the crystals at the end.
    Rng rng(0xCA7E0001u);
    QImage img = blank(true);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(QPointF(0, 0), QPointF(0, PLATE_H));
        sky.setColorAt(0, rgb(0.09, 0.1, 0.14));
        sky.setColorAt(0.45, rgb(0.3, 0.31, 0.34));
        sky.setColorAt(1, rgb(0.12, 0.12, 0.14));
        p.fillRect(img.rect(), sky);
        // Far columns and strata, the nearer ones darker.
        for (int i = 0; i < 14; ++i) {
            const double x = rng.uniform(300, 2260), w = rng.uniform(60, 170);
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(0.2, 0.2, 0.23, rng.uniform(0.5, 0.9)));
            p.drawPath(spike(QPointF(x, 0), w, rng.uniform(180, 480), true, rng));
            p.drawPath(spike(QPointF(x + rng.uniform(-80, 80), PLATE_H), w * 1.2, rng.uniform(420, 820), false, rng));
        }
        for (int i = 0; i < 7; ++i) {
            const double y = 260 + i * 70 + rng.uniform(-20, 20);
            p.setPen(QPen(rgb(0.16, 0.16, 0.19, 0.35), rng.uniform(4, 12)));
            p.drawLine(QPointF(0, y), QPointF(PLATE_W, y + rng.uniform(-30, 30)));
        }
    }
    // These passes edit pixels directly, so the painter above has to be finished first; the end of
    // the inner block destroys it. The shaft and crystals are painted afterwards, so neither pass
    // alters their colours.
    rock_texture(img, 11, 90, 0.55);
    light_layer(img, 0.62, 0.55, 3);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A cold shaft of light from a crack high at the back: the one other light, blue.
    QPainterPath shaft;
    shaft.moveTo(1690, 150);
    shaft.lineTo(1740, 150);
    shaft.lineTo(1860, 700);
    shaft.lineTo(1580, 700);
    shaft.closeSubpath();
    // The beam fades to zero alpha at y = 700, exactly where the shaft's polygon ends, so its
    // lower edge does not show as a line.
    QLinearGradient beam(QPointF(0, 150), QPointF(0, 700));
    beam.setColorAt(0, rgb(0.55, 0.72, 1.0, 0.32));
    beam.setColorAt(1, rgb(0.3, 0.45, 0.8, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(beam);
    p.drawPath(shaft);
    for (int i = 0; i < 7; ++i)
        crystals(p, QPointF(rng.uniform(520, 2050), rng.uniform(360, 620)), rng.uniform(10, 20), 4, rng);
    return img;
}

QImage rock_arches()
{
    Rng rng(0xCA7E0002u);
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor stone = rgb(0.52, 0.47, 0.43), stone_dark = rgb(0.36, 0.33, 0.31);
    // The ceiling, the two arched side walls and the floor, leaving the opening in the
    // middle where the far wall shows.
    std::vector<QPointF> ceiling{{-20, -20}, {2580, -20}, {2580, 170}, {2150, 150}, {1850, 200}, {1500, 150},
                                 {1200, 190}, {900, 140}, {600, 190}, {400, 170}, {-20, 200}};
    // The outer vertices lie 20 pixels beyond the plate, which gives the roughened outline some
    // margin at the picture's border. The inner ones shape the opening, so moving them changes how
    // much of the far wall shows.
    std::vector<QPointF> left{{-20, 120}, {420, 150}, {520, 330}, {470, 560}, {560, 700}, {700, 760}, {-20, 800}};
    std::vector<QPointF> right{{2580, 120}, {2140, 140}, {2040, 330}, {2100, 520}, {2020, 690}, {2230, 760}, {2580, 800}};
    p.setPen(Qt::NoPen);
    p.setBrush(stone_dark);
    p.drawPath(rough(ceiling, 30, rng));
    p.setBrush(stone);
    p.drawPath(rough(left, 36, rng));
    p.drawPath(rough(right, 36, rng));
    // Stalactites along the ceiling's edge.
    for (int i = 0; i < 34; ++i) {
        const double x = rng.uniform(380, 2200), w = rng.uniform(24, 80);
        p.setBrush(i % 3 ? stone_dark : stone);
        p.drawPath(spike(QPointF(x, 150 + rng.uniform(0, 40)), w, rng.uniform(60, 260), true, rng));
    }
    // The floor, sloping down from the pool to the near edge.
    std::vector<QPointF> floor{{-20, 720}, {500, 690}, {900, 700}, {1460, 690}, {2000, 700}, {2580, 700},
                               {2580, 1460}, {-20, 1460}};
    QLinearGradient ground(QPointF(0, 690), QPointF(0, PLATE_H));
    ground.setColorAt(0, rgb(0.42, 0.38, 0.35));
    ground.setColorAt(0.4, rgb(0.58, 0.5, 0.42));
    ground.setColorAt(1, rgb(0.4, 0.35, 0.31));
    p.setBrush(ground);
    p.drawPath(rough(floor, 10, rng, 40));
    // Stalagmites at the pool's back and along the walls.
    for (int i = 0; i < 16; ++i) {
        const double x = i < 8 ? rng.uniform(420, 820) : rng.uniform(2000, 2220);
        p.setBrush(stone);
        p.drawPath(spike(QPointF(x, 720 + rng.uniform(-10, 30)), rng.uniform(30, 70), rng.uniform(50, 190), false, rng));
    }
    // Pebbles and the trodden ring round the fire.
    for (int i = 0; i < 220; ++i) {
        const double x = rng.uniform(0, PLATE_W), y = rng.uniform(760, PLATE_H);
        // Pebbles grow toward the viewer: the factor is 0.6 at y = 760 and about 1.36 at y = 1440,
        // so a radius of 10 becomes 6 at the back and 13.6 in front.
        const double r = rng.uniform(3, 11) * (0.6 + (y - 760) / 900.0);
        p.setBrush(rgb(0.62, 0.56, 0.5, 0.9));
        p.drawEllipse(QPointF(x, y), r * 1.4, r);
    }
    QRadialGradient trodden(QPointF(FIRE_X, FIRE_Y + 20), 420);
    trodden.setColorAt(0, rgb(0.34, 0.26, 0.2, 0.85));
    trodden.setColorAt(0.35, rgb(0.5, 0.42, 0.33, 0.5));
    trodden.setColorAt(1, rgb(0.5, 0.42, 0.33, 0));
    p.setBrush(trodden);
    p.drawEllipse(QPointF(FIRE_X, FIRE_Y + 20), 520, 170);
    // The ring of hearth stones.
    for (int i = 0; i < 12; ++i) {
        // The stones stand 30 degrees apart on a flattened circle: stone 3 lands nearest the
        // viewer at FIRE_Y + 30, and stone 9 farthest at FIRE_Y - 14.
        const double a = 2 * M_PI * i / 12;
        const QPointF c(FIRE_X + 70 * std::cos(a), FIRE_Y + 8 + 22 * std::sin(a));
        p.setBrush(rgb(0.45, 0.42, 0.4));
        p.drawEllipse(c, 15, 10);
    }
    // The painter must be ended before the pixel passes and begun again after them. begin() resets
    // the painter's state, so antialiasing has to be switched on again, and pens or brushes set
    // above no longer hold.
    p.end();
    rock_texture(img, 21, 70, 0.6);
    light_layer(img, 1.0, 1.0, 5);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The waterfalls: from ledges of the side walls into the pool's ends.
    waterfall(p, 760, 300, 680, 70, rng);
    waterfall(p, 2150, 250, 680, 90, rng);
    // The lantern on the right wall (the moth's lamp), its light centred at (2005, 560).
    const QPointF lamp(2005, 560);
    QRadialGradient lampglow(lamp, 150);
    lampglow.setColorAt(0, rgb(1.0, 0.8, 0.45, 0.55));
    lampglow.setColorAt(1, rgb(1.0, 0.6, 0.3, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(lampglow);
    p.drawEllipse(lamp, 150, 150);
    p.setPen(QPen(rgb(0.1, 0.08, 0.07), 4));
    p.drawLine(lamp + QPointF(0, -42), lamp + QPointF(0, -90));
    p.drawLine(lamp + QPointF(0, -90), lamp + QPointF(60, -96));
    p.setBrush(rgb(1.0, 0.86, 0.55, 0.9));
    p.drawRoundedRect(QRectF(lamp.x() - 18, lamp.y() - 37, 36, 66), 8, 8);
    p.setBrush(rgb(0.12, 0.09, 0.07));
    p.drawRect(QRectF(lamp.x() - 22, lamp.y() - 44, 44, 8));
    p.drawRect(QRectF(lamp.x() - 20, lamp.y() + 29, 40, 7));
    // Crystals in the walls.
    for (const QPointF c : {QPointF(300, 520), QPointF(480, 980), QPointF(2280, 460), QPointF(2120, 1040), QPointF(1660, 180)})
        crystals(p, c, rng.uniform(22, 34), 6, rng);
    return img;
}

QImage pool()
{
    Rng rng(0xCA7E0003u);
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(1460, 672);
    const double rx = 770, ry = 70;
    QRadialGradient water(c, rx);
    water.setColorAt(0, rgb(0.1, 0.2, 0.32));
    water.setColorAt(0.8, rgb(0.05, 0.12, 0.22));
    water.setColorAt(1, rgb(0.04, 0.08, 0.16));
    p.setPen(QPen(rgb(0.35, 0.32, 0.3), 6));
    p.setBrush(water);
    // The ellipse is drawn as a circle of radius 770 squeezed to 70 in height. restore() drops
    // that transform; without it the streaks and glints below, given in plate coordinates, would
    // be shifted and flattened.
    p.save();
    p.translate(c);
    p.scale(1, ry / rx);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
    // The fire's reflection: a warm broken streak under it.
    for (int i = 0; i < 28; ++i) {
        // Rows lie ry * 1.2 / 28 = 3 apart, the same as the pen's width, from y = 630 to 711. The
        // second factor of half tapers the streak: 0.125 at i = 0, 1 at i = 14 and about 0.19 at i
        // = 27.
        const double y = c.y() - ry * 0.6 + i * ry * 1.2 / 28;
        const double half = rng.uniform(18, 70) * (1 - std::abs(i - 14) / 16.0);
        p.setPen(QPen(rgb(1.0, 0.62, 0.3, rng.uniform(0.25, 0.55)), 3));
        const double x = FIRE_X + rng.uniform(-20, 20);
        p.drawLine(QPointF(x - half, y), QPointF(x + half, y));
    }
    // Cool glints and the falls' reflections.
    for (int i = 0; i < 60; ++i) {
        // The square root spreads the glints evenly over the disc. A draw of 0.25 gives r = 0.5,
        // so a quarter of them fall in the inner quarter of the area; with the plain draw half of
        // them would crowd there.
        const double a = rng.uniform(0, 2 * M_PI), r = std::sqrt(rng.uniform(0, 1));
        const QPointF q = c + QPointF(std::cos(a) * rx * r * 0.95, std::sin(a) * ry * r * 0.8);
        p.setPen(QPen(rgb(0.55, 0.75, 1.0, rng.uniform(0.15, 0.4)), 2));
        p.drawLine(q, q + QPointF(rng.uniform(8, 30), 0));
    }
    // These are the x positions passed to waterfall() in rock_arches, so a fall that moves needs
    // its reflection moved here too.
    for (const double x : {760.0, 2150.0}) {
        QLinearGradient g(QPointF(0, c.y() - ry), QPointF(0, c.y() + ry));
        g.setColorAt(0, rgb(0.85, 0.92, 1.0, 0.5));
        g.setColorAt(1, rgb(0.6, 0.75, 1.0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRect(QRectF(x - 45, c.y() - ry + 8, 90, ry * 1.6));
    }
    return img;
}

QImage near_rocks()
{
    Rng rng(0xCA7E0004u);
    QImage img = blank();
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor dark = rgb(0.2, 0.18, 0.17);
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        // Corner masses: stalagmites from the bottom corners, stalactites from the top ones.
        p.drawPath(rough({{-20, 1000}, {160, 1040}, {330, 1180}, {430, 1460}, {-20, 1460}}, 24, rng));
        p.drawPath(rough({{2580, 980}, {2400, 1030}, {2230, 1190}, {2140, 1460}, {2580, 1460}}, 24, rng));
        for (int i = 0; i < 6; ++i) {
            p.drawPath(spike(QPointF(rng.uniform(0, 380), 1460), rng.uniform(70, 150), rng.uniform(260, 560), false, rng));
            p.drawPath(spike(QPointF(rng.uniform(2180, 2560), 1460), rng.uniform(70, 150), rng.uniform(260, 560), false, rng));
        }
        p.drawPath(rough({{-20, -20}, {420, -20}, {300, 80}, {120, 160}, {-20, 220}}, 18, rng));
        p.drawPath(rough({{2580, -20}, {2140, -20}, {2280, 90}, {2450, 170}, {2580, 230}}, 18, rng));
        for (int i = 0; i < 5; ++i) {
            p.drawPath(spike(QPointF(rng.uniform(0, 330), 0), rng.uniform(50, 110), rng.uniform(160, 360), true, rng));
            p.drawPath(spike(QPointF(rng.uniform(2230, 2560), 0), rng.uniform(50, 110), rng.uniform(160, 360), true, rng));
        }
        // Low boulders along the near edge, clear of the fire's ring.
        for (const double x : {560.0, 760.0, 1850.0, 2020.0})
            p.drawEllipse(QPointF(x + rng.uniform(-30, 30), 1440), rng.uniform(90, 150), rng.uniform(40, 70));
    }
    rock_texture(img, 31, 60, 0.5);
    light_layer(img, 0.55, 1.25, 7);
    // The rim light on the edges that face the fire.
    QImage rim = img.copy();
    // Finds outline pixels that face the fire: a solid pixel, alpha 200 or more, whose neighbour
    // three pixels nearer the fire is almost clear, alpha 20 or less. The rim is thus about three
    // pixels wide at most on an upright edge. The look is sideways only, so the middle of a flat
    // top edge gets none.
    for (int y = 1; y < PLATE_H - 1; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        const auto *src = reinterpret_cast<const QRgb *>(rim.constScanLine(y));
        for (int x = 2; x < PLATE_W - 2; ++x) {
            if (qAlpha(src[x]) < 200)
                continue;
            const int toward = x < FIRE_X ? x + 3 : x - 3;
            const int tx = std::clamp(toward, 0, PLATE_W - 1);
            if (qAlpha(src[tx]) > 20)
                continue;
            // The three weights tint the rim orange: with l = 0.5, red gains about 114, green 63
            // and blue 28, up to the limit of 255.
            const double l = fire_light(x, y, 1100);
            auto add = [&](int v, double k) { return std::clamp(int(v + 255 * k * l), 0, 255); };
            line[x] = qRgba(add(qRed(src[x]), 0.9), add(qGreen(src[x]), 0.5), add(qBlue(src[x]), 0.22), qAlpha(src[x]));
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Crystals come after the light and rim passes and so keep their own colours.
    crystals(p, QPointF(180, 1130), 40, 7, rng);
    crystals(p, QPointF(2390, 1110), 36, 6, rng);
    return img;
}

QImage dim_layer()
{
    QImage img = blank(true);
    QPainter p(&img);
    QRadialGradient g(QPointF(PLATE_W / 2.0, PLATE_H * 0.55), PLATE_W * 0.6);
    g.setColorAt(0, rgb(0.03, 0.05, 0.1));
    g.setColorAt(1, rgb(0.01, 0.015, 0.04));
    p.fillRect(img.rect(), g);
    p.end();
    // Opaque all over after the fill.
    each_opaque(img, [](int x, int y, QRgb p, int) {
        // An fbm value of 0.5 gives a factor of 1, 0 gives 0.85 and 1 gives 1.15, a faint
        // mottling. qRgb sets alpha to 255, so the plate stays opaque.
        const double n = 0.85 + 0.3 * fbm(x / 220.0, y / 160.0, 41, 3);
        return qRgb(std::clamp(int(qRed(p) * n), 0, 255), std::clamp(int(qGreen(p) * n), 0, 255), std::clamp(int(qBlue(p) * n), 0, 255));
    });
    return img;
}

} // namespace cave_art
