#pragma once

#include "shared/ui/fx/fx_emitters.h"

#include <QPointer>

class Tween;

// The burst where a power took effect, one look per power in the ludo power order
// (variant = ludo power number - 1). The look is taken when the effect enters the tree,
// so the variant is set before it is added; play() bursts once and `finished` follows
// when the last particle has faded.
class PowerFx : public FxEmitter
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PowerFxBase)

public:
    enum PowerVariant
    {
        TORNADO = 0,
        SWAP = 1,
        SHIELD = 2,
        THIEF = 3,
        DOUBLE_DICE = 4,
        FREEZE = 5,
        REVERSE = 6,
        SPEED_BOOST = 7,
    };
    Q_ENUM(PowerVariant)

    // The longest a particle lives (seconds): lifespan plus its variation in the scene.
    static constexpr double LONGEST_LIFE = 1.1;

    using FxEmitter::FxEmitter;

    Q_INVOKABLE void play();
    static QString texture_name(int variant);
    static QColor colour_of(int variant);

signals:
    void finished();

protected:
    Look look_of(int variant) const override;

private:
    QPointer<Tween> _done;
};

// The trail behind a moving piece. StartTrail/StopTrail turn the emission on and off;
// the look and the initial speed are taken when the trail enters the tree.
class TrailFx : public FxEmitter
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TrailFxBase)
    Q_PROPERTY(double speed_min READ speed_min NOTIFY look_changed)
    Q_PROPERTY(double speed_max READ speed_max NOTIFY look_changed)
    Q_PROPERTY(bool emitting READ emitting NOTIFY emitting_changed)

public:
    enum TrailVariant
    {
        Normal = 0,
        SpeedBoost = 1,
    };
    Q_ENUM(TrailVariant)

    using FxEmitter::FxEmitter;

    double speed_min() const { return _speed_min; }
    double speed_max() const { return _speed_max; }
    bool emitting() const { return _emitting; }

    Q_INVOKABLE void StartTrail();
    Q_INVOKABLE void StopTrail();

signals:
    void emitting_changed();

protected:
    Look look_of(int variant) const override;
    void on_entered_tree() override;

private:
    void set_emitting(bool on);
    double _speed_min = 20;
    double _speed_max = 60;
    bool _emitting = false;
};
