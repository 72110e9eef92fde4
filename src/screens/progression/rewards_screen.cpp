/*
 * Loads the rewards, shows the unclaimed ones as rows and runs each claim as a coroutine. _defs is
 * the full list and _model the rows made from it by render(). A claim keeps its id in _in_flight
 * until it ends; inventory changes arriving meanwhile only set _rebuild_due, which the last claim
 * to end works off. Accept all sends its ids through the same claim() one after another. The
 * screen may be destroyed or leave the tree during a co_await, so the coroutines test a QPointer
 * to it before using members again.
 */
#include "screens/progression/rewards_screen.h"

#include "core/await_group.h"
#include "core/backend/backend_user.h"
#include "core/dev_flags.h"
#include "core/log.h"
#include "core/services/player_state.h"
#include "core/services/reward_net_service.h"
#include "screens/progression/progression_samples.h"
#include "screens/progression/progression_texts.h"
#include "screens/progression/reward_item.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_button.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QPointer>

RewardsScreen::RewardsScreen(QQuickItem *parent) : ScreenBase(parent)
{
    mark_scene_root();
}

QString RewardsScreen::accept_all_text() const { return progression_texts::ACCEPT_ALL; }
QString RewardsScreen::empty_text() const { return progression_texts::INBOX_EMPTY; }
QString RewardsScreen::instruction_text() const { return progression_texts::INBOX_INSTRUCTION; }

void RewardsScreen::attach_press_scale(QQuickItem *btn, double pressed_scale, double press_sec, double release_sec)
{
    auto *b = qobject_cast<UiButton *>(btn);
    if (!b)
        return;
    // The button is also the context object, so the connection ends with it and the captured
    // pointer is not used after its destruction.
    QObject::connect(b, &UiButton::button_down, b, [b, pressed_scale, press_sec] {
        if (b->width() <= 0 || b->height() <= 0)
            return;
        b->setTransformOrigin(QQuickItem::Center);
        Tween::create(b)->track(b, "scale", pressed_scale, press_sec, QEasingCurve::OutCubic);
    });
    QObject::connect(b, &UiButton::button_up, b, [b, release_sec] {
        Tween::create(b)->track(b, "scale", 1.0, release_sec, QEasingCurve::OutCubic);
    });
}

void RewardsScreen::row_ready(QQuickItem *row)
{
    if (auto *item = qobject_cast<RewardItem *>(row))
        attach_press_scale(item->get_claim_button(), 0.94);
}

void RewardsScreen::_ready()
{
    attach_press_scale(required_item(QStringLiteral("CloseButton")), 0.92);
    attach_press_scale(required_item(QStringLiteral("AcceptAllButton")), 0.96);
    _header.seed();
    _header.follow();
    GameManager *gm = GameManager::Instance();
    // The link is kept so that a second _ready does not connect twice; itemChange empties it when
    // the screen leaves its window.
    if (gm && gm->User && !_inventory_link)
        _inventory_link = connect(gm->User, &BackendUser::inventory_changed, this, &RewardsScreen::on_inventory_changed);
    load();
}

void RewardsScreen::itemChange(ItemChange change, const ItemChangeData &value)
{
    ScreenBase::itemChange(change, value);
    // A scene change with no window means the item was taken out of its scene.
    if (change == ItemSceneChange && !value.window) {
        disconnect(_inventory_link);
        _inventory_link = {};
        _header.stop();
    }
}

void RewardsScreen::refresh()
{
    load();
}

QCoro::Task<> RewardsScreen::load()
{
    QPointer<RewardsScreen> self(this);
    GameManager *gm = GameManager::Instance();
    // Without a logged-in user nothing is fetched. Debug builds fill the list with samples; other
    // builds render what _defs already holds.
    if (!gm || !gm->IsLoggedIn || !gm->User) {
        if (DevFlags::debug_build()) {
            _defs = progression_samples::rewards();
            if (gm && gm->PlayerState && !gm->PlayerState->has_loaded) {
                gm->PlayerState->set_dummy_for_debug(12500, 350, 1, 2660, 5500, 210);
                _header.seed();
            }
        }
        _loaded = true;
        render();
        emit loaded_changed();
        co_return;
    }
    QPointer<BackendUser> user = gm->User;
    // Both requests go through one group, and the results are read by task position: 0 is the
    // daily configuration, 1 the inventory. If the user is gone, a task returns an empty QVariant,
    // which reads as an object without "ok" and so as a failure.
    std::vector<AwaitGroup::TaskFn> both{
        [user]() -> QCoro::Task<QVariant> {
            if (!user)
                co_return QVariant();
            const QJsonObject r = co_await user->get_daily_reward_config();
            co_return QVariant(r);
        },
        [user]() -> QCoro::Task<QVariant> {
            if (!user)
                co_return QVariant();
            const QJsonObject r = co_await user->get_inventory(false);
            co_return QVariant(r);
        },
    };
    const QVariantList results = co_await AwaitGroup::run(std::move(both));
    if (!self || !in_tree())
        co_return;
    const QJsonObject daily = results.value(0).toJsonObject();
    const QJsonObject inventory = results.value(1).toJsonObject();
    // Set before the inventory is parsed, because from_inventory needs it. A failed read keeps the
    // previous value.
    if (daily.value(QLatin1String("ok")).toBool())
        _daily = daily.value(QLatin1String("reward"));
    if (inventory.value(QLatin1String("ok")).toBool()) {
        _defs = reward_defs::from_inventory(inventory.value(QLatin1String("items")).toArray(), _daily);
    } else {
        Log::warn(QStringLiteral("RewardsController: GetRewards failed"));
        // A failed read empties the list, so the inbox shows as empty rather than with old rows.
        _defs.clear();
    }
    _loaded = true;
    render();
    emit loaded_changed();
}

void RewardsScreen::render()
{
    QList<_RewardDef> shown;
    for (const _RewardDef &d : std::as_const(_defs))
        if (!d.IsClaimed)
            shown.append(d);
    // The reset puts every row back to IDLE, which is why on_inventory_changed does not render
    // while a claim runs.
    _model.reset(shown);
    emit list_changed();
}

// The pointer goes into _defs and holds only until that list changes, so do not keep it across a
// co_await.
_RewardDef *RewardsScreen::find(const QString &id)
{
    for (_RewardDef &d : _defs)
        if (d.Id == id)
            return &d;
    return nullptr;
}

void RewardsScreen::remove_definition(const QString &id)
{
    // Taking out one row, instead of calling render(), leaves the claim states of the other rows
    // alone.
    _defs.removeIf([&](const _RewardDef &d) { return d.Id == id; });
    _model.remove(id);
    emit list_changed();
}

void RewardsScreen::on_inventory_changed(const QJsonArray &items)
{
    GameManager *gm = GameManager::Instance();
    if (!in_tree() || !gm || !gm->IsLoggedIn)
        return;
    if (!_in_flight.isEmpty()) {
        // Never rebuilt under a claim in flight: after the last one ends.
        _rebuild_due = true;
        return;
    }
    // The signal brings only the items, so the daily configuration of the last load is used again.
    _defs = reward_defs::from_inventory(items, _daily);
    render();
}

void RewardsScreen::claim_pressed(const QString &reward_id)
{
    if (AudioManager *a = AudioManager::Instance())
        a->play_ui_click();
    claim(reward_id);
}

// The id is taken by value because the coroutine can outlive the caller's string. Whichever way
// the claim goes, end() must run while the screen still exists, or the id stays in flight and
// blocks later claims and rebuilds.
QCoro::Task<> RewardsScreen::claim(QString reward_id)
{
    if (_in_flight.contains(reward_id))
        co_return;
    _RewardDef *def = find(reward_id);
    if (!def || def->IsClaimed)
        co_return;
    _in_flight.insert(reward_id);
    QPointer<RewardsScreen> self(this);
    // Ends the claim: the id leaves the flight set and a deferred rebuild runs.
    const auto end = [self, reward_id] {
        if (!self)
            return;
        self->_in_flight.remove(reward_id);
        GameManager *gm = GameManager::Instance();
        // With claims A and B running and a rebuild due, A's end finds B still in the set and
        // leaves the flag; B's end empties the set and rebuilds from the user's current inventory.
        if (self->_rebuild_due && self->_in_flight.isEmpty() && self->in_tree() && gm && gm->User) {
            self->_rebuild_due = false;
            self->_defs = reward_defs::from_inventory(gm->User->peek_inventory().value(QLatin1String("items")).toArray(),
                                                      self->_daily);
            self->render();
        }
    };
    // Copied now, since def may dangle once the list changes during the wait.
    const QString source = def->Source;
    _model.set_state(reward_id, RewardItem::CLAIMING);
    GameManager *gm = GameManager::Instance();
    QPointer<RewardNetService> rewards = gm ? gm->Rewards : nullptr;
    QJsonObject result;
    // With no service the result takes the shape of a failed claim, so it follows the same failure
    // path.
    if (rewards)
        result = co_await rewards->claim_reward(reward_id, source);
    else
        result = QJsonObject{{"ok", false}, {"error", QStringLiteral("no reward service")}};
    if (!self || !in_tree())
        co_return end();

    if (!result.value(QLatin1String("ok")).toBool()) {
        Log::warn(QStringLiteral("Reward claim failed"), {{"rewardId", reward_id},
                                                          {"reason", result.value(QLatin1String("error")).toString()},
                                                          {"timedOut", result.value(QLatin1String("timed_out")).toBool()}});
        QPointer<BackendUser> user = gm ? gm->User : nullptr;
        QJsonObject fresh;
        if (user) {
            // An error or timeout does not prove that the reward was not granted, so the inventory
            // is fetched anew to find out.
            user->invalidate_inventory();
            fresh = co_await user->refresh_inventory();
        }
        if (!self || !in_tree())
            co_return end();
        // Only a successful read counts: a failed one yields an empty item array, which would look
        // as if the reward were gone.
        const bool read = fresh.value(QLatin1String("ok")).toBool();
        if (read && !reward_defs::inventory_holds(fresh.value(QLatin1String("items")).toArray(), reward_id)) {
            // Gone from the inventory: it was granted after all.
            ::PlayerState *ps = gm ? gm->PlayerState : nullptr;
            if (ps) {
                co_await ps->refresh_balance();
                if (!self)
                    co_return;
                co_await ps->refresh_experience();
            }
            if (!self || !in_tree())
                co_return end();
            remove_definition(reward_id);
        } else {
            // The definition stays in _defs and FAILED enables the button, so the player can press
            // again.
            _model.set_state(reward_id, RewardItem::FAILED);
            if (DialogManager *dm = DialogManager::Instance())
                dm->toast(progression_texts::CLAIM_FAILED, DialogManager::ERROR);
        }
        co_return end();
    }

    if (AudioManager *a = AudioManager::Instance())
        a->play_event(QStringLiteral("reward_claim"));
    if (ScreenFx *fx = ScreenFx::Instance())
        fx->flash(QColor::fromRgbF(1.0, 0.85, 0.3), 0.25, 0.4);
    if (::PlayerState *ps = gm ? gm->PlayerState : nullptr) {
        // Logged in, the balances are refreshed through PlayerState; otherwise the amounts in the
        // result are added locally, a missing one counting as 0.
        if (gm->IsLoggedIn) {
            co_await ps->refresh_balance();
            if (!self)
                co_return;
            co_await ps->refresh_experience();
        } else {
            const QJsonObject r = result.value(QLatin1String("reward")).toObject();
            ps->apply_claim_delta(qint64(r.value(QLatin1String("CoinAmount")).toDouble()),
                                  qint64(r.value(QLatin1String("GemAmount")).toDouble()),
                                  qint64(r.value(QLatin1String("XpAmount")).toDouble()));
        }
    }
    if (!self)
        co_return;
    // Comes before the tree check so that the cached inventory is dropped even when the screen has
    // been left.
    if (gm && gm->User)
        gm->User->invalidate_inventory();
    if (!in_tree())
        co_return end();
    // Looked up again because the earlier pointer may no longer hold after the waits. The mark
    // keeps render() from listing the reward again.
    if (_RewardDef *d = find(reward_id))
        d->IsClaimed = true;
    _model.set_state(reward_id, RewardItem::CLAIMED);
    // The claimed row stays for 0.8 s so its animation can be seen. The id is still in flight, so
    // rebuilds wait too.
    Tween *wait = Tween::create(this)->pause(REMOVE_AFTER_SEC);
    co_await *wait;
    if (!self || !in_tree())
        co_return end();
    // Must come before end(), which may replace the whole list.
    remove_definition(reward_id);
    end();
}

void RewardsScreen::accept_all()
{
    if (AudioManager *a = AudioManager::Instance())
        a->play_ui_click();
    run_accept_all();
}

QCoro::Task<> RewardsScreen::run_accept_all()
{
    if (_accept_all)
        co_return;
    _accept_all = true;
    emit accept_all_changed();
    QPointer<RewardsScreen> self(this);
    // The ids are copied first because each successful claim removes an entry from _defs, which
    // would upset a loop over it.
    QStringList ids;
    for (const _RewardDef &d : std::as_const(_defs))
        if (!d.IsClaimed && !_in_flight.contains(d.Id))
            ids.append(d.Id);
    for (const QString &id : std::as_const(ids)) {
        if (!self || !in_tree())
            break;
        // Waiting here keeps the claims one at a time. An id claimed by its own button since the
        // copy makes claim() return at once.
        co_await claim(id);
        // Leaves the loop rather than the coroutine, so a screen that is only out of the tree
        // still gets its running flag cleared below.
        if (!self || !in_tree())
            break;
        Tween *gap = Tween::create(this)->pause(ACCEPT_ALL_GAP_SEC);
        co_await *gap;
    }
    if (!self)
        co_return;
    _accept_all = false;
    emit accept_all_changed();
}

bool RewardsScreen::handle_back()
{
    close();
    return true;
}

void RewardsScreen::close()
{
    // The flag is not cleared here, so repeated presses start one fade and one route change.
    if (_closing)
        return;
    _closing = true;
    if (AudioManager *a = AudioManager::Instance())
        a->play_ui_click();
    QPointer<RewardsScreen> self(this);
    // Goes home only after the fade, and only if the screen was not left some other way in the
    // meantime.
    Tween::create(this)->track(this, "opacity", 0.0, CLOSE_FADE_SEC)->on_finished([self] {
        if (self && self->in_tree())
            SceneRouter::go(self.data(), routes::HOME);
    });
}
