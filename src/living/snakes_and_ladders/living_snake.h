#pragma once

#include "living/sprite_item.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QPointF>
#include <QRandomGenerator>
#include <QString>
#include <QTransform>
#include <qcoro/qcorotask.h>

class Actor;

// A snake of the snakes-and-ladders living board: a skin strip along a cubic curve from
// its head cell down to its tail cell that undulates, breathes, flicks its tongue, blinks,
// turns alert when a piece comes near, rears and bites, and carries a swallowed piece down
// its body as a glowing lump. Its head is a node of its own on the board's actors layer,
// so it sorts with the pieces. It only animates: the board says when it bites and carries.
class LivingSnake : public FxLayer
{
    Q_OBJECT
    Q_PROPERTY(double rear READ rear WRITE set_rear)
    Q_PROPERTY(double lunge READ lunge WRITE set_lunge)
    Q_PROPERTY(double raise READ raise WRITE set_raise)
    Q_PROPERTY(double ride READ ride WRITE set_ride)

public:
    static constexpr int N = 56;
    static constexpr double JOINT = 0.1075;
    static constexpr double BELLY = 0.148;
    static constexpr double TIP = 0.012;
    static constexpr double VIEW_TOP = 98.0;
    static inline const QString DIR = QStringLiteral("scenes/game/snakes_and_ladders/living/pieces/");
    static inline const QString HEAD = QStringLiteral("head_%1.png");
    static inline const QString OPEN = QStringLiteral("open_%1.png");
    static inline const QString SKIN = QStringLiteral("skin_%1.png");
    static inline const QString SHADOW = QStringLiteral("scenes/game/snakes_and_ladders/kit/strip_shadow.png");
    static inline const QString GLOW_DOT = QStringLiteral("scenes/match/dice_throw/fx/glow_dot.png");

    // A cell as the board hands it: its centre and size.
    struct Spot
    {
        QPointF p;
        double s = 0;
    };

    explicit LivingSnake(QQuickItem *parent = nullptr);
    ~LivingSnake() override;

    void setup(Spot from_cell, Spot to_cell, double face, const QString &jewel, const QJsonObject &meta,
               const QJsonArray &scale_y, QQuickItem *heads, int seed);

    void set_alert(bool on) { _alert_to = on ? 1.0 : 0.0; }
    QCoro::Task<> bite(Actor *victim);
    QCoro::Task<> carry(QColor colour);
    QPointF mouth_point() const;
    QPointF bite_spot() const;
    QPointF tail_point() const { return _pts.isEmpty() ? _tail : _pts.last(); }
    double length_cells() const;
    double face() const { return _face; }

    // The carry's length for a body of `cells` cells, and how high a neck at plate height
    // y with cell width cw rears (cells).
    static double carry_sec(double cells);
    static double rear_up(double neck_y, double cw);

    // What tests and the board read.
    double rear() const { return _rear; }
    void set_rear(double v) { _rear = v; }
    double lunge() const { return _lunge; }
    void set_lunge(double v) { _lunge = v; }
    double raise() const { return _raise; }
    void set_raise(double v) { _raise = v; }
    double ride() const { return _ride; }
    void set_ride(double v) { _ride = v; }
    double alert() const { return _alert; }
    double alert_target() const { return _alert_to; }
    double wave_phase() const { return _phase; }
    double next_flick() const { return _flick_in; }
    double next_blink() const { return _blink_in; }
    double waves() const { return _waves; }
    double amplitude() const { return _amp; }
    bool mouth_open() const { return _open; }
    double wag() const { return _wag; }
    QPointF neck() const { return _neck; }
    const QList<QPointF> &points() const { return _pts; }
    SpriteItem *head_node() const { return _head; }
    void step(double dt) { frame(dt); }

protected:
    void frame(double dt) override;
    bool wants_frames() const override { return _ready; }
    void own_sprites(QList<FxSprite> &out) override;

private:
    double cw_at(double y) const;
    QPointF curve(double t, double w0) const;
    void shape();
    QTransform pose() const;
    QPointF anchor(const char *key) const;
    void read_meta();
    void draw_head();
    void body_strip(QList<FxSprite> &out, const QList<double> &half, double factor, QPointF offset, const QString &tex,
                    const QColor &tint, double alpha, bool tiled) const;
    double rnd(double lo, double hi) { return lo + (hi - lo) * _rng.generateDouble(); }

    bool _ready = false;
    double _face = 1;
    QString _jewel;
    QJsonObject _meta;
    // Read once from the pieces data: the neck's width, the skin's size, the head's anchors.
    double _neck_w = 64, _skin_w = 256, _skin_h = 96, _eye_r = 12;
    QPointF _neck_px, _mouth_a, _lip_a, _eye_a;
    double _y0 = 0, _w0 = 1, _y1 = 1, _w1 = 1;
    QPointF _cell, _neck, _tail, _c1, _c2;
    double _waves = 1, _amp = 0.2;
    QColor _lid;
    QPointer<SpriteItem> _head;
    QPointer<QQuickItem> _heads;
    QList<QPointF> _pts;
    QList<double> _arc;
    double _t = 0, _phase = 0;
    double _alert = 0, _alert_to = 0;
    double _rear = 0, _lunge = 0, _raise = 0;
    bool _open = false;
    double _tongue = -1, _flick_in = 1;
    double _blink = 0, _blink_in = 1;
    double _ride = -1;
    QColor _rider;
    double _wag = 0;
    QRandomGenerator _rng;
};
