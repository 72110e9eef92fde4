#pragma once

#include "match/dice_throw/dice_themes.h"

#include <QPointF>
#include <QVariant>

// What a die and its shadow are drawn with at a height, apart from their orientation.
struct DiceDrawParams
{
    double quad = 0;        // drawn width of the die's quad, pixels
    double shadow_quad = 0; // and of its shadow's
    int order = 10;         // a higher die draws over a lower one
    double shadow_alpha = 0.55;
    double shadow_soft = 0.02;
    double pix = 0;        // one screen pixel in die edges
    double shadow_pix = 0;
    double face_lod = 0;   // atlas detail level: 0 while drawn larger than the face art
};

// Which impact effects play, and how, for one impact of a die.
struct DiceImpactFx
{
    QPointF at;
    double k = 1; // effect scale: die_px / 72
    bool dust = false;
    int dust_amount = 0;
    double dust_peak = 0; // peak factor of the dust's fade gradient
    double dust_speed = 0;
    bool sparks = false;
    int sparks_amount = 0;
    double sparks_speed = 0;
    bool ring = false;
    DiceRgba dust_color, sparks_color, ring_color;

    QVariantMap to_variant() const;
};

namespace dice_draw {

DiceDrawParams params(double die_px, double span, double z, double cell, double gutter);
// Nothing plays for a theme row that is empty.
DiceImpactFx impact(const DiceThemeRow &row, const QPointF &at, double strength, bool first, double die_px);
// The fade gradient of a colour: stops 0, 0.15 and 1, transparent, a x peak, transparent.
QVariantList fade_gradient(const DiceRgba &c, double peak);

} // namespace dice_draw
