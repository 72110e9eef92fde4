#pragma once

#include "living/sprite_item.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>

// A ladder of the snakes-and-ladders living board, drawn in the board's perspective: two
// wooden rails, lashed rungs and their shadows as textured strips. It only draws; a rung
// dips and brightens when the board steps a piece onto it.
class LivingLadder : public FxLayer
{
    Q_OBJECT

public:
    using Map = std::function<QPointF(QPointF)>;
    using Width = std::function<double(double)>;

    static constexpr double RAIL = 0.21;
    static constexpr double OVER = 0.27;
    static constexpr double POLE_HW = 0.057;
    static constexpr double LASH0 = 78.0, LASH1 = 435.0;
    static constexpr double END = 44.0;
    static constexpr double DIP_FALL = 2.4;
    static inline const QString POLE = QStringLiteral("scenes/game/snakes_and_ladders/living/pieces/pole.png");
    static inline const QString RUNG = QStringLiteral("scenes/game/snakes_and_ladders/living/pieces/rung.png");
    static inline const QString SHADOW = QStringLiteral("scenes/game/snakes_and_ladders/kit/strip_shadow.png");

    explicit LivingLadder(QQuickItem *parent = nullptr);

    // Foot and top in grid units (cell centres), the grid-to-plate map, the cell width at a
    // plate height.
    void setup(QPointF a, QPointF b, Map map, Width cw);
    int rungs() const { return _n; }
    QPointF rung_point(int i) const;
    void step(int i);
    double dip(int i) const { return i >= 0 && i < _dips.size() ? _dips[i] : 0.0; }

    // The rung count for a span of `length` grid units.
    static int rungs_for(double length);
    // The (distance, u) stops of a rail strip of length L whose cell width is cw, for a
    // pole picture of tw x th pixels: whole end caps, the wood between mirrored back and forth.
    static QList<QPointF> wood_stops(double L, double cw, QSizeF pole_px);

protected:
    void frame(double dt) override;
    bool wants_frames() const override;
    void own_sprites(QList<FxSprite> &out) override;

private:
    void strip(QList<FxSprite> &out, QPointF p0, QPointF p1, double factor, const QString &tex, const QColor &tint,
               double alpha, QPointF offset, bool single) const;

    QPointF _a, _b;
    Map _map;
    Width _cw;
    int _n = 3;
    QList<double> _dips;
};
