// Draws the art of the shared catalogs at build time, under the paths the catalogs load,
// so real art can replace it file by file:
//   dice faces            assets/ui/dice/dice_<colour>_<face>.png
//   dice pack icons       assets/ui/icons/Icon_Cosmetic_Dice_<Pack>.png
//   pawns                 scenes/game/ludo/kit/[skins/<skin>/]pawn_<colour>.png
//   emote icons           assets/game/emotes/emote_<id>.png
//   pickup icons          assets/ui/b/icons/icon_pickup_<key>.png
//   avatar looks          assets/ui/avatar/gemini/<character>/<character>_<expr>_<tier>.png
// The avatar manifest beside the looks is a checked-in data file.
//   torva_catalog_art <output folder> <list of files written>

#include "art/png_art.h"
#include "emote_art.h"
#include "pickup_art.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

// Prefix of each output path. main sets it before the first write, because write joins it to the
// relative path with a slash.
QString g_root;
QStringList g_written;

using Draw = png_art::Draw;

// Draws one picture of w by h pixels under g_root. The relative path is recorded only once
// png_art::write has succeeded, and a failure returns false so that main can go on and still
// report it.
bool write(const QString &rel, int w, int h, const Draw &draw)
{
    if (!png_art::write(g_root + QLatin1Char('/') + rel, w, h, draw, "torva_catalog_art"))
        return false;
    g_written << rel;
    return true;
}

// Makes a pen with round caps and joins. The width is taken as given, so callers multiply it by
// their own scale (s or k) to keep outlines in proportion to the shapes.
QPen pen(const QColor &c, double w)
{
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// One colour scheme for a die. Only main reads segment, as the colour part of the file name;
// die_face uses just the three colours, which is why pack_icon can pass an empty segment.
struct DiceLook
{
    const char *segment;
    QColor body, pip, edge;
};

void die_face(QPainter &p, double s, const DiceLook &look, int face)
{
    // Coordinates are on a 96-unit square and multiplied by s by hand, so the painter must not
    // already be scaled by s. The gradient spans the body's own height, 6 to 90.
    QLinearGradient g(0, 6 * s, 0, 90 * s);
    g.setColorAt(0, look.body.lighter(110)); // a light sheen that keeps the pips' contrast
    g.setColorAt(1, look.body);
    p.setPen(pen(look.edge, 4 * s));
    p.setBrush(g);
    // The body runs from 6 to 90 and its 4-unit pen adds 2 on each side, so the outline ends at 4
    // and 92, inside the 96 units.
    p.drawRoundedRect(QRectF(6 * s, 6 * s, 84 * s, 84 * s), 16 * s, 16 * s);
    // Pip centres indexed by face value, with an empty entry 0 so that face needs no offset. Face
    // must lie in 0 to 6. Unused places in a row are zero and are not reached, because the loop
    // stops after face pips: face 2 draws (28, 28) and (68, 68).
    static const int layout[7][7][2] = {
        {}, {{48, 48}}, {{28, 28}, {68, 68}}, {{28, 28}, {48, 48}, {68, 68}},
        {{28, 28}, {68, 28}, {28, 68}, {68, 68}}, {{28, 28}, {68, 28}, {48, 48}, {28, 68}, {68, 68}},
        {{28, 26}, {68, 26}, {28, 48}, {68, 48}, {28, 70}, {68, 70}}};
    p.setPen(Qt::NoPen);
    p.setBrush(look.pip);
    for (int i = 0; i < face; ++i)
        p.drawEllipse(QPointF(layout[face][i][0] * s, layout[face][i][1] * s), 8 * s, 8 * s);
}

void pack_icon(QPainter &p, double s, const QColor &body, const QColor &pip)
{
    // Two dice, one behind the other.
    p.save();
    // The last transform set acts first on the points, so the die is shrunk, then turned, then
    // moved; the offset is therefore neither shrunk nor rotated. The 0.55 comes on top of the s
    // that die_face applies itself.
    p.translate(30 * s, 14 * s);
    p.rotate(14);
    p.scale(0.55, 0.55);
    die_face(p, s, {"", body.darker(120), pip, body.darker(200)}, 3);
    p.restore();
    p.save();
    // Drawn second, so this die covers part of the darker one. Its body edge at 6 lands at 10 + 6
    // * 0.55 = 13.3 units from the left, and its far edge at 90 lands at 59.5.
    p.translate(10 * s, 38 * s);
    p.scale(0.55, 0.55);
    die_face(p, s, {"", body, pip, body.darker(200)}, 5);
    p.restore();
}

void pawn(QPainter &p, double s, const QColor &colour, int skin)
{
    const QColor rim = colour.darker(170);
    QRadialGradient g(QPointF(40 * s, 34 * s), 50 * s);
    // Skin 2 starts from a brighter centre than the others; skin 0 gets no extra strokes further
    // down. The gradient is set in picture coordinates, so body and head are lit as one piece.
    g.setColorAt(0, colour.lighter(skin == 2 ? 170 : 140));
    g.setColorAt(1, colour);
    p.setPen(pen(rim, 4 * s));
    p.setBrush(g);
    QPainterPath body;
    // The outline rises from the foot (22 to 74 at y 84) to a neck 20 units wide at y 46.
    body.moveTo(22 * s, 84 * s);
    body.cubicTo(22 * s, 62 * s, 36 * s, 58 * s, 38 * s, 46 * s);
    body.lineTo(58 * s, 46 * s);
    body.cubicTo(60 * s, 58 * s, 74 * s, 62 * s, 74 * s, 84 * s);
    body.closeSubpath();
    p.drawPath(body);
    // The head reaches down to 32 + 17 = 49, past the neck's top edge at 46, so there is no gap.
    // It comes after the body so that it hides that edge.
    p.drawEllipse(QPointF(48 * s, 32 * s), 17 * s, 17 * s);
    if (skin == 1) { // gem: facets
        p.setPen(pen(QColor(255, 255, 255, 170), 2.5 * s));
        // The two head lines end exactly on the circle of radius 17 round (48, 32): 15 to 49 down
        // and 31 to 65 across. Change them together with the head.
        p.drawLine(QPointF(48 * s, 15 * s), QPointF(48 * s, 49 * s));
        p.drawLine(QPointF(31 * s, 32 * s), QPointF(65 * s, 32 * s));
        p.drawLine(QPointF(36 * s, 84 * s), QPointF(48 * s, 50 * s));
        p.drawLine(QPointF(60 * s, 84 * s), QPointF(48 * s, 50 * s));
    } else if (skin == 2) { // pearl: a sheen
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawEllipse(QPointF(42 * s, 25 * s), 6 * s, 4 * s);
        p.drawEllipse(QPointF(36 * s, 68 * s), 4 * s, 9 * s);
    }
}

void eyes_mouth(QPainter &p, double s, int mood)
{
    // mood: 0 neutral, 1 happy, 2 sad, 3 angry, 4 wide
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2A, 0x1E, 0x14));
    // Only mood 4 alters the eyes, making them taller: a vertical radius of 8 in place of 6.
    p.drawEllipse(QPointF(34 * s, 40 * s), 5 * s, mood == 4 ? 8 * s : 6 * s);
    p.drawEllipse(QPointF(62 * s, 40 * s), 5 * s, mood == 4 ? 8 * s : 6 * s);
    p.setPen(pen(QColor(0x2A, 0x1E, 0x14), 4 * s));
    p.setBrush(Qt::NoBrush);
    if (mood == 3) {
        // The inner ends sit lower (34) than the outer ones (28), which gives the frown.
        p.drawLine(QPointF(26 * s, 28 * s), QPointF(40 * s, 34 * s));
        p.drawLine(QPointF(70 * s, 28 * s), QPointF(56 * s, 34 * s));
    }
    QPainterPath m;
    m.moveTo(32 * s, 62 * s);
    // This is the control point's height, not the mouth's. The middle of the curve lies halfway
    // between it and the ends at 62: 76 gives 69 (a smile), 54 gives 58 (a frown) and 64 gives 63
    // (almost flat). Moods 2 and 3 share one mouth.
    const double curve = mood == 1 ? 76 : mood == 2 || mood == 3 ? 54 : 64;
    m.quadTo(48 * s, curve * s, 64 * s, 62 * s);
    p.drawPath(m);
}

// One look on a 512 canvas: the head inside the layout's head box, the face inside the
// face box (126, 70, 260, 260), a body below. Each character is a person of their own: the
// astronaut with long brown hair under a glass helmet and a patched white suit, the viking
// with a red beard, a horned steel helmet and a fur collar, the robot with a square steel
// head, bolts and a lit chest panel.
void look(QPainter &p, double s, int character, int expr, int tier)
{
    // Turns 512-canvas coordinates into painter units. With s = 512 / 96, k is 1 and the numbers
    // below are pixels.
    const double k = s * 96.0 / 512.0; // canvas pixels
    auto R = [k](double x, double y, double w, double h) { return QRectF(x * k, y * k, w * k, h * k); };
    auto P = [k](double x, double y) { return QPointF(x * k, y * k); };
    // Both tables are indexed by character, which must be 0, 1 or 2. The drawing below works from
    // back to front, so moving a block changes what it hides.
    const QColor suit[3] = {QColor(0xE8, 0xEC, 0xF2), QColor(0x7A, 0x4E, 0x2C), QColor(0x5E, 0x6E, 0x80)};
    const QColor skin[3] = {QColor(0xF2, 0xC8, 0xA4), QColor(0xE0, 0xAE, 0x86), QColor(0xA8, 0xB6, 0xC6)};
    const QColor hair(0x5A, 0x35, 0x22), beard(0xC8, 0x5A, 0x22), steel(0x8C, 0x96, 0xA0);

    if (character == 0) { // long hair, behind the head and over the shoulders
        p.setPen(pen(hair.darker(140), 6 * k));
        p.setBrush(hair);
        p.drawRoundedRect(R(104, 70, 304, 330), 140 * k, 140 * k);
    }
    if (character == 2) { // the neck between the steel head and the body
        p.setPen(pen(QColor(0x4A, 0x56, 0x64), 4 * k));
        p.setBrush(QColor(0x7C, 0x8C, 0x9C));
        // The neck spans y 300 to 370; the body from 360 and the head down to 320 are painted over
        // its ends, so neither joint shows.
        p.drawRect(R(226, 300, 60, 70));
    }
    // Clothes.
    p.setPen(pen(suit[character].darker(160), 8 * k));
    p.setBrush(suit[character]);
    // The body runs to y 560, so its lowest 48 pixels fall off the canvas and the figure is cut
    // like a bust.
    p.drawRoundedRect(R(116, 360, 280, 200), 90 * k, 90 * k);
    if (character == 0) { // the mission patch and the suit's neck ring
        p.setPen(pen(QColor(0x24, 0x3C, 0x78), 4 * k));
        p.setBrush(QColor(0x2E, 0x6C, 0xD8));
        p.drawEllipse(P(326, 440), 26 * k, 26 * k);
        p.setBrush(QColor(0xE8, 0x3A, 0x3A));
        p.drawEllipse(P(326, 440), 10 * k, 10 * k);
    } else if (character == 1) { // a belt across the tunic and a fur collar
        p.setPen(pen(QColor(0x3A, 0x24, 0x14), 4 * k));
        p.setBrush(QColor(0x4A, 0x2E, 0x18));
        p.drawRect(R(130, 470, 252, 26));
        p.setBrush(QColor(0xD4, 0xA0, 0x3A));
        p.drawRect(R(240, 466, 32, 34));
        p.setPen(pen(QColor(0x8A, 0x7A, 0x66), 4 * k));
        p.setBrush(QColor(0xD8, 0xCC, 0xB8));
        // The fur is 132 wide to each side against 80 for the tier collar painted later, so it
        // still shows round a vip or premium collar.
        p.drawEllipse(P(256, 378), 132 * k, 40 * k);
    } else { // the chest panel with three lights
        p.setPen(pen(QColor(0x2A, 0x34, 0x40), 4 * k));
        p.setBrush(QColor(0x34, 0x40, 0x4E));
        p.drawRoundedRect(R(186, 420, 140, 70), 14 * k, 14 * k);
        const QColor lights[3] = {QColor(0x4A, 0xE0, 0x6A), QColor(0xFF, 0xC8, 0x3C), QColor(0xFF, 0x5A, 0x5A)};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(lights[i]);
            // Centres at 216, 256 and 296 keep the lights symmetric in the panel, which spans 186
            // to 326.
            p.drawEllipse(P(216 + 40 * i, 455), 12 * k, 12 * k);
        }
    }
    // Tier 0 draws no collar, 1 a magenta one and any higher value a gold one. It is painted
    // before the head, so the beard and the helmet ring can overlap it.
    if (tier > 0) { // vip and premium: a collar of the tier's colour
        p.setPen(pen(QColor(0x20, 0x18, 0x10), 4 * k));
        p.setBrush(tier == 1 ? QColor(0xD9, 0x4F, 0xD4) : QColor(0xFF, 0xC8, 0x3C));
        p.drawEllipse(P(256, 372), 80 * k, 28 * k);
    }

    // The head.
    p.setPen(pen(skin[character].darker(150), 8 * k));
    p.setBrush(skin[character]);
    if (character == 2)
        p.drawRoundedRect(R(132, 80, 248, 240), 44 * k, 44 * k);
    else
        p.drawEllipse(R(126, 70, 260, 260));

    if (character == 0) { // bangs over the forehead, the helmet's glass and ring
        p.setPen(Qt::NoPen);
        p.setBrush(hair);
        // Qt's chord and arc angles are in sixteenths of a degree, counter-clockwise from three
        // o'clock. This one runs from 15 to 165 degrees, the top cap of the ellipse.
        p.drawChord(R(130, 62, 252, 120), 15 * 16, 150 * 16);
        // An alpha of 60 lets the head and hair show through the glass.
        p.setBrush(QColor(0xC8, 0xE4, 0xFF, 60));
        p.setPen(pen(QColor(0x6C, 0x7A, 0x8C), 14 * k));
        p.drawEllipse(R(96, 40, 320, 320));
        p.setPen(pen(QColor(255, 255, 255, 170), 10 * k));
        p.setBrush(Qt::NoBrush);
        p.drawArc(R(128, 72, 256, 256), 100 * 16, 50 * 16);
    } else if (character == 1) { // the beard and moustache, the horned helmet
        p.setPen(pen(beard.darker(140), 6 * k));
        p.setBrush(beard);
        QPainterPath b;
        // The path goes down the outer edge to the chin at y 392 and returns along a shallower
        // inner curve, leaving a crescent that keeps the middle of the face free.
        b.moveTo(P(134, 210));
        b.quadTo(P(150, 380), P(256, 392));
        b.quadTo(P(362, 380), P(378, 210));
        b.quadTo(P(340, 300), P(256, 300));
        b.quadTo(P(172, 300), P(134, 210));
        p.drawPath(b);
        p.drawEllipse(P(224, 260), 34 * k, 14 * k);
        p.drawEllipse(P(288, 260), 34 * k, 14 * k);
        p.setPen(pen(QColor(0xD4, 0xA0, 0x3A).darker(140), 6 * k));
        p.setBrush(QColor(0xF4, 0xEA, 0xD4));
        // A 180-degree chord from angle 0 is the upper half of its ellipse, flat side down at y
        // 100. The horns come before the helmet so that its dome covers their inner ends.
        p.drawChord(R(64, 30, 100, 140), 0, 180 * 16);
        p.drawChord(R(348, 30, 100, 140), 0, 180 * 16);
        p.setPen(pen(steel.darker(150), 6 * k));
        p.setBrush(steel);
        p.drawChord(R(120, 52, 272, 196), 0, 180 * 16);
        p.setBrush(steel.darker(120));
        // The band from y 140 to 162 covers the dome's flat edge at y 150.
        p.drawRect(R(120, 140, 272, 22));
    } else { // bolts at the sides, the antenna
        p.setPen(pen(QColor(0x4A, 0x56, 0x64), 4 * k));
        p.setBrush(QColor(0x7C, 0x8C, 0x9C));
        p.drawEllipse(P(122, 200), 20 * k, 20 * k);
        p.drawEllipse(P(390, 200), 20 * k, 20 * k);
        p.setPen(pen(QColor(0xC9, 0xA2, 0x27), 8 * k));
        // Starts on the top edge of the head at y 80; the ball drawn next covers the upper end.
        p.drawLine(P(256, 80), P(256, 34));
        p.setBrush(QColor(0xFF, 0x5A, 0x5A));
        p.drawEllipse(P(256, 30), 14 * k, 14 * k);
    }
    // Face features on the 96 grid of the face box: neutral, angry, thinking.
    p.save();
    // The features go on last, over glass, beard and helmet. Scaling by 260 / 96 fits the 96 grid
    // to the face box: the left eye at (34, 40) lands near (218, 178) on the canvas.
    p.translate(126 * k, 70 * k);
    eyes_mouth(p, 260 * k / 96.0, expr == 0 ? 0 : expr == 1 ? 3 : 4);
    p.restore();
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before QGuiApplication is constructed, since the platform plugin is chosen
    // there. The offscreen one needs no display, so the tool can run on a build machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: torva_catalog_art <output folder> [list file]\n");
        // Exit code 2 means wrong usage, as opposed to 1 for a picture that failed.
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    bool ok = true;

    const DiceLook dice[] = {
        {"red", QColor(0xD8, 0x32, 0x3C), Qt::white, QColor(0x7A, 0x10, 0x18)},
        {"red_alt", QColor(0xF0, 0x6E, 0x68), QColor(0x46, 0x0A, 0x10), QColor(0x9A, 0x2A, 0x30)},
        {"green", QColor(0x1E, 0x88, 0x3C), Qt::white, QColor(0x0E, 0x4A, 0x22)},
        {"green_alt", QColor(0x2E, 0xA8, 0x58), QColor(0x0C, 0x32, 0x18), QColor(0x12, 0x5A, 0x2C)},
        {"magenta", QColor(0xC8, 0x2E, 0xA8), Qt::white, QColor(0x62, 0x10, 0x52)},
        {"magenta_alt", QColor(0xC8, 0x2E, 0xA8), QColor(0x3A, 0x06, 0x30), QColor(0x62, 0x10, 0x52)},
        {"gold", QColor(0xE8, 0xB8, 0x3C), QColor(0x5A, 0x3A, 0x08), QColor(0x8A, 0x62, 0x14)},
    };
    for (const DiceLook &d : dice) {
        for (int face = 1; face <= 6; ++face) {
            // QByteArray compares the text; comparing the two char pointers directly would compare
            // addresses.
            if (QByteArray(d.segment) == "magenta_alt" && face == 5)
                continue; // shares the plain magenta face 5
            // The &= does not short-circuit, so one failed picture leaves ok false while the rest
            // are still drawn.
            ok &= write(QStringLiteral("assets/ui/dice/dice_%1_%2.png").arg(QLatin1String(d.segment)).arg(face), 128, 128,
                        [&](QPainter &p, double s) { die_face(p, s, d, face); });
        }
    }

    const struct { const char *name; QColor body, pip; } packs[] = {
        {"Green", QColor(0x1E, 0x88, 0x3C), Qt::white}, {"Magenta", QColor(0xC8, 0x2E, 0xA8), Qt::white},
        {"Gold", QColor(0xE8, 0xB8, 0x3C), QColor(0x5A, 0x3A, 0x08)}, {"Firoozeh", QColor(0x40, 0xBE, 0xC4), QColor(0x54, 0x2C, 0x10)},
        {"Khatam", QColor(0x6A, 0x44, 0x22), QColor(0xF4, 0xE2, 0xB8)}, {"Minakari", QColor(0x24, 0x5C, 0xC8), QColor(0xFF, 0xE0, 0x7A)}};
    for (const auto &pk : packs)
        ok &= write(QStringLiteral("assets/ui/icons/Icon_Cosmetic_Dice_%1.png").arg(QLatin1String(pk.name)), 128, 128,
                    [&](QPainter &p, double s) { pack_icon(p, s, pk.body, pk.pip); });

    const struct { const char *name; QColor c; } colours[] = {
        {"red", QColor(0xD8, 0x32, 0x3C)}, {"green", QColor(0x2E, 0xA8, 0x58)},
        {"blue", QColor(0x2E, 0x6C, 0xD8)}, {"yellow", QColor(0xF0, 0xC0, 0x28)}};
    // Folder prefixes indexed by the skin number that pawn takes. The empty one puts the plain
    // pawns directly in the kit folder, and the others need their trailing slash.
    const char *skins[] = {"", "skins/gem/", "skins/pearl/"};
    for (int skin = 0; skin < 3; ++skin) {
        for (const auto &c : colours)
            ok &= write(QStringLiteral("scenes/game/ludo/kit/%1pawn_%2.png").arg(QLatin1String(skins[skin]), QLatin1String(c.name)),
                        128, 128, [&](QPainter &p, double s) { pawn(p, s, c.c, skin); });
    }

    for (const char *id : {"laugh", "cry", "angry", "clap", "thumbsup", "heart", "poop", "snail", "wine", "cigar",
                           "middlefinger", "crown"})
        ok &= write(QStringLiteral("assets/game/emotes/emote_%1.png").arg(QLatin1String(id)), 128, 128,
                    [&](QPainter &p, double s) {
                        // emote_art draws in bare 96-unit coordinates, so the painter is scaled
                        // here, unlike for die_face and pawn, which multiply by s themselves. An
                        // id that emote_art::draw doesn't know draws nothing, so this list and its
                        // chain of names must agree.
                        p.scale(s, s);
                        emote_art::draw(p, QLatin1String(id));
                    });

    const char *pickups[] = {"question", "gift", "chest", "crate", "pouch", "orb", "star", "capsule", "gem"};
    // The bound must match the length of pickups, and each key must be one that pickup_art::draw
    // knows.
    for (int i = 0; i < 9; ++i)
        ok &= write(QStringLiteral("assets/ui/b/icons/icon_pickup_%1.png").arg(QLatin1String(pickups[i])), 96, 96,
                    [&](QPainter &p, double s) {
                        p.scale(s, s);
                        pickup_art::draw(p, QLatin1String(pickups[i]));
                    });

    // The order of these three tables is fixed by look: character 1 gets the beard, expression 1
    // the frown, tier 1 the magenta collar. Reordering a table would put pictures under the wrong
    // names.
    const char *characters[] = {"female_astronaut", "male_viking", "neutral_robot"};
    const char *exprs[] = {"neutral", "angry", "thinking"};
    const char *tiers[] = {"normal", "vip", "premium"};
    // Writes 3 * 3 * 3 = 27 pictures. For c = 1, e = 1, t = 2 the path ends in
    // male_viking/male_viking_angry_premium.png, %1 being filled in both places.
    for (int c = 0; c < 3; ++c)
        for (int e = 0; e < 3; ++e)
            for (int t = 0; t < 3; ++t)
                ok &= write(QStringLiteral("assets/ui/avatar/gemini/%1/%1_%2_%3.png")
                                .arg(QLatin1String(characters[c]), QLatin1String(exprs[e]), QLatin1String(tiers[t])),
                            512, 512, [&](QPainter &p, double s) { look(p, s, c, e, t); });

    // Any single failure makes the exit code 1, so a build step can notice it.
    return ok ? 0 : 1;
}
