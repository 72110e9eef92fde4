#pragma once

#include "game/snakes_and_ladders/snl_focus_controller.h"
#include "game/snakes_and_ladders/snl_game_controller.h"
#include "living/living_board.h"
#include "living/living_shell.h"
#include "living/snakes_and_ladders/snl_living.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class SnlMatchLivingController;

// The game side of the living snakes-and-ladders match (%Game): the classic controller with
// the living board in place of the flat one. Every server state goes to the board as a
// numbered copy; the match's thrown dice, the rattles and the prompts wait until the board
// has shown the state they belong to; the board's commit tap becomes the commit intent and
// powers are aimed at the board's pieces. The board and the shell come from the match root.
class SnlGameLivingController : public SnlGameController
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SnlGameLivingControllerBase)

public:
    // Player index (the board's seat order) to board seat.
    static inline const QStringList SEAT{QStringLiteral("blue"), QStringLiteral("yellow"), QStringLiteral("red"),
                                         QStringLiteral("green")};
    // The key under which each state copy carries its number.
    static inline const QString SEQ = QStringLiteral("LivingSeq");
    // How long prompts, notices and the draft wait for the board.
    static constexpr double BOARD_WAIT_SEC = 4.0;
    static constexpr double UNANSWERED_BEAT_SEC = 0.3;

    // Dims the seat cards (and darkens the board) while the local player aims a power.
    class CardFocus : public SnlFocusController
    {
    public:
        // One target that names no piece: the board darkens and nothing can be tapped.
        static const QList<TargetEntry> &NONE_ON_BOARD();
        CardFocus(SnlSeatLookup *seats, SnlLiving *board);
        // pieces: the board's targets (offered as foes); none given darkens the board.
        // colors: the cards that stay bright.
        void enter_pieces(const std::optional<QList<TargetEntry>> &pieces, const QList<int> &colors);
        // The classic seam: a living board has no tokens, so the board shows no piece.
        void enter_focus(const QList<SnlToken *> &bright_tokens, const QList<int> &bright_panel_colors) override;
        void exit_focus() override;

    private:
        QPointer<SnlLiving> _board;
    };

    explicit SnlGameLivingController(QQuickItem *parent = nullptr);
    ~SnlGameLivingController() override;

    SnlLiving *board() const { return _board; }
    LivingShell *shell() const { return _shell; }
    SnlMatchLivingController *living_match() const;

    // Set by the match controller after a restore: the next state is shown without animation.
    bool jump_next = false;
    // The state being applied is shown without animation.
    bool jumped = false;
    int seq() const { return _seq; }
    int seen() const { return _seen; }
    // The queued dice actions: whether each is a throw, and its state's number.
    QList<std::pair<bool, int>> queued_dice() const;

    void apply_state(const QJsonObject &state) override;
    void update_draft_modal(const QJsonObject &state, const QString &local_id) override;
    void handle_near_miss_sting(const std::optional<SnlState::Move> &move) override;
    void handle_power_event(const std::optional<SnlState::PowerEvent> &evt) override;
    bool dice_busy() const override;
    QCoro::Task<> wait_for_pending_move_async() override;
    void refresh_power_pickup_icons() override;
    void apply_frozen_overlay(PlayerPanel *panel, bool frozen) override;
    SnlFocusController *get_focus() override;
    void _on_local_slot_clicked(int slot_index) override;

    // Sends the commit intent and locks the board until the answer.
    Q_INVOKABLE void commit_now();
    // The auto-pilot's roll: rattles beside the local card and sends the roll once.
    Q_INVOKABLE void roll_now();
    // Closes the draft and any power targeting (the conclusion).
    void close_picks();
    static bool _new_turn(const QJsonObject &was, const QJsonObject &state);

protected:
    void _ready() override;
    void _draw_board(const QJsonObject &state) override;
    void _show_roll_prompt(const QJsonObject &state) override;
    void _remind_commit() override;
    int _pieces_on_board() const override { return 4; }
    bool _draws_tokens() const override { return false; }
    void _drive_physical_dice(const QJsonObject &board_state, bool is_local_turn, bool had_prev, bool prev_needs_roll,
                              bool needs_roll, const QList<int> &pending) override;
    QCoro::Task<> _prompt_after_dice_rest() override;
    void _dice_now_or_after_rest(std::function<void()> action, bool is_throw) override;
    void _run_deferred_dice() override;
    void _on_dice_rested(const QVariantList &values) override;
    void _on_roll_unanswered() override;
    void _send_power(QJsonObject activation) override;
    void _show_piece_targets(const QList<int> &indices) override;
    void _clear_piece_targets() override;
    void _restore_dice_prompt_if_pending() override;

private:
    void on_wants(const QString &what, const QJsonObject &data);
    void on_target_tapped(const QString &seat, int idx);
    void on_shown(const QJsonObject &state);
    bool board_settled() const;
    // Runs `then` once the board has shown everything (at most BOARD_WAIT_SEC), while this
    // controller is still in the scene.
    QCoro::Task<> when_board_shown(std::function<void()> then);
    QCoro::Task<> prompt_when_unlocked();
    QCoro::Task<> prompt_after_rest();

    QPointer<SnlLiving> _board;
    QPointer<LivingShell> _shell;
    int _seq = 0;
    int _seen = 0;
    quint64 _unanswered_timer = 0;
};
