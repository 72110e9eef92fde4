#pragma once

#include "game/snakes_and_ladders/snl_game_controller.h"
#include "game/snakes_and_ladders/snl_seat_manager.h"
#include "match/controller/match_controller_base.h"
#include "match/overlays/ludo_power_hint_bar.h"
#include "match/overlays/player_panel.h"

#include <QJsonObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class SnlGameService;

// The root of the classic snakes-and-ladders match: it fills the match base's hooks for
// this game, seats the players, runs the turn clocks, keeps the gem purchase in step,
// places the thrown dice and hands every state to the game controller (%Game). It owns
// no rules. The living match controller extends it: what it replaces is virtual, what it
// reads protected.
//
// The scene hands it its parts as typed properties: the four seat cards, the game
// controller and the power hint bar.
class SnlMatchController : public MatchControllerBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SnlMatchControllerBase)
    Q_PROPERTY(PlayerPanel *panel_top_left MEMBER _panel_top_left NOTIFY snl_parts_changed)
    Q_PROPERTY(PlayerPanel *panel_top_right MEMBER _panel_top_right NOTIFY snl_parts_changed)
    Q_PROPERTY(PlayerPanel *panel_bottom_left MEMBER _panel_bottom_left NOTIFY snl_parts_changed)
    Q_PROPERTY(PlayerPanel *panel_bottom_right MEMBER _panel_bottom_right NOTIFY snl_parts_changed)
    Q_PROPERTY(SnlGameController *game MEMBER _game NOTIFY snl_parts_changed)
    Q_PROPERTY(LudoPowerHintBar *power_hint_bar MEMBER _power_hint_bar NOTIFY snl_parts_changed)

public:
    static constexpr double AutoRollDelaySec = 1.0;
    static constexpr double DefaultTurnSeconds = 30.0;
    static constexpr double AutoPilotBusyRetrySec = 0.3;
    static inline const QString MATCH_GAME_TYPE_SNL = QStringLiteral("snakeLadder");

    // Where the controller takes its service; the game manager's Snl unless set.
    static inline std::function<SnlGameService *()> service_provider;

    explicit SnlMatchController(QQuickItem *parent = nullptr);
    ~SnlMatchController() override;

    // Read by tests and the living controller.
    SnlSeatManager *seats() const { return _seats.get(); }
    SnlGameController *game() const { return _game; }
    const QJsonObject &latest_state() const { return _latest_state; }
    int last_timer_turn_color() const { return _last_timer_turn_color; }

    void _on_match_ready() override;
    void _on_match_exit() override;
    void _send_resign() override;
    QString _match_game_type() const override { return MATCH_GAME_TYPE_SNL; }
    PlayerPanel *_resolve_local_panel() override;
    PlayerPanel *_resolve_panel_by_sender_name(const QString &name) override;
    QList<PlayerPanel *> _emote_panels() override;
    QString _match_game_id() const override;
    const IPowerCatalog *_power_help_catalog() const override;
    QRectF board_top_row() override;
    QRectF _dice_landing_rect(const QList<int> &values) override;
    int _local_dice_count() override;
    GameServiceBase *_gem_service() override;
    QVariantMap _gem_power_display(int power_type) override;
    QVariantList _gem_buy_entries() override;
    void _on_auto_pilot_enabled() override;
    void _on_auto_pilot_tick() override;
    void _refresh_power_pickup_icons() override;
    LudoPowerHintBar *power_hint_bar() override { return _power_hint_bar; }

    // The current player's id in the latest state, or "".
    QString current_player_id() const;

signals:
    void snl_parts_changed();

protected:
    virtual void _on_session_started(const QJsonObject &msg);
    virtual void _on_state_restored(const QJsonObject &state);
    virtual void _on_state_updated(const QJsonObject &msg);
    virtual void _on_turn_changed(const QJsonObject &msg);
    virtual void _on_game_concluded(const QJsonObject &msg);
    virtual void _apply_turn_timers(const QJsonObject &state);
    virtual void _update_gem_buy_from_state(const QJsonObject &state);
    virtual void _try_auto_pilot_step();
    virtual void _auto_commit();
    virtual void _auto_roll();
    void _start_state(const QJsonObject &state);
    void _show_wait();
    void _hide_wait();
    bool _auto_pilot_ready() const;
    QCoro::Task<> _conclude_after_moves(QJsonObject msg);

    QPointer<PlayerPanel> _panel_top_left, _panel_top_right, _panel_bottom_left, _panel_bottom_right;
    QPointer<SnlGameController> _game;
    QPointer<LudoPowerHintBar> _power_hint_bar;
    std::unique_ptr<SnlSeatManager> _seats;
    QPointer<SnlGameService> _service;
    QJsonObject _latest_state;
    int _last_timer_turn_color = -2;
    QList<QMetaObject::Connection> _snl_connections;
};
