/*
 * Plays window-wide effects, most of them in an overlay scene that attach() builds inside the
 * effects layer. The flash and the edge pulse reuse two items of that overlay. The shockwave,
 * celebration, rip and roll each build a throwaway holder that is removed when its tween or timer
 * ends. The shake moves the main view itself, frame by frame. Each effect returns at once under
 * reduced motion.
 */
#include "shared/ui/fx/screen_fx.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "shared/ui/fx/fx_emitters.h"
#include "shared/ui/fx/fx_picture.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_layers.h"
#include "shared/ui/ui_motion.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QtMath>

namespace {

const QString SCENES = QStringLiteral("qrc:/qt/qml/Torva/Ui/Fx/");

double uniform(double lo, double hi)
{
    return lo + (hi - lo) * QRandomGenerator::global()->generateDouble();
}

QQuickItem *build(QQmlEngine *engine, const QString &scene, QQuickItem *parent)
{
    QQmlComponent component(engine, QUrl(SCENES + scene));
    // Creation is split in two so that the item has its parent, and through it the window, before
    // completeCreate() runs componentComplete(). An effect such as FxBurst can then enter the
    // tree, and take its look, at that point.
    QObject *obj = component.beginCreate(qmlContext(parent) ? qmlContext(parent) : engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(obj);
    if (!item) {
        qWarning().noquote() << QStringLiteral("ScreenFx: %1: %2").arg(scene, component.errorString());
        delete obj;
        return nullptr;
    }
    item->setParentItem(parent);
    item->setParent(parent);
    component.completeCreate();
    return item;
}

} // namespace

ScreenFx::ScreenFx(QObject *parent)
    : QObject(parent)
{
    setObjectName(OBJECT_NAME);
}

ScreenFx::~ScreenFx()
{
    if (_shake_tick) {
        // The callback uses this object, and a shake cut short must leave the view at its resting
        // place.
        FrameTicker::Instance()->remove(_shake_tick);
        place_main_view({});
    }
    delete _overlay;
}

bool ScreenFx::attach(QQuickItem *layer, QQuickItem *main_view)
{
    if (!layer)
        return false;
    QQmlEngine *engine = qmlEngine(layer);
    // A layer made from C++ may have no engine to report, so the main view's is tried next.
    if (!engine && main_view)
        engine = qmlEngine(main_view);
    if (!engine) {
        qWarning().noquote() << QStringLiteral("ScreenFx: the effects layer has no QML engine");
        return false;
    }
    // A second attach() replaces the overlay together with the holders in it, which are its
    // children.
    delete _overlay;
    _overlay = build(engine, QStringLiteral("FxOverlay.qml"), layer);
    if (!_overlay)
        return false;
    _layer = layer;
    _main_view = main_view;
    _flash = _overlay->findChild<QQuickItem *>(QStringLiteral("Flash"));
    _edge_pulse = _overlay->findChild<QQuickItem *>(QStringLiteral("EdgePulse"));
    return true;
}

ScreenFx *ScreenFx::start(QQuickWindow *window)
{
    QQuickItem *layer = UiLayers::find(window, UiLayers::FX_LAYER);
    QQuickItem *screens = UiLayers::find(window, UiLayers::SCREEN_HOST);
    if (!layer)
        return nullptr;
    ScreenFx *fx = create(nullptr, nullptr);
    fx->attach(layer, screens);
    return fx;
}

ScreenFx *ScreenFx::find(QQuickItem *item)
{
    ScreenFx *fx = Instance();
    if (fx && item && fx->_layer && fx->_layer->window() == item->window())
        return fx;
    return nullptr;
}

ScreenFx *ScreenFx::create(QQmlEngine *, QJSEngine *)
{
    if (!Instance()) {
        auto *fx = new ScreenFx(nullptr);
        fx->become_instance();
        // Keeps the QML engine from deleting an object that C++ also uses.
        QQmlEngine::setObjectOwnership(fx, QQmlEngine::CppOwnership);
    }
    return Instance();
}

QSizeF ScreenFx::screen_size() const
{
    return _overlay ? QSizeF(_overlay->width(), _overlay->height()) : QSizeF();
}

QList<QQuickItem *> ScreenFx::holders() const
{
    QList<QQuickItem *> out;
    if (!_overlay)
        return out;
    // No list of holders is kept: a child of the overlay that is neither the flash nor the pulse
    // counts as one.
    for (QQuickItem *child : _overlay->childItems())
        if (child != _flash && child != _edge_pulse)
            out << child;
    return out;
}

QQuickItem *ScreenFx::make_holder(const QString &scene)
{
    if (!_overlay)
        return nullptr;
    QQuickItem *holder = build(qmlEngine(_overlay), scene, _overlay);
    if (holder)
        holder->setZ(1); // above the flash and the pulse; later holders above earlier ones
    return holder;
}

void ScreenFx::remove_holder(QQuickItem *holder)
{
    if (!holder)
        return;
    // Unparenting hides the holder and takes it out of holders() at once. Deletion waits for the
    // event loop because the call can come from a callback of a tween created on this holder.
    holder->setParentItem(nullptr);
    holder->deleteLater();
}

// ---- shake

void ScreenFx::shake(double amp, double dur)
{
    if (UIMotion::reduced_motion() || !_main_view)
        return;
    // A new shake replaces the strength and time of a running one; they do not add up. The minimum
    // is a floor for the divisor in shake_frame().
    _shake_amp = amp;
    _shake_dur = qMax(dur, MIN_SHAKE_SECONDS);
    _shake_left = _shake_dur;
    if (!_shake_tick) {
        // Read only when no shake is running: mid-shake the view stands off its resting place, and
        // that position would become the new rest.
        _rest = _main_view->position();
        _shake_tick = FrameTicker::Instance()->add(this, [this](double dt) { shake_frame(dt); });
    }
    FrameTicker::Instance()->wake();
}

void ScreenFx::shake_frame(double delta)
{
    if (UIMotion::reduced_motion())
        _shake_left = 0.0;
    _shake_left -= delta;
    if (_shake_left <= 0.0 || !_main_view) {
        place_main_view({});
        FrameTicker::Instance()->remove(_shake_tick);
        _shake_tick = 0;
        return;
    }
    // The reach shrinks evenly to zero: with strength 10 and duration 0.4, a is 2.5 when 0.1
    // seconds are left, so each axis is offset by -2.5 to 2.5.
    const double a = _shake_amp * _shake_left / _shake_dur;
    place_main_view(QPointF(uniform(-a, a), uniform(-a, a)));
    FrameTicker::Instance()->wake();
}

// With the view at scale 0.5, an offset of (4, -2) puts it (2, -1) from _rest; a zero offset puts
// it back.
void ScreenFx::place_main_view(QPointF offset)
{
    _offset = offset;
    if (!_main_view)
        return;
    // The offset is in the view's own units; its position is in its parent's.
    _main_view->setPosition(_rest + offset * _main_view->scale());
    _main_view->setRotation(0.0);
}

// ---- flash and edge pulse

void ScreenFx::flash(const QColor &color, double peak_alpha, double dur)
{
    if (UIMotion::reduced_motion() || !_flash)
        return;
    if (_flash_tween)
        _flash_tween->kill();
    // The colour's own alpha is dropped; peak_alpha alone sets the strength.
    QColor c = color.toRgb();
    c.setAlphaF(1.0f);
    // The flash is a bare Rectangle this effect made and tweens: its colour is set with it.
    _flash->setProperty("color", c);
    _flash->setOpacity(0.0);
    _flash_tween = Tween::create(_flash);
    // Rises for 0.3 of the time and falls for 0.7: a dur of 0.5 gives 0.15 up and 0.35 down.
    _flash_tween->track(_flash, "opacity", peak_alpha, 0.3 * dur, QEasingCurve::OutSine)
        ->then()
        ->track(_flash, "opacity", 0.0, 0.7 * dur, QEasingCurve::OutSine);
}

void ScreenFx::edge_pulse(const QColor &color, double dur)
{
    if (UIMotion::reduced_motion() || !_edge_pulse)
        return;
    if (_pulse_tween)
        _pulse_tween->kill();
    // The pulse is a shader item this effect made and tweens: its colour is set with it.
    _edge_pulse->setProperty("vignette_color", color);
    _edge_pulse->setOpacity(0.0);
    _pulse_tween = Tween::create(_edge_pulse);
    // Unlike flash(), the opacity peaks at 1.0 and the colour was handed over with its alpha.
    _pulse_tween->track(_edge_pulse, "opacity", 1.0, 0.35 * dur)->then()->track(_edge_pulse, "opacity", 0.0, 0.65 * dur);
}

// ---- the effects that run on after the call

void ScreenFx::shockwave(double dur)
{
    if (UIMotion::reduced_motion())
        return;
    QQuickItem *holder = make_holder(QStringLiteral("ShockwaveHolder.qml"));
    if (!holder)
        return;
    // A holder is a throwaway scene this effect made: it is handed its source and its
    // starting progress, which the tween below then drives.
    holder->setProperty("screen", QVariant::fromValue<QQuickItem *>(_main_view));
    holder->setProperty("progress", 0.0);
    // The overlay can be replaced while this runs, taking the holder with it; the guard is then
    // null, which remove_holder() accepts.
    QPointer<QQuickItem> guard(holder);
    Tween::create(holder)->track(holder, "progress", 1.0, dur)->on_finished([this, guard] { remove_holder(guard); });
}

void ScreenFx::celebrate(double dur)
{
    if (UIMotion::reduced_motion())
        return;
    QQuickItem *holder = make_holder(QStringLiteral("CelebrateHolder.qml"));
    if (!holder)
        return;
    const QSizeF screen = screen_size();
    const double w = screen.width(), h = screen.height();
    if (auto *sweep = holder->findChild<QQuickItem *>(QStringLiteral("Sweep"))) {
        // Before its tilt of about 20 degrees, the bar lies just past the left edge and reaches
        // 0.4 h beyond top and bottom. On a 1000 wide screen x runs from -350 to 1175, in 0.55
        // whatever dur is.
        sweep->setSize(QSizeF(0.35 * w, 1.8 * h));
        sweep->setRotation(qRadiansToDegrees(0.35));
        sweep->setPosition(QPointF(-0.35 * w, -0.4 * h));
        Tween::create(sweep)->track(sweep, "x", w + 0.175 * w, 0.55, QEasingCurve::InOutSine);
    }
    if (auto *burst = holder->findChild<FxBurst *>(QStringLiteral("Burst")))
        burst->play();
    QPointer<QQuickItem> guard(holder);
    // Gone after `dur`, whatever is still flying.
    Clock::call_later(dur, holder, [this, guard] { remove_holder(guard); });
}

void ScreenFx::rip(double dur)
{
    if (UIMotion::reduced_motion() || !_overlay || !_overlay->window())
        return;
    // Taken before the holder exists, or the holder could end up in its own picture.
    const QImage picture = _overlay->window()->grabWindow();
    if (picture.isNull())
        return;
    QQuickItem *holder = make_holder(QStringLiteral("RipHolder.qml"));
    if (!holder)
        return;
    const double w = screen_size().width();
    Tween *tween = Tween::create(holder);
    // Both halves get the whole picture and move apart: on a 1000 wide screen the left one ends at
    // x -1050, turned about -3.4 degrees, the right one at 1050, turned 3.4.
    for (const auto &[name, side] : {std::pair{QStringLiteral("TearLeft"), 1.0}, std::pair{QStringLiteral("TearRight"), -1.0}}) {
        auto *half = holder->findChild<FxPicture *>(name);
        if (!half)
            continue;
        half->set_image(picture);
        tween->track(half, "x", -side * 1.05 * w, dur, QEasingCurve::InQuad)
            ->track(half, "y", uniform(-40.0, 40.0), dur, QEasingCurve::InQuad)
            ->track(half, "rotation", qRadiansToDegrees(-side * 0.06), dur, QEasingCurve::InQuad);
    }
    QPointer<QQuickItem> guard(holder);
    tween->on_finished([this, guard] { remove_holder(guard); });
}

void ScreenFx::roll(double dur)
{
    if (UIMotion::reduced_motion() || !_overlay || !_overlay->window())
        return;
    const QImage picture = _overlay->window()->grabWindow();
    if (picture.isNull())
        return;
    QQuickItem *holder = make_holder(QStringLiteral("RollHolder.qml"));
    if (!holder)
        return;
    const double h = screen_size().height();
    Tween *tween = Tween::create(holder);
    if (auto *copy = holder->findChild<FxPicture *>(QStringLiteral("Picture"))) {
        copy->set_image(picture);
        // On an 800 high screen the copy ends at y -880, a tenth more than the screen height,
        // turned about -2.9 degrees.
        tween->track(copy, "y", -1.1 * h, dur, QEasingCurve::InQuad)->track(copy, "rotation", qRadiansToDegrees(-0.05), dur, QEasingCurve::InQuad);
    }
    QPointer<QQuickItem> guard(holder);
    tween->on_finished([this, guard] { remove_holder(guard); });
}
