#pragma once

#include "core/app_service.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QQuickWindow;
class Tween;

// Short full-screen effects over everything else: shake, flash, edge pulse, shockwave,
// celebration and the two picture transitions. Callers fire and go on; under reduced
// motion every effect is skipped.
//
// The service builds its overlay ("Overlay", with "Flash" and "EdgePulse") in the effects
// layer it is attached to, and shakes the main view. The app attaches one to the window's
// "FxLayer" and "ScreenHost" (start()); QML reaches that one as the singleton ScreenFx,
// C++ through find() from any item of the window. Tests attach their own.
class ScreenFx : public QObject, public AppService<ScreenFx>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static inline const QString OBJECT_NAME = QStringLiteral("ScreenFx");
    static constexpr double MIN_SHAKE_SECONDS = 0.01;
    static constexpr float VIGNETTE_STRENGTH = 0.85f;
    static constexpr float VIGNETTE_RADIUS = 0.45f;
    static constexpr float VIGNETTE_SOFTNESS = 0.5f;

    // No default argument: Qt 6.4 builds a default-constructible QML singleton itself
    // instead of asking create().
    explicit ScreenFx(QObject *parent);
    ~ScreenFx() override;

    // Builds the overlay into `layer` (whose QML engine builds the scenes) and shakes
    // `main_view`. False when the layer has no engine or the scenes do not load.
    bool attach(QQuickItem *layer, QQuickItem *main_view);
    // The app's service on the window's effects layer and screen host.
    static ScreenFx *start(QQuickWindow *window);
    // The service attached in the window of `item`, or nullptr.
    static ScreenFx *find(QQuickItem *item);
    static ScreenFx *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void shake(double amp = 14.0, double dur = 0.35);
    Q_INVOKABLE void flash(const QColor &color, double peak_alpha = 0.3, double dur = 0.35);
    Q_INVOKABLE void edge_pulse(const QColor &color, double dur = 0.6);
    Q_INVOKABLE void shockwave(double dur = 0.6);
    Q_INVOKABLE void celebrate(double dur = 1.6);
    Q_INVOKABLE void rip(double dur = 0.45);
    Q_INVOKABLE void roll(double dur = 0.45);

    QQuickItem *overlay() const { return _overlay; }
    QQuickItem *flash_rect() const { return _flash; }
    QQuickItem *edge_pulse_rect() const { return _edge_pulse; }
    bool shaking() const { return _shake_tick != 0; }
    // The main view's offset from its place, in its own units.
    QPointF shake_offset() const { return _offset; }
    // Holders of the effects still running (shockwave, celebrate, rip, roll).
    QList<QQuickItem *> holders() const;

private:
    QQuickItem *make_holder(const QString &scene);
    void remove_holder(QQuickItem *holder);
    void shake_frame(double delta);
    void place_main_view(QPointF offset);
    QSizeF screen_size() const;

    QPointer<QQuickItem> _layer;
    QPointer<QQuickItem> _main_view;
    QPointer<QQuickItem> _overlay;
    QPointer<QQuickItem> _flash;
    QPointer<QQuickItem> _edge_pulse;
    QPointer<Tween> _flash_tween;
    QPointer<Tween> _pulse_tween;

    double _shake_amp = 0.0;
    double _shake_dur = MIN_SHAKE_SECONDS;
    double _shake_left = 0.0;
    quint64 _shake_tick = 0;
    QPointF _rest;
    QPointF _offset;
};
