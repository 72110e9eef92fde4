#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVector4D>

// The simple one-shot effects of the ludo powers: tints, pulses, a spin and a flying icon.
// A tint is written to the target's `modulate` (a colour or a four-vector whose channels
// may pass 1); it keeps the target's alpha, and "back" returns to the colour and scale the
// target had when the effect began.
class LudoPowerVfx
{
public:
    static void play_tornado_spin(QQuickItem *token);
    static void play_shield_pulse(QQuickItem *panel);
    static void play_double_dice_bump(QQuickItem *dice_button);
    static void play_freeze_vfx(QQuickItem *panel);
    static void play_reverse_vfx(QQuickItem *panel);
    static void play_speed_boost_vfx(QQuickItem *panel);
    static void play_swap_vfx(QQuickItem *actor_panel, QQuickItem *victim_panel);
    // The icon is a packaged picture path or URL.
    static QQuickItem *play_thief_fly(QQuickItem *overlay_parent, const QString &icon, QPointF start_global,
                                      QPointF end_global);

    // The target's current modulation as a four-vector (white when it has none).
    static QVector4D modulate_of(const QObject *target);
    static void write_modulate(QObject *target, QVector4D rgb_keep_alpha);
    // Tints to `tint` (and scales by `scale` times the start scale) over `in`, then back over `out`.
    static void pulse(QQuickItem *target, QVector4D tint, double in, double out, double scale = 1.0);
};

// Drives a tint from one colour to another as its phase runs 0..1.
class VfxTintDriver : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double phase READ phase WRITE set_phase)
public:
    VfxTintDriver(QObject *target, QVector4D from, QVector4D to);
    double phase() const { return _phase; }
    void set_phase(double p);
    void retarget(QVector4D from, QVector4D to);

private:
    QPointer<QObject> _target;
    QVector4D _from, _to;
    double _phase = 0;
};
