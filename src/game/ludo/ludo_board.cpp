/*
 * Keeps the cells and pawns of the board findable by number, places them and applies the looks
 * they share. Lookups go through hashes that are rebuilt lazily: a change of children only sets
 * _dirty, and the next getter rebuilds. Everything placed uses the board's own unrotated
 * coordinates, so turning the board moves it all together, and apply_upright then turns pawns,
 * pickups and trophy back by the same angle. Pickup images form a pool that render_power_cells
 * grows, reuses and hides but doesn't shrink.
 */
#include "game/ludo/ludo_board.h"

#include "core/asset_resolver.h"
#include "core/dev_flags.h"
#include "core/json_read.h"
#include "core/log.h"
#include "game/ludo/ludo_cell.h"
#include "game/ludo/ludo_cell_config.h"
#include "game/ludo/ludo_token.h"
#include "shared/catalog/power_pickup_catalog.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_parts.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

LudoBoard::LudoBoard(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

QVariantList LudoBoard::cell_configs() const { return LudoCellLayout::generated_variant(); }

// Degrees clockwise that bring a colour's corner to the bottom left. Green already sits there, so
// it gets 0; Yellow starts at the bottom right, and a quarter turn clockwise takes it to the
// bottom left. None and unknown values leave the board unturned.
double LudoBoard::rotation_for(int color)
{
    switch (color) {
    case Green: return 0;
    case Yellow: return 90;
    case Blue: return 180;
    case Red: return -90;
    default: return 0;
    }
}

// The indexes come first because build_indexes also lays out the grid: the yard slots need their
// final positions before a pawn can be snapped to one. Subtracting half of LudoToken::SIZE turns a
// cell's centre into the pawn's top-left corner.
void LudoBoard::_ready()
{
    build_indexes();
    for (LudoCell *c : all_cells())
        c->apply_design(_design);
    for (LudoToken *t : all_tokens()) {
        t->apply_design(_design);
        // Until the game places them, pawns wait in their yard.
        if (LudoCell *slot = get_start_slot(t->token_color(), t->token_index()))
            t->snap_to(get_cell_center_local(slot) - QPointF(LudoToken::SIZE / 2, LudoToken::SIZE / 2));
    }
    apply_pawn_scale();
    if (DevFlags::debug_build() && window())
        window()->installEventFilter(this);
}

void LudoBoard::itemChange(ItemChange change, const ItemChangeData &value)
{
    // Only marks the indexes as stale, so adding many cells in a row costs one rebuild at the next
    // lookup instead of one for each child.
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        _dirty = true;
    UiControl::itemChange(change, value);
}

void LudoBoard::geometryChange(const QRectF &now, const QRectF &old)
{
    UiControl::geometryChange(now, old);
    // A pure move changes nothing inside the board, as the children are placed relative to it.
    if (now.size() == old.size())
        return;
    layout_grid();
    if (_local_color != None)
        setTransformOrigin(QQuickItem::Center);
    apply_pawn_scale();
}

bool LudoBoard::eventFilter(QObject *watched, QEvent *event)
{
    // Key repeat is ignored, so holding F3 switches the design once. The event still goes on to
    // the base class afterwards.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3
        && !static_cast<QKeyEvent *>(event)->isAutoRepeat() && isVisible()) {
        set_design(_design == 1 ? 0 : 1);
        Log::info(QStringLiteral("[LudoBoard] design → %1").arg(_design == 1 ? "Premium" : "Classic"));
    }
    return UiControl::eventFilter(watched, event);
}

QQuickItem *LudoBoard::token_container() const
{
    return UiParts::find_path(const_cast<LudoBoard *>(this), _token_container_path);
}

QQuickItem *LudoBoard::power_overlay_container() const
{
    return UiParts::find_path(const_cast<LudoBoard *>(this), _power_overlay_container_path);
}

void LudoBoard::set_focus_tint(const QColor &c)
{
    if (_focus_tint == c)
        return;
    _focus_tint = c;
    emit focus_tint_changed();
}

QQuickItem *LudoBoard::background() const
{
    return UiParts::find_path(const_cast<LudoBoard *>(this), QStringLiteral("Background"));
}

QList<LudoCell *> LudoBoard::all_cells() const
{
    QList<LudoCell *> out;
    for (QQuickItem *child : childItems())
        if (auto *c = qobject_cast<LudoCell *>(child))
            out.append(c);
    return out;
}

// Track and home path cells share one hash, so their track indices must not overlap; for a
// duplicate key the later child replaces the earlier one. Entries are QPointers, so a cell deleted
// since the last build reads as null.
void LudoBoard::build_indexes()
{
    _cells_by_track_index.clear();
    _start_slots.clear();
    _center_cells_by_owner.clear();
    _center_cell = nullptr;
    _tokens.clear();
    for (LudoCell *c : all_cells()) {
        switch (c->type()) {
        case LudoCellType::Track:
        case LudoCellType::HomePath:
            // A home path cell without a track index is left out and can't be found by number.
            if (c->track_index() >= 0)
                _cells_by_track_index.insert(c->track_index(), c);
            break;
        case LudoCellType::StartPosition:
            _start_slots.insert({c->cell_owner(), c->cell_index()}, c);
            break;
        case LudoCellType::Center:
            _center_cells_by_owner.insert(c->cell_owner(), c);
            // With several centre cells the last one becomes the general centre that get_center
            // returns.
            _center_cell = c;
            break;
        default:
            break;
        }
    }
    if (QQuickItem *box = token_container())
        for (QQuickItem *child : box->childItems())
            if (auto *t = qobject_cast<LudoToken *>(child))
                _tokens.insert({t->token_color(), t->token_index()}, t);
    _dirty = false;
    layout_grid();
}

// Centres a 15 x 15 grid on the board, using the width for both axes. At a width of 1040 a cell is
// about 64.25 and the margin about 38.13, so column 7 starts near 487.88 and its middle falls on
// 520, the centre of the board. Cells with a negative grid_x keep the place they have.
void LudoBoard::layout_grid()
{
    const double c = width() * CELL_FRACTION;
    const double o = (width() - 15 * c) / 2;
    for (LudoCell *cell : all_cells()) {
        if (cell->grid_x() < 0)
            continue;
        cell->setPosition(QPointF(o + cell->grid_x() * c, o + cell->grid_y() * c));
        cell->setSize(QSizeF(c, c));
    }
}

// LudoCell::apply_config asks its parent for a polish. Qt merges such requests, so configuring
// many cells leads to one layout before the next frame.
void LudoBoard::updatePolish()
{
    UiControl::updatePolish();
    layout_grid();
}

void LudoBoard::ensure_indexes()
{
    if (_dirty)
        build_indexes();
}

LudoCell *LudoBoard::get_cell_by_track_index(int i)
{
    ensure_indexes();
    return _cells_by_track_index.value(i);
}

LudoCell *LudoBoard::get_start_slot(int color, int cell_index)
{
    ensure_indexes();
    return _start_slots.value({color, cell_index});
}

LudoCell *LudoBoard::get_center()
{
    ensure_indexes();
    return _center_cell;
}

LudoCell *LudoBoard::get_center_for_color(int color)
{
    ensure_indexes();
    // Without a centre cell of this colour, the general centre is used, which may be null too.
    if (LudoCell *c = _center_cells_by_owner.value(color))
        return c;
    return _center_cell;
}

LudoToken *LudoBoard::get_token(int color, int token_index)
{
    ensure_indexes();
    return _tokens.value({color, token_index});
}

// Reads the container directly instead of the index, so pawns that share a colour and number are
// all returned.
QList<LudoToken *> LudoBoard::all_tokens()
{
    QList<LudoToken *> out;
    if (QQuickItem *box = token_container())
        for (QQuickItem *child : box->childItems())
            if (auto *t = qobject_cast<LudoToken *>(child))
                out.append(t);
    return out;
}

QPointF LudoBoard::get_cell_center_local(QQuickItem *cell) const
{
    if (!cell)
        return {};
    return cell->position() + QPointF(cell->width() / 2, cell->height() / 2);
}

void LudoBoard::clear_highlights()
{
    // set_highlighted restarts its state and signals even when nothing changes, so cells that are
    // already off are skipped.
    for (LudoCell *c : all_cells())
        if (c->highlighted())
            c->set_highlighted(false);
}

void LudoBoard::highlight_tracks(const QVariantList &track_indices, int owner_color)
{
    clear_highlights();
    for (const QVariant &v : track_indices) {
        bool ok = false;
        const int i = v.toInt(&ok);
        if (!ok)
            continue;
        // CENTER_INDEX stands for the centre and isn't looked up as a track; owner_color only
        // matters for this entry. Indices without a cell are ignored.
        LudoCell *c = i == CENTER_INDEX ? get_center_for_color(owner_color) : get_cell_by_track_index(i);
        if (c)
            c->set_highlighted(true);
    }
}

// A board 520 wide gives 0.5. Before it has a width the scale is 1, so nothing collapses to zero
// size.
double LudoBoard::pawn_scale() const { return width() > 0 ? width() / KIT_BOARD_PX : 1.0; }

// Resizes around the image's centre so that it stays on its cell. At scale 0.5 the side is 24, and
// an image of 48 at (100, 100) moves to (112, 112), with its centre still at (124, 124).
void LudoBoard::size_pickup(QQuickItem *image) const
{
    const double side = PICKUP_PX * pawn_scale();
    const QPointF c = image->position() + QPointF(image->width() / 2, image->height() / 2);
    image->setSize(QSizeF(side, side));
    image->setPosition(c - QPointF(side / 2, side / 2));
    image->setTransformOrigin(QQuickItem::Center);
}

void LudoBoard::apply_pawn_scale()
{
    const double s = pawn_scale();
    for (LudoToken *t : all_tokens())
        t->set_pawn_scale(s);
    for (const auto &p : _pickups)
        if (p)
            size_pickup(p);
}

// Prefers the board's own picture for the selected pickup, then the catalogue's picture, then the
// fallback, whose existence isn't checked here.
QString LudoBoard::pickup_icon_path()
{
    const QString own = QStringLiteral("assets/ui/b/icons/icon_pickup_%1.png").arg(PowerPickupCatalog::selected_key());
    if (AssetResolver::exists(own))
        return own;
    const QString chosen = PowerPickupCatalog::path_for(PowerPickupCatalog::selected_key());
    return AssetResolver::exists(chosen) ? chosen : PowerPickupCatalog::FALLBACK_PATH;
}

QQuickItem *LudoBoard::make_pickup(int index)
{
    QQuickItem *layer = power_overlay_container();
    QQmlEngine *engine = qmlEngine(this);
    if (!layer || !engine)
        return nullptr;
    QQmlComponent component(engine, QUrl(PICKUP_SCENE));
    QObject *obj = component.createWithInitialProperties(
        {{QStringLiteral("source"), AssetResolver::resolve_url(pickup_icon_path())}}, engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(obj);
    if (!item) {
        qWarning().noquote() << "LudoBoard: cannot make a pickup" << component.errorString();
        delete obj;
        return nullptr;
    }
    // C++ ownership keeps the QML garbage collector from deleting the item; the parent set below
    // deletes it along with the layer.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setObjectName(QStringLiteral("PowerOverlay_%1").arg(index));
    item->setParent(layer);
    item->setParentItem(layer);
    item->setSize(QSizeF(PICKUP_PX, PICKUP_PX));
    size_pickup(item);
    // A pickup made after the board was turned needs the counter-turn at once, since apply_upright
    // only reaches those that already exist.
    item->setRotation(-rotation());
    Tween *pulse = Tween::create(item);
    pulse->track(item, "pulse", 1.1, 0.4, QEasingCurve::InOutSine)
        ->then()
        ->track(item, "pulse", 1.0, 0.4, QEasingCurve::InOutSine)
        ->set_loops(0);
    return item;
}

QList<QQuickItem *> LudoBoard::pickup_images() const
{
    QList<QQuickItem *> out;
    for (const auto &p : _pickups)
        if (p)
            out.append(p);
    return out;
}

// Image i shows record i, and images beyond the list are hidden for later reuse. If an image can't
// be made, the method returns before it touches the remembered tracks or moves any image.
void LudoBoard::render_power_cells(const QVariantList &cells)
{
    if (!power_overlay_container())
        return;
    const int n = int(cells.size());
    while (_pickups.size() < n) {
        QQuickItem *img = make_pickup(int(_pickups.size()));
        if (!img)
            return;
        _pickups.append(img);
    }
    QList<int> tracks;
    QSet<int> now;
    for (const QVariant &v : cells) {
        const QVariantMap m = v.toMap();
        const int t = JsonRead::whole_of(m.value(QStringLiteral("TrackIndex"), 0));
        tracks.append(t);
        now.insert(t);
    }
    // Copied before it is overwritten, to tell new pickups from those that were there. After
    // tracks 5 and 20, a list of 20 and 33 pops in only 33, even though 20 now uses another image.
    // The first render pops nothing, as _rendered is still false.
    const QSet<int> previous = _last_pickup_tracks;
    const bool pop_new = _rendered;
    _last_pickup_tracks = now;
    _rendered = true;
    for (int i = 0; i < _pickups.size(); ++i) {
        QQuickItem *img = _pickups[i];
        if (!img)
            continue;
        if (i >= n) {
            img->setVisible(false);
            continue;
        }
        LudoCell *cell = get_cell_by_track_index(tracks[i]);
        if (!cell) {
            img->setVisible(false);
            continue;
        }
        const QPointF c = get_cell_center_local(cell);
        img->setPosition(c - QPointF(img->width() / 2, img->height() / 2));
        img->setVisible(true);
        if (pop_new && !previous.contains(tracks[i])) {
            // A pickup icon this board made: it pops in from nothing.
            img->setProperty("pop", 0.0);
            Tween::create(img)->track_from(img, "pop", 0.0, 1.0, 0.3, QEasingCurve::OutBack);
        }
    }
}

void LudoBoard::refresh_power_pickup_icons()
{
    const QUrl url = AssetResolver::resolve_url(pickup_icon_path());
    // Pickup icons this board made take the current picture.
    for (const auto &p : _pickups)
        if (p)
            p->setProperty("source", url);
}

// A negative colour removes the marker. For an unchanged colour the old decal isn't cleared first
// but set again, which is how apply_upright refreshes its angle. The trophy needs a centre cell
// owned by that colour; the general centre is not used instead.
void LudoBoard::set_goal_marker(int color)
{
    if (color != _goal_color && _goal_cell)
        _goal_cell->set_decal(QString());
    _goal_color = color;
    _goal_cell = nullptr;
    if (color >= 0) {
        ensure_indexes();
        if (LudoCell *c = _center_cells_by_owner.value(color)) {
            c->set_decal(TrophyDecal, -rotation());
            _goal_cell = c;
        }
    }
    // goal_color shares this notify signal with local_color.
    emit local_color_changed();
}

void LudoBoard::apply_upright()
{
    const double counter = -rotation();
    for (LudoToken *t : all_tokens())
        t->set_upright_compensation(counter);
    for (const auto &p : _pickups)
        if (p)
            p->setRotation(counter);
    if (_goal_color >= 0)
        set_goal_marker(_goal_color);
}

// The turn must be set before apply_upright, which reads rotation() to work out the opposite
// angle: Yellow turns the board by 90, so its pawns and pickups get -90.
void LudoBoard::set_local_color(int color)
{
    _local_color = color;
    setTransformOrigin(QQuickItem::Center);
    setRotation(rotation_for(color));
    apply_upright();
    emit local_color_changed();
}

void LudoBoard::set_design(int value)
{
    _design = value;
    for (LudoCell *c : all_cells())
        c->apply_design(value);
    for (LudoToken *t : all_tokens())
        t->apply_design(value);
    // Sets the trophy again after the cells have taken the new design.
    if (_goal_color >= 0)
        set_goal_marker(_goal_color);
    emit design_changed();
}
