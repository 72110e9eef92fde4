/*
 * Holds the state of one board cell and signals changes to whatever draws it. Configuration,
 * highlight or dimming, decal and power icon each have their own signal group. Animations don't
 * draw anything themselves: tweens write properties such as highlight_phase or icon_offset_x,
 * whose setters signal the change. An idle effect belongs to the current icon, so the icon must be
 * set before set_power_idle_fx, and removing the icon stops the effect.
 */
#include "game/ludo/ludo_cell.h"

#include "game/ludo/aura_fx.h"
#include <QTimer>

#include "core/asset_resolver.h"
#include "match/ludo_power_catalog.h"
#include "shared/ui/tween.h"

#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace {
// An empty path gives an empty URL, which callers take as no picture. File and image provider URLs
// are complete already and bypass the asset resolver.
QUrl texture_url(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (path.startsWith(QLatin1String("file:")) || path.startsWith(QLatin1String("image:")))
        return QUrl(path);
    return AssetResolver::resolve_url(path);
}
} // namespace

LudoCell::LudoCell(QQuickItem *parent) : UiControl(parent)
{
    // Without this, Qt Quick delivers no mouse presses to the item.
    setAcceptedMouseButtons(Qt::LeftButton);
}

void LudoCell::set_type(int t)
{
    if (t == _type)
        return;
    _type = t;
    emit config_changed();
}

void LudoCell::set_cell_owner(int c)
{
    if (c == _owner)
        return;
    _owner = c;
    emit config_changed();
}

void LudoCell::set_track_index(int i)
{
    if (i == _track_index)
        return;
    _track_index = i;
    emit config_changed();
}

void LudoCell::set_cell_index(int i)
{
    if (i == _cell_index)
        return;
    _cell_index = i;
    emit config_changed();
}

void LudoCell::apply_design(int value)
{
    if (value == _design)
        return;
    _design = value;
    emit config_changed();
}

void LudoCell::set_show_debug_label(bool on)
{
    if (on == _show_debug_label)
        return;
    _show_debug_label = on;
    emit config_changed();
}

QString LudoCell::debug_text() const
{
    if (!_show_debug_label)
        return {};
    switch (_type) {
    case LudoCellType::Track: return QString::number(_track_index);
    case LudoCellType::HomePath:
        // A home path cell without a track index shows its own number instead, for example H2.
        return _track_index >= 0 ? QString::number(_track_index) : QStringLiteral("H%1").arg(_cell_index);
    case LudoCellType::StartPosition: return QStringLiteral("St%1").arg(_cell_index);
    case LudoCellType::PowerInventory: return QStringLiteral("Pw%1").arg(_cell_index);
    case LudoCellType::Center: return QStringLiteral("Cn");
    default: return {};
    }
}

void LudoCell::apply_config(const QVariantMap &config) { apply_config(LudoCellConfig::from_variant(config)); }

// Writes the fields directly instead of using the setters, so that one signal covers the whole
// change and bindings don't see a half-applied configuration.
void LudoCell::apply_config(const LudoCellConfig &config)
{
    _type = config.type;
    _owner = config.owner;
    _track_index = config.track_index;
    _cell_index = config.cell_index;
    _grid_x = config.grid_x;
    _grid_y = config.grid_y;
    emit config_changed();
    // The board lays its grid out when its children change.
    if (parentItem())
        parentItem()->polish();
}

// Highlighting wins over dimming. The phase blends between the two highlight tints: 0 gives the
// low one, 1 the high one and 0.5 the middle.
QVector4D LudoCell::modulate() const
{
    if (_highlighted)
        return HIGHLIGHT_LOW + (HIGHLIGHT_HIGH - HIGHLIGHT_LOW) * float(_phase);
    if (_dimmed)
        return DIM_TINT;
    return NO_TINT;
}

void LudoCell::set_highlight_phase(double p)
{
    if (qFuzzyCompare(p, _phase))
        return;
    _phase = p;
    emit look_changed();
}

void LudoCell::set_highlighted(bool on)
{
    // The old tween goes first, or two would write the phase at the same time. There is no check
    // for an unchanged value, so highlighting a lit cell restarts it from phase 0.
    if (_highlight_tween)
        _highlight_tween->kill();
    _highlight_tween = nullptr;
    _highlighted = on;
    _phase = 0;
    if (on) {
        Tween *t = Tween::create(this);
        t->track_from(this, "highlight_phase", 0, 1, HIGHLIGHT_HALF_PERIOD, QEasingCurve::InOutSine)
            ->then()
            ->track_from(this, "highlight_phase", 1, 0, HIGHLIGHT_HALF_PERIOD, QEasingCurve::InOutSine)
            ->set_loops(0);
        _highlight_tween = t;
    }
    emit look_changed();
}

void LudoCell::set_dimmed(bool on)
{
    if (on == _dimmed)
        return;
    _dimmed = on;
    emit look_changed();
}

void LudoCell::set_decal(const QString &texture, double rotation)
{
    _decal = texture_url(texture);
    // Clearing the decal also drops its angle, so nothing is left over for the next one.
    _decal_rotation = _decal.isEmpty() ? 0 : rotation;
    emit decal_changed();
}

void LudoCell::set_icon_rotation(double r)
{
    if (qFuzzyCompare(r, _icon_rotation))
        return;
    _icon_rotation = r;
    emit icon_changed();
}

void LudoCell::set_icon_offset_x(double x)
{
    if (qFuzzyCompare(x, _icon_offset_x))
        return;
    _icon_offset_x = x;
    emit icon_changed();
}

void LudoCell::set_icon_alpha(double a)
{
    if (qFuzzyCompare(a, _icon_alpha))
        return;
    _icon_alpha = a;
    emit icon_changed();
}

void LudoCell::set_power_icon(const QString &texture, const QColor &tint)
{
    _icon = texture_url(texture);
    // A default-constructed QColor is invalid and means no tint, which is white here.
    _icon_tint = tint.isValid() ? tint : QColor(Qt::white);
    if (_icon.isEmpty())
        stop_idle_fx();
    emit icon_changed();
}

bool LudoCell::idle_tween_running() const { return _idle_tween && _idle_tween->is_running(); }

// Returns the icon to rest as well as ending the effect: a killed tween would otherwise leave it
// turned, shifted or half faded.
void LudoCell::stop_idle_fx()
{
    if (_idle_tween)
        _idle_tween->kill();
    _idle_tween = nullptr;
    if (_idle_item) {
        // deleteLater only takes effect once control is back in the event loop, so the item is
        // hidden at once.
        _idle_item->setVisible(false);
        _idle_item->deleteLater();
    }
    _idle_item = nullptr;
    _idle_power = 0;
    _icon_rotation = 0;
    _icon_offset_x = 0;
    _icon_alpha = 1;
    setClip(false);
    emit icon_changed();
}

// The properties are passed in at creation so that they are set before the component completes.
// Returns null without a QML engine or when the scene doesn't yield an item.
QQuickItem *LudoCell::spawn_behind_icon(const QUrl &scene, const QVariantMap &props, double scale, double opacity)
{
    QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    QQmlComponent component(engine, scene);
    QObject *obj = component.createWithInitialProperties(props, engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(obj);
    if (!item) {
        qWarning().noquote() << "LudoCell: cannot make" << scene << component.errorString();
        delete obj;
        return nullptr;
    }
    // Keeps the QML garbage collector away; the cell, as parent, deletes the item if stop_idle_fx
    // hasn't done so.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(this);
    item->setParentItem(this);
    item->setObjectName(QStringLiteral("IdleFx"));
    // The icon draws at z 2; the effect sits behind it, centred on it.
    item->setZ(1);
    item->setPosition(QPointF(width() / 2, height() / 2));
    item->setScale(scale);
    item->setOpacity(opacity);
    return item;
}

// Replaces whatever effect is running, so calling it again restarts the effect. Some powers move
// or fade the icon itself, others get an item behind it; an unknown type gets neither, though
// _idle_power still records it.
void LudoCell::set_power_idle_fx(int power_type)
{
    stop_idle_fx();
    if (!icon_visible())
        return;
    _idle_power = power_type;
    Tween *t = nullptr;
    switch (LudoPowerType(power_type)) {
    case LudoPowerType::Tornado:
        t = Tween::create(this);
        // 360 looks the same as 0, so with linear easing the turn repeats without a visible jump.
        t->track_from(this, "icon_rotation", 0, 360, 6.0, QEasingCurve::Linear);
        break;
    case LudoPowerType::Reverse:
        t = Tween::create(this);
        // Ends where it began, so repeats join up: 0.35 out, 0.45 back and a rest of 0.4 make a
        // cycle of 1.2.
        t->track(this, "icon_offset_x", -5, 0.35, QEasingCurve::OutCubic)
            ->then()
            ->track(this, "icon_offset_x", 0, 0.45, QEasingCurve::InCubic)
            ->pause(0.4);
        break;
    case LudoPowerType::Swap:
        t = Tween::create(this);
        // The middle leg covers 6 in 0.9 and the outer ones 3 in 0.45, so the average speed is the
        // same throughout.
        t->track(this, "icon_offset_x", 3, 0.45, QEasingCurve::InOutSine)
            ->then()
            ->track(this, "icon_offset_x", -3, 0.9, QEasingCurve::InOutSine)
            ->then()
            ->track(this, "icon_offset_x", 0, 0.45, QEasingCurve::InOutSine);
        break;
    case LudoPowerType::SpeedBoost:
        t = Tween::create(this);
        t->track(this, "icon_offset_x", 5, 0.15, QEasingCurve::OutCubic)
            ->then()
            ->track(this, "icon_offset_x", 0, 0.25, QEasingCurve::InCubic)
            ->pause(0.5);
        break;
    case LudoPowerType::Thief:
        t = Tween::create(this);
        t->track(this, "icon_alpha", 0.35, 0.55, QEasingCurve::InOutQuad)
            ->then()
            ->track(this, "icon_alpha", 1.0, 0.55, QEasingCurve::InOutQuad);
        break;
    case LudoPowerType::Shield:
    case LudoPowerType::Freeze: {
        // The variant numbers below are those of AuraFx::AuraVariant: 2 is ShieldAura and 0 is
        // Frozen.
        const bool shield = LudoPowerType(power_type) == LudoPowerType::Shield;
        _idle_item = spawn_behind_icon(AURA_SCENE,
                                       {{QStringLiteral("variant"), shield ? 2 : 0},
                                        {QStringLiteral("aura_radius"), shield ? 22.0 : 20.0}},
                                       0.35, 0.45);
        if (auto *aura = qobject_cast<AuraFx *>(_idle_item.data())) {
            // Clipping keeps the effect inside the cell; stop_idle_fx turns it off again.
            setClip(true);
            // Once the aura has entered the scene.
            QPointer<AuraFx> a(aura);
            // With the aura as its context, the call is dropped if the aura is deleted before the
            // timer fires, for example when the effect is replaced.
            QTimer::singleShot(0, aura, [a] {
                if (a)
                    a->StartAura();
            });
        } else if (_idle_item) {
            setClip(true);
        }
        break;
    }
    case LudoPowerType::DoubleDice:
        _idle_item = spawn_behind_icon(SHINY_SCENE, {{QStringLiteral("variant"), 0}}, 0.7, 0.85);
        if (_idle_item)
            setClip(true);
        break;
    default:
        break;
    }
    // Still null for powers that use an item. The tween is kept so that stop_idle_fx can kill it.
    if (t) {
        t->set_loops(0);
        _idle_tween = t;
    }
    emit icon_changed();
}

void LudoCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // An ignored press goes on to the item underneath.
        event->ignore();
        return;
    }
    event->accept();
    // Sent on the press itself, without waiting for the release.
    emit clicked(this);
}
