// The living backgammon board's own dice: two sprite dice that rest in the half of the seat
// to move, are thrown across the table for a roll, hop over to the next seat and dim as
// they are spent. A match never uses them: its thrown dice stand for them.

#include "living/backgammon/bg_living.h"

#include "living/backgammon/living_die.h"

#include <QLineF>

QList<LivingDie *> BgLiving::own_dice() const
{
    QList<LivingDie *> out;
    for (const QPointer<LivingDie> &d : _own)
        if (d)
            out << d.data();
    return out;
}

void BgLiving::_make_dice()
{
    if (_own[0] && _own[1])
        return;
    for (int i = 0; i < 2; ++i) {
        if (_own[i])
            continue;
        auto *d = new LivingDie(_actors_layer ? _actors_layer.data() : this);
        d->setup(_dir + DICE_SHEET, GLOW_DOT, _add_mat());
        d->set_yaw(i);
        d->set_value(i == 0 ? 6 : 5);
        _own[i] = d;
    }
    _rest_dice(near);
}

QPointF BgLiving::_dice_home(const QString &seat) const
{
    const double h0 = seat == near ? right0 : left0, h1 = seat == near ? right1 : left1;
    return QPointF((h0 + h1) / 2, (tip0 + tip1) / 2 + 8);
}

void BgLiving::_rest_dice(const QString &seat)
{
    const QPointF c = _dice_home(seat);
    for (int i = 0; i < 2; ++i)
        if (LivingDie *d = _own[i]) {
            const Slot at = _slot_at(c.x() + (i == 0 ? -74 : 74), c.y());
            d->setPosition(at.p);
            d->size = 0.6 * at.d;
            d->z = 0;
            d->_pose();
        }
}

QCoro::Task<> BgLiving::_hand_over(QString seat)
{
    QPointer<BgLiving> self(this);
    if (own_dice().size() < 2)
        co_return;
    const QPointF c = _dice_home(seat);
    for (int i = 0; i < 2; ++i) {
        LivingDie *d = _own[i];
        d->spent = false;
        const Slot at = _slot_at(c.x() + (i == 0 ? -74 : 74), c.y());
        d->hop(at.p, 0.6 * at.d, 110, i == 0 ? 0.36 : 0.42);
    }
    co_await _wait(0.46);
}

QCoro::Task<> BgLiving::_cast(QString seat, QList<int> values)
{
    QPointer<BgLiving> self(this);
    _say(CUE_ROLL, seat);
    set_phase(ROLLING);
    if (own_dice().size() < 2 || values.size() < 2)
        co_return;
    const bool mine = seat == near;
    const QPointF off = mine ? QPointF(2090, 1640) : QPointF(1010, -80);
    for (int i = 0; i < 2; ++i)
        _own[i]->hop(off + QPointF(110 * i, 0), mine ? 104 : 56, 120, 0.3);
    if (!co_await _wait(0.36) || !self)
        co_return;
    const QPointF c = _dice_home(seat);
    QList<QPointer<LivingDie>> dice{_own[0], _own[1]};
    QCoro::Task<bool> last = [] () -> QCoro::Task<bool> { co_return true; }();
    for (int i = 0; i < 2; ++i) {
        const double x = c.x() + (i == 0 ? -80 : 80) + (_rng.generateDouble() * 32 - 16);
        const double y = c.y() + (_rng.generateDouble() * 18 - 9);
        const Slot at = _slot_at(x, y);
        dice[i]->set_yaw(_rng.bounded(2) ? i : 1 - i);
        const double s0 = mine ? 104 : 56;
        auto t = dice[i]->throw_to(off + QPointF(130 * i, 0), at.p, s0, 0.6 * at.d, values[i], mine ? 1 : -1, 190 + 30 * i,
                                   0.92 + 0.12 * i);
        if (i == 1)
            last = std::move(t);
    }
    if (!co_await _wait(0.4) || !self)
        co_return;
    if (dice[0])
        _clack(dice[0]->position(), 0.5);
    co_await last;
}

void BgLiving::_show_dice(const QList<int> &left)
{
    if (own_dice().size() < 2 || left.isEmpty())
        return;
    const bool doubles = _own[0]->value == _own[1]->value;
    if (doubles) {
        const int used = 4 - int(left.size());
        _own[0]->spent = used >= 2;
        _own[1]->spent = used >= 4;
        return;
    }
    for (LivingDie *d : own_dice())
        d->spent = !left.contains(d->value);
}

void BgLiving::_spend(int die)
{
    if (own_dice().size() < 2)
        return;
    if (_own[0]->value == _own[1]->value) {
        _own[0]->spent = _used >= 2;
        _own[1]->spent = _used >= 4;
        return;
    }
    for (LivingDie *d : own_dice())
        if (d->value == die && !d->spent) {
            d->spent = true;
            break;
        }
}

bool BgLiving::_dice_tap(QPointF p)
{
    if (own_dice().size() < 2)
        return false;
    const QPointF mid = (_own[0]->center() + _own[1]->center()) / 2;
    if (!QRectF(mid - QPointF(190, 110), QSizeF(380, 220)).contains(p))
        return false;
    set_phase(ROLLING);
    emit die_tapped();
    return true;
}
