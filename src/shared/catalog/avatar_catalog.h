#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// A look: a character, one of its expressions and a tier. Its text form, the look
// string "character|expression|tier", is what the system stores and sends.
class AvatarConfiguration
{
public:
    static inline const QString DEFAULT_CHARACTER = QStringLiteral("female_astronaut");
    static inline const QString DEFAULT_EXPRESSION = QStringLiteral("neutral");
    static inline const QString DEFAULT_TIER = QStringLiteral("normal");

    explicit AvatarConfiguration(const QString &character = {}, const QString &expression = {}, const QString &tier = {});

    QString Character;
    QString Expr;
    QString Tier;

    QString to_config_string() const;
    static AvatarConfiguration from_config_string(const QString &config_string);
    // Each part is in the catalog's lists.
    bool is_valid() const;
    static AvatarConfiguration create_random();
    // "Avatar(character, expression, tier)" for log lines.
    QString to_string() const;

    bool operator==(const AvatarConfiguration &o) const = default;
};

// The characters, expressions and tiers that exist, their Persian names, the image canvas
// and its layout rectangles (from the packaged manifest, with built-in fallbacks), and
// the gem prices of the premium looks. Process-wide.
class AvatarCatalog
{
public:
    static inline const QString MANIFEST_PATH = QStringLiteral("assets/ui/avatar/gemini/avatar-manifest.json");
    static constexpr int DEFAULT_PREMIUM_PRICE = 100;

    static QStringList characters();
    static QStringList expressions();
    static QStringList tiers();
    static QList<int> sizes();
    static QString display_name(const QString &character);
    static int canvas_width();
    static int canvas_height();
    static QRect square_crop_rect();
    static QRect head_rect();
    static QRect face_rect();
    static bool premium_for_sale(const QString &character);
    static int premium_price(const QString &character);
    // Reads the prices from the installed host's economy record.
    static void configure_from_economy();
    static void configure_from(const QJsonObject &economy);
    static void set_premium_prices(const QHash<QString, int> &prices);

    // Tests: forget the manifest (and read `path` in its place next time, "" for the
    // packaged one) and the prices.
    static void reset_for_test(const QString &manifest_path = {});
};

// The packaged image of a look, and the image size for a display.
class AvatarAssetPath
{
public:
    static inline const QString AVATAR_ROOT = QStringLiteral("assets/ui/avatar/gemini/");

    // The size is accepted and does not change the path. A look whose parts are not
    // plain names (letters, digits, "_") takes the default look's path.
    static QString full_body(const AvatarConfiguration &config, int size = 0);
    static int pick_size(int display_longest_edge);
};
