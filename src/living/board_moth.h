#pragma once

#include "living/sprite_item.h"

#include <QColor>
#include <QPointF>
#include <QRandomGenerator>
#include <QSizeF>
#include <QString>

// A moth circling a lantern above a living board: it loops round the light, now and then
// seeks the glass and rests on it with a shiver, and flies up and away when the board
// startles it. Its origin is the centre of the lamp; it is lit by the lamp, never fully
// dark, and drawn dark while it sits in front of the glass.
class BoardMoth : public SpriteItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    // The cave's flap sheet (four frames side by side): one moth drawing for both.
    static inline const QString SHEET = QStringLiteral("scenes/shared/b_background/creatures/moth_flap.png");

    explicit BoardMoth(QQuickItem *parent = nullptr);
    ~BoardMoth() override;

    // Settings.
    QString sheet = SHEET;
    QPointF loop_radii{90, 60};
    double size = 26;
    QSizeF glass{42, 55}; // half-extents

    void startle();
    // Reseeds and starts again from the first frame's state (tests step it deterministically).
    void set_seed(quint32 s);
    void step(double dt);

    // ---- what tests read
    QPointF pos() const { return _pos; }
    QPointF vel() const { return _vel; }
    bool resting() const { return _rest > 0; }
    double glass_left() const { return _glass_left; }
    int pose() const { return _pose; }
    double angular_speed() const { return _ang_speed; }
    // Where it rests: part way up the glass.
    QPointF rest_point() const { return QPointF(glass.width() * 0.5, -glass.height() * 0.4); }
    // Colour and opacity at a position (the drawing's rule).
    QColor colour_at(QPointF p) const;

signals:
    void startled();

private:
    void restart();
    void draw();
    double rnd(double lo, double hi) { return lo + (hi - lo) * _rng.generateDouble(); }

    QPointF _pos, _vel;
    double _angle = 0, _ang_speed = 2.6;
    double _rest = 0, _glass_left = 0, _pose_left = 0;
    int _pose = 0;
    QRandomGenerator _rng;
    quint64 _tick_id = 0;
};
