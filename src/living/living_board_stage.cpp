// The living board's stage: the scene's parts, the board data file, the fit into the
// screen, the seats' characters and stands, the arena paint, the power gems and the
// frame step (the queue is in living_board.cpp, the effects in living_board_fx.cpp).

#include "living/living_board.h"

#include "core/asset_resolver.h"
#include "core/frame_ticker.h"
#include "core/log.h"
#include "living/banter_director.h"
#include "living/board_cells.h"
#include "living/board_marks.h"
#include "living/board_swarm.h"
#include "living/look_material.h"
#include "living/power_gem.h"
#include "living/sprite_item.h"
#include "shared/ui/tween.h"

#include <QFile>
#include <QJsonDocument>
#include <QLineF>

#include <cmath>

namespace {

// A finite positive number of the array at i, or none.
std::optional<double> number_at(const QJsonArray &a, int i)
{
    // An index past the end gives an undefined value, which isDouble rejects, so short arrays need
    // no length test. Callers add their own test where the sign matters.
    const QJsonValue v = a.at(i);
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return std::nullopt;
    return v.toDouble();
}

} // namespace

const QMap<QString, QColor> &LivingBoard::SEAT_COLORS()
{
    // Built once, on the first call, from the looks' seat colours plus the two extra keys; later
    // calls return the same map.
    static const QMap<QString, QColor> t = [] {
        QMap<QString, QColor> m = Looks::SEATS;
        m.insert(QStringLiteral("light"), QColor(0xF2, 0xDD, 0xB0));
        m.insert(QStringLiteral("dark"), QColor(0xC0, 0x7A, 0x48));
        return m;
    }();
    return t;
}

LivingBoard::LivingBoard(QQuickItem *parent)
    : UiControl(parent), _plate_paint(new PlatePaint(this)), _die1(new OwnDie(this)), _die2(new OwnDie(this)),
      _rng(QRandomGenerator::global()->generate())
{
    mark_scene_root();
    setAcceptedMouseButtons(Qt::LeftButton);
    _die2->set_shown(false);
}

LivingBoard::~LivingBoard()
{
    // The ticker's callback holds a bare pointer to this board, so it must be removed before the
    // board goes.
    if (_tick_id)
        FrameTicker::Instance()->remove(_tick_id);
}

void LivingBoard::_ready()
{
    _stage = required_item(QStringLiteral("Stage"));
    _actors_layer = required_item(QStringLiteral("Actors"));
    // A part of another type casts to null, which is why the effects test _marks and _fx before
    // using them.
    _marks = qobject_cast<BoardMarks *>(required_item(QStringLiteral("Marks")));
    _fx = qobject_cast<FxLayer *>(required_item(QStringLiteral("Fx")));
    _die_item = qobject_cast<StageSprite *>(part(QStringLiteral("Die")));
    _die2_item = qobject_cast<StageSprite *>(part(QStringLiteral("Die2")));
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { on_frame(dt); });
    _layout();
}

void LivingBoard::geometryChange(const QRectF &now_rect, const QRectF &old)
{
    UiControl::geometryChange(now_rect, old);
    // The fit depends on the size alone, so a mere move needs no new layout.
    if (now_rect.size() != old.size())
        _layout();
}

// ---- the board data file

bool LivingBoard::_load_board(const QString &dir)
{
    // Returns whether the file held a JSON object. Even when it returns false, every base value
    // has a default and the board counts as loaded, so it can still be laid out.
    _dir = dir.endsWith(u'/') ? dir : dir + u'/';
    B = {};
    const QString path = _dir + BOARD_FILE;
    QFile f(AssetResolver::resolve(path));
    QJsonParseError err{};
    const QJsonDocument doc = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll(), &err) : QJsonDocument();
    if (doc.isObject())
        B = doc.object();
    else
        Log::warn(QStringLiteral("living board: cannot read {path}, the stage keeps its defaults"), {{QStringLiteral("path"), path}});
    // A picture already chosen, for instance through set_plate_source, is kept over the folder's
    // own.
    if (_plate_source.isEmpty())
        _plate_source = _dir + PLATE_FILE;

    // The base keys, each checked; what is missing or unusable takes a default that shows
    // the whole plate.
    const QJsonArray plate = B.value(QLatin1String("plate")).toArray();
    const auto pw = number_at(plate, 0), ph = number_at(plate, 1);
    if (pw && ph && *pw > 0 && *ph > 0) {
        _plate = QSizeF(*pw, *ph);
    } else {
        const QSizeF px = StageDraw::picture_size(_plate_source);
        _plate = px.isEmpty() ? QSizeF(1024, 1024) : px;
        Log::warn(QStringLiteral("living board: board.json has no usable plate, {w} x {h} taken"),
                  {{QStringLiteral("w"), _plate.width()}, {QStringLiteral("h"), _plate.height()}});
    }
    const QJsonArray view = B.value(QLatin1String("view")).toArray();
    const auto vy = number_at(view, 1), vh = number_at(view, 3);
    if (vy && vh && *vh > 0) {
        // Only the top and the height are required: a missing left becomes 0 and a missing width
        // the plate's.
        _view_rect = QRectF(number_at(view, 0).value_or(0), *vy, number_at(view, 2).value_or(_plate.width()), *vh);
    } else {
        _view_rect = QRectF(QPointF(0, 0), _plate);
        Log::warn(QStringLiteral("living board: board.json has no usable view, the whole plate taken"));
    }
    const QJsonArray need = B.value(QLatin1String("need")).toArray();
    const auto nl = number_at(need, 0), nr = number_at(need, 1);
    // The right edge must lie beyond the left one, as _layout fits the width between them into the
    // board.
    if (nl && nr && *nr > *nl) {
        _need_l = *nl;
        _need_r = *nr;
    } else {
        _need_l = 0;
        _need_r = _plate.width();
        Log::warn(QStringLiteral("living board: board.json has no usable need, the plate's width taken"));
    }
    _plate_paint->set_plate_px(_plate);
    // Must come before the _layout call below, which returns at once while the board is not
    // loaded.
    _loaded = true;
    const QString sway = _dir + SWAY_FILE;
    // In calm mode, or without the file, the map is cleared, so one from an earlier load does not
    // linger.
    _plate_paint->set_sway_map(!calm && AssetResolver::exists(sway) ? sway : QString());
    emit board_changed();
    _dress_dice();
    _layout();
    return doc.isObject();
}

// Any row or entry that is missing, not a number or not finite, or a map that cannot be inverted,
// gives the identity and sets ok to false. ok may be null.
QTransform LivingBoard::_homography(const QJsonValue &h, bool *ok)
{
    const QJsonArray rows = h.toArray();
    // Kept in the file's order, row then column. The x shift, for example, is read into m[0][2]
    // and passed as the seventh argument of QTransform, its m31.
    double m[3][3] = {};
    bool good = rows.size() == 3;
    for (int r = 0; good && r < 3; ++r) {
        const QJsonArray row = rows.at(r).toArray();
        good = row.size() == 3;
        for (int c = 0; good && c < 3; ++c) {
            const auto v = row.at(c);
            good = v.isDouble() && std::isfinite(v.toDouble());
            m[r][c] = v.toDouble();
        }
    }
    // Rows act on (x, y, 1) as a column; QTransform works on rows, so it takes the transpose.
    const QTransform t(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]);
    // A determinant this close to zero means the map flattens the plane, so there would be no way
    // back from the screen to the board.
    good = good && std::isfinite(t.determinant()) && std::abs(t.determinant()) > 1e-12;
    if (ok)
        *ok = good;
    if (!good) {
        Log::warn(QStringLiteral("living board: a projection that is not a usable 3 x 3 map, the identity taken"));
        return QTransform();
    }
    return t;
}

void LivingBoard::set_plate_source(const QString &path)
{
    if (path == _plate_source)
        return;
    _plate_source = path;
    emit board_changed();
}

QUrl LivingBoard::plate_url() const
{
    return _plate_source.isEmpty() ? QUrl() : AssetResolver::resolve_url(_plate_source);
}

QUrl LivingBoard::sway_url() const
{
    return _plate_paint->sway_map().isEmpty() ? QUrl() : AssetResolver::resolve_url(_plate_paint->sway_map());
}

// A missing or unusable coordinate becomes 0, so a value that is no array gives the point (0, 0).
QPointF LivingBoard::_v(const QJsonValue &pair)
{
    const QJsonArray a = pair.toArray();
    return QPointF(number_at(a, 0).value_or(0), number_at(a, 1).value_or(0));
}

// ---- layout

void LivingBoard::_layout()
{
    const QSizeF vs = size();
    // Several callers may come before the data or the size is there. Each of them calls again when
    // its part changes, so returning early loses nothing.
    if (!_loaded || vs.width() <= 0 || vs.height() <= 0)
        return;
    const double vh = std::max(_view_rect.height(), 1.0);
    const double nw = std::max(_need_r - _need_l, 1.0);
    // The smaller scale wins, so both the view's height and the needed width fit. A view 800 high
    // and a need of 100 to 900 in a board of 1000 x 600 give min(0.75, 1.25) = 0.75.
    _k = std::min(vs.height() / vh, vs.width() / nw);
    // lo puts the need's left edge on the board's left side, hi its right edge on the right side;
    // any x between shows both. In the same example they are -75 and 325.
    const double lo = -_need_l * _k, hi = vs.width() - _need_r * _k;
    // Centres the plate as far as the need allows: a plate 1024 wide at scale 0.75 gives 500 - 384
    // = 116, within the limits. Ordering lo and hi keeps std::clamp valid if rounding swaps them.
    const double x = std::clamp(vs.width() / 2 - _plate.width() / 2 * _k, std::min(lo, hi), std::max(lo, hi));
    const double y = (vs.height() - vh * _k) / 2 - _view_rect.y() * _k;
    _stage_pos = QPointF(x, y);
    _ends_shown = y > 0.5;
    // Stays true once the ends have been shown, even if a later fit hides them again.
    _ends_made = _ends_made || _ends_shown;
    emit stage_changed();
}

// Maps plate points to the scene: scale, then stage position, then the item's own place. With a
// scale of 0.5 and a position of (100, 20), the point (40, 60) lands on (120, 50) in the board.
QTransform LivingBoard::_view() const
{
    QTransform local;
    local.translate(_stage_pos.x(), _stage_pos.y());
    local.scale(_k, _k);
    return local * itemTransform(nullptr, nullptr);
}

QRectF LivingBoard::_box(const QList<QPointF> &points) const
{
    if (points.isEmpty())
        return {};
    // By hand: QRectF::united skips zero-size rectangles, which points are.
    const QTransform v = _view();
    // Starts from the first mapped point and not from an empty rectangle, which would pull the
    // origin into the box.
    const QPointF f = v.map(points.first());
    double l = f.x(), t = f.y(), r = f.x(), b = f.y();
    for (const QPointF &p : points) {
        const QPointF q = v.map(p);
        l = std::min(l, q.x());
        t = std::min(t, q.y());
        r = std::max(r, q.x());
        b = std::max(b, q.y());
    }
    return QRectF(QPointF(l, t), QPointF(r, b));
}

QPointF LivingBoard::_under(const QPointF &board_point) const
{
    // Works in the board item's own coordinates, not the scene's as _view does. The floor avoids a
    // division by zero before the first layout.
    return (board_point - stage_at()) / std::max(_k, 1e-6);
}

QRectF LivingBoard::board_rect() const
{
    return _box(_field());
}

double LivingBoard::dice_px(int n) const
{
    const QRectF r = dice_rect(n);
    // Two dice share the width, so it is divided by more. A 160 x 160 rectangle gives 50 for two
    // dice, while one die comes to about 110 and is held at 96.
    const double px = n >= 2 ? std::min(r.height() / 1.8, r.width() / 3.2) : std::min(r.height() / 1.46, r.width() / 1.46);
    return std::clamp(px, 40.0, 96.0);
}

QRectF LivingBoard::piece_rect(const QString &seat, int idx) const
{
    Actor *a = piece_node(seat, idx);
    if (!a)
        return {};
    // All four corners are passed, so the box still encloses the piece if the board is rotated. A
    // seat and index with no piece give an empty rectangle.
    const QRectF r = a->hit_rect();
    return _box({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
}

// ---- seats, looks and stands

QString LivingBoard::_sheet_dir(const QString &seat) const
{
    const QString own = looks.value(seat);
    // Only a seat that is not taken and has no look borrows, and it takes that of the first taken
    // seat with one, in the order of seats. A taken seat without a look gets the default.
    if (!_taken(seat) && own.isEmpty()) {
        for (const QString &other : seats)
            if (!looks.value(other).isEmpty() && _taken(other))
                return Looks::dir(looks.value(other));
    }
    return Looks::dir(own.isEmpty() ? Looks::DEFAULT : own);
}

const LookSheet &LivingBoard::_sheet(const QString &folder)
{
    // Loads a sheet on first use. The reference points into the cache, so do not hold it across
    // calls that load or drop sheets.
    auto it = _sheets.find(folder);
    if (it == _sheets.end())
        it = _sheets.insert(folder, Looks::load_sheet(folder));
    return *it;
}

LookMaterial *LivingBoard::_seat_mat(const QString &seat)
{
    // One material serves all actors of a seat, so a single tint reaches them all. If it has been
    // destroyed, the pointer reads null and a new one is made.
    QPointer<LookMaterial> &m = _seat_mats[seat];
    if (!m)
        m = Looks::seat_material(seat, this);
    return m;
}

LookMaterial *LivingBoard::_stand_mat(const QString &seat)
{
    QPointer<LookMaterial> &m = _stand_mats[seat];
    if (!m)
        m = Looks::stand_material(seat, this);
    return m;
}

Actor *LivingBoard::new_actor(const QString &seat)
{
    auto *a = new Actor(_actors_layer ? _actors_layer.data() : static_cast<QQuickItem *>(this));
    const LookSheet &sheet = _sheet(_sheet_dir(seat));
    LookMaterial *m = _seat_mat(seat);
    Looks::tint(m, sheet);
    a->setup_sheet(seat, sheet.tex, sheet.meta, SEAT_COLORS().value(seat, Looks::seat_colour(seat)), m);
    // Being in people is what lets later changes of look, skin, presence and frost find this
    // actor.
    people << a;
    _stand(a);
    a->setVisible(_taken(seat));
    return a;
}

void LivingBoard::_stand(Actor *a)
{
    // The position in SKINS picks the picture among the stands; a key that is not in the list
    // gives -1 and removes the stand.
    const int kind = Looks::SKINS.indexOf(skins.value(a->seat()));
    if (kind < 0)
        a->set_stand(QString(), 0, nullptr);
    else
        a->set_stand(Looks::STANDS, kind, _stand_mat(a->seat()));
}

void LivingBoard::_dress_seat(const QString &seat)
{
    const LookSheet &sheet = _sheet(_sheet_dir(seat));
    LookMaterial *m = _seat_mat(seat);
    Looks::tint(m, sheet);
    for (Actor *a : std::as_const(people))
        if (a->seat() == seat)
            a->dress(sheet.tex, sheet.meta, m);
}

void LivingBoard::_drop_unused_sheets()
{
    // Asks _sheet_dir for each seat, so sheets in use through borrowing are kept too. Call it
    // after the actors have been dressed again, as set_look does.
    QSet<QString> used;
    for (const QString &seat : std::as_const(seats))
        used.insert(_sheet_dir(seat));
    for (auto it = _sheets.begin(); it != _sheets.end();)
        it = used.contains(it.key()) ? std::next(it) : _sheets.erase(it);
}

void LivingBoard::set_look(const QString &seat, const QString &look)
{
    if (!known_seat(seat))
        return;
    // Stored before dressing, because _sheet_dir reads it to choose the folder.
    looks[seat] = Looks::resolve(look);
    _dress_seat(seat);
    // Seats that borrow a look follow the one they borrow from.
    for (const QString &other : std::as_const(seats))
        if (other != seat && looks.value(other).isEmpty() && !_taken(other))
            _dress_seat(other);
    _drop_unused_sheets();
}

void LivingBoard::set_skin(const QString &seat, const QString &key)
{
    if (!known_seat(seat))
        return;
    skins[seat] = key;
    // Taking the old material out makes _stand_mat build a new one for the new skin. Deletion is
    // deferred, so the stands can still hold the old one until the loop below replaces it.
    if (QPointer<LookMaterial> old = _stand_mats.take(seat))
        old->deleteLater();
    for (Actor *a : std::as_const(people))
        if (a->seat() == seat)
            _stand(a);
}

void LivingBoard::set_arena(const QString &id)
{
    arena = Arenas::known(id) ? id : Arenas::DEFAULT;
    // Before the data or the set-up is there, only the choice is stored; _finish_setup paints it
    // later.
    if (!B.isEmpty() || _setup_done)
        _tint_place();
}

void LivingBoard::_tint_place()
{
    Arenas::paint(_plate_paint, arena, _field());
    if (_motes)
        _motes->set_color(Arenas::motes(arena));
    emit board_changed();
}

QColor LivingBoard::band_color() const
{
    // The bands are drawn in the classic dark, tinted by the arena's ratio to it.
    const QVector3D r = Arenas::dark(arena);
    const QColor d = Arenas::CLASSIC_DARK;
    // Each channel is multiplied by its ratio, so 0.5 halves the red; the clamp catches ratios
    // that would lift a channel above 1.
    return QColor::fromRgbF(std::clamp(float(d.redF() * r.x()), 0.0f, 1.0f), std::clamp(float(d.greenF() * r.y()), 0.0f, 1.0f),
                            std::clamp(float(d.blueF() * r.z()), 0.0f, 1.0f));
}

bool LivingBoard::known_seat(const QString &seat) const
{
    if (seats.contains(seat))
        return true;
    Log::warn(QStringLiteral("living board: unknown seat {seat} skipped"), {{QStringLiteral("seat"), seat}});
    return false;
}

void LivingBoard::set_present(const QString &seat, bool on)
{
    if (!known_seat(seat))
        return;
    // Kept apart from empty: a seat is taken only when neither flag is set, so coming back does
    // not fill a seat that is marked empty.
    _away[seat] = !on;
    _seat_changed(seat);
}

void LivingBoard::_seat_changed(const QString &seat)
{
    const bool taken = _taken(seat);
    for (Actor *a : std::as_const(people))
        if (a->seat() == seat)
            a->setVisible(taken);
    // A seat without a look of its own may borrow another now.
    for (const QString &other : std::as_const(seats))
        if (looks.value(other).isEmpty())
            _dress_seat(other);
    _drop_unused_sheets();
}

void LivingBoard::_set_empty(const QString &seat, bool on)
{
    // An unchanged value returns early and spares dressing the borrowing seats again.
    if (!known_seat(seat) || empty.value(seat, false) == on)
        return;
    empty[seat] = on;
    _seat_changed(seat);
}

bool LivingBoard::_taken(const QString &seat) const
{
    return !empty.value(seat, false) && !_away.value(seat, false);
}

void LivingBoard::set_pickup_icon(const QString &texture)
{
    // Stored for gems made later, then given to those already on the board.
    pickup_icon = texture;
    for (const QPointer<PowerGem> &g : std::as_const(powers))
        if (g)
            g->set_icon(texture);
}

void LivingBoard::freeze_seat(const QString &seat, bool on)
{
    for (Actor *a : std::as_const(people))
        if (a->seat() == seat)
            a->set_frozen(on);
}

void LivingBoard::roll(bool big)
{
    // Only the glow is raised here. At 0.7 a second, a big roll's 0.9 fades in about 1.3 s and a
    // plain one in half a second.
    _flare = std::max(_flare, big ? 0.9 : 0.35);
}

int LivingBoard::_dice_count() const
{
    const QJsonObject b = now.value(QLatin1String("BoardState")).toObject();
    if (b.value(QLatin1String("DoubleDiceActive")).toBool())
        return 2;
    // Pending values count only once no roll is needed. Missing keys read as false or empty, which
    // leaves one die.
    if (!b.value(QLatin1String("NeedsRoll")).toBool() && b.value(QLatin1String("PendingDiceValues")).toArray().size() > 1)
        return 2;
    return 1;
}

// ---- gems

void LivingBoard::_set_powers(const QList<int> &list, const std::function<StageCell(int)> &spot, double size_k)
{
    // Gems whose cell has left the list go first, then new cells get theirs; a gem that stays is
    // not touched, so repeating the same list changes nothing.
    for (auto it = powers.begin(); it != powers.end();) {
        if (list.contains(it.key())) {
            ++it;
            continue;
        }
        if (it.value())
            it.value()->take();
        it = powers.erase(it);
        // The cue sounds for each gem removed, except while a jump is under way.
        if (!_jumping)
            _say(CUE_GAIN, seats.value(turn));
    }
    for (int cell : list) {
        if (powers.contains(cell) || !spot)
            continue;
        const StageCell d = spot(cell);
        auto *g = new PowerGem(_actors_layer ? _actors_layer.data() : static_cast<QQuickItem *>(this));
        g->setPosition(d.p - QPointF(0, 1));
        g->setup(GLOW_DOT, _add_mat(), d.s * size_k);
        g->set_icon(pickup_icon);
        // A guarded pointer, because _make_cells deletes and replaces the layer; a gem that
        // outlives its layer gets a lift of 0.
        QPointer<BoardCells> layer = cells;
        g->set_lift([layer, cell] { return layer ? layer->lift(cell) : 0.0; });
        powers.insert(cell, g);
    }
}

// ---- set-up of the props

BoardCells *LivingBoard::_make_cells(const QJsonArray &list)
{
    if (!_stage)
        return nullptr;
    delete cells;
    cells = new BoardCells(_stage);
    // Stacking order works only among siblings, so the marks must be a child of the stage too. It
    // keeps the cells beneath the marks.
    if (_marks)
        cells->stackBefore(_marks);
    cells->setup(_plate_source, list, _plate);
    return cells;
}

BanterDirector *LivingBoard::_make_banter(std::function<bool(Actor *)> on_board, std::function<int(Actor *, Actor *)> ahead)
{
    delete banter;
    banter = new BanterDirector(this);
    // The director gets the address of the list, not a copy, so actors added later are reachable
    // through it.
    banter->set_people(&people);
    banter->set_on_board(std::move(on_board));
    banter->set_ahead(std::move(ahead));
    return banter;
}

void LivingBoard::_finish_setup()
{
    // The ambience comes before the tint, since _tint_place colours the motes only if they exist.
    _add_ambience();
    _tint_place();
    _layout();
    // From here on _frame scatters glints, the first after 1.5 s, and set_arena repaints at once.
    _setup_done = true;
    _glint_in = 1.5;
}

void LivingBoard::_add_ambience()
{
    // flies doubles as the mark that this has run, so a second call adds nothing. The homes are
    // read here and must be filled beforehand.
    if (!_fx || flies)
        return;
    flies = new BoardSwarm(_fx);
    flies->dot = GLOW_DOT;
    flies->homes = fire_homes;
    flies->per_home = FLIES_PER_HOME;
    flies->radius_px = QPointF(6, 12);
    flies->additive = _add_mat();
    _motes = new BoardSwarm(_fx);
    _motes->dot = GLOW_DOT;
    _motes->homes = mote_homes;
    _motes->per_home = MOTES_PER_HOME;
    _motes->color = Arenas::CLASSIC_MOTES;
    _motes->radius_px = QPointF(3, 6);
    _motes->drift = QPointF(0, -14);
    _motes->blink = 0.2;
    _motes->alpha = 0.7;
    _motes->additive = _add_mat();
}

// ---- every frame

void LivingBoard::on_frame(double dt)
{
    // A hidden or detached board neither advances its clock nor wakes the ticker.
    if (!window() || !isVisible())
        return;
    _frame(dt);
    FrameTicker::Instance()->wake();
}

void LivingBoard::_frame(double dt)
{
    _t += dt;
    _flare = std::max(0.0, _flare - 0.7 * dt);
    _plate_paint->set_flare(_flare);
    _plate_paint->set_time(_t);
    // The shake is in plate units and loses 30 a second; multiplying by _k keeps the jolt in
    // proportion to the plate at any board size.
    _shake = calm ? 0.0 : std::max(0.0, _shake - 30 * dt);
    const QPointF jitter = _shake > 0 ? QPointF((_rng.generateDouble() * 2 - 1) * _shake * _k, (_rng.generateDouble() * 2 - 1) * _shake * _k)
                                      : QPointF();
    // Signals only a real change. The step back to no jitter counts as one, so the stage returns
    // to its exact place.
    if (jitter != _jitter) {
        _jitter = jitter;
        emit stage_changed();
    }
    // Swings between 0 and 1 about every 1.57 s. The glow's opacity then moves between 0.35 and
    // 0.6, and during ROLL the die swells by up to 5%.
    const double pulse = 0.5 + 0.5 * std::sin(4 * _t);
    QColor glow = SEAT_COLORS().value(seats.value(turn), Qt::white);
    glow.setAlphaF(float(0.35 + 0.25 * pulse));
    const double breath = phase == ROLL ? 1 + 0.05 * pulse : 1.0;
    if (glow != _die_glow || breath != _die_breath) {
        _die_glow = glow;
        _die_breath = breath;
        emit die_changed();
    }
    if (cells)
        for (Actor *a : std::as_const(people))
            a->set_ground(cells->lift(a->tile()));
    if (banter)
        banter->set_hold(phase == CHOOSE);
    if (_setup_done) {
        _glint_in -= dt;
        if (_glint_in <= 0) {
            // The next glint comes in 0.5 to 1.6 s, set before the cell is asked for, so having no
            // cell skips this turn without retrying every frame.
            _glint_in = 0.5 + 1.1 * _rng.generateDouble();
            if (const std::optional<StageCell> c = _glint_cell()) {
                const QPointF off((_rng.generateDouble() * 2 - 1) * 0.38 * c->s, (_rng.generateDouble() * 2 - 1) * 0.3 * c->s);
                _glint(c->p + off, c->s);
            }
        }
    }
}
