#pragma once

#include "game/backgammon/backgammon_game_controller.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

class BgLiving;
class LivingShell;
class MatchSession;

// The backgammon game view of the living match (the scene's `Inner`): the classic game
// controller with the living board in place of the flat one. It feeds every state to the
// board, sends the move the board's pick asks for, keeps the roll button hidden until the
// board has shown the state, tells the player when the dice allow no move, and places the
// roll button clear of the board's piles.
class BackgammonGameLivingController : public BackgammonGameController
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BackgammonGameLivingControllerBase)

public:
    static constexpr double FIELD_MID = 520.0;
    static inline const QString NO_MOVE = QStringLiteral("حرکتی با تاس %1 ممکن نیست");

    explicit BackgammonGameLivingController(QQuickItem *parent = nullptr);
    ~BackgammonGameLivingController() override;

    // A copy of a state with the board's hygiene, only usable offered moves and the
    // players' ids filled from the match record.
    static QJsonObject whole(const QJsonObject &state);
    static bool has_board(const QJsonObject &state);
    // The no-move notice's text for the dice of a roll.
    static QString no_move_text(const QList<int> &dice);

    void present(const BackgammonSnapshot &snapshot) override;
    void set_dice_flying(bool on) override;
    bool auto_pilot_step() override;
    QRectF board_top_row() const override;
    // The server refused a gem action: the board reopens its input.
    void refused();

    QPointer<MatchSession> session;
    LivingShell *shell() const { return _shell; }
    BgLiving *living() const { return _living; }
    bool shown() const { return _shown; }
    int told_no_move() const { return _told_no_move; }

protected:
    void componentComplete() override;
    void _bind_board() override;
    void _draw_state() override;
    void _refresh_highlights() override;
    void _update_dice_mode() override;
    bool _board_ready() const override;
    QRectF _roll_half() const override;
    QPair<double, double> _free_band(double x0, double x1, const QRectF &half) const override;
    void _on_gem_rethrow_pressed() override;
    void _on_throw_dice_pressed() override;
    void _on_undo_pressed() override;

private:
    void _make_shell();
    void _tell_no_move();
    void _on_board_wants(const QString &what, const QJsonObject &move);
    bool _locked() const;

    LivingShell *_shell = nullptr;
    QPointer<BgLiving> _living;
    bool _shown = false;
    int _told_no_move = -1;
};
