/*
 * Declares the controller that turns server states into a snakes-and-ladders board and the local
 * player's taps into game requests. Public methods take bindings and states, and the protected
 * virtual ones are the points where a subclass changes drawing, prompts, dice or targeting without
 * touching the order of steps in apply_state(). Scene objects belong to others and are mostly held
 * through QPointer, so they can vanish without leaving a dangling pointer. The remaining members
 * are latches and remembered facts that let repeated states pass without repeating their effects.
 */
#pragma once

#include "game/snakes_and_ladders/snl_board_seam.h"
#include "game/snakes_and_ladders/snl_cell_layer.h"
#include "game/snakes_and_ladders/snl_dice.h"
#include "game/snakes_and_ladders/snl_kit_ladder.h"
#include "game/snakes_and_ladders/snl_kit_snake.h"
#include "game/snakes_and_ladders/snl_number_chips.h"
#include "game/snakes_and_ladders/snl_state.h"
#include "game/snakes_and_ladders/snl_token.h"
#include "match/controller/match_controller_base.h"
#include "match/overlays/ludo_power_hint_bar.h"
#include "match/overlays/match_background.h"
#include "match/overlays/player_panel.h"
#include "shared/ui/ui_control.h"

#include <QHash>
#include <QJsonObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class SnlFocusController;
class SnlGameService;
class SnlPowerDraft;

// The game side of the classic snakes-and-ladders match (the scene's %Game): turns each
// server state into the board, the dice, the prompts and the intents of the local turn.
// The living game controller extends it: the methods it replaces are virtual, the
// members it reads protected.
//
// The match scene hands it its match controller (`match`; else the nearest one above
// it), the flat die, the die's spots and the arena background; the focus dim is its
// `focus_tint`, which the board's layers and the match's board frame bind.
class SnlGameController : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SnlGameControllerBase)
    Q_PROPERTY(MatchControllerBase *match READ match WRITE set_match NOTIFY parts_changed)
    Q_PROPERTY(SnlDice *flat_die READ flat_die WRITE set_flat_die NOTIFY parts_changed)
    Q_PROPERTY(QQuickItem *dice_spots MEMBER _dice_spots NOTIFY parts_changed)
    Q_PROPERTY(MatchBackground *background MEMBER _background NOTIFY parts_changed)
    Q_PROPERTY(QColor focus_tint READ focus_tint WRITE set_focus_tint NOTIFY focus_tint_changed)
    Q_PROPERTY(QVariantList all_tokens READ all_tokens_list NOTIFY tokens_changed)

public:
    using PowerType = SnlPowerType;
    using EventOutcome = SnlPowerEventOutcome;

    static constexpr double GRID = 963.7;
    // Seconds a sent roll may go unanswered before the latch opens and the dice can be tapped
    // again. Too short a time would allow a second roll while the first answer is still on its
    // way.
    static constexpr double ROLL_IN_FLIGHT_TIMEOUT_SEC = 6.0;
    static constexpr double PENDING_MOVE_WAIT_MAX_SEC = 5.0;
    static constexpr double DICE_REST_WAIT_SEC = 3.4;
    static constexpr double DICE_NEXT_BEAT_SEC = 0.35;
    static constexpr QPointF STAGGER{15.0, 13.0};
    static constexpr QPointF CROWD_STAGGER{24.0, 22.0};
    static constexpr double WALK_STEP_DUR = 0.19;
    static constexpr double WALK_SETTLE = 0.08;
    static constexpr double LADDER_HOLD = 0.28;
    static constexpr double LADDER_SHOOT = 0.4;
    static constexpr double SLITHER_PER_HOP = 0.06;
    static constexpr int SLITHER_SEGMENTS = 14;
    static constexpr int STEP_MAX = 12;
    static constexpr int HIT_VARIANT_CAPTURE = 0;

    static inline const QString COMMIT_REMINDER = QStringLiteral("روی مهره\u200Cات بزن تا حرکت کنه");
    // Says that powers are ready and should not be forgotten; it takes precedence over the two
    // pity texts.
    static inline const QString READY_POWERS_TOAST =
        QStringLiteral("پاورهای آماده داری — یادت نره ازشون استفاده کنی");
    static inline const QString PITY_NOW_TOAST = QStringLiteral("این نوبت یک پاور تضمینی می\u200Cگیری!");
    // %1 takes the number of turns left, in Persian digits. It is used for counts other than 0,
    // for which PITY_NOW_TOAST stands.
    static inline const QString PITY_IN_TOAST = QStringLiteral("پاور تضمینی تا %1 نوبت دیگر");

    explicit SnlGameController(QQuickItem *parent = nullptr);
    ~SnlGameController() override;

    // The match controller: the one given, else the nearest above this node.
    MatchControllerBase *match() const;
    // Give the match before _ready(): the search among the ancestors and the connection to its
    // physical dice both happen there.
    void set_match(MatchControllerBase *match);
    SnlDice *flat_die() const { return _flat_die; }
    // Give the die before _ready(), where its click is connected.
    void set_flat_die(SnlDice *die);
    QColor focus_tint() const { return _focus_tint; }
    void set_focus_tint(const QColor &c);

    // Bindings, called by the match controller before the first state.
    void bind_local_panel(PlayerPanel *panel);
    void bind_local_power_dock(LocalPowerDock *dock);
    void bind_seat_manager(SnlSeatLookup *seats);
    void bind_hint_bar(LudoPowerHintBar *bar);
    // Adds to the panels already known; null and repeated ones are skipped.
    void bind_opponent_panels(const QList<PlayerPanel *> &panels);

    // State application and turn flow.
    virtual void apply_state(const QJsonObject &state);
    // Discards the pieces of any earlier board and starts over, so it may be called again. The
    // state flow calls it once, on the first board with a snake or ladder.
    void build_board(const QJsonObject &board);
    // Touches only the cells that differ from the last call.
    void update_power_cells(const QJsonObject &board_state);
    Q_INVOKABLE virtual void refresh_power_pickup_icons();
    // Call it after anything that bears on whether the local player may roll, such as the end of
    // targeting. It does nothing before the first state or without a flat die.
    Q_INVOKABLE void refresh_dice_clickable();
    void position_dice_for_active_player(const QJsonObject &board_state);
    // Expects to be called with each state; it remembers whether the choices are already on show.
    virtual void update_draft_modal(const QJsonObject &state, const QString &local_id);
    // Can return null when the modal cannot be created.
    SnlPowerDraft *ensure_draft_modal();

    // Dice and moves.
    void update_tokens(const QJsonObject &board_state);
    // The default of -1 lies outside the board's cells, 1 to 100, and so names no snake's head.
    void refresh_snake_wake(const QJsonArray &players, int force_awake_head_cell = -1);
    // Gets an empty move when the state has none or when its mover is not among the state's
    // players.
    void handle_last_move_fx(const std::optional<SnlState::Move> &move);
    void play_move_landing_fx(int landed_cell, int span_end_cell, bool hit_snake);
    void spawn_hit_fx(QPointF center, double scale = 1.0);
    void spawn_glow_fx(QPointF center, double scale = 1.0);
    // apply_state() asks this to choose between showing the roll prompt now and waiting for the
    // dice to rest.
    virtual bool dice_busy() const;
    virtual QCoro::Task<> wait_for_pending_move_async();

    // Powers.
    void render_local_dock(const QJsonObject &state, bool is_local_turn);
    void update_power_inventories(const QJsonObject &state);
    void diff_snl_inventory_feedback(const QJsonObject &state);
    virtual void apply_frozen_overlay(PlayerPanel *panel, bool frozen);
    void begin_targeting_for_power(int power);
    void clear_power_targeting();
    void highlight_opponent_occupied_slots(const QString &local_id);
    void on_opponent_slot_clicked_for_panel(PlayerPanel *panel, int slot_index);
    void on_opponent_token_clicked_for_targeting(SnlToken *token);
    // Runs with each state and is passed that state's last event, so the same event can arrive
    // many times over.
    virtual void handle_power_event(const std::optional<SnlState::PowerEvent> &evt);
    virtual void handle_near_miss_sting(const std::optional<SnlState::Move> &move);
    void flash_shield_block_on_token(const QString &player_id);
    static bool thief_can_steal(const QJsonValue &attacker_inv, const QJsonValue &victim, int slot_index);
    static bool thief_bag_full(const QJsonValue &attacker_inv);

    // Null until seats are bound and the cell layer is found, so callers must check.
    virtual SnlFocusController *get_focus();

    QList<SnlToken *> all_tokens() const;
    QVariantList all_tokens_list() const;

    // Read by tests and the living controller.
    bool roll_in_flight() const { return _roll_in_flight; }
    // Null whenever no commit tap is armed.
    SnlToken *commit_token() const { return _commit_token; }
    int pending_power() const { return int(_pending_power); }
    int pending_move_count() const { return _pending_move_count; }
    QJsonObject last_state() const { return _last_state; }
    // Stays false through states whose board has neither snakes nor ladders.
    bool board_built() const { return _board_built; }
    QList<SnlKitSnake *> snake_nodes() const;
    QList<SnlKitLadder *> ladder_nodes() const;
    QSet<int> active_power_cells() const { return _active_power_cells; }

    // Local power rows (icon, tint, passive, usable, power), one per slot.
    QVariantList _local_power_row_data(const QJsonObject &state, bool is_local_turn) const;
    bool _power_usable_now(int power, const QString &local_id) const;
    bool _local_has_usable_power(const QString &local_id) const;
    QList<int> _snl_opponent_targets(const QString &local_id, bool require_on_track) const;
    QList<int> _snl_thief_target_colors(const QString &local_id) const;
    bool _snl_any_opponent_holds_powers(const QString &local_id) const;

    // Slot clicks from the panel, the dock and the roll prompt all arrive here. Connecting to a
    // virtual member still calls the override of a subclass.
    virtual void _on_local_slot_clicked(int slot_index);
    // Holds back a second roll until the first is answered, replaced by a draft or timed out.
    void _send_roll_once();
    // Does not itself check that a token is armed; the tap handlers do so before they call it.
    void _send_commit();
    void _send_piece_target(int index);

signals:
    // Shared by match, flat_die, dice_spots and background, so a binding on one of them is
    // evaluated again when another changes.
    void parts_changed();
    void focus_tint_changed();
    void tokens_changed();

protected:
    // Finds the named parts, connects the dice and makes the commit catcher; an override has to
    // call it to keep these.
    void _ready() override;
    // Drops the connections when the item loses its window, so an override has to pass the change
    // on.
    void itemChange(ItemChange change, const ItemChangeData &value) override;

    // Replaced by the living controller.
    virtual void _draw_board(const QJsonObject &state);
    virtual void _show_roll_prompt(const QJsonObject &state);
    virtual void _remind_commit();
    virtual int _pieces_on_board() const;
    // Whether the scene holds the flat board's %Tokens (a living board draws its own pieces).
    virtual bool _draws_tokens() const { return true; }
    // Receives the roll flag of both the previous and the new state, so the moment a roll turns
    // into a result can be told from a repeated state.
    virtual void _drive_physical_dice(const QJsonObject &board_state, bool is_local_turn, bool had_prev,
                                      bool prev_needs_roll, bool needs_roll, const QList<int> &pending);
    virtual QCoro::Task<> _prompt_after_dice_rest();
    virtual void _dice_now_or_after_rest(std::function<void()> action, bool is_throw);
    virtual void _run_deferred_dice();
    virtual void _on_dice_rested(const QVariantList &values);
    // Called once the latch is open again, so an override can offer the roll anew straight away.
    virtual void _on_roll_unanswered();
    virtual void _send_power(QJsonObject activation);
    virtual void _show_piece_targets(const QList<int> &indices);
    virtual void _clear_piece_targets();
    virtual void _restore_dice_prompt_if_pending();

    bool _is_draft_pending(const QJsonObject &board_state) const { return SnlState::is_draft_pending(board_state); }
    // The bare countdown test; apply_state() asks the virtual dice_busy() instead.
    bool _dice_busy() const { return _dice_rest_left > 0.0; }
    // Empty without a game manager, and an empty id never counts as the local turn.
    QString _my_title_player_id() const;
    SnlGameService *_service() const;

    DiceThrowBase *_physical_dice() const;
    void _toast(const QString &text) const;
    void _play(const QString &sfx) const;
    bool _in_tree() const;

    // Turn flow pieces.
    void _arm_commit(SnlToken *token);
    // Fine to call with nothing armed; it also switches off a catcher whose token has been
    // destroyed.
    void _disarm_commit();
    void _on_flat_die_clicked();
    void _on_draft_chosen(int power_type);
    SnlToken *_local_token() const;

    // Dice staging.
    void _mark_dice_in_flight();
    void _dice_frame(double delta);
    QCoro::Task<> _await_dice_rest();

    // Move animations.
    QCoro::Task<> _walk_token_async(QPointer<SnlToken> token, int from_cell, int to_cell, QPointF spot);
    // These coroutines take their arguments by value because they run on after the caller has
    // returned. The QPointer has to be tested again after each wait, as the token may be destroyed
    // meanwhile.
    QCoro::Task<> _walk_to_async(QPointer<SnlToken> token, int from_cell, int to_cell, QPointF final_spot, bool play_sound);
    QCoro::Task<> _bite_snake_async(QPointer<SnlToken> token, SnlState::Move move, QPointF spot, QJsonArray players);
    QCoro::Task<> _slide_down_snake_async(QPointer<SnlToken> token, QPointer<SnlKitSnake> snake, QPointF spot);
    QCoro::Task<> _launch_token_async(QPointer<SnlToken> token, SnlState::Move move, QPointF spot);
    QCoro::Task<> _move_token_async(QPointer<SnlToken> token, QPointF spot);
    QCoro::Task<> _token_move(QPointer<SnlToken> token, QPointF center, double duration, PieceBase::Transition trans,
                              PieceBase::Easing ease, QString sfx, bool hop);
    QCoro::Task<> _token_walk(QPointer<SnlToken> token, QVariantList points, double per_hop,
                              PieceBase::Transition trans, PieceBase::Easing ease);
    void _release_move();
    SnlKitSnake *_snake_with_head(int cell) const;
    SnlKitLadder *_ladder_from(int cell) const;
    static QPointF _cell_center(int cell);
    QPointF _to_px(QPointF board_point) const;
    double _px_per_unit() const;
    static QString _move_key(const SnlState::Move &m);

    // Power pieces.
    void _on_hint_cancel();

    // Bound collaborators.
    QPointer<PlayerPanel> _local_panel;
    QPointer<LocalPowerDock> _local_power_dock;
    // A plain pointer that does not turn null by itself: the lookup must outlive its use here, or
    // be unbound by binding null.
    SnlSeatLookup *_seats = nullptr;
    QPointer<LudoPowerHintBar> _hint_bar;
    QList<QPointer<PlayerPanel>> _subscribed_opponent_panels;
    // One handle per source, so binding anew drops just that source's old connection; itemChange()
    // drops all five.
    QMetaObject::Connection _local_panel_conn, _dock_conn, _hint_conn, _die_conn, _dice_conn;

    // Board.
    QJsonObject _last_state;
    // Tells "no state yet" from a state that happens to be an empty object.
    bool _has_last_state = false;
    bool _board_built = false;
    QJsonObject _board_def;
    // In the order of the state's players, which is how _local_token() finds its token. Removing
    // an entry from the middle would shift the players behind it.
    QList<QPointer<SnlToken>> _token_nodes;
    QList<QPointer<SnlKitSnake>> _snake_nodes;
    QList<QPointer<SnlKitLadder>> _ladder_nodes;
    // The cells now marked on the board; it must change together with the markers, since updates
    // are worked out against it.
    QSet<int> _active_power_cells;
    QPointer<QQuickItem> _board_layers, _pieces, _tokens;
    QPointer<SnlCellLayer> _cells;
    QPointer<SnlNumberChips> _numbers;
    // Given by the match scene.
    QPointer<MatchControllerBase> _match_given;
    QPointer<SnlDice> _flat_die;
    QPointer<QQuickItem> _dice_spots;
    QPointer<MatchBackground> _background;
    QColor _focus_tint = Qt::white;

    // Turn flow.
    bool _roll_in_flight = false;
    // Grows by one with each roll sent; a timeout acts only if its own number is still the latest.
    int _roll_send_seq = 0;
    // Set while the commit tap is armed, and null again after a send, a disarm or the token's
    // destruction.
    QPointer<SnlToken> _commit_token;
    QMetaObject::Connection _commit_conn;
    // Typed as a plain item because the catcher's class is local to the .cpp, which casts it back
    // with static_cast. Nothing but that class may be stored here.
    QPointer<QQuickItem> _commit_catcher;
    bool _was_local_turn = false;
    // True only if the last state was both the local turn and awaiting a commit; the reminder
    // fires when this turns true.
    bool _was_awaiting_commit = false;
    QString _last_phase_sig;
    QPointer<SnlPowerDraft> _draft_modal;
    // Follows the draft, not the modal's visibility: set when choices are shown, cleared on a pick
    // or when the draft is gone.
    bool _draft_modal_shown = false;
    // Once set, by the loss of the window or by the destructor, _in_tree() is false.
    bool _tearing_down = false;

    // Dice staging and moves.
    struct DiceItem
    {
        std::function<void()> action;
        bool is_throw = false;
        int seq = 0;
    };
    QList<DiceItem> _dice_queue;
    double _dice_rest_left = 0.0;
    quint64 _dice_frame_id = 0;
    QString _opp_rattle_pid;
    QString _last_thrown_key;
    bool _prompt_waiting = false;
    int _pending_move_count = 0;
    QString _last_move_anim_hash;
    bool _move_anim_primed = false;
    bool _move_fx_deferred = false;
    QString _last_move_fx_hash;

    // Powers.
    PowerType _pending_power = PowerType::None;
    QHash<PlayerPanel *, QMetaObject::Connection> _slot_handlers;
    QHash<SnlToken *, QMetaObject::Connection> _token_handlers;
    // Owned here: made by get_focus() and deleted in the destructor.
    SnlFocusController *_focus = nullptr;
    QHash<int, int> _prev_snl_inventory_count;
    bool _snl_inventory_recorded = false;
    QHash<PlayerPanel *, QPointer<QQuickItem>> _frozen_overlays;
    QString _last_power_event_hash;
    QString _last_near_miss_hash;

private:
    // Filled in _ready() only if no match was given by then; match() falls back to it.
    QPointer<MatchControllerBase> _found_match;
    bool _moves_warned = false;
    // Handle of the pending roll timeout, cancelled before a new one starts and on destruction.
    quint64 _roll_timer = 0;
};
