/*
 * Builds the gem from a short stack of sprites: shadow, glow, gem body and, with an icon set, a
 * pale disc and the icon on top. A ticker callback advances the clock and the fade-in and then
 * redraws, while setup(), set_icon() and set_take_f() redraw at once without waiting for a tick.
 * take() animates take_f from 0 to 1 through its setter, so the lift-away runs through the same
 * drawing code, and then removes the item.
 */
#include "living/power_gem.h"

#include "core/frame_ticker.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_tree.h"

#include <cmath>

PowerGem::PowerGem(QQuickItem *parent) : SpriteItem(parent), _rng(QRandomGenerator::global()->generate())
{
    setTransformOrigin(TopLeft);
    _t = _rng.generateDouble() * 9.0;
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
    FrameTicker::Instance()->wake();
}

PowerGem::~PowerGem()
{
    // The ticker's callback captures this, so it has to be unregistered before the object goes.
    FrameTicker::Instance()->remove(_tick_id);
}

void PowerGem::setup(const QString &dot, bool additive, double s)
{
    _dot = dot;
    _additive = additive;
    setScale(s / 100.0);
    draw();
}

void PowerGem::set_icon(const QString &texture)
{
    _icon = texture;
    draw();
}

void PowerGem::set_take_f(double f)
{
    _take = f;
    draw();
}

void PowerGem::take()
{
    // A second call must not start another tween, which would remove the item twice.
    if (_gone)
        return;
    _gone = true;
    setZ(2);
    _tween = Tween::create(this)->track_from(this, "take_f", 0.0, 1.0, 0.35, QEasingCurve::OutCubic)->on_finished([this] {
        UiTree::remove_item(this);
    });
}

void PowerGem::frame(double dt)
{
    // Leaving before wake() means a hidden gem neither ages nor asks for another tick.
    if (!window() || !isVisible())
        return;
    _t += dt;
    _appear = std::min(1.0, _appear + 3 * dt);
    draw();
    FrameTicker::Instance()->wake();
}

void PowerGem::draw()
{
    using namespace StageDraw;
    // Sprites are placed in the item's own scaled units, so the lift is divided by the scale: a
    // lift of 10 at scale 0.5 becomes 20. The floor avoids dividing by zero.
    const double s = std::max(scale(), 0.01);
    const double up = (_lift ? _lift() : 0.0) / s;
    const double ease = 1 - std::pow(1 - _appear, 2.5);
    const double k = 0.52 * ease * (_icon.isEmpty() ? 1.0 : ICON_K);
    _gem_k = k;
    const double bob = 4 * std::sin(2.2 * _t);
    const double sx = k * (1 + 0.05 * std::sin(1.7 * _t)), sy = k;
    const double tilt = 0.07 * std::sin(1.3 * _t);
    QList<FxSprite> out;
    const double shadow_k = (1 - 0.02 * bob) * _appear;
    out << sprite(_dot, QPointF(0, -up), QPointF(0.85 * shadow_k, 0.36 * shadow_k), 0, QColor::fromRgbF(0.1f, 0.02f, 0.16f), 0.55 * (1 - _take));
    // Until taken the gem bobs over its cell; taking lifts it 110 px and brightens it away.
    const double rise = 110 * _take;
    const QPointF glow_at(0, -38 + bob - up - rise);
    out << sprite(_dot, glow_at, QPointF(1.9 * _appear, 1.5 * _appear), 0, QColor::fromRgbF(0.72f, 0.42f, 1.0f),
                  (0.3 + 0.12 * std::sin(2.9 * _t)) * (1 - _take), _additive);
    const QPointF gem_at(0, -10 + bob - up - rise);
    auto inside = [&](double y_px) {
        // A point 64 px up inside the gem, turned with it.
        const double yy = y_px * sy;
        return gem_at + QPointF(-std::sin(tilt) * yy, std::cos(tilt) * yy);
    };
    FxSprite gem = sprite(_icon.isEmpty() ? GEM : BLANK, inside(-64), QPointF(sx, sy), tilt, Qt::white, 1 - _take);
    gem.r = 1 + (2.0 - 1) * _take;
    gem.g = 1 + (1.7 - 1) * _take;
    gem.b = 1 + (2.2 - 1) * _take;
    out << gem;
    if (!_icon.isEmpty()) {
        const QSizeF dot_px = picture_size(_dot), icon_px = picture_size(_icon);
        // Brings the dot to 128 units across whatever its file size: a 64 px picture gets 2.
        const double disc = dot_px.width() > 0 ? 128.0 / dot_px.width() : 1.0;
        out << sprite(_dot, inside(-64), QPointF(sx * disc, sy * disc), tilt, QColor::fromRgbF(0.93f, 0.8f, 1.0f), 0.95 * (1 - _take));
        // Only the width sets the factor, so the icon keeps its proportions; a 184 px wide one
        // gets 0.5.
        const double iw = ICON_W / std::max(icon_px.width(), 1.0);
        out << sprite(_icon, inside(-64), QPointF(sx * iw, sy * iw), tilt, Qt::white, 1 - _take);
    }
    set_sprites(std::move(out));
}
