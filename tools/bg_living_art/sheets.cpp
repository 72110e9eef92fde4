/*
 * Paints the checker and dice sprite sheets with QPainter and then measures the saved PNGs against
 * the same geometry constants. A checker is flat 2D drawing, a side band with a squeezed face on
 * top, while a die is a cube turned by matrices and projected face by face. In both, a frame's
 * grid position alone decides its pose, so the code that reads the sheets must use the same row
 * and column rules. write() has to run before check(), which reloads the files from disk and
 * shares nothing with the painting but the constants.
 */
#include "sheets.h"

#include "art/png_art.h"
#include "geometry.h"
#include "output.h"

#include <QLinearGradient>
#include <QMatrix4x4>
#include <QRadialGradient>
#include <QVector3D>

#include <array>
#include <cmath>
#include <cstdio>

namespace bg_art::sheets {

namespace {

struct CheckerPaint
{
    // The initializers of LIGHT and DARK are positional, so reordering these fields would silently
    // swap colours.
    QColor face, rim, ring, inlay;
};
const CheckerPaint LIGHT{QColor(0xF2, 0xDD, 0xB0), QColor(0xB8, 0x9A, 0x68), QColor(0xC8, 0x9A, 0x4A),
                         QColor(0xD8, 0xB0, 0x5A)};
const CheckerPaint DARK{QColor(0x8E, 0x48, 0x26), QColor(0x52, 0x24, 0x10), QColor(0xC0, 0x7A, 0x48),
                        QColor(0xE0, 0xA0, 0x60)};

// One view of the disc: a at degrees from edge-on (90 face-on), the frame centred on c.
void disc(QPainter &p, QPointF c, double a, const CheckerPaint &k)
{
    // The sine is folded to a positive height while the cosine keeps its sign, so past 90 degrees
    // the near face moves below the centre. At 120 degrees the cosine is -0.5 and near lies T/4
    // below c.
    const double s = std::abs(std::sin(a * M_PI / 180)), co = std::cos(a * M_PI / 180);
    const double R = CHECKER_R, T = CHECKER_THICK * R;
    // The face turned toward the eye, and the one behind it.
    const QPointF near = c + QPointF(0, -T * co / 2), far = c + QPointF(0, T * co / 2);
    // At 0 degrees the sine is zero, and scaling by it below would flatten the face to nothing.
    // The floor of 0.6 adds about 1.2 pixels of height there, within the 3 that check() allows.
    const double ry = std::max(R * s, 0.6);
    p.setPen(Qt::NoPen);
    QLinearGradient side(c.x() - R, 0, c.x() + R, 0);
    side.setColorAt(0, k.rim.darker(140));
    side.setColorAt(0.35, k.rim.lighter(115));
    side.setColorAt(1, k.rim.darker(170));
    p.setBrush(side);
    p.drawEllipse(far, R, ry);
    // Joins the two ellipses into one silhouette. Past 90 degrees near is the lower of the two,
    // hence the min and the abs; at 90 the band has no height.
    p.drawRect(QRectF(c.x() - R, std::min(near.y(), far.y()), 2 * R, std::abs(far.y() - near.y())));
    // Grooves around the rim.
    p.setPen(QPen(k.rim.darker(200), 1.4));
    p.setBrush(Qt::NoBrush);
    for (double f : {0.33, 0.66}) {
        const QPointF g = near + (far - near) * f;
        // Only the half of the groove on the far face's side shows: the lower half while the near
        // face is above the centre, the upper half after that. Qt counts arc angles in sixteenths
        // of a degree, counterclockwise from three o'clock.
        p.drawArc(QRectF(g.x() - R, g.y() - ry, 2 * R, 2 * ry), co >= 0 ? 180 * 16 : 0, 180 * 16);
    }
    // The face, drawn on a unit circle squeezed into the view.
    p.save();
    p.translate(near);
    // From here lengths are fractions of the radius, pen widths included, so the rings get thinner
    // vertically as the disc tips toward edge-on.
    p.scale(R, ry);
    p.setPen(Qt::NoPen);
    QRadialGradient lit(QPointF(-0.35, -0.45), 1.5);
    lit.setColorAt(0, k.face.lighter(118));
    lit.setColorAt(1, k.face.darker(125));
    p.setBrush(lit);
    p.drawEllipse(QPointF(), 1.0, 1.0);
    p.setBrush(k.face.darker(112));
    p.drawEllipse(QPointF(), 0.8, 0.8);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(k.ring, 0.06));
    p.drawEllipse(QPointF(), 0.86, 0.86);
    p.setPen(QPen(k.ring.darker(130), 0.03));
    p.drawEllipse(QPointF(), 0.56, 0.56);
    // An eight-petal inlay in the middle.
    p.setPen(Qt::NoPen);
    p.setBrush(k.inlay);
    p.drawPath(png_art::star(QPointF(), 0.36, 0.16, 8));
    p.setBrush(k.face.lighter(125));
    p.drawEllipse(QPointF(), 0.1, 0.1);
    p.restore();
    // A thin light line on the near face's edge.
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(near.x() - R + 1, near.y() - ry + 1, 2 * R - 2, 2 * ry - 2), 30 * 16, 120 * 16);
}

// Fills the frames row by row in steps of 5 degrees, from 0 to 175 over 36 frames, with face-on at
// frame 18. Frame 8, for example, is column 2 of row 1 at 40 degrees. check() recomputes the same
// angle from the frame number, so the step must change in both.
QImage checker_sheet(const CheckerPaint &k)
{
    QImage img = png_art::canvas(CHECKER_CELL * CHECKER_COLS, CHECKER_CELL * CHECKER_COLS);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int f = 0; f < CHECKER_COLS * CHECKER_COLS; ++f) {
        const QPointF c((f % CHECKER_COLS + 0.5) * CHECKER_CELL, (f / CHECKER_COLS + 0.5) * CHECKER_CELL);
        disc(p, c, 5.0 * f, k);
    }
    return img;
}

// ---- the dice

// Die-local faces: +z 1, -z 6, +x 2, -x 5, +y 3, -y 4 (opposite faces add up to seven).
const std::array<QVector3D, 6> NORMALS{QVector3D(0, 0, 1), QVector3D(1, 0, 0), QVector3D(0, 1, 0),
                                       QVector3D(0, -1, 0), QVector3D(-1, 0, 0), QVector3D(0, 0, -1)};
// The view: elevation such that the foot lies 0.36 of a side below the centre.
const double ELEVATION = std::acos(0.72);

// The turn that brings value v's face on top.
QMatrix4x4 rest_of(int v)
{
    QMatrix4x4 m;
    switch (v) {
    // Rotations are right-handed: -90 degrees about y carries +x, the face of 2, to +z. The other
    // cases do the same for their own normals, and 1 is already on top.
    case 2: m.rotate(-90, 0, 1, 0); break;
    case 3: m.rotate(90, 1, 0, 0); break;
    case 4: m.rotate(-90, 1, 0, 0); break;
    case 5: m.rotate(90, 0, 1, 0); break;
    case 6: m.rotate(180, 1, 0, 0); break;
    default: break;
    }
    return m;
}

// The product acts on a vector from right to left: the value is brought on top, the die is spun
// about the vertical, then the result tumbles. Column 0 therefore shows the value at rest. With 16
// columns a step is 22.5 degrees and the last is 337.5, so the cycle runs on into column 0 without
// a repeated frame.
QMatrix4x4 turn_of(int value, int yaw, int col)
{
    QMatrix4x4 tumble, spin;
    tumble.rotate(col * 360.0f / DIE_COLS, QVector3D(1, 0, 0.35f).normalized());
    spin.rotate(yaw == 0 ? 22 : -28, 0, 0, 1);
    return tumble * spin * rest_of(value);
}

// World (x right, y away, z up) to the sheet's pixels around c.
QPointF screen(QVector3D v, QPointF c)
{
    // A parallel projection, so distance does not change the size. The minus sign is there because
    // the sheet's y grows downward while both farther and higher points must appear further up.
    return c + QPointF(v.x(), -(v.y() * std::sin(ELEVATION) + v.z() * std::cos(ELEVATION)));
}

// Pip centres in the face's own square, which runs from -1 to 1 both ways, so 0.5 is midway from
// the centre to an edge.
QList<QPointF> pips(int v)
{
    const double a = 0.5;
    switch (v) {
    case 1: return {{0, 0}};
    case 2: return {{-a, -a}, {a, a}};
    case 3: return {{-a, -a}, {0, 0}, {a, a}};
    case 4: return {{-a, -a}, {a, -a}, {-a, a}, {a, a}};
    case 5: return {{-a, -a}, {a, -a}, {0, 0}, {-a, a}, {a, a}};
    default: return {{-a, -a}, {a, -a}, {-a, 0}, {a, 0}, {-a, a}, {a, a}};
    }
}

// Draws just the faces turned toward the eye. A cube is convex, so these never cover one another
// and need no depth sorting. The small positive limit also drops faces seen nearly edge-on, whose
// transform would be almost flat.
void die(QPainter &p, QPointF c, const QMatrix4x4 &m)
{
    const QVector3D eye(0, -float(std::cos(ELEVATION)), float(std::sin(ELEVATION)));
    const QVector3D light = QVector3D(-0.4f, -0.5f, 1.0f).normalized();
    const double half = DIE_SIDE / 2;
    for (int i = 0; i < 6; ++i) {
        const QVector3D n = m.mapVector(NORMALS[size_t(i)]);
        if (QVector3D::dotProduct(n, eye) <= 0.02f)
            continue;
        // Two edges of the face, perpendicular to its normal.
        const QVector3D ln = NORMALS[size_t(i)];
        // The helper axis must not be parallel to the normal, or the cross product would be zero:
        // x serves for the two z faces, z for the other four.
        const QVector3D lu = std::abs(ln.z()) > 0.5f ? QVector3D(1, 0, 0) : QVector3D(0, 0, 1);
        const QVector3D lv = QVector3D::crossProduct(ln, lu);
        const QVector3D centre = n * float(half), u = m.mapVector(lu) * float(half), v = m.mapVector(lv) * float(half);
        const QPointF o = screen(centre, c), eu = screen(centre + u, c) - o, ev = screen(centre + v, c) - o;
        // Maps (0, 0) to the face's centre, (1, 0) to the middle of one edge and (0, 1) to the
        // middle of a neighbouring one, so the square and its pips are skewed together.
        const QTransform t(eu.x(), eu.y(), ev.x(), ev.y(), o.x(), o.y());
        // Faces turned from the light keep 0.62 of their brightness; one facing it squarely gets
        // 1.0.
        const double shade = 0.62 + 0.38 * std::max(0.0f, QVector3D::dotProduct(n, light));
        p.save();
        p.setTransform(t, true);
        p.setPen(QPen(QColor(0x9A, 0x90, 0x80), 0.05));
        p.setBrush(QColor::fromRgbF(float(0.97 * shade), float(0.95 * shade), float(0.9 * shade)));
        p.drawRoundedRect(QRectF(-1, -1, 2, 2), 0.3, 0.3);
        p.setPen(Qt::NoPen);
        // Relies on NORMALS being listed in order of value: index 0 is the face of 1, index 5 the
        // face of 6.
        const int value = i + 1;
        p.setBrush(value == 1 ? QColor(0xB0, 0x20, 0x18) : QColor(0x22, 0x1A, 0x16));
        for (const QPointF &q : pips(value))
            p.drawEllipse(q, value == 1 ? 0.26 : 0.17, value == 1 ? 0.26 : 0.17);
        p.restore();
    }
}

// Two rows per value, one for each yaw: row 7 gives value 7 / 2 + 1 = 4 with the second yaw.
QImage dice_sheet()
{
    QImage img = png_art::canvas(DIE_CELL * DIE_COLS, DIE_CELL * DIE_ROWS);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < DIE_ROWS; ++row)
        for (int col = 0; col < DIE_COLS; ++col)
            die(p, QPointF((col + 0.5) * DIE_CELL, (row + 0.5) * DIE_CELL), turn_of(row / 2 + 1, row % 2, col));
    return img;
}

// The box of a frame's pixels that are more than half opaque, in frame coordinates.
QRectF solid_box(const QImage &img, QRect cell)
{
    // Starts as an inverted box that the first solid pixel sets right. If none is found x1 stays
    // -1 and an empty box is returned.
    int x0 = cell.width(), y0 = cell.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < cell.height(); ++y) {
        // Reads the row as 32-bit pixels, so the caller must have converted the image to such a
        // format and the cell must lie inside it.
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(cell.top() + y)) + cell.left();
        for (int x = 0; x < cell.width(); ++x)
            if (qAlpha(line[x]) >= 128) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    // The +1 turns the last pixel's index into an outer edge, so a single pixel measures 1 x 1.
    return x1 < 0 ? QRectF() : QRectF(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

} // namespace

bool write(const QString &root)
{
    bool ok = save(root, QStringLiteral("pieces/checker_light.png"), checker_sheet(LIGHT));
    // With &= the remaining sheets are still written after a failure, and each failing one is
    // reported.
    ok &= save(root, QStringLiteral("pieces/checker_dark.png"), checker_sheet(DARK));
    ok &= save(root, QStringLiteral("pieces/dice.png"), dice_sheet());
    return ok;
}

// Each checker frame is the disc at its angle: 2R wide, R·|sin a| + thickness·|cos a| high
// each way from the frame's centre. Each die frame holds one die about the frame's centre.
bool check(const QString &root)
{
    for (const QString &kind : {QStringLiteral("light"), QStringLiteral("dark")}) {
        QImage img(root + u'/' + DIR + QStringLiteral("pieces/checker_") + kind + QStringLiteral(".png"));
        // A file that cannot be loaded gives a null image of size 0 x 0, so this catches it too,
        // before any pixels are read.
        if (img.size() != QSize(CHECKER_CELL * CHECKER_COLS, CHECKER_CELL * CHECKER_COLS))
            return fail(QStringLiteral("the %1 checker sheet is missing or not 6 x 6 frames").arg(kind));
        img = img.convertToFormat(QImage::Format_ARGB32);
        for (int f = 0; f < CHECKER_COLS * CHECKER_COLS; ++f) {
            const QRect cell(f % CHECKER_COLS * CHECKER_CELL, f / CHECKER_COLS * CHECKER_CELL, CHECKER_CELL, CHECKER_CELL);
            const QRectF box = solid_box(img, cell);
            const double a = 5.0 * f * M_PI / 180;
            // Full height of the silhouette: the face's ellipse plus the side band. At 30 degrees
            // that is R + 0.87 of the thickness. The 3 pixels of slack below cover antialiasing
            // and rounding.
            const double want_h = 2 * CHECKER_R * std::abs(std::sin(a)) + CHECKER_THICK * CHECKER_R * std::abs(std::cos(a));
            if (box.isEmpty() || std::abs(box.width() - 2 * CHECKER_R) > 3 || std::abs(box.height() - want_h) > 3 ||
                (box.center() - QPointF(CHECKER_CELL / 2.0, CHECKER_CELL / 2.0)).manhattanLength() > 3)
                return fail(QStringLiteral("frame %1 of the %2 checker sheet is not the disc at %3 degrees")
                                .arg(f)
                                .arg(kind)
                                .arg(5 * f));
        }
    }
    QImage dice(root + u'/' + DIR + QStringLiteral("pieces/dice.png"));
    if (dice.size() != QSize(DIE_CELL * DIE_COLS, DIE_CELL * DIE_ROWS))
        return fail(QStringLiteral("the dice sheet is missing or not 16 x 12 frames"));
    dice = dice.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < DIE_ROWS; ++row)
        for (int col = 0; col < DIE_COLS; ++col) {
            const QRectF box = solid_box(dice, QRect(col * DIE_CELL, row * DIE_CELL, DIE_CELL, DIE_CELL));
            // An empty box fails on its width. The edge tests demand at least one column or row
            // without solid pixels on every side, so a die cut off by its cell or reaching into
            // the next is caught.
            if (box.width() < DIE_SIDE * 0.9 || box.height() < DIE_SIDE * 0.6 || box.left() < 1 || box.top() < 1 ||
                box.right() > DIE_CELL - 1 || box.bottom() > DIE_CELL - 1)
                return fail(QStringLiteral("frame %1, %2 of the dice sheet does not hold one whole die").arg(row).arg(col));
        }
    return true;
}

} // namespace bg_art::sheets
