#pragma once

#include "core/services/match_session.h"
#include "game/backgammon/backgammon_board.h"
#include "game/backgammon/backgammon_dice.h"
#include "game/backgammon/backgammon_records.h"
#include "shared/ui/ui_control.h"

#include <QColor>
#include <QJsonObject>
#include <QPointer>
#include <QRectF>
#include <optional>


// The backgammon game view (the match scene's `Inner`): the match session presents every
// record to it; it has the board draw it, offers the player only the server's own moves
// (the listed origins, the selected origin's targets, the re-entry targets while own
// checkers are on the bar), runs the dice display and turns taps into intents: a move
// record taken unchanged from the offered list, the roll and the undo. It checks no rule.
// The living controller overrides the virtual operations and reads the protected state.
class BackgammonGameController : public UiControl, public BackgammonView
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BackgammonGameControllerBase)
    Q_PROPERTY(bool development_view READ development_view WRITE set_development_view NOTIFY development_view_changed)

public:
    static constexpr double ROLL_HOLD_MAX_SEC = 6.0;
    static constexpr double DICE_FLYING_MAX_SEC = 12.0;
    static constexpr double AUTO_PILOT_WAIT_SEC = 5.0;
    static constexpr double SHAKE_AMPLITUDE = 9.0;
    static constexpr double SHAKE_SECONDS = 0.3;
    static inline const QColor TURN_PULSE_COLOR = QColor::fromRgbF(1.0f, 0.82f, 0.32f);
    static inline const QString TURN_SOUND = QStringLiteral("ui_tone");
    static inline const QString NO_MOVES_LOG = QStringLiteral("No legal moves from point %1");

    explicit BackgammonGameController(QQuickItem *parent = nullptr);
    ~BackgammonGameController() override;

    Q_INVOKABLE void present(const BackgammonSnapshot &snapshot) override;
    Q_INVOKABLE void present(const QVariant &snapshot);
    QMetaObject::Connection on_intent(QObject *ctx, std::function<void(const BackgammonIntent &)> sink) override;
    QObject *view_object() override { return this; }
    Q_INVOKABLE virtual void set_dice_flying(bool on);
    Q_INVOKABLE void set_roll_held(bool on);
    Q_INVOKABLE void set_concluded();
    Q_INVOKABLE void refresh_gem_rethrow();
    Q_INVOKABLE void set_physical_dice(bool on);
    Q_INVOKABLE virtual QRectF board_top_row() const;
    Q_INVOKABLE virtual bool auto_pilot_step();

    bool development_view() const { return _development_view; }
    void set_development_view(bool on);

    // Readouts for the scene's development view and the tests.
    int selected_from() const { return _selected_from; }
    bool state_loaded() const { return _state_loaded; }
    bool roll_held() const { return _roll_held; }
    bool concluded() const { return _concluded; }
    int turn_pulses() const { return _turn_pulses; }
    int roll_shakes() const { return _roll_shakes; }
    BackgammonBoard *board() const { return _board; }
    BackgammonDice *dice_display() const { return _dice; }
    const QJsonObject &state() const { return _state; }

signals:
    void intent_submitted(const BackgammonIntent &intent);
    void menu_pressed();
    void chat_pressed();
    void rules_pressed();
    void roll_requested();
    void development_view_changed();

public slots:
    void on_point_clicked(int code);

protected:
    void _ready() override;
    void keyPressEvent(QKeyEvent *event) override;

    // Overridable, in this order, by the living controller.
    virtual void _bind_board();
    virtual void _draw_state();
    virtual void _refresh_highlights();
    virtual void _update_dice_mode();
    virtual bool _board_ready() const { return true; }
    virtual QRectF _roll_half() const;
    virtual QPair<double, double> _free_band(double x0, double x1, const QRectF &half) const;
    virtual void _on_gem_rethrow_pressed();
    virtual void _on_throw_dice_pressed();
    virtual void _on_undo_pressed();

    // Helpers the subclass reads.
    Backgammon::PieceColor _local_color() const;
    bool _is_my_turn() const;
    bool _has_local_pieces_on_bar() const;
    int _local_bar_key() const;
    bool _dice_flying() const;
    int _my_gem_rethrows_used(const QJsonObject &board_state) const;
    void _place_roll_button();
    void _clear_selection();
    void _show_all_origins();
    void _submit(const QJsonObject &move);
    void _update_gem_offer();

    QPointer<BackgammonBoard> _board;
    QPointer<BackgammonDice> _dice;
    QJsonObject _state;
    bool _state_loaded = false;
    QString _local_player_id;
    QJsonObject _available_by_col;
    int _selected_from = -1;
    bool _roll_held = false;
    int _roll_hold_gen = 0;
    double _auto_waiting_since = -1.0;
    bool _rolled_shaken = false; // the screen has been shaken for the current roll
    bool _turn_notified = false; // the your-turn pulse has been given for this wait
    bool _physical = false;
    bool _concluded = false;
    double _dice_flying_until = 0.0;
    std::optional<QPointF> _roll_home;
    bool _development_view = false;
    int _turn_pulses = 0;
    int _roll_shakes = 0;
    quint64 _hold_timer = 0;
};
