#include "shared/ui/b_profile_card.h"

#include "shared/ui/ui_icons.h"
#include "shared/ui/ui_progress_bar.h"

// Until a league is given the card shows the plain medal.
BProfileCard::BProfileCard(QQuickItem *parent) : UiControl(parent), _medal(UiIcons::icon(QStringLiteral("medal")))
{
    mark_scene_root();
}

void BProfileCard::set_player_name(const QString &display_name)
{
    _name = display_name;
    emit player_changed();
}

void BProfileCard::set_level(int level)
{
    _level = level;
    emit player_changed();
}

void BProfileCard::set_xp(qint64 current, qint64 required)
{
    _xp = current;
    _xp_required = required;
    // The bar clamps as it is set: it takes its range before its value, in that order.
    if (auto *bar = qobject_cast<UiProgressBar *>(required_part(QStringLiteral("XPBar")))) {
        bar->set_min_value(0);
        bar->set_max_value(xp_bar_max());
        bar->set_value(double(current));
    }
    emit xp_changed();
}

void BProfileCard::set_league(const QUrl &medal, const QString &tier_text, qint64 cups, const QString &game_name)
{
    _medal = medal;
    _tier = tier_text;
    _cups = cups;
    _game = game_name;
    emit league_changed();
}

void BProfileCard::set_league_frame(const QUrl &frame)
{
    _frame = frame;
    emit league_frame_changed();
}
