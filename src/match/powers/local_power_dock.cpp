/*
 * Keeps the state of the local player's dock and tells QML when it changes: the turn highlight,
 * the accent and the buy button. Visibility is not set from outside but worked out again in
 * update_visibility() after a render or a change to the button's visibility. Calls about a single
 * slot are passed straight to it.
 */
#include "match/powers/local_power_dock.h"

#include "match/powers/power_slot.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_parts.h"

LocalPowerDock::LocalPowerDock(QQuickItem *parent) : PowerSlotRow(parent)
{
    // The pop in set_active() scales the dock, which should grow about its middle rather than a
    // corner.
    setTransformOrigin(QQuickItem::Center);
}

void LocalPowerDock::_ready()
{
    find_slots(true);
    if (QQuickItem *buy = buy_button())
        UiParts::on_click(buy, this, [this] { emit buy_clicked(); });
    update_visibility();
}

void LocalPowerDock::render(const QList<QImage> &icons, const QList<QColor> &tints)
{
    PowerSlotRow::render(icons, tints);
    _has_any = false;
    // A null image stands for an empty slot, so a list of only null images counts as no powers.
    for (const QImage &icon : icons)
        _has_any = _has_any || !icon.isNull();
    update_visibility();
}

void LocalPowerDock::set_buy_visible(bool buy_visible)
{
    // Without a button the request is dropped, not remembered for later.
    if (!buy_button())
        return;
    if (buy_visible != _buy_visible) {
        _buy_visible = buy_visible;
        emit buy_changed();
    }
    update_visibility();
}

void LocalPowerDock::set_buy_enabled(bool buy_enabled)
{
    if (!buy_button() || buy_enabled == _buy_enabled)
        return;
    _buy_enabled = buy_enabled;
    emit buy_changed();
}

void LocalPowerDock::update_visibility()
{
    setVisible(_has_any || (buy_button() && _buy_visible));
}

void LocalPowerDock::set_active(bool active)
{
    if (active == _active)
        return;
    _active = active;
    emit active_changed();
    // The state changes and is announced even outside a window; only the pop is skipped.
    if (active && window()) {
        // Two pops at once would both write scale. One pop rises to 1.06 in 0.1 seconds and
        // returns in 0.12.
        if (_pop)
            _pop->kill();
        _pop = Tween::create(this)
                   ->track(this, "scale", POP_SCALE, POP_UP, QEasingCurve::OutBack)
                   ->then()
                   ->track(this, "scale", 1.0, POP_DOWN, QEasingCurve::OutBack);
    }
}

void LocalPowerDock::set_accent_color(const QColor &color)
{
    if (color == _accent_color)
        return;
    _accent_color = color;
    emit accent_changed();
}

void LocalPowerDock::set_slot_passive(int slot_index, bool passive)
{
    // An index that yields no slot is ignored.
    if (PowerSlot *slot = get_slot(slot_index))
        slot->set_passive(passive);
}

void LocalPowerDock::set_slot_usable(int slot_index, bool usable)
{
    if (PowerSlot *slot = get_slot(slot_index))
        slot->set_usable(usable);
}
