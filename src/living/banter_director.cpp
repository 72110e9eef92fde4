/*
 * Plays short scenes of gestures and emotes between two actors, started by a frame-driven
 * countdown, by a landing or by a direct call to scene. A scene's random number from 0 to 5 goes
 * through plan, which turns it into timed steps, and run plays those in a coroutine while the
 * caller goes on. Actors may vanish or become busy meanwhile, so they are held by guarded pointers
 * and looked at again at each step. crowd stands apart: it makes bystanders react at once, without
 * pairs or a plan.
 */
#include "living/banter_director.h"

#include "core/frame_ticker.h"
#include "living/actor.h"
#include "match/match_scenes.h"
#include "shared/ui/tween.h"
#include "singletons/game_manager.h"

#include <QJsonValue>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString FINGER_CLIP = QStringLiteral("finger");
const QString TONGUE_CLIP = QStringLiteral("tongue");
const QString FIST_CLIP = QStringLiteral("fist");
const QString LAUGH_CLIP = QStringLiteral("laugh");
const QString WAVE_CLIP = QStringLiteral("wave");
const QString SCARED_CLIP = QStringLiteral("scared");

// Builds a plain gesture step; an emote of -1 means none, since run shows an emote only for values
// of 0 and up.
BanterDirector::Step act(int who, double at, const QString &clip, double secs = 1.2, int emote = -1,
                         double emote_secs = 1.1)
{
    BanterDirector::Step s;
    s.who = who;
    s.at = at;
    s.clip = clip;
    s.secs = secs;
    s.emote = emote;
    s.emote_secs = emote_secs;
    return s;
}

// Waits in frame time (stepped by tests) while the director lives.
QCoro::Task<bool> pause_for(QObject *owner, double seconds)
{
    QPointer<QObject> self(owner);
    Tween *t = Tween::create(owner);
    t->pause(seconds);
    co_await *t;
    co_return bool(self);
}

} // namespace

BanterDirector::BanterDirector(QObject *parent) : QObject(parent), _rng(QRandomGenerator::global()->generate())
{
    // The callback captures this, so the destructor has to remove it by the id kept here.
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
    FrameTicker::Instance()->wake_in(_countdown);
}

BanterDirector::~BanterDirector()
{
    FrameTicker::Instance()->remove(_tick_id);
}

void BanterDirector::set_rude(bool v)
{
    if (_rude == v)
        return;
    _rude = v;
    emit settings_changed();
}

void BanterDirector::set_reach(double v)
{
    if (_reach == v)
        return;
    _reach = v;
    emit settings_changed();
}

void BanterDirector::set_pause(QPointF v)
{
    // x is the shortest and y the longest gap in seconds. A countdown already running keeps its
    // length; the new range counts from the next draw.
    if (_pause == v)
        return;
    _pause = v;
    emit settings_changed();
}

void BanterDirector::set_hold(bool v)
{
    if (_hold == v)
        return;
    _hold = v;
    emit settings_changed();
}

void BanterDirector::set_picking(bool on)
{
    if (_picking == on)
        return;
    _picking = on;
    // frame asks for no wake while picking is off, so the countdown stands still and must be given
    // a wake again here. The countdown may be below 0, hence the max.
    if (on)
        FrameTicker::Instance()->wake_in(std::max(0.0, _countdown));
    emit settings_changed();
}

bool BanterDirector::rude_allowed()
{
    const GameManager *gm = GameManager::Instance();
    if (!gm)
        return true;
    const QJsonValue boards = gm->Economy.value(match_scenes::CONFIG_KEY);
    if (!boards.isObject())
        return true;
    const QJsonValue rude = boards.toObject().value(QLatin1String("rude"));
    // The isBool test matters because toBool gives false for other types: without it a missing key
    // or a number would forbid rudeness.
    return !(rude.isBool() && !rude.toBool());
}

double BanterDirector::gap(const Actor *a, const Actor *b)
{
    const double s = (a->cell_w() + b->cell_w()) / 2;
    // Without a usable width the distance is infinite, which keeps the two out of any reach.
    if (s <= 0)
        return std::numeric_limits<double>::infinity();
    const QPointF v = b->position() - a->position();
    // Dividing by 0.76 stretches vertical distance. With cells 100 wide, 114 pixels sideways is
    // 1.14, but 114 pixels down is 1.5, which already fails the strict test against a reach of
    // 1.5.
    return std::hypot(v.x() / s, v.y() / (0.76 * s));
}

double BanterDirector::rnd(double lo, double hi)
{
    return lo + (hi - lo) * _rng.generateDouble();
}

// Yields an empty list before set_people is called and drops null entries, so callers can use each
// actor unchecked.
QList<Actor *> BanterDirector::people() const
{
    QList<Actor *> out;
    if (_people)
        for (Actor *a : *_people)
            if (a)
                out << a;
    return out;
}

bool BanterDirector::on_board(Actor *a) const
{
    // With no predicate set, every actor counts as on the board.
    return !_on_board || _on_board(a);
}

// Tests the others for being free but not a itself: pairs checks that on its own, and landed does
// without it.
QList<Actor *> BanterDirector::partners(Actor *a) const
{
    QList<std::pair<Actor *, double>> found;
    for (Actor *o : people()) {
        if (o == a || !on_board(o) || !o->free_to_act())
            continue;
        const double g = gap(a, o);
        if (g < _reach)
            found << std::pair<Actor *, double>{o, g};
    }
    // Other seats come first, then the nearer actor, so landed can simply take the first entry. A
    // neighbour of the same seat at 0.5 still sorts behind a rival at 1.4.
    std::stable_sort(found.begin(), found.end(), [a](const auto &x, const auto &y) {
        const bool fx = x.first->seat() != a->seat(), fy = y.first->seat() != a->seat();
        if (fx != fy)
            return fx;
        return x.second < y.second;
    });
    QList<Actor *> out;
    for (const auto &f : found)
        out << f.first;
    return out;
}

// Two free neighbours appear twice, as (a, p) and (p, a), so either may become the lead.
QList<std::pair<Actor *, Actor *>> BanterDirector::pairs() const
{
    QList<std::pair<Actor *, Actor *>> out;
    const Actor *l1 = _last.first, *l2 = _last.second;
    for (Actor *a : people()) {
        if (!on_board(a) || !a->free_to_act())
            continue;
        for (Actor *p : partners(a)) {
            // Matches the remembered pair in both orders. If either actor has been destroyed its
            // pointer reads null and nothing is left out.
            const bool last = l1 && l2 && ((a == l1 && p == l2) || (a == l2 && p == l1));
            if (!last)
                out << std::pair<Actor *, Actor *>{a, p};
        }
    }
    return out;
}

std::optional<std::pair<Actor *, Actor *>> BanterDirector::choose_pair()
{
    QList<std::pair<Actor *, Actor *>> ps = pairs();
    if (ps.isEmpty())
        return std::nullopt;
    QList<std::pair<Actor *, Actor *>> across;
    for (const auto &p : ps)
        if (p.first->seat() != p.second->seat())
            across << p;
    // One pair across seats is enough to discard the friendly ones. With friendly pairs only,
    // about 60% of the picks end without a scene.
    if (!across.isEmpty())
        ps = across;
    else if (_rng.generateDouble() < 0.6)
        return std::nullopt;
    return ps.at(int(_rng.bounded(quint32(ps.size()))));
}

void BanterDirector::frame(double dt)
{
    if (!_picking)
        return;
    _countdown -= dt;
    if (_countdown > 0) {
        FrameTicker::Instance()->wake_in(_countdown);
        return;
    }
    // Drawn anew before the hold test, so a held director keeps counting and merely skips its
    // turn. Hold does not stop scenes started through landed or scene.
    _countdown = rnd(_pause.x(), _pause.y());
    FrameTicker::Instance()->wake_in(_countdown);
    if (_hold)
        return;
    if (const auto pair = choose_pair())
        scene(pair->first, pair->second);
    _last = {};
}

// Depends only on its arguments, _rude and _ahead and draws no random numbers, so a given pick can
// be tested directly. In the steps, 0 stands for a and 1 for b.
BanterDirector::Plan BanterDirector::plan(Actor *a, Actor *b, int pick) const
{
    Plan p;
    const QString &rude_or_tongue = _rude ? FINGER_CLIP : TONGUE_CLIP;
    if (a->seat() == b->seat()) {
        // Even picks wave and odd ones laugh; pick 2 ends in a note, picks 0 and 4 in a heart.
        if (pick % 2 == 0) {
            p.scene = FRIENDS_WAVE;
            p.steps << act(0, 0, WAVE_CLIP, 1.4) << act(1, 0.45, WAVE_CLIP, 1.4, pick == 2 ? Actor::NOTE : Actor::HEART);
        } else {
            p.scene = FRIENDS_LAUGH;
            p.steps << act(0, 0, LAUGH_CLIP, 1.5, Actor::LAUGH) << act(1, 0.5, LAUGH_CLIP, 1.2);
        }
        return p;
    }
    const bool a_hunts = _ahead && _ahead(a, b) > 0;
    const bool b_hunts = _ahead && _ahead(b, a) > 0;
    // Only picks 0 to 2 become a hunt, so about half the scenes between a hunter and its prey are
    // ordinary ones. When each can hit the other, a is the hunter.
    if ((a_hunts || b_hunts) && pick < 3) {
        p.scene = HUNT;
        const int hunter = a_hunts ? 0 : 1;
        p.steps << act(hunter, 0, pick == 1 ? LAUGH_CLIP : FIST_CLIP)
                << act(1 - hunter, 0.5, SCARED_CLIP, 1.6, Actor::SWEAT);
        return p;
    }
    switch (pick) {
    case 0:
        p.scene = FINGER;
        p.steps << act(0, 0, rude_or_tongue) << act(1, 0.85, FIST_CLIP, 1.2, Actor::ANGRY)
                << act(0, 1.75, LAUGH_CLIP, 1.3, Actor::LAUGH);
        break;
    case 1:
        p.scene = TONGUE;
        p.steps << act(0, 0, TONGUE_CLIP)
                << (_rude ? act(1, 0.8, FINGER_CLIP) : act(1, 0.8, FIST_CLIP, 1.2, Actor::ANGRY));
        break;
    case 2:
        p.scene = LAUGH;
        p.steps << act(0, 0, LAUGH_CLIP, 1.4, Actor::LAUGH) << act(1, 0.8, FIST_CLIP, 1.2, Actor::ANGRY);
        break;
    // The bump and the shove are forced, so the partner is pushed even when busy; the lead's
    // freedom is checked once, before the scene begins. The partner's answer at 0.92 is not
    // forced, and the lead's closing tongue plays only if that answer did.
    case 3: {
        p.scene = SHOVE;
        p.needs_lead_free = true;
        Step bump;
        bump.kind = Step::Bump;
        bump.force = true;
        Step shove;
        shove.who = 1;
        shove.at = 0.22;
        shove.kind = Step::Shoved;
        shove.force = true;
        shove.emote = Actor::DIZZY;
        shove.emote_secs = 0.8;
        Step tongue = act(0, 1.62, TONGUE_CLIP);
        tongue.if_prev = true;
        p.steps << bump << shove << act(1, 0.92, _rude ? FINGER_CLIP : FIST_CLIP) << tongue;
        break;
    }
    case 4:
        p.scene = FALSE_FRIEND;
        p.steps << act(1, 0, WAVE_CLIP, 1.1) << act(0, 0.8, rude_or_tongue) << act(1, 1.6, SCARED_CLIP, 1.0, Actor::ALARM);
        break;
    default:
        p.scene = BOTH;
        p.steps << act(0, 0, rude_or_tongue) << act(1, 0, rude_or_tongue) << act(0, 1.6, FIST_CLIP, 1.2, Actor::ANGRY)
                << act(1, 1.6, TONGUE_CLIP);
        break;
    }
    return p;
}

void BanterDirector::scene(Actor *a, Actor *b)
{
    if (!a || !b || a == b)
        return;
    _last = {a, b};
    const int pick = int(_rng.bounded(6u));
    run(a, b, plan(a, b, pick));
}

// Plays a scene's steps at their times; a step whose actor has gone, is busy, or (when so
// marked) follows a step that did not play, is skipped, and the rest go on.
void BanterDirector::run(Actor *a, Actor *b, Plan p)
{
    QPointer<Actor> lead(a), partner(b);
    // Returns before the count and the signal, so a refused scene leaves no trace in either.
    if (p.needs_lead_free && !a->free_to_act())
        return;
    ++_scenes;
    emit scene_started(p.scene);
    // The lambda captures nothing and takes all it needs as parameters, which are copied into the
    // coroutine's frame. Captures would be lost with the temporary lambda at the first suspension.
    [](QPointer<BanterDirector> self, QPointer<Actor> lead, QPointer<Actor> partner, Plan p) -> QCoro::Task<> {
        double now = 0;
        bool prev = true;
        for (const Step &s : p.steps) {
            // Step times count from the scene's start, so only the difference is waited: 0, 0.22
            // and 0.92 give waits of 0.22 and 0.70. Steps must be listed in time order; equal
            // times play together.
            if (s.at > now) {
                if (!self)
                    co_return;
                const bool alive = co_await pause_for(self, s.at - now);
                if (!alive || !self)
                    co_return;
                now = s.at;
            }
            Actor *who = s.who == 0 ? lead.data() : partner.data();
            Actor *other = s.who == 0 ? partner.data() : lead.data();
            const bool plays = who && (!s.if_prev || prev) && (s.force || who->free_to_act());
            // Stored for skipped steps too, because if_prev looks at the step directly before, not
            // at the last one that played.
            prev = plays;
            if (!plays)
                continue;
            // If the other actor is gone, the gesture is aimed at the actor's own x.
            const double tx = other ? other->x() : who->x();
            switch (s.kind) {
            case Step::Act: who->act(s.clip, tx, s.secs); break;
            case Step::Bump: who->bump(tx); break;
            case Step::Shoved: who->shoved(tx); break;
            }
            if (s.emote >= 0)
                who->emote(s.emote, s.emote_secs);
        }
    }(this, lead, partner, std::move(p));
}

void BanterDirector::landed(Actor *a)
{
    if (!a || !on_board(a))
        return;
    const QList<Actor *> ps = partners(a);
    if (ps.isEmpty())
        return;
    // Puts the next periodic pick off so that it does not crowd this scene. It can only lengthen
    // the wait: 0.4 with a draw of 4.2 becomes 4.2, while 5.0 stays.
    _countdown = std::max(_countdown, rnd(_pause.x(), _pause.y()));
    [](QPointer<BanterDirector> self, QPointer<Actor> a, QPointer<Actor> b) -> QCoro::Task<> {
        if (!self)
            co_return;
        const bool alive = co_await pause_for(self, 0.12);
        // Either actor may have been destroyed during the short wait. Reach is not measured again;
        // run still checks at each unforced step whether the actor is free.
        if (!alive || !self || !a || !b)
            co_return;
        self->scene(a, b);
    }(this, a, ps.first());
}

void BanterDirector::crowd(QPointF at, const QString &victim, Actor *by)
{
    for (Actor *a : people()) {
        if (a == by || !a->free_to_act() || !on_board(a))
            continue;
        // Uses plain pixel distance against the actor's own cell width, not gap, so vertical
        // distance is not stretched here.
        if (std::hypot(a->x() - at.x(), a->y() - at.y()) > 4.5 * a->cell_w())
            continue;
        const bool mine = a->seat() == victim;
        // The victim's side shakes a fist and the other seats laugh, about 60% of these with an
        // emote as well.
        a->act(mine ? FIST_CLIP : LAUGH_CLIP, at.x(), 1.3);
        if (!mine && _rng.generateDouble() < 0.6)
            a->emote(Actor::LAUGH);
    }
}
