/*
 * Holds the dice themes as a table of data and picks the one for the local player. build() makes
 * the rows through row(), mat() and sig(), THEMES() keeps the result for the life of the process,
 * and find() and keys() read from it. An empty row stands for no theme: find() gives it for an
 * unknown key, and key_for_local_player() relies on that to replace an unusable choice with
 * DEFAULT_KEY. The to_variant() methods nest into one map, with the theme row's at the top.
 */
#include "match/dice_throw/dice_themes.h"

#include "shared/catalog/cosmetic_catalog.h"

namespace {

using Rgba = DiceRgba;

// The source lives in a function-local static, built on first use, so it can be set before or
// after this file's other statics exist. The setter and key_for_local_player() share this one
// object.
DiceThemes::LocalChoice &local_choice()
{
    static DiceThemes::LocalChoice source;
    return source;
}

// A missing colour becomes an invalid QVariant, so its key stays in the map and readers must test
// the value, not the key's presence.
QVariant opt(const std::optional<Rgba> &c)
{
    return c ? QVariant(c->to_variant()) : QVariant();
}

DiceThemeRow row(const char *key, const QString &name, const char *pack, DiceMaterial material, DiceFx fx)
{
    DiceThemeRow r;
    r.key = QString::fromLatin1(key);
    r.display_name = name;
    r.pack = QString::fromLatin1(pack);
    // Decided by the key alone: an empty pack does not by itself take a row out of the catalog.
    r.catalog = r.key != DiceThemes::DEFAULT_KEY;
    // The key doubles as the atlas file name, so "gold" needs gold.png in the themes folder, and
    // renaming a key means renaming its image.
    r.faces = QStringLiteral("assets/match/dice_throw/themes/") + r.key + QStringLiteral(".png");
    // Each row built here gets the same layout, so the atlas of a new theme must use this cell and
    // gutter size too.
    r.cell = 128.0;
    r.gutter = 6.0;
    r.material = material;
    r.fx = std::move(fx);
    return r;
}

DiceMaterial mat(double face_rough, double face_metal, double coat, double inlay_rough, double inlay_metal,
                 double bump)
{
    // Filled by position, so the order must follow the fields of DiceMaterial. The last value, the
    // specular tint, is white for each theme built here.
    return {face_rough, face_metal, coat, inlay_rough, inlay_metal, bump, {1.0, 1.0, 1.0, 1.0}};
}

DiceSignature sig(const char *motif, Rgba color, Rgba accent)
{
    return {QString::fromLatin1(motif), color, accent};
}

std::vector<DiceThemeRow> build()
{
    // The red, green and magenta rows share this material and dust colour. Each _alt row also
    // reuses its partner's effects, so a change to one of these sets alters both rows of the pair.
    const DiceMaterial plain = mat(0.38, 0.0, 0.35, 0.4, 0.0, 0.7);
    const Rgba plain_dust{0.85, 0.75, 0.6, 0.5};
    // Filled by position: dust, dust count, sparkle, sparkle count, ring, glint, signature. An
    // absent sparkle or ring makes dice_draw::impact() skip that effect, as it does here for red,
    // which plays dust only.
    const DiceFx red_fx{plain_dust, 9, std::nullopt, 0, std::nullopt, {1.0, 1.0, 1.0, 0.3}, std::nullopt};
    const DiceFx green_fx{plain_dust, 8, Rgba{0.55, 1.0, 0.62, 1.0}, 12, Rgba{0.45, 0.95, 0.55, 0.5},
                          {0.8, 1.0, 0.82, 0.75}, sig("leaf", {0.25, 0.72, 0.3, 1.0}, {0.72, 1.0, 0.55, 1.0})};
    const DiceFx magenta_fx{plain_dust, 8, Rgba{1.0, 0.55, 0.88, 1.0}, 12, Rgba{1.0, 0.5, 0.85, 0.5},
                            {1.0, 0.78, 0.95, 0.75},
                            sig("petal", {0.93, 0.3, 0.68, 1.0}, {1.0, 0.72, 0.9, 1.0})};
    // The order here is the order keys() returns. Keys must be unique, because find() stops at the
    // first match and a second row with the same key would never be found.
    return {
        row("classic", QStringLiteral("کلاسیک"), "", mat(0.32, 0.0, 0.55, 0.3, 0.0, 1.4),
            {{0.86, 0.74, 0.56, 0.55}, 10, std::nullopt, 0, std::nullopt, {1.0, 0.95, 0.85, 0.35}, std::nullopt}),
        row("firoozeh", QStringLiteral("فیروزه"), "dice_pack_firoozeh", mat(0.24, 0.0, 0.85, 0.28, 0.75, 1.6),
            {{0.75, 0.66, 0.52, 0.4}, 6, Rgba{0.45, 0.95, 1.0, 1.0}, 12, Rgba{0.4, 0.9, 1.0, 0.5},
             {0.7, 1.0, 1.0, 0.8}, sig("shard", {0.1, 0.75, 0.82, 1.0}, {0.7, 1.0, 1.0, 1.0})}),
        row("khatam", QStringLiteral("خاتم"), "dice_pack_khatam", mat(0.3, 0.0, 0.6, 0.28, 0.4, 1.5),
            {{0.8, 0.68, 0.5, 0.45}, 8, Rgba{1.0, 0.82, 0.45, 1.0}, 8, std::nullopt, {1.0, 0.88, 0.6, 0.6},
             sig("star8", {0.82, 0.5, 0.18, 1.0}, {1.0, 0.86, 0.5, 1.0})}),
        row("minakari", QStringLiteral("میناکاری"), "dice_pack_minakari", mat(0.16, 0.0, 1.0, 0.24, 0.85, 1.6),
            {{0.7, 0.66, 0.6, 0.35}, 5, Rgba{0.55, 0.7, 1.0, 1.0}, 10, Rgba{1.0, 0.85, 0.45, 0.55},
             {1.0, 0.9, 0.6, 0.8}, sig("bloom", {0.2, 0.4, 0.95, 1.0}, {1.0, 0.84, 0.38, 1.0})}),
        row("red", QStringLiteral("قرمز"), "", plain, red_fx),
        row("red_alt", QStringLiteral("قرمز روشن"), "", plain, red_fx),
        row("green", QStringLiteral("سبز"), "dice_pack_green", plain, green_fx),
        row("green_alt", QStringLiteral("سبز خال\u200Cتیره"), "dice_pack_green", plain, green_fx),
        row("magenta", QStringLiteral("سرخابی"), "dice_pack_magenta", plain, magenta_fx),
        row("magenta_alt", QStringLiteral("سرخابی خال\u200Cتیره"), "dice_pack_magenta", plain, magenta_fx),
        row("gold", QStringLiteral("طلایی"), "dice_pack_gold", mat(0.26, 0.6, 0.45, 0.35, 0.0, 0.9),
            {{0.9, 0.78, 0.5, 0.35}, 5, Rgba{1.0, 0.85, 0.35, 1.0}, 16, Rgba{1.0, 0.82, 0.35, 0.6},
             {1.0, 0.92, 0.6, 1.0}, sig("star4", {0.96, 0.66, 0.06, 1.0}, {1.0, 0.9, 0.45, 1.0})}),
    };
}

} // namespace

QVariantMap DiceMaterial::to_variant() const
{
    // The tint goes out as three numbers, without its alpha, unlike the colours that are written
    // through their own to_variant().
    return {{QStringLiteral("face_rough"), face_rough},   {QStringLiteral("face_metal"), face_metal},
            {QStringLiteral("coat"), coat},               {QStringLiteral("inlay_rough"), inlay_rough},
            {QStringLiteral("inlay_metal"), inlay_metal}, {QStringLiteral("bump"), bump},
            {QStringLiteral("spec_tint"), QVariantList{spec_tint.r, spec_tint.g, spec_tint.b}}};
}

QVariantMap DiceSignature::to_variant() const
{
    return {{QStringLiteral("motif"), motif},
            {QStringLiteral("color"), color.to_variant()},
            {QStringLiteral("accent"), accent.to_variant()}};
}

QVariantMap DiceFx::to_variant() const
{
    return {{QStringLiteral("dust"), dust.to_variant()},
            {QStringLiteral("dust_n"), dust_n},
            {QStringLiteral("sparkle"), opt(sparkle)},
            {QStringLiteral("sparkle_n"), sparkle_n},
            {QStringLiteral("ring"), opt(ring)},
            {QStringLiteral("glint"), glint.to_variant()},
            {QStringLiteral("sig"), sig ? QVariant(sig->to_variant()) : QVariant()}};
}

QVariantMap DiceThemeRow::to_variant() const
{
    // No theme gives an empty map rather than one full of default values, so a reader can tell the
    // two apart.
    if (is_empty())
        return {};
    return {{QStringLiteral("key"), key},
            {QStringLiteral("display_name"), display_name},
            {QStringLiteral("pack"), pack},
            {QStringLiteral("catalog"), catalog},
            {QStringLiteral("faces"), faces},
            {QStringLiteral("cell"), cell},
            {QStringLiteral("gutter"), gutter},
            {QStringLiteral("material"), material.to_variant()},
            {QStringLiteral("fx"), fx.to_variant()}};
}

const std::vector<DiceThemeRow> &DiceThemes::THEMES()
{
    // Built on the first call and const from then on, so the reference can be held until static
    // destruction at exit.
    static const std::vector<DiceThemeRow> rows = build();
    return rows;
}

// The row is returned by value, so a caller can keep or change its copy without touching the
// table.
DiceThemeRow DiceThemes::find(const QString &key)
{
    for (const DiceThemeRow &r : THEMES()) {
        if (r.key == key)
            return r;
    }
    return {};
}

QStringList DiceThemes::keys()
{
    QStringList out;
    for (const DiceThemeRow &r : THEMES())
        out << r.key;
    return out;
}

QString DiceThemes::key_for_local_player()
{
    // The source is asked again on each call, so a changed choice takes effect at the next call
    // with no cache to clear.
    const LocalChoice &source = local_choice();
    // Without a source of its own, the player's choice of 2D dice names the theme.
    const QString chosen = source ? source() : CosmeticCatalog::dice_theme_key();
    // The chosen key can come from outside this table, so it is looked up before use. A key
    // without a row would leave dice_assets::faces_atlas() with no image to give.
    if (!chosen.isEmpty() && !find(chosen).is_empty())
        return chosen;
    return DEFAULT_KEY;
}

void DiceThemes::set_local_choice(LocalChoice source)
{
    // Replaces any earlier source. Setting an empty one brings back the CosmeticCatalog choice.
    local_choice() = std::move(source);
}
