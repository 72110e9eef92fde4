#pragma once

#include "game/snakes_and_ladders/snl_fx_material.h"

#include <QColor>
#include <array>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QUrl>

class Tween;

// One ladder over the board picture: two rails past both cell centres, even rungs, end
// caps and a soft shadow, all in board units, drawn from four pictures in four batches
// (shadows, rungs, rails, caps); with a picture missing it draws nothing.
class SnlKitLadder : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl rail_tex MEMBER _rail_tex NOTIFY pictures_changed)
    Q_PROPERTY(QUrl rung_tex MEMBER _rung_tex NOTIFY pictures_changed)
    Q_PROPERTY(QUrl cap_tex MEMBER _cap_tex NOTIFY pictures_changed)
    Q_PROPERTY(QUrl shadow_tex MEMBER _shadow_tex NOTIFY pictures_changed)
    Q_PROPERTY(int from_cell READ from_cell NOTIFY cells_changed)
    Q_PROPERTY(int to_cell READ to_cell NOTIFY cells_changed)
    Q_PROPERTY(double tint_r READ tint_r WRITE set_tint_r NOTIFY tint_changed)
    Q_PROPERTY(double tint_g READ tint_g WRITE set_tint_g NOTIFY tint_changed)
    Q_PROPERTY(double tint_b READ tint_b WRITE set_tint_b NOTIFY tint_changed)

public:
    static constexpr double GRID = 963.7;
    static constexpr double TUBE_D = 130.0;
    static constexpr double STRIP_H = 136.0;
    static constexpr double RUNG_UNITS_PX = 25.0 / 18.0;
    static constexpr double GAP = 44.0;
    static constexpr double RAIL_HW = 5.6;
    static constexpr double RUNG_STEP = 32.0;
    static constexpr double OVER = 12.0;
    static constexpr QPointF SHADOW_OFF{1.5, 4.0};

    explicit SnlKitLadder(QQuickItem *parent = nullptr);
    ~SnlKitLadder() override;

    Q_INVOKABLE void setup(int bottom_cell, int top_cell);
    Q_INVOKABLE void glow();
    Q_INVOKABLE bool covers(QRectF rect) const;

    int from_cell() const { return _from; }
    int to_cell() const { return _to; }
    QPointF from_c() const { return _from_c; }
    QPointF to_c() const { return _to_c; }
    // Rails from p0 to p1; 0 when the centres coincide.
    double rail_length() const;
    int rung_count() const;
    // Board-unit centres of the rungs.
    QList<QPointF> rung_centers() const;
    QColor tint() const { return QColor::fromRgbF(std::min(1.0, _tint[0]), std::min(1.0, _tint[1]), std::min(1.0, _tint[2])); }
    double tint_r() const { return _tint[0]; }
    double tint_g() const { return _tint[1]; }
    double tint_b() const { return _tint[2]; }
    void set_tint_r(double v) { _tint[0] = v; emit tint_changed(); update(); }
    void set_tint_g(double v) { _tint[1] = v; emit tint_changed(); update(); }
    void set_tint_b(double v) { _tint[2] = v; emit tint_changed(); update(); }
    // Triangles drawn at the last frame (0 when a picture is missing).
    int triangle_count() const { return _last_triangles; }

    enum Batch { SHADOWS = 0, RUNGS = 1, RAILS = 2, CAPS = 3 };
    // The four batches in board units, for the rung and cap pictures' pixel sizes.
    std::array<SnlGpu::Vertices, 4> batches(QSizeF rung_px, QSizeF cap_px) const;
    // The four pictures, read through the asset resolver; false when one is missing.
    bool pictures_ready() const;

    static inline const QString KIT = QStringLiteral("scenes/game/snakes_and_ladders/kit/ladder/");

signals:
    void pictures_changed();
    void cells_changed();
    void tint_changed();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &now, const QRectF &old) override;

private:
    bool degenerate() const;

    QUrl _rail_tex, _rung_tex, _cap_tex, _shadow_tex;
    int _from = 0;
    int _to = 0;
    QPointF _from_c, _to_c;
    double _tint[3] = {1, 1, 1};
    QPointer<Tween> _glow;
    int _last_triangles = 0;
};
