/*
 * Declares the home screen as a QML base type whose display state is read-only to the scene; only
 * the cave is set from outside. The properties fall into groups that share one signal each, so a
 * method fills all the fields of its group and then emits once. User actions come in through the
 * press_ methods, and the router drives the transition overrides. Two static members carry state
 * from one home screen object to the next, while everything else lasts only as long as the object.
 */
#pragma once

#include "living/cave/b_background.h"
#include "screens/hook_chain.h"
#include "screens/screen_base.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <vector>

#include <QCoro/QCoroTask>

class MatchmakingNetService;

// The hub a signed-in player returns to (scene "scenes/home/home"): who they are, their
// balances and league, the reward badges and one button for every other screen; Start
// and Practice open the game selector. The cave behind it dives when Start leaves and
// emerges when the player comes back.
class HomeScreen : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(HomeScreenBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(BBackground *cave READ cave WRITE set_cave NOTIFY cave_changed)
    // The profile card.
    Q_PROPERTY(QString player_name READ player_name NOTIFY player_changed)
    Q_PROPERTY(QString level_text READ level_text NOTIFY player_changed)
    Q_PROPERTY(double xp_value READ xp_value NOTIFY player_changed)
    Q_PROPERTY(double xp_max READ xp_max NOTIFY player_changed)
    Q_PROPERTY(QString xp_text READ xp_text NOTIFY player_changed)
    Q_PROPERTY(QString avatar_look READ avatar_look NOTIFY player_changed)
    Q_PROPERTY(int own_tier READ own_tier NOTIFY player_changed)
    Q_PROPERTY(int own_sub READ own_sub NOTIFY player_changed)
    // The balances.
    Q_PROPERTY(QString coins_text READ coins_text NOTIFY player_changed)
    Q_PROPERTY(QString gems_text READ gems_text NOTIFY player_changed)
    // The league strip.
    Q_PROPERTY(QString strip_game READ strip_game NOTIFY strip_changed)
    Q_PROPERTY(QString strip_game_name READ strip_game_name NOTIFY strip_changed)
    Q_PROPERTY(QString strip_cups_text READ strip_cups_text NOTIFY strip_changed)
    Q_PROPERTY(QUrl strip_medal READ strip_medal NOTIFY strip_changed)
    Q_PROPERTY(QString strip_tier_text READ strip_tier_text NOTIFY strip_changed)
    // The badges.
    Q_PROPERTY(int rewards_count READ rewards_count NOTIFY badges_changed)
    Q_PROPERTY(bool rewards_glow READ rewards_glow NOTIFY badges_changed)
    Q_PROPERTY(int achievements_count READ achievements_count NOTIFY badges_changed)
    // The buttons.
    Q_PROPERTY(bool matchmaking READ matchmaking NOTIFY buttons_changed)
    Q_PROPERTY(bool cancel_enabled READ cancel_enabled NOTIFY buttons_changed)
    Q_PROPERTY(bool telegram_visible READ telegram_visible NOTIFY buttons_changed)
    Q_PROPERTY(bool reduced_motion READ reduced_motion CONSTANT)

public:
    // The order in which the strip rotates. _league_index points into this list, so a game added
    // here joins the rotation without further change in the code.
    static inline const QStringList LEAGUE_GAME_ORDER{QStringLiteral("backgammon"), QStringLiteral("ludo"),
                                                      QStringLiteral("snakeLadder")};
    // apply_own_league turns any tier below 1 into 0, so own_tier is never negative.
    static constexpr int TIER_NONE = 0;
    static constexpr int TIER_BRONZE = 1;
    static constexpr int TIER_SILVER = 2;
    static constexpr int TIER_GOLD = 3;
    // Has a meaning only beside a tier: with no tier the sub-tier is set to 0 as well.
    static constexpr int SUB_NONE = 0;
    static constexpr int SUB_LOW = 1;
    static constexpr int SUB_MEDIUM = 2;
    static constexpr int SUB_HIGH = 3;
    static inline const QString DAILY_REWARD_ID = QStringLiteral("2938a0b5-4b47-4edd-b165-59e6c0acc5d9");
    static inline const QString DEFAULT_REWARD_ID = QStringLiteral("9991da6d-5fa9-4c51-b3cb-3f8338da713d");
    // Seconds for both directions. transition_out picks the brief length when the router asks for
    // it, and the emerge in _ready picks it under reduced motion.
    static constexpr double DIVE_SEC = 0.6;
    static constexpr double DIVE_SEC_BRIEF = 0.25;
    static constexpr double STRIP_PERIOD_SEC = 3.5;
    static inline const QString COIN_ADD_EVENT = QStringLiteral("coin_add");

    explicit HomeScreen(QQuickItem *parent = nullptr);
    ~HomeScreen() override;

    // The reward-item rule: one unclaimed reward for each inventory item of the daily or
    // the default reward (the latter only with a display "key" or "Id"), ids without case.
    static bool is_reward_item(const QJsonObject &item);
    // Skips entries that are not objects. Each matching entry adds one, so the same reward id
    // listed twice counts as 2.
    static int count_unclaimed(const QJsonArray &items);

    // Class-wide: a dive carried the player away (the next home screen emerges), and the
    // account whose stored settings were applied last.
    static bool emerge_on_return() { return _emerge_on_return; }
    static QString cosmetics_applied_for() { return _cosmetics_applied_for; }
    static void reset_for_test();

    // The three transition methods return or use seconds and share _dive_armed, so they depend on
    // press_start having set it before the router calls them.
    double transition_in(bool brief) override;
    bool transition_keeps_view() override;
    double transition_out(bool brief) override;
    void restore_transition() override;
    bool handle_back() override;

    // Intents of the controls.
    Q_INVOKABLE void press_settings();
    Q_INVOKABLE void press_start();
    Q_INVOKABLE void press_practice();
    Q_INVOKABLE void press_cancel();
    Q_INVOKABLE void press_leaderboard();
    Q_INVOKABLE void press_profile();
    Q_INVOKABLE void press_shop();
    Q_INVOKABLE void press_cosmetics();
    Q_INVOKABLE void press_achievements();
    Q_INVOKABLE void press_friends();
    Q_INVOKABLE void press_rewards();
    Q_INVOKABLE void press_tournament();
    Q_INVOKABLE void press_telegram();
    Q_INVOKABLE void press_league_strip();
    // F10: both bursts and the coin sound, nothing else.
    Q_INVOKABLE void press_f10();

    QVariant texts() const;
    BBackground *cave() const { return _cave; }
    // Setting the cave already held emits nothing. A new one is only stored here; it receives the
    // host look at the next paint_cached_avatar or apply_player_state.
    void set_cave(BBackground *cave);
    QString player_name() const { return _player_name; }
    QString level_text() const { return _level_text; }
    double xp_value() const { return _xp_value; }
    double xp_max() const { return _xp_max; }
    QString xp_text() const { return _xp_text; }
    QString avatar_look() const { return _avatar_look; }
    int own_tier() const { return _own_tier; }
    int own_sub() const { return _own_sub; }
    QString coins_text() const { return _coins_text; }
    QString gems_text() const { return _gems_text; }
    // value() gives an empty string for an index outside the list instead of failing, though the
    // modulo and the max in the source keep the index within it.
    QString strip_game() const { return LEAGUE_GAME_ORDER.value(_league_index); }
    QString strip_game_name() const { return _strip_game_name; }
    QString strip_cups_text() const { return _strip_cups_text; }
    QUrl strip_medal() const { return _strip_medal; }
    QString strip_tier_text() const { return _strip_tier_text; }
    int rewards_count() const { return _inventory_unclaimed; }
    // Comes from the same count as rewards_count, so the glow and the number cannot disagree.
    bool rewards_glow() const { return _inventory_unclaimed > 0; }
    int achievements_count() const { return _achievements_count; }
    bool matchmaking() const { return _matchmaking; }
    bool cancel_enabled() const { return _cancel_enabled; }
    bool telegram_visible() const { return !_telegram_url.isEmpty(); }
    bool reduced_motion() const { return _reduced_motion; }

signals:
    void cave_changed();
    void player_changed();
    void strip_changed();
    void badges_changed();
    void buttons_changed();
    // A balance rose: the scene restarts that group's burst.
    void coin_rose();
    void gem_rose();
    // Start was pressed: the scene plays its ripple.
    void start_pressed();

protected:
    void _ready() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // Can be called more than once; only the first call has an effect.
    void leave();
    // The click sound is on by default; press_start plays its own before it calls the router
    // directly, and press_profile turns it off.
    void go(const QString &path, bool click = true);
    void click() const;
    void toast(const QString &text, int type) const;

    void install_hooks();
    void update_matchmaking_buttons();
    void read_telegram_link();
    void paint_cached_avatar();
    void show_look(const QString &look);
    void paint_skeleton();
    void fill_debug_sample();

    // The player state's changed signal goes through schedule_player_state rather than straight to
    // apply_player_state, which joins signals and skips a screen that has left the tree.
    void schedule_player_state();
    void apply_player_state();
    void apply_own_league();
    void paint_strip();
    void rotate_strip();
    void recompute_badges();

    // These run past the call that starts them. The two that touch the screen after a wait hold a
    // QPointer to it and test that first; new code after a co_await needs the same test.
    QCoro::Task<> load_player_data();
    QCoro::Task<> apply_stored_settings();
    QCoro::Task<> count_rewards();

    // The pointer becomes null by itself when the cave item is destroyed, so it is tested before
    // each use.
    QPointer<BBackground> _cave;
    bool _reduced_motion = false;
    // Set by leave and never cleared, so an object that has left its scene does not take up its
    // timer or subscriptions again.
    bool _left = false;
    // The profile card and balances as shown.
    QString _player_name;
    QString _level_text;
    double _xp_value = 0.0;
    // Kept above zero in both places that write it.
    double _xp_max = 1.0;
    QString _xp_text;
    QString _avatar_look;
    int _own_tier = 0;
    int _own_sub = 0;
    QString _coins_text;
    QString _gems_text;
    // -1 stands for no balance seen yet, which a real balance of 0 could not express: going from 0
    // to 50 is a rise, going from -1 to 50 is the first load.
    qint64 _last_coin_balance = -1;
    qint64 _last_gem_balance = -1;
    // The league strip.
    int _league_index = 0;
    // Once true, the strip's position is left to the rotation alone.
    bool _league_start_picked = false;
    QString _strip_game_name;
    QString _strip_cups_text;
    QUrl _strip_medal;
    QString _strip_tier_text;
    // Handle of the pending rotation; leave cancels it and sets it to 0.
    quint64 _strip_timer = 0;
    // Badges and buttons.
    int _inventory_unclaimed = 0;
    int _achievements_count = 0;
    bool _matchmaking = false;
    // False only while press_cancel is calling the service.
    bool _cancel_enabled = true;
    QString _telegram_url;
    // True only during the router call in press_start, so other ways out of the screen do not
    // dive.
    bool _dive_armed = false;
    // True from the moment a repaint is queued until it starts; _badges_scheduled does the same
    // for the achievements badge.
    bool _state_scheduled = false;
    bool _badges_scheduled = false;

    HookChain<MatchmakingNetService, QString> _status_hook;
    HookChain<MatchmakingNetService, QJsonObject> _found_hook;
    HookChain<MatchmakingNetService, QString> _failed_hook;
    // Kept so that leave can disconnect them early. Qt would do so only on destruction, and until
    // then the services would still call a screen that is out of the scene.
    std::vector<QMetaObject::Connection> _subscriptions;

    // Set only when a cave really dived; cleared by the next _ready or by restore_transition.
    static inline bool _emerge_on_return = false;
    // Holds the account id rather than a flag, so signing in with another account applies that
    // account's settings.
    static inline QString _cosmetics_applied_for;
};
