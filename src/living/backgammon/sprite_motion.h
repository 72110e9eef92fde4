#pragma once

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>

class Tween;

// The one running movement of a board sprite: a tween driving f from 0 to 1 over a
// duration on the frame ticker. Starting a movement, or ending it, stops the one running;
// its waiter then hears false on the next frame, outside the call that stopped it.
class SpriteMotion
{
public:
    explicit SpriteMotion(QObject *owner) : _owner(owner) {}
    ~SpriteMotion();
    SpriteMotion(const SpriteMotion &) = delete;
    SpriteMotion &operator=(const SpriteMotion &) = delete;

    void end();
    // Replaces the running movement (a duration of 0 still takes one frame).
    Tween *run(double dur, std::function<void(double)> step);
    // True when t ran to its end, false when it was stopped or the owner went.
    QCoro::Task<bool> wait(Tween *t);
    bool running() const;

private:
    QObject *_owner;
    QPointer<Tween> _anim;
    quint64 _gen = 0;
};
