#pragma once

#include "game/snakes_and_ladders/snl_fx_material.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Camp;

// The campfire's warm light on the ground: its first child, which a host may move under
// another layer (the cave hangout lays it on its floor); the campfire keeps driving it.
class CampLight : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its campfire")
public:
    explicit CampLight(Camp *camp);
    QSizeF size() const { return _size; }
    QColor colour() const { return _colour; }
    void set_look(QSizeF size, const QColor &colour);
    QString dot;

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QSizeF _size;
    QColor _colour;
};

// A small fire of logs with a shader flame, the warm light on the ground, a halo, rising
// sparks and smoke. `lively` (0..1) makes it bigger and brighter with more sparks, and
// `burst()` throws a shower of sparks. Made in code and set up with `setup`; its sparks
// and puffs are short records drawn with it, gone when their life ends.
class Camp : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double lively READ lively WRITE set_lively NOTIFY lively_changed)
    Q_PROPERTY(double cell READ cell NOTIFY setup_done)

public:
    static inline const QString LOGS = QStringLiteral("scenes/match/living/props/fire.png");
    static inline const QString NOISE = QStringLiteral("scenes/match/arena/noise.png");
    static constexpr double MAX_STEP = 0.1;

    // A spark or a puff of smoke.
    struct Mote
    {
        bool spark = true;
        QPointF from, move;
        double life = 1, age = 0, opacity = 1, scale = 1;
        QColor colour;
    };

    explicit Camp(QQuickItem *parent = nullptr);
    ~Camp() override;

    // `dot` the glow picture, `add` an additive material (its light, halo and sparks add
    // light), `s` the size unit (the cell).
    Q_INVOKABLE void setup(const QString &dot, SnlFxMaterial *add, double s);
    double lively() const { return _lively; }
    void set_lively(double v);
    Q_INVOKABLE void burst();

    double cell() const { return _cell; }
    double current() const { return _n; }
    double clock() const { return _t; }
    double seed() const { return _seed; }
    bool is_setup() const { return _setup; }
    CampLight *light() const { return _light; }
    const QList<Mote> &motes() const { return _motes; }
    int sparks_flown() const { return _sparks_flown; }
    // What the frame step left: the flame's power and the halo's and light's looks.
    double flame_power() const { return 1 + 0.55 * _n; }
    double flicker() const;
    QSizeF halo_size() const;
    QColor halo_colour() const;
    void set_seed(quint32 s) { _rng.seed(s); }
    void step(double dt);

signals:
    void lively_changed();
    void setup_done();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    double rnd(double lo, double hi) { return lo + (hi - lo) * _rng.generateDouble(); }
    void frame(double dt);
    void fly(bool spark, const QColor &colour, double size, double rise, double opacity);
    void drive_light();

    double _cell = 80.0;
    double _lively = 0.0;
    double _n = 0.0;
    double _t = 0;
    double _spark_t = 0.5, _smoke_t = 0.4;
    double _seed = 0;
    bool _setup = false;
    QString _dot;
    QPointer<SnlFxMaterial> _add;
    QPointer<CampLight> _light;
    QList<Mote> _motes;
    int _sparks_flown = 0;
    QRandomGenerator _rng;
    quint64 _tick_id = 0;
};
