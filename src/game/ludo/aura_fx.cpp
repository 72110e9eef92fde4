/*
 * Holds the settings of an aura and turns them into applied values: texture, tint, gravity, speeds
 * and emission radius. The setters store and announce a setting; apply_look copies the settings
 * over and emits look_changed, when _entry returns true on completion or on a scene change.
 * StartAura and StopAura switch a separate flag and leave the look alone.
 */
#include "game/ludo/aura_fx.h"

#include "core/asset_resolver.h"

AuraFx::AuraFx(QQuickItem *parent) : QQuickItem(parent) {}

void AuraFx::set_variant(int v)
{
    if (v == _variant)
        return;
    _variant = v;
    emit settings_changed();
}

void AuraFx::set_aura_radius(double r)
{
    // The comparison is relative, so even a tiny step away from 0 counts as a change.
    if (qFuzzyCompare(r, _radius))
        return;
    _radius = r;
    emit settings_changed();
}

void AuraFx::componentComplete()
{
    QQuickItem::componentComplete();
    if (_entry.complete(this))
        apply_look();
}

void AuraFx::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange && _entry.scene_changed(this))
        apply_look();
}

void AuraFx::apply_look()
{
    struct Look
    {
        const char *texture;
        QColor tint;
        QPointF gravity;
        double speed_min, speed_max;
        bool spin;
    };
    // Indexed by the variant's value, so the order of the rows matters.
    static const Look looks[] = {
        {"light_01", QColor::fromRgbF(0.55, 0.85, 1.0, 0.85), {0, 0}, 5, 25, false},
        {"flame_02", QColor::fromRgbF(1.0, 0.4, 0.05, 0.9), {0, -60}, 20, 55, false},
        {"circle_02", QColor::fromRgbF(0.25, 0.8, 1.0, 0.7), {0, 0}, 0, 15, false},
        {"twirl_01", QColor::fromRgbF(0.6, 0.5, 0.9, 0.8), {0, -30}, 15, 40, true},
    };
    // A number outside the range falls back to Frozen; _variant keeps what was set,
    // _applied_variant what is used.
    const int v = _variant >= 0 && _variant <= TornadoAura ? _variant : Frozen;
    const Look &l = looks[v];
    _applied_variant = v;
    _texture = AssetResolver::resolve_url(TEXTURE_FOLDER + QLatin1String(l.texture) + QStringLiteral(".png"));
    _tint = l.tint;
    _gravity = l.gravity;
    _speed_min = l.speed_min;
    _speed_max = l.speed_max;
    _own_spin = l.spin;
    _emission_radius = _radius;
    emit look_changed();
}

void AuraFx::StartAura()
{
    // A repeated call emits nothing.
    if (_emitting)
        return;
    _emitting = true;
    emit emitting_changed();
}

void AuraFx::StopAura()
{
    if (!_emitting)
        return;
    _emitting = false;
    emit emitting_changed();
}
