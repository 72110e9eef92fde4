/*
 * Fills the home screen from the game's services and turns its buttons into navigation. _ready
 * paints what is already at hand, hooks into matchmaking, subscribes to the services and starts
 * three coroutines that load player data, stored settings and rewards. Later changes come in
 * through the subscriptions, are written to plain display fields and announced by one signal for
 * each group of fields. Start alone arms a dive, which transition_out uses up while the router
 * call is still running. leave undoes the timer, hooks and subscriptions once, whether the screen
 * drops out of the scene or is destroyed.
 */
#include "screens/home/home_screen.h"

#include "core/app_info.h"
#include "core/asset_resolver.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_user.h"
#include "core/backend/game_type_display.h"
#include "core/backend/backend_session.h"
#include "core/backend/league_service.h"
#include "core/clock.h"
#include "core/services/achievement_net_service.h"
#include "core/services/lobby_net_service.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/player_state.h"
#include "core/services/reward_net_service.h"
#include "match/overlays/social_league.h"
#include "living/cave/b_background.h"
#include "screens/home/home_texts.h"
#include "screens/home/league_roadmap_panel.h"
#include "screens/outside_link.h"
#include "screens/screen_flow.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/ui/b_currency_pill.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/ui_motion.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

// May give null, so callers test the result, and the service they need, before use.
GameManager *gm()
{
    return GameManager::Instance();
}

// The sample look of a debug build with nobody signed in.
const QString SAMPLE_LOOK = QStringLiteral("male_viking|happy|normal");

} // namespace

HomeScreen::HomeScreen(QQuickItem *parent) : ScreenBase(parent)
{
    setObjectName(QStringLiteral("HomeScreen"));
    setFlag(ItemIsFocusScope);
}

// Covers a screen destroyed without a scene change that ran leave; after one that did, the call
// does nothing.
HomeScreen::~HomeScreen()
{
    leave();
}

void HomeScreen::reset_for_test()
{
    _emerge_on_return = false;
    _cosmetics_applied_for.clear();
}

QVariant HomeScreen::texts() const
{
    return HomeTexts::all();
}

void HomeScreen::set_cave(BBackground *cave)
{
    if (_cave == cave)
        return;
    _cave = cave;
    emit cave_changed();
}

// The daily reward counts by its id alone. The default reward also needs a non-empty string under
// "key" or "Id" in its DisplayProperties: {"key": ""} does not count, {"Id": "x"} does.
bool HomeScreen::is_reward_item(const QJsonObject &item)
{
    const QString id = item.value(QLatin1String("Id")).toString().toLower();
    if (id.isEmpty())
        return false;
    if (id == DAILY_REWARD_ID.toLower())
        return true;
    if (id != DEFAULT_REWARD_ID.toLower())
        return false;
    const QJsonValue props = item.value(QLatin1String("DisplayProperties"));
    if (!props.isObject())
        return false;
    const QJsonObject p = props.toObject();
    const auto named = [&p](const char *key) {
        const QJsonValue v = p.value(QLatin1String(key));
        return v.isString() && !v.toString().isEmpty();
    };
    return named("key") || named("Id");
}

int HomeScreen::count_unclaimed(const QJsonArray &items)
{
    int n = 0;
    for (const QJsonValue &v : items)
        if (v.isObject() && is_reward_item(v.toObject()))
            ++n;
    return n;
}

// --- opening and leaving ------------------------------------------------------------------

void HomeScreen::_ready()
{
    _reduced_motion = UIMotion::reduced_motion();
    forceActiveFocus();
    // 1. Back from a dive: the cave starts fully dived and emerges.
    if (_emerge_on_return) {
        // The flag is class-wide, so it is cleared even when no cave is set; otherwise a later
        // home screen would emerge without a dive before it.
        _emerge_on_return = false;
        if (_cave) {
            // The progress goes to 1 first so that the emerge has the whole way back to run.
            _cave->set_dive_progress(1.0);
            _cave->emerge(UIMotion::reduced_motion() ? DIVE_SEC_BRIEF : DIVE_SEC);
        }
    }
    // 2. The strip's rotation; the badges start at 0.
    QPointer<HomeScreen> self(this);
    // The timer fires once for each call; rotate_strip arms the next one and stores its new handle
    // in _strip_timer.
    _strip_timer = Clock::call_later(STRIP_PERIOD_SEC, this, [self] {
        if (self)
            self->rotate_strip();
    });
    paint_strip();
    _inventory_unclaimed = 0;
    _achievements_count = 0;
    emit badges_changed();
    // 4. The matchmaking hooks; 5. the subscriptions.
    install_hooks();
    GameManager *g = gm();
    if (g && g->PlayerState)
        _subscriptions.push_back(connect(g->PlayerState, &PlayerState::changed, this, &HomeScreen::schedule_player_state));
    // Several changes in one pass of the event loop lead to a single recompute: the first sets
    // _badges_scheduled and queues the work, and the others find the flag set. The flag is cleared
    // before the recompute, so a change that arrives during it is queued again.
    if (g && g->AchievementService)
        _subscriptions.push_back(connect(g->AchievementService, &AchievementNetService::pending_claims_changed, this, [self] {
            if (self && !self->_badges_scheduled) {
                self->_badges_scheduled = true;
                QMetaObject::invokeMethod(self, [self] {
                    if (!self)
                        return;
                    self->_badges_scheduled = false;
                    self->recompute_badges();
                }, Qt::QueuedConnection);
            }
        }));
    if (g && g->Rewards)
        _subscriptions.push_back(connect(g->Rewards, &RewardNetService::reward_claimed, this, [self] {
            if (!self)
                return;
            // The badge count drops by one without waiting for a new inventory, and max keeps it
            // from going below zero: 2 becomes 1, and 0 stays 0. A later inventory_changed
            // replaces the estimate with a real count.
            self->_inventory_unclaimed = std::max(0, self->_inventory_unclaimed - 1);
            QMetaObject::invokeMethod(self, [self] {
                if (self)
                    self->recompute_badges();
            }, Qt::QueuedConnection);
        }));
    if (g && g->User)
        _subscriptions.push_back(connect(g->User, &BackendUser::inventory_changed, this, [self](const QJsonArray &items) {
            if (!self)
                return;
            self->_inventory_unclaimed = count_unclaimed(items);
            self->recompute_badges();
        }));
    // 6.
    update_matchmaking_buttons();
    // The link and the cached avatar are shown before the coroutines start, so the screen has
    // something to show while they wait.
    read_telegram_link();
    paint_cached_avatar();
    // The lambda holds a QPointer and tests it before the member call, so a screen that is gone by
    // then starts no load.
    ScreenFlow::start(this, [self]() -> QCoro::Task<> {
        if (self)
            co_await self->load_player_data();
    });
    ScreenFlow::start(this, [self]() -> QCoro::Task<> {
        if (self)
            co_await self->apply_stored_settings();
    });
    ScreenFlow::start(this, [self]() -> QCoro::Task<> {
        if (self)
            co_await self->count_rewards();
    });
    if (g && g->IsLoggedIn && g->AchievementService)
        g->AchievementService->refresh_pending_claims();
    recompute_badges();
}

// A null window in ItemSceneChange means that the item was taken out of its scene. The is_ready
// test keeps leave from running before _ready; it would set _left for good and the strip would
// never rotate.
void HomeScreen::itemChange(ItemChange change, const ItemChangeData &value)
{
    ScreenBase::itemChange(change, value);
    if (change == ItemSceneChange && !value.window && is_ready())
        leave();
}

void HomeScreen::leave()
{
    if (_left)
        return;
    _left = true;
    Clock::cancel(_strip_timer);
    _strip_timer = 0;
    // The hooks are put back here so that matchmaking stops calling into a screen that is out of
    // the scene but perhaps not yet deleted.
    _status_hook.restore();
    _found_hook.restore();
    _failed_hook.restore();
    for (const auto &c : _subscriptions)
        disconnect(c);
    _subscriptions.clear();
}

// --- the router's hooks ---------------------------------------------------------------------

double HomeScreen::transition_in(bool brief)
{
    return UIMotion::reveal_menu(this, brief);
}

// True only between press_start arming the dive and transition_out taking it, and only with a cave
// to dive into.
bool HomeScreen::transition_keeps_view()
{
    return _dive_armed && _cave;
}

// Gives the router the length of the leave in seconds: 0 for every button but Start, otherwise
// 0.6, or 0.25 when brief. Without a cave the menu is still concealed over that time, but no
// emerge is noted for the return.
double HomeScreen::transition_out(bool brief)
{
    if (!_dive_armed)
        return 0.0;
    _dive_armed = false;
    const double seconds = brief ? DIVE_SEC_BRIEF : DIVE_SEC;
    if (_cave) {
        _cave->dive(seconds);
        _emerge_on_return = true;
    }
    UIMotion::conceal_menu(this, seconds);
    return seconds;
}

// Takes back what transition_out did when the screen stays after all: the next home screen must
// not emerge, the cave returns to its undived state and the menu is shown again in its brief form.
void HomeScreen::restore_transition()
{
    _dive_armed = false;
    _emerge_on_return = false;
    if (_cave)
        _cave->reset_dive();
    UIMotion::reveal_menu(this, true);
}

// Returns true on every path, so the back key never leaves this screen directly; quitting needs
// the confirm dialog.
bool HomeScreen::handle_back()
{
    // The roadmap laid over this screen takes the key first.
    if (LeagueRoadmapPanel::close_open_panel(this))
        return true;
    DialogManager *dialogs = DialogManager::Instance();
    if (!dialogs)
        return true;
    dialogs->show_confirm(HomeTexts::QUIT_TITLE, HomeTexts::QUIT_MESSAGE, HomeTexts::QUIT_CONFIRM, HomeTexts::QUIT_CANCEL,
                          Callable::of([] { QCoreApplication::quit(); }), QStringLiteral("red"), QStringLiteral("gray"));
    return true;
}

// --- the controls ---------------------------------------------------------------------------

void HomeScreen::click() const
{
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_ui_click();
}

void HomeScreen::toast(const QString &text, int type) const
{
    if (!in_tree())
        return;
    if (DialogManager *dialogs = DialogManager::Instance())
        dialogs->toast(text, type);
}

void HomeScreen::go(const QString &path, bool with_click)
{
    if (with_click)
        click();
    SceneRouter::go(this, path);
}

void HomeScreen::press_settings()
{
    go(routes::SETTINGS);
}

void HomeScreen::press_start()
{
    click();
    emit start_pressed();
    // The selector's mode is set before the router call, so it is in place when the game selector
    // opens.
    GameManager *g = gm();
    if (g && g->Lobby)
        g->Lobby->set_expected_selector_mode(QStringLiteral("online"));
    _dive_armed = true;
    // The router asks for the dive and starts it before its first wait, inside this call.
    SceneRouter::go(this, routes::GAME_SELECTOR);
    // If the router did not use the dive, an armed flag would make the next leave dive too, for
    // example one to the shop.
    _dive_armed = false;
}

void HomeScreen::press_practice()
{
    GameManager *g = gm();
    if (g && g->Lobby)
        g->Lobby->set_expected_selector_mode(QStringLiteral("practice"));
    go(routes::GAME_SELECTOR);
}

void HomeScreen::press_cancel()
{
    click();
    // Cancel is disabled while the service call runs and enabled again after it. buttons_changed
    // is emitted by hand because update_matchmaking_buttons emits only when the searching state
    // itself has changed.
    _cancel_enabled = false;
    emit buttons_changed();
    GameManager *g = gm();
    if (g && g->Matchmaking)
        g->Matchmaking->cancel();
    // When the screen is no longer in the tree after the call, its buttons and the toast are left
    // alone.
    if (!in_tree())
        return;
    _cancel_enabled = true;
    update_matchmaking_buttons();
    emit buttons_changed();
    toast(HomeTexts::SEARCH_CANCELLED, DialogManager::INFO);
}

void HomeScreen::press_leaderboard()
{
    go(routes::LEADERBOARD);
}

void HomeScreen::press_profile()
{
    go(routes::PROFILE, false);
}

void HomeScreen::press_shop()
{
    go(routes::SHOP);
}

void HomeScreen::press_cosmetics()
{
    go(routes::COSMETICS);
}

void HomeScreen::press_achievements()
{
    go(routes::ACHIEVEMENTS);
}

void HomeScreen::press_friends()
{
    go(routes::FRIENDS);
}

void HomeScreen::press_rewards()
{
    go(routes::REWARDS);
}

void HomeScreen::press_tournament()
{
    click();
    toast(HomeTexts::SOON, DialogManager::INFO);
}

void HomeScreen::press_telegram()
{
    click();
    if (_telegram_url.isEmpty())
        return;
    GameManager *g = gm();
    OutsideLink::open(_telegram_url, g ? g->AppSettings : QJsonObject());
}

void HomeScreen::press_league_strip()
{
    click();
    LeagueRoadmapPanel::open_for(this, strip_game());
}

void HomeScreen::press_f10()
{
    emit coin_rose();
    emit gem_rose();
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_event(COIN_ADD_EVENT);
}

// --- what the screen shows ----------------------------------------------------------------

void HomeScreen::install_hooks()
{
    GameManager *g = gm();
    MatchmakingNetService *mm = g ? g->Matchmaking : nullptr;
    if (!mm)
        return;
    QPointer<HomeScreen> self(this);
    _status_hook.install(mm, &MatchmakingNetService::on_status_changed, [self](const QString &status) {
        if (!self)
            return;
        self->update_matchmaking_buttons();
        self->_status_hook.call_previous(status);
    });
    _found_hook.install(mm, &MatchmakingNetService::on_match_found, [self](const QJsonObject &ticket) {
        if (!self)
            return;
        self->update_matchmaking_buttons();
        self->toast(HomeTexts::MATCH_FOUND, DialogManager::SUCCESS);
        self->_found_hook.call_previous(ticket);
    });
    _failed_hook.install(mm, &MatchmakingNetService::on_matchmaking_failed, [self](const QString &reason) {
        if (!self)
            return;
        self->update_matchmaking_buttons();
        self->toast(HomeTexts::SEARCH_FAILED, DialogManager::ERROR);
        self->_failed_hook.call_previous(reason);
    });
}

// Mirrors the service's state and emits only on a change, so the hooks, _ready and press_cancel
// can all call it freely.
void HomeScreen::update_matchmaking_buttons()
{
    GameManager *g = gm();
    const bool searching = g && g->Matchmaking && g->Matchmaking->is_matchmaking;
    if (searching == _matchmaking)
        return;
    _matchmaking = searching;
    emit buttons_changed();
}

void HomeScreen::read_telegram_link()
{
    _telegram_url.clear();
    GameManager *g = gm();
    // A missing, non-string or blank setting ends as an empty string, which hides the button
    // through telegram_visible and makes press_telegram stop after its click.
    if (g)
        _telegram_url = g->AppSettings.value(QLatin1String("telegramUrl")).toString().trimmed();
    emit buttons_changed();
}

// An empty look is ignored, so a late answer without an avatar does not wipe the portrait already
// shown.
void HomeScreen::show_look(const QString &look)
{
    if (!look.isEmpty() && look != _avatar_look) {
        _avatar_look = look;
        emit player_changed();
    }
}

// Prefers the look saved in the session and falls back to the player state. The cave is given the
// result even when it is empty, whereas show_look skips an empty one.
void HomeScreen::paint_cached_avatar()
{
    GameManager *g = gm();
    QString look = g && g->Session ? g->Session->saved_avatar_url : QString();
    if (look.isEmpty() && g && g->PlayerState)
        look = g->PlayerState->avatar_url;
    show_look(look);
    if (_cave)
        _cave->set_host(look);
}

void HomeScreen::paint_skeleton()
{
    _coins_text = HomeTexts::SKELETON;
    _gems_text = HomeTexts::SKELETON;
    _level_text = HomeTexts::SKELETON;
    _xp_text.clear();
    _xp_value = 0.0;
    // The maximum is 1 rather than 0 so that value over maximum stays defined while nothing is
    // loaded.
    _xp_max = 1.0;
    emit player_changed();
}

void HomeScreen::fill_debug_sample()
{
    GameManager *g = gm();
    if (!g || !g->PlayerState)
        return;
    if (g->League)
        g->League->seed_dummy_for_debug();
    g->PlayerState->set_dummy_for_debug(12500, 350, 1, 2660, 5500, 210);
    apply_player_state();
    // Set after apply_player_state, which may have put the player state's own avatar in this
    // field; the second player_changed makes the sample look visible.
    _avatar_look = SAMPLE_LOOK;
    emit player_changed();
}

// Takes one of three ways: signed out, it shows sample values in a debug build and otherwise
// leaves the fields as they are; with the state already loaded, it applies it at once; else it
// paints placeholders and loads. Nothing of the screen is touched after the wait, so no guard is
// needed there.
QCoro::Task<> HomeScreen::load_player_data()
{
    GameManager *g = gm();
    if (!g || !g->PlayerState)
        co_return;
    if (!g->IsLoggedIn) {
        if (AppInfo::is_debug_build())
            fill_debug_sample();
        co_return;
    }
    if (g->PlayerState->has_loaded) {
        apply_player_state();
        co_return;
    }
    paint_skeleton();
    QPointer<PlayerState> state(g->PlayerState);
    // The changed signal at the end of the load brings the values.
    co_await state->ensure_loaded();
}

// Joins a run of changed signals into one repaint, queued until control is back in the event loop.
// With three signals in a row, the first queues the work and the other two return at the flag.
void HomeScreen::schedule_player_state()
{
    if (_state_scheduled)
        return;
    _state_scheduled = true;
    QPointer<HomeScreen> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (!self)
            return;
        self->_state_scheduled = false;
        if (self->in_tree())
            self->apply_player_state();
    }, Qt::QueuedConnection);
}

void HomeScreen::apply_player_state()
{
    GameManager *g = gm();
    PlayerState *ps = g ? g->PlayerState : nullptr;
    if (!ps || !in_tree())
        return;
    // The name falls back from display name to user name to the guest text.
    QString name = ps->display_name();
    if (name.isEmpty())
        name = ps->username();
    _player_name = name.isEmpty() ? HomeTexts::GUEST_NAME : name;

    const qint64 coins = ps->balance.value(QLatin1String("Coins")).toInteger();
    const qint64 gems = ps->balance.value(QLatin1String("Gems")).toInteger();
    // A last balance of -1 means that none has been seen, so the first load plays no burst. After
    // that, 100 to 150 counts as a rise, while 150 to 120 only updates the text. Coins and gems
    // rising together give two bursts but one sound.
    const bool coin_rose_now = _last_coin_balance >= 0 && coins > _last_coin_balance;
    const bool gem_rose_now = _last_gem_balance >= 0 && gems > _last_gem_balance;
    if (coin_rose_now)
        emit coin_rose();
    if (gem_rose_now)
        emit gem_rose();
    if (coin_rose_now || gem_rose_now)
        if (AudioManager *audio = AudioManager::Instance())
            audio->play_event(COIN_ADD_EVENT);
    // Stored only after the comparisons above; storing earlier would make every rise look like no
    // change.
    _last_coin_balance = coins;
    _last_gem_balance = gems;
    _coins_text = BCurrencyPill::format_amount(coins);
    _gems_text = BCurrencyPill::format_amount(gems);

    const qint64 required = ps->experience_required_xp();
    _level_text = QString::number(ps->experience_level());
    // A required amount of 0 or less gives a maximum of 1, as in paint_skeleton, while the text
    // still shows the number as it came.
    _xp_max = required > 0 ? double(required) : 1.0;
    _xp_value = double(ps->experience_current_xp());
    _xp_text = QStringLiteral("%1/%2").arg(ps->experience_current_xp()).arg(required);

    // Must come before paint_strip below, since it may choose the game that the strip shows.
    apply_own_league();
    if (!ps->avatar_url.isEmpty()) {
        show_look(ps->avatar_url);
        if (_cave)
            _cave->set_host(ps->avatar_url);
    }
    emit player_changed();
    paint_strip();
}

void HomeScreen::apply_own_league()
{
    const QJsonObject best = SocialLeague::best(SocialLeague::own_cups());
    const QString game = best.value(QLatin1String("game")).toString();
    // The strip starts at the player's best league, but only the first time one is known; later
    // updates must not pull a rotating strip back. A game not in the list gives index -1, which
    // max turns into 0.
    if (!_league_start_picked && !game.isEmpty()) {
        _league_start_picked = true;
        _league_index = std::max(0, int(LEAGUE_GAME_ORDER.indexOf(game)));
    }
    const int tier = best.value(QLatin1String("tier")).toInt();
    _own_tier = tier > 0 ? tier : 0;
    // The sub-tier is kept only together with a tier, so a player without a league has 0 for both.
    _own_sub = tier > 0 ? best.value(QLatin1String("sub")).toInt() : 0;
}

void HomeScreen::paint_strip()
{
    const QString game = strip_game();
    const QVariant cups = SocialLeague::own_cups().value(game);
    const QJsonObject league = SocialLeague::league_of(game, cups);
    const int tier = league.value(QLatin1String("tier")).toInt();
    const int sub = league.value(QLatin1String("sub")).toInt();
    _strip_game_name = GameTypeDisplay::get_display_name(game);
    // Missing or null cups are shown as a formatted 0.
    _strip_cups_text = BCurrencyPill::format_amount(cups.isValid() && !cups.isNull() ? cups.toLongLong() : 0);
    const QString medal = SocialLeague::medal_for(tier);
    // Without a medal the URL is left empty and nothing is resolved; an empty tier label becomes
    // the placeholder text.
    _strip_medal = medal.isEmpty() ? QUrl() : AssetResolver::resolve_url(medal);
    const QString label = SocialLeague::tier_label(tier, sub);
    _strip_tier_text = label.isEmpty() ? HomeTexts::SKELETON : label;
    emit strip_changed();
}

void HomeScreen::rotate_strip()
{
    if (_left)
        return;
    // Wraps from the last game to the first: with three games, index 2 gives (2 + 1) % 3 = 0.
    _league_index = (_league_index + 1) % int(LEAGUE_GAME_ORDER.size());
    paint_strip();
    QPointer<HomeScreen> self(this);
    _strip_timer = Clock::call_later(STRIP_PERIOD_SEC, this, [self] {
        if (self)
            self->rotate_strip();
    });
}

// Reads only the achievements count. The rewards count is set by the callers beforehand, and the
// one badges_changed signal makes QML read both again.
void HomeScreen::recompute_badges()
{
    GameManager *g = gm();
    const int pending = g && g->AchievementService ? g->AchievementService->pending_count() : 0;
    _achievements_count = pending;
    emit badges_changed();
}

QCoro::Task<> HomeScreen::apply_stored_settings()
{
    GameManager *g = gm();
    if (!g || !g->IsLoggedIn || !g->Profile)
        co_return;
    const QString account = g->MyAccountId;
    if (_cosmetics_applied_for == account)
        co_return;
    // Noted before the wait, so another home screen opened meanwhile for the same account does not
    // ask again.
    _cosmetics_applied_for = account;
    QPointer<HomeScreen> self(this);
    QPointer<BackendProfile> profile(g->Profile);
    const QJsonObject answer = co_await profile->get_settings();
    // The screen may have been destroyed during the wait; the coroutine then ends without applying
    // anything.
    if (!self)
        co_return;
    if (answer.value(QLatin1String("ok")).toBool()) {
        const QJsonObject settings = answer.value(QLatin1String("Settings")).toObject();
        CosmeticCatalog::apply_user_settings(settings);
        if (AudioManager *audio = AudioManager::Instance())
            audio->apply_user_settings(settings.toVariantMap());
    }
    // Runs whether or not the settings request succeeded.
    co_await CosmeticCatalog::refresh_owned();
}

QCoro::Task<> HomeScreen::count_rewards()
{
    GameManager *g = gm();
    if (!g || !g->IsLoggedIn || !g->User) {
        _inventory_unclaimed = 0;
        recompute_badges();
        co_return;
    }
    // The cached inventory gives a count at once, and the request below corrects it.
    const QJsonObject cached = g->User->peek_inventory();
    if (cached.value(QLatin1String("has")).toBool()) {
        _inventory_unclaimed = count_unclaimed(cached.value(QLatin1String("items")).toArray());
        recompute_badges();
    }
    QPointer<HomeScreen> self(this);
    QPointer<BackendUser> user(g->User);
    const QJsonObject answer = co_await user->get_inventory(true);
    if (!self || !self->in_tree())
        co_return;
    // A failed answer keeps the count already there, for example the one from the cache, rather
    // than dropping it to 0.
    if (answer.value(QLatin1String("ok")).toBool())
        _inventory_unclaimed = count_unclaimed(answer.value(QLatin1String("items")).toArray());
    recompute_badges();
}
