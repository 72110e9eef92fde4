/*
 * Runs one 0-to-1 tween at a time for its owner, with a generation count that tells a waiter
 * whether its movement finished or was ended.
 */
#include "living/backgammon/sprite_motion.h"

#include "living/actor.h"
#include "shared/ui/tween.h"

#include <algorithm>

SpriteMotion::~SpriteMotion()
{
    if (_anim)
        _anim->kill();
}

void SpriteMotion::end()
{
    // Raised before the kill, so a waiter resumed by it already sees a changed count.
    ++_gen;
    QPointer<Tween> t = _anim;
    _anim = nullptr;
    if (t)
        t->kill();
}

Tween *SpriteMotion::run(double dur, std::function<void(double)> step)
{
    // A tail (a landing squash) replaces a finished movement; a new movement has ended
    // the running one already.
    if (_anim && _anim->is_running())
        end();
    Tween *t = Tween::create(_owner);
    t->track_from(new ActorDrive(t, std::move(step)), "f", 0.0, 1.0, std::max(dur, 1e-4));
    _anim = t;
    return t;
}

QCoro::Task<bool> SpriteMotion::wait(Tween *t)
{
    QPointer<QObject> owner(_owner);
    const quint64 gen = _gen;
    co_await *t;
    // The owner is tested first, so _gen is not read once the owner is gone.
    if (owner && _gen == gen)
        co_return true;
    co_await next_frame();
    co_return false;
}

bool SpriteMotion::running() const { return _anim && _anim->is_running(); }
