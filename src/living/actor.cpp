/*
 * Builds a figure from a texture and JSON metadata, picks its clip and frame as time passes, and
 * starts, tracks and stops tweens that move it. setup makes a still picture, setup_sheet builds on
 * that, and dress changes the sheet while keeping the clocks. From then on step_clip turns the
 * clip clock, or the _drive value, into a frame number, and rest returns the figure to its base
 * pose when an action ends. reset raises _gen before it kills the tweens, which is how a coroutine
 * in wait learns that it was cut short.
 */
#include "living/actor.h"
#include "living/sprite_item.h"

#include "core/asset_resolver.h"
#include "core/frame_ticker.h"
#include "living/look_material.h"
#include "shared/ui/tween.h"

#include <QHash>
#include <QImageReader>
#include <QJsonArray>
#include <QMutex>
#include <QtMath>

namespace {

QPointF point_of(const QJsonValue &v, QPointF fallback)
{
    const QJsonArray a = v.toArray();
    if (a.size() != 2 || !a.at(0).isDouble() || !a.at(1).isDouble())
        return fallback;
    return QPointF(a.at(0).toDouble(), a.at(1).toDouble());
}

// Zero and negatives count as missing too, which keeps values used as divisors, such as _cut_w and
// a clip's secs, above zero.
double positive_or(const QJsonValue &v, double fallback)
{
    return v.isDouble() && v.toDouble() > 0 ? v.toDouble() : fallback;
}

} // namespace

Actor::Actor(QQuickItem *parent) : QQuickItem(parent), _rng(QRandomGenerator::global()->generate())
{
    setFlag(ItemHasContents, true);
    _phase = rnd(0, 2 * M_PI);
    _marks = new ActorMarks(this);
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
    // The marks are a sibling of the actor and not its child, so they inherit none of this and
    // each change has to be passed on.
    connect(this, &QQuickItem::xChanged, _marks, &ActorMarks::follow);
    connect(this, &QQuickItem::yChanged, _marks, &ActorMarks::follow);
    connect(this, &QQuickItem::zChanged, _marks, &ActorMarks::follow);
    connect(this, &QQuickItem::visibleChanged, _marks, &ActorMarks::follow);
    connect(this, &QQuickItem::opacityChanged, _marks, &ActorMarks::follow);
    connect(this, &QQuickItem::parentChanged, _marks, &ActorMarks::follow);
}

Actor::~Actor()
{
    FrameTicker::Instance()->remove(_tick_id);
    // The bubble's driver goes with the actor; nothing may write into the bubble after this.
    _bubble.reset();
}

double Actor::rnd(double lo, double hi)
{
    return lo + (hi - lo) * _rng.generateDouble();
}

QSizeF Actor::picture_size(const QString &path) const
{
    return StageDraw::picture_size(path);
}

// ---- setting up

void Actor::read_meta(const QJsonObject &meta, bool sheet)
{
    // The foot comes first because the lantern's fallback is measured from it: a foot at (40, 90)
    // puts the lantern at (60, 65).
    _foot = point_of(meta.value(QLatin1String("foot")), QPointF(0, 0));
    _still_lantern = point_of(meta.value(QLatin1String("lantern")), _foot + QPointF(20, -25));
    _lantern = _still_lantern;
    _cut_w = positive_or(meta.value(QLatin1String("cell_w_at_cut")), _cut_w);
    _w = positive_or(meta.value(QLatin1String("w")), 60.0);
    _px = positive_or(meta.value(QLatin1String("px")), 1.0);
    _h = sheet ? positive_or(meta.value(QLatin1String("h")), 72.0) : std::max(1.0, _foot.y());
}

void Actor::setup(const QString &p_seat, const QString &tex, const QJsonObject &meta, const QColor &col)
{
    _seat = p_seat;
    _tex = tex;
    _sheet = false;
    _clips.clear();
    _clip.clear();
    _seat_mat = nullptr;
    read_meta(meta, false);
    _col = col;
    _frame_px = picture_size(tex);
    _cols = _rows = 1;
    _frame = 0;
    _phase = rnd(0, 2 * M_PI);
    _look_t = rnd(2.0, 8.0);
    recompute_scale();
    emit fields_changed();
    wake();
}

void Actor::setup_sheet(const QString &p_seat, const QString &tex, const QJsonObject &meta, const QColor &col,
                        LookMaterial *seat_mat)
{
    // The still setup runs first, so each early return below leaves a complete still piece behind.
    setup(p_seat, tex, meta, col);
    const QJsonObject clips = meta.value(QLatin1String("clips")).toObject();
    const int cols = meta.value(QLatin1String("cols")).toInt(0), rows = meta.value(QLatin1String("rows")).toInt(0);
    const QSizeF sheet = picture_size(tex);
    // Without a grid to cut or an "idle" to show it stays a still piece.
    if (clips.isEmpty() || !clips.contains(QLatin1String("idle")) || cols < 1 || rows < 1 || sheet.width() < cols
        || sheet.height() < rows)
        return;
    _sheet = true;
    _seat_mat = seat_mat;
    if (seat_mat && !seat_mat->parent())
        seat_mat->setParent(this);
    _cols = cols;
    _rows = rows;
    _frame_px = QSizeF(std::floor(sheet.width() / cols), std::floor(sheet.height() / rows));
    _h = positive_or(meta.value(QLatin1String("h")), 72.0);
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        const QJsonObject c = it.value().toObject();
        Clip clip;
        clip.start = std::max(0, c.value(QLatin1String("start")).toInt(0));
        clip.n = std::max(1, c.value(QLatin1String("n")).toInt(1));
        // A clip past the grid keeps only the frames the grid has.
        clip.n = std::max(1, std::min(clip.n, cols * rows - clip.start));
        // In a 4 by 3 grid a clip from 10 with 5 frames was cut to 2. One from 12 has none left,
        // yet the lower bound made that 1, so it is dropped here.
        if (clip.start >= cols * rows)
            continue;
        clip.secs = positive_or(c.value(QLatin1String("secs")), 0.5);
        clip.loop = c.value(QLatin1String("loop")).toBool(false);
        clip.flip = c.value(QLatin1String("flip")).toBool(false);
        for (const QJsonValue &p : c.value(QLatin1String("lantern")).toArray())
            clip.lantern << point_of(p, _still_lantern);
        _clips.insert(it.key(), clip);
    }
    // The loop above may have dropped "idle" for starting past the grid. rest falls back on that
    // clip, so without it the piece becomes a still one again.
    if (!_clips.contains(QStringLiteral("idle"))) {
        _sheet = false;
        _clips.clear();
        _frame_px = sheet;
        _cols = _rows = 1;
        return;
    }
    _clip = QStringLiteral("idle");
    _drive = -1;
    _clip_t = rnd(0, 2.0);
    step_clip(0);
    // setup computed the scale while _sheet was false; _size_k counts only from here.
    recompute_scale();
}

void Actor::dress(const QString &tex, const QJsonObject &meta, LookMaterial *seat_mat)
{
    // setup_sheet overwrites the clocks, so they are saved first. The clip state goes back only if
    // the new sheet has that clip; otherwise the piece stays on idle.
    const double clip_t = _clip_t, phase = _phase, look_t = _look_t;
    const QString clip = _clip;
    const double drive = _drive;
    const bool acting = _acting;
    setup_sheet(_seat, tex, meta, _col, seat_mat);
    _phase = phase;
    _look_t = look_t;
    if (_sheet && _clips.contains(clip)) {
        _clip = clip;
        _clip_t = clip_t;
        _drive = drive;
        _acting = acting;
        step_clip(0);
    }
}

void Actor::set_stand(const QString &tex, int kind, LookMaterial *mat)
{
    if (tex.isEmpty()) {
        _stand_tex.clear();
        _stand_mat = nullptr;
    } else {
        _stand_tex = tex;
        _stand_kind = std::clamp(kind, 0, 1);
        _stand_mat = mat;
        if (mat && !mat->parent())
            mat->setParent(this);
    }
    wake();
}

void Actor::set_aim(int how, const QColor &col)
{
    _aim = std::clamp(how, 0, 2);
    _aim_col = _aim == 2 ? PICKED : col;
    wake();
}

void Actor::place(QPointF p, double cw)
{
    if (_flying)
        return;
    setPosition(p);
    _cell_w = cw;
    recompute_scale();
    wake();
}

QRectF Actor::hit_rect() const
{
    // The rectangle is in the parent's coordinates. At (100, 200) with _k 1, _w 60 and _h 72 it
    // runs from 62 to 138 across and 120 to 214 down: 8 units spare at the sides and top, 14 below
    // the foot.
    const double k = _k;
    return QRectF(x() - (_w / 2 + 8) * k, y() - (_h + 8) * k, (_w + 16) * k, (_h + 22) * k);
}

void Actor::recompute_scale()
{
    const double cut = _cut_w > 0 ? _cut_w : 84.0;
    // With the default fields a sheet gets 84 / 84 x 1 x 0.88 x 1 = 0.88, and a still piece gets
    // 1.
    _k = _cell_w / cut * _share_k * (_sheet ? _size_k : 1.0) * _shrink;
}

// ---- clips

const Actor::Clip *Actor::current() const
{
    auto it = _clips.constFind(_clip);
    return it == _clips.constEnd() ? nullptr : &*it;
}

void Actor::play(const QString &clip)
{
    if (clip != _clip) {
        _clip = clip;
        _clip_t = 0;
    }
    _settle_t = 0;
    _act_t = 0;
}

void Actor::leave_action()
{
    _acting = false;
    if (z() == 1 && !_busy)
        setZ(0);
}

void Actor::rest()
{
    leave_action();
    if (!_sheet)
        return;
    play(_clips.contains(_base) ? _base : QStringLiteral("idle"));
    _clip_t = rnd(0, 0.4);
    _drive = -1;
}

void Actor::step_clip(double dt)
{
    if (!_sheet)
        return;
    const QString rest_clip = _clips.contains(_base) ? _base : QStringLiteral("idle");
    // Unless it is busy, a frozen figure lets another clip run out and then holds still in its
    // rest clip, timers included.
    if (_frozen && !_busy && _clip == rest_clip)
        return;
    if (_settle_t > 0) {
        _settle_t -= dt;
        if (_settle_t <= 0) {
            _settle_t = 0;
            rest();
        }
    }
    if (_act_t > 0) {
        _act_t -= dt;
        if (_act_t <= 0) {
            _act_t = 0;
            rest();
        }
    }
    _clip_t += dt;
    // The second pass is for the rest clip that replaces a finished one. The limit of two ends the
    // loop even if that clip is over at once as well.
    for (int pass = 0; pass < 2; ++pass) {
        const Clip *c = current();
        if (!c)
            return;
        int idx = 0;
        if (_drive >= 0 && _drive <= 1) {
            idx = int(std::lround(_drive * (c->n - 1)));
        } else {
            const double f = _clip_t / c->secs;
            if (!c->loop && f >= 1) {
                // One play is over: rest, and show the rest pose's frame at once.
                rest();
                continue;
            }
            // secs is the length of the whole clip. With 8 frames in 0.5 s, a clock of 0.6 s is
            // 1.2 rounds, so a loop shows floor(0.2 x 8) = 1.
            idx = c->loop ? int(std::floor((f - std::floor(f)) * c->n)) : std::min(int(std::floor(f * c->n)), c->n - 1);
        }
        idx = std::clamp(idx, 0, c->n - 1);
        _frame = c->start + idx;
        if (idx < c->lantern.size())
            _lantern = c->lantern.at(idx);
        return;
    }
}

// ---- behaviour

bool Actor::free_to_act() const
{
    return isVisible() && !_busy && !_flying && !_selectable && _aim == 0 && _sheet
           && (_clip == QLatin1String("idle") || _clip == _base);
}

void Actor::turn_toward(double tx, double margin)
{
    if (std::abs(tx - x()) > margin)
        set_face(tx > x() ? 1.0 : -1.0);
}

void Actor::act(const QString &clip, std::optional<double> toward_x, double secs)
{
    if (!_sheet || !_clips.contains(clip))
        return;
    if (toward_x)
        turn_toward(*toward_x, 6);
    play(clip);
    _clip_t = 0;
    _drive = -1;
    if (z() == 0)
        setZ(1);
    _acting = true;
    // A loop has no end of its own, so it gets a timer, set after play because play clears it.
    // Zero would mean no timer, hence the floor of 0.01.
    if (_clips.value(clip).loop)
        _act_t = std::max(0.01, secs);
    step_clip(0);
    wake();
}

void Actor::settle_as(const QString &p_base)
{
    if (p_base == _base)
        return;
    const QString old = _base;
    _base = p_base;
    emit fields_changed();
    if (!_busy && !_flying && (_clip == old || _clip == QLatin1String("idle")) && !_acting)
        rest();
    wake();
}

void Actor::remove_bubble()
{
    if (!_bubble)
        return;
    QPointer<QObject> d = _bubble->driver;
    // Emptied before the tweens are killed, so a finish handler that runs during kill finds no
    // bubble and does not enter here again.
    _bubble.reset();
    if (d) {
        for (Tween *t : d->findChildren<Tween *>())
            t->kill();
        // Deletion is put off because this may run inside the finish handler of the driver's own
        // tween.
        d->deleteLater();
    }
}

void Actor::emote(int i, double secs)
{
    remove_bubble();
    const double f = _base == QLatin1String("sit") && _clip != QLatin1String("idle") ? 0.8 : 1.0;
    Bubble b;
    b.id = ++_bubble_serial;
    b.frame = std::clamp(i, 0, EMOTE_FRAMES - 1);
    b.at = QPointF(-26 * _face, -_h * f + 8);
    b.scale = 0.1;
    // The bubble's own tween, on a driver the bubble owns: reset removes the bubble rather
    // than stopping it.
    const quint64 id = b.id;
    auto *driver = new ActorDrive(
        this, [this, id](double v) { if (_bubble && _bubble->id == id) _bubble->scale = v; },
        [this, id](double v) { if (_bubble && _bubble->id == id) _bubble->rot = v; });
    b.driver = driver;
    _bubble = b;
    // Makes up for a small share: 1 gives 0.8 and 0.5 gives 1.6, the largest, since lower shares
    // are held at 0.5.
    const double k = 0.8 / std::max(_share_k, 0.5);
    Tween *t = Tween::create(driver);
    t->track_from(driver, "f", 0.1, k, 0.24, QEasingCurve::OutBack)
        ->then()
        ->track_from(driver, "g", 0.0, 0.1, 0.25 * secs, QEasingCurve::InOutSine)
        ->then()
        ->track(driver, "g", -0.08, 0.35 * secs, QEasingCurve::InOutSine)
        ->then()
        ->track(driver, "g", 0.0, 0.2 * secs, QEasingCurve::InOutSine)
        ->then()
        ->track(driver, "f", 0.05, 0.14, QEasingCurve::InQuad)
        ->on_finished([this, id] {
            if (_bubble && _bubble->id == id)
                remove_bubble();
        });
    wake();
}

Tween *Actor::_tween()
{
    std::erase_if(_tweens, [](const QPointer<Tween> &t) { return !t || !t->is_running(); });
    Tween *t = Tween::create(this);
    _tweens.push_back(t);
    return t;
}

QCoro::Task<bool> Actor::wait(Tween *tween)
{
    // The actor may be destroyed during the wait, so nothing of it is touched before self is
    // tested.
    QPointer<Actor> self(this);
    const quint64 gen = _gen;
    co_await *tween;
    if (!self)
        co_return false;
    if (self->_gen != gen) {
        // Stopped by reset: the caller hears of it on the next frame, outside the reset.
        co_await next_frame();
        co_return false;
    }
    co_return true;
}

void Actor::end_cheer()
{
    if (!_cheer_running)
        return;
    // The state is settled before the signal and the kill, so a handler that calls back in returns
    // at the test above.
    _cheer_running = false;
    _cheer_cut = _cheer_id;
    QPointer<Tween> t = _cheer_tween;
    _cheer_tween = nullptr;
    set_lift(0);
    emit _cheered(true);
    if (t)
        t->kill();
}

void Actor::reset()
{
    end_cheer();
    ++_gen;
    std::vector<QPointer<Tween>> running;
    // Killing a tween may run code that adds a new one; the swap keeps this loop's list from
    // changing under it.
    running.swap(_tweens);
    for (const QPointer<Tween> &t : running)
        if (t)
            t->kill();
    _busy = false;
    _flying = false;
    _selectable = false;
    _prize = false;
    _hurry = false;
    setVisible(true);
    _shrink = 1.0;
    // Written straight to the fields, so that one motion_changed below covers them all. Base, aim,
    // stand, frozen, shielded and crowned stay as they were.
    _lift = _spin = _squash = _push = 0;
    setZ(0);
    remove_bubble();
    if (_sheet) {
        _acting = false;
        rest();
    }
    _settle_t = 0;
    _act_t = 0;
    recompute_scale();
    emit fields_changed();
    emit motion_changed();
    wake();
}

void Actor::wake()
{
    // A hidden or windowless actor asks for no frames; itemChange calls again once it is shown or
    // enters a scene.
    if (isVisible() && window())
        FrameTicker::Instance()->wake();
}

void Actor::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        wake();
    if (_marks && (change == ItemParentHasChanged || change == ItemSceneChange))
        _marks->follow();
}
