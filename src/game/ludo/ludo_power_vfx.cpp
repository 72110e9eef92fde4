/*
 * Plays short effects on a QML item by animating its `modulate`, scale or rotation, and flies an
 * icon between two points. The panel and dice effects play a sound and hand a tint and timings to
 * pulse, which animates a VfxTintDriver's phase; each phase change mixes two colours and writes
 * the result through write_modulate. Nothing is kept between calls: the driver is a child of its
 * target and is released when the tween finishes. A null item makes an effect do nothing, except
 * that the swap still plays its sound.
 */
#include "game/ludo/ludo_power_vfx.h"

#include "core/asset_resolver.h"
#include "shared/ui/tween.h"
#include "singletons/audio/audio_manager.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtMath>

namespace {
void sound(const char *event)
{
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_event(QString::fromLatin1(event));
}
constexpr QEasingCurve::Type EASE = QEasingCurve::InOutSine;
} // namespace

VfxTintDriver::VfxTintDriver(QObject *target, QVector4D from, QVector4D to)
    : QObject(target), _target(target), _from(from), _to(to)
{
}

// Phase 0 writes `_from` and phase 1 writes `_to`; from 1.0 to 1.3, phase 0.5 gives 1.15.
// `_target` is a QPointer, so a target that has been destroyed is skipped.
void VfxTintDriver::set_phase(double p)
{
    _phase = p;
    if (_target)
        LudoPowerVfx::write_modulate(_target, _from + (_to - _from) * float(p));
}

void VfxTintDriver::retarget(QVector4D from, QVector4D to)
{
    _from = from;
    _to = to;
}

QVector4D LudoPowerVfx::modulate_of(const QObject *target)
{
    const QVariant v = target ? target->property("modulate") : QVariant();
    if (v.metaType() == QMetaType::fromType<QVector4D>())
        return v.value<QVector4D>();
    if (v.metaType() == QMetaType::fromType<QColor>()) {
        const QColor c = v.value<QColor>();
        return QVector4D(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF()));
    }
    return QVector4D(1, 1, 1, 1);
}

void LudoPowerVfx::write_modulate(QObject *target, QVector4D rgb)
{
    if (!target)
        return;
    const QVariant v = target->property("modulate");
    // The alpha is read back from the target on every write, so a separate change of its
    // transparency is not undone by the tint.
    const QVector4D now = modulate_of(target);
    // A QColor target loses what passes 1: a red of 1.3 is stored as 1.0, while a four-vector
    // keeps 1.3.
    const QVector4D out(rgb.x(), rgb.y(), rgb.z(), now.w());
    // A target handed in (any piece): its colour is modulated by its own property, of either type.
    if (v.metaType() == QMetaType::fromType<QColor>())
        target->setProperty("modulate", QColor::fromRgbF(std::clamp(out.x(), 0.f, 1.f), std::clamp(out.y(), 0.f, 1.f),
                                                         std::clamp(out.z(), 0.f, 1.f), out.w()));
    else
        target->setProperty("modulate", QVariant::fromValue(out));
}

void LudoPowerVfx::pulse(QQuickItem *target, QVector4D tint, double in, double out, double scale)
{
    if (!target)
        return;
    const QVector4D start = modulate_of(target);
    const double start_scale = target->scale();
    // Both ends are fixed here, so the way back retraces the same mix from `tint` to `start`.
    auto *driver = new VfxTintDriver(target, start, tint);
    Tween *t = Tween::create(target);
    t->track_from(driver, "phase", 0, 1, in, EASE);
    if (!qFuzzyCompare(scale, 1.0))
        t->track(target, "scale", start_scale * scale, in, EASE);
    t->then()->track_from(driver, "phase", 1, 0, out, EASE);
    if (!qFuzzyCompare(scale, 1.0))
        t->track(target, "scale", start_scale, out, EASE);
    QPointer<VfxTintDriver> d(driver);
    t->on_finished([d] {
        if (d)
            d->deleteLater();
    });
}

void LudoPowerVfx::play_tornado_spin(QQuickItem *token)
{
    if (!token)
        return;
    sound("power_tornado");
    const double start = token->rotation();
    Tween *t = Tween::create(token);
    // Two full turns end at start + 720; the finish handler then puts the rotation at 0, so the
    // angle does not grow from call to call.
    t->track_from(token, "rotation", start, start + 720, 0.6, EASE);
    QPointer<QQuickItem> guard(token);
    t->on_finished([guard] {
        if (guard)
            guard->setRotation(0);
    });
}

void LudoPowerVfx::play_shield_pulse(QQuickItem *panel)
{
    if (!panel)
        return;
    sound("power_shield");
    pulse(panel, QVector4D(1.3f, 1.1f, 0.6f, 1), 0.2, 0.2, 1.05);
}

void LudoPowerVfx::play_double_dice_bump(QQuickItem *dice_button)
{
    if (!dice_button)
        return;
    sound("dice_roll");
    pulse(dice_button, QVector4D(1.5f, 1.2f, 0.4f, 1), 0.15, 0.15, 1.2);
}

void LudoPowerVfx::play_freeze_vfx(QQuickItem *panel)
{
    if (!panel)
        return;
    sound("ui_tone");
    pulse(panel, QVector4D(0.7f, 0.9f, 1.3f, 1), 0.2, 0.4);
}

void LudoPowerVfx::play_reverse_vfx(QQuickItem *panel)
{
    if (!panel)
        return;
    sound("power_reverse");
    pulse(panel, QVector4D(1.2f, 0.8f, 1.3f, 1), 0.15, 0.3);
}

void LudoPowerVfx::play_speed_boost_vfx(QQuickItem *panel)
{
    if (!panel)
        return;
    sound("power_speed");
    pulse(panel, QVector4D(1.4f, 1.0f, 0.5f, 1), 0.15, 0.25, 1.05);
}

void LudoPowerVfx::play_swap_vfx(QQuickItem *actor_panel, QQuickItem *victim_panel)
{
    sound("power_shield");
    for (QQuickItem *p : {actor_panel, victim_panel})
        if (p)
            pulse(p, QVector4D(0.6f, 1.3f, 1.2f, 1), 0.2, 0.3);
}

QQuickItem *LudoPowerVfx::play_thief_fly(QQuickItem *overlay_parent, const QString &icon, QPointF start_global,
                                         QPointF end_global)
{
    if (!overlay_parent || icon.isEmpty())
        return nullptr;
    QQmlEngine *engine = qmlEngine(overlay_parent);
    if (!engine)
        return nullptr;
    // A string holding ":/", such as "qrc:/a.png", is taken as a URL; any other goes through the
    // asset resolver.
    const QUrl url = icon.contains(QLatin1String(":/")) ? QUrl(icon) : AssetResolver::resolve_url(icon);
    QQmlComponent component(engine);
    component.setData("import QtQuick\nImage { width: 48; height: 48; fillMode: Image.PreserveAspectFit; smooth: true }",
                      QUrl(QStringLiteral("qrc:/qt/qml/Torva/Game/Ludo/ThiefFly.qml")));
    auto *img = qobject_cast<QQuickItem *>(component.createWithInitialProperties({{QStringLiteral("source"), url}},
                                                                                 engine->rootContext()));
    if (!img)
        return nullptr;
    // C++ ownership keeps the QML garbage collector off the item; its lifetime then rests on the
    // QObject parent set below and on the finish handler.
    QQmlEngine::setObjectOwnership(img, QQmlEngine::CppOwnership);
    sound("piece_capture");
    img->setObjectName(QStringLiteral("ThiefFly"));
    img->setAcceptedMouseButtons(Qt::NoButton);
    img->setParent(overlay_parent);
    img->setParentItem(overlay_parent);
    const QPointF half(24, 24);
    // Subtracting half of the 48 px size puts the icon's centre, not its corner, on the point.
    img->setPosition(overlay_parent->mapFromScene(start_global) - half);
    const QPointF end = overlay_parent->mapFromScene(end_global) - half;
    Tween *t = Tween::create(img);
    t->track(img, "x", end.x(), 0.5, EASE)->track(img, "y", end.y(), 0.5, EASE);
    t->on_finished([img] { img->deleteLater(); });
    // The item deletes itself after the 0.5 s flight, so a caller that keeps this pointer needs a
    // guard such as QPointer.
    return img;
}
