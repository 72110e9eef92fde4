/*
 * Turns either spelling of a game, the wire type or the game id, into its Persian name, icon path
 * or matchmaking queue, and shortens coin amounts for display. The three lookups go through
 * game_of, so a new spelling added there reaches them together. Each lookup has its own fallback
 * for a game it does not know.
 */
#include "core/backend/game_type_display.h"

namespace {

enum class Game { Backgammon, Ludo, SnakeLadder, Unknown };

// Exact matching: letter case counts. "SnakeLadder" is a third spelling of snakes and ladders.
Game game_of(const QString &t)
{
    if (t == GameTypeDisplay::GAME_IDS_BACKGAMMON || t == GameTypeDisplay::BACKGAMMON)
        return Game::Backgammon;
    if (t == GameTypeDisplay::GAME_IDS_LUDO || t == GameTypeDisplay::LUDO)
        return Game::Ludo;
    if (t == GameTypeDisplay::GAME_IDS_SNAKE_LADDER || t == GameTypeDisplay::SNAKES_AND_LADDERS
        || t == u"SnakeLadder")
        return Game::SnakeLadder;
    return Game::Unknown;
}

// Drops the decimal when it would show as zero: 2.0 gives "2k", 1.5 gives "1.5k".
QString compact(double value, const char *suffix)
{
    const double whole = double(qint64(value));
    QString text;
    if (whole == value) {
        text = QString::number(qint64(value));
    } else {
        text = QString::asprintf("%.1f", value);
        // Rounding can yield a zero decimal too: 1999 coins arrive as 1.999, print as "2.0" and
        // end up as "2k".
        if (text.endsWith(QLatin1String(".0")))
            text.chop(2);
    }
    return text + QLatin1String(suffix);
}

} // namespace

QString GameTypeDisplay::get_display_name(const QString &game_type)
{
    switch (game_of(game_type)) {
    case Game::Backgammon:
        return QStringLiteral("تخته نرد");
    case Game::Ludo:
        return QStringLiteral("منچ");
    case Game::SnakeLadder:
        return QStringLiteral("مار و پله");
    case Game::Unknown:
        break;
    }
    // Empty text reads as backgammon here, while get_icon_path gives it the die icon; an unknown
    // name is shown as received.
    return game_type.isEmpty() ? QStringLiteral("تخته نرد") : game_type;
}

QString GameTypeDisplay::get_icon_path(const QString &game_type)
{
    switch (game_of(game_type)) {
    case Game::Backgammon:
        return ICON_BACKGAMMON;
    case Game::Ludo:
        return ICON_LUDO;
    case Game::SnakeLadder:
        return ICON_SNAKE_LADDER;
    case Game::Unknown:
        break;
    }
    return ICON_UNKNOWN;
}

// The snakes queue is "SnakeLadder", which differs from both the wire type "SnakesAndLadders" and
// the id "snakeLadder".
QString GameTypeDisplay::get_matchmaking_queue(const QString &game_key)
{
    switch (game_of(game_key)) {
    case Game::Backgammon:
        return QStringLiteral("Backgammon");
    case Game::Ludo:
        return QStringLiteral("Ludo");
    case Game::SnakeLadder:
        return QStringLiteral("SnakeLadder");
    case Game::Unknown:
        break;
    }
    return game_key;
}

// Negative amounts miss both thresholds and print in full.
QString GameTypeDisplay::format_coins(qint64 amount)
{
    if (amount >= 1000000)
        return compact(double(amount) / 1000000.0, "m");
    if (amount >= 1000)
        return compact(double(amount) / 1000.0, "k");
    return QString::number(amount);
}
