/*
 * Keeps the look and layout state of a ludo pawn and announces changes by signal, while the scene
 * reads the derived values through getters. Setters store a value and emit the signal of its
 * group; scale, stack offset and position are worked out when read. Hops come from the base class,
 * while the glow, finish and capture effects build tweens here. Several methods find scene parts
 * by object name and have a fallback when the part is absent.
 */
#include "game/ludo/ludo_token.h"

#include "core/asset_resolver.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_parts.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QtMath>

LudoToken::LudoToken(QQuickItem *parent) : PieceBase(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setTransformOrigin(QQuickItem::Center);
    setWidth(SIZE);
    setHeight(SIZE);
    UiParts::mark_scene_root(this);
}

QString LudoToken::color_name(int color)
{
    switch (color) {
    case Yellow: return QStringLiteral("yellow");
    case Blue: return QStringLiteral("blue");
    case Red: return QStringLiteral("red");
    case Green: return QStringLiteral("green");
    default: return {};
    }
}

void LudoToken::componentComplete()
{
    // The base class goes first. The skin is loaded here because set_token_color skips it while
    // the item is still being built.
    PieceBase::componentComplete();
    set_hop_duration(HOP_DURATION);
    refresh_skin();
    _apply_pawn_layout();
}

void LudoToken::geometryChange(const QRectF &now, const QRectF &old)
{
    PieceBase::geometryChange(now, old);
    // upright_position is measured from the item's centre, so a new size shifts it; a plain move
    // does not.
    if (now.size() != old.size())
        _apply_pawn_layout();
}

void LudoToken::set_token_color(int c)
{
    if (c == _color)
        return;
    _color = c;
    emit token_changed();
    if (isComponentComplete())
        refresh_skin();
}

void LudoToken::set_token_index(int i)
{
    if (i == _index)
        return;
    _index = i;
    emit token_changed();
}

void LudoToken::set_capture_duration(double s)
{
    if (qFuzzyCompare(s, _capture_duration))
        return;
    _capture_duration = s;
    emit token_changed();
}

void LudoToken::refresh_skin()
{
    const QString path = CosmeticCatalog::kit_bead_texture_path(color_name(_color));
    // With no usable texture the pawn keeps the sprite it already has.
    if (path.isEmpty() || !AssetResolver::exists(path))
        return;
    const QUrl url = AssetResolver::resolve_url(path);
    if (url == _sprite)
        return;
    _sprite = url;
    emit look_changed();
}

void LudoToken::apply_design(int value)
{
    _design = value;
    refresh_skin();
}

double LudoToken::upright_scale() const
{
    return _stack_count > 1 ? _pawn_scale * STACK_SCALE : _pawn_scale;
}

QPointF LudoToken::stack_offset() const
{
    if (_stack_count <= 1)
        return {};
    // Slots spread evenly about the centre. Three pawns at scale 1 get (-18, 1), (0, 10) and (18,
    // 19): the step times -1, 0 and 1, plus the drop.
    return (STACK_STEP * (_stack_slot - (_stack_count - 1) / 2.0) + QPointF(0, STACK_DROP)) * _pawn_scale;
}

QPointF LudoToken::upright_position() const
{
    const QPointF o = stack_offset();
    const double a = qDegreesToRadians(_upright_angle);
    // Turns the offset by the upright angle, so the stack spreads along the pawn's axes, not the
    // board's. At 90 degrees an offset of (9, 14.5) becomes (-14.5, 9), which puts the pawn at
    // (17.5, 41) in a 64 unit item.
    const QPointF turned(o.x() * std::cos(a) - o.y() * std::sin(a), o.x() * std::sin(a) + o.y() * std::cos(a));
    return QPointF(width() / 2, height() / 2) + turned;
}

// Stores nothing: the signal makes bindings read the scale, angle and position getters again.
void LudoToken::_apply_pawn_layout() { emit layout_changed(); }

void LudoToken::set_upright_compensation(double angle_deg)
{
    _upright_angle = angle_deg;
    _apply_pawn_layout();
}

void LudoToken::set_pawn_scale(double s)
{
    // The floor of 0.1 keeps a zero or negative scale from hiding or mirroring the pawn.
    _pawn_scale = std::max(0.1, s);
    _apply_pawn_layout();
}

void LudoToken::set_stack(int slot, int count)
{
    count = std::max(1, count);
    if (slot == _stack_slot && count == _stack_count)
        return;
    _stack_slot = slot;
    _stack_count = count;
    _apply_pawn_layout();
}

void LudoToken::set_highlighted(bool on)
{
    if (on == _ring)
        return;
    _ring = on;
    emit look_changed();
}

QString LudoToken::glow_style() const
{
    // Winning outranks entering when both flags are set.
    return _glow_winning ? RING_WINNING : _glow_enter ? RING_ENTER : RING_SELECTABLE;
}

void LudoToken::set_glow_alpha(double a)
{
    if (qFuzzyCompare(a, _glow_alpha))
        return;
    _glow_alpha = a;
    emit look_changed();
}

bool LudoToken::glow_pulsing() const { return _glow_tween && _glow_tween->is_running(); }

void LudoToken::stop_glow_pulse()
{
    if (_glow_tween)
        _glow_tween->kill();
    _glow_tween = nullptr;
}

void LudoToken::set_selectable(bool on, bool enter_board, bool winning)
{
    if (!UiParts::find_item(this, QStringLiteral("SelectableGlow")))
        return;
    // Asking for the same glow again must not restart the pulse. When switching off, the enter and
    // winning flags do not matter.
    if (on == _glow && (!on || (enter_board == _glow_enter && winning == _glow_winning)))
        return;
    stop_glow_pulse();
    _glow = on;
    if (on) {
        _glow_enter = enter_board;
        _glow_winning = winning;
        // half is the time of one direction, so a full pulse takes 1.4 for a plain move, 0.9 for
        // entering and 0.64 for winning.
        double half = 0.7, low = 0.35, high = 0.85;
        if (winning) {
            half = 0.32;
            low = 0.55;
            high = 1.0;
        } else if (enter_board) {
            half = 0.45;
            low = 0.5;
            high = 1.0;
        }
        // Set before the tween's first step, so the look_changed below does not show the
        // brightness left by an earlier pulse.
        _glow_alpha = low;
        Tween *t = Tween::create(this);
        t->track_from(this, "glow_alpha", low, high, half, QEasingCurve::InOutSine)
            ->then()
            ->track_from(this, "glow_alpha", high, low, half, QEasingCurve::InOutSine)
            ->set_loops(0);
        _glow_tween = t;
    }
    emit look_changed();
}

void LudoToken::set_dimmed(bool on)
{
    if (on == _dimmed)
        return;
    _dimmed = on;
    emit look_changed();
}

void LudoToken::set_finished(bool on)
{
    if (on == _finished)
        return;
    _finished = on;
    QQuickItem *badge = UiParts::find_item(this, QStringLiteral("FinishedBadge"));
    const QVariant src = badge ? badge->property("source") : QVariant();
    // badge_visible needs this as well as _finished, so a badge item without a picture stays
    // hidden.
    _has_badge_image = badge && src.isValid() && !src.toUrl().isEmpty();
    if (on) {
        // A finished pawn loses its glow before it pops to 1.18 and settles back to 1.
        set_selectable(false);
        Tween *t = Tween::create(this);
        t->track_from(this, "scale", 1.0, 1.18, 0.14, QEasingCurve::OutBack)
            ->then()
            ->track(this, "scale", 1.0, 0.18, QEasingCurve::OutBack);
    }
    emit look_changed();
}

QCoro::Task<> LudoToken::move_to_async_ludo(QPointF target, double duration)
{
    co_await move_to_async(target, duration, Sine, InOut, MoveSfx);
}

QCoro::Task<> LudoToken::animate_along_async_ludo(QVariantList waypoints, double per_hop)
{
    co_await animate_along_async(std::move(waypoints), per_hop, Sine, InOut, MoveSfx);
}

QCoro::Task<> LudoToken::play_capture_spin_fade_async()
{
    // Stops a running move first, so two tweens do not write to the same pawn.
    stop_active_tween();
    play_sound(ImpactSfx);
    Tween *t = Tween::create(this);
    const double d = _capture_duration;
    // The three tracks run together, with no then between them. The pawn ends at scale 0 and
    // opacity 0 and stays so until reset_visuals.
    t->track(this, "rotation", rotation() + 360, d)->track(this, "scale", 0.0, d)->track(this, "opacity", 0.0, d);
    _active_tween = t;
    co_await _await_tween(t);
}

void LudoToken::reset_visuals()
{
    // Must come before the setters, or a running tween would overwrite the restored values.
    stop_active_tween();
    setRotation(0);
    setScale(1);
    setOpacity(1);
}

void LudoToken::set_frost(double amount)
{
    amount = std::clamp(amount, 0.0, 1.0);
    if (amount > 0)
        _frost_material = true; // made once, kept for later frosts
    // Thawing fully drops the tint, so the next frost starts with a white crust.
    if (amount <= 0)
        _crust_tint = QVector4D(1, 1, 1, 1);
    _frost = amount;
    emit frost_changed();
}

void LudoToken::set_crust_tint(const QVector4D &t)
{
    _crust_tint = t;
    emit frost_changed();
}

QQuickItem *LudoToken::ice_crust() const { return UiParts::find_item(const_cast<LudoToken *>(this), QStringLiteral("IceCrust")); }

QRectF LudoToken::pawn_global_rect() const
{
    QQuickItem *sprite = UiParts::find_item(const_cast<LudoToken *>(this), QStringLiteral("Sprite"));
    if (!sprite)
        return mapRectToScene(QRectF(0, 0, width(), height()));
    return sprite->mapRectToScene(QRectF(0, 0, sprite->width(), sprite->height()));
}

bool LudoToken::contains(const QPointF &point) const
{
    // The hit area is the item's square plus the pawn's body, whose head can stand outside it.
    // Mapping into the upright part undoes its turn, scale and stack offset, so one fixed
    // rectangle serves all layouts.
    if (QRectF(0, 0, width(), height()).contains(point))
        return true;
    QQuickItem *upright = UiParts::find_item(const_cast<LudoToken *>(this), QStringLiteral("Upright"));
    if (!upright)
        return false;
    return BODY_RECT.contains(upright->mapFromItem(this, point));
}

void LudoToken::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Sent on press, not on release.
    emit clicked(this);
}
