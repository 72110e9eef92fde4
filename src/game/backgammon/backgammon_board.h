#pragma once

#include "game/backgammon/backgammon_board_explain.h"
#include "shared/ui/ui_control.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <qcoro/qcorotask.h>

class BackgammonBead;
class BackgammonColumn;
#include "game/backgammon/backgammon_dice.h"
class QQmlComponent;

// The classic flat board: 24 point columns in four rows, the two bars, the two trays,
// the dice display and a layer for flying checkers. A passive view: it draws every record
// it is handed, explains the change since the record it drew last with one animation,
// then snaps every column to the newest counts. It never checks a move. It is never
// mirrored by a right-to-left layout: point 0 is always the bottom-right corner.
class BackgammonBoard : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BackgammonBoardBase)
    Q_PROPERTY(QString bar_text READ bar_text NOTIFY bar_text_changed)
    Q_PROPERTY(bool development_view READ development_view WRITE set_development_view NOTIFY development_view_changed)
    Q_PROPERTY(bool development_aids READ development_aids NOTIFY development_view_changed)
    Q_PROPERTY(bool animating READ animating NOTIFY animating_changed)
    Q_PROPERTY(BackgammonDice *dice READ dice CONSTANT)

public:
    static constexpr int BACKGAMMON_OUT_ROW_WHITE = Backgammon::BACKGAMMON_OUT_ROW_WHITE;
    static constexpr int BACKGAMMON_OUT_ROW_BLACK = Backgammon::BACKGAMMON_OUT_ROW_BLACK;
    static constexpr int BACKGAMMON_WAIT_ROW_WHITE = Backgammon::BACKGAMMON_WAIT_ROW_WHITE;
    static constexpr int BACKGAMMON_WAIT_ROW_BLACK = Backgammon::BACKGAMMON_WAIT_ROW_BLACK;
    static constexpr int BAR_ROW_WHITE = Backgammon::BAR_ROW_WHITE;
    static constexpr int BAR_ROW_BLACK = Backgammon::BAR_ROW_BLACK;
    static constexpr double POINT_LENGTH = 0.83;
    static inline const QString COLUMN_SCENE = QStringLiteral("qrc:/qt/qml/Torva/Game/Backgammon/BackgammonColumn.qml");
    static inline const QString BAR_TEXT = QStringLiteral("Bar  |  White: %1    Black: %2");

    // Flights: seconds and sounds.
    static constexpr double MOVE_SECONDS = 0.4;
    static constexpr double CAPTURE_SECONDS = 0.3;
    static constexpr double HOP_SECONDS = 0.34;
    static constexpr double HOP_SECONDS_MANY = 0.28;
    static inline const QString MOVE_SOUND = QStringLiteral("piece_move");
    static inline const QString CAPTURE_SOUND = QStringLiteral("piece_capture");

    explicit BackgammonBoard(QQuickItem *parent = nullptr);

    QString bar_text() const { return _bar_text; }
    bool development_view() const { return _development_view; }
    void set_development_view(bool on);
    bool development_aids() const;
    bool animating() const { return _animating; }
    BackgammonDice *dice() const { return _dice; }

    Q_INVOKABLE void render(const QJsonObject &state, bool animate = true);
    Q_INVOKABLE void clear_highlights();
    void highlight_selection(int selected_point, const QList<int> &destinations);
    void highlight_available(const QList<int> &origins);
    Q_INVOKABLE QRectF top_row_rect() const;

    // The column of a code (0..23, -30/32, -31/33, 30, 31), or none.
    BackgammonColumn *column_for(int code) const;
    const QList<QPointer<BackgammonColumn>> &columns() const { return _columns; }
    QQuickItem *animation_layer() const { return _animation_layer; }
    QJsonObject previous_state() const { return _previous_state; }
    bool has_previous() const { return _has_previous; }
    bool has_pending() const { return _has_pending; }
    // What the last render chose to play (for the development readout and the tests).
    BoardAnimation last_animation() const { return _last_animation; }

signals:
    void point_clicked(int point_index);
    void bar_text_changed();
    void development_view_changed();
    void animating_changed();
    void animation_started(int kind);
    void animation_finished();

protected:
    void _ready() override;

private:
    void build_columns();
    void size_row(QQuickItem *row);
    void apply_counts(const QJsonObject &state);
    void finish_animation(const QJsonObject &animated);
    QCoro::Task<> play(BoardAnimation animation, QJsonObject state);
    // One flight; false when the board went away meanwhile.
    QCoro::Task<bool> fly(BackgammonBead *flier, int to_code, bool land_on_top, double seconds, int transition,
                          int easing, QString sound, bool free_after);
    BackgammonBead *take_flier(int from_code);

    QList<QPointer<BackgammonColumn>> _columns;
    QPointer<BackgammonColumn> _bar_down, _bar_up, _out_column_white, _out_column_black;
    QPointer<BackgammonDice> _dice;
    QPointer<QQuickItem> _animation_layer;
    QList<QPointer<QQuickItem>> _rows;
    QJsonObject _previous_state;
    bool _has_previous = false;
    QJsonObject _pending_state;
    bool _has_pending = false;
    bool _animating = false;
    bool _development_view = false;
    QString _bar_text;
    BoardAnimation _last_animation;
};
