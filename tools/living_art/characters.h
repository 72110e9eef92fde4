#pragma once

// The twenty characters: one vector body each (its build, face, hair, garment, headgear
// and gear), drawn in any pose, with the cloth marked for the seat's paint. Tier 1 ("vip")
// adds gold trim, a brooch and a banded headgear; tier 2 ("premium") gold pauldrons, a
// cape, a gem and a shimmer of sparkles.

#include "rig.h"

#include <QColor>
#include <QPainter>
#include <QString>
#include <vector>

namespace living_art {

enum class Garment { Tunic, Robe, Coat, Armor, Suit, Poncho, Bare, Ghost, Gown, Gi, Vest, Wrap };
enum class Hair { None, Short, Long, Braids, Spiky, Bun, Wild };
enum class Gear {
    PithHelmet, PointedHood, SpaceHelmet, Turban, Antlers, CowboyHat, GreatHelm, Galea, LuchaMask,
    SkullHood, NinjaWrap, TopHat, Tricorn, Kabuto, Headband, Circlet, Fedora, BeakMask, HornedHelm, WitchHat
};
enum class Back { None, Backpack, Tank, Scutum, RoundShield, Katana, Broom, Quiver, Cape };
enum class Held { None, Sword, Staff, Spear, Axe, Dagger, Scimitar, Revolver, Wand, Cutlass, SkullStaff, Cane, Book, Torch };
enum class Extra { None, Beard, Mustache, Eyepatch, Veil, Goggles, Shades, Parrot, Scarf, Fangs, Freckles, HalfMask, Bandana };

struct LookDef
{
    QString name;
    Build build;
    QColor skin, hair, main, second, metal, accent;
    Garment garment;
    Hair hair_style;
    Gear gear;
    Back back;
    Held held;
    Extra extra, extra2;
    bool cape = false;     // a cape of cloth behind the shoulders
    bool cloth_legs = false; // trousers take the seat's paint
    double h = 74;         // character height above the foot
};

const std::vector<LookDef> &all_looks();

// Draws one frame with the foot point at the painters' origin.
void draw_character(QPainter &colour, QPainter &mask, const LookDef &look, int tier, const Pose &pose);

// The lantern's point for a pose, relative to the foot.
QPointF lantern_point(const LookDef &look, const Pose &pose);

} // namespace living_art
