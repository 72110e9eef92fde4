/*
 * Places, animates and styles one bead on the board. Its centre is held in board units; layout_box
 * turns that centre and the group scale into the item's position, size and stacking order, and
 * runs again when the centre, the scale, the tap cue or the parent's size changes. Tweens move the
 * bead by writing center_x, center_y and lift_u. The idle hop and the move hop share the lift and
 * its amplitude, so code that starts one has to mind the other. Setters emit change signals so
 * that the derived values are read again.
 */
#include "game/snakes_and_ladders/snl_token.h"

#include "core/asset_resolver.h"
#include "game/snakes_and_ladders/snl_board_seam.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_motion.h"
#include "singletons/audio/audio_manager.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QtMath>
#include <cmath>

// Mouse input stays off until set_targetable turns it on. The moves are installed only while both
// seam functions are empty, so functions set earlier are kept.
SnlToken::SnlToken(QQuickItem *parent) : PieceBase(parent)
{
    set_hop_duration(0.22);
    setAcceptedMouseButtons(Qt::NoButton);
    // The first bead fills the controller's seam with the awaitable moves.
    if (!SnlTokenMoves::move_to_center && !SnlTokenMoves::walk_along)
        install_moves();
}

SnlToken::~SnlToken()
{
    kill(_halo_tween);
    kill(_hop_tween);
    kill(_move_lift);
}

// The QPointer is already null if the tween was deleted elsewhere. Clearing it matters beyond
// cleanup: other methods test _hop_tween and _move_lift to see who is driving the lift.
void SnlToken::kill(QPointer<Tween> &t)
{
    if (t)
        t->kill();
    t = nullptr;
}

void SnlToken::set_pawns(const QVariantList &p)
{
    _pawns = p;
    emit pawns_changed();
    refresh_skin();
}

void SnlToken::set_player_index(int i)
{
    _player_index = i;
    emit player_index_changed();
    refresh_skin();
}

void SnlToken::set_color_index(int c)
{
    if (c == _color_index)
        return;
    _color_index = c;
    emit player_index_changed();
    refresh_skin();
}

void SnlToken::set_board_center(QPointF c)
{
    if (c == _center)
        return;
    _center = c;
    emit board_center_changed();
    layout_box();
}

void SnlToken::set_lift(double l)
{
    _lift = l;
    emit lift_changed();
}

// Maps progress 0..1 to one arc: 0 gives no lift, 0.5 the full _lift_amp, and 1 is back on the
// ground. _lift_amp must be set before a tween starts driving this.
void SnlToken::set_lift_u(double u)
{
    _lift_u = u;
    set_lift(std::sin(M_PI * u) * _lift_amp);
}

// Divides the lift by the box side in board units, giving a fraction of the box; negative means
// upwards.
double SnlToken::sprite_top() const { return -_lift / (PAWN * _scale); }
double SnlToken::halo_top() const { return 0.08 + sprite_top(); }

double SnlToken::shadow_alpha() const
{
    // The fade stops at half: lift 0 gives 0.55, lift 10 gives 0.4125, and 20 or more gives 0.275.
    // The shadow's size shrinks by the same factor.
    return 0.55 * (1.0 - std::min(std::max(_lift / 40.0, 0.0), 0.5));
}

QRectF SnlToken::shadow_rect() const
{
    const double kk = 1.0 - std::min(std::max(_lift / 40.0, 0.0), 0.5);
    const QPointF half = SHADOW_HALF * kk;
    return QRectF(SHADOW_C - half, SHADOW_C + half);
}

void SnlToken::on_parent_size() { layout_box(); }

void SnlToken::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemParentHasChanged) {
        // The old parent's signals are dropped first, otherwise its resizing would still lay out
        // this bead. A null item means the bead was taken out of its parent.
        disconnect(_pw);
        disconnect(_ph);
        if (value.item) {
            _pw = connect(value.item, &QQuickItem::widthChanged, this, &SnlToken::on_parent_size);
            _ph = connect(value.item, &QQuickItem::heightChanged, this, &SnlToken::on_parent_size);
        }
        layout_box();
    }
    PieceBase::itemChange(change, value);
}

void SnlToken::layout_box()
{
    // The box as fractions of the board, so it follows the board's size.
    const double w = PAWN * _scale / GRID;
    const QPointF c = _center / GRID;
    // BASE is the point inside the box, as a fraction, that must land on the centre. If w were
    // 0.1, BASE.x 0.5 and the centre 0.3, left would be 0.25.
    const double left = c.x() - BASE.x() * w;
    const double top = c.y() - BASE.y() * w;
    // Beads lower on the board are drawn over those above, in bands of 8 units: y 20 gives 2, y 31
    // gives 3. This is set before the parent check, so it holds without a parent too.
    setZ(std::floor(_center.y() / 8.0) + (_tap_cue ? TAP_Z : 0));
    QQuickItem *p = parentItem();
    if (!p)
        return;
    const QSizeF s = p->size();
    setX(left * s.width());
    setY(top * s.height());
    setSize(QSizeF(w * s.width(), w * s.height()));
    // The ring's points and width are computed from the item's size, so they must be read again
    // after a resize.
    emit ring_changed();
}

void SnlToken::set_targetable(bool on)
{
    if (on == _targetable)
        return;
    _targetable = on;
    setAcceptedMouseButtons(on ? Qt::LeftButton : Qt::NoButton);
    emit targetable_changed();
}

void SnlToken::mousePressEvent(QMouseEvent *e)
{
    if (_targetable && e->button() == Qt::LeftButton) {
        e->accept();
        emit clicked(this);
        return;
    }
    // Ignoring the press lets Qt offer it to other items under the pointer.
    e->ignore();
}

void SnlToken::set_tap_cue(bool on)
{
    kill(_hop_tween);
    // Killing the hop can leave the bead in mid-air, so it is set down, unless a move hop is
    // driving the lift.
    if (_lift != 0 && !_move_lift)
        set_lift(0);
    _tap_cue = on;
    layout_box();
    // With reduced motion only the hop is left out; the cue still affects stacking order, colours
    // and ring width.
    if (on && !UIMotion::reduced_motion()) {
        _lift_amp = TAP_HOP;
        _hop_tween = Tween::create(this)->track_from(this, "lift_u", 0.0, 1.0, 0.32)->pause(0.9)->set_loops(0);
    }
}

void SnlToken::set_flash(double k)
{
    k = std::clamp(k, 0.0, 1.0);
    // qFuzzyCompare is unreliable when a value is 0, so both sides are shifted by 1.
    if (qFuzzyCompare(1.0 + _flash, 1.0 + k))
        return;
    _flash = k;
    emit flash_changed();
}

void SnlToken::set_flash_color(const QColor &c)
{
    if (_flash_color == c)
        return;
    _flash_color = c;
    emit flash_changed();
}

QColor SnlToken::modulate() const
{
    // Blends each channel from white to the flash colour: at flash 0.5 a channel of 0.2 becomes
    // 0.6.
    const auto mix = [this](double white, double to) { return float(white + (to - white) * _flash); };
    return QColor::fromRgbF(mix(1, _flash_color.redF()), mix(1, _flash_color.greenF()), mix(1, _flash_color.blueF()), 1.0f);
}

void SnlToken::set_highlighted(bool h, bool tap_cue)
{
    // Repeated calls must not restart the pulse. When already off, the tap_cue argument makes no
    // difference; when on, only a changed cue goes through.
    if (h == _halo && (!h || _tap_cue == tap_cue))
        return;
    kill(_halo_tween);
    _halo = h;
    set_tap_cue(h && tap_cue);
    if (h) {
        // These start values equal the ones the second half of the pulse ends on, so the loop
        // repeats without a jump.
        _halo_alpha = 0.5;
        _ring_alpha = 0.55;
        _halo_tween = Tween::create(this)
                          ->track(this, "halo_alpha", 0.95, 0.5, QEasingCurve::InOutSine)
                          ->track(this, "ring_alpha", 1.0, 0.5, QEasingCurve::InOutSine)
                          ->then()
                          ->track(this, "halo_alpha", 0.5, 0.5, QEasingCurve::InOutSine)
                          ->track(this, "ring_alpha", 0.55, 0.5, QEasingCurve::InOutSine)
                          ->set_loops(0);
    } else {
        // An alpha of 0 makes ring_points return an empty list.
        _ring_alpha = 0;
    }
    emit highlight_changed();
    emit ring_changed();
}

QColor SnlToken::halo_color() const
{
    QColor c = _tap_cue ? TapCrystal : QColor::fromRgbF(1, 0.72, 0.16);
    c.setAlphaF(_halo_alpha);
    return c;
}

void SnlToken::set_halo_alpha(double a)
{
    _halo_alpha = a;
    emit highlight_changed();
}

void SnlToken::set_ring_alpha(double a)
{
    _ring_alpha = a;
    emit ring_changed();
}

QColor SnlToken::ring_color() const
{
    QColor c = _tap_cue ? TapCrystal : TargetGold;
    c.setAlphaF(std::clamp(_ring_alpha, 0.0, 1.0));
    return c;
}

double SnlToken::ring_width() const
{
    const double w = std::max(2.0, RING_WIDTH * width());
    // The minimum of 2 is applied before the factor, so a small bead with a tap cue gets a width
    // of 2.6.
    return _tap_cue ? 1.3 * w : w;
}

QVariantList SnlToken::ring_points() const
{
    QVariantList pts;
    if (_ring_alpha <= 0 || width() <= 1)
        return pts;
    const QPointF c(SHADOW_C.x() * width(), SHADOW_C.y() * height());
    const double rx = RING_HALF.x() * width();
    const double ry = RING_HALF.y() * height();
    // The loop includes RING_SEGMENTS itself, so the last point falls on the first and the ellipse
    // closes.
    for (int i = 0; i <= RING_SEGMENTS; ++i) {
        const double a = 2 * M_PI * i / RING_SEGMENTS;
        pts.append(QPointF(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a)));
    }
    return pts;
}

void SnlToken::set_dimmed(bool d)
{
    if (d == _dimmed)
        return;
    _dimmed = d;
    emit dimmed_changed();
}

void SnlToken::set_solo(bool solo) { set_group_size(solo ? 1 : 2); }

void SnlToken::set_group_size(int count)
{
    // A count of 1 or less uses the solo scale, 2 the group scale, and 3 or more the crowd scale.
    // set_solo(false) therefore means a group of two.
    const double s = count <= 1 ? SoloScale : count == 2 ? GroupScale : CrowdScale;
    if (s == _scale)
        return;
    _scale = s;
    layout_box();
    // sprite_top and halo_top divide by the scale, so they change even though the lift did not.
    emit lift_changed();
}

bool SnlToken::hop_running() const { return _hop_tween && _hop_tween->is_running(); }

void SnlToken::place_at(QPointF center)
{
    const QPointF d = center - _center;
    // Placing a cued bead where it already stands does nothing, so repeated layouts do not restart
    // its hop.
    if (_tap_cue && qFuzzyIsNull(d.x()) && qFuzzyIsNull(d.y()))
        return;
    // Tweens are stopped before the new centre is set; one still running would overwrite it on its
    // next step. The idle hop is started afresh below if the cue is on.
    stop_active_tween();
    kill(_move_lift);
    kill(_hop_tween);
    set_lift(0);
    set_board_center(center);
    if (_tap_cue && !UIMotion::reduced_motion()) {
        _lift_amp = TAP_HOP;
        _hop_tween = Tween::create(this)->track_from(this, "lift_u", 0.0, 1.0, 0.32)->pause(0.9)->set_loops(0);
    }
}

QCoro::Task<> SnlToken::move_to_center_async(QPointF center, double duration, Transition trans, Easing ease,
                                             QString sfx_event, bool hop)
{
    stop_active_tween();
    kill(_move_lift);
    play_sound(sfx_event);
    // A negative duration selects the default hop duration; 0 is taken as given.
    const double d = duration >= 0 ? duration : hop_duration();
    const QEasingCurve::Type curve = curve_of(trans, ease);
    Tween *tween = Tween::create(this);
    tween->track(this, "center_x", center.x(), d, curve)->track(this, "center_y", center.y(), d, curve);
    if (hop) {
        // The idle hop writes the same lift_u and uses the same amplitude, so it has to end before
        // the move hop begins.
        kill(_hop_tween);
        _lift_amp = HOP_LIFT;
        _move_lift = Tween::create(this)->track_from(this, "lift_u", 0.0, 1.0, d);
    }
    _active_tween = tween;
    // The bead may be destroyed while the coroutine is suspended, so members are reached through
    // this guarded pointer afterwards. The lift is reset only if no idle hop is driving it.
    QPointer<SnlToken> self(this);
    co_await _await_tween(tween);
    if (self && !self->_hop_tween)
        self->set_lift(0);
}

// Builds one tween with a step per point: the x and y tracks of a step run together, and then()
// opens the next. Three points at 0.2 take 0.6 seconds. An empty list returns before the running
// move is stopped.
QCoro::Task<> SnlToken::walk_along_async(QVariantList points, double per_hop, Transition trans, Easing ease)
{
    if (points.isEmpty())
        co_return;
    stop_active_tween();
    const double d = per_hop < 0 ? hop_duration() : per_hop;
    const QEasingCurve::Type curve = curve_of(trans, ease);
    Tween *tween = Tween::create(this);
    for (int i = 0; i < points.size(); ++i) {
        const QPointF p = points.at(i).toPointF();
        if (i > 0)
            tween->then();
        tween->track(this, "center_x", p.x(), d, curve)->track(this, "center_y", p.y(), d, curve);
    }
    _active_tween = tween;
    co_await _await_tween(tween);
}

QString SnlToken::skin_texture_path(const QString &color_name)
{
    if (!COLOR_NAMES.contains(color_name))
        return {};
    const QString skin = CosmeticCatalog::bead_skin_texture_path(color_name);
    if (skin.isEmpty())
        return {};
    // The skin's folder name is the second-last path part. For colour red,
    // "skins/gold/token_red.png" gives the key "gold" and the file "gold/token_red_circle.png"
    // under KIT_SKINS. A path without a folder gives no result.
    const QStringList parts = QString(skin).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return {};
    const QString key = parts.at(parts.size() - 2);
    // The key becomes part of a path: only a plain folder name is taken.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!plain.match(key).hasMatch())
        return {};
    return KIT_SKINS + QStringLiteral("%1/token_%2_circle.png").arg(key, color_name);
}

void SnlToken::refresh_skin()
{
    // A colour index that has been set wins over the player index, and the clamp keeps
    // COLOR_NAMES.at within 0..3.
    const int idx = std::clamp(_color_index >= 0 ? _color_index : _player_index, 0, 3);
    const QString path = skin_texture_path(COLOR_NAMES.at(idx));
    // Starts from the current sprite, so it stays when neither the kit skin nor the pawn list
    // offers one. The kit skin is tried first.
    QUrl next = _sprite;
    if (!path.isEmpty() && AssetResolver::exists(path)) {
        next = AssetResolver::resolve_url(path);
    } else if (idx < _pawns.size()) {
        const QVariant v = _pawns.at(idx);
        const QString p = v.toString();
        // An absolute URL is used as it is; other text is resolved as an asset path, or taken as a
        // plain URL if no such asset exists.
        if (v.canConvert<QUrl>() && v.toUrl().isValid() && !v.toUrl().isRelative())
            next = v.toUrl();
        else if (!p.isEmpty())
            next = AssetResolver::exists(p) ? AssetResolver::resolve_url(p) : QUrl(p);
    }
    if (next != _sprite) {
        _sprite = next;
        emit sprite_changed();
    }
}

void SnlToken::install_moves()
{
    // The lambdas capture nothing and take their arguments by value, since a coroutine's frame
    // keeps its parameters but not a lambda's captures. The bead comes in as an argument, so they
    // serve all beads; for another item type the task finishes at once.
    SnlTokenMoves::move_to_center = [](QQuickItem *t, QPointF c, double d, PieceBase::Transition tr,
                                       PieceBase::Easing e, QString sfx, bool hop) -> QCoro::Task<> {
        QPointer<SnlToken> tok = qobject_cast<SnlToken *>(t);
        if (!tok)
            co_return;
        co_await tok->move_to_center_async(c, d, tr, e, sfx, hop);
    };
    SnlTokenMoves::walk_along = [](QQuickItem *t, QVariantList pts, double per_hop, PieceBase::Transition tr,
                                   PieceBase::Easing e) -> QCoro::Task<> {
        QPointer<SnlToken> tok = qobject_cast<SnlToken *>(t);
        if (!tok)
            co_return;
        co_await tok->walk_along_async(pts, per_hop, tr, e);
    };
}
