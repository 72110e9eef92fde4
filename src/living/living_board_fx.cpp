// The living board's effects: glints, stars, puffs, swirls, the tornado funnel and the
// speed streak; the on-board power effects; the board's own die (the queue is in
// living_board.cpp, the stage in living_board_stage.cpp).

#include "living/living_board.h"

#include "core/asset_resolver.h"
#include "core/frame_ticker.h"
#include "core/log.h"
#include "living/board_cells.h"
#include "living/board_marks.h"
#include "living/sprite_item.h"
#include "shared/ui/tween.h"

#include <QEasingCurve>

#include <cmath>

using StageDraw::sprite;

namespace {

// Progress is clamped first, so a caller that runs past the end of an effect gets the curve's end
// value.
double ease(QEasingCurve::Type type, double f)
{
    return QEasingCurve(type).valueForProgress(std::clamp(f, 0.0, 1.0));
}

// Gives 0 up to a, 1 from b on, and a smooth rise between; a and b must differ. For example
// smoothstep(0, 0.14, 0.07) has t = 0.5 and returns 0.25 * 2 = 0.5.
double smoothstep(double a, double b, double x)
{
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

} // namespace

// Counts down in the ticker's frame time. True means the time has passed, false means the board
// was destroyed meanwhile, so a caller that goes on to use members must test the result.
QCoro::Task<bool> LivingBoard::_wait(double secs)
{
    QPointer<LivingBoard> self(this);
    FrameTicker *ticker = FrameTicker::Instance();
    while (secs > 0) {
        const double before = ticker->frame_time();
        co_await next_frame();
        // The board may die while the coroutine is suspended. The loop's own values live in the
        // coroutine frame, so only the board itself needs this check.
        if (!self)
            co_return false;
        secs -= ticker->frame_time() - before;
    }
    co_return true;
}

// ---- effects

void LivingBoard::_glint(QPointF p, double s)
{
    if (!_fx)
        return;
    _fx->run([p, s](double t, double, QList<FxSprite> &out) {
        if (t >= 1.15)
            return false;
        // Opacity climbs to 0.9 in 0.25 s, holds until 0.7 s, then falls for 0.45 s. It reaches 0
        // at 1.15 s, just where the effect ends, so there is no visible cut.
        const double a = t < 0.25 ? 0.9 * t / 0.25 : t < 0.7 ? 0.9 : 0.9 * (1 - (t - 0.7) / 0.45);
        const double k = s * 0.22 / 64;
        out << sprite(STAR, p, QPointF(k, k), 0.8 * std::min(t / 0.7, 1.0), rgb(0.7, 1.0, 0.95), a, true);
        return true;
    });
}

void LivingBoard::_stars(QPointF p, double s, const QColor &colour)
{
    if (!_fx)
        return;
    struct Star
    {
        double dir, dist, turn, full;
    };
    QList<Star> stars;
    // Eight directions 45 degrees apart, each turned by at most 0.3 rad (about 17 degrees), so
    // neighbours never swap places. Even stars are nearly twice the size of odd ones.
    for (int j = 0; j < 8; ++j)
        stars << Star{j * M_PI / 4 + 0.3 * _rng.generateDouble(), s * (0.6 + 0.3 * _rng.generateDouble()),
                      2 * M_PI * _rng.generateDouble(), (j % 2 == 0 ? 0.42 : 0.22) * s / 64};
    // The random picks were made once above and are captured by value; drawing new ones in here
    // would make the stars jump every frame.
    _fx->run([p, stars, colour](double t, double, QList<FxSprite> &out) {
        if (t >= 0.55)
            return false;
        const double f = t / 0.55;
        // The stars shoot out early and fade late: halfway through, OutCubic has covered 0.875 of
        // the distance while the opacity is still 0.75.
        const double out_f = ease(QEasingCurve::OutCubic, f);
        const double grow = 0.4 + 0.6 * std::min(t / 0.22, 1.0);
        const double alpha = 1 - ease(QEasingCurve::InQuad, f);
        for (const Star &st : stars) {
            const QPointF at = p + QPointF(std::cos(st.dir), std::sin(st.dir)) * st.dist * out_f;
            out << sprite(STAR, at, QPointF(st.full * grow, st.full * grow), st.turn + 2.5 * f, colour, alpha, true);
        }
        return true;
    });
}

// k scales how far the dots spread and how opaque they are, while s sets their size and the
// overall reach.
void LivingBoard::_puff(QPointF p, double s, double k)
{
    if (!_fx)
        return;
    QList<double> dx;
    for (int j = 0; j < 5; ++j)
        dx << (_rng.generateDouble() * 2 - 1) * 0.15 * s;
    _fx->run([p, s, k, dx](double t, double, QList<FxSprite> &out) {
        if (t >= 0.4)
            return false;
        const double f = t / 0.4, e = ease(QEasingCurve::OutQuad, f);
        const double base = s * 0.36 / 64 * (1 + e);
        for (int j = 0; j < 5; ++j) {
            // 1.26 rad is about a fifth of a full turn, so the five dots ring the point evenly.
            // The 0.45 on the sine flattens the ring into an ellipse.
            const double a = 1.26 * j + 0.3;
            const QPointF at = p + QPointF(dx[j], 0) + QPointF(std::cos(a), 0.45 * std::sin(a)) * 0.42 * s * k * e;
            out << sprite(GLOW_DOT, at, QPointF(base, 0.6 * base), 0, rgb(0.9, 0.82, 0.66), 0.45 * k * (1 - f));
        }
        return true;
    });
}

void LivingBoard::_swirl(QPointF p, double s)
{
    if (!_fx)
        return;
    _fx->run([p, s](double t, double, QList<FxSprite> &out) {
        bool any = false;
        for (int j = 0; j < 14; ++j) {
            // Lifetimes run from 0.6 s for the first dot to 0.86 s for the last, so the swirl
            // thins out gradually. The effect ends on the first frame in which no dot is left.
            const double life = 0.6 + 0.02 * j;
            if (t >= life)
                continue;
            any = true;
            const double f = t / life;
            const double r = s * (0.22 + 0.5 * f);
            const double a = 9 * f + 2.4 * j;
            // Each dot climbs 1.7 s in its life while its circle widens from 0.22 s to 0.72 s; the
            // sine in the opacity makes it start and end invisible.
            const QPointF at = p + QPointF(std::cos(a) * r, -1.7 * f * s + 0.35 * std::sin(a) * r);
            out << sprite(GLOW_DOT, at, QPointF(0.5 * s / 100, 0.3 * s / 100), 0, rgb(0.85, 0.92, 1.0), 0.7 * std::sin(M_PI * f));
        }
        return any;
    });
}

void LivingBoard::_funnel(Actor *actor, double time)
{
    if (!_fx || !actor || time <= 0)
        return;
    QPointer<Actor> who(actor);
    // Holds the last known position, so the funnel plays to its end in place if the actor is
    // destroyed. It is shared because the lambda's own captures are const and could not be
    // updated.
    auto place = std::make_shared<QPointF>(actor->position());
    const double c = actor->cell_w();
    _fx->run([who, place, c, time](double t, double, QList<FxSprite> &out) {
        if (t >= time)
            return false;
        if (who)
            *place = who->position();
        const double f = t / time;
        const double fade = 0.85 * smoothstep(0, 0.14, f) * (1 - smoothstep(0.8, 1, f));
        for (int j = 0; j < 7; ++j) {
            const double u = j / 6.0;
            // Width grows from half a cell at the foot (u = 0) to 1.75 cells at the top (u = 1),
            // and the wobble keeps it between 88% and 100% of that.
            const double w = c * (0.5 + (1.75 - 0.5) * u) * (0.94 + 0.06 * std::sin(40 * f + 2 * j));
            const QPointF at = *place + QPointF(0.12 * c * (0.4 + u) * std::sin(26 * f + 0.9 * j), -1.9 * u * c - 0.05 * c);
            // Each ring is mirrored for two of every four steps, which reads as spinning. Adding j
            // shifts the rings against each other: at f = 0 rings 2, 3 and 6 are mirrored and the
            // rest are not.
            const int phase = int(std::floor(30 * f + j)) % 4;
            const double mirror = phase == 2 || phase == 3 ? -1 : 1;
            const QColor col = j % 2 == 0 ? QColor(Qt::white) : rgb(0.9, 0.82, 1.0);
            out << sprite(WIND, at, QPointF(mirror * w / 240, w / 240), 0, col, fade);
        }
        return true;
    });
}

void LivingBoard::_streak(Actor *actor, const QColor &colour)
{
    if (!_marks || !actor)
        return;
    QPointer<Actor> who(actor);
    QPointer<LivingBoard> self(this);
    QPointer<BoardMarks> layer(_marks);
    const QColor light = StageDraw::lightened(colour, 0.15);
    auto next = std::make_shared<double>(0.0);
    // This step draws nothing itself; it only leaves ghosts behind. It goes on until the actor
    // stops hurrying, the actor or the board is gone, or the board leaves its window, so hurry
    // must be on when it first runs.
    _marks->run([who, self, layer, light, next](double t, double, QList<FxSprite> &) {
        if (!who || !self || !self->window() || !who->hurry())
            return false;
        // The next ghost is timed from the current one, so a slow frame leaves one ghost and not a
        // burst to catch up. At 0.04 s apart and 0.5 s of life, about a dozen show at once.
        if (t < *next || !layer)
            return true;
        *next = t + 0.04;
        const Actor::BodyPose body = who->body();
        const QSizeF px = body.tex.isEmpty() ? QSizeF() : StageDraw::picture_size(body.tex);
        // No known picture size means no ghost this frame; the texture coordinates below divide by
        // it.
        if (px.isEmpty())
            return true;
        FxSprite ghost;
        ghost.tex = body.tex;
        const QPointF at = who->position();
        // The pose is fixed at the actor's present position, so the ghost stays behind while the
        // actor runs on.
        for (int i = 0; i < 4; ++i)
            ghost.quad[size_t(i)] = body.quad[size_t(i)] + at;
        // Turns the source rectangle from pixels into fractions of the picture: x = 256 in a
        // picture 1024 wide becomes 0.25.
        const QRectF uv(body.src.x() / px.width(), body.src.y() / px.height(), body.src.width() / px.width(),
                        body.src.height() / px.height());
        ghost.uv = {uv.topLeft(), uv.topRight(), uv.bottomRight(), uv.bottomLeft()};
        ghost.r = light.redF() * 1.25;
        ghost.g = light.greenF() * 1.25;
        ghost.b = light.blueF() * 1.25;
        layer->run([ghost](double g, double, QList<FxSprite> &out) {
            if (g >= 0.5)
                return false;
            FxSprite s = ghost;
            s.a = 0.75 * (1 - g / 0.5);
            out << s;
            return true;
        });
        return true;
    });
}

// ---- power effects

QCoro::Task<> LivingBoard::_show_power(QString kind, QPointF from, QList<QPointer<Actor>> on)
{
    QPointer<LivingBoard> self(this);
    _say(CUE_POWER, seats.value(turn));
    auto above = [](Actor *a, double k) { return a->position() - QPointF(0, k * a->cell_w()); };
    // A kind that matches no branch gets the cue alone. Entries of the list may have become null,
    // so each branch tests the actors it uses.
    if (kind == u"blocked") {
        for (Actor *a : on)
            if (a) {
                a->set_flash_level(1.0);
                _stars(above(a, 0.6), 1.1 * a->cell_w(), rgb(0.55, 0.95, 1.0));
            }
        // The larger value wins, so a stronger flare already running is not cut short. _frame
        // lowers it by 0.7 a second.
        _flare = std::max(_flare, 0.5);
        co_await _wait(0.45);
    } else if (kind == u"freeze") {
        for (Actor *a : on)
            if (a) {
                a->set_frozen(true);
                a->emote(Actor::ALARM, 0.9);
                _stars(above(a, 0.4), a->cell_w(), rgb(0.7, 0.95, 1.0));
                if (cells)
                    cells->shock(a->position(), 10, 300, 900, rgb(0.6, 0.92, 1.0));
            }
        co_await _wait(0.5);
    } else if (kind == u"thaw") {
        for (Actor *a : on)
            if (a) {
                a->set_frozen(false);
                _stars(above(a, 0.4), 0.8 * a->cell_w(), rgb(0.7, 0.95, 1.0));
            }
        co_await _wait(0.35);
    } else if (kind == u"thief") {
        Actor *first = on.isEmpty() ? nullptr : on.first().data();
        if (!first)
            co_return;
        const QPointF start = first->position() - QPointF(0, 90), end = from - QPointF(0, 90);
        // When the cards show the theft, the flying gem and the closing stars are left out, but
        // the gesture and the wait stay, so the timing is the same.
        const bool shown = !cards_show_theft;
        if (_fx && shown)
            _fx->run([start, end](double t, double, QList<FxSprite> &out) {
                if (t >= 0.7)
                    return false;
                const double e = ease(QEasingCurve::InOutSine, t / 0.7);
                // 4e(1 - e) is 0 at both ends and 1 halfway, so the gem follows an arc that peaks
                // 260 above the straight line.
                const QPointF at = start + (end - start) * e - QPointF(0, 260 * 4 * e * (1 - e));
                out << sprite(THEFT_GEM, at, QPointF(0.55, 0.55), 2 * M_PI * e, Qt::white, 1.0);
                return true;
            });
        first->act(QStringLiteral("fist"), from.x());
        first->emote(Actor::ANGRY);
        // The wait matches the gem's 0.7 s flight, so the stars burst as it lands. The end point
        // was worked out beforehand and needs no actor.
        if (!co_await _wait(0.7))
            co_return;
        if (shown)
            _stars(end, 90, rgb(0.8, 0.6, 1.0));
    } else if (kind == u"double") {
        if (!external_dice) {
            _lay_dice({6, 6});
            // Read after _lay_dice, which has just moved the first die to the left of the resting
            // place.
            _stars(_die1->at(), 150, rgb(1.0, 0.86, 0.45));
        }
    }
}

// ---- the board's own die

void LivingBoard::_place_die(QPointF foot, double up_px, double size)
{
    // Both are kept because _lay_dice works out the resting place from them again on each roll.
    _die_foot = foot;
    _die_up = up_px;
    const double k = size / DIE_PX;
    _die1->set_size_k(k);
    _die2->set_size_k(k);
    _die1->set_at(foot - QPointF(0, up_px));
    _dress_dice();
}

void LivingBoard::_dress_dice()
{
    if (external_dice) {
        _die1->set_face(QString());
        _die2->set_shown(false);
        return;
    }
    // The faces are checked once per board, so a missing picture is logged once and not at every
    // dressing.
    if (!_faces_loaded) {
        _faces_loaded = true;
        for (int i = 1; i <= 6; ++i)
            if (!AssetResolver::exists(DIE_FACE.arg(i)))
                Log::warn(QStringLiteral("living board: the die face {path} is missing"), {{QStringLiteral("path"), DIE_FACE.arg(i)}});
    }
    _die1->value = 5;
    _die1->set_face(DIE_FACE.arg(5));
    _die1->set_shown(true);
}

void LivingBoard::_lay_dice(const QList<int> &values)
{
    const QPointF place = _die_foot - QPointF(0, _die_up);
    // Two values set the dice 290 * k to either side of the resting place, 72.5 each way at k =
    // 0.25. An empty list puts the first die back there with its face unchanged and hides the
    // second.
    const bool two = values.size() >= 2;
    const double k = _die1->size_k();
    _die2_made = _die2_made || two;
    _die1->set_at(two ? place - QPointF(290 * k, 0) : place);
    if (!values.isEmpty()) {
        _die1->value = std::clamp(values[0], 1, 6);
        _die1->set_face(DIE_FACE.arg(_die1->value));
    }
    if (two) {
        _die2->set_at(place + QPointF(290 * k, 0));
        _die2->value = std::clamp(values[1], 1, 6);
        _die2->set_face(DIE_FACE.arg(_die2->value));
    }
    _die2->set_shown(two);
}

QCoro::Task<> LivingBoard::_tumble(QList<int> values)
{
    QPointer<LivingBoard> self(this);
    _say(CUE_ROLL, seats.value(turn));
    // Positions the dice and shows the second one before the tumbling starts; _tumble_die changes
    // only face, tilt, hop and pop.
    _lay_dice(values);
    QCoro::Task<> first = _tumble_die(_die1, values.value(0, 1), 0.0);
    if (values.size() >= 2) {
        // A QCoro task starts running when it is called, so both dice tumble together, the second
        // 0.07 s behind. Awaiting the first before creating this one would roll them in turn.
        QCoro::Task<> second = _tumble_die(_die2, values.value(1, 1), 0.07);
        co_await first;
        if (!self)
            co_return;
        co_await second;
    } else {
        co_await first;
    }
    if (self && values.contains(6))
        _flare = std::max(_flare, 0.35);
}

QCoro::Task<> LivingBoard::_tumble_die(OwnDie *die, int value, double delay)
{
    QPointer<LivingBoard> self(this);
    QPointer<OwnDie> d(die);
    if (delay > 0 && !co_await _wait(delay))
        co_return;
    // Nine hops, about 0.85 s in all. Board and die are tested before each one because either may
    // vanish during the await, and the random source belongs to the board.
    for (int k = 0; k < 9 && self && d; ++k) {
        d->set_face(DIE_FACE.arg(1 + int(_rng.bounded(6u))));
        d->set_tilt((_rng.generateDouble() * 2 - 1) * 0.4);
        Tween *hop = Tween::create(d)
                         ->track(d, "hop", 60 + 40 * std::sin(0.7 * k), 0.03, QEasingCurve::OutQuad)
                         ->then()
                         ->track(d, "hop", 0.0, 0.04 + 0.006 * k, QEasingCurve::InQuad);
        co_await *hop;
    }
    if (!self || !d)
        co_return;
    // The result replaces whatever random face and tilt the last hop left; the clamp keeps the
    // face within 1 to 6.
    d->value = std::clamp(value, 1, 6);
    d->set_face(DIE_FACE.arg(d->value));
    d->set_tilt(0);
    Tween *pop = Tween::create(d)->track(d, "pop", 1.15, 0.08, QEasingCurve::OutQuad)->then()->track(d, "pop", 1.0, 0.14, QEasingCurve::InOutQuad);
    co_await *pop;
}
