#pragma once

#include <QEasingCurve>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <qcoro/qcorotask.h>

class Tween;

// The base of a movable board piece: one running move at a time (a jump, a tweened move
// or a tweened walk through waypoints, each with at most one sound). A newer move stops
// the running one; every move can be awaited until the piece arrives, is overtaken by a
// newer move, or is freed. Positions are in the coordinates of the parent item.
class PieceBase : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double hop_duration READ hop_duration WRITE set_hop_duration NOTIFY hop_duration_changed)

public:
    enum Transition { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
    Q_ENUM(Transition)
    enum Easing { In, Out, InOut, OutIn };
    Q_ENUM(Easing)

    static constexpr double DEFAULT_HOP_DURATION = 0.2;

    explicit PieceBase(QQuickItem *parent = nullptr);

    double hop_duration() const { return _hop_duration; }
    void set_hop_duration(double seconds);

    // Stops and forgets the running move, then places the piece at once.
    Q_INVOKABLE void snap_to(QPointF local);
    // A negative duration takes hop_duration; 0 arrives on the next frame.
    QCoro::Task<> move_to_async(QPointF local, double duration = -1, Transition transition = Sine,
                                Easing easing = InOut, QString sound = {});
    // Through every waypoint in turn, per_hop seconds each (hop_duration when negative).
    QCoro::Task<> animate_along_async(QVariantList waypoints, double per_hop = -1,
                                      Transition transition = Sine, Easing easing = InOut,
                                      QString sound = {});

    static QEasingCurve::Type curve_of(Transition transition, Easing easing);

    // Whether a running move ends at this point: a caller that would only start the same
    // move again leaves it running.
    bool heading_to(QPointF local) const;

signals:
    void hop_duration_changed();

protected:
    // Subclasses' own moves go through these two, so any newer move stops theirs too.
    void stop_active_tween();
    // Frame by frame while the piece, the tween and its run last. Checking once a frame
    // (rather than resuming from the kill) lets a newer move start its tween before the
    // older caller goes on.
    QCoro::Task<> _await_tween(QPointer<Tween> tween);
    void play_sound(const QString &sound);

    QPointer<Tween> _active_tween;
    // Where the running move ends.
    QPointF _move_target;

private:
    double _hop_duration = DEFAULT_HOP_DURATION;
};
