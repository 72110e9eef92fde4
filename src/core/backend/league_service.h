#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

class BackendProfile;

// Per-game league configurations and the one place where a cup count becomes a
// tier and a sub-level. Records are keyed objects:
//   LeagueConfig      {"Bronze", "Silver", "Gold"}: tier definitions ({} for a tier the backend left out)
//   tier definition   {"Name", "CupRange": {"Min", "Max" (null = open)}, "SubLevels": {"Low", "Medium", "High"}}
//   sub-level         {"CupRange", "EntryFee", "Rewards": {"Win", "Loss"}} or null
//   reward            {"Coins", "XP", "Cups"}
//   LeagueResolution  {"Tier", "SubLevel", "TierName"}
class LeagueService : public QObject
{
    Q_OBJECT
public:
    static inline const QString GAME_BACKGAMMON = QStringLiteral("backgammon");
    static inline const QString GAME_LUDO = QStringLiteral("ludo");
    static inline const QString GAME_SNAKE_LADDER = QStringLiteral("snakeLadder");
    static constexpr int TIER_NONE = 0;
    static constexpr int TIER_BRONZE = 1;
    static constexpr int TIER_SILVER = 2;
    static constexpr int TIER_GOLD = 3;
    static constexpr int SUB_NONE = 0;
    static constexpr int SUB_LOW = 1;
    static constexpr int SUB_MEDIUM = 2;
    static constexpr int SUB_HIGH = 3;

    explicit LeagueService(QObject *parent = nullptr);

    // Replaces every held configuration with what the backend answers now.
    QCoro::Task<> load_from_backend(BackendProfile *profile);
    Q_INVOKABLE bool is_loaded() const { return _loaded; }
    Q_INVOKABLE QJsonObject get_config(const QString &game) const;
    Q_INVOKABLE QJsonObject resolve(const QString &game, qint64 cups) const;
    // Built-in configurations for screens that preview leagues while signed out.
    Q_INVOKABLE void seed_dummy_for_debug();

    // "" when the name is no game.
    static QString normalise_game(const QString &game);
    // One game's backend form ({"bronze", "silver", "gold"}) to a LeagueConfig.
    static QJsonObject convert_config(const QJsonObject &backend);
    static QJsonObject unranked();

private:
    QHash<QString, QJsonObject> _configs;
    bool _loaded = false;
    quint64 _load_serial = 0;
};
