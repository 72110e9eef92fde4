#include "core/backend/backend_user.h"
#include "core/local_prefs.h"
#include "core/services/lobby_net_service.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/player_state.h"
#include "living/cave/b_background.h"
#include "screens/home/home_screen.h"
#include "screens/home/league_roadmap_panel.h"
#include "screens/lobby/game_selector_screen.h"
#include "screens/outside_link.h"
#include "screens/screen_checks.h"
#include "shared/ui/b_currency_pill.h"
#include "shared/ui/ui_motion.h"
#include "support/log_capture.h"

#include <QSignalSpy>
#include <QTest>

using namespace ScreenChecks;

namespace {

// Counted in both directions: zero where no navigation may have failed, one where the router has
// to give up.
const QString OPEN_FAILED = QStringLiteral("باز کردن صفحه ناموفق بود؛ دوباره تلاش کنید");

// Builds an inventory row for the badge test. The stack id is separate from the item id, so
// several rows of the same reward can stand side by side.
local_service::InventoryRow item(const QString &id, const QString &stack, const QJsonObject &props = {})
{
    local_service::InventoryRow r;
    r.item_id = id;
    r.stack_id = stack;
    r.properties = props;
    return r;
}

} // namespace

// The home screen in the app's window against the local service: what it shows of the
// signed-in player, the reward badges, the league strip on stepped time, the
// matchmaking hooks it borrows, the cave's dive, its buttons and the back key.
class TestHomeScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordedAudio> audio;
    // Created after the recorder and destroyed before it, so the recorder outlives everything in
    // the fixture that may play a sound.
    std::unique_ptr<ScreenFixture> fx;

    // Looks the screen up afresh at every call, so no pointer to a closed screen is kept. Tests
    // also use a null result as the sign that home has been left.
    HomeScreen *home() const { return fx->screen_as<HomeScreen>(); }
    BBackground *cave() const { return qobject_cast<BBackground *>(fx->item(QStringLiteral("CaveBackground"))); }

    QString sign_in() { return sign_in_guest(*fx); }
    void open_home()
    {
        fx->open(routes::HOME);
        QVERIFY(home());
    }
    // A plain change away and back: a new home screen opens.
    void reopen_home()
    {
        // Going through another screen makes the second home a new object; what carries over
        // between the two is the static state.
        fx->open(routes::WAITING_ROOM);
        fx->open(routes::HOME);
    }

private slots:
    void initTestCase()
    {
        // The environment is prepared before the recorder and the fixture, which are built on it.
        TestLoop::init_test_env();
        audio = std::make_unique<RecordedAudio>();
        fx = std::make_unique<ScreenFixture>();
    }
    void init()
    {
        fx->reset();
        clear_toasts();
        // Clears the statics. A pending emerge left by one test would start the next test's cave
        // in its dived state.
        HomeScreen::reset_for_test();
        UIMotion::set_reduced_motion(false);
        audio->clear();
        // The link test installs a lambda that refers to one of its local variables. Dropping it
        // here keeps later tests from calling into a finished one.
        OutsideLink::opener = nullptr;
    }
    void cleanupTestCase()
    {
        fx.reset();
        audio.reset();
    }

    void the_balances_show_dashes_until_the_player_loads_then_the_values()
    {
        // The wallet answers late: the screen opens before it.
        fx->http().added_delay_sec = 1.0;
        // The fixture's own sign-in returns while the player is still unloaded, and the dashes
        // checked below depend on that.
        QVERIFY(!fx->sign_in_as_guest().isEmpty());
        open_home();
        QCOMPARE(text_in(*fx, "CoinGroup", "AmountLabel"), QStringLiteral("—"));
        QCOMPARE(text_in(*fx, "GemGroup", "AmountLabel"), QStringLiteral("—"));
        QCOMPARE(text(*fx, "LevelLabel"), QStringLiteral("—"));
        // Experience differs from the other labels: it stays empty until loaded instead of showing
        // a dash.
        QCOMPARE(text(*fx, "XPLabel"), QString());
        // Nothing loaded: the strip shows its game with 0, no medal and "—".
        QCOMPARE(text(*fx, "GameNameLabel"), QStringLiteral("تخته نرد"));
        QCOMPARE(text(*fx, "CupsValue"), QStringLiteral("0"));
        QVERIFY(!fx->item(QStringLiteral("MedalIcon"))->isVisible());
        QCOMPARE(text(*fx, "TierLabel"), QStringLiteral("—"));
        fx->shot(QStringLiteral("home_loading.png"));

        QVERIFY(fx->until([&] { return fx->gm->PlayerState->has_loaded; }, 30.0));
        fx->frames(2);
        // The expected amounts come from the service's store, not from the player's state, so the
        // whole way from wallet to label is checked.
        const auto wallet = fx->store().wallet(fx->gm->MyAccountId);
        QCOMPARE(text_in(*fx, "CoinGroup", "AmountLabel"), BCurrencyPill::format_amount(wallet.coin));
        QCOMPARE(text_in(*fx, "GemGroup", "AmountLabel"), BCurrencyPill::format_amount(wallet.gem));
        QCOMPARE(text(*fx, "UsernameLabel"), fx->gm->PlayerState->display_name());
        QCOMPARE(text(*fx, "XPLabel"), QStringLiteral("%1/%2").arg(fx->gm->PlayerState->experience_current_xp())
                                           .arg(fx->gm->PlayerState->experience_required_xp()));
        // The first fill is no rise.
        QCOMPARE(audio->plays_of(HomeScreen::COIN_ADD_EVENT), 0);
        fx->shot(QStringLiteral("home_loaded.png"));
    }

    void a_rise_plays_coin_add_once_and_a_fall_plays_nothing()
    {
        QVERIFY(!sign_in().isEmpty());
        open_home();
        // Whatever the sign-in brought has been shown.
        fx->frames(30);
        audio->clear();
        QSignalSpy coin_bursts(home(), &HomeScreen::coin_rose);
        QSignalSpy gem_bursts(home(), &HomeScreen::gem_rose);
        PlayerState *ps = fx->gm->PlayerState;
        // Later amounts are relative to these, so the test does not depend on what a new account
        // starts with.
        const qint64 coins = ps->balance.value("Coins").toInteger();
        const qint64 gems = ps->balance.value("Gems").toInteger();

        ps->apply_balance(coins + 50, gems);
        fx->frames(2);
        // Coins grew by 50 and gems stayed, so one coin burst, no gem burst and one sound are due.
        QCOMPARE(coin_bursts.count(), 1);
        QCOMPARE(gem_bursts.count(), 0);
        QCOMPARE(audio->plays_of(HomeScreen::COIN_ADD_EVENT), 1);
        QCOMPARE(text_in(*fx, "CoinGroup", "AmountLabel"), BCurrencyPill::format_amount(coins + 50));

        // Both rise: one sound.
        ps->apply_balance(coins + 80, gems + 3);
        fx->frames(2);
        // Coins went from +50 to +80 and gems from 0 to +3. Both bursts fire, yet the sound count
        // goes from 1 to 2, not to 3.
        QCOMPARE(coin_bursts.count(), 2);
        QCOMPARE(gem_bursts.count(), 1);
        QCOMPARE(audio->plays_of(HomeScreen::COIN_ADD_EVENT), 2);

        // A fall: nothing.
        ps->apply_balance(coins - 1000, gems);
        fx->frames(2);
        // Both amounts fell below what was last shown. The counts stay where they were while the
        // label still follows the new value.
        QCOMPARE(coin_bursts.count(), 2);
        QCOMPARE(audio->plays_of(HomeScreen::COIN_ADD_EVENT), 2);
        QCOMPARE(text_in(*fx, "CoinGroup", "AmountLabel"), BCurrencyPill::format_amount(coins - 1000));
    }

    void the_rewards_badge_counts_reward_items_data()
    {
        // Daily rewards count with or without a key; a default reward counts when it has one. The
        // second row, 3 daily and 1 keyless default, therefore gives "3", not "4".
        QTest::addColumn<int>("daily");
        QTest::addColumn<int>("default_with_key");
        QTest::addColumn<int>("default_without_key");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("glow");
        QTest::newRow("none") << 0 << 0 << 0 << QString() << false;
        QTest::newRow("three daily in any case, a keyless default") << 3 << 0 << 1 << QStringLiteral("3") << true;
        QTest::newRow("a default with a key") << 0 << 1 << 0 << QStringLiteral("1") << true;
        // Above the two-digit range the badge stops counting and shows a capped text, so 150
        // becomes "99+".
        QTest::newRow("150 items") << 150 << 0 << 0 << QStringLiteral("99+") << true;
    }
    void the_rewards_badge_counts_reward_items()
    {
        QFETCH(int, daily);
        QFETCH(int, default_with_key);
        QFETCH(int, default_without_key);
        QFETCH(QString, badge);
        QFETCH(bool, glow);
        const QString me = sign_in();
        QVERIFY(!me.isEmpty());
        // Starts from an empty inventory, so that items a new account may come with do not enter
        // the count.
        fx->store().clear_inventory(me);
        // Odd indices use the id in upper case. With three items the one at index 1 is upper case,
        // and a badge of "3" needs a comparison that ignores case.
        for (int i = 0; i < daily; ++i)
            fx->store().add_inventory(me, item(i % 2 ? HomeScreen::DAILY_REWARD_ID.toUpper() : HomeScreen::DAILY_REWARD_ID,
                                              QStringLiteral("d%1").arg(i)));
        for (int i = 0; i < default_with_key; ++i)
            fx->store().add_inventory(me, item(HomeScreen::DEFAULT_REWARD_ID, QStringLiteral("k%1").arg(i), {{"key", "streak_3"}}));
        for (int i = 0; i < default_without_key; ++i)
            fx->store().add_inventory(me, item(HomeScreen::DEFAULT_REWARD_ID, QStringLiteral("n%1").arg(i)));
        // The rows were put straight into the store; an inventory cached at sign-in would hide
        // them from the screen.
        fx->gm->User->invalidate_inventory();
        open_home();
        // The request is waited for first; the frames after it let the answer arrive and the badge
        // repaint.
        QVERIFY(fx->until([&] { return fx->requests_to("GET", "/me/inventory") > 0; }));
        fx->frames(3);
        QQuickItem *b = fx->item(QStringLiteral("RewardsBadge"));
        QVERIFY(b);
        QCOMPARE(b->isVisible(), !badge.isEmpty());
        if (!badge.isEmpty())
            QCOMPARE(b->property("text").toString(), badge);
        QCOMPARE(shown(*fx, "RewardsGlow"), glow);
    }

    void the_league_strip_starts_at_the_best_game_and_turns_every_three_and_a_half_seconds()
    {
        const QString me = sign_in();
        QVERIFY(!me.isEmpty());
        // Ludo is the best league.
        fx->store().set_stat(me, QStringLiteral("ludo_cups"), 400);
        // The cups changed in the store behind the player's loaded state, so that state is
        // refreshed before the screen picks its starting game from it.
        QVERIFY(TaskRunner::done(fx->gm->PlayerState->refresh_all(), 30.0, TaskRunner::FRAME));
        open_home();
        fx->frames(2);
        QCOMPARE(home()->strip_game(), QStringLiteral("ludo"));
        QCOMPARE(text(*fx, "GameNameLabel"), QStringLiteral("منچ"));
        QCOMPARE(text(*fx, "CupsValue"), QStringLiteral("400"));
        QVERIFY(fx->item(QStringLiteral("MedalIcon"))->isVisible());
        // With a league to show, its own frame takes the place of the plain avatar frame; the two
        // are not visible together.
        QVERIFY(fx->item(QStringLiteral("OwnLeagueFrame"))->isVisible());
        QVERIFY(!fx->item(QStringLiteral("AvatarFrame"))->isVisible());

        // The turns after ludo: two other games and then ludo again, which shows that the strip
        // wraps around.
        const QStringList order{QStringLiteral("snakeLadder"), QStringLiteral("backgammon"), QStringLiteral("ludo")};
        for (const QString &game : order) {
            // After 3.4 s the next game must not be there yet, and it must come within another
            // 0.15 s, which puts the turn around 3.5 s. The wait ends at the turn itself, so the
            // error does not grow from one round to the next.
            fx->step(3.4);
            QVERIFY(home()->strip_game() != game);
            QVERIFY(fx->until([&] { return home()->strip_game() == game; }, 0.15));
        }
    }

    void a_strip_press_opens_the_roadmap_and_not_the_profile()
    {
        QVERIFY(!sign_in().isEmpty());
        open_home();
        // Watching starts before the press, so a toast raised during the click is counted as well.
        ToastWatch toasts;
        fx->click(fx->item(QStringLiteral("LeagueStrip")));
        fx->frames(20);
        auto *panel = qobject_cast<LeagueRoadmapPanel *>(fx->item(QStringLiteral("LeagueRoadmapPanel")));
        QVERIFY(panel);
        // The title is compared with the strip's current game, since the roadmap opens for the
        // game being shown.
        QCOMPARE(panel->title(), QStringLiteral("مسیر لیگ · %1").arg(LeagueRoadmapPanel::game_title(home()->strip_game())));
        QVERIFY(home());
        // No change of screen was tried (the profile screen would have failed with a toast).
        QCOMPARE(toasts.count(OPEN_FAILED), 0);
        fx->shot(QStringLiteral("home_roadmap.png"));
        // The back key closes the panel and leaves the home screen as it was.
        fx->back();
        fx->frames(20);
        QVERIFY(!fx->item(QStringLiteral("LeagueRoadmapPanel")));
        QVERIFY(home());
        QVERIFY(!fx->top_dialog());
    }

    // Each button opens its screen by path through the router, without a dive; a path no
    // family has registered yet gives the router's toast and home stays, never a crash.
    void buttons_open_their_screens_or_the_routers_toast_data()
    {
        // The name of the item to press and the route it must lead to. Which routes are registered
        // depends on what is built into the program, so the test asks the registry which outcome
        // to expect.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::newRow("settings") << "SettingsButton" << routes::SETTINGS;
        QTest::newRow("leaderboard") << "LeaderboardButton" << routes::LEADERBOARD;
        QTest::newRow("shop") << "ShopButton" << routes::SHOP;
        QTest::newRow("cosmetics") << "CosmeticsButton" << routes::COSMETICS;
        QTest::newRow("achievements") << "AchievementsButton" << routes::ACHIEVEMENTS;
        QTest::newRow("friends") << "FriendsButton" << routes::FRIENDS;
        QTest::newRow("rewards") << "RewardsButton" << routes::REWARDS;
        QTest::newRow("profile") << "ProfileCard" << routes::PROFILE;
    }
    void buttons_open_their_screens_or_the_routers_toast()
    {
        QFETCH(QString, button);
        QFETCH(QString, path);
        QVERIFY(!sign_in().isEmpty());
        open_home();
        ToastWatch toasts;
        fx->click(fx->item(button));
        if (SceneRegistry::exists(path)) {
            // Home gone is not enough: the wait also covers the end of the navigation, so the next
            // row does not start in the middle of a change.
            QVERIFY(fx->until([&] { return !home() && !SceneRouter::navigating(); }, 10.0));
            QCOMPARE(toasts.count(OPEN_FAILED), 0);
            // These buttons leave without a dive, so the next home must not play an emerge.
            QVERIFY(!HomeScreen::emerge_on_return());
            return;
        }
        // Kept in a variable so that a failure can print the toasts that did appear.
        const bool toasted = fx->until([&] { return toasts.count(OPEN_FAILED) == 1; }, 5.0);
        QVERIFY2(toasted, qPrintable(toasts.texts.join(" | ")));
        fx->frames(30);
        QVERIFY(home());
        // A refused change must leave home usable: enabled for input, and with the cave not dived
        // at all.
        QCOMPARE(home()->isEnabled(), true);
        QCOMPARE(cave()->dive_progress(), 0.0);
        QVERIFY(!HomeScreen::emerge_on_return());
    }

    void the_tournament_button_only_says_soon()
    {
        QVERIFY(!sign_in().isEmpty());
        open_home();
        ToastWatch toasts;
        fx->click(fx->item(QStringLiteral("TournamentButton")));
        fx->frames(2);
        // Compared as a whole list, so a second toast from a failed navigation would fail the test
        // too.
        QCOMPARE(toasts.texts, QStringList{QStringLiteral("به زودی")});
        QVERIFY(home());
    }

    void start_dives_and_the_next_home_emerges_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<double>("seconds");
        QTest::newRow("full motion") << false << HomeScreen::DIVE_SEC;
        QTest::newRow("reduced motion") << true << HomeScreen::DIVE_SEC_BRIEF;
    }
    void start_dives_and_the_next_home_emerges()
    {
        QFETCH(bool, reduced);
        QFETCH(double, seconds);
        QVERIFY(!sign_in().isEmpty());
        UIMotion::set_reduced_motion(reduced);
        open_home();
        // The cave belongs to the screen being left. A guarded pointer turns null if it is
        // deleted, which the check halfway through tests before using it.
        QPointer<BBackground> old_cave = cave();
        QSignalSpy dived(old_cave.data(), &BBackground::dive_finished);
        fx->click(fx->item(QStringLiteral("StartGameButton")));
        // Mode and emerge flag are set by the press itself, before the dive has run, so the
        // selector finds its mode ready when it opens.
        QCOMPARE(fx->gm->Lobby->current_selector_mode, QStringLiteral("online"));
        QVERIFY(HomeScreen::emerge_on_return());
        // Half of the row's own duration must fall strictly inside the dive. That holds for the
        // full and the brief one alike, so reduced motion shortens the dive but does not skip it.
        fx->step(seconds * 0.5);
        QVERIFY(old_cave && old_cave->dive_progress() > 0.0 && old_cave->dive_progress() < 1.0);
        QVERIFY(fx->until([&] { return arrived(*fx, "GameSelectorScreen"); }, 10.0));
        // Counted on the old cave; the spy keeps its records even if the cave has since been
        // deleted.
        QCOMPARE(dived.count(), 1);

        // Home again (as the selector's back does): a fully dived cave emerges.
        fx->back();
        QVERIFY(fx->until([&] { return home() != nullptr; }, 10.0));
        // The new home has used the flag up, so a later opening starts with a normal cave.
        QVERIFY(!HomeScreen::emerge_on_return());
        // Checked as soon as the screen exists: the cave must begin near its dived end and rise
        // from there, not start at rest.
        QVERIFY(cave()->dive_progress() > 0.5);
        QVERIFY(fx->until([&] { return arrived(*fx, "HomeScreen"); }, 10.0));
        // The emerge may take as long as the dive; the extra 0.1 s covers its last frame before an
        // exact 0 is expected.
        fx->step(seconds + 0.1);
        QCOMPARE(cave()->dive_progress(), 0.0);
    }

    void practice_opens_the_selector_without_a_dive()
    {
        QVERIFY(!sign_in().isEmpty());
        open_home();
        fx->click(fx->item(QStringLiteral("PracticeButton")));
        QCOMPARE(fx->gm->Lobby->current_selector_mode, QStringLiteral("practice"));
        // Practice shares the selector with the online start but sets neither a dive nor an emerge
        // for the return.
        QVERIFY(!HomeScreen::emerge_on_return());
        QVERIFY(fx->until([&] { return arrived(*fx, "GameSelectorScreen"); }, 10.0));
        QCOMPARE(fx->screen_as<GameSelectorScreen>()->title(), QStringLiteral("بازی تمرینی"));
    }

    void a_start_the_router_gives_up_on_resets_the_cave()
    {
        QVERIFY(!sign_in().isEmpty());
        open_home();
        // The selector cannot be loaded this time.
        const QUrl selector = SceneRegistry::url(routes::GAME_SELECTOR);
        // The route stays registered with an address that cannot be loaded, so the attempt fails
        // while loading and not at the lookup, after the start has already begun its dive.
        SceneRegistry::add(routes::GAME_SELECTOR, QUrl(QStringLiteral("qrc:/no/such/scene.qml")));
        ToastWatch toasts;
        fx->click(fx->item(QStringLiteral("StartGameButton")));
        QVERIFY(fx->until([&] { return toasts.count(OPEN_FAILED) == 1; }, 5.0));
        // Put back before the remaining checks: a failed check returns at once and would leave the
        // route broken for later tests.
        SceneRegistry::add(routes::GAME_SELECTOR, selector);
        QVERIFY(home());
        QCOMPARE(cave()->dive_progress(), 0.0);
        QVERIFY(!HomeScreen::emerge_on_return());
        // The start button's opacity gets a short stretch of stepped time to return, unlike the
        // cave and the flag, which are checked right away.
        fx->step(0.2);
        QCOMPARE(fx->item(QStringLiteral("StartGameButton"))->opacity(), 1.0);
    }

    void the_matchmaking_hooks_chain_and_go_back_only_when_still_the_screens()
    {
        QVERIFY(!sign_in().isEmpty());
        MatchmakingNetService *mm = fx->gm->Matchmaking;
        QStringList before;
        // Installed before home opens, so the screen finds a hook in place that it has to call on
        // to and later restore.
        mm->on_status_changed = [&before](const QString &s) { before << s; };
        const auto found_before = mm->on_match_found;
        open_home();
        QVERIFY(mm->on_status_changed);
        ToastWatch toasts;
        // Called directly, as the service would do. The screen's hook is in front now, and the
        // entry in the list proves that it passes the status on.
        mm->on_status_changed(QStringLiteral("WaitingForPlayers"));
        QCOMPARE(before, QStringList{QStringLiteral("WaitingForPlayers")});
        // The game manager's own found hook still runs behind the screen's.
        mm->on_match_found(QJsonObject{{"GameId", "g-1"}, {"GameType", "Ludo"}});
        fx->frames(1);
        QCOMPARE(toasts.count(QStringLiteral("حریف پیدا شد!")), 1);

        // Leaving puts the hooks found back.
        reopen_home();
        // Two homes have borrowed and returned the hooks by now. One more status must add a single
        // entry, 1 to 2; a hook left chained would add more.
        fx->open(routes::WAITING_ROOM);
        mm->on_status_changed(QStringLiteral("Canceled"));
        QCOMPARE(before.size(), 2);
        // Function objects cannot be compared for equality, so what is checked is whether a hook
        // is present, as it was before.
        QVERIFY(bool(mm->on_match_found) == bool(found_before));

        // A hook someone set while the screen was shown stays after it leaves.
        fx->open(routes::HOME);
        QStringList later;
        // Replaces the screen's own hook while it is shown. On leaving, the screen has to notice
        // that and must not overwrite it with the one it had saved.
        mm->on_status_changed = [&later](const QString &s) { later << s; };
        fx->open(routes::WAITING_ROOM);
        mm->on_status_changed(QStringLiteral("Matched"));
        QCOMPARE(later, QStringList{QStringLiteral("Matched")});
        // Still 2: the older hook is no longer reached through the newer one.
        QCOMPARE(before.size(), 2);
        // The lambda refers to a local list, so it is taken out before the function returns.
        mm->on_status_changed = nullptr;
    }

    void cancel_shows_its_toast_whatever_the_service_answers()
    {
        QVERIFY(!sign_in().isEmpty());
        open_home();
        MatchmakingNetService *mm = fx->gm->Matchmaking;
        QVERIFY(mm->start_matchmaking(QStringLiteral("Ludo")).value("ok").toBool());
        fx->frames(2);
        // During a search the two buttons trade places, so that a second start cannot be pressed.
        QVERIFY(!fx->item(QStringLiteral("StartGameButton"))->isVisible());
        QVERIFY(fx->item(QStringLiteral("CancelGameButton"))->isVisible());
        ToastWatch toasts;
        fx->click(fx->item(QStringLiteral("CancelGameButton")));
        // No frame passes between the click and these checks, so the cancel has to take effect
        // locally without waiting for the service's answer.
        QVERIFY(!mm->is_matchmaking);
        QCOMPARE(toasts.count(QStringLiteral("جستجوی حریف لغو شد")), 1);
        QVERIFY(fx->item(QStringLiteral("StartGameButton"))->isVisible());
    }

    void the_stored_settings_are_asked_for_once_per_account()
    {
        const QString me = sign_in();
        QVERIFY(!me.isEmpty());
        fx->store().set_data(me, QStringLiteral("UserSettings"), QStringLiteral(R"({"SfxVolume": 0.25})"));
        // Reads made while signing in are dropped from the log, so the counts below belong to the
        // home screen.
        fx->http().clear_requests();
        open_home();
        QVERIFY(fx->until([&] { return fx->requests_to("GET", "/me/data") == 1; }));
        fx->frames(5);
        // Being asked for is not enough: the stored volume must have reached the audio side as
        // well.
        QCOMPARE(audio->sfx_volume_linear(), 0.25);
        QCOMPARE(HomeScreen::cosmetics_applied_for(), me);
        // The second home is a new object, so the remembered account is what keeps it from reading
        // again. The frames that follow give an unwanted read time to show up.
        reopen_home();
        fx->frames(10);
        QCOMPARE(fx->requests_to("GET", "/me/data"), 1);
    }

    void back_asks_to_quit_and_a_dialog_takes_the_key_first()
    {
        QVERIFY(!sign_in().isEmpty());
        open_home();
        fx->back();
        fx->frames(2);
        // Back on home does not quit at once; it asks for confirmation first.
        QCOMPARE(dialog_title(*fx), QStringLiteral("خروج از بازی"));
        QCOMPARE(dialog_text(*fx, "MessageLabel"), QStringLiteral("آیا می‌خواهید از بازی خارج شوید؟"));
        fx->shot(QStringLiteral("home_quit.png"));
        // The second back closes the confirmation, opening no other.
        fx->back();
        fx->frames(20);
        // No dialog at all may be left, which shows that the key closed the open one instead of
        // stacking another on top.
        QVERIFY(!fx->top_dialog());
        QVERIFY(home());
    }

    void the_telegram_link_opens_only_as_an_allowed_https_address_data()
    {
        // The configured link, whether the button is shown for it, and the exact address handed to
        // the opener, where empty means that none may be.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("button");
        QTest::addColumn<QString>("opened");
        // The surrounding blanks are cut off before the link is checked and opened.
        QTest::newRow("the messenger's host") << "  https://t.me/torva_game " << true << "https://t.me/torva_game";
        QTest::newRow("the messenger's scheme") << "tg://resolve?domain=torva" << true << "tg://resolve?domain=torva";
        // A link of blanks counts as none and hides the button. The rows below it do show the
        // button, and the refusal comes at the press.
        QTest::newRow("blanks") << "   " << false << "";
        QTest::newRow("script") << "javascript:alert(1)" << true << "";
        QTest::newRow("plain http") << "http://t.me/torva_game" << true << "";
        // The messenger's name is in the path here, so a test that merely searched the text for it
        // would let this link through.
        QTest::newRow("another host") << "https://evil.example/t.me" << true << "";
        // What stands before the @ is a user name, not the host; the host is the part after it.
        QTest::newRow("a user part") << "https://t.me@evil.example/" << true << "";
    }
    void the_telegram_link_opens_only_as_an_allowed_https_address()
    {
        QFETCH(QString, link);
        QFETCH(bool, button);
        QFETCH(QString, opened);
        fx->service->backend()->config.app_settings.insert("telegramUrl", link);
        QVERIFY(!sign_in().isEmpty());
        // The screen takes the link from the app settings, so these have to arrive before it
        // opens.
        QVERIFY(fx->until([&] { return fx->gm->AppSettings.contains("telegramUrl"); }));
        QStringList calls;
        // Takes the place of the system's link handler: it records the address and reports
        // success, so nothing really opens.
        OutsideLink::opener = [&calls](const QUrl &url) {
            calls << url.toString();
            return true;
        };
        LogCapture log;
        open_home();
        QCOMPARE(shown(*fx, "TelegramButton"), button);
        if (button)
            fx->click(fx->item(QStringLiteral("TelegramButton")));
        // The whole list is compared: one address for an accepted link, none for a refused one or
        // a hidden button.
        QCOMPARE(calls, opened.isEmpty() ? QStringList() : QStringList{opened});
        // A refusal must leave a trace in the log, so that a mistyped link in the settings can be
        // found.
        if (button && opened.isEmpty())
            QVERIFY(!log.matching(QStringLiteral("OutsideLink: refused")).isEmpty());
        // The setting was put straight into the service's configuration, so it is taken out by
        // hand and does not reach the tests that follow.
        fx->service->backend()->config.app_settings.remove("telegramUrl");
    }
};

QTEST_MAIN(TestHomeScreen)
#include "test_home_screen.moc"
