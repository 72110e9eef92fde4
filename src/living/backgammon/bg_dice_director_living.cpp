/*
 * Gives the dice director the geometry of the living board and keeps resting dice on their spot
 * when the stage changes size. _columns() builds one Strip per slot, and _zone() uses them to find
 * the space between the piles where dice can lie. Once dice rest, _apply_uses() stores their
 * middle in stage units as _spot. A later stage change moves the dice layer through on_resized()
 * and put_back() until that middle is back on the spot, and a new rattle clears it.
 */
#include "living/backgammon/bg_dice_director_living.h"

#include "living/backgammon/bg_living.h"
#include "game/backgammon/backgammon_dice.h"
#include "match/dice_throw/dice_throw.h"

#include "core/frame_ticker.h"

#include <QLineF>
#include <QQuickWindow>

namespace {

// These names key both _strips and the columns given to the base class. _zone() turns them back
// into slots, so the two mappings have to agree.
QString key_name(int slot)
{
    if (slot == BgSteps::BAR_LIGHT)
        return QStringLiteral("bar_w");
    if (slot == BgSteps::BAR_DARK)
        return QStringLiteral("bar_b");
    return QString::number(slot);
}

// The x of a segment at height y, clamped to its ends.
double x_at(const QLineF &l, double y)
{
    const double dy = l.y2() - l.y1();
    // A level segment has no single x for a height, so its first end is used. Otherwise, from
    // (100, 0) to (120, 200), y = 50 gives t = 0.25 and x = 105, while y = 300 is held at 120.
    if (std::abs(dy) < 1e-9)
        return l.x1();
    const double t = std::clamp((y - l.y1()) / dy, 0.0, 1.0);
    return l.x1() + t * (l.x2() - l.x1());
}

QRectF column_between(const BgLiving *b, double a, double c, double mid)
{
    const QRectF r = b->board_rect();
    const double x0 = b->spot(a, mid).x(), x1 = b->spot(c, mid).x();
    return QRectF(QPointF(std::min(x0, x1), r.top()), QPointF(std::max(x0, x1), r.bottom()));
}

} // namespace

BgDiceDirectorLiving::Strip::Strip(BgLiving *b, int k) : board(b), key(k)
{
    stack_direction = b && b->strip(k).value(2) == 1.0 ? TopDown : BottomUp;
}

QRectF BgDiceDirectorLiving::Strip::get_global_rect()
{
    // Worked out once per Strip and then kept, as are the pile rectangles below. They go stale
    // when the stage moves, and _columns() drops them by making new strips.
    if (!_column) {
        const QList<double> s = board ? board->strip(key) : QList<double>{0, 0, 0};
        _column = board ? column_between(board, s[0], s[1], MID) : QRectF();
    }
    return *_column;
}

QRectF BgDiceDirectorLiving::Strip::stack_rect_global(int n)
{
    if (!_piles.contains(n))
        _piles.insert(n, board ? board->pile_rect(key, n) : QRectF());
    return _piles.value(n);
}

BgDiceDirectorLiving::BgDiceDirectorLiving(QQuickItem *parent) : BgDiceDirector(parent) {}

BgDiceDirectorLiving::~BgDiceDirectorLiving() = default;

BgLiving *BgDiceDirectorLiving::living() const
{
    return qobject_cast<BgLiving *>(_board.data());
}

QTransform BgDiceDirectorLiving::placement() const
{
    BgLiving *b = living();
    if (!b)
        return {};
    // Maps stage units to the scene: the scale acts on a point first, then the shift. With the
    // stage at (40, 20) and scale 0.5, the point (100, 60) lands on (90, 50).
    const QPointF at = b->mapToScene(b->stage_layout_pos());
    QTransform t;
    t.translate(at.x(), at.y());
    t.scale(b->stage_scale(), b->stage_scale());
    return t;
}

void BgDiceDirectorLiving::setup(DiceThrowBase *dice, QQuickItem *board, QQuickItem *hud, std::function<QString()> theme_key)
{
    BgDiceDirector::setup(dice, board, hud, std::move(theme_key));
    reset_dice_transform();
    _at = placement();
    // The stage is laid out again after every change of the screen's size: the dice follow
    // that layout, not the window's signal, which can come before it.
    if (BgLiving *b = living(); b && !_stage_conn)
        _stage_conn = connect(b, &LivingBoard::stage_changed, this, &BgDiceDirectorLiving::on_resized);
}

void BgDiceDirectorLiving::reset_dice_transform()
{
    if (!_dice)
        return;
    // The dice's own size covers their parent; while dice rest it stays as it was, and only
    // the placement follows the stage.
    _dice->setTransformOrigin(QQuickItem::TopLeft);
    _dice->setPosition(QPointF(0, 0));
    _dice->setScale(1.0);
    if (QQuickItem *p = _dice->parentItem())
        _dice->setSize(p->size());
}

void BgDiceDirectorLiving::_begin_rattle(bool local)
{
    // A new throw starts from an unshifted layer, undoing what put_back() did for the last one.
    // With _spot empty, _apply_uses() records a fresh one when these dice rest.
    reset_dice_transform();
    _spot.reset();
    _at = placement();
    BgDiceDirector::_begin_rattle(local);
}

QPointF BgDiceDirectorLiving::dice_middle() const
{
    const QList<QRectF> rects = _dice ? _dice->dice_rects() : QList<QRectF>();
    QPointF c;
    // The mean of the dice centres: (100, 80) and (140, 100) give (120, 90). Without dice it is
    // (0, 0), which is no real place, so callers check dice_rects() first.
    for (const QRectF &r : rects)
        c += r.center() / double(rects.size());
    return c;
}

void BgDiceDirectorLiving::on_resized()
{
    BgLiving *b = living();
    if (!b || !_dice)
        return;
    const QTransform now = placement();
    // An unchanged placement needs no work. A new one is stored even while the director is
    // inactive, so the next comparison starts from the current stage.
    if (now == _at)
        return;
    _at = now;
    if (!is_active())
        return;
    const bool showing = !_dice->dice_rects().isEmpty();
    // With nothing flying and nothing shown, the layer can simply be fitted to its parent again.
    if (!_dice->is_busy() && !showing) {
        reset_dice_transform();
        return;
    }
    // Dice without a recorded spot have no place to return to and are left alone.
    if (!showing || !_spot)
        return;
    // The thrown dice lay themselves out for the new window on their next frame; after it
    // the layer moves so that their middle stands on its spot of the table again.
    QPointer<BgDiceDirectorLiving> self(this);
    FrameTicker::Instance()->once([self] {
        if (self)
            self->put_back();
    });
    FrameTicker::Instance()->wake();
}

void BgDiceDirectorLiving::put_back()
{
    if (!_dice || !_spot || _dice->dice_rects().isEmpty())
        return;
    // The thrown dice draw in the window's perspective, so the layer's move does not carry
    // them one to one: a few secant steps per axis bring their middle onto the spot.
    const QPointF target = placement().map(*_spot);
    // The gain is how far the dice moved for each unit the layer moved. If a step of 30 moves them
    // 24, the gain becomes 0.8, and the remaining miss of 6 asks for a step of 7.5. Tiny steps and
    // gains of 0.05 or less are not taken over, so the division stays well away from zero. It
    // stops within half a pixel on both axes or after six rounds.
    QPointF gain(1, 1);
    for (int i = 0; i < 6; ++i) {
        const QPointF was = dice_middle();
        const QPointF miss = target - was;
        if (std::abs(miss.x()) < 0.5 && std::abs(miss.y()) < 0.5)
            break;
        const QPointF step(miss.x() / gain.x(), miss.y() / gain.y());
        _dice->setPosition(_dice->position() + step);
        const QPointF moved = dice_middle() - was;
        if (std::abs(step.x()) > 1e-3 && std::abs(moved.x() / step.x()) > 0.05)
            gain.setX(moved.x() / step.x());
        if (std::abs(step.y()) > 1e-3 && std::abs(moved.y() / step.y()) > 0.05)
            gain.setY(moved.y() / step.y());
    }
    // The marks have to follow the shifted dice. _spot is still set, so this call does not record
    // it anew.
    _apply_uses();
}

BgDiceDirector::Geo BgDiceDirectorLiving::_geo()
{
    Geo g;
    BgLiving *b = living();
    if (!b || !b->is_ready() || !b->window())
        return g;
    const QRectF board = b->board_rect();
    if (board.width() < 10 || board.height() < 10)
        return g;
    const double line = b->spot(0, MID).y();
    // The shorter way from the middle line to the board's edge counts, so the play area reaches
    // equally far up and down. With the board from 100 to 700 and the line at 380, that is 280
    // less FRAME_IN.
    const double half = std::min(line - board.top(), board.bottom() - line) - FRAME_IN;
    g.valid = true;
    g.board = board;
    g.play = QRectF(board.left(), line - half, board.width(), 2 * half);
    const QList<double> right = b->half_span(QStringLiteral("right")), left = b->half_span(QStringLiteral("left"));
    const QList<double> bar = b->bar_span();
    g.half_local = column_between(b, right[0], right[1], MID);
    g.half_opp = column_between(b, left[0], left[1], MID);
    g.bar = column_between(b, bar[0], bar[1], MID);
    g.rail_x = b->spot(right[1], MID).x();
    // The order matters: _zone() expects the left half's two sides at 0 and 1 and the right half's
    // at 2 and 3.
    for (const QList<double> &h : {left, right}) {
        g.sides << QLineF(b->spot(h[0] + FRAME, 0), b->spot(h[0] + FRAME, BgLiving::FIELD_H));
        g.sides << QLineF(b->spot(h[1] - FRAME, 0), b->spot(h[1] - FRAME, BgLiving::FIELD_H));
    }
    return g;
}

QVariantList BgDiceDirectorLiving::_layout()
{
    return _geo().to_variant();
}

BgDiceDirector::Columns BgDiceDirectorLiving::_columns()
{
    // New strips drop every cached rectangle along with the pile sizes that _zone() stored in
    // most.
    _strips.clear();
    Columns cols;
    BgLiving *b = living();
    if (!b)
        return cols;
    for (int slot = 0; slot <= BgSteps::BAR_DARK; ++slot) {
        auto strip = std::make_shared<Strip>(b, slot);
        _strips.insert(key_name(slot), strip);
        Column c;
        c.global_rect = strip->get_global_rect();
        c.stack_direction = strip->stack_direction;
        // The lambda shares ownership of its strip, so a column still works after _strips has been
        // cleared.
        c.stack_rect_global = [strip](int n) { return strip->stack_rect_global(n); };
        cols.insert(key_name(slot), c);
    }
    return cols;
}

BgDiceDirector::Zone BgDiceDirectorLiving::_zone(const Geo &g, const Columns &cols, double x0, double x1,
                                                 const Position &pos, const QString &colour, const Reach &landings)
{
    const double mid = g.play.center().y();
    // The zone starts as a band of ZONE_H around the middle, cut to the play area; piles and
    // slanted sides then only make it smaller.
    double y0 = std::max(g.play.top(), mid - ZONE_H / 2);
    double y1 = std::min(g.play.bottom(), mid + ZONE_H / 2);
    for (auto it = cols.cbegin(); it != cols.cend(); ++it) {
        std::shared_ptr<Strip> strip = _strips.value(it.key());
        if (!strip) {
            strip = std::make_shared<Strip>(living(), it.key() == u"bar_w" ? BgSteps::BAR_LIGHT
                                                                            : it.key() == u"bar_b" ? BgSteps::BAR_DARK
                                                                                                   : it.key().toInt());
            _strips.insert(it.key(), strip);
        }
        // A negative width means not worked out yet. The pile is taken at the larger of its
        // present height and the height it may grow to, and the result is kept, even when empty,
        // for as long as the strip lives. A new position therefore needs new strips from
        // _columns().
        if (strip->most.width() < 0) {
            const Stack s = pos.value(it.key());
            const int n = std::max(s.count, _grow_to(it.key(), s.count, s.colour, colour, landings.value(it.key())));
            strip->most = n > 0 ? _stack_rect(it.value(), n) : QRectF();
        }
        const QRectF most = strip->most;
        if (most.isEmpty() || most.right() <= x0 || most.left() >= x1)
            continue;
        if (strip->stack_direction == TopDown)
            y0 = std::max(y0, most.bottom());
        else
            y1 = std::min(y1, most.top());
    }
    const double c = (x0 + x1) / 2;
    if (g.sides.size() == 4) {
        // A zone centred over the bar belongs to neither half, so it stays -1 and no side trims
        // it.
        int first = -1;
        if (c < g.bar.left())
            first = 0;
        else if (c > g.bar.right())
            first = 2;
        // The sides are straight, so they come closest at the top or bottom of the zone, and
        // testing those two heights is enough.
        if (first >= 0)
            for (double y : {y0, y1}) {
                x0 = std::max(x0, x_at(g.sides[first], y));
                x1 = std::min(x1, x_at(g.sides[first + 1], y));
            }
    }
    // The rectangle never gets a negative size, but the second value keeps the raw height: y0 =
    // 420 and y1 = 400 give a flat rectangle and -20.
    return {QRectF(x0, y0, std::max(x1 - x0, 0.0), std::max(y1 - y0, 0.0)), y1 - y0};
}

void BgDiceDirectorLiving::_apply_uses()
{
    BgDiceDirector::_apply_uses();
    // Where on the table the resting dice lie, kept through changes of the screen's size.
    if (_resting && _dice && !_spot && !_dice->dice_rects().isEmpty())
        _spot = placement().inverted().map(dice_middle());
    if (!_resting || !_doubles || !_dice || !_hud)
        return;
    auto *hud = qobject_cast<BackgammonDice *>(_hud.data());
    if (!hud)
        return;
    // A mark that would cover the other die sits above its own die instead.
    const QList<QRectF> dice = _dice->dice_rects();
    // Only a pair of dice is handled, since 1 - i has to name the other die.
    for (int i = 0; i < 2 && i < dice.size() && dice.size() == 2; ++i) {
        const QRectF mark = hud->mark_rect(i);
        if (mark.isEmpty() || !mark.intersects(dice[1 - i]))
            continue;
        // The mark keeps its x and ends 8 above the die: with the die's top at 300 and a mark 24
        // high, it starts at 268.
        hud->move_mark(i, QPointF(mark.left(), dice[i].top() - 8 - mark.height()));
    }
}
