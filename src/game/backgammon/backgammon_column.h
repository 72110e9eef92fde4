/*
 * Keeps the state of one checker stack and exposes it as properties for a QML scene to draw. The
 * sizing settings can be written by the scene, while position, direction, highlight and checker
 * count come in through methods and can only be read back as properties. The signals split the
 * properties into groups, so a change of marker need not make the scene read the label again. C++
 * callers also use it for measuring: the game controller reads the checker count, the direction
 * and the stack rectangle to find room for the Roll button.
 */
#pragma once

#include "game/backgammon/backgammon_records.h"
#include "shared/ui/ui_control.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QRectF>
#include <optional>

// Only pointers to the checker type appear below, so a source file needs the checker's own header
// before it can call into one.
class BackgammonBead;
class QQmlComponent;

// One column of the classic board: a point, a bar or a tray. It stacks checkers so that
// any number fits, shows its highlight state with a pulse and a slot marker, raises its
// top checker when it is the selected origin, lends its top checker to the board's
// flights and reports taps. Its stack geometry keeps the Roll button and the thrown dice
// off the checkers. The scene binds its background, outline, ring and label to the
// properties below.
class BackgammonColumn : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BackgammonColumnBase)
    Q_PROPERTY(int point_index READ point_index NOTIFY configured)
    Q_PROPERTY(int stack_direction READ stack_direction NOTIFY configured)
    Q_PROPERTY(double bead_overlap MEMBER bead_overlap NOTIFY settings_changed)
    Q_PROPERTY(double bead_width_ratio MEMBER bead_width_ratio NOTIFY settings_changed)
    Q_PROPERTY(double bead_max_size MEMBER bead_max_size NOTIFY settings_changed)
    Q_PROPERTY(bool tray MEMBER tray NOTIFY settings_changed)
    Q_PROPERTY(int visual_state READ visual_state NOTIFY look_changed)
    Q_PROPERTY(QColor fill_color READ fill_color NOTIFY look_changed)
    Q_PROPERTY(QColor border_color READ border_color NOTIFY look_changed)
    Q_PROPERTY(bool background_flipped READ background_flipped NOTIFY configured)
    Q_PROPERTY(QString label_text READ label_text NOTIFY configured)
    Q_PROPERTY(bool label_visible READ label_visible NOTIFY configured)
    Q_PROPERTY(bool marker_visible READ marker_visible NOTIFY marker_changed)
    Q_PROPERTY(QRectF marker_rect READ marker_rect NOTIFY marker_changed)
    Q_PROPERTY(bool ring_visible READ ring_visible NOTIFY marker_changed)
    Q_PROPERTY(QRectF ring_rect READ ring_rect NOTIFY marker_changed)
    Q_PROPERTY(QColor ring_color READ ring_color NOTIFY look_changed)
    Q_PROPERTY(int bead_count READ bead_count NOTIFY beads_changed)
    // Set when the column is itself the running scene (a development view).
    Q_PROPERTY(bool development_view MEMBER development_view NOTIFY settings_changed)

public:
    // Both visual_state and set_state carry these values as plain int, so QML code that compares
    // against numbers depends on them staying as they are.
    enum ColumnVisualState { Normal = 0, Available = 1, Selected = 2, Destination = 3, Disabled = 4 };
    Q_ENUM(ColumnVisualState)
    enum ColumnStackDirection { TopDown = 0, BottomUp = 1 };
    Q_ENUM(ColumnStackDirection)

    static constexpr double TRAY_PIECE = 40.0 / 86.0;
    // The step is smaller than the piece, 27 against 40 parts of 86, so pieces laid one step apart
    // overlap by 13 of those parts.
    static constexpr double TRAY_STEP = 27.0 / 86.0;
    static constexpr double TOP_SELECTED_SCALE = 1.15;
    static constexpr double TOP_RING_PAD = 3.0;
    static constexpr double MARKER_PAD = 4.0;
    // Alpha is 0, so painting with this colour leaves what lies beneath it unchanged. The colours
    // are inline variables, which lets the header define them in each source file that includes it
    // and still yield one object.
    static inline const QColor NORMAL_COLOR = QColor::fromRgbF(0, 0, 0, 0);
    static inline const QColor AVAILABLE_COLOR = QColor::fromRgbF(0.255f, 0.804f, 0.808f, 0.3f);
    static inline const QColor AVAILABLE_BORDER = QColor::fromRgbF(0.255f, 0.804f, 0.808f, 0.9f);
    static inline const QColor SELECTED_COLOR = QColor::fromRgbF(0.973f, 0.851f, 0.549f, 0.4f);
    static inline const QColor SELECTED_BORDER = QColor::fromRgbF(0.973f, 0.851f, 0.549f, 1.0f);
    static inline const QColor DESTINATION_COLOR = QColor::fromRgbF(0.561f, 0.941f, 0.918f, 0.46f);
    static inline const QColor DESTINATION_BORDER = QColor::fromRgbF(0.706f, 0.973f, 0.953f, 1.0f);
    static inline const QColor DISABLED_COLOR = QColor::fromRgbF(0.08f, 0.1f, 0.13f, 0.45f);
    static inline const QString BEAD_SCENE = QStringLiteral("qrc:/qt/qml/Torva/Game/Backgammon/BackgammonBead.qml");

    explicit BackgammonColumn(QQuickItem *parent = nullptr);

    // Setting one of these through its property emits settings_changed when the value differs. A
    // plain C++ assignment to the member emits nothing, so the scene's bindings would not notice
    // it.
    double bead_overlap = 0.8;
    double bead_width_ratio = 0.82;
    double bead_max_size = 140.0;
    bool tray = false;
    bool development_view = false;

    // Slot i of a stack of `count` checkers in a container of `size` (pure geometry).
    struct Geometry
    {
        // The first three defaults repeat those of the column's own settings (0.8, 0.82, 140), so
        // a change to one set has to be made in the other to keep them equal.
        double overlap = 0.8;
        double width_ratio = 0.82;
        double max_size = 140.0;
        bool tray = false;
        bool bottom_up = true;
    };
    // Static, with the container size and settings passed in, so a slot can be worked out without
    // a column object.
    static QRectF slot_rect(int i, int count, QSizeF size, const Geometry &g);
    QRectF slot(int i, int count) const;

    int point_index() const { return _point_index; }
    int stack_direction() const { return _direction; }
    int visual_state() const { return _state; }
    QColor fill_color() const;
    QColor border_color() const;
    QColor ring_color() const;
    bool background_flipped() const { return _direction == TopDown; }
    // Indexes count from 0 and labels from 1: index 0 reads "1" and index 23 reads "24".
    QString label_text() const { return QString::number(_point_index + 1); }
    bool label_visible() const { return _show_index; }
    bool marker_visible() const { return _marker_visible; }
    QRectF marker_rect() const { return _marker_rect; }
    bool ring_visible() const { return _ring_visible; }
    QRectF ring_rect() const { return _ring_rect; }
    // Counts list entries, including one whose checker has since been destroyed and now reads as
    // null.
    int bead_count() const { return int(_beads.size()); }
    // Returns a reference to the live list, so a caller that changes the column while looping
    // should copy it first, and each entry needs a null test.
    const QList<QPointer<BackgammonBead>> &beads() const { return _beads; }
    bool top_selected() const { return _top_selected; }
    bool pulsing() const { return _pulse_id != 0; }

    Q_INVOKABLE void configure(int point_idx, int direction, bool show_index = false);
    Q_INVOKABLE void set_state(int state);
    void set_beads(int count, Backgammon::PieceColor color, bool animate = true);
    // Lets QML and other meta-object callers pass the colour as a number, since set_beads itself
    // is not invokable. color_of turns the number into the enum first.
    Q_INVOKABLE void set_beads_number(int count, int color, bool animate = true)
    {
        set_beads(count, Backgammon::color_of(color), animate);
    }
    Q_INVOKABLE void clear();
    Q_INVOKABLE void set_top_selected(bool on);
    BackgammonBead *detach_top_bead(QQuickItem *reparent_to);
    // The result may be empty, so callers must test it before use. The method below returns its
    // pair without that option.
    std::optional<QPointF> get_top_bead_global_position() const;
    QPair<QPointF, QSizeF> get_next_bead_global_position() const;
    // The controller compares this with a rectangle built by mapToScene, so the result must stay
    // in scene coordinates. It uses the bottom edge for a TopDown stack and the top edge for a
    // BottomUp one.
    Q_INVOKABLE QRectF stack_rect_global(int n) const;
    // The column's own rectangle in scene coordinates.
    QRectF global_rect() const;
    QQuickItem *container() const { return _container; }

signals:
    void column_clicked(int point_index);
    void configured();
    void settings_changed();
    void look_changed();
    void marker_changed();
    void beads_changed();

protected:
    void _ready() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    Geometry geometry() const;
    QSizeF container_size() const;
    void layout_beads(bool animate);
    void refresh_top_and_marker();
    void place_marker();
    void place_ring();
    void start_pulse();
    void stop_pulse();
    void pulse_frame(double dt);
    BackgammonBead *make_bead();

    int _point_index = 0;
    int _direction = BottomUp;
    bool _show_index = false;
    int _state = Normal;
    // QPointer entries turn null when their checker is deleted elsewhere, so the list never holds
    // a dangling pointer.
    QList<QPointer<BackgammonBead>> _beads;
    QPointer<QQuickItem> _container;
    QPointer<QQmlComponent> _bead_component;
    bool _top_selected = false;
    bool _marker_visible = false;
    QRectF _marker_rect;
    bool _ring_visible = false;
    QRectF _ring_rect;
    // 0 means that no pulse runs. pulsing() looks at nothing else, so the id has to return to 0
    // when a pulse ends.
    quint64 _pulse_id = 0;
    double _pulse_t = 0.0;
    double _pulse_k = 1.0;
    bool _layout_pending = false;
};
