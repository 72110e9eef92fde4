/*
 * Moves a board piece by tweening its x and y, and lets the caller await the end of the move. A
 * tweened move first kills the one in _active_tween, plays its sound, then stores the new tween
 * with its end point, which is what heading_to reads. The wait is a loop that looks at the tween
 * once a frame.
 */
#include "match/piece_base.h"

#include "core/asset_resolver.h"
#include "shared/ui/tween.h"
#include "singletons/audio/audio_manager.h"

PieceBase::PieceBase(QQuickItem *parent) : QQuickItem(parent) {}

void PieceBase::set_hop_duration(double seconds)
{
    if (qFuzzyCompare(seconds, _hop_duration))
        return;
    _hop_duration = seconds;
    emit hop_duration_changed();
}

// Adds the easing's position to the In curve of the family: Cubic with OutIn is InCubic + 3, which
// is OutInCubic. Linear has no such variants, so it returns before the sum; Linear + 1 would be
// InQuad.
QEasingCurve::Type PieceBase::curve_of(Transition transition, Easing easing)
{
    if (transition == Linear)
        return QEasingCurve::Linear;
    // QEasingCurve lists every family as In, Out, InOut, OutIn from InQuad on.
    static const QEasingCurve::Type first[] = {
        QEasingCurve::Linear, QEasingCurve::InSine, QEasingCurve::InQuad, QEasingCurve::InCubic,
        QEasingCurve::InQuart, QEasingCurve::InQuint, QEasingCurve::InExpo, QEasingCurve::InCirc,
        QEasingCurve::InBack, QEasingCurve::InElastic, QEasingCurve::InBounce};
    // Clamped because an enum argument can hold any cast number: 12 is read as Bounce instead of
    // running past the table.
    const int t = qBound(0, int(transition), int(Bounce));
    const int e = qBound(0, int(easing), int(OutIn));
    return QEasingCurve::Type(int(first[t]) + e);
}

void PieceBase::stop_active_tween()
{
    if (_active_tween)
        _active_tween->kill();
    _active_tween = nullptr;
}

bool PieceBase::heading_to(QPointF local) const
{
    // _move_target keeps its value after the move ends, so it counts only while the tween runs.
    return _active_tween && _active_tween->is_running() && _move_target == local;
}

void PieceBase::snap_to(QPointF local)
{
    // Killed first, or the running tween would go on writing x and y over the new position.
    stop_active_tween();
    setPosition(local);
}

void PieceBase::play_sound(const QString &sound)
{
    if (sound.isEmpty())
        return;
    AudioManager *audio = AudioManager::Instance();
    if (!audio)
        return;
    // A resource path names one sound file; other text is taken as the name of an audio event.
    if (sound.startsWith(QLatin1String("qrc:/")) || sound.startsWith(QLatin1String(":/")))
        audio->play_sfx(AssetResolver::logical(sound));
    else
        audio->play_event(sound);
}

QCoro::Task<> PieceBase::move_to_async(QPointF local, double duration, Transition transition,
                                       Easing easing, QString sound)
{
    stop_active_tween();
    play_sound(sound);
    const double d = duration < 0 ? _hop_duration : duration;
    const QEasingCurve::Type curve = curve_of(transition, easing);
    Tween *tween = Tween::create(this);
    tween->track(this, "x", local.x(), d, curve)->track(this, "y", local.y(), d, curve);
    _active_tween = tween;
    _move_target = local;
    co_await _await_tween(tween);
}

QCoro::Task<> PieceBase::animate_along_async(QVariantList waypoints, double per_hop,
                                             Transition transition, Easing easing, QString sound)
{
    // An empty walk leaves a running move alone and makes no sound. The check also guards last()
    // below, which needs an element.
    if (waypoints.isEmpty())
        co_return;
    stop_active_tween();
    play_sound(sound);
    const double d = per_hop < 0 ? _hop_duration : per_hop;
    const QEasingCurve::Type curve = curve_of(transition, easing);
    Tween *tween = Tween::create(this);
    for (int i = 0; i < waypoints.size(); ++i) {
        const QPointF p = waypoints.at(i).toPointF();
        // x and y of one waypoint run together, and then() puts the next waypoint after them:
        // three waypoints at 0.2 take 0.6 seconds.
        if (i > 0)
            tween->then();
        tween->track(this, "x", p.x(), d, curve)->track(this, "y", p.y(), d, curve);
    }
    _active_tween = tween;
    _move_target = waypoints.last().toPointF();
    co_await _await_tween(tween);
}

QCoro::Task<> PieceBase::_await_tween(QPointer<Tween> tween)
{
    // The piece may be freed while this is suspended. The guard lives in the coroutine's own
    // frame, so the loop can test it without touching the piece.
    QPointer<PieceBase> self(this);
    while (self && tween && tween->is_running())
        co_await next_frame();
}
