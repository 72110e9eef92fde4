#pragma once

#include "match/controller/match_timer.h"
#include "match/dice_throw/dice_throw.h"
#include "match/dice_throw/throw_geometry.h"
#include "match/overlays/dice_throw_modal.h"
#include "match/overlays/match_background.h"
#include "match/overlays/match_overlays.h"
#include "shared/ui/slider_toggle.h"
#include "shared/ui/ui_button.h"
#include "shared/ui/ui_control.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class ChatNetService;

// What a game's conclusion means for the local player, worked out once: the values the
// result panel shows (in its order) and whether the rewards were already applied to
// the player state by a snapshot that came after the conclusion's mark.
struct MatchConclusion
{
    bool did_win = false;
    bool is_draw = false;
    QString winner_id;
    QString subtitle;
    qint64 xp = 0;
    qint64 coins = 0;
    qint64 gems = 0;
    qint64 cups_change = 0;
    qint64 seat_cups = -1;
    qint64 old_cups = 0;
    qint64 new_cups = 0;
    bool leveled_up = false;
    qint64 new_level = 0;
    qint64 level = 0; // the level before the match (mark, else the player state)
    bool tier_changed = false;
    QString previous_label;
    QString next_label;
    bool already_applied = false;
};
class ChatDock;
class DiceThrowBase;
class EmoteNetService;
class GameServiceBase;
class IPowerCatalog;
class LocalPowerDock;
class MatchMenu;
class PlayerPanel;
class PlayerState;
class Tween;
class WinLossPanel;

// The root of every match scene, classic and living, of all three games. It owns what
// the matches share: the overlays (menu, toasts, chat, emotes, result panel), the dice
// prompt and the thrown dice, gem actions, resignation, the conclusion, problem reports
// and the debug auto-pilot. It knows no game rules: each game's controller derives from
// it and fills the hooks below, which the base calls in a fixed order.
//
// Scene contract: the scene hands the controller its collaborators as typed properties,
// every one optional (a missing one turns off what needs it):
//   overlays (the match overlays), dice (the thrown dice), game_container (the power
//   pulse's target and the centre of the default dice landing), background (the arena),
//   button_menu, button_chat, button_power_help, auto_pilot_toggle, auto_pilot_row.
// The auto-pilot timer is the controller's own (auto_pilot_timer, on the app's clock).
// A living variant replaces the hooks below; the conclusion reaches its board only
// through _slump_board() and _result_hero_seat().
//
// Subclasses never replace the start (_ready) and exit sequences, only the hooks. What
// `_gem_service()` gives must be valid when `_on_match_ready()` returns.
class MatchControllerBase : public UiControl, public MatchOverlaysHost
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool match_concluded READ match_concluded NOTIFY match_concluded_changed)
    Q_PROPERTY(bool auto_pilot_on READ is_auto_pilot_on NOTIFY auto_pilot_changed)
    Q_PROPERTY(MatchOverlays *overlays READ overlays WRITE set_overlays NOTIFY parts_changed)
    Q_PROPERTY(DiceThrowBase *dice READ physical_dice WRITE set_dice NOTIFY parts_changed)
    Q_PROPERTY(QQuickItem *game_container READ game_container WRITE set_game_container NOTIFY parts_changed)
    Q_PROPERTY(MatchBackground *background READ background WRITE set_background NOTIFY parts_changed)
    Q_PROPERTY(UiButton *button_menu READ button_menu WRITE set_button_menu NOTIFY parts_changed)
    Q_PROPERTY(UiButton *button_chat READ button_chat WRITE set_button_chat NOTIFY parts_changed)
    Q_PROPERTY(UiButton *button_power_help READ button_power_help WRITE set_button_power_help NOTIFY parts_changed)
    Q_PROPERTY(SliderToggle *auto_pilot_toggle READ auto_pilot_toggle WRITE set_auto_pilot_toggle NOTIFY parts_changed)
    Q_PROPERTY(QQuickItem *auto_pilot_row READ auto_pilot_row WRITE set_auto_pilot_row NOTIFY parts_changed)
    Q_PROPERTY(MatchTimer *auto_pilot_timer READ auto_pilot_timer CONSTANT)

public:
    // League tiers and sub-levels (the league service's numbering).
    static constexpr int _TIER_NONE = 0;
    static constexpr int _SUB_LOW = 1;
    static constexpr int _SUB_MEDIUM = 2;
    static constexpr int _SUB_HIGH = 3;
    // A resign confirmation tapped sooner than this after it opened is a double tap.
    static constexpr int RESIGN_DOUBLE_TAP_MS = 400;

    // Screen capture for reports.
    static constexpr int CAPTURE_MAX_WIDTH = 1280;
    static constexpr double CAPTURE_JPG_QUALITY = 0.7;
    // Dice.
    static constexpr double DICE_REST_HOLD_SEC = 1.6;
    static constexpr double DICE_REST_FADE_SEC = 0.3;
    static constexpr double LANDING_W = 440.0;
    static constexpr double LANDING_H = 320.0;
    static constexpr double LANDING_W_FRACTION = 0.36;
    static constexpr double LANDING_H_FRACTION = 0.3;
    // The bare prompt's screen shake when no thrown dice exist.
    static constexpr double NO_DICE_SHAKE_STRENGTH = 16.0;
    static constexpr double NO_DICE_SHAKE_SEC = 0.45;
    // Power flourish.
    static constexpr double PULSE_SCALE = 1.06;
    static constexpr double PULSE_UP_SEC = 0.13;
    static constexpr double PULSE_DOWN_SEC = 0.2;
    static constexpr double FLOURISH_SHAKE_STRENGTH = 8.0;
    static constexpr double FLOURISH_SHAKE_SEC = 0.25;
    // Default tint of a gem-action banner.
    static inline const QColor GEM_BANNER_TINT = QColor::fromRgbF(0.55f, 0.85f, 1.0f);
    // The packaged sample played on a loss.
    static inline const QString MATCH_LOSE_SFX = QStringLiteral("assets/audio/sfx/match_lose.ogg");

    explicit MatchControllerBase(QQuickItem *parent = nullptr);
    ~MatchControllerBase() override;

    // The one way game code raises a notice during a match: the current scene's
    // Overlays toast column when it has one, else the application's toast stack.
    static void match_toast(const QString &message, int type = 0);
    // Routes the match notices of the services (MatchToast) through match_toast.
    static void install();

    // The scene's collaborators (set once, before the scene is ready).
    MatchOverlays *overlays() const { return _overlays; }
    void set_overlays(MatchOverlays *overlays);
    void set_dice(DiceThrowBase *dice);
    QQuickItem *game_container() const { return _game_container; }
    void set_game_container(QQuickItem *item);
    MatchBackground *background() const { return _background; }
    void set_background(MatchBackground *background);
    UiButton *button_menu() const { return _button_menu; }
    void set_button_menu(UiButton *b);
    UiButton *button_chat() const { return _button_chat; }
    void set_button_chat(UiButton *b);
    UiButton *button_power_help() const { return _button_power_help; }
    void set_button_power_help(UiButton *b);
    SliderToggle *auto_pilot_toggle() const { return _auto_pilot_toggle; }
    void set_auto_pilot_toggle(SliderToggle *t);
    QQuickItem *auto_pilot_row() const { return _auto_pilot_row; }
    void set_auto_pilot_row(QQuickItem *row);
    MatchTimer *auto_pilot_timer() const { return _auto_pilot_timer; }
    QObject *host_object() override { return this; }

    Q_INVOKABLE void set_auto_pilot(bool on);
    Q_INVOKABLE bool is_auto_pilot_on() const { return _auto_pilot_enabled; }
    Q_INVOKABLE bool uses_physical_dice();
    Q_INVOKABLE void refresh_league_frames();
    bool match_concluded() const { return _match_concluded; }

    // Dice (the game controllers drive their dice only through these).
    // on_power(slot index) answers a tap on the power row.
    virtual void show_dice_prompt(std::function<void()> on_throw, const QList<PowerRowEntry> &powers = {},
                                  std::function<void(int)> on_power = {});
    virtual void dismiss_dice_prompt();
    virtual QPointF dice_prompt_anchor();
    virtual void cover_match_toasts(bool on);
    DiceThrowBase *physical_dice() const { return _physical_dice; }
    virtual void dice_cancel_anticipation();
    // from: a seat panel, a side name or nothing; landing: empty means the hook's.
    virtual ThrowPlan dice_throw(const QList<int> &values, const QVariant &from = {}, const QRectF &landing = {});

    // Conclusion. _begin_conclusion keeps its name: the scene table probes for it.
    Q_INVOKABLE virtual void _begin_conclusion();
    Q_INVOKABLE void _handle_game_concluded(const QJsonObject &msg);
    // The outcome of a conclusion message against the current player state and league
    // record; changes nothing.
    MatchConclusion _work_out_conclusion(const QJsonObject &msg) const;
    Q_INVOKABLE bool _did_local_win(const QJsonObject &msg) const;
    Q_INVOKABLE void _stop_seat_clocks();
    // The subtitle of the result for a reason; exact match.
    static QString _localize_reason(const QString &reason, bool did_win);
    // "Unranked", or the tier name with "-Low"/"-Medium"/"-High".
    static QString league_label(const QJsonObject &resolution);

    // Menu button (and the overlays' back chain). Keeps its name: the overlays find
    // their controller as the nearest ancestor offering it. Emits menu_press_done when
    // the capture and the toggle are over; a press during the capture is ignored.
    Q_INVOKABLE void _on_menu_pressed() override;
    QCoro::Task<> menu_pressed_async();
    Q_INVOKABLE void _on_chat_pressed();
    Q_INVOKABLE void _on_power_help_pressed();
    // From the pause menu or the result panel.
    Q_INVOKABLE void _on_report_requested();
    QCoro::Task<> report_async();
    // From the pause menu: opens the resign confirmation.
    Q_INVOKABLE void _on_resign_requested();

    // Social and gems (called by game controllers).
    Q_INVOKABLE void _update_gem_buy_button(int inventory_count, int buys_used);
    Q_INVOKABLE QString _dice_theme_key() const;
    DiceThrowModal *_dice_modal() const;

    // The hooks, in the order the base lists them. Defaults as noted.
    // 1-2: the scene is ready / leaving (default nothing).
    virtual void _on_match_ready() {}
    virtual void _on_match_exit() {}
    // 3: the player confirmed resignation (default logs an error, sends nothing).
    virtual void _send_resign();
    // 4: "backgammon", "ludo", "snakeLadder" (default "").
    virtual QString _match_game_type() const { return {}; }
    // 5-6: seat panels (default none).
    virtual PlayerPanel *_resolve_local_panel() { return nullptr; }
    virtual PlayerPanel *_resolve_panel_by_sender_name(const QString &sender_name);
    // 7: the rules popup's power catalog (default none; not called by the base).
    virtual const IPowerCatalog *_power_help_catalog() const { return nullptr; }
    // 8: the board's top row in screen coordinates, kept clear by the overlays.
    Q_INVOKABLE QRectF board_top_row() override { return {}; }
    // 9-11: auto-pilot switched on / off / timer ran out (default nothing).
    virtual void _on_auto_pilot_enabled() {}
    virtual void _on_auto_pilot_disabled() {}
    virtual void _on_auto_pilot_tick() {}
    // The scene's auto-pilot timer: started for one wait of the given length.
    void _start_auto_pilot_timer(double seconds);
    bool _auto_pilot_timer_running() const;
    // 12: the seat panels (default empty).
    virtual QList<PlayerPanel *> _emote_panels() { return {}; }
    // 13: the game service's current game id (default "").
    virtual QString _match_game_id() const { return {}; }
    // 14: the game service for gem actions (default none).
    virtual GameServiceBase *_gem_service() { return nullptr; }
    // 15: GemPowerDisplay {name, icon (QImage), tint (QColor)} (default empty).
    virtual QVariantMap _gem_power_display(int power_type);
    // 16: GemBuyEntry records on sale (default empty).
    virtual QVariantList _gem_buy_entries() { return {}; }
    // 17: after a failed gem action (default nothing).
    virtual void _refresh_gem_ui() {}
    // 18: RulesLive record for the rules popup (default empty).
    virtual QVariantMap _rules_live() { return {}; }
    // 19: pulse target and default dice landing area (default the child GameContainer).
    virtual QQuickItem *_power_pulse_target();
    // 20: pulse, shock wave, shake, flash, banner.
    virtual void play_power_cast_flourish(const QString &power_name, const QImage &icon, const QColor &tint);
    // 21: after a pick in the power-pickup picker; each game refreshes its own board's
    // pickups (default nothing).
    virtual void _refresh_power_pickup_icons() {}
    // 22: the local roll arrived from the server.
    virtual void resolve_dice_throw(const QList<int> &values);
    // 23: rattle before the values are known; from: panel, side name or nothing.
    virtual void dice_begin_anticipation(const QVariant &from = {}, int count = 1);
    // 24: throws on the dice player (default its throw).
    virtual ThrowPlan _launch_dice(DiceThrowBase *dice, const QList<int> &values, const QRectF &landing,
                                   const QVariant &side);
    // 25: global landing rectangle for a rattle or throw without an explicit one.
    virtual QRectF _dice_landing_rect(const QList<int> &values);
    // 26: dice of the local throw tap (default 1).
    virtual int _local_dice_count() { return 1; }
    // 27: seconds the settled dice rest before fading (negative: never fade).
    virtual double _dice_rest_hold_sec() { return DICE_REST_HOLD_SEC; }
    // 28: the dice player settled: signal, flare, rest.
    virtual void _on_physical_dice_settled(const QList<int> &values);
    // 29: the arena background's roll(big).
    virtual void _flare_arena(bool big);
    // 30: emote taps on opponents' seats; called by subclasses once the seats are filled.
    virtual void _setup_emote_taps();
    // 31: the game service refused a gem action.
    virtual void _on_gem_action_failed(const QString &code, const QString &message);
    // 32: the report seed (default BugReportService::make_seed_match(game type, "")).
    virtual QVariantMap _report_context_seed(const QString &game_type);
    // 33: opens the report (default the dialog manager's show_report).
    virtual void _show_report_via_dialog_manager(const QVariantMap &seed);
    // The living board at the conclusion (classic boards have none): the local player's
    // pieces sit down after a loss (default nothing), and the seat whose characters the
    // result panel shows ("" for none, the default).
    virtual void _slump_board() {}
    virtual QString _result_hero_seat() { return {}; }

    // Texts of the base (one place).
    static inline const QString EMOTE_WAIT = QStringLiteral("کمی صبر کن!");
    static inline const QString EMOTE_NOT_SENT = QStringLiteral("ارسال نشد");
    static inline const QString EMOTE_NO_FUNDS = QStringLiteral("سکه کافی نیست!");
    static inline const QString BANNER_RETHROW = QStringLiteral("«%1» تاس را دوباره انداخت (%2💎)");
    static inline const QString BANNER_BUY = QStringLiteral("«%1» قدرت %2 را خرید (%3💎)");
    static inline const QString POWER_NAME_FALLBACK = QStringLiteral("قدرت");
    static inline const QString GEM_FAIL_GEMS = QStringLiteral("الماس کافی نیست!");
    static inline const QString GEM_FAIL_LIMIT = QStringLiteral("سهمیه این مسابقه تمام شد");
    static inline const QString GEM_FAIL_INVENTORY = QStringLiteral("جای قدرت نداری");
    static inline const QString GEM_FAIL_OTHER = QStringLiteral("انجام نشد");
    static inline const QString RESIGN_TITLE = QStringLiteral("اعلام باخت");
    static inline const QString RESIGN_TEXT = QStringLiteral("با اعلام باخت، این بازی را می‌بازی. مطمئنی؟");
    static inline const QString RESIGN_CONFIRM = QStringLiteral("اعلام باخت");
    static inline const QString RESIGN_CANCEL = QStringLiteral("ادامه بازی");
    static inline const QString REASON_YOU_WON = QStringLiteral("شما برنده شدید!");
    static inline const QString REASON_YOU_LOST = QStringLiteral("شما باختید!");
    static inline const QString REASON_THEY_RESIGNED = QStringLiteral("حریف تسلیم شد");
    static inline const QString REASON_YOU_RESIGNED = QStringLiteral("شما تسلیم شدید");
    static inline const QString REASON_THEIR_TIME = QStringLiteral("زمان حریف تمام شد");
    static inline const QString REASON_YOUR_TIME = QStringLiteral("زمان شما تمام شد");
    static inline const QString REASON_DRAW = QStringLiteral("بازی مساوی شد");
    static inline const QString REASON_OTHER_WON = QStringLiteral("تبریک! شما برنده شدید");
    static inline const QString REASON_OTHER = QStringLiteral("بازی به پایان رسید");
    static QString gem_failure_text(const QString &code);

signals:
    // The thrown dice came to rest showing these values.
    void dice_settled(const QList<int> &values);
    // A thrown die hit the table (forwarded from the dice player).
    void dice_impacted(const QPointF &at, double strength);
    void match_concluded_changed();
    void auto_pilot_changed();
    // The menu press (capture, then toggle) is over.
    void menu_press_done();
    // The first conclusion was handled (shown and applied).
    void conclusion_shown();
    // A report seed was handed on (its ScreenshotJpeg set or empty).
    void report_opened(const QVariantMap &seed);
    void parts_changed();

protected:
    void _ready() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

    // Fields, in the base's order.
    QPointer<MatchOverlays> _overlays;
    QPointer<ChatNetService> _chat;
    QPointer<UiButton> _button_menu;
    QPointer<UiButton> _button_chat;
    QPointer<UiButton> _button_power_help;
    QPointer<SliderToggle> _auto_pilot_toggle;
    QPointer<QQuickItem> _auto_pilot_row;
    MatchTimer *_auto_pilot_timer = nullptr;
    bool _auto_pilot_enabled = false;
    bool _match_concluded = false;
    qint64 _result_level = 0;
    QByteArray _board_snapshot; // null: none held
    QPointer<QQuickItem> _resign_dialog;
    qint64 _resign_asked_ms = 0;
    QPointer<Tween> _pulse_tween;
    double _emote_cooldown_until = 0.0;
    QPointer<DiceThrowBase> _physical_dice;
    int _dice_fade_token = 0;
    bool _dice_local_rattle = false;

    // Helpers for subclasses.
    MatchMenu *_menu() const;
    WinLossPanel *_win_loss() const;
    ChatDock *_chat_dock() const;
    QString _local_id() const;

private:
    void start_sequence();
    void exit_sequence();
    void connect_services();
    void disconnect_services();
    void on_auto_pilot_toggled(bool on);
    bool read_toggle() const;
    void write_toggle_no_signal(bool on);
    void on_resign_confirmed();
    void free_resign_dialog();
    void on_chat_sent(const QJsonObject &payload);
    void on_chat_received(const QJsonObject &msg);
    QString chat_avatar_for(const QString &sender_name, bool mine);
    void on_emote_tap(PlayerPanel *panel);
    void on_emote_chosen(const QString &emote_id, const QString &target);
    void on_emote_received(const QJsonObject &msg);
    void on_emote_ack(const QJsonObject &msg);
    QString chat_emote_target();
    bool emote_cooling() const;
    void on_gem_action(const QJsonObject &msg);
    void on_gem_failed(const QString &code, const QString &message);
    LocalPowerDock *gem_dock();
    void on_buy_clicked();
    void on_power_chosen(int power_type);
    void open_power_pickup_picker();
    void save_power_pickup();
    void on_dice_settled_signal(const QVariantList &values);
    void watch_level(bool on);
    void on_player_state_changed();
    QQuickItem *spawn_scene(const QString &scene, QQuickItem *parent);
    // Where popups go: the overlays, else the controller itself.
    QQuickItem *overlays_or_self() { return _overlays ? static_cast<QQuickItem *>(_overlays.data()) : this; }

    bool _started = false;
    bool _exited = false;
    bool _conclusion_handled = false;
    bool _menu_busy = false;
    QList<QMetaObject::Connection> _service_connections;
    QList<QMetaObject::Connection> _scene_connections;
    QMetaObject::Connection _level_watch;
    QPointer<PlayerState> _watched_state;
    QPointer<EmoteNetService> _emotes;
    QPointer<GameServiceBase> _gem;
    QPointer<LocalPowerDock> _gem_dock;
    QList<QPointer<PlayerPanel>> _emote_tap_panels;
    QPointer<QQuickItem> _game_container;
    QPointer<MatchBackground> _background;
    QList<QMetaObject::Connection> _dice_connections;
};
