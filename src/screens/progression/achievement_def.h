#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

// One reward of an achievement level.
struct _AchReward
{
    QString Type;
    qint64 Amount = 0;
    QString Description;
    static _AchReward from_json(const QJsonObject &o);
};

struct _AchLevel
{
    int Level = 0;
    qint64 RequiredValue = 0;
    QList<_AchReward> Rewards;
    static _AchLevel from_json(const QJsonObject &o);
};

// One achievement definition of GET /me/achievements with the player's progress.
struct _AchDef
{
    QString Id;
    QString Name;
    QString FarsiTitle;
    QString Description;
    QString FarsiDescription;
    QString Category = QStringLiteral("general");
    int MaxLevel = 0;
    QString StatisticName;
    qint64 Progress = 0;
    // Ascending by Level; entries with a Level below 1 or a Level seen before are dropped.
    QList<_AchLevel> Levels;

    static _AchDef from_json(const QJsonObject &o);
    // The object entries with an id, the first of each id kept; the rest logged and skipped.
    static QList<_AchDef> list_from_json(const QJsonArray &a);
    const _AchLevel *level(int number) const;
    // The highest Level whose requirement the progress meets; 0 for none.
    int current_level() const;
    int top_level() const { return Levels.isEmpty() ? 0 : Levels.last().Level; }
};

// What a row shows for its achievement: the level in view, its badge, bar and rewards.
struct AchievementLevelView
{
    enum Fill { SceneFill, ReadyFill, DoneFill };
    int level = 0;       // the Level number in view (0: no levels)
    bool reached = false; // its requirement is met (the badge's gold frame)
    qint64 bar_max = 1;
    qint64 bar_value = 0;
    QString label;       // "%s/%s"
    Fill fill = SceneFill;
    QList<_AchReward> rewards;

    // pending_level > 0: that level waits to be claimed.
    static AchievementLevelView of(const _AchDef &def, qint64 stat_value, int current_level, int pending_level);
};

namespace achievement_icons {
// The coin, gem or XP icon of a reward type (any case); the coin icon for any other.
QString for_reward(const QString &type);
inline const QString FRAME_DONE = QStringLiteral("assets/ui/b/icons/icon_medal_frame_done.png");
inline const QString FRAME_LOCKED = QStringLiteral("assets/ui/b/icons/icon_medal_frame_locked.png");
} // namespace achievement_icons
