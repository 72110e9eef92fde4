#include "game/backgammon/backgammon_bead.h"

#include "shared/ui/ui_parts.h"

using Backgammon::PieceColor;

BackgammonBead::BackgammonBead(QQuickItem *parent) : PieceBase(parent) { UiParts::mark_scene_root(this); }

void BackgammonBead::componentComplete()
{
    PieceBase::componentComplete();
    // The scene's images never change: which of them exist is read once.
    auto has = [this](const char *name) { return UiParts::find_unique(this, QString::fromLatin1(name)) != nullptr; };
    _has_upright = has("WhiteBead") && has("BlackBead");
    _has_slices = has("WhiteSlice") && has("BlackSlice");
    _has_shadows = has("Shadow") && has("TrayShadow");
    _complete = true;
    apply_look();
}

void BackgammonBead::set_color(PieceColor c)
{
    if (c == _color && _applied)
        return;
    _color = c;
    apply_look();
}

void BackgammonBead::set_tray(bool on)
{
    if (on == _tray && _applied)
        return;
    _tray = on;
    apply_look();
}

void BackgammonBead::apply_look()
{
    // Until the scene has both upright images there is nothing to switch between.
    if (!_complete || !_has_upright)
        return;
    const bool black = _color == PieceColor::Black;
    QString shown = black ? QStringLiteral("BlackBead") : QStringLiteral("WhiteBead");
    if (_tray && _has_slices)
        shown = black ? QStringLiteral("BlackSlice") : QStringLiteral("WhiteSlice");
    QString shadow;
    if (_has_shadows)
        shadow = _tray ? QStringLiteral("TrayShadow") : QStringLiteral("Shadow");
    _applied = true;
    if (shown == _shown && shadow == _shadow)
        return;
    _shown = shown;
    _shadow = shadow;
    emit look_changed();
}

QCoro::Task<> BackgammonBead::tween_to(QPointF local, double duration)
{
    return move_to_async(local, duration, Cubic, Out);
}
