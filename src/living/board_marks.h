#pragma once

#include "living/sprite_item.h"

#include <QColor>
#include <QList>
#include <QPointF>

// The board's layer of pulsing highlight quads (the places a move may go), and of the
// effects drawn at its level (the speed streak's ghosts). It redraws every frame only
// while it holds quads.
class BoardMarks : public FxLayer
{
    Q_OBJECT
    QML_ELEMENT

public:
    struct Quad
    {
        QList<QPointF> points;
        QColor colour;
    };

    explicit BoardMarks(QQuickItem *parent = nullptr);

    void set_quads(const QList<Quad> &list);
    const QList<Quad> &quads() const { return _quads; }
    double pulse() const { return 0.5 + 0.5 * std::sin(5 * _t); }

protected:
    void frame(double dt) override;
    bool wants_frames() const override { return !_quads.isEmpty() || FxLayer::wants_frames(); }
    void own_sprites(QList<FxSprite> &out) override;

private:
    QList<Quad> _quads;
    double _t = 0;
};
