// The living board's queue of states, its dice synchronisation, its input gate and its
// target mode (the stage is in living_board_stage.cpp, the effects in living_board_fx.cpp).

#include "living/living_board.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "core/log.h"
#include "living/sprite_item.h"
#include "shared/ui/tween.h"

#include <QJsonDocument>
#include <QLineF>
#include <QMouseEvent>
#include <qcoro/qcorosignal.h>

#include <cmath>
#include <limits>

namespace {

// Monotonic time, so a change of the wall clock cannot stretch or shorten the early and late
// windows of the dice.
qint64 mono_ms()
{
    return qint64(std::llround(Clock::monotonic_sec() * 1000.0));
}

bool is_number(const QJsonValue &v)
{
    return v.isDouble() && std::isfinite(v.toDouble());
}

// A number cut to a whole one; false for a number no int can hold.
bool cut(double d, int *out)
{
    // The limits lie one beyond the int range because the fraction is cut off: 2147483647.9 still
    // fits, 2147483648 does not. On failure *out is left as it was.
    if (!std::isfinite(d) || d >= double(std::numeric_limits<int>::max()) + 1.0 || d <= double(std::numeric_limits<int>::min()) - 1.0)
        return false;
    *out = int(std::trunc(d));
    return true;
}

QString as_text(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole numbers are written without a fraction or an exponent, so 7.0 becomes "7". The
        // bound keeps the cast to qint64 in range.
        return d == std::trunc(d) && std::abs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d);
    }
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    default: return v.toString();
    }
}

} // namespace

const QMap<QString, QColor> &LivingBoard::AIM_COLORS()
{
    // The entry with the null key is also the fallback for a kind of aim that has no colour here.
    static const QMap<QString, QColor> t{{QString(), QColor::fromRgbF(1.0f, 0.84f, 0.3f)},
                                         {FOE, QColor::fromRgbF(1.0f, 0.36f, 0.22f)},
                                         {OWN, QColor::fromRgbF(0.35f, 1.0f, 0.92f)}};
    return t;
}

// ---- the hygiene of states

QJsonObject LivingBoard::_filled(const QJsonValue &d, const QJsonObject &defaults)
{
    // Gives every key of the defaults a value of a usable type. Keys that the defaults lack pass
    // through untouched, and nested objects are not looked into.
    QJsonObject out = d.isObject() ? d.toObject() : QJsonObject();
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
        const QJsonValue v = out.value(it.key());
        const QJsonValue w = it.value();
        const bool v_box = v.isArray() || v.isObject(), w_box = w.isArray() || w.isObject();
        if (v.isUndefined() || v.isNull())
            out.insert(it.key(), w);
        else if ((v_box || w_box) && !w.isNull() && v.type() != w.type())
            out.insert(it.key(), w);
        else if (w.isString() && !v.isString())
            out.insert(it.key(), as_text(v));
        else if ((w.isBool() && !v.isBool()) || (w.isDouble() && !is_number(v)))
            out.insert(it.key(), w);
    }
    return out;
}

// Reads numbers, booleans and numeric text: 3.9 and " 3.9 " give 3, true gives 1. Anything else,
// or a number outside the int range, gives `instead`.
int LivingBoard::_num(const QJsonValue &v, int instead)
{
    int n = instead;
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    if (v.isDouble())
        return cut(v.toDouble(), &n) ? n : instead;
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok && cut(d, &n) ? n : instead;
    }
    return instead;
}

// Keeps the objects in which every named key holds a finite number. Dropped entries close up, so
// positions in the result may differ from those in the input.
QJsonArray LivingBoard::_whole(const QJsonValue &list, const QStringList &keys)
{
    QJsonArray out;
    if (!list.isArray())
        return out;
    for (const QJsonValue &e : list.toArray()) {
        if (!e.isObject())
            continue;
        const QJsonObject o = e.toObject();
        bool all = true;
        for (const QString &k : keys)
            all = all && is_number(o.value(k));
        if (all)
            out.append(o);
    }
    return out;
}

// Unlike _num(), this does not read text: [1, "2", 3.7] gives [1, 3].
QList<int> LivingBoard::_ints(const QJsonValue &a)
{
    QList<int> out;
    if (!a.isArray())
        return out;
    for (const QJsonValue &v : a.toArray()) {
        int n = 0;
        if (v.isDouble() && cut(v.toDouble(), &n))
            out << n;
    }
    return out;
}

QList<int> LivingBoard::_sorted(const QJsonValue &a)
{
    return _sorted(_ints(a));
}

QList<int> LivingBoard::_sorted(QList<int> a)
{
    std::sort(a.begin(), a.end());
    return a;
}

QList<TargetEntry> LivingBoard::targets_from(const QVariantList &list)
{
    QList<TargetEntry> out;
    for (const QVariant &v : list) {
        const QVariantMap m = v.toMap();
        const QVariant seat = m.value(QStringLiteral("seat"));
        // The seat must really be a string; a number is not converted. A missing idx becomes 0 and
        // a missing picked becomes false.
        if (seat.typeId() != QMetaType::QString) {
            Log::warn(QStringLiteral("living board: a target entry without a seat name skipped ({seat})"),
                      {{QStringLiteral("seat"), seat.toString()}});
            continue;
        }
        const QJsonValue idx = QJsonValue::fromVariant(m.value(QStringLiteral("idx")));
        out << TargetEntry{seat.toString(), _num(idx, 0), m.value(QStringLiteral("picked")).toBool()};
    }
    return out;
}

// ---- the queue

bool LivingBoard::_is_news(const QJsonObject &was, const QJsonObject &state) const
{
    // Only BoardState counts. A state that differs elsewhere is still queued and shown, but
    // _hurry() does not count it as a move.
    return was.value(QLatin1String("BoardState")) != state.value(QLatin1String("BoardState"));
}

QCoro::Task<> LivingBoard::_play_to(QJsonObject, QJsonObject)
{
    co_return;
}

void LivingBoard::follow(const QJsonObject &raw, bool jump)
{
    if (!raw.value(QLatin1String("BoardState")).isObject()) {
        Log::warn(QStringLiteral("living board: a state without BoardState"));
        return;
    }
    const QJsonObject state = _tidy(raw);
    Roll roll;
    // A jump discards the states still waiting and closes every roll but the one it keeps, so a
    // wait on an older roll can end.
    if (jump) {
        roll = _roll_kept(_last_in, state);
        _inbox.clear();
        _drop_rolls(roll);
    } else {
        roll = _note_roll(_last_in, state);
    }
    // The newest state received, while `now` is the newest one shown. Rolls are found by comparing
    // received states, even when the display lags behind.
    _last_in = state;
    // A new state is the answer to whatever locked the board.
    locked = false;
    emit phase_changed();
    _inbox.append(QueueEntry{state, jump, roll});
    // A running _pump() picks the entry up itself; starting a second would play two states at
    // once.
    if (!_following)
        _pump();
}

QCoro::Task<> LivingBoard::_pump()
{
    // The board may be destroyed during a co_await or by a listener, so `self` is checked before
    // members are touched again.
    QPointer<LivingBoard> self(this);
    _following = true;
    while (!_inbox.isEmpty()) {
        _close_input();
        // After the end, _hurry() shortens the queue but keeps the last move to be played. Before
        // it, a queue longer than JUMP_PAST collapses to its newest state, shown as a jump with no
        // roll.
        if (over)
            _hurry();
        else if (_inbox.size() > JUMP_PAST) {
            const QueueEntry newest{_inbox.last().state, true, {}};
            _inbox = {newest};
            _drop_rolls();
        }
        const QueueEntry e = _inbox.takeFirst();
        _roll = e.roll;
        // The first state has nothing to be played from, so it is set up directly, as a jump is. A
        // roll it carries is still waited for, after the scene is in place.
        if (now.isEmpty() || e.jump) {
            _jumping = true;
            _jump_to(e.state);
            _jumping = false;
            if (e.roll) {
                set_phase(ROLLING);
                co_await _roll_dice(e.roll->vals);
                if (!self)
                    co_return;
            }
        } else if (e.state != now) {
            co_await _play_to(now, e.state);
            if (!self)
                co_return;
        }
        // Replaced only after the play, which needs the old state as its starting point. A state
        // equal to `now` plays nothing but is still announced.
        now = e.state;
        _show_targets();
        emit shown(now);
        if (!self)
            co_return;
    }
    _following = false;
    // Normal input opens only when no targets are offered, nothing is locked and the game goes on.
    // A lock() made during playback shows its SENT phase here.
    if (_targets.isEmpty() && !locked && !over)
        _open_input(now);
    else
        set_phase(locked ? SENT : IDLE);
    emit settled();
}

// Finds the queued states that change the board; with more than two, jumps to the state just
// before the last change. Five queued changes become a jump to the fourth and a normal play of the
// fifth. States after the last change stay queued.
void LivingBoard::_hurry()
{
    QList<int> news;
    QJsonObject previous = now;
    for (int i = 0; i < _inbox.size(); ++i) {
        if (_is_news(previous, _inbox[i].state))
            news << i;
        previous = _inbox[i].state;
    }
    if (news.size() <= 2)
        return;
    const int last = news.last();
    const QJsonObject before = last == 0 ? now : _inbox[last - 1].state;
    QList<QueueEntry> q{QueueEntry{before, true, {}}};
    q += _inbox.mid(last);
    _inbox = q;
}

// ---- the dice

Roll LivingBoard::_note_roll(const QJsonObject &was, const QJsonObject &state)
{
    // An empty result means that there is no outside roll to wait for.
    if (!external_dice || was.isEmpty() || over)
        return {};
    const QList<int> vals = _sorted(_fresh_roll(was, state));
    if (vals.isEmpty())
        return {};
    auto r = std::make_shared<RollRecord>();
    r->vals = vals;
    const qint64 t = mono_ms();
    // The dice may land before their state arrives. A recent report with the same faces, or with
    // none given, closes the roll at once, and it never joins the open ones.
    for (const Early &e : std::as_const(_early))
        if (t - e.ms < EARLY_MS && (e.shows.isEmpty() || e.shows == vals))
            r->down = true;
    _early.clear();
    if (!r->down)
        _rolls.append(r);
    return r;
}

void LivingBoard::dice_landed(const QList<int> &values)
{
    for (int v : values)
        if (v < 1 || v > 6) {
            // No die shows such a face: a report that cannot close any roll.
            Log::warn(QStringLiteral("living board: a landing showing {value} ignored"), {{QStringLiteral("value"), v}});
            return;
        }
    const qint64 t = mono_ms();
    // Closed rolls go, except those that timed out less than LATE_MS ago. They stay to absorb
    // their own late landing, which could otherwise close a newer roll.
    _rolls.removeIf([t](const Roll &r) { return r->down && !(r->late > 0 && t - r->late < LATE_MS); });
    const QList<int> shows = _sorted(values);
    for (int i = 0; i < _rolls.size(); ++i) {
        // Both sides are sorted, so 5,2 matches 2,5. A match also closes all older rolls: with 2,5
        // then 3,3 then 1,6 open, a landing of 3,3 leaves only 1,6. A report without faces closes
        // the oldest.
        if (shows.isEmpty() || _rolls[i]->vals == shows) {
            for (int j = 0; j <= i; ++j)
                _rolls[j]->down = true;
            _rolls.remove(0, i + 1);
            return;
        }
    }
    // No open roll matches, so the report is kept for a roll whose state has yet to arrive.
    _early.append(Early{shows, t});
}

QCoro::Task<> LivingBoard::_roll_dice(QList<int> values)
{
    QPointer<LivingBoard> self(this);
    if (!external_dice) {
        co_await _tumble(values);
        co_return;
    }
    // A shared copy keeps this wait on its own record, even if _roll is replaced meanwhile.
    const Roll r = _roll;
    FrameTicker *ticker = FrameTicker::Instance();
    while (r && !r->down && r->waited < dice_wait_max) {
        // Time without a window does not count towards dice_wait_max; the wait resumes once the
        // window changes.
        if (!window()) {
            co_await qCoro(this, &QQuickItem::windowChanged);
            if (!self)
                co_return;
            continue;
        }
        const double before = ticker->frame_time();
        co_await next_frame();
        if (!self)
            co_return;
        // A jump next in the queue makes this roll pointless, so the wait ends without marking it
        // as landed or late.
        if (!r->down && !_inbox.isEmpty() && _inbox.first().jump)
            co_return;
        r->waited += ticker->frame_time() - before;
        r->has_waited = true;
    }
    // The wait ran out. Stamping the time lets dice_landed() recognise the landing if it still
    // comes.
    if (r && !r->down) {
        r->down = true;
        r->late = mono_ms();
    }
    if (values.contains(6))
        _flare = std::max(_flare, 0.35);
}

// Marking the records as down, not just clearing the list, is what releases a _roll_dice() that
// holds one of them.
void LivingBoard::_drop_rolls(const Roll &but)
{
    for (const Roll &r : std::as_const(_rolls))
        if (r != but)
            r->down = true;
    _rolls.clear();
    if (but)
        _rolls << but;
    _early.clear();
}

void LivingBoard::set_external_dice(bool on)
{
    if (on == external_dice)
        return;
    external_dice = on;
    // Nobody will report landings any more, so open rolls are closed at once and not left to time
    // out.
    if (!on)
        _drop_rolls();
    if (!B.isEmpty())
        _dress_dice();
    emit dice_mode_changed();
}

void LivingBoard::set_calm(bool on)
{
    if (on == calm)
        return;
    calm = on;
    emit dice_mode_changed();
}

// ---- phases, locking, the end

void LivingBoard::set_phase(const QString &p)
{
    if (p == phase)
        return;
    phase = p;
    emit phase_changed();
}

void LivingBoard::set_turn(int t)
{
    if (t == turn)
        return;
    turn = t;
    emit turn_changed();
}

void LivingBoard::set_seats(const QStringList &list)
{
    seats = list;
    emit seats_changed();
}

void LivingBoard::lock()
{
    locked = true;
    // During playback the phase is left alone; _pump() reads `locked` when it finishes. The signal
    // below is sent either way, since `locked` itself has no other notice here.
    if (!_following) {
        _close_input();
        set_phase(SENT);
    }
    emit phase_changed();
}

void LivingBoard::ask_again()
{
    locked = false;
    emit phase_changed();
    _reopen();
}

void LivingBoard::_reopen()
{
    // While states are playing, _pump() opens the input itself at the end, so opening it here
    // would be too early.
    if (_following || now.isEmpty() || !_targets.isEmpty() || locked || over)
        return;
    _close_input();
    _open_input(now);
}

void LivingBoard::conclude(bool local_won)
{
    // Set before clear_targets(), whose _reopen() would otherwise open the input of a finished
    // game.
    over = true;
    _won = local_won;
    _drop_rolls();
    clear_targets();
    if (!_following)
        _close_input();
    // A lost game ends any running celebration: _beat() stops once no party time is left.
    if (!local_won)
        _party_left = 0;
    emit phase_changed();
}

void LivingBoard::slump()
{
    for (Actor *a : _own_actors())
        if (a)
            a->settle_as(QStringLiteral("sit"));
}

void LivingBoard::_ask(const QString &what, const QJsonObject &data)
{
    // Locked before the signal, because a listener may answer at once through follow() or
    // ask_again(). Locking afterwards would undo that answer's unlock.
    lock();
    emit wants(what, data);
}

void LivingBoard::_say(const QString &what, const QString &seat)
{
    // Stored first, so that listeners of the cue can read whose it is.
    cue_seat = seat;
    emit cue(what);
}

bool LivingBoard::_party_for(const QString &seat) const
{
    return seat == _own_seat() && (!over || _won);
}

// Waits for part of a celebration and tells whether it goes on. With 2 s of party left, a beat of
// 0.5 s returns true and leaves about 1.5 s; with 0.3 s left it stops early and returns false.
// Losing the board or its window also gives false.
QCoro::Task<bool> LivingBoard::_beat(double secs)
{
    QPointer<LivingBoard> self(this);
    FrameTicker *ticker = FrameTicker::Instance();
    while (secs > 0 && _party_left > 0) {
        if (!window())
            co_return false;
        const double before = ticker->frame_time();
        co_await next_frame();
        if (!self)
            co_return false;
        const double dt = ticker->frame_time() - before;
        secs -= dt;
        _party_left -= dt;
    }
    if (!self || !window())
        co_return false;
    co_return _party_left > 0;
}

// ---- input

void LivingBoard::mousePressEvent(QMouseEvent *event)
{
    // Refused by default and accepted only on a hit, so a press that hits nothing can reach what
    // lies beneath.
    event->ignore();
    if (_not_for_me(event))
        return;
    if (_on_tap(_under(event->position())))
        event->accept();
}

bool LivingBoard::_not_for_me(QMouseEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || event->button() != Qt::LeftButton)
        return true;
    // Tested before the input gate, so a tap can skip the celebration while input is closed.
    if (_party_left > 0) {
        event->accept();
        skip_celebration();
        return true;
    }
    if (!_input_on)
        return true;
    // With targets on offer, a tap goes to them alone and never reaches the normal tap handling,
    // even when it misses.
    if (_targets.isEmpty())
        return false;
    if (_aim_tap(_under(event->position())))
        event->accept();
    return true;
}

// ---- targets

void LivingBoard::offer_targets(const QList<TargetEntry> &list, const QString &how)
{
    if (list.isEmpty()) {
        clear_targets();
        return;
    }
    if (over)
        return;
    _targets = list;
    _how = how;
    _close_input();
    _show_targets();
}

void LivingBoard::clear_targets()
{
    if (_targets.isEmpty())
        return;
    // Emptied before the two calls below: _show_targets() then lifts the dimming, and _reopen()
    // refuses to act while targets remain.
    _targets.clear();
    _show_targets();
    _reopen();
}

void LivingBoard::set_dusk(double v)
{
    if (v == _dusk)
        return;
    _dusk = v;
    emit dusk_changed();
}

void LivingBoard::_show_targets()
{
    // Until the first offer there is nothing to dim or undo.
    if (_targets.isEmpty() && !_dusk_made)
        return;
    if (!_dusk_made) {
        _dusk_made = true;
        emit dusk_changed();
    }
    const bool on = !_targets.isEmpty();
    QHash<Actor *, int> lit;
    // 2 marks a picked piece and 1 an offered one; if two entries name the same actor, the higher
    // mark wins.
    for (const TargetEntry &e : std::as_const(_targets))
        if (Actor *a = piece_node(e.seat, e.idx))
            lit[a] = std::max(lit.value(a, 0), e.picked ? 2 : 1);
    const QColor colour = AIM_COLORS().value(_how, AIM_COLORS().value(QString()));
    // Every piece is set, not just the lit ones, so marks from the previous offer are cleared.
    for (Actor *a : std::as_const(people))
        a->set_aim(lit.value(a, 0), colour);
    // The dusk fades like the pieces: a running fade stops, a calm board sets it at once.
    const double goal = on ? 1.0 : 0.0;
    if (_dusk_tween)
        _dusk_tween->kill();
    if (_dusk != goal) {
        if (calm)
            set_dusk(goal);
        else
            _dusk_tween = Tween::create(this)->track(this, "dusk", goal, FADE_SEC);
    }
    if (!_actors_layer)
        return;
    for (QQuickItem *child : _actors_layer->childItems()) {
        // The dice are never dimmed. Any other child that is not a lit actor is, and all return to
        // full shade when the offer ends.
        if (child == _die_item.data() || child == _die2_item.data())
            continue;
        auto *a = qobject_cast<Actor *>(child);
        _fade(child, on && !(a && lit.contains(a)) ? DIM_GREY : 1.0);
    }
}

void LivingBoard::_fade(QQuickItem *node, double to)
{
    auto *actor = qobject_cast<Actor *>(node);
    auto *sprite = qobject_cast<SpriteItem *>(node);
    if (!actor && !sprite)
        return;
    // The old fade is stopped before any early return, or it would go on pulling the shade towards
    // its former goal.
    if (QPointer<Tween> running = _fades.take(node))
        running->kill();
    const double shade = actor ? actor->shade() : sprite->shade();
    if (shade == to)
        return;
    if (calm) {
        if (actor)
            actor->set_shade(to);
        else
            sprite->set_shade(to);
        return;
    }
    _fades.insert(node, Tween::create(node)->track(node, "shade", to, FADE_SEC));
}

bool LivingBoard::_aim_tap(QPointF p)
{
    const QTransform view = _view();
    // The on-screen length of one board unit, which turns the reach in pixels into board units: at
    // scale 2 it covers half as many. The floor avoids a division by zero.
    const double scale = std::max(QLineF(view.map(QPointF(0, 0)), view.map(QPointF(1, 0))).length(), 0.01);
    const double reach = AIM_REACH_PX / scale;
    const TargetEntry *inside = nullptr, *near = nullptr;
    double inside_y = -std::numeric_limits<double>::infinity(), near_d = std::numeric_limits<double>::infinity();
    for (const TargetEntry &e : std::as_const(_targets)) {
        Actor *a = piece_node(e.seat, e.idx);
        if (!a || !a->isVisible() || e.picked)
            continue;
        const QRectF r = a->hit_rect();
        if (r.contains(p)) {
            // Where pieces overlap, the one with the largest y wins, which is the lowest on the
            // board.
            if (a->y() > inside_y) {
                inside_y = a->y();
                inside = &e;
            }
            continue;
        }
        // Near misses are measured to the centre of the hit area, and the closest within reach is
        // kept. It counts only if no piece contains the point.
        const double d = QLineF(r.center(), p).length();
        if (d <= reach && d < near_d) {
            near_d = d;
            near = &e;
        }
    }
    if (!inside && !near)
        return false;
    // A copy: whoever hears the tap may change the offer.
    const TargetEntry winner = inside ? *inside : *near;
    emit target_tapped(winner.seat, winner.idx);
    return true;
}
