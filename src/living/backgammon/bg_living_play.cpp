// The living backgammon board's changes: roll detection, jumps, the explanation of a
// change by an offered move, its legs played (or walked back on an undo), the refusal,
// the snap to a position no move explains, and the celebration.

#include "living/backgammon/bg_living.h"

#include "core/log.h"
#include "living/backgammon/living_checker.h"
#include "living/backgammon/living_die.h"
#include "living/board_moth.h"
#include "living/board_swarm.h"

#include <QLineF>

namespace {

int rethrows_of(const QJsonObject &state, const QString &seat)
{
    const QJsonObject b = state.value(QLatin1String("BoardState")).toObject();
    const QString key = seat == BgLiving::LIGHT ? QStringLiteral("Player1State") : QStringLiteral("Player2State");
    return LivingBoard::_num(b.value(key).toObject().value(QLatin1String("GemRethrowsUsed")), 0);
}

QList<int> first_two(const QList<int> &d)
{
    if (d.isEmpty())
        return {};
    return {d[0], d.size() > 1 ? d[1] : d[0]};
}

} // namespace

bool BgLiving::_is_news(const QJsonObject &was, const QJsonObject &state) const
{
    return was.isEmpty() || _read(was) != _read(state);
}

QList<int> BgLiving::_fresh_roll(const QJsonObject &was, const QJsonObject &state)
{
    const QList<int> d = dice_of(state);
    if (d.isEmpty())
        return {};
    const QString seat = _seat_of(state);
    if (dice_of(was).isEmpty() || rethrows_of(state, seat) > rethrows_of(was, seat))
        return first_two(d);
    return {};
}

Roll BgLiving::_roll_kept(const QJsonObject &was, const QJsonObject &state)
{
    if (!throws_over_jumps || !external_dice || over || was.isEmpty() || dice_of(state).isEmpty())
        return {};
    QList<int> vals = _fresh_roll(was, state);
    if (_seat_of(was) != _seat_of(state))
        vals = dice_of(state) != dice_of(was) ? first_two(dice_of(state)) : QList<int>();
    if (!vals.isEmpty()) {
        auto r = std::make_shared<RollRecord>();
        r->vals = _sorted(vals);
        return r;
    }
    if (_rolls.isEmpty())
        return {};
    const Roll newest = _rolls.last();
    if (newest->down)
        return {};
    for (int v : dice_of(state))
        if (!newest->vals.contains(v))
            return {};
    return newest;
}

void BgLiving::_set_turn_seat(const QString &seat)
{
    const int i = int(seats.indexOf(seat));
    if (i >= 0)
        set_turn(i);
}

void BgLiving::_jump_to(const QJsonObject &state)
{
    _setup(_read(state));
    _set_turn_seat(_seat_of(state));
    dice = dice_of(state);
    const QList<LivingDie *> own = own_dice();
    if (own.size() == 2) {
        _rest_dice(_seat_of(state));
        for (int i = 0; i < 2; ++i) {
            own[i]->waiting = false;
            own[i]->z = 0;
            if (!dice.isEmpty())
                own[i]->set_value(dice[std::min<int>(i, int(dice.size()) - 1)]);
            own[i]->_pose();
        }
        _show_dice(dice);
        if (dice.isEmpty())
            dice = {own[0]->value, own[1]->value};
    }
}

bool BgLiving::_needs_snap(const QList<int> &target) const
{
    if (target == st)
        return false;
    for (int k = 0; k < BgSteps::SLOTS; ++k) {
        const QList<QPointer<LivingChecker>> pile = piles.value(k);
        if (pile.size() != std::abs(target.value(k)))
            return true;
        if (k < 24 && !pile.isEmpty() && pile.first() && pile.first()->kind != (target[k] > 0 ? LIGHT : DARK))
            return true;
    }
    return false;
}

QCoro::Task<> BgLiving::_play_to(QJsonObject was, QJsonObject state)
{
    QPointer<BgLiving> self(this);
    const QList<int> left0 = dice_of(was), left = dice_of(state);
    const QString mover = _seat_of(was);
    const int side = SIDE(mover);
    const QList<int> target = _read(state);
    const QList<int> rolled = _fresh_roll(was, state);
    if (!rolled.isEmpty()) {
        _set_turn_seat(_seat_of(state));
        set_phase(ROLLING);
        if (rolled.size() == 2 && rolled[0] == rolled[1])
            _flare = 0.9;
        if (external_dice)
            co_await _roll_dice(rolled);
        else
            co_await _cast(_seat_of(state), rolled);
        if (!self)
            co_return;
        _used = 0;
        dice = left;
    } else if (target != st) {
        set_phase(MOVING);
        dice = left0;
        const std::optional<BgMove> m = _leading_to(was, target);
        std::optional<BgMove> u;
        if (!m && _seat_of(was) == _seat_of(state))
            u = _leading_to(state, st);
        if (m) {
            for (const BgMove &leg : m->steps()) {
                if (!co_await _play_leg(side, leg) || !self)
                    break;
            }
            if (!self)
                co_return;
        } else if (u) {
            const QList<BgMove> legs = u->steps();
            // Which legs hit, as they were played from the earlier position.
            QList<bool> hits;
            QList<int> s = target;
            const int uside = SIDE(_seat_of(state));
            for (const BgMove &leg : legs) {
                hits << (leg.t != 2 && leg.to >= 0 && leg.to < 24 && s[leg.to] * uside == -1);
                s = BgSteps::apply(s, uside, leg);
            }
            for (int i = int(legs.size()) - 1; i >= 0; --i) {
                BgMove leg = legs[i];
                leg.hit = hits[i];
                if (!co_await _unplay_leg(uside, leg) || !self)
                    break;
            }
            if (!self)
                co_return;
        }
    } else if (!left0.isEmpty() && left.isEmpty() && _moves_of(was).isEmpty()) {
        _say(CUE_REFUSE, seats.value(turn));
        for (LivingDie *d : own_dice())
            d->spent = true;
        _lamp = -2.0;
        if (!co_await _wait(0.7) || !self)
            co_return;
    }
    if (_needs_snap(target)) {
        if (target != st)
            Log::debug(QStringLiteral("bg living: a change no offered move explains, shown at once"));
        _setup(target);
    }
    st = target;
    if (!left.isEmpty()) {
        dice = left;
        _show_dice(left);
    }
    if (BgSteps::winner(target) != 0) {
        if (BgSteps::winner(_read(was)) == 0) {
            const QString seat = BgSteps::winner(target) > 0 ? LIGHT : DARK;
            if (_party_for(seat))
                co_await _celebrate(seat);
        }
        co_return;
    }
    if (_seat_of(state) != seats.value(turn)) {
        _set_turn_seat(_seat_of(state));
        if (!external_dice)
            co_await _hand_over(_seat_of(state));
    } else if (left.isEmpty() && !external_dice) {
        co_await _hand_over(_seat_of(state));
    }
}

QCoro::Task<bool> BgLiving::_play_leg(int side, BgMove leg)
{
    QPointer<BgLiving> self(this);
    const QString seat = side > 0 ? LIGHT : DARK;
    const int a = leg.t == 0 ? (side > 0 ? BgSteps::BAR_LIGHT : BgSteps::BAR_DARK) : _key_of(leg.from);
    const int b = leg.t == 2 ? (side > 0 ? BgSteps::TRAY_LIGHT : BgSteps::TRAY_DARK) : _key_of(leg.to);
    if (a < 0 || a >= BgSteps::SLOTS || b < 0 || b >= BgSteps::SLOTS || piles.value(a).isEmpty() || !piles[a].last()) {
        // Nothing to lift there: the snap check shows the server's position instead.
        Log::warn(QStringLiteral("bg living: a leg from {from} with no checker there, not animated"),
                  {{QStringLiteral("from"), leg.from}});
        co_return false;
    }
    _say(CUE_MOVE, seat);
    QPointer<LivingChecker> c = piles[a].takeLast();
    _close_up(a);
    const bool hit = leg.t != 2 && st.value(b) * side == -1;
    QPointer<LivingChecker> victim;
    if (hit && !piles.value(b).isEmpty())
        victim = piles[b].takeLast();
    piles[b].append(c);
    _close_up(b, c);
    const int n = int(piles[b].size());
    const Slot place = _slot(b, n - 1, n);
    const double far = QLineF(c->slot.p, place.p).length();
    st = BgSteps::apply(st, side, leg);
    ++_used;
    _spend(leg.die);
    if (leg.t == 2) {
        co_await c->stand_to(place, 150 + 0.08 * far, 0.46 + far / 4200);
        if (!self)
            co_return false;
        _say(CUE_HOME, seat);
        _clack(place.p, 0.5);
        _light_up(b, StageDraw::lightened(_seat_colour(seat), 0.2), 0, 0.55);
        co_return true;
    }
    co_await c->hop_to(place, (hit ? 150 : 70) + 0.1 * far, 0.26 + far / 3600, bool(victim));
    if (!self)
        co_return false;
    _say(hit ? CUE_HIT : CUE_LAND, seat);
    _clack(place.p, hit ? 1.0 : 0.45);
    _light_up(b, hit ? HIT_LIGHT : _seat_colour(seat), 0, hit ? 0.75 : 0.45);
    if (!victim)
        co_return true;
    _shake = std::max(_shake, 7.0);
    _flare = std::max(_flare, 0.45);
    _cave_starts(c ? c->center() : place.p);
    const int bar = side > 0 ? BgSteps::BAR_DARK : BgSteps::BAR_LIGHT;
    piles[bar].append(victim);
    _close_up(bar, victim);
    const int m = int(piles[bar].size());
    const Slot to = _slot(bar, m - 1, m);
    co_await victim->knocked_to(to, 230, 0.62, c);
    if (!self)
        co_return false;
    _clack(to.p, 0.5);
    if (_inbox.isEmpty() && !over && (!co_await _wait(0.35) || !self))
        co_return false;
    co_return true;
}

QCoro::Task<bool> BgLiving::_unplay_leg(int side, BgMove leg)
{
    QPointer<BgLiving> self(this);
    const QString seat = side > 0 ? LIGHT : DARK;
    const int a = leg.t == 0 ? (side > 0 ? BgSteps::BAR_LIGHT : BgSteps::BAR_DARK) : _key_of(leg.from);
    const int b = leg.t == 2 ? (side > 0 ? BgSteps::TRAY_LIGHT : BgSteps::TRAY_DARK) : _key_of(leg.to);
    if (a < 0 || a >= BgSteps::SLOTS || b < 0 || b >= BgSteps::SLOTS || piles.value(b).isEmpty() || !piles[b].last())
        co_return false;
    _say(CUE_MOVE, seat);
    QPointer<LivingChecker> c = piles[b].takeLast();
    piles[a].append(c);
    _close_up(b);
    _close_up(a, c);
    const int n = int(piles[a].size());
    const Slot place = _slot(a, n - 1, n);
    const double dist = QLineF(c->slot.p, place.p).length();
    co_await c->hop_to(place, 60 + 0.08 * dist, 0.3, false);
    if (!self)
        co_return false;
    _say(CUE_LAND, seat);
    _clack(place.p, 0.3);
    const int bar = side > 0 ? BgSteps::BAR_DARK : BgSteps::BAR_LIGHT;
    if (leg.hit && !piles.value(bar).isEmpty() && piles[bar].last()) {
        QPointer<LivingChecker> v = piles[bar].takeLast();
        _close_up(bar);
        piles[b].append(v);
        const Slot to = _slot(b, 0, 1);
        co_await v->hop_to(to, 110, 0.34, false);
        if (!self)
            co_return false;
        _clack(to.p, 0.4);
    }
    co_return true;
}

QCoro::Task<> BgLiving::_celebrate(QString seat)
{
    QPointer<BgLiving> self(this);
    _say(CUE_WIN, seat);
    _party_left = PARTY_MAX;
    const int home = seat == LIGHT ? 20 : 3;
    const bool high = drawn(home) >= 12;
    const QPointF a = high ? QPointF(1130, 60) : QPointF(1130, 560), b = high ? QPointF(1880, 480) : QPointF(1880, 980);
    // A swarm of its own over the winner's home board: it fades in, stays and fades out.
    if (_fx) {
        QPointer<BoardSwarm> swarm = new BoardSwarm(_fx);
        swarm->dot = GLOW_DOT;
        swarm->homes = {QRectF(_bp(a.x(), a.y()), _bp(b.x(), b.y())).normalized()};
        swarm->per_home = 34;
        swarm->radius_px = QPointF(7, 15);
        swarm->drift = QPointF(0, -26);
        swarm->additive = true;
        swarm->setOpacity(0);
        _fx->run([swarm](double t, double, QList<FxSprite> &) {
            if (!swarm)
                return false;
            if (t >= 3.2) {
                swarm->deleteLater();
                return false;
            }
            swarm->setOpacity(t < 0.5 ? t / 0.5 : t < 2.0 ? 1.0 : 1.0 - (t - 2.0) / 1.2);
            return true;
        });
    }
    if (_moth)
        _moth->startle();
    for (int r = 0; r < 3; ++r) {
        _flare = 1.0;
        _lamp = 4.5;
        const QColor c = r == 1 ? _seat_colour(seat) : GOLD;
        for (int k = 0; k < 24; ++k)
            _light_up(seat == LIGHT ? k : 23 - k, c, 0.023 * k, 0.8);
        const bool on = co_await _beat(0.78);
        if (!self)
            co_return;
        if (!on)
            break;
    }
    _party_left = 0;
}
