/*
 * Copies the player's coins, gems, level and XP into the fields behind the QML properties, at once
 * in seed and by tweens in update. follow listens to PlayerState and bundles its changes into one
 * update, which compares the new values with those on show and animates just the ones that differ.
 * The tweens write through the shown_ and _scale properties, so the fields hold in-between values
 * while a count runs.
 */
#include "screens/progression/progress_header.h"

#include "core/services/player_state.h"
#include "singletons/game_manager.h"

#include <QTimer>

ProgressHeader::ProgressHeader(QQuickItem *owner) : QObject(owner), _owner(owner) {}

::PlayerState *ProgressHeader::player() const
{
    GameManager *gm = GameManager::Instance();
    return gm ? gm->PlayerState : nullptr;
}

void ProgressHeader::seed()
{
    ::PlayerState *ps = player();
    if (!ps)
        return;
    _coins = ps->balance.value(QLatin1String("Coins")).toDouble();
    _gems = ps->balance.value(QLatin1String("Gems")).toDouble();
    _level = int(ps->experience_level());
    // At least 1, so the XP bar has a non-zero full length even when the player state reports 0.
    _required = double(qMax<qint64>(1, ps->experience_required_xp()));
    _xp = double(ps->experience_current_xp());
    emit changed();
}

void ProgressHeader::follow()
{
    // Dropping the previous link first keeps a repeated call from leaving two connections.
    stop();
    if (::PlayerState *ps = player())
        _link = connect(ps, &::PlayerState::changed, this, [this] {
            // One update at the end of the frame, however many changes came in it.
            if (_queued)
                return;
            // Three changes in a row queue one timer. The flag is cleared before update runs, so a
            // change that comes later queues a new one.
            _queued = true;
            QTimer::singleShot(0, this, [this] {
                _queued = false;
                update();
            });
        });
}

void ProgressHeader::stop()
{
    disconnect(_link);
    _link = {};
}

void ProgressHeader::update()
{
    ::PlayerState *ps = player();
    // Out of a window nothing is animated and the fields keep their old values, so the next update
    // in a window still sees the difference.
    if (!ps || !_owner || !_owner->window())
        return;
    const double coins = ps->balance.value(QLatin1String("Coins")).toDouble();
    const double gems = ps->balance.value(QLatin1String("Gems")).toDouble();
    const int level = int(ps->experience_level());
    const double required = double(qMax<qint64>(1, ps->experience_required_xp()));
    const double xp = double(ps->experience_current_xp());

    const auto bounce = [this](const char *scale) {
        Tween::create(this)
            ->track(this, scale, 1.15, 0.1, QEasingCurve::OutCubic)
            ->then()
            ->track(this, scale, 1.0, 0.2, QEasingCurve::OutCubic);
    };
    Tween *money = Tween::create(this);
    if (coins != _coins) {
        money->track(this, "shown_coins", coins, COUNT_SEC, QEasingCurve::OutCubic);
        bounce("coin_scale");
    }
    if (gems != _gems) {
        money->track(this, "shown_gems", gems, COUNT_SEC, QEasingCurve::OutCubic);
        bounce("gem_scale");
    }

    // A running XP count is ended first, or two tweens would write shown_xp at the same time.
    if (_count)
        _count->kill();
    if (level != _level) {
        // The old bar fills, the level turns over with a pop, then the new bar fills.
        Tween *t = Tween::create(this);
        // From level 2 at 80/100 to level 3 at 30/150, the bar runs from 80 to 100, turns to level
        // 3 at 0/150, the badge pops, and then the bar counts from 0 to 30.
        t->track(this, "shown_xp", _required, LEVEL_FILL_SEC, QEasingCurve::OutCubic)->on_finished([this, level, required, xp] {
            _level = level;
            _required = required;
            _xp = 0;
            emit changed();
            Tween::create(this)
                ->track(this, "badge_scale", 1.3, 0.12, QEasingCurve::OutCubic)
                ->then()
                ->track(this, "badge_scale", 1.0, 0.18, QEasingCurve::OutCubic)
                ->then()
                ->track(this, "shown_xp", xp, COUNT_SEC, QEasingCurve::OutCubic);
        });
        _count = t;
    } else if (xp != _xp || required != _required) {
        // The new maximum applies at once; only the XP itself is counted.
        _required = required;
        _count = Tween::create(this)->track(this, "shown_xp", xp, COUNT_SEC, QEasingCurve::OutCubic);
    }
    emit changed();
}
