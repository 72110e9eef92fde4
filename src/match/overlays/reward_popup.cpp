/*
 * Turns a reward map into display strings for the card and, on Continue, hides it and takes the
 * player out of the match. The strings are set first, then reward_changed makes QML reread them,
 * then the item is shown.
 */
#include "match/overlays/reward_popup.h"

#include "core/services/backgammon_game_service.h"
#include "core/services/match_session.h"
#include "shared/ui/amount_format.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/ui_parts.h"
#include "singletons/game_manager.h"

namespace {

// Drops the fraction, so 12.9 gives 12; a missing or non-numeric value gives 0, and its chip still
// shows a number.
qint64 whole(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? static_cast<qint64>(d) : 0;
}

} // namespace

RewardPopup::RewardPopup(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void RewardPopup::_ready()
{
    required_item(QStringLiteral("RewardLabel"));
    for (const char *chip : {"CupChip", "CoinChip", "XpChip"})
        required_item(QString::fromLatin1(chip));
    if (QQuickItem *btn = required_item(QStringLiteral("ContinueBtn")))
        UiParts::on_click(btn, this, [this] { _on_continue_pressed(); });
}

void RewardPopup::show_reward(const QVariantMap &reward)
{
    _cups = QString::number(whole(reward.value(QStringLiteral("Cups"))));
    _coins = group_digits(whole(reward.value(QStringLiteral("Coins"))));
    _xp = group_digits(whole(reward.value(QStringLiteral("XP"))));
    _note = ADDED_NOTE;
    emit reward_changed();
    setVisible(true);
}

void RewardPopup::_on_continue_pressed()
{
    setVisible(false);
    leave_match_for_home(this);
}

// Static, so it works without a popup. Both match services are wound down before the route
// changes; a missing manager or service skips its step but not the navigation.
void RewardPopup::leave_match_for_home(QObject *from)
{
    if (GameManager *gm = GameManager::Instance()) {
        if (gm->Match)
            gm->Match->reset();
        if (gm->Backgammon)
            gm->Backgammon->leave();
    }
    SceneRouter::go(from, routes::HOME);
}
