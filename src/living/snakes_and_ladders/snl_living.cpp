// The snakes-and-ladders living board: set-up, states read, the layout built, pieces
// placed, input (the animations are in snl_living_play.cpp).

#include "living/snakes_and_ladders/snl_living.h"

#include "core/asset_resolver.h"
#include "core/log.h"
#include "game/snakes_and_ladders/snl_fx_material.h"
#include "living/banter_director.h"
#include "living/board_cells.h"
#include "living/board_marks.h"
#include "living/cave/camp.h"
#include "living/cave/fish.h"
#include "living/snakes_and_ladders/living_ladder.h"
#include "living/snakes_and_ladders/living_snake.h"

#include <QFile>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QQuickWindow>

#include <cmath>

// Plate positions of the pieces that have not entered the board. _ready writes them over the start
// points read from the board data, so a change here wins over the data.
const QMap<QString, QPointF> &SnlLiving::START()
{
    static const QMap<QString, QPointF> m{{QStringLiteral("red"), QPointF(306, 1226)},
                                          {QStringLiteral("green"), QPointF(497, 1226)},
                                          {QStringLiteral("yellow"), QPointF(460, 1296)},
                                          {QStringLiteral("blue"), QPointF(345, 1296)}};
    return m;
}

const QList<std::pair<QPointF, QPointF>> &SnlLiving::FISH_SPOTS()
{
    static const QList<std::pair<QPointF, QPointF>> l{{QPointF(2190, 640), QPointF(2330, 690)},
                                                      {QPointF(2250, 480), QPointF(2150, 520)},
                                                      {QPointF(560, 700), QPointF(450, 730)},
                                                      {QPointF(2420, 860), QPointF(2300, 830)}};
    return l;
}

// Size factor for each piece when n share a cell. The default covers four, and any other count as
// well.
double SnlLiving::SHARE(int n)
{
    switch (n) {
    case 1:
        return 1.0;
    case 2:
        return 0.86;
    case 3:
        return 0.8;
    default:
        return 0.76;
    }
}

// Where pieces sharing a cell stand, as fractions of the cell's size from its centre, with y
// pointing down. On a cell of size 100, two pieces stand 23 left and 5 up, and 23 right and 5
// down.
QList<QPointF> SnlLiving::OFFS(int n)
{
    switch (n) {
    case 1:
        return {QPointF(0, 0)};
    case 2:
        return {QPointF(-0.23, -0.05), QPointF(0.23, 0.05)};
    case 3:
        return {QPointF(-0.25, -0.1), QPointF(0.25, -0.1), QPointF(0, 0.12)};
    default:
        return {QPointF(-0.24, -0.12), QPointF(0.24, -0.12), QPointF(-0.24, 0.14), QPointF(0.24, 0.14)};
    }
}

SnlLiving::SnlLiving(QQuickItem *parent) : LivingBoard(parent), _rng(QRandomGenerator::global()->generate())
{
    // Each seat gets position 0, the start area, so look-ups made before the first state find an
    // entry.
    set_seats(SEATS);
    for (const QString &s : SEATS)
        pos.insert(s, 0);
}

SnlLiving::~SnlLiving()
{
    // The nodes are children of the ground item or of this board, and are deleted here before the
    // item tree comes down.
    _free_layout();
}

void SnlLiving::set_local_seat(const QString &seat)
{
    if (seat == _local_seat)
        return;
    // A name that is no seat becomes the empty seat. _asks then never opens input, and _own_actors
    // returns nothing.
    _local_seat = SEATS.contains(seat) ? seat : QString();
    emit local_seat_changed();
}

// ---- set-up

void SnlLiving::_ready()
{
    LivingBoard::_ready();
    set_seats(SEATS);
    fire_homes = {QRectF(140, 300, 420, 700), QRectF(2180, 300, 400, 700), QRectF(950, 20, 820, 110)};
    mote_homes = {QRectF(330, 320, 230, 220), QRectF(1980, 120, 170, 320), QRectF(360, 900, 230, 240),
                  QRectF(1900, 1290, 180, 140), QRectF(2340, 600, 170, 160)};
    _load_board(DIR);
    // The start entries are completed before anything asks spot() for a place: the position comes
    // from START(), and a missing size becomes 110.
    QJsonArray start = B.value(QLatin1String("start")).toArray();
    for (int i = 0; i < SEATS.size(); ++i) {
        QJsonObject r = start.at(i).toObject();
        const QPointF p = START().value(SEATS[i]);
        r.insert(QStringLiteral("p"), QJsonArray{p.x(), p.y()});
        if (!r.value(QLatin1String("s")).isDouble())
            r.insert(QStringLiteral("s"), 110);
        // Shorter data is filled up in seat order. With two entries given, seats 2 and 3 are
        // appended and land at indexes 2 and 3.
        if (i < start.size())
            start[i] = r;
        else
            start.append(r);
    }
    B.insert(QStringLiteral("start"), start);
    if (B.value(QLatin1String("cells")).toArray().size() != 100)
        Log::warn(QStringLiteral("snl living: board.json holds {n} cells, not 100; the missing ones stand at the plate's centre"),
                  {{QStringLiteral("n"), B.value(QLatin1String("cells")).toArray().size()}});
    for (const QString &seat : SEATS) {
        pos[seat] = 0;
        Actor *a = new_actor(seat);
        a->set_size_k(PIECE_K);
        // The seeds are 7, 38, 69 and 100 in seat order, so the pieces do not share one random
        // sequence.
        a->set_seed(quint32(SEATS.indexOf(seat) * 31 + 7));
        actors.insert(seat, a);
    }
    const QJsonObject die = B.value(QLatin1String("die")).toObject();
    const QPointF die_p = die.contains(QLatin1String("p")) ? _v(die.value(QLatin1String("p"))) : DICE_AT;
    _place_die(die_p + QPointF(0, 40), 56, die.value(QLatin1String("s")).toDouble(120));
    _make_cells(B.value(QLatin1String("cells")).toArray());
    _ground = qobject_cast<QQuickItem *>(part(QStringLiteral("Ground")));
    // Ladders and snakes lie on the cells, pressed or not.
    if (cells && _ground)
        cells->stackBefore(_ground);
    _add = new SnlFxMaterial(this);
    _add->set_blend(SnlFxMaterial::Additive);
    if (_stage) {
        // The fish belong to the stage and are stacked beneath the actors layer, so pieces are
        // drawn over them.
        fish = new Fish(_stage);
        if (_actors_layer)
            fish->stackBefore(_actors_layer);
        fish->setup(FISH_SPOTS(), GLOW_DOT, RING);
    }
    if (_actors_layer) {
        fire = new Camp(_actors_layer);
        fire->setPosition(FIRE_AT);
        fire->setup(GLOW_DOT, _add, 70);
    }
    _finish_setup();
    QPointer<SnlLiving> self(this);
    // Only pieces that have entered the board take part in the banter; those at position 0 are
    // left out. The guarded pointer covers a call that comes after the board is gone.
    _make_banter([self](Actor *a) { return self && self->pos.value(a->seat(), 0) > 0; });
    banter->set_reach(1.35);
    _restack();
    for (const QString &seat : SEATS)
        _seat_changed(seat);
    connect(this, &LivingBoard::die_tapped, this, [this] {
        // Before the first state there is nothing to answer, so a tap on the die asks for nothing.
        if (!now.isEmpty())
            _ask(WANT_ROLL, {});
    });
    // The index is ignored, because a seat has one piece and a move has one destination, leaving
    // only the commit to ask for.
    connect(this, &LivingBoard::picked, this, [this](int) {
        if (!now.isEmpty())
            _ask(WANT_COMMIT, {});
    });
}

void SnlLiving::_dress_dice()
{
    LivingBoard::_dress_dice();
    if (external_dice && _die_item) {
        // The glow is a child of the die item, so the plate position is converted by subtracting
        // the item's own position.
        if (auto *glow = _die_item->findChild<QQuickItem *>(QStringLiteral("Glow")))
            glow->setPosition(DICE_AT - _die_item->position());
    }
}

// ---- geometry

QPointF SnlLiving::g2p(double x, double y) const
{
    // Maps grid units (0 to 10 each way) to plate coordinates with the 3 by 3 perspective matrix
    // H. Missing entries read as the identity matrix, so without H the point (3, 2) stays (3, 2).
    const QJsonArray H = B.value(QLatin1String("H")).toArray();
    auto h = [&](int r, int c) { return H.at(r).toArray().at(c).toDouble(r == c ? 1.0 : 0.0); };
    const double w = h(2, 0) * x + h(2, 1) * y + h(2, 2);
    // The perspective divide has no result when w is about zero, so the input comes back
    // unchanged.
    if (std::abs(w) < 1e-9)
        return {x, y};
    return {(h(0, 0) * x + h(0, 1) * y + h(0, 2)) / w, (h(1, 0) * x + h(1, 1) * y + h(1, 2)) / w};
}

double SnlLiving::cw(double y) const
{
    // Cell width at plate height y, on a straight line through two measured heights. With scale_y
    // of 200, 60, 1200, 110, a y of 700 gives 60 + 50 * 500 / 1000 = 85. Values outside the two
    // heights are extended, not clamped, and equal heights give the first width.
    const QJsonArray s = B.value(QLatin1String("scale_y")).toArray();
    const double y0 = s.at(0).toDouble(), w0 = s.at(1).toDouble(100), y1 = s.at(2).toDouble(1), w1 = s.at(3).toDouble(100);
    return y1 == y0 ? w0 : w0 + (w1 - w0) * (y - y0) / (y1 - y0);
}

StageCell SnlLiving::spot(const QString &seat, int n) const
{
    // Zero or less means the seat's start place. An unknown or empty seat has index -1 and is
    // given the first entry.
    if (n <= 0) {
        const QJsonObject r = B.value(QLatin1String("start")).toArray().at(std::max<int>(0, int(SEATS.indexOf(seat)))).toObject();
        return {r.contains(QLatin1String("p")) ? _v(r.value(QLatin1String("p"))) : START().value(seat),
                r.value(QLatin1String("s")).toDouble(110)};
    }
    // Cell numbers run from 1 to 100 while the array starts at 0. Larger numbers are held at cell
    // 100.
    const QJsonObject c = B.value(QLatin1String("cells")).toArray().at(std::min(n, 100) - 1).toObject();
    if (!c.contains(QLatin1String("p")))
        return {QPointF(plate_size().width() / 2, plate_size().height() / 2), 100};
    return {_v(c.value(QLatin1String("p"))), c.value(QLatin1String("s")).toDouble(100)};
}

StageCell SnlLiving::stand(const QString &seat, int n) const
{
    StageCell c = spot(seat, n);
    // A piece on a snake's head cell stands at the snake's bite spot instead of the cell's centre,
    // but keeps the cell's size.
    if (LivingSnake *s = snake_at(n))
        c.p = s->bite_spot();
    return c;
}

QList<QPointF> SnlLiving::_field() const
{
    // The corners of the 10 by 10 grid, in order around the field.
    return {g2p(0, 0), g2p(10, 0), g2p(10, 10), g2p(0, 10)};
}

QRectF SnlLiving::top_row_rect() const
{
    return _box({g2p(0, 0), g2p(10, 0), g2p(10, 1), g2p(0, 1)});
}

QRectF SnlLiving::dice_rect(int n) const
{
    if (n <= 0)
        n = _dice_count();
    // Half the box's width and height: two dice get 276 by 144, one gets 164 by 144.
    const QPointF half = n >= 2 ? QPointF(138, 72) : QPointF(82, 72);
    QRectF r = _box({DICE_AT - half, DICE_AT + half});
    // The box is in window coordinates: kept inside the window's right edge.
    const double right = (window() ? window()->width() : width()) - 8;
    // Moved, not narrowed. In a window 1000 wide the limit is 992, so a box ending at 1010 goes 18
    // to the left.
    if (r.right() > right)
        r.translate(right - r.right(), 0);
    return r;
}

std::optional<StageCell> SnlLiving::_glint_cell()
{
    const QJsonObject c = B.value(QLatin1String("cells")).toArray().at(int(_rng.bounded(100))).toObject();
    // A cell without a position gives no glint this time, rather than one at the plate's centre.
    if (!c.contains(QLatin1String("p")))
        return std::nullopt;
    return StageCell{_v(c.value(QLatin1String("p"))), c.value(QLatin1String("s")).toDouble(100)};
}

Actor *SnlLiving::piece_node(const QString &seat, int idx) const
{
    // Each seat has a single piece, so any index but 0 has no node.
    return idx == 0 ? actors.value(seat) : nullptr;
}

QList<Actor *> SnlLiving::_own_actors() const
{
    if (Actor *a = actors.value(_local_seat))
        return {a};
    return {};
}

bool SnlLiving::from_start() const
{
    return pos.value(seats.value(turn), 0) == 0;
}

// ---- states

QJsonObject SnlLiving::_tidy(const QJsonObject &state) const
{
    // Works on a copy and gives the rest of the board a state of known shape: four players,
    // positions from 0 to 100, a turn index from 0 to 3, and lists and objects of the expected
    // kind.
    QJsonObject out = state;
    const QJsonObject raw = state.value(QLatin1String("BoardState")).toObject();
    QJsonObject b = _filled(raw, {{"Board", QJsonObject()},
                                  {"Players", QJsonArray()},
                                  {"CurrentTurnIndex", 0},
                                  {"NeedsRoll", true},
                                  {"AwaitingCommit", false},
                                  {"PendingDiceValues", QJsonArray()},
                                  {"LastDiceValue", 0},
                                  {"LastMove", QJsonValue::Null},
                                  {"LastPowerEvent", QJsonValue::Null},
                                  {"PowerCells", QJsonArray()},
                                  {"PendingDraftChoices", QJsonArray()}});
    if (!b.value(QLatin1String("Board")).isObject())
        b.insert(QStringLiteral("Board"), QJsonObject());
    QJsonArray players;
    const QJsonArray in = b.value(QLatin1String("Players")).toArray();
    // The list is always brought to four. With two players sent, entries 2 and 3 get an empty
    // PlayerId, which _status shows as empty seats. A position of 104 becomes 100.
    for (int i = 0; i < 4; ++i) {
        QJsonObject p = _filled(in.at(i), {{"PlayerId", ""}, {"Position", 0}, {"IsFrozen", false}, {"HasShield", false}, {"HasWon", false}});
        p.insert(QStringLiteral("Position"), std::clamp(_num(p.value(QLatin1String("Position"))), 0, 100));
        players.append(p);
    }
    b.insert(QStringLiteral("Players"), players);
    b.insert(QStringLiteral("CurrentTurnIndex"), std::clamp(_num(b.value(QLatin1String("CurrentTurnIndex"))), 0, 3));
    QJsonArray dice;
    for (int v : _ints(b.value(QLatin1String("PendingDiceValues"))))
        dice.append(v);
    b.insert(QStringLiteral("PendingDiceValues"), dice);
    b.insert(QStringLiteral("LastDiceValue"), _num(b.value(QLatin1String("LastDiceValue"))));
    // Afterwards LastMove is either an object or null, so readers need to test only for those two.
    if (b.value(QLatin1String("LastMove")).isObject())
        b.insert(QStringLiteral("LastMove"), _filled(b.value(QLatin1String("LastMove")),
                                                     {{"PlayerId", ""}, {"DiceValue", 0}, {"FromPosition", -1}, {"LandedPosition", -1}, {"NoMove", false}}));
    else
        b.insert(QStringLiteral("LastMove"), QJsonValue::Null);
    if (b.value(QLatin1String("LastPowerEvent")).isObject())
        b.insert(QStringLiteral("LastPowerEvent"),
                 _filled(b.value(QLatin1String("LastPowerEvent")), {{"AttackerPlayerId", ""}, {"VictimPlayerId", ""}, {"Power", 0}, {"Outcome", 0}}));
    else
        b.insert(QStringLiteral("LastPowerEvent"), QJsonValue::Null);
    QJsonArray cells;
    for (const QJsonValue &v : b.value(QLatin1String("PowerCells")).toArray()) {
        const QJsonObject c = v.toObject();
        const QJsonValue n = c.value(QLatin1String("Cell"));
        // Entries off the board are dropped; a cell of 0 would otherwise make spot() return a
        // start place for the pickup.
        if (n.isDouble() && n.toDouble() >= 1 && n.toDouble() <= 100)
            cells.append(c);
    }
    b.insert(QStringLiteral("PowerCells"), cells);
    if (!b.value(QLatin1String("PendingDraftChoices")).isArray())
        b.insert(QStringLiteral("PendingDraftChoices"), QJsonArray());
    out.insert(QStringLiteral("BoardState"), b);
    return out;
}

QList<int> SnlLiving::_fresh_roll(const QJsonObject &was, const QJsonObject &state)
{
    const QJsonObject b0 = was.value(QLatin1String("BoardState")).toObject(), b = state.value(QLatin1String("BoardState")).toObject();
    // Dice count as freshly rolled only when NeedsRoll goes from true to false. A missing flag
    // reads as true, so an empty earlier state counts as waiting for a roll, and a new state
    // without the flag gives no dice.
    if (!b0.value(QLatin1String("NeedsRoll")).toBool(true) || b.value(QLatin1String("NeedsRoll")).toBool(true))
        return {};
    return _ints(b.value(QLatin1String("PendingDiceValues"))).mid(0, 2);
}

QString SnlLiving::_seat_at(const QJsonObject &b, int index) const
{
    Q_UNUSED(b);
    // The order of seats is fixed by INDEX, whatever the state holds; an index out of range is
    // held at the nearest end.
    return INDEX.value(std::clamp(index, 0, 3));
}

QString SnlLiving::_seat_of_player(const QJsonObject &b, const QString &id) const
{
    // Empty seats carry an empty PlayerId, so without this check an empty id would match the first
    // of them.
    if (id.isEmpty())
        return {};
    const QJsonArray players = b.value(QLatin1String("Players")).toArray();
    for (int i = 0; i < players.size() && i < 4; ++i)
        if (players[i].toObject().value(QLatin1String("PlayerId")).toString() == id)
            return INDEX[i];
    return {};
}

// ---- the layout

QList<std::pair<int, int>> SnlLiving::_ways(const QJsonValue &list)
{
    QList<std::pair<int, int>> out;
    for (const QJsonValue &v : list.toArray()) {
        const QJsonObject o = v.toObject();
        const QJsonValue f = o.value(QLatin1String("From")), t = o.value(QLatin1String("To"));
        if (!f.isDouble() || !t.isDouble()) {
            Log::warn(QStringLiteral("snl living: a snake or ladder without numeric ends, skipped"));
            continue;
        }
        // Ends are cut to whole numbers and must lie within 1 to 100, because _build uses n - 1 as
        // an index into the cells. A way that ends where it begins is skipped too.
        const int a = int(f.toDouble()), b = int(t.toDouble());
        if (a < 1 || a > 100 || b < 1 || b > 100 || a == b) {
            Log::warn(QStringLiteral("snl living: a snake or ladder from {from} to {to}, skipped"),
                      {{QStringLiteral("from"), a}, {QStringLiteral("to"), b}});
            continue;
        }
        out.append({a, b});
    }
    return out;
}

void SnlLiving::_free_layout()
{
    for (const Way &w : std::as_const(_snakes))
        delete w.node.data();
    for (const Way &w : std::as_const(_ladders))
        delete w.node.data();
    _snakes.clear();
    _ladders.clear();
}

void SnlLiving::_build(const QJsonObject &def)
{
    // Remembered so that _jump_to can tell whether a later state brings a different layout.
    layout = def;
    _built = true;
    _free_layout();
    // Read again with each build. If the file cannot be opened or parsed, the snakes are set up
    // with an empty object.
    QFile f(AssetResolver::resolve(DIR + PIECES_FILE));
    _pieces = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    if (_pieces.isEmpty())
        Log::warn(QStringLiteral("snl living: cannot read {path}, the snakes take their defaults"), {{QStringLiteral("path"), DIR + PIECES_FILE}});
    QQuickItem *ground = _ground ? _ground.data() : static_cast<QQuickItem *>(this);
    // The centre of a cell in grid units: a cell whose g is 3, 9 gives 3.5, 9.5. g2p turns this
    // into plate coordinates.
    auto grid_centre = [this](int n) {
        const QJsonArray g = B.value(QLatin1String("cells")).toArray().at(n - 1).toObject().value(QLatin1String("g")).toArray();
        return QPointF(g.at(0).toDouble() + 0.5, g.at(1).toDouble() + 0.5);
    };
    // The key is accepted with a capital or a small first letter; the capital one wins if both are
    // there.
    const QJsonValue ladders = def.contains(QLatin1String("Ladders")) ? def.value(QLatin1String("Ladders")) : def.value(QLatin1String("ladders"));
    for (const auto &[from, to] : _ways(ladders)) {
        auto *l = new LivingLadder(ground);
        QPointer<SnlLiving> self(this);
        // The ladder is given functions instead of finished points, and they hold a guarded
        // pointer. Once the board is gone they return the point unchanged and a width of 100.
        l->setup(grid_centre(from), grid_centre(to), [self](QPointF g) { return self ? self->g2p(g.x(), g.y()) : g; },
                 [self](double y) { return self ? self->cw(y) : 100.0; });
        _ladders.append({from, to, l});
    }
    const QJsonValue snakes = def.contains(QLatin1String("Snakes")) ? def.value(QLatin1String("Snakes")) : def.value(QLatin1String("snakes"));
    int i = 0;
    for (const auto &[from, to] : _ways(snakes)) {
        auto *s = new LivingSnake(ground);
        const StageCell head = spot({}, from), tail = spot({}, to);
        // Rows of ten take turns in direction. A head on 47 is in row 46 / 10 = 4, which is even
        // and gives 1; a head on 54 is in row 5 and gives -1.
        const double face = ((from - 1) / 10) % 2 == 1 ? -1.0 : 1.0;
        // Jewels are handed out in list order and start again after the last. The head gets the
        // actors layer as its parent, or this board if there is none.
        s->setup({head.p, head.s}, {tail.p, tail.s}, face, JEWELS[i % JEWELS.size()], _pieces,
                 B.value(QLatin1String("scale_y")).toArray(), _actors_layer ? _actors_layer.data() : this, i + 1);
        _snakes.append({from, to, s});
        ++i;
    }
}

QMap<int, int> SnlLiving::ladder_map() const
{
    QMap<int, int> m;
    // When two ladders share a foot, the later one stays in the map, while ladder_at returns the
    // earlier one.
    for (const Way &w : _ladders)
        m.insert(w.from, w.to);
    return m;
}

QMap<int, int> SnlLiving::snake_map() const
{
    QMap<int, int> m;
    for (const Way &w : _snakes)
        m.insert(w.from, w.to);
    return m;
}

LivingSnake *SnlLiving::snake_at(int head) const
{
    // Returns null when no snake has its head on this cell or its node is gone, so callers must
    // check. Position 0 never matches, since _ways lets in only cells from 1.
    for (const Way &w : _snakes)
        if (w.from == head)
            return qobject_cast<LivingSnake *>(w.node.data());
    return nullptr;
}

LivingLadder *SnlLiving::ladder_at(int foot) const
{
    for (const Way &w : _ladders)
        if (w.from == foot)
            return qobject_cast<LivingLadder *>(w.node.data());
    return nullptr;
}

// ---- showing a state at once

void SnlLiving::_jump_to(const QJsonObject &state)
{
    // Shows a state with no animation. The order matters: the layout is built and the positions
    // are set before _restack, which asks stand() for snakes, and before _watch, which compares
    // the two.
    for (Actor *a : std::as_const(actors))
        a->reset();
    _moving.clear();
    const QJsonObject b = state.value(QLatin1String("BoardState")).toObject();
    const QJsonObject def = b.value(QLatin1String("Board")).toObject();
    // Rebuilt only for a different layout that is not empty. A state that carries no layout leaves
    // the snakes and ladders in place.
    if (def != layout && (!_built || !def.isEmpty()))
        _build(def);
    const QJsonArray players = b.value(QLatin1String("Players")).toArray();
    for (int i = 0; i < 4; ++i)
        pos[INDEX[i]] = players.at(i).toObject().value(QLatin1String("Position")).toInt();
    // The state counts players in INDEX order while set_turn takes an index into SEATS, so the
    // turn is converted through the seat's name.
    set_turn(int(SEATS.indexOf(_seat_at(b, b.value(QLatin1String("CurrentTurnIndex")).toInt()))));
    _settle_fire();
    // With external dice the match lays them itself, and the board must not draw a second pair.
    if (!external_dice) {
        const QList<int> dice = _ints(b.value(QLatin1String("PendingDiceValues"))).mid(0, 2);
        if (!dice.isEmpty())
            _lay_dice(dice);
    }
    _status(state);
    _restack();
    _watch();
}

void SnlLiving::_settle_fire()
{
    // The fire is lively while the seat to move still has its piece in the start area.
    if (fire)
        fire->set_lively(from_start() ? 1.0 : 0.0);
}

void SnlLiving::_status(const QJsonObject &s)
{
    const QJsonObject b = s.value(QLatin1String("BoardState")).toObject();
    const QJsonArray players = b.value(QLatin1String("Players")).toArray();
    for (int i = 0; i < 4; ++i) {
        const QJsonObject p = players.at(i).toObject();
        const QString seat = INDEX[i];
        _set_empty(seat, p.value(QLatin1String("PlayerId")).toString().isEmpty());
        if (Actor *a = actors.value(seat)) {
            a->set_frozen(p.value(QLatin1String("IsFrozen")).toBool());
            a->set_shielded(p.value(QLatin1String("HasShield")).toBool());
        }
    }
    QList<int> cells;
    for (const QJsonValue &v : b.value(QLatin1String("PowerCells")).toArray())
        cells << int(v.toObject().value(QLatin1String("Cell")).toDouble());
    // The seat passed to spot() can be empty, because it matters only for position 0 and these
    // cells are 1 or higher.
    _set_powers(cells, [this](int n) { return spot({}, n); }, 0.78);
}

void SnlLiving::_restack()
{
    QMap<int, QStringList> by_cell;
    for (const QString &seat : SEATS) {
        Actor *a = actors.value(seat);
        // A piece in the middle of a move keeps its place, and it is not counted among those
        // sharing a cell.
        if (!a || _busy_seat(seat))
            continue;
        const int n = pos.value(seat);
        if (n <= 0) {
            const StageCell c = spot(seat, 0);
            a->set_share_k(0.92);
            // Tiles count from 0, so -1 stands for no tile.
            a->set_tile(-1);
            a->place(c.p, c.s);
            // Only a piece with nothing else to do is turned and seated; those left of the fire
            // face 1 and the others -1, so they look at it from both sides.
            if (a->free_to_act()) {
                a->set_face(c.p.x() < FIRE_AT.x() ? 1.0 : -1.0);
                a->settle_as(QStringLiteral("sit"));
            }
            continue;
        }
        by_cell[n] << seat;
    }
    for (auto it = by_cell.begin(); it != by_cell.end(); ++it) {
        const QStringList &members = it.value();
        const int k = std::min<int>(4, int(members.size()));
        // Members are in SEATS order, so the same group always takes the same slots. Two pieces on
        // a cell of size 100 centred at 500, 400 are placed at 477, 395 and 523, 405 with a size
        // factor of 0.86.
        const QList<QPointF> offs = OFFS(k);
        for (int i = 0; i < members.size(); ++i) {
            Actor *a = actors.value(members[i]);
            const StageCell c = stand(members[i], it.key());
            a->set_share_k(SHARE(k));
            a->set_tile(it.key() - 1);
            a->place(c.p + offs.value(std::min(i, 3)) * c.s, c.s);
            a->settle_as(QStringLiteral("idle"));
        }
    }
}

void SnlLiving::_watch()
{
    for (const Way &w : std::as_const(_snakes)) {
        bool near = false;
        for (const QString &seat : SEATS) {
            const int n = pos.value(seat);
            // A snake is alert while a piece is one to six cells before its head: for a head on
            // 47, cells 41 to 46. A piece on the head cell itself does not count. For a head on 6
            // or lower the range takes in 0, so waiting pieces alert it.
            near = near || (n >= w.from - 6 && n <= w.from - 1);
        }
        if (auto *s = qobject_cast<LivingSnake *>(w.node.data()))
            s->set_alert(near);
    }
}

// ---- input

QString SnlLiving::_asks(const QJsonObject &s) const
{
    const QJsonObject b = s.value(QLatin1String("BoardState")).toObject();
    // Only the seat whose turn it is may act, and a board without a local seat never asks for
    // anything.
    if (_local_seat.isEmpty() || _seat_at(b, b.value(QLatin1String("CurrentTurnIndex")).toInt()) != _local_seat)
        return IDLE;
    // An open draft has to be answered first, so a single whole-number choice is enough to keep
    // the board idle.
    for (const QJsonValue &v : b.value(QLatin1String("PendingDraftChoices")).toArray())
        if (v.isDouble() && v.toDouble() == std::floor(v.toDouble()))
            return IDLE;
    for (const QJsonValue &p : b.value(QLatin1String("Players")).toArray())
        if (p.toObject().value(QLatin1String("HasWon")).toBool())
            return IDLE;
    // Checked before AwaitingCommit, so a state with both flags set asks for the roll.
    if (b.value(QLatin1String("NeedsRoll")).toBool())
        return ROLL;
    if (b.value(QLatin1String("AwaitingCommit")).toBool())
        return CHOOSE;
    return IDLE;
}

void SnlLiving::_open_input(const QJsonObject &state)
{
    const QString p = _asks(state);
    set_phase(p);
    if (p == CHOOSE) {
        const int here = pos.value(_local_seat);
        const int there = here + state.value(QLatin1String("BoardState")).toObject().value(QLatin1String("LastDiceValue")).toInt();
        // A roll past 100 does not move the piece: from 97 with a 5 the sum is 102, so its own
        // cell 97 is marked. The mark shows the cell reached by the dice, before any snake or
        // ladder.
        _show_choice(_local_seat, there > 100 ? here : there);
    }
}

void SnlLiving::_close_input()
{
    LivingBoard::_close_input();
    _clear_choice();
}

void SnlLiving::_show_choice(const QString &seat, int cell)
{
    Actor *a = actors.value(seat);
    if (!a)
        return;
    a->set_selectable(true);
    const StageCell c = stand(seat, cell);
    // _on_tap reads the destination and its size to accept a tap there as well as on the piece.
    _dest = c.p;
    _dest_s[seat] = c.s;
    // The start area has no cell outline to mark, and cell - 1 would be no valid index.
    if (!_marks || cell <= 0)
        return;
    const QJsonArray q = B.value(QLatin1String("cells")).toArray().at(cell - 1).toObject().value(QLatin1String("q")).toArray();
    BoardMarks::Quad quad;
    for (const QJsonValue &v : q) {
        const QPointF corner = _v(v);
        // Each corner is drawn a tenth of the way towards the standing point, keeping the mark
        // inside the cell's edge. A corner at x 100 with the point at 150 moves to 105.
        quad.points << corner + (c.p - corner) * 0.1;
    }
    quad.colour = QColor::fromRgbF(1.0f, 0.84f, 0.32f);
    _marks->set_quads({quad});
}

void SnlLiving::_clear_choice()
{
    for (Actor *a : std::as_const(actors))
        a->set_selectable(false);
    // Without a destination only a hit on the piece itself can count as a pick.
    _dest.reset();
    if (_marks)
        _marks->set_quads({});
}

bool SnlLiving::_on_tap(QPointF p)
{
    if (phase == CHOOSE) {
        Actor *a = actors.value(seats.value(turn));
        // The destination takes taps within half the cell's size from its middle, so a cell of
        // size 90 has a radius of 45.
        const double half = _dest_s.value(seats.value(turn), 100) / 2;
        const bool on_piece = a && a->hit_rect().contains(p);
        const bool on_dest = _dest && std::hypot(p.x() - _dest->x(), p.y() - _dest->y()) < half;
        if (on_piece || on_dest) {
            // The phase changes before the signal goes out, so a second tap finds the choice
            // closed and cannot ask for the commit twice.
            set_phase(MOVING);
            emit picked(0);
            return true;
        }
        return false;
    }
    // With external dice this board does not answer taps on a die. Otherwise the radius is the
    // die's full size, which gives a generous area around it.
    if (phase == ROLL && !external_dice) {
        const double s = B.value(QLatin1String("die")).toObject().value(QLatin1String("s")).toDouble(120);
        const QPointF d = die1()->at();
        if (std::hypot(p.x() - d.x(), p.y() - d.y()) < s) {
            set_phase(ROLLING);
            emit die_tapped();
            return true;
        }
    }
    return false;
}

void SnlLiving::_press(int cell, const QColor &c, double hold, double k)
{
    // Board cells count from 1 and the cell layer from 0. Position 0 has no cell to press and is
    // ignored.
    if (cells && cell >= 1)
        cells->press(cell - 1, c, hold, k);
}

Camp *SnlLiving::campfire() const
{
    return fire.data();
}
