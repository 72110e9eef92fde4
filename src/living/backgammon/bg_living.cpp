// The living backgammon board's stage: board.json, the projection, slots, zones and piles,
// input, and the effects (the reading of states is in bg_living_read.cpp, the playing of
// changes in bg_living_play.cpp).

#include "living/backgammon/bg_living.h"

#include "core/asset_resolver.h"
#include "core/log.h"
#include "living/backgammon/living_checker.h"
#include "living/arenas.h"
#include "living/board_marks.h"
#include "living/board_moth.h"
#include "living/board_swarm.h"
#include "living/sprite_item.h"

#include <QEasingCurve>
#include <QJsonArray>
#include <QLineF>

#include <cmath>

using StageDraw::sprite;

namespace {

// Any index is allowed: past the end of the array Qt gives an undefined value, which is not a
// double, so a short or missing list gives nullopt and not 0. Callers can therefore tell an absent
// number from a real zero.
std::optional<double> num_at(const QJsonArray &a, int i)
{
    const QJsonValue v = a.at(i);
    if (v.isDouble() && std::isfinite(v.toDouble()))
        return v.toDouble();
    return std::nullopt;
}

// Reads a rectangle stored as two corners, [x0, y0, x1, y1], not as a corner and a size. It is
// taken whole or not at all: one missing number, or a right or bottom edge that does not lie
// beyond its opposite, gives the fallback, so the wells measured from it always have a positive
// width and height.
QRectF well_of(const QJsonValue &v, const QRectF &instead)
{
    const QJsonArray a = v.toArray();
    const auto x0 = num_at(a, 0), y0 = num_at(a, 1), x1 = num_at(a, 2), y1 = num_at(a, 3);
    if (!x0 || !y0 || !x1 || !y1 || *x1 <= *x0 || *y1 <= *y0)
        return instead;
    return QRectF(QPointF(*x0, *y0), QPointF(*x1, *y1));
}

} // namespace

BgLiving::BgLiving(QQuickItem *parent) : LivingBoard(parent), st(BgSteps::start()), _rng(QRandomGenerator::global()->generate()) {}

BgLiving::~BgLiving() = default;

void BgLiving::set_near(const QString &seat)
{
    if (seat != LIGHT && seat != DARK) {
        Log::warn(QStringLiteral("bg living: no seat {seat}, the near seat stays {near}"),
                  {{QStringLiteral("seat"), seat}, {QStringLiteral("near"), near}});
        return;
    }
    if (seat == near)
        return;
    near = seat;
    emit near_changed();
}

// ---- set-up

void BgLiving::_ready()
{
    LivingBoard::_ready();
    set_seats({LIGHT, DARK});
    fire_homes = {QRectF(120, 260, 330, 360), QRectF(2300, 260, 330, 420), QRectF(1150, 20, 420, 110)};
    mote_homes = {QRectF(190, 280, 250, 200), QRectF(1840, 100, 160, 180), QRectF(2390, 340, 170, 160),
                  QRectF(250, 520, 90, 70)};
    // The order matters from here on: _read_geometry reads what _load_board put in B, and _setup
    // places checkers through _slot, which indexes points and so needs all 24 of them filled.
    _load_board(DIR);
    _read_geometry();
    _dress_dice();
    _ground = qobject_cast<QQuickItem *>(part(QStringLiteral("Ground")));
    // Effects of the playing surface, such as lit points and rings in the tea, hang under the
    // ground layer when the board has one, and otherwise under the stage.
    _ground_fx = new FxLayer(_ground ? _ground.data() : _stage.data());
    if (_die_item)
        _die_item->setVisible(false);
    _setup(BgSteps::start());
    if (_ground) {
        _glow = new StageSprite(_ground);
        _glow->set_source(GLOW_DOT);
        _glow->set_additive(true);
        _glow->set_color(LANTERN);
        _glow->setPosition(lantern + QPointF(0, 20));
        _glow->setOpacity(0);
    }
    if (_fx) {
        _moth = new BoardMoth(_fx);
        _moth->setPosition(lantern);
    }
    _finish_setup();
    // The index counts in moves as it stands when the signal arrives, so it is checked against the
    // present list before the raw form of the move is sent on. With no current state the pick is
    // dropped.
    connect(this, &LivingBoard::picked, this, [this](int i) {
        if (!now.isEmpty() && i >= 0 && i < moves.size())
            _ask(WANT_MOVE, moves[i].raw);
    });
    connect(this, &LivingBoard::die_tapped, this, [this] {
        if (!now.isEmpty())
            _ask(WANT_ROLL, {});
    });
}

// Turns the loaded board.json into the numbers the geometry methods use. Nearly every value read
// through num_at falls back to what the field already holds, so an absent key changes nothing;
// points and glints are emptied and filled anew.
void BgLiving::_read_geometry()
{
    bool ok = false;
    H = _homography(B.value(QLatin1String("H")), &ok);
    _h_ok = ok;
    const QJsonValue d = B.value(QLatin1String("D"));
    if (d.isDouble() && d.toDouble() > 0)
        D = d.toDouble();
    const QJsonArray ys = B.value(QLatin1String("y")).toArray();
    y0 = num_at(ys, 0).value_or(y0);
    y1 = num_at(ys, 1).value_or(y1);
    const QJsonArray tips = B.value(QLatin1String("tips")).toArray();
    tip0 = num_at(tips, 0).value_or(tip0);
    tip1 = num_at(tips, 1).value_or(tip1);
    const QJsonArray pts = B.value(QLatin1String("points")).toArray();
    points.clear();
    for (int g = 0; g < 24; ++g) {
        const QJsonObject p = pts.at(g).toObject();
        Point q;
        // A missing point stands where an even board would draw it, so the board still works.
        const bool top = g >= 12;
        // Columns stand 160 apart, with 80 more for the bar between the sixth and seventh. On the
        // top row point 12 is at 80, 17 at 880, 18 at 1120 and 23 at 1920; the bottom row runs the
        // other way, so point 0 is also at 1920 and point 11 at 80.
        const double even_x = top ? 80 + (g - 12) * 160.0 + (g >= 18 ? 80 : 0) : 80 + (11 - g) * 160.0 + (g <= 5 ? 80 : 0);
        q.x = p.value(QLatin1String("x")).toDouble(even_x);
        q.w = p.value(QLatin1String("w")).toDouble(140);
        q.top = p.value(QLatin1String("top")).isBool() ? p.value(QLatin1String("top")).toBool() : top;
        points << q;
    }
    if (pts.size() != 24)
        Log::warn(QStringLiteral("bg living: board.json holds {n} points, not 24; the missing ones stand evenly"),
                  {{QStringLiteral("n"), pts.size()}});
    const QJsonArray bar = B.value(QLatin1String("bar")).toArray();
    bar0 = num_at(bar, 0).value_or(bar0);
    bar1 = num_at(bar, 1).value_or(bar1);
    const QJsonObject wells = B.value(QLatin1String("wells")).toObject();
    well_light = well_of(wells.value(LIGHT), QRectF(QPointF(1960, 60), QPointF(2060, 480)));
    well_dark = well_of(wells.value(DARK), QRectF(QPointF(1960, 560), QPointF(2060, 980)));
    const QJsonObject halves = B.value(QLatin1String("halves")).toObject();
    const QJsonArray l = halves.value(QLatin1String("left")).toArray(), r = halves.value(QLatin1String("right")).toArray();
    left0 = num_at(l, 0).value_or(left0);
    left1 = num_at(l, 1).value_or(left1);
    right0 = num_at(r, 0).value_or(right0);
    right1 = num_at(r, 1).value_or(right1);
    lantern = _v(B.value(QLatin1String("lantern")));
    tea = _v(B.value(QLatin1String("tea")));
    tea_top = _v(B.value(QLatin1String("tea_top")));
    glints.clear();
    for (const QJsonValue &g : B.value(QLatin1String("glints")).toArray()) {
        const QJsonArray a = g.toArray();
        // A glint needs all three numbers, x, y and size; an incomplete entry is left out and not
        // filled with zeros.
        if (const auto x = num_at(a, 0), y = num_at(a, 1), s = num_at(a, 2); x && y && s)
            glints << StageCell{QPointF(*x, *y), *s};
    }
}

void BgLiving::_dress_dice()
{
    LivingBoard::_dress_dice();
    // The base's flat die is never drawn here: the board has two dice of its own, and a
    // match's thrown dice stand for those.
    if (_die_item)
        _die_item->setVisible(false);
    // When the dice come from outside, the board gives up its own pair. deleteLater leaves the
    // objects alive until the event loop runs, so the pointers are cleared at once to keep other
    // code from using dice that are on their way out.
    if (external_dice) {
        for (QPointer<LivingDie> &d : _own)
            if (d) {
                d->deleteLater();
                d = nullptr;
            }
        return;
    }
    // Own dice are made only once the points are read. A call before _read_geometry leaves them
    // unmade, and the call in _ready that follows the reading makes them.
    if (!points.isEmpty())
        _make_dice();
}

std::optional<StageCell> BgLiving::_glint_cell()
{
    // The bound of the draw below is exclusive, so an empty list must leave before it: there would
    // be no valid index to return.
    if (glints.isEmpty())
        return std::nullopt;
    return glints.at(int(_rng.bounded(quint32(glints.size()))));
}

// ---- geometry

QPointF BgLiving::_bp(double x, double y) const
{
    return H.map(QPointF(x, y));
}

QPointF BgLiving::spot(double x, double y) const
{
    return _view().map(_bp(x, y));
}

// Measures the projection around one board spot, so that a checker drawn there has the size, tilt
// and lean the perspective gives it. up, stand and dk are passed in by the caller, because bar and
// tray checkers differ from those on the points.
BgLiving::Slot BgLiving::_slot_at(double x, double y, double up, double stand, double dk) const
{
    Slot s;
    s.p = _bp(x, y);
    // The plate distance covered by one board unit, taken as a central difference: 4 units to
    // either side make 8. ex follows a step across the board and ey a step down it.
    const QPointF ex = (_bp(x + 4, y) - _bp(x - 4, y)) / 8;
    const QPointF ey = (_bp(x, y + 4) - _bp(x, y - 4)) / 8;
    // exx divides twice below, so a value too close to zero is replaced by a tiny one to keep the
    // results finite.
    const double exx = std::abs(ex.x()) > 1e-9 ? ex.x() : 1e-9;
    s.d = D * exx * dk;
    // The viewing angle follows from how much a step down the board is shortened against a step
    // across it. If both have equal length the sine is 0.75 and the angle about 48.6 degrees; the
    // clamp holds it between about 17.5 and 76 degrees, within the range of asin.
    s.el = std::asin(std::clamp(0.75 * ey.y() / exx, 0.3, 0.97)) * 180.0 / M_PI;
    s.sh = 0.8 * ey.x() / exx;
    s.up = up;
    s.stand = stand;
    return s;
}

// Translates a slot of the game state into the place where it is drawn. With DARK near the two are
// the same; otherwise point 0 is drawn at 23, and the bar and tray places swap in pairs, 24 with
// 25. Applying it twice gives the slot back. Everything that indexes points must go through here
// first.
int BgLiving::drawn(int k) const
{
    if (near == DARK || k < 0 || k >= BgSteps::SLOTS)
        return k;
    if (k < 24)
        return 23 - k;
    return k % 2 == 0 ? k + 1 : k - 1;
}

// The place of checker i in a pile of n, counted from the board's edge on a point. n matters
// because tall piles are squeezed, so the same i can lie elsewhere when the count changes. A key
// that is neither point nor bar is treated as a tray, which is why pile_rect and stack_rect check
// the range beforehand.
BgLiving::Slot BgLiving::_slot(int k, int i, int n) const
{
    const int g = drawn(k);
    if (g >= 0 && g < 24) {
        // Checkers stand STEP apart until the pile would be deeper than DEPTH, then share the room
        // evenly, with the last one ROW short of the far end. The max keeps a pile of one or none
        // from dividing by zero.
        const double spacing = std::min(STEP, (DEPTH - 2 * ROW) / std::max(1, n - 1));
        const Point &p = points[g];
        return _slot_at(p.x, p.top ? y0 + ROW + i * spacing : y1 - ROW - i * spacing);
    }
    if (g == BgSteps::BAR_LIGHT || g == BgSteps::BAR_DARK) {
        // The bar allows 170 units from first to last checker: one pile climbs from 730 to 560 at
        // most, the other descends from 306 to 476 at most, so the two never meet.
        const double spacing = std::min(STEP, 170.0 / std::max(1, n - 1));
        const double x = (bar0 + bar1) / 2;
        return _slot_at(x, g == BgSteps::BAR_LIGHT ? 730 - i * spacing : 306 + i * spacing, 10);
    }
    const QRectF w = g == BgSteps::TRAY_LIGHT ? well_light : well_dark;
    // Tray places are fixed, whatever n is: 14 gaps for 15 checkers. In a well 420 high a gap is
    // 380 / 14, about 27, so the first lies 22 below the top and the fifteenth 402 below it.
    return _slot_at((w.left() + w.right()) / 2 - 1, w.top() + 22 + i * (w.height() - 40) / 14, -6, 1, 0.86);
}

// The outline that is lit or marked for a slot: a triangle for a point, four corners for a tray
// and nothing for a bar. Callers must therefore cope with 0, 3 or 4 corners.
QPolygonF BgLiving::_poly(int k) const
{
    const int g = drawn(k);
    QPolygonF out;
    if (g >= 0 && g < 24) {
        const Point &p = points[g];
        const double h = p.w / 2 - 2;
        const double e = p.top ? y0 + 14 : y1 - 2;
        const double tip = p.top ? tip0 : tip1;
        out << _bp(p.x - h, e) << _bp(p.x + h, e) << _bp(p.x, tip);
    } else if (g == BgSteps::TRAY_LIGHT || g == BgSteps::TRAY_DARK) {
        const QRectF w = g == BgSteps::TRAY_LIGHT ? well_light : well_dark;
        out << _bp(w.left() + 9, w.top() + 4) << _bp(w.right() - 9, w.top() + 4) << _bp(w.right() - 11, w.bottom() - 6)
            << _bp(w.left() + 11, w.bottom() - 6);
    }
    return out;
}

// The area in which a tap counts for a slot, larger than the drawn shape: it reaches from beyond
// the playing edge to the middle line, so a tap beside a pile still finds its column. Trays are
// widened by 24 on both sides. An unknown key gives an empty polygon.
QPolygonF BgLiving::_zone(int k) const
{
    const int g = drawn(k);
    const double a = y0 - 16, b = y1 + 14, m = (a + b) / 2;
    double x0 = 0, x1 = 0;
    bool top = false;
    if (g >= 0 && g < 24) {
        x0 = points[g].x - points[g].w / 2;
        x1 = points[g].x + points[g].w / 2;
        top = points[g].top;
    } else if (g == BgSteps::BAR_LIGHT || g == BgSteps::BAR_DARK) {
        x0 = bar0;
        x1 = bar1;
        top = g == BgSteps::BAR_DARK;
    } else if (g == BgSteps::TRAY_LIGHT || g == BgSteps::TRAY_DARK) {
        const QRectF w = g == BgSteps::TRAY_LIGHT ? well_light : well_dark;
        x0 = w.left() - 24;
        x1 = w.right() + 24;
        top = g == BgSteps::TRAY_LIGHT;
    } else {
        return {};
    }
    const double ya = top ? a : m, yb = top ? m : b;
    return QPolygonF{_bp(x0, ya), _bp(x1, ya), _bp(x1, yb), _bp(x0, yb)};
}

int BgLiving::slot_under(QPointF plate) const
{
    // Zones may overlap where a tray is widened, and the lowest key wins, so points come before
    // bars and trays.
    for (int k = 0; k < BgSteps::SLOTS; ++k)
        if (_zone(k).containsPoint(plate, Qt::OddEvenFill))
            return k;
    return -1;
}

// Gives the left edge, the right edge and 1 for a slot in the upper half or 0 for the lower, in
// board units before projection. Trays have their bare width here, without the margin _zone adds.
QList<double> BgLiving::strip(int pos) const
{
    const int k = _key_of(pos);
    const int g = drawn(k);
    if (g >= 0 && g < 24)
        return {points[g].x - points[g].w / 2, points[g].x + points[g].w / 2, points[g].top ? 1.0 : 0.0};
    if (g == BgSteps::BAR_LIGHT || g == BgSteps::BAR_DARK)
        return {bar0, bar1, g == BgSteps::BAR_DARK ? 1.0 : 0.0};
    if (g == BgSteps::TRAY_LIGHT || g == BgSteps::TRAY_DARK) {
        const QRectF w = g == BgSteps::TRAY_LIGHT ? well_light : well_dark;
        return {w.left(), w.right(), g == BgSteps::TRAY_LIGHT ? 1.0 : 0.0};
    }
    return {0, 0, 0};
}

QList<double> BgLiving::half_span(const QString &which) const
{
    return which == QLatin1String("left") ? QList<double>{left0, left1} : QList<double>{right0, right1};
}

QRectF BgLiving::near_half() const
{
    const QRectF field = board_rect();
    // In perspective an edge's x depends on the row, while the result is an upright rectangle, so
    // both edges are measured on the one row 520. The min and max keep the width positive if the
    // view swaps left and right.
    const double a = spot(right0, 520).x(), b = spot(right1, 520).x();
    return mapRectFromScene(QRectF(QPointF(std::min(a, b), field.top()), QPointF(std::max(a, b), field.bottom())));
}

QList<double> BgLiving::bar_span() const
{
    return {bar0, bar1};
}

namespace {

// The plate rectangle one checker covers on its slot.
QRectF cover(const BgLiving::Slot &s)
{
    return QRectF(s.p - QPointF(s.d / 2, 0.62 * s.d), QSizeF(s.d, 0.95 * s.d));
}

} // namespace

QRectF BgLiving::pile_rect(int pos, int n) const
{
    const int k = _key_of(pos);
    if (n <= 0 || k < 0 || k >= BgSteps::SLOTS)
        return {};
    // The slots of a pile lie on one line, so the first and the last checker together span all
    // those between.
    const QRectF r = cover(_slot(k, 0, n)) | cover(_slot(k, n - 1, n));
    return _box({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
}

// Unlike pile_rect, which measures an imagined pile of n, this measures the lowest n checkers of
// the pile that lies there, with that pile's own spacing. For n = 3 on a pile of 7 it spans places
// 0 to 2 of 7. A negative n means the whole pile, and a larger n is cut to it.
QRectF BgLiving::stack_rect(int pos, int n) const
{
    const int k = _key_of(pos);
    if (k < 0 || k >= BgSteps::SLOTS)
        return {};
    const int c = int(piles.value(k).size());
    const int m = n < 0 ? c : std::min(n, c);
    if (c == 0 || m == 0)
        return {};
    const QRectF r = cover(_slot(k, 0, c)) | cover(_slot(k, m - 1, c));
    return _box({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
}

QRectF BgLiving::column_rect(int pos) const
{
    return _box(_zone(_key_of(pos)).toList());
}

QList<QPointF> BgLiving::_field() const
{
    return {_bp(0, 0), _bp(FIELD_W, 0), _bp(FIELD_W, FIELD_H), _bp(0, FIELD_H)};
}

QRectF BgLiving::top_row_rect() const
{
    const double b = y0 + 124;
    return _box({_bp(0, 0), _bp(FIELD_W, 0), _bp(FIELD_W, b), _bp(0, b)});
}

// Finds the room for dice between the piles of one half: the near seat's on the right, the other's
// on the left. An empty seat means the one whose turn it is. The piles are measured from the
// counts in st, not from the drawn checkers.
QRectF BgLiving::dice_rect(int n, const QString &seat_in) const
{
    const QString seat = seat_in.isEmpty() ? seats.value(turn, near) : seat_in;
    const double h0 = seat == near ? right0 : left0, h1 = seat == near ? right1 : left1;
    double high = 0, low = 0;
    for (int k = 0; k < 24; ++k) {
        const int g = drawn(k);
        const double x = points[g].x;
        const int c = std::abs(st.value(k));
        if (!(x > h0 && x < h1) || c == 0)
            continue;
        // How far a pile stands out from its edge: 124 for a single checker, plus one spacing for
        // each further one, squeezed just as in _slot. Only the tallest pile of each row counts,
        // and the dice area keeps clear of it.
        const double reach = 124 + (c - 1) * std::min(STEP, (DEPTH - 2 * ROW) / std::max(1, c - 1));
        (points[g].top ? high : low) = std::max(points[g].top ? high : low, reach);
    }
    const double ya = std::max(y0 + high + 6, 400.0), yb = std::min(y1 - low - 14, 640.0);
    const double x = (h0 + h1) / 2, w = n == 1 ? 110 : 190;
    return _box({_bp(x - w, ya), _bp(x + w, ya), _bp(x + w, yb), _bp(x - w, yb)});
}

// ---- piles

QString BgLiving::_slot_colour(int k, const QList<int> &s) const
{
    // On a point the sign of the count tells the owner. An empty point reads as DARK, which does
    // no harm in _setup because no checker is made for a count of zero. Bars and trays belong to a
    // seat by parity.
    if (k < 24)
        return s.value(k) > 0 ? LIGHT : DARK;
    return k % 2 == 0 ? LIGHT : DARK;
}

LivingChecker *BgLiving::_make_checker(const QString &colour)
{
    QList<QPointer<LivingChecker>> &pool = _pool[colour];
    // Pooled pointers can have gone null if their checker was destroyed meanwhile; those are
    // thrown away until a living one turns up, and only an empty pool leads to a new checker.
    while (!pool.isEmpty()) {
        if (LivingChecker *c = pool.takeLast())
            return c;
    }
    auto *c = new LivingChecker(_actors_layer ? _actors_layer.data() : this);
    c->air = AirZ;
    c->setup(colour, _dir + (colour == LIGHT ? SHEET_LIGHT : SHEET_DARK), GLOW_DOT);
    return c;
}

// Jumps straight to a position without animation. All checkers go back to the pool of their
// colour, the piles are rebuilt from it, and what is left over is deleted, so a redraw with equal
// counts creates nothing. Each slot gets an entry in piles, even an empty one.
void BgLiving::_setup(const QList<int> &s)
{
    st = s;
    ++_rebuilds;
    _clear_ghosts();
    for (auto it = piles.begin(); it != piles.end(); ++it)
        for (const QPointer<LivingChecker> &c : std::as_const(it.value()))
            if (c) {
                // A pooled checker is reset first, since it may come back in another slot and
                // would otherwise carry its old selection along.
                c->selectable = false;
                c->selected = false;
                c->lie();
                _pool[c->kind].append(c);
            }
    piles.clear();
    for (int k = 0; k < BgSteps::SLOTS; ++k) {
        const int n = std::abs(s.value(k));
        QList<QPointer<LivingChecker>> pile;
        for (int i = 0; i < n; ++i) {
            LivingChecker *c = _make_checker(_slot_colour(k, s));
            c->setVisible(true);
            c->put(_slot(k, i, n));
            pile << c;
        }
        piles.insert(k, pile);
    }
    for (auto it = _pool.begin(); it != _pool.end(); ++it) {
        for (const QPointer<LivingChecker> &c : std::as_const(it.value()))
            if (c)
                c->deleteLater();
        it.value().clear();
    }
}

// Slides a pile to the spacing of its present size. The checker passed as but stays where it is,
// yet still counts in n, so its place is kept open.
void BgLiving::_close_up(int k, LivingChecker *but)
{
    const QList<QPointer<LivingChecker>> pile = piles.value(k);
    const int n = int(pile.size());
    for (int i = 0; i < n; ++i) {
        LivingChecker *c = pile[i];
        if (!c || c == but)
            continue;
        const Slot to = _slot(k, i, n);
        // Checkers already within half a unit of their place are left alone, so no needless slide
        // starts.
        if (QLineF(c->slot.p, to.p).length() > 0.5)
            c->slide_to(to, 0.16);
    }
}

// Counts one seat's checkers through the slots in key order, from the bottom of each pile. The
// counter moves on only when the colour matches, so with two LIGHT checkers in the first occupied
// slot, idx 2 is the lowest in the next LIGHT one.
LivingChecker *BgLiving::checker(const QString &seat, int idx) const
{
    int i = 0;
    for (int k = 0; k < BgSteps::SLOTS; ++k)
        for (const QPointer<LivingChecker> &c : piles.value(k))
            if (c && c->kind == seat && i++ == idx)
                return c;
    return nullptr;
}

// ---- input

QString BgLiving::_asks(const QJsonObject &state) const
{
    if (_seat_of(state) != near || BgSteps::winner(_read(state)) != 0)
        return IDLE;
    // Dice are asked about before moves: without dice the answer is ROLL even if the list of moves
    // is empty, whereas an empty list after a roll means there is nothing to choose.
    if (dice_of(state).isEmpty())
        return ROLL;
    if (state.value(QLatin1String("AvailableMovesByColumn")).toObject().isEmpty())
        return IDLE;
    return CHOOSE;
}

void BgLiving::_open_input(const QJsonObject &state)
{
    set_phase(_asks(state));
    if (phase == ROLL)
        for (LivingDie *d : own_dice()) {
            d->spent = false;
            d->waiting = true;
        }
    if (phase != CHOOSE)
        return;
    moves = _moves_of(state);
    _sel = -1;
    // If all moves start from the bar there is no origin to choose, so it is selected at once. The
    // test for an empty list is needed because all_of is true for one, and first() requires an
    // element.
    const bool all_bar = !moves.isEmpty() && std::all_of(moves.begin(), moves.end(), [](const BgMove &m) { return m.from <= -30; });
    if (all_bar)
        _sel = _key_of(moves.first().from);
    _show();
}

void BgLiving::_close_input()
{
    set_phase(IDLE);
    for (LivingDie *d : own_dice())
        d->waiting = false;
    // Selection and moves are cleared before _show, which then finds nothing to offer and so takes
    // away highlights, ghosts and marks. It is skipped while no piles have been built.
    _sel = -1;
    moves.clear();
    if (!piles.isEmpty())
        _show();
}

void BgLiving::_clear_ghosts()
{
    for (const QPointer<LivingChecker> &g : std::as_const(_ghosts))
        if (g)
            g->deleteLater();
    _ghosts.clear();
}

// Brings the board's hints in line with phase, moves and _sel; call it after changing any of
// these. With nothing selected the top checkers that can move are selectable; with an origin
// selected its targets get a mark and a ghost checker.
void BgLiving::_show()
{
    QSet<int> origins;
    if (phase == CHOOSE)
        for (const BgMove &m : std::as_const(moves))
            origins << _key_of(m.from);
    for (auto it = piles.begin(); it != piles.end(); ++it) {
        const QList<QPointer<LivingChecker>> &pile = it.value();
        for (int i = 0; i < pile.size(); ++i) {
            LivingChecker *c = pile[i];
            if (!c)
                continue;
            const bool top = i == pile.size() - 1;
            c->selectable = top && origins.contains(it.key()) && _sel < 0;
            c->selected = top && it.key() == _sel;
        }
    }
    _clear_ghosts();
    QList<BoardMarks::Quad> quads;
    if (_sel >= 0 && phase == CHOOSE) {
        for (const BgMove &m : std::as_const(moves)) {
            if (_key_of(m.from) != _sel)
                continue;
            const int t = _key_of(m.to);
            // The tint warns of a hit on any leg, while the ghost's place below depends only on
            // the last step. A move that hits on the way and ends on an own pile is thus marked as
            // a hit, but its ghost lies on top of that pile.
            const bool hits = m.hit || std::any_of(m.legs.begin(), m.legs.end(), [](const BgMove &l) { return l.hit; });
            const QColor tint = hits ? HIT_MARK : CYAN;
            quads << BoardMarks::Quad{_poly(t).toList(), tint};
            const bool last_hits = m.steps().last().hit;
            const int n = int(piles.value(t).size());
            // Normally the ghost takes the next free place, index 2 of 3 over a pile of two. Where
            // the last step hits, the checker there will leave, so the ghost takes the first
            // place, raised to hover above the one still lying there.
            Slot at = last_hits ? _slot(t, 0, 1) : _slot(t, n, n + 1);
            if (last_hits)
                at.up += 46;
            auto *g = new LivingChecker(_actors_layer ? _actors_layer.data() : this);
            g->air = AirZ;
            g->setup(near, _dir + (near == LIGHT ? SHEET_LIGHT : SHEET_DARK), GLOW_DOT);
            g->ghost(tint);
            g->put(at);
            _ghosts << g;
        }
    }
    if (_marks)
        _marks->set_quads(quads);
}

// Returns true when the tap was used. A target of the selected origin is tried first, so a slot
// that is both target and origin plays the move and does not change the selection.
bool BgLiving::_on_tap(QPointF p)
{
    if (now.isEmpty())
        return false;
    if (phase == ROLL)
        return _dice_tap(p);
    if (phase != CHOOSE)
        return false;
    const int slot = slot_under(p);
    if (slot < 0)
        return false;
    for (int i = 0; i < moves.size(); ++i)
        if (_sel >= 0 && _key_of(moves[i].from) == _sel && _key_of(moves[i].to) == slot) {
            emit picked(i);
            return true;
        }
    const bool starts = std::any_of(moves.begin(), moves.end(), [&](const BgMove &m) { return _key_of(m.from) == slot; });
    const QList<QPointer<LivingChecker>> pile = piles.value(slot);
    // Tapping an own pile that cannot move is reported, so that the player can be told; the tap
    // then goes on through the rules below.
    if (!starts && !pile.isEmpty() && pile.last() && pile.last()->kind == near)
        emit no_move(slot);
    const bool all_bar = std::all_of(moves.begin(), moves.end(), [](const BgMove &m) { return m.from <= -30; });
    // A selection forced by the bar cannot be undone, and a tap on a slot that is neither target
    // nor origin leaves the selection standing.
    if (all_bar || (_sel >= 0 && !starts))
        return true;
    // Tapping the selected origin again lets go of it, and tapping another origin switches to that
    // one: with _sel at 5, a tap on 5 gives -1 and a tap on origin 7 gives 7.
    _sel = starts && slot != _sel ? slot : -1;
    _show();
    return true;
}

// ---- effects

QColor BgLiving::_seat_colour(const QString &seat) const
{
    return SEAT_COLORS().value(seat, Qt::white);
}

void BgLiving::_light_up(int k, const QColor &colour, double delay, double peak)
{
    const QPolygonF poly = _poly(k);
    if (poly.size() < 3 || !_ground_fx)
        return;
    // The sprite needs four corners, so a triangle repeats its last one. The array is captured by
    // value, since the effect goes on running after this method has returned.
    std::array<QPointF, 4> q{poly[0], poly[1], poly[2], poly.size() > 3 ? poly[3] : poly[2]};
    _ground_fx->run([q, colour, delay, peak](double t, double, QList<FxSprite> &out) {
        const double u = t - delay;
        if (u < 0)
            return true;
        // The light rises to peak within 0.07 and fades over the next 0.75, slowly at first:
        // halfway through the fade 75 percent of the peak is left. Returning false ends the
        // effect, while true during the delay keeps it waiting.
        double a = 0;
        if (u < 0.07)
            a = peak * u / 0.07;
        else if (u < 0.82)
            a = peak * (1 - QEasingCurve(QEasingCurve::InQuad).valueForProgress((u - 0.07) / 0.75));
        else
            return false;
        FxSprite s = StageDraw::fill(q, colour, a);
        s.additive = true;
        out << s;
        return true;
    });
}

void BgLiving::_clack(QPointF p, double k)
{
    _puff(p, 100, 0.5 + 0.5 * k);
    emit impact(screen_of(p), k);
    if (!_ground_fx || tea_top.isNull())
        return;
    const int rings = k < 0.8 ? 1 : 3;
    const QPointF at = tea_top;
    for (int j = 0; j < rings; ++j) {
        // Rings start 0.16 apart and live 0.65 each, so three of them start at 0.05, 0.21 and 0.37
        // and the last is gone at 1.02. A harder knock makes them stronger: k = 1 gives a top
        // opacity of 0.85.
        const double wait = 0.05 + 0.16 * j, top = 0.45 + 0.4 * k;
        _ground_fx->run([at, wait, top](double t, double, QList<FxSprite> &out) {
            const double u = t - wait;
            if (u < 0)
                return true;
            if (u >= 0.65)
                return false;
            const double in = std::min(u / 0.05, 1.0);
            const double f = std::clamp((u - 0.05) / 0.6, 0.0, 1.0);
            const double e = QEasingCurve(QEasingCurve::OutSine).valueForProgress(f);
            const QPointF scale(0.06 + (0.62 - 0.06) * e, 0.012 + (0.125 - 0.012) * e);
            out << sprite(RING, at, scale, 0, RIPPLE, top * in * (1 - f));
            return true;
        });
    }
}

void BgLiving::_cave_starts(QPointF p)
{
    _lamp = 4.5;
    if (flies)
        flies->scatter(p, 260);
    if (_moth)
        _moth->startle();
    // Calm mode still gets the lamp flare and the startled flies and moth, but neither the draught
    // nor the falling dust.
    if (calm)
        return;
    _draught = 1.0;
    emit air_changed();
    if (!_fx)
        return;
    for (int j = 0; j < 34; ++j) {
        // The dust is dealt in turn to a left, a right and a middle band, 12, 11 and 11 of the 34.
        // Grains in the side bands fall 220 to 420, those in the middle only 90 to 170. All random
        // values are drawn here, outside the effect, so that a grain keeps its path from frame to
        // frame.
        const int band = j % 3;
        const double lo = band == 0 ? 170 : band == 1 ? 2160 : 600, hi = band == 0 ? 560 : band == 1 ? 2560 : 2100;
        const double x = lo + (hi - lo) * _rng.generateDouble();
        const double y = 70 + 80 * _rng.generateDouble();
        const double fall = band < 2 ? 220 + 200 * _rng.generateDouble() : 90 + 80 * _rng.generateDouble();
        const double drift = -25 + 50 * _rng.generateDouble();
        const double size = 0.09 + 0.11 * _rng.generateDouble();
        const double wait = 0.5 * _rng.generateDouble();
        const double top = 0.5 + 0.45 * _rng.generateDouble();
        const double dur = 0.9 + 0.8 * _rng.generateDouble();
        _fx->run([=](double t, double, QList<FxSprite> &out) {
            const double u = t - wait;
            if (u < 0)
                return true;
            if (u >= 0.15 + dur)
                return false;
            const double in = std::min(u / 0.15, 1.0);
            const double f = std::clamp((u - 0.15) / dur, 0.0, 1.0);
            const double e = QEasingCurve(QEasingCurve::InSine).valueForProgress(f);
            out << sprite(GLOW_DOT, QPointF(x + drift * e, y + fall * e), QPointF(size, 1.5 * size), 0, DUST, top * in * (1 - f));
            return true;
        });
    }
}

void BgLiving::_frame(double dt)
{
    LivingBoard::_frame(dt);
    // The lamp eases back to 1 by a share that depends on the time passed, so the frame rate does
    // not change its course. From 4.5 it is at about 1.64 after a time of 1.
    _lamp += (1.0 - _lamp) * (1 - std::exp(-1.7 * dt));
    // Maps the flare to 0 to 1: a lamp of 4.5 gives 1, 2.75 gives 0.5, and at rest the glow is
    // invisible.
    const double leap = std::clamp((_lamp - 1) / 3.5, 0.0, 1.0);
    if (_glow) {
        _glow->setOpacity(leap * (0.5 + 0.07 * std::sin(31 * _t)));
        _glow->set_stretch(QPointF(11, 8.5) * (0.75 + 0.25 * leap));
    }
    const double draught = std::max(0.0, _draught - 0.45 * dt);
    // Once the draught has reached exactly 0 it stays there, so the signal stops and listeners are
    // not woken in each frame.
    if (draught != _draught) {
        _draught = draught;
        emit air_changed();
    }
    if (PlatePaint *paint = plate()) {
        paint->set_lamp(_lamp);
        // The square lets the wind drop quickly and then fade gently: 3.2 at full draught, 1.55 at
        // half and 1 at rest.
        paint->set_wind(1 + 2.2 * _draught * _draught);
    }
}

QUrl BgLiving::noise_url()
{
    return AssetResolver::resolve_url(NOISE);
}
