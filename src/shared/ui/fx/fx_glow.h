/*
 * Builds two effects on FxPicture, which draws and tints the picture, and adds only the motion.
 * The MEMBER properties have no setter: a write from QML lands in the field and emits
 * settings_changed, and the motion code reads the field at the glow's next frame or the ring's
 * next play(). Each class keeps its own FxTreeEntry, so the variant's colour is applied once per
 * object.
 */
#pragma once

#include "shared/ui/fx/fx_picture.h"
#include "shared/ui/fx/fx_tree_entry.h"

#include <QPointer>
#include <QVector2D>

class Tween;

// A pulsing glow behind something that is active (GlowFx).
class FxGlow : public FxPicture
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int variant READ variant WRITE set_variant NOTIFY variant_changed)
    Q_PROPERTY(double pulse_speed MEMBER _pulse_speed NOTIFY settings_changed)
    Q_PROPERTY(double min_alpha MEMBER _min_alpha NOTIFY settings_changed)
    Q_PROPERTY(double max_alpha MEMBER _max_alpha NOTIFY settings_changed)
    Q_PROPERTY(double min_scale MEMBER _min_scale NOTIFY settings_changed)
    Q_PROPERTY(double max_scale MEMBER _max_scale NOTIFY settings_changed)

public:
    // tint_of() gives the Gold colour for a number outside this list.
    enum GlowVariant { Gold = 0, Purple = 1, Blue = 2, Green = 3 };
    Q_ENUM(GlowVariant)
    static QColor tint_of(int variant);

    explicit FxGlow(QQuickItem *parent = nullptr);
    ~FxGlow() override;

    int variant() const { return _variant; }
    void set_variant(int v);
    // New tint and opacity range, seen from the next frame on.
    Q_INVOKABLE void SetTint(const QColor &tint, double min_a = 0.3, double max_a = 0.7);
    double phase() const { return _phase; }
    // Handle 0 means that no frame callback is registered.
    bool pulsing() const { return _tick != 0; }

signals:
    void variant_changed();
    void settings_changed();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void entered();
    // Adds or removes the callback only when the wanted state differs, so it can be called
    // repeatedly.
    void sync_pulse();
    void frame(double delta);
    void apply_pulse();

    int _variant = Gold;
    // Radians per second: 2.2 gives one full pulse in about 2.86 seconds.
    double _pulse_speed = 2.2;
    double _min_alpha = 0.3;
    double _max_alpha = 0.7;
    double _min_scale = 0.9;
    double _max_scale = 1.1;
    // Angle fed to the sine, in radians; it is not wrapped.
    double _phase = 0.0;
    // Colour waiting for the next frame; the one being drawn is FxPicture's tint.
    QColor _next_tint;
    quint64 _tick = 0;
    FxTreeEntry _entry;
};

// An expanding ring on a tap (ripple_fx).
class FxRipple : public FxPicture
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int variant READ variant WRITE set_variant NOTIFY variant_changed)
    Q_PROPERTY(double duration MEMBER _duration NOTIFY settings_changed)
    Q_PROPERTY(QVector2D start_scale MEMBER _start_scale NOTIFY settings_changed)
    Q_PROPERTY(QVector2D end_scale MEMBER _end_scale NOTIFY settings_changed)
    Q_PROPERTY(double start_alpha MEMBER _start_alpha NOTIFY settings_changed)

public:
    enum RippleVariant { BLUE = 0, WHITE = 1, GOLD = 2, RED = 3 };
    Q_ENUM(RippleVariant)
    static QColor tint_of(int variant);

    explicit FxRipple(QQuickItem *parent = nullptr);

    int variant() const { return _variant; }
    void set_variant(int v);
    // Runs the ring once, from the start each time.
    Q_INVOKABLE void play();

signals:
    void variant_changed();
    void settings_changed();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void entered();

    int _variant = BLUE;
    double _duration = 0.35;
    QVector2D _start_scale{0.3f, 0.3f};
    QVector2D _end_scale{1.5f, 1.5f};
    double _start_alpha = 0.9;
    // Turns null when the tween is destroyed, so play() can test it before kill().
    QPointer<Tween> _tween;
    FxTreeEntry _entry;
};
