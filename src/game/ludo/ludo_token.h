/*
 * Declares the ludo pawn as a QML base type whose read-only properties are mostly derived from a
 * few private fields. Each property is tied to one of four change signals, for identity, look,
 * layout and frost, and a setter emits the signal of its group so that the bound scene parts read
 * their values again. Code that changes a field directly has to emit that signal itself. The async
 * methods are coroutines to be awaited, while the plain setters take effect at once.
 */
#pragma once

#include "match/piece_base.h"

#include <QPointer>
#include <QRectF>
#include <QUrl>
#include <QVector4D>
#include <QtQml/qqmlregistration.h>

// Enough for the QPointer member's declaration; the source file includes the full type.
class Tween;

// The pawn of the classic ludo board. Its scene binds the upright part (which carries
// the pawn and turns against the board), the glow, ring, badge and ice crust to these
// properties.
class LudoToken : public PieceBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LudoTokenBase)
    Q_PROPERTY(int token_color READ token_color WRITE set_token_color NOTIFY token_changed)
    Q_PROPERTY(int token_index READ token_index WRITE set_token_index NOTIFY token_changed)
    Q_PROPERTY(double capture_duration READ capture_duration WRITE set_capture_duration NOTIFY token_changed)
    Q_PROPERTY(QUrl sprite_source READ sprite_source NOTIFY look_changed)
    Q_PROPERTY(double upright_rotation READ upright_angle NOTIFY layout_changed)
    Q_PROPERTY(double upright_scale READ upright_scale NOTIFY layout_changed)
    Q_PROPERTY(QPointF upright_position READ upright_position NOTIFY layout_changed)
    Q_PROPERTY(bool ring_visible READ ring_visible NOTIFY look_changed)
    Q_PROPERTY(bool glow_visible READ glow_visible NOTIFY look_changed)
    Q_PROPERTY(QString glow_style READ glow_style NOTIFY look_changed)
    Q_PROPERTY(double glow_alpha READ glow_alpha WRITE set_glow_alpha NOTIFY look_changed)
    Q_PROPERTY(bool badge_visible READ badge_visible NOTIFY look_changed)
    Q_PROPERTY(bool dimmed READ dimmed NOTIFY look_changed)
    Q_PROPERTY(QVector4D modulate READ modulate NOTIFY look_changed)
    Q_PROPERTY(double frost_amount READ frost_amount WRITE set_frost NOTIFY frost_changed)
    Q_PROPERTY(bool frost_material READ frost_material NOTIFY frost_changed)
    Q_PROPERTY(bool crust_visible READ crust_visible NOTIFY frost_changed)
    Q_PROPERTY(double crust_alpha READ crust_alpha NOTIFY frost_changed)
    Q_PROPERTY(QVector4D crust_tint READ crust_tint WRITE set_crust_tint NOTIFY frost_changed)

public:
    // Same numbers as LudoSeatManager::PlayerColor, so a colour can pass between the two as a
    // plain int; keep them equal. None has no colour name.
    enum PlayerColor { None = 0, Yellow = 1, Blue = 2, Red = 3, Green = 4 };
    Q_ENUM(PlayerColor)

    static inline const QString MoveSfx = QStringLiteral("piece_move");
    static inline const QString ImpactSfx = QStringLiteral("piece_capture");
    // Multiplies the pawn scale when two or more pawns share a cell: a pawn at 1.5 is drawn at
    // 1.2.
    static constexpr double STACK_SCALE = 0.8;
    // Distance between neighbouring pawns of a stack at pawn scale 1, before the upright part's
    // turn.
    static inline const QPointF STACK_STEP{18, 9};
    // A stack stands a little low on its cell, so the highest pawn's head stays on it
    // (a top edge cell included).
    static constexpr double STACK_DROP = 10;
    // The pawn's clickable body in the upright part's own coordinates. It reaches from 48 above
    // that part's origin to 4 below it, so a change to the pawn's picture or origin needs a
    // matching change here.
    static inline const QRectF BODY_RECT{-24, -48, 49, 52};
    // Multiplied into the pawn's colours while dimmed; the slightly higher blue gives a cool grey,
    // and alpha stays 1.
    static inline const QVector4D DIM_TINT{0.42f, 0.42f, 0.46f, 1};
    static constexpr double HOP_DURATION = 0.18;
    // Width and height of the item, so the pawn's resting centre is (32, 32).
    static constexpr double SIZE = 64;
    // The ice crust lets the seat colour show through it.
    static constexpr double CRUST_PEAK = 0.4;
    static inline const QString RING_SELECTABLE = QStringLiteral("pawn_ring_selectable");
    static inline const QString RING_ENTER = QStringLiteral("pawn_ring_enter");
    static inline const QString RING_WINNING = QStringLiteral("pawn_ring_winning");

    explicit LudoToken(QQuickItem *parent = nullptr);

    // Gives the lower-case name used to look up the texture, or an empty string for None and
    // unknown numbers.
    static QString color_name(int color);

    int token_color() const { return _color; }
    void set_token_color(int c);
    int token_index() const { return _index; }
    void set_token_index(int i);
    double capture_duration() const { return _capture_duration; }
    void set_capture_duration(double s);

    QUrl sprite_source() const { return _sprite; }
    double upright_angle() const { return _upright_angle; }
    double upright_scale() const;
    QPointF upright_position() const;
    double pawn_scale() const { return _pawn_scale; }
    int stack_slot() const { return _stack_slot; }
    int stack_count() const { return _stack_count; }
    bool ring_visible() const { return _ring; }
    bool glow_visible() const { return _glow; }
    QString glow_style() const;
    double glow_alpha() const { return _glow_alpha; }
    void set_glow_alpha(double a);
    bool glow_for_enter() const { return _glow_enter; }
    bool glow_for_winning() const { return _glow_winning; }
    bool glow_pulsing() const;
    // Both conditions count: set_finished checks the badge's picture each time the finished state
    // changes.
    bool badge_visible() const { return _finished && _has_badge_image; }
    bool finished() const { return _finished; }
    bool dimmed() const { return _dimmed; }
    QVector4D modulate() const { return _dimmed ? DIM_TINT : QVector4D(1, 1, 1, 1); }
    int design() const { return _design; }
    double frost_amount() const { return _frost; }
    bool frost_material() const { return _frost_material; }
    bool crust_visible() const { return _frost > 0; }
    // Grows in step with the frost: an amount of 0.5 gives 0.2, and full frost gives 0.4.
    double crust_alpha() const { return CRUST_PEAK * _frost; }
    QVector4D crust_tint() const { return _crust_tint; }
    void set_crust_tint(const QVector4D &t);

    Q_INVOKABLE void set_highlighted(bool on);
    // Does nothing when the scene has no SelectableGlow part, so glow_visible then keeps its
    // value. The last two flags choose the glow's style and pulse speed and are ignored when on is
    // false.
    Q_INVOKABLE void set_selectable(bool on, bool enter_board = false, bool winning = false);
    Q_INVOKABLE void set_dimmed(bool on);
    Q_INVOKABLE void set_finished(bool on);
    Q_INVOKABLE void apply_design(int value);
    Q_INVOKABLE void refresh_skin();
    // The negative default duration is handed on unchanged to the base class, here and in the
    // waypoint version.
    QCoro::Task<> move_to_async_ludo(QPointF target, double duration = -1);
    QCoro::Task<> animate_along_async_ludo(QVariantList waypoints, double per_hop = -1);
    QCoro::Task<> play_capture_spin_fade_async();
    // Restores rotation, scale and opacity; glow, dimming, frost and the finished state stay as
    // they are.
    Q_INVOKABLE void reset_visuals();
    Q_INVOKABLE void set_upright_compensation(double angle_deg);
    Q_INVOKABLE void set_pawn_scale(double s);
    // A count below 1 is taken as 1, which means no offset and full scale. Slots count from 0.
    Q_INVOKABLE void set_stack(int slot, int count);
    QPointF stack_offset() const;
    // Clamped to 0..1.
    Q_INVOKABLE void set_frost(double amount);
    // The crust part (the ice over the pawn).
    QQuickItem *ice_crust() const;
    // The pawn image's rectangle in scene (window) coordinates.
    Q_INVOKABLE QRectF pawn_global_rect() const;

    bool contains(const QPointF &point) const override;

signals:
    // Carries the pawn itself, so one slot can serve several pawns.
    void clicked(LudoToken *token);
    void token_changed();
    // Also emitted on each visible step of the glow pulse, so handlers should stay cheap.
    void look_changed();
    void layout_changed();
    void frost_changed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void componentComplete() override;
    void geometryChange(const QRectF &now, const QRectF &old) override;

private:
    void _apply_pawn_layout();
    void stop_glow_pulse();

    int _color = None;
    int _index = 0;
    // Length of the capture spin and fade; read when the effect starts, so a later change does not
    // alter one already running.
    double _capture_duration = 0.5;
    QUrl _sprite;
    bool _ring = false;
    bool _glow = false;
    bool _glow_enter = false;
    bool _glow_winning = false;
    double _glow_alpha = 1;
    // A QPointer, because the tween may be destroyed elsewhere; glow_pulsing then reports false.
    QPointer<Tween> _glow_tween;
    bool _finished = false;
    bool _has_badge_image = true;
    bool _dimmed = false;
    // Stored by apply_design and returned by design(); the texture lookup goes by colour.
    int _design = 1;
    double _upright_angle = 0;
    double _pawn_scale = 1;
    int _stack_slot = 0;
    int _stack_count = 1;
    double _frost = 0;
    // Turns true at the first frost above 0 and does not go back, unlike crust_visible, which
    // follows the amount.
    bool _frost_material = false;
    QVector4D _crust_tint{1, 1, 1, 1};
};
