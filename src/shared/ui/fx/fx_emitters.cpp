#include "shared/ui/fx/fx_emitters.h"

#include "core/asset_resolver.h"

#include <QMetaObject>

namespace {

QColor rgba(double r, double g, double b, double a)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

const char *STAR_YELLOW = "qrc:/assets/ui/particles/fx_star_yellow.png";
const char *STAR_PURPLE = "qrc:/assets/ui/particles/fx_star_purple.png";
const char *STAR_WHITE = "qrc:/assets/ui/particles/fx_star_white.png";
const char *SMOKE = "qrc:/assets/ui/particles/particle_pack/smoke_01.png";
const char *STAR_01 = "qrc:/assets/ui/particles/particle_pack/star_01.png";
const char *SPARK = "qrc:/assets/ui/particles/particle_pack/spark_01.png";
const char *SLASH = "qrc:/assets/ui/particles/particle_pack/slash_01.png";

} // namespace

FxEmitter::FxEmitter(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Effects never take touches: nothing here accepts input.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);
}

void FxEmitter::set_variant(int v)
{
    if (v == _variant)
        return;
    _variant = v;
    emit variant_changed();
}

void FxEmitter::apply_variant()
{
    const Look look = look_of(_variant);
    _texture = AssetResolver::resolve_url(QString::fromLatin1(look.texture));
    _modulate = look.modulate;
    _color_variation = look.color_variation;
    emit look_changed();
}

void FxEmitter::on_entered_tree()
{
    apply_variant();
}

void FxEmitter::componentComplete()
{
    QQuickItem::componentComplete();
    if (_entry.complete(this))
        on_entered_tree();
}

void FxEmitter::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange && data.window && _entry.scene_changed(this))
        on_entered_tree();
}

QSizeF FxEmitter::sized_parent() const
{
    const QQuickItem *p = parentItem();
    if (p && p->width() > 0 && p->height() > 0)
        return QSizeF(p->width(), p->height());
    return {};
}

void FxEmitter::restart_emission()
{
    QObject *system = findChild<QObject *>(QStringLiteral("Particles"));
    QObject *emitter = findChild<QObject *>(QStringLiteral("Emitter"));
    if (system) {
        // A quiet system sleeps while empty: the burst wakes it (it sleeps again when the
        // last particle has died). By property name: QtQuick.Particles keeps its types private.
        system->setProperty("paused", false);
        // by-name: QtQuick.Particles' C++ types are private; its system is reached by name.
        QMetaObject::invokeMethod(system, "reset");
    }
    if (!emitter)
        return;
    const QVariant count = emitter->property("burst_count");
    if (count.isValid() && count.toInt() > 0)
        // by-name: the particle Emitter's burst, as above.
        QMetaObject::invokeMethod(emitter, "burst", Q_ARG(int, count.toInt()));
    else // an Emitter of the particle scene handed in, by its own property
        emitter->setProperty("enabled", true);
}

// ---- burst

FxEmitter::Look FxBurst::look_of(int variant) const
{
    switch (variant) {
    case Gem:
        return {STAR_PURPLE, rgba(0.85, 0.55, 1.0, 1.0)};
    case Rainbow:
        return {STAR_WHITE, rgba(1.0, 1.0, 1.0, 1.0), 1.0}; // white stars in every colour
    case Victory:
        return {STAR_YELLOW, rgba(1.0, 0.98, 0.7, 1.0)};
    default:
        return {STAR_YELLOW, rgba(1.0, 0.92, 0.45, 1.0)};
    }
}

void FxBurst::play()
{
    const QSizeF size = sized_parent();
    if (!size.isEmpty())
        setPosition(QPointF(size.width() / 2, size.height() / 2));
    restart_emission();
}

// ---- dice puff, hit burst

FxEmitter::Look FxDicePuff::look_of(int variant) const
{
    if (variant == LUCKY)
        return {STAR_01, rgba(1.0, 0.85, 0.1, 0.9)};
    return {SMOKE, rgba(0.85, 0.85, 0.9, 0.6)};
}

FxEmitter::Look FxHitBurst::look_of(int variant) const
{
    if (variant == BEAD)
        return {SLASH, rgba(1.0, 0.5, 0.1, 1.0)};
    return {SPARK, rgba(1.0, 0.9, 0.2, 1.0)};
}

// ---- sparkle

FxEmitter::Look FxSparkle::look_of(int variant) const
{
    if (variant == Gem)
        return {STAR_WHITE, rgba(0.36, 0.83, 0.86, 0.75)};
    return {STAR_YELLOW, rgba(1.0, 0.92, 0.45, 0.7)};
}

void FxSparkle::set_variant(int v)
{
    const bool changed = v != variant();
    FxEmitter::set_variant(v);
    // Unlike the other effects, a sparkle takes a new variant at once.
    if (changed && entered_tree())
        apply_variant();
}

void FxSparkle::set_icon_size(const QSizeF &s)
{
    if (s == _icon_size)
        return;
    _icon_size = s;
    emit icon_size_changed();
}

void FxSparkle::on_entered_tree()
{
    QSizeF size = _icon_size;
    if (!(size.width() > 0 && size.height() > 0))
        size = sized_parent();
    if (size.isEmpty())
        size = QSizeF(FALLBACK_W, FALLBACK_H);
    setPosition(QPointF(size.width() / 2, size.height() / 2));
    _extents = QSizeF(0.45 * size.width(), 0.45 * size.height());
    emit layout_changed();
    apply_variant();
}
