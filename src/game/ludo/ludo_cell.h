/*
 * Holds the state of one board square and hands it to the QML scene through properties in four
 * groups, each with its own change signal: configuration, look, icon and decal. The highlight and
 * dim flags reach the scene as the single colour from modulate(), so QML has one tint to bind.
 * Values such as tinted() and icon_visible() are worked out on reading and have no field, so a
 * binding refreshes only when the signal of its group is emitted. The idle effect's tween and item
 * are held by guarded pointers, as they can be destroyed apart from the cell.
 */
#pragma once

#include "game/ludo/ludo_cell_config.h"
#include "shared/ui/ui_control.h"

#include <QPointer>
#include <QUrl>
#include <QVector4D>

// A forward declaration is enough because Tween appears here only inside QPointer members; code
// that calls into a tween has to include its full header.
class Tween;

// One cell of the classic ludo board. The scene binds its parts (Border, Fill, Label,
// Icon, Decal) to these properties; a tint is a colour multiplier whose channels may pass
// 1 to brighten.
class LudoCell : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LudoCellBase)
    Q_PROPERTY(int type READ type WRITE set_type NOTIFY config_changed)
    Q_PROPERTY(int cell_owner READ cell_owner WRITE set_cell_owner NOTIFY config_changed)
    Q_PROPERTY(int track_index READ track_index WRITE set_track_index NOTIFY config_changed)
    Q_PROPERTY(int cell_index READ cell_index WRITE set_cell_index NOTIFY config_changed)
    Q_PROPERTY(int design READ design WRITE apply_design NOTIFY config_changed)
    Q_PROPERTY(bool show_debug_label READ show_debug_label WRITE set_show_debug_label NOTIFY config_changed)
    Q_PROPERTY(QString debug_text READ debug_text NOTIFY config_changed)
    Q_PROPERTY(bool highlighted READ highlighted NOTIFY look_changed)
    Q_PROPERTY(bool dimmed READ dimmed NOTIFY look_changed)
    Q_PROPERTY(QVector4D modulate READ modulate NOTIFY look_changed)
    Q_PROPERTY(bool tinted READ tinted NOTIFY look_changed)
    Q_PROPERTY(double highlight_phase READ highlight_phase WRITE set_highlight_phase NOTIFY look_changed)
    Q_PROPERTY(QUrl icon_source READ icon_source NOTIFY icon_changed)
    Q_PROPERTY(QColor icon_tint READ icon_tint NOTIFY icon_changed)
    Q_PROPERTY(bool icon_visible READ icon_visible NOTIFY icon_changed)
    Q_PROPERTY(double icon_rotation READ icon_rotation WRITE set_icon_rotation NOTIFY icon_changed)
    Q_PROPERTY(double icon_offset_x READ icon_offset_x WRITE set_icon_offset_x NOTIFY icon_changed)
    Q_PROPERTY(double icon_alpha READ icon_alpha WRITE set_icon_alpha NOTIFY icon_changed)
    Q_PROPERTY(QUrl decal_source READ decal_source NOTIFY decal_changed)
    Q_PROPERTY(double decal_rotation READ decal_rotation NOTIFY decal_changed)
    Q_PROPERTY(int idle_power READ idle_power NOTIFY icon_changed)

public:
    // The neutral multiplier: each channel times 1 is unchanged. tinted() compares against this
    // exact value.
    static inline const QVector4D NO_TINT{1, 1, 1, 1};
    // Blue is the lowest channel at both ends of the highlight, which gives a warm yellow cast.
    // The upper end also brightens: a green channel of 0.5 becomes 0.65 under 1.3.
    static inline const QVector4D HIGHLIGHT_LOW{1.0f, 0.92f, 0.45f, 1};
    static inline const QVector4D HIGHLIGHT_HIGH{1.45f, 1.3f, 0.8f, 1};
    // Alpha stays 1, so dimming darkens the cell without making it see-through; blue is cut
    // slightly less than red and green.
    static inline const QVector4D DIM_TINT{0.42f, 0.42f, 0.46f, 1};
    static constexpr double HIGHLIGHT_HALF_PERIOD = 0.45;
    static inline const QUrl AURA_SCENE{QStringLiteral("qrc:/qt/qml/Torva/Game/Ludo/AuraFx.qml")};
    static inline const QUrl SHINY_SCENE{QStringLiteral("qrc:/qt/qml/Torva/Ui/Fx/ShinyFx.qml")};

    explicit LudoCell(QQuickItem *parent = nullptr);

    int type() const { return _type; }
    void set_type(int t);
    int cell_owner() const { return _owner; }
    void set_cell_owner(int c);
    int track_index() const { return _track_index; }
    void set_track_index(int i);
    int cell_index() const { return _cell_index; }
    void set_cell_index(int i);
    int design() const { return _design; }
    // This is also the WRITE accessor of the design property, so a QML assignment and a direct
    // call take the same route.
    Q_INVOKABLE void apply_design(int value);
    bool show_debug_label() const { return _show_debug_label; }
    void set_show_debug_label(bool on);
    QString debug_text() const;

    bool highlighted() const { return _highlighted; }
    bool dimmed() const { return _dimmed; }
    QVector4D modulate() const;
    // QVector4D compares its floats exactly, so a tint that is close to white but not equal to it
    // still counts as tinted.
    bool tinted() const { return modulate() != NO_TINT; }
    double highlight_phase() const { return _phase; }
    void set_highlight_phase(double p);

    QUrl icon_source() const { return _icon; }
    QColor icon_tint() const { return _icon_tint; }
    // Visibility follows from the URL, so there is no separate flag to keep in step. Code that
    // changes _icon must emit icon_changed, or both icon_source and icon_visible go stale in the
    // scene.
    bool icon_visible() const { return !_icon.isEmpty(); }
    double icon_rotation() const { return _icon_rotation; }
    void set_icon_rotation(double r);
    double icon_offset_x() const { return _icon_offset_x; }
    void set_icon_offset_x(double x);
    double icon_alpha() const { return _icon_alpha; }
    void set_icon_alpha(double a);
    QUrl decal_source() const { return _decal; }
    double decal_rotation() const { return _decal_rotation; }
    int idle_power() const { return _idle_power; }
    // The aura or sparkles behind the icon, while an idle effect shows one.
    QQuickItem *idle_fx_item() const { return _idle_item; }
    bool idle_tween_running() const;

    // The cell's place on the board's grid (-1 when it was not placed from a configuration).
    int grid_x() const { return _grid_x; }
    int grid_y() const { return _grid_y; }

    // QML can call only this map form; the struct overload below is not invokable and serves C++
    // callers.
    Q_INVOKABLE void apply_config(const QVariantMap &config);
    void apply_config(const LudoCellConfig &config);
    // An empty path hides the decal.
    Q_INVOKABLE void set_decal(const QString &texture, double rotation = 0);
    Q_INVOKABLE void set_highlighted(bool on);
    Q_INVOKABLE void set_dimmed(bool on);
    // An empty path hides the icon and stops its idle effect; an invalid tint is white.
    Q_INVOKABLE void set_power_icon(const QString &texture, const QColor &tint = QColor());
    Q_INVOKABLE void set_power_idle_fx(int power_type);

signals:
    // Carries the cell itself, so one slot can serve the whole board without asking for the
    // sender.
    void clicked(LudoCell *cell);
    void config_changed();
    void look_changed();
    void icon_changed();
    void decal_changed();

protected:
    // Qt delivers a press only for buttons the item accepts. LudoFocusController sets Qt::NoButton
    // on dimmed cells, so this handler is not reached for them.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void stop_idle_fx();
    QQuickItem *spawn_behind_icon(const QUrl &scene, const QVariantMap &props, double scale, double opacity);

    // A fresh cell has no kind, whereas a default LudoCellConfig is a Track cell.
    int _type = LudoCellType::None;
    int _owner = 0;
    // 0 is a real track index, Red's start, so -1 marks a cell off the path; generated() gives it
    // to yard and centre cells.
    int _track_index = -1;
    int _cell_index = 0;
    int _grid_x = -1;
    int _grid_y = -1;
    int _design = 1;
    bool _show_debug_label = false;
    bool _highlighted = false;
    bool _dimmed = false;
    double _phase = 0;
    // QPointer turns null when the tween is destroyed, so test it before use.
    QPointer<Tween> _highlight_tween;
    QUrl _icon;
    QColor _icon_tint = Qt::white;
    double _icon_rotation = 0;
    double _icon_offset_x = 0;
    double _icon_alpha = 1;
    QUrl _decal;
    double _decal_rotation = 0;
    int _idle_power = 0;
    QPointer<Tween> _idle_tween;
    QPointer<QQuickItem> _idle_item;
};
