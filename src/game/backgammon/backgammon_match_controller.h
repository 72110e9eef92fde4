#pragma once

#include "game/backgammon/backgammon_game_controller.h"
#include "game/backgammon/bg_dice_director.h"
#include "match/controller/match_scene_base.h"
#include "match/overlays/player_panel.h"

#include <QJsonObject>
#include <QPointer>

// The root of the classic backgammon match scene: seats the two players (the local one
// always on the right), starts their turn and reserve clocks from each record that
// brings a new turn, wires the game view to the overlays and to the dice director, and
// ends the match when the backgammon service reports the conclusion. The living match
// controller overrides the virtual operations and reads _inner and _director.
class BackgammonMatchController : public MatchSceneBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BackgammonMatchControllerBase)
    // The scene's game view, seat cards and dice director.
    Q_PROPERTY(BackgammonGameController *inner READ inner WRITE set_inner NOTIFY bg_parts_changed)
    Q_PROPERTY(PlayerPanel *left_panel READ left_panel WRITE set_left_panel NOTIFY bg_parts_changed)
    Q_PROPERTY(PlayerPanel *right_panel READ right_panel WRITE set_right_panel NOTIFY bg_parts_changed)
    Q_PROPERTY(BgDiceDirector *director READ director WRITE set_director NOTIFY bg_parts_changed)

public:
    static constexpr double TURN_SECONDS = 30.0;
    static constexpr double AUTO_PILOT_STEP_SEC = 0.8;
    static inline const QUrl SCENE_URL = QUrl(QStringLiteral("qrc:/qt/qml/Torva/Game/Backgammon/BackgammonMatch.qml"));
    // PlayerPanel's colours.
    static constexpr int PANEL_WHITE = 4;
    static constexpr int PANEL_BLACK = 5;
    // The thrown dice against the board's points: a die a little wider than a point,
    // within what the throw library's recordings fit on a phone board.
    static constexpr double DIE_PER_POINT = 1.1;
    static constexpr double DIE_PX_MIN = 36.0;
    static constexpr double DIE_PX_MAX = 96.0;

    explicit BackgammonMatchController(QQuickItem *parent = nullptr);

    // The clocks: turn length T, time left R, a player's reserve S.
    static double _turn_seconds(const QJsonObject &state);
    static double _compute_remaining_turn_seconds(const QJsonObject &state, double turn_seconds);
    static int _get_reserve_seconds(const QJsonObject &state, const QString &player_id);

    // Adds the scene to the scene registry (once, at start).
    static void install();

    QString left_player_id() const { return _left_player_id; }
    QString right_player_id() const { return _right_player_id; }
    QString last_turn() const { return _last_turn; }
    void set_inner(BackgammonGameController *inner);
    PlayerPanel *left_panel() const { return _left_panel; }
    void set_left_panel(PlayerPanel *panel);
    PlayerPanel *right_panel() const { return _right_panel; }
    void set_right_panel(PlayerPanel *panel);
    BgDiceDirector *director() const { return _director; }
    void set_director(BgDiceDirector *director);

    // Hooks of the bases.
    void _on_match_ready() override;
    void _on_match_exit() override;
    void _send_resign() override;
    QString _match_game_type() const override { return QStringLiteral("backgammon"); }
    PlayerPanel *_resolve_local_panel() override;
    PlayerPanel *_resolve_panel_by_sender_name(const QString &name) override;
    QRectF board_top_row() override;
    void _on_auto_pilot_enabled() override;
    void _on_auto_pilot_tick() override;
    QList<PlayerPanel *> _emote_panels() override;
    QString _match_game_id() const override;
    GameServiceBase *_gem_service() override;
    void _refresh_gem_ui() override;
    QRectF _dice_landing_rect(const QList<int> &values) override;
    int _local_dice_count() override { return 2; }
    double _dice_rest_hold_sec() override { return -1.0; }
    BackgammonView *_resolve_game_view() override;

    // Overridden by the living controller, in this order.
    virtual QQuickItem *_dice_hud(QQuickItem *board);
    virtual void _on_dice_landed(const QVariantMap &info);
    virtual void _on_state_changed(const QJsonObject &state);
    virtual void _on_game_concluded(const QJsonObject &msg);
    void _on_session_started(const QJsonObject &msg);
    BackgammonGameController *inner() const;

signals:
    void bg_parts_changed();

protected:
    void _setup_dice();
    // The board the thrown dice land on (the game view's board).
    virtual QQuickItem *_dice_board() const;
    // The thrown dice's size from the board's point width.
    virtual void _size_dice();
    void _schedule_auto_pilot();
    void _open_rules();
    QString _session_local_id() const;

    QPointer<BackgammonGameController> _inner;
    QPointer<BgDiceDirector> _director;
    QPointer<PlayerPanel> _left_panel;
    QPointer<PlayerPanel> _right_panel;
    QString _left_player_id;
    QString _right_player_id;
    QString _last_turn;
    QList<QMetaObject::Connection> _connections;
    QList<QMetaObject::Connection> _view_connections;
};
