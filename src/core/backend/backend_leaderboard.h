#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

class BackendHttp;
class BackendSession;

// Top lists and the player's own entry per statistic ("backgammon_cups", ...), each
// cached for CACHE_DURATION_SECONDS. Also reads the per-game league cups that
// leaderboard and friend rows carry.
//
// LeaderboardEntry: {"PlayerId", "DisplayName", "AvatarUrl", "Rank", "Score", "LeagueCups"}.
// LeagueCups: {"backgammon", "ludo", "snakeLadder"}, each an integer or null; {} without one.
class BackendLeaderboard : public QObject
{
    Q_OBJECT
public:
    static constexpr double CACHE_DURATION_SECONDS = 300.0;
    static constexpr int TOP_COUNT = 50;
    static inline const QString ME_SUFFIX = QStringLiteral(":me");
    static inline const QStringList LEAGUE_CUPS_GAMES{QStringLiteral("backgammon"), QStringLiteral("ludo"),
                                                      QStringLiteral("snakeLadder")};

    BackendLeaderboard(BackendHttp *http, BackendSession *session, QObject *parent = nullptr);

    // {"ok", "entries", "error"}; the cache key does not hold the count.
    QCoro::Task<QJsonObject> get_leaderboard(QString stat_name, int max_results = TOP_COUNT);
    // {"ok", "entries": [own entry] or [], "error"}.
    QCoro::Task<QJsonObject> get_around_player(QString stat_name);
    // From the cache alone: {"has", "top", "me", "me_known", "is_stale"}.
    Q_INVOKABLE QJsonObject peek_leaderboard(const QString &stat_name) const;
    // The game's "_cups" board: top list and own entry together.
    QCoro::Task<> warm_default(QString game);
    // "" empties everything; a name drops that statistic's top list and own entry.
    Q_INVOKABLE void clear_cache(const QString &stat_name = {});

    static QJsonObject league_cups_from(const QJsonValue &raw);
    static QJsonObject entry_from_row(const QJsonObject &row);

private:
    bool fresh(const QString &key) const;
    void store(const QString &key, const QJsonArray &entries);

    QPointer<BackendHttp> _http;
    QPointer<BackendSession> _session;
    QHash<QString, QJsonArray> _entries;
    QHash<QString, double> _stored_at; // Unix seconds
};
