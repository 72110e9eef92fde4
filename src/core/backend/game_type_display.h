#pragma once

#include <QString>

// The two spellings of the three games and what the screens show for them.
class GameTypeDisplay
{
public:
    // Wire game types (socket messages, session starts).
    static inline const QString BACKGAMMON = QStringLiteral("Backgammon");
    static inline const QString LUDO = QStringLiteral("Ludo");
    static inline const QString SNAKES_AND_LADDERS = QStringLiteral("SnakesAndLadders");
    // Game ids (leagues, statistics, settings, match scenes).
    static inline const QString GAME_IDS_BACKGAMMON = QStringLiteral("backgammon");
    static inline const QString GAME_IDS_LUDO = QStringLiteral("ludo");
    static inline const QString GAME_IDS_SNAKE_LADDER = QStringLiteral("snakeLadder");

    static inline const QString ICON_BACKGAMMON = QStringLiteral("assets/ui/b/icons/icon_game_backgammon.png");
    static inline const QString ICON_LUDO = QStringLiteral("assets/ui/b/icons/icon_game_ludo.png");
    static inline const QString ICON_SNAKE_LADDER = QStringLiteral("assets/ui/b/icons/icon_game_snl.png");
    static inline const QString ICON_UNKNOWN = QStringLiteral("assets/ui/b/icons/icon_die.png");

    static QString get_display_name(const QString &game_type);
    static QString get_icon_path(const QString &game_type);
    static QString get_matchmaking_queue(const QString &game_key);
    static QString format_coins(qint64 amount);
};
