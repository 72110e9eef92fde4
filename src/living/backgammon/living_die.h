#pragma once

#include "living/backgammon/board_sprite.h"

#include <QColor>
#include <QPointer>
#include <QPointF>
#include <QRandomGenerator>
#include <QString>
#include <qcoro/qcorotask.h>


class Tween;

// One die of the backgammon living board's own dice (play without the match's thrown
// dice): a face from a sheet of 16 tumble columns by 12 rows (two views of each value),
// its soft shadow and the roll prompt's glow. It tumbles through a throw with three
// bounces, hops between rest places and dims when spent; one movement at a time.
//
// The item sits at the die's foot point inside the board's actors layer; its z is the
// drawing layer (0 at rest, 4 in the air). The shadow is a sibling item on layer -1.
class LivingDie : public BoardSprite
{
    Q_OBJECT

public:
    static constexpr double SIDE_PX = 65.3;
    static constexpr int COLS = 16;
    static constexpr int ROWS = 12;
    static constexpr int AIR = 4;
    static inline const QColor SPENT = QColor::fromRgbF(0.6f, 0.55f, 0.52f);
    static inline const QColor WAIT_GLOW = QColor::fromRgbF(1.0f, 0.78f, 0.35f);

    struct Pose
    {
        int row = 0;
        int col = 0;
        double k = 1;
        QPointF face_at;
        QPointF glow_at;
        QPointF glow_scale;
        QPointF shadow_at;
        QPointF shadow_scale;
        double shadow_alpha = 0;
    };
    static Pose pose_of(int value, int yaw, int roll, double z, double size);
    // The three bounces of a throw: the height at t (0..1) for an arc of h pixels.
    static double bounce(double t, double h);

    explicit LivingDie(QQuickItem *parent = nullptr);
    ~LivingDie() override;

    // The face sheet, the glow dot and the additive blend of the glow.
    void setup(const QString &tex, const QString &dot, bool add = true);
    QPointF center() const;

    // To `to`, ending at size s, with an arc of h pixels over dur seconds.
    QCoro::Task<bool> hop(QPointF to, double s, double h, double dur);
    // From `from` at size s0 to `to` at size s1, showing v, tumbling in direction dir (±1).
    QCoro::Task<bool> throw_to(QPointF from, QPointF to, double s0, double s1, int v, int dir, double h, double dur);

    // ---- fields
    int value = 1;
    int yaw = 0;
    int roll = 0;
    double z = 0;
    double size = 70;
    bool spent = false;
    bool waiting = false;

    void set_value(int v);
    void set_yaw(int y);
    int layer() const { return _layer; }
    const Pose &pose() const { return _pose_now; }
    QColor face_color() const { return _face; }
    QColor glow_tint() const { return _glow_tint; }
    // The seed of the tumble's length (tests make it repeatable).
    void seed(quint32 s) { _rng.seed(s); }

    void _pose();

protected:
    void on_frame(double dt) override;

private:
    void set_layer(int layer);

    QString _tex, _dot;
    bool _add = true;
    int _layer = 0;
    Pose _pose_now;
    QColor _face = Qt::white;
    QColor _glow_tint = QColor(0, 0, 0, 0);
    QPointer<StageSprite> _glow;
    QRandomGenerator _rng;
};
