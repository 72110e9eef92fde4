/*
 * Animates scale, opacity, position and rotation through Tween objects created on the item
 * concerned. Several helpers read the stored reduce-motion preference at each call, so a change
 * counts from the next animation on. reveal_menu() and conceal_menu() stage a whole scene by
 * looking up the names in MENU_GROUPS and return a time that covers the staging. UIMotionQml
 * adapts lists and callbacks for QML.
 */
#include "shared/ui/ui_motion.h"

#include "core/local_prefs.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_parts.h"


namespace {
const QString PREFS_SECTION = QStringLiteral("accessibility");
const QString PREFS_KEY = QStringLiteral("reduce_motion");
const char *PRESS_FLAG = "ui_press";
const char *PRESS_TWEEN = "ui_press_tween";

void press_to(QQuickItem *item, double target)
{
    if (!item)
        return;
    // Stops the previous press tween so that two do not drive the scale at once. Its name is
    // cleared first, so a later lookup cannot take it for the current one.
    if (auto *old = item->findChild<Tween *>(QLatin1String(PRESS_TWEEN), Qt::FindDirectChildrenOnly)) {
        old->setObjectName(QString());
        old->kill();
    }
    // Sets full scale instead of just returning, so an item left shrunk by an earlier press
    // recovers once the preference is on.
    if (UIMotion::reduced_motion()) {
        item->setScale(1.0);
        return;
    }
    item->setTransformOrigin(QQuickItem::Center);
    Tween *t = Tween::create(item);
    t->setObjectName(QLatin1String(PRESS_TWEEN));
    t->track(item, "scale", target, UIMotion::PRESS_SECONDS);
}
} // namespace

// Object names by stage. The group index sets the stagger: the first group appears first and fades
// out last.
const QList<QStringList> UIMotion::MENU_GROUPS = {
    {"ProfileCard", "CoinGroup", "GemGroup", "SettingsButton"},
    {"StartGameButton", "CancelGameButton", "PracticeButton"},
    {"FriendsButton", "RewardsButton", "CosmeticsButton", "TelegramButton", "ShopButton", "AchievementsButton",
     "LeaderboardButton", "TournamentButton"},
};

bool UIMotion::reduced_motion()
{
    return LocalPrefs::get_value(PREFS_SECTION, PREFS_KEY, false).toBool();
}

void UIMotion::set_reduced_motion(bool value)
{
    LocalPrefs::set_value(PREFS_SECTION, PREFS_KEY, value);
}

void UIMotion::pop_in(QQuickItem *node)
{
    if (!node)
        return;
    const bool reduced = reduced_motion();
    node->setTransformOrigin(QQuickItem::Center);
    node->setScale(reduced ? 1.0 : 0.9);
    node->setOpacity(0.0);
    Tween *t = Tween::create(node);
    if (!reduced)
        t->track(node, "scale", 1.0, BASE, QEasingCurve::OutCubic);
    t->track(node, "opacity", 1.0, BASE);
}

void UIMotion::pop_out(QQuickItem *node, std::function<void()> on_done)
{
    // With no item to animate the callback runs at once, so a caller that waits for it still goes
    // on.
    if (!node) {
        if (on_done)
            on_done();
        return;
    }
    const bool reduced = reduced_motion();
    node->setTransformOrigin(QQuickItem::Center);
    Tween *t = Tween::create(node);
    if (!reduced)
        t->track(node, "scale", 0.95, FAST);
    t->track(node, "opacity", 0.0, FAST);
    t->on_finished(std::move(on_done));
}

void UIMotion::attach_press(QObject *btn)
{
    if (!btn || btn->property(PRESS_FLAG).toBool())
        return;
    auto *item = qobject_cast<QQuickItem *>(btn);
    if (!item)
        return;
    const QMetaObject *mo = btn->metaObject();
    // Both signals are required, since a press without a release would leave the button shrunk. An
    // object lacking either is left unmarked.
    if (mo->indexOfSignal("button_down()") < 0 || mo->indexOfSignal("button_up()") < 0)
        return;
    // A dynamic mark on the button (no scene binds it): its press feedback is wired once.
    btn->setProperty(PRESS_FLAG, true);
    UiParts::connect_signal(btn, "button_down()", item, [item] { press_to(item, 0.97); });
    UiParts::connect_signal(btn, "button_up()", item, [item] { press_to(item, 1.0); });
}

void UIMotion::shake(QQuickItem *node, double amount)
{
    if (!node || reduced_motion())
        return;
    // The swings are measured from the x found on entry, which is also where the item ends. With x
    // 50 and amount 10 it visits 60, 40, 56, 44 and 50.
    const double base = node->x();
    Tween *t = Tween::create(node);
    t->track(node, "x", base + amount, SHAKE_STEP)->then();
    t->track(node, "x", base - amount, SHAKE_STEP)->then();
    t->track(node, "x", base + 0.6 * amount, SHAKE_STEP)->then();
    t->track(node, "x", base - 0.6 * amount, SHAKE_STEP)->then();
    t->track(node, "x", base, SHAKE_STEP);
}

void UIMotion::slide_in_top(QQuickItem *node)
{
    if (!node)
        return;
    const bool reduced = reduced_motion();
    const double target = node->y();
    // A target y of 100 starts at 60. With reduced motion y starts on its target, so only the fade
    // is visible.
    node->setY(reduced ? target : target - 40.0);
    node->setOpacity(0.0);
    Tween *t = Tween::create(node);
    t->track(node, "y", target, SLOW, QEasingCurve::OutBack);
    t->track(node, "opacity", 1.0, SLOW);
}

void UIMotion::spin(QQuickItem *node)
{
    if (!node || reduced_motion())
        return;
    node->setTransformOrigin(QQuickItem::Center);
    Tween *t = Tween::create(node);
    // 0 and 360 degrees look the same, so a new turn begins without a jump.
    t->track_from(node, "rotation", 0.0, 360.0, 1.0);
    t->set_loops(0);
}

double UIMotion::reveal_menu(QQuickItem *scene, bool brief)
{
    if (!scene)
        return brief ? 0.08 : 0.34;
    Tween *t = Tween::create(scene);
    for (int i = 0; i < MENU_GROUPS.size(); ++i) {
        for (const QString &name : MENU_GROUPS[i]) {
            auto *child = qobject_cast<QQuickItem *>(UiParts::find_unique(scene, name));
            // Names the scene lacks and hidden items are skipped, so a scene need not have every
            // button.
            if (!child || !child->isVisible())
                continue;
            const double target_y = child->y();
            // Hidden at once, not when its track starts, so later groups do not show during their
            // delay.
            child->setOpacity(0.0);
            if (brief) {
                t->track(child, "opacity", 1.0, 0.08, QEasingCurve::OutCubic);
            } else {
                // Groups 0, 1 and 2 start at 0, 0.05 and 0.10; the last ends at 0.10 + 0.24 =
                // 0.34, the value returned below. Changing the groups or these times means
                // changing that value too.
                const double delay = i * 0.05;
                t->track(child, "opacity", 1.0, 0.24, QEasingCurve::OutCubic, delay);
                t->track_from(child, "y", target_y + 18.0, target_y, 0.24, QEasingCurve::OutCubic, delay);
            }
        }
    }
    if (t->track_count() == 0)
        t->kill();
    return brief ? 0.08 : 0.34;
}

double UIMotion::conceal_menu(QQuickItem *scene, double duration)
{
    // Half the duration, held between 0.08 and 0.3: 0.4 gives 0.2, and 1.0 gives 0.3.
    const double fade = qBound(0.08, duration * 0.5, 0.3);
    if (!scene)
        return fade * 1.5;
    const bool reduced = reduced_motion();
    Tween *t = Tween::create(scene);
    const int groups = int(MENU_GROUPS.size());
    for (int i = 0; i < groups; ++i) {
        // Runs backwards through the groups. With three groups and a fade of 0.2, the last starts
        // at 0 and the first at 0.1, ending at 0.3, which is fade * 1.5.
        const double delay = reduced ? 0.0 : (groups - 1 - i) * fade * 0.25;
        for (const QString &name : MENU_GROUPS[i]) {
            auto *child = qobject_cast<QQuickItem *>(UiParts::find_unique(scene, name));
            if (!child || !child->isVisible())
                continue;
            t->track(child, "opacity", 0.0, fade, QEasingCurve::InSine, delay);
        }
    }
    if (t->track_count() == 0)
        t->kill();
    return fade * 1.5;
}

QVariantList UIMotionQml::menu_groups() const
{
    QVariantList out;
    // Wrapping each group in a QVariant keeps it as one nested entry.
    for (const QStringList &g : UIMotion::MENU_GROUPS)
        out.append(QVariant(g));
    return out;
}

void UIMotionQml::pop_out(QQuickItem *node, const QJSValue &on_done)
{
    std::function<void()> fn;
    // Captured by copy because the fade ends after this call returns. A value that is not callable
    // leaves fn empty.
    if (on_done.isCallable())
        fn = [on_done]() mutable { on_done.call(); };
    UIMotion::pop_out(node, std::move(fn));
}
