/*
 * Turns achievement JSON into definitions and works out which level a row shows. Parsing drops
 * entries without a usable id or level number and leaves Levels unique and ascending;
 * AchievementLevelView::of() depends on that order to find the next and the last level. Nothing
 * here keeps state between calls, so a view has to be computed again when the statistic, current
 * level or pending level changes.
 */
#include "screens/progression/achievement_def.h"

#include <QJsonArray>
#include <QSet>
#include <QtDebug>
#include <algorithm>

namespace {

// A missing key or a value that is not a JSON number gives 0, so the string "5" also counts as 0.
qint64 whole(const QJsonObject &o, const char *key)
{
    // Fractions are truncated: toInt would give the fallback for them.
    return qint64(o.value(QLatin1String(key)).toDouble(0));
}

QString text(const QJsonObject &o, const char *key, const QString &fallback = {})
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : fallback;
}

} // namespace

_AchReward _AchReward::from_json(const QJsonObject &o)
{
    _AchReward r;
    r.Type = text(o, "type");
    r.Amount = whole(o, "amount");
    r.Description = text(o, "description");
    return r;
}

_AchLevel _AchLevel::from_json(const QJsonObject &o)
{
    _AchLevel l;
    l.Level = int(whole(o, "level"));
    l.RequiredValue = whole(o, "requiredValue");
    for (const QJsonValue &v : o.value(QLatin1String("rewards")).toArray())
        if (v.isObject())
            l.Rewards.append(_AchReward::from_json(v.toObject()));
    return l;
}

_AchDef _AchDef::from_json(const QJsonObject &o)
{
    _AchDef d;
    d.Id = text(o, "id");
    d.Name = text(o, "name");
    d.FarsiTitle = text(o, "farsiTitle");
    d.Description = text(o, "description");
    d.FarsiDescription = text(o, "farsiDescription");
    d.Category = text(o, "category", QStringLiteral("general"));
    // text() falls back only when the value is not a string, so an empty category that is present
    // needs this second check.
    if (d.Category.isEmpty())
        d.Category = QStringLiteral("general");
    d.MaxLevel = int(whole(o, "maxLevel"));
    d.StatisticName = text(o, "statisticName");
    d.Progress = whole(o, "progress");
    QSet<int> seen;
    for (const QJsonValue &v : o.value(QLatin1String("levels")).toArray()) {
        if (!v.isObject())
            continue;
        _AchLevel l = _AchLevel::from_json(v.toObject());
        // A missing or non-numeric level reads as 0 and is dropped here, which leaves 0 free to
        // mean "no level". Of two entries with the same number the first one wins.
        if (l.Level < 1 || seen.contains(l.Level)) {
            qWarning().noquote() << QStringLiteral("Achievements: level %1 of %2 skipped").arg(l.Level).arg(d.Id);
            continue;
        }
        seen.insert(l.Level);
        d.Levels.append(l);
    }
    std::stable_sort(d.Levels.begin(), d.Levels.end(), [](const _AchLevel &a, const _AchLevel &b) { return a.Level < b.Level; });
    return d;
}

QList<_AchDef> _AchDef::list_from_json(const QJsonArray &a)
{
    QList<_AchDef> out;
    QSet<QString> ids;
    for (const QJsonValue &v : a) {
        if (!v.isObject())
            continue;
        // The entry is parsed in full before its id is checked, so a definition that is then
        // skipped may already have logged warnings about its levels.
        _AchDef d = from_json(v.toObject());
        if (d.Id.isEmpty() || ids.contains(d.Id)) {
            qWarning().noquote() << QStringLiteral("Achievements: definition \"%1\" skipped (no id or seen before)").arg(d.Id);
            continue;
        }
        ids.insert(d.Id);
        out.append(d);
    }
    return out;
}

// Searches by level number, not by list index. The pointer refers into Levels and is good only
// while this definition lives and its list is unchanged.
const _AchLevel *_AchDef::level(int number) const
{
    for (const _AchLevel &l : Levels)
        if (l.Level == number)
            return &l;
    return nullptr;
}

// Takes the highest number among the met requirements, even if a lower level is still unmet. With
// levels 1, 2 and 3 needing 10, 50 and 40, a Progress of 45 gives 3.
int _AchDef::current_level() const
{
    QList<_AchLevel> by_need = Levels;
    std::stable_sort(by_need.begin(), by_need.end(),
                     [](const _AchLevel &a, const _AchLevel &b) { return a.RequiredValue < b.RequiredValue; });
    int best = 0;
    for (const _AchLevel &l : by_need)
        if (l.RequiredValue <= Progress)
            best = qMax(best, l.Level);
    return best;
}

// A pending level takes precedence, then the next level above the current one, then the last. With
// needs of 10, 50 and 100, a statistic of 30 and current level 1, level 2 shows "30/50"; with
// level 1 pending, it shows a full bar and "10/10" instead.
AchievementLevelView AchievementLevelView::of(const _AchDef &def, qint64 stat_value, int current_level, int pending_level)
{
    AchievementLevelView v;
    if (def.Levels.isEmpty())
        return v;
    // Levels are addressed by their number: the next one is the first above the current.
    const _AchLevel *in_view = nullptr;
    if (pending_level > 0)
        in_view = def.level(pending_level);
    const _AchLevel *next = nullptr;
    for (const _AchLevel &l : def.Levels)
        if (l.Level > current_level) {
            // Ascending order makes the first match the nearest level above the current one.
            next = &l;
            break;
        }
    const bool all_reached = !next;
    if (!in_view && pending_level > 0) {
        // A pending number the definitions lack: the highest level reached, else the first.
        for (const _AchLevel &l : def.Levels)
            if (l.Level <= current_level)
                in_view = &l;
        if (!in_view)
            in_view = &def.Levels.first();
    }
    if (!in_view)
        in_view = next ? next : &def.Levels.last();

    v.level = in_view->Level;
    v.reached = stat_value >= in_view->RequiredValue || in_view->Level <= current_level;
    v.rewards = in_view->Rewards;
    // At least 1, so the bar never has an empty range; the label still prints the real
    // requirement.
    const qint64 need = qMax<qint64>(1, in_view->RequiredValue);
    v.bar_max = need;
    if (pending_level > 0) {
        v.bar_value = need;
        v.label = QStringLiteral("%1/%2").arg(in_view->RequiredValue).arg(in_view->RequiredValue);
        v.fill = ReadyFill;
    } else if (all_reached) {
        v.bar_value = need;
        v.label = QStringLiteral("%1/%2").arg(in_view->RequiredValue).arg(in_view->RequiredValue);
        v.fill = DoneFill;
    } else {
        // Only the bar is clamped: a statistic of 120 against a need of 100 fills it, while the
        // label reads "120/100".
        v.bar_value = qBound<qint64>(0, stat_value, need);
        v.label = QStringLiteral("%1/%2").arg(stat_value).arg(in_view->RequiredValue);
    }
    return v;
}

QString achievement_icons::for_reward(const QString &type)
{
    const QString t = type.toLower();
    if (t == QLatin1String("gems"))
        return QStringLiteral("assets/ui/b/icons/icon_gems.png");
    if (t == QLatin1String("xp"))
        return QStringLiteral("assets/ui/b/icons/icon_xp.png");
    return QStringLiteral("assets/ui/b/icons/icon_coins.png");
}
