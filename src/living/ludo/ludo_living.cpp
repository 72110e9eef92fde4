/*
 * Plays a Ludo match on a painted board: a server state comes in as JSON, is tidied, compared with
 * the shown one and acted out by the pieces as coroutines. `pos` holds each seat's four steps and
 * is the shared truth: animations advance it, `_spot` turns it into board places, and `_restack`
 * lays the pieces out from it. `_ready` must first load and turn the board record `B`, since
 * places and tiles come from it. Input runs the other way: `_open_input` turns offered moves into
 * options, taps narrow them to one, and a signal sends it off as a request.
 */
#include "living/ludo/ludo_living.h"

#include "core/asset_resolver.h"
#include "core/clock.h"
#include "core/log.h"
#include "game/snakes_and_ladders/snl_fx_material.h"
#include "living/banter_director.h"
#include "living/board_cells.h"
#include "living/board_marks.h"
#include "living/cave/camp.h"
#include "living/cave/fish.h"
#include "living/look_material.h"
#include "living/sprite_item.h"

#include <QJsonDocument>
#include <QLineF>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }
// Moves each channel the share `k` of its way to white and keeps alpha: with k 0.25 a channel at
// 0.2 becomes 0.2 + 0.8 * 0.25 = 0.4.
QColor lighter(const QColor &c, double k)
{
    return QColor::fromRgbF(float(c.redF() + (1 - c.redF()) * k), float(c.greenF() + (1 - c.greenF()) * k),
                            float(c.blueF() + (1 - c.blueF()) * k), c.alphaF());
}
int at_home(const QList<int> &steps)
{
    return int(std::count(steps.begin(), steps.end(), LudoLiving::HOME));
}
// Modulo that stays in 0..n-1 for negative input too, where the plain C++ remainder would be
// negative: wrap(-1, n) is n - 1.
int wrap(int v, int n) { return ((v % n) + n) % n; }
// Points with fewer than two numbers are skipped, and a shape that does not end up with exactly
// four corners becomes an empty polygon. Callers test for size 4 to tell a real cell outline from
// none.
QPolygonF quad_of(const QJsonValue &v)
{
    QPolygonF q;
    for (const QJsonValue &c : v.toArray()) {
        const QJsonArray a = c.toArray();
        if (a.size() >= 2)
            q << QPointF(a[0].toDouble(), a[1].toDouble());
    }
    return q.size() == 4 ? q : QPolygonF();
}

} // namespace

// Corners run clockwise from the top left. The near edge is wider than the far one (about 1493
// against 1130), so sizes on the board have to grow with y.
const QList<QPointF> &LudoLiving::FIELD()
{
    static const QList<QPointF> f{{793.5, 195.9}, {1923.3, 195.9}, {2104.6, 1290.4}, {611.3, 1290.4}};
    return f;
}

// Keyed by board corner, not by seat. Entry 0 is the fire and entries 1 to 4 are the yard places
// of tokens 0 to 3, hence the `i + 1` where the yards are built.
const QMap<QString, QList<QPointF>> &LudoLiving::CAMPS()
{
    static const QMap<QString, QList<QPointF>> c{
        {QStringLiteral("red"), {{1008, 402}, {918, 392}, {1100, 382}, {944, 478}, {1074, 478}}},
        {QStringLiteral("blue"), {{1709, 402}, {1799, 392}, {1617, 382}, {1773, 478}, {1643, 478}}},
        {QStringLiteral("yellow"), {{1771, 1022}, {1872, 1000}, {1668, 1000}, {1840, 1106}, {1698, 1112}}},
        {QStringLiteral("green"), {{946, 1022}, {845, 1000}, {1049, 1000}, {877, 1106}, {1019, 1112}}}};
    return c;
}

// Also keyed by corner. These are read only for a home slot whose record has no usable point.
const QMap<QString, QList<QPointF>> &LudoLiving::HOMES()
{
    static const QMap<QString, QList<QPointF>> h{
        {QStringLiteral("red"), {{1280, 574}, {1312, 574}, {1404, 574}, {1436, 574}}},
        {QStringLiteral("blue"), {{1473, 628}, {1473, 668}, {1473, 708}, {1473, 748}}},
        {QStringLiteral("yellow"), {{1298, 774}, {1338, 774}, {1378, 774}, {1418, 774}}},
        {QStringLiteral("green"), {{1243, 614}, {1243, 652}, {1243, 690}, {1248, 744}}}};
    return h;
}

// Row n - 1 spreads n pieces that share a place. Offsets are fractions of the place's size: at
// size 60, two pieces stand 16.2 to either side and 2.4 up or down.
const QList<QList<QPointF>> &LudoLiving::OFFS()
{
    static const QList<QList<QPointF>> o{{{0, 0}},
                                         {{-0.27, -0.04}, {0.27, 0.04}},
                                         {{-0.22, -0.07}, {0.22, -0.07}, {0.0, 0.08}},
                                         {{-0.2, -0.08}, {0.2, -0.08}, {-0.2, 0.08}, {0.2, 0.08}}};
    return o;
}

const QList<std::pair<QPointF, QPointF>> &LudoLiving::FISH_SPOTS()
{
    static const QList<std::pair<QPointF, QPointF>> f{{{560, 560}, {400, 600}},
                                                      {{430, 900}, {540, 870}},
                                                      {{2240, 560}, {2110, 540}},
                                                      {{2180, 920}, {2330, 960}},
                                                      {{640, 640}, {560, 700}}};
    return f;
}

LudoLiving::LudoLiving(QQuickItem *parent) : LivingBoard(parent) {}

LudoLiving::~LudoLiving() = default;

// The seat decides which plate is shown and how the board record is turned, and both happen once
// in `_ready`; a later call is therefore ignored.
void LudoLiving::set_local_seat(const QString &seat)
{
    if (_ready_done || seat == _local)
        return;
    _local = seat;
    emit local_seat_changed();
}

// ---- steps

int LudoLiving::_step_of(const QString &seat, int track)
{
    if (track < 0)
        return -1;
    // Tested before the lane case, which takes every number from RING up and would fold 72 into a
    // lane step.
    if (track == 72)
        return HOME;
    // The server numbers the lanes one after another, five cells each; the remainder drops whose
    // lane it is. Track RING + 7 becomes step RING + 2, the third lane cell of the seat itself.
    if (track >= RING)
        return RING + (track - RING) % 5;
    // Ring steps count from the seat's own start, so the same server cell is a different step for
    // each starting cell. A track number below the start wraps round instead of going negative.
    return wrap(track - SERVER_START.value(seat), RING);
}

// Same rotation as in `_turn_board`: the local seat sits in the corner CLOCK[0] and the rest
// follow in order. With local CLOCK[1], corner CLOCK[3] holds CLOCK[(3 + 1) % 4], which is
// CLOCK[0]. An unknown local seat counts as place 0, an unknown corner gives an empty string.
QString LudoLiving::seat_in_corner(const QString &local, const QString &corner)
{
    const int place = std::max<qsizetype>(0, CLOCK.indexOf(local));
    const int k = int(CLOCK.indexOf(corner));
    return k < 0 ? QString() : CLOCK[(k + place) % 4];
}

// Turns a seat's step into an index of the drawn track. It reads the turned start cells in `B`, so
// the result is a place on the picture and not the server's track number.
int LudoLiving::_ring_index(const QString &seat, int step) const
{
    const int start = int(B.value(QLatin1String("start")).toObject().value(seat).toDouble());
    return wrap(start + step, RING);
}

// Index into the list given to `_make_cells`: the ring first, then five lane cells per seat. The
// arithmetic here must match the order in which `_ready` appends them. Yard and home have no tile
// and give -1.
int LudoLiving::_tile(const QString &seat, int step) const
{
    if (step >= 0 && step <= LAST_RING)
        return _ring_index(seat, step);
    if (step >= RING && step < HOME)
        return RING + 5 * seat_place(seat) + (step - RING);
    return -1;
}

QList<int> LudoLiving::_lane(const QString &seat) const
{
    QList<int> out;
    for (int j = 0; j < 5; ++j)
        out << RING + 5 * seat_place(seat) + j;
    return out;
}

// Server ring numbers are taken as steps counted from red's start, which places them correctly
// however the board is turned.
int LudoLiving::power_cell(int server_ring) const
{
    return _ring_index(QStringLiteral("red"), server_ring);
}

// Safety belongs to ring cells only; yard, lane and home steps answer false.
bool LudoLiving::_safe(const QString &seat, int step) const
{
    if (step < 0 || step > LAST_RING)
        return false;
    const int cell = _ring_index(seat, step);
    for (const QJsonValue &v : B.value(QLatin1String("safe")).toArray())
        if (v.isDouble() && int(v.toDouble()) == cell)
            return true;
    return false;
}

// Place, size and outline for a token. Without `step` the token's current `pos` is used; with one,
// the answer is for that step while the token stays where it is, which is how destinations and
// yards are looked up ahead of a move.
LudoSpot LudoLiving::_spot(const QString &seat, int i, std::optional<int> step)
{
    const int st = step.value_or(pos.value(seat).value(i, -1));
    auto from = [](const QJsonValue &rec) {
        const QJsonObject o = rec.toObject();
        return LudoSpot{_v(o.value(QLatin1String("p"))), o.value(QLatin1String("s")).toDouble(60), quad_of(o.value(QLatin1String("q")))};
    };
    if (st < 0)
        return from(B.value(QLatin1String("yards")).toObject().value(seat).toArray().at(i));
    if (st <= LAST_RING)
        return from(B.value(QLatin1String("track")).toArray().at(_ring_index(seat, st)));
    if (st < HOME)
        return from(B.value(QLatin1String("lanes")).toObject().value(seat).toArray().at(st - RING));
    // Home: places follow arrival; a token leaving home lets the later ones move up.
    QList<int> &row = _done[seat];
    const QList<int> steps = pos.value(seat);
    row.erase(std::remove_if(row.begin(), row.end(), [&](int t) { return steps.value(t, -1) != HOME; }), row.end());
    for (int t = 0; t < 4; ++t)
        if (steps.value(t, -1) == HOME && !row.contains(t))
            row << t;
    // A token that is not home yet but asks about HOME gets the next free slot, so an offered move
    // points at where it will stand. The cap at 3 keeps the index inside the four slots.
    const int place = row.contains(i) ? int(row.indexOf(i)) : std::min(int(row.size()), 3);
    LudoSpot s = from(B.value(QLatin1String("home_slots")).toObject().value(seat).toArray().at(place));
    // Home slots carry no outline; taps and marks fall back to the point and size.
    s.q = {};
    return s;
}

// ---- set-up

void LudoLiving::_ready()
{
    LivingBoard::_ready();
    _dice.seed(quint32(Clock::monotonic_sec() * 1000));
    set_seats(SEATS);
    fire_homes = {QRectF(140, 300, 420, 900), QRectF(2160, 300, 420, 900), QRectF(950, 20, 820, 120)};
    mote_homes = {QRectF(150, 250, 300, 500), QRectF(2250, 300, 300, 450), QRectF(150, 1100, 330, 380),
                  QRectF(2250, 1050, 330, 420)};
    // Without a plate for the seat the board falls back to yellow, before anything is turned, so
    // that picture, corners and local seat still agree. The signal tells listeners the seat is no
    // longer the one they set.
    if (!SEATS.contains(_local) || !AssetResolver::exists(DIR + PLATE.arg(_local))) {
        Log::error(QStringLiteral("no plate for local seat {seat}"), {}, {{QStringLiteral("seat"), _local}});
        _local = QStringLiteral("yellow");
        emit local_seat_changed();
    }
    _plate_seat = _local;
    set_plate_source(DIR + PLATE.arg(_local));
    _load_board(DIR);
    _turn_board();
    QJsonObject yards = B.value(QLatin1String("yards")).toObject(), homes = B.value(QLatin1String("home_slots")).toObject();
    for (const QString &seat : SEATS) {
        QJsonArray y, h = homes.value(seat).toArray();
        for (int i = 0; i < 4; ++i) {
            const QPointF at = camps.value(seat).value(i + 1);
            // Size grows with y to follow the perspective: a place at y 500 gets 62 + 14 = 76, one
            // at y 1000 gets 90. The record's own yards are replaced entirely.
            y.append(QJsonObject{{"p", QJsonArray{at.x(), at.y()}}, {"s", 62 + 0.028 * at.y()}});
            QJsonObject slot = h.at(i).toObject();
            // The plate's own home places (drawn with it) when board.json has them; the
            // fixed places only stand in for a record without one.
            const QJsonArray given = slot.value(QLatin1String("p")).toArray();
            if (given.size() != 2 || !given.at(0).isDouble() || !given.at(1).isDouble()) {
                const QPointF hp = HOMES().value(_corner.value(seat)).value(i);
                slot.insert(QStringLiteral("p"), QJsonArray{hp.x(), hp.y()});
            }
            // A slot needs a numeric size as well; 58 stands in when the record has none.
            if (!slot.value(QLatin1String("s")).isDouble())
                slot.insert(QStringLiteral("s"), 58);
            // The record may hold fewer than four slots. Existing ones are overwritten in place,
            // missing ones appended, since assigning past the end of a QJsonArray is not allowed.
            if (i < h.size())
                h[i] = slot;
            else
                h.append(slot);
        }
        yards.insert(seat, y);
        homes.insert(seat, h);
    }
    B.insert(QStringLiteral("yards"), yards);
    B.insert(QStringLiteral("home_slots"), homes);

    // One additive material shared by the four camps and the effects that take it, owned by the
    // board.
    _add = new SnlFxMaterial(this);
    _add->set_blend(SnlFxMaterial::Additive);
    QQuickItem *ground = _actors_layer ? _actors_layer.data() : static_cast<QQuickItem *>(this);
    for (const QString &seat : SEATS) {
        const QColor paint = seat_colour(seat);
        for (int i = 0; i < 4; ++i) {
            const LudoSpot y = _spot(seat, i, -1);
            auto *m = new StageSprite(_stage ? _stage.data() : static_cast<QQuickItem *>(this));
            m->set_source(MAT);
            m->setPosition(y.p);
            m->setScale(y.s * 0.98 / 102);
            // The seat paint is brightened by 1.55 and each channel is capped at 1: 0.5 becomes
            // 0.775, while 0.9 would be 1.395 and stays at 1.
            m->set_color(QColor::fromRgbF(float(std::min(1.0, paint.redF() * 1.55)), float(std::min(1.0, paint.greenF() * 1.55)),
                                          float(std::min(1.0, paint.blueF() * 1.55)), 1.0f));
            m->setZ(-1);
        }
        const QPointF fire = camps.value(seat).value(0);
        auto *c = new Camp(ground);
        c->setPosition(fire);
        c->setup(GLOW_DOT, _add, 62 + 0.028 * fire.y());
        fires.insert(seat, c);
    }
    // Builds the tile order that `_tile` counts on: the track, then the lanes in SEATS order.
    QJsonArray list = B.value(QLatin1String("track")).toArray();
    for (const QString &seat : SEATS)
        for (const QJsonValue &v : B.value(QLatin1String("lanes")).toObject().value(seat).toArray())
            list.append(v);
    _make_cells(list);
    for (const QString &seat : SEATS)
        pos[seat] = {-1, -1, -1, -1};
    // `_far_tile` counts within the lanes alone, so RING is added to reach its place in the full
    // cell list.
    if (cells && _far_tile >= 0)
        cells->set_painted_over({RING + _far_tile});
    if (_stage) {
        _fish = new Fish(_stage);
        _fish->setup(FISH_SPOTS(), GLOW_DOT, LivingBoard::RING);
    }
    for (const QString &seat : SEATS)
        for (int i = 0; i < 4; ++i) {
            Actor *a = new_actor(seat);
            // Gives the sixteen pieces different seeds, 1 to 16 if the seat places run 0 to 3, so
            // that they need not move in step.
            a->set_seed(quint32(seat_place(seat) * 4 + i + 1));
            actors[seat] << a;
        }
    // The die is anchored at the board's centre, with the difference in y to its recorded point
    // passed as the height. A missing size counts as 90, which gives 1.15 * 90 = 103.5.
    const QPointF centre = _v(B.value(QLatin1String("centre")).toObject().value(QLatin1String("p")));
    const QJsonObject die = B.value(QLatin1String("die")).toObject();
    _place_die(centre, centre.y() - _v(die.value(QLatin1String("p"))).y(), 1.15 * die.value(QLatin1String("s")).toDouble(90));
    _finish_setup();
    // Two questions for the banter: whether a piece is out on the ring or a lane, and how far the
    // first piece stands behind one it could catch.
    _make_banter(
        [this](Actor *a) {
            for (auto it = actors.cbegin(); it != actors.cend(); ++it) {
                const int i = int(it.value().indexOf(a));
                if (i >= 0) {
                    const int st = pos.value(it.key()).value(i, -1);
                    return st >= 0 && st <= 56;
                }
            }
            return false;
        },
        [this](Actor *a, Actor *b) {
            auto find = [this](Actor *x, QString &seat, int &step) {
                for (auto it = actors.cbegin(); it != actors.cend(); ++it)
                    if (const int i = int(it.value().indexOf(x)); i >= 0) {
                        seat = it.key();
                        step = pos.value(seat).value(i, -1);
                        return true;
                    }
                return false;
            };
            QString sa, sb;
            int pa = -1, pb = -1;
            // No chase when either piece is unknown, in its yard or off the ring, or when the one
            // ahead stands on a safe cell.
            if (!find(a, sa, pa) || !find(b, sb, pb) || pa < 0 || pb < 0 || pa > LAST_RING || pb > LAST_RING || _safe(sb, pb))
                return 0;
            // The gap is measured in drawn cells because the two seats count steps from different
            // starts. From cell RING - 2 to cell 1 it is 3. It counts only within one die throw, 1
            // to 6, and if the chaser would still be on the ring after it.
            const int d = wrap(_ring_index(sb, pb) - _ring_index(sa, pa), RING);
            return d >= 1 && d <= 6 && pa + d <= LAST_RING ? d : 0;
        });
    _restack();
    for (const QString &seat : SEATS) {
        _seat_changed(seat);
        _seat_mat(seat)->set_team_keep(1.0);
    }
    _cup = new StageSprite(_stage ? _stage.data() : static_cast<QQuickItem *>(this));
    _cup->set_source(CUP);
    _cup->setPosition(CUP_AT);
    _cup->setZ(-1);
    connect(this, &LivingBoard::die_tapped, this, [this] { _ask(WANT_ROLL, {}); });
    // The option index is looked up in `_opts` when the signal arrives, so the options must not be
    // cleared before `picked` has been emitted.
    connect(this, &LivingBoard::picked, this, [this](int k) { _ask(WANT_MOVE, _move_of(k)); });
    // Set last; from here on `set_local_seat` refuses changes.
    _ready_done = true;
}

// Re-keys the corner-based parts of the record by the seat that sits there, so the rest of the
// class can ask by seat. With the local seat at CLOCK[1], the data of corner CLOCK[0] goes to
// CLOCK[1]. "track" and "safe" stay as they are, since they describe drawn cells that do not
// change owner.
void LudoLiving::_turn_board()
{
    const QJsonObject loaded = B;
    const int place = int(CLOCK.indexOf(_local));
    QJsonObject yards, lanes, homes, starts;
    for (int k = 0; k < 4; ++k) {
        const QString corner = CLOCK[k], seat = CLOCK[(k + place) % 4];
        yards.insert(seat, loaded.value(QLatin1String("yards")).toObject().value(corner));
        lanes.insert(seat, loaded.value(QLatin1String("lanes")).toObject().value(corner));
        homes.insert(seat, loaded.value(QLatin1String("home_slots")).toObject().value(corner));
        starts.insert(seat, loaded.value(QLatin1String("start")).toObject().value(corner));
        camps.insert(seat, CAMPS().value(corner));
        // Kept for the fallback home places, which are listed by corner.
        _corner.insert(seat, corner);
        // The last lane cell, offset 4 of 5, of whichever seat now sits in the red corner.
        if (corner == u"red")
            _far_tile = 5 * seat_place(seat) + 4;
    }
    B.insert(QStringLiteral("yards"), yards);
    B.insert(QStringLiteral("lanes"), lanes);
    B.insert(QStringLiteral("home_slots"), homes);
    B.insert(QStringLiteral("start"), starts);
}

// Null for an unknown seat or an index outside the seat's pieces; callers test for it.
Actor *LudoLiving::actor(const QString &seat, int i) const
{
    const QList<Actor *> &l = actors.value(seat);
    return i >= 0 && i < l.size() ? l[i] : nullptr;
}

Camp *LudoLiving::fire_of(const QString &seat) const
{
    return fires.value(seat);
}

Actor *LudoLiving::piece_node(const QString &seat, int idx) const
{
    return actor(seat, idx);
}

// A strip the full width of the far edge, from y 195.9 down to 252.
QRectF LudoLiving::top_row_rect() const
{
    return _box({FIELD()[0], FIELD()[1], QPointF(1923.3, 252)});
}

// The area the dice may use, starting at 176 by 150 for one die or 268 by 150 for two and shrunk
// where home pieces need room. Zero or less for `n` means the current number of dice.
QRectF LudoLiving::dice_rect(int n) const
{
    if (n <= 0)
        n = _dice_count();
    const QPointF c = _v(B.value(QLatin1String("die")).toObject().value(QLatin1String("p"))) + QPointF(0, 4);
    const QPointF half(n >= 2 ? 134 : 88, 75);
    QPointF a = c - half, b = c + half;
    for (const QString &seat : SEATS) {
        const QList<int> steps = pos.value(seat);
        // A seat's home row claims room only once a piece is within twelve steps of home or
        // already there; until then the dice keep the full box.
        if (std::none_of(steps.begin(), steps.end(), [](int s) { return s >= HOME - 12; }))
            continue;
        // Give way to the row the seat's home places make, on the side of the centre it
        // stands (the pieces rise about 76 above their feet).
        const QJsonArray places = B.value(QLatin1String("home_slots")).toObject().value(seat).toArray();
        if (places.isEmpty())
            continue;
        // By hand: QRectF::united skips the zero-size rectangles that points are.
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        QPointF mean;
        for (const QJsonValue &v : places) {
            const QPointF p = _v(v.toObject().value(QLatin1String("p")));
            left = std::min(left, p.x());
            top = std::min(top, p.y());
            right = std::max(right, p.x());
            bottom = std::max(bottom, p.y());
            mean += p / double(places.size());
        }
        // The larger offset decides which side of the centre the row is on, and only that edge
        // moves inwards. A row on the left whose rightmost foot is at 1248 puts the left edge at
        // 1276 or more; one above with its lowest foot at 574 puts the top edge at 582 or more. A
        // row below gets 76 for the height of its pieces, so feet at 774 hold the bottom edge at
        // 698 or less.
        const QPointF off = mean - c;
        if (std::abs(off.x()) > std::abs(off.y())) {
            if (off.x() < 0)
                a.setX(std::max(a.x(), right + 28));
            else
                b.setX(std::min(b.x(), left - 28));
        } else if (off.y() < 0) {
            a.setY(std::max(a.y(), bottom + 8));
        } else {
            b.setY(std::min(b.y(), top - 76));
        }
    }
    return _box({a, b});
}

// A seat nobody has taken shows no fire.
void LudoLiving::_seat_changed(const QString &seat)
{
    LivingBoard::_seat_changed(seat);
    if (Camp *c = fires.value(seat))
        c->setVisible(_taken(seat));
}

// Picks the cell for the next glint: about half the time one from the safe list, otherwise a
// random ring cell. The index is clamped because the loaded track may be shorter than RING or a
// safe entry may lie outside it.
std::optional<StageCell> LudoLiving::_glint_cell()
{
    const QJsonArray track = B.value(QLatin1String("track")).toArray();
    const QJsonArray safe = B.value(QLatin1String("safe")).toArray();
    if (track.isEmpty())
        return std::nullopt;
    int cell = int(_dice.bounded(RING));
    if (!safe.isEmpty() && _dice.generateDouble() < 0.5)
        cell = int(safe.at(int(_dice.bounded(int(safe.size())))).toDouble());
    const QJsonObject r = track.at(std::clamp(cell, 0, int(track.size()) - 1)).toObject();
    return StageCell{_v(r.value(QLatin1String("p"))), r.value(QLatin1String("s")).toDouble()};
}

// ---- states

QJsonObject LudoLiving::_tidy(const QJsonObject &state) const
{
    QJsonObject out = _filled(state, {{"AvailableMovesByToken", QJsonObject()}, {"BeadsToWin", 4}});
    QJsonObject b = _filled(state.value(QLatin1String("BoardState")),
                            {{"CurrentTurnColor", 0}, {"NeedsRoll", true}, {"TurnDiceConsumed", false}, {"DoubleDiceActive", false},
                             {"PendingDiceValues", QJsonArray()}, {"PowerCells", QJsonArray()}});
    const int turn_colour = _num(b.value(QLatin1String("CurrentTurnColor")));
    // Colours run from 1 to 4. Anything else keeps the turn already shown, or names the local seat
    // when no state has been shown yet. Zero is taken as "not given" and is not logged.
    if (turn_colour < 1 || turn_colour > 4) {
        const int shown = _num(now.value(QLatin1String("BoardState")).toObject().value(QLatin1String("CurrentTurnColor")));
        const int fallback = now.isEmpty() ? SERVER_SEATS.key(_local, 1) : shown;
        if (turn_colour != 0)
            Log::warn(QStringLiteral("ludo living: turn colour {c} is no seat, the shown turn kept"), {{QStringLiteral("c"), turn_colour}});
        b.insert(QStringLiteral("CurrentTurnColor"), fallback);
    } else {
        b.insert(QStringLiteral("CurrentTurnColor"), turn_colour);
    }
    QJsonArray dice;
    for (int v : _ints(b.value(QLatin1String("PendingDiceValues"))))
        dice.append(v);
    b.insert(QStringLiteral("PendingDiceValues"), dice);
    b.insert(QStringLiteral("PowerCells"), _whole(b.value(QLatin1String("PowerCells")), {QStringLiteral("TrackIndex")}));
    const QJsonValue ev = b.value(QLatin1String("LastPowerEvent"));
    if (ev.isObject())
        b.insert(QStringLiteral("LastPowerEvent"), _filled(ev, {{"Power", 0}, {"Outcome", 0}, {"Attacker", 0}, {"Victim", 0}}));
    else
        b.insert(QStringLiteral("LastPowerEvent"), QJsonValue::Null);
    for (const QString &seat : SEATS) {
        const QString key = SERVER_KEY.value(seat);
        QJsonObject p = _filled(b.value(key), {{"PlayerId", ""}, {"Tokens", QJsonArray()}, {"IsFrozen", false}, {"HasShield", false},
                                               {"GemRethrowsUsed", 0}});
        QJsonArray tokens;
        QSet<int> seen;
        for (const QJsonValue &t : _whole(p.value(QLatin1String("Tokens")), {QStringLiteral("TokenIndex"), QStringLiteral("TrackIndex")})) {
            const int i = _num(t.toObject().value(QLatin1String("TokenIndex")), -1);
            if (i < 0 || i > 3) {
                Log::warn(QStringLiteral("ludo living: token {i} of {seat} dropped"), {{QStringLiteral("i"), i}, {QStringLiteral("seat"), seat}});
                continue;
            }
            // The first entry for a token wins. Given token 2 at track 5 and again at track 9,
            // only track 5 is kept.
            if (seen.contains(i)) {
                Log::warn(QStringLiteral("ludo living: token {i} of {seat} listed twice, the first kept"),
                          {{QStringLiteral("i"), i}, {QStringLiteral("seat"), seat}});
                continue;
            }
            seen.insert(i);
            tokens.append(t);
        }
        p.insert(QStringLiteral("Tokens"), tokens);
        b.insert(key, p);
    }
    out.insert(QStringLiteral("BoardState"), b);
    return out;
}

// Tokens the state does not mention count as being in the yard.
QMap<QString, QList<int>> LudoLiving::_places(const QJsonObject &state)
{
    QMap<QString, QList<int>> out;
    const QJsonObject b = state.value(QLatin1String("BoardState")).toObject();
    for (const QString &seat : SEATS) {
        QList<int> steps{-1, -1, -1, -1};
        for (const QJsonValue &t : b.value(SERVER_KEY.value(seat)).toObject().value(QLatin1String("Tokens")).toArray()) {
            const QJsonObject o = t.toObject();
            const int i = _num(o.value(QLatin1String("TokenIndex")), -1);
            if (i >= 0 && i < 4)
                steps[i] = _step_of(seat, _num(o.value(QLatin1String("TrackIndex")), -1));
        }
        out.insert(seat, steps);
    }
    return out;
}

// A missing, zero or negative count means 4; a need of 0 would make every seat a winner at once.
int LudoLiving::_need(const QJsonObject &state)
{
    const int n = _num(state.value(QLatin1String("BeadsToWin")), 4);
    return n > 0 ? n : 4;
}

// The first seat in SEATS order with enough tokens home, or an empty string.
QString LudoLiving::winner_in(const QJsonObject &state)
{
    const QMap<QString, QList<int>> p = _places(state);
    const int need = _need(state);
    for (const QString &seat : SEATS)
        if (at_home(p.value(seat)) >= need)
            return seat;
    return {};
}

// The dice of a throw that happened between the two states, at most two, or an empty list. The new
// state must hold unused dice, and the old one must show that they are new.
QList<int> LudoLiving::_fresh_roll(const QJsonObject &was, const QJsonObject &state)
{
    const QJsonObject a = was.value(QLatin1String("BoardState")).toObject(), b = state.value(QLatin1String("BoardState")).toObject();
    if (b.value(QLatin1String("NeedsRoll")).toBool(true) || b.value(QLatin1String("TurnDiceConsumed")).toBool())
        return {};
    const int colour = _num(b.value(QLatin1String("CurrentTurnColor")));
    const QString key = SERVER_KEY.value(seat_of_server(colour));
    const bool rethrow = _num(b.value(key).toObject().value(QLatin1String("GemRethrowsUsed")))
                         > _num(a.value(key).toObject().value(QLatin1String("GemRethrowsUsed")));
    // Any one sign is enough: a roll was due, the turn was another colour's, the earlier dice were
    // used up, or the seat's rethrow count went up. Without the last, a rethrow by the same seat,
    // say from 0 to 1, would look like the old dice.
    if (!(a.value(QLatin1String("NeedsRoll")).toBool(true) || _num(a.value(QLatin1String("CurrentTurnColor"))) != colour
          || a.value(QLatin1String("TurnDiceConsumed")).toBool() || rethrow))
        return {};
    return _ints(b.value(QLatin1String("PendingDiceValues"))).mid(0, 2);
}

// Reads `pos` for the shields, so the positions must already match the state. A frozen seat shows
// it on all its pieces, while a shield appears only on those out on the ring or a lane (steps 0 to
// 56).
void LudoLiving::_status(const QJsonObject &state)
{
    const QJsonObject b = state.value(QLatin1String("BoardState")).toObject();
    for (const QString &seat : SEATS) {
        const QJsonObject p = b.value(SERVER_KEY.value(seat)).toObject();
        _set_empty(seat, p.value(QLatin1String("PlayerId")).toString().isEmpty());
        for (int i = 0; i < 4; ++i)
            if (Actor *a = actor(seat, i)) {
                const int st = pos.value(seat).value(i, -1);
                a->set_frozen(p.value(QLatin1String("IsFrozen")).toBool());
                a->set_shielded(p.value(QLatin1String("HasShield")).toBool() && st >= 0 && st <= 56);
            }
    }
    QList<int> gems;
    for (const QJsonValue &c : b.value(QLatin1String("PowerCells")).toArray())
        gems << power_cell(_num(c.toObject().value(QLatin1String("TrackIndex"))));
    const QJsonArray track = B.value(QLatin1String("track")).toArray();
    // The callback holds its own copy of the track and so does not depend on this function's
    // locals.
    _set_powers(gems, [track](int cell) {
        const QJsonObject r = track.at(cell).toObject();
        return StageCell{_v(r.value(QLatin1String("p"))), r.value(QLatin1String("s")).toDouble(60)};
    });
}

// Lays out the pieces from `pos`: yard and home pieces on their own places, pieces on cells
// gathered by place and spread so that they do not cover each other. Run after any change to `pos`
// that no animation has placed.
void LudoLiving::_restack()
{
    QMap<std::pair<int, int>, QList<std::pair<Actor *, LudoSpot>>> groups;
    QList<std::pair<int, int>> order;
    for (const QString &seat : SEATS)
        for (int i = 0; i < 4; ++i) {
            Actor *a = actor(seat, i);
            if (!a)
                continue;
            a->set_crowned(false);
            const int st = pos.value(seat).value(i, -1);
            const LudoSpot s = _spot(seat, i);
            if (st < 0) {
                a->set_share_k(1);
                a->set_tile(-1);
                a->place(s.p, s.s);
                if (a->free_to_act()) {
                    // Yard pieces turn towards their fire: one standing to its left faces right.
                    a->set_face(s.p.x() < camps.value(seat).value(0).x() ? 1 : -1);
                    if (seats.value(turn) == seat)
                        a->settle_as(QStringLiteral("idle"));
                    else if (a->base() != u"doze")
                        a->settle_as(QStringLiteral("sit"));
                }
            } else if (st == HOME) {
                a->set_tile(-1);
                a->set_share_k(DONE_K);
                a->set_crowned(true);
                a->place(s.p, s.s);
            } else {
                a->set_tile(_tile(seat, st));
                // Grouped by place and not by step, because pieces of different seats have
                // different step numbers on the same cell.
                const std::pair<int, int> key{int(s.p.x()), int(s.p.y())};
                if (!groups.contains(key))
                    order << key;
                groups[key] << std::pair{a, s};
            }
        }
    for (const auto &key : std::as_const(order)) {
        const auto &g = groups[key];
        const int n = int(g.size());
        // One piece keeps full size, two shrink to 0.82 and more to 0.72. Beyond four the last row
        // is used again, so a fifth piece gets the offset of the first.
        const QList<QPointF> &offs = OFFS()[std::min(n, 4) - 1];
        for (int j = 0; j < n; ++j) {
            const auto &[a, s] = g[j];
            a->set_share_k(n == 1 ? 1 : n == 2 ? 0.82 : 0.72);
            a->place(s.p + offs[j % offs.size()] * s.s, s.s);
        }
    }
}

// Shows a state at once, without animation. Pieces are reset before `pos` changes, and `pos` is
// set before `_status` and `_restack`, which read it.
void LudoLiving::_jump_to(const QJsonObject &state)
{
    for (Actor *a : std::as_const(people))
        a->reset();
    pos = _places(state);
    const QJsonObject b = state.value(QLatin1String("BoardState")).toObject();
    // A colour that is no seat would give a negative place; 0 is used instead.
    set_turn(std::max(0, seat_place(seat_of_server(_num(b.value(QLatin1String("CurrentTurnColor")))))));
    for (const QString &seat : SEATS)
        if (Camp *c = fires.value(seat))
            c->set_lively(seat_place(seat) == turn ? 1 : 0);
    const QList<int> dice = _ints(b.value(QLatin1String("PendingDiceValues"))).mid(0, 2);
    if (!external_dice && !dice.isEmpty())
        _lay_dice(dice);
    _status(state);
    _restack();
}

// ---- the move inference

QList<int> LudoLiving::back_path(int from, int n)
{
    QList<int> out;
    int st = from;
    for (int k = 0; k < n; ++k) {
        st = st <= LAST_RING ? wrap(st - 1, RING) : st - 1;
        out << st;
    }
    return out;
}

// Works out from two sets of places what must have happened. Tokens that ended in the yard count
// as knocked, other changed ones as moved. One ordinary move becomes a walk or a walk back;
// several at once, or a jump that fits neither, become a whirl.
QList<LudoChange> LudoLiving::_infer(const QMap<QString, QList<int>> &from, const QMap<QString, QList<int>> &to, int power)
{
    QList<std::pair<QString, int>> knocked, moved;
    for (const QString &seat : SEATS)
        for (int i = 0; i < 4; ++i) {
            const int a = from.value(seat).value(i, -1), b = to.value(seat).value(i, -1);
            if (a == b)
                continue;
            (b == -1 ? knocked : moved) << std::pair{seat, i};
        }
    QList<LudoChange> out;
    bool knocks_done = false;
    if (moved.size() == 1 && power != 1 && power != 2) {
        const auto [seat, i] = moved.first();
        const int a = from.value(seat).value(i, -1), b = to.value(seat).value(i, -1);
        // Distance backwards. On the ring it wraps, so going from step 2 to RING - 1 is 3 cells;
        // in the lane it is a plain difference.
        const int back = a <= LAST_RING ? wrap(a - b, RING) : a - b;
        LudoChange c;
        c.tokens = {moved.first()};
        // Leaving the yard counts as a walk whatever the target; otherwise the token must have
        // gone forward by no more than MAX_WALK.
        if (a == -1 || (b > a && b - a <= MAX_WALK)) {
            c.kind = LudoChange::WALK;
            c.from = a;
            c.to = b;
            // Knocked tokens go with the walk, so the blow is shown just before the walker lands,
            // and no separate knock is added below.
            c.victims = knocked;
            c.boost = power == 8;
            knocks_done = true;
        } else if (a >= 0 && back >= 1 && back <= MAX_WALK && b >= 0) {
            c.kind = LudoChange::BACK;
            c.from = a;
            c.to = b;
            c.hops = back;
        } else {
            c.kind = LudoChange::WHIRL;
            c.from = a;
            c.to = b;
        }
        out << c;
    } else if (!moved.isEmpty()) {
        LudoChange c;
        c.kind = LudoChange::WHIRL;
        c.tokens = moved;
        out << c;
    }
    // With no walk to carry them, the knocks are played on their own after the other change.
    if (!knocks_done && !knocked.isEmpty()) {
        LudoChange c;
        c.kind = LudoChange::KNOCK;
        c.tokens = knocked;
        out << c;
    }
    return out;
}

// Plays the inferred changes one after another and then makes `pos` equal to the target. `to` is
// taken by value because a reference might not outlive the suspensions.
QCoro::Task<> LudoLiving::_catch_up(QMap<QString, QList<int>> to, int power)
{
    QPointer<LudoLiving> self(this);
    // The list is worked out once before the first step, so the animations may change `pos` while
    // it is being played.
    for (const LudoChange &c : _infer(pos, to, power)) {
        const auto [seat, i] = c.tokens.value(0);
        switch (c.kind) {
        case LudoChange::WALK:
            co_await _walk(seat, i, c.to, c.victims, c.boost);
            break;
        case LudoChange::BACK:
            co_await _walk_back(seat, i, c.hops);
            break;
        case LudoChange::WHIRL:
            co_await _whirl(c.tokens, to);
            break;
        case LudoChange::KNOCK:
            _say(CUE_HIT);
            // The pieces fly together: `_knock` is not awaited, and the next change starts after
            // the short wait. It does not touch `pos`, so that is set here first.
            for (const auto &[s, k] : c.tokens) {
                pos[s][k] = -1;
                _knock(s, k);
            }
            co_await _wait(0.4);
            break;
        }
        // The board may have been destroyed during any wait; no member may be touched before this
        // test.
        if (!self)
            co_return;
    }
    // Whatever an animation cut short, the new places hold.
    pos = to;
}

// ---- the token animations

Actor *LudoLiving::_set_off(const QString &seat, int i)
{
    Actor *a = actor(seat, i);
    if (!a)
        return nullptr;
    set_phase(MOVING);
    _say(CUE_MOVE, seat);
    a->set_share_k(1);
    a->set_tile(-1);
    a->setZ(1);
    return a;
}

// Walks a token forward to step `to`, first knocking out the victims on the target. Strings and
// lists are taken by value because they are used after suspension points. After each wait both the
// board and the piece are tested, as either may be gone.
QCoro::Task<> LudoLiving::_walk(QString seat, int i, int to, QList<std::pair<QString, int>> victims, bool boost)
{
    QPointer<LudoLiving> self(this);
    Actor *a = _set_off(seat, i);
    if (!a)
        co_return;
    QPointer<Actor> guard(a);
    a->settle_as(QStringLiteral("idle"));
    a->set_crowned(false);
    const QColor col = seat_colour(seat);
    if (boost) {
        _streak(a, lighter(col, 0.25));
        _stars(a->position() - QPointF(0, 0.4 * a->cell_w()), a->cell_w(), rgb(1.0, 0.88, 0.45));
    }
    // Out of the yard there are no cells to pass, so the piece takes one high hop straight to
    // `to`.
    if (pos[seat][i] < 0) {
        if (!victims.isEmpty()) {
            co_await _hit(seat, a, to, victims);
            if (!self || !guard)
                co_return;
        }
        pos[seat][i] = to;
        const LudoSpot s = _spot(seat, i);
        co_await a->hop_to(s.p, s.s, 1.4, 0.5);
        if (!self || !guard)
            co_return;
        _say(CUE_LAND, seat);
        _puff(s.p, s.s, 1.0);
        const int tile = _tile(seat, to);
        if (cells) {
            cells->press(tile, col, 2.0, 1.6);
            cells->shock(s.p, 13, 360, 900, col);
        }
    } else {
        const int hops = to - pos[seat][i];
        for (int k = 0; k < hops; ++k) {
            // The blow falls before the last hop, so the cell has been cleared when the walker
            // lands on it.
            if (k == hops - 1 && !victims.isEmpty()) {
                co_await _hit(seat, a, to, victims);
                if (!self || !guard)
                    co_return;
            }
            // `pos` advances before each hop because `_spot` reads it. Should the walk be cut
            // short, it says how far the piece got.
            pos[seat][i] += 1;
            a->set_tile(-1);
            const int st = pos[seat][i];
            const LudoSpot s = _spot(seat, i);
            if (st == HOME) {
                a->set_share_k(DONE_K);
                co_await a->hop_to(s.p, s.s, 0.9, 0.32);
            } else {
                co_await a->hop_to(s.p, s.s, boost ? 0.3 : 0.42, boost ? 0.13 : 0.2);
                if (self)
                    _say(k == hops - 1 ? CUE_LAND : CUE_STEP, seat);
            }
            if (!self || !guard)
                co_return;
            _puff(s.p, s.s, 0.55);
            if (st != HOME) {
                a->set_tile(_tile(seat, st));
                // Each press is a little stronger than the last: 1.3 on the first hop, 1.78 on the
                // fifth.
                if (cells)
                    cells->press(_tile(seat, st), col, 1.3 + 0.12 * k);
            }
        }
    }
    if (pos[seat][i] == HOME) {
        _say(CUE_HOME, seat);
        _flare = 1;
        _stars(a->position() - QPointF(0, 0.5 * a->cell_w()), a->cell_w(), lighter(col, 0.4));
        const QPointF centre = _v(B.value(QLatin1String("centre")).toObject().value(QLatin1String("p")));
        if (cells) {
            QList<int> lane = _lane(seat);
            // Reversed so that the light runs from the centre outwards.
            std::reverse(lane.begin(), lane.end());
            cells->chase(lane, col, 0.06, 14, 1.0);
            cells->shock(centre, 24, 1100, 1000, col);
        }
        if (Camp *c = fires.value(seat))
            c->burst();
        for (Actor *o : actors.value(seat))
            if (o != a && o->free_to_act())
                o->cheer(2);
        // On the winning move the cheer is not awaited, because `_celebrate` follows. Otherwise
        // the walk waits for it, with two cheers when nothing else is queued and one when newer
        // states are.
        if (_final)
            a->cheer(1);
        else {
            co_await a->cheer(inbox_empty() && !over ? 2 : 1);
            if (!self || !guard)
                co_return;
        }
    }
    // Back to normal height, then the restack shares the cell with pieces already standing there.
    a->setZ(0);
    _restack();
    // The gloat faces the point `_hit` stored. A piece that can be chosen just now does not gloat,
    // and the extra pause is left out when further states are waiting or the match is over.
    if (!victims.isEmpty() && !a->selectable()) {
        a->act(banter && BanterDirector::rude_allowed() && banter->rude() ? QStringLiteral("finger") : QStringLiteral("tongue"), _gloat_x);
        if (inbox_empty() && !over)
            co_await _wait(0.9);
    } else if (banter) {
        banter->landed(a);
    }
}

// The walker's blow at the target cell. It sends the victims home and returns after 0.4, whether
// or not they have landed, so the walker's last hop can overlap their flight.
QCoro::Task<> LudoLiving::_hit(QString seat, Actor *a, int step, QList<std::pair<QString, int>> victims)
{
    QPointer<LudoLiving> self(this);
    // Token index 0 is enough here: on the ring and the lanes `_spot` goes by the step alone.
    const LudoSpot at = _spot(seat, 0, step);
    QPointer<Actor> guard(a);
    a->strike(at.p.x());
    _say(CUE_HIT, seat);
    _stars(at.p - QPointF(0, 0.6 * at.s), at.s, rgb(1.0, 0.86, 0.4));
    // Takes the larger value so that a stronger shake still running is not weakened.
    _shake = std::max(_shake, 10.0);
    emit impact(_view().map(at.p), 1.0);
    _flare = 1;
    if (cells)
        cells->shock(at.p, 30, 620, 850, seat_colour(seat));
    if (banter && !victims.isEmpty())
        banter->crowd(at.p, victims.first().first, a);
    if (!victims.isEmpty())
        _gloat_x = _spot(victims.first().first, victims.first().second, -1).p.x();
    for (const auto &[s, k] : victims) {
        // Moved to the yard in `pos` before the flight begins, so a restack meanwhile does not
        // count the victim on the cell.
        pos[s][k] = -1;
        if (Actor *v = actor(s, k))
            v->set_tile(-1);
        _knock(s, k);
    }
    co_await _wait(0.4);
    Q_UNUSED(self);
}

// The flight home. The caller has already set `pos` to -1; this only moves the piece. It is
// started without being awaited, so it takes its own guards and its own copy of the seat.
QCoro::Task<> LudoLiving::_knock(QString seat, int i)
{
    QPointer<LudoLiving> self(this);
    Actor *a = actor(seat, i);
    if (!a)
        co_return;
    QPointer<Actor> guard(a);
    a->set_share_k(1);
    // Above the walker, which is at 1.
    a->setZ(2);
    const LudoSpot y = _spot(seat, i, -1);
    co_await a->knocked_to(y.p, y.s);
    if (!self || !guard)
        co_return;
    a->setZ(0);
    _puff(y.p, y.s, 1.0);
    if (Camp *c = fires.value(seat))
        c->burst();
    a->settle_as(QStringLiteral("sit"));
    a->act(QStringLiteral("fist"), MIDDLE_X);
    a->emote(Actor::ANGRY, 1.4);
}

// Walks a token back `n` cells. The path is fixed at the start, since `pos` changes with each hop.
QCoro::Task<> LudoLiving::_walk_back(QString seat, int i, int n)
{
    QPointer<LudoLiving> self(this);
    Actor *a = _set_off(seat, i);
    if (!a)
        co_return;
    QPointer<Actor> guard(a);
    a->emote(Actor::ALARM, 0.8);
    const QList<int> path = back_path(pos[seat][i], n);
    for (int k = 0; k < path.size(); ++k) {
        pos[seat][i] = path[k];
        const LudoSpot s = _spot(seat, i);
        co_await a->hop_to(s.p, s.s, 0.24, 0.12);
        if (!self || !guard)
            co_return;
        _say(k == path.size() - 1 ? CUE_LAND : CUE_STEP, seat);
        _puff(s.p, s.s, 0.6);
        if (cells)
            cells->press(_tile(seat, path[k]), rgb(0.75, 0.5, 1.0), 1.0, 0.7);
    }
    a->setZ(0);
    _restack();
    a->act(QStringLiteral("fist"), MIDDLE_X);
}

// Carries all listed tokens to their new places at the same time.
QCoro::Task<> LudoLiving::_whirl(QList<std::pair<QString, int>> list, QMap<QString, QList<int>> to)
{
    QPointer<LudoLiving> self(this);
    set_phase(MOVING);
    _say(CUE_POWER);
    QList<QPointer<Actor>> moved;
    for (const auto &[seat, i] : list) {
        Actor *a = actor(seat, i);
        // Set before `_spot` is asked, which then answers for the new step; for tokens going home
        // it also enters them in the arrival order.
        pos[seat][i] = to.value(seat).value(i, -1);
        if (!a)
            continue;
        a->set_tile(-1);
        a->set_share_k(1);
        a->setZ(1);
        _swirl(a->position(), a->cell_w());
        _funnel(a, 1.0);
        const LudoSpot s = _spot(seat, i);
        a->whisk_to(s.p, s.s);
        moved << a;
    }
    // The flights are not awaited one by one; this single wait covers them. If it is cut short,
    // `_catch_up` still sets the final `pos`.
    if (!co_await _wait(1.02) || !self)
        co_return;
    for (int k = 0; k < list.size(); ++k) {
        const auto &[seat, i] = list[k];
        Actor *a = actor(seat, i);
        if (!a)
            continue;
        a->setZ(0);
        a->act(QStringLiteral("scared"));
        a->emote(Actor::DIZZY);
        if (cells)
            cells->press(_tile(seat, pos[seat][i]), rgb(0.75, 0.55, 1.0), 1.4, 1.4);
        _puff(a->position(), a->cell_w(), 1.0);
    }
    _restack();
}

// Shows a power event. Outcome 1 is a block whatever the power, outcome 0 is shown by its power,
// and any other outcome shows nothing. The parameters are references, which hold because
// `_play_to` awaits this call while its own objects are alive.
QCoro::Task<> LudoLiving::_power(const QJsonObject &b0, const QJsonObject &b)
{
    const QJsonObject ev = b.value(QLatin1String("LastPowerEvent")).toObject();
    const int p = _num(ev.value(QLatin1String("Power"))), outcome = _num(ev.value(QLatin1String("Outcome")));
    const int attacker = _num(ev.value(QLatin1String("Attacker")));
    QString kind;
    if (outcome == 1)
        kind = QStringLiteral("blocked");
    else if (outcome == 0)
        kind = p == 4 ? QStringLiteral("thief") : p == 5 ? QStringLiteral("double") : p == 6 ? QStringLiteral("freeze") : QStringLiteral("other");
    // A freeze without an attacker is shown as a thaw.
    if (kind == u"freeze" && attacker == 0)
        kind = QStringLiteral("thaw");
    if (kind.isEmpty())
        co_return;
    // Colour 0 means none was named and quietly gives the seat whose turn is shown; another
    // unknown colour does the same but is logged.
    auto seat_or_turn = [this](int colour) {
        const QString s = seat_of_server(colour);
        if (s.isEmpty() && colour != 0)
            Log::warn(QStringLiteral("ludo living: a power event names colour {c}, no seat; the turn's seat taken"),
                      {{QStringLiteral("c"), colour}});
        return s.isEmpty() ? seats.value(turn) : s;
    };
    const QString victim = seat_or_turn(_num(ev.value(QLatin1String("Victim"))));
    const QString by = seat_or_turn(attacker);
    QList<QPointer<Actor>> struck, all;
    for (int i = 0; i < 4; ++i)
        if (Actor *a = actor(victim, i)) {
            all << a;
            const int st = pos.value(victim).value(i, -1);
            if (st >= 0 && st <= 56)
                struck << a;
        }
    if (kind == u"other") {
        _say(CUE_POWER);
        co_return;
    }
    Q_UNUSED(b0);
    // The effect goes to the victim's pieces out on the board, or to all of them when none is out.
    co_await _show_power(kind, camps.value(by).value(0), struck.isEmpty() ? all : struck);
}

// Plays the change from one state to the next in a fixed order: dice, power event, token moves,
// then status and layout, and at the end either a celebration or a new turn. `turn` still names
// the previous seat until that last step.
QCoro::Task<> LudoLiving::_play_to(QJsonObject was, QJsonObject state)
{
    QPointer<LudoLiving> self(this);
    const QJsonObject b0 = was.value(QLatin1String("BoardState")).toObject(), b = state.value(QLatin1String("BoardState")).toObject();
    const QList<int> dice = _ints(b.value(QLatin1String("PendingDiceValues"))).mid(0, 2);
    const bool rolled = b0.value(QLatin1String("NeedsRoll")).toBool(true) && !b.value(QLatin1String("NeedsRoll")).toBool(true);
    // A finished roll is shown even when its dice are already used up in the new state, a case
    // `_fresh_roll` alone would turn down. Dice that merely differ are laid down without a throw.
    if (!dice.isEmpty() && (rolled || !_fresh_roll(was, state).isEmpty())) {
        co_await _roll_dice(dice);
        if (!self)
            co_return;
        if (dice.contains(6))
            if (Camp *c = fires.value(seats.value(turn)))
                c->burst();
    } else if (!dice.isEmpty() && b.value(QLatin1String("PendingDiceValues")) != b0.value(QLatin1String("PendingDiceValues"))
               && !external_dice) {
        _lay_dice(dice);
    }
    int power = 0;
    const QJsonValue ev = b.value(QLatin1String("LastPowerEvent"));
    // The last event stays in later states, so it is played only when it differs from the one
    // before.
    if (ev.isObject() && ev != b0.value(QLatin1String("LastPowerEvent"))) {
        power = _num(ev.toObject().value(QLatin1String("Power")));
        co_await _power(b0, b);
        if (!self)
            co_return;
    }
    const QString won_before = winner_in(was), won_now = winner_in(state);
    // Must be known before the moves play: `_walk` reads it to keep the cheer short ahead of the
    // celebration.
    _final = !won_now.isEmpty() && won_before.isEmpty();
    co_await _catch_up(_places(state), power);
    if (!self)
        co_return;
    _status(state);
    _restack();
    // The first seat in order that has newly won celebrates; no turn begins after it.
    const int need = _need(state);
    const QMap<QString, QList<int>> before = _places(was), after = _places(state);
    for (const QString &seat : SEATS) {
        const bool now_won = at_home(after.value(seat)) >= need;
        const bool had = at_home(before.value(seat)) >= need;
        if (now_won && !had) {
            co_await _celebrate(seat);
            co_return;
        }
    }
    const QString seat = seat_of_server(_num(b.value(QLatin1String("CurrentTurnColor"))));
    const bool newly_needs = b.value(QLatin1String("NeedsRoll")).toBool(true) && !b0.value(QLatin1String("NeedsRoll")).toBool(true);
    // A turn begins for a new seat, and also for the same seat when it may roll again.
    if (seat_place(seat) >= 0 && (seat_place(seat) != turn || newly_needs)) {
        set_turn(seat_place(seat));
        _begin_turn(seat);
    }
}

// Pieces on the ring and the lanes keep their pose; only those in the yard or at home are settled.
// The seat's pieces that are not yet home then cheer once.
void LudoLiving::_begin_turn(const QString &seat)
{
    for (const QString &s : SEATS)
        if (Camp *c = fires.value(s))
            c->set_lively(s == seat ? 1 : 0);
    for (const QString &s : SEATS)
        for (int i = 0; i < 4; ++i) {
            Actor *a = actor(s, i);
            const int st = pos.value(s).value(i, -1);
            if (!a || (st >= 0 && st != HOME))
                continue;
            if (s == seat)
                a->settle_as(QStringLiteral("idle"));
            else if (a->base() != u"doze")
                a->settle_as(QStringLiteral("sit"));
        }
    if (cells)
        cells->chase(_lane(seat), seat_colour(seat), 0.07, 0, 0.7);
    for (int i = 0; i < 4; ++i)
        if (Actor *a = actor(seat, i); a && pos.value(seat).value(i, -1) != HOME)
            a->cheer(1);
}

// Runs the winner's party in three beats, the middle one in gold. `_party_for` may decline, and
// then nothing happens.
QCoro::Task<> LudoLiving::_celebrate(QString seat)
{
    if (!_party_for(seat))
        co_return;
    QPointer<LudoLiving> self(this);
    _say(CUE_WIN, seat);
    _party_left = PARTY_MAX;
    for (Actor *a : actors.value(seat))
        a->cheer(5);
    for (const QString &other : SEATS)
        if (other != seat)
            for (Actor *a : actors.value(other))
                if (a->free_to_act()) {
                    a->act(QStringLiteral("fist"), MIDDLE_X);
                    a->emote(_dice.bounded(2) ? Actor::SWEAT : Actor::ANGRY);
                }
    const QColor col = seat_colour(seat);
    const QPointF centre = _v(B.value(QLatin1String("centre")).toObject().value(QLatin1String("p")));
    QList<int> ring;
    for (int c = 0; c < RING; ++c)
        ring << c;
    for (int beat = 0; beat < 3; ++beat) {
        _flare = 1;
        if (Camp *c = fires.value(seat))
            c->burst();
        if (cells)
            cells->chase(ring, beat == 1 ? rgb(1.0, 0.88, 0.5) : col, 0.012, 16, 0.9);
        _stars(centre + QPointF(_dice.bounded(320.0) - 160, -60 - _dice.bounded(200.0)), 170, lighter(col, 0.35));
        // An interrupted beat leaves the loop but not the function, so that the remaining party
        // time is still cleared if the board exists.
        if (!co_await _beat(0.75) || !self)
            break;
    }
    if (self)
        _party_left = 0;
}

// ---- input

void LudoLiving::_open_input(const QJsonObject &state)
{
    set_phase(IDLE);
    const QJsonObject b = state.value(QLatin1String("BoardState")).toObject();
    if (seats.value(turn) != _local || !winner_in(state).isEmpty())
        return;
    if (b.value(QLatin1String("NeedsRoll")).toBool(true)) {
        set_phase(ROLL);
        return;
    }
    QList<QVariantMap> opts;
    const int home_now = at_home(pos.value(_local));
    const QJsonObject moves = state.value(QLatin1String("AvailableMovesByToken")).toObject();
    for (auto it = moves.begin(); it != moves.end(); ++it)
        for (const QJsonValue &mv : it.value().toArray()) {
            const QJsonObject m = mv.toObject();
            const QJsonValue ti = m.value(QLatin1String("TokenIndex")), to = m.value(QLatin1String("ToTrackIndex"));
            // Without this test a missing number would turn into the default -1 and offer a move
            // to the yard.
            if (!ti.isDouble() || !to.isDouble())
                continue;
            const int i = _num(ti, -1);
            if (i < 0 || i > 3)
                continue;
            const int step = _step_of(_local, _num(to, -1));
            const LudoSpot d = _spot(_local, i, step);
            // Moves of one token that end on the same place are offered once, the first listed; to
            // the player they look the same.
            const bool dup = std::any_of(opts.begin(), opts.end(), [&](const QVariantMap &o) {
                return o.value("i").toInt() == i && o.value("p").toPointF() == d.p;
            });
            if (dup)
                continue;
            opts << QVariantMap{{"i", i},
                                {"p", d.p},
                                {"s", d.s},
                                {"q", QVariant::fromValue(d.q)},
                                {"step", step},
                                {"move", m.toVariantMap()},
                                {"win", step == HOME && home_now + 1 >= _need(state)}};
        }
    if (!opts.isEmpty()) {
        _offer(opts);
        set_phase(CHOOSE);
    }
}

// Takes over the options with no piece in focus. The index in this list is the number `picked`
// sends and `_move_of` looks up.
void LudoLiving::_offer(const QList<QVariantMap> &opts)
{
    _opts = opts;
    _focus = -1;
    for (const QVariantMap &o : opts)
        if (Actor *a = actor(_local, o.value("i").toInt())) {
            a->set_selectable(true);
            if (o.value("win").toBool())
                a->set_prize(true);
        }
    _mark();
}

// Redraws all hints from `_opts` and `_focus`, so it is called after either changes. Pieces
// thinned by the previous call get their opacity back first, otherwise they would stay faint.
void LudoLiving::_mark()
{
    for (const QPointer<Actor> &a : std::as_const(_thin))
        if (a)
            a->setOpacity(1.0);
    _thin.clear();
    for (const QVariantMap &o : std::as_const(_opts))
        if (Actor *a = actor(_local, o.value("i").toInt()))
            a->set_selectable(_focus < 0 || o.value("i").toInt() == _focus);
    if (_focus >= 0) {
        Actor *f = actor(_local, _focus);
        for (const QVariantMap &o : std::as_const(_opts)) {
            if (o.value("i").toInt() != _focus)
                continue;
            const QPointF d = o.value("p").toPointF();
            for (Actor *a : std::as_const(people))
                if (a != f && a->isVisible() && a->y() > d.y() && a->hit_rect().contains(d) && !_thin.contains(a)) {
                    a->setOpacity(0.45);
                    _thin << a;
                }
        }
    }
    QList<BoardMarks::Quad> quads;
    bool lit = false;
    for (const QVariantMap &o : std::as_const(_opts)) {
        // A winning move lights the cup instead of marking a cell. The test comes before the focus
        // filter, so the cup stays lit while another piece has the focus.
        if (o.value("win").toBool()) {
            lit = true;
            continue;
        }
        if (_focus >= 0 && o.value("i").toInt() != _focus)
            continue;
        const QPointF p = o.value("p").toPointF();
        const double s = o.value("s").toDouble();
        const QPolygonF q = o.value("q").value<QPolygonF>();
        BoardMarks::Quad m;
        // The outline is drawn in towards the cell's point: a corner 50 away is drawn at 43.
        // Without an outline a diamond stands in, 18 to each side and 12 up and down at size 60.
        if (q.size() == 4)
            for (const QPointF &c : q)
                m.points << p + (c - p) * 0.86;
        else
            m.points = {p + QPointF(0, -0.2 * s), p + QPointF(0.3 * s, 0), p + QPointF(0, 0.2 * s), p + QPointF(-0.3 * s, 0)};
        m.colour = rgb(1.0, 0.84, 0.32);
        quads << m;
    }
    _cup_lit = lit;
    if (_marks)
        _marks->set_quads(quads);
}

// Undoes what `_offer` and `_mark` have set. Clearing `_opts` makes option numbers worthless, so
// it must come after the chosen move has been read.
void LudoLiving::_close_input()
{
    set_phase(IDLE);
    for (Actor *a : std::as_const(people)) {
        a->set_selectable(false);
        a->set_prize(false);
    }
    _cup_lit = false;
    _opts.clear();
    _focus = -1;
    for (const QPointer<Actor> &a : std::as_const(_thin))
        if (a)
            a->setOpacity(1.0);
    _thin.clear();
    if (_marks)
        _marks->set_quads({});
}

// Lists what a tap could mean, nearest first: offered pieces under the finger and destinations.
// Distances are relative to the size of the thing hit, so the two kinds can be compared.
QList<LudoLiving::Candidate> LudoLiving::_meant(QPointF p) const
{
    QList<Candidate> out;
    QMap<int, QList<int>> by_token;
    for (int n = 0; n < _opts.size(); ++n)
        by_token[_opts[n].value("i").toInt()] << n;
    for (auto it = by_token.cbegin(); it != by_token.cend(); ++it) {
        // Every offered token counts, not only the selectable ones: under a focus the
        // others are unselectable, and a tap on one must still take its move.
        Actor *a = actor(_local, it.key());
        if (!a)
            continue;
        const QRectF r = a->hit_rect();
        if (!r.contains(p))
            continue;
        const QPointF d = p - r.center();
        // With several moves the piece alone does not say which one, so `n` is -1. The distance is
        // measured in rectangle sizes: 20 off the centre of one 80 wide counts as 0.25.
        out << Candidate{it.key(), it.value().size() == 1 ? it.value().first() : -1,
                         std::hypot(d.x() / r.width(), d.y() / r.height())};
    }
    bool in_quad = false;
    for (int n = 0; n < _opts.size(); ++n) {
        const QPolygonF q = _opts[n].value("q").value<QPolygonF>();
        if (q.size() == 4 && q.containsPoint(p, Qt::OddEvenFill)) {
            in_quad = true;
            out << Candidate{_opts[n].value("i").toInt(), n,
                             QLineF(p, _opts[n].value("p").toPointF()).length() / std::max(1.0, _opts[n].value("s").toDouble())};
        }
    }
    // Only when no outline holds the point is the nearest destination within half its size
    // accepted, which is less than 30 away at size 60. Home slots, having no outline, are reached
    // this way.
    if (!in_quad) {
        int best = -1;
        double far = 0.5;
        for (int n = 0; n < _opts.size(); ++n) {
            const double d = QLineF(p, _opts[n].value("p").toPointF()).length() / std::max(1.0, _opts[n].value("s").toDouble());
            if (d < far) {
                far = d;
                best = n;
            }
        }
        if (best >= 0)
            out << Candidate{_opts[best].value("i").toInt(), best, far};
    }
    // Stable, so at equal distance a piece stays ahead of a destination.
    std::stable_sort(out.begin(), out.end(), [](const Candidate &a, const Candidate &b) { return a.far < b.far; });
    return out;
}

// Decides on a tap: play a move, put a piece in focus or drop the focus. `list` must not be empty.
// A move is played when the focused piece leaves no doubt, or when all the readings come to the
// same thing.
void LudoLiving::_take(const QList<Candidate> &list)
{
    QList<Candidate> focused;
    for (const Candidate &c : list)
        if (_focus >= 0 && c.i == _focus)
            focused << c;
    if (!focused.isEmpty()) {
        // Just after a tap that could have meant several pieces, further taps on the focused one
        // are swallowed. A quick double tap thus does not play a piece the player may not have
        // meant.
        if (Clock::monotonic_sec() - _unclear_t < UNCLEAR_SEC)
            return;
        for (const Candidate &c : focused)
            if (c.n >= 0) {
                _go(c.n);
                return;
            }
        // The focused piece itself was tapped and has several moves: the focus is dropped and all
        // options show again.
        _focus = -1;
        _mark();
        return;
    }
    const Candidate best = list.first();
    // Two options are equal if their tokens stand on the same step and go to the same place, such
    // as two pieces sharing a cell. A candidate without a definite move (-1) equals only another
    // such.
    auto same = [this](int a, int b) {
        if (a == b)
            return true;
        if (a < 0 || b < 0)
            return false;
        const int ia = _opts[a].value("i").toInt(), ib = _opts[b].value("i").toInt();
        return pos.value(_local).value(ia) == pos.value(_local).value(ib) && _opts[a].value("p") == _opts[b].value("p");
    };
    if (best.n >= 0 && std::all_of(list.begin(), list.end(), [&](const Candidate &c) { return same(c.n, best.n); })) {
        _go(best.n);
        return;
    }
    // Starts the waiting time only if different pieces were in question; several moves of one
    // piece do not need it.
    if (std::any_of(list.begin(), list.end(), [&](const Candidate &c) { return c.i != best.i; }))
        _unclear_t = Clock::monotonic_sec();
    _focus = best.i;
    _mark();
}

// The phase changes before the signal, so a second tap no longer finds CHOOSE and cannot pick
// again.
void LudoLiving::_go(int n)
{
    set_phase(MOVING);
    emit picked(n);
}

// An empty object for a number outside the current options.
QJsonObject LudoLiving::_move_of(int n) const
{
    return n >= 0 && n < _opts.size() ? QJsonObject::fromVariantMap(_opts[n].value("move").toMap()) : QJsonObject();
}

// True means the tap has been used. The order matters: the die, then offered moves, then the
// remark about a piece that cannot move.
bool LudoLiving::_on_tap(QPointF p)
{
    if (phase == ROLL && !external_dice) {
        const double s = B.value(QLatin1String("die")).toObject().value(QLatin1String("s")).toDouble(90);
        // A tap counts for the die within one die size of it, 90 when the record has none.
        if (QLineF(p, die1()->at()).length() > s)
            return false;
        set_phase(ROLLING);
        emit die_tapped();
        return true;
    }
    if (phase == CHOOSE) {
        const QList<Candidate> list = _meant(p);
        if (!list.isEmpty()) {
            _take(list);
            return true;
        }
    }
    // Reports a local piece that has no move, but only when the state is settled and no roll is
    // due. Offered pieces made unselectable by a focus do not get here, as `_meant` has already
    // caught them.
    if (!locked && !over && !now.isEmpty() && seats.value(turn) == _local
        && !now.value(QLatin1String("BoardState")).toObject().value(QLatin1String("NeedsRoll")).toBool(true)
        && (phase == CHOOSE || phase == IDLE) && is_settled()) {
        for (int i = 0; i < 4; ++i)
            if (Actor *a = actor(_local, i); a && !a->selectable() && a->hit_rect().contains(p)) {
                emit no_move(i);
                return true;
            }
    }
    // A tap on nothing drops the focus, yet it still counts as unused.
    if (phase == CHOOSE && _focus >= 0) {
        _focus = -1;
        _mark();
    }
    return false;
}

// ---- every frame

void LudoLiving::_frame(double dt)
{
    LivingBoard::_frame(dt);
    _clock += dt;
    if (_cup) {
        // Swings between 0 and 1 about every 1.26 seconds while lit and stays 0 otherwise. The
        // picture is 192 wide, so the cup pulses between 78 and 88 units across.
        const double beat = _cup_lit ? 0.5 + 0.5 * std::sin(5 * _clock) : 0.0;
        const double k = (78 + 10 * beat) / 192;
        _cup->set_stretch(QPointF(k, 0.72 * k));
        // Toward (1.7, 1.5, 1.0) in a colour that cannot pass 1: the same hue, at full light.
        _cup->set_color(QColor::fromRgbF(1.0f, float(1 - 0.12 * beat), float(1 - 0.41 * beat), float(0.8 + 0.2 * beat)));
    }
    _doze_in -= dt;
    if (_doze_in <= 0) {
        // Every 7 to 14 seconds one piece that is sitting and free falls asleep. The timer
        // restarts even if none is sitting.
        _doze_in = 7 + _dice.bounded(7.0);
        QList<Actor *> sitting;
        for (Actor *a : std::as_const(people))
            if (a->base() == u"sit" && a->free_to_act())
                sitting << a;
        if (!sitting.isEmpty()) {
            Actor *a = sitting[int(_dice.bounded(int(sitting.size())))];
            a->settle_as(QStringLiteral("doze"));
            a->emote(Actor::SLEEP, 2.2);
        }
    }
}
