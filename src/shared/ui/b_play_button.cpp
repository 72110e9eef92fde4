/*
 * Turns a mode number into a complete button look. set_mode stores the mode, look_for gives its
 * table row, and apply_mode copies the row into UiButton's setters and starts the tweens if the
 * row has a spinner. Before the button is ready the mode is just stored, and _ready applies it
 * where needed.
 */
#include "shared/ui/b_play_button.h"

#include "shared/ui/design.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_icons.h"
#include "shared/ui/ui_motion.h"

// A number outside the enum, such as 7, gets the PLAY row, so a caller receives a complete look
// for any int.
BPlayButton::Look BPlayButton::look_for(int mode)
{
    switch (mode) {
    case SEARCHING:
        return {"b_play", "b_play_pressed", Design::B_OUTLINE_CRYSTAL, 1, ALIGN_RIGHT, "", true, true, true};
    case CANCEL:
        return {"b_play_cancel", "b_play_cancel_pressed", Design::B_GARNET_DARK, 2, ALIGN_CENTER, "close", false, false, true};
    case DISABLED:
        return {"b_play", "b_play_pressed", Design::B_OUTLINE_CRYSTAL, 0, ALIGN_CENTER, "die", false, false, false};
    case PLAY:
    default:
        return {"b_play", "b_play_pressed", Design::B_OUTLINE_CRYSTAL, 0, ALIGN_CENTER, "die", true, false, true};
    }
}

BPlayButton::BPlayButton(QQuickItem *parent) : UiButton(parent)
{
    mark_scene_root();
    // The scene's own look is the play look.
    const Look l = look_for(PLAY);
    set_normal_style(Design::stylebox(l.normal_style));
    set_hover_style(Design::stylebox(l.normal_style));
    set_pressed_style(Design::stylebox(l.pressed_style));
    set_hover_pressed_style(Design::stylebox(l.pressed_style));
    set_outline_color(l.outline);
    set_text(_play_text);
    set_icon(UiIcons::icon(l.icon));
    set_font_size(Design::SIZE_SECTION + 8);
}

void BPlayButton::set_play_text(const QString &t)
{
    _play_text = t;
    emit texts_changed();
}

void BPlayButton::set_searching_text(const QString &t)
{
    _searching_text = t;
    emit texts_changed();
}

void BPlayButton::set_cancel_text(const QString &t)
{
    _cancel_text = t;
    emit texts_changed();
}

void BPlayButton::set_mode(int v)
{
    if (_mode == v)
        return; // a running search pulse is not restarted
    _mode = v;
    if (is_ready())
        apply_mode();
    // Emitted after apply_mode, because motion_running notifies through this signal and must
    // already see the new tweens.
    emit mode_changed();
}

void BPlayButton::_ready()
{
    // For PLAY and CANCEL the scene's look stands until the first change.
    if (_mode == SEARCHING || _mode == DISABLED)
        apply_mode();
}

QQuickItem *BPlayButton::spinner() const
{
    return part_item(QStringLiteral("Spinner"));
}

bool BPlayButton::motion_running() const
{
    // The QPointers turn null when their tween is deleted, so a finished and freed tween reads as
    // not running.
    return (_spin && _spin->is_running()) || (_pulse && _pulse->is_running());
}

// Brings the button back to brightness 1.0 and rotation 0, even when the tweens are stopped
// midway, say at 1.1 and 200 degrees.
void BPlayButton::stop_motion()
{
    if (_spin)
        _spin->kill();
    if (_pulse)
        _pulse->kill();
    set_self_modulate(1.0);
    if (QQuickItem *s = spinner())
        s->setRotation(0);
}

void BPlayButton::apply_mode()
{
    // Must come before the early returns below: going from SEARCHING to CANCEL starts no tween, so
    // this call is what ends the old ones.
    stop_motion();
    QQuickItem *spin = spinner();
    const Look l = look_for(_mode);
    set_disabled(!l.enabled);
    set_h_alignment(l.alignment);

    set_normal_style(Design::stylebox(l.normal_style));
    set_hover_style(Design::stylebox(l.normal_style));
    set_pressed_style(Design::stylebox(l.pressed_style));
    set_hover_pressed_style(Design::stylebox(l.pressed_style));
    set_disabled_style(Design::stylebox(l.normal_style));
    set_outline_color(l.outline);
    set_text(l.text_which == 1 ? _searching_text : l.text_which == 2 ? _cancel_text : _play_text);
    set_icon(l.icon.isEmpty() ? QUrl() : UiIcons::icon(l.icon));
    _sweep_shown = l.sweep;
    _spinner_shown = l.spinner;
    // Sent once the flags are stored and before the returns, so modes without motion announce
    // their look too.
    emit look_changed();

    if (!l.spinner)
        return;
    if (UIMotion::reduced_motion())
        return; // shown still, nothing pulses
    // Without a Spinner part the pulse still runs.
    if (spin) {
        spin->setTransformOrigin(QQuickItem::Center);
        _spin = Tween::create(spin);
        _spin->track_from(spin, "rotation", 0.0, 360.0, SPIN_SECONDS)->set_loops(0);
    }
    _pulse = Tween::create(this);
    // Two legs of 0.6 s, up to 1.18 and back to 1.0, make a pulse of 1.2 s, as long as one turn of
    // the spinner.
    _pulse->track(this, "self_modulate", PULSE_BRIGHTNESS, PULSE_HALF_SECONDS, QEasingCurve::InOutSine)->then();
    _pulse->track(this, "self_modulate", 1.0, PULSE_HALF_SECONDS, QEasingCurve::InOutSine)->set_loops(0);
}
