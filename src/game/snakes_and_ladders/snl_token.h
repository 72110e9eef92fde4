/*
 * Holds what one bead shows, its centre, lift, dimming, flash, halo and ring, and offers it to QML
 * as properties that bindings read again when the named signal fires. Some getters derive their
 * value from another property's fields, so modulate rides on flash_changed and tint on
 * dimmed_changed instead of signals of their own. Invokable calls place, dim and highlight the
 * bead from either language, while the two coroutines can be awaited by C++ code that moves it.
 * Tweens are watched through QPointer, so a deleted one reads as null.
 */
#pragma once

#include "match/piece_base.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QUrl>
#include <QVariantList>

class Tween;

// One player's bead on the board, placed by its foot point in board units.
class SnlToken : public PieceBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SnlTokenBase)
    Q_PROPERTY(QVariantList pawns READ pawns WRITE set_pawns NOTIFY pawns_changed)
    Q_PROPERTY(int player_index READ player_index WRITE set_player_index NOTIFY player_index_changed)
    // The seat colour the bead wears (0 blue, 1 yellow, 2 red, 3 green); -1: its place's.
    Q_PROPERTY(int color_index READ color_index WRITE set_color_index NOTIFY player_index_changed)
    Q_PROPERTY(QPointF board_center READ board_center WRITE set_board_center NOTIFY board_center_changed)
    Q_PROPERTY(double center_x READ center_x WRITE set_center_x NOTIFY board_center_changed)
    Q_PROPERTY(double center_y READ center_y WRITE set_center_y NOTIFY board_center_changed)
    Q_PROPERTY(double lift READ lift WRITE set_lift NOTIFY lift_changed)
    Q_PROPERTY(double lift_u READ lift_u WRITE set_lift_u NOTIFY lift_changed)
    Q_PROPERTY(QUrl sprite_source READ sprite_source NOTIFY sprite_changed)
    Q_PROPERTY(bool dimmed READ dimmed NOTIFY dimmed_changed)
    // The shield's flash: the bead tints toward flash_color by flash (0 none, 1 full).
    Q_PROPERTY(double flash READ flash WRITE set_flash NOTIFY flash_changed)
    Q_PROPERTY(QColor modulate READ modulate NOTIFY flash_changed)
    Q_PROPERTY(QColor tint READ tint NOTIFY dimmed_changed)
    Q_PROPERTY(bool targetable READ targetable NOTIFY targetable_changed)
    Q_PROPERTY(bool halo_visible READ halo_visible NOTIFY highlight_changed)
    Q_PROPERTY(bool tap_cue READ tap_cue NOTIFY highlight_changed)
    Q_PROPERTY(QColor halo_color READ halo_color NOTIFY highlight_changed)
    Q_PROPERTY(double halo_alpha READ halo_alpha WRITE set_halo_alpha NOTIFY highlight_changed)
    Q_PROPERTY(double ring_alpha READ ring_alpha WRITE set_ring_alpha NOTIFY ring_changed)
    Q_PROPERTY(QColor ring_color READ ring_color NOTIFY ring_changed)
    Q_PROPERTY(double ring_width READ ring_width NOTIFY ring_changed)
    Q_PROPERTY(QVariantList ring_points READ ring_points NOTIFY ring_changed)
    // Fractions of the box, for the scene's parts.
    Q_PROPERTY(double sprite_top READ sprite_top NOTIFY lift_changed)
    Q_PROPERTY(double halo_top READ halo_top NOTIFY lift_changed)
    Q_PROPERTY(QRectF shadow_rect READ shadow_rect NOTIFY lift_changed)
    Q_PROPERTY(double shadow_alpha READ shadow_alpha NOTIFY lift_changed)

public:
    // The QString and QColor constants are built at program start, not at compile time, so a
    // static object in another source file must not count on them being ready. The constexpr
    // numbers have no such limit.
    static inline const QString MoveSfx = QStringLiteral("piece_move");
    static constexpr double GRID = 963.7;
    static constexpr double PAWN = 99.0;
    static constexpr QPointF BASE{0.499, 0.686};
    // Times PAWN, the three scales come to 99 for one bead, 99 x 0.78 = 77.22 for two and 99 x 0.5
    // = 49.5 for a crowd.
    static constexpr double SoloScale = 1.0;
    static constexpr double GroupScale = 0.78;
    // Three or four on a cell stand apart in its quarters, each ring clear of the others.
    static constexpr double CrowdScale = 0.5;
    static constexpr double HOP_LIFT = 18.0;
    static constexpr double TAP_HOP = 9.0;
    static constexpr int TAP_Z = 130;
    static inline const QString KIT_SKINS = QStringLiteral("scenes/game/snakes_and_ladders/kit/skins/");
    static constexpr QPointF SHADOW_C{0.50015, 0.71635};
    // Read as half extents around SHADOW_C, these span 0.161 to 0.839 across and 0.588 to 0.844
    // down, so the foot point at BASE lies inside.
    static constexpr QPointF SHADOW_HALF{0.33875, 0.12795};
    static constexpr QPointF RING_HALF{0.42, 0.155};
    static constexpr double RING_WIDTH = 0.035;
    static constexpr int RING_SEGMENTS = 48;
    static inline const QColor TargetGold = QColor::fromRgbF(1.0, 0.8, 0.25, 1.0);
    static inline const QColor TapCrystal = QColor::fromRgbF(0.36, 0.9, 0.95, 1.0);
    static inline const QColor RingEdge = QColor::fromRgbF(0.04, 0.16, 0.22, 0.75);
    static inline const QColor FocusDimColor = QColor::fromRgbF(0.42, 0.42, 0.46, 1.0);
    // The position in the list is the colour index, so the order has to stay in step with
    // color_index: entry 2 is red.
    static inline const QStringList COLOR_NAMES{QStringLiteral("blue"), QStringLiteral("yellow"),
                                                QStringLiteral("red"), QStringLiteral("green")};

    explicit SnlToken(QQuickItem *parent = nullptr);
    ~SnlToken() override;

    QVariantList pawns() const { return _pawns; }
    void set_pawns(const QVariantList &p);
    int player_index() const { return _player_index; }
    void set_player_index(int i);
    int color_index() const { return _color_index; }
    // color_index is declared with player_index_changed as its notifier, so that is the signal
    // which makes bindings on the colour read again.
    void set_color_index(int c);
    QPointF board_center() const { return _center; }
    void set_board_center(QPointF c);
    double center_x() const { return _center.x(); }
    // Each axis setter sends the whole point through set_board_center with the other axis kept.
    // From (48, 915), setting x to 144 and then y to 819 passes through (144, 915).
    void set_center_x(double x) { set_board_center(QPointF(x, _center.y())); }
    double center_y() const { return _center.y(); }
    void set_center_y(double y) { set_board_center(QPointF(_center.x(), y)); }
    double lift() const { return _lift; }
    void set_lift(double l);
    double lift_u() const { return _lift_u; }
    void set_lift_u(double u);
    QUrl sprite_source() const { return _sprite; }
    bool dimmed() const { return _dimmed; }
    double flash() const { return _flash; }
    void set_flash(double k);
    // The flash colour has no property of its own; QML sees it only through modulate, which is
    // read again on flash_changed.
    void set_flash_color(const QColor &c);
    QColor modulate() const;
    // Worked out from _dimmed on each read, so there is no second stored value to keep in step
    // with it.
    QColor tint() const { return _dimmed ? FocusDimColor : QColor(Qt::white); }
    bool targetable() const { return _targetable; }
    bool halo_visible() const { return _halo; }
    bool tap_cue() const { return _tap_cue; }
    QColor halo_color() const;
    double halo_alpha() const { return _halo_alpha; }
    void set_halo_alpha(double a);
    double ring_alpha() const { return _ring_alpha; }
    void set_ring_alpha(double a);
    QColor ring_color() const;
    double ring_width() const;
    QVariantList ring_points() const;
    double scale_factor() const { return _scale; }
    double sprite_top() const;
    double halo_top() const;
    QRectF shadow_rect() const;
    double shadow_alpha() const;
    bool hop_running() const;

    Q_INVOKABLE virtual void set_targetable(bool on);
    // Left out, tap_cue means false, so a call with one argument asks for a highlight without the
    // cue. Inside the body the parameter hides the getter of the same name.
    Q_INVOKABLE virtual void set_highlighted(bool highlighted, bool tap_cue = false);
    Q_INVOKABLE virtual void set_dimmed(bool dimmed);
    Q_INVOKABLE virtual void set_solo(bool solo);
    // How many beads share the cell: one, two, or a crowd of three or four.
    void set_group_size(int count);
    Q_INVOKABLE virtual void place_at(QPointF center);
    // Arguments are taken by value because a coroutine can outlive the call that started it; a
    // reference to a caller's temporary would dangle after the first suspension.
    QCoro::Task<> move_to_center_async(QPointF center, double duration = -1, Transition trans = Sine,
                                       Easing ease = InOut, QString sfx_event = {}, bool hop = false);
    QCoro::Task<> walk_along_async(QVariantList points, double per_hop = -1, Transition trans = Sine,
                                   Easing ease = InOut);
    // BASE is a fraction of the item's size, so the foot scales with the box: one of 200 by 200
    // has it at (99.8, 137.2).
    Q_INVOKABLE QPointF base_local_px() const { return QPointF(width() * BASE.x(), height() * BASE.y()); }
    Q_INVOKABLE void refresh_skin();
    // The kit picture of this match's bead skin for a colour, or "".
    static QString skin_texture_path(const QString &color_name);
    // Fills the controller's seam with this type's moves.
    static void install_moves();

signals:
    void clicked(QObject *token);
    void pawns_changed();
    void player_index_changed();
    void board_center_changed();
    void lift_changed();
    void sprite_changed();
    void dimmed_changed();
    void flash_changed();
    void targetable_changed();
    void highlight_changed();
    void ring_changed();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void layout_box();
    void set_tap_cue(bool on);
    void kill(QPointer<Tween> &t);
    void on_parent_size();

    QVariantList _pawns;
    int _player_index = 0;
    int _color_index = -1;
    // The centre of the bottom left cell on a ten by ten board of side GRID: a cell is 96.37 wide,
    // so x is half a cell, 48.185, and y is nine and a half, 915.515.
    QPointF _center{48.185, 915.515};
    double _lift = 0;
    double _lift_u = 0;
    double _lift_amp = 0;
    double _scale = SoloScale;
    QUrl _sprite;
    bool _dimmed = false;
    double _flash = 0;
    QColor _flash_color = Qt::white;
    bool _targetable = false;
    bool _halo = false;
    bool _tap_cue = false;
    double _halo_alpha = 0.5;
    double _ring_alpha = 0;
    QPointer<Tween> _halo_tween;
    QPointer<Tween> _hop_tween;
    QPointer<Tween> _move_lift;
    QMetaObject::Connection _pw, _ph;
};
