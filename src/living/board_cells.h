#pragma once

#include "living/sprite_item.h"

#include <QColor>
#include <QJsonArray>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <array>

// The board's cells as a layer over the plate: single cells lift (a piece lands, a cell
// pops), glow (a flash, a chase along a lane) and ripple in a shock wave. A cell drawn over
// by board art never moves and flashes weaker. The layer works only while something on it
// moves, and clears itself with one last redraw. Out-of-range cells are ignored.
class BoardCells : public FxLayer
{
    Q_OBJECT
    QML_ELEMENT

public:
    static inline const QColor WALL = QColor::fromRgbF(0.3f, 0.22f, 0.17f);
    static constexpr double GAP = 0.94;
    static constexpr double PRESS_SEC = 0.34;
    static constexpr double POP_SEC = 0.42;
    static constexpr double FLASH_RISE = 0.06;

    struct Tile
    {
        std::array<QPointF, 4> q;  // corners pulled toward their mean
        std::array<QPointF, 4> uv; // those corners over the plate size
        QPointF p;
        double s = 0;
    };

    explicit BoardCells(QQuickItem *parent = nullptr);

    // Cells as the board gives them: {p: [x, y], q: four [x, y] corners far-left,
    // far-right, near-right, near-left, s}, in plate pixels. A plate size of zero takes the
    // texture's.
    void setup(const QString &texture, const QJsonArray &cells, QSizeF plate_px = QSizeF());
    void set_painted_over(const QSet<int> &tiles) { _painted_over = tiles; }

    double lift(int i) const;
    double glow(int i) const { return valid(i) ? _glow[i] : 0.0; }
    QColor glow_colour(int i) const { return valid(i) ? _glow_col[i] : QColor(); }
    void press(int i, const QColor &colour, double hold = 1.6, double k = 1.0);
    void pop(int i, double h, double delay = 0.0, double dur = POP_SEC);
    void flash(int i, const QColor &colour, double delay = 0.0, double hold = 0.7, double k = 0.6);
    void shock(QPointF p, double h, double reach, double speed = 900.0, const QColor &colour = Qt::transparent);
    void chase(const QList<int> &list, const QColor &colour, double step = 0.08, double h = 5.0, double k = 0.7);

    int count() const { return int(_tiles.size()); }
    const Tile &tile(int i) const { return _tiles[i]; }
    bool busy() const { return !_moves.isEmpty() || !_flashes.isEmpty(); }
    const QList<int> &order() const { return _order; }

    // The per-frame step (the layer's own ticker calls it; tests may too).
    void step(double dt);

protected:
    void frame(double dt) override;
    bool wants_frames() const override { return busy() || FxLayer::wants_frames(); }
    void own_sprites(QList<FxSprite> &out) override;

private:
    struct Move
    {
        int tile;
        double time, duration, height;
        int kind; // 1 press, 0 pop
    };
    struct Flash
    {
        int tile;
        double time;
        QColor colour;
        double hold, strength;
    };
    bool valid(int i) const { return i >= 0 && i < _tiles.size(); }

    QString _texture;
    QList<Tile> _tiles;
    QList<double> _lift, _glow;
    QList<QColor> _glow_col;
    QSet<int> _painted_over;
    QList<int> _order;
    QList<Move> _moves;
    QList<Flash> _flashes;
};
