/*
 * Finds the picture files of an arena by trying folders from the most specific to the classic ludo
 * one. plate_dir does the search, and plate_paths and resolved_arena both build on its answer, so
 * they agree on the folder used. Existence checks go through one helper that a replacement
 * function can take over.
 */
#include "match/overlays/arena_plates.h"

#include "core/asset_resolver.h"

#include <algorithm>

namespace {

bool file_exists(const QString &path)
{
    return ArenaPlates::exists ? ArenaPlates::exists(path) : AssetResolver::exists(path);
}

} // namespace

// Matches by lower-case prefix, so "SnakesAndLadders" gives "snl"; a name that fits neither test,
// even an empty one, counts as ludo.
QString ArenaPlates::game_dir(const QString &game)
{
    const QString g = game.toLower();
    if (g.startsWith(QLatin1String("snake")) || g == u"snl")
        return QStringLiteral("snl");
    if (g.startsWith(QLatin1String("back")))
        return QStringLiteral("backgammon");
    return QStringLiteral("ludo");
}

QString ArenaPlates::plate_dir(const QString &arena, const QString &game)
{
    const QString g = game_dir(game);
    // For "arena_lantern" and backgammon the order is arena_lantern/backgammon,
    // arena_lantern/ludo, classic/backgammon, classic/ludo. An empty arena makes the first two
    // start with a slash, so they are skipped and classic is used.
    const QStringList candidates = {arena + u'/' + g, arena + QStringLiteral("/ludo"), QStringLiteral("classic/") + g,
                                    QStringLiteral("classic/ludo")};
    for (const QString &c : candidates) {
        // A key that names no plain folder ("..", a path) never reaches the file system.
        if (c.startsWith(u'/') || c.contains(QLatin1String("..")))
            continue;
        const QString dir = PLATES_DIR + c + u'/';
        if (file_exists(dir + QStringLiteral("plate.png")))
            return dir;
    }
    return {};
}

QVariantMap ArenaPlates::plate_paths(const QString &arena, const QString &game)
{
    const QString dir = plate_dir(arena, game);
    if (dir.isEmpty())
        return {};
    // Only plate.png was looked up; the mask paths follow from the folder by name.
    return {{QStringLiteral("plate"), dir + QStringLiteral("plate.png")},
            {QStringLiteral("mask_a"), dir + QStringLiteral("mask_a.png")},
            {QStringLiteral("mask_b"), dir + QStringLiteral("mask_b.png")},
            {QStringLiteral("mask_c"), dir + QStringLiteral("mask_c.png")}};
}

QString ArenaPlates::resolved_arena(const QString &arena, const QString &game)
{
    const QString dir = plate_dir(arena, game);
    if (dir.isEmpty())
        return {};
    // Names the arena really used: "arena_lantern/snl/" after the prefix gives "arena_lantern",
    // and a fallback gives "classic".
    return dir.mid(PLATES_DIR.size()).section(u'/', 0, 0);
}

QString ArenaPlates::thumb_path(const QString &arena)
{
    const QString own = PLATES_DIR + arena + QStringLiteral("/thumb.png");
    if (!arena.contains(QLatin1String("..")) && file_exists(own))
        return own;
    return PLATES_DIR + QStringLiteral("classic/thumb.png");
}

QVariantMap ArenaPlates::fx(const QString &arena)
{
    if (arena == u"arena_lantern")
        return {{QStringLiteral("mist_amount"), 0.2}, {QStringLiteral("halo_breath"), 0.0}};
    return {};
}

QPointF ArenaPlates::slide_for_width(double w)
{
    // The slide grows as the screen narrows: none from 2340 up, half (27.5, 30) at 2130, the full
    // (55, 60) at 1920, and capped at 1.4 times that, (77, 84), from 1752 down.
    return SLIDE_AT_1920 * std::clamp((2340.0 - w) / 420.0, 0.0, 1.4);
}
