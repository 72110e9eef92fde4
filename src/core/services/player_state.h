/*
 * Holds the player's balance, experience, game statistics and avatars as public fields, so reading
 * them needs no request. The refresh and ensure methods are coroutines that a caller can await,
 * while the apply methods return void and give nothing to wait for. A mark built by ResultMark
 * pairs a snapshot number with a progress record; result_mark() hands a mark out and
 * result_in_snapshot() takes one back. The signals carry no data, so a listener reads the fields
 * again.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

// Forward declarations are enough while this header only names these types in pointers and
// QPointer members; a source file that calls them must include their full headers.
class BackendProfile;
class BackendSession;
class BackendUser;

// One game's statistics, every value a whole number.
struct GameStats
{
    // The zero defaults here and below make a freshly created record read as a player who has not
    // played yet, with no field left uninitialised.
    qint64 CurrentMmr = 0;
    struct { qint64 CurrentCups = 0; qint64 HighestCups = 0; } Cups;
    struct { qint64 TotalGames = 0; qint64 TotalWins = 0; qint64 TotalLosses = 0; } Games;
    struct { qint64 CurrentStreak = 0; qint64 BestStreak = 0; } WinStreak;

    QVariantMap to_variant() const;
};

// The result mark stamped into a game-conclusion record: {"snapshots", "progress"}.
struct ResultMark
{
    static QJsonObject make(qint64 snapshots, const QJsonObject &progress)
    {
        return QJsonObject{{"snapshots", snapshots}, {"progress", progress}};
    }
};

// The client's one cached picture of the signed-in player's wealth and progress:
// filled over HTTP after login, overwritten by every server snapshot, adjusted
// locally after a claim, a purchase or a match.
class PlayerState : public QObject
{
    Q_OBJECT
public:
    static inline const QString STATS_XP_KEY = QStringLiteral("__xp__");
    static inline const QString STAT_XP = QStringLiteral("XP");
    static inline const QString GAME_BACKGAMMON = QStringLiteral("backgammon");
    static inline const QString GAME_LUDO = QStringLiteral("ludo");
    static inline const QString GAME_SNAKE_LADDER = QStringLiteral("snakeLadder");
    // Copies the three names above during static initialisation, so they must stay defined before
    // this line.
    static inline const QStringList ALL_GAMES{GAME_BACKGAMMON, GAME_LUDO, GAME_SNAKE_LADDER};
    static inline const QString STAT_CUPS = QStringLiteral("cups");
    static inline const QString STAT_HIGHEST_CUPS = QStringLiteral("highest_cups");
    static inline const QString STAT_MMR = QStringLiteral("mmr");
    static inline const QString STAT_GAMES_PLAYED = QStringLiteral("games_played");
    static inline const QString STAT_GAMES_WON = QStringLiteral("games_won");
    static inline const QString STAT_GAMES_LOST = QStringLiteral("games_lost");
    static inline const QString STAT_CURRENT_STREAK = QStringLiteral("current_streak");
    static inline const QString STAT_BEST_STREAK = QStringLiteral("best_streak");
    static inline const QString RESULT_MARK_KEY = QStringLiteral("_player_state_mark");

    PlayerState(BackendUser *user_service, BackendProfile *profile_service, BackendSession *session,
                BackendSession *session_store = nullptr, QObject *parent = nullptr);

    // Plain public fields: assigning one directly emits no signal, so whoever writes here has to
    // see to it that changed() goes out.
    QJsonObject balance;
    QJsonObject experience;
    QMap<QString, GameStats> stats;
    // Kept outside the map because it is a single number, while each map value is a whole
    // GameStats record.
    qint64 stats_xp_value = 0; // stats["__xp__"]
    QJsonArray statistics_list;
    bool statistics_loaded = false;
    QString avatar_url;
    bool vip_active = false;
    QStringList owned_avatars;
    bool has_loaded = false;
    qint64 snapshots_applied = 0;

    QString display_name() const;
    QString username() const;
    qint64 experience_level() const;
    qint64 experience_current_xp() const;
    qint64 experience_required_xp() const;
    // Null when the game has no record.
    GameStats *stats_get(const QString &game);
    // Returns a reference and so cannot report a missing game; use stats_get() to look a game up
    // when absence matters.
    GameStats &stats_get_or_create(const QString &game);
    qint64 cups() const;
    qint64 stats_xp() const { return stats_xp_value; }
    // The match is exact and case-sensitive, and an empty list owns nothing.
    bool owns_avatar(const QString &character) const { return owned_avatars.contains(character); }
    QJsonObject result_mark();
    bool result_in_snapshot(const QJsonObject &mark);
    // "stats" as a keyed record, with "__xp__".
    QVariantMap stats_variant() const;

    // A QCoro task starts running when it is called, not when it is awaited, and dropping the
    // returned Task does not stop it.
    QCoro::Task<> ensure_loaded();
    QCoro::Task<> refresh_balance();
    QCoro::Task<> refresh_experience();
    QCoro::Task<> refresh_statistics();
    QCoro::Task<> ensure_statistics();
    QCoro::Task<> refresh_all();

    void set_avatar_url(const QString &url);
    void apply_balance(qint64 coins, qint64 gems);
    void apply_claim_delta(qint64 coin_delta, qint64 gem_delta, qint64 xp_delta);
    void apply_game_result(const QString &game, qint64 coin_delta, qint64 gem_delta, qint64 xp_delta,
                           qint64 cups_delta, qint64 new_level = -1);
    void apply_server_snapshot(const QJsonObject &msg);
    void clear();
    void set_dummy_for_debug(qint64 coins, qint64 gems, qint64 level, qint64 current_xp, qint64 required_xp, qint64 cups);

    // Flat statistic names to stats; the three game records are always present.
    void store_statistics(const QJsonArray &list);
    // Gives outsiders a read-only view of the private flag, unlike has_loaded and
    // statistics_loaded, which they can also write.
    bool is_loading() const { return _loading; }

signals:
    void changed();
    void load_finished();

private:
    QJsonObject progress();
    void reset_stats();
    void set_balance_amounts(qint64 coins, qint64 gems);
    void take_wallet(const QJsonObject &r);
    void take_experience(const QJsonObject &r);
    void take_statistics(const QJsonObject &r);
    void take_profile(const QJsonObject &r);

    // Each QPointer turns null when its object is deleted, so test it before use and again after
    // every co_await, since the object may go away during the wait.
    QPointer<BackendUser> _user;
    QPointer<BackendProfile> _profile;
    QPointer<BackendSession> _session;
    QPointer<BackendSession> _store;
    bool _loading = false;
    // Grows at clear(): a load begun before it writes nothing.
    quint64 _generation = 0;
};
