#pragma once

#include "game/ludo/ludo_match_controller.h"
#include "living/living_shell.h"
#include "living/ludo/ludo_living.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>

class LudoLivingGameController;

// The root of the living ludo match: the classic ludo match with the living board in
// place of the flat one. It makes the shell and the board (rebuilt once when the local
// seat turns out to differ from its first guess), feeds the board the server's states
// once the seats are known, holds the dice prompt and the auto-pilot until the board has
// shown every state, lands the thrown dice on the board and tells it when they are down,
// and ends the match after the dice are down and the board has shown the last state.
//
// Besides the classic parts the scene hands it `board_host`, the item the board goes in.
class LudoLivingMatchController : public LudoMatchController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *board_host MEMBER _board_host NOTIFY living_parts_changed)
    Q_PROPERTY(LudoLiving *board READ board NOTIFY board_changed)

public:
    static constexpr double DICE_DOWN_SEC = 1.5;
    static inline const QString NO_MOVE = QStringLiteral("حرکتی نیست");
    // Ludo colour to board seat.
    static const QMap<int, QString> &SEAT();

    explicit LudoLivingMatchController(QQuickItem *parent = nullptr);
    ~LudoLivingMatchController() override;

    LudoLiving *board() const { return _board; }
    LivingShell *shell() const { return _shell; }
    bool seated() const { return _seated; }
    // Boards made so far (the first guess, then at most one rebuild).
    int boards_made() const { return _boards_made; }
    QStringList waiting_kinds() const;

    // Replaces the board by a new one for `seat`.
    void _make_board(const QString &seat);
    LudoLivingGameController *_game() const;
    void show_state(const QJsonObject &state, bool jump);
    void after_board(const QString &what, std::function<void()> then);
    void forget_after_board(const QString &what);
    void close_prompt();
    // What a seat's character wears: the configuration rebuilt, or the default character.
    static QString _shown_avatar(const QString &config);

    QRectF board_top_row() override;
    void ludo_expect_roll(int color, int count) override;
    void play_power_cast_flourish(const QString &power_name, const QImage &icon, const QColor &tint) override;

signals:
    void living_parts_changed();
    void board_changed();

protected:
    void _on_match_ready() override;
    void _orient_board() override;
    void _try_auto_pilot_step() override;
    void _on_auto_pilot_tick() override;
    void _on_gem_action_failed(const QString &code, const QString &message) override;
    QRectF _dice_landing_rect(const QList<int> &values) override;
    ThrowPlan _launch_dice(DiceThrowBase *dice, const QList<int> &values, const QRectF &land, const QVariant &side) override;
    void _lay_dice(DiceThrowBase *dice, const QList<int> &values, const QRectF &land) override;
    void _on_ludo_dice_settled(const QList<int> &values) override;
    void _flare_arena(bool big) override;
    QQuickItem *_power_pulse_target() override { return nullptr; }
    void _refresh_power_pickup_icons() override;
    void _on_game_concluded(const QJsonObject &msg) override;
    void _slump_board() override;
    QString _result_hero_seat() override;
    void geometryChange(const QRectF &now, const QRectF &old) override;

    void _on_reopened();
    void _on_hint_toggled();
    void _on_rethrow_sent();
    void _dice_follow_the_board();
    void _stop_dice();
    void _close_panels();
    QCoro::Task<> _conclude(QJsonObject msg);
    QCoro::Task<> _dice_come_down();

private:
    void _go_on();
    void _make_shell();
    void _follow_later();
    QSizeF _screen_size() const;

    QPointer<QQuickItem> _board_host;
    QPointer<LivingShell> _shell;
    QPointer<LudoLiving> _board;
    int _boards_made = 0;
    bool _seated = false;
    QList<std::pair<QString, std::function<void()>>> _waiting;
    QSizeF _laid_for;
    bool _laid_again = false;
    bool _watchers_connected = false;
    bool _follow_queued = false;
};
