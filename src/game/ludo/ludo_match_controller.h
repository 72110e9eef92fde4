#pragma once

#include "game/ludo/ludo_dice_controller.h"
#include "game/ludo/ludo_game_controller.h"
#include "game/ludo/ludo_powers_fx.h"
#include "game/ludo/ludo_seat_manager.h"
#include "match/controller/match_controller_base.h"
#include "match/overlays/ludo_power_hint_bar.h"
#include "match/overlays/player_panel.h"
#include "shared/ui/stylish_button.h"

#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <functional>
#include <memory>

class LudoBoard;
class LudoGameService;

// The root of the classic ludo match: it fills the match base's hooks for ludo, seats
// the players, runs the turn clocks, turns the board for the local colour, shows shield
// rings, keeps the gem purchase in step and stages the thrown dice so that every seat's
// roll is shown after the one before. The game controller (inner) calls it as its type.
//
// The scene hands it its parts as typed properties: the four seat cards, the roll and
// rethrow buttons with the roll's double-dice badge, the power hint bar, the win alert,
// the game view (inner) and the power effects.
class LudoMatchController : public MatchControllerBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerPanel *panel_top_left MEMBER _panel_top_left NOTIFY ludo_parts_changed)
    Q_PROPERTY(PlayerPanel *panel_top_right MEMBER _panel_top_right NOTIFY ludo_parts_changed)
    Q_PROPERTY(PlayerPanel *panel_bottom_left MEMBER _panel_bottom_left NOTIFY ludo_parts_changed)
    Q_PROPERTY(PlayerPanel *panel_bottom_right MEMBER _panel_bottom_right NOTIFY ludo_parts_changed)
    Q_PROPERTY(StylishButton *throw_button MEMBER _throw_button NOTIFY ludo_parts_changed)
    Q_PROPERTY(StylishButton *gem_rethrow_button MEMBER _gem_rethrow_button NOTIFY ludo_parts_changed)
    Q_PROPERTY(LudoPowerHintBar *power_hint_bar MEMBER _power_hint_bar NOTIFY ludo_parts_changed)
    Q_PROPERTY(QQuickItem *win_alert_bar MEMBER _win_alert_bar NOTIFY ludo_parts_changed)
    Q_PROPERTY(LudoGameController *inner MEMBER _inner NOTIFY ludo_parts_changed)
    Q_PROPERTY(PowersFx *powers_fx MEMBER _powers_fx NOTIFY ludo_parts_changed)
    // The focus dim of the roll button (white: none); the scene tints the button with it.
    Q_PROPERTY(QColor dice_button_tint READ dice_button_tint WRITE set_dice_button_tint NOTIFY dice_button_tint_changed)

public:
    enum class AutoPilotAction { None, RollDice, MakeMove };
    static constexpr double AUTO_ROLL_DELAY_SEC = 1.0;
    static constexpr double AUTO_MOVE_DELAY_SEC = 0.8;
    static inline const QString MATCH_GAME_TYPE_LUDO = QStringLiteral("ludo");
    static constexpr double BOARD_CELL_FRACTION = 0.06177778;
    static constexpr double DIE_PER_CELL = 1.12;
    static constexpr double DICE_REST_MIN_SEC = 0.9;
    static constexpr double OPPONENT_THROW_SPEED = 1.4;
    static constexpr double QUEUED_ROLL_HOLD_SEC = 0.25;
    static constexpr double QUEUED_ROLL_MAX_WAIT_SEC = 3.0;
    // The most rolls that wait for the dice: two arriving during a throw are both shown,
    // but under a burst of states an older waiting roll gives way to newer ones rather
    // than replaying the whole burst on the dice.
    static constexpr int MAX_QUEUED_ROLLS = 2;
    static constexpr double SPENT_DIE_EXPOSURE = 0.38;
    static constexpr double BUSY_REST_SEC = 1.5;

    // Where the controller takes its service; the game manager's Ludo unless set.
    static inline std::function<LudoGameService *()> service_provider;

    explicit LudoMatchController(QQuickItem *parent = nullptr);
    ~LudoMatchController() override;

    // What the game controller asks of it.
    virtual int my_color();
    virtual QQuickItem *dice_button();
    virtual PlayerPanel *local_panel();
    virtual PlayerPanel *panel_for(int color);
    LudoPowerHintBar *power_hint_bar() override;
    virtual QQuickItem *win_alert_bar();
    virtual LocalPowerDock *local_power_dock();
    virtual PowersFx *powers_fx();
    QColor dice_button_tint() const { return _dice_button_tint; }
    void set_dice_button_tint(const QColor &c);

    // Dice staging.
    virtual void ludo_set_dice_count(int count);
    virtual void ludo_expect_roll(int color, int count);
    virtual void ludo_land_roll(int color, const QList<int> &values, bool local_reveal);
    virtual void ludo_show_roll_at_rest(const QList<int> &values);
    virtual void ludo_release_dice();
    virtual void ludo_mark_die_spent(int index);

    // Read by tests and the living controller.
    LudoSeatManager *seats() const { return _seats.get(); }
    LudoTurnTimerBinding *turn() const { return _turn.get(); }
    LudoDiceController *dice_controller() const { return _dice; }
    const QJsonObject &latest_state() const { return _latest_state; }
    bool has_latest_state() const { return _has_latest_state; }
    int ludo_dice_count() const { return _ludo_dice_count; }
    int expect_serial() const { return _expect_serial; }
    int queued_roll_count() const { return int(_queued_rolls.size()); }
    bool has_pending_anticipation() const { return _pending_anticipation.has_value(); }
    AutoPilotAction pending_action() const { return _pending_action; }

    void _on_match_ready() override;
    void _on_match_exit() override;
    void _send_resign() override;
    QRectF board_top_row() override;
    QString _match_game_type() const override { return MATCH_GAME_TYPE_LUDO; }
    PlayerPanel *_resolve_local_panel() override;
    PlayerPanel *_resolve_panel_by_sender_name(const QString &name) override;
    QList<PlayerPanel *> _emote_panels() override;
    QString _match_game_id() const override;
    const IPowerCatalog *_power_help_catalog() const override;
    QVariantMap _rules_live() override;
    QRectF _dice_landing_rect(const QList<int> &values) override;
    int _local_dice_count() override { return _ludo_dice_count; }
    double _dice_rest_hold_sec() override { return -1; }
    void dice_begin_anticipation(const QVariant &from = {}, int count = 1) override;
    GameServiceBase *_gem_service() override;
    QVariantMap _gem_power_display(int power_type) override;
    QVariantList _gem_buy_entries() override;
    void _refresh_gem_ui() override;
    void _on_auto_pilot_enabled() override;
    void _on_auto_pilot_disabled() override;
    void _on_auto_pilot_tick() override;
    void _refresh_power_pickup_icons() override;

signals:
    void ludo_parts_changed();
    void dice_button_tint_changed();

protected:
    struct QueuedRoll
    {
        int color = 0;
        QList<int> values;
        bool local_reveal = false;
        quint64 id = 0;
    };

    virtual void _lay_dice(DiceThrowBase *dice, const QList<int> &values, const QRectF &land);
    virtual void _throw_queued(quint64 id);
    virtual void _throw_roll(const QueuedRoll &entry);
    virtual void _unspend_dice();
    virtual double _dice_rest_remaining();
    virtual void _fade_dice_after(double seconds);
    virtual void _on_ludo_dice_settled(const QList<int> &values);
    virtual void _update_gem_buy_from_state(const QJsonObject &state);
    virtual void _show_wait();
    virtual void _hide_wait();
    virtual void _orient_board();
    virtual void _on_session_started(const QJsonObject &msg);
    virtual void _on_state_restored(const QJsonObject &state);
    virtual void _on_state_updated(const QJsonObject &msg);
    void _take_state(const QJsonObject &state);
    virtual void _apply_shield_rings(const QJsonObject &state);
    virtual bool _player_has_shield(const QJsonObject &bs, int color) const;
    virtual void _on_turn_changed(const QJsonObject &msg);
    virtual void _try_auto_pilot_step();
    virtual QJsonObject _pick_random_move();
    virtual void _on_game_concluded(const QJsonObject &msg);
    void _start_rattle(const QVariant &from, int count);

    // The flat board (the game view's), or none.
    LudoBoard *flat_board() const;

    QPointer<LudoGameService> _service;
    std::unique_ptr<LudoSeatManager> _seats;
    std::unique_ptr<LudoTurnTimerBinding> _turn;
    QPointer<LudoDiceController> _dice;
    QPointer<PlayerPanel> _panel_top_left;
    QPointer<PlayerPanel> _panel_top_right;
    QPointer<PlayerPanel> _panel_bottom_left;
    QPointer<PlayerPanel> _panel_bottom_right;
    QPointer<StylishButton> _throw_button;
    QPointer<StylishButton> _gem_rethrow_button;
    QPointer<LudoPowerHintBar> _power_hint_bar;
    QPointer<QQuickItem> _win_alert_bar;
    QPointer<LudoGameController> _inner;
    QPointer<PowersFx> _powers_fx;
    QColor _dice_button_tint = Qt::white;
    AutoPilotAction _pending_action = AutoPilotAction::None;
    QJsonObject _latest_state;
    bool _has_latest_state = false;
    QRandomGenerator _rng{QRandomGenerator::securelySeeded()};
    int _ludo_dice_count = 1;
    double _dice_settled_at = -1;
    int _dice_release_pending = -1;
    int _expect_serial = 0;
    QList<QueuedRoll> _queued_rolls;
    bool _release_after_queue = false;
    // A rattle asked for while the dice were busy: its origin and dice count.
    struct Anticipation
    {
        QVariant from;
        int count = 1;
        bool operator==(const Anticipation &o) const { return from == o.from && count == o.count; }
    };
    std::optional<Anticipation> _pending_anticipation;
    quint64 _next_roll_id = 1;
    QList<QMetaObject::Connection> _ludo_connections;
    bool _settled_connected = false;
};
