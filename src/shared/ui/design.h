#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "shared/ui/box_style.h"

// Every design token, written once. Each list gives the C++ constant (Design::NAME), the
// QML property (Design.NAME) and, for colours, the name table of Design::token; a new
// token is one line here.
// Colours: C(name, red, green, blue, alpha), channels 0..1, base palette first; an alias
// A(name, token) stands for a token above it.
#define TORVA_COLOR_TOKENS(C, A) \
    C(B_TEXT_GOLD, 1, 0.8392, 0.549, 1) \
    C(B_TEXT_CREAM_NUM, 1, 0.9098, 0.7451, 1) \
    C(B_TEXT_CREAM_XP, 1, 0.9451, 0.8392, 1) \
    C(B_TEXT_TAB, 0.7843, 0.8235, 0.8627, 1) \
    C(B_TEXT_LINK, 0.5882, 0.9098, 0.9412, 1) \
    C(B_TEXT_BODY, 0.8824, 0.9098, 0.9412, 1) \
    C(B_TEXT_ON_LIME, 0.2353, 0.1961, 0.1569, 1) \
    C(B_TEXT_DISABLED, 0.5412, 0.5804, 0.6275, 1) \
    C(B_OUTLINE_DARK, 0.07843, 0.09412, 0.1255, 1) \
    C(B_OUTLINE_CRYSTAL, 0.03922, 0.2353, 0.3137, 1) \
    C(B_OUTLINE_XP, 0.1176, 0.07843, 0.03922, 1) \
    C(B_OUTLINE_LEVEL, 0.07843, 0.1176, 0.1961, 1) \
    C(B_CRYSTAL, 0.3608, 0.8314, 0.8588, 1) \
    C(B_CRYSTAL_DEEP, 0.1059, 0.4706, 0.5216, 1) \
    C(B_SLATE, 0.2471, 0.3137, 0.3843, 1) \
    C(B_SLATE_DARK, 0.1255, 0.1725, 0.2196, 1) \
    C(B_GARNET_DARK, 0.2275, 0.0549, 0.07843, 1) \
    C(B_GARNET, 0.4784, 0.1216, 0.1647, 1) \
    C(B_GARNET_MID, 0.698, 0.2275, 0.2667, 1) \
    C(B_GARNET_LIGHT, 0.8784, 0.3922, 0.4157, 1) \
    C(B_GARNET_PALE, 1, 0.702, 0.6902, 1) \
    C(B_SCRIM, 0.0196, 0.0353, 0.0588, 0.62) \
    C(SURFACE_MODAL, 0.031, 0.071, 0.125, 0.92) \
    C(SURFACE_CARD, 0.0157, 0.1882, 0.3922, 1) \
    C(SURFACE_INSET, 0.055, 0.106, 0.176, 0.85) \
    A(SCRIM, B_SCRIM) \
    C(ACCENT_CRYSTAL, 0.188, 0.722, 1, 0.75) \
    A(ACCENT_BRIGHT, B_CRYSTAL) \
    C(BORDER_CARD, 0.0353, 0.3686, 0.6157, 1) \
    C(BORDER_INPUT, 0.365, 0.529, 0.702, 0.5) \
    A(GOLD, B_TEXT_GOLD) \
    C(GOLD_RIM, 1, 0.878, 0.502, 0.9) \
    C(GOLD_PRESSED, 0.718, 0.541, 0.176, 1) \
    C(GOLD_GLOW, 0.882, 0.639, 0.204, 0.55) \
    A(GOLD_TEXT, B_TEXT_GOLD) \
    C(GOLD_DIVIDER, 0.851, 0.678, 0.302, 0.85) \
    C(TEXT_PRIMARY, 1, 1, 1, 1) \
    A(TEXT_MUTED, B_TEXT_TAB) \
    C(TEXT_HINT, 0.5, 0.58, 0.7, 0.7) \
    C(SUCCESS, 0.204, 0.588, 0.318, 1) \
    C(SUCCESS_TEXT, 0.24, 0.78, 0.38, 1) \
    A(DANGER, B_GARNET_LIGHT) \
    C(WARNING, 0.98, 0.62, 0.18, 1) \
    C(NEUTRAL, 0.243, 0.286, 0.361, 1) \
    C(SHADOW_TEXT, 0, 0, 0, 0.4)

// Whole-pixel tokens: I(name, px).
#define TORVA_INT_TOKENS(I) \
    /* corner radii (px) */ \
    I(RADIUS_XS, 8) \
    I(RADIUS_SM, 12) \
    I(RADIUS_MD, 16) \
    I(RADIUS_LG, 26) \
    I(RADIUS_PILL, 999) \
    /* spacing steps (px) */ \
    I(SPACE_XS, 4) \
    I(SPACE_SM, 8) \
    I(SPACE_MD, 12) \
    I(SPACE_LG, 16) \
    I(SPACE_XL, 24) \
    I(SPACE_XXL, 32) \
    I(SPACE_HUGE, 48) \
    /* type sizes (font pixel size) */ \
    I(SIZE_HERO, 72) \
    I(SIZE_DISPLAY, 56) \
    I(SIZE_TITLE, 48) \
    I(SIZE_SECTION, 32) \
    I(SIZE_BUTTON, 32) \
    I(SIZE_BODY, 28) \
    I(SIZE_LABEL, 24) \
    I(SIZE_CAPTION, 20) \
    I(SIZE_HINT, 18)

// The design tokens: palette, radii, spacing and type sizes, and the lookup of box styles
// by their current or legacy names. Code reaches for these where it sets a look itself.
class Design
{
public:
#define TORVA_DECLARE_COLOR(name, r, g, b, a) static const QColor name;
#define TORVA_DECLARE_ALIAS(name, token) static inline const QColor &name = token;
    TORVA_COLOR_TOKENS(TORVA_DECLARE_COLOR, TORVA_DECLARE_ALIAS)
#undef TORVA_DECLARE_COLOR
#undef TORVA_DECLARE_ALIAS
#define TORVA_DECLARE_INT(name, px) static constexpr int name = px;
    TORVA_INT_TOKENS(TORVA_DECLARE_INT)
#undef TORVA_DECLARE_INT

    // Where the packaged box styles live (resource folder, one file per name).
    static inline const QString STYLE_FOLDER = QStringLiteral(":/assets/theme/b/styles/");

    // A current ("b_...") or legacy style name; the packaged box style or nullptr.
    static BoxStyle *stylebox(const QString &name);
    // The current name a style name stands for: itself for "b_" names, the legacy
    // table's entry otherwise, "" for a name the table does not know.
    static QString resolve_style_name(const QString &name);
    // Every current name the legacy table maps onto, and every legacy name.
    static QStringList legacy_names();

    // A colour token by name ("B_CRYSTAL", "GOLD"); invalid colour for an unknown name.
    static QColor token(const QString &name);
    static QStringList token_names();
};

// The tokens for QML, as constant properties of the `Design` singleton.
class DesignQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Design)
    QML_SINGLETON

#define TORVA_QML_ALIAS(name, token) \
    Q_PROPERTY(QColor name READ name##_get CONSTANT) \
public: \
    QColor name##_get() const { return Design::name; } \
private:
#define TORVA_QML_COLOR(name, r, g, b, a) TORVA_QML_ALIAS(name, name)
#define TORVA_QML_INT(name, px) \
    Q_PROPERTY(int name READ name##_get CONSTANT) \
public: \
    int name##_get() const { return Design::name; } \
private:

    TORVA_COLOR_TOKENS(TORVA_QML_COLOR, TORVA_QML_ALIAS)
    TORVA_INT_TOKENS(TORVA_QML_INT)

#undef TORVA_QML_COLOR
#undef TORVA_QML_ALIAS
#undef TORVA_QML_INT

public:
    explicit DesignQml(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE BoxStyle *stylebox(const QString &name) const;
};
