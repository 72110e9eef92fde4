#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

// One colour as the die shader and the effects take it.
struct DiceRgba
{
    double r = 0, g = 0, b = 0, a = 0;
    QVariantList to_variant() const { return {r, g, b, a}; }
    bool operator==(const DiceRgba &) const = default;
};

struct DiceMaterial
{
    double face_rough = 0;
    double face_metal = 0;
    double coat = 0;
    double inlay_rough = 0;
    double inlay_metal = 0;
    double bump = 0;
    DiceRgba spec_tint{1.0, 1.0, 1.0, 1.0};
    QVariantMap to_variant() const;
};

struct DiceSignature
{
    QString motif;
    DiceRgba color;
    DiceRgba accent;
    QVariantMap to_variant() const;
};

struct DiceFx
{
    DiceRgba dust;
    int dust_n = 0;
    std::optional<DiceRgba> sparkle;
    int sparkle_n = 0;
    std::optional<DiceRgba> ring;
    DiceRgba glint;
    std::optional<DiceSignature> sig;
    QVariantMap to_variant() const;
};

// The look of the thrown dice of one theme. An empty key is the empty record.
struct DiceThemeRow
{
    QString key;
    QString display_name;
    QString pack;
    bool catalog = false;
    QString faces;
    double cell = 0;
    double gutter = 0;
    DiceMaterial material;
    DiceFx fx;

    bool is_empty() const { return key.isEmpty(); }
    QVariantMap to_variant() const;
};

// The static table of dice themes and its lookups.
class DiceThemes
{
public:
    static inline const QString DEFAULT_KEY = QStringLiteral("classic");
    static const std::vector<DiceThemeRow> &THEMES();

    // Keys match exactly; an unknown key gives the empty record.
    static DiceThemeRow find(const QString &key);
    static QStringList keys();
    static QString key_for_local_player();

    // Where the player's 2D dice choice is read: the key of the chosen kind, or "" while
    // the player has made no explicit choice. Unset, the dice theme settings are read.
    using LocalChoice = std::function<QString()>;
    static void set_local_choice(LocalChoice source);
};
