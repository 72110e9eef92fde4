/*
 * Moves two tinted pictures: a glow whose size and opacity follow one sine wave, and a ring that
 * grows and fades once per play(). Each takes the colour of its variant when FxTreeEntry reports
 * that its scene is complete and in a window, so a later variant change does not recolour it. The
 * glow advances through a FrameTicker callback that sync_pulse() adds and removes, while the ring
 * leaves its motion to a Tween.
 */
#include "shared/ui/fx/fx_glow.h"

#include "core/frame_ticker.h"
#include "shared/ui/tween.h"

#include <cmath>

namespace {
QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}
} // namespace

// ---- glow

QColor FxGlow::tint_of(int variant)
{
    switch (variant) {
    case Purple:
        return rgb(0.85, 0.45, 1.0);
    case Blue:
        return rgb(0.5, 0.8, 1.0);
    case Green:
        return rgb(0.5, 1.0, 0.6);
    default:
        return rgb(1.0, 0.9, 0.4);
    }
}

FxGlow::FxGlow(QQuickItem *parent)
    : FxPicture(parent)
{
    setTransformOrigin(Center);
}

FxGlow::~FxGlow()
{
    // The callback holds a bare this, so it must leave the ticker before the glow is gone.
    if (_tick)
        FrameTicker::Instance()->remove(_tick);
}

void FxGlow::set_variant(int v)
{
    if (v == _variant)
        return;
    _variant = v; // read once, on entering the tree
    emit variant_changed();
}

void FxGlow::SetTint(const QColor &tint, double min_a, double max_a)
{
    // Only stored here: frame() passes it to set_tint(), so a hidden glow changes once it is shown
    // again. Alpha is forced to 1 because the opacity range alone sets the strength. entered()
    // overwrites a tint set before entry, but not the range.
    _next_tint = tint.toRgb();
    _next_tint.setAlphaF(1.0f);
    _min_alpha = min_a;
    _max_alpha = max_a;
    emit settings_changed();
}

void FxGlow::componentComplete()
{
    FxPicture::componentComplete();
    if (_entry.complete(this))
        entered();
}

void FxGlow::itemChange(ItemChange change, const ItemChangeData &data)
{
    FxPicture::itemChange(change, data);
    if (change == ItemSceneChange && data.window && _entry.scene_changed(this))
        entered();
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        sync_pulse();
}

void FxGlow::entered()
{
    _next_tint = tint_of(_variant);
    set_tint(_next_tint);
    apply_pulse();
    sync_pulse();
}

// The pulse runs only while the glow is in a window and shown: a hidden glow takes no
// frames (its phase waits where it was).
void FxGlow::sync_pulse()
{
    FrameTicker *ticker = FrameTicker::Instance();
    const bool wanted = _entry.entered() && window() && isVisible();
    if (wanted && !_tick) {
        _tick = ticker->add(this, [this](double dt) { frame(dt); });
        ticker->wake();
    } else if (!wanted && _tick) {
        ticker->remove(_tick);
        _tick = 0;
    }
}

void FxGlow::frame(double delta)
{
    _phase += delta * _pulse_speed;
    // The pulse is a running effect: it keeps the frames coming while shown.
    FrameTicker::Instance()->wake();
    // Returns early while the colour is unchanged; a new one rebuilds the tinted image once.
    set_tint(_next_tint);
    apply_pulse();
}

void FxGlow::apply_pulse()
{
    // Maps the sine from -1..1 to 0..1. At phase 0 the pulse is 0.5, which with the default ranges
    // gives scale 1.0 and opacity 0.5.
    const double pulse = 0.5 + 0.5 * std::sin(_phase);
    const double s = _min_scale + (_max_scale - _min_scale) * pulse;
    set_scale_xy(s, s);
    setOpacity(_min_alpha + (_max_alpha - _min_alpha) * pulse);
}

// ---- ripple

QColor FxRipple::tint_of(int variant)
{
    switch (variant) {
    case WHITE:
        return rgb(1.0, 1.0, 1.0);
    case GOLD:
        return rgb(1.0, 0.85, 0.35);
    case RED:
        return rgb(1.0, 0.4, 0.4);
    default:
        return rgb(0.4, 0.75, 1.0);
    }
}

FxRipple::FxRipple(QQuickItem *parent)
    : FxPicture(parent)
{
    setTransformOrigin(Center);
}

void FxRipple::set_variant(int v)
{
    if (v == _variant)
        return;
    _variant = v;
    emit variant_changed();
}

void FxRipple::componentComplete()
{
    FxPicture::componentComplete();
    if (_entry.complete(this))
        entered();
}

void FxRipple::itemChange(ItemChange change, const ItemChangeData &data)
{
    FxPicture::itemChange(change, data);
    if (change == ItemSceneChange && data.window && _entry.scene_changed(this))
        entered();
}

void FxRipple::entered()
{
    set_tint(tint_of(_variant));
    // Invisible until play() raises the opacity.
    setOpacity(0.0);
    set_scale_xy(_start_scale.x(), _start_scale.y());
}

void FxRipple::play()
{
    // A ring still running would go on writing the same three properties.
    if (_tween)
        _tween->kill();
    setOpacity(_start_alpha);
    set_scale_xy(_start_scale.x(), _start_scale.y());
    _tween = Tween::create(this);
    _tween->track(this, "scale_x", _end_scale.x(), _duration, QEasingCurve::OutCubic)
        ->track(this, "scale_y", _end_scale.y(), _duration, QEasingCurve::OutCubic)
        ->track(this, "opacity", 0.0, _duration, QEasingCurve::OutCubic);
}
