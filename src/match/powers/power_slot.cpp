/*
 * Holds one slot's state and turns it into what the scene draws: a box style, an icon, and a
 * badge, glow and ring made on first need. The held icon and the shown icon are stored apart, so
 * the roulette can flash faces without changing what the slot holds; set_icon() brings the two
 * together. Usable and targetable run looping tweens that write the alpha and scale properties,
 * and each setter kills its old tween before starting another. The target pulse and the gain pop
 * both drive icon_scale.
 */
#include "match/powers/power_slot.h"

#include "core/asset_resolver.h"
#include "match/powers/power_icon.h"
#include "shared/ui/design.h"
#include "shared/ui/tween.h"
#include "singletons/audio/audio_manager.h"

#include <QFontDatabase>
#include <QHash>
#include <QRandomGenerator>

namespace {

// Without an audio manager this does nothing, and the slot's animation runs on in silence.
void play(const char *event)
{
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_event(QString::fromLatin1(event));
}

} // namespace

PowerSlot::PowerSlot(QQuickItem *parent) : BHitButton(parent)
{
    // The glow, ring and badge draw past the slot's box; touches stop at the slot.
    setClip(false);
    setFlag(ItemIsFocusScope, false);
    setActiveFocusOnTab(false);
    // The index is read when the press comes, so a later set_SlotIndex() needs no new connection.
    connect(this, &UiButton::pressed, this, [this] { emit clicked(_slot_index); });
}

PowerSlot::~PowerSlot() = default;

BoxStyle *PowerSlot::style(const QString &name)
{
    if (BoxStyle *kit = Design::stylebox(name))
        return kit;
    // Slots asking for the same name share one loaded BoxStyle. A failed load is stored as null
    // too, so a missing style is warned about once and its file is not tried again.
    static QHash<QString, BoxStyle *> cache;
    auto it = cache.constFind(name);
    if (it != cache.cend())
        return it.value();
    BoxStyle *loaded = nullptr;
    const QString path = AssetResolver::resolve(Design::STYLE_FOLDER + name + QStringLiteral(".json"));
    if (AssetResolver::exists(Design::STYLE_FOLDER + name + QStringLiteral(".json")))
        loaded = BoxStyle::load(path, name);
    if (!loaded)
        qWarning().noquote() << QStringLiteral("PowerSlot: no box style '%1'").arg(name);
    cache.insert(name, loaded);
    return loaded;
}

QString PowerSlot::badge_font_family()
{
    // The static initialiser runs once, so the font is registered a single time for all slots; a
    // failure is remembered as an empty family name.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(AssetResolver::resolve(BADGE_FONT_FILE));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (families.isEmpty()) {
            qWarning().noquote() << QStringLiteral("PowerSlot: cannot load the badge font %1").arg(BADGE_FONT_FILE);
            return QString();
        }
        return families.first();
    }();
    return family;
}

QImage PowerSlot::power_image(const QVariant &v)
{
    return power_image_of(v);
}

void PowerSlot::set_Look(int look)
{
    // The look indexes the two rows of LOOKS, so it must stay 0 or 1: 5 becomes 1 and -1 becomes
    // 0.
    look = qBound(0, look, 1);
    if (look == _look)
        return;
    _look = look;
    emit look_index_changed();
    _apply_style(false);
}

void PowerSlot::set_SlotIndex(int index)
{
    if (index == _slot_index)
        return;
    _slot_index = index;
    emit slot_index_changed();
}

void PowerSlot::_ready()
{
    _apply_style(false);
}

void PowerSlot::show_icon(const QImage &texture, const QColor &tint)
{
    _shown = texture;
    _shown_tint = tint;
    emit icon_shown_changed();
}

void PowerSlot::set_icon(const QImage &texture, const QColor &tint)
{
    _texture = texture;
    _tint = tint;
    const bool empty = texture.isNull();
    // icon_changed reports only a switch between empty and filled. Swapping one icon for another
    // emits just icon_shown_changed. _is_empty has to be updated before _apply_style(), which
    // reads it.
    const bool changed = empty != _is_empty;
    _is_empty = empty;
    show_icon(texture, tint);
    if (changed)
        emit icon_changed();
    _apply_style(false);
}

void PowerSlot::clear()
{
    set_icon(QImage(), Qt::white);
}

void PowerSlot::set_passive(bool passive)
{
    // The badge is requested before passive_changed goes out. The flag is not lowered again, so
    // turning passive off keeps the badge made.
    if (passive && !_badge_made) {
        _badge_made = true;
        emit parts_made_changed();
    }
    if (passive == _passive)
        return;
    _passive = passive;
    emit passive_changed();
}

QQuickItem *PowerSlot::_ensure_usable_glow()
{
    if (!_usable_glow_made) {
        _usable_glow_made = true;
        emit parts_made_changed();
    }
    return _usable_glow();
}

QQuickItem *PowerSlot::_ensure_target_ring()
{
    if (!_target_ring_made) {
        _target_ring_made = true;
        emit parts_made_changed();
    }
    return _target_ring();
}

void PowerSlot::set_usable(bool usable)
{
    if (usable == _usable)
        return;
    _usable = usable;
    // The pointer clears itself when the tween is deleted, so a pulse that is already gone is
    // skipped here.
    if (_usable_pulse)
        _usable_pulse->kill();
    if (usable) {
        _ensure_usable_glow();
        // 0.4 -> 0.95 -> 0.4, 0.6 s each way, without end.
        _usable_pulse = Tween::create(this)
                            ->track_from(this, "usable_glow_alpha", 0.4, 0.95, 0.6, QEasingCurve::InOutSine)
                            ->then()
                            ->track(this, "usable_glow_alpha", 0.4, 0.6, QEasingCurve::InOutSine)
                            ->set_loops(0);
        // Sets the starting alpha at once, whatever value an earlier pulse left behind.
        set_usable_glow_alpha(0.4);
    }
    emit usable_changed();
}

void PowerSlot::set_targetable(bool on)
{
    if (on == _targetable)
        return;
    _targetable = on;
    if (_target_pulse)
        _target_pulse->kill();
    if (on) {
        _ensure_target_ring();
        // Ring and icon move together: in 0.5 s the ring rises from 0.45 to 1.0 while the icon
        // grows to 1.08, then both return, giving a round of 1 s.
        _target_pulse = Tween::create(this)
                            ->track_from(this, "target_ring_alpha", 0.45, 1.0, 0.5, QEasingCurve::InOutSine)
                            ->track(this, "icon_scale", TARGET_ICON_PULSE_SCALE, 0.5, QEasingCurve::InOutSine)
                            ->then()
                            ->track(this, "target_ring_alpha", 0.45, 0.5, QEasingCurve::InOutSine)
                            ->track(this, "icon_scale", 1.0, 0.5, QEasingCurve::InOutSine)
                            ->set_loops(0);
        set_target_ring_alpha(0.45);
    } else {
        // A pulse stopped midway would leave the icon enlarged, so its scale goes back to 1.0.
        set_icon_scale(1.0);
    }
    emit targetable_changed();
}

void PowerSlot::set_selected(bool selected)
{
    if (selected == _selected)
        return;
    _selected = selected;
    emit selected_changed();
    _apply_style(false);
}

// Selected wins over filled, and filled over empty. With look 0 an empty slot gets
// "b_btn_square_disabled", the same slot while previewing gets "b_btn_square", and a selected one
// gets "b_btn_square_pressed" in either case.
void PowerSlot::_apply_style(bool previewing)
{
    const LookStyles &look = LOOKS[_look];
    const bool filled = !_is_empty || previewing;
    const char *name = _selected ? look.selected : (filled ? look.filled : look.empty);
    set_every_style(style(QString::fromLatin1(name)));
}

void PowerSlot::set_every_style(BoxStyle *s)
{
    set_normal_style(s);
    set_hover_style(s);
    set_pressed_style(s);
    set_hover_pressed_style(s);
    set_disabled_style(s);
    set_focus_style(s);
}

// The icons are taken by value because the coroutine outlives the call: references to the caller's
// images could dangle after the first wait. With the constants in the header a full run lasts
// about 2.25 s: 12 x 0.067 = 0.8 s of fast steps, 1.2 s of slow ones and 0.25 s of pop.
QCoro::Task<> PowerSlot::play_gain_animation_async(QList<QImage> roulette_icons, QImage final_icon, QColor final_tint)
{
    QPointer<PowerSlot> self(this);
    // With no faces to spin, the icon is set directly, with neither sound nor pop. This also
    // guards random_icon(), which needs a list that is not empty.
    if (roulette_icons.isEmpty()) {
        set_icon(final_icon, final_tint);
        co_return;
    }
    auto random_icon = [&roulette_icons] {
        return roulette_icons.at(int(QRandomGenerator::global()->bounded(qsizetype(roulette_icons.size()))));
    };
    auto wait = [](PowerSlot *slot, double seconds) -> QCoro::Task<> {
        QPointer<Tween> pause = Tween::create(slot)->pause(seconds);
        co_await *pause;
    };
    for (int i = 0; i < ROULETTE_FAST_STEPS; ++i) {
        show_icon(random_icon(), Qt::white);
        _apply_style(true);
        play("power_roulette_tick");
        co_await wait(this, ROULETTE_FAST_WAIT);
        // The slot may be destroyed or taken out of the window during any wait, so self is tested
        // before a member is touched again.
        if (!self || !self->in_tree())
            co_return;
    }
    // Four more random faces, each held longer, then the final icon for 0.35 s. It is still only
    // shown at that point; set_icon() after the loop makes it the held one.
    for (int i = 0; i < 5; ++i) {
        if (i < 4) {
            show_icon(random_icon(), Qt::white);
            _apply_style(true);
        } else {
            show_icon(final_icon, final_tint);
            _apply_style(false);
        }
        play("power_roulette_tick");
        co_await wait(this, ROULETTE_SLOW_WAITS[i]);
        if (!self || !self->in_tree())
            co_return;
    }
    set_icon(final_icon, final_tint);
    play("power_get");
    // An earlier pop is stopped first, so that two tweens do not pull icon_scale in different
    // directions.
    if (_pop)
        _pop->kill();
    _pop = Tween::create(this)
               ->track(this, "icon_scale", GAIN_POP_SCALE, GAIN_POP_UP, QEasingCurve::OutBack)
               ->then()
               ->track(this, "icon_scale", 1.0, GAIN_POP_DOWN, QEasingCurve::OutBack);
    // No member is used after this last wait, so self needs no further test.
    QPointer<Tween> pop = _pop;
    co_await *pop;
}

void PowerSlot::set_icon_scale(double s)
{
    // The comparison is relative, so a step from 1.0 to 1.0000000000001 is dropped without a
    // signal.
    if (qFuzzyCompare(s, _icon_scale))
        return;
    _icon_scale = s;
    emit icon_scale_changed();
}

void PowerSlot::set_usable_glow_alpha(double a)
{
    if (qFuzzyCompare(a, _usable_glow_alpha))
        return;
    _usable_glow_alpha = a;
    // Both alphas share this signal, so a change to one also makes bindings on the other evaluate
    // again.
    emit pulse_changed();
}

void PowerSlot::set_target_ring_alpha(double a)
{
    if (qFuzzyCompare(a, _target_ring_alpha))
        return;
    _target_ring_alpha = a;
    emit pulse_changed();
}

bool PowerSlot::usable_pulse_running() const
{
    // A pulse that was never started, or whose tween is deleted, counts as not running.
    return _usable_pulse && _usable_pulse->is_running();
}

bool PowerSlot::target_pulse_running() const
{
    return _target_pulse && _target_pulse->is_running();
}

QQuickItem *PowerSlot::_icon() const
{
    return part_item(QStringLiteral("Icon"));
}

QQuickItem *PowerSlot::_passive_badge() const
{
    // The flag is tested first, so the part is looked up only once the scene has been asked to
    // make it. The glow and the ring below follow the same rule.
    return _badge_made ? part_item(QStringLiteral("PassiveBadge")) : nullptr;
}

QQuickItem *PowerSlot::_usable_glow() const
{
    return _usable_glow_made ? part_item(QStringLiteral("UsableGlow")) : nullptr;
}

QQuickItem *PowerSlot::_target_ring() const
{
    return _target_ring_made ? part_item(QStringLiteral("TargetRing")) : nullptr;
}
