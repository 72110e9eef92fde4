#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "shared/ui/box_style.h"

// The design tokens: palette, radii, spacing and type sizes, and the lookup of box styles
// by their current or legacy names. Code reaches for these where it sets a look itself.
class Design
{
public:
    // Base palette.
    static const QColor B_TEXT_GOLD;
    static const QColor B_TEXT_CREAM_NUM;
    static const QColor B_TEXT_CREAM_XP;
    static const QColor B_TEXT_TAB;
    static const QColor B_TEXT_LINK;
    static const QColor B_TEXT_BODY;
    static const QColor B_TEXT_ON_LIME;
    static const QColor B_TEXT_DISABLED;
    static const QColor B_OUTLINE_DARK;
    static const QColor B_OUTLINE_CRYSTAL;
    static const QColor B_OUTLINE_XP;
    static const QColor B_OUTLINE_LEVEL;
    static const QColor B_CRYSTAL;
    static const QColor B_CRYSTAL_DEEP;
    static const QColor B_SLATE;
    static const QColor B_SLATE_DARK;
    static const QColor B_GARNET_DARK;
    static const QColor B_GARNET;
    static const QColor B_GARNET_MID;
    static const QColor B_GARNET_LIGHT;
    static const QColor B_GARNET_PALE;
    static const QColor B_SCRIM;

    // Semantic colours; the references are aliases of the base palette.
    static const QColor SURFACE_MODAL;
    static const QColor SURFACE_CARD;
    static const QColor SURFACE_INSET;
    static inline const QColor &SCRIM = B_SCRIM;
    static const QColor ACCENT_CRYSTAL;
    static inline const QColor &ACCENT_BRIGHT = B_CRYSTAL;
    static const QColor BORDER_CARD;
    static const QColor BORDER_INPUT;
    static inline const QColor &GOLD = B_TEXT_GOLD;
    static const QColor GOLD_RIM;
    static const QColor GOLD_PRESSED;
    static const QColor GOLD_GLOW;
    static inline const QColor &GOLD_TEXT = B_TEXT_GOLD;
    static const QColor GOLD_DIVIDER;
    static const QColor TEXT_PRIMARY;
    static inline const QColor &TEXT_MUTED = B_TEXT_TAB;
    static const QColor TEXT_HINT;
    static const QColor SUCCESS;
    static const QColor SUCCESS_TEXT;
    static inline const QColor &DANGER = B_GARNET_LIGHT;
    static const QColor WARNING;
    static const QColor NEUTRAL;
    static const QColor SHADOW_TEXT;

    // Corner radii (px).
    static constexpr int RADIUS_XS = 8;
    static constexpr int RADIUS_SM = 12;
    static constexpr int RADIUS_MD = 16;
    static constexpr int RADIUS_LG = 26;
    static constexpr int RADIUS_PILL = 999;

    // Spacing steps (px).
    static constexpr int SPACE_XS = 4;
    static constexpr int SPACE_SM = 8;
    static constexpr int SPACE_MD = 12;
    static constexpr int SPACE_LG = 16;
    static constexpr int SPACE_XL = 24;
    static constexpr int SPACE_XXL = 32;
    static constexpr int SPACE_HUGE = 48;

    // Type sizes (pixel size of the font).
    static constexpr int SIZE_HERO = 72;
    static constexpr int SIZE_DISPLAY = 56;
    static constexpr int SIZE_TITLE = 48;
    static constexpr int SIZE_SECTION = 32;
    static constexpr int SIZE_BUTTON = 32;
    static constexpr int SIZE_BODY = 28;
    static constexpr int SIZE_LABEL = 24;
    static constexpr int SIZE_CAPTION = 20;
    static constexpr int SIZE_HINT = 18;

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

#define TORVA_COLOR_TOKEN(name) \
    Q_PROPERTY(QColor name READ name##_get CONSTANT) \
public: \
    QColor name##_get() const { return Design::name; } \
private:
#define TORVA_INT_TOKEN(name) \
    Q_PROPERTY(int name READ name##_get CONSTANT) \
public: \
    int name##_get() const { return Design::name; } \
private:

    TORVA_COLOR_TOKEN(B_TEXT_GOLD)
    TORVA_COLOR_TOKEN(B_TEXT_CREAM_NUM)
    TORVA_COLOR_TOKEN(B_TEXT_CREAM_XP)
    TORVA_COLOR_TOKEN(B_TEXT_TAB)
    TORVA_COLOR_TOKEN(B_TEXT_LINK)
    TORVA_COLOR_TOKEN(B_TEXT_BODY)
    TORVA_COLOR_TOKEN(B_TEXT_ON_LIME)
    TORVA_COLOR_TOKEN(B_TEXT_DISABLED)
    TORVA_COLOR_TOKEN(B_OUTLINE_DARK)
    TORVA_COLOR_TOKEN(B_OUTLINE_CRYSTAL)
    TORVA_COLOR_TOKEN(B_OUTLINE_XP)
    TORVA_COLOR_TOKEN(B_OUTLINE_LEVEL)
    TORVA_COLOR_TOKEN(B_CRYSTAL)
    TORVA_COLOR_TOKEN(B_CRYSTAL_DEEP)
    TORVA_COLOR_TOKEN(B_SLATE)
    TORVA_COLOR_TOKEN(B_SLATE_DARK)
    TORVA_COLOR_TOKEN(B_GARNET_DARK)
    TORVA_COLOR_TOKEN(B_GARNET)
    TORVA_COLOR_TOKEN(B_GARNET_MID)
    TORVA_COLOR_TOKEN(B_GARNET_LIGHT)
    TORVA_COLOR_TOKEN(B_GARNET_PALE)
    TORVA_COLOR_TOKEN(B_SCRIM)
    TORVA_COLOR_TOKEN(SURFACE_MODAL)
    TORVA_COLOR_TOKEN(SURFACE_CARD)
    TORVA_COLOR_TOKEN(SURFACE_INSET)
    TORVA_COLOR_TOKEN(SCRIM)
    TORVA_COLOR_TOKEN(ACCENT_CRYSTAL)
    TORVA_COLOR_TOKEN(ACCENT_BRIGHT)
    TORVA_COLOR_TOKEN(BORDER_CARD)
    TORVA_COLOR_TOKEN(BORDER_INPUT)
    TORVA_COLOR_TOKEN(GOLD)
    TORVA_COLOR_TOKEN(GOLD_RIM)
    TORVA_COLOR_TOKEN(GOLD_PRESSED)
    TORVA_COLOR_TOKEN(GOLD_GLOW)
    TORVA_COLOR_TOKEN(GOLD_TEXT)
    TORVA_COLOR_TOKEN(GOLD_DIVIDER)
    TORVA_COLOR_TOKEN(TEXT_PRIMARY)
    TORVA_COLOR_TOKEN(TEXT_MUTED)
    TORVA_COLOR_TOKEN(TEXT_HINT)
    TORVA_COLOR_TOKEN(SUCCESS)
    TORVA_COLOR_TOKEN(SUCCESS_TEXT)
    TORVA_COLOR_TOKEN(DANGER)
    TORVA_COLOR_TOKEN(WARNING)
    TORVA_COLOR_TOKEN(NEUTRAL)
    TORVA_COLOR_TOKEN(SHADOW_TEXT)

    TORVA_INT_TOKEN(RADIUS_XS)
    TORVA_INT_TOKEN(RADIUS_SM)
    TORVA_INT_TOKEN(RADIUS_MD)
    TORVA_INT_TOKEN(RADIUS_LG)
    TORVA_INT_TOKEN(RADIUS_PILL)
    TORVA_INT_TOKEN(SPACE_XS)
    TORVA_INT_TOKEN(SPACE_SM)
    TORVA_INT_TOKEN(SPACE_MD)
    TORVA_INT_TOKEN(SPACE_LG)
    TORVA_INT_TOKEN(SPACE_XL)
    TORVA_INT_TOKEN(SPACE_XXL)
    TORVA_INT_TOKEN(SPACE_HUGE)
    TORVA_INT_TOKEN(SIZE_HERO)
    TORVA_INT_TOKEN(SIZE_DISPLAY)
    TORVA_INT_TOKEN(SIZE_TITLE)
    TORVA_INT_TOKEN(SIZE_SECTION)
    TORVA_INT_TOKEN(SIZE_BUTTON)
    TORVA_INT_TOKEN(SIZE_BODY)
    TORVA_INT_TOKEN(SIZE_LABEL)
    TORVA_INT_TOKEN(SIZE_CAPTION)
    TORVA_INT_TOKEN(SIZE_HINT)

#undef TORVA_COLOR_TOKEN
#undef TORVA_INT_TOKEN

public:
    explicit DesignQml(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE BoxStyle *stylebox(const QString &name) const;
};
