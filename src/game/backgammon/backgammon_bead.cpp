/*
 * Picks which image and shadow name a checker shows from its colour and from whether it lies in a
 * tray. Each setter stores its value and calls apply_look(), which works out both names and
 * announces them with one signal. Movement is left to the base class.
 */
#include "game/backgammon/backgammon_bead.h"

#include "shared/ui/ui_parts.h"

using Backgammon::PieceColor;

BackgammonBead::BackgammonBead(QQuickItem *parent) : PieceBase(parent) { UiParts::mark_scene_root(this); }

void BackgammonBead::componentComplete()
{
    PieceBase::componentComplete();
    // Colour or tray may have been set before the scene's images existed, when apply_look() gave
    // up; this run catches up.
    apply_look();
}

void BackgammonBead::set_color(PieceColor c)
{
    _color = c;
    apply_look();
}

void BackgammonBead::set_tray(bool on)
{
    _tray = on;
    apply_look();
}

void BackgammonBead::apply_look()
{
    auto has = [this](const char *name) { return UiParts::find_unique(this, QString::fromLatin1(name)) != nullptr; };
    // Until the scene has both upright images there is nothing to switch between.
    if (!has("WhiteBead") || !has("BlackBead"))
        return;
    // Any colour other than Black, None included, shows the white image.
    const bool black = _color == PieceColor::Black;
    QString shown = black ? QStringLiteral("BlackBead") : QStringLiteral("WhiteBead");
    // A scene without both slices keeps the upright image in the tray.
    if (_tray && has("WhiteSlice") && has("BlackSlice"))
        shown = black ? QStringLiteral("BlackSlice") : QStringLiteral("WhiteSlice");
    QString shadow;
    // The shadow name stays empty unless the scene has both shadows.
    if (has("Shadow") && has("TrayShadow"))
        shadow = _tray ? QStringLiteral("TrayShadow") : QStringLiteral("Shadow");
    _shown = shown;
    _shadow = shadow;
    emit look_changed();
}

QCoro::Task<> BackgammonBead::tween_to(QPointF local, double duration)
{
    return move_to_async(local, duration, Cubic, Out);
}
