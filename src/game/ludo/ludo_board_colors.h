#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The palette of the four ludo colours, in the board's two designs.
class LudoBoardColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum PlayerColor { None = 0, Yellow = 1, Blue = 2, Red = 3, Green = 4 };
    Q_ENUM(PlayerColor)
    enum LudoBoardDesign { Classic = 0, Premium = 1 };
    Q_ENUM(LudoBoardDesign)

    static inline const QColor Yellow_classic{0xF8, 0xE4, 0x28};
    static inline const QColor Blue_classic{0x71, 0xCD, 0xDB};
    static inline const QColor Red_classic{0xEE, 0x2D, 0x49};
    static inline const QColor Green_classic{0x64, 0xBC, 0x47};
    static inline const QColor Yellow_premium{0xF4, 0xC2, 0x0D};
    static inline const QColor Blue_premium{0x2D, 0x6F, 0xD6};
    static inline const QColor Red_premium{0xE5, 0x39, 0x2F};
    static inline const QColor Green_premium{0x46, 0xA7, 0x42};
    static inline const QColor Neutral{0xFF, 0xFF, 0xFF};
    static inline const QColor PremiumBorder{0xF3, 0xE9, 0xC8};
    static inline const QColor PremiumShadow{0, 0, 0, qRound(0.35 * 255)};
    static constexpr double POWER_INVENTORY_DARKEN_FACTOR = 0.55;

    using QObject::QObject;

    // The classic colour; Neutral for None or any other value.
    static QColor for_color(int color);
    static QColor for_color_design(int color, int design);
    // Red, green and blue times the factor; the opacity stays.
    static QColor darken(const QColor &color, double factor);

    Q_INVOKABLE QColor color_of(int color, int design = Premium) const { return for_color_design(color, design); }
};
