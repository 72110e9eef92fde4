// Draws the signature-effect pictures of the thrown dice: the six motifs (white shapes
// the particles tint), the halo (128 px) and the glow (64 px).
//   dice_fx <output dir>   writes <dir>/motif_<name>.png, sig_halo.png, sig_glow.png
#include "art/png_art.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>

namespace {

using png_art::star;

// A petal-like lobe from the centre out to radius r at angle a.
QPainterPath lobe(QPointF c, double r, double w, double a)
{
    QPainterPath p;
    p.moveTo(0, 0);
    p.cubicTo(w, -r * 0.35, w, -r * 0.8, 0, -r);
    p.cubicTo(-w, -r * 0.8, -w, -r * 0.35, 0, 0);
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotateRadians(a);
    return t.map(p);
}

QImage motif(const QString &name)
{
    QImage img = png_art::canvas(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF c(32, 32);
    QRadialGradient g(c, 30);
    g.setColorAt(0, QColor(255, 255, 255, 255));
    g.setColorAt(1, QColor(255, 255, 255, 170));
    p.setBrush(g);
    if (name == QLatin1String("shard")) {
        p.drawPolygon(QPolygonF({QPointF(32, 2), QPointF(44, 30), QPointF(32, 62), QPointF(22, 32)}));
    } else if (name == QLatin1String("star8")) {
        p.drawPath(star(c, 30, 13, 8));
    } else if (name == QLatin1String("star4")) {
        p.drawPath(star(c, 30, 8, 4));
    } else if (name == QLatin1String("bloom")) {
        QPainterPath path;
        for (int i = 0; i < 6; ++i)
            path = path.united(lobe(c, 29, 11, i * M_PI / 3));
        p.drawPath(path);
    } else if (name == QLatin1String("leaf")) {
        p.drawPath(lobe(QPointF(32, 60), 58, 20, 0.25));
    } else { // petal
        p.drawPath(lobe(QPointF(32, 58), 54, 16, 0));
    }
    return img;
}

QImage soft(int size, double core)
{
    return png_art::white_disc(size, size / 2.0, {{0.0, 255}, {core, 150}, {1.0, 0}});
}

// A ring that fades inwards: the halo spreading from a die at rest.
QImage halo()
{
    return png_art::white_disc(128, 64, {{0.0, 40}, {0.7, 120}, {0.86, 255}, {1.0, 0}});
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: dice_fx <output dir>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    QList<std::pair<QString, QImage>> pictures;
    for (const char *name : {"shard", "star8", "bloom", "leaf", "petal", "star4"})
        pictures.append({QStringLiteral("motif_%1.png").arg(QLatin1String(name)), motif(QLatin1String(name))});
    pictures.append({QStringLiteral("sig_halo.png"), halo()});
    pictures.append({QStringLiteral("sig_glow.png"), soft(64, 0.35)});
    for (const auto &[file, image] : pictures) {
        if (!image.save(out.filePath(file), "PNG")) {
            std::fprintf(stderr, "dice_fx: could not write %s\n", qPrintable(out.filePath(file)));
            return 1;
        }
    }
    return 0;
}
