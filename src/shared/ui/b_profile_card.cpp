#include "shared/ui/b_profile_card.h"

#include "shared/ui/ui_progress_bar.h"

void BProfileCard::set_player_name(const QString &display_name)
{
    if (QObject *o = part(QStringLiteral("UsernameLabel")))
        o->setProperty("text", display_name);
}

void BProfileCard::set_level(int level)
{
    if (QObject *o = part(QStringLiteral("LevelLabel")))
        o->setProperty("text", QString::number(level));
}

void BProfileCard::set_xp(qint64 current, qint64 required)
{
    if (auto *bar = qobject_cast<UiProgressBar *>(part(QStringLiteral("XPBar")))) {
        bar->set_min_value(0);
        bar->set_max_value(double(qMax<qint64>(required, 1)));
        bar->set_value(double(current)); // clamped to the bar's range
    }
    if (QObject *o = part(QStringLiteral("XPLabel")))
        o->setProperty("text", QStringLiteral("%1/%2").arg(current).arg(required));
}

void BProfileCard::set_league(const QUrl &medal, const QString &tier_text, qint64 cups, const QString &game_name)
{
    if (QObject *o = part(QStringLiteral("MedalIcon"))) {
        o->setProperty("source", medal);
        o->setProperty("visible", !medal.isEmpty());
    }
    if (QObject *o = part(QStringLiteral("TierLabel")))
        o->setProperty("text", tier_text);
    if (QObject *o = part(QStringLiteral("CupsValue")))
        o->setProperty("text", QString::number(cups));
    if (QObject *o = part(QStringLiteral("GameNameLabel")))
        o->setProperty("text", game_name);
}

void BProfileCard::set_league_frame(const QUrl &frame)
{
    QObject *league = part(QStringLiteral("LeagueFrame"));
    QObject *plain = part(QStringLiteral("AvatarFrame"));
    const bool has = !frame.isEmpty();
    if (league) {
        if (has)
            league->setProperty("source", frame);
        league->setProperty("visible", has);
    }
    if (plain)
        plain->setProperty("visible", !has);
}
