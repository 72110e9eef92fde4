/*
 * Builds fixed achievements and rewards in the shapes that the real data has, so the screens can
 * run them through their normal code. The achievements are JSON, as the backend's answer would be,
 * while the rewards are finished _RewardDef values that skip the parsing.
 */
#include "screens/progression/progression_samples.h"

#include <QJsonObject>

namespace progression_samples {

namespace {

// The threshold is compared with the achievement's progress, and rewards may hold several entries
// for one level.
QJsonObject level(int number, qint64 required, QJsonArray rewards)
{
    return {{"level", number}, {"requiredValue", required}, {"rewards", rewards}};
}

QJsonObject reward(const char *type, qint64 amount)
{
    return {{"type", type}, {"amount", amount}, {"description", ""}};
}

} // namespace

// The progress values cover different stages: 28 is past the first threshold of 10 but short of
// 50, while 120 is past both 25 and 100, so the second achievement has no threshold left to reach.
QJsonArray achievements()
{
    return {
        QJsonObject{{"id", "sample_games"},
                    {"farsiTitle", QStringLiteral("بازیکن پرتلاش")},
                    {"farsiDescription", QStringLiteral("بازی‌ها را تا پایان انجام دهید.")},
                    {"category", "general"},
                    {"progress", 28},
                    {"maxLevel", 3},
                    {"levels", QJsonArray{level(1, 10, {reward("coins", 500)}), level(2, 50, {reward("gems", 20)}),
                                          level(3, 200, {reward("xp", 1000)})}}},
        QJsonObject{{"id", "sample_wins"},
                    {"farsiTitle", QStringLiteral("پیروز")},
                    {"farsiDescription", QStringLiteral("در بازی‌ها برنده شوید.")},
                    {"category", "general"},
                    {"progress", 120},
                    {"maxLevel", 2},
                    {"levels", QJsonArray{level(1, 25, {reward("coins", 250)}),
                                          level(2, 100, {reward("gems", 10), reward("xp", 300)})}}},
    };
}

QList<_RewardDef> rewards()
{
    struct Row
    {
        const char *key, *source;
        qint64 coins, gems, xp;
        int level;
        QString title;
    };
    // The keys and sources are plain ASCII, which fromLatin1 below relies on; the Persian titles
    // are therefore held as QString.
    const Row rows[] = {
        {"level_up_2", "LevelUp", 2500, 500, 100, 2, QStringLiteral("ارتقا به سطح ۲")},
        {"daily_reward", "DailyReward", 1000, 50, 50, 1, QStringLiteral("جایزه روزانه")},
        {"achievement_complete", "Achievement", 0, 20, 30, 1, QStringLiteral("دستاورد تکمیل شد")},
        {"welcome_bonus", "Default", 5000, 0, 0, 1, QStringLiteral("پاداش خوش‌آمدگویی")},
        {"tournament_reward", "Tournament", 10000, 250, 200, 5, QStringLiteral("پاداش تورنومنت")},
    };
    QList<_RewardDef> out;
    for (const Row &r : rows) {
        _RewardDef d;
        d.Id = QString::fromLatin1(r.key);
        d.Source = QString::fromLatin1(r.source);
        d.FarsiTitle = r.title;
        d.Level = r.level;
        // Zero amounts get no pack entry, as in reward_defs::from_entry. "welcome_bonus" ends up
        // with Golds 5000 alone, "achievement_complete" with Gems 20 and Energy 30.
        if (r.coins > 0)
            d.Pack.append({QStringLiteral("Golds"), r.coins});
        if (r.gems > 0)
            d.Pack.append({QStringLiteral("Gems"), r.gems});
        // XP travels under the key "Energy", which chip_icon_for turns into the XP picture.
        if (r.xp > 0)
            d.Pack.append({QStringLiteral("Energy"), r.xp});
        out.append(d);
    }
    return out;
}

} // namespace progression_samples
