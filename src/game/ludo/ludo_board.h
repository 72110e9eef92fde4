#pragma once

#include "shared/ui/ui_control.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariantList>

#include "game/ludo/ludo_cell.h"
#include "game/ludo/ludo_token.h"

// The classic ludo board: every cell and pawn, indexed by the server's numbers. It turns
// itself so the local colour's corner is at the bottom left (and its pawns, pickups and
// trophy against it, so they stay upright), scales pawns and pickups with its width and
// marks the local goal. It decides nothing about the game.
class LudoBoard : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LudoBoardBase)
    Q_PROPERTY(QString token_container_path MEMBER _token_container_path)
    Q_PROPERTY(QString power_overlay_container_path MEMBER _power_overlay_container_path)
    Q_PROPERTY(int design READ design WRITE set_design NOTIFY design_changed)
    Q_PROPERTY(QVariantList cell_configs READ cell_configs CONSTANT)
    Q_PROPERTY(double grid_fraction READ grid_fraction CONSTANT)
    Q_PROPERTY(int local_color READ local_color NOTIFY local_color_changed)
    Q_PROPERTY(int goal_color READ goal_color NOTIFY local_color_changed)
    // The focus dim of the board's picture and pickups (white: none).
    Q_PROPERTY(QColor focus_tint READ focus_tint WRITE set_focus_tint NOTIFY focus_tint_changed)

public:
    enum PlayerColor { None = 0, Yellow = 1, Blue = 2, Red = 3, Green = 4 };
    Q_ENUM(PlayerColor)

    static constexpr int RED_START_TRACK = 0;
    static constexpr int BLUE_START_TRACK = 13;
    static constexpr int YELLOW_START_TRACK = 26;
    static constexpr int GREEN_START_TRACK = 39;
    static inline const QList<int> SAFE_ZONE_POSITIONS{0, 8, 13, 21, 26, 34, 39, 47};
    static constexpr int CENTER_INDEX = 72;
    static constexpr double KIT_BOARD_PX = 1040;
    static constexpr double PICKUP_PX = 48;
    // One cell of the grid as a fraction of the board's width.
    static constexpr double CELL_FRACTION = 0.06177778;
    static inline const QString TrophyDecal = QStringLiteral("assets/ui/b/icons/icon_cup.png");
    static inline const QString PICKUP_SCENE = QStringLiteral("qrc:/qt/qml/Torva/Game/Ludo/PickupImage.qml");

    explicit LudoBoard(QQuickItem *parent = nullptr);

    int design() const { return _design; }
    Q_INVOKABLE void set_design(int value);
    QVariantList cell_configs() const;
    double grid_fraction() const { return CELL_FRACTION; }
    int local_color() const { return _local_color; }
    int goal_color() const { return _goal_color; }
    // The board's turn in degrees, clockwise on screen.
    double board_rotation() const { return rotation(); }
    static double rotation_for(int color);

    Q_INVOKABLE LudoCell *get_cell_by_track_index(int i);
    Q_INVOKABLE LudoCell *get_start_slot(int color, int cell_index);
    Q_INVOKABLE LudoCell *get_center();
    Q_INVOKABLE LudoCell *get_center_for_color(int color);
    Q_INVOKABLE LudoToken *get_token(int color, int token_index);
    QList<LudoToken *> all_tokens();
    QList<LudoCell *> all_cells() const;
    Q_INVOKABLE QPointF get_cell_center_local(QQuickItem *cell) const;
    Q_INVOKABLE void clear_highlights();
    Q_INVOKABLE void highlight_tracks(const QVariantList &track_indices, int owner_color = 0);
    // The state's PowerCells records, each with TrackIndex.
    Q_INVOKABLE void render_power_cells(const QVariantList &cells);
    Q_INVOKABLE void refresh_power_pickup_icons();
    Q_INVOKABLE void set_goal_marker(int color);
    Q_INVOKABLE void set_local_color(int color);
    Q_INVOKABLE double pawn_scale() const;
    QColor focus_tint() const { return _focus_tint; }
    void set_focus_tint(const QColor &c);
    Q_INVOKABLE QQuickItem *background() const;
    Q_INVOKABLE QQuickItem *power_overlay_container() const;
    QQuickItem *token_container() const;
    QList<QQuickItem *> pickup_images() const;
    static QString pickup_icon_path();

    // Rebuilds the cell and token indexes (cells first); done on entry and after the
    // children change.
    void build_indexes();
    // Places every cell that came from a configuration on the 15 x 15 grid.
    void layout_grid();

signals:
    void focus_tint_changed();
    void design_changed();
    void local_color_changed();

protected:
    void _ready() override;
    void geometryChange(const QRectF &now, const QRectF &old) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void updatePolish() override;

private:
    void ensure_indexes();
    void apply_pawn_scale();
    void apply_upright();
    void size_pickup(QQuickItem *image) const;
    QQuickItem *make_pickup(int index);

    QString _token_container_path = QStringLiteral("TokenContainer");
    QString _power_overlay_container_path = QStringLiteral("PowerCellOverlayContainer");
    QColor _focus_tint = Qt::white;
    int _design = 1;
    int _local_color = None;
    int _goal_color = -1;
    QPointer<LudoCell> _goal_cell;
    bool _dirty = true;
    QHash<int, QPointer<LudoCell>> _cells_by_track_index;
    QHash<QPair<int, int>, QPointer<LudoCell>> _start_slots;
    QHash<int, QPointer<LudoCell>> _center_cells_by_owner;
    QPointer<LudoCell> _center_cell;
    QHash<QPair<int, int>, QPointer<LudoToken>> _tokens;
    QList<QPointer<QQuickItem>> _pickups;
    QSet<int> _last_pickup_tracks;
    bool _rendered = false;
};
