#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

class LeagueFrame;
class LeagueService;
class QQuickItem;

// A player's best league over the three games, and the Persian names and medals of
// leagues, for the seat cards, the result panel and the social screens.
class SocialLeague
{
public:
    static inline const QStringList GAMES = {QStringLiteral("backgammon"), QStringLiteral("ludo"), QStringLiteral("snakeLadder")};
    static inline const QStringList MEDALS = {QString(), QStringLiteral("assets/ui/b/icons/icon_medal_bronze.png"),
                                              QStringLiteral("assets/ui/b/icons/icon_medal_silver.png"),
                                              QStringLiteral("assets/ui/b/icons/icon_medal_gold.png")};

    // {"tier", "sub", "cups", "game"} (LeagueInfo).
    static QJsonObject best(const QVariant &league_cups, const LeagueService *league = nullptr);
    static QVariantMap own_cups();
    static QJsonObject league_of(const QString &game, const QVariant &cups, const LeagueService *league = nullptr);
    static QJsonObject line_league(const QJsonObject &info, const LeagueService *league = nullptr);
    static QJsonObject for_player(const QString &player_id, const QVariant &league_cups, const LeagueService *league = nullptr);
    // The league a leaderboard row shows for the board's game: {"tier", "sub"} (the own
    // player's current cups in place of the entry's); none for an empty entry or game.
    static QJsonObject board_league(const QVariantMap &entry, const QString &game, const LeagueService *league = nullptr);
    // Fills a leaderboard row's LeagueRow, LeagueLabel and LeagueMedal from its entry.
    static void show_board_line(QQuickItem *row, const QVariantMap &entry, const QString &game,
                                const LeagueService *league = nullptr);
    static void apply(LeagueFrame *frame, const QJsonObject &info);
    static QString medal_for(int tier);
    // The packaged medal of a tier, empty for none or when it is not packaged.
    static QUrl medal_url(int tier);
    static QString tier_name(int tier);
    static QString tier_label(int tier, int sub);
    static QString game_name(const QString &game);

private:
    static const LeagueService *service(const LeagueService *given);
};
