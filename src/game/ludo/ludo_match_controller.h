#pragma once

#include "game/ludo/ludo_dice_controller.h"
#include "game/ludo/ludo_seat_manager.h"
#include "match/controller/match_controller_base.h"

#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <functional>
#include <memory>

class LudoBoard;
class LudoGameService;
class PowersFx;

// The root of the classic ludo match: it fills the match base's hooks for ludo, seats
// the players, runs the turn clocks, turns the board for the local colour, shows shield
// rings, keeps the gem purchase in step and stages the thrown dice so that every seat's
// roll is shown after the one before. The game controller (Inner) calls it by name.
class LudoMatchController : public MatchControllerBase
{
    Q_OBJECT
    QML_ELEMENT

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
    static constexpr double SPENT_DIE_EXPOSURE = 0.38;
    static constexpr double BUSY_REST_SEC = 1.5;

    // Where the controller takes its service; the game manager's Ludo unless set.
    static inline std::function<LudoGameService *()> service_provider;

    explicit LudoMatchController(QQuickItem *parent = nullptr);
    ~LudoMatchController() override;

    // Called by the game controller by name.
    Q_INVOKABLE virtual int my_color();
    Q_INVOKABLE virtual QQuickItem *dice_button();
    Q_INVOKABLE virtual QQuickItem *local_panel();
    Q_INVOKABLE virtual QQuickItem *panel_for(int color);
    Q_INVOKABLE virtual QQuickItem *power_hint_bar();
    Q_INVOKABLE virtual QQuickItem *win_alert_bar();
    Q_INVOKABLE virtual QQuickItem *local_power_dock();
    Q_INVOKABLE virtual QQuickItem *powers_fx();

    // Dice staging.
    Q_INVOKABLE virtual void ludo_set_dice_count(int count);
    Q_INVOKABLE virtual void ludo_expect_roll(int color, int count);
    Q_INVOKABLE virtual void ludo_land_roll(int color, const QVariant &values, bool local_reveal);
    Q_INVOKABLE virtual void ludo_show_roll_at_rest(const QVariant &values);
    Q_INVOKABLE virtual void ludo_release_dice();
    Q_INVOKABLE virtual void ludo_mark_die_spent(int index);

    // Read by tests and the living controller.
    LudoSeatManager *seats() const { return _seats.get(); }
    LudoTurnTimerBinding *turn() const { return _turn.get(); }
    LudoDiceController *dice_controller() const { return _dice; }
    const QJsonObject &latest_state() const { return _latest_state; }
    bool has_latest_state() const { return _has_latest_state; }
    int ludo_dice_count() const { return _ludo_dice_count; }
    int expect_serial() const { return _expect_serial; }
    int queued_roll_count() const { return int(_queued_rolls.size()); }
    bool has_pending_anticipation() const { return !_pending_anticipation.isEmpty(); }
    AutoPilotAction pending_action() const { return _pending_action; }

    void _on_match_ready() override;
    void _on_match_exit() override;
    void _send_resign() override;
    QRectF board_top_row() override;
    QString _match_game_type() const override { return MATCH_GAME_TYPE_LUDO; }
    QQuickItem *_resolve_local_panel() override;
    QQuickItem *_resolve_panel_by_sender_name(const QString &name) override;
    QList<QQuickItem *> _emote_panels() override;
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

    QPointer<LudoGameService> _service;
    std::unique_ptr<LudoSeatManager> _seats;
    std::unique_ptr<LudoTurnTimerBinding> _turn;
    QPointer<LudoDiceController> _dice;
    QPointer<QQuickItem> _power_hint_bar;
    QPointer<QQuickItem> _win_alert_bar;
    QPointer<QQuickItem> _board;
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
    QVariantList _pending_anticipation;
    quint64 _next_roll_id = 1;
    QList<QMetaObject::Connection> _ludo_connections;
    bool _settled_connected = false;
};
