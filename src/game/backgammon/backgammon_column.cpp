/*
 * Keeps one stack of checkers, lays it out inside a container item and supplies the colours, ring
 * and marker that show the column's highlight state. set_beads grows or trims the stack, then
 * layout_beads places each checker in the slot computed by slot_rect. The ring, the marker and the
 * landing position use the same slots, so they agree with the layout. The last entry of _beads is
 * the top checker, and detach_top_bead can hand it to another parent item. Highlighted states
 * pulse through a FrameTicker callback, which is removed when the state goes back to Normal or
 * Disabled.
 */
#include "game/backgammon/backgammon_column.h"

#include "core/app_info.h"
#include "core/frame_ticker.h"
#include "core/log.h"
#include "game/backgammon/backgammon_bead.h"

#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>
#include <QtMath>

using Backgammon::PieceColor;

namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Scales the alpha the colour already has, so 0.5 with factor 0.65 gives 0.325 and a fully
// transparent colour stays transparent.
QColor with_alpha(QColor c, double factor)
{
    c.setAlphaF(float(qBound(0.0, c.alphaF() * factor, 1.0)));
    return c;
}

} // namespace

BackgammonColumn::BackgammonColumn(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    // Qt Quick items accept no mouse buttons by default, so without this mousePressEvent would not
    // be called.
    setAcceptedMouseButtons(Qt::LeftButton);
}

void BackgammonColumn::_ready()
{
    _container = required_item(QStringLiteral("BeadContainer"));
    if (_container) {
        // Slots are plain pixel values, not bindings, so a resized container needs a new layout.
        // It snaps, because a resize is not a move.
        connect(_container, &QQuickItem::widthChanged, this, [this] { layout_beads(false); });
        connect(_container, &QQuickItem::heightChanged, this, [this] { layout_beads(false); });
    }
    set_state(Normal);
    emit configured();
    layout_beads(false);
    // Fills the column with five white checkers so that it has something to show without a board.
    if (development_view) {
        configure(5, BottomUp, AppInfo::is_debug_build());
        set_beads(5, PieceColor::White, false);
        set_state(Available);
    }
}

BackgammonColumn::Geometry BackgammonColumn::geometry() const
{
    Geometry g;
    g.overlap = bead_overlap;
    g.width_ratio = bead_width_ratio;
    g.max_size = bead_max_size;
    g.tray = tray;
    g.bottom_up = _direction == BottomUp;
    return g;
}

// Until the container has a real size, the column's own size stands in for it. That may be empty
// too, which layout_beads handles.
QSizeF BackgammonColumn::container_size() const
{
    if (_container && _container->width() > 0 && _container->height() > 0)
        return _container->size();
    return size();
}

// Slot 0 lies at the base of the stack and higher indexes move away from it. count is the size of
// the whole stack, since a tall stack is squeezed to fit. The result is in container coordinates.
QRectF BackgammonColumn::slot_rect(int i, int count, QSizeF size, const Geometry &g)
{
    double H = size.height();
    const double W = size.width();
    const double b = qMin(std::floor(W * g.width_ratio), g.max_size);
    const double p = g.tray ? b * TRAY_PIECE : b;
    const double s = g.tray ? b * TRAY_STEP : b * g.overlap;
    // Keeps 0.3 of a piece height free at the lower edge of a tray, whichever way it stacks.
    if (g.tray)
        H -= 0.3 * p;
    // With H 200, p 40 and s 40, five pieces fit at full spacing. Eight pieces get a step of 160 /
    // 7, about 22.9, so the last one still ends exactly at the edge.
    const int fit = s > 0 ? qMax(1, int(std::floor((H - p) / s)) + 1) : 1;
    const double step = count > fit ? (H - p) / qMax(1, count - 1) : s;
    const double y = g.bottom_up ? H - p - i * step : i * step;
    const double x = W / 2.0 - b / 2.0;
    return QRectF(x, y, b, p);
}

QRectF BackgammonColumn::slot(int i, int count) const { return slot_rect(i, count, container_size(), geometry()); }

QColor BackgammonColumn::fill_color() const
{
    QColor base;
    switch (_state) {
    case Available: base = AVAILABLE_COLOR; break;
    case Selected: base = SELECTED_COLOR; break;
    case Destination: base = DESTINATION_COLOR; break;
    case Disabled: base = DISABLED_COLOR; break;
    default: base = NORMAL_COLOR; break;
    }
    return pulsing() ? with_alpha(base, lerp(0.65, 1.0, _pulse_k)) : base;
}

QColor BackgammonColumn::border_color() const
{
    QColor base = QColor::fromRgbF(0, 0, 0, 0);
    switch (_state) {
    case Available: base = AVAILABLE_BORDER; break;
    case Selected: base = SELECTED_BORDER; break;
    case Destination: base = DESTINATION_BORDER; break;
    default: break;
    }
    return pulsing() ? with_alpha(base, lerp(0.6, 1.0, _pulse_k)) : base;
}

QColor BackgammonColumn::ring_color() const
{
    // The alpha is replaced here, not scaled as in fill_color: a _pulse_k of 0.5 gives 0.85
    // whatever alpha the constant has.
    QColor c = SELECTED_BORDER;
    if (pulsing())
        c.setAlphaF(float(lerp(0.7, 1.0, _pulse_k)));
    return c;
}

void BackgammonColumn::configure(int point_idx, int direction, bool show_index)
{
    _point_index = point_idx;
    // Any value other than TopDown is taken as BottomUp.
    _direction = direction == TopDown ? TopDown : BottomUp;
    _show_index = show_index;
    emit configured();
    // Before that, _ready does the first layout itself once it has looked up the container.
    if (is_ready())
        layout_beads(false);
}

void BackgammonColumn::set_state(int state)
{
    // Out-of-range values are clamped to the nearest state instead of being rejected.
    _state = qBound(int(Normal), state, int(Disabled));
    if (_state == Available || _state == Selected || _state == Destination)
        start_pulse();
    else
        stop_pulse();
    place_marker();
    emit look_changed();
}

void BackgammonColumn::start_pulse()
{
    // A running pulse is kept, so going from Available to Selected neither restarts the rhythm nor
    // adds a second callback.
    if (_pulse_id)
        return;
    _pulse_id = FrameTicker::Instance()->add(this, [this](double dt) { pulse_frame(dt); });
    FrameTicker::Instance()->wake();
}

void BackgammonColumn::stop_pulse()
{
    if (_pulse_id)
        FrameTicker::Instance()->remove(_pulse_id);
    _pulse_id = 0;
    _pulse_t = 0.0;
    // Full strength is the resting value, so the next highlight does not begin from a leftover
    // phase.
    _pulse_k = 1.0;
}

void BackgammonColumn::pulse_frame(double dt)
{
    _pulse_t += 2.4 * dt;
    // Maps the sine from -1..1 to 0..1, the range the lerp calls in the colour methods expect.
    _pulse_k = 0.5 + 0.5 * std::sin(_pulse_t);
    emit look_changed();
    FrameTicker::Instance()->wake();
}

// Always returns a checker: if there is no QML engine or the scene does not yield a
// BackgammonBead, a plain C++ one is made instead.
BackgammonBead *BackgammonColumn::make_bead()
{
    QQuickItem *parent_item = _container ? _container.data() : this;
    QQmlEngine *engine = qmlEngine(this);
    BackgammonBead *bead = nullptr;
    if (engine) {
        // The component is loaded once per column and kept even when it has errors, so the warning
        // is logged once and not for each checker.
        if (!_bead_component) {
            _bead_component = new QQmlComponent(engine, QUrl(BEAD_SCENE), QQmlComponent::PreferSynchronous, this);
            if (_bead_component->isError())
                Log::warn(QStringLiteral("BackgammonColumn: checker scene: {error}"),
                          {{QStringLiteral("error"), _bead_component->errorString()}});
        }
        QObject *obj = _bead_component->beginCreate(qmlContext(this));
        bead = qobject_cast<BackgammonBead *>(obj);
        if (bead) {
            // The parent is set between beginCreate and completeCreate, so bindings in the scene
            // already see it when they are evaluated. The item parent controls drawing, the
            // QObject parent lifetime.
            bead->setParentItem(parent_item);
            bead->setParent(parent_item);
            _bead_component->completeCreate();
        } else {
            delete obj;
        }
    }
    if (!bead) {
        bead = new BackgammonBead(parent_item);
        bead->setParent(parent_item);
    }
    // Keeps the QML garbage collector from deleting a checker that _beads still refers to.
    QQmlEngine::setObjectOwnership(bead, QQmlEngine::CppOwnership);
    return bead;
}

void BackgammonColumn::set_beads(int count, PieceColor color, bool animate)
{
    count = qMax(0, count);
    while (_beads.size() > count) {
        QPointer<BackgammonBead> top = _beads.takeLast();
        if (top) {
            // deleteLater waits for the event loop, so the checker is taken out of the scene first
            // to make it disappear at once.
            top->setParentItem(nullptr);
            top->deleteLater();
        }
    }
    while (_beads.size() < count) {
        BackgammonBead *bead = make_bead();
        // A checker lower on the screen is drawn over the one above it.
        if (_direction == BottomUp && !_beads.isEmpty() && _beads.first())
            bead->stackBefore(_beads.first());
        _beads.append(bead);
    }
    // Reused checkers may still have the other colour, for example after a hit left the count at
    // 1, so the whole stack is recoloured.
    for (const auto &bead : std::as_const(_beads))
        if (bead) {
            bead->set_color(color);
            bead->set_tray(tray);
        }
    emit beads_changed();
    layout_beads(animate);
}

void BackgammonColumn::clear()
{
    for (const auto &bead : std::as_const(_beads))
        if (bead) {
            bead->setParentItem(nullptr);
            bead->deleteLater();
        }
    _beads.clear();
    emit beads_changed();
    refresh_top_and_marker();
}

void BackgammonColumn::layout_beads(bool animate)
{
    if (_beads.isEmpty()) {
        refresh_top_and_marker();
        return;
    }
    const QSizeF sz = container_size();
    if (sz.width() <= 0 || sz.height() <= 0) {
        // The flag lets repeated calls share one queued retry. The retry snaps, since checkers
        // that were never laid out have no position to travel from.
        if (!_layout_pending) {
            _layout_pending = true;
            QTimer::singleShot(0, this, [this] {
                _layout_pending = false;
                layout_beads(false);
            });
        }
        return;
    }
    const int n = int(_beads.size());
    for (int i = 0; i < n; ++i) {
        BackgammonBead *bead = _beads.at(i);
        if (!bead)
            continue;
        const QRectF r = slot(i, n);
        bead->setSize(r.size());
        bead->setImplicitWidth(r.width());
        bead->setImplicitHeight(r.height());
        if (animate)
            bead->tween_to(r.topLeft());
        else
            bead->snap_to(r.topLeft());
    }
    refresh_top_and_marker();
}

void BackgammonColumn::refresh_top_and_marker()
{
    // Setting the same value again is deliberate: the top checker may be a different one now, and
    // the enlargement has to follow it.
    set_top_selected(_top_selected);
    place_marker();
}

void BackgammonColumn::set_top_selected(bool on)
{
    _top_selected = on;
    // Every checker is reset first, otherwise a former top would stay enlarged; place_ring then
    // raises only the current one.
    for (const auto &bead : std::as_const(_beads))
        if (bead) {
            bead->setScale(1.0);
            bead->setZ(0);
        }
    place_ring();
}

void BackgammonColumn::place_ring()
{
    const bool was = _ring_visible;
    const QRectF old = _ring_rect;
    if (_top_selected && !_beads.isEmpty() && _beads.last()) {
        const int n = int(_beads.size());
        BackgammonBead *top = _beads.last();
        top->setTransformOrigin(QQuickItem::Center);
        top->setScale(TOP_SELECTED_SCALE);
        top->setZ(1);
        // Uses the slot and not the checker's position, so the ring is already at the final place
        // while the checker is still moving.
        const QRectF s = slot(n - 1, n);
        const QSizeF grown(s.width() * TOP_SELECTED_SCALE + 2 * TOP_RING_PAD,
                           s.height() * TOP_SELECTED_SCALE + 2 * TOP_RING_PAD);
        // Slots are relative to the container but the ring is relative to the column, hence the
        // shift.
        const QPointF offset = _container ? _container->position() : QPointF();
        _ring_rect = QRectF(s.center() + offset - QPointF(grown.width() / 2, grown.height() / 2), grown);
        _ring_visible = true;
    } else {
        _ring_visible = false;
    }
    if (was != _ring_visible || old != _ring_rect)
        emit marker_changed();
}

void BackgammonColumn::place_marker()
{
    const int n = int(_beads.size());
    QRectF s;
    bool show = false;
    const double width = _container ? _container->width() : this->width();
    if (width > 0) {
        if (_state == Available && n > 0) {
            s = slot(n - 1, n);
            show = true;
        } else if (_state == Destination) {
            // Marks the free place where the next checker would land. With three checkers that is
            // slot 3 of a stack of four; an empty column gives its base slot.
            s = slot(n, n + 1);
            show = true;
        }
    }
    const QPointF offset = _container ? _container->position() : QPointF();
    const QRectF r = show ? s.translated(offset).adjusted(-MARKER_PAD, -MARKER_PAD, MARKER_PAD, MARKER_PAD) : QRectF();
    if (show != _marker_visible || r != _marker_rect) {
        _marker_visible = show;
        _marker_rect = r;
        emit marker_changed();
    }
}

// Returns null when the stack is empty or its top has already been destroyed; in the second case
// the dead entry is still dropped. The remaining checkers stay where they are until the next
// layout.
BackgammonBead *BackgammonColumn::detach_top_bead(QQuickItem *reparent_to)
{
    if (_beads.isEmpty())
        return nullptr;
    QPointer<BackgammonBead> bead = _beads.takeLast();
    if (!bead) {
        refresh_top_and_marker();
        return nullptr;
    }
    bead->setScale(1.0);
    bead->setZ(0);
    if (reparent_to) {
        // The position is mapped before the parent changes, so that the checker stays at the same
        // spot on screen. The new parent also takes over its lifetime.
        const QPointF at = bead->parentItem() ? bead->parentItem()->mapToItem(reparent_to, bead->position())
                                              : bead->position();
        bead->setParentItem(reparent_to);
        bead->setParent(reparent_to);
        bead->snap_to(at);
    }
    emit beads_changed();
    refresh_top_and_marker();
    return bead;
}

std::optional<QPointF> BackgammonColumn::get_top_bead_global_position() const
{
    if (_beads.isEmpty() || !_beads.last() || !_beads.last()->parentItem())
        return std::nullopt;
    const BackgammonBead *top = _beads.last();
    // Gives the place where the checker is right now, even in the middle of a tween.
    return top->parentItem()->mapToScene(top->position());
}

QPair<QPointF, QSizeF> BackgammonColumn::get_next_bead_global_position() const
{
    const int n = int(_beads.size());
    // Spacing is computed for n + 1 checkers, so a flight ends where the next layout will put the
    // checker, even in a squeezed stack.
    const QRectF s = slot(n, n + 1);
    const QQuickItem *base = _container ? _container.data() : this;
    return {base->mapToScene(s.topLeft()), s.size()};
}

QRectF BackgammonColumn::stack_rect_global(int n) const
{
    if (n <= 0 || !_container)
        return {};
    // The first and last slots span the whole stack in either direction. n is the caller's number
    // and need not match the checkers present.
    const QRectF r = slot(0, n).united(slot(n - 1, n));
    return QRectF(_container->mapToScene(r.topLeft()), r.size());
}

QRectF BackgammonColumn::global_rect() const { return QRectF(mapToScene(QPointF(0, 0)), size()); }

void BackgammonColumn::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // The click is reported in every state, Disabled included, so the receiver has to decide
    // whether it counts.
    emit column_clicked(_point_index);
}
