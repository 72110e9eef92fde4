/*
 * Keeps one seat's state and runs its animations. show_empty, show_filled and set_ready store the
 * new state and emit look_changed, while the tweens write their values through the property
 * setters, which emit motion_changed. A search is a loop: next_candidate shows a random face,
 * animates it in and books its own next run, until stop_search cancels the timer. A running tween
 * is killed before its handle gets a new one, so two tweens of one kind never fight over a
 * property.
 */
#include "screens/lobby/lobby_card.h"

#include "core/clock.h"
#include "core/network/wire.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/ui/dialogs/dialog_styles.h"
#include "shared/ui/tween.h"

namespace {

// qFuzzyCompare is relative, so near zero it finds almost nothing equal. Adding 1.0 to both sides
// cures that: 0 and 1e-14 are compared as 1 and 1.00000000000001 and count as the same.
bool same(double a, double b)
{
    return qFuzzyCompare(a + 1.0, b + 1.0);
}

} // namespace

LobbyCard::LobbyCard(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

LobbyCard::~LobbyCard()
{
    stop_all();
}

void LobbyCard::kill(QPointer<Tween> &t)
{
    // The QPointer reads null once the tween object is destroyed, so killing one that is already
    // gone does nothing.
    if (t)
        t->kill();
    t = nullptr;
}

void LobbyCard::stop_all()
{
    stop_pulse();
    stop_search();
    kill(_burst);
    kill(_xp);
}

void LobbyCard::_ready()
{
    // Set before show_empty, which returns early for a seat without an empty state and would leave
    // the frame style blank.
    _frame = _idle_frame;
    show_empty();
}

void LobbyCard::itemChange(ItemChange change, const ItemChangeData &value)
{
    UiControl::itemChange(change, value);
    // The window field of the union is valid for ItemSceneChange only, so the kind of change is
    // tested first. A null window means the card has left the scene, and its timer and tweens must
    // not go on.
    if (change == ItemSceneChange && !value.window)
        stop_all();
}

QString LobbyCard::search_base(const QString &label)
{
    QString base = label;
    // next_candidate adds its own dots, so those of the label go first: "abc..." and "abc…" both
    // become "abc". A label made of dots alone ends as an empty string.
    while (!base.isEmpty() && (base.endsWith(u'.') || base.endsWith(QChar(0x2026))))
        base.chop(1);
    return base;
}

void LobbyCard::show_empty(const QString &label, bool searching)
{
    // A seat that may not look empty is hidden instead; show_filled makes it visible again.
    if (!_allow_empty) {
        stop_search();
        _shown = false;
        setVisible(false);
        emit look_changed();
        return;
    }
    _shown = true;
    setVisible(true);
    _player_id.clear();
    _display_name.clear();
    _is_host = false;
    _state = Empty;
    stop_pulse();
    // The locked frame marks a seat nobody is sought for; a searching seat keeps the scene's idle
    // frame.
    _frame = searching ? _idle_frame : QStringLiteral("b_card_locked");
    _empty_label = label;
    emit look_changed();
    if (searching)
        start_search(label);
    else
        stop_search();
}

void LobbyCard::show_filled(const QJsonObject &player)
{
    stop_search();
    // Both are read before _state is overwritten. The burst is for a seated player who turns
    // ready; one who arrives already ready gets the selected frame without it.
    const bool was_empty = _state == Empty;
    const bool was_ready = _state == Ready;
    _shown = true;
    setVisible(true);
    _player_id = Wire::as_str(player, "TitlePlayerId");
    _display_name = Wire::as_str(player, "DisplayName");
    _is_host = Wire::as_bool(player, "IsHost");
    const bool ready = Wire::as_bool(player, "IsReady");
    _state = ready ? Ready : Filled;
    const QString look = Wire::as_str(player, "AvatarUrl");
    if (!look.isEmpty())
        _look = look;
    _level_text = QString::number(Wire::as_int(player, "UserLevel"));
    const qint64 required = Wire::as_int(player, "UserRequiredXP");
    const qint64 current = Wire::as_int(player, "UserCurrentXP");
    // At least 1, so the bar has a usable range and the clamp below never gets an upper bound
    // under 0. The count text keeps the raw numbers: 120 of 100 fills the bar to 100 and reads
    // "120 / 100 XP".
    _xp_max = required > 0 ? double(required) : 1.0;
    kill(_xp);
    _xp = Tween::create(this)->track(this, "xp_value", std::clamp(double(current), 0.0, _xp_max), XP_TWEEN_SEC,
                                      QEasingCurve::OutCubic);
    _xp_count = QStringLiteral("%1 / %2 XP").arg(current).arg(required);
    emit look_changed();
    apply_ready_look(ready, ready && !was_empty && !was_ready);
}

void LobbyCard::set_ready(bool is_ready)
{
    // Without a player there is no badge to change, and leaving Empty here would show one on a
    // vacant seat.
    if (_state == Empty)
        return;
    const bool was_ready = _state == Ready;
    _state = is_ready ? Ready : Filled;
    emit look_changed();
    // Repeating set_ready(true) does not burst again, because the old state was already Ready.
    apply_ready_look(is_ready, is_ready && !was_ready);
}

QString LobbyCard::badge_text() const
{
    return _state == Ready ? LobbyVisualTokens::READY_TEXT : LobbyVisualTokens::NOT_READY_TEXT;
}

QString LobbyCard::badge_style() const
{
    return _state == Ready ? QStringLiteral("b_btn_primary") : _idle_badge;
}

QColor LobbyCard::badge_font() const
{
    return DialogStyles::look_for_role(_state == Ready ? DialogStyles::PRIMARY : DialogStyles::SECONDARY).font;
}

QColor LobbyCard::badge_outline() const
{
    return DialogStyles::look_for_role(_state == Ready ? DialogStyles::PRIMARY : DialogStyles::SECONDARY).outline;
}

void LobbyCard::apply_ready_look(bool ready, bool with_burst)
{
    // The frame depends on readiness alone; with_burst decides only whether the change is
    // animated.
    _frame = ready ? QStringLiteral("b_card_selected") : _idle_frame;
    emit look_changed();
    // Needed on both paths: a ready badge must not go on pulsing, and the reset to full opacity
    // and scale gives the next animation a known start.
    stop_pulse();
    if (ready) {
        if (!with_burst)
            return;
        kill(_burst);
        // The badge grows to 1.15 while the frame brightens to 1.4, then both return to 1.0, the
        // frame more slowly.
        _burst = Tween::create(this)
                     ->track(this, "badge_scale", 1.15, 0.12, QEasingCurve::OutCubic)
                     ->track(this, "frame_brightness", 1.4, 0.15, QEasingCurve::OutCubic)
                     ->then()
                     ->track(this, "badge_scale", 1.0, 0.14, QEasingCurve::OutCubic)
                     ->track(this, "frame_brightness", 1.0, 0.35, QEasingCurve::OutCubic);
        emit burst();
        return;
    }
    // The pulse starts from 0.85, rises to 1.0, then swings down to 0.75; stop_pulse ends it.
    set_badge_opacity(0.85);
    _pulse = Tween::create(this)
                 ->track(this, "badge_opacity", 1.0, 0.6, QEasingCurve::InOutSine)
                 ->then()
                 ->track(this, "badge_opacity", 0.75, 0.6, QEasingCurve::InOutSine)
                 ->set_loops(0);
}

void LobbyCard::stop_pulse()
{
    // The tween dies before the values are reset, or its next step would overwrite them.
    kill(_pulse);
    set_badge_opacity(1.0);
    set_badge_scale(1.0);
}

void LobbyCard::start_search(const QString &label)
{
    // Ends a search already under way; otherwise its timer would keep running beside the new one,
    // with its id lost.
    stop_search();
    _search_base = search_base(label);
    _dot_step = 0;
    // Must be true before next_candidate, which returns at once when no search is on.
    _searching = true;
    emit look_changed();
    next_candidate();
    _plus = Tween::create(this)
                ->track(this, "plus_opacity", 0.55, 0.35, QEasingCurve::InOutSine)
                ->then()
                ->track(this, "plus_opacity", 1.0, 0.35, QEasingCurve::InOutSine)
                ->set_loops(0);
}

void LobbyCard::next_candidate()
{
    if (!_searching)
        return;
    _search_look = AvatarConfiguration::create_random().to_config_string();
    emit search_changed();
    // The tween runs from the current values, so each new face is first set small and faint.
    set_search_scale(0.82);
    set_search_opacity(0.35);
    kill(_candidate);
    QPointer<LobbyCard> self(this);
    _candidate = Tween::create(this)
                     ->track(this, "search_scale", 1.0, CANDIDATE_SEC, QEasingCurve::OutCubic)
                     ->track(this, "search_opacity", 1.0, CANDIDATE_SEC, QEasingCurve::OutCubic)
                     ->on_finished([self] {
                         if (!self || !self->_searching)
                             return;
                         // The step moves before the text is built: from 0 it goes to 1, 2, 0, so
                         // the label shows two dots, then three, then one, and so on.
                         self->_dot_step = (self->_dot_step + 1) % 3;
                         self->_empty_label = self->_search_base + QString(self->_dot_step + 1, u'.');
                         emit self->look_changed();
                     });
    // The face arrives in 0.22 s and the next run comes after 0.7 s, so it stands still for about
    // 0.48 s.
    _cycle_timer = Clock::call_later(SEARCH_CYCLE_SEC, this, [self] {
        if (self)
            self->next_candidate();
    });
}

void LobbyCard::stop_search()
{
    Clock::cancel(_cycle_timer);
    _cycle_timer = 0;
    kill(_candidate);
    kill(_plus);
    // show_filled calls this on each update, so look_changed is sent only if a search was really
    // on.
    const bool was = _searching;
    _searching = false;
    set_search_scale(1.0);
    set_search_opacity(1.0);
    set_plus_opacity(1.0);
    if (was)
        emit look_changed();
}

// The tweens reach this setter and the ones below by property name. Skipping equal values spares
// QML a motion_changed when nothing moved.
void LobbyCard::set_frame_brightness(double v)
{
    if (same(_brightness, v))
        return;
    _brightness = v;
    emit motion_changed();
}

void LobbyCard::set_xp_value(double v)
{
    if (same(_xp_value, v))
        return;
    _xp_value = v;
    emit motion_changed();
}

void LobbyCard::set_badge_scale(double v)
{
    if (same(_badge_scale, v))
        return;
    _badge_scale = v;
    emit motion_changed();
}

void LobbyCard::set_badge_opacity(double v)
{
    if (same(_badge_opacity, v))
        return;
    _badge_opacity = v;
    emit motion_changed();
}

void LobbyCard::set_search_scale(double v)
{
    if (same(_search_scale, v))
        return;
    _search_scale = v;
    emit motion_changed();
}

void LobbyCard::set_search_opacity(double v)
{
    if (same(_search_opacity, v))
        return;
    _search_opacity = v;
    emit motion_changed();
}

void LobbyCard::set_plus_opacity(double v)
{
    if (same(_plus_opacity, v))
        return;
    _plus_opacity = v;
    emit motion_changed();
}
