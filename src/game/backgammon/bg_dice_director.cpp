/*
 * Carries a game state from digest through classify to a throw, a spent mark or a clear. For a
 * roll, start_roll builds the search input, dispatch hands it to a worker pool, and frame polls
 * the task and passes a finished plan to launch. The dice report back through on_settled, which
 * marks spent dice and times a postponed clear. The counter _gen ties this together: starting,
 * fading or stopping a roll raises it, and a job that carries an older number is dropped. setup
 * has to come first, because states are ignored until dice and board are set.
 */
#include "game/backgammon/bg_dice_director.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "core/log.h"
#include "core/network/wire.h"
#include "game/backgammon/backgammon_dice.h"
#include "match/dice_throw/dice_throw.h"
#include "shared/ui/fx/screen_fx.h"
#include "singletons/audio/audio_manager.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

QThreadPool &placement_pool()
{
    static QThreadPool pool;
    // The initialiser of a function-local static runs once, even with several callers, so the pool
    // is configured before its first use and not touched again.
    static const bool ready = [] {
        // Superseded searches are not cancelled, so several can run at once; beyond four, tasks
        // queue in the pool.
        pool.setMaxThreadCount(4);
        pool.setObjectName(BgDiceDirector::TASK_NAME);
        return true;
    }();
    Q_UNUSED(ready);
    return pool;
}

// Log text in whole pixels, for example [(120,340 64x64)] for one rectangle.
QString rects_text(const QList<QRectF> &rects)
{
    QStringList parts;
    for (const QRectF &r : rects)
        parts << QStringLiteral("(%1,%2 %3x%4)").arg(r.x(), 0, 'f', 0).arg(r.y(), 0, 'f', 0).arg(r.width(), 0, 'f', 0).arg(r.height(), 0, 'f', 0);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QVariantList int_list(const QList<int> &v)
{
    QVariantList out;
    for (int i : v)
        out << i;
    return out;
}

} // namespace

QVariantMap BgDiceDirector::Digest::to_variant() const
{
    // An invalid digest becomes an empty map, so a reader finds no "valid" key rather than a false
    // one.
    if (!valid)
        return {};
    return {{QStringLiteral("valid"), true},      {QStringLiteral("turn"), turn},
            {QStringLiteral("dice"), int_list(dice)}, {QStringLiteral("moves"), moves},
            {QStringLiteral("rethrows"), rethrows}, {QStringLiteral("p1"), p1}};
}

BgDiceDirector::BgDiceDirector(QQuickItem *parent)
    : QQuickItem(parent)
{
}

BgDiceDirector::~BgDiceDirector()
{
    join_all();
}

QString BgDiceDirector::values_text(const QList<int> &v)
{
    QStringList parts;
    for (int i : v)
        parts << QString::number(i);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// --- records -------------------------------------------------------------------------

BgDiceDirector::Digest BgDiceDirector::digest(const QJsonObject &state)
{
    Digest d;
    const QJsonValue bsv = state.value(QLatin1String("BoardState"));
    // Without a BoardState object the digest stays invalid, and classify answers "none" for it.
    if (!bsv.isObject())
        return d;
    const QJsonObject bs = bsv.toObject();
    d.valid = true;
    d.turn = Wire::as_str(bs, QStringLiteral("CurrentTurn"));
    // Only faces a die can show are dice: anything else in the list is not thrown.
    for (const QJsonValue &v : bs.value(QLatin1String("Dice")).toArray()) {
        const qint64 n = Wire::_to_int(v);
        // For example, [3, 0, 7, 5] is kept as [3, 5].
        if (n >= 1 && n <= 6)
            d.dice << int(n);
    }
    const QJsonValue moves = bs.value(QLatin1String("CurrentTurnMoves"));
    d.moves = moves.isArray() ? int(moves.toArray().size()) : 0;
    d.p1 = Wire::as_str(state.value(QLatin1String("Player1")).toObject(), QStringLiteral("PlayerId"));
    // The counter belongs to the player on turn, so two digests can be compared by it only when
    // their turn is the same; classify tests the turn first.
    const QJsonObject seat = bs.value(d.turn == d.p1 ? QLatin1String("Player1State") : QLatin1String("Player2State"))
                                 .toObject();
    // The clamp keeps the narrowing to int in range and reads a negative count as 0.
    d.rethrows = int(std::clamp<qint64>(Wire::as_int(seat, QStringLiteral("GemRethrowsUsed")), 0, 1 << 20));
    return d;
}

// The order of the tests matters: each one relies on what those above it have ruled out, such as a
// missing previous digest or a change of turn.
QString BgDiceDirector::classify(const Digest &prev, const Digest &next)
{
    if (!next.valid)
        return QStringLiteral("none");
    // Only the first empty list after a roll is a "clear"; further empty ones give "none", so the
    // fade is not started again.
    if (next.dice.isEmpty())
        return prev.valid && !prev.dice.isEmpty() ? QStringLiteral("clear") : QStringLiteral("none");
    // Dice that already lie there when the first valid state arrives are shown without rattle or
    // sound.
    if (!prev.valid)
        return QStringLiteral("show");
    // The turn has passed on but the list still holds the old dice: [3, 5] for one player, then
    // [3, 5] for the other, is "stale". Any difference, even in order, counts as a new roll.
    if (next.turn != prev.turn)
        return next.dice == prev.dice ? QStringLiteral("stale") : QStringLiteral("roll");
    if (prev.dice.isEmpty())
        return QStringLiteral("roll");
    // Tested before the faces, because a rethrow can bring the same numbers again and is still a
    // new throw.
    if (next.rethrows > prev.rethrows)
        return QStringLiteral("roll");
    // Once a move is made the list shrinks by itself, so different faces prove a new throw only
    // while no move is recorded in either state. Sorting ignores mere order: [3, 5] to [5, 3] is
    // "use", [3, 5] to [2, 5] is "roll".
    if (prev.moves == 0 && next.moves == 0) {
        QList<int> a = prev.dice, b = next.dice;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b)
            return QStringLiteral("roll");
    }
    return QStringLiteral("use");
}

QList<int> BgDiceDirector::double_uses_left(int remaining)
{
    // A double has four uses, two per die, and the first die is used up before the second. With 3
    // remaining, used is 1 and the result is {1, 2}; with 1 remaining, used is 3 and it is {0, 1}.
    const int used = 4 - remaining;
    return {std::clamp(2 - used, 0, 2), std::clamp(4 - used, 0, 2)};
}

QList<bool> BgDiceDirector::plain_spent(const QList<int> &values, const QList<int> &remaining)
{
    QList<int> left = remaining;
    QList<bool> out;
    for (int v : values) {
        const qsizetype at = left.indexOf(v);
        out << (at < 0);
        // Each remaining entry is taken out once matched, so it can keep only one die unspent.
        // Values {3, 5} with {5} remaining give {true, false}.
        if (at >= 0)
            left.removeAt(at);
    }
    return out;
}

// --- life ----------------------------------------------------------------------------

void BgDiceDirector::setup(DiceThrowBase *dice, QQuickItem *board, QQuickItem *hud, std::function<QString()> theme_key)
{
    _dice = dice;
    _board = board;
    _hud = hud;
    _theme_key = std::move(theme_key);
    if (!dice)
        return;
    // Loaded here, on the main thread, so that no worker ever loads it.
    DiceThrowBase::library();
    // A repeated set-up with the same dice must not connect again, or on_settled would run twice
    // for one landing.
    if (!_connected) {
        _connected = true;
        connect(dice, &DiceThrowBase::settled, this, &BgDiceDirector::on_settled);
        connect(dice, &DiceThrowBase::impacted, this, &BgDiceDirector::on_impacted);
        connect(dice, &DiceThrowBase::anticipation_timed_out, this, &BgDiceDirector::roll_timed_out);
    }
    // The ticker drives frame, without which no finished search would ever be launched. A non-zero
    // id means it is already registered.
    if (!_ticker_id)
        _ticker_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

void BgDiceDirector::setup_from_scene(QObject *dice, QQuickItem *board, QQuickItem *hud)
{
    // An object of another type turns into null in the cast, and the director then stays inactive.
    setup(qobject_cast<DiceThrowBase *>(dice), board, hud, {});
}

void BgDiceDirector::stop()
{
    _stopped = true;
    _held.reset();
    // Makes the job in progress outdated, so frame drops its plan. The worker itself is not waited
    // for here; join_all does that.
    ++_gen;
}

bool BgDiceDirector::is_active() const
{
    return _dice && _board && !_stopped;
}

void BgDiceDirector::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    // A null window means the item is leaving its scene.
    if (change == ItemSceneChange && !data.window)
        join_all();
}

void BgDiceDirector::join_all()
{
    if (_job.valid) {
        if (_job.task.isValid())
            _orphans.push_back(_job.task);
        // Giving up the job along with its task means that a plan finished during the wait below
        // is not launched afterwards.
        _job = {};
    }
    for (QFuture<void> &f : _orphans)
        f.waitForFinished();
    _orphans.clear();
}

// --- feeding -------------------------------------------------------------------------

void BgDiceDirector::on_state_variant(const QVariantMap &state)
{
    on_state(QJsonObject::fromVariantMap(state));
}

void BgDiceDirector::on_state(const QJsonObject &state)
{
    if (!is_active())
        return;
    const Digest d = digest(state);
    const QString kind = classify(_prev, d);
    // Stored even when invalid: after a state without a board, the next one with dice counts as
    // "show", not as a roll.
    _prev = d;
    if (kind == QLatin1String("roll") || kind == QLatin1String("show")) {
        const bool instant = kind == QLatin1String("show");
        // The dice of the previous roll have still to land or rest before their clear, so the new
        // roll waits. A further roll arriving meanwhile replaces the held one.
        if (_clear_pending && _clear_gen == _gen) {
            _held = HeldRoll{state, d, instant, d.dice, false, Clock::monotonic_sec()};
            FrameTicker::Instance()->wake();
            return;
        }
        _held.reset();
        start_roll(state, d, instant);
    } else if (kind == QLatin1String("use")) {
        // While a roll is held, moves belong to it and not to the dice on the table, so _remaining
        // is left alone until after_hold.
        if (_held) {
            _held->state = state;
            _held->remaining = d.dice;
        } else {
            _remaining = d.dice;
            mark_spent();
        }
    } else if (kind == QLatin1String("clear") || kind == QLatin1String("stale")) {
        // The held roll is already finished before it was thrown. It is marked over rather than
        // dropped, so it is still shown and then cleared.
        if (_held) {
            _held->state = state;
            _held->remaining.clear();
            _held->over = true;
        } else {
            clear_dice();
        }
    }
}

void BgDiceDirector::roll_pressed()
{
    if (!is_active())
        return;
    if (_clear_pending || _held) {
        if (_held) {
            Log::info(QStringLiteral("BG-DICE local roll takes over: held roll %1 not thrown")
                          .arg(values_text(_held->digest.dice)));
            _held.reset();
        }
        set_clear_pending(false);
        // Outdates a search still running for the old roll, so its plan cannot land in the middle
        // of the new rattle.
        ++_gen;
    }
    _begin_rattle(true);
}

void BgDiceDirector::_begin_rattle(bool local)
{
    const Geo g = _geo();
    if (!g.valid || !_dice)
        return;
    const QRectF half = local ? g.half_local : g.half_opp;
    // The dice rattle at the middle of the chosen half, on the bottom edge for the local player
    // and the top edge for the opponent.
    const QPointF side(half.center().x(), local ? g.board.bottom() : g.board.top());
    hud_hide_marks();
    _resting = false;
    _dice->set_view_center(g.board.center());
    _dice->begin_anticipation(QVariant(side), 2, half.adjusted(0, FRAME_IN, 0, -FRAME_IN), theme());
    // Time and side are remembered for later: frame measures MIN_RATTLE_SEC from here, and
    // start_roll checks whether this rattle fits its roll.
    _rattle_t0 = Clock::monotonic_sec();
    _rattle_local = local;
}

void BgDiceDirector::start_roll(const QJsonObject &state, const Digest &dg, bool instant)
{
    QElapsedTimer main;
    main.start();
    const bool local = !local_id.isEmpty() && dg.turn == local_id;
    ++_gen;
    set_clear_pending(false);
    // Only a double leaves more than two dice, so three or more equal dice are one
    // (a rejoin after one move of a double brings three).
    _doubles = dg.dice.size() >= 2 && std::all_of(dg.dice.begin(), dg.dice.end(), [&](int v) { return v == dg.dice[0]; });
    // The list must not be empty, which classify ensures for "roll" and "show". A lone [4] is
    // thrown as {4, 4} without being a double, and plain_spent then dims the second die.
    _values = dg.dice.size() >= 2 ? QList<int>{dg.dice[0], dg.dice[1]} : QList<int>{dg.dice[0], dg.dice[0]};
    _remaining = dg.dice;
    _resting = false;
    _first_impact = true;
    _local = local;
    if (!instant) {
        // A rattle already running for the same side, as after roll_pressed, goes on and keeps its
        // start time; otherwise a new one begins.
        if (!(_dice && _dice->is_anticipating() && _rattle_local == local))
            _begin_rattle(local);
        emit rolling(local);
    }
    QElapsedTimer build;
    build.start();
    PlacementJob job = _make_job(state, dg, local);
    const double job_usec = double(build.nsecsElapsed()) / 1000.0;
    // _gen has already been raised, so an older job still pending is dropped by frame even though
    // nothing replaces it.
    if (!job.valid) {
        Log::info(QStringLiteral("BG-DICE no landing job for %1 (board geometry not ready)").arg(values_text(_values)));
        return;
    }
    job.gen = _gen;
    job.instant = instant;
    // State, digest and layout travel with the job so that frame can repeat an instant roll if the
    // board moves before the throw.
    job.state = std::make_shared<const QJsonObject>(state);
    job.digest = std::make_shared<const Digest>(dg);
    job.layout = std::make_shared<const QVariantList>(_layout());
    job.values = _values;
    job.local = local;
    job.job_usec = job_usec;
    job.main_usec = double(main.nsecsElapsed()) / 1000.0;
    dispatch(std::move(job), 0);
}

void BgDiceDirector::dispatch(PlacementJob job, double)
{
    // The old task cannot be stopped, so its future is kept for join_all to wait on.
    if (_job.valid && _job.task.isValid())
        _orphans.push_back(_job.task);
    job.work = std::make_shared<Work>();
    job.work->job = job.planner;
    std::shared_ptr<Work> work = job.work;
    // The task captures only its share of Work and not the director, so the data outlives a
    // dropped job. The result is read on this side only after the task has finished.
    job.task = QtConcurrent::run(&placement_pool(), [work] {
        QThread::currentThread()->setObjectName(TASK_NAME);
        work->result = BgDicePlanner::pick(work->job);
    });
    _job = std::move(job);
    FrameTicker::Instance()->wake();
}

// --- every frame ---------------------------------------------------------------------

void BgDiceDirector::frame(double)
{
    const double now = Clock::monotonic_sec();
    // Besides the timer in on_settled, this releases a held roll when the dice are neither busy
    // nor resting, or when it has waited longer than HELD_MAX_SEC.
    if (_held && is_active() &&
        ((_dice && !_dice->is_busy() && !_resting) || now - _held->t0 > HELD_MAX_SEC))
        after_hold();

    _orphans.erase(std::remove_if(_orphans.begin(), _orphans.end(),
                                  [](QFuture<void> &f) {
                                      if (!f.isFinished())
                                          return false;
                                      f.waitForFinished();
                                      return true;
                                  }),
                   _orphans.end());

    // Asks for another frame as long as something is outstanding, since the search is noticed by
    // polling only.
    if (_job.valid || !_orphans.empty() || _held)
        FrameTicker::Instance()->wake();
    if (!_job.valid)
        return;
    const bool current = _job.gen == _gen && is_active();
    if (current && _job.instant) {
        // An instant throw waits until the layout has matched on STILL_FRAMES frames. Any change
        // plans again from the new geometry, and the fresh job counts from 0.
        if (_layout() != *_job.layout) {
            const QJsonObject state = *_job.state;
            const Digest dg = *_job.digest;
            // start_roll resets _remaining to the dice of the stored digest, which would forget
            // moves that came in since, so the current list is put back afterwards.
            const QList<int> remaining = _remaining;
            start_roll(state, dg, true);
            _remaining = remaining;
            return;
        }
        if (++_job.still < STILL_FRAMES)
            return;
    }
    if (!_job.task.isFinished())
        return;
    // A quick search still lets the dice rattle: a plan ready after 0.10 s waits another 0.25 s.
    if (current && !_job.instant && _dice && _dice->is_anticipating() && now - _rattle_t0 < MIN_RATTLE_SEC)
        return;
    PlacementJob job = std::move(_job);
    // Moving leaves the plain bool valid unchanged in the source, so without this reset the next
    // frame would handle the same job again.
    _job = {};
    job.task.waitForFinished();
    if (job.gen != _gen || !is_active()) {
        Log::info(QStringLiteral("BG-DICE plan for %1 dropped: superseded").arg(values_text(job.values)));
        return;
    }
    if (!job.work->result.has_plan) {
        Log::info(QStringLiteral("BG-DICE no plan for %1 (%2)").arg(values_text(job.values), job.work->result.why.text()));
        return;
    }
    launch(std::move(job));
}

void BgDiceDirector::launch(PlacementJob job)
{
    const BgPlacementResult &res = job.work->result;
    QElapsedTimer t;
    t.start();
    _dice->throw_planned(job.values, res.plan, theme(), job.instant);
    const double throw_usec = double(t.nsecsElapsed()) / 1000.0;
    if (!job.instant) {
        if (AudioManager *audio = AudioManager::Instance())
            audio->play_event(QStringLiteral("dice_roll"));
    }
    QList<QRectF> rest;
    QVariantList rest_v;
    // The resting places follow from the plan, so they are known before the dice land; they are
    // converted to scene coordinates for the log and the signal.
    for (const QRectF &r : BgDicePlanner::rest_rects(DiceThrowBase::library(), job.work->job, res.plan)) {
        rest << _dice->mapRectToScene(r);
        rest_v << rest.last();
    }
    const double worker_ms = double(res.usec) / 1000.0;
    const double main_ms = (job.main_usec + throw_usec) / 1000.0;
    const double job_ms = job.job_usec / 1000.0, throw_ms = throw_usec / 1000.0;
    const int cands = job.planner.cand_count();
    Log::info(QString::asprintf("BG-DICE plan local=%s mode=%s tag=%s gate=%s depth=%.1f tries=%d cands=%d out=%s "
                                "worker_ms=%.1f main_ms=%.2f (job %.2f throw %.2f) values=%s",
                                job.local ? "true" : "false", qUtf8Printable(res.mode), qUtf8Printable(res.tag),
                                qUtf8Printable(res.gate), res.depth, res.tries, cands,
                                qUtf8Printable(rects_text(rest)), worker_ms, main_ms, job_ms, throw_ms,
                                qUtf8Printable(values_text(job.values))));
    emit planned({{QStringLiteral("local"), job.local},
                  {QStringLiteral("mode"), res.mode},
                  {QStringLiteral("tag"), res.tag},
                  {QStringLiteral("gate"), res.gate},
                  {QStringLiteral("tries"), res.tries},
                  {QStringLiteral("depth"), res.depth},
                  {QStringLiteral("why"), res.why.to_variant()},
                  {QStringLiteral("cands"), cands},
                  {QStringLiteral("values"), int_list(job.values)},
                  {QStringLiteral("worker_ms"), worker_ms},
                  {QStringLiteral("main_ms"), main_ms},
                  {QStringLiteral("job_ms"), job_ms},
                  {QStringLiteral("throw_ms"), throw_ms},
                  {QStringLiteral("rest_rects"), rest_v}});
}

// --- landing and spent dice ----------------------------------------------------------

void BgDiceDirector::on_settled(const QVariantList &values)
{
    if (!is_active() || _values.isEmpty())
        return;
    // Has to be set before mark_spent, because _apply_uses does nothing until the dice rest.
    _resting = true;
    QList<int> got;
    for (const QVariant &v : values)
        got << v.toInt();
    // Compares the first two faces in order. A mismatch is only reported, in the log and in
    // landed.
    const bool match = got.size() >= 2 && got.mid(0, 2) == _values;
    Log::info(QStringLiteral("BG-DICE settled=%1 server=%2 match=%3 remaining=%4")
                  .arg(values_text(got), values_text(_values), match ? QStringLiteral("true") : QStringLiteral("false"),
                       values_text(_remaining)));
    emit landed({{QStringLiteral("values"), int_list(got)},
                 {QStringLiteral("server"), int_list(_values)},
                 {QStringLiteral("local"), _local},
                 {QStringLiteral("match"), match}});
    mark_spent();
    // The clear came while the dice were on their way. They stay visible for CLEAR_HOLD_SEC; the
    // captured generation keeps the timer from ending a later roll.
    if (_clear_pending && _clear_gen == _gen) {
        const int gen = _gen;
        Clock::call_later(CLEAR_HOLD_SEC, this, [this, gen] {
            if (_clear_pending && _clear_gen == gen && is_active())
                after_hold();
        });
    }
}

void BgDiceDirector::mark_spent()
{
    _apply_uses();
}

void BgDiceDirector::_apply_uses()
{
    // Moves made while the dice fly are only noted in _remaining; on_settled calls again and
    // applies them.
    if (!_resting || _values.isEmpty() || !_dice)
        return;
    if (_doubles) {
        const QList<int> uses = double_uses_left(int(_remaining.size()));
        for (int i = 0; i < 2; ++i)
            _dice->set_die_spent(i, uses[i] == 0);
        hud_show_marks(_dice->dice_rects(), uses);
    } else {
        const QList<bool> spent = plain_spent(_values, _remaining);
        for (int i = 0; i < 2; ++i)
            _dice->set_die_spent(i, spent.value(i));
        hud_hide_marks();
    }
}

void BgDiceDirector::on_impacted(const QPointF &, double strength)
{
    if (!_first_impact)
        return;
    // Cleared before the strength is tested, so a weak first impact uses up the chance and a roll
    // shakes the screen at most once.
    _first_impact = false;
    if (_local && strength > 0.4) {
        if (ScreenFx *fx = _dice ? ScreenFx::find(_dice) : nullptr)
            fx->shake(6.0, 0.22);
    }
}

// --- clearing and held rolls ---------------------------------------------------------

void BgDiceDirector::set_clear_pending(bool on, bool announce)
{
    if (_clear_pending == on)
        return;
    _clear_pending = on;
    // The generation ties the wait to one roll. Without a wait it is -1, which _gen never equals
    // because it starts at 0 and only rises.
    _clear_gen = on ? _gen : -1;
    if (announce)
        emit holding_old_roll(on);
}

void BgDiceDirector::clear_dice()
{
    const bool flying = _dice && _dice->is_busy() && !_dice->is_anticipating();
    // A roll still being planned or in the air is shown to its end first. Emptying _remaining
    // makes both dice land as spent, and on_settled then starts the timer for the clear.
    if (!_values.isEmpty() && (_job.valid || flying)) {
        _remaining.clear();
        set_clear_pending(true);
        return;
    }
    ++_gen;
    set_clear_pending(false);
    _resting = false;
    // With no values, a late landing is ignored by on_settled and no marks are drawn.
    _values.clear();
    hud_hide_marks();
    if (_dice)
        _dice->fade_out(FADE_SEC);
}

void BgDiceDirector::after_hold()
{
    if (!_held) {
        clear_dice();
        return;
    }
    // Copied out, since start_roll takes its arguments by reference and the reset below destroys
    // the held object.
    const HeldRoll h = *_held;
    _held.reset();
    if (h.over) {
        // The old clear hands over to the held roll's own: no false in between.
        _clear_pending = false;
        _clear_gen = -1;
    }
    start_roll(h.state, h.digest, h.instant);
    // Must follow start_roll, which sets the full roll. If [3, 5] was held and the 3 played
    // meanwhile, [5] is restored here and the 3 lands dimmed.
    _remaining = h.remaining;
    // Also after start_roll, which raises _gen and ends any wait; set earlier, the mark would be
    // lost and the finished roll would never fade.
    if (h.over)
        set_clear_pending(true);
}

// --- the dice display ----------------------------------------------------------------

void BgDiceDirector::hud_hide_marks()
{
    // An item of another type is skipped just like a missing one.
    if (auto *hud = qobject_cast<BackgammonDice *>(_hud))
        hud->hide_marks();
}

void BgDiceDirector::hud_show_marks(const QList<QRectF> &rest_rects, const QList<int> &uses_left)
{
    if (auto *hud = qobject_cast<BackgammonDice *>(_hud))
        hud->show_marks(rest_rects, uses_left);
}

// --- layout --------------------------------------------------------------------------

QVariantList BgDiceDirector::_layout()
{
    QVariantList out = _geo().to_variant();
    if (_board) {
        const Columns cols = _columns();
        // QMap iterates in key order, so two snapshots of an unmoved board compare equal entry by
        // entry, as frame needs.
        for (auto it = cols.cbegin(); it != cols.cend(); ++it)
            out << it->get_global_rect();
    }
    return out;
}

