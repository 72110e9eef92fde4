/*
 * Picks a player's colour from one of two palettes and can darken it.
 */
#include "game/ludo/ludo_board_colors.h"

#include <algorithm>

QColor LudoBoardColors::for_color(int color)
{
    switch (color) {
    case Yellow: return Yellow_classic;
    case Blue: return Blue_classic;
    case Red: return Red_classic;
    case Green: return Green_classic;
    default: return Neutral;
    }
}

QColor LudoBoardColors::for_color_design(int color, int design)
{
    // Any design other than Premium, unknown numbers included, gets the classic palette.
    if (design != Premium)
        return for_color(color);
    switch (color) {
    case Yellow: return Yellow_premium;
    case Blue: return Blue_premium;
    case Red: return Red_premium;
    case Green: return Green_premium;
    default: return Neutral;
    }
}

QColor LudoBoardColors::darken(const QColor &color, double factor)
{
    // The clamp keeps each channel in the 0 to 1 range that fromRgbF expects when the factor is
    // above 1 or negative: 0.8 times 1.5 gives 1, not 1.2.
    auto f = [factor](double v) { return std::clamp(v * factor, 0.0, 1.0); };
    return QColor::fromRgbF(f(color.redF()), f(color.greenF()), f(color.blueF()), color.alphaF());
}
