#pragma once

#include "living/sprite_item.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRandomGenerator>
#include <QRectF>

// A swarm of small glowing dots wandering inside home rectangles: the living boards'
// fireflies and, with a drift, their rising motes. The flies are made once, when the
// swarm first enters a window, from the settings given before; they can be scattered from
// a point, drawn toward one and blown by a gust. (The cave's Fireflies, a layer above the
// boards' base, draws the backdrop's swarms.)
class BoardSwarm : public SpriteItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    struct Fly
    {
        QPointF pos, vel, kick;
        QRectF home;
        double phase = 0, speed = 0, radius = 0;
    };

    explicit BoardSwarm(QQuickItem *parent = nullptr);
    ~BoardSwarm() override;

    // Settings (before the swarm enters a window).
    QString dot;
    QList<QRectF> homes;
    int per_home = 8;
    QColor color = QColor::fromRgbF(1.0f, 0.8f, 0.42f);
    QPointF radius_px{7.0, 13.0};
    QPointF speed{10.0, 26.0};
    QPointF drift{0, 0};
    double blink = 0.45;
    double alpha = 0.9;
    bool additive = true;

    void scatter(QPointF from, double strength = 170);
    void attract(QPointF p, double seconds = 4);
    void gust(QPointF dir, double seconds = 4);
    // The arena repaints the motes.
    void set_color(const QColor &c) { color = c; }
    void set_seed(quint32 s) { _rng.seed(s); }

    const QList<Fly> &flies() const { return _flies; }
    void step(double dt);

private:
    void make();
    void draw();
    double rnd(double lo, double hi) { return lo + (hi - lo) * _rng.generateDouble(); }

    QList<Fly> _flies;
    bool _made = false;
    double _t = 0;
    QPointF _gust;
    double _gust_left = 0;
    QPointF _attract;
    double _attract_left = 0;
    QRandomGenerator _rng;
    quint64 _tick_id = 0;
};
