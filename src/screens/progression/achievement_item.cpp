/*
 * Drives one achievement row: its inputs are stored, turned into a level view and shown with a
 * reward rotation and a claim pulse. Property setters may run in any order before the item is
 * ready; drawing waits for readiness and a definition. claim() allows one request at a time, and
 * the matching answer or a deadline ends it. A success plays the claimed transition, a failure
 * restores the pulse. The mouse handlers separate a tap from a drag that should scroll the list.
 */
#include "screens/progression/achievement_item.h"

#include "core/asset_resolver.h"
#include "core/network/network_client.h"
#include "core/services/achievement_net_service.h"
#include "shared/ui/tween.h"
#include "singletons/game_manager.h"

#include <QJsonObject>
#include <QMouseEvent>
#include <QtDebug>

AchievementItem::AchievementItem(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    setAcceptedMouseButtons(Qt::LeftButton);
}

AchievementNetService *AchievementItem::service() const
{
    GameManager *gm = GameManager::Instance();
    return gm ? gm->AchievementService : nullptr;
}

void AchievementItem::_ready()
{
    // The signal is filtered by id because the service may answer for another achievement; an
    // empty id never matches.
    if (AchievementNetService *s = service())
        connect(s, &AchievementNetService::claim_response_received, this, [this](const QJsonObject &r) {
            if (r.value(QLatin1String("AchievementId")).toString() == _def.Id && !_def.Id.isEmpty())
                on_claim_response_received(r.value(QLatin1String("Success")).toBool(false));
        });
    apply_inputs();
}

void AchievementItem::set_definition(const QVariant &v)
{
    _definition = v;
    _def = _AchDef::from_json(QJsonObject::fromVariantMap(v.toMap()));
    _has_def = true;
    emit inputs_changed();
    apply_inputs();
}

void AchievementItem::set_stat_value(double v)
{
    _stat = qint64(v);
    emit inputs_changed();
    apply_inputs();
}

void AchievementItem::set_current_level(int v)
{
    _current = v;
    emit inputs_changed();
    apply_inputs();
}

// Before readiness the number is only stored, and _ready() draws it. Later changes go through
// update_claim_state(), which skips the redraw if nothing changed.
void AchievementItem::set_pending_level(int v)
{
    emit inputs_changed();
    if (is_ready())
        update_claim_state(v > 0, v);
    else
        _pending = v;
}

void AchievementItem::apply_inputs()
{
    if (is_ready() && _has_def)
        apply_level_visuals();
}

// Takes all inputs at once and draws immediately, without the readiness check of the property
// setters. A pending claim with level 0 is stored as 1, because 0 in _pending means that nothing
// waits.
void AchievementItem::setup(const _AchDef &def, qint64 current_stat_value, int current_level, bool has_pending_claim,
                            int pending_level)
{
    _def = def;
    _has_def = true;
    _stat = current_stat_value;
    _current = current_level;
    _pending = has_pending_claim ? qMax(1, pending_level) : 0;
    apply_level_visuals();
}

void AchievementItem::update_claim_state(bool has_pending_claim, int pending_level)
{
    const int p = has_pending_claim ? qMax(1, pending_level) : 0;
    if (p == _pending)
        return;
    _pending = p;
    apply_level_visuals();
}

void AchievementItem::apply_level_visuals()
{
    // The rotation must stop first, since its callbacks index the reward list that is replaced
    // below.
    stop_rotation();
    if (_def.Levels.isEmpty()) {
        _view = {};
        emit visuals_changed();
        emit reward_changed();
        return;
    }
    // A current level beyond the definition counts as the top one: 7 of 5 becomes 5, and a
    // negative number becomes 0.
    const int c = qBound(0, _current, _def.top_level());
    _view = AchievementLevelView::of(_def, _stat, c, _pending);
    _reward_index = 0;
    if (_view.rewards.size() > 1)
        start_rotation();
    set_pulse(_pending > 0);
    emit visuals_changed();
    emit reward_changed();
}

QUrl AchievementItem::badge_frame() const
{
    // Each level its own frame: gold once reached, slate while it waits.
    return AssetResolver::resolve_url(_view.reached ? achievement_icons::FRAME_DONE : achievement_icons::FRAME_LOCKED);
}

QString AchievementItem::fill_style() const
{
    switch (_view.fill) {
    case AchievementLevelView::ReadyFill: return QStringLiteral("b_xp_fill_ready");
    case AchievementLevelView::DoneFill: return QStringLiteral("b_xp_fill_done");
    default: return {};
    }
}

QUrl AchievementItem::reward_icon() const
{
    if (_view.rewards.isEmpty())
        return {};
    // The modulo keeps the index inside the list, and the empty check above prevents a division by
    // zero.
    return AssetResolver::resolve_url(achievement_icons::for_reward(_view.rewards.at(_reward_index % _view.rewards.size()).Type));
}

QString AchievementItem::reward_amount() const
{
    if (_view.rewards.isEmpty())
        return {};
    return QString::number(_view.rewards.at(_reward_index % _view.rewards.size()).Amount);
}

void AchievementItem::start_rotation()
{
    // One pass: shown, fade out, the next reward in, fade in; then the next pass.
    Tween *t = Tween::create(this);
    // The pause leaves room for both fades, so a full pass lasts ROTATION_SEC.
    t->pause(ROTATION_SEC - 2 * ROTATION_FADE_SEC)
        ->track(this, "reward_opacity", 0.0, ROTATION_FADE_SEC)
        ->on_finished([this] {
            _rotation = nullptr;
            if (_view.rewards.size() < 2)
                return;
            // Wraps around: two rewards give the indexes 0, 1, 0 and so on. The switch happens
            // while the icon is faded out.
            _reward_index = (_reward_index + 1) % int(_view.rewards.size());
            emit reward_changed();
            Tween *in = Tween::create(this);
            // A killed tween does not finish: stop_rotation() ends the chain here.
            in->track(this, "reward_opacity", 1.0, ROTATION_FADE_SEC)->on_finished([this] { start_rotation(); });
            _rotation = in;
        });
    _rotation = t;
}

void AchievementItem::stop_rotation()
{
    if (_rotation) {
        Tween *t = _rotation;
        _rotation = nullptr;
        t->kill(); // a tween frees itself when killed or finished
    }
    // A fade stopped halfway would otherwise leave the reward partly transparent.
    _reward_opacity = 1.0;
    emit motion_changed();
}

void AchievementItem::set_pulse(bool on)
{
    if (_pulse) {
        _pulse->kill();
        _pulse = nullptr;
    }
    // The old pulse may have been killed in mid-swing, so the scale is reset before any new one
    // starts.
    _claim_scale = 1.0;
    emit motion_changed();
    if (!on)
        return;
    _pulse = Tween::create(this)
                 ->track(this, "claim_scale", 1.06, 0.5, QEasingCurve::InOutSine)
                 ->then()
                 ->track(this, "claim_scale", 1.0, 0.5, QEasingCurve::InOutSine)
                 ->set_loops(0);
}

void AchievementItem::claim()
{
    AchievementNetService *s = service();
    if (!_has_def || _in_flight || !s)
        return;
    // The level to claim comes from the service, not from _pending, so it can differ from the one
    // on display.
    const int level = s->lowest_pending_level(_def.Id);
    if (level <= 0)
        return;
    // No null check is needed, because service() returned an object and so the manager exists.
    GameManager *gm = GameManager::Instance();
    if (!gm->Network || !gm->Network->is_authenticated()) {
        // The service sends nothing while offline, so nothing would ever answer.
        qInfo().noquote() << QStringLiteral("AchievementItem: claim of %1 not sent while offline").arg(_def.Id);
        return;
    }
    // Further calls to claim() return early until end_flight() lowers this flag.
    _in_flight = true;
    emit visuals_changed();
    s->send_claim_request(_def.Id, level);
    _deadline = Tween::create(this)->pause(CLAIM_DEADLINE_SEC)->on_finished([this] {
        if (_in_flight) {
            qWarning().noquote() << QStringLiteral("AchievementItem: no answer to the claim of %1").arg(_def.Id);
            end_flight();
        }
    });
}

void AchievementItem::end_flight()
{
    _in_flight = false;
    if (_deadline) {
        _deadline->kill();
        _deadline = nullptr;
    }
    emit visuals_changed();
}

void AchievementItem::on_claim_response_received(bool success)
{
    // A failure that comes after the deadline is ignored, but a late success still plays the
    // transition.
    if (!_in_flight && !success)
        return;
    end_flight();
    if (success)
        play_claimed_transition();
    else
        set_pulse(_pending > 0);
}

void AchievementItem::play_claimed_transition()
{
    set_pulse(false);
    // The row dims only when its top level is claimed: with a top of 3, pending level 3 fades to
    // 0.6 and level 2 stays at 1.0.
    const double to = _pending >= _def.top_level() && _def.top_level() > 0 ? 0.6 : 1.0;
    Tween::create(this)
        ->track(this, "row_opacity", to, 0.25, QEasingCurve::OutCubic)
        ->track(this, "badge_scale", 1.2, 0.18)
        ->then()
        ->track(this, "badge_scale", 1.0, 0.14);
    // Sent from this call, not from a finish callback, so listeners must not take it as the end of
    // the animation.
    emit claimed_transition_played();
}

void AchievementItem::mousePressEvent(QMouseEvent *e)
{
    if (!_has_def || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // The start point is kept because move and release both measure their distance from it.
    _press = e->position();
    _pressing = true;
    e->accept();
}

void AchievementItem::mouseMoveEvent(QMouseEvent *e)
{
    // Once the slop is reached the press is over for good; moving back to the start does not make
    // it a tap again.
    if (_pressing && QLineF(_press, e->position()).length() >= TAP_SLOP_PX) {
        // A drag: the list scrolls, the roadmap stays closed.
        _pressing = false;
        ungrabMouse();
    }
    e->ignore();
}

void AchievementItem::mouseReleaseEvent(QMouseEvent *e)
{
    if (_pressing && QLineF(_press, e->position()).length() < TAP_SLOP_PX) {
        _pressing = false;
        e->accept();
        emit tapped(_def.Id);
        return;
    }
    _pressing = false;
    e->ignore();
}

void AchievementItem::mouseUngrabEvent()
{
    // When another item takes the grab, no release may follow here, so the press is forgotten.
    _pressing = false;
}
