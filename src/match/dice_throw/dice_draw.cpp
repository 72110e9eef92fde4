/*
 * Turns a die's height and theme row into plain numbers for drawing: sizes, order, softness and
 * atlas level for the die and its shadow, and the amounts, speeds and colours of an impact's
 * effects. impact() fills a DiceImpactFx, whose to_variant() expands the dust and spark colours
 * into gradients through fade_gradient().
 */
#include "match/dice_throw/dice_draw.h"

#include "match/dice_throw/throw_geometry.h"

#include <algorithm>
#include <cmath>

namespace dice_draw {

DiceDrawParams params(double die_px, double span, double z, double cell, double gutter)
{
    const double kz = DiceThrowGeometry::k(z);
    const double sk = 1 + 0.1 * std::max(z - 0.5, 0.0);
    DiceDrawParams p;
    p.quad = span * die_px * kz;
    p.shadow_quad = span * die_px * sk;
    // Heights from 0 to 3 map to orders 10 to 70, one step per 0.05: z = 1.23 gives 10 +
    // floor(24.6) = 34.
    p.order = 10 + int(std::floor(std::clamp(z, 0.0, 3.0) * 20));
    p.shadow_alpha = 0.55 * std::clamp(1 - 0.22 * (z - 0.5), 0.35, 1.0);
    p.shadow_soft = 0.02 + 0.06 * std::max(z - 0.5, 0.0);
    p.pix = 1 / (die_px * kz);
    p.shadow_pix = 1 / (die_px * sk);
    // Each halving of the drawn size adds one level: art 116 wide drawn at 58 pixels gives log2(2)
    // = 1. The inner max keeps a tiny or zero size out of the divisor.
    p.face_lod = std::max(std::log2((cell - 2 * gutter) / std::max(die_px * kz, 1.0)), 0.0);
    return p;
}

DiceImpactFx impact(const DiceThemeRow &row, const QPointF &at, double s, bool first, double die_px)
{
    DiceImpactFx fx;
    fx.at = at;
    fx.k = die_px / 72.0;
    if (row.is_empty())
        return fx;
    fx.dust = true;
    fx.dust_color = row.fx.dust;
    fx.dust_amount = std::max(row.fx.dust_n, 1);
    fx.dust_peak = 0.4 + 0.6 * s;
    fx.dust_speed = 85 * fx.k * (0.6 + 0.6 * s);
    // The first impact sparks at any strength, while later ones need s above 0.5.
    if (row.fx.sparkle && row.fx.sparkle_n > 0 && (first || s > 0.5)) {
        fx.sparks = true;
        fx.sparks_color = *row.fx.sparkle;
        fx.sparks_amount = row.fx.sparkle_n;
        fx.sparks_speed = 210 * fx.k * (0.5 + 0.7 * s);
    }
    if (row.fx.ring && first) {
        fx.ring = true;
        fx.ring_color = *row.fx.ring;
    }
    return fx;
}

QVariantList fade_gradient(const DiceRgba &c, double peak)
{
    return {QVariantList{0.0, c.r, c.g, c.b, 0.0}, QVariantList{0.15, c.r, c.g, c.b, c.a * peak},
            QVariantList{1.0, c.r, c.g, c.b, 0.0}};
}

} // namespace dice_draw

QVariantMap DiceImpactFx::to_variant() const
{
    return {{QStringLiteral("at"), at},
            {QStringLiteral("k"), k},
            {QStringLiteral("dust"), dust},
            {QStringLiteral("dust_amount"), dust_amount},
            {QStringLiteral("dust_ramp"), dice_draw::fade_gradient(dust_color, dust_peak)},
            {QStringLiteral("dust_speed"), dust_speed},
            {QStringLiteral("sparks"), sparks},
            {QStringLiteral("sparks_amount"), sparks_amount},
            {QStringLiteral("sparks_ramp"), dice_draw::fade_gradient(sparks_color, 1.0)},
            {QStringLiteral("sparks_speed"), sparks_speed},
            {QStringLiteral("ring"), ring},
            {QStringLiteral("ring_color"), ring_color.to_variant()}};
}
