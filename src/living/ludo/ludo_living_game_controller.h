#pragma once

#include "game/ludo/ludo_game_controller.h"
#include "living/living_board.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class LudoLivingMatchController;

// The game view of the living ludo match (node "Inner"): the classic controller with the
// living board in place of the flat one. Every state goes to the match controller's board,
// the board's picks become the classic move intent (with its winning-move guard, asked as
// a question a new state withdraws), powers aim at the board's pieces, the board stays
// locked while an intent is out, and the local dock and the cards show gains and thefts.
class LudoLivingGameController : public LudoGameController
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LudoLivingGameController(QQuickItem *parent = nullptr);
    ~LudoLivingGameController() override;

    // A move the board picked.
    void move_wanted(const QJsonObject &move);
    // A piece tapped in target mode.
    void target_tapped(int color, int index);
    // The seat cards exist now: catch up on what needed them.
    void seats_ready();
    void match_over();

    // The target lists as the board takes them.
    QList<TargetEntry> entries_of(const QList<TokenRef> &refs) const;
    // The Thief slot the last press on that colour's card means (-1: none).
    int _slot_meant(int color) const;

    bool question_open() const { return !_question.isNull(); }
    QQuickItem *question() const { return _question; }
    bool jumping() const { return _jump; }
    void _update_dice_prompt() override;
    void _update_win_alert() override;

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

    LudoMatchController *_find_match_controller() const override;
    bool _has_board() const override;
    bool _wants_flat_board() const override { return false; }
    void _on_session_started(const QJsonObject &msg) override;
    void _on_state_restored(const QJsonObject &state) override;
    void _draw_board(const QJsonObject &state, const QJsonObject &bs) override;
    void _show_goal(int) override {}
    QPointF _double_dice_landing() const override;
    void _send_token_move(const QJsonObject &move) override;
    void _ask_before_losing_win(const QJsonObject &move) override;
    void _begin_power_activation_from_panel(int slot, int power, int color) override;
    void _send_activation(const QJsonObject &activation) override;
    void _highlight_stealable_inventory_slots(int color) override;
    void _on_opponent_panel_clicked(int color) override;
    void _diff_inventory_feedback(const QJsonObject &state) override;
    QList<TokenRef> _swap_target_list(int color) const override;
    void _arm_token_targets(int slot, const QList<TokenRef> &tokens) override;
    void _show_swap_second_pick(int color, int token_index) override;
    void _handle_power_event(const QJsonObject &ev) override;

private:
    LudoLivingMatchController *living() const;
    bool board_locked() const;
    void _prompt_now();
    void _close_question();

    bool _jump = false;
    QPointer<QQuickItem> _question;
    // Counts the states drawn: a question answered after a newer state sends nothing.
    quint64 _drawn = 0;
};
