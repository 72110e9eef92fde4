#pragma once

#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_dice.h"
#include "game/ludo/ludo_game_state.h"

#include <QHash>
#include <QJsonObject>
#include <QPair>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

class LocalPowerDock;
class LudoFocusController;
class LudoGameService;
class LudoMatchController;
class LudoPowerHintBar;
class PlayerPanel;
class PowersFx;

// The game view of the classic ludo match (node "Inner"): turns every server state into
// what the local player sees and may do, and sends back only the server's own moves,
// rolls and power activations. It decides no rule. The state pipeline is in this file's
// .cpp, the dice, token moves and selection in _moves.cpp, the powers in _powers.cpp.
//
// The scene hands it the flat board and the flat dice (`board`, `dice_visual`; either may
// be absent). Members a subclass replaces are virtual and the state they read is protected.
class LudoGameController : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LudoBoard *board READ board WRITE set_board NOTIFY parts_changed)
    Q_PROPERTY(LudoDice *dice_visual READ dice_visual WRITE set_dice_visual NOTIFY parts_changed)
public:
    using PlayerColor = LudoGameState::PlayerColor;
    static constexpr int MAIN_TRACK_LENGTH = LudoGameState::MAIN_TRACK_LENGTH;
    static constexpr int START_AREA_INDEX = LudoGameState::START_AREA_INDEX;
    static constexpr int CENTER_INDEX = LudoGameState::CENTER_INDEX;
    static constexpr int SLOT_COUNT = LudoGameState::SLOT_COUNT;
    static constexpr int TOKENS_PER_PLAYER = LudoGameState::TOKENS_PER_PLAYER;

    static inline const QString WIN_ASK_TITLE = QStringLiteral("یک حرکت برنده داری");
    static inline const QString WIN_ASK_TEXT = QStringLiteral(
        "با یکی از مهره\u200Cهایت می\u200Cتوانی همین حالا بازی را ببری. مطمئنی می\u200Cخواهی مهرهٔ دیگری را حرکت دهی؟");
    static inline const QString WIN_ASK_YES = QStringLiteral("همین را حرکت بده");
    static inline const QString WIN_ASK_NO = QStringLiteral("بی\u200Cخیال");

    // A token as the records name it.
    struct TokenRef
    {
        int color = 0;
        int index = -1;
        bool operator==(const TokenRef &o) const { return color == o.color && index == o.index; }
    };

    // One step of the match controller's dice staging, with its arguments; `name` is the
    // step's operation as text (for logs and tests).
    struct DiceCall
    {
        enum Step { LandRoll, ReleaseDice, ExpectRoll, SetDiceCount, MarkDieSpent };
        Step step = ReleaseDice;
        QString name;
        QVariantList args;
        bool operator==(const DiceCall &o) const { return step == o.step && args == o.args; }
    };
    // What the flat dice show for a board state: "values" (show_values) or "face"
    // (show_face), with the frame colour of the colour to move.
    struct FlatDice
    {
        QString call;
        QVariantList values;
        int frame_color = 0;
    };
    // A token's stack slot among the tokens that share its target.
    struct StackSlot
    {
        TokenRef token;
        int slot = 0;
        int count = 1;
    };

    explicit LudoGameController(QQuickItem *parent = nullptr);
    ~LudoGameController() override;

    void set_board(LudoBoard *board);
    void set_dice_visual(LudoDice *dice);

    // The ludo game service; taken from the game manager when the node is complete.
    void set_service(LudoGameService *service);
    LudoGameService *service() const { return _service; }

    // The steal rule: whether the attacker, using one Thief, may take the victim's slot.
    static bool thief_can_steal(const QList<int> &attacker_inventory, const QJsonValue &victim_record, int slot);
    // The staging calls of the thrown dice for a new board state (none when nothing changes).
    static QList<DiceCall> _physical_dice_calls(const QJsonValue &previous_bs, const QJsonObject &bs, int my_color,
                                                bool local_reveal);
    static FlatDice _flat_dice_display(const QJsonObject &bs);
    // Tokens grouped by their target rounded to whole units, in visiting order (colours
    // Yellow, Blue, Red, Green, tokens by index, as given).
    static QList<StackSlot> _stack_slots(const QList<QPair<TokenRef, QPointF>> &targets);
    // Drawing order (indexes into feet): foot y ascending, then x ascending, so a token
    // lower on the screen is drawn over one above it.
    static QList<int> _foot_order(const QList<QPointF> &feet);
    // The decimal text of n with Persian digits.
    static QString _fa_digits(qint64 n);

    const QJsonObject &state() const { return _state; }
    bool has_state() const { return _has_state; }
    int pending_power() const { return _pending_power; }
    TokenRef selected_token() const { return _selected_token; }
    // The winning-move question is open.
    bool win_question_open() const { return !_win_dialog.isNull(); }
    QQuickItem *win_question() const { return _win_dialog; }

    // Applies one server state, in the fixed order.
    void _apply(const QJsonObject &state);

    // Taps as the board reports them, by record: a token of a colour, a cell by its
    // track index (72 for a centre cell, with that centre's colour).
    void _on_token_tapped(int color, int index);
    void _on_cell_tapped(int track_index, int center_color = 0);
    // A tap on a power slot of a seat panel, the local dock or the dice prompt.
    void _on_panel_power_slot_clicked(int color, int slot);
    void _on_dock_slot_clicked(int slot);
    void _on_prompt_power_slot_clicked(int slot);
    void _on_hint_cancel_pressed();
    // The board's own taps.
    void _on_token_clicked(LudoToken *token);
    void _on_cell_clicked(LudoCell *cell);

    LudoBoard *board() const;
    LudoDice *dice_visual() const;
    LudoFocusController *focus() const { return _focus.get(); }
    // The three rows of the dice prompt's power row: PowerRowEntry records
    // {icon, tint, passive, usable} with the slot's LudoPowerType under "power".
    QVariantList _local_power_row_data(const QJsonObject &state) const;

signals:
    void parts_changed();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &now, const QRectF &old) override;

    // --- overridable members (file order) ---
    virtual bool _has_board() const;
    // Whether the scene must give a flat board (a missing one is a warning).
    virtual bool _wants_flat_board() const { return true; }
    virtual void _on_session_started(const QJsonObject &msg);
    virtual void _on_state_restored(const QJsonObject &state);
    virtual void _handle_power_event(const QJsonObject &ev);
    virtual void _draw_board(const QJsonObject &state, const QJsonObject &bs);
    virtual void _show_goal(int color);
    virtual void _update_win_alert();
    virtual void _diff_inventory_feedback(const QJsonObject &state);
    virtual LudoMatchController *_find_match_controller() const;
    virtual void _update_dice_prompt();
    virtual void _ask_before_losing_win(const QJsonObject &move);
    virtual void _send_token_move(const QJsonObject &move);
    virtual void _begin_power_activation_from_panel(int slot, int power, int color);
    virtual void _send_activation(const QJsonObject &activation);
    virtual void _show_swap_second_pick(int color, int token_index);
    virtual void _on_opponent_panel_clicked(int color);
    virtual QList<TokenRef> _own_on_track_token_list(int color) const;
    virtual QList<TokenRef> _opponent_on_track_token_list(int color) const;
    virtual QList<TokenRef> _swap_target_list(int color) const;
    // The local colour: the match controller's, None without one.
    virtual int _my_color() const;

    virtual QPointF _double_dice_landing() const;
    // A power aimed at tokens: its source slot marked and the tokens offered.
    virtual void _arm_token_targets(int slot, const QList<TokenRef> &tokens);
    // Thief: every opponent card takes slot taps, its stealable slots marked.
    virtual void _highlight_stealable_inventory_slots(int color);

    // --- members a subclass calls ---
    void _try_subscribe_panels();
    void _render_panel_inventory(int color, const QList<int> &inventory);
    void _render_local_dock(const QJsonObject &state);
    void _update_frozen_auras();
    void _play_thief_fly_from_event(const QJsonObject &ev);
    void _drive_physical_dice(const QJsonObject &bs, bool local_reveal);
    void _update_dice_display(const QJsonObject &bs, bool local_reveal);
    bool _uses_physical_dice() const;
    bool _resolve_token_target(int color, const QJsonObject &token, QPointF *target) const;
    void _restack_tokens();
    void _snap_tokens();
    LudoToken *_token_node(int color, int index) const;
    QList<LudoToken *> _token_nodes(const QList<TokenRef> &refs) const;
    PlayerPanel *_panel_for(int color) const;
    void _highlight_tokens(const QList<TokenRef> &refs);
    void _mark_source_slot(int slot, bool on);
    PowersFx *_powers_fx() const;
    QList<QQuickItem *> _token_items(int color) const;
    void _begin_targeting(int slot, int power);
    void _on_state_updated(const QJsonObject &msg);
    void _on_turn_changed(const QJsonObject &msg);
    void _finish_restore();
    void _refresh_selectable_tokens();
    void _announce_win_condition();
    void _announce_entry_rule();
    void _request_move(const QJsonObject &move);
    bool _throws_away_a_win(const QJsonObject &move) const;
    QList<QJsonObject> _winning_moves() const;
    void _try_send_move_to_track(int dest);
    void _clear_selection();
    void _clear_power_activation();
    void _refuse_activation(const QString &why);
    void _handle_pending_power_target_panel_slot(int color, int slot);
    void _on_target_picked(int color, int index, int my_color);
    void _show_passive_shield_hint();
    bool _power_usable_now(int power, int color) const;
    bool _local_has_usable_power(int color) const;
    QList<int> _seated_opponent_colors() const;
    QList<int> _thief_target_colors() const;
    bool _any_opponent_holds_powers() const;
    bool _is_on_main_track_color(int color, int index) const;
    QList<QJsonObject> _moves_for_token(int index) const;
    QJsonObject _board_state(const QJsonObject &state) const { return LudoGameState::board_state(state); }
    QJsonObject _state_for(int color) const;
    QList<int> _inventory_for_color(const QJsonObject &bs, int color) const;
    QList<int> _player_inventory(const QJsonObject &bs, const QString &key) const;
    bool _is_my_turn() const;
    // Whether a colour has a seat in the match (a panel once the match controller seats it).
    virtual bool _is_seated(int color) const;
    void _toast(const QString &message, int type) const;
    QJsonObject _activation(int power) const;

    LudoGameService *_service = nullptr;
    QPointer<LudoMatchController> _match;
    QPointer<LudoBoard> _board;
    QPointer<LudoDice> _dice_visual;
    std::unique_ptr<LudoFocusController> _focus;
    QHash<int, QPointer<QQuickItem>> _active_auras;
    QJsonObject _state;
    bool _has_state = false;
    QJsonObject _prev_bs;
    bool _has_prev_bs = false;
    TokenRef _selected_token;
    QList<QJsonObject> _selected_moves;
    QHash<QString, QJsonObject> _prev_tokens;
    QHash<int, int> _prev_inventory_count;
    bool _initial_render_done = false;
    bool _initial_inventory_recorded = false;
    bool _panels_subscribed = false;
    bool _dock_subscribed = false;
    int _pending_power = 0;
    int _pending_swap_own_token_index = -1;
    // {color, slot_index} of the slot that started the targeting; empty when none.
    QVariantMap _pending_power_source;
    int _pending_speed_boost_token_index = -1;
    bool _was_my_turn = false;
    bool _win_rule_announced = false;
    bool _entry_rule_announced = false;
    bool _win_confirm_shown_this_roll = false;
    // The last power event handled, so a state that repeats it does not replay it.
    QJsonObject _last_handled_event;

private:
    int _color_of_panel(const PlayerPanel *panel) const;
    void _connect_service();
    void _disconnect_service();

    void _connect_board();
    QList<QMetaObject::Connection> _service_connections;
    QList<QMetaObject::Connection> _board_connections;
    QList<QPointer<PlayerPanel>> _subscribed_panels;
    QPointer<LudoPowerHintBar> _subscribed_hint_bar;
    QPointer<LocalPowerDock> _subscribed_dock;
    // The state generation a question or deferred step was made in.
    quint64 _generation = 0;
    QPointer<QQuickItem> _win_dialog;
    quint64 _shield_hint_timer = 0;
};
