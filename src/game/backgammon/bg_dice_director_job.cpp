// Landing zones and the placement job: where the dice may come to rest without covering
// checkers, nor points where the mover's checkers are likely to land with this roll.
#include "game/backgammon/bg_dice_director.h"

#include "core/network/wire.h"
#include "game/backgammon/backgammon_board.h"
#include "game/backgammon/backgammon_column.h"
#include "match/dice_throw/dice_throw.h"
#include "shared/ui/ui_parts.h"

#include <QJsonArray>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

QString key_of(int point)
{
    return QString::number(point);
}

// A null item gives a null rectangle, so callers can pass the result of a failed lookup.
QRectF global_rect(QQuickItem *item)
{
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

// Horizontal overlap of a column with x0..x1, beyond a shared edge.
bool spans(const QRectF &r, double x0, double x1)
{
    return std::min(r.right(), x1) - std::max(r.left(), x0) > 0.5;
}

} // namespace

QVariantList BgDiceDirector::Geo::to_variant() const
{
    // An invalid Geo becomes an empty list; a valid one has a fixed order, so readers have to take
    // the entries by position.
    if (!valid)
        return {};
    return {board, play, half_local, half_opp, bar, rail_x};
}

// Reads the board into one stack per point, keyed by its index, plus bar_w and bar_b. Missing or
// wrongly typed JSON reads as empty objects and arrays, so a short board still yields all 24 keys.
BgDiceDirector::Position BgDiceDirector::position_of(const QJsonObject &state)
{
    Position pos;
    const QJsonValue bsv = state.value(QLatin1String("BoardState"));
    const QJsonObject bs = bsv.toObject();
    const QJsonArray board = bs.value(QLatin1String("Board")).toArray();
    // Each side has 15 checkers: a larger count is malformed and read as the most there can be.
    auto count_of = [](qint64 n) { return int(std::clamp<qint64>(n, 0, 15)); };
    for (int i = 0; i < 24; ++i) {
        Stack s;
        const QJsonValue e = i < board.size() ? board.at(i) : QJsonValue();
        if (e.isObject()) {
            const QJsonObject o = e.toObject();
            const int count = count_of(Wire::as_int(o, QStringLiteral("count")));
            // Colour 1 is white and 2 is black; with another colour or a zero count the point
            // keeps its default stack.
            const qint64 color = Wire::as_int(o, QStringLiteral("color"));
            if (count > 0 && (color == 1 || color == 2))
                s = {count, color == 1 ? QStringLiteral("w") : QStringLiteral("b")};
        }
        pos.insert(key_of(i), s);
    }
    const QJsonObject p1 = bs.value(QLatin1String("Player1State")).toObject();
    const QJsonObject p2 = bs.value(QLatin1String("Player2State")).toObject();
    pos.insert(QStringLiteral("bar_w"), {count_of(Wire::as_int(p1, QStringLiteral("PiecesOnBar"))), QStringLiteral("w")});
    pos.insert(QStringLiteral("bar_b"), {count_of(Wire::as_int(p2, QStringLiteral("PiecesOnBar"))), QStringLiteral("b")});
    return pos;
}

// Estimates how many of the mover's checkers could land on each point with dice a and b. White
// moves up the indexes and black down. It plays no full turn: each source is tried by itself
// against the unchanged position, and the sums are then capped.
BgDiceDirector::Reach BgDiceDirector::landings_for(const Position &pos, const QString &colour, int a, int b)
{
    Reach est;
    const bool white = colour == QLatin1String("w");
    const int dir = white ? 1 : -1;
    const QString opp = white ? QStringLiteral("b") : QStringLiteral("w");
    const QString opp_bar = white ? QStringLiteral("bar_b") : QStringLiteral("bar_w");
    const bool dbl = a == b;
    // A plain roll has two moves and a double four, so no more checkers than that can land on one
    // point.
    const int cap = dbl ? 4 : 2;

    std::vector<std::pair<int, int>> sources; // point (-1 / 24 for the bar), count
    for (int i = 0; i < 24; ++i) {
        const Stack s = pos.value(key_of(i));
        if (s.count > 0 && s.colour == colour)
            sources.emplace_back(i, s.count);
    }
    // The bar sits one step outside the board, so entering needs no special case: white with a 3
    // lands on -1 + 3 = 2, black on 24 - 3 = 21.
    const int bar = pos.value(white ? QStringLiteral("bar_w") : QStringLiteral("bar_b")).count;
    if (bar > 0)
        sources.emplace_back(white ? -1 : 24, bar);

    // Each path is a list of sequences of steps; the first sequence that lands counts.
    std::vector<std::vector<std::vector<int>>> paths;
    if (dbl) {
        for (int n = 1; n <= 4; ++n)
            paths.push_back({std::vector<int>(std::size_t(n), a)});
    } else {
        // Both orders of the combined move end on the same point, so only the first open one may
        // count. With 3 and 5, a block three points away still leaves 5 then 3 to reach the point
        // eight away.
        paths = {{{a}}, {{b}}, {{a, b}, {b, a}}};
    }
    // Two opposing checkers close a point, also as a stop in the middle of a combined move; a
    // single one does not.
    auto blocked = [&](int p) {
        const Stack s = pos.value(key_of(p));
        return s.colour == opp && s.count >= 2;
    };
    QSet<int> hits;
    for (const auto &[from, count] : sources) {
        for (const auto &path : paths) {
            for (const std::vector<int> &seq : path) {
                int at = from;
                bool ok = true;
                for (int step : seq) {
                    at += dir * step;
                    if (at < 0 || at > 23 || blocked(at)) {
                        ok = false;
                        break;
                    }
                }
                if (!ok)
                    continue;
                const int steps = int(seq.size());
                // With a double, a path of n steps uses n of the four moves, so 4 / n checkers can
                // make it: four for one step, two for two, one for three or four. The source's own
                // count limits this further.
                const int add = dbl ? std::min(count, 4 / steps) : 1;
                est[key_of(at)] = std::min(est.value(key_of(at)) + add, cap);
                const Stack there = pos.value(key_of(at));
                // Testing the final point is enough: each stop on the way is the end of a shorter
                // path and is tested there. The set counts a point once even if several checkers
                // can reach it.
                if (there.colour == opp && there.count == 1)
                    hits.insert(at);
                break;
            }
        }
    }
    if (!hits.isEmpty())
        est[opp_bar] = std::min(int(hits.size()), cap);
    return est;
}

// Gives the height a stack may have after the move, from its present count n and the estimated
// landings.
int BgDiceDirector::_grow_to(const QString &key, int n, const QString &colour_at_key, const QString &mover,
                             int estimate)
{
    if (key == QLatin1String("bar_w") || key == QLatin1String("bar_b")) {
        // The mover's own bar gets no new checkers, while the other bar grows by the estimated
        // hits.
        const bool own = (key == QLatin1String("bar_w")) == (mover == QLatin1String("w"));
        return own ? n : n + estimate;
    }
    if (n <= 0 || colour_at_key.isEmpty() || colour_at_key == mover)
        return n + estimate;
    // A lone opposing checker leaves when it is hit, so the counts are not added: with an estimate
    // of 2 the stack becomes 2, not 3. With an estimate of 0 it stays at 1.
    if (n == 1)
        return std::max(1, estimate);
    // Two or more opposing checkers block the point, so it cannot grow.
    return n;
}

// Returns the stack's rectangle with a margin of 3 on all sides, or a null one when there is
// nothing to avoid.
QRectF BgDiceDirector::_stack_rect(const Column &col, int n)
{
    if (!col.stack_rect_global || n <= 0)
        return {};
    const QRectF r = col.stack_rect_global(n);
    if (r.isEmpty())
        return {};
    return r.adjusted(-3, -3, 3, 3);
}

// Measures the board in scene coordinates. The result stays invalid until the board is at least 10
// wide and both sides and the bar are found.
BgDiceDirector::Geo BgDiceDirector::_geo()
{
    Geo g;
    if (!_board)
        return g;
    const QRectF board = global_rect(_board);
    if (board.width() < 10)
        return g;
    QQuickItem *right = UiParts::find_item(_board, QStringLiteral("RightSide"));
    QQuickItem *left = UiParts::find_item(_board, QStringLiteral("LeftSide"));
    QQuickItem *bar = UiParts::find_item(_board, QStringLiteral("Bar"));
    if (!right || !left || !bar)
        return g;
    g.valid = true;
    g.board = board;
    g.play = board.adjusted(0, FRAME_IN, 0, -FRAME_IN);
    g.half_local = global_rect(right);
    g.half_opp = global_rect(left);
    g.bar = global_rect(bar);
    // The rail is optional: without it the right edge of the board is the limit.
    QQuickItem *rail = UiParts::find_path(_board, QStringLiteral("Kit/Rail"));
    g.rail_x = rail ? global_rect(rail).left() : board.right();
    return g;
}

BgDiceDirector::Columns BgDiceDirector::_columns()
{
    Columns cols;
    // A board item of another type gives no columns, and _make_job() then stops because it finds
    // no top columns.
    auto *board = qobject_cast<BackgammonBoard *>(_board);
    if (!board)
        return cols;
    auto add = [&cols](const QString &key, BackgammonColumn *c) {
        if (!c)
            return;
        Column col;
        col.global_rect = c->global_rect();
        col.stack_direction = c->stack_direction();
        // The callback can outlive the column item, so it holds a QPointer and returns a null
        // rectangle once the item is gone.
        col.stack_rect_global = [p = QPointer<BackgammonColumn>(c)](int n) { return p ? p->stack_rect_global(n) : QRectF(); };
        cols.insert(key, col);
    };
    const auto &points = board->columns();
    for (int i = 0; i < points.size() && i < 24; ++i)
        add(key_of(i), points[i]);
    add(QStringLiteral("bar_w"), board->column_for(BackgammonBoard::BACKGAMMON_WAIT_ROW_WHITE));
    add(QStringLiteral("bar_b"), board->column_for(BackgammonBoard::BACKGAMMON_WAIT_ROW_BLACK));
    return cols;
}

// Finds the free band between x0 and x1. It starts as ZONE_H around the middle of the play area,
// and each stack in that span then pushes the top edge down or the bottom edge up.
BgDiceDirector::Zone BgDiceDirector::_zone(const Geo &g, const Columns &cols, double x0, double x1,
                                           const Position &pos, const QString &colour, const Reach &landings)
{
    const double mid = g.play.center().y();
    double top = std::max(g.play.top(), mid - ZONE_H / 2);
    double bottom = std::min(g.play.bottom(), mid + ZONE_H / 2);
    for (auto it = cols.cbegin(); it != cols.cend(); ++it) {
        const Column &col = it.value();
        if (!spans(col.get_global_rect(), x0, x1))
            continue;
        const Stack s = pos.value(it.key());
        // The taller of the present and the expected stack counts, because the dice must clear the
        // checkers both before and after the move.
        const int m = std::max(_grow_to(it.key(), s.count, s.colour, colour, landings.value(it.key())), s.count);
        if (m == 0)
            continue;
        const QRectF r = _stack_rect(col, m);
        if (r.isNull())
            continue;
        // A stack that grows downwards limits the band with its lower end, the others with their
        // upper end.
        if (col.stack_direction == TopDown)
            top = std::max(top, r.bottom());
        else
            bottom = std::min(bottom, r.top());
    }
    // The rectangle's height is clamped at zero but h keeps its sign. With top 300 and bottom 280,
    // h is -20, which lets _make_job() compare closed windows and find their middle.
    return {QRectF(x0, top, x1 - x0, std::max(bottom - top, 0.0)), bottom - top};
}

// Collects all the planner needs into plain values and shared lists, with no scene items among
// them. The job stays invalid when the dice, two rolled values, the geometry or the six top
// columns are not there.
BgDiceDirector::PlacementJob BgDiceDirector::_make_job(const QJsonObject &state, const Digest &dg, bool local)
{
    PlacementJob job;
    if (!_dice || _values.size() < 2)
        return job;
    const Geo g = _geo();
    if (!g.valid)
        return job;
    const Columns cols = _columns();
    const Position pos = position_of(state);
    const QString colour = dg.turn == dg.p1 ? QStringLiteral("w") : QStringLiteral("b");
    Reach est = landings_for(pos, colour, _values[0], _values[1]);
    const QJsonObject offered = state.value(QLatin1String("AvailableMovesByColumn")).toObject();
    // Offered moves raise a point to at least one landing and never lower the estimate. A missing
    // ToPosition reads as -1 and fails the range check.
    for (auto it = offered.constBegin(); it != offered.constEnd(); ++it) {
        for (const QJsonValue &m : it.value().toArray()) {
            const qint64 to = Wire::as_int(m.toObject(), QStringLiteral("ToPosition"), -1);
            if (to >= 0 && to <= 23)
                est[key_of(int(to))] = std::max(est.value(key_of(int(to))), 1);
        }
    }

    const double die_px = _dice->die_px();
    const double zmin = BgDicePlanner::zone_min(die_px);
    // Scene y grows downwards, so the local throw travels up the screen and the other one down.
    const QPointF axis = local ? QPointF(0, -1) : QPointF(0, 1);
    const QList<BgFanEntry> field = BgDicePlanner::fan(local ? QPointF(0.38, -1) : QPointF(-0.38, 1), axis);
    const QList<BgFanEntry> bar_dirs = BgDicePlanner::fan(axis, axis);
    const QRectF half = local ? g.half_local : g.half_opp;

    // The six top columns of the chosen half serve as the horizontal grid for the windows; _zone()
    // still checks the stacks from both edges.
    std::vector<Column> top;
    for (int i = 0; i < 24; ++i) {
        const auto it = cols.constFind(key_of(i));
        if (it == cols.cend() || it->stack_direction != TopDown)
            continue;
        if (half.contains(it->get_global_rect().center()))
            top.push_back(*it);
    }
    if (top.size() != 6)
        return job;
    // Point numbers need not run from left to right on screen, and the windows below rely on that
    // order.
    std::stable_sort(top.begin(), top.end(), [](const Column &a, const Column &b) {
        return a.get_global_rect().left() < b.get_global_rect().left();
    });

    auto cands = std::make_shared<std::vector<BgLandingCand>>();
    struct Window
    {
        int j, k;
        double x0, x1;
        Zone z;
        double score;
    };
    std::optional<Window> tight;
    for (int k : WINS) {
        std::vector<Window> ws;
        for (int j = 0; j + k <= 6; ++j) {
            const double x0 = top[std::size_t(j)].get_global_rect().left();
            const double x1 = top[std::size_t(j + k - 1)].get_global_rect().right();
            const Zone z = _zone(g, cols, x0, x1, pos, colour, est);
            // Each column away from the centre costs 8 of height. For four columns the centre is j
            // = 1, so a height of 200 at j = 0 scores 192 and loses to 195 at j = 1.
            ws.push_back({j, k, x0, x1, z, z.h - 8 * std::abs(j - (6 - k) / 2.0)});
        }
        std::stable_sort(ws.begin(), ws.end(), [](const Window &a, const Window &b) { return a.score > b.score; });
        for (const Window &w : ws) {
            const QString tag = QString::asprintf("%d+%d", w.j, w.k);
            // The planner tries candidates in list order, so the WINS order comes first and the
            // score second. Of the four-column windows that are too low, the one with the most
            // height is kept as a fallback.
            if (w.z.h >= zmin)
                cands->push_back({QStringLiteral("field"), tag, w.z.rect, field});
            else if (k == 4 && (!tight || w.z.h > tight->z.h))
                tight = w;
        }
    }
    const double bx = g.bar.center().x();
    const Zone bz = _zone(g, cols, bx - BAR_HALF, bx + BAR_HALF, pos, colour, est);
    if (bz.h >= zmin)
        cands->push_back({QStringLiteral("bar"), QStringLiteral("bar"), bz.rect, bar_dirs});
    // Used only when no field or bar zone is high enough. The window is widened to zmin around its
    // middle, which also works for a negative height: top 300 with h = -20 gives a centre of 290.
    if (cands->empty() && tight) {
        const double h = std::max(tight->z.h, zmin);
        const double cy = tight->z.rect.top() + tight->z.h / 2;
        cands->push_back({QStringLiteral("tight"), QString::asprintf("%d+%d", tight->j, tight->k),
                          QRectF(tight->x0, cy - h / 2, tight->x1 - tight->x0, h), field});
    }

    // Obstacles are the stacks as they stand now, without the expected landings, which only shape
    // the zones.
    auto rects = std::make_shared<std::vector<QRectF>>();
    for (auto it = cols.cbegin(); it != cols.cend(); ++it) {
        const QRectF r = _stack_rect(it.value(), pos.value(it.key()).count);
        if (!r.isNull())
            rects->push_back(r);
    }
    // Two huge rectangles act as walls left of the board and right of the rail. Above and below
    // there is none, so throws can come in from there.
    rects->push_back(QRectF(QPointF(-100000, -100000), QPointF(g.board.left(), 100000)));
    rects->push_back(QRectF(QPointF(g.rail_x, -100000), QPointF(g.rail_x + 100000, 100000)));

    // Into the dice node's coordinates.
    for (BgLandingCand &c : *cands)
        c.landing = _dice->mapRectFromScene(c.landing);
    for (QRectF &r : *rects)
        r = _dice->mapRectFromScene(r);
    // Has to come before view_center_local() is read below, so that the planner's perspective
    // centre belongs to this board.
    _dice->set_view_center(g.board.center());

    job.valid = true;
    job.planner.die_px = die_px;
    job.planner.center = _dice->view_center_local();
    job.planner.cands = cands;
    job.planner.axis = axis;
    job.planner.rects = rects;
    job.planner.mirror = _dice->rattle_mirror();
    // A non-zero override repeats the same random sequence; otherwise the lowest bit is set so
    // that the seed is not zero.
    job.planner.seed = seed_override != 0 ? std::uint64_t(std::int64_t(seed_override))
                                          : QRandomGenerator::global()->generate64() | 1;
    // The time limit starts here, on the clock that pick() reads, so any wait before the search
    // begins uses part of it.
    job.planner.deadline_usec = BgDicePlanner::now_usec() + std::int64_t(PLAN_DEADLINE_MSEC) * 1000;
    return job;
}
