#pragma once

#include "shared/ui/fx/fx_tree_entry.h"

#include <QColor>
#include <QQuickItem>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Base of the particle effects. The scene holds a ParticleSystem named "Particles" and an
// Emitter named "Emitter" with their settings; its ImageParticle takes `texture` and
// `modulate` (the colour that multiplies every particle). An Emitter with a
// "burst_count" property is one-shot: a restart bursts that many particles.
class FxEmitter : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the particle effects")
    Q_PROPERTY(int variant READ variant WRITE set_variant NOTIFY variant_changed)
    Q_PROPERTY(QUrl texture READ texture NOTIFY look_changed)
    Q_PROPERTY(QColor modulate READ modulate NOTIFY look_changed)
    Q_PROPERTY(double color_variation READ color_variation NOTIFY look_changed)

public:
    explicit FxEmitter(QQuickItem *parent = nullptr);

    int variant() const { return _variant; }
    virtual void set_variant(int v);
    QUrl texture() const { return _texture; }
    QColor modulate() const { return _modulate; }
    double color_variation() const { return _color_variation; }

    // Throws away live particles and starts emitting again.
    Q_INVOKABLE void restart_emission();
    bool entered_tree() const { return _entry.entered(); }

signals:
    void variant_changed();
    void look_changed();

protected:
    struct Look
    {
        const char *texture;
        QColor modulate;
        double color_variation = 0.05; // a little liveliness between particles
    };
    // The look of a variant; out-of-range variants take the default (row 0).
    virtual Look look_of(int variant) const = 0;
    virtual void on_entered_tree();
    void apply_variant();
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    // The parent's size when it is an on-screen item with both sides above 0.
    QSizeF sized_parent() const;

private:
    int _variant = 0;
    QUrl _texture;
    QColor _modulate = Qt::white;
    double _color_variation = 0.0;
    FxTreeEntry _entry;
};

// The star burst of celebrations and claims (celebration_burst_fx).
class FxBurst : public FxEmitter
{
    Q_OBJECT
    QML_ELEMENT
public:
    enum BurstVariant { Gold = 0, Gem = 1, Rainbow = 2, Victory = 3 };
    Q_ENUM(BurstVariant)
    using FxEmitter::FxEmitter;
    // Centres on a sized parent, then restarts the emission.
    Q_INVOKABLE void play();

protected:
    Look look_of(int variant) const override;
};

// The puff when dice are thrown (DiceRollFx).
class FxDicePuff : public FxEmitter
{
    Q_OBJECT
    QML_ELEMENT
public:
    enum DiceVariant { NORMAL = 0, LUCKY = 1 };
    Q_ENUM(DiceVariant)
    using FxEmitter::FxEmitter;
    Q_INVOKABLE void play() { restart_emission(); }

protected:
    Look look_of(int variant) const override;
};

// The sparks when a piece is hit (HitFx).
class FxHitBurst : public FxEmitter
{
    Q_OBJECT
    QML_ELEMENT
public:
    enum HitVariant { CAPTURE = 0, BEAD = 1 };
    Q_ENUM(HitVariant)
    using FxEmitter::FxEmitter;
    Q_INVOKABLE void play() { restart_emission(); }

protected:
    Look look_of(int variant) const override;
};

// Sparkles over a coin or gem icon (ShinyFx), emitting for as long as it is shown.
class FxSparkle : public FxEmitter
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF icon_size READ icon_size WRITE set_icon_size NOTIFY icon_size_changed)
    Q_PROPERTY(QSizeF emission_extents READ emission_extents NOTIFY layout_changed)
public:
    enum ShinyVariant { Coin = 0, Gem = 1 };
    Q_ENUM(ShinyVariant)
    static constexpr double FALLBACK_W = 70.0;
    static constexpr double FALLBACK_H = 80.0;

    using FxEmitter::FxEmitter;
    void set_variant(int v) override;
    QSizeF icon_size() const { return _icon_size; }
    void set_icon_size(const QSizeF &s);
    // Half-width and half-height of the emission rectangle around the centre.
    QSizeF emission_extents() const { return _extents; }

signals:
    void icon_size_changed();
    void layout_changed();

protected:
    Look look_of(int variant) const override;
    void on_entered_tree() override;

private:
    QSizeF _icon_size{0, 0};
    QSizeF _extents{0, 0};
};
